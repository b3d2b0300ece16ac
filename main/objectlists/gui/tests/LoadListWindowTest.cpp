/*
 * Runs list imports against a small project and checks the resulting windows, and then two dialogs
 * on their own. A test writes a list and a definition file into a temporary folder, opens them
 * through TImportProject::Open and reads the rows back with Column. No dialog waits for a user:
 * one program-wide answerer replies to message boxes and forms, so whoever installs it also has to
 * take it away again. The expected numbers follow from the three symbols and their articles that
 * the fixture sets up.
 */
#include "main/objectlists/tests/ObjectListerTestProject.h"

#include "main/objectlists/gui/tests/WindowShot.h"
#include "objectlists/gui/DBFieldSaveDialog.h"
#include "objectlists/gui/LoadListWindow.h"
#include "objectlists/gui/LoadListWindows.h"
#include "objectlists/gui/RadioSelectDialog.h"

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/Language.h"
#include "library/LibraryThreads.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"
#include "uikit/MrlPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <deque>

using namespace listimport;

namespace {

// A project with -K1 (ART-1) and -K2 (ART-2) on page A and -K3 (ART-2) on page B; message boxes
// answered from a queue (the first button when it is empty), forms by a handler.
struct TImportProject : oltest::TProject {
    TImportProject()
    {
        Symbol(A, 0)->SymbolTexts()->SetArticle("ART-1");
        Symbol(A, 1)->SymbolTexts()->SetArticle("ART-2");
        Symbol(B, 0)->SymbolTexts()->SetArticle("ART-2");
        W.ChangePage(1, false, false);
        // The answerer holds a pointer to this fixture, which is why the destructor has to replace
        // it.
        SetDialogAnswerer([this](TDialogRequest& R) {
            if (R.Kind == TDialogKind::Form) {
                R.Result = OnForm ? OnForm(R) : 0;
                return;
            }
            Shown.append(R.Text);
            // The result is the number of the button, counted from 1. A test that needs the second
            // button, such as No or Cancel, queues a 2; once the queue is used up, later boxes get
            // 1 again.
            R.Result = Answers.empty() ? 1 : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        });
    }
    ~TImportProject()
    {
        // Closed while the document window and the answerer still exist, since both are gone once
        // the fixture and its base are destroyed.
        CloseLoadListWindowsOf(W);
        SetDialogAnswerer({});
    }
    QString Write(const QString& AName, const QByteArray& AText)
    {
        Files.Write(AName, AText);
        return Files.File(AName);
    }
    // Imports AFile with the given definition and returns the new window, or nullptr when the
    // import fails. The count is compared with the one before the call, so a test may open several
    // windows in turn.
    TLoadListWindow* Open(const QString& AFile, bool ACompList, const QString& ADefinition)
    {
        TImportListRequest R;
        R.CompList = ACompList;
        R.FileName = AFile;
        R.DefinitionFile = ADefinition;
        R.Silent = true;
        const int Before = LoadListWindowCount();
        if (!ImportListFile(W, R))
            return nullptr;
        EXPECT_EQ(LoadListWindowCount(), Before + 1);
        return LastLoadListWindow();
    }
    static QStringList Column(const TLoadListWindow& AWindow, int ACol)
    {
        QStringList Out;
        for (int I = 0; I < AWindow.ListView()->topLevelItemCount(); ++I)
            Out.append(AWindow.ListView()->topLevelItem(I)->text(ACol));
        return Out;
    }
    QString CompDefinition()
    {
        // The fields name the columns of a line from left to right, so "-K1;ART-1;T" is name,
        // article and type.
        return Write("Comp.ini", "[FIELDS]\nField1=Name:61\nField2=Article:63\nField3=Type:62\n");
    }
    QString PartDefinition()
    {
        // The quantity comes first: "3;ART-2" asks for three pieces of ART-2.
        return Write("Part.ini", "[FIELDS]\nField1=Qty:69\nField2=Article:63\n");
    }

    mrltest::TempDir Files;
    QStringList Shown;
    std::deque<int> Answers;
    // While this is unset a form gets 0, which counts as cancelled.
    std::function<int(TDialogRequest&)> OnForm;
};

} // namespace

TEST(LoadListWindow, PartListShowsAllRowsAndOffersThePlacedQuantity)
{
    TImportProject P;
    TLoadListWindow* Win =
        P.Open(P.Write("parts.txt", "3;ART-2\n1;ART-1\n2;ART-X\n"), false, P.PartDefinition());
    ASSERT_TRUE(Win);
    EXPECT_TRUE(Win->isVisible());
    EXPECT_EQ(Win->windowTitle(), GetLanguageText(942) + " - parts.txt");
    EXPECT_TRUE(Win->PartlyBtn()->isHidden());
    EXPECT_TRUE(Win->GotoBtn()->isHidden());
    EXPECT_TRUE(Win->ReloadBtn()->isHidden());
    EXPECT_TRUE(Win->AllBtn()->isChecked());
    EXPECT_TRUE(Win->NumberPlacedOkAction()->isVisible());
    EXPECT_EQ(Win->LastView(), vs_All);
    // Sorted by the article column.
    EXPECT_EQ(P.Column(*Win, 1), QStringList({"ART-1", "ART-2", "ART-X"}));
    // The number in brackets is what is still to be placed. The project holds two ART-2 symbols,
    // so a quantity of 3 leaves 1; ART-1 is placed once and leaves 0; ART-X is nowhere and leaves
    // its full 2.
    EXPECT_EQ(P.Column(*Win, 0), QStringList({"1 (0)", "3 (1)", "2 (2)"}));
    // The first label counts rows with something left to place (ART-2 and ART-X), the second the
    // complete ones (ART-1).
    EXPECT_EQ(Win->StatusLabel(0)->text(), ": 2");
    EXPECT_EQ(Win->StatusLabel(1)->text(), ": 1");
    oltest::Shot(Win, "loadlistwin_parts.png");

    Win->ListView()->setCurrentItem(Win->ListView()->topLevelItem(1));
    // Accepts what is placed as the wanted quantity: ART-2 goes from 3 to 2 and its remainder from
    // 1 to 0, which makes it the second complete row.
    Win->NumberPlacedOkAction()->trigger();
    EXPECT_EQ(P.Column(*Win, 0), QStringList({"1 (0)", "2 (0)", "2 (2)"}));
    EXPECT_EQ(Win->StatusLabel(1)->text(), ": 2");

    // A complete row asks before one more is placed; No places nothing.
    P.Answers = {2};
    Win->ListView()->setCurrentItem(Win->ListView()->topLevelItem(0));
    Win->PlaceSelectedRow();
    ASSERT_EQ(P.Shown.size(), 1);
    EXPECT_EQ(P.Shown[0], GetLanguageText(1281));
    // Neither a symbol in hand nor the component list mark may remain after the refusal.
    EXPECT_FALSE(P.W.CurrentSymbol());
    EXPECT_FALSE(P.W.FromCompList());
}

TEST(LoadListWindow, ComponentListStartsWithTheRowsToPlace)
{
    TImportProject P;
    const QString Def = P.CompDefinition();
    TLoadListWindow* Win = P.Open(
        P.Write("comps.txt", "-K1;ART-1;T\n-K9;ART-9;T\n-K2;ART-2;T\n-K2;ART-2;T\n"), true, Def);
    ASSERT_TRUE(Win);
    EXPECT_TRUE(Win->PartlyBtn()->isChecked());
    EXPECT_FALSE(Win->NumberPlacedOkAction()->isVisible());
    // A symbol can satisfy one row only. The first -K2 row takes the project's -K2, so the second
    // stays vacant beside -K9, which the project does not have; -K1 and the first -K2 make up the
    // two taken rows.
    EXPECT_EQ(P.Column(*Win, 0), QStringList({"-K2", "-K9"}))
        << "the second -K2 finds its symbol claimed";
    EXPECT_EQ(Win->VacantCount(), 2);
    EXPECT_EQ(Win->TakenCount(), 2);
    EXPECT_EQ(Win->ListView()->headerItem()->text(0), GetLanguageText(63));
    EXPECT_EQ(Win->ListView()->headerItem()->text(1), GetLanguageText(64));

    Win->TakenBtn()->click();
    EXPECT_EQ(P.Column(*Win, 0), QStringList({"-K1", "-K2"}));
    Win->ListView()->setCurrentItem(Win->ListView()->topLevelItem(1));
    EXPECT_TRUE(Win->GotoBtn()->isEnabled());

    // A renamed symbol shows after the project tells of the change.
    P.Symbol(P.B, 0)->SymbolTexts()->SetName("-K9");
    // This symbol was -K3, which the list does not name. With the new name and article it matches
    // the -K9 row, so that row moves from vacant to taken.
    P.Symbol(P.B, 0)->SymbolTexts()->SetArticle("ART-9");
    bool Shown = false;
    QObject::connect(Win, &TLoadListWindow::RowsShown, [&] { Shown = true; });
    ListImportServices().ReloadListImports(P.W);
    ListImportServices().ReloadListImports(P.W);
    // The rows may change only when events are processed, so the test waits for the signal before
    // it reads them.
    ASSERT_TRUE(mrltest::WaitUntil([&] { return Shown; }));
    EXPECT_EQ(P.Column(*Win, 0), QStringList({"-K1", "-K2", "-K9"}));
    EXPECT_EQ(Win->ListView()->currentItem(), Win->ListView()->topLevelItem(1))
        << "the selected place is kept";
}

TEST(LoadListWindow, SecondWindowOpensBesideTheFirst)
{
    TImportProject P;
    const QString Def = P.PartDefinition();
    TLoadListWindow* First = P.Open(P.Write("a.txt", "1;ART-1\n"), false, Def);
    ASSERT_TRUE(First);
    First->move(100, 120);
    TLoadListWindow* Second = P.Open(P.Write("b.txt", "1;ART-2\n"), false, Def);
    ASSERT_TRUE(Second);
    const int Caption = Second->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Second);
    // The offset is 16 pixels to the right and one title bar down. With a title bar of 30 pixels,
    // a first window at (100, 120) puts the second at (116, 150). The height comes from the style,
    // so the check does not depend on the platform's look.
    EXPECT_EQ(Second->pos(), First->pos() + QPoint(16, Caption));
    EXPECT_EQ(LoadListWindowBefore(Second), First);
}

TEST(LoadListWindow, FollowsItsDocumentWindow)
{
    TImportProject P;
    // A QPointer turns null when its object is destroyed, which lets the last checks tell a
    // deleted window from a merely hidden one.
    QPointer<TLoadListWindow> Win =
        P.Open(P.Write("a.txt", "1;ART-1\n"), false, P.PartDefinition());
    ASSERT_TRUE(Win);
    P.W.OnMDIDeactivateMC()->Fire(&P.W);
    EXPECT_FALSE(Win->isVisible()) << "another document window is active";
    P.W.OnMDIActivateMC()->Fire(&P.W);
    EXPECT_TRUE(Win->isVisible());
    CloseLoadListWindowsOf(P.W);
    EXPECT_FALSE(Win);
    EXPECT_EQ(LoadListWindowCount(), 0);
}

TEST(LoadListWindow, FileChangedOnDiskOffersAReload)
{
    TImportProject P;
    const QString File = P.Write("parts.txt", "1;ART-1\n");
    TLoadListWindow* Win = P.Open(File, false, P.PartDefinition());
    ASSERT_TRUE(Win);
    ASSERT_TRUE(Win->FileWatch());
    EXPECT_TRUE(Win->TakenBtn()->isChecked()) << "a list placed completely shows what is placed";
    // In the view of placed rows the new ART-2 row, with 3 pieces missing, would not appear after
    // the reload, so the test switches to all rows.
    Win->AllBtn()->click();
    P.Write("parts.txt", "1;ART-1\n5;ART-2\n");
    // The file time has a resolution of two seconds: a later stamp makes the change certain.
    QFile F(File);
    ASSERT_TRUE(F.open(QIODevice::ReadWrite));
    F.setFileTime(QDateTime::currentDateTime().addSecs(10), QFileDevice::FileModificationTime);
    F.close();
    ASSERT_TRUE(mrltest::WaitUntil([&] {
        // The watch is woken on each pass, so the test does not depend on the watch's own timing.
        // The button is judged relative to its window, whether or not that window is on screen.
        Win->FileWatch()->Wake();
        return Win->ReloadBtn()->isVisibleTo(Win);
    }));

    P.Answers = {2};
    // The queued 2 is Cancel: the old rows stay and the button remains, so the reload can still be
    // made later.
    Win->ReloadBtn()->click();
    EXPECT_EQ(P.Column(*Win, 1), QStringList({"ART-1"})) << "Cancel keeps the old rows";
    EXPECT_TRUE(Win->ReloadBtn()->isVisibleTo(Win));
    ASSERT_EQ(P.Shown.size(), 1);
    EXPECT_TRUE(P.Shown[0].contains("parts.txt"));

    // The queue is empty again, so this question gets the first button and the file is read.
    Win->ReloadBtn()->click();
    EXPECT_EQ(P.Column(*Win, 1), QStringList({"ART-1", "ART-2"}));
    // The tool bar hides the button when it lays itself out again.
    EXPECT_TRUE(mrltest::WaitUntil([&] { return !Win->ReloadBtn()->isVisibleTo(Win); }));
}

TEST(LoadListWindow, FailedReadingOpensNoWindow)
{
    TImportProject P;
    struct TCase {
        const char* What;
        QString File;
        QString Message;
    };
    const QString Broken = P.Write("broken.xlsx", "no workbook at all");
    const TCase Cases[] = {
        {"wrong root", P.Write("list.xml", "<PartsData/>"), GetLanguageText(2738)},
        {"unreadable workbook", Broken, Format(GetLanguageText(2543), {Broken})},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        // Emptied for each case, so that the count of one below means one message per failed
        // import.
        P.Shown.clear();
        EXPECT_FALSE(P.Open(C.File, true, QString()));
        EXPECT_EQ(LoadListWindowCount(), 0);
        ASSERT_EQ(P.Shown.size(), 1);
        // Compared by its beginning, which leaves room for details after the fixed text.
        EXPECT_TRUE(P.Shown[0].startsWith(C.Message)) << P.Shown[0].toStdString();
    }

    // Cancel in the file dialog.
    QString Asked;
    // Notes which form was asked for and answers 0, as a user pressing Cancel would.
    P.OnForm = [&](TDialogRequest& R) {
        Asked = R.FormClass;
        return 0;
    };
    // No file name is given and Silent is not set, so the import has to ask for the file.
    TImportListRequest R;
    R.CompList = false;
    EXPECT_FALSE(ImportListFile(P.W, R));
    EXPECT_EQ(Asked, "TOpenDialog");
    EXPECT_EQ(LoadListWindowCount(), 0);
}

TEST(LoadListWindow, XmlListFileAsksBeforeItChangesTheProject)
{
    TImportProject P;
    const QString File = P.Write("list.xml", R"(<KORVANEDATA>
<PROJECTPROPERTIES><P name="Title" Value="From the list"/></PROJECTPROPERTIES>
<PARTSLIST><COLUMNS><C attrname="NameAT"/><C attrname="ArticleAT"/><C attrname="TypeAT"/>
<C attrname="MakerAT"/></COLUMNS>
<ROWDATA><R NameAT="-K1" ArticleAT="ART-1" TypeAT="T" MakerAT="North"/>
<R NameAT="-K8" ArticleAT="ART-8" TypeAT="T" MakerAT="South"/></ROWDATA></PARTSLIST>
</KORVANEDATA>)");
    // Answers the question about the project data with No. This refuses the title only; the parts
    // list in the same file is still read.
    P.Answers = {2};
    TLoadListWindow* Win = P.Open(File, true, P.CompDefinition());
    ASSERT_TRUE(Win);
    EXPECT_NE(P.D->Title(), "From the list") << "No leaves the title";
    // CompDefinition describes three columns, yet a fourth heading is there: the columns that the
    // file itself declares are shown.
    EXPECT_EQ(Win->ListView()->headerItem()->text(3), "Maker");
    Win->AllBtn()->click();
    EXPECT_EQ(P.Column(*Win, 0), QStringList({"-K1", "-K8"}));
}

TEST(LoadListWindow, WorkbooksOfOtherProgramsReadIntoAWindow)
{
    TImportProject P;
    const QString Def = P.PartDefinition();
    const QString Xlsx = P.Files.File("parts.xlsx");
    const QString Xls = P.Files.File("parts.xls");
    // Two rows of headings; the rows from the first one that starts with a number are read.
    mrltest::RunPython(QStringLiteral(R"(
import sys, openpyxl
book = openpyxl.Workbook()
sheet = book.active
for row in (['Parts of the pump station'], ['Quantity', 'Article'], [3, 'ART-2'], ['2', 'ART-1']):
    sheet.append(row)
book.save(sys.argv[1])
)"),
                       {Xlsx});
    mrltest::RunPython(QStringLiteral(R"(
import sys, xlwt
book = xlwt.Workbook()
sheet = book.add_sheet('Parts')
rows = (['Parts of the pump station'], ['Quantity', 'Article'], [3, 'ART-2'], ['2', 'ART-1'])
for r, row in enumerate(rows):
    for c, value in enumerate(row):
        sheet.write(r, c, value)
book.save(sys.argv[1])
)"),
                       {Xls});
    for (const QString& File : {Xlsx, Xls}) {
        SCOPED_TRACE(File.toStdString());
        TLoadListWindow* Win = P.Open(File, false, Def);
        ASSERT_TRUE(Win);
        EXPECT_EQ(P.Column(*Win, 1), QStringList({"ART-1", "ART-2"}));
        // One ART-1 of 2 and two ART-2 of 3 are placed, so one piece is left in each row.
        EXPECT_EQ(P.Column(*Win, 0), QStringList({"2 (1)", "3 (1)"}));
    }
}

TEST(LoadListWindow, ComponentsOfTheProjectPages)
{
    TImportProject P;
    TDocPage* Layout = doctest::AddNamedPage(*P.D, {"-K1", "-M1"}, pf_Normal, pt_GroundPlane);
    P.Symbol(Layout, 0)->SymbolTexts()->SetArticle("ART-1");
    P.Symbol(Layout, 1)->SymbolTexts()->SetArticle("MEC");
    auto Open = [&](TLoadListWinMode AMode) {
        TImportListRequest R;
        R.Mode = AMode;
        EXPECT_TRUE(ImportListFile(P.W, R));
        return LastLoadListWindow();
    };

    // The electrical pages' components are all placed there: the window shows what is placed.
    TLoadListWindow* Electric = Open(lm_FromDiaPages);
    ASSERT_TRUE(Electric);
    EXPECT_EQ(Electric->windowTitle(), GetLanguageText(943));
    EXPECT_TRUE(Electric->TakenBtn()->isChecked());
    EXPECT_EQ(P.Column(*Electric, 0), QStringList({"-K1", "-K2", "-K3"}));
    EXPECT_EQ(P.Column(*Electric, 1), QStringList({"ART-1", "ART-2", "ART-2"}));
    EXPECT_EQ(Electric->TakenCount(), 3);

    // The layout page's components matched against the electrical pages: -M1 is not there.
    TLoadListWindow* Mechanical = Open(lm_FromMechPage);
    ASSERT_TRUE(Mechanical);
    // -K1 is found on page A and counts as taken; -M1 stays as the one row to place.
    EXPECT_EQ(P.Column(*Mechanical, 0), QStringList({"-M1"}));
    EXPECT_EQ(Mechanical->VacantCount(), 1);
    EXPECT_EQ(Mechanical->TakenCount(), 1);
    // Without a database record the symbol menu is offered for the row.
    const TSymbolSourceServices Before = SymbolSourceServices();
    TSymbolSourceServices Sources = Before;
    int MenuOpened = 0;
    Sources.OpenSymbolMenu = [&](TDocWindow&, bool) { ++MenuOpened; };
    SetSymbolSourceServices(Sources);
    Mechanical->ListView()->setCurrentItem(Mechanical->ListView()->topLevelItem(0));
    Mechanical->PlaceSelectedRow();
    SetSymbolSourceServices(Before);
    EXPECT_EQ(MenuOpened, 1);
    EXPECT_TRUE(P.W.FromCompList());
}

TEST(LoadListWindow, LoadListOfALayoutPageGoesToWhatIsPlaced)
{
    TImportProject P;
    TDocPage* Layout = doctest::AddNamedPage(*P.D, {"-K1"}, pf_Normal, pt_GroundPlane);
    P.Symbol(Layout, 0)->SymbolTexts()->SetArticle("ART-1");
    // The page to be filled has to be the current one, because this mode compares the electrical
    // components with it.
    P.W.ChangePage(P.NumberOf(Layout), false, false);
    TImportListRequest R;
    R.Mode = lm_MechPlace;
    ASSERT_TRUE(ImportListFile(P.W, R));
    TLoadListWindow* Win = LastLoadListWindow();
    ASSERT_TRUE(Win);
    EXPECT_TRUE(Win->PartlyBtn()->isHidden());
    EXPECT_TRUE(Win->AllBtn()->isHidden());
    EXPECT_TRUE(Win->VacantBtn()->isChecked());
    // -K1 is already on the layout page, which leaves -K2 and -K3 of the three components.
    EXPECT_EQ(P.Column(*Win, 0), QStringList({"-K2", "-K3"}));
    EXPECT_EQ(Win->TakenCount(), 1);
    EXPECT_EQ(Win->VacantCount(), 2);

    // -K1 has its layout symbol: placing it goes there instead of making a second one.
    Win->TakenBtn()->click();
    ASSERT_EQ(P.Column(*Win, 0), QStringList({"-K1"}));
    Win->ListView()->setCurrentItem(Win->ListView()->topLevelItem(0));
    Win->PlaceSelectedRow();
    // The fixture's document window records each jump to an object, so one call with the layout
    // symbol and its page shows that nothing new was made.
    ASSERT_EQ(P.W.Calls.size(), 1u);
    EXPECT_EQ(P.W.Calls[0].Object, P.Symbol(Layout, 0));
    EXPECT_EQ(P.W.Calls[0].PageNo, P.NumberOf(Layout));
    EXPECT_FALSE(P.W.CurrentSymbol());

    // -K2's article is in no database: the reason is shown and nothing is in hand.
    Win->VacantBtn()->click();
    Win->ListView()->setCurrentItem(Win->ListView()->topLevelItem(0));
    Win->PlaceSelectedRow();
    ASSERT_EQ(P.Shown.size(), 1);
    EXPECT_TRUE(P.Shown[0].contains("-K2")) << P.Shown[0].toStdString();
    EXPECT_FALSE(P.W.CurrentSymbol());

    // Over every layout page, what another layout page holds counts as placed.
    TDocPage* Other = doctest::AddNamedPage(*P.D, {"-K2"}, pf_Normal, pt_GroundPlane);
    P.Symbol(Other, 0)->SymbolTexts()->SetArticle("ART-2");
    // The same request with one flag changed: -K1 on the first layout page and -K2 on the other
    // now both count, where the current page alone gave 1.
    R.AllMechPages = true;
    ASSERT_TRUE(ImportListFile(P.W, R));
    EXPECT_EQ(LastLoadListWindow()->TakenCount(), 2);
}

TEST(RadioSelectDialog, RadioChoiceLaysOutItsMessageLines)
{
    modeltest::TEnglishTexts Texts;
    int Moved = -1, Labels = 0, LineHeight = 0;
    bool CheckShown = true;
    // Measures the form while the dialog is running and keeps the values for the checks after it.
    // A failed ASSERT in here leaves the lambda only, not the test.
    SetDialogAnswerer([&](TDialogRequest& R) {
        auto* D = qobject_cast<TRadioselectDialog*>(R.Form);
        ASSERT_TRUE(D);
        EXPECT_EQ(R.FormClass, "TRadioselectDialog");
        LineHeight = D->LineHeight();
        Moved = D->RadioGroup->y() - TRadioselectDialog::GroupTop;
        Labels = int(D->MrlPanel->findChildren<QLabel*>(QRegularExpression("^Line\\d+$")).size());
        EXPECT_TRUE(D->findChild<QLabel*>("Line1"));
        EXPECT_EQ(D->findChild<QLabel*>("Line2")->text(), "second");
        CheckShown = D->CheckBox1->isVisibleTo(D);
        D->CheckBox1->setChecked(true);
        // Picks the second button, so the call has to return index 1.
        D->findChildren<QRadioButton*>()[1]->setChecked(true);
        R.Result = 1;
    });
    bool Checked = false;
    EXPECT_EQ(ExecuteRadioSelectDialog("Caption", "first&&second", "Group", {"one", "two"},
                                       QString(), Checked),
              1);
    SetDialogAnswerer({});
    EXPECT_EQ(Labels, 2);
    // "&&" separates the lines of the message. Two lines move the group down by three line
    // heights, one more than the text needs: at 16 pixels a line its top is 8 + 48 = 56.
    EXPECT_EQ(Moved, 3 * LineHeight);
    EXPECT_FALSE(CheckShown) << "a blank caption hides the check box";
    EXPECT_TRUE(Checked) << "its state is written back all the same";

    SetDialogAnswerer([](TDialogRequest& R) { R.Result = 0; });
    Checked = false;
    // Cancelling gives -1 and leaves the caller's flag as it was.
    EXPECT_EQ(ExecuteRadioSelectDialog("C", "m", "G", {"a"}, "Check", Checked), -1);
    EXPECT_FALSE(Checked);
    SetDialogAnswerer({});
}

TEST(DBFieldSaveDialog, FieldListShowsWhyAFieldIsListed)
{
    modeltest::TEnglishTexts Texts;
    // Bit 1 is the tick and the higher bits are reasons for listing the field. The first field is
    // ticked with one reason, the second has two reasons and no tick, the third has neither.
    QList<TDBFieldChoice> Choices = {{"Gone", 1 | 2}, {"Maker", 4 | 8}, {"Notes", 0}};
    SetDialogAnswerer([](TDialogRequest& R) {
        auto* D = qobject_cast<TDBFieldSaveForm*>(R.Form);
        ASSERT_TRUE(D);
        QTreeWidget* L = D->ListView;
        EXPECT_EQ(L->topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(L->topLevelItem(0)->text(1), GetLanguageText(2661));
        EXPECT_EQ(L->topLevelItem(1)->text(1), GetLanguageText(2662) + "/" + GetLanguageText(2663));
        EXPECT_EQ(L->topLevelItem(1)->checkState(0), Qt::Unchecked);
        L->topLevelItem(2)->setCheckState(0, Qt::Checked);
        R.Result = 1;
    });
    ASSERT_TRUE(ExecuteDBFieldSaveDialog(Choices));
    SetDialogAnswerer({});
    // OK rewrites the flags from the ticks alone: 1 | 2 becomes 1, 4 | 8 becomes 0, and the 0 of
    // the field ticked in the dialog becomes 1.
    EXPECT_EQ(Choices[0].Flags, 1) << "only the tick is kept";
    EXPECT_EQ(Choices[1].Flags, 0);
    EXPECT_EQ(Choices[2].Flags, 1);
}
