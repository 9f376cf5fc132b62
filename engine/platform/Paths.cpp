/*
 * Keeps the persistent and packaged data roots in one mutex-guarded state and offers temp folders
 * that clean up after themselves. A root is chosen from the environment on first use unless a
 * setter came earlier. Changes to the persistent root raise a generation number that users of
 * files below it can compare. ScopedDataRoots combines both parts to redirect the roots for a
 * while.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {
// An empty path means the root has not been chosen yet.
struct Roots {
    std::mutex mutex;
    fs::path persistent;
    fs::path packaged;
    unsigned generation = 0;
};

Roots& State() {
    static Roots roots;
    return roots;
}

fs::path DefaultPersistent() {
    if (const char* p = std::getenv("MW_PERSISTENT_DIR"); p && *p) return p;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "marrowick";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/marrowick";
    return fs::current_path() / "persistent";
}

fs::path DefaultPackaged() {
    if (const char* p = std::getenv("MW_PACKAGED_DIR"); p && *p) return p;
    return fs::current_path() / "assets";
}
}  // namespace

const fs::path& Paths::PersistentDataPath() {
    Roots& r = State();
    std::lock_guard lock(r.mutex);
    // The default is worked out once, so later changes to the environment have no effect. This
    // does not raise the generation, as no earlier root was in use.
    if (r.persistent.empty()) {
        r.persistent = DefaultPersistent();
        std::error_code ec;
        fs::create_directories(r.persistent, ec);
    }
    return r.persistent;
}

const fs::path& Paths::PackagedDataPath() {
    Roots& r = State();
    std::lock_guard lock(r.mutex);
    // Unlike the persistent root, this folder is not created when missing.
    if (r.packaged.empty()) r.packaged = DefaultPackaged();
    return r.packaged;
}

void Paths::SetPersistentDataPath(const fs::path& path) {
    Roots& r = State();
    std::lock_guard lock(r.mutex);
    std::error_code ec;
    fs::create_directories(path, ec);
    r.persistent = path;
    ++r.generation;
}

void Paths::SetPackagedDataPath(const fs::path& path) {
    Roots& r = State();
    std::lock_guard lock(r.mutex);
    r.packaged = path;
}

unsigned Paths::PersistentGeneration() {
    Roots& r = State();
    std::lock_guard lock(r.mutex);
    return r.generation;
}

fs::path Paths::MakeTempFolder(std::string_view prefix) {
    std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

ScopedTempFolder::ScopedTempFolder(std::string_view prefix) : path_(Paths::MakeTempFolder(prefix)) {}

ScopedTempFolder::~ScopedTempFolder() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

// Saves the raw roots (possibly still unset) so restoring does not create default folders.
ScopedDataRoots::ScopedDataRoots() {
    {
        // The lock must end with this block: the setters below take the same mutex, which is not
        // recursive.
        Roots& r = State();
        std::lock_guard lock(r.mutex);
        oldPersistent_ = r.persistent;
        oldPackaged_ = r.packaged;
    }
    Paths::SetPersistentDataPath(persistent_.Path());
    Paths::SetPackagedDataPath(packaged_.Path());
}

ScopedDataRoots::~ScopedDataRoots() {
    // The fields are written directly because a saved root may be empty and has to stay unset. The
    // temp folders are members, so they are deleted after this body, when the roots no longer
    // point at them.
    Roots& r = State();
    std::lock_guard lock(r.mutex);
    r.persistent = oldPersistent_;
    r.packaged = oldPackaged_;
    ++r.generation;
}

}  // namespace engine
