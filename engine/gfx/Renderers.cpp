/*
 * Builds draw items from the state of renderer components. The CollectDrawItems overrides start
 * from BaseItem, which fills in material, placement and sorting, and then add what is particular
 * to their kind. OnEnable and OnDisable maintain one static list of renderers, and ActiveRenderers
 * returns a snapshot of it. Line geometry is built lazily: changes mark it dirty and GetMesh
 * rebuilds it when next asked.
 */
#include "engine/gfx/Renderers.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gfx/SortingLayer.h"

namespace engine {

namespace {
// Weak: a renderer that goes without its OnDisable reads as gone.
std::vector<Ref<Renderer>>& Active() {
    static std::vector<Ref<Renderer>> list;
    // Pruned on every access, so ActiveRenderers can take pointers without meeting an empty
    // reference.
    std::erase_if(list, [](const Ref<Renderer>& r) { return !r; });
    return list;
}
}  // namespace

// ---- Renderer ----

std::shared_ptr<Material> Renderer::material() {
    if (!ownsMaterial_) {
        // From here sharedMaterial points to the private copy; other renderers using the original
        // are not affected by changes to it.
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : Material::Create(ShaderNames::Sprite);
        ownsMaterial_ = true;
    }
    return sharedMaterial;
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    ownsMaterial_ = false;
}

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
void Renderer::SetSortingLayerName(const std::string& name) { sortingLayerID = SortingLayer::NameToID(name); }

void Renderer::OnEnable() {
    auto& l = Active();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Renderer::OnDisable() {
    std::erase_if(Active(), [this](const Ref<Renderer>& r) { return r == this; });
}

// The pointers do not own their renderers, so use the result at once and do not store it.
std::vector<Renderer*> Renderer::ActiveRenderers() {
    std::vector<Renderer*> out;
    for (const auto& r : Active()) out.push_back(r.Get());
    return out;
}

// A null material is passed on as it is, and the default is chosen when drawing. Without an object
// the item sits at the origin on layer 0.
DrawItem Renderer::BaseItem(std::shared_ptr<Mesh> mesh) const {
    DrawItem it;
    it.mesh = std::move(mesh);
    it.material = sharedMaterial;
    it.world = transform() ? transform()->localToWorldMatrix() : Matrix4x4::Identity();
    it.layer = gameObject() ? gameObject()->layer() : 0;
    it.sortingLayer = sortingLayerID;
    it.sortingOrder = sortingOrder;
    return it;
}

// ---- SpriteRenderer ----

void SpriteRenderer::CollectDrawItems(std::vector<DrawItem>& out) {
    if (!sprite) return;
    DrawItem it = BaseItem(sprite->GetMesh());
    // Multiplied on the right, so the mirroring happens in the sprite's local space before the
    // object's transform: local x 2 becomes -2 and is then placed.
    if (flipX || flipY) it.world = it.world * Matrix4x4::TRS({}, 0, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 1});
    it.tint = color;
    // Set per item, so sprites with different textures can share one material.
    it.mainTexture = sprite->texture();
    out.push_back(std::move(it));
}

// ---- MeshRenderer ----

void MeshRenderer::CollectDrawItems(std::vector<DrawItem>& out) {
    MeshFilter* f = GetComponent<MeshFilter>();
    if (!f || !f->mesh) return;
    DrawItem it = BaseItem(f->mesh);
    it.tint = color;
    out.push_back(std::move(it));
}

// ---- LineRenderer ----

void LineRenderer::SetPositionCount(int n) {
    line_.positions.resize(static_cast<size_t>(std::max(n, 0)));
    dirty_ = true;
}

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index < 0 || index >= positionCount()) return;
    line_.positions[index] = p;
    dirty_ = true;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? line_.positions[index] : Vector3{};
}

void LineRenderer::SetPositions(std::vector<Vector3> positions) {
    line_.positions = std::move(positions);
    dirty_ = true;
}

void LineRenderer::AddPosition(Vector3 p) {
    line_.positions.push_back(p);
    dirty_ = true;
}

void LineRenderer::SetStartWidth(float w) {
    std::vector<WidthKey> keys = line_.widthCurve.Keys();
    // Keys are stored before multiplication: width 3 with multiplier 2 stores 1.5, which reads
    // back as 3. A zero multiplier counts as 1 here to avoid dividing by zero.
    const float m = line_.widthMultiplier != 0 ? line_.widthMultiplier : 1;
    if (keys.empty()) keys = {{0, 1}, {1, 1}};
    keys.front().value = w / m;
    line_.widthCurve.SetKeys(std::move(keys));
    dirty_ = true;
}

void LineRenderer::SetEndWidth(float w) {
    std::vector<WidthKey> keys = line_.widthCurve.Keys();
    const float m = line_.widthMultiplier != 0 ? line_.widthMultiplier : 1;
    if (keys.empty()) keys = {{0, 1}, {1, 1}};
    // With one key, first and last are the same, so a second is added to keep the start width from
    // changing too.
    if (keys.size() == 1) keys.push_back({1, keys.front().value});
    keys.back().value = w / m;
    line_.widthCurve.SetKeys(std::move(keys));
    dirty_ = true;
}

const std::shared_ptr<Mesh>& LineRenderer::GetMesh() {
    if (dirty_) {
        // Refills the same Mesh object, so pointers returned earlier see the new shape.
        line_.BuildMesh(*mesh_);
        dirty_ = false;
    }
    return mesh_;
}

void LineRenderer::CollectDrawItems(std::vector<DrawItem>& out) {
    if (positionCount() < 2) return;
    DrawItem it = BaseItem(GetMesh());
    // The points are already in world space; the object's transform would move them a second time.
    if (useWorldSpace) it.world = Matrix4x4::Identity();
    out.push_back(std::move(it));
}

}  // namespace engine
