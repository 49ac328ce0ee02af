#include "trace.hpp"

#include <array>
#include <cstdio>
#include <sstream>

#include "frame_line.hpp"

namespace vimbra {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr std::uint16_t NO_KEYS = 0;
constexpr auto UP = key_bit(Key::Up), DOWN = key_bit(Key::Down), LEFT = key_bit(Key::Left), RIGHT = key_bit(Key::Right),
               W = key_bit(Key::W), A = key_bit(Key::A), S = key_bit(Key::S), D = key_bit(Key::D), R = key_bit(Key::R);

std::string hex(float value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%a", static_cast<double>(value));
    return text.data();
}

// Builds a script the way the shell feeds the game: a key counts as pressed in the first frame it is held.
struct ScriptWriter {
    std::vector<FrameInput> frames;
    std::uint16_t held = 0;
};

void hold(ScriptWriter& script, int frames, std::uint16_t keys, float dt = FRAME) {
    for (int i = 0; i < frames; ++i) {
        const auto pressed = static_cast<std::uint16_t>(keys & ~script.held);
        script.frames.push_back({.dt = dt, .keys = {.held = keys, .pressed = pressed}});
        script.held = keys;
    }
}

// Holds keys over frames of varied length: a fixed cycle of ordinary, short, empty and slow frames.
void hold_jittery(ScriptWriter& script, int frames, std::uint16_t keys) {
    constexpr std::array<float, 7> CYCLE = {1.0f / 60, 1.0f / 144, 0.0213f, 0.0f, 1.0f / 75, 0.0411f, 0.0087f};
    for (int i = 0; i < frames; ++i) hold(script, 1, keys, CYCLE[script.frames.size() % CYCLE.size()]);
}

// Fixed 1/60 s frames: turns taken and refused, two rows of the key table at once, R in the middle of a game.
TraceScript steady() {
    ScriptWriter s;
    hold(s, 60, DOWN);
    hold(s, 40, RIGHT | S);
    hold(s, 30, D);
    hold(s, 30, S);
    hold(s, 1, S | R);
    hold(s, 40, LEFT);
    hold(s, 30, UP | LEFT);
    hold(s, 30, W);
    hold(s, 40, A | D);
    return {"steady-60hz", s.frames};
}

// Frames of every length the shell can report: none, short, slow, and one long enough to cross a wall.
TraceScript jittery() {
    ScriptWriter s;
    hold_jittery(s, 40, NO_KEYS);
    hold_jittery(s, 50, DOWN);
    hold(s, 1, DOWN, 0.0f);
    hold(s, 1, DOWN, 0.45f);
    hold_jittery(s, 40, RIGHT);
    hold(s, 1, UP, 0.8f);
    hold_jittery(s, 40, LEFT);
    return {"jittery", s.frames};
}

// Straight into the chaser, the frozen Defeat screen with keys held, then R and the first frames of a new game.
TraceScript capture_and_restart() {
    ScriptWriter s;
    hold(s, 60, DOWN);
    hold(s, 40, RIGHT);
    hold(s, 30, DOWN);
    hold(s, 30, LEFT);
    hold(s, 259, DOWN);  // caught in the last of these frames
    hold(s, 20, LEFT | UP);
    hold(s, 1, R);
    hold(s, 10, R);
    hold(s, 30, DOWN);
    hold(s, 1, DOWN | R);
    hold(s, 20, DOWN);
    return {"capture-and-restart", s.frames};
}

}  // namespace

std::vector<TraceScript> trace_scripts() { return {steady(), jittery(), capture_and_restart()}; }

// Kept as the golden files hold it, byte for byte, though the script it names is scripts/regenerate-golden now.
std::string trace_header(const std::string& name) {
    return "# Golden trace \"" + name +
           "\", written by scripts/regenerate-traces: review every change like code.\n"
           "# One frame a line, from a fresh game: the frame's number, its duration (s), the keys held and pressed,\n"
           "# then the state it left: player x y, player direction x y, chaser x y, score, pellets left, game_over, "
           "won.\n";
}

std::string trace_line(int frame, const FrameInput& input, const GameState& state) {
    std::ostringstream line;
    line << frame << ' ' << hex(input.dt) << ' ' << key_names(input.keys.held) << ' ' << key_names(input.keys.pressed)
         << "  " << hex(state.player_pos.x) << ' ' << hex(state.player_pos.y) << ' ' << hex(state.player_dir.x) << ' '
         << hex(state.player_dir.y) << ' ' << hex(state.chaser_pos.x) << ' ' << hex(state.chaser_pos.y) << ' '
         << state.score << ' ' << count_pellets(state.grid) << ' ' << state.game_over << ' ' << state.won;
    return line.str();
}

std::string trace_text(const TraceScript& script) {
    std::string text = trace_header(script.name);
    GameState state;
    DrawList list;
    int frame = 0;
    for (const FrameInput& input : script.frames) {
        run_frame(state, input, list);
        text += trace_line(frame++, input, state) + '\n';
    }
    return text;
}

bool parse_trace_input(const std::string& line, FrameInput& input) {
    std::istringstream in(line);
    int frame = 0;
    return in >> frame && read_frame_input(in, input);
}

}  // namespace vimbra
