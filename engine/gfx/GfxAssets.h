#pragma once
// Named pictures, shared images and materials for templates and scenes, and the readers of
// rendering fields (textures, sprites, materials, meshes, curves, enumerations).
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/gfx/CameraView.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Polyline.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace engine {

class LoadContext;

class GfxAssets {
public:
    // Texture names resolve to "<folder>/<name>" with ".png", ".jpg" or ".jpeg" appended when the
    // name has no extension. Several folders are searched in the order added.
    static void AddTextureFolder(std::string folder);
    // A registered texture or render texture, else a picture loaded (once) from the folders;
    // null with a log line when there is none.
    static std::shared_ptr<Texture> FindTexture(std::string_view name);
    static std::shared_ptr<Texture2D> LoadTexture(std::string_view name);
    static void AddTexture(const std::string& name, std::shared_ptr<Texture> texture);
    // Forgets pictures loaded from the folders that nothing else holds any more (they load
    // again when named); registered textures and shared images stay. Returns how many went.
    static size_t ReleaseUnusedTextures();

    // The shared image of that name, created at the given size on first request (so a camera's
    // target and the material that shows it can name the same image).
    static std::shared_ptr<RenderTexture> GetRenderTexture(const std::string& name, int width, int height,
                                                           int depthBits = 24);
    static std::shared_ptr<RenderTexture> FindRenderTexture(std::string_view name);

    static void AddMaterial(const std::string& name, std::shared_ptr<Material> material);
    static std::shared_ptr<Material> FindMaterial(std::string_view name);
    // {"shader": name, "keywords": [...], "properties": {"_Color": [r,g,b,a] | "#RRGGBB",
    //  "_MixValue": 0.5, "_Texture_ST": [x,y,z,w], "_MainTex": "texture name"}}; null with `error` set.
    static std::shared_ptr<Material> MaterialFromJson(const nlohmann::json& j, std::string& error);

    // Forgets everything (the next run or test starts empty).
    static void Clear();
};

// Field readers used by the component registry.
// Texture: a name (registered textures and shared images first, then files).
bool ReadField(std::shared_ptr<Texture>& out, const nlohmann::json& j, LoadContext& ctx);
bool ReadField(std::shared_ptr<Texture2D>& out, const nlohmann::json& j, LoadContext& ctx);
// Shared image: a name, or {"name", "width", "height", "depth"}.
bool ReadField(std::shared_ptr<RenderTexture>& out, const nlohmann::json& j, LoadContext& ctx);
// Sprite: a texture name (whole picture, 100 pixels per unit), or
// {"texture", "rect": [x, y, w, h], "pivot": [x, y], "pixelsPerUnit"}.
bool ReadField(std::shared_ptr<Sprite>& out, const nlohmann::json& j, LoadContext& ctx);
// Material: a registered name or an inline description (see MaterialFromJson).
bool ReadField(std::shared_ptr<Material>& out, const nlohmann::json& j, LoadContext& ctx);
// Mesh: {"quad": [w, h]} or {"disc": radius, "segments": n}.
bool ReadField(std::shared_ptr<Mesh>& out, const nlohmann::json& j, LoadContext& ctx);
// Width curve: a number (constant) or [[time, width], ...].
bool ReadField(WidthCurve& out, const nlohmann::json& j, LoadContext& ctx);
// "SolidColor" | "Depth" | "Nothing" (or their index).
bool ReadField(CameraClearFlags& out, const nlohmann::json& j, LoadContext& ctx);
// "Stretch" | "Tile" (or their index).
bool ReadField(LineTextureMode& out, const nlohmann::json& j, LoadContext& ctx);

}  // namespace engine
