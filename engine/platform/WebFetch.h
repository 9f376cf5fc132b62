#pragma once
// The browser build's transfer behind a WebRequest (WebFetch.cpp): a fetch the page runs.
#ifdef __EMSCRIPTEN__
#include "engine/platform/WebRequest.h"

namespace engine {
struct WebRequest::Curl {
    int id = 0;             // the page's transfer
    bool finished = false;  // body complete; closing it then aborts nothing
    ~Curl();
};
}  // namespace engine
#endif
