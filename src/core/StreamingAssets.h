#pragma once
// Utils' readers of packaged files and the texture download, as routines: the
// packaged folder is read through the request interface (on a phone the files sit
// inside the app package), so every read completes on a later frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/Logger.h"
#include "core/Utils.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Bundle.h"

namespace Quillfen::Utilities {

class StreamingAssets {
public:
    // Hands the text (empty when the file is missing) to callback.
    static engine::Routine GetStreamingAssetText(std::string dataPath, std::function<void(const std::string&)> callback);
    // Hands the raw bytes (none when the file is missing) to callback.
    static engine::Routine GetStreamingAssetData(std::string dataPath,
                                                 std::function<void(std::span<const uint8_t>)> callback);
    // Decodes the bytes from the binary object form first (the packaged configuration).
    template <class T>
    static engine::Routine GetStreamingAssetData(std::string dataPath, std::function<void(T)> callback) {
        return GetStreamingAssetData(std::move(dataPath), [callback](std::span<const uint8_t> bytes) {
            callback(Utils::ConvertByteArrayToSerializeObject<T>(bytes));
        });
    }
    // Loads the content bundle file and hands it over; a failure is logged under
    // "[AssetBundle]" and the callback is not called.
    static engine::Routine GetStreamingAssetBundle(std::string dataPath,
                                                   std::function<void(std::shared_ptr<engine::Bundle>)> callback);
    // Downloads and decodes an image; on an error logs "[Load Texture Error]" and the
    // request's error under "[Quillfen]" and does not call back.
    static engine::Routine GetTextureFromURL(std::string url,
                                             std::function<void(std::shared_ptr<engine::Texture2D>)> callback);
};

}  // namespace Quillfen::Utilities
