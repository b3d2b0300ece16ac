#pragma once
// Drawing a laid-out diagram into the host program: one page per diagram page, the symbols with
// their texts, the lines as electrical lines. What the drawing asks of the host is the small
// interface ISLDDrawHost; SLDKvnHost.h gives it over the automation object model.

#include "plugins/singleline/core/SLDModel.h"

#include <memory>
#include <utility>
#include <vector>

namespace sld {

enum class TSLDTextKind {
    Name,
    Article,
    Type,
    Function
};

// A symbol placed on a diagram page.
class ISLDDrawnSymbol {
public:
    virtual ~ISLDDrawnSymbol() = default;
    virtual quint32 Handle() = 0;
    virtual TKvnPoint3D Position() = 0;
    virtual TKvnRect Box() = 0;
    virtual int ConnectionCount() = 0;
    virtual TKvnPoint3D ConnectionPosition(int index) = 0;
    virtual String Name() = 0;
    virtual void SetName(const String& name) = 0;
    virtual void SetLocation(const String& location) = 0;
    virtual void SetText(TSLDTextKind kind, const String& text) = 0;
    virtual void SetTextVisible(TSLDTextKind kind, bool visible) = 0;
    virtual bool TextVisible(TSLDTextKind kind) = 0;
    // The text is shown even where the program would hide it.
    virtual void ForceTextVisible(TSLDTextKind kind) = 0;
    virtual TKvnPoint3D TextPosition(TSLDTextKind kind) = 0;
    // Where the whole text draws on the page; empty for a blank text.
    virtual TKvnRect TextBox(TSLDTextKind kind) = 0;
    virtual void MoveText(TSLDTextKind kind, const TKvnPoint3D& to) = 0;
    virtual void SetTextAlignment(TSLDTextKind kind, int code) = 0;
    virtual void SetTextDirection(TSLDTextKind kind, int tenthsOfDegree) = 0;
    // The program applies only states valid for the symbol.
    virtual void SetState(int state) = 0;
    virtual void SetSymbolType(int type) = 0;
    virtual void SetWithReference(bool on) = 0;
};

// The program the diagram goes into; pages are indexes of the active document's drawing.
class ISLDDrawHost {
public:
    virtual ~ISLDDrawHost() = default;
    virtual void Redraw() = 0;
    // A new document with that file name, made the active one.
    virtual void CreateDocument(const String& fileName) = 0;
    virtual int PageCount() = 0;
    virtual int ActivePageIndex() = 0;
    // Appended at the end (page kind 0, no page header); returns its index.
    virtual int AppendPage() = 0;
    virtual void SetPageTitle(int page, const String& title) = 0;
    virtual void SetPageFunctionAndType(int page, int function, int type) = 0;
    virtual void SetPageSize(int page, const String& sizeName, bool landscape) = 0;
    // Null when the program cannot place the file.
    virtual std::unique_ptr<ISLDDrawnSymbol> PlaceSymbol(int page, const String& file,
                                                         const TKvnPoint3D& at) = 0;
    virtual std::unique_ptr<ISLDDrawnSymbol> SymbolOfHandle(int page, quint32 handle) = 0;
    virtual void AddLine(int page, const TKvnPoint3D& from, const TKvnPoint3D& to, int penColor,
                         int lineStyle) = 0;
    // Joins of coincident ends and pins, then the parked lines.
    virtual void JoinPage(int page) = 0;
    virtual void ShowPage(int page) = 0;
};

// How the symbols' texts are drawn. FunctionMode: 0 hidden, 1 on all symbols, 2 only on the
// last symbols, 3 collected from the parents and set on the last symbols.
struct TSLDDrawOptions {
    bool NameVisible = true;
    bool TypeVisible = true;
    int FunctionMode = 1;
    bool ShowPhase = false;        // dialog run
    bool ShowCabinetColors = true; // dialog run: "Visual show cabinets"
    bool OneAtATime = false;       // dialog run: stop after each symbol and line
};

struct TSLDExportDraw {
    int Grid = 5000;
    String InSignalName, Separator, PageSizeName;
};

// The drawing runs over one laid-out model.
class TSLDDrawer {
public:
    TSLDDrawer(TSLDModel& model, ISLDDrawHost& host) : FModel(model), FHost(host) {}

    // The dialog run; false when a symbol could not be placed (the run ended after the message).
    bool DrawDiagram(const TSLDDrawOptions& options);
    // The export run: a new document, missing symbols reported and skipped. Returns the page
    // index of the first diagram page.
    int DrawDiagramForExport(const TSLDDrawOptions& options, const TSLDExportDraw& exportDraw,
                             const String& defaultDocName, const String& docNamePrefix,
                             const String& noNameCaption);

    void CreateDiagramDocument(const String& noNameCaption, const String& docNamePrefix,
                               const String& defaultDocName);
    int AppendDiagramPage(const String& title);
    void JoinAllPages();
    void AddPhaseText(int page, ISLDDrawnSymbol& symbol, const String& phase, int offset);
    TKvnPoint3D FunctionTextAnchor(ISLDDrawnSymbol& symbol, int grid);

    // Location and name of a caption: the part before the separator is the location; without
    // it a caption with at least two "-" is cut at the last "-". False when neither applies.
    static bool SplitCaption(const String& caption, const String& separator, String& location,
                             String& name);

private:
    bool DrawPages(const TSLDDrawOptions& options, const TSLDExportDraw* exportDraw);
    bool DrawDialogSymbol(int page, const TDiagramSymbols& s, const TSLDDrawOptions& options);
    void DrawExportSymbol(int page, const TDiagramSymbols& s, const TSLDDrawOptions& options,
                          const TSLDExportDraw& exportDraw,
                          std::vector<std::pair<TKvnPoint3D, quint32>>& anchors);
    void SetFunctionVisibility(ISLDDrawnSymbol& symbol, int id, int mode);
    void KeepPhaseTextClear(int page, ISLDDrawnSymbol& marker);
    void Stop();

    TSLDModel& FModel;
    ISLDDrawHost& FHost;
    bool FOneAtATime = false;
    // The phase markers' texts drawn so far, by page.
    std::vector<std::pair<int, TKvnRect>> FPhaseTexts;
};

} // namespace sld
