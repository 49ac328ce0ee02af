// Turns arbitrary bytes into two draw lists, the second mostly the first with a few edits, as between two frames.
// Paints the first, then the second only where find_damage says the two can differ, and checks that against
// painting all of the second over the same picture of the first; also that the damage boxes lie in the view and
// do not overlap, that a list starting with a clear paints the same whatever was there before, and that no pixel
// outside the view changes: the view's rows are shorter than its stride, with guard rows above and below.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>
#include <variant>

#include "guarded_view.hpp"
#include "raster/damage.hpp"
#include "raster/glyphs.hpp"
#include "raster/raster.hpp"

namespace vimbra {
namespace {

// The input, read front to back; past its end every byte reads as 0.
struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint8_t next() { return at < size ? data[at++] : 0; }
};

// Mostly steps of a quarter pixel, where edges fall on and between pixel centres: one of `range` values `step`
// apart from `offset` steps below 0. Sometimes the values that break arithmetic, or any float at all.
float number(Bytes& in, float step, int range, int offset) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float SPECIAL[] = {std::numeric_limits<float>::quiet_NaN(),
                                 inf,
                                 -inf,
                                 1e30f,
                                 -1e30f,
                                 3e9f,
                                 -3e9f,
                                 16777216.0f,
                                 -0.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::denorm_min(),
                                 0.4999999f};
    const std::uint8_t kind = in.next();
    if (kind >= 244) return SPECIAL[kind % std::size(SPECIAL)];
    if (kind >= 238) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | in.next();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    return static_cast<float>(in.next() % range - offset) * step + static_cast<float>(kind % 4) * 0.25f;
}

// A place around a view of at most 96 x 64 pixels.
float place(Bytes& in) { return number(in, 0.5f, 256, 32); }

// A width, height or radius, mostly a few pixels, sometimes negative.
float extent(Bytes& in) { return number(in, 0.125f, 80, 8); }

Rgba colour(Bytes& in) {
    const auto channel = [&] {
        const std::uint8_t b = in.next();
        return b == 255 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(b) / 254.0f;
    };
    const std::uint8_t a = in.next();
    const float alpha = a >= 128 ? 1.0f : a == 127 ? -1.0f : static_cast<float>(a) / 126.0f;
    return {channel(), channel(), channel(), alpha};
}

Vector2 point(Bytes& in) { return {place(in), place(in)}; }

Vector2 size(Bytes& in) { return {extent(in), extent(in)}; }

// A command of any kind, every argument from the input; a text's size is mostly one that is baked.
DrawCmd command(Bytes& in, DrawList& list) {
    const std::uint8_t kind = static_cast<std::uint8_t>((in.next() + 1) % 6);  // a run of zeros: rectangles
    const Rgba color = colour(in);
    const Vector2 at = point(in);
    switch (kind) {
        case 1: return {color, FillRect{at, size(in)}};
        case 2: {
            const Vector2 extents = size(in);
            return {color, RectOutline{at, extents, extent(in)}};
        }
        case 3: return {color, FillCircle{at, extent(in)}};
        case 4: {
            const Vector2 b = at + size(in);
            return {color, FillTriangle{at, b, at + size(in)}};
        }
        case 5: {
            const std::uint8_t pick = in.next();
            const auto faces = baked_faces();
            const std::uint16_t text_size = pick < 192 ? faces[pick % faces.size()].size : pick;
            const std::size_t length = in.next() % 6;
            const Text text{at, text_size, static_cast<std::uint32_t>(list.text.size()),
                            static_cast<std::uint32_t>(length)};
            for (std::size_t i = 0; i < length; ++i) list.text.push_back(static_cast<char>(in.next()));  // any UTF-8
            return {color, text};
        }
        default: return {color, Clear{}};
    }
}

// Moves a command by an offset, as a figure moves between frames.
void move(DrawCmd& cmd, Vector2 by) {
    std::visit(
        [&](auto& shape) {
            using Kind = std::decay_t<decltype(shape)>;
            if constexpr (std::is_same_v<Kind, FillRect> || std::is_same_v<Kind, RectOutline>)
                shape.top_left = shape.top_left + by;
            if constexpr (std::is_same_v<Kind, FillCircle>) shape.centre = shape.centre + by;
            if constexpr (std::is_same_v<Kind, FillTriangle>) shape.a = shape.a + by;
            if constexpr (std::is_same_v<Kind, Text>) shape.pen = shape.pen + by;
        },
        cmd.shape);
}

DrawList first_list(Bytes& in) {
    DrawList list;
    if (in.next() % 8 != 7) list.cmds.push_back({colour(in), Clear{}});  // as every frame
    for (int n = 1 + in.next() % 24; n > 0; --n) list.cmds.push_back(command(in, list));
    return list;
}

// The first list with a few commands removed, added, changed, moved or swapped. The clear that starts every frame
// mostly stays first, or nothing could be kept.
DrawList second_list(Bytes& in, const DrawList& first) {
    DrawList list = first;
    for (int edits = 1 + in.next() % 5; edits > 0; --edits) {
        const std::uint8_t op = in.next();
        const bool keep_clear =
            op < 240 && !list.cmds.empty() && std::holds_alternative<Clear>(list.cmds.front().shape);
        const std::size_t lowest = keep_clear ? 1 : 0, count = list.cmds.size();
        const std::size_t i = lowest + (count > lowest ? in.next() % (count - lowest) : 0);
        if (i == count || op % 6 == 0) {
            const DrawCmd cmd = command(in, list);
            list.cmds.insert(list.cmds.begin() + static_cast<std::ptrdiff_t>(i), cmd);
            continue;
        }
        DrawCmd& cmd = list.cmds[i];
        switch (op % 6) {
            case 1: list.cmds.erase(list.cmds.begin() + static_cast<std::ptrdiff_t>(i)); break;
            case 2: cmd = command(in, list); break;
            case 3: move(cmd, size(in)); break;  // a figure moved
            case 4: cmd.color = colour(in); break;
            default:
                if (i + 1 < count) std::swap(cmd, list.cmds[i + 1]);
                break;
        }
    }
    return list;
}

// Starting pixels that are neither the clear's colour nor each other's.
void fill_view(GuardedView& target, std::uint32_t seed) {
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            pixel_of(target, x, y) = (seed + static_cast<std::uint32_t>(y * 977 + x)) * 2654435761u;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace
}  // namespace vimbra

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vimbra;
    Bytes in{data, size};
    const int width = 1 + (in.next() + 40) % 96, height = 1 + (in.next() + 30) % 64;  // 1 x 1 is rare
    const int guard_columns = 1 + in.next() % 7, guard_rows = 1 + in.next() % 3;
    const std::uint32_t seed = in.next();
    const DrawList first = first_list(in);
    const DrawList second = second_list(in, first);

    GuardedView damaged = make_guarded_view(width, height, guard_columns, guard_rows);
    fill_view(damaged, seed);
    GuardedView whole = damaged;
    rasterize(first, view_of(damaged));
    rasterize(first, view_of(whole));

    const Damage damage = paint_changes(second, &first, view_of(damaged));
    rasterize(second, view_of(whole));
    if (damage.count < 0 || damage.count > Damage::MAX_BOXES) fail("more damage boxes than there is room for");
    for (const PixelBox& a : damage.used()) {
        if (a.x0 < 0 || a.y0 < 0 || a.x1 > width || a.y1 > height || a.x1 <= a.x0 || a.y1 <= a.y0)
            fail("a damage box that is empty or reaches out of the view");
        for (const PixelBox& b : damage.used())
            if (&a != &b && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1) fail("damage boxes that overlap");
    }
    if (damaged.pixels != whole.pixels) fail("painting only the damage differs from painting the whole list");
    if (!guard_intact(damaged) || !guard_intact(whole)) fail("a pixel outside the view changed");

    if (!second.cmds.empty() && std::holds_alternative<Clear>(second.cmds.front().shape)) {
        GuardedView fresh = make_guarded_view(width, height, guard_columns, guard_rows);
        fill_view(fresh, seed + 1);
        rasterize(second, view_of(fresh));
        if (fresh.pixels != whole.pixels) fail("a list that starts with a clear shows what was there before");
    }
    return 0;
}
