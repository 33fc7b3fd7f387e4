/*
 * Gives a Relatives file its eighteen-column heading and each match's line. toCSV writes the
 * fields in the heading's order, so adding or moving a column means changing both lists. Text
 * fields go through CsvField; shared and longest centimorgans take one decimal and the segment
 * count is written whole. Fields a source leaves unset are written from their defaults, so each
 * line keeps all eighteen columns.
 */
#include "export/matches/Relative.h"

#include "export/matches/CsvLine.h"

#include <QStringList>

QString Relative::toHeader() const {
    return QStringList{QStringLiteral("Profile Key"),
                       QStringLiteral("Relative Key"),
                       QStringLiteral("Relative Name"),
                       QStringLiteral("Contact Name"),
                       QStringLiteral("Gender"),
                       QStringLiteral("Side"),
                       QStringLiteral("Email"),
                       QStringLiteral("Maternal Halogroup"),
                       QStringLiteral("Paternal_Halogroup"),
                       QStringLiteral("Shared cMs"),
                       QStringLiteral("Segments"),
                       QStringLiteral("Longest Segment"),
                       QStringLiteral("Family Tree URL"),
                       QStringLiteral("Profile URL"),
                       QStringLiteral("Notes"),
                       QStringLiteral("Hertiage"),
                       QStringLiteral("Family Locations"),
                       QStringLiteral("Surnames")}
        .join(App::Comma());
}

QString Relative::toCSV() const {
    // Reserves for the four fields likeliest to be long plus 64 for the rest; a longer line still
    // grows.
    return CsvLine(64 + ProfileKey.size() + PrimaryKey.size() + RelativeName.size() + Notes.size())
        .Text(ProfileKey)
        .Text(PrimaryKey)
        .Text(RelativeName)
        .Text(ContactName)
        .Text(Sex)
        .Text(Side)
        .Text(Email)
        .Text(Maternal_Halogroup)
        .Text(Paternal_Halogroup)
        .OneDecimal(TotalCMS)
        .Whole(static_cast<double>(TotalSegments))
        .OneDecimal(LargestSegment)
        .Text(Family_Tree)
        .Text(ProfileURL)
        .Text(Notes)
        .Text(Ethnicity)
        .Text(Locations)
        .Text(SurnameList)
        .Take();
}
