/*
 * Turns drawings into plain text and uses that text to check that undo and redo bring a drawing
 * back to a given state. The small builders put wires, symbols and join groups on a page; a test
 * then prints the drawing, records an edit and prints it again. The cycle helpers take both texts,
 * step the history back and forth through a driver and compare a fresh print after each move. They
 * expect the edit to be the newest step and still applied, because they begin with an undo.
 */
#pragma once

// Pages, objects and fingerprints for the undo tests. A fingerprint is every stored property
// of a page's objects in list order plus the join groups as sets of (owner, index), so two
// states compare exactly whatever object identities they have.

#include "editing/MainUndoList.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "model/ApplicationData.h"
#include "model/Arcs.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/ObjectGroups.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace undotest {

inline std::string Pt(const T3DLongPoint& P)
{
    return std::to_string(P.X) + "," + std::to_string(P.Y) + "," + std::to_string(P.Z);
}

// Symbols and lines come first because their loops fill the owner map that the join section reads;
// moving the joins ahead of them would turn the members into "off-page". A null list prints
// nothing, just like an empty one.
inline std::string PageFingerprint(const TDocPage& P)
{
    std::string R = "origin " + Pt(P.GetOrigo()) + "\n";
    // Gives each connection and line point a name built from list positions: "S0:1" is the second
    // connection of the first symbol, "L2:0" the first point of the third line. The addresses
    // serve only for lookup and are not printed.
    std::map<const TJoinPoint*, std::string> Owner;
    for (int I = 0; P.Symbols() && I < P.Symbols()->Count(); ++I) {
        const TGdrSymbol* S = P.Symbols()->Symbol(I);
        // The short tags tell which property differs when two prints are compared: " d900 l3" is
        // Direction 900 and Lay 3.
        R += "S " + Pt(S->Position()) + " d" + std::to_string(S->Direction()) + " l" +
             std::to_string(S->Lay()) + " o" + std::to_string(int(S->Orientation())) + " st" +
             std::to_string(S->Status()) + " sc" + std::to_string(S->Scale()) + " g" +
             std::to_string(S->ObjGrpID()) + " gi" + std::to_string(S->TotGroupIndex()) + " ap" +
             std::to_string(S->AltPenWidth()) + "/" + std::to_string(S->AltPenIndex()) + " vis" +
             std::to_string(S->Visible()) + " js" + std::to_string(S->HasJoinSignalRef());
        // Written only when not empty, so a symbol without a text object prints the same as one
        // whose function text is empty.
        if (S->SymbolTexts() && !S->SymbolTexts()->SymbFunction().isEmpty())
            R += " fn\"" + S->SymbolTexts()->SymbFunction().toStdString() + "\"";
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K) {
            const TConnection* C = S->Connections()->GetItem(K);
            R += " c" + Pt(C->Position()) + "/" + std::to_string(C->Status());
            if (C->PinTexts() && !C->PinTexts()->GetPinStringText(tt_PinDescription).isEmpty())
                R += " pd\"" + C->PinTexts()->GetPinStringText(tt_PinDescription).toStdString() +
                     "\"";
            Owner[C] = "S" + std::to_string(I) + ":" + std::to_string(K);
        }
        R += "\n";
    }
    for (int I = 0; P.Lines() && I < P.Lines()->Count(); ++I) {
        const TGdrLine* L = P.Lines()->Line(I);
        R += "L st" + std::to_string(L->Status()) + " l" + std::to_string(L->Lay()) + " g" +
             std::to_string(L->ObjGrpID()) + " w" + std::to_string(L->PenWidth()) + " s" +
             std::to_string(int(L->LineStyle())) + ":";
        for (int K = 0; K < L->Count(); ++K) {
            R += " " + Pt(L->Point(K)->Position()) + "/" + std::to_string(L->Point(K)->Status());
            Owner[L->Point(K)] = "L" + std::to_string(I) + ":" + std::to_string(K);
        }
        // A part line's texts, where they stand and what they say.
        for (int K = 0; L->LineTexts() && K < L->LineTexts()->Count(); ++K)
            if (const TGdrText* T = L->LineTexts()->Items(K))
                R += " t\"" + T->TheText().toStdString() + "\" " + Pt(T->Position()) + " d" +
                     std::to_string(T->Direction()) + " o" + std::to_string(int(T->Origin()));
        R += "\n";
    }
    // Generic over the list type, since texts and data fields come in different lists; the cast
    // requires that the items of both are TGdrText objects.
    auto Texts = [&R](const char* AKind, const auto* AList) {
        for (int I = 0; AList && I < AList->Count(); ++I) {
            auto* T = static_cast<const TGdrText*>(AList->GetItem(I));
            R += std::string(AKind) + " \"" + T->TheText().toStdString() + "\" " +
                 Pt(T->Position()) + " h" + std::to_string(T->Height()) + " w" +
                 std::to_string(T->Width()) + " d" + std::to_string(T->Direction()) + " o" +
                 std::to_string(int(T->Origin())) + " l" + std::to_string(T->Lay()) + " st" +
                 std::to_string(T->Status()) + " g" + std::to_string(T->ObjGrpID()) + "\n";
        }
    };
    Texts("T", P.Texts());
    Texts("F", P.DataFields());
    for (int I = 0; P.Arcs() && I < P.Arcs()->Count(); ++I) {
        const TArc* A = P.Arcs()->Arc(I);
        R += "A " + Pt(A->Position()) + " r" + std::to_string(A->Radius()) + " a" +
             std::to_string(A->StartAng()) + "-" + std::to_string(A->EndAng()) + " rot" +
             std::to_string(A->Rotation()) + " e" + std::to_string(A->EllipsFactor()) + " l" +
             std::to_string(A->Lay()) + " st" + std::to_string(A->Status()) + "\n";
    }
    for (int I = 0; P.Pictures() && I < P.Pictures()->Count(); ++I) {
        const TExtObj* E = P.Pictures()->Items(I);
        R += "P " + Pt(E->Position()) + " " + std::to_string(E->Width()) + "x" +
             std::to_string(E->Height()) + "\n";
    }
    // Sets make the order of groups, and of points within a group, irrelevant. If the last point
    // of two-point wire 0 is joined to the first point of wire 1, the line reads "J L0:1 L1:0"
    // whichever was connected first.
    std::set<std::set<std::string>> Groups;
    for (int I = 0; P.Joins() && I < P.Joins()->Count(); ++I) {
        const TJoin* G = P.Joins()->Items(I);
        std::set<std::string> M;
        for (int K = 0; K < G->Count(); ++K) {
            const TJoinPoint* J = G->Items(K);
            auto It = Owner.find(J);
            M.insert(It == Owner.end() ? "off-page" : It->second);
            // Membership is stored on both sides, in the group's list and in the point's JointTo.
            // A point listed by two groups can refer back to only one of them, so the other group
            // shows it as "unlinked".
            if (J->JointTo() != G)
                M.insert("unlinked " + (It == Owner.end() ? std::string("?") : It->second));
        }
        Groups.insert(M);
    }
    // The opposite check: a point that still refers to a group the page no longer lists. The loop
    // over the groups cannot see this, as it starts from the page's own list.
    for (const auto& [Point, Name] : Owner)
        if (Point->JointTo() && (!P.Joins() || P.Joins()->IndexOf(Point->JointTo()) < 0))
            R += "dangling group at " + Name + "\n";
    for (const auto& G : Groups) {
        R += "J";
        for (const std::string& M : G)
            R += " " + M;
        R += "\n";
    }
    if (P.ObjGrps())
        for (const auto& G : *P.ObjGrps())
            R += "G " + std::to_string(G->ObjGrpID()) + " " + G->ObjGrpName().toStdString() + "\n";
    if (P.ApplicationData())
        R += "D " + P.ApplicationData()->Text().toStdString() + "\n";
    return R;
}

// Page order and page numbers are part of the text, so a page that comes back at another index
// makes a difference. A page taken off the drawing adds nothing.
inline std::string DrawingFingerprint(const TDrawing& D)
{
    std::string R;
    for (int I = 0; I < D.Pages()->Count(); ++I)
        R += "== page " + D.Pages()->Page(I)->PageNumber().toStdString() + "\n" +
             PageFingerprint(*D.Pages()->Page(I));
    return R;
}

// An electrical wire listed on APage.
inline TGdrLine* AddWire(TDocPage& APage, std::initializer_list<T3DLongPoint> APoints)
{
    TGdrLine* L = symtest::ElectricalWire(APoints);
    APage.InsertLine(L);
    return L;
}

// Joins the points into one group of APage.
inline TJoin* JoinAll(TDocPage& APage, std::initializer_list<TJoinPoint*> APoints)
{
    // A page may have no join list yet, and InsertJoin below needs one.
    if (!APage.Joins())
        APage.SetJoins(new TJoins);
    auto* G = new TJoin;
    for (TJoinPoint* P : APoints)
        G->ConnectPoint(P);
    APage.Joins()->InsertJoin(G);
    return G;
}

// A two-pin symbol (pins 2 mm left and right of its origin) listed on APage at APos.
inline TGdrSymbol* AddTwoPin(TDocPage& APage, const T3DLongPoint& APos,
                             TSymbolType AType = st_Normal)
{
    auto* S = new TGdrSymbol(
        symtest::MakeLibType("S", AType, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true, true);
    // The type is given to the symbol as well as to its library type above.
    S->SetIOSymbolType(AType);
    S->SetPosition(APos);
    APage.InsertSymbol(S);
    return S;
}

// Undo and redo on a history with the run's page and drawing.
struct THistoryDriver {
    // Held by reference, so the history must outlive the driver. The braces in
    // ExpectUndoRedoCyclesOf fill the members by position; LastPos has a default and can be left
    // out there.
    TMainUndoList& History;
    TDocPage* Page;
    TDrawing* Drawing;
    T3DLongPoint LastPos{};
    void Undo(int ACount = 1) { History.Undo(nullptr, ACount, Page, Drawing, LastPos); }
    void Redo() { History.Redo(nullptr, Page, Drawing, LastPos); }
};

// Undoes and redoes the last step of AHistory ACycles times: every undo must give ABefore and
// every redo AAfter (fingerprints of ADrawing).
// APrint shows what the step must restore exactly.
template <class TPrint>
void ExpectUndoRedoCyclesOf(TMainUndoList& AHistory, TDocPage* APage, TDrawing* ADrawing,
                            TPrint APrint, const std::string& ABefore, const std::string& AAfter,
                            int ACycles = 2)
{
    THistoryDriver D{AHistory, APage, ADrawing};
    // The second cycle matters: a redo can restore the drawing yet leave the step unable to undo
    // again. When all cycles pass, the edit is applied as it was on entry.
    for (int K = 0; K < ACycles; ++K) {
        D.Undo();
        // A failed ASSERT leaves only this function, with the step still undone; a caller that
        // goes on must check HasFatalFailure itself. APrint has to read the live state on each
        // call, not return a stored text.
        ASSERT_EQ(APrint(), ABefore) << "undo " << K;
        D.Redo();
        ASSERT_EQ(APrint(), AAfter) << "redo " << K;
    }
}

// Prints the whole drawing, not just APage, so a step that disturbs another page fails too.
// ADrawing must not be null, as the lambda dereferences it.
inline void ExpectUndoRedoCycles(TMainUndoList& AHistory, TDocPage* APage, TDrawing* ADrawing,
                                 const std::string& ABefore, const std::string& AAfter,
                                 int ACycles = 2)
{
    ExpectUndoRedoCyclesOf(
        AHistory, APage, ADrawing, [ADrawing] { return DrawingFingerprint(*ADrawing); }, ABefore,
        AAfter, ACycles);
}

} // namespace undotest
