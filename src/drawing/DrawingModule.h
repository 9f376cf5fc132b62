#pragma once
// Draws the player's strokes as polylines from the line pool: a view of the drawing
// controller's one stroke record (`strokeRecord`), stroke by stroke as they are drawn
// (stylus pressure widens the line) and again as a whole after an undo or an erase; asks
// for a capture of the drawing's area after every stroke and every undo; replays stored and
// prepared drawings one point per frame; at the end of a level it freezes. It gates no
// touch, plays no sound and writes no file: the record does.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/Channels.h"
#include "drawing/DrawController.h"
#include "drawing/Points.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Polyline.h"

namespace engine {
class AudioSourceComponent;
class LineRenderer;
}  // namespace engine

namespace Marrowick {
class ShopData;
class SaveGameData;
class RoundInfo;
struct ColorItem;

// Width of a stylus stroke along its length.
class CurveAnimationData {
public:
    struct CurveAnimationPointData {
        engine::Vector3 pos;
        float force = 0;
    };
    float totalWidth = 0;  // the stroke's running length in world units
    engine::WidthCurve curve;
    std::vector<CurveAnimationPointData> listCurvePoint;

    void AddPointWidth(engine::Vector3 pos, float minWidth, float force);
    const engine::WidthCurve& Curve() const { return curve; }
};

// Ramer-Douglas-Peucker: the points that stay within `tolerance` of the original line.
std::vector<engine::Vector3> SimplifyLine(const std::vector<engine::Vector3>& points, float tolerance);

class DrawingModule : public engine::Behaviour, public StrokeView {
public:
    static constexpr int MAXIMUM_POINTS = 1024;
    static constexpr float PIXELS_PER_UNIT = 100;
    static constexpr const char* TAG = "[Quillfen]";

    // Scene.
    engine::Vector2 cameraOffset{0, 0};
    ShopData* shopData = nullptr;
    SaveGameData* gameData = nullptr;
    RoundInfo* roundInfo = nullptr;
    BasicEvent* StorageException = nullptr;
    float lineWidth = 0.3f;
    float tolerantLine = 0.02f;
    bool simplifyLine = true;
    RectEvent* CaptureImageEvent = nullptr;
    engine::Ref<DrawController> strokeRecord;  // the strokes this board shows

    // State.
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<engine::Vector2> minVectors, maxVectors;
    bool isTouchDown = false;
    bool readyToCapture = false;
    bool isGameEnded = false;
    std::vector<int> colorList;
    std::vector<std::pair<int, int>> colorsCount;  // colour id, points; in order of first use
    std::shared_ptr<PointsInfo> info;
    int colorID = -1;
    float _touchForce = 0;
    engine::Vector3 lastPoint{0, 0, 0};
    bool hasLastPoint = false;  // the first point of a stroke is always taken, even at the origin
    std::unique_ptr<CurveAnimationData> curve;
    int sortOrder = 0;
    engine::Ref<engine::AudioSourceComponent> drawingAmb;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // StrokeView: the record's changes.
    void OnStrokeBegin(const Points& stroke) override;
    void OnStrokePoint(engine::Vector2 point) override;
    void OnStrokeEnd(const Points& stroke) override;
    void OnStrokesReset(const PointsInfo& strokes) override;

    void ResetAll();
    void EraseButtonPressed(bool isEraseAll);
    void OnAutoDrawEventRaise(PointsInfo* drawing);
    void OnOtherDrawEventRaise(const std::string& itemName);
    void StreamingAssetAutoDrawResponse(const std::string& text);
    void OnRestartDrawingEvent();
    void OnEndResult(bool isCorrect);
    void OnSaveDrawData() {}
    void SavePointsInfoToFile(const std::string& fileName);
    int GetMostUsedColorID() const;
    void RaiseCaptureImage(bool forceCapture);
    engine::Rect GetDrawingBoundary() const;
    engine::LineRenderer* GetNewLineRenderer(int colorID);

    // Screen-pixel form of the boundary for a screen of the given size (pure; for tests).
    static engine::Rect BoundaryFor(engine::Vector2 screenMin, engine::Vector2 screenMax, float lineWidth,
                                    float screenWidth, float screenHeight);
    bool IsReplaying() const { return static_cast<bool>(replay_) && IsRoutineRunning(replay_); }

private:
    engine::Routine AutoDraw(std::shared_ptr<PointsInfo> drawing);
    void StopReplay();
    void EndStroke(bool counted, int colorIndex);
    void BeginLine(int colorIndex, engine::Vector2 first);
    void AddLinePoint(engine::Vector2 point);
    void Rebuild(const PointsInfo& strokes);
    void ClearBoard();
    void Attach();
    void Detach();
    engine::Ref<DrawController> attached_;
    bool showsReplay_ = false;  // the pool shows a replay, not the record
    void StopAmbience();
    const ColorItem* ColorItemOf(int id) const;
    engine::RoutineHandle replay_;
    uint64_t requestSerial_ = 0;  // answers of an older prepared-drawing request are dropped
};

}  // namespace Marrowick
