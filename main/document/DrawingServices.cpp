// Project-wide services of the project document: page times, names of page kinds and the
// writers of its owned parts.

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/PageNames.h"
#include "model/ApplicationData.h"
#include "symbols/ContactRef.h"
#include "symbols/LibType.h"

namespace {

// Swaps AValue (a fresh AMake() when nil) into AField and gives the replaced object back.
template <class T, class F>
std::unique_ptr<T> Replace(std::unique_ptr<T>& AField, std::unique_ptr<T> AValue, F&& AMake)
{
    // Nil stands for a fresh default object, so a field is never left nil by a setter. Other
    // methods count on this: ZipComment, for one, reads FComments without a check.
    if (!AValue)
        AValue = AMake();
    // After the swap AValue holds the former object, and returning it makes the caller its owner.
    // A caller that ignores the result destroys the old object at once, so pointers into it must
    // not be kept.
    AField.swap(AValue);
    return AValue;
}

// The list setters below share this form, in which nil becomes an empty TStringList.
std::unique_ptr<TStringList> ReplaceList(std::unique_ptr<TStringList>& AField,
                                         std::unique_ptr<TStringList> AValue)
{
    return Replace(AField, std::move(AValue), [] { return std::make_unique<TStringList>(); });
}

} // namespace

// Follows the rule of Replace: the new object is taken over, nil gives a new list made with 50,
// and the previous types go back to the caller.
std::unique_ptr<TLibTypes> TDrawing::SetLibTypes(std::unique_ptr<TLibTypes> Value)
{
    return Replace(FLibTypes, std::move(Value), [] { return std::make_unique<TLibTypes>(50); });
}

std::unique_ptr<TApplicationData>
TDrawing::SetApplicationData(std::unique_ptr<TApplicationData> Value)
{
    return Replace(FApplicationData, std::move(Value),
                   [] { return std::make_unique<TApplicationData>(); });
}

std::unique_ptr<TReferenceIDs> TDrawing::SetReferenceIDs(std::unique_ptr<TReferenceIDs> Value)
{
    // The default object is made with true, which a replacement made elsewhere doesn't get from
    // here.
    return Replace(FReferenceIDs, std::move(Value),
                   [] { return std::make_unique<TReferenceIDs>(true); });
}

std::unique_ptr<TContactRefData> TDrawing::SetContactRef(std::unique_ptr<TContactRefData> Value)
{
    return Replace(FContactRef, std::move(Value),
                   [] { return std::make_unique<TContactRefData>(); });
}

std::unique_ptr<TStringList> TDrawing::SetComments(std::unique_ptr<TStringList> Value)
{
    return ReplaceList(FComments, std::move(Value));
}

std::unique_ptr<TStringList> TDrawing::SetJoinSymbols(std::unique_ptr<TStringList> Value)
{
    return ReplaceList(FJoinSymbols, std::move(Value));
}

std::unique_ptr<TStringList> TDrawing::SetLayNames(std::unique_ptr<TStringList> Value)
{
    return ReplaceList(FLayNames, std::move(Value));
}

std::unique_ptr<TStringList> TDrawing::SetPageHeaders1(std::unique_ptr<TStringList> Value)
{
    return ReplaceList(FPageHeaders1, std::move(Value));
}

std::unique_ptr<TStringList> TDrawing::SetPageHeaders2(std::unique_ptr<TStringList> Value)
{
    return ReplaceList(FPageHeaders2, std::move(Value));
}

std::unique_ptr<TStringList> TDrawing::SetSignalNames(std::unique_ptr<TStringList> Value)
{
    return ReplaceList(FSignalNames, std::move(Value));
}

std::unique_ptr<TStringList> TDrawing::SetSignalSymbols(std::unique_ptr<TStringList> Value)
{
    return ReplaceList(FSignalSymbols, std::move(Value));
}

// ---- page times

void TDrawing::SetPagesTime()
{
    // The time is read once before the loop, so all pages get the same stamp even if the clock
    // moves on during the walk.
    const Integer Now = CurrentPackedTime();
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I))
            P->SetPageTime(Now);
}

void TDrawing::SetPagesSaved(Integer AFileTime)
{
    // The flag is only ever set here, never cleared. A page that isn't later than the file keeps
    // whatever state it had.
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I); P && FileTimeLater(P->PageTime(), AFileTime))
            P->SetChangedInSeccion(true);
}

// Puts the project and its pages on one common time, overwriting the page times that SetPagesSaved
// compares with a file time.
void TDrawing::SetProjectInitTime(Integer Value)
{
    FInitTime = Value;
    FFileTime = Value;
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I)) {
            P->SetInitTime(Value);
            P->SetPageTime(Value);
        }
}

// ---- names of page kinds

String TDrawing::PageTypeCaption(TPageFunction APageFunction)
{
    // The leading :: selects the free function. Without it the name would resolve to this method,
    // which would call itself without end. The same holds for PageFunctionBoxCaption.
    return ::PageTypeCaption(APageFunction);
}

String TDrawing::PageFunctionBoxCaption(int AIndex)
{
    return ::PageFunctionBoxCaption(AIndex);
}

// ---- page list operations

void TDrawing::CheckJoins(bool Repare)
{
    FPages->CheckJoins(Repare);
}

int TDrawing::M_SetPageHeaderState(int AHeaderIndex, const String& AName, Integer AState)
{
    // The page list does the work and its result is returned unchanged.
    return FPages->M_SetPageHeaderState(AHeaderIndex, AName, AState);
}
