// The 26 packaged lesson templates hold every part a lesson needs: a missing part only makes its step
// do nothing at run time, so this check is where it is seen. Each template is built from its file,
// without waking it, and held to the letter table's option sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TemplateEditFixture.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/SpriteEffect.h"
#include "game/lesson/CharacterDragAnimation.h"
#include "game/lesson/EffectSetColorControll.h"
#include "game/lesson/GameCharacterController.h"
#include "game/lesson/SceneOne.h"
#include "game/lesson/SceneTwo.h"

namespace {

using nlohmann::json;
using qe::GameObject;

// Phase one's row scale for N pieces; a piece is drawn at twice it.
float RowScale(size_t pieces) {
    // The scale comes from the lesson's own layout, so the touch-target check in CheckPiece
    // follows whatever the lesson would draw for a row of this many pieces.
    return SceneOne::LayoutFor(static_cast<int>(pieces)).scale;
}
// 2 cm on a 10-inch 4:3 tablet (1536 units on 15.2 cm), the strictest tablet shape, in world units.
constexpr float kFingerUnits = 202.0f;

// Walks up through the parents and stops before the topmost one, so the root's name is left out. A
// piece "a" in slot "1" of "Word" gives a path ending in "Word/1/a", the form the expected
// messages in the last test rely on.
std::string Path(const GameObject* go) {
    std::string p = go->name();
    for (const qe::Transform* t = go->transform().parent(); t && t->parent(); t = t->parent())
        p = t->gameObject()->name() + "/" + p;
    return p;
}

// Every part the lesson reaches for, as one line per missing or wrong part.
class LessonCheck {
  public:
    // Only a reference to the entry is kept, so the entry must outlive this object.
    explicit LessonCheck(const json& entry) : entry_(entry) {}

    // Gathers problems instead of stopping at the first, so one run shows all that it can reach.
    // The order matters only where one part leads to another: the phases hang on the controller,
    // and the option sets on SceneOne.
    std::vector<std::string> Run(GameObject* root, const json& templateData) {
        auto* ctrl = root->GetComponent<GameCharacterController>();
        // Both phases are reached through the controller, so without it there is nothing further
        // to look at and this is the one line reported.
        if (!ctrl) return Fail("the root has no GameCharacterController"), problems_;
        if (SceneCtrlABC::ToName(ctrl->m_SceneName) != entry_["sceneName"])
            Fail("m_SceneName is " + SceneCtrlABC::ToName(ctrl->m_SceneName));
        GameObject* one = ctrl->m_gSceneOne.get();
        GameObject* two = ctrl->m_gSceneTwo.get();
        SceneOne* sceneOne = one ? one->GetComponent<SceneOne>() : nullptr;
        if (!sceneOne) Fail("m_gSceneOne carries no SceneOne");
        if (!two || !two->GetComponent<SceneTwo>()) Fail("m_gSceneTwo carries no SceneTwo");
        if (two && two->activeSelf()) Fail("phase two is active in the template");
        CheckPatch(root, templateData);
        if (sceneOne) CheckOptions(*sceneOne);
        return problems_;
    }

  private:
    void Fail(const std::string& what) { problems_.push_back(what); }

    // Takes the patch's path from the controller's entry in the raw template data and looks it up
    // from the built root. An absent entry, an empty path and a path that leads nowhere all give
    // the same message, and the later checks are skipped because they need the object.
    void CheckPatch(GameObject* root, const json& templateData) {
        // The controller keeps its patch template private; the file names it.
        std::string path;
        for (const json& c : templateData.value("components", json::array()))
            if (c.value("type", "") == "GameCharacterController" && c.contains("m_EffectPathchy1"))
                path = c["m_EffectPathchy1"].value("ref", "");
        qe::Transform* t = path.empty() ? nullptr : root->transform().Find(path);
        if (!t) return Fail("no patch effect (m_EffectPathchy1)");
        GameObject* patch = t->gameObject();
        if (patch->activeSelf()) Fail("the patch effect is active in the template");
        if (!patch->GetComponent<EffectSetColorControll>())
            Fail("the patch effect has no EffectSetColorControll");
        if (!patch->GetComponent<qe::ParticleSystem>()) Fail("the patch effect has no ParticleSystem");
    }

    // The table's sets, then the ones for a grown-up who wants one letter case: the letter alone and
    // the short word, in capitals and in small letters, each piece as the table has its letter.
    json ExpectedSets() const {
        // This is a copy, so the sets appended below never reach the shared table entry.
        json sets = entry_["optionSets"];
        // Keyed by the capital letter, so "C" and "c" share one entry; where a letter occurs more
        // than once, the last piece read stands for it.
        std::map<char, json> model;
        std::string word;
        for (const json& set : sets) {
            if (set["kind"] == "word") word = set["text"];
            for (const json& piece : set["pieces"])
                model[static_cast<char>(std::toupper(piece["char"].get<std::string>()[0]))] = piece;
        }
        const std::string letter = entry_["letter"];
        // Appends four sets in a fixed order, which the template must follow because CheckOptions
        // compares by position. For the letter C and a word Cat they are C, CAT, c, cat.
        for (int (*to)(int) : {::toupper, ::tolower})
            for (std::string text : {letter, word}) {
                // The loop variable is a copy, so changing its case here leaves the letter and the
                // word intact for the second pass.
                for (char& c : text) c = static_cast<char>(to(c));
                json set = {{"text", text}, {"pieces", json::array()}};
                for (char c : text) {
                    // Each letter used here has to occur among the table's pieces; the map would
                    // otherwise hand back an empty entry with no name or colour to compare.
                    json piece = model[static_cast<char>(std::toupper(c))];
                    // Only the object's name follows the letter case. In CAT the second piece must
                    // be called "A", yet it keeps the charName and patchColour of the table's
                    // piece for that letter.
                    piece["objectName"] = std::string(1, c);
                    set["pieces"].push_back(piece);
                }
                sets.push_back(set);
            }
        return sets;
    }

    void CheckOptions(SceneOne& sceneOne) {
        const json sets = ExpectedSets();
        // Sets are matched by index, so with a different count the comparison would pair the wrong
        // sets and bury the real fault under false ones.
        if (sceneOne.m_listOptionCharacter.size() != sets.size()) {
            Fail("SceneOne has " + std::to_string(sceneOne.m_listOptionCharacter.size()) +
                 " option sets, the table " + std::to_string(sets.size()));
            return;
        }
        for (size_t o = 0; o < sets.size(); ++o) {
            const auto& pieces = sceneOne.m_listOptionCharacter[o].m_gListCharacter;
            const json& want = sets[o]["pieces"];
            std::string set = "option " + sets[o]["text"].get<std::string>();
            // Equal sizes are what make want[i] valid in the loop below. A set that fails here is
            // skipped, and the remaining sets are still checked.
            if (pieces.size() != want.size() || pieces.empty() || pieces.size() > SceneOne::kMaxPieces) {
                Fail(set + ": " + std::to_string(pieces.size()) + " pieces");
                continue;
            }
            bool lessonLetter = false;
            for (size_t i = 0; i < pieces.size(); ++i) {
                CharacterAnim* piece = pieces[i].get();
                // A reference that finds no object shows up as null: renaming piece "a" to "b" in
                // the template ends here, not at the name check in CheckPiece.
                if (!piece) {
                    Fail(set + ": piece " + std::to_string(i) + " is missing");
                    continue;
                }
                CheckPiece(set, *piece, want[i], RowScale(pieces.size()));
                // One matching piece is enough for the set, since a word also holds other letters.
                // A missing piece never gets this far and so cannot count.
                lessonLetter |= SceneCtrlABC::ToName(piece->m_CharName) == entry_["sceneName"];
            }
            if (!lessonLetter) Fail(set + ": no piece stands for the lesson's letter");
        }
    }

    void CheckPiece(const std::string& set, CharacterAnim& piece, const json& want, float rowScale) {
        GameObject* go = piece.gameObject();
        std::string at = set + ": " + Path(go) + ": ";
        if (go->name() != want["objectName"])
            Fail(at + "named other than its voice " + want["objectName"].dump());
        if (go->activeSelf()) Fail(at + "active in the template (phase one brings it in)");
        if (SceneCtrlABC::ToName(piece.m_CharName) != want["charName"])
            Fail(at + "m_CharName is " + SceneCtrlABC::ToName(piece.m_CharName));
        // The sprite, flip-book, colour and frame fields read below belong to the derived type, so
        // a piece of another type ends its check here.
        auto* drag = dynamic_cast<CharacterDragAnimation*>(&piece);
        if (!drag) return Fail(at + "not a CharacterDragAnimation");
        auto* sprite = go->GetComponent<qe::SpriteRenderer>();
        if (!sprite || !sprite->sprite()) Fail(at + "no sprite");
        // Compares the pointers themselves: a reference to some other object's renderer fails even
        // if that one shows the same picture.
        if (drag->m_spriteRenderer.get() != sprite) Fail(at + "m_spriteRenderer is not its own sprite");
        if (drag->m_ListSprAnimation.empty()) Fail(at + "no flip-book");
        for (size_t f = 0; f < drag->m_ListSprAnimation.size(); ++f)
            if (!drag->m_ListSprAnimation[f]) Fail(at + "flip-book frame " + std::to_string(f) + " missing");
        // Red, green and blue are compared with a small tolerance for float rounding; alpha is not
        // compared.
        const json& c = want["patchColour"];
        qe::Color patch = drag->p_ColorEffect;
        if (std::abs(patch.r - c[0].get<float>()) > 1e-3f || std::abs(patch.g - c[1].get<float>()) > 1e-3f ||
            std::abs(patch.b - c[2].get<float>()) > 1e-3f)
            Fail(at + "p_ColorEffect is not the letter's patch colour");
        if (!go->GetComponent<SpriteEffect>()) Fail(at + "no SpriteEffect");
        // The first box judges drops and meets the other pieces; a finger takes the piece on any of them.
        std::vector<qe::BoxCollider2D*> boxes = go->GetComponents<qe::BoxCollider2D>();
        if (boxes.empty()) {
            Fail(at + "no BoxCollider2D");
        } else {
            if (boxes.front()->isTrigger)
                Fail(at + "its first BoxCollider2D, which judges a drop, is a trigger");
            // Picks the box with the longest shorter side, since a finger needs room both ways: of
            // 100 x 300 and 200 x 200 the second wins. The absolute value keeps a negative size
            // from losing by its sign.
            glm::vec2 grip(0.0f);
            for (qe::BoxCollider2D* box : boxes) {
                glm::vec2 size = glm::abs(box->size);
                if (std::min(size.x, size.y) > std::min(grip.x, grip.y)) grip = size;
            }
            // A piece is drawn at twice the row scale, so its box grows by the same factor. At a
            // row scale of 0.25 a box side must be at least 404 units to reach 202.
            glm::vec2 onScreen = grip * 2.0f * rowScale;
            if (onScreen.x < kFingerUnits || onScreen.y < kFingerUnits)
                Fail(at + "touch target " + std::to_string(onScreen.x) + " x " + std::to_string(onScreen.y) +
                     " units, under a finger's 2 cm");
        }
        // Pieces touch the static frames and each other: only a dynamic body does (a kinematic one
        // touches dynamic bodies alone). Frozen, so no contact ever moves it.
        auto* body = go->GetComponent<qe::Rigidbody2D>();
        if (!body || body->bodyType != qe::RigidbodyType2D::Dynamic || !body->isFrozenAll())
            Fail(at + "needs a dynamic body with every constraint frozen");
        CheckFrame(at, drag->m_CharFrame.get());
    }

    void CheckFrame(const std::string& at, GameObject* frame) {
        if (!frame) return Fail(at + "no frame (m_CharFrame)");
        auto* sprite = frame->GetComponent<qe::SpriteRenderer>();
        if (!sprite || !sprite->sprite()) Fail(at + "its frame has no sprite");
        if (!frame->GetComponent<qe::BoxCollider2D>()) Fail(at + "its frame has no BoxCollider2D");
        if (!frame->GetComponent<SpriteEffect>()) Fail(at + "its frame has no SpriteEffect");
        // A frame may do without a body altogether; if it has one, it must be static.
        if (auto* body = frame->GetComponent<qe::Rigidbody2D>();
            body && body->bodyType != qe::RigidbodyType2D::Static)
            Fail(at + "its frame moves with a body of its own");
        // The frame must sit on the layer that raycasts pass over, so that it does not take the
        // touch meant for a piece.
        if (frame->layer() != qe::LayerMask::NameToLayer("Ignore Raycast"))
            Fail(at + "its frame takes touches (layer " + qe::LayerMask::LayerToName(frame->layer()) + ")");
        if (frame->activeSelf()) Fail(at + "its frame is active in the template");
    }

    const json& entry_;
    std::vector<std::string> problems_;
};

class LessonTemplatesTest : public qe::test::TemplateEditTest {
  protected:
    // Makes a new LessonCheck for each template, so problems never carry over from one to the
    // next. The raw data goes along because CheckPatch reads the patch's path from it.
    std::vector<std::string> Inspect(GameObject* root, const qe::Prefab& prefab, const json& entry) override {
        return LessonCheck(entry).Run(root, prefab.data());
    }
};

TEST_F(LessonTemplatesTest, EveryLetterHasEveryPart) {
    ExpectEveryTemplatePasses(" lacks:");
}

// The check itself: a template with one part taken away is reported, naming that part.
TEST_F(LessonTemplatesTest, ATemplateLackingAPartIsReported) {
    // The word set's second piece ("a") and its frame, and the option sets' holder.
    auto slot = [](json& t) -> json& { return t["children"][0]["children"][1]["children"][1]; };
    // Each case gives a label, an edit of C's template data and the text expected in the report.
    // The edits go by child index: under the root 0 is phase one, 1 phase two and 2 the patch;
    // under a slot 0 is the frame and 1 the piece. Reordering the template's children means
    // changing these indices.
    ExpectEachEditReported(
        'C',
        {
            {"no controller", [&](json& t) { DropComponent(t, "GameCharacterController"); },
             "no GameCharacterController"},
            {"no SceneTwo", [&](json& t) { DropComponent(t["children"][1], "SceneTwo"); },
             "carries no SceneTwo"},
            {"no patch tint", [&](json& t) { DropComponent(t["children"][2], "EffectSetColorControll"); },
             "no EffectSetColorControll"},
            {"a frame without its effect",
             [&](json& t) { DropComponent(slot(t)["children"][0], "SpriteEffect"); },
             "Word/1/a: its frame has no SpriteEffect"},
            {"a piece without a body", [&](json& t) { DropComponent(slot(t)["children"][1], "Rigidbody2D"); },
             "Word/1/a: needs a dynamic body"},
            {"a kinematic piece",
             [&](json& t) {
                 for (auto& c : slot(t)["children"][1]["components"])
                     if (c["type"] == "Rigidbody2D") c["m_BodyType"] = "Kinematic";
             },
             "Word/1/a: needs a dynamic body"},
            {"a piece without a collider",
             [&](json& t) {
                 // Its judging box and its grip.
                 DropComponent(slot(t)["children"][1], "BoxCollider2D");
                 // With one box left the list would not be empty, and the missing-collider message
                 // would not come.
                 DropComponent(slot(t)["children"][1], "BoxCollider2D");
             },
             "Word/1/a: no BoxCollider2D"},
            {"a tiny touch target",
             [&](json& t) {
                 // Every box is shrunk, because the check takes the roomiest one and a single
                 // large box would still pass.
                 for (auto& c : slot(t)["children"][1]["components"])
                     if (c["type"] == "BoxCollider2D") c["m_Size"] = {100, 100};
             },
             "under a finger's 2 cm"},
            {"a trigger judging the drops",
             [&](json& t) {
                 for (auto& c : slot(t)["children"][1]["components"])
                     if (c["type"] == "BoxCollider2D") c["m_IsTrigger"] = true;
             },
             "which judges a drop, is a trigger"},
            {"a renamed piece", [&](json& t) { slot(t)["children"][1]["name"] = "b"; }, "is missing"},
            {"an option set left out",
             [&](json& t) {
                 // Takes only the reference out of the list and leaves the pieces in place. Six
                 // are expected: two from the table and the four that ExpectedSets adds.
                 for (auto& c : t["children"][0]["components"])
                     if (c["type"] == "SceneOne") c["m_listOptionCharacter"].erase(1);
             },
             "5 option sets, the table 6"},
        });
}

}  // namespace
