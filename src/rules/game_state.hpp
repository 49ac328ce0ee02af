#pragma once

#include <cstdint>
#include <type_traits>

#include "maze/maze.hpp"

namespace vimbra {

constexpr Vector2 PLAYER_START{48.0f, 48.0f};
constexpr Vector2 PLAYER_START_DIR{1.0f, 0.0f};
constexpr Vector2 CHASER_START{560.0f, 368.0f};

// Everything that changes while the game runs.
struct GameState {
    Vector2 player_pos = PLAYER_START;
    Vector2 player_dir = PLAYER_START_DIR;
    TileGrid grid = build_grid();
    Vector2 chaser_pos = CHASER_START;
    std::int32_t score = 0;
    bool game_over = false;
    bool won = false;

    friend bool operator==(const GameState&, const GameState&) = default;
};

// Copies as plain data: tests and tools snapshot it freely, and a copy allocates nothing.
static_assert(std::is_trivially_copyable_v<GameState>);

// Puts grid, figures and score back to their start values; the end flags are the caller's.
void new_game(GameState& state);

// True while neither end flag is set.
inline bool is_playing(const GameState& state) { return !state.game_over && !state.won; }

}  // namespace vimbra
