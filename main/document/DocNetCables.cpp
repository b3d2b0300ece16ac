// Net-list pin labels, cable wires, counterparts of terminal and cable pins, the symbols of one
// component and the hiding of unreferenced symbols across the project.

#include "designations/ProjectCallbacks.h"
#include "document/DocDatabase.h"
#include "document/DocNameIndex.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectUndo.h"
#include "foundation/DBStrings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/SymbolStrings.h"
#include "foundation/TextUtils.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <memory>
#include <vector>

namespace {

// Answers questions about one named component by collecting its symbols from the project's pages,
// and edits symbols in bulk. Searches by name go through CollectNamed and the name index, then
// compare the name form they need; hiding scans every page with Collect instead. For cables, the
// object slot of each entry in a wire list tells whether the wire is taken, and a cable symbol's
// SubGroupIndex serves as its wire count. GetCableWireNames builds such a list from the component
// database and, although const, writes that count into the cable symbols. FindUsedAndAvailable
// marks the list, and FindNextAvailableWire picks from the result.
constexpr Word TextNetListRemove = 1373;
constexpr Word TextCableWireCount = 4755;

// A symbol without texts yields an empty name, so callers can compare or search without a null
// check.
String FullName(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? S.SymbolTexts()->StringFullName() : String();
}

String FullNameSubName(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? S.SymbolTexts()->StringFullNameSubName() : String();
}

// The symbols of the normal schematic pages that pass ATest, with their pages.
template <class F>
std::vector<std::pair<TDocPage*, TGdrSymbol*>> Collect(const TDocPages& APages, bool AllPages,
                                                       F ATest)
{
    // The matches are gathered in full before the caller sees any, so a caller that changes what
    // ATest looks at, such as visibility, does not disturb the scan.
    std::vector<std::pair<TDocPage*, TGdrSymbol*>> R;
    for (int P = 0; P < APages.Count(); ++P) {
        TDocPage* Page = APages.Page(P);
        if (!Page || !Page->Symbols() || (!AllPages && !Page->NormalSchematic()))
            continue;
        for (int I = 0; I < Page->Symbols()->Count(); ++I)
            if (TGdrSymbol* S = Page->Symbols()->Symbol(I); S && ATest(*S))
                R.push_back({Page, S});
    }
    return R;
}

// Collect's answer for the symbols named AName (ATest compares the name form it needs), taken
// from the name index.
template <class F>
TDocPageSymbols CollectNamed(const TDrawing& D, const String& AName, bool AllPages, F ATest)
{
    return D.NameIndex().Named(
        AName, [AllPages](const TDocPage& P) { return AllPages || P.NormalSchematic(); }, ATest);
}

bool IsCable(const TGdrSymbol& S)
{
    return S.SymbolObjectType() == ot_Cable;
}

} // namespace

bool TDrawing::HasNetList() const
{
    for (int P = 0; P < FPages->Count(); ++P)
        if (FPages->Page(P) && FPages->Page(P)->HasNetList())
            return true;
    return false;
}

// Clears the pin labels of visible, electrical symbols on normal and power schematic pages. The
// result counts only labels that held text; blank ones are neither written nor counted.
Integer TDrawing::ResetNetList()
{
    Integer Cleared = 0;
    for (int P = 0; P < FPages->Count(); ++P) {
        TDocPage* Page = FPages->Page(P);
        if (!Page || !Page->NormalOrPowerSchematic() || !Page->Symbols())
            continue;
        for (int I = 0; I < Page->Symbols()->Count(); ++I) {
            TGdrSymbol* S = Page->Symbols()->Symbol(I);
            if (!S || !S->Visible() || S->SymbolObjectType() != ot_Symbol ||
                S->SymbolType1() == st_NoneElectric || S->NotElectric() || !S->HasConnections())
                continue;
            for (int K = 0; K < S->Connections()->Count(); ++K) {
                TPinTexts* T = S->Connections()->GetItem(K)->PinTexts();
                if (T && !IsBlank(T->PinLabel())) {
                    T->SetPinLabel(String());
                    ++Cleared;
                }
            }
        }
    }
    return Cleared;
}

// True means the caller may go ahead: protection is off, no net list is affected, or the user
// agreed. With neither a list nor a symbol the answer is false, without a question. A null APage
// just skips the page test.
bool TDrawing::CheckNetListProtRemove(TDocPage* APage, TSymbols* ASymbols,
                                      TGdrSymbol* ASymbol) const
{
    if (!NetListProt())
        return true;
    if (!ASymbols && !ASymbol)
        return false;
    // Without a list this starts true, so ASymbol alone decides. With a list, one symbol that has
    // a net list is enough; if ASymbol is given as well, it must have one too before the user is
    // asked.
    bool ListHasNetList = !ASymbols;
    for (int I = 0; ASymbols && I < ASymbols->Count() && !ListHasNetList; ++I)
        ListHasNetList = ASymbols->Symbol(I) && ASymbols->Symbol(I)->HasNetList();
    if ((APage && !APage->NormalOrPowerSchematic()) || !ListHasNetList ||
        (ASymbol && !ASymbol->HasNetList()))
        return true;
    return AskYesNo(ProgramTitle(), GetLanguageText(TextNetListRemove));
}

// A cable may be drawn as several symbols, so their connections are added up: symbols with 2 and 3
// connections give 5. Every connection counts, whatever its pin name.
Integer TDrawing::FindUsedCableWireCount(const String& AName) const
{
    Integer Count = 0;
    for (const auto& [P, S] : CollectNamed(*this, AName, false, [&](const TGdrSymbol& S) {
             return IsCable(S) && S.CompareSymbolText(tt_SymbolName, false, false, AName);
         }))
        Count += S->Connections() ? S->Connections()->Count() : 0;
    return Count;
}

bool TDrawing::CheckUsedCableWireCountOk(TGdrSymbol* aSymbol) const
{
    if (!aSymbol)
        return true;
    const Integer N = FindUsedCableWireCount(FullName(*aSymbol));
    // SubGroupIndex is the number of wires the cable has, and 0 or less means none is stated,
    // which passes. With 4 connections in use, an index of 4 or 5 passes and 3 brings up the error
    // message.
    if (aSymbol->SubGroupIndex() <= 0 || aSymbol->SubGroupIndex() >= N)
        return true;
    ErrorMessage(Format(GetLanguageText(TextCableWireCount), {N, aSymbol->SubGroupIndex()}));
    return false;
}

// Sorts the wires of cable AName into free, used and unknown. Each output list may be null and is
// appended to, not emptied first. Objects already stored in Wires are overwritten; afterwards a
// null object marks a free wire, and any other is the connection that uses it.
void TDrawing::FindUsedAndAvailable(const String& AName, TStringList* Wires, TStrings* AvailWires,
                                    TStrings* UsedWires, TStrings* UnknownWires,
                                    bool& AnyAvail) const
{
    AnyAvail = false;
    for (int I = 0; Wires && I < Wires->Count(); ++I)
        Wires->SetObjects(I, nullptr);
    for (const auto& [P, S] : CollectNamed(*this, AName, false, [&](const TGdrSymbol& S) {
             return IsCable(S) && S.CompareSymbolText(tt_SymbolName, false, false, AName);
         })) {
        TConnections* Conns = S->Connections();
        for (int K = 0; Conns && K < Conns->Count(); ++K) {
            TConnection* C = Conns->GetItem(K);
            if (!C || !C->PinTexts())
                continue;
            const String Pin = C->PinName();
            bool Matched = false;
            // Each pin takes the first entry of its name that is still free, ignoring case.
            // Repeated names are therefore used up one at a time: with "1" listed twice, two pins
            // "1" take both entries and a third goes to UnknownWires.
            for (int W = 0; Wires && W < Wires->Count() && !Matched; ++W)
                if (!Wires->Objects(W) && Wires->Strings(W).toUpper() == Pin.toUpper()) {
                    Wires->SetObjects(W, C);
                    Matched = true;
                }
            // A pin with a blank name is reported nowhere. If Wires is null, every named pin ends
            // up here.
            if (!Matched && !IsBlank(Pin) && UnknownWires)
                UnknownWires->AddObject(Pin, C);
        }
    }
    for (int W = 0; Wires && W < Wires->Count(); ++W) {
        if (!Wires->Objects(W)) {
            if (AvailWires)
                AvailWires->Add(Wires->Strings(W));
            // Set even when the caller passes no AvailWires, so the flag can be asked for on its
            // own.
            AnyAvail = true;
        } else if (UsedWires) {
            UsedWires->AddObject(Wires->Strings(W), Wires->Objects(W));
        }
    }
}

// Returns how many wires are free, counting the one handed out, and takes the first in list order.
// With 1, 2 and 3 listed and 1 in use, AWireName becomes "2" and the result is 2. On 0, AWireName
// keeps its old value. The objects in WireNames are overwritten by the search.
Integer TDrawing::FindNextAvailableWire(const String& AName, TStringList* WireNames,
                                        String& AWireName) const
{
    if (!WireNames)
        return 0;
    TStringList Avail;
    bool Any = false;
    FindUsedAndAvailable(AName, WireNames, &Avail, nullptr, nullptr, Any);
    if (!Any || Avail.Count() == 0)
        return 0;
    AWireName = Avail.Strings(0);
    return Avail.Count();
}

// AWires stays null on return unless the article, the symbol's place in it and a wire text are all
// found, so callers must test it.
void TDrawing::GetCableWireNames(const String& AName, std::unique_ptr<TStringList>& AWires) const
{
    AWires.reset();
    const auto Cables = CollectNamed(*this, AName, false, [&](const TGdrSymbol& S) {
        return IsCable(S) && S.CompareSymbolText(tt_SymbolName, false, false, AName);
    });
    String Article, LibName;
    // Article and library name have to come from the same symbol, since the library name is looked
    // up below among the symbols of that article.
    for (const auto& [P, S] : Cables)
        if (S->SymbolTexts() && !IsBlank(S->SymbolTexts()->Article())) {
            Article = S->SymbolTexts()->Article();
            LibName = S->GetPASBaseLibname();
            break;
        }
    if (Article.isEmpty())
        return;
    const TComponentDatabaseBinding& Db = ComponentDatabaseBinding();
    if (Db.FindArticle(Article) <= 0)
        return;
    Db.GatherValues();
    String Symbols = Db.ExpandFileReferences(Db.FieldValue(Db.AssignedFieldName(dfSymbol)));
    int Section = 0;
    ExtractSectionNumberSuffix2(Symbols, Section);
    TStringList SymbolList;
    ParseDBSectionString(Symbols, &SymbolList, nullptr);
    // Counted from 1, so that 0 can mean the symbol was not found.
    int Position = 0;
    for (int I = 0; I < SymbolList.Count() && Position == 0; ++I)
        if (SymbolList.Strings(I).compare(LibName, Qt::CaseInsensitive) == 0)
            Position = I + 1;
    if (Position == 0)
        return;
    // The pin name field holds one item per symbol, separated by semicolons, in the order of the
    // symbol list. If the cable is the second symbol and the field reads "1,2;BN,BU,GY", Position
    // 2 selects "BN,BU,GY", which gives three wires.
    const QStringList PinItems =
        Db.ExpandFileReferences(Db.FieldValue(Db.AssignedFieldName(dfPinName))).split(u';');
    const String WireText =
        Position <= PinItems.size() ? PinItems[Position - 1].trimmed() : String();
    if (IsBlank(WireText))
        return;
    AWires = std::make_unique<TStringList>();
    for (const String& Wire : WireText.split(u','))
        AWires->Add(Wire);
    // Only cables with no count yet receive one; a count already set is kept.
    // CheckUsedCableWireCountOk compares against this value.
    if (AWires->Count() > 0)
        for (const auto& [P, S] : Cables)
            if (S->SubGroupIndex() == 0)
                S->SetSubGroupIndex(AWires->Count());
}

// Looks in the other symbols of the same full name and subname for the pin that matches InConn.
// The output parameters are written only when the result is true.
bool TDrawing::FindOppositeConnection(TSymbolType ASymbolType, TDocPage* InPage, TGdrSymbol* InSym,
                                      TConnection* InConn, TDocPage*& OutPage, TGdrSymbol*& OutSym,
                                      TConnection*& OutConn) const
{
    if (!InConn)
        return false;
    if (!InSym)
        InSym = dynamic_cast<TGdrSymbol*>(InConn->Symbol());
    if (!InSym)
        return false;
    const String Name = FullNameSubName(*InSym);
    const auto Found = CollectNamed(*this, Name, false, [&](const TGdrSymbol& S) {
        return (S.SymbolType1() == ASymbolType || S.SymbolType2() == ASymbolType) &&
               S.CompareSymbolText(tt_SymbolName, false, true, Name);
    });
    // The page entries count as the search lists them: each page before its symbols.
    std::size_t Entries = Found.size();
    // This relies on the symbols of one page standing next to each other in Found.
    for (std::size_t I = 0; I < Found.size(); ++I)
        Entries += I == 0 || Found[I].first != Found[I - 1].first ? 1 : 0;
    // One symbol with its page makes 2 entries, so there is no counterpart. Two symbols make 3 on
    // the same page or 4 on different pages, and the search goes on.
    if (Entries <= 2)
        return false;
    const String Pin = InConn->PinName();
    for (const auto& [P, S] : Found) {
        if (S == InSym || !S->HasConnections())
            continue;
        TConnections* Conns = S->Connections();
        for (int K = 0; K < Conns->Count(); ++K) {
            TConnection* C = Conns->GetItem(K);
            // Pin names must agree exactly here, including case, unlike the wire names in
            // FindUsedAndAvailable.
            if (!C || !C->HasActiveReference() || C->PinName() != Pin)
                continue;
            // For a terminal the matching pin must itself be unconnected, and the answer is the
            // first pin of that symbol that is joined. If pin "1" matches and is free while pin
            // "2" is joined, OutConn is pin "2".
            if (ASymbolType == st_Terminal) {
                if (C->JointTo())
                    continue;
                TConnection* Joined = nullptr;
                for (int J = 0; J < Conns->Count() && !Joined; ++J)
                    if (Conns->GetItem(J)->JointTo())
                        Joined = Conns->GetItem(J);
                // Leaves only this symbol; the outer loop goes on with the next one.
                if (!Joined)
                    break;
                OutConn = Joined;
            } else {
                OutConn = C;
            }
            OutSym = S;
            OutPage = P;
            return true;
        }
    }
    return false;
}

// Gathers the symbols that belong to the same component as ASymbol, on all pages. FoundSymbols is
// null when ASymbol is null or when no candidate passes the tests, so callers must check it.
void TDrawing::FindAllComponent(bool IncludeGrp0, bool CheckProcessed, TGdrSymbol* ASymbol,
                                TBorrowedList<TSymbols>& FoundSymbols, Integer& AGrpNo) const
{
    FoundSymbols.reset();
    if (!ASymbol)
        return;
    const bool Support = ASymbol->SymbolType1() == st_Support;
    // A support, or a terminal without a main group, stands for itself alone. AGrpNo is left as
    // the caller passed it.
    if (Support || (ASymbol->IsTerminal() && ASymbol->MainGroupIndex() == 0)) {
        FoundSymbols.reset(new TSymbols);
        FoundSymbols->Add(ASymbol);
        return;
    }
    AGrpNo = 0;
    const String Name = FullName(*ASymbol);
    const TObjectType Kind = ASymbol->SymbolObjectType();
    const auto All = CollectNamed(*this, Name, true, [&](const TGdrSymbol& S) {
        return S.SymbolObjectType() == Kind &&
               S.CompareSymbolText(tt_SymbolName, false, false, Name);
    });
    // With fewer than two matches the processed and article tests are skipped, the list exists
    // even if empty, and the group number comes from ASymbol itself.
    if (All.size() < 2) {
        FoundSymbols.reset(new TSymbols);
        for (const auto& Entry : All)
            FoundSymbols->Add(Entry.second);
        AGrpNo = ASymbol->MainGroupIndex();
        return;
    }
    const auto Article = [](const TGdrSymbol& S) {
        return S.SymbolTexts() ? S.SymbolTexts()->Article() : String();
    };
    const String Own = Article(*ASymbol);
    for (const auto& [P, S] : All) {
        if ((CheckProcessed && S->Processed()) || S->SymbolType1() == st_Support)
            continue;
        const String Art = Article(*S);
        bool Take = false;
        // Take ASymbol in group 2 with article A1. A symbol in group 2 with a blank article is
        // taken, one in group 3 is not, even with A1. An ungrouped non-terminal is taken with A1,
        // but with a blank article only if IncludeGrp0 is set. Two blank articles count as equal
        // for ungrouped symbols.
        if (S->MainGroupIndex() != 0)
            Take = S->MainGroupIndex() == ASymbol->MainGroupIndex() &&
                   (IsBlank(Art) || IsBlank(Own) || Art == Own);
        else
            Take = !S->IsTerminal() && (Art == Own || (IncludeGrp0 && IsBlank(Art)));
        if (!Take)
            continue;
        if (!FoundSymbols)
            FoundSymbols.reset(new TSymbols);
        FoundSymbols->Add(S);
        // Remains 0 when only ungrouped symbols were taken.
        if (AGrpNo == 0 && S->MainGroupIndex() > 0)
            AGrpNo = S->MainGroupIndex();
    }
}

// Hides visible symbols of AType whose references are all empty, and returns whether any symbol
// was hidden. All pages share one undo group.
bool TDrawing::SetUnreferencedSymbolsInvisible(TSymbolType AType, TObject* AUndoList)
{
    TUndoGroupRecorder Group(AUndoList, "hiding unreferenced symbols");
    bool Hidden = false;
    for (const auto& [P, S] : Collect(*FPages, true, [&](const TGdrSymbol& S) {
             return S.SymbolType1() == AType && S.Visible();
         })) {
        bool Hide = false;
        if (AType == st_Signal) {
            // A signal is judged by its own reference; one that has no reference object stays
            // visible.
            const TReference* R = S->Reference();
            Hide = R && IsBlank(R->RefText());
        } else if (S->HasConnections()) {
            bool Blank = false;
            bool Written = false;
            for (int K = 0; K < S->Connections()->Count(); ++K) {
                const TConnection* C = S->Connections()->GetItem(K);
                if (!C || C->Invisible() || !C->Reference())
                    continue;
                (IsBlank(C->Reference()->RefText()) ? Blank : Written) = true;
            }
            // One written reference keeps the symbol visible, and so does having no reference to
            // judge by. Invisible connections have no say.
            Hide = Blank && !Written;
        }
        if (!Hide)
            continue;
        const TBorrowedList<TObjectList> Changed(new TObjectList);
        // Changed collects the items the call reports, and each is recorded for undo together with
        // its page, not just the symbol.
        S->SetVisibleByTagData(false, QChar(32), Changed.get());
        for (int I = 0; I < Changed->Count(); ++I)
            Group.RecordItem(puf_Visible, P, Changed->Items(I));
        Hidden = true;
    }
    Group.Finish();
    return Hidden;
}
