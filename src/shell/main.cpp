#include "game/frame.hpp"
#include "shell/shell.hpp"

int main() {
    vimbra::GameState state;
    return vimbra::run_shell(
        vimbra::window_settings(),
        [&state](const vimbra::FrameInput& input, vimbra::DrawList& list) { vimbra::run_frame(state, input, list); });
}
