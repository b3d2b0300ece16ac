/*
 * Checks which sections of a component's articles are still free to place, given the symbols
 * already on the page under the same name. The fixture builds a drawing whose own database rows
 * list the symbols and pins of an article; tests add rows with Row, put symbols on the page with
 * Place and then run the search. Check runs it without a window and yields just the yes or no,
 * while a run with a TDBPickWindow also fills in the free sections, which Cells turns into short
 * strings. Dialog texts collect in Messages, so a test can tell a silent run from a reporting one.
 * Two tests without the fixture cover the star replacement in pin names and the missing window.
 */
#include "library/gui/AvailSearch.h"
#include "library/gui/DBPickWindow.h"

#include "connectivity/tests/NetDrawing.h"
#include "library/DatabaseData.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

namespace {

// A schematic page with the project's own component rows (a locked project: no database
// library is asked), library types named after the symbol-string entries.
class AvailSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modeltest::StrokeFont();
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Messages << ARequest.Text;
            ARequest.Result = 1;
        });
        D.Drawing->SetPageIndex(1);
        D.Drawing->SetLockProjectDb(true);
        Data = dynamic_cast<TDatabaseData*>(D.Drawing->DatabaseData());
        ASSERT_NE(Data, nullptr);
        // Three columns are declared here, and the next call assigns a field to each in the same
        // order. The numbers written there are one higher than the df constants, hence the + 1.
        Data->SetColumnsText(QStringLiteral("ART;SYM;PIN"));
        Data->SetAssignedFieldsText(
            QStringLiteral("%1;%2;%3").arg(dfArt + 1).arg(dfSymbol + 1).arg(dfPinName + 1));
    }
    void TearDown() override { SetDialogAnswerer({}); }

    // The quotes keep the semicolons inside a cell from splitting the row: the symbols COIL;NO;NO
    // stay one column, with one entry per section, and the pins line up with them entry by entry.
    void Row(const char* AArticle, const char* ASymbols, const char* APins = "")
    {
        Data->AddRowData(QStringLiteral("%1;\"%2\";\"%3\"")
                             .arg(QString::fromLatin1(AArticle), QString::fromLatin1(ASymbols),
                                  QString::fromLatin1(APins)));
    }
    TGdrSymbol* Place(const char* AType, const char* AName, const char* AArticle, int AGroup = 0)
    {
        const String Key = QString::fromLatin1(AType) + QStringLiteral(".SYM");
        // A type already in the drawing is reused, so placing NO twice gives two symbols of the
        // one type NO.SYM.
        TGdrLibType* Type = D.Drawing->LibTypes()->FindType(Key, 0, false, false);
        if (!Type)
            Type = D.Drawing->LibTypes()->InsertLibType(
                MakeGeneratedLibType(*D.Drawing->DefTexts(), Key, 2), false);
        auto* S = new TGdrSymbol(Type, true, true);
        S->SetLay(1);
        S->SymbolTexts()->SetName(QString::fromLatin1(AName));
        S->SymbolTexts()->SetArticle(QString::fromLatin1(AArticle));
        S->SetMainGroupIndex(AGroup);
        D.Page(0)->InsertSymbol(S);
        return S;
    }
    // The first argument true is check mode, in which the null window is allowed.
    bool Check(const char* AName)
    {
        return FillDBPickWindow(true, nullptr, TPoint{}, nullptr, QString::fromLatin1(AName),
                                String(), *D.Drawing, nullptr, TAvailOptions());
    }
    QStringList Cells(TDBPickWindow& W) const
    {
        QStringList C;
        for (int i = 0; i < W.Symbols().Count(); ++i) {
            const TDrawSymbol* S = W.Symbols().Item(i);
            // One entry reads library name, article and sub group, as in NO@ART3#3.
            C << S->LibName() + u'@' + S->Article() + u'#' + QString::number(S->SubGroupIndex());
        }
        return C;
    }

    // Members are destroyed in reverse order, so the drawing in D goes before the texts and
    // settings it was built under. Data merely points into that drawing and must not be used after
    // it.
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    conntest::TNetDrawing D;
    TDatabaseData* Data = nullptr;
    QStringList Messages;
};

} // namespace

TEST_F(AvailSearchTest, OneSectionLeftOfThree)
{
    // Three sections with their pins: COIL A1,A2, then NO 13,14, then NO 23,24. The placed coil
    // uses up the first and the placed NO the second, so the third is left, with sub group 3
    // counted from one.
    Row("ART3", "COIL;NO;NO", "A1,A2;13,14;23,24");
    Place("COIL", "-K1", "ART3");
    Place("NO", "-K1", "ART3");
    // The lower-case name still finds both symbols, so names are compared without regard to case.
    EXPECT_EQ(FindSymbolsWithName(*D.Drawing, QStringLiteral("-k1"))->Count(), 2);
    EXPECT_TRUE(Check("-K1"));
    TDBPickWindow W;
    EXPECT_TRUE(FillDBPickWindow(false, &W, TPoint{}, nullptr, QStringLiteral("-K1"), String(),
                                 *D.Drawing, nullptr, TAvailOptions()));
    ASSERT_EQ(Cells(W), QStringList({QStringLiteral("NO@ART3#3")}));
    EXPECT_EQ(W.Symbols().Item(0)->PinNames(), QStringLiteral("23,24"));
    EXPECT_EQ(W.DisplayedComponentName(), QStringLiteral("-K1"));
}

TEST_F(AvailSearchTest, NothingLeftShowsTheMessageOnce)
{
    // The article has a single section and the placed coil takes it, so nothing remains.
    Row("ART1", "COIL");
    Place("COIL", "-K2", "ART1");
    EXPECT_FALSE(Check("-K2"));
    EXPECT_FALSE(Check("-K9")) << "no placed symbol at all";
    bool Picked = false;
    int Index = 0;
    EXPECT_FALSE(FillDBPickMenuFor(false, TPoint{}, nullptr, QStringLiteral("-K2"), String(),
                                   *D.Drawing, Picked, Index, TAvailOptions()));
    // The two checks above reported nothing; the one message comes from the menu call, whose first
    // argument is false.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].endsWith(QStringLiteral(" (-K2)"))) << Messages[0].toStdString();
    EXPECT_FALSE(Picked);
    FreeDBPickWindows();
}

TEST_F(AvailSearchTest, TwoMainGroupsGiveTwoGroups)
{
    // The coil is in main group 0 and the lamp in group 1, each using the first section of its own
    // article. What is left is the NO of A and the NO of B; both are number 2, since sections are
    // counted per article.
    Row("A", "COIL;NO");
    Row("B", "LAMP;NO");
    Place("COIL", "-K3", "A", 0);
    Place("LAMP", "-K3", "B", 1);
    EXPECT_TRUE(Check("-K3"));
    TDBPickWindow W;
    FillDBPickWindow(false, &W, TPoint{}, nullptr, QStringLiteral("-K3"), String(), *D.Drawing,
                     nullptr, TAvailOptions());
    EXPECT_EQ(Cells(W), QStringList({QStringLiteral("NO@A#2"), QStringLiteral("NO@B#2")}));
    EXPECT_EQ(W.Symbols().Item(1)->MainGroupIndex(), 1);
}

TEST_F(AvailSearchTest, IgnoredSymbolStringOffersNothing)
{
    // The coil is placed and its article has a row, yet the marker in place of a symbol list
    // leaves no section to offer.
    Row("ART5", "(ignore)");
    Place("COIL", "-K5", "ART5");
    EXPECT_FALSE(Check("-K5"));
}

TEST_F(AvailSearchTest, PlacingFromHashStringsIsReportedOncePerRun)
{
    Row("ART6", "#R;NO");
    Place("COIL", "-K6", "ART6");
    Place("COIL", "-K7", "ART6");
    {
        // Messages are held back while Run exists and come out when it is destroyed at the closing
        // brace, which is why the count is checked after the block.
        TAvailMessageRun Run;
        FillDBPickWindow(true, nullptr, TPoint{}, nullptr, QStringLiteral("-K6"),
                         QStringLiteral("ART6"), *D.Drawing, nullptr, TAvailOptions());
        // Another component with the same article, which would give the same text a second time.
        FillDBPickWindow(true, nullptr, TPoint{}, nullptr, QStringLiteral("-K7"),
                         QStringLiteral("ART6"), *D.Drawing, nullptr, TAvailOptions());
        EXPECT_TRUE(Messages.isEmpty()) << "not while the run lasts";
    }
    ASSERT_EQ(Messages.size(), 1) << "the same text once";
    EXPECT_TRUE(Messages[0].contains(QStringLiteral("#R;NO")));
}

TEST(AvailSearch, TerminalStarTakesThePinName)
{
    struct TRow {
        const char *Pins, *Terminal, *Result;
    };
    // The terminal is matched against the starred pins, and what the star stood for then goes into
    // all of them. "15" fits "1*" with the star as 5, so "2*" becomes 25; "35" fits neither and
    // changes nothing. A star may cover several characters (ab in XabY), and pins without a star
    // stay as they are.
    const TRow Rows[] = {
        {"1*;2*", "15", "15;25"},
        {"1*;2*", "35", "1*;2*"},
        {"X*Y", "XabY", "XabY"},
        {"1,2;3,4", "15", "1,2;3,4"},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Pins);
        EXPECT_EQ(ReplaceTerminalStar(QString::fromLatin1(R.Pins), QString::fromLatin1(R.Terminal)),
                  QString::fromLatin1(R.Result));
    }
}

TEST(AvailSearch, AWindowIsNeededOutsideCheckMode)
{
    modeltest::TTestSettings Settings;
    TStringList None;
    TDrawing Drawing(&None, &None, nullptr, nullptr, false, nullptr);
    // A null window outside check mode raises an Exception; it is not answered with false, as an
    // empty search would be.
    EXPECT_THROW(FillDBPickWindow(false, nullptr, TPoint{}, nullptr, QStringLiteral("-K1"),
                                  String(), Drawing, nullptr, TAvailOptions()),
                 Exception);
}
