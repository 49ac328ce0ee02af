// Checks the portable Linux download as a player gets it, unpacked into an empty folder (VIMBRA_PORTABLE_DIR):
// its game runs with SDL2 and the C++ runtime inside it and asks for no glibc newer than its floor, and its
// install.sh installs for one user and removes exactly what it installed. In a Debian 11 root, the game runs on the
// root's own glibc and libraries.
#include <gtest/gtest.h>
// clang-format off
#include "harness.hpp"
// clang-format on

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path PORTABLE = VIMBRA_PORTABLE_DIR;
constexpr const char* APP_ID = VIMBRA_APP_ID;
constexpr const char* GLIBC_FLOOR_CHECK = VIMBRA_GLIBC_FLOOR;  // tests/e2e/glibc-floor

TEST(TarballGame, RunsWithSdl2AndTheCxxRuntimeInsideIt) {
    XServer server = start_x_server();
    Game game = start_game(server, {.binary = (PORTABLE / "vimbra").string()});
    const std::string maps = read_file("/proc/" + std::to_string(game.pid) + "/maps");
    kill_game(game);
    stop_x_server(server);

    // The libraries the desktop has are mapped as usual; those the game carries are not.
    EXPECT_NE(maps.find("/libX11.so"), std::string::npos) << maps;
    for (const char* carried : {"libSDL2", "libstdc++", "libgcc_s"})
        EXPECT_EQ(maps.find(carried), std::string::npos) << carried << " is mapped:\n" << maps;
}

// The same check as each tarball's in check-release, on the game the tests here play.
TEST(TarballGame, AsksForNoGlibcVersionNewerThanItsFloor) {
    const CommandResult highest =
        run_command("'" + std::string(GLIBC_FLOOR_CHECK) + "' '" + (PORTABLE / "vimbra").string() + "'");
    ASSERT_EQ(highest.status, 0) << highest.output;
    std::cout << "vimbra asks for GLIBC_" << highest.output;
}

// The game here is the launcher that tests/e2e/debian11-setup writes in the root's /opt: it starts the game with
// the root's own loader.
TEST(Debian11Root, TheGameRunsOnItsGlibcAndLibraries) {
    const std::string root = fs::canonical(fs::path(game_binary()).parent_path().parent_path()).string() + "/";
    XServer server = start_x_server();
    Game game = start_game(server);
    const std::string maps = read_file("/proc/" + std::to_string(game.pid) + "/maps");
    kill_game(game);
    stop_x_server(server);

    // Every library mapped is the root's: none came from this system's folders.
    std::set<std::string> libraries;
    std::istringstream lines(maps);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(".so", path) != std::string::npos)
            libraries.insert(line.substr(path));
    }
    for (const std::string& library : libraries)
        EXPECT_TRUE(library.starts_with(root)) << library << " is not the root's";
    for (const char* own : {"/libc-2.31.so", "/ld-2.31.so", "/libX11.so.6"})
        EXPECT_TRUE(std::any_of(libraries.begin(), libraries.end(),
                                [&](const std::string& l) { return l.find(own) != std::string::npos; }))
            << own << " is not mapped:\n"
            << maps;
}

// A folder's tree: each path under it with its file's size, digest and whether it is executable, or "/" for a
// folder.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string path = fs::relative(entry.path(), root).string();
        if (entry.is_directory()) {
            entries[path] = "/";
        } else {
            const bool executable = (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
            const std::string bytes = read_file(entry.path());
            entries[path] = (executable ? "x " : "- ") + std::to_string(bytes.size()) + " " +
                            std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return entries;
}

// A home folder before the install: what the user already has there, and where the desktop's data goes.
struct HomeCase {
    const char* name;
    std::vector<std::string> own_files;  // relative to the home folder
    std::string data_home;               // XDG_DATA_HOME relative to it, or empty for the default
};

class InstallScript : public ::testing::TestWithParam<HomeCase> {};

INSTANTIATE_TEST_SUITE_P(Homes, InstallScript,
                         ::testing::Values(HomeCase{"Empty", {}, ""},
                                           HomeCase{"WithTheUsersOwnFilesInTheSameFolders",
                                                    {".bashrc", ".local/bin/other",
                                                     ".local/share/applications/other.desktop",
                                                     ".local/share/icons/hicolor/48x48/apps/other.png"},
                                                    ""},
                                           HomeCase{"WithItsOwnXdgDataHome", {".profile"}, "data"}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_P(InstallScript, InstallsForTheUserAndUninstallLeavesTheHomeAsItWas) {
    const HomeCase& home_case = GetParam();
    const fs::path home = fs::absolute(artifact_path(std::string("home-") + home_case.name));
    fs::remove_all(home);
    fs::create_directories(home);
    for (const std::string& own : home_case.own_files) {
        fs::create_directories((home / own).parent_path());
        std::ofstream(home / own) << "the user's own " << own << "\n";
    }
    const auto before = tree(home);
    const fs::path data = home / (home_case.data_home.empty() ? ".local/share" : home_case.data_home);
    std::string env = "env -u XDG_DATA_HOME HOME='" + home.string() + "'";
    if (!home_case.data_home.empty()) env += " XDG_DATA_HOME='" + data.string() + "'";
    const std::string script = "'" + (PORTABLE / "install.sh").string() + "'";

    const CommandResult install = run_command(env + " " + script);
    ASSERT_EQ(install.status, 0) << install.output;
    const fs::path game = home / ".local/bin/vimbra";
    EXPECT_EQ(read_file(game), read_file(PORTABLE / "vimbra"));
    EXPECT_NE(fs::status(game).permissions() & fs::perms::owner_exec, fs::perms::none);
    // The menu starts the game by its full path, whatever the session's PATH.
    const fs::path entry = data / "applications" / (std::string(APP_ID) + ".desktop");
    EXPECT_NE(read_file(entry).find("\nExec=\"" + game.string() + "\"\n"), std::string::npos) << read_file(entry);
    const CommandResult valid = run_command("desktop-file-validate '" + entry.string() + "'");
    EXPECT_EQ(valid.status, 0) << valid.output;
    int icons = 0;
    for (const auto& size : fs::directory_iterator(data / "icons/hicolor"))
        icons += static_cast<int>(fs::exists(size.path() / "apps" / (std::string(APP_ID) + ".png")) ||
                                  fs::exists(size.path() / "apps" / (std::string(APP_ID) + ".svg")));
    EXPECT_EQ(icons, 7) << "six sizes and the scalable icon";

    const CommandResult uninstall = run_command(env + " " + script + " --uninstall");
    ASSERT_EQ(uninstall.status, 0) << uninstall.output;
    EXPECT_EQ(tree(home), before);
}

}  // namespace
}  // namespace e2e
