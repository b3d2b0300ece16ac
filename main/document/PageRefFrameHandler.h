#pragma once

// The reference frames of the page a drawing context draws, and the designation that applies
// at a point of it.

#include "model/DrawControl.h"

#include <vector>

class TDocPage;
class TRefFrame;

class TRefFrameHandler : public TPageRefFrameHandler {
public:
    TRefFrameHandler();
    ~TRefFrameHandler() override;
    TRefFrameHandler(const TRefFrameHandler&) = delete;
    TRefFrameHandler& operator=(const TRefFrameHandler&) = delete;

    // Not owned; a frame that is freed leaves the list of every handler.
    const std::vector<TRefFrame*>& CurPageRefFrames() const { return FCurPageRefFrames; }
    TObjectRefID* CurPageRefID() const { return FCurPageRefID; }

    void Clear() override { FCurPageRefFrames.clear(); }
    bool HasRefFrames() const override { return !FCurPageRefFrames.empty(); }
    void SetCurPageRefID(TObjectRefID* APageRefID) override { FCurPageRefID = APageRefID; }
    void GetReferenceIDs(TObjectRefID* APageRefID, const TLines* Frames) override;
    // The page's designations and the frames among its lines.
    void Update(const TDocPage* APage);
    // Among the frames around APos (inside the outline, not on it) whose name has designations
    // other than ARefID: the first, replaced by a later one whose rectangle lies within its
    // own; its name's designations. The page's designations when none.
    TObjectRefID* GetPosRefID(const T3DLongPoint& APos, const TObjectRefID* ARefID) override;

    // A drawn frame joins the list once; an erased one leaves it.
    void AddRefFrame(TRefFrame* AFrame);
    void RemoveRefFrame(const TRefFrame* AFrame);
    // Every handler forgets AFrame (the frame is being freed).
    static void RefFrameFreed(const TRefFrame* AFrame);
    // Every handler that holds AOld as its page's designations takes ANew: the page's were
    // replaced, and a symbol drawn before the page's next paint asks for them.
    static void PageRefIDReplaced(const TObjectRefID* AOld, TObjectRefID* ANew);

private:
    std::vector<TRefFrame*> FCurPageRefFrames;
    TObjectRefID* FCurPageRefID = nullptr;
};
