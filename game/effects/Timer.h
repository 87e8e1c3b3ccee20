// A countdown its owner drives by hand each frame, reporting the moment it runs out exactly once.
#pragma once

class Timer {
  public:
    void SetCountDown(float time) { m_Time = m_LastTime = m_TotalTime = time; }
    void Update(float dt) {
        m_LastTime = m_Time;
        m_Time = m_Time > 0.0f ? m_Time - dt : -1.0f;
    }
    bool IsDone() const { return m_Time <= 0.0f; }
    // True once when the countdown has just crossed zero (or a zero-length one was just set); idle after.
    bool IsJustDone() {
        bool crossed = m_Time <= 0.0f && m_Time != m_LastTime;
        bool zeroLength = m_Time == 0.0f && m_LastTime == 0.0f;
        if (!crossed && !zeroLength) return false;
        m_Time = m_LastTime = -1.0f;
        return true;
    }
    // Fraction used up; not clamped, so it passes 1 once the time left is negative.
    float GetPercent() const { return m_TotalTime == 0.0f ? 1.0f : 1.0f - m_Time / m_TotalTime; }
    float GetExistTime() const { return m_Time; }
    void SetExistTime(float time) { m_Time = time; }
    bool IsEnabled() const { return m_Enable; }
    void SetIsEnabled(bool enable) { m_Enable = enable; }

  private:
    float m_Time = 0.0f;
    float m_LastTime = -1.0f;
    float m_TotalTime = 0.0f;
    bool m_Enable = true;
};
