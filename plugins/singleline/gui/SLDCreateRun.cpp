/*
 * Turns the picked start and end symbols into a drawn diagram. The project is walked from the
 * start symbol, the lines it collects become a feeder tree, the tree is laid out and drawn in a
 * new document, and the pages are then copied into the source project if the settings ask for it.
 * The steps share the active document: after the new document is created, Active() means the
 * diagram, until FSource is made active again near the end. Messages and questions go through the
 * ISLDCreateUi passed in.
 */
#include "plugins/singleline/gui/SLDCreateRun.h"

#include "plugins/singleline/core/SLDDraw.h"
#include "plugins/singleline/core/SLDKvnHost.h"
#include "plugins/singleline/core/SLDModel.h"
#include "plugins/singleline/core/SLDTransfer.h"
#include "plugins/singleline/gui/SLDWalkProject.h"

#include "plugins/base/shell/PageFrame.h"

#include "libraries/automation/abi/AllSafe.h"

#include <exception>

namespace sld {

using namespace kvn;

namespace {

const String CRLF = QStringLiteral("\r\n");

// The question shows what it asks about; a long list is cut so that its buttons stay on the
// screen (the report after the run lists every line).
String QuestionList(const String& list)
{
    // A list in which every line ends with CRLF splits into one extra empty element, hence the +
    // 1. Twenty lines give 21 elements and come back whole; 21 lines give 22, so the first 20 are
    // kept and "..." follows. Headings and blank lines count too.
    constexpr int Shown = 20;
    const QStringList lines = list.split(CRLF);
    if (lines.size() <= Shown + 1)
        return list;
    return QStringList(lines.mid(0, Shown)).join(CRLF) + CRLF + QStringLiteral("...") + CRLF;
}

class TRunReporter : public ISLDReporter {
public:
    explicit TRunReporter(ISLDCreateUi& ui) : FUi(ui) {}
    void ShowMessage(const String& text) override { FUi.ShowMessage(text); }

private:
    // Held by reference, so the reporter must not outlive the window's interface object.
    ISLDCreateUi& FUi;
};

} // namespace

// FOld is the older interface of the same application object. It stays empty when there is no
// application or the query fails, and RunSteps then returns before doing anything.
TSLDCreateRun::TSLDCreateRun(IKvnApplication* application, TSLDTextOf texts, ISLDCreateUi& ui)
    : FApplication(application), FTexts(std::move(texts)), FUi(ui)
{
    if (FApplication)
        FOld = FApplication.Query<IApp>();
}

// Without a text function the result is an empty string, so callers can join texts without
// checking.
String TSLDCreateRun::Text(Word id) const
{
    return FTexts ? WithLineBreaks(FTexts(id)) : String();
}

// Asked anew on each call and not kept, because the active document changes from source to diagram
// and back during a run.
KvnPtr<IKvnDocument> TSLDCreateRun::Active() const
{
    return safe::IKvnApplication(FApplication).Get_ActiveDocument();
}

// False means that a call threw or that the feeder tree could not be built. True also covers a run
// that ended early, such as a walk that aborted or a question answered with No; WalkResult and
// Report tell these apart.
bool TSLDCreateRun::Run(const TCreateRequest& request)
{
    Report.clear();
    LayoutErrors.clear();
    try {
        return RunSteps(request);
    } catch (const std::exception& e) {
        // A failing call of the program ends the run; the window stays for another try.
        Report = Text(16) + String::fromUtf8(e.what());
        FUi.Report(Report);
        // The failure may have come while the diagram was active, so the source project is put
        // back in front. This call can throw as well, and must not let an exception leave the
        // handler.
        if (FSource && FApplication) {
            try {
                safe::IKvnApplication(FApplication).Set_ActiveDocument(FSource);
            } catch (const std::exception&) {
                // The source project went meanwhile; nothing to give back.
            }
        }
        return false;
    }
}

bool TSLDCreateRun::RunSteps(const TCreateRequest& request)
{
    if (!FApplication || !FOld)
        return true;
    TKvnWalkProject project(FApplication.Get());
    // Taken before the new document exists; later steps use it to copy from, to copy back into and
    // to return to.
    FSource = project.Document();
    TSLDWalk walk(project, FUi, FTexts);
    walk.EditHandle = QString::number(request.StartHandle);
    walk.CurrentSymbolSelectedHandle = request.StartHandle;
    walk.CurrentConnectionIndex = request.ConnectionIndex;
    walk.EndSymbolSelectedHandle = request.EndHandle;
    walk.EndSymbolSelectedName = request.EndSymbol;
    walk.NoEndSymbol = request.Settings.NoEndSymbol;
    walk.WithCables = request.Settings.WithCables;
    walk.WithTerminals = request.Settings.WithTerminals;
    // A project that could not be bound counts as an aborted walk: Text(12) is reported and
    // nothing is drawn.
    int r = project.Bound() ? walk.RunProjectWalk() : int(wrAborted);
    // Keeps the walk's own result; r may be changed below by the answer to the question.
    WalkResult = r;
    OutConnections = walk.MemoOutConn;
    OutData = walk.MemoOutData;

    String t;
    if (r == wrAborted || r == wrWriteFailed) {
        FUi.Report(Text(12));
    } else {
        for (const String& line : walk.DisplaysMissingSLD)
            t += line + CRLF;
        if (!walk.OtherDisplayMessages.isEmpty()) {
            t += CRLF + Text(71) + CRLF;
            for (const String& line : walk.OtherDisplayMessages)
                t += line + CRLF;
        }
        // Any finding needs the user's consent. Yes sets r to wrEndReached, so the diagram is
        // drawn and the wrNoEnd message further down is not shown; No sets wrAborted, which skips
        // the drawing, the copying and the settings. The question shows the shortened list, while
        // t keeps all lines for the report.
        if (!t.isEmpty()) {
            if (FUi.Confirm(Text(72) + CRLF + CRLF + QuestionList(t) + CRLF + Text(73))) {
                r = wrEndReached;
                t = Text(74) + CRLF + t;
            } else {
                r = wrAborted;
                t = Text(75) + CRLF + t;
            }
        }
        if (t.isEmpty() || r == wrEndReached) {
            QStringList connections, data;
            // Mind the order: connections come first here, but BuildFeederTree takes the data
            // first.
            SplitDiagramLines(walk.MemoOutConn, walk.MemoOutData, connections, data);
            TRunReporter reporter(FUi);
            TSLDModel model([this](Word id) { return FTexts ? FTexts(id) : String(); }, &reporter);
            if (!model.BuildFeederTree(data, connections))
                return false;
            BuildDiagramDocument(request, model);
            if (request.Settings.SetReferenceDesignationOnPage)
                SetPageDesignations();
            if (request.Settings.SymbolFuncVisible && request.Settings.SymbolFuncCollectAndSetLast)
                FunctionTextPass(request);
            if (r == wrNoEnd && !request.Settings.NoEndSymbol)
                FUi.Report(Text(13));
        }
    }
    if (r != wrAborted && r != wrWriteFailed && FSource) {
        // Must be read before FSource is activated below, otherwise it would name the source
        // project instead of the diagram.
        const KvnPtr<IKvnDocument> diagram = Active();
        PrepareDividerPage(FApplication.Get(), diagram.Get(), FSource.Get(), Text(56),
                           request.Settings.CreateAsNewPageInNewProject);
        if (request.Settings.CreateAsFirstPage)
            CopyDiagramPages(FApplication.Get(), diagram.Get(), FSource.Get(), true);
        else if (request.Settings.CreateAsLastPage)
            CopyDiagramPages(FApplication.Get(), diagram.Get(), FSource.Get(), false);
        // WriteProjectSettings works on whichever project is active, so the source has to be
        // active before it is called.
        safe::IKvnApplication(FApplication).Set_ActiveDocument(FSource);
        WriteProjectSettings(request);
    }
    // t is empty after an aborted or failed walk, so only the bad pins, if there are any, are
    // reported then.
    Report = t + walk.BadPins;
    if (!Report.isEmpty())
        FUi.Report(Report);
    return true;
}

// Creates the document, sets its page headers, works out the drawing area from page 0 and has the
// diagram drawn there. A header's index in the list is also its slot on the page.
void TSLDCreateRun::BuildDiagramDocument(const TCreateRequest& request, TSLDModel& model)
{
    TKvnDrawHost host(FApplication.Get());
    TSLDDrawer drawer(model, host);
    drawer.CreateDiagramDocument(Text(59), Text(62), Text(61));
    const QStringList headers = ChosenHeaders(
        request.Settings.PrimaryHeader, request.PrimaryHeaderText, request.Settings.WithPageHeader,
        request.Settings.SecondaryHeader, request.SecondaryHeaderText);
    safe::IApp(FOld).GetActiveProject();
    for (int slot = 0; slot < headers.size(); ++slot)
        ApplyPageHeaderToCurrentPage(headers[slot], slot);

    const TPageBox box = DrawingBoxOfPage(
        FOld,
        safe::IKvnPages(safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages())
            .Get_Item(0),
        0);
    const TKelsingSettings& s = request.Settings;
    const TDiagramArea area =
        DiagramAreaOf(box.Left, box.Bottom, box.Right, box.Top, s.L, s.T, s.R, s.N);
    model.OverLapTimes = 1;
    LayoutErrors = LayoutAndDrawDiagram(request, model, area);

    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages());
    const int count = pages.Get_Count();
    // The headers were set on the active page before the layout, which is enough for a single
    // page. When the drawing has more, all of them get the same headers in the same slots.
    if (count >= 2)
        for (int i = 0; i < count; ++i) {
            const KvnPtr<IKvnPage2> page = KvnPtr<IKvnPage>(pages.Get_Item(i)).Query<IKvnPage2>();
            for (int slot = 0; page && slot < headers.size(); ++slot)
                safe::IKvnPage2(page).SetPageHeaderByNameAt(slot, headers[slot]);
        }

    // Warnings and moved symbols are shown only along with layout errors, never by themselves.
    if (!LayoutErrors.isEmpty()) {
        String shown = Text(16) + LayoutErrors + CRLF + CRLF;
        if (request.ShowWarnings && !model.WarningsText.isEmpty())
            shown += Text(17) + CRLF + model.WarningsText;
        if (!model.MovedSymbol.isEmpty())
            shown += CRLF + QStringLiteral("Symbols moved in:") + CRLF + model.MovedSymbol;
        FUi.Report(shown);
    }
}

void TSLDCreateRun::ApplyPageHeaderToCurrentPage(const String& name, int slot)
{
    const KvnPtr<IKvnDocument> active = Active();
    const int32_t activeHandle = safe::IKvnDocument(active).Get_Handle();
    if (FSource) {
        const int32_t sourceHandle = safe::IKvnDocument(FSource).Get_Handle();
        // The header type is transferred only between two different documents, and before the page
        // refers to it by name.
        if (activeHandle != sourceHandle)
            safe::IApp(FOld).TransferLibType(sourceHandle, activeHandle, name);
    }
    FUi.LockHost(true);
    // The destructor releases the lock on every way out, including an exception from the calls
    // below.
    struct TUnlock {
        ISLDCreateUi& Ui;
        ~TUnlock() { Ui.LockHost(false); }
    } unlock{FUi};
    const KvnPtr<IKvnPage2> page =
        KvnPtr<IKvnPage>(safe::IKvnDocument(active).Get_ActivePage()).Query<IKvnPage2>();
    if (page)
        safe::IKvnPage2(page).SetPageHeaderByNameAt(slot, name);
}

// Sets the measures, places the symbols, tidies the lines, splits the result and draws it. The
// text returned is what PlaceTreeSymbols put into errors.
String TSLDCreateRun::LayoutAndDrawDiagram(const TCreateRequest& request, TSLDModel& model,
                                           const TDiagramArea& area)
{
    const TKelsingSettings& s = request.Settings;
    model.MergeRepeatedIDs = true;
    model.StartX = area.StartX;
    model.StartY = area.StartY;
    model.PageWidth = area.PageWidth;
    model.PageHeight = area.PageHeight;
    // The setting is scaled by 1000: a minimum space of 5 becomes 5000.
    model.SpaceWidth = s.MinimumSpaceBetweenSymbols * 1000;
    model.SpaceHeight = 7500;
    model.ResetLayout();
    TKvnSymbolSource source(FApplication.Get());
    model.MeasureSymbolTemplates(source);
    model.ComputeRows();
    model.FillSymbolsDimensions();
    TKvnDrawHost host(FApplication.Get());
    // Set before PlaceTreeSymbols, so that the snap of the new document is known when the symbols
    // are placed.
    model.GridSize = host.NormalSnap();
    String errors;
    model.PlaceTreeSymbols(errors);
    model.MergeAndRemoveDegenerateLines();
    model.UpdateSymbolGeometry(1);
    model.NormalizeLineDirections();
    model.RemoveDanglingHorizontalLines();
    if (request.MoveInSymbols)
        model.CloseHorizontalGaps();
    model.RemoveDoubleLines();
    model.RemoveDuplicateLines();
    // Second pass, after lines were removed and gaps possibly closed, so that the overlap check
    // sees the final geometry.
    model.UpdateSymbolGeometry(2);
    int needed = 0;
    // An overlap ends the work here, before the splitting and with nothing drawn.
    if (model.FindSymbolOverlap(needed))
        return errors;
    model.FillCabinetExtents(Text(58));
    if (request.SplitByCabinets)
        model.SplitByCabinets();
    if (request.SplitByPage)
        model.SplitByPages(Text(58));
    TSLDDrawOptions options;
    options.NameVisible = s.SymbolNameVisible;
    options.TypeVisible = s.SymbolTypeVisible;
    options.FunctionMode =
        FunctionTextMode(s.SymbolFuncVisible, s.SymbolFuncOnAllSymbols, s.SymbolFuncOnlyLastSymbols,
                         s.SymbolFuncCollectAndSetLast);
    options.ShowPhase = s.SymbolPhaseVisible;
    options.ShowCabinetColors = request.VisualShowCabinets;
    TSLDDrawer drawer(model, host);
    drawer.DrawDiagram(options);
    drawer.JoinAllPages();
    host.Redraw();
    host.ShowPage(0);
    host.Redraw();
    return errors;
}

// Each page takes its function and location from its first symbol; a page without symbols is left
// as it is.
void TSLDCreateRun::SetPageDesignations()
{
    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages());
    const int count = pages.Get_Count();
    for (int i = 0; i < count; ++i) {
        const safe::IKvnSymbols symbols(safe::IKvnPage(pages.Get_Item(i)).Get_Symbols());
        if (symbols.Get_Count() == 0)
            continue;
        const safe::IKvnNameText name(
            safe::IKvnSymbolTexts(safe::IKvnSymbol(symbols.Get_Item(0)).Get_SymbolTexts())
                .Get_NameText());
        const String function = name.Get_FunctionID();
        const String location = name.Get_LocationID();
        safe::IApp(FOld).GetActiveProject();
        safe::IApp(FOld).SetReferenceID(i, 0, function, location, String(), String());
        safe::IKvnApplication(FApplication).Redraw();
    }
}

// Runs over the finished drawing and adjusts visible function texts only; signal symbols and phase
// markers are passed over.
void TSLDCreateRun::FunctionTextPass(const TCreateRequest& request)
{
    const TKelsingSettings& s = request.Settings;
    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(Active()).Get_Drawing()).Get_Pages());
    for (int i = 0; i < pages.Get_Count(); ++i) {
        const safe::IKvnSymbols symbols(safe::IKvnPage(pages.Get_Item(i)).Get_Symbols());
        for (int k = 0; k < symbols.Get_Count(); ++k) {
            const KvnPtr<IKvnSymbol> symbol = symbols.Get_Item(k);
            const safe::IKvnSymbol sym(symbol);
            if (sym.Get_SymbolType1() == st_Signal)
                continue;
            const KvnPtr<IKvnLibType> type = sym.Get_LibType();
            if (type && IsPhaseMarker(safe::IKvnLibType(type).Get_Name()))
                continue;
            const safe::IKvnText text(
                safe::IKvnSymbolTexts(sym.Get_SymbolTexts()).Get_FunctionText());
            if (!text.Get_Visible())
                continue;
            if (s.TextOrientation == 0) {
                text.Set_Direction(2700);
                text.Set_Alignment(0);
            } else {
                text.Set_Direction(0);
                text.Set_Alignment(7);
            }
            text.Set_WrapText(s.WordWrap);
            if (s.WordWrap)
                text.Set_FieldWidth(s.WordWrapLength);
            TKvnRect box{0, 0, 0, 0};
            sym.GetRect(0, box);
            TKvnPoint3D at = text.Get_Position();
            // Only Y changes: with the symbol's bottom at 40000 the text goes to 35000, and its X
            // stays.
            at.Y = box.Bottom - 5000;
            text.Set_Position(at);
        }
    }
}

void TSLDCreateRun::WriteProjectSettings(const TCreateRequest& request)
{
    const safe::IApp old(FOld);
    old.SetOleProject(old.GetActiveProject());
    const String section = QStringLiteral("Kelsing");
    auto write = [&](const String& key, const String& value) {
        old.ApplicationDataWriteString(-1, section, key, value);
    };
    write(QStringLiteral("LastTimeKelsingCreated"), LastTimeKelsingCreated());
    write(QStringLiteral("LastUsedStartSymbol"), request.StartSymbol);
    write(QStringLiteral("LastUsedSymbolPinName"), request.ConnectionPoint);
    write(QStringLiteral("LastUsedSymbolPinIndex"), QString::number(request.ConnectionIndex));
    request.Settings.WriteProject(write);
    // Marks the project as changed, so that the values just written are not taken for already
    // saved.
    safe::IKvnDocument(Active()).Set_Saved(false);
}

} // namespace sld
