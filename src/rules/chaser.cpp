/*
 * Moves the chaser greedily, one axis at a time, with no path search. The ranked directions feed
 * try_move, and the catch test compares centres only.
 */
#include "rules/chaser.hpp"

#include <cmath>

#include "rules/movement.hpp"

namespace vimbra {

ChaserChoices chaser_choices(Vector2 chaser, Vector2 player) {
    const Vector2 d = player - chaser;
    const Vector2 h{sign_of(d.x), 0.0f};
    const Vector2 v{0.0f, sign_of(d.y)};
    // An offset of (30, -10) ranks right first, then up.
    if (std::fabs(d.x) > std::fabs(d.y)) return {h, v};
    return {v, h};
}

void move_chaser(GameState& state, float dt) {
    // Written as a negated test so that a NaN distance also leaves the chaser standing.
    if (!(length(state.player_pos - state.chaser_pos) > CHASER_DEAD_ZONE)) return;
    const ChaserChoices choice = chaser_choices(state.chaser_pos, state.player_pos);
    const Vector2 first = try_move(state.grid, state.chaser_pos, choice.first, CHASER_SPEED, dt);
    // try_move returns the old position when blocked, so an unchanged result means the second axis
    // gets its turn.
    state.chaser_pos =
        first != state.chaser_pos ? first : try_move(state.grid, state.chaser_pos, choice.second, CHASER_SPEED, dt);
}

bool is_caught(Vector2 player, Vector2 chaser) { return distance(player, chaser) < CATCH_DISTANCE; }

void lose_if_caught(GameState& state) {
    if (is_caught(state.player_pos, state.chaser_pos)) state.game_over = true;
}

}  // namespace vimbra
