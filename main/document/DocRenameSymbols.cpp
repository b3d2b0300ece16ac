// Relay names and the renaming of inserted symbols: names, terminal pins and terminal group
// indexes made free against what the project holds.

#include "designations/ProjectCallbacks.h"
#include "designations/ReferenceIDs.h"
#include "document/DocFreeNames.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/Counters.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr Word TextNewRelayCaption = 1135;
constexpr Word TextNewRelayPrompt = 1136;
constexpr Word TextRelayTakenCaption = 1137;

TNameText* NameTextOf(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? dynamic_cast<TNameText*>(S.SymbolTexts()->NameText()) : nullptr;
}

// Empty for a name text of another class than TNameText, even where NameOf still finds a plain
// name for the same symbol.
String FullNameOf(const TGdrSymbol& S)
{
    TNameText* N = NameTextOf(S);
    return N ? N->GetStringFullName() : String();
}

String NameOf(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? S.SymbolTexts()->StringName() : String();
}

bool EitherType(const TGdrSymbol& S, TSymbolType T)
{
    return S.SymbolType1() == T || S.SymbolType2() == T;
}

// The list's symbols by their full names (case-folded) as they stand now.
QHash<String, std::vector<TGdrSymbol*>> ByFullName(const TSymbols& AList)
{
    // Case folding files K1 and k1 under one key. The map is a snapshot: a renamed symbol stays
    // under its former name, and that is how the passes still find the figures that shared the
    // name. Each group keeps the order the list has at the time of the call.
    QHash<String, std::vector<TGdrSymbol*>> R;
    for (int I = 0; I < AList.Count(); ++I)
        if (TGdrSymbol* S = AList.Symbol(I))
            R[FullNameOf(*S).toCaseFolded()].push_back(S);
    return R;
}

// Restores the list's order and clears the processed flags of what a pass handled, on every
// way out.
class TPassFrame {
public:
    explicit TPassFrame(TSymbols* AList) : FList(AList)
    {
        for (int I = 0; I < AList->Count(); ++I)
            if (TGdrSymbol* S = AList->Symbol(I))
                S->SetProcessed(false);
        // The order is copied at construction, so the frame has to exist before the list is
        // sorted; made later, it would bring back the sorted order.
        FOrder.reset(AList->CopySequence());
    }
    ~TPassFrame()
    {
        TSymbols::RestoreSequence(FList, FOrder.get());
        for (TGdrSymbol* S : FHandled)
            S->SetProcessed(false);
    }
    TPassFrame(const TPassFrame&) = delete;
    TPassFrame& operator=(const TPassFrame&) = delete;
    void Handle(TGdrSymbol* S)
    {
        if (!S->Processed()) {
            S->SetProcessed(true);
            FHandled.push_back(S);
        }
    }

private:
    TSymbols* FList;
    TBorrowedList<TSymbols> FOrder;
    std::vector<TGdrSymbol*> FHandled;
};

// A pin name that counts: an integer, ":" and an integer, or longer than one character with a
// digit at either end.
bool Renumberable(const String& APin)
{
    static const QRegularExpression Integer(QStringLiteral("^:?\\d+$"));
    if (APin.isEmpty())
        return false;
    // Tested first because the length rule below would refuse a single digit. "7", ":12", "1a" and
    // "A1" count as renumberable; "PE", "N" and ":" do not.
    if (Integer.match(APin).hasMatch())
        return true;
    return APin.size() > 1 && (APin.front().isDigit() || APin.back().isDigit());
}

} // namespace

// Asks until AName is free, the proposal is accepted as it stands or the user cancels. AName is
// input and result at once: on false it holds the last name tried, which is K1 when it came in
// blank and the first prompt was cancelled.
bool TDrawing::CheckRelayNotUsed(TGdrText* AText, String& AName, TNoSys ANoSys,
                                 const String& TempStr)
{
    auto* NameText = dynamic_cast<TNameText*>(AText);
    const TRefIDSyntax Syntax = ReferenceIDs() ? ReferenceIDs()->Syntax() : TRefIDSyntax();
    for (;;) {
        const TDocPage* Current = FPageIndex > 0 && FPageIndex <= FPages->Count()
                                      ? FPages->Page(FPageIndex - 1)
                                      : nullptr;
        if (Current && Current->PageFunction() == pf_Ignore)
            return true;
        bool WasBlank = false;
        if (IsBlank(AName)) {
            AName = QStringLiteral("K1");
            WasBlank = true;
        }
        const String Full =
            NameText ? TObjectRefID::StaticGetTotalRefName(NameText->ReferenceID(), AName,
                                                           QStringLiteral("FLN"), Syntax)
                     : AName;
        if (!TextFindSymbolType(st_Relay, tt_SymbolName, true, Full))
            return true;
        String Proposal = TempStr;
        if (IsBlank(Proposal))
            Proposal = GetNewName({ot_Symbol}, {}, gs_NextFree, false, false, false,
                                  NameText ? NameText->GetStringRefIDBasicFormat() : String(),
                                  AName, String(), ANoSys, 1, st_Normal);
        const String Caption = WasBlank ? GetLanguageText(TextNewRelayCaption)
                                        : Format(GetLanguageText(TextRelayTakenCaption), {AName});
        String Value = Proposal;
        if (!InputText(Caption, GetLanguageText(TextNewRelayPrompt), Value))
            return false;
        AName = Value;
        // A changed value goes round again: with K5 proposed, K5 ends the loop at once, while a
        // typed K7 is looked up first and may lead to another prompt. TempStr, if given, is
        // proposed anew in each round.
        if (Value == Proposal)
            return true;
    }
}

// A relay is tested against the project's relays and the names already handed out here. Only on a
// clash is a free name searched, and the list's other symbols with the old full name then receive
// it too.
void TDrawing::CheckRelayNames(TSymbols* ASymbols, TNoSys ANoSys, bool ShowRenameDialog)
{
    if (!ASymbols || ASymbols->Count() == 0)
        return;
    const TDocPage* Current =
        FPageIndex > 0 && FPageIndex <= FPages->Count() ? FPages->Page(FPageIndex - 1) : nullptr;
    if (Current && Current->PageFunction() == pf_Ignore)
        return;
    if (ShowRenameDialog)
        FSymbolRenamingString = std::make_unique<TStringList>();
    TPassFrame Frame(ASymbols);
    if (ASymbols->Count() > 1)
        ASymbols->SortSymbols(NameSort);

    // Built on the first relay that needs them: the project's symbols, its relays' full names
    // and the used names.
    QSet<const TGdrSymbol*> InProject;
    QSet<String> ProjectRelays;
    bool Indexed = false;
    const auto Index = [&] {
        if (Indexed)
            return;
        Indexed = true;
        for (int P = 0; P < FPages->Count(); ++P) {
            const TSymbols* L = FPages->Page(P) ? FPages->Page(P)->Symbols() : nullptr;
            for (int I = 0; L && I < L->Count(); ++I)
                if (const TGdrSymbol* S = L->Symbol(I)) {
                    // A symbol already placed on a page would clash with its own entry in
                    // ProjectRelays, so the loop uses InProject to pass over it.
                    InProject.insert(S);
                    // Either type is enough to reserve a name, while the loop below starts a
                    // rename on the first type only. Blank names stay out, so unnamed symbols
                    // cannot cause a clash.
                    if (EitherType(*S, st_Relay) && !IsBlank(FullNameOf(*S)))
                        ProjectRelays.insert(FullNameOf(*S).toCaseFolded());
                }
        }
    };
    const TFullNameFunc Full = [this](const TNameStrRec& N, bool AIsSignal) {
        return GetFullName(N, AIsSignal);
    };
    std::unique_ptr<TFreeNameSearch> Used;
    QSet<String> RenamedTo;
    const auto Others = ByFullName(*ASymbols);

    for (int I = 0; I < ASymbols->Count(); ++I) {
        TGdrSymbol* S = ASymbols->Symbol(I);
        if (!S || S->Processed() || S->SymbolType1() != st_Relay || IsBlank(NameOf(*S)))
            continue;
        Index();
        if (InProject.contains(S))
            continue;
        TNameText* NameText = NameTextOf(*S);
        const TNameStrRec Old{NameText ? NameText->GetStringRefID() : String(), NameOf(*S)};
        const String OldFull = FullNameOf(*S);
        const String OldKey = OldFull.toCaseFolded();
        // RenamedTo catches clashes the pass itself causes: if the inserted K1 becomes K2, an
        // inserted K2 that comes later has to move on too, although no relay on the pages had that
        // name.
        if (!ProjectRelays.contains(OldKey) && !RenamedTo.contains(OldKey))
            continue;
        if (!Used) {
            Used = std::make_unique<TFreeNameSearch>(Full);
            CollectUsedFullNames({ot_Symbol}, false, false, *Used);
        }
        TNameStrRec Start = Old;
        if (CurrentPathNaming)
            Start.Name = FormatOrderedFields(StripRefMarks(true, TextFormats[tt_SymbolName]),
                                             Old.Name, QStringLiteral("1"), String(), String());
        const TNameStrRec New = Used->Find(Start, true, ANoSys, 0);
        if (ShowRenameDialog)
            FSymbolRenamingString->AddObject(GetFullName(Start, false), S);
        // Without this entry the next search could return the same name, because Used was filled
        // before the first rename.
        Used->Add(GetFullName(New, false));
        S->SymbolTexts()->SetName(New.Name);
        Frame.Handle(S);
        RenamedTo.insert(FullNameOf(*S).toCaseFolded());
        // Figures with the relay's old full name follow it. They must be flagged processed: their
        // new name is now in RenamedTo, so the outer loop would take a relay among them for a
        // clash and rename it again.
        for (TGdrSymbol* F : Others.value(OldKey))
            if (F != S && !F->Processed() && F->SymbolObjectType() == ot_Symbol) {
                F->SymbolTexts()->SetName(New.Name);
                Frame.Handle(F);
            }
    }
}

void TDrawing::RenameSymbols(TSymbols* ASymbols, Word AStatus, Integer AStartNo, TNoSys ANoSys,
                             bool ForceTerminalPinRename, bool SkipVars)
{
    if (!ASymbols || ASymbols->Count() == 0)
        return;
    TPassFrame Frame(ASymbols);
    if (ASymbols->Count() > 1)
        ASymbols->SortSymbols(NamePinNameSort);
    // Bit 1 allows renaming, bit 2 takes terminals into it, bit 4 asks for new pins and bit 8
    // limits the name pass to terminals. An AStatus of 5 thus runs the pin pass and then names the
    // remaining symbols; 13 stops after the pins.
    const bool Names = AStatus & 1;
    const bool WithTerminals = AStatus & 2;
    const bool Pins = (AStatus & 4) || ForceTerminalPinRename;
    const bool TerminalsOnly = AStatus & 8;
    // Built after the sort, so the symbols of a group stand in sorted order. PinPass depends on
    // this to meet equal pins one after the other.
    const auto Found = ByFullName(*ASymbols);

    // The symbols of the schematic pages by full name; group indexes are read live, so moves
    // made here count at once.
    QHash<String, std::vector<const TGdrSymbol*>> Schematic;
    bool Indexed = false;
    const auto HighGroupIndex = [&](const String& AFull) {
        if (!Indexed) {
            Indexed = true;
            for (int P = 0; P < FPages->Count(); ++P) {
                const TDocPage* Page = FPages->Page(P);
                if (!Page || Page->PageType() != pt_Schematic || !Page->Symbols())
                    continue;
                for (int I = 0; I < Page->Symbols()->Count(); ++I)
                    if (const TGdrSymbol* S = Page->Symbols()->Symbol(I))
                        Schematic[FullNameOf(*S).toCaseFolded()].push_back(S);
            }
        }
        Integer High = 0;
        for (const TGdrSymbol* S : Schematic.value(AFull.toCaseFolded()))
            High = std::max(High, S->MainGroupIndex());
        return High;
    };
    // Looks up the current name in a map keyed by the names at the start, so it works only for
    // symbols not yet renamed. The group and pin passes keep to this by running before NamePass.
    const auto FoundFor = [&](const TGdrSymbol& S) {
        std::vector<TGdrSymbol*> R;
        for (TGdrSymbol* F : Found.value(FullNameOf(S).toCaseFolded()))
            if (F->SymbolObjectType() == ot_Symbol)
                R.push_back(F);
        return R;
    };
    // Shifts the positive indexes of a group together, so the lowest lands just above the
    // project's highest and the gaps stay. With 4 as the highest, terminals 2 and 3 move by 4 - 2
    // + 1 = 3 to 5 and 6. While High stays the same, a repeated call has a shift of 0.
    const auto MoveGroupIndexes = [&](TGdrSymbol& S, const std::vector<TGdrSymbol*>& AFound) {
        const Integer High = HighGroupIndex(FullNameOf(S));
        Integer Low = S.MainGroupIndex();
        // An index of 0 is neither taken as the lowest nor moved; if S has 0, the first positive
        // index of the group replaces it.
        for (const TGdrSymbol* F : AFound)
            if (F->IsTerminal() && F->MainGroupIndex() > 0 &&
                (Low == 0 || F->MainGroupIndex() < Low))
                Low = F->MainGroupIndex();
        if (Low <= 0)
            return;
        for (TGdrSymbol* F : AFound)
            if (F->IsTerminal() && F->MainGroupIndex() > 0)
                F->SetMainGroupIndex(F->MainGroupIndex() + High - Low + 1);
    };

    const auto GroupPass = [&] {
        const TDocPage* Current = FPageIndex > 0 && FPageIndex <= FPages->Count()
                                      ? FPages->Page(FPageIndex - 1)
                                      : nullptr;
        if (!Current || Current->PageType() != pt_Schematic)
            return;
        for (int I = 0; I < ASymbols->Count(); ++I) {
            TGdrSymbol* S = ASymbols->Symbol(I);
            if (!S || !S->IsTerminal() || S->Processed())
                continue;
            Frame.Handle(S);
            // The whole group is flagged before its indexes move, so one terminal acts for all of
            // its name and the shift is not applied once per terminal. Non-terminals are flagged
            // too, which keeps NamePass from parting them from their terminals.
            const auto F = FoundFor(*S);
            for (TGdrSymbol* O : F)
                Frame.Handle(O);
            MoveGroupIndexes(*S, F);
        }
    };

    const auto PinPass = [&] {
        const TCounterFirstRunScope FirstRun;
        const TFullNameFunc Plain = [](const TNameStrRec& N, bool) { return N.Name; };
        for (int I = 0; I < ASymbols->Count(); ++I) {
            TGdrSymbol* S = ASymbols->Symbol(I);
            if (!S || !S->IsTerminal() || S->Processed())
                continue;
            TNameText* NameText = NameTextOf(*S);
            const auto PinList = GetUsedPinNames(
                TNameStrRec{NameText ? NameText->GetStringRefID() : String(), NameOf(*S)});
            // False means the pin keeps its text, as "PE" does. A new pin enters PinList at once,
            // so the next search with this list finds it taken.
            const auto NewPin = [&](const String& APin, String& ANew) {
                if (!Renumberable(APin))
                    return false;
                TNameStrRec R;
                FindFreeName(TNameStrRec{String(), APin}, PinList.get(), Plain, R, false, ns10, 0);
                ANew = R.Name;
                PinList->Add(ANew);
                return true;
            };
            String LastPin = S->GetTerminalPinName().trimmed();
            String LastNew;
            bool LastRenumbered = NewPin(LastPin, LastNew);
            Frame.Handle(S);
            if (LastRenumbered && S->Connections())
                S->Connections()->SetPinTexts(tt_PinName, LastNew);
            const auto F = FoundFor(*S);
            for (TGdrSymbol* O : F) {
                if (O->Processed())
                    continue;
                if (O->IsTerminal() && O->KeepPinNamesEqual()) {
                    const String Pin = O->GetTerminalPinName().trimmed();
                    // Terminals that keep pin names equal share one new pin as long as their old
                    // pins match: 1, 1, 2 takes one search for both 1s and another for the 2. Only
                    // the preceding pin is remembered. Terminals without KeepPinNamesEqual stay
                    // unprocessed here and get their own search when the outer loop reaches them.
                    if (Pin != LastPin) {
                        LastPin = Pin;
                        LastRenumbered = NewPin(Pin, LastNew);
                    }
                    Frame.Handle(O);
                    if (LastRenumbered && O->Connections())
                        O->Connections()->SetPinTexts(tt_PinName, LastNew);
                } else if (!O->IsTerminal()) {
                    // Its pins stay as they are; the flag makes a following NamePass leave it
                    // under the name it shares with the terminal.
                    Frame.Handle(O);
                }
            }
            MoveGroupIndexes(*S, F);
        }
    };

    const auto NamePass = [&] {
        const TFullNameFunc Full = [this](const TNameStrRec& N, bool AIsSignal) {
            return GetFullName(N, AIsSignal);
        };
        std::unique_ptr<TFreeNameSearch> Used;
        const TSymbolTypeSet Kept{st_Ignore, st_Signal, st_MultiSignal, st_Branch, st_WireNumber};
        for (int I = 0; I < ASymbols->Count(); ++I) {
            TGdrSymbol* S = ASymbols->Symbol(I);
            if (!S || S->Processed() || (S->IsTerminal() && !WithTerminals) ||
                (TerminalsOnly && !S->IsTerminal()) || Kept.Contains(S->SymbolType1()) ||
                IsBlank(NameOf(*S)))
                continue;
            TNameText* NameText = NameTextOf(*S);
            // With SkipVars, a name text with a nonzero tag is renamed only if
            // IncludeInOLEAutoName is set. The flag is used up here, so a later such pass keeps
            // the name unless it is set again.
            if (SkipVars && NameText) {
                if (NameText->TagNo() != 0 && !NameText->IncludeInOLEAutoName())
                    continue;
                NameText->SetIncludeInOLEAutoName(false);
            }
            const String OldKey = FullNameOf(*S).toCaseFolded();
            const TNameStrRec Start{NameText ? NameText->GetStringRefIDBasicFormat() : String(),
                                    NameOf(*S)};
            if (!Used) {
                Used = std::make_unique<TFreeNameSearch>(Full);
                CollectUsedFullNames({ot_Symbol, ot_Cable}, false, true, *Used);
            }
            const TNameStrRec New = Used->Find(Start, true, ANoSys, AStartNo);
            Used->Add(GetFullName(New, false));
            S->SymbolTexts()->SetName(New.Name);
            Frame.Handle(S);
            for (TGdrSymbol* F : Found.value(OldKey)) {
                const TObjectType T = F->SymbolObjectType();
                if (F != S && !F->Processed() && (T == ot_Symbol || T == ot_Cable)) {
                    F->SymbolTexts()->SetName(New.Name);
                    Frame.Handle(F);
                }
            }
        }
    };

    // Group and pin work comes first because it needs the old names and flags what NamePass must
    // leave alone. Without bit 1, only group indexes can move.
    if (Names) {
        if (!WithTerminals && !Pins && !TerminalsOnly)
            GroupPass();
        if (!WithTerminals && Pins)
            PinPass();
        if (!(Pins && TerminalsOnly))
            NamePass();
    } else {
        GroupPass();
    }
}
