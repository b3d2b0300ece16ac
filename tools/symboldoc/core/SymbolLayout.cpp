/*
 * Distributes symbols with their names and titles over pages and works out where each goes.
 * ScaleSymbols changes the list itself, sizes and names, so it has to run before PackPages, which
 * measures what it finds there. PackPages chooses for one page after another how many symbols it
 * takes and in which grid, and LayoutPage then appends their positions to the output list. Both
 * depend on SplitText, since the number of lines a text needs in a given width sets the height of
 * its cell. Y grows upwards: the first row lies at the top of the page, and a symbol's Y is its
 * upper edge.
 */
#include "tools/symboldoc/core/SymbolLayout.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdlib>

namespace symboldoc {

namespace {

const String Stars = QStringLiteral("**********");
const String BreakCharacters = QStringLiteral(" #)+,./:;=[\\_");
// A box that never fits (an empty page) stops halving here.
constexpr int MaxHalvings = 30;

// Drops the fraction towards zero; the value has to fit 32 bits.
int32_t Trunc(double AValue)
{
    return int32_t(AValue);
}

int32_t Width(const TSymbol& S)
{
    return std::abs(S.X2 - S.X1);
}

int32_t Height(const TSymbol& S)
{
    return std::abs(S.Y2 - S.Y1);
}

} // namespace

int32_t Round(double AValue)
{
    // In the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes
    // 4.
    return int32_t(std::nearbyint(AValue));
}

int32_t SnapDown(int32_t ASnap, int32_t AValue)
{
    // With a snap of 2500, 7400 becomes 5000. Negative values move towards zero, -7400 to -5000.
    // ASnap must not be 0.
    return AValue - AValue % ASnap;
}

int TextWidth(int ACharWidth, const String& AText)
{
    // An estimate of one and a half character widths per character: ten characters of 1000 take
    // 15000.
    return Round(ACharWidth * 1.5 * AText.size());
}

void TSymPosList::AddSymPos(int APageNo, int32_t ASymbolHandle, int32_t APosX, int32_t APosY,
                            int32_t ATextboxWidth, TPos ANamePos, TPos ADescrPos,
                            const String& AName, const String& ATitle, int32_t ASymX1,
                            int32_t ASymY2, double AScale)
{
    auto P = std::make_unique<TSymPos>();
    P->PageNo = APageNo;
    P->SymbolHandle = ASymbolHandle;
    P->PosX = APosX;
    P->PosY = APosY;
    P->TextboxWidth = ATextboxWidth;
    P->NamePos = ANamePos;
    P->DescrPos = ADescrPos;
    P->Name = AName;
    P->Title = ATitle;
    P->SymX1 = ASymX1;
    P->SymY2 = ASymY2;
    P->Scale = AScale;
    push_back(std::move(P));
}

int TSplittedString::CountLines() const
{
    const int Separators = int(All.count(u'^'));
    return Separators == 0 ? 1 : Separators + 2;
}

int TSplittedString::LongestStrLen() const
{
    int Longest = 0, Run = 0;
    for (const QChar C : All) {
        ++Run;
        if (C == u'^') {
            Longest = std::max(Longest, Run);
            Run = 0;
        }
    }
    return std::max(Longest, Run);
}

TSymbolLayout::TSymbolLayout(const TLayoutSettings& ASettings, int32_t AWidth, int32_t AHeight)
    : FS(ASettings), FW(AWidth), FH(AHeight)
{}

TSplittedString TSymbolLayout::SplitText(const String& AText, int ACharWidth, int AMaxWidth) const
{
    // A box narrower than one character can show nothing of the text, so the stars stand in for
    // it.
    if (AMaxWidth < ACharWidth)
        return {Stars};
    if (TextWidth(ACharWidth, AText) <= AMaxWidth)
        return {AText};
    const int Length = int(AText.size());
    const int D = Length / 2;
    // From the middle outwards, right before left: D+1, D-1, D+2, D-2, ... (1-based).
    for (int I = 1; I < D; ++I)
        for (const int K : {D + I, D - I}) {
            if (K < 1 || K > Length || !BreakCharacters.contains(AText[K - 1]))
                continue;
            // A blank is dropped at the break, while any other break character stays at the end of
            // the left part.
            const String Left = AText[K - 1] == u' ' ? AText.left(K - 1) : AText.left(K);
            const String Right = AText.mid(K);
            return {SplitText(Left, ACharWidth, AMaxWidth).All + u'^' +
                    SplitText(Right, ACharWidth, AMaxWidth).All};
        }
    // The unbroken text is returned although it is wider than the box.
    if (FS.NeverBreakWords)
        return {AText};
    // Without a break character the text is cut in the middle; one too short for that becomes
    // stars.
    if (D >= 2)
        return {AText.left(D) + u'^' + AText.mid(D)};
    return {Stars};
}

double TSymbolLayout::NameHeight(const String& AName, int AWidth) const
{
    return CountLines(SplitText(AName, FS.NameFontCharWidth, AWidth)) * double(FS.NameFontHeight) *
           FS.LinespaceFact;
}

double TSymbolLayout::TitleHeight(const String& ATitle, int AWidth) const
{
    // The added font height is the gap between name and title, the same one TextPositions leaves;
    // change both together. An empty title still counts as one line.
    return CountLines(SplitText(ATitle, FS.DescrFontCharWidth, AWidth)) *
               double(FS.DescrFontHeight) * FS.LinespaceFact +
           FS.DescrFontHeight;
}

double TSymbolLayout::TextBlockHeight(const String& AName, const String& ATitle, int AWidth) const
{
    // The last term is the distance between symbol and text. One-line texts with fonts of 1800 and
    // 1500, a line factor of 1.1 and a space factor of 2.5 need 1980 + 3150 + 4500 = 9630.
    return NameHeight(AName, AWidth) + TitleHeight(ATitle, AWidth) +
           FS.TextSpaceFact * FS.NameFontHeight;
}

void TSymbolLayout::ScaleSymbols(TSymbols& AList) const
{
    double AvgW = 0, AvgH = 0;
    // The averages are taken from the unscaled sizes, before the loop below changes the first
    // symbol; the test for an empty list avoids a division by zero.
    if (FS.ScaleToAvg && !AList.empty()) {
        double SumW = 0, SumH = 0;
        for (const auto& S : AList) {
            SumW += Width(*S);
            SumH += Height(*S);
        }
        AvgW = Round(SumW / double(AList.size()));
        AvgH = Round(SumH / double(AList.size()));
    }
    for (const auto& S : AList) {
        double Scale = 1;
        const auto Halve = [&](const auto& ATooBig) {
            for (int K = 0; K < MaxHalvings && ATooBig(); ++K)
                Scale /= 2;
        };
        // Scales are powers of two. A symbol 500000 wide on a page of 200000 with margins of 5000
        // may take 190000, so it is halved twice to 125000 and its name gets "(1:4)".
        Halve([&] {
            return Width(*S) * Scale > FW - 2 * FS.MinHorMargin ||
                   Height(*S) * Scale > FH - 2 * FS.MinVerMargin;
        });
        // Goes on from the scale the page test left, so a symbol already small enough is not
        // halved again.
        if (FS.ScaleToAvg)
            Halve([&] { return Width(*S) * Scale > 2 * AvgW || Height(*S) * Scale > 2 * AvgH; });
        S->ScaleFactor = Scale;
        if (Scale == 1)
            continue;
        // The longer name may need more lines, so text heights measured before this call no longer
        // hold.
        S->Name += QStringLiteral("(1:%1)").arg(qint64(std::llround(1 / Scale)));
        S->X1 = Round(S->X1 * Scale);
        S->X2 = Round(S->X2 * Scale);
        S->Y1 = Round(S->Y1 * Scale);
        S->Y2 = Round(S->Y2 * Scale);
    }
}

// Returns the index of the tallest and then of the widest symbol, ATo included but cut at the
// list's end. Among equals the first wins. Each height is measured with the symbol's own width, at
// least MinTextWidth, because no cell width is known yet.
std::pair<int, int> TSymbolLayout::TallestAndWidest(const TSymbols& AList, int AFrom, int ATo) const
{
    int Tallest = AFrom, Widest = AFrom;
    double MaxW = -1, MaxH = -1;
    for (int K = AFrom; K <= ATo && K < int(AList.size()); ++K) {
        const TSymbol& S = *AList[size_t(K)];
        const double W = std::max(Width(S), FS.MinTextWidth);
        const double H = TextBlockHeight(S.Name, S.Descr, Round(W)) + Height(S);
        if (W > MaxW) {
            MaxW = W;
            Widest = K;
        }
        if (H > MaxH) {
            MaxH = H;
            Tallest = K;
        }
    }
    return {Tallest, Widest};
}

bool TSymbolLayout::CanPair(const TSymbols& AList, int AIndex, int ACellH, int ACellW) const
{
    // A pair may start only where a third symbol follows in the list: with ten symbols, at index 7
    // at the latest.
    if (AIndex + 2 >= int(AList.size()))
        return false;
    const auto [Tallest, Widest] = TallestAndWidest(AList, AIndex, AIndex + 1);
    const TSymbol& Wide = *AList[size_t(Widest)];
    const TSymbol& Tall = *AList[size_t(Tallest)];
    // The cell must be more than twice as wide as the wider symbol plus one space: for a width of
    // 10000 and a space of 5000, more than 30000.
    if (!(ACellW / double(Width(Wide) + FS.MinHorSpace) > 2))
        return false;
    return ACellH > TextBlockHeight(Tall.Name, Tall.Descr, Trunc(FS.MinHorSpace + ACellW / 2.0)) +
                        Height(Tall);
}

bool TSymbolLayout::SymbolFitsCell(const TSymbol& ASymbol, int ACellW, int ACellH) const
{
    const int32_t Need =
        Trunc(TextBlockHeight(ASymbol.Name, ASymbol.Descr, Trunc(FS.MinHorSpace + ACellW / 2.0)) +
              Height(ASymbol));
    return Width(ASymbol) <= ACellW && Need <= ACellH;
}

// Counts how many symbols beyond ACount the page can take when neighbours share a cell. Each pair
// frees a cell for one more symbol, which moves Last on and may itself be paired. If all fit and
// the list is long enough, four cells end up with eight symbols, an extra of 4. The loop ends
// because K gains on Last in each round.
int TSymbolLayout::PairExtra(const TSymbols& AList, int AStart, int ACount, int ACellH,
                             int ACellW) const
{
    int Extra = 0, K = AStart;
    for (;;) {
        const int Last = AStart + ACount - 1 + Extra;
        if (Last < K)
            return Extra;
        if (CanPair(AList, K, ACellH, ACellW) && Last < int(AList.size()) &&
            SymbolFitsCell(*AList[size_t(Last)], ACellW, ACellH)) {
            ++Extra;
            K += 2;
        } else {
            ++K;
        }
    }
}

std::pair<int, int> TSymbolLayout::BestGrid(int AMaxCols, int AMaxRows, int ACount) const
{
    std::pair<int, int> Best{AMaxCols, AMaxRows};
    int32_t BestValue = 999999998;
    for (int Cols = 1; Cols <= AMaxCols; ++Cols) {
        // Rounded up, so that the last row may stay partly empty.
        const int Rows = (ACount + Cols - 1) / Cols;
        if (Rows < 1 || Rows > AMaxRows)
            continue;
        // Looks for cells closest to square. Six symbols on 210000 by 297000 with at most 3
        // columns and 4 rows: 2 by 3 differs by 6000, 3 by 2 by 78500, so 2 by 3 wins. On a tie
        // the fewer columns stay, and if no grid fits the largest one is returned.
        const int32_t Value = Round(std::abs(double(FW) / Cols - double(FH) / Rows));
        if (Value < BestValue) {
            BestValue = Value;
            Best = {Cols, Rows};
        }
    }
    return Best;
}

std::pair<TPos, TPos> TSymbolLayout::TextPositions(const TSymbol& ASymbol, double AX, double AY,
                                                   int ASymW, int ASymH, int ATextboxWidth) const
{
    const double NameH = NameHeight(ASymbol.Name, ATextboxWidth);
    const double TitleH = TitleHeight(ASymbol.Descr, ATextboxWidth);
    const double Cx = AX + ASymW / 2.0;
    // On top, the name starts above the symbol by the height of both texts; otherwise it starts
    // below the symbol's lower edge. The title follows under the name in both cases.
    const double NameY =
        FS.TextsOnTop ? AY + NameH + TitleH : AY - ASymH - FS.TextSpaceFact * FS.NameFontHeight;
    const double TitleY = NameY - NameH - FS.DescrFontHeight;
    return {TPos{Round(Cx), Round(NameY), 0}, TPos{Round(Cx), Round(TitleY), 0}};
}

void TSymbolLayout::LayoutPage(const TSymbols& AList, TSymPosList& AOut, int APage, int AStart,
                               int ACellH, int ACellW, int ARows, int ACols, int ACount) const
{
    int CellW = ACellW;
    // The spare width is shared by the gaps between the columns and at both sides, hence one gap
    // more than columns.
    int HGap = Trunc((FW - double(ACols) * CellW) / (ACols + 1));
    int VGap = Trunc((FH - double(ARows) * ACellH) / (ARows + 1));
    if (FS.MinHorMargin < HGap) {
        // Wider cells take up the spare width.
        CellW += HGap - FS.MinHorMargin;
        HGap = Trunc((FW - double(ACols) * CellW) / (ACols + 1));
    }
    int Left = HGap, Top = VGap;
    if (HGap < FS.MinHorMargin) {
        // Now the margins are fixed and only the gaps between columns share the rest. A single
        // column has none, and the test avoids dividing by zero.
        if (ACols > 1)
            HGap = Trunc((FW - 2.0 * FS.MinHorMargin - double(ACols) * CellW) / (ACols - 1));
        Left = FS.MinHorMargin;
    }
    if (VGap < FS.MinVerMargin && ARows > 1) {
        VGap = Trunc((FH - 2.0 * FS.MinVerMargin - double(ARows) * ACellH) / (ARows - 1));
        Top = FS.MinVerMargin;
    }
    const int LastOfPage = AStart + ACount - 1;
    const bool MayPair = !FS.AlwaysEqualCols && LastOfPage < int(AList.size());
    // Centres symbol and text together in the height of the cell. With the cell's top at 200000, a
    // height of 40000, a text of 10000 below a symbol of 20000, the symbol starts at 195000,
    // leaving 5000 free at either end.
    const auto SymbolY = [&](int ACellTop, const TSymbol& S) {
        const double Mid = ACellH / 2.0;
        const double TextH = TextBlockHeight(S.Name, S.Descr, CellW);
        const double SymH = Round(Height(S));
        return FS.TextsOnTop ? Round(FS.TextSpaceFact * FS.NameFontHeight / 2 +
                                     (ACellTop - Mid - TextH / 2) + SymH / 2)
                             : Round(ACellTop - Mid + (TextH + SymH) / 2);
    };
    const auto Add = [&](const TSymbol& S, int32_t AX, int32_t AY, int ATextboxWidth) {
        const auto [NamePos, DescrPos] =
            TextPositions(S, AX, AY, Width(S), Round(Height(S)), ATextboxWidth);
        AOut.AddSymPos(APage, S.No, AX, AY, ATextboxWidth, NamePos, DescrPos, S.Name, S.Descr, S.X1,
                       S.Y2, S.ScaleFactor);
    };
    int Col = 1, Row = 1;
    for (int K = AStart; K < AStart + ACount && K < int(AList.size()); ++K) {
        const TSymbol& S = *AList[size_t(K)];
        const int32_t CellLeft = Round((Col - 1) * double(CellW + HGap) + Left);
        const int32_t CellTop = Round(FH - (Row - 1) * double(ACellH + VGap) - Top);
        // The pair's second symbol must be this page's: past the page's last entry it is the
        // next page's first, and would be placed twice.
        if (MayPair && K + 1 <= LastOfPage && CanPair(AList, K, ACellH, CellW) &&
            SymbolFitsCell(*AList[size_t(LastOfPage)], CellW, ACellH)) {
            // The two symbols are centred at a quarter and three quarters of the cell: at 20000
            // and 60000 for a width of 80000, each with a text box of 35000 when the space is
            // 5000.
            const int Tbw = Round(CellW / 2.0 - FS.MinHorSpace);
            const TSymbol& Next = *AList[size_t(K + 1)];
            Add(S, Round(CellW / 4.0 + CellLeft - Width(S) / 2.0), SymbolY(CellTop, S), Tbw);
            Add(Next, Round(CellW * 3 / 4.0 + CellLeft - Width(Next) / 2.0), SymbolY(CellTop, Next),
                Tbw);
            // The second symbol is already placed; without this step it would get a cell of its
            // own as well.
            ++K;
        } else {
            Add(S, Round(CellW / 2.0 + CellLeft - Width(S) / 2.0), SymbolY(CellTop, S), CellW);
        }
        if (ACols == 1) {
            ++Row;
        } else if (++Col > ACols) {
            ++Row;
            Col = 1;
        }
    }
}

// Returns the number of pages laid out, which after an abort is the number finished so far. An
// empty AAborted means the run can't be stopped.
int TSymbolLayout::PackPages(const TSymbols& AList, TSymPosList& AOut,
                             const std::function<bool()>& AAborted) const
{
    const int Count = int(AList.size());
    int C = 0, Page = 0, PrevExtra = 0;
    const auto Aborted = [&] { return AAborted && AAborted(); };
    while (C < Count && !Aborted()) {
        int N = std::min({FS.SymbolsPerPage, 30, Count - C});
        int CellW = 0, CellH = 0, Cols = 0, Rows = 0;
        // The cell is as large as the largest of the N symbols tried. If the page has too few
        // cells to reach the symbol that sets the width or the height, the last symbol is given up
        // and the cell measured anew, which may make it smaller. When the first symbol sets both,
        // dropping others can't shrink the cell, so the search ends.
        for (;;) {
            const auto [Tall, Wide] = TallestAndWidest(AList, C, C + N - 1);
            const TSymbol& T = *AList[size_t(Tall)];
            CellW = std::max(Round(Width(*AList[size_t(Wide)])), FS.MinTextWidth);
            CellH = Round(TextBlockHeight(T.Name, T.Descr, CellW) + Height(T));
            // N cells need only N - 1 spaces between them, so one space is added to the room. With
            // a width of 200000, margins and spaces of 5000 and cells of 60000 this gives 195000 /
            // 65000 = 3 columns.
            Cols =
                Trunc(double(FW - 2 * FS.MinHorMargin + FS.MinHorSpace) / (FS.MinHorSpace + CellW));
            Rows =
                Trunc(double(FH - 2 * FS.MinVerMargin + FS.MinVerSpace) / (FS.MinVerSpace + CellH));
            // Counts on as many shared cells as the previous page had, since this page's pairs are
            // not known yet.
            const int CapLast = Cols * Rows + C - 1 + PrevExtra;
            if ((CapLast >= Tall && CapLast >= Wide) || N <= 1 || (Tall == C && Wide == C) ||
                Aborted())
                break;
            --N;
        }
        // A symbol too large for the page still gets one to itself. Otherwise C would not advance
        // and the outer loop would not end.
        if (Cols * Rows < 1 || N == 0)
            Cols = Rows = N = 1;
        int Extra = FS.AlwaysEqualCols ? 0 : PairExtra(AList, C, N, CellH, CellW);
        if (Cols * Rows < N) {
            // The pairs are counted for the cells the page has, not for the symbols tried:
            // counted for those they filled the page twice over, below its bottom.
            N = Cols * Rows;
            Extra = FS.AlwaysEqualCols ? 0 : PairExtra(AList, C, N, CellH, CellW);
        }
        // A cell more only where it fits the page: beyond, it lay off the page's side.
        const int MaxCols =
            Trunc(double(FW - 2 * FS.MinHorMargin + FS.MinHorSpace) / (FS.MinHorSpace + CellW));
        const int MaxRows =
            Trunc(double(FH - 2 * FS.MinVerMargin + FS.MinVerSpace) / (FS.MinVerSpace + CellH));
        if (Extra > 0) {
            if (Rows == 1 && Cols < MaxCols)
                ++Cols;
            if (Cols == 1 && Rows < MaxRows)
                ++Rows;
        }
        // BestGrid reckons with one symbol to a cell, so it is asked only when no cells are
        // shared. It stays within the columns and rows that fit.
        if (Cols * Rows >= N && Extra == 0)
            std::tie(Cols, Rows) = BestGrid(Cols, Rows, N);
        LayoutPage(AList, AOut, Page, C, CellH, CellW, Rows, Cols, N + Extra);
        // At least 1 is added each time, and the symbols taken in by pairs are skipped too, so the
        // next page starts with the first one not yet placed.
        C += N + Extra;
        ++Page;
        PrevExtra = Extra;
    }
    return Page;
}

} // namespace symboldoc
