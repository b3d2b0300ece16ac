// The laid-out diagram cut into pages: wide cabinets first move to pages of their own, then a
// page still too wide is cut where few lines and no symbol are crossed.

#include "plugins/singleline/core/SLDModel.h"

#include <algorithm>

namespace sld {

namespace {

// The start is the upper left corner and the end the lower right one, as Y grows upwards. Points
// on the border count as inside.
bool Inside(const TCabinets& c, const TKvnPoint3D& p)
{
    return p.X >= c.CabiStartPos.X && p.X <= c.CabiEndPos.X && p.Y >= c.CabiEndPos.Y &&
           p.Y <= c.CabiStartPos.Y;
}

} // namespace

// Moves cabinets until each page fits or has none left to move, lower levels first; level 0 is not
// considered. CabiMoved lets a cabinet move just once, which bounds the work.
void TSLDModel::SplitByCabinets()
{
    if (!SymbolBeyondPage(0))
        return;
    PageCounter = 1;
    const int n = CountEntriesWithoutSymbolFile();
    const int m = MaxCabinetLevel();
    SplitInfoText.clear();
    // The limit is read again on each pass, so pages made by a move are examined as well. Without
    // cabinets it is -1 and the loop does not run.
    for (int i = 0; i <= MaxCabinetPage(); ++i) {
        // A page's overflow changes only when a cabinet leaves it.
        bool overflows = SymbolBeyondPage(i);
        for (int j = 1; overflows && j <= m; ++j) {
            for (int k = 0; overflows && k < n && k < int(Cabinets.size()); ++k) {
                const TCabinets& c = Cabinets[k];
                if (c.CabiOnPage != i || c.CabiLevel != j || c.CabiWidth <= 40000 || c.CabiMoved)
                    continue;
                SplitInfoText += QStringLiteral("Splitting page=%1\r\nOn that page, "
                                                "cabinatname=\"%2\" is (index=%3)\r\n\r\n")
                                     .arg(i)
                                     .arg(c.CabiName)
                                     .arg(c.CabiLevel);
                MoveCabinetToNewPage(k, i);
                // Raised after the move because the move puts the current number into the marker
                // name; SplitByPages goes on counting from here.
                ++PageCounter;
                overflows = SymbolBeyondPage(i);
            }
        }
    }
}

// The order of steps matters: symbols right of the cabinet are shifted and nested cabinets found
// by its old position and page, so its own record changes after that.
void TSLDModel::MoveCabinetToNewPage(int k, int a)
{
    const int b = MaxSymbolPage() + 1;
    {
        const TCabinets& c = Cabinets[k];
        // Membership goes by one point, the first connection point of a symbol or the first end of
        // a line; a line starting inside goes over whole even if it ends outside.
        for (TDiagramSymbols& s : DiagramSymbols)
            if (s.SymbolPage == c.CabiOnPage && Inside(c, s.SymbolConPoint1))
                s.SymbolPage = b;
        for (TDiagramLines& l : DiagramLines)
            if (l.LinePage == c.CabiOnPage && Inside(c, l.LinePoint1))
                l.LinePage = b;
    }
    int dX = 0;
    int dY = 0;
    int left = 0;
    int top = 0;
    // Runs before the new page gets its entry line and marker, which are placed at StartX and
    // StartY directly and must not be shifted.
    AlignPageToOrigin(b, dX, dY, left, top);
    AddHorizontalLine(b, StartX, StartY, 40000);
    const String name = Cabinets[k].CabiName + QStringLiteral(" %1").arg(PageCounter);
    AddMarkerSymbol(b, StartX, StartY, name);
    // top and left are the extent before the alignment, so the stub on the old page appears where
    // the contents were taken out.
    AddSignalStub(a, top, left, name);
    // The width given back to the old page: two spaces and 10000 stay in place of the cabinet.
    // With SpaceWidth 20000 and a cabinet 150000 wide, d is 100000.
    const int d = Cabinets[k].CabiWidth - 2 * SpaceWidth - 10000;
    ShiftSymbolsRightOfCabinet(a, k, d);
    SetCabinetPage(k, b);
    ShiftCabinetsOnPage(b, dY, dX);
    ShiftLaterCabinetsLeft(d, k, a);
    Cabinets[k].CabiMoved = true;
}

// Closes the room left on page p. A symbol moves whole when its box reaches past the cabinet's
// right edge.
void TSLDModel::ShiftSymbolsRightOfCabinet(int p, int k, int d)
{
    const int edge = Cabinets[k].CabiEndPos.X;
    for (TDiagramSymbols& s : DiagramSymbols) {
        if (s.SymbolPage != p || s.SymbolRect.Right <= edge)
            continue;
        s.SymbolPos.X -= d;
        s.SymbolRect.Left -= d;
        s.SymbolRect.Right -= d;
        s.SymbolConPoint1.X -= d;
        s.SymbolConPoint2.X -= d;
    }
    for (TDiagramLines& l : DiagramLines) {
        if (l.LinePage != p)
            continue;
        // Each end is tested by itself, so a line across the edge gets shorter: with the edge at
        // 200000 and d 100000, 150000..260000 becomes 150000..160000, and LineWidth must be
        // computed again.
        if (l.LinePoint1.X >= edge)
            l.LinePoint1.X -= d;
        if (l.LinePoint2.X >= edge)
            l.LinePoint2.X -= d;
        l.LineWidth = l.LinePoint2.X - l.LinePoint1.X;
    }
}

// Takes along the cabinets lying within cabinet k on the same page. Later entries alone are
// tested, so a nested cabinet has to follow its enclosing one in the list.
void TSLDModel::SetCabinetPage(int k, int b)
{
    const TCabinets& c = Cabinets[k];
    for (size_t i = k + 1; i < Cabinets.size(); ++i) {
        TCabinets& o = Cabinets[i];
        if (o.CabiStartPos.X >= c.CabiStartPos.X && o.CabiStartPos.Y <= c.CabiStartPos.Y &&
            o.CabiEndPos.X <= c.CabiEndPos.X && o.CabiEndPos.Y >= c.CabiEndPos.Y &&
            o.CabiOnPage == c.CabiOnPage)
            o.CabiOnPage = b;
    }
    // Set last, since the loop compares with the old page through the reference c.
    Cabinets[k].CabiOnPage = b;
}

// Gives the cabinet records the shift AlignPageToOrigin gave to the symbols and lines, with the
// same signs: dY added, dX subtracted. The check for a negative start looks at the position before
// the shift.
void TSLDModel::ShiftCabinetsOnPage(int b, int dY, int dX)
{
    for (TCabinets& c : Cabinets) {
        if (c.CabiOnPage != b)
            continue;
        if (c.CabiStartPos.X < 0)
            ShowMessage(QStringLiteral("An Error has happened:\r\n(CabiStartPos.X < 0)"));
        c.CabiStartPos.Y += dY;
        c.CabiEndPos.Y += dY;
        c.CabiStartPos.X -= dX;
        c.CabiEndPos.X -= dX;
    }
}

// Selects by list order and page, not by position. It has to run after SetCabinetPage, when nested
// cabinets already carry the new page and are passed over.
void TSLDModel::ShiftLaterCabinetsLeft(int d, int k, int a)
{
    for (size_t i = k + 1; i < Cabinets.size(); ++i) {
        TCabinets& c = Cabinets[i];
        if (c.CabiOnPage != a || c.CabiMoved)
            continue;
        c.CabiStartPos.X -= d;
        c.CabiEndPos.X -= d;
        if (c.CabiStartPos.X < 0)
            ShowMessage(
                QStringLiteral("An Error has happened:\r\n(ARCabinets[i].CabiStartPos.X < 0)"));
    }
}

// A cut puts the right part on page p + 1, which the inner loop examines next, so a very wide page
// is cut again and again until the rest fits. The outer limit is read anew because cuts add pages.
void TSLDModel::SplitByPages(const String& signalName)
{
    NoPageSplitWarned = false;
    int p = 0;
    while (p <= MaxSymbolPage()) {
        while (SymbolBeyondPage(p)) {
            if (MaxRightOnPage(p) > PageWidth) {
                // A page without a cut position stays as it is; the next page is examined.
                const int e = FindSplitX(p);
                if (e != -1)
                    SplitPageAt(e, p, signalName);
            }
            ++p;
        }
        ++p;
    }
}

void TSLDModel::SplitPageAt(int x, int p, const String& signalName)
{
    // Checked before anything changes, so the diagram is untouched by this call when it raises.
    if (p > 200)
        throw ESLDError(QStringLiteral("Possible Error Occured:\r\nProject over 200 pages..."));
    int dX = StartX + 20000 - x;
    // Brings the shift to a multiple of the grid. The remainder of a negative shift is negative:
    // with StartX 0, GridSize 5000 and x 203000, dX is -183000 and the remainder -3000, which
    // gives -175000.
    if (GridSize > 0 && dX % GridSize != 0)
        dX = dX + GridSize - dX % GridSize;
    const int q = p + 1;
    // Frees number q first; otherwise the parts moved below would mix with the page that held it.
    InsertDiagramPage(q);
    bool found = false;
    int top = 0;
    for (const TDiagramLines& l : DiagramLines)
        if (l.LinePage == p && l.LinePoint2.X > x && (!found || l.LinePoint1.Y > top)) {
            top = l.LinePoint1.Y;
            found = true;
        }
    // Brings the highest first end among the lines reaching past the cut to StartY on the new
    // page.
    const int dY = StartY - top;
    for (TDiagramSymbols& s : DiagramSymbols)
        if (s.SymbolPage == p && s.SymbolRect.Left > x) {
            s.SymbolPage = q;
            MoveSymbolBy(s, dX, dY);
        }
    // AddDiagramLine below makes the list longer; the count taken here keeps the loop to the lines
    // that were there before the cut.
    const size_t count = DiagramLines.size();
    for (size_t i = 0; i < count; ++i) {
        TDiagramLines& l = DiagramLines[i];
        if (l.LinePage != p || l.LinePoint2.X <= x)
            continue;
        if (l.LinePoint1.X > x) {
            l.LinePage = q;
            l.LinePoint1.X += dX;
            l.LinePoint2.X += dX;
            l.LinePoint1.Y += dY;
            l.LinePoint2.Y += dY;
            continue;
        }
        const int w = std::abs(l.LinePoint2.X - PageWidth);
        l.LinePoint2.X = PageWidth;
        l.LineWidth = PageWidth - l.LinePoint1.X;
        // A copy, because adding a line can move the list's storage and leave l dangling.
        const TDiagramLines cut = l;
        // Both markers of a cut line carry the same name, which ties the two pages together; the
        // counter then rises so that the next cut line gets another one.
        const String name = signalName + String::number(PageCounter);
        AddMarkerSymbol(p, PageWidth, cut.LinePoint2.Y, name);
        AddDiagramLine(StartX, cut.LinePoint1.Y + dY, PageWidth + dX - w, cut.LinePoint2.Y + dY, 0,
                       q);
        AddMarkerSymbol(q, StartX, cut.LinePoint2.Y + dY, name);
        ++PageCounter;
    }
    for (size_t i = 0; i < DiagramLines.size(); ++i) {
        const TDiagramLines& l = DiagramLines[i];
        // Picks continued lines whose right end is free: IsSingleLineEnd counts the line's own end
        // too, so a single hit means that no other line ends there.
        if (l.LinePage != q || l.LinePoint1.X != StartX ||
            !IsSingleLineEnd(l.LinePoint2.X, l.LinePoint2.Y, q))
            continue;
        const int lowest = FindLowestXForThisYValue(l.LinePoint2.Y, q);
        DiagramLines[i].LinePoint2.X = lowest;
    }
}

// Renumbers lines and symbols; the cabinets keep their page numbers.
void TSLDModel::InsertDiagramPage(int q)
{
    for (TDiagramLines& l : DiagramLines)
        if (l.LinePage >= q)
            ++l.LinePage;
    for (TDiagramSymbols& s : DiagramSymbols)
        if (s.SymbolPage >= q)
            ++s.SymbolPage;
}

// The box has no extent, so a marker at PageWidth does not itself make the page too wide for the
// test in SplitByPages.
void TSLDModel::AddMarkerSymbol(int page, int x, int y, const String& name)
{
    TDiagramSymbols s;
    s.SymbolName = name;
    s.SymbolFile = QStringLiteral("SGSIGNAL");
    s.SymbolPos = {x, y, 0};
    s.SymbolRect = {x, y, x, y};
    s.SymbolPage = page;
    DiagramSymbols.push_back(s);
}

// Pages holding nothing but lines do not count, and without symbols the result is 0.
int TSLDModel::MaxSymbolPage() const
{
    int page = 0;
    for (const TDiagramSymbols& s : DiagramSymbols)
        page = std::max(page, s.SymbolPage);
    return page;
}

// The first value found is taken whatever its sign, so a page lying wholly at negative X gives its
// true right edge; an empty page gives 0. Lines are read by their second end, which must be the
// right one.
int TSLDModel::MaxRightOnPage(int p) const
{
    bool found = false;
    int right = 0;
    auto take = [&](int x) {
        if (!found || x > right)
            right = x;
        found = true;
    };
    for (const TDiagramSymbols& s : DiagramSymbols)
        if (s.SymbolPage == p)
            take(s.SymbolRect.Right);
    for (const TDiagramLines& l : DiagramLines)
        if (l.LinePage == p)
            take(l.LinePoint2.X);
    return right;
}

int TSLDModel::MaxCabinetPage() const
{
    int page = -1;
    for (const TCabinets& c : Cabinets)
        page = std::max(page, c.CabiOnPage);
    return page;
}

int TSLDModel::MaxCabinetLevel() const
{
    int level = 0;
    for (const TCabinets& c : Cabinets)
        level = std::max(level, c.CabiLevel);
    return level;
}

// Both ends of a line are counted separately, so a line of no length at the point counts twice and
// gives false. A line merely passing through the point does not count.
bool TSLDModel::IsSingleLineEnd(int x, int y, int page) const
{
    int ends = 0;
    for (const TDiagramLines& l : DiagramLines) {
        if (l.LinePage != page)
            continue;
        ends += (l.LinePoint1.X == x && l.LinePoint1.Y == y) ? 1 : 0;
        ends += (l.LinePoint2.X == x && l.LinePoint2.Y == y) ? 1 : 0;
    }
    return ends == 1;
}

} // namespace sld
