#pragma once

#include <cstdint>
#include <string_view>

#include "draw/draw_list.hpp"
#include "rules/game_state.hpp"
#include "rules/input.hpp"

namespace vimbra {

constexpr std::string_view DEFEAT_TITLE = "SPELET ÄR SLUT";
constexpr std::string_view DEFEAT_PROMPT = "Tryck R för att starta om";
constexpr std::string_view VICTORY_TITLE = "DU VANN!";
constexpr std::string_view VICTORY_PROMPT = "Tryck R för att spela igen";
constexpr float BAND_HEIGHT = 110.0f;
constexpr float TITLE_BASELINE_OFFSET = -5.0f;  // from the middle of the surface
constexpr float PROMPT_BASELINE_OFFSET = 32.0f;
constexpr std::uint16_t TITLE_SIZE = 34;
constexpr std::uint16_t PROMPT_SIZE = 20;

// Sets won once no pellet is left.
void win_test(GameState& state);

// Draws text centred horizontally on a surface of the given width, baseline at y.
void draw_centered_text(DrawList& list, std::string_view text, float y, std::uint16_t size, Rgba color,
                        float surface_width);

// Draws the Defeat screen and restarts on a new press of R.
void defeat_screen(GameState& state, const FrameInput& input, DrawList& list);

// Draws the Victory screen and restarts on a new press of R.
void victory_screen(GameState& state, const FrameInput& input, DrawList& list);

}  // namespace vimbra
