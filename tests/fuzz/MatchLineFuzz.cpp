// A segment line, written as a file is written, reads back as the record's seven fields.

#include "FuzzInput.h"

#include "export/matches/Match.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Input in(data, size);
    Match m;
    m.Chr = in.Integer();
    m.StartPoint = in.Integer();
    m.EndPoint = in.Integer();
    m.cMs = in.Real();
    m.SNPs = in.Integer();
    m.RelativeId1 = in.Text();
    m.RelativeId2 = in.Text();

    // Expected fields follow the file's column order, not the order the record is filled in: both
    // relative ids as Fuzz::Written gives them, then chromosome, start and end as integers, cMs to
    // one decimal, and the SNP count; 7 is the number of columns.
    const QStringList expected{Fuzz::Written(m.RelativeId1),         Fuzz::Written(m.RelativeId2),
                               TextRules::FormatInteger(m.Chr),      TextRules::FormatInteger(m.StartPoint),
                               TextRules::FormatInteger(m.EndPoint), TextRules::FormatOneDecimal(m.cMs),
                               TextRules::FormatInteger(m.SNPs)};
    Fuzz::CheckHeadingAndLine(m.toHeader(), m.toCSV(), expected, 7);
    return 0;
}
