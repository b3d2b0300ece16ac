/*
 * Turns findings about nets into numbered user messages and runs several of the checks that
 * produce them. ErrorMessage is the single outlet: it filters by CheckOptions, formats the text,
 * counts it in FErrorCount and adds it to ErrorList with the object it concerns. NetListCheck
 * visits the schematic pins and hands each unprocessed one to NetCheck, which compares two nets
 * obtained for the same pin. CheckDoublePins works on the nets already held here, while
 * CheckBusMissMatch reads only the drawing. The checks keep state in marks on pins and points, so
 * the order of marking and clearing matters.
 */
#include "connectivity/NetBuilder.h"
#include "connectivity/NetText.h"

#include "designations/RefIDStrings.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include "connectivity/ScopeExit.h"
#include "model/Lines.h"
#include "symbols/Connections.h"
#include "symbols/SymbolList.h"

#include <QFileInfo>
#include <QHash>

#include <map>
#include <unordered_map>

namespace {

// Text numbers of the net errors.
constexpr Word txReportErrors = 904;
constexpr Word txDoublePinUse1 = 907;
constexpr Word txDoublePinUse2 = 908;
constexpr Word txOnePointNet = 910;
constexpr Word txParkedLine = 1082;
constexpr Word txJoinError = 1353;
constexpr Word txJoinErrorPin = 1354;
constexpr Word txParkedSignal = 1356;
constexpr Word txPinNotFound = 1484;
constexpr Word txShorted = 1485;
constexpr Word txMissed = 1486;
constexpr Word txSignalMissMatch = 1487;
constexpr Word txProtMoved = 1488;
constexpr Word txProtRemoved = 1489;
constexpr Word txMecTypeChanged = 1490;
constexpr Word txProtRot = 1491;
constexpr Word txProtNewLay = 1492;
constexpr Word txProtMirror = 1493;
constexpr Word txSymbolNotFound = 1494;
constexpr Word txNoNetSymbol = 1495;
constexpr Word txArtMissMatch = 1496;
constexpr Word txArtUpdated = 1565;
constexpr Word txTypeUpdated = 1566;
constexpr Word txSignalOnSignal = 1593;
constexpr Word txSignalOnSignalOem = 3009;
constexpr Word txBusMissMatch = 1821;
constexpr Word txZeroPointNet = 2292;
constexpr Word txWalkFailed = 62800;

String FullName(const TGdrSymbol* S)
{
    const TSymbolTexts* texts = S ? S->SymbolTexts() : nullptr;
    return texts ? texts->StringFullName() : String();
}

String PinOf(const TJoinPoint* C)
{
    // A join point that is no connection has no pin name. The cast also passes null through, so
    // both cases end as an empty string.
    const auto* c = dynamic_cast<const TConnection*>(C);
    return c ? c->PinName() : String();
}

String Position(const TStatusPoint* P)
{
    return P ? FormatPoint2DText(P->X, P->Y, -1) : String();
}

String SymPin(const TPageNetPoint* NP)
{
    return NP ? JoinWithColon(NP->StringSymbolFullName().trimmed(), NP->PinName().trimmed())
              : String();
}

// Most nets carry no signal: such a net is named by its first pin (with the terminal's number),
// so that the message says which net it means.
String NameOf(const TNet* N)
{
    const TPageNetPoint* first = N ? N->First() : nullptr;
    // A net without points has no pin to borrow a name from, so its own name comes back even when
    // blank.
    if (!first || !IsBlank(N->NetName))
        return N ? N->NetName : String();
    return JoinWithColon(first->StringSymbolFullNameSubName().trimmed(),
                         first->PinName().trimmed());
}

String OrQuotes(const String& S)
{
    // Keeps a blank value visible in a message: an empty old article number shows up as '' instead
    // of leaving a gap in the sentence.
    return IsBlank(S) ? QStringLiteral("''") : S;
}

} // namespace

String TNets::PageText(const TDocPage* Pg) const
{
    return Pg ? Pg->GetPageNumberRefBet(DefaultRefIDSyntax()) : String();
}

TDocPage* TNets::PageOfSymbol(const TGdrSymbol* S) const
{
    // Null without a drawing or symbol; PageText then turns the null page into an empty string.
    return FDrawing && S ? FDrawing->PointerFindSymbol(S) : nullptr;
}

// Builds the message for one finding and returns it, or an empty string when nothing is to be
// reported. Which of the pointer arguments are read depends on the kind of error, and callers pass
// null for the rest. Cases tied to a check option stay silent unless that option is set; the
// others need only a non-empty CheckOptions. The object chosen here goes into ErrorList beside the
// text.
String TNets::ErrorMessage(TErrorMsg ErrorMsg, const String& AStr, const TNet* N1, const TNet* N2,
                           TDocPage* Pg, TGdrSymbol* S, TJoinPoint* C, TPageNetPoint* NP)
{
    // A walk that failed is no finding of a check: the caller hears of it whatever it checks.
    if (CheckOptions.Empty() && ErrorMsg != em_WalkFailed)
        return {};
    String text;
    TObject* object = nullptr;
    // Cleared for texts that are no finding of their own, such as headings, totals and update
    // notices, so that FErrorCount holds findings only.
    bool counted = true;
    TConnection* npConn = NP ? NP->Connection() : nullptr;
    auto option = [&](TDesignCheckKind AKind) { return CheckOptions.Contains(AKind); };
    switch (ErrorMsg) {
    case em_ReportErrors:
        counted = false;
        // The total is read from the counter, so this kind has to be requested after the checks
        // have run; with no errors there is no message.
        if (FErrorCount >= 1)
            text = NetText(txReportErrors, {FErrorCount});
        break;
    case em_DoublePinUse1:
        // Heading of a group: it names the pin once, and the em_DoublePinUse2 lines that follow
        // name the nets and are the ones counted.
        counted = false;
        if (option(dcDoublePins)) {
            text = NetText(txDoublePinUse1, {FullName(NP ? NP->Symbol() : nullptr), PinOf(npConn)});
            object = npConn;
        }
        break;
    case em_DoublePinUse2:
        if (option(dcDoublePins)) {
            // The page is searched from the symbol only when FNetList is set; otherwise the page
            // part of the text is empty.
            const TDocPage* page = FNetList && NP ? PageOfSymbol(NP->Symbol()) : nullptr;
            text = NetText(txDoublePinUse2, {NameOf(N1), PageText(page), Position(npConn)});
            object = npConn;
        }
        break;
    case em_OnePointNet:
        if (option(dcOnePointNet)) {
            text = NetText(txOnePointNet, {NameOf(N1), PageText(Pg)});
            object = N1 && N1->First() ? N1->First()->Connection() : nullptr;
        }
        break;
    case em_ParkedLine:
        if (option(dcParkedLine)) {
            text = NetText(txParkedLine, {PageText(Pg), Position(C)});
            object = C;
        }
        break;
    case em_ParkedSignal:
        if (option(dcParkedSignal)) {
            text = NetText(txParkedSignal, {FullName(S), PageText(Pg), Position(C)});
            object = S;
        }
        break;
    case em_JoinError:
        if (option(co_JoinError)) {
            // With a symbol the two language texts are joined before formatting, so one argument
            // list fills the placeholders of both.
            if (S)
                text = NetFormat(GetLanguageText(txJoinError) + GetLanguageText(txJoinErrorPin),
                                 {PageText(Pg), FullName(S), PinOf(C), Position(C)});
            else
                text = NetText(txJoinError, {PageText(Pg), Position(C)});
            object = C;
        }
        break;
    case em_PinNotFound:
        text = NetText(txPinNotFound, {SymPin(NP), NameOf(N1)});
        break;
    case em_Shorted:
    case em_Missed:
        text = NetText(ErrorMsg == em_Shorted ? txShorted : txMissed,
                       {SymPin(NP), PageText(NP ? NP->Page() : nullptr), Position(npConn)});
        object = npConn;
        break;
    case em_SignalMissMatch:
        text = NetText(txSignalMissMatch,
                       {NameOf(N1), SymPin(NP), PageText(NP ? NP->Page() : nullptr), NameOf(N2)});
        object = npConn;
        break;
    case em_BusMissMatch:
        if (option(dcBusMissMatch)) {
            text = NetText(txBusMissMatch, {FullName(S)});
            object = S;
        }
        break;
    case em_ProtMoved:
        // Without a symbol the text stays empty and the finding is dropped below.
        if (S) {
            // The position is given relative to the page origin: X 500 on a page with origin X 200
            // is reported as 300.
            const T3DLongPoint origin = Pg ? Pg->Origo() : T3DLongPoint{};
            text = NetText(
                txProtMoved,
                {FullName(S), FormatPoint2DText(S->X - origin.X, S->Y - origin.Y, -1), AStr});
        }
        object = S;
        break;
    case em_ProtRemoved:
        text = NetText(txProtRemoved, {FullName(S)});
        object = S;
        break;
    case em_MecTypeChanged:
        text = NetText(
            txMecTypeChanged,
            {FullName(S),
             S && S->LibType() ? QFileInfo(S->LibType()->LibName()).completeBaseName() : String(),
             AStr});
        object = S;
        break;
    case em_ProtRot:
        // Direction is divided by ten for display, so 900 is written as 90; the floating-point
        // divisor keeps the fraction, as in 45.5 for 455.
        text = NetText(txProtRot, {FullName(S), S ? S->Direction() / 10.0 : 0.0, AStr});
        object = S;
        break;
    case em_ProtNewLay:
        text = NetText(txProtNewLay, {FullName(S), S ? int(S->Lay()) : 0, AStr});
        object = S;
        break;
    case em_ProtMirror:
        text = NetText(txProtMirror, {FullName(S)});
        object = S;
        break;
    case em_SymbolNotFound:
        text = NetText(txSymbolNotFound, {AStr});
        break;
    case em_NoNetSymbol:
        text = NetText(txNoNetSymbol, {FullName(S)});
        object = S;
        break;
    case em_ArtMissMatch:
    case em_ArtUpdated:
    case em_TypeUpdated: {
        const TSymbolTexts* texts = S ? S->SymbolTexts() : nullptr;
        if (ErrorMsg == em_ArtMissMatch)
            text = NetText(txArtMissMatch, {FullName(S), AStr, texts ? texts->Article() : String(),
                                            PageText(Pg), Position(S)});
        else {
            // Updates tell of a change from an old to a new value and are not added to the error
            // count. The mismatch above is.
            counted = false;
            const String old =
                texts ? (ErrorMsg == em_ArtUpdated ? texts->Article() : texts->SymbType())
                      : String();
            text = NetText(ErrorMsg == em_ArtUpdated ? txArtUpdated : txTypeUpdated,
                           {FullName(S), OrQuotes(old), AStr, PageText(Pg), Position(S)});
        }
        object = S;
        break;
    }
    case em_SignalOnSignal:
        if (option(dcSignalOnSignal)) {
            text = NetText(OemType() == oem_Dravo ? txSignalOnSignalOem : txSignalOnSignal,
                           {FullName(S), PageText(Pg), Position(S)});
            object = S;
        }
        break;
    case em_SignalUpdated:
        counted = false;
        text = AStr;
        break;
    case em_ZeroPointNet:
        if (option(dcZeroPointNet)) {
            text = NetText(txZeroPointNet, {NameOf(N1), PageText(Pg)});
            object = N1 ? N1->NetSymbol : nullptr;
        }
        break;
    case em_WalkFailed:
        text = NetText(txWalkFailed, {PageText(Pg), Position(C), AStr});
        // The walk's line is preferred as the object to show, with the join point itself as
        // fallback. The cast is needed because LineOfPoint returns a const object while the list
        // entry takes a non-const one.
        object = C ? const_cast<TObject*>(C->LineOfPoint()) : nullptr;
        if (!object)
            object = C;
        break;
    default:
        break;
    }
    // Switched-off options and unknown kinds arrive here with no text; leaving now keeps them out
    // of both the counter and the list.
    if (text.isEmpty())
        return {};
    if (counted)
        ++FErrorCount;
    if (ErrorList && !IsBlank(text))
        ErrorList->AddObject(text, object);
    return text;
}

// ---------------------------------------------------------------------------------------------
// Net checks

std::unique_ptr<TNet> TNets::NetCheck(bool ReturnNet, TConnection* C, TGdrSymbol* S, TDocPage* Pg)
{
    // Compares the net GetNet yields for pin C with the one BuildNet yields. With labelled pins
    // K1:1 and K2:2 and wired pins K1:1 and K3:3, K2:2 is reported as missed and K3:3 as shorted.
    // C must not be null, since it is dereferenced when no labelled net is found.
    std::unique_ptr<TNet> labelled;
    GetNet(labelled, Pg, S, C);
    // The processed marks are reset before the second net is built from the same pin; without a
    // labelled net only C itself needs it.
    if (labelled)
        labelled->SetPinsProcessed(false);
    else
        C->SetProcessed(false);
    std::unique_ptr<TNet> wired;
    BuildNet(true, false, false, {}, wired, Pg, C);
    if (!labelled && !wired)
        return nullptr;
    // Every wired pin starts as shorted, and the loop below clears those that the labelled net
    // also has. What stays marked exists in the wired net alone.
    if (wired)
        wired->SetPinsShorted(true);
    int matches = 0;
    int misses = 0;
    if (labelled && wired) {
        for (const auto& point : labelled->Points()) {
            TPageNetPoint* same = wired->PinFindNetPoint(point.get());
            if (same) {
                same->SetShorted(false);
                ++matches;
            } else {
                point->SetMissed(true);
                ++misses;
            }
        }
        if (wired->NetName != labelled->NetName)
            ErrorMessage(em_SignalMissMatch, {}, wired.get(), labelled.get(), nullptr, nullptr,
                         nullptr, labelled->First());
    } else
        matches = 1;
    // With only a wired net, matches is 1 and stands for the starting pin: a net of one pin gives
    // 0 and is not reported, one of three gives 2 and is. With only a labelled net, a single
    // message for its first pin covers the whole net, provided it has more than one.
    int shorted = 0;
    if (wired)
        shorted = wired->Count() - matches;
    else if (labelled->Count() > 1)
        ErrorMessage(em_Missed, {}, labelled.get(), nullptr, nullptr, nullptr, nullptr,
                     labelled->First());
    auto report = [&](const TNet* ANet) {
        for (const auto& point : ANet->Points()) {
            if (point->Shorted())
                ErrorMessage(em_Shorted, {}, ANet, nullptr, nullptr, nullptr, nullptr, point.get());
            if (point->Missed())
                ErrorMessage(em_Missed, {}, ANet, nullptr, nullptr, nullptr, nullptr, point.get());
        }
    };
    if (misses > 0 && labelled)
        report(labelled.get());
    if (shorted > 0 && wired)
        report(wired.get());
    // The messages are already out at this point; a caller that wants no net lets both be
    // destroyed here.
    if (!ReturnNet)
        return nullptr;
    if (!labelled)
        return wired;
    // The returned net holds the labelled pins plus the shorted ones. Those points are moved out
    // of the wired net, which must not be used afterwards.
    if (wired)
        for (auto& point : wired->Points())
            if (point->Shorted())
                labelled->Add(std::move(point));
    return labelled;
}

void TNets::NetListCheck()
{
    // Marks left by an earlier walk would make the loop below skip pins, so they are cleared
    // first. The scope exit clears them again however the function is left.
    ClearProcessed(FDrawing, true);
    TScopeExit clear([&] { ClearProcessed(FDrawing, true); });
    TDocPages* pages = FDrawing ? FDrawing->Pages() : nullptr;
    for (int p = 0; pages && p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        if (!page || !page->NormalOrPowerSchematic() || !page->Symbols())
            continue;
        for (int s = 0; s < page->Symbols()->Count(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (!symbol || symbol->SymbolObjectType() != ot_Symbol ||
                symbol->SymbolType1() == st_NoneElectric || symbol->NotElectric() ||
                (!symbol->Visible() && !IncludeInVisible) || !symbol->HasConnections())
                continue;
            for (int c = 0; c < symbol->Connections()->Count(); ++c) {
                TConnection* conn = symbol->Connections()->GetItem(c);
                // Pins marked while an earlier pin's net was checked are skipped, so that net is
                // not reported again from each of its pins.
                if (!conn->Processed())
                    NetCheck(false, conn, symbol, page);
            }
        }
    }
}

// Reports pins that occur in more than one net. For a pin in nets 0, 2 and 5, the pass at net 0
// writes the heading, then one line for each of the three nets; the points in nets 2 and 5 are
// marked, so their own passes start no new group.
void TNets::CheckDoublePins()
{
    // The pairwise search of every later net, through a table of the points by pin and symbol
    // name: the same findings in the same order.
    struct TEntry {
        int Net;
        TPageNetPoint* Point;
    };
    QHash<QString, std::vector<TEntry>> byName;
    // A symbol's full name is composed from its texts: once per symbol.
    std::unordered_map<const TGdrSymbol*, String> names;
    // The returned reference stays valid while more names are added, because unordered_map does
    // not move its elements on rehash. A symbol without texts is cached with an empty name.
    auto nameOf = [&](const TGdrSymbol* S) -> const String& {
        auto [it, added] = names.try_emplace(S);
        if (added && S && S->SymbolTexts())
            it->second = S->SymbolTexts()->StringFullNameSubName();
        return it->second;
    };
    // The zero character keeps the two parts apart: pin 1 of 1K and pin 11 of K would otherwise
    // both give 11K.
    auto key = [](const String& APin, const String& AName) { return APin + QChar(0) + AName; };
    for (int j = 0; j < Count(); ++j)
        for (const auto& point : Net(j)->Points())
            if (!point->SkipDoubleCheck())
                byName[key(point->PinName(), point->SymbolNameOverride()
                                                 ? point->StringSymbolFullNameSubName()
                                                 : nameOf(point->Symbol()))]
                    .push_back({j, point.get()});
    for (int i = 0; i < Count(); ++i) {
        TNet* net = Net(i);
        for (int k = 0; k < net->Count(); ++k) {
            TPageNetPoint* P = net->Point(k);
            if (P->SkipDoubleCheck() || !P->Symbol() || !P->Connection())
                continue;
            const TConnection* c = P->Connection();
            const auto it = byName.constFind(key(c->PinName(), nameOf(P->Symbol())));
            if (it == byName.constEnd())
                continue;
            bool first = true;
            int lastNet = -1;
            // A net's entries come in its point order: the first that qualifies is the point
            // the search of that net finds.
            for (const TEntry& entry : *it) {
                // Only later nets count, so a pair is met once, and one point per net is enough.
                // The skip mark is tested again because it may have been set since the table was
                // filled. A point passed over for its I/O address leaves lastNet alone, so another
                // point of the same net can still qualify.
                if (entry.Net <= i || entry.Net == lastNet || entry.Point->SkipDoubleCheck() ||
                    IOAddressesDiffer(P->Symbol(), c, entry.Point))
                    continue;
                TPageNetPoint* found = entry.Point;
                lastNet = entry.Net;
                found->SetSkipDoubleCheck(true);
                // The heading and the line for the current net wait until a second use is really
                // found.
                if (first) {
                    ErrorMessage(em_DoublePinUse1, {}, net, nullptr, nullptr, nullptr, nullptr, P);
                    ErrorMessage(em_DoublePinUse2, {}, net, nullptr, nullptr, nullptr, nullptr, P);
                    first = false;
                }
                ErrorMessage(em_DoublePinUse2, {}, Net(entry.Net), nullptr, nullptr, nullptr,
                             nullptr, found);
            }
        }
    }
}

// Compares the line styles of signal symbols that share a full name, across all schematic pages.
// The first symbol met sets the style for its name.
void TNets::CheckBusMissMatch()
{
    std::map<String, int> styles;
    TDocPages* pages = FDrawing ? FDrawing->Pages() : nullptr;
    for (int p = 0; pages && p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        if (!page || !page->NormalOrPowerSchematic() || !page->Symbols())
            continue;
        for (int s = 0; s < page->Symbols()->Count(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (!symbol || symbol->SymbolType1() != st_Signal || !symbol->HasJoinSignalRef())
                continue;
            const auto* ref = dynamic_cast<const TJoinSignalRef*>(symbol->ObjectRef());
            const int style = ref && ref->Line() ? int(ref->Line()->LineStyle()) : 0;
            const String name = FullName(symbol);
            auto [it, added] = styles.emplace(name, style);
            if (added)
                continue;
            // A zero style means there is nothing to compare with. It is also set after a report,
            // so styles 3, 3, 5, 7 under one name give one message, at the 5.
            if (it->second != 0 && it->second != style) {
                ErrorMessage(em_BusMissMatch, {}, nullptr, nullptr, page, symbol, nullptr, nullptr);
                it->second = 0;
            }
        }
    }
}
