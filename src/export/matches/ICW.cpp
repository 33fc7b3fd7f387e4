/*
 * Gives an ICWs file its five-column heading and each pair's line in the same order: both keys as
 * text, total centimorgans to one decimal, segment count whole, largest segment to one decimal.
 */
#include "export/matches/ICW.h"

#include "export/matches/CsvLine.h"

#include <QStringList>

QString ICW::toHeader() const {
    return QStringList{QStringLiteral("Relative Key 1"), QStringLiteral("Relative Key 2"),
                       QStringLiteral("Total cMs"), QStringLiteral("Segments"),
                       QStringLiteral("Largest Segment")}
        .join(App::Comma());
}

QString ICW::toCSV() const {
    return CsvLine(RelativeId1.size() + RelativeId2.size() + 24)
        .Text(RelativeId1)
        .Text(RelativeId2)
        .OneDecimal(TotalCMS)
        .Whole(static_cast<double>(TotalSegments))
        .OneDecimal(LargestSegment)
        .Take();
}
