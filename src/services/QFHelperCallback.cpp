/*
 * Forwards a message to a game event when one is assigned, and registers the component's field and
 * method under their text names.
 */
#include "services/QFHelperCallback.h"

#include "engine/core/Registry.h"

namespace Quillfen::SDK {

void QFHelperCallback::OnApplePencil(std::string) {
    if (ApplePencilTap) ApplePencilTap->Raise();
}

void RegisterServiceTypes() {
    engine::ComponentRegistry::Instance()
        .Register<QFHelperCallback>("QFHelperCallback")
        .Field("ApplePencilTap", &QFHelperCallback::ApplePencilTap)
        .Method("OnApplePencil", &QFHelperCallback::OnApplePencil);
}

}  // namespace Quillfen::SDK
