#pragma once

// The pins of a placed symbol or library type, and the type of the temporary pin lists that
// searches return (those only borrow their pins). Every operation walks the pins in list order.

#include "model/ObjectLists.h"
#include "model/SymbolParts.h"
#include "symbols/Connection.h"

#include <functional>

class TGdrLine;
class TLines;
class TNameStringList;

class TConnections : public TObjectList, public IFigureConnections {
public:
    explicit TConnections(int ALimit = 0);
    ~TConnections() override;

    // ---- the pin list of a figure
    TConnections* ConnectionList() override { return this; }
    int PinCount() const override { return Count(); }
    bool SamePins(const IFigureConnections& AOther) const override;
    void AddPin(TConnection* AConnection, bool AElectrical, TStatusObject* AOwner) override;
    void MakeSinglePin(const T3DLongPoint& APos, TStatusObject* AOwner) override;
    void OffsetPins(const T3DLongPoint& AOffset, bool DoPinNameTextPos) override;
    void RotatePins(Integer ADirection, const T3DLongPoint& ARef) override;
    void MirrorPins(bool Vertical, const T3DLongPoint& ARef) override;
    bool StretchThreshold(TSymbolType AType, Integer& AX) override;

    // A new list of copies of the pins.
    TConnections* Copy() const;
    // EListError outside the list, EInvalidCast for an entry that is not a pin.
    TConnection* GetItem(int AIndex) const;
    TConnection* operator[](int AIndex) const { return GetItem(AIndex); }
    void SetItem(int AIndex, TConnection* Value) { TObjectList::SetItem(AIndex, Value); }
    // Nil for an empty list.
    TConnection* First() const;
    TConnection* Last() const;
    TConnection* FirstConnection() const { return First(); }
    TConnection* LastConnection() const { return Last(); }

    // Gives the pin its owner (unless ASymbol is nil) and appends it.
    void InsertConnection(TStatusObject* ASymbol, TConnection* AConnection);
    void SetSymbol(TStatusObject* ASymbol);
    // Erases the pin, takes it out and frees it when DisposeIt.
    void RemoveConnection(TDrawControl* ADCt, TConnection* AConnection, bool DisposeIt);
    void DeleteConnection(TConnection* AConnection) { Remove(AConnection); }
    // Frees the pins on layer ALay.
    void RemoveLay(Integer ALay) override;
    void ClearProcessed();

    // ---- drawing and changes of every pin
    void Draw(TDrawControl* ADCt);
    void UnDraw(TDrawControl* ADCt);
    void HighLight(TDrawControl* ADCt);
    void TextTypeDraw(TDrawControl* ADCt);
    void ReferenceUnDraw(TDrawControl* ADCt);
    void ReferenceSetBlank();
    void OffsetConnections(const T3DLongPoint& AOffs);
    void OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs);
    // Positions, pin texts and references about ARef; text sizes stay.
    void ScaleConnections(double AScale, const T3DLongPoint& ARef);
    // Stores ADir as every pin's direction; the texts are not turned.
    void SetDirection(Integer ADir);
    void MoveLay(Integer ALay, Integer NewLay) override;
    void SetPinTextVisible(Integer ATextType, bool SetIt);
    void SetElectrical(bool Value) override;

    // ---- pin texts
    void SetPinTexts(Integer ATextType, const String& AText);
    void SetPASPinTexts(Integer ATextType, const String& AText) { SetPinTexts(ATextType, AText); }
    // A new list: name (object: the pin), function (object: S), label and description of
    // every pin with pin texts.
    void GetPinTextList(TNameStringList*& AList, TObject* S) const;
    // Four entries a pin with pin texts, from an index that starts again at 0 whenever it has
    // reached the end; the name text is made visible. EStringListError when the list runs out
    // inside a pin's four (the pins before keep their new texts).
    void SetPinTextList(const TStrings* AList);
    // A new list: every pin's name with the pin as object.
    void GetMaskList(TNameStringList*& AList) const;
    // The mask of a pin row from the first pin whose name holds "?" or "*".
    void GetPinRowMask(String& AMask, Integer& ALen) const;

    // ---- data tags and text links of the pin texts
    bool SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs);
    void GetDataList(TObject* AOwner, Integer AGroupNo, TTagStrings* AList, TStrings* ANames,
                     bool WithRefIDs, Integer& NextGrpNo);
    bool GroupNoFound(Integer AGroupNo) const;
    void GetUsedDataTagGrp(TDataTagGroups& AList) const;
    bool HasDataTagNos() const;
    void ClearDataTagNos();
    bool SetDataTagNos();
    bool SetDataTagGroup(Integer AGroupNo, bool CleanText);
    void LinkIDFindTexts(TObject* APage, TObject* ARefObj, Integer ALinkID,
                         TObjectList*& FoundTexts) const;
    void GetLinkedTexts(TTexts*& FoundTexts) const;
    void ClearTextLinks();

    bool HasReference() const;
    Integer ReferenceCount() const;

    // ---- searches (invisible pins are never found)
    TConnection* PointFindConnection(const T3DLongPoint& APoint) const;
    TConnection* PosFindConnection(const T3DLongPoint& APoint, bool UseZ, bool UseLay0, Byte ALay,
                                   const TSnap& ASnap, Integer& FindLay,
                                   const std::function<bool()>& OnCheckAbort = {});
    TGdrText* PosFindPinText(const T3DLongPoint& APoint, bool UseZ, Byte ALay, const TSnap& ASnap,
                             TMainObject*& ARefObject, TTexts*& AOwner);
    // Type 0 (any pin text) or a pin text type; with a pin text type, a pin under the point
    // answers with its text of that type when no text itself is hit.
    TGdrText* PosFindPinTextType(TMainTextType ATextType, bool InvisibleTo,
                                 const T3DLongPoint& APoint, bool UseZ, bool UseLay0, Byte ALay,
                                 const TSnap& ASnap, Integer& FindLay, TMainObject*& ARefObject,
                                 TTexts*& AOwner, const std::function<bool()>& OnCheckAbort = {});
    TGdrText* PosFindRefText(const T3DLongPoint& APoint, bool InvisibleTo, bool UseZ, bool UseLay0,
                             Byte ALay, const TSnap& ASnap, Integer& FindLay,
                             TMainObject*& ARefObject,
                             const std::function<bool()>& OnCheckAbort = {});
    TConnection* TextPointerFindConnection(Integer ATextType, const TGdrText* AText) const;
    TConnection* TextFindNextConnection(Integer& PinIndex, bool CaseCmp, Integer ATextType,
                                        const String& AText) const;
    // Goes on from FindTextRec.ConnIndex (TextIndex is the place within the pin).
    TGdrText* FindConnectionText(TFindTextRec& FindTextRec);
    void AreaFindConnectionsInsert(const TLongBox& AArea, Integer ALay, bool UseLay0,
                                   TConnections*& FoundConnections) const;
    // A new list that borrows its pins, nil when none lies in the area.
    TConnections* AreaFindConnections(const TLongBox& AArea, Integer ALay, bool UseLay0) const;
    void AreaFindPinTextsInsert(const TLongBox& AArea, Integer ALay, Integer OwnerLay,
                                bool InvisibleToo, TTexts*& FoundTexts);
    void AreaFindPinTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea, Integer ALay,
                                    Integer OwnerLay, bool InvisibleToo, TTexts*& FoundTexts);
    void AreaFindRefTextsInsert(const TLongBox& AArea, Integer ALay, Integer OwnerLay,
                                bool InvisibleToo, TTexts*& FoundTexts);

    // ---- extents
    void ConnectionsLongBox(TLongBox& ABox) const;
    void ConnectionsLongRect(TLongRect& ARect, bool WithTexts) const override;
    // This list's pin points whose counterparts in AConnections (the library type's pins, at
    // least as many) are visible.
    void ConnectionsVisibleLongRect(TLongRect& ARect, const TConnections* AConnections) const;
    void ConnectionsMaxRect(TDrawControl* ADCt, bool BlankTexts, TLongRect& ARect);

    // ---- pairs and duplicates
    // A new list of the pins lying on exactly the place and layer of an earlier pin, each once;
    // nil when there is none. The list borrows its pins.
    TConnections* GetDoubles() const;
    // Both ends of ALine lie in join groups of this list's pins (two different visits).
    bool LineBetween(const TGdrLine* ALine) const;
    bool LineBetweenConns(const TGdrLine* ALine, TConnection*& C1, TConnection*& C2) const;

    // ---- sorting
    void AlfaSort();
    void LBPosSort();
    void LTPosSort();
    void SortConnections(const TSortProcedure& AMethod);
    static int AlfaSortPins(TMainObject* O1, TMainObject* O2);
    static int LBPosSortPins(TMainObject* O1, TMainObject* O2);
    static int LTPosSortPins(TMainObject* O1, TMainObject* O2);

protected:
    void ObjectNotify(TObject* Item, TListNotification Action) override;

private:
    template <class TVisit> void ForEachPin(TVisit AVisit) const;

    // Entries that are no pins; while there are none, GetItem needs no checked cast.
    int FNonPins = 0;
};

// -1, 0 or 1: a pin without pin texts before one with; otherwise their texts of ATextType in
// natural order, 0 when equal and -1 when different and not after.
int ComparePinTexts(Integer ATextType, const TConnection* C1, const TConnection* C2);
// Both without pin texts, or both with the same text of ATextType (case-sensitive).
bool SamePinText(Integer ATextType, const TConnection* C1, const TConnection* C2);

// The PLC address order of a name list's objects (TNameStringList::ObjectSort): two pins with pin
// texts by their function texts (the addresses) in natural order, equal addresses left to right
// and top to bottom (SortLeftHi); 0 for any other pair. It lives with the pins, which the name
// lists of the model cannot see.
int SortPLCAddrOrder(TMainObject* O1, TMainObject* O2);

// The pins linked to AConnection by the electrical lines of ALines (its page's), found by
// following the wires through their join groups; a pin ends the walk (the path does not go
// through symbols). AResult is a new list, in the order the pins were reached, of each pin's
// component and pin name with the pin as object; the caller frees it (not the pins).
void GetConnectionLinkText(TConnection* AConnection, const TLines* ALines,
                           TNameStringList*& AResult);
