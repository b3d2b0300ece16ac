/*
 * Carries a changed reference designation of a page, a page list or a frame over to the objects
 * that still use the old one. Execute notes the changed aspects, tests whether the old
 * designations are in use and asks the user; Apply then collects the symbols and frames, lets the
 * user confirm the lists and makes the changes. The link, the old designations, the changed
 * aspects and the undo mark are set by Execute and shared by the later steps, which therefore
 * depend on it having run first. Undo items are added before the objects are altered, so a refusal
 * halfway can be rolled back.
 */
#include "wizard/CheckChangeSymbolRefIds.h"

#include "designations/RefIDStrings.h"
#include "document/DocFreeNames.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefFrame.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/commands/ListCommands.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/TextUtils.h"
#include "handlers/SymbolRoutines.h"
#include "links/SymbTextLink.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <QHash>

#include <algorithm>
#include <unordered_set>

using TFound = TCheckChangeSymbolRefIds::TFound;

namespace {

// Gives null for a symbol without texts and for one whose name text is of another class. Callers
// have to test for it.
TNameText* NameOf(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? dynamic_cast<TNameText*>(S.SymbolTexts()->NameText()) : nullptr;
}

// The key under which the project's name search compares full names (without case).
String NameKey(const String& AFullName)
{
    return AFullName.toCaseFolded();
}

// A null list adds nothing, so callers can pass on the result pointer of a search that found
// nothing or was not made. The page is stored beside the symbol because the undo item and the page
// time need it later.
void Take(TSymbols* AList, TDocPage* APage, std::vector<TFound>& AInto)
{
    const TBorrowedList<TSymbols> Own(AList);
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (TGdrSymbol* S = AList->Symbol(I))
            AInto.push_back({S, APage});
}

TNameText* FrameName(TGdrLine* AFrame)
{
    auto* F = dynamic_cast<TRefFrame*>(AFrame);
    return F ? F->Name() : nullptr;
}

} // namespace

// Every symbol of the project by full name, read once for a run: the related symbols and the
// conflicts are looked up here instead of searching every page again.
class TNameIndex {
public:
    // The index is a snapshot: a symbol renamed afterwards is still found under its former name.
    // Apply therefore does its look-ups before ApplyToSymbols changes a symbol.
    explicit TNameIndex(const TDrawing& ADrawing)
    {
        const TDocPages* Pages = ADrawing.Pages();
        for (int P = 0; Pages && P < Pages->Count(); ++P) {
            TDocPage* Page = Pages->Page(P);
            TSymbols* Symbols = Page ? Page->Symbols() : nullptr;
            for (int I = 0; Symbols && I < Symbols->Count(); ++I) {
                TGdrSymbol* S = Symbols->Symbol(I);
                TNameText* N = S ? NameOf(*S) : nullptr;
                if (!N)
                    continue;
                const String Full = N->GetStringFullName();
                // Blank names stay out, otherwise all unnamed symbols would count as carrying the
                // same name.
                if (!IsBlank(Full))
                    FByName[NameKey(Full)].push_back({S, Page});
            }
        }
    }
    // The result points into the index and is null when nobody carries the name. It stays valid
    // while the index lives, since the constructor alone fills the table.
    const std::vector<TFound>* Find(const String& AFullName) const
    {
        auto It = FByName.constFind(NameKey(AFullName));
        return It == FByName.constEnd() ? nullptr : &*It;
    }
    // Another symbol of that object type carries the name (a symbol never clashes with itself).
    static bool UsedByOther(const std::vector<TFound>* AHits, const TGdrSymbol& ASymbol)
    {
        return AHits && std::any_of(AHits->begin(), AHits->end(), [&ASymbol](const TFound& F) {
                   return F.Symbol != &ASymbol &&
                          F.Symbol->SymbolObjectType() == ASymbol.SymbolObjectType();
               });
    }

private:
    QHash<String, std::vector<TFound>> FByName;
};

TCheckChangeSymbolRefIds::TCheckChangeSymbolRefIds(TDocWindow& AOwner, TUndoList* AUndoList)
    : FOwner(AOwner), FUndoList(AUndoList)
{
    // Without the caller's list the run still keeps its own, so that a refusal can take back
    // what it changed.
    if (!FUndoList) {
        FOwnList = std::make_unique<TUndoList>(0);
        FUndoList = FOwnList.get();
    }
}

TCheckChangeSymbolRefIds::~TCheckChangeSymbolRefIds() = default;

TNameIndex& TCheckChangeSymbolRefIds::Names()
{
    // Built on first use, so a run that finds no symbols or is refused early does not read the
    // whole project. The drawing must exist; Execute returns before this point when it doesn't.
    if (!FNames)
        FNames = std::make_unique<TNameIndex>(*FOwner.Drawing());
    return *FNames;
}

// False means that the user refused, either in the rename dialog or in one of the lists shown by
// Apply. True also covers a run that had nothing to do.
bool TCheckChangeSymbolRefIds::Execute(TDocPage* APage, TObject* AObject,
                                       TSymbTextLink* ASymbTextLink, const TRefIDRec& OldRefID,
                                       const TRefIDSyntax& ASyntax,
                                       TFrameOrPageAction FrameOrPageAction, bool AChangeAll)
{
    FTime = CurrentPackedTime();
    TDrawing* D = FOwner.Drawing();
    if (!D || !ASymbTextLink || !ASymbTextLink->IDRefAnyChanged())
        return true;
    FLink = ASymbTextLink;
    FOld = OldRefID;
    FChanged = TAspectKindSet();
    int ChangedBits = 0;
    // An aspect counts when the link both carries it and marks it as changed. Each one sets the
    // bit of its own number for the dialog: aspects 0 and 2 give 1 | 4 = 5.
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (FLink->IDRefAspectKinds().Contains(A) && FLink->GetIDRefChanged(A)) {
            FChanged.Include(A);
            ChangedBits |= 1 << int(A);
        }
    // Whether an old designation of a changed aspect passes the test.
    const auto OldUsed = [this](const std::function<bool(const TReferenceID*)>& AUse) {
        for (TAspectKind A : TAspect::AllAspectKinds())
            if (FChanged.Contains(A))
                if (const TReferenceID* Old = FOld.GetAspect(A); Old && AUse(Old))
                    return true;
        return false;
    };

    auto* Page = dynamic_cast<TDocPage*>(AObject);
    auto* PageList = dynamic_cast<TDocPages*>(AObject);
    auto* Line = dynamic_cast<TGdrLine*>(AObject);
    // A line that is not a reference frame leaves Frame null, so no symbols are looked up for it.
    TGdrLine* Frame = Line && AsRefFrame(Line) ? Line : nullptr;
    const bool IsChapter = Page && Page->PageFunction() == pf_Divider;
    bool PagesInUse = false, SymbolsInUse = false;
    if (!IsChapter) {
        SymbolsInUse = OldUsed([&](const TReferenceID* Old) {
            if (Page)
                return Page->ReferenceIDInUse(nullptr, Old, ri_Symbols);
            if (PageList)
                return PageList->ReferenceIDInUse(Old, ri_Symbols);
            if (Frame && APage)
                return APage->ReferenceIDInUse(Frame, Old, ri_Symbols);
            return false;
        });
    } else {
        TDocPages* Found = nullptr;
        D->FindChapterPages(D->Pages()->IndexOf(Page), Found);
        // The member takes the list over, and Apply later uses it both to rename the chapter's
        // pages and as the place to search for symbols. The raw pointer in the two tests below
        // refers to the same list.
        FFoundPages.reset(Found);
        if (FFoundPages) {
            PagesInUse = OldUsed(
                [&](const TReferenceID* Old) { return Found->ReferenceIDInUse(Old, ri_Pages); });
            SymbolsInUse = OldUsed(
                [&](const TReferenceID* Old) { return Found->ReferenceIDInUse(Old, ri_Symbols); });
        }
    }
    // An action other than fop_none goes on to the question even if no old designation is in use.
    // A page that had none before is such a case: nothing can match, yet its symbols may take the
    // new one.
    if (!PagesInUse && !SymbolsInUse && FrameOrPageAction == fop_none)
        return true;

    const auto& Ask = EditorDialogs2Services().ShowRefRenameDialog;
    if (!Ask) {
        LogMessage(QStringLiteral("The reference rename dialog is not available: the other "
                                  "objects keep their reference designations"));
        return true;
    }
    // The dialog works on a copy, which is stored only after it was accepted, so a cancelled
    // dialog leaves the window's remembered choices as they were.
    TRefRenameStatus Status = FOwner.RefRenameStatus();
    Q_UNUSED(ASyntax); // the dialog shows the designations in the project's own syntax
    if (!Ask(FOwner, ChangedBits, FOld, FLink->GetRefIDRec(), Frame != nullptr, IsChapter,
             SymbolsInUse, AChangeAll, Status))
        return false;
    FOwner.RefRenameStatus() = Status;
    // Marks where this run starts in an undo list that may already hold the caller's items. With 3
    // items present, Refuse undoes back to 3 and no further.
    FFirstItem = FUndoList->Count();
    return Apply(AObject, APage, FrameOrPageAction);
}

// Replaces a changed aspect only where the object still has the old one, so a differing
// designation of its own survives. The comparison is by pointer, not by text, and two nulls match:
// an object lacking the aspect gets the new one if the old one was absent too.
bool TCheckChangeSymbolRefIds::ReplaceAspects(TObjectRefID* ARefID) const
{
    bool Any = false;
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (FChanged.Contains(A) && ARefID->Items(A) == FOld.GetAspect(A)) {
            ARefID->SetItems(A, FLink->GetIDRef(A));
            Any = true;
        }
    return Any;
}

void TCheckChangeSymbolRefIds::RenameChapterPages()
{
    for (int I = 0; I < FFoundPages->Count(); ++I) {
        TDocPage* P = FFoundPages->Page(I);
        if (!P || !P->ReferenceID())
            continue;
        // The copy must be taken before ReplaceAspects alters the designation in place, or undo
        // would restore the new state.
        FUndoList->AddUndoItem(uf_ChangeRefID, FOwner.CurPage(), P, P->ReferenceID()->Copy());
        P->SetPageTime(FTime);
        ReplaceAspects(P->ReferenceID());
    }
}

bool TCheckChangeSymbolRefIds::Apply(TObject* AObject, TDocPage* APage, TFrameOrPageAction AAction)
{
    const TRefRenameStatus& Status = FOwner.RefRenameStatus();
    TObject* Target = AObject;
    // Once the chapter's pages are renamed, the symbol search runs over all of them instead of the
    // divider page alone. The page renaming comes before the NoRename test, so it also stands when
    // no symbols are to follow.
    if (dynamic_cast<TDocPage*>(AObject) && Status.Pages && FFoundPages) {
        RenameChapterPages();
        Target = FFoundPages.get();
    }
    if (Status.NoRename())
        return true;

    std::vector<TGdrLine*> Frames;
    std::vector<TFound> Found = FindSymbols(Target, APage, AAction, Frames);
    std::vector<TFound> Conflicts;
    if (!Found.empty()) {
        // Sorted by name, each name read once.
        std::vector<std::pair<TSymbolSortText, TFound>> Keyed;
        Keyed.reserve(Found.size());
        for (const TFound& F : Found)
            Keyed.emplace_back(SymbolSortText(tt_SymbolName, F.Symbol, false), F);
        // Sorting brings equal names together. Related and the look-up loop below compare just
        // with the previous entry, so unsorted input would cost them repeated look-ups. The stable
        // sort keeps symbols of equal name in the order they were found.
        std::stable_sort(Keyed.begin(), Keyed.end(), [](const auto& A, const auto& B) {
            return CompareSymbolSortTexts(A.first, B.first) < 0;
        });
        for (std::size_t I = 0; I < Keyed.size(); ++I)
            Found[I] = Keyed[I].second;
        // Relatives are added before the list is shown, so the user confirms everything that will
        // change.
        if (Status.Related)
            Found = Related(Found);
        if (Status.ShowList) {
            std::optional<std::vector<TFound>> Kept = Confirm(2044, Found);
            if (!Kept)
                return Refuse();
            Found = std::move(*Kept);
        }
        // A run of equal new texts shares one look-up.
        String Previous;
        const std::vector<TFound>* Hits = nullptr;
        for (const TFound& F : Found) {
            const String Text = NewDesignationText(*F.Symbol);
            // The address test marks the first round, when Previous does not hold a real text yet.
            // It relies on F being a reference into Found, not a copy.
            if (&F == &Found.front() || Text != Previous) {
                Previous = Text;
                Hits = Names().Find(Text);
            }
            if (TNameIndex::UsedByOther(Hits, *F.Symbol))
                Conflicts.push_back(F);
        }
        // Both lists are confirmed before a symbol is touched, so a refusal here has at most the
        // renamed chapter pages to take back. A symbol dropped from the conflict list still gets
        // the new designation; it just keeps its name, although another symbol has the same one.
        if (!Conflicts.empty()) {
            std::optional<std::vector<TFound>> Kept = Confirm(2045, Conflicts);
            if (!Kept)
                return Refuse();
            Conflicts = std::move(*Kept);
        }
        ApplyToSymbols(Found, Conflicts);
    }
    // Frames are handled even when no symbol was found, and without a list to confirm.
    if (!Frames.empty()) {
        ApplyToFrames(Frames);
        FOwner.Redraw();
    }
    return true;
}

// The class of AObject decides where to search. AFrames is filled only for a page list, which
// includes the pages of a chapter; for a page or a frame it stays empty.
std::vector<TFound> TCheckChangeSymbolRefIds::FindSymbols(TObject* AObject, TDocPage* APage,
                                                          TFrameOrPageAction AAction,
                                                          std::vector<TGdrLine*>& AFrames) const
{
    const TRefRenameStatus& Status = FOwner.RefRenameStatus();
    // Stays empty when the full designation has to match. Otherwise it names the single aspect to
    // compare, and if several are flagged the last one in the order of AllAspectKinds wins.
    std::optional<TAspectKind> Aspect;
    if (!Status.SameFullRefID)
        for (TAspectKind A : TAspect::AllAspectKinds())
            if (Status.SameRefAspects[A])
                Aspect = A;
    std::vector<TFound> Found;
    if (auto* Page = dynamic_cast<TDocPage*>(AObject)) {
        TSymbols* Hits = nullptr;
        // An empty old designation gives nothing to search by, so the page's symbols are taken by
        // type: symbols and cables in any case, signals and wire numbers only if the project
        // options put designations on them.
        if (AAction == fop_OnPage && FOld.IsEmpty()) {
            const TRefGenerelOption& O = FOwner.Drawing()->ReferenceIDs()->RefGenerelOption();
            TObjectTypeSet Types{ot_Symbol, ot_Cable};
            if (O.fRefOnSignals)
                Types.Include(ot_Signal);
            if (O.fRefOnWireNos)
                Types.Include(ot_WireNumber);
            if (Page->Symbols())
                Page->Symbols()->FindSymbolsObject(Types, Hits);
        } else {
            Page->ReferenceIDsFindSymbols(nullptr, FOld, Hits, Aspect);
        }
        Take(Hits, Page, Found);
    } else if (auto* Pages = dynamic_cast<TDocPages*>(AObject)) {
        for (int I = 0; I < Pages->Count(); ++I) {
            TDocPage* P = Pages->Page(I);
            if (!P)
                continue;
            TSymbols* Hits = nullptr;
            P->ReferenceIDsFindSymbols(nullptr, FOld, Hits, Aspect);
            Take(Hits, P, Found);
        }
        TLines* FoundFrames = nullptr;
        Pages->ReferenceIDsFindRefFrames(FOld, Aspect, FoundFrames);
        const TBorrowedList<TLines> Own(FoundFrames);
        for (int I = 0; FoundFrames && I < FoundFrames->Count(); ++I)
            if (TGdrLine* L = FoundFrames->Line(I))
                AFrames.push_back(L);
    } else if (auto* Frame = dynamic_cast<TGdrLine*>(AObject); Frame && APage) {
        TSymbols* Hits = nullptr;
        // Here the box around the frame selects the symbols, whatever designation they have. The
        // other two branches go by the old designation, and with neither a full match nor an
        // aspect chosen nothing is found.
        if (AAction == fop_InFrame) {
            TLongBox Box;
            Frame->LineLongBox(Box);
            if (APage->Symbols())
                Hits = APage->Symbols()->AreaFindSymbols(false, Box, Frame->Lay());
        } else if (Status.SameFullRefID) {
            APage->ReferenceIDsFindSymbols(Frame, FOld, Hits);
        } else if (Aspect) {
            APage->ReferenceIDFindSymbols(Frame, FOld.GetAspect(*Aspect), Hits);
        }
        Take(Hits, APage, Found);
    }
    return Found;
}

// Widens the found symbols to all symbols of the project with the same full names. A named symbol
// is not added directly but comes in through the index hits for its name, and Taken keeps it from
// being listed twice. For the sorted names K1, K1, K2 the index is asked twice, and a third K1 on
// another page is brought in as well.
std::vector<TFound> TCheckChangeSymbolRefIds::Related(const std::vector<TFound>& AFound)
{
    std::vector<TFound> R;
    std::unordered_set<const TGdrSymbol*> Taken;
    String Previous;
    for (const TFound& F : AFound) {
        TNameText* N = NameOf(*F.Symbol);
        const String Full = N ? N->GetStringFullName() : String();
        // A symbol without a name has no relatives but stays itself.
        if (IsBlank(Full)) {
            if (Taken.insert(F.Symbol).second)
                R.push_back(F);
            continue;
        }
        if (!R.empty() && NameKey(Full) == NameKey(Previous))
            continue;
        Previous = Full;
        if (const std::vector<TFound>* Same = Names().Find(Full))
            for (const TFound& S : *Same)
                if (Taken.insert(S.Symbol).second)
                    R.push_back(S);
    }
    return R;
}

// Works out the full name the symbol would have after the change without altering it. Changed
// aspects come from the link, unchanged ones from the symbol itself, and aspects the link does not
// carry stay empty. Apply looks the result up among names read with GetStringFullName, so both
// must be composed alike or conflicts go unnoticed.
String TCheckChangeSymbolRefIds::NewDesignationText(TGdrSymbol& ASymbol) const
{
    TNameText* N = NameOf(ASymbol);
    const TObjectRefID* Own = N ? N->ReferenceID() : nullptr;
    TAspectArray<String> Parts;
    for (TAspectKind A : TAspect::AllAspectKinds())
        if (FLink->IDRefAspectKinds().Contains(A))
            Parts[A] = FChanged.Contains(A) ? FLink->GetStringID(A)
                                            : (Own ? Own->GetStringID(A) : String());
    const TReferenceIDs* Store = FOwner.Drawing()->ReferenceIDs();
    return TRefIDUtils::PackString(ot_Symbol, Parts, Store ? Store->Syntax() : DefaultRefIDSyntax(),
                                   N ? N->TheText() : String(), String(), QStringLiteral("FLN"));
}

// No value means the user refused; an empty list means the user agreed but kept nothing, and the
// run goes on.
std::optional<std::vector<TFound>>
TCheckChangeSymbolRefIds::Confirm(Word ATitle, const std::vector<TFound>& AFound)
{
    TStringList Lines;
    std::vector<TGdrSymbol*> Symbols;
    // The dialog deals in symbols only, so their pages are remembered here and joined again
    // afterwards. A symbol not in the table would get a null page, which ApplyToSymbols allows
    // for.
    QHash<const TGdrSymbol*, TDocPage*> PageOf;
    for (const TFound& F : AFound) {
        Lines.Add(NewDesignationText(*F.Symbol));
        Symbols.push_back(F.Symbol);
        PageOf.insert(F.Symbol, F.Page);
    }
    if (!ActListDialog(FOwner, GetLanguageText(ATitle), GetLanguageText(2066), nullptr, &Lines,
                       Symbols, String()))
        return std::nullopt;
    // Built from Symbols as the dialog left it, not from AFound, so the user's choice and order
    // carry over.
    std::vector<TFound> Kept;
    for (TGdrSymbol* S : Symbols)
        Kept.push_back({S, PageOf.value(S)});
    return Kept;
}

String TCheckChangeSymbolRefIds::NextFreeName(const TGdrSymbol& ASymbol, TNameText& AName,
                                              const TTextCountRec& ACount)
{
    TDrawing& D = *FOwner.Drawing();
    const TObjectType Type = ASymbol.SymbolObjectType();
    const String Name = AName.TheText();
    const String RefID = AName.GetStringRefIDBasicFormat();
    // Names with a component prefix or a "?" and the kinds with their own name lists take the
    // project's full request; the rest search one set of used names for the whole run.
    static const TObjectTypeSet OwnLists{ot_Signal, ot_Page, ot_Line, ot_Connection};
    if (Name.contains(u':') || Name.contains(u'?') || OwnLists.Contains(Type))
        return D.GetNewName({Type}, {}, gs_NextFree, false, false, false, RefID, Name, String(),
                            ACount.TextNoSys, ACount.TextCountInc, st_Normal);
    // One search for each object type, kept for later calls. The reference matters: the assignment
    // below fills the entry in the member itself.
    std::unique_ptr<TFreeNameSearch>& Search = FFreeNames[Type];
    if (!Search)
        Search = D.NextFreeNameSearch({Type});
    const String Free = Search->Find(TNameStrRec{RefID, Name}, true, ACount.TextNoSys, 0).Name;
    // The name is entered as used at once, under its full form with the designation. Without this
    // the next conflict could be offered the same name again.
    Search->Add(D.GetFullName(TNameStrRec{RefID, Free}, false));
    return Free;
}

void TCheckChangeSymbolRefIds::ApplyToSymbols(const std::vector<TFound>& AFound,
                                              const std::vector<TFound>& AConflicts)
{
    for (const TFound& F : AFound) {
        TNameText* N = NameOf(*F.Symbol);
        if (!N)
            continue;
        // The previous designation is copied before the link overwrites it. Null records that the
        // symbol had none.
        FUndoList->AddUndoItem(uf_ChangeRefID, F.Page, F.Symbol,
                               N->ReferenceID() ? N->ReferenceID()->Copy() : nullptr);
        FLink->SetReferenceID(N);
        if (F.Page)
            F.Page->SetPageTime(FTime);
    }
    // Conflicts are renamed only after all symbols have their new designation, because
    // NextFreeName reads the designation from the name text and seeks a name that is free under
    // it.
    const TTextCountRec Count = symtool::CountRec();
    String PreviousFull, NewName;
    for (const TFound& F : AConflicts) {
        TNameText* N = NameOf(*F.Symbol);
        if (!N)
            continue;
        const String Full = N->GetStringFullName();
        // Neighbours with the same full name share one new name, so a component drawn as several
        // symbols stays together: K1, K1, K3 lead to two requests. Full is read before SetName, so
        // the comparison is between names not yet replaced.
        if (&F == &AConflicts.front() || Full != PreviousFull) {
            PreviousFull = Full;
            NewName = NextFreeName(*F.Symbol, *N, Count);
        }
        FUndoList->AddUndoItem(uf_Change, F.Page, N, N->Copy());
        F.Symbol->SymbolTexts()->SetName(NewName);
        if (F.Page)
            F.Page->SetPageTime(FTime);
    }
}

// A frame whose name has no designation is passed over together with its description texts, as
// there would be nothing to record for undo.
void TCheckChangeSymbolRefIds::ApplyToFrames(const std::vector<TGdrLine*>& AFrames)
{
    for (TGdrLine* Frame : AFrames) {
        TNameText* Name = FrameName(Frame);
        if (!Name || !Name->ReferenceID())
            continue;
        FUndoList->AddUndoItem(uf_ChangeRefID, FOwner.CurPage(), Frame,
                               Name->ReferenceID()->Copy());
        // The description texts keep their own copy of the aspect they show.
        for (TGdrText* T : AsRefFrame(Frame)->RefFrameTexts())
            if (auto* N = dynamic_cast<TNameText*>(T); N && N->ReferenceID())
                ReplaceAspects(N->ReferenceID());
    }
}

// Undoes the newest item first until the mark set by Execute is reached, so the caller's earlier
// items remain. It returns false to let Apply pass the refusal on in one statement.
bool TCheckChangeSymbolRefIds::Refuse()
{
    TUndoRun Run{FOwner.DrawControl(), FOwner.CurPage(), FOwner.Drawing(), nullptr};
    while (FUndoList->Count() > FFirstItem)
        FUndoList->UndoNext(Run);
    return false;
}

// Call it after the page has received its new designation: the new state is read from the page,
// the former one comes in as AOld. A null AOld counts as no designation in any aspect.
bool CheckPageRefIdChange(TDocWindow& AWindow, TDocPage& APage, const TObjectRefID* AOld,
                          TUndoList& AUndo)
{
    TSymbTextLink Link;
    TRefIDRec Old;
    const TObjectRefID* Now = APage.ReferenceID();
    for (TAspectKind A : TAspect::AllAspectKinds()) {
        TReferenceID* Was = AOld ? AOld->Items(A) : nullptr;
        TReferenceID* Is = Now ? Now->Items(A) : nullptr;
        Old.SetAspect(A, Was);
        Link.ChangeIDRef(A, Is);
        // Pointers are compared, so an aspect absent before and after is unchanged, while one that
        // was added or removed is marked.
        Link.SetIDRefChanged(A, Was != Is);
    }
    const TReferenceIDs* Store = AWindow.Drawing() ? AWindow.Drawing()->ReferenceIDs() : nullptr;
    // With fop_OnPage the user is asked even if the old designation was not in use, and an empty
    // old one leads FindSymbols to take the page's symbols by type.
    return AWindow.CheckChangeSymbolRefIds(&APage, &APage, false, fop_OnPage,
                                           Store ? Store->Syntax() : DefaultRefIDSyntax(), &AUndo,
                                           Old, &Link);
}
