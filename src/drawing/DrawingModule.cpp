/*
 * Draws strokes on the board as lines taken from a shared pool, either live from a
 * DrawController's record or as a timed replay of a stored drawing. Live strokes pass through
 * OnStrokeBegin, OnStrokePoint and OnStrokeEnd into BeginLine, AddLinePoint and EndStroke; any
 * other change of the record arrives at OnStrokesReset, which rebuilds the board. `colorList` has
 * one entry per stroke, and the min and max vectors hold running bounds, from which the capture
 * rectangle is made. A replay takes over the same pool and sets `showsReplay_`, so the next live
 * stroke first restores the record's lines. After OnEndResult the stroke callbacks and captures do
 * nothing until OnEnable.
 */
#include "drawing/DrawingModule.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/Logger.h"
#include "drawing/DrawController.h"
#include "drawing/DrawingFiles.h"
#include "drawing/LineRenderersPool.h"
#include "drawing/Seams.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Renderers.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Screen.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"

namespace Marrowick {
using engine::Vector2;
using engine::Vector3;
using Quillfen::Utilities::Logger;

namespace {
float Distance(Vector3 a, Vector3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Distance in x and y from p to the endless line through a and b. For p (1,1), a (0,0) and b (2,0)
// the cross product is 2 and the length 2, giving 1. When a and b coincide, as in a closed stroke,
// there is no line and the distance to the point is used.
float PointLineDistance(Vector3 p, Vector3 a, Vector3 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len == 0) return Distance(p, a);
    return std::fabs(dy * p.x - dx * p.y + b.x * a.y - b.y * a.x) / len;
}

// Ramer-Douglas-Peucker: for each span the point farthest from its chord is kept and splits the
// span in two, until no point lies farther off than `tol`. The caller must mark the two end points
// itself.
void Rdp(const std::vector<Vector3>& pts, size_t first, size_t last, float tol, std::vector<bool>& keep) {
    // Iterative, so a long stroke cannot run the stack out.
    std::vector<std::pair<size_t, size_t>> work{{first, last}};
    while (!work.empty()) {
        auto [a, b] = work.back();
        work.pop_back();
        float best = 0;
        size_t index = a;
        for (size_t i = a + 1; i < b; ++i) {
            float d = PointLineDistance(pts[i], pts[a], pts[b]);
            if (d > best) {
                best = d;
                index = i;
            }
        }
        if (best > tol && index != a) {
            keep[index] = true;
            work.push_back({a, index});
            work.push_back({index, b});
        }
    }
}

std::mt19937& Random() {
    // Seeded once, on first use, and shared by later picks.
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

}  // namespace

// Keeps a width curve whose key times are fractions of the stroke's length so far. Every new point
// makes the stroke longer, so the earlier keys are moved back before the new one goes in at 1.
// With steps of 3 and then 1, the second point's key moves from 1 to 3/4. The first point adds no
// key; the second adds both the start key, at `minWidth`, and its own.
void CurveAnimationData::AddPointWidth(Vector3 pos, float minWidth, float force) {
    if (!listCurvePoint.empty()) {
        totalWidth += Distance(listCurvePoint.back().pos, pos);
        if (curve.Length() > 1) {
            std::vector<engine::WidthKey> keys = curve.Keys();
            float along = 0;
            // Key k belongs to curve point k, so the two lists must grow together; key 0 stays at
            // time 0.
            for (size_t k = 1; k < keys.size() && k < listCurvePoint.size(); ++k) {
                along += Distance(listCurvePoint[k - 1].pos, listCurvePoint[k].pos);
                keys[k].time = totalWidth > 0 ? along / totalWidth : 0;
            }
            curve.SetKeys(std::move(keys));
        } else {
            curve.AddKey(0, minWidth);
        }
        curve.AddKey(1, (force + 1) * minWidth);
    }
    listCurvePoint.push_back({pos, force});
}

// The end points always stay. With tolerance 0.05, the points (0,0), (1,0.01), (2,0) become the
// two ends, while a middle point at (1,0.1) would be kept. Fewer than three points come back
// unchanged.
std::vector<Vector3> SimplifyLine(const std::vector<Vector3>& points, float tolerance) {
    if (points.size() < 3) return points;
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    Rdp(points, 0, points.size() - 1, tolerance, keep);
    std::vector<Vector3> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}

void DrawingModule::OnEnable() {
    isGameEnded = false;
    Attach();
    // The board shows the record as it stands (an attempt left and taken up again).
    if (auto* record = attached_.Get(); record && record->linesData.LinesCount() > 0) Rebuild(record->linesData);
}

void DrawingModule::OnDisable() {
    // The view must leave the record before the board is emptied, so no stroke callback reaches a
    // disabled board.
    Detach();
    ResetAll();
}

void DrawingModule::OnDestroy() { Detach(); }

void DrawingModule::Attach() {
    // Already registered with this record, or there is none on either side; going on would add the
    // view twice.
    if (attached_.Get() == strokeRecord) return;
    Detach();
    if (!strokeRecord) return;
    strokeRecord->AddView(this);
    attached_ = engine::Ref<DrawController>(strokeRecord);
}

void DrawingModule::Detach() {
    // `attached_`, not `strokeRecord`, names the record that holds this view, since `strokeRecord`
    // may have been changed since Attach.
    if (auto* record = attached_.Get()) record->RemoveView(this);
    attached_ = nullptr;
}

void DrawingModule::StopAmbience() {
    if (auto* amb = drawingAmb.Get()) amb->Stop();
    drawingAmb = nullptr;
}

void DrawingModule::StopReplay() {
    if (replay_) StopRoutine(replay_);
    replay_ = {};
    // Answers still on their way compare their number with this one, so raising it makes them
    // stale as well.
    ++requestSerial_;
}

void DrawingModule::ResetAll() {
    StopReplay();
    // A stroke cut off by a reset ends here, its sound with it.
    StopAmbience();
    ClearBoard();
    colorsCount.clear();
    showsReplay_ = false;
}

// No lines on the board and no stroke bounds; the colour tallies stay.
void DrawingModule::ClearBoard() {
    // With no stroke open, points that still arrive are ignored by AddLinePoint until the next
    // BeginLine.
    isTouchDown = false;
    lineRenderer = nullptr;
    if (auto* pool = LineRenderersPool::Instance(); pool && !LineRenderersPool::isDestroyed) pool->DeactiveAll();
    colorList.clear();
    minVectors.clear();
    maxVectors.clear();
    sortOrder = 0;
}

void DrawingModule::EraseButtonPressed(bool isEraseAll) {
    StopReplay();
    if (isEraseAll) {
        ResetAll();
        return;
    }
    // The board of a stroke record follows the record's own undo (OnStrokesReset).
    if (attached_) return;
    // A stroke in progress is closed first, uncounted, and then removed like a finished one.
    if (isTouchDown) EndStroke(false, gameData ? gameData->ColorIndex() : 0);
    if (auto* pool = LineRenderersPool::Instance(); pool && !LineRenderersPool::isDestroyed) pool->DeactiveLast();
    lineRenderer = nullptr;
    // The bounds are cumulative, so dropping the last pair brings back the bounds of the drawing
    // before that stroke.
    if (!minVectors.empty()) minVectors.pop_back();
    if (!maxVectors.empty()) maxVectors.pop_back();
    if (!colorList.empty()) colorList.pop_back();
    sortOrder = std::max(0, sortOrder - 1);
}

const ColorItem* DrawingModule::ColorItemOf(int id) const {
    if (!shopData) return nullptr;
    if (const ColorItem* item = shopData->GetColorItemFromColorID(id)) return item;
    // An id no colour has (an old or synced record): the first picker colour.
    if (const ColorItem* item = shopData->GetColorItemFromPickerIndex(0)) return item;
    return shopData->colorItems.empty() ? nullptr : &shopData->colorItems.front();
}

engine::LineRenderer* DrawingModule::GetNewLineRenderer(int id) {
    auto* pool = LineRenderersPool::Instance();
    if (!pool || LineRenderersPool::isDestroyed) return nullptr;
    engine::LineRenderer* line = pool->GetActice();
    // A pooled line may still carry the points, colour and pressure widths of a former stroke, so
    // all of these are set anew.
    line->SetPositionCount(0);
    line->SetTextureMode(engine::LineTextureMode::Tile);
    const ColorItem* item = ColorItemOf(id);
    std::shared_ptr<engine::Material> material;
    if (item && !item->material.empty()) material = engine::GfxAssets::FindMaterial(item->material);
    line->SetMaterial(material);
    const engine::Color color = item ? item->color : engine::Color::Black();
    line->SetStartColor(color);
    line->SetEndColor(color);
    line->SetNumCornerVertices(90);
    line->SetNumCapVertices(12);  // round ends: a tap shows as a dot, a stroke has no square corners
    line->SetWidthMultiplier(1);
    line->SetWidthCurve(engine::WidthCurve::Constant(lineWidth));
    return line;
}

// Opens a stroke and adds its first point. The colour is listed even when the pool gives no line,
// which keeps `colorList` in step with the record's strokes.
void DrawingModule::BeginLine(int colorIndex, Vector2 first) {
    isTouchDown = true;
    colorList.push_back(colorIndex);
    lineRenderer = GetNewLineRenderer(colorIndex);
    if (lineRenderer) lineRenderer->sortingOrder = sortOrder;
    ++sortOrder;
    lastPoint = {0, 0, 0};
    // The flag is needed because a stroke may start at (0,0), which would otherwise look like no
    // movement from the cleared `lastPoint`.
    hasLastPoint = false;
    if (!minVectors.empty()) {
        // The new stroke starts from the bounds of all strokes before it, so the last pair always
        // covers the whole drawing.
        minVectors.push_back(minVectors.back());
        maxVectors.push_back(maxVectors.back());
    } else {
        minVectors.push_back(first);
        maxVectors.push_back(first);
    }
    // Pressure widths belong to one stroke; a stylus gets a new curve with its first point.
    curve.reset();
    AddLinePoint(first);
}

void DrawingModule::AddLinePoint(Vector2 point) {
    if (!isTouchDown || !lineRenderer) return;
    const engine::Touch touch = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0) : engine::Touch{};
    const bool stylus = touch.type == engine::TouchType::Stylus;
    if (stylus && !curve) curve = std::make_unique<CurveAnimationData>();
    const Vector3 p{point.x, point.y, 0};
    const bool moved = !hasLastPoint || p.x != lastPoint.x || p.y != lastPoint.y || p.z != lastPoint.z;
    // Repeated points add nothing, and a line at MAXIMUM_POINTS stops growing while the stroke
    // stays open.
    if (!moved || lineRenderer->positionCount() >= MAXIMUM_POINTS) return;
    lineRenderer->AddPosition(p);
    // Force runs up to 2: a fifth of the full pressure gives 1 and so twice `lineWidth`, and two
    // fifths or more give 2, three times the width. Without a pressure reading the last force is
    // used again.
    if (stylus && touch.maximumPossiblePressure > 0 && touch.pressure > 0)
        _touchForce = std::min(2.0f, touch.pressure * 5 / touch.maximumPossiblePressure);
    if (stylus && curve) {
        curve->AddPointWidth(p, lineWidth, _touchForce);
        lineRenderer->SetWidthCurve(curve->Curve());
    }
    lastPoint = p;
    hasLastPoint = true;
    // Only the last pair grows; the earlier pairs must stay as they are for the erase to go back
    // to.
    Vector2& mn = minVectors.back();
    Vector2& mx = maxVectors.back();
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
}

// `colorList` has no entry for the new stroke yet, so its size is compared with the strokes
// already recorded. The rebuild has to come before BeginLine, because it clears the board and
// would take the new line with it.
void DrawingModule::OnStrokeBegin(const Points& stroke) {
    if (isGameEnded || stroke.PointsCount() == 0) return;
    StopReplay();
    // A board that drifted from the record (a replay shown meanwhile) is drawn again first.
    if (auto* record = attached_.Get();
        record && (showsReplay_ || static_cast<int>(colorList.size()) != record->linesData.LinesCount()))
        Rebuild(record->linesData);
    BeginLine(stroke.colorIndex, stroke.Item(0));
}

void DrawingModule::OnStrokePoint(Vector2 point) {
    if (!isGameEnded) AddLinePoint(point);
}

void DrawingModule::OnStrokeEnd(const Points& stroke) {
    // `isTouchDown` is false when a reset cut the stroke off, and then there is nothing left to
    // end or count.
    if (!isGameEnded && isTouchDown) EndStroke(true, stroke.colorIndex);
}

void DrawingModule::OnStrokesReset(const PointsInfo& strokes) {
    if (isGameEnded) return;
    StopReplay();
    if (strokes.LinesCount() == 0) {
        ResetAll();  // an erase, or the undo of the only stroke: a new drawing
        return;
    }
    Rebuild(strokes);
    RaiseCaptureImage(true);  // the capture follows the strokes that remain (none: none)
}

// The board again from the record's strokes; the colour tallies keep what was drawn.
void DrawingModule::Rebuild(const PointsInfo& strokes) {
    showsReplay_ = false;
    ClearBoard();
    for (const Points& stroke : strokes.data) {
        // An empty stroke gets no line but still an entry, or the sizes compared in OnStrokeBegin
        // would differ and each new stroke would rebuild the board.
        if (stroke.PointsCount() == 0) {
            colorList.push_back(stroke.colorIndex);  // one entry per recorded stroke
            continue;
        }
        BeginLine(stroke.colorIndex, stroke.Item(0));
        // BeginLine has already added the first point; its repeat here is dropped by the movement
        // check in AddLinePoint.
        for (const Vector2& p : stroke.points) AddLinePoint(p);
        // Uncounted, so a rebuild neither tallies the colours a second time nor raises a capture
        // for each stroke.
        EndStroke(false, stroke.colorIndex);
    }
}

// Closes the open stroke. `counted` is true for strokes the player finishes: these raise a capture
// and add to the colour tally, while rebuilt and erased ones only get simplified.
void DrawingModule::EndStroke(bool counted, int colorIndex) {
    if (isTouchDown && lineRenderer) {
        // Pressure strokes are not simplified, since their curve's keys were placed by the length
        // of the full line. Two points or fewer have nothing to drop.
        if (simplifyLine && lineRenderer->positionCount() > 2 && !curve)
            lineRenderer->SetPositions(SimplifyLine(lineRenderer->GetPositions(), tolerantLine));
    }
    if (isTouchDown && lineRenderer && counted) {
        RaiseCaptureImage(true);
        // Read after the simplification, so the tally counts the points that are left, not those
        // the finger gave.
        const int n = lineRenderer->positionCount();
        Logger::Important("Current Line points count: " + std::to_string(n), TAG);
        auto it = std::find_if(colorsCount.begin(), colorsCount.end(),
                               [&](const auto& e) { return e.first == colorIndex; });
        if (it == colorsCount.end()) colorsCount.push_back({colorIndex, n});
        else it->second += n;
    }
    StopAmbience();
    isTouchDown = false;
}

// Raises the capture event with the drawing's rectangle. Nothing is raised after the end of the
// game or with no active line; `forceCapture` passes over `readyToCapture` but not over those two
// conditions.
void DrawingModule::RaiseCaptureImage(bool forceCapture) {
    if (isGameEnded) return;
    auto* pool = LineRenderersPool::Instance();
    if (!pool || LineRenderersPool::isDestroyed || pool->CountActive() == 0) return;
    if (!readyToCapture && !forceCapture) return;
    readyToCapture = false;
    if (CaptureImageEvent) CaptureImageEvent->Raise(GetDrawingBoundary());
}

// Makes a square around the two corners, with a margin of `width` in pixels, and cuts it to the
// screen. With a margin of 10, corners (100,100) and (300,200) give w 220 and h 120; y1 moves down
// by 50 and h becomes 220, so the result is x 90, y 40, 220 by 220. Near a screen edge the cut can
// leave it no longer square.
engine::Rect DrawingModule::BoundaryFor(Vector2 a, Vector2 b, float width, float screenW, float screenH) {
    float x1 = std::max(0.0f, a.x), y1 = std::max(0.0f, a.y);
    float x2 = std::max(0.0f, b.x), y2 = std::max(0.0f, b.y);
    const float m = width * PIXELS_PER_UNIT;
    float w = 2 * m + (x2 - x1), h = 2 * m + (y2 - y1);
    if (w > h) {
        y1 -= ((x2 - x1) - (y2 - y1)) / 2;
        h = w;
    } else if (w < h) {
        x1 -= ((y2 - y1) - (x2 - x1)) / 2;
        w = h;
    }
    if (w + x1 > screenW) w = std::floor(screenW - x1);
    if (h + y1 > screenH) h = std::floor(screenH - y1);
    return {std::max(x1 - m, 0.0f), std::max(y1 - m, 0.0f), std::min(std::ceil(w), screenW),
            std::min(std::ceil(h), screenH)};
}

engine::Rect DrawingModule::GetDrawingBoundary() const {
    if (minVectors.empty()) return {0, 0, 0, 0};
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {0, 0, 0, 0};
    // The last pair covers every stroke on the board, so the rectangle holds the whole drawing and
    // not just the newest line.
    const Vector3 a = cam->WorldToScreenPoint({minVectors.back().x, minVectors.back().y, 0});
    const Vector3 b = cam->WorldToScreenPoint({maxVectors.back().x, maxVectors.back().y, 0});
    return BoundaryFor({a.x, a.y}, {b.x, b.y}, lineWidth, static_cast<float>(engine::Screen::width()),
                       static_cast<float>(engine::Screen::height()));
}

// The strokes and the colour are written once, by the stroke record; the board freezes.
void DrawingModule::OnEndResult(bool) {
    // This must come before `isGameEnded` is set, as RaiseCaptureImage refuses to work afterwards
    // and the last stroke would go without its capture.
    if (isTouchDown) EndStroke(true, colorList.empty() ? 0 : colorList.back());
    StopAmbience();
    isGameEnded = true;
}

// Writes the active lines as they stand on the board, after simplification, with the colours from
// `colorList`. A refused name or a failed write is logged and raised on StorageException.
void DrawingModule::SavePointsInfoToFile(const std::string& fileName) {
    auto* pool = LineRenderersPool::Instance();
    if (!pool || LineRenderersPool::isDestroyed) return;
    const auto safe = DrawingFiles::SafeName(fileName);
    if (!safe) {
        Logger::Error("Refused file name \"" + fileName + "\"", "[SavePointsInfoToFile]");
        if (StorageException) StorageException->Raise();
        return;
    }
    PointsInfo drawing;
    drawing.style = PointsInfo::STYLE::OLD;
    size_t index = 0;
    for (engine::LineRenderer* line : pool->Pools()) {
        // Inactive lines are skipped without moving `index`, so the first active line takes the
        // first colour.
        if (!line->gameObject()->activeSelf()) continue;
        Points stroke;
        for (const Vector3& p : line->GetPositions()) stroke.AddPoint({p.x, p.y});
        if (index < colorList.size()) {
            stroke.colorIndex = colorList[index];
        } else {
            Logger::Error("No colour for stroke " + std::to_string(index), "[SavePointsInfoToFile]");
            stroke.colorIndex = gameData ? gameData->ColorIndex() : 0;
        }
        drawing.AddPoints(stroke);
        ++index;
    }
    // An empty board writes no file, so strokes saved earlier under this name stay.
    if (drawing.LinesCount() == 0) return;
    const auto path = engine::Paths::PersistentDataPath() / (*safe + ".points");
    if (!DrawingFiles::WriteAtomic(path, drawing.ToJson())) {
        Logger::Error("Could not write " + path.string(), "[SavePointsInfoToFile]");
        if (StorageException) StorageException->Raise();
    }
}

// The colour with the most points, not the most strokes. On a tie the colour first drawn wins,
// because a later one must be strictly greater; with no tally the current colour is returned.
int DrawingModule::GetMostUsedColorID() const {
    int best = 0, result = -1;
    for (const auto& [id, count] : colorsCount)
        if (count > best) {
            best = count;
            result = id;
        }
    if (result == -1) return gameData ? gameData->ColorIndex() : 0;
    return result;
}

void DrawingModule::OnAutoDrawEventRaise(PointsInfo* drawing) {
    StopReplay();
    if (!drawing) return;
    // A copy, so the replay and a later restart do not depend on the caller's object.
    info = std::make_shared<PointsInfo>(*drawing);
    // -1 tells AutoDraw to use each stroke's own colour.
    colorID = -1;
    replay_ = StartRoutine(AutoDraw(info));
}

void DrawingModule::OnOtherDrawEventRaise(const std::string& itemName) {
    StopReplay();
    const std::string key = RoundInfo::ItemKey(itemName);
    // Taken after StopReplay, which raises the number; taken before it, the request's own answer
    // would count as stale.
    const uint64_t serial = requestSerial_;
    engine::Ref<DrawingModule> self(this);
    Seams::GetDrawingData(key, [self, serial, itemName](const std::string& text) {
        if (!self || self->requestSerial_ != serial) return;  // another request or a reset since
        try {
            self->StreamingAssetAutoDrawResponse(text);
        } catch (const std::exception& e) {
            Logger::Error(e.what(), "[item - " + itemName + "]");
            self->info.reset();
        }
    });
}

void DrawingModule::StreamingAssetAutoDrawResponse(const std::string& text) {
    if (text.empty()) return;
    auto drawing = std::make_shared<PointsInfo>();
    std::string error;
    if (!PointsInfo::FromJson(text, *drawing, &error)) {
        Logger::Error(error, "[StreamingAutoDraw]");
        info.reset();
        return;
    }
    const int n = shopData ? static_cast<int>(shopData->colorItems.size()) : 0;
    // One colour from the shop's list is picked at random for the whole drawing, in place of the
    // strokes' own colours.
    if (n > 0) {
        std::uniform_int_distribution<int> pick(0, n - 1);
        colorID = shopData->colorItems[static_cast<size_t>(pick(Random()))].ID;
    } else {
        colorID = 0;
    }
    // Kept for OnRestartDrawingEvent, which replays it in the same colour because `colorID` stays
    // set.
    info = drawing;
    if (replay_) StopRoutine(replay_);
    replay_ = StartRoutine(AutoDraw(info));
}

// Plays the last drawing again from its first point. Unlike StopReplay this leaves
// `requestSerial_` alone, so a drawing still being fetched may yet arrive and replace it.
void DrawingModule::OnRestartDrawingEvent() {
    if (replay_) StopRoutine(replay_);
    replay_ = {};
    if (!info) return;
    try {
        replay_ = StartRoutine(AutoDraw(info));
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[ResetDrawing]");
    }
}

// Draws one point per frame, so a stroke of 60 points takes 60 frames. The shared pointer is held
// by value, which keeps the drawing alive when `info` is replaced or reset meanwhile.
engine::Routine DrawingModule::AutoDraw(std::shared_ptr<PointsInfo> drawing) {
    showsReplay_ = true;
    // Only the lines go; `colorList` and the bounds still describe the strokes before the replay,
    // which is why OnStrokeBegin checks `showsReplay_`.
    if (auto* pool = LineRenderersPool::Instance(); pool && !LineRenderersPool::isDestroyed) pool->DeactiveAll();
    for (const Points& stroke : drawing->data) {
        engine::LineRenderer* line = GetNewLineRenderer(colorID == -1 ? stroke.colorIndex : colorID);
        if (!line) break;
        for (const Vector2& p : stroke.points) {
            line->AddPosition({p.x + cameraOffset.x, p.y + cameraOffset.y, 0});
            co_await engine::EndOfFrame{};
        }
    }
    // The routine has reached its end, so the handle is dropped and a later StopReplay has no
    // routine to stop.
    replay_ = {};
}

}  // namespace Marrowick
