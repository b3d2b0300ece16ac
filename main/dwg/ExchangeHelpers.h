#pragma once

// Small routines the DWG/DXF export and the post-import conversion share.

#include "dxf/DwgTypes.h"
#include "foundation/Geometry.h"
#include "model/ModelTypes.h"

#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class TACADDrawing;
class TACadMap;
class TDrawControl;
class TDrawing;
class TGdrLibType;
class TGdrSymbol;
class TIoDataMaps;

// One entry of the block-name table: a block handle of the target drawing and its name.
struct TWSObjectList {
    String APtr;
    String AName;
};

// The block names of one target drawing, in insertion order; names and handles compare exactly,
// every search takes the first match.
class TWideStringList {
public:
    void InsertWideString(const String& AWideString, const String& AStr);
    int FindWideString(const String& AWideString) const;
    String GetName(const String& AWideString) const;
    String GetWideString(const String& AStr) const;
    bool NameFound(const String& AStr) const;
    int Count() const { return int(FItems.size()); }

private:
    std::vector<TWSObjectList> FItems;
};

// The mapping file stored for the export (Saving) or the import in "MapFileName" of section
// "SaveData" or "LoadData" of IniName in the settings folder; a bare name is taken from the
// settings folder, a missing or blank value is "Acad.Map" there.
String ReadMapFileName(const String& IniName, bool Saving);
void WriteMapFileName(const String& IniName, bool Saving, const String& Name);
// Whether a mapping file has a key in one of the sections Color, Layer, LineStyle, TheText.
bool HasDataMapSections(const String& FileName);
// Reads a mapping file's data maps (colour and character maps among them) into Maps; a missing
// file adds nothing, an unreadable one raises EReadError naming it.
void LoadExchangeDataMaps(const String& FileName, TIoDataMaps& Maps);

// The divisors between document and drawing units, and the offset of an export.
struct TExchangeScale {
    Integer LengthDivisor = 1000; // 1/1000 mm to mm
    Integer AngleDivisor = 10;    // tenths of a degree to degrees
    Integer TextHeightDivisor = 10;
    T3DLongPoint Offset;
    bool SpreadPages = false; // the offset is added instead of subtracted
};
TExchangeScale& ExchangeScale();

// The drawings of the running export (one at a time) and the layer every object goes to when
// set (the single-layer save modes).
struct TExportState {
    const TDrawing* Source = nullptr;
    TACADDrawing* Target = nullptr;
    String CurrentLayerHandle;
    const TIoDataMaps* Maps = nullptr;   // the mapping file's data maps
    const TACadMap* Map = nullptr;       // the mapping file's settings
    TDrawControl* DrawControl = nullptr; // text metrics of the export
    TWideStringList BlockNames;          // the blocks of the target drawing
    String CodePageName;                 // the texts' code page ("ansi_1252")
    String SelectedLayer;                // the layer of save modes 3 and 4
    String TargetFile;                   // the file being written; pictures go beside it
    int Pictures = 0;                    // pictures written beside it so far
    std::array<String, 2> LogoBlocks;    // the project logo blocks of the target, empty: none
    // What the export had to change, each said once; reported together at its end.
    QStringList Warnings;
    void Warn(const String& Text)
    {
        if (!Warnings.contains(Text))
            Warnings << Text;
    }
};
TExportState& ExportState();
// The target layer of a project layer number: the current layer when one is set and Force is
// off, else the target's layer of the project's layer name (empty when it has none).
String ExportLayerHandle(Integer Layer, bool Force);
// Adds the names of page headers 1 and 2 and of signal symbols that neither the settings' lists
// nor the drawing's own hold to the drawing's lists.
void RegisterHeadersAndSignals(TDrawing& Drawing);
void SetExchangeScale();
TPoint3DDouble ToDrawingPoint3D(Integer X, Integer Y, Integer Z);
TPointDouble ToDrawingPoint2D(Integer X, Integer Y);

// The colour number of a standard-colour index as text: "7" without a colour map, else the
// mapped value (the index itself when the map has no entry for it).
String ExportColorCode(const TIoDataMaps* Maps, Integer Index);
// The character map's substitutions, then EscapeNonAsciiChars.
String EncodeExportText(const TIoDataMaps* Maps, const String& Text);
// Every character of 128 or more that is no control character as \U+XXXX (at least four
// upper-case hex digits); each surrogate of a character outside the BMP as its own code.
void EscapeNonAsciiChars(String& S);
// "\" to "\\", braces escaped, "^" to the paragraph code "\P".
String EncodeMTextContents(const String& S);
String CaretsToParagraphs(const String& S);

// "Kvn" + the position of the library type in the drawing's list + "-" + its symbol type +
// suffix ("_State<n>" appended to the suffix for a state other than 0).
String LibTypeBlockName(const TDrawing& Drawing, const TGdrLibType& Type, Integer State,
                        String Suffix);
String StretchedBlockSuffix(Integer PageIndex, Integer Index);
String VirtualBlockSuffix(Integer PageIndex, Integer Index);
bool IsCableOrJoinedSignal(const TGdrSymbol& Symbol);
// The leading number of the library type's name and "#".
String AkiaPagePrefix(const TGdrLibType& Type);
// Whether a block name may name a symbol file of the library folder: a base name only, no
// separator, no "..", not a reserved device name (AUX, and names holding COM or LPT).
bool IsSafeSymbolFileName(const String& Name);
// Reads Folder + Name + ".sym" into the drawing as a library type named Name (Name blank: the
// name the block-name table holds for Handle); nothing for a blank folder, a missing file or a
// name IsSafeSymbolFileName refuses. The caller owns the library type.
TGdrLibType* LoadLibTypeFromLibrary(TDrawing& Drawing, const TWideStringList* BlockNames,
                                    const String& Handle, const String& Name, const String& Folder);
