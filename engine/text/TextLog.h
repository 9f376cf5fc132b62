#pragma once
// This module's log lines (engine::Log takes text).
#include "engine/platform/Log.h"

namespace engine::text_detail {

using engine::LogFormat;

}  // namespace engine::text_detail
