#pragma once

// The record and field tables of one line-based text format: the codes of a record type
// (TIoDecodeData), its fields (TIoDataField in a TIoDataFields list) and the record type itself
// (TIODataType). The engine that owns them is TIoDataTypes (IoDataTypes.h).

#include "files/IoDataCodes.h"
#include "files/PreparedLine.h"
#include "model/MainObject.h"
#include "platform/rtl/Classes.h"

#include <array>
#include <iterator>
#include <memory>
#include <vector>

class TIoDataMap;
class TIODataType;
class TSaveFormat;

// Restore commands of RestoreDecodedValue: 1 after a record was written, 2 between records
// while reading (kept fields survive 2).
constexpr int RestoreAfterWrite = 1;
constexpr int RestoreBetweenRecords = 2;

// How the values of one record's lines are cut: the length of its start code, the first units
// of its command separator (0 for none) and field separator, and how many fields it has.
struct TLineCutForm {
    qsizetype StartLength = 0;
    char16_t CommandSeparator = 0;
    char16_t FieldSeparator = 0;
    int Fields = 0;
};

// The values of a record line, as TIoDataFields::NewDecodeFieldData cuts them, appended to
// AValues without touching any field; false (and values appended meanwhile) when the line holds
// a doubled quote that the cutting would drop from it or is too long for the offsets.
bool CutLineValues(const char16_t* ALine, qsizetype ASize, const TLineCutForm& AForm,
                   std::vector<TLineValue>& AValues);

// APart lies in the memory of AText.
inline bool InText(QStringView APart, const QString& AText)
{
    return APart.data() >= AText.constData() &&
           APart.data() + APart.size() <= AText.constData() + AText.size();
}

// ATo shares AText's memory. Copied, then moved: the memory's release (a block the read-ahead's
// thread may have let go of) stays in inline code, where the thread checker sees it, not in Qt's
// assignment.
inline void KeepText(QString& ATo, const QString& AText)
{
    ATo = QString(AText);
}

// The "write nothing here" mark of save codes and field values.
inline const String NoDataMark = QStringLiteral("#-#");

class TIoDecodeData : public TMainObject {
public:
    // Stores the ten tokens of a record line. In the code separator and the save codes "##"
    // becomes CR LF and a value holding "NoData" becomes "#-#"; a file extension gets its dot.
    void SetDecodeData(const String& ACommandStartCode, const String& ACommandEndCode,
                       const String& ACodeSeparator, const String& AFieldSeperator,
                       const String& AFieldsEnd, const String& ACommandSeperator,
                       const String& ACommandEnd, const String& ASaveStartCode,
                       const String& ASaveEndCode, const String& AFileExtention);

    const String& FileExtention() const { return FFileExtention; }
    const String& CodeSeparator() const { return FCodeSeparator; }
    const String& CommandEnd() const { return FCommandEnd; }
    const String& CommandEndCode() const { return FCommandEndCode; }
    const String& CommandSeperator() const { return FCommandSeperator; }
    const String& CommandStartCode() const { return FCommandStartCode; }
    void SetCommandStartCode(const String& Value);
    const String& FieldsEnd() const { return FFieldsEnd; }
    const String& FieldSeperator() const { return FFieldSeperator; }
    const String& SaveEndCode() const { return FSaveEndCode; }
    const String& SaveStartCode() const { return FSaveStartCode; }
    const String& UpperComAndSep() const { return FUpperComAndSep; }
    const String& UpperCommandStartCode() const { return FUpperCommandStartCode; }
    void SetCommandEndCode(const String& Value)
    {
        FCommandEndCode = Value;
        UpdateSaveTexts();
    }
    // What writing a record puts before its fields: the save start code (the start code when it
    // is blank) and the command separator; nothing for the write-nothing mark.
    const String& SaveStartText() const { return FSaveStartText; }
    // What it puts after them: the save end code (the end code when it is blank) and the command
    // end; unused for the write-nothing mark (SaveEndCode).
    const String& SaveEndText() const { return FSaveEndText; }
    // The end code decides which line ends the record (otherwise the line that opens it does):
    // the field separator begins with a line break or the end code is not blank.
    bool EndCodeDecides() const { return FEndCodeDecides; }

private:
    // Made whenever the codes change, as every record written or read needs them.
    void UpdateSaveTexts();

    String FFileExtention;
    String FCodeSeparator;
    String FCommandEnd;
    String FCommandEndCode;
    String FCommandSeperator;
    String FCommandStartCode;
    String FFieldsEnd;
    String FFieldSeperator;
    String FSaveEndCode;
    String FSaveStartCode;
    String FUpperComAndSep;
    String FUpperCommandStartCode;
    String FSaveStartText;
    String FSaveEndText;
    bool FEndCodeDecides = false;
};

class TIoDataField : public TMainObject {
public:
    TIoDataField() = default;

    // Replaces the value, or appends it to the value list of a list field.
    void SetDecodedValue(const String& Value);
    void SetDecodedValue(String&& Value);
    // The same from a view: the text is copied into the value's own memory, which stays from
    // record to record, so reading and writing allocate nothing per field.
    void AssignDecodedValue(QStringView Value);
    // A whole number's decimal digits, held in the field itself like a value in the reader's
    // line (a view, made a text only when a routine asks for one). A 0 into a field at its
    // default "0" leaves it there: the value reads and writes the same.
    void SetWholeNumber(qint64 Value)
    {
        if (Value == 0 && FAtDefault && FZeroDefault && !FDecodeList)
            return;
        PutDigits(Value);
    }
    // The same without copying: the value stays a view into the reader's line until a routine
    // asks for it as a text (DecodedValue) or the reader keeps it (KeepLineValue), which it must
    // before that line changes. Most values are numbers read once from their view.
    void ReferDecodedValue(QStringView Value)
    {
        if (FDecodeList) {
            AssignDecodedValue(Value);
            return;
        }
        FLineValue = Value;
        FInLine = true;
        FAtDefault = false;
        FLineWhole = NoLineWhole;
    }
    // The same with the value's whole number when it was read with the line (or NoLineWhole).
    void ReferDecodedValue(QStringView Value, qint32 AWhole)
    {
        ReferDecodedValue(Value);
        FLineWhole = AWhole;
    }
    // The value is still in the reader's line and a short plain whole number read with it.
    bool LineWhole(qint32& AValue) const
    {
        if (!FInLine || FLineWhole == NoLineWhole)
            return false;
        AValue = FLineWhole;
        return true;
    }
    // The value is a view into the memory of ALine.
    bool ValueInLine(QStringView ALine) const
    {
        return FInLine && FLineValue.data() >= ALine.data() &&
               FLineValue.data() + FLineValue.size() <= ALine.data() + ALine.size();
    }
    // A value still in the reader's line is copied into the field's own memory.
    void KeepLineValue() const
    {
        if (FInLine)
            CopyLineValue();
    }
    // While the field is at its default the default is the value; the value's own memory stays
    // for the next record's text.
    const String& DecodedValue() const
    {
        KeepLineValue();
        return FAtDefault ? FDefaultValue : FDecodedValue;
    }
    // The value without making a text of it.
    QStringView DecodedView() const
    {
        return FAtDefault ? QStringView(FDefaultValue)
               : FInLine  ? FLineValue
                          : QStringView(FDecodedValue);
    }
    // The value is the digits of SetWholeNumber, or a default of "0": a sign and digits only.
    bool HoldsDigits() const
    {
        return FAtDefault ? FZeroDefault
                          : FInLine && FLineValue.data() + FLineValue.size() ==
                                           reinterpret_cast<const QChar*>(std::end(FDigits));
    }
    bool DecodeList() const { return FDecodeList; }
    // Written as separator and value: no list, no field code, never left out.
    bool WritesPlain() const { return FWritesPlain; }
    // Written plain, at its default, and that default is "0" (no text: texts may be wrapped).
    bool AtPlainZero() const { return FAtDefault && FWritesZero; }
    // Whole numbers go in as their digits: neither scaled nor mapped.
    bool TakesDigits() const { return FTakesDigits; }
    // A list field gets its (empty) value list at once.
    void SetDecodeList(bool Value);
    // The value list; null until the field was a list field.
    TStringList* DecodeValueList() const { return FDecodeValueList.get(); }
    int DecodeListCount() const { return FDecodeValueList ? FDecodeValueList->Count() : 0; }
    const String& DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(const String& Value)
    {
        // A value at the old default keeps that text.
        KeepLineValue();
        if (FAtDefault)
            FDecodedValue = FDefaultValue;
        FDefaultValue = Value;
        FZeroDefault = Value.size() == 1 && Value.at(0) == u'0';
        FAtDefault = false;
        UpdateWriteForm();
    }
    TDataFieldDefs df_FieldType() const { return Fdf_FieldType; }
    void Setdf_FieldType(TDataFieldDefs Value)
    {
        Fdf_FieldType = Value;
        UpdateWriteForm();
    }
    const String& FieldCode() const { return FFieldCode; }
    void SetFieldCode(const String& Value)
    {
        FFieldCode = Value;
        UpdateWriteForm();
    }
    TIoDataMap* FieldDataMap() const { return FFieldDataMap; }
    void SetFieldDataMap(TIoDataMap* Value)
    {
        FFieldDataMap = Value;
        UpdateWriteForm();
    }
    int FieldNo() const { return FFieldNo; }
    int GetFieldNo() const { return FFieldNo; }
    void SetFieldNo(int Value) { FFieldNo = Value; }
    bool KeepValue() const { return FKeepValue; }
    void SetKeepValue(bool Value)
    {
        FKeepValue = Value;
        UpdateWriteForm();
    }
    bool Optional() const { return FOptional; }
    void SetOptional(bool Value)
    {
        FOptional = Value;
        UpdateWriteForm();
    }
    double ScaleValue() const { return FScaleValue; }
    // 0 becomes 1: a scale divides and multiplies values.
    void SetScaleValue(double Value)
    {
        FScaleValue = Value == 0 ? 1 : Value;
        UpdateWriteForm();
    }

    // List entry ACount (from 0), or the plain value when the field is no list or has fewer
    // entries.
    String GetDecodedListValue(int ACount) const;
    // The value is blank or "0".
    bool ValueIsZero() const;
    // Back to the default and an empty value list, unless the field is kept and the command is
    // RestoreBetweenRecords. Whether the value is still a view into the reader's line.
    bool RestoreDecodedValue(int RestoreCommand)
    {
        // Every field of every record closed comes here: most are neither kept nor lists.
        if (FPlainReset) {
            FAtDefault = true;
            FInLine = false;
            return false;
        }
        if (FKeepValue && RestoreCommand == RestoreBetweenRecords)
            return FInLine;
        FAtDefault = true;
        FInLine = false;
        if (FDecodeValueList && FDecodeValueList->Count() > 0)
            FDecodeValueList->Clear();
        return false;
    }
    // The value as the program takes it: escapes undone, then mapped for import when mapping is
    // on and the field has a map.
    String GetDecodedData(bool MappingOn) const;
    // A value from the program: mapped for export when mapping is on and the field has a map,
    // control characters escaped, then stored (SetDecodedValue).
    void SetDecodedData(const String& AValue, bool MappingOn);
    // The layer that the map gives for the value; empty without mapping or map.
    String GetMapToLayInData(bool MappingOn) const;
    // |ModifyNo| times: when the code begins with Variant, Variant is put in front (ModifyNo
    // positive) or the first character is deleted (negative).
    void ModifyFieldCode(QChar Variant, int ModifyNo);

    // A new field with the same definition and values (list entries included).
    TIoDataField* CopyField() const;

private:
    void CopyLineValue() const;
    void PutDigits(qint64 Value);
    // WritesPlain, TakesDigits and PlainReset follow every change of the definition.
    void UpdateWriteForm()
    {
        FPlainReset = !FKeepValue && !FDecodeValueList;
        FWritesPlain = !FOptional && !FDecodeList && FFieldCode.isEmpty();
        FWritesZero = FWritesPlain && FZeroDefault && Fdf_FieldType != df_TheText;
        FTakesDigits = FScaleValue == 1 && !FFieldDataMap;
    }

    // Filled from the line on first use (DecodedValue is a const read).
    mutable String FDecodedValue;
    // While FInLine the value is FLineValue, a view into the reader's line.
    mutable QStringView FLineValue;
    mutable bool FInLine = false;
    // Since the last reset the value is the default (DecodedValue), not FDecodedValue. Beside
    // FInLine: a reset sets both at once.
    bool FAtDefault = false;
    // Neither kept nor with a value list: a reset only marks the field. Beside the marks, as
    // the reset and the reading loop touch little else.
    bool FPlainReset = true;
    bool FDecodeList = false;
    // While FInLine: the value read as a whole number with the line, or NoLineWhole.
    qint32 FLineWhole = NoLineWhole;
    // The digits SetWholeNumber's view shows: a sign and up to 19 digits.
    char16_t FDigits[20];
    // The default is the text "0".
    bool FZeroDefault = false;
    bool FWritesPlain = true;
    bool FWritesZero = false;
    bool FTakesDigits = true;
    std::unique_ptr<TStringList> FDecodeValueList;
    String FDefaultValue;
    TDataFieldDefs Fdf_FieldType = df_NoDef;
    String FFieldCode;
    TIoDataMap* FFieldDataMap = nullptr;
    int FFieldNo = -1;
    bool FKeepValue = false;
    bool FOptional = false;
    double FScaleValue = 1;
};

class TIoDataFields : public rtl::TObjectListOf<TIoDataField> {
public:
    TIoDataFields() = default;

    // Appends a field from the tokens of a definition line: code, number (-1 when no integer),
    // scale (a number, times AProjectScale for the length kinds, 0 giving 1; otherwise 1),
    // keep flag ("Y"), default value, options ("Y" optional, "L" list; upper case).
    TIoDataField* InsertDataField(const String& AFieldCode, const String& AFieldNo,
                                  const String& AScaleValue, const String& AKeepValue,
                                  const String& ADefaultValue, const String& AOptionalValue,
                                  TDataFieldDefs Adf_FieldType, double ProjectScale,
                                  QChar FalseTrueSeperator);

    // Field AIndex without the index check of Items, for the loops over every field.
    TIoDataField* Field(int AIndex) const { return static_cast<TIoDataField*>(List()[AIndex]); }
    // The field of a kind (the last one defined), or null.
    TIoDataField* FindFieldType(TDataFieldDefs AKind) const
    {
        return FIndexList[static_cast<std::size_t>(AKind)];
    }
    bool FieldTypeExists(TDataFieldDefs AKind) const;
    String GetDefaultValue(TDataFieldDefs AKind) const;
    // Through GetDecodedData with this list's mapping switch; "" for a kind without field.
    String GetDecodedValue(TDataFieldDefs AKind) const;
    void SetDecodedValue(const String& AValue, TDataFieldDefs AKind);
    String GetDecodedListValue(TDataFieldDefs AKind, int ACount) const;
    // A list field when ACount > 1, else a plain one.
    void SetDecodedList(TDataFieldDefs AKind, int ACount);
    int GetDecodeListCount(TDataFieldDefs AKind) const;
    String GetMapToLayInValue(TDataFieldDefs AKind) const;
    // Cuts the field code from the front of the value (compared without regard to case).
    void RemoveFieldCodeValue(TDataFieldDefs AKind);
    // Every field's RestoreDecodedValue; whether a value is still a view into the reader's line.
    bool ReInitDecodedValue(int RestoreCommand);
    void CopyIoDataField(const TIoDataField* AIoDataField);
    // A new list with copies of every field, the same index and the same mapping switch.
    TIoDataFields* CopyIoDataFields() const;
    void ModifyFieldCodes(QChar Variant, int ModifyNo);
    // The list has fields of all three kinds X1, Y1 and Z1.
    bool XYZFound() const;
    // Binds the X, Y and Z slots of the index to the three coordinate fields as defined (in
    // ADefined) in the order of code 0 to 5; with SetCodes false the defined binding and code 0.
    void RotateXYZ(int AXYZCode, bool SetCodes, const TIoDataFields* ADefined);

    // Cuts a record line (after its start code) into values, assigned to the fields by position.
    // Raises EConvertError when the record has no command or field separator. With AInLine the
    // values stay views into FileBuffer (ReferDecodedValue): the caller keeps them
    // (KeepLineValues) before FileBuffer changes or goes.
    void NewDecodeFieldData(String& FileBuffer, const TIoDecodeData* AIoDecodeData, int& LineLength,
                            bool AInLine = false);
    // The values CutLineValues found in ALine (the same text), as views into it, assigned to the
    // first ACount fields as NewDecodeFieldData with AInLine assigns them.
    void ReferLineValues(const String& ALine, const TLineValue* AValues, int ACount);
    // Makes the values still in ALine, the line they were cut from, independent of it: the list
    // holds a reference to ALine's memory, so they stay views into it while ALine itself changes
    // (it then gets memory of its own). Values in an earlier line are copied into their fields.
    void KeepLineValues(const String& ALine) const { KeepLineValues(ALine, ALine); }
    // The same for a line in the memory of AMemory (a block of lines), which the list holds.
    void KeepLineValues(QStringView ALine, const String& AMemory) const;

    bool MappingOn() const { return FMappingOn; }
    void SetMappingOn(bool Value) { FMappingOn = Value; }
    int XYZCode() const { return FXYZCode; }

private:
    void IndexField(TIoDataField* AField)
    {
        FIndexList[static_cast<std::size_t>(AField->df_FieldType())] = AField;
    }

    std::array<TIoDataField*, DataFieldDefCount> FIndexList{};
    // The line the values in line point into (KeepLineValues).
    mutable String FKeptLine;
    bool FMappingOn = false;
    int FXYZCode = 0;
};

class TIODataType : public TMainObject {
public:
    explicit TIODataType(TIo_DataType AKind);
    ~TIODataType() override;

    // Creates the decode data on first use and stores the tokens.
    void InsertDecodeData(const String& ACommandStartCode, const String& ACommandEndCode,
                          const String& ACodeSeparator, const String& AFieldSeperator,
                          const String& AFieldsEnd, const String& ACommandSeperator,
                          const String& ACommandEnd, const String& ASaveStartCode,
                          const String& ASaveEndCode, const String& AFileExtention);
    // Creates the field list on first use.
    TIoDataField* InsertDataField(const String& AFieldCode, const String& AFieldNo,
                                  const String& AScaleValue, const String& AKeepValue,
                                  const String& ADefaultValue, const String& AOptionalValue,
                                  TDataFieldDefs Adf_FieldType, double ProjectScale,
                                  QChar FalseTrueSeperator);
    // Whether a value is still a view into the reader's line.
    bool ReInitDecodedValues(int RestoreCommand);
    // Exchanges the decode data with the save-as decode data; a second call exchanges back.
    void SwopIoDecodeData();
    // When the end code begins with Variant: put in front (positive) or its first character
    // deleted (negative), |ModifyNo| times; the same for the field codes.
    void ModifyCodes(QChar Variant, int ModifyNo);

    // Uses another record type's field list, which stays that record type's.
    void ShareDataFields(TIoDataFields* AFields);
    // Keeps a copy of the field list that remembers the coordinate fields as defined.
    void MakeXYZCopy();
    // Binds the coordinate fields in the order of the code (SetCodes) or as defined; nothing
    // without a copy.
    void RotateXYZ(int AXYZCode, bool SetCodes);
    void DropXYZCopy() { FIoDataFieldsCopy.reset(); }

    bool DataFieldShare() const { return FDataFieldShare; }
    TIoDataFields* IoDataFields() const { return FIoDataFields; }
    TIoDataFields* IoDataFieldsCopy() const { return FIoDataFieldsCopy.get(); }
    TIoDecodeData* IoDecodeData() const { return FIoDecodeData; }
    int IoLineNo() const { return FIoLineNo; }
    void SetIoLineNo(int Value) { FIoLineNo = Value; }
    TIoDataField* IoSubState() const { return FIoSubState; }
    void SetIoSubState(TIoDataField* Value) { FIoSubState = Value; }
    TIo_DataType io_DataType() const { return Fio_DataType; }
    TIoDecodeData* SaveAsIoDecodeData() const { return FSaveAsIoDecodeData; }
    void SetSaveAsIoDecodeData(TIoDecodeData* Value) { FSaveAsIoDecodeData = Value; }
    // The record types written inside this one, in order.
    TSaveFormat* SaveFormat() const { return FSaveFormat.get(); }

private:
    bool FDataFieldShare = false;
    TIoDataFields* FIoDataFields = nullptr;
    std::unique_ptr<TIoDataFields> FIoDataFieldsCopy;
    // The record's own codes; FIoDecodeData points at them, or at the save-as codes while they
    // are exchanged, so that ownership never moves.
    std::unique_ptr<TIoDecodeData> FOwnDecodeData;
    TIoDecodeData* FIoDecodeData = nullptr;
    bool FSwopped = false;
    int FIoLineNo = 0;
    TIoDataField* FIoSubState = nullptr;
    TIo_DataType Fio_DataType;
    TIoDecodeData* FSaveAsIoDecodeData = nullptr;
    std::unique_ptr<TSaveFormat> FSaveFormat;
};

// References to record types owned by the record table; never frees them.
class TSaveFormat : public rtl::TObjectListOf<TIODataType> {
public:
    TSaveFormat() : rtl::TObjectListOf<TIODataType>(false) {}
};
