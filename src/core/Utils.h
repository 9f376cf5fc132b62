#pragma once
// Static helpers, one job per file under core/utils/: binary save files, atomic writes, safe
// file names, stored dates, the time stamp and countdown text, Base64 text. Utils answers
// for all of them; TryParseInt is its own.
#include <string_view>

#include "core/utils/AtomicFiles.h"
#include "core/utils/Base64.h"
#include "core/utils/Dates.h"
#include "core/utils/SafeNames.h"
#include "core/utils/SaveFiles.h"
#include "core/utils/TimeText.h"

namespace Quillfen::Utilities {

class Utils : public SaveFiles, public AtomicFiles, public SafeNames, public Dates, public TimeText, public Base64 {
public:
    // Whole-text decimal integer within int, surrounding blanks allowed.
    static bool TryParseInt(std::string_view text, int& value);
};

}  // namespace Quillfen::Utilities
