#pragma once

// The search for the object under the mouse cursor of a document window. Every search, result
// delivery and drawing runs on the main thread, so there is no thread: a scheduler keeps the
// contract of one. A mouse move stores the newest parameters; a single-shot timer (0 ms, once the
// event queue has settled, and never later than 100 ms after the first waiting move) runs one
// search cycle for the newest parameters only. A change of the found object calls the window's
// callback with SearchResult() filled. Switching off keeps what is drawn as ds_Off and draws it
// again when switched on. Stopping ends at once.

#include "search/SearchTypes.h"

#include <QObject>
#include <QTimer>

#include <exception>
#include <functional>
#include <memory>

class TArcs;
class TConnections;
class TDocPage;
class TDrawControl;
class TLines;
class TSymbols;

// The parameters of the next cycle; every write marks them new.
struct TSearchParams {
    bool FAllLays = false;
    TKvnCommand FCommand = c_None;
    bool fHasNewData = false;
    Integer FSnap = 0;
    Byte FLay = 0;
    T3DLongPoint FPos{};
    TDocPage* FPage = nullptr;
    bool FDesignSymbol = false;
    bool FInSymbols = false;
    TSearchSet FSearchset;
    TSymbolMode FSymbolMode = sm_None;
    TMainTextType FTextType = tt_None;
};

// A page with more objects of a kind than this is not searched for that kind unless object snap
// or measuring needs it.
struct TSearchLimits {
    static constexpr int Lines = 50000;
    static constexpr int Symbols = 2000;
    static constexpr int Arcs = 50000;
    static constexpr int Texts = 20000;
    static constexpr int DataFields = 20000;
};

class TSearchThread : public QObject {
public:
    // Reports a failed cycle (the message with the search's prefix); a silent abort is not
    // reported. The window shows it once and logs every one.
    using TErrorHandler = std::function<void(const String& AMessage)>;

    TSearchThread();
    ~TSearchThread() override;

    void SetSearchParms(TKvnCommand ACommand, TSymbolMode ASymbolMode, TMainTextType ATextType,
                        TSearchSet ASearchset, bool AInSymbols, bool AAllLays, bool ADesignSymbol,
                        TDocPage* APage, const T3DLongPoint& APos, Byte ALay, Integer ASnap);
    // Schedules a cycle.
    void WakeUp();
    // The callback is cleared, searching ends and nothing more is scheduled.
    void Shutdown();

    bool IsOn() const { return FIsOn; }
    // Switching on or off is settled at once (what is drawn is kept or shown again).
    void SetIsOn(bool AValue);
    bool ClearResults() const { return FClearResults; }
    void SetClearResults(bool AValue) { FClearResults = AValue; }
    bool MeasureOn() const { return FMeasureOn; }
    void SetMeasureOn(bool AValue) { FMeasureOn = AValue; }
    bool OSnapOn() const { return FOsnapOn; }
    void SetOSnapOn(bool AValue) { FOsnapOn = AValue; }
    bool InSymbols() const { return FInSymbols; }
    void SetInSymbols(bool AValue) { FInSymbols = AValue; }
    void SetOnAction(TSearchAction AAction) { FOnAction = std::move(AAction); }
    bool HasOnAction() const { return bool(FOnAction); }
    void SetOnError(TErrorHandler AHandler) { FOnError = std::move(AHandler); }
    void SetDrawControl(TDrawControl* ADCt) { FDCt = ADCt; }
    // A cycle is waiting for the event queue to settle.
    bool Pending() const { return FSettle.isActive() || FDeadline.isActive(); }

    // The record the callback reads.
    const TSearchResult& SearchResult() const { return FSearchResult; }
    // The last result delivered for drawing.
    const TSearchResult& OldResult() const { return FOldResult; }
    TSearchDrawState DrawState() const { return FDrawState; }
    TKvnCommand Command() const { return FCommand; }
    const TSearchParams& Params() const { return SearchParmsBuf; }
    // Cycles run (for the benchmark and tests).
    int CycleCount() const { return FCycles; }

    // One scheduled run: new parameters taken over, the on/off state settled and, when on, one
    // search cycle. Runs what the timer would run.
    void RunScheduled();
    // The undraw of StopSearchThread: the drawn result is delivered as ds_Undraw.
    void UndrawForStop();
    // The objects found may be gone (an undo, a removal): the results and what is drawn of
    // them are forgotten without a callback.
    void ForgetResults();
    // ForgetResults when APage is the page searched or waiting; the page is dropped.
    void PageRemoved(const TDocPage* APage);

private:
    friend class TSearchCycle;
    friend std::unique_ptr<TSearchThread> StartSearchThread(TKvnCommand, TSymbolMode, TMainTextType,
                                                            TSearchAction, TSearchSet, bool, bool,
                                                            bool, bool, TDocPage*,
                                                            const T3DLongPoint&, Byte, Integer,
                                                            TDrawControl*, bool);

    // The parameters into the buffer, nothing else.
    void WriteParams(TKvnCommand ACommand, TSymbolMode ASymbolMode, TMainTextType ATextType,
                     TSearchSet ASearchset, bool AInSymbols, bool AAllLays, bool ADesignSymbol,
                     TDocPage* APage, const T3DLongPoint& APos, Byte ALay, Integer ASnap);
    void UseSearchParams();
    void SyncOnOffState();
    void SearchCycle();
    void Deliver(const TSearchResult& AResult, TSearchDrawState AState);
    bool DeliverResult(bool AFound);
    bool RestartPending() const { return FRestart; }
    void HandleException(std::exception_ptr AError);

    TSearchAction FOnAction;
    TErrorHandler FOnError;
    TKvnCommand FCommand = c_None;
    TSymbolMode FSymbolMode = sm_None;
    bool FSearchAll = false;
    TSearchSet FSearchSet;
    bool FAllLays = false;
    bool FDesignSymbol = false;
    T3DLongPoint FInPos{};
    TDocPage* FPage = nullptr;
    Byte FLay = 0;
    TMainTextType FTextType = tt_None;
    Integer FSnap = 0;
    bool FRestart = true;
    TSearchResult FSearchResult;
    TSearchResult FNewResult;
    TSearchResult FOldResult;
    // The last object found of each kind, so the position finders can test it again.
    std::unique_ptr<TTexts> FTexts;
    std::unique_ptr<TArcs> FArcs;
    std::unique_ptr<TSymbols> FSymbols;
    std::unique_ptr<TLines> FLines;
    std::unique_ptr<TConnections> FConnections;
    bool FIsOn = true;
    bool FWasOn = true;
    bool FClearResults = false;
    TSearchDrawState FDrawState = ds_None;
    bool FMeasureOn = false;
    bool FOsnapOn = false;
    bool FInSymbols = false;
    bool FTerminated = false;
    TSearchParams SearchParmsBuf;
    TDrawControl* FDCt = nullptr;
    QTimer FSettle;
    QTimer FDeadline;
    int FCycles = 0;
};

// Starts a search for a window: the parameters are written without a cycle (the first follows
// the first SetSearchParms), the callback, object snap and the draw context set.
std::unique_ptr<TSearchThread>
StartSearchThread(TKvnCommand ACommand, TSymbolMode ASymbolMode, TMainTextType ATextType,
                  TSearchAction AAction, TSearchSet ASearchset, bool AInSymbols, bool AOSnap,
                  bool AAllLays, bool ADesignSymbol, TDocPage* APage, const T3DLongPoint& APos,
                  Byte ALay, Integer ASnap, TDrawControl* ADCt, bool AStartSwitchedOff);
// SetSearchParms on AThread; nothing for nil.
void SetSearchThreadParams(TSearchThread* AThread, TKvnCommand ACommand, TSymbolMode ASymbolMode,
                           TMainTextType ATextType, TSearchSet ASearchset, bool AInSymbols,
                           bool AAllLays, bool ADesignSymbol, TDocPage* APage,
                           const T3DLongPoint& APos, Byte ALay, Integer ASnap);
// With AUndraw a drawn result is delivered as ds_Undraw first; then the search is freed and the
// variable emptied. Nothing for an empty variable.
void StopSearchThread(std::unique_ptr<TSearchThread>& AThread, bool AUndraw);
// Kinds whose single pin stands for the symbol: searches and hints do not tell it apart.
bool IsSignalPinType(TSymbolType T);

// The distance used by the snap rules: exact on the axes, else rounded Euclidean.
Integer PlanarDistance(const T3DLongPoint& A, const T3DLongPoint& B);
// The snap point near APos on the line at ALinePoint: the vertex or the middle of the adjacent
// segment the distance rule picks; ASymbol converts the line's coordinates when given.
T3DLongPoint SnapToSegmentMidpoint(const TGdrSymbol* ASymbol, const TGdrLine* ALine,
                                   const T3DLongPoint& APos, const TJoinPoint* ALinePoint);
