// Taking objects into the selection, multi-selections, stepping and the questions handlers ask.

#include "selection/SelectStatus.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/Language.h"
#include "foundation/PenColors.h"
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
#include "symbols/ObjectGroups.h"
#include "symbols/Reference.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <set>
#include <tuple>
#include <vector>

using namespace selection_detail;

// ---------------------------------------------------------------- taking objects

void TSelectStatus::SelectObject(TMainObject* AObject, const TFindObjectData& ObjectData)
{
    // The callback runs before any field is written, so a listener that reads this object still
    // finds the previous selection.
    if (FOnSelectionChanged)
        FOnSelectionChanged(this);
    // The runtime type picks the branch, and a null pointer or any other kind of object changes
    // nothing. Each branch writes just the fields of its own kind: taking a line leaves CurSymbol
    // as it was, and the HiLi flags are left to the caller.
    if (auto* S = dynamic_cast<TGdrSymbol*>(AObject)) {
        CurSymbol = S;
        ObjectOwner = ObjectData.AOwner;
        AnkerPoint = ObjectData.AnkerPoint;
        // A bus bar remembers which of its connections was hit. For any other symbol type the
        // active connection is reset to null.
        S->SetActiveConn(S->SymbolType1() == st_BusBar ? ObjectData.Connection : nullptr);
    } else if (auto* L = dynamic_cast<TGdrLine*>(AObject)) {
        CurLine = L;
        ObjectOwner = ObjectData.AOwner;
        CurLinePoint = ObjectData.APLPoint;
        StartOfSeg = ObjectData.StartOfSeg;
        PointIsHit = ObjectData.PointHit;
    } else if (auto* T = dynamic_cast<TGdrText*>(AObject)) {
        CurText = T;
        ObjectOwner = ObjectData.AOwner;
        IsSymbolText = ObjectData.IsSymbolText;
        RefParent = ObjectData.RefParent;
        RefObject = ObjectData.RefObject;
        // The hook receives a local copy, so raising it to upper case leaves the text object
        // itself unchanged. This block has to follow the assignments above, because IsMeasureText
        // reads IsSymbolText and RefObject.
        if (IDocWindowHost* Host = DocWindowHost(); Host && Form) {
            String Text = T->TheText();
            const int Type = T->TextType();
            // Type serves as an index into UpperCaseTexts, hence the range test in front of it.
            // Measure texts keep their case whatever the drawing's setting is.
            if (!IsMeasureText() && Drawing && Type >= 0 && Type < MainTextTypeCount &&
                Drawing->UpperCaseTexts[std::size_t(Type)])
                Text = Text.toUpper();
            Host->LastTextBoxHook(*Form, Text, Type);
        }
    } else if (auto* A = dynamic_cast<TArc*>(AObject)) {
        CurArc = A;
        ObjectOwner = ObjectData.AOwner;
    } else if (auto* C = dynamic_cast<TConnection*>(AObject)) {
        CurConnection = C;
        ObjectOwner = ObjectData.AOwner;
        ConnSymbol = ObjectData.ConnSymbol;
    }
}

namespace {

// Adds AObject to AList (made by AMake when missing) unless present; a present one is removed
// unless DoNotDelete. True when it was added.
template <class L, class O, class M> bool Toggle(L*& AList, O* AObject, bool DoNotDelete, M&& AMake)
{
    // A missing list counts as one that doesn't hold the object. The callback adds through the
    // area and not through AList, so the caller's own list pointer can still be null after the
    // call.
    const int At = AList ? AList->IndexOf(AObject) : -1;
    if (At < 0) {
        AMake();
        return true;
    }
    if (!DoNotDelete)
        AList->Delete(At);
    return false;
}

} // namespace

// Hands the current symbol over from the single selection to the area's list, or takes it out
// again. CurSymbol ends up null in every case, also when the symbol was already present and stays,
// so a symbol is not drawn both as the current one and as part of the area.
void TSelectStatus::InsertCurSymbol(bool DoNotDelete)
{
    if (CurSymbol) {
        TSymbols* Ss = CurArea->Symbols();
        Toggle(Ss, CurSymbol, DoNotDelete, [&] { AddSymbol(*CurArea, CurSymbol); });
    }
    CurSymbol = nullptr;
}

void TSelectStatus::InsertCurText(bool DoNotDelete)
{
    if (CurText) {
        // A symbol text joins and leaves the area as a free text.
        const TMainTextType Own = CurText->TextType();
        if (IsSymbolText)
            CurText->SetTextType(tt_FreeText);
        // The text's own type has to come back on both ways out. Without the catch block a
        // throwing list operation, such as a failed allocation, would leave a symbol text marked
        // as a free text for good.
        try {
            TTexts* Ts = CurArea->Texts();
            Toggle(Ts, CurText, DoNotDelete, [&] { AddText(*CurArea, CurText); });
        } catch (...) {
            CurText->SetTextType(Own);
            throw;
        }
        CurText->SetTextType(Own);
    }
    // As with symbols, the current text is dropped even if there was nothing to add or remove.
    CurText = nullptr;
}

void TSelectStatus::InsertCurArc(bool DoNotDelete)
{
    if (CurArc) {
        TArcs* As = CurArea->Arcs();
        Toggle(As, CurArc, DoNotDelete, [&] { AddArc(*CurArea, CurArc); });
    }
    CurArc = nullptr;
}

void TSelectStatus::InsertCurLine(bool DoNotDelete)
{
    if (CurLine) {
        TLines* Ls = CurArea->Lines();
        // Lines don't go through Toggle because membership also drives the marks on their points:
        // a line that joins gets all points selected, one that leaves gets them unselected. A line
        // that is already present and stays keeps its point selection untouched.
        const int At = Ls ? Ls->IndexOf(CurLine) : -1;
        if (At < 0) {
            AddLine(*CurArea, CurLine);
            CurLine->SelectAllPoints();
        } else if (!DoNotDelete) {
            Ls->Delete(At);
            CurLine->UnSelectAllPoints();
        }
    }
    CurLine = nullptr;
}

void TSelectStatus::InsertCurConnection(bool DoNotDelete)
{
    if (CurConnection) {
        TConnections* Cs = CurArea->Connections();
        // The index is needed for two lists. Connections and ConnSymbols run in parallel, entry At
        // of one belonging to entry At of the other, so whoever adds, deletes or swaps in one must
        // do the same in the other.
        const int At = Cs ? Cs->IndexOf(CurConnection) : -1;
        if (At < 0) {
            AddConnection(*CurArea, CurConnection);
            // The companion list is made with the first connection and lives until Clear drops it.
            if (!ConnSymbols)
                ConnSymbols = new TSymbols(10);
            ConnSymbols->Add(ConnSymbol);
            CurConnection->SetSymbol(ConnSymbol);
        } else if (!DoNotDelete) {
            Cs->Delete(At);
            // If connection 2 of 5 leaves, symbol entry 2 leaves too, and the later entries of
            // both lists move down together. The bounds test covers a companion list that is
            // missing or shorter.
            if (ConnSymbols && At < ConnSymbols->Count())
                ConnSymbols->Delete(At);
        }
    }
    CurConnection = nullptr;
}

void TSelectStatus::InsertCurObject(bool DoNotDelete)
{
    // Each branch moves CurObject into the field for its kind and lets the matching insert method
    // do the work, which also empties that field again. CurObject is cleared after a match; for an
    // unsupported kind, or null, the method returns early and keeps it.
    if (auto* S = dynamic_cast<TGdrSymbol*>(CurObject)) {
        CurSymbol = S;
        InsertCurSymbol(DoNotDelete);
    } else if (auto* L = dynamic_cast<TGdrLine*>(CurObject)) {
        CurLine = L;
        InsertCurLine(DoNotDelete);
    } else if (auto* T = dynamic_cast<TGdrText*>(CurObject)) {
        CurText = T;
        InsertCurText(DoNotDelete);
    } else if (auto* A = dynamic_cast<TArc*>(CurObject)) {
        CurArc = A;
        InsertCurArc(DoNotDelete);
    } else if (auto* C = dynamic_cast<TConnection*>(CurObject)) {
        CurConnection = C;
        InsertCurConnection(DoNotDelete);
    } else {
        return;
    }
    CurObject = nullptr;
}

// ---------------------------------------------------------------- multi-selections

void TSelectStatus::FirstSymbolMultiSelect()
{
    // Works once per multi-selection: with one already running, or without a current symbol,
    // nothing changes. The four methods that follow start with the same kind of test.
    if (MultiSelect || !CurSymbol)
        return;
    // The flag goes off because the symbol stops being the current object and is from now on drawn
    // through the area.
    HiLiSymbol = false;
    InsertCurSymbol(false);
    // Symbols and connections set a flag for their kind besides MultiSelect. Texts, arcs and lines
    // set MultiSelect alone.
    MultiSelect = SymbolMultiSelect = true;
}

void TSelectStatus::FirstConnectionMultiSelect()
{
    if (MultiSelect || !CurConnection)
        return;
    HiLiConnection = false;
    InsertCurConnection(false);
    MultiSelect = ConnMultiSelect = true;
}

void TSelectStatus::FirstTextMultiSelect()
{
    if (MultiSelect || !CurText)
        return;
    HiLiText = false;
    InsertCurText(false);
    MultiSelect = true;
}

void TSelectStatus::FirstArcMultiSelect()
{
    if (MultiSelect || !CurArc)
        return;
    HiLiArc = false;
    InsertCurArc(false);
    MultiSelect = true;
}

void TSelectStatus::FirstLineMultiSelect(TDrawControl* ADCt)
{
    if (MultiSelect || !CurLine)
        return;
    // The highlight of the point goes; the whole line's comes back.
    UnHighLight(ADCt);
    CurLinePoint = CurLinePointEndOfSegment = nullptr;
    // Back to the value Clear gives it, as no single point is current any more.
    StartOfSeg = true;
    HighLight(ADCt);
    // The flag may go off only after HighLight, because Draw paints the current line just while
    // HiLiLine is set.
    HiLiLine = false;
    InsertCurLine(false);
    MultiSelect = true;
}

void TSelectStatus::SelectOppersiteCableOrWireNoLine(TDrawControl* ADCt, TSymbolType sType)
{
    // The search needs a current line and a page with lines, and it doesn't extend a
    // multi-selection that is already running.
    if (!CurLine || MultiSelect || !CurrentPage || !CurrentPage->Lines())
        return;
    // Returns the join of a line's end point if one of its members is a connection of a symbol of
    // type sType. A missing point, a point without a join and a join without such a symbol all
    // give null.
    auto GroupWithOwner = [&](TJoinPoint* P) -> TJoin* {
        TJoin* J = P ? P->JointTo() : nullptr;
        for (int I = 0; J && I < J->Count(); ++I)
            if (TJoinPoint* M = J->Items(I); M && M->IsConnection()) {
                const TConnectionOwnerInfo Owner = M->ConnectionOwner();
                if (Owner.Symbol && Owner.SymbolType == sType)
                    return J;
            }
        return nullptr;
    };
    // The first end wins. The last end is looked at only when the first one has no suitable join,
    // so a line with such symbols at both ends is followed from its first point.
    TJoin* J = GroupWithOwner(CurLine->FirstPoint());
    if (!J)
        J = GroupWithOwner(CurLine->LastPoint());
    if (!J)
        return;
    TGdrLine* Other = nullptr;
    TLines* Ls = CurrentPage->Lines();
    // The result is the first other line, in page order, that has a point in the join. The inner
    // break leaves just the loop over the join's members; the test of Other in the outer condition
    // ends the search.
    for (int I = 0; I < Ls->Count() && !Other; ++I) {
        TGdrLine* L = Ls->Line(I);
        if (!L || L == CurLine)
            continue;
        for (int K = 0; K < J->Count(); ++K)
            if (J->Items(K) && J->Items(K)->LineOfPoint() == L) {
                Other = L;
                break;
            }
    }
    if (!Other)
        return;
    AddLine(*CurArea, Other);
    Other->SelectAllPoints();
    if (ADCt)
        Other->HighLight(ADCt, true, PenColor(co_HighLight));
    UnHighLight(ADCt);
    CurLinePoint = CurLinePointEndOfSegment = nullptr;
    StartOfSeg = true;
    HighLight(ADCt);
    HiLiLine = false;
    MultiSelect = true;
}

// ---------------------------------------------------------------- membership

bool TSelectStatus::ConnectionInSelection(const TConnection* AConnection) const
{
    // The null test is needed because CurConnection is null when nothing is current, and the
    // comparison below would then report a null argument as selected. The three methods after this
    // one guard for the same reason.
    if (!AConnection)
        return false;
    return AConnection == CurConnection ||
           (CurArea->Connections() && CurArea->Connections()->IndexOf(AConnection) >= 0);
}

bool TSelectStatus::SymbolInSelection(const TGdrSymbol* ASymbol) const
{
    if (!ASymbol)
        return false;
    return ASymbol == CurSymbol ||
           (CurArea->Symbols() && CurArea->Symbols()->IndexOf(ASymbol) >= 0);
}

bool TSelectStatus::TextInSelection(const TGdrText* AText) const
{
    if (!AText)
        return false;
    // A text can be in the area as a plain text or as a data field, so both lists are asked.
    return AText == CurText || (CurArea->Texts() && CurArea->Texts()->IndexOf(AText) >= 0) ||
           (CurArea->DataFields() && CurArea->DataFields()->IndexOf(AText) >= 0);
}

bool TSelectStatus::ArcInSelection(const TArc* AArc) const
{
    if (!AArc)
        return false;
    return AArc == CurArc || (CurArea->Arcs() && CurArea->Arcs()->IndexOf(AArc) >= 0);
}

// ---------------------------------------------------------------- stepping

template <class F> void TSelectStatus::Stepped(TDrawControl* ADCt, F&& AStep)
{
    // The order matters. Draw reads the current object from the fields, so the old mark has to be
    // drawn off before AStep replaces it. HighLight also does nothing while HighLightOn is set,
    // and UnHighLight is what resets that flag.
    UnHighLight(ADCt);
    AStep();
    HighLight(ADCt);
}

void TSelectStatus::NextPrevSymbol(TDrawControl* ADCt, bool GetNext)
{
    if (!CurSymbol || !ObjectOwner)
        return;
    Stepped(ADCt, [&] {
        // When the list gives null or an object of another kind, the current symbol stays and
        // simply gets its highlight back.
        if (auto* S = dynamic_cast<TGdrSymbol*>(ObjectOwner->NextPrev(CurSymbol, GetNext)))
            CurSymbol = S;
    });
}

void TSelectStatus::NextPrevLine(TDrawControl* ADCt, bool GetNext)
{
    if (!CurLine || !ObjectOwner)
        return;
    Stepped(ADCt, [&] {
        if (auto* L = dynamic_cast<TGdrLine*>(ObjectOwner->NextPrev(CurLine, GetNext))) {
            CurLine = L;
            // The line stepped to starts out like a freshly picked one, with all points selected
            // and the first point current. Keeping the old CurLinePoint would leave a point of the
            // previous line highlighted.
            L->SelectAllPoints();
            CurLinePoint = L->FirstPoint();
            StartOfSeg = true;
        }
    });
}

void TSelectStatus::NextPrevArc(TDrawControl* ADCt, bool GetNext)
{
    if (!CurArc || !ObjectOwner)
        return;
    Stepped(ADCt, [&] {
        if (auto* A = dynamic_cast<TArc*>(ObjectOwner->NextPrev(CurArc, GetNext)))
            CurArc = A;
    });
}

void TSelectStatus::NextPrevConnection(TDrawControl* ADCt, bool GetNext)
{
    if (!CurConnection || !ObjectOwner)
        return;
    Stepped(ADCt, [&] {
        if (auto* C = dynamic_cast<TConnection*>(ObjectOwner->NextPrev(CurConnection, GetNext)))
            CurConnection = C;
    });
}

void TSelectStatus::NextPrevText(TDrawControl* ADCt, bool GetNext)
{
    if (!CurText || !ObjectOwner)
        return;
    Stepped(ADCt, [&] {
        TObjectList* Owner = ObjectOwner;
        const TMainTextType Type = CurText->TextType();
        TGdrText* Next = nullptr;
        // A reference text is the extra stop between the two ends of the owner's list. From there
        // a forward step goes to the first text and a backward step to the last one.
        if (Type == tt_SignalRef || Type == tt_SingleRef) {
            if (Owner->Count() > 0)
                Next = dynamic_cast<TGdrText*>(GetNext ? Owner->First() : Owner->Last());
        } else {
            // The reference is taken from the connection in RefObject if there is one, and
            // otherwise from the symbol or the page in RefParent.
            TReference* Ref = nullptr;
            if (auto* C = dynamic_cast<TConnection*>(RefObject))
                Ref = C->Reference();
            else if (auto* S = dynamic_cast<TGdrSymbol*>(RefParent))
                Ref = S->Reference();
            else if (auto* P = dynamic_cast<TDocPage*>(RefParent))
                Ref = P->Reference();
            auto* RefText = Ref ? dynamic_cast<TGdrText*>(Ref->RefObject()) : nullptr;
            // At the end in the direction of travel the reference text comes next. With texts A
            // and B and reference text R, stepping forward gives A, B, R, A, and stepping back
            // from A gives R and then B.
            const bool AtEnd = Owner->Count() > 0 &&
                               (GetNext ? Owner->Last() == CurText : Owner->First() == CurText);
            // Without a reference text, or away from the end, the owner's list decides, including
            // what follows its last entry.
            if (RefText && AtEnd)
                Next = RefText;
            else
                Next = dynamic_cast<TGdrText*>(Owner->NextPrev(CurText, GetNext));
        }
        if (Next)
            CurText = Next;
    });
}

void TSelectStatus::SelectDoubleConnections(TDocPage* APage)
{
    if (!APage || !APage->Connections())
        return;
    // Every pin of a doubled place, the first one there too: the user sees which lie together.
    TConnections* Doubles = APage->Connections()->GetDoubles();
    // No doubles is a valid result: it empties the area's connections instead of leaving an
    // earlier selection there.
    if (!Doubles) {
        ReplaceConnections(*CurArea, nullptr);
        return;
    }
    // Keyed by position and layer, so several doubles at one place make a single entry. If pins 0
    // and 7 share a place and just one of them is in Doubles, the second pass below still collects
    // both.
    std::set<std::tuple<Integer, Integer, Integer, Byte>> Places;
    for (int I = 0; I < Doubles->Count(); ++I)
        if (const TConnection* C = Doubles->GetItem(I))
            Places.emplace(C->X, C->Y, C->Z, C->Lay());
    // The places hold copies of the coordinates, so the list can go before the page's pins are
    // walked.
    DropList(Doubles);
    const TConnections& Pins = *APage->Connections();
    auto* All = new TConnections(Pins.Count());
    for (int I = 0; I < Pins.Count(); ++I)
        if (TConnection* C = Pins.GetItem(I); C && Places.count({C->X, C->Y, C->Z, C->Lay()}))
            All->Add(C);
    ReplaceConnections(*CurArea, All);
}

// ---------------------------------------------------------------- tidying

void TSelectStatus::SortConnsAndSymbs(TCountMode CountMode)
{
    TConnections* Cs = CurArea->Connections();
    if (!Cs)
        return;
    // The first axis follows the counting direction and the second one breaks ties. With
    // cm_LeftRight, (10,5), (10,2), (3,9) becomes (3,9), (10,2), (10,5). For cm_UpDown the larger
    // Y comes first. The comparisons are strict, so pins at equal positions aren't swapped with
    // each other, and an unknown mode keeps the order as it is.
    auto Before = [CountMode](const TConnection* A, const TConnection* B) {
        switch (CountMode) {
        case cm_LeftRight:
            return A->X < B->X || (A->X == B->X && A->Y < B->Y);
        case cm_RightLeft:
            return A->X > B->X || (A->X == B->X && A->Y < B->Y);
        case cm_UpDown:
            return A->Y > B->Y || (A->Y == B->Y && A->X < B->X);
        case cm_DownUp:
            return A->Y < B->Y || (A->Y == B->Y && A->X < B->X);
        default:
            return false;
        }
    };
    // Sorting by single exchanges allows each swap to be repeated in ConnSymbols. Sorting the
    // connections alone would pair them with the wrong symbols.
    for (int I = 0; I < Cs->Count(); ++I)
        for (int J = I + 1; J < Cs->Count(); ++J) {
            TConnection* A = Cs->GetItem(I);
            TConnection* B = Cs->GetItem(J);
            if (!A || !B || !Before(B, A))
                continue;
            Cs->Exchange(I, J);
            if (ConnSymbols && J < ConnSymbols->Count())
                ConnSymbols->Exchange(I, J);
        }
}

void TSelectStatus::UnSelectSymbolTexts()
{
    TTexts* Ts = CurArea->Texts();
    if (!Ts || Ts->Count() == 0)
        return;
    // Collects the texts that belong to selected symbols and pins, and then removes them from the
    // area's text list. The texts themselves are left alone.
    std::vector<const TObject*> Owned;
    auto AddList = [&](const TTexts* AList) {
        for (int I = 0; AList && I < AList->Count(); ++I)
            Owned.push_back(AList->GetItem(I));
    };
    // A reference can point at something other than a text; just the texts are of interest here.
    auto AddRef = [&](const TReference* R) {
        if (R && dynamic_cast<TGdrText*>(R->RefObject()))
            Owned.push_back(R->RefObject());
    };
    auto AddPin = [&](const TConnection* C) {
        if (!C)
            return;
        AddList(C->PinTexts());
        AddRef(C->Reference());
    };
    for (int I = 0; CurArea->Symbols() && I < CurArea->Symbols()->Count(); ++I) {
        const TGdrSymbol* S = CurArea->Symbols()->Symbol(I);
        if (!S)
            continue;
        AddList(S->SymbolTexts());
        AddRef(S->Reference());
        // A symbol brings in the texts of its pins as well. The next loop adds those of pins
        // selected on their own. A text collected twice does no harm, as the list is only
        // searched.
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K)
            AddPin(S->Connections()->GetItem(K));
    }
    for (int I = 0; CurArea->Connections() && I < CurArea->Connections()->Count(); ++I)
        AddPin(CurArea->Connections()->GetItem(I));
    if (Owned.empty())
        return;
    // std::binary_search requires the sorted order.
    std::sort(Owned.begin(), Owned.end());
    // Runs from the end because Delete moves the later entries down, and a forward loop would skip
    // the one after each removal.
    for (int I = Ts->Count() - 1; I >= 0; --I)
        if (std::binary_search(Owned.begin(), Owned.end(), Ts->GetItemAsPointer(I)))
            Ts->Delete(I);
}

void TSelectStatus::UnSelectUnMovableSymbols(TDrawControl* ADCt)
{
    TSymbols* Ss = CurArea->Symbols();
    for (int I = Ss ? Ss->Count() - 1 : -1; I >= 0; --I) {
        TGdrSymbol* S = Ss->Symbol(I);
        if (!S || !S->Connections())
            continue;
        bool Tied = false;
        // A symbol is tied when one of its pins is joined to a pin of a symbol outside the
        // selection. If A and B are joined and both are selected, neither is tied through that
        // join; if A alone is selected, A is dropped.
        for (int K = 0; K < S->Connections()->Count() && !Tied; ++K) {
            TConnection* C = S->Connections()->GetItem(K);
            TJoin* J = C ? C->JointTo() : nullptr;
            for (int M = 0; J && M < J->Count() && !Tied; ++M) {
                TJoinPoint* P = J->Items(M);
                // Skips the pin itself and plain line points: being wired to a line does not tie a
                // symbol.
                if (!P || P == C || !P->IsConnection())
                    continue;
                auto* Owner = dynamic_cast<TGdrSymbol*>(P->ConnectionOwner().Symbol);
                // Two joined pins of the same symbol don't count. The list shrinks during the
                // loop, so a symbol dropped earlier is already outside for those checked later.
                Tied = Owner && Owner != S && Ss->IndexOf(Owner) < 0;
            }
        }
        if (!Tied)
            continue;
        Ss->Delete(I);
        // The symbol is no longer in the area's list, so later drawing of the area won't reach its
        // mark. It is handled here, while S is still at hand.
        if (ADCt)
            S->HighLight(ADCt);
    }
}

// ---------------------------------------------------------------- questions

bool TSelectStatus::AllConnSymbolsAreSignals() const
{
    if (!ConnSymbols)
        return false;
    // A null entry counts as not being a signal. A missing list has already answered false, while
    // an existing but empty one passes the loop and answers true.
    for (int I = 0; I < ConnSymbols->Count(); ++I)
        if (const TGdrSymbol* S = ConnSymbols->Symbol(I); !S || S->SymbolType1() != st_Signal)
            return false;
    return true;
}

bool TSelectStatus::IsTerminalsSelectedOnly() const
{
    const TSymbols* Ss = CurArea->Symbols();
    // With no symbols in the area, the single current symbol decides. OnlyCablesSelected has no
    // such fallback and answers false for a lone current cable.
    if (!Ss || Ss->Count() == 0)
        return CurSymbol && CurSymbol->SymbolType1() == st_Terminal;
    for (int I = 0; I < Ss->Count(); ++I)
        if (const TGdrSymbol* S = Ss->Symbol(I); !S || S->SymbolType1() != st_Terminal)
            return false;
    return true;
}

bool TSelectStatus::OnlyCablesSelected() const
{
    const TSymbols* Ss = CurArea->Symbols();
    if (!Ss || Ss->Count() == 0)
        return false;
    for (int I = 0; I < Ss->Count(); ++I)
        if (const TGdrSymbol* S = Ss->Symbol(I); !S || S->SymbolType1() != st_Cable)
            return false;
    return true;
}

int TSelectStatus::NoOfSelectedSymbols() const
{
    return CurArea->Symbols() ? CurArea->Symbols()->Count() : 0;
}

TMainObject* TSelectStatus::GetSelectedObject(TKvnCommand aCommand) const
{
    // On a page without object groups the answer is null, whatever is selected.
    if (!CurrentPage || !CurrentPage->ObjGrps() || CurrentPage->ObjGrps()->Count() == 0)
        return nullptr;
    switch (aCommand) {
    case c_Symbol:
        return CurSymbol;
    case c_Line:
        return CurLine;
    case c_Text:
        return CurText;
    case c_Arc:
        return CurArc;
    case c_Area:
        // For c_Area the object returned is the current picture, not the area.
        return CurPicture;
    default:
        return nullptr;
    }
}

Integer TSelectStatus::OneObjectSelected(TKvnCommand aCommand) const
{
    TMainObject* O = GetSelectedObject(aCommand);
    auto* P = dynamic_cast<TStatusPoint*>(O);
    // Lines are asked through their own accessor below. The result is -1 when there is no object
    // or its kind carries no group, unlike GroupOf, which gives 0.
    if (P)
        return P->ObjGrp();
    if (auto* L = dynamic_cast<TGdrLine*>(O))
        return L->ObjGrpID();
    return -1;
}

String TSelectStatus::GetSelectedObjectName(TMainObject* aObject) const
{
    if (!aObject)
        return {};
    if (auto* S = dynamic_cast<TGdrSymbol*>(aObject)) {
        // Symbols and lines take their name from the name forms of their texts. Without a text
        // list or name forms the result is an empty string.
        INameTextForms* N = S->SymbolTexts() ? S->SymbolTexts()->NameForms() : nullptr;
        return N ? N->GetStringFullName() : String();
    }
    if (auto* L = dynamic_cast<TGdrLine*>(aObject)) {
        INameTextForms* N = L->LineTexts() ? L->LineTexts()->NameForms() : nullptr;
        return N ? N->GetStringFullName() : String();
    }
    // Arcs and pictures have no name of their own here and get a fixed text in the user's
    // language. Kinds not tested for, such as connections, give an empty string.
    if (dynamic_cast<TArc*>(aObject))
        return GetLanguageText(509);
    if (auto* T = dynamic_cast<TGdrText*>(aObject))
        return T->TheText();
    if (dynamic_cast<TExtObj*>(aObject))
        return GetLanguageText(1653);
    return {};
}

namespace {

// The entry of a drawing-object list or of the picture list.
template <class L> const TMainObject* EntryAt(const L* AList, int AIndex)
{
    // The choice is made at compile time, and the branch not taken is discarded, so a list type
    // needs just one of the two accessors.
    if constexpr (requires { AList->GetItem(AIndex); })
        return AList->GetItem(AIndex);
    else
        return AList->Items(AIndex);
}

template <class L, class F> bool AnyIn(const L* AList, F&& AMatch)
{
    // A null list has no entries and gives false, so callers can pass the area's lists unchecked.
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (AMatch(EntryAt(AList, I)))
            return true;
    return false;
}

Integer GroupOf(const TMainObject* O)
{
    if (auto* L = dynamic_cast<const TGdrLine*>(O))
        return L->ObjGrpID();
    if (auto* P = dynamic_cast<const TStatusPoint*>(O))
        return P->ObjGrp();
    // Zero stands for no group, also for a null object or a kind that has none.
    // ObjGrpIDInAreaFound relies on this by testing for values above zero.
    return 0;
}

} // namespace

bool TSelectStatus::ObjGrpIDInAreaFound() const
{
    // Filled lists are not enough: AreaSelected also needs a valid area and HiLiArea, which Draw
    // works out.
    if (!AreaSelected())
        return false;
    auto Grouped = [](const TMainObject* O) { return GroupOf(O) > 0; };
    return AnyIn(CurArea->Symbols(), Grouped) || AnyIn(CurArea->Lines(), Grouped) ||
           AnyIn(CurArea->Arcs(), Grouped) || AnyIn(CurArea->Texts(), Grouped) ||
           AnyIn(CurArea->DataFields(), Grouped) || AnyIn(CurArea->Pictures(), Grouped);
}

bool TSelectStatus::SameGroupSelected(Integer& aGrpID) const
{
    // The value -1 marks that no object has been seen yet. The first object sets the group and all
    // others have to match it: 4, 4, 4 gives true with aGrpID 4, while 4, 0 gives false and leaves
    // 4 in aGrpID.
    aGrpID = -1;
    bool Mismatch = false;
    auto Visit = [&](const auto* AList) {
        for (int I = 0; AList && I < AList->Count() && !Mismatch; ++I) {
            const Integer G = GroupOf(EntryAt(AList, I));
            if (aGrpID == -1)
                aGrpID = G;
            Mismatch = G != aGrpID;
        }
    };
    Visit(CurArea->Symbols());
    Visit(CurArea->Lines());
    Visit(CurArea->Arcs());
    Visit(CurArea->Texts());
    Visit(CurArea->DataFields());
    Visit(CurArea->Pictures());
    // An empty area gives false. Objects without a group all count as 0, so a selection of nothing
    // but ungrouped objects gives true with aGrpID 0, and a caller that needs a real group must
    // test the number too.
    return !Mismatch && aGrpID != -1;
}

// ---------------------------------------------------------------- object groups

void TSelectStatus::FindSymbolsInObjGrp(TDocPage* aPage, Integer aObjGrpID)
{
    // A page without symbols leaves the area's list as it is. Otherwise the list is replaced by
    // the search result, not merged with it.
    if (aPage && aPage->Symbols())
        ReplaceSymbols(*CurArea, aPage->Symbols()->FindSymbolsInObjGrp(aObjGrpID));
}

void TSelectStatus::FindLinesInObjGrp(TDocPage* aPage, Integer aObjGrpID)
{
    if (!aPage || !aPage->Lines())
        return;
    // Stays null until the first match, so a group without lines passes null to ReplaceLines and
    // no empty list is made. The arcs below work the same way.
    TLines* Found = nullptr;
    for (int I = 0; I < aPage->Lines()->Count(); ++I)
        if (TGdrLine* L = aPage->Lines()->Line(I); L && L->ObjGrpID() == aObjGrpID) {
            if (!Found)
                Found = new TLines(10);
            Found->Add(L);
        }
    ReplaceLines(*CurArea, Found);
}

void TSelectStatus::FindArcsInObjGrp(TDocPage* aPage, Integer aObjGrpID)
{
    if (!aPage || !aPage->Arcs())
        return;
    TArcs* Found = nullptr;
    for (int I = 0; I < aPage->Arcs()->Count(); ++I)
        if (TArc* A = aPage->Arcs()->Arc(I); A && A->ObjGrpID() == aObjGrpID) {
            if (!Found)
                Found = new TArcs(10);
            Found->Add(A);
        }
    ReplaceArcs(*CurArea, Found);
}

void TSelectStatus::FindTextsInObjGrp(TDocPage* aPage, Integer aObjGrpID)
{
    if (aPage && aPage->Texts())
        ReplaceTexts(*CurArea, aPage->Texts()->FindTextsInObjGrp(aObjGrpID));
}

void TSelectStatus::FindDataFieldsInObjGrp(TDocPage* aPage, Integer aObjGrpID)
{
    if (aPage && aPage->DataFields())
        ReplaceDataFields(*CurArea, aPage->DataFields()->FindDataFieldsInObjGrp(aObjGrpID));
}

void TSelectStatus::FindPicturesInObjGrp(TDocPage* aPage, Integer aObjGrpID)
{
    if (!aPage || !aPage->Pictures())
        return;
    TExtObjs* Found = nullptr;
    if (auto Hits = aPage->Pictures()->FindPicturesInObjGrp(aObjGrpID); Hits && !Hits->empty()) {
        Found = new TExtObjs(int(Hits->size()));
        // The page keeps its pictures; this list just refers to them. The call must stay, or
        // releasing the selection would free pictures the page still uses.
        Found->SetOwnsObjects(false);
        for (TExtObj* E : *Hits)
            Found->Add(E);
    }
    ReplacePictures(*CurArea, Found);
}
