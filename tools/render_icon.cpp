// Renders the game's icon, the player's disc and mouth on the maze floor, with the game's own drawing code:
// PNGs at the given sizes through its rasteriser, and the same draw list as an SVG.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <variant>

#include "draw/actors.hpp"
#include "raster/offscreen.hpp"

namespace {

using namespace vimbra;

// The player, facing right, filling an icon of `size` pixels.
DrawList icon(float size) {
    const float scale = size * 0.42f / PLAYER_RADIUS;
    DrawList list;
    clear_surface(list, BLACK);
    draw_player(list, {0, 0}, {1, 0});
    // The figure is drawn at the origin in game pixels; move and scale it into the icon.
    const Vector2 centre{size * 0.5f, size * 0.5f};
    const auto place = [&](Vector2 p) { return centre + p * scale; };
    for (DrawCmd& cmd : list.cmds) {
        if (auto* circle = std::get_if<FillCircle>(&cmd.shape))
            *circle = {place(circle->centre), circle->radius * scale};
        if (auto* t = std::get_if<FillTriangle>(&cmd.shape)) *t = {place(t->a), place(t->b), place(t->c)};
    }
    return list;
}

std::string svg_colour(Rgba c) {
    char text[32];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return text;
}

std::string svg(const DrawList& list, float size) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) + "\" height=\"" +
                      std::to_string(size) + "\" viewBox=\"0 0 " + std::to_string(size) + " " + std::to_string(size) +
                      "\">\n";
    for (const DrawCmd& cmd : list.cmds) {
        std::string points;
        const auto point = [&](Vector2 p) { points += std::to_string(p.x) + "," + std::to_string(p.y) + " "; };
        if (std::holds_alternative<Clear>(cmd.shape)) {
            out += "<rect width=\"100%\" height=\"100%\" fill=\"" + svg_colour(cmd.color) + "\"/>\n";
            continue;
        }
        if (const auto* circle = std::get_if<FillCircle>(&cmd.shape)) {
            for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
                const double a = 2 * std::numbers::pi * i / CIRCLE_SEGMENTS;
                point({circle->centre.x + circle->radius * static_cast<float>(std::cos(a)),
                       circle->centre.y + circle->radius * static_cast<float>(std::sin(a))});
            }
        } else if (const auto* triangle = std::get_if<FillTriangle>(&cmd.shape)) {
            point(triangle->a);
            point(triangle->b);
            point(triangle->c);
        } else {
            continue;  // the icon has no other shapes
        }
        out += "<polygon points=\"" + points + "\" fill=\"" + svg_colour(cmd.color) + "\"/>\n";
    }
    return out + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR NAME [SIZE...]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1], name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        Offscreen target;
        if (!open_offscreen(target, size, size)) {
            std::fprintf(stderr, "%s: not an icon size\n", argv[i]);
            return 1;
        }
        render_offscreen(target, icon(static_cast<float>(size)));
        const std::string path =
            dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + name + ".png";
        const bool saved = save_png(target, path);
        close_offscreen(target);
        if (!saved) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::ofstream(dir + "/scalable/apps/" + name + ".svg") << svg(icon(256), 256);
    return 0;
}
