/*
 * Builds the table that lets the drawing components be reached by string: each class gets a type
 * name, its base class and, where it has them, the fields and methods open to lookup by name. Each
 * entry is one chain that starts at Register and adds to that type alone, so a name such as
 * shopData can recur in several chains without clashing. The compiler checks the member pointers
 * but not the strings beside them, so renaming a C++ member and changing its public name are two
 * separate edits.
 */
#include "drawing/DrawingTypes.h"

#include "drawing/CameraRaycaster.h"
#include "drawing/ColorPicker.h"
#include "drawing/DrawCanvas.h"
#include "drawing/DrawController.h"
#include "drawing/DrawingData.h"
#include "drawing/DrawingModule.h"
#include "drawing/ImageCapturing.h"
#include "drawing/LineRenderersPool.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Registry.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"

namespace Marrowick {

// Has to run before a drawing component is looked up by name. Nothing here guards against a second
// call, which would submit every type again.
void RegisterDrawingTypes() {
    // The reference matters: a plain auto would ask for a copy, and the entries below would not
    // reach the shared registry.
    auto& reg = engine::ComponentRegistry::Instance();
    // The key is the bare class name although the class lives in AIGuessing, so the namespace
    // plays no part in lookup and simple names have to stay distinct across namespaces. Template
    // arguments and member pointers carry the types; the strings carry only the names.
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

    // SavePointsInfoToFile is also registered for DrawingModule. The two entries are bound to
    // different classes, so a caller has to pick the right component as well as the right method
    // name.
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

    // No fields or methods are listed, so the type can be found by name but offers nothing of its
    // own to set or call through the registry.
    reg.Register<LineRenderersPool>("LineRenderersPool").Base<engine::Behaviour>();
    reg.Register<CameraRaycaster>("CameraRaycaster").Base<engine::Behaviour>().Field("order", &CameraRaycaster::order);

    // The fields are the ones the class groups under its scene heading. Running state such as
    // colorID, curve or sortOrder is left out, because the module manages it while drawing. The
    // stroke callbacks are absent too: they arrive through the StrokeView interface as virtual
    // calls, not by name. OnSaveDrawData has an empty body but keeps its entry, so a binding to
    // that name still resolves. RaiseCaptureImage goes through a lambda that forwards its bool as
    // forceCapture, so a change to that method's parameters has to be repeated in the lambda and
    // in the MethodFn argument.
    reg.Register<DrawingModule>("DrawingModule")
        .Base<engine::Behaviour>()
        .Field("cameraOffset", &DrawingModule::cameraOffset)
        .Field("shopData", &DrawingModule::shopData)
        .Field("gameData", &DrawingModule::gameData)
        .Field("roundInfo", &DrawingModule::roundInfo)
        .Field("StorageException", &DrawingModule::StorageException)
        .Field("lineWidth", &DrawingModule::lineWidth)
        .Field("tolerantLine", &DrawingModule::tolerantLine)
        .Field("simplifyLine", &DrawingModule::simplifyLine)
        .Field("CaptureImageEvent", &DrawingModule::CaptureImageEvent)
        .Field("strokeRecord", &DrawingModule::strokeRecord)
        .Method("ResetAll", &DrawingModule::ResetAll)
        .Method("EraseButtonPressed", &DrawingModule::EraseButtonPressed)
        .Method("OnAutoDrawEventRaise", &DrawingModule::OnAutoDrawEventRaise)
        .Method("OnOtherDrawEventRaise", &DrawingModule::OnOtherDrawEventRaise)
        .Method("OnRestartDrawingEvent", &DrawingModule::OnRestartDrawingEvent)
        .Method("OnEndResult", &DrawingModule::OnEndResult)
        .Method("OnSaveDrawData", &DrawingModule::OnSaveDrawData)
        .Method("SavePointsInfoToFile", &DrawingModule::SavePointsInfoToFile)
        .MethodFn<bool>("RaiseCaptureImage", [](DrawingModule& m, bool f) { m.RaiseCaptureImage(f); });

    reg.Register<DrawingData>("DrawingData").Base<engine::Behaviour>().Field("StorageException", &DrawingData::StorageException);
    // All three fields may stay empty: Awake makes a missing renderTexture, a null
    // PredictTextureEvent skips the raise, and a null roundInfo makes OnEndSession return at once.
    // OnEraseEvent and ClearCapture have the same effect, one taking a bool and the other no
    // argument.
    reg.Register<ImageCapturing>("ImageCapturing")
        .Base<engine::Behaviour>()
        .Field("roundInfo", &ImageCapturing::roundInfo)
        .Field("PredictTextureEvent", &ImageCapturing::PredictTextureEvent)
        .Field("renderTexture", &ImageCapturing::renderTexture)
        .Method("OnImageCaptureRequest", &ImageCapturing::OnImageCaptureRequest)
        .Method("OnEndSession", &ImageCapturing::OnEndSession)
        .Method("OnEraseEvent", &ImageCapturing::OnEraseEvent)
        .Method("ClearCapture", &ImageCapturing::ClearCapture);
    reg.Register<AutoDrawCamera>("AutoDrawCamera")
        .Base<engine::Behaviour>()
        .Field("autoDrawCamera", &AutoDrawCamera::autoDrawCamera)
        .Field("renderTexture", &AutoDrawCamera::renderTexture);
    // The animator may be left unset, since Awake then looks for one on the same game object.
    reg.Register<WhiteBoard>("WhiteBoard")
        .Base<engine::Behaviour>()
        .Field("animator", &WhiteBoard::animator)
        .Method("OnPushMenu", &WhiteBoard::OnPushMenu)
        .Method("OnPopMenu", &WhiteBoard::OnPopMenu);
    // The start size is not offered as a field because Start overwrites it with the camera's own
    // orthographic size; a value set from outside would be lost.
    reg.Register<CameraScale>("CameraScale")
        .Base<engine::Behaviour>()
        .Method("CalculateResolution", &CameraScale::CalculateResolution);

    // ColorItem in this chain is the data member. The namespace also declares a struct of that
    // name, and the class qualifier is what selects the member.
    reg.Register<ColorPickerItem>("ColorPickerItem")
        .Base<engine::Behaviour>()
        .Field("UnlockedGroup", &ColorPickerItem::UnlockedGroup)
        .Field("LockedGroup", &ColorPickerItem::LockedGroup)
        .Field("SelectedBG", &ColorPickerItem::SelectedBG)
        .Field("NewItem", &ColorPickerItem::NewItem)
        .Field("ColorItem", &ColorPickerItem::ColorItem)
        .Method("OnButtonPressed", &ColorPickerItem::OnButtonPressed);
    reg.Register<ColorPicker>("ColorPicker")
        .Base<engine::Behaviour>()
        .Field("shopData", &ColorPicker::shopData)
        .Field("gameData", &ColorPicker::gameData)
        .Field("items", &ColorPicker::items)
        .Field("animator", &ColorPicker::animator)
        .Field("SelectedColor", &ColorPicker::SelectedColor)
        .Field("NewItem", &ColorPicker::NewItem)
        .Method("OnButtonClicked", &ColorPicker::OnButtonClicked)
        .Method("RefreshColorItems", &ColorPicker::RefreshColorItems)
        .Method("ClosePicker", &ColorPicker::ClosePicker);
    // Fields only: nothing on this type can be called by name through this entry.
    reg.Register<PaletteItem>("PaletteItem")
        .Base<engine::Behaviour>()
        .Field("LockedGroup", &PaletteItem::LockedGroup)
        .Field("UnlockedGroup", &PaletteItem::UnlockedGroup)
        .Field("ColorItem", &PaletteItem::ColorItem);
    reg.Register<DotItem>("DotItem")
        .Base<engine::Behaviour>()
        .Field("statusColors", &DotItem::statusColors)
        .Field("dotImage", &DotItem::dotImage)
        .Method("SetActive", &DotItem::SetActive);
}

}  // namespace Marrowick
