#pragma once
// Named sorting layers in drawing order; "Default" is always present.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    // Appends a layer (drawn after the existing ones) and returns its id; an existing name keeps its id.
    static int Add(std::string_view name);
    // Replaces the list: "Default" is kept where listed, or put first when missing.
    static void SetLayers(const std::vector<std::string>& namesInOrder);
    // The layer's id, or 0 ("Default") for an unknown name.
    static int NameToID(std::string_view name);
    static std::string IDToName(int id);
    // Position in the drawing order (lower draws first); unknown ids count as "Default".
    static int GetLayerValueFromID(int id);
    static int GetLayerValueFromName(std::string_view name) { return GetLayerValueFromID(NameToID(name)); }
    static const std::vector<std::string>& Layers();
};

}  // namespace engine
