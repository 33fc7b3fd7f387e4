/*
 * Tests the pause notifications and the pause timer of platform. The observer must hear only
 * outermost pauses, and each begin together with its end or neither, even when the observer
 * changes during a pause. PauseTimer counts an outermost pause once, by its outer kind, and
 * reports the longest gap between pauses up to the moment it is read. The last test drives the
 * real YieldPoint and a window Refresh.
 */
#include "PauseStats.h"
#include "platform/Runtime.h"
#include "ui/Main.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Nanoseconds in a millisecond, the unit of the timer's durations.
constexpr std::int64_t kMs = 1000000;

void sleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

using platform::PauseScope;

struct Recorder final : platform::PauseObserver {
    std::vector<std::string> told;
    static std::string name(PauseScope::Kind kind) { return kind == PauseScope::Yield ? "yield" : "repaint"; }
    void PauseBegins(PauseScope::Kind kind) override { told.push_back("begin " + name(kind)); }
    void PauseEnds(PauseScope::Kind kind) override { told.push_back("end " + name(kind)); }
};

TEST(PauseObserver, HearsOutermostPausesWhollyOrNotAtAll) {
    struct Case {
        const char* what;
        std::function<void(Recorder&)> run;
        std::vector<std::string> told;
    };
    // A removed observer hears no end for the begin it heard; an observer installed during a pause
    // hears neither, since it missed the begin.
    const std::vector<Case> cases = {
        {"nested pauses",
         [](Recorder&) {
             PauseScope outer(PauseScope::Yield);
             PauseScope inner(PauseScope::Repaint);
         },
         {"begin yield", "end yield"}},
        {"removed during a pause",
         [](Recorder&) {
             PauseScope pause(PauseScope::Repaint);
             platform::SetPauseObserver(nullptr);
         },
         {"begin repaint"}},
        {"installed during a pause",
         [](Recorder& recorder) {
             platform::SetPauseObserver(nullptr);
             PauseScope pause(PauseScope::Yield);
             platform::SetPauseObserver(&recorder);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorder recorder;
        platform::SetPauseObserver(&recorder);
        c.run(recorder);
        // Clears the global observer before the recorder is destroyed, so no later pause reaches
        // it.
        platform::SetPauseObserver(nullptr);
        EXPECT_EQ(recorder.told, c.told);
    }
}

TEST(PauseStats, NestedPausesCountOnceAndTheGapRunsUpToNow) {
    PauseTimer timer;
    timer.Reset();
    sleepMs(30);
    {
        PauseScope outer(PauseScope::Yield);
        // The inner repaint is part of the outer yield, so it adds no repaint to the counts.
        PauseScope inner(PauseScope::Repaint);
        sleepMs(5);
    }
    PauseStats stats = timer.Current();
    EXPECT_EQ(stats.yields, 1);
    EXPECT_EQ(stats.repaints, 0);
    EXPECT_GE(stats.yieldNs, 5 * kMs);
    EXPECT_GE(stats.longestGapNs, 30 * kMs);

    // A run that ends without another pause: its tail is the longest gap.
    sleepMs(70);
    stats = timer.Current();
    EXPECT_GE(stats.longestGapNs, 70 * kMs);

    timer.Reset();
    stats = timer.Current();
    EXPECT_EQ(stats.yields, 0);
    // Reset zeroes the counts and restarts the gap, so the 70 ms tail no longer counts.
    EXPECT_LT(stats.longestGapNs, 70 * kMs);
}

TEST(PauseStats, TheYieldPointAndTheRepaintAreTimed) {
    Main& window = Main::Instance();
    sleepMs(40);
    PauseTimer timer;
    timer.Reset();
    // The yield point reads the clock once every 64 calls; 128 calls reach it at least once.
    for (int i = 0; i < 128; ++i)
        platform::YieldPoint();
    sleepMs(20);
    window.Refresh();
    const PauseStats stats = timer.Current();
    EXPECT_GE(stats.yields, 1);
    EXPECT_EQ(stats.repaints, 1);
    EXPECT_GT(stats.repaintNs, 0);
    Main::DestroyInstance();
}

} // namespace
