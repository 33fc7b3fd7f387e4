// A tree line, written as a file is written, reads back as the record's nine fields; and the year
// of a date is the sign and digits that start its last blank-separated token, held in 64 bits.

#include "FuzzInput.h"

#include "export/trees/Ancestor.h"

#include <limits>

namespace {

// Saturates at both ends of the 64-bit range.
std::int64_t referenceYear(const QString& date) {
    const QString token = date.mid(date.lastIndexOf(QLatin1Char(' ')) + 1);
    qsizetype i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == QLatin1Char('-') || token[i] == QLatin1Char('+')))
        negative = token[i++] == QLatin1Char('-');
    __int128 value = 0;
    for (; i < token.size() && token[i] >= QLatin1Char('0') && token[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (token[i].unicode() - u'0');
        if (value > (static_cast<__int128>(1) << 64))
            value = static_cast<__int128>(1) << 64;
    }
    if (negative)
        value = -value;
    const __int128 lowest = std::numeric_limits<std::int64_t>::min();
    const __int128 highest = std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value < lowest ? lowest : value > highest ? highest : value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Input in(data, size);
    Ancestor a;
    a.Seq = in.Integer();
    a.BirthYear = in.Integer();
    a.DeathYear = in.Integer();
    a.RelativeKey = in.Text();
    a.Name = in.Text();
    a.GivenName = in.Text();
    a.Surname = in.Text();
    a.BirthPlace = in.Text();
    a.DeathPlace = in.Text();
    const QString date = in.Text();

    const QStringList expected{Fuzz::Written(a.RelativeKey), TextRules::FormatInteger(a.Seq),
                               Fuzz::Written(a.Name),        Fuzz::Written(a.GivenName),
                               Fuzz::Written(a.Surname),     TextRules::FormatInteger(a.BirthYear),
                               Fuzz::Written(a.BirthPlace),  TextRules::FormatInteger(a.DeathYear),
                               Fuzz::Written(a.DeathPlace)};
    const QString line = a.toCSV();
    Fuzz::CheckHeadingAndLine(a.toHeader(), line, expected, 9);

    Fuzz::Check(Ancestor::YearOf(date, 7) == (date.isEmpty() ? 7 : referenceYear(date)));
    return 0;
}
