/*
 * Records commands in painting order, each a colour with its shape. Text commands hold offsets
 * into one shared string, so they stay valid when it grows and reallocates.
 */
#include "draw/draw_list.hpp"

namespace vimbra {

void reset(DrawList& list) {
    list.cmds.clear();
    list.text.clear();
}

void clear_surface(DrawList& list, Rgba color) { list.cmds.push_back({color, Clear{}}); }

void fill_rect(DrawList& list, Vector2 top_left, Vector2 size, Rgba color) {
    list.cmds.push_back({color, FillRect{top_left, size}});
}

void rect_outline(DrawList& list, Vector2 top_left, Vector2 size, float thickness, Rgba color) {
    list.cmds.push_back({color, RectOutline{top_left, size, thickness}});
}

void fill_circle(DrawList& list, Vector2 centre, float radius, Rgba color) {
    list.cmds.push_back({color, FillCircle{centre, radius}});
}

void fill_triangle(DrawList& list, Vector2 a, Vector2 b, Vector2 c, Rgba color) {
    list.cmds.push_back({color, FillTriangle{a, b, c}});
}

void draw_text(DrawList& list, std::string_view utf8, Vector2 pen, std::uint16_t size, Rgba color) {
    // The offset is taken before the append: if "Poäng: 0" came first, its 9 bytes (ä takes two)
    // make the next text begin at 9.
    const Text text{pen, size, static_cast<std::uint32_t>(list.text.size()), static_cast<std::uint32_t>(utf8.size())};
    list.cmds.push_back({color, text});
    list.text.append(utf8);
}

// The view points into the list's string, so use it before more text is added or the list is
// reset.
std::string_view text_of(const DrawList& list, const Text& text) {
    return std::string_view(list.text).substr(text.begin, text.length);
}

}  // namespace vimbra
