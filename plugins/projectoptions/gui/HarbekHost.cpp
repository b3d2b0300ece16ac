/*
 * Carries the option logic into the host's drawing and project data, and builds the overview table
 * there. TKvnOptionDrawing::Page turns a page into plain records and remembers the host objects by
 * handle; the visibility getters and setters find them again through that memory, so a page has to
 * be read before its symbols and lines can be used. ApplyOptionsInHost puts one undo step around
 * ApplyOptionTags, which works on such a drawing. InsertOverviewInHost clears the old overview
 * symbols, collects free bands on pages, lets LayoutOverview divide the rows into sheets and draws
 * each sheet as a library type placed as a symbol.
 */
#include "plugins/projectoptions/gui/HarbekHost.h"

#include "plugins/base/shell/PageFrame.h"

#include "platform/rtl/Exceptions.h"

#include <QFileInfo>

#include <algorithm>

namespace projectoptions {

using namespace kvn;

String TKvnOptionStore::ReadString(const String& section, const String& key)
{
    String value;
    safe::IApp(FApp).ApplicationDataReadString(-1, section, key, QString::fromLatin1(NotFound),
                                               value);
    return value;
}

// A refusal by the host comes back as false and is turned into an exception here, so a caller
// writing several keys stops at the first one that was not taken.
void TKvnOptionStore::WriteString(const String& section, const String& key, const String& value)
{
    if (!safe::IApp(FApp).ApplicationDataWriteString(-1, section, key, value))
        throw Exception(QStringLiteral("The project did not take the option data \"%1\"").arg(key));
}

namespace {

TOptionPoint PointOf(const KvnPtr<IKvnStatusPoint>& point)
{
    std::int32_t x = 0, y = 0, z = 0;
    safe::IKvnStatusPoint(point).GetXYZ(x, y, z);
    return {x, y, z};
}

// A null name leaves both strings as they were; for a fresh entry that means an empty function and
// an empty location.
void ReadNameText(const KvnPtr<IKvnNameText>& name, String& function, String& location)
{
    if (!name)
        return;
    const safe::IKvnNameText text(name);
    function = text.Get_FunctionID();
    location = text.Get_LocationID();
}

// Calls a host function by its name through IKvnBase. The return value tells whether the call was
// handled, not what it answered; the answer goes to result. An object without IKvnBase gives false
// and leaves result untouched, so a caller needing the answer has to check the return value first.
bool ByName(const KvnPtr<IUnknownK>& object, const char* name, const QVariant& params,
            QVariant* result = nullptr)
{
    const KvnPtr<IKvnBase> base = object.Query<IKvnBase>();
    if (!base)
        return false;
    QVariant answer;
    bool handled = false;
    safe::IKvnBase(base).ExecuteByName(QString::fromLatin1(name), params, answer, handled);
    if (result)
        *result = answer;
    return handled;
}

} // namespace

TKvnOptionDrawing::TKvnOptionDrawing(KvnPtr<IKvnDrawing> drawing) : FDrawing(std::move(drawing)) {}

// Runs call and gives a host error the place where it happened: page index 2 and symbol handle 12
// produce a text starting "Page 3, symbol 12:". Only EOleException is translated; other exceptions
// pass through unchanged. The return type follows call, so it serves getters and setters alike.
template <class F>
auto TKvnOptionDrawing::Named(const char* kind, THandle handle, int page, F&& call)
{
    try {
        return call();
    } catch (const EOleException& e) {
        throw Exception(QStringLiteral("Page %1, %2 %3: %4")
                            .arg(page + 1)
                            .arg(QString::fromLatin1(kind))
                            .arg(handle)
                            .arg(e.Description()));
    }
}

int TKvnOptionDrawing::PageCount()
{
    return safe::IKvnPages(safe::IKvnDrawing(FDrawing).Get_Pages()).Get_Count();
}

// Besides returning the records, this fills FSymbols and FLines, which SymbolOf and LineOf depend
// on. Reading a page again replaces the entries stored under the same handles.
TOptionPage TKvnOptionDrawing::Page(int index)
{
    TOptionPage result;
    const safe::IKvnPage page(
        safe::IKvnPages(safe::IKvnDrawing(FDrawing).Get_Pages()).Get_Item(index));
    const safe::IKvnSymbols symbols(page.Get_Symbols());
    const int symbolCount = symbols.Get_Count();
    result.Symbols.reserve(symbolCount);
    for (int i = 0; i < symbolCount; ++i) {
        const KvnPtr<IKvnSymbol> symbol = symbols.Get_Item(i);
        const safe::IKvnSymbol s(symbol);
        TOptionSymbol entry;
        // Read outside Named, because the error text needs the handle; everything read after it
        // can be reported with page and handle.
        entry.Handle = s.Get_Handle();
        Named("symbol", entry.Handle, index, [&] {
            entry.SymbolType = s.Get_SymbolType1();
            if (const KvnPtr<IKvnSymbolTexts> texts = s.Get_SymbolTexts())
                ReadNameText(safe::IKvnSymbolTexts(texts).Get_NameText(), entry.Function,
                             entry.Location);
            entry.Position = PointOf(symbol);
            const safe::IKvnConnections connections(s.Get_Connections());
            const int count = connections.Get_Count();
            for (int c = 0; c < count; ++c)
                entry.Connections.push_back(PointOf(connections.Get_Item(c)));
        });
        // Stored once the symbol has been read completely. Symbols and lines have separate maps,
        // so a symbol and a line with the same handle number do not displace each other.
        FSymbols[entry.Handle] = {symbol, index};
        result.Symbols.push_back(std::move(entry));
    }
    const safe::IKvnLines lines(page.Get_Lines());
    const int lineCount = lines.Get_Count();
    result.Lines.reserve(lineCount);
    for (int i = 0; i < lineCount; ++i) {
        const KvnPtr<IKvnLine> line = lines.Get_Item(i);
        const safe::IKvnLine l(line);
        TOptionLine entry;
        entry.Handle = THandle(l.Get_LineHandle());
        Named("line", entry.Handle, index, [&] {
            const safe::IKvnPoints points(l.Get_Points());
            const int count = points.Get_Count();
            entry.Points.reserve(count);
            for (int p = 0; p < count; ++p)
                entry.Points.push_back(PointOf(points.Get_Item(p)));
            // A line counts as a frame when it also offers IKvnReferenceFrame. Function and
            // location come from that interface; for other lines they stay empty.
            if (const KvnPtr<IKvnReferenceFrame> frame = line.Query<IKvnReferenceFrame>()) {
                entry.IsFrame = true;
                ReadNameText(safe::IKvnReferenceFrame(frame).Get_NameText(), entry.Function,
                             entry.Location);
            }
        });
        FLines[entry.Handle] = {line, index};
        result.Lines.push_back(std::move(entry));
    }
    return result;
}

// The handle must come from an earlier Page call on this same object; an unknown one throws
// instead of returning an empty entry, so callers can use the result unchecked.
const TKvnOptionDrawing::TSymbolEntry& TKvnOptionDrawing::SymbolOf(THandle handle) const
{
    const auto it = FSymbols.find(handle);
    if (it == FSymbols.end())
        throw Exception(QStringLiteral("Symbol %1 is no longer in the project").arg(handle));
    return it->second;
}

const TKvnOptionDrawing::TLineEntry& TKvnOptionDrawing::LineOf(THandle handle) const
{
    const auto it = FLines.find(handle);
    if (it == FLines.end())
        throw Exception(QStringLiteral("Line %1 is no longer in the project").arg(handle));
    return it->second;
}

bool TKvnOptionDrawing::SymbolVisible(THandle symbol)
{
    const TSymbolEntry& e = SymbolOf(symbol);
    // The stored page index serves the error text alone; the symbol itself is reached directly
    // through its pointer.
    return Named("symbol", symbol, e.Page,
                 [&] { return safe::IKvnSymbol(e.Symbol).Get_Visible(); });
}

bool TKvnOptionDrawing::LineVisible(THandle line)
{
    const TLineEntry& e = LineOf(line);
    return Named("line", line, e.Page, [&] { return safe::IKvnLine(e.Line).Get_Visible(); });
}

void TKvnOptionDrawing::SetVisibleByTagData(THandle symbol, bool visible)
{
    const TSymbolEntry& e = SymbolOf(symbol);
    Named("symbol", symbol, e.Page, [&] {
        // An unhandled call is no error to the host, so it is raised here, and as EOleException,
        // because that is the type Named catches and completes with page and handle.
        if (!ByName(e.Symbol, "SetVisibleByTagData", visible))
            throw EOleException(E_FAIL, QStringLiteral("\"SetVisibleByTagData\" is not handled"));
    });
}

void TKvnOptionDrawing::SetSymbolVisible(THandle symbol, bool visible)
{
    const TSymbolEntry& e = SymbolOf(symbol);
    Named("symbol", symbol, e.Page, [&] { safe::IKvnSymbol(e.Symbol).Set_Visible(visible); });
}

void TKvnOptionDrawing::SetLineVisible(THandle line, bool visible)
{
    const TLineEntry& e = LineOf(line);
    Named("line", line, e.Page, [&] { safe::IKvnLine(e.Line).Set_Visible(visible); });
}

// The answer of ByName is dropped: a host that does not handle the call is no reason to fail.
void TKvnOptionDrawing::UpdateReference()
{
    ByName(FDrawing, "UpdateReference", 0);
}

// Adds to the two lists without clearing them, so the caller decides what they hold beforehand.
void ReadUsedDesignations(const KvnPtr<IKvnDrawing>& drawing, TOptionList& functions,
                          TOptionList& locations)
{
    const safe::IKvnReferenceDesignations designations(
        safe::IKvnDrawing(drawing).Get_ReferenceDesignations());
    const auto add = [](TOptionList& list, const KvnPtr<IKvnReferenceDesignation>& item) {
        QVariant used;
        // Skipped both when the host does not handle "IsUsed" and when it answers false. With a
        // host that lacks the call, nothing is added to either list.
        if (!ByName(item, "IsUsed", 0, &used) || !used.toBool())
            return;
        const safe::IKvnReferenceDesignation d(item);
        list.Add(d.Get_Designation(), d.Get_Description());
    };
    const int functionCount = designations.Get_FunctionCount();
    for (int i = 0; i < functionCount; ++i)
        add(functions, designations.Get_FunctionItem(i));
    const int locationCount = designations.Get_LocationCount();
    for (int i = 0; i < locationCount; ++i)
        add(locations, designations.Get_LocationItem(i));
}

// True means that the host handled the call; a caller can use false to tell that the function is
// not available.
bool InitializeUsedMarks(const KvnPtr<IKvnDrawing>& drawing)
{
    return ByName(drawing, "IsUsedInitialize", 0);
}

// Returns the page number text, not the index, of the first page in page order that holds an
// overview symbol, and an empty text when there is none. Type names are compared by their
// beginning and without regard to case, so names with something appended match too.
String FindOverviewSymbolPage(const KvnPtr<IKvnDrawing>& drawing)
{
    const safe::IKvnPages pages(safe::IKvnDrawing(drawing).Get_Pages());
    const int count = pages.Get_Count();
    for (int p = 0; p < count; ++p) {
        const safe::IKvnPage page(pages.Get_Item(p));
        const safe::IKvnSymbols symbols(page.Get_Symbols());
        const int n = symbols.Get_Count();
        for (int i = 0; i < n; ++i) {
            const KvnPtr<IKvnLibType> type = safe::IKvnSymbol(symbols.Get_Item(i)).Get_LibType();
            if (type && safe::IKvnLibType(type).Get_Name().startsWith(
                            QString::fromLatin1(OverviewTypeName), Qt::CaseInsensitive))
                return page.Get_PageNumber();
        }
    }
    return {};
}

void ApplyOptionsInHost(const KvnPtr<IKvnDocument>& document, const TOptionList& functions,
                        const TOptionList& locations, const TApplyProgress& progress)
{
    const safe::IKvnDocument doc(document);
    doc.BeginUndo(QStringLiteral("Project options"));
    // Ends the undo step on every way out, also when ApplyOptionTags throws halfway. It is
    // declared after doc, so the reference it holds is still valid when its destructor runs.
    struct TCloseStep {
        const safe::IKvnDocument& Doc;
        ~TCloseStep()
        {
            try {
                Doc.EndUndo();
            } catch (const EOleException&) {
                // The failure that brought us here is the one to report.
            }
        }
    } close{doc};
    // Declared after close and therefore destroyed before it: the remembered symbols and lines are
    // released before EndUndo is called.
    TKvnOptionDrawing drawing(doc.Get_Drawing());
    ApplyOptionTags(drawing, functions, locations, progress);
}

namespace {

// Holds what one insertion run shares between its steps. Pages are addressed by index throughout,
// which works because new pages are put at the end and no page is removed, so the indices already
// stored in bands stay right.
class TOverviewInsertion {
public:
    TOverviewInsertion(const KvnPtr<IKvnApplication>& application,
                       const TOverviewSettings& settings, const TOverviewPages& pages,
                       std::int32_t windowHandle)
        : FOld(application.Query<IApp>()), FSettings(settings), FPages(pages),
          FWindowHandle(windowHandle), FRowHeight(OverviewRowHeight(settings.FontHeight))
    {
        // The document active at construction is the one worked on; the drawing and the project
        // number are taken once and kept for the whole run.
        const safe::IKvnDocument document(safe::IKvnApplication(application).Get_ActiveDocument());
        FDrawing = document.Get_Drawing();
        FProject = FOld.GetActiveProject();
    }

    void Run(const TOptionList& functions, const TOptionList& locations)
    {
        std::vector<TOverviewBand> bands;
        std::int64_t available = 0;
        // All old symbols are gone before the first band is measured. Their pages are used again,
        // so a repeated insertion does not add pages while the table still fits.
        for (int page : RemoveOldSymbols()) {
            bands.push_back(BandOf(page));
            // The height is Bottom minus Top, so in a band Bottom is the larger number; Draw
            // relies on this as well.
            available += bands.back().Bottom - bands.back().Top;
        }
        // With no old overview to replace, the first page is made by FirstNewPage, which also adds
        // the divider page if one was chosen.
        if (bands.empty()) {
            bands.push_back(BandOf(FirstNewPage()));
            available = bands.back().Bottom - bands.back().Top;
        }
        const std::int64_t needed =
            OverviewNeededHeight(functions, locations, FSettings.FontHeight);
        // Adds pages until the heights suffice: with 500 needed and two old pages of 200 each, one
        // more page of 200 gives 600 and ends the loop. Each new band must have a height above
        // zero for the loop to end.
        while (needed > available) {
            bands.push_back(BandOf(NewPage()));
            available += bands.back().Bottom - bands.back().Top;
        }
        const safe::IKvnLibTypes types(safe::IKvnDrawing(FDrawing).Get_LibTypes());
        // A library type of its own serves for measuring. Texts are added to it to learn their
        // widths, but no symbol of it is placed on a page here.
        const safe::IKvnFigure measuring(
            types.Add(QString::fromLatin1(OverviewMeasureTypeName)).Query<IKvnFigure>());
        // The text is put at X 0, so the right edge of its box is its width. An empty text is 0
        // wide without asking the host.
        const auto measure = [&](const String& text, int height, int width) -> std::int64_t {
            if (text.isEmpty())
                return 0;
            const safe::IKvnText t(safe::IKvnTexts(measuring.Get_Texts()).AddXYZ(0, 0, 0, text));
            SetFont(t, height, width, false);
            // The whole text's box: without it the answer is the text's position alone, every
            // column 0 wide and the headers printed over each other.
            TKvnRect rect{};
            t.GetTextRect(1, rect);
            return rect.Right;
        };
        // The height worked out above may fall short once the rows are really divided, so the
        // layout can ask for further pages through the last argument.
        const std::vector<TOverviewSheet> sheets =
            LayoutOverview(functions, locations, FSettings, bands, measure,
                           [&]() -> std::optional<TOverviewBand> { return BandOf(NewPage()); });
        for (const TOverviewSheet& sheet : sheets)
            Draw(types, sheet, bands[sheet.Band]);
    }

private:
    safe::IKvnPages Pages() const { return safe::IKvnDrawing(FDrawing).Get_Pages(); }

    // The pages of the old overview symbols, which are removed.
    std::vector<int> RemoveOldSymbols()
    {
        std::vector<int> found;
        const int count = Pages().Get_Count();
        for (int p = 0; p < count; ++p) {
            const safe::IKvnSymbols symbols(safe::IKvnPage(Pages().Get_Item(p)).Get_Symbols());
            // The count is asked for anew in each round, and j moves on only when nothing was
            // removed, because the next symbol takes the place of a removed one. For symbols A,
            // old, old, B, index 1 is looked at three times: two removals, then B.
            for (int j = 0; j < symbols.Get_Count();) {
                const safe::IKvnSymbol symbol(symbols.Get_Item(j));
                const KvnPtr<IKvnLibType> type = symbol.Get_LibType();
                if (type && safe::IKvnLibType(type).Get_Name().startsWith(
                                QString::fromLatin1(OverviewTypeName), Qt::CaseInsensitive)) {
                    // Entered once for each removed symbol, in rising page order. Equal entries
                    // are thus neighbours, which std::unique needs to drop the duplicates.
                    found.push_back(p);
                    FOld.RemoveSymbol(p, std::int32_t(symbol.Get_Handle()));
                } else {
                    ++j;
                }
            }
        }
        // A page of two old symbols is one page to draw on.
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // Returns the index of the page for the table, not of the divider. With 5 pages and a divider,
    // the divider copy becomes index 5 and the table page index 6; without a divider the table
    // page is index 5, an empty copy of the first page.
    int FirstNewPage()
    {
        int n = Pages().Get_Count();
        if (FPages.DividerPage >= 0) {
            FOld.CopyPage(FProject, FProject, FPages.DividerPage, n);
            const safe::IKvnPage copy(Pages().Get_Item(n));
            const safe::IKvnSymbols symbols(copy.Get_Symbols());
            // The list shrinks with each removal, so item 0 is taken until none is left; counting
            // upwards would skip symbols.
            while (symbols.Get_Count() > 0)
                FOld.RemoveSymbol(n,
                                  std::int32_t(safe::IKvnSymbol(symbols.Get_Item(0)).Get_Handle()));
            copy.Set_PageNumber(FSettings.PageTitle);
            FOld.SetPageTitle(n, FSettings.PageTitle);
            ++n;
            FOld.NewPage(n);
        } else {
            FOld.CopyEmptyPage(FProject, FProject, 0, n);
        }
        SetUpPage(n);
        // A provisional title, such as "Overview1" for the page title "Overview"; Draw replaces it
        // with the sheet's own title when a sheet goes on this page.
        FOld.SetPageTitle(n, FSettings.PageTitle + QStringLiteral("1"));
        return n;
    }

    int NewPage()
    {
        const int n = Pages().Get_Count();
        FOld.NewPage(n);
        SetUpPage(n);
        return n;
    }

    // Has to run before BandOf measures the page, since the orientation and the page header set
    // here can change the room left for the table.
    void SetUpPage(int n)
    {
        const safe::IKvnPage page(Pages().Get_Item(n));
        page.Set_PageType(4);
        if (FPages.HeaderFile.isEmpty()) {
            // A page that took the first page's title block keeps its sheet: turned upright,
            // the block (drawn for that sheet) stuck out of it.
            QString header;
            FOld.GetHeaderFileName(n, header);
            if (header.isEmpty())
                safe::IKvnPageSetup(page.Get_PageSetup()).Set_Orientation(1);
            return;
        }
        // A header file that does not exist is passed over without an error; the page then keeps
        // the sheet it was created with.
        if (!QFileInfo::exists(FPages.HeaderFile))
            return;
        // The interface is unlocked on every way out.
        FOld.LockUserInterface(FWindowHandle, true);
        struct TUnlock {
            const safe::IApp& Old;
            std::int32_t Handle;
            ~TUnlock()
            {
                // A destructor must not let an exception out, least of all while another one is
                // under way, so a failing unlock is swallowed.
                try {
                    Old.LockUserInterface(Handle, false);
                } catch (const EOleException&) {
                }
            }
        } unlock{FOld, FWindowHandle};
        // The header is set through the newer page interface; a page that does not offer it stays
        // without the chosen header, and the insertion goes on.
        if (const KvnPtr<IKvnPage2> second = page.Ptr().Query<IKvnPage2>())
            safe::IKvnPage2(second).SetPageHeaderByNameAt(0, FPages.HeaderFile);
    }

    // The page object and the index must mean the same page. The edges are handed over as left,
    // bottom, right, top.
    TOverviewBand BandOf(int page)
    {
        const TPageBox box = DrawingBoxOfPage(FOld.Ptr(), Pages().Get_Item(page), page);
        return OverviewBand(page, box.Left, box.Bottom, box.Right, box.Top, FRowHeight);
    }

    // Used both for measuring and for drawing, so column widths are worked out with the font name
    // the table is printed in. An empty font name keeps the font the host gave the text, and bold
    // is switched on but not off.
    void SetFont(const safe::IKvnText& text, int height, int width, bool bold) const
    {
        const safe::IKvnTextFont font(text.Get_Font());
        if (!FSettings.FontName.isEmpty())
            font.Set_Name(FSettings.FontName);
        font.Set_Height(height);
        font.Set_Width(width);
        if (bold)
            font.Set_Bold(true);
    }

    // A symbol's box always holds its insertion point: the figure is drawn from the band's upper
    // left corner, not the sheet's, so the table's box stays inside the frame.
    void Draw(const safe::IKvnLibTypes& types, const TOverviewSheet& sheet,
              const TOverviewBand& band)
    {
        // The offset taken off every point is added again to the symbol's position. With Left 200
        // and Bottom 2500, the point (300, 2400) is stored as (100, -100); a sheet position of (0,
        // 0) puts the symbol at (200, 2500), and the point appears at (300, 2400) again. Changing
        // one side alone shifts the table on the page.
        const std::int64_t dx = band.Left, dy = band.Bottom;
        const KvnPtr<IKvnLibType> type = types.Add(sheet.TypeName);
        const safe::IKvnFigure figure(type.Query<IKvnFigure>());
        const safe::IKvnLines lines(figure.Get_Lines());
        for (const TOverviewLine& l : sheet.Lines) {
            const safe::IKvnLine line(lines.Add());
            for (const TOptionPoint& p : l.Points)
                line.AddPoint(std::int32_t(p.X - dx), std::int32_t(p.Y - dy), std::int32_t(p.Z));
            // A negative pen means that the line keeps the colour the host gave it.
            if (l.Pen >= 0)
                line.Set_PenColor(l.Pen);
        }
        const safe::IKvnTexts texts(figure.Get_Texts());
        for (const TOverviewText& t : sheet.Texts) {
            const safe::IKvnText text(texts.AddXYZ(std::int32_t(t.At.X - dx),
                                                   std::int32_t(t.At.Y - dy), std::int32_t(t.At.Z),
                                                   t.Text));
            SetFont(text, t.Height, t.Width, t.Bold);
            text.Set_Color(t.Pen);
        }
        // The band knows its page; sheet.Band is an index into the list of bands and must not be
        // used as a page index.
        const safe::IKvnPage page(Pages().Get_Item(band.PageIndex));
        const safe::IKvnSymbol symbol(safe::IKvnSymbols(page.Get_Symbols()).Add(type));
        symbol.Set_Position({std::int32_t(sheet.SymbolPosition.X + dx),
                             std::int32_t(sheet.SymbolPosition.Y + dy),
                             std::int32_t(sheet.SymbolPosition.Z)});
        FOld.SetPageTitle(band.PageIndex, sheet.Title);
    }

    safe::IApp FOld;
    KvnPtr<IKvnDrawing> FDrawing;
    TOverviewSettings FSettings;
    TOverviewPages FPages;
    std::int32_t FWindowHandle;
    // Worked out once from the font height and handed to OverviewBand for every page, so that all
    // bands are based on the same row height.
    std::int64_t FRowHeight;
    // Serves as source and target when pages are copied, which keeps the copies inside the same
    // project.
    std::int32_t FProject = 0;
};

} // namespace

// The object lives for this one call. No undo step is opened here, and host errors other than a
// failed unlock go on to the caller.
void InsertOverviewInHost(const KvnPtr<IKvnApplication>& application, const TOptionList& functions,
                          const TOptionList& locations, const TOverviewSettings& settings,
                          const TOverviewPages& pages, std::int32_t windowHandle)
{
    TOverviewInsertion(application, settings, pages, windowHandle).Run(functions, locations);
}

// Counts up from 1 until a name is free: "plans/house.abc" gives "plans/house_1.abc", or
// "plans/house_2.abc" if the first exists. The name is not reserved, as no file is created here.
String NextFreeCopyName(const String& fileName)
{
    const QFileInfo info(fileName);
    // QFileInfo gives "." as the path of a bare file name. The folder is then left empty, so
    // "house.abc" becomes "house_1.abc" and not "./house_1.abc"; a name that was given with a
    // leading "./" keeps it.
    const String folder = info.path() == QStringLiteral(".") && !fileName.startsWith(u'.')
                              ? String()
                              : info.path() + u'/';
    // The suffix is what follows the last dot, and the dot is counted with it: "house.v2.abc"
    // splits into "house.v2" and ".abc", which gives "house.v2_1.abc". Without a suffix, nothing
    // is cut off the base.
    const String suffix = info.suffix().isEmpty() ? String() : u'.' + info.suffix();
    const String base = info.fileName().left(info.fileName().size() - suffix.size());
    for (int n = 1;; ++n) {
        const String candidate = QStringLiteral("%1%2_%3%4").arg(folder, base).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

} // namespace projectoptions
