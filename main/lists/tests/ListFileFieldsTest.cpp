// The names, candidates and outside programs the list file output dialog offers.

#include "lists/ListFileFields.h"

#include "main/model/tests/ModelTestSettings.h"

#include <gtest/gtest.h>

namespace {

// A suffix already at the end of the base name stays as it is, whatever its case and whichever
// list it belongs to: both -prt and -TRM survive on a part list. Without an extension that check
// does not apply, so /p/plant-PRT becomes /p/plant-PRT-PRT. For pf_Index no suffix is added.
TEST(ListFileNames, TheListSuffixGoesBeforeTheExtension)
{
    const struct {
        const char* In;
        TPageFunction List;
        const char* Out;
    } cases[] = {
        {"/p/plant.csv", pf_Part, "/p/plant-PRT.csv"},
        {"/p/plant-prt.csv", pf_Part, "/p/plant-prt.csv"},
        {"/p/plant-TRM.txt", pf_Part, "/p/plant-TRM.txt"},
        {"/p/plant", pf_Part, "/p/plant-PRT"},
        {"/p/plant-PRT", pf_Part, "/p/plant-PRT-PRT"},
        {"/p/-PRT.csv", pf_Cable, "/p/-PRT.csv"},
        {"/p/a.txt", pf_Conns, "/p/a-CNP.txt"},
        {"/p/a.txt", pf_Net, "/p/a-NET.txt"},
        {"/p/a.txt", pf_Index, "/p/a.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddFileTypeToFileName(QString::fromLatin1(c.In), c.List), c.Out) << c.In;
    const String xlsx = ListFileExtension(TListFileFormat::Spreadsheet, true);
    EXPECT_EQ(xlsx, ".XLSX");
    EXPECT_EQ(ListFileExtension(TListFileFormat::Spreadsheet, false), ".XLS");
    // A typed name that has the extension keeps its case.
    const struct {
        const char* In;
        const char* Ext;
        const char* Out;
    } extensions[] = {{"/p/new-parts.xlsx", ".XLSX", "/p/new-parts.xlsx"},
                      {"/p/a.Xml", ".XML", "/p/a.Xml"},
                      {"/p/a-PRT.csv", ".XLSX", "/p/a-PRT.XLSX"},
                      {"/p/a", ".XML", "/p/a.XML"}};
    // An extension that matches apart from its case stays as typed, a different one is replaced,
    // as .csv by .XLSX, and a missing one is appended.
    for (const auto& c : extensions)
        EXPECT_EQ(WithListFileExtension(QString::fromLatin1(c.In), QString::fromLatin1(c.Ext)),
                  c.Out)
            << c.In;
}

// The first argument is the number of fields already chosen, the second the number of candidates.
// A single field can be added up to twice the candidate count, 2 * 3 = 6.
TEST(ListFileNames, IncludeButtonsFollowTheCandidateCount)
{
    // Three candidates: ">" until six are chosen, ">>" until three.
    EXPECT_TRUE(CanIncludeField(5, 3));
    EXPECT_FALSE(CanIncludeField(6, 3));
    EXPECT_TRUE(CanIncludeAllFields(2, 3));
    EXPECT_FALSE(CanIncludeAllFields(3, 3));
}

TEST(ListFileNames, ExternalProgramsFromTheSettings)
{
    // Five lines give three entries. The text after Fileloc= is kept as it stands, with %filename%
    // not yet replaced, and the line with the key ClipProMark supplies the marking program's name.
    const TExternalPrograms programs = ParseExternalPrograms(
        {"A=Program=Labels;Fileloc=labels %filename%", "ClipProMark=Program=Mark;Fileloc=m.ini",
         "Broken=Program=;Fileloc=x", "NoMarkers=labels", "C=Program=Third;Fileloc=t"},
        1);
    ASSERT_EQ(programs.Entries.size(), 3u);
    EXPECT_EQ(programs.Entries[0].Name, "Labels");
    EXPECT_EQ(programs.Entries[0].FileText, "labels %filename%");
    EXPECT_EQ(programs.MarkingProgramName, "Mark");
    EXPECT_EQ(programs.Selected, 1);
    EXPECT_TRUE(programs.Offered);
    // A stored choice of 7 lies outside both lists. With one program the choice falls back to that
    // program, at 0; with two it becomes -1, no selection.
    EXPECT_EQ(ParseExternalPrograms({"A=Program=One;Fileloc=x"}, 7).Selected, 0);
    EXPECT_EQ(
        ParseExternalPrograms({"A=Program=One;Fileloc=x", "B=Program=Two;Fileloc=y"}, 7).Selected,
        -1);
    EXPECT_FALSE(ParseExternalPrograms({}, 0).Offered);
}

TEST(ListFileNames, CandidatesOfTheTabs)
{
    modeltest::TEnglishTexts texts;
    const TDataOptionsList terminals = ListFileCandidates(pf_Term, nullptr);
    ASSERT_FALSE(terminals.empty());
    EXPECT_EQ(terminals.front().DataNo(), 100);
    for (const TDataOptions& field : terminals) {
        EXPECT_EQ(field.FieldWidth(), 16);
        EXPECT_FALSE(field.Name().isEmpty()) << field.DataNo();
        EXPECT_FALSE(field.Name().endsWith(QLatin1Char(':'))) << field.Name().toStdString();
    }
    for (const TDataOptions& field : ListFileCandidates(pf_Part, nullptr))
        EXPECT_FALSE(field.Name().endsWith(QLatin1Char(':'))) << field.Name().toStdString();
    bool page = false;
    // The range check would also pass on an empty list, so the flag demands that number 11 is
    // really among the candidates.
    for (const TDataOptions& field : ListFileHeaderCandidates(nullptr)) {
        EXPECT_TRUE(field.DataNo() <= 19 || field.DataNo() == 381) << field.DataNo();
        page = page || field.DataNo() == 11;
    }
    EXPECT_TRUE(page);
}

} // namespace
