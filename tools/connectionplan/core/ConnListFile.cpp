/*
 * Builds a component connection list from a semicolon-separated wire file, with symbols made from
 * the file's texts. Lines become records of two sides and a wire number; the program's terminal
 * list then gives terminal sides a direction, and the records are finally turned into symbols,
 * pins and connections. Directions have to be set before the build, because they choose which of a
 * terminal's two pins a wire lands on. The row number travels with both entries of a wire and
 * identifies it later on.
 */
#include "ConnListFile.h"

#include "tools/plans/core/PlanRoutines.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolUtil.h"

#include <QHash>

#include <map>
#include <unordered_map>

namespace connplan {

namespace {

// Five fields for the first side (0 to 4), five for the second (5 to 9) and the wire number (10).
constexpr int FieldCount = 11;

// Reads five fields in a row from AFirst; the caller has already made sure that they exist.
TConnListFileSideRec Side(const TStringList& F, int AFirst)
{
    TConnListFileSideRec S;
    S.FullName = F.Strings(AFirst);
    S.TypeText = F.Strings(AFirst + 1);
    S.Article = F.Strings(AFirst + 2);
    S.FunctionText = F.Strings(AFirst + 3);
    S.ConnectionName = F.Strings(AFirst + 4);
    return S;
}

bool SideIs(const TConnListFileSideRec& ASide, const String& AName, const String& AConn)
{
    return ASide.FullName == AName && ASide.ConnectionName == AConn;
}

// A side the row doesn't name keeps its status. A match starts again from osNone, so when several
// rows name the same terminal side, the last of them decides.
void SetDirection(TConnListFileSideRec& ATerm, const TConnListFileSideRec& AFar,
                  const TFileTermRow& R)
{
    if (!SideIs(ATerm, R.TermName, R.TermConn))
        return;
    ATerm.OutputStatus = TKvnOutputStatus::osNone;
    if (SideIs(AFar, R.ExtName, R.ExtConn))
        ATerm.OutputStatus = TKvnOutputStatus::osOutput;
    if (SideIs(AFar, R.IntName, R.IntConn))
        ATerm.OutputStatus = TKvnOutputStatus::osInput;
}

// The symbols made from the file, found again by their texts.
class TFileSymbols {
public:
    // Names are case-folded here and again at lookup, so "x1" in the file is recognised as
    // terminal "X1". The symbol keys below keep their case.
    TFileSymbols(TComponentConnectionList& AList, const QStringList& ATerminalNames) : FList(AList)
    {
        for (const String& N : ATerminalNames)
            FTerminalNames.insert(N.toCaseFolded());
    }

    // A terminal is one symbol for each name and connection, another component one symbol for each
    // name. So X1 with connections 3 and 4 makes two symbols, while K1 with A1 and A2 makes one
    // that gathers both pins. The first side met supplies the texts; later ones with the same key
    // don't change them.
    TKvnSymbol* FindOrCreate(const TConnListFileSideRec& ASide)
    {
        const bool Terminal = FTerminalNames.contains(ASide.FullName.toCaseFolded());
        // The null character keeps the two parts apart: without it, "X1" with "12" and "X11" with
        // "2" would share the key "X112".
        const String Key =
            Terminal ? ASide.FullName + QChar(0) + ASide.ConnectionName : ASide.FullName;
        auto& Map = Terminal ? FTerminals : FOthers;
        if (TKvnSymbol* Found = Map.value(Key))
            return Found;
        std::unique_ptr<TKvnSymbol> S;
        // A terminal gets its two pins at once, as FindOrAddFilePin answers with index 0 or 1.
        // Other symbols start without pins and gain them as wires name them.
        auto Pins = std::make_unique<plan::TKvnSymbolConnPointList>();
        if (Terminal) {
            S = std::make_unique<plan::TKvnTerminalSymbol>();
            S->SymbolType = 11;
            Pins->Items.resize(2);
            Pins->Items[0].Name = Pins->Items[1].Name = ASide.ConnectionName;
        } else {
            S = std::make_unique<TKvnSymbol>();
        }
        S->SetConnectionsPoints(std::move(Pins));
        TRefDes R;
        R.CName = ASide.FullName;
        S->SetTexts(R, ASide.FunctionText, ASide.TypeText, ASide.Article);
        S->FullRefID = ASide.FullName;
        // The handle must be unique before adoption: Adopt returns an already held symbol with the
        // same handles in place of the new one, which would merge two components.
        S->SetHandle(NextPseudoHandle());
        TKvnSymbol* Taken = FList.Adopt(std::move(S));
        Map.insert(Key, Taken);
        return Taken;
    }

private:
    // The list owns the symbols and the maps only borrow them, so this object must not outlive the
    // list.
    TComponentConnectionList& FList;
    QSet<String> FTerminalNames;
    QHash<String, TKvnSymbol*> FTerminals, FOthers;
};

// Returns the index of the pin to wire. On a terminal the direction alone decides: osOutput gives
// 1, anything else 0. Elsewhere an unknown name is appended, which leaves the indexes handed out
// earlier valid.
int FindOrAddFilePin(const String& AConnectionName, TKvnOutputStatus AOutputStatus,
                     TKvnSymbol& ASymbol)
{
    auto& Pins = ASymbol.ConnectionsPoints();
    if (ASymbol.IsTerminalSymbol()) {
        for (auto& P : Pins.Items)
            P.Name = AConnectionName;
        return AOutputStatus == TKvnOutputStatus::osOutput ? 1 : 0;
    }
    const int Found = Pins.FindByName(AConnectionName);
    if (Found >= 0)
        return Found;
    Pins.Items.emplace_back();
    Pins.Items.back().Name = AConnectionName;
    return Pins.Count() - 1;
}

constexpr int TerminalType = 11;
// Terminal-list data kinds: the terminal at its outer connection, the external and the internal
// component.
constexpr int TermListKinds[] = {4, 0, 9};

// Releases the program's terminal list on every way out of the scope. The release is wrapped
// because an exception leaving a destructor would end the process.
class TTermListGuard {
public:
    explicit TTermListGuard(TKvn& AKvn) : FKvn(AKvn) {}
    ~TTermListGuard()
    {
        try {
            FKvn.FreeTermList();
        } catch (const std::exception&) {
            // A program gone in the middle of the read has no list left to release.
        }
    }
    TTermListGuard(const TTermListGuard&) = delete;
    TTermListGuard& operator=(const TTermListGuard&) = delete;

private:
    TKvn& FKvn;
};

} // namespace

QStringList CollectTerminalNames(plan::TPlanHost& AHost)
{
    TKvn& Kvn = AHost.Kvn();
    const std::vector<TKvnSymbolRef> Refs = Kvn.GetAllSymbolHandles();
    std::vector<plan::TPlanCallSpec> Calls;
    Calls.reserve(Refs.size());
    for (const TKvnSymbolRef& R : Refs)
        Calls.push_back({"GetSymbolType", {R.Page, R.Handle}});
    // Types[K] answers for Refs[K]; the second run asks for texts of the terminals alone.
    const std::vector<QVariantList> Types = plan::RunHostCalls(Kvn, Calls);
    std::vector<plan::TPlanCallSpec> Names;
    for (size_t K = 0; K < Refs.size(); ++K)
        if (Types[K].value(0).toInt() == TerminalType)
            Names.push_back({"GetSymbolText", {Refs[K].Page, Refs[K].Handle}});
    QStringList Result;
    for (const QVariantList& Text : plan::RunHostCalls(Kvn, Names))
        Result << Text.value(0).toString();
    return Result;
}

// Works in two batches: first the symbol and pin behind each cell of the list, then the names of
// the distinct ones. The maps remember at which position of the second batch a name was asked.
std::vector<TFileTermRow> ReadFileTermRows(plan::TPlanHost& AHost)
{
    TKvn& Kvn = AHost.Kvn();
    Kvn.CreateTermList();
    // Created after CreateTermList, so a failed creation is not followed by a release, while a
    // failure in any later call is.
    const TTermListGuard Guard(Kvn);
    const int Count = Kvn.GetTermListCount();
    std::vector<plan::TPlanCallSpec> Calls;
    for (int Row = 0; Row < Count; ++Row)
        for (int Kind : TermListKinds)
            Calls.push_back({"GetTermListData", {Row, Kind}});
    // Answers lie three to a row in the order of TermListKinds, so row 2 occupies positions 6, 7
    // and 8.
    const std::vector<QVariantList> Out = plan::RunHostCalls(Kvn, Calls);
    // Each symbol's name and each pin's name asked once.
    std::map<int32_t, size_t> SymbolAt;
    std::map<std::pair<int32_t, int32_t>, size_t> PinAt;
    std::vector<plan::TPlanCallSpec> Texts;
    // Texts.size() is the position the next request will take. For cells (5, 0) and (5, 1), symbol
    // 5 is asked at 0, its pin 0 at 1 and its pin 1 at 2; the second cell adds no further symbol
    // request.
    for (const QVariantList& O : Out) {
        const int32_t H = O.value(0).toInt(), C = O.value(1).toInt();
        if (SymbolAt.emplace(H, Texts.size()).second)
            Texts.push_back({"GetSymbolText", {-1, H}});
        if (PinAt.emplace(std::pair(H, C), Texts.size()).second)
            Texts.push_back({"GetSymbolConnectionText", {-1, H, C}});
    }
    const std::vector<QVariantList> Names = plan::RunHostCalls(Kvn, Texts);
    const auto Pair = [&](size_t K, String& AName, String& AConn) {
        const int32_t H = Out[K].value(0).toInt(), C = Out[K].value(1).toInt();
        AName = Names[SymbolAt[H]].value(0).toString();
        AConn = Names[PinAt[std::pair(H, C)]].value(0).toString();
    };
    // A negative count gives no rows, in step with the loop above, which then asked for nothing.
    std::vector<TFileTermRow> Rows(size_t(std::max(0, Count)));
    for (size_t Row = 0; Row < Rows.size(); ++Row) {
        TFileTermRow& R = Rows[Row];
        Pair(Row * 3, R.TermName, R.TermConn);
        Pair(Row * 3 + 1, R.ExtName, R.ExtConn);
        Pair(Row * 3 + 2, R.IntName, R.IntConn);
    }
    return Rows;
}

std::unique_ptr<TComponentConnectionList> BuildConnListFromFile(plan::TPlanHost& AHost,
                                                                const TStrings* AIgnoredNames,
                                                                const String& AFileName)
{
    const QStringList Terminals = CollectTerminalNames(AHost);
    TConnListFileRecArray Records = ReadConnListFileRecords(AFileName);
    SetTerminalSideDirections(Records, ReadFileTermRows(AHost));
    return BuildConnListFromRecords(AIgnoredNames, Records, Terminals);
}

void ParseConnListFileLine(const String& ALine, TConnListFileRec& ARec, const String& AFileName,
                           int ALineNo)
{
    TStringList F;
    F.SetDelimiter(u';');
    F.SetQuoteChar(u'"');
    F.SetStrictDelimiter(false);
    F.SetDelimitedText(ALine);
    if (F.Count() < FieldCount)
        throw ETools(QStringLiteral("Format error in connectionlist file %1, line %2")
                         .arg(AFileName)
                         .arg(ALineNo + 1));
    ARec.SymbolFrom = Side(F, 0);
    ARec.SymbolTo = Side(F, 5);
    ARec.WireNo = F.Strings(10);
}

TConnListFileRecArray ReadConnListFileRecords(const String& AFileName)
{
    TStringList Lines;
    Lines.LoadFromFile(AFileName);
    TConnListFileRecArray Records;
    // An empty file has no header either; the maximum keeps 0 - 1 from becoming a huge size.
    Records.reserve(size_t(std::max(0, Lines.Count() - 1)));
    for (int I = 1; I < Lines.Count(); ++I) {
        TConnListFileRec R;
        ParseConnListFileLine(Lines.Strings(I), R, AFileName, I);
        // The header is index 0, so row numbers start at 1 and stay distinct within the file.
        R.RowNo = I;
        Records.push_back(std::move(R));
    }
    return Records;
}

void SetTerminalSideDirections(TConnListFileRecArray& ARecords,
                               const std::vector<TFileTermRow>& ARows)
{
    for (const TFileTermRow& Row : ARows)
        for (TConnListFileRec& R : ARecords) {
            // Either end of a wire may be the terminal, so both are tried, each with the other as
            // its far side.
            SetDirection(R.SymbolTo, R.SymbolFrom, Row);
            SetDirection(R.SymbolFrom, R.SymbolTo, Row);
        }
}

// The first pass enters wires under their from side, the second under their to side, so a wire
// normally appears twice with the same row number. Neighbouring records of the same component
// share one entry, and a change of component opens a new one.
std::unique_ptr<TComponentConnectionList>
BuildConnListFromRecords(const TStrings* AIgnoredNames, const TConnListFileRecArray& ARecords,
                         const QStringList& ATerminalNames)
{
    auto List = std::make_unique<TComponentConnectionList>();
    TFileSymbols Symbols(*List, ATerminalNames);
    TKvnSymbol* Current = nullptr;
    TCCIConnList* Connections = nullptr;
    for (int Pass = 0; Pass < 2; ++Pass)
        for (const TConnListFileRec& R : ARecords) {
            const TConnListFileSideRec& Own = Pass == 0 ? R.SymbolFrom : R.SymbolTo;
            const TConnListFileSideRec& Far = Pass == 0 ? R.SymbolTo : R.SymbolFrom;
            // Only the owning side is tested. A wire from an ignored component to K1 is skipped in
            // the first pass but still listed under K1 in the second, with the ignored component
            // as its far end.
            if (AIgnoredNames && AIgnoredNames->IndexOf(Own.FullName) >= 0)
                continue;
            TKvnSymbol* S = Symbols.FindOrCreate(Own);
            // The pointer stays good while the list grows, since the connection list itself lives
            // on the heap and only its owner is moved.
            if (!Current || !S->IsSameComponent(*Current))
                Connections =
                    List->AddComponent(S, std::make_unique<TCCIConnList>()).Connections.get();
            TKvnSymbol* O = Symbols.FindOrCreate(Far);
            const int P = FindOrAddFilePin(Own.ConnectionName, Own.OutputStatus, *S);
            const int Q = FindOrAddFilePin(Far.ConnectionName, Far.OutputStatus, *O);
            // Duplicates are kept on purpose of the last argument, false: two lines joining the
            // same pins with the same wire number give two connections.
            Connections->Add(O, Q, -1, P, QStringLiteral("WireNo.SYM"), R.WireNo, -1,
                             Far.PartLineTexts.get(), R.RowNo, false);
            Current = S;
        }
    return List;
}

} // namespace connplan
