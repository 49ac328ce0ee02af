#pragma once

#include <string_view>

#include "core/vector2.hpp"
#include "draw/draw_list.hpp"
#include "maze/maze.hpp"
#include "rules/game_state.hpp"
#include "rules/keys.hpp"

namespace vimbra {

// What the game asks of its window; everything else keeps the platform's defaults.
struct WindowSettings {
    std::string_view title;
    int width = 0;
    int height = 0;
    bool resizable = false;
};

// The window the maze fills exactly: "Vimbra", 608 x 416, fixed size.
constexpr WindowSettings window_settings() {
    return {.title = "Vimbra",
            .width = static_cast<int>(static_cast<float>(MAZE_LAYOUT[0].size()) * TILE_SIZE),
            .height = static_cast<int>(static_cast<float>(MAZE_LAYOUT.size()) * TILE_SIZE),
            .resizable = false};
}

static_assert(window_settings().width == 608 && window_settings().height == 416);

// Everything the frame procedure learns from the platform.
struct FrameInput {
    float dt = 1.0f / 60.0f;  // seconds, duration of the previous frame, never clamped
    Keys keys;
    // Drawing area in logical pixels; the window's own unless the platform says otherwise.
    Vector2 surface{static_cast<float>(window_settings().width), static_cast<float>(window_settings().height)};
};

// Moves both figures, eats, and ends the game when the chaser has caught the player or no pellet is left; only
// call while playing.
void update_game(GameState& state, const FrameInput& input);

// One whole frame: clear, update while playing, draw maze, figures, score and end screens.
void run_frame(GameState& state, const FrameInput& input, DrawList& list);

}  // namespace vimbra
