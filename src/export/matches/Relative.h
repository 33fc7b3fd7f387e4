#pragma once

#include <QString>

#include <cstdint>

// One match of a source's match list: one line of a Relatives file.
class Relative {
public:
    virtual ~Relative() = default;
    virtual QString toCSV() const;
    virtual QString toHeader() const;

    QString ProfileKey;
    QString PrimaryKey;
    QString RelativeName;
    QString ContactName;
    QString Sex;
    QString Side;
    QString Email;
    QString Maternal_Halogroup;
    QString Paternal_Halogroup;
    double TotalCMS = 0.0;
    std::int64_t TotalSegments = 0;
    double LargestSegment = 0.0;
    QString Family_Tree;
    QString ProfileURL;
    QString Notes;
    QString Ethnicity;
    QString Locations;
    QString SurnameList;
};
