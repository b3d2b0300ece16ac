/*
 * Drives the symbol and text standards panel inside the real options dialog and checks what the
 * user would see, what the drawing and the program settings hold and what lands in the settings
 * file. A test queues its answers first; OnList then opens the dialog and runs the test's steps on
 * the panel while it is open. The symbol browser is replaced by a function fed from the fixture,
 * while questions, typed names and new orders go to the scripted answerer. After closing, the
 * tests read the stored state, and Pending() at zero shows that the queued answers were used up.
 */
#include "options/SymbolStandardLists.h"
#include "datadialogs/DataDlgSupport.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolTypeNames.h"
#include "main/options/tests/OptionsTestSupport.h"
#include "options/DataGrid.h"
#include "options/TextStandardsPage.h"
#include "platform/rtl/IniFiles.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using namespace opttest;

namespace {

class SymbolListsTest : public OptionsTest {
protected:
    // The old program type is read before the body overwrites it.
    SymbolListsTest() : FOldType(ProgramType())
    {
        // Type 2 binds seven lists while line data is off, and the entry numbers passed to OnList
        // count on that order.
        SetProgramType(2);
        // The hook receives the list's current file in AFile and hands the choice back through its
        // arguments; false means cancelled.
        SetListSymbolBrowser([this](String& AFile, TSymbolType& AType) {
            BrowserStart << AFile;
            if (Chosen.isEmpty())
                return false;
            AFile = Chosen.takeFirst();
            AType = ChosenType;
            return true;
        });
    }
    // Runs before the base destructor frees the dialog. The browser hook captures this, so it must
    // go before the fixture does; the line data switch and the program type are global and would
    // leak into later tests.
    ~SymbolListsTest() override
    {
        SetListSymbolBrowser({});
        TDocWindow::SetDataFieldHints(false);
        SetProgramType(FOldType);
    }
    // The panel of the text and symbol standards page with the list of the entry chosen.
    void OnList(int AEntry, std::function<void(TSymbolStandardLists&)> AFill)
    {
        // Queued before ShowOptionsDialog, which runs it. The dialog closes with 0, so a change
        // found afterwards was made by the button click itself and not by accepting the dialog.
        AnswerDialog(0, [AEntry, AFill](TOptionsDialog& D) {
            TSymbolStandardLists& L = *PageOf<TTextStandardsPage>(D, 8)->SymbolPanel;
            L.SymbolDefaultBox->setCurrentIndex(AEntry);
            // Setting the index from code is no user's choice, and setting the same index again
            // signals nothing, so the handler is called directly to load the list.
            L.SymbolDefaultBoxClick();
            AFill(L);
        });
        ShowOptionsDialog(Window.get(), 8, {8});
    }
    static QStringList Entries(const QComboBox* ABox)
    {
        QStringList Items;
        for (int I = 0; I < ABox->count(); ++I)
            Items << ABox->itemText(I);
        return Items;
    }
    String Stored(const char* ASection, const String& AKey)
    {
        // Read through a new TIniFile, so the answer is what was stored and not what the settings
        // object remembers; "-" marks a missing key.
        TIniFile File(Defs()->UserFileName());
        return File.ReadString(QString::fromLatin1(ASection), AKey, QStringLiteral("-"));
    }
    void Type(const String& AText)
    {
        // Serves one request for a text, answered with 1, so a test calls this once before each
        // click that asks for a name.
        Answerer.Then(TDialogKind::TextInput, 1, [AText](TDialogRequest& R) { R.Value = AText; });
    }

    // Files the browser hands out, one per run from the front; when empty, the run counts as
    // cancelled.
    QStringList Chosen;
    // Reported together with the chosen file; a test sets another type to provoke the refusal.
    TSymbolType ChosenType = st_Head;
    // The file each browser run started with, so an empty list also proves that no browser ran.
    QStringList BrowserStart;
    int FOldType;
};

TEST_F(SymbolListsTest, TheProgramTypeAndTheLineDataSwitchDecideWhichListsAreBound)
{
    OpenWindow();
    struct Case {
        int ProgramType;
        bool LineData;
        QList<Word> Texts;
        QList<TStandardListKind> Kinds;
    };
    // Texts and kinds are compared pairwise in this order. Line data adds lk_LineDataFields before
    // the reference symbols, which move from index 6 to 7.
    const QList<Case> Cases = {
        {1, false, {2631, 2632}, {lk_None, lk_None}},
        {4,
         false,
         {2631, 2632, 1043, 1044},
         {lk_PageHeaders1, lk_PageHeaders2, lk_SignalSymbols, lk_SignalNames}},
        {2,
         false,
         {2631, 2632, 1043, 1044, 1036, 1469, 1037},
         {lk_PageHeaders1, lk_PageHeaders2, lk_SignalSymbols, lk_SignalNames, lk_JoinSignalSymbols,
          lk_SymbolDataFields, lk_ReferenceSymbols}},
        {2,
         true,
         {2631, 2632, 1043, 1044, 1036, 1469, 4693, 1037},
         {lk_PageHeaders1, lk_PageHeaders2, lk_SignalSymbols, lk_SignalNames, lk_JoinSignalSymbols,
          lk_SymbolDataFields, lk_LineDataFields, lk_ReferenceSymbols}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.ProgramType);
        // Both switches are set before the dialog opens, and it is opened anew for each case.
        SetProgramType(C.ProgramType);
        TDocWindow::SetDataFieldHints(C.LineData);
        OnList(0, [&](TSymbolStandardLists& L) {
            // Asserted, so that a wrong count ends these steps before the entries are indexed; the
            // return leaves just the lambda, and the next case still runs.
            ASSERT_EQ(L.SymbolDefaultBox->count(), C.Texts.size());
            for (int I = 0; I < C.Texts.size(); ++I) {
                EXPECT_EQ(L.SymbolDefaultBox->itemText(I), GetLanguageText(C.Texts[I]));
                L.SymbolDefaultBox->setCurrentIndex(I);
                EXPECT_EQ(L.CurrentKind(), C.Kinds[I]) << I;
            }
            // An entry without a list: the buttons do nothing (no dialog is asked).
            if (C.ProgramType == 1) {
                L.InsertBtnClick();
                L.RemoveBtnClick();
                EXPECT_TRUE(BrowserStart.isEmpty());
            }
        });
    }
}

TEST_F(SymbolListsTest, SignalNamesAreTypedOnceWrittenAtOnceAndRemovedWithoutAsking)
{
    TDocWindow& W = OpenWindow();
    // Entry 3 is lk_SignalNames for program type 2.
    OnList(3, [&](TSymbolStandardLists& L) {
        // isVisibleTo asks whether the button would show along with the panel, so the panel itself
        // need not be on screen.
        EXPECT_FALSE(L.DataListBtn->isVisibleTo(&L));
        Type(QStringLiteral("L1"));
        L.InsertBtnClick();
        Type(QStringLiteral("N"));
        L.InsertBtnClick();
        Type(QStringLiteral("l1")); // the same name in other case
        L.InsertBtnClick();
        Type(QStringLiteral("  ")); // blank: nothing
        L.InsertBtnClick();
        EXPECT_EQ(Entries(L.SelectedDefaults), (QStringList{"L1", "N"}));
        // The current entry is the one that "l1" matched, not the later "N".
        EXPECT_EQ(L.SelectedDefaults->currentText(), QStringLiteral("L1"));
        // Written before the dialog closes.
        EXPECT_EQ(Stored("SignalNames", QStringLiteral("SigName1")), QStringLiteral("N"));
        L.SelectedDefaults->setCurrentIndex(1);
        L.RemoveBtnClick(); // no question for names
        EXPECT_EQ(Entries(L.SelectedDefaults), (QStringList{"L1"}));
    });
    EXPECT_EQ(Answerer.Pending(), 0);
    // Adding and removing reached the project's drawing as well as the program settings.
    EXPECT_EQ(StringsToList(W.Drawing()->SignalNames()), (QStringList{"L1"}));
    EXPECT_EQ(StringsToList(Defs()->SigNames()), (QStringList{"L1"}));
    EXPECT_EQ(Stored("SignalNames", QStringLiteral("SigName0")), QStringLiteral("L1"));
    // Keys count from 0, so two names gave SigName0 and SigName1. With "N" removed its key must go
    // too, or a later load could bring the name back.
    EXPECT_EQ(Stored("SignalNames", QStringLiteral("SigName1")), QStringLiteral("-"));
}

TEST_F(SymbolListsTest, PageHeadersComeFromTheBrowserOfTheRightTypeAndAreRemovedOnlyWhenConfirmed)
{
    OpenWindow();
    const String Head = QStringLiteral("/lib/HEAD_A.SYM");
    const String Other = QStringLiteral("/lib/K1.SYM");
    OnList(0, [&](TSymbolStandardLists& L) {
        // Cancelled in the browser: nothing changes.
        L.InsertBtnClick();
        EXPECT_EQ(L.SelectedDefaults->count(), 0);
        Chosen = {Head};
        L.InsertBtnClick();
        EXPECT_EQ(Entries(L.SelectedDefaults), (QStringList{Head}));
        // A symbol of another type is told and not taken.
        Chosen = {Other};
        ChosenType = st_Terminal;
        String Told;
        // The message is answered while InsertBtnClick runs, so the text is copied out here and
        // checked after the click.
        Answerer.ThenMessage(1, [&](TDialogRequest& R) { Told = R.Text; });
        L.InsertBtnClick();
        // That run started at the list's current file.
        EXPECT_EQ(BrowserStart.back(), Head);
        EXPECT_TRUE(Told.contains(GetSymbolTypeName(st_Terminal)));
        EXPECT_TRUE(Told.contains(GetSymbolTypeName(st_Head)));
        EXPECT_EQ(L.SelectedDefaults->count(), 1);
        // Removing asks; No keeps the header.
        Answerer.ThenMessage(
            2, [&](TDialogRequest& R) { EXPECT_EQ(R.Text, Format(GetLanguageText(606), {Head})); });
        // Answer 2 declines and keeps the entry; the second opening below answers 1 and removes
        // it.
        L.RemoveBtnClick();
        EXPECT_EQ(L.SelectedDefaults->count(), 1);
    });
    EXPECT_EQ(Answerer.Pending(), 0);
    EXPECT_EQ(StringsToList(Defs()->PageHeaders1()), (QStringList{Head}));
    // Checks that the key is present, not the form in which the path is stored.
    EXPECT_NE(Stored("PageHeaders", QStringLiteral("PageHeader0")), QStringLiteral("-"));
    OnList(0, [&](TSymbolStandardLists& L) {
        EXPECT_EQ(Entries(L.SelectedDefaults), (QStringList{Head}));
        Answerer.ThenMessage(1);
        L.RemoveBtnClick();
        EXPECT_EQ(L.SelectedDefaults->count(), 0);
    });
    EXPECT_TRUE(StringsToList(Defs()->PageHeaders1()).isEmpty());
    EXPECT_EQ(Stored("PageHeaders", QStringLiteral("PageHeader0")), QStringLiteral("-"));
}

TEST_F(SymbolListsTest, TheReferenceSymbolsAreTwoNamesAtMost)
{
    OpenWindow();
    ChosenType = st_Reference;
    struct Case {
        const char* Setting;
        QStringList Shown;
    };
    // One name shows a blank second entry, while an empty setting shows no entries rather than two
    // blanks.
    for (const Case& C :
         {Case{"", {}}, Case{"REFA", {"REFA", ""}}, Case{"REFA;REFB", {"REFA", "REFB"}}}) {
        Defs()->SaveFixedRefSymbols(QString::fromLatin1(C.Setting));
        OnList(6, [&](TSymbolStandardLists& L) {
            EXPECT_EQ(Entries(L.SelectedDefaults), C.Shown) << C.Setting;
        });
    }
    // The loop ended with two names, so the setting goes back to one to leave a single place free.
    Defs()->SaveFixedRefSymbols(QStringLiteral("REFA"));
    OnList(6, [&](TSymbolStandardLists& L) {
        Chosen = {QStringLiteral("/lib/REFC.SYM")};
        L.InsertBtnClick();
        // Folder and extension are dropped: "/lib/REFC.SYM" becomes "REFC" and fills the blank
        // second place.
        EXPECT_EQ(Defs()->FixedRefSymbols(), QStringLiteral("REFA;REFC"));
        Answerer.ThenMessage(1,
                             [](TDialogRequest& R) { EXPECT_EQ(R.Text, GetLanguageText(1900)); });
        // Both places are taken now, so a third symbol brings the message and the setting stays as
        // it is.
        Chosen = {QStringLiteral("/lib/REFD.SYM")};
        L.InsertBtnClick();
    });
    EXPECT_EQ(Answerer.Pending(), 0);
    EXPECT_EQ(Defs()->FixedRefSymbols(), QStringLiteral("REFA;REFC"));
    EXPECT_EQ(Stored("SystemData", QStringLiteral("RefSymbols")), QStringLiteral("REFA;REFC"));
}

TEST_F(SymbolListsTest, AFieldInUseStaysAndTheOrderGoesToProjectAndProgram)
{
    TDocWindow& W = OpenWindow();
    TDrawing& D = *W.Drawing();
    // Project and program start with equal lists, so the checks at the end show that sorting and
    // removing changed both.
    ListToStrings({"Colour", "Size", "Maker"}, D.SymbolAskData());
    ListToStrings({"Colour", "Size", "Maker"}, Defs()->SymbolAskData());
    // A page field of the symbol-field range puts "Colour" in use.
    TDocPage* Page = D.Pages()->Page(0);
    if (!Page->DataFieldList())
        Page->SetDataFields(new TDataFields);
    auto* F = new TDataField(QStringLiteral("Colour"), 0, 25, 0, to_LB, 0, {0, 0, 0});
    F->SetDataNo(300);
    Page->InsertText(F);
    OnList(5, [&](TSymbolStandardLists& L) {
        EXPECT_TRUE(L.DataListBtn->isVisibleTo(&L));
        EXPECT_TRUE(L.SortListBtn->isVisibleTo(&L));
        // Not sorted: the project's order.
        EXPECT_EQ(Entries(L.SelectedDefaults), (QStringList{"Colour", "Size", "Maker"}));
        Answerer.ThenMessage(1, [](TDialogRequest& R) {
            EXPECT_EQ(R.Text, Format(GetLanguageText(1331), {QStringLiteral("Colour")}));
            EXPECT_EQ(R.DialogType, mtWarning);
        });
        // "Colour" is the current entry and the page field uses it, so the three entries stay.
        L.RemoveBtnClick();
        EXPECT_EQ(L.SelectedDefaults->count(), 3);
        // Writing R.Items plays the user's reordering, and answer 1 accepts it.
        Answerer.Then(TDialogKind::EditListOrder, 1, [](TDialogRequest& R) {
            EXPECT_EQ(R.Caption, GetLanguageTextNoHotkey(1469));
            R.Items = {"Maker", "Colour", "Size"};
        });
        L.SortListBtnClick();
        EXPECT_EQ(Entries(L.SelectedDefaults), (QStringList{"Maker", "Colour", "Size"}));
        EXPECT_EQ(L.SelectedDefaults->currentIndex(), 0);
        // A field not in use goes without a question.
        L.SelectedDefaults->setCurrentIndex(0);
        L.RemoveBtnClick();
    });
    EXPECT_EQ(Answerer.Pending(), 0);
    // Colour, Size, Maker was reordered to Maker, Colour, Size; removing the first entry leaves
    // Colour, Size.
    EXPECT_EQ(StringsToList(D.SymbolAskData()), (QStringList{"Colour", "Size"}));
    EXPECT_EQ(StringsToList(Defs()->SymbolAskData()), (QStringList{"Colour", "Size"}));
    EXPECT_EQ(Stored("SymbolDataFields", QStringLiteral("Ask0")), QStringLiteral("Colour"));
}

TEST_F(SymbolListsTest, AValueListIsKeptAsUtf16WithoutBlankLinesAndAnEmptyOneLeavesNoFile)
{
    const String File = HomeFolder() + ValueListFileName(QStringLiteral("Colour"), ".SDD");
    {
        // The block ends the file's life before the edit below, so the bytes are written out when
        // the list is read.
        QFile Old(File);
        ASSERT_TRUE(Old.open(QIODevice::WriteOnly));
        // 8-bit text with a blank line: the dialog is given the blank as an empty item, and saving
        // drops it.
        Old.write("red\r\n\r\nblue\r\n");
    }
    Answerer.Then(TDialogKind::EditListOrder, 1, [](TDialogRequest& R) {
        EXPECT_EQ(R.Caption, QStringLiteral("Colour"));
        EXPECT_EQ(R.Items, (QStringList{"red", "", "blue"}));
        EXPECT_FALSE(R.ReadOnly);
        R.Items = {"blue", "", "red"};
    });
    EditDataListFile(QStringLiteral("Colour"), QStringLiteral(".SDD"));
    QFile Now(File);
    ASSERT_TRUE(Now.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Now.readAll();
    // Closed so that no open handle hinders the second edit, which deletes the file.
    Now.close();
    ASSERT_GE(Bytes.size(), 2);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(Bytes.left(2), QByteArray("\xFF\xFE", 2));
    QStringList Lines;
    String Error;
    ASSERT_TRUE(LoadValueList(File, Lines, Error)) << Error.toStdString();
    EXPECT_EQ(Lines, (QStringList{"blue", "red"}));

    // Accepting an emptied list removes the file instead of leaving one without lines.
    Answerer.Then(TDialogKind::EditListOrder, 1, [](TDialogRequest& R) { R.Items.clear(); });
    EditDataListFile(QStringLiteral("Colour"), QStringLiteral(".SDD"));
    EXPECT_FALSE(QFile::exists(File));
    // The title list has its own name; cancelled, a new list leaves no file.
    Answerer.Then(TDialogKind::EditListOrder, 0, [](TDialogRequest& R) {
        EXPECT_TRUE(R.Items.isEmpty());
        // The file exists while the dialog is open, so cancelling has to take it away again.
        EXPECT_TRUE(QFile::exists(HomeFolder() + QStringLiteral("Title.PGD")));
    });
    EditDataListFile(GetLanguageText(176), QStringLiteral(".PGD"));
    EXPECT_FALSE(QFile::exists(HomeFolder() + QStringLiteral("Title.PGD")));
    EXPECT_EQ(Answerer.Pending(), 0);
}

} // namespace
