#include "draw/draw_list.hpp"

#include <cmath>

#include "draw/font.hpp"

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

char32_t next_codepoint(std::string_view utf8, std::size_t& pos) {
    constexpr char32_t replacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return replacement;
    }
    for (int i = 0; i < extra; ++i) {
        if (pos >= utf8.size()) return replacement;
        const auto next = static_cast<unsigned char>(utf8[pos]);
        if ((next & 0xC0) != 0x80) return replacement;
        cp = (cp << 6) | (next & 0x3F);
        ++pos;
    }
    return cp;
}

std::size_t count_codepoints(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++count) next_codepoint(utf8, pos);
    return count;
}

float glyph_advance(std::uint16_t size) { return std::round(GLYPH_ADVANCE_EM * static_cast<float>(size)); }

float text_advance(std::string_view utf8, std::uint16_t size, float scale) {
    return static_cast<float>(count_codepoints(utf8)) * glyph_advance(size) * scale;
}

}  // namespace vimbra
