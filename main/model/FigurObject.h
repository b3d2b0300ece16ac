#pragma once

// The figure container that library types and pages (through the drawing-objects container)
// build on: lines, free texts, arcs, connections, data fields, the symbol texts, titles, a
// reference, section data and the symbol types. Every list may be nil; nil is empty.
//
// The connections, the data fields and the reference belong to the symbols subsystem above this
// library; the figure works on them through the interfaces of model/SymbolParts.h.

#include "model/ApplicationData.h"
#include "model/Arcs.h"
#include "model/Lines.h"
#include "model/ModelTypes.h"
#include "model/SymbolParts.h"
#include "model/SymbolTexts.h"

#include <vector>

// Status bits of a figure. UseAltPen, ReferenceOnly and AutoScale are the given values; the
// others are our choice.
constexpr Cardinal fo_UseAltPen = 0x1;
constexpr Cardinal fo_NotElectric = 0x2;
constexpr Cardinal fo_NotMechanic = 0x4;
constexpr Cardinal fo_KeepScale = 0x8;
constexpr Cardinal fo_NoDrawing = 0x10;
constexpr Cardinal fo_ReferenceOnly = 0x20;
constexpr Cardinal fo_AutoScale = 0x40;
constexpr Cardinal fo_ConnsWithRef = 0x200;
constexpr Cardinal fo_MultiSymbol = 0x400;

// The object type of a symbol type: signals, cables, wire numbers, test points, multi-signals,
// insertions, measures, line connects, branches and bus bars have their own, every other type is
// ot_Symbol.
TObjectType SymbolTypeToObjectType(TSymbolType AType);

// The text form of a symbol's two types in files: "n" or "n,m" (the second only when it is not
// st_None). Reading takes only numbers of the enumeration; others leave st_Normal, st_None.
String SymbolTypesText(TSymbolType AType1, TSymbolType AType2);
void SymbolTypesFromText(const String& AText, TSymbolType& AType1, TSymbolType& AType2);

// The objects drawn last, in draw order. It borrows its objects: releasing or clearing it frees
// none.
class TDrawOrderList : public TObjectList {
public:
    TDrawOrderList() = default;
    ~TDrawOrderList() override;
    // Nothing for an object whose draw order is below 1 or that is listed; otherwise before the
    // first listed object of a greater draw order.
    void AddObject(TStatusObject* O);
    void Draw(TDrawControl* ADCt);
};

class TFigurObject : public TStatusObject {
public:
    // Every list nil, first type st_Normal, second st_None.
    TFigurObject();
    // Frees the lists with their objects.
    ~TFigurObject() override;
    TFigurObject(const TFigurObject&) = delete;
    TFigurObject& operator=(const TFigurObject&) = delete;

    bool ObjCompare(const TMainObject* AObject) const override;
    void GetVirtualsAsSymbols(TObjectList* ASymbols) override;
    int SizeIs() const override;

    // ---- virtual operations
    // The writers store the list (the caller keeps what it replaced) and make the figure its
    // owner.
    virtual void SetLines(TLines* Value);
    virtual void SetTexts(TTexts* Value);
    virtual void InsertLine(TGdrLine* ALine);
    // The figure's origin; (0, 0, 0) here.
    virtual T3DLongPoint GetOrigo() const;

    // Frees the lists with their objects and leaves them nil.
    void DisposeObjs();

    // ---- lists
    TLines* Lines() const { return FLines; }
    TTexts* Texts() const { return FTexts; }
    TArcs* Arcs() const { return FArcs; }
    void SetArcs(TArcs* Value) { FArcs = Value; }
    TConnections* Connections() const
    {
        return FConnections ? FConnections->ConnectionList() : nullptr;
    }
    // Takes the list over without freeing the old one.
    void SetConnections(IFigureConnections* Value) { FConnections = Value; }
    TDataFields* DataFields() const { return FDataFields ? FDataFields->DataFieldList() : nullptr; }
    IDataFieldList* DataFieldList() const { return FDataFields; }
    // Takes the list over without freeing the old one.
    void SetDataFields(IDataFieldList* Value) { FDataFields = Value; }
    TSymbolTexts* SymbolTexts() const { return FSymbolTexts; }
    void SetSymbolTexts(TSymbolTexts* Value) { FSymbolTexts = Value; }
    TApplicationData* ApplicationData() const { return FApplicationData; }
    void SetApplicationData(TApplicationData* Value) { FApplicationData = Value; }
    TStringList* Titles() const { return FTitles; }
    void SetTitles(TStringList* Value) { FTitles = Value; }
    TReference* Reference() const { return FReference ? FReference->ReferenceObject() : nullptr; }
    // Replaces the reference without freeing the old one; the new one gets the figure as owner.
    void SetReference(IFigureReference* Value);

    bool HasLines() const { return FLines && FLines->Count() > 0; }
    bool HasTexts() const { return FTexts && FTexts->Count() > 0; }
    bool HasArcs() const { return FArcs && FArcs->Count() > 0; }
    bool HasConnections() const;
    bool HasDataFields() const;

    // A free text goes to the free texts (capacity 10), a data field to the data fields; any
    // other type raises EInvalidOpException and the text stays the caller's.
    void InsertText(TGdrText* AText);
    // Out of the free texts or data fields, not freed.
    void DeleteText(TGdrText* AText);
    void InsertArc(TArc* AArc);
    // Creates the pin list (capacity 2) when missing; the pin is electrical unless the first
    // type is st_NoneElectric.
    void InsertConnection(TConnection* AConnection);
    // Puts a line of the arc's outline in the arc's place: the arc leaves the arc list (not
    // freed, it is the caller's) and the new line is appended to the lines and returned.
    TGdrLine* ArcToLine(TArc* AArc);

    // ---- symbol types and flags
    TSymbolType SymbolType1() const { return FSymbolType1; }
    // Adapts the figure's pins and texts to the new type (see main/model/README.md).
    void SetSymbolType1(TSymbolType Value);
    TSymbolType SymbolType2() const { return FSymbolType2; }
    void SetSymbolType2(TSymbolType Value) { FSymbolType2 = Value; }
    TObjectType SymbolObjectType() const { return SymbolTypeToObjectType(FSymbolType1); }
    bool IsUseAltPen() const { return Flag(fo_UseAltPen); }
    void SetUseAltPen(bool V) { SetFlag(fo_UseAltPen, V); }
    bool NotElectric() const { return Flag(fo_NotElectric); }
    void SetNotElectric(bool V) { SetFlag(fo_NotElectric, V); }
    bool NotMechanic() const { return Flag(fo_NotMechanic); }
    void SetNotMechanic(bool V) { SetFlag(fo_NotMechanic, V); }
    bool IsKeepScale() const { return Flag(fo_KeepScale); }
    void SetKeepScale(bool V) { SetFlag(fo_KeepScale, V); }
    bool IsNoDrawing() const { return Flag(fo_NoDrawing); }
    void SetNoDrawing(bool V) { SetFlag(fo_NoDrawing, V); }
    bool IsReferenceOnly() const { return Flag(fo_ReferenceOnly); }
    void SetReferenceOnly(bool V) { SetFlag(fo_ReferenceOnly, V); }
    bool IsAutoScale() const { return Flag(fo_AutoScale); }
    void SetAutoScale(bool V) { SetFlag(fo_AutoScale, V); }
    bool ConnsWithRef() const { return Flag(fo_ConnsWithRef); }
    void SetConnsWithRef(bool V) { SetFlag(fo_ConnsWithRef, V); }
    bool MultiSymbol() const { return Flag(fo_MultiSymbol); }
    void SetMultiSymbol(bool V) { SetFlag(fo_MultiSymbol, V); }

    // ---- titles, one per language code (kept as the objects of the title list)
    // The first title; empty without one.
    String Title() const;
    // Sets the first title, adding it with language code 0 when there is none.
    void SetTitle(const String& Value);
    void AddTitle(const String& ATitle, Integer ALangCode);
    String FindLanguageTitle(Integer ALangCode) const;
    static Integer TitleLanguage(const TStringList* ATitles, int AIndex);

    // ---- geometry
    // Lines, arcs and pins (their texts with WithTexts) and, with WithTexts, free texts, data
    // fields, symbol texts and the reference position; AllTextRect takes the texts' whole
    // rectangles.
    void ObjectsLongRect(TLongRect& ARect, bool AllTextRect, bool WithTexts) const;
    void OffsetMove(const T3DLongPoint& AOffset, bool DoPinNameTextPos);
    // About AReference; SelectedOnly turns only the selected line segments.
    void Rotate(Integer ADirection, const T3DLongPoint& AReference, bool SelectedOnly);
    void DoMirror(bool Vertical, const T3DLongPoint& AReference, bool SelectedOnly);
    // The Offsetable marks of the stretch of signal, cable and bus-bar figures.
    void SetMoveablePoint(const T3DLongPoint& APos);
    void MoveLay(Integer ALay, Integer NewLay);
    void RemoveLay(Integer ALay);

    // ---- section data
    // The lines of "[TagValues]" (ASecNo 0 or less) or "[TagValues<n>]"; nil without section
    // data, the section or at least two lines. The caller frees the list.
    TStringList* GetDataTagValues(Integer ASecNo) const;
    // Replaces the section's lines.
    void SetDataTagValues(Integer ASecNo, const TStrings* AValues);
    bool HasSubModelTag() const;
    // "[ModelTag]" key "Tag" (and ASecNo when above 0); empty without section data.
    String GetSubModelTag(Integer ASecNo) const;
    void SetSubModelTag(Integer ASecNo, const String& Value);
    String GetSubModelTagVal(Integer AGroupNo) const;

    // ---- states of lines, arcs, free texts and data fields
    // Adds the absolute values of the non-zero states, each once, ascending.
    void GetStates(std::vector<Integer>& AList) const;
    bool ValidState(Integer AState) const;
    bool HasStates() const;
    // The first state shown: the lowest one, 0 without states.
    Integer FirstVisibleState() const;
    bool HasStateTitles() const;
    // The title of state AState (" [StateTitles]", key "State" and the number).
    String GetStateTitle(Integer AState) const;
    void SetStateTitle(Integer AState, const String& ATitle);
    // One line a state, the state number as the line's object.
    void GetStateTitles(TStrings* AList) const;
    // States shown as layers while a symbol is designed: every line, arc, free text and data
    // field of state s other than 0 goes to layer |s| (at most 255); LaysToStates takes the
    // layers back as states and puts everything on layer 0.
    void StatesToLays();
    void LaysToStates();

protected:
    bool Flag(Cardinal ABit) const { return LongHasBits(LStatus, ABit); }
    void SetFlag(Cardinal ABit, bool V) { SetLongBits(LStatus, ABit, V); }
    // The data fields as texts, nil without them.
    TTexts* DataFieldTexts() const;

    TLines* FLines = nullptr;
    TTexts* FTexts = nullptr;
    TApplicationData* FApplicationData = nullptr;
    TArcs* FArcs = nullptr;
    IFigureConnections* FConnections = nullptr;
    IDataFieldList* FDataFields = nullptr;
    TStringList* FTitles = nullptr;
    TSymbolType FSymbolType1 = st_Normal;
    TSymbolType FSymbolType2 = st_None;
    IFigureReference* FReference = nullptr;
    TSymbolTexts* FSymbolTexts = nullptr;
};
