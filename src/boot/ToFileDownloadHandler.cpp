/*
 * Writes incoming blocks to a temporary file and moves it to its final name once the size checks
 * out. The constructor opens the file, ReceiveData appends, and completion, abandonment,
 * cancelling or destruction closes it. A non-null file_ means the temporary file is open and still
 * owned here.
 */
#include "boot/ToFileDownloadHandler.h"

#include <system_error>

#include "core/Logger.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
namespace fs = std::filesystem;

// A leftover from an earlier run is removed first. Failing to open is only logged here;
// CompleteContent reports it as a failure.
ToFileDownloadHandler::ToFileDownloadHandler(fs::path filepath) : filepath_(std::move(filepath)) {
    std::error_code ec;
    fs::remove(TemporaryPath(), ec);
    file_ = std::fopen(TemporaryPath().c_str(), "wb");
    if (!file_) Logger::Error("cannot create " + TemporaryPath().string(), TAG);
}

ToFileDownloadHandler::~ToFileDownloadHandler() {
    // Neither completed nor abandoned: not whole.
    if (file_) CloseAndRemove();
}

fs::path ToFileDownloadHandler::TemporaryPath() const { return fs::path(filepath_.string() + ".part"); }

bool ToFileDownloadHandler::ReceiveData(std::span<const uint8_t> data) {
    if (data.empty() || !file_) return false;
    received_ += static_cast<int64_t>(data.size());
    if (canceled_) return true;
    if (std::fwrite(data.data(), 1, data.size(), file_) != data.size()) {
        Fail("cannot write " + TemporaryPath().string());
        CloseAndRemove();
        return false;
    }
    return true;
}

void ToFileDownloadHandler::CompleteContent() {
    if (!file_) {
        // An earlier failure, such as a write error, keeps its own message.
        if (!Failed()) Fail(canceled_ ? "download cancelled" : "no file to write");
        return;
    }
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    const bool flushed = std::fflush(file_) == 0;
    std::fclose(file_);
    file_ = nullptr;
    std::error_code ec;
    // A negative expected size skips the size check. With 1000 expected and 900 received, the
    // download fails.
    if (!flushed || (expected_ >= 0 && received_ != expected_)) {
        Fail("download incomplete: " + std::to_string(received_) + " of " + std::to_string(expected_) + " bytes");
        fs::remove(TemporaryPath(), ec);
        return;
    }
    fs::rename(TemporaryPath(), filepath_, ec);
    if (ec) {
        // The message is built first because the removal below overwrites ec.
        Fail("cannot move the download into place: " + ec.message());
        fs::remove(TemporaryPath(), ec);
    }
}

void ToFileDownloadHandler::Abandon() { CloseAndRemove(); }

void ToFileDownloadHandler::Cancel() {
    canceled_ = true;
    CloseAndRemove();
}

float ToFileDownloadHandler::GetProgress() const {
    // No usable total gives 0, not a division by zero.
    if (expected_ <= 0) return 0;
    return static_cast<float>(received_) / static_cast<float>(expected_);
}

// Can be called repeatedly: file_ is cleared after closing, and removing an absent file is no
// error.
void ToFileDownloadHandler::CloseAndRemove() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    std::error_code ec;
    fs::remove(TemporaryPath(), ec);
}

}  // namespace Marrowick
