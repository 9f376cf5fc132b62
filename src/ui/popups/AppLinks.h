#pragma once
// Links the game hands the operating system.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "ui/MenuItem.h"

namespace engine {
class Text;
class UIImage;
class Button;
class Texture2D;
}  // namespace engine

namespace Marrowick {

class LanguageData;
class RoundInfo;

// Links the game hands the operating system; settings the configuration may overwrite.
struct AppLinks {
    static inline std::string appIdentifier = "games.quillfen.marrowick";
    static std::string StorePage() { return "market://details?id=" + appIdentifier; }
};

}  // namespace Marrowick
