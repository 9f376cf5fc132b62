#pragma once
// Triangle meshes: positions, uvs, colours and indices, uploaded to the GPU on first draw after a change.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& other);  // copies the data, not the GPU buffers
    Mesh& operator=(const Mesh& other);

    // Setters mark the mesh changed. Missing uvs read as (0, 0), missing colours as white.
    void SetVertices(std::vector<Vector3> v) {
        vertices_ = std::move(v);
        dirty_ = true;
    }
    void SetUVs(std::vector<Vector2> uv) {
        uvs_ = std::move(uv);
        dirty_ = true;
    }
    void SetColors(std::vector<Color32> c) {
        colors_ = std::move(c);
        dirty_ = true;
    }
    void SetIndices(std::vector<uint32_t> i) {
        indices_ = std::move(i);
        dirty_ = true;
    }
    void Clear();

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector2>& UVs() const { return uvs_; }
    const std::vector<Color32>& Colors() const { return colors_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }

    // Axis-aligned bounds of the vertices in the xy plane (empty rect when no vertices).
    Rect Bounds2D() const;

    // A w x h rectangle centred on the origin with uvs 0..1.
    static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
    // A filled circle (triangle fan) of the given radius centred on the origin, uvs mapped 0..1.
    static std::shared_ptr<Mesh> Disc(float radius, int segments = 24);

    // Binds the vertex array (uploading when changed); returns the index count, 0 when nothing to draw.
    int BindForDraw();

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector2> uvs_;
    std::vector<Color32> colors_;
    std::vector<uint32_t> indices_;
    bool dirty_ = true;
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0, gen_ = 0;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    int drawCount_ = 0;
};

}  // namespace engine
