/*
 * Prefixes graphics messages for the core log and turns pending GL errors into such messages.
 */
#include "engine/gfx/GL.h"

#include <cstdio>

#include "engine/core/CoreLog.h"

namespace engine::gl {

void LogError(std::string_view text) { CoreError("[Graphics] " + std::string(text)); }
void LogInfo(std::string_view text) { CoreLog(CoreLogLevel::Info, "[Graphics] " + std::string(text)); }

bool CheckErrors(const char* where) {
    bool ok = true;
    // GL may hold several error flags and glGetError() clears one per call, hence the loop.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "GL error 0x%04X in %s", static_cast<unsigned>(e), where);
        LogError(buf);
        ok = false;
    }
    return ok;
}

}  // namespace engine::gl
