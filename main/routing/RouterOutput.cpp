/*
 * Turns the routed lines, trays and symbols of a page into text tables: components, trays, wires,
 * cable cores, cables and jumpers, with totals and marking texts. PrepareOutput loads the
 * settings, collects the pin positions and builds the lists; later the field handlers rebuild or
 * recolour what a changed value affects. The cells double as working data: checks, totals and
 * marking read lengths back from cell texts and lines from cell objects, so the rows must be
 * filled first. Page coordinates are 1/1000 mm, while the lists hold whole millimetres or their
 * inch text. Building also writes to the page, giving unnamed trays a name and setting pens.
 */
#include "routing/RouterOutput.h"

#include "foundation/Language.h"
#include "foundation/PenColors.h"
#include "foundation/Units.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Rounding.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>

#include <algorithm>
#include <cmath>

// Tables ----------------------------------------------------------------------------------------

void TRouterTable::Reset(int AColumns, int ARows)
{
    // The counter rises with each change of shape, here and in the two methods below, so that a
    // holder of an earlier count can tell that the grid has changed. A cell reference must not be
    // kept across these calls, because the vectors may move their cells.
    ++FGeneration;
    FColumns = std::max(1, AColumns);
    // At least one row and one column remain, so cell (0, 0) can be written right after a reset:
    // Reset(0, 0) still leaves one blank cell. Earlier texts, colours and objects are dropped.
    FCells.assign(size_t(std::max(1, ARows)), std::vector<TRouterCell>(size_t(FColumns)));
    FixedRows = FixedColumns = 0;
}

void TRouterTable::SetColumnCount(int AColumns)
{
    ++FGeneration;
    FColumns = std::max(1, AColumns);
    // Each row is resized along with FColumns to keep the table rectangular. Cells that still fit
    // keep their contents, which lets the tray list widen while its earlier rows are already
    // filled.
    for (auto& Row : FCells)
        Row.resize(size_t(FColumns));
}

void TRouterTable::SetRowCount(int ARows)
{
    ++FGeneration;
    // Existing rows stay as they are and added rows get the current column count. The lists rely
    // on this when they grow by one row per entry.
    FCells.resize(size_t(std::max(1, ARows)), std::vector<TRouterCell>(size_t(FColumns)));
}

// Copies the texts alone, header row included; colours, comments and objects are left behind.
QList<QStringList> TRouterTable::Rows() const
{
    QList<QStringList> Out;
    for (const auto& Row : FCells) {
        QStringList Texts;
        for (const TRouterCell& C : Row)
            Texts << C.Text;
        Out << Texts;
    }
    return Out;
}

namespace {

String Text(Word AId)
{
    return GetLanguageText(AId);
}

bool IsInteger(const String& S, Integer& V)
{
    return TryTextToInt(S.trimmed(), V);
}

// The text up to the first "MM" (case ignored), or all of it.
String UpToMM(const String& S)
{
    const int P = S.indexOf(QStringLiteral("MM"), 0, Qt::CaseInsensitive);
    return P < 0 ? S : S.left(P);
}

// Rounds towards minus infinity for a positive B, where plain C++ division rounds towards zero.
// With A = -1 and B = 5000 the result is -((1 + 4999) / 5000) = -1, not 0. CountInSegment needs
// this because differences of coordinates can be negative.
Int64 FloorDiv(Int64 A, Int64 B)
{
    return A >= 0 ? A / B : -((-A + B - 1) / B);
}

// Rounds up by negating twice: for 1 and 5000, FloorDiv(-1, 5000) is -1 and the result 1; for
// -4999 the result is 0. B must be positive here too.
Int64 CeilDiv(Int64 A, Int64 B)
{
    return -FloorDiv(-A, B);
}

// Rounds half to even: lengths in the lists.
Int64 RoundMm(double AMicrometres)
{
    // The division turns 1/1000 mm into millimetres, so 2500 gives 2 and 3500 gives 4.
    return Int64(RoundHalfEven(AMicrometres / 1000));
}

} // namespace

TRouterOutputTables::TRouterOutputTables(IRouterOutputPage& APage, int AUnitIndex,
                                         bool ADataBaseIsOn)
    : FPage(APage), FUnitIndex(AUnitIndex), FDataBaseIsOn(ADataBaseIsOn)
{}

String TRouterOutputTables::UnitName() const
{
    return UnitNameMmOrInch(FUnitIndex);
}

String TRouterOutputTables::DisplayInMMorInch(const String& AText) const
{
    // Unit indices up to 5 show millimetres and leave the text untouched; higher ones convert it
    // to inches. TextInMM splits at the same index, so the two must change together or lengths
    // read back from the tables would be wrong.
    return FUnitIndex <= 5 ? AText : MmTextToInchText(AText);
}

String TRouterOutputTables::DisplayInMMorInch(Int64 AMillimetres) const
{
    return DisplayInMMorInch(QString::number(AMillimetres));
}

// The way back from a shown text to millimetres. Inch texts are rounded to a whole number, half to
// even, because the result is then parsed as an integer by FieldInMM.
String TRouterOutputTables::TextInMM(const String& AText) const
{
    if (FUnitIndex <= 5)
        return AText;
    double V = 0;
    TryTextToFloatDot(InchTextToMmText(AText), V);
    return QString::number(Int64(RoundHalfEven(V)));
}

Integer TRouterOutputTables::FieldInMM(const String& AText, Integer ADefault, bool* AOk) const
{
    // Empty or non-numeric add-on and limit fields read as 0.
    Integer V = 0;
    // The outcome is passed on separately from the value, so that a caller can tell a typed 0 from
    // a text that is no number. AltJumperLinkChanged and LoadSettings use it to replace such a
    // text with "0".
    const bool Ok = IsInteger(TextInMM(AText), V);
    if (AOk)
        *AOk = Ok;
    return Ok ? V : ADefault;
}

// Line classes --------------------------------------------------------------------------------

bool TRouterOutputTables::IsRouterLine(int L) const
{
    // Compares with the whole mark rather than testing for a non-zero result, so a line that
    // carries just some of the mark's bits is not taken for a routed one.
    return (FPage.LineInternalId(L) & RoutedLineMark) == RoutedLineMark;
}

bool TRouterOutputTables::IsRoutedCableCore(int L) const
{
    return IsRouterLine(L) && (FPage.LineInternalId(L) & RoutedCableCoreBit);
}

bool TRouterOutputTables::IsRoutedJumper(int L) const
{
    return IsRouterLine(L) && (FPage.LineInternalId(L) & RoutedJumperBit);
}

bool TRouterOutputTables::IsRoutedWire(int L) const
{
    // A wire has no bit of its own: it is a routed line with neither the core bit nor the jumper
    // bit. A new kind of routed line with its own bit would have to be excluded here, or it would
    // appear in the wire list.
    return IsRouterLine(L) && !(FPage.LineInternalId(L) & (RoutedCableCoreBit | RoutedJumperBit));
}

bool TRouterOutputTables::IsRoutedWireOrCore(int L) const
{
    return IsRoutedCableCore(L) || IsRoutedWire(L);
}

// Database ------------------------------------------------------------------------------------

String TRouterOutputTables::LookupMecType(const String& AArticle)
{
    // The key ignores case, so differently typed spellings of an article share one entry and one
    // database query.
    const String Key = AArticle.toUpper();
    if (const auto It = FArticles.find(Key); It != FArticles.end())
        return It->second.Mec;
    const TRouterDatabase& Db = RouterDatabase();
    if (Db.SetDataBaseData)
        Db.SetDataBaseData(AArticle, {}, {});
    // A blank article has no type and is not entered in the cache. This stands after
    // SetDataBaseData, which is therefore called for a blank article as well.
    if (AArticle.trimmed().isEmpty())
        return {};
    if (Db.SetDBArticleFound)
        Db.SetDBArticleFound(AArticle);
    TArticleCache& C = FArticles[Key];
    // The getter takes no article, so it depends on the SetDBArticleFound call before it; the two
    // must stay in this order. An empty type is cached too, which spares a second search for the
    // same article.
    C.Mec = Db.GetMecSymbolField ? Db.GetMecSymbolField() : String();
    return C.Mec;
}

String TRouterOutputTables::LookupHeightText(const String& AArticle)
{
    // Heights are cached per article and height field, apart from the mechanical type, so that
    // an article looked up first for its type still shows its height and a new field re-reads.
    const String Key = AArticle.toUpper();
    // The field name is the outer key, so after DBHeightFieldChanged the lookups go to another set
    // of entries instead of returning heights of the former field.
    auto& ByField = FHeights[DBHeightField.toUpper()];
    if (const auto It = ByField.find(Key); It != ByField.end())
        return It->second;
    const TRouterDatabase& Db = RouterDatabase();
    if (Db.SetDataBaseData)
        Db.SetDataBaseData(AArticle, {}, {});
    String Height;
    if (!AArticle.trimmed().isEmpty()) {
        if (Db.SetDBArticleFound)
            Db.SetDBArticleFound(AArticle);
        // The article has just been searched, so its type is stored at the same time and
        // LookupMecType need not search again. An entry that already exists is kept.
        if (!FArticles.count(Key))
            FArticles[Key].Mec = Db.GetMecSymbolField ? Db.GetMecSymbolField() : String();
        if (!DBHeightField.trimmed().isEmpty() && Db.IsDataBaseField &&
            Db.IsDataBaseField(DBHeightField) && Db.GetDBFieldValue)
            Height = Db.GetDBFieldValue(DBHeightField);
    }
    // An empty height is stored as well. An article without a height is thus asked for once per
    // field, although GetEndHeight may want it for many wires.
    ByField[Key] = Height;
    return Height;
}

// Reads width and height from a type text such as "#X60MMY40MM" and falls back to the default tray
// size when the text gives no usable one. A true result can therefore mean either source. After
// false the outputs are not to be used: the width may already be set although the height was
// missing.
bool TRouterOutputTables::GetTrayCapasity(Integer& AWidth, Integer& AHeight,
                                          const String& AMecType) const
{
    // The defaults are copied before the outputs are cleared, so the result stays right even if a
    // caller passes the default fields themselves as outputs.
    const Integer OldW = DfTrayWidth, OldH = DfTrayHeight;
    AWidth = AHeight = 0;
    bool Result = false;
    if (!AMecType.trimmed().isEmpty() &&
        AMecType.startsWith(QStringLiteral("#X"), Qt::CaseInsensitive)) {
        const String Rest = AMecType.mid(2);
        Integer W = 0;
        // For "60MMY40MM" the width is the text before the first "MM", 60. The Y is then found at
        // index 4 and the rest, "40MM", gives the height 40. The width needs its "MM": in "60Y40"
        // the whole text would have to be a number, and it is not.
        if (IsInteger(UpToMM(Rest), W)) {
            AWidth = W;
            const int Y = Rest.indexOf(QLatin1Char('Y'), 0, Qt::CaseInsensitive);
            Integer H = 0;
            if (Y >= 1 && IsInteger(UpToMM(Rest.mid(Y + 1)), H)) {
                AHeight = H;
                Result = true;
            }
        }
    }
    // A size with no width or no height is no size.
    if (Result && (AWidth <= 0 || AHeight <= 0)) {
        Result = false;
        AWidth = AHeight = 0;
    }
    // The default counts only when both of its sides are positive, so a true result never carries
    // a zero size into the division by the tray area in CountInSegment.
    if (!Result && OldW > 0 && OldH > 0) {
        AWidth = OldW;
        AHeight = OldH;
        Result = true;
    }
    return Result;
}

Integer TRouterOutputTables::GetJumperSpacing(const String& AMecType) const
{
    // The page-wide limit is the answer unless the type text holds a number of its own after "#X":
    // "#X8MM" gives 8. The number is returned even if it is 0 or negative, so CheckJumperLengths
    // tests for a positive value before using it.
    Integer Result = FieldInMM(FFields.MaxJumperDistance, 0);
    Integer V = 0;
    if (!AMecType.trimmed().isEmpty() &&
        AMecType.startsWith(QStringLiteral("#X"), Qt::CaseInsensitive) &&
        IsInteger(UpToMM(AMecType.mid(2)), V))
        Result = V;
    return Result;
}

bool TRouterOutputTables::GetLineDiameter(double& ADiameter, const String& AMecType) const
{
    // The output is set before the text is examined, so it holds the default diameter even when
    // the result is false.
    ADiameter = dfWireDiameter;
    double R = 0;
    if (!AMecType.trimmed().isEmpty() &&
        AMecType.startsWith(QStringLiteral("#R"), Qt::CaseInsensitive) &&
        TryTextToFloatDot(UpToMM(AMecType.mid(2)).trimmed(), R)) {
        // The type text states a radius: "#R1.5MM" yields 1.5 and thus a diameter of 3.
        ADiameter = 2 * R;
        return true;
    }
    if (dfWireDiameter > 0) {
        ADiameter = dfWireDiameter;
        return true;
    }
    return false;
}

Integer TRouterOutputTables::LookupJumperSpacing(const String& AArticle)
{
    return GetJumperSpacing(LookupMecType(AArticle));
}

// Trays ---------------------------------------------------------------------------------------

void TRouterOutputTables::BuildTrayList()
{
    // Starts with a single column because the number of segment columns is not known yet.
    // CountLinesInTrays widens the table to the tray with the most segments, and the length and
    // type columns follow once all trays are counted.
    TRouterTable& T = FTables[rl_Trays];
    T.Reset(1, 1);
    std::vector<int> Trays;
    // The routed lines are collected once and handed to the count of each tray, instead of
    // scanning the page again for each tray segment.
    const std::vector<TRoutedLine> Routed = RoutedWiresAndCores();
    const int N = FPage.LineCount();
    for (int L = 0; L < N; ++L) {
        if (FPage.Line(L).Style != ls_EmptyBox)
            continue;
        // A tray without a name is given one with its row number, since the name fills the first
        // column: with two trays listed already it is numbered 3. The text record must exist
        // before the name is set. This changes the page, hence the project mark.
        if (!FPage.LineHasTexts(L) || FPage.LineName(L).trimmed().isEmpty()) {
            if (!FPage.LineHasTexts(L))
                FPage.GiveLineTexts(L);
            FPage.SetLineName(L, Format(Text(4607), {QString::number(Trays.size() + 1)}));
            FPage.MarkProjectChanged();
        }
        Trays.push_back(L);
        // The tray has just been appended, so the list size is its row number; row 0 remains the
        // header.
        CountLinesInTrays(L, int(Trays.size()), Routed);
    }
    if (!Trays.empty()) {
        // Taken after all trays are counted, so C is the first column behind the longest run of
        // segments. Trays with fewer segments leave blank cells in between.
        const int C = T.ColumnCount();
        T.SetColumnCount(C + 2);
        T.SetText(C, 0, Format(Text(4613), {UnitName()}));
        T.SetText(C + 1, 0, Text(4608));
        const bool DefaultUsable = DfTrayWidth >= 1 && DfTrayHeight >= 1;
        for (size_t I = 0; I < Trays.size(); ++I) {
            const int L = Trays[I], Row = int(I) + 1;
            T.SetText(C, Row, DisplayInMMorInch(RoundMm(FPage.LineLength(L))));
            TRouterCell& Type = T.Cell(C + 1, Row);
            const String Article = FPage.LineHasTexts(L) ? FPage.LineArticle(L) : String();
            bool Sized = false;
            if (!Article.trimmed().isEmpty()) {
                Type.Text = Article;
                const String Mec = LookupMecType(Article);
                Integer W = 0, H = 0;
                // GetTrayCapasity also accepts the default size. An article whose type text states
                // no size therefore counts as sized while the defaults are positive, and the
                // comments below go to trays with no article or no type text.
                Sized = !Mec.trimmed().isEmpty() && GetTrayCapasity(W, H, Mec);
            } else {
                Type.Text = FFields.DefaultTray;
            }
            if (!Sized) {
                if (DefaultUsable) {
                    Type.Comment = Text(4684);
                } else {
                    Type.Color = RouterNoSizeColor;
                    Type.Comment = Text(4683);
                }
            }
        }
    }
    T.SetText(0, 0, Text(63));
}

void TRouterOutputTables::CountLinesInTrays(int ATray, int ARow,
                                            const std::vector<TRoutedLine>& ALines)
{
    TRouterTable& T = FTables[rl_Trays];
    const std::vector<TKvnPoint3D> Points = FPage.Line(ATray).Points;
    const int Segments = std::max(0, int(Points.size()) - 1);
    // The table only grows here. Shrinking it for a tray with few segments would cut off cells of
    // the trays before it.
    if (T.ColumnCount() < Segments + 1)
        T.SetColumnCount(Segments + 1);
    if (T.RowCount() < ARow + 1)
        T.SetRowCount(ARow + 1);
    T.Cell(0, ARow).Text = FPage.LineName(ATray);
    T.Cell(0, ARow).Object = {TRouterObject::Line, ATray, -1};
    Integer MaxCapacity = 0;
    // If the limit field holds no integer, the check is off and no segment is coloured, however
    // full it is.
    const bool CapacityOn = IsInteger(FFields.MaxTrayCapasity, MaxCapacity);
    for (int S = 1; S <= Segments; ++S) {
        const TSegmentFill F =
            CountInSegment(Points[size_t(S - 1)], Points[size_t(S)], ATray, ALines);
        T.SetText(S, 0, Format(Text(4605), {QString::number(S)}));
        TRouterCell& Cell = T.Cell(S, ARow);
        // The cell shows the highest count at one place, then in brackets the number of line
        // segments that run through, then the fill: "4 [6]" means that six pass somewhere along
        // the segment but at most four were counted at the same place.
        Cell.Text = QString::number(F.Max) + QStringLiteral(" [") + QString::number(F.Count) +
                    QStringLiteral("] ") + QStringLiteral(" ") +
                    Format(Text(4606), {QString::number(F.Percent) + QLatin1Char('%')});
        Cell.Object = {TRouterObject::Line, ATray, S};
        // The limit itself is still allowed: with 50 in the field, 50 percent stays plain and 51
        // percent is coloured.
        const bool Over = F.Measured && CapacityOn && F.Percent > MaxCapacity;
        Cell.Color = Over ? RouterWarningColor : RouterPlainColor;
        Cell.Comment = Over ? Text(4626) : String();
    }
}

// Takes copies of points and articles, so the counting loops need not ask the page again for each
// segment. Jumpers are left out and do not add to the fill of a tray.
std::vector<TRouterOutputTables::TRoutedLine> TRouterOutputTables::RoutedWiresAndCores() const
{
    std::vector<TRoutedLine> Out;
    for (int L = 0; L < FPage.LineCount(); ++L)
        if (IsRoutedWireOrCore(L))
            Out.push_back(
                {FPage.Line(L).Points, FPage.LineHasTexts(L) ? FPage.LineArticle(L) : String()});
    return Out;
}

TRouterOutputTables::TSegmentFill
TRouterOutputTables::LinesInTraySegment(const TKvnPoint3D& A, const TKvnPoint3D& B, int ATray)
{
    return CountInSegment(A, B, ATray, RoutedWiresAndCores());
}

// Counts the routed line segments that run along one straight tray segment and estimates its fill.
// Lines are sampled at points 5000 apart and the points sorted into bins along the tray; the
// fullest bin decides Max and Percent. Crossing lines are skipped because they run in the other
// direction.
TRouterOutputTables::TSegmentFill
TRouterOutputTables::CountInSegment(const TKvnPoint3D& A, const TKvnPoint3D& B, int ATray,
                                    const std::vector<TRoutedLine>& ALines)
{
    TSegmentFill Out;
    TKvnPoint3D PA = A, PB = B;
    // Both ends are put in ascending order, so that the ranges below have their lower bound first
    // whichever way the tray was drawn.
    if (PA.Y == PB.Y && PA.X > PB.X)
        std::swap(PA.X, PB.X);
    if (PA.X == PB.X && PA.Y > PB.Y)
        std::swap(PA.Y, PB.Y);
    const bool Horizontal = PA.Y == PB.Y && PA.X != PB.X;
    const bool Vertical = PA.X == PB.X;
    if (!Horizontal && !Vertical) {
        // A slanted segment is not measured: it shows "0 [0] 0%".
        Out.Measured = false;
        return Out;
    }
    // The box reaches half the line's Distance to either side of the centre line, and a routed
    // line on its edge still counts as inside.
    const Int64 Half = FPage.Line(ATray).Distance / 2;
    Int64 BX0, BX1, BY0, BY1;
    if (Horizontal) {
        BX0 = PA.X, BX1 = PB.X, BY0 = PA.Y - Half, BY1 = PA.Y + Half;
    } else {
        BX0 = PA.X - Half, BX1 = PA.X + Half, BY0 = PA.Y, BY1 = PB.Y;
    }
    auto Along = [Horizontal](const TKvnPoint3D& P) { return Int64(Horizontal ? P.X : P.Y); };
    const Int64 Start = Along(PA), End = Along(PB);

    struct TBin {
        Int64 P1, P2;
        Integer Count = 0;
        QStringList Articles;
    };
    std::vector<TBin> Bins;
    // The bins begin 9000 (9 mm) after the start of the segment and stop near 9000 before its end.
    // From 0 to 30000 they are 9000-14000, 14000-19000 and 19000-24000. A segment shorter than
    // 9000 gets none: it can still count lines, but Max and Percent stay 0.
    Int64 Cur = Start + 9000;
    do {
        if (End >= Cur) {
            Bins.push_back({Cur, Cur + 5000, 0, {}});
            Cur += 5000;
        }
    } while (End - 9000 > Cur);

    // Begins with the default tray area; the size found for the tray's own article replaces it
    // below. The area is used only when Sized is true, which implies that both sides are positive.
    double Area = double(DfTrayWidth) * DfTrayHeight;
    String TrayMec;
    if (FPage.LineHasTexts(ATray)) {
        const String Article = FPage.LineArticle(ATray);
        TrayMec = Article.trimmed().isEmpty() ? String() : LookupMecType(Article);
    }
    Integer W = 0, H = 0;
    const bool Sized = GetTrayCapasity(W, H, TrayMec);
    if (FPage.LineHasTexts(ATray) && Sized)
        Area = double(W) * H;

    for (const TRoutedLine& Routed : ALines) {
        const std::vector<TKvnPoint3D>& P = Routed.Points;
        const String& Article = Routed.Article;
        for (size_t J = 0; J + 1 < P.size(); ++J) {
            TKvnPoint3D Q1 = P[J], Q2 = P[J + 1];
            // The routed segment is ordered like the tray segment, so that sampling runs from the
            // lower to the higher coordinate and does not depend on the routing direction.
            if (Q1.Y == Q2.Y && Q1.X > Q2.X)
                std::swap(Q1.X, Q2.X);
            if (Q1.X == Q2.X && Q1.Y > Q2.Y)
                std::swap(Q1.Y, Q2.Y);
            // Keeps just the segments parallel to the tray. A line with bends is judged segment by
            // segment, so it can add more than one to Count if several of its segments lie in the
            // same box.
            if (Horizontal ? Q1.Y != Q2.Y : Q1.X != Q2.X)
                continue;
            const Int64 C1 = Along(Q1), C2 = Along(Q2);
            // Probe and count positions are C1 + 5000 k for k = 1 .. K: the first always, the
            // others while they stay below C2 - 5000.
            const Int64 K = std::max<Int64>(1, FloorDiv(C2 - C1 - 5001, 5000));
            const Int64 Other = Horizontal ? Q1.Y : Q1.X;
            const Int64 OtherLo = Horizontal ? BY0 : BX0, OtherHi = Horizontal ? BY1 : BX1;
            const Int64 AlongLo = Horizontal ? BX0 : BY0, AlongHi = Horizontal ? BX1 : BY1;
            // Drops segments that do not start at height 0 and those beside the tray's box. Both
            // tests are cheap and come before the work on positions.
            if (Q1.Z != 0 || Other < OtherLo || Other > OtherHi)
                continue;
            // Computes the first sampled position at or after the start of the box. If it lies
            // beyond the last sample or past the end of the box, no sample falls inside and the
            // segment is not counted.
            const Int64 KHit = std::max<Int64>(1, CeilDiv(AlongLo - C1, 5000));
            if (KHit > K || C1 + 5000 * KHit > AlongHi)
                continue;
            ++Out.Count;
            if (Bins.empty())
                continue;
            // Each position strictly inside a bin counts there; bins lie end to end.
            const Int64 B0 = Bins.front().P1, BEnd = Bins.back().P2;
            // Starts at the first position past the start of the bins; the + 1 leaves out a
            // position exactly on that border. Pos - B0 is then positive and, with the check
            // against BEnd, the index below stays within Bins.
            for (Int64 Step = std::max<Int64>(1, CeilDiv(B0 + 1 - C1, 5000)); Step <= K; ++Step) {
                const Int64 Pos = C1 + 5000 * Step;
                if (Pos >= BEnd)
                    break;
                // A position on the border of two bins counts in neither. The samples are as far
                // apart as the bins are wide, so if one falls on a border they all do, and the
                // segment adds to Count but to no bin. Otherwise a segment adds at most one to
                // each bin.
                if ((Pos - B0) % 5000 == 0)
                    continue;
                TBin& Bin = Bins[size_t((Pos - B0) / 5000)];
                ++Bin.Count;
                Bin.Articles << Article;
            }
        }
    }
    const TBin* Fullest = nullptr;
    // The comparison is strict, so among equally full bins the first one supplies the articles for
    // the fill. If all bins are empty, Fullest stays null and the fill remains 0.
    for (const TBin& Bin : Bins)
        if (Bin.Count > Out.Max) {
            Out.Max = Bin.Count;
            Fullest = &Bin;
        }
    if (!Sized || !Fullest)
        return Out;
    QStringList Articles = Fullest->Articles;
    std::sort(Articles.begin(), Articles.end(), [](const String& X, const String& Y) {
        return X.compare(Y, Qt::CaseInsensitive) < 0;
    });
    std::map<String, std::pair<int, double>> Groups;
    for (const String& Article : Articles) {
        double D = dfWireDiameter;
        // Wires without an article, or with the default article, take the default diameter without
        // a database lookup. For the rest GetLineDiameter falls back to the same default if the
        // type text has no radius.
        if (!Article.trimmed().isEmpty() && Article != FFields.DefaultWire)
            GetLineDiameter(D, LookupMecType(Article));
        // The text of the diameter is the key, so articles of equal diameter share a group and
        // their number is multiplied in below.
        auto& G = Groups[QString::number(D)];
        ++G.first;
        G.second = D;
    }
    double Sum = 0;
    for (const auto& [Key, G] : Groups)
        Sum += G.first * G.second * G.second;
    // Each wire takes the square of its diameter, not the circle. Ten wires of diameter 3 in a 30
    // x 50 tray take 90 of 1500, which is 6 percent; the extra 1 makes it 7, so that a segment
    // with wires never reads 0 percent. Values above 100 are possible.
    Out.Percent = Integer(RoundHalfEven(Sum / Area * 100)) + (Sum > 0 ? 1 : 0);
    return Out;
}

// Ends, heights, lengths --------------------------------------------------------------------------

TRouterObject TRouterOutputTables::FindEndConnection(const TKvnPoint3D& P) const
{
    // A pin matches only if all three coordinates agree, and the first match in symbol and pin
    // order wins. Failing that, the symbol under the point is used, without a pin; with no symbol
    // either, the result is an empty object.
    for (const TConnection& C : FConnections)
        if (C.Position == P)
            return {TRouterObject::Connection, C.Symbol, C.Pin};
    const int S = FPage.SymbolAt(P.X, P.Y);
    return S >= 0 ? TRouterObject{TRouterObject::Symbol, S, -1} : TRouterObject{};
}

// Finds what a line starts and ends at and forms the texts "symbol:pin". At a pin the name comes
// from the page. Where the end merely lies on a symbol, the pin is taken from the line name
// instead: with the wire name "K:A1(M:2" the start gets "A1" and the end "2". An end on nothing
// keeps an empty text.
TRouterOutputTables::TEnds TRouterOutputTables::GetEnds(int ALine, bool ACable) const
{
    TEnds E;
    const std::vector<TKvnPoint3D> P = FPage.Line(ALine).Points;
    if (P.empty())
        return E;
    E.From = FindEndConnection(P.front());
    E.To = FindEndConnection(P.back());
    const String Name = FPage.LineName(ALine);
    auto ConnectionText = [this](const TRouterObject& O) {
        return FPage.SymbolFullName(O.Index) + QLatin1Char(':') + FPage.PinName(O.Index, O.Pin);
    };
    if (E.From.Kind == TRouterObject::Connection) {
        E.FromText = ConnectionText(E.From);
    } else if (E.From.Kind == TRouterObject::Symbol) {
        String S = Name.mid(Name.indexOf(QLatin1Char(':')) + 1);
        // The start pin ends at ")" in a core name and at "(" in a wire name. If the character is
        // missing, the whole rest after the first colon is used.
        const int Cut = S.indexOf(ACable ? QLatin1Char(')') : QLatin1Char('('));
        if (Cut >= 0)
            S = S.left(Cut);
        E.FromText = FPage.SymbolFullName(E.From.Index) + QLatin1Char(':') + S.trimmed();
    }
    if (E.To.Kind == TRouterObject::Connection) {
        E.ToText = ConnectionText(E.To);
    } else if (E.To.Kind == TRouterObject::Symbol) {
        const int First = Name.indexOf(QLatin1Char(':'));
        const int Second = First < 0 ? -1 : Name.indexOf(QLatin1Char(':'), First + 1);
        E.ToText = FPage.SymbolFullName(E.To.Index) + QLatin1Char(':') +
                   (Second < 0 ? String() : Name.mid(Second + 1).trimmed());
    }
    return E;
}

// Leaves AHeight untouched unless the database supplies an integer. Callers must therefore preset
// it: GetEndHeight with the default height, BuildComponentList with 0 so that it can tell whether
// a height was found.
void TRouterOutputTables::GetDBComponentHeight(int ASymbol, Integer& AHeight)
{
    if (!FFields.UseDBheight || !FDataBaseIsOn)
        return;
    const String Article = FPage.SymbolArticle(ASymbol);
    if (Article.trimmed().isEmpty())
        return;
    Integer V = 0;
    if (IsInteger(LookupHeightText(Article), V))
        AHeight = V;
}

// Gives the height by which a wire end is lengthened: that of the component, plus that of another
// symbol in whose box it stands. An end on nothing counts with the default height.
Integer TRouterOutputTables::GetEndHeight(const TRouterObject& AEnd)
{
    Integer H = DfComponentHeight;
    if (!AEnd)
        return H;
    const int S = AEnd.Index;
    GetDBComponentHeight(S, H);
    const TKvnPoint3D P = FPage.SymbolPosition(S);
    const int N = FPage.SymbolCount();
    for (int M = 0; M < N; ++M) {
        if (M == S)
            continue;
        const TKvnRect B = FPage.SymbolBox(M);
        // The box is ordered first and then shrunk by 2500 (2.5 mm) on each side, so a component
        // at the very edge of a neighbour is not taken to sit on it. A box from 0 to 45000 accepts
        // 2500 to 42500; one narrower than 5000 accepts nothing.
        const Int64 L = Int64(std::min(B.Left, B.Right)) + 2500,
                    R = Int64(std::max(B.Left, B.Right)) - 2500;
        const Int64 Lo = Int64(std::min(B.Top, B.Bottom)) + 2500,
                    Hi = Int64(std::max(B.Top, B.Bottom)) - 2500;
        if (L <= P.X && P.X <= R && Lo <= P.Y && P.Y <= Hi) {
            Integer HM = DfComponentHeight;
            GetDBComponentHeight(M, HM);
            // Only the first enclosing symbol adds its height; the search ends there, so heights
            // do not pile up over several nested boxes.
            H += HM;
            break;
        }
    }
    return H;
}

Integer TRouterOutputTables::GetRoutedLength(Integer ALength, const TRouterObject& AFrom,
                                             const String& AAddOn, const TRouterObject& ATo)
{
    Integer AddOn = 0;
    IsInteger(AAddOn, AddOn);
    // The add-on applies at both ends. A drawn length of 300 with an add-on of 10 and two
    // components 50 high gives 300 + 20 + 50 + 50 = 420. All values must be in millimetres, which
    // is why the callers convert the add-on field first.
    return ALength + 2 * AddOn + GetEndHeight(AFrom) + GetEndHeight(ATo);
}

String TRouterOutputTables::GetWireNumber(int ALine)
{
    // The lookup is created by PrepareOutput; until then the number is blank. The masked part of
    // the line's internal id is the link index handed to it.
    if (!FWireNumbers)
        return {};
    return FWireNumbers(Integer(FPage.LineInternalId(ALine) & RoutedLinkIndexMask));
}

// Lists -------------------------------------------------------------------------------------------

String TRouterOutputTables::MarkingText(const String& AText, bool AWithReferenceDesignations)
{
    // Each part between commas is cut on its own, since a cable end may list several components.
    // "X1-K1:3,-K2" becomes "-K1:3,-K2": a part that already begins with "-" stays whole.
    QStringList Parts = AText.split(QLatin1Char(','));
    if (!AWithReferenceDesignations)
        for (String& P : Parts) {
            const int D = P.indexOf(QLatin1Char('-'));
            if (D >= 1)
                P = P.mid(D);
        }
    return Parts.join(QLatin1Char(','));
}

namespace {

// The list name of a wire or jumper: the text before the first "(" when it stands at
// position 2 or later.
String ListName(const String& AName, int ARow)
{
    const int P = AName.indexOf(QLatin1Char('('));
    return P >= 1 ? AName.left(P).trimmed() : QString::number(ARow);
}

// Extracts the core from a line name: "12 (A W1:2) B" is cut at ")" to "12 (A W1:2", then after
// "(" to "A W1:2", then after the first blank to "W1:2". Where a character is missing, that cut is
// skipped. BeforeColon later takes the cable name "W1" from this result.
String CoreDesignation(const String& AName)
{
    String S = AName;
    const int Close = S.indexOf(QLatin1Char(')'));
    if (Close >= 0)
        S = S.left(Close);
    S = S.mid(S.indexOf(QLatin1Char('(')) + 1);
    return S.mid(S.indexOf(QLatin1Char(' ')) + 1);
}

String BeforeColon(const String& S)
{
    const int P = S.indexOf(QLatin1Char(':'));
    return P < 0 ? S : S.left(P);
}

// Some from text (column 2) has a "-" at position 3 or later.
bool HasDesignationPrefix(const TRouterTable& T)
{
    for (int R = 1; R < T.RowCount(); ++R)
        if (T.Text(2, R).lastIndexOf(QLatin1Char('-')) >= 2)
            return true;
    return false;
}

bool LessNoCase(const String& A, const String& B)
{
    return A.compare(B, Qt::CaseInsensitive) < 0;
}

} // namespace

void TRouterOutputTables::BuildComponentList()
{
    TRouterTable& T = FTables[rl_Components];
    T.Reset(5, 1);
    // Database heights need both the user's choice and an open database. The same condition
    // selects the header text, so header and values agree.
    const bool DbHeights = FFields.UseDBheight && FDataBaseIsOn;
    if (FDataBaseIsOn && RouterDatabase().GetDataBaseFieldNames)
        FFields.DBHeightFieldNames = RouterDatabase().GetDataBaseFieldNames();
    T.SetText(0, 0, Text(63));
    T.SetText(1, 0, Text(65));
    T.SetText(2, 0, Text(4608));
    T.SetText(3, 0, Text(66));
    T.SetText(4, 0, Format(Text(DbHeights ? 4658 : 4659), {UnitName()}));
    static constexpr TSymbolType Left[] = {st_Head,      st_Signal,  st_Support, st_WireNumber,
                                           st_Insertion, st_Measure, st_Branch,  st_BusBar};
    int Row = 0;
    for (int S = 0; S < FPage.SymbolCount(); ++S) {
        const TSymbolType Type = FPage.SymbolType(S);
        if (std::find(std::begin(Left), std::end(Left), Type) != std::end(Left) ||
            FPage.SymbolNotElectric(S))
            continue;
        ++Row;
        T.SetRowCount(Row + 1);
        String Name = FPage.SymbolFullName(S);
        if (Type == st_Terminal && FPage.PinCount(S) > 0) {
            QStringList Pins;
            for (int P = 0; P < FPage.PinCount(S); ++P) {
                const String Pin = FPage.PinName(S, P);
                // Neighbouring pins with the same name are listed once, so pins 1, 1, 2 read "1,
                // 2". Hidden names are left out and do not separate two equal ones.
                if (FPage.PinNameVisible(S, P) && (Pins.isEmpty() || Pins.back() != Pin))
                    Pins << Pin;
            }
            Name += QStringLiteral(" : ") + Pins.join(QStringLiteral(", "));
        }
        T.Cell(0, Row) = {Name, {TRouterObject::Symbol, S, -1}, RouterPlainColor, {}};
        T.SetText(1, Row, FPage.SymbolTypeText(S));
        T.SetText(2, Row, FPage.SymbolArticle(S));
        T.SetText(3, Row, FPage.SymbolFunction(S));
        String Height = DisplayInMMorInch(Int64(DfComponentHeight));
        if (DbHeights) {
            // The 0 stands for "no height found": GetDBComponentHeight leaves it alone then, and
            // the default height set above remains in the cell. The "(DB)" prefix shows which
            // source applied.
            Integer H = 0;
            GetDBComponentHeight(S, H);
            if (H != 0)
                Height = QStringLiteral("(DB) ") + DisplayInMMorInch(Int64(H));
        }
        T.SetText(4, Row, Height);
    }
    NoOfComponentsLabel = Format(Text(4602), {Row});
}

// Fills the columns shared by wires, cores and jumpers: name, type and both ends. It must run
// before the length is computed and before the checks, because they take the line and the end
// objects from these cells.
void TRouterOutputTables::FillRouteRow(TRouterTable& T, int ARow, int ALine, bool ACable,
                                       const String& ADefault)
{
    const TEnds E = GetEnds(ALine, ACable);
    const String Name = FPage.LineName(ALine);
    T.Cell(0, ARow).Object = {TRouterObject::Line, ALine, -1};
    T.Cell(0, ARow).Text = ACable ? CoreDesignation(Name) : ListName(Name, ARow);
    const String Article = FPage.LineArticle(ALine);
    T.SetText(1, ARow, Article.trimmed().isEmpty() ? ADefault : Article);
    for (int Side = 0; Side < 2; ++Side) {
        TRouterCell& C = T.Cell(2 + Side, ARow);
        const TRouterObject& O = Side == 0 ? E.From : E.To;
        C.Text = Side == 0 ? E.FromText : E.ToText;
        C.Object = O;
        // An end that does not lie exactly on a pin gets a comment, as its pin text was derived
        // from the line name or is missing.
        if (O.Kind != TRouterObject::Connection)
            C.Comment = Text(4622);
    }
}

void TRouterOutputTables::BuildWireList()
{
    TRouterTable& T = FTables[rl_Wires];
    T.Reset(6, 1);
    std::vector<std::pair<String, int>> Lines;
    for (int L = 0; L < FPage.LineCount(); ++L)
        if (IsRoutedWire(L) && FPage.LineHasTexts(L))
            Lines.push_back({FPage.LineArticle(L), L});
    // Groups the wires by article, ignoring case. The stable sort keeps wires of the same article
    // in page order, so the list does not shuffle between rebuilds.
    std::stable_sort(Lines.begin(), Lines.end(),
                     [](const auto& A, const auto& B) { return LessNoCase(A.first, B.first); });
    const Word Headers[] = {63, 4608, 4611, 4612, 0, 2321};
    for (int C = 0; C < 6; ++C)
        T.SetText(C, 0, C == 4 ? Format(Text(4613), {UnitName()}) : Text(Headers[C]));
    // Converted to millimetres once before the loop, since GetRoutedLength adds it to millimetre
    // lengths.
    const String AddOn = TextInMM(FFields.DefaultWireAddOnLength);
    T.SetRowCount(int(Lines.size()) + 1);
    int Row = 0;
    for (const auto& [Article, L] : Lines) {
        ++Row;
        FillRouteRow(T, Row, L, false, FFields.DefaultWire);
        const TRouterObject From = T.Cell(2, Row).Object, To = T.Cell(3, Row).Object;
        TRouterCell& Length = T.Cell(4, Row);
        if (From.Kind == TRouterObject::Connection && To.Kind == TRouterObject::Connection) {
            const double DX =
                std::fabs(RoundHalfEven(double(FPage.PinPosition(From.Index, From.Pin).X) -
                                        FPage.PinPosition(To.Index, To.Pin).X) /
                          1000);
            // Marks wires whose two pins are exactly the link size apart in X, so that a jumper
            // link can take their place: pins 5000 apart give 5, equal to the default setting of
            // 5. Ends without a pin are not compared.
            if (DX == double(AltJumperLinkSize)) {
                Length.Color = RouterJumperLinkColor;
                Length.Comment = Text(4623);
            }
        }
        Length.Text = DisplayInMMorInch(
            Int64(GetRoutedLength(Integer(RoundMm(FPage.LineLength(L))), From, AddOn, To)));
        T.SetText(5, Row, GetWireNumber(L));
    }
    T.FixedColumns = 1;
    T.FixedRows = Row > 0 ? 1 : 0;
    // Everything from here on reads the finished rows. Marking and totals take their texts from
    // this table, so they must be rebuilt with it.
    WireReferenceDesignationsEnabled = HasDesignationPrefix(T);
    if (FFields.ProductionMode)
        MarkRepeatedEnds(rl_Wires);
    BuildWireMarking();
    BuildTotals(rl_Wires, 1, 4, rl_WireTotals, 4615, true);
}

// Builds the core list and what depends on it. The order matters: CheckCableLengths finds the row
// ranges of the cables, BuildCableTable turns them into the cable table, and marking and totals
// read that table. Recolouring comes last because it needs the warning colours of the check.
void TRouterOutputTables::BuildCableCoreList()
{
    TRouterTable& T = FTables[rl_CableCores];
    T.Reset(6, 1);
    // CheckCableLengths appends to this list, so without the clearing a rebuild would keep the row
    // ranges of the former list.
    FCableTable.clear();
    QStringList Types;
    std::vector<std::pair<String, int>> Names;
    for (int L = 0; L < FPage.LineCount(); ++L) {
        if (!IsRoutedCableCore(L) || !FPage.LineHasTexts(L))
            continue;
        const String A = FPage.LineArticle(L);
        if (std::none_of(Types.begin(), Types.end(),
                         [&A](const String& X) { return X.compare(A, Qt::CaseInsensitive) == 0; }))
            Types << A;
        Names.push_back({FPage.LineName(L), L});
    }
    std::sort(Types.begin(), Types.end(), LessNoCase);
    std::stable_sort(Names.begin(), Names.end(),
                     [](const auto& A, const auto& B) { return LessNoCase(A.first, B.first); });
    const Word Headers[] = {4573, 4608, 4611, 4612, 0, 2321};
    for (int C = 0; C < 6; ++C)
        T.SetText(C, 0, C == 4 ? Format(Text(4613), {UnitName()}) : Text(Headers[C]));
    const String AddOn = TextInMM(FFields.DefaultCableAddOnLength);
    int Row = 0;
    for (const String& Type : Types) {
        // Goes through the names once per type, which gives rows ordered by type and by line name
        // within a type. CheckCableLengths depends on the order, as it joins only neighbouring
        // rows into a cable.
        for (const auto& [Name, L] : Names) {
            // The types ignore case, so the match does too.
            if (FPage.LineArticle(L).compare(Type, Qt::CaseInsensitive) != 0)
                continue;
            ++Row;
            T.SetRowCount(Row + 1);
            FillRouteRow(T, Row, L, true, FFields.DefaultCable);
            T.SetText(4, Row,
                      DisplayInMMorInch(Int64(GetRoutedLength(Integer(RoundMm(FPage.LineLength(L))),
                                                              T.Cell(2, Row).Object, AddOn,
                                                              T.Cell(3, Row).Object))));
            T.SetText(5, Row, GetWireNumber(L));
        }
    }
    T.FixedColumns = 1;
    T.FixedRows = Row > 0 ? 1 : 0;
    CheckCableLengths();
    BuildCableTable();
    CableReferenceDesignationsEnabled = HasDesignationPrefix(T);
    if (FFields.ProductionMode)
        MarkRepeatedEnds(rl_CableCores);
    BuildCableMarking();
    BuildTotals(rl_Cables, 1, 4, rl_CableTotals, 4617, true);
    // In production mode the pens on the page are left alone; repeated ends are marked in the
    // table instead.
    if (!FFields.ProductionMode)
        RecolourByWarnings(rl_CableCores, FFields.DisplayCableWarnings, RoutedCableCoreColor);
}

// Splits the core rows into runs with the same text before the colon and records each run as a
// cable. If the lengths in a run differ by more than the allowed amount, all its rows are marked,
// since it is not known which core is the odd one.
void TRouterOutputTables::CheckCableLengths()
{
    TRouterTable& T = FTables[rl_CableCores];
    for (int R = 1; R < T.RowCount(); ++R) {
        T.Cell(4, R).Color = RouterPlainColor;
        T.Cell(4, R).Comment.clear();
    }
    const Integer MaxDiff = FieldInMM(FFields.MaxCableWireDifference, 0);
    for (int First = 1; First < T.RowCount();) {
        const String Cable = BeforeColon(T.Text(0, First));
        int Last = First;
        while (Last + 1 < T.RowCount() && BeforeColon(T.Text(0, Last + 1)) == Cable)
            ++Last;
        FCableTable.push_back({First, Last});
        Integer Lo = std::numeric_limits<Integer>::max(), Hi = std::numeric_limits<Integer>::min();
        for (int R = First; R <= Last; ++R) {
            // The length is read back from the displayed text, so in inches the comparison uses
            // the value after conversion and rounding.
            const Integer V = FieldInMM(T.Text(4, R), 0);
            Lo = std::min(Lo, V);
            Hi = std::max(Hi, V);
        }
        // A difference equal to the limit passes: with 10 allowed, cores of 400 and 410 are
        // accepted and 400 and 411 are marked. The subtraction is done in 64 bits, so extreme
        // lengths cannot overflow.
        if (Int64(Hi) - Lo > MaxDiff)
            for (int R = First; R <= Last; ++R) {
                T.Cell(4, R).Color = RouterWarningColor;
                T.Cell(4, R).Comment = Text(4624);
            }
        First = Last + 1;
    }
}

// Makes one row per range in FCableTable, taking name and type from the first core. It must follow
// CheckCableLengths, which fills the ranges for the current core list.
void TRouterOutputTables::BuildCableTable()
{
    const TRouterTable& Cores = FTables[rl_CableCores];
    TRouterTable& T = FTables[rl_Cables];
    T.Reset(5, int(FCableTable.size()) + 1);
    const Word Headers[] = {4614, 4608, 4611, 4612};
    for (int C = 0; C < 4; ++C)
        T.SetText(C, 0, Text(Headers[C]));
    T.SetText(4, 0, Format(Text(4613), {UnitName()}));
    int Row = 0;
    for (const auto& [First, Last] : FCableTable) {
        ++Row;
        T.SetText(0, Row, BeforeColon(Cores.Text(0, First)));
        T.SetText(1, Row, Cores.Text(1, First));
        for (int Side = 2; Side <= 3; ++Side) {
            String Cell = BeforeColon(Cores.Text(Side, First));
            const String Head = Cell;
            bool Appended = false;
            for (int R = First + 1; R <= Last; ++R) {
                const String Comp = BeforeColon(Cores.Text(Side, R));
                // Cores of a cable should end at one component. For cores at "K1:1", "K1:2" and
                // "K2:1" the cell becomes "K1,K2" and gets the warning colour, because a second
                // component was added.
                if (Comp != Head && !Cell.contains(QLatin1Char(',') + Comp)) {
                    Cell += QLatin1Char(',') + Comp;
                    Appended = true;
                }
            }
            T.SetText(Side, Row, Cell);
            if (Appended) {
                T.Cell(Side, Row).Color = RouterWarningColor;
                T.Cell(Side, Row).Comment = Text(4624);
            }
        }
        Integer Longest = 0;
        for (int R = First; R <= Last; ++R)
            Longest = std::max(Longest, FieldInMM(Cores.Text(4, R), 0));
        T.SetText(4, Row, DisplayInMMorInch(Int64(Longest)));
    }
    T.FixedRows = Row > 0 ? 1 : 0;
}

void TRouterOutputTables::BuildJumperList()
{
    TRouterTable& T = FTables[rl_Jumpers];
    T.Reset(5, 1);
    const Word Headers[] = {63, 4608, 4611, 4612};
    for (int C = 0; C < 4; ++C)
        T.SetText(C, 0, Text(Headers[C]));
    T.SetText(4, 0, Format(Text(4613), {UnitName()}));
    int Row = 0;
    for (int L = 0; L < FPage.LineCount(); ++L) {
        if (!IsRoutedJumper(L) || !FPage.LineHasTexts(L))
            continue;
        ++Row;
        T.SetRowCount(Row + 1);
        FillRouteRow(T, Row, L, false, FFields.DefaultJumper);
        // Jumpers show the drawn length alone, without add-ons or component heights. That is why
        // Recalculate need not rebuild this list.
        T.SetText(4, Row, DisplayInMMorInch(RoundMm(FPage.LineLength(L))));
    }
    T.FixedColumns = 1;
    T.FixedRows = Row > 0 ? 1 : 0;
    CheckJumperLengths();
    // The -1 says that there is no length column to add up; the totals then hold just type and
    // number.
    BuildTotals(rl_Jumpers, 1, -1, rl_JumperTotals, 4618, false);
    if (!FFields.ProductionMode)
        RecolourByWarnings(rl_Jumpers, FFields.DisplayJumperWarnings, RoutedJumperColor);
}

void TRouterOutputTables::CheckJumperLengths()
{
    TRouterTable& T = FTables[rl_Jumpers];
    // Checks each jumper against the spacing of its own article, or against the general limit if
    // the article gives none. Unlike the check of the cores, it resets only cells that carry the
    // warning colour. A length equal to the limit passes.
    for (int R = 1; R < T.RowCount(); ++R) {
        TRouterCell& C = T.Cell(4, R);
        if (C.Color == RouterWarningColor) {
            C.Color = RouterPlainColor;
            C.Comment.clear();
        }
        Integer Limit = FieldInMM(FFields.MaxJumperDistance, 0);
        const int L = T.Cell(0, R).Object.Index;
        if (FPage.LineHasTexts(L) && !FPage.LineArticle(L).trimmed().isEmpty()) {
            const Integer Spacing = LookupJumperSpacing(FPage.LineArticle(L));
            if (Spacing > 0)
                Limit = Spacing;
        }
        if (FieldInMM(C.Text, 0) > Limit) {
            C.Color = RouterWarningColor;
            C.Comment = Text(4625);
        }
    }
}

// Counts the rows of each type and, on request, adds up their lengths. Lengths are converted back
// to millimetres before adding and the sum is converted for display, so inch texts are never added
// directly. The 64-bit sum leaves room for long lists.
void TRouterOutputTables::BuildTotals(TRouterList ASource, int ATypeCol, int ALengthCol,
                                      TRouterList ATarget, Word ACountText, bool AWithLength)
{
    const TRouterTable& S = FTables[ASource];
    TRouterTable& T = FTables[ATarget];
    T.Reset(AWithLength ? 3 : 2, 1);
    T.SetText(0, 0, Text(4608));
    T.SetText(1, 0, Text(ACountText));
    if (AWithLength)
        T.SetText(2, 0, Format(Text(4616), {UnitName()}));
    // Grouped by type (in order of first appearance), wherever the rows of a type stand.
    std::vector<std::pair<String, std::pair<Integer, Int64>>> Totals;
    for (int R = 1; R < S.RowCount(); ++R) {
        const String Type = S.Text(ATypeCol, R);
        auto It = std::find_if(Totals.begin(), Totals.end(),
                               [&Type](const auto& X) { return X.first == Type; });
        // A new type is appended and the iterator is set again, because push_back may move the
        // vector and leave the former one invalid.
        if (It == Totals.end()) {
            Totals.push_back({Type, {0, 0}});
            It = Totals.end() - 1;
        }
        ++It->second.first;
        if (ALengthCol >= 0)
            It->second.second += FieldInMM(S.Text(ALengthCol, R), 0);
    }
    T.SetRowCount(int(Totals.size()) + 1);
    for (size_t I = 0; I < Totals.size(); ++I) {
        T.SetText(0, int(I) + 1, Totals[I].first);
        T.SetText(1, int(I) + 1, QString::number(Totals[I].second.first));
        if (AWithLength)
            T.SetText(2, int(I) + 1, DisplayInMMorInch(Totals[I].second.second));
    }
    T.FixedRows = Totals.empty() ? 0 : 1;
}

void TRouterOutputTables::BuildWireMarking()
{
    const TRouterTable& W = FTables[rl_Wires];
    TRouterTable& T = FTables[rl_WireMarking];
    // Has one row per wire at the same index as in the wire list, so the two tables can be read
    // side by side.
    T.Reset(3, W.RowCount());
    T.SetText(0, 0, Text(4608));
    T.SetText(1, 0, Text(4609));
    T.SetText(2, 0, Text(4610));
    const bool Ref = FFields.WithWireReferenceDesignations;
    for (int R = 1; R < W.RowCount(); ++R) {
        T.SetText(0, R, W.Text(1, R));
        const String From = MarkingText(W.Text(2, R), Ref), To = MarkingText(W.Text(3, R), Ref);
        // In format 1 both ends of the wire carry the same text, such as "-K1:1/-K2:3"; otherwise
        // each end names only its own connection.
        if (FFields.WireFormatSelection == 1) {
            T.SetText(1, R, From + QLatin1Char('/') + To);
            T.SetText(2, R, From + QLatin1Char('/') + To);
        } else {
            T.SetText(1, R, From);
            T.SetText(2, R, To);
        }
    }
}

void TRouterOutputTables::BuildCableMarking()
{
    const TRouterTable& C = FTables[rl_Cables];
    TRouterTable& T = FTables[rl_CableMarking];
    T.Reset(4, C.RowCount());
    const Word Headers[] = {4614, 4608, 4609, 4610};
    for (int I = 0; I < 4; ++I)
        T.SetText(I, 0, Text(Headers[I]));
    const bool Ref = FFields.WithCableReferenceDesignations;
    for (int R = 1; R < C.RowCount(); ++R) {
        // The cable name passes through MarkingText like the ends, so the same choice decides
        // whether the part before "-" is kept. The name then stands after the bracket at the start
        // of the cable and before it at the end.
        const String W = MarkingText(C.Text(0, R), Ref);
        const String From = MarkingText(C.Text(2, R), Ref), To = MarkingText(C.Text(3, R), Ref);
        T.SetText(0, R, W);
        T.SetText(1, R, C.Text(1, R));
        if (FFields.CableFormatSelection == 1) {
            const String Both = From + QLatin1Char('/') + To;
            T.SetText(2, R, QLatin1Char('(') + Both + QStringLiteral(") ") + W);
            T.SetText(3, R, W + QStringLiteral(" (") + Both + QLatin1Char(')'));
        } else {
            T.SetText(2, R, QLatin1Char('(') + From + QStringLiteral(") ") + W);
            T.SetText(3, R, W + QStringLiteral(" (") + To + QLatin1Char(')'));
        }
    }
}

// Marks a connection text that already occurs in an earlier row, in either end column. The first
// occurrence stays unmarked, and the two ends of one row are not compared with each other. The
// work grows with the square of the row count.
void TRouterOutputTables::MarkRepeatedEnds(TRouterList AList)
{
    TRouterTable& T = FTables[AList];
    for (int R = 1; R < T.RowCount(); ++R)
        for (int C = 2; C <= 3; ++C) {
            const String& S = T.Text(C, R);
            bool Seen = false;
            for (int P = 1; P < R && !Seen; ++P)
                Seen = T.Text(2, P) == S || T.Text(3, P) == S;
            TRouterCell& Cell = T.Cell(C, R);
            if (Seen) {
                Cell.Color = RouterRepeatedColor;
                Cell.Comment = Text(4662);
            } else {
                Cell.Comment.clear();
            }
        }
}

// Carries the result of the length checks over to the lines on the page. It reads the colour of
// column 4, so the check must have run on the current table. With warnings switched off, the lines
// return to their normal pen.
void TRouterOutputTables::RecolourByWarnings(TRouterList AList, bool AWarn, Integer ANormal)
{
    const TRouterTable& T = FTables[AList];
    for (int R = 1; R < T.RowCount(); ++R) {
        const TRouterObject& O = T.Cell(0, R).Object;
        if (O.Kind != TRouterObject::Line)
            continue;
        const Integer Pen =
            AWarn && T.Cell(4, R).Color == RouterWarningColor ? ErrorColor : ANormal;
        // A pen that is already right is not set again, which avoids needless writes to the page.
        if (FPage.LinePen(O.Index) != Pen)
            FPage.SetLinePen(O.Index, Pen);
    }
}

// Writes the cable lengths into the cable symbols of the diagrams, matched by the exact full name.
// It uses the cable table as last built, so that table must be up to date. Several symbols with
// the same name each receive the length and each count.
int TRouterOutputTables::UpdateCableLengthInDiagrams()
{
    const TRouterTable& T = FTables[rl_Cables];
    int Count = 0;
    for (const TRouterCableSymbol& S : FPage.DiagramCableSymbols()) {
        for (int R = 1; R < T.RowCount(); ++R) {
            if (T.Text(0, R) != S.FullName)
                continue;
            // Millimetres become metres: 1250 in the table gives 1.25. The first matching row is
            // used, and the break below ends the search there.
            FPage.SetCableQuantity(S, double(FieldInMM(T.Text(4, R), 0)) / 1000);
            ++Count;
            break;
        }
    }
    if (Count > 0)
        FPage.MarkProjectChanged();
    CableUpdateLabel = Format(Text(4629), {Count});
    return Count;
}

// Building and handlers ---------------------------------------------------------------------------

bool TRouterOutputTables::PrepareOutput(const String& ASettingsFolder)
{
    // A page of another type is refused before anything is changed, so the tables and settings of
    // an earlier call remain.
    if (FPage.PageType() != pt_GroundPlane)
        return false;
    // Stays false while the fields are being loaded, so that a handler called for a field change
    // does not build lists from half-loaded settings.
    FInitialized = false;
    FSettingsFolder = ASettingsFolder;
    FWireNumbers = MakeWireNumberLookup(FPage);
    for (TRouterTable& T : FTables)
        T.Reset(1, 1);
    // Settings and colours come before the lists because lengths, limits and pens depend on them.
    // The folder must already be set, since both are read from files in it.
    LoadSettings();
    ReadRouterColors();
    // The pin positions are collected before the lists are built: GetEnds uses them to find the
    // ends of wires, cores and jumpers. Recalculate reuses them and does not read the pins again.
    FConnections.clear();
    for (int S = 0; S < FPage.SymbolCount(); ++S)
        for (int P = 0; P < FPage.PinCount(S); ++P)
            FConnections.push_back({S, P, FPage.PinPosition(S, P)});
    BuildComponentList();
    BuildTrayList();
    BuildWireList();
    BuildCableCoreList();
    BuildJumperList();
    for (TRouterTable& T : FTables) {
        // Applied to all tables at the end, replacing what the builders set: one fixed column or
        // row, provided that at least one more remains to scroll.
        T.FixedColumns = T.ColumnCount() > 1 ? 1 : 0;
        T.FixedRows = T.RowCount() > 1 ? 1 : 0;
    }
    FInitialized = true;
    return true;
}

// For changes of component height or link size, which alter heights, wire lengths and the link
// marking. The connections and settings are kept as they are.
void TRouterOutputTables::Recalculate()
{
    BuildComponentList();
    BuildTrayList();
    BuildWireList();
    BuildCableCoreList();
}

void TRouterOutputTables::MaxTrayCapasityChanged()
{
    Integer V = 0;
    // While the field holds no integer, as in the middle of typing, the list keeps its last state
    // instead of dropping its warnings.
    if (FInitialized && IsInteger(FFields.MaxTrayCapasity, V))
        BuildTrayList();
}

void TRouterOutputTables::DefaultWireAddOnLengthChanged()
{
    Integer V = 0;
    if (FInitialized && IsInteger(FFields.DefaultWireAddOnLength, V))
        BuildWireList();
}

void TRouterOutputTables::CableFieldChanged()
{
    Integer A = 0, B = 0;
    // Both fields must be valid, because one rebuild uses them together: the add-on for the
    // lengths and the difference for the check.
    if (FInitialized && IsInteger(FFields.MaxCableWireDifference, A) &&
        IsInteger(FFields.DefaultCableAddOnLength, B))
        BuildCableCoreList();
}

void TRouterOutputTables::MaxJumperDistanceChanged()
{
    Integer V = 0;
    if (FInitialized && IsInteger(FFields.MaxJumperDistance, V))
        BuildJumperList();
}

void TRouterOutputTables::AltJumperLinkChanged()
{
    if (!FInitialized)
        return;
    bool Ok = false;
    // A text that is no number sets the size to 0 and the field to "0", so the value in use and
    // the value shown stay the same.
    AltJumperLinkSize = FieldInMM(FFields.AltJumperLink, 0, &Ok);
    if (!Ok)
        FFields.AltJumperLink = QStringLiteral("0");
    Recalculate();
}

void TRouterOutputTables::DefaultComponentHeightChanged()
{
    if (!FInitialized)
        return;
    bool Ok = false;
    DfComponentHeight = FieldInMM(FFields.DefaultComponentHeight, 0, &Ok);
    if (!Ok)
        FFields.DefaultComponentHeight = QStringLiteral("0");
    Recalculate();
}

void TRouterOutputTables::DisplayCableWarningsChanged()
{
    if (FInitialized)
        RecolourByWarnings(rl_CableCores, FFields.DisplayCableWarnings, RoutedCableCoreColor);
}

void TRouterOutputTables::DisplayJumperWarningsChanged()
{
    if (FInitialized)
        RecolourByWarnings(rl_Jumpers, FFields.DisplayJumperWarnings, RoutedJumperColor);
}

void TRouterOutputTables::DBHeightFieldChanged(const String& AField)
{
    if (!FInitialized)
        return;
    // The new name must be stored before the rebuild, since LookupHeightText picks its cache by
    // it.
    DBHeightField = AField;
    Recalculate();
}

// Settings ----------------------------------------------------------------------------------------

String TRouterOutputTables::SettingsFile(const char* AName) const
{
    return QDir(FSettingsFolder).filePath(QString::fromLatin1(AName));
}

void TRouterOutputTables::SetDefaultLabels()
{
    TrayCapasityLabel = Format(Text(4603), {DfTrayWidth, UnitName(), DfTrayHeight, UnitName()});
    DfWireDiameterLabel = Format(Text(4604), {dfWireDiameter, UnitName()});
}

// Reads the settings, using a default for each missing key. Lengths are stored in millimetres and
// converted for display on loading, so the file does not depend on the chosen unit; SaveSettings
// converts them back. The tray size and the wire diameter are kept as numbers without conversion.
void TRouterOutputTables::LoadSettings()
{
    TIniFile Ini(SettingsFile("QuillanOutput.ini"));
    const String S = QStringLiteral("System");
    TRouterOutputFields& F = FFields;
    auto Mm = [&](const char* Key, const char* Def) {
        return DisplayInMMorInch(
            Ini.ReadString(S, QString::fromLatin1(Key), QString::fromLatin1(Def)));
    };
    F.TabIndex = Ini.ReadInteger(S, QStringLiteral("Tabindex"), 0);
    F.UseDBheight = Ini.ReadBool(S, QStringLiteral("UseDbHeight"), false);
    DBHeightField = Ini.ReadString(S, QStringLiteral("DBHeightField"), {});
    F.DefaultComponentHeight = Mm("DefaultComponentHeight", "50");
    F.AltJumperLink = Mm("AltJumperLinkSize", "5");
    F.DefaultTray = Ini.ReadString(S, QStringLiteral("DefaultTray"), {});
    F.DefaultWire = Ini.ReadString(S, QStringLiteral("DefaultWire"), {});
    F.TrayDescription = Ini.ReadString(S, QStringLiteral("TrayDescription"), {});
    F.WireDescription = Ini.ReadString(S, QStringLiteral("WireDescription"), {});
    dfWireDiameter = Ini.ReadFloat(S, QStringLiteral("DfWireDiameter"), 3.0);
    DfTrayWidth = Ini.ReadInteger(S, QStringLiteral("DfTrayWidth"), 30);
    DfTrayHeight = Ini.ReadInteger(S, QStringLiteral("DfTrayHeight"), 50);
    F.MaxTrayCapasity = Ini.ReadString(S, QStringLiteral("MaxTrayCapasity"), QStringLiteral("50"));
    F.DefaultCable = Ini.ReadString(S, QStringLiteral("DefaultCable"), {});
    F.CableDescription = Ini.ReadString(S, QStringLiteral("CableDescription"), {});
    F.DefaultJumper = Ini.ReadString(S, QStringLiteral("DefaultJumper"), {});
    F.JumperDescription = Ini.ReadString(S, QStringLiteral("JumperDescription"), {});
    F.MaxCableWireDifference = Mm("MaxCableWireDifference", "10");
    F.MaxJumperDistance = Mm("MaxJumperDistance", "5");
    F.DefaultWireAddOnLength = Mm("DefaultWireAddOnLength", "10");
    F.DefaultCableAddOnLength = Mm("DefaultCableAddOnLength", "10");
    // Any stored value other than 1 becomes 0, so the marking tables deal with just two formats.
    F.WireFormatSelection =
        Ini.ReadInteger(S, QStringLiteral("WireFormatSelection"), 0) == 1 ? 1 : 0;
    F.CableFormatSelection =
        Ini.ReadInteger(S, QStringLiteral("CableFormatSelection"), 0) == 1 ? 1 : 0;
    F.WithCableReferenceDesignations =
        Ini.ReadBool(S, QStringLiteral("WithCableReferenceDesignations"), false);
    F.WithWireReferenceDesignations =
        Ini.ReadBool(S, QStringLiteral("WithWireReferenceDesignations"), false);
    F.WireSectionActivePage = Ini.ReadInteger(S, QStringLiteral("WireSectionActivePage"), 0);
    F.SectionCableActivePage = Ini.ReadInteger(S, QStringLiteral("SectionCableActivePage"), 0);
    F.JumperPageControl = Ini.ReadInteger(S, QStringLiteral("JumperPageControl"), 0);
    F.DisplayCableWarnings = Ini.ReadBool(S, QStringLiteral("DisplayCableWarnings"), false);
    F.DisplayJumperWarnings = Ini.ReadBool(S, QStringLiteral("DisplayJumperWarnings"), false);
    F.ProductionMode = Ini.ReadBool(S, QStringLiteral("ProductionMode"), false);
    bool Ok = false;
    // The numbers used for calculation are derived from the field texts just loaded, by the same
    // rule as in the change handlers.
    DfComponentHeight = FieldInMM(F.DefaultComponentHeight, 0, &Ok);
    if (!Ok)
        F.DefaultComponentHeight = QStringLiteral("0");
    AltJumperLinkSize = FieldInMM(F.AltJumperLink, 0, &Ok);
    if (!Ok)
        F.AltJumperLink = QStringLiteral("0");
    // Must follow the reading of tray size and diameter, because the labels contain those values.
    SetDefaultLabels();
}

// The counterpart of LoadSettings: a key renamed or converted differently in one of the two would
// lose its value on the next start. Length fields go through TextInMM, while the capacity limit, a
// percentage, is written as typed.
void TRouterOutputTables::SaveSettings() const
{
    TIniFile Ini(SettingsFile("QuillanOutput.ini"));
    const String S = QStringLiteral("System");
    const TRouterOutputFields& F = FFields;
    auto W = [&](const char* Key, const String& V) {
        Ini.WriteString(S, QString::fromLatin1(Key), V);
    };
    Ini.WriteInteger(S, QStringLiteral("Tabindex"), F.TabIndex);
    Ini.WriteBool(S, QStringLiteral("UseDbHeight"), F.UseDBheight);
    W("DBHeightField", DBHeightField);
    W("DefaultComponentHeight", TextInMM(F.DefaultComponentHeight));
    W("AltJumperLinkSize", TextInMM(F.AltJumperLink));
    W("DefaultTray", F.DefaultTray);
    W("DefaultWire", F.DefaultWire);
    W("TrayDescription", F.TrayDescription);
    W("WireDescription", F.WireDescription);
    Ini.WriteFloat(S, QStringLiteral("DfWireDiameter"), dfWireDiameter);
    Ini.WriteInteger(S, QStringLiteral("DfTrayWidth"), DfTrayWidth);
    Ini.WriteInteger(S, QStringLiteral("DfTrayHeight"), DfTrayHeight);
    W("MaxTrayCapasity", F.MaxTrayCapasity);
    W("DefaultCable", F.DefaultCable);
    W("CableDescription", F.CableDescription);
    W("DefaultJumper", F.DefaultJumper);
    W("JumperDescription", F.JumperDescription);
    W("MaxCableWireDifference", TextInMM(F.MaxCableWireDifference));
    W("MaxJumperDistance", TextInMM(F.MaxJumperDistance));
    W("DefaultWireAddOnLength", TextInMM(F.DefaultWireAddOnLength));
    W("DefaultCableAddOnLength", TextInMM(F.DefaultCableAddOnLength));
    Ini.WriteInteger(S, QStringLiteral("WireFormatSelection"), F.WireFormatSelection);
    Ini.WriteInteger(S, QStringLiteral("CableFormatSelection"), F.CableFormatSelection);
    Ini.WriteBool(S, QStringLiteral("WithCableReferenceDesignations"),
                  F.WithCableReferenceDesignations);
    Ini.WriteBool(S, QStringLiteral("WithWireReferenceDesignations"),
                  F.WithWireReferenceDesignations);
    Ini.WriteInteger(S, QStringLiteral("WireSectionActivePage"), F.WireSectionActivePage);
    Ini.WriteInteger(S, QStringLiteral("SectionCableActivePage"), F.SectionCableActivePage);
    Ini.WriteInteger(S, QStringLiteral("JumperPageControl"), F.JumperPageControl);
    Ini.WriteBool(S, QStringLiteral("DisplayCableWarnings"), F.DisplayCableWarnings);
    Ini.WriteBool(S, QStringLiteral("DisplayJumperWarnings"), F.DisplayJumperWarnings);
    Ini.WriteBool(S, QStringLiteral("ProductionMode"), F.ProductionMode);
    TIniFile Router(SettingsFile("Quillan.ini"));
    // The cable colour is kept in the other settings file, as "$" and six hexadecimal digits: 4
    // becomes "$000004". ReadRouterColors understands this form. The mask keeps the low 24 bits,
    // so the text does not grow beyond six digits.
    Router.WriteString(
        QStringLiteral("QuillanSetup"), QStringLiteral("CableColor"),
        QStringLiteral("$%1").arg(Cardinal(CableColor) & 0xFFFFFF, 6, 16, QLatin1Char('0')));
}

void TRouterOutputTables::ReadRouterColors()
{
    TIniFile Ini(SettingsFile("Quillan.ini"));
    auto Read = [&Ini](const char* ASection, const char* AKey, Integer ADefault) {
        const String S =
            Ini.ReadString(QString::fromLatin1(ASection), QString::fromLatin1(AKey), {}).trimmed();
        bool Ok = false;
        // Accepts "$" with hexadecimal digits or a plain decimal number, so "$0000FF" and "255"
        // give the same colour. A missing, blank or unreadable entry yields the default.
        const Integer V =
            S.startsWith(QLatin1Char('$')) ? Integer(S.mid(1).toUInt(&Ok, 16)) : S.toInt(&Ok, 10);
        return Ok ? V : ADefault;
    };
    RoutedWireColor = Read("RouterIO", "WireColor", 8);
    RoutedCableCoreColor = Read("RouterIO", "CableCoreColor", 2);
    RoutedJumperColor = Read("RouterIO", "JumperColor", 9);
    CableColor = Read("QuillanSetup", "CableColor", 4);
    ErrorColor = RouterErrorColor;
    DimColor = Integer(MapPenColorIndex(14));
}
