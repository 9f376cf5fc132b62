#pragma once
// GLSL ES 3.00 programs with declared properties and keyword variants, found by name.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class ShaderPropertyType { Color, Float, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type;
    Vector4 defaultValue{0, 0, 0, 0};  // colour rgba, float in x, vector; textures: x = 1 white, 0 black
};

// Built-in shader names.
namespace ShaderNames {
inline constexpr const char* Sprite = "Sprites/Default";               // _MainTex x _Color x vertex colour
inline constexpr const char* Brush = "Drawing/Brush";                  // _Color; HAS_MASK: shaped by _MainTex alpha
inline constexpr const char* CanvasDisplay = "Drawing/CanvasDisplay";  // _MainTex, mask colour shows _BrushTex
inline constexpr const char* GreyScale = "UI/GreyScale";               // _GreyScaleValue 0..1 mixes to grey
inline constexpr const char* Flipbook = "UI/Flipbook";                 // _Texture_ST = scale xy, offset zw
inline constexpr const char* MixTexture = "Sprites/MixTexture";        // _MainTex tinted by _MixTex, _MixValue
inline constexpr const char* Blit = "Hidden/Blit";                     // plain copy of _MainTex
}  // namespace ShaderNames

class Shader {
public:
    // Vertex inputs: location 0 vec3 a_position, 1 vec2 a_uv, 2 vec4 a_color. Uniforms set by the
    // renderer: mat4 mw_MVP, mat4 mw_Model, vec4 mw_Tint. Each enabled keyword the shader lists
    // becomes a #define in both stages.
    Shader(std::string name, std::string vertexSource, std::string fragmentSource,
           std::vector<ShaderProperty> properties, std::vector<std::string> keywords = {});
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // A built-in or registered shader; null with a log line when unknown.
    static std::shared_ptr<Shader> Find(std::string_view name);
    static void Register(std::shared_ptr<Shader> shader);

    const std::string& Name() const { return name_; }
    const std::vector<ShaderProperty>& Properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view name) const;
    const std::vector<std::string>& Keywords() const { return keywords_; }

    struct Program {
        uint32_t id = 0;
        std::unordered_map<std::string, int> locations;
        int Location(const std::string& uniform);
    };
    // The program for these material keywords, compiled on first use; null when it does not compile.
    Program* GetProgram(const std::set<std::string>& materialKeywords);

private:
    std::string name_, vs_, fs_;
    std::vector<ShaderProperty> properties_;
    std::vector<std::string> keywords_;
    std::map<std::string, Program> programs_;  // by enabled keyword list
    std::set<std::string> failed_;
    uint32_t gen_ = 0;
};

}  // namespace engine
