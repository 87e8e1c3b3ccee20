// Sorting-layer ids resolved once from their names.
#include "game/base/CTagLayerData.h"

#include "engine/core/Layers.h"

namespace {
// Looks up the engine's number for a sorting-layer name in CTagLayerData on the first call of its
// accessor, and returns the stored number afterwards.
int IdOf(const char* name) {
    return qe::SortingLayer::NameToID(name);
}
}  // namespace

int CTagLayerData::DEFAULT_SORTING_LAYER_ID() {
    // The first result is kept for the whole run, so the sorting layers must be known to the
    // engine before the first call.
    static const int id = IdOf(DEFAULT_SORTING_LAYER);
    return id;
}
int CTagLayerData::UI_SORTING_LAYER_ID() {
    static const int id = IdOf(UI_SORTING_LAYER);
    return id;
}
int CTagLayerData::BG_SORTING_LAYER_ID() {
    static const int id = IdOf(BG_SORTING_LAYER);
    return id;
}
int CTagLayerData::ITEM_SORTING_LAYER_ID() {
    static const int id = IdOf(ITEM_SORTING_LAYER);
    return id;
}
int CTagLayerData::ITEM2_SORTING_LAYER_ID() {
    static const int id = IdOf(ITEM2_SORTING_LAYER);
    return id;
}
int CTagLayerData::PIECE_IDLE_SORTING_LAYER_ID() {
    static const int id = IdOf(PIECE_IDLE_SORTING_LAYER);
    return id;
}
int CTagLayerData::PIECE_PICKUP_SORTING_LAYER_ID() {
    static const int id = IdOf(PIECE_PICKUP_SORTING_LAYER);
    return id;
}
