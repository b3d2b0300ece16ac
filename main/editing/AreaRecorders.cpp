/*
 * Records the state of a whole area of drawing objects before a command changes it. AddUndoArea
 * walks the area's lists kind by kind and gathers the items in a nested list, which joins this
 * list as one uf_List item and so forms a single step. A move keeps position, direction and layer,
 * a change keeps a copy, a scale keeps position and size, and other functions record the bare
 * object. Since the values are read from the live objects, the call has to come before the edit.
 */
#include "editing/UndoList.h"

#include "document/DocPage.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/DrawingObjects.h"
#include "symbols/ExtObj.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <memory>

namespace {

// Without an index record the lists are taken from their first entry.
int From(const TIndexRecord* R, Integer TIndexRecord::*AField)
{
    return R ? int(R->*AField) : 0;
}

template <class L> int Remaining(const L* AList, int AStart)
{
    // A start beyond the end counts as nothing left: 5 entries from 3 on give 2, from 8 on give 0.
    return AList ? std::max(0, AList->Count() - AStart) : 0;
}

TMoveData* TextMove(const TGdrText* T, TDocPage* APage, TMainObject* AParent)
{
    // The text's origin goes into the byte in which a symbol's move carries its mirror flags.
    return new TMoveData(T->Position(), T->Direction(), T->Lay(), d_XY, Byte(T->Origin()), APage,
                         AParent);
}

Integer ArcDirection(const TArc* A)
{
    // With an ellipse factor the arc's turn is its rotation; with a factor of 0 it is the start
    // angle. The move record holds the one that applies.
    return A->EllipsFactor() != 0 ? A->Rotation() : A->StartAng();
}

} // namespace

// Records the texts that hang on a line, with the line as their parent. A nil line or one without
// texts records nothing.
void TUndoList::SaveLineTextsMove(TGdrLine* L, TDocPage* P)
{
    TLineTexts* T = L ? L->LineTexts() : nullptr;
    if (!T)
        return;
    for (TGdrText* X : {T->NameText(), T->TypeText(), T->ArticleText(), T->FunctionText()})
        if (X)
            AddUndoItem(uf_Move, P, X, TextMove(X, P, L));
}

void TUndoList::RecordRefFrameTextPositions(TUndoList*& AList, TDocPage* APage, TGdrLine* AFrame)
{
    IRefFrameLine* F = AsRefFrame(AFrame);
    if (!F)
        return;
    const std::vector<TGdrText*> Texts = F->RefFrameTexts();
    if (Texts.empty())
        return;
    // The list is made only once there is a text to record, so a nil AList stays nil for other
    // lines. A list made here passes to the caller.
    if (!AList)
        AList = new TUndoList(0);
    for (TGdrText* T : Texts)
        AList->AddUndoItem(
            uf_Move, APage, T,
            new TMoveData(T->Position(), 0, T->Lay(), d_XY, Byte(T->Origin()), APage, T));
}

// Returns the nested list, which this list holds from then on, or nil when the area has nothing
// from the start indexes on. Placement adds no items for symbols and lines here, but does for
// texts, arcs, pictures and connections.
TUndoList* TUndoList::AddUndoArea(TUndoFunction AFunction, TDocPage* APage, TDocPage* ASelectPage,
                                  const TDrawingObjects* AUndoArea, bool WithOrigo, bool AVisible,
                                  bool FromSymbolCommand, const TIndexRecord* Indexes)
{
    const int S0 = From(Indexes, &TIndexRecord::Symbols);
    const int L0 = From(Indexes, &TIndexRecord::Lines);
    const int T0 = From(Indexes, &TIndexRecord::Texts);
    const int D0 = From(Indexes, &TIndexRecord::DataFields);
    const int A0 = From(Indexes, &TIndexRecord::Arcs);
    const int P0 = From(Indexes, &TIndexRecord::Pictures);
    const int C0 = From(Indexes, &TIndexRecord::Connections);
    const int X0 = From(Indexes, &TIndexRecord::SymbolTexts);
    // Counts entries, not items: 5 symbols from index 3, 2 lines from 0 and the origin make 2 + 2
    // + 1 = 5. Entries skipped below still count, so the nested list can be added empty, for
    // instance when the visibility already matches.
    int Total = Remaining(AUndoArea->Symbols(), S0) + Remaining(AUndoArea->Lines(), L0) +
                Remaining(AUndoArea->Texts(), T0) + Remaining(AUndoArea->DataFields(), D0) +
                Remaining(AUndoArea->Arcs(), A0) + Remaining(AUndoArea->Pictures(), P0) +
                Remaining(AUndoArea->Connections(), C0) + (WithOrigo ? 1 : 0);
    if (AFunction != uf_Place)
        Total += Remaining(AUndoArea->SymbolTexts(), X0);
    if (Total == 0)
        return nullptr;
    auto Area = std::make_unique<TUndoList>(0);
    // The origin has no object of its own; its item carries just the old point and the selection's
    // page.
    if (WithOrigo && AFunction == uf_Move)
        Area->AddUndoItem(
            uf_Move, nullptr, nullptr,
            new TMoveData(AUndoArea->GetOrigo(), 0, 0, d_XY, 0, ASelectPage, nullptr));

    // Symbols; a page entry says on which page the following ones lie.
    TDocPage* MarkerPage = nullptr;
    for (int I = S0; AUndoArea->Symbols() && I < AUndoArea->Symbols()->Count(); ++I) {
        TObject* O = AUndoArea->Symbols()->GetItemAsPointer(I);
        // A page entry yields no item. It replaces APage in the change records of the symbols
        // after it; the other functions keep APage.
        if (auto* P = dynamic_cast<TDocPage*>(O)) {
            MarkerPage = P;
            continue;
        }
        auto* S = dynamic_cast<TGdrSymbol*>(O);
        if (!S)
            continue;
        switch (AFunction) {
        case uf_Place:
            break;
        case uf_Move:
            // The mirror states share one byte with the cable-position flag, so undoing the move
            // can restore them together with position and direction.
            Area->AddUndoItem(uf_Move, APage, S,
                              new TMoveData(S->Position(), S->Direction(), S->Lay(),
                                            S->Orientation(),
                                            Byte((S->VMirrored() ? md_VMirrored : 0) |
                                                 (S->HMirrored() ? md_HMirrored : 0) |
                                                 (FromSymbolCommand ? md_CablePosition : 0)),
                                            ASelectPage, nullptr));
            break;
        case uf_Change:
            Area->AddUndoItem(uf_Change, MarkerPage ? MarkerPage : APage, S, S->Copy());
            break;
        case uf_Scale:
            Area->AddUndoItem(uf_Scale, APage, S,
                              new TScaleData(S->Position(), S->Scale(), ASelectPage));
            break;
        case uf_Visible:
            // The item holds no old state, so a symbol that is already as wanted must not get one.
            if (S->Visible() != AVisible)
                Area->AddUndoItem(uf_Visible, APage, S, nullptr);
            break;
        default:
            Area->AddUndoItem(AFunction, APage, S, nullptr);
        }
    }

    for (int I = L0; AUndoArea->Lines() && I < AUndoArea->Lines()->Count(); ++I) {
        TGdrLine* L = AUndoArea->Lines()->Line(I);
        if (!L)
            continue;
        switch (AFunction) {
        case uf_Place:
        case uf_JPlace:
            break;
        case uf_Move: {
            // A line moves point by point, so its records form a list of their own. With three
            // points, the first two items name ASelectPage and the third APage.
            auto* Sub = new TUndoList(0);
            for (int K = 0; K < L->Count(); ++K) {
                TJoinPoint* P = L->Point(K);
                // Only the last point carries the page pair, so undo moves the line once.
                Sub->AddUndoItem(
                    uf_Move, K == L->Count() - 1 ? APage : ASelectPage, P,
                    new TMoveData(P->Position(), 0, L->Lay(), d_XY, 0, ASelectPage, L));
            }
            // Frame texts are their own parent here, while the texts of a part line below get the
            // line as parent.
            if (IRefFrameLine* F = AsRefFrame(L))
                for (TGdrText* T : F->RefFrameTexts())
                    Sub->AddUndoItem(uf_Move, ASelectPage, T, TextMove(T, ASelectPage, T));
            if (L->PartLine())
                Sub->SaveLineTextsMove(L, ASelectPage);
            Area->AddUndoItem(uf_List, APage, Sub, nullptr);
            break;
        }
        case uf_Change:
            Area->AddUndoItem(uf_Change, APage, L, L->CreateCopy(L->Count()));
            break;
        case uf_Scale: {
            // A line has no size of its own: its points are kept with a factor of 1, and the
            // frame's texts with height and width.
            auto* Sub = new TUndoList(0);
            if (IRefFrameLine* F = AsRefFrame(L))
                for (TGdrText* T : F->RefFrameTexts())
                    Sub->AddUndoItem(
                        uf_Scale, APage, T,
                        new TScaleData(T->Position(), T->Height(), ASelectPage, T->Width()));
            for (int K = 0; K < L->Count(); ++K)
                Sub->AddUndoItem(uf_Scale, APage, L->Point(K),
                                 new TScaleData(L->Point(K)->Position(), 1, ASelectPage));
            Area->AddUndoItem(uf_List, APage, Sub, nullptr);
            break;
        }
        case uf_Visible:
            // A line selected only in part keeps its visibility, and so gets no item.
            if (L->AllPointsSelected() && L->Visible() != AVisible)
                Area->AddUndoItem(uf_Visible, APage, L, nullptr);
            break;
        default:
            Area->AddUndoItem(AFunction, APage, L, nullptr);
        }
    }

    // Serves three lists whose items are of different classes; the cast skips entries that are not
    // texts.
    auto Texts = [&](const auto* AList, int AStart) {
        for (int I = AStart; AList && I < AList->Count(); ++I) {
            auto* T = dynamic_cast<TGdrText*>(AList->GetItem(I));
            if (!T)
                continue;
            switch (AFunction) {
            case uf_Move:
                Area->AddUndoItem(uf_Move, APage, T, TextMove(T, ASelectPage, nullptr));
                break;
            case uf_Change:
                Area->AddUndoItem(uf_Change, APage, T, T->Copy());
                break;
            case uf_Scale:
                // The width is kept too, so undo restores it exactly.
                Area->AddUndoItem(
                    uf_Scale, APage, T,
                    new TScaleData(T->Position(), T->Height(), ASelectPage, T->Width()));
                break;
            case uf_Visible:
                if (T->Visible() != AVisible)
                    Area->AddUndoItem(uf_Visible, APage, T, nullptr);
                break;
            default:
                Area->AddUndoItem(AFunction, APage, T, nullptr);
            }
        }
    };
    Texts(AUndoArea->Texts(), T0);
    Texts(AUndoArea->DataFields(), D0);
    // The same condition as in the count above; the two have to agree, or an area of symbol texts
    // alone would be turned away or counted for nothing.
    if (AFunction != uf_Place)
        Texts(AUndoArea->SymbolTexts(), X0);

    for (int I = A0; AUndoArea->Arcs() && I < AUndoArea->Arcs()->Count(); ++I) {
        TArc* A = AUndoArea->Arcs()->Arc(I);
        switch (AFunction) {
        case uf_Move:
            Area->AddUndoItem(uf_Move, APage, A,
                              new TMoveData(A->Position(), ArcDirection(A), A->Lay(),
                                            A->Orientation(), 0, ASelectPage, nullptr));
            break;
        case uf_Change:
            Area->AddUndoItem(uf_Change, APage, A, A->Copy());
            break;
        case uf_Scale:
            // The radius stands as the arc's size.
            Area->AddUndoItem(uf_Scale, APage, A,
                              new TScaleData(A->Position(), A->Radius(), ASelectPage));
            break;
        case uf_Visible:
            if (A->Visible() != AVisible)
                Area->AddUndoItem(uf_Visible, APage, A, nullptr);
            break;
        default:
            Area->AddUndoItem(AFunction, APage, A, nullptr);
        }
    }

    for (int I = P0; AUndoArea->Pictures() && I < AUndoArea->Pictures()->Count(); ++I) {
        TExtObj* E = AUndoArea->Pictures()->Items(I);
        switch (AFunction) {
        case uf_Move:
            // Pictures are recorded with the fixed values direction 0 and layer 1.
            Area->AddUndoItem(uf_Move, APage, E,
                              new TMoveData(E->Position(), 0, 1, d_XY, 0, ASelectPage, nullptr));
            break;
        case uf_Change:
            break;
        case uf_Scale:
            // The height is kept too: undo restores both sizes exactly.
            Area->AddUndoItem(uf_Scale, APage, E,
                              new TScaleData(E->Position(), E->Width(), ASelectPage, E->Height()));
            break;
        default:
            Area->AddUndoItem(AFunction, APage, E, nullptr);
        }
    }

    for (int I = C0; AUndoArea->Connections() && I < AUndoArea->Connections()->Count(); ++I) {
        TConnection* C = AUndoArea->Connections()->GetItem(I);
        switch (AFunction) {
        case uf_Move:
            Area->AddUndoItem(uf_Move, APage, C,
                              new TMoveData(C->Position(), C->Direction(), C->Lay(), d_XY, 0,
                                            ASelectPage, nullptr));
            break;
        case uf_Change:
            Area->AddUndoItem(uf_Change, APage, C, C->Copy());
            break;
        case uf_Scale: {
            // Pin texts scale together with their connection, so both go into one nested list; a
            // connection without them gets a plain item.
            TPinTexts* PT = C->PinTexts();
            if (PT && PT->Count() > 0) {
                auto* Sub = new TUndoList(0);
                Sub->AddUndoItem(uf_Scale, APage, C, new TScaleData(C->Position(), 1, ASelectPage));
                for (int K = 0; K < PT->Count(); ++K)
                    if (TGdrText* T = PT->Items(K))
                        Sub->AddUndoItem(
                            uf_Scale, APage, T,
                            new TScaleData(T->Position(), T->Height(), ASelectPage, T->Width()));
                Area->AddUndoItem(uf_List, APage, Sub, nullptr);
            } else {
                Area->AddUndoItem(uf_Scale, APage, C,
                                  new TScaleData(C->Position(), 1, ASelectPage));
            }
            break;
        }
        default:
            Area->AddUndoItem(AFunction, APage, C, nullptr);
        }
    }

    // Joins matter only when the move leads to another page. They are walked from the first one,
    // without a start index, and are not part of the total, so an area of joins alone returns nil
    // above.
    if (AFunction == uf_Move && APage != ASelectPage && AUndoArea->Joins())
        for (int I = 0; I < AUndoArea->Joins()->Count(); ++I)
            Area->AddUndoItem(uf_JMove, APage, AUndoArea->Joins()->Items(I), ASelectPage);

    // Read before the release below hands the nested list over.
    TUndoList* Result = Area.get();
    AddUndoItem(uf_List, APage, Area.release(), nullptr);
    return Result;
}
