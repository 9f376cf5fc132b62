/*
 * Checks that source folders include each other in one direction only. The folder order and the
 * permitted exceptions are read from fenced blocks in a markdown text, then the quoted includes of
 * each file are compared with that order. Faults come back as readable lines, and an empty result
 * means the rules hold. Files are passed in as path and text, so nothing is read from disk here.
 */
#include "layers/LayerCheck.h"

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

namespace layers {

namespace {

// Takes the first block whose opening line matches the label exactly, so "layers" does not pick up
// "layers-allow". Blank lines are dropped, and a block without a closing fence runs to the end of
// the text.
std::vector<std::string> FencedBlock(const std::string& markdown, const std::string& label) {
    std::vector<std::string> lines;
    std::istringstream in(markdown);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside) {
            inside = line == "```" + label;
            continue;
        }
        if (line.rfind("```", 0) == 0) break;
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// "a/./b/../c" -> "a/c"
std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().generic_string(); }

}  // namespace

Layering ReadLayering(const std::string& markdown) {
    Layering l;
    l.order = FencedBlock(markdown, "layers");
    for (const std::string& entry : FencedBlock(markdown, "layers-allow")) l.allowed.insert(entry);
    return l;
}

// "src/ui/Menu.cpp" gives "ui" and "tests/layers/A.cpp" gives "tests", while a file directly in
// src/ or at the root gives an empty string.
std::string FolderOf(const std::string& path) {
    const std::string p = Normal(path);
    const size_t first = p.find('/');
    if (first == std::string::npos) return "";
    const std::string top = p.substr(0, first);
    if (top != "src") return top;
    const size_t second = p.find('/', first + 1);
    return second == std::string::npos ? "" : p.substr(first + 1, second - first - 1);
}

std::vector<std::string> Check(const Layering& layering, const std::vector<SourceFile>& files) {
    std::map<std::string, size_t> rank;
    // The rank is the position in the list, so folders named earlier are lower layers.
    for (size_t i = 0; i < layering.order.size(); ++i) rank[layering.order[i]] = i;
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> faults;
    std::set<std::string> used;
    for (const SourceFile& file : files) {
        const std::string from = FolderOf(file.path);
        if (from.empty()) continue;  // the game library's anchor at the top of src/
        auto own = rank.find(from);
        if (own == rank.end()) {
            faults.push_back(file.path + ": folder '" + from + "' is not in the order");
            continue;
        }
        std::istringstream in(file.text);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string target = m[1];
            // For src/ui/A.cpp, "../engine/B.h" becomes "src/ui/../engine/B.h", then
            // "src/engine/B.h", and finally "engine/B.h", so its first part can be looked up like
            // that of any other include.
            if (target.rfind("../", 0) == 0) {
                // relative to the including file, named as the other includes are
                std::string resolved = Normal(std::filesystem::path(file.path).parent_path().generic_string() + "/" +
                                              target);
                if (resolved.rfind("src/", 0) == 0) resolved = resolved.substr(4);
                target = resolved;
            }
            const size_t slash = target.find('/');
            if (slash == std::string::npos) continue;  // beside the including file
            auto to = rank.find(target.substr(0, slash));
            // Includes of the same or a lower layer pass, and so do folders the order does not
            // name. With engine at 0 and ui at 1, ui may include engine but not the reverse.
            if (to == rank.end() || to->second <= own->second) continue;
            // An exception must match this text exactly: the path as it was passed in, " -> ", and
            // the resolved target. It has no line number, so moving the include within the file
            // does not break it.
            const std::string entry = file.path + " -> " + target;
            if (layering.allowed.count(entry)) {
                used.insert(entry);
                continue;
            }
            faults.push_back(file.path + ":" + std::to_string(number) + " -> " + target + " (" + from + " is below " +
                             to->first + ")");
        }
    }
    // An exception that no include needed is itself a fault, which keeps the list from outliving
    // the includes it was written for.
    for (const std::string& entry : layering.allowed)
        if (!used.count(entry)) faults.push_back("allowed but not found: " + entry);
    return faults;
}

}  // namespace layers
