#include "connectivity/PlcAddressing.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectUndo.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <unordered_set>

namespace {

constexpr TIOStatusFilter ClassFilter[2] = {iof_PLCInput, iof_PLCOutput};

bool IsType(const TGdrSymbol& S, TSymbolType AType)
{
    return S.SymbolType1() == AType;
}

String AspectText(const TGdrSymbol& S, TAspectKind AAspect)
{
    return S.SymbolTexts() ? S.SymbolTexts()->GetStringIDAspect(AAspect) : String();
}

String NameOf(const TGdrSymbol& S, bool AFull)
{
    if (!S.SymbolTexts())
        return {};
    return AFull ? S.SymbolTexts()->StringFullName() : S.SymbolTexts()->StringName();
}

String Address(const TConnection& C)
{
    return C.PinTexts() ? C.PinTexts()->PinFunction() : String();
}

// Every visible symbol of the type on the pages of type 0, with its page and page position.
template <class F> void ForPlcSymbols(TDrawing& ADrawing, TSymbolType AType, F AVisit)
{
    for (int p = 0; ADrawing.Pages() && p < ADrawing.Pages()->Count(); ++p) {
        TDocPage* page = ADrawing.Pages()->Page(p);
        if (!page || page->PageType() != pt_Schematic)
            continue;
        for (int s = 0; s < page->SymbolCount(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (symbol && IsType(*symbol, AType) && !symbol->Invisible())
                AVisit(*page, p, *symbol);
        }
    }
}

bool MatchesFilter(const TGdrSymbol& S, const TPlcFilter& AFilter, bool ARef)
{
    const auto aspect = [&](const String& AWanted, TAspectKind AAspect) {
        return AWanted.isEmpty() || AspectText(S, AAspect) == AWanted;
    };
    if (!aspect(AFilter.Function, asFunction) || !aspect(AFilter.Location, asLocation) ||
        !aspect(AFilter.Product, asProduct))
        return false;
    return !ARef || AFilter.Reference.isEmpty() ||
           NameOf(S, AFilter.ByFullName) == AFilter.Reference;
}

String MethodText(const TConnection& C, TPlcMethod AMethod)
{
    return AMethod == pmStatusType ? C.IOStatusType() : GetAddressPrefix(Address(C));
}

bool MatchesEntry(const TConnection& C, const TPlcFilter& AFilter)
{
    if (AFilter.Entry.isEmpty())
        return true;
    const String wanted = AFilter.Entry.toUpper();
    const String own = AFilter.Method == pmStatusType ? C.IOStatusType() : Address(C);
    if (own.toUpper().startsWith(wanted))
        return true;
    return AFilter.MixedIo && MethodText(C, AFilter.Method).trimmed().isEmpty();
}

// Positions in 1/1000 mm, Y upwards: the keys order top to bottom by -Y.
TPlcKey SymbolKey(int APage, const TGdrSymbol& S, bool ARowSearch)
{
    if (ARowSearch)
        return {APage, -(Int64(S.Y) / 100), Int64(S.X) / 1000, 0};
    return {APage, Int64(S.X) / 100, -(Int64(S.Y) / 1000), 0};
}

TPlcKey ConnectionKey(int APage, const TGdrSymbol& S, const TConnection& C, bool ARowFormula)
{
    if (ARowFormula)
        return {APage, -(Int64(S.Y) / 100), Int64(C.X) / 1000, -(Int64(C.Y) / 1000)};
    return {APage, Int64(C.X) / 100, -(Int64(C.Y) / 1000), 0};
}

// Records a connection's or symbol's copy once per step, before it changes.
class TPlcUndo {
public:
    TPlcUndo(TObject* AUndoList, const char* AWhat) : FRecorder(AUndoList, AWhat) {}
    template <class T> void Before(TDocPage* APage, T* AObject)
    {
        if (FRecorder.Recording() && FSeen.insert(AObject).second)
            FRecorder.RecordChange(APage, AObject,
                                   [AObject] { return std::unique_ptr<TObject>(AObject->Copy()); });
    }

private:
    TUndoGroupRecorder FRecorder;
    std::unordered_set<const void*> FSeen;
};

bool CopyText(const String& AFrom, const std::function<String()>& AGet,
              const std::function<void(const String&)>& ASet)
{
    if (AGet() == AFrom)
        return false;
    ASet(AFrom);
    return true;
}

} // namespace

std::vector<TPlcPoint> TPlcCollection::RefPoints(TPlcClass AClass) const
{
    std::vector<TPlcPoint> points;
    for (const TPlcRefSymbol& symbol : Refs[AClass])
        points.insert(points.end(), symbol.Points.begin(), symbol.Points.end());
    return points;
}

int TPlcCollection::RefCount(TPlcClass AClass) const
{
    int count = 0;
    for (const TPlcRefSymbol& symbol : Refs[AClass])
        count += int(symbol.Points.size());
    return count;
}

TPlcCollection CollectPlcPoints(TDrawing& ADrawing, const TPlcFilter& AFilter, bool ARefs,
                                bool AIos, const std::array<bool, 2>& AClasses)
{
    TPlcCollection result;
    const auto collect = [&](bool ARef) {
        ForPlcSymbols(
            ADrawing, ARef ? st_PlcRef : st_Plc,
            [&](TDocPage& APage, int AIndex, TGdrSymbol& ASymbol) {
                if (!MatchesFilter(ASymbol, AFilter, ARef) || !ASymbol.HasConnections())
                    return;
                for (const int cls : {0, 1}) {
                    if (!AClasses[std::size_t(cls)])
                        continue;
                    TPlcRefSymbol entry{
                        &ASymbol, &APage, SymbolKey(AIndex, ASymbol, AFilter.RowSearch), {}};
                    for (int c = 0; c < ASymbol.Connections()->Count(); ++c) {
                        TConnection* conn = ASymbol.Connections()->GetItem(c);
                        if (conn->Invisible() ||
                            !IOStatusInFilter(ClassFilter[cls], conn->IOStatusIndex()) ||
                            !MatchesEntry(*conn, AFilter))
                            continue;
                        if (conn->IOAddressProtected()) {
                            ++(ARef ? result.RefsProtected : result.IosProtected)[cls];
                            continue;
                        }
                        const bool rowFormula = AFilter.RowSearch && AFilter.Transfer;
                        TPlcPoint point{conn, &ASymbol, &APage,
                                        ConnectionKey(AIndex, ASymbol, *conn, rowFormula)};
                        if (ARef)
                            entry.Points.push_back(point);
                        else
                            result.Ios[std::size_t(cls)].push_back(point);
                    }
                    if (ARef && !entry.Points.empty())
                        result.Refs[std::size_t(cls)].push_back(std::move(entry));
                }
            });
    };
    if (ARefs)
        collect(true);
    if (AIos)
        collect(false);
    return result;
}

void SortPlcPoints(TPlcCollection& ACollection)
{
    const auto byKey = [](const auto& A, const auto& B) { return A.Key < B.Key; };
    for (auto& refs : ACollection.Refs) {
        std::stable_sort(refs.begin(), refs.end(), byKey);
        for (TPlcRefSymbol& symbol : refs)
            std::stable_sort(symbol.Points.begin(), symbol.Points.end(), byKey);
    }
    for (auto& ios : ACollection.Ios)
        std::stable_sort(ios.begin(), ios.end(), byKey);
}

String GetAddressPrefix(const String& AAddress)
{
    if (AAddress.trimmed().isEmpty())
        return {};
    for (int i = 0; i < AAddress.size(); ++i)
        if (AAddress[i].isDigit())
            return AAddress.left(i);
    return AAddress;
}

String AdvancePlcAddress(const String& AAddress, TPlcNumberSystem ASystem, Integer AIncrement)
{
    if (AIncrement < 1)
        return AAddress;
    static constexpr TNoSys alphabets[] = {ns2, ns8, ns10, ns16, ns8plusEn};
    const String start = ASystem == psHex ? AAddress.toUpper() : AAddress;
    return IncrementCounterText(start, true, alphabets[ASystem], AIncrement, ASystem != psDec);
}

bool ParseIncrement(const String& AText, Integer& AValue)
{
    bool ok = false;
    const int value = AText.trimmed().toInt(&ok);
    if (ok)
        AValue = value;
    return ok;
}

std::array<int, 2> TransferPlcData(TDrawing& ADrawing, TPlcCollection& ACollection,
                                   const TTransferDirections& ADirections, TObject* AUndoList)
{
    SortPlcPoints(ACollection);
    TPlcUndo undo(AUndoList, "PLC address transfer");
    std::array<int, 2> pairs{};
    for (const int cls : {0, 1}) {
        const std::vector<TPlcPoint> refs = ACollection.RefPoints(TPlcClass(cls));
        const std::vector<TPlcPoint>& ios = ACollection.Ios[std::size_t(cls)];
        const std::size_t n = std::min(refs.size(), ios.size());
        pairs[std::size_t(cls)] = int(n);
        for (std::size_t i = 0; i < n; ++i) {
            TGdrSymbol& from = *refs[i].Symbol;
            TGdrSymbol& to = *ios[i].Symbol;
            TSymbolTexts* ft = from.SymbolTexts();
            TSymbolTexts* tt = to.SymbolTexts();
            TConnection& fc = *refs[i].Conn;
            TConnection& tc = *ios[i].Conn;
            undo.Before(ios[i].Page, &to);
            undo.Before(ios[i].Page, &tc);
            if (ft && tt) {
                tt->SetStringName(ft->StringName());
                if (const TObjectRefID* id = ft->NameRefID()) {
                    const auto* nameFrom = dynamic_cast<const TNameText*>(ft->NameText());
                    to.SetReferenceID(id->GetRefIDRec(), nameFrom && nameFrom->DispAllRef());
                }
                tt->SetSymbType(ft->SymbType());
                tt->SetArticle(ft->Article());
            }
            to.SetMainGroupIndex(from.MainGroupIndex());
            if (fc.PinTexts() && tc.PinTexts()) {
                tc.PinTexts()->SetPinName(fc.PinTexts()->PinName());
                tc.PinTexts()->SetPinFunction(fc.PinTexts()->PinFunction());
            }
            const auto both = [&](TTransferDirection ADir, auto AGet, auto ASet,
                                  TDocPage* AFromPage, TDocPage* AToPage) {
                if (ADir == NoTransfer)
                    return;
                const bool down = ADir == RefToIoTransfer;
                auto* source = down ? &from : &to;
                auto* target = down ? &to : &from;
                auto* sourceConn = down ? &fc : &tc;
                auto* targetConn = down ? &tc : &fc;
                undo.Before(down ? AToPage : AFromPage, target);
                undo.Before(down ? AToPage : AFromPage, targetConn);
                CopyText(
                    AGet(*source, *sourceConn), [&] { return AGet(*target, *targetConn); },
                    [&](const String& V) { ASet(*target, *targetConn, V); });
            };
            both(
                ADirections.Function,
                [](TGdrSymbol& S, TConnection&) {
                    return S.SymbolTexts() ? S.SymbolTexts()->SymbFunction() : String();
                },
                [](TGdrSymbol& S, TConnection&, const String& V) {
                    if (S.SymbolTexts())
                        S.SymbolTexts()->SetSymbFunction(V);
                },
                refs[i].Page, ios[i].Page);
            both(
                ADirections.Label,
                [](TGdrSymbol&, TConnection& C) {
                    return C.PinTexts() ? C.PinTexts()->PinLabel() : String();
                },
                [](TGdrSymbol&, TConnection& C, const String& V) {
                    if (C.PinTexts())
                        C.PinTexts()->SetPinLabel(V);
                },
                refs[i].Page, ios[i].Page);
            both(
                ADirections.Description,
                [](TGdrSymbol&, TConnection& C) {
                    return C.PinTexts() ? C.PinTexts()->PinDescription() : String();
                },
                [](TGdrSymbol&, TConnection& C, const String& V) {
                    if (C.PinTexts())
                        C.PinTexts()->SetPinDescription(V);
                },
                refs[i].Page, ios[i].Page);
        }
    }
    return pairs;
}

void SyncronizePlcData(TDrawing& ADrawing, const TPlcCollection& ACollection,
                       const std::array<int, 2>& APairs, TObject* AUndoList)
{
    ADrawing.SetTransferringPlcData(true);
    try {
        for (const int cls : {0, 1}) {
            const std::vector<TPlcPoint> refs = ACollection.RefPoints(TPlcClass(cls));
            std::unordered_set<const TGdrSymbol*> done;
            for (int i = 0; i < APairs[std::size_t(cls)] && i < int(refs.size()); ++i)
                if (done.insert(refs[std::size_t(i)].Symbol).second)
                    ADrawing.SyncronizePLCpins(nullptr, refs[std::size_t(i)].Page,
                                               refs[std::size_t(i)].Symbol, AUndoList);
        }
    } catch (...) {
        ADrawing.SetTransferringPlcData(false);
        throw;
    }
    ADrawing.SetTransferringPlcData(false);
}

int ReaddressReferencePoints(TDrawing&, TPlcCollection& ACollection, TPlcClass AClass,
                             const String& AStart, TPlcNumberSystem ASystem,
                             const std::function<Integer(const TPlcPoint&)>& AIncrement,
                             TObject* AUndoList, String& ANext)
{
    SortPlcPoints(ACollection);
    TPlcUndo undo(AUndoList, "PLC re-addressing");
    String current = AStart;
    int count = 0;
    for (const TPlcPoint& point : ACollection.RefPoints(AClass)) {
        if (!point.Conn->PinTexts())
            continue;
        if (point.Conn->PinTexts()->PinFunction() != current) {
            undo.Before(point.Page, point.Conn);
            point.Conn->PinTexts()->SetPinFunction(current);
        }
        current = AdvancePlcAddress(current, ASystem, AIncrement(point));
        ++count;
    }
    ANext = current;
    return count;
}

std::vector<TPlcMethodEntry> FindIOsyntaxes(TDrawing& ADrawing, TPlcMethod AMethod, bool& AHasBlank)
{
    AHasBlank = false;
    std::vector<TPlcMethodEntry> entries;
    std::unordered_set<String> seen;
    ForPlcSymbols(ADrawing, st_PlcRef, [&](TDocPage&, int, TGdrSymbol& ASymbol) {
        for (int c = 0; ASymbol.HasConnections() && c < ASymbol.Connections()->Count(); ++c) {
            const TConnection* conn = ASymbol.Connections()->GetItem(c);
            if (!IOStatusInFilter(iof_PLCInput | iof_PLCOutput, conn->IOStatusIndex()))
                continue;
            const String text = MethodText(*conn, AMethod);
            if (text.trimmed().isEmpty())
                AHasBlank = true;
            else if (seen.insert(text).second)
                entries.push_back({text, conn->IOStatusIndex()});
        }
    });
    return entries;
}

std::vector<String> PlcAspectTexts(TDrawing& ADrawing, int AAspect)
{
    std::vector<String> texts;
    std::unordered_set<String> seen;
    ForPlcSymbols(ADrawing, st_PlcRef, [&](TDocPage&, int, TGdrSymbol& ASymbol) {
        const String text = AspectText(ASymbol, TAspectKind(AAspect));
        if (!text.trimmed().isEmpty() && seen.insert(text).second)
            texts.push_back(text);
    });
    return texts;
}

void CollectIOStatusTypes(TDrawing& ADrawing, TStringList& ATarget, bool AWithNone)
{
    TStringList stored;
    if (Defs())
        Defs()->ReadIOStatusTypes(&stored);
    QStringList names;
    std::unordered_set<String> seen;
    const auto add = [&](const String& AName) {
        if (!AName.trimmed().isEmpty() && seen.insert(AName.toCaseFolded()).second)
            names << AName;
    };
    // The section's lines are "StatusTypeN=name".
    for (int i = 0; i < stored.Count(); ++i)
        add(stored.ValueFromIndex(i));
    for (const TSymbolType type : {st_Plc, st_PlcRef})
        ForPlcSymbols(ADrawing, type, [&](TDocPage&, int, TGdrSymbol& ASymbol) {
            for (int c = 0; ASymbol.HasConnections() && c < ASymbol.Connections()->Count(); ++c)
                add(ASymbol.Connections()->GetItem(c)->IOStatusType());
        });
    std::stable_sort(names.begin(), names.end(), [](const String& A, const String& B) {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    });
    ATarget.Clear();
    if (AWithNone)
        ATarget.Add(GetLanguageText(801));
    for (const String& name : names)
        ATarget.Add(name);
}
