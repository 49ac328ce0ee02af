/*
 * Appends the player, the chaser and the score line to a frame's draw list; later commands cover
 * earlier ones, so the call order sets what shows on top.
 */
#include "draw/actors.hpp"

#include <cassert>
#include <charconv>
#include <cmath>

namespace vimbra {

void draw_player(DrawList& list, Vector2 pos, Vector2 dir) {
    fill_circle(list, pos, PLAYER_RADIUS, YELLOW);
    // With y growing downward, dir {0, 1} gives a quarter turn and the mouth faces down.
    const float a = std::atan2(dir.y, dir.x);
    const float lower = a - MOUTH_HALF_ANGLE;
    const float upper = a + MOUTH_HALF_ANGLE;
    // The mouth's far edge lies 0.42 * cos(0.45), about 0.378 tiles, from the centre, beyond the
    // 0.36 radius, so the black wedge cuts through the rim.
    fill_triangle(list, pos, pos + Vector2{std::cos(lower), std::sin(lower)} * MOUTH_LENGTH,
                  pos + Vector2{std::cos(upper), std::sin(upper)} * MOUTH_LENGTH, BLACK);
}

void draw_chaser(DrawList& list, Vector2 pos) {
    fill_circle(list, {pos.x, pos.y - CHASER_DOME_LIFT}, CHASER_RADIUS, RED);
    // Starts at the dome's centre height and is as wide as its diameter, so the sides meet flush.
    fill_rect(list, {pos.x - CHASER_RADIUS, pos.y - CHASER_DOME_LIFT}, {CHASER_BODY_WIDTH, CHASER_BODY_HEIGHT}, RED);
    fill_circle(list, pos + LEFT_EYE_OFFSET, EYE_RADIUS, WHITE);
    fill_circle(list, pos + RIGHT_EYE_OFFSET, EYE_RADIUS, WHITE);
    fill_circle(list, pos + LEFT_EYE_OFFSET, PUPIL_RADIUS, BLUE);
    fill_circle(list, pos + RIGHT_EYE_OFFSET, PUPIL_RADIUS, BLUE);
}

void draw_actors(DrawList& list, const GameState& state) {
    draw_player(list, state.player_pos, state.player_dir);
    draw_chaser(list, state.chaser_pos);
}

void draw_score_line(DrawList& list, std::int32_t score) {
    static_assert(is_baked(SCORE_PREFIX, SCORE_SIZE) && is_baked(SCORE_DIGITS, SCORE_SIZE));
    assert(score >= 0);
    // Formatted on the stack so that a steady frame allocates nothing.
    char line[SCORE_PREFIX.size() + 12];
    SCORE_PREFIX.copy(line, SCORE_PREFIX.size());
    // An int32 needs at most 10 digits, so 12 bytes suffice; no terminator is written.
    const auto end = std::to_chars(line + SCORE_PREFIX.size(), line + sizeof line, score).ptr;
    draw_text(list, std::string_view(line, static_cast<std::size_t>(end - line)), SCORE_PEN, SCORE_SIZE, WHITE);
}

}  // namespace vimbra
