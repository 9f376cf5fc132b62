/*
 * Turns a drawing's image into one guess and sends it to the guess hub. Start subscribes to guess
 * requests, loads the model and sizes the score buffer by the round's catalogs, so roundInfo has
 * to be set before then. For each request the pixels become floats, the interpreter scores every
 * class, and the best label is matched against the level's item before the name is dispatched.
 * Load and inference errors are logged, and no answer is sent.
 */
#include "recognition/TensorModel.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <utility>

#include "core/Logger.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Paths.h"
#include "progress/RoundInfo.h"
#include "core/events/EventListener.h"
#include "core/HapticFeedback.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void TensorModel::Start() {
    if (auto* hub = AIGuessing::EventListener::Instance()) {
        hub->StartGuessingEvent.Add(this, &TensorModel::PredictClass);
        subscribed_ = true;
    }
    LoadModel(MODEL_NAME);
    InitOutput();
}

// Unsubscribes first, so the hub can't call into a destroyed component.
void TensorModel::OnDestroy() {
    if (auto* hub = AIGuessing::EventListener::Instance(); hub && subscribed_)
        hub->StartGuessingEvent.Remove(this, &TensorModel::PredictClass);
    subscribed_ = false;
    if (interpreter) interpreter->Dispose();
    interpreter.reset();
    output.clear();
}

std::filesystem::path TensorModel::ResourcePath(const std::string& name) {
    std::filesystem::path packaged = engine::Paths::PackagedDataPath();
    // A path such as "data/StreamingAssets/" has an empty filename; its parent is
    // "data/StreamingAssets", which the next check recognises and turns into "data/Resources".
    if (packaged.filename().empty()) packaged = packaged.parent_path();  // a trailing separator
    if (packaged.filename() == "StreamingAssets") return packaged.parent_path() / "Resources" / name;
    return packaged / "Resources" / name;
}

void TensorModel::LoadModel(const std::string& modelName) {
    const auto path = ResourcePath(modelName + ".tflite");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Logger::Error("Model resource " + modelName + " not found at " + path.string(), TAG);
        // Drops any model loaded earlier, so a failed load never leaves the old one answering.
        interpreter.reset();
        return;
    }
    LoadModelBytes(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

// The new interpreter is kept only after both setup calls succeed. On failure the member stays
// null, and PredictClass then returns without an answer.
void TensorModel::LoadModelBytes(std::vector<uint8_t> bytes) {
    interpreter.reset();
    try {
        auto next = std::make_unique<Interpreter>(std::move(bytes));
        // One image of 64 x 64 with one channel, 4096 floats in all, which is what ImageToInput
        // yields for such an image. The resize has to come before the tensors are allocated.
        const int shape[] = {1, 64, 64, 1};
        next->ResizeInputTensor(0, shape);
        next->AllocateTensors();
        interpreter = std::move(next);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
    }
}

// Has to run again whenever the labels change, since the buffer holds one score per catalog entry.
void TensorModel::InitOutput() { output.assign(roundInfo ? roundInfo->catalogs.size() : 0, 0.0f); }

std::vector<float> TensorModel::ImageToInput(const engine::Bitmap& image) {
    const int w = image.Width(), h = image.Height();
    std::vector<float> input(static_cast<size_t>(w) * static_cast<size_t>(h));
    size_t k = 0;
    // Bitmap rows count from the bottom, so the loop starts at the last one. A 2 x 2 image is read
    // as (0,1), (1,1), (0,0), (1,0).
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            engine::Color32 c = image.GetPixel(x, y);
            // Only exact, opaque white is background: a red of 254 already counts as ink, so soft
            // stroke edges become as strong as the stroke itself.
            const bool white = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
            input[k++] = white ? -1.0f : 0.0f;
        }
    return input;
}

namespace {
// Returns a view into its argument, so the text behind it must outlive the result. For "  cat "
// the bounds are 2 and 4, giving length 3.
std::string_view TrimView(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
}  // namespace

// Compares whole names: for "Cat, House Cat" the item "house cat" matches on the second pass,
// while "house" matches nothing.
bool TensorModel::LabelMatches(const std::string& label, const std::string& itemName) {
    const std::string item = Lower(std::string(TrimView(itemName)));
    if (item.empty()) return false;
    const std::string lower = Lower(label);
    std::string_view rest = lower;
    while (true) {
        const size_t comma = rest.find(',');
        // Without a further comma, substr takes all that remains, so the last name is tested
        // before the loop gives up.
        if (TrimView(rest.substr(0, comma)) == item) return true;
        if (comma == std::string_view::npos) return false;
        rest.remove_prefix(comma + 1);
    }
}

std::string TensorModel::FirstName(const std::string& text) { return text.substr(0, text.find(',')); }

void TensorModel::PredictClass(engine::Texture2D* image) {
    if (!image) return;
    // Cleared before the checks below, so a request that fails can't leave the previous guess
    // looking current.
    ForgetLastGuess();
    if (!interpreter || !roundInfo) return;
    // Bounds the search by both lists, so each index is valid for the scores and for the labels.
    const size_t n = std::min(output.size(), roundInfo->catalogs.size());
    if (n == 0) return;
    std::string name;
    bool correct = false;
    try {
        std::vector<float> input = ImageToInput(image->GetBitmap());
        // Matched on the language-independent name; the displayed form is what is passed on.
        const std::string exactName = roundInfo->GetExactCurrentItemName();
        const std::string itemName = roundInfo->GetCurrentItemName();
        interpreter->SetInputTensorData(0, input);
        interpreter->Invoke();
        interpreter->GetOutputTensorData(0, output);

        std::vector<std::pair<float, int>> scores;
        scores.reserve(n);
        for (size_t i = 0; i < n; ++i) scores.emplace_back(output[i], static_cast<int>(i));
        // Highest score first, and only the front is used: scores 0.1, 0.7, 0.2 select class 1.
        // Equal scores have no fixed order.
        std::sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const int best = scores.front().second;
        const std::string& label = roundInfo->catalogs[static_cast<size_t>(best)];
        std::string text = Lower(label);
        correct = LabelMatches(text, exactName);
        if (correct) {
            HapticFeedback::Generate(HapticFeedback::HapticTypes::Success);
            // The dialog recognises a right guess by this displayed name, so it replaces the
            // label's own wording.
            text = itemName;
        }
        lastLabel_ = label;
        lastScore_ = scores.front().first;
        name = FirstName(text);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
        return;
    }
    // Dispatched outside the try block, so an exception from a listener isn't logged as a
    // classifier failure.
    if (auto* hub = AIGuessing::EventListener::Instance()) hub->DispatchPredictionReturn(name, correct);
}

}  // namespace Marrowick
