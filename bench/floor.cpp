// The floor for the game's figures: a bare SDL2 window of the game's size that only clears and presents, through
// the same path to the display and with the same pacing as the game, one frame per refresh of its display. On a
// desktop with a scale it opens at the game's enlarged size and clears and sends every pixel of it each frame.
// Writes the duration of every frame on standard error when its window closes.
#include <SDL2/SDL.h>

#include <cstdio>

#include "frame_log.hpp"
#include "game/frame.hpp"
#include "shell/screen.hpp"

int main(int, char**) {  // SDL_main's signature, for SDL2main on Windows
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    vimbra::prefer_native_framebuffer();
    vimbra::WindowSettings settings = vimbra::window_settings();
    settings.title = "Vimbra floor";
    vimbra::Screen screen = vimbra::open_screen(settings);
    if (screen.window == nullptr) {
        std::fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    screen.factor = 1;  // a bare window: every pixel of it cleared at full size, nothing enlarged
    vimbra::FrameLoop loop;
    const auto period = vimbra::frame_period(vimbra::display_refresh_hz(SDL_GetWindowDisplayIndex(screen.window)));
    FrameLog log = start_frame_log(period);
    vimbra::FramePacer pacer = vimbra::start_pacing(period);
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) {
                vimbra::close_screen(screen);
                SDL_DestroyWindow(screen.window);
                SDL_Quit();
                write_frame_log(log);
                return 0;
            }
        // The game's first frame is mostly dark blue; so is the floor's, so that both first frames show. Every
        // frame is painted and sent whole.
        vimbra::reset(loop.list);
        vimbra::clear_surface(loop.list, vimbra::DARK_BLUE);
        loop.shown_on_pixels = false;
        if (!vimbra::present(screen, loop)) {
            std::fprintf(stderr, "%s\n", SDL_GetError());
            return 1;
        }
        record_frame(log, vimbra::end_frame(pacer));
    }
}
