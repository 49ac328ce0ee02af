#pragma once

#include <vector>

#include "game/frame.hpp"

namespace vimbra {

// A tile of the maze by column and row.
struct PathTile {
    int c = 0, r = 0;
    friend bool operator==(PathTile, PathTile) = default;
};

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
