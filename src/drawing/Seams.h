#pragma once
// The few calls the drawing screen makes into services that live elsewhere (sounds,
// the drawing store, content bundles), each in one place; tests may replace them.
#include <functional>
#include <string>

#include "ui/SoundIDs.h"

namespace engine {
class AudioSourceComponent;
class Texture;
}  // namespace engine

namespace Marrowick::Seams {

// The looping drawing ambience; null when no sound plays.
engine::AudioSourceComponent* PlayDrawingAmbience();
// A short effect (the guess bubble's sounds).
void PlayEffect(SoundIDs id);

// Keeps the picture of a finished drawing in the drawing store.
using DrawingStore = std::function<void(const std::string& itemName, engine::Texture* image)>;
void AddDrawing(const std::string& itemName, engine::Texture* image);
void SetDrawingStore(DrawingStore store);

// Text of the prepared drawing of an item key, handed to `done` (empty when there is none).
using DrawingSource = std::function<void(const std::string& key, std::function<void(const std::string&)> done)>;
void GetDrawingData(const std::string& key, std::function<void(const std::string&)> done);
void SetDrawingSource(DrawingSource source);

}  // namespace Marrowick::Seams
