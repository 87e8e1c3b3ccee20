// A lesson built in code on a 1024 × 768 headless screen: a camera showing the 2048 × 1536 world,
// the scene's sound table and the run's clips, and a lesson template of square pieces and frames
// whose option sets, letters and names each test chooses. Pieces are 100 units across at a row of
// three (the frames' sprites are twice the pieces' in pixels, drawn at half the scale, and stand on
// their bottom edge as the lesson's frames do).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "app/StandardSystems.h"
#include "engine/assets/Prefab.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/EventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundInScene.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"

namespace lesson_test {

using qe::GameObject;

// One piece of an option set: its object name (the key of its letter sound) and its letter.
struct PieceSpec {
    std::string name;
    int letter;
};
using Option = std::vector<PieceSpec>;

inline const Option kCat = {{"C", 2}, {"a", 0}, {"t", 19}};

class LessonTest : public qe::test::EngineTest {
  protected:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;
    static constexpr int kPieceSide = 200;  // sprite pixels and collider units of a piece

    void SetUp() override {
        EngineTest::SetUp();
        qe::InstallHeadlessSystems(engine(), kWidth, kHeight);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera_ = cam->AddComponent<qe::Camera>();
        camera_->SetOrthographicSize(768);
        MakeSounds();
    }

    // A fresh engine and scene for the next case of a table.
    void Restart() {
        TearDown();
        counted_.clear();
        lesson_ = nullptr;
        log_.clear();
        SetUp();
    }

    static std::shared_ptr<qe::Sprite> Picture(int w, int h, glm::vec2 pivot) {
        auto texture = qe::Texture::FromRGBA(w, h, std::vector<uint8_t>(size_t(w) * h * 4, 255), "white");
        return qe::Sprite::Create(texture, glm::vec4(0.0f), pivot, 1.0f, "white");
    }
    static std::shared_ptr<qe::AudioClip> Clip(const std::string& name) {
        return qe::AudioClip::FromSamples(name, 1, 48000, std::vector<float>(48000 * 10, 0.1f));
    }

    // The scene's table (each letter's name and loop) and the run's combo notes and buzz.
    void MakeSounds() {
        GameObject* go = GameObject::Create("Sounds");
        sounds_ = go->AddComponent<SoundInScene>();
        for (int i = 0; i < 26; ++i) {
            std::string letter(1, static_cast<char>('A' + i));
            sounds_->m_listAlphabetOnce.push_back(Clip("Letter-" + letter));
            sounds_->m_listAlphabetLoop.push_back(Clip(letter));
        }
        sounds_->m_aMiss = Clip("Miss");
        AudioManager* audio = AudioManager::Instance();
        for (int i = 1; i <= 9; ++i) audio->AddAudioClip(Clip("Combo-" + std::to_string(i)));
        audio->AddAudioClip(Clip("Wrong"));
    }

    // Frames are named after their place in the set, so pieces of the same letter keep their own.
    static std::string FrameName(const PieceSpec& p, size_t index) {
        return p.name + "_Frame" + std::to_string(index);
    }
    static nlohmann::json PieceJson(const std::string& option, const PieceSpec& p, size_t index) {
        return {{"name", p.name},
                {"active", false},
                {"transform", {{"scale", {0.5, 0.5, 0.5}}}},
                {"components",
                 {{{"type", "SpriteRenderer"}, {"m_SortingLayerName", "Piece_Idle"}, {"m_SortingOrder", 3}},
                  {{"type", "BoxCollider2D"}, {"m_Size", {kPieceSide, kPieceSide}}},
                  {{"type", "SpriteEffect"}},
                  {{"type", "CharacterDragAnimation"},
                   {"m_CharFrame", {{"ref", "SceneOne/" + option + "/" + FrameName(p, index)}}},
                   {"m_CharName", p.letter},
                   {"p_ColorEffect", {0.2, 0.4, 0.6, 1.0}}}}}};
    }
    static nlohmann::json FrameJson(const PieceSpec& p, size_t index) {
        return {{"name", FrameName(p, index)},
                {"transform", {{"position", {900, 900, 0}}}},
                {"components",
                 {{{"type", "SpriteRenderer"}, {"m_SortingLayerName", "Item"}},
                  {{"type", "BoxCollider2D"}, {"m_IsTrigger", true}},
                  {{"type", "SpriteEffect"}}}}};
    }

    static nlohmann::json LessonJson(const std::vector<Option>& options, int letter) {
        nlohmann::json sets = nlohmann::json::array(), groups = nlohmann::json::array();
        for (size_t o = 0; o < options.size(); ++o) {
            std::string group = "Option" + std::to_string(o);
            nlohmann::json refs = nlohmann::json::array(), children = nlohmann::json::array();
            for (size_t i = 0; i < options[o].size(); ++i) {
                const PieceSpec& p = options[o][i];
                // Each piece in a holder of its own: pieces of the same letter share their name.
                std::string name = "Slot" + std::to_string(i);
                refs.push_back({{"ref", "SceneOne/" + group + "/" + name + "/" + p.name}});
                nlohmann::json piece = PieceJson(group, p, i);
                piece["name"] = p.name;
                children.push_back({{"name", name}, {"children", {piece}}});
                children.push_back(FrameJson(p, i));
            }
            sets.push_back({{"m_gListCharacter", refs}});
            groups.push_back({{"name", group}, {"children", children}});
        }
        return {{"name", "Lesson"},
                {"components",
                 {{{"type", "GameCharacterController"},
                   {"m_SceneName", letter},
                   {"m_gSceneOne", {{"ref", "SceneOne"}}},
                   {"m_gSceneTwo", {{"ref", "SceneTwo"}}},
                   {"m_EffectPathchy1", {{"ref", "Patch"}}}}}},
                {"children",
                 {{{"name", "SceneOne"},
                   {"components", {{{"type", "SceneOne"}, {"m_listOptionCharacter", sets}}}},
                   {"children", groups}},
                  {{"name", "SceneTwo"}, {"active", false}, {"components", {{{"type", "SceneTwo"}}}}},
                  {{"name", "Patch"},
                   {"active", false},
                   {"components",
                    {{{"type", "ParticleSystem"}, {"m_BurstCount", 6}, {"m_StartLifetime", 3.0}},
                     {{"type", "EffectSetColorControll"}}}}}}}};
    }

    // The lesson, cloned and given its pictures; `edit` may change the template first.
    GameObject* MakeLesson(const std::vector<Option>& options = {kCat}, int letter = 2,
                           const std::function<void(nlohmann::json&)>& edit = {}) {
        nlohmann::json data = LessonJson(options, letter);
        if (edit) edit(data);
        lesson_ = qe::Instantiate(qe::Prefab::FromJson(data, "Lesson", "lesson test"));
        EXPECT_NE(lesson_, nullptr);
        auto piece = Picture(kPieceSide, kPieceSide, {0.5f, 0.5f});
        auto frame = Picture(2 * kPieceSide, 2 * kPieceSide, {0.5f, 0.0f});
        for (auto* d : lesson_->GetComponentsInChildren<CharacterDragAnimation>(true)) {
            d->gameObject()->GetComponent<qe::SpriteRenderer>()->SetSprite(piece);
            if (GameObject* f = d->m_CharFrame.get()) f->GetComponent<qe::SpriteRenderer>()->SetSprite(frame);
        }
        return lesson_;
    }

    GameObject* Find(const std::string& path) const {
        qe::Transform* t = lesson_->transform().FindDeep(path);
        return t ? t->gameObject() : nullptr;
    }
    // The chosen set's piece named `name`.
    CharacterDragAnimation* Piece(const std::string& name) const {
        if (SceneOne* one = SceneOne::Instance())
            for (const auto& ref : one->m_listChar)
                if (ref && ref->gameObject()->name() == name)
                    return dynamic_cast<CharacterDragAnimation*>(ref.get());
        return nullptr;
    }
    CharacterDragAnimation* PieceAt(size_t i) const {
        auto pieces = Pieces();
        return i < pieces.size() ? pieces[i] : nullptr;
    }
    static GameObject* FrameOf(const CharacterAnim* piece) { return piece->m_CharFrame.get(); }
    std::vector<CharacterDragAnimation*> Pieces() const {
        std::vector<CharacterDragAnimation*> out;
        if (SceneOne* one = SceneOne::Instance())
            for (const auto& ref : one->m_listChar)
                out.push_back(dynamic_cast<CharacterDragAnimation*>(ref.get()));
        return out;
    }

    // Runs frames until `done` holds; false if `seconds` of game time pass first.
    bool RunUntil(const std::function<bool()>& done, double seconds = 20.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (done()) return true;
            Tick();
        }
        return done();
    }
    bool AllDraggable() const {
        auto pieces = Pieces();
        if (pieces.empty()) return false;
        for (auto* p : pieces)
            if (!p || !p->m_isPlay || p->state() != CharacterAnim::State::DRAGnDROP) return false;
        return true;
    }
    // The lesson made and played on until every piece can be dragged.
    void MakeDraggableLesson(const std::vector<Option>& options = {kCat}, int letter = 2) {
        MakeLesson(options, letter);
        ASSERT_TRUE(RunUntil([this] { return AllDraggable(); }));
    }

    qe::PointerDriver& pointer() { return engine().GetSystem<qe::InputSystem>()->driver(); }
    glm::vec2 Screen(glm::vec3 world) const { return glm::vec2(camera_->WorldToScreenPoint(world)); }
    static glm::vec3 Pos(const CharacterAnim* piece) { return piece->transform().position(); }
    // Where the piece locks in over its frame, for this fixture's pictures.
    static glm::vec3 LockedPlace(const CharacterAnim* piece) {
        return piece->m_CharFrame->transform().position() + glm::vec3(0, 50, 0);
    }

    // A finger takes the piece, moves it so its centre comes to `to` and lets go; the frames after
    // run until the pointer driver has nothing more to do.
    void DragTo(const CharacterAnim* piece, glm::vec3 to, int frames = 12) {
        pointer().Down(Screen(Pos(piece)));
        pointer().MoveTo(Screen(to), frames);
        pointer().Up();
        RunUntil([this] { return pointer().idle(); }, 5.0);
        Tick(2);
    }

    // A finger takes the piece where it stands, the piece is put at `at` and the finger lets go:
    // the judgement, without the pointer's travel.
    void Drop(CharacterDragAnimation* piece, glm::vec3 at) {
        // A child can take a piece only once it may be dragged (not while it flies home).
        EXPECT_TRUE(RunUntil([piece] { return piece->m_isPlay; }, 10.0));
        qe::PointerEventData e;
        piece->OnPointerDown(e);
        piece->transform().SetPosition(at);
        piece->OnPointerUp(e);
        Tick(2);
    }
    // Makes a piece that has locked in loose again at `at`, as if it had just jumped there.
    static void Loosen(CharacterDragAnimation* piece, glm::vec3 at) {
        piece->Reset();
        piece->transform().SetPosition(at);
        piece->m_state = CharacterAnim::State::DRAGnDROP;
        piece->m_isPlay = true;
    }

    // Clips of the run started since the last call (combo notes and the buzz), in order of name.
    std::vector<std::string> NewRunSounds() {
        std::vector<std::string> started;
        AudioManager* audio = AudioManager::Instance();
        for (const std::string& name : RunSoundNames()) {
            int now = audio->CountWorker(name);
            if (now > counted_[name]) started.push_back(name);
            counted_[name] = now;
        }
        return started;
    }
    static std::vector<std::string> RunSoundNames() {
        std::vector<std::string> names;
        for (int i = 1; i <= 9; ++i) names.push_back("Combo-" + std::to_string(i));
        names.push_back("Wrong");
        return names;
    }
    // What the object's own source plays now, or "" when it is silent.
    static std::string Saying(const GameObject* go) {
        auto* source = go->GetComponent<qe::AudioSource>();
        return source && source->isPlaying() && source->clip ? source->clip->name() : "";
    }

    qe::Camera* camera_ = nullptr;
    SoundInScene* sounds_ = nullptr;
    GameObject* lesson_ = nullptr;
    std::map<std::string, int> counted_;
};

}  // namespace lesson_test
