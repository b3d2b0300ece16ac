// Undo items of the project-wide operations through the editing layer's hooks.

#include "project/document/ProjectUndo.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

namespace {

TProjectUndoHooks& Hooks()
{
    static TProjectUndoHooks H;
    return H;
}

} // namespace

void SetProjectUndoHooks(TProjectUndoHooks AHooks)
{
    Hooks() = std::move(AHooks);
}

bool HasProjectUndoHooks()
{
    // All three are needed, because a group is made, filled and added through different hooks; a
    // partial set counts as none.
    return Hooks().AddItem && Hooks().NewGroup && Hooks().AddGroup;
}

void CheckProjectUndo(TObject* AUndoList, const char* AOperation)
{
    // A null list means that no undo is wanted and passes even without hooks.
    if (AUndoList && !HasProjectUndoHooks())
        throw EInvalidOpException(
            QStringLiteral("%1: no undo layer is registered").arg(QLatin1String(AOperation)));
}

void AddProjectUndoItem(TObject* AUndoList, int AFunction, TDocPage* APage, TObject* AObject)
{
    if (!AUndoList)
        return;
    CheckProjectUndo(AUndoList, "undo item");
    Hooks().AddItem(AUndoList, AFunction, APage, AObject);
}

TProjectUndoGroup::TProjectUndoGroup(TObject* AUndoList, const char* AOperation)
    : FParent(AUndoList)
{
    // Checked on construction, so an operation that makes its group first fails before changing
    // anything, and Add, List and Commit can call the hooks untested.
    CheckProjectUndo(AUndoList, AOperation);
}

// A group that was not committed is dropped here with its items.
TProjectUndoGroup::~TProjectUndoGroup() = default;

void TProjectUndoGroup::Add(int AFunction, TDocPage* APage, TObject* AObject)
{
    if (!FParent)
        return;
    if (!FGroup)
        FGroup = Hooks().NewGroup();
    Hooks().AddItem(FGroup.get(), AFunction, APage, AObject);
}

TObject* TProjectUndoGroup::List()
{
    if (FParent && !FGroup)
        FGroup = Hooks().NewGroup();
    return FGroup.get();
}

void TProjectUndoGroup::Commit()
{
    // The move empties FGroup, so a second Commit adds nothing and a later Add starts a new group.
    if (FParent && FGroup)
        Hooks().AddGroup(FParent, std::move(FGroup));
}
