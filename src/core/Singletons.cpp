/*
 * Supplies the non-template helpers of the singleton bases: a readable type name, used for created
 * objects and messages, and the error logged when several instances are found.
 */
#include "core/Singletons.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "core/Logger.h"
#include "engine/core/Registry.h"

namespace Quillfen::Utilities::detail {

std::string SingletonTypeName(const std::type_info& type) {
    if (const auto* desc = engine::ComponentRegistry::Instance().Find(std::type_index(type))) return desc->name;
    // The demangler allocates with malloc, hence std::free. If it fails, the raw type name is
    // used.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // The class name without its namespaces.
    auto colon = name.rfind("::");
    // "Marrowick::LogoScreen" becomes "LogoScreen".
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void LogMoreThanOne(const std::string& typeName) {
    Logger::Error("There is more than one " + typeName + " in the scene.", Logger::TAG);
}

}  // namespace Quillfen::Utilities::detail
