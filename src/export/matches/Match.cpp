/*
 * Gives a Segments file its seven-column heading and each segment's line in heading order: two
 * keys as text, then chromosome, start and end as integers, centimorgans to one decimal and SNPs
 * as an integer.
 */
#include "export/matches/Match.h"

#include "export/matches/CsvLine.h"

#include <QStringList>

QString Match::toHeader() const {
    return QStringList{QStringLiteral("Relative Key 1"),
                       QStringLiteral("Relative Key 2"),
                       QStringLiteral("Chr"),
                       QStringLiteral("Start Point"),
                       QStringLiteral("End Point"),
                       QStringLiteral("cMs"),
                       QStringLiteral("SNPs")}
        .join(App::Comma());
}

QString Match::toCSV() const {
    return CsvLine(RelativeId1.size() + RelativeId2.size() + 48)
        .Text(RelativeId1)
        .Text(RelativeId2)
        .Integer(Chr)
        .Integer(StartPoint)
        .Integer(EndPoint)
        .OneDecimal(cMs)
        .Integer(SNPs)
        .Take();
}
