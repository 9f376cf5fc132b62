// libFuzzer main for the back end's request handling (server/fuzz/ServerFuzz.h).
#include <cstdio>
#include <cstdlib>

#include "ServerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string broken = serverfuzz::FuzzRequest({data, size});
    if (!broken.empty()) {
        std::fprintf(stderr, "broken invariant: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
