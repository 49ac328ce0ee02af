// Renders the game's icon, the player's disc and mouth on the maze floor, with the game's own drawing code:
// PNGs at the given sizes through its rasteriser, and the same draw list as an SVG; or one PNG, such as the web
// app's, which may be maskable.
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

// The disc's radius as a share of the icon's edge: nearly filling it, or inside the safe zone of a maskable icon
// (the circle of 40 % of the edge that any mask a launcher cuts keeps), with a margin.
constexpr float FILLING = 0.42f;
constexpr float MASKABLE = 0.32f;

// The player, facing right, on an icon of `size` pixels.
DrawList icon(float size, float share = FILLING) {
    const float scale = size * share / PLAYER_RADIUS;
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

// Renders the icon of `size` pixels (given as text) into the PNG file `path`.
bool write_png(const std::string& path, const char* size_text, float share) {
    const int size = std::atoi(size_text);
    Offscreen target;
    if (!open_offscreen(target, size, size)) {
        std::fprintf(stderr, "%s: not an icon size\n", size_text);
        return false;
    }
    render_offscreen(target, icon(static_cast<float>(size), share));
    const bool saved = save_png(target, path);
    close_offscreen(target);
    if (!saved) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--png" && (argc == 4 || (argc == 5 && std::string(argv[4]) == "maskable")))
        return write_png(argv[2], argv[3], argc == 5 ? MASKABLE : FILLING) ? 0 : 1;
    if (argc < 3 || mode.starts_with("-")) {
        std::fprintf(stderr, "usage: %s THEME_DIR NAME [SIZE...]\n       %s --png FILE SIZE [maskable]\n", argv[0],
                     argv[0]);
        return 2;
    }
    const std::string dir = argv[1], name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string path = dir + "/" + argv[i] + "x" + argv[i] + "/apps/" + name + ".png";
        if (!write_png(path, argv[i], FILLING)) return 1;
    }
    const std::string svg_path = dir + "/scalable/apps/" + name + ".svg";
    std::ofstream svg_file(svg_path, std::ios::binary);
    svg_file << svg(icon(256), 256);
    svg_file.close();
    if (!svg_file) {
        std::fprintf(stderr, "cannot write %s\n", svg_path.c_str());
        return 1;
    }
    return 0;
}
