#include "docwindow/commands/ObjGrpCommands.h"
#include "docwindow/commands/CommandSupport.h"

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "editing/Commands.h"
#include "editing/ObjGrpCommands.h"
#include "foundation/Language.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/Arcs.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "selection/SelectStatus.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include <QAction>
#include <QVariant>

namespace {

// The group a menu item stands for; -1 when the sender is none.
int GroupOf(QObject* ASender)
{
    if (!ASender)
        return -1;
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
    TMainObject* Object = Sel->GetSelectedObject(AWindow.CurCommand());
    if (!Object)
        return;
    RunInSession(*Manager, 4709, ATitle2, Sel->GetSelectedObjectName(Object),
                 [&] { TChangeObjGrpIDCommand::Execute(*Manager, Object, AGroup); });
    AWindow.FileHasChanged();
}

} // namespace

void FunctionsRemoveFromObjGrpsClick(TDocWindow& AWindow, QObject* ASender)
{
    if (!StandardClick(ci_FunctionsRemoveFromObjGrp, ASender))
        return;
    ChangeSelected(AWindow, 4741, 0);
}

void FunctionsAddToObjGrpsClick(TDocWindow& AWindow, QObject* ASender)
{
    const int Group = GroupOf(ASender);
    if (Group < 0 || !StandardClick(ci_FunctionsAddToObjGrp, ASender))
        return;
    TSelectStatus* Sel = AWindow.SelectStatus();
    TCommandManager* Manager = AWindow.CommandManager();
    if (!Sel || !Manager)
        return;
    if (!Sel->AreaHighLighted()) {
        ChangeSelected(AWindow, 4742, Group);
        return;
    }
    if (!Sel->CurArea)
        return;
    RunInSession(*Manager, 4709, 4742, GetLanguageTextNoHotkey(4736), [&] {
        ForEachMember(*Sel->CurArea,
                      [&](TMainObject* O) { TChangeObjGrpIDCommand::Execute(*Manager, O, Group); });
    });
    AWindow.FileHasChanged();
}
