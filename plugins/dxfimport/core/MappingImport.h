#pragma once

// What one import asks of the mapping: a foreign object's host layer, colour, line style, text
// kind, symbol kind, font, text size and text, from the mapping data and fixed rules.

#include "MapFile.h"

#include <QStringList>

// The program's stroke font, which texts of faces the host lacks get.
inline const String StrokeFontName = QStringLiteral("KORVANE");

// Values the import works out while it runs.
struct TInTheProcessAdjustedMapping {
    double Scale = 1.0;
    TPoint3DDouble Offset;
    TPoint3DDouble ClipRectMin, ClipRectMax;
    bool NoClipping = false;
    double PageHeaderScale = 1.0;
    bool IsViewDrawingExtents = false;
    TStringList UnsupportedLayers;
};

// A host colour number's value: red + 256 x green + 65536 x blue.
int KvnPaletteColor(int AKvnColor);
int PackRgb(int ARed, int AGreen, int ABlue);

class TAcadMappingImport {
public:
    explicit TAcadMappingImport(TAcadMapFileDataImport* AMapFileData);
    ~TAcadMappingImport();
    TAcadMappingImport(const TAcadMappingImport&) = delete;
    TAcadMappingImport& operator=(const TAcadMappingImport&) = delete;

    TAcadMapFileDataImport* MapFileData() const { return FMapFileData; }
    TInTheProcessAdjustedMapping& AdjustedMapping() { return FAdjusted; }
    void SetOnWarning(TMapWarningEvent AOnWarning);

    // With "[0]" appended when the tag itself is not mapped.
    TMappedTextType GetTextType(const String& AAttributeTag) const;
    bool GetSymbolType(const String& ABlockName, int& ASymbolType) const;
    bool GetSymbolStateAndAngle(const String& ABlockName, int& ASymbolState,
                                int& ASymbolAngle) const;
    // "TXT" and faces the host lacks become "KORVANE". AHostFonts: the host's text fonts.
    String GetFontName(const String& ATypeFace, const QStringList& AHostFonts) const;
    // AColorIndex 0 by block, 256 by layer; ATrueColor 0xRRGGBB for other indices (-1 none).
    int GetColor(int AColorIndex, int ATrueColor, bool AInsideLibtype) const;
    String GetLayer(const String& ALayer, bool AInsideLibType) const;
    int GetLineType(const String& ALineTypeName, bool AInsideLibType) const;
    void TextMapping(String& ATextString) const;
    double GetMapTextWidthFactor(const String& AFontTypeFace) const;
    // (width, height)
    TPointDouble GetTextSize(const String& AFontTypeFace, double AXScale, double AHeight) const;
    double GetSymbolScaleFactor(double AScaleFactorX, double AScaleFactorY,
                                double AScaleFactorZ) const;
    // "Scale=0" when the file gives 0.
    double ImportScale() const;
    bool SetZToZero() const;

private:
    TAcadMapFileDataImport* FMapFileData;
    TInTheProcessAdjustedMapping FAdjusted;
};

// The built-in line styles of foreign line-type names; 0 for others.
int BuiltInLineStyle(const String& ALineTypeName);
