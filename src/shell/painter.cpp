#include "shell/painter.hpp"

#include <algorithm>
#include <cmath>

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
SDL_Rect pixel_rect(Vector2 top_left, Vector2 size) {
    const int x0 = snap(top_left.x);
    const int y0 = snap(top_left.y);
    return {x0, y0, snap(top_left.x + size.x) - x0, snap(top_left.y + size.y) - y0};
}

void paint_outline(SDL_Renderer* renderer, const DrawCmd& cmd) {
    const SDL_Rect r = pixel_rect(cmd.p0, cmd.p1);
    if (r.w <= 0 || r.h <= 0) return;
    // The band is half the line thickness, but never thinner than one pixel, or a 1-pixel line would vanish.
    const int band = std::min({std::max(1, snap(cmd.value * 0.5f)), (r.w + 1) / 2, (r.h + 1) / 2});
    const SDL_Rect sides[4] = {
        {r.x, r.y, r.w, band},
        {r.x, r.y + r.h - band, r.w, band},
        {r.x, r.y + band, band, r.h - 2 * band},
        {r.x + r.w - band, r.y + band, band, r.h - 2 * band},
    };
    set_color(renderer, cmd.color);
    SDL_RenderFillRects(renderer, sides, r.h > 2 * band ? 4 : 2);
}

// Fills the 20-gon row by row: a pixel belongs to it when its centre does (top and left edges included).
// One span per row is far cheaper than twenty thin triangles in the software renderer.
void paint_circle(Painter& painter, const DrawCmd& cmd) {
    const double cx = cmd.p0.x, cy = cmd.p0.y, r = cmd.value;
    if (!(r > 0)) return;
    painter.spans.clear();
    const int first_row = static_cast<int>(std::ceil(cy - r - 0.5));
    const int end_row = static_cast<int>(std::ceil(cy + r - 0.5));
    for (int y = first_row; y < end_row; ++y) {
        const double w = r * half_width(std::fabs(y + 0.5 - cy) / r);
        const int x0 = static_cast<int>(std::ceil(cx - w - 0.5));
        const int x1 = static_cast<int>(std::ceil(cx + w - 0.5));
        if (x1 > x0) painter.spans.push_back({x0, y, x1 - x0, 1});
    }
    set_color(painter.renderer, cmd.color);
    SDL_RenderFillRects(painter.renderer, painter.spans.data(), static_cast<int>(painter.spans.size()));
}

void paint_triangle(Painter& painter, const DrawCmd& cmd) {
    const SDL_Color color = to_sdl(cmd.color);
    set_blend_for(painter.renderer, color.a);
    const SDL_Vertex corners[3] = {
        {{cmd.p0.x, cmd.p0.y}, color, {0, 0}},
        {{cmd.p1.x, cmd.p1.y}, color, {0, 0}},
        {{cmd.p2.x, cmd.p2.y}, color, {0, 0}},
    };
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
    float pen = cmd.p0.x;
    for (std::size_t pos = 0; pos < text.size(); pen += advance) {
        const Glyph& glyph = glyph_for(*atlas, next_codepoint(text, pos));
        if (!glyph.present) continue;
        const SDL_Rect dest{snap(pen) + glyph.offset_x, baseline + glyph.offset_y, glyph.source.w, glyph.source.h};
        SDL_RenderCopy(painter.renderer, atlas->texture, &glyph.source, &dest);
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
    SDL_Renderer* renderer = painter.renderer;
    for (const DrawCmd& cmd : list.cmds) {
        switch (cmd.shape) {
            case Shape::Clear:
                set_color(renderer, cmd.color);
                SDL_RenderClear(renderer);
                break;
            case Shape::FillRect: {
                const SDL_Rect r = pixel_rect(cmd.p0, cmd.p1);
                set_color(renderer, cmd.color);
                SDL_RenderFillRect(renderer, &r);
                break;
            }
            case Shape::RectOutline: paint_outline(renderer, cmd); break;
            case Shape::FillCircle: paint_circle(painter, cmd); break;
            case Shape::FillTriangle: paint_triangle(painter, cmd); break;
            case Shape::Text: paint_text(painter, list, cmd); break;
        }
    }
}

}  // namespace vimbra
