// The overlay controller: which panels show, the home button's two presses, the parental gate in
// front of everything that leaves the game, the notice that stops game time, and the store pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/audio/SoundManagerABC.h"
#include "game/frame/CSceneTransitionManager.h"
#include "game/ui/OutsidePage.h"
#include "game/ui/UIControllerABC.h"

namespace ui_test {
namespace {

std::shared_ptr<qe::Sprite> Picture(const char* name) {
    const std::vector<uint8_t> rgba = {255, 255, 255, 255};
    return qe::Sprite::Create(qe::Texture::FromRGBA(1, 1, rgba, name));
}

// The controller on the canvas with every panel it switches, a home button and a gate.
template <class Base>
class ControllerFixture : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        GameObject* canvas = this->canvas_;
        canvas->SetActive(false);  // fields first, then the controller's first activation
        ui_ = canvas->template AddComponent<UIControllerABC>();
        for (auto [field, name] : {std::pair{&UIControllerABC::m_gUIIntro, "UIIntro"},
                                   std::pair{&UIControllerABC::m_gUIMenu, "UIMenu"},
                                   std::pair{&UIControllerABC::m_gUIInGame, "UIInGame"},
                                   std::pair{&UIControllerABC::m_gUIEndGame, "UIEndGame"},
                                   std::pair{&UIControllerABC::m_gUIGamePromote, "UIGamePromote"},
                                   std::pair{&UIControllerABC::m_gNotice, "UINotice"}})
            ui_->*field = this->Element(name, canvas, {0, 0}, {2048, 1536}, false);
        GameObject* home = this->Element("Home", ui_->m_gUIInGame.get(), {0, 0}, {260, 260});
        home->AddComponent<qe::Image>();
        ui_->m_gHome = home;
        ui_->m_sprHome_1 = Picture("home-1");
        ui_->m_sprHome_2 = Picture("home-2");
        ui_->m_noticeText = this->Element("NoticeText", ui_->m_gNotice.get(), {0, 0}, {900, 300})
                                ->template AddComponent<qe::Text>();
        gate_ = this->MakeGate(6, canvas);
        ui_->m_gUIVS = gate_->gameObject();
        canvas->SetActive(true);
        this->Tick();
    }
    bool Shows(const qe::Ref<GameObject>& panel) const { return panel->activeSelf(); }
    const qe::Sprite* HomePicture() const {
        return ui_->m_gHome->template GetComponent<qe::Image>()->sprite().get();
    }
    // Opens nothing itself: answers the gate that is up, once its jolt has settled: right as often as
    // it asks, or one wrong answer, which sends it away.
    void Answer(bool right) {
        this->RunFor(1.6);
        ASSERT_TRUE(gate_->gameObject()->activeSelf());
        if (!right) {
            UiGameTest::Tap(gate_, UiGameTest::WrongIndex(gate_));
            this->RunFor(1.5);
            EXPECT_FALSE(gate_->gameObject()->activeSelf()) << "a wrong answer sends the gate away";
            return;
        }
        this->PassGate(gate_);
    }

    UIControllerABC* ui_ = nullptr;
    UIDialogVerify* gate_ = nullptr;
};

using UIControllerABCTest = ControllerFixture<UiGameTest>;
using UIControllerABCRoadTest = ControllerFixture<UiAssetsTest>;

TEST_F(UIControllerABCTest, OnePanelShowsAtATimeAndThePromotionFollowsItsSetting) {
    ui_->ShowUIMenu(true);
    EXPECT_TRUE(Shows(ui_->m_gUIMenu));
    EXPECT_FALSE(Shows(ui_->m_gUIGamePromote));
    // Already showing: nothing at all changes, not even a promotion panel switched on meanwhile.
    ui_->m_gUIGamePromote->SetActive(true);
    ui_->ShowUIMenu(true);
    EXPECT_TRUE(Shows(ui_->m_gUIGamePromote));

    ui_->ShowUIInGame(true);
    EXPECT_TRUE(Shows(ui_->m_gUIInGame));
    EXPECT_FALSE(Shows(ui_->m_gUIMenu));
    EXPECT_FALSE(Shows(ui_->m_gUIGamePromote));
    // Hidden end-of-lesson panel asked to stay hidden: every panel goes.
    ui_->ShowUIEndGame(false);
    for (const auto* p : {&ui_->m_gUIIntro, &ui_->m_gUIMenu, &ui_->m_gUIInGame, &ui_->m_gUIEndGame,
                          &ui_->m_gUIGamePromote, &ui_->m_gUIVS})
        EXPECT_FALSE(Shows(*p)) << (*p)->name();

    // Once the promotion is wanted, every reset brings it back, also after play hid it.
    ui_->ShowAppPromote();
    EXPECT_TRUE(Shows(ui_->m_gUIGamePromote));
    ui_->ClickPlay();
    EXPECT_FALSE(Shows(ui_->m_gUIGamePromote));
    ui_->ShowUIEndGame(true);
    EXPECT_TRUE(Shows(ui_->m_gUIEndGame));
    EXPECT_TRUE(Shows(ui_->m_gUIGamePromote));

    // The intro request shows the promotion, never the intro panel itself.
    ui_->ShowPromote = false;
    ui_->ShowUIIntro(true);
    EXPECT_TRUE(Shows(ui_->m_gUIGamePromote));
    EXPECT_FALSE(Shows(ui_->m_gUIIntro));
    EXPECT_FALSE(Shows(ui_->m_gUIEndGame));
}

TEST_F(UIControllerABCTest, AHomePressWaitsThreeSecondsOfGameTimeForTheSecond) {
    ui_->ShowUIInGame(true);
    ui_->ClickHome();
    EXPECT_TRUE(ui_->isClickHome());
    EXPECT_EQ(HomePicture(), ui_->m_sprHome_2.get());
    // Stopped game time does not run the wait out.
    qe::Time::SetTimeScale(0.0f);
    RunFor(5.0);
    EXPECT_TRUE(ui_->isClickHome());
    qe::Time::SetTimeScale(1.0f);
    RunFor(2.9);
    EXPECT_TRUE(ui_->isClickHome());
    RunFor(0.2);
    EXPECT_FALSE(ui_->isClickHome());
    EXPECT_EQ(ui_->countTimeHome(), 0.0f);
    EXPECT_EQ(HomePicture(), ui_->m_sprHome_1.get());
    // A later press is a first press again.
    ui_->ClickHome();
    EXPECT_TRUE(ui_->isClickHome());
    EXPECT_EQ(HomePicture(), ui_->m_sprHome_2.get());
}

TEST_F(UIControllerABCTest, TheGateHidesItselfBeforeTheActionRunsAndItsExitRunsNothing) {
    int runs = 0;
    bool gateUpDuringAction = true;
    ui_->ShowVSCallback([&] {
        ++runs;
        gateUpDuringAction = gate_->gameObject()->activeSelf();
    });
    EXPECT_TRUE(gate_->gameObject()->activeSelf());
    Answer(true);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(gateUpDuringAction);

    ui_->ShowVSCallback([&] { ++runs; });
    RunFor(1.6);
    qe::Time::SetTimeScale(0.0f);
    ui_->ClickExitVS();
    EXPECT_FALSE(gate_->gameObject()->activeSelf());
    EXPECT_TRUE(Playing("Wrong"));
    EXPECT_EQ(qe::Time::timeScale(), 1.0f);
    RunFor(3.0);
    EXPECT_EQ(runs, 1);
}

// A gate panel that lost its question (a damaged scene) must not wave the action through.
TEST_F(UIControllerABCTest, WithoutAGateOrWithAGatePanelWithoutAQuestionTheRequestIsDropped) {
    int runs = 0;
    ui_->m_gUIVS = nullptr;
    ui_->ShowVSCallback([&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    ui_->m_gUIVS = Element("BareGate", canvas_, {0, 0}, {100, 100}, false);
    ui_->ShowVSCallback([&runs] { ++runs; });
    RunFor(2.0);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(ui_->m_gUIVS->activeSelf());
    EXPECT_EQ(log_.count(qe::LogLevel::Error, "BareGate has no question"), 1u) << log_.text();
}

TEST_F(UIControllerABCTest, TheNoticeStopsGameTimeUntilItIsClosed) {
    ui_->ShowNotice("Paused for a grown-up");
    EXPECT_TRUE(Shows(ui_->m_gNotice));
    EXPECT_EQ(ui_->m_noticeText->text(), "Paused for a grown-up");
    EXPECT_EQ(qe::Time::timeScale(), 0.0f);
    ui_->ClickExitNotice();
    EXPECT_FALSE(Shows(ui_->m_gNotice));
    EXPECT_EQ(qe::Time::timeScale(), 1.0f);
}

TEST_F(UIControllerABCTest, WithoutACornerTheLockEndsTheRunOnlyAfterARightAnswer) {
    ui_->ClickGrownUps();
    Answer(false);
    EXPECT_FALSE(engine().quitRequested);
    ui_->ClickGrownUps();
    Answer(true);
    EXPECT_TRUE(engine().quitRequested);
}

TEST_F(UIControllerABCRoadTest, TwoHomePressesWithinThreeSecondsGoHomeAndTearDownTheSoundTable) {
    GameObject* table = GameObject::Create("SoundManagerABC");
    table->AddComponent<SoundManagerABC>();
    ASSERT_NE(CSceneTransitionManager::Instance(), nullptr);
    RunFor(1.5);   // the first cover of a run opens by itself
    ui_->Start();  // the sound table came after the controller's first frame
    ui_->ClickHome();
    RunFor(2.9);
    ui_->ClickHome();
    EXPECT_TRUE(CSceneTransitionManager::Instance()->isTransiting());
    RunFor(3.0);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_IntroScene");
    EXPECT_EQ(SoundManagerABC::Instance(), nullptr);
}

TEST_F(UIControllerABCRoadTest, TheMenuButtonGoesBackToTheWheelAndPlayClearsTheFlag) {
    ASSERT_NE(CSceneTransitionManager::Instance(), nullptr);
    RunFor(1.5);
    ui_->ClickMenu();
    EXPECT_TRUE(UIControllerABC::m_isBackFromGame());
    RunFor(3.0);
    EXPECT_EQ(engine().activeSceneName(), "QuiboABC_Menu");
    ASSERT_NE(UIControllerABC::Instance(), nullptr) << "the menu scene has its own controller";
    UIControllerABC::Instance()->ClickPlay();
    EXPECT_FALSE(UIControllerABC::m_isBackFromGame());
}

// Store pages come from the configuration: a button whose address is empty is not shown, and a
// page opens only through the gate, and only when its address is a plain https: one.
class StorePageTest : public ControllerFixture<UiGameTest> {
  protected:
    qe::EngineOptions Options() override {
        qe::EngineOptions o = UiGameTest::Options();
        o.dataDir = TempDir() + "/data";
        std::filesystem::create_directories(o.dataDir + "/Resources/Config");
        std::ofstream(o.dataDir + "/Resources/Config/General_Game_Config.json")
            << R"({"STORE_PAGE_APP_1_URL": "https://store.example/apps/quibo-letters?id=7&lang=en",
                   "STORE_PAGE_APP_2_URL": ""})";
        return o;
    }
    void SetUp() override {
        ControllerFixture::SetUp();
        OutsidePage::SetLauncher([this](const std::string& address) {
            opened_.push_back(address);
            return true;
        });
        for (auto field : {&UIControllerABC::p_StoreApp1Button, &UIControllerABC::p_StoreApp2Button})
            ui_->*field = Element("StoreButton", ui_->m_gUIMenu.get(), {0, 0}, {260, 260});
        ui_->Start();
    }
    std::vector<std::string> opened_;
};

TEST_F(StorePageTest, AConfiguredPageOpensBehindTheGateAndAnEmptyOneHasNoButton) {
    EXPECT_TRUE(ui_->p_StoreApp1Button->activeSelf());
    EXPECT_FALSE(ui_->p_StoreApp2Button->activeSelf());
    ui_->ClickOpenStoreApp2();
    EXPECT_FALSE(gate_->gameObject()->activeSelf()) << "no address, no gate, nothing opened";

    ui_->ClickOpenStoreApp1();
    EXPECT_TRUE(opened_.empty()) << "nothing opens before the gate";
    Answer(false);
    EXPECT_TRUE(opened_.empty());
    ui_->ClickOpenStoreApp1();
    Answer(true);
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://store.example/apps/quibo-letters?id=7&lang=en"}));
}

}  // namespace
}  // namespace ui_test
