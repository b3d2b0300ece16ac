/*
 * Answers each question about a foreign object in the same order: the mapping data held in
 * FMapFileData is asked first, and only when it has no answer do the fixed rules here apply.
 * Colours end up in PackRgb whichever way they were found, so every colour leaves in the host's
 * number format. Font names and symbol scales come from fixed rules alone. The object works on the
 * caller's mapping data through a plain pointer, which must be non-null and must outlive it.
 */
#include "MappingImport.h"

#include "ImportUtils.h"

#include <cmath>

namespace {

struct TRgb {
    int R, G, B;
};
constexpr TRgb Palette[16] = {{0, 0, 0},     {255, 0, 0},   {0, 255, 0},     {255, 255, 0},
                              {0, 0, 255},   {255, 0, 255}, {0, 255, 255},   {255, 255, 255},
                              {128, 0, 0},   {0, 128, 0},   {255, 128, 0},   {0, 0, 128},
                              {255, 0, 128}, {0, 128, 255}, {223, 223, 223}, {159, 159, 159}};

} // namespace

int PackRgb(int ARed, int AGreen, int ABlue)
{
    // Checked before packing, because a component of 256 or a negative one would spill into its
    // neighbour's byte.
    for (const int C : {ARed, AGreen, ABlue})
        if (C < 0 || C > 255)
            throw ERangeError(QStringLiteral("Colour component %1 out of range").arg(C));
    // Red is the lowest byte: (255, 128, 0) gives 255 + 256 x 128 = 33023.
    return ARed + 256 * AGreen + 65536 * ABlue;
}

int KvnPaletteColor(int AKvnColor)
{
    // Numbers outside 0 to 15 fall back to entry 0, black, instead of reading past the table.
    const TRgb& C = Palette[AKvnColor >= 0 && AKvnColor < 16 ? AKvnColor : 0];
    return PackRgb(C.R, C.G, C.B);
}

int BuiltInLineStyle(const String& ALineTypeName)
{
    static const std::pair<const char*, int> Table[] = {
        {"SOLID", 0},          {"DASHED", 1},
        {"ACAD_ISO02W100", 1}, {"ACAD_ISO03W100", 39},
        {"ACAD_ISO07W100", 2}, {"ACAD_ISO12W100", 4},
        {"ACAD_ISO13W100", 7}, {"ACAD_ISO14W100", 5},
        {"ACAD_ISO15W100", 8}, {"DASHDOT", 3},
        {"DIVIDE", 4},         {"BOUNDARY", 3},
        {"DASHDOTDOTDOT", 5},  {"DOT", 9},
        {"BORDER", 6},         {"SHIELD", 1}};
    for (const auto& [Name, Style] : Table)
        if (SameTextAscii(ALineTypeName, QLatin1String(Name)))
            return Style;
    // The same value as SOLID, so a caller cannot tell an unknown name from a solid line.
    return 0;
}

TAcadMappingImport::TAcadMappingImport(TAcadMapFileDataImport* AMapFileData)
    : FMapFileData(AMapFileData)
{}

TAcadMappingImport::~TAcadMappingImport()
{
    // Only the pointer is dropped; the mapping data belongs to the caller.
    FMapFileData = nullptr;
}

void TAcadMappingImport::SetOnWarning(TMapWarningEvent AOnWarning)
{
    // The handler is stored in the mapping data itself, so it serves everything that uses that
    // data.
    FMapFileData->OnWarning = std::move(AOnWarning);
}

TMappedTextType TAcadMappingImport::GetTextType(const String& AAttributeTag) const
{
    const TMappedTextType T = FMapFileData->GetTextType(AAttributeTag);
    // A default-constructed result counts as "not mapped"; a tag X is then looked up once more as
    // X[0].
    if (T == TMappedTextType{})
        return FMapFileData->GetTextType(AAttributeTag + QStringLiteral("[0]"));
    return T;
}

bool TAcadMappingImport::GetSymbolType(const String& ABlockName, int& ASymbolType) const
{
    // The mapping data returns type, state and angle in one call; the two not wanted here are
    // thrown away.
    int State = -1, Angle = 0;
    return FMapFileData->GetSymbolType(ABlockName, ASymbolType, State, Angle);
}

bool TAcadMappingImport::GetSymbolStateAndAngle(const String& ABlockName, int& ASymbolState,
                                                int& ASymbolAngle) const
{
    int Type = 0;
    return FMapFileData->GetSymbolType(ABlockName, Type, ASymbolState, ASymbolAngle);
}

String TAcadMappingImport::GetFontName(const String& ATypeFace, const QStringList& AHostFonts) const
{
    const String Default = StrokeFontName;
    if (SameTextAscii(ATypeFace, QStringLiteral("TXT")))
        return Default;
    return AHostFonts.contains(ATypeFace, Qt::CaseInsensitive) ? ATypeFace : Default;
}

int TAcadMappingImport::GetColor(int AColorIndex, int ATrueColor, bool AInsideLibtype) const
{
    int Host = 0;
    // A mapped colour wins over everything, the true colour included. The value found is a palette
    // number and still has to be turned into a colour.
    if (FMapFileData->GetColor(AColorIndex, AInsideLibtype, Host))
        return KvnPaletteColor(Host);
    switch (AColorIndex) {
    case 0:
    case 1:
    case 7:
    case 256:
        return 0;
    case 2:
        return PackRgb(255, 255, 0);
    case 3:
        return PackRgb(0, 255, 0);
    case 4:
        return PackRgb(0, 255, 255);
    case 5:
        return PackRgb(0, 0, 255);
    case 6:
        return PackRgb(255, 0, 255);
    default:
        break;
    }
    // The true colour as red, green and blue.
    const int Rgb = ATrueColor < 0 ? 0 : ATrueColor;
    // The bytes change order: 0xFF8000 is taken apart as 255, 128, 0 and packed as 33023. With no
    // true colour (-1) the result is 0, black.
    return PackRgb((Rgb >> 16) & 0xFF, (Rgb >> 8) & 0xFF, Rgb & 0xFF);
}

String TAcadMappingImport::GetLayer(const String& ALayer, bool AInsideLibType) const
{
    String Mapped;
    if (FMapFileData->GetLayer(ALayer, AInsideLibType, Mapped))
        return Mapped;
    // Inside a library type these two layers yield an empty name; elsewhere they pass through like
    // other names.
    if (AInsideLibType &&
        (SameTextAscii(ALayer, QStringLiteral("BYBLOCK")) || ALayer == QLatin1String("0")))
        return {};
    // Tested after the mapping, so a mapped layer keeps its mapped name even when it is listed as
    // unsupported.
    if (FAdjusted.UnsupportedLayers.IndexOf(ALayer) >= 0)
        return QStringLiteral("#Index255");
    return ALayer;
}

int TAcadMappingImport::GetLineType(const String& ALineTypeName, bool AInsideLibType) const
{
    int Style = 0;
    if (FMapFileData->GetLineType(ALineTypeName, AInsideLibType, Style))
        return Style;
    return BuiltInLineStyle(ALineTypeName);
}

void TAcadMappingImport::TextMapping(String& ATextString) const
{
    FMapFileData->TextMapping(ATextString);
    String& S = ATextString;
    int Handled = 0;
    // Each escape is seven characters, "\U+" and four hex digits: "\U+00D8" becomes one character.
    // The counter ends the loop after 1001 escapes.
    for (qsizetype At = S.indexOf(QLatin1String("\\U+")); At >= 0 && Handled < 1001;
         At = S.indexOf(QLatin1String("\\U+"), At), ++Handled) {
        bool Ok = false;
        const uint Code = S.mid(At + 3, 4).toUInt(&Ok, 16);
        // The length is tested too, since a shorter rest at the end of the text can still be valid
        // hex. Such escapes are removed.
        if (Ok && S.mid(At + 3, 4).size() == 4) {
            S.replace(At, 7, QChar(char16_t(Code)));
            // Steps over the inserted character, so it cannot become part of another escape.
            ++At;
        } else
            S.remove(At, 7);
    }
    // The order matters: "%%%" comes last, so that the "%" it leaves cannot complete another code.
    // Done first, it would turn "%%%%d" into "%%d" and then into a degree sign.
    static const std::pair<const char*, const char*> Replacements[] = {
        {"+00F8", "ø"}, {"+00D8", "Ø"}, {"+00C6", "Æ"}, {"+00E6", "æ"}, {"+00C5", "Å"},
        {"%%p", "±"},   {"%%c", "Ø"},   {"%%d", "°"},   {"%%%", "%"}};
    for (const auto& [From, To] : Replacements)
        S.replace(QString::fromUtf8(From), QString::fromUtf8(To), Qt::CaseInsensitive);
}

double TAcadMappingImport::GetMapTextWidthFactor(const String&) const
{
    // 0 in the mapping data means no factor was given. The type face has no influence.
    return FMapFileData->TextHeightToWidth != 0 ? FMapFileData->TextHeightToWidth : 0.6;
}

TPointDouble TAcadMappingImport::GetTextSize(const String& AFontTypeFace, double AXScale,
                                             double AHeight) const
{
    // With factor 0.6, height 10 and X scale 2 the width is 12; the height is not scaled.
    return {GetMapTextWidthFactor(AFontTypeFace) * AHeight * AXScale, AHeight};
}

double TAcadMappingImport::GetSymbolScaleFactor(double AScaleFactorX, double AScaleFactorY,
                                                double) const
{
    // The first factor other than 1 decides, without its sign: (-2, 3) gives 2 and (1, 3) gives 3.
    // Z is ignored.
    if (AScaleFactorX != 1)
        return std::abs(AScaleFactorX);
    if (AScaleFactorY != 1)
        return std::abs(AScaleFactorY);
    return 1;
}

double TAcadMappingImport::ImportScale() const
{
    if (FMapFileData->ImportScale == 0)
        throw EImportDWGError(QStringLiteral("Scale=0"));
    return FMapFileData->ImportScale;
}

bool TAcadMappingImport::SetZToZero() const
{
    return FMapFileData->SetZToZero;
}
