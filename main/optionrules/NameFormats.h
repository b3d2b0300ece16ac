#pragma once

// The name and reference formats of the standards page: the fixed table of patterns, reading a
// stored format into its parts and building the stored format from the choices, and which
// controls of the format panel show. A stored format is
//   [aspect format, reference separator, "=+"] first format ["$$" second format].

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"

#include <QList>

// The panel exists in program types 2 and 3 outside symbol design, for the name and reference
// types of the program type.
bool NameFormatPanelShown(int AProgramType, bool ADesignSymbol, TMainTextType AType);
bool IsReferenceFormatType(TMainTextType AType);

// The highest entry of the type's box (5 names and signal references, 8 other references).
int FormatEntryCount(TMainTextType AType);
// The table pattern of entry AIndex (1..) of the type's group; empty outside the table.
String FormatTableEntry(TMainTextType AType, bool AXYReference, bool AFirstFormat, int AIndex);

// The pattern with the separators in: "#" takes ASeparator (a blank deletes it for symbol
// names), "@" the second separator's first character unless that is a blank. Entry 0 is the
// empty choice's text.
String GetFormatString(TMainTextType AType, bool AXYReference, QChar ASeparator,
                       const String& ASecondSep, bool AFirstFormat, int AIndex);

struct TFormatChoice {
    int Index = 0;
    QChar FirstSep = u' ';
    String SecondSep = QStringLiteral("/");
    bool XYReference = false;
    bool Func = false, Loc = false, Prod = false;
    String RefSep;
};

// The aspect format of the checked boxes ("1   %s" .. "123 %s%s%s"); empty with none.
String AspectFormat(bool AFunc, bool ALoc, bool AProd);
// The example designation of the checked boxes ("=G1", "+A1", "-Q1" in that order).
String AspectExample(bool AFunc, bool ALoc, bool AProd);
// The format that is stored for the choice; empty for entry 0.
String GetSelectedFormat(TMainTextType AType, const TFormatChoice& AChoice);

struct TParsedFormat {
    String Aspect; // empty without a prefix
    bool HasRefSep = false;
    QChar RefSep;
    String First, Second;
    bool XYReference = false;
};
TParsedFormat ParseTextFormat(const String& AFormat);

// The entry of a stored first format and the separator it holds (ASeparator kept when it
// holds none).
int FindFormatIndex(TMainTextType AType, bool AXYReference, const String& AFirst,
                    QChar& ASeparator);
// The separator of a stored second format; a blank becomes "/", none keeps ASecondSep.
void ReadSecondSeparator(const String& ASecond, String& ASecondSep);

// A stored format read back into the choices of the panel; AChoice keeps its separators where
// the format holds none.
void ReadFormatChoice(TMainTextType AType, const String& AFormat, TFormatChoice& AChoice);

// The texts of the box's entries 1..FormatEntryCount, filled with page 1, path 5, the XY letter
// and the letter code, the pre-text in front where the type takes it.
QStringList FormatEntryTexts(TMainTextType AType, const TFormatChoice& AChoice, QChar APreText);
// The second format shown for a symbol name, filled with the chosen entry's text.
String SecondFormatText(const TFormatChoice& AChoice, const String& AFirstEntryText);

// What a typed separator becomes: an empty entry AEmpty, "%" a "/".
String NormalizeSeparatorEntry(const String& AText, const String& AEmpty);

struct TFormatVisibility {
    bool Panel = false;
    bool FirstSep = false;
    bool SecondFormat = false; // second separator, second format and their labels
    bool AutoRotName = false;
    bool XYReference = false;
    bool PreChar = false;
    bool CurrentPath = false;
    bool ReferenceGroup = false;
    bool RefSep = false;
};
TFormatVisibility FormatVisibility(bool AOn, TMainTextType AType, int AIndex,
                                   bool AReferenceIDsInUse, bool AAnyAspect);
