#pragma once

// The undo items of the project-wide operations. The editing layer registers the hooks; a
// project-wide operation given an undo list raises before it changes anything while they are
// missing, so no change goes unrecorded.

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

class TDocPage;
class TObject;

// Undo functions the project-wide operations record.
constexpr int uf_Group = 0;
constexpr int uf_ObjectChange = 11;
constexpr int uf_VisibilityChange = 26;

struct TProjectUndoHooks {
    // Called before AObject (a symbol, connection or text of APage) changes: the item keeps a
    // copy of it as it is now.
    std::function<void(TObject* AUndoList, int AFunction, TDocPage* APage, TObject* AObject)>
        AddItem;
    // A new empty group list, to be given to AddItem as the undo list.
    std::function<std::unique_ptr<TObject>()> NewGroup;
    // Adds a group that holds items to AUndoList as one item of function 0.
    std::function<void(TObject* AUndoList, std::unique_ptr<TObject> AGroup)> AddGroup;
};
void SetProjectUndoHooks(TProjectUndoHooks AHooks);
bool HasProjectUndoHooks();
// EInvalidOpException naming AOperation when AUndoList is given and no hooks are registered.
void CheckProjectUndo(TObject* AUndoList, const char* AOperation);
void AddProjectUndoItem(TObject* AUndoList, int AFunction, TDocPage* APage, TObject* AObject);

// The group of one call: made on the first item, added to the caller's list at Commit when it
// holds any; without a caller's list it records nothing.
class TProjectUndoGroup {
public:
    TProjectUndoGroup(TObject* AUndoList, const char* AOperation);
    ~TProjectUndoGroup();
    TProjectUndoGroup(const TProjectUndoGroup&) = delete;
    TProjectUndoGroup& operator=(const TProjectUndoGroup&) = delete;
    // Nil without a caller's list.
    bool Active() const { return FParent != nullptr; }
    void Add(int AFunction, TDocPage* APage, TObject* AObject);
    // The group as an undo list for operations that record their own items (made now; nil
    // without a caller's list).
    TObject* List();
    void Commit();

private:
    TObject* FParent;
    std::unique_ptr<TObject> FGroup;
};
