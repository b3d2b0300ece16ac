// TLines: the reference frames among the lines, reached through IRefFrameLine.

#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/Texts.h"

namespace {

void AddFound(TLines*& FoundFrames, TGdrLine& AFrame)
{
    // The list is made only at the first match, so a caller that passed nil and still holds nil
    // afterwards knows that no frame matched. A list passed in is extended, never replaced.
    if (!FoundFrames)
        FoundFrames = new TLines;
    FoundFrames->Add(&AFrame);
}

} // namespace

bool TLines::ForEachRefFrame(const std::function<bool(TGdrLine&, IRefFrameLine&)>& AVisit) const
{
    for (int I = 0; I < Count(); ++I) {
        TGdrLine* L = Line(I);
        // Line gives nil for an entry that is no line, and that nil goes straight into AsRefFrame,
        // so the walk relies on AsRefFrame answering nil for it. AVisit runs only for a line that
        // is a frame.
        if (IRefFrameLine* F = AsRefFrame(L); F && AVisit(*L, *F))
            return true;
    }
    return false;
}

void TLines::FindRefFrames(TLines*& FoundFrames) const
{
    ForEachRefFrame([&](TGdrLine& L, IRefFrameLine&) {
        AddFound(FoundFrames, L);
        // Answering false keeps the walk going; true would end it after the first frame and leave
        // the rest uncollected.
        return false;
    });
}

void TLines::ReferenceIdFindRefFrames(const TReferenceID* ARefID, TLines*& FoundFrames) const
{
    ForEachRefFrame([&](TGdrLine& L, IRefFrameLine& F) {
        if (F.ReferenceIDInUse(ARefID))
            AddFound(FoundFrames, L);
        return false;
    });
}

void TLines::ReferenceIDsFindRefFrames(const TRefIDRec& ARefID, std::optional<TAspectKind> AAspect,
                                       TLines*& FoundFrames) const
{
    ForEachRefFrame([&](TGdrLine& L, IRefFrameLine& F) {
        if (F.ReferenceIDsInUse(ARefID, AAspect))
            AddFound(FoundFrames, L);
        return false;
    });
}

TGdrText* TLines::PosFindRefFrameText(const T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                      const TSnap& ASnap, Integer& FindLay, TGdrLine*& AFrame,
                                      const TAbortFunction& OnCheckAbort) const
{
    AFrame = nullptr;
    TGdrText* Found = nullptr;
    // Try answers true for a hit and also when the abort function asks to stop. Found tells the
    // two apart: it is set only on a hit, so an aborted search returns nil.
    const auto Try = [&](TGdrLine& L, IRefFrameLine& F) {
        if (!L.Visible() && FindLay != -1)
            return false;
        for (TGdrText* T : F.RefFrameTexts()) {
            if (T->NotSelectable() || !T->DisplayTheText() || T->IsBlank())
                continue;
            // A text on layer 0 is tested on its frame's layer: with the frame on layer 7, a text
            // on 0 is tested as 7, while a text on 3 stays on 3.
            const Byte Lay = T->Lay() == 0 ? L.Lay() : T->Lay();
            if (T->HitAtPoint(nullptr, APoint, UseZ, Lay, ALay, ASnap, FindLay)) {
                Found = T;
                AFrame = &L;
                return true;
            }
        }
        // Asked once per frame, after all its texts have missed. A hidden frame skipped above does
        // not reach this question.
        return OnCheckAbort && OnCheckAbort();
    };
    // The frames are among the lines the text grid names.
    std::vector<int> Near;
    if (!TextCandidates(APoint, UseZ, ASnap, OnCheckAbort, Near)) {
        ForEachRefFrame(Try);
        return Found;
    }
    for (int I : Near) {
        TGdrLine* L = Line(I);
        // Near also names ordinary lines that have texts close to the point, so each candidate is
        // checked for being a frame again. The indices ascend, which keeps the first hit the one a
        // full walk would find.
        if (IRefFrameLine* F = AsRefFrame(L); F && Try(*L, *F))
            break;
    }
    return Found;
}

void TLines::AreaFindRefFrameTextsInsert(const TLongBox& AArea, Integer ALay, bool InvisibleToo,
                                         TTexts*& FoundTexts) const
{
    ForEachRefFrame([&](TGdrLine& L, IRefFrameLine& F) {
        // InvisibleToo acts twice: here it admits hidden frames, and below it is handed on to each
        // text's own test.
        if (L.Visible() || InvisibleToo)
            for (TGdrText* T : F.RefFrameTexts())
                T->AreaFindTextInsert(AArea, ALay, L.Lay(), InvisibleToo, FoundTexts);
        return false;
    });
}
