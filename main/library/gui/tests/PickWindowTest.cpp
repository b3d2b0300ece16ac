/*
 * Exercises the symbol pick windows and the available-names list through their public methods,
 * without a user. Tests that open a dialog modally queue a zero-delay timer first, because the
 * opening call blocks until the dialog closes. Each test that builds a window creates its settings
 * object beforehand, so the settings outlive the window. Filter rules are checked on plain
 * functions with tables of rows, and window tests then check how cells, tabs and rows react to
 * them.
 */
#include "library/gui/AvailListWindow.h"
#include "library/gui/DBPickWindow.h"
#include "library/gui/DrawGrid.h"

#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "tests/testmain/TestSupport.h"
#include "uikit/TabSet.h"
#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// Runs AInside once the modal loop of ADialog runs, then closes it.
int RunModal(QDialog& ADialog, const std::function<int()>& AOpen,
             const std::function<void()>& AInside)
{
    // Queued before AOpen, which does not return until the dialog closes, so the lambda runs
    // inside the dialog's own event loop. It captures by reference, so AOpen must really run such
    // a loop. Using ADialog as context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, &ADialog, [&] {
        // AInside goes before the reject, so it sees the selection while the dialog is still open.
        AInside();
        ADialog.reject();
    });
    return AOpen();
}

} // namespace

TEST(PickWindow, AddressRanges)
{
    struct TRow {
        const char *From, *To, *Address;
        bool Inside;
    };
    // With one end empty the range is the single given address: "" to A5 takes A5 but not A4. With
    // both ends empty everything matches. Numbers compare by value, not as text: A10 is outside
    // A1..A3, although text order would put it inside, and A9 lies within A2..A10.
    const TRow Rows[] = {
        {"", "A5", "A5", true},   {"", "A5", "A4", false},    {"", "A5", "A6", false},
        {"A1", "A3", "A2", true}, {"A1", "A3", "A10", false}, {"A2", "A10", "A9", true},
        {"", "", "Q7.1", true},   {"E1", "", "E1", true},     {"E1", "", "E2", false},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(std::string(R.From) + ".." + R.To + " " + R.Address);
        EXPECT_EQ(AddressInRange(QString::fromLatin1(R.Address),
                                 {QString::fromLatin1(R.From), QString::fromLatin1(R.To)}),
                  R.Inside);
    }
}

TEST(PickWindow, ModalOpenClampsThePreselectedCell)
{
    modeltest::TTestSettings Settings;
    TDBPickWindow W;
    for (const char* N : {"A", "B", "C"})
        W.Symbols().AddSymbol(nullptr, String(), QString::fromLatin1(N));
    // Starts at a value that no check expects, so a lambda that never ran would fail the test.
    int Seen = -2;
    // Three symbols have indexes 0 to 2, so a preselected 7 is clamped to 2. Cancelling returns -1
    // whatever cell is selected.
    EXPECT_EQ(RunModal(
                  W, [&] { return W.DoExecuteDBPickMenuModal(0, 0, 7); },
                  [&] { Seen = W.SelectedSymbol(); }),
              -1)
        << "cancelled";
    EXPECT_EQ(Seen, 2) << "beyond the cells: the last one";
    // The other end of the clamp: -1 becomes cell 0. Seen still holds 2 from the first run, so a 0
    // must come from this one.
    RunModal(
        W, [&] { return W.DoExecuteDBPickMenuModal(0, 0, -1); },
        [&] { Seen = W.SelectedSymbol(); });
    EXPECT_EQ(Seen, 0);
}

TEST(PickWindow, CellsAsXml)
{
    modeltest::TTestSettings Settings;
    TDBPickWindow W;
    // The angle brackets in the name check that the writer escapes it: the reader must give back
    // the same text.
    TDrawSymbol* S =
        W.Symbols().AddSymbol(nullptr, QStringLiteral("K<1>.SYM"), QStringLiteral("c"));
    S->SetPinNames(QStringLiteral("A1,A2"));
    S->SetOrIndex(2);
    S->SetState(3);
    S->SetSubName(QStringLiteral("1"));
    W.Symbols().AddSymbol(nullptr, QStringLiteral("X.SYM"), String())->SetIsHidden(true);
    QXmlStreamReader R(W.ToString());
    // Attributes are joined with a bar so that empty ones keep their place: the second symbol,
    // with no pins, caption or sub name, reads X.SYM||0|0||.
    QStringList Seen;
    while (!R.atEnd())
        if (R.readNext() == QXmlStreamReader::StartElement && R.name() == u"Symbol")
            Seen << R.attributes().value(QStringLiteral("LibName")).toString() + u'|' +
                        R.attributes().value(QStringLiteral("PinNames")).toString() + u'|' +
                        R.attributes().value(QStringLiteral("OrIndex")).toString() + u'|' +
                        R.attributes().value(QStringLiteral("State")).toString() + u'|' +
                        R.attributes().value(QStringLiteral("Caption")).toString() + u'|' +
                        R.attributes().value(QStringLiteral("SubName")).toString();
    // The read loop also ends on malformed XML, so the error has to be asked for separately.
    EXPECT_FALSE(R.hasError());
    EXPECT_EQ(Seen, QStringList(
                        {QStringLiteral("K<1>.SYM|A1,A2|2|3|c|1"), QStringLiteral("X.SYM||0|0||")}))
        << "hidden cells too";
}

TEST(PickWindow, MultiSymbolSectionsAndTheLastEmptyCell)
{
    modeltest::TTestSettings Settings;
    modeltest::StrokeFont();
    TStringList None;
    TDrawing Drawing(&None, &None, nullptr, nullptr, false, nullptr);
    TGdrLibType* Type = MakeGeneratedLibType(*Drawing.DefTexts(), QStringLiteral("MULTI"), 2);
    // The test keeps its own reference on the type until the release at the end.
    Type->AddRefCount();
    // Each connection lists its pin for every section, so section n takes the n-th name of both:
    // 1,2 then 3,4 then 5,6. A fourth cell follows without pins.
    Type->Connections()->GetItem(0)->PinTexts()->SetPinName(QStringLiteral("1,3,5"));
    Type->Connections()->GetItem(1)->PinTexts()->SetPinName(QStringLiteral("2,4,6"));
    TDBMultiPickWindow W;
    // Starts as true, so the rejected dialog must set it to false itself.
    bool Result = true;
    QTimer::singleShot(0, &W, [&] { W.reject(); });
    W.Execute(st_None, 4, 0, true, 0, Type, Result, st_Plc, QStringLiteral("ART"));
    EXPECT_FALSE(Result);
    ASSERT_EQ(W.Symbols().Count(), 4);
    EXPECT_EQ(W.Symbols().Item(0)->PinNames(), QStringLiteral("1,2,"));
    EXPECT_EQ(W.Symbols().Item(2)->PinNames(), QStringLiteral("5,6,"));
    EXPECT_TRUE(W.Symbols().Item(3)->PinNames().isEmpty());
    EXPECT_EQ(W.Symbols().Item(1)->MainGroupIndex(), 4);
    EXPECT_EQ(W.Symbols().Item(1)->Article(), QStringLiteral("ART"));
    // The cells built from Type are freed before the test drops its reference, and both happen
    // while Drawing still exists.
    W.Symbols().FreeSymbols(false);
    Type->ReleaseRefCount(true);
}

TEST(PickWindow, ReplacedModalWindowIsFreed)
{
    modeltest::TTestSettings Settings;
    CreateDBPickWindow(true);
    // QPointer turns null when its object is destroyed, which lets the test observe the deletion
    // without touching a dead window.
    QPointer<TDBPickWindow> First(CurrentDBPickWindow());
    CreateDBPickWindow(true);
    QPointer<TDBPickWindow> Second(CurrentDBPickWindow());
    EXPECT_NE(First.data(), Second.data());
    // An object given to deleteLater goes only when its DeferredDelete event is delivered. No
    // event loop runs here, so the test delivers those events by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(First.isNull()) << "it would live until the program ends";
    EXPECT_EQ(CurrentDBPickWindow(), Second.data());
    FreeDBPickWindows();
}

TEST(PickWindow, FloatingWindowRemembersItsDock)
{
    modeltest::TTestSettings Settings;
    EXPECT_TRUE(TDBFloatingDBPickWindow::LoadDockedInAvListWin()) << "default";
    // False is stored first because true is also the default, and reading true back would not show
    // that anything was saved.
    TDBFloatingDBPickWindow::SaveDockedInAvListWin(false);
    EXPECT_FALSE(TDBFloatingDBPickWindow::LoadDockedInAvListWin());
    TDBFloatingDBPickWindow::SaveDockedInAvListWin(true);
    EXPECT_TRUE(TDBFloatingDBPickWindow::LoadDockedInAvListWin());
}

TEST(AvailList, TextFilterKinds)
{
    struct TRow {
        TAVListSortingFilter Kind;
        const char *Caption, *Filter;
        bool Match;
    };
    // Matching ignores case. A filter longer than the caption simply does not match at the end, so
    // "K1" against "=A1-K1" fails for Ends and passes for NotEnds. lsf_FilterNone accepts any
    // caption.
    const TRow Rows[] = {
        {lsf_FilterEquls, "-K1", "-k1", true},       {lsf_FilterNotEquals, "-K1", "-k1", false},
        {lsf_FilterBegins, "=A1-K1", "=a1", true},   {lsf_FilterNotBegins, "=A1-K1", "=a1", false},
        {lsf_FilterContains, "=A1-K1", "1-k", true}, {lsf_FilterNotContains, "=A1-K1", "x", true},
        {lsf_FilterEnds, "=A1-K1", "-k1", true},     {lsf_FilterEnds, "K1", "=A1-K1", false},
        {lsf_FilterNotEnds, "K1", "=A1-K1", true},   {lsf_FilterNone, "K1", "zz", true},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(std::string(R.Caption) + " / " + R.Filter);
        EXPECT_EQ(
            AvailFilterMatch(R.Kind, QString::fromLatin1(R.Caption), QString::fromLatin1(R.Filter)),
            R.Match);
    }
}

TEST(AvailList, UpdateFormsRefuseOtherKinds)
{
    EXPECT_THROW(AvailListWindowSetUpdate(nullptr, av_Name), Exception);
    // The extra argument must suit the kind: av_All is refused with a name list but accepted
    // without one below.
    EXPECT_THROW(AvailListWindowSetUpdate(nullptr, av_All, TAvailNames{}), Exception);
    try {
        AvailListWindowSetUpdate(nullptr, av_CurList);
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Parameters missing"));
    }
    EXPECT_NO_THROW(AvailListWindowSetUpdate(nullptr, av_All)) << "no window: nothing queued";
}

TEST(AvailList, GroupsFilterHideAndSort)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TAvailListWindow W(nullptr);
    for (const char* N : {"-K10", "-K2", "-M1", "-K1"})
        W.Model().Rows().push_back({QString::fromLatin1(N), {"a", "t", "f"}, 0, 0, false});
    // The rows were pushed straight into the vector, so the model has to rebuild what it shows.
    W.Model().Rebuild();
    W.SetTextFilter(lsf_FilterBegins, QStringLiteral("-k"));
    // Reads the rows afresh on each call, so the same text can be compared before hiding and after
    // unhiding.
    const auto Groups = [&] {
        QStringList G;
        for (const TAvailRow& R : W.Model().Rows())
            G << R.Caption + u':' + QString::number(R.Group);
        return G.join(u' ');
    };
    // The filter does not remove rows: -M1, which does not begin with "-k", moves to group 90 and
    // the matches stay in 0.
    EXPECT_EQ(Groups(), QStringLiteral("-K10:0 -K2:0 -M1:90 -K1:0"));
    W.SelectRow(1);
    W.HideSelected();
    EXPECT_EQ(W.Model().Rows()[1].Group, AvailGroupHidden);
    W.ApplyTextFilter();
    EXPECT_EQ(W.Model().Rows()[1].Group, AvailGroupHidden) << "hidden rows keep their group";
    // Only -K2 is gone from view. -K10, -K1 and the non-matching -M1 remain, and the header makes
    // four.
    EXPECT_EQ(W.Model().rowCount(), 4) << "three shown rows and one group header";
    W.UnhideAll();
    EXPECT_EQ(Groups(), QStringLiteral("-K10:0 -K2:0 -M1:90 -K1:0"));
    W.ClearFilter();
    W.ColumnClick(0);
    QStringList Order;
    for (const TAvailRow& R : W.Model().Rows())
        Order << R.Caption;
    // Digits sort by value, so -K2 precedes -K10, where text order would reverse them. The click
    // reorders the stored rows themselves.
    EXPECT_EQ(Order, QStringList({"-K1", "-K2", "-K10", "-M1"})) << "natural order";
}

TEST(AvailList, OversizedWindowComesBackAt330x490)
{
    modeltest::TTestSettings Settings;
    TAvailListWindow W(nullptr);
    const QSize Screen = W.screen()->geometry().size();
    // The first size is too wide and the second too high, each with the other side small: on a
    // 1280 x 1024 screen, 690 x 300 and 200 x 1074. One excess is enough to reset both sides.
    for (const QSize S : {QSize(Screen.width() / 2 + 50, 300), QSize(200, Screen.height() + 50)}) {
        W.resize(S);
        W.CheckPos();
        EXPECT_EQ(W.size(), QSize(330, 490));
    }
    W.resize(250, 300);
    W.CheckPos();
    EXPECT_EQ(W.size(), QSize(250, 300));
}

TEST(PickWindow, PlcTabsAndTheAddressFilter)
{
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    modeltest::StrokeFont();
    TStringList None;
    TDrawing Drawing(&None, &None, nullptr, nullptr, false, nullptr);
    TGdrLibType* Type = MakeGeneratedLibType(*Drawing.DefTexts(), QStringLiteral("PLC"), 2);
    Type->AddRefCount();
    TDBFloatingDBPickWindow W;
    // The cells share one type, so each gets its own symbol type. The address is the part of the
    // pin text between "[" and "/": "I1[A5/I:IP]" gives A5.
    const auto Add = [&](TSymbolType T, const char* APins) {
        TDrawSymbol* S = W.Symbols().AddSymbol(Type, QStringLiteral("PLC"), String());
        S->SetSymbolType1(T);
        S->SetPinNames(QString::fromLatin1(APins));
    };
    Add(st_PlcRef, "");
    Add(st_Plc, "I0[A1/I:IP]");
    Add(st_Plc, "I1[A5/I:IP]");
    Add(st_Plc, "I2[A7/I:IP]");
    // Tabs follow from the cells present, so this comes after adding them. Inputs then have tab 1,
    // and the missing output tab is reported as -1.
    W.UpdateTabs();
    EXPECT_EQ(W.MenuTabs()->Tabs(), QStringList({GetLanguageText(4031), GetLanguageText(3082)}))
        << "no outputs and no other symbols: their tabs go";
    EXPECT_EQ(W.PLCTabIndex(ioInput), 1);
    EXPECT_EQ(W.PLCTabIndex(ioOutput), -1);
    W.MenuTabs()->SetTabIndex(W.PLCTabIndex(ioInput));
    // The filter is read from the controls before it is applied. On the input tab the st_PlcRef
    // cell drops out and three remain.
    W.ReadFilterFromControls();
    W.UpdateContentsUsingFilterAndTabs(W.Filter());
    EXPECT_EQ(W.Symbols().FilteredCount(), 3) << "the inputs";
    // No update call follows: changing the text alone must activate the filter and refresh the
    // cells.
    W.CmbPLCInAddressTo()->setEditText(QStringLiteral("A5"));
    EXPECT_TRUE(W.ActionFilterActive()->isChecked()) << "typing a range switches the filter on";
    EXPECT_EQ(W.Symbols().FilteredCount(), 1) << "from empty to A5: only A5";
    // Maps the first visible position in a one-column layout back to its index in the full list,
    // here 2.
    EXPECT_EQ(W.Symbols().Item(W.Symbols().GetFilteredIndex(0, 0, 1))->PLCIOAddress(),
              QStringLiteral("A5"));
    // Turning the filter off lifts the address range but keeps the input tab, so the count returns
    // to 3 and not 4.
    W.FilterOff();
    W.UpdateContentsUsingFilterAndTabs(W.Filter());
    EXPECT_EQ(W.Symbols().FilteredCount(), 3);
    W.Symbols().FreeSymbols(false);
    Type->ReleaseRefCount(true);
}
