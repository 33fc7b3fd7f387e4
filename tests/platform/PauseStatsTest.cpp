#include "platform/Runtime.h"
#include "ui/Main.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

constexpr std::int64_t kMs = 1000000;

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST(PauseStats, NestedPausesCountOnceAndTheGapRunsUpToNow) {
    platform::ResetPauseStats();
    sleepMs(30);
    {
        platform::PauseScope outer(platform::PauseScope::Yield);
        platform::PauseScope inner(platform::PauseScope::Repaint);
        sleepMs(5);
    }
    platform::PauseStats stats = platform::CurrentPauseStats();
    EXPECT_EQ(stats.yields, 1);
    EXPECT_EQ(stats.repaints, 0);
    EXPECT_GE(stats.yieldNs, 5 * kMs);
    EXPECT_GE(stats.longestGapNs, 30 * kMs);

    // A run that ends without another pause: its tail is the longest gap.
    sleepMs(70);
    stats = platform::CurrentPauseStats();
    EXPECT_GE(stats.longestGapNs, 70 * kMs);

    platform::ResetPauseStats();
    stats = platform::CurrentPauseStats();
    EXPECT_EQ(stats.yields, 0);
    EXPECT_LT(stats.longestGapNs, 70 * kMs);
}

TEST(PauseStats, TheYieldPointAndTheRepaintAreTimed) {
    Main& window = Main::Instance();
    sleepMs(40);
    platform::ResetPauseStats();
    // The yield point reads the clock once every 64 calls; 128 calls reach it at least once.
    for (int i = 0; i < 128; ++i)
        platform::YieldPoint();
    sleepMs(20);
    window.Refresh();
    const platform::PauseStats stats = platform::CurrentPauseStats();
    EXPECT_GE(stats.yields, 1);
    EXPECT_EQ(stats.repaints, 1);
    EXPECT_GT(stats.repaintNs, 0);
    Main::DestroyInstance();
}

} // namespace
