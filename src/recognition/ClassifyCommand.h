#pragma once
// `marrowick --classify FILE...`: each .points file replayed as a player's touches through
// the drawing controller and the recognition canvas, headless, then classified.
#include <ostream>
#include <string>
#include <vector>

namespace Marrowick {

// One line per file: file name, a tab, the whole label chosen, a tab, its score. A file that
// cannot be read or parsed gets "<file>\terror\t<reason>". Returns 0 when every file was
// classified, 1 otherwise (2 when there is no graphics device or no model).
int ClassifyFiles(const std::vector<std::string>& files, std::ostream& out);

}  // namespace Marrowick
