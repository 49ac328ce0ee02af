/*
 * Checks that frame_period turns a display's refresh rate into a whole number of nanoseconds,
 * rounded up, and uses the 60 Hz period for rates it does not believe. A table fixes exact values
 * and the limits of belief, and a sweep then tests the rounding rule across the believed range.
 */
#include "shell/pacing.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "named_case.hpp"

namespace vimbra {
namespace {

using std::chrono::nanoseconds;

struct PeriodCase : NamedCase {
    double refresh_hz;
    nanoseconds period;
};

constexpr nanoseconds AT_60_HZ{16'666'667};

class FramePeriod : public ::testing::TestWithParam<PeriodCase> {};

// The period is 1e9 / hz rounded up: 59.94 Hz gives 16,683,350.02 ns, hence 16,683,351. Rates from
// 20 to 1000 count, both ends included; 19, 1001, NaN and the infinite rate fall back to
// 16,666,667.
TEST_P(FramePeriod, IsOneRefreshOfTheDisplayRoundedUp) {
    const PeriodCase& c = GetParam();
    EXPECT_EQ(nanoseconds(frame_period(c.refresh_hz)), c.period) << c.refresh_hz << " Hz";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FramePeriod,
    ::testing::Values(PeriodCase{"Unknown", 0.0, AT_60_HZ}, PeriodCase{"NtscVideo", 59.94, nanoseconds{16'683'351}},
                      PeriodCase{"Common", 60.0, AT_60_HZ}, PeriodCase{"Office", 75.0, nanoseconds{13'333'334}},
                      PeriodCase{"Gaming", 144.0, nanoseconds{6'944'445}},
                      PeriodCase{"Fastest", 240.0, nanoseconds{4'166'667}},
                      PeriodCase{"SlowestBelieved", 20.0, nanoseconds{50'000'000}},
                      PeriodCase{"FastestBelieved", 1000.0, nanoseconds{1'000'000}},
                      PeriodCase{"TooSlow", 19.0, AT_60_HZ}, PeriodCase{"TooFast", 1001.0, AT_60_HZ},
                      PeriodCase{"Negative", -5.0, AT_60_HZ}, PeriodCase{"Absurd", 100000.0, AT_60_HZ},
                      PeriodCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), AT_60_HZ},
                      PeriodCase{"Infinite", std::numeric_limits<double>::infinity(), AT_60_HZ},
                      PeriodCase{"LowestDouble", std::numeric_limits<double>::lowest(), AT_60_HZ}),
    CaseName{});

// Whatever the rate, the loop never runs faster than the display: the period is at least one refresh long.
TEST(FramePeriod, IsNeverShorterThanOneRefresh) {
    for (double hz = 20.0; hz <= 1000.0; hz += 0.01) {
        const double seconds = std::chrono::duration<double>(frame_period(hz)).count();
        ASSERT_GE(seconds * hz, 1.0) << hz << " Hz";
        // Rounding up adds less than 1 ns, which is at most a millionth of the shortest period, 1
        // ms at 1000 Hz.
        ASSERT_LT(seconds * hz, 1.0 + 1e-6) << hz << " Hz";
    }
}

}  // namespace
}  // namespace vimbra
