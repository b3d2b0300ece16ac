#pragma once

// The undo history of one open document: titled steps, the redo list, the state of the undo and
// redo commands, undo of several steps, redo of one, and the group that collects the changes of
// an automation client into one step.

#include "editing/UndoList.h"

#include <functional>
#include <memory>

class QMenu;

class TMainUndoList : public TUndoList {
public:
    using TUndoSetControlsEvent =
        std::function<void(bool UndoEnable, bool RedoEnable, const String& Title)>;

    explicit TMainUndoList(int ACapacity);
    ~TMainUndoList() override;

    // The title and position the next recorded step gets.
    String NextTitle;
    T3DLongPoint LastPos{};
    int UndoMenuVisCount = 0;
    // Called where nothing can be undone or redone; the program's default beep unless set.
    std::function<void()> OnBeep;

    TUndoList* RedoList() const { return FRedoList.get(); }
    int RedoCount() const { return FRedoList->Count(); }
    void SetOnSetControls(TUndoSetControlsEvent Value) { FOnSetControls = std::move(Value); }

    void SetNextTitle(int Id1, int Id2, const T3DLongPoint& ALastPos, const String& AStr);
    // Texts Id1 and Id2 (when above 0, without hot-key marks) and AStr, blank-separated; text
    // 345 when all are empty.
    static String MakeTitle(int Id1, int Id2, const String& AStr);
    // EUndoError on an empty history.
    void SetLastTitle(int Id1, int Id2, const String& AStr);
    // The title of step AIndex (0 the oldest).
    String StepTitle(int AIndex) const;

    // A plain item becomes a titled step; any step but one from a redo empties the redo list.
    // While an automation group is open the item goes into the group.
    void AddUndoItemObject(TUndoItem* AUndoItem) override;
    void ClearList() override;
    void SetControls();

    // The drop-down of the undo command: one row per step, newest first, five visible, and a
    // footer; AOnClick gets how many steps the clicked row undoes. False and an empty menu on
    // an empty history.
    bool SetUndoMenu(QMenu* AMenu, std::function<void(int ACount)> AOnClick);

    // Undoes ACount steps. An item that fails ends it: what was undone of that step goes onto
    // the redo list under its title, the controls are updated, and EUndoError names the step
    // and the code.
    void Undo(TDrawControl* ADCt, int ACount, TDocPage*& ACurPage, TDrawing*& ADrawing,
              T3DLongPoint& ALastPos);
    void Redo(TDrawControl* ADCt, TDocPage*& ACurPage, TDrawing*& ADrawing, T3DLongPoint& ALastPos);

    // An open group is closed as a step first.
    void BeginOleUndo(const String& ATitle);
    void EndOleUndo();
    TUndoList* OleUndoList() const { return FOleUndoList.get(); }

protected:
    TUndoItem* MakeItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                        TMainObject* AChangeObject) override;

private:
    void Beep();
    // A failed undo or redo: the partial inverses become a step of ATarget, then the error.
    [[noreturn]] void FailStep(const String& ATitle, const T3DLongPoint& ALastPos,
                               std::unique_ptr<TUndoList> ACollector, bool ToRedo,
                               const String& AReason);

    std::unique_ptr<TUndoList> FRedoList;
    std::unique_ptr<TUndoList> FOleUndoList;
    String FOleTitle;
    TUndoSetControlsEvent FOnSetControls;
};
