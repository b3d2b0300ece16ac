/*
 * Keeps a project's pages in order and answers questions over all of them: search by number, type,
 * designation or text, free numbers for new pages, and changes made in bulk. Nearly all methods
 * walk the list through Page(), which passes null entries on as null, so each loop skips them. A
 * list with an owner reports pages that come and go to that drawing through ObjectNotify; a list
 * without one stays silent. The symbol searches hand one result pointer from page to page, and the
 * text searches share FindOnPages, which decides on page entries and sorting. Numbers for new
 * pages come from the set of numbers in use plus a counter.
 */
#include "document/DocPages.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/TextUtils.h"
#include "model/Joins.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"

#include <QSet>

// The page type counts only for pf_Normal; with another function the code depends on the function
// alone. AIsMaster changes nothing but the case, and only for codes that go through List: pf_Index
// gives "IND" for a master and "ind" otherwise, while pf_Unit gives "DTL" both times. A function
// without a case yields an empty string.
String PageTypeFunctionCode(bool AIsMaster, TDocPageType APageType, TPageFunction APageFunction)
{
    if (APageFunction == pf_Normal) {
        switch (APageType) {
        case pt_Schematic:
            return QStringLiteral("DIA");
        case pt_GroundPlane:
            return QStringLiteral("GRP");
        case pt_ISOmetric:
        case pt_SemiISO:
            return QStringLiteral("ISO");
        default:
            return QStringLiteral("IGN");
        }
    }
    const auto List = [AIsMaster](const char* ACode) {
        const String C = QString::fromLatin1(ACode);
        return AIsMaster ? C : C.toLower();
    };
    switch (APageFunction) {
    case pf_Ignore:
        return QStringLiteral("IGN");
    case pf_Unit:
        return QStringLiteral("DTL");
    case pf_Index:
        return List("IND");
    case pf_Part:
        return List("STK");
    case pf_Power:
        return QStringLiteral("FOR");
    case pf_Comp:
        return List("KOM");
    case pf_Term:
        return List("KLM");
    case pf_Cable:
        return List("KAB");
    case pf_PLC:
        return List("PLC");
    case pf_Net:
        return List("FRB");
    case pf_Ostrell:
        return QStringLiteral("KLP");
    case pf_CablePlan:
        return QStringLiteral("KAP");
    case pf_Divider:
        return QStringLiteral("FAN");
    case pf_ConnPlan:
        return QStringLiteral("FBP");
    case pf_SymbolDoc:
        return QStringLiteral("SYM");
    case pf_Conns:
        return QStringLiteral("TIL");
    default:
        return String();
    }
}

TDocPages::TDocPages(TDrawing* AOwner) : TObjectList(100), FOwner(AOwner) {}

TDocPages::~TDocPages()
{
    // Must run here and not be left to the base destructor: once this destructor has ended, a
    // virtual ObjectNotify call reaches only the base version and the owner would not hear of it.
    ReleaseEntries();
}

void TDocPages::ObjectNotify(TObject* Item, TListNotification Action)
{
    TObjectList::ObjectNotify(Item, Action);
    if (!FOwner)
        return;
    // The cast also yields null for a null entry, so neither that nor an object of another class
    // is reported to the drawing.
    auto* P = dynamic_cast<TDocPage*>(Item);
    if (!P)
        return;
    // Any action other than lnAdded counts as the page leaving.
    if (Action == lnAdded)
        FOwner->PageAdded(P);
    else
        FOwner->PageRemoved(P);
}

TDocPage* TDocPages::Page(int AIndex) const
{
    TObject* O = GetItemAsPointer(AIndex);
    if (!O)
        return nullptr;
    auto* P = dynamic_cast<TDocPage*>(O);
    if (!P)
        throw EInvalidCast(QStringLiteral("Entry %1 of the page list is no page").arg(AIndex));
    return P;
}

TDocPages* TDocPages::Copy() const
{
    // The unique_ptr frees the half-filled list if copying a page throws; release() then hands the
    // list to the caller, who owns it. Null entries are not carried over, so an index in the copy
    // can be lower than in this list.
    auto R = std::make_unique<TDocPages>(FOwner);
    for (int I = 0; I < Count(); ++I)
        if (const TDocPage* P = Page(I))
            R->Add(P->Copy());
    return R.release();
}

void TDocPages::SetProcessed()
{
    for (int I = 0; I < Count(); ++I)
        if (TDocPage* P = Page(I))
            P->SetProcessed(true);
}

void TDocPages::ClearProcessed(bool PagesOnly)
{
    for (int I = 0; I < Count(); ++I)
        if (TDocPage* P = Page(I)) {
            // The page's own mark goes in both cases; PagesOnly only decides whether the page's
            // ClearProcessed runs as well.
            P->SetProcessed(false);
            if (!PagesOnly)
                P->ClearProcessed();
        }
}

void TDocPages::ClearSymbolsProcessed()
{
    for (int I = 0; I < Count(); ++I)
        if (TDocPage* P = Page(I))
            P->ClearSymbolsProcessed();
}

int TDocPages::PageNumberFindPage(const String& ANumber, bool ExclDividers, bool CheckRefIDs) const
{
    // Both passes share this loop and differ only in how a page's number is written, so
    // ExclDividers holds for both.
    const auto Find = [&](const std::function<String(const TDocPage&)>& ANumberOf) {
        for (int I = 0; I < Count(); ++I) {
            const TDocPage* P = Page(I);
            if (P && !(ExclDividers && P->PageFunction() == pf_Divider) && ANumberOf(*P) == ANumber)
                return I;
        }
        return -1;
    };
    // The plain number is tried on the whole list first, so a page further down with exactly this
    // number wins over an earlier one that matches only with its designation.
    const int Found = Find([](const TDocPage& P) { return P.PageNumber(); });
    if (Found >= 0 || !CheckRefIDs)
        return Found;
    const TReferenceIDs* Store = FOwner ? FOwner->ReferenceIDs() : nullptr;
    const TRefIDSyntax Syntax = Store ? Store->Syntax() : DefaultRefIDSyntax();
    return Find([&Syntax](const TDocPage& P) { return P.GetPageNumberRefBet(Syntax); });
}

int TDocPages::FindFirstPageOfType(TDocPageType AType) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TDocPage* P = Page(I); P && P->PageType() == AType)
            return I;
    return -1;
}

int TDocPages::PageReferenceIDsFindPage(const String& ARefBet, const TRefIDSyntax& ASyntax) const
{
    for (int I = 0; I < Count(); ++I) {
        const TDocPage* P = Page(I);
        if (!P)
            continue;
        const TObjectRefID* R = P->ReferenceID();
        // A page without a designation compares as an empty string, so an empty ARefBet can find
        // such a page.
        if ((R ? R->GetTotalRefName(String(), NameListFormat(), ASyntax) : String()) == ARefBet)
            return I;
    }
    return -1;
}

bool TDocPages::PageNumberUsed(const String& ANumber) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TDocPage* P = Page(I); P && P->PageNumber() == ANumber)
            return true;
    return false;
}

namespace {

// The numbers of the pages of both lists, for candidates tried one after the other.
QSet<String> NumbersOf(const TDocPages* A, const TDocPages* B)
{
    QSet<String> R;
    // A null list is skipped, so a caller with only one list passes nullptr for the other.
    for (const TDocPages* L : {A, B})
        if (L)
            for (int I = 0; I < L->Count(); ++I)
                if (const TDocPage* P = L->Page(I))
                    R.insert(P->PageNumber());
    return R;
}

// The counter is raised before it is used, so ACounter is the last number taken and not the first
// one tried: base "12" with 0 starts at "12(1)". Gaps are filled: with "12(1)" and "12(3)" in use
// the result is "12(2)".
String FirstFreeSuffix(const String& ABase, int ACounter, const QSet<String>& AUsed)
{
    String Candidate;
    do
        Candidate = QStringLiteral("%1(%2)").arg(ABase).arg(++ACounter);
    while (AUsed.contains(Candidate));
    return Candidate;
}

} // namespace

String TDocPages::GetCopySuffixPageNumber(const String& APageNo, const TDocPages* NewPages) const
{
    String Base = APageNo;
    int Counter = 0;
    const int Open = APageNo.lastIndexOf(QLatin1Char('('));
    // Only a trailing bracket with a whole number inside and at least one character before it
    // counts as a copy suffix. "12(3)" splits into "12" and 3 and tries "12(4)" next. "(3)" has
    // nothing before the bracket and "A(b)" has no number, so they are kept whole and become
    // "(3)(1)" and "A(b)(1)".
    if (APageNo.endsWith(QLatin1Char(')')) && Open >= 1) {
        bool Ok = false;
        const int N = APageNo.mid(Open + 1, APageNo.length() - Open - 2).toInt(&Ok);
        if (Ok) {
            Base = APageNo.left(Open);
            Counter = N;
        }
    }
    return FirstFreeSuffix(Base, Counter, NumbersOf(this, NewPages));
}

String TDocPages::GetAddPageSuffixPageNumber(TDocPageType APageType,
                                             TPageFunction APageFunction) const
{
    // A function without a code leaves the base empty, and the number is then just the counter,
    // such as "(1)".
    const String Base = PageTypeFunctionCode(true, APageType, APageFunction).toUpper();
    return FirstFreeSuffix(Base, 0, NumbersOf(this, nullptr));
}

int TDocPages::M_SetWithListData(TDocPageType APageType, TPageFunction APageFunction,
                                 TPageFunction ANewFunction)
{
    int N = 0;
    for (int I = 0; I < Count(); ++I) {
        TDocPage* P = Page(I);
        if (!P || P->PageType() != APageType || P->PageFunction() != APageFunction)
            continue;
        // pf_Normal as the new function means that each page takes its own page function as list
        // type.
        const TPageFunction Target = ANewFunction == pf_Normal ? P->PageFunction() : ANewFunction;
        if (P->ListPageType() != Target) {
            P->SetListPageType(Target);
            ++N;
        }
    }
    return N;
}

// Only adds marks. Pages with another corner keep the mark they have, so a caller who wants
// exactly this set has to clear the marks first.
void TDocPages::M_SetHasTextCorner(Integer ATextCorner)
{
    for (int I = 0; I < Count(); ++I)
        if (TDocPage* P = Page(I); P && P->TextCorner() == ATextCorner)
            P->SetProcessed(true);
}

int TDocPages::M_SetTextCorner(const String& ASizeName, Integer ATextCorner)
{
    int N = 0;
    for (int I = 0; I < Count(); ++I) {
        TDocPage* P = Page(I);
        // An empty size name matches every size. Pages that already have the corner are passed
        // over, so their page time stays as it was and they are not counted.
        if (!P || (!ASizeName.isEmpty() && P->SizeName() != ASizeName) ||
            P->TextCorner() == ATextCorner)
            continue;
        P->SetTextCorner(static_cast<signed char>(ATextCorner));
        P->SetPageTime(CurrentPackedTime());
        ++N;
    }
    return N;
}

int TDocPages::M_SetPageFunctionNormal()
{
    int N = 0;
    for (int I = 0; I < Count(); ++I) {
        TDocPage* P = Page(I);
        // Dividers keep their function, and pages that are normal already are not counted.
        if (!P || P->PageFunction() == pf_Normal || P->PageFunction() == pf_Divider)
            continue;
        P->FreeMasterData();
        P->SetPageFunction(pf_Normal);
        ++N;
    }
    return N;
}

int TDocPages::M_SetPageHeaderState(int AHeaderIndex, const String& AName, Integer AState)
{
    int N = 0;
    for (int I = 0; I < Count(); ++I) {
        TDocPage* P = Page(I);
        TGdrSymbol* H = P ? P->GetPageHeaders(AHeaderIndex) : nullptr;
        // State 0 is taken without asking ValidState; any other state must be valid for this
        // header.
        if (!H || H->State() == AState || (AState != 0 && !H->ValidState(AState)))
            continue;
        // With a name given, a header without a library type cannot match and is left alone.
        if (!AName.isEmpty() &&
            (!H->LibType() || H->LibType()->LibName().compare(AName, Qt::CaseInsensitive) != 0))
            continue;
        H->SetState(AState);
        ++N;
    }
    return N;
}

TSymbols* TDocPages::FindSymbolsObject(const TObjectTypeSet& AObjectTypes) const
{
    // The pointer goes by reference through all pages, so each page adds to the list that an
    // earlier one may have made; it stays null as long as nothing is found.
    TSymbols* Found = nullptr;
    for (int I = 0; I < Count(); ++I)
        if (const TDocPage* P = Page(I))
            P->FindSymbolsObject(AObjectTypes, Found);
    return Found;
}

TSymbols* TDocPages::FindSymbolsType(TSymbolType AType) const
{
    TSymbols* Found = nullptr;
    for (int I = 0; I < Count(); ++I)
        if (const TDocPage* P = Page(I))
            P->FindSymbolsType(AType, Found);
    return Found;
}

namespace {

// Needs at least one point, since Items(0) is read unchecked; CheckJoins asks only for joins with
// two or more. Every point is compared with the first, so one that differs is enough.
bool JoinPointsApart(const TJoin& AJoin)
{
    const T3DLongPoint First = AJoin.Items(0)->Position();
    for (int K = 1; K < AJoin.Count(); ++K)
        if (AJoin.Items(K)->Position() != First)
            return true;
    return false;
}

} // namespace

void TDocPages::CheckJoins(bool Repare)
{
    for (int I = 0; I < Count(); ++I) {
        TDocPage* P = Page(I);
        TJoins* Joins = P ? P->Joins() : nullptr;
        if (!Joins)
            continue;
        bool Rebuild = false;
        for (int K = 0; K < Joins->Count(); ++K) {
            TJoin* J = Joins->Items(K);
            if (!J)
                continue;
            // Joins with two or more points stay, unless Repare is set and the points no longer
            // share one position.
            if (J->Count() >= 2 && !(Repare && JoinPointsApart(*J)))
                continue;
            // The last point is released only if it still refers to this join; it may be linked to
            // another one, and that link must survive.
            if (J->Count() == 1 && J->Items(0)->JointTo() == J)
                J->Items(0)->SetJointTo(nullptr);
            else if (J->Count() >= 2) {
                // Done while the join still exists and holds its points, because it is deleted
                // just below.
                J->LinkPoints(false);
                Rebuild = true;
            }
            Joins->Extract(J);
            delete J;
            // Extract moves the next join into slot K, so the index steps back to meet it. With
            // joins A, B, C and B removed at 1, C now sits at 1 and is looked at next.
            --K;
        }
        // Waits until the loop has ended, so the list is not rebuilt while it is being walked, and
        // runs once per page however many joins had drifted.
        if (Rebuild)
            P->CreateJoins();
    }
}

bool TDocPages::FindPageTitle(TFindTextRec& FindTextRec) const
{
    // Cleared before any test, so a caller never sees the title of an earlier search after a false
    // result.
    FindTextRec.PageTitleFound.clear();
    if (FindTextRec.PageIndex < 0 || FindTextRec.PageIndex >= Count())
        return false;
    const TDocPage* P = Page(FindTextRec.PageIndex);
    if (!P)
        return false;
    const String Title = P->Title();
    if (!TextMatches(FindTextRec.AllText, FindTextRec.CaseCmp, Title, FindTextRec.FindText))
        return false;
    FindTextRec.PageTitleFound = Title;
    return true;
}

void TDocPages::ReferenceIDFindSymbols(const TReferenceID* ARefID, TSymbols*& FoundSymbols) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TDocPage* P = Page(I))
            P->ReferenceIDFindSymbols(nullptr, ARefID, FoundSymbols);
}

void TDocPages::ReferenceIDsFindSymbols(const TRefIDRec& ARefID, std::optional<TAspectKind> Aspect,
                                        TSymbols*& FoundSymbols) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TDocPage* P = Page(I))
            P->ReferenceIDsFindSymbols(nullptr, ARefID, FoundSymbols, Aspect);
}

bool TDocPages::ReferenceIDInUse(const TReferenceID* ARefID, TReferenceIDInUse InUseTest) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TDocPage* P = Page(I); P && P->ReferenceIDInUse(nullptr, ARefID, InUseTest))
            return true;
    return false;
}

void TDocPages::FindOnPages(const std::function<bool(const TDocPage&)>& AUse, bool IncludePages,
                            bool PosSort, TSymbols*& FoundSymbols,
                            const TPageSymbolSearch& AFind) const
{
    for (int I = 0; I < Count(); ++I) {
        TDocPage* P = Page(I);
        if (!P || !P->Symbols() || !AUse(*P))
            continue;
        // Without page entries the hits go straight into the shared list in the order AFind
        // delivers them; PosSort has no effect on this path.
        if (!IncludePages) {
            AFind(*P, FoundSymbols);
            continue;
        }
        // Each page collects into a list of its own, so the page is entered only if it has hits
        // and sorting stays within the page. Two pages with hits give P1, its symbols, P2, its
        // symbols.
        TSymbols* Hits = nullptr;
        AFind(*P, Hits);
        // Created after AFind, which sets Hits; from here on the temporary list is released on the
        // early continue as well as at the end of the pass.
        const TBorrowedList<TSymbols> Own(Hits);
        if (!Hits || Hits->Count() == 0)
            continue;
        if (PosSort) {
            Hits->SetOnSort(&TObjectList::SortLeftLo);
            Hits->Sort();
        }
        if (!FoundSymbols)
            FoundSymbols = new TSymbols(10);
        // The page itself becomes an entry ahead of its symbols, so whoever reads the list must
        // tell pages from symbols.
        FoundSymbols->Add(P);
        for (int K = 0; K < Hits->Count(); ++K)
            FoundSymbols->Add(Hits->Items(K));
    }
}

namespace {

// Whether a text search over the page list takes APage; ASkipProcessed for the object search.
bool TakesPage(const TDocPage& APage, TFindSymbolPageType APageType, bool ASkipProcessed)
{
    switch (APageType) {
    // The processed mark is not looked at here, whatever ASkipProcessed says.
    case fs_GroundPlane:
        return APage.PageType() == pt_GroundPlane;
    case fs_NormalSchematic:
        return !(ASkipProcessed && APage.Processed()) && APage.NormalOrPowerSchematic();
    // fs_AllPages and fs_SchematicAndMechanical both end up here and take the same pages.
    default:
        return !(ASkipProcessed && APage.Processed());
    }
}

} // namespace

void TDocPages::TextFindSymbolsObject(const TObjectTypeSet& AObjectTypes, TMainTextType ATextType,
                                      const String& AText, TFindSymbolPageType APageType,
                                      bool WithSubName, bool WithWildCards, bool IncludePages,
                                      bool PosSort, TSymbols*& FoundSymbols) const
{
    FindOnPages([&](const TDocPage& P) { return TakesPage(P, APageType, true); }, IncludePages,
                PosSort, FoundSymbols,
                [&](TDocPage& P, TSymbols*& Found) {
                    // Symbols() needs no null check, because FindOnPages skips pages without a
                    // symbol list before it calls this.
                    P.Symbols()->TextFindSymbolsObject(&P, AObjectTypes, ATextType, AText,
                                                       WithSubName, WithWildCards, Found);
                });
}

void TDocPages::TextFindSymbolsType(TSymbolType AType, TMainTextType ATextType, const String& AText,
                                    TFindSymbolPageType APageType, bool WithSubName,
                                    bool WithWildCards, bool IncludePages, bool PosSort,
                                    TSymbols*& FoundSymbols) const
{
    FindOnPages([&](const TDocPage& P) { return TakesPage(P, APageType, false); }, IncludePages,
                PosSort, FoundSymbols,
                [&](TDocPage& P, TSymbols*& Found) {
                    P.Symbols()->TextFindSymbolsType(AType, ATextType, AText, WithSubName,
                                                     WithWildCards, Found);
                });
}
