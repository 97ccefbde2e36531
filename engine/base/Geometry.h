/*
 * Plain value types with the arithmetic for placement and hit tests. A Rect stores its lower left
 * corner and its size and works out the other edges on each call, so changing the origin moves the
 * whole box. Sizes are not checked: with a negative width maxX falls below minX and the rectangle
 * contains no point.
 */
#pragma once
// Points, sizes, rectangles and colours of the 480 x 320 design space (origin bottom-left).
#include <cmath>
#include <cstdint>

namespace ae {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    // Exact comparison without tolerance; results of float arithmetic may miss by a rounding step.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    // From (0, 0) to (3, 4) is 5.
    float distance(Vec2 o) const { return (*this - o).length(); }
};
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    // For Rect(10, 20, 100, 40) midX is 60, maxX 110 and midY 40.
    float midX() const { return origin.x + size.width / 2.0f; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midY() const { return origin.y + size.height / 2.0f; }
    // Shared edges count as touching; a zero-sized rectangle touches what contains or borders it.
    bool intersects(const Rect& b) const {
        // Rect(0, 0, 10, 10) and Rect(10, 0, 5, 5) meet at x = 10 and so intersect.
        return minX() <= b.maxX() && b.minX() <= maxX() && minY() <= b.maxY() && b.minY() <= maxY();
    }
    // All four edges belong to the rectangle, so a point on a border shared by two neighbours lies
    // in both.
    bool contains(Vec2 p) const { return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY(); }
    constexpr bool operator==(const Rect&) const = default;
};

// White by default, whereas a default Color4B is black with alpha 0.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};
struct Color4B {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color4B&) const = default;
};

namespace colors {
constexpr Color3B white{255, 255, 255};
constexpr Color3B black{0, 0, 0};
} // namespace colors

} // namespace ae
