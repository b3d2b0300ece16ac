// The symbol data commands: the data dialog of the selection (double click, cf_Data), the
// speed bar's read and write, the accessory and add-on views and the PLC views.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/AccessoryUndo.h"
#include "editing/MainUndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Multicast.h"
#include "foundation/ProgramState.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolRoutines.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "model/DrawControl.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "selection/SelectEditHelpers.h"
#include "selection/SelectStatus.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connections.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolKinds.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"
#include "uicore/Dialogs.h"

#include <optional>
#include <stdexcept>

namespace symtool {
namespace {

// The steps the data command passed, for the report of a selection that went away under it.
class TDataTrace {
public:
    // Keeps a reference, not a copy, so each step sees the selection as it is at that moment. The
    // selection must outlive the trace.
    explicit TDataTrace(const TSelectStatus& S) : FSel(S) {}
    // Steps 1 and 2 without a current symbol give "1,nil2,nil", which shows at which step the
    // symbol was gone.
    void Step(int N)
    {
        FText += QString::number(N) + u',';
        if (!FSel.CurSymbol)
            FText += QStringLiteral("nil");
    }
    const String& Text() const { return FText; }

private:
    const TSelectStatus& FSel;
    String FText;
};

// The area's symbols without the page markers in front of each page's symbols.
TGdrSymbol* FirstSymbolOf(TSymbols* AList)
{
    // A null list skips the loop and gives null, so callers may pass an area's list unchecked.
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(AList->GetItemAsPointer(I)))
            return S;
    return nullptr;
}

bool AreaHoldsOnlyConnections(const TSelectStatus& S)
{
    const TSelectArea* A = S.CurArea;
    return A && A->Connections() && A->Connections()->Count() > 0 && !FirstSymbolOf(A->Symbols());
}

// Runs after the dialog was accepted. Texts and Link hold the values to apply, and the trace
// numbers go on from those of DataOfSelection.
void ApplyDialog(THandlerCall& C, bool Single, TDataTrace& Trace)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDrawing* D = W.Drawing();
    TSymbolLink& Link = *W.SymbolLink();
    TSymbTextLink& Texts = *W.SymbTextLink();
    Trace.Step(5);
    // The dialog ran in between, so the symbol is checked again. Throwing here, before the first
    // change, is what lets Data report the error without having to undo anything.
    if (Single && !S.CurSymbol)
        throw std::runtime_error(
            (QStringLiteral("aDoc.SelectStatus.CurSymbol is nil! (Auto-1966)\n") + Trace.Text())
                .toStdString());
    TitleNextStep(W, 511, 0, Single ? S.CurSymbol->UndoName() : String());
    Trace.Step(6);
    // The hook stays in place until the function returns, so it spans the change of the texts and
    // the notices after it.
    std::optional<selection_detail::TRefHookScope> Hook;
    if (W.CurPage()->NormalOrPowerSchematic() && ContactRefsOn(W))
        Hook.emplace(D, &W);
    // An article change has to reach the group index of every symbol concerned: the one symbol, or
    // all those in the area.
    if (Texts.ArticleChanged()) {
        if (Single)
            S.CurSymbol->CheckArticleSetGroupIndex(Texts.Article());
        else
            CheckArticleSetGroupIndex(S.CurArea->Symbols(), Texts.Article());
    }
    Trace.Step(7);
    const TTextCountRec Rec = CountRec();
    TDefsObject* Defaults = Defs();
    S.SetSymbolTextData(W.DrawControl(), &W, Texts, Link, Rec.TextNoSys, Rec.TextCountInc,
                        Word(Defaults ? Defaults->GetDBCheckOptions() : 0), W.MainUndoList());
    Trace.Step(8);
    // The lists of names need refreshing only after a name change; other edits skip this block.
    if (Texts.NameChanged()) {
        if (const auto& Signal = AreaToolServices().SignalLoadListWindows)
            Signal(W);
        const auto& Open = AreaToolServices().AvailListWindowOpen;
        const auto& Update = AreaToolServices().AvailListWindowSetUpdate;
        if (Open && Open(W)) {
            TAvailSymbolsChange Change;
            Change.Added = true;
            // For an area the list window gets all symbol names at once, while the event carries
            // only the Added mark. The unique_ptr frees the name list after the loop.
            if (!Single) {
                QStringList Names;
                if (std::unique_ptr<TNameStringList> List{
                        S.CurArea->Symbols()->NameList({ot_Symbol}, false)})
                    for (int I = 0; I < List->Count(); ++I)
                        Names << List->Strings(I);
                if (Update)
                    Update(W, 5, Names);
                W.EventLaunchers().FireAvailSymbolsChanged(&W, Change);
            } else if (S.CurSymbol) {
                // A single symbol is reported through the rename call instead, with its article.
                // If the symbol has gone by now, the plain event is all that is sent.
                TellAvailableSymbolRenamed(W, *S.CurSymbol, Texts.Article());
            } else {
                W.EventLaunchers().FireAvailSymbolsChanged(&W, Change);
            }
        }
    }
    Trace.Step(9);
    AddNetSymbol(C, S.CurSymbol);
    ObjectListNotify(W, Texts.IDRefAnyChanged() ? 0 : 1, 254, nullptr);
    const TSymbolToolServices& Services = SymbolToolServices();
    if (Services.SelectWindowVisible && Services.SelectWindowVisible(W) &&
        Services.SelectWindowUpdateSymbols)
        Services.SelectWindowUpdateSymbols(W, S.CurArea ? S.CurArea->Symbols() : nullptr);
    Trace.Step(10);
    W.UpdateSymbolSpeedBar();
    W.FileHasChanged();
}

void DataOfSelection(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TDataTrace Trace(S);
    Trace.Step(1);
    // An area that holds connections and no symbols has no symbol data, so the command goes on to
    // the connection handler. The mode is switched before that handler runs.
    if (S.MultiSelect && AreaHoldsOnlyConnections(S)) {
        SingleConnectionStep(W);
        W.SetSymbolMode(sm_Connection);
        if (const TCommandHandler& Conn = SymbolModeHandlers().Connection)
            Conn(W, C.Point, C.Func, C.Button);
        return;
    }
    // The selection must belong to the page on view, and both links are needed because the
    // dialog's values travel through them.
    if (S.SelectPage != W.CurPage() || !W.SymbolLink() || !W.SymbTextLink())
        return;
    TSymbolLink& Link = *W.SymbolLink();
    TSymbTextLink& Texts = *W.SymbTextLink();
    // Comparing is switched off in both links before they are loaded from the selection.
    Link.SetCompareData(false);
    Texts.SetCompareData(false);
    const bool Single = !S.MultiSelect;
    TGdrSymbol* Subject = nullptr;
    Trace.Step(2);
    if (!Single) {
        TSymbols* Area = S.CurArea ? S.CurArea->Symbols() : nullptr;
        Link.GetSymbols(Area);
        Texts.GetSymbols(Area, W.CurPage());
        Texts.GetPLCAddresses(&Link, Area);
        // The first symbol stands for the whole area: its type and object type fill the request
        // below. An area without symbols ends the command.
        Subject = FirstSymbolOf(Area);
        if (!Subject)
            return;
    } else {
        Subject = S.CurSymbol;
        if (!Subject)
            return;
        Link.GetSymbol(Subject);
        Texts.GetSymbol(Subject, W.CurPage());
        // Link is passed in here, so it must already have been loaded from the symbol above.
        Texts.GetPLCAddresses(&Link, Subject);
        Texts.GetConnTexts(Subject);
        Texts.GetSymbolDataFields(Subject);
    }
    Trace.Step(3);
    const TSymbolType T = Subject->SymbolType1();
    // The three symbol types are turned away only when selected singly, but an insertion object
    // also stops an area whose first symbol it is.
    if ((Single && (T == st_Insertion || T == st_Measure || T == st_Branch)) ||
        Subject->SymbolObjectType() == ot_Insertion)
        return;
    const auto& Dialog = SymbolToolServices().ShowDataDialog;
    if (!Dialog) {
        ReportNotAvailable(GetLanguageText(62715));
        return;
    }
    TSymbolDataRequest Request;
    // Null tells the dialog that it is working on an area.
    Request.Symbol = Single ? Subject : nullptr;
    Request.Page = W.CurPage();
    Request.FromDataCommand = true;
    Request.Power = IsPowerSymbolType(Subject->SymbolType1());
    Request.SingleMode = Single;
    Request.ObjectType = Subject->SymbolObjectType();
    Request.DataMode = 2;
    Trace.Step(4);
    // A dialog that returns false ends the command before ApplyDialog, so no undo step is titled
    // or recorded here.
    if (!Dialog(W, Request))
        return;
    ApplyDialog(C, Single, Trace);
}

void Data(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    // A symbol the window currently holds comes before the selection and goes to
    // PrepareSymbolData, without the undo step and notices of ApplyDialog.
    if (TGdrSymbol* Attached = W.CurrentSymbol()) {
        PrepareSymbolData(W, true, false, true, false, W.CurPage(), *Attached);
        return;
    }
    TSelectStatus& S = Sel(W);
    if (!S.CurSymbol && !S.MultiSelect)
        return;
    try {
        DataOfSelection(C);
    } catch (const std::exception& E) {
        // The selection went under the dialog: nothing was changed yet.
        ErrorMessageBox(String::fromStdString(E.what()));
    }
}

// Loads the speed bar from the selection. Only the link and the bar change, so there is no undo
// step; SetData goes the other way.
void GetData(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TSymbolLink* Link = W.SymbolLink();
    if (!Link || (!S.CurSymbol && !S.MultiSelect))
        return;
    Link->SetCompareData(false);
    if (S.MultiSelect)
        Link->GetSymbols(S.CurArea ? S.CurArea->Symbols() : nullptr);
    else
        Link->GetSymbol(S.CurSymbol);
    W.UpdateSymbolSpeedBar();
}

void SetData(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TSymbolLink* Link = W.SymbolLink();
    // Once past this test, CurSymbol is set whenever MultiSelect is off, and the title below
    // relies on that.
    if (!Link || (!S.CurSymbol && !S.MultiSelect) || S.SelectPage != W.CurPage() ||
        !W.MainUndoList())
        return;
    // The bar's fields go into Link first, since SetSymbolData applies what Link holds. Without
    // the hook the values already in Link are used.
    if (const auto& Read = SymbolToolServices().GetSymbolSpeedBarData)
        Read(*Link, W.CurPage()->Scale());
    TitleNextStep(W, 362, 0, S.MultiSelect ? String() : S.CurSymbol->UndoName());
    try {
        S.SetSymbolData(W.DrawControl(), *Link, 1.0, W.MainUndoList());
    } catch (const std::exception& E) {
        // A scale the bar holds that is no positive number: reported, the step keeps the rest.
        ErrorMessageBox(String::fromStdString(E.what()));
    }
    // Reached after a reported error as well, because part of the data may already have been
    // applied.
    W.FileHasChanged();
}

TGdrSymbol* ComponentSymbol(TDocWindow& W)
{
    TSelectStatus& S = Sel(W);
    // SingleSelection is tested first, before CurSymbol is used. Null covers both an unsuitable
    // selection and a symbol that is no component.
    return SingleSelection(W) && S.CurSymbol->Component() ? S.CurSymbol : nullptr;
}

void MecAccessory(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TGdrSymbol* Sym = ComponentSymbol(W);
    // Without a history the list could not be applied as a step: no window is shown.
    if (!Sym || !W.MainUndoList())
        return;
    const auto& Show = SymbolToolServices().ShowAccessoryWindow;
    if (!Show) {
        ReportNotAvailable(GetLanguageText(62713));
        return;
    }
    TAccessoryColumns Columns;
    Columns.Function =
        OemType() == 1 ? GetLanguageTextNoHotkey(2965) + u':' : GetLanguageTextNoHotkey(243);
    Columns.Description = GetLanguageTextNoHotkey(240);
    Columns.Article = GetLanguageTextNoHotkey(245);
    Columns.Type = GetLanguageTextNoHotkey(242);
    Columns.Name = GetLanguageTextNoHotkey(63);
    // The window only edits; the list is applied here, as one step that undoes.
    std::unique_ptr<TAccessoryList> List;
    // False means the window could not be shown. True with a null List means there is nothing to
    // apply, and the command ends without a step.
    if (!Show(W, Sym, Columns, List)) {
        ErrorMessageBox(QStringLiteral("Can't create TFormShowAccessory"));
        return;
    }
    if (!List)
        return;
    TitleNextStep(W, 785, 0, Sym->UndoName());
    // The step belongs to the page of the selection; the current page is used only when the
    // selection names none.
    TDocPage* Page = Sel(W).SelectPage ? Sel(W).SelectPage : W.CurPage();
    auto Step = std::make_unique<TUndoList>(0);
    // Must come before SetSymbolAccessories: it records the present list for undo, which the next
    // line replaces.
    RecordAccessories(*Step, Page, Sym);
    SetSymbolAccessories(Sym, std::move(List));
    // release() passes the step to the history, which holds it from here on.
    W.MainUndoList()->AddUndoItem(uf_List, Page, Step.release(), nullptr);
    W.FileHasChanged();
}

// Hands the component to the window's GetAddOn; unlike MecAccessory it records no undo step here.
void ElAccessory(THandlerCall& C)
{
    if (TGdrSymbol* Sym = ComponentSymbol(C.Window))
        C.Window.GetAddOn(Sym);
}

void IOData(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    if (!SingleSelection(W))
        return;
    TGdrSymbol* Sym = Sel(W).CurSymbol;
    const TSymbolType T = Sym->SymbolType1();
    // Only the two PLC types have a list to show, and the number passed to the lister below tells
    // them apart: 6 for st_Plc, 7 for st_PlcRef.
    if (T != st_Plc && T != st_PlcRef)
        return;
    const auto& Lister = SymbolToolServices().ShowObjectLister;
    if (!Lister) {
        ReportNotAvailable(GetLanguageText(62714));
        return;
    }
    // The symbol gets its page before the lister opens, so the page is known while the list is
    // built.
    Sym->SetPage(W.CurPage());
    Lister(W, T == st_Plc ? 6 : 7);
}

} // namespace

// Each command is registered for any command mode, so the routines check the selection themselves
// and return quietly when it does not suit.
void RegisterDataRoutines()
{
    SetSymbolRoutine(cf_Data, AnyCommandMode, &Data);
    SetSymbolRoutine(cf_GetData, AnyCommandMode, &GetData);
    SetSymbolRoutine(cf_SetData, AnyCommandMode, &SetData);
    SetSymbolRoutine(cf_PlaceMecAccessory, AnyCommandMode, &MecAccessory);
    SetSymbolRoutine(cf_PlaceElAccessory, AnyCommandMode, &ElAccessory);
    SetSymbolRoutine(cf_IOdata, AnyCommandMode, &IOData);
}

} // namespace symtool
