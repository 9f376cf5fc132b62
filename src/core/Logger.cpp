/*
 * Builds one line from tag, identity and message and passes it to the engine log. The identity is
 * asked for again on each line, so lines printed before it is known simply lack it.
 */
#include "core/Logger.h"

#include "engine/platform/Log.h"

namespace Quillfen::Utilities {
namespace {
// Created on first use, so a provider can be installed even during static initialisation.
Logger::IdentityProvider& Provider() {
    static Logger::IdentityProvider provider;
    return provider;
}
}  // namespace

void Logger::SetIdentityProvider(IdentityProvider provider) { Provider() = std::move(provider); }

// Tag "[Boot]", identity "ab12" and message "ready" give "[Boot][ab12]ready".
std::string Logger::BuildLine(std::string_view message, std::string_view tag) {
    std::string line(tag);
    if (Provider()) {
        const std::string id = Provider()();
        if (!id.empty()) line += "[" + id + "]";
    }
    line += message;
    return line;
}

void Logger::Info(std::string_view, std::string_view, const engine::Object*) {}
void Logger::Warning(std::string_view, std::string_view, const engine::Object*) {}

void Logger::Important(std::string_view mess, std::string_view tag, const engine::Object*) {
    engine::Log::Info(BuildLine(mess, tag));
}

void Logger::Error(std::string_view message, std::string_view tag, const engine::Object*) {
    engine::Log::Error(BuildLine(message, tag));
}

}  // namespace Quillfen::Utilities
