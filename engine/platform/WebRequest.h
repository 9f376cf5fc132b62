#pragma once
// Asynchronous web requests. HTTP(S) goes through libcurl's multi interface; file:// URLs and
// plain paths read local files (completing on a later poll, like packaged files on a phone).
// Nothing blocks: the frame loop calls WebRequestManager::Instance().Poll() once per frame.
//
//   auto req = engine::WebRequest::Get("https://host/config");
//   req->SetRequestHeader("Quillfen-Token", token);
//   req->SetTimeout(10);
//   req->SendWebRequest();
//   co_await req;   // in a routine; or check req->isDone() each frame
//   req->Result(), req->ResponseCode(), req->Text()
//
// A request is an AsyncOperation: completion callbacks run inside the poll that finishes it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Bundle;
class BundleCache;

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
const char* WebRequestResultName(WebRequestResult result);

// Receives the body of a response.
class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;
    // Length announced by the response, -1 when unknown. Called before the first block.
    virtual void ReceiveContentLength(int64_t length) { expected_ = length; }
    // False stops the request with a data processing error (set Fail's text first).
    virtual bool ReceiveData(std::span<const uint8_t> block) = 0;
    // The transfer succeeded (a status below 400): finish the content. Fail() to reject it.
    virtual void CompleteContent() {}
    // The transfer failed or was aborted.
    virtual void Abandon() {}
    virtual float GetProgress() const;
    // Received bytes (buffering handlers only).
    virtual std::span<const uint8_t> Data() const { return {}; }
    std::string Text() const;

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    int64_t Received() const { return received_; }
    int64_t Expected() const { return expected_; }

protected:
    void Fail(std::string error) { error_ = std::move(error); }
    int64_t expected_ = -1;
    int64_t received_ = 0;

private:
    std::string error_;
};

class DownloadHandlerBuffer : public DownloadHandler {
public:
    bool ReceiveData(std::span<const uint8_t> block) override;
    std::span<const uint8_t> Data() const override { return data_; }
    std::vector<uint8_t> TakeData() { return std::move(data_); }

protected:
    std::vector<uint8_t> data_;
};

// Streams the body into a file (created anew).
class DownloadHandlerFile : public DownloadHandler {
public:
    explicit DownloadHandlerFile(std::filesystem::path path, bool removeFileOnAbandon = false);
    ~DownloadHandlerFile() override;
    bool ReceiveData(std::span<const uint8_t> block) override;
    void CompleteContent() override;
    void Abandon() override;
    const std::filesystem::path& Path() const { return path_; }

private:
    void Close();
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool removeOnAbandon_;
};

// Decoded image, RGBA8, rows from top to bottom.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
// PNG or JPEG (ImageFile.h). Returns false with `error` set on failure.
bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);

// Buffers the body and decodes it as an image on completion.
class DownloadHandlerTexture : public DownloadHandlerBuffer {
public:
    void CompleteContent() override;
    const DecodedImage& Image() const { return image_; }

private:
    DecodedImage image_;
};

// Buffers the body and opens it as a bundle on completion; with a cache, a successful
// download is stored under (url, version).
class DownloadHandlerBundle : public DownloadHandlerBuffer {
public:
    DownloadHandlerBundle(std::string url = {}, uint32_t version = 0, BundleCache* cache = nullptr)
        : url_(std::move(url)), version_(version), cache_(cache) {}
    void CompleteContent() override;
    const std::shared_ptr<Bundle>& GetBundle() const { return bundle_; }

private:
    friend class WebRequest;
    std::string url_;
    uint32_t version_;
    BundleCache* cache_;
    std::shared_ptr<Bundle> bundle_;
};

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    // Default handler: a buffer.
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body,
                                            std::string contentType = "application/json");
    static std::shared_ptr<WebRequest> Put(std::string url, std::string body,
                                           std::string contentType = "application/json");
    // Image download, decoded on completion (DownloadHandlerTexture).
    static std::shared_ptr<WebRequest> GetTexture(std::string url);
    // Bundle download through a versioned cache (default: BundleCache::Shared()); a bundle
    // already cached for (url, version) is loaded from the cache without any transfer.
    static std::shared_ptr<WebRequest> GetAssetBundle(std::string url, uint32_t version, BundleCache* cache = nullptr);

    WebRequest(std::string url, std::string method);
    ~WebRequest() override;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // ----- before sending -----
    void SetRequestHeader(std::string name, std::string value);
    void SetUploadData(std::vector<uint8_t> body, std::string contentType = {});
    void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
    // Whole seconds for the whole transfer; 0 = no limit.
    void SetTimeout(int seconds) { timeout_ = seconds; }
    int Timeout() const { return timeout_; }
    // Redirects followed at most; 0: none (a 3xx answer is then the response, and its body
    // does not reach the download handler). Custom headers go along with every redirect, to
    // whatever host it names: a request carrying a secret should follow none.
    void SetRedirectLimit(int limit) { redirectLimit_ = limit < 0 ? 0 : limit; }
    int RedirectLimit() const { return redirectLimit_; }
    // Most body bytes taken, counted as the handler gets them (after content decoding); a
    // longer answer stops with a data processing error. 0 = no limit.
    static constexpr int64_t kDefaultMaxResponseBytes = int64_t(64) << 20;
    void SetMaxResponseBytes(int64_t bytes) { maxBytes_ = bytes < 0 ? 0 : bytes; }
    int64_t MaxResponseBytes() const { return maxBytes_; }

    // Starts the transfer; it runs as WebRequestManager::Poll is called.
    void SendWebRequest();
    // Stops a running request (result ConnectionError, "Request aborted").
    void Abort();

    // ----- state -----
    // Polls the manager (what the frame loop does once per frame).
    void Poll();
    // isDone() and progress() (download progress as of the last poll) come from AsyncOperation.
    float DownloadProgress() const;
    float UploadProgress() const;
    bool IsSent() const { return sent_; }

    const std::string& Url() const { return url_; }
    const std::string& Method() const { return method_; }
    WebRequestResult Result() const { return result_; }
    // HTTP status; 200 for a local file read; 0 when no response arrived.
    long ResponseCode() const { return code_; }
    const std::string& Error() const { return error_; }
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const { return responseHeaders_; }

    DownloadHandler* GetDownloadHandler() const { return handler_.get(); }
    template <class H>
    H* Handler() const {
        return dynamic_cast<H*>(handler_.get());
    }
    // Shortcuts over the download handler.
    std::string Text() const { return handler_ ? handler_->Text() : std::string(); }
    std::span<const uint8_t> Data() const { return handler_ ? handler_->Data() : std::span<const uint8_t>(); }

    // True for file:// URLs and plain paths.
    static bool IsLocal(std::string_view url);
    static std::filesystem::path LocalPath(std::string_view url);

private:
    friend class WebRequestManager;
    struct Curl;

    void StartCurl();
    void StepLocal();
    void FinishCurl(int curlCode);
    void Finish(WebRequestResult result, std::string error);
    static size_t OnWrite(char* data, size_t size, size_t n, void* self);
    static size_t OnHeader(char* data, size_t size, size_t n, void* self);
    // False (and the error set) when `more` bytes would pass the limit.
    bool WithinLimit(int64_t announced, size_t more);
    std::string LimitError() const;

    std::string url_;
    std::string method_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::vector<uint8_t> body_;
    std::unique_ptr<DownloadHandler> handler_;
    int timeout_ = 0;
    int redirectLimit_ = 32;
    int64_t maxBytes_ = kDefaultMaxResponseBytes;
    bool overLimit_ = false;
    int64_t taken_ = 0;  // body bytes handed to the handler

    bool sent_ = false;
    WebRequestResult result_ = WebRequestResult::InProgress;
    long code_ = 0;
    std::string error_;
    std::string statusLine_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
    bool lengthSent_ = false;

    std::unique_ptr<Curl> curl_;
    std::FILE* local_ = nullptr;
    bool fromCache_ = false;
};

// Owns the running requests. Main thread only.
class WebRequestManager {
public:
    static WebRequestManager& Instance();
    // Advances every running request and completes those that finished. With waitMs > 0 it
    // first sleeps up to that long for network activity (headless loops and tests).
    void Poll(int waitMs = 0);
    size_t ActiveCount() const { return active_.size(); }
    // Local file reads per poll and request.
    static constexpr size_t kLocalChunk = 1 << 20;

private:
    friend class WebRequest;
    WebRequestManager();
    ~WebRequestManager();
    void Add(std::shared_ptr<WebRequest> request);
    void Remove(WebRequest* request);

    void* multi_ = nullptr;
    std::vector<std::shared_ptr<WebRequest>> active_;
    bool polling_ = false;
};

}  // namespace engine
