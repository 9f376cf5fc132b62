/*
 * Keeps one process-wide set of name-to-asset maps and turns JSON values into rendering objects.
 * FindTexture tries shared images, then the texture map, then the folders through LoadTexture,
 * which caches what it reads. MaterialFromJson builds a material from the shader's declared
 * properties and calls FindTexture for its pictures. The ReadField overloads sit on top: they
 * check the JSON's shape, use those lookups and assign `out` only on success, so a failed read
 * leaves the old value. Folders, shared images and named materials must be added before JSON that
 * refers to them is read.
 */
#include "engine/gfx/GfxAssets.h"

#include <filesystem>
#include <map>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/gfx/GL.h"

#include <set>

namespace engine {

namespace {

// Entries are shared pointers, so the library keeps an asset alive until its entry is replaced,
// released or cleared. std::less<> lets find() take a string_view without building a std::string.
struct Library {
    std::vector<std::string> folders;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
    std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> images;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    std::set<std::string, std::less<>> fromFiles;  // names of textures loaded from the folders
};

// The static is built on the first call, so initialisers in other source files can use it whatever
// order they run in.
Library& Lib() {
    static Library lib;
    return lib;
}

// Copies an array of minN to maxN numbers into v, which needs room for maxN floats. A wrong length
// is refused before v is touched, but [3, "x"] writes v[0] = 3 and then returns false, so callers
// must not use v after a failure.
bool ReadVec(const nlohmann::json& j, float* v, size_t minN, size_t maxN) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return false;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

void GfxAssets::AddTextureFolder(std::string folder) { Lib().folders.push_back(std::move(folder)); }

void GfxAssets::AddTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    Lib().textures[name] = std::move(texture);
    // If the name was a folder picture, it must lose that mark, or ReleaseUnusedTextures could
    // drop the registered texture and the name would resolve to the file again.
    Lib().fromFiles.erase(name);
}

size_t GfxAssets::ReleaseUnusedTextures() {
    Library& lib = Lib();
    size_t released = 0;
    for (auto it = lib.fromFiles.begin(); it != lib.fromFiles.end();) {
        auto t = lib.textures.find(*it);
        // A count of 1 means the map's own pointer is the last one; a single outside holder makes
        // it 2 and the picture stays.
        if (t == lib.textures.end() || t->second.use_count() == 1) {
            if (t != lib.textures.end()) lib.textures.erase(t);
            it = lib.fromFiles.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

std::shared_ptr<Texture2D> GfxAssets::LoadTexture(std::string_view name) {
    Library& lib = Lib();
    // A cached name never reaches the disk. The cast gives null when the entry is another kind of
    // texture, and the folders are not tried then.
    if (auto it = lib.textures.find(name); it != lib.textures.end())
        return std::dynamic_pointer_cast<Texture2D>(it->second);
    namespace fs = std::filesystem;
    const bool hasExt = fs::path(std::string(name)).has_extension();
    for (const auto& folder : lib.folders) {
        for (const char* ext : {"", ".png", ".jpg", ".jpeg"}) {
            // Pairs the name with the right suffixes: "hero.png" is tried only as it stands,
            // "hero" only with the three extensions. A dot counts as an extension, so "hero.v2"
            // never gets ".png" appended.
            if (hasExt != (*ext == 0)) continue;
            const fs::path p = fs::path(folder) / (std::string(name) + ext);
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) continue;
            // Pictures are drawn scaled and smoothly sampled: no dark fringe from their clear pixels.
            auto load = [path = p.string()](Bitmap& out) {
                if (!LoadImageFile(path, out)) return false;  // logged by the loader
                // Done inside load, so pixels read through it again later are treated like those
                // of the first read.
                BleedColourIntoClearPixels(out);
                return true;
            };
            Bitmap img;
            // An unreadable file ends the search: later folders are not tried, and nothing is
            // cached, so the next request reads it again.
            if (!load(img)) return nullptr;
            auto t = std::make_shared<Texture2D>(std::move(img));
            // Drawn, hardly ever read: the file is the CPU copy.
            t->ReleasePixelsAfterUpload(load);
            // The key is the name as asked for, so "hero" and "hero.png" make two entries even
            // when they reach the same file.
            lib.textures[std::string(name)] = t;
            lib.fromFiles.insert(std::string(name));
            return t;
        }
    }
    gl::LogError("no picture named \"" + std::string(name) + "\"");
    return nullptr;
}

std::shared_ptr<Texture> GfxAssets::FindTexture(std::string_view name) {
    Library& lib = Lib();
    // A shared image hides a texture of the same name.
    if (auto it = lib.images.find(name); it != lib.images.end()) return it->second;
    if (auto it = lib.textures.find(name); it != lib.textures.end()) return it->second;
    return LoadTexture(name);
}

std::shared_ptr<RenderTexture> GfxAssets::GetRenderTexture(const std::string& name, int width, int height, int depthBits) {
    // The size and depth count only while the slot is empty: once "mirror" exists at 256 x 256, a
    // request for it at 512 x 512 returns the 256 x 256 image.
    auto& slot = Lib().images[name];
    if (!slot) slot = RenderTexture::Create(width, height, depthBits);
    return slot;
}

std::shared_ptr<RenderTexture> GfxAssets::FindRenderTexture(std::string_view name) {
    Library& lib = Lib();
    auto it = lib.images.find(name);
    return it == lib.images.end() ? nullptr : it->second;
}

void GfxAssets::AddMaterial(const std::string& name, std::shared_ptr<Material> material) {
    Lib().materials[name] = std::move(material);
}

std::shared_ptr<Material> GfxAssets::FindMaterial(std::string_view name) {
    Library& lib = Lib();
    auto it = lib.materials.find(name);
    return it == lib.materials.end() ? nullptr : it->second;
}

// One bad property discards the half-built material and returns null. Keywords are looser: a list
// that is not an array, or an entry that is not a string, is skipped.
std::shared_ptr<Material> GfxAssets::MaterialFromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a material is an object {\"shader\", \"keywords\", \"properties\"}";
        return nullptr;
    }
    const std::string shaderName = j.value("shader", std::string(ShaderNames::Sprite));
    auto shader = Shader::Find(shaderName);
    if (!shader) {
        error = "unknown shader \"" + shaderName + "\"";
        return nullptr;
    }
    auto m = std::make_shared<Material>(shader);
    if (auto kw = j.find("keywords"); kw != j.end() && kw->is_array())
        for (const auto& k : *kw)
            if (k.is_string()) m->EnableKeyword(k.get<std::string>());
    auto props = j.find("properties");
    if (props == j.end()) return m;
    if (!props->is_object()) {
        error = "\"properties\" must be an object";
        return nullptr;
    }
    for (const auto& [name, v] : props->items()) {
        const ShaderProperty* p = shader->FindProperty(name);
        float f[4] = {0, 0, 0, 1};
        // The shader's declaration decides the type. For an undeclared name the JSON does: a
        // string is looked up as a texture, 0.5 becomes a float and the rest is read as a vector,
        // so "#FF0000" works as a colour only where the shader declares one.
        const ShaderPropertyType type = p               ? p->type
                                        : v.is_string() ? ShaderPropertyType::Texture
                                        : v.is_number() ? ShaderPropertyType::Float
                                                        : ShaderPropertyType::Vector;
        switch (type) {
            case ShaderPropertyType::Texture: {
                auto t = v.is_string() ? FindTexture(v.get<std::string>()) : nullptr;
                if (!t) {
                    error = "property " + name + ": no texture " + v.dump();
                    return nullptr;
                }
                m->SetTexture(name, t);
                break;
            }
            case ShaderPropertyType::Float:
                if (!v.is_number()) {
                    error = "property " + name + ": expected a number";
                    return nullptr;
                }
                m->SetFloat(name, v.get<float>());
                break;
            case ShaderPropertyType::Color: {
                // The colour reader needs a context, so a local one carries the property's name;
                // the caller gets its message through `error`.
                LoadContext lc;
                lc.where = "material property " + name;
                Color c;
                if (!ReadField(c, v, lc)) {
                    error = "property " + name + ": expected a colour, got " + v.dump();
                    return nullptr;
                }
                m->SetColor(name, c);
                break;
            }
            case ShaderPropertyType::Vector:
                if (!ReadVec(v, f, 4, 4)) {
                    error = "property " + name + ": expected [x, y, z, w]";
                    return nullptr;
                }
                m->SetVector(name, {f[0], f[1], f[2], f[3]});
                break;
        }
    }
    return m;
}

// Assets held elsewhere live on; only the library's references go. Folders must be added again
// before names resolve to files.
void GfxAssets::Clear() {
    Library& lib = Lib();
    lib.folders.clear();
    lib.textures.clear();
    lib.images.clear();
    lib.materials.clear();
    lib.fromFiles.clear();
}

// ---- field readers ----

bool ReadField(std::shared_ptr<Texture>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected a texture name, got " + j.dump());
        return false;
    }
    auto t = GfxAssets::FindTexture(j.get<std::string>());
    // No ctx error is added, because LoadTexture has already logged a name it could not find.
    if (!t) return false;
    out = std::move(t);
    return true;
}

bool ReadField(std::shared_ptr<Texture2D>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected a picture name, got " + j.dump());
        return false;
    }
    // The field needs a Texture2D, so this skips FindTexture and never looks among the shared
    // images.
    auto t = GfxAssets::LoadTexture(j.get<std::string>());
    if (!t) return false;
    out = std::move(t);
    return true;
}

bool ReadField(std::shared_ptr<RenderTexture>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        auto rt = GfxAssets::FindRenderTexture(j.get<std::string>());
        if (!rt) {
            ctx.Error("no shared image named " + j.dump());
            return false;
        }
        out = std::move(rt);
        return true;
    }
    if (j.is_object() && j.contains("name")) {
        const int w = j.value("width", 0), h = j.value("height", 0);
        // A missing width or height reads as 0 and fails this same test. The size is required even
        // when the image already exists.
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192) {
            ctx.Error("shared image needs a width and height in 1..8192: " + j.dump());
            return false;
        }
        out = GfxAssets::GetRenderTexture(j["name"].get<std::string>(), w, h, j.value("depth", 24));
        return true;
    }
    ctx.Error("expected a shared image name or {\"name\", \"width\", \"height\"}, got " + j.dump());
    return false;
}

bool ReadField(std::shared_ptr<Sprite>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        auto t = GfxAssets::FindTexture(j.get<std::string>());
        if (!t) return false;
        out = Sprite::Create(t);
        return true;
    }
    if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
        ctx.Error("expected a sprite: a texture name or {\"texture\", \"rect\", \"pivot\", \"pixelsPerUnit\"}");
        return false;
    }
    auto t = GfxAssets::FindTexture(j["texture"].get<std::string>());
    if (!t) return false;
    // The default rect is the whole texture in pixels, {0, 0, 256, 128} for a 256 x 128 picture,
    // which is why the texture is found first.
    float r[4] = {0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
    float p[2] = {0.5f, 0.5f};
    if ((j.contains("rect") && !ReadVec(j["rect"], r, 4, 4)) || (j.contains("pivot") && !ReadVec(j["pivot"], p, 2, 2))) {
        ctx.Error("sprite rect is [x, y, w, h] and pivot [x, y]: " + j.dump());
        return false;
    }
    // Fetched as raw JSON so that a value that is not a number falls back to 100; asking value()
    // for a float would throw on a string.
    const nlohmann::json ppu = j.value("pixelsPerUnit", nlohmann::json(100));
    out = Sprite::Create(t, {r[0], r[1], r[2], r[3]}, {p[0], p[1]}, ppu.is_number() ? ppu.get<float>() : 100.0f);
    return true;
}

bool ReadField(std::shared_ptr<Material>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (j.is_string()) {
        auto m = GfxAssets::FindMaterial(j.get<std::string>());
        if (!m) {
            ctx.Error("no material named " + j.dump());
            return false;
        }
        out = std::move(m);
        return true;
    }
    std::string error;
    // An inline description makes a new material on each read, while a name shares the registered
    // one.
    auto m = GfxAssets::MaterialFromJson(j, error);
    if (!m) {
        ctx.Error(error);
        return false;
    }
    out = std::move(m);
    return true;
}

bool ReadField(std::shared_ptr<Mesh>& out, const nlohmann::json& j, LoadContext& ctx) {
    float v[2] = {1, 1};
    // A malformed quad such as [2] falls through to the error at the end. JSON null ends there
    // too, unlike in the texture, sprite and material readers.
    if (j.is_object() && j.contains("quad") && ReadVec(j["quad"], v, 2, 2)) {
        out = Mesh::Quad(v[0], v[1]);
        return true;
    }
    if (j.is_object() && j.contains("disc") && j["disc"].is_number()) {
        const int segments = j.value("segments", 24);
        // Keeps the count within 3..1024: 1 becomes 3, a triangle, and 5000 becomes 1024.
        out = Mesh::Disc(j["disc"].get<float>(), std::clamp(segments, 3, 1024));
        return true;
    }
    ctx.Error("expected a mesh {\"quad\": [w, h]} or {\"disc\": r, \"segments\": n}, got " + j.dump());
    return false;
}

bool ReadField(WidthCurve& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number()) {
        out = WidthCurve::Constant(j.get<float>());
        return true;
    }
    std::vector<WidthKey> keys;
    if (j.is_array()) {
        for (const auto& k : j) {
            float v[2];
            if (!ReadVec(k, v, 2, 2)) {
                // One bad key rejects the whole curve: emptying the list leads to the same error
                // as an empty array.
                keys.clear();
                break;
            }
            keys.push_back({v[0], v[1]});
        }
    }
    if (keys.empty()) {
        ctx.Error("expected a width or [[time, width], ...], got " + j.dump());
        return false;
    }
    out = WidthCurve(std::move(keys));
    return true;
}

namespace {
// A name's position in the table becomes the enum value, so the table must follow the enum's order
// from 0: "Depth" is index 1, which is CameraClearFlags::Depth. N comes from the table, so adding
// a name also widens the accepted index range. Names are case-sensitive.
template <class E, size_t N>
bool ReadNamedEnum(E& out, const nlohmann::json& j, LoadContext& ctx, const char* const (&names)[N]) {
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() < static_cast<int>(N)) {
        out = static_cast<E>(j.get<int>());
        return true;
    }
    if (j.is_string())
        for (size_t i = 0; i < N; ++i)
            if (j.get<std::string>() == names[i]) {
                out = static_cast<E>(i);
                return true;
            }
    ctx.Error("unknown value " + j.dump());
    return false;
}
}  // namespace

bool ReadField(CameraClearFlags& out, const nlohmann::json& j, LoadContext& ctx) {
    static const char* const names[] = {"SolidColor", "Depth", "Nothing"};
    return ReadNamedEnum(out, j, ctx, names);
}

bool ReadField(LineTextureMode& out, const nlohmann::json& j, LoadContext& ctx) {
    static const char* const names[] = {"Stretch", "Tile"};
    return ReadNamedEnum(out, j, ctx, names);
}

}  // namespace engine
