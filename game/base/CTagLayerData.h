// The project's tag, sorting-layer and layer names as constants.
#pragma once

// Collects the names and numbers by which the game refers to its tags, sorting layers and render
// layers, so that code can share one spelling of each. Sorting layers are given as names, with
// accessors that turn them into ids at run time, while render layers are compile-time indexes
// paired with their masks. The members are all static, so no object is needed.
struct CTagLayerData {
    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* MAIN_CAMERA = "MainCamera";
    static constexpr const char* MUSIC_TAG = "Music";
    static constexpr const char* SOUND_TAG = "Sound";
    static constexpr const char* DISABLE_TAG = "Disable";
    static constexpr const char* UNDEFINED_TAG = "Undefined";
    // The same text as BG_SORTING_LAYER, but a tag: the two belong to separate sets of names.
    static constexpr const char* BACKGROUND_TAG = "BG";

    static constexpr const char* DEFAULT_SORTING_LAYER = "Default";
    static constexpr const char* UI_SORTING_LAYER = "UI";
    static constexpr const char* BG_SORTING_LAYER = "BG";
    static constexpr const char* ITEM_SORTING_LAYER = "Item";
    static constexpr const char* ITEM2_SORTING_LAYER = "Item2";
    static constexpr const char* PIECE_IDLE_SORTING_LAYER = "Piece_Idle";
    static constexpr const char* PIECE_PICKUP_SORTING_LAYER = "Piece_Pickup";

    static constexpr const char* MEC_CAN_BE_KILLED_TAG = "CANBEKILLED";
    static constexpr const char* MEC_DEFAULT_TAG = "DEFAULT";

    // Sorting-layer ids, looked up from the names once, on first use.
    static int DEFAULT_SORTING_LAYER_ID();
    static int UI_SORTING_LAYER_ID();
    static int BG_SORTING_LAYER_ID();
    static int ITEM_SORTING_LAYER_ID();
    static int ITEM2_SORTING_LAYER_ID();
    static int PIECE_IDLE_SORTING_LAYER_ID();
    static int PIECE_PICKUP_SORTING_LAYER_ID();

    // Render layers as index and as bit mask.
    static constexpr int DEFAULT_LAYER = 0, DEFAULT_LAYER_MASK = 1;
    static constexpr int TRANSPARENT_FX_LAYER = 1, TRANSPARENT_FX_LAYER_MASK = 2;
    static constexpr int IGNORE_RAYCAST_LAYER = 2, IGNORE_RAYCAST_LAYER_MASK = 4;
    // The mask is 1 shifted left by the index, here 1 << 4 = 16, so a change to one must be made
    // to both. Index 3 has no constant.
    static constexpr int WATER_LAYER = 4, WATER_LAYER_MASK = 16;
    static constexpr int UI_LAYER = 5, UI_LAYER_MASK = 32;
    static constexpr int POST_PROCESS_LAYER = 8, POST_PROCESS_LAYER_MASK = 256;
    static constexpr int TOUCHABLE_LAYER = 9, TOUCHABLE_LAYER_MASK = 512;
    static constexpr int PAINTING_BOARD_LAYER = 10, PAINTING_BOARD_LAYER_MASK = 1024;
    static constexpr int FROM_CAMERA_LAYER = 11, FROM_CAMERA_LAYER_MASK = 2048;
    static constexpr int TO_CAMERA_LAYER = 12, TO_CAMERA_LAYER_MASK = 4096;
    // Names the layer whose index is IGNORE_RAYCAST_LAYER, 2.
    static constexpr const char* IGNORE_RAYCAST_LAYER_NAME = "Ignore Raycast";
};
