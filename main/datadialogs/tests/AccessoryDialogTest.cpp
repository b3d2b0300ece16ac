/*
 * Reads accessory strings into offers and drives the accessory window and the data dialog as a
 * user would. The string tests call the reader or the picker directly and need no project. The
 * dialog tests gather a symbol into the link, queue scripted answers and then open the form; a
 * queued lambda acts on the form while it is up. The outcome is read from the link: its accessory
 * list and the two flags that tell whether the list is valid and whether it was changed. An answer
 * has to be queued before the call that opens its form.
 */
#include "datadialogs/AccessoryDialog.h"
#include "datadialogs/DataDialog.h"
#include "datadialogs/ShowDataDialog.h"
#include "datadialogs/tests/DataDialogTestProject.h"
#include "links/SymbolLink.h"
#include "symbols/Accessory.h"
#include "symbols/ComponentIdentity.h"
#include "uikit/MrlEdit.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>

namespace {

// Binary mode keeps the bytes as given, so "\r\n" reaches the reader unchanged on every platform.
// A failed ASSERT_TRUE leaves only this helper; the calling test runs on.
void WriteFile(const QString& APath, const QByteArray& AText)
{
    QFile F(APath);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write(AText);
}

// Flattens an offer so that one comparison covers count, order and quantities: article A with
// quantity 2 becomes "A*2".
QStringList Entries(const TAccessoryOffer& AOffer)
{
    QStringList R;
    for (const TAccessoryItem& I : AOffer.Items)
        R << I.Article + u'*' + QString::number(I.Quantity);
    return R;
}

// The tests that use these helpers call Gather first, because both work on SymbolLink.
class AccessoryDialogTest : public TDataDialogProject {
protected:
    // Opens the window on the link; AAction plays the user, then Apply (or Cancel).
    // AYes: questions inside the window answered Yes.
    bool RunWindow(const std::function<void(TFormShowAccessory&)>& AAction, int AYes = 0)
    {
        Answerer.Then(TDialogKind::Form, 1, [&](TDialogRequest& R) {
            auto* F = qobject_cast<TFormShowAccessory*>(R.Form);
            ASSERT_TRUE(F);
            if (AAction)
                AAction(*F);
            F->ButtonApplyClick();
        });
        // Queued after the form's answer because these questions come up while the form is already
        // open. The number has to match the questions the action raises: removing a row raises
        // one.
        for (int I = 0; I < AYes; ++I)
            Answerer.ThenMessage(1);
        TAccessoryLabels Labels{"Name", "&Type:", "Article:", "Description", "Function"};
        return ShowAccessoryWindowForLink(nullptr, Labels, *SymbolLink, TextLink, String());
    }

    // Fills the link as if the list had just been gathered. The flags are set after
    // SetAccessoryList, so whatever the setter does to them, the window starts from "valid,
    // unchanged" and a changed flag seen later comes from the window.
    void GiveLink(std::initializer_list<std::pair<const char*, double>> AEntries)
    {
        auto* L = new TAccessoryList;
        for (const auto& [Article, Quantity] : AEntries)
            L->AddAccessory(Quantity, QString::fromLatin1(Article), QString(), QStringLiteral("T"));
        SymbolLink->SetAccessoryList(L);
        SymbolLink->fAccessoryListValid = true;
        SymbolLink->fAccessoryListChanged = false;
    }
};

class AccessoryStrings : public testing::Test {
protected:
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
};

} // namespace

// Semicolons separate entries and '#' precedes the quantity. "A#2;B#x;C" gives 2 for A and 1 for
// the others: "x" is no number and C has no '#'. A list takes whole quantities only, so "D#2.5"
// falls back to 1 as well.
TEST_F(AccessoryStrings, EntriesQuantitiesAndUnits)
{
    struct TCase {
        const char* Text;
        bool Unit;
        QStringList Items;
    } Cases[] = {
        {"A#2;B#x;C", false, {"A*2", "B*1", "C*1"}},
        {"unit=X#3;Y", true, {"X*3", "Y*1"}},
        {"D#2.5", false, {"D*1"}},
        {"", false, {}},
    };
    for (const TCase& C : Cases) {
        const TAccessoryOffer O = ReadAccessoryString(QString::fromLatin1(C.Text), String());
        EXPECT_EQ(O.IsUnit, C.Unit) << C.Text;
        EXPECT_EQ(Entries(O), C.Items) << C.Text;
        EXPECT_TRUE(O.Error.isEmpty());
    }
    EXPECT_EQ(ParseAccessoryItem(QStringLiteral("D#2.5"), true).Quantity, 2.5)
        << "fixed rows keep decimals";
    // The article is everything before '#', spaces included; trimming it would change the article.
    EXPECT_EQ(ParseAccessoryItem(QStringLiteral(" E #1"), true).Article, QStringLiteral(" E "));
}

// Each refused or empty case has its own cause: a path that leaves the folder, a file that does
// not exist, and a folder that bears a file's name. Only the missing file stays without an error
// text.
TEST_F(AccessoryStrings, AFileListIsReadInsideTheDatabaseFolderOnly)
{
    QTemporaryDir Root;
    const QDir D(Root.path());
    ASSERT_TRUE(D.mkdir(QStringLiteral("db")));
    // Line ends separate entries just as semicolons do, and the final one adds no empty entry:
    // three items come out.
    WriteFile(D.filePath(QStringLiteral("db/Extra.txt")), "P1#2;P2\r\nP3\r\n");
    // The file really exists, so the error for it below is due to its place and not to its
    // absence.
    WriteFile(D.filePath(QStringLiteral("Outside.txt")), "X9\r\n");
    ASSERT_TRUE(D.mkdir(QStringLiteral("db/Folder.txt")));
    const String Db = D.filePath(QStringLiteral("db"));

    EXPECT_EQ(Entries(ReadAccessoryString(QStringLiteral("file=Extra.txt"), Db)),
              QStringList({"P1*2", "P2*1", "P3*1"}));
    const TAccessoryOffer Out = ReadAccessoryString(QStringLiteral("FILE=..\\Outside.txt"), Db);
    EXPECT_TRUE(Out.Items.empty());
    EXPECT_TRUE(Out.Error.contains(QStringLiteral("Outside.txt"))) << Out.Error.toStdString();
    const TAccessoryOffer Missing = ReadAccessoryString(QStringLiteral("FILE=None.txt"), Db);
    EXPECT_TRUE(Missing.Items.empty());
    EXPECT_TRUE(Missing.Error.isEmpty()) << "a missing list offers nothing, silently";
    const TAccessoryOffer Bad = ReadAccessoryString(QStringLiteral("FILE=Folder.txt"), Db);
    EXPECT_TRUE(Bad.Items.empty());
    EXPECT_TRUE(Bad.Error.contains(QStringLiteral("Folder.txt"))) << Bad.Error.toStdString();
}

// An offer marked as a unit is taken whole. Entries are stored as "quantity,article", so "A#2"
// becomes "2,A" and B, without a quantity, "1,B".
TEST_F(AccessoryStrings, APickerOfAUnitTakesEveryEntryWithoutAsking)
{
    TFormSelectAccessoryToAdd Unit(nullptr, QStringLiteral("ART"), QStringLiteral("UNIT=A#2;B"),
                                   String());
    ASSERT_TRUE(Unit.Execute()) << "no form is shown: without an answer it would be cancelled";
    EXPECT_EQ(Unit.AddedAccessory, QStringList({"2,A", "1,B"}));
    // Separators alone yield no item. The constructor already raises the flag, and Execute then
    // returns false.
    TFormSelectAccessoryToAdd Empty(nullptr, QStringLiteral("ART"), QStringLiteral(";;"), String());
    EXPECT_TRUE(Empty.fSomethingWrongSoDoCloseForm);
    EXPECT_FALSE(Empty.Execute());
}

TEST_F(AccessoryDialogTest, ApplyWithoutAnEditChangesNothing)
{
    Gather({0});
    GiveLink({{"A", 2}, {"B", 1}});
    EXPECT_FALSE(
        RunWindow([](TFormShowAccessory& F) { EXPECT_EQ(F.AdvStrGridAccessory->rowCount(), 2); }));
    EXPECT_FALSE(SymbolLink->fAccessoryListChanged);
    ASSERT_EQ(SymbolLink->AccessoryList()->Count(), 2);

    // A selection of different lists shows none; applying that untouched writes nothing.
    SymbolLink->fAccessoryListValid = false;
    // The link still holds the two items, but with the valid flag off the window must not show
    // them: it opens with a single blank row.
    EXPECT_FALSE(RunWindow([](TFormShowAccessory& F) {
        EXPECT_EQ(F.AdvStrGridAccessory->rowCount(), 1);
        EXPECT_TRUE(F.IsBlankRow(0));
    }));
    EXPECT_FALSE(SymbolLink->fAccessoryListValid);
    EXPECT_FALSE(SymbolLink->fAccessoryListChanged);
}

TEST_F(AccessoryDialogTest, AnEditReplacesTheLinksListAndTheLastRowStays)
{
    Gather({0});
    GiveLink({{"A", 2}});
    EXPECT_TRUE(RunWindow([](TFormShowAccessory& F) {
        // Columns are 0 quantity, 1 article, 2 type. The grid corrects a cell while setText is
        // still running, so the corrected text can be checked at once.
        F.AdvStrGridAccessory->item(0, 0)->setText(QStringLiteral("abc"));
        EXPECT_TRUE(F.AdvStrGridAccessory->item(0, 0)->text().isEmpty())
            << "a quantity that is no number is cleared";
        // A line break is stored as '^', which keeps the type in one line of text.
        F.AdvStrGridAccessory->item(0, 2)->setText(QStringLiteral("new\ntype"));
        EXPECT_EQ(F.AdvStrGridAccessory->item(0, 2)->text(), QStringLiteral("new^type"));
    }));
    ASSERT_TRUE(SymbolLink->fAccessoryListChanged);
    ASSERT_EQ(SymbolLink->AccessoryList()->Count(), 1);
    // The cleared cell counts as 1; the 2 that GiveLink put there does not come back.
    EXPECT_EQ(SymbolLink->AccessoryList()->Items(0)->Quantity(), 1) << "an empty quantity is 1";
    EXPECT_EQ(SymbolLink->AccessoryList()->Items(0)->TypeText(), QStringLiteral("new^type"));

    // A fresh list also resets the changed flag left by the first run.
    GiveLink({{"A", 2}});
    EXPECT_TRUE(RunWindow(
        [](TFormShowAccessory& F) {
            // The remove button works on the current row, so a cell must be current first. Its
            // question takes the one Yes queued by RunWindow.
            F.AdvStrGridAccessory->setCurrentCell(0, 1);
            F.ButtonRemoveClick();
            ASSERT_EQ(F.AdvStrGridAccessory->rowCount(), 1)
                << "the only row is emptied, not removed";
            EXPECT_TRUE(F.IsBlankRow(0));
        },
        1));
    // A blank row is not written, so the link ends with an empty list.
    EXPECT_EQ(SymbolLink->AccessoryList()->Count(), 0);
}

// The component gets its own "KEEP" entry as a marker. After an edit and a cancelled data dialog,
// "NEW" must be in the link while the component still holds just "KEEP".
TEST_F(AccessoryDialogTest, TheDataDialogLeavesTheComponentsAloneUntilTheCallerApplies)
{
    Gather({0});
    TElComponent* C = Sym(0)->Component();
    if (C) {
        auto* Own = new TAccessoryList;
        Own->AddAccessory(3, QStringLiteral("KEEP"), QString(), QString());
        C->SetAccessories(Own);
    }
    Sym(0)->SymbolTexts()->SetArticle(QStringLiteral("ART-1"));
    // Gathered again so that the link takes in the component's list and the article set above.
    Gather({0});
    // The data dialog's answer comes first because that form opens first. Its lambda presses the
    // edit button, which opens the accessory window from inside and uses up the second answer.
    Answerer.Then(TDialogKind::Form, 0, [](TDialogRequest& R) {
        auto* F = qobject_cast<TDataDialog*>(R.Form);
        ASSERT_TRUE(F);
        ASSERT_TRUE(F->TabShown(F->TabSheetAccessory));
        F->SetActivePage(F->TabSheetAccessory);
        F->ButtonEditAccessoryClick();
        EXPECT_TRUE(F->AnyChanges);
    });
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* A = qobject_cast<TFormShowAccessory*>(R.Form);
        ASSERT_TRUE(A);
        // The added row is the last one, hence rowCount() - 1 for its index.
        A->AddAccessoryRows(false, String(), -1);
        const int Row = A->AdvStrGridAccessory->rowCount() - 1;
        A->AdvStrGridAccessory->item(Row, 1)->setText(QStringLiteral("NEW"));
        A->ButtonApplyClick();
    });
    bool FromDatabase = false;
    EXPECT_FALSE(ShowDataDialog(false, false, false, true, false, dm_Change, ns10, 1, Drawing.get(),
                                Page, &TextLink, SymbolLink.get(), nullptr, nullptr, nullptr,
                                ot_Symbol, FromDatabase))
        << "cancelled";
    EXPECT_TRUE(SymbolLink->fAccessoryListChanged) << "the list waits in the link";
    ASSERT_TRUE(SymbolLink->AccessoryList());
    EXPECT_GE(SymbolLink->AccessoryList()->IndexOf(QStringLiteral("NEW")), 0);
    if (C) {
        ASSERT_EQ(C->Accessories()->Count(), 1);
        EXPECT_EQ(C->Accessories()->Items(0)->Article(), QStringLiteral("KEEP"));
    }
}

// The same free name K9 leaves the accessories open when placing but greys them out when changing,
// so the mode decides as much as the name does.
TEST_F(AccessoryDialogTest, AnExistingNameGreysTheAccessoriesOutWhenPlacing)
{
    struct TCase {
        TDataDlgMode Mode;
        const char* Name;
        bool Greyed;
    } Cases[] = {{dm_Place, "K2", true},
                 {dm_Place, "K9", false},
                 {dm_Change, "K9", true},
                 {dm_Change, "K1", false}};
    Sym(0)->SymbolTexts()->SetArticle(QStringLiteral("ART-1"));
    for (const TCase& C : Cases) {
        Gather({0});
        Answerer.Then(TDialogKind::Form, 0, [&C](TDialogRequest& R) {
            auto* F = qobject_cast<TDataDialog*>(R.Form);
            ASSERT_TRUE(F);
            ASSERT_TRUE(F->TabShown(F->TabSheetAccessory));
            F->NameBox->SetText(QString::fromLatin1(C.Name));
            // Called directly so that the state belongs to the name just set, whether or not
            // SetText triggers an update.
            F->UpdateAccessoryEnable();
            // isHidden() reads the widget's own hidden state; isVisible() would also be false when
            // a parent is not shown.
            EXPECT_EQ(!F->ShapeGrayedOut->isHidden(), C.Greyed) << C.Name << int(C.Mode);
            EXPECT_EQ(F->ButtonEditAccessory->isEnabled(), !C.Greyed);
        });
        bool FromDatabase = false;
        ShowDataDialog(false, false, false, true, false, C.Mode, ns10, 1, Drawing.get(), Page,
                       &TextLink, SymbolLink.get(), nullptr, nullptr, nullptr, ot_Symbol,
                       FromDatabase);
    }
}
