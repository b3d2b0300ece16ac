/*
 * Tests the dialogs that give PLC symbols their addresses and maintain the list of status types.
 * Symbols are placed in a drawing with an open window; a dialog is either constructed directly and
 * its methods called, or opened through its show function and driven by queued actions. Form
 * actions, text inputs and message answers have separate queues, each used up from the front.
 * Results are read from three places: the pin functions, which hold the addresses, the application
 * data of the drawing, and the stored definitions.
 */
#include "connectivity/PlcAddressing.h"
#include "connectivity/gui/PlcAddressDialog.h"
#include "connectivity/gui/StatusTypeDialog.h"
#include "connectivity/gui/tests/DesignCheckGuiFixture.h"
#include "connectivity/tests/NetDrawing.h"

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "model/ApplicationData.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/rtl/Classes.h"
#include "symbols/IOStatus.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <deque>

using conntest::TNetDrawing;

namespace {

// A window over a drawing of PLC symbols; dialogs are driven by a queue of actions, message
// boxes answered from a queue of buttons.
class PlcDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            if (ARequest.Kind == TDialogKind::Form) {
                // The counter tells how often a form was opened, which shows whether a dialog came
                // back after a Cancel.
                ++Forms;
                ASSERT_FALSE(FormActions.empty()) << ARequest.FormClass.toStdString();
                auto action = std::move(FormActions.front());
                FormActions.pop_front();
                ARequest.Result = action(ARequest.Form) ? 1 : 0;
                return;
            }
            if (ARequest.Kind == TDialogKind::TextInput) {
                // A text input is always confirmed; with no input queued it returns an empty text.
                ARequest.Value = Inputs.empty() ? String() : Inputs.takeFirst();
                ARequest.Result = 1;
                return;
            }
            Messages << ARequest.Text;
            ARequest.Result = Answers.empty() ? 1 : Answers.takeFirst();
        });
        Window = conntest::OpenWindowOn(D.Drawing);
    }
    // The drawing is released from D without being deleted, so that D does not delete it again
    // after the window is gone.
    void TearDown() override
    {
        (void)D.Drawing.release();
        Window.reset();
        SetDialogAnswerer({});
    }
    TDrawing& Drawing() { return *Window->Drawing(); }
    TDocPage* Page() { return Drawing().Pages()->Page(0); }

    // Each pin starts with "?" as its function, so a test can tell pins that got an address from
    // untouched ones and recognise the old state after an undo.
    TGdrSymbol* Plc(TSymbolType AType, Integer AX, const char* AStatus, int APins,
                    const char* AType2 = "")
    {
        auto* symbol = Place(AType, {AX, 100000, 0}, APins);
        for (int i = 0; i < APins; ++i) {
            TConnection* conn = TNetDrawing::Conn(symbol, i);
            conn->SetIOStatusIndex(IOStatusFromString(QString::fromLatin1(AStatus)));
            conn->PinTexts()->SetPinFunction(QStringLiteral("?"));
            conn->SetIOStatusType(QString::fromLatin1(AType2));
        }
        return symbol;
    }
    // All symbols share the name -A1, so references and I/O symbols are not told apart by name,
    // only by their symbol type.
    TGdrSymbol* Place(TSymbolType AType, T3DLongPoint APos, int APins)
    {
        return D.Place(0, AType, APins, APos, QStringLiteral("-A1"));
    }
    // The addresses come in the order of the connections, which need not be the order in which
    // they were given out.
    static QStringList Addresses(const TGdrSymbol* ASymbol)
    {
        QStringList addresses;
        for (int i = 0; i < ASymbol->Connections()->Count(); ++i)
            addresses << TNetDrawing::Conn(ASymbol, i)->PinTexts()->PinFunction();
        return addresses;
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TNetDrawing D{1};
    std::unique_ptr<TDocWindow> Window;
    std::deque<std::function<bool(QObject*)>> FormActions;
    QStringList Messages;
    QList<int> Answers;
    QStringList Inputs;
    int Forms = 0;
};

} // namespace

TEST_F(PlcDialogsTest, TransferLabelsTurnRedWhenReferencesAreFewer)
{
    Plc(st_PlcRef, 20000, "IP", 3);
    // Each round adds one I/O symbol with one input, and the checks run after the second and the
    // fourth. The three references are thus first more than the inputs (3 against 2), then fewer
    // (3 against 4).
    for (int i = 0; i < 4; ++i) {
        Plc(st_Plc, 100000 + i * 20000, "IP", 1);
        if (i != 1 && i != 3)
            continue;
        // Three references against two, then against four I/O inputs.
        SCOPED_TRACE(i);
        const bool fewer = i == 3;
        // The dialog is built directly, so no form request is made and just its message boxes
        // reach the answerer.
        TPlcAddressDialog dialog(Drawing(), true, nullptr);
        EXPECT_EQ(dialog.Collection().RefCount(pcInputs), 3);
        EXPECT_EQ(dialog.PlcRefInputLabel->styleSheet().contains("red"), fewer);
        Messages.clear();
        dialog.ExecuteButtonClick();
        ASSERT_EQ(Messages.size(), 1);
        // The message names the smaller of the two counts, as many as can be paired: 2 in the
        // first check, 3 in the second.
        EXPECT_TRUE(Messages[0].contains(fewer ? "3" : "2")) << Messages[0].toStdString();
        // Once the transfer has run, it can no longer be cancelled.
        EXPECT_FALSE(dialog.CancelButton->isEnabled());
        EXPECT_TRUE(dialog.UpdatePlcs());
    }
}

TEST_F(PlcDialogsTest, ReaddressingIsOneUndoStepAndStoresTheIncrementOfItsType)
{
    TGdrSymbol* ref = Plc(st_PlcRef, 20000, "IP", 4, "AI");
    // The number system is stored beforehand because the dialog reads its settings from the
    // application data; the expected addresses below are decimal.
    Drawing().ApplicationData()->WriteInteger(QStringLiteral("[TransferPLCreferenceAddresses]"),
                                              QStringLiteral("NumberSystem"), psDec);
    const int steps = Window->MainUndoList()->Count();
    FormActions.push_back([](QObject* AForm) {
        auto* dialog = static_cast<TPlcAddressDialog*>(AForm);
        // The type entry is chosen, its increment typed as 2.
        dialog->AddressMethodeBox->setCurrentIndex(1);
        dialog->UpdateSelectedPlcData();
        // Column 1 of the grid holds the increment; it must be typed after the update of the
        // selected data, which fills the grid.
        dialog->IOStatusGrid->item(0, 1)->setText(QStringLiteral("2"));
        dialog->PLCStartAddress->setText(QStringLiteral("I0"));
        dialog->ExecuteButtonClick();
        return true;
    });
    ASSERT_TRUE(ShowPlcAddressDialog(Drawing(), false, Window->MainUndoList()));
    // Starting at I0 with an increment of 2, the addresses are I0, I2, I4 and I6. They go to the
    // pins with index 0, 2, 1 and 3, so the list by index reads I0, I4, I2, I6.
    EXPECT_EQ(Addresses(ref), QStringList({"I0", "I4", "I2", "I6"}));
    EXPECT_EQ(Drawing().ApplicationData()->ReadString(QStringLiteral("[PLCIOStatusTypeList]"),
                                                      QStringLiteral("AI"), {}),
              "2");
    // Four pins were changed, yet just one step is added.
    ASSERT_EQ(Window->MainUndoList()->Count(), steps + 1);
    TDocPage* page = Page();
    TDrawing* drawing = &Drawing();
    T3DLongPoint at{};
    Window->MainUndoList()->Undo(nullptr, 1, page, drawing, at);
    EXPECT_EQ(Addresses(ref), QStringList({"?", "?", "?", "?"}));

    // The stored increment comes back with its type; a stored one that is no number is reported
    // and counts as 1.
    TPlcAddressDialog again(Drawing(), false, nullptr);
    again.AddressMethodeBox->setCurrentIndex(1);
    again.UpdateSelectedPlcData();
    // The undo took back the addresses but not the stored increment, so a new dialog still finds
    // the 2.
    EXPECT_EQ(again.IOStatusGrid->item(0, 1)->text(), "2");
    Drawing().ApplicationData()->WriteString(QStringLiteral("[PLCIOStatusTypeList]"),
                                             QStringLiteral("AI"), QStringLiteral("x2"));
    Messages.clear();
    again.UpdateSelectedPlcData();
    EXPECT_EQ(again.IOStatusGrid->item(0, 1)->text(), "1");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("x2"));
}

TEST_F(PlcDialogsTest, StatusTypesShowUsedOnesAndAskBeforeDroppingChanges)
{
    Plc(st_PlcRef, 20000, "IP", 1, "Used");
    TStringList stored;
    stored.Add(QStringLiteral("Stored"));
    Defs()->SaveIOStatusTypes(&stored);
    // The names stand in the value part of the lines read back, so ValueFromIndex is needed to get
    // at them.
    const auto savedNames = [] {
        TStringList lines;
        Defs()->ReadIOStatusTypes(&lines);
        QStringList names;
        for (int i = 0; i < lines.Count(); ++i)
            names << lines.ValueFromIndex(i);
        return names;
    };
    TStringList withNone;
    // The last argument puts the entry for no type in front. The other two are the stored type and
    // the one found on a pin of the drawing.
    CollectIOStatusTypes(Drawing(), withNone, true);
    ASSERT_EQ(withNone.Count(), 3);
    EXPECT_EQ(withNone.Strings(0), GetLanguageText(801));
    EXPECT_EQ(withNone.Strings(1), "Stored");

    // New with a present name changes nothing; a new name is asked about: No drops it.
    Inputs << QStringLiteral("Used") << QStringLiteral("Fresh");
    FormActions.push_back([](QObject* AForm) {
        auto* dialog = static_cast<TStatusTypeDialog*>(AForm);
        EXPECT_EQ(dialog->DeleteStatusType->text(), QStringLiteral("De&lete"));
        dialog->NewStatusTypeClick();
        // A name already in the list is no change, so the dialog still counts as saved. The second
        // click adds a new name and makes the question appear, even though the form is accepted.
        EXPECT_TRUE(dialog->Saved());
        dialog->NewStatusTypeClick();
        return true;
    });
    Answers << 2;
    ShowStatusTypeDialog(Drawing());
    // With No nothing is written at all, so the type used in the drawing is missing here too.
    EXPECT_EQ(savedNames(), QStringList({"Stored"}));

    // The close box with Cancel shows the dialog again with the change; Yes then writes it and
    // the used type with it.
    Inputs << QStringLiteral("Fresh");
    FormActions.push_back([](QObject* AForm) {
        static_cast<TStatusTypeDialog*>(AForm)->NewStatusTypeClick();
        return false;
    });
    FormActions.push_back([](QObject* AForm) {
        EXPECT_TRUE(static_cast<TStatusTypeDialog*>(AForm)->Names().contains("Fresh"));
        return false;
    });
    // Cancel (3) answers the first close and brings the dialog back, Yes (1) answers the second
    // one. With a single form action queued, the reopened form would fail the test.
    Answers << 3 << 1;
    Forms = 0;
    ShowStatusTypeDialog(Drawing());
    EXPECT_EQ(Forms, 2);
    // The written list is sorted by name, not kept in the order in which the types were added.
    EXPECT_EQ(savedNames(), QStringList({"Fresh", "Stored", "Used"}));
}

TEST_F(PlcDialogsTest, TheCommandsAreRegistered)
{
    // The fixture registers nothing itself, so these services must already be in place when the
    // test starts.
    EXPECT_TRUE(HasWireNumberPlcServices());
    EXPECT_TRUE(WireNumberPlcServices().ShowPlcAddressDialog);
    EXPECT_TRUE(WireNumberPlcServices().ShowStatusTypeDialog);
    EXPECT_TRUE(PageOperationServices().RenumberWireNumbers);
}
