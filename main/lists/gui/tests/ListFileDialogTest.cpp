// The list file output dialog on a drawn project, driven through its controls.

#include "lists/gui/ListFileDialog.h"

#include "connectivity/NetFileIO.h"
#include "connectivity/tests/NetFixture.h"
#include "designations/ProjectCallbacks.h"
#include "foundation/CodePage.h"
#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "lists/gui/DataFieldOptions.h"
#include "main/lists/tests/ListPagesFixture.h"
#include "platform/rtl/Classes.h"
#include "symbols/IOStatus.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using conntest::TNetFixture;
using liststest::ListPagesTest;

namespace {

// Gives every test a window with a drawn project of three terminals, -X1 to -X3. A test hands its
// steps to OnForm and then calls ShowFileListDialog, which runs them on the open form. Error
// messages, questions and proposed texts are collected on the way, so the test can check them
// afterwards.
class ListFileDialogTest : public ListPagesTest {
protected:
    ListFileDialogTest()
    {
        SetProgramCodePage(1252);
        // The lambda holds this, so the destructor has to take it out again before the fixture is
        // gone.
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
        for (int i = 0; i < 3; ++i) {
            const int y = 100000 + i * 20000;
            TGdrSymbol* t =
                Net.Place(0, st_Terminal, 2, {100000, y, 0}, QStringLiteral("-X%1").arg(i + 1), "");
            TNetFixture::Conn(t, 0)->SetIOStatusIndex(0x12);
            TNetFixture::Conn(t, 1)->SetIOStatusIndex(0x22);
        }
        // Joined while Net still holds the drawing; the next line moves it into the window, after
        // which nothing more can be placed through Net.
        Net.Join();
        Window->SetDrawing(std::move(Net.Drawing));
        // Page 1 is no terminal list page, which FieldsAreTakenFromTheListPage relies on for its
        // first opening.
        Window->ChangePage(1, false, false);
    }
    ~ListFileDialogTest() override
    {
        SetErrorMessageProc(nullptr);
        SetProgramCodePage(0);
    }
    // Answers the form with what AUse does to it, and the message boxes with Answers.
    void OnForm(std::function<void(TFileListDialog&)> AUse)
    {
        // Stays installed until the next OnForm replaces it, and holds a copy of AUse. Whatever
        // AUse captures by reference must live until ShowFileListDialog has returned.
        SetDialogAnswerer([this, AUse](TDialogRequest& R) {
            if (R.Kind == TDialogKind::Form) {
                auto* dialog = qobject_cast<TFileListDialog*>(R.Form);
                ASSERT_NE(dialog, nullptr);
                AUse(*dialog);
                // Read after AUse, since the buttons clicked there decide the outcome: 1 when the
                // form was accepted, else 2.
                R.Result = dialog->result() == QDialog::Accepted ? 1 : 2;
                return;
            }
            if (R.Kind == TDialogKind::TextInput) {
                Proposed << R.Value;
                // Set before the input is taken from the list. The other way round the last input
                // would be reported as cancelled.
                R.Result = Inputs.empty() ? 0 : 1;
                if (!Inputs.empty())
                    R.Value = Inputs.takeFirst();
                return;
            }
            Asked.push_back(R.Text);
            // Without a prepared answer a question gets 3, Cancel. Every question is noted in
            // Asked, so an unexpected one can be seen.
            R.Result = Answers.empty() ? 3 : Answers.front();
            if (!Answers.empty())
                Answers.pop_front();
        });
    }
    static void Choose(QListWidget* AList, const std::vector<int>& ARows)
    {
        // Cleared first, so that just the given rows are selected; in which order they are given
        // makes no difference to the selection.
        AList->clearSelection();
        for (const int row : ARows)
            AList->item(row)->setSelected(true);
    }

    // A press on row ASource of AFrom and the button up over ATo: on row ATarget, or below the
    // last row for -1. Like the real mouse, the release goes to the box that was pressed.
    static void Drag(QListWidget* AFrom, int ASource, QListWidget* ATo, int ATarget)
    {
        // A list widget receives its mouse events at the viewport, and visualItemRect counts in
        // the viewport's coordinates too.
        QWidget* from = AFrom->viewport();
        const QPoint press = AFrom->visualItemRect(AFrom->item(ASource)).center();
        // For -1 the point lies two pixels above the lower edge. It is below the last row only if
        // the box is higher than its rows, so the form needs a proper size first.
        const QPoint drop = ATarget >= 0 ? ATo->visualItemRect(ATo->item(ATarget)).center()
                                         : QPoint(4, ATo->viewport()->height() - 2);
        const QPoint global = ATo->viewport()->mapToGlobal(drop);
        // The release is given in the coordinates of the box that was pressed and may lie outside
        // it; the global position tells where the button really went up.
        const QPoint local = from->mapFromGlobal(global);
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(press),
                         QPointF(from->mapToGlobal(press)), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(from, &down);
        // The button that goes up is named as the cause, but it no longer counts among the buttons
        // held down, hence NoButton.
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(local), QPointF(global), Qt::LeftButton,
                       Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(from, &up);
    }
    static QStringList Names(const TDataOptionsList& AFields)
    {
        QStringList names;
        for (const TDataOptions& field : AFields)
            names << field.DisplayName();
        return names;
    }

    TNetFixture Net{1};
    mrltest::TempDir Dir;
    QStringList Messages;
    QStringList Inputs;   // answers of the text inputs, in order
    QStringList Proposed; // what the text inputs proposed
};

TEST_F(ListFileDialogTest, ChosenColumnsAreWrittenAsTheFormatSays)
{
    String file = Dir.File(QStringLiteral("terminals.txt"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        // The proposal is made from the name passed in: "terminals.txt" gets "-TRM" for the kind
        // of list and the extension of the separated format.
        EXPECT_EQ(D.ListFileBox->text(), Dir.File(QStringLiteral("terminals-TRM.CSV")));
        Choose(D.SrcList, {0});
        D.IncludeBtn->click();
        D.FormatItems[int(TListFileFormat::Fixed)]->click();
        EXPECT_TRUE(D.ListFileBox->text().endsWith(QLatin1String("-TRM.TXT")));
        // Fixed width adds the column's width to its name in the list of chosen fields, here 16.
        EXPECT_EQ(D.DstList->item(0)->text(), D.SrcList->item(0)->text() + "  (16)");
        // Switched back before OK, so that the separated file is written, under the CSV name
        // expected below.
        D.FormatItems[int(TListFileFormat::Separated)]->click();
        D.OKBtn->click();
    });
    ASSERT_TRUE(ShowFileListDialog(*Window, pf_Term, file, definition));
    // Both strings are also results: the name really used, and "*.tff" for a definition without a
    // file of its own.
    EXPECT_EQ(file, Dir.File(QStringLiteral("terminals-TRM.CSV")));
    EXPECT_EQ(definition, "*.tff");
    // One chosen column gives one line for each terminal, ended by CR LF, without a header line.
    EXPECT_EQ(Dir.Read(QStringLiteral("terminals-TRM.CSV")), "-X1\r\n-X2\r\n-X3\r\n");
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    // Written without a definition file: no question about keeping one under "*.tff".
    EXPECT_TRUE(Asked.empty()) << Asked.front().toStdString();
}

// Fields chosen without a definition file of their own are kept for the next opening of the
// dialog for the same kind of list; closing asks nothing (there is no file to save to).
TEST_F(ListFileDialogTest, ChoicesWithoutADefinitionFileAreKeptForTheNextOpening)
{
    // Points the home folder at the test's directory. Old is initialized before the constructor's
    // body changes the folder, and the destructor puts it back on every way out of the test.
    struct THome {
        String Old = HomeFolder();
        explicit THome(const String& AFolder) { SetHomeFolder(AFolder); }
        ~THome() { SetHomeFolder(Old); }
    } Home(Dir.Path() + u'/');
    String file = Dir.File(QStringLiteral("t.csv"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        Choose(D.SrcList, {1, 0});
        D.IncludeBtn->click();
        D.FormatItems[int(TListFileFormat::Spreadsheet)]->click();
        // Closed, not confirmed: the call returns false and the choices have to be kept all the
        // same.
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    EXPECT_TRUE(Asked.empty()) << Asked.front().toStdString();
    EXPECT_EQ(definition, "*.tff") << "still no definition file of the user's";
    QStringList Kept;
    OnForm([&](TFileListDialog& D) {
        // Copied out inside the callback, because the form is at hand only while it runs.
        Kept = Names(D.Definition.Fields);
        EXPECT_TRUE(D.FormatItems[int(TListFileFormat::Spreadsheet)]->isChecked());
        // The kept format also decides the proposed name: "t.csv" becomes "t-TRM.XLSX".
        EXPECT_EQ(D.ListFileBox->text(), Dir.File(QStringLiteral("t-TRM.XLSX")));
        EXPECT_TRUE(D.Definition.IsNew());
        EXPECT_EQ(D.FormatFileLbl->text(), GetLanguageText(122));
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    EXPECT_EQ(Kept.size(), 2);
    EXPECT_TRUE(Asked.empty());
    // Another kind of list has choices of its own.
    OnForm([&](TFileListDialog& D) {
        // The two fields were kept for terminal lists, so a cable list has to start without any.
        EXPECT_TRUE(D.Definition.Fields.empty());
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Cable, file, definition));
}

TEST_F(ListFileDialogTest, ButtonsTabsAndTheUnsavedQuestion)
{
    String file = Dir.File(QStringLiteral("t.csv"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        // Three candidates: ">" until six are chosen.
        D.SrcData.resize(3);
        // Going to the other tab and back fills the source list again from the shortened
        // candidates. This must not count as a change of the definition, as the next check says.
        D.ShowTab(1);
        D.ShowTab(0);
        EXPECT_TRUE(D.Definition.Saved());
        ASSERT_EQ(D.SrcList->count(), 3);
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(D.IncludeBtn->isEnabled()) << i;
            // i % 3 takes each candidate twice, so a field may be chosen more than once. With the
            // sixth field both buttons go off.
            Choose(D.SrcList, {i % 3});
            D.IncludeBtn->click();
        }
        EXPECT_FALSE(D.IncludeBtn->isEnabled());
        EXPECT_FALSE(D.IncAllBtn->isEnabled());
        EXPECT_FALSE(D.Definition.Saved());
        // New, and Cancel in the question: every field stays.
        Answers = {3};
        // The answer has to be ready before the click, since the question is asked and answered
        // while the click is handled.
        D.NewBtn->click();
        EXPECT_EQ(D.DstList->count(), 6);
        EXPECT_EQ(D.Definition.Fields.size(), 6u);
        // Saved through the question, New empties the lists.
        Answers = {2};
        D.NewBtn->click();
        EXPECT_EQ(D.DstList->count(), 0);
        D.TabControl->setCurrentIndex(1);
        // The second tab offers the header's candidates instead of the columns'.
        EXPECT_EQ(D.SrcList->count(), int(D.SrcHeader.size()));
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    // Both questions came from the New button; closing the emptied definition asks none.
    EXPECT_EQ(Asked.size(), 2u);
}

TEST_F(ListFileDialogTest, ADefinitionIsOpenedAndSaved)
{
    const QString defFile = Dir.File(QStringLiteral("t.tff"));
    String file = Dir.File(QStringLiteral("t.csv"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        Choose(D.SrcList, {0, 1});
        D.IncludeBtn->click();
        D.FormatItems[int(TListFileFormat::Xml)]->click();
        // Saving makes the definition unchanged again, so closing asks nothing. The path is handed
        // back through the parameter even though the dialog was not confirmed.
        EXPECT_TRUE(D.SaveDefinition(defFile));
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    EXPECT_EQ(definition, defFile);
    // The second opening gets the path from the first and loads the file: two fields, the XML
    // format and nothing unsaved.
    OnForm([&](TFileListDialog& D) {
        EXPECT_EQ(D.DstList->count(), 2);
        EXPECT_TRUE(D.FormatItems[int(TListFileFormat::Xml)]->isChecked());
        EXPECT_TRUE(D.Definition.Saved());
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    EXPECT_TRUE(Asked.empty());
}

// The label names the definition file, none before one is saved; choosing the workbook keeps a
// typed name that has its extension as it was typed.
TEST_F(ListFileDialogTest, TheDefinitionAndATypedNameAreShownAsTheyAre)
{
    const QString defFile = Dir.File(QStringLiteral("parts.tff"));
    String file = Dir.File(QStringLiteral("t.csv"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        EXPECT_EQ(D.FormatFileLbl->text(), GetLanguageText(122));
        D.ListFileBox->setText(Dir.File(QStringLiteral("new-parts.xlsx")));
        D.FormatItems[int(TListFileFormat::Spreadsheet)]->click();
        // Since the extension already fits, neither its small letters are changed nor "-TRM"
        // added.
        EXPECT_EQ(D.ListFileBox->text(), Dir.File(QStringLiteral("new-parts.xlsx")));
        D.FormatItems[int(TListFileFormat::Separated)]->click();
        // The extension no longer fits and is replaced; the typed name before it stays.
        EXPECT_EQ(D.ListFileBox->text(), Dir.File(QStringLiteral("new-parts.CSV")));
        Choose(D.SrcList, {0});
        D.IncludeBtn->click();
        ASSERT_TRUE(D.SaveDefinition(defFile));
        // The label shortens the path in its middle.
        const QString shown = D.FormatFileLbl->text();
        // Only the beginning and the end can be compared, as the middle may be left out. An
        // asterisk would mean that "*.tff" is shown in place of the saved file.
        EXPECT_TRUE(shown.startsWith(Dir.File(QString()).left(4)) && shown.endsWith(".tff") &&
                    !shown.contains(u'*'))
            << shown.toStdString();
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
}

TEST_F(ListFileDialogTest, FieldsAreDraggedAndTheirOptionsWrittenBack)
{
    String file = Dir.File(QStringLiteral("t.csv"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        // Drag works with real positions: the form needs a size that leaves room below the last
        // rows, and the layout has to be carried out before the first drag.
        D.resize(1000, 760);
        D.show();
        QApplication::processEvents();
        const String first = D.SrcData[0].DisplayName();
        const String second = D.SrcData[1].DisplayName();
        Drag(D.SrcList, 0, D.DstList, -1); // a copy at the end
        Drag(D.SrcList, 1, D.DstList, 0);  // a copy before the first
        EXPECT_EQ(Names(D.Definition.Fields), QStringList({second, first}));
        EXPECT_EQ(D.SrcList->count(), int(D.SrcData.size())); // the candidates stay
        EXPECT_FALSE(D.Definition.Saved());
        // Row 0 dropped on row 1 takes the place behind it, so second, first becomes first,
        // second.
        Drag(D.DstList, 0, D.DstList, 1); // moved onto the other
        EXPECT_EQ(Names(D.Definition.Fields), QStringList({first, second}));
        Drag(D.DstList, 1, D.DstList, -1); // below the last in its own box: no drop
        EXPECT_EQ(Names(D.Definition.Fields), QStringList({first, second}));
        // Dropping a chosen field on the source list removes it from the definition.
        Drag(D.DstList, 1, D.SrcList, 0); // back to the candidates: gone
        EXPECT_EQ(Names(D.Definition.Fields), QStringList({first}));

        // The option controls show the selected field and write a click back into it.
        D.DstList->setCurrentRow(0);
        EXPECT_EQ(D.OptionPanel->DataNo(), D.Definition.Fields[0].DataNo());
        QCheckBox* box = nullptr;
        // Which boxes are shown depends on the data number, so the first visible one of these four
        // is taken instead of a fixed one.
        for (QCheckBox* b : {D.OptionPanel->Option1Chk, D.OptionPanel->Option2Chk,
                             D.OptionPanel->Option3Chk, D.OptionPanel->Option4Chk})
            if (!box && b->isVisibleTo(D.OptionPanel))
                box = b;
        ASSERT_NE(box, nullptr) << "no option box for data number " << D.OptionPanel->DataNo();
        const Byte before = D.Definition.Fields[0].Options();
        // Set before the click, which is to write the line break bit 16 into the field together
        // with the option.
        D.KeepLineBreakChk->setChecked(true);
        box->click();
        const Byte after = D.Definition.Fields[0].Options();
        // Bit 16 is masked out on both sides, so the difference has to come from the clicked box
        // and not from the line break setting.
        EXPECT_NE(after & ~16, before & ~16);
        EXPECT_TRUE(after & 16); // line breaks kept as the box says
        // Shown again from the field after another selection.
        D.DstList->clearSelection();
        D.DstList->setCurrentRow(-1);
        // Without a selected field the panel falls back to data number 0. Selecting the row again
        // then proves that the options come from the field and not from controls left as they
        // were.
        EXPECT_EQ(D.OptionPanel->DataNo(), 0);
        D.DstList->setCurrentRow(0);
        EXPECT_EQ(D.OptionPanel->Read().Options & ~16, after & ~16);
        D.CloseBtn->click();
    });
    // An answer is kept ready in case closing asks about the changed definition; without one
    // OnForm would answer 3.
    Answers = {2};
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
}

TEST_F(ListFileDialogTest, FieldsAreTakenFromTheListPage)
{
    TDocPage* page = AddListPage(pf_Term, 2, {100, 105, 110});
    std::vector<TDataField*> line = page->GetDataFieldLine();
    ASSERT_EQ(line.size(), 3u);
    line[0]->SetTheText(QStringLiteral("Terminal"));
    // This text decides the column's width: six characters and 2 give 8. The fields left without a
    // text get 16.
    line[0]->SetDataText(QStringLiteral("abcdef"));
    line[1]->SetTheText(QStringLiteral("Pin"));
    line[2]->SetTheText(QStringLiteral("Device"));
    line[2]->SetOptions(8);
    // ChangePage is given one more than PageOf returns.
    const int pageNo = PageOf(page) + 1;
    String file = Dir.File(QStringLiteral("t.csv"));
    String definition;
    // Not on a terminal list page: no button.
    OnForm([&](TFileListDialog& D) {
        EXPECT_TRUE(D.AsPageBtn->isHidden());
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    Window->ChangePage(pageNo, false, false);
    OnForm([&](TFileListDialog& D) {
        EXPECT_FALSE(D.AsPageBtn->isHidden());
        // A header field is chosen first, so that the empty header further down shows that the
        // button replaces the whole definition and not just its columns.
        D.TabControl->setCurrentIndex(1);
        Choose(D.SrcList, {0});
        D.IncludeBtn->click();
        // Takes over names, data numbers, widths and options of the page's line, and goes back to
        // the first tab.
        D.AsPageBtn->click();
        EXPECT_EQ(D.TabControl->currentIndex(), 0);
        EXPECT_TRUE(D.Definition.HeaderFields.empty());
        // An ASSERT, because the checks below index the three fields.
        ASSERT_EQ(Names(D.Definition.Fields), QStringList({"Terminal", "Pin", "Device"}));
        EXPECT_EQ(D.Definition.Fields[0].DataNo(), 100);
        EXPECT_EQ(D.Definition.Fields[0].FieldWidth(), 8); // "abcdef" and 2
        EXPECT_EQ(D.Definition.Fields[1].FieldWidth(), 16);
        EXPECT_EQ(D.Definition.Fields[2].Options(), 8);
        EXPECT_TRUE(D.FormatItems[int(TListFileFormat::Fixed)]->isChecked());
        EXPECT_TRUE(D.HeaderChk->isChecked());
        EXPECT_TRUE(D.ColOptChk->isChecked());
        EXPECT_TRUE(D.ListFileBox->text().endsWith(QLatin1String(".TXT")));
        // The fields taken over count neither as unsaved nor as a file of the user's, so closing
        // asks nothing.
        EXPECT_TRUE(D.Definition.Saved());
        EXPECT_TRUE(D.Definition.IsNew());
        EXPECT_EQ(D.FormatFileName(), "*.tff");
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    EXPECT_TRUE(Asked.empty());
}

TEST_F(ListFileDialogTest, TheNetListOptionsGoIntoTheMaster)
{
    struct TCase {
        bool Confirmed;
        int Sort;
        bool Exclude;
        // Whether the definition is expected to count as saved after the options were asked for.
        bool Saved;
    };
    // Confirmed new values leave the definition unsaved. Cancelled ones are not taken, and
    // confirming the values it already had changes nothing, so both of these leave it saved.
    for (const TCase& c :
         {TCase{true, 2, true, false}, TCase{false, 2, true, true}, TCase{true, 0, false, true}}) {
        // Stands in for the options' own dialog: it checks the values offered, changes them only
        // for a confirmed case, and its result tells whether it was confirmed.
        SetNetFileOptionsHook([&](int& ASort, bool& AExclude, bool& AComplete) {
            EXPECT_EQ(ASort, 0);
            EXPECT_FALSE(AExclude);
            EXPECT_FALSE(AComplete);
            if (c.Confirmed) {
                ASort = c.Sort;
                AExclude = c.Exclude;
            }
            return c.Confirmed;
        });
        String file = Dir.File(QStringLiteral("n.csv"));
        String definition;
        OnForm([&](TFileListDialog& D) {
            // A fresh definition: the last case's choices were kept for this opening.
            D.NewBtn->click();
            D.SetupBtn->click();
            auto* master = dynamic_cast<TConnMaster*>(D.Definition.Master());
            ASSERT_NE(master, nullptr);
            // The sort choice is kept as the master's data number; after a cancel it is still 0.
            EXPECT_EQ(master->DataNo(), c.Confirmed ? c.Sort : 0);
            EXPECT_EQ(master->ExcludeCables(), c.Confirmed && c.Exclude);
            EXPECT_EQ(D.Definition.Saved(), c.Saved);
            // Marked as saved so that closing has no change to ask about.
            D.Definition.SetSaved(true);
            D.CloseBtn->click();
        });
        EXPECT_FALSE(ShowFileListDialog(*Window, pf_Net, file, definition));
    }
    // The hook refers to variables of this test and must not outlive it.
    SetNetFileOptionsHook({});
}

TEST_F(ListFileDialogTest, ADefinitionBecomesAToolsMenuEntry)
{
    TTools tools;
    // The two lists belong together by index: entry i has its caption in MenuNames and its command
    // in ProgNames. Both start with one blank entry.
    tools.MenuNames = std::make_unique<TStringList>();
    tools.ProgNames = std::make_unique<TStringList>();
    tools.MenuNames->Add(String());
    tools.ProgNames->Add(String());
    int rebuilt = 0;
    // The first function gives access to the entries, the second counts how often the menu is
    // rebuilt. Both refer to locals, so they are taken out again at the end.
    SetListFileToolsMenu({[&] { return &tools; }, [&] { ++rebuilt; }});
    const QString first = Dir.File(QStringLiteral("first.tff"));
    const QString second = Dir.File(QStringLiteral("second.tff"));
    String file = Dir.File(QStringLiteral("t.csv"));
    String definition;
    OnForm([&](TFileListDialog& D) {
        EXPECT_FALSE(D.ToToolsBtn->isEnabled()); // no definition file yet
        Choose(D.SrcList, {0});
        D.IncludeBtn->click();
        ASSERT_TRUE(D.SaveDefinition(first));
        ASSERT_TRUE(D.ToToolsBtn->isEnabled());
        Inputs = {QStringLiteral("Terminals")};
        D.ToToolsBtn->click();
        // The one blank entry is replaced.
        ASSERT_EQ(tools.MenuNames->Count(), 1);
        EXPECT_EQ(tools.MenuNames->Strings(0), "Terminals");
        // The command is the path of the definition followed by " #P#".
        EXPECT_EQ(tools.ProgNames->Strings(0), first + " #P#");
        EXPECT_EQ(rebuilt, 1);
        EXPECT_EQ(Proposed, QStringList({D.windowTitle() + "(1)"}));
        // The same definition again: refused before asking.
        EXPECT_FALSE(D.AddToToolsMenu());
        EXPECT_EQ(Messages, QStringList({GetLanguageText(2643)}));
        // Saved under a second name, so that the next attempts get past the check for a definition
        // already in the menu and reach the question for a name.
        ASSERT_TRUE(D.SaveDefinition(second));
        // A name that begins an entry's name is refused and asked again; Cancel adds nothing.
        Messages.clear();
        // "Term" begins "Terminals" and is refused. The list of inputs is then empty, so the
        // repeated question is cancelled and nothing is added.
        Inputs = {QStringLiteral("Term")};
        EXPECT_FALSE(D.AddToToolsMenu());
        EXPECT_EQ(Messages, QStringList({GetLanguageText(2644)}));
        // The first name is refused again, the second accepted within the same call.
        Inputs = {QStringLiteral("Term"), QStringLiteral("Other terminals")};
        EXPECT_TRUE(D.AddToToolsMenu());
        EXPECT_EQ(tools.MenuNames->Count(), 2);
        EXPECT_EQ(tools.MenuNames->Strings(1), "Other terminals");
        EXPECT_EQ(tools.ProgNames->Strings(1), second + " #P#");
        // One rebuild for each entry added; the refused attempts caused none.
        EXPECT_EQ(rebuilt, 2);
        // A new definition has no file, so there is nothing the menu could call and the button
        // goes off.
        D.NewBtn->click();
        EXPECT_FALSE(D.ToToolsBtn->isEnabled());
        D.CloseBtn->click();
    });
    EXPECT_FALSE(ShowFileListDialog(*Window, pf_Term, file, definition));
    SetListFileToolsMenu({});
}

} // namespace
