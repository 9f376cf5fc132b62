#include "core/StreamingAssets.h"

#include <exception>

#include "engine/gfx/Bitmap.h"
#include "engine/platform/WebRequest.h"

namespace Quillfen::Utilities {

namespace {

// Reads a packaged file through a request and waits for it; the outcome is not
// checked (a missing file hands over whatever the buffer holds).
engine::Routine ReadPackaged(std::string dataPath, std::function<void(engine::WebRequest&)> handOver) {
    // The parameters are taken by value so the coroutine frame owns them across the wait;
    // references could dangle once the caller returns.
    auto request = engine::WebRequest::Get(Utils::StreamingAssetPath(dataPath));
    request->SendWebRequest();
    co_await request;
    try {
        // Runs inside the try, so an exception from the callback, such as a failed decode in the
        // typed GetStreamingAssetData, is logged here.
        handOver(*request);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), Logger::TAG);
    }
}

}  // namespace

engine::Routine StreamingAssets::GetStreamingAssetText(std::string dataPath,
                                                       std::function<void(const std::string&)> callback) {
    return ReadPackaged(std::move(dataPath), [callback](engine::WebRequest& r) {
        if (callback) callback(r.Text());
    });
}

engine::Routine StreamingAssets::GetStreamingAssetData(std::string dataPath,
                                                       std::function<void(std::span<const uint8_t>)> callback) {
    return ReadPackaged(std::move(dataPath), [callback](engine::WebRequest& r) {
        if (callback) callback(r.Data());
    });
}

engine::Routine StreamingAssets::GetStreamingAssetBundle(std::string dataPath,
                                                         std::function<void(std::shared_ptr<engine::Bundle>)> callback) {
    std::shared_ptr<engine::Bundle> bundle;
    try {
        bundle = engine::Bundle::LoadFromFile(Utils::StreamingAssetPath(dataPath));
        // The callback shares the try with the load, so its exceptions are also logged under
        // "[AssetBundle]". It runs before the routine yields.
        if (callback) callback(bundle);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[AssetBundle]");
        co_return;
    }
    co_await engine::NextFrame{};
}

engine::Routine StreamingAssets::GetTextureFromURL(std::string url,
                                                   std::function<void(std::shared_ptr<engine::Texture2D>)> callback) {
    auto request = engine::WebRequest::GetTexture(url);
    // A picture: a few megabytes at most, and never a download without an end.
    request->SetMaxResponseBytes(int64_t(8) << 20);
    request->SetTimeout(30);
    request->SendWebRequest();
    co_await request;
    if (request->Result() != engine::WebRequestResult::Success) {
        Logger::Error("[Load Texture Error]" + request->Error(), Logger::TAG);
        co_return;
    }
    auto* handler = request->Handler<engine::DownloadHandlerTexture>();
    if (!handler || handler->Image().width <= 0) {
        Logger::Error("[Load Texture Error]not an image", Logger::TAG);
        co_return;
    }
    const auto& img = handler->Image();
    engine::Bitmap pic(img.width, img.height, engine::TextureFormat::RGBA32);
    // Decoded rows start at the top; pictures start at the bottom.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(img.rgba.data() + static_cast<size_t>(y) * img.width * 4, img.width * 4, pic.Row(img.height - 1 - y));
    if (callback) callback(std::make_shared<engine::Texture2D>(std::move(pic)));
}

}  // namespace Quillfen::Utilities
