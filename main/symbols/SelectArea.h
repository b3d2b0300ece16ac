#pragma once

// The selection and insert area: a drawing-objects container that carries a group of objects
// between places (a selection being moved or copied, the clipboard, a sub-drawing on its way into
// a page, pages copied between projects). Beside the container it keeps the box the objects
// cover, a pending rotation and pending mirrors applied about an anchor, the layer placed objects
// receive, the bookkeeping of an inserted sub-drawing and a set of reference designations.

#include "designations/ReferenceIDs.h"
#include "symbols/DrawingObjects.h"

#include <vector>

class TNameText;

// The corner by which the objects are held.
enum TAreaPointMode {
    ap_None,
    ap_LeftLo,
    ap_LeftHi,
    ap_RightLo,
    ap_RightHi
};

// A page carried by an area (the document's page implements it): its own designation.
class IAreaPage {
public:
    // Nil when the page has none.
    virtual TObjectRefID* PageReferenceID() const = 0;
    // Frees the page's designation object and leaves it without one.
    virtual void DropPageReferenceID() = 0;

protected:
    ~IAreaPage() = default;
};

// A reference frame among the lines (the pages' frame class implements it): its name text and
// the texts that describe one aspect of that name's designation.
class IAreaRefFrame {
public:
    virtual TNameText* FrameName() const = 0;
    virtual std::vector<TNameText*> AspectDescrTexts() const = 0;

protected:
    ~IAreaRefFrame() = default;
};

// Status bit of the area: transformations and copies take only the selected line segments.
constexpr Cardinal sa_SelectedOnly = 0x1;

class TSelectArea : public TDrawingObjects {
public:
    TSelectArea();
    // Frees the sub-drawing page, releases the designation set and frees the page list and the
    // loose-cable list without their items.
    ~TSelectArea() override;

    // The container's Clear, then the area's own fields; SecLinkNo, SubHasTextLinks and
    // FreeReferenceIDs keep their values.
    void Clear(bool InitOnly);
    // The box of every list's objects; with a grid the low corner goes to it in the snap's plane.
    void AreaBox(const TSnap& ASnap);
    // The container's extent with all texts, without invisible objects and the origin; Z is 0.
    void AreaTotalBox();
    // AreaBox for Zlo and Zhi only.
    void AreaBoxZ(const TSnap& ASnap);
    // Symbols (their page becomes the copy), lines (selected segments only when selected-only),
    // texts, fields, arcs, pictures and pins, the area's geometry, the join-signal links, the
    // sub-drawing data and a designation set of its own.
    TSelectArea* Copy() const override;

    // Moves every object so that the low corner lands on the snapped APoint. A negative Lay keeps
    // the objects' layers, else ALay applies. Raises EIntOverflow before anything moves.
    void Place(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay, const TSnap& ASnap);
    // The pending rotation becomes what turns Direction into ADir.
    void SetDirection(Integer ADir);
    // Applies the pending rotation about the low corner minus AnkerPoint; EIntOverflow before
    // anything moves.
    void Rotate(const T3DLongPoint& AnkerPoint);
    void Mirror(bool Vertical);
    // Applies one mirror about the low corner minus AnkerPoint; EIntOverflow before anything
    // moves.
    void DoMirror(bool Vertical, const T3DLongPoint& AnkerPoint);
    // Sorts the symbols, pins (with AConnSymbols in parallel) or free texts by the held corner.
    void AreaPointModeSort(TObjectType AObjectType, TObjectList* AConnSymbols);
    // The contents fitted into AWidth x AHeight pixels on a white ground.
    void ImageDraw(TDrawControl* ADCt, Integer AWidth, Integer AHeight, bool ADrawText,
                   bool ADrawMarkers);

    void VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const;
    // Some kind of object lies on more than one layer (each kind judged by itself).
    bool MoreThanOneLayerUsed() const;
    // Takes out branch symbols whose pins meet some but not all line ends of the area; the ends
    // met move to the branch's place.
    void RemoveUnusedBranches();

    // ---- designations
    // Gives a copy of AReferenceID to every name text without one (signals, wire numbers and the
    // other connecting symbols skipped as the options say); true when one received it.
    bool SetReferenceID(const TObjectRefID* AReferenceID,
                        const TRefGenerelOption& TheRefGenerelOption);
    // A new set: owning new designation objects (CreateNew) or referring to those in use.
    void GetReferenceIDs(bool CreateNew);
    void AddReferenceIDs(const TObjectRefID* AID);
    bool AnyReferenceIDObjects() const;
    bool HasNewReferenceIDs() const;
    // Replaces the designations that the set's "last" lists pair with a replacement.
    void SetNewReferenceIDs();
    // Pages, symbols and lines insert their missing designations into AReferenceIDs.
    void CheckAndInsertReferenceIDs(TReferenceIDs* AReferenceIDs);
    void GetSymbols(const TSymbols* ASymbols);
    // An object list appends its pages; a single container is appended itself.
    void GetPages(TObject* APages);

    // ---- properties
    void SetSelectedOnly(bool SetIt) { SetFlag(sa_SelectedOnly, SetIt); }
    bool IsSelectedOnly() const { return Flag(sa_SelectedOnly); }
    const TLongBox& Area() const { return FArea; }
    void SetArea(const TLongBox& Value) { FArea = Value; }
    bool AreaValid() const { return FAreaValid; }
    void SetAreaValid(bool Value) { FAreaValid = Value; }
    Integer Lay() const { return FLay; }
    void SetLay(Integer Value) { FLay = Value; }
    Integer Direction() const { return FDirection; }
    Integer DeltaDir() const { return FDeltaDir; }
    void SetDeltaDir(Integer Value) { FDeltaDir = Value; }
    bool VMirror() const { return FVMirror; }
    void SetVMirror(bool Value) { FVMirror = Value; }
    bool HMirror() const { return FHMirror; }
    void SetHMirror(bool Value) { FHMirror = Value; }
    TAreaPointMode AreaPointMode() const { return FAreaPointMode; }
    void SetAreaPointMode(TAreaPointMode Value) { FAreaPointMode = Value; }
    const String& Title() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    const String& SubDrawing() const { return FSubDrawing; }
    void SetSubDrawing(const String& Value) { FSubDrawing = Value; }
    const String& SubDrawingArticle() const { return FSubDrawingArticle; }
    void SetSubDrawingArticle(const String& Value) { FSubDrawingArticle = Value; }
    const String& SubNameFormat() const { return FSubNameFormat; }
    void SetSubNameFormat(const String& Value) { FSubNameFormat = Value; }
    Integer SecLinkNo() const { return FSecLinkNo; }
    void SetSecLinkNo(Integer Value) { FSecLinkNo = Value; }
    TMainObject* SubDrawingPage() const { return FSubDrawingPage; }
    // The area owns the page it is given.
    void SetSubDrawingPage(TMainObject* Value) { FSubDrawingPage = Value; }
    bool SubHasTextLinks() const { return FSubHasTextLinks; }
    void SetSubHasTextLinks(bool Value) { FSubHasTextLinks = Value; }
    Integer SubSecNo() const { return FSubSecNo; }
    void SetSubSecNo(Integer Value) { FSubSecNo = Value; }
    const String& SubModelTagVal() const { return FSubModelTagVal; }
    void SetSubModelTagVal(const String& Value) { FSubModelTagVal = Value; }
    // Per cut line: the line, the number of cut pairs n as a plain number in the slot (written and
    // read in place through List(), never through the list's item access), then n pairs of the
    // points before and after the cut. The area owns the list, not its entries.
    TObjectList* SplitableLines() const { return FSplitableLines; }
    void SetSplitableLines(TObjectList* Value) { FSplitableLines = Value; }
    bool ClipArea() const { return FClipArea; }
    void SetClipArea(bool Value) { FClipArea = Value; }
    TReferenceIDs* ReferenceIDs() const { return FReferenceIDs; }
    bool FreeReferenceIDs() const { return FFreeReferenceIDs; }
    void SetFreeReferenceIDs(bool Value) { FFreeReferenceIDs = Value; }
    bool HasTempRefIDs() const { return FHasTempRefIDs; }
    void SetHasTempRefIDs(bool Value) { FHasTempRefIDs = Value; }
    TObjectList* Pages() const { return FPages; }
    TConnections* LooseCableConnections() const { return FLooseCableConnections; }
    void SetLooseCableConnections(TConnections* Value) { FLooseCableConnections = Value; }

private:
    // The transformation of one position, for the range check that precedes every move.
    using TPointMap = std::function<T3DLongPoint(const T3DLongPoint&)>;
    // Raises EIntOverflow when AMap takes a corner of the objects' extent out of range.
    void CheckExtentMaps(const TPointMap& AMap) const;
    void ReleaseReferenceIDs();
    // Releases the splittable lines (which hold plain numbers) without reading an entry.
    void ReleaseSplitableLines();
    // Empties ASet first when it does not own its designations, frees its temporary ones when
    // ATemp, then frees it.
    static void ReleaseSet(TReferenceIDs* ASet, bool AOwned, bool ATemp);
    // Every list's box routine; the empty box when there is nothing.
    TLongBox ListsBox() const;
    // Joins the copied signal symbols to the copied segments their sources were joined to.
    void RejoinSignals(const TSelectArea& ASource);
    T3DLongPoint Pivot(const T3DLongPoint& AnkerPoint) const;

    TConnections* FLooseCableConnections = nullptr;
    String FTitle;
    TLongBox FArea{};
    bool FAreaValid = false;
    Integer FLay = 0;
    Integer FDirection = 0;
    Integer FDeltaDir = 0;
    bool FVMirror = false;
    bool FHMirror = false;
    TAreaPointMode FAreaPointMode = ap_None;
    String FSubDrawing;
    String FSubDrawingArticle;
    String FSubNameFormat;
    Integer FSecLinkNo = 0;
    TMainObject* FSubDrawingPage = nullptr;
    bool FSubHasTextLinks = false;
    Integer FSubSecNo = 0;
    String FSubModelTagVal;
    TObjectList* FSplitableLines = nullptr;
    bool FClipArea = false;
    TReferenceIDs* FReferenceIDs = nullptr;
    bool FFreeReferenceIDs = true;
    bool FHasTempRefIDs = false;
    TObjectList* FPages = nullptr;
};
