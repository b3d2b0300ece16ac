#include "docwindow/commands/ReplaceSymbols.h"

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "editing/MainUndoList.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "platform/rtl/SysUtils.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "uikit/core/Dialogs.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using TTargets = std::vector<std::pair<TGdrSymbol*, TDocPage*>>;

String LibNameOf(const TGdrSymbol* S)
{
    return S && S->LibType() ? S->LibType()->LibName() : String();
}

// The file name without folder and extension, as undo titles show it.
String BareName(const String& AFileName)
{
    const qsizetype Slash = std::max(AFileName.lastIndexOf(u'\\'), AFileName.lastIndexOf(u'/'));
    String Name = AFileName.mid(Slash + 1);
    const qsizetype Dot = Name.lastIndexOf(u'.');
    return Dot > 0 ? Name.left(Dot) : Name;
}

TNameText* NameTextOf(const TGdrSymbol* S)
{
    return S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
}

// A borrowed list of the symbols of library AName on APage.
void CollectOnPage(TDocPage* APage, const String& AName, TTargets& ATargets)
{
    if (!APage || !APage->Symbols())
        return;
    TSymbols* Found = nullptr;
    APage->Symbols()->PASLibNameFindSymbols(AName, Found);
    for (int I = 0; Found && I < Found->Count(); ++I)
        ATargets.emplace_back(Found->Symbol(I), APage);
    if (Found)
        Found->FreeKeepObjects();
}

void CollectInProject(TDrawing& ADrawing, const String& AName, TTargets& ATargets)
{
    for (int I = 0; ADrawing.Pages() && I < ADrawing.Pages()->Count(); ++I)
        CollectOnPage(ADrawing.Pages()->Page(I), AName, ATargets);
}

void UpdateReferences(TDocWindow& AWindow, const std::vector<TGdrSymbol*>& ASymbols)
{
    TDrawing* D = AWindow.Drawing();
    if (!D || ASymbols.empty())
        return;
    if (ASymbols.size() == 1) {
        D->UpdateReference(AWindow.DrawControl(), true, ASymbols.front(), 0, AWindow.CurPage());
        return;
    }
    // Once for all: a pass per symbol walks the project each time.
    auto* List = new TSymbols;
    for (TGdrSymbol* S : ASymbols)
        List->InsertSymbol(S);
    try {
        D->UpdateReference(AWindow.DrawControl(), true, List, 0, AWindow.CurPage());
    } catch (...) {
        List->FreeKeepObjects();
        throw;
    }
    List->FreeKeepObjects();
}

// One replace step: the old symbol leaves through AStep, the new one takes its properties, its
// name text's break flags, its place and layer (no snapping).
void ReplaceOne(TDocWindow& AWindow, TUndoList& AStep, TDocPage* APage, TGdrSymbol* AOld,
                TGdrSymbol* ANew, Integer ATime, std::vector<TGdrSymbol*>& APlaced)
{
    const TNameText* OldName = NameTextOf(AOld);
    const bool OwnBreak = OldName && OldName->OwnBreakRef();
    const bool BreakText = OldName && OldName->BreakRefText();
    T3DLongPoint Position = AOld->Position();
    const Byte Lay = AOld->Lay();
    const bool Current = APage == AWindow.CurPage();
    TDrawControl* DCt = AWindow.DrawControl();
    AStep.RemoveSymbol(DCt, AOld, APage->Lines(), APage, nullptr, nullptr, false, Current);
    ANew->SetReplaceSymbolParms(AOld, AWindow.ReplaceSymbolFlags());
    if (TNameText* NewName = NameTextOf(ANew)) {
        NewName->SetOwnBreakRef(OwnBreak);
        NewName->SetBreakRefText(BreakText);
    }
    APage->SetPageTime(ATime);
    AStep.PlaceSymbol(DCt, Current, ANew, AWindow.Drawing(), APage, Position, Lay, TSnap{}, false,
                      nullptr, false);
    if (APage->Symbols() && APage->Symbols()->IndexOf(ANew) >= 0)
        APlaced.push_back(ANew);
    else
        delete ANew; // not placed; the old one comes back with the step's undo
}

void ReportUnloadable(const String& AFileName)
{
    MessageDlgOk(ProgramTitle(), Format(GetLanguageText(63200), {AFileName}), mtWarning);
}

} // namespace

TGdrSymbol* LoadReplaceTemplate(TDocWindow& AWindow, const String& AFileName)
{
    TGdrLibType* Type = AWindow.LoadLibType(AFileName);
    return Type ? new TGdrSymbol(Type, true, true) : nullptr;
}

void FunctionsReplaceSymbolClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsReplaceSymbol, ASender))
        return;
    TSelectStatus* Sel = AWindow.SelectStatus();
    TDrawing* Drawing = AWindow.Drawing();
    TMainUndoList* History = AWindow.MainUndoList();
    if (!Sel || !Drawing || !History || !AWindow.CurPage())
        return;
    TGdrSymbol* Symbol = Sel->CurSymbol;
    int Count = 0;
    const TSymbols* AreaSymbols = Sel->CurArea ? Sel->CurArea->Symbols() : nullptr;
    if (!Symbol && AreaSymbols && AreaSymbols->Count() > 0) {
        if (!AreaSymbols->SameLibTypesSelected()) {
            MessageDlgOk(ProgramTitle(), GetLanguageText(4329), mtWarning);
            return;
        }
        Symbol = AreaSymbols->Symbol(0);
        Count = AreaSymbols->Count();
    }
    if (Symbol && Symbol->SymbolType1() == st_Branch)
        Symbol = nullptr;
    const TSymbolDialogServices& Dialogs = SymbolDialogServices();
    if (!Dialogs.EditSymbol)
        return;
    TReplaceSymbolRequest Request;
    Request.Symbol = Symbol;
    Request.AreaCount = Count;
    Request.Flags = AWindow.ReplaceSymbolFlags();
    if (!Dialogs.EditSymbol(AWindow, Request))
        return;
    AWindow.SetReplaceSymbolFlags(Request.Flags);

    TTargets Targets;
    const bool Many = Request.ReplaceAll || Request.AllOnPage || Count > 0;
    String OldName = Request.OldName;
    if (Many) {
        if (Symbol)
            OldName = LibNameOf(Symbol);
        if (Request.ReplaceAll)
            CollectInProject(*Drawing, OldName, Targets);
        else if (Request.AllOnPage)
            CollectOnPage(AWindow.CurPage(), OldName, Targets);
        if (!Request.ReplaceAll && Count > 0)
            for (int I = 0; I < AreaSymbols->Count(); ++I) {
                TGdrSymbol* S = AreaSymbols->Symbol(I);
                const bool Take =
                    AWindow.LastCommFunc() == cf_SelectName || LibNameOf(S) == OldName;
                const bool Listed = std::any_of(Targets.begin(), Targets.end(),
                                                [S](const auto& T) { return T.first == S; });
                if (Take && !Listed)
                    Targets.emplace_back(S, AWindow.CurPage());
            }
        if (Targets.empty())
            return;
    } else if (Symbol) {
        Targets.emplace_back(Symbol, AWindow.CurPage());
    } else {
        return;
    }
    // Nothing changes before the new symbol is in hand.
    std::unique_ptr<TGdrSymbol> Template(LoadReplaceTemplate(AWindow, Request.NewName));
    if (!Template) {
        ReportUnloadable(Request.NewName);
        return;
    }
    // The replaced symbols leave the page: a selection still naming them would act on them.
    AWindow.ClearSelectStatus(true);
    AWindow.FileHasChanged();
    const Integer Time = DateTimeToFileDate(DocWindowNow());
    auto Step = std::make_unique<TUndoList>(0);
    std::vector<TGdrSymbol*> Placed;
    Placed.reserve(Targets.size());
    for (std::size_t I = 0; I < Targets.size(); ++I) {
        TGdrSymbol* New = I + 1 < Targets.size() ? Template->Copy() : Template.release();
        ReplaceOne(AWindow, *Step, Targets[I].second, Targets[I].first, New, Time, Placed);
    }
    History->SetNextTitle(1556, 0, AWindow.LastPointed(),
                          Format(QStringLiteral("%s > %s"),
                                 {BareName(OldName.isEmpty() ? LibNameOf(Symbol) : OldName),
                                  BareName(Request.NewName)}));
    History->AddUndoItem(uf_List, AWindow.CurPage(), Step.release(), nullptr);
    UpdateReferences(AWindow, Placed);
}

bool ReplaceSymbols(TDocWindow& AWindow, const String& AOldName, const String& ANewName,
                    Cardinal AFlags)
{
    TDrawing* Drawing = AWindow.Drawing();
    if (!Drawing)
        return false;
    TTargets Targets;
    CollectInProject(*Drawing, AOldName, Targets);
    if (Targets.empty())
        return false;
    std::unique_ptr<TGdrSymbol> Template(LoadReplaceTemplate(AWindow, ANewName));
    if (!Template) {
        ReportUnloadable(ANewName);
        return false;
    }
    TDrawControl* DCt = AWindow.DrawControl();
    for (std::size_t I = 0; I < Targets.size(); ++I) {
        auto [Old, Page] = Targets[I];
        std::unique_ptr<TGdrSymbol> Gone(Old);
        for (int C = 0; Page->Joins() && Old->Connections() && C < Old->Connections()->Count(); ++C)
            if (TConnection* Pin = Old->Connections()->GetItem(C); Pin->JointTo())
                Page->Joins()->RemoveFromJoin(Pin, true);
        Page->Symbols()->DeleteSymbol(Old);
        std::unique_ptr<TGdrSymbol> New(I + 1 < Targets.size() ? Template->Copy()
                                                               : Template.release());
        New->SetReplaceSymbolParms(Old, AFlags);
        T3DLongPoint Position = Old->Position();
        if (!Page->Joins())
            Page->SetJoins(new TJoins);
        TSymbolHitData* Hit = nullptr;
        if (New->XPlace(DCt, false, Page->Symbols(), Page->Lines(), Page->Joins(), nullptr, nullptr,
                        Position, Old->Orientation(), Old->Lay(), TSnap{}, false, true, Hit, false))
            Page->InsertSymbol(New.release());
        delete Hit;
    }
    return true;
}
