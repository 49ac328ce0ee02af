/*
 * Checks how the video driver is chosen from a requested driver, the compositor's offer, and
 * whether a plugin and X11 are present. The table feeds each row to choose_video and compares the
 * driver list, the libdecor flag and whether there is a refusal. A separate test covers
 * wayland_may_be_used, which takes the request alone.
 */
#include "shell/video_driver.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "named_case.hpp"

namespace vimbra {
namespace {

// What each kind of desktop offers.
constexpr WaylandOffer FRAMING{
    .reachable = true, .shell = true, .seat = true, .server_decorations = true};       // KDE, sway, labwc, cage
constexpr WaylandOffer CLIENT_FRAMES{.reachable = true, .shell = true, .seat = true};  // GNOME, weston
// Differs from FRAMING only in the seat: with no request, no plugin and X11 present, FRAMING gives
// "wayland,x11" and this gives "x11".
constexpr WaylandOffer SEATLESS{.reachable = true, .shell = true, .seat = false, .server_decorations = true};
constexpr WaylandOffer NO_WAYLAND{};

struct ChoiceCase : NamedCase {
    // Empty, written {} in the rows, when no driver was requested.
    std::optional<std::string_view> requested;
    WaylandOffer offer;
    bool plugin;
    bool x11;
    // Refused rows also expect "" here, so only `refused` tells them from rows that leave the
    // choice to SDL.
    std::string_view driver;  // the drivers tried in order; "" leaves it to SDL
    bool without_libdecor;
    bool refused;
};

class VideoChoiceTable : public ::testing::TestWithParam<ChoiceCase> {};

// Rows are filled by position, the name going to the NamedCase base; swapping two neighbouring
// bools still compiles but tests another case.
INSTANTIATE_TEST_SUITE_P(
    Desktops, VideoChoiceTable,
    ::testing::Values(
        ChoiceCase{"X11SessionKeepsSdlsOrder", {}, NO_WAYLAND, true, true, "", false, false},
        ChoiceCase{"ServerFramesGoNativeWithoutLibdecor", {}, FRAMING, false, true, "wayland,x11", true, false},
        ChoiceCase{"ClientFramesWithAPluginGoNative", {}, CLIENT_FRAMES, true, true, "wayland,x11", false, false},
        ChoiceCase{
            "ClientFramesWithoutAPluginGoThroughXwayland", {}, CLIENT_FRAMES, false, true, "x11,wayland", false, false},
        ChoiceCase{
            "ClientFramesWithoutPluginOrXGoNativeBare", {}, CLIENT_FRAMES, false, false, "wayland", false, false},
        ChoiceCase{"NoSeatFallsBackToX11", {}, SEATLESS, false, true, "x11", false, false},
        ChoiceCase{"NoSeatAndNoXRefuses", {}, SEATLESS, false, false, "", false, true},
        ChoiceCase{"RequestedX11Decides", "x11", FRAMING, false, true, "", true, false},
        ChoiceCase{"RequestedWaylandDecidesAndKeepsTheKioskFix", "wayland", FRAMING, false, true, "", true, false},
        ChoiceCase{"RequestedWaylandWithoutSeatRefuses", "wayland", SEATLESS, false, true, "", false, true}),
    CaseName{});

TEST_P(VideoChoiceTable, ChoosesByWhatTheCompositorOffers) {
    const ChoiceCase& c = GetParam();
    const VideoChoice choice = choose_video(c.requested, c.offer, c.plugin, c.x11);
    EXPECT_EQ(choice.driver, c.driver);
    EXPECT_EQ(choice.without_libdecor, c.without_libdecor);
    // Only the presence of a refusal is compared, so its wording can change freely; the text is
    // printed on failure.
    EXPECT_EQ(!choice.refusal.empty(), c.refused) << choice.refusal;
}

TEST(VideoChoice, LooksAtTheCompositorOnlyWhenWaylandMayBeUsed) {
    EXPECT_TRUE(wayland_may_be_used(std::nullopt));
    EXPECT_TRUE(wayland_may_be_used("wayland"));
    EXPECT_TRUE(wayland_may_be_used("wayland,x11"));
    EXPECT_FALSE(wayland_may_be_used("x11"));
}

}  // namespace
}  // namespace vimbra
