/*
 * Finds the object under the mouse on a page and tells a callback what to draw or erase. The
 * search runs from two timers and not from a thread of its own: SetSearchParms stores the request
 * and starts them, and RunScheduled copies it and runs one SearchCycle. That cycle first asks
 * whether the shown result still holds, then tries the wanted kind and after it the other
 * permitted kinds. The finders of TSearchCycle fill FNewResult, DeliverResult passes it on, and
 * FOldResult keeps what is drawn so that it can be erased.
 */
#include "search/SearchThread.h"

#include "document/DocPage.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QLoggingCategory>

#include <cmath>
#include <limits>

namespace {

Q_LOGGING_CATEGORY(lcSearch, "mrl.search")

// The prefix of a failed cycle's message.
const char* const SearchMessagePrefix = "(TSearchThread) ";

// The one-entry lists borrow their entry: it is written in place, so nothing reads an object
// that may have gone, and emptied before the list goes.
template <class L> std::unique_ptr<L> OneEntryList()
{
    // Lets a single earlier hit be tested again with the same search methods that the page's full
    // lists offer.
    auto R = std::make_unique<L>(1);
    R->SetCount(1);
    return R;
}

template <class L> void SetEntry(L& AList, TObject* AObject)
{
    AList.List()[0] = AObject;
}

template <class L> TObject* EntryOf(const L& AList)
{
    return static_cast<TObject*>(AList.List()[0]);
}

// The set of the one kind a command searches; empty for the commands that search no kind of
// their own (areas, the origin icon).
TSearchSet KindOf(TKvnCommand ACommand)
{
    return ACommand >= c_Symbol && ACommand <= c_DataField ? TSearchSet{ACommand} : TSearchSet{};
}

template <class L> void ReleaseOneEntry(std::unique_ptr<L>& AList)
{
    if (AList)
        SetEntry(*AList, nullptr);
    AList.reset();
}

bool IsFigureStyle(TLineStyle S)
{
    // Built on ranges of the style enumeration, so a style inserted in between changes the answer.
    // For these styles StillOn also compares the nearest graphic point.
    return (S >= ls_SolidBox && S <= ls_RoundBox) || S == ls_SolidFDiag50 || S == ls_SolidCross50 ||
           (S >= ls_DashDotChannel && S <= ls_DashDotChannel50) ||
           (S >= ls_ZFigur && S <= ls_DashedBox);
}

bool InSnapSquare(const T3DLongPoint& APos, Integer ASnap, const T3DLongPoint& P)
{
    // The catch distance is the full width of the square: 5 gives 2 to either side after integer
    // division, edges included. Int64 keeps the difference of two far coordinates from
    // overflowing.
    const Int64 H = ASnap / 2;
    return std::abs(Int64(P.X) - APos.X) <= H && std::abs(Int64(P.Y) - APos.Y) <= H;
}

T3DLongPoint NearerOfPointAndMidpoint(const T3DLongPoint& APos, const T3DLongPoint& P,
                                      const T3DLongPoint& N)
{
    // Halves the 64-bit difference and adds it back: 10 and 4 give (10 - 4) / 2 + 4 = 7. On equal
    // distance the end point wins.
    const T3DLongPoint M{Integer((Int64(P.X) - N.X) / 2 + N.X),
                         Integer((Int64(P.Y) - N.Y) / 2 + N.Y), 0};
    return PlanarDistance(APos, M) < PlanarDistance(APos, P) ? M : P;
}

int SymbolCount(const TDocPage& P)
{
    return P.Symbols() ? P.Symbols()->Count() : 0;
}

} // namespace

// For these types FindSymbolAt and StillOnSymbol drop the pin that was hit, so that the symbol as
// a whole is the result.
bool IsSignalPinType(TSymbolType T)
{
    switch (T) {
    case st_Signal:
    case st_WireNumber:
    case st_TestPoint:
    case st_MultiSignal:
    case st_PowerSource:
    case st_PowerDistrb:
    case st_PowerLoad:
    case st_PowerCable:
    case st_CableDuct:
    case st_PowerFuse:
        return true;
    default:
        return false;
    }
}

// Ignores Z and rounds to the nearest whole number, so (0,0) to (3,4) gives 5. Distances too large
// for Integer are cut to its maximum, which keeps the conversion defined.
Integer PlanarDistance(const T3DLongPoint& A, const T3DLongPoint& B)
{
    const double Dx = std::fabs(double(A.X) - double(B.X));
    const double Dy = std::fabs(double(A.Y) - double(B.Y));
    const double D = Dx != 0 && Dy != 0 ? std::sqrt(Dx * Dx + Dy * Dy) : Dx + Dy;
    return D >= double(std::numeric_limits<Integer>::max()) ? std::numeric_limits<Integer>::max()
                                                            : Integer(std::lround(D));
}

// Chooses between the segments on either side of the line point by the smaller sum of distances to
// their two ends. With the point at (0,0), neighbours (100,0) and (0,100) and the mouse at (40,5),
// the sums are 60 + 40 and 103 + 40; the first wins, and its midpoint (50,0) is nearer than the
// point. Equal sums, or no neighbour at all, leave the mouse position as it is.
T3DLongPoint SnapToSegmentMidpoint(const TGdrSymbol* ASymbol, const TGdrLine* ALine,
                                   const T3DLongPoint& APos, const TJoinPoint* ALinePoint)
{
    if (!ALine || !ALinePoint)
        return APos;
    auto Conv = [ASymbol](const T3DLongPoint& P) {
        return ASymbol ? ASymbol->LibTypeToSymbol(P) : P;
    };
    const T3DLongPoint P = Conv(ALinePoint->Position());
    const TJoinPoint* Next = ALine->NextPoint(ALinePoint);
    const TJoinPoint* Prev = ALine->PrevPoint(ALinePoint);
    if (Next == ALinePoint)
        Next = nullptr;
    if (Prev == ALinePoint)
        Prev = nullptr;
    // The sums are 64-bit because two distances cut to the Integer maximum would overflow it when
    // added.
    constexpr Int64 Missing = std::numeric_limits<Integer>::max();
    const Int64 ToPoint = PlanarDistance(P, APos);
    const Int64 SumNext =
        Next ? Int64(PlanarDistance(APos, Conv(Next->Position()))) + ToPoint : Missing;
    const Int64 SumPrev =
        Prev ? Int64(PlanarDistance(APos, Conv(Prev->Position()))) + ToPoint : Missing;
    if (SumNext < SumPrev)
        return NearerOfPointAndMidpoint(APos, P, Conv(Next->Position()));
    if (SumPrev < SumNext)
        return NearerOfPointAndMidpoint(APos, P, Conv(Prev->Position()));
    return APos;
}

// ---------------------------------------------------------------- the scheduler

TSearchThread::TSearchThread()
    : FTexts(OneEntryList<TTexts>()), FArcs(OneEntryList<TArcs>()),
      FSymbols(OneEntryList<TSymbols>()), FLines(OneEntryList<TLines>()),
      FConnections(OneEntryList<TConnections>())
{
    // An interval of 0 fires once the waiting events are handled, and the 100 ms timer bounds the
    // delay during steady movement. Both end in RunScheduled, which stops both.
    FSettle.setSingleShot(true);
    FSettle.setInterval(0);
    FDeadline.setSingleShot(true);
    FDeadline.setInterval(100);
    QObject::connect(&FSettle, &QTimer::timeout, this, [this] { RunScheduled(); });
    QObject::connect(&FDeadline, &QTimer::timeout, this, [this] { RunScheduled(); });
}

TSearchThread::~TSearchThread()
{
    // Timers and callback go first, so nothing can start a cycle while the lists are being
    // released.
    Shutdown();
    ReleaseOneEntry(FTexts);
    ReleaseOneEntry(FArcs);
    ReleaseOneEntry(FSymbols);
    ReleaseOneEntry(FLines);
    ReleaseOneEntry(FConnections);
}

// Stores the request and returns; the search follows from a timer. FRestart is set as well, so
// that a cycle in progress gives up at its next check if this is called from within it.
void TSearchThread::SetSearchParms(TKvnCommand ACommand, TSymbolMode ASymbolMode,
                                   TMainTextType ATextType, TSearchSet ASearchset, bool AInSymbols,
                                   bool AAllLays, bool ADesignSymbol, TDocPage* APage,
                                   const T3DLongPoint& APos, Byte ALay, Integer ASnap)
{
    WriteParams(ACommand, ASymbolMode, ATextType, ASearchset, AInSymbols, AAllLays, ADesignSymbol,
                APage, APos, ALay, ASnap);
    SearchParmsBuf.fHasNewData = true;
    FRestart = true;
    WakeUp();
}

void TSearchThread::WriteParams(TKvnCommand ACommand, TSymbolMode ASymbolMode,
                                TMainTextType ATextType, TSearchSet ASearchset, bool AInSymbols,
                                bool AAllLays, bool ADesignSymbol, TDocPage* APage,
                                const T3DLongPoint& APos, Byte ALay, Integer ASnap)
{
    // Leaves fHasNewData alone, so a request written this way waits until SetSearchParms raises
    // the flag.
    TSearchParams& B = SearchParmsBuf;
    B.FCommand = ACommand;
    B.FSymbolMode = ASymbolMode;
    B.FTextType = ATextType;
    B.FSearchset = ASearchset;
    B.FInSymbols = AInSymbols;
    B.FAllLays = AAllLays;
    B.FDesignSymbol = ADesignSymbol;
    B.FPage = APage;
    B.FPos = APos;
    B.FLay = ALay;
    B.FSnap = ASnap;
}

void TSearchThread::WakeUp()
{
    if (FTerminated)
        return;
    // A burst of moves costs one cycle: the short wait starts anew, the long one does not.
    FSettle.start();
    if (!FDeadline.isActive())
        FDeadline.start();
}

// After this the object stays idle: WakeUp, RunScheduled and SetIsOn check FTerminated before they
// start or deliver anything. With the callback gone no erase can be delivered, so UndrawForStop
// has to come first.
void TSearchThread::Shutdown()
{
    FOnAction = nullptr;
    FIsOn = false;
    FTerminated = true;
    FSettle.stop();
    FDeadline.stop();
}

void TSearchThread::SetIsOn(bool AValue)
{
    if (FIsOn == AValue)
        return;
    FIsOn = AValue;
    if (FTerminated)
        return;
    try {
        SyncOnOffState();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TSearchThread::RunScheduled()
{
    FSettle.stop();
    FDeadline.stop();
    if (FTerminated || !SearchParmsBuf.fHasNewData)
        return;
    try {
        // Comes before the on/off step because a new page resets FDrawState; otherwise a result of
        // the old page could be shown on the new one.
        UseSearchParams();
        SyncOnOffState();
        if (FIsOn && !FTerminated) {
            ++FCycles;
            SearchCycle();
            // The callback may have switched the search on or off during the cycle.
            if (!FTerminated)
                SyncOnOffState();
        }
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TSearchThread::HandleException(std::exception_ptr AError)
{
    // A failed cycle is reported and the next move searches again.
    String Message;
    try {
        // Rethrown to sort it by type: EAbort is a silent stop, other errors reach the log and
        // FOnError. Nothing is passed on to the timer that called.
        std::rethrow_exception(AError);
    } catch (const EAbort&) {
        return;
    } catch (const std::exception& E) {
        Message = String::fromLatin1(SearchMessagePrefix) + String::fromUtf8(E.what());
    } catch (...) {
        Message = String::fromLatin1(SearchMessagePrefix) + QStringLiteral("Unknown error");
    }
    qCWarning(lcSearch).noquote() << Message;
    if (FOnError)
        FOnError(Message);
}

void TSearchThread::UseSearchParams()
{
    TSearchParams& B = SearchParmsBuf;
    if (!B.fHasNewData)
        return;
    FCommand = B.FCommand;
    FSymbolMode = B.FSymbolMode;
    FTextType = B.FTextType;
    // True when the set holds more than the command's own kind, or something else: c_Line with
    // {c_Line} gives false, with {c_Line, c_Text} true. It opens the second pass of SearchCycle.
    FSearchAll = !(B.FSearchset == KindOf(B.FCommand));
    FSearchSet = B.FSearchset;
    FInSymbols = B.FInSymbols;
    FAllLays = B.FAllLays;
    FDesignSymbol = B.FDesignSymbol;
    if (B.FPage != FPage)
        FDrawState = ds_None; // drawn on the old page: forgotten without an undraw
    FPage = B.FPage;
    FLay = B.FLay;
    FSnap = B.FSnap;
    FInPos = B.FPos;
    B.fHasNewData = false;
}

void TSearchThread::Deliver(const TSearchResult& AResult, TSearchDrawState AState)
{
    // Stored before the call because the callback has no arguments and finds the result and its
    // draw state here.
    FSearchResult = AResult;
    FSearchResult.DrawState = AState;
    if (FOnAction)
        FOnAction();
}

// Turns a change of FIsOn into one callback: ds_Draw becomes ds_Off when switched off, and ds_Off
// becomes ds_Draw again. With nothing drawn just FWasOn follows. Without a callback FWasOn stays
// behind and the change remains open.
void TSearchThread::SyncOnOffState()
{
    if (!FOnAction || FIsOn == FWasOn)
        return;
    if (FIsOn) {
        if (FDrawState == ds_Off) {
            Deliver(FOldResult, ds_On);
            FDrawState = ds_Draw;
        }
    } else if (FDrawState == ds_Draw) {
        Deliver(FOldResult, ds_Off);
        FDrawState = ds_Off;
    }
    FWasOn = FIsOn;
}

void TSearchThread::ForgetResults()
{
    FSearchResult = FNewResult = FOldResult = TSearchResult{};
    SetEntry(*FTexts, nullptr);
    SetEntry(*FArcs, nullptr);
    SetEntry(*FSymbols, nullptr);
    SetEntry(*FLines, nullptr);
    SetEntry(*FConnections, nullptr);
    FDrawState = ds_None;
}

// Needed because results and slots hold plain pointers into the page. A page that is merely
// waiting in the request is covered too; once it is null, a cycle for it returns at once.
void TSearchThread::PageRemoved(const TDocPage* APage)
{
    if (!APage || (APage != FPage && APage != SearchParmsBuf.FPage))
        return;
    ForgetResults();
    if (FPage == APage)
        FPage = nullptr;
    if (SearchParmsBuf.FPage == APage)
        SearchParmsBuf.FPage = nullptr;
}

void TSearchThread::UndrawForStop()
{
    if (FDrawState == ds_Draw && FOnAction) {
        Deliver(FOldResult, ds_Undraw);
        FDrawState = ds_None;
    }
}

// Returns true only when a new result has been drawn. False can mean nothing found, but also a
// pending restart, a missing callback or a hit at the point already handled, so callers must not
// read it as an empty place.
bool TSearchThread::DeliverResult(bool AFound)
{
    if (AFound) {
        if (FTerminated || FRestart || !FOnAction)
            return false;
        if (FDrawState != ds_None &&
            Equal3DPoints(FNewResult.AdjustedPoint, FOldResult.AdjustedPoint))
            return false;
        // The old result is erased while FOldResult still describes it; it is replaced after the
        // new one is drawn.
        if (FDrawState == ds_Draw) {
            Deliver(FOldResult, ds_Undraw);
            FDrawState = ds_Undraw;
        }
        Deliver(FNewResult, ds_Draw);
        FDrawState = ds_Draw;
        FOldResult = FNewResult;
        return true;
    }
    // Nothing found: the drawn result is erased, and ds_None lets the next hit through even at the
    // same point.
    if (!FTerminated && FOnAction && FDrawState == ds_Draw) {
        Deliver(FOldResult, ds_Undraw);
        FSearchResult.DrawState = ds_None;
        FDrawState = ds_None;
    }
    return false;
}

// ---------------------------------------------------------------- one cycle

// The finders and the re-check of one cycle; they fill the search's new result.
class TSearchCycle {
public:
    explicit TSearchCycle(TSearchThread& AThread) : T(AThread) {}

    // Read from FSnap at the moment of the call, which DataFieldHit uses by scaling FSnap for a
    // while.
    TSnap Snap() const
    {
        TSnap S;
        S.Snap = T.FSnap;
        S.XYDirection = d_XY;
        return S;
    }
    TAbortFunction Abort() const
    {
        return [this] { return T.RestartPending() || T.FTerminated; };
    }
    bool Snapping() const { return T.FOsnapOn || T.FMeasureOn; }
    // With all lays allowed the search starts at -1. A finder can write a lay back into the
    // variable, and on the page's own lists a value above 0 then leads to a second search on that
    // lay.
    Integer StartLay() const { return T.FAllLays ? -1 : 0; }
    bool Stop() const { return !T.FIsOn || T.FRestart || T.FTerminated; }
    // The new result, emptied for a finder.
    TSearchResult& Fresh() { return T.FNewResult = TSearchResult{}; }

    bool FindSymbolAt();
    bool FindConnectionAt();
    bool FindReferencePointAt();
    bool SearchSymbols();
    bool FindLineAt();
    bool FindTextAt();
    bool FindSymbolTextAt(TGdrSymbol* ASymbol);
    bool FindDataFieldAt();
    bool FindArcAt();
    bool StillOn();

private:
    bool SymbolDefinitionHit(TGdrSymbol* S, bool AllLaysSecondPass);
    // The linked data field of S at the position; nil when none.
    TGdrText* DataFieldHit(TGdrSymbol* S, bool IsHeader);
    bool FindDataFieldOf(TGdrSymbol* S, bool IsHeader);
    bool StillOnSymbol();

    TSearchThread& T;
};

// Adds the part of the symbol definition under the mouse to the result that FindSymbolAt has
// begun: lines first, then arcs, then the symbol's own position. False means that the mouse
// touches none of them and the symbol does not count as found.
bool TSearchCycle::SymbolDefinitionHit(TGdrSymbol* S, bool)
{
    TSearchResult& R = T.FNewResult;
    TGdrLibType* Lib = S->LibType();
    if (!Lib)
        return false;
    const T3DLongPoint Inner = S->SymbolToLibType(T.FInPos);
    if (TLines* Ls = Lib->Lines()) {
        T3DLongPoint P = Inner;
        TJoinPoint* LP = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer FindLay = StartLay();
        TGdrLine* L = Ls->PosFindLineAndPoint(P, false, 0, Snap(), Snap(), 1.0, fm_All, LP,
                                              StartOfSeg, PointHit, FindLay, S->State(), Abort());
        if (!L && T.FAllLays && FindLay >= 0) {
            // The first try may have moved P, which also carries the adjusted point back, so the
            // second starts from the mouse position again.
            P = Inner;
            Integer Second = 0;
            L = Ls->PosFindLineAndPoint(P, false, 0, Snap(), Snap(), 1.0, fm_All, LP, StartOfSeg,
                                        PointHit, Second, S->State(), Abort());
        }
        if (L && LP) {
            R.SLine = L;
            R.AdjustedPoint = S->LibTypeToSymbol(P);
            R.ObjectPos = S->LibTypeToSymbol(L->FindNearestGraphicPoint(Inner));
            R.SPoint1 = S->LibTypeToSymbol(LP->Position());
            if (Snapping())
                R.ObjectPos = SnapToSegmentMidpoint(S, L, T.FInPos, LP);
            // LP is the start or the end of the segment that was hit, so the other end lies after
            // or before it. Without one, SPoint2 repeats SPoint1.
            const TJoinPoint* Other = StartOfSeg ? L->NextPoint(LP) : L->PrevPoint(LP);
            R.SPoint2 = Other ? S->LibTypeToSymbol(Other->Position()) : R.SPoint1;
            R.StartOfSeg = StartOfSeg;
            SetEntry(*T.FLines, L);
            return true;
        }
    }
    if (TArcs* As = Lib->Arcs()) {
        Integer FindLay = StartLay();
        if (TArc* A = As->PosFindArc(Inner, false, 0, Snap(), FindLay, Abort())) {
            R.SArc = A;
            R.AdjustedPoint = T.FInPos;
            R.ObjectPos = S->LibTypeToSymbol(A->FindNearestGraphicPoint(Inner));
            SetEntry(*T.FArcs, A);
            return true;
        }
    }
    if (InSnapSquare(T.FInPos, T.FSnap, S->Position())) {
        R.AdjustedPoint = R.ObjectPos = S->Position();
        return true;
    }
    return false;
}

bool TSearchCycle::FindSymbolAt()
{
    TSearchResult& R = Fresh();
    TSymbols* Ss = T.FPage->Symbols();
    if (!Ss)
        return false;
    TConnection* C = nullptr;
    Integer FindLay = StartLay();
    TGdrSymbol* S = Ss->PosFindSymbolAndConnection(
        T.FInPos, !T.FAllLays, T.FMeasureOn, T.FInSymbols, T.FLay, Snap(), C, FindLay, Abort());
    // The first search found nothing but named a lay, so that one is searched. Skipped when the
    // request is already outdated.
    if (!S && T.FAllLays && FindLay > 0 && !Stop()) {
        Integer Second = 0;
        S = Ss->PosFindSymbolAndConnection(T.FInPos, false, T.FMeasureOn, T.FInSymbols,
                                           Byte(FindLay), Snap(), C, Second, Abort());
    }
    SetEntry(*T.FSymbols, S);
    if (!S || T.RestartPending())
        return false;
    SetEntry(*T.FLines, nullptr);
    SetEntry(*T.FArcs, nullptr);
    // The next search starts at this symbol again.
    Ss->SetFoundCount(Ss->FoundCount() > 0 ? Ss->FoundCount() - 1 : Ss->Count() - 1);
    if (C && IsSignalPinType(S->SymbolType1()))
        C = nullptr;
    R.Command = c_Symbol;
    R.SymbolMode = sm_Normal;
    R.Symbol = S;
    R.Connection = C;
    SetEntry(*T.FConnections, C);
    if (C) {
        R.AdjustedPoint = R.ObjectPos = C->Position();
        return true;
    }
    if (T.FInSymbols)
        return SymbolDefinitionHit(S, T.FAllLays);
    R.AdjustedPoint = R.ObjectPos = S->Position();
    return true;
}

// Looks among the page's own connections; it is used while a symbol is being designed. The result
// is still c_Symbol, and sm_Connection tells StillOn which test applies.
bool TSearchCycle::FindConnectionAt()
{
    TSearchResult& R = Fresh();
    TConnections* Cs = T.FPage->Connections();
    if (!Cs)
        return false;
    Integer FindLay = StartLay();
    TConnection* C = Cs->PosFindConnection(T.FInPos, true, false, T.FLay, Snap(), FindLay, Abort());
    SetEntry(*T.FConnections, C);
    if (!C)
        return false;
    R.Command = c_Symbol;
    R.SymbolMode = sm_Connection;
    R.Connection = C;
    R.AdjustedPoint = R.ObjectPos = C->Position();
    return true;
}

bool TSearchCycle::FindReferencePointAt()
{
    TSearchResult& R = Fresh();
    const T3DLongPoint O = T.FPage->GetOrigo();
    // StillOn says no for this mode, so a shown reference point is searched again in the next
    // cycle. The same-point check of DeliverResult then prevents a redraw.
    if (!InSnapSquare(T.FInPos, T.FSnap, O))
        return false;
    R.Command = c_Symbol;
    R.SymbolMode = sm_Reference;
    R.AdjustedPoint = R.ObjectPos = O;
    return true;
}

bool TSearchCycle::SearchSymbols()
{
    if (T.FDesignSymbol) {
        if (T.FSymbolMode == sm_Connection)
            return T.DeliverResult(FindConnectionAt());
        if (T.FSymbolMode == sm_Reference)
            return T.DeliverResult(FindReferencePointAt());
        return T.DeliverResult(false);
    }
    return T.DeliverResult(FindSymbolAt());
}

bool TSearchCycle::FindLineAt()
{
    TSearchResult& R = Fresh();
    TLines* Ls = T.FPage->Lines();
    if (!Ls)
        return false;
    T3DLongPoint P = T.FInPos;
    TJoinPoint* LP = nullptr;
    bool StartOfSeg = false, PointHit = false;
    Integer FindLay = StartLay();
    const Integer State = T.FDesignSymbol ? T.FLay : 0;
    TGdrLine* L = Ls->PosFindLineAndPoint(P, true, T.FLay, Snap(), Snap(), T.FPage->Scale(), fm_All,
                                          LP, StartOfSeg, PointHit, FindLay, State, Abort());
    if (!L && T.FAllLays && FindLay > 0 && !Stop()) {
        P = T.FInPos;
        Integer Second = 0;
        L = Ls->PosFindLineAndPoint(P, false, Byte(FindLay), Snap(), Snap(), T.FPage->Scale(),
                                    fm_All, LP, StartOfSeg, PointHit, Second, 0, Abort());
    }
    SetEntry(*T.FLines, L);
    if (!L || !LP)
        return false;
    R.Command = c_Line;
    R.Line = L;
    R.LinePoint = LP;
    R.StartOfSegment = StartOfSeg;
    R.PointHit = PointHit;
    R.AdjustedPoint = P;
    R.ObjectPos =
        T.FInSymbols ? L->FindNearestGraphicPoint(T.FInPos, T.FPage->Scale()) : LP->Position();
    if (Snapping())
        R.ObjectPos = SnapToSegmentMidpoint(nullptr, L, T.FInPos, LP);
    return true;
}

bool TSearchCycle::FindTextAt()
{
    TSearchResult& R = Fresh();
    if (T.FMeasureOn)
        return false;
    TObjectList* Owner = nullptr;
    TMainObject* RefObject = nullptr;
    TMainObject* RefParent = nullptr;
    bool IsSymbolText = false;
    Integer FindLay = StartLay();
    // Fills Owner, RefObject and RefParent as well, and can answer without a text: a reference
    // contact comes back as RefObject alone and is accepted below with the mouse position.
    TGdrText* Text = T.FPage->PosFindTextType(T.FDCt, T.FTextType, Abort(), Owner, RefObject,
                                              RefParent, IsSymbolText, FindLay, Snap(), T.FLay,
                                              true, T.FInPos, T.FDesignSymbol, true);
    SetEntry(*T.FTexts, Text);
    R.IsSymbolText = IsSymbolText;
    R.RefParent = RefParent;
    R.RefObject = RefObject;
    R.Owner = dynamic_cast<TTexts*>(Owner);
    if (Text) {
        R.Command = c_Text;
        R.Text = Text;
        R.AdjustedPoint = R.ObjectPos = Text->Position();
        return true;
    }
    if (dynamic_cast<TRefContactObj*>(RefObject)) {
        R.Command = c_Text;
        R.AdjustedPoint = R.ObjectPos = T.FInPos;
        return true;
    }
    return false;
}

// Calls Fresh after the hit and not before, so a miss leaves the new result untouched. A null
// symbol simply finds nothing.
bool TSearchCycle::FindSymbolTextAt(TGdrSymbol* ASymbol)
{
    if (T.FMeasureOn || !ASymbol)
        return false;
    TMainObject* RefObject = nullptr;
    TTexts* Owner = nullptr;
    TGdrText* Text =
        ASymbol->PosFindAnySymbolText(T.FInPos, true, T.FLay, Snap(), RefObject, Owner);
    if (!Text)
        return false;
    TSearchResult& R = Fresh();
    R.Command = c_Text;
    R.Text = Text;
    R.RefParent = ASymbol;
    R.RefObject = RefObject;
    R.Owner = Owner;
    R.IsSymbolText = true;
    R.AdjustedPoint = R.ObjectPos = Text->Position();
    SetEntry(*T.FTexts, Text);
    return true;
}

TGdrText* TSearchCycle::DataFieldHit(TGdrSymbol* S, bool IsHeader)
{
    // A page header stands in paper coordinates: the position, and unless the page follows the
    // paper scale the catch distance too, are scaled for the test.
    const double Scale = T.FPage->Scale();
    T3DLongPoint P = T.FInPos;
    const Integer OldSnap = T.FSnap;
    if (IsHeader) {
        // With a scale of 2 the mouse at 100 is tested at 200 on the paper. FSnap itself is
        // changed because Snap() reads it, and it is put back after the call.
        P = {SaturatedCoordinate(double(P.X) * Scale), SaturatedCoordinate(double(P.Y) * Scale),
             SaturatedCoordinate(double(P.Z) * Scale)};
        if (!T.FPage->FollowPaperScale())
            T.FSnap = SaturatedCoordinate(double(T.FSnap) * Scale);
    }
    TMainObject* RefObject = nullptr;
    TTexts* Owner = nullptr;
    TGdrText* Field = S->PosFindDataField(P, true, 0, Snap(), RefObject, Owner);
    T.FSnap = OldSnap;
    auto* DF = dynamic_cast<TDataField*>(Field);
    return DF && DF->HasLink() ? Field : nullptr;
}

bool TSearchCycle::FindDataFieldOf(TGdrSymbol* S, bool IsHeader)
{
    TGdrText* Field = DataFieldHit(S, IsHeader);
    if (!Field)
        return false;
    TSearchResult& R = Fresh();
    const double Scale = T.FPage->Scale();
    T3DLongPoint At = S->LibTypeToSymbol(Field->Position());
    // The way back for a header: the paper position is divided by the scale, so 200 at scale 2
    // becomes 100 on the page.
    if (IsHeader)
        At = {SaturatedCoordinate(double(At.X) / Scale), SaturatedCoordinate(double(At.Y) / Scale),
              SaturatedCoordinate(double(At.Z) / Scale)};
    R.Command = c_DataField;
    R.Text = Field;
    R.RefParent = S;
    R.RefObject = S;
    R.Owner = S->DataFields();
    R.IsSymbolText = true;
    R.AdjustedPoint = R.ObjectPos = At;
    SetEntry(*T.FTexts, Field);
    return true;
}

bool TSearchCycle::FindDataFieldAt()
{
    if (T.FMeasureOn)
        return false;
    // The st_Head symbols on the current lay come before the two page headers. A pending restart
    // skips the remaining candidates, which ends the search with no result.
    if (TSymbols* Ss = T.FPage->Symbols())
        for (int I = 0; I < Ss->Count(); ++I) {
            if (T.FTerminated)
                return false;
            if (T.RestartPending())
                continue;
            TGdrSymbol* S = Ss->Symbol(I);
            if (S && S->SymbolType1() == st_Head && S->Lay() == T.FLay && FindDataFieldOf(S, false))
                return true;
        }
    for (int H = 1; H <= 2; ++H)
        if (TGdrSymbol* S = T.FPage->GetPageHeaders(H);
            S && !T.RestartPending() && FindDataFieldOf(S, true))
            return true;
    return false;
}

// The adjusted point is the mouse position itself, so DeliverResult sees a new place after a move
// even on the same arc.
bool TSearchCycle::FindArcAt()
{
    TSearchResult& R = Fresh();
    TArcs* As = T.FPage->Arcs();
    if (!As)
        return false;
    Integer FindLay = StartLay();
    TArc* A = As->PosFindArc(T.FInPos, true, T.FLay, Snap(), FindLay, Abort());
    if (!A && T.FAllLays && FindLay > 0 && !Stop()) {
        Integer Second = 0;
        A = As->PosFindArc(T.FInPos, false, Byte(FindLay), Snap(), Second, Abort());
    }
    SetEntry(*T.FArcs, A);
    if (!A)
        return false;
    R.Command = c_Arc;
    R.Arc = A;
    R.AdjustedPoint = T.FInPos;
    R.ObjectPos = A->FindNearestGraphicPoint(T.FInPos);
    return true;
}

bool TSearchCycle::StillOnSymbol()
{
    const TSearchResult& Old = T.FOldResult;
    TGdrSymbol* S = Old.Symbol;
    if (!S)
        return false;
    // The old symbol is put into the one-entry list and searched like a page, so the same kind of
    // hit test applies as at first.
    SetEntry(*T.FSymbols, S);
    TConnection* C = nullptr;
    Integer FindLay = 0;
    TGdrSymbol* Found = T.FSymbols->PosFindSymbolAndConnection(
        T.FInPos, false, T.FMeasureOn, T.FInSymbols, T.FLay, Snap(), C, FindLay);
    if (!Found || Stop())
        return false;
    if (S->SymbolType1() == st_Branch)
        return true;
    if (IsSignalPinType(S->SymbolType1()))
        C = nullptr;
    if (C && C == Old.Connection)
        return true;
    // A text of the symbol takes over from the symbol. Answering true ends the cycle, since the
    // delivery is already done here.
    if (FindSymbolTextAt(S)) {
        T.DeliverResult(true);
        return true;
    }
    // Outside symbol definitions the result holds if neither now nor before a pin was hit; moving
    // on to or off a pin needs a new search.
    if (!T.FInSymbols)
        return !C && !Old.Connection;
    TGdrLibType* Lib = S->LibType();
    const T3DLongPoint Inner = S->SymbolToLibType(T.FInPos);
    if (Lib && Lib->HasLines() && Old.SLine) {
        SetEntry(*T.FLines, Old.SLine);
        T3DLongPoint P = Inner;
        TJoinPoint* LP = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer Lay = 0;
        if (!T.FLines->PosFindLineAndPoint(P, false, 0, Snap(), Snap(), T.FPage->Scale(), fm_All,
                                           LP, StartOfSeg, PointHit, Lay, S->State()) ||
            !LP)
            return false;
        // The same segment is recognised by its first point and the side it was hit from, not by
        // the line alone, as one line can have several segments.
        if (!Equal3DPoints(S->LibTypeToSymbol(LP->Position()), Old.SPoint1) ||
            StartOfSeg != Old.StartOfSeg)
            return false;
        // For figure styles the marked point must be unchanged too, since it can move along the
        // outline while the segment stays the same.
        return !IsFigureStyle(Old.SLine->LineStyle()) ||
               Equal3DPoints(S->LibTypeToSymbol(Old.SLine->FindNearestGraphicPoint(Inner)),
                             Old.ObjectPos);
    }
    if (Lib && Lib->HasArcs() && Old.SArc) {
        SetEntry(*T.FArcs, Old.SArc);
        Integer Lay = 0;
        if (!T.FArcs->PosFindArc(Inner, false, 0, Snap(), Lay))
            return false;
        return Equal3DPoints(S->LibTypeToSymbol(Old.SArc->FindNearestGraphicPoint(Inner)),
                             Old.ObjectPos);
    }
    return InSnapSquare(T.FInPos, T.FSnap, S->Position());
}

// Tests the old object alone, with the rules of its kind, before a full search is made. False
// merely leads to a new search; sm_Reference and unknown commands end there.
bool TSearchCycle::StillOn()
{
    const TSearchResult& Old = T.FOldResult;
    switch (Old.Command) {
    case c_Symbol:
        if (Old.SymbolMode == sm_Normal)
            return StillOnSymbol();
        if (Old.SymbolMode == sm_Connection && Old.Connection) {
            SetEntry(*T.FConnections, Old.Connection);
            Integer Lay = 0;
            return T.FConnections->PosFindConnection(T.FInPos, true, false, T.FLay, Snap(), Lay) !=
                   nullptr;
        }
        return false;
    case c_Line: {
        if (!Old.Line)
            return false;
        SetEntry(*T.FLines, Old.Line);
        T3DLongPoint P = T.FInPos;
        TJoinPoint* LP = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer Lay = 0;
        if (!T.FLines->PosFindLineAndPoint(P, true, Old.Line->Lay(), Snap(), Snap(),
                                           T.FPage->Scale(), fm_All, LP, StartOfSeg, PointHit, Lay,
                                           0))
            return false;
        // Without FInSymbols the mouse must stand exactly on the adjusted point, so a move along
        // the line leads to a new search.
        if (!T.FInSymbols)
            return LP == Old.LinePoint && Equal3DPoints(T.FInPos, Old.AdjustedPoint);
        return LP == Old.LinePoint && StartOfSeg == Old.StartOfSegment &&
               PointHit == Old.PointHit &&
               (!IsFigureStyle(Old.Line->LineStyle()) ||
                Equal3DPoints(Old.Line->FindNearestGraphicPoint(T.FInPos, T.FPage->Scale()),
                              Old.ObjectPos));
    }
    case c_Text:
        if (Old.Text) {
            SetEntry(*T.FTexts, Old.Text);
            Integer Lay = 0;
            return T.FTexts->PosFindText(T.FDCt, T.FInPos, true, Old.Text->Lay(), 0, Snap(), Lay,
                                         {}) != nullptr;
        }
        // A reference contact has no text, so its rectangle decides.
        if (auto* Contact = dynamic_cast<TRefContactObj*>(Old.RefObject))
            return PointInLongRect(Contact->Rect, {T.FInPos.X, T.FInPos.Y});
        return false;
    case c_Arc: {
        if (!Old.Arc)
            return false;
        SetEntry(*T.FArcs, Old.Arc);
        Integer Lay = 0;
        if (!T.FArcs->PosFindArc(T.FInPos, true, Old.Arc->Lay(), Snap(), Lay))
            return false;
        return !T.FInSymbols ||
               Equal3DPoints(Old.Arc->FindNearestGraphicPoint(T.FInPos), Old.ObjectPos);
    }
    case c_DataField: {
        auto* S = dynamic_cast<TGdrSymbol*>(Old.RefParent);
        if (!Old.Text || !S)
            return false;
        const bool IsHeader = S == T.FPage->GetPageHeaders(1) || S == T.FPage->GetPageHeaders(2);
        return DataFieldHit(S, IsHeader) == Old.Text;
    }
    default:
        return false;
    }
}

void TSearchThread::SearchCycle()
{
    if (!FPage)
        return;
    bool ManyLines = false, ManySymbols = false, ManyArcs = false, ManyTexts = false,
         ManyFields = false;
    // Crowded pages leave out the kinds that exceed their limit. Measuring and object snap ignore
    // the limits, as the flags then stay false.
    if (!FMeasureOn && !FOsnapOn) {
        ManyLines = FPage->Lines() && FPage->Lines()->Count() > TSearchLimits::Lines;
        ManySymbols = SymbolCount(*FPage) > TSearchLimits::Symbols;
        ManyArcs = FPage->Arcs() && FPage->Arcs()->Count() > TSearchLimits::Arcs;
        ManyTexts = FPage->Texts() && FPage->Texts()->Count() > TSearchLimits::Texts;
        ManyFields =
            FPage->DataFields() && FPage->DataFields()->Count() > TSearchLimits::DataFields;
    }
    // From here on a new request shows up in FRestart; clearing it later could lose one that
    // arrives during the cycle.
    FRestart = false;
    if (FClearResults) {
        SetEntry(*FTexts, nullptr);
        SetEntry(*FArcs, nullptr);
        SetEntry(*FSymbols, nullptr);
        SetEntry(*FLines, nullptr);
        SetEntry(*FConnections, nullptr);
        FClearResults = false;
        FDrawState = ds_None;
    }
    TSearchCycle C(*this);
    if (FIsOn && FDrawState == ds_Draw) {
        const bool Kept = C.StillOn();
        if (FTerminated)
            return;
        if (Kept) {
            // StillOn may itself have delivered a symbol text, so the command is taken from
            // FOldResult, which then names the text.
            FCommand = FOldResult.Command;
            return;
        }
    }
    bool Found = false;
    if (FIsOn && !FRestart && FCommand >= c_Symbol && FCommand <= c_DataField &&
        FSearchSet.Contains(FCommand)) {
        switch (FCommand) {
        case c_Symbol:
            if (!ManySymbols)
                Found = C.SearchSymbols();
            break;
        case c_Line:
            if (!ManyLines)
                Found = DeliverResult(C.FindLineAt());
            break;
        case c_Text:
            // The text search also reaches texts of symbols, so too many symbols rule it out as
            // well.
            if (!ManyTexts && !ManySymbols)
                Found = DeliverResult(C.FindTextAt());
            break;
        case c_Arc:
            if (!ManyArcs)
                Found = DeliverResult(C.FindArcAt());
            break;
        case c_DataField:
            if (!ManyFields)
                Found = DeliverResult(C.FindDataFieldAt());
            break;
        default:
            break;
        }
        if (FTerminated)
            return;
    }
    // After a hit the other kinds are not asked. A pending restart ends the cycle as well, because
    // the result would be outdated.
    if (!FIsOn || Found || !FSearchAll || FRestart)
        return;
    TSearchSet Rest = FSearchSet;
    // With {c_Line, c_Text} and c_Line asked first, c_Text is left for this pass.
    Rest -= KindOf(FCommand);
    FCommand = c_Text;
    // One kind over its limit cancels this whole pass, not just that kind.
    if (ManyLines || ManySymbols || ManyArcs || ManyTexts || ManyFields)
        return;
    // The order is the priority where objects overlap: in this pass a text on a line is reported
    // as the text. The flags are checked before each kind since a callback may have changed them.
    for (TKvnCommand K : {c_Text, c_Arc, c_Symbol, c_Line, c_DataField}) {
        if (FTerminated || !FIsOn || FRestart)
            return;
        if (!Rest.Contains(K))
            continue;
        FCommand = K;
        switch (K) {
        case c_Text:
            Found = DeliverResult(C.FindTextAt());
            break;
        case c_Arc:
            Found = DeliverResult(C.FindArcAt());
            break;
        case c_Symbol:
            Found = C.SearchSymbols();
            break;
        case c_Line:
            Found = DeliverResult(C.FindLineAt());
            break;
        default:
            Found = DeliverResult(C.FindDataFieldAt());
            break;
        }
        if (Found)
            return;
    }
}

// ---------------------------------------------------------------- the three routines

std::unique_ptr<TSearchThread>
StartSearchThread(TKvnCommand ACommand, TSymbolMode ASymbolMode, TMainTextType ATextType,
                  TSearchAction AAction, TSearchSet ASearchset, bool AInSymbols, bool AOSnap,
                  bool AAllLays, bool ADesignSymbol, TDocPage* APage, const T3DLongPoint& APos,
                  Byte ALay, Integer ASnap, TDrawControl* ADCt, bool AStartSwitchedOff)
{
    auto T = std::make_unique<TSearchThread>();
    // WriteParams is used and not SetSearchParms, so no timer starts and the first search waits
    // for the next request.
    T->WriteParams(ACommand, ASymbolMode, ATextType, ASearchset, AInSymbols, AAllLays,
                   ADesignSymbol, APage, APos, ALay, ASnap);
    T->SetOnAction(std::move(AAction));
    T->SetOSnapOn(AOSnap);
    T->FIsOn = T->FWasOn = !AStartSwitchedOff;
    T->SetDrawControl(ADCt);
    return T;
}

void SetSearchThreadParams(TSearchThread* AThread, TKvnCommand ACommand, TSymbolMode ASymbolMode,
                           TMainTextType ATextType, TSearchSet ASearchset, bool AInSymbols,
                           bool AAllLays, bool ADesignSymbol, TDocPage* APage,
                           const T3DLongPoint& APos, Byte ALay, Integer ASnap)
{
    if (AThread)
        AThread->SetSearchParms(ACommand, ASymbolMode, ATextType, ASearchset, AInSymbols, AAllLays,
                                ADesignSymbol, APage, APos, ALay, ASnap);
}

void StopSearchThread(std::unique_ptr<TSearchThread>& AThread, bool AUndraw)
{
    if (!AThread)
        return;
    // The erase needs the callback, which Shutdown drops, so the order matters. Afterwards the
    // pointer is null and a second call does nothing.
    if (AUndraw)
        AThread->UndrawForStop();
    AThread->Shutdown();
    AThread.reset();
}
