// The desktop build's rendering of a script of frames, for the browser tests to compare the canvas with.
// Reads one frame a line from standard input, "DT HELD PRESSED" (DT in seconds; the keys as names joined by '+',
// or '-' for none), runs the frame procedure for each, paints the last frame whole into memory and writes its
// pixels as R, G, B, A bytes to the file given. Prints the state after the last frame.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "frame_line.hpp"
#include "game/frame.hpp"
#include "raster/offscreen.hpp"

using namespace vimbra;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.rgba < SCRIPT\n", argv[0]);
        return 2;
    }
    const WindowSettings settings = window_settings();
    GameState state;
    DrawList list;
    FrameInput input;
    input.surface = {static_cast<float>(settings.width), static_cast<float>(settings.height)};
    int frames = 0;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        if (!read_frame_input(fields, input)) {
            std::fprintf(stderr, "bad frame line: %s\n", line.c_str());
            return 2;
        }
        run_frame(state, input, list);
        ++frames;
    }
    if (frames == 0) {
        std::fprintf(stderr, "no frames\n");
        return 2;
    }
    Offscreen target;
    open_offscreen(target, settings.width, settings.height);
    render_offscreen(target, list);
    std::ofstream out(argv[1], std::ios::binary);
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x) {
            const Pixel p = pixel_at(target, x, y);
            const char rgba[4] = {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b),
                                  static_cast<char>(p.a)};
            out.write(rgba, 4);
        }
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf(
        "{\"frames\": %d, \"score\": %d, \"game_over\": %s, \"won\": %s, \"player\": [%g, %g], "
        "\"chaser\": [%g, %g]}\n",
        frames, state.score, state.game_over ? "true" : "false", state.won ? "true" : "false",
        static_cast<double>(state.player_pos.x), static_cast<double>(state.player_pos.y),
        static_cast<double>(state.chaser_pos.x), static_cast<double>(state.chaser_pos.y));
    return 0;
}
