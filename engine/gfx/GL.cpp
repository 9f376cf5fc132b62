#include "engine/gfx/GL.h"

#include <SDL.h>

namespace engine::gl {

void LogError(std::string_view text) {
    SDL_LogError(SDL_LOG_CATEGORY_RENDER, "[Graphics] %.*s", static_cast<int>(text.size()), text.data());
}

void LogInfo(std::string_view text) {
    SDL_LogInfo(SDL_LOG_CATEGORY_RENDER, "[Graphics] %.*s", static_cast<int>(text.size()), text.data());
}

bool CheckErrors(const char* where) {
    bool ok = true;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        char buf[96];
        SDL_snprintf(buf, sizeof buf, "GL error 0x%04X in %s", static_cast<unsigned>(e), where);
        LogError(buf);
        ok = false;
    }
    return ok;
}

}  // namespace engine::gl
