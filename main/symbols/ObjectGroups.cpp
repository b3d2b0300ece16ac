/*
 * Keeps object groups in ascending number order and passes renames on to a registered hook. The
 * AddObjGrp overloads and AppendObjGrp all end in Insert, which picks the position, while Assign
 * copies an already ordered list straight. Lookup by number and the search for a free number both
 * count on that order. A rename needs the hook to be registered first, since the hook receives the
 * group and its new name and nothing is changed here.
 */
#include "symbols/ObjectGroups.h"

#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"

#include <limits>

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
    // An object that is no group changes only what the base class copies.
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
    // Clear would empty the source too if a list were assigned to itself.
    if (&AObjGrps == this)
        return;
    Clear();
    // Copied straight in turn: a provisional number one above the last would overflow after a
    // group numbered at the top and put the copy first.
    for (const auto& G : AObjGrps.FList) {
        auto C = std::make_unique<TObjGrp>(G->ObjGrpID());
        C->Assign(G.get());
        FList.push_back(std::move(C));
    }
}

TObjGrp* TObjGrps::AddObjGrp()
{
    if (FList.empty())
        return AddObjGrp(1);
    const Integer Last = FList.back()->ObjGrpID();
    if (Last < std::numeric_limits<Integer>::max())
        return AddObjGrp(Last + 1);
    // Nothing lies above the top number: the lowest positive number no group has.
    Integer Free = 1;
    // One pass is enough because the numbers ascend: 1, 2, 2, 5 and the top number give 3, as the
    // second 2 no longer matches.
    for (const auto& G : FList)
        if (G->ObjGrpID() == Free)
            ++Free;
    return AddObjGrp(Free);
}

TObjGrp* TObjGrps::AddObjGrp(Integer ObjGrpID)
{
    return AddObjGrp(ObjGrpID, DefaultName(ObjGrpID));
}

TObjGrp* TObjGrps::AddObjGrp(Integer ObjGrpID, const String& Name)
{
    return Insert(ObjGrpID, Name, false);
}

TObjGrp* TObjGrps::AppendObjGrp(Integer ObjGrpID, const String& Name)
{
    return Insert(ObjGrpID, Name, true);
}

TObjGrp* TObjGrps::Insert(Integer ObjGrpID, const String& Name, bool AAfterEqual)
{
    auto G = std::make_unique<TObjGrp>(ObjGrpID);
    TObjGrp* R = G.get();
    // After the last group of a smaller number (or of a number not above it), else at the start.
    std::size_t At = FList.size();
    // Searches from the back. With 1, 3, 3, 5 a new 3 goes to index 1 when AAfterEqual is false
    // and to index 3 when it is true.
    while (At > 0 && (AAfterEqual ? FList[At - 1]->ObjGrpID() > ObjGrpID
                                  : FList[At - 1]->ObjGrpID() >= ObjGrpID))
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
        // In an ascending list nothing after a higher number can match.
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
            // Frees the group, so ObjGrp dangles from here on; the iterator is invalid as well,
            // which is why the loop ends at once.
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
    // Checked after the search, so an unknown name stays a silent no-op even without manager or
    // hook.
    if (!ThisCommandManager || !RenameHook())
        throw EInvalidOperation(
            QStringLiteral("The object group \"%1\" cannot be renamed as an undoable step")
                .arg(OldName));
    RenameHook()(*ThisCommandManager, *this, *G, NewName, OldName + QStringLiteral("->") + NewName);
}
