/*
 * Turns timed dots and dashes into letters and compares the growing word with a debug code.
 * AddSymbol collects the symbols of one letter; Advance, given the frame time, closes the letter
 * once its time is up, looks it up in morseCodeMap and extends or drops the word. Between letters
 * the kept word is a beginning of the code, which lets each new letter be checked alone.
 */
#include "ui/popups/MorseEntry.h"

#include <filesystem>
#include <random>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "core/HapticFeedback.h"
#include "sdk/services/os/NativeOS.h"
#include "services/CrossPromo.h"
#include "services/TrackingManager.h"
#include "ui/LanguageData.h"
#include "ui/Localization.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/popups/PopupHelpers.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
using namespace PopupHelpers;

const std::map<std::string, char>& MorseEntry::morseCodeMap() {
    // International Morse code, "0" a dot and "1" a dash; built once for the run.
    static const std::map<std::string, char> map = [] {
        const char* letters[] = {"01",   "1000", "1010", "100",  "0",   "0010", "110",  "0000", "00",
                                 "0111", "101",  "0100", "11",   "10",  "111",  "0110", "1101", "010",
                                 "000",  "1",    "001",  "0001", "011", "1001", "1011", "1100"};
        const char* digits[] = {"11111", "01111", "00111", "00011", "00001",
                                "00000", "10000", "11000", "11100", "11110"};
        std::map<std::string, char> m;
        // Position gives the letter, so the table order matters: index 0 maps 01 to a, index 25
        // maps 1100 to z. Results are lower case, so a code with capitals cannot match.
        for (int i = 0; i < 26; ++i) m[letters[i]] = static_cast<char>('a' + i);
        for (int i = 0; i < 10; ++i) m[digits[i]] = static_cast<char>('0' + i);
        return m;
    }();
    return map;
}

void MorseEntry::Clear() {
    cheatSignalTimer = 0;
    currentCheatSignal.clear();
    currentCheatWord.clear();
}

void MorseEntry::AddSymbol(char symbol) {
    currentCheatSignal += symbol;
    if (currentCheatSignal.size() == 1) cheatSignalTimer = 0;
    // The longest entry in the table has five symbols, so a sixth cannot lead to a letter; it
    // drops the word along with the signal.
    if (currentCheatSignal.size() >= 6) Clear();
}

bool MorseEntry::Advance(float deltaTime, const std::string& debugCode) {
    // No time runs between letters, so the pause before the next one may be of any length.
    if (currentCheatSignal.empty()) return false;
    cheatSignalTimer += deltaTime;
    if (cheatSignalTimer < CHEAT_LETTER_TIME) return false;
    cheatSignalTimer = 0;
    bool activated = false;
    auto it = morseCodeMap().find(currentCheatSignal);
    if (it == morseCodeMap().end()) {
        currentCheatWord.clear();
    } else {
        currentCheatWord += it->second;
        const size_t last = currentCheatWord.size() - 1;
        // The size test comes first to keep the index inside debugCode. With the code et, a lone 0
        // gives e and is kept, then a lone 1 gives t and completes it.
        if (currentCheatWord.size() > debugCode.size() || currentCheatWord[last] != debugCode[last]) {
            currentCheatWord.clear();
        } else if (currentCheatWord == debugCode) {
            currentCheatWord.clear();
            activated = true;
        }
    }
    currentCheatSignal.clear();
    return activated;
}

}  // namespace Marrowick
