/*
 * Puts modules and extras on the rows of a panel, from the dropped texts to the drawn layout. An
 * item and the places it covers are tied by its handle, so placing, replacing and deleting change
 * both the item's status and the places. IsPlaceRunFree and RailDropTarget tell whether a run of
 * places can be taken; WriteModulePlaces writes one without asking. AutoPlaceModules combines test
 * and writing for items not yet placed, and PanelLayoutDrawing reads the places back as
 * rectangles.
 */
#include "PanelPlacement.h"

#include <algorithm>

namespace panel {

// One module takes two places, so "1.5" gives 3. A fraction of a place is rounded up, "1.2" to 3,
// so the module gets no fewer places than it covers; a negative width gives 0.
int ModuleWidthInPlaces(const String& modules)
{
    return std::max(0, CeilToInt(DecimalTextToFloat(NormalizeDecimalSeparator(modules)) * 2));
}

// Keeps what follows the first dash: "10-16" gives "16". A text that ends in a dash has no upper
// value and comes back whole.
String AmpsWithoutRange(const String& amps)
{
    const int dash = amps.indexOf(u'-');
    if (dash < 0 || amps.endsWith(u'-'))
        return amps;
    return amps.mid(dash + 1);
}

String DroppedDescription(const TDroppedTexts& t, const std::function<String(int)>& text)
{
    QStringList fields{t.Function, t.Manufacturer, t.Amps, t.Description, t.Ean};
    // No second module chosen: no fields of bare labels.
    if (t.HasSecond && !t.SecondEan.isEmpty()) {
        fields << text(54) + t.SecondEan << text(53) + t.SecondAmps + QStringLiteral("A")
               << text(56) + t.SecondType;
    }
    return fields.join(FieldSeparator);
}

// The node keeps its handle, by which its places are found. Places whose run is as long as the new
// width take over the new data and make the item placed again; others are emptied. A module of 2
// places replaced by one of 4 therefore leaves the panel and stays in preview.
void ReplaceWithDroppedModule(TPanelProject& project, int node, const TDroppedModule& m)
{
    TItemData& item = project.Tree.Item(node);
    item.FDescription = m.Description;
    item.FPictureFileName = m.Picture;
    item.FArticle = m.Ean;
    item.FPhasesSetup = m.PhasesSetup;
    item.FRefAmps = item.FORGRefAmps = NormalizeDecimalSeparator(m.Amps);
    item.FModuleWidth = m.Width;
    item.FCompType = m.CompType;
    item.F2Article = m.SecondEan;
    item.F2Amp = item.F2OrgAmp = NormalizeDecimalSeparator(m.SecondAmps);
    item.F2TypeDesc = m.SecondType;
    item.FSymbolName = m.SymbolName;
    item.FCalcCode = m.CalcCode;
    // Without a second article its calculation code is dropped too.
    item.F2CalcCode = m.SecondEan.isEmpty() ? String() : m.SecondCalcCode;
    // An item with an added picture keeps its present function text.
    if (item.FAddedPicture.isEmpty())
        item.FCompFunktionText = m.FunctionText;
    item.FRect = {};
    item.FLane = -1;
    item.FLevel = -1;
    item.FMiddleTop = {};
    item.FMiddleBottom = {};
    // Has to come before the loop, which raises the status to ps_Panel when a fitting place is
    // found.
    item.FPlaceStatus = TPlaceStatus::ps_Preview;
    for (auto& panel : project.Panels)
        for (int r = 0;
             r < panel->FNumberOfRows && r < static_cast<int>(panel->FModulePlaces.size()); ++r)
            for (int c = 0; c < static_cast<int>(panel->FModulePlaces[r].size()); ++c) {
                TModulePlaces& place = panel->FModulePlaces[r][c];
                if (place.FHandle != item.FHandle)
                    continue;
                if (place.ModLength == m.Width) {
                    place.Article = m.Ean;
                    place.SecondArticle = m.SecondEan;
                    place.PicShown = m.Picture;
                    item.FPlaceStatus = TPlaceStatus::ps_Panel;
                } else
                    panel->ClearModulePlace(r, c);
            }
}

// The handle comes from the caller and has to be one that no other item holds, as NewItemHandle
// gives, because places are matched to items by it. Ownership of the new item passes to the tree
// call.
int AddDroppedModule(TPanelProject& project, int parent, const TDroppedModule& m, int handle)
{
    TItemData::TArgs a;
    a.Handle = handle;
    a.Article = m.Ean;
    a.Description = m.Description;
    a.PictureFileName = m.Picture;
    a.ModuleWidth = m.Width;
    a.PhaseStr = m.PhasesSetup;
    a.Amps = NormalizeDecimalSeparator(m.Amps);
    a.CompType = m.CompType;
    a.The2Article = m.SecondEan;
    a.The2Amp = NormalizeDecimalSeparator(m.SecondAmps);
    a.The2TypeDesc = m.SecondType;
    a.AddedCompFunktionText = m.FunctionText;
    a.CalcCode1 = m.CalcCode;
    a.CalcCode2 = m.SecondCalcCode;
    a.SymbolName = m.SymbolName;
    return project.Tree.AddChild(parent, std::make_unique<TItemData>(a));
}

// Puts a number in place of the first "?" and reserves the result in Used, so the next call on the
// same set moves on. With "-" as VariableComponent the template "Q" becomes "-Q?", and if "-Q1" is
// taken the result is "-Q2".
String MakeUniqueName(QSet<String>& Used, String Template, const String& VariableComponent)
{
    if (!Template.contains(u'?'))
        Template += u'?';
    if (Template.left(1) != VariableComponent)
        Template.prepend(VariableComponent);
    const int mark = Template.indexOf(u'?');
    String candidate;
    for (int i = 1; i <= 1000; ++i) {
        // replace changes its string in place, so each try needs a fresh copy that still has the
        // "?".
        candidate = String(Template).replace(mark, 1, String::number(i));
        if (!Used.contains(candidate)) {
            Used.insert(candidate);
            return candidate;
        }
    }
    return candidate;
}

QStringList CollectSymbolNames(const TPanelProject& project)
{
    QStringList names;
    for (int i = 1; i < project.Tree.Count(); ++i)
        names << project.Tree.Item(i).FSymbolName;
    for (const TExtraLine& e : project.Extras)
        names << e.Extra.ExtraSymbolName;
    return names;
}

// A line holds a function text, the separator and the reference. The first line whose left part
// equals Text exactly wins, and no match gives an empty text. With a leading DefineExtras removed,
// a text finds the same line as one without it.
String RefIDForFunction(String Text, const String& DefineExtras, const QStringList& GroupRefIDs)
{
    if (!DefineExtras.isEmpty() && Text.startsWith(DefineExtras))
        Text.remove(0, DefineExtras.size());
    static const String separator = QStringLiteral(";;;;;");
    for (const String& line : GroupRefIDs) {
        const int at = line.indexOf(separator);
        if (at >= 0 && line.left(at) == Text)
            return line.mid(at + separator.size());
    }
    return String();
}

// First gathers the names that are taken, then numbers the chosen template against them. SkipExtra
// is an index into Extras whose own name must not block the new one; -1 skips none.
String MakeSymbolName(const TPanelProject& project, const String& SymbolFile,
                      const String& CompFunctionText, const TSymbolNaming& naming, int SkipExtra)
{
    QSet<String> used;
    const auto take = [&](const String& name, const String& article) {
        if (!name.isEmpty()) {
            used.insert(name);
            return;
        }
        // Its name is not written yet, but the one its symbol would give is taken.
        const std::optional<String> text =
            naming.ArticleNameText ? naming.ArticleNameText(article) : std::nullopt;
        // Only the insertion into used counts, the returned name is dropped. Two unnamed items
        // whose article gives "Q" reserve "-Q1" and "-Q2", so a new one with that template becomes
        // "-Q3".
        MakeUniqueName(used, text.value_or(String()), naming.VariableComponent);
    };
    for (int i = 1; i < project.Tree.Count(); ++i)
        take(project.Tree.Item(i).FSymbolName, project.Tree.Item(i).FArticle);
    for (int i = 0; i < static_cast<int>(project.Extras.size()); ++i)
        if (i != SkipExtra)
            take(project.Extras[i].Extra.ExtraSymbolName, project.Extras[i].Extra.ExtraArticle);

    const std::optional<String> nameText =
        naming.SymbolNameText ? naming.SymbolNameText(SymbolFile) : std::nullopt;
    String templ;
    // A text from the symbol is used as it is, and an empty one falls back to the function's
    // reference. DefaultRefID steps in only when there is no text at all. If the template stays
    // empty, MakeUniqueName numbers the bare VariableComponent.
    if (nameText && !nameText->isEmpty())
        templ = *nameText;
    else {
        templ = RefIDForFunction(CompFunctionText, naming.DefineExtras, naming.GroupRefIDs);
        if (!nameText && templ.isEmpty())
            templ = naming.DefaultRefID;
    }
    return MakeUniqueName(used, templ, naming.VariableComponent);
}

// Draws until a number turns up that neither the tree, root included, nor the extras hold. Adding
// 1 keeps 0 out for draws from 0 upwards; RailDropTarget reads a handle of 0 as no own module. The
// draws have to vary, or a taken number would come back for ever.
int NewItemHandle(const TPanelProject& project, const std::function<int()>& draw)
{
    QSet<int> used;
    for (int i = 0; i < project.Tree.Count(); ++i)
        used.insert(project.Tree.Item(i).FHandle);
    for (const TExtraLine& e : project.Extras)
        used.insert(e.Extra.ExtraHandle);
    int handle = 0;
    do {
        handle = 1 + draw();
    } while (used.contains(handle));
    return handle;
}

// The run has to lie wholly inside the row. An empty run counts as free before the row is even
// looked up; otherwise a row out of range makes at() throw.
bool IsPlaceRunFree(const TMyPanel& panel, int Row, int Count, int FirstPlace)
{
    if (Count <= 0)
        return true;
    const std::vector<TModulePlaces>& places = panel.FModulePlaces.at(Row);
    if (FirstPlace < 0 || FirstPlace + Count > static_cast<int>(places.size()))
        return false;
    for (int p = FirstPlace; p < FirstPlace + Count; ++p)
        if (places[p].Used)
            return false;
    return true;
}

// Every place of the run repeats the module's data and the full length, and PlaceStatusAt gives it
// its part in the run. What stood there is overwritten, so callers test the run first. A place
// past the row's end throws after the earlier ones have been written.
void WriteModulePlaces(TMyPanel& panel, int Row, int FirstPlace, int Count,
                       const TModulePlaces& module)
{
    std::vector<TModulePlaces>& places = panel.FModulePlaces.at(Row);
    for (int p = FirstPlace; p < FirstPlace + Count; ++p) {
        TModulePlaces& place = places.at(p);
        place.Used = true;
        place.ModLength = Count;
        place.Article = module.Article;
        place.SecondArticle = module.SecondArticle;
        place.FHandle = module.FHandle;
        place.PicShown = module.PicShown;
        place.Status = PlaceStatusAt(Count, FirstPlace, p);
    }
}

// Index counts in Extras when IsExtra is set, else it is a tree node. The run is not tested here;
// AutoPlaceModules does that before the call. For an extra, SecondArticle stays at its default.
void PlaceItemInRow(TPanelProject& project, int PanelIndex, int Row, bool IsExtra, int Index,
                    int Count, int FirstPlace)
{
    TMyPanel& panel = *project.Panels.at(PanelIndex);
    TModulePlaces module;
    if (IsExtra) {
        TExtra& extra = project.Extras.at(Index).Extra;
        module.Article = extra.ExtraArticle;
        module.FHandle = extra.ExtraHandle;
        module.PicShown = extra.ExtraPicture;
        extra.ExtraPlaceStatus = TExtraStatus::es_Placed;
    } else {
        TItemData& item = project.Tree.Item(Index);
        module.Article = item.FArticle;
        module.SecondArticle = item.F2Article;
        module.FHandle = item.FHandle;
        module.PicShown = item.FPictureFileName;
        item.FPlaceStatus = TPlaceStatus::ps_Panel;
    }
    WriteModulePlaces(panel, Row, FirstPlace, Count, module);
}

// FromPlace has to be the module's leftmost place, since n places are cleared from there to the
// right. The target is not tested, and a move onto the same place changes nothing.
bool MovePlacedModule(TMyPanel& panel, int FromRow, int FromPlace, int Row, int FirstPlace)
{
    if (FromRow == Row && FromPlace == FirstPlace)
        return false;
    // A copy, not a reference: when the old and new runs overlap, writing may change the place
    // that was read.
    const TModulePlaces source = panel.FModulePlaces.at(FromRow).at(FromPlace);
    const int n = source.ModLength;
    WriteModulePlaces(panel, Row, FirstPlace, n, source);
    for (int p = FromPlace; p < FromPlace + n; ++p) {
        // A module of 3 moved from place 4 to 5 in its row now holds 5 to 7, so only 4 is cleared.
        // Without this test its new places 5 and 6 would be emptied.
        const bool overwritten = FromRow == Row && p >= FirstPlace && p < FirstPlace + n;
        if (!overwritten)
            panel.ClearModulePlace(FromRow, p);
    }
    return true;
}

// The item's status goes back even if no place is cleared; the result speaks of the places alone.
// Place is expected to be the module's first, because the run is measured to the right from it.
bool DeleteFromPanel(TPanelProject& project, TMyPanel& panel, int Row, int Place, int Handle)
{
    const int node = project.Tree.IndexOfHandle(Handle);
    if (node > 0)
        project.Tree.Item(node).FPlaceStatus = TPlaceStatus::ps_Preview;
    for (TExtraLine& e : project.Extras)
        if (e.Extra.ExtraHandle == Handle)
            e.Extra.ExtraPlaceStatus = TExtraStatus::es_NotPlaced;
    std::vector<TModulePlaces>& places = panel.FModulePlaces.at(Row);
    // Fixed before the loop, so clearing the first place cannot shorten the run; the row's size
    // caps it.
    const int end = std::min(static_cast<int>(places.size()), Place + places.at(Place).ModLength);
    bool cleared = false;
    for (int p = Place; p < end; ++p)
        if (places[p].FHandle == Handle) {
            panel.ClearModulePlace(Row, p);
            cleared = true;
        }
    return cleared;
}

// Finds the free gap at the cursor and lays the module against its nearer edge. With 8 places 10
// wide, 1 and 6 occupied, a cursor at 25 is in the gap from 20 to 59 and nearer the left, so the
// module starts at place 2. At 50 the right edge is nearer, and a width of 3 starts at 5 - 3 + 1 =
// 3.
TRailTarget RailDropTarget(const std::vector<TModulePlaces>& row, int CursorX, int PlaceWidth,
                           int Width, int OwnHandle)
{
    TRailTarget t;
    const int count = static_cast<int>(row.size());
    if (PlaceWidth <= 0 || count == 0)
        return t;
    // The dragged module's own places count as free, so it can be shifted by less than its width.
    // With OwnHandle 0 each used place blocks.
    const auto occupied = [&](int j) {
        return row[j].Used && (OwnHandle == 0 || row[j].FHandle != OwnHandle);
    };
    // With an odd place width the cursor can lie past the last place: it is the last place.
    const int i = std::clamp(CursorX / PlaceWidth, 0, count - 1);
    int d = 0;
    for (int j = i; j >= 0; --j)
        if (occupied(j)) {
            d = j + 1;
            break;
        }
    // For a cursor inside an occupied place f stays -1 and d is the place behind it, so the marker
    // goes left and the drop is tried right after that module.
    int f = -1;
    for (int j = i; j < count && !occupied(j); ++j)
        f = j;
    const int left = d * PlaceWidth, right = (f + 1) * PlaceWidth - 1;
    int marker = right;
    if (left < CursorX && CursorX < right)
        marker = CursorX - left < right - CursorX ? left : right;
    else if (CursorX < left)
        marker = left;
    if (marker != left)
        d = f - Width + 1;
    // Set before the checks, so a refused drop still reports its edge.
    t.MarkerX = marker;
    if (d < 0 || d + Width - 1 >= count)
        return t;
    // The gap can be narrower than the module, so the whole run is tested.
    for (int p = d; p < d + Width; ++p)
        if (occupied(p))
            return t;
    t.Accepted = true;
    t.FirstPlace = d;
    return t;
}

namespace {

int ColumnsOf(const TMyPanel& panel)
{
    // "n:0" rows would divide by zero: one column.
    return std::max(1, panel.FColumnsOfRows);
}

// Rounded down, hence 0 when a panel has fewer rows than columns.
int RowsPerColumn(const TMyPanel& panel)
{
    return panel.FNumberOfRows / ColumnsOf(panel);
}

} // namespace

// Rows are numbered down one column and on into the next: with six rows in two columns the right
// one begins at row 3.
int AutoPlaceTopRightRow(const TMyPanel& panel)
{
    return ColumnsOf(panel) == 1 ? 0 : RowsPerColumn(panel);
}

// For six rows in two columns this is row 2. A panel without rows gives 0 rather than -1.
int AutoPlaceBottomLeftRow(const TMyPanel& panel)
{
    const int row = ColumnsOf(panel) == 1 ? panel.FNumberOfRows - 1 : RowsPerColumn(panel) - 1;
    return std::max(0, row);
}

// Takes the unplaced tree items, then the unplaced extras, and searches on from where the last one
// went. Direction names the starting corner: 1 top left, 2 top right, 3 bottom left, 4 bottom
// right; 2 and 4 fill rows from the right. The result is the number placed, 0 for an unusable
// panel or direction.
int AutoPlaceModules(TPanelProject& project, int PanelIndex, int Direction)
{
    if (PanelIndex < 0 || PanelIndex >= static_cast<int>(project.Panels.size()) || Direction < 1 ||
        Direction > 4)
        return 0;
    TMyPanel& panel = *project.Panels[PanelIndex];
    const int rows = std::min(panel.FNumberOfRows, static_cast<int>(panel.FModulePlaces.size()));
    if (rows <= 0 || panel.FModulePlaces[0].empty())
        return 0;
    const int W = static_cast<int>(panel.FModulePlaces[0].size());
    const int columns = ColumnsOf(panel), R = RowsPerColumn(panel);

    struct TCandidate {
        bool IsExtra;
        int Index;
        int Width;
    };
    std::vector<TCandidate> candidates;
    for (int i = 1; i < project.Tree.Count(); ++i)
        if (project.Tree.Item(i).FPlaceStatus != TPlaceStatus::ps_Panel)
            candidates.push_back({false, i, project.Tree.Item(i).FModuleWidth});
    for (int i = 0; i < static_cast<int>(project.Extras.size()); ++i)
        if (project.Extras[i].Extra.ExtraPlaceStatus == TExtraStatus::es_NotPlaced)
            candidates.push_back({true, i, project.Extras[i].Extra.ExtraModuleWidth});

    // These carry over from one item to the next. curCol is the right end of the last module in
    // both directions; going left, the first runs tried overlap that module and are passed over as
    // occupied.
    int curRow = 0, curCol = 0, g = 0;
    switch (Direction) {
    case 2:
        curRow = AutoPlaceTopRightRow(panel);
        curCol = W;
        break;
    case 3:
        curRow = AutoPlaceBottomLeftRow(panel);
        break;
    case 4:
        curRow = rows - 1;
        curCol = W;
        break;
    default:
        break;
    }
    const bool rightToLeft = Direction == 2 || Direction == 4;
    const int rowStart = rightToLeft ? W : 0;

    int placed = 0;
    for (const TCandidate& cand : candidates) {
        const int n = cand.Width;
        int s = curCol;
        const auto tryRow = [&](int r) {
            if (r < 0 || r >= rows)
                return false;
            // Right to left from s - n down to 0, else left to right from s to W - n.
            const int from = rightToLeft ? s - n : s, to = rightToLeft ? -1 : W - n + 1;
            const int step = rightToLeft ? -1 : 1;
            for (int c = from; rightToLeft ? c > to : c < to; c += step)
                if (IsPlaceRunFree(panel, r, n, c)) {
                    PlaceItemInRow(project, PanelIndex, r, cand.IsExtra, cand.Index, n, c);
                    curRow = r;
                    curCol = c + n;
                    return true;
                }
            // Only the first row tried starts at the last module; after a miss the next one is
            // scanned from its outer end.
            s = rowStart;
            return false;
        };
        bool done = false;
        if (Direction == 1) {
            for (int r = curRow; r < rows && !done; ++r)
                done = tryRow(r);
        } else if (Direction == 4) {
            for (int r = curRow; r >= 0 && !done; --r)
                done = tryRow(r);
        } else {
            // Columns of rows: the next column is taken only once the present one's last row
            // holds a module.
            for (;;) {
                // Six rows in two columns: Direction 2 takes rows 3 to 5, then 0 to 2; Direction 3
                // takes 2 back to 0, then 5 back to 3.
                int first = 0, last = 0;
                if (Direction == 2) {
                    first = g == 0 ? curRow : rows - (g + 1) * R;
                    last = g == 0 ? rows - 1 : first + R - 1;
                } else {
                    first = g == 0 ? curRow : (g + 1) * R - 1;
                    last = g == 0 ? 0 : g * R;
                }
                const int step = Direction == 2 ? 1 : -1;
                bool advance = false;
                for (int r = first; !done && (step > 0 ? r <= last : r >= last); r += step) {
                    done = tryRow(r);
                    // The test on g also ends the outer loop, as there is no column after the
                    // last.
                    if (!done && g + 1 < columns && curRow == last)
                        advance = true;
                }
                if (done || !advance)
                    break;
                ++g;
            }
        }
        // The first item without room ends the run, so a narrower one behind it is not tried;
        // those already placed stay.
        if (!done)
            break;
        ++placed;
    }
    return placed;
}

// The index in this list is the entry BlankWidthOfEntry takes: entry 0, the half module, is 1
// place wide and entry 3 is 6. Both have to change together.
QStringList BlankEntries(const std::function<String(int)>& text)
{
    QStringList entries{QStringLiteral("\u00BD ") + text(22), QStringLiteral("1 ") + text(22)};
    for (int n = 2; n <= 6; ++n)
        entries << QString::number(n) + u' ' + text(21);
    return entries;
}

int BlankWidthOfEntry(int entry)
{
    return entry == 0 ? 1 : 2 * entry;
}

// Widths are in places, so 4 selects the picture for two modules. A width without a blank, such as
// 3, gives an empty path.
String BlankPicture(const TConfigOption& o, int width)
{
    switch (width) {
    case 1:
        return o.PathToEmpty05;
    case 2:
        return o.PathToEmpty1;
    case 4:
        return o.PathToEmpty2;
    case 6:
        return o.PathToEmpty3;
    case 8:
        return o.PathToEmpty4;
    case 10:
        return o.PathToEmpty5;
    case 12:
        return o.PathToEmpty6;
    default:
        return String();
    }
}

// An entry outside the list, such as -1, gets the picture of one whole module.
String BlankEntryPicture(const TConfigOption& options, int entry)
{
    return BlankPicture(options, entry >= 0 && entry <= 6 ? BlankWidthOfEntry(entry) : 2);
}

String ExtraWidthPicture(const TConfigOption& o, int width)
{
    switch (width) {
    case 1:
        return o.PathToWidth1;
    case 2:
        return o.PathToWidth2;
    case 3:
        return o.PathToWidth3;
    case 4:
        return o.PathToWidth4;
    default:
        return o.PathToUnknownPicture;
    }
}

// Cuts a fraction of a place off where ModuleWidthInPlaces rounds it up: "1.2" gives 2 here and 3
// there. The message shows the value as typed, not the normalised one.
int ExtraDragWidth(const String& modules, const String& fieldName,
                   const std::function<String(int)>& text,
                   const std::function<void(const String&)>& report)
{
    const String normalised = NormalizeDecimalSeparator(modules.trimmed());
    if (!IsDecimalText(normalised, true)) {
        // No number: no drag width, and the user is told which value it was.
        if (report)
            report(text(329) + fieldName + QStringLiteral("\r\n\r\n") + text(330) + modules);
        return 0;
    }
    return static_cast<int>(DecimalTextToFloat(normalised) * 2);
}

// Entries are compared by the part before the separator, so a known EAN with another description
// is refused and the old entry stays.
bool AddFavourite(QStringList& favourites, const String& ean, const String& description)
{
    static const String separator = QStringLiteral(", ");
    for (const String& entry : favourites)
        if (TextUpToSubstring(entry, separator) == ean)
            return false;
    favourites << ean + separator + description;
    return true;
}

// The picture is centred in a square of itemHeight, moved 2 to the right, and the text starts
// behind it. With itemHeight 60, a picture 40 by 40 and font size 12, PictureX is 12, TextX 68 and
// TextY 14; at half size PictureX is 22 and TextY 4.
TExtraEntryLayout ExtraEntryLayout(int pictureWidth, int pictureHeight, bool halfSize,
                                   int itemHeight, int fontSize)
{
    TExtraEntryLayout l;
    l.PictureWidth = halfSize ? pictureWidth / 2 : pictureWidth;
    l.PictureHeight = halfSize ? pictureHeight / 2 : pictureHeight;
    l.PictureX = (itemHeight - l.PictureWidth) / 2 + 2;
    l.TextX = itemHeight + 8;
    l.TextY = (halfSize ? pictureHeight / 4 : pictureHeight / 2) - fontSize / 2;
    return l;
}

TLayoutDrawing PanelLayoutDrawing(const TMyPanel& panel, const TConfigOption& o)
{
    TLayoutDrawing d;
    const int columns = ColumnsOf(panel);
    const int q = RowsPerColumn(panel);
    const int rail = static_cast<int>(o.SystemDataModuleWidth * panel.FModulesPossibleOnEachRow);
    const int column = static_cast<int>(o.SystemDataModuleWidth * panel.FModulesPossibleOnEachRow +
                                        2 * o.SystemDataWidthSpace);
    const int pitch = o.SystemDataRailHeight + o.SystemDataHeightSpace;
    d.Width = column * columns;
    d.Height = q * pitch + o.SystemDataHeightSpace;
    const int rows = std::min(panel.FNumberOfRows, static_cast<int>(panel.FModulePlaces.size()));
    // A place is half a module wide, the same unit as ModLength.
    const int place = o.SystemDataModuleWidth / 2;
    for (int j = 0; j < rows; ++j) {
        // Rows are stacked in columns of q rows; a panel with fewer rows than columns has none.
        if (q <= 0)
            break;
        // With three rows to a column, row 4 lies in column 1 as its second row.
        const int k = j / q;
        const int left = o.SystemDataWidthSpace + k * column;
        const int top = o.SystemDataHeightSpace + (j % q) * pitch;
        d.Rails.push_back({left, top, left + rail, top + o.SystemDataRailHeight});
        const auto& places = panel.FModulePlaces[j];
        for (int g = 0; g < static_cast<int>(places.size()); ++g) {
            const TModulePlaces& p = places[g];
            // A module repeats its data in each of its places, so only the leftmost, or the sole
            // one, yields a rectangle.
            if (!p.Used || (p.Status != TModulePlacesStatus::MPS_Left &&
                            p.Status != TModulePlacesStatus::MPS_Both))
                continue;
            const int x = left + g * place;
            // Top and bottom are equal, as the picture's height is not known here;
            // LayoutPictureTop finds the top from it later.
            d.Modules.push_back({{x, top, x + place * p.ModLength, top}, p.PicShown, j, g});
        }
    }
    return d;
}

// Centres the picture on the rail: at top 100 with a rail of 60, a picture of 80 starts at 90 and
// one of 40 at 110.
int LayoutPictureTop(const TLayoutModule& module, int pictureHeight, int railHeight)
{
    return module.Rect.Top - (pictureHeight - railHeight) / 2;
}

// Tries places in steps of 10, left to right and then downwards, and returns the first that keeps
// the margin to each other picture. With no others the default position is returned untested.
TFreePosition GetFreePosition(const std::vector<TScreenRect>& others, int Width, int Height,
                              int BoxWidth, int MinDistance)
{
    TFreePosition pos;
    const int margin = std::max(0, MinDistance);
    const auto collides = [&](int x, int y) {
        const TScreenRect candidate{x, y, x + Width, y + Height};
        return std::any_of(others.begin(), others.end(), [&](const TScreenRect& r) {
            return RectsIntersectWithMargin(r, candidate, margin);
        });
    };
    if (others.empty())
        return pos;
    // The 10 is the X each new row starts from, so a picture failing this test would not fit there
    // either.
    if (Width + 10 > BoxWidth) {
        // Never fits a row: below every other picture.
        int bottom = 0;
        for (const TScreenRect& r : others)
            bottom = std::max(bottom, r.Bottom);
        while (pos.Y < bottom + margin)
            pos.Y += 10;
        return pos;
    }
    while (pos.Y <= 50000 && pos.X <= 50000) {
        if (!collides(pos.X, pos.Y))
            return pos;
        pos.X += 10;
        if (Width + pos.X > BoxWidth) {
            pos.X = 10;
            pos.Y += 10;
        }
    }
    // Reached only when the search has run past 50000, the bound that keeps it finite.
    pos.Found = false;
    return pos;
}

} // namespace panel
