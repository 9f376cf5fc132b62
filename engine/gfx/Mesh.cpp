/*
 * Keeps mesh data on the CPU and mirrors it into one vertex array with a vertex and an index
 * buffer. Edits replace the vectors and set dirty_; BindForDraw later interleaves and uploads
 * them, so several edits between draws cost one upload. gen_ records the context generation the GL
 * names were made in, and is compared before those names are used or deleted. GL objects are made
 * at the first draw, so a mesh can be built with no context.
 */
#include "engine/gfx/Mesh.h"

#include <cmath>
#include <cstring>

#include "engine/gfx/GL.h"
#include "engine/gfx/Texture.h"

namespace engine {

namespace {
// Layout of the vertex buffer: position at byte 0, uv at 12, colour at 20. The attribute pointers
// in BindForDraw repeat these offsets, so change both together.
struct Vertex {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
};
static_assert(sizeof(Vertex) == 24);
}  // namespace

Mesh::~Mesh() {
    // Names from an earlier generation may now belong to other objects, so they are left alone.
    if (vao_ && gen_ == gfx_detail::ContextGeneration() && gfx_detail::HaveContext()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

// vao_ stays 0 and dirty_ true, so the copy makes its own buffers at its first draw.
Mesh::Mesh(const Mesh& o) : vertices_(o.vertices_), uvs_(o.uvs_), colors_(o.colors_), indices_(o.indices_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this != &o) {
        vertices_ = o.vertices_;
        uvs_ = o.uvs_;
        colors_ = o.colors_;
        indices_ = o.indices_;
        // The target keeps its own GL buffers; their contents are replaced at the next draw.
        dirty_ = true;
    }
    return *this;
}

void Mesh::Clear() {
    vertices_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    dirty_ = true;
}

Rect Mesh::Bounds2D() const {
    if (vertices_.empty()) return {};
    float x0 = vertices_[0].x, x1 = x0, y0 = vertices_[0].y, y1 = y0;
    for (const auto& v : vertices_) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
    auto m = std::make_shared<Mesh>();
    const float w = width / 2, h = height / 2;
    m->SetVertices({{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}});
    m->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->SetIndices({0, 1, 2, 0, 2, 3});
    return m;
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>();
    std::vector<Vector3> v{{0, 0, 0}};
    std::vector<Vector2> uv{{0.5f, 0.5f}};
    std::vector<uint32_t> idx;
    for (int i = 0; i < segments; ++i) {
        const float a = 2.0f * 3.14159265f * i / segments;
        v.push_back({radius * std::cos(a), radius * std::sin(a), 0});
        uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        // The modulo closes the circle: with 3 segments the last triangle is {0, 3, 1}, back to
        // the first rim vertex.
        idx.insert(idx.end(), {0u, static_cast<uint32_t>(1 + i), static_cast<uint32_t>(1 + (i + 1) % segments)});
    }
    m->SetVertices(std::move(v));
    m->SetUVs(std::move(uv));
    m->SetIndices(std::move(idx));
    return m;
}

int Mesh::BindForDraw() {
    if (!gfx_detail::HaveContext() || vertices_.empty() || indices_.empty()) return 0;
    if (vao_ && gen_ != gfx_detail::ContextGeneration()) {
        vao_ = vbo_ = ibo_ = 0;
        dirty_ = true;
    }
    if (!vao_) {
        gen_ = gfx_detail::ContextGeneration();
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The vertex array remembers this binding, so binding vao_ alone brings the index buffer
        // back for later uploads and draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
        // GL_TRUE scales the bytes 0..255 to 0..1 for the shader.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(20));
        vboBytes_ = iboBytes_ = 0;
        dirty_ = true;
    } else {
        glBindVertexArray(vao_);
    }
    if (dirty_) {
        std::vector<Vertex> data(vertices_.size());
        for (size_t i = 0; i < vertices_.size(); ++i) {
            const Vector2 uv = i < uvs_.size() ? uvs_[i] : Vector2{};
            const Color32 c = i < colors_.size() ? colors_[i] : Color32{255, 255, 255, 255};
            data[i] = {vertices_[i].x, vertices_[i].y, vertices_[i].z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        }
        // Indices past the vertex list would read outside the buffer: drop such triangles.
        std::vector<uint32_t> idx;
        idx.reserve(indices_.size());
        for (size_t t = 0; t + 2 < indices_.size(); t += 3)
            if (indices_[t] < data.size() && indices_[t + 1] < data.size() && indices_[t + 2] < data.size())
                idx.insert(idx.end(), {indices_[t], indices_[t + 1], indices_[t + 2]});
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        const size_t vb = data.size() * sizeof(Vertex), ib = idx.size() * sizeof(uint32_t);
        // vboBytes_ is the allocated size, not the used one. Going from 4 vertices (96 bytes) to 3
        // (72) rewrites the front of the buffer; going to 5 (120) reallocates it.
        if (vb > vboBytes_) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), data.data(), GL_DYNAMIC_DRAW);
            vboBytes_ = vb;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), data.data());
        }
        if (ib > iboBytes_) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), idx.data(), GL_DYNAMIC_DRAW);
            iboBytes_ = ib;
        } else if (ib) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), idx.data());
        }
        // Counts only the indices kept above, so a mesh whose triangles were all dropped returns
        // 0.
        drawCount_ = static_cast<int>(idx.size());
        dirty_ = false;
    }
    return drawCount_;
}

}  // namespace engine
