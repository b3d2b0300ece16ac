// The symbol data commands: the data dialog of the selection, the speed bar's data, the
// accessory and PLC views.

#include "SymbolToolTestWindow.h"
#include "main/editing/tests/AccessoryPrint.h"

#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connections.h"

namespace {

using namespace handlertest;

// Fixture that replaces the program's data dialog by a function of the test. A test picks a symbol
// with Choose, sends a command through Sym and then compares the page print, the number of undo
// steps and the requests that reached the dialog.
class SymbolDataTest : public SymbolToolTest {
protected:
    // Follows SymbolTexts and NameText without a check, so it is only for symbols that have a name
    // text.
    static String NameOf(const TGdrSymbol* S) { return S->SymbolTexts()->NameText()->TheText(); }
    // The dialog renames through the text link and answers OK, or runs AStep first.
    void Dialog(std::function<bool(TSymbolDataRequest&)> AAnswer)
    {
        // Starts from a copy of the current services, so only the data dialog is exchanged and the
        // other entries stay registered.
        TSymbolToolServices S = SymbolToolServices();
        // The request is logged before AAnswer runs, so Requests shows what the command passed in,
        // not what the answer made of it.
        S.ShowDataDialog = [this, AAnswer](TDocWindow&, TSymbolDataRequest& R) {
            Requests.push_back(R);
            return AAnswer(R);
        };
        SetSymbolToolServices(S);
    }
    bool RenameTo(const char* AName)
    {
        // As the dialog writes its form back.
        W->SymbTextLink()->SetCompareData(false);
        // Only the link gets the new name here. The symbol keeps its old one until the command
        // goes on after the answer, which the test of the lost selection relies on when it still
        // finds K1.
        W->SymbTextLink()->SetName(QString::fromLatin1(AName));
        W->SymbTextLink()->SetNameChanged(true);
        return true;
    }
    // Grows over repeated Dialog calls, as Dialog does not empty it. A test that counts requests a
    // second time has to clear it first.
    std::vector<TSymbolDataRequest> Requests;
};

TEST_F(SymbolDataTest, TheDialogsAnswerBecomesOneStepThatUndoes)
{
    Symbol->SymbolTexts()->NameText()->SetTheText(QStringLiteral("K1"));
    Dialog([this](TSymbolDataRequest&) { return RenameTo("K9"); });
    Choose(Symbol);
    const std::string Before = Print();
    Sym(cf_Data);
    // Has to stop the test on failure, because the next lines index the first request.
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_TRUE(Requests[0].FromDataCommand);
    EXPECT_TRUE(Requests[0].SingleMode);
    EXPECT_EQ(Requests[0].DataMode, 2);
    EXPECT_EQ(NameOf(Symbol), QStringLiteral("K9"));
    ASSERT_EQ(Steps(), 1);
    // Only the start of the title is compared, so whatever the command appends to it stays open.
    EXPECT_TRUE(
        W->MainUndoList()->StepTitle(0).startsWith(TMainUndoList::MakeTitle(511, 0, String())));
    ExpectRoundTrip(Before, "data");
    // Cancelled: nothing.
    Dialog([](TSymbolDataRequest&) { return false; });
    Choose(Symbol);
    Sym(cf_Data);
    // The one step is the rename from above. A cancelled dialog adds none to it, so the count
    // stays at 1 and does not become 2.
    EXPECT_EQ(Steps(), 1);
}

TEST_F(SymbolDataTest, KindsWithoutDataAndAMissingDialogChangeNothing)
{
    for (TSymbolType T : {st_Insertion, st_Measure, st_Branch}) {
        // Answers OK, so a dialog opened by mistake would be logged and could go on to change the
        // symbol.
        Dialog([](TSymbolDataRequest&) { return true; });
        // The type's number shifts X by 10000 per kind, which keeps the symbols of the three
        // rounds apart.
        TGdrSymbol* S = AddOn({60000 + 10000 * Integer(T), 60000, 0}, T);
        Requests.clear();
        Choose(S);
        Sym(cf_DblClk);
        EXPECT_TRUE(Requests.empty()) << int(T);
    }
    // With empty services there is no dialog to call, and the command has to say so in a message
    // instead of going on.
    SetSymbolToolServices({});
    Asked.clear();
    Choose(Symbol);
    const std::string Before = Print();
    Sym(cf_Data);
    EXPECT_TRUE(Asked.contains(Format(GetLanguageText(62710), {GetLanguageText(62715)})))
        << Asked.join(u'|').toStdString();
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
}

// The dialog's work took the selection away: the report names the steps, nothing is changed.
TEST_F(SymbolDataTest, ASelectionLostUnderTheDialogIsReportedAndChangesNothing)
{
    Symbol->SymbolTexts()->NameText()->SetTheText(QStringLiteral("K1"));
    Dialog([this](TSymbolDataRequest&) {
        RenameTo("K9");
        // Clears the selection while the command is still waiting for the dialog, then answers OK.
        // The command therefore has to look at the selection again after the dialog returns.
        Sel().CurSymbol = nullptr;
        return true;
    });
    Choose(Symbol);
    const std::string Before = Print();
    Asked.clear();
    Sym(cf_Data);
    ASSERT_EQ(Asked.size(), 1);
    EXPECT_TRUE(Asked[0].contains(QStringLiteral("CurSymbol is nil! (Auto-1966)")));
    EXPECT_TRUE(Asked[0].contains(QStringLiteral("5,nil"))) << Asked[0].toStdString();
    EXPECT_EQ(Print(), Before);
    // K9 was already in the text link when the selection went, so K1 here proves that the link was
    // not written to the symbol.
    EXPECT_EQ(NameOf(Symbol), QStringLiteral("K1"));
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SymbolDataTest, AnAreaOfPinsGoesToThePinToolAndAttachedSymbolsGetTheDataStep)
{
    std::vector<TCommFunc> PinCalls;
    TSymbolModeHandlers Modes;
    Modes.Connection = [&](TDocWindow& AWindow, const std::optional<T3DLongPoint>&, TCommFunc F,
                           TMouseButton) {
        // Checked inside the handler, because the window must already be in pin mode when the call
        // arrives.
        EXPECT_EQ(AWindow.SymbolMode(), sm_Connection);
        PinCalls.push_back(F);
    };
    SetSymbolModeHandlers(Modes);
    // An area around the symbol's left pin only.
    Sel().SelectPage = &Page();
    // The symbol sits at X 30000 with its right pin at 32000. An area from 27000 to 29000 leaves
    // both outside and takes in the left pin alone.
    Sel().SetCurArea({27000, 19000, 0}, {29000, 21000, 0}, -1);
    Sel().AreaFindConnsAndSymbs(&Page(), false);
    ASSERT_TRUE(Sel().CurArea->Connections() && Sel().CurArea->Connections()->Count() == 1);
    Sel().MultiSelect = true;
    Sym(cf_Data);
    ASSERT_EQ(PinCalls.size(), 1u);
    EXPECT_EQ(PinCalls[0], cf_Data);
    // The pin selection and the pin mode have to go before the second half, or the double click
    // would not start from the symbol tool's normal state.
    W->ClearSelectStatus(true);
    W->SetSymbolMode(sm_Normal);
    // The attached symbol: the data step, no placement.
    Dialog([](TSymbolDataRequest&) { return true; });
    TGdrSymbol* Made = undotest::AddTwoPin(Page(), {0, 0, 0});
    // Takes the symbol off the page's list first, so that the page and the unique_ptr handed to
    // the window do not both own it.
    Page().Symbols()->Delete(Page().Symbols()->IndexOf(Made));
    W->SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(Made));
    Settings->SetAskForSymbolName(false);
    const std::string Before = Print();
    Sym(cf_DblClk);
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_TRUE(Requests[0].FromDataCommand);
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SymbolDataTest, TheSpeedBarsDataGoesOnlyToASelectionOnThePageShown)
{
    TSymbolToolServices S;
    int Reads = 0;
    // Plays the speed bar: it counts the call and puts a scale of 2.0 into the link. Reads is
    // captured by reference, so it has to outlive the commands below.
    S.GetSymbolSpeedBarData = [&](TSymbolLink& ALink, double) {
        ++Reads;
        ALink.SetCompareData(false);
        ALink.SetScale(2.0);
    };
    SetSymbolToolServices(S);
    Choose(Symbol);
    auto Other = std::make_unique<TDocPage>(QStringLiteral("2"), QStringLiteral("A4"), pt_Schematic,
                                            1.0, 0, 0, 0, 0, nullptr);
    // The symbol is still chosen, but the selection now names a page the window does not show. The
    // command must stop before it even reads the speed bar, hence Reads stays 0.
    Sel().SelectPage = Other.get();
    Sym(cf_SetData);
    EXPECT_EQ(Reads, 0);
    EXPECT_EQ(Steps(), 0);
    Choose(Symbol);
    const std::string Before = Print();
    Sym(cf_SetData);
    EXPECT_EQ(Reads, 1);
    EXPECT_EQ(Symbol->Scale(), 2.0);
    ASSERT_EQ(Steps(), 1);
    ExpectRoundTrip(Before, "speed bar");
}

TEST_F(SymbolDataTest, AnAccessoryWindowThatFailsLeavesTheComponentAsItWas)
{
    TElComponent Component(nullptr, Symbol->ComponentCharacteristics().get(), 3);
    Component.AddSymbol(Symbol);
    // Kept as an address, so the check at the end also notices a list replaced by an equal one.
    const TAccessoryList* Was = Component.Accessories();
    // Without the window (the test main registers the program's).
    SetSymbolToolServices({});
    Choose(Symbol);
    Asked.clear();
    Sym(cf_PlaceMecAccessory);
    EXPECT_TRUE(Asked.contains(Format(GetLanguageText(62710), {GetLanguageText(62713)})));
    TSymbolToolServices S;
    TAccessoryColumns Seen;
    S.ShowAccessoryWindow = [&](TDocWindow&, TGdrSymbol*, const TAccessoryColumns& AColumns,
                                std::unique_ptr<TAccessoryList>&) {
        Seen = AColumns;
        // False stands for a window that could not be made. The command reports that and leaves
        // the component's list alone.
        return false;
    };
    SetSymbolToolServices(S);
    Asked.clear();
    Sym(cf_PlaceMecAccessory);
    EXPECT_EQ(Seen.Name, GetLanguageTextNoHotkey(63));
    EXPECT_TRUE(Asked.contains(QStringLiteral("Can't create TFormShowAccessory")));
    EXPECT_EQ(Component.Accessories(), Was);
    // The component is a local object and ends here, while the symbol belongs to the fixture, so
    // the two are parted first.
    Component.RemoveSymbol(Symbol);
}

// The window only hands back what the user applied; the command writes it in a step of its own.
TEST_F(SymbolDataTest, TheAccessoryCommandAppliesTheWindowsListAsOneStepThatUndoes)
{
    TElComponent Component(nullptr, Symbol->ComponentCharacteristics().get(), 3);
    Component.AddSymbol(Symbol);
    Component.SetAccessories(undotest::AccessoryList({{"A", 1}}));
    TGdrSymbol* Loose = undotest::AddTwoPin(Page(), {60000, 20000, 0});
    // The third case needs a symbol without any component, so one that AddTwoPin may have brought
    // along is detached.
    if (TElComponent* Registered = Loose->Component())
        Registered->RemoveSymbol(Loose);
    ASSERT_FALSE(Loose->Component());
    struct TCase {
        const char* Name;
        TGdrSymbol* Chosen;
        bool Applies;
        int Shown, Steps;
        std::string After;
    } Cases[] = {
        {"cancelled or unchanged", Symbol, false, 1, 0, "A*1"},
        {"applied", Symbol, true, 1, 1, "B*2,C*1"},
        {"a symbol without component", Loose, true, 0, 0, "none"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each row counts its steps from zero, and the title at index 0 is then the row's own.
        W->MainUndoList()->ClearList();
        Component.SetAccessories(undotest::AccessoryList({{"A", 1}}));
        // Read after the list was set anew, since the comparison below is by address and has to
        // use this row's list.
        const TAccessoryList* Was = Component.Accessories();
        int Shown = 0;
        TSymbolToolServices S;
        S.ShowAccessoryWindow = [&](TDocWindow&, TGdrSymbol* ASymbol, const TAccessoryColumns&,
                                    std::unique_ptr<TAccessoryList>& AResult) {
            ++Shown;
            EXPECT_EQ(ASymbol, C.Chosen);
            EXPECT_EQ(undotest::AccessoryPrint({ASymbol}), "A*1") << "nothing written yet";
            // Both rows return true. An AResult left empty means there is nothing to apply, so the
            // first row ends with A*1 and no step, while the second ends with B*2,C*1 and one
            // step.
            if (C.Applies)
                AResult.reset(undotest::AccessoryList({{"B", 2}, {"C", 1}}));
            return true;
        };
        SetSymbolToolServices(S);
        Choose(C.Chosen);
        const std::string Before = undotest::AccessoryPrint({C.Chosen});
        Sym(cf_PlaceMecAccessory);
        EXPECT_EQ(Shown, C.Shown);
        ASSERT_EQ(Steps(), C.Steps);
        EXPECT_EQ(undotest::AccessoryPrint({C.Chosen}), C.After);
        if (C.Steps == 0) {
            // The address is compared for the component's symbol only; the loose one has no list
            // to keep.
            EXPECT_TRUE(C.Chosen != Symbol || Component.Accessories() == Was)
                << "the list was not replaced";
            continue;
        }
        EXPECT_TRUE(
            W->MainUndoList()->StepTitle(0).startsWith(TMainUndoList::MakeTitle(785, 0, String())));
        // The second round undoes a state that a redo produced, which a single round would not
        // cover.
        for (int K = 0; K < 2; ++K) {
            WindowUndo(*W, 1);
            EXPECT_EQ(undotest::AccessoryPrint({C.Chosen}), Before) << "undo " << K;
            WindowRedo(*W);
            EXPECT_EQ(undotest::AccessoryPrint({C.Chosen}), C.After) << "redo " << K;
        }
    }
    Component.RemoveSymbol(Symbol);
}

TEST_F(SymbolDataTest, PlcSymbolsOpenTheirViewOfTheObjectLister)
{
    std::vector<int> Views;
    TSymbolToolServices S;
    S.ShowObjectLister = [&](TDocWindow&, int AView) { Views.push_back(AView); };
    SetSymbolToolServices(S);
    for (TSymbolType T : {st_Plc, st_PlcRef, st_Normal}) {
        // One symbol per kind, set apart in Y by the type's number. The normal symbol opens no
        // view, so three commands leave two entries, 6 and 7, in this order.
        Choose(AddOn({60000, 60000 + 10000 * Integer(T), 0}, T));
        Sym(cf_IOdata);
    }
    EXPECT_EQ(Views, (std::vector<int>{6, 7}));
}

} // namespace
