#pragma once
// OpenGL ES 3.0 entry points (linked directly against libGLESv2) and small helpers.
#include <GLES3/gl3.h>

#include <string>
#include <string_view>

namespace engine::gl {

// Writes a rendering log line ("[Graphics] ...") to the platform log.
void LogError(std::string_view text);
void LogInfo(std::string_view text);

// Logs and clears any pending GL errors; returns true when there were none.
bool CheckErrors(const char* where);

}  // namespace engine::gl
