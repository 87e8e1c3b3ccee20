// Where phase two puts the word and the letter's empty frame in front of it: a few words need their
// frame or text nudged so the letter sits right against the rest of the word.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "game/lesson/SceneTwo.h"

class VocabularyLayout {
  public:
    // e moves the frame along x, d the text along y, f both along y (world units).
    struct Offsets {
        float e = 0.0f;
        float d = 0.0f;
        float f = 0.0f;
    };
    struct Placement {
        glm::vec3 text{0.0f};
        glm::vec3 frame{0.0f};
    };

    // The nudges for the word without its first letter, under the lesson's letter; unknown words
    // and letters without nudges get none. Texts compare exactly, case included.
    static Offsets OffsetsFor(const std::string& text, SceneTwo::Alphabet letter);
    // The text's and frame's world places from the text's place, its width, its character count and
    // the frame's world width.
    static Placement Place(const glm::vec3& textPos, float textWidth, int characters, float frameWidth,
                           const Offsets& offsets);
    // Characters, not bytes: a word may be written with letters outside ASCII.
    static int CharacterCount(const std::string& utf8);
    // The text without its first character.
    static std::string WithoutFirst(const std::string& utf8);
};
