#include "rules/player.hpp"

#include <array>

#include "rules/movement.hpp"

namespace vimbra {
namespace {

struct KeyRow {
    Key arrow;
    Key letter;
    Vector2 dir;
};

constexpr std::array<KeyRow, 4> KEY_TABLE = {{
    {Key::Up, Key::W, {0.0f, -1.0f}},
    {Key::Down, Key::S, {0.0f, 1.0f}},
    {Key::Left, Key::A, {-1.0f, 0.0f}},
    {Key::Right, Key::D, {1.0f, 0.0f}},
}};

}  // namespace

Vector2 requested_direction(Keys keys) {
    for (const KeyRow& row : KEY_TABLE)
        if (is_held(keys, row.arrow) || is_held(keys, row.letter)) return row.dir;
    return {};
}

void steer_player(GameState& state, Keys keys, float dt) {
    const Vector2 request = requested_direction(keys);
    if (request != Vector2{} && !hits_wall(state.grid, state.player_pos + request * TURN_PROBE))
        state.player_dir = request;

    state.player_pos = try_move(state.grid, state.player_pos, state.player_dir, PLAYER_SPEED, dt);

    const TileIndex under = tile_under(state.player_pos);
    char32_t& tile = tile_ref(state.grid, under);
    if (tile == PELLET) {
        tile = EMPTY;
        state.score += PELLET_POINTS;
    }
}

}  // namespace vimbra
