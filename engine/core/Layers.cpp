// The project's layer tables.
#include "engine/core/Layers.h"

#include <array>
#include <utility>

namespace qe {

namespace {
// Translates layer and sorting-layer names to ids and back by searching two small fixed tables. In
// the first, the id is also the bit that GetMask shifts to; in the second, the row gives the
// drawing order, apart from the id. An unknown name yields -1 for a layer but Default's 0 for a
// sorting layer, so only Exists tells a missing sorting name from Default.
constexpr std::array<std::pair<const char*, int>, 10> kLayers = {{
    {"Default", 0},
    {"TransparentFX", 1},
    {"Ignore Raycast", 2},
    {"Water", 4},
    {"UI", 5},
    {"PostProcess", 8},
    {"Touchable", 9},
    {"PaintingBoard", 10},
    {"FromCamera", 11},
    {"ToCamera", 12},
}};
// Back to front; the id stays fixed whatever the order, as data refers to layers by id.
struct SortingEntry {
    const char* name;
    int id;
};
// BG has id 1 in row 0 and Default id 0 in row 1; moving Default means changing
// GetLayerValueFromID's fallback too.
constexpr std::array<SortingEntry, 7> kSorting = {{
    {"BG", 1},
    {"Default", 0},
    {"Item", 2},
    {"Item2", 3},
    {"Piece_Idle", 4},
    {"Piece_Pickup", 5},
    {"UI", 6},
}};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (auto& [n, i] : kLayers)
        if (name == n) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (auto& [n, i] : kLayers)
        if (i == layer) return n;
    return {};
}

int SortingLayer::NameToID(std::string_view name) {
    for (auto& e : kSorting)
        if (name == e.name) return e.id;
    return 0;
}

bool SortingLayer::Exists(std::string_view name) {
    for (auto& e : kSorting)
        if (name == e.name) return true;
    return false;
}

std::string SortingLayer::IDToName(int id) {
    for (auto& e : kSorting)
        if (e.id == id) return e.name;
    return "Default";
}

int SortingLayer::GetLayerValueFromID(int id) {
    for (size_t i = 0; i < kSorting.size(); ++i)
        if (kSorting[i].id == id) return static_cast<int>(i);
    return 1;  // Default's place
}

}  // namespace qe
