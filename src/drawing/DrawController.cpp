/*
 * Records the player's strokes, paints them on the canvas and sends crops of the drawing out for
 * guessing. Touch events build currentPoint, FinishStroke moves it into linesData, and
 * RaisePrediction crops the bounds and dispatches a 64 by 64 image through the event hub, whose
 * answer returns to OnPredictionResponse. The ticker spaces out guesses, and guessDue_ remembers
 * one that an undo had to postpone. linesData, the bounds and the canvas image describe the same
 * drawing, so undo and clear change them together. A stored drawing can also be replayed onto the
 * canvas without entering the record.
 */
#include "drawing/DrawController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "core/Logger.h"
#include "core/Utils.h"
#include "drawing/DrawCanvas.h"
#include "drawing/DrawingFiles.h"
#include "drawing/Seams.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/Time.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Graphics.h"
#include "engine/platform/Paths.h"
#include "engine/ui/EventSystem.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "core/events/EventListener.h"

namespace Marrowick {
using engine::Vector2;
using engine::Vector3;
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::Utils;

std::string DrawingItemKey(const std::string& itemName) {
    std::string s = itemName;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // Trimming comes before the replacement, or outer spaces would turn into underscores: " Alarm
    // Clock " becomes "alarm_clock".
    s = s.substr(b, e - b);
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

void DrawController::OnEnable() {
    if (!predefinedPredictTex) predefinedPredictTex = engine::Texture2D::Create(64, 64, engine::TextureFormat::R8);
    Subscribe();
    linesData.style = PointsInfo::STYLE::NEW;
}

// The hub may come into the scene after the controller, or be replaced: checked every frame.
void DrawController::Subscribe() {
    auto* hub = AIGuessing::EventListener::Instance();
    // The same hub returns early, so the call each frame does not add the handler twice. With no
    // hub present the old subscription is left as it is.
    if (!hub || subscribedHub_ == hub) return;
    Unsubscribe();
    hub->OnPredictionReturn.Add(this, &DrawController::OnPredictionResponse);
    subscribedHub_ = hub;
}

void DrawController::Unsubscribe() {
    if (auto* hub = subscribedHub_.Get()) hub->OnPredictionReturn.Remove(this, &DrawController::OnPredictionResponse);
    subscribedHub_ = nullptr;
}

void DrawController::OnDisable() {
    StopDrawingAmbience();
    // OnTouchDown refuses to start while isDrawing is set, so a flag left over here would block
    // drawing after the controller is enabled again.
    isDrawing = false;
    Unsubscribe();
}

void DrawController::OnDestroy() { views_.clear(); }

void DrawController::AddView(StrokeView* view) {
    // A view registered twice would hear every stroke event twice, so duplicates are dropped, as
    // is null.
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void DrawController::RemoveView(StrokeView* view) { std::erase(views_, view); }

void DrawController::TellReset() {
    // The loop runs over a copy of the list, so a view may add or remove itself from its handler
    // without invalidating the iteration. The other notifications do the same.
    for (StrokeView* v : std::vector<StrokeView*>(views_)) v->OnStrokesReset(linesData);
}

void DrawController::Update() {
    Subscribe();
    if (ticker > 0) ticker -= engine::Time::deltaTime();
    // A postponed guess also waits for a stroke in progress to end, so it is not made from a
    // half-drawn line.
    if (guessDue_ && ticker <= 0 && !isDrawing) {
        ticker = COUNT_DOWN_PREDICT;
        RaisePrediction();
    }
}

void DrawController::ApplyColor(int colorIndex) {
    if (!canvasRenderer) return;
    const ColorItem* item = shopData ? shopData->GetColorItemFromColorID(colorIndex) : nullptr;
    if (!item) {
        // No such colour: paint in black, the default pen.
        canvasRenderer->SetColorInfo(engine::Color::Black(), nullptr);
        return;
    }
    std::shared_ptr<engine::Texture> tex;
    if (!item->texture.empty()) tex = engine::GfxAssets::FindTexture(item->texture);
    canvasRenderer->SetColorInfo(item->color, std::move(tex));
}

void DrawController::OnTouchDown(engine::BaseEventData* data) {
    auto* e = dynamic_cast<engine::PointerEventData*>(data);
    if (!e || isDrawing) return;  // a second finger neither starts nor restarts a stroke
    strokePointerId = e->pointerId;
    StopDrawingAmbience();
    drawingAmb = engine::Ref<engine::AudioSourceComponent>(Seams::PlayDrawingAmbience());
    if (ClosePickerEvent) ClosePickerEvent->Raise();
    isTouchInside = true;
    isDrawing = true;
    const int color = gameData ? gameData->ColorIndex() : 0;
    ApplyColor(color);
    currentPoint = Points{};
    currentPoint.colorIndex = color;
    Vector3 p = e->pointerPressRaycast.worldPosition;
    lastPosition = p;
    // A segment from the point to itself stamps one dot, so a mere tap leaves a mark.
    if (canvasRenderer) canvasRenderer->Draw(p, p);
    currentPoint.AddPoint({p.x, p.y});
    UpdateRect(p);
    for (StrokeView* v : std::vector<StrokeView*>(views_)) v->OnStrokeBegin(currentPoint);
}

bool DrawController::IsStrokePointer(const engine::PointerEventData& e) const {
    return isDrawing && e.pointerId == strokePointerId;
}

void DrawController::OnTouchDrag(engine::BaseEventData* data) {
    auto* e = dynamic_cast<engine::PointerEventData*>(data);
    // Points outside the area are skipped and lastPosition keeps the last one inside. When the
    // finger comes back in, the next drag joins the two with a straight line.
    if (!e || !IsStrokePointer(*e) || !isTouchInside) return;
    Vector3 p = e->pointerCurrentRaycast.worldPosition;
    if (canvasRenderer) canvasRenderer->Draw(lastPosition, p);
    lastPosition = p;
    UpdateRect(p);
    currentPoint.AddPoint({p.x, p.y});
    for (StrokeView* v : std::vector<StrokeView*>(views_)) v->OnStrokePoint({p.x, p.y});
}

void DrawController::OnTouchUp(engine::BaseEventData* data) {
    auto* e = dynamic_cast<engine::PointerEventData*>(data);
    if (!e || !IsStrokePointer(*e)) return;  // only the finger that began the stroke ends it, once
    // A finger lifted outside adds no final point, but the stroke recorded so far is still
    // finished below.
    if (isTouchInside) {
        Vector3 p = e->pointerCurrentRaycast.worldPosition;
        UpdateRect(p);
        if (canvasRenderer) canvasRenderer->Draw(lastPosition, p);
        currentPoint.AddPoint({p.x, p.y});
        for (StrokeView* v : std::vector<StrokeView*>(views_)) v->OnStrokePoint({p.x, p.y});
    }
    FinishStroke();
    // While the ticker runs, lifting the finger starts no new guess, so a burst of short strokes
    // does not dispatch one for each.
    if (ticker <= 0) {
        ticker = COUNT_DOWN_PREDICT;
        RaisePrediction();
    }
    StopDrawingAmbience();
}

// The stroke in progress joins the record as it stands.
void DrawController::FinishStroke() {
    // The stroke joins the record before the views are told, because they receive the stored entry
    // and not currentPoint.
    linesData.AddPoints(currentPoint);
    isTouchInside = false;
    isDrawing = false;
    for (StrokeView* v : std::vector<StrokeView*>(views_)) v->OnStrokeEnd(linesData.data.back());
}

void DrawController::OnEraseEvent(bool isEraseAll) {
    if (isEraseAll) Clear();
    else UndoLastStroke();
}

void DrawController::UndoLastStroke() {
    // A replay still running would go on drawing over the repainted canvas.
    StopReplay();
    if (isDrawing) {
        // The stroke in progress is the last one: it goes, the finished ones stay.
        isDrawing = false;
        isTouchInside = false;
        currentPoint = Points{};
        StopDrawingAmbience();
    } else if (!linesData.data.empty()) {
        linesData.data.pop_back();
    }
    // The repaint also rebuilds the bounds, which the guess below needs for its crop. The views
    // are told last, when record and canvas agree again.
    Repaint();
    ForgetGuess();
    TellReset();
    // With no strokes left there is nothing to guess, and guessDue_ stays cleared by ForgetGuess.
    if (linesData.LinesCount() == 0) return;
    if (ticker <= 0) {
        ticker = COUNT_DOWN_PREDICT;
        RaisePrediction();
    } else {
        guessDue_ = true;
    }
}

// The canvas and the bounds hold exactly the recorded strokes again.
void DrawController::Repaint() {
    // UpdateRect can only widen the bounds, so after a stroke is removed they have to be rebuilt
    // from nothing.
    hasBounds = false;
    minVector = maxVector = {0, 0};
    if (canvasRenderer) canvasRenderer->BeginRepaint();
    for (const Points& stroke : linesData.data) {
        if (stroke.PointsCount() == 0) continue;
        ApplyColor(stroke.colorIndex);
        // Starting from the stroke's own first point makes the first segment a dot, as OnTouchDown
        // drew it, and avoids a line from the previous stroke.
        Vector2 last = stroke.Item(0);
        for (const Vector2& point : stroke.points) {
            if (canvasRenderer) canvasRenderer->Draw({last.x, last.y, 0}, {point.x, point.y, 0});
            UpdateRect({point.x, point.y, 0});
            last = point;
        }
    }
    if (canvasRenderer) canvasRenderer->EndRepaint();
}

// What was guessed on is gone: its crop and its verdict with it.
void DrawController::ForgetGuess() {
    cachedTexture.reset();
    isCorrect = false;
    guessDue_ = false;
}

void DrawController::StopDrawingAmbience() {
    if (auto* amb = drawingAmb.Get()) amb->Stop();
    drawingAmb = nullptr;
}

void DrawController::OnTouchEnter(engine::BaseEventData* data) {
    auto* e = dynamic_cast<engine::PointerEventData*>(data);
    // During a stroke, other fingers crossing the edge must not change the flag; otherwise they
    // could cut off or resume the drawing finger's line.
    if (e && (!isDrawing || IsStrokePointer(*e))) isTouchInside = true;
}

void DrawController::OnTouchExit(engine::BaseEventData* data) {
    auto* e = dynamic_cast<engine::PointerEventData*>(data);
    if (e && (!isDrawing || IsStrokePointer(*e))) isTouchInside = false;
}

void DrawController::UpdateRect(Vector3 p) {
    // The first point sets both corners. Growing from the initial (0,0) would stretch the crop to
    // the origin even for a drawing far away from it.
    if (!hasBounds) {
        minVector = maxVector = {p.x, p.y};
        hasBounds = true;
        return;
    }
    minVector = {std::min(minVector.x, p.x), std::min(minVector.y, p.y)};
    maxVector = {std::max(maxVector.x, p.x), std::max(maxVector.y, p.y)};
}

void DrawController::StopReplay() {
    if (replayHandle) StopRoutine(replayHandle);
    replayHandle = {};
}

void DrawController::Clear() { ClearRecord(true); }

void DrawController::ClearRecord(bool tellViews) {
    StopReplay();
    linesData.Clear();
    minVector = {0, 0};
    maxVector = {0, 0};
    hasBounds = false;
    // The unfinished stroke is dropped without being recorded. Resetting isDrawing also makes the
    // drag and release events still to come from that finger do nothing.
    if (isDrawing) {
        isDrawing = false;
        isTouchInside = false;
        currentPoint = Points{};
        StopDrawingAmbience();
    }
    ForgetGuess();  // the erased drawing's crop and verdict must never count
    if (canvasRenderer) canvasRenderer->ClearImage();
    if (tellViews) TellReset();
}

void DrawController::GenerateCachedTexture() {
    // No bounds means no drawing, and the missing crop makes RaisePrediction stop before it
    // dispatches anything.
    if (!hasBounds) {
        cachedTexture.reset();
        return;
    }
    engine::Camera* cam = engine::Camera::main();
    std::shared_ptr<engine::RenderTexture> canvas = renderTexture;
    if (!canvas && canvasRenderer) canvas = canvasRenderer->CanvasTexture();
    if (!cam || !canvas) {
        Logger::Error("No main camera or canvas image to crop the drawing from", TAG);
        return;
    }
    // World bounds become screen pixels first, because GenerateRect expects screen positions and
    // returns canvas pixels.
    Vector3 smin = cam->WorldToScreenPoint({minVector.x, minVector.y, 0});
    Vector3 smax = cam->WorldToScreenPoint({maxVector.x, maxVector.y, 0});
    engine::Rect r = AIGuessing::DrawCanvas::GenerateRect({smin.x, smin.y}, {smax.x, smax.y});
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    // ReadPixels reads from the active render texture, so the canvas is made active for the copy
    // and the previous target is restored at the end.
    engine::RenderTexture::SetActive(canvas.get());
    cachedTexture.reset();
    // A fraction below one pixel would cut to 0, and the texture needs at least one pixel each
    // way.
    const int w = std::max(1, static_cast<int>(r.width)), h = std::max(1, static_cast<int>(r.height));
    auto crop = engine::Texture2D::Create(w, h, engine::TextureFormat::RGB24);
    crop->EditBitmap().Fill({255, 255, 255, 255});  // where the square leaves the canvas: blank
    // Whole pixels, the origin cut towards zero.
    engine::Rect src{static_cast<float>(static_cast<int>(r.x)), static_cast<float>(static_cast<int>(r.y)),
                     static_cast<float>(w), static_cast<float>(h)};
    crop->ReadPixels(src, 0, 0);
    cachedTexture = std::move(crop);
    engine::RenderTexture::SetActive(previous);
}

void DrawController::RaisePrediction() {
    guessDue_ = false;
    GenerateCachedTexture();
    // Once a guess was correct, further ones are not sent until the verdict is forgotten. The crop
    // has still been refreshed by then.
    if (isCorrect || !cachedTexture) return;
    if (!predictTexture) predictTexture = engine::RenderTexture::Create(64, 64, 0);
    if (!predefinedPredictTex) predefinedPredictTex = engine::Texture2D::Create(64, 64, engine::TextureFormat::R8);
    engine::RenderTexture* previous = engine::RenderTexture::Active();
    // The blit scales the square crop to 64 by 64; the result is then read back into the
    // single-channel texture that goes to the hub.
    engine::Graphics::Blit(*cachedTexture, *predictTexture);
    engine::RenderTexture::SetActive(predictTexture.get());
    predefinedPredictTex->ReadPixels(predefinedRect, 0, 0);
    if (auto* hub = AIGuessing::EventListener::Instance()) hub->DispatchGuessingItem(predefinedPredictTex.get());
    engine::RenderTexture::SetActive(previous);
}

void DrawController::OnPredictionResponse(std::string itemName, bool correct) {
    Logger::Important("Predict Response: " + itemName + " - " + (correct ? "True" : "False"), TAG);
    // The first correct answer raises the event, and later ones are merely logged until isCorrect
    // is reset.
    if (correct && !isCorrect && CorrectPredictionEvent) {
        isCorrect = true;
        CorrectPredictionEvent->Raise();
    }
}

void DrawController::SavePointsInfoToFile(const std::string& fileName) {
    // An empty drawing writes nothing, so a file saved earlier under this name keeps its strokes.
    if (linesData.LinesCount() == 0) return;
    const std::optional<std::string> base = DrawingFiles::SafeName(fileName);
    if (!base) {
        Logger::Error("The strokes of \"" + fileName + "\" are not saved: no file can have that name", TAG);
        if (StorageException) StorageException->Raise();
        return;
    }
    const auto path = engine::Paths::PersistentDataPath() / (*base + ".points");
    if (!DrawingFiles::WriteAtomic(path, std::string_view(linesData.ToJson()))) {
        Logger::Error("Could not write " + path.string(), TAG);
        if (StorageException) StorageException->Raise();
    }
}

// The one writer of the attempt's strokes and colour; the picture is the board's capture,
// handed over by the image capture (ImageCapturing) right after this.
void DrawController::OnEndSession(bool) {
    if (isDrawing) {
        FinishStroke();  // what the board shows at the win is what is kept
        StopDrawingAmbience();
    }
    if (roundInfo) {
        // The language-independent name: the stored colour and strokes are the same in every
        // language.
        const std::string key = RoundInfo::ItemKey(roundInfo->GetExactCurrentItemName());
        // Colour and strokes are taken from linesData, so both steps must run before ClearRecord
        // empties it.
        roundInfo->SetItemColor(key, linesData.GetMostColorIndex(gameData ? gameData->ColorIndex() : 0));
        SavePointsInfoToFile(key);
    }
    isCorrect = false;
    // The board keeps showing the won drawing until it is reset for the next attempt.
    ClearRecord(false);
}

void DrawController::OnRequestAutoDraw(const std::string& itemName) {
    // Dropping the old data at once keeps OnResetFakeDrawing from replaying the previous item
    // while the new one is being fetched.
    fakePointsData.reset();
    StopReplay();
    const std::string key = DrawingItemKey(itemName);
    // The answer may arrive after this controller is gone, so the callback holds a Ref and tests
    // it before use.
    engine::Ref<DrawController> self(this);
    Seams::GetDrawingData(key, [self, itemName](const std::string& text) {
        if (!self) return;
        try {
            self->StreamingAssetAutoDrawResponse(text);
        } catch (const std::exception& e) {
            Logger::Error(e.what(), "[item - " + itemName + "]");
        }
    });
}

void DrawController::StreamingAssetAutoDrawResponse(const std::string& text) {
    if (text.empty()) return;
    auto drawing = std::make_shared<PointsInfo>();
    std::string error;
    // Parsing goes into a fresh object, so damaged text neither clears the canvas nor replaces
    // fakePointsData.
    if (!PointsInfo::FromJson(text, *drawing, &error)) {
        Logger::Error(error, "[StreamingAutoDraw]");
        return;
    }
    fakePointsData = drawing;
    OnAutoDrawItem(drawing);
}

void DrawController::OnAutoDrawItem(std::shared_ptr<PointsInfo> points) {
    // Clear also stops a running replay, so it must come before the new routine starts or it would
    // stop that one instead.
    Clear();
    if (points) replayHandle = StartRoutine(StartDrawing(std::move(points)));
}

void DrawController::OnResetFakeDrawing() {
    if (fakePointsData) OnAutoDrawItem(fakePointsData);
}

// The drawing is passed as a shared pointer by value, which keeps it alive across frames even if
// fakePointsData is reset meanwhile. Points go to the canvas alone, not to linesData or the
// bounds, so a replay is neither guessed nor saved.
engine::Routine DrawController::StartDrawing(std::shared_ptr<PointsInfo> drawing) {
    for (const Points& stroke : drawing->data) {
        ApplyColor(stroke.colorIndex);
        if (stroke.PointsCount() == 0) continue;
        Vector2 last = stroke.Item(0);
        for (const Vector2& point : stroke.points) {
            if (canvasRenderer) canvasRenderer->Draw({last.x, last.y, 0}, {point.x, point.y, 0});
            last = point;
            // One point is drawn per frame, so a stroke of 120 points takes 120 frames to appear.
            co_await engine::NextFrame{};
        }
    }
    // The routine has run to its end, so the handle is emptied and StopReplay has nothing left to
    // stop.
    replayHandle = {};
}

}  // namespace Marrowick
