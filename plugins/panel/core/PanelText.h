#pragma once

// The panel designer keeps most of its data as texts: database values, "###" field lists of the
// project file, phase-setup texts, size texts of panels and current ratings. These routines test,
// split, build and convert them; the placement and drawing code shares the small geometry and
// picture routines. Either decimal separator is accepted wherever decimals are read.

#include "platform/rtl/Types.h"

#include <QImage>
#include <QStringList>

namespace panel {

// Returned by GetField and TextUpToSubstring for a part that does not exist.
inline const String NoValueMarker = QStringLiteral("\u20AC$\u20AC@\u00A3\u00A3$@");
inline const String FieldSeparator = QStringLiteral("###");
// The value of a missing string key of the settings file.
inline const String NotFoundText = QStringLiteral("NOT_FOUND_ERROR");

// The system's decimal separator and the other one, which is normalised into it.
QChar SystemDecimalSeparator();
QChar ForeignDecimalSeparator();

// ---- Tests ------------------------------------------------------------------------------------

// Digits only, with a leading "-" unless NotNegative.
bool IsIntegerText(const String& Text, bool NotNegative);
// Digits with at most one separator (either one once normalised), a leading "-" unless
// NotNegative, at least one digit.
bool IsDecimalText(const String& Text, bool NotNegative);
// A decimal whose fraction, when present, is ".5" or ".0".
bool IsHalfUnitText(const String& Text, bool NotNegative);
// Three unsigned integers joined by "X" (either case).
bool IsSizeText(const String& Text);
// A current or a range "low-high" of two positive currents.
bool IsAmpsText(const String& Text);
bool IsPhaseKey(const String& Text);
// True when the file is missing or read-only.
bool IsFileReadOnly(const String& FileName);
bool StringListHasText(const QStringList& List, const String& Text);

// ---- Conversions ------------------------------------------------------------------------------

// The first foreign separator becomes the system's.
String NormalizeDecimalSeparator(const String& Text);
double DecimalTextToFloat(const String& Text);
// Which 0: before the first "/", 1: after it (the whole text without "/"); "0" when no number.
String AmpsPart(const String& Text, int Which);
// Low and high of "a-b"; -999 for a part that is no positive number (both without "-").
void ParseRange(const String& Text, double& Low, double& High);
// Fixed with Digits decimals, trailing zeros and separator dropped: 12.500 -> 12.5, 3.000 -> 3.
String FloatToTrimmedStr(double Value, int Digits);
double RoundToDecimals(double Value, int Digits);
int CeilToInt(double Value);
int RoundHalfUp(double Value);
String PadLeft(const String& Text, int Width);
String ReverseText(const String& Text);
// The value after "=" of the first line starting with Key and holding "="; Key itself when none.
String LookupListValue(const QStringList& List, const String& Key);
// The text between the single characters Open and Close.
bool TextBetween(const String& Text, QChar Open, QChar Close, String& Inner);
// The text before the two-character Mark; the no-value marker without it.
String TextUpToSubstring(const String& Text, const String& Mark);
String TextAfterDash(const String& Text);
// Name with the component prefix in front once (names of one character stay).
String ApplyVariableComponentPrefix(const String& Name, const String& Prefix);
String RemoveFileExt(const String& FileName);
// Milliseconds since midnight, universal time.
int TimeOfDayMs();
// "m min. s sec. ms ms." of a span in milliseconds.
String ElapsedTimeText(int Milliseconds);

// ---- Field lists ------------------------------------------------------------------------------

// Field Index of Text, the no-value marker when absent. Consume with Index 0 removes the first
// field and its separator from Text and trims the rest.
String GetField(String& Text, int Index, bool Consume = false);
String GetField(const String& Text, int Index);
// Inserts Value before field Index; false when Text has fewer than Index separators.
bool InsertField(String& Text, int Index, const String& Value);
String FieldsToLines(const String& Text);

// ---- Phase-setup texts ("key*possible**assigned") ------------------------------------------

String PhaseSetupKey(const String& Text);
String PhaseSetupFirstPart(const String& Text);
String PhaseSetupSecondPart(const String& Text, bool RemoveEarth);
// A key becomes key*phases**phases; "k*p" becomes "k*p**p".
void CompletePhaseSetup(String& Text);
// The part of Old before "**" with the new phases, doubled earth letters collapsed; an earth
// dropped with an empty KeepEarth, kept when the earth is not controllable.
void BuildPhaseSetup(const String& Old, const String& NewPhases, const String& KeepEarth,
                     String& Result, const String& Earth, bool EarthControlable);
int CountDigits1To9(const String& Text);
void SortChars(String& Text);

// ---- Panel sizes ------------------------------------------------------------------------------

// Which dimensions of a size text are width, height and depth (1-based parts).
struct TPanelAxes {
    int PanX = 1;
    int PanY = 2;
    int PanZ = 3;
};
// Part 1, 2 or 3 (and above) of a size text in whole millimetres; -1 without "X" or for an empty
// part, 0 for a part that is no number (ErrorText then " = " and the part).
int GetPanelDimension(const String& SizeText, int Part, String& ErrorText);
struct TPanelSize {
    int Rows = 0;
    int Columns = 0;
    int RowWidth = 0;
    int Height = 0;
    int Width = 0;
    String ErrorText;
};
TPanelSize GetPanelSize(const String& SizeText, const String& RowText, const String& ModulesText,
                        const TPanelAxes& Axes);

// ---- Lists --------------------------------------------------------------------------------

// Stable sort in natural order (what the repeated neighbour swaps give).
void SortStringListNatural(QStringList& List);

// ---- Geometry (drawing units, Y upwards) -----------------------------------------------------

struct TPoint3D {
    int X = 0;
    int Y = 0;
    int Z = 0;
    bool operator==(const TPoint3D&) const = default;
};
struct TLine3D {
    TPoint3D P1;
    TPoint3D P2;
};
// Left, Top, Right, Bottom with Y upwards (Top at least Bottom).
struct TDrawRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TDrawRect&) const = default;
};

TPoint3D MakePoint3D(int X, int Y, int Z);
bool SamePoint2D(const TPoint3D& A, const TPoint3D& B);
bool IsZeroPoint3D(const TPoint3D& P);
bool EitherPointZero(const TPoint3D& A, const TPoint3D& B);
bool SameLine3D(const TLine3D& A, const TLine3D& B);
int PointDistanceXY(const TPoint3D& A, const TPoint3D& B);
int CoordDistance(int A, int B);
int IntMax4(int A, int B, int C, int D);
int IntMin4(int A, int B, int C, int D);
// Both on one axis-parallel line and overlapping by more than a point; Shorter 1 or 2.
bool LinesOverlap(const TLine3D& L1, const TLine3D& L2, int& Shorter);
void SnapPointToGrid(int Grid, TPoint3D& P);
// A rectangle of the form's views, Y downwards; edges belong to it.
struct TScreenRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TScreenRect&) const = default;
};
bool PointInRect(int X, int Y, const TScreenRect& R);
bool PointStrictlyInRect(const TPoint3D& P, const TDrawRect& R);
// R2 grown by Margin (left and top not below 0); touching edges do not count.
bool RectsIntersectWithMargin(const TScreenRect& R1, const TScreenRect& R2, int Margin);

// ---- Pictures (24 bits per pixel) ------------------------------------------------------------

int ClampByte(int Value);
// Every channel c + c * Percent / 100 rounded, limited to 0..255.
void BrightenBitmap(QImage& Bitmap, int Percent);
// Bilinear scaling of Source onto Target's size in 16.16 fixed point.
void ResizeBitmapBilinear(const QImage& Source, QImage& Target);

} // namespace panel
