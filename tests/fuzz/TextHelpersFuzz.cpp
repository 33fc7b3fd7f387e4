// Properties of the text helpers and of the CSV field rule under arbitrary input.

#include "core/StringFunctions.h"
#include "core/TextRules.h"
#include "core/Utilities.h"
#include "support/Rfc4180.h"

#include <cstdint>
#include <cstdlib>

namespace {
void check(bool ok) {
    if (!ok)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QString allowed = (data[0] & 1) ? QStringLiteral(",") : QStringLiteral(".");
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    const QString alnum = StringFunctions::toAlphanumeric(text, allowed);
    check(!alnum.contains(QStringLiteral("  ")));
    check(alnum.isEmpty() || (!alnum.front().isSpace() && !alnum.back().isSpace()));

    const QString noEol = StringFunctions::NoEOL(text);
    check(!noEol.contains(QLatin1Char('\r')) && !noEol.contains(QLatin1Char('\n')));
    const QString noQuote = StringFunctions::NoQuote(text);
    check(!noQuote.contains(QLatin1Char('"')) && !noQuote.contains(QLatin1Char('\'')));
    const QString single = Utilities::RemoveDoubleSpaces(text);
    check(!single.contains(QStringLiteral("  ")));
    (void)TextRules::TitleCase(text);
    (void)TextRules::Upper(text);

    // Split the input into fields at a byte value and check the line reads back field for field.
    const QStringList fields = text.split(QChar(0x1F));
    QStringList written;
    for (const QString& f : fields)
        written << TextRules::CsvField(f);
    const QString line = written.join(QLatin1Char(',')) + QStringLiteral("\n");
    qsizetype pos = 0;
    auto back = Rfc4180::ReadRecord(line, pos);
    check(back.has_value() && *back == fields && pos == line.size());
    return 0;
}
