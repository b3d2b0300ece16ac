// Project-wide services: one page operation over every page, queries over all pages, pages for
// a setting of several pages at once, designations in use, merging duplicate library types and
// the texts for auto-completion.

#include "designations/ProjectCallbacks.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ListPages.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QSet>

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace {

// Numbers of entries in the language texts. The first supplies the word put before the page number
// when a page has no title, the second the caption of the auto-completion window.
constexpr Word TextPage = 1660;
constexpr Word TextAutoComTexts = 386;

// Empty slots are skipped here, so AFunc can take its page by reference without a test. The count
// is read again before each step; an AFunc that removed pages would make the loop pass over the
// page that moved into the freed place.
template <class F> void ForEachPage(const TDocPages& APages, F AFunc)
{
    for (int P = 0; P < APages.Count(); ++P)
        if (TDocPage* Page = APages.Page(P))
            AFunc(*Page);
}

template <class F> void ForEachSymbol(const TDocPages& APages, F AFunc)
{
    // A page may have no symbol list, hence the test inside the loop condition, which is repeated
    // along with the count at each step.
    ForEachPage(APages, [&](TDocPage& P) {
        for (int I = 0; P.Symbols() && I < P.Symbols()->Count(); ++I)
            if (TGdrSymbol* S = P.Symbols()->Symbol(I))
                AFunc(P, *S);
    });
}

// A new borrowing page list of the pages that pass ATest; nil when none does. AMark tells each
// listed page's processed mark.
template <class F, class M> TDocPages* FindPages(const TDocPages& APages, F ATest, M AMark)
{
    // The list is made at the first match, so a caller can tell "no page" by nil alone. Nothing
    // here keeps the list, so the caller must delete it.
    TDocPages* R = nullptr;
    ForEachPage(APages, [&](TDocPage& P) {
        // ATest comes before AMark for the same page, so AMark may rely on whatever ATest has
        // established. The header state search needs this order: its mark reads the header without
        // a nil test.
        if (!ATest(P))
            return;
        if (!R)
            R = new TDocPages(nullptr);
        R->Add(&P);
        P.SetProcessed(AMark(P));
    });
    return R;
}

} // namespace

// ---- one operation over every page

void TDrawing::UniteJointEqualLines()
{
    ForEachPage(*FPages, [](TDocPage& P) { P.UniteJointEqualLines(); });
}

void TDrawing::RemoveZeroVectors()
{
    ForEachPage(*FPages, [](TDocPage& P) { P.RemoveZeroVectors(); });
}

void TDrawing::PermanentSelectionReset()
{
    // The flag is cleared on symbols and lines alike, whether or not it was set, so no earlier
    // state has to be known.
    ForEachPage(*FPages, [](TDocPage& P) {
        for (int I = 0; P.Symbols() && I < P.Symbols()->Count(); ++I)
            if (TGdrSymbol* S = P.Symbols()->Symbol(I))
                S->SetPermanentSelectionActive(false);
        for (int I = 0; P.Lines() && I < P.Lines()->Count(); ++I)
            if (TGdrLine* L = P.Lines()->Line(I))
                L->SetPermanentSelectionActive(false);
    });
}

void TDrawing::ReCreateRelayReference()
{
    ForEachPage(*FPages, [](TDocPage& P) { P.ReCreateRelayReference(); });
}

void TDrawing::ReCreateReference()
{
    ForEachPage(*FPages, [](TDocPage& P) {
        if (P.Symbols())
            P.Symbols()->ReCreateReference();
    });
}

void TDrawing::ClearContactRefs()
{
    ForEachPage(*FPages, [](TDocPage& P) {
        if (P.Symbols())
            P.Symbols()->ClearContactRefs();
    });
}

void TDrawing::ClearSelectedSymbols()
{
    ForEachPage(*FPages, [](TDocPage& P) {
        if (P.Symbols())
            P.Symbols()->ClearSelected();
    });
}

void TDrawing::CheckNamePreChar(QChar APreChar)
{
    ForEachPage(*FPages, [&](TDocPage& P) {
        if (P.Symbols())
            P.Symbols()->CheckNamePreChar(APreChar);
    });
}

void TDrawing::RemoveUnUsedSubDrawingSections()
{
    ForEachPage(*FPages, [](TDocPage& P) { P.RemoveUnUsedSubDrawingSections(); });
}

int TDrawing::M_SetWithListData(TDocPageType APageType, TPageFunction APageFunction,
                                TPageFunction ANewFunction)
{
    return FPages->M_SetWithListData(APageType, APageFunction, ANewFunction);
}

int TDrawing::M_SetTextCorner(const String& ASizeName, Integer ATextCorner)
{
    return FPages->M_SetTextCorner(ASizeName, ATextCorner);
}

// ---- queries over all pages

bool TDrawing::HasSymbols() const
{
    for (int P = 0; P < FPages->Count(); ++P)
        if (FPages->Page(P) && FPages->Page(P)->SymbolCount() > 0)
            return true;
    return false;
}

bool TDrawing::HasLists() const
{
    for (int P = 0; P < FPages->Count(); ++P)
        if (FPages->Page(P) && IsGeneratedListFunction(FPages->Page(P)->PageFunction()))
            return true;
    return false;
}

bool TDrawing::AnyOfType(TSymbolType AType) const
{
    for (int P = 0; P < FPages->Count(); ++P)
        if (const TDocPage* Page = FPages->Page(P);
            Page && Page->Symbols() && Page->Symbols()->AnyOfType(AType))
            return true;
    return false;
}

int TDrawing::SymbolCount() const
{
    int N = 0;
    for (int P = 0; P < FPages->Count(); ++P)
        N += FPages->Page(P) ? FPages->Page(P)->SymbolCount() : 0;
    return N;
}

// A section counts when it lies on a page of a requested kind: OnDiaPage admits schematic pages,
// OnMecPage ground plane pages. With both flags false the answer is false, even if the section is
// placed somewhere.
bool TDrawing::SubDrawingSectionPlaced(Integer SecNo, bool OnDiaPage, bool OnMecPage) const
{
    for (int P = 0; P < FPages->Count(); ++P) {
        const TDocPage* Page = FPages->Page(P);
        if (!Page)
            continue;
        const bool Kind = (OnDiaPage && Page->PageType() == pt_Schematic) ||
                          (OnMecPage && Page->PageType() == pt_GroundPlane);
        if (Kind && Page->SubDrawingSectionFound(SecNo))
            return true;
    }
    return false;
}

TGdrSymbol* TDrawing::TextPointerFindSymbol(TMainTextType ATextType, const TGdrText* AText) const
{
    for (int P = 0; P < FPages->Count(); ++P) {
        const TDocPage* Page = FPages->Page(P);
        // Filled by the page search when it passes a connection back; this method drops it and
        // returns the symbol alone.
        TConnection* Conn = nullptr;
        if (Page && Page->Symbols())
            if (TGdrSymbol* S = Page->Symbols()->TextPointerFindSymbol(ATextType, AText, Conn))
                return S;
    }
    return nullptr;
}

// An empty result means that no page carries the mark. A marked page with a blank number therefore
// gives "?", as its own number would look like "none". With several marked pages the first in page
// order is reported.
String TDrawing::APageIsAlreadyMarkedAsLastUsedPage() const
{
    for (int P = 0; P < FPages->Count(); ++P)
        if (const TDocPage* Page = FPages->Page(P); Page && Page->MarkedAsLastUsedPage())
            return IsBlank(Page->PageNumber()) ? QStringLiteral("?") : Page->PageNumber();
    return String();
}

// Titles come in page order, but an empty page slot adds no entry, so a position in this list
// equals the page index only while the page list has no gaps. The caller owns the list.
std::unique_ptr<TStringList> TDrawing::GetPageTitles() const
{
    auto R = std::make_unique<TStringList>();
    ForEachPage(*FPages, [&](TDocPage& P) {
        const String Title = P.FullTitle();
        R->Add(IsBlank(Title)
                   ? Format(QStringLiteral("%s: %s"), {GetLanguageText(TextPage), P.PageNumber()})
                   : Title);
    });
    return R;
}

// The divider itself is counted. With the pages divider, normal, normal, divider, the first one
// gives 3 and the last gives 1. A page that is nil, not in the project or no divider gives 0, so 0
// means "not the start of a chapter".
int TDrawing::GetChapterPageCount(const TDocPage* Pg) const
{
    const int Index = Pg ? FPages->IndexOf(Pg) : -1;
    if (Index < 0 || Pg->PageFunction() != pf_Divider)
        return 0;
    int N = 1;
    for (int I = Index + 1; I < FPages->Count() && FPages->Page(I)->PageFunction() != pf_Divider;
         ++I)
        ++N;
    return N;
}

// Looking at the direct successor is enough, since a chapter ends at the next divider: a divider
// followed by another divider, or by nothing, has no pages of its own. This agrees with
// GetChapterPageCount returning more than 1.
bool TDrawing::HasChapterPages(const TDocPage* Pg) const
{
    const int Index = Pg ? FPages->IndexOf(Pg) : -1;
    return Index >= 0 && Pg->PageFunction() == pf_Divider && Index + 1 < FPages->Count() &&
           FPages->Page(Index + 1)->PageFunction() != pf_Divider;
}

// ---- pages for a setting of several pages

TDocPages* TDrawing::M_SetPageHeaderStateFindPages(int AHeaderIndex, Integer AState) const
{
    // A positive AState selects pages whose header accepts that very state; zero or less selects
    // pages whose header has states at all. The processed mark then shows which of the listed
    // pages already stand at AState.
    return FindPages(
        *FPages,
        [&](TDocPage& P) {
            const TGdrSymbol* H = P.GetPageHeaders(AHeaderIndex);
            return H && (AState > 0 ? H->ValidState(AState) : H->HasStates());
        },
        [&](TDocPage& P) { return P.GetPageHeaders(AHeaderIndex)->State() == AState; });
}

// Dividers are left out, as their function structures the project into chapters. Listed pages of
// normal function get the processed mark, the others have it cleared.
TDocPages* TDrawing::M_SetFunctionFindPages() const
{
    return FindPages(
        *FPages, [](TDocPage& P) { return P.PageFunction() != pf_Divider; },
        [](TDocPage& P) { return P.PageFunction() == pf_Normal; });
}

// The type and the present function select the pages, while the mark compares the list page type
// with ANewFunction. A page can therefore be listed and already marked as having the wanted
// setting.
TDocPages* TDrawing::M_TypeFindPages(TDocPageType APageType, TPageFunction APageFunction,
                                     TPageFunction ANewFunction) const
{
    return FindPages(
        *FPages,
        [&](TDocPage& P) { return P.PageType() == APageType && P.PageFunction() == APageFunction; },
        [&](TDocPage& P) { return P.ListPageType() == ANewFunction; });
}

// ---- designations in use

void TDrawing::FindReferenceIDsUsed(const TReferenceID* ARefID, TObjectList*& AList) const
{
    // The output is reset before the search, so a list passed in by the caller is neither reused
    // nor freed. It stays nil when no page uses the designation.
    AList = nullptr;
    for (int P = 0; P < FPages->Count(); ++P)
        if (TDocPage* Page = FPages->Page(P);
            Page && Page->ReferenceIDInUse(nullptr, ARefID, ri_All)) {
            if (!AList)
                AList = new TObjectList(0);
            AList->Add(Page);
        }
}

// Works in two steps: first the designations in use are gathered by address from the whole
// project, then each aspect's list is compared with that set. This takes one pass over the drawing
// instead of a search through all pages for each designation.
TUsedRefIDStatus TDrawing::UpdateReferenceIDsUsed() const
{
    TUsedRefIDStatus Result;
    TReferenceIDs* Ids = FReferenceIDs.get();
    if (!Ids)
        return Result;
    // Every designation that some page, symbol, part line or frame names, in one pass.
    std::unordered_set<const TReferenceID*> Used;
    // One object can name a different designation for each aspect, so all aspects are read. The
    // set absorbs repeats: ten symbols at the same location add one entry.
    const auto Take = [&](const TObjectRefID* R) {
        if (!R)
            return;
        for (const TAspectKind A : TAspect::AllAspectKinds())
            if (const TReferenceID* Id = R->Items(A))
                Used.insert(Id);
    };
    ForEachPage(*FPages, [&](TDocPage& P) {
        Take(P.ReferenceID());
        for (int I = 0; P.Symbols() && I < P.Symbols()->Count(); ++I)
            if (const TGdrSymbol* S = P.Symbols()->Symbol(I); S && S->SymbolTexts())
                Take(S->SymbolTexts()->NameRefID());
        for (int I = 0; P.Lines() && I < P.Lines()->Count(); ++I) {
            const TGdrLine* L = P.Lines()->Line(I);
            if (!L)
                continue;
            // Other lines are not asked for their texts, because the designation is read here for
            // part lines alone.
            if (L->PartLine())
                Take(L->LineTexts()->NameRefID());
            if (const IRefFrameLine* F = AsRefFrame(L)) {
                // The first text of a frame is taken as its name, and it counts only if it really
                // is a name text. A frame without texts contributes nothing.
                const std::vector<TGdrText*> Texts = F->RefFrameTexts();
                if (!Texts.empty())
                    if (const auto* Name = dynamic_cast<const TNameText*>(Texts.front()))
                        Take(Name->ReferenceID());
            }
        }
    });
    // An aspect outside the project's kinds is skipped entirely: its entries keep their old used
    // marks and it is not reported as having unused ones.
    const TAspectKindSet Kinds = Ids->AspectKinds();
    for (const TAspectKind A : TAspect::AllAspectKinds()) {
        TReferenceIDList* List = Kinds.Contains(A) ? Ids->List(A) : nullptr;
        if (!List)
            continue;
        int Count = 0;
        for (int I = 0; I < List->Count(); ++I) {
            TReferenceID* Id = List->GetReferenceIDs(I);
            const bool InUse = Id && Used.count(Id) > 0;
            // Written for unused designations too, so that a mark left from an earlier run is
            // cleared.
            if (Id)
                Id->SetUsed(InUse);
            Count += InUse ? 1 : 0;
        }
        List->SetUsedCount(Count);
        // With 5 entries of which 3 are in use, the used count becomes 3 and the aspect is
        // flagged. An empty list gives 0 < 0 and is not flagged; an empty slot counts as unused.
        if (Count < List->Count())
            Result.UnUsed[A] = true;
    }
    return Result;
}

// ---- merging duplicate library types

namespace {

// The base of a library name: without extension, and up to a "?" variant mark.
String BaseOf(const String& AName)
{
    // Serves as the key for grouping: "K1.SYM" and "K1?2.SYM" both give "K1". The case is kept, so
    // callers have to compare without regard to it.
    String B = GetFileNamePart(3, AName);
    if (const qsizetype Q = B.indexOf(u'?'); Q >= 0)
        B.truncate(Q);
    return B;
}

} // namespace

// Redirects the users of AFrom to ATo. Users are collected completely before the first one is
// changed, because both searches recognise them by their still pointing to AFrom. AFrom itself is
// not freed here; that is left to the caller.
void TDrawing::SwitchLibTypeUsers(TGdrLibType* AFrom, TGdrLibType* ATo)
{
    TObjectList* Raw = nullptr;
    FindLibTypeUsed(AFrom, Raw);
    const TBorrowedList<TObjectList> Found(Raw);
    std::vector<TMainObject*> Refs;
    ForEachSymbol(*FPages, [&](TDocPage&, TGdrSymbol& S) {
        if (TReference* R = S.Reference())
            R->FindLibTypeUsed(AFrom, Refs);
    });
    for (int I = 0; Found && I < Found->Count(); ++I) {
        TObject* O = Found->Items(I);
        if (auto* S = dynamic_cast<TGdrSymbol*>(O)) {
            // The data fields are reconnected after the type is set, so that they attach to ATo
            // and not to the type being given up.
            S->SetLibType(ATo);
            S->ReconnectDataFields();
        } else if (auto* F = dynamic_cast<TDataField*>(O)) {
            F->SetDataPtr(ATo);
        }
    }
    // The references of the symbols hold types of their own, both in the reference itself and in
    // its contact objects, so these are moved separately from the symbols.
    for (TMainObject* O : Refs) {
        if (auto* R = dynamic_cast<TReference*>(O))
            R->SetLibType(ATo);
        else if (auto* C = dynamic_cast<TRefContactObj*>(O))
            C->SetLibType(ATo);
    }
    // The branch template lies on no page, so the page search does not meet it.
    if (FBranchSymbol && FBranchSymbol->LibType() == AFrom)
        FBranchSymbol->SetLibType(ATo);
}

// Merges equal types first, then tidies variant names, and fills the signal symbol list last, so
// that this list shows the types and names that remain. ASignalData.SignalSymbols may be nil; then
// the work ends after the merge.
void TDrawing::OptimizeLibtypes(TSignalData& ASignalData)
{
    if (FLibTypes->Count() >= 2)
        FLibTypes->SortLibTypes(&TLibTypes::FileNameSort);
    for (int I = 0; I < FLibTypes->Count(); ++I) {
        TGdrLibType* L = FLibTypes->LibType(I);
        if (!L)
            continue;
        const String Name = L->LibName();
        const bool Variant = Name.contains(u'?');
        const String Base = Variant ? Name.left(Name.indexOf(u'?')) : GetFileNamePart(3, Name);
        bool Sibling = false;
        // J is advanced in the body, not in the loop header, because a deletion must leave it
        // where it is.
        for (int J = I + 1; J < FLibTypes->Count();) {
            TGdrLibType* L2 = FLibTypes->LibType(J);
            if (!L2 || BaseOf(L2->LibName()).compare(Base, Qt::CaseInsensitive) != 0) {
                ++J;
                continue;
            }
            // Equal file times are taken as proof of the same content and spare the full
            // comparison. A time of 0 stands for no usable time, so two types that both have 0
            // must pass ObjCompare.
            const bool SameTime = L->FileTime() != 0 && L->FileTime() == L2->FileTime();
            if (SameTime || L->ObjCompare(L2)) {
                // The surviving type takes the later of the two times, so merging does not make it
                // look older than the file it also stands for.
                L->SetFileTime(FileTimeLater(L2->FileTime(), L->FileTime()) ? L2->FileTime()
                                                                            : L->FileTime());
                // Held through the switch, then freed only when nothing refers to it any more.
                L2->AddRefCount();
                SwitchLibTypeUsers(L2, L);
                L2->ReleaseRefCount(false);
                if (L2->RefCount() == 0) {
                    delete L2;
                    // J stays put here: the loop looks at the same index again and relies on the
                    // deleted type having left FLibTypes.
                    continue;
                }
            }
            // Reached by types of the same base that stay in the list. One without a variant mark
            // already holds the plain name, so L must keep its own mark.
            if (!GetFileNamePart(3, L2->LibName()).contains(u'?'))
                Sibling = true;
            ++J;
        }
        if (!Variant || Sibling)
            continue;
        // The inner loop above saw only later types, so the earlier ones are checked here. Suppose
        // "K1?2.SYM" and "K1?3.SYM" differ and no "K1.SYM" exists: the first is renamed to
        // "K1.SYM", and the second then finds it here and keeps its name. Without this check both
        // would end up with the same name.
        bool Earlier = false;
        for (int K = 0; K < I && !Earlier; ++K)
            if (const TGdrLibType* E = FLibTypes->LibType(K); E && !E->LibName().contains(u'?'))
                Earlier = BaseOf(E->LibName()).compare(Base, Qt::CaseInsensitive) == 0;
        if (!Earlier)
            L->SetLibTypeName(Base + QStringLiteral(".SYM"));
    }

    if (!ASignalData.SignalSymbols)
        return;
    TStringList& List = *ASignalData.SignalSymbols;
    List.Clear();
    // Signal types the user has already listed in the settings are kept out of SignalSymbols. The
    // comparison ignores case, and names are added in upper case, which also lets IndexOf catch
    // repeats.
    TStringList* UserTypes = Defs() ? Defs()->SigTypes() : nullptr;
    const auto InUserTypes = [&](const String& AName) {
        for (int K = 0; UserTypes && K < UserTypes->Count(); ++K)
            if (UserTypes->Strings(K).compare(AName, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    for (int I = 0; I < FLibTypes->Count(); ++I) {
        const TGdrLibType* L = FLibTypes->LibType(I);
        if (!L || L->SymbolType1() != st_Signal)
            continue;
        const String Upper = L->LibName().toUpper();
        if (!InUserTypes(Upper) && List.IndexOf(Upper) < 0)
            List.Add(Upper);
    }
    // A chosen signal symbol that still exists is kept. Otherwise the first library signal type
    // replaces it, then the first user type, and with neither the choice becomes empty.
    if (!FLibTypes->FindType(ASignalData.SignalSymbol, 0, false, false)) {
        if (List.Count() > 0)
            ASignalData.SignalSymbol = List.Strings(0);
        else if (UserTypes && UserTypes->Count() > 0)
            ASignalData.SignalSymbol = UserTypes->Strings(0);
        else
            ASignalData.SignalSymbol.clear();
    }
}

// ---- auto-completion texts

QStringList TDrawing::CollectAutoComTexts(bool ReplaceHatsWithBlank) const
{
    // Without settings the set is empty, so no text type is accepted and the result is an empty
    // list.
    const TMainTextTypeSet Types = Defs() ? Defs()->AutoComTexts() : TMainTextTypeSet();
    QSet<String> Seen;
    QStringList R;
    const auto Offer = [&](TMainTextType AType, String AText) {
        // Texts of up to three characters are not offered: "Motor" passes, "K12" does not. The
        // length is taken before hats are replaced, which does not alter it.
        if (!Types.Contains(AType) || AText.size() <= 3)
            return;
        if (ReplaceHatsWithBlank)
            AText.replace(u'^', u' ');
        // Tested after the replacement, so "Main^switch" and "Main switch" give one entry when
        // hats become blanks and two when they do not. Upper and lower case are kept apart.
        if (!Seen.contains(AText)) {
            Seen.insert(AText);
            R << AText;
        }
    };
    ForEachPage(*FPages, [&](TDocPage& P) {
        for (int I = 0; P.Texts() && I < P.Texts()->Count(); ++I)
            if (const TGdrText* T = P.Texts()->Items(I))
                Offer(T->TextType(), T->TheText());
        for (int I = 0; P.Symbols() && I < P.Symbols()->Count(); ++I) {
            const TGdrSymbol* S = P.Symbols()->Symbol(I);
            // A nil symbol gets a harmless kind here and is dropped by the next test. Apart from
            // ordinary symbols, only cables supply function texts.
            const TObjectType Kind = S ? S->SymbolObjectType() : ot_Symbol;
            if (!S || (Kind != ot_Symbol && Kind != ot_Cable))
                continue;
            if (S->SymbolTexts())
                Offer(tt_SymbolFunction, S->SymbolTexts()->SymbFunction());
            for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K)
                if (const TConnection* C = S->Connections()->GetItem(K);
                    C && !C->Invisible() && C->PinTexts())
                    Offer(tt_PinFunction, C->PinTexts()->PinFunction());
        }
    });
    // Texts arrive in page order; sorting makes the list independent of where each text was drawn.
    std::sort(R.begin(), R.end());
    return R;
}

void TDrawing::GetAutoComTexts(bool ReplaceHatsWithBlank)
{
    TMemoWindowRequest R;
    R.Caption = GetLanguageTextNoHotkey(TextAutoComTexts);
    R.Width = 450;
    R.Height = 200;
    R.Editable = true;
    R.OkVisible = true;
    R.WordWrap = false;
    // The collected texts are the editable start content. When the window is confirmed, the lines
    // it then holds are passed on; otherwise nothing is added.
    R.Lines = CollectAutoComTexts(ReplaceHatsWithBlank);
    if (ShowMemoWindow(R))
        AddTypedTexts(R.Lines);
}
