#include <SDL2/SDL_main.h>

#include "game/frame.hpp"
#include "shell/shell.hpp"

// With SDL_main's signature: on Windows SDL2main's WinMain starts the game through it.
int main(int, char**) {
    vimbra::GameState state;
    return vimbra::run_shell(
        vimbra::window_settings(),
        [&state](const vimbra::FrameInput& input, vimbra::DrawList& list) { vimbra::run_frame(state, input, list); });
}
