#pragma once
// Receives the drawing area's pointer events, records the strokes, paints them into the
// recognition canvas and asks for a guess at the end of a stroke (at most once a second).
#include <memory>
#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "drawing/Points.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Texture.h"

namespace engine {
class AudioSourceComponent;
class BaseEventData;
class PointerEventData;
}  // namespace engine

namespace AIGuessing {
class DrawCanvas;
class EventListener;
}  // namespace AIGuessing

namespace Marrowick {
class ShopData;
class SaveGameData;
class RoundInfo;

// A view of the drawing controller's strokes (the board's polylines): told as a stroke begins,
// grows and ends, and given the whole record again when it changed otherwise (undo, erase).
class StrokeView {
public:
    virtual ~StrokeView() = default;
    virtual void OnStrokeBegin(const Points& stroke) = 0;  // holds its first point
    virtual void OnStrokePoint(engine::Vector2 point) = 0;
    virtual void OnStrokeEnd(const Points& stroke) = 0;
    virtual void OnStrokesReset(const PointsInfo& strokes) = 0;
};

// The one record of the player's strokes: the drawing area's pointer events are the one gate,
// `linesData` the one list that the canvas stamps, the board's views draw, undo pops and the
// end of the attempt writes (once).
class DrawController : public engine::Behaviour {
public:
    static constexpr const char* TAG = "[AIGUESSING]";
    static constexpr float COUNT_DOWN_PREDICT = 1.0f;

    // Scene.
    ShopData* shopData = nullptr;
    SaveGameData* gameData = nullptr;
    RoundInfo* roundInfo = nullptr;
    engine::Ref<AIGuessing::DrawCanvas> canvasRenderer;
    std::shared_ptr<engine::RenderTexture> renderTexture;   // the canvas image
    std::shared_ptr<engine::RenderTexture> predictTexture;  // 64 x 64
    BasicEvent* CorrectPredictionEvent = nullptr;
    BasicEvent* ClosePickerEvent = nullptr;
    BasicEvent* StorageException = nullptr;

    // State.
    engine::Vector3 lastPosition;
    bool isTouchInside = false;
    bool isDrawing = false;
    engine::Vector2 minVector, maxVector;  // meaningful only while hasBounds
    bool hasBounds = false;                // nothing drawn since the last clear
    int strokePointerId = 0;               // the finger that began the stroke in progress
    PointsInfo linesData;
    Points currentPoint;
    bool isCorrect = false;
    float ticker = 0;
    engine::Ref<engine::AudioSourceComponent> drawingAmb;
    engine::RoutineHandle replayHandle;
    std::shared_ptr<PointsInfo> fakePointsData;
    std::shared_ptr<engine::Texture2D> predefinedPredictTex;  // 64 x 64, one 8-bit channel
    engine::Rect predefinedRect{0, 0, 64, 64};
    std::shared_ptr<engine::Texture2D> cachedTexture;  // the last crop, 8-bit RGB

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Views are told of every change of the record until removed.
    void AddView(StrokeView* view);
    void RemoveView(StrokeView* view);

    void OnTouchDown(engine::BaseEventData* data);
    void OnTouchDrag(engine::BaseEventData* data);
    void OnTouchUp(engine::BaseEventData* data);
    void OnTouchEnter(engine::BaseEventData* data);
    void OnTouchExit(engine::BaseEventData* data);

    void Clear();
    // The erase channel: all strokes, or the last one (the stroke in progress when there is one).
    void OnEraseEvent(bool isEraseAll);
    // Takes back the last stroke: the canvas, the bounds and the crop are made again from the
    // strokes that remain, and those are guessed on once a guess may be asked for again.
    void UndoLastStroke();
    void OnEndSession(bool isCorrect);
    void OnRequestAutoDraw(const std::string& itemName);
    void StreamingAssetAutoDrawResponse(const std::string& text);
    void OnAutoDrawItem(std::shared_ptr<PointsInfo> points);
    void OnResetFakeDrawing();
    void OnPredictionResponse(std::string itemName, bool isCorrect);
    void SavePointsInfoToFile(const std::string& fileName);

    void RaisePrediction();
    void GenerateCachedTexture();
    void UpdateRect(engine::Vector3 position);

    bool IsReplaying() const { return static_cast<bool>(replayHandle) && IsRoutineRunning(replayHandle); }

private:
    engine::Routine StartDrawing(std::shared_ptr<PointsInfo> drawing);
    void ApplyColor(int colorIndex);
    void StopReplay();
    void StopDrawingAmbience();
    void Repaint();
    void ForgetGuess();
    void ClearRecord(bool tellViews);
    void FinishStroke();
    void TellReset();
    void Subscribe();
    void Unsubscribe();
    bool IsStrokePointer(const engine::PointerEventData& e) const;
    engine::Ref<AIGuessing::EventListener> subscribedHub_;
    bool guessDue_ = false;  // the drawing changed by an undo inside the second: guessed when it is over
    std::vector<StrokeView*> views_;
};

// Item key of a display name: lower case, trimmed, spaces as "_".
std::string DrawingItemKey(const std::string& itemName);

}  // namespace Marrowick
