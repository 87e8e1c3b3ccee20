// Packs small pictures from files into one texture when what draws them together is loaded (a
// skeleton's attachments), so they draw in one batch instead of one per picture.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qe {

class Engine;
class Sprite;

class TextureAtlas {
  public:
    // Pictures at most this large on a side are packed; larger ones keep their own texture.
    static constexpr int kMaxPictureSide = 512;
    static constexpr int kMaxSide = 2048;
    // Transparent pixels between pictures, so a filtered sample at one's edge never takes its
    // neighbour's colour.
    static constexpr int kPadding = 2;

    // Whether what loads in an engine packs its pictures: the game's composition root turns it on;
    // off, the default, each picture keeps its own texture and draws in its own batch.
    static void SetEnabled(Engine& engine, bool enabled);
    // For the current engine (false without one).
    static bool enabled();

    // The packed stand-in for each sprite that could be packed: same size, pivot and pixels per unit,
    // on one shared texture named `name`. A sprite is packed when it shows the whole of a small
    // picture from a file; pictures that do not fit the page stay as they are. Empty when fewer than
    // two could share a page (nothing to gain).
    static std::map<const Sprite*, std::shared_ptr<Sprite>> Pack(
        const std::vector<std::shared_ptr<Sprite>>& sprites, const std::string& name);
};

}  // namespace qe
