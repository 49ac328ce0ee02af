#pragma once

#include <cstdint>
#include <string_view>

#include "core/vector2.hpp"
#include "draw/draw_list.hpp"
#include "draw/texts.hpp"

namespace vimbra {

constexpr float BAND_HEIGHT = 110.0f;
constexpr float TITLE_BASELINE_OFFSET = -5.0f;  // from the middle of the surface
constexpr float PROMPT_BASELINE_OFFSET = 32.0f;

// Draws text centred horizontally on a surface of the given width, baseline at y.
void draw_centered_text(DrawList& list, std::string_view text, float y, std::uint16_t size, Rgba color,
                        float surface_width);

// The band with "SPELET ÄR SLUT" and its prompt, centred on a surface of the given size.
void draw_defeat_screen(DrawList& list, Vector2 surface);

// The band with "DU VANN!" and its prompt, centred on a surface of the given size.
void draw_victory_screen(DrawList& list, Vector2 surface);

}  // namespace vimbra
