#pragma once
// The trace over the host: the netlist of the whole active document built on demand from the
// router's reader, the clicks answered from it, the highlights set in the host, the pages that
// hold them and the stepping through those pages. The window drives it and shows its state.

#include "plugins/nettracer/core/NetTree.h"
#include "plugins/nettracer/core/TracerModel.h"
#include "plugins/router/core/PointMap.h"

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

#include <QHash>

#include <functional>
#include <memory>

namespace nettracer {

// Click kinds of the host's selection message.
namespace ClickKind {
constexpr qint64 Symbol = 1;
constexpr qint64 Line = 2;
constexpr qint64 Pin = 4;
} // namespace ClickKind

// A by-name call of the program's object; handled says whether the program knew it.
QVariant ByName(const kvn::KvnPtr<kvn::IUnknownK>& object, const char* name,
                const QVariant& parameter, bool& handled);

// Seconds of the phases of the last netlist build and of the last trace.
struct TTraceTimes {
    double Retrieving = 0;
    double CreatingTable = 0;
    double AddingMetaedges = 0;
    double ComputingNetlist = 0;
    // Of the last trace: the whole of it, and the host's clearing and redraw in it.
    double Highlighting = 0;
    double Clearing = 0;
    double Redrawing = 0;
};

class TTracerSession {
public:
    explicit TTracerSession(kvn::IKvnApplication* application);
    ~TTracerSession();
    TTracerSession(const TTracerSession&) = delete;
    TTracerSession& operator=(const TTracerSession&) = delete;

    // Mode and options as the window shows them; a change that alters the netlist goes through
    // SetMode or SetMetapinOptions.
    TTravineSettings& Options() { return FOptions; }
    bool NetsMode() const { return FOptions.SelectionMode == Integer(TSelectionMode::Nets); }
    // Both discard the netlist and trace again from the stored objects when one existed.
    void SetMode(Integer mode);
    void SetMetapinOptions(bool throughTerminals, bool throughBusbars);

    bool HasNetlist() const { return FTable != nullptr; }
    void EnsureNetlist();
    void DiscardNetlist();

    enum class TClick {
        Ignored, // selection disabled, or nothing single was clicked
        Stale,   // the selection the message spoke of is gone
        Traced
    };
    TClick OnHostClick(qint64 wParam);
    void TraceFromClick();
    void ClearHighlighting();

    const TPageMap& PageMap();
    void DiscardPageMap() { FPageMap.clear(); }
    bool HasPageMap() const { return !FPageMap.empty(); }
    Integer CurrentPageIndex();
    TStepButtons CurrentStepButtons();
    // Goes to the page of that button; false when it has none.
    bool Step(TStep step);

    // Shows a tree node's pin or line in the host; nothing without a netlist.
    void GotoElement(const VirIdov::TLinkElement* element);

    const VirIdov::TLinklistIndices& Pairs() const { return FPairs; }
    const VirIdov::TNaiveNetlist& Netlist() const { return FNetlist; }
    VirIdov::TPointTable* Table() const { return FTable.get(); }

    Integer ClickCount() const { return FClickCount; }
    Integer StaleClickCount() const { return FStaleClickCount; }
    Integer IsMPCount() const { return FIsMPCount; }
    Integer IsMCCount() const { return FIsMCCount; }
    const TTraceTimes& Times() const { return FTimes; }
    Integer PinHandleCount() const { return FPinHandles.Count(); }

private:
    void HighlightIndices(bool select);
    void SetHighlight(const kvn::KvnPtr<kvn::IUnknownK>& object, bool on);
    bool Highlight(const kvn::KvnPtr<kvn::IUnknownK>& object);
    void RetraceIfBuilt(const std::function<void()>& change);

    kvn::IKvnApplication* FApplication;
    TTravineSettings FOptions;
    router::THostPointMap FMap;
    std::unique_ptr<VirIdov::TPointTable> FTable;
    VirIdov::TNaiveNetlist FNetlist;
    TPinHandleMap FPinHandles;
    QHash<VirIdov::THandle, kvn::IKvnLine*> FLines;
    VirIdov::TLinklistIndices FPairs;
    TPageMap FPageMap;
    kvn::KvnPtr<kvn::IKvnSymbol> FStartingSymbol;
    kvn::KvnPtr<kvn::IKvnLine> FStartingLine;
    kvn::KvnPtr<kvn::IKvnConnection> FStartingConnection;
    Integer FMetapinMode = 0;
    Integer FClickCount = 0;
    Integer FStaleClickCount = 0;
    Integer FIsMPCount = 0;
    Integer FIsMCCount = 0;
    TTraceTimes FTimes;
};

// The tree's names over the automation interfaces; the tracer's own texts through language.
class TKvnTreeHost : public TTreeHost {
public:
    TKvnTreeHost(kvn::IKvnApplication* application, std::function<String(Word)> language)
        : FApplication(application), FLanguage(std::move(language))
    {}
    String SymbolFullName(const VirIdov::TPin& pin) override;
    String PinName(const VirIdov::TPin& pin) override;
    Integer IOStatus(const VirIdov::TPin& pin) override;
    bool LineText(const VirIdov::TPoly& poly, TLineTextKind kind, String& text) override;
    String LanguageText(Word id) override { return FLanguage(id); }
    String HostText(Word id) override;

private:
    kvn::IKvnApplication* FApplication;
    std::function<String(Word)> FLanguage;
};

} // namespace nettracer
