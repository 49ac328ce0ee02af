/*
 * Detects the win and draws the two end screens, which share one layout and differ in text and
 * title colour. Each screen function draws first and then looks for R, so the frame that restarts
 * still shows the screen. A restart resets the game and then clears that screen's own flag.
 */
#include "rules/end_screens.hpp"

namespace vimbra {
namespace {

struct EndScreen {
    std::string_view title;
    Rgba title_color;
    std::string_view prompt;
};

constexpr EndScreen DEFEAT{DEFEAT_TITLE, RED, DEFEAT_PROMPT};
constexpr EndScreen VICTORY{VICTORY_TITLE, GREEN, VICTORY_PROMPT};

// Draws the screen; returns true when R asks for a new game.
bool end_screen(const EndScreen& screen, const FrameInput& input, DrawList& list) {
    const float width = input.surface.x;
    const float middle = input.surface.y * 0.5f;
    // On a surface 400 high the middle is 200, so the band runs from 145 to 255.
    fill_rect(list, {0.0f, middle - BAND_HEIGHT * 0.5f}, {width, BAND_HEIGHT}, TRANSLUCENT_BLACK);
    draw_centered_text(list, screen.title, middle + TITLE_BASELINE_OFFSET, TITLE_SIZE, screen.title_color, width);
    draw_centered_text(list, screen.prompt, middle + PROMPT_BASELINE_OFFSET, PROMPT_SIZE, WHITE, width);
    return was_pressed(input.keys, Key::R);
}

}  // namespace

void win_test(GameState& state) {
    if (count_pellets(state.grid) == 0) state.won = true;
}

void draw_centered_text(DrawList& list, std::string_view text, float y, std::uint16_t size, Rgba color,
                        float surface_width) {
    const float w = text_advance(text, size, 1.0f);
    // A text 200 wide on a surface 600 wide starts at 300 - 100 = 200.
    draw_text(list, text, {surface_width * 0.5f + w * -0.5f, y}, size, color);
}

void defeat_screen(GameState& state, const FrameInput& input, DrawList& list) {
    if (!end_screen(DEFEAT, input, list)) return;
    new_game(state);
    // new_game leaves the end flags alone, so without the next line the game would stay over.
    state.game_over = false;
}

void victory_screen(GameState& state, const FrameInput& input, DrawList& list) {
    if (!end_screen(VICTORY, input, list)) return;
    new_game(state);
    state.won = false;
}

}  // namespace vimbra
