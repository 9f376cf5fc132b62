// Web requests in the browser build: the page's fetch API in place of libcurl. The
// page keeps each transfer's state; the frame loop's poll takes what arrived.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/platform/WebFetch.h"

// clang-format off
EM_JS(int, mw_fetch_start, (const char* url, const char* method, const char* headers, const uint8_t* body,
                             int bodyLength, int timeoutMs, int followRedirects, double maxBytes), {
  const fetches = Module.mwFetches || (Module.mwFetches = { next: 1, all: {} });
  const id = fetches.next++;
  // phase: 0 waiting, 1 head in, 2 body complete, 3 failed
  const t = { phase: 0, status: 0, statusText: '', headers: [], chunks: [], length: -1, received: 0,
              error: '', overLimit: false, timedOut: false, aborted: false, controller: new AbortController() };
  fetches.all[id] = t;
  const lines = UTF8ToString(headers).split('\n');
  const h = new Headers();
  for (let i = 0; i + 1 < lines.length; i += 2) h.append(lines[i], lines[i + 1]);
  const m = UTF8ToString(method);
  const init = { method: m, headers: h, signal: t.controller.signal, redirect: followRedirects ? 'follow' : 'manual',
                 credentials: 'omit' };
  if (m !== 'GET' && m !== 'HEAD') init.body = HEAPU8.slice(body, body + bodyLength);
  const timer = timeoutMs > 0 ? setTimeout(() => { t.timedOut = true; t.controller.abort(); }, timeoutMs) : 0;
  fetch(UTF8ToString(url), init).then(async (response) => {
    t.status = response.status;
    t.statusText = response.statusText;
    t.redirect = response.type === 'opaqueredirect';
    response.headers.forEach((value, name) => t.headers.push(name, value));
    const announced = response.headers.get('content-length');
    t.length = announced === null ? -1 : Number(announced);
    t.phase = 1;
    if (maxBytes > 0 && t.length > maxBytes) { t.overLimit = true; t.controller.abort(); throw new Error('limit'); }
    if (response.body) {
      // Reads block by block so the limit can stop the answer midway. Blocks wait in t.chunks
      // until mw_fetch_take removes them.
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        t.received += value.length;
        t.chunks.push(value);
        // Counts what really arrived, which also covers an answer that announced no length. With
        // maxBytes 100, blocks of 60 and 50 make 110 and abort; the throw leads to the catch
        // below, which sets phase 3.
        if (maxBytes > 0 && t.received > maxBytes) { t.overLimit = true; t.controller.abort(); throw new Error('limit'); }
      }
    }
    t.phase = 2;
  }).catch((e) => {
    t.error = t.overLimit ? '' : t.timedOut ? 'Request timeout' : t.aborted ? 'Request aborted'
            : 'Cannot connect to destination host';
    t.phase = 3;
  }).finally(() => { if (timer) clearTimeout(timer); });
  return id;
});

// This and the getters below need an id that is still open: after mw_fetch_close the entry is gone
// and the access throws.
EM_JS(int, mw_fetch_phase, (int id), { return Module.mwFetches.all[id].phase; });
EM_JS(int, mw_fetch_status, (int id), { return Module.mwFetches.all[id].status; });
EM_JS(int, mw_fetch_redirect, (int id), { return Module.mwFetches.all[id].redirect ? 1 : 0; });
EM_JS(int, mw_fetch_over_limit, (int id), { return Module.mwFetches.all[id].overLimit ? 1 : 0; });
// Returns -1 when the answer has no content-length. A double carries sizes beyond the range of a
// 32-bit int.
EM_JS(double, mw_fetch_length, (int id), { return Module.mwFetches.all[id].length; });
// Texts come back as malloc'ed UTF-8 (the caller frees).
EM_JS(char*, mw_fetch_text, (int id, int which), {
  const t = Module.mwFetches.all[id];
  const s = which === 0 ? t.statusText : which === 1 ? t.headers.join('\n') : t.error;
  const n = lengthBytesUTF8(s) + 1;
  const p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});
// The size of the next arrived block, or -1 when none waits.
EM_JS(int, mw_fetch_next_size, (int id), {
  const t = Module.mwFetches.all[id];
  return t.chunks.length ? t.chunks[0].length : -1;
});
// Copies the oldest block to out and removes it. Call mw_fetch_next_size first: out must hold that
// many bytes, and there must be a block.
EM_JS(void, mw_fetch_take, (int id, uint8_t* out), {
  HEAPU8.set(Module.mwFetches.all[id].chunks.shift(), out);
});
// An id already closed is ignored. The fetch's own callbacks still hold t, so they can finish
// quietly after the entry is deleted.
EM_JS(void, mw_fetch_close, (int id, int abort), {
  const t = Module.mwFetches.all[id];
  if (!t) return;
  if (abort && t.phase < 2) { t.aborted = true; t.controller.abort(); }
  delete Module.mwFetches.all[id];
});
// clang-format on

namespace engine {

namespace {
// Copies the page's text and frees its buffer. For which, 0 is the status text, 1 the headers as
// alternating name and value lines, and 2 the error.
std::string TakeText(int id, int which) {
    char* p = mw_fetch_text(id, which);
    std::string s = p ? p : "";
    std::free(p);
    return s;
}
}  // namespace

// Page ids start at 1, so id 0 means that no transfer was started.
WebRequest::Curl::~Curl() {
    if (id) mw_fetch_close(id, finished ? 0 : 1);
}

// Headers travel as one string of alternating lines: A with value 1 becomes "A\n1\n". The page
// pairs the lines again and skips the empty one after the last newline. The timeout goes from
// seconds to milliseconds, so 30 becomes 30000, and 0 sets no timer.
void WebRequest::StartCurl() {
    curl_ = std::make_unique<Curl>();
    std::string headers;
    for (const auto& [n, v] : headers_) headers += n + "\n" + v + "\n";
    curl_->id = mw_fetch_start(url_.c_str(), method_.c_str(), headers.c_str(), body_.data(),
                               static_cast<int>(body_.size()), timeout_ * 1000, redirectLimit_ > 0 ? 1 : 0,
                               static_cast<double>(maxBytes_));
}

// Runs on every poll while the transfer lives, not just at its end, and ignores its argument. It
// handles the head once, then the waiting blocks, then the outcome. Finish destroys curl_ and
// closes the page's entry, so each branch returns right after it.
void WebRequest::FinishCurl(int) {
    const int id = curl_->id;
    // Page callbacks cannot run during this call, so phase 2 here means that all blocks are
    // already queued and the loop below empties the queue.
    const int phase = mw_fetch_phase(id);
    if (phase == 0) return;
    code_ = mw_fetch_status(id);
    // The phase may have passed 1 between two polls, so later phases also enter; lengthSent_ keeps
    // this step from running twice.
    if (!lengthSent_ && phase >= 1) {
        if (mw_fetch_redirect(id)) {
            // Not followed (the request carries a secret): the browser hides the answer.
            curl_->finished = true;
            handler_->Abandon();
            Finish(WebRequestResult::ConnectionError, "Redirect not followed");
            return;
        }
        // fetch gives no status line, so one is built: 404 with "Not Found" gives "HTTP/1.1 404
        // Not Found", and a transfer that failed before its head gives "HTTP/1.1 0".
        statusLine_ = "HTTP/1.1 " + std::to_string(code_) + (code_ ? " " + TakeText(id, 0) : std::string());
        responseHeaders_.clear();
        const std::string lines = TakeText(id, 1);
        size_t at = 0;
        std::vector<std::string> parts;
        // The <= keeps an empty last value: "x-a\n" splits into "x-a" and "".
        while (at <= lines.size() && !lines.empty()) {
            const size_t nl = lines.find('\n', at);
            parts.push_back(lines.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
            if (nl == std::string::npos) break;
            at = nl + 1;
        }
        for (size_t i = 0; i + 1 < parts.size(); i += 2) responseHeaders_.emplace_back(parts[i], parts[i + 1]);
        const auto length = static_cast<int64_t>(mw_fetch_length(id));
        lengthSent_ = true;
        if (!WithinLimit(length, 0)) {
            curl_->finished = true;
            handler_->Abandon();
            Finish(WebRequestResult::DataProcessingError, LimitError());
            return;
        }
        handler_->ReceiveContentLength(length);
    }
    // The blocks that arrived since the last poll; an error's body goes to the handler
    // too (it stays readable), as with libcurl.
    static std::vector<uint8_t> block;
    bool refused = false;
    for (int n; !refused && !overLimit_ && (n = mw_fetch_next_size(id)) >= 0;) {
        block.resize(static_cast<size_t>(n));
        mw_fetch_take(id, block.data());
        if (WithinLimit(-1, block.size())) refused = !handler_->ReceiveData(block);
    }
    // The second test catches a limit the page hit itself. It comes before the phase 3 branch,
    // which would report a connection error with an empty text.
    if (overLimit_ || mw_fetch_over_limit(id)) {
        handler_->Abandon();
        Finish(WebRequestResult::DataProcessingError, LimitError());
        return;
    }
    if (refused) {
        handler_->Abandon();
        Finish(WebRequestResult::DataProcessingError, handler_->Error());
        return;
    }
    if (phase == 3) {
        // Taken before Finish, which deletes the entry that holds the text.
        const std::string error = TakeText(id, 2);
        handler_->Abandon();
        Finish(WebRequestResult::ConnectionError, error);
        return;
    }
    // The head is in but the body is not complete; later polls continue from here.
    if (phase != 2) return;
    curl_->finished = true;
    if (code_ >= 400) {
        handler_->Abandon();
        Finish(WebRequestResult::ProtocolError, statusLine_);
        return;
    }
    handler_->CompleteContent();
    if (handler_->Failed()) Finish(WebRequestResult::DataProcessingError, handler_->Error());
    else Finish(WebRequestResult::Success, {});
}

WebRequestManager::WebRequestManager() = default;

// Dropping the last reference to a request destroys its transfer, which aborts a fetch still
// running.
WebRequestManager::~WebRequestManager() { active_.clear(); }

void WebRequestManager::Add(std::shared_ptr<WebRequest> request) { active_.push_back(std::move(request)); }

void WebRequestManager::Poll(int) {
    if (polling_) return;
    polling_ = true;
    // Completion callbacks may add or remove requests, so the loop walks a copy, which also keeps
    // each request alive. A request added meanwhile gets its first step on the next poll.
    const auto snapshot = active_;
    for (const auto& r : snapshot) {
        if (r->isDone()) continue;
        if (r->curl_) r->FinishCurl(0);
        else r->StepLocal();
        if (!r->isDone()) r->SetProgress(r->DownloadProgress());
    }
    std::erase_if(active_, [](const auto& r) { return r->isDone(); });
    polling_ = false;
}

}  // namespace engine
#endif
