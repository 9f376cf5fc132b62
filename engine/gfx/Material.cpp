/*
 * Resolves property reads for a material. Colours, floats and vectors take the stored value if its
 * type fits, then the shader's default, then zero; textures are either stored or null.
 * RenderSystem::DrawNow uploads through these getters, so a material needs to store only what
 * differs from the defaults. Values are kept by name, apart from the shader, so they survive
 * SetShader.
 */
#include "engine/gfx/Material.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader) : shader_(std::move(shader)) {
    if (!shader_) shader_ = Shader::Find(ShaderNames::Sprite);
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
    return std::make_shared<Material>(Shader::Find(shaderName));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // Null is ignored, so the material keeps the shader it had.
    if (shader) shader_ = std::move(shader);
}

const Material::Value* Material::FindValue(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

Color Material::GetColor(const std::string& name) const {
    if (const Value* v = FindValue(name)) {
        if (auto c = std::get_if<Color>(v)) return *c;
        if (auto q = std::get_if<Vector4>(v)) return {q->x, q->y, q->z, q->w};
    }
    // Also reached when the stored value is neither a colour nor a vector, such as a float.
    if (const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr)
        return {p->defaultValue.x, p->defaultValue.y, p->defaultValue.z, p->defaultValue.w};
    return Color::Clear();
}

float Material::GetFloat(const std::string& name) const {
    if (const Value* v = FindValue(name))
        if (auto f = std::get_if<float>(v)) return *f;
    if (const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr) return p->defaultValue.x;
    return 0;
}

Vector4 Material::GetVector(const std::string& name) const {
    if (const Value* v = FindValue(name)) {
        if (auto q = std::get_if<Vector4>(v)) return *q;
        if (auto c = std::get_if<Color>(v)) return {c->r, c->g, c->b, c->a};
    }
    if (const ShaderProperty* p = shader_ ? shader_->FindProperty(name) : nullptr) return p->defaultValue;
    return {};
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    // No shader default here: on null, DrawNow binds its white or black fallback.
    if (const Value* v = FindValue(name))
        if (auto t = std::get_if<std::shared_ptr<Texture>>(v)) return *t;
    return nullptr;
}

bool Material::HasProperty(const std::string& name) const {
    // A texture set to null still counts, since its entry stays in the map.
    return values_.count(name) || (shader_ && shader_->FindProperty(name));
}

}  // namespace engine
