/*
 * Places up to four texts at the longest segment of a line, above it or below it, either in a row
 * along the line or stacked. The caller measures each text with LineTextEntryWidth, fills the
 * entries with order positions and widths, and hands them to PlaceLineTexts. That sorts them,
 * works out the geometry once when the first text needs a place, and then moves running offsets on
 * from text to text. Lengths taken from the settings are divided by the page scale, so the widths
 * must be measured with the same scale that is used for placing.
 */
#include "links/LineTextLayout.h"

#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "links/LinkSettings.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/TextFont.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The settings' values, or their defaults while there is no settings object.
struct TLayoutSettings {
    double PosFactor = 0.5;
    Integer Style = 0;
    Integer Distance = 3500;
    Integer IsolationWidth = 0;
};

TLayoutSettings ReadSettings()
{
    TLayoutSettings S;
    if (TDefsObject* D = Defs()) {
        S.PosFactor = D->LineTextPosFactor();
        S.Style = D->LineTextDisplayStyle();
        S.Distance = D->LineTextDistance();
        S.IsolationWidth = D->DravoLines().IsolationWidth;
    }
    return S;
}

// Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
Integer Round(double V)
{
    return links::RoundEven(V);
}

// Lengths are divided by the result, so zero and negative scales count as 1.
double PageScale(double AScale)
{
    return AScale > 0 ? AScale : 1;
}

T3DLongPoint Rotated(T3DLongPoint P, Integer ADir)
{
    Rotate3DPoint(d_XY, P, ADir);
    return P;
}

T3DLongPoint Sum(const T3DLongPoint& A, const T3DLongPoint& B)
{
    // Z comes from the first point alone, so an offset never changes the height of its anchor.
    return {A.X + B.X, A.Y + B.Y, A.Z};
}

// The geometry of one layout, computed by the first entry that is positioned.
struct TGeometry {
    T3DLongPoint Above, Below;       // anchors T and D
    T3DLongPoint OffAbove, OffBelow; // running offsets B and A
    // Dir is the direction of the segment itself; BaseDir is the upright reading direction, 0 or
    // 900, for texts on level and vertical lines.
    Integer Dir = 0;
    Integer BaseDir = 0;
    bool Horizontal = false;
};

// Gives nothing when the line has no segment to stand on. Needs the widths of all entries
// beforehand, because a row can be centred only when its full length is known.
std::optional<TGeometry> Geometry(const TGdrLine& ALine, const std::array<TLineTextEntry, 4>& E,
                                  const TLayoutSettings& S, double AScale)
{
    TJoinPoint *P1 = nullptr, *P2 = nullptr;
    Integer Length = 0;
    ALine.GetLongestSegment(P1, P2, Length);
    if (!P1 || !P2)
        return std::nullopt;
    const T3DLongPoint A1 = P1->Position(), A2 = P2->Position();
    TGeometry G;
    // A segment at exactly 45 degrees counts as vertical, since the comparison is strict.
    G.Horizontal = std::abs(A1.X - A2.X) > std::abs(A1.Y - A2.Y);
    // The direction is always taken from left to right or from bottom to top, so that texts do not
    // stand on their heads on a line drawn the other way.
    const bool Swap = G.Horizontal ? A2.X < A1.X : A2.Y < A1.Y;
    G.Dir = Swap ? DirectionBetweenPoints(A2, A1) : DirectionBetweenPoints(A1, A2);
    G.Above = {Round(A1.X + S.PosFactor * (A2.X - A1.X)), Round(A1.Y + S.PosFactor * (A2.Y - A1.Y)),
               Round(A1.Z + S.PosFactor * (A2.Z - A1.Z))};
    G.Below = G.Above;
    const Integer Gap = Round(750 / AScale);
    G.OffBelow = {0, -Gap, 0};
    G.OffAbove = {0, Gap, 0};
    if (S.Style == 0) {
        const Integer Distance = Round(S.Distance / AScale);
        Integer Sa = 0, Sb = 0;
        for (const TLineTextEntry& X : E) {
            if (X.OrderPos > 0)
                Sa += X.TextWidth;
            else if (X.OrderPos < 0)
                Sb += X.TextWidth;
        }
        // Each width includes the gap after the text, and the last gap must not count. Widths of
        // 4500 and 5500 with a gap of 3500 give 6500: the anchor moves back by 6500 and the offset
        // starts at 3250, so the row begins 3250 before the anchor point and is centred on it. The
        // check keeps an empty side at 0.
        if (Sa > 0)
            Sa -= Distance;
        if (Sb > 0)
            Sb -= Distance;
        G.OffAbove.X = Sa / 2;
        G.OffBelow.X = Sb / 2;
        G.Above = Sum(G.Above, Rotated({-2 * (Sa / 2), 0, 0}, G.Dir));
        G.Below = Sum(G.Below, Rotated({-2 * (Sb / 2), 0, 0}, G.Dir));
    }
    G.BaseDir = G.Horizontal ? 0 : 900;
    return G;
}

} // namespace

// In the order name, type, article, function. Positive positions stand above the line and negative
// ones below, so the defaults put type, article and name above and the function below.
std::array<Integer, 4> LineTextOrderPositions()
{
    if (TDefsObject* D = Defs())
        return {D->LineNamePos(), D->LineTypePos(), D->LineArticlePos(), D->LineFunctionPos()};
    return {3, 1, 2, -1};
}

Integer LineTextEntryWidth(TDrawControl* ADCt, const TGdrText& AText, const String& AVal,
                           bool AVisible, double AScale)
{
    // A hidden text takes no room, not even the gap.
    if (!AVisible)
        return 0;
    const Integer Distance = Round(ReadSettings().Distance / PageScale(AScale));
    TTextFont* Font = TextFont();
    // Without a drawing surface or font the width is estimated: character width times length, plus
    // the gap.
    if (!ADCt || !Font)
        return AText.GetChWidth() * Integer(AVal.size()) + Distance;
    if (AText.FontNo() != 0)
        ADCt->SetWinFont(AText.FontNo(), AText.Height(), AText.Bold(), AText.Italic(),
                         AText.Underline());
    // The font has to be scaled to this text before it is measured, as the width is read from the
    // same shared font object.
    Font->ScaleFont(ADCt, AText.FontNo(), AText.StoredWidth(), AText.Height(), AText.Direction(),
                    AText.Italic(), AText.Proportional());
    return Font->TextWidth(ADCt, AVal, true) + Distance;
}

// The entries are a copy, so sorting them leaves the caller's order alone. The sort is needed
// because each text starts where the one before it on the same side ended.
void PlaceLineTexts(TGdrLine& ALine, std::array<TLineTextEntry, 4> E, bool AReplace, double AScale)
{
    const double Scale = PageScale(AScale);
    for (std::size_t I = 0; I < E.size(); ++I)
        for (std::size_t J = I + 1; J < E.size(); ++J)
            if (E[J].OrderPos < E[I].OrderPos)
                std::swap(E[I], E[J]);
    const TLayoutSettings S = ReadSettings();
    std::optional<TGeometry> G;
    // Kept apart from G so that a line without a segment is asked once and not again for every
    // text.
    bool Computed = false;
    for (TLineTextEntry& X : E) {
        if (!X.Text)
            continue;
        if (X.ValValid)
            X.Text->SetTheText(X.Val);
        const T3DLongPoint At = X.Text->Position();
        const bool AtOrigin = At.X == 0 && At.Y == 0 && At.Z == 0;
        // A visible text is placed when replacing is asked for, or when it was hidden until now
        // and still lies at the origin, which means it was never placed. A text that has been
        // moved before keeps its position when it is shown again.
        const bool Position =
            X.IsVisible && (AReplace || (X.Text->Visible() != X.IsVisible && AtOrigin));
        if (Position && !Computed) {
            G = Geometry(ALine, E, S, Scale);
            Computed = true;
        }
        if (Position && G) {
            X.Text->SetDirection(G->Dir % 900 == 0 ? G->BaseDir : G->Dir);
            const Integer Spacing = Round(X.Text->TextHeight(1.0) * 1.5);
            const bool Below = X.OrderPos < 0;
            T3DLongPoint Pos = Below ? Sum(G->Below, Rotated(G->OffBelow, G->Dir))
                                     : Sum(G->Above, Rotated(G->OffAbove, G->Dir));
            // Moves the texts by half the insulation width, up on level lines and to the left on
            // vertical ones.
            if (ALine.WithInsulations()) {
                if (G->Horizontal)
                    Pos.Y += S.IsolationWidth / 2;
                else
                    Pos.X -= S.IsolationWidth / 2;
            }
            X.Text->SetPosition(Pos);
            // Style 1 stacks centred texts, each one and a half text heights further from the
            // line; other styles set them in a row and move on by the width including its gap.
            if (S.Style == 1) {
                X.Text->SetOrigin(Below ? to_CT : to_CB);
                (Below ? G->OffBelow.Y -= Spacing : G->OffAbove.Y += Spacing);
            } else {
                X.Text->SetOrigin(Below ? to_LT : to_LB);
                (Below ? G->OffBelow.X += X.TextWidth : G->OffAbove.X += X.TextWidth);
            }
        }
        // Comes last because the test for a first showing reads the old visibility, and applies to
        // texts that were not moved as well.
        X.Text->SetVisible(X.IsVisible);
    }
}
