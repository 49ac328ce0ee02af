/*
 * Checks the whole factor the window is enlarged by, and the reading of the X11 settings it comes
 * from, with no display. The first table runs resource text through xft_dpi, x11_scale and
 * whole_factor in turn, so a row covers parsing, precedence and fitting together. It takes the
 * window scaling factor as a ready value; the second half covers how xsettings_integer finds that
 * number in raw bytes. For those, XSettingsWriter collects settings and data() puts the header in
 * front, after which single bytes are spoiled or the end is cut off.
 */
#include "shell/whole_factor.hpp"
#include "shell/x11_settings.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "named_case.hpp"

namespace vimbra {
namespace {

constexpr PixelSize WINDOW{608, 416};
constexpr PixelSize UHD{3840, 2160 - 64};  // less a panel
constexpr PixelSize FULL_HD{1920, 1080 - 64};
constexpr PixelSize CI_SCREEN{1024, 768};

struct FactorCase : NamedCase {
    std::string_view resources;  // the root window's resource database
    int factor;                  // the whole factor expected
    std::optional<std::int32_t> window_scaling_factor = std::nullopt;
    // Leaves room for a factor of 5 (2096 / 416 rounded down; the width would allow 6), so the
    // rows that keep this default, which expect at most 3, are never limited by the screen.
    PixelSize usable = UHD;
};

class WholeFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(WholeFactor, IsTheDesktopsScaleRoundedDownThatFits) {
    const FactorCase& c = GetParam();
    const X11ScaleSettings settings{.window_scaling_factor = c.window_scaling_factor, .xft_dpi = xft_dpi(c.resources)};
    EXPECT_EQ(whole_factor(x11_scale(settings), WINDOW, c.usable), c.factor);
}

// The scale is rounded down, not to nearest: 191 / 96 is about 1.99 and gives 1. A scaling factor
// that is present wins even when unusable, so 0 over 192 dpi gives 1, not 2. 9600 dpi is a scale
// of 100, above MAX_DESKTOP_SCALE, and falls to 1 rather than to the largest factor that fits. At
// 288 dpi a full HD screen has the width for 3 (1824) but not the height (1248 over 1016), so 2 is
// left. The 1216 by 832 rows are exactly twice the window, then one pixel less.
const FactorCase DESKTOPS[] = {
    {"NoSetting", "", 1},
    {"NoResourcesAtAll", "Xcursor.theme:\tAdwaita\n", 1},
    {"Dpi96", "Xft.dpi:\t96\n", 1},
    {"Dpi120", "Xft.dpi:\t120\n", 1},
    {"Dpi144", "Xft.dpi:\t144\n", 1},
    {"Dpi191", "Xft.dpi:\t191\n", 1},
    {"Dpi192", "Xft.dpi:\t192\n", 2},
    {"Dpi288", "Xft.dpi:\t288\n", 3},
    {"Dpi192AmongOtherResources",
     "*customization:\t-color\nXcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1", 2},
    {"Dpi192WrittenByHand", "  Xft.dpi :  192.0  \n", 2},
    {"TheLastOfTwoWins", "Xft.dpi:\t96\nXft.dpi:\t192\n", 2},
    {"ALongerNameIsAnotherResource", "Xft.dpiscale:\t192\n", 1},
    {"ScalingFactor2OverDpi96", "Xft.dpi:\t96\n", 2, 2},
    {"ScalingFactor1OverDpi192", "Xft.dpi:\t192\n", 1, 1},
    {"ScalingFactor3WithoutResources", "", 3, 3},
    {"DpiNotANumber", "Xft.dpi:\thigh\n", 1},
    {"DpiWithAUnit", "Xft.dpi:\t192dpi\n", 1},
    {"DpiEmpty", "Xft.dpi:\n", 1},
    {"DpiNan", "Xft.dpi:\tnan\n", 1},
    {"DpiInfinite", "Xft.dpi:\tinf\n", 1},
    {"DpiZero", "Xft.dpi:\t0\n", 1},
    {"DpiNegative", "Xft.dpi:\t-192\n", 1},
    {"DpiInTheThousands", "Xft.dpi:\t9600\n", 1},
    {"DpiHuge", "Xft.dpi:\t1e300\n", 1},
    {"ScalingFactorZero", "Xft.dpi:\t192\n", 1, 0},
    {"ScalingFactorNegative", "", 1, -2},
    {"ScalingFactorInTheThousands", "", 1, 1000},
    {"Dpi288OnAScreenTooSmallFor3x", "Xft.dpi:\t288\n", 2, std::nullopt, FULL_HD},
    {"Dpi192OnAScreenTooSmallFor2x", "Xft.dpi:\t192\n", 1, std::nullopt, CI_SCREEN},
    {"Dpi192OnAScreenJustBigEnough", "Xft.dpi:\t192\n", 2, std::nullopt, {1216, 832}},
    {"Dpi192OnAScreenOnePixelShort", "Xft.dpi:\t192\n", 1, std::nullopt, {1216, 831}},
    {"Dpi192WhereTheUsableAreaIsUnknown", "Xft.dpi:\t192\n", 1, std::nullopt, {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Desktops, WholeFactor, ::testing::ValuesIn(DESKTOPS), CaseName{});

// XSETTINGS data as a settings manager writes it, in either byte order.
struct XSettingsWriter {
    bool most_significant_first = false;
    std::vector<unsigned char> bytes;
    std::uint32_t count = 0;

    // Appends the low `size` bytes of the value, at most 4, in the chosen byte order: 0x0102 in
    // two bytes is 02 01 with the least significant first, 01 02 otherwise.
    void card(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (most_significant_first ? size - 1 - i : i);
            bytes.push_back(static_cast<unsigned char>(value >> shift));
        }
    }
    // Pads to a multiple of 4 counted from the start of the buffer, not of the text. The two agree
    // because a text always starts on such a multiple: what goes before it is 4 bytes at a time,
    // and the header that data() adds is 12 bytes long.
    void text(std::string_view s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        while (bytes.size() % 4 != 0) bytes.push_back(0);
    }
    // The part all types share; the caller must append the value right after it. It also counts
    // the setting, which data() later writes in the header.
    void head(std::uint8_t type, std::string_view name) {
        ++count;
        card(type, 1);
        card(0, 1);
        card(static_cast<std::uint32_t>(name.size()), 2);
        text(name);
        card(7, 4);  // the serial of its last change
    }
    XSettingsWriter& integer(std::string_view name, std::int32_t value) {
        head(0, name);
        card(static_cast<std::uint32_t>(value), 4);
        return *this;
    }
    XSettingsWriter& string(std::string_view name, std::string_view value) {
        head(1, name);
        card(static_cast<std::uint32_t>(value.size()), 4);
        text(value);
        return *this;
    }
    XSettingsWriter& colour(std::string_view name) {
        head(2, name);
        for (int channel = 0; channel < 4; ++channel) card(0xFFFF, 2);
        return *this;
    }
    // The whole property: byte order, serial and count before the settings.
    std::vector<unsigned char> data() const {
        // A second writer with the same byte order, so that the settings stay untouched and data()
        // can be called again; the count written is this writer's, not the header's own.
        XSettingsWriter header{most_significant_first, {}, 0};
        header.card(most_significant_first ? 1 : 0, 1);
        header.card(0, 3);
        header.card(42, 4);
        header.card(count, 4);
        header.bytes.insert(header.bytes.end(), bytes.begin(), bytes.end());
        return header.bytes;
    }
};

constexpr std::string_view FACTOR = "Gdk/WindowScalingFactor";

// The factor is the fourth of five settings, so a reader reaches it only by stepping over a
// string, a colour and another integer by their right sizes.
XSettingsWriter gnome_like(bool most_significant_first) {
    XSettingsWriter w{most_significant_first, {}, 0};
    w.string("Net/ThemeName", "Adwaita").colour("Gtk/ColorScheme").integer("Xft/DPI", 98304).integer(FACTOR, 2);
    w.string("Gtk/FontName", "Cantarell 11");
    return w;
}

struct XSettingsCase : NamedCase {
    std::vector<unsigned char> data;
    std::optional<std::int32_t> factor;
};

class XSettingsFactor : public ::testing::TestWithParam<XSettingsCase> {};

TEST_P(XSettingsFactor, IsTheIntegerOfThatNameInWellFormedData) {
    EXPECT_EQ(xsettings_integer(GetParam().data, FACTOR), GetParam().factor);
}

// Works on its own copy of the data; `at` must lie inside it.
std::vector<unsigned char> with_byte(std::vector<unsigned char> data, std::size_t at, unsigned char value) {
    data[at] = value;
    return data;
}

// The spoiled offsets rely on the least significant byte coming first. Byte 0 is the byte order,
// byte 8 the low byte of the count (1 becomes 9), byte 12 the first setting's type, and byte 14
// the low byte of its name length: 23 becomes 255, far past the 48 bytes there are.
INSTANTIATE_TEST_SUITE_P(
    Managers, XSettingsFactor,
    ::testing::Values(
        XSettingsCase{"LeastSignificantByteFirst", gnome_like(false).data(), 2},
        XSettingsCase{"MostSignificantByteFirst", gnome_like(true).data(), 2},
        XSettingsCase{"Alone", XSettingsWriter{}.integer(FACTOR, 3).data(), 3},
        XSettingsCase{"Negative", XSettingsWriter{}.integer(FACTOR, -1).data(), -1},
        XSettingsCase{"NoSettings", XSettingsWriter{}.data(), std::nullopt},
        XSettingsCase{"NotSet", XSettingsWriter{}.string("Net/ThemeName", "Adwaita").data(), std::nullopt},
        XSettingsCase{"AStringOfThatName", XSettingsWriter{}.string(FACTOR, "2").data(), std::nullopt},
        XSettingsCase{"NoData", {}, std::nullopt},
        XSettingsCase{"UnknownByteOrder", with_byte(gnome_like(false).data(), 0, 2), std::nullopt},
        XSettingsCase{"UnknownType", with_byte(XSettingsWriter{}.integer(FACTOR, 2).data(), 12, 3), std::nullopt},
        XSettingsCase{"MoreSettingsCountedThanWritten",
                      with_byte(XSettingsWriter{}.string("Net/ThemeName", "Adwaita").data(), 8, 9), std::nullopt},
        XSettingsCase{"NameLongerThanTheData", with_byte(XSettingsWriter{}.integer(FACTOR, 2).data(), 14, 0xFF),
                      std::nullopt}),
    CaseName{});

// Data cut anywhere short of the factor's last byte never reads past its end, and yields no factor.
TEST(XSettingsFactor, DataCutShortYieldsNone) {
    // The factor has to be the last setting: with another after it, some of the shorter lengths
    // would still hold it whole.
    const std::vector<unsigned char> whole =
        XSettingsWriter{}.string("Net/ThemeName", "Adwaita").integer(FACTOR, 2).data();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // A copy of its own, not a view into the whole data, where the bytes after the cut would
        // still be there to read.
        const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(xsettings_integer(cut, FACTOR), std::nullopt) << size << " of " << whole.size() << " bytes";
    }
}

}  // namespace
}  // namespace vimbra
