// The writing side of the line-format engine: typed values into fields and records into lines.

#include "files/BlockWriter.h"
#include "files/DefinitionText.h"
#include "files/IoDataTypes.h"
#include "files/KvnFiles.h"
#include "foundation/Records.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

namespace {

const String CrLf = QStringLiteral("\r\n");

// A whole number as an integer text, any other with exactly three decimals and ".".
String NumberText(double AValue)
{
    if (AValue == 0 || !std::isfinite(AValue))
        return QStringLiteral("0");
    if (AValue != std::trunc(AValue))
        return String::number(AValue, 'f', 3);
    if (std::abs(AValue) < 1e18)
        return String::number(static_cast<qint64>(AValue));
    return String::number(AValue, 'f', 0);
}

// A number into a field: whole numbers as digits straight into the field's memory (digits need
// neither escapes nor quotes); others, and mapped fields, as NumberText through the mapping.
void SetNumberValue(const TIoDataFields* AFields, TIoDataField* AField, double AValue)
{
    const bool mapped = AFields->MappingOn() && AField->FieldDataMap();
    if (!mapped && std::abs(AValue) < 1e18) {
        const auto whole = qint64(AValue);
        if (double(whole) == AValue) {
            AField->SetWholeNumber(whole);
            return;
        }
    }
    AField->SetDecodedData(NumberText(AValue), AFields->MappingOn());
}

} // namespace

void TIoDataTypes::SetString(TIoDataFields* AIODataFields, const String& ADataValue,
                             TDataFieldDefs Adf_FieldType)
{
    if (AIODataFields)
        AIODataFields->SetDecodedValue(ADataValue, Adf_FieldType);
}

void TIoDataTypes::ConvertIntData(TIoDataFields* AIODataFields, double ADataValue, Integer AOffset,
                                  TDataFieldDefs Adf_FieldType)
{
    TIoDataField* field = AIODataFields ? AIODataFields->FindFieldType(Adf_FieldType) : nullptr;
    if (!field)
        return;
    double value = ADataValue + AOffset;
    // Scale 1 divides nothing (the program's own files have no other).
    if (field->ScaleValue() != 0 && field->ScaleValue() != 1)
        value /= field->ScaleValue();
    SetNumberValue(AIODataFields, field, value);
}

void TIoDataTypes::SetIntegerType(TIoDataFields* AIODataFields, double ADataValue,
                                  TDataFieldDefs ADataFieldDefs)
{
    ConvertIntData(AIODataFields, ADataValue, 0, ADataFieldDefs);
}

void TIoDataTypes::SetModIntegerType(TIoDataFields* AIODataFields, Integer ADataValue,
                                     TDataFieldDefs ADataFieldDefs)
{
    TIoDataField* field = AIODataFields ? AIODataFields->FindFieldType(ADataFieldDefs) : nullptr;
    if (!field)
        return;
    double value = ADataValue;
    if (field->ScaleValue() != 0 && field->ScaleValue() != 1)
        value = std::nearbyint(value / field->ScaleValue());
    SetNumberValue(AIODataFields, field, value);
}

void TIoDataTypes::SetXYZPosition(TIoDataFields* AIODataFields, Integer AValue, Integer AOffset,
                                  TDataFieldDefs Adf_FieldType)
{
    // Every coordinate is offset, 0 too: a 0 written as 0 put an object at the page's coordinate
    // 0 off by the offset when the symbol was read back.
    const qint64 value = FAbsolutCoors ? qint64(AValue) - qint64(AOffset) : qint64(AValue);
    // Neither scaled nor mapped: what ConvertIntData would write, without its arithmetic.
    TIoDataField* field = AIODataFields ? AIODataFields->FindFieldType(Adf_FieldType) : nullptr;
    if (field && (field->ScaleValue() == 0 || field->ScaleValue() == 1) &&
        !(AIODataFields->MappingOn() && field->FieldDataMap())) {
        field->SetWholeNumber(value);
        return;
    }
    ConvertIntData(AIODataFields, double(value), 0, Adf_FieldType);
}

void TIoDataTypes::SetAPoint(TIoDataFields* AIODataFields, const T3DLongPoint& ADataValue,
                             bool FirstPoint)
{
    SetXYZPosition(AIODataFields, ADataValue.X, PointOffset.X, FirstPoint ? df_X1Pos : df_X2Pos);
    SetXYZPosition(AIODataFields, ADataValue.Y, PointOffset.Y, FirstPoint ? df_Y1Pos : df_Y2Pos);
    SetXYZPosition(AIODataFields, ADataValue.Z, PointOffset.Z, FirstPoint ? df_Z1Pos : df_Z2Pos);
}

void TIoDataTypes::SetOrigo(TIoDataFields* AIODataFields, const T3DLongPoint& ADataValue)
{
    SetIntegerType(AIODataFields, ADataValue.X, df_XOrigo);
    SetIntegerType(AIODataFields, ADataValue.Y, df_YOrigo);
    SetIntegerType(AIODataFields, ADataValue.Z, df_ZOrigo);
}

void TIoDataTypes::SetIsoOrigo(TIoDataFields* AIODataFields, const TLongPoint& ADataValue)
{
    SetIntegerType(AIODataFields, ADataValue.X, df_XIsoOrigo);
    SetIntegerType(AIODataFields, ADataValue.Y, df_YIsoOrigo);
}

void TIoDataTypes::SetSaveTime(TIoDataFields* AIODataFields, Integer ADataValue,
                               TDataFieldDefs AFieldDef)
{
    TDateTime moment = 0;
    if (ADataValue <= 0 || !TryFileDateToDateTime(ADataValue, moment))
        return;
    TFileDateTimeFormatScope scope;
    SetString(AIODataFields, FormatDateTime(QStringLiteral("dd-mm-yyyy hh:nn:ss"), moment),
              AFieldDef);
}

// --- Records ----------------------------------------------------------------------------------

void TIoDataTypes::SetSaveSeperators(const String& AFieldSep, const String& ACodeSep)
{
    SaveFieldSep = AFieldSep;
    SaveCodeSep = ACodeSep;
}

void TIoDataTypes::AppendStartCode(String& AOut, const TIODataType* AIoDataType) const
{
    const TIoDecodeData* codes = AIoDataType->IoDecodeData();
    if (!codes || codes->SaveStartCode() == NoDataMark)
        return;
    AOut += IsBlank(codes->SaveStartCode()) ? codes->CommandStartCode() : codes->SaveStartCode();
    AOut += codes->CommandSeperator();
}

String TIoDataTypes::StartCodeText(const TIODataType* AIoDataType) const
{
    String text;
    AppendStartCode(text, AIoDataType);
    return text;
}

void TIoDataTypes::AppendFields(String& AOut, TIODataType* AIoDataType)
{
    TIoDataFields* fields = AIoDataType->IoDataFields();
    if (!fields)
        return;
    // With a one-character separator and neither field codes nor a code separator, a plain
    // value is its separator and its text: those go straight into room made once a record,
    // every other field through AppendDataField. The room left is always at least one
    // character and the value for each field still to come.
    const bool quick = SaveFieldSep.size() == 1 && SaveCodeSep.isEmpty() && !NoTextWrap;
    const char16_t separator = quick ? SaveFieldSep[0].unicode() : u'\0';
    const int count = fields->Count();
    qsizetype at = AOut.size();
    qsizetype room = 0;
    if (quick) {
        for (int i = 0; i < count; ++i)
            room += 1 + fields->Field(i)->DecodedView().size();
        AOut.resize(at + room);
    }
    bool firstField = true;
    const auto append = [&](const TIoDataField* AField) {
        const QStringView value = AField->DecodedView();
        room -= 1 + value.size();
        if (AField->Optional() && !AField->DecodeList() &&
            value == QStringView(AField->DefaultValue()))
            return;
        const bool first = firstField;
        const bool separate = !first || MultiLineFormat;
        firstField = false;
        if (quick && !AField->DecodeList() && AField->FieldCode().isEmpty() && !value.isEmpty() &&
            !(AField->df_FieldType() == df_TheText && WrapAllText) &&
            value != QStringView(NoDataMark)) {
            char16_t* out = reinterpret_cast<char16_t*>(AOut.data()) + at;
            if (char16_t* end = PutPlainFieldValue(out, separator, separate, value)) {
                at += end - out;
                return;
            }
        }
        AOut.resize(at);
        AppendDataField(AOut, AField, first);
        at = AOut.size();
        if (quick)
            AOut.resize(at + std::max<qsizetype>(room, 0));
    };
    // Each field goes back to its default once written (what ReInitDecodedValue does after a
    // record), in the same pass.
    for (int i = 0; i < count; ++i) {
        TIoDataField* field = fields->Field(i);
        append(field);
        field->RestoreDecodedValue(RestoreAfterWrite);
    }
    AOut.resize(at);
    if (const TIoDecodeData* codes = AIoDataType->IoDecodeData())
        AOut += codes->FieldsEnd();
}

String TIoDataTypes::FieldsText(TIODataType* AIoDataType)
{
    String text;
    AppendFields(text, AIoDataType);
    return text;
}

String* TIoDataTypes::WriteBuffer()
{
    return FWriteBuffered && FkvnFile && FIoErrorNo == 0 ? &FWriteBuffer : nullptr;
}

void TIoDataTypes::SaveStartCode(const TIODataType* AIoDataType)
{
    if (String* buffer = WriteBuffer()) {
        AppendStartCode(*buffer, AIoDataType);
        return;
    }
    const String text = StartCodeText(AIoDataType);
    if (!text.isEmpty())
        IoWrite(text, false);
}

void TIoDataTypes::SaveIoDataFields(TIODataType* AIoDataType)
{
    if (!AIoDataType->IoDataFields())
        return;
    if (String* buffer = WriteBuffer())
        AppendFields(*buffer, AIoDataType);
    else
        IoWrite(FieldsText(AIoDataType), false);
}

String TIoDataTypes::SaveIoDataField(const TIoDataField* AIoDataField, bool& FirstField) const
{
    if (AIoDataField->Optional() && !AIoDataField->DecodeList() &&
        AIoDataField->DecodedView() == QStringView(AIoDataField->DefaultValue()))
        return String();
    const String text = EncodeDataField(AIoDataField, FirstField);
    FirstField = false;
    return text;
}

String TIoDataTypes::EncodeDataField(const TIoDataField* AIoDataField, bool FirstField) const
{
    String text;
    AppendDataField(text, AIoDataField, FirstField);
    return text;
}

void TIoDataTypes::AppendDataField(String& AOut, const TIoDataField* AIoDataField,
                                   bool FirstField) const
{
    const QChar separator = SaveFieldSep.isEmpty() ? QChar() : SaveFieldSep[0];
    const bool wrap = AIoDataField->df_FieldType() == df_TheText && WrapAllText;
    bool first = FirstField;
    auto encode = [&](QStringView AValue) {
        const bool separate = !first || MultiLineFormat;
        const bool written = AValue != QStringView(NoDataMark);
        // A one-character separator right before a quoted value goes in with the value.
        const bool lead = separate && written && !NoTextWrap && SaveFieldSep.size() == 1 &&
                          AIoDataField->FieldCode().isEmpty() && SaveCodeSep.isEmpty();
        if (separate && !lead) {
            if (SaveFieldSep.size() == 1)
                AOut += separator;
            else
                AOut += SaveFieldSep;
        }
        if (!AIoDataField->FieldCode().isEmpty())
            AOut += AIoDataField->FieldCode();
        if (!SaveCodeSep.isEmpty())
            AOut += SaveCodeSep;
        if (written) {
            if (NoTextWrap)
                AOut += AValue;
            else
                AppendQuotedFieldValue(AOut, separator, wrap, AValue, lead);
        }
        // The values of a list stand apart like fields, or they would read back as one.
        first = false;
    };
    if (AIoDataField->DecodeList()) {
        for (int i = 0; i < AIoDataField->DecodeListCount(); ++i)
            encode(AIoDataField->DecodeValueList()->Strings(i));
    } else {
        encode(AIoDataField->DecodedView());
    }
}

void TIoDataTypes::SaveEndCode(const TIODataType* AIoDataType)
{
    const TIoDecodeData* codes = AIoDataType->IoDecodeData();
    if (!codes || codes->SaveEndCode() == NoDataMark)
        return;
    const String& end = !IsBlank(codes->SaveEndCode())      ? codes->SaveEndCode()
                        : !IsBlank(codes->CommandEndCode()) ? codes->CommandEndCode()
                                                            : String();
    if (codes->CommandEnd() != CrLf)
        IoWrite(end + codes->CommandEnd(), false);
    else
        IoWrite(end, true);
}

String TIoDataTypes::EncodeRecordLine(TIODataType* AIoDataType)
{
    return StartCodeText(AIoDataType) + FieldsText(AIoDataType);
}

void TIoDataTypes::IoWrite(const String& OutStr, bool WithCrLf)
{
    if (FIoErrorNo != 0)
        return;
    if (!FkvnFile) {
        FIoErrorNo = kfNotOpen;
        return;
    }
    if (FWriteBuffered) {
        FWriteBuffer += OutStr;
        if (WithCrLf)
            FWriteBuffer += CrLf;
        // About a megabyte of text a block.
        if (FWriteBuffer.size() >= (1 << 19))
            HandWriteBuffer();
        return;
    }
    FIoErrorNo = Word(WithCrLf ? FkvnFile->WriteLn(OutStr) : FkvnFile->WriteStr(OutStr));
}

void TIoDataTypes::HandWriteBuffer()
{
    if (FIoErrorNo == 0 && FkvnFile && !FBlockWriter) {
        try {
            FBlockWriter = std::make_unique<TBlockWriter>(FkvnFile);
        } catch (const std::system_error&) {
            // No thread to be had: written here.
        }
    }
    if (FIoErrorNo != 0 || !FBlockWriter) {
        IoFlush();
        return;
    }
    FIoErrorNo = Word(FBlockWriter->Hand(FWriteBuffer));
}

void TIoDataTypes::DrainBlockWriter()
{
    if (!FBlockWriter)
        return;
    const int failure = FBlockWriter->Drain();
    FBlockWriter.reset();
    if (FIoErrorNo == 0)
        FIoErrorNo = Word(failure);
}

void TIoDataTypes::SetkvnFile(TKvnFile* Value)
{
    if (Value != FkvnFile)
        DrainBlockWriter();
    FkvnFile = Value;
}

void TIoDataTypes::IoFlush()
{
    DrainBlockWriter();
    if (FWriteBuffer.isEmpty())
        return;
    if (FIoErrorNo == 0 && FkvnFile)
        FIoErrorNo = Word(FkvnFile->WriteStr(FWriteBuffer));
    else if (FIoErrorNo == 0)
        FIoErrorNo = kfNotOpen;
    // The capacity stays for the next block.
    FWriteBuffer.resize(0);
}

void TIoDataTypes::SetWriteBuffered(bool AOn)
{
    if (!AOn)
        IoFlush();
    FWriteBuffered = AOn;
}
