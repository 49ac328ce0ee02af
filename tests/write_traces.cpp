// Writes the golden traces into the folder given as the only argument; scripts/regenerate-traces runs it.
#include <cstdio>
#include <fstream>

#include "trace.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const vimbra::TraceScript& script : vimbra::trace_scripts()) {
        const std::string path = std::string(argv[1]) + "/" + script.name + ".txt";
        std::ofstream out(path);
        out << vimbra::trace_header(script.name);
        // Declared inside the loop so that each script starts from a fresh state, whatever the
        // script before it did; within a script the state carries over from frame to frame.
        vimbra::GameState state;
        vimbra::DrawList list;
        int frame = 0;
        for (const vimbra::FrameInput& input : script.frames) {
            vimbra::run_frame(state, input, list);
            out << vimbra::trace_line(frame++, input, state) << '\n';
        }
        // A failed open and a failed write both leave the stream in error, so this one check
        // covers them; flushing first pushes out text still buffered.
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %d frames, score %d, game_over %d, won %d\n", path.c_str(), frame, state.score,
                    state.game_over, state.won);
    }
    return 0;
}
