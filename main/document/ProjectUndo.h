#pragma once

// The undo items that project-wide changes record. The undo library registers how a group list
// is made and how an item enters an undo list; the document only hands over what changed.

#include "platform/rtl/Classes.h"

#include <functional>
#include <memory>

class TDocPage;

// Undo functions: a group list as one item, a change (a copy taken before it, the object) and a
// visibility change (recorded after it; no copy).
constexpr int puf_Group = 0;
constexpr int puf_Change = 11;
constexpr int puf_Visible = 26;

struct TProjectUndoHooks {
    // A new empty group list (an undo list that is part of another).
    std::function<std::unique_ptr<TObject>()> CreateGroup;
    // Adds an item of AFunction to AUndoList. puf_Change: APage, ACopy (handed over) and AObject;
    // puf_Group: the group as AObject, which the list owns once the call returns; no page, no
    // copy.
    std::function<void(TObject* AUndoList, int AFunction, TDocPage* APage,
                       std::unique_ptr<TObject> ACopy, TObject* AObject)>
        AddUndoItem;
};
void SetProjectUndoHooks(TProjectUndoHooks AHooks);
bool HasProjectUndoHooks();
// EInvalidOpException naming AOperation when AUndoList is given and the hooks are missing; called
// before anything changes.
void CheckProjectUndoHooks(const TObject* AUndoList, const char* AOperation);
// A change item straight into AUndoList (nothing without a list).
void AddChangeUndoItem(TObject* AUndoList, TDocPage* APage, std::unique_ptr<TObject> ACopy,
                       TObject* AObject);

// Collects the change items of one project-wide operation in a group list made on the first
// change, and hands a group that holds something to the undo list as one item. Without an undo
// list it records nothing.
class TUndoGroupRecorder {
public:
    TUndoGroupRecorder(TObject* AUndoList, const char* AOperation);
    // What was recorded goes to the undo list also when the operation failed halfway: those
    // changes were made.
    ~TUndoGroupRecorder();
    TUndoGroupRecorder(const TUndoGroupRecorder&) = delete;
    TUndoGroupRecorder& operator=(const TUndoGroupRecorder&) = delete;

    bool Recording() const { return FUndoList != nullptr; }
    // AMakeCopy is called only while recording, before the change is made.
    void RecordChange(TDocPage* APage, TObject* AObject,
                      const std::function<std::unique_ptr<TObject>()>& AMakeCopy);
    // An item of AFunction without a copy (puf_Visible, after the change it undoes).
    void RecordItem(int AFunction, TDocPage* APage, TObject* AObject);
    // The group, made now, for a call that records into an undo list itself; nil while not
    // recording.
    TObject* List();
    // Hands the group over; later calls do nothing.
    void Finish();

private:
    TObject* FUndoList;
    std::unique_ptr<TObject> FGroup;
};
