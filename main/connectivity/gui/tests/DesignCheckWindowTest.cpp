/*
 * Runs the design check on a small drawing and inspects the one result window that
 * DesignCheckWindow() returns. Show starts a check for a document window; the tests then change
 * the drawing or the options, refresh, and compare the lines, the status text and the selection.
 * The window is shared state, so it is deleted after each test and before the drawing it refers
 * to. Message boxes are answered by the base fixture, which collects their texts in Messages.
 */
#include "connectivity/gui/DesignCheckWindow.h"
#include "connectivity/gui/DesignCheckOptionsDialog.h"
#include "connectivity/gui/tests/DesignCheckGuiFixture.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetText.h"
#include "document/DocPage.h"
#include "foundation/Language.h"
#include "platform/rtl/Classes.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QBrush>
#include <QProcess>
#include <QTimer>
#include <QTreeWidget>

using conntest::TDesignCheckGuiTest;
using conntest::TNetFixture;

namespace {

class DesignCheckWindowTest : public TDesignCheckGuiTest {
protected:
    void TearDown() override
    {
        // Goes before the base fixture takes down the drawing, because the lines refer to its
        // objects. If the window has already closed with its owner, the pointer is null and the
        // delete does nothing.
        delete DesignCheckWindow();
        TDesignCheckGuiTest::TearDown();
    }
    // The check on demand for the window with these options.
    TDesignCheckWindow* Show(const TDesignCheckOptions& AOptions, TDocWindow* AOwner = nullptr)
    {
        TDocWindow* owner = AOwner ? AOwner : Window.get();
        // The window keeps the callback for later refreshes. Capturing this is possible because
        // TearDown deletes the window while the test object still exists.
        ShowDesignCheckWindow(owner, owner->Drawing(), AOptions, nullptr, 0, dc_DesignCheck, true,
                              1157, [this] { ++Refreshes; });
        return DesignCheckWindow();
    }
    static QStringList Texts(TDesignCheckWindow* AWindow)
    {
        QStringList texts;
        for (int i = 0; i < AWindow->Lines().Count(); ++i)
            texts << AWindow->Lines().Line(i).Text;
        return texts;
    }
    int Refreshes = 0;
};

// Runs AAction on the options dialog once its modal loop runs.
void OnOptionsDialog(std::function<void(TFormDesignCheckOptions&)> AAction)
{
    // Must be queued before the call that opens the dialog, since that call blocks until the
    // dialog closes. The timer fires inside an event loop; if the options dialog isn't the active
    // modal window yet, the action queues itself again.
    QTimer::singleShot(0, [AAction] {
        if (auto* form = qobject_cast<TFormDesignCheckOptions*>(QApplication::activeModalWidget()))
            AAction(*form);
        else
            OnOptionsDialog(AAction);
    });
}

} // namespace

TEST_F(DesignCheckWindowTest, NothingFoundShowsTheMessageAndAnEmptyWindow)
{
    TDesignCheckWindow* window = Show(Only({dcDoublePins}));
    ASSERT_NE(window, nullptr);
    // Comparing the whole list also proves that no second message appeared.
    EXPECT_EQ(Messages, QStringList{GetLanguageText(1222)});
    EXPECT_EQ(window->Lines().Count(), 0);
    EXPECT_EQ(window->StatusText(), GetLanguageText(904).replace(QStringLiteral("%d"), "0"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window->OptionsBtn->isVisible());
    EXPECT_TRUE(window->PrintBtn->isVisible()) << "the list printer is registered";
}

TEST_F(DesignCheckWindowTest, TheSameDocumentRefreshesAnotherReplaces)
{
    TDesignCheckWindow* first = Show(Only({dcMissingSymbolName}));
    // Only K1 is reported: the fixture clears its name and leaves K2 named.
    ASSERT_EQ(first->Lines().Count(), 1);
    EXPECT_EQ(first->Lines().Line(0).Object, K1);
    K2->SymbolTexts()->SetName({});
    EXPECT_EQ(Show(Only({dcMissingSymbolName})), first);
    EXPECT_EQ(first->Lines().Count(), 2);
    // The first Show opened the window and didn't count; only the second, which found it open for
    // the same document, did.
    EXPECT_EQ(Refreshes, 1) << "a refresh calls the refresh event first";

    // A QPointer becomes null when its object is destroyed, which tells a replaced window from one
    // that is merely hidden.
    QPointer<TDesignCheckWindow> old = first;
    auto other = std::make_unique<TDocWindow>();
    TDesignCheckWindow* second = Show(Only({dcMissingSymbolName}), other.get());
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(second->Owner(), other.get());
    EXPECT_TRUE(IsDesignCheckWindowShownFor(other.get(), dc_DesignCheck));
    EXPECT_FALSE(IsDesignCheckWindowShownFor(Window.get(), dc_DesignCheck));
    // The window goes with its owner.
    other.reset();
    EXPECT_EQ(DesignCheckWindow(), nullptr);
}

TEST_F(DesignCheckWindowTest, ALineWhoseObjectWentTurnsGreyGoesNowhereAndIsSavedMarked)
{
    TDesignCheckWindow* window = Show(Only({dcMissingSymbolName, dcMissingPinName}));
    ASSERT_EQ(window->Lines().Count(), 1);
    const String text = window->Lines().Line(0).Text;
    // The symbol leaves its page and a new one is placed, perhaps where it lay in memory.
    Page()->Symbols()->Dispose(K1);
    TGdrSymbol* placed = D.At(0, st_Normal, 2, 0, {60000, 0, 0}, "");
    (void)placed;
    // Must be null and not the new symbol: a line that kept the bare address could take the new
    // symbol for K1 if the memory was reused.
    EXPECT_EQ(window->Lines().Line(0).Object, nullptr);
    const QModelIndex first = window->Lines().index(0);
    EXPECT_EQ(window->Lines().data(first, Qt::DisplayRole).toString(), text);
    EXPECT_TRUE(window->Lines().data(first, Qt::ForegroundRole).isValid()) << "grey";
    window->SelectLine(0);
    // Going to a line without an object must do nothing, and must not bring an object back.
    window->GotoSelected(true);
    EXPECT_EQ(window->Lines().Line(0).Object, nullptr);

    mrltest::TempDir dir;
    const String file = dir.File(QStringLiteral("lines.txt"));
    ASSERT_TRUE(window->SaveToFile(file));
    // A separate program reads the file, so the encoding is checked without relying on the code
    // that wrote it. The script demands the bytes FF FE, the UTF-16 little-endian mark, then
    // prints the decoded lines.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\n"
                                 "raw = open(sys.argv[1], 'rb').read()\n"
                                 "assert raw[:2] == b'\\xff\\xfe', raw[:2]\n"
                                 "for line in open(sys.argv[1], encoding='utf-16').read()"
                                 ".splitlines():\n"
                                 "    print(line)\n"),
                  file});
    ASSERT_TRUE(python.waitForFinished(mrltest::WaitLimitMs));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // The saved line carries three asterisks because its object is gone. trimmed() removes the
    // line end that print adds.
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).trimmed(),
              QStringLiteral("***") + text);
}

TEST_F(DesignCheckWindowTest, ARefreshKeepsTheSelectionOrTakesTheLastLine)
{
    // With K1 already unnamed, this and the next symbol give three findings, in rows 0 to 2.
    K2->SymbolTexts()->SetName({});
    TGdrSymbol* k3 = D.At(0, st_Normal, 1, 0, {90000, 0, 0}, "");
    TDesignCheckWindow* window = Show(Only({dcMissingSymbolName}));
    ASSERT_EQ(window->Lines().Count(), 3);
    window->SelectLine(1);
    window->RefreshBtnClick();
    EXPECT_EQ(window->SelectedLine(), 1);
    window->SelectLine(2);
    k3->SymbolTexts()->SetName(QStringLiteral("K3"));
    K2->SymbolTexts()->SetName(QStringLiteral("K2"));
    // Only K1 is still unnamed, so selected row 2 no longer exists and the selection falls back to
    // the last line, row 0.
    window->RefreshBtnClick();
    EXPECT_EQ(window->Lines().Count(), 1);
    EXPECT_EQ(window->SelectedLine(), 0);
    // Nothing left to find: the check's own count says so, in the status and the list.
    K1->SymbolTexts()->SetName(QStringLiteral("K1"));
    window->RefreshBtnClick();
    const String None = GetLanguageText(904).replace(QStringLiteral("%d"), "0");
    EXPECT_EQ(window->StatusText(), None);
    // A refresh that finds nothing leaves one line with the count text, while a first run that
    // finds nothing leaves the list empty.
    ASSERT_EQ(window->Lines().Count(), 1);
    EXPECT_EQ(window->Lines().Line(0).Text, None);
}

// The check on demand reports to the main window's display with text 4046 until its last
// report; a stop there ends the run with the lines found so far, says so and ends the display.
TEST_F(DesignCheckWindowTest, TheChecksProgressCarriesItsTextAndAStopEndsTheRun)
{
    struct TReport {
        Integer Position;
        String Text;
        bool operator==(const TReport&) const = default;
    };
    std::vector<TReport> Reports;
    bool Stop = false;
    const TDesignCheckHost Old = DesignCheckHost();
    // A copy of the current host, so only the progress callback is replaced and the other services
    // keep working.
    TDesignCheckHost Recording = Old;
    Recording.Progress = [&](Integer APosition, bool& AAbort, const String& AText) {
        Reports.push_back({APosition, AText});
        // Keeps a stop that was already requested instead of overwriting it with false.
        AAbort = AAbort || Stop;
    };
    SetDesignCheckHost(Recording);
    TDesignCheckWindow* window = Show(Only({dcMissingSymbolName}));
    const String Text = GetLanguageText(4046);
    EXPECT_EQ(Reports, (std::vector<TReport>{{0, Text}, {100000, String()}}));
    EXPECT_EQ(window->Lines().Count(), 1);

    Reports.clear();
    // The callback reads Stop at each report, so the next run is stopped at its first one. The
    // closing report with the empty text must still come, or the display would stay open.
    Stop = true;
    window->RefreshBtnClick();
    EXPECT_EQ(Reports, (std::vector<TReport>{{0, Text}, {100000, String()}}));
    // The count is 0 although K1 still has no name, because the stop came before the symbols were
    // looked at.
    EXPECT_EQ(window->StatusText(), NetText(63500, {0})) << "stopped before the symbols";
    // The recording callback refers to local variables, so it must be replaced before this test
    // returns.
    SetDesignCheckHost(Old);
}

TEST_F(DesignCheckWindowTest, CancelledOptionsAreNotRunOkOnesAreSavedAndRun)
{
    TDesignCheckWindow* window = Show(Only({dcMissingSymbolName}));
    ASSERT_EQ(window->Lines().Count(), 1);
    const auto untick = [](TFormDesignCheckOptions& AForm) {
        AForm.ItemOf(dcMissingSymbolName)->setCheckState(0, Qt::Unchecked);
    };
    OnOptionsDialog([untick](TFormDesignCheckOptions& AForm) {
        untick(AForm);
        AForm.reject();
    });
    window->OptionsBtnClick();
    EXPECT_TRUE(window->Options().CheckKinds.Contains(dcMissingSymbolName));
    // Cancelling starts no check, so a refresh is needed to show that the old options are still
    // the ones in use.
    window->RefreshBtnClick();
    EXPECT_EQ(window->Lines().Count(), 1) << "the cancelled options are not run";

    OnOptionsDialog([untick](TFormDesignCheckOptions& AForm) {
        untick(AForm);
        AForm.accept();
    });
    window->OptionsBtnClick();
    EXPECT_FALSE(window->Options().CheckKinds.Contains(dcMissingSymbolName));
    EXPECT_EQ(window->Lines().Count(), 1) << "nothing found: the one line says so";
    // K1's finding would also make one line; the null object shows that this is the count text
    // instead.
    EXPECT_EQ(window->Lines().Line(0).Object, nullptr);
    // Loaded afresh from the settings, to prove that accepting stored the options and didn't just
    // change the window's copy.
    TDesignCheckOptions saved;
    saved.Load(*Defs());
    EXPECT_FALSE(saved.CheckKinds.Contains(dcMissingSymbolName));
}

TEST_F(DesignCheckWindowTest, CheckingTheNetAtAPointEmptiesTheOpenList)
{
    // K1:1 is a net of its own: nothing to report.
    TStringList errors;
    errors.AddObject(QStringLiteral("an error"), K2);
    // Shows a ready-made list of errors instead of running kinds, hence the empty options. A list
    // of this type offers no refresh button.
    ShowDesignCheckWindow(Window.get(), Drawing(), TDesignCheckOptions::Empty(), &errors, 1,
                          dc_ErrorList, true, 1482, {});
    TDesignCheckWindow* window = DesignCheckWindow();
    ASSERT_EQ(window->Lines().Count(), 1);
    EXPECT_FALSE(window->RefreshBtn->isVisible());
    // Starts at a value that neither expected outcome uses, so a call that left it unset would
    // fail the test.
    int result = -1;
    auto net =
        CheckNetAtPoint(Window.get(), Drawing(), Page(), K1, TNetFixture::Conn(K1, 0), result);
    // 0 goes with a net that was returned, 2 with none; both mean that nothing was wrong.
    EXPECT_EQ(result, net ? 0 : 2) << "no errors";
    EXPECT_EQ(DesignCheckWindow(), window);
    EXPECT_EQ(window->Lines().Count(), 0);
    EXPECT_EQ(window->StatusText(), GetLanguageText(904).replace(QStringLiteral("%d"), "0"));
}

// Until options were saved the check runs the listed design errors; saved options, even none,
// are kept as they are.
TEST_F(DesignCheckWindowTest, WithNothingSavedTheDesignErrorsRun)
{
    const TDesignCheckOptions first = SettingsCheckOptions(*Defs());
    EXPECT_EQ(first.CheckKinds, ListedErrorKinds());
    for (const TDesignCheckKind kind : {dcMissingSymbolName, dcDoublePins, dcNetBrokenNet})
        EXPECT_TRUE(first.CheckKinds.Contains(kind)) << kind;
    for (const TDesignCheckKind kind : {dcNotConnectedPin, dcDravo3DNonUniqueName, dcParkedSignal})
        EXPECT_FALSE(first.CheckKinds.Contains(kind)) << kind;
    TDesignCheckWindow* window = Show(first);
    bool k1Found = false;
    // Other errors may be listed as well, so K1's line is searched for by object and opening text
    // rather than expected in a fixed row.
    for (int i = 0; i < window->Lines().Count(); ++i)
        k1Found = k1Found || (window->Lines().Line(i).Object == K1 &&
                              window->Lines().Line(i).Text.startsWith(GetLanguageText(1161)));
    EXPECT_TRUE(k1Found) << Texts(window).join(u'\n').toStdString();

    // The check writes its options back; the options dialog then takes every kind away.
    first.Save(*Defs());
    EXPECT_EQ(SettingsCheckOptions(*Defs()).CheckKinds, first.CheckKinds);
    TDesignCheckOptions none = first;
    // An empty set that was saved must be told apart from nothing saved, or unchecking every kind
    // would bring the default errors back.
    none.CheckKinds = {};
    none.Save(*Defs());
    EXPECT_TRUE(SettingsCheckOptions(*Defs()).CheckKinds.Empty());
}

// A window without a stored place opens inside the right edge of its drawing; it hides while
// another document window is active and comes back, with its lines, with its own.
TEST_F(DesignCheckWindowTest, OpensBesideTheDrawingAndFollowsItsProject)
{
    Window->setGeometry(100, 150, 900, 700);
    Window->show();
    QWidget probe;
    probe.resize(300, 200);
    PlaceBesideDrawing(probe, *Window);
    const QRect drawing(Window->mapToGlobal(QPoint(0, 0)), Window->size());
    EXPECT_TRUE(drawing.contains(probe.frameGeometry())) << "inside the drawing";
    // With the geometry set above, the drawing's right edge is 100 + 900 - 1 = 999, so the
    // window's frame ends at 975.
    EXPECT_EQ(probe.frameGeometry().right(), drawing.right() - 24);
    EXPECT_EQ(probe.frameGeometry().center().y(), drawing.center().y());
    // A drawing lower than the window: from its top.
    Window->resize(900, 100);
    // The drawing is now 100 high and the window at least 200. Centred, the window would begin
    // above the drawing, so its top is aligned instead.
    PlaceBesideDrawing(probe, *Window);
    EXPECT_EQ(probe.frameGeometry().top(), Window->mapToGlobal(QPoint(0, 0)).y());

    TDesignCheckWindow* window = Show(Only({dcMissingSymbolName}));
    const QStringList lines = Texts(window);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(window->isVisible());

    auto other = std::make_unique<TDocWindow>();
    // Activation is given all document windows, so that the result window of the one that is no
    // longer active can be hidden.
    const std::vector<TDocWindow*> all{Window.get(), other.get()};
    other->MDIActivate(all);
    EXPECT_EQ(DesignCheckWindow(), window) << "hidden, not closed";
    EXPECT_FALSE(window->isVisible());
    Window->MDIActivate(all);
    EXPECT_TRUE(window->isVisible());
    // Compared with the texts taken before hiding, so the window must come back with its old
    // findings.
    EXPECT_EQ(Texts(window), lines);
}
