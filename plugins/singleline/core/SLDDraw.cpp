/*
 * Turns a laid-out TSLDModel into pages, symbols and lines of the host program. Both public runs
 * go through DrawPages: the dialog run draws into the active document and ends at the first symbol
 * that cannot be placed, while the export run creates a document first and reports and skips such
 * symbols. On each page the symbols come first, then the common row of function texts, then the
 * lines, and on the first export page the feed mark. The model also takes the warnings and
 * messages. FPhaseTexts carries the boxes of earlier phase markers to later ones, so drawing order
 * decides which text is lifted.
 */
#include "plugins/singleline/core/SLDDraw.h"

#include <algorithm>

namespace sld {

namespace {

// The first record with the id wins. The pointer goes into the model's own list, so it holds only
// while SymbolData is unchanged; null means no such id.
const TSymbolData* DataOf(const TSLDModel& model, int id)
{
    for (const TSymbolData& d : model.SymbolData)
        if (d.DataID == id)
            return &d;
    return nullptr;
}

bool IsSignalFile(const String& file)
{
    return file.compare(QLatin1String("SGSIGNAL"), Qt::CaseInsensitive) == 0;
}

// An empty text is not a number here, and a sign fails too: "12" passes, "-1" does not.
bool AllDigits(const String& text)
{
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// A text that is not a whole number gives state 0.
int StateValue(const String& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

// A separator found in the caption takes precedence: "A1/K2" with "/" gives "A1" and "K2".
// Otherwise "=A-B-K1" is cut into "=A-B" and "-K1", while "-K1" alone has too few dashes. On
// false, location and name are left untouched.
bool TSLDDrawer::SplitCaption(const String& caption, const String& separator, String& location,
                              String& name)
{
    // Searching for an empty separator would match at position 0 and give an empty location, so it
    // counts as not found.
    const int at = separator.isEmpty() ? -1 : caption.indexOf(separator);
    if (at >= 0) {
        location = caption.left(at);
        name = caption.mid(at + separator.size());
        return true;
    }
    if (caption.count(QLatin1Char('-')) < 2)
        return false;
    const int k = caption.lastIndexOf(QLatin1Char('-'));
    location = caption.left(k);
    // The dash stays at the front of the name, unlike a separator, which is dropped.
    name = caption.mid(k);
    return true;
}

namespace {

// A cabinet named by the title's own word (the walk's root is "Cabinet") keeps its name alone:
// "Cabinet Cabinet" said the word twice.
String CabinetPageTitle(const String& prefix, const String& cabinet)
{
    // The word must be the whole name or be followed by a space. With the prefix "Cabinet ",
    // "Cabinet 2" stays as it is, but "Cabinets" becomes "Cabinet Cabinets".
    const String word = prefix.trimmed();
    if (!word.isEmpty() && (cabinet.compare(word, Qt::CaseInsensitive) == 0 ||
                            cabinet.startsWith(word + u' ', Qt::CaseInsensitive)))
        return cabinet;
    return prefix + cabinet;
}

} // namespace

void TSLDDrawer::CreateDiagramDocument(const String& noNameCaption, const String& docNamePrefix,
                                       const String& defaultDocName)
{
    String name = defaultDocName;
    // Only an automation run names the document after the cabinet of its first page; without a
    // cabinet name the default stays.
    if (FModel.InAutomation) {
        const String cabinet = FModel.CabinetNameOfPage(0, noNameCaption);
        if (!cabinet.isEmpty())
            name = docNamePrefix + cabinet;
    }
    FHost.CreateDocument(name);
}

int TSLDDrawer::AppendDiagramPage(const String& title)
{
    const int page = FHost.AppendPage();
    FHost.SetPageFunctionAndType(page, 0, 0);
    FHost.SetPageTitle(page, title);
    return page;
}

// Neither drawing run calls this. It works on what already lies on the pages, so it belongs after
// the drawing.
void TSLDDrawer::JoinAllPages()
{
    const int count = FHost.PageCount();
    for (int i = 0; i < count; ++i)
        FHost.JoinPage(i);
}

namespace {

// Puts the smaller x in Left and the larger y in Top, since y grows upwards on the page. Overlap
// relies on this order.
TKvnRect Normalised(const TKvnRect& r)
{
    return {std::min(r.Left, r.Right), std::max(r.Top, r.Bottom), std::max(r.Left, r.Right),
            std::min(r.Top, r.Bottom)};
}

bool Overlap(const TKvnRect& a, const TKvnRect& b)
{
    // The comparisons are strict, so boxes that only share an edge do not overlap.
    return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}

} // namespace

void TSLDDrawer::KeepPhaseTextClear(int page, ISLDDrawnSymbol& marker)
{
    // A marker's text reaches over the wires of the next columns ("+24V,0V" is three columns
    // wide): it is lifted a line at a time above the texts of the markers it would run into or
    // read on from (a character's width apart at least).
    TKvnRect box = Normalised(marker.TextBox(TSLDTextKind::Name));
    const auto blocked = [&] {
        // The text's height stands in for a character's width: with a height of 2000, the earlier
        // box is widened by 2000 on both sides.
        const int gap = box.Top - box.Bottom;
        return std::any_of(FPhaseTexts.begin(), FPhaseTexts.end(), [&](const auto& placed) {
            const TKvnRect& p = placed.second;
            return placed.first == page &&
                   Overlap({p.Left - gap, p.Top, p.Right + gap, p.Bottom}, box);
        });
    };
    // A blank text has no height and is not moved. After 32 lifts the text stays where it is, so a
    // crowded page cannot loop forever.
    for (int lifts = 0; box.Top > box.Bottom && lifts < 32 && blocked(); ++lifts) {
        TKvnPoint3D at = marker.TextPosition(TSLDTextKind::Name);
        // One lift is the height plus a quarter: a text 2000 high goes up by 2500. The box is then
        // read again from the host, as the next test needs its new place.
        at.Y += (box.Top - box.Bottom) * 5 / 4;
        marker.MoveText(TSLDTextKind::Name, at);
        box = Normalised(marker.TextBox(TSLDTextKind::Name));
    }
    // The final box is recorded, so later markers on this page keep clear of where the text ended
    // up.
    FPhaseTexts.emplace_back(page, box);
}

void TSLDDrawer::AddPhaseText(int page, ISLDDrawnSymbol& symbol, const String& phase, int offset)
{
    const String failure = QStringLiteral("APPLICATION ERROR: Can't find Symbol: SLDShowPhase");
    try {
        // Without a connection there is no point to put the marker at.
        if (symbol.ConnectionCount() < 1) {
            FModel.AddWarning(
                QStringLiteral("SymbolName=%1 has no connection for its phase marker...")
                    .arg(symbol.Name()));
            return;
        }
        TKvnPoint3D at = symbol.ConnectionPosition(0);
        at.Y += offset;
        std::unique_ptr<ISLDDrawnSymbol> marker =
            FHost.PlaceSymbol(page, QStringLiteral("SLDShowPhase"), at);
        if (!marker) {
            FModel.ShowMessage(failure);
            return;
        }
        // The number of potentials is the number of commas plus one: "L1,L2,L3" gives "3".
        marker->SetText(TSLDTextKind::Function, String::number(phase.count(QLatin1Char(',')) + 1));
        // The phase reads as its potentials are named ("+24V", "L1,N"): as a name it would be
        // taken apart into designations the project keeps.
        marker->SetText(TSLDTextKind::Name, phase);
        marker->SetSymbolType(14);
        // This comes last because the box it measures depends on the name text set above.
        KeepPhaseTextClear(page, *marker);
    } catch (const std::exception&) {
        // A marker that fails is reported and given up, while its symbol and the rest of the
        // diagram are still drawn.
        FModel.ShowMessage(failure);
    }
}

// The anchor keeps the symbol's x and lies three grid steps below its box: a bottom at 20000 with
// a grid of 5000 gives 5000. The call also changes the alignment of the symbol's function text.
TKvnPoint3D TSLDDrawer::FunctionTextAnchor(ISLDDrawnSymbol& symbol, int grid)
{
    TKvnPoint3D anchor = symbol.Position();
    anchor.Y = symbol.Box().Bottom - 3 * grid;
    symbol.SetTextAlignment(TSLDTextKind::Function, 1);
    return anchor;
}

void TSLDDrawer::SetFunctionVisibility(ISLDDrawnSymbol& symbol, int id, int mode)
{
    switch (mode) {
    case 1:
        symbol.SetTextVisible(TSLDTextKind::Function, true);
        break;
    case 2:
        symbol.SetTextVisible(TSLDTextKind::Function, !FModel.HasChildren(id));
        break;
    case 3:
        if (FModel.HasChildren(id)) {
            symbol.SetTextVisible(TSLDTextKind::Function, false);
        } else {
            // Mode 3 overwrites the function text, so callers must set the symbol's own
            // description before calling this.
            symbol.SetText(TSLDTextKind::Function, FModel.InheritedDescription(id));
            symbol.SetTextVisible(TSLDTextKind::Function, true);
        }
        break;
    default:
        symbol.SetTextVisible(TSLDTextKind::Function, false);
    }
}

void TSLDDrawer::Stop()
{
    if (!FOneAtATime)
        return;
    // The redraw comes before the message so that the user sees the item just drawn while the
    // message is up.
    FHost.Redraw();
    FModel.ShowMessage(QStringLiteral("User requested a stop after each drawn symbol"));
}

bool TSLDDrawer::DrawDialogSymbol(int page, const TDiagramSymbols& s,
                                  const TSLDDrawOptions& options)
{
    std::unique_ptr<ISLDDrawnSymbol> symbol = FHost.PlaceSymbol(page, s.SymbolFile, s.SymbolPos);
    if (!symbol) {
        FModel.ShowMessage(QStringLiteral("APPLICATION ERROR: Can't find Symbol: ") + s.SymbolFile);
        return false;
    }
    symbol->SetName(s.SymbolName);
    symbol->SetTextVisible(TSLDTextKind::Name, options.NameVisible);
    // A symbol without an id has no data record and gets only its name, besides any signal
    // settings and state.
    if (!s.SymbolID.isEmpty()) {
        const int id = s.SymbolID.toInt();
        // An id without a record falls back to an empty one, so the texts are set from blank
        // fields instead of through a null pointer.
        static const TSymbolData none;
        const TSymbolData* d = DataOf(FModel, id);
        if (!d)
            d = &none;
        symbol->SetText(TSLDTextKind::Type, d->DataTypeNr);
        symbol->SetTextVisible(TSLDTextKind::Type, options.TypeVisible);
        symbol->SetText(TSLDTextKind::Function, d->DataBesk);
        if (options.ShowPhase && !d->Phase.isEmpty())
            AddPhaseText(page, *symbol, d->Phase, 2500);
        SetFunctionVisibility(*symbol, id, options.FunctionMode);
    }
    if (IsSignalFile(s.SymbolFile)) {
        symbol->SetWithReference(true);
        // The direction is in tenths of a degree, so 900 turns the name by 90 degrees. Only the
        // dialog run does this.
        symbol->SetTextDirection(TSLDTextKind::Name, 900);
    }
    if (!s.SymbolState.isEmpty())
        symbol->SetState(StateValue(s.SymbolState));
    Stop();
    return true;
}

void TSLDDrawer::DrawExportSymbol(int page, const TDiagramSymbols& s,
                                  const TSLDDrawOptions& options, const TSLDExportDraw& exportDraw,
                                  std::vector<std::pair<TKvnPoint3D, quint32>>& anchors)
{
    std::unique_ptr<ISLDDrawnSymbol> symbol;
    // An exception while placing the symbol or setting its state is handled like a null symbol: a
    // message, then on to the next symbol.
    try {
        symbol = FHost.PlaceSymbol(page, s.SymbolFile, s.SymbolPos);
        if (symbol && !s.SymbolState.isEmpty())
            symbol->SetState(StateValue(s.SymbolState));
    } catch (const std::exception&) {
        symbol.reset();
    }
    if (!symbol) {
        FModel.ShowMessage(QStringLiteral("Can't find Sym: ") + s.SymbolFile);
        return;
    }
    // A symbol whose id is not a plain number stays on the page with its state, but gets no texts,
    // marker or reference.
    if (!AllDigits(s.SymbolID))
        return;
    const int id = s.SymbolID.toInt();
    static const TSymbolData none;
    const TSymbolData* d = DataOf(FModel, id);
    if (!d)
        d = &none;
    symbol->SetText(TSLDTextKind::Article, d->DataEAN);
    String location, name;
    // A caption that can be split supplies both location and name; otherwise the symbol name of
    // the layout is used whole.
    if (SplitCaption(d->DataCaption, exportDraw.Separator, location, name)) {
        symbol->SetLocation(location);
        symbol->SetName(name);
    } else {
        symbol->SetName(s.SymbolName);
    }
    symbol->SetTextVisible(TSLDTextKind::Name, options.NameVisible);
    symbol->SetText(TSLDTextKind::Type, d->DataTypeNr);
    symbol->SetTextVisible(TSLDTextKind::Type, options.TypeVisible);
    if (options.TypeVisible)
        symbol->ForceTextVisible(TSLDTextKind::Type);
    symbol->SetText(TSLDTextKind::Function, d->DataBesk);
    if (!d->Phase.isEmpty())
        AddPhaseText(page, *symbol, d->Phase, exportDraw.Grid);
    SetFunctionVisibility(*symbol, id, options.FunctionMode);
    // Only the shown texts of the last symbols take part in the common row.
    if (options.FunctionMode == 2 && !FModel.HasChildren(id)) {
        const TKvnPoint3D anchor = FunctionTextAnchor(*symbol, exportDraw.Grid);
        symbol->MoveText(TSLDTextKind::Function, anchor);
        // The wrapper object ends with this function, so the handle is kept to find the symbol
        // again once the whole page is placed.
        anchors.emplace_back(anchor, symbol->Handle());
    }
    // Asked only after the function mode has been applied, so a text that the mode hides is not
    // forced back into view.
    if (symbol->TextVisible(TSLDTextKind::Function))
        symbol->ForceTextVisible(TSLDTextKind::Function);
    if (IsSignalFile(s.SymbolFile))
        symbol->SetWithReference(true);
}

bool TSLDDrawer::DrawPages(const TSLDDrawOptions& options, const TSLDExportDraw* exportDraw)
{
    // An export has no user stepping through it, so the stop after each item is off there even if
    // the option is set.
    FOneAtATime = options.OneAtATime && !exportDraw;
    FHost.Redraw();
    // Numbers the titles of pages without a cabinet name. It rises only after a page with no line
    // at its right border: if page 0 runs on into page 1 and page 1 ends there, pages 0, 1 and 2
    // count as 1, 1 and 2.
    int split = 1;
    const String noName = FModel.Text(59);
    const int last = FModel.LastDiagramPage();
    for (int i = 0; i <= last; ++i) {
        const int page = FHost.PageCount() > i ? FHost.ActivePageIndex() : AppendDiagramPage({});
        if (exportDraw && !exportDraw->PageSizeName.isEmpty())
            FHost.SetPageSize(page, exportDraw->PageSizeName, true);
        const String cabinet = FModel.CabinetNameOfPage(i, noName);
        String title;
        if (!cabinet.isEmpty())
            title = CabinetPageTitle(FModel.Text(exportDraw ? 61 : 1), cabinet);
        else
            title = FModel.Text(2) + String::number(split);
        int border = 0;
        if (!FModel.LineAtRightBorder(i, border))
            ++split;
        FHost.SetPageTitle(page, title);

        std::vector<std::pair<TKvnPoint3D, quint32>> anchors;
        for (const TDiagramSymbols& s : FModel.DiagramSymbols) {
            if (s.SymbolPage != i)
                continue;
            if (!exportDraw) {
                if (!DrawDialogSymbol(page, s, options))
                    return false;
            } else {
                DrawExportSymbol(page, s, options, *exportDraw, anchors);
            }
        }
        if (!anchors.empty()) {
            // The row takes the lowest anchor so that no text moves up towards its symbol: anchors
            // at 5000 and 3000 both end at 3000. Each text keeps its own x.
            int m = anchors.front().first.Y;
            for (const auto& a : anchors)
                m = std::min(m, a.first.Y);
            for (const auto& a : anchors)
                if (std::unique_ptr<ISLDDrawnSymbol> symbol =
                        FHost.SymbolOfHandle(page, a.second)) {
                    TKvnPoint3D at = symbol->TextPosition(TSLDTextKind::Function);
                    at.Y = m;
                    symbol->MoveText(TSLDTextKind::Function, at);
                }
        }
        for (const TDiagramLines& l : FModel.DiagramLines) {
            if (l.LinePage != i)
                continue;
            // An export draws the line colours whatever the option says. With colours, colour 1
            // gets style 2 and the others style 0; without them, colour 0 and style -1 are passed.
            const bool colored = exportDraw || options.ShowCabinetColors;
            FHost.AddLine(page, l.LinePoint1, l.LinePoint2, colored ? l.LineColor : 0,
                          colored ? (l.LineColor == 1 ? 2 : 0) : -1);
            Stop();
        }
        // The feed mark belongs to the start of the diagram, one grid step right of and above the
        // start point: 10000 with a grid of 5000 gives 15000.
        if (exportDraw && i == 0) {
            const TKvnPoint3D at{FModel.StartX + exportDraw->Grid, FModel.StartY + exportDraw->Grid,
                                 0};
            std::unique_ptr<ISLDDrawnSymbol> feed =
                FHost.PlaceSymbol(page, QStringLiteral("SGSIGNAL"), at);
            if (feed) {
                feed->SetName(exportDraw->InSignalName);
                // The supply's phases above the feed line, from the mark's right on: centred on
                // the mark the text ran across it and the line.
                const TKvnRect box = Normalised(feed->Box());
                constexpr int LeftBottom = 0;
                feed->SetTextAlignment(TSLDTextKind::Name, LeftBottom);
                // The text sits half a grid step above the mark, 2500 for a grid of 5000. The
                // lower limit of 1 keeps a gap when the halved grid rounds down to 0.
                feed->MoveText(TSLDTextKind::Name,
                               {box.Right, box.Top + std::max(1, exportDraw->Grid / 2), 0});
            } else
                FModel.ShowMessage(QStringLiteral("Can't find Sym: SGSIGNAL"));
        }
    }
    return true;
}

bool TSLDDrawer::DrawDiagram(const TSLDDrawOptions& options)
{
    return DrawPages(options, nullptr);
}

int TSLDDrawer::DrawDiagramForExport(const TSLDDrawOptions& options,
                                     const TSLDExportDraw& exportDraw, const String& defaultDocName,
                                     const String& docNamePrefix, const String& noNameCaption)
{
    // The document must exist before the pages are drawn, because the host's page indexes refer to
    // the active document.
    CreateDiagramDocument(noNameCaption, docNamePrefix, defaultDocName);
    // The result is not needed: only the dialog branch of DrawPages returns false.
    DrawPages(options, &exportDraw);
    return 0;
}

} // namespace sld
