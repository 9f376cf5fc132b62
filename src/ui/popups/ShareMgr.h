#pragma once
// The share writer.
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

// Listener of the share channel: hands the last screenshot to the system share sheet.
class ShareMgr : public engine::Behaviour {
public:
    static constexpr const char* SHARE_FILE = "shareImage.png";
    static inline std::string SHARE_URL = "https://quillfen.games/marrowick";
    void OnShareEvent();
};

}  // namespace Marrowick
