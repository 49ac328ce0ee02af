#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/vector2.hpp"

namespace vimbra {

// A colour with straight alpha, each channel from 0 to 1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    friend constexpr bool operator==(Rgba, Rgba) = default;
};

constexpr Rgba BLACK{0.00f, 0.00f, 0.00f, 1.00f};
constexpr Rgba TRANSLUCENT_BLACK{0.00f, 0.00f, 0.00f, 0.75f};
constexpr Rgba WHITE{1.00f, 1.00f, 1.00f, 1.00f};
constexpr Rgba YELLOW{0.99f, 0.98f, 0.00f, 1.00f};
constexpr Rgba RED{0.90f, 0.16f, 0.22f, 1.00f};
constexpr Rgba GREEN{0.00f, 0.89f, 0.19f, 1.00f};
constexpr Rgba DARK_BLUE{0.00f, 0.32f, 0.67f, 1.00f};
constexpr Rgba BLUE{0.00f, 0.47f, 0.95f, 1.00f};
constexpr Rgba CREAM{1.00f, 0.90f, 0.70f, 1.00f};

// Corners of the circle polygon; one corner lies on the +x axis.
constexpr int CIRCLE_SEGMENTS = 20;

// Each kind of drawing command with its own arguments.

// Sets every pixel of the surface to the colour.
struct Clear {
    friend constexpr bool operator==(Clear, Clear) = default;
};

// An axis-aligned rectangle.
struct FillRect {
    Vector2 top_left;
    Vector2 size;

    friend constexpr bool operator==(FillRect, FillRect) = default;
};

// A rectangle's edge: a band of half the thickness inside it.
struct RectOutline {
    Vector2 top_left;
    Vector2 size;
    float thickness = 0.0f;

    friend constexpr bool operator==(RectOutline, RectOutline) = default;
};

// A regular 20-gon with a corner on the +x axis.
struct FillCircle {
    Vector2 centre;
    float radius = 0.0f;

    friend constexpr bool operator==(FillCircle, FillCircle) = default;
};

struct FillTriangle {
    Vector2 a, b, c;

    friend constexpr bool operator==(FillTriangle, FillTriangle) = default;
};

// UTF-8 text in the built-in font at a whole pixel size, the pen starting on the baseline; the text is a slice of
// DrawList::text.
struct Text {
    Vector2 pen;
    std::uint16_t size = 0;
    std::uint32_t begin = 0;
    std::uint32_t length = 0;

    friend constexpr bool operator==(Text, Text) = default;
};

using Shape = std::variant<Clear, FillRect, RectOutline, FillCircle, FillTriangle, Text>;

// One drawing primitive.
struct DrawCmd {
    Rgba color;
    Shape shape;

    friend bool operator==(const DrawCmd&, const DrawCmd&) = default;
};

// The drawing of one frame, in painting order. Reused across frames so that steady frames allocate nothing.
struct DrawList {
    std::vector<DrawCmd> cmds;
    std::string text;

    friend bool operator==(const DrawList&, const DrawList&) = default;
};

// Empties the list and keeps its capacity.
void reset(DrawList& list);

// Paints the whole surface with one colour.
void clear_surface(DrawList& list, Rgba color);

// Axis-aligned filled rectangle.
void fill_rect(DrawList& list, Vector2 top_left, Vector2 size, Rgba color);

// Rectangle outline: a band of half the thickness inside the rectangle's edge.
void rect_outline(DrawList& list, Vector2 top_left, Vector2 size, float thickness, Rgba color);

// Filled regular 20-gon with a corner on the +x axis.
void fill_circle(DrawList& list, Vector2 centre, float radius, Rgba color);

// Filled triangle.
void fill_triangle(DrawList& list, Vector2 a, Vector2 b, Vector2 c, Rgba color);

// UTF-8 text in the built-in font, the pen starting on the baseline at `pen`.
void draw_text(DrawList& list, std::string_view utf8, Vector2 pen, std::uint16_t size, Rgba color);

// The text of a Text command.
std::string_view text_of(const DrawList& list, const Text& text);

}  // namespace vimbra
