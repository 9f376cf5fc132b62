#pragma once
#include <string>

namespace Marrowick {

// Heart counter display. For now only its text helpers.
class HeartHUD {
public:
    // The count wrapped in a colour tag: red at 0, green above the cap, black otherwise.
    static std::string GetHeartColorString(int heart);
    // "{count}/{cap}" with the coloured count.
    static std::string GetHeartInfoText(int hearts);
};

}  // namespace Marrowick
