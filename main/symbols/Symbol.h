#pragma once

// The placed symbol: an instance of a library type at an insertion point, with its own copies of
// the type's texts, pins, data fields and reference, and the electrical identity that lists, nets
// and the design check read from it. The unit also holds the join record of a signal, the record
// of what a placement changed, and the live component view of a symbol.

#include "model/ComponentCharacteristics.h"
#include "model/Markable.h"
#include "platform/rtl/Sets.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"

#include <cstdint>
#include <functional>
#include <memory>

class IComponentPage;
class IDataLink;
class ISymbolPage;
class TElComponent; // the electrical component (component identity)
class TGdrLine;
class TJoins;
class TLines;
class TReferenceID;
class TReferenceIDs;
class TTagStrings;
class TTexts;
class TGdrSymbol;
class TRemovedSection;

using TSymbolTypeSet = TSet<TSymbolType, SymbolTypeCount>;

// Status bits of a placed symbol.
constexpr Cardinal sy_NotElectric = 0x2;
constexpr Cardinal sy_NotMechanic = 0x4;
constexpr Cardinal sy_Protect = 0x8;
constexpr Cardinal sy_NotWritten = 0x20;
constexpr Cardinal sy_HMirrored = 0x40;
constexpr Cardinal sy_VMirrored = 0x80;
constexpr Cardinal sy_ConnsWithRef = 0x200;
constexpr Cardinal sy_ExclMechLoad = 0x400;
constexpr Cardinal sy_PLCendComponent = 0x800;

// Symbols of one connection at the insertion point.
const TSymbolTypeSet& OnePointSymbolTypes();
// Types whose reference kind the user does not choose.
const TSymbolTypeSet& RefTypeLockedSymbolTypes();
// The types that count as the same kind as AType for name checks.
TSymbolTypeSet GetRelatedSymbolTypes(TSymbolType AType);

// Symbols whose drawing lies wholly outside the window of a plain page are skipped (on unless
// switched off; the drawing is the same either way).
bool SymbolDrawCulling();
void SetSymbolDrawCulling(bool Value);

// Pin texts are in use (off for the drawing-trade program type; set at start-up).
bool PinTextsInUse();
void SetPinTextsInUse(bool Value);

// ---- seams filled by higher libraries

// Options of the same-component test (TGdrSymbol::IsSameComponent), combined with "|".
constexpr Integer scAssumeSameSymbolName = 1; // the names are not compared
constexpr Integer scIgnoreArticle = 2;        // the articles are not compared

// Whether contact-reference data is in force and, when it is, whether contact references are on.
// Without a hook none is in force.
struct TContactRefState {
    bool InForce = false;
    bool ContactRefOn = false;
};
using TCurrentContactRefHook = std::function<TContactRefState()>;
void SetCurrentContactRefHook(TCurrentContactRefHook AHook);
bool HasCurrentContactRefHook();
TContactRefState CurrentContactRefState();

// ---- small classes of the unit

// The line point a signal symbol is joined to; neither is owned.
class TJoinSignalRef : public TMainObject {
public:
    // Sets SignalsJoint on the line and the point.
    TJoinSignalRef(TGdrLine* ALine, TStatusPoint* APoint);
    // A failure of the line or point is logged; the other flag is still set.
    void SetJoined(bool SetSegment, bool SetLine);
    TGdrLine* Line() const { return FLine; }
    void SetLine(TGdrLine* Value) { FLine = Value; }
    TStatusPoint* Point() const { return FPoint; }
    void SetPoint(TStatusPoint* Value) { FPoint = Value; }

private:
    TGdrLine* FLine;
    TStatusPoint* FPoint;
};

// What a placement onto lines changed; the lists borrow their objects.
class TSymbolHitData : public TMainObject {
public:
    TSymbolHitData();
    ~TSymbolHitData() override;
    TSymbolHitData(const TSymbolHitData&) = delete;
    TSymbolHitData& operator=(const TSymbolHitData&) = delete;
    TConnections* AddJoinCons() const { return FAddJoinCons; }
    void SetAddJoinCons(TConnections* Value) { FAddJoinCons = Value; }
    TLines* NewLines() const { return FNewLines; }
    TJoins* OldJoins() const { return FOldJoins; }
    TLines* OldLines() const { return FOldLines; }
    // Drops the new lines that are no longer in ALines.
    void CheckNewLines(const TLines* ALines);
    // For a caller that records no undo step: frees the replaced lines (those not in
    // PageLines) and the replaced groups (those not in PageJoins), and empties both lists.
    void DisposeReplaced(const TLines* PageLines, const TJoins* PageJoins);

private:
    TConnections* FAddJoinCons = nullptr;
    TLines* FNewLines;
    TJoins* FOldJoins;
    TLines* FOldLines;
};

// Frees the groups of AJoins that are not listed in PageJoins (each once; nil entries are
// skipped), then releases AJoins without freeing anything else and sets it to nil. For the
// recorded groups of SwitchDir when no undo step takes them over.
void DisposeOffPageJoins(TJoins*& AJoins, const TJoins* PageJoins);

// The pins of a symbol on its own axes (library X = 0, and library Y = 0 beside it), at most two
// of each, lowest (leftmost) first; the index is how many were found.
struct TAxisConns {
    int XIndex = 0;
    TConnection* XConns[2] = {nullptr, nullptr};
    int YIndex = 0;
    TConnection* YConns[2] = {nullptr, nullptr};
};

class TSymbols;
class TDrawingObjects;

// Mounts a copy of ABranchSymbol onto ALine where a parked wire end meets its interior (the
// container's branch mount, registered by RegisterSymbols): the copy is turned to the hit
// segment, mirrored to suit the parked line, placed onto ALine at APoint and inserted; the parked
// end moves onto the copy's second pin, which is returned (nil for a branch of fewer pins).
TConnection* MountBranchSymbol(TDrawingObjects& AContainer, TGdrSymbol& ABranchSymbol,
                               TGdrLine& ALine, const T3DLongPoint& APoint, TJoinPoint* AHitPoint,
                               bool StartOfSeg, TGdrLine& AParkedLine, TJoinPoint& AParkedEnd);

// Whether a cable can have a screen connection and has one.
enum TScreenStatus {
    sc_None,
    sc_Avail,
    sc_Placed
};

// The texts of a symbol that component lists show.
struct TCompDataStrings {
    String StringRefID;
    String StringFullName;
    String StringArticle;
    String StringType;
    String StringFunction;
};

enum TSymbolSelectType {
    ct_Auto,
    ct_All,
    ct_Symbols,
    ct_Signals,
    ct_MultiSignal,
    ct_WireNumbers,
    ct_TestPoints,
    ct_Insertion
};

class TGdrSymbol : public TStatusPoint,
                   public IConnectionSymbol,
                   public INamedSymbol,
                   public TMarkable {
public:
    // At (0, 0, 0) from ALibType (see main/symbols/README.md).
    TGdrSymbol(TGdrLibType* ALibType, bool WithConnections, bool WithReference);
    // The same without the library type's texts, for a reader that holds most of them itself: it
    // puts its own into TextsToFill and then lets AddLibTypeTexts fill the slots it left empty.
    // The box is left empty too: the reader calls UpdateSymbolBox once pins and plane are set.
    enum class TTypeTexts {
        Later
    };
    TGdrSymbol(TGdrLibType* ALibType, bool WithConnections, bool WithReference, TTypeTexts);
    // Frees texts, data fields, pins, reference and join record, then releases the library type.
    ~TGdrSymbol() override;
    TGdrSymbol(const TGdrSymbol&) = delete;
    TGdrSymbol& operator=(const TGdrSymbol&) = delete;

    // Unique in the process: tells a symbol from a freed one whose address it took.
    std::uint64_t Serial() const { return FSerial; }

    // ---- virtual operations
    TGdrSymbol* Copy() const override;
    int SizeIs() const override;
    void Draw(TDrawControl* ADCt) override;
    String GetDebugString() const override;
    int DrawOrder() const override { return FDrawOrder; }
    void SetDrawOrder(int Value) override { FDrawOrder = Value; }
    int PageIndex() const override { return FPage ? FPage->PageIndex() : 0; }
    bool GetWarningIconRect(TLongBox& ARect) const override;
    TCommandManager* CommandManager() const override;
    TObject* OwnerDrawing() const override;
    virtual void Changed();
    void CopyParms(const TMainObject* ASymbol) override;

    // ---- IConnectionSymbol
    TSymbolType SymbolType1() const override { return FSymbolType1; }
    String SymbolNameSubName() const override;
    T3DLongPoint SymbolOrigin() const override { return Position(); }
    Integer SymbolDirection() const override { return FDirection; }
    TXYDirection SymbolOrientation() const override { return FOrientation; }
    bool VMirrored() const override { return Flag(sy_VMirrored); }
    bool HMirrored() const override { return Flag(sy_HMirrored); }
    void MirrorText(TGdrText* AText, bool Vertical) override { MirrorText(Vertical, AText); }
    TConnections* SymbolConnections() const override { return FConnections; }
    TConnections* LibTypeConnections() const override;
    bool TermSamePotentialOnBothSides() const override;
    bool IsSameComponent(const IConnectionSymbol* ASymbol, Integer AOptions) const override;

    // ---- INamedSymbol, TMarkable
    void NameChanged() override;
    void NameFormsChanged() override;
    TMarkableKind MarkableKind() const override { return mk_Symbol; }
    bool MarkArticleBlank() const override;
    bool MarkElectrical() const override { return FSymbolType1 != st_NoneElectric; }
    bool MarkJumperLink() const override { return false; }
    bool MarkShowSignal() const override { return false; }

    // ---- flags
    void SetVMirrored(bool V) { SetFlag(sy_VMirrored, V); }
    void SetHMirrored(bool V) { SetFlag(sy_HMirrored, V); }
    bool NotElectric() const { return Flag(sy_NotElectric); }
    void SetNotElectric(bool V) { SetFlag(sy_NotElectric, V); }
    bool NotMechanic() const { return Flag(sy_NotMechanic); }
    void SetNotMechanic(bool V) { SetFlag(sy_NotMechanic, V); }
    bool Protect() const { return Flag(sy_Protect); }
    void SetProtect(bool V) { SetFlag(sy_Protect, V); }
    bool NotWritten() const { return Flag(sy_NotWritten); }
    void SetNotWritten(bool V) { SetFlag(sy_NotWritten, V); }
    bool ConnsWithRef() const { return Flag(sy_ConnsWithRef); }
    void SetConnsWithRef(bool V) { SetFlag(sy_ConnsWithRef, V); }
    bool ExclMechLoad() const { return Flag(sy_ExclMechLoad); }
    void SetExclMechLoad(bool V) { SetFlag(sy_ExclMechLoad, V); }
    bool InnerEquipment() const { return ExclMechLoad(); }
    void SetInnerEquipment(bool V) { SetExclMechLoad(V); }
    bool PLCendComponent() const { return Flag(sy_PLCendComponent); }
    void SetPLCendComponent(bool V) { SetFlag(sy_PLCendComponent, V); }

    // ---- properties
    TConnection* ActiveConn() const { return FActiveConn; }
    void SetActiveConn(TConnection* Value) { FActiveConn = Value; }
    TColor AltPenIndex() const { return FAltPenIndex; }
    void SetAltPenIndex(TColor Value) { FAltPenIndex = Value; }
    Integer AltPenWidth() const { return FAltPenWidth; }
    void SetAltPenWidth(Integer Value) { FAltPenWidth = Value; }
    // The second pen of a branch; other types read Co_Black and 0 and ignore writes.
    TColor AltPenIndex2();
    void SetAltPenIndex2(TColor Value);
    Integer AltPenWidth2();
    void SetAltPenWidth2(Integer Value);
    TApplicationData* ApplicationData() const { return FApplicationData; }
    void SetApplicationData(TApplicationData* Value) { FApplicationData = Value; }
    TGdrLibType* LibType() const { return FLibType; }
    void SetLibType(TGdrLibType* Value);
    Integer State() const { return FState; }
    void SetState(Integer Value);
    Integer ObjGrpID() const { return FObjGrpID; }
    void SetObjGrpID(Integer Value) { FObjGrpID = Value; }
    int ObjGrp() const override { return FObjGrpID; }
    double Scale() const { return FScale ? *FScale : 1.0; }
    double IOScale() const { return Scale(); }
    double StrechX() const { return FStrechX ? *FStrechX : 1.0; }
    double Quantity() const;
    void SetQuantity(double Value);
    Integer StoredQuantity() const { return FQuantity; }
    void SetStoredQuantity(Integer Value) { FQuantity = Value; }
    TSymbolType SymbolType2() const { return FSymbolType2; }
    TSymbolType ReferenceSymbolType() const;
    TSymbolType GetReferenceSymbolType() const { return ReferenceSymbolType(); }
    TSymbolType IOSymbolType() const { return FSymbolType1; }
    void SetIOSymbolType(TSymbolType Value) { FSymbolType1 = Value; }
    void SetIOSymbolType2(TSymbolType Value) { FSymbolType2 = Value; }
    String StringSymbolType() const;
    void SetStringSymbolType(const String& Value);
    TReference* Reference() const { return FReference; }
    void SetReference(TReference* Value);
    // A reference of a kind, or pins with references: what the cross-reference update rewrites.
    bool CarriesReferences() const;
    TObjectType SymbolObjectType() const { return SymbolTypeToObjectType(FSymbolType1); }
    Integer MainGroupIndex() const { return Integer(std::int16_t(FGroupIndex & 0xFFFF)); }
    void SetMainGroupIndex(Integer Value);
    Integer SubGroupIndex() const
    {
        return Integer(std::int16_t((Cardinal(FGroupIndex) >> 16) & 0xFFFF));
    }
    void SetSubGroupIndex(Integer Value);
    Integer TotGroupIndex() const { return FGroupIndex; }
    void SetTotGroupIndex(Integer Value) { FGroupIndex = Value; }
    bool MultiSymbolName() const;
    TElComponent* Component() const { return FComponent; }
    void SetComponent(TElComponent* Value) { FComponent = Value; }
    TConnections* Connections() const { return FConnections; }
    void SetConnections(TConnections* Value) { FConnections = Value; }
    IDataFieldList* DataFieldList() const { return FDataFields; }
    TDataFields* DataFields() const { return FDataFields ? FDataFields->DataFieldList() : nullptr; }
    void SetDataFields(IDataFieldList* Value) { FDataFields = Value; }
    TSymbolTexts* SymbolTexts() const { return FSymbolTexts; }
    void SetSymbolTexts(TSymbolTexts* Value);
    // The symbol's texts; without any, a new list shaped as the library type's copies would
    // make it (the type's slots, empty; a signal's four).
    TSymbolTexts* TextsToFill();
    // Gives each slot still empty the copy of the library type's text the constructor makes (a
    // signal's name only), placed at the symbol's position and in its plane as SetPosition and
    // SetOrientation place a copy made at the origin in the XY plane.
    void AddLibTypeTexts();
    TMainObject* ObjectRef() const { return FObjectRef; }
    void SetObjectRef(TMainObject* Value) { FObjectRef = Value; }
    Integer Direction() const { return FDirection; }
    void Set_Direction(Integer ADir) { FDirection = ADir; }
    Byte Lay() const { return FLay; }
    void SetLay(Byte Value) { FLay = Value; }
    TXYDirection Orientation() const { return FOrientation; }
    TStatusObject* Page() const { return FPage; }
    void SetPage(TStatusObject* Value) { FPage = Value; }
    const TLongRect& SymbolBox() const { return FSymbolBox; }
    void SetSymbolBox(const TLongRect& Value)
    {
        const TGeometryOwnerScope Own(this);
        FSymbolBox = Value;
        NoteNonLineGeometryChanged();
    }
    Integer Tag() const { return FTag; }
    void SetTag(Integer Value) { FTag = Value; }
    Integer SymbolIndex() const { return FSymbolIndex; }
    void SetSymbolIndex(Integer Value) { FSymbolIndex = Value; }
    IElComponentCharacteristicsPtr ComponentCharacteristics() const;

    // ---- type and library binding
    void SetSymbolType(TSymbolType ASymbolType1, TSymbolType ASymbolType2);
    TSymbolTypeSet GetRelatedTypes() const { return GetRelatedSymbolTypes(FSymbolType1); }
    bool CurrentPathSymbol() const;
    void ChangeLibType(bool TextsPos, TGdrLibType* ALibType);
    void CheckAndInsertLibType(TLibTypes* LibTypes, IDataLink* DataLink);
    void ReconnectDataFields();
    void RelinkDataFields();
    void SetLibTypeUsed();
    void FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList);

    // ---- connections
    bool HasConnections() const { return FConnections && FConnections->Count() > 0; }
    bool AnyConnectedLines() const;
    void InsertConnection(TConnection* AConnection);
    void StripConnections();
    void ResetConnections();
    void ClearConnectionsProcessed();
    void ClearMoveLegalFlag();
    void MoveLay(Byte ALay, Byte NewLay);

    // ---- geometry
    void SetPosition(const T3DLongPoint& APos);
    T3DLongPoint SetMainPosition(const T3DLongPoint& APos);
    void SetCablePosition(const T3DLongPoint& APos);
    void SetRailPosition(const T3DLongPoint& APos);
    void SetOrientation(TXYDirection AOrientation);
    void SetDirection(Integer ADir, bool WithTexts);
    void Rotate(Integer ADeltaDir);
    void RotateSymbol(TDrawControl* ADCt, Integer AAngle, TLines* Lines, bool DoDraw);
    void MoveSymbol(TDrawControl* ADCt, const T3DLongPoint& APoint, TLines* Lines, bool DoDraw);
    void Orientate(TDrawControl* ADCt, TXYDirection AOrientation, TLines* Lines);
    void Align(const T3DLongPoint& APos);
    void Place(TDrawControl* ADCt, const T3DLongPoint& APoint, TXYDirection AOrientation,
               Integer ALay, bool DrawIt);
    void Mirror(TDrawControl* ADCt, bool Vertical, TLines* Lines, bool WithTexts);
    T3DLongPoint MirrorPoint(bool Vertical, const T3DLongPoint& APoint) const;
    void MirrorText(bool Vertical, TGdrText* T);
    void MirrorConnection(bool Vertical, TConnection* C);
    // ERangeError, nothing changed, for a scale that is not a positive finite number.
    void SetScale(double Value);
    void SetIOScale(double Value);
    void SetStrechX(double Value);
    void SetScaleDraw(TDrawControl* ADCt, double AScale, double AStrechX, TLines* Lines);
    void ScaleSymbol(double AScale, const T3DLongPoint& ARef);
    void UpdateSymbolBox();
    Integer Width() const;
    TLongBox GetArea() const;
    void SymbolLongRect(TLongRect& ARect) const;
    void SymbolLongRectByScale(TLongRect& ARect, double aScale) const;
    void SymbolRect(TDrawControl* ADCt, TRect& ARect) const;
    void SymbolMaxRect(TDrawControl* ADCt, bool BlankTexts, TLongRect& ARect);
    void GetLongRectArera(TLongRectPoints& ARect, bool AbsCoors, Integer AMargin) const;
    bool InArea(const TLongBox& AArea) const;
    // Nothing the symbol draws reaches the window (false where that cannot be told cheaply).
    bool OutsideWindow(TDrawControl* ADCt) const;
    bool PointAtRef(const T3DLongPoint& APoint, const TSnap& ASnap) const;
    void AlignPointToSymbolBox(T3DLongPoint& APoint, const TSnap& MouseSnap) const;
    TConnection* PlaceRailConnection(const T3DLongPoint& APoint, const TSnap& ASnap);
    bool LegalPowerRailConnPos(const T3DLongPoint& P) const;
    bool GetCableFrom(Integer AAngle) const;
    void GetAreaRects(Integer Layer, TColor APenIndex, TObjectList*& Areas) const;
    T3DLongPoint GetStrechOffset() const;
    T3DLongPoint GetJoinSignalOffset() const;
    T3DLongPoint GetCableOffset() const;
    T3DLongPoint GetPowerRailOffset() const;

    // ---- placing onto lines (SymbolPlace.cpp)
    // Puts the symbol at APoint (snapped back) and joins it into the lines of the page (see
    // main/symbols/README.md, "Placing onto lines"). False, with nothing changed and the message
    // sent to the error message callback, when the line under the point is a jumper link.
    bool XPlace(TDrawControl* ADCt, bool DoDraw, TSymbols* Symbols, TLines* Lines, TJoins* Joins,
                TSymbols* NotConnectableSymbols, TLines* NotConnectableLines, T3DLongPoint& APoint,
                TXYDirection AOrientation, Integer ALay, const TSnap& ASnap, bool SnapToLine,
                bool ExclCableWires, TSymbolHitData*& HitData, bool UseSymbolObjectSnap);
    TSnap LineSnap(const TSnap& ASnap) const;
    void GetAxisConnections(TAxisConns& AxisConns) const;
    // Turns (or mirrors) a joined symbol so that its pins land on line ends again. The pins'
    // former groups go to OldJoins (made when nil), one entry per pin (nil for a free pin); they
    // stay alive for the undo step (DisposeOffPageJoins when none is recorded).
    void SwitchDir(TDrawControl* ADCt, bool DoMirror, bool Vertical, TLines* Lines, TJoins* Joins,
                   TJoins*& OldJoins);
    bool FlowSymbolBornHorizontal(bool& DirOk) const;
    bool BornHorizontal() const;
    void UpdatePinDescriptionsFromLines(TLines* Lines);

    // ---- replacing, cable screens and wires (SymbolReplace.cpp)
    // Called on the new symbol with the old one: takes place, flags, references and the texts
    // the bits of ReplaceSymbolFlags keep (see main/symbols/README.md).
    void SetReplaceSymbolParms(TGdrSymbol* S, Cardinal ReplaceSymbolFlags);
    TScreenStatus CableScreenStatus() const;
    TConnection* FindCableScreen() const;
    T3DLongPoint GetCableScreenPos(T3DLongPoint& AOffs) const;
    // A new connection (not inserted), or nil.
    TConnection* CreateCableScreen(bool HorizontalCablesDown, bool VerticaltalCablesRight);
    TConnection* CreateNewWire(Integer ADir, bool KeepCableDirection, bool HorizontalCablesDown,
                               bool VerticaltalCablesRight, const T3DLongPoint& APoint);
    // Inserts c, sorts the pins by position; c's index.
    Integer InsertNewWire(TConnection* c);
    TConnection* FindCloseConnection(const T3DLongPoint& APoint) const;
    void Explode(TFigurObject* ADst);
    // Passes the designation to a name text with designations; other name texts stay.
    void SetReferenceID(const TRefIDRec& ID, bool ADispAllRef);
    void CreateObjectRefID();

    // ---- data tags and states (SymbolTags.cpp): symbol texts, pins, then data fields
    bool SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs);
    void GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames, bool WithRefIDs,
                     Integer& NextGrpNo);
    bool GroupNoFound(Integer AGroupNo) const;
    void GetUsedDataTagGrp(TDataTagGroups& AList) const;
    bool HasDataTagNos() const;
    void ClearDataTagNos();
    bool SetDataTagNos();
    bool SetDataTagGroup(Integer AGroupNo, bool CleanText);
    // Symbol texts and pins only: data fields take no part in text links.
    void LinkIDFindTexts(TObject* APage, Integer ALinkID, TObjectList*& FoundTexts) const;
    void GetLinkedTexts(TTexts*& FoundTexts) const;
    void ClearTextLinks();
    void GetUsedDBFieldNames(TStrings* AList) const;
    // Shows or hides the symbol with the wires that lead to it up to the next branching ("C"
    // leaves cables and their screens alone); every changed object goes to ObjectList.
    void SetVisibleByTagData(bool AVisible, QChar ACode, TObjectList* ObjectList);
    void SetPinNameByTagData(const String& APinName);
    // Erases, sets the state and draws, also for the current state.
    void ChangeState(TDrawControl* ADCt, Integer AState);
    void GetStates(std::vector<Integer>& AList) const;
    void GetStateTitles(TStrings* AList) const;
    bool ValidState(Integer AState) const;
    bool HasStates() const;

    // ---- names, terminal pins, PLC addresses and name placement (SymbolNames.cpp)
    // Plain symbols, cables and bus bars: a non-blank name is trimmed and begins with APreChar
    // (after a leading "^").
    void CheckNamePreChar(QChar APreChar);
    // The name for undo texts; the base library name when the name is blank.
    String UndoName() const;
    // The library name without folder, extension and "?" part.
    String GetPASBaseLibname() const;
    // Names the pins of a multi-level terminal after the first pin of its level symbols in
    // ASymbols (keyed by their sub group number); each pin is named at most once.
    void SetTermPinNames(const TObjectList* ASymbols);
    // The I/O pin of c's PLC address (the library pins of the same function text); nil when
    // there is none.
    TConnection* GetLibAddrIOPin(const TConnection* c) const;
    // The visible pins of c's PLC address, the I/O ones first, in library order (a borrowing
    // list); nil when c is not a pin of this symbol.
    TBorrowedList<TConnections> GetLibAddrConns(const TConnection* c, bool IOsOnly) const;
    Integer ConnReferenceCount() const;
    // The first pin outside every join group with an active reference.
    TConnection* GetFirstActiveReference() const;
    bool HasPLCIoDataTexts() const;
    bool HasPLCIoStatus(Byte AStatus) const;
    bool HasConnsWithQuestionMarks() const;
    // The data fields' virtual symbols, then the reference's; those on layer 0 take this
    // symbol's layer.
    void GetVirtualsAsSymbols(TObjectList* ASymbols) override;
    // Places the name of a plain symbol turned by 90, 180 or 270 degrees at its library type's
    // "#NAME" marker or, with DoAutoRotate, beside the box. EIntOverflow with nothing changed
    // when a position leaves the coordinate range. APageTextCorner has no effect.
    void AdjustNamePosition(bool DoAutoRotate, signed char APageTextCorner);

    // ---- drawing
    void LayDraw(TDrawControl* ADCt);
    void UnDraw(TDrawControl* ADCt);
    void HighLight(TDrawControl* ADCt);
    void TextTypeDraw(TDrawControl* ADCt);
    bool SetAltPen(TDrawControl* ADCt, Integer APenWidth, TColor AColor, Integer AAltIndex);
    void GetAltPenData(Integer AConnIndex, Integer& AWidth, TColor& APen, Integer& AltIndex);

    // ---- pins and pin names
    void SetPinNames(TNameStringList* APinNameList, bool DoSplitPinData, bool SetFuncTxt,
                     bool SetFuncVis, bool SetInv);
    void SetPinLabels(TNameStringList* APinLabelList, bool DoSplitPinData, bool SetInv);
    void GetDBPinNameSection(const String& AStr, Integer ASection, bool SetFuncTxt, bool SetFuncVis,
                             bool SetInv);
    void GetDBPinLabelSection(const String& AStr, Integer ASection, bool SetInv);
    bool ComparePinNames(const TStringList* AIOStatusList, TNameStringList* APinNameList,
                         bool MatchExactPins) const;
    bool ComparePinCount(const TNameStringList* APinNameList) const;
    // Finds the entry of a parsed component (symbol, name and article lists by common index)
    // that this symbol represents and removes it; true when one was found. AState gets the
    // removed entry's state number (0 when nothing was removed).
    bool RemoveDBStringSection(bool FromPickMemu, bool MatchExactPinOrder, bool FullMatchOnly,
                               TStringList* SymbolList, TStringList* NameList, String& PinNameStr,
                               Integer& AState, TRemovedSection* Removed,
                               TStringList* AArticleList);
    String GetConnectionNames(Integer ACount, bool WithCount) const;
    void GetPLCAddresses(TNameStringList*& OutPuts, TNameStringList*& InPuts);
    bool HasNetList() const;
    void GetPinRowMask(String& AMask, Integer& ALen, TNameStringList*& AList) const;
    void GetPinTextList(TNameStringList*& AList);
    void SetPinTextList(TNameStringList* AList);
    String GetTerminalPinName() const;
    String GetPowerRailNamePinName() const;
    // A terminal that keeps one pin name on all its pins.
    bool KeepPinNamesEqual() const;

    // ---- references and join signals
    void CreateReference(TRefType AType);
    void CreateReferenceIfDiff(TRefType AType);
    void AutoCreateReference(bool KeepIfOk);
    void SetReferenceType(TRefType ARefType, bool AInitToSameSubName);
    void ReCreateReference();
    void ReCreateRelayReference();
    void JoinSignal(TGdrLine* ALine, TStatusPoint* APoint);
    void SetJoinSignalLine(TGdrLine* ALine, TStatusPoint* APoint);
    void UnJoinSignal();
    bool HasJoinSignalRef() const;
    bool JoinSignalRefToIndexes(const TLines* Lines, Integer& LineIndex, Integer& PointIndex) const;
    void IndexesToJoinSignalRef(const TLines* Lines, Integer LineIndex, Integer PointIndex);

    // ---- component identity (SymbolComponents.cpp)
    // The full names with sub name in basic format, ignoring case.
    bool HasSameNameAs(const TGdrSymbol* ASymbol) const;
    // Name, article, layout pages, terminal pins and group numbers (see main/symbols/README.md).
    bool IsSameComponent(const TGdrSymbol* ASymbol, Integer AOptions) const;
    bool IsSameTerm(const TGdrSymbol* ATerminal) const;
    // This symbol can stand in for S (same full name, S's pins all found here).
    bool IsAltSymbol(const TGdrSymbol* S) const;
    bool IsTerminal() const { return FSymbolType1 == ::st_Terminal; }
    bool IsConnectionPair(Integer, Integer) const { return IsTerminal(); }
    bool IsMetaconnected(Integer AConnectionIndex, const TGdrSymbol* AOtherSymbol,
                         Integer AOtherConnectionIndex) const;
    // Pairs a schematic symbol (this) with a layout candidate S, and the other way round.
    bool IsMyMechSymbol(const TGdrSymbol* S) const;
    bool IsMySchemaSymbol(const TGdrSymbol* S) const;
    // Main group 1 for an ungrouped plain symbol whose article is about to change.
    bool CheckArticleSetGroupIndex(const String& AArticle);
    // A new list (the caller's): article, type text, function text.
    TStringList* DataList() const;
    // The page as the component code sees it; nil without one.
    const IComponentPage* ComponentPage() const;

    // ---- texts, designations and data fields
    bool HasSymbolTexts() const { return FSymbolTexts && FSymbolTexts->Count() > 0; }
    bool SymbolTextsBlank() const;
    bool CompareSymbolText(TMainTextType ATextType, bool WithWildCards, bool WithSubName,
                           const String& AText) const;
    TGdrText* FindSymbolText(TFindTextRec& FindTextRec);
    TCompDataStrings GetCompDataStrings() const;
    void AdoptFullNameFrom(const TGdrSymbol* ASymbol, TObject* ADrawing);
    void CheckAndInsertReferenceID(TReferenceIDs* ReferenceIDs);
    void GetUsedReferenceIDs(TReferenceIDs* ReferenceIDs) const;
    bool TextReferenceIdInUse(const String& ARefID, TAspectKind Aspect) const;
    bool ReferenceIDInUse(const TReferenceID* ARefID) const;
    // The name text's designation equals ARefID in Aspects; false for a plain name text.
    bool ReferenceIDsInUse(const TRefIDRec& ARefID, const TAspectKindSet& Aspects) const;
    bool HasDataFields() const;
    bool HasSymbolDataFields(Integer ADataNo) const;
    bool HasSymbolDBDataFields() const { return HasSymbolDataFields(301); }
    bool DataFieldInUse(Integer ADataNo, const String& AFieldName) const;
    void GetSymbolDataFieldNames(TStringList* AList) const;
    void GetSymbolDataFieldValues(TStringList* AList) const;
    void GetSymbolDataFields(Integer ADataNo, TStringList*& AList) const;
    void SetSymbolDataFields(const TStringList* AList);
    void GetSymbolDBDataFields(TObjectList*& AList) const;

    // ---- hit testing (SymbolHitTest.cpp)
    // The symbol itself when APoint lies in its catch region on ALay (FindLay protocol of the
    // position searches); with DoConnectionHit a pin under the point counts too.
    TGdrSymbol* PosFindSymbol(const T3DLongPoint& APoint, bool UseZ, Byte ALay, const TSnap& ASnap,
                              bool DoConnectionHit, bool AllSymbol, TConnection*& AConnectionHit,
                              Integer& FindLay);
    TGdrText* PosFindAnySymbolText(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                   const TSnap& ASnap, TMainObject*& ARefObject, TTexts*& AOwner);
    TGdrText* PosFindDataField(const T3DLongPoint& APoint, bool UseZ, Byte ALay, const TSnap& ASnap,
                               TMainObject*& ARefObject, TTexts*& AOwner);
    bool PosFindReference(TDrawControl* ADCt, const T3DLongPoint& APoint, Byte ALay,
                          signed char TextCorner, TObject*& RefPage, TObject*& RefObj,
                          bool& OrInUsed);
    // Library-type coordinates to page coordinates and back (saturating).
    T3DLongPoint LibTypeToSymbol(const T3DLongPoint& P) const;
    T3DLongPoint SymbolToLibType(const T3DLongPoint& P) const;
    void SymbolVisibleRect(TDrawControl* ADCt, TRect& ARect) const;
    // ---- branch and line-connect symbols (BranchSymbols.cpp)
    // Moved by APoint, exactly two pins other than AConn would sit on electrical lines.
    bool CheckBranchConnect(const T3DLongPoint& APoint, Byte ALay, const TConnection* AConn,
                            TLines* ALines) const;
    // Turns and mirrors a branch for the wire HitLine it is placed on; the pin where the drawn
    // wire attaches.
    TConnection* SetBranchData(TGdrLine* HitLine, const TGdrLine* DrawLine, TJoinPoint* LP,
                               bool StartOfSeg, bool PointHit, bool StartLine, bool& Angled);
    Integer GetBranchCommonPinIndex() const;
    // The join the net sees at a branch reached from P: a new point (the caller frees it and
    // its group, JointTo) whose group holds the line points of the wired legs.
    TJoinPoint* GetBranchJoin(const TJoinPoint* P) const;
    // Moves the line end found at another pin onto the pin named like the symbol; false without
    // pins. Without ALines the pins' join groups are dissolved (see README.md).
    bool SetLineConnectPos(TLines* ALines);

    // ARect (page coordinates) narrowed to the free room between the library figure's lines.
    void SymbolInsideRect(TLongRect& ARect, const TLongPoint& APoint) const;

    // Every pin, symbol text and library line, arc and text is of a plain class and lies on
    // layer 0, so all of it is drawn in the symbol's own layer. False without a library type.
    // The answer is kept while LayerContentRevision stays and the lists are the same ones.
    bool PartsOnLayer0() const;
    // Finds what drawing keeps of the symbol (its extent and the answer above), so the bands
    // of a page that draw it at once only read it.
    void PrepareForBands() const
    {
        (void)DrawExtent();
        (void)PartsOnLayer0();
    }
    // The window pixels the symbol may draw on, as far as its extent tells
    // (TDrawControl::PageBox); false where it does not.
    bool PixelsReached(const TDrawControl& ADCt, TRect& APixels) const;

private:
    void CopyReplacedText(TGdrText* T, const TGdrText* O, bool Value, bool Position,
                          bool Visibility, bool& OneNameForAllPins);
    void CopyReplacedPin(TConnection* New, const TConnection* Old, Cardinal Flags,
                         bool& OneNameForAllPins);
    void ReplacePins(const TGdrSymbol* S, Cardinal Flags);
    // Without WithParts no texts, data fields, pins or reference are taken from the library;
    // without WithTexts no texts and no box.
    TGdrSymbol(TGdrLibType* ALibType, bool WithConnections, bool WithReference, bool WithParts,
               bool WithTexts);
    bool Flag(Cardinal ABit) const { return LongHasBits(LStatus, ABit); }
    void SetFlag(Cardinal ABit, bool V)
    {
        if ((ABit & sy_ConnsWithRef) && Flag(sy_ConnsWithRef) != V)
            NoteReferenceStateChanged();
        SetLongBits(LStatus, ABit, V);
    }
    // Frees the reference; the symbol then carries none of its own.
    void DropReference();
    ISymbolPage* PageLink() const;
    TTexts* FieldTexts() const;
    void LoadBranchPens();
    void WriteBranchPens();
    void FollowJoinedLines(TDrawControl* ADCt, TLines* Lines, bool DoDraw);
    void DrawPermanentSelection(TDrawControl* ADCt);
    // The page extent of everything the symbol draws, kept while the symbol's place and box and
    // its texts' places, looks and lengths stay.
    bool ExtentTellsCulling(const TDrawControl& ADCt) const;
    const TLongRect& DrawExtent() const;
    void DrawSymbolWarningIcon(TDrawControl* ADCt, bool AUndraw);
    void DrawBoxMarkers(TDrawControl* ADCt, bool Undimmed, bool AUndraw);
    void SymbolParmsOn(TDrawControl* ADCt) const;
    // The library figure's visible box, lengthened by the stretch offset and mirrored.
    TLongRect MirroredVisibleRect(bool WithStretchOffset) const;
    // Grows ARect by the corners of R scaled and turned as the symbol is.
    void ExtendByTurnedCorners(const TLongRect& R, TLongRect& ARect) const;
    // Each index both lists have: AStep(own field, library field).
    void PairDataFields(const std::function<void(TGdrText*, const TGdrText*)>& AStep);
    // The pin names (ALabels false) or labels of SetPinNames and SetPinLabels.
    void WritePinItems(TNameStringList* AList, bool ALabels, bool DoSplitPinData, bool SetFuncTxt,
                       bool SetFuncVis, bool SetInv);
    void RelayTexts(const TGdrLibType* ALibType);
    TGdrLibType* BindLibType(TGdrLibType* L, TLibTypes* LibTypes, IDataLink* DataLink);
    void PlaceNewReference(TReference* Ref, TRefType AType, bool HasP, const T3DLongPoint& P);
    // Sets a positive scale cell (nil for 1).
    static void StoreCell(std::unique_ptr<double>& ACell, double Value);

    static std::uint64_t NextSerial();

    std::uint64_t FSerial = NextSerial();
    TElComponent* FComponent = nullptr;
    TConnection* FActiveConn = nullptr;
    TColor FAltPenIndex = 0;
    Integer FAltPenWidth = 0;
    TSymbolTexts* FSymbolTexts = nullptr;
    std::unique_ptr<double> FScale;
    std::unique_ptr<double> FStrechX;
    Integer FQuantity = 0;
    TSymbolType FSymbolType1 = st_Normal;
    TSymbolType FSymbolType2 = st_None;
    TReference* FReference = nullptr;
    Integer FGroupIndex = 0;
    TColor FBranchAltColorIndex = TColor(-1);
    Integer FBranchAltPenWidth = -1;
    TGdrLibType* FLibType = nullptr;
    TApplicationData* FApplicationData = nullptr;
    TConnections* FConnections = nullptr;
    IDataFieldList* FDataFields = nullptr;
    Integer FDirection = 0;
    Integer FDrawOrder = 0;
    Byte FLay = 0;
    TMainObject* FObjectRef = nullptr;
    TXYDirection FOrientation = d_XY;
    TStatusObject* FPage = nullptr;
    Integer FState = 0;
    Integer FObjGrpID = 0;
    TLongRect FSymbolBox{};
    Integer FTag = 0;
    Integer FSymbolIndex = 0;
    mutable TLongRect FDrawExtent{};
    mutable bool FExtentValid = false;
    // The revisions the extent was last confirmed at; while they stay, nothing it depends on
    // moved and its digest need not be read (the texts' memory is cold in a zoomed view).
    mutable bool FExtentRevisionsKnown = false;
    mutable std::uint64_t FExtentStamp = 0;
    mutable std::uint64_t FExtentGeometry = 0;
    mutable std::uint64_t FExtentTexts = 0;
    mutable std::uint64_t FExtentLists = 0;
    // What PartsOnLayer0 found, and the revision and lists it found it of.
    struct TPartsKey {
        std::uint64_t Revision = 0;
        const void* Pins = nullptr;
        const void* Texts = nullptr;
        const void* Type = nullptr;
        const void* TypeTexts = nullptr;
        const void* TypeLines = nullptr;
        const void* TypeArcs = nullptr;
        bool operator==(const TPartsKey&) const = default;
    };
    mutable TPartsKey FPartsKey;
    mutable bool FPartsOnLayer0 = false;
};

// ---- routines of the unit

// The pin items of section ASection (from 1) of a database pin-name string; nil for a blank
// string or a missing section. With DoSplit the pin-name parts (and their I/O parts into AIOList
// when given). A section of more than MaxDBStringEntries items raises EConvertError.
TNameStringList* GetDBStringSectionList(const String& AStr, Integer ASection, TStrings* AIOList,
                                        bool DoSplit);
// Symbol-type captions for the dialogs (modes 0 to 3).
void FillSymbolTypeCaptions(Byte AMode, TStrings* AStrings);
void FillSymbolSelectCaptions(TStrings* AStrings);
TSymbolSelectType SymbolSelectTypeOfIndex(Integer AIndex);

// One find-and-replace step over the texts of a figure (a placed symbol or a page designing a
// symbol): a text type searches its own list; tt_None walks the symbol texts, then the data
// fields, then the pins' texts, resuming at the place FindTextRec keeps. With APinBySubText a
// name match with a sub text answers with the first pin named by the sub text.
TGdrText* FindFigureText(TFindTextRec& R, TSymbolTexts* ATexts, TTexts* AFields,
                         TConnections* APins, bool APinBySubText);
