// Current-path names: symbols named after the ruler label where they stand follow it when they
// move or the labels change.

#include "designations/ProjectCallbacks.h"
#include "document/DocNameIndex.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectUndo.h"
#include "foundation/Counters.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <unordered_set>
#include <vector>

namespace {

constexpr Word TextRenameQuestion1 = 1138;
constexpr Word TextRenameQuestion2 = 1158;
constexpr Word TextRenameQuestion3 = 1740;
constexpr Word TextRenameQuestion4 = 1741;

String FullNameOf(const TGdrSymbol& S)
{
    const TSymbolTexts* T = S.SymbolTexts();
    auto* Name = T ? dynamic_cast<TNameText*>(T->NameText()) : nullptr;
    return Name ? Name->GetStringFullName() : String();
}

// The part of the full name that UniqueCurrentPathName puts in front for the clash test and cuts
// off again before the name is set.
String RefIDOf(const TGdrSymbol& S)
{
    const TSymbolTexts* T = S.SymbolTexts();
    auto* Name = T ? dynamic_cast<TNameText*>(T->NameText()) : nullptr;
    return Name ? Name->GetStringRefID() : String();
}

String NameOf(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? S.SymbolTexts()->StringName() : String();
}

// Waiting for its renaming: collected (selected) and not handled yet.
bool Waiting(const TGdrSymbol& S)
{
    return S.Selected() && !S.Processed();
}

TDocPage* PageOf(const TGdrSymbol& S)
{
    return dynamic_cast<TDocPage*>(S.Page());
}

// A waiting symbol holds no name because it is about to give its old one up. If K1 and K2 trade
// places, neither old name may force a counter onto the other's new name.
bool TakesName(const TGdrSymbol& S)
{
    const TDocPage* P = PageOf(S);
    return P && P->NormalOrPowerSchematic() && S.CurrentPathSymbol() && !Waiting(S);
}

// AName, or the format's counter form of the full name while that is taken. A format without a
// counter field makes the same candidate again; then the full name followed by the counter is
// stepped on instead.
String UniqueCurrentPathName(const String& FormatStr, const String& ARefID, const String& AName,
                             const std::function<bool(const String&)>& ATaken)
{
    if (IsBlank(AName))
        return String();
    // Clashes are tested on the name with its reference part, while the result is always returned
    // without it. With an empty ARefID the two are the same.
    const String Full = ARefID.isEmpty() ? AName : ARefID + AName;
    if (!ATaken(Full))
        return AName;
    const String Format = StripRefMarks(true, FormatStr);
    String Counter = QStringLiteral("1");
    // Every candidate already tested. A repeat shows that stepping the counter no longer changes
    // the formatted text, which would otherwise keep the loop running forever.
    QSet<String> Tried;
    bool Plain = false;
    String Candidate;
    for (;;) {
        Candidate =
            Plain ? Full + Counter : FormatOrderedFields(Format, Full, Counter, String(), String());
        // An empty or repeated candidate switches to plain mode for good and starts the counter
        // again. With the full name K5, the first plain candidate is K51.
        if (!Plain && (Candidate.isEmpty() || Tried.contains(Candidate))) {
            Plain = true;
            Counter = QStringLiteral("1");
            continue;
        }
        Tried.insert(Candidate);
        if (!ATaken(Candidate))
            break;
        StepCounterTextAuto(Counter, true);
    }
    // The reference part is cut off by its length, without a comparison, so the candidate must
    // still begin with ARefID here.
    if (!ARefID.isEmpty())
        Candidate.remove(0, ARefID.size());
    return Candidate;
}

// The symbols visited for one AObject: the symbols with the page they lie on.
using TVisit = std::vector<std::pair<TGdrSymbol*, TDocPage*>>;

void AddPageSymbols(TDocPage* APage, TVisit& AOut)
{
    TSymbols* L = APage ? APage->Symbols() : nullptr;
    for (int I = 0; L && I < L->Count(); ++I)
        if (TGdrSymbol* S = L->Symbol(I))
            AOut.push_back({S, APage});
}

void AddPagesFrom(const TDocPages& APages, Integer AFirst, TVisit& AOut)
{
    // A negative start counts as page 0, and a start past the last page adds nothing.
    for (int I = std::max<Integer>(AFirst, 0); I < APages.Count(); ++I)
        AddPageSymbols(APages.Page(I), AOut);
}

// Name texts of one object kind by their full name, kept in step with every rename of a call.
class TNameIndex {
public:
    void Add(TGdrSymbol* S)
    {
        FByName[Key(*S, FullNameOf(*S))].push_back(S);
        // The key is remembered because Renamed runs after the name has changed, when the old key
        // can no longer be worked out from the symbol.
        FKeys[S] = Key(*S, FullNameOf(*S));
    }
    std::vector<TGdrSymbol*> Find(const TGdrSymbol& S, const String& AFullName) const
    {
        // Returns a copy of the list. The rename loop runs over it while Renamed takes symbols out
        // of the stored list, which would invalidate a reference.
        return FByName.value(Key(S, AFullName));
    }
    // After S's name changed.
    void Renamed(TGdrSymbol* S)
    {
        const auto It = FKeys.find(S);
        if (It == FKeys.end())
            return;
        // The reference into the hash is used up before the new key is inserted below, since that
        // insertion may rehash and move the entries.
        auto& Old = FByName[It.value()];
        Old.erase(std::remove(Old.begin(), Old.end(), S), Old.end());
        const String New = Key(*S, FullNameOf(*S));
        FByName[New].push_back(S);
        It.value() = New;
    }

private:
    static String Key(const TGdrSymbol& S, const String& AName)
    {
        // The object type is part of the key, so a cable and a symbol with the same name never
        // find each other. With type number 3, both K1 and k1 give "3|k1".
        return QString::number(int(S.SymbolObjectType())) + u'|' + AName.toCaseFolded();
    }
    QHash<String, std::vector<TGdrSymbol*>> FByName;
    QHash<TGdrSymbol*, String> FKeys;
};

// The names that current-path symbols hold, counted while the rename step changes them.
class TTakenNames {
public:
    // Must be built after the collecting pass: collected symbols are waiting by then, so TakesName
    // leaves their old names out of the count.
    explicit TTakenNames(const TDocPages& APages)
    {
        for (int P = 0; P < APages.Count(); ++P) {
            TSymbols* L = APages.Page(P) ? APages.Page(P)->Symbols() : nullptr;
            for (int I = 0; L && I < L->Count(); ++I)
                if (TGdrSymbol* S = L->Symbol(I); S && TakesName(*S))
                    ++FCount[FullNameOf(*S).toCaseFolded()];
        }
    }
    bool Taken(const String& AName) const { return FCount.value(AName.toCaseFolded()) > 0; }
    // Leave comes before and Enter after any change to a symbol's name or its Selected and
    // Processed flags, because both ask TakesName afresh. For a waiting symbol Leave subtracts
    // nothing, and Enter counts it once it is marked processed.
    void Leave(const TGdrSymbol& S)
    {
        if (TakesName(S))
            --FCount[FullNameOf(S).toCaseFolded()];
    }
    void Enter(const TGdrSymbol& S)
    {
        if (TakesName(S))
            ++FCount[FullNameOf(S).toCaseFolded()];
    }

private:
    QHash<String, int> FCount;
};

} // namespace

String TDrawing::CheckCurrentPathName(const String& FormatStr, const String& ARefID,
                                      const String& AName) const
{
    const auto Taken = [this](const String& AFull) {
        // The index only narrows the search. Page kind, current-path flag, waiting state and the
        // text comparison decide whether a hit really blocks the name.
        for (const TDocNameHit& H : NameIndex().Candidates(AFull))
            if (H.Page->NormalOrPowerSchematic() && H.Symbol->CurrentPathSymbol() &&
                !Waiting(*H.Symbol) &&
                H.Symbol->CompareSymbolText(tt_SymbolName, false, false, AFull))
                return true;
        return false;
    };
    return UniqueCurrentPathName(FormatStr, ARefID, AName, Taken);
}

// Runs in two passes that share RenameData. With Update false it collects symbols and their base
// names at their present positions; with Update true it asks the pages for the names at the
// positions the symbols have then. A move or label change therefore belongs between the two calls.
// AObject may be a symbol list, a page, a page list or this drawing.
void TDrawing::UpdateCurrentPathNames(TDrawControl* ADCt, bool Update, bool UpdateAll, bool AddList,
                                      bool IsCopy, Integer FirstIndex, TDocPage* CurPage,
                                      TObject* AObject, bool GetNotRenamed,
                                      TCPRenameData& RenameData, TObject* AUndoList, bool SkipVars)
{
    if (!AObject)
        return;
    auto* List = dynamic_cast<TSymbols*>(AObject);
    auto* Page = dynamic_cast<TDocPage*>(AObject);
    auto* Pages = dynamic_cast<TDocPages*>(AObject);
    const bool Project = AObject == this;

    if (!Update) {
        // With AddList the earlier finds stay, so several collecting calls can feed a single
        // rename pass.
        if (!AddList)
            RenameData.Clear();
        TVisit Visit;
        if (List) {
            for (int I = 0; I < List->Count(); ++I)
                if (TGdrSymbol* S = List->Symbol(I))
                    Visit.push_back({S, CurPage});
        } else if (Page) {
            AddPageSymbols(Page, Visit);
        } else if (Pages) {
            AddPagesFrom(*Pages, FirstIndex, Visit);
        } else if (Project) {
            // A current page that is not in the project's page list would be missed by the walk
            // below, so it is visited on its own first.
            if (CurPage && FPages->IndexOf(CurPage) < 0)
                AddPageSymbols(CurPage, Visit);
            AddPagesFrom(*FPages, FirstIndex, Visit);
        }
        for (const auto& [S, P] : Visit) {
            if (!S->CurrentPathSymbol() || !P)
                continue;
            auto* NameText =
                S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
            if (SkipVars && NameText) {
                // Under SkipVars, a name with a tag number is collected only if its include flag
                // is set. The flag is cleared on the way, so it counts for one collection only.
                if (NameText->TagNo() != 0 && !NameText->IncludeInOLEAutoName())
                    continue;
                NameText->SetIncludeInOLEAutoName(false);
            }
            String Base;
            if (P->GetBaseSymbolName(FNameFormat, NameOf(*S), Base, S->Position())) {
                RenameData.Made = true;
                // Processed off and Selected on together make the symbol waiting. The rename pass
                // or a refusal has to clear Selected again.
                S->SetProcessed(false);
                S->SetSelected(true);
                // Symbols, Pages and BaseNames grow together, because the rename pass reads all
                // three by the same index.
                RenameData.Symbols.push_back(S);
                RenameData.Pages.push_back(P);
                RenameData.BaseNames << Base;
            } else if (GetNotRenamed) {
                RenameData.NotRenamed.push_back(S);
            }
        }
        return;
    }

    if (!RenameData.Made)
        return;
    CheckProjectUndoHooks(AUndoList, "current-path renaming");
    std::vector<TGdrSymbol*> Done;
    // Clears the Processed marks however the pass ends, exceptions included, so that the next pass
    // does not skip these symbols.
    const auto ClearDone = qScopeGuard([&] {
        for (TGdrSymbol* S : Done)
            S->SetProcessed(false);
    });
    TTakenNames Taken(*FPages);
    // For a symbol that keeps its name: from here on that name counts as taken for the symbols
    // still to come.
    const auto MarkDone = [&](TGdrSymbol* S) {
        if (S->Processed())
            return;
        Taken.Leave(*S);
        S->SetProcessed(true);
        Done.push_back(S);
        Taken.Enter(*S);
    };

    // The symbols a rename may reach, by name.
    TNameIndex Index;
    {
        TVisit Scope;
        if (UpdateAll || Project)
            AddPagesFrom(*FPages, 0, Scope);
        else if (List)
            for (int I = 0; I < List->Count(); ++I)
                Scope.push_back({List->Symbol(I), CurPage});
        else if (Page)
            AddPageSymbols(Page, Scope);
        else if (Pages)
            AddPagesFrom(*Pages, 0, Scope);
        for (const auto& Entry : Scope)
            if (Entry.first)
                Index.Add(Entry.first);
    }

    const String Format = TextFormats[tt_SymbolName];
    for (std::size_t K = 0; K < RenameData.Symbols.size(); ++K) {
        TGdrSymbol* S = RenameData.Symbols[K];
        const String Base = K < std::size_t(RenameData.BaseNames.size())
                                ? RenameData.BaseNames[qsizetype(K)]
                                : String();
        TDocPage* P =
            List ? CurPage
                 : (Page ? Page : (K < RenameData.Pages.size() ? RenameData.Pages[K] : nullptr));
        String NewName;
        if (!S || !P || !P->GetCurrentPathName(Format, Base, NewName, S->Position()))
            continue;
        // A copy goes on to the clash test even when its name fits its place, since the original
        // may hold the same name.
        if (!IsCopy && NewName == NameOf(*S)) {
            MarkDone(S);
            continue;
        }
        const String Unique = UniqueCurrentPathName(
            Format, RefIDOf(*S), NewName, [&](const String& AFull) { return Taken.Taken(AFull); });
        // The symbol may already carry the counter form that the search arrives at; then nothing
        // is drawn or recorded for undo.
        if (!IsCopy && Unique == NameOf(*S)) {
            MarkDone(S);
            continue;
        }
        // Everything in the index with the same type and full name is renamed along, which keeps
        // the parts of one device together.
        for (TGdrSymbol* F : Index.Find(*S, FullNameOf(*S))) {
            // Already settled in this call, for example as a follower of an earlier symbol, and
            // not to be renamed a second time.
            if (F->Processed())
                continue;
            TDocPage* FPage = PageOf(*F);
            const bool Shown = ADCt && FPage && FPage == CurPage;
            // Undrawn while the old text is still set, and drawn again only after the new one is
            // in place.
            if (Shown)
                F->UnDraw(ADCt);
            if (AUndoList) {
                TGdrText* Name = F->SymbolTexts()->NameText();
                // The copy has to be made before SetName, as it carries the old name for undo.
                AddChangeUndoItem(AUndoList, FPage, std::unique_ptr<TObject>(Name->Copy()), Name);
            }
            // The order matters: the old name is released first, then the name is set, the index
            // updated and the symbol marked, and only then is the new name counted.
            Taken.Leave(*F);
            F->SymbolTexts()->SetName(Unique);
            Index.Renamed(F);
            F->SetProcessed(true);
            Done.push_back(F);
            Taken.Enter(*F);
            if (Shown)
                F->Draw(ADCt);
        }
    }
    for (TGdrSymbol* S : RenameData.Symbols)
        if (S)
            S->SetSelected(false);
    // Also resets the state that starts this pass, so a repeated rename call without a new
    // collection does nothing.
    RenameData.Clear();
}

void TDrawing::ForceUpdateCurrentPathNames(TDrawControl*, TDocPage* ACurPage)
{
    const String Saved = FNameFormat;
    // Puts the drawing's own name format back on every way out, also when one of the passes
    // throws.
    const auto Restore = qScopeGuard([&] { FNameFormat = Saved; });
    FNameFormat = QStringLiteral("4");
    TCPRenameData Data;
    UpdateCurrentPathNames(nullptr, false, false, false, false, 0, ACurPage, this, false, Data,
                           nullptr, false);
    // Renames at once, with no undo list and no draw control, so nothing is recorded or redrawn
    // here.
    if (!Data.Empty())
        UpdateCurrentPathNames(nullptr, true, false, false, false, 0, ACurPage, this, false, Data,
                               nullptr, false);
}

// On ca_Rename the symbols stay selected and RenameData stays filled for the caller's rename pass,
// and the relay check is not reached. On ca_ESCRename both have been reset. ca_NoRename means that
// nothing was collected.
TCurrPathAction TDrawing::CheckCurrentPathRename(TObject* O, TDocPage* APage, Integer FirstPage,
                                                 TNoSys ANoSys, bool GetNotRenamed,
                                                 bool CheckRelays, bool DontAsk,
                                                 TCPRenameData& RenameData)
{
    TCurrPathAction Result = ca_NoRename;
    if (!O)
        return Result;
    auto* List = dynamic_cast<TSymbols*>(O);
    if (List && List->Count() == 0)
        return Result;
    UpdateCurrentPathNames(nullptr, false, false, false, false, FirstPage, APage, O, GetNotRenamed,
                           RenameData, nullptr, false);
    if (!RenameData.Empty()) {
        const String Question = GetLanguageText(TextRenameQuestion1) + QStringLiteral("&&") +
                                GetLanguageText(TextRenameQuestion2) + QStringLiteral("&&") +
                                GetLanguageText(TextRenameQuestion3) + QStringLiteral("&&") +
                                GetLanguageText(TextRenameQuestion4);
        if (DontAsk || AskYesNo(ProgramTitle(), Question))
            return ca_Rename;
        // Has to run before the Clear below, because RenameData is the only record of which
        // symbols were selected.
        for (TGdrSymbol* S : RenameData.Symbols)
            if (S)
                S->SetSelected(false);
        RenameData.Clear();
        Result = ca_ESCRename;
    }
    if (!CheckRelays)
        return Result;
    if (List) {
        CheckRelayNames(List, ANoSys, false);
    } else if (auto* Page = dynamic_cast<TDocPage*>(O)) {
        CheckRelayNames(Page->Symbols(), ANoSys, false);
    } else if (O == this) {
        if (APage) {
            CheckRelayNames(APage->Symbols(), ANoSys, false);
        } else {
            // A temporary list over symbols that the pages go on owning, so that relay names are
            // checked across all pages in one call.
            const TBorrowedList<TSymbols> All(new TSymbols);
            for (int P = 0; P < FPages->Count(); ++P) {
                TSymbols* L = FPages->Page(P) ? FPages->Page(P)->Symbols() : nullptr;
                for (int I = 0; L && I < L->Count(); ++I)
                    if (TGdrSymbol* S = L->Symbol(I); S && S->SymbolObjectType() == ot_Symbol)
                        All->Add(S);
            }
            CheckRelayNames(All.get(), ANoSys, false);
        }
    }
    return Result;
}
