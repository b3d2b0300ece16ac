#pragma once
// The symbol documentation's records and page geometry: how many symbols go on a page, in which
// grid, and where each symbol and its two texts (file name and title) stand. No calls to the
// program: the generator reads the symbol boxes, calls this and places what it computed. Lengths
// in micrometres, Y upwards; text sizes are estimated from character counts, never measured.

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace symboldoc {

// The settings the layout reads, with their defaults.
struct TLayoutSettings {
    int MinHorSpace = 5000, MinVerSpace = 5000;
    int MinHorMargin = 5000, MinVerMargin = 5000;
    int MinTextWidth = 30000;
    int NameFontHeight = 1800, NameFontCharWidth = 1200;
    int DescrFontHeight = 1500, DescrFontCharWidth = 1000;
    int SymbolsPerPage = 24;
    double LinespaceFact = 1.1, TextSpaceFact = 2.5;
    bool AlwaysEqualCols = true, NeverBreakWords = false, TextsOnTop = false, ScaleToAvg = false;
    int Snap = 2500;
};

struct TPos {
    int32_t X = 0, Y = 0, Z = 0;
    bool operator==(const TPos&) const = default;
};

struct TSymbol {
    int32_t No = 0;
    // The box from the program; Y2 is the top.
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    String Name, Descr;
    double ScaleFactor = 1;
};
using TSymbols = std::vector<std::unique_ptr<TSymbol>>;

struct TSymPos {
    int PageNo = 0;
    int32_t SymbolHandle = 0;
    // Left and top of the symbol on its page.
    int32_t PosX = 0, PosY = 0;
    int32_t TextboxWidth = 0;
    TPos NamePos, DescrPos;
    String Name, Title;
    int32_t SymY2 = 0, SymX1 = 0;
    double Scale = 1;
};

class TSymPosList : public std::vector<std::unique_ptr<TSymPos>> {
public:
    void AddSymPos(int APageNo, int32_t ASymbolHandle, int32_t APosX, int32_t APosY,
                   int32_t ATextboxWidth, TPos ANamePos, TPos ADescrPos, const String& AName,
                   const String& ATitle, int32_t ASymX1, int32_t ASymY2, double AScale);
};

// A text with "^" between its lines.
struct TSplittedString {
    String All;
    int CountLines() const;
    // The longest run between separators; a run that ends at a "^" counts it.
    int LongestStrLen() const;
};

enum TSymTextField {
    stName,
    stFunction,
    stArticle,
    stTypetext
};
struct TSymbolTextFieldSet {
    TSymTextField Title = stName, Filename = stName;
};

// Halves to the even neighbour.
int32_t Round(double AValue);
int32_t SnapDown(int32_t ASnap, int32_t AValue);
int TextWidth(int ACharWidth, const String& AText);

class TSymbolLayout {
public:
    // AWidth, AHeight: the page's usable size.
    TSymbolLayout(const TLayoutSettings& ASettings, int32_t AWidth, int32_t AHeight);

    TSplittedString SplitText(const String& AText, int ACharWidth, int AMaxWidth) const;
    static int CountLines(const TSplittedString& AText) { return AText.CountLines(); }
    double NameHeight(const String& AName, int AWidth) const;
    double TitleHeight(const String& ATitle, int AWidth) const;
    double TextBlockHeight(const String& AName, const String& ATitle, int AWidth) const;

    // Scales what does not fit the page (and, with ScaleToAvg, what is over twice the average)
    // by halves, naming the scale.
    void ScaleSymbols(TSymbols& AList) const;
    // The tallest and the widest of the symbols AFrom to ATo (indices).
    std::pair<int, int> TallestAndWidest(const TSymbols& AList, int AFrom, int ATo) const;
    bool CanPair(const TSymbols& AList, int AIndex, int ACellH, int ACellW) const;
    bool SymbolFitsCell(const TSymbol& ASymbol, int ACellW, int ACellH) const;
    int PairExtra(const TSymbols& AList, int AStart, int ACount, int ACellH, int ACellW) const;
    // Columns and rows.
    std::pair<int, int> BestGrid(int AMaxCols, int AMaxRows, int ACount) const;
    void LayoutPage(const TSymbols& AList, TSymPosList& AOut, int APage, int AStart, int ACellH,
                    int ACellW, int ARows, int ACols, int ACount) const;
    // Every symbol onto pages from page 0; AAborted asked between pages. The pages used.
    int PackPages(const TSymbols& AList, TSymPosList& AOut,
                  const std::function<bool()>& AAborted = {}) const;

private:
    // The reference points of the name and the title of a symbol at AX, AY.
    std::pair<TPos, TPos> TextPositions(const TSymbol& ASymbol, double AX, double AY, int ASymW,
                                        int ASymH, int ATextboxWidth) const;

    TLayoutSettings FS;
    int32_t FW, FH;
};

} // namespace symboldoc
