// TLines: the operations over the texts of the part lines.

#include "model/Lines.h"

#include "model/SymbolTexts.h"

#include <optional>

namespace {

// Calls AVisit(line, texts) for every part line of the list, in list order, until it answers
// true; answers whether one did.
template <class TVisit> bool AnyPartLine(const TLines& ALines, TVisit AVisit)
{
    // A line without a LineTexts object is no part line and is passed over, as is an entry that is
    // no line. The visitor gets the line and its texts as non-const references, so it may change
    // them even though the list itself is const.
    for (int I = 0; I < ALines.Count(); ++I)
        if (TGdrLine* L = ALines.Line(I); L && L->LineTexts() && AVisit(*L, *L->LineTexts()))
            return true;
    return false;
}

template <class TVisit> void ForEachPartLine(const TLines& ALines, TVisit AVisit)
{
    // Wrapping the visitor to answer false rules out an early stop, so every part line is visited
    // and the result of AnyPartLine carries nothing.
    AnyPartLine(ALines, [&](TGdrLine& L, TLineTexts& T) {
        AVisit(L, T);
        return false;
    });
}

// The type the line texts are stored with for a type asked: the line text types map onto the
// symbol types of their slots, which are taken as they are; tt_None stays (any text); nothing
// for the other types.
std::optional<TMainTextType> StoredLineTextType(TMainTextType AType)
{
    // The offset within the line range is carried over to the symbol range: tt_LineName + 2
    // becomes tt_SymbolName + 2. This needs both ranges to list their slots in the same order
    // without gaps; a type inserted into only one of them would shift the slots behind it.
    if (AType >= tt_LineName && AType <= tt_LineFunction)
        return TMainTextType(AType - tt_LineName + tt_SymbolName);
    if (AType == tt_None || (AType >= tt_SymbolName && AType <= tt_SymbolFunction))
        return AType;
    // No value means that nothing can match, unlike tt_None, which matches any text. Callers must
    // test for it before they use the type.
    return std::nullopt;
}

} // namespace

// ---- data tags

void TLines::GetLineDataFieldNames(TStrings* AList) const
{
    // This goes over all lines and not just the part lines, because the data field list hangs on
    // the line itself and is tested separately from its texts.
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I); L && L->DataFieldList())
            L->DataFieldList()->GetLineDataFieldNames(AList);
}

bool TLines::HasDataTagNos() const
{
    return AnyPartLine(*this, [](TGdrLine&, TLineTexts& T) { return T.HasDataTagNos(); });
}

void TLines::ClearDataTagNos()
{
    ForEachPartLine(*this, [](TGdrLine&, TLineTexts& T) {
        if (T.HasDataTagNos())
            T.ClearDataTagNos();
    });
}

bool TLines::SetDataTagNos()
{
    // The result is gathered in Any instead of returned at the first success, since each line has
    // to set its own numbers. Stopping early would leave the later lines untouched.
    bool Any = false;
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I); L && L->SetDataTagNos())
            Any = true;
    return Any;
}

bool TLines::SetDataTagGroup(Integer AGroupNo, bool CleanText)
{
    bool Any = false;
    // AnyPartLine would end at the first part line that reports success, so the walk that cannot
    // stop is used and the answer is collected on the side.
    ForEachPartLine(*this, [&](TGdrLine&, TLineTexts& T) {
        if (T.SetDataTagGroup(AGroupNo, CleanText))
            Any = true;
    });
    return Any;
}

bool TLines::GroupNoFound(Integer AGroupNo) const
{
    return AnyPartLine(*this, [&](TGdrLine&, TLineTexts& T) { return T.GroupNoFound(AGroupNo); });
}

bool TLines::SetDataList(Integer AGroupNo, TStrings* AList, TReferenceIDs* AReferenceIDs)
{
    bool Any = false;
    ForEachPartLine(*this, [&](TGdrLine&, TLineTexts& T) {
        if (T.SetDataList(AGroupNo, AList, AReferenceIDs))
            Any = true;
    });
    return Any;
}

void TLines::GetDataList(Integer AGroupNo, TTagStrings* AList, TStrings* ANames, bool WithRefIDs,
                         Integer& NextGrpNo) const
{
    ForEachPartLine(*this, [&](TGdrLine& L, TLineTexts& T) {
        // NextGrpNo is one variable passed by reference through all the calls, so whatever one
        // line's texts leave in it is what the next line starts from. The outcome can therefore
        // depend on list order.
        T.GetDataList(&L, AGroupNo, AList, ANames, WithRefIDs, NextGrpNo);
    });
}

void TLines::GetUsedDataTagGrp(TDataTagGroups& AList) const
{
    ForEachPartLine(*this, [&](TGdrLine&, TLineTexts& T) { T.GetUsedDataTagGrp(AList); });
}

// ---- linked texts

void TLines::LinkIDFindTexts(TObject* APage, TObject* ARefObj, Integer ALinkID,
                             TObjectList*& FoundTexts) const
{
    ForEachPartLine(*this, [&](TGdrLine&, TLineTexts& T) {
        T.LinkIDFindTexts(APage, ARefObj, ALinkID, FoundTexts);
    });
}

void TLines::GetLinkedTexts(TTexts*& FoundTexts) const
{
    ForEachPartLine(*this, [&](TGdrLine&, TLineTexts& T) { T.GetLinkedTexts(FoundTexts); });
}

// ---- finders

// Below this many lines a walk costs no more than a grid search.
constexpr int LineTextGridThreshold = 64;

bool TLines::TextCandidates(const T3DLongPoint& APoint, bool UseZ, const TSnap& ASnap,
                            const TAbortFunction& OnCheckAbort, std::vector<int>& AOut) const
{
    // With an abort function the caller expects to be asked after each line that missed, which a
    // grid search that skips distant lines could not honour. The size limit is exclusive: 63 lines
    // are walked, 64 use the grid. AOut is left untouched here.
    if (UseZ || OnCheckAbort || Count() < LineTextGridThreshold)
        return false;
    // The grid stores positions in this list, not the lines alone, so it describes the list only
    // as long as no line is added, removed or moved. The cache is mutable, which lets a const
    // search fill it.
    const TPointGrid* Grid = FTextGrid.Get(0, [&] {
        auto G = std::make_unique<TPointGrid>();
        for (int I = 0; I < Count(); ++I)
            if (const TGdrLine* L = Line(I)) {
                // A frame keeps its texts itself: the few frames are tried always.
                if (AsRefFrame(L))
                    G->AddAlways(I, L);
                // This is no alternative to the test above: a frame that also has line texts is
                // entered both ways.
                if (L->LineTexts())
                    G->AddTexts(I, L, *L->LineTexts());
            }
        G->Build();
        return G;
    });
    return NearPositions(FTextGrid, Grid, *this, APoint, ASnap.Snap, AOut);
}

TGdrText* TLines::PosFindLineTextType(TMainTextType ATextType, bool InvisibleTo,
                                      const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                      const TSnap& ASnap, Integer& FindLay, TGdrLine*& ALine,
                                      const TAbortFunction& OnCheckAbort) const
{
    // Cleared before the type is looked at, so the caller gets nil here as well when the type is
    // one that finds nothing.
    ALine = nullptr;
    const std::optional<TMainTextType> Type = StoredLineTextType(ATextType);
    if (!Type)
        return nullptr;
    TGdrText* Found = nullptr;
    const auto Try = [&](TGdrLine& L, TLineTexts& T) {
        if (!L.Visible())
            return false;
        // Both calls get an empty abort function, because the caller's is asked once per line
        // below and not within a line's texts. The line's layer goes along for texts that have
        // none of their own.
        Found = *Type == tt_None
                    ? T.PosFindText(nullptr, APoint, UseZ, ALay, L.Lay(), ASnap, FindLay, {})
                    : T.PosFindTextType(nullptr, *Type, InvisibleTo, APoint, UseZ, ALay, L.Lay(),
                                        ASnap, FindLay, {});
        if (Found) {
            ALine = &L;
            return true;
        }
        return OnCheckAbort && OnCheckAbort();
    };
    std::vector<int> Near;
    // When the grid is used OnCheckAbort is empty, so in the loop below Try can only answer true
    // for a hit.
    if (!TextCandidates(APoint, UseZ, ASnap, OnCheckAbort, Near)) {
        AnyPartLine(*this, Try);
        return Found;
    }
    for (int I : Near)
        if (TGdrLine* L = Line(I); L && L->LineTexts() && Try(*L, *L->LineTexts()))
            break;
    return Found;
}

void TLines::AreaFindLineTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea,
                                         Integer ALay, bool InvisibleToo, TTexts*& FoundTexts) const
{
    const std::optional<TMainTextType> Type = StoredLineTextType(ATextType);
    if (!Type)
        return;
    ForEachPartLine(*this, [&](TGdrLine& L, TLineTexts& T) {
        // Hidden lines are left out even with InvisibleToo, which here reaches only the texts of
        // visible lines. The frame search AreaFindRefFrameTextsInsert differs: there the flag
        // admits hidden frames too.
        if (!L.Visible())
            return;
        if (*Type == tt_None)
            T.AreaFindTextsInsert(AArea, ALay, L.Lay(), InvisibleToo, FoundTexts);
        else
            T.AreaFindTextsTypeInsert(*Type, AArea, ALay, L.Lay(), InvisibleToo, FoundTexts);
    });
}

// ---- designations

void TLines::CheckAndInsertReferenceIDs(TReferenceIDs* AReferenceIDs)
{
    // All part line texts are handled before the first frame, so the store meets their
    // designations first. A frame that also has line texts takes part in both passes.
    ForEachPartLine(*this,
                    [&](TGdrLine&, TLineTexts& T) { T.CheckAndInsertReferenceID(AReferenceIDs); });
    ForEachRefFrame([&](TGdrLine&, IRefFrameLine& F) {
        F.CheckAndInsertReferenceID(AReferenceIDs);
        return false;
    });
}

void TLines::GetUsedReferenceIDs(TReferenceIDs* AReferenceIDs) const
{
    ForEachPartLine(*this, [&](TGdrLine&, TLineTexts& T) { T.GetUsedReferenceIDs(AReferenceIDs); });
    ForEachRefFrame([&](TGdrLine&, IRefFrameLine& F) {
        F.GetUsedReferenceIDs(AReferenceIDs);
        return false;
    });
}

bool TLines::ReferenceIDInUse(const TReferenceID* ARefID) const
{
    // The frames are walked only when no part line text uses the designation. Both visitors return
    // the test itself, so each walk ends at the first use.
    return AnyPartLine(*this,
                       [&](TGdrLine&, TLineTexts& T) { return T.ReferenceIDInUse(ARefID); }) ||
           ForEachRefFrame([&](TGdrLine&, IRefFrameLine& F) { return F.ReferenceIDInUse(ARefID); });
}
