// The writing side of the line-format engine: typed values into fields and records into lines.

#include "files/BlockWriter.h"
#include "files/DefinitionText.h"
#include "files/IoDataTypes.h"
#include "files/KvnFiles.h"
#include "foundation/Records.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const String CrLf = QStringLiteral("\r\n");

// About a megabyte of text a block.
constexpr qsizetype WriteBlockSize = 1 << 19;
// Room made at once behind buffered records: one resize for about a hundred of them.
constexpr qsizetype RoomAhead = 4096;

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

// Numbers that are no digits in the field's memory, kept out of the way of the common case.
[[gnu::noinline]] void SetNumberText(const TIoDataFields* AFields, TIoDataField* AField,
                                     double AValue)
{
    AField->SetDecodedData(NumberText(AValue), AFields->MappingOn());
}

// A number into a field: whole numbers as digits straight into the field's memory (digits need
// neither escapes nor quotes); others, and mapped fields, as NumberText through the mapping.
inline void SetNumberValue(const TIoDataFields* AFields, TIoDataField* AField, double AValue)
{
    const bool mapped = AFields->MappingOn() && AField->FieldDataMap();
    if (!mapped && std::abs(AValue) < 1e18) {
        const auto whole = qint64(AValue);
        if (double(whole) == AValue) {
            AField->SetWholeNumber(whole);
            return;
        }
    }
    SetNumberText(AFields, AField, AValue);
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

void TIoDataTypes::SetScaledIntegerType(TIoDataFields* AIODataFields, qint64 ADataValue,
                                        TDataFieldDefs ADataFieldDefs)
{
    // Neither scaled nor mapped: what ConvertIntData would write, without its arithmetic.
    TIoDataField* field = AIODataFields ? AIODataFields->FindFieldType(ADataFieldDefs) : nullptr;
    if (field && (field->ScaleValue() == 0 || field->ScaleValue() == 1) &&
        !(AIODataFields->MappingOn() && field->FieldDataMap())) {
        field->SetWholeNumber(ADataValue);
        return;
    }
    ConvertIntData(AIODataFields, double(ADataValue), 0, ADataFieldDefs);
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
    SetWholeIntegerType(AIODataFields,
                        FAbsolutCoors ? qint64(AValue) - qint64(AOffset) : qint64(AValue),
                        Adf_FieldType);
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
    // Most records have the same separators as the one before: no reference counting then.
    const auto same = [](const String& AOld, const String& ANew) {
        return AOld.size() == ANew.size() &&
               std::equal(AOld.constBegin(), AOld.constEnd(), ANew.constBegin());
    };
    if (!same(SaveFieldSep, AFieldSep))
        SaveFieldSep = AFieldSep;
    if (!same(SaveCodeSep, ACodeSep))
        SaveCodeSep = ACodeSep;
}

void TIoDataTypes::AppendStartCode(String& AOut, const TIODataType* AIoDataType) const
{
    if (const TIoDecodeData* codes = AIoDataType->IoDecodeData())
        AOut += codes->SaveStartText();
}

String TIoDataTypes::StartCodeText(const TIODataType* AIoDataType) const
{
    String text;
    AppendStartCode(text, AIoDataType);
    return text;
}

void TIoDataTypes::AppendFields(String& AOut, TIODataType* AIoDataType)
{
    if (AIoDataType->IoDataFields())
        AppendRecordText(AOut, AIoDataType, false, false);
}

namespace {

// ACount characters copied to AOut, the end of them: the texts of records are short, and a
// library call would cost more than moving them four at a time.
char16_t* CopyChars(char16_t* AOut, const char16_t* AFrom, qsizetype ACount)
{
    for (; ACount >= 4; ACount -= 4, AOut += 4, AFrom += 4)
        std::memcpy(AOut, AFrom, 4 * sizeof(char16_t));
    switch (ACount) {
    case 3:
        AOut[2] = AFrom[2];
        [[fallthrough]];
    case 2:
        AOut[1] = AFrom[1];
        [[fallthrough]];
    case 1:
        AOut[0] = AFrom[0];
        break;
    default:
        break;
    }
    return AOut + ACount;
}

} // namespace

void TIoDataTypes::AppendRecordText(String& AOut, TIODataType* ARecord, bool AStart, bool AEnd,
                                    qsizetype* ARoom)
{
    const TIoDecodeData* codes = ARecord->IoDecodeData();
    TIoDataFields* fields = ARecord->IoDataFields();
    const QStringView start = AStart && codes ? QStringView(codes->SaveStartText()) : QStringView();
    // The fields end follows fields only; the record's end is left out for the no-data mark.
    const QStringView fieldsEnd = fields && codes ? QStringView(codes->FieldsEnd()) : QStringView();
    const QStringView recordEnd = AEnd && codes && codes->SaveEndCode() != NoDataMark
                                      ? QStringView(codes->SaveEndText())
                                      : QStringView();
    const int count = fields ? fields->Count() : 0;
    bool firstField = true;
    // Any field, written the general way; false when it was left out.
    const auto appendField = [&](const TIoDataField* AField) {
        if (AField->Optional() && !AField->DecodeList() &&
            AField->DecodedView() == QStringView(AField->DefaultValue()))
            return false;
        AppendDataField(AOut, AField, firstField);
        firstField = false;
        return true;
    };
    // With a one-character separator and neither field codes nor a code separator, a plain
    // value is its separator and its text: those go straight into room made for the record.
    if (SaveFieldSep.size() != 1 || !SaveCodeSep.isEmpty() || NoTextWrap) {
        if (ARoom) {
            AOut.resize(AOut.size() - *ARoom);
            *ARoom = 0;
        }
        AOut += start;
        for (int i = 0; i < count; ++i) {
            TIoDataField* field = fields->Field(i);
            appendField(field);
            field->RestoreDecodedValue(RestoreAfterWrite);
        }
        AOut += fieldsEnd;
        AOut += recordEnd;
        return;
    }
    const char16_t separator = SaveFieldSep.at(0).unicode();
    // Digits need no look for quotes unless the separator is one of them.
    const bool digitsPlain = separator != u'-' && (separator < u'0' || separator > u'9');
    const bool wrapTexts = WrapAllText;
    const bool multiLine = MultiLineFormat;
    const qsizetype tail = fieldsEnd.size() + recordEnd.size();
    // The room made holds the end texts and, for each field still to come, its separator and
    // one character (all that a "0" at its default takes), and Spare characters more; a value
    // longer than the spare makes more room first.
    constexpr qsizetype Spare = 256;
    qsizetype spare = Spare;
    qsizetype at = AOut.size() - (ARoom ? *ARoom : 0);
    const qsizetype needed = start.size() + 2 * qsizetype(count) + tail + spare;
    // A buffer of records gets room for many at a time.
    if (AOut.size() - at < needed)
        AOut.resize(at + needed + (ARoom ? RoomAhead : 0));
    char16_t* base = reinterpret_cast<char16_t*>(AOut.data());
    char16_t* out = CopyChars(base + at, start.utf16(), start.size());
    // The room again, for ALeft fields and AMore characters more, from the end of AOut.
    const auto remake = [&](int ALeft, qsizetype AMore) {
        at = AOut.size();
        spare = Spare + AMore;
        AOut.resize(at + 2 * qsizetype(ALeft) + tail + spare);
        base = reinterpret_cast<char16_t*>(AOut.data());
        out = base + at;
    };
    // Field AIndex, behind a separator when ASeparate; each field goes back to its default once
    // written (what ReInitDecodedValue does after a record), in the same pass.
    const auto put = [&](int AIndex, bool ASeparate) __attribute__((always_inline))
    {
        TIoDataField* field = fields->Field(AIndex);
        if (field->AtPlainZero() && digitsPlain) {
            *out = separator;
            out += ASeparate;
            *out++ = u'0';
            spare += !ASeparate;
            firstField = false;
            field->RestoreDecodedValue(RestoreAfterWrite);
            return;
        }
        if (field->WritesPlain() && !(wrapTexts && field->df_FieldType() == df_TheText)) {
            const QStringView value = field->DecodedView();
            const qsizetype size = value.size();
            if (std::max<qsizetype>(size, 2) > spare + 1) {
                AOut.resize(out - base);
                remake(count - AIndex, size);
            }
            char16_t* end = nullptr;
            if (size == 0) {
                // Two double quotes, so that the value is there when it is read.
                *out = separator;
                end = out + ASeparate;
                *end++ = u'"';
                *end++ = u'"';
            } else if (value != QStringView(NoDataMark)) {
                if (digitsPlain && field->HoldsDigits()) {
                    *out = separator;
                    end = CopyChars(out + ASeparate, value.utf16(), size);
                } else {
                    end = PutPlainFieldValue(out, separator, ASeparate, value);
                }
            }
            if (end) {
                spare -= (end - out) - 2;
                out = end;
                firstField = false;
                field->RestoreDecodedValue(RestoreAfterWrite);
                return;
            }
        }
        AOut.resize(out - base);
        appendField(field);
        field->RestoreDecodedValue(RestoreAfterWrite);
        remake(count - AIndex - 1, 0);
    };
    // Up to the first field written (a field left out is not), a separator only in multi-line
    // records; behind it always.
    int i = 0;
    for (; i < count && firstField; ++i)
        put(i, multiLine);
    for (; i < count; ++i)
        put(i, true);
    out = CopyChars(CopyChars(out, fieldsEnd.utf16(), fieldsEnd.size()), recordEnd.utf16(),
                    recordEnd.size());
    if (ARoom)
        *ARoom = AOut.size() - (out - base);
    else
        AOut.resize(out - base);
}

bool TIoDataTypes::BufferRecord(TIODataType* ARecord, bool AWithEnd)
{
    if (!TakesRecords())
        return false;
    AppendRecordText(FWriteBuffer, ARecord, true, AWithEnd, &FWriteRoom);
    if (AWithEnd && !FWriteCapture && FWriteBuffer.size() - FWriteRoom >= WriteBlockSize)
        HandWriteBuffer();
    return true;
}

String TIoDataTypes::FieldsText(TIODataType* AIoDataType)
{
    String text;
    AppendFields(text, AIoDataType);
    return text;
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
    // End code and command end in one (a CR LF command end is the line's end).
    IoWrite(codes->SaveEndText(), false);
}

String TIoDataTypes::EncodeRecordLine(TIODataType* AIoDataType)
{
    return StartCodeText(AIoDataType) + FieldsText(AIoDataType);
}

void TIoDataTypes::IoWrite(const String& OutStr, bool WithCrLf)
{
    if (FIoErrorNo != 0)
        return;
    if (!FkvnFile && !(FWriteCapture && FWriteBuffered)) {
        FIoErrorNo = kfNotOpen;
        return;
    }
    if (FWriteBuffered) {
        SettleWriteBuffer();
        FWriteBuffer += OutStr;
        if (WithCrLf)
            FWriteBuffer += CrLf;
        if (!FWriteCapture && FWriteBuffer.size() >= WriteBlockSize)
            HandWriteBuffer();
        return;
    }
    FIoErrorNo = Word(WithCrLf ? FkvnFile->WriteLn(OutStr) : FkvnFile->WriteStr(OutStr));
}

void TIoDataTypes::StartBlockWriter()
{
    if (FIoErrorNo == 0 && FkvnFile && !FBlockWriter) {
        try {
            FBlockWriter = std::make_unique<TBlockWriter>(FkvnFile);
        } catch (const std::system_error&) {
            // No thread to be had: written here.
        }
    }
}

void TIoDataTypes::HandWriteBuffer()
{
    SettleWriteBuffer();
    StartBlockWriter();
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
    SettleWriteBuffer();
    if (FWriteBuffer.isEmpty())
        return;
    if (FIoErrorNo == 0 && FkvnFile)
        FIoErrorNo = Word(FkvnFile->WriteStr(FWriteBuffer));
    else if (FIoErrorNo == 0)
        FIoErrorNo = kfNotOpen;
    // The capacity stays for the next block.
    FWriteBuffer.resize(0);
}

void TIoDataTypes::TakeCapturedText(String& AOut)
{
    SettleWriteBuffer();
    // AOut's memory is kept for what is written next.
    AOut.swap(FWriteBuffer);
    FWriteBuffer.resize(0);
}

void TIoDataTypes::WriteEncodedText(QByteArray& ABytes)
{
    if (FIoErrorNo != 0 || ABytes.isEmpty())
        return;
    if (!FkvnFile) {
        FIoErrorNo = kfNotOpen;
        return;
    }
    // What this engine wrote goes first.
    if (FWriteBuffered && FWriteBuffer.size() - FWriteRoom > 0)
        HandWriteBuffer();
    if (FIoErrorNo != 0)
        return;
    StartBlockWriter();
    if (FBlockWriter) {
        FIoErrorNo = Word(FBlockWriter->HandBytes(ABytes));
        return;
    }
    IoFlush();
    if (FIoErrorNo == 0)
        FIoErrorNo = Word(FkvnFile->WriteBytes(ABytes));
    ABytes.resize(0);
}

void TIoDataTypes::SetWriteBuffered(bool AOn)
{
    if (!AOn)
        IoFlush();
    FWriteBuffered = AOn;
}
