#include "shell/painter.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "shell/font_data.hpp"

namespace vimbra {
namespace {

Uint8 channel(float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

SDL_Color to_sdl(Rgba c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

int snap(float v) { return static_cast<int>(std::lround(v)); }

// Corners of the unit 20-gon in the first quadrant, from the +x axis up to the +y axis. The polygon is
// symmetric about both axes, since it has corners on all four of them.
struct QuarterCircle {
    std::array<double, CIRCLE_SEGMENTS / 4 + 1> cos{}, sin{};
};

const QuarterCircle& quarter_circle() {
    static const QuarterCircle quarter = [] {
        QuarterCircle q;
        for (int i = 0; i <= CIRCLE_SEGMENTS / 4; ++i) {
            const double a = 2.0 * M_PI * i / CIRCLE_SEGMENTS;
            q.cos[i] = std::cos(a);
            q.sin[i] = std::sin(a);
        }
        q.sin.back() = 1.0;
        q.cos.back() = 0.0;
        return q;
    }();
    return quarter;
}

// Half the width of the unit 20-gon at height |dy| (0 to 1) above or below its centre.
double half_width(double dy) {
    const QuarterCircle& q = quarter_circle();
    for (std::size_t i = 0; i + 1 < q.sin.size(); ++i)
        if (dy <= q.sin[i + 1]) {
            const double t = (dy - q.sin[i]) / (q.sin[i + 1] - q.sin[i]);
            return q.cos[i] + (q.cos[i + 1] - q.cos[i]) * t;
        }
    return 0.0;
}

// Opaque colours skip blending: the same pixels, at a fraction of the cost in the software renderer.
void set_blend_for(SDL_Renderer* renderer, Uint8 alpha) {
    SDL_SetRenderDrawBlendMode(renderer, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void set_color(SDL_Renderer* renderer, Rgba c) {
    const SDL_Color s = to_sdl(c);
    SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a);
    set_blend_for(renderer, s.a);
}

// Both edges are rounded to whole pixels so that neighbouring rectangles neither gap nor overlap.
SDL_FRect pixel_rect(Vector2 top_left, Vector2 size) {
    const int x0 = snap(top_left.x);
    const int y0 = snap(top_left.y);
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(snap(top_left.x + size.x) - x0),
            static_cast<float>(snap(top_left.y + size.y) - y0)};
}

// The outline's band as up to four rects that do not overlap, so that a translucent band blends once.
int outline_sides(const DrawCmd& cmd, SDL_FRect sides[4]) {
    const SDL_FRect r = pixel_rect(cmd.p0, cmd.p1);
    if (r.w <= 0 || r.h <= 0) return 0;
    // The band is half the line thickness, but never thinner than one pixel, or a 1-pixel line would vanish.
    const float band = std::min({std::max(1.0f, std::round(cmd.value * 0.5f)), std::floor((r.w + 1) / 2),
                                 std::floor((r.h + 1) / 2)});
    sides[0] = {r.x, r.y, r.w, band};
    sides[1] = {r.x, r.y + r.h - band, r.w, band};
    sides[2] = {r.x, r.y + band, band, r.h - 2 * band};
    sides[3] = {r.x + r.w - band, r.y + band, band, r.h - 2 * band};
    return r.h > 2 * band ? 4 : 2;
}

// The 20-gon as one span per pixel row: a pixel belongs to it when its centre does (top and left edges
// included). Spans are far cheaper than twenty thin triangles in the software renderer.
void circle_spans(const DrawCmd& cmd, std::vector<SDL_FRect>& spans) {
    spans.clear();
    const double cx = cmd.p0.x, cy = cmd.p0.y, r = cmd.value;
    if (!(r > 0)) return;
    const int first_row = static_cast<int>(std::ceil(cy - r - 0.5));
    const int end_row = static_cast<int>(std::ceil(cy + r - 0.5));
    for (int y = first_row; y < end_row; ++y) {
        const double w = r * half_width(std::fabs(y + 0.5 - cy) / r);
        const int x0 = static_cast<int>(std::ceil(cx - w - 0.5));
        const int x1 = static_cast<int>(std::ceil(cx + w - 0.5));
        if (x1 > x0)
            spans.push_back({static_cast<float>(x0), static_cast<float>(y), static_cast<float>(x1 - x0), 1.0f});
    }
}

void batch_vertices(Painter& painter, const SDL_Vertex* corners, std::initializer_list<int> order) {
    painter.batch_opaque = painter.batch_opaque && corners[0].color.a == 255;
    const int base = static_cast<int>(painter.batch_vertices.size());
    for (std::size_t i = 0; i < 4 && i < order.size(); ++i) painter.batch_vertices.push_back(corners[i]);
    for (const int corner : order) painter.batch_indices.push_back(base + corner);
}

// Paints the queued shapes in one call: a GPU renderer pays per call far more than per pixel.
void flush_batch(Painter& painter, SDL_Texture* texture = nullptr) {
    if (painter.batch_indices.empty()) return;
    SDL_SetRenderDrawBlendMode(painter.renderer, painter.batch_opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    painter.batch_opaque = true;
    SDL_RenderGeometry(painter.renderer, texture, painter.batch_vertices.data(),
                       static_cast<int>(painter.batch_vertices.size()), painter.batch_indices.data(),
                       static_cast<int>(painter.batch_indices.size()));
    painter.batch_vertices.clear();
    painter.batch_indices.clear();
}

void paint_rects(Painter& painter, const SDL_FRect* rects, std::size_t count, Rgba color) {
    if (painter.batched) {
        const SDL_Color c = to_sdl(color);
        for (std::size_t i = 0; i < count; ++i) {
            const SDL_FRect& r = rects[i];
            const SDL_Vertex corners[4] = {{{r.x, r.y}, c, {0, 0}},
                                           {{r.x + r.w, r.y}, c, {0, 0}},
                                           {{r.x + r.w, r.y + r.h}, c, {0, 0}},
                                           {{r.x, r.y + r.h}, c, {0, 0}}};
            batch_vertices(painter, corners, {0, 1, 2, 0, 2, 3});
        }
        return;
    }
    set_color(painter.renderer, color);
    // SDL copies the rects of one call, through the heap once they pass 128 bytes; small batches stay on its stack.
    constexpr std::size_t batch = 128 / sizeof(SDL_FRect) - 1;
    for (std::size_t at = 0; at < count; at += batch)
        SDL_RenderFillRectsF(painter.renderer, rects + at, static_cast<int>(std::min(batch, count - at)));
}

void paint_triangle(Painter& painter, const DrawCmd& cmd) {
    const SDL_Color color = to_sdl(cmd.color);
    const SDL_Vertex corners[3] = {
        {{cmd.p0.x, cmd.p0.y}, color, {0, 0}},
        {{cmd.p1.x, cmd.p1.y}, color, {0, 0}},
        {{cmd.p2.x, cmd.p2.y}, color, {0, 0}},
    };
    if (painter.batched) return batch_vertices(painter, corners, {0, 1, 2});
    set_blend_for(painter.renderer, color.a);
    SDL_RenderGeometry(painter.renderer, nullptr, corners, 3, nullptr, 0);
}

void paint_text(Painter& painter, const DrawList& list, const DrawCmd& cmd) {
    const auto size = static_cast<std::uint16_t>(cmd.value);
    const GlyphAtlas* atlas = atlas_for(painter, size);
    if (atlas == nullptr) return;
    const SDL_Color color = to_sdl(cmd.color);
    SDL_SetTextureColorMod(atlas->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(atlas->texture, color.a);
    const std::string_view text = text_of(list, cmd);
    const float advance = glyph_advance(size);
    const int baseline = snap(cmd.p0.y);
    int atlas_w = 1, atlas_h = 1;
    SDL_QueryTexture(atlas->texture, nullptr, nullptr, &atlas_w, &atlas_h);
    float pen = cmd.p0.x;
    for (std::size_t pos = 0; pos < text.size(); pen += advance) {
        const Glyph& glyph = glyph_for(*atlas, next_codepoint(text, pos));
        if (!glyph.present) continue;
        const SDL_Rect dest{snap(pen) + glyph.offset_x, baseline + glyph.offset_y, glyph.source.w, glyph.source.h};
        if (!painter.batched) {
            SDL_RenderCopy(painter.renderer, atlas->texture, &glyph.source, &dest);
            continue;
        }
        // The whole text as one textured call, the colour in the corners instead of the texture's mods.
        const float x0 = static_cast<float>(dest.x), y0 = static_cast<float>(dest.y);
        const float x1 = x0 + static_cast<float>(dest.w), y1 = y0 + static_cast<float>(dest.h);
        const float u0 = static_cast<float>(glyph.source.x) / static_cast<float>(atlas_w);
        const float v0 = static_cast<float>(glyph.source.y) / static_cast<float>(atlas_h);
        const float u1 = static_cast<float>(glyph.source.x + glyph.source.w) / static_cast<float>(atlas_w);
        const float v1 = static_cast<float>(glyph.source.y + glyph.source.h) / static_cast<float>(atlas_h);
        const SDL_Vertex corners[4] = {{{x0, y0}, color, {u0, v0}},
                                       {{x1, y0}, color, {u1, v0}},
                                       {{x1, y1}, color, {u1, v1}},
                                       {{x0, y1}, color, {u0, v1}}};
        batch_vertices(painter, corners, {0, 1, 2, 0, 2, 3});
    }
    if (painter.batched) {
        SDL_SetTextureColorMod(atlas->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(atlas->texture, 255);
        painter.batch_opaque = false;
        flush_batch(painter, atlas->texture);
    }
}

bool is_printable_latin1(char32_t cp) { return (cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF); }

// Rasterises the printable Latin-1 glyphs into one texture, 16 to a row.
bool build_atlas(SDL_Renderer* renderer, std::uint16_t size, GlyphAtlas& atlas) {
    TTF_Font* font = open_builtin_font(size);
    if (font == nullptr) return false;
    const int ascent = TTF_FontAscent(font);
    std::array<SDL_Surface*, 256> bitmaps{};
    int cell_w = 1;
    int cell_h = 1;
    for (char32_t cp = 0; cp < 256; ++cp) {
        if (!is_printable_latin1(cp) || !TTF_GlyphIsProvided32(font, cp)) continue;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        bitmaps[cp] = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
        if (bitmaps[cp] == nullptr) continue;
        // SDL_ttf puts the pen at x = 0 unless the glyph reaches left of it, and the baseline at the
        // ascent unless the glyph rises above it.
        atlas.latin1[cp] = {.source = {0, 0, bitmaps[cp]->w, bitmaps[cp]->h},
                            .offset_x = std::min(0, minx),
                            .offset_y = -std::max(ascent, maxy),
                            .present = true};
        cell_w = std::max(cell_w, bitmaps[cp]->w);
        cell_h = std::max(cell_h, bitmaps[cp]->h);
    }
    TTF_CloseFont(font);

    constexpr int columns = 16;
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, cell_w * columns, cell_h * 256 / columns, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int cp = 0; cp < 256; ++cp) {
        if (bitmaps[cp] == nullptr) continue;
        Glyph& glyph = atlas.latin1[cp];
        glyph.source.x = (cp % columns) * cell_w;
        glyph.source.y = (cp / columns) * cell_h;
        if (sheet != nullptr) {
            SDL_SetSurfaceBlendMode(bitmaps[cp], SDL_BLENDMODE_NONE);
            SDL_BlitSurface(bitmaps[cp], nullptr, sheet, &glyph.source);
        }
        SDL_FreeSurface(bitmaps[cp]);
    }
    if (sheet == nullptr) return false;
    atlas.size = size;
    atlas.texture = SDL_CreateTextureFromSurface(renderer, sheet);
    SDL_FreeSurface(sheet);
    if (atlas.texture == nullptr) return false;
    SDL_SetTextureBlendMode(atlas.texture, SDL_BLENDMODE_BLEND);
    atlas.fallback = atlas.latin1['?'];
    return true;
}

}  // namespace

TTF_Font* open_builtin_font(std::uint16_t size) {
    SDL_RWops* data = SDL_RWFromConstMem(FONT_DATA, static_cast<int>(FONT_DATA_SIZE));
    return data == nullptr ? nullptr : TTF_OpenFontRW(data, 1, size);
}

Painter make_painter(SDL_Renderer* renderer) {
    Painter painter;
    painter.renderer = renderer;
    SDL_RendererInfo info{};
    // SDL's software renderer fills rects at memory speed but rasterises triangles slowly; the others pay per
    // call, so there the shapes between two texts go out as one call.
    painter.batched = SDL_GetRendererInfo(renderer, &info) == 0 && std::string_view(info.name) != "software";
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return painter;
}

void destroy_painter(Painter& painter) {
    for (GlyphAtlas& atlas : painter.atlases) SDL_DestroyTexture(atlas.texture);
    painter.atlases.clear();
}

const GlyphAtlas* atlas_for(Painter& painter, std::uint16_t size) {
    for (const GlyphAtlas& atlas : painter.atlases)
        if (atlas.size == size) return atlas.texture != nullptr ? &atlas : nullptr;
    GlyphAtlas atlas;
    // A failed size is remembered too, so that it is not retried every frame.
    const bool built = build_atlas(painter.renderer, size, atlas);
    atlas.size = size;
    painter.atlases.push_back(atlas);
    return built ? &painter.atlases.back() : nullptr;
}

const Glyph& glyph_for(const GlyphAtlas& atlas, char32_t cp) { return cp < 256 ? atlas.latin1[cp] : atlas.fallback; }

void paint(Painter& painter, const DrawList& list) {
    SDL_FRect rects[4];
    for (const DrawCmd& cmd : list.cmds) {
        switch (cmd.shape) {
            case Shape::Clear:
                flush_batch(painter);
                set_color(painter.renderer, cmd.color);
                SDL_RenderClear(painter.renderer);
                break;
            case Shape::FillRect:
                rects[0] = pixel_rect(cmd.p0, cmd.p1);
                paint_rects(painter, rects, 1, cmd.color);
                break;
            case Shape::RectOutline:
                paint_rects(painter, rects, static_cast<std::size_t>(outline_sides(cmd, rects)), cmd.color);
                break;
            case Shape::FillCircle:
                circle_spans(cmd, painter.spans);
                paint_rects(painter, painter.spans.data(), painter.spans.size(), cmd.color);
                break;
            case Shape::FillTriangle: paint_triangle(painter, cmd); break;
            case Shape::Text:
                flush_batch(painter);
                paint_text(painter, list, cmd);
                break;
        }
    }
    flush_batch(painter);
}

}  // namespace vimbra
