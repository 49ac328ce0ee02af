#include "autopilot.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <limits>

#include "rules/movement.hpp"
#include "rules/player.hpp"

namespace vimbra {

namespace {

constexpr int CANDIDATE_PELLETS = 8;
constexpr int CANDIDATE_HIDEOUTS = 12;
constexpr float SAFE_DISTANCE = 24.0f;  // closest the chaser may come in a checked run (capture is at 17.6)
constexpr int MIN_HIDEOUT_STEPS = 4;    // a run shorter than this lures nobody and only dithers
constexpr float ARRIVAL_DISTANCE = 2 * TILE_SIZE;
constexpr float CHECK_EVERY_FRAME_WITHIN = 96.0f;

PathTile tile_of(Vector2 p) {
    const TileIndex t = tile_under(p);
    return {static_cast<int>(t.column), static_cast<int>(t.row)};
}

bool open(const TileGrid& grid, PathTile t) {
    return t.r >= 0 && t.c >= 0 && t.r < static_cast<int>(grid.rows.size()) &&
           t.c < static_cast<int>(grid.rows[t.r].size()) && grid.rows[t.r][t.c] != WALL;
}

}  // namespace

Search search_from(const TileGrid& grid, PathTile from) {
    Search s;
    s.cols = static_cast<int>(grid.rows[0].size());
    s.dist.assign(grid.rows.size() * grid.rows[0].size(), UNREACHABLE);
    s.previous.assign(s.dist.size(), {});
    std::deque<PathTile> queue{from};
    s.dist[s.index(from)] = 0;
    while (!queue.empty()) {
        const PathTile t = queue.front();
        queue.pop_front();
        for (const TileStep& choice : TILE_STEPS) {
            const PathTile n{t.c + choice.dc, t.r + choice.dr};
            if (!open(grid, n) || s.at(n) != UNREACHABLE) continue;
            s.dist[s.index(n)] = s.at(t) + 1;
            s.previous[s.index(n)] = t;
            queue.push_back(n);
        }
    }
    return s;
}

namespace {

Keys hold(Key key) { return {.held = key_bit(key), .pressed = 0}; }

// The key toward the next tile of the path, or, while the box is too far off the line to turn there, toward
// that line. No key once the path is done.
Keys follow(const std::vector<PathTile>& path, const GameState& state) {
    const PathTile here = tile_of(state.player_pos);
    const auto at = std::find(path.begin(), path.end(), here);
    if (at == path.end() || at + 1 == path.end()) return {};
    const PathTile next = *(at + 1);
    const TileStep* choice = nullptr;
    for (const TileStep& c : TILE_STEPS)
        if (here.c + c.dc == next.c && here.r + c.dr == next.r) choice = &c;
    if (choice == nullptr) return {};
    const Vector2 dir{static_cast<float>(choice->dc), static_cast<float>(choice->dr)};
    if (!hits_wall(state.grid, state.player_pos + dir * TURN_PROBE)) return hold(choice->key);
    const Vector2 centre{static_cast<float>(here.c) * TILE_SIZE + TILE_SIZE / 2,
                         static_cast<float>(here.r) * TILE_SIZE + TILE_SIZE / 2};
    if (choice->dc == 0) return hold(state.player_pos.x < centre.x ? Key::Right : Key::Left);
    return hold(state.player_pos.y < centre.y ? Key::Down : Key::Up);
}

// Runs the rules ahead along the path. Returns how many frames the chaser stays at a distance, or
// ARRIVED if the player gets to the path's end first.
constexpr int ARRIVED = std::numeric_limits<int>::max();

int frames_clear(const std::vector<PathTile>& path, GameState copy, float dt) {
    const float step = PLAYER_SPEED * dt;
    const int budget = static_cast<int>(static_cast<float>(path.size()) * 2 * TILE_SIZE / step) + 60;
    for (int i = 0; i < budget; ++i) {
        // Arriving next to the chaser only hands the next run a lost position.
        if (tile_of(copy.player_pos) == path.back())
            return distance(copy.player_pos, copy.chaser_pos) >= ARRIVAL_DISTANCE ? ARRIVED : i;
        update_game(copy, {.dt = dt, .keys = follow(path, copy), .surface = {}});
        if (copy.won) return ARRIVED;
        if (copy.game_over || distance(copy.player_pos, copy.chaser_pos) < SAFE_DISTANCE) return i;
        if (std::find(path.begin(), path.end(), tile_of(copy.player_pos)) == path.end()) return i;
    }
    return budget;
}

// Tiles ranked for the next run: the nearest pellets, then the hideouts farthest from the chaser.
std::vector<PathTile> candidates(const GameState& state, const Search& from_player) {
    std::vector<PathTile> pellets, hideouts;
    const Search from_chaser = search_from(state.grid, tile_of(state.chaser_pos));
    for (int r = 0; r < static_cast<int>(state.grid.rows.size()); ++r)
        for (int c = 0; c < from_player.cols; ++c) {
            const PathTile t{c, r};
            if (from_player.at(t) == UNREACHABLE || from_player.at(t) == 0) continue;
            if (state.grid.rows[r][c] == PELLET)
                pellets.push_back(t);
            else if (from_player.at(t) >= MIN_HIDEOUT_STEPS)
                hideouts.push_back(t);
        }
    const auto nearer = [&](PathTile a, PathTile b) { return from_player.at(a) < from_player.at(b); };
    const auto farther_from_chaser = [&](PathTile a, PathTile b) { return from_chaser.at(a) > from_chaser.at(b); };
    std::sort(pellets.begin(), pellets.end(), nearer);
    std::sort(hideouts.begin(), hideouts.end(), farther_from_chaser);
    pellets.resize(std::min<std::size_t>(pellets.size(), CANDIDATE_PELLETS));
    hideouts.resize(std::min<std::size_t>(hideouts.size(), CANDIDATE_HIDEOUTS));
    pellets.insert(pellets.end(), hideouts.begin(), hideouts.end());
    return pellets;
}

}  // namespace

Keys autopilot_keys(Autopilot& pilot, const GameState& state, float dt) {
    const PathTile here = tile_of(state.player_pos);
    const bool on_path = std::find(pilot.path.begin(), pilot.path.end(), here) != pilot.path.end();
    const bool arrived = !pilot.path.empty() && here == pilot.path.back();
    const bool chaser_near = distance(state.player_pos, state.chaser_pos) < CHECK_EVERY_FRAME_WITHIN;
    if (on_path && !arrived && here == pilot.checked_at && !chaser_near) return follow(pilot.path, state);

    // A new tile, or the chaser close by: check the way ahead again, since the chaser has moved too.
    pilot.checked_at = here;
    if (on_path && !arrived) {
        pilot.path.erase(pilot.path.begin(), std::find(pilot.path.begin(), pilot.path.end(), here));
        if (frames_clear(pilot.path, state, dt) == ARRIVED) return follow(pilot.path, state);
    }
    const Search from_player = search_from(state.grid, here);
    std::vector<PathTile> best;
    int best_frames = -1;
    for (const PathTile goal : candidates(state, from_player)) {
        std::vector<PathTile> path = from_player.path_to(goal);
        const int frames = frames_clear(path, state, dt);
        if (frames == ARRIVED) {
            pilot.path = std::move(path);
            return follow(pilot.path, state);
        }
        if (frames > best_frames) {
            best_frames = frames;
            best = std::move(path);
        }
    }
    // Every way meets the chaser: take the one that keeps it off longest, and check again soon.
    pilot.path = std::move(best);
    return follow(pilot.path, state);
}

}  // namespace vimbra
