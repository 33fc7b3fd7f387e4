// Each Relatives, ICWs and Segments export chosen from the menu on a small database: the whole file
// and the notes it appends, byte for byte.

#include "MatchExportTest.h"

#include "platform/Runtime.h"

#include <QDir>
#include <QStringList>

#include <string>
#include <vector>

namespace {

// Heading of every relatives export, spelled exactly as the file must carry it; each expected
// relatives data line has the same 18 fields, so an empty value still leaves its comma, as in the
// p2 line whose keys sit in fields 1 and 14.
const char* const kRelativeHeading =
    "Profile Key,Relative Key,Relative Name,Contact Name,Gender,Side,Email,Maternal Halogroup,"
    "Paternal_Halogroup,Shared cMs,Segments,Longest Segment,Family Tree URL,Profile URL,Notes,Hertiage,"
    "Family Locations,Surnames";
// Heading of every ICW export, five fields; the expected lines fill the segment count and largest
// segment with 0 and 0.0 where the source gives none.
const char* const kIcwHeading = "Relative Key 1,Relative Key 2,Total cMs,Segments,Largest Segment";
// Heading of every segments export, seven fields; positions and SNP counts appear as whole numbers
// and cMs with one decimal, as 10.04 becoming 10.0.
const char* const kSegmentHeading = "Relative Key 1,Relative Key 2,Chr,Start Point,End Point,cMs,SNPs";
// Expected as the first notes line of both segment cases for one source, ahead of the writing
// line, even when every row is filtered out; no other case's notes carry it.
const char* const kSegmentNotice =
    "Any segment data extracted is from prior to 2024.  Current segments are not available due to 23andMe "
    "decision to discontinue providing segment data.  You are urged to register a complaint with 23andMe.";

// One parametrized export run: the rows to insert, the menu item to choose, and the exact file and
// notes it must produce.
struct ExportCase {
    // Test name suffix used by the name generator at instantiation; gtest needs it unique and made
    // only of letters, digits and underscores, which is why cases choosing the same item carry
    // different names.
    std::string name;
    // Passed to Choose; several cases share one item and differ only in their rows.
    QString item;
    QStringList rows; // statements run on the opened database
    // File name inside the output folder; it is also the single file the folder may hold
    // afterwards.
    QString file;
    // Compared through Lines, so every line, the last included, must end in the platform line end.
    QStringList lines; // heading and data lines
    // With the usual trailing empty entry, {"Writing to X ", "2 written", "----------", ""}
    // becomes the four texts joined by three line ends, so the notes end in a line end after the
    // dashes; an empty entry in place of the count means an empty line there.
    QStringList notes; // joined by line ends
};

// gtest prints a parameter with this on failure, so a failing case shows its name rather than raw
// bytes.
void PrintTo(const ExportCase& c, std::ostream* os) { *os << c.name; }

std::vector<ExportCase> Cases() {
    return {
        {"andMeRelatives",
         "andMeRelatives",
         {"INSERT INTO MeAnd23W_Relatives (psid, ehid, Name, Sex, MaternalHaplogroup, PaternalHaplogroup,"
          " DNAShared, SegmentsShared, Notes, FamilyLocations, FamilySurnames) VALUES ('p1', 'e1',"
          " '  o''brien, mary-ann (zoë)  ', 'female', 'H1\"a', 'R1b''x', 0.01, 3,"
          " 'Met at fair,' || char(13, 10) || 'cousin',"
          " 'New York, Ohio' || char(10) || 'Kent', 'Van Dyke, Smith')",
          "INSERT INTO MeAnd23W_Relatives (psid) VALUES ('p2')"},
         "23andMe_Relatives.csv",
         {kRelativeHeading,
          "p1,e1,Obrien Maryann Zoë,,F,,,H1a,R1bx,74.4,3,0.0,,p1,\"Met at fair,cousin\",,NewYork;OhioKent,"
          "VanDyke;Smith",
          "p2,,,,,,,,,0.0,0,0.0,,p2,,,,"},
         {"Writing to 23andMe_Relatives.csv ", "2 written", "----------", ""}},

        {"FTDNARelatives",
         "FTDNARelatives",
         {"INSERT INTO FTDNA_Matches2 (eKit1, eKit2, Name, Female, Email, mtHaplo, yHaplo, totalCM,"
          " longestCentimorgans, familyTreeUrl) VALUES ('K1', 'K2', 'Smith, John', 'True', 'j@x.org', 'H''1',"
          " 'R\"1b', '12.34', '7.26', 'http://t/1')",
          "INSERT INTO FTDNA_Matches2 (eKit1, eKit2, Name, Female) VALUES ('K1', 'K3', 'Doe', 'false')",
          "INSERT INTO FTDNA_Matches2 (eKit1, eKit2, Name, Female) VALUES ('K1', 'K4', 'O''Hara', '')",
          "INSERT INTO FTDNA_Matches2 (eKit1, eKit2, Female) VALUES ('K1', 'K5', '1')"},
         "FTDNA_Relatives.csv",
         {kRelativeHeading, "K1,K2,\"Smith, John\",,F,,j@x.org,H1,R1b,12.3,0,7.3,http://t/1,,,,,",
          "K1,K3,Doe,,M,,,,,0.0,0,0.0,,,,,,", "K1,K4,O'Hara,,M,,,,,0.0,0,0.0,,,,,,",
          "K1,K5,,,F,,,,,0.0,0,0.0,,,,,,"},
         {"Writing to FTDNA_Relatives.csv ", "4 written", "----------", ""}},

        // A kit without match summaries still gives a line of its own data, with NULL summary fields.
        {"GedMatchRelatives",
         "GedMatchRelatives",
         {"INSERT INTO GM_Kit (kit_num, name, sex, email, mtHaplo, YHaplo) VALUES ('A1', 'Ann', 'F', 'ann@x',"
          " 'H''', 'R1\"')",
          "INSERT INTO GM_Kit (kit_num, name, sex) VALUES ('B2', 'Bob', 'Male')",
          "INSERT INTO GM_Match (kita, kitb, largest, shared) VALUES ('A1', 'M8', 3, 10)",
          "INSERT INTO GM_Match (kita, kitb, largest, shared) VALUES ('A1', 'M9', 20.04, 55.56)",
          "INSERT INTO GM_Match (kita, kitb, largest, shared) VALUES ('Z9', 'M7', 1, 1)"},
         "GedMatch_Relatives.csv",
         {kRelativeHeading, "A1,M8,Ann,,F,,ann@x,H,R1,10.0,0,3.0,,,,,,",
          "A1,M9,Ann,,F,,ann@x,H,R1,55.6,0,20.0,,,,,,", ",,Bob,,Male,,,,,0.0,0,0.0,,,,,,"},
         {"Writing to GedMatch_Relatives.csv ", "3 written", "----------", ""}},

        {"MyHeritageRelatives",
         "MyHeritageRelatives",
         {"INSERT INTO MH_Match (testid, matchid, name, manager, gender, totalCM, num_segments, largestCM,"
          " tree_url, percent_shared) VALUES ('T1', 'M1', 'JOHN o''neil-smith', '  mary   ann ', 'female',"
          " 101.26, 7, 30.04, 'http://tree', 99)",
          "INSERT INTO MH_Match (testid, matchid, gender) VALUES ('T1', 'M2', '')"},
         "MyHeritage_Relatives.csv",
         {kRelativeHeading, "T1,M1,John Oneilsmith,Mary Ann,F,,,,,101.3,7,30.0,http://tree,,,,,",
          "T1,M2,,,,,,,,0.0,0,0.0,,,,,,"},
         {"Writing to MyHeritage_Relatives.csv ", "2 written", "----------", ""}},

        // The profile's names win over the group's; NULL falls through, an empty text does not.
        {"OtherRelatives",
         "OtherRelatives",
         {"INSERT INTO Ancestry_matchGroups (testGuid, matchGuid, matchTestDisplayName,"
          " matchTestAdminDisplayName, subjectGender, paternal, maternal, sharedCentimorgans, sharedSegment, "
          "longestSegmentCentimorgans, note)"
          " VALUES ('T', 'G1', 'group name', 'group admin', 'male', 1, 0, 40.04, 3, 20.06,"
          " 'line1' || char(13, 10) || 'line2, \"q\"')",
          "INSERT INTO Ancestry_MatchProfile (matchGuid, matchName, managedName, displayGender) VALUES ('G1',"
          " 'profile NAME', NULL, 'Female')",
          "INSERT INTO Ancestry_matchGroups (testGuid, matchGuid, matchTestDisplayName,"
          " matchTestAdminDisplayName, subjectGender, paternal, maternal)"
          " VALUES ('T', 'G2', 'grp Disp', 'Admin Disp', 'M', 1, 1)",
          "INSERT INTO Ancestry_matchGroups (testGuid, matchGuid, matchTestDisplayName,"
          " matchTestAdminDisplayName, subjectGender, paternal, maternal)"
          " VALUES ('T', 'G3', 'disp3', 'adm3', 'female', 0, NULL)",
          "INSERT INTO Ancestry_MatchProfile (matchGuid, matchName, managedName)"
          " VALUES ('G3', '', 'Manager X')",
          "INSERT INTO Ancestry_MatchProfile (matchGuid) VALUES ('G3')"},
         "Other_Relatives.csv",
         {kRelativeHeading,
          "T,G1,Profile Name,Profile Name,F,P,,,,40.0,3,20.1,,,\"line1;line2, \"\"q\"\"\",,,",
          "T,G2,Grp Disp,Admin Disp,M,M,,,,0.0,0,0.0,,,,,,", "T,G3,,Manager X,F,?,,,,0.0,0,0.0,,,,,,",
          "T,G3,Disp3,Adm3,F,?,,,,0.0,0,0.0,,,,,,"},
         {"Writing to Other_Relatives.csv ", "4 written", "----------", ""}},

        // The first key keeps its quotes (so it is quoted), the second loses them.
        {"andMeICWs",
         "andMeICWs",
         {"INSERT INTO MeAnd23W_ICW (id1, id2, totalCM) VALUES ('a\"1', 'b''2\"', 12.34)",
          "INSERT INTO MeAnd23W_ICW (id1, id2, totalCM) VALUES ('x,y', 'z', 7)"},
         "23andMe_ICWs.csv",
         {kIcwHeading, "\"a\"\"1\",b2,12.3,0,0.0", "\"x,y\",z,7.0,0,0.0"},
         {"Writing to 23andMe_ICWs.csv ", "2 written", "----------", ""}},

        // Sorted pairs: a repeated pair is written once, a reversed pair is another pair, and an
        // empty pair before any written pair is taken for a repeat.
        {"FTDNAICWs",
         "FTDNAICWs",
         {"INSERT INTO FTDNA_ICW2 (eKitKit, eKitMatch1, eKitMatch2) VALUES ('k', 'B', 'A'), ('k', 'A', 'B'),"
          " ('k2', 'A', 'B'), ('k', NULL, NULL), ('k', 'A', 'C'), ('k', 'O''Neil', 'Q\"x'), ('k3', 'A', "
          "'B')"},
         "FTDNA_ICWs.csv",
         {kIcwHeading, "A,B,0.0,0,0.0", "A,C,0.0,0,0.0", "B,A,0.0,0,0.0", "O'Neil,\"Q\"\"x\",0.0,0,0.0"},
         {"Writing to FTDNA_ICWs.csv ", "4 written", "----------", ""}},

        {"GedMatchICWs",
         "GedMatchICWs",
         {"INSERT INTO GM_ICW (kita, kitb, totalCM) VALUES ('G1', 'G''2', 30)"},
         "GedMatch_ICWs.csv",
         {kIcwHeading, "G1,G2,30.0,0,0.0"},
         {"Writing to GedMatch_ICWs.csv ", ".1 written", "----------", ""}},

        // triSegments, not num_segments; totalCM, not triTotalCM.
        {"MyHeritageICWs",
         "MyHeritageICWs",
         {"INSERT INTO MH_ICW (id1, id2, totalCM, num_segments, triTotalCM, triSegments)"
          " VALUES ('M1', 'M2', 45.66, 9, 99.9, 4)"},
         "MyHeritage_ICWs.csv",
         {kIcwHeading, "M1,M2,45.7,4,0.0"},
         {"Writing to MyHeritage_ICWs.csv ", ".1 written", "----------", ""}},

        {"OtherICWs",
         "OtherICWs",
         {"INSERT INTO Ancestry_ICW (matchid, icwid, sharedCentimorgans, numSharedSegments) VALUES ('A', "
          "'B\"C',"
          " 18.76, 2), ('A2', NULL, NULL, NULL)"},
         "Other_ICWs.csv",
         {kIcwHeading, "A,BC,18.8,2,0.0", "A2,,0.0,0,0.0"},
         {"Writing to Other_ICWs.csv ", ".2 written", "----------", ""}},

        // Stored as text: "X" and "" read as chromosome 0 and are left out; 23 stays 23.
        {"andMeSegments",
         "andMeSegments",
         {"INSERT INTO MeAnd23W_FIANew (ShareID1, ShareID, Chromosome, StartPoint, EndPoint, GeneticDistance,"
          " SNPs) VALUES ('S1', 'S2', '7', '100', '900', '7', '950'),"
          " ('S1', 'S2', 'X', '1', '2', '3.5', '4'),"
          " ('S1', 'S3', '23', '5000000000', '6000000000', '12.5', '1200'),"
          " ('S1', 'S2', '', '1', '2', '3', '4'), ('S1', 'S4', 'X', '5', '6', '7', '8')"},
         "23andMe_Segments.csv",
         {kSegmentHeading, "S1,S2,7,100,900,7.0,950", "S1,S3,23,5000000000,6000000000,12.5,1200"},
         {kSegmentNotice, "Writing to 23andMe_Segments.csv ", "2 written", "----------", ""}},

        {"FTDNASegments",
         "FTDNASegments",
         {"INSERT INTO FTDNA_Chromo2 (eKit1, eKit2, chromosome, cmfloat, p1, p2, snpsI)"
          " VALUES ('E1', 'E2', 1, 10.04, 1, 2, 3), ('E1', 'E2', 0, 1, 1, 1, 1),"
          " ('E1', 'E2', -1, 1, 1, 1, 1),"
          " ('E,1', 'E2', 2, NULL, NULL, NULL, NULL)"},
         "FTDNA_Segments.csv",
         {kSegmentHeading, "E1,E2,1,1,2,10.0,3", "\"E,1\",E2,2,0,0,0.0,0"},
         {"Writing to FTDNA_Segments.csv ", "2 written", "----------", ""}},

        // Positions beyond 32 bits are written in full.
        {"GedMatchSegments",
         "GedMatchSegments",
         {"INSERT INTO GM_Segment (kita, kitb, chromosome, cm, p1, p2, snps)"
          " VALUES ('G1', 'G2', 12, 7, 100, 900, 950),"
          " ('G1', 'G2', 22, 1.26, 4294967296, 9223372036854775807, 2147483648)"},
         "GedMatch_Segments.csv",
         {kSegmentHeading, "G1,G2,12,100,900,7.0,950",
          "G1,G2,22,4294967296,9223372036854775807,1.3,2147483648"},
         {"Writing to GedMatch_Segments.csv ", "2 written", "----------", ""}},

        {"MyHeritageSegments",
         "MyHeritageSegments",
         {"INSERT INTO MH_Chromo (guid1, guid2, chromosome, cm, start, \"end\", snps)"
          " VALUES ('H1', 'H2', 5, 8.44, 10, 20, 30), ('H1', 'H3', 0, 1, 1, 1, 1)"},
         "MyHeritage_Segments.csv",
         {kSegmentHeading, "H1,H2,5,10,20,8.4,30"},
         {"Writing to MyHeritage_Segments.csv ", "1 written", "----------", ""}},

        // Rows found but every one filtered out: the heading alone, no count and no nothing-found text.
        {"MyHeritageSegmentsAllFiltered",
         "MyHeritageSegments",
         {"INSERT INTO MH_Chromo (guid1, guid2, chromosome, cm, start, \"end\", snps)"
          " VALUES ('H1', 'H2', 0, 1, 1, 1, 1), ('H1', 'H2', -3, 1, 1, 1, 1), ('H1', 'H2', NULL, 1, 1, 1, 1),"
          " ('H1', 'H2', 'X', 1, 1, 1, 1),"
          " ('H1', 'H2', '', 1, 1, 1, 1)"},
         "MyHeritage_Segments.csv",
         {kSegmentHeading},
         {"Writing to MyHeritage_Segments.csv ", "", "----------", ""}},

        {"andMeSegmentsAllFiltered",
         "andMeSegments",
         {"INSERT INTO MeAnd23W_FIANew (ShareID1, ShareID, Chromosome) VALUES ('S1', 'S2', 'MT'), ('S1', "
          "'S2', NULL)"},
         "23andMe_Segments.csv",
         {kSegmentHeading},
         {kSegmentNotice, "Writing to 23andMe_Segments.csv ", "", "----------", ""}},

        // Only empty pairs: each is taken for a repeat of the empty pair nothing was written before.
        {"FTDNAICWsOnlyEmptyPairs",
         "FTDNAICWs",
         {"INSERT INTO FTDNA_ICW2 (eKitKit, eKitMatch1, eKitMatch2) VALUES ('k', '', ''), ('k', NULL, NULL)"},
         "FTDNA_ICWs.csv",
         {kIcwHeading},
         {"Writing to FTDNA_ICWs.csv ", "", "----------", ""}},
    };
}

// Each instantiated case becomes its own test on this fixture, reading its ExportCase through
// GetParam.
class ExportFileTest : public MatchExportTest, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportFileTest, WritesFileAndNotes) {
    const ExportCase& c = GetParam();
    // No fixture tables are given: every case's rows go in after opening, into tables the opening
    // is relied on to have made.
    Open({}, c.rows);
    // A stale file with other content under the same name: the byte comparison below passes only
    // if the export replaces it, and the folder check only if nothing is written beside it.
    WriteBytes(OutFile(c.file), "an earlier run's file\n");
    const QString appended = Choose(c.item);
    // Comparing as std::string lets a mismatch print both byte sequences; Lines puts the platform
    // line end after each expected line, so an export using another line end fails here.
    EXPECT_EQ(ReadBytes(OutFile(c.file)).toStdString(), Lines(c.lines).toStdString());
    // Only the text Choose found appended after the earlier notes is compared, so notes written
    // before the export do not matter.
    EXPECT_EQ(appended.toStdString(), NotesText(c.notes).toStdString());
    // After the export the cursor must be the finger pointer again.
    EXPECT_EQ(platform::CurrentMouseCursor(), platform::Cursor::FingerPointer);
    // No dialog may appear for any case, including those where every row is filtered out or only
    // empty pairs exist.
    EXPECT_TRUE(dialogs->Shown().empty());
    // Listing files only, so the folder may not hold a temporary or second output file next to the
    // expected one.
    EXPECT_EQ(QDir(OutFolder()).entryList(QDir::Files), QStringList{c.file})
        << "only the export's file, no leftovers";
}

// The generator names each test after its case's name field, so a failure reads as
// MatchExports/ExportFileTest.WritesFileAndNotes/FTDNAICWs.
INSTANTIATE_TEST_SUITE_P(MatchExports, ExportFileTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

} // namespace
