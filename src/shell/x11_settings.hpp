// What an X11 desktop tells its applications about their scale, read from the raw settings the X11 reader hands
// in. Plain C++, so that it can be tested without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace vimbra {

constexpr double X11_BASE_DPI = 96.0;  // Xft.dpi at a scale of 1

// What an X11 desktop tells its applications about their scale; each absent where it is not set.
struct X11ScaleSettings {
    std::optional<std::int32_t> window_scaling_factor;  // XSETTINGS `Gdk/WindowScalingFactor`
    std::optional<double> xft_dpi;                      // the `Xft.dpi` resource
};

// The value of `Xft.dpi` in the text of a resource database (the root window's RESOURCE_MANAGER, one
// "name:\tvalue" a line; the last of several wins); absent when it names none or the value is not a number.
std::optional<double> xft_dpi(std::string_view resources);

// An integer setting in XSETTINGS data (the `_XSETTINGS_SETTINGS` property of the settings manager's window);
// absent when the data holds no integer of that name or is cut short or malformed.
std::optional<std::int32_t> xsettings_integer(std::span<const unsigned char> data, std::string_view name);

// The scale as X11 toolkits take it: the window scaling factor where a settings manager sets one, otherwise
// Xft.dpi / 96, otherwise 1. The monitor's physical DPI is no setting and plays no part.
double x11_scale(const X11ScaleSettings& settings);

}  // namespace vimbra
