#pragma once
// The phone's operating-system services the game calls: a toast, the share sheet,
// store pages and browser links, and quitting. One narrow interface; the local
// implementation makes each of them work on a desktop, the fake records calls for tests.
//
//   Quillfen::SDK::NativeOS::Get().ShowToast("Cannot go back");
#include <memory>
#include <string>
#include <vector>

namespace Quillfen::SDK {

struct ShareRequest {
    std::string filePath;      // attachment (may be empty)
    std::string mimeType;      // "image/png"
    std::string text;          // the message (a link)
    std::string chooserTitle;  // title of the app chooser
};

class INativeOS {
public:
    virtual ~INativeOS() = default;
    // A short message on screen; replaces the one showing.
    virtual void ShowToast(const std::string& text) = 0;
    virtual void Share(const ShareRequest& request) = 0;
    // "market://details?id=..." store pages and http(s) links.
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
};

class NativeOS {
public:
    // The local implementation unless a test set another.
    static INativeOS& Get();
    static void Set(std::unique_ptr<INativeOS> os);  // null: back to the local one
};

// Desktop: the toast is drawn on the screen for 2.5 s; a share writes the picture and a
// text file into <data folder>/outbox/<time stamp>/ and opens that folder; links open in
// the desktop's opener (xdg-open, no shell). Without a display, links and folders are
// only logged. Only http(s) and market links are opened; anything else is refused.
class LocalNativeOS : public INativeOS {
public:
    static constexpr float TOAST_SECONDS = 2.5f;
    void ShowToast(const std::string& text) override;
    void Share(const ShareRequest& request) override;
    void OpenURL(const std::string& url) override;
    void Quit() override;

    // "market://details?id=X" as the store's web page; other links unchanged.
    static std::string DesktopAddress(const std::string& url);
    static bool IsOpenableAddress(const std::string& url);
    // The folder the last share wrote (empty before any).
    const std::string& lastOutbox() const { return lastOutbox_; }

private:
    void OpenWithDesktop(const std::string& target);
    std::string lastOutbox_;
};

class FakeNativeOS : public INativeOS {
public:
    std::vector<std::string> toasts;
    std::vector<ShareRequest> shares;
    std::vector<std::string> urls;
    int quits = 0;
    void ShowToast(const std::string& text) override { toasts.push_back(text); }
    void Share(const ShareRequest& request) override { shares.push_back(request); }
    void OpenURL(const std::string& url) override { urls.push_back(url); }
    void Quit() override { ++quits; }
};

}  // namespace Quillfen::SDK
