#pragma once

// Undo items: one reversible change of a page (what undoing it does, the object, its page and a
// change record keeping what the change destroyed). Undoing an item restores the document and
// records the item that reverses the undo, which is what redo replays.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "model/MainObject.h"
#include "platform/rtl/Exceptions.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TDocPage;
class TDrawing;
class TDrawControl;
class TGdrLine;
class TGdrLibType;
class TGdrSymbol;
class TJoin;
class TJoins;
class TStatusPoint;
class TUndoList;
class TUndoableCommand;

// The stored byte of an undo item; names as the code uses them.
enum TUndoFunction : std::uint8_t {
    uf_List,
    uf_Place,
    uf_JPlace,
    uf_JRemove,
    uf_JRefPlace,
    uf_JRefRemove,
    uf_LPPlace,
    uf_LPRemove,
    uf_JMove,
    uf_Remove,
    uf_Move,
    uf_Change,
    uf_TxtChange,
    uf_SChange,
    uf_ChangeLibType,
    uf_Scale,
    uf_UnJoinSignal,
    Uf_ReJoinSignal,
    uf_SRotate,
    uf_SVMirror,
    uf_SVJMirror,
    uf_SHMirror,
    uf_SwitchDir,
    uf_AltPenChange,
    uf_ChangeRefID,
    uf_ListFromRedo,
    uf_Visible,
    uf_DrawOrder,
    uf_ChangeGroupIndex,
    uf_WithArrow,
    uf_WithIsolation,
    uf_WithOutWireNo,
    uf_RefPosMoved,
    Uf_JoinParkedLines,
    uf_Command
};
constexpr int UndoFunctionCount = uf_Command + 1;

// The enumeration name; "(unknown)" outside it.
String UndoFunctionName(TUndoFunction AFunction);

// An undo that cannot go on: a record of the wrong class, a failed step.
class EUndoError : public Exception {
public:
    explicit EUndoError(const String& AMessage) : Exception(AMessage) {}
};

// ---- change records

class TUndoData : public TMainObject {
public:
    TUndoData(const T3DLongPoint& APos, TDocPage* APage) : FOrgPage(APage), FOrgPos(APos) {}
    TDocPage* FOrgPage;
    T3DLongPoint FOrgPos;
};

// A second size keeps a text's width and a picture's height, so undo restores both exactly
// instead of through a rounded ratio.
class TScaleData : public TUndoData {
public:
    TScaleData(const T3DLongPoint& APos, double AScale, TDocPage* APage, double AScale2 = 0)
        : TUndoData(APos, APage), FOrgScale(AScale), FOrgScale2(AScale2)
    {}
    double FOrgScale;
    double FOrgScale2;
};

// Status bits of TMoveData for symbols.
constexpr Byte md_VMirrored = 1;
constexpr Byte md_HMirrored = 2;
constexpr Byte md_CablePosition = 4;

class TMoveData : public TUndoData {
public:
    TMoveData(const T3DLongPoint& APos, Integer ADir, Byte ALay, TXYDirection AOri, Byte AStatus,
              TDocPage* APage, TMainObject* AParent)
        : TUndoData(APos, APage), FParentObj(AParent), FOrgDir(std::int16_t(ADir)),
          FMoveStatus(AStatus), FOrgLay(ALay), FOrgOri(Byte(AOri))
    {}
    TMainObject* FParentObj;
    std::int16_t FOrgDir;
    Byte FMoveStatus;
    Byte FOrgLay;
    Byte FOrgOri;
    TXYDirection Orientation() const { return TXYDirection(FOrgOri); }
};

class TLinePointData : public TMainObject {
public:
    TLinePointData(TGdrLine* ALine, Integer AIndex) : FLine(ALine), FIndex(AIndex) {}
    TGdrLine* FLine;
    Integer FIndex;
};

class TAltPenData : public TMainObject {
public:
    TAltPenData(Integer APenWidth, Integer APenIndex, Integer AAltIndex)
        : FPenIndex(APenIndex), FPenWidth(APenWidth), FAltIndex(AAltIndex)
    {}
    Integer FPenIndex;
    Integer FPenWidth;
    Integer FAltIndex;
};

class TStatusData : public TMainObject {
public:
    explicit TStatusData(Cardinal AStatus) : FLOrgStatus(AStatus) {}
    Cardinal FLOrgStatus;
};

class TDrawOrderData : public TMainObject {
public:
    explicit TDrawOrderData(Integer AIndex) : FOldIndex(AIndex) {}
    Integer FOldIndex;
};

class TPageIndexData : public TMainObject {
public:
    explicit TPageIndexData(Integer AIndex) : FPageIndex(AIndex) {}
    Integer FPageIndex;
};

// What a page's number, title and function were (uf_Change of a page).
class TPageRecordData : public TMainObject {
public:
    TPageRecordData(const String& ANumber, const String& ATitle, Integer AFunction)
        : FPageNumber(ANumber), FTitle(ATitle), FPageFunction(AFunction)
    {}
    String FPageNumber;
    String FTitle;
    Integer FPageFunction;
};

// What a page's own tagged texts were: its title, component texts and page data values
// (uf_Change of a page by its data tags).
class TPageTextsData : public TMainObject {
public:
    String FTitle;
    String FName, FArticle, FFunction, FType;
    QStringList FLocalData;
};
// The record of APage's own tagged texts as they are now.
std::unique_ptr<TPageTextsData> PageTextsOf(const TDocPage& APage);

// A run of FCount pages beginning with the item's page goes back to begin at FPageIndex
// (uf_Move of a page); the pages keep their numbers.
class TPageMoveData : public TMainObject {
public:
    TPageMoveData(Integer AIndex, Integer ACount) : FPageIndex(AIndex), FCount(ACount) {}
    Integer FPageIndex;
    Integer FCount;
};

class TInsertionModeData : public TMainObject {
public:
    explicit TInsertionModeData(Integer AMode) : FInsMode(AMode) {}
    Integer FInsMode;
};

// The cable or bus bar that owns a connection; borrowed.
class TConnectionSymbolData : public TMainObject {
public:
    explicit TConnectionSymbolData(TGdrSymbol* ASymbol) : FSymbol(ASymbol) {}
    TGdrSymbol* FSymbol;
};

// Holds one use of the library type.
class TChangeLibTypeData : public TMainObject {
public:
    TChangeLibTypeData(bool ATextsPos, TGdrLibType* ALibType);
    ~TChangeLibTypeData() override;
    TChangeLibTypeData(const TChangeLibTypeData&) = delete;
    TChangeLibTypeData& operator=(const TChangeLibTypeData&) = delete;
    TGdrLibType* LibType() const { return FLibType; }
    void SetLibType(TGdrLibType* Value);
    bool FTextsPos;

private:
    TGdrLibType* FLibType = nullptr;
};

// One key of a page's application data and its value; FExisted false: the key was absent,
// FSectionExisted false: its section too.
class TApplDataChange : public TMainObject {
public:
    TApplDataChange(const String& ASection, const String& AIdent, const String& AVal,
                    bool AExisted = true, bool ASectionExisted = true)
        : FIdent(AIdent), FSection(ASection), FVal(AVal), FExisted(AExisted),
          FSectionExisted(ASectionExisted)
    {}
    String FIdent;
    String FSection;
    String FVal;
    bool FExisted;
    bool FSectionExisted;
};

class TJoinSignalData : public TMainObject {
public:
    TJoinSignalData(TGdrLine* ALine, TStatusPoint* APoint);
    TGdrLine* FJoinLine;
    TStatusPoint* FJoinPoint;
    Cardinal FLineStatus;
    Cardinal FPointStatus;
};

class TChangeGroupIndexData : public TMainObject {
public:
    TChangeGroupIndexData(Integer AMain, Integer ASub)
        : FOrgMainGroupIndex(AMain), FOrgSubGroupIndex(ASub)
    {}
    Integer FOrgMainGroupIndex;
    Integer FOrgSubGroupIndex;
};

// The status words of a line and of each of its points, for the point-flag codes (29 to 31):
// restoring them is exact whatever marks other operations cleared since.
class TPointFlagsData : public TMainObject {
public:
    explicit TPointFlagsData(const TGdrLine* ALine);
    void Restore(TGdrLine* ALine) const;
    Cardinal FLineStatus;
    std::vector<Cardinal> FPointStatus;
};

// The members a join group had, for a group that lost them while it left the page: putting
// the group back gives it these members again.
class TJoinMembersData : public TMainObject {
public:
    explicit TJoinMembersData(std::vector<TJoinPoint*> AMembers) : FMembers(std::move(AMembers)) {}
    std::vector<TJoinPoint*> FMembers;
};

// Join groups that fell below two members when points left them. They are off the page, so the
// item that can put the points back owns them; putting the points back re-links every member
// and lists the group on the page again.
class TParkedJoins {
public:
    TParkedJoins() = default;
    ~TParkedJoins();
    TParkedJoins(const TParkedJoins&) = delete;
    TParkedJoins& operator=(const TParkedJoins&) = delete;
    void Park(TJoin* AJoin) { FJoins.push_back(AJoin); }
    bool Holds(const TJoin* AJoin) const;
    // Lists AJoin in AJoins again with every member linked; it is no longer held here.
    void Unpark(TJoin* AJoin, TJoins* AJoins);
    // AJoin is no longer held here and stays off the page: another item owns it now.
    void Release(const TJoin* AJoin);
    bool Empty() const { return FJoins.empty(); }

private:
    std::vector<TJoin*> FJoins;
};

// ---- items

// What an undo or redo works with: the window's drawing context, the page to show and the
// drawing (both may change), and the list that collects the inverses. One per run: recording
// never goes through process-wide state.
class TUndoItem;

struct TUndoRun {
    TDrawControl* DCt = nullptr;
    TDocPage* CurPage = nullptr;
    TDrawing* Drawing = nullptr;
    TUndoList* Collector = nullptr; // nil: the inverses are dropped
    // When set, the symbols whose references are to be entered again are gathered here and
    // updated once after the step (the same result, one pass over the project).
    std::vector<TGdrSymbol*>* PendingRefs = nullptr;
    // The inverses of this run that hold parked groups: a point put back later in the run may
    // belong to a group another item parked (a split piece took its last partner away first).
    std::vector<TUndoItem*> Parking{};
    // The line points this run has put back by their own items: a symbol put back after them
    // does not drag them again (a point may lie at a pin's former place by chance).
    std::unordered_set<const TJoinPoint*> PutBack{};
    // Where the points a symbol dragged lay before: a point's own item later in the run
    // records that place as the one to go back to.
    std::unordered_map<const TJoinPoint*, T3DLongPoint> Dragged{};
    // The end points of the lines this run has put back: the parked-lines marker joins only
    // these, not every free end of the page (ends left free by earlier steps stay free).
    std::unordered_set<const TJoinPoint*> PutBackEnds{};
    // With PendingRefs set: the first page index from which the whole project's references are
    // entered again after the step (-1: none). Pages put back one by one then cost one pass.
    int PendingProjectRefsFrom = -1;
};

// Enters the references of the gathered symbols again in one update and empties the list.
void UpdatePendingReferences(TUndoRun& ARun);

class TUndoItem : public TMainObject {
public:
    TUndoItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
              TMainObject* AChangeObject);
    // Frees what the item owns (what is off the page); never raises.
    ~TUndoItem() override;
    TUndoItem(const TUndoItem&) = delete;
    TUndoItem& operator=(const TUndoItem&) = delete;

    String GetDebugString() const override;

    TUndoFunction UndoFunction() const { return FUndoFunction; }
    void SetUndoFunction(TUndoFunction Value)
    {
        FUndoFunction = Value;
        NoteBorrowed();
    }
    TObject* UndoObject() const { return FUndoObject; }
    void SetUndoObject(TObject* Value)
    {
        FUndoObject = Value;
        NoteBorrowed();
    }
    TMainObject* ChangeObject() const { return FChangeObject; }
    void SetChangeObject(TMainObject* Value)
    {
        FChangeObject = Value;
        NoteBorrowed();
    }
    TDocPage* UndoPage() const { return FUndoPage; }
    bool IsRedo() const { return FIsRedo; }
    void SetIsRedo(bool Value) { FIsRedo = Value; }
    Integer Tag() const { return FTag; }
    TParkedJoins* Parked() const { return FParked.get(); }
    // Made on first need.
    TParkedJoins& ParkedJoins();
    std::unique_ptr<TParkedJoins> TakeParked() { return std::move(FParked); }
    void SetParked(std::unique_ptr<TParkedJoins> Value) { FParked = std::move(Value); }
    // A uf_List of four items whose third acts on a branch symbol.
    bool OnlyBranchPlaced() const;
    // Lets go of the objects without freeing them (they went to another item).
    void Release();

    // Undoes the item, records its inverse into ARun.Collector and leaves the item holding
    // nothing. EUndoError, before anything changes, for a record or object of a wrong class.
    void DoUndo(TUndoRun& ARun);

protected:
    friend class TUndoActions;
    TMainObject* FChangeObject;
    bool FIsRedo = false;
    TUndoFunction FUndoFunction;
    Integer FTag;
    TObject* FUndoObject;
    TDocPage* FUndoPage;
    std::unique_ptr<TParkedJoins> FParked;

private:
    // Whether the change object is the document's, decided while both objects live: when the
    // history is freed, a newer step may already have freed the line a point step names.
    void NoteBorrowed();
    bool FChangeBorrowed = false;
};

// A step of the document history: the item with its title and the last pointed position.
class TMainUndoItem : public TUndoItem {
public:
    TMainUndoItem(const String& ATitle, const T3DLongPoint& ALastPos, TUndoFunction AFunction,
                  TDocPage* APage, TObject* AUndoObject, TMainObject* AChangeObject)
        : TUndoItem(AFunction, APage, AUndoObject, AChangeObject), FTitle(ATitle),
          FLastPos(ALastPos)
    {}
    String FTitle;
    T3DLongPoint FLastPos;
};

// The text of an object for debug strings: "nil", or its class and details.
String UndoObjectText(const TObject* AObject);
