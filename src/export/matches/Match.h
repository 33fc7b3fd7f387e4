#pragma once

#include <QString>

#include <cstdint>

// One DNA segment shared by two testers: one line of a Segments file.
class Match {
public:
    virtual ~Match() = default;
    virtual QString toCSV() const;
    virtual QString toHeader() const;

    std::int64_t Chr = 0;
    double cMs = 0.0;
    std::int64_t EndPoint = 0;
    QString RelativeId1;
    QString RelativeId2;
    std::int64_t SNPs = 0;
    std::int64_t StartPoint = 0;
};
