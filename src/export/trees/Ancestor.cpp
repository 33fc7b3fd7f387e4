/*
 * Fills one ancestor from a person row and writes it as a line of a Trees file. AssignData reads
 * the names, dates and places through PersonColumns; the shorter overload makes a fresh
 * PersonColumns for each call, while the longer takes one by reference so a caller can pass the
 * same one for every row. Years come from YearOf, which keeps the current value when a date is
 * empty, so an Ancestor filled again keeps an earlier row's year. toCSV writes the fields in
 * toHeader's order.
 */
#include "export/trees/Ancestor.h"

#include "core/App.h"
#include "core/TextRules.h"
#include "export/trees/PersonQuery.h"
#include "platform/Database.h"

#include <limits>

void Ancestor::AssignData(const platform::RowSet& rows, std::int64_t number, const QString& key) {
    PersonColumns columns;
    AssignData(rows, columns, number, key);
}

void Ancestor::AssignData(const platform::RowSet& rows, PersonColumns& columns, std::int64_t number,
                          const QString& key) {
    Seq = number;
    RelativeKey = key;
    GivenName = columns.Text(rows, PersonColumns::Given);
    // Every "<Private>" marker is taken out of the given name before Name is built from it.
    GivenName.remove(QStringLiteral("<Private>"));
    Surname = columns.Text(rows, PersonColumns::Surname);
    Name = GivenName + QStringLiteral(" ") + Surname;
    // When Name is only spaces, such as when both parts are empty, it becomes "Private"; GivenName
    // and Surname stay as read.
    if (TextRules::Trim(Name).isEmpty())
        Name = QStringLiteral("Private");
    // The current year is passed as the fallback, so an empty date leaves the year as it was.
    BirthYear = YearOf(columns.Text(rows, PersonColumns::BirthDate), BirthYear);
    DeathYear = YearOf(columns.Text(rows, PersonColumns::DeathDate), DeathYear);
    BirthPlace = columns.Text(rows, PersonColumns::BirthPlace);
    DeathPlace = columns.Text(rows, PersonColumns::DeathPlace);
}

QString Ancestor::toHeader() const {
    // The whole App::Comma() string is joined here, not just its first character.
    const QString c = App::Comma();
    return QStringLiteral("RelativeKey") + c + QStringLiteral("Seq") + c + QStringLiteral("Name") + c +
           QStringLiteral("GivenName") + c + QStringLiteral("Surname") + c + QStringLiteral("Birth Year") +
           c + QStringLiteral("Birth Place") + c + QStringLiteral("Death Year") + c +
           QStringLiteral("Death Place");
}

QString Ancestor::toCSV() const {
    const QString c = App::Comma();
    QString line;
    line.reserve(RelativeKey.size() + Name.size() + GivenName.size() + Surname.size() + BirthPlace.size() +
                 DeathPlace.size() + 80);
    // Seq and the years go out as plain integers, not through CsvField.
    line.append(TextRules::CsvField(RelativeKey)).append(c).append(TextRules::FormatInteger(Seq)).append(c);
    line.append(TextRules::CsvField(Name)).append(c).append(TextRules::CsvField(GivenName)).append(c);
    line.append(TextRules::CsvField(Surname)).append(c).append(TextRules::FormatInteger(BirthYear)).append(c);
    // The places have always stood in quotes, so the importer may expect them there.
    line.append(TextRules::CsvQuoted(BirthPlace))
        .append(c)
        .append(TextRules::FormatInteger(DeathYear))
        .append(c);
    line.append(TextRules::CsvQuoted(DeathPlace));
    return line;
}

std::int64_t Ancestor::YearOf(const QString& date, std::int64_t unchanged) {
    if (date.isEmpty())
        return unchanged;
    // The year is read after the last space, or from the start when there is none (-1 plus 1 is
    // 0). Example: "12 Mar 1850" gives 1850.
    const qsizetype start = date.lastIndexOf(QLatin1Char(' ')) + 1;
    qsizetype i = start;
    bool negative = false;
    // One leading sign is allowed; a sign with no digits after it gives 0.
    if (i < date.size() && (date.at(i) == QLatin1Char('-') || date.at(i) == QLatin1Char('+'))) {
        negative = date.at(i) == QLatin1Char('-');
        ++i;
    }
    // Accumulate towards the sign so that the lowest value is reached exactly; saturate past either end.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < date.size(); ++i) {
        const char16_t u = date.at(i).unicode();
        // Stops at the first non-digit, so "1850?" gives 1850 and "abt" gives 0.
        if (u < u'0' || u > u'9')
            break;
        const int digit = u - u'0';
        if (negative) {
            // Checked before the multiply so the step itself cannot overflow. Example: value
            // -922337203685477580 with digit 8 gives exactly kMin; with digit 9 it would pass
            // kMin, so kMin is returned.
            if (value < (kMin + digit) / 10)
                return kMin;
            value = value * 10 - digit;
        } else {
            // Same guard upward: value 922337203685477580 with digit 7 gives exactly kMax; digit 8
            // returns kMax.
            if (value > (kMax - digit) / 10)
                return kMax;
            value = value * 10 + digit;
        }
    }
    return value;
}
