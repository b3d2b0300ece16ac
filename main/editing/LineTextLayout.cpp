#include "editing/LineTextLayout.h"

#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The settings' values, or their defaults while there is no settings object.
struct TLayoutSettings {
    Integer Pos[4] = {3, 1, 2, -1}; // name, type, article, function
    double PosFactor = 0.5;
    Integer Style = 0;
    Integer Distance = 3500;
    Integer IsolationWidth = 0;
};

TLayoutSettings ReadSettings()
{
    TLayoutSettings S;
    if (TDefsObject* D = Defs()) {
        S.Pos[0] = D->LineNamePos();
        S.Pos[1] = D->LineTypePos();
        S.Pos[2] = D->LineArticlePos();
        S.Pos[3] = D->LineFunctionPos();
        S.PosFactor = D->LineTextPosFactor();
        S.Style = D->LineTextDisplayStyle();
        S.Distance = D->LineTextDistance();
        S.IsolationWidth = D->DravoLines().IsolationWidth;
    }
    return S;
}

struct TEntry {
    TGdrText* Text;
    Integer OrderPos;
    Integer Width;
};

Integer Round(double V)
{
    return Integer(std::nearbyint(V));
}

T3DLongPoint Rotated(T3DLongPoint P, Integer ADir)
{
    Rotate3DPoint(d_XY, P, ADir);
    return P;
}

T3DLongPoint Sum(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {A.X + B.X, A.Y + B.Y, A.Z};
}

} // namespace

void RestoreLineTextLayout(TGdrLine& ALine, TDrawControl*, double AScale)
{
    TLineTexts* Texts = ALine.LineTexts();
    if (!Texts || ALine.Count() < 2)
        return;
    const double Scale = AScale > 0 ? AScale : 1;
    const TLayoutSettings S = ReadSettings();
    const Integer Distance = Round(S.Distance / Scale);
    std::vector<TEntry> Entries;
    TGdrText* Four[4] = {Texts->NameText(), Texts->TypeText(), Texts->ArticleText(),
                         Texts->FunctionText()};
    for (int I = 0; I < 4; ++I) {
        if (!Four[I])
            continue;
        const bool Visible = Four[I]->Visible() && S.Pos[I] != 0;
        const Integer Width =
            Visible ? Four[I]->GetChWidth() * Integer(Four[I]->TheText().size()) + Distance : 0;
        Entries.push_back({Four[I], S.Pos[I], Width});
    }
    std::stable_sort(Entries.begin(), Entries.end(),
                     [](const TEntry& A, const TEntry& B) { return A.OrderPos < B.OrderPos; });

    TJoinPoint *P1 = nullptr, *P2 = nullptr;
    Integer Length = 0;
    ALine.GetLongestSegment(P1, P2, Length);
    if (!P1 || !P2)
        return;
    const T3DLongPoint A1 = P1->Position(), A2 = P2->Position();
    const bool Horizontal = std::abs(A1.X - A2.X) > std::abs(A1.Y - A2.Y);
    const bool Swap = Horizontal ? A2.X < A1.X : A2.Y < A1.Y;
    const Integer Dir = Swap ? DirectionBetweenPoints(A2, A1) : DirectionBetweenPoints(A1, A2);
    T3DLongPoint Anchor{Round(A1.X + S.PosFactor * (A2.X - A1.X)),
                        Round(A1.Y + S.PosFactor * (A2.Y - A1.Y)),
                        Round(A1.Z + S.PosFactor * (A2.Z - A1.Z))};
    T3DLongPoint Above = Anchor, Below = Anchor;
    T3DLongPoint OffA{0, -Round(750 / Scale), 0}, OffB{0, Round(750 / Scale), 0};
    if (S.Style == 0) {
        Integer Sa = 0, Sb = 0;
        for (const TEntry& E : Entries)
            (E.OrderPos > 0 ? Sa : Sb) += E.OrderPos != 0 ? E.Width : 0;
        if (Sa > 0)
            Sa -= Distance;
        if (Sb > 0)
            Sb -= Distance;
        OffB.X = Sa / 2;
        OffA.X = Sb / 2;
        Above = Sum(Above, Rotated({-2 * (Sa / 2), 0, 0}, Dir));
        Below = Sum(Below, Rotated({-2 * (Sb / 2), 0, 0}, Dir));
    }
    const Integer BaseDir = Horizontal ? 0 : 900;
    const Integer TextDir = (Dir % 900 == 0) ? BaseDir : Dir;
    for (const TEntry& E : Entries) {
        if (!E.Text->Visible() || E.OrderPos == 0)
            continue;
        E.Text->SetDirection(TextDir);
        const Integer Spacing = Round(E.Text->TextHeight(1.0) * 1.5);
        const bool IsBelow = E.OrderPos < 0;
        T3DLongPoint Pos =
            IsBelow ? Sum(Below, Rotated(OffA, Dir)) : Sum(Above, Rotated(OffB, Dir));
        if (ALine.WithInsulations()) {
            if (Horizontal)
                Pos.Y += S.IsolationWidth / 2;
            else
                Pos.X -= S.IsolationWidth / 2;
        }
        E.Text->SetPosition(Pos);
        if (S.Style == 1) {
            E.Text->SetOrigin(IsBelow ? to_CT : to_CB);
            (IsBelow ? OffA.Y -= Spacing : OffB.Y += Spacing);
        } else {
            E.Text->SetOrigin(IsBelow ? to_LT : to_LB);
            (IsBelow ? OffA.X += E.Width : OffB.X += E.Width);
        }
    }
}
