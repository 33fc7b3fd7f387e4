/*
 * Times the pauses the platform reports to its registered observer. Each begin stamps a start
 * time, and each end adds the elapsed time to the yield or repaint totals. Once Reset has set a
 * reference time, the stretches between pauses feed the longest-gap figure.
 */
#include "PauseStats.h"

#include <algorithm>
#include <chrono>

namespace {
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

PauseTimer::PauseTimer() {
    platform::SetPauseObserver(this);
}

PauseTimer::~PauseTimer() {
    platform::SetPauseObserver(nullptr);
}

void PauseTimer::Reset() {
    stats_ = PauseStats{};
    lastEndNs_ = nowNs();
}

PauseStats PauseTimer::Current() const {
    PauseStats stats = stats_;
    // The gap still running at the moment of the call counts too, unless a pause is in progress.
    if (lastEndNs_ >= 0 && !inPause_)
        stats.longestGapNs = std::max(stats.longestGapNs, nowNs() - lastEndNs_);
    return stats;
}

void PauseTimer::PauseBegins(platform::PauseScope::Kind) {
    inPause_ = true;
    startNs_ = nowNs();
    if (lastEndNs_ >= 0)
        stats_.longestGapNs = std::max(stats_.longestGapNs, startNs_ - lastEndNs_);
}

void PauseTimer::PauseEnds(platform::PauseScope::Kind kind) {
    inPause_ = false;
    const std::int64_t end = nowNs();
    if (kind == platform::PauseScope::Yield) {
        ++stats_.yields;
        stats_.yieldNs += end - startNs_;
    } else {
        ++stats_.repaints;
        stats_.repaintNs += end - startNs_;
    }
    // This stays at -1 until Reset, so pauses before it are counted and timed but never end a gap.
    if (lastEndNs_ >= 0)
        lastEndNs_ = end;
}
