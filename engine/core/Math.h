/*
 * Plain value types for vectors, colours, rectangles and 4x4 matrices, passed and returned by
 * value with no shared state. Matrices are built by TRS or Ortho, chained with the product and
 * applied to points or directions, and InverseAffine maps back the other way. Default values
 * matter: vectors and rectangles start at zero, colours start opaque black and matrices start as
 * identity. Arithmetic is unchecked, so dividing by zero follows the floating-point rules.
 */
#pragma once
// Small value types shared by the whole engine.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares components exactly, with no tolerance, so values that differ by rounding are
    // unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    // The factor t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 can be passed where a Vector3 is expected, at z 0. The way back is
    // explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

// Colour with float channels in 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Blends alpha like the other channels and does not clamp, so t outside 0..1 can leave the
    // colour range.
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Colour with 8-bit channels.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c) {
        // Clamping comes before the cast, because a value outside 0..255 would not fit in a byte.
        // Rounding goes to the nearest step: 0.5 becomes 127.5 and is stored as 128.
        auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    // Dividing by 255 maps 255 to exactly 1, and converting the result back with From gives the
    // same bytes.
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

// Rectangle with its origin at the bottom-left corner, y growing upward.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    // The left and bottom edges are inside, the right and top edges outside, so a point on the
    // border of two adjoining rectangles belongs to one of them. Zero or negative sizes contain
    // nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// Column-major 4x4 matrix (m[column][row]); enough for 2D transforms with depth.
struct Matrix4x4 {
    // The builders below rely on this identity start and write only the entries that differ from
    // it.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix4x4 Identity() { return {}; }
    // Takes row first, while the storage is indexed by column first; going through At keeps the
    // two from being mixed up.
    float& At(int row, int col) { return m[col][row]; }
    float At(int row, int col) const { return m[col][row]; }
    // Translation, then rotation about z by angleDeg (counter-clockwise), then scale.
    static Matrix4x4 TRS(Vector3 t, float angleDeg, Vector3 s) {
        // std::cos and std::sin take radians.
        const float a = angleDeg * 3.14159265358979323846f / 180.0f;
        const float c = std::cos(a), sn = std::sin(a);
        Matrix4x4 r;
        // Each of the first two columns is a rotated axis times its scale. With 90 degrees and
        // scale (2, 1), the first column is about (0, 2), so the point (1, 0) lands at (0, 2) plus
        // the translation.
        r.At(0, 0) = c * s.x;
        r.At(0, 1) = -sn * s.y;
        r.At(0, 3) = t.x;
        r.At(1, 0) = sn * s.x;
        r.At(1, 1) = c * s.y;
        r.At(1, 3) = t.y;
        r.At(2, 2) = s.z;
        r.At(2, 3) = t.z;
        return r;
    }
    // Maps the given box to -1..1 on each axis. With left 0 and right 800, x = 200 becomes 0.5 - 1
    // = -0.5. The view looks along negative z: z = -nearZ gives -1 and z = -farZ gives 1. Opposite
    // bounds must differ, or the divisions have a zero divisor.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
        Matrix4x4 r;
        r.At(0, 0) = 2.0f / (right - left);
        r.At(1, 1) = 2.0f / (top - bottom);
        r.At(2, 2) = -2.0f / (farZ - nearZ);
        r.At(0, 3) = -(right + left) / (right - left);
        r.At(1, 3) = -(top + bottom) / (top - bottom);
        r.At(2, 3) = -(farZ + nearZ) / (farZ - nearZ);
        return r;
    }
    // In a * b, b acts on the point first, so the order of the factors matters.
    Matrix4x4 operator*(const Matrix4x4& o) const {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float v = 0;
                for (int k = 0; k < 4; ++k) v += At(i, k) * o.At(k, j);
                r.At(i, j) = v;
            }
        return r;
    }
    // Takes w as 1 and does not divide by the resulting w, so it suits affine matrices and not
    // perspective ones.
    Vector3 MultiplyPoint(Vector3 p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }
    // Leaves out the translation column, so directions and offsets are rotated and scaled but not
    // moved.
    Vector3 MultiplyVector(Vector3 v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }
    // Inverse of an affine matrix (last row 0 0 0 1); identity when singular.
    Matrix4x4 InverseAffine() const {
        const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
        const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
        const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
        const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
        // The determinant is the product of the scales, so tiny scales count as singular too:
        // 0.00001 on all three axes gives 1e-15, below the limit.
        if (std::fabs(det) < 1e-12f) return {};
        const float k = 1.0f / det;
        // The 3x3 part is the transposed cofactor matrix divided by the determinant.
        Matrix4x4 r;
        r.At(0, 0) = (e * i - f * h) * k;
        r.At(0, 1) = (c * h - b * i) * k;
        r.At(0, 2) = (b * f - c * e) * k;
        r.At(1, 0) = (f * g - d * i) * k;
        r.At(1, 1) = (a * i - c * g) * k;
        r.At(1, 2) = (c * d - a * f) * k;
        r.At(2, 0) = (d * h - e * g) * k;
        r.At(2, 1) = (b * g - a * h) * k;
        r.At(2, 2) = (a * e - b * d) * k;
        const Vector3 t{At(0, 3), At(1, 3), At(2, 3)};
        // Undoing q = R * p + t gives p = inverse(R) * q - inverse(R) * t, so the translation must
        // pass through the new 3x3 part before it is negated. With scale 2 and translation 10 it
        // becomes -5, and 14 maps back to 7 - 5 = 2.
        const Vector3 it = r.MultiplyVector(t);
        r.At(0, 3) = -it.x;
        r.At(1, 3) = -it.y;
        r.At(2, 3) = -it.z;
        return r;
    }
};

}  // namespace engine
