// The page operations of the project document: numbering, inserting, removing, moving and
// swapping pages, chapters and used pages, finding pages and objects.

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageDataLink.h"
#include "document/PageReference.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QHash>

namespace {

// One step up in the last run of decimal digits: "9" -> "10", "A9" -> "A10", "12a" -> "13a".
String NextPageNumber(const String& ANumber)
{
    return IncrementCounterText(ANumber, true, ns10, 1, false);
}

// Passed to RenumberPages after a removal or a move. As that method stops at the first ordinary
// page whose number differs from the running one, the pages keep their numbers unless this very
// number comes up.
const String FirstRenumbered = QStringLiteral("X1");

} // namespace

// Checks the index only, not whether the slot holds a page. AOperation names the calling method in
// the error text.
TDocPage* TDrawing::CheckedPage(int AIndex, const char* AOperation) const
{
    if (AIndex < 0 || AIndex >= FPages->Count())
        throw EListError(QStringLiteral("%1: page index %2 is outside the %3 pages of the project")
                             .arg(QLatin1String(AOperation))
                             .arg(AIndex)
                             .arg(FPages->Count()));
    return FPages->Page(AIndex);
}

// Brings the index stored in each page back in line with its place in the list. Callers pass the
// lowest place that changed; a start at or past the end does nothing.
void TDrawing::SetPageIndexes(int AFirst)
{
    for (int I = std::max(AFirst, 0); I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I))
            P->SetPageIndex(I);
}

// Cuts the ties between the project and a page already taken out of the list. It does not free the
// page, and it must run before the page is deleted, because it still writes to it.
void TDrawing::ForgetPage(TDocPage* APage)
{
    ReleasePageFromSorters(APage);
    // No page reference may keep naming a page that left the project.
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I); P && P != APage) {
            TPageReference* R = P->PageReference();
            if (R->PrevMaster() == APage)
                R->SetPrevMaster(nullptr);
            if (R->NextSlave() == APage)
                R->SetNextSlave(nullptr);
        }
    // CheckInsertable refuses a page that has a drawing, so the owner must be cleared before the
    // page can be inserted again.
    APage->SetOwnerDrawing(nullptr);
    APage->SetPageIndex(0);
}

namespace {

// Run before anything is changed, so a refused page and the project stay as they were.
void CheckInsertable(const TDocPage* APage)
{
    if (!APage)
        throw EInvalidOpException(QStringLiteral("No page to insert"));
    if (APage->Drawing())
        throw EInvalidOpException(
            QStringLiteral("Page %1 already belongs to a project").arg(APage->PageNumber()));
}

} // namespace

void TDrawing::AddPage(TDocPage* APage)
{
    CheckInsertable(APage);
    // The count before Add is the place the page will get: in a project of 3 pages it becomes
    // index 3.
    APage->SetPageIndex(FPages->Count());
    APage->SetOwnerDrawing(this);
    FPages->Add(APage);
}

// AIndex may equal the page count, which appends. Inserting at 1 in a project of 3 pages gives the
// new page index 1 and moves the old pages 1 and 2 to 2 and 3.
void TDrawing::InsertPage(int AIndex, TDocPage* APage)
{
    CheckInsertable(APage);
    if (AIndex < 0 || AIndex > FPages->Count())
        throw EListError(QStringLiteral("InsertPage: index %1 is outside 0 to %2")
                             .arg(AIndex)
                             .arg(FPages->Count()));
    APage->SetPageIndex(AIndex);
    APage->SetOwnerDrawing(this);
    FPages->Insert(AIndex, APage);
    SetPageIndexes(AIndex + 1);
}

// Steps up the number of the nearest page before APageIndex that is no divider. With page "4" at
// index 0 and a divider at index 1, APageIndex 2 gives "5". Without such a page the number is "1".
// The last parameter has no effect.
void TDrawing::GetNewPageNumber(String& ANumber, int APageIndex, bool) const
{
    for (int I = std::min(APageIndex, FPages->Count()) - 1; I >= 0; --I) {
        const TDocPage* P = FPages->Page(I);
        if (P && P->PageFunction() != pf_Divider) {
            ANumber = NextPageNumber(P->PageNumber());
            return;
        }
    }
    ANumber = QStringLiteral("1");
}

// Resolves the clash after a page numbered APageNumber was put in front of FirstPage. If "3" was
// inserted before "3", "4" and "7", the first becomes "4", the next "5", and the run ends at "7",
// because the gap has absorbed the shift. Dividers with another number are passed over without
// ending the run.
void TDrawing::RenumberPages(const String& APageNumber, int FirstPage, int LastPage, bool)
{
    String Running = APageNumber;
    for (int I = std::max(FirstPage, 0); I <= LastPage && I < FPages->Count(); ++I) {
        TDocPage* P = FPages->Page(I);
        if (!P)
            continue;
        if (P->PageNumber() == Running) {
            Running = NextPageNumber(Running);
            P->SetPageNumber(Running);
        } else if (P->PageFunction() != pf_Divider) {
            return;
        }
    }
}

// Appends the page at the end of the project. Without RenumPage it gets the number "1", whatever
// numbers are already in use.
TDocPage* TDrawing::InsertNewPage(const String& ASizeName, TDocPageType APageType, double AScale,
                                  Integer ATextCorner, Integer AGrid, Integer AISOangle,
                                  const TPageReference* APageRef, bool RenumPage)
{
    String Number = QStringLiteral("1");
    if (RenumPage)
        GetNewPageNumber(Number, FPages->Count(), true);
    auto* P =
        new TDocPage(Number, ASizeName, APageType, AScale, static_cast<signed char>(ATextCorner),
                     AGrid, static_cast<int16_t>(AISOangle), FLocalAskData->Count(), APageRef);
    GiveNewPageDefaults(*P);
    AddPage(P);
    return P;
}

void TDrawing::GiveNewPageDefaults(TDocPage& APage)
{
    // What a load would complete: a page saved in this session reads back as it was saved.
    TDefsObject* D = Defs();
    APage.GiveMechLoadDBField(D ? D->MechLoadDBField() : String());
}

// APageNo counts from 1. With pages "1", "2" and "3" and APageNo 2, the new page takes "2" at
// index 1, and the old "2" and "3" become "3" and "4". Dividers take NewPageNumber as given, and
// neither they nor suffix pages push the following numbers on.
TDocPage* TDrawing::InsertNewPageAt(const String& ASizeName, TDocPageType APageType,
                                    TPageFunction APageFunction, double AScale, Integer ATextCorner,
                                    Integer AGrid, Integer AISOangle, int APageNo,
                                    const TPageReference* APageRef, const String& NewPageNumber,
                                    bool SuffixAdd)
{
    const bool Divider = APageFunction == pf_Divider;
    String Number;
    if (Divider)
        Number = NewPageNumber;
    else if (SuffixAdd)
        Number = FPages->GetAddPageSuffixPageNumber(APageType, APageFunction);
    else
        GetNewPageNumber(Number, APageNo - 1, true);
    auto P = std::make_unique<TDocPage>(
        Number, ASizeName, APageType, AScale, static_cast<signed char>(ATextCorner), AGrid,
        static_cast<int16_t>(AISOangle), FLocalAskData->Count(), APageRef);
    P->SetPageFunction(APageFunction);
    GiveNewPageDefaults(*P);
    // InsertPage throws on a bad index, so the smart pointer keeps the page until the insertion
    // has succeeded.
    InsertPage(APageNo - 1, P.get());
    TDocPage* R = P.release();
    if (!SuffixAdd && !Divider)
        RenumberPages(Number, APageNo, FPages->Count() - 1, true);
    return R;
}

// KeepPageNo leaves the new page its number, KeepProjectPageNos leaves the following pages theirs.
void TDrawing::InsertPageAt(TDocPage* NewPage, int APageIndex, bool KeepPageNo,
                            bool KeepProjectPageNos)
{
    String Number;
    GetNewPageNumber(Number, APageIndex, false);
    CheckInsertable(NewPage);
    if (!KeepPageNo)
        NewPage->SetPageNumber(Number);
    InsertPage(APageIndex, NewPage);
    // The following pages are renumbered only when the page really bears the next number in
    // sequence; a kept number that differs causes no clash to resolve here.
    if (!KeepProjectPageNos && NewPage->PageNumber() == Number)
        RenumberPages(Number, APageIndex + 1, FPages->Count() - 1, true);
}

void TDrawing::InsertPages(TDocPages* NewPages, bool KeepPageNos)
{
    // FPageIndex counts from 1, so the pages go in front of the current one: 3 gives index 2. An
    // FPageIndex of 0 also gives 0.
    int Index = std::max(FPageIndex - 1, 0);
    for (int I = 0; NewPages && I < NewPages->Count(); ++I, ++Index) {
        TDocPage* P = NewPages->Page(I);
        if (KeepPageNos || P->PageFunction() == pf_Divider)
            InsertPage(Index, P);
        else
            InsertPageAt(P, Index, false, true);
    }
}

// Inserts a page that comes from outside this project, then merges its reference IDs and library
// types into the project's own collections. The later steps work on a page that is already in the
// list.
void TDrawing::InsertAlienPageAt(TDocPage* P, int APageIndex, const String& APageNumber,
                                 const TStrings* AskData, bool SuffixAdd, bool NoRenamePages,
                                 IPageDataLink* DataLink)
{
    CheckInsertable(P);
    // Checked first, so a refused page keeps its number.
    if (APageIndex < 0 || APageIndex > FPages->Count())
        throw EListError(QStringLiteral("InsertAlienPageAt: index %1 is outside 0 to %2")
                             .arg(APageIndex)
                             .arg(FPages->Count()));
    if (P->PageFunction() == pf_Divider) {
        if (!IsBlank(APageNumber))
            P->SetPageNumber(APageNumber);
        InsertPage(APageIndex, P);
    } else if (!IsBlank(APageNumber) || NoRenamePages) {
        if (!IsBlank(APageNumber))
            P->SetPageNumber(APageNumber);
        InsertPageAt(P, APageIndex, true, true);
    } else {
        if (SuffixAdd)
            P->SetPageNumber(FPages->GetAddPageSuffixPageNumber(P->PageType(), P->PageFunction()));
        // SuffixAdd has already set the number, so it is kept. Otherwise InsertPageAt assigns the
        // next one, and PageSuffixAdd() decides whether the following pages keep theirs.
        InsertPageAt(P, APageIndex, SuffixAdd, PageSuffixAdd());
    }
    if (P->ReferenceID())
        FReferenceIDs->MergeReferenceID(P->ReferenceID());
    if (DataLink)
        DataLink->LinkPageDataFields(P);
    if (P->Symbols() && P->Symbols()->Count() > 0) {
        P->Symbols()->CheckAndInsertReferenceIDs(FReferenceIDs.get());
        P->Symbols()->CheckAndInsertLibTypes(FLibTypes.get(), DataLink);
    }
    if (FComponents)
        FComponents->CheckAndInsertReferenceIDs(FReferenceIDs.get());
    if (P->Lines())
        P->Lines()->CheckAndInsertReferenceIDs(FReferenceIDs.get());
    // Page headers are fetched by the numbers 1 and 2, apart from the symbol list handled above.
    for (int H : {1, 2})
        if (TGdrSymbol* Header = P->GetPageHeaders(H))
            Header->CheckAndInsertLibType(FLibTypes.get(), DataLink);
    AdjustUserDataCount(P, AskData);
    P->SetPageTime(CurrentPackedTime());
}

void TDrawing::InsertAlienPages(const String& APageNumber, TDocPages* NewPages,
                                const TStrings* AskData, bool SuffixAdd, bool NoRenamePages,
                                IPageDataLink* DataLink)
{
    int Index = std::max(FPageIndex - 1, 0);
    String Number = APageNumber;
    for (int I = 0; NewPages && I < NewPages->Count(); ++I, ++Index) {
        // The first page takes APageNumber itself and the others count on from it: "5" gives "5",
        // "6", "7". Dividers use up a number too. A blank number stays blank, which leaves the
        // choice to InsertAlienPageAt.
        if (I > 0 && !IsBlank(Number))
            Number = NextPageNumber(Number);
        InsertAlienPageAt(NewPages->Page(I), Index, Number, AskData, SuffixAdd, NoRenamePages,
                          DataLink);
    }
}

// Makes page APageNo, counted from 1, the current one and appends it first if it is the next after
// the last. In a project of 4 pages, 5 appends and 6 returns with CurPage unchanged.
void TDrawing::NewPage(const String& ASizeName, TDocPageType APageType, double AScale,
                       Integer ATextCorner, Integer AGrid, Integer AISOangle, int APageNo,
                       const TPageReference* APageRef, bool RenumPage, TDocPage*& CurPage)
{
    if (APageNo < 1 || APageNo > FPages->Count() + 1)
        return;
    if (APageNo == FPages->Count() + 1)
        InsertNewPage(ASizeName, APageType, AScale, ATextCorner, AGrid, AISOangle, APageRef,
                      RenumPage);
    FPageIndex = APageNo;
    CurPage = FPages->Page(APageNo - 1);
}

void TDrawing::NewPages(const String& ASizeName, TDocPageType APageType, double AScale,
                        Integer ATextCorner, Integer AGrid, Integer AISOangle, int APageNo,
                        const TPageReference* APageRef, bool RenumPages, TDocPage*& CurPage)
{
    if (APageNo < 1)
        throw EListError(QStringLiteral("NewPages: page %1 is below 1").arg(APageNo));
    // NewPage can append only the next page, so the gap is filled one by one: from 2 pages to
    // APageNo 5 it is called for 3, 4 and 5.
    for (int No = FPages->Count() + 1; No <= APageNo; ++No)
        NewPage(ASizeName, APageType, AScale, ATextCorner, AGrid, AISOangle, No, APageRef,
                RenumPages, CurPage);
    CurPage = FPages->Page(APageNo - 1);
}

// Without DisposeIt the page lives on and belongs to the caller.
void TDrawing::RemovePage(TDocPage* APage, bool DisposeIt)
{
    const int Index = APage ? FPages->IndexOf(APage) : -1;
    if (Index < 0)
        throw EListError(QStringLiteral("RemovePage: page %1 is not a page of the project")
                             .arg(APage ? APage->PageNumber() : QStringLiteral("(none)")));
    FPages->Extract(APage);
    // Must come before the delete, since ForgetPage still uses the page.
    ForgetPage(APage);
    if (DisposeIt)
        delete APage;
    // When the last page was removed, no other page has changed its place.
    if (Index < FPages->Count()) {
        RenumberPages(FirstRenumbered, Index, FPages->Count() - 1, true);
        SetPageIndexes(Index);
    }
}

void TDrawing::RemovePages(TDocPages* APages, bool DisposeThem)
{
    if (!APages)
        return;
    // Places are looked up once, so removing many pages stays linear.
    QHash<const TDocPage*, int> Place;
    for (int I = 0; I < FPages->Count(); ++I)
        Place.insert(FPages->Page(I), I);
    int First = -1;
    int Lowest = -1;
    std::vector<TDocPage*> Removed;
    for (int I = 0; I < APages->Count(); ++I) {
        TDocPage* P = APages->Page(I);
        const auto It = Place.find(P);
        // Skips pages that are not in the project and pages named twice: the first mention has set
        // the slot to null, so it no longer matches P.
        if (!P || It == Place.end() || FPages->GetItemAsPointer(*It) != P)
            continue;
        if (First < 0)
            First = *It;
        Lowest = Lowest < 0 ? *It : std::min(Lowest, *It);
        // Slots are emptied rather than removed, so the places stored in the hash stay valid until
        // Pack closes the gaps.
        FPages->SetItemAsPointer(*It, nullptr);
        Removed.push_back(P);
    }
    FPages->Pack();
    for (TDocPage* P : Removed)
        ForgetPage(P);
    if (DisposeThem) {
        // The caller's list must not keep the pages freed here.
        for (int I = 0; I < APages->Count(); ++I)
            if (TObject* O = APages->GetItemAsPointer(I);
                O && std::find(Removed.begin(), Removed.end(), O) != Removed.end())
                APages->SetItemAsPointer(I, nullptr);
        APages->Pack();
        for (TDocPage* P : Removed)
            delete P;
    }
    if (First < 0)
        return;
    RenumberPages(FirstRenumbered, First, FPages->Count() - 1, true);
    // Every page behind the lowest place moved, whichever page was named first.
    SetPageIndexes(Lowest);
}

// Both indexes are checked before the list is touched. Only the pages between the two places
// shift, so the stored indexes are refreshed from the lower one.
void TDrawing::MovePage(int OldIndex, int NewIndex)
{
    CheckedPage(OldIndex, "MovePage");
    CheckedPage(NewIndex, "MovePage");
    FPages->Move(OldIndex, NewIndex);
    if (OldIndex < NewIndex)
        RenumberPages(FirstRenumbered, OldIndex, NewIndex - 1, true);
    else
        RenumberPages(FirstRenumbered, NewIndex + 1, OldIndex, true);
    SetPageIndexes(std::min(OldIndex, NewIndex));
}

// Moves a block of ACount pages. Unlike MovePage it renumbers nothing: the pages carry their
// numbers along, and only their indexes are refreshed.
void TDrawing::MovePages(int OldIndex, int NewIndex, int ACount)
{
    if (OldIndex == NewIndex || ACount <= 0)
        return;
    CheckedPage(OldIndex, "MovePages");
    CheckedPage(OldIndex + ACount - 1, "MovePages");
    CheckedPage(NewIndex, "MovePages");
    if (OldIndex < NewIndex) {
        if (OldIndex + ACount >= NewIndex)
            return;
        // The block ends at NewIndex in its old order: one rotation of the slots between.
        void** L = FPages->List();
        // Pages A B C D E with OldIndex 0, ACount 2 and NewIndex 3 become C D A B E.
        std::rotate(L + OldIndex, L + OldIndex + ACount, L + NewIndex + 1);
    } else {
        void** L = FPages->List();
        // Moving back, the block starts at NewIndex: A B C D E with OldIndex 3, ACount 2 and
        // NewIndex 1 becomes A D E B C.
        std::rotate(L + NewIndex, L + OldIndex, L + OldIndex + ACount);
    }
    SetPageIndexes(std::min(OldIndex, NewIndex));
}

// The pages trade places and then numbers, so the sequence of numbers along the project stays the
// same: if "3" stood at index 2, the page that arrives there is numbered "3".
void TDrawing::SwapPages(int Index1, int Index2)
{
    TDocPage* P1 = CheckedPage(Index1, "SwapPages");
    TDocPage* P2 = CheckedPage(Index2, "SwapPages");
    FPages->Exchange(Index1, Index2);
    P1->SetPageIndex(Index2);
    P2->SetPageIndex(Index1);
    const String N1 = P1->PageNumber();
    P1->SetPageNumber(P2->PageNumber());
    P2->SetPageNumber(N1);
}

void TDrawing::SetPageFunction(TPageFunction AFunction)
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I))
            P->SetPageFunction(AFunction);
}

// ---- chapters and used pages

bool TDrawing::PageIsUsed(const TDocPage* APage) const
{
    return APage && !APage->Empty() && !APage->ExcludeUsedCount() &&
           APage->PageFunction() != pf_Divider;
}

namespace {

bool IsDivider(const TDocPage* P)
{
    return P && P->PageFunction() == pf_Divider;
}

} // namespace

// The search starts beside APageIndex, so that page itself is never the answer; -1 means there is
// none. Unlike PageIsUsed it ignores ExcludeUsedCount, and it accepts dividers unless
// ExcludeChapters is set.
int TDrawing::NextUsedPage(int APageIndex, bool SearchForward, bool ExcludeChapters) const
{
    if (APageIndex < 0)
        return -1;
    const int Step = SearchForward ? 1 : -1;
    for (int I = APageIndex + Step; I >= 0 && I < FPages->Count(); I += Step) {
        const TDocPage* P = FPages->Page(I);
        if (P && !P->Empty() && !(ExcludeChapters && IsDivider(P)))
            return I;
    }
    return -1;
}

// Dividers that are not empty count here, in contrast to UsedPagesInChapter.
int TDrawing::UsedPages() const
{
    int N = 0;
    for (int I = 0; I < FPages->Count(); ++I) {
        const TDocPage* P = FPages->Page(I);
        if (P && !P->Empty() && !P->ExcludeUsedCount())
            ++N;
        // Tested after counting, so the page marked as the last used one is still included.
        if (P && P->MarkedAsLastUsedPage())
            break;
    }
    return N;
}

// Counts back from AIndex to the divider, then forward to the next one. With dividers at 0 and 4
// and used pages between, AIndex 2 gives 2 + 1 = 3. For AIndex 0 the first loop stops at once and
// the second counts all 3.
int TDrawing::UsedPagesInChapter(int AIndex) const
{
    CheckedPage(AIndex, "UsedPagesInChapter");
    int N = 0;
    for (int I = AIndex; I >= 0; --I) {
        const TDocPage* P = FPages->Page(I);
        if (IsDivider(P))
            break;
        N += PageIsUsed(P);
    }
    for (int I = AIndex + 1; I < FPages->Count(); ++I) {
        const TDocPage* P = FPages->Page(I);
        if (IsDivider(P))
            break;
        N += PageIsUsed(P);
    }
    return N;
}

int TDrawing::FirstLastUsedPagesInChapter(bool AFirst, int AIndex) const
{
    const TDocPage* Start = CheckedPage(AIndex, "FirstLastUsedPagesInChapter");
    // Runs to the next divider or the end of the project and remembers the latest used page; -1 if
    // there was none.
    const auto LastUsedFrom = [&](int AFrom) {
        int R = -1;
        for (int I = AFrom; I < FPages->Count() && !IsDivider(FPages->Page(I)); ++I)
            if (PageIsUsed(FPages->Page(I)))
                R = I;
        return R;
    };
    if (IsDivider(Start)) {
        if (AFirst)
            return AIndex + 1 < FPages->Count() && !IsDivider(FPages->Page(AIndex + 1)) ? AIndex + 1
                                                                                        : -1;
        return LastUsedFrom(AIndex + 1);
    }
    if (!AFirst)
        return LastUsedFrom(AIndex);
    int R = -1;
    // Walking back, each used page replaces the one found before, so the lowest index in the
    // chapter remains.
    for (int I = AIndex; I >= 0 && !IsDivider(FPages->Page(I)); --I)
        if (PageIsUsed(FPages->Page(I)))
            R = I;
    return R;
}

// A divider is its own chapter page. Pages in front of the first divider belong to no chapter and
// give -1.
int TDrawing::FindChapterPage(int AIndex) const
{
    CheckedPage(AIndex, "FindChapterPage");
    for (int I = AIndex; I >= 0; --I)
        if (IsDivider(FPages->Page(I)))
            return I;
    return -1;
}

// A divider yields the pages up to the next divider, any other page a list with just itself. The
// list is newly made and passes to the caller.
void TDrawing::FindChapterPages(int AIndex, TDocPages*& APages) const
{
    APages = nullptr;
    if (AIndex < 0 || AIndex >= FPages->Count())
        return;
    TDocPage* P = FPages->Page(AIndex);
    if (!IsDivider(P)) {
        APages = new TDocPages(nullptr);
        APages->Add(P);
        return;
    }
    for (int I = AIndex + 1; I < FPages->Count() && !IsDivider(FPages->Page(I)); ++I) {
        // Made only when a page turns up, so a chapter without pages gives null instead of an
        // empty list.
        if (!APages)
            APages = new TDocPages(nullptr);
        APages->Add(FPages->Page(I));
    }
}

bool TDrawing::MechanicalPageInDrawing() const
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (const TDocPage* P = FPages->Page(I); P && P->NormalGroundPlane())
            return true;
    return false;
}

// Finds the page that holds the master data for a list page and creates that data if it is
// missing, so a call can change the project. List types not named here give null.
TDocPage* TDrawing::GetMasterPage(int AIndex)
{
    TDocPage* P = CheckedPage(AIndex, "GetMasterPage");
    const TPageFunction Type = P->ListPageType();
    switch (Type) {
    case pf_Unit:
        // A unit page is always its own master, so no earlier page is looked at.
        P->SetMasterPage(true);
        break;
    case pf_Index:
    case pf_Part:
    case pf_Comp:
    case pf_Term:
    case pf_Cable:
    case pf_PLC: {
        TDocPage* First = P;
        // Goes back through the unbroken run of pages of the same type to the nearest one marked
        // as master, or else to the start of the run. With cable pages at 3 to 6 and 4 marked,
        // AIndex 6 gives page 4; with none marked it gives page 3.
        for (int I = AIndex; I >= 0 && FPages->Page(I)->ListPageType() == Type; --I) {
            First = FPages->Page(I);
            if (First->MasterPage())
                break;
        }
        P = First;
        break;
    }
    default:
        return nullptr;
    }
    if (!P->MasterData())
        P->CreateMasterData();
    return P;
}

// ---- finding

int TDrawing::PointerFindPage(const TObject* APointer) const
{
    return APointer ? FPages->IndexOf(APointer) : -1;
}

TDocPage* TDrawing::PointerFindSymbol(const TGdrSymbol* ASymbol) const
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I); P && P->SymbolFound(ASymbol))
            return P;
    return nullptr;
}

TDocPage* TDrawing::PointerFindLine(const TGdrLine* ALine) const
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I); P && P->Lines() && P->Lines()->IndexOf(ALine) >= 0)
            return P;
    return nullptr;
}

// Looks only in the Texts() list of each page, so a text that belongs to a symbol alone gives
// null.
TDocPage* TDrawing::PointerFindText(const TGdrText* AText) const
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I); P && P->Texts() && P->Texts()->IndexOf(AText) >= 0)
            return P;
    return nullptr;
}

// Returns the first page whose text equals AText exactly; an empty AText therefore matches the
// first page where that text is empty.
int TDrawing::CompTextFindPage(TMainTextType ATextType, const String& AText) const
{
    for (int I = 0; I < FPages->Count(); ++I)
        if (const TDocPage* P = FPages->Page(I); P && P->GetPageCompText(ATextType) == AText)
            return I;
    return -1;
}

int TDrawing::PageNumberFindPage(const String& ANumber, bool ExclDividers, bool CheckRefIDs) const
{
    return FPages->PageNumberFindPage(ANumber, ExclDividers, CheckRefIDs);
}

int TDrawing::FindFirstPageOfType(TDocPageType AType) const
{
    return FPages->FindFirstPageOfType(AType);
}

// Null means that no page has this type; otherwise the caller receives a new list.
TDocPages* TDrawing::TypeFindPages(TDocPageType APageType) const
{
    TDocPages* R = nullptr;
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I); P && P->PageType() == APageType) {
            if (!R)
                R = new TDocPages(nullptr);
            R->Add(P);
        }
    return R;
}
