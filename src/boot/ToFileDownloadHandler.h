#pragma once
// Streams a download into a file. The blocks go to "<filepath>.part"; the file at filepath is
// replaced only when the transfer completed whole, so a cut download leaves no half file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

#include "engine/platform/WebRequest.h"

namespace Marrowick {

class ToFileDownloadHandler : public engine::DownloadHandler {
public:
    static constexpr const char* TAG = "[ToFileDownloadHandler]";

    explicit ToFileDownloadHandler(std::filesystem::path filepath);
    ~ToFileDownloadHandler() override;

    bool ReceiveData(std::span<const uint8_t> data) override;
    void CompleteContent() override;
    void Abandon() override;
    float GetProgress() const override;
    void Cancel();

    const std::filesystem::path& FilePath() const { return filepath_; }
    std::filesystem::path TemporaryPath() const;

private:
    void CloseAndRemove();
    std::filesystem::path filepath_;
    std::FILE* file_ = nullptr;
    bool canceled_ = false;
};

}  // namespace Marrowick
