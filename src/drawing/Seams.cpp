/*
 * Forwards the drawing screen's requests to the sound system and to whichever drawing source is
 * installed. Without a sound system the sound calls do nothing, and without a source
 * GetDrawingData reads a packaged file itself.
 */
#include "drawing/Seams.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "core/Utils.h"
#include "engine/platform/Paths.h"
#include "ui/SoundSystem.h"

namespace Marrowick::Seams {
namespace {
DrawingSource& Source() {
    // A function-local static is built on first use, so a source can be set even during static
    // initialization elsewhere.
    static DrawingSource f;
    return f;
}
}  // namespace

void PlayEffect(SoundIDs id) {
    if (SoundSystem* sound = SoundSystem::Instance()) sound->PlaySFX(id);
}

engine::AudioSourceComponent* PlayDrawingAmbience() {
    SoundSystem* sound = SoundSystem::Instance();
    return sound ? sound->PlayAmbience(SoundIDs::AMB_DRAWING, true) : nullptr;
}

void GetDrawingData(const std::string& key, std::function<void(const std::string&)> done) {
    if (Source()) {
        Source()(key, std::move(done));
        return;
    }
    // Until the content bundles serve them: the packaged "drawings/<key>.points".
    const std::optional<std::string> base = Quillfen::Utilities::Utils::SafeFileName(key);
    // Stays empty when the key gives no file name or the file does not open; done is still called,
    // with empty text.
    std::ostringstream text;
    if (base) {
        std::ifstream in(engine::Paths::PackagedDataPath() / "drawings" / (*base + ".points"), std::ios::binary);
        if (in) text << in.rdbuf();
    }
    done(text.str());
}
// An empty function brings back reading from packaged files, because GetDrawingData tests Source()
// on each request.
void SetDrawingSource(DrawingSource source) { Source() = std::move(source); }

}  // namespace Marrowick::Seams
