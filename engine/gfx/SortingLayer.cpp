/*
 * Keeps the sorting layers in two lists: one gives each name a lasting id, the other gives the
 * drawing order. SetLayers rebuilds the order but only appends to the names, so ids held elsewhere
 * stay valid. The draw position is found by going from id to name to place in the order.
 */
#include "engine/gfx/SortingLayer.h"

#include <algorithm>

namespace engine {

namespace {
// Ids are indices into `names`; `order` lists ids in drawing order.
struct Registry {
    std::vector<std::string> names{"Default"};
    // Holds names, so a position here is not an id.
    std::vector<std::string> ordered{"Default"};
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

int SortingLayer::Add(std::string_view name) {
    Registry& r = Reg();
    for (size_t i = 0; i < r.names.size(); ++i)
        if (r.names[i] == name) return static_cast<int>(i);
    r.names.emplace_back(name);
    r.ordered.emplace_back(name);
    return static_cast<int>(r.names.size() - 1);
}

void SortingLayer::SetLayers(const std::vector<std::string>& namesInOrder) {
    Registry& r = Reg();
    r.ordered.clear();
    if (std::find(namesInOrder.begin(), namesInOrder.end(), "Default") == namesInOrder.end())
        r.ordered.push_back("Default");
    for (const auto& n : namesInOrder)
        if (std::find(r.ordered.begin(), r.ordered.end(), n) == r.ordered.end()) r.ordered.push_back(n);
    // Example: with ids Default 0, A 1, B 2, the list {B, Default} gives B position 0 and Default
    // position 1. A keeps id 1 but now also gets position 1.
    for (const auto& n : r.ordered)
        if (std::find(r.names.begin(), r.names.end(), n) == r.names.end()) r.names.push_back(n);
    // Layers dropped from the order draw with "Default".
}

int SortingLayer::NameToID(std::string_view name) {
    const Registry& r = Reg();
    for (size_t i = 0; i < r.names.size(); ++i)
        if (r.names[i] == name) return static_cast<int>(i);
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    const Registry& r = Reg();
    return id >= 0 && id < static_cast<int>(r.names.size()) ? r.names[id] : std::string("Default");
}

int SortingLayer::GetLayerValueFromID(int id) {
    const Registry& r = Reg();
    const std::string name = IDToName(id);
    auto it = std::find(r.ordered.begin(), r.ordered.end(), name);
    // This search always succeeds, because SetLayers keeps "Default" in the order.
    if (it == r.ordered.end()) it = std::find(r.ordered.begin(), r.ordered.end(), "Default");
    return static_cast<int>(it - r.ordered.begin());
}

const std::vector<std::string>& SortingLayer::Layers() { return Reg().ordered; }

}  // namespace engine
