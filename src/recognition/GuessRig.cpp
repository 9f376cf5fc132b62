/*
 * Builds a drawing scene from a template, wires its components to data the rig owns, and steps the
 * engine by hand. Points become screen pixels, go into an input script, and are pumped into the
 * input system just before the engine step that consumes them. The constructor replaces static
 * state (level table, input, screen size), so the destructor has to tear the engine down before
 * restoring it. The batch renderer at the end uses the same scene without touches: it stamps
 * strokes straight into the canvas and reads back what the controller prepares for prediction.
 */
#include "recognition/GuessRig.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "recognition/GuessRigTemplate.h"
#include "drawing/CameraRaycaster.h"
#include "drawing/DrawCanvas.h"
#include "drawing/DrawController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Rendering.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Paths.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "core/events/EventListener.h"
#include "recognition/GuessComponents.h"
#include "recognition/PredictionDialog.h"
#include "recognition/TensorModel.h"

namespace Marrowick {
using engine::GameObject;
using engine::Vector2;

// Defined here so that the header needs no input script include.
struct GuessRig::Script {
    engine::InputScript input;
};

class GuessRig::CorrectCounter : public BasicEventListener {
public:
    // Not owned: it points at the rig's correctCount_, so the engine holding this component must
    // go before the rig's members do.
    int* count = nullptr;
    void OnEventRaised() override { ++*count; }
};

std::filesystem::path GuessRig::BuiltInModelPath() {
    return TensorModel::ResourcePath(std::string(TensorModel::MODEL_NAME) + ".tflite");
}
std::filesystem::path GuessRig::BuiltInLabelsPath() { return TensorModel::ResourcePath("models/labels.txt"); }

// A label's position in the result is its class index, and skipped blank lines take no index:
// "cat", an empty line, "dog" gives dog index 1. A file that can't be opened gives an empty list.
std::vector<std::string> GuessRig::ReadLabels(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    // Only trailing spaces and carriage returns are cut, so a file with Windows line ends reads
    // the same; leading blanks stay in the label.
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) out.push_back(line);
    }
    return out;
}

// Uses the current graphics device if there is one and otherwise makes a headless one that the rig
// owns. ok_ is set on the last line, so an early return leaves ok() false, and the scene pointers
// may then be null.
GuessRig::GuessRig(const Options& options) : options_(options), script_(std::make_unique<Script>()) {
    device_ = engine::GraphicsDevice::Current();
    if (!device_) {
        engine::GraphicsDeviceOptions o;
        o.headless = true;
        o.screenWidth = options.screenWidth;
        o.screenHeight = options.screenHeight;
        ownDevice_ = engine::GraphicsDevice::Create(o, &error_);
        device_ = ownDevice_.get();
    }
    if (!device_) return;
    // Saved before anything is changed, because the destructor puts these values back.
    previousScreenW_ = device_->ScreenWidth();
    previousScreenH_ = device_->ScreenHeight();
    previousLevels_ = GameSettings::Levels;
    if (device_->ScreenWidth() != options.screenWidth || device_->ScreenHeight() != options.screenHeight)
        device_->SetScreenSize(options.screenWidth, options.screenHeight);
    engine::Screen::SetSize(options.screenWidth, options.screenHeight);
    RegisterGuessComponents();
    // Input is static state, so it is reset here and again in the destructor to keep touches from
    // passing between one rig and the next.
    engine::Input::Reset();
    engine_ = std::make_unique<engine::Engine>();
    renderHook_ = engine::InstallRendering(*engine_, *device_, false);

    // The table gets a single entry, which is why level 0 is selected below.
    GameSettings::Levels = std::vector<LevelInfoParams>{{options.item, "", "", ""}};
    roundInfo_ = std::make_unique<RoundInfo>();
    saveData_ = std::make_unique<SaveGameData>();
    shopData_ = std::make_unique<ShopData>();
    correct_ = std::make_unique<BasicEvent>();
    roundInfo_->gameData = saveData_.get();
    roundInfo_->SetLevel(0);
    roundInfo_->catalogs = options.labels;
    // Labels must be in the order of the model's outputs. Without given labels they come from the
    // model's own folder: a modelFile of "m/a.tflite" reads "m/labels.txt".
    if (roundInfo_->catalogs.empty())
        roundInfo_->catalogs = ReadLabels(options.modelFile.empty() ? BuiltInLabelsPath()
                                                                    : options.modelFile.parent_path() / "labels.txt");

    // The screen itself is the template "GuessRig" (content/recognition/GuessRig.json); what
    // depends on this run is set here: the rig's own data, fresh images, the area's size.
    engine_->scenes().RegisterTemplate(TEMPLATE, nlohmann::json::parse(kGuessRigTemplate));
    GameObject* root = engine::Template::InstantiateNamed(TEMPLATE);
    if (!root) {
        error_ = "cannot build the template " + std::string(TEMPLATE);
        return;
    }
    hub_ = root->transform()->Find("GuessHub")->gameObject()->GetComponent<AIGuessing::EventListener>();

    // Canvas camera and brush.
    auto canvasImage = engine::RenderTexture::Create(768, 768);
    auto* canvasCam = root->transform()->Find("Canvas Camera")->gameObject()->GetComponent<engine::Camera>();
    // The camera draws into the same texture that the controller receives as renderTexture below,
    // which is how strokes reach the prediction.
    canvasCam->targetTexture = canvasImage;
    canvas_ = root->transform()->Find("DrawCanvas")->gameObject()->GetComponent<AIGuessing::DrawCanvas>();
    canvas_->clearTexture = engine::Texture2D::Solid({255, 255, 255, 255});
    canvas_->Init();

    // Drawing area over the whole screen.
    GameObject* area = root->transform()->Find("DrawingArea")->gameObject();
    // The height of 24 is twice the camera's half-height of 12, and the width follows the screen's
    // shape: 1080 x 1920 gives 24 * 1080 / 1920 = 13.5.
    area->GetComponent<engine::BoxCollider2D>()->size = {24.0f * options.screenWidth / options.screenHeight, 24};
    controller_ = area->GetComponent<DrawController>();
    controller_->roundInfo = roundInfo_.get();
    controller_->gameData = saveData_.get();
    controller_->shopData = shopData_.get();
    controller_->renderTexture = canvasImage;
    // 64 x 64 is the input size that TensorModel sets on its interpreter.
    controller_->predictTexture = engine::RenderTexture::Create(64, 64, 0);
    controller_->CorrectPredictionEvent = correct_.get();

    auto* counter = area->AddComponent<CorrectCounter>();
    counter->count = &correctCount_;
    counter->Event = correct_.get();
    correct_->RegisterListener(counter);

    // Classifier.
    if (options.withModel) {
        GameObject* modelGo = root->transform()->Find("TensorModel")->gameObject();
        model_ = modelGo->GetComponent<TensorModel>();
        // Set before the object is activated, because TensorModel::Start sizes its output by the
        // number of catalogs.
        model_->roundInfo = roundInfo_.get();
        modelGo->SetActive(true);
    }

    // Speech bubble (its label joins once the scene has one).
    auto* dialog = root->transform()->Find("Bubble")->gameObject()->GetComponent<PredictionDialog>();
    // Switching the dialog off and on runs OnEnable again with roundInfo in place, so the prompt
    // contains the item's name.
    dialog->SetEnabled(false);
    dialog->roundInfo = roundInfo_.get();
    dialog->SetEnabled(true);
    dialog_ = dialog;

    Frames(1);  // starts the classifier: loads the model
    // Start has just loaded the built-in model, so a custom one can only replace it after that
    // frame. The output is then cleared and sized to the labels again.
    if (model_ && !options.modelFile.empty()) {
        std::ifstream in(options.modelFile, std::ios::binary);
        model_->LoadModelBytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
        model_->InitOutput();
    }
    ok_ = true;
}

// Components hold raw pointers to the round data, the event and the counter. engine_ is declared
// before those members and would by default be destroyed after them, so it is reset explicitly
// first.
GuessRig::~GuessRig() {
    if (engine_ && device_) engine::UninstallRendering(*engine_, *device_, renderHook_);
    engine_.reset();
    engine::Input::Reset();
    // A null device means that the constructor returned before saving the level table, so there is
    // nothing to restore.
    if (device_) {
        GameSettings::Levels = previousLevels_;
        // Only a borrowed device gets its old size back; an owned one ends with the rig.
        if (!ownDevice_ && (previousScreenW_ != options_.screenWidth || previousScreenH_ != options_.screenHeight)) {
            device_->SetScreenSize(previousScreenW_, previousScreenH_);
            engine::Screen::SetSize(previousScreenW_, previousScreenH_);
        }
    }
}

void GuessRig::Frames(int n) {
    const float dt = options_.frameTime;
    for (int i = 0; i < n; ++i) {
        // Pumps up to the time this step will reach, so touches due within the frame are queued
        // before the engine runs it.
        script_->input.Pump(engine_->time().time + dt);
        engine::Input::BeginFrame();
        engine_->Step(dt);
    }
}

Vector2 GuessRig::WorldToScreen(Vector2 world) const {
    engine::Camera* cam = engine::Camera::main();
    // Without a main camera the point comes back unconverted.
    if (!cam) return world;
    engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

// Looks for the last stroke that has points first, so that trailing empty strokes don't take the
// place of the one to wait for. A drawing without points only runs the two closing frames.
void GuessRig::PlayTouches(const PointsInfo& drawing, bool waitForGuess) {
    const double dt = options_.frameTime;
    int lastNonEmpty = -1;
    for (int i = 0; i < drawing.LinesCount(); ++i)
        if (drawing.data[static_cast<size_t>(i)].PointsCount() > 0) lastNonEmpty = i;
    for (int i = 0; i <= lastNonEmpty; ++i) {
        const Points& stroke = drawing.data[static_cast<size_t>(i)];
        if (stroke.PointsCount() == 0) continue;
        // Waits for the controller's ticker to run down, but for 200 frames at most (about 3.3
        // seconds at 60 frames a second), so a ticker that never ends can't hang the replay.
        if (waitForGuess && i == lastNonEmpty)
            for (int guard = 0; guard < 200 && controller_->ticker > 0; ++guard) Frames(1);
        std::vector<Vector2> screen;
        for (const Vector2& p : stroke.points) screen.push_back(WorldToScreen(p));
        if (screen.size() == 1) screen.push_back(screen.front());  // a tap
        // Starting half a frame ahead puts each point in the middle of a frame, at 0.5, 1.5, 2.5
        // frames and so on. Rounding of the clock then can't push two points into one frame.
        const double start = engine_->time().time + dt * 0.5;
        script_->input.Stroke(start, screen, dt);
        // Three frames beyond the number of points let the stroke end before the next begins: 10
        // points run 13 frames.
        Frames(static_cast<int>(screen.size()) + 3);
    }
    Frames(2);
}

std::vector<std::vector<uint8_t>> RenderDrawingsTo64(const std::vector<PointsInfo>& drawings) {
    // Prefilled with white, so a drawing that is skipped or a rig that fails still gives a full 64
    // x 64 result.
    std::vector<std::vector<uint8_t>> results(drawings.size(), std::vector<uint8_t>(64 * 64, 255));
    GuessRig::Options o;
    // Any non-empty list will do here; it keeps the constructor from reading a labels file.
    o.labels = {"none"};
    o.withModel = false;
    GuessRig rig(o);
    if (!rig.ok()) return results;
    DrawController* c = rig.controller();
    AIGuessing::DrawCanvas* canvas = rig.canvas();
    for (size_t d = 0; d < drawings.size(); ++d) {
        // The canvas and controller are reused, so what the previous drawing left is cleared.
        // Dropping cachedTexture lets the check after RaisePrediction tell whether this drawing
        // produced one.
        c->Clear();
        c->isCorrect = false;
        c->cachedTexture.reset();
        canvas->SetColorInfo(engine::Color::Black(), nullptr);
        bool any = false;
        for (const Points& stroke : drawings[d].data) {
            if (stroke.PointsCount() == 0) continue;
            // Starting at the first point makes the first segment zero length, so a one-point
            // stroke still gets a stamp. Points A, B, C draw A-A, A-B and B-C.
            Vector2 last = stroke.Item(0);
            for (const Vector2& p : stroke.points) {
                canvas->Draw({last.x, last.y, 0}, {p.x, p.y, 0});
                // Touches would normally report the bounds; here each point has to be added by
                // hand, since the crop is taken around them.
                c->UpdateRect({p.x, p.y, 0});
                last = p;
                any = true;
            }
        }
        if (!any) continue;
        rig.Frames(1);  // the canvas camera renders the stamps
        c->RaisePrediction();
        if (!c->cachedTexture || !c->predefinedPredictTex) continue;
        const engine::Bitmap& img = c->predefinedPredictTex->GetBitmap();
        // Keeps the bitmap's row order: pixel (5, 2) lands at 2 * 64 + 5 = 133.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) results[d][static_cast<size_t>(y) * 64 + x] = img.GetPixel(x, y).r;
    }
    return results;
}

// A batch of one gives exactly one result, so front() is valid. Each call builds a whole rig.
std::vector<uint8_t> RenderDrawingTo64(const PointsInfo& drawing) { return RenderDrawingsTo64({drawing}).front(); }

}  // namespace Marrowick
