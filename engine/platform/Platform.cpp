/*
 * Ties web requests, pending bundle loads and the main-thread queue to the engine's per-frame
 * platform hook, and forwards the core's log lines to the platform log.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/MainThreadQueue.h"

#include "engine/core/CoreLog.h"
#include "engine/core/Engine.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"

namespace engine {

void PollPlatform() {
    WebRequestManager::Instance().Poll();
    Bundle::PollPending();
    MainThreadQueue::Drain();
}

int InstallPlatform(Engine& engine) {
    SetCoreLogSink([](CoreLogLevel level, std::string_view text) {
        // Levels other than Error and Warning are logged as Info, including ones added later.
        const LogLevel l = level == CoreLogLevel::Error     ? LogLevel::Error
                           : level == CoreLogLevel::Warning ? LogLevel::Warning
                                                            : LogLevel::Info;
        Log::Write(l, text);
    });
    return engine.hooks.platformEvents.Add(&PollPlatform);
}

}  // namespace engine
