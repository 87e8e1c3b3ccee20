// The word's layout nudges and the placement of the text and its frame.
#include "game/lesson/VocabularyLayout.h"

#include <array>
#include <string_view>

namespace {
using Letter = SceneTwo::Alphabet;

// Each row is keyed by the word without its first character, and d equals f in every row, a
// balance that Place relies on.
struct Entry {
    std::string_view text;
    float e, d, f;
};

// Measured by eye against each word's drawn letters: the frame is the word's first character.
constexpr std::array<Entry, 26> kOffsets = {{
    {"angaroo", 50, 0, 0}, {"omato", 50, 0, 0},     {"nkpot", -65, 0, 0},  {"ellyfish", 30, 0, 0},
    {"ing", 0, -30, -30},  {"eaf", -30, 0, 0},      {"ion", -15, 0, 0},    {"range", 10, 0, 0},
    {"wl", 10, -30, -30},  {"ig", 0, -20, -20},     {"abbit", -15, 0, 0},  {"ain", 0, -25, -25},
    {"heep", -10, 0, 0},   {"iger", 25, 0, 0},      {"mbrella", 30, 0, 0}, {"nicorn", 0, -20, -20},
    {"ase", 10, -20, -20}, {"eggie", 20, -15, -15}, {"ater", 50, 0, 0},    {"olf", 50, 0, 0},
    {"mas", 0, -30, -30},  {"ylophone", 70, 0, 0},  {"arn", 15, 0, 0},     {"oyo", 15, -20, -20},
    {"ebra", -10, 0, 0},   {"ipper", -15, 0, 0},
}};

bool OneOf(Letter letter, std::initializer_list<Letter> letters) {
    for (Letter l : letters)
        if (l == letter) return true;
    return false;
}

// A byte that continues a UTF-8 sequence rather than starting a character.
bool Continues(unsigned char c) {
    // Only the top two bits count: in é (C3 A9), C3 starts the character and A9 continues it.
    return (c & 0xC0u) == 0x80u;
}
}  // namespace

// The text picks the row and the letter decides which of its columns are copied, so "ing" gives d
// and f of -30 under K, but only d under S.
VocabularyLayout::Offsets VocabularyLayout::OffsetsFor(const std::string& text, Letter letter) {
    using L = Letter;
    const bool textAndFrameX = OneOf(
        letter, {L::I, L::J, L::K, L::L, L::O, L::P, L::R, L::S, L::T, L::U, L::V, L::W, L::X, L::Y, L::Z});
    const bool lowered = OneOf(letter, {L::K, L::O, L::P, L::R, L::U, L::V, L::X, L::Y});
    Offsets out;
    for (const Entry& entry : kOffsets) {
        if (entry.text != text) continue;
        if (textAndFrameX) {
            out.e = entry.e;
            out.d = entry.d;
        }
        if (lowered) out.f = entry.f;
        break;
    }
    return out;
}

VocabularyLayout::Placement VocabularyLayout::Place(const glm::vec3& textPos, float textWidth, float fontSize,
                                                    float frameRightOfPivot, const Offsets& o) {
    const float x = textPos.x, y = textPos.y + o.f, z = textPos.z;
    Placement p;
    // The text is right-aligned, so its pen starts one width left of x: x 100, width 300 and font
    // size 100 put the letter's drawn edge at -202.
    const float drawnRight = x - textWidth - kCapitalBearingEm * fontSize;
    // y already holds o.f, so the frame moves by twice f; with d equal to f the text moves as far,
    // and the two stay 40 units apart in height.
    p.frame = {drawnRight - frameRightOfPivot, o.f + y - 30.0f, z};
    p.text = {x, y + o.d + 10.0f, z};
    return p;
}

int VocabularyLayout::CharacterCount(const std::string& utf8) {
    int n = 0;
    for (unsigned char c : utf8)
        if (!Continues(c)) ++n;
    return n;
}

std::string VocabularyLayout::WithoutFirst(const std::string& utf8) {
    if (utf8.empty()) return {};
    // Starting at 1 drops the first byte whatever it is; a one-character word leaves next at the
    // size, where substr gives an empty string.
    size_t next = 1;
    while (next < utf8.size() && Continues(static_cast<unsigned char>(utf8[next]))) ++next;
    return utf8.substr(next);
}
