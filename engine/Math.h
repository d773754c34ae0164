/*
 * Plain structs with value semantics: operators return new values and leave their operands alone,
 * and equality compares floats exactly, without a tolerance. Vectors start at zero, colours at
 * opaque white.
 */
#pragma once
// Small value types shared by the engine and the game.

#include <cmath>

namespace vantor {

struct Vec2 {
    float x = 0;
    float y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float length() const { return std::sqrt(x * x + y * y); }
    Vec2 normalized() const {
        float len = length();
        // A zero vector has no direction; it comes back as zero instead of dividing by zero.
        return len > 0 ? Vec2{x / len, y / len} : Vec2{};
    }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float len = length();
        return len > 0 ? Vec3{x / len, y / len, z / len} : Vec3{};
    }
};

// Moves `current` towards `target` by at most `maxDelta`, landing exactly on the target.
inline Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 delta = target - current;
    float distance = delta.length();
    // The zero test matters when `maxDelta` is negative: the first test then fails even at the
    // target, and the division below would be by zero. Otherwise, going from x = 0 to x = 10 with
    // `maxDelta` 4 scales the delta by 0.4 and gives x = 4.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta * (maxDelta / distance);
}

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(Color, Color) = default;
    // Multiplies channel by channel, so the default white leaves the other colour unchanged.
    friend Color operator*(Color p, Color q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }
};

// A rectangle in picture pixels, origin at the top left.
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    // The right and bottom edges are excluded, so a point on the border of two touching rectangles
    // belongs to just one: x = 0, w = 10 holds 9.5 but not 10.
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend bool operator==(Rect, Rect) = default;
};

}  // namespace vantor
