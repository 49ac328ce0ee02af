/*
 * Turns two raw forms of X11 scale settings into one number. The resource text is cut into lines
 * and searched for its last Xft.dpi entry; the binary XSETTINGS block is walked from its start by
 * a bounds-checked cursor, because a setting's place is known only once those before it have been
 * passed. x11_scale then chooses between the values gathered in X11ScaleSettings.
 */
#include "shell/x11_settings.hpp"

#include <charconv>
#include <cstddef>
#include <system_error>

namespace vimbra {
namespace {

constexpr std::string_view XFT_DPI = "Xft.dpi";
constexpr std::string_view BLANKS = " \t";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "96x" gives nothing rather than 96.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// XSETTINGS data: a byte order, the serial and the count of settings, then each setting's type, name, serial and
// value, every field padded to 4 bytes.
struct XSettingsReader {
    std::span<const unsigned char> data;
    // Never passes data.size(), so the subtractions below cannot wrap.
    std::size_t at = 0;
    bool most_significant_first = false;

    bool skip(std::size_t bytes) {
        // Compared with what is left, as at + bytes could overflow on a huge length.
        if (bytes > data.size() - at) return false;
        at += bytes;
        return true;
    }

    // A text field and its padding to the next 4 bytes.
    bool skip_padded(std::size_t bytes) { return skip(bytes) && skip((4 - bytes % 4) % 4); }

    std::optional<std::uint32_t> card(std::size_t bytes) {
        if (bytes > data.size() - at) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            // Bytes are taken from the most significant down: 05 01, least significant first,
            // gives 0x0105 = 261.
            const std::size_t byte = most_significant_first ? i : bytes - 1 - i;
            value = value << 8 | data[at + byte];
        }
        at += bytes;
        return value;
    }
};

enum XSettingType : std::uint32_t { XSETTING_INTEGER = 0, XSETTING_STRING = 1, XSETTING_COLOUR = 2 };
constexpr std::size_t XSETTING_COLOUR_BYTES = 8;

}  // namespace

std::optional<double> xft_dpi(std::string_view resources) {
    std::optional<double> found;
    while (!resources.empty()) {
        const std::size_t end = resources.find('\n');
        std::string_view line = trimmed(resources.substr(0, end));
        // Advanced before the checks, so that continue cannot meet the same line again.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        if (!line.starts_with(XFT_DPI)) continue;
        line = trimmed(line.substr(XFT_DPI.size()));
        // The colon rules out longer names that begin alike. A later value that is no number
        // empties found again.
        if (line.starts_with(':')) found = number(trimmed(line.substr(1)));
    }
    return found;
}

std::optional<std::int32_t> xsettings_integer(std::span<const unsigned char> data, std::string_view name) {
    XSettingsReader in{data};
    const auto order = in.card(1);
    if (!order || *order > 1) return std::nullopt;
    // Must be set before the first field of several bytes is read.
    in.most_significant_first = *order == 1;
    if (!in.skip(3) || !in.card(4)) return std::nullopt;
    const auto count = in.card(4);
    if (!count) return std::nullopt;
    // A count larger than the data holds ends at the first read that fails.
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto type = in.card(1);
        const auto unused = in.card(1);
        const auto name_length = in.card(2);
        if (!type || !unused || !name_length || *name_length > data.size() - in.at) return std::nullopt;
        const std::string_view setting_name(reinterpret_cast<const char*>(data.data() + in.at), *name_length);
        if (!in.skip_padded(*name_length) || !in.card(4)) return std::nullopt;
        // The value is read whatever the name, since the next setting starts right after it.
        switch (*type) {
            case XSETTING_INTEGER: {
                const auto value = in.card(4);
                if (!value) return std::nullopt;
                if (setting_name == name) return static_cast<std::int32_t>(*value);
                break;
            }
            case XSETTING_STRING: {
                const auto length = in.card(4);
                if (!length || !in.skip_padded(*length)) return std::nullopt;
                break;
            }
            case XSETTING_COLOUR:
                if (!in.skip(XSETTING_COLOUR_BYTES)) return std::nullopt;
                break;
            // The length of an unknown type is unknown, so nothing after it can be found.
            default: return std::nullopt;
        }
    }
    return std::nullopt;
}

double x11_scale(const X11ScaleSettings& settings) {
    if (settings.window_scaling_factor) return *settings.window_scaling_factor;
    // For example, 144 gives 144 / 96 = 1.5.
    if (settings.xft_dpi) return *settings.xft_dpi / X11_BASE_DPI;
    return 1.0;
}

}  // namespace vimbra
