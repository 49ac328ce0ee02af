// The floor for the game's figures: a bare SDL2 window of the game's size, with the same renderer and the same
// 60 Hz pacing, that only clears and presents.
#include <SDL2/SDL.h>

#include <cstdio>

#include "shell/pacing.hpp"

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("Vimbra floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 608, 416, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    vimbra::FramePacer pacer = vimbra::start_pacing();
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) {
                SDL_DestroyRenderer(renderer);
                SDL_DestroyWindow(window);
                SDL_Quit();
                return 0;
            }
        // The game's first frame is mostly dark blue; so is the floor's, so that both first frames show.
        SDL_SetRenderDrawColor(renderer, 0, 82, 171, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        vimbra::end_frame(pacer);
    }
}
