// The number patterns of every file agree with C's printf in the C locale, for every double
// (NaN, infinities and subnormals included) and every 64-bit integer.

#include "FuzzInput.h"

#include <cstdio>
#include <string>

namespace {
QString printed(const char* format, double value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, value);
    return QString::fromLatin1(buf);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Input in(data, size);
    const double real = in.Real();
    const std::int64_t integer = in.Integer();

    Fuzz::Check(TextRules::FormatOneDecimal(real) == printed("%.1f", real));
    Fuzz::Check(TextRules::FormatWhole(real) == printed("%.0f", real));
    Fuzz::Check(TextRules::FormatInteger(integer) == QString::fromStdString(std::to_string(integer)));

    QString appended = QStringLiteral("x");
    TextRules::AppendOneDecimal(appended, real);
    TextRules::AppendWhole(appended, real);
    TextRules::AppendInteger(appended, integer);
    Fuzz::Check(appended == QStringLiteral("x") + TextRules::FormatOneDecimal(real) +
                                TextRules::FormatWhole(real) + TextRules::FormatInteger(integer));
    return 0;
}
