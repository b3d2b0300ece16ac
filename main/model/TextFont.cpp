/*
 * Measures, places and draws text in a stroke font whose characters are lists of outline commands.
 * ScaleFont sets size, direction, slant and spacing, and the measuring and drawing methods read
 * them later, so it comes first. DrawText first tries to replay recorded canvas calls, then to
 * pass over a text outside the image, then to lay stroke-only characters on from kept pixels, and
 * converts outline points where none of these applies. The over- and underline switches are state
 * of the font object and carry over from one drawn line to the next until ScaleFont clears them.
 * The caches all derive from the outlines, so FontChanged drops them together.
 */
#include "model/TextFont.h"

#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/GlyphPixels.h"
#include "model/MainObject.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Rounding.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>

namespace {

// Owns the shared font. It is null until SetTextFont is called, which is why TextFont may return
// null while LoadedTextFont throws.
std::unique_ptr<TTextFont> GTextFont;
// Does not own its font. While set, TextFont and LoadedTextFont return it on this thread in place
// of the shared one, so the rule switches and caches that DrawText writes are not shared with
// other threads.
thread_local TTextFont* GBandTextFont = nullptr;

// Font units per character width and height.
constexpr double UnitsX = 24;
// At FHeight 3200 one unit is 100 document units, so an outline point at Y 32 lies at the full
// character height.
constexpr double UnitsY = 32;
// Italic characters lean by this much of their height.
constexpr double ItalicSlant = 0.2;
// Heights of the over- and underline, font units.
constexpr double OverlineY = 36;
// Measured from the base line. At FHeight 3200 the underline runs 400 below it and the overline
// 3600 above it.
constexpr double UnderlineY = -4;
// The glyph box of a character without outline, font units.
constexpr TCharWidth EmptyCharWidth{0, 24};

// Markers switch a rule on or off and take no room on the line, so counting and measuring leave
// them out.
bool IsMarker(QChar C)
{
    return C == TextOverlineMarker || C == TextUnderlineMarker;
}

Integer RoundTo(double V)
{
    return SaturatedCoordinate(V);
}

// Turns the shift (DX, DY) about Origin and rounds just the final sum. With Cos 0 and Sin 1 a
// shift of (10, 0) ends 10 above the origin.
TLongPoint Turned(const TLongPoint& Origin, double DX, double DY, double Cos, double Sin)
{
    return TLongPoint{RoundTo(Origin.X + DX * Cos - DY * Sin),
                      RoundTo(Origin.Y + DX * Sin + DY * Cos)};
}

// Walks the outline commands of a character.
template <typename TPolyline, typename TCircle>
void ForEachCommand(const TCharCoorsU& Coors, TPolyline OnPolyline, TCircle OnCircle)
{
    const size_t N = Coors.size();
    size_t I = 0;
    while (I < N) {
        const TShortPoint E = Coors[I];
        // The first entry of a command is a header, not a point: X of 1 is a polyline and 2 a
        // circle, and a negative X means filled. Headers sit among the points, so indexes into the
        // outline count them too.
        if (E.X == 1 || E.X == -1) {
            // The count is read as an unsigned byte, so a Y of -56 means 200 points. It is cut to
            // the entries left, which keeps a shortened outline from being read past its end.
            const size_t Count = std::min<size_t>(std::uint8_t(E.Y), N - I - 1);
            OnPolyline(&Coors[I + 1], Count, E.X < 0);
            I += 1 + Count;
        } else if ((E.X == 2 || E.X == -2) && I + 1 < N) {
            // A circle takes two entries: the header with its radius in Y, then the centre.
            OnCircle(Coors[I + 1], std::abs(Integer(E.Y)), E.X < 0);
            I += 2;
        } else {
            // An unknown header, or a circle header with no centre after it, is skipped alone, so
            // the walk still moves forward and ends.
            ++I;
        }
    }
}

// The kept pixels of a stepped character of strokes only, starting at the pixel AKeys gives:
// its strokes there taken through the canvas's own walk.
[[gnu::noinline]] const TGlyphSteps::TStamp&
MakeStamp(TGlyphSteps& ASteps, const TCharCoorsU& ACoors, TGlyphPixels& AMap,
          const TGlyphPixels::TStepKeys& AKeys, const TGlyphOffsets& AGlyph, double AShift,
          std::int64_t AStride)
{
    // The character's strokes as this start pixel gives them, one polyline after another.
    std::vector<TPoint> Points;
    // Points per polyline. Points holds them end to end, so without these counts the walk would
    // join separate strokes.
    std::vector<std::uint32_t> Counts;
    TGlyphPixels::TStepped Stepped;
    const bool IsStepped = AMap.Step(AGlyph, AShift, Stepped);
    if (IsStepped)
        ForEachCommand(
            ACoors,
            [&](const TShortPoint* P, size_t Count, bool) {
                // The index is noted before the resize and the address taken after it, as growing
                // the vector may move its points.
                const std::size_t At = Points.size();
                Points.resize(At + Count);
                AMap.ConvertStepped(Stepped, AGlyph, P, std::size_t(P - ACoors.data()), Count,
                                    AShift, Points.data() + At);
                Counts.push_back(std::uint32_t(Count));
            },
            [](TShortPoint, Integer, bool) {});
    // Added before the tests below, so a character that cannot be stamped leaves an entry too. The
    // next look-up finds that entry, sees it is not usable and does not come here again.
    TGlyphSteps::TStamp& S = ASteps.AddStamp(&AGlyph, AKeys.KeyX, AKeys.KeyY, AStride);
    if (!IsStepped || Points.empty())
        return S;
    // Bigger characters are few and their strokes long: the walk serves them.
    constexpr std::int32_t StampExtent = 64;
    // The box is kept relative to the start pixel, so the same stamp serves wherever the character
    // starts with equal keys.
    S.Left = S.Right = Points[0].X - AKeys.X;
    S.Top = S.Bottom = Points[0].Y - AKeys.Y;
    for (const TPoint& P : Points) {
        S.Left = std::min(S.Left, P.X - AKeys.X);
        S.Right = std::max(S.Right, P.X - AKeys.X);
        S.Top = std::min(S.Top, P.Y - AKeys.Y);
        S.Bottom = std::max(S.Bottom, P.Y - AKeys.Y);
    }
    // The differences are taken in 64 bits, as two far-apart 32-bit values could overflow. A box
    // whose sides differ by 63 is still stamped, one that differs by 64 is not.
    if (Int64(S.Right) - S.Left >= StampExtent || Int64(S.Bottom) - S.Top >= StampExtent)
        return S;
    // One list shared by all stamps. This stamp's part begins at S.At, so its count below is what
    // the walk has added since then, and nothing else may append in between.
    std::vector<std::int32_t>& Pixels = ASteps.StampPixels();
    TCanvas::ThinPixels(Points.data(), Counts.data(), Counts.size(), TPoint{AKeys.X, AKeys.Y},
                        AStride, Pixels);
    S.Count = std::uint32_t(Pixels.size() - S.At);
    // Set last: every earlier return leaves the entry unusable, and StampGlyph then sends the
    // character to the ordinary drawing.
    S.Usable = true;
    return S;
}

// Lays a character of strokes only on from its kept pixels (made on first use) when a whole
// scale steps it and they lie inside the image: their start pixel and stamp, else nil.
const TGlyphSteps::TStamp* StampGlyph(TGlyphSteps& ASteps, const TCanvas::TThinPolyline& AThin,
                                      const TCharCoorsU& ACoors, TGlyphPixels& AMap,
                                      const TGlyphOffsets& AGlyph, double AShift, TPoint& AAt)
{
    TGlyphPixels::TStepKeys K;
    if (!AMap.StepKeys(AShift, K))
        return nullptr;
    const std::int64_t Stride = AThin.Stride();
    // The address of the offsets stands for character, size and slant in the key. Offset tables
    // and stamps must therefore go together, or a new table at an old address would find another
    // character's pixels.
    const TGlyphSteps::TStamp* S = ASteps.FindStamp(&AGlyph, K.KeyX, K.KeyY, Stride);
    if (!S) [[unlikely]]
        S = &MakeStamp(ASteps, ACoors, AMap, K, AGlyph, AShift, Stride);
    // The whole box has to lie inside, as a stamp is laid on as a unit. The sums are made in 64
    // bits so a start pixel near the integer limits does not wrap. On nullptr the caller converts
    // and draws the strokes instead.
    if (!S->Usable || !AThin.Holds(Int64(K.X) + S->Left, Int64(K.Y) + S->Top, Int64(K.X) + S->Right,
                                   Int64(K.Y) + S->Bottom))
        return nullptr;
    AThin.Stamp(K.X, K.Y, ASteps.StampPixels(*S), S->Count);
    AAt = TPoint{K.X, K.Y};
    return S;
}

} // namespace

// Callers must be ready for null before a font is set; LoadedTextFont is for those that cannot go
// on without one.
TTextFont* TextFont()
{
    return GBandTextFont ? GBandTextFont : GTextFont.get();
}

TTextFont& LoadedTextFont()
{
    if (GBandTextFont)
        return *GBandTextFont;
    if (!GTextFont)
        throw EInvalidOperation(QStringLiteral("The stroke font has not been loaded"));
    return *GTextFont;
}

// The pointer it switches is thread_local, so just the constructing thread sees AFont, which must
// outlive this object.
TBandTextFont::TBandTextFont(TTextFont* AFont) : TSwitchSaver(GBandTextFont, AFont) {}

// Takes ownership and destroys the font held before, so no pointer or reference to the shared font
// may be kept across this call. Passing null leaves no shared font.
void SetTextFont(std::unique_ptr<TTextFont> AFont)
{
    GTextFont = std::move(AFont);
}

// The whole-unit offsets of the characters' points at one size and slant, made on first use.
class TTextFont::TOffsetTable {
public:
    // The entries for the quick characters are allocated at once but left unmade, so a table for a
    // new size costs no conversion until a character is asked for.
    TOffsetTable(Integer AWidth, Integer AHeight, bool AItalic)
        : Width(AWidth), Height(AHeight), Italic(AItalic), FQuick(QuickChars)
    {}

    // These with Italic are the table's key. They are const because every offset made so far
    // depends on them.
    const Integer Width, Height;
    const bool Italic;

    // Asked for every character drawn: the look-up inline, the making apart.
    [[gnu::always_inline]] const TGlyphOffsets& Of(char16_t ACode, const TFontChar& AGlyph,
                                                   double UX, double UY, double Slant)
    {
        // For a code outside the quick range operator[] adds an unmade entry on first use, so both
        // ways end in the same test below.
        TEntry& E = ACode < QuickChars ? FQuick[ACode] : FOthers[ACode];
        // UX, UY and Slant count just when the entry is made. They must follow from this table's
        // Width, Height and Italic, or the first caller's values would stay for all later ones.
        if (!E.Made) [[unlikely]]
            Make(E, AGlyph, UX, UY, Slant);
        return E.Offsets;
    }

private:
    struct TEntry {
        // Tells an entry not yet computed from one whose outline is empty, which has no points
        // either.
        bool Made = false;
        TGlyphOffsets Offsets; // at the indexes of the character's points
    };
    [[gnu::noinline]] static void Make(TEntry& E, const TFontChar& AGlyph, double UX, double UY,
                                       double Slant)
    {
        E.Made = true;
        const TCharCoorsU& Coors = AGlyph.ChrCoors;
        std::vector<TGlyphOffset>& Points = E.Offsets.Points;
        // As long as the outline, with slots for headers and circle centres left at their
        // defaults. An outline index is thus an offset index: the first point of an opening
        // polyline is at 1 in both.
        Points.resize(Coors.size());
        bool AnyExact = false, StrokesOnly = true;
        ForEachCommand(
            Coors,
            [&](const TShortPoint* P, size_t Count, bool Filled) {
                TGlyphOffset* O = Points.data() + (P - Coors.data());
                GlyphOffsets(P, Count, UX, UY, Slant, O);
                // One exact point marks the whole character, and DrawText then does not stamp it.
                AnyExact = AnyExact ||
                           std::any_of(O, O + Count, [](const TGlyphOffset& X) { return X.Exact; });
                StrokesOnly = StrokesOnly && !Filled;
            },
            [&](TShortPoint, Integer, bool) { StrokesOnly = false; });
        E.Offsets.AnyExact = AnyExact;
        E.Offsets.StrokesOnly = StrokesOnly;
        E.Offsets.FindBounds();
    }
    // Sized once in the constructor and not grown, and unordered_map leaves its elements in place
    // when it rehashes. The references that Of returns, and the stamp keys made from their
    // addresses, rely on that.
    std::vector<TEntry> FQuick;
    std::unordered_map<char16_t, TEntry> FOthers;
};

// The texts drawn at one view, kept as the polylines and polygons they gave the canvas: a
// repaint at the same view draws them again without converting a glyph point. Another view or a
// reloaded font starts anew; the key holds everything the pixels depend on, so a text that
// moved, changed or was scaled is simply another entry.
class TTextFont::TRunCache {
public:
    // Two views are equal when every part is. The doubles are held as bits, so the slightest
    // change of zoom or scroll makes another view, and the comparison is exact.
    struct TView {
        const void* Font = nullptr;
        bool NoScale = false;
        std::array<std::uint64_t, 6> Conversion{}; // Lo, Div and window base of both axes, as bits
        Integer ScreenW = 0, ScreenH = 0;
        bool operator==(const TView&) const = default;
    };
    // What the pixels of a text depend on besides its string.
    struct TShape {
        // Size and direction belong to the text, not to the view, so texts of many sizes share one
        // taken view.
        Integer X = 0, Y = 0, Width = 0, Height = 0, PropDeltX = 0;
        std::uint64_t Cos = 0, Sin = 0;
        // Negate and UnderLine are the switches as they stood before the text: the same string
        // gives other rules when a line above left one of them on.
        bool Italic = false, Prop = false, Negate = false, UnderLine = false;
        bool operator==(const TShape&) const = default;
    };
    struct TKey {
        String Text;
        TShape Shape;
        bool operator==(const TKey&) const = default;
    };
    // A key to look up with: the string not copied (that writes its shared count), as texts of
    // views that are not kept are drawn without any.
    struct TProbe {
        const String& Text;
        TShape Shape;
        // The one place where the probe's string is copied, called when a key is really stored.
        TKey Kept() const { return TKey{Text, Shape}; }
    };
    static bool Same(const TKey& A, const TProbe& B)
    {
        return A.Shape == B.Shape && A.Text == B.Text;
    }
    // is_transparent lets Runs be searched with a TProbe directly. A key and its probe must then
    // hash alike, which both operators ensure by going through Of.
    struct TKeyHash {
        using is_transparent = void;
        static std::size_t Of(const String& AText, const TShape& K)
        {
            // PropDeltX and the flags are left out of the hash. Texts that differ just in them
            // share a hash value and are told apart by the equality test.
            std::size_t H = qHash(AText);
            // Each half is cast to 32 unsigned bits first, or a negative Y would spread its sign
            // over X. X 1 and Y -1 pack to 0x00000001FFFFFFFF.
            for (const std::uint64_t V :
                 {std::uint64_t(std::uint32_t(K.X)) << 32 | std::uint32_t(K.Y),
                  std::uint64_t(std::uint32_t(K.Width)) << 32 | std::uint32_t(K.Height), K.Cos,
                  K.Sin})
                H = (H ^ std::size_t(V)) * 0x9E3779B97F4A7C15ULL;
            return H;
        }
        std::size_t operator()(const TKey& K) const { return Of(K.Text, K.Shape); }
        std::size_t operator()(const TProbe& K) const { return Of(K.Text, K.Shape); }
    };
    struct TKeyEqual {
        using is_transparent = void;
        bool operator()(const TKey& A, const TKey& B) const { return A == B; }
        bool operator()(const TKey& A, const TProbe& B) const { return Same(A, B); }
        bool operator()(const TProbe& A, const TKey& B) const { return Same(B, A); }
    };
    // One canvas call: Count points from First, a polygon when Filled; or a character laid on
    // from its kept pixels (Stamped): Count of them from StampAt, from the pixel at First.
    struct TOp {
        // For a stamped op First names a single point, the start pixel, while Count is the number
        // of kept pixels and not of points.
        std::uint32_t First = 0, Count = 0;
        bool Filled = false, Stamped = false;
        std::uint32_t StampAt = 0;
    };
    // A slice of Ops plus the state the text leaves behind. A run with OpCount 0 is valid and
    // stands for a text that drew nothing at this view.
    struct TRun {
        std::uint32_t FirstOp = 0, OpCount = 0;
        // A replay skips the markers, so the switches they would have left are stored here for the
        // next text.
        bool NegateAfter = false, UnderLineAfter = false;
        std::uint32_t Index = 0; // in Order
        // Of a run with characters laid on from kept pixels: the box of their points (Right and
        // Bottom its own) and the image's row length.
        bool Stamped = false;
        std::int64_t Left = 0, Top = 0, Right = 0, Bottom = 0, Stride = 0;
    };
    // Enough for several dense pages; past it the cache starts anew.
    static constexpr std::size_t PointLimit = std::size_t(1) << 22;

    // Whether texts at AView are looked up and recorded. A view is taken on only when it is
    // drawn twice in a row: the first text drawn at it comes again before any other view (zoom
    // and scroll steps, each drawn once, pay nothing).
    bool Begin(const TView& AView, const TProbe& AKey)
    {
        // Once Points is past the limit the taken view is refused as well. It must qualify again
        // as a candidate, and the lists are emptied when it does.
        if (Taken && AView == View && Points.size() <= PointLimit) {
            HasCandidate = false;
            return true;
        }
        if (!HasCandidate || !(AView == Candidate)) {
            // For a page of texts A, B and C at a new view, the first painting notes A and records
            // nothing. In the second A comes again and the view is taken, so A, B and C are
            // recorded, and the third painting replays them.
            HasCandidate = true;
            Candidate = AView;
            CandidateFirst = AKey.Kept();
            return false;
        }
        // Other texts at the candidate view are drawn without the cache and leave the candidate as
        // it is.
        if (!Same(CandidateFirst, AKey))
            return false;
        Taken = true;
        View = AView;
        HasCandidate = false;
        CandidateFirst = TKey{};
        // Order points into Runs, and the runs index Points and Ops, so all four are emptied
        // together and Next goes back to the start.
        Runs.clear();
        Order.clear();
        Next = 0;
        Points.clear();
        Ops.clear();
        return true;
    }

    // A repaint draws the texts in the order they were recorded: the run after the last one
    // found is tried before the table.
    const TRun* Find(const TProbe& AKey)
    {
        // Compares one key and spares the hash. The step of Next makes the following text hit here
        // too.
        if (Next < Order.size() && Same(Order[Next]->first, AKey))
            return &Order[Next++]->second;
        const auto It = Runs.find(AKey);
        if (It == Runs.end())
            return nullptr;
        // After a jump, such as a partial repaint, the quick path resumes behind the run found.
        Next = std::size_t(It->second.Index) + 1;
        return &It->second;
    }
    void Add(const TProbe& AKey, TRun ARun)
    {
        ARun.Index = std::uint32_t(Order.size());
        // For a key already present emplace keeps the earlier run, and Order gets no second entry
        // for it.
        const auto [It, New] = Runs.emplace(AKey.Kept(), ARun);
        if (New)
            Order.push_back(&*It);
        // While texts are being recorded there is no run after this one, so the next Find goes
        // straight to the table.
        Next = Order.size();
    }

    bool Taken = false, HasCandidate = false;
    TView View, Candidate;
    TKey CandidateFirst;
    std::unordered_map<TKey, TRun, TKeyHash, TKeyEqual> Runs;
    // Pointers to the elements of Runs, which stay valid when the table grows, in the order of
    // recording.
    std::vector<std::pair<const TKey, TRun>*> Order;
    std::size_t Next = 0;
    // Points and Ops are flat lists that runs refer to by index, as their storage moves when they
    // grow.
    std::vector<TPoint> Points;
    std::vector<TOp> Ops;
    // The kept pixels that the runs' stamps are from (TGlyphSteps::StampGeneration).
    std::uint64_t StampGeneration = 0;
};

// The outlines are held by shared_ptr because band copies use the same data.
TTextFont::TTextFont() : FFontData(std::make_shared<TFontDataDefUnicode>()) {}

// Defined here because TOffsetTable and TRunCache are complete in this place, which deleting them
// through unique_ptr needs.
TTextFont::~TTextFont() = default;

// The copy shares the outlines but starts with its own empty caches, so drawing with it does not
// write to this font's.
std::unique_ptr<TTextFont> TTextFont::BandCopy()
{
    auto Band = std::make_unique<TTextFont>();
    Band->TakeSettingsOf(*this);
    return Band;
}

void TTextFont::TakeSettingsOf(TTextFont& AShared)
{
    // CalculateWidths writes the widths into the font data that both objects share. It is done
    // here, before the copy is put to use, and the flag copied below keeps the copy from doing it
    // again.
    if (!AShared.FWidthsCalculated)
        AShared.CalculateWidths();
    // Load refills the same data object, so an equal pointer does not prove equal outlines; the
    // generation tells.
    if (FFontData != AShared.FFontData || FGeneration != AShared.FGeneration) {
        FFontData = AShared.FFontData;
        FontChanged();
        // Comes after FontChanged, which raises the number by one. Without it the copy would not
        // match and would drop its caches at every call.
        FGeneration = AShared.FGeneration;
    }
    FHeight = AShared.FHeight;
    FWidth = AShared.FWidth;
    FLineHeight = AShared.FLineHeight;
    FLastFontNo = AShared.FLastFontNo;
    FDir = AShared.FDir;
    FItalic = AShared.FItalic;
    FIsPropSpacing = AShared.FIsPropSpacing;
    FPropDeltX = AShared.FPropDeltX;
    FNegate = AShared.FNegate;
    FUnderLine = AShared.FUnderLine;
    FPixelsPerInch = AShared.FPixelsPerInch;
    FWidthsCalculated = AShared.FWidthsCalculated;
    FCos = AShared.FCos;
    FSin = AShared.FSin;
    FScaleAtLast = AShared.FScaleAtLast;
    FScaled = AShared.FScaled;
    FCullsOutside = AShared.FCullsOutside;
    FStamps = AShared.FStamps;
}

bool TTextFont::Load()
{
    const bool Ok = FFontData->Load();
    // Done whether or not the load succeeded, as the old outlines may be gone in both cases.
    FontChanged();
    // Every text's rectangle follows the font.
    NoteGeometryChanged();
    return Ok;
}

// Everything derived from the outlines goes here. A new cache of that kind has to be dropped here
// too, or it would go on serving the previous font.
void TTextFont::FontChanged()
{
    ++FGeneration;
    FRuns.reset();
    FExtent = TFontExtent{};
    // Holds plain pointers into the font data. OtherGlyph fills it again at the next character.
    FQuickChars.clear();
    FWidthsCalculated = false;
    FOffsetTables.clear();
    // Points into the tables just cleared, so OffsetTable would otherwise read a destroyed one.
    FOffsetTable = nullptr;
    FSteps.Clear();
}

inline TTextFont::TOffsetTable& TTextFont::OffsetTable()
{
    // Texts in a row mostly share a size, so the table used last is tried before the search.
    if (FOffsetTable && FOffsetTable->Width == FWidth && FOffsetTable->Height == FHeight &&
        FOffsetTable->Italic == FItalic) [[likely]]
        return *FOffsetTable;
    return OtherOffsetTable();
}

TTextFont::TOffsetTable& TTextFont::OtherOffsetTable()
{
    FOffsetTable = nullptr;
    for (const auto& T : FOffsetTables)
        if (T->Width == FWidth && T->Height == FHeight && T->Italic == FItalic)
            FOffsetTable = T.get();
    if (!FOffsetTable) {
        // Drawings use a handful of sizes; a long run of new ones starts the tables afresh.
        constexpr size_t MaxTables = 64;
        if (FOffsetTables.size() >= MaxTables) {
            FOffsetTables.clear();
            // Stamps are keyed by addresses inside the tables just destroyed, so they cannot
            // outlive them.
            FSteps.Clear();
        }
        FOffsetTables.push_back(std::make_unique<TOffsetTable>(FWidth, FHeight, FItalic));
        FOffsetTable = FOffsetTables.back().get();
    }
    return *FOffsetTable;
}

// Both sizes are in document units, hundredths of what ScaleFont takes. Line height and character
// gap follow from them, so sizes should change through here and not field by field.
void TTextFont::SetSize(Integer AWidth, Integer AHeight)
{
    FWidth = AWidth;
    FHeight = AHeight;
    FLineHeight = RoundTo(1.5 * AHeight);
    // Half a character width: an AWidth of 2400 gives a gap of 1200, the same space that the fixed
    // advance of 1.5 widths leaves.
    FPropDeltX = RoundTo(AWidth * 12 / UnitsX);
}

void TTextFont::ScaleFont(TDrawControl* ADCt, Integer AFontNo, Integer AWidth, Integer AHeight,
                          Integer Dir, bool AItalic, bool APropSpacing)
{
    // Tested before any state changes, so a refused size leaves the font as it was. The bound also
    // keeps the product with 100 well inside 32 bits, at 6553500.
    if (AWidth < 0 || AWidth > 65535 || AHeight < 0 || AHeight > 65535)
        throw ERangeError(
            QStringLiteral("Range check error: text size %1 x %2").arg(AWidth).arg(AHeight));
    // Cleared ahead of the early return below, so calling again with the same settings still
    // starts a text with both rules off.
    FNegate = false;
    FUnderLine = false;
    // Width 0 asks for one derived from the height: height 50 gives width 33.
    if (AWidth == 0)
        AWidth = RoundTo(0.66 * AHeight);
    if (APropSpacing && !FWidthsCalculated)
        CalculateWidths();
    const double DCScale = ADCt ? ADCt->Scale() : 0;
    // Compares with the stored hundredths, after width 0 has been replaced. FScaled is false until
    // the first full pass, so the initial field values cannot pass for a match.
    if (FScaled && AFontNo == FLastFontNo && AWidth * 100 == FWidth && AHeight * 100 == FHeight &&
        Dir == FDir && AItalic == FItalic && APropSpacing == FIsPropSpacing &&
        DCScale == FScaleAtLast)
        return;
    FLastFontNo = AFontNo;
    SetSize(AWidth * 100, AHeight * 100);
    FDir = Dir;
    FItalic = AItalic;
    FIsPropSpacing = APropSpacing;
    FScaleAtLast = DCScale;
    // Kept with the font because DrawText needs them for each text, while the direction seldom
    // changes.
    CosSinOfAngle(Dir, FCos, FSin);
    FScaled = true;
}

// Proportional spacing reads each character's own box, so the widths must exist before the first
// measuring.
void TTextFont::SetIsPropSpacing(bool V)
{
    FIsPropSpacing = V;
    if (V && !FWidthsCalculated)
        CalculateWidths();
}

void TTextFont::SetPixelsPerInch(Integer V)
{
    // Zero and negative values are ignored and the earlier resolution stays.
    if (V > 0)
        FPixelsPerInch = V;
}

void TTextFont::CalculateWidths()
{
    // The widths follow from the outlines alone: found once for the characters read.
    if (FFontData->WidthsFound()) {
        // Another font object on the same data may have found them already; then just this
        // object's flag is missing.
        FWidthsCalculated = true;
        return;
    }
    // NextCode(-1) gives the first code, and a negative result ends the walk.
    for (Integer Code = FFontData->NextCode(-1); Code >= 0; Code = FFontData->NextCode(Code)) {
        TFontChar* Char = FFontData->GetFontChar(Word(Code));
        bool Any = false;
        TCharWidth W{};
        // Widens the box by a span. The first span sets it outright, since starting from zero
        // would pull every box to the origin.
        auto Take = [&](Integer Lo, Integer Hi) {
            W.Min = Any ? std::min(W.Min, Lo) : Lo;
            W.Max = Any ? std::max(W.Max, Hi) : Hi;
            Any = true;
        };
        ForEachCommand(
            Char->ChrCoors,
            [&](const TShortPoint* P, size_t Count, bool) {
                for (size_t i = 0; i < Count; ++i)
                    Take(P[i].X, P[i].X);
            },
            [&](TShortPoint C, Integer R, bool) { Take(C.X - R, C.X + R); });
        // A character with no extent, such as a single vertical stroke at X 5, would get width 0
        // and run into its neighbour, so it takes the full box of 24 units.
        Char->ChrWidth = Any && W.Max > W.Min ? W : EmptyCharWidth;
    }
    FFontData->SetWidthsFound();
    FWidthsCalculated = true;
}

const TFontChar* TTextFont::Glyph(char16_t C) const
{
    // Asked for every character drawn: the common case inline, the rest apart.
    if (C < FQuickChars.size() && FQuickChars[C]) [[likely]]
        return FQuickChars[C];
    // Reached when the quick table is still empty, when the code lies beyond it, or when its entry
    // is null.
    return OtherGlyph(C);
}

const TFontChar* TTextFont::OtherGlyph(char16_t C) const
{
    // Filled on first use. Codes without a character are stored as null, which keeps index and
    // code equal.
    if (FQuickChars.empty())
        for (char16_t Code = 0; Code < QuickChars; ++Code)
            FQuickChars.push_back(FFontData->GetFontChar(Code));
    if (C < QuickChars && FQuickChars[C])
        return FQuickChars[C];
    if (const TFontChar* F = FFontData->GetFontChar(C))
        return F;
    return FFontData->GetFontChar(MissingCharGlyph);
}

// Needs the widths calculated. FIsPropSpacing implies that when set through ScaleFont or
// SetIsPropSpacing.
double TTextFont::LineWidth(const String& ALine) const
{
    const double UX = FWidth / UnitsX;
    double Sum = 0;
    Integer N = 0;
    for (const QChar C : ALine) {
        if (IsMarker(C))
            continue;
        const TFontChar* G = Glyph(C.unicode());
        const TCharWidth W = G ? G->ChrWidth : EmptyCharWidth;
        Sum += (W.Max - W.Min) * UX;
        ++N;
    }
    // N characters have N - 1 gaps. At FWidth 2400 two full boxes give 2400 + 2400 + 1200 = 6000,
    // the same as fixed spacing.
    return N > 0 ? Sum + (N - 1) * double(FPropDeltX) : 0;
}

Integer TTextFont::TextWidth(TDrawControl* ADCt, const String& AText, bool HoleSize)
{
    Integer Result;
    // With a window font selected and a canvas at hand, the canvas measures the widest line in
    // pixels and PosXSize turns that into document units. FHeight / 100 undoes ScaleFont's factor.
    if (FLastFontNo > 0 && ADCt && ADCt->Canvas()) {
        ADCt->SetWinFont(FLastFontNo, FHeight / 100, false, FItalic, false);
        Integer Pixels = 0;
        for (const String& Line : AText.split(TextLineBreak))
            Pixels = std::max(
                Pixels, ADCt->CanvasTextWidth(RemoveLeftGuillemets(RemoveRightGuillemets(Line))));
        Result = ADCt->PosXSize(Pixels);
    } else if (FIsPropSpacing) {
        double Widest = 0;
        for (const String& Line : AText.split(TextLineBreak))
            Widest = std::max(Widest, LineWidth(Line));
        Result = RoundTo(Widest);
    } else {
        const Integer N = CountTextChars(LongestTextLine(AText));
        // The last character takes one width and each one before it 1.5: three characters at
        // FWidth 100 give 400.
        Result = RoundTo(((N - 1) * 1.5 + 1) * FWidth);
    }
    // An empty text has N 0 and comes to -0.5 * FWidth above, so it lands here and is measured as
    // one character.
    if (Result < 2)
        Result = FWidth;
    // Without HoleSize half the width is returned, cut to a whole unit.
    return HoleSize ? Result : Result / 2;
}

TLongPoint TTextFont::StartPoint(TDrawControl* ADCt, TTextOrigin AOrigin, const String& AText,
                                 bool IsColOffs, const T3DLongPoint& APosition, Integer ADir)
{
    double C, S;
    CosSinOfAngle(ADir, C, S);
    // With a context the position is projected to a screen pixel and taken back from there, so the
    // start agrees with what is drawn. Without one X and Y are used as they are and Z is left out.
    if (ADCt)
        return StartPointAt(*ADCt, AOrigin, AText, IsColOffs, ADCt->ScrXY(APosition), C, S);
    return StartPointFrom(AOrigin, AText, IsColOffs, TLongPoint{APosition.X, APosition.Y}, C, S,
                          nullptr);
}

TLongPoint TTextFont::StartPointAt(TDrawControl& ADCt, TTextOrigin AOrigin, const String& AText,
                                   bool IsColOffs, const TPoint& APixel, double ACos, double ASin)
{
    return StartPointFrom(AOrigin, AText, IsColOffs,
                          TLongPoint{ADCt.PosX(APixel.X), ADCt.PosY(APixel.Y)}, ACos, ASin, &ADCt);
}

[[gnu::always_inline]] inline TLongPoint
TTextFont::StartPointFrom(TTextOrigin AOrigin, const String& AText, bool IsColOffs,
                          const TLongPoint& P, double ACos, double ASin, TDrawControl* ADCt)
{
    // Origins count in rows of three: columns left, middle, right and rows base line, middle, top.
    // Origin 5 has Col 2 and Row 1, so the text moves back by its width and down by half its
    // height.
    const Integer Col = AOrigin % 3, Row = AOrigin / 3;
    double DX = 0;
    // IsColOffs leaves out the shift along the line, which OffsetToColumns can make beforehand for
    // a whole text. TextWidth is not called for left origins, where it is not needed.
    if (!IsColOffs && Col != 0) {
        const double W = TextWidth(ADCt, AText, true);
        DX = Col == 1 ? -W / 2 : -W;
    }
    const double DY = Row == 1 ? -FHeight / 2.0 : Row == 2 ? -double(FHeight) : 0;
    // A start at its origin (left on the base line) is the point itself, as turning no shift
    // and rounding gives it.
    if (DX == 0 && DY == 0 && P.X >= -MaxCoordinate && P.Y >= -MaxCoordinate)
        return P;
    return Turned(P, DX, DY, ACos, ASin);
}

TLongPoint TTextFont::WHStartPoint(TDrawControl* ADCt, TTextOrigin AOrigin, Integer AWidth,
                                   Integer AHeight, const String& AText,
                                   const T3DLongPoint& APosition, Integer ADir)
{
    // Puts the size back when the function is left, also by an exception. It goes through SetSize
    // so that line height and character gap return with it.
    struct TSizeKeeper {
        TTextFont& Font;
        Integer W, H;
        ~TSizeKeeper() { Font.SetSize(W, H); }
    } Keeper{*this, FWidth, FHeight};
    // Taken in FWidth's own units, without the factor 100 that ScaleFont applies.
    SetSize(AWidth, AHeight);
    return StartPoint(ADCt, AOrigin, AText, false, APosition, ADir);
}

bool TTextFont::OffsetToColumns(T3DLongPoint& APos, TTextOrigin AOrigin, Integer ADir, Integer ALen,
                                bool InChars)
{
    const Integer Col = AOrigin % 3;
    // Left origins need no shift: APos stays untouched, and false tells the caller so.
    if (Col == 0)
        return false;
    // With InChars the length counts characters at fixed spacing: 3 characters at FWidth 100 make
    // 400, and a middle column moves back by 200. Otherwise ALen is already a length.
    const double Len = InChars ? RoundTo(((ALen - 1) * 1.5 + 1) * FWidth) : double(ALen);
    const double DX = Col == 1 ? -Len / 2 : -Len;
    double C, S;
    CosSinOfAngle(ADir, C, S);
    const TLongPoint P = Turned(TLongPoint{APos.X, APos.Y}, DX, 0, C, S);
    // Z is left as it was.
    APos.X = P.X;
    APos.Y = P.Y;
    return true;
}

namespace {

// Lines and width in characters of a text laid out in lines and, with InColumns, columns.
void TextBlockSize(const String& AText, bool InColumns, Integer& Lines, Integer& WidthChars)
{
    Lines = 1;
    WidthChars = 0;
    Integer ColumnLines = 0, ColumnWidth = 0, Columns = 0, Total = 0;
    // Columns lie side by side with two characters between them, and the tallest one sets the line
    // count. Columns of 5 and 3 characters give 5 + 2 + 3 = 10.
    auto EndColumn = [&] {
        Total += (Columns > 0 ? 2 : 0) + ColumnWidth;
        ++Columns;
        Lines = std::max(Lines, ColumnLines);
        ColumnLines = 0;
        ColumnWidth = 0;
    };
    const QStringList Parts = AText.split(TextLineBreak);
    for (qsizetype i = 0; i < Parts.size(); ++i) {
        String Part = Parts[i];
        // A column break counts at the start of a line other than the first. It is taken off
        // before counting, or it would add a character to the width.
        if (InColumns && i > 0 && Part.startsWith(TextColumnBreak)) {
            EndColumn();
            Part.remove(0, 1);
        }
        ++ColumnLines;
        ColumnWidth = std::max(ColumnWidth, CountTextChars(Part));
    }
    // The last column has no break after it and is closed here. An empty text still makes one
    // line.
    EndColumn();
    WidthChars = Total;
}

} // namespace

// Works from the sizes passed in and not from the font's own, so it can be asked without
// ScaleFont. The corners run lower left, lower right, upper right, upper left, and the first is
// repeated to close the frame.
TLongRectPoints TTextFont::GetTextRectPoints(TDrawControl* ADCt, bool SubIsoOri, bool InColumns,
                                             TTextOrigin AOrigin, Integer AWidth, Integer AHeight,
                                             const String& AText, const T3DLongPoint& APosition,
                                             Integer ADir, double AAdvance)
{
    TLongPoint P{APosition.X, APosition.Y};
    if (ADCt && ADCt->ISOmetric()) {
        P = ADCt->Point3DTo2D(APosition);
        if (SubIsoOri) {
            P.X = RoundTo(double(P.X) - ADCt->ISOorigo.X);
            P.Y = RoundTo(double(P.Y) - ADCt->ISOorigo.Y);
        }
    }
    Integer Lines, Chars;
    TextBlockSize(AText, InColumns, Lines, Chars);
    // AAdvance is the step per character in character widths: 4 characters, 1.5 and AWidth 100
    // give 550.
    double W = RoundHalfEven(((Chars - 1) * AAdvance + 1) * AWidth);
    // An empty text would come out narrower than a character, or negative, so one width is the
    // least.
    if (W < AWidth)
        W = AWidth;
    const Integer Col = AOrigin % 3, Row = AOrigin / 3;
    const double X0 = Col == 1 ? -W / 2 : Col == 2 ? -W : 0;
    const double Shift = Row == 1 ? -AHeight / 2.0 : Row == 2 ? -double(AHeight) : 0;
    const double YTop = AHeight + Shift;
    // Further lines go down from the first base line by 1.5 heights each. Three lines of height
    // 100 from the base line reach from -300 to 100.
    const double YBottom = -(Lines - 1) * 1.5 * AHeight + Shift;
    double C, S;
    CosSinOfAngle(ADir, C, S);
    TLongRectPoints R;
    R[0] = Turned(P, X0, YBottom, C, S);
    R[1] = Turned(P, X0 + W, YBottom, C, S);
    R[2] = Turned(P, X0 + W, YTop, C, S);
    R[3] = Turned(P, X0, YTop, C, S);
    R[4] = R[0];
    return R;
}

void TTextFont::DrawOutLine(TDrawControl& ADCt, TTextOutLine AOutLine, Integer AWidth,
                            Integer LineNo, const TLongPoint& APoint, Integer ADir)
{
    TCanvas* Canvas = ADCt.Canvas();
    if (!Canvas || AOutLine == tb_None)
        return;
    const double M = FHeight / 4.0; // the frame keeps this distance from the characters
    const double Left = -M, Right = AWidth + M;
    const double Top = FHeight + M, Bottom = -(LineNo - 1) * double(FLineHeight) - M;
    double C, S;
    CosSinOfAngle(ADir, C, S);
    auto Pixel = [&](double X, double Y) {
        const TLongPoint D = Turned(APoint, X, Y, C, S);
        return TPoint{ADCt.ScrX(D.X), ADCt.ScrY(D.Y)};
    };
    // The brush is cleared so the frame does not paint over what lies inside, and its style is put
    // back at the end.
    const TBrushStyle OldBrush = Canvas->Brush().Style();
    Canvas->Brush().SetStyle(bsClear);
    if (AOutLine == tb_Circle) {
        const TPoint Centre = Pixel((Left + Right) / 2, (Top + Bottom) / 2);
        // Half the diagonal, so the circle passes through the corners of the frame.
        const Integer R = ADCt.ScrXSize(RoundTo(std::hypot(Right - Left, Top - Bottom) / 2));
        DrawCanvasCircle(*Canvas, R, Centre);
    } else {
        std::vector<TPoint> Points;
        if (AOutLine == tb_Rect) {
            Points = {Pixel(Left, Bottom), Pixel(Right, Bottom), Pixel(Right, Top),
                      Pixel(Left, Top), Pixel(Left, Bottom)};
        } else {
            // Quarter circles of radius 2 M at the corners, counter-clockwise from the lower right.
            const double R = 2 * M;
            const double Corners[4][2] = {{Right - R, Bottom + R},
                                          {Right - R, Top - R},
                                          {Left + R, Top - R},
                                          {Left + R, Bottom + R}};
            constexpr int Steps = 6;
            // Corner K starts at K * 90 - 90 degrees and turns a quarter in 15 degree steps, so
            // the first goes from -90 to 0. The straight sides come from joining one arc's end to
            // the next one's start, which needs this corner order.
            for (int K = 0; K < 4; ++K)
                for (int I = 0; I <= Steps; ++I) {
                    const double A = (K * 90.0 - 90.0 + 90.0 * I / Steps) * std::numbers::pi / 180;
                    Points.push_back(
                        Pixel(Corners[K][0] + R * std::cos(A), Corners[K][1] + R * std::sin(A)));
                }
            Points.push_back(Points.front());
        }
        Canvas->Polyline(Points);
    }
    Canvas->Brush().SetStyle(OldBrush);
}

// Call it before DrawText, which takes stroke width and fill colour from the pen and does not set
// it. The pen is a sixteenth of the height, or an eighth when bold: FHeight 1600 gives 100 or 200.
void TTextFont::SetPen(TDrawControl& ADCt, TColor AColor, bool Bold)
{
    TCanvas* Canvas = ADCt.Canvas();
    if (!Canvas)
        return;
    const Integer W = ADCt.GetTextPenWidth(FHeight / (Bold ? 8 : 16));
    SetPenIfChanged(Canvas->Pen(), psSolid, W, AColor);
    Canvas->Brush().SetStyle(bsClear);
}

// The box over all characters, found once and kept until FontChanged. Circles enter with their
// centre, and their radius apart in MaxRadius, because a radius is not slanted or turned with the
// points.
const TTextFont::TFontExtent& TTextFont::Extent()
{
    if (FExtent.Known)
        return FExtent;
    bool Any = false;
    const auto Take = [&](double X0, double X1, double Y0, double Y1) {
        FExtent.MinX = Any ? std::min(FExtent.MinX, X0) : X0;
        FExtent.MaxX = Any ? std::max(FExtent.MaxX, X1) : X1;
        FExtent.MinY = Any ? std::min(FExtent.MinY, Y0) : Y0;
        FExtent.MaxY = Any ? std::max(FExtent.MaxY, Y1) : Y1;
        Any = true;
    };
    for (Integer Code = FFontData->NextCode(-1); Code >= 0; Code = FFontData->NextCode(Code)) {
        const TFontChar* Char = FFontData->GetFontChar(Word(Code));
        if (!Char)
            continue;
        ForEachCommand(
            Char->ChrCoors,
            [&](const TShortPoint* P, size_t Count, bool Filled) {
                for (size_t I = 0; I < Count; ++I)
                    Take(P[I].X, P[I].X, P[I].Y, P[I].Y);
                FExtent.AnyFilled = FExtent.AnyFilled || Filled;
            },
            [&](TShortPoint C, Integer R, bool Filled) {
                Take(C.X, C.X, C.Y, C.Y);
                FExtent.MaxRadius = std::max(FExtent.MaxRadius, double(R));
                FExtent.AnyFilled = FExtent.AnyFilled || Filled;
            });
    }
    FExtent.Known = true;
    return FExtent;
}

// An outer bound from the number of characters alone, without looking at them. It may be larger
// than the text but must not be smaller, so each part takes the worst case.
TTextFont::TLineBox TTextFont::LineBox(qsizetype AChars)
{
    const TFontExtent& E = Extent();
    const double UX = FWidth / UnitsX, UY = FHeight / UnitsY;
    const double Slant = std::abs(FItalic ? ItalicSlant * UY : 0);
    const double N = double(std::max<qsizetype>(AChars, 0)), W = std::abs(double(FWidth));
    // Font units: a point's side along the base line and either side across it (with the rules).
    const double X = std::max(std::abs(E.MinX), std::abs(E.MaxX));
    const double Up = std::max({E.MaxY, OverlineY, UnderlineY, 0.0});
    const double Down = std::max({-E.MinY, -OverlineY, -UnderlineY, 0.0});
    // A character moves the pen by Step; its point lies back from the pen by at most Shift (its
    // box's side, spaced proportionally) and its own offset and slant; a rule ends at most End
    // beyond the pen.
    double Step = 1.5 * W, Shift = 0, End = W;
    if (FIsPropSpacing) {
        const double Box = std::max(E.MaxX - E.MinX + 2 * E.MaxRadius, double(EmptyCharWidth.Max));
        Step = Box * UX + std::abs(double(FPropDeltX));
        Shift = (X + E.MaxRadius) * UX;
        End = Box * UX;
    }
    // The slant moves points above the base line one way and those below it the other, so the
    // larger of the two heights is used for both sides.
    const double Point = Shift + X * UX + std::max(Up, Down) * Slant;
    // StartPoint steps back from the origin by the line's width (at least one character's) and
    // the font's height, each rounded.
    const double Width = std::max(N * Step, W) + 1;
    // In order: back along the line, ahead along it, below and above. A top origin lowers the text
    // by its height, hence FHeight in the third. Each 1 covers rounding.
    return TLineBox{Width + Point + 1, N * Step + std::max(Point, End) + 1,
                    std::abs(double(FHeight)) + Down * UY + 1, Up * UY + 1};
}

double TTextFont::CircleReach()
{
    return Extent().MaxRadius * FWidth / UnitsX + 1;
}

// Does for an undrawn text what drawing would do to lasting state: it flips the switches at the
// markers and leaves the brush as a filled shape would. Without it the next text would start with
// other rules.
bool TTextFont::PassOver(TCanvas& ACanvas, const String& AText)
{
    const bool AnyFilled = Extent().AnyFilled;
    bool Filled = false;
    for (const QChar Ch : AText) {
        if (Ch == TextOverlineMarker) {
            FNegate = !FNegate;
        } else if (Ch == TextUnderlineMarker) {
            FUnderLine = !FUnderLine;
        } else if (const TFontChar* G = AnyFilled ? Glyph(Ch.unicode()) : nullptr) {
            ForEachCommand(
                G->ChrCoors, [&](const TShortPoint*, size_t, bool F) { Filled |= F; },
                [&](TShortPoint, Integer, bool F) { Filled |= F; });
        }
    }
    if (Filled) {
        // Sets the colour and then clears the style again, the same two steps DrawText takes
        // around a polygon.
        SetBrushStyleColor(ACanvas.Brush(), bsSolid, ACanvas.Pen().Color());
        ACanvas.Brush().SetStyle(bsClear);
    }
    // A replay would not touch the brush, so the caller records just texts for which this is
    // false.
    return Filled;
}

bool TTextFont::OutsideImage(const TCanvas& ACanvas, const TGlyphPixels& AMap, const String& AText)
{
    const QImage* Image = ACanvas.Image();
    // False means draw: whenever the answer is in doubt the text goes the ordinary way, which
    // costs time but loses nothing.
    if (!FCullsOutside || !Image)
        return false;
    // The text's frame below holds its start point: one that lands inside the image, off its
    // edge by more than the rounding of that frame, decides without the frame.
    const double StartX = AMap.Left + (AMap.PosX - AMap.LoX) / AMap.DivX;
    const double StartY = AMap.Bottom - (AMap.PosY - AMap.LoY) / AMap.DivY;
    if (StartX > 1 && StartX < Image->width() - 1 && StartY > 1 && StartY < Image->height() - 1)
        return false;
    // Called so that FExtent is filled, as it is read directly below.
    Extent();
    // The start of each character along the base line, as the drawing steps it.
    const double Advance = 1.5 * FWidth;
    double PenX = 0, ShiftMin = 0, ShiftMax = 0, PenMin = 0, PenMax = 0;
    bool Glyphs = false;
    for (const QChar Ch : AText) {
        if (IsMarker(Ch))
            continue;
        const TFontChar* G = Glyph(Ch.unicode());
        const TCharWidth Box = FIsPropSpacing && G ? G->ChrWidth : EmptyCharWidth;
        const double Shift = PenX - Box.Min * AMap.UX;
        // Just characters with an outline widen the range of shifts; the others still move the
        // pen.
        if (G) {
            ShiftMin = Glyphs ? std::min(ShiftMin, Shift) : Shift;
            ShiftMax = Glyphs ? std::max(ShiftMax, Shift) : Shift;
            Glyphs = true;
        }
        const double Extent = (Box.Max - Box.Min) * AMap.UX;
        const double End = PenX + (FIsPropSpacing ? Extent : double(FWidth));
        // Covers the places where a rule may begin or end, since rules can reach beyond the
        // outlines.
        PenMin = std::min({PenMin, PenX, End});
        PenMax = std::max({PenMax, PenX, End});
        PenX += FIsPropSpacing ? Extent + FPropDeltX : Advance;
        PenMin = std::min(PenMin, PenX);
        PenMax = std::max(PenMax, PenX);
    }
    if (!Glyphs)
        return false;
    // The text's own frame: along from the characters' shifts and the rules, across from the
    // font's height and the rules.
    const auto Span = [](double A, double B) { return std::pair(std::min(A, B), std::max(A, B)); };
    // A factor may be negative and swap the ends, so the smaller one is picked anew each time.
    const auto [XA, XB] = Span(FExtent.MinX * AMap.UX, FExtent.MaxX * AMap.UX);
    const auto [SA, SB] = Span(FExtent.MinY * AMap.Slant, FExtent.MaxY * AMap.Slant);
    const auto [YA, YB] = Span(FExtent.MinY * AMap.UY, FExtent.MaxY * AMap.UY);
    const double U0 = std::min(ShiftMin + XA + SA, PenMin);
    const double U1 = std::max(ShiftMax + XB + SB, PenMax);
    const double V0 = std::min({YA, UnderlineY * AMap.UY, OverlineY * AMap.UY});
    const double V1 = std::max({YB, UnderlineY * AMap.UY, OverlineY * AMap.UY});
    double Left = 0, Right = 0, Top = 0, Bottom = 0;
    bool First = true;
    // A turned frame has its extremes at its corners, so the four of them give its box in pixels.
    for (const double U : {U0, U1})
        for (const double V : {V0, V1}) {
            const double X =
                AMap.Left + (AMap.PosX + U * AMap.Cos - V * AMap.Sin - AMap.LoX) / AMap.DivX;
            const double Y =
                AMap.Bottom - (AMap.PosY + U * AMap.Sin + V * AMap.Cos - AMap.LoY) / AMap.DivY;
            Left = First ? X : std::min(Left, X);
            Right = First ? X : std::max(Right, X);
            Top = First ? Y : std::min(Top, Y);
            Bottom = First ? Y : std::max(Bottom, Y);
            First = false;
        }
    // Two roundings on the way to a pixel, the pen, and the circles' radius in pixels.
    const double Margin = 2 + std::abs(double(ACanvas.Pen().Width())) +
                          FExtent.MaxRadius * std::abs(AMap.UX / AMap.DivX) + 1;
    // Far outside the integer range the drawing reports the text; it is left to do so.
    constexpr double Reach = 1073741824.0;
    // Written as a negated "less than", so a NaN also fails the test and the text is left to the
    // drawing.
    if (!(std::abs(Left) < Reach && std::abs(Right) < Reach && std::abs(Top) < Reach &&
          std::abs(Bottom) < Reach && Margin < Reach))
        return false;
    return Right + Margin < 0 || Left - Margin > Image->width() || Bottom + Margin < 0 ||
           Top - Margin > Image->height();
}

void TTextFont::DrawText(TDrawControl& ADCt, const String& AText, const TLongPoint& APos)
{
    TCanvas* Canvas = ADCt.Canvas();
    if (!Canvas)
        return;
    const double UX = FWidth / UnitsX, UY = FHeight / UnitsY;
    const double Advance = 1.5 * FWidth;
    // The context's plain conversion (ScrX, ScrY), taken apart once per text.
    const bool NoScale = ADCt.NoScale();
    TGlyphPixels Map;
    Map.UX = UX;
    Map.UY = UY;
    Map.Slant = FItalic ? ItalicSlant * UY : 0;
    Map.Cos = FCos;
    Map.Sin = FSin;
    Map.PosX = APos.X;
    Map.PosY = APos.Y;
    Map.LoX = NoScale ? ADCt.ZoomLoXNoScale() : ADCt.ZoomLoX();
    Map.LoY = NoScale ? ADCt.ZoomLoYNoScale() : ADCt.ZoomLoY();
    Map.DivX = NoScale ? ADCt.DivXNoScale() : ADCt.DivX();
    Map.DivY = NoScale ? ADCt.DivYNoScale() : ADCt.DivY();
    Map.Left = ADCt.WinLeft();
    // Document Y grows upward and pixel Y downward, so pixels are counted up from the lower edge
    // of the window.
    Map.Bottom = double(ADCt.WinTop()) + ADCt.WinPixels.Y;
    const Integer ScreenW = ADCt.WinPixels.X, ScreenH = ADCt.WinPixels.Y;
    // The report is made before any shortcut, so a replayed or passed-over text is reported like a
    // drawn one.
    if (const TTextDrawn& Report = ADCt.OnTextDrawn()) {
        TDrawnText T;
        Integer N = 0;
        for (const QChar Ch : AText)
            if (!IsMarker(Ch)) {
                T.Text += Ch;
                ++N;
            }
        if (N > 0) {
            // Both ways leave out the markers, in keeping with the reported string. A text of
            // markers alone is not reported.
            const double Along = FIsPropSpacing ? LineWidth(AText) : ((N - 1) * 1.5 + 1) * FWidth;
            const auto At = [&](double U, double V, double& X, double& Y) {
                X = Map.Left + (Map.PosX + U * FCos - V * FSin - Map.LoX) / Map.DivX;
                Y = Map.Bottom - (Map.PosY + U * FSin + V * FCos - Map.LoY) / Map.DivY;
            };
            At(0, 0, T.StartX, T.StartY);
            At(Along, 0, T.EndX, T.EndY);
            At(0, FHeight, T.TopX, T.TopY);
            Report(T);
        }
    }
    // Drawn at this view before: the same canvas calls again.
    // Kept pixels that went take the runs laid on from them along.
    if (!FRuns || FRuns->StampGeneration != FSteps.StampGeneration()) {
        FRuns = std::make_unique<TRunCache>();
        FRuns->StampGeneration = FSteps.StampGeneration();
    }
    TRunCache& Runs = *FRuns;
    const auto Bits = [](double V) { return std::bit_cast<std::uint64_t>(V); };
    // Must be built before the loop below flips FNegate and FUnderLine, as it holds their values
    // at the start of the text.
    const TRunCache::TProbe Key{AText,
                                {APos.X, APos.Y, FWidth, FHeight, FPropDeltX, Bits(FCos),
                                 Bits(FSin), FItalic, FIsPropSpacing, FNegate, FUnderLine}};
    const bool Cached =
        Runs.Begin(TRunCache::TView{FFontData.get(),
                                    NoScale,
                                    {Bits(Map.LoX), Bits(Map.LoY), Bits(Map.DivX), Bits(Map.DivY),
                                     Bits(Map.Left), Bits(Map.Bottom)},
                                    ScreenW,
                                    ScreenH},
                   Key);
    // Nothing here changes the pen: its strokes go straight to the line walk.
    const TCanvas::TThinPolyline Thin = Canvas->ThinPolyline();
    // Used for outlines and rules, drawn or replayed, so that both take the same way to the canvas
    // and give equal pixels.
    const auto Stroke = [&](const TPoint* P, Integer Count) {
        if (Thin)
            Thin(P, Count);
        else
            Canvas->Polyline(P, Count);
    };
    const TRunCache::TRun* Found = Cached ? Runs.Find(Key) : nullptr;
    // Pixels laid on need a pen mode that takes them and the image they were laid on; else the
    // text is drawn anew and not recorded again.
    if (Found && Found->Stamped &&
        !(Thin.Stamps() && Thin.Stride() == Found->Stride &&
          Thin.Holds(Found->Left, Found->Top, Found->Right, Found->Bottom)))
        Found = nullptr;
    const bool Record = Cached && !Found;
    if (Found) {
        const TRunCache::TRun& Run = *Found;
        for (std::uint32_t I = 0; I < Run.OpCount; ++I) {
            const TRunCache::TOp& Op = Runs.Ops[Run.FirstOp + I];
            const TPoint* P = Runs.Points.data() + Op.First;
            if (Op.Stamped) {
                // StampAt counts from the start of the shared pixel list. It holds as long as the
                // stamp generation is unchanged, which is tested before the run is looked up.
                Thin.Stamp(P->X, P->Y, FSteps.StampPixels().data() + Op.StampAt, Op.Count);
                continue;
            }
            if (!Op.Filled) {
                Stroke(P, Integer(Op.Count));
                continue;
            }
            SetBrushStyleColor(Canvas->Brush(), bsSolid, Canvas->Pen().Color());
            Canvas->Polygon(P, Integer(Op.Count));
            Canvas->Brush().SetStyle(bsClear);
        }
        // A replay does not read the string, so the switches its markers would have set are
        // restored from the run.
        FNegate = Run.NegateAfter;
        FUnderLine = Run.UnderLineAfter;
        return;
    }
    if (OutsideImage(*Canvas, Map, AText)) {
        // The recorded run has no ops, so a repaint skips even the test for lying outside and just
        // sets the switches.
        const bool Filled = PassOver(*Canvas, AText);
        // A replay sets no brush: a text that sets one is looked at again.
        if (Record && !Filled)
            Runs.Add(Key, TRunCache::TRun{std::uint32_t(Runs.Ops.size()), 0, FNegate, FUnderLine});
        return;
    }
    // Only a text converted anew needs the axes.
    if (!FAxisX.Matches(Map.LoX, Map.DivX, Map.Left, 1, ScreenW))
        FAxisX.Set(Map.LoX, Map.DivX, Map.Left, 1, ScreenW);
    if (!FAxisY.Matches(Map.LoY, Map.DivY, Map.Bottom, -1, ScreenH))
        FAxisY.Set(Map.LoY, Map.DivY, Map.Bottom, -1, ScreenH);
    Map.AxisX = &FAxisX;
    Map.AxisY = &FAxisY;
    // Recorded as drawn; a text that raises or draws a circle leaves nothing behind.
    struct TRecording {
        TRunCache& Runs;
        const std::size_t Points, Ops;
        bool Keep, Done = false;
        // Unless Done is set, cuts both lists back to their lengths at the start. This covers an
        // exception as well as a circle met halfway through, so no ops without a run stay behind.
        ~TRecording()
        {
            if (!Done) {
                Runs.Points.resize(Points);
                Runs.Ops.resize(Ops);
            }
        }
        void Add(const TPoint* P, std::size_t Count, bool Filled)
        {
            // Texts that are not recorded pass here too, and so do the later characters of a text
            // once a circle has been met.
            if (!Keep)
                return;
            Runs.Ops.push_back(
                TRunCache::TOp{std::uint32_t(Runs.Points.size()), std::uint32_t(Count), Filled});
            Runs.Points.insert(Runs.Points.end(), P, P + Count);
        }
        // The run's stamps and their box.
        TRunCache::TRun Run = {};
        // A character laid on from AStamp at the pixel AAt.
        void AddStamp(const TPoint& AAt, const TGlyphSteps::TStamp& AStamp)
        {
            if (!Keep)
                return;
            Runs.Ops.push_back(TRunCache::TOp{std::uint32_t(Runs.Points.size()), AStamp.Count,
                                              false, true, AStamp.At});
            Runs.Points.push_back(AAt);
            const std::int64_t L = std::int64_t(AAt.X) + AStamp.Left,
                               T = std::int64_t(AAt.Y) + AStamp.Top,
                               R = std::int64_t(AAt.X) + AStamp.Right,
                               B = std::int64_t(AAt.Y) + AStamp.Bottom;
            const bool First = !Run.Stamped;
            // The union of the stamps' boxes. A replay asks Holds once for this box instead of
            // once per character.
            Run.Left = First ? L : std::min(Run.Left, L);
            Run.Top = First ? T : std::min(Run.Top, T);
            Run.Right = First ? R : std::max(Run.Right, R);
            Run.Bottom = First ? B : std::max(Run.Bottom, B);
            Run.Stamped = true;
        }
    } Recording{Runs, Runs.Points.size(), Runs.Ops.size(), Record};
    FSteps.Trim();
    Map.Steps = &FSteps;
    Map.Prepare();
    // Stepped characters of strokes only are laid on from their kept pixels.
    const bool Stamping = FStamps && Thin.Stamps() && Map.Stepping();
    const auto Pixel = [&Map](double X, double Y) { return Map.Pixel(X, Y); };
    // Null when the conversion does not take whole-unit offsets; the characters' points are then
    // converted without them.
    TOffsetTable* Offsets = Map.TakesOffsets(0) ? &OffsetTable() : nullptr;
    auto Rule = [&](double From, double To, double V) {
        // Rules turn with the text but are not slanted, also for italic characters.
        const TPoint P[2] = {Pixel(From, V * UY), Pixel(To, V * UY)};
        Stroke(P, 2);
        Recording.Add(P, 2, false);
    };
    double PenX = 0;     // along the base line, document units
    double GlyphEnd = 0; // where the last character drawn ends
    // A switch left on by an earlier line rules this one from its beginning, which is why both
    // start at 0.
    double OverFrom = 0, UnderFrom = 0;
    bool Drawn = false;
    for (const QChar Ch : AText) {
        // A marker that ends a rule draws it up to GlyphEnd and not to PenX, so it does not hang
        // over the gap behind the last character. One that starts a rule notes PenX, where the
        // next character begins.
        if (Ch == TextOverlineMarker) {
            if (FNegate && Drawn)
                Rule(OverFrom, GlyphEnd, OverlineY);
            FNegate = !FNegate;
            OverFrom = PenX;
            continue;
        }
        if (Ch == TextUnderlineMarker) {
            if (FUnderLine && Drawn)
                Rule(UnderFrom, GlyphEnd, UnderlineY);
            FUnderLine = !FUnderLine;
            UnderFrom = PenX;
            continue;
        }
        const TFontChar* G = Glyph(Ch.unicode());
        TCharWidth Box = FIsPropSpacing && G ? G->ChrWidth : EmptyCharWidth;
        // Puts the left edge of the character's box at the pen. With Box.Min 3 and UX 100 the
        // outline moves back by 300; at fixed spacing Min is 0 and nothing moves.
        const double Shift = PenX - Box.Min * UX;
        if (G) {
            const TGlyphOffsets* Whole = Offsets && TGlyphPixels::TakesShift(Shift)
                                             ? &Offsets->Of(Ch.unicode(), *G, UX, UY, Map.Slant)
                                             : nullptr;
            TPoint At;
            // Tried first, as it converts no point once the stamp is made. Filled shapes, circles
            // and exact points rule it out, and a null result leads to the conversion below.
            const TGlyphSteps::TStamp* Laid =
                Whole && Stamping && Whole->StrokesOnly && !Whole->AnyExact
                    ? StampGlyph(FSteps, Thin, G->ChrCoors, Map, *Whole, Shift, At)
                    : nullptr;
            if (Laid) {
                Recording.AddStamp(At, *Laid);
            } else {
                TGlyphPixels::TStepped Stepped;
                const bool IsStepped = Whole && Map.Step(*Whole, Shift, Stepped);
                const bool Clean = Whole && !IsStepped && Map.Clean(*Whole, Shift);
                ForEachCommand(
                    G->ChrCoors,
                    [&](const TShortPoint* P, size_t Count, bool Filled) {
                        // A member reused from stroke to stroke, so its memory is not allocated
                        // each time. Its content holds until the next command.
                        FPixels.resize(Count);
                        // The outline index of the stroke's first point, which is also the index
                        // of its offsets.
                        const std::size_t First = std::size_t(P - G->ChrCoors.data());
                        if (IsStepped)
                            Map.ConvertStepped(Stepped, *Whole, P, First, Count, Shift,
                                               FPixels.data());
                        else
                            Map.Convert(P, Whole ? Whole->Points.data() + First : nullptr, Count,
                                        Shift, Clean, FPixels.data());
                        Recording.Add(FPixels.data(), Count, Filled);
                        if (!Filled) {
                            Stroke(FPixels.data(), Integer(Count));
                            return;
                        }
                        SetBrushStyleColor(Canvas->Brush(), bsSolid, Canvas->Pen().Color());
                        Canvas->Polygon(FPixels.data(), Integer(Count));
                        Canvas->Brush().SetStyle(bsClear);
                    },
                    [&](TShortPoint Centre, Integer R, bool Filled) {
                        // Its size comes from the context's own conversion: not recorded.
                        Recording.Keep = false;
                        // The slant moves the centre in proportion to its height, as it does other
                        // points, but the circle itself stays round.
                        const TPoint P =
                            Pixel(Shift + Centre.X * UX + Centre.Y * Map.Slant, Centre.Y * UY);
                        const Integer RX = ADCt.ScrXSize(RoundTo(R * UX));
                        if (Filled)
                            SetBrushStyleColor(Canvas->Brush(), bsSolid, Canvas->Pen().Color());
                        DrawCanvasCircle(*Canvas, RX, P);
                        if (Filled)
                            Canvas->Brush().SetStyle(bsClear);
                    });
            }
        }
        const double Extent = (Box.Max - Box.Min) * UX;
        // At fixed spacing and FWidth 2400 the first character ends at 2400 and the next begins at
        // 3600.
        GlyphEnd = PenX + (FIsPropSpacing ? Extent : double(FWidth));
        PenX += FIsPropSpacing ? Extent + FPropDeltX : Advance;
        Drawn = true;
    }
    // Closes a rule still open at the end of the text and leaves its switch on for the next one.
    // The comparison skips a rule switched on after the last character, which would have no
    // length.
    if (FNegate && Drawn && GlyphEnd > OverFrom)
        Rule(OverFrom, GlyphEnd, OverlineY);
    if (FUnderLine && Drawn && GlyphEnd > UnderFrom)
        Rule(UnderFrom, GlyphEnd, UnderlineY);
    if (Recording.Keep) {
        // Stamps have already filled in the box; slice, switches and row length are added now that
        // the text is complete.
        TRunCache::TRun& Run = Recording.Run;
        Run.FirstOp = std::uint32_t(Recording.Ops);
        Run.OpCount = std::uint32_t(Runs.Ops.size() - Recording.Ops);
        Run.NegateAfter = FNegate;
        Run.UnderLineAfter = FUnderLine;
        Run.Stride = Thin.Stride();
        Runs.Add(Key, Run);
        // Set after the run has been added, so from here on the destructor leaves the lists alone.
        Recording.Done = true;
    }
}

void TTextFont::GetFontRanges(Integer& AGlyphsCount, TFontRanges& ARanges) const
{
    FFontData->GetKvnFontUnicodeRanges(AGlyphsCount, ARanges);
}

bool TTextFont::IsCharValid(uint Codepoint) const
{
    return Codepoint <= 0xFFFF && FFontData->GetFontChar(Word(Codepoint)) != nullptr;
}

// ---- free helpers

Integer CountTextChars(const String& S)
{
    // Counts 16-bit units, as DrawText steps them, so a character stored as a surrogate pair
    // counts as two.
    Integer N = 0;
    for (const QChar C : S)
        if (!IsMarker(C))
            ++N;
    return N;
}

String LongestTextLine(const String& S)
{
    // Text of nothing but white space counts as empty, and TextWidth then measures it as one
    // character.
    if (S.trimmed().isEmpty())
        return String();
    if (!S.contains(TextLineBreak))
        return S;
    const QStringList Lines = S.split(TextLineBreak);
    String Best;
    Integer BestLen = -1;
    for (qsizetype i = 0; i < Lines.size(); ++i) {
        const Integer Len = CountTextChars(Lines[i]);
        const bool Last = i == Lines.size() - 1;
        // Among equal lengths the later line wins, except that the last line must be strictly
        // longer. For lines "ab", "cd" and "ef" the result is "cd".
        if (Last ? Len > BestLen : Len >= BestLen) {
            Best = Lines[i];
            BestLen = Len;
        }
    }
    return Best;
}

void SetFontEscapement(TFont& AFont, Integer ADir)
{
    // Leaves the font untouched when the direction already fits.
    if (AFont.Orientation() != ADir)
        AFont.SetOrientation(ADir);
}

// Takes out each underline marker wherever it stands, not just at the right end. TextWidth uses it
// with the next function so that the canvas does not measure markers.
String RemoveRightGuillemets(const String& S)
{
    String R = S;
    R.remove(TextUnderlineMarker);
    return R;
}

String RemoveLeftGuillemets(const String& S)
{
    String R = S;
    R.remove(TextOverlineMarker);
    return R;
}
