// The game as built for the figures with a controller plugged in: SDL's virtual controller, attached in the second
// frame, right after the shell has looked for controllers, so the shell opens it as it would a real one present at
// start. The game itself is unchanged; this program exists so that it can stay that way.
#include <SDL2/SDL.h>
#include <SDL2/SDL_main.h>

#include "game/frame.hpp"
#include "shell/shell.hpp"

int main(int, char**) {  // SDL_main's signature, for SDL2main on Windows
    vimbra::GameState state;
    int frame = 0;
    return vimbra::run_shell(vimbra::window_settings(), [&](const vimbra::FrameInput& input, vimbra::DrawList& list) {
        if (++frame == 2) {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "Vimbra bench controller";
            if (SDL_JoystickAttachVirtualEx(&desc) < 0) SDL_Log("no virtual controller: %s", SDL_GetError());
        }
        vimbra::run_frame(state, input, list);
    });
}
