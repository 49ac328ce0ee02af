// The floor for the game's figures: a bare SDL2 window of the game's size that only clears and presents, through
// the same path to the display and with the same 60 Hz pacing as the game.
#include <SDL2/SDL.h>

#include <cstdio>

#include "shell/pacing.hpp"
#include "shell/screen.hpp"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    vimbra::prefer_native_framebuffer();
    vimbra::Screen screen{.window = SDL_CreateWindow("Vimbra floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                                     608, 416, SDL_WINDOW_SHOWN)};
    // The game's first frame is mostly dark blue; so is the floor's, so that both first frames show.
    vimbra::DrawList clear;
    vimbra::clear_surface(clear, vimbra::DARK_BLUE);
    vimbra::FramePacer pacer = vimbra::start_pacing();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) {
                vimbra::close_screen(screen);
                SDL_DestroyWindow(screen.window);
                SDL_Quit();
                return 0;
            }
        if (!vimbra::present(screen, clear)) {
            std::fprintf(stderr, "%s\n", SDL_GetError());
            return 1;
        }
        vimbra::end_frame(pacer);
    }
}
