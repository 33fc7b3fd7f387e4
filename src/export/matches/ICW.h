#pragma once

#include <QString>

#include <cstdint>

// One pair of shared matches: one line of an ICWs file.
class ICW {
public:
    virtual ~ICW() = default;
    virtual QString toCSV() const;
    virtual QString toHeader() const;

    double LargestSegment = 0.0;
    QString RelativeId1;
    QString RelativeId2;
    double TotalCMS = 0.0;
    std::int64_t TotalSegments = 0;
};
