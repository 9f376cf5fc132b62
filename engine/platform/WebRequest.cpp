/*
 * Runs web requests over repeated polls and feeds their bytes to a download handler.
 * SendWebRequest picks the source, which is a cached bundle, a local file or a network transfer,
 * and registers the request with the manager, whose Poll moves it forward. Data passes WithinLimit
 * before it reaches the handler; CompleteContent then turns a good answer into its final form,
 * while Abandon drops a refused one. Finish fixes the result once, releases the transfer or file
 * and calls Complete. Requests must be owned by a shared_ptr, because sending and aborting use
 * shared_from_this.
 */
#include "engine/platform/WebRequest.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include "engine/platform/Bundle.h"
#include "engine/platform/ImageFile.h"
#include "engine/platform/WebFetch.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
// The sizes are compared first because std::equal is given no end for b.
bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}
}  // namespace

const char* WebRequestResultName(WebRequestResult result) {
    switch (result) {
        case WebRequestResult::InProgress: return "InProgress";
        case WebRequestResult::Success: return "Success";
        case WebRequestResult::ConnectionError: return "ConnectionError";
        case WebRequestResult::ProtocolError: return "ProtocolError";
        case WebRequestResult::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

// ----- download handlers -----

float DownloadHandler::GetProgress() const {
    // Covers an unknown length (-1) and an empty answer (0), which would otherwise divide by zero.
    if (expected_ <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(received_) / static_cast<float>(expected_));
}

std::string DownloadHandler::Text() const {
    const auto d = Data();
    return std::string(d.begin(), d.end());
}

bool DownloadHandlerBuffer::ReceiveData(std::span<const uint8_t> block) {
    // Reserves once, before the first block, so the buffer need not grow step by step. An
    // announced size of 1 GiB or more is not reserved up front; the buffer then grows with the
    // data that really arrives.
    if (data_.empty() && expected_ > 0 && expected_ < (int64_t(1) << 30)) data_.reserve(static_cast<size_t>(expected_));
    data_.insert(data_.end(), block.begin(), block.end());
    received_ += static_cast<int64_t>(block.size());
    return true;
}

// The file is created or truncated here, before the request is sent. A failure is recorded with
// Fail instead of thrown, and ReceiveData then refuses the first block.
DownloadHandlerFile::DownloadHandlerFile(fs::path path, bool removeFileOnAbandon)
    : path_(std::move(path)), removeOnAbandon_(removeFileOnAbandon) {
    std::error_code ec;
    if (!path_.parent_path().empty()) fs::create_directories(path_.parent_path(), ec);
    file_ = std::fopen(path_.c_str(), "wb");
    if (!file_) Fail("cannot create " + path_.string() + ": " + std::strerror(errno));
}

DownloadHandlerFile::~DownloadHandlerFile() { Close(); }

void DownloadHandlerFile::Close() {
    // fclose writes out buffered bytes, so a full disk may show up only here. An earlier error is
    // kept, as it is nearer to the cause.
    if (file_ && std::fclose(file_) != 0 && !Failed())
        Fail("cannot write " + path_.string() + ": " + std::strerror(errno));
    file_ = nullptr;
}

bool DownloadHandlerFile::ReceiveData(std::span<const uint8_t> block) {
    if (!file_) return false;
    if (std::fwrite(block.data(), 1, block.size(), file_) != block.size()) {
        Fail("cannot write " + path_.string() + ": " + std::strerror(errno));
        return false;
    }
    received_ += static_cast<int64_t>(block.size());
    return true;
}

void DownloadHandlerFile::CompleteContent() { Close(); }

void DownloadHandlerFile::Abandon() {
    // Closes before removing, so the file is no longer open when it is deleted.
    Close();
    if (removeOnAbandon_) {
        std::error_code ec;
        fs::remove(path_, ec);
    }
}

// Converts to RGBA32 whatever the source format, so out always receives 4 bytes per pixel. On
// false, error holds the reason and out is unchanged.
bool DecodeImage(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    SDL_Surface* loaded = DecodeImageSurface(bytes, error);
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert image: ") + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Copied row by row because a surface's pitch can exceed its visible width: a row 3 pixels
    // wide takes 12 bytes in out, while the surface may pad it.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return true;
}

// Decoding waits for the whole body. A failure is recorded with Fail, which the caller turns into
// DataProcessingError.
void DownloadHandlerTexture::CompleteContent() {
    std::string error;
    if (!DecodeImage(data_, image_, error)) Fail(error);
}

// With a cache and an address, the bundle is stored and then opened from the stored file;
// otherwise it is opened straight from memory. Exceptions derived from std::exception end as a
// Fail on the handler.
void DownloadHandlerBundle::CompleteContent() {
    try {
        if (cache_ && !url_.empty()) {
            // Checked before storing: storing drops the older versions of the address.
            Bundle::LoadFromMemory(data_, url_);
            const fs::path stored = cache_->Store(url_, version_, data_);
            // Frees the downloaded bytes before the stored file is opened, so both need not be in
            // memory together.
            data_.clear();
            data_.shrink_to_fit();
            try {
                bundle_ = Bundle::LoadFromFile(stored);
            } catch (...) {
                // A stored file that cannot be opened is removed, so that it does not stay behind
                // as a cached copy. The rethrow lets the outer catch report the cause.
                std::error_code ec;
                fs::remove(stored, ec);
                throw;
            }
        } else {
            bundle_ = Bundle::LoadFromMemory(std::move(data_), url_.empty() ? "download" : url_);
        }
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

// ----- requests -----

#ifndef __EMSCRIPTEN__
// The transfer; in the browser build it is the page's fetch (WebFetch.cpp).
struct WebRequest::Curl {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    // The easy handle goes first, because libcurl keeps a pointer to the header list instead of
    // copying it. Freeing a null list does nothing.
    ~Curl() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};
#endif

WebRequest::WebRequest(std::string url, std::string method)
    : url_(std::move(url)), method_(std::move(method)), handler_(std::make_unique<DownloadHandlerBuffer>()) {}

WebRequest::~WebRequest() {
    // Covers a request destroyed in the middle of a local read, without passing through Finish.
    if (local_) std::fclose(local_);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(std::move(url), "GET");
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
    auto r = std::make_shared<WebRequest>(std::move(url), "POST");
    r->SetUploadData(std::vector<uint8_t>(body.begin(), body.end()), std::move(contentType));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::Put(std::string url, std::string body, std::string contentType) {
    auto r = std::make_shared<WebRequest>(std::move(url), "PUT");
    r->SetUploadData(std::vector<uint8_t>(body.begin(), body.end()), std::move(contentType));
    return r;
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
    auto r = Get(std::move(url));
    r->SetDownloadHandler(std::make_unique<DownloadHandlerTexture>());
    return r;
}

std::shared_ptr<WebRequest> WebRequest::GetAssetBundle(std::string url, uint32_t version, BundleCache* cache) {
    // The address is copied here because the handler takes it as well, by move, two lines below.
    auto r = Get(url);
    r->SetDownloadHandler(
        std::make_unique<DownloadHandlerBundle>(std::move(url), version, cache ? cache : &BundleCache::Shared()));
    return r;
}

// A name already present, in any letter case, gets the new value and keeps its first spelling, so
// a header is sent once.
void WebRequest::SetRequestHeader(std::string name, std::string value) {
    for (auto& [n, v] : headers_)
        if (IEquals(n, name)) {
            v = std::move(value);
            return;
        }
    headers_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetUploadData(std::vector<uint8_t> body, std::string contentType) {
    body_ = std::move(body);
    if (!contentType.empty()) {
        // A Content-Type the caller has already set wins over the argument. An empty contentType
        // adds no header.
        const bool set = std::any_of(headers_.begin(), headers_.end(),
                                     [](const auto& h) { return IEquals(h.first, "Content-Type"); });
        if (!set) headers_.emplace_back("Content-Type", std::move(contentType));
    }
}

void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) { handler_ = std::move(handler); }

bool WebRequest::IsLocal(std::string_view url) {
    return url.rfind("file://", 0) == 0 || url.find("://") == std::string_view::npos;
}

fs::path WebRequest::LocalPath(std::string_view url) {
    if (url.rfind("file://", 0) != 0) return fs::path(std::string(url));
    url.remove_prefix(7);
    if (url.rfind("localhost/", 0) == 0) url.remove_prefix(9);
    std::string path;
    for (size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
            path += static_cast<char>(std::stoi(std::string(url.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            path += url[i];
        }
    }
    return path;
}

void WebRequest::SendWebRequest() {
    // A request can be sent once; later calls do nothing, even after it has finished.
    if (sent_) return;
    sent_ = true;
    if (!handler_) handler_ = std::make_unique<DownloadHandlerBuffer>();
    // A cached bundle needs no transfer, so StartCurl is skipped even for a web address. Neither
    // that nor a local file does work here: StepLocal handles both on a later poll.
    if (auto* b = dynamic_cast<DownloadHandlerBundle*>(handler_.get());
        b && b->cache_ && b->cache_->IsCached(b->url_, b->version_))
        fromCache_ = true;
    else if (!IsLocal(url_)) StartCurl();
    if (isDone()) return;  // failed to start
    WebRequestManager::Instance().Add(shared_from_this());
}

#ifndef __EMSCRIPTEN__
// Sets up the easy handle without starting it; the transfer begins once the manager adds it to the
// multi handle and polls. The handle holds raw pointers to this request and its buffers, which
// stay valid because the request owns the handle.
void WebRequest::StartCurl() {
    curl_ = std::make_unique<Curl>();
    CURL* e = curl_->easy = curl_easy_init();
    if (!e) {
        Finish(WebRequestResult::ConnectionError, "cannot create a transfer");
        return;
    }
    curl_easy_setopt(e, CURLOPT_URL, url_.c_str());
    // Lets Poll find the request again from a finished easy handle.
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, redirectLimit_ > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(redirectLimit_));
    // Lets libcurl refuse an answer whose announced size is too large. OnWrite still counts, since
    // the size may be unknown.
    if (maxBytes_ > 0) curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, curl_->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequest::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    if (timeout_ > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT, static_cast<long>(timeout_));
    for (const auto& [n, v] : headers_) curl_->headers = curl_slist_append(curl_->headers, (n + ": " + v).c_str());
    // A header name with nothing after the colon makes libcurl leave that header out, so uploads
    // do not wait for a "100 Continue" answer.
    curl_->headers = curl_slist_append(curl_->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, curl_->headers);
    if (method_ == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method_ == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (method_ == "POST") curl_easy_setopt(e, CURLOPT_POST, 1L);
        else curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method_.c_str());
        // The size is given explicitly so that a body with zero bytes inside is sent whole.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        // libcurl does not copy this data, so body_ must not change until the transfer ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body_.empty() ? "" : reinterpret_cast<const char*>(body_.data()));
    }
}

#endif

namespace {
bool IsRedirect(long code) { return code >= 300 && code < 400; }
}  // namespace

std::string WebRequest::LimitError() const { return "answer larger than " + std::to_string(maxBytes_) + " bytes"; }

// Checks an announced size, counts more bytes, or both; an announced size of -1 means unknown and
// passes. With a limit of 100, a block of 60 passes, then one of 50 would make 110 and is refused,
// while exactly 100 is accepted. Once over, overLimit_ stays set and every later call fails. A
// limit of 0 or less turns the check off.
bool WebRequest::WithinLimit(int64_t announced, size_t more) {
    if (maxBytes_ <= 0) return true;
    if (announced > maxBytes_ || taken_ + static_cast<int64_t>(more) > maxBytes_) overLimit_ = true;
    if (!overLimit_) taken_ += static_cast<int64_t>(more);
    return !overLimit_;
}

#ifndef __EMSCRIPTEN__
// Called by libcurl from inside curl_multi_perform. Returning a count other than the one given
// makes libcurl stop with CURLE_WRITE_ERROR, and FinishCurl then uses overLimit_ and the handler's
// state to tell why.
size_t WebRequest::OnWrite(char* data, size_t size, size_t n, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const size_t bytes = size * n;
    if (r->redirectLimit_ == 0) {
        // The body of a redirect that is not followed is not the content.
        long code = 0;
        curl_easy_getinfo(r->curl_->easy, CURLINFO_RESPONSE_CODE, &code);
        if (IsRedirect(code)) return bytes;
    }
    curl_off_t length = -1;
    // The length is passed on with the first content block, so the handler hears it before any
    // data. libcurl gives -1 when it is unknown.
    if (!r->lengthSent_) {
        r->lengthSent_ = true;
        curl_easy_getinfo(r->curl_->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (!r->WithinLimit(length, 0)) return 0;
        r->handler_->ReceiveContentLength(length);
    }
    // Checked per block, on the decoded bytes: a small compressed answer cannot grow the buffer past the limit.
    if (!r->WithinLimit(-1, bytes)) return 0;
    // Refusing an empty block needs a nonzero return, because 0 would equal the count given and
    // mean success.
    if (!r->handler_->ReceiveData({reinterpret_cast<const uint8_t*>(data), bytes})) return bytes == 0 ? 1 : 0;
    return bytes;
}

size_t WebRequest::OnHeader(char* data, size_t size, size_t n, void* self) {
    auto* r = static_cast<WebRequest*>(self);
    const std::string_view line(data, size * n);
    // A status line starts a new answer, for example after a followed redirect. Clearing here
    // leaves only the last answer's headers.
    if (line.rfind("HTTP/", 0) == 0) {
        r->statusLine_ = Trim(line);
        r->responseHeaders_.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
        r->responseHeaders_.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size * n;
}
#endif

void WebRequest::Finish(WebRequestResult result, std::string error) {
    // The first result wins; later calls change nothing and do not run Complete again.
    if (result_ != WebRequestResult::InProgress) return;
    result_ = result;
    error_ = std::move(error);
    if (curl_) {
#ifndef __EMSCRIPTEN__
        // The easy handle must leave the multi handle before curl_.reset() cleans it up.
        if (curl_->easy && WebRequestManager::Instance().multi_)
            curl_multi_remove_handle(static_cast<CURLM*>(WebRequestManager::Instance().multi_), curl_->easy);
#endif
        curl_.reset();
    }
    if (local_) {
        std::fclose(local_);
        local_ = nullptr;
    }
    // Comes last, so callbacks see the final result and error, with the transfer and local file
    // already released.
    Complete();
}

#ifndef __EMSCRIPTEN__
void WebRequest::FinishCurl(int curlCode) {
    curl_easy_getinfo(curl_->easy, CURLINFO_RESPONSE_CODE, &code_);
    const auto code = static_cast<CURLcode>(curlCode);
    // With redirects turned off, a 3xx answer counts as Success without content, so the caller can
    // read the code and headers. OnWrite has already skipped its body.
    if (code == CURLE_OK && redirectLimit_ == 0 && IsRedirect(code_)) {
        handler_->Abandon();
        Finish(WebRequestResult::Success, {});
        return;
    }
    if (code == CURLE_OK) {
        // An answer without a body never reaches OnWrite, so the handler is told of length 0 here.
        if (!lengthSent_) {
            lengthSent_ = true;
            handler_->ReceiveContentLength(0);
        }
        // The error page's body went to the handler through OnWrite, but it is not completed as
        // content.
        if (code_ >= 400) {
            handler_->Abandon();
            Finish(WebRequestResult::ProtocolError, statusLine_.empty() ? "HTTP " + std::to_string(code_) : statusLine_);
            return;
        }
        handler_->CompleteContent();
        if (handler_->Failed()) Finish(WebRequestResult::DataProcessingError, handler_->Error());
        else Finish(WebRequestResult::Success, {});
        return;
    }
    handler_->Abandon();
    // Either OnWrite refused a block or libcurl itself refused the announced size; both give the
    // same message.
    if ((code == CURLE_WRITE_ERROR && overLimit_) || code == CURLE_FILESIZE_EXCEEDED) {
        Finish(WebRequestResult::DataProcessingError, LimitError());
        return;
    }
    if (code == CURLE_WRITE_ERROR && handler_->Failed()) {
        Finish(WebRequestResult::DataProcessingError, handler_->Error());
        return;
    }
    // The text is copied before Finish, which destroys curl_ and its error buffer.
    std::string text;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: text = "Request timeout"; break;
        case CURLE_COULDNT_CONNECT: text = "Cannot connect to destination host"; break;
        case CURLE_COULDNT_RESOLVE_HOST: text = "Cannot resolve destination host"; break;
        default: text = curl_->errorText[0] ? curl_->errorText : curl_easy_strerror(code);
    }
    Finish(WebRequestResult::ConnectionError, text);
}
#endif

// Advances a request without a transfer. A cached bundle is loaded in one step; a local file is
// opened on the first step and read one chunk per call, so a large file does not hold up a frame.
void WebRequest::StepLocal() {
    if (fromCache_) {
        auto* b = static_cast<DownloadHandlerBundle*>(handler_.get());
        try {
            b->bundle_ = b->cache_->Load(b->url_, b->version_);
            // The entry may have gone since SendWebRequest checked it, so an empty result is
            // turned into an error.
            if (!b->bundle_) throw BundleError("bundle " + b->url_ + " left the cache");
            code_ = 200;
            Finish(WebRequestResult::Success, {});
        } catch (const std::exception& e) {
            Finish(WebRequestResult::DataProcessingError, e.what());
        }
        return;
    }
    const fs::path path = LocalPath(url_);
    if (!local_) {
        std::error_code ec;
        if (method_ != "GET") {
            Finish(WebRequestResult::ConnectionError, "Cannot " + method_ + " a local file: " + path.string());
            return;
        }
        // Directories are refused by name, because on POSIX systems fopen can open one for reading
        // and fail only at the first read. EISDIR supplies the message in that case.
        if (fs::is_directory(path, ec) || !(local_ = std::fopen(path.c_str(), "rb"))) {
            const int err = fs::is_directory(path, ec) ? EISDIR : errno;
            handler_->Abandon();
            Finish(WebRequestResult::ConnectionError, "Cannot open file " + path.string() + ": " + std::strerror(err));
            return;
        }
        const auto size = fs::file_size(path, ec);
        // An unreadable size is passed as -1, meaning unknown; the chunks are still counted as
        // they are read.
        if (!WithinLimit(ec ? -1 : static_cast<int64_t>(size), 0)) {
            handler_->Abandon();
            Finish(WebRequestResult::DataProcessingError, LimitError());
            return;
        }
        handler_->ReceiveContentLength(ec ? -1 : static_cast<int64_t>(size));
    }
    // One buffer serves all local requests, so a handler must copy what it wants to keep before
    // ReceiveData returns.
    static std::vector<uint8_t> chunk(WebRequestManager::kLocalChunk);
    const size_t n = std::fread(chunk.data(), 1, chunk.size(), local_);
    if (!WithinLimit(-1, n)) {
        handler_->Abandon();
        Finish(WebRequestResult::DataProcessingError, LimitError());
        return;
    }
    if (n > 0 && !handler_->ReceiveData({chunk.data(), n})) {
        handler_->Abandon();
        Finish(WebRequestResult::DataProcessingError, handler_->Error());
        return;
    }
    // Checked before the end test below, as a failed read also returns a short count and would
    // pass for the end of the file.
    if (std::ferror(local_)) {
        handler_->Abandon();
        Finish(WebRequestResult::ConnectionError, "Cannot read file " + path.string());
        return;
    }
    // If the size is an exact multiple of the chunk, one more step may be needed that reads 0
    // bytes; the n > 0 test above keeps that empty chunk from the handler. An empty file completes
    // on its first step.
    if (n < chunk.size() || std::feof(local_)) {
        code_ = 200;
        handler_->CompleteContent();
        if (handler_->Failed()) Finish(WebRequestResult::DataProcessingError, handler_->Error());
        else Finish(WebRequestResult::Success, {});
    }
}

void WebRequest::Abort() {
    if (!sent_ || isDone()) return;
    auto keep = shared_from_this();  // completion callbacks may drop the caller's reference
    handler_->Abandon();
    // Leaves the manager's list before callbacks run. If Poll is walking its snapshot, it skips
    // this request because it is done by then.
    WebRequestManager::Instance().Remove(this);
    Finish(WebRequestResult::ConnectionError, "Request aborted");
}

void WebRequest::Poll() { WebRequestManager::Instance().Poll(); }

float WebRequest::DownloadProgress() const {
    if (isDone()) return 1.0f;
    return handler_ ? handler_->GetProgress() : 0.0f;
}

float WebRequest::UploadProgress() const {
    // A finished request reports 1 even without a body; an unfinished one with nothing to upload
    // reports 0.
    if (isDone() || body_.empty()) return isDone() ? 1.0f : 0.0f;
    if (!curl_) return 0.0f;
#ifdef __EMSCRIPTEN__
    return 0.0f;  // the browser's fetch tells nothing of the upload
#else
    curl_off_t up = 0;
    curl_easy_getinfo(curl_->easy, CURLINFO_SIZE_UPLOAD_T, &up);
    return std::min(1.0f, static_cast<float>(up) / static_cast<float>(body_.size()));
#endif
}

// Names match in any letter case, and the first of several equal names is returned.
std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    for (const auto& [n, v] : responseHeaders_)
        if (IEquals(n, name)) return v;
    return std::nullopt;
}

// ----- manager -----

WebRequestManager& WebRequestManager::Instance() {
    static WebRequestManager manager;
    return manager;
}

#ifndef __EMSCRIPTEN__
WebRequestManager::WebRequestManager() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

WebRequestManager::~WebRequestManager() {
    // Requests can outlive the manager through other references, so their transfers are destroyed
    // here, while the multi handle still exists.
    for (auto& r : active_)  // detach transfers before the multi handle goes
        if (r->curl_) {
            curl_multi_remove_handle(static_cast<CURLM*>(multi_), r->curl_->easy);
            r->curl_.reset();
        }
    active_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

void WebRequestManager::Add(std::shared_ptr<WebRequest> request) {
    if (request->curl_) {
        // If libcurl refuses the handle, the request finishes at once and is not listed.
        const CURLMcode rc = curl_multi_add_handle(static_cast<CURLM*>(multi_), request->curl_->easy);
        if (rc != CURLM_OK) {
            request->Finish(WebRequestResult::ConnectionError, curl_multi_strerror(rc));
            return;
        }
    }
    active_.push_back(std::move(request));
}

#endif

void WebRequestManager::Remove(WebRequest* request) {
    std::erase_if(active_, [&](const auto& r) { return r.get() == request; });
}

#ifndef __EMSCRIPTEN__

// Drives all transfers, then the local reads, on the calling thread. Handlers and completion
// callbacks run inside it, and polling_ turns a nested call from one of them into a no-op.
void WebRequestManager::Poll(int waitMs) {
    if (polling_) return;
    polling_ = true;
    auto* multi = static_cast<CURLM*>(multi_);
    const bool anyCurl = std::any_of(active_.begin(), active_.end(), [](const auto& r) { return r->curl_ != nullptr; });
    if (anyCurl) {
        // Waits up to waitMs for network activity; with 0 the call does not wait. Local reads
        // alone never wait.
        if (waitMs > 0) curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            WebRequest* r = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
            // The message must not be used after this call, since Finish removes the handle from
            // the multi handle and that invalidates it. The result is therefore passed by value.
            if (r && r->curl_) r->FinishCurl(msg->data.result);
        }
    }
    // Local reads step one chunk per poll.
    const auto snapshot = active_;
    for (const auto& r : snapshot) {
        if (!r->isDone() && !r->curl_) r->StepLocal();
        if (!r->isDone()) r->SetProgress(r->DownloadProgress());
    }
    // Finished requests leave the list here, after the loop, which may release the last reference
    // to them.
    std::erase_if(active_, [](const auto& r) { return r->isDone(); });
    polling_ = false;
}
#endif

}  // namespace engine
