// The nets the lists and commands ask for: terminal, cable, PLC and wire-number nets, the
// pin-label nets of an imported net list, every net of a document, multi nets split, one-shot
// queries and the orders of nets.

#include "connectivity/NetBuilder.h"
#include "connectivity/ScopeExit.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Angles.h"
#include "foundation/ListItems.h"
#include "foundation/TextUtils.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <algorithm>

namespace {

// Symbols of these types that share a terminal pin's joint are gathered by GetOnPinOptions and put
// into every net BuildTerminalNet starts there, so a type added here no longer gets a terminal net
// of its own.
bool IsPinOptionType(TSymbolType AType)
{
    return AType == st_Signal || AType == st_WireNumber || AType == st_TestPoint ||
           AType == st_MultiSignal || AType == st_Branch;
}

bool IsSchematicForNets(const TDocPage* Pg, bool NetsOnPCB)
{
    return Pg && (NetsOnPCB ? Pg->NormalGroundPlane() : Pg->NormalOrPowerSchematic());
}

// A missing point or symbol answers st_None, so callers can pass TNet::Last() or any point without
// testing it first.
TSymbolType TypeOf(const TPageNetPoint* P)
{
    return P && P->Symbol() ? P->Symbol()->SymbolType1() : st_None;
}

} // namespace

// Takes the net over into the list only when it holds a point; a net without points is dropped,
// even if flags such as JumperLink were set on it. N is empty afterwards either way, so a loop can
// start its next net with the same variable.
void TNets::CloseNet(std::unique_ptr<TNet>& N)
{
    if (N && N->Count() > 0)
        Add(std::move(N));
    N.reset();
}

bool TNets::PageTakesPart(const TDocPage* Pg) const
{
    return Pg && Pg->NormalOrPowerSchematic() && Pg->HasSymbols();
}

// ---------------------------------------------------------------------------------------------
// Terminal, cable, PLC and wire-number nets

TNets::TPinOptions TNets::GetOnPinOptions(TDocPage* Pg, TConnection* C)
{
    // Collects the signals, wire numbers, test points, multi signals and branches that sit
    // directly on the joint of C. No connection or no joint gives an empty list.
    TPinOptions options;
    TJoin* joint = C ? C->JointTo() : nullptr;
    for (int i = 0; joint && i < joint->Count(); ++i) {
        TJoinPoint* member = joint->Items(i);
        if (member == C || !member->IsConnection())
            continue;
        auto* conn = static_cast<TConnection*>(member);
        TGdrSymbol* symbol = SymbolOfConnection(conn);
        if (!symbol || !IsPinOptionType(symbol->SymbolType1()))
            continue;
        // The mark keeps the joint loop of BuildTerminalNet from taking this connection as a way
        // out of the terminal and building a net for it.
        conn->SetProcessed(true);
        options.push_back(std::make_unique<TPageNetPoint>(Pg, conn, symbol));
    }
    return options;
}

void TNets::OnPinOptionsToNet(std::unique_ptr<TNet>& N, const TPinOptions& O)
{
    for (const auto& option : O)
        InsertInNet(N, option->Page(), option->Symbol(), option->Connection());
}

// Builds one net for each way that leaves the joint of C: a pin placed directly on it or a line
// starting there. Each net begins with the terminal's own pin followed by the pin options. With a
// joint of C, a wire number and two lines, that makes two nets, both holding the terminal and the
// wire number. JumperLinks is left untouched when S is no terminal.
void TNets::BuildTerminalNet(TDocPage* Pg, TGdrSymbol* S, TConnection* C, bool& JumperLinks)
{
    if (!S || S->SymbolType1() != st_Terminal)
        return;
    JumperLinks = false;
    if (!C || !C->JointTo())
        return;
    const int before = Count();
    // This must run before the loop, which relies on the processed marks it sets to skip the
    // options.
    const TPinOptions options = GetOnPinOptions(Pg, C);
    TJoin* joint = C->JointTo();
    for (int i = 0; i < joint->Count(); ++i) {
        TJoinPoint* member = joint->Items(i);
        if (member == C || member->Processed())
            continue;
        std::unique_ptr<TNet> net;
        InsertInNet(net, Pg, S, C);
        OnPinOptionsToNet(net, options);
        if (member->IsConnection()) {
            auto* conn = static_cast<TConnection*>(member);
            InsertInNet(net, Pg, SymbolOfConnection(conn), conn);
        } else {
            // The line's near end is marked before the walk, so that the start point counts as
            // visited.
            SetProcessed(member);
            TGdrLine* line = WalkOnAlongLine(member, Pg, net);
            if (line && line->JumperLink()) {
                // The walk gets the net by reference and may leave it empty, so one is made to
                // carry the flag; CloseNet still drops it if no point was added.
                if (!net)
                    net = std::make_unique<TNet>();
                net->JumperLink = true;
                JumperLinks = true;
            }
        }
        CloseNet(net);
    }
    // No way out was found, but options sit on the pin: they form a net by themselves, without the
    // terminal's pin. Comparing with the count on entry keeps nets of earlier calls from hiding
    // this case.
    if (!options.empty() && Count() == before) {
        std::unique_ptr<TNet> net;
        OnPinOptionsToNet(net, options);
        if (net)
            Add(std::move(net));
    }
}

// Builds up to two nets, one for each line that leaves the cable's joint, and reports the
// directions in which the lines leave. If just one net came out, or one line ended in nothing, the
// cable's opposite connection is used to go on. The limit of two counts the whole list, so nets
// already in it use it up.
void TNets::BuildCableNet(TDocPage* Pg, TGdrSymbol* S, TConnection* C, int MultiNetNo, int& Angle1,
                          int& Angle2)
{
    if (!S || S->SymbolType1() != st_Cable)
        return;
    Angle1 = 0;
    Angle2 = 0;
    if (!C || !C->JointTo())
        return;
    int directions = 0;
    TNet* open = nullptr;
    TJoin* joint = C->JointTo();
    for (int i = 0; i < joint->Count() && Count() < 2; ++i) {
        TJoinPoint* member = joint->Items(i);
        if (member == C || member->Processed() || member->IsConnection())
            continue;
        std::unique_ptr<TNet> net;
        bool isOpen = false;
        InsertInNet(net, Pg, S, C);
        SetProcessed(member);
        TGdrLine* line = LineOfJoinPoint(member, Pg);
        if (line && line->Electrical() && line->Visible()) {
            if (CollectLines) {
                net->HasCollectedLines = true;
                // The two vectors run in parallel: the page at an index belongs to the line at the
                // same index, so both must be pushed together.
                net->CollectedLines.push_back(line);
                net->CollectedLinesPages.push_back(Pg);
            }
            const TJoinPoint* next = NeighbourOnLine(line, member);
            if (AutoSearchDir && next)
                SearchDir = FindSearchDir(member, next);
            if (next) {
                const Integer dir = DirectionBetweenPoints(member->Position(), next->Position());
                // The first line with a neighbouring point gives Angle1 and the second Angle2; a
                // line without one does not count as a direction.
                if (directions == 0)
                    Angle1 = dir;
                else if (directions == 1)
                    Angle2 = dir;
                ++directions;
            }
            // A far end without a joint leads nowhere, so this net is marked open and can be
            // continued from the opposite connection below.
            TJoinPoint* far = OtherLineEnd(line, member);
            if (far && far->JointTo())
                BuildNet(false, false, false, {}, net, Pg, far);
            else
                isOpen = true;
            if (far)
                SetProcessed(far);
        }
        if (MultiNetNo > 0 && net) {
            // With a net number given, the multi net is replaced by its single net of that number.
            // A null result, for a net that is not multi or has no such item, keeps the net as it
            // was.
            std::unique_ptr<TNet> unpacked = net->UnpackAMultiNet(MultiNetNo);
            if (unpacked)
                net = std::move(unpacked);
        }
        // The plain pointer is taken before CloseNet empties the variable; it later serves to find
        // this net again in the list.
        TNet* kept = net && net->Count() > 0 ? net.get() : nullptr;
        CloseNet(net);
        if (isOpen)
            open = kept;
    }
    // Two complete nets need nothing more. The opposite connection is looked up only when a side
    // is lacking, either because there is a single net or because one of the nets is open.
    if ((Count() == 1 || (Count() > 1 && open)) && C->HasActiveReference() && FDrawing) {
        TDocPage* outPage = nullptr;
        TGdrSymbol* outSymbol = nullptr;
        TConnection* outConn = nullptr;
        if (FDrawing->FindOppositeConnection(st_Cable, Pg, S, C, outPage, outSymbol, outConn) &&
            outConn && !outConn->Processed() && outConn->JointTo()) {
            if (open) {
                std::unique_ptr<TNet> into;
                for (int i = 0; i < Count(); ++i)
                    if (Net(i) == open) {
                        // The open net is taken out of the list because BuildNet works on a
                        // unique_ptr, then put back at the same index so that the order of the
                        // nets still matches the order of the angles.
                        into = Extract(i);
                        BuildNet(false, false, false, {}, into, outPage, outConn);
                        Insert(i, std::move(into));
                        break;
                    }
            } else {
                // No net is open, so the other side becomes a net of its own, which starts at the
                // cable's pin and goes on from the opposite connection.
                std::unique_ptr<TNet> net;
                InsertInNet(net, Pg, S, C);
                BuildNet(false, false, false, {}, net, outPage, outConn);
                if (MultiNetNo > 0 && net)
                    if (std::unique_ptr<TNet> unpacked = net->UnpackAMultiNet(MultiNetNo))
                        net = std::move(unpacked);
                CloseNet(net);
            }
        }
    }
    // Two nets but fewer than two measured directions: the second angle is derived from the first.
    // An Angle1 of 900 gives NormalizeAngle(2700). Widening to Int64 keeps the sum from
    // overflowing before it is normalized.
    if (Count() == 2 && directions < 2)
        Angle2 = NormalizeAngle(Int64(Angle1) + 1800);
}

// Follows a PLC pin from terminal to terminal. Each hop builds a net from the joint of C, looks
// for a terminal in it, and goes on from another connection of that terminal. It ends when a later
// hop has reached the end point, when no further terminal turns up, or when the terminal has no
// other connected side. S, C and Pg are the position of the walk and change with each hop.
void TNets::BuildPLCNet(TDocPage* Pg, TGdrSymbol* S, TConnection* C)
{
    if (!S || (S->SymbolType1() != st_Plc && S->SymbolType2() != st_Plc))
        return;
    PLCEndPointFound = false;
    TNet* last = nullptr;
    for (int hop = 0;; ++hop) {
        // The first hop runs under the caller's stop rule; BuildPLCConnection applies from the
        // second hop on.
        if (hop == 1)
            OnCheckFinished = &TNets::BuildPLCConnection;
        TJoin* joint = C ? C->JointTo() : nullptr;
        if (!joint)
            return;
        std::unique_ptr<TNet> net;
        bool wires = false;
        TJoinPoint* lastScanned = nullptr;
        // Pins placed directly on the joint come first. Lines are only noted here, and are walked
        // below if the pins did not give a net of two points.
        for (int i = 0; i < joint->Count(); ++i) {
            TJoinPoint* member = joint->Items(i);
            if (member == C || member->Processed())
                continue;
            lastScanned = member;
            if (!member->IsConnection()) {
                wires = true;
                continue;
            }
            auto* conn = static_cast<TConnection*>(member);
            InsertInNet(net, Pg, S, C);
            if (InsertInNet(net, Pg, SymbolOfConnection(conn), conn))
                break;
        }
        // Only the start pin went in and there is no line to follow, so the walk goes on from the
        // member scanned last.
        if (net && net->Count() == 1 && !wires) {
            if (lastScanned)
                BuildNet(false, false, false, {}, net, Pg, lastScanned);
        } else if (!net || net->Count() == 1) {
            const bool onePoint = net && net->Count() == 1;
            for (int i = 0; i < joint->Count(); ++i) {
                TJoinPoint* member = joint->Items(i);
                if (member == C || member->Processed() || member->IsConnection())
                    continue;
                // With one point the net already holds the start pin from the first scan;
                // otherwise it is put in before the line is walked, so that it comes first.
                if (!onePoint)
                    InsertInNet(net, Pg, S, C);
                SetProcessed(member);
                WalkOnAlongLine(member, Pg, net);
                if (net)
                    break;
            }
        }
        if (net) {
            // The pointer is taken before Add empties the variable. It outlives the hop: when a
            // later hop builds no net, the tests below look at the net of an earlier one.
            last = net.get();
            Add(std::move(net));
        }
        if (!last)
            return;
        if (hop >= 1 && PLCEndPointFound) {
            // The end point is reached, so the terminals passed on the way are taken out. Point 0,
            // where this net started, stays. Running from the back keeps the indices still to be
            // visited valid.
            for (int i = last->Count() - 1; i >= 1; --i)
                if (TypeOf(last->Point(i)) == st_Terminal)
                    last->Delete(i);
            return;
        }
        if (last->Count() <= 1)
            return;
        // The terminal nearest the end of the net is the next stop. S itself is excluded,
        // otherwise the walk would turn back to where it started.
        TPageNetPoint* found = nullptr;
        for (int i = last->Count() - 1; i >= 0 && !found; --i)
            if (TypeOf(last->Point(i)) == st_Terminal && last->Point(i)->Symbol() != S)
                found = last->Point(i);
        if (!found)
            return;
        S = found->Symbol();
        TConnection* foundConn = found->Connection();
        TDocPage* foundPage = found->Page();
        // Of the net in between, only terminals, PLC symbols, cables and wire numbers are kept.
        // The terminal found above is among them, and its values were copied out already.
        for (int i = last->Count() - 1; i >= 0; --i) {
            const TSymbolType type = TypeOf(last->Point(i));
            const bool plc = last->Point(i)->Symbol() &&
                             (type == st_Plc || last->Point(i)->Symbol()->SymbolType2() == st_Plc);
            if (type != st_Terminal && !plc && type != st_Cable && type != st_WireNumber)
                last->Delete(i);
        }
        // A terminal with a single connection has no other side to leave by, so the walk ends
        // here.
        if (!S->Connections() || S->Connections()->Count() <= 1)
            return;
        TConnection* next = nullptr;
        TDocPage* nextPage = nullptr;
        for (int i = 0; i < S->Connections()->Count() && !next; ++i) {
            TConnection* c = S->Connections()->GetItem(i);
            if (c == foundConn)
                continue;
            // The first other connection that has a joint, or an active reference with an opposite
            // connection, is the way on. With a reference, symbol and page change to those of the
            // opposite side.
            if (c->JointTo()) {
                next = c;
                nextPage = foundPage;
            } else if (c->HasActiveReference() && FDrawing) {
                TGdrSymbol* outSymbol = nullptr;
                TConnection* outConn = nullptr;
                TDocPage* outPage = nullptr;
                if (FDrawing->FindOppositeConnection(st_Terminal, foundPage, S, c, outPage,
                                                     outSymbol, outConn) &&
                    outConn) {
                    next = outConn;
                    nextPage = outPage;
                    S = outSymbol;
                }
            }
        }
        if (!next)
            return;
        C = next;
        Pg = nextPage;
    }
}

// Builds one net from all lines at the wire number's joint, so what lies on either side of the
// number ends up together. It is added only if exactly two points were found; the wire number's
// own pin then follows as the third.
void TNets::BuildWireNoNet(TDocPage* Pg, TGdrSymbol* S, TConnection* C)
{
    if (!S || S->SymbolType1() != st_WireNumber || !C || !C->JointTo())
        return;
    // These three values must be set before the first BuildNet call, as they tell the walk which
    // wire number it belongs to and not to cross others.
    DontCrossWireNos = true;
    CurWireSymbol = S;
    CurWireNo = S->SymbolTexts() ? S->SymbolTexts()->StringFullName() : String();
    std::unique_ptr<TNet> net;
    TJoin* joint = C->JointTo();
    for (int i = 0; i < joint->Count(); ++i) {
        TJoinPoint* member = joint->Items(i);
        if (member == C || member->IsConnection() || member->Processed())
            continue;
        SetProcessed(member);
        TGdrLine* line = LineOfJoinPoint(member, Pg);
        if (!line || !line->Electrical())
            continue;
        if (CollectLines && net) {
            net->HasCollectedLines = true;
            net->CollectedLines.push_back(line);
            net->CollectedLinesPages.push_back(Pg);
        }
        if (TJoinPoint* far = OtherLineEnd(line, member)) {
            BuildNet(false, false, false, {}, net, Pg, far);
            SetProcessed(far);
        }
    }
    if (net && net->Count() == 2) {
        net->Add(std::make_unique<TPageNetPoint>(Pg, C, S));
        Add(std::move(net));
    }
}

// ---------------------------------------------------------------------------------------------
// Pin-label nets

void TNets::GetInsertInNet(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S, TConnection* C)
{
    // The first pin put in gives the net its name through its pin label; later pins leave the name
    // alone. The pin is marked even if CheckAndAddNetPoint does not take it.
    C->SetProcessed(true);
    if (!N) {
        N = std::make_unique<TNet>();
        N->NetName = C->PinTexts() ? C->PinTexts()->PinLabel() : String();
    }
    CheckAndAddNetPoint(N, Pg, S, C);
}

void TNets::GetNextPoint(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S, TConnection* C)
{
    if (C->Processed())
        return;
    // A pin with a blank label belongs to no label net. It is marked all the same, so that it is
    // not looked at again, and N stays as it was.
    if (C->PinTexts() && !IsBlank(C->PinTexts()->PinLabel()))
        GetInsertInNet(N, Pg, S, C);
    else
        C->SetProcessed(true);
}

// Finds the next pin whose label is SignalName, from the position Pgi, Si, Ci on. These three are
// a cursor that stays on the hit, so the caller must advance Ci before asking again or it gets the
// same pin once more. Pg, S and C are written only on success.
bool TNets::GetFindSignal(const String& SignalName, TDocPage*& Pg, int& Pgi, int& Si, int& Ci,
                          TGdrSymbol*& S, TConnection*& C) const
{
    if (!FDrawing || !FDrawing->Pages())
        return false;
    while (TGdrSymbol* found =
               FDrawing->PinTextFindNextSymbol(Pgi, Si, Ci, tt_PinLabel, SignalName)) {
        if (!found->HasConnections())
            return false;
        TDocPage* page = FDrawing->Pages()->Page(Pgi);
        if (!IsSchematicForNets(page, NetsOnPCB)) {
            // A page that does not count is left as a whole: the cursor goes to the first
            // connection of the first symbol on the next page.
            ++Pgi;
            Si = 0;
            Ci = 0;
            continue;
        }
        if (found->SymbolType1() == st_NoneElectric) {
            ++Si;
            Ci = 0;
            continue;
        }
        if (Ci < 0 || Ci >= found->Connections()->Count())
            return false;
        Pg = page;
        S = found;
        C = found->Connections()->GetItem(Ci);
        return true;
    }
    return false;
}

// Builds the net of all pins with the same label, without following any line. The name comes from
// the signal symbol or from the label of pin C. If C is labelled L1 and a pin on another page is
// too, the search meets both, skips C as processed and puts the other into the net named L1.
// Without a name no pins are gathered.
void TNets::GetNet(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S, TConnection* C)
{
    N.reset();
    if (S && S->SymbolType1() == st_Signal) {
        const String name = S->SymbolTexts() ? S->SymbolTexts()->Name() : String();
        if (IsBlank(name))
            return;
        N = std::make_unique<TNet>();
        N->NetName = name;
    } else if (C)
        GetNextPoint(N, Pg, S, C);
    if (!N || IsBlank(N->NetName))
        return;
    // The search starts at the beginning of the document and not at C, because pins with this
    // label may also lie before it.
    int pgi = 0;
    int si = 0;
    int ci = 0;
    TDocPage* page = nullptr;
    TGdrSymbol* symbol = nullptr;
    TConnection* conn = nullptr;
    const String name = N->NetName;
    while (GetFindSignal(name, page, pgi, si, ci, symbol, conn)) {
        if (!conn->Processed())
            GetNextPoint(N, page, symbol, conn);
        ++ci;
    }
}

// ---------------------------------------------------------------------------------------------
// Whole documents

void TNets::BuildNets()
{
    ClearProcessed(FDrawing, true);
    // The guard runs after the unpacking and the double pin check below, however the method is
    // left. KeepProcessed lets the marks outlive the call for whoever wants to read them.
    TScopeExit clear([&] {
        if (!KeepProcessed)
            ClearProcessed(FDrawing, true);
    });
    TDocPages* pages = FDrawing ? FDrawing->Pages() : nullptr;
    auto takesPart = [&](const TGdrSymbol* symbol, bool signalPass) {
        // A Lay of zero or less takes symbols of every lay. The signalPass comparison puts each
        // symbol into exactly one of the two passes.
        return symbol && symbol->SymbolType1() != st_Branch && (Lay <= 0 || symbol->Lay() == Lay) &&
               (symbol->SymbolType1() == st_Signal) == signalPass &&
               symbol->SymbolType1() != st_NoneElectric && !symbol->NotElectric() &&
               (symbol->Visible() || IncludeInVisible) && symbol->HasConnections();
    };
    auto buildFrom = [&](TDocPage* page, TGdrSymbol* symbol, TConnection* c, bool signalPass) {
        // The direction found by the previous net's walk must not carry over into this one.
        if (AutoSearchDir)
            SearchDir = sd_Unknown;
        std::unique_ptr<TNet> net;
        BuildNet(true, false, false,
                 signalPass && symbol->SymbolTexts() ? symbol->SymbolTexts()->StringNameSubName()
                                                     : String(),
                 net, page, c);
        CloseNet(net);
    };
    // Signals go first, so that their nets are built with the signal's name. The second pass then
    // starts only from pins that no signal net has reached.
    for (int pass = 0; pass < 2 && pages; ++pass) {
        const bool signalPass = pass == 0;
        for (int p = 0; p < pages->Count(); ++p) {
            TDocPage* page = pages->Page(p);
            if (!PageTakesPart(page))
                continue;
            TSymbols* symbols = page->Symbols();
            if (!signalPass && MountingMode) {
                // Pins with a single wire first, by position.
                std::vector<TConnection*> ends;
                for (int s = 0; s < symbols->Count(); ++s) {
                    TGdrSymbol* symbol = symbols->Symbol(s);
                    if (!takesPart(symbol, false))
                        continue;
                    for (int c = 0; c < symbol->Connections()->Count(); ++c) {
                        TConnection* conn = symbol->Connections()->GetItem(c);
                        // The joint counts the pin itself, so a count of two means the pin and one
                        // other member.
                        if (!conn->Invisible() && conn->JointTo() && conn->JointTo()->Count() == 2)
                            ends.push_back(conn);
                    }
                }
                std::stable_sort(ends.begin(), ends.end(), [](TConnection* a, TConnection* b) {
                    return TConnections::LBPosSortPins(a, b) < 0;
                });
                for (TConnection* conn : ends)
                    if (!conn->Processed())
                        buildFrom(page, SymbolOfConnection(conn), conn, false);
            }
            for (int s = 0; s < symbols->Count(); ++s) {
                TGdrSymbol* symbol = symbols->Symbol(s);
                if (!takesPart(symbol, signalPass))
                    continue;
                for (int c = 0; c < symbol->Connections()->Count(); ++c) {
                    TConnection* conn = symbol->Connections()->GetItem(c);
                    if (conn->Processed() || conn->Invisible())
                        continue;
                    // A pin without a joint has no net. In the signal pass it is reported; other
                    // symbols are passed over silently.
                    if (!conn->JointTo()) {
                        if (signalPass)
                            ErrorMessage(em_ParkedSignal, {}, nullptr, nullptr, page, symbol, conn,
                                         nullptr);
                        continue;
                    }
                    buildFrom(page, symbol, conn, signalPass);
                }
            }
        }
    }
    // Unpacking comes before the check, so that double pins are looked for by single pin names and
    // not by whole lists.
    if (MultiNets)
        UnpackMultiNets();
    if (CheckOptions.Contains(dcDoublePins))
        CheckDoublePins();
}

// Builds nets from pin labels and signal names alone, where BuildNets follows the lines. GetNet
// gathers all pins of a name at once and marks them, so a later pin with the same label does not
// start a second net.
void TNets::GetNets()
{
    ClearProcessed(FDrawing, true);
    TScopeExit clear([&] { ClearProcessed(FDrawing, true); });
    TDocPages* pages = FDrawing ? FDrawing->Pages() : nullptr;
    for (int p = 0; pages && p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        if (!IsSchematicForNets(page, NetsOnPCB) || !page->Symbols())
            continue;
        for (int s = 0; s < page->Symbols()->Count(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (!symbol || symbol->SymbolType1() == st_Branch ||
                symbol->SymbolType1() == st_NoneElectric || !symbol->HasConnections())
                continue;
            for (int c = 0; c < symbol->Connections()->Count(); ++c) {
                TConnection* conn = symbol->Connections()->GetItem(c);
                if (conn->Processed())
                    continue;
                std::unique_ptr<TNet> net;
                GetNet(net, page, symbol, conn);
                if (net)
                    Add(std::move(net));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Multi nets

std::unique_ptr<TNet> TNet::UnpackAMultiNet(int MultiNetNo) const
{
    if (!MultiNet)
        return nullptr;
    std::unique_ptr<TNet> net;
    for (const auto& point : FPoints) {
        String item;
        if (!GetListItem(MultiNetNo, true, u',', item, point->PinName()) || IsBlank(item))
            continue;
        if (!net)
            net = std::make_unique<TNet>();
        std::unique_ptr<TPageNetPoint> copy(point->Copy());
        copy->SetPinName(item);
        net->Add(std::move(copy));
    }
    return net;
}

// Replaces each multi net by its single nets, one round per list item. Pins "1,2" and "A,B" under
// the name "L1,L2" give net L1 with pins 1 and A, then net L2 with pins 2 and B. Once an item has
// given a net its name, nets of equal name are merged into the earlier one.
void TNets::UnpackMultiNets()
{
    bool named = false;
    auto mergeInto = [&](TNet* ANet, int ABefore) {
        // Only nets before ABefore are candidates, so while a multi net is unpacked its own
        // pieces, inserted from that index on, are not merged with one another.
        for (int j = 0; j < ABefore; ++j) {
            TNet* earlier = Net(j);
            if (earlier != ANet &&
                QString::localeAwareCompare(earlier->NetName, ANet->NetName) == 0) {
                for (auto& point : ANet->Points())
                    earlier->Add(std::move(point));
                // The moved points leave null pointers behind, which must go before anyone walks
                // this net again.
                ANet->Points().clear();
                return true;
            }
        }
        return false;
    };
    int i = 0;
    while (i < Count()) {
        TNet* net = Net(i);
        if (!net->MultiNet) {
            if (named && !IsBlank(net->NetName) && mergeInto(net, i)) {
                DeleteNet(i);
                // The index stays, because deleting moved the next net into this place.
                continue;
            }
            ++i;
            continue;
        }
        std::unique_ptr<TNet> multi = Extract(i);
        int insertAt = i;
        for (;;) {
            std::unique_ptr<TNet> step;
            bool rest = false;
            for (auto& point : multi->Points()) {
                String list = point->PinName();
                String item;
                TakeFirstListItem(true, u',', list, item);
                // The shortened list goes back into the point, so the next round finds its next
                // item in front.
                point->SetPinName(list);
                if (!IsBlank(list))
                    rest = true;
                if (IsBlank(item))
                    continue;
                if (!step)
                    step = std::make_unique<TNet>();
                std::unique_ptr<TPageNetPoint> copy(point->Copy());
                copy->SetPinName(item);
                step->Add(std::move(copy));
            }
            bool merged = false;
            if (step && !multi->NetName.isEmpty()) {
                String names = multi->NetName;
                String item;
                TakeFirstListItem(true, u',', names, item);
                multi->NetName = names;
                if (!IsBlank(item)) {
                    named = true;
                    step->NetName = item;
                    merged = mergeInto(step.get(), i);
                }
            }
            if (step && !merged)
                Insert(insertAt++, std::move(step));
            // The pin lists alone decide the number of rounds; names left over when they are used
            // up are ignored.
            if (!rest)
                break;
        }
        // Goes on behind the pieces just inserted. If all were merged away, insertAt still equals
        // i, which now holds the next net.
        i = insertAt;
    }
}

// ---------------------------------------------------------------------------------------------
// Queries

std::unique_ptr<TNet> TNets::QueryNet(TDocPage* Pg, TJoinPoint* P, TCheckFinishedProc AStopRule)
{
    const TDesignCheckKinds savedOptions = CheckOptions;
    const TCheckFinishedProc savedRule = OnCheckFinished;
    std::vector<TStatusObject*>* const savedList = ProcessedList;
    // Declared before the guard, so it is destroyed after it: the guard still clears through
    // ProcessedList, which may point here.
    std::vector<TStatusObject*> marked;
    if (!ProcessedList)
        ProcessedList = &marked;
    CheckOptions = {};
    OnCheckFinished = AStopRule;
    TScopeExit restore([&] {
        // The marks are cleared before ProcessedList is switched back, while it is still the list
        // this query used.
        ClearProcessed(FDrawing, false);
        CheckOptions = savedOptions;
        OnCheckFinished = savedRule;
        ProcessedList = savedList;
    });
    std::unique_ptr<TNet> net;
    BuildNet(true, false, false, {}, net, Pg, P);
    return net;
}

// Tries three places, cheapest first: P itself, the first connection on its joint, then a walk
// along the net. Signals, wire numbers, test points and multi signals do not count in the first
// two. Pg changes only when the walk is needed.
bool TNets::FindFirstConnection(TDocPage*& Pg, TJoinPoint* P, TGdrSymbol*& S, TConnection*& C)
{
    auto direct = [&](TJoinPoint* AP) {
        if (!AP || !AP->IsConnection())
            return false;
        auto* conn = static_cast<TConnection*>(AP);
        TGdrSymbol* symbol = SymbolOfConnection(conn);
        if (!symbol)
            return false;
        const TSymbolType type = symbol->SymbolType1();
        if (type == st_Signal || type == st_WireNumber || type == st_TestPoint ||
            type == st_MultiSignal)
            return false;
        C = conn;
        S = symbol;
        return true;
    };
    if (direct(P))
        return true;
    if (P && P->JointTo() && direct(P->JointTo()->FirstConnection()))
        return true;
    std::unique_ptr<TNet> net = QueryNet(Pg, P, &TNets::BuildToFirstConnection);
    if (!net || net->Empty())
        return false;
    C = net->First()->Connection();
    S = net->First()->Symbol();
    Pg = net->First()->Page();
    return C != nullptr;
}

bool TNets::FindFirstWireNumber(TDocPage*& Pg, TJoinPoint* P, TGdrSymbol*& S)
{
    SymbolType = st_WireNumber;
    IncludeWireNumbers = true;
    std::unique_ptr<TNet> net = QueryNet(Pg, P, &TNets::BuildToFirstSymbolType);
    S = nullptr;
    // The walk stops at its hit, so a hit is the last point. The type must still be tested,
    // because a net that ended without a wire number has a last point too.
    if (!net || net->Empty() || TypeOf(net->Last()) != st_WireNumber)
        return false;
    S = net->Last()->Symbol();
    Pg = net->Last()->Page();
    return true;
}

std::vector<TObject*> TNets::FindPotentialWireNumbers(TDocPage* Pg, TJoinPoint* P,
                                                      bool IncludePages)
{
    const TWireNoData* data = FDrawing ? FDrawing->WireNoData() : nullptr;
    ThrueTerminals = data && data->ThroughTerms();
    IncludeWireNumbers = true;
    std::vector<TObject*> found;
    std::unique_ptr<TNet> net = QueryNet(Pg, P, OnCheckFinished);
    for (int i = 0; net && i < net->Count(); ++i) {
        TPageNetPoint* point = net->Point(i);
        if (TypeOf(point) != st_WireNumber)
            continue;
        // With pages, the list holds pairs, each page directly before its symbol, and the reader
        // must step by two. The pointers stay usable after the net is gone, as net points do not
        // own their page or symbol.
        if (IncludePages)
            found.push_back(point->Page());
        found.push_back(point->Symbol());
    }
    return found;
}

namespace {

// The last point of a query's net answers when it is what the query looked for.
bool TakeLastPoint(const TNet* ANet, bool AFound, TDocPage*& Pg, TJoinPoint*& P, TGdrSymbol*& S)
{
    // On a miss all three references become null, including Pg and P with which the caller named
    // its starting place.
    const TPageNetPoint* last = AFound && ANet ? ANet->Last() : nullptr;
    Pg = last ? last->Page() : nullptr;
    S = last ? last->Symbol() : nullptr;
    P = last ? last->Connection() : nullptr;
    return last != nullptr;
}

} // namespace

bool TNets::FindFirstInputOutput(Byte AIOStatus, TDocPage*& Pg, TJoinPoint*& P, TGdrSymbol*& S)
{
    IOStatus = AIOStatus;
    ThrueTerminals = false;
    IncludeWireNumbers = false;
    std::unique_ptr<TNet> net = QueryNet(Pg, P, &TNets::BuildToFirstIOStatus);
    const TPageNetPoint* last = net ? net->Last() : nullptr;
    // The stop rule is asked once more about the last point, which tells a walk that stopped at a
    // hit from one that simply ran out. The rule takes a plain pointer, hence the const_cast.
    return TakeLastPoint(net.get(),
                         last && last->Connection() &&
                             BuildToFirstIOStatus(const_cast<TPageNetPoint*>(last)),
                         Pg, P, S);
}

bool TNets::FindFirstSymbolType(TSymbolType AType, TDocPage*& Pg, TJoinPoint*& P, TGdrSymbol*& S)
{
    SymbolType = AType;
    ThrueTerminals = false;
    IncludeWireNumbers = false;
    if (AType == st_Signal) {
        // A signal names its net and is never one of its points, so the walk never stops at
        // one: the whole net is built and the first signal that named it answers, at its pin.
        std::unique_ptr<TNet> net = QueryNet(Pg, P, &TNets::BuildToFirstSymbolType);
        TGdrSymbol* signal = net ? net->NetSymbol : nullptr;
        TConnections* pins = signal ? signal->Connections() : nullptr;
        auto* page = signal ? dynamic_cast<TDocPage*>(signal->Page()) : nullptr;
        // On this path a miss leaves Pg, P and S as the caller passed them, whereas the path below
        // sets them to null.
        if (!page || !pins || pins->Count() == 0)
            return false;
        Pg = page;
        S = signal;
        P = pins->GetItem(0);
        return true;
    }
    std::unique_ptr<TNet> net = QueryNet(Pg, P, &TNets::BuildToFirstSymbolType);
    return TakeLastPoint(net.get(), net && net->Last() && TypeOf(net->Last()) == AType, Pg, P, S);
}

// ---------------------------------------------------------------------------------------------
// Orders

void TNet::SetPageIndex(const TDrawing* ADrawing)
{
    for (auto& point : FPoints)
        point->SetPageIndex(
            ADrawing && ADrawing->Pages() ? ADrawing->Pages()->IndexOf(point->Page()) : -1);
}

namespace {

// The callers subtract in Int64 and pass the difference here. Coordinates of -2000000000 and
// 2000000000 differ by 4000000000, which would overflow a 32-bit int and turn the order around.
int Sign64(Int64 V)
{
    return V < 0 ? -1 : V > 0 ? 1 : 0;
}

} // namespace

namespace {

// X ascending, then Y ascending (AYUp) or descending, then Z; a point without pin sorts first.
int ComparePinPlaces(const TPageNetPoint* A, const TPageNetPoint* B, bool AYUp)
{
    const TConnection* a = A->Connection();
    const TConnection* b = B->Connection();
    if (!a || !b)
        return a ? 1 : b ? -1 : 0;
    if (a->X != b->X)
        return Sign64(Int64(a->X) - b->X);
    if (a->Y != b->Y)
        return AYUp ? Sign64(Int64(a->Y) - b->Y) : Sign64(Int64(b->Y) - a->Y);
    return Sign64(Int64(a->Z) - b->Z);
}

} // namespace

int TNet::PosSortPins(const TPageNetPoint* A, const TPageNetPoint* B)
{
    return ComparePinPlaces(A, B, true);
}

// The page comes first, then the place on it with X ascending and Y descending: at equal X, a pin
// at Y 300 comes before one at Y 100, the reverse of PosSortPins.
int TNet::PagePosSortPins(const TPageNetPoint* A, const TPageNetPoint* B)
{
    if (A->PageIndex() != B->PageIndex())
        return A->PageIndex() < B->PageIndex() ? -1 : 1;
    return ComparePinPlaces(A, B, false);
}

int TNet::NamePinNameSort(const TPageNetPoint* A, const TPageNetPoint* B)
{
    const int names = CompareSymbolTexts(tt_SymbolName, A->Symbol(), B->Symbol(), false);
    if (names != 0)
        return names;
    if (!A->Connection() || !B->Connection())
        return A->Connection() ? 1 : B->Connection() ? -1 : 0;
    const String a = A->PinName();
    // Equal names must answer 0 here. NaturalGreater is false for them both ways round, so each
    // would otherwise count as smaller than the other, which a sort does not allow.
    const String b = B->PinName();
    if (a == b)
        return 0;
    return NaturalGreater(a, b) ? 1 : -1;
}

void TNet::PosSort()
{
    std::stable_sort(FPoints.begin(), FPoints.end(), [](const auto& a, const auto& b) {
        return PosSortPins(a.get(), b.get()) < 0;
    });
}

// Chooses the point that stands for the net in the page order. The page indices are refreshed
// first because the comparison uses them, and on a tie the earlier point stays.
void TNet::SetFirstPosIndex(const TDrawing* ADrawing)
{
    SetPageIndex(ADrawing);
    if (FPoints.empty())
        return;
    SortIndex = 0;
    for (int i = 1; i < Count(); ++i)
        if (TypeOf(Point(i)) != st_WireNumber && PagePosSortPins(Point(i), Point(SortIndex)) < 0)
            SortIndex = i;
}

// Chooses the point with the lowest symbol and pin name, leaving out wire numbers and points
// without symbol. If none is left, SortIndex is -1 and the net sorts behind the others.
void TNet::SetCompNameIndex()
{
    SortIndex = -1;
    for (int i = 0; i < Count(); ++i)
        if (Point(i)->Symbol() && TypeOf(Point(i)) != st_WireNumber &&
            (SortIndex < 0 || NamePinNameSort(Point(i), Point(SortIndex)) < 0))
            SortIndex = i;
}

void TNet::SetWireNumberIndex()
{
    SortIndex = -1;
    for (int i = 0; i < Count(); ++i)
        if (TypeOf(Point(i)) == st_WireNumber &&
            (SortIndex < 0 || NamePinNameSort(Point(i), Point(SortIndex)) < 0))
            SortIndex = i;
}

int TNets::PagePosSortNets(const TNet* A, const TNet* B)
{
    // A net without a chosen point goes behind those that have one. Two such nets count as equal,
    // so the stable sort keeps their order.
    if (A->SortIndex < 0 || B->SortIndex < 0)
        return A->SortIndex >= 0 ? -1 : B->SortIndex >= 0 ? 1 : 0;
    return TNet::PagePosSortPins(A->Point(A->SortIndex), B->Point(B->SortIndex));
}

int TNets::CompNameSortNets(const TNet* A, const TNet* B)
{
    if (A->SortIndex < 0 || B->SortIndex < 0)
        return A->SortIndex >= 0 ? -1 : B->SortIndex >= 0 ? 1 : 0;
    return TNet::NamePinNameSort(A->Point(A->SortIndex), B->Point(B->SortIndex));
}

// SortIndex is a single field shared by all three orders, so each sort must set it for every net
// before it compares.
void TNets::PagePosSort()
{
    for (auto& net : FNets)
        net->SetFirstPosIndex(FDrawing);
    std::stable_sort(FNets.begin(), FNets.end(), [](const auto& a, const auto& b) {
        return PagePosSortNets(a.get(), b.get()) < 0;
    });
}

void TNets::CompNameSort()
{
    for (auto& net : FNets)
        net->SetCompNameIndex();
    std::stable_sort(FNets.begin(), FNets.end(), [](const auto& a, const auto& b) {
        return CompNameSortNets(a.get(), b.get()) < 0;
    });
}

void TNets::WireNumberSort()
{
    for (auto& net : FNets)
        net->SetWireNumberIndex();
    std::stable_sort(FNets.begin(), FNets.end(), [](const auto& a, const auto& b) {
        // The name comparison serves here as well, because SortIndex now points at each net's
        // lowest wire number; nets without one go to the end.
        return CompNameSortNets(a.get(), b.get()) < 0;
    });
}

void TNets::SortNets(int ASortMode)
{
    switch (ASortMode) {
    case 0:
        WireNumberSort();
        break;
    case 1:
        CompNameSort();
        break;
    case 2:
    case 3:
        PagePosSort();
        break;
    // Any other mode leaves the nets in the order in which they were built.
    default:
        break;
    }
}

void TNets::ThisPageOnly(const TDocPage* APage)
{
    for (auto& net : FNets)
        net->ThisPageOnly(APage);
    // Nets left with one point or none after the cut connect nothing on this page, so they are
    // removed.
    std::erase_if(FNets, [](const auto& net) { return net->Count() <= 1; });
}

void TNets::SetPinsMissed(bool SetIt)
{
    for (auto& net : FNets)
        net->SetPinsMissed(SetIt);
}

// Continues the net from the far end of the line that starts at AMember. The line is returned even
// if it is not electrical or not visible and so was not walked, which lets BuildTerminalNet ask it
// for a jumper link; null means no line was found.
TGdrLine* TNets::WalkOnAlongLine(TJoinPoint* AMember, TDocPage* Pg, std::unique_ptr<TNet>& N)
{
    TGdrLine* line = LineOfJoinPoint(AMember, Pg);
    if (line && line->Electrical() && line->Visible()) {
        // A jumper link leaves SearchDir as it was; any other line sets it from its first stretch
        // before the walk starts.
        if (AutoSearchDir && !line->JumperLink())
            if (const TJoinPoint* next = NeighbourOnLine(line, AMember))
                SearchDir = FindSearchDir(AMember, next);
        if (TJoinPoint* far = OtherLineEnd(line, AMember))
            BuildNet(false, false, false, {}, N, Pg, far);
    }
    return line;
}
