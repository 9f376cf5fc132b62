#pragma once
// Tagged log facade. Info and Warning print nothing in this build; Important and Error print
// the tag, the device's QFUID in brackets once one is known, then the message.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class Object;
}

namespace Quillfen::Utilities {

class Logger {
public:
    static constexpr const char* TAG = "[Quillfen]";

    // Supplies the device identity (QFUID); "" while none is known. The device identity
    // service installs it; without one no identity is printed.
    using IdentityProvider = std::function<std::string()>;
    static void SetIdentityProvider(IdentityProvider provider);

    // `context` is the scene object a line is about; the desktop log prints the line unchanged.
    static void Info(std::string_view mess, std::string_view tag = TAG, const engine::Object* context = nullptr);
    static void Warning(std::string_view mess, std::string_view tag = TAG, const engine::Object* context = nullptr);
    static void Important(std::string_view mess, std::string_view tag = TAG, const engine::Object* context = nullptr);
    static void Error(std::string_view message, std::string_view tag = TAG, const engine::Object* context = nullptr);

    // Any streamable message object.
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void Important(const T& mess, std::string_view tag = TAG, const engine::Object* context = nullptr) {
        Important(std::string_view(ToText(mess)), tag, context);
    }
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void Error(const T& message, std::string_view tag = TAG, const engine::Object* context = nullptr) {
        Error(std::string_view(ToText(message)), tag, context);
    }
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void Info(const T&, std::string_view = TAG, const engine::Object* = nullptr) {}
    template <class T>
        requires(!std::is_convertible_v<const T&, std::string_view>)
    static void Warning(const T&, std::string_view = TAG, const engine::Object* = nullptr) {}

    // The printed line: tag, "[" + QFUID + "]" when known, message, no separators.
    static std::string BuildLine(std::string_view message, std::string_view tag);

private:
    template <class T>
    static std::string ToText(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
};

}  // namespace Quillfen::Utilities
