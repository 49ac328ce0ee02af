// The floor for the browser game's first frame: a program that does nothing but put one picture of the game's size
// on its canvas in its first animation frame, linked as the game is, with Emscripten's own glue and loading.
#include <emscripten/html5.h>

#include <cstdint>
#include <vector>

EM_JS(void, floor_put_picture, (const void* bytes, int width, int height), {
    const canvas = document.getElementById('canvas');
    canvas.width = width;
    canvas.height = height;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, bytes, width * height * 4);
    canvas.getContext('2d', {alpha : false}).putImageData(new ImageData(pixels, width, height), 0, 0);
});

namespace {

constexpr int WIDTH = 608;
constexpr int HEIGHT = 416;
std::vector<std::uint32_t> picture;

EM_BOOL on_frame(double, void*) {
    floor_put_picture(picture.data(), WIDTH, HEIGHT);
    return EM_FALSE;  // one frame only
}

}  // namespace

int main() {
    picture.assign(static_cast<std::size_t>(WIDTH) * HEIGHT, 0xff401010u);  // dark blue, as the game's first frame
    emscripten_request_animation_frame_loop(on_frame, nullptr);
    return 0;
}
