// Checks the Debian package that scripts/package built, the way a distribution would.
#include <gtest/gtest.h>
// clang-format off
#include "harness.hpp"
// clang-format on

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The package's build tree: CTest's own (VIMBRA_PACKAGE_DIR), or by hand the one scripts/package makes.
fs::path package_build() {
    const char* dir = std::getenv("VIMBRA_PACKAGE_DIR");
    // The fallback is a relative path, so a run by hand must start in the folder that holds
    // build-package.
    return dir != nullptr ? dir : "build-package";
}

// Set before main runs, in the order written here: ROOT needs PACKAGE_BUILD, and DOC needs ROOT.
const fs::path PACKAGE_BUILD = package_build();
const fs::path ROOT = PACKAGE_BUILD / "unpacked";
const fs::path DOC = ROOT / "usr/share/doc/vimbra";
// The build passes these three in as macros, so the tests compare the package with the configured
// values and not with copies kept here.
constexpr const char* APP_ID = VIMBRA_APP_ID;
constexpr const char* VERSION = VIMBRA_VERSION;
constexpr const char* RELEASE_DATE = VIMBRA_RELEASE_DATE;

// Width and height from a PNG's header.
std::pair<int, int> png_size(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Zeroed so that an unreadable file gives 0 x 0, which equals no icon size.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto be32 = [&](int at) {
        // PNG stores numbers with the highest byte first: 0, 0, 1, 0 is 1 << 8, or 256.
        return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
    };
    // The width follows 8 bytes of signature and 8 of the first chunk's length and name, hence
    // offset 16; the height is the next four bytes.
    return {be32(16), be32(20)};
}

// ctest builds the package once, with scripts/package (the test vimbra_package_build), before these run; run by
// hand, they check whatever the package's build tree holds.
class Package : public ::testing::Test {
   protected:
    // Runs once, before the suite's first test, and leaves its result in the two static fields:
    // the package's path in deb, or the reason for failure in problem.
    static void SetUpTestSuite() {
        // Unpacking only adds and overwrites, so a file left from an earlier package would still
        // be found and could hide its loss from the new one.
        fs::remove_all(ROOT);
        fs::create_directories(ROOT);
        // Looks at the folder's own entries, not below them. It should hold one .deb, since with
        // several the last one listed is taken, and that order is unspecified.
        if (fs::exists(PACKAGE_BUILD))
            for (const auto& entry : fs::directory_iterator(PACKAGE_BUILD))
                if (entry.path().extension() == ".deb") deb = entry.path();
        if (deb.empty()) {
            problem = "no .deb in " + PACKAGE_BUILD.string() + ": build it with scripts/package";
            return;
        }
        // The single quotes keep a path with spaces in one piece for the shell; the path itself
        // must hold no single quote.
        const CommandResult unpack = run_command("dpkg-deb -x '" + deb.string() + "' '" + ROOT.string() + "'");
        if (unpack.status != 0) problem = "dpkg-deb -x failed: " + unpack.output;
    }

    // A failure in SetUpTestSuite would only skip the tests; this makes each of them fail instead.
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test runs against
        // a tree that was not unpacked.
        if (!problem.empty()) FAIL() << problem;
    }

    static std::string field(const std::string& name) {
        // Asked for a single field, dpkg-deb prints the value without its name. The newline at its
        // end is cut off below so that the value compares equal to a plain string.
        std::string value = run_command("dpkg-deb -f '" + deb.string() + "' " + name).output;
        while (!value.empty() && value.back() == '\n') value.pop_back();
        return value;
    }

    // Static, because GoogleTest makes a new Package object for each test and has none yet in
    // SetUpTestSuite.
    static inline fs::path deb;
    static inline std::string problem;
};

TEST_F(Package, ItsBuildHoldsOnlyWhatThePackageHolds) {
    EXPECT_FALSE(fs::exists(PACKAGE_BUILD / "tests")) << "the package's build has no tests";
    EXPECT_FALSE(fs::exists(PACKAGE_BUILD / "bench")) << "nor benchmarks";
    const std::string cache = read_file(PACKAGE_BUILD / "CMakeCache.txt");
    // The newline makes the match exact, and a missing cache file, read as empty text, fails here
    // before its emptiness could satisfy the next check.
    EXPECT_NE(cache.find("CMAKE_BUILD_TYPE:STRING=Release\n"), std::string::npos);
    // CMake keeps GTest_DIR in the cache once it has searched for GoogleTest's package
    // configuration, even in vain, so its absence tells more than that none was found.
    EXPECT_EQ(cache.find("GTest_DIR"), std::string::npos) << "configuring it needs no GoogleTest";
}

TEST_F(Package, LintianFindsNoErrorOrWarning) {
    const CommandResult lintian = run_command("lintian --fail-on error,warning '" + deb.string() + "'");
    EXPECT_EQ(lintian.status, 0) << lintian.output;
    // Tags come one a line, "E: " for errors and "W: " for warnings; informational ones may stay.
    std::istringstream lines(lintian.output);
    // The status above already covers both kinds; going through the lines gives each tag a failure
    // of its own that quotes it.
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(line.starts_with("E: ") || line.starts_with("W: ")) << line;
}

TEST_F(Package, ControlFieldsNameTheRuntimeLibrariesAndTheGamesSection) {
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(field("Package"), "vimbra");
    EXPECT_EQ(field("Section"), "games");
    EXPECT_NE(field("Description").find("maze game"), std::string::npos);
    // Searched for parts and not compared whole, which leaves version limits and further libraries
    // free to change.
    const std::string depends = field("Depends");
    EXPECT_NE(depends.find("libsdl2-2.0-0"), std::string::npos) << depends;
    EXPECT_EQ(depends.find("ttf"), std::string::npos) << depends << ": the glyphs are built in";
    EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;
    EXPECT_EQ(field("Recommends"), "libdecor-0-plugin-1-cairo") << "the title bar on GNOME and weston";
}

TEST_F(Package, DesktopEntryAndMetainfoValidate) {
    const fs::path desktop = ROOT / "usr/share/applications" / (std::string(APP_ID) + ".desktop");
    const fs::path metainfo = ROOT / "usr/share/metainfo" / (std::string(APP_ID) + ".metainfo.xml");
    ASSERT_TRUE(fs::exists(desktop));
    ASSERT_TRUE(fs::exists(metainfo));
    const CommandResult desktop_check = run_command("desktop-file-validate '" + desktop.string() + "'");
    EXPECT_EQ(desktop_check.status, 0) << desktop_check.output;
    // The validator can print warnings and hints and still exit with 0, so the output must be
    // empty too.
    EXPECT_EQ(desktop_check.output, "");
    // Without the network the result does not depend on whether the addresses in the file can be
    // reached.
    const CommandResult metainfo_check = run_command("appstreamcli validate --no-net '" + metainfo.string() + "'");
    EXPECT_EQ(metainfo_check.status, 0) << metainfo_check.output;
    // Software centres show how the game is played: by keyboard and by controller; touch only in the browser.
    const std::string components = read_file(metainfo);
    for (const char* control : {"keyboard", "gamepad"})
        EXPECT_NE(components.find(std::string("<control>") + control + "</control>"), std::string::npos) << control;
    EXPECT_EQ(components.find("<control>touch</control>"), std::string::npos);
    std::ifstream in(desktop);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    const std::string entry((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(entry.find("StartupWMClass=vimbra\n"), std::string::npos) << "must match the window's WM_CLASS";
    // The newline in the expected text ends the value, so an entry with one more category would
    // fail.
    EXPECT_NE(entry.find("Categories=Game;ArcadeGame;\n"), std::string::npos);
    EXPECT_NE(entry.find("Exec=vimbra\n"), std::string::npos) << "found on the PATH, which holds /usr/games";
    EXPECT_TRUE(fs::exists(ROOT / "usr/games/vimbra"));
}

TEST_F(Package, IconsHaveTheirSizes) {
    const fs::path icons = ROOT / "usr/share/icons/hicolor";
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const std::string dir = std::to_string(size) + "x" + std::to_string(size);
        const fs::path png = icons / dir / "apps" / (std::string(APP_ID) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        // The folder's name only claims a size; this reads the real one from the picture, and both
        // sides must agree.
        EXPECT_EQ(png_size(png), std::make_pair(size, size)) << png;
    }
    const fs::path svg = icons / "scalable/apps" / (std::string(APP_ID) + ".svg");
    ASSERT_TRUE(fs::exists(svg));
    // grep -c counts lines and not matches, so the two polygons must stand on lines of their own.
    EXPECT_EQ(run_command("grep -c '<polygon' '" + svg.string() + "'").output, "2\n") << "the disc and the mouth";
}

TEST_F(Package, CompressedManPageRenders) {
    const fs::path page = ROOT / "usr/share/man/man6/vimbra.6.gz";
    ASSERT_TRUE(fs::exists(page));
    EXPECT_FALSE(fs::exists(ROOT / "usr/share/man/man6/vimbra.6"));
    // Tests the compressed data against its checksum, so damage shows here and not as a puzzling
    // page below.
    const CommandResult gzip = run_command("gzip -t '" + page.string() + "'");
    EXPECT_EQ(gzip.status, 0) << gzip.output;
    // With -l, man reads this very file and does not search for an installed page. The fixed width
    // keeps the line breaks the same on any terminal, which matters for the two-word search below.
    const CommandResult man = run_command("MANWIDTH=80 man -l '" + page.string() + "'");
    EXPECT_EQ(man.status, 0) << man.output;
    EXPECT_NE(man.output.find("VIMBRA(6)"), std::string::npos) << man.output;
    EXPECT_NE(man.output.find("no options"), std::string::npos) << man.output;
}

// Both licences, each with its text, in Debian's machine-readable format: the game's own and that of the font
// whose glyphs are built into the binary.
TEST_F(Package, CopyrightIsMachineReadableWithBothLicences) {
    const std::string copyright = read_file(DOC / "copyright");
    ASSERT_FALSE(copyright.empty());
    // Position 0 is the only place rfind may match here, so this must be the file's first line.
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
    // The blank before "Permission" is the indent of a continued field, so those entries match
    // only where the licence's text directly follows its name.
    for (const char* expected : {"\nFiles: *\nCopyright: 2026 The Vimbra developers\nLicense: Expat\n",
                                 "\nLicense: Expat\n Permission is hereby granted",
                                 "\nLicense: Bitstream-Vera\n",
                                 "\nLicense: Bitstream-Vera\n Permission is hereby granted",
                                 "Copyright (c) 2003 by Bitstream, Inc.", "DejaVu Sans Mono Bold"})
        EXPECT_NE(copyright.find(expected), std::string::npos) << expected;
    EXPECT_TRUE(fs::exists(DOC / "LICENSE"));
    EXPECT_TRUE(fs::exists(DOC / "LICENSE.font"));
}

// The version and release date are written once, in CMakeLists.txt; everything that shows them is made from it.
TEST_F(Package, VersionAndDateComeFromTheBuild) {
    // Compared whole, so a package revision would fail it: "1.2.0-1" is not "1.2.0".
    EXPECT_EQ(field("Version"), VERSION);
    // Unpacks the page's source, where the .TH line stands as written; the rendered page would not
    // contain it.
    const std::string man = run_command("zcat '" + (ROOT / "usr/share/man/man6/vimbra.6.gz").string() + "'").output;
    const std::string changelog = run_command("zcat '" + (DOC / "changelog.gz").string() + "'").output;
    const std::string metainfo = read_file(ROOT / "usr/share/metainfo" / (std::string(APP_ID) + ".metainfo.xml"));
    // The table refers to the texts above without copying them, so they must be declared before it
    // and outlive it.
    const struct {
        const std::string& text;
        std::string expected;
    } cases[] = {
        {man, std::string(".TH VIMBRA 6 \"") + RELEASE_DATE + "\" \"Vimbra " + VERSION + "\""},
        {metainfo, std::string("<release version=\"") + VERSION + "\" date=\"" + RELEASE_DATE + "\">"},
        {changelog, std::string("vimbra (") + VERSION + ") unstable; urgency=medium\n"},
    };
    for (const auto& c : cases) EXPECT_NE(c.text.find(c.expected), std::string::npos) << c.expected << " in\n" << c.text;
}

TEST_F(Package, PackagedGameStartsAndClosesWithZero) {
    const fs::path binary = ROOT / "usr/games/vimbra";
    ASSERT_TRUE(fs::exists(binary));
    XServer server = start_x_server();
    // Runs the game from the unpacked tree, without installing the package. Naming the binary
    // replaces only that default; the title and the patience stay as Launch sets them.
    Game game = start_game(server, {.binary = binary.string()});
    request_close(server, game);
    // A game still running gives an empty optional and one killed by a signal 128 or more, and
    // neither equals 0. As an EXPECT it lets the clean-up below run after a failure.
    EXPECT_EQ(wait_exit(game, EXIT_PATIENCE), 0);
    // Has work to do only after a timeout, and then ends the game before its server goes.
    kill_game(game);
    stop_x_server(server);
}

}  // namespace
}  // namespace e2e
