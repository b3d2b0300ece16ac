#include "symbols/ObjectGroups.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"

namespace {

TObjGrpRenameHook& RenameHook()
{
    static TObjGrpRenameHook H;
    return H;
}

String DefaultName(Integer AID)
{
    return QStringLiteral("ObjGrp") + QString::number(AID);
}

} // namespace

void SetObjGrpRenameHook(TObjGrpRenameHook AHook)
{
    RenameHook() = std::move(AHook);
}

bool HasObjGrpRenameHook()
{
    return bool(RenameHook());
}

void TObjGrp::Assign(const TMainObject* AObj)
{
    TMainObject::Assign(AObj);
    if (const auto* G = dynamic_cast<const TObjGrp*>(AObj)) {
        FObjGrpID = G->FObjGrpID;
        FObjGrpName = G->FObjGrpName;
        FStatus = G->FStatus;
        FInsertPoint1 = G->FInsertPoint1;
        FInsertPoint2 = G->FInsertPoint2;
    }
}

void TObjGrps::Assign(const TObjGrps& AObjGrps)
{
    if (&AObjGrps == this)
        return;
    Clear();
    for (const auto& G : AObjGrps.FList)
        AddObjGrp()->Assign(G.get());
}

TObjGrp* TObjGrps::AddObjGrp()
{
    return AddObjGrp(FList.empty() ? 1 : FList.back()->ObjGrpID() + 1);
}

TObjGrp* TObjGrps::AddObjGrp(Integer ObjGrpID)
{
    return AddObjGrp(ObjGrpID, DefaultName(ObjGrpID));
}

TObjGrp* TObjGrps::AddObjGrp(Integer ObjGrpID, const String& Name)
{
    auto G = std::make_unique<TObjGrp>(ObjGrpID);
    TObjGrp* R = G.get();
    // After the last group of a smaller number, at the start when there is none.
    std::size_t At = FList.size();
    while (At > 0 && FList[At - 1]->ObjGrpID() >= ObjGrpID)
        --At;
    FList.insert(FList.begin() + std::ptrdiff_t(At), std::move(G));
    R->SetObjGrpName(Name);
    return R;
}

TObjGrp* TObjGrps::FindObjGrp(Integer ObjGrpID) const
{
    for (const auto& G : FList) {
        if (G->ObjGrpID() == ObjGrpID)
            return G.get();
        if (G->ObjGrpID() > ObjGrpID)
            break;
    }
    return nullptr;
}

TObjGrp* TObjGrps::FindObjGrp(const String& ObjGrpName) const
{
    for (const auto& G : FList)
        if (SameTextUpperCase(G->ObjGrpName(), ObjGrpName))
            return G.get();
    return nullptr;
}

String TObjGrps::GetObjGrpName(Integer ObjGrpID) const
{
    const TObjGrp* G = FindObjGrp(ObjGrpID);
    return G ? G->ObjGrpName() : String();
}

void TObjGrps::DeleteObjGrp(Integer ObjGrpID)
{
    DeleteObjGrp(FindObjGrp(ObjGrpID));
}

void TObjGrps::DeleteObjGrp(const TObjGrp* ObjGrp)
{
    if (!ObjGrp)
        return;
    for (auto It = FList.begin(); It != FList.end(); ++It)
        if (It->get() == ObjGrp) {
            FList.erase(It);
            return;
        }
}

void TObjGrps::RenameObjGrp(TCommandManager* ThisCommandManager, const String& OldName,
                            const String& NewName)
{
    TObjGrp* G = FindObjGrp(OldName);
    if (!G)
        return;
    if (!ThisCommandManager || !RenameHook())
        throw EInvalidOperation(
            QStringLiteral("The object group \"%1\" cannot be renamed as an undoable step")
                .arg(OldName));
    RenameHook()(*ThisCommandManager, *this, *G, NewName, OldName + QStringLiteral("->") + NewName);
}
