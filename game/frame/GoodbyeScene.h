// The calm end of a day's play: a letter waves goodbye and falls asleep under the moon while the
// music fades. It starts no lesson; it leaves for the menu only once there is time again (a new day,
// or a grown-up behind the gate allowed more), and a kiosk simply stays on it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/routine/Routine.h"

namespace qe {
class AudioSource;
class Sprite;
class SpriteRenderer;
}  // namespace qe

class GoodbyeScene : public qe::Component {
    QE_COMPONENT(GoodbyeScene, qe::Component)
  public:
    static constexpr float kWaveSeconds = 3.2f;
    static constexpr float kMusicFadeSeconds = 12.0f;

    qe::Ref<qe::SpriteRenderer> p_Character;
    qe::Ref<qe::GameObject> p_Hand;
    std::shared_ptr<qe::Sprite> p_AsleepSprite;
    qe::Ref<qe::AudioSource> p_Music;
    qe::Ref<qe::SpriteRenderer> p_Night;  // darkens as the letter falls asleep
    std::vector<qe::Ref<qe::GameObject>> p_Snores;

    bool asleep() const { return m_asleep; }

    void Start() override;
    void Update() override;

  private:
    qe::Routine WaveThenSleep();
    qe::Routine Snore(qe::Ref<qe::GameObject> snore, float delaySeconds);

    bool m_asleep = false;
    bool m_leaving = false;
};
