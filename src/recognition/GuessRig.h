#pragma once
// A headless drawing screen from the template "GuessRig": the main camera at the world origin with
// half-height 12, a drawing area collider wired to DrawController, the recognition canvas
// with its depth-only camera, the guess hub, the classifier and the speech bubble. Drawings
// are replayed as touches (screen pixels) through the event system, frame by frame on the
// virtual clock, as a player's finger would go. Used by the classify command, tests and
// benchmarks. While it lives the level table holds its one item (restored afterwards).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "drawing/Points.h"
#include "engine/core/Math.h"
#include "core/LevelInfoParams.h"

namespace engine {
class Engine;
class GameObject;
class GraphicsDevice;
}  // namespace engine

namespace AIGuessing {
class DrawCanvas;
class EventListener;
}  // namespace AIGuessing

namespace Marrowick {
class DrawController;
class PredictionDialog;
class RoundInfo;
class SaveGameData;
class ShopData;
class TensorModel;

class GuessRig {
public:
    static constexpr const char* TEMPLATE = "GuessRig";

    struct Options {
        int screenWidth = 1080, screenHeight = 1920;
        std::string item = "apple";       // the level's item
        std::vector<std::string> labels;  // class order; empty: labels.txt next to the model
        std::filesystem::path modelFile;  // empty: the built-in resource "models/model_middle"
        float frameTime = 1.0f / 60;
        bool withModel = true;  // false: no classifier in the scene
    };

    explicit GuessRig(const Options& options);
    ~GuessRig();
    GuessRig(const GuessRig&) = delete;
    GuessRig& operator=(const GuessRig&) = delete;

    // False (with the reason) when no headless graphics device could be made.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // Runs n frames, feeding the scripted touches.
    void Frames(int n);
    // Replays the drawing as touches, one point per frame, strokes a few frames apart;
    // before the last stroke it waits until a guess may be asked for again, so the last
    // stroke's guess covers the whole drawing (unless waitForGuess is false).
    void PlayTouches(const PointsInfo& drawing, bool waitForGuess = true);
    // Screen pixel of a world point through the main camera.
    engine::Vector2 WorldToScreen(engine::Vector2 world) const;

    DrawController* controller() const { return controller_; }
    AIGuessing::DrawCanvas* canvas() const { return canvas_; }
    TensorModel* model() const { return model_; }
    PredictionDialog* dialog() const { return dialog_; }
    AIGuessing::EventListener* hub() const { return hub_; }
    RoundInfo& roundInfo() { return *roundInfo_; }
    BasicEvent& correctEvent() { return *correct_; }
    int correctCount() const { return correctCount_; }
    engine::Engine& engineRef() { return *engine_; }

    // Labels of a labels.txt (one a line, blank lines skipped).
    static std::vector<std::string> ReadLabels(const std::filesystem::path& file);
    // The built-in model resource and its labels.
    static std::filesystem::path BuiltInModelPath();
    static std::filesystem::path BuiltInLabelsPath();

private:
    class CorrectCounter;
    bool ok_ = false;
    std::string error_;
    Options options_;
    std::optional<std::vector<LevelInfoParams>> previousLevels_;
    int previousScreenW_ = 0, previousScreenH_ = 0;
    std::unique_ptr<engine::GraphicsDevice> ownDevice_;
    engine::GraphicsDevice* device_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
    int renderHook_ = 0;
    std::unique_ptr<RoundInfo> roundInfo_;
    std::unique_ptr<SaveGameData> saveData_;
    std::unique_ptr<ShopData> shopData_;
    std::unique_ptr<BasicEvent> correct_;
    int correctCount_ = 0;
    engine::Ref<DrawController> controller_;
    engine::Ref<AIGuessing::DrawCanvas> canvas_;
    engine::Ref<TensorModel> model_;
    engine::Ref<PredictionDialog> dialog_;
    engine::Ref<AIGuessing::EventListener> hub_;
    struct Script;
    std::unique_ptr<Script> script_;
};

// 64 x 64 red channel (row 0 at the bottom) of a drawing as the game makes it: the strokes
// stamped into the canvas (as a replay does), the square crop around the drawing's bounds,
// the bilinear reduction and the read-back. White (255) everywhere for an empty drawing.
// Makes a headless device when none exists.
std::vector<uint8_t> RenderDrawingTo64(const PointsInfo& drawing);
// The same for many drawings with one canvas (much faster per drawing).
std::vector<std::vector<uint8_t>> RenderDrawingsTo64(const std::vector<PointsInfo>& drawings);

}  // namespace Marrowick
