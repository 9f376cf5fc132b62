#pragma once
// The few calls the drawing screen makes into services that live elsewhere (sounds,
// content bundles), each in one place; tests may replace the content source.
#include <functional>
#include <string>

#include "ui/SoundIDs.h"

namespace engine {
class AudioSourceComponent;
}  // namespace engine

namespace Marrowick::Seams {

// The looping drawing ambience; null when no sound plays.
engine::AudioSourceComponent* PlayDrawingAmbience();
// A short effect (the guess bubble's sounds).
void PlayEffect(SoundIDs id);

// Text of the prepared drawing of an item key, handed to `done` (empty when there is none).
using DrawingSource = std::function<void(const std::string& key, std::function<void(const std::string&)> done)>;
void GetDrawingData(const std::string& key, std::function<void(const std::string&)> done);
void SetDrawingSource(DrawingSource source);

}  // namespace Marrowick::Seams
