#pragma once

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "game/frame.hpp"

namespace vimbra {

// A tile of the maze by column and row.
struct PathTile {
    int c = 0, r = 0;
    friend bool operator==(PathTile, PathTile) = default;
};

// A step to a neighbouring tile, and the arrow key that takes it.
struct TileStep {
    Key key;
    int dc, dr;
};
constexpr std::array<TileStep, 4> TILE_STEPS = {
    {{Key::Up, 0, -1}, {Key::Down, 0, 1}, {Key::Left, -1, 0}, {Key::Right, 1, 0}}};

constexpr int UNREACHABLE = std::numeric_limits<int>::max();

// Shortest ways over open tiles from one tile to all others: how many steps each tile is from it, and the tile
// before it on its way.
struct Search {
    int cols = 0;
    std::vector<int> dist;
    std::vector<PathTile> previous;
    std::size_t index(PathTile t) const { return static_cast<std::size_t>(t.r * cols + t.c); }
    int at(PathTile t) const { return dist[index(t)]; }

    std::vector<PathTile> path_to(PathTile goal) const {
        std::vector<PathTile> path{goal};
        while (at(path.back()) > 0) path.push_back(previous[index(path.back())]);
        std::reverse(path.begin(), path.end());
        return path;
    }
};

Search search_from(const TileGrid& grid, PathTile from);

// A player that wins. It picks a way to a pellet and checks it by running the game's own rules ahead on a copy
// of the state; a way the chaser would cut is dropped for the next nearest pellet, or for a run that lures the
// chaser off.
struct Autopilot {
    std::vector<PathTile> path;   // from the player's tile to where it is heading
    PathTile checked_at{-1, -1};  // the tile where the path was last checked against the chaser
};

// The keys to hold in the coming frame of duration dt.
Keys autopilot_keys(Autopilot& pilot, const GameState& state, float dt);

}  // namespace vimbra
