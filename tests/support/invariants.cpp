/*
 * Checks one finished frame against rules that must hold in any game, and returns the first broken
 * one as text. The checks run from restarts and frozen screens, through the two figures and the
 * pellets, to the draw list. The checker carries the eaten tiles from frame to frame, so one
 * checker must follow one game in order.
 */
#include "invariants.hpp"

#include <cmath>
#include <variant>

#include "rules/movement.hpp"
#include "rules/player.hpp"

namespace vimbra {
namespace {

bool finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The near edges count as inside and the far ones do not; the first row's length gives the width.
// NaN fails these comparisons too, so check_figure looks for finite values first and names the
// right fault.
bool inside_maze(Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x < MAZE_LAYOUT[0].size() * TILE_SIZE && p.y < MAZE_LAYOUT.size() * TILE_SIZE;
}

std::vector<std::vector<bool>> nothing_eaten() {
    std::vector<std::vector<bool>> eaten;
    for (const auto& line : MAZE_LAYOUT) eaten.emplace_back(line.size(), false);
    return eaten;
}

// Every number that a command of each kind holds is finite.
bool finite_shape(Clear) { return true; }
bool finite_shape(const FillRect& r) { return finite(r.top_left) && finite(r.size); }
bool finite_shape(const RectOutline& r) { return finite(r.top_left) && finite(r.size) && std::isfinite(r.thickness); }
bool finite_shape(const FillCircle& c) { return finite(c.centre) && std::isfinite(c.radius); }
bool finite_shape(const FillTriangle& t) { return finite(t.a) && finite(t.b) && finite(t.c); }
bool finite_shape(const Text& t) { return finite(t.pen); }

std::string check_figure(const char* name, const GameState& state, Vector2 p) {
    if (!finite(p)) return std::string(name) + " position is not finite";
    if (!inside_maze(p)) return std::string(name) + " left the maze";
    if (hits_wall(state.grid, p)) return std::string(name) + " box overlaps a wall";
    return "";
}

// R restarts only while an end screen shows: one that already showed, or one that this frame's update brings up.
bool restarts(const GameState& before, const FrameInput& input) {
    if (!was_pressed(input.keys, Key::R)) return false;
    if (!is_playing(before)) return true;
    GameState updated = before;
    update_game(updated, input);
    return !is_playing(updated);
}

}  // namespace

std::string check_frame(InvariantChecker& checker, const GameState& before, const FrameInput& input,
                        const GameState& state, const DrawList& list) {
    if (!checker.started) {
        checker.eaten = nothing_eaten();
        checker.started = true;
    }
    // A restart must leave exactly a fresh GameState, with no movement from the same frame in it.
    // The record is cleared before the pellet loop, which would otherwise take the refilled maze
    // for pellets coming back.
    if (restarts(before, input)) {
        if (state != GameState{}) return "R on an end screen did not start a fresh game";
        checker.eaten = nothing_eaten();
        ++checker.restarts;
    } else if (!is_playing(before) && state != before) {
        return "a frozen game changed without R";
    }

    for (const std::string& fault :
         {check_figure("player", state, state.player_pos), check_figure("chaser", state, state.chaser_pos)})
        if (!fault.empty()) return fault;
    if (!finite(state.player_dir)) return "player direction is not finite";

    unsigned eaten_now = 0;
    for (std::size_t r = 0; r < state.grid.rows.size(); ++r)
        for (std::size_t c = 0; c < state.grid.rows[r].size(); ++c) {
            // Only tiles laid out as pellets can count as eaten. With three of them gone eaten_now
            // is 3, and the score must be exactly 30.
            const bool empty = MAZE_LAYOUT[r][c] == PELLET && state.grid.rows[r][c] != PELLET;
            if (checker.eaten[r][c] && !empty) return "a pellet came back within a game";
            checker.eaten[r][c] = empty;
            eaten_now += empty;
        }
    if (state.score != PELLET_POINTS * static_cast<std::int32_t>(eaten_now))
        return "score " + std::to_string(state.score) + " is not 10 per eaten pellet (" + std::to_string(eaten_now) +
               ")";
    // The visitor must compile for each kind of shape, so a new kind of command needs its own
    // finite_shape.
    for (const DrawCmd& cmd : list.cmds)
        if (!std::visit([](const auto& shape) { return finite_shape(shape); }, cmd.shape))
            return "a draw command holds a value that is not finite";
    return "";
}

std::string run_checked_frame(InvariantChecker& checker, GameState& state, const FrameInput& input, DrawList& list) {
    // run_frame changes the state in place, so the copy to compare with is taken first.
    const GameState before = state;
    run_frame(state, input, list);
    return check_frame(checker, before, input, state, list);
}

}  // namespace vimbra
