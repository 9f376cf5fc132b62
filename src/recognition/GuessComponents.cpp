/*
 * Registers the components used for drawing and guessing, so that their fields and methods can be
 * found by name. The engine's rendering and UI types, the event channels and the progress types
 * are registered first, then each component adds its base, fields and methods in one chained
 * expression. A member that is not listed here is not registered, even if it is public.
 */
#include "recognition/GuessComponents.h"

#include "core/events/Channels.h"
#include "drawing/CameraRaycaster.h"
#include "drawing/DrawCanvas.h"
#include "drawing/DrawController.h"
#include "drawing/DrawingSandbox.h"
#include "drawing/LineRenderersPool.h"
#include "engine/core/Registry.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Rendering.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIGraphics.h"
#include "levels/RoundInfo.h"
#include "progress/ProgressTypes.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "recognition/EventListener.h"
#include "recognition/PredictionDialog.h"
#include "recognition/TensorModel.h"

namespace Marrowick {

// The quoted names are independent of the C++ identifiers. Renaming a member forces a change to
// the pointer beside it, but the string can stay, and whatever looks the member up by that string
// goes on matching.
void RegisterGuessComponents() {
    engine::RegisterRenderingComponents();
    engine::RegisterUIComponents();
    RegisterEventChannels();
    RegisterProgressTypes();

    // Held by reference, so the entries land in the shared registry and not in a copy.
    auto& reg = engine::ComponentRegistry::Instance();
    // The class lives in the AIGuessing namespace but is registered under its bare name, so names
    // must differ across namespaces too.
    reg.Register<AIGuessing::DrawCanvas>("DrawCanvas")
        .Base<engine::Behaviour>()
        .Field("canvasCamera", &AIGuessing::DrawCanvas::canvasCamera)
        .Field("brushObj", &AIGuessing::DrawCanvas::brushObj)
        .Field("drawCanvasRenderer", &AIGuessing::DrawCanvas::drawCanvasRenderer)
        .Field("clearTexture", &AIGuessing::DrawCanvas::clearTexture)
        .Field("maxBrushDistance", &AIGuessing::DrawCanvas::maxBrushDistance)
        .Field("brushSize", &AIGuessing::DrawCanvas::brushSize)
        .Field("mainCameraOrthoSize", &AIGuessing::DrawCanvas::mainCameraOrthoSize)
        .Field("maskColor", &AIGuessing::DrawCanvas::maskColor)
        .Method("ClearImage", &AIGuessing::DrawCanvas::ClearImage)
        .Method("SetTouchForce", &AIGuessing::DrawCanvas::SetTouchForce);

    // Lists the data, textures and events the controller works with, and the handlers that can be
    // called by name. The isCorrect and ticker members, which ClassifyFiles sets directly, are not
    // among them.
    reg.Register<DrawController>("DrawController")
        .Base<engine::Behaviour>()
        .Field("shopData", &DrawController::shopData)
        .Field("gameData", &DrawController::gameData)
        .Field("roundInfo", &DrawController::roundInfo)
        .Field("canvasRenderer", &DrawController::canvasRenderer)
        .Field("renderTexture", &DrawController::renderTexture)
        .Field("predictTexture", &DrawController::predictTexture)
        .Field("CorrectPredictionEvent", &DrawController::CorrectPredictionEvent)
        .Field("ClosePickerEvent", &DrawController::ClosePickerEvent)
        .Field("StorageException", &DrawController::StorageException)
        .Method("OnTouchDown", &DrawController::OnTouchDown)
        .Method("OnTouchDrag", &DrawController::OnTouchDrag)
        .Method("OnTouchUp", &DrawController::OnTouchUp)
        .Method("OnTouchEnter", &DrawController::OnTouchEnter)
        .Method("OnTouchExit", &DrawController::OnTouchExit)
        .Method("Clear", &DrawController::Clear)
        .Method("OnEraseEvent", &DrawController::OnEraseEvent)
        .Method("OnEndSession", &DrawController::OnEndSession)
        .Method("OnRequestAutoDraw", &DrawController::OnRequestAutoDraw)
        .Method("OnResetFakeDrawing", &DrawController::OnResetFakeDrawing)
        .Method("SavePointsInfoToFile", &DrawController::SavePointsInfoToFile)
        .Method("RaisePrediction", &DrawController::RaisePrediction);

    // No fields or methods are listed, so just the type and its base are known by name.
    reg.Register<LineRenderersPool>("LineRenderersPool").Base<engine::Behaviour>();
    reg.Register<CameraRaycaster>("CameraRaycaster").Base<engine::Behaviour>().Field("order", &CameraRaycaster::order);

    // The two callback sets are not registered as fields; listeners attach to them in code through
    // CallbackSet::Add.
    reg.Register<AIGuessing::EventListener>("EventListener").Base<engine::Behaviour>();
    // The interpreter that ClassifyFiles tests is not a registered field; roundInfo is the only
    // one.
    reg.Register<TensorModel>("TensorModel")
        .Base<engine::Behaviour>()
        .Field("roundInfo", &TensorModel::roundInfo)
        .Method("LoadModel", &TensorModel::LoadModel)
        .Method("InitOutput", &TensorModel::InitOutput);
    // The roundInfo here is separate from those of DrawController, TensorModel and DrawingSandbox,
    // so each component needs its own to be set.
    reg.Register<PredictionDialog>("PredictionDialog")
        .Base<engine::Behaviour>()
        .Field("predictionText", &PredictionDialog::predictionText)
        .Field("bubble", &PredictionDialog::bubble)
        .Field("roundInfo", &PredictionDialog::roundInfo)
        .Method("ResetText", &PredictionDialog::ResetText)
        .Method("SetText", &PredictionDialog::SetText);
    reg.Register<DrawingSandbox>("DrawingSandbox")
        .Base<engine::Behaviour>()
        .Field("roundInfo", &DrawingSandbox::roundInfo)
        .Field("controller", &DrawingSandbox::controller)
        .Field("dialog", &DrawingSandbox::dialog)
        .Field("items", &DrawingSandbox::items)
        .Field("index", &DrawingSandbox::index)
        .Method("NextItem", &DrawingSandbox::NextItem)
        .Method("SelectItem", &DrawingSandbox::SelectItem);
}

}  // namespace Marrowick
