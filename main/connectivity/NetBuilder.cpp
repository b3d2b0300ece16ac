/*
 * Builds electrical nets by walking from a point through joints, lines, cables and terminals,
 * adding a net point for each pin that qualifies. BuildNet starts the walk and, once the net has a
 * name, continues it from the signals of that name elsewhere. FollowNextPoint drives the walk on a
 * stack of frames, StepFrame advances the top frame, and InsertInNet decides what a pin
 * contributes. The processed marks on pins and line points keep the walk from going round in
 * circles, so they must be cleared before a build that should visit the same points again.
 */
#include "connectivity/NetBuilder.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include "connectivity/ScopeExit.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <utility>

namespace {

String FullNameOf(const TGdrSymbol* S)
{
    const TSymbolTexts* texts = S ? S->SymbolTexts() : nullptr;
    return texts ? texts->StringFullName() : String();
}

String FullNameSubNameOf(const TGdrSymbol* S)
{
    const TSymbolTexts* texts = S ? S->SymbolTexts() : nullptr;
    return texts ? texts->StringFullNameSubName() : String();
}

bool SameText(const String& A, const String& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

bool ElectricalAndVisible(const TGdrLine* L)
{
    return L && L->Electrical() && L->Visible();
}

} // namespace

int ConnectionIndexOf(const TNetPoint* APoint)
{
    const TGdrSymbol* S = APoint ? APoint->Symbol() : nullptr;
    if (!S || !APoint->Connection() || !S->Connections())
        return -1;
    return S->Connections()->IndexOf(APoint->Connection());
}

// Looks through the pin's joint for the first line point that can be resolved to a line on the
// point's page. A pin without a joint, or one joined to other pins only, gives null.
TGdrLine* PseudoPartLine(const TPageNetPoint* APoint)
{
    const TConnection* C = APoint ? APoint->Connection() : nullptr;
    const TJoin* Group = C ? C->JointTo() : nullptr;
    for (int I = 0; Group && I < Group->Count(); ++I)
        if (const TJoinPoint* P = Group->Items(I); P && !P->IsConnection())
            if (TGdrLine* L = LineOfJoinPoint(P, APoint->Page()))
                return L;
    return nullptr;
}

// The point's own reference to its line is tried first because it needs no search; only when it is
// not a line are the page's lines searched. Without a page that second way is closed and the
// result is null.
TGdrLine* LineOfJoinPoint(const TJoinPoint* P, const TDocPage* Pg)
{
    if (auto* line = dynamic_cast<TGdrLine*>(const_cast<TObject*>(P->LineOfPoint())))
        return line;
    if (!Pg || !Pg->Lines())
        return nullptr;
    int index = -1;
    return Pg->Lines()->PointFindLine(P, index);
}

// Only the two ends have a counterpart. On a line A-B-C, A gives C and C gives A, but the inner
// point B gives null, so the walk does not continue from the middle of a line.
TJoinPoint* OtherLineEnd(const TGdrLine* L, const TJoinPoint* P)
{
    if (!L || L->Count() < 2)
        return nullptr;
    if (L->FirstPoint() == P)
        return L->LastPoint();
    if (L->LastPoint() == P)
        return L->FirstPoint();
    return nullptr;
}

// Returns the adjacent point and not the far end, so that a direction taken from it is that of the
// segment touching P. At the last point it falls back to the previous one.
TJoinPoint* NeighbourOnLine(const TGdrLine* L, const TJoinPoint* P)
{
    if (!L)
        return nullptr;
    if (TJoinPoint* next = L->NextPoint(P))
        return next;
    return L->PrevPoint(P);
}

TGdrSymbol* SymbolOfConnection(const TConnection* C)
{
    return C ? dynamic_cast<TGdrSymbol*>(C->Symbol()) : nullptr;
}

// Types are excluded by name, so a newly added symbol type counts as a component until it is
// listed here. BuildToFirstConnection stops at the types accepted here.
bool IsComponentSymbolType(TSymbolType AType)
{
    switch (AType) {
    case st_Ignore:
    case st_Signal:
    case st_NoneElectric:
    case st_Cable:
    case st_WireNumber:
    case st_TestPoint:
        return false;
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------------------------
// TNet

TNet::~TNet() = default;

// The index is not checked and must lie between 0 and the number of points; the latter appends.
void TNet::Insert(int AIndex, std::unique_ptr<TPageNetPoint> APoint)
{
    FPoints.insert(FPoints.begin() + AIndex, std::move(APoint));
}

// Ownership passes to the caller, and dropping the result destroys the point. The index must be
// valid. The erase removes the slot left empty by the move.
std::unique_ptr<TPageNetPoint> TNet::Extract(int AIndex)
{
    auto point = std::move(FPoints[std::size_t(AIndex)]);
    FPoints.erase(FPoints.begin() + AIndex);
    return point;
}

void TNet::Reverse()
{
    std::reverse(FPoints.begin(), FPoints.end());
}

// Variants are compared without regard to case and the first spelling stays: adding "A" and then
// "a" returns 0 both times.
int TNet::AddVariant(const String& AVariant)
{
    for (int i = 0; i < int(FVariants.size()); ++i)
        if (SameText(FVariants[std::size_t(i)], AVariant))
            return i;
    FVariants.push_back(AVariant);
    return int(FVariants.size()) - 1;
}

// Puts the net name before the variant. For the net L1 and the variant 2 the result is "L1:2" if
// no settings object supplies another separator; a blank variant gives just "L1". An index out of
// range leaves the text empty.
bool TNet::GetVariant(int AIndex, String& AVariant) const
{
    AVariant.clear();
    if (AIndex < 0 || AIndex >= int(FVariants.size()))
        return false;
    const String& variant = FVariants[std::size_t(AIndex)];
    if (IsBlank(variant))
        AVariant = NetName;
    else
        AVariant = NetName + (Defs() ? Defs()->VariantPreText() : QChar(u':')) + variant;
    return true;
}

TPageNetPoint* TNet::FindSymbol(const TGdrSymbol* S) const
{
    for (const auto& p : FPoints)
        if (p->Symbol() == S)
            return p.get();
    return nullptr;
}

// Compares the connection objects themselves, not pin names. A point without a connection is
// refused first, since it would otherwise match any net point that has none either.
TPageNetPoint* TNet::PinFindNetPoint(const TNetPoint* NP) const
{
    if (!NP || !NP->Connection())
        return nullptr;
    for (const auto& p : FPoints)
        if (p->Connection() == NP->Connection())
            return p.get();
    return nullptr;
}

int TNet::IndexOfConnection(const TConnection* C) const
{
    for (int i = 0; i < Count(); ++i)
        if (FPoints[std::size_t(i)]->Connection() == C)
            return i;
    return -1;
}

namespace {

bool IsIOAddressStatus(const TConnection* C)
{
    // The input, output and supply kinds: EI, EO, II, IO, OP, IP.
    return C && IOStatusInFilter(iof_PLC, C->IOStatusIndex());
}

bool IsPlcSymbol(const TGdrSymbol* S)
{
    return S && (S->SymbolType1() == st_Plc || S->SymbolType2() == st_Plc);
}

} // namespace

// The addresses can differ only if both symbols are PLC symbols and both pins have an input,
// output or supply status; in every other case the answer is false. A pin without texts counts as
// having an empty function. APoint must not be null.
bool IOAddressesDiffer(const TGdrSymbol* S, const TConnection* C, const TPageNetPoint* APoint)
{
    if (!IsPlcSymbol(S) || !IsPlcSymbol(APoint->Symbol()) || !IsIOAddressStatus(C) ||
        !IsIOAddressStatus(APoint->Connection()))
        return false;
    const TPinTexts* texts = C->PinTexts();
    return APoint->PinFunction() != (texts ? texts->PinFunction() : String());
}

// Finds a point that stands for the same pin by name, even if it belongs to another symbol object.
// Pin and symbol names must match exactly, and points marked to skip the double check are passed
// over.
TPageNetPoint* TNet::FindConnection(const TGdrSymbol* S, const TConnection* C, bool CmpGrpIndex,
                                    bool WithSubName, bool WithIOAddr) const
{
    if (!S || !C)
        return nullptr;
    const String pin = C->PinName();
    const String name = WithSubName ? FullNameSubNameOf(S) : FullNameOf(S);
    for (const auto& p : FPoints) {
        if (p->SkipDoubleCheck() || p->PinName() != pin)
            continue;
        const TGdrSymbol* other = p->Symbol();
        if ((WithSubName ? p->StringSymbolFullNameSubName() : p->StringSymbolFullName()) != name)
            continue;
        // Group 0 is compatible with every group: groups 1 and 2 keep two points apart, while 0
        // and 2 do not.
        if (CmpGrpIndex && other && other->MainGroupIndex() != S->MainGroupIndex() &&
            other->MainGroupIndex() != 0 && S->MainGroupIndex() != 0)
            continue;
        if (WithIOAddr && IOAddressesDiffer(S, C, p.get()))
            continue;
        return p.get();
    }
    return nullptr;
}

// This mark sits on the connection and is thus seen by the walk and by other nets. The shorted and
// missed marks below are kept on the net point.
void TNet::SetPinsProcessed(bool SetIt)
{
    for (const auto& p : FPoints)
        if (p->Connection())
            p->Connection()->SetProcessed(SetIt);
}

void TNet::SetPinsShorted(bool SetIt)
{
    for (const auto& p : FPoints)
        if (p->Connection())
            p->SetShorted(SetIt);
}

void TNet::SetPinsMissed(bool SetIt)
{
    for (const auto& p : FPoints)
        if (p->Connection())
            p->SetMissed(SetIt);
}

bool TNet::MoveToFirst(const TConnection* AConn)
{
    const int index = IndexOfConnection(AConn);
    if (index < 0)
        return false;
    // The other points keep their order: moving c in a, b, c gives c, a, b.
    Insert(0, Extract(index));
    return true;
}

void TNet::ThisPageOnly(const TDocPage* APage)
{
    std::erase_if(FPoints, [&](const auto& p) { return p->Page() != APage; });
}

// Rebinds each point to the first pin in ASymbols with the same symbol full name and pin name, and
// deletes the points that find none. Blank names never match, and a null symbol list empties the
// net.
void TNet::TransferToMecSymbols(const TSymbols* ASymbols, TDocPage* APage)
{
    // Runs backwards because deleting a point shifts only those behind it, which have already been
    // handled.
    for (int i = Count() - 1; i >= 0; --i) {
        TPageNetPoint* point = Point(i);
        bool kept = false;
        const String pin = point->Connection() ? point->PinName() : String();
        const String name = point->StringSymbolFullName();
        if (!IsBlank(pin) && !IsBlank(point->SymbolName()) && ASymbols) {
            for (int s = 0; s < ASymbols->Count() && !kept; ++s) {
                TGdrSymbol* symbol = ASymbols->Symbol(s);
                if (!symbol || FullNameOf(symbol) != name || !symbol->Connections())
                    continue;
                for (int c = 0; c < symbol->Connections()->Count(); ++c) {
                    TConnection* conn = symbol->Connections()->GetItem(c);
                    if (conn->PinName() != pin)
                        continue;
                    conn->SetProcessed(true);
                    point->SetConnection(conn);
                    point->SetSymbol(symbol);
                    point->SetPage(APage);
                    kept = true;
                    break;
                }
            }
        }
        if (!kept)
            Delete(i);
    }
}

// Grows a connected group by its nearest outside point. Points before ChkIndex belong to the group
// and the rest are open, so the caller starts with 1; 0 means an empty group and gives false at
// once. With four points that all have connections, three calls return a pair and the fourth
// returns false.
bool TNet::GetNextClosePair(int& ChkIndex, TPageNetPoint*& N1, TPageNetPoint*& N2)
{
    Int64 best = -1;
    int bi = -1;
    int bj = -1;
    for (int i = 0; i < ChkIndex && i < Count(); ++i) {
        const TConnection* a = Point(i)->Connection();
        if (!a)
            continue;
        for (int j = ChkIndex; j < Count(); ++j) {
            const TConnection* b = Point(j)->Connection();
            if (!b)
                continue;
            // Coordinates are widened before the subtraction so that distant points cannot
            // overflow. Differences of 3072 and 4096 become 3 and 4, hence 25; offsets below 1024
            // count as 0.
            const Int64 dx = std::abs(Int64(a->X) - b->X) / 1024;
            const Int64 dy = std::abs(Int64(a->Y) - b->Y) / 1024;
            const Int64 d = dx * dx + dy * dy;
            // The strict comparison keeps the first pair found among equal distances, so the
            // result depends on the order of the points.
            if (best < 0 || d < best) {
                best = d;
                bi = i;
                bj = j;
            }
        }
    }
    if (bi < 0)
        return false;
    // Both points are fetched before the exchange, after which index bj may hold a different
    // point.
    N1 = Point(bi);
    N2 = Point(bj);
    Exchange(bj, ChkIndex);
    ++ChkIndex;
    return true;
}

// ---------------------------------------------------------------------------------------------
// TNets

TNets::TNets(TDrawing* ADrawing, Netgen::TNetList* ANetList)
    : OnCheckFinished(&TNets::BuildCompleteNet), FDrawing(ADrawing), FNetList(ANetList)
{
    // With a net list the fixed set of checks applies; without one CheckOptions keeps its initial
    // value.
    if (ANetList)
        CheckOptions = NetListCheckOptions();
}

TNets::~TNets() = default;

TDesignCheckKinds TNets::NetListCheckOptions()
{
    return {dcMissingSymbolName, dcMissingPinName,    dcDoublePins,    dcMultibleSignalsInNet,
            dcOnePointNet,       dcParkedLine,        dcParkedSignal,  dcMountingMode,
            dcSignalOnSignal,    dcZeroPointNet,      co_CheckNetList, co_OptimizeDesign,
            co_JoinError,        dcMissingSymbolRefID};
}

void TNets::Insert(int AIndex, std::unique_ptr<TNet> ANet)
{
    FNets.insert(FNets.begin() + AIndex, std::move(ANet));
}

std::unique_ptr<TNet> TNets::Extract(int AIndex)
{
    auto net = std::move(FNets[std::size_t(AIndex)]);
    FNets.erase(FNets.begin() + AIndex);
    return net;
}

void TNets::DeleteNet(int AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        Extract(AIndex);
}

// All marks made by the walk go through here, so that a list supplied in ProcessedList records
// what has to be undone.
void TNets::SetProcessed(TStatusObject* P)
{
    P->SetProcessed(true);
    if (ProcessedList)
        ProcessedList->push_back(P);
}

void TNets::ClearPageProcessed(TDocPage* APage)
{
    if (!APage)
        return;
    if (TSymbols* symbols = APage->Symbols())
        for (int s = 0; s < symbols->Count(); ++s)
            if (TGdrSymbol* symbol = symbols->Symbol(s); symbol && symbol->Connections())
                for (int c = 0; c < symbol->Connections()->Count(); ++c)
                    symbol->Connections()->GetItem(c)->SetProcessed(false);
    if (TLines* lines = APage->Lines())
        for (int l = 0; l < lines->Count(); ++l)
            if (TGdrLine* line = lines->Line(l))
                for (int p = 0; p < line->Count(); ++p)
                    line->Point(p)->SetProcessed(false);
}

void TNets::ClearDrawingProcessed(TDrawing* ADrawing)
{
    if (!ADrawing || !ADrawing->Pages())
        return;
    for (int i = 0; i < ADrawing->Pages()->Count(); ++i)
        ClearPageProcessed(ADrawing->Pages()->Page(i));
}

// With a list and without ClearAll only the recorded objects are reset, which spares a pass over
// the whole drawing. The list keeps its entries. Otherwise the object decides the extent, a
// drawing or one page, and anything else is ignored.
void TNets::ClearProcessed(TObject* D_Pg, bool ClearAll)
{
    if (!ClearAll && ProcessedList) {
        for (TStatusObject* p : *ProcessedList)
            p->SetProcessed(false);
        return;
    }
    if (auto* drawing = dynamic_cast<TDrawing*>(D_Pg))
        ClearDrawingProcessed(drawing);
    else if (auto* page = dynamic_cast<TDocPage*>(D_Pg))
        ClearPageProcessed(page);
}

// Applies the type filters and then adds the pin as a point, creating the net if there is none
// yet. Null means that the pin was filtered out. The returned pointer is owned by the net. S must
// not be null.
TPageNetPoint* TNets::CheckAndAddNetPoint(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S,
                                          TConnection* C)
{
    switch (S->SymbolType1()) {
    case st_WireNumber:
        if (!IncludeWireNumbers)
            return nullptr;
        break;
    case st_DynCable:
        if (SkibDynCables)
            return nullptr;
        break;
    case st_Cable:
        if (SkibCables)
            return nullptr;
        break;
    case st_MultiSignal:
        return nullptr;
    default:
        break;
    }
    auto point = std::make_unique<TPageNetPoint>(Pg, C, S);
    const bool noPin = IsBlank(point->PinName());
    const bool noName = IsBlank(point->StringSymbolFullName());
    if (noPin)
        ErrorMessage(em_MissingPinName, {}, N.get(), nullptr, Pg, S, C, point.get());
    if (noName)
        ErrorMessage(em_MissingSymbolName, {}, N.get(), nullptr, Pg, S, C, point.get());
    // Missing names are reported, yet the point is still added. It cannot be identified by name,
    // however, so FindConnection must not consider it. Terminals and pins flagged for it are
    // exempt as well.
    if (noPin || noName || S->SymbolType1() == st_Terminal || (C && C->NoDoubleCheck()))
        point->SetSkipDoubleCheck(true);
    if (!N)
        N = std::make_unique<TNet>();
    if (MultiNets && C && C->MultiPinName())
        N->MultiNet = true;
    // The address is taken before the move, which leaves the local pointer empty.
    TPageNetPoint* added = point.get();
    N->Add(std::move(point));
    return added;
}

// Decides what a pin contributes: a signal names the net, a wire number adds its text, and other
// electrical symbols become points. Null therefore does not mean failure; a signal that has just
// named the net returns it too.
TPageNetPoint* TNets::InsertInNet(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S,
                                  TConnection* C)
{
    // Marked before any test, so that a rejected pin is not examined again when the walk reaches
    // its joint from another side.
    SetProcessed(C);
    if (!S)
        S = SymbolOfConnection(C);
    if (!S || S->SymbolType1() == st_NoneElectric || S->NotElectric() ||
        (!S->Visible() && !IncludeInVisible))
        return nullptr;
    S->SetPage(Pg);
    if (S->SymbolType1() == st_Signal) {
        if (!N)
            N = std::make_unique<TNet>();
        const String name = FullNameOf(S);
        // The first signal gives the net its name. A later one with a different name is reported
        // and leaves neither its name nor its variant in the net.
        if (!IsBlank(N->NetName) && N->NetName != name) {
            ErrorMessage(em_ToSignalsInNet, {}, N.get(), nullptr, Pg, S, C, nullptr);
            return nullptr;
        }
        if (IsBlank(N->NetName))
            N->NetName = name;
        // The variants gathered here are the names under which BuildNet later searches for further
        // signals.
        N->AddVariant(S->SymbolTexts() ? S->SymbolTexts()->StringSubName() : String());
        if (!N->NetSymbol)
            N->NetSymbol = S;
        if (MultiNets && S->MultiSymbolName())
            N->MultiNet = true;
        return nullptr;
    }
    if (S->SymbolType1() == st_WireNumber) {
        if (!N)
            N = std::make_unique<TNet>();
        const String name = FullNameOf(S);
        if (IsBlank(N->WireNumber))
            N->WireNumber = name;
        else if (N->WireNumber.size() < 250 &&
                 !(u',' + N->WireNumber + u',').contains(u',' + name + u','))
            N->WireNumber += u',' + name;
    }
    return CheckAndAddNetPoint(N, Pg, S, C);
}

// ---------------------------------------------------------------------------------------------
// The walk, on an explicit stack. Each frame is one visit of a point: the scan of its joint's
// pins, the continuation at same-named cables or terminals and the walk of its joint's lines;
// a frame that walks on pushes the next frame and resumes when that one is done.

namespace {

// A frame normally runs from start through scan, branch and intersections to lines and end. The
// terminal and finished phases belong to a single scanned pin and lead back to the scan; a
// continuation is put in between and leads to the phase stored with it.
enum TWalkPhase {
    wp_Start,
    wp_Scan,
    wp_ScanTerminal,
    wp_ScanFinished,
    wp_AfterScan,
    wp_Branch,
    wp_Intersections,
    wp_Lines,
    wp_Continuation,
    wp_EndFalse,
    wp_End
};

// Tells what kind of child the frame is waiting for. A false result from a line or terminal pin
// ends the frame, while one from a continuation is ignored.
enum TWalkAwait {
    wa_None,
    wa_Line,
    wa_TerminalPin,
    wa_Continuation
};

} // namespace

// The same-named cables or terminals a pin continues at, taken one pin at a time so that each
// is tested when its turn comes.
struct TNets::TContinuation {
    std::vector<std::pair<TDocPage*, TGdrSymbol*>> Found;
    std::size_t SymbolIndex = 0;
    int PinIndex = 0;
    bool Terminal = false;
    bool Cable = false;
    TConnection* C = nullptr;
    String PinName;
    // A taken terminal pin: the terminal's other pins with a joint follow.
    TGdrSymbol* TakenTerminal = nullptr;
    TDocPage* TakenPage = nullptr;
    int TakenPin = 0;
    // Where the frame goes when the targets are used up: the end for an unjoined cable pin, the
    // branch phase for a cable pin in a joint, and a false end for a terminal.
    int AfterPhase = wp_End;
};

struct TNets::TWalkFrame {
    TWalkFrame(bool AStartPoint, int APointCount, TPageNetPoint* AFromPoint, TDocPage* APg,
               TJoinPoint* AP)
        : StartPoint(AStartPoint), PointCount(APointCount), FromPoint(AFromPoint), Pg(APg), P(AP)
    {}
    // The temporary branch point's joint belongs to the frame and is deleted here, also when
    // frames are dropped after an exception. The point's reference is cleared so that it does not
    // outlive the joint. F.Joint may point to this same joint and must not be used beyond the
    // frame.
    ~TWalkFrame()
    {
        if (BranchPoint) {
            delete BranchPoint->JointTo();
            BranchPoint->SetJointTo(nullptr);
        }
    }

    bool StartPoint;
    int PointCount;
    TPageNetPoint* FromPoint;
    TDocPage* Pg;
    TJoinPoint* P;
    int Phase = wp_Start;
    // True lets the parent go on with its other lines, false makes it stop.
    bool Result = true;
    TJoin* Joint = nullptr;
    int I = 0;
    int LineEnds = 0;
    TGdrSymbol* Terminal = nullptr;
    int TerminalPin = 0;
    TPageNetPoint* Inserted = nullptr;
    TConnection* CablePin = nullptr;
    TGdrSymbol* CableSymbol = nullptr;
    TGdrSymbol* Branch = nullptr;
    std::unique_ptr<TJoinPoint> BranchPoint;
    std::unique_ptr<TContinuation> Cont;
    int Await = wa_None;
    TGdrLine* AwaitLine = nullptr;
    TJoinPoint* AwaitEnd = nullptr;
    // Set by a finished child.
    bool ChildResult = true;
};

// Gathers the cables or terminals of the same type, name and sub name from all schematic pages, in
// page and symbol order, and puts the frame into the continuation phase. Nothing is walked yet.
void TNets::StartContinuation(TWalkFrame& F, TGdrSymbol* Sym, TConnection* C, int AfterPhase)
{
    auto cont = std::make_unique<TContinuation>();
    cont->Terminal = Sym->SymbolType1() == st_Terminal;
    cont->Cable = Sym->SymbolType1() == st_Cable;
    cont->C = C;
    cont->PinName = C->PinName();
    cont->AfterPhase = AfterPhase;
    const TSymbolType type = Sym->SymbolType1();
    const String name = FullNameSubNameOf(Sym);
    int entries = 0;
    TDocPages* pages = FDrawing ? FDrawing->Pages() : nullptr;
    for (int p = 0; pages && p < pages->Count(); ++p) {
        TDocPage* page = pages->Page(p);
        if (!page || !page->NormalSchematic() || !page->Symbols())
            continue;
        bool pageEntered = false;
        for (int s = 0; s < page->Symbols()->Count(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (!symbol || (symbol->SymbolType1() != type && symbol->SymbolType2() != type) ||
                !SameText(FullNameSubNameOf(symbol), name))
                continue;
            if (!pageEntered) {
                ++entries;
                pageEntered = true;
            }
            ++entries;
            cont->Found.emplace_back(page, symbol);
        }
    }
    // Each page with a match counts once and each symbol once more. A lone symbol gives 2 and has
    // nowhere to continue, so the list is cleared; two symbols on one page give 3, on two pages 4.
    if (entries <= 2)
        cont->Found.clear();
    F.Cont = std::move(cont);
    F.Phase = wp_Continuation;
}

// Returns one target per call and keeps its place in the continuation. Pins are tested only when
// their turn comes, because the walk from an earlier target may have processed them in the
// meantime.
bool TNets::NextContinuationTarget(TWalkFrame& F, TDocPage*& Pg, TJoinPoint*& P)
{
    TContinuation& cont = *F.Cont;
    if (cont.TakenTerminal) {
        TConnections* conns = cont.TakenTerminal->Connections();
        while (cont.TakenPin < conns->Count()) {
            TConnection* c = conns->GetItem(cont.TakenPin++);
            // Only joined pins lead anywhere, and the pin from which the continuation started is
            // left out.
            if (c != cont.C && c->JointTo()) {
                Pg = cont.TakenPage;
                P = c;
                return true;
            }
        }
        cont.TakenTerminal = nullptr;
        ++cont.SymbolIndex;
        cont.PinIndex = 0;
    }
    while (cont.SymbolIndex < cont.Found.size()) {
        auto [page, symbol] = cont.Found[cont.SymbolIndex];
        TConnections* conns = symbol->Connections();
        while (conns && cont.PinIndex < conns->Count()) {
            TConnection* c = conns->GetItem(cont.PinIndex++);
            if (c->Processed() || !c->HasActiveReference() || c->PinName() != cont.PinName)
                continue;
            // A cable continues directly at its matching pin, which needs a joint to walk from.
            if (cont.Cable && !c->JointTo())
                continue;
            // A terminal works the other way round: its matching pin must be unjoined. That pin is
            // marked as taken, and the walk goes on from the terminal's other, joined pins, which
            // the nested call starts to deliver.
            if (cont.Terminal) {
                if (c->JointTo())
                    continue;
                SetProcessed(c);
                cont.TakenTerminal = symbol;
                cont.TakenPage = page;
                cont.TakenPin = 0;
                return NextContinuationTarget(F, Pg, P);
            }
            Pg = page;
            P = c;
            return true;
        }
        ++cont.SymbolIndex;
        cont.PinIndex = 0;
    }
    return false;
}

// Walks everything reachable from P and adds it to N, which may be null and is created when
// needed. The result is that of the first frame: false if a check procedure or a limit stopped the
// walk. A null point counts as a completed walk.
bool TNets::FollowNextPoint(bool StartPoint, int PointCount, TPageNetPoint* AFromPoint,
                            std::unique_ptr<TNet>& N, TDocPage* Pg, TJoinPoint* P)
{
    if (!P)
        return true;
    // StepFrame reaches the net through FWalkNet. The previous value is put back on every way out,
    // exceptions included, so that a walk started within another one leaves the outer net in
    // place.
    std::unique_ptr<TNet>* outer = std::exchange(FWalkNet, &N);
    TScopeExit restore([&] { FWalkNet = outer; });

    // Frames are allocated one by one, so a reference to a frame stays valid when the stack grows.
    std::vector<std::unique_ptr<TWalkFrame>> stack;
    stack.push_back(std::make_unique<TWalkFrame>(StartPoint, PointCount, AFromPoint, Pg, P));
    bool result = true;
    while (!stack.empty()) {
        try {
            StepFrame(stack);
        } catch (const std::exception& e) {
            // A line of a joint that cannot be walked ends that joint's line loop; the rest of
            // the walk goes on, and the caller hears of it.
            int owner = int(stack.size()) - 1;
            // A frame stays in the lines phase while the child for one of its lines runs, so the
            // nearest such frame owns the failed line. Without one the exception goes on to the
            // caller.
            while (owner >= 0 && stack[std::size_t(owner)]->Phase != wp_Lines)
                --owner;
            if (owner < 0)
                throw;
            stack.resize(std::size_t(owner) + 1);
            TWalkFrame& F = *stack.back();
            F.Await = wa_None;
            // Result is not touched, so a frame that has met no stop condition still reports true
            // and its parent carries on.
            F.Phase = wp_End;
            TGdrLine* line = F.AwaitLine;
            TJoinPoint* at = line && line->Count() ? line->FirstPoint() : F.P;
            const auto* rtlError = dynamic_cast<const Exception*>(&e);
            ErrorMessage(em_WalkFailed,
                         rtlError ? rtlError->Message() : QString::fromUtf8(e.what()), N.get(),
                         nullptr, F.Pg, nullptr, at, nullptr);
        }
        // A frame is removed only when it has ended and waits for no child. Its result is stored
        // in the parent, which reads it on its next step.
        if (stack.back()->Phase == wp_End && stack.back()->Await == wa_None) {
            const bool r = stack.back()->Result;
            stack.pop_back();
            if (stack.empty())
                result = r;
            else
                stack.back()->ChildResult = r;
        }
    }
    return result;
}

// Does one small step of the top frame: it changes the phase, moves on to the next member or
// pushes one child. Indexes are advanced before a push, so the frame resumes behind the member
// that started the child.
void TNets::StepFrame(std::vector<std::unique_ptr<TWalkFrame>>& AStack)
{
    TWalkFrame& F = *AStack.back();
    std::unique_ptr<TNet>& N = *FWalkNet;
    // The child gets copies of the point count and the from point; what it counts does not flow
    // back to the parent.
    auto push = [&](TDocPage* APg, TJoinPoint* AP, int AAwait) {
        F.Await = AAwait;
        AStack.push_back(std::make_unique<TWalkFrame>(false, F.PointCount, F.FromPoint, APg, AP));
    };

    // A child has finished: take its result.
    if (F.Await != wa_None) {
        const int await = F.Await;
        F.Await = wa_None;
        const bool r = F.ChildResult;
        if (await == wa_Line) {
            // The stop travels upwards: each frame waiting for a line ends with false in turn. The
            // far end is marked so that this line is not entered from there.
            if (!r) {
                if (F.AwaitEnd)
                    SetProcessed(F.AwaitEnd);
                F.Result = false;
                F.Phase = wp_End;
                return;
            }
            // A finished line has used up the parent's place in the chain. If pin A has two lines,
            // the first adds B; the count then rises from 1 to 2, so that the second line's pin C
            // repeats A, giving A, B, A, C.
            if (DrawMode)
                ++F.PointCount;
        } else if (await == wa_TerminalPin && !r) {
            F.Result = false;
            F.Phase = wp_End;
            return;
        }
        return;
    }

    switch (F.Phase) {
    case wp_Start: {
        TJoin* joint = F.P->JointTo();
        // Without a joint the way ends here. A cable pin with an active reference goes on at the
        // cables of the same name, while a free line end is reported if parked lines are checked.
        if (!joint) {
            if (F.P->IsConnection()) {
                auto* c = static_cast<TConnection*>(F.P);
                TGdrSymbol* s = SymbolOfConnection(c);
                if (s && s->SymbolType1() == st_Cable && c->HasActiveReference()) {
                    StartContinuation(F, s, c, wp_End);
                    return;
                }
            } else if (CheckOptions.Contains(dcParkedLine)) {
                const TGdrLine* line = LineOfJoinPoint(F.P, F.Pg);
                const TJoinPoint* other = OtherLineEnd(line, F.P);
                bool toCable = false;
                // A line whose far end is joined to a referenced cable pin is not regarded as
                // parked, although this end is free.
                if (other && other->JointTo()) {
                    const TJoinPoint* first = other->JointTo()->FirstConnection();
                    const auto* c = static_cast<const TConnection*>(first);
                    const TGdrSymbol* s = first ? SymbolOfConnection(c) : nullptr;
                    toCable = s && s->SymbolType1() == st_Cable && c->HasActiveReference();
                }
                if (!toCable)
                    ErrorMessage(em_ParkedLine, {}, N.get(), nullptr, F.Pg, nullptr, F.P, nullptr);
            }
            F.Phase = wp_End;
            return;
        }
        // The point has been walked before. The result stays true, as arriving twice is no reason
        // to stop the parent.
        if (F.P->Processed()) {
            F.Phase = wp_End;
            return;
        }
        F.Joint = joint;
        F.I = 0;
        F.Phase = wp_Scan;
        return;
    }
    case wp_Scan: {
        if (F.I >= F.Joint->Count()) {
            F.Phase = wp_AfterScan;
            return;
        }
        TJoinPoint* member = F.Joint->Items(F.I);
        if (!member->IsConnection()) {
            // Counted only for the intersection test that follows the scan; the end on which the
            // walk arrived is included.
            if (DontCrossIntersections)
                ++F.LineEnds;
            ++F.I;
            return;
        }
        auto* c = static_cast<TConnection*>(member);
        TGdrSymbol* s = SymbolOfConnection(c);
        if (c->Invisible() || c->Processed() || !s) {
            ++F.I;
            return;
        }
        // A branch symbol contributes no point of its own. If its first pin is marked, the branch
        // has been walked already; otherwise it is remembered and later replaces the joint.
        if (s->SymbolType1() == st_Branch) {
            TConnection* first = s->HasConnections() ? s->Connections()->GetItem(0) : nullptr;
            if (first && first->Processed()) {
                F.Phase = wp_End;
                return;
            }
            F.Branch = s;
            ++F.I;
            return;
        }
        // The walk ends at the current wire symbol itself and at any wire number with a different
        // text. Another symbol with the same text is marked and passed.
        if (DontCrossWireNos && s->SymbolType1() == st_WireNumber) {
            if (s == CurWireSymbol || FullNameOf(s) != CurWireNo) {
                F.Phase = wp_End;
                return;
            }
            SetProcessed(s);
        }
        // This stop comes before the insertion, so the cable's pin neither enters the net nor gets
        // marked.
        if (DontCrossCables && s->SymbolType1() == st_Cable) {
            F.Phase = wp_End;
            return;
        }
        F.Inserted = InsertInNet(N, F.Pg, s, c);
        // Only the first referenced cable pin of the joint is kept, and it waits until the scan is
        // over, so the pins of this joint enter the net first.
        if (!F.CablePin && s->SymbolType1() == st_Cable && c->HasActiveReference()) {
            F.CablePin = c;
            F.CableSymbol = s;
        }
        if (CollectSignals && s->SymbolType1() == st_Signal) {
            if (!N)
                N = std::make_unique<TNet>();
            N->HasCollectedSignals = true;
            N->CollectedSignals.push_back(s);
        }
        if (DrawMode && F.Inserted && s->SymbolType1() != st_WireNumber &&
            s->SymbolType1() != st_TestPoint) {
            ++F.PointCount;
            // Keeps the points in pairs for drawing. A and B form the first pair; when C arrives
            // as the third, B is added again and swapped before it, giving A, B, B, C, hence the
            // pairs A-B and B-C.
            if (F.PointCount > 2 && F.FromPoint) {
                TPageNetPoint* from = F.FromPoint;
                if (InsertInNet(N, from->Page(), from->Symbol(), from->Connection()))
                    N->Exchange(N->Count() - 1, N->Count() - 2);
            }
            F.FromPoint = F.Inserted;
        }
        // The walk passes through the terminal before the joint's next member is scanned. F.I
        // stays where it is until the finished phase.
        if (ThrueTerminals && s->SymbolType1() == st_Terminal) {
            F.Terminal = s;
            F.TerminalPin = 0;
            F.Phase = wp_ScanTerminal;
            return;
        }
        F.Phase = wp_ScanFinished;
        return;
    }
    case wp_ScanTerminal: {
        TConnections* conns = F.Terminal->Connections();
        while (conns && F.TerminalPin < conns->Count()) {
            TConnection* tc = conns->GetItem(F.TerminalPin++);
            // The pin on which the walk arrived may come up here as well; it is already marked, so
            // its child ends at once with true.
            if (tc->JointTo()) {
                push(F.Pg, tc, wa_TerminalPin);
                return;
            }
            // An unjoined pin with a reference continues at terminals of the same name. Afterwards
            // the frame ends with false, so this terminal's remaining pins and the rest of the
            // joint are not scanned.
            if (!tc->Processed() && tc->HasActiveReference()) {
                StartContinuation(F, F.Terminal, tc, wp_EndFalse);
                return;
            }
        }
        F.Phase = wp_ScanFinished;
        return;
    }
    case wp_ScanFinished:
        // The check runs once for each pin that got through the scan, and its argument is null
        // when the pin added no point, as with signals. Each check procedure must therefore accept
        // null. True stops the walk with the point already in the net.
        if ((this->*OnCheckFinished)(F.Inserted)) {
            F.Result = false;
            F.Phase = wp_End;
            return;
        }
        F.Inserted = nullptr;
        ++F.I;
        F.Phase = wp_Scan;
        return;
    case wp_AfterScan:
        if (F.CablePin) {
            TConnection* c = F.CablePin;
            F.CablePin = nullptr;
            StartContinuation(F, F.CableSymbol, c, wp_Branch);
            return;
        }
        F.Phase = wp_Branch;
        return;
    case wp_Branch:
        if (F.Branch) {
            TConnections* conns = F.Branch->Connections();
            // Marking all the pins keeps the walk from entering this branch symbol again through
            // another of its joints.
            for (int i = 0; conns && i < conns->Count(); ++i)
                SetProcessed(conns->GetItem(i));
            F.BranchPoint.reset(F.Branch->GetBranchJoin(F.P));
            if (!F.BranchPoint || !F.BranchPoint->JointTo()) {
                F.Phase = wp_End;
                return;
            }
            // From here on the lines are taken from the branch's temporary joint and not from the
            // one that was scanned.
            F.Joint = F.BranchPoint->JointTo();
        } else if (!F.P->IsConnection() && AutoSearchDir && SearchDir >= sd_Up)
            OrganizeDirection(F.P, F.Pg);
        F.Phase = wp_Intersections;
        return;
    case wp_Intersections:
        // Arriving on one line and finding another already makes two line ends, so the walk stops
        // there. From a pin with a single line the count is 1 and the walk goes on.
        if (DontCrossIntersections && F.LineEnds >= 2) {
            F.Result = false;
            F.Phase = wp_End;
            return;
        }
        F.I = 0;
        F.Phase = wp_Lines;
        return;
    case wp_Lines: {
        while (F.I < F.Joint->Count()) {
            TJoinPoint* member = F.Joint->Items(F.I++);
            // The arrival point is skipped because its line has just been walked. At the start of
            // a build nothing has been walked yet, so the start point's own line is followed too.
            if (member->IsConnection() || member->Processed() || (member == F.P && !F.StartPoint))
                continue;
            // Marked even if the line then turns out to be hidden or not electrical, so it is not
            // tested again.
            SetProcessed(member);
            TGdrLine* line = LineOfJoinPoint(member, F.Pg);
            if (!ElectricalAndVisible(line) || (JumperLinksOnly && !line->JumperLink()))
                continue;
            if (CollectLines) {
                if (!N)
                    N = std::make_unique<TNet>();
                N->HasCollectedLines = true;
                N->CollectedLines.push_back(line);
                N->CollectedLinesPages.push_back(F.Pg);
            }
            // The first line with a usable direction fixes the search side for the rest of the
            // walk. Two equal points leave it unknown, and a later line decides.
            if (AutoSearchDir && SearchDir == sd_Unknown)
                if (const TJoinPoint* next = NeighbourOnLine(line, member))
                    SearchDir = FindSearchDir(member, next);
            TJoinPoint* other = OtherLineEnd(line, member);
            if (!other)
                continue;
            // Stored before the push, as the error handling takes the position of a failed line
            // from here and a false result marks the far end.
            F.AwaitLine = line;
            F.AwaitEnd = other;
            push(F.Pg, other, wa_Line);
            return;
        }
        F.Phase = wp_End;
        return;
    }
    case wp_Continuation: {
        TDocPage* pg = nullptr;
        TJoinPoint* p = nullptr;
        if (NextContinuationTarget(F, pg, p)) {
            push(pg, p, wa_Continuation);
            return;
        }
        F.Phase = F.Cont->AfterPhase;
        F.Cont.reset();
        return;
    }
    case wp_EndFalse:
        F.Result = false;
        F.Phase = wp_End;
        return;
    default:
        return;
    }
}

// Reduces a direction to a side using the same quarters as Heading: up and right give sd_Right,
// left and down give sd_Left.
TNetSearchDir TNets::FindSearchDir(const TStatusPoint* P1, const TStatusPoint* P2) const
{
    if (P1->X == P2->X && P1->Y == P2->Y)
        return sd_Unknown;
    const Integer dir = DirectionBetweenPoints(P1->Position(), P2->Position());
    if (dir >= 450 && dir <= 1349)
        return sd_Right;
    if (dir >= 1350 && dir <= 3149)
        return sd_Left;
    return sd_Right;
}

namespace {

// 0 up, 1 left, 2 down, 3 right, -1 for equal points.
int Heading(const TStatusPoint* From, const TStatusPoint* To)
{
    if (From->X == To->X && From->Y == To->Y)
        return -1;
    const Integer dir = DirectionBetweenPoints(From->Position(), To->Position());
    // Each heading covers a quarter centred on its axis, so 1000 is up and 2000 is left. Right
    // lies across the zero direction, below 450 and from 3150 on, and is therefore what remains.
    if (dir >= 450 && dir <= 1349)
        return 0;
    if (dir >= 1350 && dir <= 2249)
        return 1;
    if (dir >= 2250 && dir <= 3149)
        return 2;
    return 3;
}

} // namespace

// Puts the line that turns to the search side at the front of the joint, so that the lines phase
// takes it first. This changes the member order in the drawing's own joint. Nothing happens if the
// joint contains a pin or the arrival direction is unknown.
void TNets::OrganizeDirection(TJoinPoint* P, TDocPage* Pg)
{
    TJoin* joint = P->JointTo();
    const TGdrLine* own = joint ? LineOfJoinPoint(P, Pg) : nullptr;
    const TJoinPoint* before = own ? NeighbourOnLine(own, P) : nullptr;
    if (!before)
        return;
    const int arrival = Heading(before, P);
    if (arrival < 0)
        return;
    // The left turn of each heading (up -> left, right -> up, down -> right, left -> down).
    static const int leftTurn[4] = {1, 2, 3, 0};
    static const int rightTurn[4] = {3, 0, 1, 2};
    int preferred = leftTurn[arrival];
    int other = rightTurn[arrival];
    // Arriving upwards, the left turn is heading 1 and the right turn 3. With sd_Right the two
    // change places, and the other turn remains as the second choice.
    if (SearchDir == sd_Right)
        std::swap(preferred, other);
    int found = -1;
    int fallback = -1;
    for (int i = 0; i < joint->Count(); ++i) {
        TJoinPoint* member = joint->Items(i);
        if (member->IsConnection())
            return;
        const TGdrLine* line = LineOfJoinPoint(member, Pg);
        const TJoinPoint* next = NeighbourOnLine(line, member);
        if (!next)
            continue;
        // The arrival line is among the members too, but from here it heads back the way the walk
        // came, which is neither turn. A line straight ahead is not moved forward either.
        const int heading = Heading(member, next);
        if (heading == preferred && found < 0)
            found = i;
        else if (heading == other && fallback < 0)
            fallback = i;
    }
    const int target = found >= 0 ? found : fallback;
    // -1 means that no line turns off, and 0 that the wanted one is already in front.
    if (target <= 0)
        return;
    joint->Exchange(0, target);
}

// ---------------------------------------------------------------------------------------------
// Signals

std::vector<TNets::TFoundSignal> TNets::FindSignals(bool PageOnly, bool WithVariant,
                                                    const String& SignalName, TDocPage* Pg) const
{
    // The result is a flat list in which an entry without a signal opens each page that has
    // matches: page 1, signal, signal, page 2, signal. NextFoundSignal relies on this order.
    std::vector<TFoundSignal> found;
    auto scan = [&](TDocPage* page) {
        if (!page || !page->Symbols())
            return;
        std::vector<TGdrSymbol*> hits;
        for (int s = 0; s < page->Symbols()->Count(); ++s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (!symbol || symbol->SymbolObjectType() != ot_Signal)
                continue;
            if (SameText(WithVariant ? FullNameSubNameOf(symbol) : FullNameOf(symbol), SignalName))
                hits.push_back(symbol);
        }
        if (hits.empty())
            return;
        // Sorting by X and then Y makes the order of the walk follow the placement on the page and
        // not the order in which the symbols are stored.
        std::stable_sort(hits.begin(), hits.end(), [](TGdrSymbol* a, TGdrSymbol* b) {
            if (a->X != b->X)
                return a->X < b->X;
            return a->Y < b->Y;
        });
        found.push_back({page, nullptr});
        for (TGdrSymbol* s : hits)
            found.push_back({page, s});
    };
    if (PageOnly)
        scan(Pg);
    else if (FDrawing && FDrawing->Pages())
        for (int p = 0; p < FDrawing->Pages()->Count(); ++p)
            if (TDocPage* page = FDrawing->Pages()->Page(p); page && page->NormalSchematic())
                scan(page);
    return found;
}

// AIndex is the caller's cursor and must start at 0 and be left alone between calls. Page entries
// only update Pg, and signals without connections are passed over. The walk starts at a signal's
// first connection.
bool TNets::NextFoundSignal(const std::vector<TFoundSignal>& FoundSignals, int& AIndex,
                            TDocPage*& Pg, TConnection*& C) const
{
    while (AIndex < int(FoundSignals.size())) {
        const TFoundSignal& entry = FoundSignals[std::size_t(AIndex++)];
        if (!entry.Signal) {
            Pg = entry.Page;
            continue;
        }
        if (Pg && entry.Signal->HasConnections()) {
            C = entry.Signal->Connections()->GetItem(0);
            return true;
        }
    }
    return false;
}

void TNets::ApplyMountingOrientation(const String& NetName, TNet* N) const
{
    if (!MountingMode || NetName.isEmpty() || !N || N->Count() <= 1)
        return;
    const TConnection* last = N->Last()->Connection();
    // The net is turned round when the joint at its last point has exactly two members, which puts
    // that point first.
    if (last && last->JointTo() && last->JointTo()->Count() == 2)
        N->Reverse();
}

// Works in two stages. Without a given name it walks from C and takes the name of a signal met on
// the way; with a name C is not walked. The second stage then walks on from each unprocessed
// signal of that name, on the page or in the whole project.
void TNets::BuildNet(bool CreateNet, bool PageOnly, bool WithVariant, String NetName,
                     std::unique_ptr<TNet>& N, TDocPage* Pg, TJoinPoint* C)
{
    (void)WithVariant;
    // Without CreateNet the points are added to the net passed in, together with its name and
    // variants.
    if (CreateNet)
        N.reset();
    int pointCount = 0;
    TPageNetPoint* fromPoint = nullptr;
    TDocPage* lastPage = Pg;
    bool given = !IsBlank(NetName);
    if (!given) {
        const bool walked = FollowNextPoint(true, 0, nullptr, N, Pg, C);
        // A walk that was stopped does not pass on its name here, so no signals are searched for
        // and the net stays as far as it got.
        if (walked && N && !IsBlank(N->NetName)) {
            if (DrawMode && N->Count() > 0) {
                pointCount = 1;
                fromPoint = N->Last();
            }
            NetName = N->NetName;
        }
        if (walked && MountingMode && N && N->Count() > 0)
            ApplyMountingOrientation(NetName, N.get());
    }
    // At intersections the walk stops early by design, so its name is used despite the false
    // result. It is then treated as given and searched for without sub names.
    if (DontCrossIntersections && N && !IsBlank(N->NetName)) {
        NetName = N->NetName;
        given = true;
    }
    if (!IsBlank(NetName)) {
        bool oriented = false;
        auto search = [&](const String& AName, bool AWithSub) {
            const std::vector<TFoundSignal> found = FindSignals(PageOnly, AWithSub, AName, Pg);
            int index = 0;
            TDocPage* page = PageOnly ? Pg : nullptr;
            TConnection* start = nullptr;
            while (NextFoundSignal(found, index, page, start)) {
                // An earlier walk may have reached this signal already, so the mark is tested just
                // before each start.
                if (start->Processed())
                    continue;
                lastPage = page;
                // A stopped walk also ends the search under this name; the remaining signals found
                // are not visited.
                if (!FollowNextPoint(false, pointCount, fromPoint, N, page, start))
                    break;
                if (DrawMode && N && N->Count() > 0) {
                    ++pointCount;
                    fromPoint = N->Last();
                }
                if (MountingMode && !oriented && N && N->Count() > 0) {
                    ApplyMountingOrientation(NetName, N.get());
                    oriented = true;
                }
            }
        };
        // A given name is compared without the sub name and so reaches every variant. A name found
        // by walking is searched for once per variant, for example "L1:2", so variants not met by
        // the walk stay out.
        if (given)
            search(NetName, false);
        else
            for (int j = 0; N && j < N->VariantCount(); ++j) {
                // The variant count is read anew on each round, since the walks started here can
                // add variants.
                String variant;
                N->GetVariant(j, variant);
                search(variant, true);
            }
    }
    // Zero points is possible when signals alone created the net. If nothing was met at all there
    // is no net and nothing is reported.
    if (N && N->Count() == 1)
        ErrorMessage(em_OnePointNet, {}, N.get(), nullptr, lastPage, nullptr, nullptr, nullptr);
    else if (N && N->Count() == 0)
        ErrorMessage(em_ZeroPointNet, {}, N.get(), nullptr, lastPage, nullptr, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Check-finished procedures

bool TNets::BuildCompleteNet(TPageNetPoint*)
{
    // Never stops the walk, so the net is followed to its ends; the constructor sets this check as
    // the default.
    return false;
}

// Stops at the first component pin, which is then the last point added. Cables, wire numbers and
// test points are passed.
bool TNets::BuildToFirstConnection(TPageNetPoint* ANetPoint)
{
    return ANetPoint && ANetPoint->Symbol() &&
           IsComponentSymbolType(ANetPoint->Symbol()->SymbolType1());
}

bool TNets::BuildToFirstIOStatus(TPageNetPoint* ANetPoint)
{
    return ANetPoint && ANetPoint->Connection() &&
           IOStatusCompatible(ANetPoint->Connection()->IOStatusIndex(), IOStatus);
}

// Compares the first symbol type only. Signals add no point and arrive as null, so the walk cannot
// stop at st_Signal this way.
bool TNets::BuildToFirstSymbolType(TPageNetPoint* ANetPoint)
{
    return ANetPoint && ANetPoint->Symbol() && ANetPoint->Symbol()->SymbolType1() == SymbolType;
}

// PLCEndPointFound tells the caller that the walk ended at one of these types and did not just run
// out. It is only ever set here, so it has to be reset before a new walk.
bool TNets::BuildPLCConnection(TPageNetPoint* ANetPoint)
{
    if (!ANetPoint || !ANetPoint->Symbol())
        return false;
    switch (ANetPoint->Symbol()->SymbolType1()) {
    case st_Normal:
    case st_Relay:
    case st_Open:
    case st_Close:
    case st_Switch:
    case st_MasterRef:
    case st_WithRef:
    case st_Power:
        PLCEndPointFound = true;
        return true;
    default:
        return false;
    }
}

// Passes cables and wire numbers and stops at the first point of any other type, terminals and
// test points included.
bool TNets::BuildTermNet(TPageNetPoint* ANetPoint)
{
    if (!ANetPoint || !ANetPoint->Symbol())
        return false;
    const TSymbolType type = ANetPoint->Symbol()->SymbolType1();
    return type != st_Signal && type != st_Cable && type != st_WireNumber;
}
