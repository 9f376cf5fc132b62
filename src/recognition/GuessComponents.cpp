/*
 * Registers the three recognition components with the engine's component registry, after the
 * rendering, UI, event, progress and drawing types they work with. Each entry ties a text name to
 * a C++ type, field or method.
 */
#include "recognition/GuessComponents.h"

#include "core/events/Channels.h"
#include "drawing/CameraRaycaster.h"
#include "drawing/DrawCanvas.h"
#include "drawing/DrawController.h"
#include "drawing/DrawingTypes.h"
#include "recognition/DrawingSandbox.h"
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
#include "progress/RoundInfo.h"
#include "progress/ProgressTypes.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "core/events/EventListener.h"
#include "recognition/PredictionDialog.h"
#include "recognition/TensorModel.h"

namespace Marrowick {

void RegisterGuessComponents() {
    engine::RegisterRenderingComponents();
    engine::RegisterUIComponents();
    RegisterEventChannels();
    RegisterProgressTypes();
    RegisterDrawingTypes();

    auto& reg = engine::ComponentRegistry::Instance();
    // The names are plain strings: renaming a C++ member does not change them, and a changed
    // string no longer matches data that uses the old one. The model's interpreter is not
    // registered as a field.
    reg.Register<TensorModel>("TensorModel")
        .Base<engine::Behaviour>()
        .Field("roundInfo", &TensorModel::roundInfo)
        .Method("LoadModel", &TensorModel::LoadModel)
        .Method("InitOutput", &TensorModel::InitOutput);
    // The registered methods are passed by bare address, so adding an overload of SetText or
    // ResetText would make that address ambiguous here.
    reg.Register<PredictionDialog>("PredictionDialog")
        .Base<engine::Behaviour>()
        .Field("predictionText", &PredictionDialog::predictionText)
        .Field("bubble", &PredictionDialog::bubble)
        .Field("roundInfo", &PredictionDialog::roundInfo)
        .Method("ResetText", &PredictionDialog::ResetText)
        .Method("SetText", &PredictionDialog::SetText);
    // A new public field of the sandbox needs its own line here to be known to the registry.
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
