#pragma once

#include <string>
#include <vector>

#include "game/frame.hpp"

namespace vimbra {

// The input of every frame of a short game, from a fresh state, and the name of its trace file.
struct TraceScript {
    std::string name;
    std::vector<FrameInput> frames;
};

// The scripts whose traces are kept under tests/golden/traces.
std::vector<TraceScript> trace_scripts();

// The comment lines that open a trace file.
std::string trace_header(const std::string& name);

// One frame of a trace: its number and input, then the state the frame left, floats as exact hex.
std::string trace_line(int frame, const FrameInput& input, const GameState& state);

// A whole trace file: the header, then a line for each frame of the script played from a fresh game.
std::string trace_text(const TraceScript& script);

// Reads a frame's input back from its trace line; false when the line holds none.
bool parse_trace_input(const std::string& line, FrameInput& input);

}  // namespace vimbra
