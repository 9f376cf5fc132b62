/*
 * Registers the three label components with the component registry, giving each member its name
 * there; RegisterLocalizationTypes calls this as its last step.
 */
#include "engine/core/Registry.h"
#include "engine/ui/UIGraphics.h"
#include "ui/AutoLoadFont.h"
#include "ui/AutoLoadLocalization.h"
#include "ui/AutoLoadSceneLocalization.h"
#include "ui/Localization.h"

namespace Marrowick {

void RegisterLocalizationLabels() {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<AutoLoadLocalization>("AutoLoadLocalization")
        .Field("String_ID", &AutoLoadLocalization::String_ID)
        .Field("UpdateText", &AutoLoadLocalization::UpdateText)
        .Field("shouldRemoveLineBreak", &AutoLoadLocalization::shouldRemoveLineBreak);
    // Uses the same field names as the component above, but each entry must point at the members
    // of its own class.
    reg.Register<AutoLoadSceneLocalization>("AutoLoadSceneLocalization")
        .Field("String_ID", &AutoLoadSceneLocalization::String_ID)
        .Field("UpdateText", &AutoLoadSceneLocalization::UpdateText)
        .Field("shouldRemoveLineBreak", &AutoLoadSceneLocalization::shouldRemoveLineBreak);
    // Takes no String_ID, as it deals with font and size instead of a text key, and exposes
    // UpdateFonts to be called by name.
    reg.Register<AutoLoadFont>("AutoLoadFont")
        .Field("UpdateText", &AutoLoadFont::UpdateText)
        .Field("IsOutlineText", &AutoLoadFont::IsOutlineText)
        .Field("fontSize", &AutoLoadFont::fontSize)
        .Field("shouldUpdateSize", &AutoLoadFont::shouldUpdateSize)
        .Method("UpdateFonts", &AutoLoadFont::UpdateFonts);
}

}  // namespace Marrowick
