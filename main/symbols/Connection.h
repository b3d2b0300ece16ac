#pragma once

// A connection point: one pin of a placed symbol or of a library type. Lines ending on it share
// its join group. On top of the point it carries a direction, a layer, the four pin texts, an I/O
// status with a free I/O type text, an optional cross reference and an optional pad outline.

#include "model/Joins.h"
#include "model/SymbolTexts.h"
#include "symbols/Reference.h"

#include <functional>
#include <memory>

class TConnections;
class TDefTexts;
class TTagStrings;

// Status bits of a connection; the root bits (hidden, selected, processed, MoveLegal) keep
// their meaning. NoDotCount and AlwaysShowDot are the join groups' cs_ bits.
constexpr Cardinal cs_Electrical = 0x1;
constexpr Cardinal cs_Invisible = 0x2;
constexpr Cardinal cs_CableScreen = 0x4;
constexpr Cardinal cs_NoDoubleCheck = 0x8;
constexpr Cardinal cs_InactiveRef = 0x200;
constexpr Cardinal cs_IOAddressProtected = 0x800;

// What a pin asks of the placed symbol that owns it; the placed symbol implements it. A pin of a
// library type, or without owner, has an owner that does not.
class IConnectionSymbol {
public:
    virtual TSymbolType SymbolType1() const = 0;
    // The name with its sub name.
    virtual String SymbolNameSubName() const = 0;
    virtual T3DLongPoint SymbolOrigin() const = 0;
    virtual Integer SymbolDirection() const = 0;
    virtual TXYDirection SymbolOrientation() const = 0;
    virtual bool VMirrored() const = 0;
    virtual bool HMirrored() const = 0;
    // Mirrors a text that belongs to the symbol the way the symbol is mirrored.
    virtual void MirrorText(TGdrText* AText, bool Vertical) = 0;
    // The symbol's pins, and those of its library type (nil when it has none).
    virtual TConnections* SymbolConnections() const = 0;
    virtual TConnections* LibTypeConnections() const = 0;
    virtual bool TermSamePotentialOnBothSides() const = 0;
    virtual bool IsSameComponent(const IConnectionSymbol* ASymbol, Integer AOptions) const = 0;

protected:
    ~IConnectionSymbol() = default;
};

// The pin rules of the nets subsystem: the names of the two halves of the I/O status byte.
// Registered when they are loaded; without them the halves read 0 and have no names.
class IPinRules {
public:
    // The highest index defined (names 1 .. count).
    virtual Integer MainCount() const = 0;
    virtual Integer ExtCount() const = 0;
    virtual String MainName(Integer AIndex) const = 0;
    virtual String ExtName(Integer AIndex) const = 0;

protected:
    ~IPinRules() = default;
};
void SetPinRules(const IPinRules* ARules);
const IPinRules* PinRules();

// The pad outline of a pin, drawn relative to the pin: a closed polygon, or a circle stored as
// its centre and a point whose X is the radius.
constexpr Cardinal cp_Filled = 0x1;
constexpr Cardinal cp_Border = 0x2;
constexpr Cardinal cp_Circle = 0x4;
constexpr Cardinal cp_Printed = 0x100;
constexpr Cardinal cp_InclCopy = 0x200;
// As many as the drawing context's arc point buffer holds.
constexpr int MaxPolygonPoints = 1025;

class TConnectionPolygon : public TStatusObject {
public:
    // Filled, bordered and printed, black pen and fill, no points.
    TConnectionPolygon();
    static TConnectionPolygon* CreateRect(TColor APenIndex, TColor AFillIndex, Cardinal AStatus,
                                          Integer Left, Integer Top, Integer Right, Integer Bottom);
    static TConnectionPolygon* CreateArc(TColor APenIndex, TColor AFillIndex, Cardinal AStatus,
                                         Integer X, Integer Y, Integer Z, Integer R);

    TConnectionPolygon* Copy() const override;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;

    TObjectList& Points() { return FPoints; }
    const TObjectList& Points() const { return FPoints; }
    TStatusPoint* Point(int AIndex) const;
    TColor PenIndex() const { return FPenIndex; }
    void SetPenIndex(TColor Value) { FPenIndex = Value; }
    TColor FillIndex() const { return FFillIndex; }
    void SetFillIndex(TColor Value) { FFillIndex = Value; }

    // Appends a point and returns it; nil once the polygon holds MaxPolygonPoints.
    TStatusPoint* AddPoint(Integer X, Integer Y, Integer Z);
    // The closed outline Left-Top, Right-Top, Right-Bottom, Left-Bottom, Left-Top at Z 0.
    void AddRect(Integer Left, Integer Top, Integer Right, Integer Bottom);
    void AddCircle(Integer X, Integer Y, Integer Z, Integer R);

    bool Filled() const { return LongHasBits(LStatus, cp_Filled); }
    void SetFilled(bool V) { SetLongBits(LStatus, cp_Filled, V); }
    bool Border() const { return LongHasBits(LStatus, cp_Border); }
    void SetBorder(bool V) { SetLongBits(LStatus, cp_Border, V); }
    bool Circle() const { return LongHasBits(LStatus, cp_Circle); }
    void SetCircle(bool V) { SetLongBits(LStatus, cp_Circle, V); }
    bool Printed() const { return LongHasBits(LStatus, cp_Printed); }
    void SetPrinted(bool V) { SetLongBits(LStatus, cp_Printed, V); }
    bool InclCopy() const { return LongHasBits(LStatus, cp_InclCopy); }
    void SetInclCopy(bool V) { SetLongBits(LStatus, cp_InclCopy, V); }

    // Drawn through the drawing context's symbol parameters, which the pin sets to its position.
    void OffsDraw(TDrawControl* ADCt, Byte ALay);
    void OffsUnDraw(TDrawControl* ADCt, Byte ALay);

private:
    void DrawIn(TDrawControl* ADCt, Byte ALay, bool AUndraw);

    TObjectList FPoints;
    TColor FPenIndex;
    TColor FFillIndex;
};

class TConnection : public TJoinPoint {
public:
    // Status 0, at APoint on layer ALay; no pin texts, reference, owner or pad outline.
    TConnection(const T3DLongPoint& APoint, Byte ALay);
    // Frees the pin texts, the reference and the pad outline.
    ~TConnection() override;
    TConnection(const TConnection&) = delete;
    TConnection& operator=(const TConnection&) = delete;

    // Position, layer, the whole status word, I/O status and type, direction, copies of the pin
    // texts and the reference, the pad outline when it is to be copied; OldJointTo is this pin's
    // group. The owner is not copied.
    TConnection* Copy() const override;
    int SizeIs() const override;
    bool ObjCompare(const TMainObject* AObject) const override;
    void Draw(TDrawControl* ADCt) override;
    String GetDebugString() const override { return PinName(); }
    int PageIndex() const override { return FSymbol ? FSymbol->PageIndex() : 0; }
    // From 10 to 4000 units right of the pin, from 4000 below to 10 above it; EIntOverflow
    // where that leaves the coordinate range.
    bool GetWarningIconRect(TLongBox& ARect) const override;
    bool IsConnection() const override { return true; }
    TConnectionOwnerInfo ConnectionOwner() const override;
    // The positioned object's parameters, then layer, I/O status and type and direction, then
    // the text parameters of each pin text both pins have.
    void CopyParms(const TMainObject* AConnection) override;

    // A pin is never a jumper link or a fixed point; bits 2 and 4 mean hidden and screen here.
    bool Invisible() const override { return LongHasBits(LStatus, cs_Invisible); }
    void SetInvisible(bool Value) override { SetLongBits(LStatus, cs_Invisible, Value); }
    bool JumperLink() const override { return false; }
    void SetJumperLink(bool Value) override {}
    bool FixPoint() const override { return false; }
    void SetFixPoint(bool Value) override {}
    bool CableScreen() const override { return LongHasBits(LStatus, cs_CableScreen); }
    void SetCableScreen(bool Value) override { SetLongBits(LStatus, cs_CableScreen, Value); }

    // ---- owned parts; a setter frees what it replaces
    // Creates the pin texts when missing, with copies of the default pin texts placed at their
    // position added to the pin's.
    void InitPinTexts(const TDefTexts* DefTexts);
    TPinTexts* PinTexts() const { return FPinTexts.get(); }
    void SetPinTexts(TPinTexts* Value);
    TPinTexts* ExtractPinTexts() { return FPinTexts.release(); }
    TReference* Reference() const { return FReference.get(); }
    // The pin becomes the reference's owner.
    void SetReference(TReference* Value);
    TReference* ExtractReference() { return FReference.release(); }
    TConnectionPolygon* Polygon() const { return FPolygon.get(); }
    void SetPolygon(TConnectionPolygon* Value);

    // ---- properties
    // The owner: a placed symbol or a library type; not owned.
    TStatusObject* Symbol() const { return FSymbol; }
    void SetSymbol(TStatusObject* Value) { FSymbol = Value; }
    // The owner as a placed symbol, nil for any other owner.
    IConnectionSymbol* PlacedSymbol() const;
    Integer Direction() const { return FDirection; }
    // Kept in 0..3599.
    void SetDirection(Integer Value);
    Byte Lay() const { return FLay; }
    void SetLay(Byte Value) { WriteLayer(FLay, Value); }
    Byte IOStatusIndex() const { return FIOstatus; }
    void SetIOStatusIndex(Byte Value) { FIOstatus = Value; }
    const String& IOStatusType() const { return FIOStatusType; }
    void SetIOStatusType(const String& Value) { FIOStatusType = Value; }
    // The halves of the status byte (main high, extended low) through the pin rules: 0 without
    // them or beyond what they define; writing stores 0 for an undefined index and nothing
    // without pin rules.
    Integer IOStatusMainIndex() const;
    void SetIOStatusMainIndex(Integer Value);
    Integer IOStatusExtIndex() const;
    void SetIOStatusExtIndex(Integer Value);
    // "main.ext" by the pin rules' names (text 801 for an index 0, and alone for a byte up to
    // 16 or above 238); empty without pin rules or for an undefined index.
    String IOStatusString() const;
    bool IsTerminalOutput() const;
    bool IsTerminalInput() const;
    // The owner is a placed symbol whose first type is st_Plc.
    bool IsPLCconnection() const;
    // The owner's name with sub name, ":" and the pin name.
    String CompAndPinName() const;
    String PinName() const;
    // The pin name is not blank and holds ",".
    bool MultiPinName() const;

    bool Electrical() const { return LongHasBits(LStatus, cs_Electrical); }
    void SetElectrical(bool Value) { SetLongBits(LStatus, cs_Electrical, Value); }
    bool NoDoubleCheck() const { return LongHasBits(LStatus, cs_NoDoubleCheck); }
    void SetNoDoubleCheck(bool Value) { SetLongBits(LStatus, cs_NoDoubleCheck, Value); }
    // The pin does not count when junction dots are counted.
    bool NoDotCount() const { return LongHasBits(LStatus, cs_NoDotCount); }
    void SetNoDotCount(bool Value) { SetLongBits(LStatus, cs_NoDotCount, Value); }
    bool InactiveRef() const { return LongHasBits(LStatus, cs_InactiveRef); }
    void SetInactiveRef(bool Value) { SetLongBits(LStatus, cs_InactiveRef, Value); }
    // A junction dot shows at the pin whatever the number of lines.
    bool AlwaysShowDot() const { return LongHasBits(LStatus, cs_AlwaysShowDot); }
    void SetAlwaysShowDot(bool Value) { SetLongBits(LStatus, cs_AlwaysShowDot, Value); }
    bool IOAddressProtected() const { return LongHasBits(LStatus, cs_IOAddressProtected); }
    void SetIOAddressProtected(bool Value) { SetLongBits(LStatus, cs_IOAddressProtected, Value); }

    // ---- geometry: the pin texts and the reference move with the pin; a fixed reference
    // (aligned to the page frame) stays
    void SetPosition(const T3DLongPoint& APos);
    void Move(TDrawControl* ADCt, const T3DLongPoint& APoint);
    void Place(TDrawControl* ADCt, const T3DLongPoint& APoint, bool DrawIt);
    // Turns the pin about AOffs by DeltaDir in the plane Orientation, its texts and reference
    // about the new pin position. Any angle is taken modulo 3600 first.
    void OffsetRotate(TXYDirection Orientation, Integer DeltaDir, const T3DLongPoint& AOffs);
    void Rotate(TXYDirection Orientation, Integer ADeltaDir);
    // Mirrors the pin, its texts and its reference text about the origin (Vertical negates X).
    void Mirror(bool Vertical);
    void MoveLay(Integer ALay, Integer NewLay);
    void ConnectionLongRect(TLongRect& ARect, bool WithTexts) const;

    // ---- tests and queries
    bool IsMetaPin(bool AThroughTerminals, bool AThroughBusbars) const;
    bool IsSamePin(const TConnection* AConn, Integer AOptions) const;
    bool IsConnectionPair(const TConnection* AConn) const;
    // The pin text of ATextType exists, is not blank and equals AText.
    bool ComparePinText(bool CaseCmp, Integer ATextType, const String& AText) const;
    // The pin has a reference whose text is not blank.
    bool HasActiveReference() const;
    TGdrText* FindConnectionText(TFindTextRec& FindTextRec);
    TConnection* PosFindConnection(const T3DLongPoint& APoint, bool UseZ, bool UseLay0, Byte ALay,
                                   const TSnap& ASnap, Integer& FindLay);
    // Exchanges I/O status, I/O type and references with C, and the pin texts' strings (and,
    // unless the owner is a terminal, their visibility) when both have pin texts.
    void PinSwop(TConnection* C);
    // Gives or takes the pin's reference (see main/symbols/README.md).
    void ActivateReference(bool AActivate);

    // ---- pin texts (nothing, or false, without them)
    void SetPinTextVisible(Integer ATextType, bool SetIt);
    void TextTypeDraw(TDrawControl* ADCt);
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

    // ---- drawing
    void UnDraw(TDrawControl* ADCt);
    void HighLight(TDrawControl* ADCt);
    // The PCB pad read from the pin description ("#w,h" or "#d", "|" ends it), when the
    // settings show pads.
    void DrawPCBPad(TDrawControl* ADCt, TColor AColor);

private:
    // AOffs moved to the pin texts and, unless it is fixed, the reference.
    void OffsetAttached(const T3DLongPoint& AOffs);
    void DrawPolygon(TDrawControl* ADCt, bool AUndraw);
    void PlaceNewReference(TReference& ARef);

    Integer FDirection = 0;
    std::unique_ptr<TReference> FReference;
    TStatusObject* FSymbol = nullptr;
    Byte FIOstatus = 0;
    String FIOStatusType;
    Byte FLay;
    std::unique_ptr<TPinTexts> FPinTexts;
    std::unique_ptr<TConnectionPolygon> FPolygon;
};
