/*
 * Changes the object group of one selected object or of a whole area, and selects the members of a
 * group. Every group change goes through TChangeObjGrpIDCommand inside a RunInSession call, after
 * which the window is told that its file has changed. Selecting works by calling a command handler
 * as if a right sweep had been made at the object: SweepAt does this for a single kind of object,
 * SelectThisObjGrp for the area command. The latter passes the group through the window's
 * TSelectStatus, which is also where the selected objects come from.
 */
#include "docwindow/commands/ObjGrpCommands.h"
#include "docwindow/commands/CommandSupport.h"

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "editing/Commands.h"
#include "editing/ObjGrpCommands.h"
#include "foundation/Language.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "selection/SelectStatus.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QAction>
#include <QVariant>

namespace {

// The group a menu item stands for; -1 when the sender is none.
int GroupOf(QObject* ASender)
{
    if (!ASender)
        return -1;
    // The property wins over the action's data, even when it holds 0. A value that does not
    // convert to a number also comes back as 0, because QVariant::toInt gives 0 then.
    const QVariant Tag = ASender->property("Tag");
    if (Tag.isValid())
        return Tag.toInt();
    if (auto* Action = qobject_cast<QAction*>(ASender); Action && Action->data().isValid())
        return Action->data().toInt();
    return -1;
}

// Every member of the area in the order symbols, lines, arcs, texts, data fields, pictures.
template <class F> void ForEachMember(const TSelectArea& AArea, F&& AFunc)
{
    // A null list counts as empty, and entries that are no TMainObject are passed over.
    auto Each = [&](const TObjectList* AList) {
        for (int I = 0; AList && I < AList->Count(); ++I)
            if (auto* O = dynamic_cast<TMainObject*>(AList->GetItem(I)))
                AFunc(O);
    };
    Each(AArea.Symbols());
    Each(AArea.Lines());
    Each(AArea.Arcs());
    Each(AArea.Texts());
    Each(AArea.DataFields());
    // Pictures are read through Items() instead of GetItem(), so they need a loop of their own.
    const TExtObjs* Pictures = AArea.Pictures();
    for (int I = 0; Pictures && I < Pictures->Count(); ++I)
        if (auto* O = dynamic_cast<TMainObject*>(Pictures->Items(I)))
            AFunc(O);
}

// One step for the selected object of the window's command.
void ChangeSelected(TDocWindow& AWindow, int ATitle2, Integer AGroup)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    TCommandManager* Manager = AWindow.CommandManager();
    if (!Sel || !Manager)
        return;
    // The object depends on the current command. Without one, no session is opened and the file is
    // not marked as changed.
    TMainObject* Object = Sel->GetSelectedObject(AWindow.CurCommand());
    if (!Object)
        return;
    RunInSession(*Manager, 4709, ATitle2, Sel->GetSelectedObjectName(Object),
                 [&] { TChangeObjGrpIDCommand::Execute(*Manager, Object, AGroup); });
    AWindow.FileHasChanged();
}

// The handler of AKind gets a right sweep at APoint: it selects that object's group members.
void SweepAt(TDocWindow& AWindow, int ACmdId, QObject* ASender, TDocHandlerKind AKind,
             const TMainObject* AObject, const T3DLongPoint& APoint)
{
    // StandardClick comes first and so runs even when nothing is selected. AObject is only tested;
    // the handler is given the point alone.
    if (!StandardClick(ACmdId, ASender) || !AObject)
        return;
    CallCommandHandler(AKind, AWindow, APoint, cf_Sweep, mbRight);
}

} // namespace

void FunctionsRemoveFromObjGrpsClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsRemoveFromObjGrp, ASender))
        return;
    // Leaving a group is the same change as joining one, with 0 as the new group.
    ChangeSelected(AWindow, 4741, 0);
}

void FunctionsAddToObjGrpsClick(TDocWindow& AWindow, QObject* ASender)
{
    // The group is read before StandardClick, so a sender that stands for no group has no effect
    // at all.
    const int Group = GroupOf(ASender);
    if (Group < 0 || !StandardClick(ci_FunctionsAddToObjGrp, ASender))
        return;
    TSelectStatus* Sel = AWindow.SelectStatus();
    TCommandManager* Manager = AWindow.CommandManager();
    if (!Sel || !Manager)
        return;
    // Without a highlighted area only the selected object changes, in a session of its own.
    if (!Sel->AreaHighLighted()) {
        ChangeSelected(AWindow, 4742, Group);
        return;
    }
    if (!Sel->CurArea)
        return;
    // One session encloses the whole loop: an area of two symbols and one line runs three commands
    // but stays a single undo step.
    RunInSession(*Manager, 4709, 4742, GetLanguageTextNoHotkey(4736), [&] {
        ForEachMember(*Sel->CurArea,
                      [&](TMainObject* O) { TChangeObjGrpIDCommand::Execute(*Manager, O, Group); });
    });
    AWindow.FileHasChanged();
}

void FunctionsSelectSymbolsInObjGrpClick(TDocWindow& AWindow, QObject* ASender)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    TGdrSymbol* S = Sel ? Sel->CurSymbol : nullptr;
    // Without a symbol the default point is never used, since SweepAt returns on the null object.
    SweepAt(AWindow, ci_FunctionsSymbolsInObjGrp, ASender, hk_Symbol, S,
            S ? S->Position() : T3DLongPoint{});
}

void FunctionsSelectLinesInObjGrpClick(TDocWindow& AWindow, QObject* ASender)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    TGdrLine* L = Sel ? Sel->CurLine : nullptr;
    TJoinPoint* First = L ? L->FirstPoint() : nullptr;
    // A line without a first point has no place to sweep at, so it is passed as null and treated
    // like no selection.
    SweepAt(AWindow, ci_FunctionsLinesInObjGrp, ASender, hk_Line, First ? L : nullptr,
            First ? First->Position() : T3DLongPoint{});
}

void FunctionsSelectArcsInObjGrpClick(TDocWindow& AWindow, QObject* ASender)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    TArc* A = Sel ? Sel->CurArc : nullptr;
    SweepAt(AWindow, ci_FunctionsArcsInObjGrp, ASender, hk_Arc, A,
            A ? A->Position() : T3DLongPoint{});
}

void FunctionsSelectTextsInObjGrpClick(TDocWindow& AWindow, QObject* ASender)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    TGdrText* T = Sel ? Sel->CurText : nullptr;
    SweepAt(AWindow, ci_FunctionsTextsInObjGrp, ASender, hk_Text, T,
            T ? T->Position() : T3DLongPoint{});
}

void FunctionsSelectObjGrpClick(TDocWindow& AWindow, QObject*)
{
    TSelectStatus* Sel = AWindow.SelectStatus();
    if (!Sel)
        return;
    Integer Group = 0;
    T3DLongPoint Point{};
    // The first kind found decides alone. With a symbol in group 0 and a line in group 7 both
    // selected, Group stays 0 and nothing is selected; the line is not asked.
    if (Sel->CurSymbol) {
        Group = Sel->CurSymbol->ObjGrpID();
        Point = Sel->CurSymbol->Position();
    } else if (Sel->CurLine && Sel->CurLine->FirstPoint()) {
        Group = Sel->CurLine->ObjGrpID();
        Point = Sel->CurLine->FirstPoint()->Position();
    } else if (Sel->CurArc) {
        Group = Sel->CurArc->ObjGrpID();
        Point = Sel->CurArc->Position();
    } else if (Sel->CurText) {
        Group = Sel->CurText->ObjGrpID();
        Point = Sel->CurText->Position();
    }
    if (Group > 0)
        SelectThisObjGrp(AWindow, Group, Point);
}

void SelectThisObjGrp(TDocWindow& AWindow, Integer AGroup, const T3DLongPoint& APoint)
{
    // The command is changed before the status is fetched and filled, so the group and anchor are
    // set after anything the change does to the selection.
    AWindow.ChangeCommand(c_Area, false);
    TSelectStatus* Sel = AWindow.SelectStatus();
    if (!Sel)
        return;
    // The handler call below carries no group number, so it has to be in the status by then.
    Sel->ObjGrpID = AGroup;
    Sel->AnkerPoint = APoint;
    CallCommandHandler(hk_Area, AWindow, APoint, cf_Sweep, mbRight);
}

void FunctionsAddEditObjGrpsClick(TDocWindow& AWindow, QObject* ASender)
{
    const TSymbolDialogServices& Dialogs = SymbolDialogServices();
    // The dialog is a registered callback and may be empty. Testing it first keeps StandardClick
    // from running for a dialog that cannot be shown.
    if (!Dialogs.ShowObjGrpManager || !StandardClick(ci_FunctionsShowObjGrps, ASender))
        return;
    Dialogs.ShowObjGrpManager(AWindow);
}

void FunctionsCompGroupClick(TDocWindow& AWindow, QObject* ASender)
{
    const TSymbolDialogServices& Dialogs = SymbolDialogServices();
    if (!Dialogs.ShowGroupDialog || !StandardClick(ci_FunctionsCompGroup, ASender))
        return;
    TSelectStatus* Sel = AWindow.SelectStatus();
    // The dialog also opens without a selected symbol and then gets null. Only a true result marks
    // the file as changed.
    if (Dialogs.ShowGroupDialog(AWindow, Sel ? Sel->CurSymbol : nullptr))
        AWindow.FileHasChanged();
}
