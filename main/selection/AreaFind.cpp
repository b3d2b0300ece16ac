// Filling the multi-selection from an area of a page, select all, and removing the selection.

#include "selection/SelectStatus.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/UndoList.h"
#include "foundation/Snap.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "selection/AreaLists.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/Reference.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <limits>
#include <memory>
#include <set>

using namespace selection_detail;

namespace {

// Picks how the finds below treat the area. For these two point modes symbols, texts, data fields
// and arcs go through the intersecting finds, and the lines found get all their points selected.
// AreaFindTextsType and the finds for pictures and connections do not ask.
bool Crossing(const TSelectArea& A)
{
    return A.AreaPointMode() == ap_RightLo || A.AreaPointMode() == ap_RightHi;
}

const TJoinSignalRef* JoinSignalOf(const TGdrSymbol& S)
{
    return dynamic_cast<const TJoinSignalRef*>(S.ObjectRef());
}

// The page's reference text when its referenced object is a text.
TGdrText* PageRefText(const TDocPage& APage)
{
    TReference* R = APage.Reference();
    return R ? dynamic_cast<TGdrText*>(R->RefObject()) : nullptr;
}

// Makes the list on the first hit only, so a null list goes on meaning that nothing was found.
// Takes a null text, as PageRefText returns one for a page without a reference text.
void AddIfInside(TGdrText* T, const TLongBox& B, TTexts*& AFound)
{
    if (!T || !PointInLongBox(B, T->Position()))
        return;
    if (!AFound)
        AFound = new TTexts(10);
    AFound->Add(T);
}

// Removes, from the end and without freeing, the entries for which ADrop holds.
template <class L, class F> void RemoveWhere(L* AList, F&& ADrop)
{
    // Going from the end, a Delete moves only entries that were already tested. A null list starts
    // at -1 and skips the loop.
    for (int I = AList ? AList->Count() - 1 : -1; I >= 0; --I)
        if (ADrop(AList->GetItem(I)))
            AList->Delete(I);
}

} // namespace

// ---------------------------------------------------------------- finds by kind

void TSelectStatus::AreaFindSymbols(TDocPage* APage, bool AllTypes, TSymbolSelectType ASelectType)
{
    // A missing page or a page without symbols leaves Found null, which is still handed to
    // ReplaceSymbols, so the result of an earlier find does not stay.
    TSymbols* Found = nullptr;
    if (APage && APage->Symbols())
        Found = Crossing(*CurArea)
                    ? APage->Symbols()->AreaFindIntersectingSymbols(AllTypes, CurArea->Area(),
                                                                    CurArea->Lay())
                    : APage->Symbols()->AreaFindSymbols(AllTypes, CurArea->Area(), CurArea->Lay());
    ReplaceSymbols(*CurArea, Found);
    if (!AllTypes && Found) {
        // Narrowing works on the list in CurArea, so it comes after the replace. An explicit type
        // can remove every entry, and the empty list is then replaced by null.
        GetMostSelectedSymbols(ASelectType);
        if (CurArea->Symbols()->Count() == 0)
            ReplaceSymbols(*CurArea, nullptr);
    }
    CurArea->SetDirection(0);
    AreaBox = true;
}

void TSelectStatus::AreaFindLines(TDocPage* APage, bool AllTypes)
{
    if (CurArea->Joins())
        CurArea->Joins()->FreeKeepObjects(), CurArea->SetJoins(nullptr);
    TLines* Found = nullptr;
    if (APage && APage->Lines())
        Found = TakeLines(APage->Lines()->AreaFindLines(CurArea->Area(), CurArea->Lay()));
    // A crossing area takes a line as a whole, even when only part of it lies inside, so none of
    // its points is left unselected for SetMoveableLinePoints to cut at.
    if (Found && Crossing(*CurArea))
        for (int I = 0; I < Found->Count(); ++I)
            Found->Line(I)->SelectAllPoints();
    ReplaceLines(*CurArea, Found);
    if (!AllTypes && Found)
        GetMostSelectedLines();
    CurArea->SetDirection(0);
    AreaBox = true;
}

void TSelectStatus::AreaFindTexts(TDocPage* APage, bool AllTexts)
{
    // Unlike the symbol and line finds, a missing page returns at once and keeps the texts already
    // selected.
    if (!APage)
        return;
    const TLongBox& B = CurArea->Area();
    const Integer Lay = CurArea->Lay();
    const bool Cross = Crossing(*CurArea);
    TTexts* Found = nullptr;
    if (APage->Texts())
        Found = Cross ? APage->Texts()->AreaFindIntersectingTexts(B, Lay, true)
                      : APage->Texts()->AreaFindTexts(B, Lay, true);
    if (TDataFields* F = APage->DataFields())
        ReplaceDataFields(*CurArea, Cross ? F->AreaFindIntersectingDataFields(
                                                Form ? Form->DrawControl() : nullptr, B, Lay, false)
                                          : F->AreaFindDataFields(B, Lay, false));
    if (APage->SymbolTexts())
        APage->SymbolTexts()->AreaFindTextsInsert(B, 0, 0, false, Found);
    AddIfInside(PageRefText(*APage), B, Found);
    if (AllTexts) {
        if (TConnections* C = APage->Connections()) {
            C->AreaFindPinTextsInsert(B, 0, 0, false, Found);
            C->AreaFindRefTextsInsert(B, 0, 0, false, Found);
        }
        if (TSymbols* S = APage->Symbols()) {
            S->AreaFindSymbolTextsInsert(B, Lay, Found);
            S->AreaFindRefTextsInsert(B, Lay, false, Found);
            S->AreaFindPinTextsInsert(B, Lay, Found);
        }
    }
    ReplaceTexts(*CurArea, Found);
    CurArea->SetDirection(0);
    AreaBox = true;
}

void TSelectStatus::AreaFindTextsType(TMainTextType ATextType, TDocPage* APage, bool InvisibleToo,
                                      bool RefFramesTo)
{
    if (!APage)
        return;
    const TLongBox& B = CurArea->Area();
    const Integer Lay = CurArea->Lay();
    // tt_None stands for every kind. Any other type switches whole groups of finds on or off, and
    // the Type finds further down are given it as their filter.
    const bool Any = ATextType == tt_None;
    TTexts* Found = nullptr;
    if ((Any || ATextType == tt_FreeText) && APage->Texts())
        APage->Texts()->AreaFindTextsInsert(B, Lay, 0, true, Found);
    if (Any || ATextType == tt_DataField) {
        // Fields may stay null; the replace then clears the data fields of an earlier find. With a
        // text type that is neither tt_None nor tt_DataField the old ones are left alone.
        TDataFields* Fields = nullptr;
        if (APage->DataFields())
            APage->DataFields()->AreaFindDataFieldsInsert(B, Lay, 0, InvisibleToo, Fields);
        ReplaceDataFields(*CurArea, Fields);
    }
    // The range test relies on the symbol text types standing together in the enum, from
    // tt_SymbolName to tt_SymbolFunction.
    if ((Any || (ATextType >= tt_SymbolName && ATextType <= tt_SymbolFunction)) &&
        APage->SymbolTexts()) {
        if (Any)
            APage->SymbolTexts()->AreaFindTextsInsert(B, 0, 0, InvisibleToo, Found);
        else
            APage->SymbolTexts()->AreaFindTextsTypeInsert(ATextType, B, 0, 0, InvisibleToo, Found);
    }
    const bool Refs = Any || ATextType == tt_SingleRef;
    if (Refs)
        AddIfInside(PageRefText(*APage), B, Found);
    if (TConnections* C = APage->Connections()) {
        C->AreaFindPinTextsTypeInsert(ATextType, B, 0, 0, InvisibleToo, Found);
        if (Refs)
            C->AreaFindRefTextsInsert(B, 0, 0, InvisibleToo, Found);
    }
    if (TSymbols* S = APage->Symbols()) {
        S->AreaFindSymbolTextsTypeInsert(ATextType, B, Lay, InvisibleToo, Found);
        if (Refs)
            S->AreaFindRefTextsInsert(B, Lay, InvisibleToo, Found);
        S->AreaFindPinTextsTypeInsert(ATextType, B, Lay, InvisibleToo, Found);
    }
    if (TLines* L = APage->Lines()) {
        L->AreaFindLineTextsTypeInsert(ATextType, B, Lay, InvisibleToo, Found);
        if (RefFramesTo && (Any || ATextType == tt_SymbolName))
            L->AreaFindRefFrameTextsInsert(B, Lay, InvisibleToo, Found);
    }
    ReplaceTexts(*CurArea, Found);
    CurArea->SetDirection(0);
    AreaBox = true;
}

void TSelectStatus::AreaFindArcs(TDocPage* APage)
{
    TArcs* Found = nullptr;
    if (APage && APage->Arcs())
        Found =
            TakeArcs(Crossing(*CurArea)
                         ? APage->Arcs()->AreaFindIntersectingArcs(CurArea->Area(), CurArea->Lay())
                         : APage->Arcs()->AreaFindArcs(CurArea->Area(), CurArea->Lay()));
    ReplaceArcs(*CurArea, Found);
    CurArea->SetDirection(0);
    AreaBox = true;
}

void TSelectStatus::AreaFindPictures(TDocPage* APage)
{
    if (!APage || !APage->Pictures())
        return;
    TExtObjs* Found = nullptr;
    if (auto Hits = APage->Pictures()->AreaFindPictures(CurArea->Area()); Hits && !Hits->empty()) {
        Found = new TExtObjs(int(Hits->size()));
        // The pictures found are still those of the page; this list only refers to them and must
        // not free them when it goes.
        Found->SetOwnsObjects(false);
        for (TExtObj* E : *Hits)
            Found->Add(E);
    }
    ReplacePictures(*CurArea, Found);
    CurArea->SetDirection(0);
    AreaBox = true;
}

void TSelectStatus::AreaFindConnections(TDocPage* APage)
{
    if (!APage || !APage->Connections())
        return;
    ReplaceConnections(*CurArea, APage->Connections()->AreaFindConnections(CurArea->Area(),
                                                                           CurArea->Lay(), false));
    CurArea->SetDirection(0);
    AreaBox = true;
}

void TSelectStatus::AreaFindConnsAndSymbs(TDocPage* APage, bool SignalsTo)
{
    if (!APage || !APage->Symbols())
        return;
    TSymbols* Owners = nullptr;
    TConnections* Pins =
        APage->Symbols()->AreaFindConnections(CurArea->Area(), CurArea->Lay(), SignalsTo, Owners);
    ReplaceConnections(*CurArea, Pins);
    // Owners comes back from the same find as the pins. The old ConnSymbols is dropped before its
    // pointer is overwritten, so that the symbols kept match the pins just put into CurArea.
    DropList(ConnSymbols);
    ConnSymbols = Owners;
}

// Collects pins of cables that were not themselves selected, which is why it runs after the symbol
// find: a cable among CurArea's symbols is skipped, as its pins go with it.
void TSelectStatus::AreaFindLooseCableConnections(TDocPage* APage)
{
    if (!APage || !APage->Symbols())
        return;
    const Integer Lay = CurArea->Lay();
    TSymbols* Ss = APage->Symbols();
    for (int I = 0; I < Ss->Count(); ++I) {
        TGdrSymbol* S = Ss->Symbol(I);
        if (!S || S->SymbolType1() != st_Cable || !S->Connections() ||
            (CurArea->Symbols() && CurArea->Symbols()->IndexOf(S) >= 0))
            continue;
        for (int K = 0; K < S->Connections()->Count(); ++K) {
            TConnection* C = S->Connections()->GetItem(K);
            if (!C || C->Invisible() || !PointInLongBox(CurArea->Area(), C->Position()))
                continue;
            // A negative layer lets every pin through, and a pin on layer 0 passes for any layer.
            // With Lay = 3, pins on 0 and 3 are taken and one on 5 is not.
            if (Lay >= 0 && C->Lay() != Lay && C->Lay() != 0)
                continue;
            if (!CurArea->LooseCableConnections())
                CurArea->SetLooseCableConnections(new TConnections(10));
            CurArea->LooseCableConnections()->Add(C);
        }
    }
}

// ---------------------------------------------------------------- the general find

void TSelectStatus::AreaFind(TDocPage* APage, bool DesignSymbol)
{
    AreaBox = true;
    ExtConnected = false;
    ExtConnectedConns = 0;
    // There are two ways in. With a group number set, the members of that group are gathered and
    // the area is computed from them; otherwise the area is given and each kind is searched in it.
    if (ObjGrpID != 0) {
        if (CurArea->Joins())
            CurArea->Joins()->FreeKeepObjects(), CurArea->SetJoins(nullptr);
        FindSymbolsInObjGrp(APage, ObjGrpID);
        FindLinesInObjGrp(APage, ObjGrpID);
        CheckSignalsJoint(APage);
        FindArcsInObjGrp(APage, ObjGrpID);
        FindTextsInObjGrp(APage, ObjGrpID);
        FindDataFieldsInObjGrp(APage, ObjGrpID);
        FindPicturesInObjGrp(APage, ObjGrpID);
        CurArea->AreaBox(InitSnap(2500, d_XY));
        // A group at the coordinate limits gives a clamped box.
        TLongBox B = CurArea->Area();
        if (CurArea->AreaValid()) {
            // The sum is made in Int64 so that 2500 cannot wrap a coordinate near the limit before
            // it is clamped. An Xlo of 80000 becomes 77500.
            B.Xlo = SaturatedCoordinate(Int64(B.Xlo) - 2500);
            B.Ylo = SaturatedCoordinate(Int64(B.Ylo) - 2500);
            B.Xhi = SaturatedCoordinate(Int64(B.Xhi) + 2500);
            B.Yhi = SaturatedCoordinate(Int64(B.Yhi) + 2500);
            CurArea->SetArea(B);
        }
        // The group number is good for one find; left set, the next area would be ignored and the
        // group selected again.
        ObjGrpID = 0;
    } else {
        if (!DesignSymbol)
            AreaFindSymbols(APage, true, ct_Auto);
        AreaFindLines(APage, true);
        // Lines are searched before this because a crossing area selects the line points tested
        // here. A join signal whose point is not selected hangs on a line that stays behind; the
        // first one settles it and counts once, however many follow.
        if (TSymbols* Ss = CurArea->Symbols())
            for (int I = 0; I < Ss->Count(); ++I) {
                TGdrSymbol* S = Ss->Symbol(I);
                const TJoinSignalRef* J = S ? JoinSignalOf(*S) : nullptr;
                if (J && J->Point() && !J->Point()->Selected()) {
                    ExtConnected = true;
                    ++ExtConnectedConns;
                    break;
                }
            }
        CheckSignalsJoint(APage);
        AreaFindTexts(APage, false);
        AreaFindArcs(APage);
        AreaFindPictures(APage);
        AreaFindConnections(APage);
    }
    if (!DesignSymbol)
        AreaFindLooseCableConnections(APage);
    ReferenceSelected = DesignSymbol && APage && PointInLongBox(CurArea->Area(), APage->GetOrigo());
    UnSelectSymbolTexts();
    if (ReferenceSelected)
        CurArea->SetOrigo(APage->GetOrigo());
    CurArea->SetDirection(0);
}

void TSelectStatus::SelectAll(TDocPage* APage, Integer ALay, Integer Height, bool SelectedArea,
                              TSelectAllMode SelectAllMode, TSelectObject ASelectObject,
                              TSymbolSelectType ASelectSymType, TMainTextType ATextType,
                              bool DesignSymbol, bool RefFramesTo)
{
    constexpr Integer Min = std::numeric_limits<Integer>::min();
    constexpr Integer Max = std::numeric_limits<Integer>::max();
    // Without a selected area one corner gets the lowest and the other the highest coordinate, so
    // the find covers the whole range.
    TLongBox Src{Max, Min, Max, Min, Max, Min};
    if (SelectedArea)
        Src = CurArea->Area();
    switch (SelectAllMode) {
    case sa_Page:
        // The layer -1 means any layer, as in the test of AreaFindLooseCableConnections, and the
        // height runs over the full range.
        SetCurArea({Src.Xhi, Src.Yhi, Min}, {Src.Xlo, Src.Ylo, Max}, -1);
        break;
    case sa_Lay:
        SetCurArea({Src.Xhi, Src.Yhi, Min}, {Src.Xlo, Src.Ylo, Max}, ALay);
        break;
    case sa_Height:
    case sa_AllTexts:
        SetCurArea({Src.Xhi, Src.Yhi, Height}, {Src.Xlo, Src.Ylo, Height}, ALay);
        break;
    }
    switch (ASelectObject) {
    case so_All:
        AreaFind(APage, DesignSymbol);
        break;
    case so_Lines:
        AreaFindLines(APage, false);
        break;
    case so_Symbols:
        AreaFindSymbols(APage, false, ASelectSymType);
        break;
    case so_Texts:
        AreaFindTextsType(ATextType, APage, SelectAllMode == sa_AllTexts, RefFramesTo);
        break;
    case so_Arcs:
        AreaFindArcs(APage);
        break;
    case so_Connections:
        AreaFindConnections(APage);
        break;
    }
    CurArea->SetAreaValid(false);
    // The finds set AreaBox themselves, so it gets its final value only here, after them; without
    // a selected area it ends false.
    AreaBox = SelectedArea;
}

void TSelectStatus::SelectToIntersect()
{
    TLines* Page = SelectPage ? SelectPage->Lines() : nullptr;
    if (!Page || !CurLine)
        return;
    // One walk from each end of the line.
    for (TJoinPoint* From : {CurLine->FirstPoint(), CurLine->LastPoint()}) {
        TObjectList* Run = Page->SelectToIntersect(CurLine, From, false);
        for (int I = 0; Run && I < Run->Count(); ++I) {
            TMainObject* O = Run->GetItem(I);
            if (auto* L = dynamic_cast<TGdrLine*>(O)) {
                // Both walks can meet the same line, and CurArea may hold it already; the search
                // in the list keeps it from entering twice.
                if (!CurArea->Lines() || CurArea->Lines()->IndexOf(L) < 0)
                    AddLine(*CurArea, L);
            } else if (auto* S = dynamic_cast<TGdrSymbol*>(O)) {
                if (!CurArea->Symbols() || CurArea->Symbols()->IndexOf(S) < 0)
                    AddSymbol(*CurArea, S);
            }
        }
        if (Run)
            Run->FreeKeepObjects();
    }
    if (CurArea->Lines()) {
        SelectObjectCmd = c_None;
        CurSymbol = nullptr;
        CurLine = nullptr;
        CurLinePoint = CurLinePointEndOfSegment = nullptr;
        MultiSelect = true;
    }
}

// ---------------------------------------------------------------- narrowing

void TSelectStatus::GetMostSelectedSymbols(TSymbolSelectType ASelectType)
{
    TSymbols* Ss = CurArea->Symbols();
    if (!Ss || ASelectType == ct_All)
        return;
    auto KindOf = [](TSymbolType T) {
        switch (T) {
        case st_Signal:
            return ct_Signals;
        case st_MultiSignal:
            return ct_MultiSignal;
        case st_WireNumber:
            return ct_WireNumbers;
        case st_TestPoint:
            return ct_TestPoints;
        case st_Insertion:
            return ct_Insertion;
        default:
            return ct_Symbols;
        }
    };
    TSymbolSelectType Kind = ASelectType;
    if (Kind == ct_Auto) {
        // Indexed by the enum value, so ct_Insertion must stay the highest of the values KindOf
        // returns.
        int Count[ct_Insertion + 1] = {};
        for (int I = 0; I < Ss->Count(); ++I)
            if (TGdrSymbol* S = Ss->Symbol(I))
                ++Count[KindOf(S->SymbolType1())];
        int Kinds = 0;
        // Starts at ct_Symbols and moves on only for a larger count, so a tie goes to the earlier
        // kind in the list: 3 symbols, 5 signals and 5 wire numbers keep the signals.
        Kind = ct_Symbols;
        for (TSymbolSelectType K : {ct_Symbols, ct_Signals, ct_MultiSignal, ct_WireNumbers,
                                    ct_TestPoints, ct_Insertion}) {
            Kinds += Count[K] > 0 ? 1 : 0;
            if (Count[K] > Count[Kind])
                Kind = K;
        }
        if (Kinds < 2)
            return;
    }
    RemoveWhere(Ss, [&](TMainObject* O) {
        auto* S = dynamic_cast<TGdrSymbol*>(O);
        return !S || KindOf(S->SymbolType1()) != Kind;
    });
}

// Keeps either the reference frames or the other lines, whichever are more. On a tie the frames
// go: 2 frames and 2 other lines leave the other lines.
void TSelectStatus::GetMostSelectedLines()
{
    TLines* Ls = CurArea->Lines();
    if (!Ls)
        return;
    auto IsFrame = [](TMainObject* O) {
        auto* L = dynamic_cast<TGdrLine*>(O);
        return L && L->LineObjectType() == ot_RefFrame;
    };
    int Frames = 0;
    for (int I = 0; I < Ls->Count(); ++I)
        Frames += IsFrame(Ls->GetItem(I)) ? 1 : 0;
    const int Others = Ls->Count() - Frames;
    if (Others < Frames)
        RemoveWhere(Ls, [&](TMainObject* O) { return !IsFrame(O); });
    else
        RemoveWhere(Ls, IsFrame);
}

// Compares how many join signals refer to a line on the whole page and within the selection. With
// 3 on the page and 2 selected, one stays behind, so the selection is tied to the outside. One
// such line is enough and the rest are not counted.
void TSelectStatus::CheckSignalsJoint(TDocPage* APage)
{
    TLines* Ls = CurArea->Lines();
    if (!Ls || !APage || !APage->Symbols())
        return;
    for (int I = 0; I < Ls->Count(); ++I) {
        TGdrLine* L = Ls->Line(I);
        if (!L || !L->SignalsJoint())
            continue;
        if (!CurArea->Symbols() || APage->Symbols()->JoinSignalRefCountSymbols(L) !=
                                       CurArea->Symbols()->JoinSignalRefCountSymbols(L)) {
            ExtConnected = true;
            ++ExtConnectedConns;
            return;
        }
    }
}

// ---------------------------------------------------------------- move preparation

void TSelectStatus::SetSymbConnsSelected(TGdrSymbol* S, bool SetMoveLegal)
{
    if (!S || !S->Connections())
        return;
    for (int I = 0; I < S->Connections()->Count(); ++I) {
        TConnection* C = S->Connections()->GetItem(I);
        if (!C)
            continue;
        // The Selected flag of a connection marks a tie to the outside: the pin is joined and lies
        // beyond the area. For an area ending at X = 10000, a joined pin at 12000 is marked, an
        // unjoined one there is not.
        if (PointInLongBox(CurArea->Area(), C->Position()) || !C->JointTo()) {
            C->SetSelected(false);
        } else {
            C->SetSelected(true);
            ExtConnected = true;
            ++ExtConnectedConns;
        }
        // GetSymbolConnOnConnJoins takes only connections with this flag, so it has to run after
        // this method.
        if (SetMoveLegal)
            C->SetMoveLegal(true);
    }
}

void TSelectStatus::SetSymbsConnsSelected()
{
    const bool WithLines = CurArea->Lines() != nullptr;
    for (int I = 0; CurArea->Symbols() && I < CurArea->Symbols()->Count(); ++I)
        SetSymbConnsSelected(CurArea->Symbols()->Symbol(I), WithLines);
}

namespace {

void AddJoinOnce(TSelectArea& A, TJoin* J)
{
    // A join can be reached from a line point and from a symbol's connection, or from two lines,
    // so it is looked up before it goes in.
    if (!A.Joins())
        A.SetJoins(new TJoins(10));
    if (A.Joins()->IndexOf(J) < 0)
        A.Joins()->InsertJoin(J);
}

// Compares single coordinates and does not ask whether the point is inside: for a box up to X =
// 10000, a point with X = 10000 passes at any Y.
bool OnBorder(const TLongBox& B, const T3DLongPoint& P)
{
    return P.X == B.Xlo || P.X == B.Xhi || P.Y == B.Ylo || P.Y == B.Yhi;
}

// The count slot of the splittable lines holds a plain number: it is read and written in place.
int CountAt(TObjectList& AList, int AIndex)
{
    return int(reinterpret_cast<std::intptr_t>(AList.List()[AIndex]));
}

void SetCountAt(TObjectList& AList, int AIndex, int ACount)
{
    AList.List()[AIndex] = reinterpret_cast<void*>(std::intptr_t(ACount));
}

// The pair (APrev, APoint) goes into the splittable lines under ALine.
void AddCut(TSelectArea& A, TGdrLine* ALine, TJoinPoint* APrev, TJoinPoint* APoint)
{
    if (!A.SplitableLines())
        A.SetSplitableLines(new TObjectList(10));
    TObjectList& S = *A.SplitableLines();
    // The list is a row of records: line, number of pairs, then the pairs. A line with 2 pairs at
    // index 0 fills slots 0 to 5, and the next record starts at 0 + 2 + 2 * 2 = 6.
    for (int I = 0; I + 1 < S.Count();) {
        const int N = CountAt(S, I + 1);
        if (S.GetItemAsPointer(I) == ALine) {
            // The new pair goes behind the last one of this line, and the records after it move
            // up. The count is raised with it, or the walk would lose its step.
            const int After = I + 2 + 2 * N;
            S.Insert(After, APrev);
            S.Insert(After + 1, APoint);
            SetCountAt(S, I + 1, N + 1);
            return;
        }
        I += 2 + 2 * N;
    }
    S.Add(ALine);
    // The slot is first added empty and then overwritten with the number, which is not an object;
    // code going through this list must skip it.
    static_cast<TKvnObjectList&>(S).Add(nullptr);
    SetCountAt(S, S.Count() - 1, 1);
    S.Add(APrev);
    S.Add(APoint);
}

} // namespace

// Walks the points in order with Prev as the last usable neighbour. A selected point next to an
// unselected one gives a pair for AddCut: for points selected, selected, unselected, the pair is
// the second and the third.
void TSelectStatus::SetMoveableLinePoints(TGdrLine* L)
{
    if (!L)
        return;
    const TLongBox& B = CurArea->Area();
    TJoinPoint* Prev = nullptr;
    for (int I = 0; I < L->Count(); ++I) {
        TJoinPoint* P = L->Point(I);
        bool BecomesPrev = true;
        if (P->Selected()) {
            P->SetMoveLegal(true);
            if (TJoin* J = P->JointTo()) {
                if (P->CheckMoveLegal()) {
                    AddJoinOnce(*CurArea, J);
                    if (OnBorder(B, P->Position())) {
                        ++ExtConnectedConns;
                        // Clearing Prev keeps the segment that leads to this point from being cut;
                        // the point itself then becomes Prev for the next one.
                        Prev = nullptr;
                    }
                } else {
                    P->SetMoveLegal(false);
                    ExtConnected = true;
                    ++ExtConnectedConns;
                    Prev = nullptr;
                    // A point held by its join takes no part in pairs: Prev is empty here and
                    // stays empty for the next point, so neither neighbouring segment is cut.
                    BecomesPrev = false;
                }
            }
        } else {
            ExtConnected = true;
        }
        if (Prev && Prev->Selected() != P->Selected())
            AddCut(*CurArea, L, Prev, P);
        if (BecomesPrev)
            Prev = P;
    }
}

void TSelectStatus::SetMoveableLinesPoints()
{
    for (int I = 0; CurArea->Lines() && I < CurArea->Lines()->Count(); ++I)
        SetMoveableLinePoints(CurArea->Lines()->Line(I));
}

void TSelectStatus::GetSymbolConnOnConnJoins(TGdrSymbol* S)
{
    if (!S || !S->Connections())
        return;
    for (int I = 0; I < S->Connections()->Count(); ++I) {
        TConnection* C = S->Connections()->GetItem(I);
        if (C && C->MoveLegal() && C->JointTo() && C->CheckMoveLegal())
            AddJoinOnce(*CurArea, C->JointTo());
    }
}

void TSelectStatus::GetSymbolsConnOnConnJoins()
{
    for (int I = 0; CurArea->Symbols() && I < CurArea->Symbols()->Count(); ++I)
        GetSymbolConnOnConnJoins(CurArea->Symbols()->Symbol(I));
}

void TSelectStatus::ClearMoveLegalFlag()
{
    if (CurArea->Symbols())
        CurArea->Symbols()->ClearMoveLegalFlag();
}

// ---------------------------------------------------------------- removal

void TSelectStatus::CheckForSymbolTexts(TTexts* ATexts)
{
    // Texts that belong to a symbol leave the list, so AreaRemove does not take them off the page
    // by themselves.
    RemoveWhere(ATexts, [](TMainObject* O) {
        auto* T = dynamic_cast<TGdrText*>(O);
        return T && T->IsASymbolText();
    });
}

void TSelectStatus::AreaRemove(TDrawControl* ADCt, TDocPage* APage, bool CloseLines,
                               TUndoList* AUndoList)
{
    // Thrown before anything is changed, so a refused removal leaves the page and the selection as
    // they were.
    if (!AUndoList)
        throw EInvalidOpException(QStringLiteral("Removing a selection needs an undo list"));
    UnHighLight(ADCt);
    CheckForSymbolTexts(CurArea->Texts());
    // The step is given CurArea while its lists are still full; the code below empties them or
    // takes their objects off the page.
    TUndoList* Step = AUndoList->AddUndoArea(uf_Place, SelectPage, SelectPage, CurArea, false, true,
                                             false, nullptr);
    if (!Step) {
        // An empty area still makes its step, so the title the user saw is undone.
        Step = new TUndoList(0);
        AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
    }
    TSymbols* Found = CurArea->Symbols();
    TLines* FoundLines = CurArea->Lines();
    auto RemoveSymbols = [&](TSymbols* AList) {
        for (int I = 0; AList && I < AList->Count(); ++I)
            if (TGdrSymbol* S = AList->Symbol(I))
                Step->RemoveSymbol(ADCt, S, APage ? APage->Lines() : nullptr, APage, Found,
                                   FoundLines, CloseLines, true);
    };
    RemoveSymbols(Found);
    if (FoundLines && FoundLines->Count() > 0) {
        TBorrowedList<TSymbols> Collected(new TSymbols(10));
        for (int I = 0; I < FoundLines->Count(); ++I)
            if (TGdrLine* L = FoundLines->Line(I))
                Step->RemoveLine(ADCt, L, Drawing, APage, Collected.get(), true);
        // The lines have been through RemoveLine by now. RemoveSymbol is handed this list too, so
        // it is emptied before the collected symbols are removed.
        FoundLines->Clear();
        RemoveSymbols(Collected.get());
        bool AnySignal = false;
        for (int I = 0; I < Collected->Count(); ++I)
            AnySignal = AnySignal ||
                        (Collected->Symbol(I) && Collected->Symbol(I)->SymbolType1() == st_Signal);
        if (AnySignal && Drawing)
            Drawing->UpdateReference(ADCt, false, Collected.get(), 0, CurrentPage);
        // Uniting lines can take joins out of the list. Going from the end copes with one removal,
        // and the test against Count with several.
        if (APage && APage->Joins())
            for (int I = APage->Joins()->Count() - 1; I >= 0; --I) {
                if (I >= APage->Joins()->Count())
                    continue;
                TJoin* J = APage->Joins()->Items(I);
                // Two members and no connection mean that just two line ends meet here, so they
                // can become one line. With 3 members or a pin the join is still needed.
                if (!J || J->Count() != 2 || J->FirstConnection())
                    continue;
                Step->UniteLinesAtJoin(ADCt, J, APage, Step);
            }
    }
    if (APage) {
        auto TakeTexts = [&](TTexts* AList) {
            for (int I = 0; AList && I < AList->Count(); ++I)
                if (TGdrText* T = AList->Items(I))
                    APage->RemoveText(ADCt, T, false);
        };
        TakeTexts(CurArea->Texts());
        TakeTexts(CurArea->DataFields());
        for (int I = 0; CurArea->Arcs() && I < CurArea->Arcs()->Count(); ++I)
            if (APage->Arcs())
                APage->Arcs()->Remove(CurArea->Arcs()->Arc(I));
        for (int I = 0; CurArea->Pictures() && I < CurArea->Pictures()->Count(); ++I)
            if (APage->Pictures())
                APage->Pictures()->Extract(CurArea->Pictures()->Items(I));
        for (int I = 0; CurArea->Connections() && I < CurArea->Connections()->Count(); ++I)
            if (APage->Connections())
                APage->Connections()->Remove(CurArea->Connections()->GetItem(I));
    }
    // Found is a list of CurArea, so the references are updated before Clear ends the selection.
    if (Found && Found->Count() > 0 && Drawing)
        Drawing->UpdateReference(ADCt, false, Found, 0, CurrentPage);
    Clear(false);
    DrawAreaBox(ADCt, false);
}
