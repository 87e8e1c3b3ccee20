// Layer and sorting-layer names of the project, looked up by name.
#pragma once

#include <string>
#include <string_view>

namespace qe {

class LayerMask {
  public:
    static int NameToLayer(std::string_view name);  // -1 when unknown
    static std::string LayerToName(int layer);      // empty when unnamed
    static int GetMask(std::string_view name) {
        int l = NameToLayer(name);
        return l < 0 ? 0 : 1 << l;
    }
};

class SortingLayer {
  public:
    // Sorting layers from back to front.
    static int NameToID(std::string_view name);  // the layer's id; 0 ("Default") when unknown
    static std::string IDToName(int id);
    static int GetLayerValueFromID(int id);  // drawing order, back to front
    static int GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }
    static bool Exists(std::string_view name);
};

}  // namespace qe
