#pragma once
#include "core/events/EventChannel.h"

namespace Marrowick {

// Channel with a 32-bit signed integer payload.
class IntEvent : public EventChannel<int> {};

}  // namespace Marrowick
