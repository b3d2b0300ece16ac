/*
 * Builds a new drawing project from a planned panel project: panels go on a layout page, their
 * modules are lined up along the panels' rails, and the symbols are then named and, if asked,
 * connected. ButtonToAutomationClick drives the run and hands the layout to LayoutDriver, whose
 * steps depend on their order, since each leaves page indexes, symbol handles, positions or
 * ArraySymbols entries for the next. Dialogs, lists, diagrams and messages come in as callbacks in
 * FEnv, each tested before it is called. The free functions from ModuleWidthText to
 * ParseSecondSymbolMarker work on plain numbers and text and need no open drawing.
 */
#include "PanelGeneration.h"
#include "PanelLineDrawing.h"

#include "PanelDialogRules.h"
#include "PanelPages.h"
#include "PanelPlacement.h"
#include "TechData.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace panel {

using namespace kvn;

// Fills the "%s" places of a text from left to right. Surplus arguments are dropped and surplus
// places stay as they are.
String Format(String text, const QStringList& args)
{
    // Written line breaks are turned into real ones before the arguments go in, so an argument
    // such as "C:\new" keeps its backslash and n.
    text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    qsizetype at = 0;
    for (const String& a : args) {
        at = text.indexOf(QStringLiteral("%s"), at);
        if (at < 0)
            break;
        text.replace(at, 2, a);
        // The search goes on behind the inserted value, so a "%s" inside an argument is not taken
        // for the next place: "%s and %s" with "%s" and "b" gives "%s and b".
        at += a.size();
    }
    return text;
}

namespace {

TDrawRect ToRect(const TKvnRect& r)
{
    return {r.Left, r.Top, r.Right, r.Bottom};
}

TDrawRect LibTypeRect(const KvnPtr<IKvnLibType>& type)
{
    TKvnRect r{};
    safe::IKvnLibType(type).GetRect(0, r);
    return ToRect(r);
}

TDrawRect SymbolRect(const KvnPtr<IKvnSymbol>& symbol)
{
    TKvnRect r{};
    safe::IKvnSymbol(symbol).GetRect(0, r);
    return ToRect(r);
}

TPoint3D Position(const KvnPtr<IKvnSymbol>& symbol)
{
    TPoint3D p;
    safe::IKvnSymbol(symbol).GetXYZ(p.X, p.Y, p.Z);
    return p;
}

// Null when the symbol has no text collection or no name text; SymbolName then yields an empty
// string and SetSymbolName does nothing.
KvnPtr<IKvnText> NameText(const KvnPtr<IKvnSymbol>& symbol)
{
    const auto texts = safe::IKvnSymbol(symbol).Get_SymbolTexts();
    return texts ? KvnPtr<IKvnText>(safe::IKvnSymbolTexts(texts).Get_NameText()) : nullptr;
}

String SymbolName(const KvnPtr<IKvnSymbol>& symbol)
{
    const auto t = NameText(symbol);
    return t ? safe::IKvnText(t).Get_Text() : String();
}

void SetSymbolName(const KvnPtr<IKvnSymbol>& symbol, const String& name)
{
    if (const auto t = NameText(symbol))
        safe::IKvnText(t).Set_Text(name);
}

// Article, type and function texts of a placed symbol.
void SetSymbolTexts(const KvnPtr<IKvnSymbol>& symbol, const String& article, const String& type,
                    const String& function)
{
    const auto texts = safe::IKvnSymbol(symbol).Get_SymbolTexts();
    if (!texts)
        return;
    // The values are held by pointer, which is sound because the array does not outlive the call.
    // A text the symbol lacks is skipped and the others are still written.
    const safe::IKvnSymbolTexts t(texts);
    const std::pair<KvnPtr<IKvnText>, const String*> all[] = {{t.Get_ArticleText(), &article},
                                                              {t.Get_TypeText(), &type},
                                                              {t.Get_FunctionText(), &function}};
    for (const auto& [text, value] : all)
        if (text)
            safe::IKvnText(text).Set_Text(*value);
}

// The texts of a generic enclosure, a line each down from its upper left corner (pt is its lower
// left corner, height its height): placed where the type has none, article and function stood
// on each other in its lower left corner.
void StackGenericPanelTexts(const KvnPtr<IKvnSymbol>& symbol, const TPoint3D& pt, int height)
{
    const auto texts = safe::IKvnSymbol(symbol).Get_SymbolTexts();
    if (!texts)
        return;
    const safe::IKvnSymbolTexts t(texts);
    const KvnPtr<IKvnText> lines[] = {t.Get_NameText(), t.Get_TypeText(), t.Get_ArticleText(),
                                      t.Get_FunctionText()};
    int down = 0;
    for (const auto& text : lines) {
        // The offset grows before the null test, so a missing text leaves its line empty instead
        // of pulling the later ones up. The lines lie 7500, 15000, 22500 and 30000 below the upper
        // edge, the first two as in DrawGenericPanelSymbol.
        down += 7500;
        if (!text)
            continue;
        safe::IKvnText(text).SetXYZ(pt.X + 15000, pt.Y + height - down, 0);
        if (const auto font = safe::IKvnText(text).Get_Font())
            safe::IKvnTextFont(font).Set_Height(20);
    }
}

// Takes both kinds of slash. A name without a folder comes back whole, because lastIndexOf gives
// -1 and the cut then starts at 0.
String FileNameOnly(const String& file)
{
    String f = file;
    f.replace(u'\\', u'/');
    return f.mid(f.lastIndexOf(u'/') + 1);
}

// Accepts the array type of the program's interface as well as Qt's own lists; data of another
// type, an empty variant included, gives no lines.
QStringList VariantLines(const QVariant& data)
{
    QStringList lines;
    if (data.canConvert<KvnArrayValue>() && data.userType() == qMetaTypeId<KvnArrayValue>()) {
        for (const QVariant& v : data.value<KvnArrayValue>().Items)
            lines << v.toString();
    } else if (data.userType() == QMetaType::QVariantList ||
               data.userType() == QMetaType::QStringList) {
        lines = data.toStringList();
    }
    return lines;
}

} // namespace

// ---- Rules without the program ------------------------------------------------------------

String ModuleWidthText(int width)
{
    // The width counts half modules, so an odd one gets the "_5" part: 4 gives "2M", 5 gives
    // "2_5M". The result is the ending of the default module symbol's file name, so a change here
    // changes which files are looked for.
    return String::number(width / 2) + (width % 2 ? QStringLiteral("_5") : String()) + u'M';
}

// Returns 0 for the first page and 1 for the second. Sizes and boxes must be in the same units at
// 1:1, which PageBox provides by dividing out the page scale.
int ChooseLayoutPage(int requiredWidth, int requiredHeight, bool portrait, const TPageBox& first,
                     bool hasSecond, const TPageBox& second)
{
    if (!hasSecond)
        return 0;
    // Width and height of the boxes: a box need not start at 0.
    const auto fits = [&](const TPageBox& b) {
        // The comparison is strict: a layout exactly as wide or as high as the box does not count
        // as fitting.
        return requiredWidth < b.Right - b.Left && requiredHeight < b.Top - b.Bottom;
    };
    if (fits(first))
        return 0;
    if (fits(second))
        return 1;
    // Neither takes it at 1:1: the page that needs the smaller reduction, the smaller page of two
    // that need the same (a panel scaled to 1:2 filled a quarter of the larger sheet).
    const auto divisor = [&](const TPageBox& b) {
        // The smallest whole divisor at which the strict test holds: 500000 over a room of 200000
        // gives 3, and 400000 also gives 3, because at 2 it would only just touch. A box without
        // room gets the largest int, so it loses to a page that has some.
        const auto along = [](int required, int room) {
            return room > 0 ? required / room + 1 : std::numeric_limits<int>::max();
        };
        return std::max(along(requiredWidth, b.Right - b.Left),
                        along(requiredHeight, b.Top - b.Bottom));
    };
    const int lesser = LesserPage(divisor(first), divisor(second), first, second);
    if (lesser >= 0)
        return lesser;
    // Reached when LesserPage decides for neither page. An upright layout then takes the taller
    // box and a flat one the wider; on a tie the first page wins.
    if (portrait)
        return first.Top - first.Bottom >= second.Top - second.Bottom ? 0 : 1;
    return first.Right - first.Left >= second.Right - second.Left ? 0 : 1;
}

// Turns a page scale into the n of 1:n. Rounding is needed because a float scale is seldom exact:
// 0.1f has an inverse just under 10, which plain truncation would make 9. Zero, negative and
// enlarging scales give 1.
int ScaleDivisor(float scale)
{
    if (scale <= 0)
        return 1;
    return std::max(1, int(std::lround(1.0 / double(scale))));
}

QStringList WithoutLastDBSection(const QStringList& lines)
{
    QStringList kept;
    bool skipping = false;
    for (const String& line : lines) {
        // Tested before the end of a section, so a second "[LastDB]" section is dropped as well.
        // The match is exact, case included.
        if (line == QStringLiteral("[LastDB]")) {
            skipping = true;
            continue;
        }
        // The next section header ends the skipping and is itself kept. A line holding just "[" is
        // no header and goes with the dropped section.
        if (skipping && line.size() > 1 && line.startsWith(u'['))
            skipping = false;
        if (!skipping)
            kept << line;
    }
    return kept;
}

String GenericPanelName(int width, int height)
{
    // The numbers are thousands of drawing units, so a panel of 300000 by 500000 is "#x300y500".
    // PlacePanels reads the size back through ParseGenericPanelName, so both must keep the same
    // form.
    return QStringLiteral("#x%1y%2").arg(width).arg(height);
}

// Reads what GenericPanelName wrote: in "#x300y500" the "y" is at index 5, giving 300 and 500. On
// false the two outputs may already be overwritten and must not be used.
bool ParseGenericPanelName(const String& name, int& width, int& height)
{
    if (!name.startsWith(QStringLiteral("#x")))
        return false;
    const qsizetype y = name.indexOf(u'y', 2);
    if (y < 0)
        return false;
    bool okW = false, okH = false;
    width = name.mid(2, y - 2).toInt(&okW);
    height = name.mid(y + 1).toInt(&okH);
    return okW && okH;
}

// Lays the rails centred in the panel, column by column and from the top down in each. Columns are
// 36000 apart; rails are 45000 high and start every 115000, which leaves 70000 between two.
std::vector<TDrawRect> GenericPanelRails(const TPanelSize& s)
{
    std::vector<TDrawRect> rails;
    // The total width has one gap fewer than columns, hence the 36000 taken off: two columns of
    // 216000 make 468000.
    const int x0 = (s.Width - (s.Columns * (s.RowWidth + 36000) - 36000)) / 2;
    // Y grows upwards, so this is the upper edge of the top rail. With a height of 500000 and two
    // rows the rails take 160000, the margins 170000 each, and the rails run from 330000 to 285000
    // and from 215000 to 170000.
    const int yTop = s.Height - (s.Height - (s.Rows * 115000 - 70000)) / 2;
    for (int c = 0; c < s.Columns; ++c)
        for (int r = 0; r < s.Rows; ++r) {
            const int x = x0 + c * (s.RowWidth + 36000);
            const int y = yTop - r * 115000;
            rails.push_back({x, y, x + s.RowWidth, y - 45000});
        }
    return rails;
}

TPoint3D PanelInsertionPoint(const TPageBox& box, int x, int y, const TDrawRect& r)
{
    // One screen unit is 4000 drawing units, as in GetMaximumRequiredSize. Screen y runs down and
    // drawing y up, so the symbol's height is taken off to get from its upper to its lower edge: a
    // box top of 280000, y 10 and a height of 100000 give 140000. The max terms shift a symbol
    // whose outline reaches left of or below its insertion point.
    return {box.Left + x * 4000 + std::max(0, -r.Left),
            box.Top - y * 4000 - r.Top + r.Bottom + std::max(0, -r.Bottom), 0};
}

// Puts the rails into the order in which the panel's rows are counted: down one column, then down
// the next. When the number of columns found differs from columns, the plain top-down order is
// returned; columnsFound tells the caller which case it was.
std::vector<TDrawRect> OrderRails(std::vector<TDrawRect> rails, int columns, int& columnsFound)
{
    // The stable sort leaves rails of equal height in the order given, and that decides which
    // column is met first and so comes first in the result.
    std::stable_sort(rails.begin(), rails.end(),
                     [](const TDrawRect& a, const TDrawRect& b) { return a.Top > b.Top; });
    struct TColBounds {
        int LeftVal, RightVal;
    };
    std::vector<TColBounds> cols;
    for (const TDrawRect& r : rails) {
        auto it = std::find_if(cols.begin(), cols.end(), [&](const TColBounds& c) {
            // A rail belongs to a column when their ranges in x overlap or touch. The column
            // widens with each rail it takes, so rails of unequal length still share one.
            return c.RightVal >= r.Left && r.Right >= c.LeftVal;
        });
        if (it == cols.end()) {
            cols.push_back({r.Left, r.Right});
        } else {
            it->LeftVal = std::min(it->LeftVal, r.Left);
            it->RightVal = std::max(it->RightVal, r.Right);
        }
    }
    columnsFound = int(cols.size());
    if (columnsFound != columns)
        return rails;
    std::vector<TDrawRect> ordered;
    // Columns that have widened can overlap, so one rail may lie inside two of them. The flags
    // keep it from being listed twice, and the result has as many rails as the input.
    std::vector<bool> taken(rails.size(), false);
    for (const TColBounds& c : cols)
        for (size_t i = 0; i < rails.size(); ++i)
            if (!taken[i] && rails[i].Left >= c.LeftVal && rails[i].Right <= c.RightVal) {
                taken[i] = true;
                ordered.push_back(rails[i]);
            }
    return ordered;
}

// A temporary name for the second symbol of a module, such as "3LookUpThisHandle1234": the
// quantity, then the handle of the main symbol. SetSymbolNames finds it by this name and replaces
// it.
String SecondSymbolMarker(int phases, unsigned handle)
{
    return String::number(phases) + QStringLiteral("LookUpThisHandle") + String::number(handle);
}

bool ParseSecondSymbolMarker(const String& text, int& phases, unsigned& handle)
{
    static const String marker = QStringLiteral("LookUpThisHandle");
    const qsizetype at = text.indexOf(marker);
    // Index 0 is refused as well, since a marker without a number before it has no quantity to
    // read.
    if (at <= 0)
        return false;
    bool okN = false, okH = false;
    phases = text.left(at).toInt(&okN);
    handle = text.mid(at + marker.size()).toUInt(&okH);
    return okN && okH;
}

// ---- The run ------------------------------------------------------------------------------

namespace {

// Ends every run alike, whatever step failed.
class TRunGuard {
public:
    // Holds references, so the generation and the hourglass callback must outlive the guard; in
    // ButtonToAutomationClick both belong to the running object.
    explicit TRunGuard(TPanelGeneration& g, const std::function<void(bool)>& hourglass)
        : FG(g), FHourglass(hourglass)
    {}
    ~TRunGuard()
    {
        // Runs on each way out of the run, early returns and exceptions included. The hourglass is
        // switched off even if it was not yet on, and the generating flag is cleared last.
        if (FHourglass)
            FHourglass(false);
        FG.InProjectGenerating = false;
    }
    TRunGuard(const TRunGuard&) = delete;
    TRunGuard& operator=(const TRunGuard&) = delete;

private:
    TPanelGeneration& FG;
    const std::function<void(bool)>& FHourglass;
};

} // namespace

TPanelGeneration::TPanelGeneration(TGenerationEnv env) : FEnv(std::move(env)) {}

String TPanelGeneration::Text(int id) const
{
    return FEnv.Text ? FEnv.Text(id) : String();
}

void TPanelGeneration::Message(const String& text) const
{
    if (FEnv.ShowMessage)
        FEnv.ShowMessage(text);
}

// The article's value in the column the options assign to this role. The default comes back when
// there is no lookup, no options or no column set for the role, so callers need not test for
// these.
String TPanelGeneration::Field(const String& key, TFieldRole role, const String& def)
{
    if (!FEnv.Lookup || !FEnv.Options)
        return def;
    const String column = FEnv.Options->Field(role);
    if (column.isEmpty())
        return def;
    return FEnv.Lookup->FieldValue(key, column, def);
}

KvnPtr<IKvnDocument> TPanelGeneration::ActiveDocument() const
{
    return safe::IKvnApplication(FEnv.App).Get_ActiveDocument();
}

KvnPtr<IKvnDrawing> TPanelGeneration::Drawing() const
{
    // Until a project has been generated, and after GeneratedDocument is reset, the active
    // document stands in. Code that needs the new project must therefore run after SetupNewProject
    // has succeeded.
    const auto doc = GeneratedDocument ? GeneratedDocument : ActiveDocument();
    return doc ? safe::IKvnDocument(doc).Get_Drawing() : nullptr;
}

KvnPtr<IKvnPage> TPanelGeneration::Page(int index) const
{
    const auto drawing = Drawing();
    if (!drawing)
        return nullptr;
    // An index outside the drawing gives null instead of reaching the interface; the plane page
    // indexes are -1 until SetupNewProject finds a page.
    const safe::IKvnPages pages(safe::IKvnDrawing(drawing).Get_Pages());
    if (index < 0 || index >= pages.Get_Count())
        return nullptr;
    return pages.Get_Item(index);
}

KvnPtr<IKvnSymbol> TPanelGeneration::SymbolByHandle(int page, unsigned handle) const
{
    const auto drawing = Drawing();
    // Handle 0 stands for no symbol. GetRailRects passes -1 as the page because it holds just a
    // handle.
    if (!drawing || handle == 0)
        return nullptr;
    return safe::IKvnDrawing(drawing).GetSymbolFromHandle(page, std::int32_t(handle));
}

KvnPtr<IApp> TPanelGeneration::OldApp() const
{
    return FEnv.App.Query<IApp>();
}

int TPanelGeneration::Snap() const
{
    const auto drawing = Drawing();
    const auto prefs = drawing ? safe::IKvnDrawing(drawing).Get_Preferences() : nullptr;
    return prefs ? safe::IKvnDrawingPreferences(prefs).Get_GrpNormalSnap() : 0;
}

void TPanelGeneration::ClearAllArrays()
{
    ArraySymbols.clear();
}

// Runs the whole generation and returns true when it came to its end. False covers a refused
// confirmation, a template that can't be opened, a missing layout page, missing symbols and an
// interface error.
bool TPanelGeneration::ButtonToAutomationClick(const TGenerationBoxes& boxes)
{
    InProjectGenerating = true;
    TRunGuard guard(*this, FEnv.Hourglass);
    try {
        ClearAllArrays();
        if (FEnv.ConfirmUnplaced && !FEnv.ConfirmUnplaced())
            return false;
        if (!SetupNewProject())
            return false;
        // The layout and the list both need a page of type 1 in the template; the other outputs
        // can do without one.
        if (!GroundPlanePage && (boxes.Panel || boxes.List)) {
            Message(Text(311) + QStringLiteral("\r\n\r\n") + Text(312));
            return false;
        }
        if (boxes.Panel) {
            String text;
            // The checks come after SetupNewProject because they load symbols into the new
            // drawing's library. When one fails, the project just made is closed and forgotten,
            // and Drawing falls back to the active document.
            if (!CheckPanelSymbols(text) || !CheckModuleSymbols(text)) {
                Message(text);
                safe::IKvnDocument(GeneratedDocument).Close(false, String());
                GeneratedDocument.Reset();
                return false;
            }
        }
        if (FEnv.Hourglass)
            FEnv.Hourglass(true);
        if (boxes.List && FEnv.DrawCompFuncList)
            FEnv.DrawCompFuncList(*this);
        if (boxes.Panel)
            LayoutDriver(boxes.DrawConnections);
        int sldInserted = 0;
        // The second argument tells the diagram whether the layout was drawn in this run (2) or
        // not (1). The result, the number of pages inserted, is needed below to move them.
        if (boxes.SLD && FEnv.GenerateSLD)
            sldInserted = FEnv.GenerateSLD(*this, boxes.Panel ? 2 : 1);
        if (boxes.Heat && FEnv.CreatePowerDissipationPage &&
            (!FEnv.CanCalculateHeat || FEnv.CanCalculateHeat()))
            FEnv.CreatePowerDissipationPage(*this);
        // Moving pages from the front to the end lowers the index of the remaining ones by the
        // same count. This has to be settled before the renumbering and before LayoutPageIndex is
        // used to pick the active page.
        if (boxes.SLD && sldInserted > 0)
            MoveFrontPagesLast(sldInserted);
        if (FEnv.Options && FEnv.Options->InsertProjectData) {
            if (FEnv.WriteProjectData)
                FEnv.WriteProjectData(*this);
            if (FEnv.PlaceCELabels)
                FEnv.PlaceCELabels(*this);
        }
        RenumberPages();
        if (const auto old = OldApp())
            safe::IApp(old).UpdateList(-1);
        if (FEnv.AlignPageTimes)
            FEnv.AlignPageTimes();
        const auto doc = ActiveDocument();
        if (boxes.Panel && doc)
            if (const auto page = Page(LayoutPageIndex))
                safe::IKvnDocument(doc).Set_ActivePage(page);
        if (doc)
            safe::IKvnDocument(doc).SetFileName(RemoveFileExt(FEnv.ProjectTSRPName));
        return true;
    } catch (const EOleException& e) {
        // The generated project stays open as an ordinary unsaved one.
        Message(QStringLiteral("APPLICATION ERROR: ") + e.Description());
        return false;
    }
}

// Chooses and scales the page first, since placing needs its final box. Panels are then placed and
// snapped, because the rails are worked out from the snapped positions, and naming follows the
// modules because it needs their handles. A failed placement ends the layout but not the run.
void TPanelGeneration::LayoutDriver(bool drawConnections)
{
    int width = 0, height = 0;
    bool portrait = false;
    GetMaximumRequiredSize(width, height, portrait);
    TPageBox box = GetPageAndGetDimension(portrait, width, height);
    DeleteNotUsedPage();
    ScaleThePage(width, height, box);
    if (!PlacePanels(box))
        return;
    AlignPanelsToSnap();
    if (!PlaceModules())
        return;
    SetSymbolNames();
    // The connections must be drawn before ClearAllArrays below, which empties the ArraySymbols
    // entries that PlaceModules collected.
    if (drawConnections) {
        if (FEnv.ConnectionLines)
            FEnv.ConnectionLines(*this);
        else
            DrawConnectionLines(*this);
    }
    RemoveLastDBSection();
    if (const auto old = OldApp())
        safe::IApp(old).UpdateList(-1);
    if (const auto doc = ActiveDocument())
        safe::IKvnDocument(doc).Set_Saved(false);
    ClearAllArrays();
}

// ---- Checks -------------------------------------------------------------------------------

bool TPanelGeneration::CheckSymbolFile(const String& fileName, bool showError)
{
    // Tests a symbol file by loading it into the current drawing's library, so an existing but
    // unreadable file fails too. An empty name fails without a load; callers use this for articles
    // that have no file of their own.
    KvnPtr<IKvnLibType> type;
    if (!fileName.isEmpty()) {
        const auto drawing = Drawing();
        if (drawing) {
            try {
                type = safe::IKvnLibTypes(safe::IKvnDrawing(drawing).Get_LibTypes()).Load(fileName);
            } catch (const EOleException&) {
                // An unreadable file is a missing one.
            }
        }
    }
    if (!type && showError)
        Message(Format(Text(325), {fileName}));
    return bool(type);
}

// A panel passes with a loadable symbol file or, failing that, with a size text from which
// DrawGenericPanelSymbol can draw one. The first panel with neither fills text and ends the check.
bool TPanelGeneration::CheckPanelSymbols(String& text)
{
    for (const auto& panel : FEnv.Project->Panels) {
        const String mech = Field(panel->FEan, TFieldRole::MechType);
        if (CheckSymbolFile(FEnv.SymbolFolder + mech, false))
            continue;
        const String size = Field(panel->FEan, TFieldRole::SymbolSize);
        if (IsSizeText(size))
            continue;
        text = Format(Text(354), {FEnv.Options->Field(TFieldRole::Key), panel->FEan,
                                  FEnv.Options->Field(TFieldRole::SymbolSize), size});
        return false;
    }
    return true;
}

// Looks for each module's own symbol, then for the default one of its width, the same two steps
// PlaceOneModule takes. The first module with neither ends the check, before anything is placed.
bool TPanelGeneration::CheckModuleSymbols(String& text)
{
    for (const auto& panel : FEnv.Project->Panels) {
        for (int r = 0; r < panel->FNumberOfRows && r < int(panel->FModulePlaces.size()); ++r) {
            int last = 0;
            for (const TModulePlaces& p : panel->FModulePlaces[size_t(r)]) {
                // A module fills several places in a row with the same handle, so it is checked at
                // the first of them. Negative handles have no symbol to check; PlaceModules just
                // leaves room for them.
                if (!p.Used || p.FHandle == last)
                    continue;
                last = p.FHandle;
                if (p.FHandle < 0)
                    continue;
                const String f1 = FEnv.SymbolFolder + Field(p.Article, TFieldRole::MechType);
                if (CheckSymbolFile(f1, false))
                    continue;
                const String f2 = FEnv.SymbolFolder + FEnv.Options->DefaultModulesFileName + u'_' +
                                  ModuleWidthText(p.ModLength);
                if (CheckSymbolFile(f2, false))
                    continue;
                text = Format(Text(355), {FEnv.Options->Field(TFieldRole::Key), p.Article, f1, f2});
                return false;
            }
        }
    }
    return true;
}

// ---- The project and its layout page -------------------------------------------------------

bool TPanelGeneration::SetupNewProject()
{
    // Clears what an earlier run left, because -1 and the null pages are how the later steps tell
    // that no layout page was found.
    GroundPlanePageIndex = SecondPlanePageIndex = -1;
    GroundPlanePage.Reset();
    SecondGroundPlanePage.Reset();
    LayoutPageIndex = 0;
    const String templ = FEnv.Options ? FEnv.Options->PathToTemplate : String();
    try {
        const auto docs = safe::IKvnApplication(FEnv.App).Get_Documents();
        GeneratedDocument = docs ? safe::IKvnDocuments(docs).Add(templ, String()) : nullptr;
        // Failures are thrown inside the try block so that they share one ending: the document is
        // forgotten and the message names the template.
        if (!GeneratedDocument)
            throw EOleException(E_FAIL, templ);
        const safe::IKvnDocument doc(GeneratedDocument);
        if (const auto first = Page(0))
            doc.Set_ActivePage(first);
        const auto old = OldApp();
        // Later calls through the older interface, such as GetPageBox, pass a page index but no
        // document, so that interface must be set to the new project here.
        if (!old || !safe::IApp(old).SetOleProject(doc.Get_Handle()))
            throw EOleException(E_FAIL, templ);
        safe::IApp(old).SetProjectTextsVisible(32, 32);
    } catch (const EOleException&) {
        GeneratedDocument.Reset();
        Message(QStringLiteral("APPLICATION ERROR: Can't open : ") + templ);
        return false;
    }
    const safe::IKvnDrawing drawing(Drawing());
    String title = RemoveFileExt(FEnv.StatusFileName).trimmed();
    if (title.isEmpty())
        title = Text(1);
    drawing.Set_Title(title);
    const safe::IKvnPages pages(drawing.Get_Pages());
    const int count = pages.Get_Count();
    for (int i = 0; i < count; ++i) {
        const auto page = pages.Get_Item(i);
        if (safe::IKvnPage(page).Get_PageType() != 1)
            continue;
        GroundPlanePageIndex = i;
        // Set whether or not that page exists or fits. SecondGroundPlanePage is what tells if
        // there is a second page to choose; it stays null when the next page has another type or
        // is the last one of the drawing.
        SecondPlanePageIndex = i + 1;
        GroundPlanePage = page;
        if (i + 1 < count - 1) {
            const auto next = pages.Get_Item(i + 1);
            if (safe::IKvnPage(next).Get_PageType() == 1)
                SecondGroundPlanePage = next;
        }
        break;
    }
    return true;
}

void TPanelGeneration::GetMaximumRequiredSize(int& width, int& height, bool& portrait) const
{
    width = height = 0;
    if (FEnv.PanelPictures)
        for (const QRect& r : FEnv.PanelPictures()) {
            // The space is measured from the screen's origin, not from the leftmost panel, because
            // the panels keep their screen positions on the page. Left plus width is used since
            // QRect::right lies one less. A picture at 10 with width 90 needs 100, or 400000
            // drawing units.
            width = std::max(width, r.left() + r.width());
            height = std::max(height, r.top() + r.height());
        }
    width *= 4000;
    height *= 4000;
    portrait = height >= width;
}

// Turns paper sizes into drawing sizes: at a scale of 0.5 an edge at 200000 becomes 400000, so a
// reduced page offers more room. A missing page or a scale of 0 leaves the box as it was.
void TPanelGeneration::DivideByPageScale(int pageIndex, TPageBox& box) const
{
    const auto page = Page(pageIndex);
    if (!page)
        return;
    const float s = safe::IKvnPage(page).Get_Scale();
    if (s == 0)
        return;
    for (int* v : {&box.Left, &box.Bottom, &box.Right, &box.Top})
        *v = int(double(*v) / double(s));
}

TPageBox TPanelGeneration::PageBox(int pageIndex) const
{
    TPageBox b;
    if (const auto old = OldApp())
        safe::IApp(old).GetPageBox(pageIndex, b.Left, b.Bottom, b.Right, b.Top);
    // The frame is taken off before the division, while the box is still in paper units.
    b = InsideFrame(b);
    DivideByPageScale(pageIndex, b);
    return b;
}

// Returns the box of the chosen page and stores its index in LayoutPageIndex, on which the later
// layout steps work. Without a second page the choice is 0.
TPageBox TPanelGeneration::GetPageAndGetDimension(bool portrait, int requiredWidth,
                                                  int requiredHeight)
{
    if (const auto old = OldApp())
        safe::IApp(old).GetActiveProject();
    const TPageBox first = PageBox(GroundPlanePageIndex);
    const bool hasSecond = bool(SecondGroundPlanePage);
    const TPageBox second = hasSecond ? PageBox(SecondPlanePageIndex) : TPageBox();
    const int choice =
        ChooseLayoutPage(requiredWidth, requiredHeight, portrait, first, hasSecond, second);
    LayoutPageIndex = choice == 0 ? GroundPlanePageIndex : SecondPlanePageIndex;
    return choice == 0 ? first : second;
}

// Removes the layout page that was not chosen. Either way the kept page ends up at
// GroundPlanePageIndex, which is where the title is set afterwards.
void TPanelGeneration::DeleteNotUsedPage()
{
    if (LayoutPageIndex != GroundPlanePageIndex) {
        const auto firstPage = Page(GroundPlanePageIndex);
        const String number = safe::IKvnPage(firstPage).Get_PageNumber();
        safe::IKvnPage(firstPage).Delete();
        // Deleting the first page moves the chosen one up by one: with the pages at 2 and 3, index
        // 3 becomes 2. It also takes over the deleted page's number, read before the deletion.
        --LayoutPageIndex;
        safe::IKvnPage(Page(LayoutPageIndex)).Set_PageNumber(number);
    } else if (SecondGroundPlanePage) {
        safe::IKvnPage(Page(GroundPlanePageIndex + 1)).Delete();
    }
    if (const auto page = Page(GroundPlanePageIndex))
        safe::IKvnFigure(KvnPtr<IKvnFigure>(page)).Set_Title(Text(14));
}

void TPanelGeneration::ScaleThePage(int requiredWidth, int requiredHeight, TPageBox& box)
{
    // An exact fit keeps the present scale, while the loop below goes on until there is some room
    // to spare.
    if (box.Right - box.Left >= requiredWidth && box.Top - box.Bottom >= requiredHeight)
        return;
    const auto page = Page(LayoutPageIndex);
    if (!page)
        return;
    const safe::IKvnPage p(page);
    // Starts from the scale the page already has: from 1:1 it tries 1:2, then 1:3; from 1:5 it
    // tries 1:6. The box is read anew each time, so the caller ends up with the box of the final
    // scale.
    int n = ScaleDivisor(p.Get_Scale());
    do {
        ++n;
        p.Set_Scale(float(1.0 / n));
        box = PageBox(LayoutPageIndex);
    } while (!(requiredWidth < box.Right - box.Left && requiredHeight < box.Top - box.Bottom));
}

void TPanelGeneration::RenumberPages()
{
    const auto doc = ActiveDocument();
    if (!doc)
        return;
    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(doc).Get_Drawing()).Get_Pages());
    QStringList numbers;
    const int count = pages.Get_Count();
    for (int i = 0; i < count; ++i)
        numbers << safe::IKvnPage(pages.Get_Item(i)).Get_PageNumber();
    // The new numbers are worked out from the complete list before the first one is written, and
    // pages whose number stays the same are not touched.
    const QStringList renumbered = RenumberedPages(numbers);
    for (int i = 0; i < count; ++i)
        if (renumbered.value(i) != numbers.value(i))
            safe::IKvnPage(pages.Get_Item(i)).Set_PageNumber(renumbered.value(i));
}

void TPanelGeneration::RemoveLastDBSection()
{
    const auto old = OldApp();
    if (!old)
        return;
    QVariant data;
    safe::IApp(old).GetApplicationData(data);
    KvnArrayValue array;
    array.LowerBound = 0;
    // The application data is read as lines, stripped of its "[LastDB]" section and written back
    // as a zero-based array.
    for (const String& line : WithoutLastDBSection(VariantLines(data)))
        array.Items << line;
    try {
        safe::IApp(old).SetApplicationData(QVariant::fromValue(array));
    } catch (const EOleException&) {
        // The data stays as it was; nothing of the drawing depends on it.
    }
}

void TPanelGeneration::MoveFrontPagesLast(int count)
{
    const auto doc = ActiveDocument();
    if (!doc)
        return;
    const safe::IKvnPages pages(
        safe::IKvnDrawing(safe::IKvnDocument(doc).Get_Drawing()).Get_Pages());
    const int n = pages.Get_Count();
    // Index 0 is right in each round, because the next page moves up once the first has gone. Two
    // moves turn A B C D into C D A B, so the moved pages keep their order. The count is capped at
    // the number of pages.
    for (int i = 0; i < std::min(count, n); ++i)
        safe::IKvnPage(pages.Get_Item(0)).MoveToIndex(n - 1);
    safe::IKvnDocument(doc).Set_ActivePage(pages.Get_Item(0));
}

// ---- Panels -------------------------------------------------------------------------------

KvnPtr<IKvnLibType> TPanelGeneration::DrawGenericPanelSymbol(const String& size, const String& rows,
                                                             const String& modules)
{
    // Draws a panel type for an article without a usable symbol file. Its name carries the size,
    // from which PlacePanels takes the outline, and its rail lines must meet the test in
    // GetRailRects, or no modules could be placed on it.
    TPanelAxes axes;
    axes.PanX = FEnv.Options->SystemDataPanX;
    axes.PanY = FEnv.Options->SystemDataPanY;
    axes.PanZ = FEnv.Options->SystemDataPanZ;
    const TPanelSize s = GetPanelSize(size, rows, modules, axes);
    const safe::IKvnDrawing drawing(Drawing());
    const auto type = safe::IKvnLibTypes(drawing.Get_LibTypes())
                          .Add(GenericPanelName(s.Width / 1000, s.Height / 1000));
    const safe::IKvnLibType t(type);
    t.Set_IsElectrical(false);
    t.Set_IsMechanical(true);
    if (const auto base = type.Query<IKvnBase>()) {
        QVariant result;
        bool handled = false;
        safe::IKvnBase(base).ExecuteByName(QStringLiteral("SetIsReferenceOnly"), true, result,
                                           handled);
    }
    const safe::IKvnFigure figure(type.Query<IKvnFigure>());
    const safe::IKvnLines lines(figure.Get_Lines());
    const auto line = [&](const std::vector<TPoint3D>& points, int layer, int pen) {
        const auto l = lines.Add();
        if (const auto layerPtr = safe::IKvnLayers(drawing.Get_Layers()).Item(layer))
            safe::IKvnLine(l).Set_Layer(layerPtr);
        if (const auto five = l.Query<IKVNLine5>())
            safe::IKVNLine5(five).Set_PenIndex(pen);
        for (const TPoint3D& p : points)
            safe::IKvnLine(l).AddPoint(p.X, p.Y, 0);
    };
    line({{0, 0, 0}, {0, s.Height, 0}, {s.Width, s.Height, 0}, {s.Width, 0, 0}, {0, 0, 0}}, 0, 0);
    const std::vector<TDrawRect> rails = GenericPanelRails(s);
    const auto rail = [](const TDrawRect& r) {
        return std::vector<TPoint3D>{{r.Left, r.Top, 0},
                                     {r.Right, r.Top, 0},
                                     {r.Right, r.Bottom, 0},
                                     {r.Left, r.Bottom, 0},
                                     {r.Left, r.Top, 0}};
    };
    // The rails are drawn twice. This pass uses the rail layer and pen 14, the pair GetRailRects
    // looks for; the second uses pen 0 and is therefore not counted as another set of rails.
    for (const TDrawRect& r : rails)
        line(rail(r), FEnv.Options->SystemDataRailLayer, 14);
    for (const TDrawRect& r : rails)
        line(rail(r), 0, 0);
    if (const auto texts = figure.Get_SymbolTexts()) {
        const safe::IKvnSymbolTexts st(texts);
        const std::pair<KvnPtr<IKvnText>, int> placed[] = {{st.Get_NameText(), 7500},
                                                           {st.Get_TypeText(), 15000}};
        for (const auto& [text, down] : placed) {
            if (!text)
                continue;
            safe::IKvnText(text).SetXYZ(15000, s.Height - down, 0);
            if (const auto font = safe::IKvnText(text).Get_Font())
                safe::IKvnTextFont(font).Set_Height(20);
        }
    }
    return type;
}

// Places one symbol for each panel, from its file or drawn, and leaves its handle and symbol name
// in the panel for AlignPanelsToSnap and the module steps. False as soon as a symbol can't be made
// or placed.
bool TPanelGeneration::PlacePanels(const TPageBox& box)
{
    const int snap = Snap();
    const auto doc = safe::IKvnDocument(GeneratedDocument);
    const auto layout = Page(LayoutPageIndex);
    if (!layout)
        return false;
    doc.Set_ActivePage(layout);
    QSet<String> used;
    for (const auto& panelPtr : FEnv.Project->Panels) {
        TMyPanel& panel = *panelPtr;
        const String mech = Field(panel.FEan, TFieldRole::MechType);
        // "TSR_SYM" in any case marks an article without a file. The empty name makes
        // CheckSymbolFile fail, which leads to the drawn panel.
        const String file = mech.compare(QStringLiteral("TSR_SYM"), Qt::CaseInsensitive) == 0
                                ? String()
                                : FEnv.SymbolFolder + mech;
        KvnPtr<IKvnLibType> type;
        const bool withFile = CheckSymbolFile(file, false);
        if (withFile) {
            type = safe::IKvnLibTypes(safe::IKvnDrawing(Drawing()).Get_LibTypes()).Load(file);
        } else {
            type = DrawGenericPanelSymbol(Field(panel.FEan, TFieldRole::SymbolSize),
                                          Field(panel.FEan, TFieldRole::PanelRows),
                                          Field(panel.FEan, TFieldRole::Modules));
        }
        if (!type)
            return false;
        const String typeName = safe::IKvnLibType(type).Get_Name();
        TDrawRect r;
        int w = 0, h = 0;
        // For a drawn panel the outline comes from its name: "#x300y500" gives 300000 wide and
        // 500000 high from a corner at 0. Symbols from files are asked for their rectangle.
        if (typeName.startsWith(u'#') && ParseGenericPanelName(typeName, w, h))
            r = {0, h * 1000, w * 1000, 0};
        else
            r = LibTypeRect(type);
        // A negative x means the panel has no screen position; it goes to the upper left corner of
        // the box.
        const TScreenPoint at = panel.FPosition.X < 0 ? TScreenPoint{0, 0} : panel.FPosition;
        TPoint3D pt = PanelInsertionPoint(box, at.X, at.Y, r);
        SnapPointToGrid(snap, pt);
        KvnPtr<IKvnSymbol> symbol;
        if (withFile) {
            symbol = safe::IKvnPage(layout).PlaceSymbol(pt.X, pt.Y, 0, file);
        } else {
            symbol = safe::IKvnSymbols(safe::IKvnPage(layout).Get_Symbols()).Add(type);
            // A symbol added from a type, unlike one placed from a file, gets its position and a
            // first name here; the name is the basis for MakeUniqueName below.
            if (symbol) {
                safe::IKvnSymbol(symbol).SetXYZ(pt.X, pt.Y, 0);
                SetSymbolName(symbol, QStringLiteral("A?"));
            }
        }
        if (!symbol)
            return false;
        SetSymbolTexts(symbol, panel.FEan, panel.FType, Field(panel.FEan, TFieldRole::Description));
        if (!withFile)
            StackGenericPanelTexts(symbol, pt, r.Top);
        // A name the user gave is used as it is and the generic name is cleared. Otherwise the
        // generated name is kept apart from the tab's name, and SetSymbolNames prefers it whenever
        // it is not empty.
        if (HasCustomPanelName(panel.FPanelNameInTab, Text(11))) {
            SetSymbolName(symbol, panel.FPanelNameInTab);
            panel.FPanelNameInTabGenericName.clear();
        } else {
            SetSymbolName(
                symbol, MakeUniqueName(used, SymbolName(symbol), FEnv.Options->VariableComponent));
            panel.FPanelNameInTabGenericName = SymbolName(symbol);
        }
        panel.FAutomationHandle = safe::IKvnSymbol(symbol).Get_Handle();
        if (withFile) {
            panel.FAutomationSymbol = FileNameOnly(file);
        } else {
            panel.FAutomationSymbol = typeName;
            // A drawn type can't be loaded from a file again, so GetRailRects finds it through
            // this handle.
            panel.FRemHandle = panel.FAutomationHandle;
        }
    }
    const safe::IKvnPages pages(safe::IKvnDrawing(Drawing()).Get_Pages());
    const int count = pages.Get_Count();
    if (LayoutPageIndex != 0)
        doc.Set_ActivePage(pages.Get_Item(0));
    else if (count > 1)
        doc.Set_ActivePage(pages.Get_Item(1));
    doc.Set_ActivePage(layout);
    const safe::IKvnApplication app(FEnv.App);
    app.Redraw();
    app.ZoomAll();
    return true;
}

void TPanelGeneration::AlignPanelsToSnap()
{
    const int snap = Snap();
    for (const auto& panel : FEnv.Project->Panels) {
        const auto symbol = SymbolByHandle(LayoutPageIndex, panel->FAutomationHandle);
        if (!symbol)
            return;
        TPoint3D p = Position(symbol);
        // The final position and rectangle are stored after snapping. GetRailRects adds this
        // position to the rail lines, so a panel moved later would leave its modules behind.
        SnapPointToGrid(snap, p);
        safe::IKvnSymbol(symbol).SetXYZ(p.X, p.Y, p.Z);
        panel->FAutomationPosition = p;
        panel->FAutomationRect = SymbolRect(symbol);
    }
}

// ---- Modules ------------------------------------------------------------------------------

bool TPanelGeneration::GetRailRects(TMyPanel& panel, std::vector<TDrawRect>& rails)
{
    // Collects the panel's rails in page coordinates from the lines of its symbol type and derives
    // the module width. False when the type can't be found or has fewer rails than the panel has
    // rows; PlaceModules relies on this when it indexes rails by row.
    rails.clear();
    const String file = FEnv.SymbolFolder + panel.FAutomationSymbol;
    KvnPtr<IKvnLibType> type;
    try {
        type = safe::IKvnLibTypes(safe::IKvnDrawing(Drawing()).Get_LibTypes()).Load(file);
    } catch (const EOleException&) {
        // A generic symbol has no file: its placed symbol is asked below.
    }
    if (!type)
        if (const auto placed = SymbolByHandle(-1, panel.FRemHandle))
            type = safe::IKvnSymbol(placed).Get_LibType();
    if (!type) {
        // No rails of another panel may stand in: the placement ends here.
        Message(QStringLiteral("APPLICATION ERROR: ") + Text(900) + QStringLiteral("\r\n") + file);
        return false;
    }
    const safe::IKvnLines lines(safe::IKvnFigure(type.Query<IKvnFigure>()).Get_Lines());
    const int count = lines.Get_Count();
    for (int i = 0; i < count; ++i) {
        const auto line = lines.Get_Item(i);
        const auto layer = safe::IKvnLine(line).Get_Layer();
        // A line counts as a rail when it is on the rail layer and has pen 14. The third condition
        // below keeps a panel with no modules per row from dividing by zero.
        if (!layer || safe::IKvnLayer(layer).Get_Index() != FEnv.Options->SystemDataRailLayer)
            continue;
        const auto five = line.Query<IKVNLine5>();
        if (!five || safe::IKVNLine5(five).Get_PenIndex() != 14 ||
            panel.FModulesPossibleOnEachRow < 1)
            continue;
        const safe::IKvnPoints points(safe::IKvnLine(line).Get_Points());
        const int n = points.Get_Count();
        if (n == 0)
            continue;
        // Starts as an inverted rectangle, so the first point sets all four edges. Lines without
        // points were passed over above, so these extremes do not get into the result.
        TDrawRect b{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
        for (int k = 0; k < n; ++k) {
            int x = 0, y = 0, z = 0;
            safe::IKvnStatusPoint(points.Get_Item(k)).GetXYZ(x, y, z);
            b.Left = std::min(b.Left, x);
            b.Right = std::max(b.Right, x);
            b.Top = std::max(b.Top, y);
            b.Bottom = std::min(b.Bottom, y);
        }
        // The points are relative to the type's origin; adding the panel's snapped position gives
        // page coordinates.
        b.Left += panel.FAutomationPosition.X;
        b.Right += panel.FAutomationPosition.X;
        b.Top += panel.FAutomationPosition.Y;
        b.Bottom += panel.FAutomationPosition.Y;
        rails.push_back(b);
        panel.FAutomationRailWidth = b.Right - b.Left;
        // A rail 216000 wide for 12 modules gives 18000 a module, and PlaceModules moves on by
        // half of that for each place. With rails of different widths the last one read sets the
        // value.
        panel.FAutomationModuleWidth =
            int(double(panel.FAutomationRailWidth) / panel.FModulesPossibleOnEachRow);
    }
    bool ok = true;
    if (int(rails.size()) < panel.FNumberOfRows) {
        ok = false;
        Message(Format(Text(313), {panel.FPanelNameInTab, panel.FAutomationSymbol}) +
                QStringLiteral("\r\n\r\n") +
                Format(Text(314), {panel.FEan, String::number(panel.FNumberOfRows)}) +
                QStringLiteral("\r\n") + Format(Text(315), {String::number(rails.size())}) +
                QStringLiteral("\r\n\r\n") + Text(312));
    }
    int found = 0;
    rails = OrderRails(std::move(rails), panel.FColumnsOfRows, found);
    // A different number of columns is reported but does not stop the placement; the rails are
    // then used in the top-down order OrderRails returned.
    if (found != panel.FColumnsOfRows)
        Message(Format(Text(331), {panel.FAutomationSymbol, String::number(panel.FColumnsOfRows)}) +
                u' ' + Format(Text(332), {String::number(found)}) + QStringLiteral("\r\n\r\n") +
                Text(333));
    return ok;
}

bool TPanelGeneration::ReportMissingModuleSymbol(const String& article, const String& file)
{
    String q = file;
    if (!q.toUpper().endsWith(QStringLiteral(".SYM")))
        q += QStringLiteral(".SYM");
    Message(Text(316) + QStringLiteral("\r\n") + FEnv.Options->Field(TFieldRole::EAN) + u'=' +
            article + QStringLiteral("\r\n") + FEnv.Options->Field(TFieldRole::MechType) + u'=' +
            file + QStringLiteral("\r\n\r\n") + Format(Text(909), {u'"' + q + u'"'}) +
            QStringLiteral("\r\n\r\n") + Text(312));
    // The result is true in each case; callers return its negation, so reporting and failing fit
    // in one statement.
    return true;
}

// Fills each rail from the left with a cursor that marks where the next module starts.
// ArraySymbols gets the panel's rails first and then its modules, and ArrayLeftSide one x for each
// panel that has rails.
bool TPanelGeneration::PlaceModules()
{
    ArrayLeftSide.clear();
    ArraySymbols.clear();
    AutomationSupplyHandle = 0;
    for (const auto& panelPtr : FEnv.Project->Panels) {
        TMyPanel& panel = *panelPtr;
        std::vector<TDrawRect> rails;
        if (!GetRailRects(panel, rails))
            return false;
        if (!rails.empty())
            ArrayLeftSide.push_back(rails[0].Left -
                                    FEnv.Options->SystemDataSymbolCableDistanceHorizontal);
        for (int r = 1; r <= panel.FNumberOfRows; ++r) {
            TArraySymbol e;
            e.MyRects = rails[size_t(r - 1)];
            e.MyPanel = panel.FAutomationHandle;
            e.RailNumber = r;
            e.IsAPanelRail = true;
            ArraySymbols.push_back(e);
        }
        // Kept across the rows of a panel, so a module that ends one row and goes on in the next
        // is placed once.
        int last = 0;
        for (int r = 1; r <= panel.FNumberOfRows && r <= int(panel.FModulePlaces.size()); ++r) {
            const TDrawRect& rail = rails[size_t(r - 1)];
            int cursor = rail.Left;
            // The middle of the rail, used as the y of each module's insertion point.
            const int rowY = (rail.Top - rail.Bottom) / 2 + rail.Bottom;
            for (TModulePlaces& p : panel.FModulePlaces[size_t(r - 1)]) {
                if (!p.Used) {
                    // A free place is half a module wide; with modules of 18000 the cursor moves
                    // on by 9000.
                    cursor += panel.FAutomationModuleWidth / 2;
                    continue;
                }
                if (p.FHandle == last)
                    continue;
                last = p.FHandle;
                if (p.FHandle < 0) {
                    // A negative handle takes up its width without a symbol: a length of 3 moves
                    // the cursor by 27000 when a module is 18000 wide.
                    cursor += p.ModLength * (panel.FAutomationModuleWidth / 2);
                    continue;
                }
                if (!PlaceOneModule(panel, r, p, cursor, rowY))
                    return false;
            }
        }
    }
    return true;
}

// Places a module, with its second article's symbol and the supply symbol where needed, and
// records it in ArraySymbols. On entry cursor is the module's left edge; on success it is the left
// edge of the next one.
bool TPanelGeneration::PlaceOneModule(TMyPanel& panel, int row, TModulePlaces& p, int& cursor,
                                      int rowY)
{
    const auto layout = Page(LayoutPageIndex);
    const safe::IKvnLibTypes types(safe::IKvnDrawing(Drawing()).Get_LibTypes());
    const auto load = [&](const String& file) -> KvnPtr<IKvnLibType> {
        try {
            return types.Load(file);
        } catch (const EOleException&) {
            return nullptr;
        }
    };
    KvnPtr<IKvnSymbol> second;
    if (!p.SecondArticle.isEmpty()) {
        const String file2 = FEnv.SymbolFolder + Field(p.SecondArticle, TFieldRole::MechType);
        const auto t2 = load(file2);
        if (!t2)
            return !ReportMissingModuleSymbol(p.SecondArticle, file2);
        // Taking off the type's own left edge puts the outline at the cursor, not the insertion
        // point: with Left at -9000 and the cursor at 100000 the symbol goes to 109000.
        // SetSymbolNames moves this second symbol to its final place.
        const int x2 = cursor - LibTypeRect(t2).Left;
        if (!CheckSymbolFile(file2, true))
            return false;
        second = safe::IKvnPage(layout).PlaceSymbol(x2, rowY, 0, file2);
        if (!second)
            return false;
        SetSymbolTexts(second, p.SecondArticle, Field(p.SecondArticle, TFieldRole::Type),
                       Field(p.SecondArticle, TFieldRole::Description));
    }
    const String mech = Field(p.Article, TFieldRole::MechType);
    const String first = mech.compare(QStringLiteral("TSR_SYM"), Qt::CaseInsensitive) == 0
                             ? String()
                             : FEnv.SymbolFolder + mech;
    String file = first;
    if (!CheckSymbolFile(file, false)) {
        file = FEnv.SymbolFolder + FEnv.Options->DefaultModulesFileName + u'_' +
               ModuleWidthText(p.ModLength);
        if (!CheckSymbolFile(file, false)) {
            Message(
                Format(Text(355), {FEnv.Options->Field(TFieldRole::Key), p.Article, first, file}));
            return false;
        }
    }
    const auto t = load(file);
    if (!t)
        return !ReportMissingModuleSymbol(p.Article, file);
    const TDrawRect a = LibTypeRect(t);
    if (!CheckSymbolFile(file, true))
        return false;
    const auto s = safe::IKvnPage(layout).PlaceSymbol(cursor - a.Left, rowY, 0, file);
    if (!s)
        return false;
    const safe::IKvnSymbol sym(s);
    if (second) {
        int n = 1;
        const int node = FEnv.Project->Tree.IndexOfHandle(p.FHandle);
        // The quantity of the second article is the number of characters in its phase part without
        // "N": "123N" gives 3. A module not found in the tree, such as an extra, keeps 1.
        if (node > 0)
            n = int(PhaseSetupSecondPart(FEnv.Project->Tree.Item(node).FPhasesSetup, false)
                        .remove(u'N')
                        .size());
        // Must wait until the main symbol is placed, because the marker carries that symbol's
        // handle.
        SetSymbolName(second, SecondSymbolMarker(n, sym.Get_Handle()));
    }
    SetSymbolTexts(s, p.Article, Field(p.Article, TFieldRole::Type),
                   Field(p.Article, TFieldRole::Description));
    p.AutomationHandle = sym.Get_Handle();

    TArraySymbol e;
    e.TreeViewHandle = p.FHandle;
    e.MyRects = SymbolRect(s);
    e.MyPosition = Position(s);
    e.MyPanel = panel.FAutomationHandle;
    e.RailNumber = row;
    e.IsAPanelRail = false;

    const String adj = NormalizeDecimalSeparator(Field(p.Article, TFieldRole::Adjustment));
    if (IsDecimalText(adj, false) && adj != QStringLiteral("0")) {
        const float f = float(DecimalTextToFloat(adj));
        // The adjustment is the part of a module by which the symbol is drawn wider than its
        // places. Width 45000, length 4 and 0.5 give 45000 / (2 + 0.5) = 18000 for one module.
        const int u = int(double(e.MyRects.Right - e.MyRects.Left) /
                          (double(p.ModLength) / 2 + std::fabs(double(f))));
        if (f < 0) {
            // A negative value means the extra width lies on the left: at -0.5 the symbol moves
            // 9000 to the left, over its neighbour. Rectangle and position are read again, since
            // the record must hold the moved ones.
            sym.SetXYZ(int(double(e.MyPosition.X) + double(u) * double(f)), e.MyPosition.Y,
                       e.MyPosition.Z);
            e.MyRects = SymbolRect(s);
            e.MyPosition = Position(s);
            cursor = e.MyPosition.X + a.Right;
        } else {
            // A positive value means the extra width lies on the right: the symbol stays and the
            // next module starts 9000 earlier. From 100000 with a right edge of 45000 the cursor
            // becomes 136000, two modules further.
            cursor = int(double(e.MyPosition.X) + double(a.Right) - double(u) * double(f));
        }
    } else {
        cursor = e.MyPosition.X + a.Right;
    }

    const auto conns = sym.Get_Connections();
    const int c = conns ? safe::IKvnConnections(conns).Get_Count() : 0;
    const auto connPoint = [&](int i) {
        TPoint3D pt;
        safe::IKvnConnection(safe::IKvnConnections(conns).Get_Item(i)).GetXYZ(pt.X, pt.Y, pt.Z);
        return pt;
    };
    const String typeName = safe::IKvnLibType(sym.Get_LibType()).Get_Name();
    const bool isSupplyType =
        FileNameOnly(typeName).compare(FileNameOnly(FEnv.Options->PathToSupplySymbol),
                                       Qt::CaseInsensitive) == 0;
    // With a single connection both heights are that point's y. Without connections, or for a
    // supply symbol with one, the outline's edges are used and ConnPoints stays empty.
    if (c == 1 && !isSupplyType) {
        const TPoint3D p0 = connPoint(0);
        e.TopRailY = e.BottomRailY = p0.Y;
        e.ConnPoints.push_back(p0);
    } else if (c <= 1) {
        e.TopRailY = e.MyRects.Top;
        e.BottomRailY = e.MyRects.Bottom;
    } else {
        e.TopRailY = connPoint(0).Y;
        e.BottomRailY = connPoint(1).Y;
        if (e.TopRailY < e.BottomRailY)
            std::swap(e.TopRailY, e.BottomRailY);
        // The first two points just give starting values. The loop then takes the highest and
        // lowest of all connections, so their order in the symbol does not matter.
        for (int i = 0; i < c; ++i) {
            const TPoint3D pt = connPoint(i);
            e.ConnPoints.push_back(pt);
            e.TopRailY = std::max(e.TopRailY, pt.Y);
            e.BottomRailY = std::min(e.BottomRailY, pt.Y);
        }
    }
    ArraySymbols.push_back(e);

    // Done once in a run, for the first top-level module with exactly two connection points; a
    // handle other than 0 shows that the supply symbol is already there.
    if (AutomationSupplyHandle == 0 && FEnv.Project->Tree.IsTopLevelModule(p.FHandle) &&
        e.ConnPoints.size() == 2) {
        const auto panelSymbol = SymbolByHandle(LayoutPageIndex, panel.FAutomationHandle);
        if (!panelSymbol)
            return false;
        const TDrawRect pr = SymbolRect(panelSymbol);
        if (!CheckSymbolFile(FEnv.Options->PathToSupplySymbol, true))
            return false;
        const TPoint3D pp = Position(panelSymbol);
        const auto u =
            safe::IKvnPage(layout).PlaceSymbol(pp.X, pp.Y, pp.Z, FEnv.Options->PathToSupplySymbol);
        if (!u)
            return false;
        const bool fromTop = FEnv.Project->Options.PowerDirection == 0;
        const TPoint3D& c0 = e.ConnPoints[0];
        const TPoint3D& c1 = e.ConnPoints[1];
        int x = 0;
        // Takes the x of the connection that faces the supply: the upper one when power comes from
        // the top, otherwise the lower one.
        if (fromTop)
            x = c0.Y > c1.Y ? c0.X : c1.X;
        else
            x = c1.Y < c0.Y ? c1.X : c0.X;
        int y = fromTop ? pr.Top : pr.Bottom;
        const int z = e.MyPosition.Z;
        const safe::IKvnSymbol us(u);
        us.SetXYZ(x, y, z);
        if (fromTop)
            us.Set_Direction(us.Get_Direction() + 1800);
        // The outline is measured after the symbol has been moved and turned, as turning changes
        // it. The correction then brings its edge level with the panel's: a panel top at 500000
        // and a symbol top at 512000 lower it by 12000.
        const TDrawRect ua = SymbolRect(u);
        y += fromTop ? pr.Top - ua.Top : pr.Bottom - ua.Bottom;
        us.SetXYZ(x, y, z);
        AutomationSupplyHandle = us.Get_Handle();
    }
    return true;
}

// ---- Names --------------------------------------------------------------------------------

void TPanelGeneration::SetSymbolNames()
{
    TPanelProject& project = *FEnv.Project;
    const String& prefix = FEnv.Options->VariableComponent;
    // Finds the placed symbol through the module places, which link the planned handle to the one
    // PlaceOneModule stored. Tree items and extras share this search; null when the handle has no
    // used place.
    const auto symbolOf = [&](int handle) -> KvnPtr<IKvnSymbol> {
        for (const auto& panel : project.Panels)
            for (const auto& row : panel->FModulePlaces)
                for (const TModulePlaces& p : row)
                    if (p.Used && p.FHandle == handle)
                        return SymbolByHandle(LayoutPageIndex, p.AutomationHandle);
        return nullptr;
    };
    const auto panelNameOf = [&](int handle) -> String {
        for (const auto& panel : project.Panels)
            for (const auto& row : panel->FModulePlaces)
                for (const TModulePlaces& p : row)
                    if (p.FHandle == handle)
                        return panel->FPanelNameInTabGenericName.isEmpty()
                                   ? panel->FPanelNameInTab
                                   : panel->FPanelNameInTabGenericName;
        return {};
    };
    const auto name = [&](const KvnPtr<IKvnSymbol>& s, const String& symbolName) {
        // The name is written and read back before the prefix rule is applied, so the rule works
        // on what the symbol really holds, and the value returned is the one it ended up with.
        SetSymbolName(s, prefix + symbolName);
        SetSymbolName(s, ApplyVariableComponentPrefix(SymbolName(s), prefix));
        return SymbolName(s);
    };
    // Starts at 1 because item 0 is the root of the tree and no module.
    for (int i = 1; i < project.Tree.Count(); ++i) {
        TItemData& item = project.Tree.Item(i);
        if (item.FPlaceStatus != TPlaceStatus::ps_Panel)
            continue;
        if (const auto s = symbolOf(item.FHandle))
            item.FAutomationName = name(s, item.FSymbolName);
    }
    for (TExtraLine& line : project.Extras) {
        TExtra& x = line.Extra;
        if (x.ExtraPlaceStatus != TExtraStatus::es_Placed)
            continue;
        if (const auto s = symbolOf(x.ExtraHandle))
            x.ExtraAutomationName = name(s, x.ExtraSymbolName);
    }
    if (const auto doc = ActiveDocument()) {
        // The second symbols are looked for on the active page, which has to be the layout page;
        // PlacePanels made it active.
        const auto page = safe::IKvnDocument(doc).Get_ActivePage();
        const safe::IKvnSymbols symbols(safe::IKvnPage(page).Get_Symbols());
        const int count = symbols.Get_Count();
        for (int i = 0; i < count; ++i) {
            const auto s = symbols.Get_Item(i);
            int n = 0;
            unsigned h = 0;
            // The marker name is what tells second symbols apart, so ordinary symbols are passed
            // over. This loop must follow the naming above, because it copies the main symbol's
            // final name.
            if (!ParseSecondSymbolMarker(SymbolName(s), n, h))
                continue;
            const auto main = SymbolByHandle(LayoutPageIndex, h);
            if (!main)
                continue;
            SetSymbolName(s, SymbolName(main));
            const TPoint3D m = Position(main);
            // Moves the second symbol to a set offset from its main symbol, replacing the place at
            // the cursor where PlaceOneModule put it.
            safe::IKvnSymbol(s).SetXYZ(m.X + FEnv.Options->SystemDataAdditionalModulePosX,
                                       m.Y + FEnv.Options->SystemDataAdditionalModulePosY, m.Z);
            if (const auto old = OldApp())
                safe::IApp(old).SetSymbolQuantity(
                    LayoutPageIndex, std::int32_t(safe::IKvnSymbol(s).Get_Handle()), double(n));
        }
    }
    if (!FEnv.Options->PanelNameReferenceDesignation)
        return;
    const auto locate = [&](const KvnPtr<IKvnSymbol>& s, int handle) {
        const String panelName = panelNameOf(handle);
        if (const auto t = NameText(s))
            if (const auto nt = t.Query<IKvnNameText>())
                safe::IKvnNameText(nt).Set_LocationID(panelName);
        // The stored names become panel name, separator and symbol name, "A1!$#!$F1" for F1 in
        // panel A1, while the symbol itself keeps its short name and carries the panel as its
        // location. This replaces the names stored by the first loops.
        return panelName + QStringLiteral("!$#!$") + SymbolName(s);
    };
    for (int i = 1; i < project.Tree.Count(); ++i) {
        TItemData& item = project.Tree.Item(i);
        if (item.FPlaceStatus != TPlaceStatus::ps_Panel)
            continue;
        if (const auto s = symbolOf(item.FHandle))
            item.FAutomationName = locate(s, item.FHandle);
    }
    for (TExtraLine& line : project.Extras) {
        TExtra& x = line.Extra;
        if (x.ExtraPlaceStatus != TExtraStatus::es_Placed)
            continue;
        if (const auto s = symbolOf(x.ExtraHandle))
            x.ExtraAutomationName = locate(s, x.ExtraHandle);
    }
}

} // namespace panel
