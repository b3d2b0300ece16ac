#include "editing/ObjGrpCommands.h"

#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/ExtObj.h"
#include "symbols/ObjectGroups.h"
#include "symbols/Symbol.h"

Integer ObjGrpIDOf(const TMainObject* AObject)
{
    if (auto* S = dynamic_cast<const TGdrSymbol*>(AObject))
        return S->ObjGrpID();
    if (auto* L = dynamic_cast<const TGdrLine*>(AObject))
        return L->ObjGrpID();
    if (auto* A = dynamic_cast<const TArc*>(AObject))
        return A->ObjGrpID();
    if (auto* T = dynamic_cast<const TGdrText*>(AObject))
        return T->ObjGrpID();
    if (auto* E = dynamic_cast<const TExtObj*>(AObject))
        return E->ObjGrpID();
    return 0;
}

TChangeObjGrpIDCommand::TChangeObjGrpIDCommand(TMainObject* MainObj, Integer ANewValue)
    : FObject(MainObj), FPreviousValue(ObjGrpIDOf(MainObj)), FNewValue(ANewValue)
{}

void TChangeObjGrpIDCommand::Apply(Integer AValue, bool Notify)
{
    if (auto* S = dynamic_cast<TGdrSymbol*>(FObject)) {
        S->SetObjGrpID(AValue);
        if (Notify)
            S->Changed();
    } else if (auto* L = dynamic_cast<TGdrLine*>(FObject)) {
        L->SetObjGrpID(AValue);
        if (Notify)
            L->Changed();
    } else if (auto* A = dynamic_cast<TArc*>(FObject)) {
        A->SetObjGrpID(AValue);
    } else if (auto* T = dynamic_cast<TGdrText*>(FObject)) {
        T->SetObjGrpID(AValue);
    } else if (auto* E = dynamic_cast<TExtObj*>(FObject)) {
        E->SetObjGrpID(AValue);
    }
}

void TChangeObjGrpIDCommand::Execute()
{
    Apply(FNewValue, true);
}

void TChangeObjGrpIDCommand::Undo()
{
    Apply(FPreviousValue, false);
}

void TChangeObjGrpIDCommand::Execute(TCommandManager& AManager, TMainObject* TheObject,
                                     Integer ANewValue)
{
    AManager.ExecuteCommand(new TChangeObjGrpIDCommand(TheObject, ANewValue));
}

TChangeObjGrpNameCommand::TChangeObjGrpNameCommand(TObjGrps* TheObjGrps, TObjGrp* TheObjGrp,
                                                   const String& ANewValue)
    : FObjects(TheObjGrps), FGroupID(TheObjGrp->ObjGrpID()),
      FPreviousValue(TheObjGrp->ObjGrpName()), FNewValue(ANewValue)
{}

void TChangeObjGrpNameCommand::Apply(const String& AName)
{
    TObjGrp* G = FObjects ? FObjects->FindObjGrp(FGroupID) : nullptr;
    if (!G)
        throw EInvalidOperation(
            QStringLiteral("The object group %1 is no longer in its page").arg(FGroupID));
    G->SetObjGrpName(AName);
}

void TChangeObjGrpNameCommand::Execute()
{
    Apply(FNewValue);
}

void TChangeObjGrpNameCommand::Undo()
{
    Apply(FPreviousValue);
}

void TChangeObjGrpNameCommand::Execute(TCommandManager& AManager, TObjGrps* TheObjGrps,
                                       TObjGrp* TheObjGrp, const String& ANewValue)
{
    AManager.ExecuteCommand(new TChangeObjGrpNameCommand(TheObjGrps, TheObjGrp, ANewValue));
}

TDeleteObjGrpIDCommand::TDeleteObjGrpIDCommand(TObjGrps* TheObjects, TObjGrp* ThisObjGrp)
    : FObjects(TheObjects), FPreviousValueInt(ThisObjGrp->ObjGrpID()),
      FPreviousValueStr(ThisObjGrp->ObjGrpName()), FStatus(ThisObjGrp->Status()),
      FInsertPoint1(ThisObjGrp->InsertPoint1()), FInsertPoint2(ThisObjGrp->InsertPoint2())
{}

void TDeleteObjGrpIDCommand::Execute()
{
    if (TObjGrp* G = FObjects->FindObjGrp(FPreviousValueInt))
        FObjects->DeleteObjGrp(G);
}

void TDeleteObjGrpIDCommand::Undo()
{
    TObjGrp* G = FObjects->AddObjGrp(FPreviousValueInt, FPreviousValueStr);
    G->SetStatus(FStatus);
    G->SetInsertPoint1(FInsertPoint1);
    G->SetInsertPoint2(FInsertPoint2);
}

void TDeleteObjGrpIDCommand::Execute(TCommandManager& AManager, TObjGrps* TheObjects,
                                     TObjGrp* ThisObjGrp)
{
    AManager.ExecuteCommand(new TDeleteObjGrpIDCommand(TheObjects, ThisObjGrp));
}

TCreateObjGrpCommand::TCreateObjGrpCommand(TObjGrps* TheObjects, const String& ThisName)
    : FObject(TheObjects), NewValue(ThisName)
{}

void TCreateObjGrpCommand::Execute()
{
    TObjGrp* G = FObject->AddObjGrp();
    G->SetObjGrpName(NewValue);
    FGroupID = G->ObjGrpID();
}

void TCreateObjGrpCommand::Undo()
{
    if (TObjGrp* G = FObject->FindObjGrp(FGroupID))
        FObject->DeleteObjGrp(G);
}

void TCreateObjGrpCommand::Redo()
{
    if (FGroupID == 0 || FObject->FindObjGrp(FGroupID)) {
        Execute();
        return;
    }
    FObject->AddObjGrp(FGroupID, NewValue);
}

void TCreateObjGrpCommand::Execute(TCommandManager& AManager, TObjGrps* TheObjects,
                                   const String& ThisName)
{
    AManager.ExecuteCommand(new TCreateObjGrpCommand(TheObjects, ThisName));
}

void TRotateTextCommand::Execute()
{
    FOldPos = FText->Position();
    FOldDir = FText->Direction();
    FText->Rotate(FDeltaDir);
    FNewPos = FText->Position();
    FNewDir = FText->Direction();
}

void TRotateTextCommand::Undo()
{
    FText->SetPosition(FOldPos);
    FText->SetDirection(FOldDir);
}

void TRotateTextCommand::Redo()
{
    FText->SetPosition(FNewPos);
    FText->SetDirection(FNewDir);
}

void TRotateTextCommand::Execute(TCommandManager& AManager, TGdrText* AText, Integer ADeltaDir)
{
    AManager.ExecuteCommand(new TRotateTextCommand(AText, ADeltaDir));
}
