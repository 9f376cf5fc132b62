#pragma once
// Runs the drawing classifier on the guess hub's 64 x 64 images and sends back the best
// label's first name and whether it is the level's item.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "recognition/Interpreter.h"

namespace engine {
class Bitmap;
class Texture2D;
}  // namespace engine

namespace Marrowick {
class RoundInfo;

class TensorModel : public engine::Behaviour {
public:
    static constexpr const char* TAG = "[AIGUESSING]";
    static constexpr const char* MODEL_NAME = "models/model_middle";
    static constexpr int TOP_RESULTS = 1;

    RoundInfo* roundInfo = nullptr;
    std::unique_ptr<Interpreter> interpreter;
    std::vector<float> output;  // [1, N]

    void Start() override;
    void OnDestroy() override;

    // Reads the built-in resource "<modelName>.tflite"; failures are logged and leave it unloaded.
    void LoadModel(const std::string& modelName);
    void LoadModelBytes(std::vector<uint8_t> bytes);
    void InitOutput();
    void PredictClass(engine::Texture2D* image);

    // The last guess: the whole label chosen and its score (empty when no answer was sent).
    const std::string& LastLabel() const { return lastLabel_; }
    float LastScore() const { return lastScore_; }
    void ForgetLastGuess() {
        lastLabel_.clear();
        lastScore_ = 0;
    }

    // Where built-in resources live: "Resources" beside the packaged "StreamingAssets" folder,
    // else inside the packaged data folder.
    static std::filesystem::path ResourcePath(const std::string& name);

    // Rows from the top, columns from the left; pure white gives -1, anything else 0.
    static std::vector<float> ImageToInput(const engine::Bitmap& image);
    // Whether one of the label's comma-separated names is the item name, whole and ignoring case
    // and surrounding blanks; an empty item name matches nothing.
    static bool LabelMatches(const std::string& label, const std::string& itemName);
    // Text up to the first comma.
    static std::string FirstName(const std::string& text);

private:
    bool subscribed_ = false;
    std::string lastLabel_;
    float lastScore_ = 0;
};

}  // namespace Marrowick
