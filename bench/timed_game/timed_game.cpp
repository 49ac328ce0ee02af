// The game as built for the frame-duration figure: the same shell and frame procedure, and a log of the duration
// the shell measured for every frame, written on standard error when the window closes. The game itself reads and
// writes nothing; this program exists so that it can stay that way.
#include <SDL2/SDL_main.h>

#include "frame_log.hpp"
#include "game/frame.hpp"
#include "shell/screen.hpp"
#include "shell/shell.hpp"

int main(int, char**) {  // SDL_main's signature, for SDL2main on Windows
    vimbra::GameState state;
    FrameLog log;
    bool first = true;
    const int status =
        vimbra::run_shell(vimbra::window_settings(), [&](const vimbra::FrameInput& input, vimbra::DrawList& list) {
            if (first) {
                // The bench's private X server has one screen; the shell paces by the same reading of it. The first
                // frame's duration is the shell's fixed 1/60 s, not a measured one.
                log = start_frame_log(vimbra::frame_period(vimbra::display_refresh_hz(0)));
                first = false;
            } else {
                record_frame(log, input.dt);
            }
            vimbra::run_frame(state, input, list);
        });
    write_frame_log(log);
    return status;
}
