#pragma once
// Asks the back end whether a newer build is in the store.
#include "core/Singletons.h"
#include "engine/core/Routine.h"

namespace Marrowick {

class GameInfo;

class NewVersionChecker : public Quillfen::Utilities::SingletonComponent<NewVersionChecker> {
public:
    static constexpr const char* UPDATER_API = "rc/build";
    static constexpr const char* TAG = "[NewVersionChecker]";

    bool isNewVersionChecked = false;
    bool hasNewBuildVersion = false;

    // Does nothing while a check runs or after one succeeded.
    void StartCheckingNewVersion(const GameInfo& gameInfo);
    bool IsChecking() const { return isChecking_; }
    bool HasNewVersionOnStore() const { return hasNewBuildVersion; }
    void ResetChecker() { hasNewBuildVersion = false; }

private:
    engine::Routine Check(std::string url, std::string token, std::string buildNumber);
    bool isChecking_ = false;
};

}  // namespace Marrowick
