/*
 * Runs the list import against temporary files and a small project, from the definition file to
 * the marks on the rows. A definition says which cell holds name, article, type or quantity and
 * which criteria a row must pass. The reader turns a text or XML file into rows by that
 * definition, and the matching compares rows with the symbols on the pages. The matching tests
 * build their rows by hand or from the project, so they do not depend on the reader. Message boxes
 * go to one shared answerer, so a test that expects a box keeps a TAnswers alive around the call.
 */
#include "main/objectlists/tests/ObjectListerTestProject.h"

#include "objectlists/ListImport.h"
#include "objectlists/ListImportMatch.h"

#include "document/ListCriteria.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "model/ApplicationData.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace listimport;

namespace {

struct TFiles {
    // The file is closed and flushed when F goes out of scope, so the caller can read it at once
    // by the returned path. Writing a name again replaces the old content, which the XML fault
    // cases rely on when they reuse bad.xml.
    QString Write(const QString& AName, const QByteArray& AText)
    {
        QFile F(Dir.filePath(AName));
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AText);
        return F.fileName();
    }
    // Deletes the folder with its files on destruction, so the paths from Write are good only as
    // long as this object lives.
    QTemporaryDir Dir;
};

// The message boxes shown, answered from a queue (Yes when empty).
struct TAnswers {
    TAnswers()
    {
        // The lambda keeps a pointer to this object, so a TAnswers must stay where it was built: a
        // copy or move would leave the answerer pointing at the old one.
        SetDialogAnswerer([this](TDialogRequest& R) {
            Shown.append(R.Text);
            // The front answer serves one box and is then dropped. With Queue = {2} the first box
            // gets 2 and the next one falls back to 1.
            R.Result = Queue.empty() ? 1 : Queue.front();
            if (!Queue.empty())
                Queue.pop_front();
        });
    }
    // Without this, a box shown by a later test would call into a destroyed object.
    ~TAnswers() { SetDialogAnswerer({}); }
    modeltest::TEnglishTexts Texts;
    QStringList Shown;
    std::deque<int> Queue;
};

// Goes through a real ini file, so the tests cover the parsing too. A second call on the same
// TFiles overwrites Read.ini, but the definition already returned stays as it is.
TListDefinition Definition(TFiles& AFiles, const QByteArray& AIni)
{
    TListDefinition D;
    ReadListDefinition(AFiles.Write("Read.ini", AIni), D);
    return D;
}

// Asks GetRowCell instead of indexing Cells, because rows of one list can differ in length: a
// short line gives fewer cells.
QStringList Cells(const TListReadResult& R, int ACol)
{
    QStringList Out;
    for (const TListRow& Row : R.Rows)
        Out.append(GetRowCell(Row, ACol));
    return Out;
}

// A list file in the layout the list file writer gives: project properties, the column
// descriptions, the rows as attributes and the folders.
const QByteArray XmlList = R"(<?xml version="1.0" encoding="UTF-8"?>
<KorvaneData>
  <PROJECTPROPERTIES>
    <Property name="Customer" Value="Harbour works"/>
    <Property name="TITLE" Value="Pump station"/>
    <Property name="Ignored" Value="after the title"/>
  </PROJECTPROPERTIES>
  <PARTSLIST>
    <COLUMNS>
      <Column attrname="NameAT"/>
      <Column attrname="ArticleAT"/>
      <Column attrname="TypeAT"/>
      <Column attrname="Supplier:AT"/>
    </COLUMNS>
    <ROWDATA>
      <Row NameAT="-K1" ArticleAT="ART-1" TypeAT="T1" SupplierAT="North"/>
      <Row NameAT="-K2" ArticleAT="ART-2" TypeAT="T2" SupplierAT="South"/>
    </ROWDATA>
    <PATHSETUP>
      <Path name="PDF" Value="/nowhere/at/all"/>
    </PATHSETUP>
  </PARTSLIST>
</KorvaneData>
)";

} // namespace

TEST(ListImportDefinition, MissingFileGivesTheStartValues)
{
    TListDefinition D;
    // A value other than the start value, so the 0 expected below shows that reading resets the
    // definition even when there is no file.
    D.NameCol = 4;
    ReadListDefinition(QString(), D);
    EXPECT_EQ(D.NameCol, 0);
    // Name and quantity start at the first cell, while article and type start at -1, meaning that
    // the list has no such column.
    EXPECT_EQ(D.NumbCol, 0);
    EXPECT_EQ(D.OrgArtCol, -1);
    EXPECT_EQ(D.TypeCol, -1);
    EXPECT_FALSE(D.WithHeader);
    EXPECT_EQ(D.SepChar, u';');
    EXPECT_FALSE(D.Criterias);
}

TEST(ListImportDefinition, FieldsAndCriteriaStopAtTheFirstMissingKey)
{
    TFiles F;
    // FieldN describes cell N-1, and the number after the colon picks the role: 61 name, 62 type,
    // 63 article, 69 quantity. Field2 has no readable number but still takes its place, so Art in
    // Field3 becomes column 2 and Qty in Field4 column 3. SepChar is a character code, 44 being
    // the comma.
    const TListDefinition D = Definition(F, "[FILEFORMAT]\nHeader=Yes\nSepChar=44\n"
                                            "[FIELDS]\nField1=Name:61\nField2=Skipped:x\n"
                                            "Field3=Art:63\nField4=Qty:69\nField6=Type:62\n"
                                            "[CRITERIAS]\nCriteria1=:61:=:0:A*\n"
                                            "Criteria2=ByName:61:<>:3:K9\nCriteria4=Late:61\n");
    EXPECT_TRUE(D.WithHeader);
    EXPECT_EQ(D.SepChar, u',');
    EXPECT_EQ(D.NameCol, 0);
    EXPECT_EQ(D.OrgArtCol, 2);
    EXPECT_EQ(D.NumbCol, 3);
    EXPECT_EQ(D.TypeCol, -1) << "Field5 is missing, so Field6 is never read";
    ASSERT_TRUE(D.Criterias);
    ASSERT_EQ(D.Criterias->Count(), 1) << "a blank name drops the criterion, Criteria3 ends them";
    // The surviving entry is Criteria2, "ByName:61:<>:3:K9": name, field number, operator, flags
    // and text. The flags value 3 switches on both case sensitivity and the Or link.
    const TCriteria* C = D.Criterias->Criteria(0);
    EXPECT_EQ(C->DataNo(), 61);
    EXPECT_EQ(C->Opp(), op_NotEqual);
    EXPECT_TRUE(C->CaseSensitive());
    EXPECT_TRUE(C->OrCriteria());
    EXPECT_EQ(C->CritText(), "K9");
}

TEST(ListImportReading, TextFilesSplitAtTheSeparatorWithQuotedCells)
{
    TFiles F;
    const TListDefinition D = Definition(F, "[FILEFORMAT]\nSepChar=44\nHeader=Yes\n"
                                            "[FIELDS]\nField1=Name:61\nField2=Art:63\n"
                                            "Field3=Text:0\n");
    // The quotes keep the comma of "ART,1" inside one cell. In the unquoted last cell the leading
    // blank goes, but the trailing one stays.
    const QString File =
        F.Write("comps.csv", "Name,Article,Text\n-K1,\"ART,1\", two words \n\n-K2,ART-2,\n");
    // The third argument is true for a component list and false for a part list, where the
    // quantity cell is worked out as well.
    const TListReadResult R = ReadListFileRows(File, D, true, nullptr);
    ASSERT_FALSE(R.ImportError);
    ASSERT_EQ(R.Rows.size(), 2u) << "the header and the blank line give no row";
    EXPECT_EQ(R.Rows[0].Cells, QStringList({"-K1", "ART,1", "two words "}));
    // The line ends in a comma, so it still yields three cells, the last one empty, and both rows
    // have the same length.
    EXPECT_EQ(R.Rows[1].Cells, QStringList({"-K2", "ART-2", ""})) << "a trailing separator";
    EXPECT_EQ(R.ArtCol, 1);
}

TEST(ListImportReading, PartListQuantities)
{
    TFiles F;
    const TListDefinition D = Definition(F, "[FIELDS]\nField1=Qty:69\nField2=Art:63\n");
    struct TCase {
        QByteArray Cell;
        QString Shown;
        int Required, Still;
        bool ErrorLine;
    };
    // A quantity is rounded half up, so 2,5 and 2.5 both give 3, and the cell is rewritten as
    // "required (still to place)". 40000 checks a value too large for a signed 16-bit integer.
    // Text behind a number leaves the cell as it was: "7 pcs" still requires 7 and "none" requires
    // 0, with -1 as the amount still to place.
    const TCase Cases[] = {
        {"2,5", "3 (3)", 3, 3, false},   {"2.5", "3 (3)", 3, 3, false},
        {"4", "4 (4)", 4, 4, false},     {"40000", "40000 (40000)", 40000, 40000, false},
        {"7 pcs", "7 pcs", 7, -1, true}, {"none", "none", 0, -1, true},
    };
    // No SepChar is given, so the semicolon separates the cells and the comma in "2,5" stays part
    // of the number.
    QByteArray Text;
    for (const TCase& C : Cases)
        Text += C.Cell + ";ART\n";
    const TListReadResult R = ReadListFileRows(F.Write("parts.txt", Text), D, false, nullptr);
    ASSERT_FALSE(R.ImportError);
    ASSERT_EQ(R.Rows.size(), std::size(Cases));
    for (size_t I = 0; I < std::size(Cases); ++I) {
        SCOPED_TRACE(Cases[I].Cell.toStdString());
        EXPECT_EQ(R.Rows[I].Cells[0], Cases[I].Shown);
        EXPECT_EQ(R.Rows[I].Required, Cases[I].Required);
        EXPECT_EQ(R.Rows[I].StillToPlace, Cases[I].Still);
        EXPECT_TRUE(R.Rows[I].HasCount);
    }
    // The two cells with text are reported here without stopping the reading. An entry is the line
    // number counted from 1, then the line as it stood in the file: "7 pcs" is the fifth case,
    // hence "5: ".
    ASSERT_EQ(R.ErrorLines.size(), 2);
    EXPECT_EQ(R.ErrorLines[0], "5: 7 pcs;ART");
}

TEST(ListImportReading, QuantityBeyondAnyIntegerStopsTheReading)
{
    TFiles F;
    TAnswers A;
    const TListDefinition D = Definition(F, "[FIELDS]\nField1=Qty:69\nField2=Art:63\n");
    // Unlike "7 pcs", which is noted while reading goes on, a number too large to convert ends the
    // reading with a message box. The row for A is already in the list, and the row for C is never
    // reached.
    const TListReadResult R =
        ReadListFileRows(F.Write("parts.txt", "2;A\n99999999999.5;B\n3;C\n"), D, false, nullptr);
    EXPECT_TRUE(R.ImportError);
    EXPECT_EQ(R.Rows.size(), 1u) << "the rows before the error stay";
    ASSERT_EQ(A.Shown.size(), 1);
    EXPECT_TRUE(A.Shown[0].contains("parts.txt")) << A.Shown[0].toStdString();
}

TEST(ListImportReading, CriteriaAndArticlesFromTypes)
{
    TFiles F;
    const TListDefinition D = Definition(F, "[FIELDS]\nField1=Name:61\nField2=Type:62\n"
                                            "[CRITERIAS]\nCriteria1=Names:61:=:0:K*\n");
    // The criterion K* has flags 0, so case does not matter and k2 passes. It must match from the
    // first character, which rules out -K1 as well as -M1. The lines also differ in length: "K3;"
    // has an empty type cell and "KX" has none at all.
    const QString File = F.Write("comps.txt", "-K1;T-1\nk2;T-2\n-M1;T-3\nK3;\nKX\n");
    const TListReadResult R = ReadListFileRows(File, D, true, nullptr);
    EXPECT_EQ(Cells(R, 0), QStringList({"k2", "K3", "KX"})) << "K or k at the start only";
    // Without a database the type itself stands in as the article.
    EXPECT_EQ(R.ArtCol, 2);
    // The definition names no article column, so the article goes into a new cell behind the two
    // defined ones, at index 2.
    EXPECT_EQ(R.Rows[0].Cells, QStringList({"k2", "T-2", "T-2"}));
    EXPECT_EQ(R.Rows[1].Cells, QStringList({"K3", ""})) << "a blank type gets no article";
    EXPECT_EQ(R.Rows[2].Cells, QStringList({"KX"}));
}

TEST(ListImportReading, XmlListFileRowsCaptionsAndExtras)
{
    TFiles F;
    TListDefinition D;
    // Set by hand, as an XML list brings its own columns and the roles are plain positions among
    // them.
    D.OrgArtCol = 1;
    D.TypeCol = 2;
    const TListReadResult R = ReadListFileRows(F.Write("list.xml", XmlList), D, true, nullptr);
    ASSERT_FALSE(R.ImportError);
    ASSERT_EQ(R.Rows.size(), 2u);
    EXPECT_EQ(R.Rows[0].Cells, QStringList({"-K1", "ART-1", "T1", "North"}));
    EXPECT_EQ(R.Rows[1].Cells, QStringList({"-K2", "ART-2", "T2", "South"}));
    // A caption is the attrname without its AT ending. The colon of "Supplier:AT" stays in the
    // caption, although the rows spell the attribute SupplierAT, and the cell "North" is still
    // found.
    EXPECT_EQ(R.Xml.ColumnCaptions, QStringList({"Name", "Article", "Type", "Supplier:"}));
    // Reading keeps the pair behind the title too; it is ApplyXmlProjectProperties that stops
    // there.
    ASSERT_EQ(R.Xml.ProjectProperties.size(), 3);
    EXPECT_EQ(R.Xml.ProjectProperties[1],
              std::make_pair(QString("TITLE"), QString("Pump station")));
    // A folder that does not exist is read all the same. The check for existing folders belongs to
    // AcceptedPathSetup.
    ASSERT_EQ(R.Xml.PathSetup.size(), 1);
    EXPECT_EQ(R.Xml.PathSetup[0].second, "/nowhere/at/all");
}

TEST(ListImportReading, XmlFaultsStopWithTheirMessage)
{
    TFiles F;
    TAnswers A;
    struct TCase {
        const char* What;
        QByteArray Xml;
        int TextNo;
    };
    // The root name is compared without regard to case, since KorvaneData in the good file and
    // KORVANEDATA here are both accepted. Rows may carry any tag: R is counted as a row. A
    // document type is refused with the same message as broken XML, even though the file is well
    // formed.
    const TCase Cases[] = {
        {"wrong root", "<PartsData><PARTSLIST/></PartsData>", 2738},
        {"no rows", "<KORVANEDATA><PARTSLIST><C/><ROWDATA/></PARTSLIST></KORVANEDATA>", 2742},
        {"row without cells",
         "<KORVANEDATA><PARTSLIST><C/><ROWDATA><R a=\"1\"/><R/></ROWDATA></PARTSLIST>"
         "</KORVANEDATA>",
         2740},
        {"property without name",
         "<KORVANEDATA><PROJECTPROPERTIES><P Value=\"x\"/></PROJECTPROPERTIES><PARTSLIST><C/>"
         "<ROWDATA><R a=\"1\"/></ROWDATA></PARTSLIST></KORVANEDATA>",
         2739},
        {"document type", "<!DOCTYPE KORVANEDATA [<!ENTITY e \"x\">]><KORVANEDATA/>", 2543},
        {"broken", "<KORVANEDATA><PARTSLIST>", 2543},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        // The answerer lives across the cases, so the boxes of the previous case must go before
        // exactly one is expected again.
        A.Shown.clear();
        const TListReadResult R =
            ReadListFileRows(F.Write("bad.xml", C.Xml), TListDefinition(), true, nullptr);
        EXPECT_TRUE(R.ImportError);
        ASSERT_EQ(A.Shown.size(), 1);
        // Two of the messages have a placeholder. 2740 takes the row number counted from 1, here 2
        // because the first row has a cell, and 2543 takes the path with the separators of the
        // platform. The others are compared as they are.
        const QString Expected = C.TextNo == 2740 ? Format(GetLanguageText(2740), {"2"})
                                 : C.TextNo == 2543
                                     ? Format(GetLanguageText(2543),
                                              {QDir::toNativeSeparators(F.Dir.filePath("bad.xml"))})
                                     : GetLanguageText(C.TextNo);
        // Compares the beginning, so further detail may follow the message text.
        EXPECT_TRUE(A.Shown[0].startsWith(Expected)) << A.Shown[0].toStdString();
    }
}

TEST(ListImportReading, UnreadableWorkbookIsAnErrorNamingTheFile)
{
    TFiles F;
    TAnswers A;
    // Plain text under a workbook's extension, so the file can be found and opened but not read as
    // a workbook.
    const TListReadResult R =
        ReadListFileRows(F.Write("broken.xlsx", "no workbook"), TListDefinition(), true, nullptr);
    EXPECT_TRUE(R.ImportError);
    ASSERT_EQ(A.Shown.size(), 1);
    EXPECT_TRUE(A.Shown[0].contains("broken.xlsx"));
}

// ---- matching

namespace {

struct TMatchProject : oltest::TProject {
    TMatchProject()
    {
        // Page A: -K1 (ART-1) and -K2 (ART-2); page B: -K3 (ART-2).
        Symbol(A, 0)->SymbolTexts()->SetArticle("ART-1");
        Symbol(A, 1)->SymbolTexts()->SetArticle("ART-2");
        Symbol(B, 0)->SymbolTexts()->SetArticle("ART-2");
        Context.Drawing = D;
    }
    // A fresh row has nothing placed yet, so the amount still to place equals the required one.
    // Component rows leave both at 0.
    static TListRow Row(const QStringList& ACells, int ARequired = 0)
    {
        TListRow R;
        R.Cells = ACells;
        R.Required = R.StillToPlace = ARequired;
        return R;
    }
    TMatchContext Context;
};

std::vector<TUsedView> Statuses(const TImportRows& ARows)
{
    std::vector<TUsedView> S;
    for (const TListRow& R : ARows)
        S.push_back(R.Status);
    return S;
}

} // namespace

TEST(ListImportMatching, ComponentRowsClaimOneSymbolEach)
{
    TMatchProject P;
    TListRoles Roles;
    Roles.ArtCol = 1;
    // The first two rows name the same symbol, and the first one claims it. -K1 exists but carries
    // ART-1 instead of ART-9, and there is no -K7. -K3 stands on page B, so its match shows that
    // the search covers more than the first page.
    TImportRows Rows = {P.Row({"-K2", "ART-2"}), P.Row({"-k2", "art-2"}), P.Row({"-K1", "ART-9"}),
                        P.Row({"-K7", "ART-1"}), P.Row({"-K3", "ART-2"})};
    const TMatchCounts C = UpdateRowStatus(Rows, Roles, P.Context);
    EXPECT_EQ(Statuses(Rows),
              (std::vector<TUsedView>{vs_Taken, vs_Vacant, vs_Vacant, vs_Vacant, vs_Taken}))
        << "the second row of one symbol stays vacant; a wrong article or name is vacant";
    EXPECT_EQ(C.Taken, 2);
    EXPECT_EQ(C.Vacant, 3);

    // A blank article cell finds the component without article.
    P.Symbol(P.A, 0)->SymbolTexts()->SetArticle("");
    // A blank cell is not a wild card: -K1 has just lost its article and matches, whereas -K2
    // still has ART-2 and does not.
    TImportRows Blank = {P.Row({"-K1", ""}), P.Row({"-K2", ""})};
    UpdateRowStatus(Blank, Roles, P.Context);
    EXPECT_EQ(Statuses(Blank), (std::vector<TUsedView>{vs_Taken, vs_Vacant}));
    P.Symbol(P.A, 0)->SymbolTexts()->SetArticle("ART-1");

    P.Context.PartlyUpdate = true;
    // The callback answers yes for -K3 alone, so its row drops from taken to partly placed.
    P.Context.HasSymbolsToPlace = [](const String& AName, const String&) { return AName == "-K3"; };
    UpdateRowStatus(Rows, Roles, P.Context);
    EXPECT_EQ(Rows[4].Status, vs_PartLy) << "symbols of the component still to place";

    // The callback is still set and would say yes for -K3, but with no pages to search no row
    // finds a symbol in the first place.
    P.Context.OnSchematic = false;
    UpdateRowStatus(Rows, Roles, P.Context);
    EXPECT_EQ(Statuses(Rows), std::vector<TUsedView>(5, vs_Vacant)) << "no layout pages";
}

TEST(ListImportMatching, WithoutArticleColumnANameIsEnough)
{
    TMatchProject P;
    // The default roles have no article column, so the article ART-1 on -K1 plays no part. The
    // symbol can still be claimed just once, which leaves the second -K1 row vacant.
    TImportRows Rows = {P.Row({"-K1"}), P.Row({"-K1"}), P.Row({"-X9"})};
    UpdateRowStatus(Rows, TListRoles(), P.Context);
    EXPECT_EQ(Statuses(Rows), (std::vector<TUsedView>{vs_Taken, vs_Vacant, vs_Vacant}));
}

TEST(ListImportMatching, PartRowsCountComponentsOfTheArticle)
{
    TMatchProject P;
    // A second symbol of the same component counts once.
    P.Symbol(P.B, 0)->SymbolTexts()->SetName("-K2");
    auto* Third = doctest::AddNamedPage(*P.D, {"-K5"});
    Third->Symbols()->Symbol(0)->SymbolTexts()->SetArticle("ART-2");
    TListRoles Roles;
    Roles.CompList = false;
    Roles.NumbCol = 0;
    Roles.ArtCol = 1;
    TImportRows Rows = {P.Row({"3 (3)", "ART-2"}, 3), P.Row({"1 (1)", "ART-1"}, 1),
                        P.Row({"2 (2)", "ART-X"}, 2)};
    // The bracket shows required minus placed: 3 - 2 = 1 for ART-2, 1 - 1 = 0 for ART-1 and 2 - 0
    // = 2 for ART-X. A partly placed row counts as vacant in the totals, which gives 1 taken and 2
    // vacant.
    TMatchCounts C = UpdateRowStatus(Rows, Roles, P.Context);
    EXPECT_EQ(Rows[0].Cells[0], "3 (1)");
    EXPECT_EQ(Rows[0].Status, vs_PartLy);
    EXPECT_EQ(Rows[1].Cells[0], "1 (0)");
    EXPECT_EQ(Rows[1].Status, vs_Taken);
    EXPECT_EQ(Rows[2].Cells[0], "2 (2)");
    EXPECT_EQ(Rows[2].Status, vs_Vacant);
    EXPECT_EQ(C.Taken, 1);
    EXPECT_EQ(C.Vacant, 2);

    // Accepting lowers the required amount to what is placed, here from 3 to 2, so the next update
    // shows "2 (0)" and the row is taken.
    ASSERT_TRUE(AcceptPlacedQuantity(Rows[0], Roles));
    EXPECT_FALSE(AcceptPlacedQuantity(Rows[2], Roles)) << "nothing placed: nothing to accept";
    UpdateRowStatus(Rows, Roles, P.Context);
    EXPECT_EQ(Rows[0].Cells[0], "2 (0)");
    EXPECT_EQ(Rows[0].Status, vs_Taken);
}

TEST(ListImportMatching, SubDrawingArticlesCountPlacedSubDrawings)
{
    TMatchProject P;
    // No symbol carries this article. A placed sub-drawing is found through the DBart entries in
    // the data of its page, compared without regard to case. One on each page makes two, so 3 - 2
    // = 1 is left.
    P.A->ApplicationData()->WriteString("[DataTemplates]", "DBart1", "MOTOR-SET");
    P.B->ApplicationData()->WriteString("[DataTemplates]", "DBart2", "motor-set");
    // A path that is not empty marks the article as a sub-drawing; for other articles the answer
    // is an empty string.
    P.Context.SubDrawingOf = [](const String& AArticle) {
        return AArticle == "MOTOR-SET" ? QStringLiteral("/sub/motor.pro") : QString();
    };
    TListRoles Roles;
    Roles.CompList = false;
    Roles.ArtCol = 1;
    TImportRows Rows = {P.Row({"3 (3)", "MOTOR-SET"}, 3)};
    UpdateRowStatus(Rows, Roles, P.Context);
    EXPECT_EQ(Rows[0].Cells[0], "3 (1)");
}

TEST(ListImportMatching, WildCardRowsMatchAsTheSearchDoes)
{
    TMatchProject P;
    TListRoles Roles;
    Roles.CompList = false;
    Roles.ArtCol = 1;
    // Part rows do not claim symbols as component rows do: -K2 and -K3 count for both rows. The
    // pattern finds three components, 5 - 3 = 2, and the plain article two, 5 - 2 = 3.
    TImportRows Rows = {P.Row({"5 (5)", "ART-*"}, 5), P.Row({"5 (5)", " ART-2 "}, 5)};
    UpdateRowStatus(Rows, Roles, P.Context);
    EXPECT_EQ(Rows[0].Cells[0], "5 (2)") << "the pattern takes -K1, -K2 and -K3";
    EXPECT_EQ(Rows[1].Cells[0], "5 (3)") << "blanks around the article are ignored";
}

TEST(ListImportMatching, ProjectRowsGatherASubDrawingSection)
{
    TMatchProject P;
    // -K1 and -K2 came in as section 3 of a sub-drawing on page A.
    for (int I = 0; I < 2; ++I)
        P.Symbol(P.A, I)->SymbolTexts()->ArticleText()->SetGroupNo(3);
    TApplicationData* Data = P.A->ApplicationData();
    ASSERT_TRUE(Data);
    // The number at the end of DBart3 and Val3 is the group number set on the two symbols. That is
    // how the section gets its article and its description.
    Data->WriteString("[DataTemplates]", "DBart3", "SUB-ART");
    Data->WriteString("[ModelTag]", "Val3", "Pump set");

    // Three symbols give two rows: the section's symbols share one, their names joined with a
    // leading bar each, and -K3 keeps its own.
    TImportRows Rows = ProjectComponentRows(P.W, false);
    ASSERT_EQ(Rows.size(), 2u);
    EXPECT_EQ(Rows[0].Cells.mid(0, 3), QStringList({"|-K1|-K2", "SUB-ART", "Pump set"}));
    // Group numbers are looked up in the data of a page, so the row needs both the number and the
    // page to identify its section.
    EXPECT_EQ(Rows[0].GroupIndex, 3);
    EXPECT_EQ(Rows[0].SectionPage, P.A);
    EXPECT_EQ(Rows[1].Cells.mid(0, 2), QStringList({"-K3", "ART-2"}));

    // The section counts as placed once the page links it; its row is left out of the counts.
    // Only the section row ends the window's section command.
    int Ended = 0;
    P.Context.EndSectionCommand = [&] { ++Ended; };
    const TMatchCounts Before = UpdateRowStatus(Rows, ProjectRowRoles(true), P.Context);
    EXPECT_EQ(Ended, 1);
    EXPECT_EQ(Rows[0].Status, vs_Vacant) << "no link of the section on the page";
    EXPECT_EQ(Before.Taken + Before.Vacant, 1);
    EXPECT_EQ(Rows[1].Status, vs_Taken);
}

// ---- what an XML list file changes

TEST(ListImportProject, PropertiesAreAskedForAndOneUndoStep)
{
    oltest::TProject P;
    TAnswers A;
    P.D->SetTitle("Old title");
    // The two lists run in parallel: the field name in ProjectAskData and its value in
    // ProjectUserData share an index. The project starts with Customer = Nobody.
    P.D->ProjectAskData()->Add("Customer");
    P.D->ProjectUserData()->Add("Nobody");
    // One pair for each path: Customer exists and gets a new value, Site is new and is appended,
    // Titel sets the title and ends the run, so Late is never added.
    const QList<std::pair<String, String>> Props = {{"Customer", "Harbour works"},
                                                    {"Site", "Quay 4"},
                                                    {"Titel", "Pump station"},
                                                    {"Late", "x"}};

    // 2 answers No to the first call. The queue is empty after that, so the second call gets Yes.
    A.Queue = {2};
    EXPECT_FALSE(ApplyXmlProjectProperties(P.W, Props));
    EXPECT_EQ(P.D->Title(), "Old title") << "No leaves the project as it was";

    ASSERT_TRUE(ApplyXmlProjectProperties(P.W, Props));
    EXPECT_EQ(P.D->Title(), "Pump station");
    EXPECT_EQ(P.D->ProjectAskData()->Count(), 2) << "the pairs after the title are not applied";
    EXPECT_EQ(P.D->ProjectUserData()->Strings(0), "Harbour works");
    EXPECT_EQ(P.D->ProjectAskData()->Strings(1), "Site");
    EXPECT_EQ(P.D->ProjectUserData()->Strings(1), "Quay 4");

    // A single undo must bring back the title, the changed value and the added field together.
    WindowUndo(P.W, 1);
    EXPECT_EQ(P.D->Title(), "Old title");
    EXPECT_EQ(P.D->ProjectAskData()->Count(), 1);
    EXPECT_EQ(P.D->ProjectUserData()->Strings(0), "Nobody");
}

TEST(ListImportProject, OnlyExistingWritableFoldersAreTaken)
{
    TAnswers A;
    QTemporaryDir Folder;
    // The accepted name comes back in upper case. PROJECT is refused with a message because its
    // folder does not exist. OTHER has a good folder but is not a known name, so it is left out
    // without a message.
    const auto Accepted = AcceptedPathSetup(
        {{"pdf", Folder.path()}, {"PROJECT", "/nowhere/at/all"}, {"OTHER", Folder.path()}});
    ASSERT_EQ(Accepted.size(), 1);
    EXPECT_EQ(Accepted[0], std::make_pair(QString("PDF"), Folder.path()));
    ASSERT_EQ(A.Shown.size(), 1);
    EXPECT_TRUE(A.Shown[0].contains("/nowhere/at/all"));
}
