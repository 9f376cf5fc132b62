#pragma once
// Haptic feedback of the phone. This platform has no vibration motor: every call does nothing.
namespace Marrowick {

class HapticFeedback {
public:
    enum class HapticTypes { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact };
    static void Generate(HapticTypes) {}
};

}  // namespace Marrowick
