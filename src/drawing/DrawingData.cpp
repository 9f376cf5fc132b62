/*
 * Keeps finished pictures in memory by item name and mirrors them to disk as PNG data. AddDrawing
 * takes a CPU copy, puts it in `drawings` and then writes the file; GetTexture answers from
 * `drawings` first and fills it from the file on a miss. File names and replacement go through
 * DrawingFiles, and a failed save is logged and raised on StorageException.
 */
#include "drawing/DrawingData.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "core/Logger.h"
#include "drawing/DrawingFiles.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Paths.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

namespace {
std::shared_ptr<engine::Texture2D> CpuCopy(engine::Texture* texture) {
    if (auto* t2d = dynamic_cast<engine::Texture2D*>(texture))
        return std::make_shared<engine::Texture2D>(t2d->GetBitmap());
    if (auto* rt = dynamic_cast<engine::RenderTexture*>(texture)) {
        // ReadPixels takes its pixels from the active render target, a global setting, so the
        // former target is put back afterwards; otherwise later drawing would land in this
        // texture.
        engine::RenderTexture* previous = engine::RenderTexture::Active();
        engine::RenderTexture::SetActive(rt);
        auto copy = engine::Texture2D::Create(rt->Width(), rt->Height(), engine::TextureFormat::RGB24);
        copy->ReadPixels({0, 0, static_cast<float>(rt->Width()), static_cast<float>(rt->Height())}, 0, 0);
        engine::RenderTexture::SetActive(previous);
        return copy;
    }
    return nullptr;
}
}  // namespace

void DrawingData::AddDrawing(const std::string& itemName, engine::Texture* texture) {
    if (!texture) return;
    auto copy = CpuCopy(texture);
    if (!copy) return;
    // Memory comes first: when the save below fails, GetTexture can still return the picture.
    drawings[itemName] = copy;
    SaveLocalDrawing(itemName, *copy);
}

void DrawingData::SaveLocalDrawing(const std::string& itemName, const engine::Texture2D& texture) {
    const auto path = DrawingFiles::PicturePath(itemName);
    std::vector<uint8_t> png = path ? texture.EncodeToPNG() : std::vector<uint8_t>{};
    // The old picture stays until the new one is complete (temporary file, then rename).
    if (!path || png.empty() ||
        !DrawingFiles::WriteAtomic(*path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        Logger::Error("Could not save the picture of \"" + itemName + "\"", "[Quillfen][Save-Drawing]");
        if (StorageException) StorageException->Raise();
    }
}

std::shared_ptr<engine::Texture2D> DrawingData::GetTexture(const std::string& itemName) {
    if (auto it = drawings.find(itemName); it != drawings.end()) return it->second;
    auto local = GetLocalDrawing(itemName);
    // A miss is not stored, so a picture that reaches the disk later is still found.
    if (local) drawings[itemName] = local;
    return local;
}

std::shared_ptr<engine::Texture2D> DrawingData::GetLocalDrawing(const std::string& itemName) const {
    const auto path = DrawingFiles::FindPicture(itemName);
    if (!path) return nullptr;
    std::ifstream in(*path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // This catches a file that could not be opened: the stream has failed without reaching the
    // end. Empty or damaged content goes on to FromEncoded.
    if (!in && !in.eof()) {
        Logger::Error("Could not read " + path->string(), "[GetLocalDrawing]");
        return nullptr;
    }
    auto texture = engine::Texture2D::FromEncoded(bytes);
    if (!texture) Logger::Error("Could not decode " + path->string(), "[GetLocalDrawing]");
    return texture;
}

}  // namespace Marrowick
