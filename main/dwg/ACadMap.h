#pragma once

// The foreign-CAD attribute map: a mapping file (an INI file) read once into the settings the
// DXF import and export ask: which block names are which symbol kinds, which attribute tags are
// which texts, which layers hold what, and the switches and distances of the import.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "model/MainObject.h"

#include <QStringList>

#include <vector>

class TGdrText;

class TDocPage;
class TDrawing;
class TTexts;

class TACadMap : public TMainObject {
public:
    // Reads the mapping file; a name without a folder is taken from the program folder.
    explicit TACadMap(const String& MapFile);

    // True when the file exists; fills the fields. Faults of the file (a value that cannot be
    // read as the key wants) go to Warnings, naming the line.
    bool ReadIniFile(const String& MapFile);
    const QStringList& Warnings() const { return FWarnings; }

    // The symbol kind of a block (st_Normal when no list holds it).
    TSymbolType GetMapSymbolType(const String& LibName) const;
    // The text type of an attribute tag (0 when none).
    Integer GetMapTextType(const String& Tag) const;
    // Whether the tag stands for a page or project datum; its question text and data number.
    bool GetMapSystemData(const String& Tag, String& Question, Integer& DataNo) const;
    // The symbol kind a library name "KVN...-<n>[$...]" carries (the "-" at position 5 or later).
    static Integer GetKvnSymbolType(const String& LibName);
    // A list entry: the name followed by ";" anywhere (so NAME is found in MYNAME;), or, for a
    // list beginning "#<digit d><c>", every name whose d-th character is c.
    static bool ListHolds(const String& List, const String& Name);
    // A whole entry: the list begins with the name and ";" or holds ";" + name + ";".
    static bool ListHoldsEntry(const String& List, const String& Name);

    // The column reference of a page among its texts: the whole-number texts (on a layer of
    // CurrentPathLayer when that list is set) on the row of the leftmost one; found when the
    // row lies above Y 0 and spans more than 8 numbers. Then the first number text becomes the
    // drawing's default column-reference text and the row's number texts leave the list (the
    // caller frees them: they are appended to Removed).
    bool FindRefPosData(TDrawing& Drawing, TTexts& Texts, std::vector<TGdrText*>& Removed);
    // Gives the page's horizontal reference the row found, moved by Offset.
    void SetPageReference(TDrawing& Drawing, TDocPage& Page, const T3DLongPoint& Offset);
    // Only with ExternalLines: every pin of every terminal gets the input status, the output
    // status where a non-solid line passes through it.
    void CheckTerminalIos(TDrawing& Drawing) const;

    bool IniFileFound = false;

    // [SymbolTypes]
    String RelaySymbols, OpenSymbols, CloseSymbols, SwitchSymbols, RefSymbols, HeadSymbols,
        TerminalSymbols, IgnoreSymbols, DeleteSymbols, DeleteSymbolsAfter, DeleteBelowRefPos,
        ChangeHeader, ExplodeSymbols, SignalSymbols, WireNoSymbols, MasterRefSymbols,
        WithRefSymbols, PLCSymbols, SupportSymbols, DataSymbols, CableSymbols, NoneElSymbols;
    bool BlockDefsFound = false;
    // [Symbols]
    String ACADLibrary;
    bool AnonymousSymbols = false, Dimensions = false, OptimizeLibTypes = false,
         ExplodeAllBlocks = false, RenameLibTypes = false, RemoveSBRefSymbols = false,
         WireNoCheck = false;
    Integer NoOfInserts = 0, SearchLimit = 0, PinNameLimit = 0;
    // [TextTypes]
    String NameCodes, TypeCodes, ArtCodes, FunctionCodes, PinNameCodes, PinFunctionCodes,
        PinLabelCodes, PinDescriptionCodes, PageNr, PageNoTot, DeleteText, HigherLevel, Location,
        ProjectTitle, PageTitle, LastChanged, FirstUsedPage, LastUsedPage, NextUsedPage,
        PreviousUsedPage, ProjectData, PageData, SymbolData, SigRefCodes;
    String FreeTextToRefId, SetNameInvisible, DeleteTextString, SignalRefText, CharToPageNo,
        PrintScale, PrintDate, Username, FileName, UnKnownCodes;
    Integer SignalRefPosX = 0, SignalRefPosY = 0, RefTextSearchLimit = 0;
    double TextHeightToWidth = 0, proportionaltextfactor = 0;
    bool NoTextInHeader = false, Continued = false, RemoveInvisibleText = false,
         DeleteFirstWireNoChar = false;
    QChar FirstWireNoChar = QLatin1Char(' ');
    // [System]
    double ImportScale = 0, ReadImportScale = 0;
    Integer SearchSnap = 0;
    String DecodeAs;
    bool OneFileOnePage = false, DirectoryIsProject = false, PageNoInFileName = false,
         ExplodePageByPage = false, TextToSymbolName = false, TextToPinName = false,
         SymbolsRightTopOnly = false, PinNameInSymbolName = false, PlaceSignals = false,
         AttribsAsFreeTexts = false, CirclesToTerminals = false, Remove2mmLines = false;
    Integer DeleteCircleWithRadius = 0, PageOffsetX = 0, PageOffsetY = 0, ForcedPageSize = 0;
    String RemoveTextCloseToSignals;
    Integer CloseToSignalsDistance = 0;
    String OffsetGraphics;
    Integer DeleteTextRight = 0, DeleteTextLeft = 0, DeleteTextBelow = 0, DeleteTextAbove = 0,
            DeleteSymbolRight = 0, DeleteSymbolLeft = 0, DeleteSymbolBelow = 0,
            DeleteSymbolAbove = 0, DeleteArcRight = 0, DeleteArcLeft = 0, DeleteArcBelow = 0,
            DeleteArcAbove = 0, DeleteLineRight = 0, DeleteLineLeft = 0, DeleteLineBelow = 0,
            DeleteLineAbove = 0;
    // [Layer]
    String DeleteLayer, ElLineLayer, ConnectLayer, HeaderLayer, SymbolNameLayer, SymbolTypeText,
        SymbolLayer, TerminalLayer, SignalLayer, ReferenceLayer, LayerOneLayer, WireNoLayer,
        CurrentPathLayer;
    // [Lines]
    bool ElectricalLines = false, ForceElectricalLines = false, ExternalLines = false,
         RemoveBlinds = false;
    Integer DelDodCount = 0, MaxlineWidth = 0;
    // Run-time state of the column reference search.
    bool RefPosFound = false;
    Integer FirstRefNo = 0, LastRefNo = 0, SBRefPos = 0;
    T3DLongPoint FirstRefPos, LastRefPos;

private:
    QStringList FWarnings;
};
