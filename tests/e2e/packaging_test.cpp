// Builds the Debian package from this build tree and checks it the way a distribution would.
#include <gtest/gtest.h>
// clang-format off
#include "harness.hpp"
// clang-format on

#include <filesystem>
#include <fstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path BUILD = VIMBRA_BUILD_DIR;
const fs::path PACKAGE_DIR = BUILD / "package";
const fs::path ROOT = PACKAGE_DIR / "root";
constexpr const char* APP_ID = "se.vimbra.Vimbra";

// Runs a shell command; its exit status and what it printed.
struct CommandResult {
    int status = -1;
    std::string output;
};

CommandResult run(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) result.output += buffer;
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Width and height from a PNG's header.
std::pair<int, int> png_size(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto be32 = [&](int at) {
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    return {be32(16), be32(20)};
}

class Package : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        fs::remove_all(PACKAGE_DIR);
        const CommandResult cpack =
            run("cd '" + BUILD.string() + "' && cpack -G DEB -B '" + PACKAGE_DIR.string() + "'");
        ASSERT_EQ(cpack.status, 0) << cpack.output;
        for (const auto& entry : fs::directory_iterator(PACKAGE_DIR))
            if (entry.path().extension() == ".deb") deb = entry.path();
        ASSERT_FALSE(deb.empty()) << cpack.output;
        const CommandResult unpack = run("dpkg-deb -x '" + deb.string() + "' '" + ROOT.string() + "'");
        ASSERT_EQ(unpack.status, 0) << unpack.output;
    }

    static std::string field(const std::string& name) {
        std::string value = run("dpkg-deb -f '" + deb.string() + "' " + name).output;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    static inline fs::path deb;
};

TEST_F(Package, ControlFieldsNameTheRuntimeLibrariesAndTheGamesSection) {
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(field("Package"), "vimbra");
    EXPECT_EQ(field("Section"), "games");
    EXPECT_NE(field("Description").find("maze game"), std::string::npos);
    const std::string depends = field("Depends");
    EXPECT_NE(depends.find("libsdl2-2.0-0"), std::string::npos) << depends;
    EXPECT_EQ(depends.find("ttf"), std::string::npos) << depends << ": the glyphs are built in";
    EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;
}

TEST_F(Package, DesktopEntryAndMetainfoValidate) {
    const fs::path desktop = ROOT / "usr/share/applications" / (std::string(APP_ID) + ".desktop");
    const fs::path metainfo = ROOT / "usr/share/metainfo" / (std::string(APP_ID) + ".metainfo.xml");
    ASSERT_TRUE(fs::exists(desktop));
    ASSERT_TRUE(fs::exists(metainfo));
    const CommandResult desktop_check = run("desktop-file-validate '" + desktop.string() + "'");
    EXPECT_EQ(desktop_check.status, 0) << desktop_check.output;
    EXPECT_EQ(desktop_check.output, "");
    const CommandResult metainfo_check = run("appstreamcli validate --no-net '" + metainfo.string() + "'");
    EXPECT_EQ(metainfo_check.status, 0) << metainfo_check.output;
    std::ifstream in(desktop);
    const std::string entry((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(entry.find("StartupWMClass=vimbra\n"), std::string::npos) << "must match the window's WM_CLASS";
    EXPECT_NE(entry.find("Categories=Game;ArcadeGame;\n"), std::string::npos);
}

TEST_F(Package, IconsHaveTheirSizes) {
    const fs::path icons = ROOT / "usr/share/icons/hicolor";
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = icons / dir / "apps" / (std::string(APP_ID) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        EXPECT_EQ(png_size(png), std::make_pair(size, size)) << png;
    }
    const fs::path svg = icons / "scalable/apps" / (std::string(APP_ID) + ".svg");
    ASSERT_TRUE(fs::exists(svg));
    EXPECT_EQ(run("grep -c '<polygon' '" + svg.string() + "'").output, "2\n") << "the disc and the mouth";
}

TEST_F(Package, ManPageRendersAndLicencesAreThere) {
    const CommandResult man = run("MANWIDTH=80 man -l '" + (ROOT / "usr/share/man/man6/vimbra.6").string() + "'");
    EXPECT_EQ(man.status, 0) << man.output;
    EXPECT_NE(man.output.find("VIMBRA(6)"), std::string::npos) << man.output;
    EXPECT_NE(man.output.find("no options"), std::string::npos) << man.output;
    EXPECT_TRUE(fs::exists(ROOT / "usr/share/doc/vimbra/LICENSE"));
    EXPECT_TRUE(fs::exists(ROOT / "usr/share/doc/vimbra/LICENSE.font"));
}

TEST_F(Package, PackagedGameStartsAndClosesWithZero) {
    const fs::path binary = ROOT / "usr/bin/vimbra";
    ASSERT_TRUE(fs::exists(binary));
    XServer server = start_x_server();
    Game game = start_game(server, {.binary = binary.string()});
    request_close(server, game);
    EXPECT_EQ(wait_exit(game, Seconds(2)), 0);
    kill_game(game);
    stop_x_server(server);
}

}  // namespace
}  // namespace e2e
