#pragma once

#include "links/ObjLink.h"
#include "model/TextDecl.h"

class TDataField;
class TDataFields;
class TDfOptions;
class TGdrText;
class TTexts;

// The drawing properties of texts (data fields included), with the values a text dialog shows
// (the D fields) and the move between those and the link. Heights and widths are shown at the
// page's scale.
class TTextLink : public TObjLink {
public:
    TTextLink();

    void SetAllValidFlags(bool ASetIt) override;

    void GetText(const TGdrText* AText);
    // IsDataField leaves the field width, word wrap and line-break suppression alone.
    void SetText(TGdrText* AText, bool IsDataField) const;
    // Gathers without a reset (the caller resets first).
    void GetTexts(const TTexts* ATexts);
    void SetTexts(TTexts* ATexts) const;
    // From the dialog (AToDlg false) into the link, or into the dialog fields; ALastValid fills
    // only the undetermined ones, with last valid values.
    void TransferData(bool AToDlg, bool ALastValid, double APageScale);

    MRL_LINK_FLAG(PenIndexValid, 0)
    MRL_LINK_FLAG(OriginValid, 1)
    MRL_LINK_FLAG(HeightValid, 2)
    MRL_LINK_FLAG(WidthValid, 3)
    MRL_LINK_FLAG(DirectionValid, 4)
    MRL_LINK_FLAG(BoldValid, 5)
    MRL_LINK_FLAG(ItalicValid, 6)
    MRL_LINK_FLAG(FixedValid, 7)
    MRL_LINK_FLAG(VisibleValid, 8)
    MRL_LINK_FLAG(OutLineValid, 9)
    MRL_LINK_FLAG(FontNoValid, 10)
    MRL_LINK_FLAG(FieldWidthValid, 11)
    MRL_LINK_FLAG(WrapTextValid, 12)
    MRL_LINK_FLAG(TranslateLockValid, 13)
    MRL_LINK_FLAG(SuppressLineBreakValid, 14)
    MRL_LINK_FLAG(ProportionalValid, 15)
    MRL_LINK_FLAG(UnderlineValid, 20)
    MRL_LINK_BOOL(Fixed, 7, 16)
    MRL_LINK_BOOL(Visible, 8, 17)
    MRL_LINK_BOOL(WrapText, 12, 18)
    MRL_LINK_BOOL(SuppressLineBreak, 14, 19)

    Word FontNo() const { return FFontNo; }
    void SetFontNo(Word Value) { Put(10, FFontNo, LFontNo, Value); }
    Integer IntegerFontNo() const;
    void SetIntegerFontNo(Integer Value);
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value) { PutField(15, FProportional, Value); }
    Integer PenIndex() const { return FPenIndex; }
    void SetPenIndex(Integer Value) { Put(0, FPenIndex, LPenIndex, Value); }
    Integer IntegerPenIndex() const { return ShownPen(0, FPenIndex, LPenIndex); }
    void SetIntegerPenIndex(Integer Value) { SetPenPosition(0, FPenIndex, LPenIndex, Value); }
    TTextOrigin Origin() const { return FOrigin; }
    void SetOrigin(TTextOrigin Value) { Put(1, FOrigin, LOrigin, Value); }
    Integer IntegerOrigin() const;
    void SetIntegerOrigin(Integer Value);
    Word Height() const { return FHeight; }
    void SetHeight(Word Value) { Put(2, FHeight, LHeight, Value); }
    String StringHeight() const;
    void SetStringHeight(const String& Value);
    Word Width() const { return FWidth; }
    void SetWidth(Word Value) { Put(3, FWidth, LWidth, Value); }
    // A width of 0 (automatic) shows as "AUTO".
    String StringWidth() const;
    void SetStringWidth(const String& Value);
    Integer Direction() const { return FDirection; }
    void SetDirection(Integer Value) { Put(4, FDirection, LDirection, Value); }
    String StringDirection() const { return ShownAngle(4, FDirection, LDirection); }
    void SetStringDirection(const String& Value)
    {
        ParseAngleInto(4, FDirection, LDirection, Value);
    }
    bool Bold() const { return FBold; }
    void SetBold(bool Value) { PutField(5, FBold, Value); }
    bool Italic() const { return FItalic; }
    void SetItalic(bool Value) { PutField(6, FItalic, Value); }
    bool Underline() const { return FUnderline; }
    void SetUnderline(bool Value) { PutField(20, FUnderline, Value); }
    bool TranslateLock() const { return FtranslateLock; }
    void SetTranslateLock(bool Value) { PutField(13, FtranslateLock, Value); }
    TTextOutLine TextOutLine() const { return FOutLine; }
    void SetTextOutLine(TTextOutLine Value) { Put(9, FOutLine, LOutLine, Value); }
    Integer IntegerOutLine() const;
    void SetIntegerOutLine(Integer Value);
    Byte FieldWidth() const { return FFieldWidth; }
    void SetFieldWidth(Byte Value) { Put(11, FFieldWidth, LFieldWidth, Value); }
    String StringFieldWidth() const;
    void SetStringFieldWidth(const String& Value);

    // The dialog values: -1 or "" for undetermined, the Enabled flags say whether a check box
    // is determined.
    Integer DFontNo = -1;
    bool DProportional = false, DProportionalEnabled = false;
    Integer DPenIndex = -1;
    Integer DOrigin = -1;
    String DHeight, DWidth;
    bool DBold = false, DBoldEnabled = false, DItalic = false, DItalicEnabled = false;
    bool DUnderline = false, DUnderlineEnabled = false, DVisible = false, DVisibleEnabled = false;
    bool DFixed = false, DFixedEnabled = false, DTranslateLock = false,
         DTranslateLockEnabled = false;
    Integer DOutLine = -1;
    String DDirection;
    bool DFieldWidthEnabled = false;
    String DFieldWidth;
    bool DWrapText = false, DWrapTextEnabled = false, DSuppressLineBreak = false,
         DSuppressLineBreakEnabled = false;
    double PScale = 1.0;

private:
    void PutField(int AValidBit, bool& AField, bool AValue);
    void FillDialogValues(bool AOnlyInvalid);

    Word FFontNo = 0, LFontNo = 0;
    bool FProportional = false;
    Integer FPenIndex, LPenIndex;
    TTextOrigin FOrigin = to_LB, LOrigin = to_LB;
    Word FHeight = 25, LHeight = 25;
    Word FWidth = 0, LWidth = 0;
    bool FBold = false, FItalic = false, FUnderline = false, FtranslateLock = false;
    Integer FDirection = 0, LDirection = 0;
    TTextOutLine FOutLine = tb_None, LOutLine = tb_None;
    Byte FFieldWidth = 0, LFieldWidth = 0;
};

// The data-field evaluator as the data-field link uses it (the lists subsystem implements it):
// evaluates datum ADataNo into the field and sets its number.
class IDataFieldEvaluator {
public:
    virtual void LinkDataField(TDataField* AField, Integer ADataNo, bool LoadLink) = 0;

protected:
    ~IDataFieldEvaluator() = default;
};

// The data-field properties of data fields: number, text, pre-text with its link field and
// range, field width, fill character, the flags and the options. The options' meaning is the
// evaluator's; only the bar-code sizes of datum 84 are set here.
class TDataFieldLink : public TObjLink {
public:
    static constexpr Integer EAN13DataNo = 84;

    // Without an evaluator a written data number is stored in the field unevaluated.
    explicit TDataFieldLink(IDataFieldEvaluator* ADataLink);
    ~TDataFieldLink() override;

    void SetAllValidFlags(bool ASetIt) override { SetBits(0, 11, ASetIt); }

    void GetDataField(const TDataField* ADataField);
    void GetDataFields(const TDataFields* ADataFields);
    void SetDataField(TDataField* ADataField) const;
    void SetDataFields(TDataFields* ADataFields) const;
    // Trailing decimal digits removed, assigned whatever the mode.
    void AssLinkField(const String& ALinkField);
    void AssDataRange(const String& ADataRange);
    // Datum 84 only: font 0 and the bar code's width and height from the options.
    void SetEAN13Options(TDataField* D) const;

    MRL_LINK_FLAG(DataNoValid, 0)
    MRL_LINK_FLAG(TheTextValid, 1)
    MRL_LINK_FLAG(PreStrValid, 2)
    MRL_LINK_FLAG(FieldWidthValid, 3)
    MRL_LINK_FLAG(FillCharValid, 4)
    MRL_LINK_FLAG(NextDataValid, 5)
    MRL_LINK_FLAG(OptionsValid, 6)
    MRL_LINK_FLAG(WrapTextValid, 7)
    MRL_LINK_FLAG(ShowTextOnDataValid, 8)
    MRL_LINK_FLAG(KeepLineBreakValid, 9)
    MRL_LINK_FLAG(LinkFieldValid, 10)
    MRL_LINK_FLAG(DataRangeValid, 11)
    MRL_LINK_BOOL(NextData, 5, 12)
    MRL_LINK_BOOL(WrapText, 7, 13)
    MRL_LINK_BOOL(ShowTextOnData, 8, 14)
    MRL_LINK_BOOL(KeepLineBreak, 9, 15)

    Integer DataNo() const { return Shown(0, FDataNo, LDataNo, Integer(0)); }
    void SetDataNo(Integer Value) { Put(0, FDataNo, LDataNo, Value); }
    String TheText() const { return Shown(1, FTheText, LTheText, String()); }
    void SetTheText(const String& Value) { Put(1, FTheText, LTheText, Value); }
    String PreStr() const { return Shown(2, FPreStr, LPreStr, String()); }
    // Cut at the first "%[".
    void SetPreStr(const String& Value);
    String LinkField() const { return Shown(10, FLinkField, LLinkField, String()); }
    // Takes a whole pre-text and reads the link field out of it.
    void SetLinkField(const String& APreText);
    String DataRange() const { return Shown(11, FDataRange, LDataRange, String()); }
    // Takes a whole pre-text and reads the data range out of it.
    void SetDataRange(const String& APreText);
    Byte FieldWidth() const { return FFieldWidth; }
    void SetFieldWidth(Byte Value) { Put(3, FFieldWidth, LFieldWidth, Value); }
    String StringFieldWidth() const;
    void SetStringFieldWidth(const String& Value);
    QChar FillChar() const { return FFillChar; }
    void SetFillChar(QChar Value) { Put(4, FFillChar, LFillChar, Value); }
    String StringFillChar() const;
    void SetStringFillChar(const String& Value);
    // Valid only while the data number is: options of different numbers never agree.
    Byte Options() const { return Shown(6, FOptions, LOptions, Byte(0)); }
    void SetOptions(Byte Value);
    TDfOptions* OptionsEx() const { return FOptionsEx; }
    // A copy of AValue replaces the link's own; not compared.
    void SetOptionsEx(const TDfOptions* AValue);

    IDataFieldEvaluator* DataLink = nullptr;

private:
    Integer FDataNo = 0, LDataNo = 0;
    String FTheText, LTheText;
    Byte FFieldWidth = 0, LFieldWidth = 0;
    String FPreStr, LPreStr;
    String FLinkField, LLinkField;
    String FDataRange, LDataRange;
    QChar FFillChar = u' ', LFillChar = u' ';
    Byte FOptions = 0, LOptions = 0;
    TDfOptions* FOptionsEx = nullptr;
};

// The field-width text shared by both text links: a decimal number or "" for 0; a blank text
// counts as 0, a number outside 0..255 does not parse, 255 stands for 0.
namespace links {
String FieldWidthText(Byte V);
bool ParseFieldWidth(const String& S, Byte& V);
// The link field and the data range read out of a whole pre-text, and the pre-text's base.
String PreTextLinkField(const String& APreText);
String PreTextDataRange(const String& APreText);
String PreTextBase(const String& APreText);
} // namespace links
