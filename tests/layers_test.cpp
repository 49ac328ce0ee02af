// Keeps the folders of src/ layers: each includes and links only its own folder and the layers below it, and only
// a platform's folder includes that platform's headers. LAYERS is the one statement of their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "named_case.hpp"

namespace {

namespace fs = std::filesystem;

struct Layer {
    std::string_view folder;
    int rank;  // a layer may include the layers of lower rank; the same rank is a sibling, not below
};

// rules, at 2, may include maze and core; game, raster and input share 4, so none of them may
// include another. The array's size goes with the list: a spare entry would become a layer with an
// empty name.
constexpr std::array<Layer, 10> LAYERS = {{
    {"core", 0},
    {"maze", 1},
    {"rules", 2},
    {"draw", 3},
    {"game", 4},
    {"raster", 4},
    {"input", 4},
    {"loop", 5},
    {"shell", 6},
    {"web", 6},
}};

struct Platform {
    std::string_view folder;
    std::array<std::string_view, 3> header_prefixes;  // empty entries unused
};

// Matched as prefixes, so "emscripten" without a slash covers both emscripten.h and
// emscripten/html5.h.
constexpr std::array<Platform, 2> PLATFORMS = {{
    {"shell", {"SDL2/", "SDL.h", "X11/"}},
    {"web", {"emscripten", "", ""}},
}};

// Null for an unknown folder. Otherwise it points into LAYERS itself, so two lookups of one folder
// give the same pointer, and include_violations can tell its own layer by comparing pointers.
const Layer* layer_named(std::string_view folder) {
    const auto* it = std::find_if(LAYERS.begin(), LAYERS.end(), [&](const Layer& l) { return l.folder == folder; });
    return it == LAYERS.end() ? nullptr : &*it;
}

// "rules/player.cpp" gives "rules". Without a slash the whole path comes back, so a quoted header
// with no folder names no layer and is reported. The view points into the argument, which must
// outlive it.
std::string_view first_folder(std::string_view path) { return path.substr(0, path.find('/')); }

// What is wrong with one file's includes, a line each: "path:line: why". `path` is relative to src/.
std::vector<std::string> include_violations(const std::string& path, const std::string& text) {
    std::vector<std::string> found;
    const Layer* self = layer_named(first_folder(path));
    if (self == nullptr) return {path + ":1: " + std::string(first_folder(path)) + "/ is not a known layer"};
    // The first group is the opening quote or bracket, the second the header's path. Anchoring at
    // the line's start leaves out includes behind a // comment, while blanks around the # are
    // allowed.
    static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string header = m[2];
        const auto where = path + ":" + std::to_string(number) + ": ";
        // Comes before the test for quotes below, so platform headers are caught in either form of
        // include.
        for (const Platform& platform : PLATFORMS)
            for (std::string_view prefix : platform.header_prefixes)
                if (!prefix.empty() && header.starts_with(prefix) && self->folder != platform.folder)
                    found.push_back(where + "includes <" + header + ">, which only " + std::string(platform.folder) +
                                    "/ may include");
        // Only quoted includes name the project's own layers; headers in angle brackets have no
        // rank to compare.
        if (m[1] != "\"") continue;
        // From raster, at 4, a header of core passes, but one of game, also at 4, fails: an equal
        // rank is allowed only within the same folder.
        const Layer* other = layer_named(first_folder(header));
        if (other == nullptr)
            found.push_back(where + "includes \"" + header + "\", which names no layer");
        else if (other != self && other->rank >= self->rank)
            found.push_back(where + std::string(self->folder) + "/ includes \"" + header + "\", which is not below it");
    }
    return found;
}

// Every target of src/, by the folder whose CMakeLists.txt defines it.
using Targets = std::map<std::string, std::string, std::less<>>;

// Adds to what earlier folders gave. If two folders define the same name, emplace keeps the first.
void add_targets(Targets& targets, const std::string& folder, const std::string& cmake) {
    static const std::regex defined(R"(add_(?:library|executable)\(\s*([\w-]+))");
    for (auto m = std::sregex_iterator(cmake.begin(), cmake.end(), defined); m != std::sregex_iterator(); ++m)
        targets.emplace((*m)[1], folder);
}

// What is wrong with the links of one folder's CMakeLists.txt, a line each: "folder/CMakeLists.txt:line: why".
std::vector<std::string> link_violations(const std::string& folder, const std::string& cmake, const Targets& targets) {
    std::vector<std::string> found;
    const Layer* self = layer_named(folder);
    if (self == nullptr) return {folder + "/CMakeLists.txt:1: " + folder + "/ is not a known layer"};
    // The second group runs to the closing parenthesis and across line breaks, so a call spread
    // over several lines is one match.
    static const std::regex links(R"(target_link_libraries\(\s*([\w-]+)([^)]*)\))");
    for (auto m = std::sregex_iterator(cmake.begin(), cmake.end(), links); m != std::sregex_iterator(); ++m) {
        const auto line = 1 + std::count(cmake.begin(), cmake.begin() + m->position(), '\n');
        std::istringstream names((*m)[2].str());
        for (std::string name; names >> name;) {
            const auto target = targets.find(name);
            // Words such as PUBLIC and outside libraries such as SDL2::SDL2 are not among the
            // targets, so they drop out here together with links inside the folder.
            if (target == targets.end() || target->second == folder) continue;
            const Layer* other = layer_named(target->second);
            if (other == nullptr || other->rank >= self->rank)
                found.push_back(folder + "/CMakeLists.txt:" + std::to_string(line) + ": " + (*m)[1].str() + " links " +
                                name + ", of " + target->second + "/, which is not below it");
        }
    }
    return found;
}

// The CMakeLists.txt of each folder of src/, by folder.
std::map<std::string, std::string> layer_cmake_lists() {
    std::map<std::string, std::string> lists;
    for (const auto& entry : fs::directory_iterator(VIMBRA_SOURCE_DIR "/src")) {
        if (!entry.is_directory()) continue;
        // A folder without this file still gets an entry, with empty text, so link_violations can
        // report it if it is no known layer.
        std::ifstream in(entry.path() / "CMakeLists.txt");
        std::stringstream text;
        text << in.rdbuf();
        lists[entry.path().filename().string()] = text.str();
    }
    return lists;
}

// Gathers the targets of all folders before any link is judged: the map goes by name, so draw
// comes before the rules it links to.
Targets targets_of(const std::map<std::string, std::string>& lists) {
    Targets targets;
    for (const auto& [folder, cmake] : lists) add_targets(targets, folder, cmake);
    return targets;
}

struct PlantedCase : vimbra::NamedCase {
    const char* path;
    const char* text;
    bool allowed;
};

class Planted : public ::testing::TestWithParam<PlantedCase> {};

// A source file is judged by its includes, a folder's CMakeLists.txt by its links.
TEST_P(Planted, IsJudgedByItsLayers) {
    const PlantedCase& c = GetParam();
    const std::string path = c.path;
    // Planted links are judged against the targets of the real source tree. A library renamed
    // there must be renamed in the cases too, or a forbidden link would count as an outside
    // library and pass.
    const std::vector<std::string> found =
        path.ends_with("/CMakeLists.txt")
            ? link_violations(std::string(first_folder(path)), c.text, targets_of(layer_cmake_lists()))
            : include_violations(path, c.text);
    EXPECT_EQ(found.empty(), c.allowed) << (found.empty() ? "" : found.front());
    // A fault names the file and the line.
    if (!found.empty()) {
        EXPECT_TRUE(found.front().starts_with(path + ":2: ")) << found.front();
    }
}

// The paths of source files need not exist, as only their planted text is read.
INSTANTIATE_TEST_SUITE_P(
    Layers, Planted,
    ::testing::Values(
        PlantedCase{"OwnFolder", "rules/player.cpp", "\n#include \"rules/movement.hpp\"\n", true},
        PlantedCase{"LowerLayer", "draw/actors.hpp", "\n#include \"rules/game_state.hpp\"\n", true},
        PlantedCase{"PlatformUsesAll", "shell/shell.cpp", "\n#include \"game/frame.hpp\"\n", true},
        PlantedCase{"StandardHeader", "core/vector2.hpp", "\n#include <cmath>\n", true},
        PlantedCase{"RulesIncludeDrawing", "rules/ending.cpp", "\n#include \"draw/draw_list.hpp\"\n", false},
        PlantedCase{"GameIncludesPlatform", "game/frame.hpp", "\n#include \"shell/shell.hpp\"\n", false},
        PlantedCase{"SiblingLayer", "raster/raster.cpp", "\n  #  include \"game/frame.hpp\"\n", false},
        PlantedCase{"PlatformsAreSiblings", "web/web.cpp", "\n#include \"shell/screen.hpp\"\n", false},
        PlantedCase{"SdlOutsideShell", "raster/raster.cpp", "\n#include <SDL2/SDL.h>\n", false},
        PlantedCase{"EmscriptenOutsideWeb", "shell/shell.cpp", "\n#include <emscripten/html5.h>\n", false},
        PlantedCase{"UnknownFolder", "maze/maze.cpp", "\n#include \"tools/thing.hpp\"\n", false},
        PlantedCase{"LinkToLowerLayer", "draw/CMakeLists.txt",
                    "\ntarget_link_libraries(vimbra_draw PUBLIC vimbra_rules)\n", true},
        PlantedCase{"LinkToOwnFolderAndOutside", "shell/CMakeLists.txt",
                    "\ntarget_link_libraries(vimbra PRIVATE vimbra_shell SDL2::SDL2)\n", true},
        PlantedCase{"RulesLinkDrawing", "rules/CMakeLists.txt",
                    "\ntarget_link_libraries(vimbra_rules PUBLIC vimbra_maze\n  vimbra_draw)\n", false},
        PlantedCase{"LinkToSiblingLayer", "raster/CMakeLists.txt",
                    "\ntarget_link_libraries(vimbra_raster PRIVATE vimbra_game)\n", false},
        PlantedCase{"LayerLinksPlatform", "loop/CMakeLists.txt",
                    "\ntarget_link_libraries(vimbra_loop PUBLIC vimbra_shell)\n", false}),
    vimbra::CaseName{});

// The build's own statement of the layers: each library links only those below it.
TEST(Layers, EveryLinkOfTheBuildGoesDownward) {
    const std::map<std::string, std::string> lists = layer_cmake_lists();
    const Targets targets = targets_of(lists);
    // Without a lower bound, a wrong directory or a pattern that matches nothing would pass with
    // no links judged.
    EXPECT_GT(targets.size(), 8u);
    for (const auto& [folder, cmake] : lists)
        for (const std::string& fault : link_violations(folder, cmake, targets)) ADD_FAILURE() << "src/" << fault;
}

TEST(Layers, EveryIncludeOfTheSourceTreeGoesDownward) {
    const fs::path src = VIMBRA_SOURCE_DIR "/src";
    std::vector<std::string> found;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".hpp")) continue;
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        // The path must be relative to src/ for its first folder to be the layer. A source file
        // lying directly in src/ would be reported as an unknown layer.
        const std::vector<std::string> file_found = include_violations(fs::relative(p, src).string(), text.str());
        found.insert(found.end(), file_found.begin(), file_found.end());
        ++files;
    }
    // Guards against a walk that finds hardly any files and so no faults.
    EXPECT_GT(files, 20);
    for (const std::string& fault : found) ADD_FAILURE() << "src/" << fault;
}

}  // namespace
