#pragma once
#include "core/events/EventChannel.h"

namespace Marrowick {

// Channel without payload.
class BasicEvent : public EventChannel<> {};

}  // namespace Marrowick
