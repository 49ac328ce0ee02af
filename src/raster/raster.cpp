// The game's own rasteriser: a frame this small is cheaper to paint on the CPU straight into the window's pixels
// than to hand to a GPU driver, and far cheaper than a software GPU driver.
#include "raster/raster.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include "draw/text.hpp"
#include "raster/glyphs.hpp"

namespace vimbra {
namespace {

constexpr std::uint32_t OPAQUE = 0xFF000000u;

// One channel in 8 bits, rounded; out of range, or not a number, is clamped to the nearer end (0 for NaN).
std::uint32_t channel(float c) {
    const float clamped = c > 0.0f ? std::min(c, 1.0f) : 0.0f;
    // Never negative, so adding a half rounds to nearest without a call into the maths library.
    return static_cast<std::uint32_t>(clamped * 255.0f + 0.5f);  // NOLINT(bugprone-incorrect-roundings)
}

// A whole pixel coordinate; anything far off the target (or not a number) becomes a place just as far off it.
int whole(double v) {
    constexpr double FAR = 1 << 24;
    return v > -FAR ? static_cast<int>(std::min(v, FAR)) : -static_cast<int>(FAR);
}

// The smallest whole number at or above v, and the largest at or below it, without a call into the maths library.
int whole_ceil(double v) {
    const int i = whole(v);
    return i < v ? i + 1 : i;
}

int whole_floor(double v) {
    const int i = whole(v);
    return i > v ? i - 1 : i;
}

// The first pixel whose centre lies at or beyond the edge v: pixels [first_pixel(a), first_pixel(b)) are those
// whose centres lie in [a, b).
int first_pixel(double v) { return whole_ceil(v - 0.5); }

using Box = PixelBox;

// Where painting goes: the view's pixels, and of those only the ones inside `clip`, which lies within the view.
struct Canvas {
    PixelView view;
    Box clip;
};

Box clipped(Box b, const Canvas& canvas) { return intersection(b, canvas.clip); }

// The pixels whose centres lie in [x0, x1) x [y0, y1).
Box centres_within(double x0, double y0, double x1, double y1) {
    return {first_pixel(x0), first_pixel(y0), first_pixel(x1), first_pixel(y1)};
}

Box pixel_box(Vector2 top_left, Vector2 size) {
    const double x = top_left.x, y = top_left.y;
    return centres_within(x, y, x + size.x, y + size.y);
}

std::uint32_t* row_of(const PixelView& view, int y) {
    return view.pixels + static_cast<std::ptrdiff_t>(y) * view.stride;
}

std::uint32_t* row_of(const Canvas& canvas, int y) { return row_of(canvas.view, y); }

// The channels of an opaque colour in the byte order of a pixel in memory.
using Channels = std::array<std::uint8_t, 4>;

Channels channels_of(std::uint32_t colour) {
    Channels bytes{};
    const std::uint32_t opaque = colour | OPAQUE;
    std::memcpy(bytes.data(), &opaque, bytes.size());
    return bytes;
}

// Source over destination with 8-bit straight alpha, each channel rounded exactly: round((s a + d (255 - a)) / 255),
// with the source's part and the rounding half already summed into `source`.
inline std::uint8_t over(std::uint16_t source, std::uint8_t destination, std::uint16_t inverse_alpha) {
    const auto sum = static_cast<std::uint16_t>(destination * inverse_alpha + source);
    return static_cast<std::uint8_t>((sum + (sum >> 8)) >> 8);
}

// The source's part of `over` for each channel.
std::array<std::uint16_t, 4> source_part(const Channels& source, std::uint16_t alpha) {
    std::array<std::uint16_t, 4> part{};
    for (int c = 0; c < 4; ++c) part[c] = static_cast<std::uint16_t>(source[c] * alpha + 128);
    return part;
}

// Runs of 32 and of 8 pixels, a few vector stores each, then the rest.
inline void fill_run(std::uint32_t* row, int width, std::uint32_t colour) {
    int x = 0;
    for (; x + 32 <= width; x += 32)
        for (int k = 0; k < 32; ++k) row[x + k] = colour;
    for (; x + 8 <= width; x += 8)
        for (int k = 0; k < 8; ++k) row[x + k] = colour;
    for (; x < width; ++x) row[x] = colour;
}

void fill_rows(std::uint32_t* first, std::ptrdiff_t stride, int width, int height, std::uint32_t colour) {
    for (int y = 0; y < height; ++y) fill_run(first + y * stride, width, colour);
}

// Works on bytes, so that the compiler blends a whole vector of channels per instruction.
void blend_rows(std::uint32_t* first, std::ptrdiff_t stride, int width, int height, Channels source,
                std::uint16_t alpha) {
    const std::array<std::uint16_t, 4> part = source_part(source, alpha);
    const auto inverse = static_cast<std::uint16_t>(255 - alpha);
    for (int y = 0; y < height; ++y) {
        auto* pixels = reinterpret_cast<std::uint8_t*>(first + y * stride);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) pixels[4 * x + c] = over(part[c], pixels[4 * x + c], inverse);
    }
}

// Each pixel's alpha is its coverage times the colour's alpha. Most of a glyph's box is empty or solid ink.
void blend_coverage_row(std::uint32_t* pixels, const std::uint8_t* coverage, int count, std::uint32_t colour) {
    const auto alpha = static_cast<std::uint16_t>(colour >> 24);
    const Channels source = channels_of(colour);
    for (int x = 0; x < count; ++x) {
        const auto a = static_cast<std::uint16_t>((coverage[x] * alpha + 127) / 255);
        if (a == 255) {
            pixels[x] = colour;
        } else if (a != 0) {
            const std::array<std::uint16_t, 4> part = source_part(source, a);
            auto* bytes = reinterpret_cast<std::uint8_t*>(pixels + x);
            for (int c = 0; c < 4; ++c) bytes[c] = over(part[c], bytes[c], static_cast<std::uint16_t>(255 - a));
        }
    }
}

// Paints a box that lies within the canvas's clip.
void paint_clipped(const Canvas& canvas, Box b, std::uint32_t colour) {
    const auto alpha = static_cast<std::uint16_t>(colour >> 24);
    if (is_empty(b) || alpha == 0) return;
    const int stride = canvas.view.stride;
    std::uint32_t* first = row_of(canvas, b.y0) + b.x0;
    const int width = b.x1 - b.x0, height = b.y1 - b.y0;
    // Outline sides and the rows of small circles are a few pixels wide: plain stores beat a vector loop's set-up.
    constexpr int NARROW = 8;
    if (alpha == 255 && width <= NARROW) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) first[y * stride + x] = colour;
    } else if (alpha == 255)
        fill_rows(first, stride, width, height, colour);
    else
        blend_rows(first, stride, width, height, channels_of(colour), alpha);
}

void paint_box(const Canvas& canvas, Box b, std::uint32_t colour) { paint_clipped(canvas, clipped(b, canvas), colour); }

// One row's run of pixels; the row must lie within the clip.
void paint_row(const Canvas& canvas, int y, int x0, int x1, std::uint32_t colour) {
    paint_clipped(canvas, {std::max(x0, canvas.clip.x0), y, std::min(x1, canvas.clip.x1), y + 1}, colour);
}

// The pixels an outline leaves alone inside its rectangle `r`: those of the rectangle inset by half the thickness,
// within `r`; an empty box at the bottom when the band covers it all. False when the outline paints nothing.
bool outline_hole(const RectOutline& outline, Box r, Box& hole) {
    const double band = 0.5 * static_cast<double>(outline.thickness);
    if (is_empty(r) || !(band > 0)) return false;
    const double x = outline.top_left.x, y = outline.top_left.y;
    hole = intersection(centres_within(x + band, y + band, x + outline.size.x - band, y + outline.size.y - band), r);
    if (is_empty(hole)) hole = {r.x0, r.y1, r.x0, r.y1};
    return true;
}

// The outline's band as up to four boxes that do not overlap, so that a translucent band blends once.
void paint_outline(const Canvas& canvas, const RectOutline& outline, std::uint32_t colour) {
    const Box r = pixel_box(outline.top_left, outline.size);
    Box hole;
    if (!outline_hole(outline, r, hole)) return;
    paint_box(canvas, {r.x0, r.y0, r.x1, hole.y0}, colour);
    paint_box(canvas, {r.x0, hole.y1, r.x1, r.y1}, colour);
    paint_box(canvas, {r.x0, hole.y0, hole.x0, hole.y1}, colour);
    paint_box(canvas, {hole.x1, hole.y0, r.x1, hole.y1}, colour);
}

// Corners of the unit 20-gon in the first quadrant, from the +x axis up to the +y axis. The polygon is
// symmetric about both axes, since it has corners on all four of them.
struct QuarterCircle {
    std::array<double, CIRCLE_SEGMENTS / 4 + 1> cos{}, sin{};
    std::array<double, CIRCLE_SEGMENTS / 4> slope{};  // change of cos per change of sin along each edge
};

const QuarterCircle& quarter_circle() {
    static const QuarterCircle quarter = [] {
        QuarterCircle q;
        for (int i = 0; i <= CIRCLE_SEGMENTS / 4; ++i) {
            const double a = 2.0 * std::numbers::pi * i / CIRCLE_SEGMENTS;
            q.cos[i] = std::cos(a);
            q.sin[i] = std::sin(a);
        }
        q.sin.back() = 1.0;
        q.cos.back() = 0.0;
        for (int i = 0; i < CIRCLE_SEGMENTS / 4; ++i)
            q.slope[i] = (q.cos[i + 1] - q.cos[i]) / (q.sin[i + 1] - q.sin[i]);
        return q;
    }();
    return quarter;
}

// Half the width of the unit 20-gon at height |dy| (0 to 1) above or below its centre; exact at the corners on the
// axes, the ones that can lie on pixel centres.
double half_width(double dy) {
    const QuarterCircle& q = quarter_circle();
    if (dy >= 1.0) return 0.0;
    for (std::size_t i = 0; i + 1 < q.sin.size(); ++i)
        if (dy <= q.sin[i + 1]) return q.cos[i] + q.slope[i] * (dy - q.sin[i]);
    return 0.0;
}

// The rows of one circle, relative to the whole pixel its centre lies in: a circle depends only on its radius and
// where in that pixel its centre lies, so the pellets of a frame, all alike, share one shape.
struct CircleShape {
    static constexpr int MAX_ROWS = 64;
    double radius = 0, fx = 0, fy = 0;
    int first_row = 0, rows = 0;
    std::array<std::array<int, 2>, MAX_ROWS> spans{};  // [x0, x1) of each row
};

// A pixel belongs to the 20-gon when its centre does (top and left edges included).
void shape_circle(CircleShape& shape, double radius, double fx, double fy) {
    shape.radius = radius;
    shape.fx = fx;
    shape.fy = fy;
    shape.first_row = whole_ceil(fy - radius - 0.5);
    shape.rows = std::clamp(whole_ceil(fy + radius - 0.5) - shape.first_row, 0, CircleShape::MAX_ROWS);
    for (int i = 0; i < shape.rows; ++i) {
        const double w = radius * half_width(std::fabs(shape.first_row + i + 0.5 - fy) / radius);
        shape.spans[i] = {whole_ceil(fx - w - 0.5), whole_ceil(fx + w - 0.5)};
    }
}

// Where a circle lies: the whole pixel its centre is in, and the centre's place within that pixel.
struct CirclePlace {
    int ix = 0, iy = 0;
    double fx = 0, fy = 0, radius = 0;
    int first_row = 0, end_row = 0;  // relative to iy
};

// False for a circle that cannot reach any target; far enough out, that also keeps the sums below within int.
bool place_circle(const FillCircle& circle, CirclePlace& place) {
    constexpr double LIMIT = 1 << 22;
    const double cx = circle.centre.x, cy = circle.centre.y,
                 radius = std::min(static_cast<double>(circle.radius), LIMIT);
    if (!(radius > 0 && std::fabs(cx) < LIMIT && std::fabs(cy) < LIMIT)) return false;
    place.ix = whole_floor(cx);
    place.iy = whole_floor(cy);
    place.fx = cx - place.ix;
    place.fy = cy - place.iy;
    place.radius = radius;
    place.first_row = whole_ceil(place.fy - radius - 0.5);
    place.end_row = whole_ceil(place.fy + radius - 0.5);
    return true;
}

void paint_circle(const Canvas& canvas, const FillCircle& circle, std::uint32_t colour, CircleShape& shape) {
    CirclePlace c;
    if (!place_circle(circle, c)) return;
    const Box& clip = canvas.clip;
    // A larger circle is rasterised as the same 20-gon, only without the shared shape.
    if (c.end_row - c.first_row > CircleShape::MAX_ROWS) {
        const int end = std::min(c.iy + c.end_row, clip.y1);
        for (int y = std::max(c.iy + c.first_row, clip.y0); y < end; ++y) {
            const double w = c.radius * half_width(std::fabs(y - c.iy + 0.5 - c.fy) / c.radius);
            paint_row(canvas, y, c.ix + whole_ceil(c.fx - w - 0.5), c.ix + whole_ceil(c.fx + w - 0.5), colour);
        }
        return;
    }
    if (shape.radius != c.radius || shape.fx != c.fx || shape.fy != c.fy) shape_circle(shape, c.radius, c.fx, c.fy);
    const int first = std::max(0, clip.y0 - c.iy - shape.first_row),
              end = std::min(shape.rows, clip.y1 - c.iy - shape.first_row);
    for (int i = first; i < end; ++i)
        paint_row(canvas, c.iy + shape.first_row + i, c.ix + shape.spans[i][0], c.ix + shape.spans[i][1], colour);
}

// Every pixel the circle can paint: no row is wider than the circle.
Box circle_reach(const FillCircle& circle) {
    CirclePlace c;
    if (!place_circle(circle, c)) return {};
    return {c.ix + whole_ceil(c.fx - c.radius - 0.5), c.iy + c.first_row, c.ix + whole_ceil(c.fx + c.radius - 0.5),
            c.iy + c.end_row};
}

// Twice the signed area of the triangle a, b, p.
double cross(Vector2 a, Vector2 b, Vector2 p) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(p.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(p.x) - a.x);
}

// The triangle's corners, clockwise on screen (y pointing down); false when it has no area.
bool triangle_corners(const FillTriangle& triangle, std::array<Vector2, 3>& v) {
    v = {triangle.a, triangle.b, triangle.c};
    const double area = cross(v[0], v[1], v[2]);
    if (!(std::fabs(area) > 0)) return false;
    if (area < 0) std::swap(v[1], v[2]);
    return true;
}

// Whole pixels around every pixel centre the triangle can hold.
Box triangle_reach(const std::array<Vector2, 3>& v) {
    const float min_x = std::min({v[0].x, v[1].x, v[2].x}), max_x = std::max({v[0].x, v[1].x, v[2].x});
    const float min_y = std::min({v[0].y, v[1].y, v[2].y}), max_y = std::max({v[0].y, v[1].y, v[2].y});
    return {whole_floor(min_x), whole_floor(min_y), whole_ceil(max_x) + 1, whole_ceil(max_y) + 1};
}

// A pixel belongs to the triangle when its centre is inside; centres on an edge go to the triangle on the edge's
// top or left side only, so that two triangles sharing an edge neither overlap nor leave a gap.
void paint_triangle(const Canvas& canvas, const FillTriangle& triangle, std::uint32_t colour) {
    std::array<Vector2, 3> v{};
    if (!triangle_corners(triangle, v)) return;
    // An edge is top or left when it runs up the screen, or along the top (left to right).
    std::array<bool, 3> top_left{};
    for (int i = 0; i < 3; ++i) {
        const Vector2 a = v[i], b = v[(i + 1) % 3];
        top_left[i] = b.y < a.y || (b.y == a.y && b.x > a.x);
    }
    const Box b = clipped(triangle_reach(v), canvas);
    for (int y = b.y0; y < b.y1; ++y) {
        int run = -1;
        for (int x = b.x0; x <= b.x1; ++x) {
            bool inside = x < b.x1;
            const Vector2 centre{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            for (int i = 0; i < 3 && inside; ++i) {
                const double w = cross(v[i], v[(i + 1) % 3], centre);
                inside = w > 0 || (w == 0 && top_left[i]);
            }
            if (inside && run < 0) run = x;
            if (!inside && run >= 0) {
                paint_row(canvas, y, run, x, colour);
                run = -1;
            }
        }
    }
}

// Calls `glyph_at(glyph, face, left, top)` for each glyph of a Text command, where it lands on the pixels.
template <typename GlyphAt>
void for_each_glyph(const DrawList& list, const Text& text, GlyphAt glyph_at) {
    const BakedFace* face = baked_face(text.size);
    if (face == nullptr) return;
    const std::string_view utf8 = text_of(list, text);
    const int baseline = first_pixel(text.pen.y);
    float pen = text.pen.x;
    for (std::size_t pos = 0; pos < utf8.size(); pen += static_cast<float>(face->advance)) {
        const BakedGlyph& glyph = baked_glyph(*face, next_codepoint(utf8, pos));
        glyph_at(glyph, *face, first_pixel(pen) + glyph.offset_x, baseline + glyph.offset_y);
    }
}

void paint_text(const Canvas& canvas, const DrawList& list, const Text& text, std::uint32_t colour) {
    if ((colour >> 24) == 0) return;
    for_each_glyph(list, text, [&](const BakedGlyph& glyph, const BakedFace& face, int left, int top) {
        const Box b = clipped({left, top, left + glyph.width, top + glyph.height}, canvas);
        for (int y = b.y0; y < b.y1; ++y) {
            const std::uint8_t* coverage =
                face.alpha + glyph.alpha_at + static_cast<std::ptrdiff_t>(y - top) * glyph.width + (b.x0 - left);
            blend_coverage_row(row_of(canvas, y) + b.x0, coverage, b.x1 - b.x0, colour);
        }
    });
}

Box text_reach(const DrawList& list, const Text& text) {
    Box reach;
    for_each_glyph(list, text, [&](const BakedGlyph& glyph, const BakedFace&, int left, int top) {
        const Box b{left, top, left + glyph.width, top + glyph.height};
        if (!is_empty(b)) reach = is_empty(reach) ? b : union_of(reach, b);
    });
    return reach;
}

// What painting one command needs besides its arguments.
struct Brush {
    Canvas canvas;
    std::uint32_t colour = 0;
    const DrawList& list;
    CircleShape& circle;  // the last circle's rows, for the next alike
};

// Sets every pixel in the clip, translucent colour or not: nothing underneath shows through a clear.
void paint(const Brush& brush, Clear) {
    const Box& b = brush.canvas.clip;
    if (!is_empty(b))
        fill_rows(row_of(brush.canvas, b.y0) + b.x0, brush.canvas.view.stride, b.x1 - b.x0, b.y1 - b.y0, brush.colour);
}

void paint(const Brush& brush, const FillRect& rect) {
    paint_box(brush.canvas, pixel_box(rect.top_left, rect.size), brush.colour);
}

void paint(const Brush& brush, const RectOutline& outline) { paint_outline(brush.canvas, outline, brush.colour); }

void paint(const Brush& brush, const FillCircle& circle) {
    paint_circle(brush.canvas, circle, brush.colour, brush.circle);
}

void paint(const Brush& brush, const FillTriangle& triangle) { paint_triangle(brush.canvas, triangle, brush.colour); }

void paint(const Brush& brush, const Text& text) { paint_text(brush.canvas, brush.list, text, brush.colour); }

// Every pixel that each kind of command can paint, or more, but never less.
Box shape_reach(const DrawList&, Clear, const PixelView& view) { return whole_view(view); }

Box shape_reach(const DrawList&, const FillRect& rect, const PixelView&) { return pixel_box(rect.top_left, rect.size); }

Box shape_reach(const DrawList&, const RectOutline& outline, const PixelView&) {
    return pixel_box(outline.top_left, outline.size);
}

Box shape_reach(const DrawList&, const FillCircle& circle, const PixelView&) { return circle_reach(circle); }

Box shape_reach(const DrawList&, const FillTriangle& triangle, const PixelView&) {
    std::array<Vector2, 3> v{};
    return triangle_corners(triangle, v) ? triangle_reach(v) : Box{};
}

Box shape_reach(const DrawList& list, const Text& text, const PixelView&) { return text_reach(list, text); }

}  // namespace

std::uint32_t to_pixel(Rgba c, PixelFormat format) {
    const std::uint32_t r = channel(c.r), b = channel(c.b);
    const auto [high, low] = format == PixelFormat::argb ? std::pair(r, b) : std::pair(b, r);
    return channel(c.a) << 24 | high << 16 | channel(c.g) << 8 | low;
}

void rasterize(const DrawList& list, PixelView view) {
    const Box whole = whole_view(view);
    rasterize(list, view, std::span(&whole, 1));
}

void rasterize(const DrawList& list, PixelView view, std::span<const PixelBox> boxes) {
    assert(is_valid(view));
    for (std::size_t k = 0; k < boxes.size(); ++k)
        for (std::size_t l = k + 1; l < boxes.size(); ++l) assert(is_empty(intersection(boxes[k], boxes[l])));
    if (boxes.empty()) return;
    // Painting the whole view, the shapes clip themselves as cheaply as a test of their reach would.
    const bool everywhere = boxes.size() == 1 && boxes.front() == whole_view(view);
    CircleShape circle;
    for (const DrawCmd& cmd : list.cmds) {
        const Box reach = everywhere ? whole_view(view) : reach_of(list, cmd, view);
        std::uint32_t colour = 0;
        bool coloured = false;
        for (const Box& box : boxes) {
            const Canvas canvas{view, intersection(box, whole_view(view))};
            if (is_empty(intersection(reach, canvas.clip))) continue;
            if (!coloured) colour = to_pixel(cmd.color, view.format), coloured = true;
            const Brush brush{canvas, colour, list, circle};
            std::visit([&](const auto& shape) { paint(brush, shape); }, cmd.shape);
        }
    }
}

PixelBox reach_of(const DrawList& list, const DrawCmd& cmd, PixelView view) {
    return std::visit([&](const auto& shape) { return shape_reach(list, shape, view); }, cmd.shape);
}

}  // namespace vimbra
