// Where phase two puts the word and the letter's empty frame in front of it: the letter stands as the
// word's first character, spaced as the font spaces its letters; a few words need their text or frame
// nudged up or down.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "game/lesson/SceneTwo.h"

class VocabularyLayout {
  public:
    // e moves the frame along x, d the text along y, f both along y (world units). e was measured for
    // frames drawn on wide canvases; the frame is now placed by its drawn edge, so only d and f apply.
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
    // How far a capital's drawing stops short of its advance in the word's font, in ems: the letter's
    // drawn right edge stands this far before the text's pen, and the text's first letter keeps its own
    // side bearing, so the two are spaced as the font spaces a capital and a small letter.
    static constexpr float kCapitalBearingEm = 0.02f;
    // The text's and frame's world places from the right-aligned text's place (its right end), its
    // width, its font size in world units and how far the frame's drawing reaches right of the frame's
    // position (its pivot need not be its left edge or its centre).
    static Placement Place(const glm::vec3& textPos, float textWidth, float fontSize, float frameRightOfPivot,
                           const Offsets& offsets);
    // Characters, not bytes: a word may be written with letters outside ASCII.
    static int CharacterCount(const std::string& utf8);
    // The text without its first character.
    static std::string WithoutFirst(const std::string& utf8);
};
