/*
 * Handlers for the symbol menu's commands, along with the code that places potential rails,
 * meaning a line drawn between two signal symbols. A handler typically asks StandardClick first,
 * then passes the work to the window, the drawing or an optional service that may not be
 * installed. Placing potentials is the long path: free rows are worked out per page side, a dialog
 * edits them in a request, and rails are then built one at a time. Undo items nest along that
 * path, rail inside step inside history, so one dialog run is one undo step.
 */
#include "docwindow/commands/SymbolCommands.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "editing/LinePlacing.h"
#include "editing/MainUndoList.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "links/LineLink.h"
#include "model/DrawControl.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QGuiApplication>

#include <memory>

namespace {

bool CtrlDown()
{
    // queryKeyboardModifiers reads the keys held at this moment, where keyboardModifiers would
    // give the state as of the last event received.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

// The symbol command becomes current unless it is.
void SymbolCommand(TDocWindow& AWindow)
{
    if (AWindow.CurCommand() != c_Symbol)
        AWindow.ChangeCommand(c_Symbol, false);
}

void ShowError(const String& AText)
{
    MessageDlgOk(ProgramTitle(), AText, mtError);
}

// An end symbol of a rail: a signal symbol with a connection; nil (message shown) otherwise.
std::unique_ptr<TGdrSymbol> LoadRailEnd(TDocWindow& AWindow, const String& AFile)
{
    // The unique pointer deletes a symbol that fails one of the checks below, so the caller gets
    // either a usable end or nil.
    std::unique_ptr<TGdrSymbol> S(AWindow.LoadSymbol(AFile, false));
    if (!S) {
        ShowError(GetLanguageText(2164) + QStringLiteral("&&") + AFile);
        return nullptr;
    }
    if (S->SymbolType1() != st_Signal) {
        ShowError(AFile + QStringLiteral("&&") + GetLanguageText(2165));
        return nullptr;
    }
    // PlacePotential draws the rail between connection 0 of both ends and does not test for it
    // again, so an end without connections has to be turned away here.
    if (!S->HasConnections()) {
        ShowError(GetLanguageText(2166) + QStringLiteral("&&") + AFile);
        return nullptr;
    }
    return S;
}

// The rows of one side: entries 1 to 10 the free rows, then 0 and 1, 2, 3 ...; the suggested
// name is the signal's on the row before the first free row that follows an occupied one.
std::array<int, 11> FreeRows(TDocPage& APage, Byte ALay, Integer AFirst, Integer AStep,
                             String& ASuggested)
{
    // Entry 0 is not a row but the index of the entry to start with; PlaceSide reads it that way.
    std::array<int, 11> Rows{};
    int Count = 0;
    bool Occupied = false;
    const TGdrSymbol* Before = nullptr;
    ASuggested.clear();
    for (int Row = 1; Row <= 10; ++Row) {
        // Rows count from 1, so row 1 lies on AFirst itself. AStep may be negative: with AFirst
        // 280 and AStep -5, row 3 is at 270.
        const Integer Y = AFirst + (Row - 1) * AStep;
        const TGdrSymbol* S = APage.Symbols() ? APage.Symbols()->PosYFindSignal(Y, ALay) : nullptr;
        if (S) {
            Occupied = true;
            Before = S;
            continue;
        }
        // Before keeps the last occupied row's signal, so with rows 1 and 2 taken the name comes
        // from row 2. A signal without texts or with an empty name leaves the suggestion open for
        // a later free row.
        if (Occupied && ASuggested.isEmpty() && Before && Before->SymbolTexts())
            ASuggested = Before->SymbolTexts()->StringName();
        Rows[std::size_t(++Count)] = Row;
    }
    // Fills the entries left over. With rows 1 and 2 occupied, entries 1 to 8 hold rows 3 to 10,
    // entry 9 holds 0 and entry 10 holds 1. Row 0 lies one step before the first row; the rows
    // after it may already be occupied.
    if (Count < 10) {
        Rows[std::size_t(Count + 1)] = 0;
        for (int I = Count + 2, N = 1; I <= 10; ++I, ++N)
            Rows[std::size_t(I)] = N;
    }
    Rows[0] = 1;
    return Rows;
}

// One side's rail geometry and end symbols for a page size. ReadSide fills it by position, so the
// order of the fields must match both of its initialiser lists; swapping two of the same type
// would still compile.
struct TRailSide {
    Integer XLeft, XRight, First, Step;
    String SGLeft, SGRight;
    bool LeftDir, RightDir;
};

TRailSide ReadSide(TDefsObject& D, const String& ASize, bool AUpper)
{
    // The upper distance is negated because upper rows run towards smaller Y, while lower rows run
    // towards larger Y. The code after this needs no case for the side.
    if (AUpper)
        return {D.GetXUpperLeft(ASize),
                D.GetXUpperRight(ASize),
                D.GetYUpper(ASize),
                -D.GetYUpperDist(ASize),
                D.GetSGUpperLeft(ASize),
                D.GetSGUpperRight(ASize),
                D.GetSGUpperLeftDir(ASize) != 0,
                D.GetSGUpperRightDir(ASize) != 0};
    return {
        D.GetXLowerLeft(ASize),          D.GetXLowerRight(ASize),         D.GetYLower(ASize),
        D.GetYLowerDist(ASize),          D.GetSGLowerLeft(ASize),         D.GetSGLowerRight(ASize),
        D.GetSGLowerLeftDir(ASize) != 0, D.GetSGLowerRightDir(ASize) != 0};
}

// Name and variant, split at the variant pre-text character.
void SplitVariant(const String& AText, QChar APre, String& AName, String& AVariant)
{
    // Only the first separator counts: with ':' the text "L1:2" gives name "L1" and variant "2".
    // Both parts are trimmed then, whereas a text without a separator is passed on unchanged.
    const qsizetype At = AText.indexOf(APre);
    if (At < 0) {
        AName = AText;
        AVariant.clear();
        return;
    }
    AName = AText.left(At).trimmed();
    AVariant = AText.mid(At + 1).trimmed().left(255);
}

// Places the absolute value of ACount rails, starting at the table entry that ARows[0] names. The
// sign of ACount chooses where following names come from: negative counts the name up, positive
// walks through AList from AIndex. Zero places nothing.
void PlaceSide(TDocWindow& AWindow, const TRailSide& ASide, const std::array<int, 11>& ARows,
               const String& AName, int AIndex, int ACount, const TStringList* AList,
               TUndoList& AStep)
{
    TDefsObject* D = Defs();
    const QChar Pre = D ? D->VariantPreText() : QChar(u':');
    String Name = AName;
    int ListIndex = AIndex;
    int Entry = ARows[0] > 0 ? ARows[0] : 1;
    Integer Y = 0;
    const int N = ACount < 0 ? -ACount : ACount;
    for (int J = 1; J <= N; ++J) {
        // Example with First 20, Step 5 and three rails from entry 10, which holds row 10: the
        // first lies at 20 + 9 * 5 = 65, the others at 70 and 75. Y therefore has to live outside
        // the loop.
        if (Entry < 11)
            Y = ASide.First + (ARows[std::size_t(Entry)] - 1) * ASide.Step;
        else
            Y += ASide.Step; // past the table: one row on from the previous rail
        String Bare, Variant;
        SplitVariant(Name, Pre, Bare, Variant);
        // PlacePotential takes the variant before the name and the right end before the left, for
        // symbols and directions alike. These neighbours share a type, so the compiler will not
        // notice a swap.
        PlacePotential(AWindow, ASide.XLeft, ASide.XRight, AWindow.SignalData(), AStep, Variant,
                       Bare, ASide.SGRight, ASide.SGLeft, ASide.RightDir, ASide.LeftDir, Y);
        ++Entry;
        // When the list runs out, or AIndex is negative, the name stays as it is and the remaining
        // rails repeat it.
        if (ACount < 0)
            Name = IncrementCounterText(Name, true, ns10, 1, false);
        else if (ACount > 1 && ListIndex >= 0 && AList && ListIndex + 1 < AList->Count())
            Name = AList->Strings(++ListIndex);
    }
}

// Shared body of the three branch commands. AKind 0 changes old branches, 1 places branches and 2
// removes them; AText is the language text number of the question asked first. Kinds 0 and 1 turn
// mounting mode on and load the branch symbol before the drawing is converted, kind 2 turns the
// mode off.
void BranchConversion(TDocWindow& AWindow, QObject* ASender, int ACmdId, int AText, int AKind)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !StandardClick(ACmdId, ASender))
        return;
    const String Text =
        Format(QStringLiteral("%s&&%s"), {GetLanguageText(AText), GetLanguageText(1289)});
    if (AskOkCancel(ProgramTitle(), Text, mtConfirmation) != 1)
        return;
    // Earlier undo steps are dropped, but only after the user has confirmed; cancelling leaves
    // history and drawing untouched.
    TMainUndoList* History = AWindow.MainUndoList();
    if (History)
        History->ClearList();
    TDrawControl* DCt = AWindow.DrawControl();
    if (AKind == 2) {
        D->SetMountingMode(false);
        AWindow.ClearSelectStatus(true);
        D->RemoveBranches(DCt, History);
    } else {
        D->SetMountingMode(true);
        AWindow.LoadBranchSymbol();
        if (AKind == 0)
            D->ChangeOldBranches(DCt, History);
        else
            D->PlaceBranches(DCt, History);
    }
    AWindow.FileHasChanged();
    AWindow.Redraw();
}

} // namespace

void FunctionsSymbolMenuClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsSymbolMenu, ASender))
        return;
    SymbolCommand(AWindow);
    if (const auto& Open = SymbolSourceServices().OpenSymbolMenu)
        Open(AWindow, CtrlDown());
}

void FunctionsSymbolGeneratorClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsSymbolGenerator, ASender))
        return;
    // Done before the wizard runs, so the symbol command stays current even when the wizard is
    // missing or returns a blank name.
    SymbolCommand(AWindow);
    const auto& Wizard = SymbolSourceServices().SymbolWizard;
    if (!Wizard)
        return;
    const String Name = Wizard(AWindow).left(254);
    if (Name.trimmed().isEmpty())
        return;
    AWindow.SetLastKeyBordSymbol(Name);
    // The chosen name goes to the symbol being designed when the window is in that mode, otherwise
    // it becomes the current symbol to place.
    if (AWindow.InDesignSymbol())
        AWindow.GetCurDesignSymbol(Name);
    else
        AWindow.SelectCurSymbol(-1, 0, true, false, false, 0, nullptr, Name);
}

void ViewPickMenuClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_ViewPickMenu, ASender))
        return;
    const auto& Visible = SymbolSourceServices().PickWindowVisible;
    // Toggles the pick window. Without the visibility service it counts as hidden, so the click
    // asks for it to be shown.
    AWindow.ShowPickMenu(!(Visible && Visible()));
}

void ViewAvailWindowClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_ViewAvailWindow, ASender))
        CallAutoShowAvail(AWindow);
}

// Starts the area command from a clean selection and command state, then hands its handler
// cf_PlaceMultiAvailSymbols as a left click without a position.
void FunctionsPlaceMultiAvailsymbols(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_InsertSubDrawing, ASender))
        return;
    AWindow.ClearSelectStatus(true);
    AWindow.ClearCommandStatus(dm_NoAct);
    AWindow.ChangeCommand(c_Area, false);
    AWindow.SetFromPickMenu(true);
    CallCommandHandler(hk_Area, AWindow, std::nullopt, cf_PlaceMultiAvailSymbols, mbLeft);
}

void FunctionsShowAvailClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsShowAvail, ASender))
        return;
    TSelectStatus* Sel = AWindow.SelectStatus();
    // An area of several symbols gives no single symbol to look up. With no selection at all the
    // call below still runs, with a null symbol.
    if (Sel && Sel->CurArea && Sel->CurArea->Symbols() && Sel->CurArea->Symbols()->Count() > 1)
        return;
    AWindow.DoShowAvailable(Sel ? Sel->CurSymbol : nullptr, String(), true, 0);
}

void FunctionsShowAvailAgainClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsShowAvailAgain, ASender) ||
        AWindow.LastShowAvail().trimmed().isEmpty())
        return;
    if (const auto& Pick = SymbolSourceServices().ShowAvailablePick) {
        // The pick service gets screen coordinates, while the window keeps its last mouse position
        // in its own.
        const QPoint At =
            AWindow.mapToGlobal(QPoint(AWindow.LastMousePos().X, AWindow.LastMousePos().Y));
        const int Index = Pick(AWindow, At.x(), At.y(), nullptr, AWindow.LastShowAvail(),
                               AWindow.LastShowAvailIndex(), false);
        // The returned index is stored with the unchanged text and is handed to the service again
        // on the next call.
        AWindow.SetLastShowAvail(AWindow.LastShowAvail(), Index);
    }
    AWindow.ArmRouter();
}

// This handler and the three after it ignore the sender and skip StandardClick; they only pass a
// command code on to the window.
void FunctionsSelectCompClick(TDocWindow& AWindow, QObject*)
{
    AWindow.HandleCommand(cf_SelectComp, mbLeft);
}

void FunctionsSelectNameClick(TDocWindow& AWindow, QObject*)
{
    AWindow.HandleCommand(cf_SelectName, mbLeft);
}

void FunctionsPlaceMecAccessoryClick(TDocWindow& AWindow, QObject*)
{
    AWindow.HandleCommand(cf_PlaceMecAccessory, mbLeft);
}

void FunctionsPlaceElAccessoryClick(TDocWindow& AWindow, QObject*)
{
    AWindow.HandleCommand(cf_PlaceElAccessory, mbLeft);
}

void FunctionsConvertToBranchClick(TDocWindow& AWindow, QObject* ASender)
{
    BranchConversion(AWindow, ASender, ci_FunctionsConvertToBranch, 2417, 0);
}

void FunctionsDotToBranchClick(TDocWindow& AWindow, QObject* ASender)
{
    BranchConversion(AWindow, ASender, ci_FunctionsDotToBranch, 2418, 1);
}

void FunctionsBranchToDotClick(TDocWindow& AWindow, QObject* ASender)
{
    BranchConversion(AWindow, ASender, ci_FunctionsBranchToDot, 2419, 2);
}

void ActFunctionsMountingCorrectExecute(TDocWindow& AWindow, QObject* ASender)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || !StandardClick(ci_FunctionsMountingCorrect, ASender))
        return;
    IDocWindowHost* Host = DocWindowHost();
    // With a host, the mode follows the checked state of the menu action, so the two agree.
    // Without one there is no state to read and the mode is simply flipped.
    D->SetMountingMode(Host ? Host->ActionChecked(ci_FunctionsMountingCorrect)
                            : !D->MountingMode());
    AWindow.LoadBranchSymbol();
    if (Host) {
        Host->SetActionChecked(ci_FunctionsElectricLines, true);
        AWindow.UpdateMenus();
    }
}

void SpeedBoxChange(TDocWindow& AWindow, QObject*)
{
    AWindow.HandleCommand(cf_Change, mbLeft);
    if (IDocWindowHost* Host = DocWindowHost()) {
        Integer Width = 0, Color = 0, Style = 0;
        Host->GetLineSpeedBar(Width, Color, Style);
        // Styles 48 to 54, both included, also check the arrow action. Other styles leave that
        // action as it is.
        if (Style >= 48 && Style <= 54)
            Host->SetActionChecked(ci_FunctionsWithArrow, true);
    }
    AWindow.FocusWindow();
}

void SetBranchState(TDocWindow& AWindow, Integer AState)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    TGdrSymbol* S = Sel ? Sel->CurSymbol : nullptr;
    if (!S)
        return;
    AWindow.SetCrossHair(true);
    S->SetState(AState);
    AWindow.Redraw();
    AWindow.SetCrossHair(false);
    // Fired after the state is set, so listeners that read the symbol see the new state.
    if (AWindow.OnSelectionChangedMC())
        AWindow.OnSelectionChangedMC()->Fire(&AWindow);
}

// Builds one rail at height Y: two end symbols and the line between them, added to AUndoList as a
// single item. Both ends are loaded before the page is touched, so a false result leaves page and
// undo list unchanged. The edges of the symbols, not their origins, are meant to meet XLeft and
// XRight.
bool PlacePotential(TDocWindow& AWindow, Integer XLeft, Integer XRight,
                    const TWindowSignalData& ASignalData, TUndoList& AUndoList,
                    const String& SGVariant, const String& SGName, const String& SGRight,
                    const String& SGLeft, bool RightDir, bool LeftDir, Integer Y)
{
    TDrawing* Drawing = AWindow.Drawing();
    TDocPage* Page = AWindow.CurPage();
    if (!Drawing || !Page)
        return false;
    std::unique_ptr<TGdrSymbol> Left = LoadRailEnd(AWindow, SGLeft);
    if (!Left)
        return false;
    std::unique_ptr<TGdrSymbol> Right;
    // The same file on both sides, whatever its letter case, is loaded and checked once and then
    // copied. The copy is made before names, references and mirroring, which are applied to each
    // end separately below.
    if (SGRight.compare(SGLeft, Qt::CaseInsensitive) == 0)
        Right.reset(Left->Copy());
    else if (!(Right = LoadRailEnd(AWindow, SGRight)))
        return false;
    TDrawControl* DCt = AWindow.DrawControl();
    const bool UseRefIDs = Drawing->ReferenceIDs() && Drawing->ReferenceIDs()->InUse();
    for (TGdrSymbol* S : {Left.get(), Right.get()}) {
        if (TSymbolTexts* Texts = S->SymbolTexts()) {
            Texts->SetStringName(SGName);
            if (!SGVariant.trimmed().isEmpty())
                if (auto* Name = dynamic_cast<INameTextForms*>(Texts->NameText()))
                    Name->SetSubName(SGVariant);
        }
        if (ASignalData.WithRef) {
            S->SetReferenceType(rt_SignalRef, false);
            if (!ASignalData.RefText.trimmed().isEmpty() && S->Reference())
                if (TRefText* Text = S->Reference()->RefTextObject())
                    Text->SetPreText(ASignalData.RefText);
        }
        if (UseRefIDs)
            S->SetReferenceID(ASignalData.RefID, ASignalData.DispAllRef);
    }
    // The left end is mirrored exactly when LeftDir is off, the right one when RightDir is on.
    if (Left->VMirrored() == LeftDir)
        Left->Mirror(DCt, true, nullptr, true);
    if (Right->VMirrored() != RightDir)
        Right->Mirror(DCt, true, nullptr, true);
    const auto EdgeX = [](const TGdrSymbol& S, bool ARight) -> Integer {
        const TGdrLibType* L = S.LibType();
        // Without a drawing there is no box to measure; offset 0 puts the symbol's own position on
        // the rail end.
        if (!L || L->IsNoDrawing())
            return 0;
        return ARight ? L->SymbolBox.Right : L->SymbolBox.Left;
    };
    const Byte Lay = DCt ? DCt->LayControl.ActiveLay : 1;
    // Subtracting the box edge moves the outline onto the limit. With XLeft 20 and a box from -3
    // to 3 the left end sits at 23, its edge at 20; with XRight 400 the right end sits at 397.
    Left->SetPosition({XLeft - EdgeX(*Left, false), Y, 0});
    Right->SetPosition({XRight - EdgeX(*Right, true), Y, 0});
    auto Rail = std::make_unique<TUndoList>(0);
    // From here the unique pointers no longer delete the symbols, so no early return may be added
    // between this and their insertion into the page.
    TGdrSymbol* L = Left.release();
    TGdrSymbol* R = Right.release();
    for (TGdrSymbol* S : {L, R}) {
        S->SetLay(Lay);
        Page->InsertSymbol(S);
        if (DCt)
            S->Draw(DCt);
        // Undoing the insertion means removing the symbol, hence uf_Remove for each end.
        Rail->AddUndoItem(uf_Remove, Page, S, nullptr);
    }
    AWindow.GetLastLineData(0, 0, 0);
    // Item 0 can be fetched untested because LoadRailEnd accepts only symbols with connections.
    TConnection* P1 = L->Connections()->GetItem(0);
    TConnection* P2 = R->Connections()->GetItem(0);
    const TLineLinkApplier Link =
        AWindow.LineLink() ? LineLinkApplier(*AWindow.LineLink()) : TLineLinkApplier();
    Rail->LineBetweenPoints(DCt, Drawing, Page, P1, P2, L, R, Link);
    // The symbols and the line go in as one nested list, which keeps a rail together within the
    // caller's step.
    AUndoList.AddUndoItem(uf_List, Page, Rail.release(), nullptr);
    if (ASignalData.WithRef || UseRefIDs)
        Drawing->UpdateReference(DCt, true, L, 0, Page);
    return true;
}

void FunctionsPotentialClick(TDocWindow& AWindow, QObject* ASender)
{
    TDrawing* Drawing = AWindow.Drawing();
    TDocPage* Page = AWindow.CurPage();
    TDefsObject* D = Defs();
    TMainUndoList* History = AWindow.MainUndoList();
    // StandardClick stands last, so it is not asked when something the command needs is absent.
    if (!Drawing || !Page || !D || !History || !StandardClick(ci_InsertPotential, ASender))
        return;
    const auto& Dialog = SymbolCommandDialogs().ShowPlacePotentialDialog;
    if (!Dialog)
        return;
    const String Size = Page->SizeName();
    const Byte Lay = AWindow.DrawControl() ? AWindow.DrawControl()->LayControl.ActiveLay : 1;
    TRailSide Upper = ReadSide(*D, Size, true);
    TRailSide Lower = ReadSide(*D, Size, false);
    TPlacePotentialRequest Request;
    String SuggestUpper, SuggestLower;
    Request.UpperRows = FreeRows(*Page, Lay, Upper.First, Upper.Step, SuggestUpper);
    Request.LowerRows = FreeRows(*Page, Lay, Lower.First, Lower.Step, SuggestLower);
    Request.UpperName = SuggestUpper;
    Request.LowerName = SuggestLower;
    // This is a reference to the window's own data, not a copy: what the dialog changes in it is
    // what PlaceSide later passes to each rail. The reference ID is cleared first so that one from
    // an earlier run cannot remain when the page has none.
    TWindowSignalData& Signal = AWindow.SignalData();
    Signal.RefOnSignals = false;
    Signal.RefID.Clear();
    if (Drawing->ReferenceIDs() && Drawing->ReferenceIDs()->InUse()) {
        Signal.RefOnSignals = Drawing->ReferenceIDs()->RefGenerelOption().fRefOnSignals;
        if (Page->ReferenceID())
            Page->ReferenceID()->AssignTo(Signal.RefID);
    }
    Request.SignalData = &Signal;
    Request.UpperLower = AWindow.LastPotUpperLower();
    IDocWindowHost* Host = DocWindowHost();
    Request.InchMode = Host && Host->MeasureUnitIndex() > 5; // units 6 and up are inch
    if (!Dialog(AWindow, Request))
        return;
    // The dialog may have changed the defaults, so positions and end symbols are read again. The
    // request holds row numbers, not Y values, and its rows now resolve against the new geometry.
    if (Request.SetupChanged) {
        Upper = ReadSide(*D, Size, true);
        Lower = ReadSide(*D, Size, false);
    }
    AWindow.SetLastPotUpperLower(Request.UpperLower);
    D->SetSignalRefText(Signal.RefText);
    auto Step = std::make_unique<TUndoList>(0);
    // UpperLower is 0 for the upper side, 1 for the lower and 2 for both; with 2 the upper rails
    // are placed first, into the same step.
    if (Request.UpperLower == 0 || Request.UpperLower == 2)
        PlaceSide(AWindow, Upper, Request.UpperRows, Request.UpperName, Request.UpperIndex,
                  Request.UpperCount, D->UpperPotentials(), *Step);
    if (Request.UpperLower == 1 || Request.UpperLower == 2)
        PlaceSide(AWindow, Lower, Request.LowerRows, Request.LowerName, Request.LowerIndex,
                  Request.LowerCount, D->LowerPotentials(), *Step);
    // An empty step is not recorded, as when no end symbol could be loaded; the unique pointer
    // then frees it. Otherwise the title is set before the item is added.
    if (Step->Count() > 0) {
        History->SetNextTitle(2155, 0, AWindow.LastPointed(), String());
        History->AddUndoItem(uf_List, Page, Step.release(), nullptr);
    }
    AWindow.FileHasChanged();
}
