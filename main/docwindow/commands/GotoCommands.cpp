#include "docwindow/commands/GotoCommands.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandSupport.h"
#include "docwindow/commands/ReplaceSymbols.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QAction>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace {

bool AreaHasSymbols(const TSelectStatus& ASel)
{
    return ASel.CurArea && ASel.CurArea->Symbols() && ASel.CurArea->Symbols()->Count() > 0;
}

// The symbols and cables of the full name on the pages asked for (each knows its page).
std::vector<TGdrSymbol*> SameName(TDocWindow& AWindow, const TGdrSymbol& ASymbol,
                                  TFindSymbolPageType APages, bool APosSort)
{
    std::vector<TGdrSymbol*> Hits;
    TDrawing* D = AWindow.Drawing();
    if (!D || !ASymbol.SymbolTexts())
        return Hits;
    TSymbols* Found = nullptr;
    D->TextFindSymbolsObject(TObjectTypeSet{ot_Symbol, ot_Cable}, tt_SymbolName,
                             ASymbol.SymbolTexts()->StringFullName(), APages, false, false, false,
                             APosSort, Found);
    for (int I = 0; Found && I < Found->Count(); ++I)
        Hits.push_back(Found->Symbol(I));
    if (Found)
        Found->FreeKeepObjects();
    return Hits;
}

void GoTo(TDocWindow& AWindow, TGdrSymbol* ASymbol)
{
    TDrawing* D = AWindow.Drawing();
    const int Page = D && ASymbol ? D->PointerFindPage(D->PointerFindSymbol(ASymbol)) : -1;
    if (Page >= 0)
        AWindow.GotoObject(ASymbol, Page + 1, true, true, false);
}

// The counterpart on the layout (AMech) or schematic pages.
void GotoCounterpart(TDocWindow& AWindow, QObject* ASender, int ACmdId, bool AMech)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    if (!Sel || !Sel->CurSymbol || AreaHasSymbols(*Sel) || !StandardClick(ACmdId, ASender))
        return;
    TGdrSymbol* Current = Sel->CurSymbol;
    const std::vector<TGdrSymbol*> Hits =
        SameName(AWindow, *Current, AMech ? fs_GroundPlane : fs_NormalSchematic, false);
    TGdrSymbol* Match = Hits.size() == 1 ? Hits.front() : nullptr;
    for (std::size_t I = 0; !Match && I < Hits.size(); ++I)
        if (AMech ? Current->IsMyMechSymbol(Hits[I]) : Hits[I]->IsMySchemaSymbol(Current))
            Match = Hits[I];
    GoTo(AWindow, Match);
}

void GotoNeighbour(TDocWindow& AWindow, QObject* ASender, int ACmdId, int AStep)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    if (!Sel || !Sel->CurSymbol || (AStep > 0 && AreaHasSymbols(*Sel)) ||
        !StandardClick(ACmdId, ASender))
        return;
    const std::vector<TGdrSymbol*> Hits = SameName(AWindow, *Sel->CurSymbol, fs_AllPages, true);
    const auto At = std::find(Hits.begin(), Hits.end(), Sel->CurSymbol);
    if (At == Hits.end())
        return;
    const auto Index = std::ptrdiff_t(At - Hits.begin()) + AStep;
    if (Index >= 0 && Index < std::ptrdiff_t(Hits.size()))
        GoTo(AWindow, Hits[std::size_t(Index)]);
}

// The load dialog of AKind; OK with a point to click sets AMode with its hint.
void LoadCommand(TDocWindow& AWindow, int AKind, TCommandMode AMode, int AHint)
{
    const auto& Dialog = SymbolCommandDialogs().ShowLoadDialog;
    if (!Dialog)
        return;
    TLoadDialogRequest Request;
    Request.Kind = AKind;
    if (!Dialog(AWindow, Request))
        return;
    if (AKind == 0) {
        if (Request.ReplaceAll) {
            ReplaceAllMechanicalSymbols(AWindow, AWindow.CurPage(), Request.UseBoxes);
            return;
        }
        TDefsObject* D = Defs();
        const auto& Import = SymbolCommandDialogs().ImportListFile;
        if (D && D->MechLoadList()) {
            if (Import)
                Import(AWindow, 1, D->AllMechPages(), Request.ListFile, 2);
            return;
        }
    }
    AWindow.SetCommandMode(AMode);
    AWindow.SetRubberBand(true);
    AWindow.SetHint(GetLanguageText(AHint));
}

} // namespace

void FunctionsMecLoadClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsMecLoad, ASender))
        return;
    AWindow.ESCPressed();
    if (AWindow.CurCommand() != c_Symbol)
        AWindow.ChangeCommand(c_Symbol, false);
    LoadCommand(AWindow, 0, M_MecLoadPoint, 1175);
}

void FunctionsPowerLoadClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_FunctionsPowerLoad, ASender))
        LoadCommand(AWindow, 1, M_PowerLoadPoint, 1665);
}

void FunctionsPlaceAvailClick(TDocWindow& AWindow, QObject* ASender)
{
    if (StandardClick(ci_FunctionsPlaceAvail, ASender))
        LoadCommand(AWindow, 2, M_PlaceAvailPoint, 1559);
}

void ViewGotoMechSymbolClick(TDocWindow& AWindow, QObject* ASender)
{
    GotoCounterpart(AWindow, ASender, ci_ViewGotoMechSymbol, true);
}

void ViewGotoSchemaSymbolClick(TDocWindow& AWindow, QObject* ASender)
{
    GotoCounterpart(AWindow, ASender, ci_ViewGotoSchemaSymbol, false);
}

void ViewGotoNextSymbolClick(TDocWindow& AWindow, QObject* ASender)
{
    GotoNeighbour(AWindow, ASender, ci_ViewGotoNextSymbol, 1);
}

void ViewGotoPrevSymbolClick(TDocWindow& AWindow, QObject* ASender)
{
    GotoNeighbour(AWindow, ASender, ci_ViewGotoPrevSymbol, -1);
}

void ViewGotoSelectSymbolClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!ASender || !StandardClick(ci_ViewGotoSelectSymbol, ASender))
        return;
    QVariant Tag = ASender->property("Tag");
    if (!Tag.isValid())
        if (auto* Action = qobject_cast<QAction*>(ASender))
            Tag = Action->data();
    auto* Symbol = reinterpret_cast<TGdrSymbol*>(Tag.value<quintptr>());
    // Only a symbol the project still holds.
    if (Symbol && AWindow.Drawing() && AWindow.Drawing()->PointerFindSymbol(Symbol))
        GoTo(AWindow, Symbol);
}
