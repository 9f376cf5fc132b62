/*
 * Boots the game inside a test and drives it frame by frame, turning the error strings of the
 * headless boot into fatal test failures. The queries read the UI manager and fade singletons on
 * each call and keep no state here. Taps and keys are put on the application's input script
 * slightly ahead of engine time, so they take effect through the frames run afterwards. A test
 * boots first, then mixes input with the waiting helpers.
 */
#include "harness/Game.h"

#include "engine/ui/RectTransform.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace harness {

namespace fs = std::filesystem;
using Marrowick::MenuItem;
using Marrowick::UIManager;

void BootApp(engine::Application& app, const GameStart& start) {
    const std::string error = BootServices(app, start);
    ASSERT_TRUE(error.empty()) << error;
    if (start.beforeScene) start.beforeScene(app);
    // A fatal assertion inside beforeScene returns from that callback alone, so the failure has to
    // be looked up here to keep the scene from opening.
    if (::testing::Test::HasFatalFailure()) return;
    const std::string opened = OpenScene(start);
    ASSERT_TRUE(opened.empty()) << opened;
}

void StartGame(std::unique_ptr<engine::Application>& app, const GameStart& start) {
    PrepareStart(start);
    app = std::make_unique<engine::Application>(HeadlessOptions());
    BootApp(*app, start);
}

MenuType Current() {
    UIManager* ui = UIManager::Instance();
    MenuItem* m = ui ? ui->GetCurrentMenu() : nullptr;
    return m ? m->GetMenuType() : MenuType::MENU_DEFAULT;
}

MenuItem* TopItem() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return nullptr;
    MenuItem* p = ui->GetTopPopup();
    return p ? p : ui->GetCurrentMenu();
}

MenuType Top() {
    MenuItem* m = TopItem();
    return m ? m->GetMenuType() : MenuType::MENU_DEFAULT;
}

MenuType TopPopup() {
    UIManager* ui = UIManager::Instance();
    MenuItem* p = ui ? ui->GetTopPopup() : nullptr;
    return p ? p->GetMenuType() : MenuType::MENU_DEFAULT;
}

bool InTransition() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->IsMenuInTransition();
}

bool FadeClear() {
    Marrowick::Transition* t = Marrowick::Transition::Instance();
    // With no transition object there is nothing to cover the view, so that counts as clear.
    // Otherwise an idle fade is not enough: the screen's alpha must also have reached 0.
    return !t || (!t->IsInTransition() && t->QueuedFades() == 0 && (!t->Screen || t->Screen->color.a <= 0));
}

void Frames(engine::Application& app, int n) {
    for (int i = 0; i < n; ++i) app.Frame();
}

// May run no frame at all when the condition already holds. The last check comes after the final
// frame, so maxFrames of 3 allows up to four checks.
bool FramesUntil(engine::Application& app, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        app.Frame();
    }
    return done();
}

bool UntilSettled(engine::Application& app, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        app.Frame();
        // InTransition is also false when there is no UI manager, so the manager is tested
        // separately; otherwise a game that has not built its UI would pass as settled. The frame
        // comes first, giving earlier input a chance to act.
        if (UIManager::Instance() && !InTransition() && done()) return true;
    }
    return false;
}

std::optional<engine::Vector2> CentreOf(engine::Transform* t) {
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    if (!rect) return std::nullopt;
    const engine::Rect r = rect->WorldRect();
    return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
}

void TapAt(engine::Application& app, engine::Vector2 p, int frames) {
    // The time is relative to the engine clock, so frames must be large enough to carry the clock
    // past 0.02 s, or the tap is still pending on return.
    app.script().Tap(app.engine().time().time + 0.02, p);
    Frames(app, frames);
}

bool TapOnTop(engine::Application& app, const std::string& path, int frames) {
    MenuItem* top = TopItem();
    // The path is looked up from the popup when one shows, so objects of the menu beneath it are
    // not found. A miss returns before any frame runs.
    auto at = top ? CentreOf(top->transform()->Find(path)) : std::nullopt;
    if (!at) return false;
    TapAt(app, *at, frames);
    return true;
}

void PressKey(engine::Application& app, engine::KeyCode key, int frames) {
    app.script().Key(app.engine().time().time + 0.02, key);
    Frames(app, frames);
}

bool Shot(engine::Application& app, const fs::path& dir, const std::string& name) {
    Frames(app, 2);
    fs::create_directories(dir);
    return app.SaveScreenshot((dir / (name + ".png")).string());
}

fs::path ShotsDir(const std::string& area) {
    const fs::path dir = fs::path(MW_BINARY_DIR) / "screenshots" / area;
    fs::create_directories(dir);
    return dir;
}

}  // namespace harness
