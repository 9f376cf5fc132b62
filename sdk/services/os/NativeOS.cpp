/*
 * Carries out the game's operating-system requests on a desktop or in a browser. A toast is a
 * small UI tree built from JSON that removes itself by a timer; a share becomes a folder of files.
 * Shared folders and accepted links both end in OpenWithDesktop, which hands them to the browser
 * page or to xdg-open. Failures are logged and not reported to the caller.
 */
#include "sdk/services/os/NativeOS.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/UIGraphics.h"

// Passed to the opener so that it sees the game's own environment, the display variables included.
extern char** environ;

namespace Quillfen::SDK {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<INativeOS>& Current() {
    static std::unique_ptr<INativeOS> os;
    return os;
}

bool HasDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Ends the toast after its time on screen (real time: pauses do not keep it up).
class ToastTimer : public engine::Behaviour {
public:
    float left = LocalNativeOS::TOAST_SECONDS;
    // Counts down from 2.5, so at 0.1 s a frame the toast goes after about 25 frames.
    void Update() override {
        left -= engine::Engine::Get().time().unscaledDeltaTime;
        if (left <= 0) engine::Object::Destroy(gameObject());
    }
};

// Remembers the last toast, so that the next one can remove it before its time is up.
engine::Ref<engine::GameObject>& ShownToast() {
    static engine::Ref<engine::GameObject> toast;
    return toast;
}

}  // namespace

INativeOS& NativeOS::Get() {
    auto& os = Current();
    if (!os) os = std::make_unique<LocalNativeOS>();
    return *os;
}

// Destroys the previous implementation, so a reference from Get must not be kept across this call.
void NativeOS::Set(std::unique_ptr<INativeOS> os) { Current() = std::move(os); }

void LocalNativeOS::ShowToast(const std::string& text) {
    engine::Log::Info("[NativeOS] toast: " + text);
    // Without a running engine there is nothing to draw on, and the log line is all that happens.
    if (!engine::Engine::Current()) return;
    if (auto& old = ShownToast()) engine::Object::Destroy(old.Get());
    // The panel's anchors and pivot sit at bottom centre, so it spans 220 to 350 units above the
    // lower edge. With raycastTarget off on both graphics, the toast does not take touches meant
    // for the game beneath.
    const nlohmann::json desc = {
        {"name", "Toast"},
        {"layer", 5},
        {"transform", {{"type", "RectTransform"}}},
        {"components", {{{"type", "Canvas"}, {"fields", {{"sortingOrder", 900}}}}}},
        {"children",
         {{{"name", "Panel"},
           {"layer", 5},
           {"transform",
            {{"type", "RectTransform"},
             {"anchorMin", {0.5, 0}},
             {"anchorMax", {0.5, 0}},
             {"pivot", {0.5, 0}},
             {"anchoredPosition", {0, 220}},
             {"sizeDelta", {860, 130}}}},
           {"components", {{{"type", "Image"}, {"fields", {{"color", "#202028E0"}, {"raycastTarget", false}}}}}},
           {"children",
            {{{"name", "Text"},
              {"layer", 5},
              {"transform", {{"type", "RectTransform"}, {"stretch", true}}},
              {"components",
               {{{"type", "Text"},
                 {"fields", {{"text", text}, {"fontSize", 48}, {"color", "#FFFFFF"}, {"raycastTarget", false}}}}}}}}}}}}};
    engine::GameObject* go = engine::Template::Instantiate(desc);
    if (!go) return;
    // Lets the toast live through a scene change; the timer added next is what ends it.
    engine::Object::DontDestroyOnLoad(go);
    go->AddComponent<ToastTimer>();
    ShownToast() = engine::Ref<engine::GameObject>(go);
}

void LocalNativeOS::Share(const ShareRequest& request) {
    try {
        // Milliseconds since the epoch name the folder, so shares made at different moments do not
        // overwrite each other.
        const auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        const fs::path dir = engine::Paths::PersistentDataPath() / "outbox" / std::to_string(stamp);
        fs::create_directories(dir);
        // A share without an attachment still gets its text file.
        if (!request.filePath.empty()) {
            const fs::path src(request.filePath);
            // A missing source throws, which skips the text file and the opener and lands in the
            // handler below.
            fs::copy_file(src, dir / src.filename(), fs::copy_options::overwrite_existing);
        }
        std::ofstream(dir / "share.txt") << "title: " << request.chooserTitle << "\ntype: " << request.mimeType
                                         << "\ntext: " << request.text << "\n";
        // Set only once the steps above got through without throwing, so a failed copy leaves the
        // previous folder here.
        lastOutbox_ = dir.string();
        engine::Log::Info("[NativeOS] shared into " + lastOutbox_);
        OpenWithDesktop(lastOutbox_);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[NativeOS] share failed: ") + e.what());
    }
}

std::string LocalNativeOS::DesktopAddress(const std::string& url) {
    static const std::string market = "market://details?id=";
    // Whatever follows the prefix is carried over unchanged, so the id "abc" stays "abc" and
    // further parameters stay with it.
    if (url.rfind(market, 0) == 0) return "https://play.google.com/store/apps/details?id=" + url.substr(market.size());
    return url;
}

bool LocalNativeOS::IsOpenableAddress(const std::string& url) {
    // Checks the converted address, so a market link passes as the https page it becomes. The
    // prefix test is case-sensitive, and the unsigned char in the loop keeps bytes from 0x80 up
    // from comparing as negative and being refused.
    const std::string a = DesktopAddress(url);
    if (a.rfind("https://", 0) != 0 && a.rfind("http://", 0) != 0) return false;
    // One argument to the opener: no spaces or control characters.
    for (unsigned char c : a)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

void LocalNativeOS::OpenURL(const std::string& url) {
    if (!IsOpenableAddress(url)) {
        engine::Log::Error("[NativeOS] refused to open " + url);
        return;
    }
    engine::Log::Info("[NativeOS] open " + DesktopAddress(url));
    // Opens the same converted form that was checked; xdg-open would otherwise get the market
    // scheme.
    OpenWithDesktop(DesktopAddress(url));
}

void LocalNativeOS::OpenWithDesktop(const std::string& target) {
#ifdef __EMSCRIPTEN__
    // In a browser the page opens it, in a tab of its own.
    if (std::getenv("MARROWICK_NO_OPENER")) return;
    // UTF8ToString turns the pointer into a JavaScript string; noopener gives the new page no
    // handle on the game's window.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, target.c_str());
#else
    // The variable counts as set whatever its value, even an empty one.
    if (!HasDisplay() || std::getenv("MARROWICK_NO_OPENER")) return;
    // The target is one argument of the opener; no shell sees it.
    std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so any nonzero result is a failure.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) {
        engine::Log::Warning("[NativeOS] no desktop opener for " + target);
        return;
    }
    // The opener hands over to the browser and ends quickly; reap it without blocking later.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
#endif
}

void LocalNativeOS::Quit() {
    engine::Log::Info("[NativeOS] quit");
    // Without an engine the request is only logged.
    if (engine::Engine* e = engine::Engine::Current()) e->Quit();
}

}  // namespace Quillfen::SDK
