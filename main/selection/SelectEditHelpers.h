#pragma once

// Small pieces shared by the edit operations of the selection.

#include "platform/rtl/Types.h"

class TDocPage;
class TGdrLine;
class TGdrSymbol;
class TUndoList;

namespace selection_detail {

// EUndoError naming AOperation, before anything changes, when there is no undo list.
void RequireUndoList(const TUndoList* AUndoList, const char* AOperation);

// The line at the partner pin of APinName (odd n pairs with n + 1, even with n - 1): the line of
// the last line point in the partner's group on APage; nil for a free partner or a pin name that
// is no number.
TGdrLine* LineAtConnection(TGdrSymbol* ASymbol, const String& APinName, TDocPage* APage);

} // namespace selection_detail

#include "document/DocCrossRefs.h"

#include <functional>

class TDocWindow;
class TDrawing;
class TDrawControl;
class TObject;
class TSelectStatus;

// The window's contact-reference routine (the document window's own, registered by the library
// that builds it); nil leaves the drawing's hook as it is.
using TWindowContactRefRoutine = std::function<TUpdateContactRefProc(TDocWindow* AWindow)>;
void SetWindowContactRefRoutine(TWindowContactRefRoutine ARoutine);

namespace selection_detail {

// Points the drawing's contact-reference hook at the window's routine while it lives and puts
// back the hook it found afterwards (none outside another scope), also when the update raises.
class TRefHookScope {
public:
    TRefHookScope(TDrawing* ADrawing, TDocWindow* AWindow);
    ~TRefHookScope();
    TRefHookScope(const TRefHookScope&) = delete;
    TRefHookScope& operator=(const TRefHookScope&) = delete;

private:
    TDrawing* FDrawing;
    TUpdateContactRefProc FOuter;
    bool FSet = false;
};

// The references of AObject (a symbol or a list of them) taken out or put back on the
// selection's current page, under the window's hook.
void UpdateRefs(TSelectStatus& ASel, TDrawControl* ADCt, bool Include, TObject* AObject);

} // namespace selection_detail

#include <vector>

class TConnection;
class TJoin;
class TJoinPoint;
class TJoins;

namespace selection_detail {

// The groups of a symbol's pins before an operation that rejoins them (mirroring or turning a
// joined symbol), so one step can put the old groups back: what the operation unjoined is
// recorded before its own item, what it joined after it, and undo runs them backwards.
class TPinJoins {
public:
    TPinJoins(TGdrSymbol* ASymbol, TDocPage* APage);
    // The old groups coming back: a group the page no longer lists with its former members, a
    // listed one with the pin it lost. The step owns the unlisted groups from here.
    void RecordOldGroups(TUndoList& AStep) const;
    // The groups the pins are in now and were not before.
    void RecordNewGroups(TUndoList& AStep) const;
    bool AnyJoined() const;

private:
    struct TPin {
        TConnection* Pin;
        TJoin* Group;
        std::vector<TJoinPoint*> Members;
    };
    TGdrSymbol* FSymbol;
    TDocPage* FPage;
    std::vector<TPin> FPins;
    std::vector<TJoin*> FListed;
};

} // namespace selection_detail

namespace selection_detail {

// Records an operation on a symbol whose pins may have been rejoined (AOldJoins from SwitchDir):
// with rejoined pins one step of the old groups, the operation and the new groups; without, the
// operation alone. AOldJoins is released either way; without an undo list the groups that left
// the page are freed.
void RecordRejoined(TUndoList* AUndoList, const TPinJoins& ABefore, TJoins*& AOldJoins,
                    TDocPage* APage, const std::function<void(TUndoList&)>& ARecordOperation);

} // namespace selection_detail

namespace selection_detail {

// APoint leaves its group (a group of two goes off the page), recorded into AStep.
void LeaveGroup(TUndoList& AStep, TDocPage* APage, TJoinPoint* APoint);

} // namespace selection_detail

namespace selection_detail {

// After an edit that moved some members of a join group and not others, the group keeps the
// members at its first member's place; those that went elsewhere leave it (several at one
// place form a group of their own). Recorded into AStep so that undo joins them again after
// everything moved back, and redo parts them before anything moves. A pin of APinsBefore that
// was in another group before the edit joined this one during it: undo does not join it again.
using TPinGroups = std::vector<std::pair<TConnection*, TJoin*>>;
void SplitApartGroups(TUndoList& AStep, TDocPage* APage, const TPinGroups* APinsBefore = nullptr);

} // namespace selection_detail

#include <set>

namespace selection_detail {

// The pins of the symbols with the groups they are in now.
TPinGroups PinGroupsOf(const std::vector<TGdrSymbol*>& ASymbols);
std::set<const TJoin*> GroupsOf(const TDocPage* APage);
// The groups pins joined since APinsBefore, recorded so that undo parts them before the symbols
// go back: a group new since AGroupsBefore goes, a pin that entered an older group leaves it.
// What Records already names is not recorded twice; Records is made on first need.
void RecordNewPinJoins(TUndoList*& Records, TDocPage* APage, const TPinGroups& APinsBefore,
                       const std::set<const TJoin*>& AGroupsBefore);

} // namespace selection_detail

#include <vector>

class TObject;

namespace selection_detail {

// The order of a page's lines before a symbol moves, which the move's hit records need. An
// operation moving many symbols keeps one and takes it again only after a move changed the
// lines, so it costs lines once, not once per symbol.
class TLineOrder {
public:
    // The order now; stale old joins of the lines are cleared as it is taken.
    const std::vector<TObject*>& Take(TDocPage* APage);
    void Changed() { FPage = nullptr; }

private:
    const TDocPage* FPage = nullptr;
    int FCount = -1;
    std::vector<TObject*> FOrder;
};

} // namespace selection_detail
