#include "draw/draw_list.hpp"

namespace vimbra {

void reset(DrawList& list) {
    list.cmds.clear();
    list.text.clear();
}

namespace {

DrawCmd& push(DrawList& list, Shape shape, Rgba color, Vector2 p0 = {}, Vector2 p1 = {}, Vector2 p2 = {},
              float value = 0.0f) {
    DrawCmd& cmd = list.cmds.emplace_back();
    cmd.shape = shape;
    cmd.color = color;
    cmd.p0 = p0;
    cmd.p1 = p1;
    cmd.p2 = p2;
    cmd.value = value;
    return cmd;
}

}  // namespace

void clear_surface(DrawList& list, Rgba color) { push(list, Shape::Clear, color); }

void fill_rect(DrawList& list, Vector2 top_left, Vector2 size, Rgba color) {
    push(list, Shape::FillRect, color, top_left, size);
}

void rect_outline(DrawList& list, Vector2 top_left, Vector2 size, float thickness, Rgba color) {
    push(list, Shape::RectOutline, color, top_left, size, {}, thickness);
}

void fill_circle(DrawList& list, Vector2 centre, float radius, Rgba color) {
    push(list, Shape::FillCircle, color, centre, {}, {}, radius);
}

void fill_triangle(DrawList& list, Vector2 a, Vector2 b, Vector2 c, Rgba color) {
    push(list, Shape::FillTriangle, color, a, b, c);
}

void draw_text(DrawList& list, std::string_view utf8, Vector2 pen, std::uint16_t size, Rgba color) {
    DrawCmd& cmd = push(list, Shape::Text, color, pen, {}, {}, static_cast<float>(size));
    cmd.text_begin = static_cast<std::uint32_t>(list.text.size());
    cmd.text_length = static_cast<std::uint32_t>(utf8.size());
    list.text.append(utf8);
}

std::string_view text_of(const DrawList& list, const DrawCmd& cmd) {
    return std::string_view(list.text).substr(cmd.text_begin, cmd.text_length);
}

}  // namespace vimbra
