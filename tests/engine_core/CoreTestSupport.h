/*
 * Gives the engine core tests two ways to observe the engine: captured log lines, and a shared
 * list to which Recorder adds its life-cycle calls. The list outlives single tests, so a test
 * clears it before relying on its contents.
 */
#pragma once
// Shared helpers of the engine core tests.
#include <string>
#include <vector>

#include "engine/core/CoreLog.h"
#include "engine/core/Engine.h"

namespace coretest {

// Collects engine log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        // The sink holds this object's address, so a capture must stay where it was built. The
        // destructor sets a null sink and doesn't restore an earlier one, so captures should not
        // overlap.
        engine::SetCoreLogSink([this](engine::CoreLogLevel level, std::string_view m) {
            lines.emplace_back(std::string(level == engine::CoreLogLevel::Error ? "E: " : "W: ") + std::string(m));
        });
    }
    ~LogCapture() { engine::SetCoreLogSink(nullptr); }
    bool Contains(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Records life-cycle calls as "<name>.<call>".
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class Recorder : public engine::Behaviour {
public:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool f) override { Log(f ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Log("Quit"); }
    void Log(const std::string& what) { Events().push_back(gameObject()->name() + "." + what); }
};

}  // namespace coretest
