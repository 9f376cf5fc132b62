#pragma once
// The hidden debug-code entry of the settings popup.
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

// The Morse key of the settings popup: music is a dash ("1"), sound a dot ("0").
// Letters end one second after their first symbol; a word equal to the debug code
// switches cheat mode on. The code itself is never shown or logged.
class MorseEntry {
public:
    static constexpr float CHEAT_LETTER_TIME = 1.0f;
    static const std::map<std::string, char>& morseCodeMap();

    float cheatSignalTimer = 0;
    std::string currentCheatSignal;
    std::string currentCheatWord;

    void Clear();
    void AddSymbol(char symbol);
    // Adds the frame time; true when the code was completed in this call.
    bool Advance(float deltaTime, const std::string& debugCode);
};

}  // namespace Marrowick
