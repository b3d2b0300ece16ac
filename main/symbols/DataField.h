#pragma once

// A data field: a text whose shown content is computed from its number, pretext and data name by
// a bound data function (the lists bind it), or a picture, a library symbol or an EAN-13 barcode
// drawn in its place. Without show data (the design view) it shows pretext and data name in a
// dotted frame.

#include "model/CompTexts.h"
#include "model/GdrText.h"

#include <functional>
#include <memory>

class TDataField;
class TDrawControl;
class TGdrLibType;
class TObjectList;

// The value of DataName at AIndex (0 the single value, n the n-th of several). The field is
// passed where the caller wants the function to set its data pointer, else nil.
using TDataFunction = std::function<String(const String& DataName, Integer AIndex, Byte AOptions,
                                           TDfOptions* AOptionsEx, TDataField* AField)>;

// Bits of TDataField::DataStatus.
constexpr Word ds_ShowData = 0x1;
constexpr Word ds_Computed = 0x2;       // the value is fetched when drawn
constexpr Word ds_LineBreakBlank = 0x4; // "^" of an updated value becomes a blank
constexpr Word ds_SymbolField = 0x8;
constexpr Word ds_ObjectData = 0x10;
constexpr Word ds_ShowTextOnData = 0x40;
constexpr Word ds_NextData = 0x80;
constexpr Word ds_KeepLineBreak = 0x1000;
// The option byte sits in the high byte, masked.
constexpr Word ds_OptionMask = 143;

// A value that is this character alone shows nothing; the multi-value collection skips values
// that begin with it.
constexpr char16_t DataFieldPlaceholder = u'\x01';
// The most values one field collects, however many the data function answers.
constexpr Integer MaxDataFieldValues = 65535;

// Which fields a list draws: picture fields are those numbered 36, 15 and 19.
enum TDataFieldDrawType {
    dt_All,
    dt_Pictures,
    dt_NonPict
};

// A value that is the placeholder or begins with it.
bool IsDataFieldPlaceholder(const String& AValue);

// The page a field links to, for the comment lines number 52 shows; the page implements it.
class IDataFieldLinkPage {
public:
    virtual QStringList CommentLines() const = 0;

protected:
    ~IDataFieldLinkPage() = default;
};

// While the symbol preview draws a library type, data fields show their pretext alone.
bool DataFieldLibraryPreview();
void SetDataFieldLibraryPreview(bool Value);

// The context a field's value is taken from: page, symbol and pin, not owned. A page may also be
// one of the special targets 1 to 4, kept as a number beside the page reference. While a file is
// read the three indexes hold 1-based positions that the reader turns into objects.
class TDFLinkData : public TMainObject {
public:
    TDFLinkData* Copy() const override { return new TDFLinkData(*this); }

    TObject* Connection() const { return FConnection; }
    void SetConnection(TObject* Value) { FConnection = Value; }
    TObject* Page() const { return FPage; }
    void SetPage(TObject* Value) { FPage = Value; }
    TObject* Symbol() const { return FSymbol; }
    void SetSymbol(TObject* Value) { FSymbol = Value; }
    Integer PageTarget() const { return FPageTarget; }
    void SetPageTarget(Integer Value) { FPageTarget = Value; }

    Integer PageIndex = 0;
    Integer SymbolIndex = 0;
    Integer ConnectionIndex = 0;

private:
    TObject* FConnection = nullptr;
    TObject* FPage = nullptr;
    TObject* FSymbol = nullptr;
    Integer FPageTarget = 0;
};

class TDataField : public TGdrText {
public:
    TDataField(const String& AText, Integer AWidth, Integer AHeight, Integer ADirection,
               TTextOrigin AOrigin, TColor APenIndex, const T3DLongPoint& APosition);
    ~TDataField() override;

    TDataField* Copy() const override;
    int SizeIs() const override;
    // Same flags (all but show data, symbol field and bit 15), number, fill character, pretext
    // and the text comparison.
    bool ObjCompare(const TMainObject* AObject) const override;
    void Draw(TDrawControl* ADCt) override;
    void UnDraw(TDrawControl* ADCt) override;
    String GetDebugString() const override;
    void CopyParms(const TMainObject* AObject) override;
    T3DLongPoint PositionExt() override;
    void SetPositionExt(const T3DLongPoint& P) override;
    String GetPASDisplayText() override;
    String GetPASDataText() override { return FDataStr; }
    // The composed string; always true.
    bool GetDrawText(const String& ATheText, TDrawControl* ADCt, String& AText) override;
    TLongRectPoints GetTextRectPoints(const String& ATextStr, TDrawControl* ADCt, bool SubIsoOri,
                                      const T3DLongPoint& APosition) override;
    bool IsBlank() override;
    TGdrText* FindText(bool AllText, bool CaseCmp, const String& AText) override;
    bool SetDataTagNo() override;
    bool SetDataTagGroup(Integer AGroupNo, bool CleanText) override;
    bool SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs) override;
    void GetDataList(TObject* AOwner, Integer AGroupNo, Integer& NextGrpNo, bool WithRefIDs,
                     TStrings* ANames, TTagStrings* AList) override;

    // ---- value
    TObject* DataPtr() const { return FDataPtr; }
    // A library type of an object-data field (not a picture number) is held while it is the
    // pointer.
    void SetDataPtr(TObject* Value);
    const String& DataStr() const { return FDataStr; }
    // Nothing for object data or a value computed when drawn.
    void SetDataText(const String& AText);
    // The library type's name when the pointer is one, else the data string.
    String GetDataStr() const;
    // What a reader of the value gets: a computed field's value fetched as drawing does, else
    // the data string.
    String EvaluatedData();
    const String& PreStr() const { return FPreStr; }
    void SetPreText(const String& AText) { FPreStr = AText; }
    void ReLinkPreText(const TDataField* D) { FPreStr = D->FPreStr; }
    QChar FillCh() const { return FFillCh; }
    void SetFillChar(QChar AChar) { FFillCh = AChar; }
    Integer DataNo() const { return FDataNo; }
    // Also makes the extended options when there are none.
    void SetDataNo(Integer Value);
    Word DataStatus() const { return FDataStatus; }
    void SetDataStatus(Word Value) { FDataStatus = Value; }
    TDataFunction DataFunction;

    // ---- flags and options
    bool ShowData() const { return Has(ds_ShowData); }
    void SetShowData(bool SetIt) { Set(ds_ShowData, SetIt); }
    bool IsSymbolField() const { return Has(ds_SymbolField); }
    void SetSymbolField(bool SetIt) { Set(ds_SymbolField, SetIt); }
    bool IsNextData() const { return Has(ds_NextData); }
    void SetNextData(bool SetIt) { Set(ds_NextData, SetIt); }
    bool ShowTextOnData() const { return Has(ds_ShowTextOnData); }
    void SetShowTextOnData(bool Value) { Set(ds_ShowTextOnData, Value); }
    bool KeepLineBreak() const { return Has(ds_KeepLineBreak); }
    void SetKeepLineBreak(bool Value) { Set(ds_KeepLineBreak, Value); }
    bool ObjectData() const { return Has(ds_ObjectData); }
    bool Computed() const { return Has(ds_Computed); }
    Byte Options() const { return Byte((FDataStatus >> 8) & ds_OptionMask); }
    void SetOptions(Byte Value);
    // Made from the number on first read.
    TDfOptions* OptionsEx();
    // Takes ownership; frees the options it replaces.
    void SetOptionsEx(TDfOptions* Value);
    // Kept for older callers: a field has no distance and one data value, whatever is written.
    Integer Distance() const { return 0; }
    void SetDistance(Integer) {}
    Integer DataCount() const { return 1; }
    void SetDataCount(Integer) {}
    bool StdFigurField() const;
    bool SymField() const;
    // A picture field (36, 15, 19).
    bool PictureField() const;

    // ---- link
    bool HasLink() const { return FFieldLink != nullptr; }
    TDFLinkData* FieldLink() const { return FFieldLink.get(); }
    TObject* LinkPage() const { return FFieldLink ? FFieldLink->Page() : nullptr; }
    // Nil drops the whole link.
    void SetLinkPage(TObject* Value);
    TObject* LinkSymbol() const { return FFieldLink ? FFieldLink->Symbol() : nullptr; }
    void SetLinkSymbol(TObject* Value);
    TObject* LinkConnection() const { return FFieldLink ? FFieldLink->Connection() : nullptr; }
    void SetLinkConnection(TObject* Value);
    void SetLinkPageIndex(Integer Value) { Link().PageIndex = Value; }
    // A special target (1 to 4, a set-up dialog page) in place of a page.
    void SetLinkPageTarget(Integer Value) { Link().SetPageTarget(Value); }
    void SetLinkSymbolIndex(Integer Value) { Link().SymbolIndex = Value; }
    void SetLinkConnectionIndex(Integer Value) { Link().ConnectionIndex = Value; }

    // ---- operations
    // Fetches value AIndex into the field.
    void UpdateData(Integer AIndex);
    // The library type of a symbol field's file, loaded into the active project; nil without one.
    TGdrLibType* SymFieldLoad();
    // The lower-left corner of a picture of that size (DataFieldPicturePos).
    T3DLongPoint GetPicturePos(TTextOrigin AOrigin, const T3DLongPoint& APos, Integer ADir,
                               Integer PWidth, Integer PHeight) const;
    // Pads AStr with the fill character up to the field width; true when measured with a font,
    // so the caller switches the field width off while it draws the padded string.
    bool GetFilledStr(TDrawControl* ADCt, String& AStr, Integer ALen) const;
    bool AllowTabbed() const;
    void SetLibTypeUsed();
    void FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList);
    // Appends values AFrom, AFrom + 1, ... to DispBuf2 (after "^"), skipping placeholders, while
    // they are not empty and the count ACounted stays within AEndIndex; at most
    // MaxDataFieldValues values, the indexes saturating.
    void GetRefIDOrRefRemarksDatafieldValue(Integer AFrom, Integer AEndIndex, String& DispBuf2,
                                            Integer ACounted);

private:
    bool Has(Word ABit) const { return (FDataStatus & ABit) != 0; }
    void Set(Word ABit, bool On)
    {
        FDataStatus = On ? (FDataStatus | ABit) : (FDataStatus & ~ABit);
    }
    TDFLinkData& Link();
    // The library type the field holds, nil otherwise.
    TGdrLibType* HeldLibType() const { return FHeld; }
    String Fetch(const String& ADataName, Integer AIndex, bool WithField);
    // The data name the drawing passes.
    String DrawDataName() const;
    // APos moved 15000 along the field's direction (a value that begins with a tab).
    T3DLongPoint TabbedPosition(const T3DLongPoint& APos) const;
    String FitToWidth(TDrawControl* ADCt, String AText) const;
    // The string the drawing shows; Tabbed when the value began with a tab.
    String ShownString(bool& Tabbed);
    void DrawShown(TDrawControl* ADCt);
    void DrawPicture(TDrawControl* ADCt, bool Erase);
    void DrawBarcode(TDrawControl* ADCt, TColor APen);
    void DrawDesign(TDrawControl* ADCt);
    // Draws AShown in place of the own text; AMarker lets the text draw its marker cross.
    void DrawOwnText(TDrawControl* ADCt, const String& AShown, bool AMarker);

    TObject* FDataPtr = nullptr;
    TGdrLibType* FHeld = nullptr;
    String FDataStr;
    std::unique_ptr<TDFLinkData> FFieldLink;
    Integer FDataNo = 0;
    QChar FFillCh = u' ';
    String FPreStr;
    std::unique_ptr<TDfOptions> FOptionsEx;
    Word FDataStatus = 0;
};
