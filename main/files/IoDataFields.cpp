/*
 * Keeps the description of each record kind, its codes, separators and fields, together with the
 * field values of the record being read or written. A line is cut into values either directly by
 * NewDecodeFieldData or ahead of time by CutLineValues, whose result ReferLineValues then hands to
 * the fields. To save copies a field may hold just a view into the line, so the line must live
 * until KeepLineValues or a copy secures the value. Callers get values through GetDecodedData,
 * which unescapes and maps them, and set them through SetDecodedData, which does the reverse.
 * ReInitDecodedValue resets the fields between records.
 */
#include "files/IoDataFields.h"

#include "files/DefinitionText.h"
#include "files/IoDataMaps.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

// Written for "##" in a code, and looked for at the front of the field separator in
// UpdateSaveTexts.
const String CrLf = QStringLiteral("\r\n");

// "##" means a line break and a value holding "NoData" the write-nothing mark.
String ExpandSaveCode(const String& AValue)
{
    if (IsBlank(AValue))
        return AValue;
    // Tested before the line breaks: a value with "NoData" anywhere in it becomes the mark as a
    // whole, whatever else it holds. The test minds case.
    if (AValue.contains(QLatin1String("NoData")))
        return NoDataMark;
    // "A##B" becomes A, CR LF, B; the caller's text stays as it was.
    String value = AValue;
    return value.replace(QLatin1String("##"), CrLf);
}

// The six orders of the coordinate fields: slot X, Y, Z take the field defined as X (0), Y (1)
// or Z (2). Reading and writing use the same table.
constexpr std::array<std::array<int, 3>, 6> AxisOrders = {{
    {0, 1, 2},
    {1, 0, 2},
    {0, 2, 1},
    {2, 1, 0},
    {1, 2, 0},
    {2, 0, 1},
}};

// In the order of the slots of AxisOrders: place 0 is X, 1 is Y and 2 is Z. RotateXYZ uses one
// counter for both tables.
constexpr std::array<TDataFieldDefs, 3> AxisKinds = {df_X1Pos, df_Y1Pos, df_Z1Pos};

// Lengthens or shortens the run of Variant at the front of a code. With Variant '#', "##A" becomes
// "###A" for 1 and "#A" for -1. A code that does not begin with Variant stays as it is.
void ModifyCode(String& ACode, QChar Variant, int ModifyNo)
{
    const int steps = ModifyNo < 0 ? -ModifyNo : ModifyNo;
    // The start is tested before each step, so removing ends with the run: -5 on "##A" gives "A"
    // and takes nothing more.
    for (int i = 0; i < steps && ACode.startsWith(Variant); ++i) {
        if (ModifyNo > 0)
            ACode.prepend(Variant);
        else
            ACode.remove(0, 1);
    }
}

} // namespace

// --- TIoDecodeData ----------------------------------------------------------------------------

void TIoDecodeData::SetCommandStartCode(const String& Value)
{
    // The upper-case form and the save texts are derived from the start code and are renewed with
    // it.
    FCommandStartCode = Value;
    FUpperCommandStartCode = Value.toUpper();
    UpdateSaveTexts();
}

// Puts together the texts a save writes around a record, so that they need not be joined per
// record. Whatever changes one of the parts has to call this again.
void TIoDecodeData::UpdateSaveTexts()
{
    // The mark suppresses the command separator along with the code. Otherwise a blank save code
    // falls back to the code used for reading.
    FSaveStartText =
        FSaveStartCode == NoDataMark
            ? String()
            : (IsBlank(FSaveStartCode) ? FCommandStartCode : FSaveStartCode) + FCommandSeperator;
    // The save's own end code comes first, then the reading one, then nothing. The last branch
    // makes the whole expression a temporary, which the reference keeps alive to the end of the
    // method.
    const String& end = !IsBlank(FSaveEndCode)      ? FSaveEndCode
                        : !IsBlank(FCommandEndCode) ? FCommandEndCode
                                                    : String();
    FSaveEndText = end + FCommandEnd;
    // True when fields are separated by line breaks, or when the record has an end code that is
    // not blank.
    FEndCodeDecides = FFieldSeperator.startsWith(CrLf) || !IsBlank(FCommandEndCode);
}

void TIoDecodeData::SetDecodeData(const String& ACommandStartCode, const String& ACommandEndCode,
                                  const String& ACodeSeparator, const String& AFieldSeperator,
                                  const String& AFieldsEnd, const String& ACommandSeperator,
                                  const String& ACommandEnd, const String& ASaveStartCode,
                                  const String& ASaveEndCode, const String& AFileExtention)
{
    // This already builds the save texts, but from the old separators and codes; the call at the
    // end builds them again from the new ones.
    SetCommandStartCode(ACommandStartCode);
    FCommandEndCode = ACommandEndCode;
    FCodeSeparator = ExpandSaveCode(ACodeSeparator);
    FFieldSeperator = AFieldSeperator;
    FFieldsEnd = AFieldsEnd;
    FCommandSeperator = ACommandSeperator;
    FCommandEnd = ACommandEnd;
    FSaveStartCode = ExpandSaveCode(ASaveStartCode);
    FSaveEndCode = ExpandSaveCode(ASaveEndCode);
    FFileExtention = AFileExtention;
    // "PRO" and ".PRO" both end up as ".PRO"; a blank extension gets no dot.
    if (!IsBlank(FFileExtention) && !FFileExtention.startsWith(u'.'))
        FFileExtention.prepend(u'.');
    // Needs the upper-case start code set by the first step of this method.
    FUpperComAndSep = FUpperCommandStartCode + FFieldSeperator;
    UpdateSaveTexts();
}

// --- TIoDataField -----------------------------------------------------------------------------

void TIoDataField::SetDecodedValue(const String& Value)
{
    // The temporary copy selects the overload below; passing Value itself would call this method
    // again without end.
    SetDecodedValue(String(Value));
}

// A list field collects its values one after the other and leaves its single value alone; any
// other field replaces what it had.
void TIoDataField::SetDecodedValue(String&& Value)
{
    if (FDecodeList) {
        if (!FDecodeValueList) {
            // A list made here changes what the field holds, so the write form is renewed with it.
            FDecodeValueList = std::make_unique<TStringList>();
            UpdateWriteForm();
        }
        FDecodeValueList->Add(Value);
    } else {
        FDecodedValue = std::move(Value);
        // Without this the field would go on answering with the view of the line instead of the
        // text just set.
        FInLine = false;
        FAtDefault = false;
    }
}

namespace {

// Replaces ATarget's text by ASize units written by AFill, in ATarget's own memory when it holds
// it alone and it is large enough (a value shared with a default or a caller is left to them).
template <typename TFill> void FillInPlace(String& ATarget, qsizetype ASize, TFill AFill)
{
    // Resizing a shared text would first copy the old contents, which are about to be overwritten.
    // The new memory has room for 16 units or more, so that short values of later records fit
    // without another allocation. The text AFill reads must not lie in ATarget, whose memory may
    // be replaced here.
    if (!ATarget.isDetached()) {
        String own;
        own.reserve(std::max<qsizetype>(ASize, 16));
        ATarget = std::move(own);
    }
    // Units gained by growing are not initialised, so AFill has to write all ASize of them.
    ATarget.resize(ASize);
    AFill(ATarget.data());
}

} // namespace

// Copies the value, unlike a view into the line, so the line may change or go afterwards.
void TIoDataField::AssignDecodedValue(QStringView Value)
{
    // List entries are strings of their own, so there is no memory of the field to use again.
    if (FDecodeList) {
        SetDecodedValue(Value.toString());
        return;
    }
    FillInPlace(FDecodedValue, Value.size(),
                [&](QChar* ATo) { std::copy(Value.begin(), Value.end(), ATo); });
    FInLine = false;
    FAtDefault = false;
}

// Turns the view into a text of the field's own while the memory it points to still exists. It is
// const because the value stays the same and only its storage changes.
void TIoDataField::CopyLineValue() const
{
    FillInPlace(FDecodedValue, FLineValue.size(),
                [&](QChar* ATo) { std::copy(FLineValue.begin(), FLineValue.end(), ATo); });
    FInLine = false;
}

// Sets the value to the decimal text of a number without allocating: the digits go into FDigits,
// and the field refers to them as if they stood in a line. 1234567 is written from the back as 67,
// 45, 23 and a single 1.
void TIoDataField::PutDigits(qint64 Value)
{
    if (FDecodeList) {
        SetDecodedValue(String::number(Value));
        return;
    }
    // The digits from the last, two at a time, into the end of FDigits; 32-bit division for
    // the numbers that fit, which are nearly all.
    static constexpr auto Pairs = [] {
        // Entry 47 holds the units '4' and '7', so one division by 100 yields two digits.
        std::array<std::array<char16_t, 2>, 100> pairs{};
        for (int i = 0; i < 100; ++i)
            pairs[std::size_t(i)] = {char16_t(u'0' + i / 10), char16_t(u'0' + i % 10)};
        return pairs;
    }();
    const auto putPair = [](char16_t* AAt, std::size_t ATwo) {
        std::memcpy(AAt, Pairs[ATwo].data(), sizeof(Pairs[ATwo]));
    };
    // Negated as an unsigned number, since the smallest qint64 has no positive counterpart and
    // negating it directly would overflow.
    quint64 rest = Value < 0 ? 0 - quint64(Value) : quint64(Value);
    char16_t* const end = FDigits + std::size(FDigits);
    char16_t* at = end;
    // Runs until the rest fits 32 bits: 5000000000 takes one step, which writes "00" and leaves
    // 50000000.
    for (; rest > 0xFFFFFFFFu; rest /= 100) {
        at -= 2;
        putPair(at, std::size_t(rest % 100));
    }
    auto small = std::uint32_t(rest);
    for (; small >= 100; small /= 100) {
        at -= 2;
        putPair(at, small % 100);
    }
    // One or two digits are left. A single one must not go through the pair table, which would put
    // a zero in front; the number 0 itself also ends here and gives "0".
    if (small >= 10) {
        at -= 2;
        putPair(at, small);
    } else {
        *--at = char16_t(u'0' + small);
    }
    if (Value < 0)
        *--at = u'-';
    // The view points into this object, so it holds until the next PutDigits or the end of the
    // field. A copied field must not take it over; CopyField secures the text first.
    FLineValue = QStringView(at, end - at);
    FInLine = true;
    FLineWhole = NoLineWhole;
    FAtDefault = false;
}

// Switching off keeps the collected values, so a list can be switched off for a moment and on
// again without loss.
void TIoDataField::SetDecodeList(bool Value)
{
    FDecodeList = Value;
    if (Value && !FDecodeValueList)
        FDecodeValueList = std::make_unique<TStringList>();
    UpdateWriteForm();
}

String TIoDataField::GetDecodedListValue(int ACount) const
{
    // The index counts from 0. A field that is no list, or an index outside it, gives the single
    // value instead.
    if (FDecodeList && FDecodeValueList && ACount >= 0 && ACount < FDecodeValueList->Count())
        return FDecodeValueList->Strings(ACount);
    return DecodedValue();
}

// Blank or exactly "0"; "0.0" and "00" do not count as zero.
bool TIoDataField::ValueIsZero() const
{
    const String& value = DecodedValue();
    return IsBlank(value) || value == u'0';
}

// The value as the program uses it: control characters unescaped first, then translated by the
// field's map if mapping is on.
String TIoDataField::GetDecodedData(bool MappingOn) const
{
    // A plain value still in the reader's line becomes its text in one copy; an empty one an
    // empty (not null) text without any.
    if (FInLine && !FAtDefault && (!MappingOn || !FFieldDataMap) && !HoldsEscapes(FLineValue))
        return FLineValue.isEmpty() ? String(FLineValue.data(), 0) : FLineValue.toString();
    const String& current = DecodedValue();
    String value = UnescapeControlChars(current);
    if (!MappingOn || !FFieldDataMap) {
        // A text of its own size: sharing the value's memory would make the next record copy
        // it, and the caller would keep memory sized for the longest value read so far.
        if (value.isSharedWith(current) && !current.isSharedWith(FDefaultValue))
            value = String(value.constData(), value.size());
        return value;
    }
    // Running text is mapped by MapCharCode, other kinds by MapData with the default at hand. The
    // last argument gives the direction: true here, false in SetDecodedData.
    if (Fdf_FieldType == df_TheText)
        return FFieldDataMap->MapCharCode(value, true);
    return FFieldDataMap->MapData(value, FDefaultValue, true);
}

// Runs the steps of GetDecodedData backwards: mapped first, escaped last, because the map works on
// unescaped text.
void TIoDataField::SetDecodedData(const String& AValue, bool MappingOn)
{
    String value = AValue;
    if (MappingOn && FFieldDataMap) {
        if (Fdf_FieldType == df_TheText)
            value = FFieldDataMap->MapCharCode(value, false);
        else
            value = FFieldDataMap->MapData(value, FDefaultValue, false);
    }
    SetDecodedValue(EscapeControlChars(value));
}

// The map's layout input for the current value; empty when mapping is off or the field has no map.
String TIoDataField::GetMapToLayInData(bool MappingOn) const
{
    if (!MappingOn || !FFieldDataMap)
        return String();
    return FFieldDataMap->GetMapToLayIn(UnescapeControlChars(DecodedValue()));
}

void TIoDataField::ModifyFieldCode(QChar Variant, int ModifyNo)
{
    ModifyCode(FFieldCode, Variant, ModifyNo);
    UpdateWriteForm();
}

// The caller owns the new field. Values are duplicated, but the map is the same object for both.
TIoDataField* TIoDataField::CopyField() const
{
    auto* copy = new TIoDataField;
    copy->FFieldCode = FFieldCode;
    copy->FFieldNo = FFieldNo;
    copy->FScaleValue = FScaleValue;
    copy->FKeepValue = FKeepValue;
    copy->FOptional = FOptional;
    copy->Fdf_FieldType = Fdf_FieldType;
    copy->FFieldDataMap = FFieldDataMap;
    copy->FDefaultValue = FDefaultValue;
    copy->FZeroDefault = FZeroDefault;
    // A view into the line or into this field's FDigits would not be valid for the copy, so the
    // value becomes a text before it is taken over.
    KeepLineValue();
    copy->FDecodedValue = FDecodedValue;
    copy->FAtDefault = FAtDefault;
    copy->FDecodeList = FDecodeList;
    if (FDecodeValueList) {
        copy->FDecodeValueList = std::make_unique<TStringList>();
        copy->FDecodeValueList->Assign(FDecodeValueList.get());
    }
    // Comes last, after the code and the list settings it may depend on have been copied.
    copy->UpdateWriteForm();
    return copy;
}

// --- TIoDataFields ----------------------------------------------------------------------------

TIoDataField* TIoDataFields::InsertDataField(const String& AFieldCode, const String& AFieldNo,
                                             const String& AScaleValue, const String& AKeepValue,
                                             const String& ADefaultValue,
                                             const String& AOptionalValue,
                                             TDataFieldDefs Adf_FieldType, double ProjectScale,
                                             QChar /*FalseTrueSeperator*/)
{
    // Builds a field from the texts of a definition line. The order of the calls gives the order
    // of the values in a record line, since the cutting hands value n to field n.
    auto* field = new TIoDataField;
    field->SetFieldCode(AFieldCode);
    int number = -1;
    // A text that is no number gives -1.
    field->SetFieldNo(TryStrToInt(Trim(AFieldNo), number) ? number : -1);
    double scale = 0;
    // Without a readable factor the field keeps its initial scale. With "2" and a project scale of
    // 0.5, a pen width gets 1, while a kind that is no length gets 2.
    if (!IsBlank(AScaleValue) && TryTextToFloatDot(Trim(AScaleValue), scale)) {
        if (IsLengthFieldKind(Adf_FieldType))
            scale *= ProjectScale;
        field->SetScaleValue(scale);
    }
    field->SetKeepValue(Trim(AKeepValue).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0);
    // The default is set while the field is still a single value. After SetDecodeList it would be
    // added to the list as a first entry.
    field->SetDefaultValue(ADefaultValue);
    field->SetDecodedValue(ADefaultValue);
    // One text carries both switches: "Y" for optional, "L" for a list, "YL" for both. Only
    // capitals count here, unlike for the keep value above.
    field->SetOptional(AOptionalValue.contains(u'Y'));
    field->SetDecodeList(AOptionalValue.contains(u'L'));
    field->Setdf_FieldType(Adf_FieldType);
    Add(field);
    // Needs the kind set above, as the field is entered under it.
    IndexField(field);
    return field;
}

// Looks at the kinds of the fields themselves and not at FIndexList, so a rotation by RotateXYZ
// does not change the answer.
bool TIoDataFields::FieldTypeExists(TDataFieldDefs AKind) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->df_FieldType() == AKind)
            return true;
    return false;
}

// The default as it was defined, neither unescaped nor mapped; empty when the record has no such
// field.
String TIoDataFields::GetDefaultValue(TDataFieldDefs AKind) const
{
    const TIoDataField* field = FindFieldType(AKind);
    return field ? field->DefaultValue() : String();
}

String TIoDataFields::GetDecodedValue(TDataFieldDefs AKind) const
{
    const TIoDataField* field = FindFieldType(AKind);
    return field ? field->GetDecodedData(FMappingOn) : String();
}

// A kind the record does not have is ignored.
void TIoDataFields::SetDecodedValue(const String& AValue, TDataFieldDefs AKind)
{
    if (TIoDataField* field = FindFieldType(AKind))
        field->SetDecodedData(AValue, FMappingOn);
}

// List entries are unescaped but not mapped, whatever FMappingOn says.
String TIoDataFields::GetDecodedListValue(TDataFieldDefs AKind, int ACount) const
{
    const TIoDataField* field = FindFieldType(AKind);
    return field ? UnescapeControlChars(field->GetDecodedListValue(ACount)) : String();
}

// A count of 1 or less makes the field a single value again.
void TIoDataFields::SetDecodedList(TDataFieldDefs AKind, int ACount)
{
    if (TIoDataField* field = FindFieldType(AKind))
        field->SetDecodeList(ACount > 1);
}

// 0 for a field that is no list, even though it holds a value.
int TIoDataFields::GetDecodeListCount(TDataFieldDefs AKind) const
{
    const TIoDataField* field = FindFieldType(AKind);
    return field && field->DecodeList() ? field->DecodeListCount() : 0;
}

String TIoDataFields::GetMapToLayInValue(TDataFieldDefs AKind) const
{
    const TIoDataField* field = FindFieldType(AKind);
    return field ? field->GetMapToLayInData(FMappingOn) : String();
}

// Takes the field's own code off the front of its value, in any case of letters: with the code
// "X", "x12.5" becomes "12.5".
void TIoDataFields::RemoveFieldCodeValue(TDataFieldDefs AKind)
{
    TIoDataField* field = FindFieldType(AKind);
    if (!field || IsBlank(field->FieldCode()))
        return;
    const String& value = field->DecodedValue();
    if (value.startsWith(field->FieldCode(), Qt::CaseInsensitive)) {
        // With the list on, SetDecodedValue would add the shortened text as another entry instead
        // of replacing the value, so the list is off for that one call.
        const bool list = field->DecodeList();
        field->SetDecodeList(false);
        field->SetDecodedValue(value.mid(field->FieldCode().size()));
        field->SetDecodeList(list);
    }
}

bool TIoDataFields::ReInitDecodedValue(int RestoreCommand)
{
    // Every record closed resets all its fields: the list is read once (no reset changes it).
    void* const* fields = List();
    bool inLine = false;
    // The reset stands left of the "||" on purpose: the other way round, the first true answer
    // would skip the reset of all remaining fields.
    for (int i = 0, count = Count(); i < count; ++i)
        inLine =
            static_cast<TIoDataField*>(fields[i])->RestoreDecodedValue(RestoreCommand) || inLine;
    return inLine;
}

void TIoDataFields::CopyIoDataField(const TIoDataField* AIoDataField)
{
    TIoDataField* copy = AIoDataField->CopyField();
    Add(copy);
    IndexField(copy);
}

// The caller owns the copy. Its fields are indexed afresh by their kinds, and FXYZCode is not
// taken over.
TIoDataFields* TIoDataFields::CopyIoDataFields() const
{
    auto* copy = new TIoDataFields;
    for (int i = 0; i < Count(); ++i)
        copy->CopyIoDataField(Items(i));
    copy->FMappingOn = FMappingOn;
    return copy;
}

void TIoDataFields::ModifyFieldCodes(QChar Variant, int ModifyNo)
{
    for (int i = 0; i < Count(); ++i)
        Items(i)->ModifyFieldCode(Variant, ModifyNo);
}

// A rotation needs a field for all three axes; MakeXYZCopy asks here first.
bool TIoDataFields::XYZFound() const
{
    return FieldTypeExists(df_X1Pos) && FieldTypeExists(df_Y1Pos) && FieldTypeExists(df_Z1Pos);
}

// Chooses which field answers for X, Y and Z. Only FIndexList changes: the fields keep their
// places, so the columns of a line do too. With code 1 the X slot takes the field defined as Y, Y
// takes the one defined as X, and Z stays.
void TIoDataFields::RotateXYZ(int AXYZCode, bool SetCodes, const TIoDataFields* ADefined)
{
    // Fields are matched by position below, so both lists must have the same length.
    if (!ADefined || ADefined->Count() != Count())
        return;
    // All three are found before any slot is written; a missing axis leaves the index untouched.
    std::array<TIoDataField*, 3> defined{};
    for (std::size_t axis = 0; axis < AxisKinds.size(); ++axis) {
        // The place is looked up in the unrotated copy. This list's own index may be rotated
        // already, and a second rotation would then build on the first.
        const int position = ADefined->IndexOf(ADefined->FindFieldType(AxisKinds[axis]));
        if (position < 0)
            return;
        defined[axis] = Items(position);
    }
    // With SetCodes off, or a code outside 0 to 5, order 0 applies and puts back the defined axes.
    const int code = SetCodes && AXYZCode >= 0 && AXYZCode < int(AxisOrders.size()) ? AXYZCode : 0;
    for (std::size_t axis = 0; axis < AxisKinds.size(); ++axis)
        FIndexList[AxisKinds[axis]] = defined[AxisOrders[code][axis]];
    FXYZCode = code;
}

// To be called before the line's memory goes. ALine must be a view into AMemory, which is the
// string kept.
void TIoDataFields::KeepLineValues(QStringView ALine, const String& AMemory) const
{
    // One reference to the line instead of a copy of each value: a record open over several
    // lines (symbol, polyline, page) meets this at every line it spans.
    void* const* fields = List();
    bool inLine = false;
    for (int n = 0, count = Count(); n < count; ++n) {
        // A value in this line stays a view. One that lies elsewhere, say in an earlier line, is
        // copied now, because FKeptLine holds one memory and may let go of the other below.
        const auto* field = static_cast<const TIoDataField*>(fields[n]);
        if (field->ValueInLine(ALine))
            inLine = true;
        else
            field->KeepLineValue();
    }
    // Lines of one block share its memory: the reference held may be to it already.
    if (!inLine)
        FKeptLine.clear();
    else if (!FKeptLine.isSharedWith(AMemory))
        KeepText(FKeptLine, AMemory);
}

namespace {

// Cuts the values of a record line from AFrom (the start code's length) on: past the command
// separator S (when not null), then values apart by runs of F, a value in double or single
// quotes taken whole, a doubled single quote inside single quotes standing for one. ASink takes
// each value (Value(n, from, size)) for the first ACount fields, and DropUnit(at, line, size)
// drops the second quote of a doubled pair from the line (false: it cannot, and the cutting
// stops, answering false). The line's size after the drops is left in ASize.
template <typename TSink>
bool CutValues(const char16_t* ALine, qsizetype& ASize, qsizetype AFrom, char16_t S, char16_t F,
               int ACount, TSink& ASink)
{
    const char16_t* line = ALine;
    qsizetype L = ASize;
    qsizetype p = AFrom;
    // With a null S the values begin right at AFrom. If S is given but missing in the line, p
    // reaches the end and no value is cut.
    if (S != 0) {
        while (p < L && line[p] != S)
            ++p;
        if (p < L)
            ++p;
    }
    // Pointers, and a field's first unit tested once: most values are a digit or two, so the
    // loop's own steps are most of the work.
    const char16_t* end = line + L;
    // AFrom may be larger than the line; the pointer must not pass its end.
    const char16_t* c = line + std::min(p, L);
    // Fields beyond the last value get no call and keep what they hold.
    for (int n = 0; c < end && n < ACount; ++n) {
        // Skips the whole run, so "1,,22" gives "1" and "22". A line ending in separators leaves c
        // at the end and gives one more, empty value. The end is tested before the next unit is
        // read.
        while (*c == F && ++c < end) {
        }
        if (c < end && (*c == u'"' || *c == u'\'')) {
            // A quote counts only as the first unit of a value; inside an unquoted one it is plain
            // text.
            const char16_t quote = *c;
            p = c - line;
            qsizetype q = p + 1;
            while (q < L) {
                if (line[q] == quote) {
                    // 'a''b' loses its fourth unit and gives a'b. The step after the drop passes
                    // the quote that stays, which would otherwise end the value.
                    if (quote == u'\'' && q + 1 < L && line[q + 1] == u'\'') {
                        if (!ASink.DropUnit(q + 1, line, L))
                            return false;
                        ++q;
                        continue;
                    }
                    break;
                }
                ++q;
            }
            // Without a closing quote, q stands at the end and the value takes the rest of the
            // line.
            ASink.Value(n, line + p + 1, std::max<qsizetype>(0, std::min(q, L) - p - 1));
            p = q + 1;
            // A drop may have moved or shortened the line, so both pointers are formed anew.
            end = line + L;
            c = line + std::min(p, L);
        } else {
            // The first unit is known not to be F, so the loop moves before it tests.
            const char16_t* from = c;
            if (c < end) {
                do
                    ++c;
                while (c < end && *c != F);
            }
            ASink.Value(n, from, c - from);
        }
    }
    // Reached only when the cutting went through; an aborted one leaves the caller's size as it
    // was.
    ASize = L;
    return true;
}

} // namespace

// With AInLine the fields refer to FileBuffer, which must then stay unchanged until the values are
// used or kept; without it they copy. LineLength comes back smaller by the number of quotes
// dropped.
void TIoDataFields::NewDecodeFieldData(String& FileBuffer, const TIoDecodeData* AIoDecodeData,
                                       int& LineLength, bool AInLine)
{
    // The first unit of each separator is what cuts the line, so neither may be empty.
    const String& commandSeparator = AIoDecodeData->CommandSeperator();
    const String& fieldSeparator = AIoDecodeData->FieldSeperator();
    if (commandSeparator.isEmpty() || fieldSeparator.isEmpty())
        throw EConvertError(QStringLiteral("The record %1 has no command or field separator")
                                .arg(AIoDecodeData->CommandStartCode()));
    // The buffer may be longer than the line or shorter than the given length; the smaller size
    // counts.
    qsizetype L = std::min<qsizetype>(LineLength, FileBuffer.size());
    // Views of earlier values must survive a dropped quote: the buffer is then changed in its
    // own memory, never copied.
    if (AInLine)
        FileBuffer.detach();
    struct TSink {
        String& Buffer;
        void* const* Fields;
        bool InLine;
        void Value(int AN, const char16_t* AFrom, qsizetype ASize) const
        {
            auto* field = static_cast<TIoDataField*>(Fields[AN]);
            const QStringView value(AFrom, ASize);
            if (InLine)
                field->ReferDecodedValue(value);
            else
                field->AssignDecodedValue(value);
        }
        bool DropUnit(qsizetype AAt, const char16_t*& ALine, qsizetype& ASize) const
        {
            // Removing the unit can give the buffer new memory when it is shared, so the line
            // pointer is fetched again. Values cut earlier lie before AAt and do not shift.
            Buffer.remove(AAt, 1);
            ALine = reinterpret_cast<const char16_t*>(std::as_const(Buffer).constData());
            --ASize;
            return true;
        }
    } sink{FileBuffer, List(), AInLine};
    // Read through a constant view: the buffer changes only where a doubled quote is dropped.
    CutValues(reinterpret_cast<const char16_t*>(std::as_const(FileBuffer).constData()), L,
              AIoDecodeData->CommandStartCode().size(), commandSeparator[0].unicode(),
              fieldSeparator[0].unicode(), Count(), sink);
    LineLength = int(L);
}

// Cuts a line without touching any field. Values are appended to AValues, which is not cleared. On
// false the line must be cut by NewDecodeFieldData, and entries added before a doubled quote may
// be left in the vector.
bool CutLineValues(const char16_t* ALine, qsizetype ASize, const TLineCutForm& AForm,
                   std::vector<TLineValue>& AValues)
{
    // Offsets and sizes of 16 bits; the reader cuts longer lines itself.
    if (ASize > 0xFFFF)
        return false;
    struct TSink {
        const char16_t* Line;
        std::vector<TLineValue>& Values;
        void Value(int, const char16_t* AFrom, qsizetype ASize) const
        {
            qlonglong whole = 0;
            const bool plain = ReadPlainDecimal(QStringView(AFrom, ASize), whole, 9);
            // An offset instead of a pointer, so that ReferLineValues can apply it to a string
            // holding the same line elsewhere.
            Values.push_back(
                {quint16(AFrom - Line), quint16(ASize), plain ? qint32(whole) : NoLineWhole});
        }
        // The line is the batch's: a doubled quote is left to the reader.
        static bool DropUnit(qsizetype, const char16_t*&, qsizetype&) { return false; }
    } sink{ALine, AValues};
    return CutValues(ALine, ASize, AForm.StartLength, AForm.CommandSeparator, AForm.FieldSeparator,
                     AForm.Fields, sink);
}

// ALine must have the text that CutLineValues saw, and must outlive the views. ACount may not
// exceed the number of fields, as nothing checks it here.
void TIoDataFields::ReferLineValues(const String& ALine, const TLineValue* AValues, int ACount)
{
    const QChar* line = ALine.constData();
    void* const* fields = List();
    for (int n = 0; n < ACount; ++n) {
        const TLineValue& value = AValues[n];
        static_cast<TIoDataField*>(fields[n])->ReferDecodedValue(
            QStringView(line + value.Offset, value.Length), value.Whole);
    }
}

// --- TIODataType ------------------------------------------------------------------------------

TIODataType::TIODataType(TIo_DataType AKind)
    : Fio_DataType(AKind), FSaveFormat(std::make_unique<TSaveFormat>())
{}

TIODataType::~TIODataType()
{
    // A shared list belongs to another record, which deletes it.
    if (!FDataFieldShare)
        delete FIoDataFields;
    while (FSaveFormat->Count() > 0)
        FSaveFormat->Delete(FSaveFormat->Count() - 1);
}

void TIODataType::InsertDecodeData(const String& ACommandStartCode, const String& ACommandEndCode,
                                   const String& ACodeSeparator, const String& AFieldSeperator,
                                   const String& AFieldsEnd, const String& ACommandSeperator,
                                   const String& ACommandEnd, const String& ASaveStartCode,
                                   const String& ASaveEndCode, const String& AFileExtention)
{
    // The object is made once and refilled by later calls, so pointers to it stay valid. While the
    // codes are swapped, FIoDecodeData is left alone.
    if (!FOwnDecodeData) {
        FOwnDecodeData = std::make_unique<TIoDecodeData>();
        if (!FSwopped)
            FIoDecodeData = FOwnDecodeData.get();
    }
    FOwnDecodeData->SetDecodeData(ACommandStartCode, ACommandEndCode, ACodeSeparator,
                                  AFieldSeperator, AFieldsEnd, ACommandSeperator, ACommandEnd,
                                  ASaveStartCode, ASaveEndCode, AFileExtention);
}

TIoDataField* TIODataType::InsertDataField(const String& AFieldCode, const String& AFieldNo,
                                           const String& AScaleValue, const String& AKeepValue,
                                           const String& ADefaultValue,
                                           const String& AOptionalValue,
                                           TDataFieldDefs Adf_FieldType, double ProjectScale,
                                           QChar FalseTrueSeperator)
{
    // The list is made with the first field, so a record without fields has none, and the methods
    // below test for that.
    if (!FIoDataFields)
        FIoDataFields = new TIoDataFields;
    return FIoDataFields->InsertDataField(AFieldCode, AFieldNo, AScaleValue, AKeepValue,
                                          ADefaultValue, AOptionalValue, Adf_FieldType,
                                          ProjectScale, FalseTrueSeperator);
}

bool TIODataType::ReInitDecodedValues(int RestoreCommand)
{
    // False for a record without fields, as nothing there can refer to a line.
    return FIoDataFields && FIoDataFields->ReInitDecodedValue(RestoreCommand);
}

// Exchanges the reading codes with those of a differing save format; a second call changes them
// back. Without save codes the call does nothing.
void TIODataType::SwopIoDecodeData()
{
    // Also back when the record had no codes of its own, so that a second call always restores.
    if (!FSaveAsIoDecodeData && !FSwopped)
        return;
    std::swap(FIoDecodeData, FSaveAsIoDecodeData);
    FSwopped = !FSwopped;
}

void TIODataType::ModifyCodes(QChar Variant, int ModifyNo)
{
    // Works on the record's own codes and not on FIoDecodeData, so it does not matter whether they
    // are swapped at the moment.
    if (FOwnDecodeData) {
        String code = FOwnDecodeData->CommandEndCode();
        ModifyCode(code, Variant, ModifyNo);
        FOwnDecodeData->SetCommandEndCode(code);
    }
    // Shared fields are left to their owner; otherwise their codes would change once more for each
    // record that uses them.
    if (FIoDataFields && !FDataFieldShare)
        FIoDataFields->ModifyFieldCodes(Variant, ModifyNo);
}

// From here on the record uses the list of another, which must outlive it. The record's own list
// is deleted first, so AFields must not be that list.
void TIODataType::ShareDataFields(TIoDataFields* AFields)
{
    if (!FDataFieldShare)
        delete FIoDataFields;
    FIoDataFields = AFields;
    FDataFieldShare = true;
}

// Keeps the unrotated state as the reference for RotateXYZ. It has to be made after the last field
// is inserted, since a later field makes the counts differ and the rotation then does nothing.
void TIODataType::MakeXYZCopy()
{
    if (FIoDataFields && !FDataFieldShare && FIoDataFields->XYZFound())
        FIoDataFieldsCopy.reset(FIoDataFields->CopyIoDataFields());
}

void TIODataType::RotateXYZ(int AXYZCode, bool SetCodes)
{
    // Does nothing without the copy, so a record lacking one of the three axes is not rotated.
    if (FIoDataFieldsCopy && FIoDataFields && !FDataFieldShare)
        FIoDataFields->RotateXYZ(AXYZCode, SetCodes, FIoDataFieldsCopy.get());
}
