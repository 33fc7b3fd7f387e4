// A match-list line, written as a file is written, reads back as the record's eighteen fields.

#include "FuzzInput.h"

#include "export/matches/Relative.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Input in(data, size);
    Relative r;
    r.TotalCMS = in.Real();
    r.TotalSegments = in.Integer();
    r.LargestSegment = in.Real();
    // The array's order is the file's order for the text columns; the first nine entries,
    // ProfileKey through Paternal_Halogroup, come before the three numbers and the last six come
    // after them.
    QString* texts[] = {
        &r.ProfileKey, &r.PrimaryKey, &r.RelativeName,       &r.ContactName,        &r.Sex,
        &r.Side,       &r.Email,      &r.Maternal_Halogroup, &r.Paternal_Halogroup, &r.Family_Tree,
        &r.ProfileURL, &r.Notes,      &r.Ethnicity,          &r.Locations,          &r.SurnameList};
    for (QString* text : texts)
        *text = in.Text();

    QStringList expected;
    // Nine texts, then three numbers, then 15 − 9 = 6 texts make the 18 fields; the segment count
    // goes through FormatWhole as a double.
    for (int i = 0; i < 9; ++i)
        expected << Fuzz::Written(*texts[i]);
    expected << TextRules::FormatOneDecimal(r.TotalCMS)
             << TextRules::FormatWhole(static_cast<double>(r.TotalSegments))
             << TextRules::FormatOneDecimal(r.LargestSegment);
    for (int i = 9; i < 15; ++i)
        expected << Fuzz::Written(*texts[i]);

    Fuzz::CheckHeadingAndLine(r.toHeader(), r.toCSV(), expected, 18);
    return 0;
}
