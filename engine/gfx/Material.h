#pragma once
// A shader with named property values and enabled keywords. Copying a material copies its values.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "engine/core/Math.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/Texture.h"

namespace engine {

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // Material on a shader found by name; the sprite shader when the name is unknown.
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

    const std::shared_ptr<Shader>& GetShader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);

    // Unset properties read as the shader's default (or zero / none for names it does not declare).
    void SetColor(const std::string& name, Color c) { values_[name] = c; }
    Color GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { values_[name] = v; }
    float GetFloat(const std::string& name) const;
    void SetVector(const std::string& name, Vector4 v) { values_[name] = v; }
    Vector4 GetVector(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) { values_[name] = std::move(t); }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const;  // set here or declared by the shader

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
    const std::set<std::string>& Keywords() const { return keywords_; }

    using Value = std::variant<Color, float, Vector4, std::shared_ptr<Texture>>;
    const Value* FindValue(const std::string& name) const;

private:
    std::shared_ptr<Shader> shader_;
    std::unordered_map<std::string, Value> values_;
    std::set<std::string> keywords_;
};

}  // namespace engine
