/*
 * Draws the defeat and victory screens through one shared routine, which takes texts and title
 * colour from a constant table entry and places everything relative to the surface's middle.
 */
#include "draw/end_screens.hpp"

#include "draw/text.hpp"

namespace vimbra {
namespace {

struct EndScreen {
    BakedText title;
    Rgba title_color;
    BakedText prompt;
};

constexpr EndScreen DEFEAT{{DEFEAT_TITLE, TITLE_SIZE}, RED, {DEFEAT_PROMPT, PROMPT_SIZE}};
constexpr EndScreen VICTORY{{VICTORY_TITLE, TITLE_SIZE}, GREEN, {VICTORY_PROMPT, PROMPT_SIZE}};

void draw_end_screen(DrawList& list, const EndScreen& screen, Vector2 surface) {
    const float width = surface.x;
    const float middle = surface.y * 0.5f;
    // The band goes in first so that both texts lie over it; at 0.75 alpha the frame beneath still
    // shows through.
    fill_rect(list, {0.0f, middle - BAND_HEIGHT * 0.5f}, {width, BAND_HEIGHT}, TRANSLUCENT_BLACK);
    draw_centered_text(list, screen.title.text, middle + TITLE_BASELINE_OFFSET, screen.title.size, screen.title_color,
                       width);
    draw_centered_text(list, screen.prompt.text, middle + PROMPT_BASELINE_OFFSET, screen.prompt.size, WHITE, width);
}

}  // namespace

void draw_centered_text(DrawList& list, std::string_view text, float y, std::uint16_t size, Rgba color,
                        float surface_width) {
    const float w = text_advance(text, size);
    // Moves the pen left of the middle by half the advance: on a 608 pixel surface, a text 100
    // wide starts at 254. Text wider than the surface starts at a negative x.
    draw_text(list, text, {surface_width * 0.5f + w * -0.5f, y}, size, color);
}

void draw_defeat_screen(DrawList& list, Vector2 surface) { draw_end_screen(list, DEFEAT, surface); }

void draw_victory_screen(DrawList& list, Vector2 surface) { draw_end_screen(list, VICTORY, surface); }

}  // namespace vimbra
