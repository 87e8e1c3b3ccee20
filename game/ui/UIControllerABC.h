// The in-game UI controller's run-long flag: whether the menu was reached from a lesson's menu
// button (the menu then shows the wheel at once). False at the start of every run.
#pragma once

struct UIControllerABC {
    static bool& m_isBackFromGame();
};
