// The developer window's listings of a generated page against a stored text (object addresses
// masked), its clear and print, and the component lister that follows the registry.

#include "dialogs/TestWindow.h"

#include "foundation/ProgramState.h"

#include "designations/ReferenceIDs.h"
#include "main/dialogs/tests/FormAnswer.h"
#include "main/dialogs/tests/PageWindowFixture.h"
#include "main/model/tests/ModelTestSupport.h"
#include "main/printing/tests/CupsTestSupport.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/Arcs.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "model/TextFont.h"
#include "model/Texts.h"
#include "platform/print/PrinterUtils.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The stored listing of the page "Sy", "Ln", "Jn", "Tx", "Ar", "Ex" and "RID" give, one button
// after the other.
const char* const ExpectedListing = R"(Symbols:
   0 @ K1 G=0  L=RELAY B=-2000,2000,2000,-2000 x,y=10000,20000 L=01 (x,y=10000,20000 S=0001 C=@ J=@) (x,y=11000,20000 S=0001 C=@ J=@)
       (x,y=12000,20000 S=0001 C=@ J=@)
Lines:
   0 P=@ S=0080 L=00 (x,y,z=10000,20000,0 S=0000 P=@ J=@) (x,y,z=0,20000,0 S=0000 P=@ J=@)
Joins:
   0 @ (x,y=10000,20000 P=@) (x,y=10000,20000 C=@)
Texts:
   0 @ x,y=1000,2000  L=03  T=Hello
DataFields:
   0 @ x,y=3000,4000  L=00  T=<Art> D=ART
Arcs:
   0 @ x,y=5000,6000  L=02  S=0  E=900  EF=100
ExtObjects:
ReferenceIDs:
Functions:
   0 @  R=0  =>  =G1 Pumps
Locations:
Products:)";

// Object addresses vary from run to run: every hexadecimal word of eight digits or more.
QStringList Masked(const QStringList& ALines)
{
    // The word boundaries and the minimum of eight digits leave the other numbers of the listing
    // alone: coordinates such as 20000 and status words such as 0001 are shorter. An eight-digit
    // coordinate in the test page would be masked too.
    static const QRegularExpression Address(QStringLiteral("\\b[0-9a-f]{8,16}\\b"));
    QStringList L;
    // Taken by value because replace() changes the string in place. Trimming also removes the
    // indentation, so the comparison does not cover leading or trailing blanks.
    for (QString Line : ALines)
        L << Line.replace(Address, QStringLiteral("@")).trimmed();
    return L;
}

// Gives the stored listing the same trimming as Masked gives the real one; without it the indented
// rows would never match.
QStringList Trimmed(const QStringList& ALines)
{
    QStringList L;
    for (const QString& Line : ALines)
        L << Line.trimmed();
    return L;
}

class TestWindowTest : public dlgtest::PageWindowTest {
protected:
    // A single page, so Page() can use index 0 in each test here.
    TestWindowTest() { MakePages({"1"}); }
    TDocPage& Page() const { return *Pages().Page(0); }
    // A relay with three pins, its first joined to the page's wire end, a text, a data field,
    // an arc and a function designation.
    TGdrSymbol* Generate()
    {
        // The fixture's wire is not wanted: a page of known objects only.
        TGdrLine* Wire = Page().Lines()->Line(0);
        // The wire's first point is put exactly where the relay's first pin will be: the symbol
        // stands at 10000,20000 and pin A1 has the offset 0,0. The other pins have offsets 1000
        // and 2000, which gives the 11000 and 12000 in the listing.
        Wire->FirstPoint()->SetPosition({10000, 20000, 0});
        Wire->LastPoint()->SetPosition({0, 20000, 0});
        auto* S = new TGdrSymbol(symtest::MakeLibType(QStringLiteral("RELAY"), st_Normal,
                                                      {{{0, 0, 0}, QStringLiteral("A1")},
                                                       {{1000, 0, 0}, QStringLiteral("A2")},
                                                       {{2000, 0, 0}, QStringLiteral("13")}}),
                                 true, true);
        S->SetPosition({10000, 20000, 0});
        S->SetLay(1);
        S->SymbolTexts()->SetName(QStringLiteral("K1"));
        Page().InsertSymbol(S);
        // Needs the symbol on the page and the wire end in place. It creates the one entry under
        // "Joins:", with a line point and a symbol connection in it.
        undotest::JoinAll(Page(), {Wire->FirstPoint(), S->Connections()->GetItem(0)});
        auto* T = new TGdrText(QStringLiteral("Hello"), 0, 25, 0, to_LB, 0, {1000, 2000, 0});
        T->SetTextType(tt_FreeText);
        T->SetLay(3);
        Page().InsertText(T);
        // A page can be without a data field list, so one is supplied before the field is
        // inserted.
        if (!Page().DataFieldList())
            Page().SetDataFields(new TDataFields);
        // A data field goes in through InsertText like an ordinary text, but is listed under
        // "DataFields:" and not under "Texts:".
        auto* F = new TDataField(QStringLiteral("<Art>"), 0, 25, 0, to_LB, 0, {3000, 4000, 0});
        F->SetDataText(QStringLiteral("ART"));
        Page().InsertText(F);
        // The angles 0 and 900 appear in the listing as S=0 and E=900. The factor 100 set below
        // appears as EF=100.
        auto* A = new TArc({5000, 6000, 0}, 1000, 0, 900, 0, 250);
        A->SetLay(2);
        A->SetEllipsFactor(100);
        Page().InsertArc(A);
        D().ReferenceIDs()
            ->List(asFunction)
            ->AddReferenceID(QStringLiteral("=G1"), QStringLiteral("Pumps"));
        return S;
    }
    // Queues the answer for the next test window, so it has to come before ShowTestWindow. AFill
    // works on the open form and AResult closes it.
    template <class F> void Answer(int AResult, F AFill)
    {
        dlgtest::AnswerForm<TTestWindow>(Answerer, AResult, AFill);
    }
};

// The listings are compared as they build up in one list box, then each way of filling it is
// checked again from an empty box.
TEST_F(TestWindowTest, ButtonsListThePageInTheirFormatsAndClearEmpties)
{
    Generate();
    Answer(0, [](TTestWindow& W) {
        // Each click appends to the box, so after seven clicks it holds seven listings in the
        // order of the buttons. DataType afterwards tells only of the last one, the designations.
        for (QToolButton* B :
             {W.SymbolBtn, W.LineBtn, W.JoinBtn, W.TextBtn, W.ArcBtn, W.ExtBtn, W.RefIDsbtn})
            B->click();
        EXPECT_EQ(Masked(W.Lines()), Trimmed(QString::fromUtf8(ExpectedListing).split(u'\n')));
        EXPECT_EQ(W.DataType, td_RefIDs);
        W.ClearBtn->click();
        EXPECT_EQ(W.ListBox->count(), 0);
        EXPECT_EQ(W.DataType, td_None);
        // All lists every object kind in its order; the library types follow the arcs.
        W.AllBtn->click();
        QStringList Heads;
        // Only the headings end in a colon, so this picks the order of the sections without
        // depending on the rows between them.
        for (const QString& L : W.Lines())
            if (L.endsWith(u':'))
                Heads << L;
        EXPECT_EQ(Heads, QStringList({"Lines:", "Symbols:", "Joins:", "Texts:", "DataFields:",
                                      "Arcs:", "LibTypes:", "ExtObjects:"}));
        W.ClearBtn->click();
        W.StatusBtn->click();
        // The first two lines are skipped. After the replacement in the expected list, all four
        // counts have to be 1: one relay, one wire, one text and one arc.
        EXPECT_EQ(W.Lines().mid(2, 4), QStringList({"Symbol Count : 1", "Lines Count : 1",
                                                    "Texts Count : 1", "Arcs Count : 0"})
                                           .replaceInStrings("Arcs Count : 0", "Arcs Count : 1"));
        W.ClearBtn->click();
        W.ChrBtn->click();
        // Sixteen rows with row 4 starting at 64 means sixteen characters a row: 4 * 16 = 64,
        // where "A" follows as 65.
        ASSERT_EQ(W.ListBox->count(), 16);
        EXPECT_TRUE(W.Lines()[4].startsWith(QStringLiteral(" 64=@  65=A ")));
    });
    ShowTestWindow(Window.get(), &D(), &Page());
    EXPECT_EQ(Answerer.Pending(), 0);
}

// Here Generate() is not called, so the page has only the fixture's wire. Both headings still
// appear, with no rows and no failure over the absent data field list.
TEST_F(TestWindowTest, TextsOfAPageWithoutDataFieldsListOnlyTheHeadsAndEscCloses)
{
    Answer(0, [](TTestWindow& W) {
        W.TextBtn->click();
        EXPECT_EQ(W.Lines(), QStringList({"Texts:", "DataFields:"}));
        // A dialog's result starts as Rejected, so it is set to Accepted first. Otherwise the
        // check after Esc would pass even if the key did nothing.
        W.setResult(QDialog::Accepted);
        QKeyEvent Esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&W, &Esc);
        EXPECT_EQ(W.result(), QDialog::Rejected);
    });
    ShowTestWindow(Window.get(), &D(), &Page());
}

TEST_F(TestWindowTest, FontTestPagesHoldEveryStrokeGlyphInColumnsAndPages)
{
    // The paper tables come from the program folder, named with its closing separator as the
    // program names it.
    const String OldProgram = ProgramFolder();
    SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
    // The program folder is global state. The guard puts it back even when one of the ASSERT lines
    // below leaves the test early.
    const auto Restore = qScopeGuard([&] { SetProgramFolder(OldProgram); });
    const TTextFont& Font = modeltest::StrokeFont();
    int Valid = 0;
    uint First = 0;
    // The counter is wider than 16 bits on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // never end the loop. Valid++ == 0 holds only for the first valid character, so First keeps
    // the lowest code.
    for (uint C = 0; C <= 0xFFFF; ++C)
        if (Font.IsCharValid(C) && Valid++ == 0)
            First = C;
    ASSERT_GT(Valid, 200);
    const int PagesBefore = Pages().Count();
    // Texts() can be null on a page that has no texts yet, here and in the sum below.
    const int TextsBefore = Page().Texts() ? Page().Texts()->Count() : 0;
    EXPECT_EQ(CreateFontTestPages(*Window), Valid);
    ASSERT_GT(Pages().Count(), PagesBefore) << "more glyphs than one page holds";
    // Starting below zero cancels the texts that were already there. With 2 old texts and 300
    // glyphs the pages hold 302, and -2 + 302 gives 300.
    int Placed = -TextsBefore;
    // Starts at the page that was last before the call, because the glyphs begin on that existing
    // page and only then go on to new ones.
    for (int I = PagesBefore - 1; I < Pages().Count(); ++I) {
        const TDocPage* P = Pages().Page(I);
        EXPECT_EQ(P->SizeName(), QStringLiteral("A4|ISOA"));
        EXPECT_EQ(P->MainRefDirection(), mr_None);
        Placed += P->Texts() ? P->Texts()->Count() : 0;
    }
    EXPECT_EQ(Placed, Valid);
    const Integer Top = Page().PageHeight() - 20000;
    const TGdrText* T = Page().Texts()->Items(TextsBefore);
    // The code is written in hexadecimal, padded with blanks to four places, and the character
    // follows: code 41 hex gives "  41: A".
    EXPECT_EQ(T->TheText(), QString::asprintf("%4x: ", First) + QChar(char16_t(First)));
    EXPECT_EQ(T->Position(), (T3DLongPoint{20000, Top, 0}));
    EXPECT_EQ(T->Lay(), 1);
    EXPECT_EQ(Page().Texts()->Items(TextsBefore + 1)->Position(),
              (T3DLongPoint{20000, Top - 20000, 0}));
    // The next column starts 30 mm to the right, at the top.
    const int PerColumn = int((Top - 20000) / 20000) + 1;
    EXPECT_EQ(Page().Texts()->Items(TextsBefore + PerColumn)->Position(),
              (T3DLongPoint{50000, Top, 0}));
}

// The loop under test runs on the calling thread, so the key that ends it has to come from inside,
// through an event filter that counts what the window receives.
TEST_F(TestWindowTest, TheStressTestDrivesTheWindowUntilEscIsHeld)
{
    Generate();
    Window->resize(800, 600);
    Window->show();
    // The page in the whole window, 0.1 mm a pixel: every object of the page in view.
    Window->DrawControl()->SetParms(TRect{0, 0, 799, 599}, TLongPoint{80000, 60000}, true, false);
    // Esc goes down once the window has had twenty mouse events.
    struct TEscAfterTwenty : QObject {
        TDocWindow* Target = nullptr;
        int Mouse = 0;
        // The order of the conditions matters: Mouse is raised only for a move or press sent to
        // the target. Testing for exactly 20 posts the key once, however many events follow. The
        // event is posted, not sent, so it arrives through the event queue, which then owns it.
        // Returning false lets the window still handle each event.
        bool eventFilter(QObject* AObject, QEvent* AEvent) override
        {
            const QEvent::Type T = AEvent->type();
            if (AObject == Target && (T == QEvent::MouseMove || T == QEvent::MouseButtonPress) &&
                ++Mouse == 20)
                QCoreApplication::postEvent(
                    Target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            return false;
        }
    } Counter;
    Counter.Target = Window.get();
    Window->installEventFilter(&Counter);
    // The cap only keeps a fault from hanging the run.
    constexpr int Cap = 1000000;
    const int Rounds = SearchThreadStressTest(*Window, Cap);
    Window->removeEventFilter(&Counter);
    EXPECT_GE(Counter.Mouse, 20);
    // A count equal to the cap would mean that the loop ran out by itself and the key was not
    // noticed.
    EXPECT_LT(Rounds, Cap) << "Esc ended it";
}

TEST_F(TestWindowTest, PrintSendsTheListToTheCurrentPrinter)
{
    // The test prints through a CUPS instance of its own and is skipped with the reason where that
    // cannot be set up.
    printtest::TPrivateCups Cups;
    if (!Cups.SkipReason().isEmpty())
        GTEST_SKIP() << Cups.SkipReason().toStdString();
    ASSERT_TRUE(Cups.MakeCurrent());
    Generate();
    Answer(0, [this](TTestWindow& W) {
        W.TextBtn->click();
        // Queued inside the callback because the print dialog opens on top of the test window,
        // while that window's own answer is still running. It must be in place before the click,
        // which waits for the dialog.
        Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
            EXPECT_EQ(R.FormClass, QStringLiteral("TPrintDialog"));
        });
        W.PrintBtn->click();
    });
    ShowTestWindow(Window.get(), &D(), &Page());
    // The print job is handled by another process, so the result has to be waited for. An empty
    // name means that no PDF came.
    const QString Pdf = Cups.WaitForPdf();
    ASSERT_FALSE(Pdf.isEmpty()) << Cups.FailReason.toStdString();
    const QString Text = printtest::PdfLayoutText(Pdf);
    EXPECT_TRUE(Text.startsWith(QStringLiteral("Texts: 0"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("T=Hello"))) << Text.toStdString();
    EXPECT_TRUE(Text.contains(QStringLiteral("D=ART"))) << Text.toStdString();
}

TEST_F(TestWindowTest, ComponentListerFollowsRenamesExistsOnceAndLetsGoWhenItsWindowCloses)
{
    // A project that manages its components.
    Window->SetDrawing(doctest::NewDrawing({}, {}, true));
    TDocPage* P = doctest::NewPage(QStringLiteral("1"));
    D().AddPage(P);
    auto* K1 = new TGdrSymbol(symtest::MakeLibType(QStringLiteral("RELAY"), st_Normal,
                                                   {{{0, 0, 0}, QStringLiteral("A1")}}),
                              true, true);
    K1->SymbolTexts()->SetName(QStringLiteral("K1"));
    P->InsertSymbol(K1);
    TElComponentNameEntities* Names = D().Components()->ComponentNameList();
    ASSERT_EQ(Names->Count(), 1);
    // Other listeners may already be registered, so the checks below compare with this number
    // instead of a fixed one.
    const int Listeners = Names->OnChangeMC().Count();
    Answer(0, [](TTestWindow& W) {
        // The menu entry is found by its caption. If none matches, nothing is triggered and the
        // null check after the window has closed fails.
        for (QAction* A : W.ToolButton1->menu()->actions())
            if (A->text() == QStringLiteral("Show components-object"))
                A->trigger();
    });
    ShowTestWindow(Window.get(), &D(), P);
    TFormComponentLister* Lister = CurrentComponentLister();
    ASSERT_NE(Lister, nullptr);
    EXPECT_EQ(Names->OnChangeMC().Count(), Listeners + 1);
    ASSERT_EQ(Lister->Tree->topLevelItemCount(), 1);
    EXPECT_EQ(Lister->Tree->topLevelItem(0)->text(0), QStringLiteral("K1"));
    ASSERT_EQ(Lister->Tree->topLevelItem(0)->childCount(), 1);
    EXPECT_TRUE(Lister->Tree->topLevelItem(0)->child(0)->text(0).startsWith(
        QStringLiteral("Component, ID")));

    // The new name is set and then reported through the page. The lister itself is not touched, so
    // "K7" can only reach its tree through the change event of the name list.
    K1->SymbolTexts()->SetName(QStringLiteral("K7"));
    P->SymbolNameChanged(K1);
    ASSERT_EQ(Lister->Tree->topLevelItemCount(), 1);
    EXPECT_EQ(Lister->Tree->topLevelItem(0)->text(0), QStringLiteral("K7"));

    EXPECT_EQ(ShowComponentLister(Window.get()), Lister) << "one lister at a time";
    // Fires the window's close event without closing the window. The lister has to be gone as the
    // current one at once and to have left the name list, or a later change would call a listener
    // that no longer exists.
    Window->OnCloseMC()->Fire(Window.get());
    EXPECT_EQ(CurrentComponentLister(), nullptr);
    EXPECT_EQ(Names->OnChangeMC().Count(), Listeners);
    // Objects given up with deleteLater() are freed only by an event loop, and none runs at the
    // end of the test, so their deletion is carried out here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
