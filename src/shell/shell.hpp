#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "draw/draw_list.hpp"
#include "rules/input.hpp"

namespace vimbra {

// What the game asks of its window; everything else keeps the shell's defaults.
struct WindowSettings {
    std::string title;
    int width = 0;
    int height = 0;
    bool resizable = false;
    // Every text size the game draws at: their glyphs are rasterised when the game is built.
    std::vector<std::uint16_t> text_sizes;
};

// Called once per displayed frame: reads the input and fills the draw list.
using FrameProcedure = std::function<void(const FrameInput&, DrawList&)>;

// Opens the window and runs frames until it is closed; returns the process exit status.
int run_shell(const WindowSettings& settings, const FrameProcedure& frame);

}  // namespace vimbra
