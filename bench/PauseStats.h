#pragma once
// Time spent in the pauses that long work makes for the window, as the benchmark reports it.

#include "platform/Runtime.h"

#include <cstdint>

struct PauseStats {
    std::int64_t yields = 0;
    std::int64_t yieldNs = 0;
    std::int64_t repaints = 0;
    std::int64_t repaintNs = 0;
    // The longest stretch without a pause, from the reset up to now.
    std::int64_t longestGapNs = 0;
};

// Counts and times the pauses, as the pause observer from construction to destruction. Only pauses
// that really run are timed, so the cost is two clock readings per pause, none per row.
class PauseTimer final : public platform::PauseObserver {
public:
    PauseTimer();
    ~PauseTimer();
    PauseTimer(const PauseTimer&) = delete;
    PauseTimer& operator=(const PauseTimer&) = delete;

    void Reset();
    PauseStats Current() const;

    void PauseBegins(platform::PauseScope::Kind kind) override;
    void PauseEnds(platform::PauseScope::Kind kind) override;

private:
    PauseStats stats_;
    std::int64_t startNs_ = 0;
    std::int64_t lastEndNs_ = -1; // -1: no reset yet, gaps are not measured
    bool inPause_ = false;
};
