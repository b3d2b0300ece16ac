// The frames of the page being drawn and the designation at a point.

#include "document/PageRefFrameHandler.h"

#include "document/DocPage.h"
#include "document/RefFrame.h"
#include "model/Lines.h"

#include <algorithm>
#include <mutex>

namespace {

// Every live handler, so that a freed frame can leave their lists. Draw controls are
// made on the band pool's threads too (PDF pages), so the list takes a lock.
std::vector<TRefFrameHandler*>& LiveHandlers()
{
    static std::vector<TRefFrameHandler*> Handlers;
    return Handlers;
}

std::mutex& LiveHandlersLock()
{
    static std::mutex Lock;
    return Lock;
}

// Inner lies within Outer; edges may coincide.
bool RectWithin(const TLongRect& Inner, const TLongRect& Outer)
{
    return Inner.Left >= Outer.Left && Inner.Right <= Outer.Right && Inner.Bottom >= Outer.Bottom &&
           Inner.Top <= Outer.Top;
}

} // namespace

TRefFrameHandler::TRefFrameHandler()
{
    std::lock_guard Guard(LiveHandlersLock());
    LiveHandlers().push_back(this);
}

TRefFrameHandler::~TRefFrameHandler()
{
    std::lock_guard Guard(LiveHandlersLock());
    auto& H = LiveHandlers();
    H.erase(std::remove(H.begin(), H.end(), this), H.end());
}

void TRefFrameHandler::RefFrameFreed(const TRefFrame* AFrame)
{
    std::lock_guard Guard(LiveHandlersLock());
    for (TRefFrameHandler* H : LiveHandlers())
        H->RemoveRefFrame(AFrame);
}

void TRefFrameHandler::PageRefIDReplaced(const TObjectRefID* AOld, TObjectRefID* ANew)
{
    std::lock_guard Guard(LiveHandlersLock());
    for (TRefFrameHandler* H : LiveHandlers()) {
        if (AOld && H->FCurPageRefID == AOld)
            H->FCurPageRefID = ANew;
    }
}

void TRefFrameHandler::AddRefFrame(TRefFrame* AFrame)
{
    if (AFrame && std::find(FCurPageRefFrames.begin(), FCurPageRefFrames.end(), AFrame) ==
                      FCurPageRefFrames.end())
        FCurPageRefFrames.push_back(AFrame);
}

void TRefFrameHandler::RemoveRefFrame(const TRefFrame* AFrame)
{
    std::erase(FCurPageRefFrames, AFrame);
}

void TRefFrameHandler::GetReferenceIDs(TObjectRefID* APageRefID, const TLines* Frames)
{
    FCurPageRefID = APageRefID;
    FCurPageRefFrames.clear();
    if (!Frames)
        return;
    for (int I = 0; I < Frames->Count(); ++I)
        if (auto* F = dynamic_cast<TRefFrame*>(Frames->Line(I)))
            FCurPageRefFrames.push_back(F);
}

void TRefFrameHandler::Update(const TDocPage* APage)
{
    if (APage)
        GetReferenceIDs(APage->ReferenceID(), APage->Lines());
    else
        GetReferenceIDs(nullptr, nullptr);
}

TObjectRefID* TRefFrameHandler::GetPosRefID(const T3DLongPoint& APos, const TObjectRefID* ARefID)
{
    const TRefFrame* Best = nullptr;
    TLongRect BestRect{};
    const TLongPoint P{APos.X, APos.Y};
    for (const TRefFrame* F : FCurPageRefFrames) {
        const TNameText* N = F->Name();
        if (!N || N->ReferenceID() == ARefID)
            continue;
        TLongRect R = EmptyLongRect();
        F->LineLongRect(R);
        // The rectangle is the cheap test; the outline decides.
        if (!PointInLongRect(R, P) || !PointInLinePolygon(APos, F))
            continue;
        if (!Best || RectWithin(R, BestRect)) {
            Best = F;
            BestRect = R;
        }
    }
    return Best ? Best->Name()->ReferenceID() : FCurPageRefID;
}
