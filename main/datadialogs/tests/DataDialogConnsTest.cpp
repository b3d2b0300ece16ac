/*
 * Checks the pin, reference and signal sheets of the data dialog against a small set of pin rules.
 * A test gathers a symbol or its first pin into the links, opens the dialog through the fixture,
 * works the controls in a callback and then reads the links to see what OK assigned. The program
 * type and the pin rules are global, so the fixture sets them up and puts them back around each
 * test.
 */
#include "connectivity/PinRules.h"
#include "datadialogs/DataDialog.h"
#include "datadialogs/ShowDataDialog.h"
#include "datadialogs/tests/DataDialogTestProject.h"
#include "foundation/ProgramState.h"
#include "links/SymbolLink.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "uikit/DialogBase.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <functional>

namespace {

using TFormAction = std::function<void(TDataDialog& F)>;

class DataDialogConnsTest : public TDataDialogProject {
protected:
    // OldType is read in the initialiser list, before the body changes the program type. The rule
    // texts start at index 1, and the index fields name the last one used. SetPinRules receives
    // the address of a member, so the rules must stay in place as long as a dialog may read them.
    DataDialogConnsTest() : OldType(ProgramType())
    {
        SetProgramType(2);
        Rules.mainsindex = 2;
        Rules.mains[1] = QStringLiteral("Input");
        Rules.mains[2] = QStringLiteral("Output");
        Rules.extsindex = 2;
        Rules.exts[1] = QStringLiteral("Normal");
        Rules.exts[2] = QStringLiteral("PLC digital");
        SetPinRules(&Rules);
        doctest::SetPins(*Drawing, Sym(0), {"A1", "13"});
    }
    ~DataDialogConnsTest() override
    {
        // The global pointer is cleared here, before the member Rules it points to is destroyed.
        SetPinRules(nullptr);
        SetProgramType(OldType);
    }

    // Queues OK with the action and opens the dialog. A connection link takes the place of the
    // symbol link: when AConn is given, the symbol link is passed as null. AData matters to the
    // placing mode and stays null otherwise.
    bool Open(TObjectType AKind, TDataDlgMode AMode, const TFormAction& AAction,
              bool ADesign = false, TConnectionLink* AConn = nullptr,
              const TSignalPlaceData* AData = nullptr)
    {
        Answerer.Then(TDialogKind::Form, 1, [&](TDialogRequest& R) {
            auto* F = qobject_cast<TDataDialog*>(R.Form);
            ASSERT_TRUE(F);
            F->show();
            if (AAction)
                AAction(*F);
            F->hide();
        });
        bool FromDatabase = false;
        return ShowDataDialog(ADesign, false, false, true, false, AMode, ns10, 1, Drawing.get(),
                              Page, &TextLink, AConn ? nullptr : SymbolLink.get(), AConn, nullptr,
                              AData, AKind, FromDatabase);
    }

    // The first pin of K1 as the pin commands gather it.
    void GatherPin()
    {
        Gather({0});
        // Compare mode is turned off before the pin is read, so a Conn already used in an earlier
        // round of a loop starts afresh.
        Conn.SetCompareData(false);
        Conn.GetConnection(Sym(0)->Connections()->GetItem(0), Sym(0));
    }

    void GatherWithPins()
    {
        Gather({0});
        // Adds the pin texts to what Gather collected; the pin grid is filled from them, and
        // ConnTexts returns them after OK.
        TextLink.GetConnTexts(Sym(0));
    }

    int OldType;
    TPinRules Rules;
    TConnectionLink Conn;
};

// Sends a key press straight to the widget. sendEvent returns after the event is handled, so the
// effect can be checked on the next line.
void Key(QWidget* W, int AKey, const QString& AText)
{
    QKeyEvent E(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
    QApplication::sendEvent(W, &E);
}

// The grid's open in-place editor (a closed one may wait for its deletion).
QLineEdit* Editor(TDataDialog& F)
{
    for (QLineEdit* E : F.ConnsGrid->findChildren<QLineEdit*>())
        if (E->isVisible())
            return E;
    return nullptr;
}

} // namespace

TEST_F(DataDialogConnsTest, APlcSubTypeShowsTheStatusTypeAndOutsideTheEditorTheProtection)
{
    // Index 0 of the box is text 801, so index 1 is "Normal" and index 2 is "PLC digital". The PLC
    // entry shows the status type in both settings, but the protection box just when Design is
    // false; "Normal" shows neither.
    struct TCase {
        int Ext;
        bool Design, StatusType, Protection;
    } Cases[] = {{2, false, true, true}, {2, true, true, false}, {1, false, false, false}};
    for (const TCase& C : Cases) {
        GatherPin();
        Open(
            ot_Connection, dm_Change,
            [&](TDataDialog& F) {
                ASSERT_EQ(F.ExtBox->count(), 3) << "text 801 and the two sub types";
                F.ExtBox->setCurrentIndex(C.Ext);
                // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so
                // the signal is sent by hand to run the dialog's handler.
                emit F.ExtBox->activated(C.Ext);
                // isHidden reports the widget's own state, so the check holds even when its sheet
                // is not the one in front.
                EXPECT_EQ(!F.IOStatusType->isHidden(), C.StatusType) << C.Ext << C.Design;
                EXPECT_EQ(!F.IOAddressProtected->isHidden(), C.Protection) << C.Ext << C.Design;
            },
            C.Design, &Conn);
    }
}

TEST_F(DataDialogConnsTest, WithoutPinRulesTheStatusListsStayEmptyAndGrey)
{
    // Takes away the rules the fixture installed. This must happen before the dialog opens, as the
    // boxes are filled from them.
    SetPinRules(nullptr);
    GatherPin();
    Open(
        ot_Connection, dm_Change,
        [](TDataDialog& F) {
            EXPECT_EQ(F.MainBox->count(), 0);
            EXPECT_EQ(F.ExtBox->count(), 0);
            EXPECT_FALSE(IsBoxEnabled(F.MainLbl));
            EXPECT_FALSE(IsBoxEnabled(F.ExtLbl));
        },
        false, &Conn);
    EXPECT_FALSE(Conn.IOStatusMainValid()) << "a grey status is not assigned";
}

TEST_F(DataDialogConnsTest, NoDotsDisablesAlwaysDotsUnlessThatIsChecked)
{
    for (bool Always : {false, true}) {
        GatherPin();
        Open(
            ot_Connection, dm_Change,
            [&](TDataDialog& F) {
                ASSERT_FALSE(F.AlwaysDotsCheck->isHidden()) << "status 0 in the symbol editor";
                F.AlwaysDotsCheck->setChecked(Always);
                // Unchecking first makes the click always end in the checked state, whatever the
                // pin brought along. With Always false the other box turns grey; with Always true
                // it stays enabled so that it can still be unchecked.
                F.NoDotCountCheck->setChecked(false);
                F.NoDotCountCheck->click();
                EXPECT_EQ(F.AlwaysDotsCheck->isEnabled(), Always);
            },
            true, &Conn);
    }
}

TEST_F(DataDialogConnsTest, TheStatusChosenReachesTheConnectionLink)
{
    GatherPin();
    EXPECT_TRUE(Open(
        ot_Connection, dm_Change,
        [](TDataDialog& F) {
            // Position 2 in the box comes back as status 2 in the link, so box index and rule
            // index agree.
            F.MainBox->setCurrentIndex(2);
            emit F.MainBox->activated(2);
            F.ConnWithRefcheck->setChecked(true);
        },
        false, &Conn));
    EXPECT_TRUE(Conn.IOStatusMainValid());
    EXPECT_EQ(Conn.IOStatusMain(), 2);
    EXPECT_TRUE(Conn.WithRefValid());
    EXPECT_TRUE(Conn.WithRef());
}

TEST_F(DataDialogConnsTest, PinNamesOnlyFillTheFirstColumn)
{
    GatherWithPins();
    Open(ot_Symbol, dm_Change, [](TDataDialog& F) {
        ASSERT_TRUE(F.TabShown(F.Conns));
        EXPECT_EQ(F.ConnsGrid->item(1, 0)->text(), QStringLiteral("13"));
        F.ConnsGrid->item(0, 1)->setText(QStringLiteral("coil"));
        TStringList Names;
        Names.Add(QStringLiteral("X1"));
        // The list has one name for two pins: row 0 changes from "A1" to "X1", row 1 is past its
        // end and keeps "13", and "coil" in the second column is left alone.
        F.SetConnsGrid(&Names, true);
        EXPECT_EQ(F.ConnsGrid->item(0, 0)->text(), QStringLiteral("X1"));
        EXPECT_EQ(F.ConnsGrid->item(0, 1)->text(), QStringLiteral("coil"));
        EXPECT_EQ(F.ConnsGrid->item(1, 0)->text(), QStringLiteral("13"));
    });
}

TEST_F(DataDialogConnsTest, TheCaretComesBackAfterLeavingTheWindowAndPastedBreaksBecomeCarets)
{
    GatherWithPins();
    EXPECT_TRUE(Open(ot_Symbol, dm_Change, [](TDataDialog& F) {
        F.SetActivePage(F.Conns);
        F.ConnsGrid->setFocus();
        F.ConnsGrid->setCurrentCell(1, 0);
        F.ConnsGrid->editItem(F.ConnsGrid->item(1, 0));
        QLineEdit* E = Editor(F);
        ASSERT_TRUE(E);
        // Selects the "3" of "13". The selection has to survive the loss of focus, because the X
        // typed later replaces it and gives "1X".
        E->setSelection(1, 1);
        // The reason matters: ActiveWindowFocusReason tells the dialog that the whole window lost
        // focus, not that the user moved to another control.
        QFocusEvent Out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(E, &Out);
        // The place is remembered but not yet gone back to; the next key does that.
        EXPECT_FALSE(F.RemCaretInfo.fRestored);
        // Back in the window, elsewhere in the grid: the key goes to the remembered place.
        F.ConnsGrid->setCurrentCell(0, 3);
        Key(F.ConnsGrid, Qt::Key_X, QStringLiteral("X"));
        // The editor is looked up again, because the earlier one may have been closed and the old
        // pointer must not be used.
        E = Editor(F);
        ASSERT_TRUE(E);
        EXPECT_EQ(F.ConnsGrid->currentRow(), 1);
        EXPECT_EQ(E->text(), QStringLiteral("1X"));
        // The pair \r\n turns into one caret, not two, so "1X" plus the pasted text reads "1Xa^b".
        E->insert(QStringLiteral("a\r\nb"));
        EXPECT_EQ(E->text(), QStringLiteral("1Xa^b"));
        Key(E, Qt::Key_Return, QStringLiteral("\r"));
        QCoreApplication::processEvents(); // the delegate commits by a queued call
        EXPECT_EQ(F.ConnsGrid->item(1, 0)->text(), QStringLiteral("1Xa^b"));
    }));
    ASSERT_TRUE(TextLink.ConnTextsChanged());
    // The link keeps the grid as one flat list; entry 4 is row 1, column 0, the cell edited above.
    EXPECT_EQ(TextLink.ConnTexts()->Strings(4), QStringLiteral("1Xa^b"));
}

TEST_F(DataDialogConnsTest, UncheckingTheReferenceOfASignalHidesItsTextColumnAndLines)
{
    Gather({0});
    SymbolLink->SetCompareData(false);
    // The reference values are put on the link itself, after gathering, so the test does not
    // depend on what the sample symbol carries.
    SymbolLink->SetWithRef(true);
    SymbolLink->SetShowAllRef(true);
    SymbolLink->SetInColumn(true);
    SymbolLink->SetRefText(QStringLiteral("=A1"));
    EXPECT_TRUE(Open(ot_Signal, dm_Change, [](TDataDialog& F) {
        ASSERT_EQ(F.ActivePage(), F.SignalRef);
        for (QWidget* W :
             {static_cast<QWidget*>(F.ReferenceBox), static_cast<QWidget*>(F.InColumnChk),
              static_cast<QWidget*>(F.ColumnLinesBox)})
            EXPECT_FALSE(W->isHidden());
        // WithRef was set to true, so this one click unchecks the box.
        F.WithRefcheck->click();
        for (QWidget* W :
             {static_cast<QWidget*>(F.ReferenceBox), static_cast<QWidget*>(F.ReferenceLbl),
              static_cast<QWidget*>(F.InColumnChk), static_cast<QWidget*>(F.ColumnLinesBox),
              static_cast<QWidget*>(F.ColumnLinesLbl)})
            EXPECT_TRUE(W->isHidden());
    }));
    EXPECT_TRUE(SymbolLink->WithRefValid());
    EXPECT_FALSE(SymbolLink->WithRef());
    EXPECT_TRUE(SymbolLink->SymbolType1Changed());
    // Hiding the text box does not empty it: the reference is switched off, yet its text survives
    // in the link.
    EXPECT_EQ(SymbolLink->RefText(), QStringLiteral("=A1"));
}

TEST_F(DataDialogConnsTest, PlacingASignalStartsFromThePlacingDefaults)
{
    Gather({0});
    // These values, not those of the gathered symbol, must appear in the dialog when the mode is
    // dm_Place. InColumn is not set here, so the click below turns it on.
    TSignalPlaceData Data;
    Data.WithRef = true;
    Data.ShowAllRef = true;
    Data.RefText = QStringLiteral("=B2");
    EXPECT_TRUE(Open(
        ot_Signal, dm_Place,
        [](TDataDialog& F) {
            EXPECT_EQ(F.ReferenceBox->text(), QStringLiteral("=B2"));
            EXPECT_TRUE(F.AllRadioBtn->isChecked());
            EXPECT_FALSE(F.InColumnChk->isHidden());
            F.InColumnChk->click();
            EXPECT_FALSE(F.ColumnLinesBox->isHidden());
            // The blanks around the number are there on purpose: the link must receive "3" without
            // them.
            F.ColumnLinesBox->setText(QStringLiteral(" 3 "));
        },
        false, nullptr, &Data));
    EXPECT_TRUE(SymbolLink->InColumn());
    EXPECT_EQ(SymbolLink->StringRefColumnLines(), QStringLiteral("3"));
    EXPECT_EQ(SymbolLink->RefText(), QStringLiteral("=B2"));
}

TEST_F(DataDialogConnsTest, ASymbolsReferenceOptionsFollowTheCheck)
{
    Gather({0});
    Open(ot_Symbol, dm_Change, [](TDataDialog& F) {
        ASSERT_TRUE(F.TabShown(F.SignalRef));
        EXPECT_TRUE(F.ReferenceBox->isHidden()) << "only signals and bus bars have a text";
        // The box is cleared first so that the click surely checks it and runs the handler that
        // reveals the options.
        F.WithRefcheck->setChecked(false);
        F.WithRefcheck->click();
        EXPECT_FALSE(F.SameSubNameChk->isHidden());
        EXPECT_FALSE(F.AllRadioBtn->isHidden());
        // The column lines appear after "all references" is chosen, which is why they are checked
        // after this click.
        F.AllRadioBtn->click();
        EXPECT_FALSE(F.ColumnLinesBox->isHidden());
        EXPECT_FALSE(F.ColumnLinesLbl->isHidden());
    });
}
