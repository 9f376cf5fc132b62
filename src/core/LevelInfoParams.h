#pragma once
#include <string>

namespace Marrowick {

// One row of the level table.
struct LevelInfoParams {
    std::string ItemName;   // item to draw, in the classifier's vocabulary
    std::string Prefab;     // level template asset name
    std::string Cinematic;  // trigger played after the win; empty: none
    std::string Prefix;     // English article shown before the item name; blank: none
};

}  // namespace Marrowick
