/*
 * Finishes a generated project in the host program's active document: it draws the component
 * function list and the dissipation table, places the CE labels and writes project data. Each step
 * builds its own TTarget, which holds the document, the drawing and the calls on pages. Pages are
 * addressed by index, so the steps copy a page at the point where it carries just what its copies
 * should share, and fill in the rest afterwards. A refused copy ends a step with an exception,
 * while a page too small for a single row gives a message and no table or list.
 * InstallGeneratedPageSteps hooks three of the steps into the environment.
 */
#include "GeneratedPages.h"

#include "PanelPages.h"
#include "PanelText.h"

#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <cmath>

namespace panel {

using namespace kvn;

namespace {

// The pieces of the generated project the steps work on.
struct TTarget {
    explicit TTarget(TPanelGeneration& g)
        : Env(g.Env()), Old(Env.App.Query<IApp>()),
          Doc(safe::IKvnApplication(Env.App).Get_ActiveDocument())
    {
        // The other methods use Old and Doc without a check, relying on this one.
        if (!Old || !Doc)
            throw EOleException(E_FAIL, QStringLiteral("No active project"));
        Handle = safe::IKvnDocument(Doc).Get_Handle();
        Drawing = safe::IKvnDocument(Doc).Get_Drawing();
    }
    // Looks the page up anew on each call, because an index can name a different page after a copy
    // or a deletion.
    KvnPtr<IKvnPage> PagePtr(int index) const
    {
        return safe::IKvnPages(safe::IKvnDrawing(Drawing).Get_Pages()).Get_Item(index);
    }
    safe::IKvnPage Page(int index) const { return safe::IKvnPage(PagePtr(index)); }
    safe::IKvnFigure Figure(int index) const
    {
        return safe::IKvnFigure(KvnPtr<IKvnFigure>(PagePtr(index)));
    }
    int PageCount() const
    {
        return safe::IKvnPages(safe::IKvnDrawing(Drawing).Get_Pages()).Get_Count();
    }
    // The box is not yet adjusted to the page's scale; ListBox and PlaceCELabels do that
    // themselves. The corners are passed as left, bottom, right, top, an order that differs from
    // the left, top, right, bottom of RectOf.
    TPageBox RawBox(int index) const
    {
        TPageBox b;
        safe::IApp(Old).GetPageBox(index, b.Left, b.Bottom, b.Right, b.Top);
        return InsideFrame(b);
    }
    // A copy the program refuses ends the step: the pages after it would be the wrong ones.
    void CopyPage(int index, int to) const
    {
        if (!safe::IApp(Old).CopyPage(Handle, Handle, index, to))
            throw EOleException(E_FAIL, QStringLiteral("The page %1 was not copied").arg(index));
    }
    // Repeated calls with the same index give equal copies as long as the page is not changed in
    // between: two calls for page 5 leave copies at 6 and 7.
    void CopyPageBehind(int index) const { CopyPage(index, index + 1); }
    String Text(int id) const { return Env.Text ? Env.Text(id) : IntToStr(id); }
    void Message(const String& text) const
    {
        if (Env.ShowMessage)
            Env.ShowMessage(text);
    }

    // Members are initialised in the order of declaration, and Old and Doc are both obtained
    // through Env, so Env has to stay first.
    const TGenerationEnv& Env;
    KvnPtr<IApp> Old;
    KvnPtr<IKvnDocument> Doc;
    KvnPtr<IKvnDrawing> Drawing;
    int Handle = 0;
};

// The list's state while it is drawn.
struct TListPen {
    // Y is the height of the next row and is lowered by Row. Row does not look for the end of the
    // page; whoever calls it has to check Y and advance PageIndex first.
    const TTarget& T;
    const TConfigOption& O;
    TCompFuncListLayout L;
    TPageBox Box;
    int PageIndex = 0;
    int Y = 0;

    KvnPtr<IKvnText> AddText(int x, const String& text, int limit, bool bold, int pen,
                             bool enlarge) const
    {
        const safe::IKvnTexts texts(T.Figure(PageIndex).Get_Texts());
        const auto added = texts.Add(TKvnPoint3D{x, Y, 0}, text);
        const safe::IKvnText t(added);
        const safe::IKvnTextFont font(t.Get_Font());
        font.Set_Name(O.CompFuncListFont);
        font.Set_Height(O.CompFuncListFontHeight);
        font.Set_Width(O.CompFuncListFontWidth);
        t.Set_Color(pen);
        // The limit is an x coordinate, not a width, as it is compared with the right edge of the
        // drawn text. Each candidate is put into the real text object to be measured, so the font
        // has to be set before this point.
        t.Set_Text(FitTextToLimit(text, limit, [&](const String& s) {
            t.Set_Text(s);
            TKvnRect r{};
            t.GetTextRect(1, r);
            return int(r.Right);
        }));
        if (bold)
            font.Set_Bold(true);
        if (enlarge) {
            font.Set_Height(int(font.Get_Height() * 1.3));
            font.Set_Width(int(font.Get_Width() * 1.3));
        }
        return added;
    }
    // Both texts stand at the same Y, which drops by one row distance afterwards. A gap of 5000
    // keeps the columns apart: with FuncX at 60000 a name may reach 55000. An empty function adds
    // no text object.
    void Row(const String& name, const String& function, bool bold, int pen, bool enlarge)
    {
        // The title (enlarged) has no function column beside it: it reaches to the box's right
        // edge, where it was cut to "Component functi...".
        AddText(L.NameX, name, enlarge ? Box.Right - 5000 : L.FuncX - 5000, bold, pen, enlarge);
        if (!function.isEmpty())
            AddText(L.FuncX, function, Box.Right - 5000, bold, pen, enlarge);
        Y -= O.CompFuncListDrawYDistance;
    }
};

// Brings the box into the units of the page's own drawing, so that pages of different scale can be
// compared and laid out alike.
TPageBox ListBox(const TTarget& t, int index)
{
    return MultiplyByInverseScale(t.RawBox(index), t.Page(index).Get_Scale());
}

// The first symbol of the page whose type's file name begins with "CE_".
KvnPtr<IKvnSymbol> CELabelOf(const TTarget& t, int pageIndex)
{
    const safe::IKvnSymbols symbols(t.Page(pageIndex).Get_Symbols());
    for (int i = 0; i < symbols.Get_Count(); ++i) {
        const auto symbol = symbols.Get_Item(i);
        const auto type = safe::IKvnSymbol(symbol).Get_LibType();
        // Just the file name is tested, so a folder in the type's name does not matter; the
        // comparison is case-sensitive. Symbols without a type are skipped.
        if (type && QFileInfo(safe::IKvnLibType(type).Get_Name())
                        .fileName()
                        .startsWith(QStringLiteral("CE_")))
            return symbol;
    }
    return {};
}

TDrawRect RectOf(const TKvnRect& r)
{
    return {r.Left, r.Top, r.Right, r.Bottom};
}

// Keeps references to the generation and the target, so it must not outlive either. The labels
// themselves are passed in, since PlaceCELabels moves on from one to the next.
class TLabels {
public:
    TLabels(TPanelGeneration& g, const TTarget& t) : FGen(g), FT(t) {}

    // Fields with other names keep their text. An index without a panel throws through at(). The
    // IP value is looked up by the panel's EAN and is left as it is when there is no lookup.
    void Fill(const KvnPtr<IKvnSymbol>& label, int panelIndex) const
    {
        const TMyPanel& panel = *FGen.Env().Project->Panels.at(size_t(panelIndex));
        const TConfigOption& o = *FGen.Env().Options;
        const safe::IKvnDatafields fields(safe::IKvnSymbol(label).Get_Datafields());
        for (int i = 0; i < fields.Get_Count(); ++i) {
            const safe::IKvnDatafield field(fields.Get_Item(i));
            const String name = field.Get_FieldName();
            if (name.compare(QStringLiteral("Manufactor"), Qt::CaseInsensitive) == 0)
                field.Set_Text(panel.FManufactor);
            else if (name.compare(QStringLiteral("PanelType"), Qt::CaseInsensitive) == 0)
                field.Set_Text(panel.FType);
            else if (name.compare(QStringLiteral("IP"), Qt::CaseInsensitive) == 0 &&
                     FGen.Env().Lookup)
                field.Set_Text(FGen.Env().Lookup->FieldValue(panel.FEan, o.Field(TFieldRole::IP),
                                                             QStringLiteral("-1")));
        }
    }
    static TPoint3D Position(const KvnPtr<IKvnSymbol>& label)
    {
        TPoint3D p;
        safe::IKvnSymbol(label).GetXYZ(p.X, p.Y, p.Z);
        return p;
    }
    static void Move(const KvnPtr<IKvnSymbol>& label, const TPoint3D& p)
    {
        safe::IKvnSymbol(label).SetXYZ(p.X, p.Y, p.Z);
    }
    // A copy of the label on its page, moved to p.
    KvnPtr<IKvnSymbol> Copy(const KvnPtr<IKvnSymbol>& label, int pageIndex, const TPoint3D& p) const
    {
        const TPoint3D at = Position(label);
        // The offset of 1000 is temporary, because Move sets the final place. The copy brings
        // along the field texts of its source, so the callers run Fill on it next.
        const int handle = safe::IApp(FT.Old).CopySymbol(FT.Handle, FT.Handle, pageIndex, pageIndex,
                                                         int(safe::IKvnSymbol(label).Get_Handle()),
                                                         at.X + 1000, at.Y + 1000, 0, 0);
        const auto copy = handle
                              ? safe::IKvnDrawing(FT.Drawing).GetSymbolFromHandle(pageIndex, handle)
                              : KvnPtr<IKvnSymbol>();
        if (!copy)
            throw EOleException(E_FAIL, QStringLiteral("The CE label was not copied"));
        Move(copy, p);
        return copy;
    }
    // Whether another symbol of the page (its last one not visited) stands where the label does.
    bool Collides(const KvnPtr<IKvnSymbol>& label, int pageIndex) const
    {
        const safe::IKvnSymbols symbols(FT.Page(pageIndex).Get_Symbols());
        const int n = symbols.Get_Count();
        const unsigned own = safe::IKvnSymbol(label).Get_Handle();
        const TPoint3D at = Position(label);
        for (int i = 0; i + 1 < n; ++i) {
            const auto other = symbols.Get_Item(i);
            // Positions must be equal to the unit; labels that merely overlap do not count. That
            // suits FreeSpot, which tries positions from a grid.
            if (safe::IKvnSymbol(other).Get_Handle() != own && Position(other) == at)
                return true;
        }
        return false;
    }
    // Tries the spots by moving the label itself. On success it already stands on the free one; on
    // failure it is left on the last spot tried, and the caller has to deal with it.
    bool FreeSpot(const KvnPtr<IKvnSymbol>& label, int pageIndex, const TPageBox& box, int w, int h,
                  int snap) const
    {
        TKvnRect r{};
        safe::IKvnSymbol(label).GetRect(0, r);
        for (const TPoint3D& p :
             CELabelGridPositions(RectOf(r), Position(label), box, w, h, snap)) {
            Move(label, p);
            if (!Collides(label, pageIndex))
                return true;
        }
        return false;
    }

private:
    TPanelGeneration& FGen;
    const TTarget& FT;
};

} // namespace

void DrawCompFuncList(TPanelGeneration& g)
{
    if (!g.GroundPlanePage && !g.SecondGroundPlanePage)
        return;
    const TTarget t(g);
    safe::IApp(t.Old).GetActiveProject();
    const bool hasSecond = bool(g.SecondGroundPlanePage);
    const TConfigOption& o = *g.Env().Options;
    const std::vector<TCompFuncRow> rows = CompFuncListRows(*g.Env().Project);
    int source = g.GroundPlanePageIndex;
    if (hasSecond && CompFuncListSource(int(rows.size()), ListBox(t, g.GroundPlanePageIndex),
                                        ListBox(t, g.SecondPlanePageIndex), o) == 1)
        source = g.SecondPlanePageIndex;
    // The list goes behind the last ground plane page whichever page serves as source: with the
    // planes at 3 and 4 it starts at 5, with a single plane at 3 it starts at 4.
    const int dest = (hasSecond ? g.SecondPlanePageIndex : g.GroundPlanePageIndex) + 1;
    const TPageBox box = ListBox(t, source);
    TListPen pen{t, o, CompFuncListLayout(box, o), box, dest, 0};
    // Checked before the first copy, so a refusal leaves the drawing without an extra page.
    if (pen.L.RowsPerPage == 0) {
        t.Message(Format(t.Text(TextPageHoldsNoRow), {t.Page(source).Get_PageNumber()}));
        return;
    }
    t.CopyPage(source, dest);

    // Title and column headings are drawn before the further copies are made, so each page of the
    // list carries them.
    pen.Y = pen.L.TitleY;
    pen.Row(t.Text(2000), {}, true, 9, true);
    // Row has already gone down one distance and this adds a second: with TitleY at 100000 and a
    // distance of 5000 the headings stand at 90000.
    pen.Y -= o.CompFuncListDrawYDistance;
    pen.Row(t.Text(2001), t.Text(2002), true, 9, false);
    for (int i = 1; i < CompFuncListPages(int(rows.size()), pen.L.RowsPerPage); ++i)
        t.CopyPageBehind(dest);
    // With the bottom at 10000 and a distance of 5000 the bound is 20000: a row at 20000 is still
    // drawn, one at 19999 opens the next page. This bound has to agree with RowsPerPage, from
    // which the number of copies was taken; otherwise PageIndex would run past the list's pages.
    const int lowest = box.Bottom + 2 * o.CompFuncListDrawYDistance;
    for (const TCompFuncRow& row : rows) {
        if (pen.Y < lowest) {
            t.Figure(pen.PageIndex).Set_Title(t.Text(2000));
            ++pen.PageIndex;
            pen.Y = pen.L.HeaderY - o.CompFuncListDrawYDistance;
        }
        pen.Row(row.Name, row.Function, false, 0, false);
    }
    // The loop titles a page when leaving it, so the last page, or the one page of an empty list,
    // gets its title here.
    t.Figure(pen.PageIndex).Set_Title(t.Text(2000));
}

void WriteProjectData(TPanelGeneration& g, const std::vector<TProjectDataPair>& pairs)
{
    const TTarget t(g);
    const safe::IKvnDrawing drawing(t.Drawing);
    for (const TProjectDataPair& pair : pairs) {
        // Read again for each pair, because the pair before may have added a name.
        const QVariant asked = drawing.Get_ProjectAskData();
        QStringList names;
        if (asked.userType() == qMetaTypeId<KvnArrayValue>()) {
            for (const QVariant& v : asked.value<KvnArrayValue>().Items)
                names << v.toString();
        } else {
            names = asked.toStringList();
        }
        int index = -1;
        for (int i = 0; i < names.size() && index < 0; ++i)
            if (names[i].compare(pair.LookFor, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0) {
            // A new name goes to the end, so the indexes of the existing ones stay valid: for
            // names A and B a missing C gets index 2, and all three are written back. The value is
            // addressed by this index, which is why the names have to be set first.
            index = int(names.size());
            names << pair.LookFor;
            KvnArrayValue array;
            for (const String& name : names)
                array.Items << name;
            drawing.Set_ProjectAskData(QVariant::fromValue(array));
        }
        drawing.Set_ProjectUserData(index, pair.ReplaceWith);
    }
}

// The first CE label found is the template for all others. Without panels it is deleted. Label
// sheets 1 and 2 get a page for each panel with eight equal labels, two to four panels share one
// page around its centre, and more are spread over a grid on as many pages as needed.
void PlaceCELabels(TPanelGeneration& g)
{
    const TTarget t(g);
    KvnPtr<IKvnSymbol> label;
    int page = 0;
    for (; page + 1 < t.PageCount() && !label; ++page)
        label = CELabelOf(t, page);
    if (!label)
        return;
    // The loop's increment ran once more after the hit: a label found on page 2 leaves page at 3.
    --page;
    TKvnRect typeRect{};
    safe::IKvnLibType(safe::IKvnSymbol(label).Get_LibType()).GetRect(32, typeRect);
    // The sum is the true width for a type whose rectangle spans its origin: -3000 and 5000 give
    // 8000. The height works the same way.
    const int w = std::abs(typeRect.Left) + std::abs(typeRect.Right);
    const int h = std::abs(typeRect.Top) + std::abs(typeRect.Bottom);
    const int n = int(g.Env().Project->Panels.size());
    const TLabels labels(g, t);
    if (n == 0) {
        safe::IKvnSymbol(label).Delete();
        return;
    }
    const int sheet = g.Env().Project->Options.LabelArkIndex;
    if (sheet == 1 || sheet == 2) {
        std::array<TPoint3D, 8> positions{};
        CELabelSheetPositions(sheet, positions);
        // Copied before anything is moved, filled or added, so each page starts with the single
        // template label that CELabelOf finds below.
        for (int i = 1; i < n; ++i)
            t.CopyPageBehind(page);
        for (int i = 0; i < n; ++i, ++page) {
            if (i > 0)
                label = CELabelOf(t, page);
            if (!label)
                break;
            labels.Move(label, positions[0]);
            labels.Fill(label, i);
            for (int k = 1; k < 8; ++k) {
                // Each label is copied from the one before it, so together with the template there
                // are eight on the page.
                label = labels.Copy(label, page, positions[size_t(k)]);
                labels.Fill(label, i);
            }
        }
        return;
    }
    const auto prefs = safe::IKvnDrawing(t.Drawing).Get_Preferences();
    const int snap = prefs ? safe::IKvnDrawingPreferences(prefs).Get_GrpNormalSnap() : 0;
    safe::IApp(t.Old).GetActiveProject();
    TPageBox box = t.RawBox(page);
    // A scale of 0.5 turns 10000 into 20000. A scale of zero would divide by zero, so the box then
    // stays as it was read.
    if (const float scale = t.Page(page).Get_Scale(); scale != 0) {
        for (int* v : {&box.Left, &box.Bottom, &box.Right, &box.Top})
            *v = int(double(*v) / double(scale));
    }
    // A single panel is done with this: its label stays where the template had it.
    labels.Fill(label, 0);
    if (n == 1)
        return;
    if (n <= 4) {
        TKvnRect r{};
        safe::IKvnSymbol(label).GetRect(32, r);
        const TPoint3D p0 = CentreCELabelPosition(RectOf(r), labels.Position(label), box, snap);
        const std::vector<TPoint3D> places = SmallCELabelPositions(n, p0, w, h, snap);
        labels.Move(label, places[0]);
        for (int i = 1; i < n; ++i) {
            label = labels.Copy(label, page, places[size_t(i)]);
            labels.Fill(label, i);
        }
        return;
    }
    const int extra = CELabelExtraPages(n, CELabelsPerPage(box, snap, w, h));
    for (int i = 0; i < extra; ++i)
        t.CopyPageBehind(page);
    // A spare copy of the label page, taken whenever the labels outrun the planned pages.
    int spare = page + extra + 1;
    // With the label on page 5 and two extra pages, labels are planned for 5 to 7 and the spare
    // lies at 8. It is taken while the page still holds one label, so it can serve as a fresh page
    // later.
    t.CopyPage(page, spare);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            // The copy first lies on top of the previous label; FreeSpot then moves it to a place
            // of its own.
            label = labels.Copy(label, page, labels.Position(label));
            labels.Fill(label, i);
        }
        bool freshPage = false;
        while (!labels.FreeSpot(label, page, box, w, h, snap)) {
            // A label that finds no place on a page of its own finds none on any other.
            if (freshPage)
                break;
            freshPage = true;
            // The label that found no room is dropped, and the one already on the next page takes
            // over its panel.
            safe::IKvnSymbol(label).Delete();
            // On reaching the spare, that page is put to use and an untouched copy of it becomes
            // the new spare: page 8 is filled and 9 is kept.
            if (++page == spare)
                t.CopyPageBehind(spare++);
            label = CELabelOf(t, page);
            if (!label)
                throw EOleException(E_FAIL, QStringLiteral("No CE label on page %1").arg(page));
            // The label of a copied page still shows the first panel's data, as that was filled in
            // before the copies were made.
            labels.Fill(label, i);
        }
    }
    t.Page(spare).Delete();
}

namespace {

// Texts of a table measured or drawn in a symbol type.
struct TTableFigure {
    safe::IKvnFigure Figure;
    const TConfigOption& O;
    int FontWidth = 0;

    // Returns the right edge of the drawn text, which the measuring pass uses as a width.
    // Coordinates are those of the symbol type, not of a page.
    int AddText(int x, int y, const String& text, bool bold) const
    {
        const safe::IKvnText t(safe::IKvnTexts(Figure.Get_Texts()).Add(TKvnPoint3D{x, y, 0}, text));
        const safe::IKvnTextFont font(t.Get_Font());
        font.Set_Name(O.StringGridDrawFont);
        font.Set_Height(O.StringGridDrawFontHeight);
        font.Set_Width(FontWidth);
        if (bold)
            font.Set_Bold(true);
        TKvnRect r{};
        t.GetTextRect(1, r);
        return r.Right;
    }
    void AddLine(int x1, int x2, int y, bool thick) const
    {
        const safe::IKvnLine line(safe::IKvnLines(Figure.Get_Lines()).Add());
        line.AddPoint(x1, y, 0);
        line.AddPoint(x2, y, 0);
        line.Set_PenWidth(thick ? 500 : 250);
        line.Set_LineStyle(thick ? 0 : 9);
    }
};

safe::IKvnFigure FigureOf(const KvnPtr<IKvnLibType>& type)
{
    return safe::IKvnFigure(type.Query<IKvnFigure>());
}

// The rows with the type and description columns cut.
std::vector<QStringList> CutRows(std::vector<QStringList> rows, int typeCut, int descriptionCut)
{
    // Column 1 holds the type and column 2 the description; a cut of zero or less leaves its
    // column alone.
    for (const auto& [column, cut] : {std::pair{1, typeCut}, std::pair{2, descriptionCut}}) {
        if (cut <= 0)
            continue;
        QStringList texts;
        // value() gives an empty text for a row that is too short, so texts keeps one entry for
        // each row and the indexes match when writing back.
        for (const QStringList& row : rows)
            texts << row.value(column);
        CutColumnTexts(texts, cut);
        for (size_t r = 0; r < rows.size(); ++r)
            if (column < rows[r].size())
                rows[r][column] = texts[int(r)];
    }
    return rows;
}

} // namespace

// Replaces the first cell of a row by the location and name of its placed symbol. The cell leads
// there in two steps: it gives an item handle, and the module place with that handle gives the
// symbol's handle. A row for which either step fails keeps its cell.
std::vector<QStringList> DesignatedDissipationRows(TPanelGeneration& g,
                                                   std::vector<QStringList> rows)
{
    const TTarget t(g);
    const TPanelProject& project = *g.Env().Project;
    const String extraMark = t.Text(423);
    const auto symbolHandle = [&](int itemHandle) -> unsigned {
        for (const auto& panel : project.Panels)
            for (const auto& row : panel->FModulePlaces)
                for (const TModulePlaces& p : row)
                    if (p.Used && p.FHandle == itemHandle)
                        return p.AutomationHandle;
        return 0;
    };
    const safe::IKvnDrawing drawing(t.Drawing);
    // Row 0 holds the column headings and is skipped.
    for (size_t r = 1; r < rows.size(); ++r) {
        if (rows[r].isEmpty() || rows[r][0].isEmpty())
            continue;
        const String cell = rows[r][0];
        bool isIndex = false;
        const int node = cell.toInt(&isIndex);
        int itemHandle = 0;
        if (isIndex) {
            if (node > 0 && node < project.Tree.Count())
                itemHandle = project.Tree.Item(node).FHandle;
        } else if (cell.endsWith(extraMark)) {
            // If the mark were "x", the cell "3x" would mean Extras[2]. Text that is no number
            // converts to 0 and is ruled out by the range check.
            const int n = cell.left(cell.size() - extraMark.size()).toInt();
            if (n >= 1 && n <= int(project.Extras.size()))
                itemHandle = project.Extras[size_t(n - 1)].Extra.ExtraHandle;
        }
        const unsigned handle = itemHandle ? symbolHandle(itemHandle) : 0;
        // A module without a placed symbol keeps its row number.
        const auto symbol =
            handle ? drawing.GetSymbolFromHandle(-1, std::int32_t(handle)) : KvnPtr<IKvnSymbol>();
        if (!symbol)
            continue;
        const auto texts = safe::IKvnSymbol(symbol).Get_SymbolTexts();
        const auto name = texts ? safe::IKvnSymbolTexts(texts).Get_NameText() : nullptr;
        if (!name)
            continue;
        rows[r][0] = safe::IKvnNameText(name).Get_LocationID() +
                     safe::IKvnText(name.Query<IKvnText>()).Get_Text();
    }
    return rows;
}

void CreatePowerDissipationPage(TPanelGeneration& g, const TDissipationTable& source)
{
    TDissipationTable table = source;
    table.Rows = DesignatedDissipationRows(g, std::move(table.Rows));
    if (table.Rows.empty())
        return;
    const TTarget t(g);
    const TConfigOption& o = *g.Env().Options;
    // A negative page index stands for the last page of the drawing.
    const int index = table.PageIndex >= 0 ? table.PageIndex : t.PageCount() - 1;
    const safe::IKvnPage page = t.Page(index);
    page.Set_PageType(0);
    page.Set_PageFunction(1);
    // Set before the box is read: at scale 1 the box can be used as it is, without the conversion
    // ListBox makes.
    page.Set_Scale(1.0f);
    const TPageBox box = t.RawBox(index);
    const int xd = o.StringGridDrawXDistance, yd = o.StringGridDrawYDistance;
    const int rowsPerPage = DissipationRowsPerPage(int(table.Rows.size()), box.Top, box.Bottom, yd);
    if (rowsPerPage <= 0) {
        t.Message(Format(t.Text(TextPageHoldsNoRow), {page.Get_PageNumber()}));
        return;
    }
    const safe::IKvnLibTypes types(safe::IKvnDrawing(t.Drawing).Get_LibTypes());
    // This type is used for measuring and is not placed on a page. Texts of earlier passes pile up
    // in it without harm, since each text is measured by its own rectangle.
    const TTableFigure scratch{
        FigureOf(types.Add(QStringLiteral("TempPDSymbol"))), o,
        DissipationFontWidth(o.StringGridDrawFontWidth, o.StringGridDrawFontHeight)};
    // Column starts and the width W after the last column.
    const auto measure = [&](const std::vector<QStringList>& rows, std::vector<int>& starts) {
        starts.clear();
        int x = 0, columns = 0;
        for (const QStringList& row : rows)
            columns = std::max(columns, int(row.size()));
        // A column starts one distance behind the widest text of the one before. With xd at 3000,
        // texts ending at 8000 put the next column at 11000; if that one ends at 20000, the result
        // is 23000. Row 0 is measured in bold because it is drawn in bold.
        for (int c = 0; c < columns; ++c) {
            starts.push_back(x);
            int right = x;
            for (size_t r = 0; r < rows.size(); ++r)
                right = std::max(
                    right, scratch.AddText(x, -38000 - int(r) * yd, rows[r].value(c), r == 0));
            x = right + xd;
        }
        return x;
    };
    std::vector<int> starts;
    int typeCut = 0, descriptionCut = 0;
    std::vector<QStringList> rows = table.Rows;
    int width = measure(rows, starts);
    // With xd at 3000, a width of 190000 and a right edge of 180000 the overflow is 16000.
    // Descriptions are shortened first, types just when that is not enough. Both cuts start from
    // the full rows, and each is followed by a new measurement because the column starts shift.
    if (int overflow = 2 * xd + width - box.Right; overflow > 0) {
        descriptionCut = DissipationCut(overflow, scratch.FontWidth);
        rows = CutRows(table.Rows, 0, descriptionCut);
        width = measure(rows, starts);
        if (overflow = 2 * xd + width - box.Right; overflow > 0) {
            typeCut = DissipationCut(overflow, scratch.FontWidth);
            rows = CutRows(table.Rows, typeCut, descriptionCut);
            width = measure(rows, starts);
        }
    }
    const std::vector<int> pageStarts = DissipationPageStarts(int(rows.size()) - 1, rowsPerPage);
    // The copies are made before a symbol is placed, so no table is duplicated onto them.
    for (size_t i = 1; i < pageStarts.size(); ++i)
        t.CopyPageBehind(index);
    for (size_t p = 0; p < pageStarts.size(); ++p) {
        const int first = pageStarts[p];
        const bool last = p + 1 == pageStarts.size();
        const int end = last ? int(rows.size()) : pageStarts[p + 1];
        // The first row's number makes the type name distinct for each page: pages starting at
        // rows 1 and 41 get the endings 1 and 41.
        const auto type = types.Add(QStringLiteral("SymbolPowerDissipation") + IntToStr(first));
        const TTableFigure f{FigureOf(type), o, scratch.FontWidth};
        const int titleRight = f.AddText(0, 0, t.Text(402).toUpper(), true);
        f.AddLine(0, titleRight + 1500, -900, true);
        // Lines stand 5000 apart from -5000 on, and from the fifth on they are indented further.
        // The headings are fixed at -38000, so the seventh line at -35000 is the last above them.
        for (int k = 0; k < table.Lines.size(); ++k)
            f.AddText(k < 4 ? 1500 : 3000, -5000 * (k + 1), table.Lines[k], false);
        for (size_t c = 0; c < starts.size(); ++c)
            f.AddText(starts[c], -38000, rows[0].value(int(c)), true);
        // Counted from the page's own first row: with yd at 5000 and first at 41, row 41 stands at
        // -43000 and row 42 at -48000.
        for (int r = first; r < end; ++r)
            for (size_t c = 0; c < starts.size(); ++c)
                f.AddText(starts[c], -38000 - (r - first + 1) * yd, rows[size_t(r)].value(int(c)),
                          false);
        // The width includes a trailing column distance, which is taken off before the rule is
        // drawn 3000 past the text: 204000 with xd at 4000 gives 203000.
        for (const TDissipationRule& rule : DissipationRules(end - first, yd, last))
            f.AddLine(0, width - xd + 3000, rule.Y, rule.Thick);
        const auto symbol = safe::IKvnSymbols(t.Page(index + int(p)).Get_Symbols()).Add(type);
        safe::IKvnSymbol(symbol).SetXYZ(box.Left + 2500, box.Top - 10000, 0);
    }
}

void InstallGeneratedPageSteps(TGenerationEnv& env,
                               std::function<std::vector<TProjectDataPair>()> pairs)
{
    env.DrawCompFuncList = [](TPanelGeneration& g) { DrawCompFuncList(g); };
    // The pairs are asked for when the step runs, not now, so they reflect the values of that
    // moment. Without a source the environment keeps whatever step it already has.
    if (pairs)
        env.WriteProjectData = [pairs = std::move(pairs)](TPanelGeneration& g) {
            WriteProjectData(g, pairs());
        };
    env.PlaceCELabels = [](TPanelGeneration& g) { PlaceCELabels(g); };
}

} // namespace panel
