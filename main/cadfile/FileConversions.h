#pragma once

// What a load does to files of older versions and to foreign pages and symbols after the last
// line was read: conversions by version, definition clean-ups and the fitting of a loaded page
// to a paper size.

#include "platform/rtl/Types.h"

class ICadDataLink;
class TDocPage;
class TDrawing;
class TGdrLibType;

// The conversions of the program's own projects by the file's version (nothing for symbols).
void ConvertOldFileVersions(TDrawing* ADrawing, const String& AVersion, bool ASymbolMode);
// Old data symbols (up to "1.03") named their fields in pins "#Dn#name": each becomes a data
// field 300 at the pin's function text and a free text of the name, the pins go and the names
// join the project's symbol questions.
void ConvertOldDataLibType(TGdrLibType* ALibType, const String& AVersion, TDrawing* ADrawing,
                           ICadDataLink* ADataLink);
// Pin names of the symbol-type format: a leading "@" is dropped; a "," in any other makes the
// type a multi-symbol.
void TakeTypPinNames(TGdrLibType* ALibType);
// A page's scale is written as its reciprocal with three decimals: whether that is above 0.
bool PageScaleWritable(double APageScale);
// Data-field texts end at their first "|".
void CutDataFieldTextsAtBar(TDrawing* ADrawing);
// Library-type names keep what follows the last path character.
void StripLibTypeNamePaths(TDrawing* ADrawing, QChar APathChar);
// Free texts with a blank text leave every page.
void RemoveBlankTexts(TDrawing* ADrawing);
// The data field an old page text's code asks for: ADataNo (left as it is when the text holds no
// code), the position of its first "#", the field width and the question text (cut at "|").
// Texts holding "#Co#" are left alone.
void DecodeOldTextCode(const TDrawing* ADrawing, Integer& ADataNo, int& ACodePos,
                       const String& AText, Integer& AFieldWidth, String& AQuestion);
// A printed-circuit page as a control layout: small circles of the library types get the pen
// width (when above 0), the page keeps only its symbols (with ADeleteNoArticle those that have
// an article).
void ReduceToControlLayout(TDrawing* ADrawing, TDocPage* APage, bool ADeleteNoArticle,
                           Integer AArcLimit, Integer AArcPenWidth);
// Library types without pins take the pins and symbol texts of their first placed symbol.
void AddCompDatasToLibTypes(TDrawing* ADrawing);
// The smallest paper of the page's norm, at the largest scale of 1, 0.5, 0.2 ... 0.001, that
// holds the extent (right and top of the content); false when none does.
bool FitPageToPaperSize(TDocPage* APage, Integer AExtentRight, Integer AExtentTop);
// AValue to the nearest multiple of ASnap (as it is for a snap of 0 or less).
Integer RoundToSnap(Integer AValue, Integer ASnap);
// A foreign symbol (AForeignSymbol) or a file loaded in symbol mode: the page's objects moved
// into the sheet (off negative coordinates, and for a foreign symbol too large for the sheet
// back towards its lower left), then, unless APaperChecked, the page fitted to a paper that
// holds them (one library type the load added in symbol mode: that type's box). ALibTypesBefore
// is the number of library types before the load.
bool FitPageToPaper(TDrawing* ADrawing, TDocPage* APage, int ALibTypesBefore, bool AForeignSymbol,
                    bool APaperChecked, bool ASymbolMode);
