#pragma once

#include <array>
#include <cstdint>

namespace vimbra {

// The built-in face is DejaVu Sans Mono Bold; its glyphs are rasterised when the game is built, at these sizes.
constexpr std::uint16_t SCORE_SIZE = 24;
constexpr std::uint16_t TITLE_SIZE = 34;
constexpr std::uint16_t PROMPT_SIZE = 20;
constexpr std::array<std::uint16_t, 3> TEXT_SIZES = {SCORE_SIZE, TITLE_SIZE, PROMPT_SIZE};

// Advance of every glyph of the monospaced face, in ems (its design units: 1233 of 2048).
constexpr float GLYPH_ADVANCE_EM = 1233.0f / 2048.0f;

}  // namespace vimbra
