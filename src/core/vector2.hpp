#pragma once

#include <cmath>

namespace vimbra {

// A position in window pixels (y grows downward) or a unit direction along an axis.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr bool operator==(Vector2, Vector2) = default;
};

// Component-wise sum.
constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }

// Component-wise difference.
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }

// Scales both components.
constexpr Vector2 operator*(Vector2 v, float k) { return {v.x * k, v.y * k}; }

// Euclidean length.
inline float length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Euclidean distance between two points.
inline float distance(Vector2 a, Vector2 b) { return length(a - b); }

// +1 when the sign bit is clear (+0 included), -1 when it is set (-0 included).
inline float sign_of(float v) { return std::signbit(v) ? -1.0f : 1.0f; }

}  // namespace vimbra
