#pragma once
// Reads the folder order written in docs/LAYERS.md and finds the includes that break it.
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace layers {

struct Layering {
    std::vector<std::string> order;  // lowest first
    std::set<std::string> allowed;   // "src/ads/A.cpp -> ui/B.h"
};

struct SourceFile {
    std::string path;  // from the repository root: "src/ui/A.cpp", "engine/core/B.h"
    std::string text;
};

// The "layers" and "layers-allow" fenced blocks of the document.
Layering ReadLayering(const std::string& markdown);

// The folder a file belongs to: the first folder under src/, else its top folder.
std::string FolderOf(const std::string& path);

// One line per fault: an include from a lower folder to a higher one ("file:line -> include"),
// a file in a folder the order does not name, an allow-list entry nothing matches.
std::vector<std::string> Check(const Layering& layering, const std::vector<SourceFile>& files);

}  // namespace layers
