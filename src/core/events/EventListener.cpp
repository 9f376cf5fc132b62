/*
 * Logs a failed guess callback by its reason alone, since a member callback's name holds raw
 * pointer bytes.
 */
#include "core/events/EventListener.h"

#include "core/Logger.h"

namespace AIGuessing {

void LogDispatchFailure(const std::string&, const char* what) {
    Quillfen::Utilities::Logger::Error(std::string("Guess callback failed: ") + what, "[AIGUESSING]");
}

}  // namespace AIGuessing
