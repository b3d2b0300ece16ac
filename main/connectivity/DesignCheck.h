#pragma once

// The design checker: examines the nets of a drawing, or the nets one edit touched, over the
// point table and reports every finding through a callback. It never changes the drawing.
// TAddWarningString collects findings as text lines with their objects.

#include "connectivity/DesignCheckTypes.h"

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

class TConnection;
class TDocPage;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
class TNetPoints;
class TObject;
class TStringList;
class TTidyUp;

namespace Nets {
class TNetList;
}

// MicroPercentDone runs from 0 to 100000; a handler that sets Abort stops the run.
using TOnProgress = std::function<void(Integer MicroPercentDone, bool& Abort, const String& Msg)>;
using TOnBeforeCheckNetItem = std::function<void(TObject* ADrawingObject)>;
// ADrawingObject is a symbol, a connection, a line or nil; APage may be nil.
using TOnWarning = std::function<void(TDesignCheckKind AWarningKind, TObject* ADrawingObject,
                                      TDocPage* APage, const String& AWarningMsg)>;

class TDesignCheck {
public:
    explicit TDesignCheck(TDrawing* ADrawing);
    virtual ~TDesignCheck();
    TDesignCheck(const TDesignCheck&) = delete;
    TDesignCheck& operator=(const TDesignCheck&) = delete;

    TDrawing* Drawing() const { return FDrawing; }
    const String& CheckProgressText() const { return FCheckProgressText; }
    void SetCheckProgressText(const String& AValue) { FCheckProgressText = AValue; }
    void SetOnCheckProgress(TOnProgress AValue) { FOnCheckProgress = std::move(AValue); }
    void SetOnBeforeCheckNetItem(TOnBeforeCheckNetItem AValue)
    {
        FOnBeforeCheckNetItem = std::move(AValue);
    }
    // The last run was stopped through the progress handler's abort flag.
    bool Aborted() const { return FAborted; }

    // The whole drawing.
    void CheckNet(TDesignCheckOptions AOptions, const TOnWarning& AOnWarning);
    // The nets starting at one connection, at one line, at each connection of a symbol (in the
    // order of its connection list), or of a set of net points.
    void CheckNet(TConnection* AConnection, TDocPage* APage, TDesignCheckOptions AOptions,
                  const TOnWarning& AOnWarning);
    void CheckNet(TGdrLine* ALine, TDocPage* APage, TDesignCheckOptions AOptions,
                  const TOnWarning& AOnWarning);
    void CheckNet(TGdrSymbol* ASymbol, TDocPage* APage, TDesignCheckOptions AOptions,
                  const TOnWarning& AOnWarning);
    void CheckNet(const TNetPoints& ANetPoints, TDesignCheckOptions AOptions,
                  const TOnWarning& AOnWarning);
    // The nets of a net list the caller generated and keeps: runs with other options over the
    // same nets cost the checks only.
    void CheckNet(Nets::TNetList& ANetList, TDesignCheckOptions AOptions,
                  const TOnWarning& AOnWarning);

private:
    class TRun;
    void Run(const std::function<void(Nets::TNetList&)>& AGenerate,
             const TDesignCheckOptions& AOptions, const TOnWarning& AOnWarning);

    TDrawing* FDrawing;
    String FCheckProgressText;
    TOnProgress FOnCheckProgress;
    TOnBeforeCheckNetItem FOnBeforeCheckNetItem;
    bool FAborted = false;
};

// The findings as lines: the message, then (except for not-connected pins) the symbol's name
// (not for a missing symbol name), ", " and the page, and the position.
class TAddWarningString {
public:
    TAddWarningString();
    ~TAddWarningString();
    TAddWarningString(const TAddWarningString&) = delete;
    TAddWarningString& operator=(const TAddWarningString&) = delete;

    void AddWarning(TDesignCheckKind AWarningKind, TObject* ADrawingObject, TDocPage* APage,
                    const String& AWarningMsg);
    int Count() const;
    // Appends the lines with their objects in the order they were added.
    void GetStrings(TStringList* AStrings) const;
    // A sink for the checker that adds here.
    TOnWarning Sink();

private:
    std::unique_ptr<TStringList> FWarningStrings;
};

// The whole design check on demand: the checker (limits forced to 2) into AList, then the net
// build with its checks (AList as its error list). ACount is the number of lines found; true
// when there is any. AOnProgress may stop the checker; Aborted then tells so and the net build
// is skipped, the drawing left as it was. The tidy-up's change, when it made one, goes to
// ATidyUp for the caller's history; without it the replaced objects are freed.
bool DoDesignCheck(TDrawing* ADrawing, TDesignCheckOptions Options, TStringList* AList, int& ACount,
                   const TOnProgress& AOnProgress = {}, bool* AAborted = nullptr,
                   std::unique_ptr<TTidyUp>* ATidyUp = nullptr);

// The tidy-up in place: joins repaired, joined equal lines united, zero-length pieces removed,
// bus signals re-attached. True when it changed the drawing. It frees what it replaces; a
// drawing with a history takes TTidyUp::Run.
bool OptimizeDesign(TDrawing& ADrawing);
