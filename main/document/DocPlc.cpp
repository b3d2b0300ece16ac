// PLC points across the project: the point chooser over the PLC reference symbols, the
// counterpart of a point and the synchronisation of the two sides' pin texts.

#include "designations/ProjectCallbacks.h"
#include "document/DocNameIndex.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/ProjectUndo.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "model/GdrText.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QCollator>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Numbers of language texts. The TextSelect ones caption the point chooser, TextName to TextIOType
// head its columns, and TextPlcPinCounts is a format that takes the source count, the pin's
// address and the target count, in that order.
constexpr Word TextSelectPlcPoint = 1467;
constexpr Word TextSelectPlcInput = 1497;
constexpr Word TextSelectPlcOutput = 1498;
constexpr Word TextName = 63;
constexpr Word TextAddress = 66;
constexpr Word TextPinName = 790;
constexpr Word TextDescription = 240;
constexpr Word TextLabel = 239;
constexpr Word TextIOType = 3037;
constexpr Word TextPlcPinCounts = 2195;

// The inputs and outputs of a PLC.
constexpr TIOStatusFilter PlcPoints = iof_PLCOutput | iof_PLCInput;

// One flag for the whole process. SyncronizeAllPLCpins raises it when a pin has changed; it then
// stays set until someone calls SetPLCPinsChanged(false).
std::atomic<bool> GPLCPinsChanged{false};

// A symbol carries two types, and a match in either counts. Places that accept the first type only
// compare SymbolType1 directly.
bool EitherType(const TGdrSymbol& S, TSymbolType T)
{
    return S.SymbolType1() == T || S.SymbolType2() == T;
}

String FullNameSubName(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? S.SymbolTexts()->StringFullNameSubName() : String();
}

// A missing connection or missing pin texts read as an empty string, so callers can compare and
// copy without checks of their own.
String PinText(const TConnection* C, Integer AType)
{
    return C && C->PinTexts() ? C->PinTexts()->GetPinStringText(AType) : String();
}

// The symbols of a type on the pages that pass APageTest, with their pages, in page order.
template <class F>
std::vector<std::pair<TDocPage*, TGdrSymbol*>> SymbolsOfType(const TDocPages& APages,
                                                             TSymbolType AType, F APageTest)
{
    // The result is a snapshot of borrowed pointers: it owns nothing and is valid only as long as
    // the pages and symbols live.
    std::vector<std::pair<TDocPage*, TGdrSymbol*>> R;
    for (int P = 0; P < APages.Count(); ++P) {
        TDocPage* Page = APages.Page(P);
        if (!Page || !APageTest(*Page) || !Page->Symbols())
            continue;
        for (int I = 0; I < Page->Symbols()->Count(); ++I)
            if (TGdrSymbol* S = Page->Symbols()->Symbol(I); S && EitherType(*S, AType))
                R.push_back({Page, S});
    }
    return R;
}

// One line of the point chooser. The texts are copies for sorting and display, with Address
// holding the pin function text; Symbol and Connection are borrowed and are what the chooser hands
// back.
struct TPointRow {
    TGdrSymbol* Symbol;
    TConnection* Connection;
    String Name, Address, PinName, Description, Label, IOType;
};

} // namespace

bool PLCPinsChanged()
{
    return GPLCPinsChanged;
}

void SetPLCPinsChanged(bool Value)
{
    GPLCPinsChanged = Value;
}

// Shows the chooser until the user decides; each pass collects the rows anew for the current
// AName, which is a by-value parameter because the name box replaces it. ASymb and AConn are
// written only when the result is true.
bool TDrawing::GetNewPLCIo(bool LoadAll, Byte AIOStatus, String AName, const String& APinNo,
                           const String& AAddr, TGdrSymbol*& ASymb, TConnection*& AConn)
{
    // The three page tests differ on purpose of use: the lookup by name takes normal schematic
    // pages, the LoadAll fallback takes every page, and the name box lists symbols from pages of
    // type pt_Schematic.
    const auto Schematic = [](const TDocPage& P) { return P.NormalSchematic(); };
    const auto PageSchematic = [](const TDocPage& P) { return P.PageType() == pt_Schematic; };
    const auto AnyPage = [](const TDocPage&) { return true; };
    Word CaptionText = TextSelectPlcPoint;
    if (AIOStatus != 0)
        CaptionText =
            IOStatusInFilter(iof_PLCInput, AIOStatus) ? TextSelectPlcInput : TextSelectPlcOutput;
    // Numeric mode compares digit runs as numbers, so "E1.2" comes before "E1.10", which plain
    // text order would reverse.
    QCollator Natural;
    Natural.setNumericMode(true);
    Natural.setCaseSensitivity(Qt::CaseInsensitive);

    for (;;) {
        std::vector<TGdrSymbol*> Symbols;
        for (const auto& [P, S] : NameIndex().Named(AName, Schematic, [&](const TGdrSymbol& S) {
                 return EitherType(S, st_PlcRef) &&
                        S.CompareSymbolText(tt_SymbolName, false, true, AName);
             }))
            Symbols.push_back(S);
        // LoadAll widens the search only if the name found nothing; a name that matches still
        // limits the rows to its own symbols.
        if (LoadAll && Symbols.empty())
            for (const auto& [P, S] : SymbolsOfType(*FPages, st_PlcRef, AnyPage))
                Symbols.push_back(S);
        std::vector<TPointRow> Rows;
        for (TGdrSymbol* S : Symbols) {
            TConnections* Conns = S->Connections();
            for (int I = 0; Conns && I < Conns->Count(); ++I) {
                TConnection* C = Conns->GetItem(I);
                // Visible PLC inputs and outputs only. An AIOStatus of 0 sets no further limit;
                // any other value must also be compatible with the pin's status.
                if (!C || C->Invisible() || !IOStatusInFilter(PlcPoints, C->IOStatusIndex()) ||
                    (AIOStatus != 0 && !IOStatusCompatible(C->IOStatusIndex(), AIOStatus)))
                    continue;
                Rows.push_back({S, C, FullNameSubName(*S), PinText(C, tt_PinFunction),
                                PinText(C, tt_PinName), PinText(C, tt_PinDescription),
                                PinText(C, tt_PinLabel), C->IOStatusType()});
            }
        }
        // Taken before sorting, so the name box later shows the symbol that was collected first,
        // which need not be the one in the top row.
        const String FirstCollected = Rows.empty() ? String() : Rows.front().Name;
        // Sorts by name and then address with LoadAll, otherwise by address and then pin name.
        // Being stable, it keeps rows that tie on both keys in the order they were collected.
        std::stable_sort(Rows.begin(), Rows.end(), [&](const TPointRow& A, const TPointRow& B) {
            const String& A1 = LoadAll ? A.Name : A.Address;
            const String& B1 = LoadAll ? B.Name : B.Address;
            if (const int C = Natural.compare(A1, B1); C != 0)
                return C < 0;
            const String& A2 = LoadAll ? A.Address : A.PinName;
            const String& B2 = LoadAll ? B.Address : B.PinName;
            return Natural.compare(A2, B2) < 0;
        });

        TListWindowRequest R;
        const String Caption = GetLanguageTextNoHotkey(CaptionText);
        R.Caption = LoadAll ? Caption : Format(QStringLiteral("%s - %s"), {AName, Caption});
        R.Width = 350;
        R.Height = 300;
        R.OkCancel = true;
        // Must be used after sorting: the window knows rows only by position, and R.Index and
        // MarkedRows are read as positions in Rows.
        const auto Column = [&](Word AHeader, String TPointRow::*AField) {
            TListWindowRequest::TColumn Col;
            Col.Header = GetLanguageText(AHeader);
            for (const TPointRow& Row : Rows)
                Col.Values << Row.*AField;
            R.Columns << Col;
        };
        // Without LoadAll the name stands in the caption, so the column is left out.
        if (LoadAll)
            Column(TextName, &TPointRow::Name);
        Column(TextAddress, &TPointRow::Address);
        Column(TextPinName, &TPointRow::PinName);
        Column(TextDescription, &TPointRow::Description);
        Column(TextLabel, &TPointRow::Label);
        Column(TextIOType, &TPointRow::IOType);
        for (int I = 0; I < int(Rows.size()); ++I) {
            const TReference* Ref = Rows[size_t(I)].Connection->Reference();
            // Marks points whose connection already carries a reference text.
            if (Ref && !IsBlank(Ref->RefText()))
                R.MarkedRows << I;
        }
        QStringList Names;
        for (const auto& [P, S] : SymbolsOfType(*FPages, st_PlcRef, PageSchematic))
            if ((AIOStatus == 0 || S->HasPLCIoStatus(AIOStatus)) && !IsBlank(FullNameSubName(*S)))
                Names << FullNameSubName(*S);
        // Several symbols can share a full name, and each name should be offered once.
        Names.removeDuplicates();
        std::sort(Names.begin(), Names.end(),
                  [&](const String& A, const String& B) { return Natural.compare(A, B) < 0; });
        R.NameBoxItems = Names;
        R.NameBoxText = LoadAll && !FirstCollected.isEmpty() ? FirstCollected : AName;

        // The row of the address, then of the pin name among the rows of that address.
        int Row = -1;
        // With LoadAll the address search starts at the first row named AName, and without such a
        // row nothing is preselected. Otherwise the first row with the address is taken.
        if (LoadAll) {
            int From = -1;
            for (int I = 0; I < int(Rows.size()) && From < 0; ++I)
                if (Rows[size_t(I)].Name == AName)
                    From = I;
            for (int I = std::max(From, 0); From >= 0 && I < int(Rows.size()) && Row < 0; ++I)
                if (Rows[size_t(I)].Address == AAddr)
                    Row = I;
        } else {
            for (int I = 0; I < int(Rows.size()) && Row < 0; ++I)
                if (Rows[size_t(I)].Address == AAddr)
                    Row = I;
        }
        // Steps through neighbouring rows of the same address until the pin name fits; sorting has
        // put them side by side. Take rows I1/1, I1/2, I2/3 and address I1: pin 2 moves from row 0
        // to row 1, while pin 3 runs out of I1 rows and ends at -1, no selection.
        while (Row >= 0 && Rows[size_t(Row)].PinName != APinNo)
            Row =
                Row + 1 < int(Rows.size()) && Rows[size_t(Row + 1)].Address == AAddr ? Row + 1 : -1;
        R.Index = Row;

        const TListWindowResult Result = ShowListWindow(R);
        // Another name was chosen in the name box: collect and show again under that name.
        if (Result == TListWindowResult::NameBox) {
            AName = R.NameBoxText;
            continue;
        }
        // OK without a selected row counts as cancelling.
        if (Result != TListWindowResult::Ok || R.Index < 0 || R.Index >= int(Rows.size()))
            return false;
        ASymb = Rows[size_t(R.Index)].Symbol;
        AConn = Rows[size_t(R.Index)].Connection;
        return true;
    }
}

// Finds the library address group of C1 and the matching group on the other side, PLC to reference
// or reference to PLC. Conns1 may be filled while P2, S2 and Conns2 stay empty, which means that
// the pin has no counterpart; callers must check the two separately.
void TDrawing::GetLibTypeAddrConns(TGdrSymbol* S1, TConnection* C1,
                                   TBorrowedList<TConnections>& Conns1, TDocPage*& P2,
                                   TGdrSymbol*& S2, TBorrowedList<TConnections>& Conns2,
                                   String Addr) const
{
    // Cleared before the first test, so every early return leaves no results from an earlier call.
    Conns1.reset();
    Conns2.reset();
    P2 = nullptr;
    S2 = nullptr;
    if (!S1 || !C1)
        return;
    const bool IsModule = S1->SymbolType1() == st_Plc || S1->SymbolType2() == st_Plc;
    // A PLC is recognised by either type, a reference symbol here only by its first type.
    if (!IsModule && S1->SymbolType1() != st_PlcRef)
        return;
    Conns1 = S1->GetLibAddrConns(C1, false);
    if (!Conns1 || Conns1->Count() == 0) {
        Conns1.reset();
        return;
    }
    const TSymbolType Other = IsModule ? st_PlcRef : st_Plc;
    Integer MatchType = tt_PinFunction;
    // Without an address the pins are matched by pin name instead.
    if (IsBlank(Addr)) {
        Addr = C1->PinName();
        MatchType = tt_PinName;
    }
    // The two sides belong together by full name including the sub-name, and the counterpart is
    // looked for on normal schematic pages.
    const String Name = FullNameSubName(*S1);
    const auto Schematic = [](const TDocPage& P) { return P.NormalSchematic(); };
    for (const auto& [P, S] : NameIndex().Named(Name, Schematic, [&](const TGdrSymbol& S) {
             return EitherType(S, Other) && S.CompareSymbolText(tt_SymbolName, false, true, Name);
         })) {
        if (S == S1 || !S->HasConnections())
            continue;
        Integer Index = 0;
        while (TConnection* C =
                   S->Connections()->TextFindNextConnection(Index, false, MatchType, Addr)) {
            if (IOStatusCompatible(C->IOStatusIndex(), C1->IOStatusIndex())) {
                auto Found = S->GetLibAddrConns(C, false);
                if (Found && Found->Count() > 0) {
                    Conns2 = std::move(Found);
                    S2 = S;
                    P2 = P;
                    return;
                }
                // A compatible pin without a library group ends the search in this symbol, and the
                // next symbol of that name is tried.
                break;
            }
            // The pin has the right text but an incompatible I/O status, for example an input
            // against an output, so the search goes on behind it in the same symbol.
            ++Index;
        }
    }
}

namespace {

// Sets one pin text; true when it changed.
bool SetPinText(TConnection* C, Integer AType, const String& AValue)
{
    // An equal text is not written, so the result tells real changes from repeats and a page is
    // stamped only for the former.
    if (!C || !C->PinTexts() || C->PinTexts()->GetPinStringText(AType) == AValue)
        return false;
    switch (AType) {
    case tt_PinName:
        C->PinTexts()->SetPinName(AValue);
        break;
    case tt_PinFunction:
        C->PinTexts()->SetPinFunction(AValue);
        break;
    case tt_PinLabel:
        C->PinTexts()->SetPinLabel(AValue);
        break;
    // Every type without a case of its own is written as the description.
    default:
        C->PinTexts()->SetPinDescription(AValue);
        break;
    }
    return true;
}

} // namespace

// Copies pin texts between the group of C and its counterpart. UpdateRefSymbol picks the
// direction, UpdatePLCpins adds a way back for pin names, and the result says whether any text
// changed. Undo goes to AGroup if there is one, otherwise to AUndoList, and with neither nothing
// is recorded.
bool TDrawing::SyncronizePLCpinWith(TDrawControl* ADCt, TDocPage* P, TGdrSymbol* S, TConnection* C,
                                    const String& Addr, bool UpdateRefSymbol, bool UpdatePLCpins,
                                    TUndoGroupRecorder* AGroup, TObject* AUndoList)
{
    if (!C || C->Invisible())
        return false;
    // Taken once, so all pages changed by this call get the same time.
    const Integer Stamp = CurrentPackedTime();
    TBorrowedList<TConnections> Own, Counter;
    TDocPage* CounterPage = nullptr;
    TGdrSymbol* CounterSymbol = nullptr;
    GetLibTypeAddrConns(S, C, Own, CounterPage, CounterSymbol, Counter, Addr);
    const bool IsRef = S->SymbolType1() == st_PlcRef || S->SymbolType2() == st_PlcRef;
    // With UpdateRefSymbol the reference side is the target, otherwise the PLC side, no matter
    // which side S is on. For a reference symbol and false, S is the source and its counterpart is
    // written.
    const bool OwnIsTarget = IsRef == UpdateRefSymbol;
    TConnections* Target = OwnIsTarget ? Own.get() : Counter.get();
    TConnections* Source = OwnIsTarget ? Counter.get() : Own.get();
    TDocPage* TargetPage = OwnIsTarget ? P : CounterPage;
    TDocPage* SourcePage = OwnIsTarget ? CounterPage : P;
    TGdrSymbol* TargetSymbol = OwnIsTarget ? S : CounterSymbol;
    if (!Target)
        return false;
    // Redraws only if the target lies on page P, the one the caller passed with the control. The
    // symbol is erased with its old texts before they change and drawn again at the end.
    const bool Shown = ADCt && TargetPage && TargetPage == P && TargetSymbol;
    if (Shown)
        TargetSymbol->UnDraw(ADCt);
    bool Changed = false;
    // Has to run before the connection is changed, because the copy is the state that undo brings
    // back.
    const auto Record = [&](TDocPage* APage, TConnection* AConn) {
        const auto Copy = [AConn] { return std::unique_ptr<TObject>(AConn->Copy()); };
        if (AGroup)
            AGroup->RecordChange(APage, AConn, Copy);
        else if (AUndoList)
            AddChangeUndoItem(AUndoList, APage, Copy(), AConn);
    };
    const auto Stamped = [&](TDocPage* APage, bool AChanged) {
        if (AChanged && APage)
            APage->SetPageTime(Stamp);
        Changed = Changed || AChanged;
    };
    TObject* LinkUndo = AGroup ? AGroup->List() : AUndoList;
    // Passes the text now in the pin on to the texts linked with it; a LinkID of 0 means there is
    // no link.
    const auto PassOnLink = [&](TConnection* AConn, Integer AType) {
        TGdrText* T = AConn->PinTexts() ? AConn->PinTexts()->GetPinText(AType) : nullptr;
        if (T && T->LinkID() != 0)
            UpdateLinkedTexts(T, LinkUndo, T->TheText());
    };
    if (Source) {
        // A count mismatch is reported here, but whether anything is copied is decided separately
        // below; during a PLC data transfer there is no message.
        if (Source->Count() != Target->Count() && !FTransferringPlcData)
            ErrorMessage(
                Format(GetLanguageText(TextPlcPinCounts),
                       {Source->Count(), C->PinTexts() ? C->PinTexts()->PinFunction() : String(),
                        Target->Count()}));
        // With 4 source and 3 target pins the first 3 are copied after the message. With 2 against
        // 3 nothing is copied, unless PLC data is being transferred, when the first 2 are.
        if (Source->Count() >= Target->Count() || FTransferringPlcData) {
            const int N = std::min(Source->Count(), Target->Count());
            for (int I = 0; I < N; ++I) {
                TConnection* G = Target->GetItem(I);
                TConnection* H = Source->GetItem(I);
                if (G != C && (AGroup || AUndoList))
                    Record(TargetPage, G);
                // Pin name and address are written only towards the PLC side; a reference symbol
                // as target keeps its own.
                if (!UpdateRefSymbol) {
                    bool NameChanged = SetPinText(G, tt_PinName, PinText(H, tt_PinName));
                    // The call stands left of the "or" so that it runs even when the pin name has
                    // already changed; the other way round the address would be skipped.
                    NameChanged =
                        SetPinText(G, tt_PinFunction, PinText(H, tt_PinFunction)) || NameChanged;
                    Stamped(TargetPage, NameChanged);
                }
                // The way back: the source takes the pin name of the target. It matters when the
                // reference side is the target, since otherwise the names were made equal just
                // above.
                if (UpdatePLCpins) {
                    if (H != C && (AGroup || AUndoList))
                        Record(SourcePage, H);
                    Stamped(SourcePage, SetPinText(H, tt_PinName, PinText(G, tt_PinName)));
                }
                Stamped(TargetPage, SetPinText(G, tt_PinLabel, PinText(H, tt_PinLabel)));
                Stamped(TargetPage,
                        SetPinText(G, tt_PinDescription, PinText(H, tt_PinDescription)));
                // Links are served after the new texts are in place, and also when the text was
                // already equal.
                if (!UpdateRefSymbol)
                    PassOnLink(G, tt_PinFunction);
                PassOnLink(G, tt_PinLabel);
                PassOnLink(G, tt_PinDescription);
            }
        }
    }
    if (Shown)
        TargetSymbol->Draw(ADCt);
    return Changed;
}

void TDrawing::SyncronizePLCpin(TDrawControl* ADCt, TDocPage* P, TGdrSymbol* S, TConnection* C,
                                const String& Addr, bool UpdateRefSymbol, bool UpdatePLCpins,
                                TObject* AUndoList)
{
    CheckProjectUndoHooks(AUndoList, "PLC pin synchronisation");
    // The result is dropped, so this call does not raise PLCPinsChanged as SyncronizeAllPLCpins
    // does.
    SyncronizePLCpinWith(ADCt, P, S, C, Addr, UpdateRefSymbol, UpdatePLCpins, nullptr, AUndoList);
}

void TDrawing::SyncronizePLCpins(TDrawControl* ADCt, TDocPage* P, TGdrSymbol* S, TObject* AUndoList)
{
    CheckProjectUndoHooks(AUndoList, "PLC pin synchronisation");
    if (!S || S->SymbolType1() != st_PlcRef || !S->HasConnections())
        return;
    TConnections* Conns = S->Connections();
    // S is a reference symbol and both switches are false, so each PLC pin writes its name,
    // address, label and description to the PLC side. The trimmed pin function serves as the
    // address; if it is blank, the counterpart is found by pin name.
    for (int I = 0; I < Conns->Count(); ++I)
        if (TConnection* C = Conns->GetItem(I); C && IOStatusInFilter(iof_PLC, C->IOStatusIndex()))
            SyncronizePLCpinWith(ADCt, P, S, C, PinText(C, tt_PinFunction).trimmed(), false, false,
                                 nullptr, AUndoList);
}

// With UpdatePLCs the reference symbols write all four texts to the PLCs. Without it both switches
// are true: the references take label and description from the PLCs, and the PLCs take the pin
// names from the references.
void TDrawing::SyncronizeAllPLCpins(bool UpdatePLCs, TObject* AUndoList)
{
    TUndoGroupRecorder Group(AUndoList, "PLC pin synchronisation");
    // Reference symbols are collected from all pages, but a counterpart is still found only on
    // normal schematic pages.
    const auto All = SymbolsOfType(*FPages, st_PlcRef, [](const TDocPage&) { return true; });
    for (const auto& [P, S] : All) {
        TConnections* Conns = S->Connections();
        for (int I = 0; Conns && I < Conns->Count(); ++I) {
            TConnection* C = Conns->GetItem(I);
            if (!C || !IOStatusInFilter(iof_PLC, C->IOStatusIndex()))
                continue;
            // No draw control is passed, so nothing is redrawn here. The group is handed over only
            // while it is recording; otherwise the pins change without undo entries.
            if (SyncronizePLCpinWith(nullptr, P, S, C, PinText(C, tt_PinFunction).trimmed(),
                                     !UpdatePLCs, !UpdatePLCs, Group.Recording() ? &Group : nullptr,
                                     nullptr))
                SetPLCPinsChanged(true);
        }
    }
    // Closes the group after the last pin, so all recorded changes are in it.
    Group.Finish();
}
