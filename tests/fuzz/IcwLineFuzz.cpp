// A shared-match line, written as a file is written, reads back as the record's five fields.

#include "FuzzInput.h"

#include "export/matches/ICW.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Input in(data, size);
    ICW icw;
    icw.TotalCMS = in.Real();
    icw.TotalSegments = in.Integer();
    icw.LargestSegment = in.Real();
    icw.RelativeId1 = in.Text();
    icw.RelativeId2 = in.Text();

    const QStringList expected{Fuzz::Written(icw.RelativeId1), Fuzz::Written(icw.RelativeId2),
                               TextRules::FormatOneDecimal(icw.TotalCMS),
                               TextRules::FormatWhole(static_cast<double>(icw.TotalSegments)),
                               TextRules::FormatOneDecimal(icw.LargestSegment)};
    Fuzz::CheckHeadingAndLine(icw.toHeader(), icw.toCSV(), expected, 5);
    return 0;
}
