#pragma once
// The two data roots the game sees: the persistent data folder (writable, survives restarts)
// and the packaged data folder (read-only files shipped with the app).
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Paths {
public:
    // Defaults: $MW_PERSISTENT_DIR, else $XDG_DATA_HOME/marrowick, else ~/.local/share/marrowick;
    // packaged: $MW_PACKAGED_DIR, else "assets" beside the working directory.
    static const std::filesystem::path& PersistentDataPath();
    static const std::filesystem::path& PackagedDataPath();

    // Creates the folder when missing.
    static void SetPersistentDataPath(const std::filesystem::path& path);
    static void SetPackagedDataPath(const std::filesystem::path& path);

    // Bumped on every SetPersistentDataPath, so holders of files under it can reopen.
    static unsigned PersistentGeneration();

    // A fresh, empty, uniquely named folder under the system temp folder.
    static std::filesystem::path MakeTempFolder(std::string_view prefix = "mw");
};

// A fresh temp folder removed with its content on destruction.
class ScopedTempFolder {
public:
    explicit ScopedTempFolder(std::string_view prefix = "mw");
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Points both roots at fresh temp folders for the lifetime of the object and restores the
// previous roots afterwards (tests).
class ScopedDataRoots {
public:
    ScopedDataRoots();
    ~ScopedDataRoots();
    ScopedDataRoots(const ScopedDataRoots&) = delete;
    ScopedDataRoots& operator=(const ScopedDataRoots&) = delete;
    const std::filesystem::path& Persistent() const { return persistent_.Path(); }
    const std::filesystem::path& Packaged() const { return packaged_.Path(); }

private:
    std::filesystem::path oldPersistent_, oldPackaged_;
    ScopedTempFolder persistent_{"mw-persistent"};
    ScopedTempFolder packaged_{"mw-packaged"};
};

}  // namespace engine
