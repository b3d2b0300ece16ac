#pragma once

// The check that carries a changed reference designation of a symbol, a reference frame or a
// page to the other objects that still carry the old one, asking the user how far it reaches.

#include "designations/ReferenceIDs.h"
#include "docwindow/DocWindowServices.h"
#include "model/ObjectLists.h"

#include <map>
#include <optional>
#include <vector>

class TDocPage;
class TDocPages;
class TDocWindow;
class TFreeNameSearch;
class TGdrLine;
class TObjectRefID;
class TGdrSymbol;
class TNameIndex;
class TNameText;
struct TTextCountRec;
class TSymbTextLink;
class TUndoList;

class TCheckChangeSymbolRefIds {
public:
    // AUndoList receives every change (nil: the changes are made without undo).
    TCheckChangeSymbolRefIds(TDocWindow& AOwner, TUndoList* AUndoList);
    ~TCheckChangeSymbolRefIds();
    TCheckChangeSymbolRefIds(const TCheckChangeSymbolRefIds&) = delete;
    TCheckChangeSymbolRefIds& operator=(const TCheckChangeSymbolRefIds&) = delete;

    // AObject: a page, a page list, a reference frame (on APage) or a symbol's container. False
    // when the user refused a dialog; then nothing this run did is left changed.
    bool Execute(TDocPage* APage, TObject* AObject, TSymbTextLink* ASymbTextLink,
                 const TRefIDRec& OldRefID, const TRefIDSyntax& ASyntax,
                 TFrameOrPageAction FrameOrPageAction, bool AChangeAll);

    // A symbol with the page it lies on.
    struct TFound {
        TGdrSymbol* Symbol;
        TDocPage* Page;
    };

private:
    struct TSearch;
    bool Apply(TObject* AObject, TDocPage* APage, TFrameOrPageAction AAction);
    void RenameChapterPages();
    std::vector<TFound> FindSymbols(TObject* AObject, TDocPage* APage, TFrameOrPageAction AAction,
                                    std::vector<TGdrLine*>& AFrames) const;
    std::vector<TFound> Related(const std::vector<TFound>& AFound);
    // The symbol's designation text and name as they will read after the change.
    String NewDesignationText(TGdrSymbol& ASymbol) const;
    // The symbols the user keeps in the list dialog; nullopt when cancelled.
    std::optional<std::vector<TFound>> Confirm(Word ATitle, const std::vector<TFound>& AFound);
    void ApplyToSymbols(const std::vector<TFound>& AFound, const std::vector<TFound>& AConflicts);
    void ApplyToFrames(const std::vector<TGdrLine*>& AFrames);
    bool ReplaceAspects(TObjectRefID* ARefID) const;
    // The next free name for a clashing symbol, as the project gives it (GetNewName).
    String NextFreeName(const TGdrSymbol& ASymbol, TNameText& AName, const TTextCountRec& ACount);
    // Takes back what this run recorded; the result is false.
    bool Refuse();
    TNameIndex& Names();

    TDocWindow& FOwner;
    TBorrowedList<TDocPages> FFoundPages;
    Integer FTime = 0;
    TUndoList* FUndoList;
    std::unique_ptr<TUndoList> FOwnList;
    int FFirstItem = 0;
    TSymbTextLink* FLink = nullptr;
    TRefIDRec FOld;
    TAspectKindSet FChanged;
    std::unique_ptr<TNameIndex> FNames;
    // Per object type, the used names of the run's new names.
    std::map<TObjectType, std::unique_ptr<TFreeNameSearch>> FFreeNames;
};

// The check of a page whose designation the page data changed from AOld (nil: none): the
// symbols on it may follow (every aspect that differs counts as changed). False refuses.
bool CheckPageRefIdChange(TDocWindow& AWindow, TDocPage& APage, const TObjectRefID* AOld,
                          TUndoList& AUndo);
