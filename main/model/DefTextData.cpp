/*
 * Converts a text's drawing attributes to one comma-separated string and back, and uses that
 * string for the default texts and the basic texts kept in the settings. Reading splits the
 * string, checks the numbers against their ranges and only then touches the text; a damaged
 * setting is logged and skipped, so the rest still loads. The settings hook creates the default
 * texts, fills them from the stored strings and installs a builder that produces the strings again
 * from the current texts and settings. Pre-text, visibility, upper case and format are not set on
 * the text itself but travel beside it in TTextDataExtras.
 */
#include "model/DefTextData.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/TextUtils.h"
#include "model/DefTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <array>
#include <limits>

namespace {

// The order is the storage format: FieldNames and the sequence of Add calls in BuildTextDataString
// must follow it, or values are read into the wrong attribute. df_Count is the number of fields,
// not a field.
enum TDataField {
    df_PreText,
    df_Visibility,
    df_Format,
    df_X,
    df_Y,
    df_Z,
    df_Layer,
    df_Pen,
    df_Height,
    df_Width,
    df_Origin,
    df_Direction,
    df_Status,
    df_Outline,
    df_FontNo,
    df_Count
};

constexpr std::array<const char*, df_Count> FieldNames = {
    "pre-text", "visibility", "format", "X",         "Y",      "Z",       "layer",      "pen",
    "height",   "width",      "origin", "direction", "status", "outline", "font number"};

constexpr Integer VisibleBit = 1;
constexpr Integer UpperCaseBit = 2;

// The string's fields split, with a number reader that names the field it fails on.
class TDataFields {
public:
    explicit TDataFields(const String& AData)
    {
        // Must be set before the text is split, so that only commas part the fields and a blank
        // inside a format does not.
        FList.SetStrictDelimiter(true);
        FList.SetCommaText(AData);
        // Fields beyond the known ones are accepted and not read. Past this check every TDataField
        // is a valid index, which Text relies on.
        if (FList.Count() < df_Count)
            throw EConvertError(QStringLiteral("Text data \"%1\" has %2 of its %3 fields")
                                    .arg(AData)
                                    .arg(FList.Count())
                                    .arg(int(df_Count)));
    }

    String Text(TDataField AField) const { return FList.Strings(AField); }

    // Reads 64 bits wide and checks the range before the caller narrows the value. A layer of 300
    // is thus refused instead of turning into 44 in a Byte.
    Int64 Number(TDataField AField, Int64 AMin, Int64 AMax) const
    {
        const String Value = Text(AField).trimmed();
        Int64 V = 0;
        if (!TryStrToInt64(Value, V) || V < AMin || V > AMax)
            throw EConvertError(QStringLiteral("Text data field %1 \"%2\" is not a number from "
                                               "%3 to %4")
                                    .arg(QLatin1String(FieldNames[AField]), Value)
                                    .arg(AMin)
                                    .arg(AMax));
        return V;
    }

private:
    TStringList FList;
};

constexpr Int64 Int32Min = std::numeric_limits<Integer>::min();
constexpr Int64 Int32Max = std::numeric_limits<Integer>::max();

} // namespace

bool ApplyTextDataString(TGdrText& AText, const String& AData, TTextDataExtras& AExtras)
{
    // Nothing stored is not an error: AText and AExtras keep what the caller gave them.
    // FillDefTexts needs this for the article it has just hidden.
    if (IsBlank(AData))
        return false;
    // Everything is read before anything is set, so a damaged string changes nothing.
    const TDataFields F(AData);
    const String PreText = F.Text(df_PreText);
    if (PreText.size() > 1)
        throw EConvertError(
            QStringLiteral("Text data field pre-text \"%1\" is more than one character")
                .arg(PreText));
    // Two flags in one number from 0 to 3: 1 is visible, 2 is upper case but hidden, 3 is both.
    const Integer Visibility = Integer(F.Number(df_Visibility, 0, VisibleBit | UpperCaseBit));
    const T3DLongPoint Pos{Integer(F.Number(df_X, Int32Min, Int32Max)),
                           Integer(F.Number(df_Y, Int32Min, Int32Max)),
                           Integer(F.Number(df_Z, Int32Min, Int32Max))};
    const auto Lay = Byte(F.Number(df_Layer, 0, 255));
    const auto Pen = TColor(F.Number(df_Pen, 0, std::numeric_limits<TColor>::max()));
    const auto Height = Integer(F.Number(df_Height, 1, 65535));
    const auto Width = Integer(F.Number(df_Width, 0, 65535));
    const auto Origin = TTextOrigin(F.Number(df_Origin, to_LB, to_RT));
    const auto Direction = Integer(F.Number(df_Direction, Int32Min, Int32Max));
    const auto Status = Cardinal(F.Number(df_Status, 0, StatusMask));
    const auto Outline = TTextOutLine(F.Number(df_Outline, tb_None, tb_RoundRect));
    const auto FontNo = Integer(F.Number(df_FontNo, 0, 65535));

    // The setters start only after the last check that can refuse a field, so a new checked field
    // belongs above this line.
    AText.SetPosition(Pos);
    AText.SetLay(Lay);
    AText.SetPenIndex(Pen);
    AText.SetHeight(Height);
    AText.SetWidth(Width);
    AText.SetOrigin(Origin);
    AText.SetDirection(Direction);
    AText.SetStatus(Status);
    AText.SetTextOutLine(Outline);
    AText.SetFontNo(FontNo);
    // The counterpart of BuildTextDataString, which writes a blank pre-text as an empty field: a
    // space is stored as nothing and comes back as a space.
    AExtras.PreText = PreText.isEmpty() ? QChar(u' ') : PreText[0];
    AExtras.Visible = (Visibility & VisibleBit) != 0;
    AExtras.UpperCase = (Visibility & UpperCaseBit) != 0;
    // Free text without a check, so it can be read this late; the constructor of TDataFields has
    // made sure that the field exists.
    AExtras.Format = F.Text(df_Format);
    return true;
}

bool ApplyTextDataString(TGdrText& AText, const String& AData)
{
    // For callers whose texts have no use for the extras; these fields are still checked, so a bad
    // visibility refuses the whole string here too.
    TTextDataExtras Ignored;
    return ApplyTextDataString(AText, AData, Ignored);
}

String BuildTextDataString(const TGdrText& AText, const TTextDataExtras& AExtras)
{
    const T3DLongPoint P = AText.Position();
    TStringList L;
    L.SetStrictDelimiter(true);
    L.Add(AExtras.PreText.isSpace() || AExtras.PreText.isNull() ? String()
                                                                : String(AExtras.PreText));
    L.Add(String::number((AExtras.Visible ? VisibleBit : 0) |
                         (AExtras.UpperCase ? UpperCaseBit : 0)));
    L.Add(AExtras.Format);
    // The numbers from df_X to df_FontNo in the order of the enumeration. They are widened to
    // Int64 because the list needs a single type for values of different widths.
    for (const Int64 V :
         {Int64(P.X), Int64(P.Y), Int64(P.Z), Int64(AText.Lay()), Int64(AText.PenIndex()),
          Int64(AText.Height()), Int64(AText.StoredWidth()), Int64(AText.Origin()),
          Int64(AText.Direction()), Int64(AText.Status()), Int64(AText.TextOutLine()),
          Int64(AText.FontNo())})
        L.Add(String::number(V));
    return L.CommaText();
}

String BuildTextDataString(const TGdrText& AText)
{
    return BuildTextDataString(AText, TTextDataExtras{});
}

// ---------------------------------------------------------------------------------------------
// The settings' texts

namespace {

void ReportDamagedSetting(const TDefsObject& ADefs, const String& ASection, const String& AKey,
                          const Exception& AError)
{
    LogMessage(QStringLiteral("%1 [%2] %3: %4; the value is ignored")
                   .arg(ADefs.UserFileName(), ASection, AKey, AError.Message()));
}

// The pre-text character of the reference types (blank for the others).
QChar RefPreText(TDefsObject& ADefs, TMainTextType AType)
{
    switch (AType) {
    case tt_SignalRef:
        return ADefs.SignalRefPreText();
    case tt_SingleRef:
        return ADefs.SymbolRefPreText();
    case tt_MultiRef:
        return ADefs.CrossRefPreText();
    default:
        return u' ';
    }
}

TTextDataExtras SettingsExtras(TDefsObject& ADefs, TMainTextType AType)
{
    // Apart from the pre-text, these are the values FillDefTexts stored in the settings. They are
    // read anew on each call, so a later change to them reaches the next string built.
    TTextDataExtras E;
    E.PreText = RefPreText(ADefs, AType);
    E.Visible = ADefs.VisibleTexts()[AType];
    E.UpperCase = ADefs.UpperCaseTexts()[AType];
    E.Format = ADefs.GetTextFormats(AType);
    return E;
}

void FillDefTexts(TDefsObject& ADefs, TDefTexts& ATexts)
{
    // Type 0 has no default text and is left out. The key in the log message counts from 0, so
    // type 1 is reported as DefText0.
    for (int I = 1; I < MainTextTypeCount; ++I) {
        const auto Type = TMainTextType(I);
        // Made anew for each type: after a blank or damaged string it still holds its defaults,
        // and those are what the settings receive below.
        TTextDataExtras E;
        // Without a standard of the user's, a new article is hidden: a diagram shows what a
        // device is and does, its article belongs to the parts list.
        if (Type == tt_SymbolArticle && IsBlank(ADefs.DefTextData(Type)))
            ATexts.GetText(Type)->SetInvisible(true);
        // Caught inside the loop so that one damaged string costs only its own type; the remaining
        // texts are still read.
        try {
            ApplyTextDataString(*ATexts.GetText(Type), ADefs.DefTextData(Type), E);
        } catch (const Exception& Error) {
            ReportDamagedSetting(ADefs, QStringLiteral("DefaultTextData"),
                                 QStringLiteral("DefText") + String::number(I - 1), Error);
        }
        // The reference pre-texts are read from [PreTexts], which SaveTextDataSection writes
        // with the string.
        ADefs.VisibleTexts()[Type] = E.Visible;
        ADefs.UpperCaseTexts()[Type] = E.UpperCase;
        ADefs.SetTextFormats(Type, E.Format);
    }
}

} // namespace

TSettingsHook DefTextsSettingsHook()
{
    return {[](TDefsObject& ADefs) {
                auto* Texts = new TDefTexts;
                // Ownership passes to the settings, together with the way to delete the object,
                // before the filling starts. From here on Texts is only borrowed.
                ADefs.SetTexts({Texts, [](TDefTexts* T) { delete T; }});
                FillDefTexts(ADefs, *Texts);
                // The builder holds ADefs by reference and so must not outlive it. It fetches the
                // texts on each call instead of keeping the pointer, which lets it notice when
                // they are gone.
                ADefs.SetTextDataBuilder([&ADefs](TMainTextType AType) {
                    // Texts taken away again: the raw string the settings hold.
                    if (!ADefs.Texts())
                        return ADefs.DefTextData(AType);
                    return BuildTextDataString(*ADefs.Texts()->GetText(AType),
                                               SettingsExtras(ADefs, AType));
                });
            },
            {}};
}

// ---------------------------------------------------------------------------------------------
// Basic texts of [LastUsed]

namespace {

// True only when the text was set. A nil text, a blank setting and a damaged one all give false
// and change nothing, but only the damaged one is logged; callers can prepare the text with their
// own defaults first.
bool ReadBasicText(TDefsObject& ADefs, TKvnKey AKey, TGdrText* AText)
{
    if (!AText)
        return false;
    try {
        return ApplyTextDataString(*AText, ADefs.GetStr(AKey));
    } catch (const Exception& Error) {
        // The table row supplies the section and key names, so that the log message points to the
        // entry in the user's file.
        const TKvnInitData& Row = KvnInitData(AKey);
        ReportDamagedSetting(ADefs, QLatin1String(Row.Section), QLatin1String(Row.Key), Error);
        return false;
    }
}

bool SaveBasicText(TDefsObject& ADefs, TKvnKey AKey, const TGdrText* AText)
{
    // The extras are written with their defaults, since ReadBasicText discards them. A nil text
    // gives false without touching the setting; otherwise the result is that of SetStr.
    return AText && ADefs.SetStr(AKey, BuildTextDataString(*AText));
}

} // namespace

// Each reader from here on shares its key with the Save function of the same text. The two must
// keep using the same key, or a saved text is not found again.
bool ReadCloudText(TDefsObject& ADefs, TGdrText* AText)
{
    return ReadBasicText(ADefs, kk_CloudText, AText);
}

bool ReadMeasureText(TDefsObject& ADefs, TGdrText* AText)
{
    return ReadBasicText(ADefs, kk_MeasureText, AText);
}

bool ReadRefFrameText(TDefsObject& ADefs, TGdrText* AText)
{
    return ReadBasicText(ADefs, kk_RefFrameText, AText);
}

bool ReadRefFuncDescText(TDefsObject& ADefs, TGdrText* AText)
{
    return ReadBasicText(ADefs, kk_RefFuncDescText, AText);
}

bool ReadRefLocDescText(TDefsObject& ADefs, TGdrText* AText)
{
    return ReadBasicText(ADefs, kk_RefLocDescText, AText);
}

bool ReadRefProdDescText(TDefsObject& ADefs, TGdrText* AText)
{
    return ReadBasicText(ADefs, kk_RefProdDescText, AText);
}

// The savers write the format that ApplyTextDataString parses, so what they store passes through
// the same range checks when it is next read.
bool SaveCloudText(TDefsObject& ADefs, const TGdrText* AText)
{
    return SaveBasicText(ADefs, kk_CloudText, AText);
}

bool SaveMeasureText(TDefsObject& ADefs, const TGdrText* AText)
{
    return SaveBasicText(ADefs, kk_MeasureText, AText);
}

bool SaveRefFrameText(TDefsObject& ADefs, const TGdrText* AText)
{
    return SaveBasicText(ADefs, kk_RefFrameText, AText);
}

bool SaveRefFuncDescText(TDefsObject& ADefs, const TGdrText* AText)
{
    return SaveBasicText(ADefs, kk_RefFuncDescText, AText);
}

bool SaveRefLocDescText(TDefsObject& ADefs, const TGdrText* AText)
{
    return SaveBasicText(ADefs, kk_RefLocDescText, AText);
}

bool SaveRefProdDescText(TDefsObject& ADefs, const TGdrText* AText)
{
    return SaveBasicText(ADefs, kk_RefProdDescText, AText);
}
