/*
 * Turns held keys into a direction, then turns, moves and eats in that order, so the pellet taken
 * is the one under the new position.
 */
#include "rules/player.hpp"

#include "rules/movement.hpp"

namespace vimbra {

Vector2 requested_direction(Keys keys) {
    for (const DirectionKeys& d : DIRECTIONS)
        if (is_held(keys, d.arrow) || is_held(keys, d.letter)) return d.unit;
    return {};
}

void steer_player(GameState& state, Keys keys, float dt) {
    const Vector2 request = requested_direction(keys);
    // A blocked request is dropped and the old direction kept, so a key held early turns the
    // player once the opening is reached.
    if (request != Vector2{} && !hits_wall(state.grid, state.player_pos + request * TURN_PROBE))
        state.player_dir = request;

    state.player_pos = try_move(state.grid, state.player_pos, state.player_dir, PLAYER_SPEED, dt);

    const TileIndex under = tile_under(state.player_pos);
    // A reference into the grid: emptying the tile here keeps a pellet from scoring twice.
    char32_t& tile = tile_ref(state.grid, under);
    if (tile == PELLET) {
        tile = EMPTY;
        state.score += PELLET_POINTS;
    }
}

}  // namespace vimbra
