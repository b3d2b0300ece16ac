#pragma once
// The conversion of an imported drawing: the import plug-in places plain lines, texts, arcs and
// block symbols; this turns texts into symbol names, pin names, wire numbers and page titles,
// explodes blocks and removes what the mapping file says, then leaves the drawing on its first
// page.

#include "foundation/Geometry.h"
#include "platform/rtl/SysUtils.h"

class TACadMap;
class TArcs;
class TConnection;
class TDocPage;
class TDrawing;
class TGdrLibType;
class TGdrSymbol;
class TGdrText;
class TObject;
class TSymbols;
class TTexts;

// The import source the plug-in recognised.
enum TAppId {
    ap_Acad,
    ap_Korvane,
    ap_Akia,
    ap_Elprocad,
    ap_Caddy,
    ap_Eplan,
    ap_dogs,
    ap_Veks
};

// Text tests.
bool IsPinNameText(const String& S);
bool IsComponentNameText(const String& S);
bool IsVeksSwitchName(const String& S);
// Some text "=" lies nearer than 6000 to the point.
bool IsNearEqualsSign(const TTexts& Texts, const T3DLongPoint& Point);

// Searches; distances are |dx| + |dy|. A limit of 0 is the map's SearchLimit.
TGdrSymbol* FindNearestSymbolToText(const TSymbols& Symbols, TGdrText& Text, bool Signals,
                                    const TACadMap& Map, Integer Limit);
Integer TextDistanceToPoint(TGdrText& Text, const T3DLongPoint& Point, const TACadMap& Map,
                            bool Plain);
bool IsNearestNameText(const TTexts& Texts, const T3DLongPoint& Point, TGdrText& Text, bool Plain,
                       const TACadMap& Map, Integer Layer);
bool IsNearestPinText(const TTexts& Texts, const T3DLongPoint& Point, TGdrText& Text, bool Plain,
                      const TACadMap& Map, Integer Layer);
TConnection* FindConnectionNearText(const TSymbols& Symbols, TGdrSymbol*& Symbol, TGdrText& Text,
                                    const TACadMap& Map);

// Rules.
void TextsToPinNames(TDocPage& Page, const TACadMap& Map, bool TerminalsToo);
void TextsToSymbolNames(TDocPage& Page, bool Signals, const TACadMap& Map, bool TerminalsToo);
// The text becomes a "$WireNo" symbol when a line lies within 20000 of it.
void TextToWireNumber(TDrawing& Drawing, TDocPage& Page, const TACadMap& Map, TGdrText* Text);
// The drawing's library type of that name, else the one of the map's symbol folder (a block name
// counts only as a base name there); nothing without either.
TGdrSymbol* MakeSymbolFromLibrary(TDrawing& Drawing, const String& LibName, Byte Layer,
                                  const TACadMap& Map);
void ExplodeSymbol(TDocPage& Page, TGdrSymbol* Symbol, const TACadMap& Map);
void ExplodeSymbols(TDocPage& Page, const TACadMap& Map);

// Steps on the whole drawing.
void RemoveTwoMillimetreLines(TDrawing& Drawing, const TACadMap& Map);
void DeleteLinesByPointCount(TDrawing& Drawing, Integer Count);
void JoinPageLines(TDrawing& Drawing);
void UniteJointEqualLines(TDrawing& Drawing);
// With RemoveBlinds: the blind ends of every page's lines go.
void RemoveBlindLines(TDrawing& Drawing, const TACadMap& Map);
void ApplyPageTitles(TDrawing& Drawing);
void ApplyPageData(TDrawing& Drawing);
void DeleteEmptySymbols(TDrawing& Drawing);
void DeleteObjectsOutsideArea(TDrawing& Drawing, const TACadMap& Map);
void DeleteCirclesWithRadius(TDrawing& Drawing, Integer Radius);
// With designations in use, a page without one takes the function, location and product
// combination most of its symbols carry.
void AssignPageReferenceIDs(TDrawing& Drawing);
void DeleteTextStrings(TDrawing& Drawing, const TACadMap& Map);
void OffsetPages(TDrawing& Drawing, Integer DX, Integer DY);
void DeleteSymbolsBelowRefPos(TDrawing& Drawing, const TACadMap& Map);
void HideSymbolNames(TDrawing& Drawing, const TACadMap& Map);
void SplitPinNamesFromSymbolNames(TDrawing& Drawing, const TACadMap& Map);
void MoveTextsToSignalReferences(TDrawing& Drawing, const TACadMap& Map);

// Steps on one page.
void DeleteInvisibleTexts(TDocPage& Page);
void RemoveRelaySideSymbols(TDocPage& Page, const TACadMap& Map);
void CheckWireNumbers(TDocPage& Page, const TACadMap& Map);
void RemoveEmptyPages(TDrawing& Drawing);
// Pages up to number PageNo (0: the current page index) with the settings' paper size, page type,
// text corner, grid, angle and page reference; Page becomes page PageNo.
TDocPage* NewPageAt(TDrawing& Drawing, TDocPage*& Page, Integer PageNo, bool Renumber);

// Routines of the project files the conversion uses.
// Sizes 0 to 5 (A0 to A4, A4 upright) give every page that standard size.
void ForcePagePaperSize(TDrawing& Drawing, Integer Size);
// Every pin of a terminal whose library type name is longer than MinNameLength gets the status
// "input.TERM", or "output.TERM" where a non-solid line passes through it; statuses the pin rules
// do not name are left alone.
void SetTerminalPinIOStatuses(TDrawing& Drawing, int MinNameLength);
// The terminals of names longer than 7 characters.
void SetTerminalIOStatus(TDrawing& Drawing);
// Unless ForceElectricalLines: lines neither of whose ends is joined become plain lines.
void DemoteUnjoinedLines(TDrawing& Drawing, const TACadMap& Map);

// The graphics of the library types listed in OffsetGraphics ("name#x100y-200;") move by their
// offset; their placed symbols keep their drawn place, mirrored or not.
void OffsetLibTypeGraphics(TDrawing& Drawing, const TACadMap& Map);

// Every page's horizontal reference on, the main direction horizontal, the vertical one as the
// settings' page reference has it; nothing when AOn is false.
void SetPageReferences(TDrawing& Drawing, bool AOn);

// Layer names of the drawing against the map's layer lists.
bool IsLayerOneLayer(const String& LayerName, const TACadMap& Map);
void ConvertEplanPage(TDrawing& Drawing, TDocPage& Page, TACadMap& Map);
void ConvertEplanDrawing(TDrawing& Drawing, TACadMap& Map);

// Akia: one page per library type named by an integer v (page v div 10, "." v mod 10 when not
// 0), with the head of HEAD's first entry.
TGdrLibType* BuildAkiaHeader(TDrawing& Drawing, TDocPage& Page, TACadMap& Map);
void ConvertAkiaDrawing(TDrawing& Drawing, TDocPage& Page, TSymbols& AkiaSymbols, TACadMap& Map);

// ElProCAD: the first page's objects on a layer named by an integer n go to the page at index n
// (layer 1 there); used layers keep the mark 0x80 in the layer control.
void SplitLayersIntoPages(TDrawing& Drawing, TDocPage& Page);
// Designation texts (FreeTextToRefId) give the page its designation, shown by a data field 35
// linked through DataLink (an ICadDataLink; without one the field keeps its number).
void ConvertElprocadPage(TDrawing& Drawing, TDocPage& Page, TACadMap& Map,
                         TObject* DataLink = nullptr);
void ConvertElprocadDrawing(TDrawing& Drawing, TDocPage& Page, TACadMap& Map,
                            TObject* DataLink = nullptr);

// DOGS: every library type on a new page of its own, centred, named by it.
void CenterLibTypeOnPage(TDocPage& Page, const TGdrLibType& LibType);
void ConvertDogsDrawing(TDrawing& Drawing);

// VEKS: circles to terminal symbols, signals at open line ends and their texts, switch
// signals; the block-definition conversion follows.
TGdrSymbol* FindNearestSymbolCentre(const TSymbols& Symbols, const T3DLongPoint& Point,
                                    bool Signals, const TACadMap& Map);
bool IsSignalText(const String& S, bool& Prefixed);
bool IsOnlyArcAt(const TArcs& Arcs, const T3DLongPoint& Point);
void PlaceSignalsAtLineEnds(TDrawing& Drawing, TDocPage& Page, const TACadMap& Map);
void InheritSignalNames(TSymbols& Symbols);
// "+S1"/"-S1" of the DELETEAFTER kinds become "Circle1mmFilled-Line"; their slanted stroke goes.
void ReplaceSwitchSignals(TDrawing& Drawing, TDocPage& Page, const TACadMap& Map);
void RemoveDeleteAfterSymbols(TSymbols& Symbols, const TACadMap& Map);
void DeleteArcsAtTerminals(TArcs& Arcs, const TSymbols& Symbols);
void ConvertVeksPage(TDrawing& Drawing, TDocPage& Page, TACadMap& Map);
void ConvertVeksDrawing(TDrawing& Drawing, TACadMap& Map);

void ConvertBlockDefPage(TDrawing& Drawing, TDocPage& Page, TACadMap& Map);
void ConvertBlockDefDrawing(TDrawing& Drawing, TACadMap& Map);

// The entry: the source's conversion, the common steps, the drawing left on its first page
// (page index 1), which Page becomes.
void ConvertImportedDrawing(TDrawing& Drawing, TACadMap& Map, TDocPage*& Page, TAppId AppID,
                            TSymbols& AkiaSymbols, TObject* DataLink);
