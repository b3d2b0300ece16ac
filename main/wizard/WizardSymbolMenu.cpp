/*
 * Offers the symbols named in one database field as a menu of pictures and hands back either one
 * symbol name or the article behind a whole group. A filter becomes an SQL text with bound values,
 * the rows become records, and the records are expanded into menu entries that the model serves to
 * an icon view and a detail view. Titles, types and pictures are read from the symbol files only
 * when a row asks for them, and are then cached by row number. The group view changes the query,
 * the records, the entries and the selection alike, so a change of filter or view kind must
 * rebuild the query first and load the list after it. Entries point into the records by index,
 * which is why the two are replaced together.
 */
#include "wizard/WizardSymbolMenu.h"

#include "database/library/client/KvnDBDlg.h"
#include "files/ProjectData.h"
#include "foundation/DBStrings.h"
#include "foundation/Language.h"
#include "foundation/SymbolTypeNames.h"
#include "foundation/gui/FormPositions.h"
#include "library/Alias.h"
#include "library/gui/CachingDirsDialog.h"
#include "library/gui/PreviewItems.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/WizardDatabase.h"
#include "wizard/WizardPageParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using wizardparts::Text;

namespace {

using wizardparts::PreviewSize;
using wizardparts::RoyalBlue;
const QColor GroupShade(222, 230, 245);

// Cut to 255 characters, then one character at a time until it fits, with "...".
String FitStatusText(const String& AText, const QFontMetrics& AMetrics, int AWidth)
{
    // The width given includes a margin of 20 pixels. A text that fits is returned whole, even
    // beyond 255 characters; the cut applies only to one that is too wide.
    if (AMetrics.horizontalAdvance(AText) <= AWidth - 20)
        return AText;
    String text = AText.left(255);
    // Stops at an empty text, so a panel narrower than the dots still gets "..." and the loop
    // ends.
    while (!text.isEmpty() &&
           AMetrics.horizontalAdvance(text + QStringLiteral("...")) > AWidth - 20)
        text.chop(1);
    return text + QStringLiteral("...");
}

// One position shared by the menus opened while the program runs. The constructor passes it to
// RememberFormPos by reference, so it has to outlive the dialog.
TFormPos& MenuFormPos()
{
    static TFormPos pos;
    return pos;
}

} // namespace

// ---- Values of the listed field -----------------------------------------------------------

String LoadIfAFile(const String& AText)
{
    // The search ignores case and accepts the mark anywhere; text in front of it is dropped once
    // the file is found. The offset 5 below is the length of "FILE=".
    const qsizetype at = AText.toUpper().indexOf(QStringLiteral("FILE="));
    if (at < 0)
        return AText;
    // An unresolved file leaves the field text as it is, so the caller goes on to parse the raw
    // value.
    const String path = ResolveFieldFile(AText.mid(at + 5));
    if (path.isEmpty())
        return AText;
    String joined;
    for (const String& line : ReadFieldFileLines(path))
        joined += line + u';';
    // One replace pass only halves a run, hence the loop: "a;;;;b" becomes "a;;b" and then "a;b".
    // Blank lines in the file are what produce such runs.
    while (joined.contains(QStringLiteral(";;")))
        joined.replace(QStringLiteral(";;"), QStringLiteral(";"));
    while (joined.endsWith(u';'))
        joined.chop(1);
    return joined;
}

// Gives one number per symbol place of the value, in the order of the places: the number before
// "*" for a list of alternatives, 0 for a place that has none. MenuEntries reads the result by an
// entry's position in its record, so places must be added even for entries without alternatives.
std::vector<int> GetAlternatives(const String& AValue)
{
    std::vector<int> places;
    QStringList entries;
    SplitStringIntoArray(u';', AValue, entries, true);
    for (String entry : entries) {
        bool alternatives = false;
        int count = GetSymbCountNumber(entry, alternatives);
        // A negative count is taken as one symbol, so the entry still occupies a place and the
        // following ones do not shift.
        if (count < 0)
            count = 1;
        const size_t start = places.size();
        // The new places start at 0, which data() treats as not marked.
        places.resize(start + size_t(count), 0);
        if (!alternatives)
            continue;
        const QStringList items = entry.split(u';', Qt::SkipEmptyParts);
        for (qsizetype k = 0; k < items.size(); ++k) {
            const qsizetype star = items[k].indexOf(u'*');
            // An item such as "2*K1" gives 2. Without a star, with the star in first position or
            // with text that is no number the result is 0.
            const int number = star > 0 ? items[k].left(star).trimmed().toInt() : 0;
            const size_t place = start + size_t(k);
            // There may be more items than the count announced; the list then grows instead of
            // being written past its end.
            if (place >= places.size())
                places.resize(place + 1, 0);
            places[place] = number;
        }
    }
    return places;
}

// Reduces an item to the name under which the plain list shows it and recognises duplicates. The
// sub name, state and types that come out of the parsing are dropped here.
String PlainSymbolName(const String& AItem)
{
    String name = AItem;
    const qsizetype hash = name.lastIndexOf(u'#');
    // A "#" in first position belongs to the name and stays; only a later one starts a part to cut
    // off.
    if (hash > 0)
        name.truncate(hash);
    String subName;
    int state = 0;
    TSymbolType type1 = st_None, type2 = st_None;
    GetSubNameAndTypesAndState(name, subName, state, type2, type1);
    // The length test keeps at least one character in front of the removed "*W" or "*M".
    if (name.size() > 2 &&
        (name.endsWith(QStringLiteral("*W")) || name.endsWith(QStringLiteral("*M"))))
        name.chop(2);
    return name;
}

// Separates the state number behind the last "§" from the name. "A*B=C§12" gives the state 12 and
// the name "A": the text before the mark is cut at its last "=" and then at the last "*" that
// remains. Characters after the digits are ignored.
String SplitStateSuffix(const String& AText, int& AState)
{
    const qsizetype mark = AText.lastIndexOf(QChar(0x00A7));
    if (mark < 0) {
        // Without the mark the state is 0 and the text comes back untouched, including any "=" or
        // "*" in it.
        AState = 0;
        return AText;
    }
    qsizetype end = mark + 1;
    while (end < AText.size() && AText[end].isDigit())
        ++end;
    bool ok = false;
    AState = AText.mid(mark + 1, end - mark - 1).toInt(&ok);
    // No digits after the mark, or a number too large for an int, gives -1. Picture raises that to
    // state 0 before drawing.
    if (!ok)
        AState = -1;
    String name = AText.left(mark);
    if (const qsizetype eq = name.lastIndexOf(u'='); eq >= 0)
        name.truncate(eq);
    if (const qsizetype star = name.lastIndexOf(u'*'); star >= 0)
        name.truncate(star);
    return name;
}

// Turns a symbol name into the path used for reading and drawing. An alias takes precedence over
// the symbol folder; an absolute path, or a relative one when no folder is given, passes through
// unchanged.
String MenuSymbolPath(const String& AName, const String& ASymbolFolder)
{
    String file = AName.trimmed();
    // Only an existing SYM ending counts, in any case: "rel.sym" stays as it is, "rel.v2" becomes
    // "rel.v2.SYM".
    if (QFileInfo(file).suffix().compare(QStringLiteral("SYM"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".SYM");
    // Names starting with "#" are not looked up as files. ReadMenuItemHeader and Picture test for
    // the same first character, so it must survive here.
    if (file.startsWith(u'#'))
        return file;
    String resolved = file;
    // The lookup works on a copy and counts only if it changed the name; otherwise the folder rule
    // below still applies.
    if (TAlias* alias = Aliases();
        alias && alias->FileInAliasDef(resolved, true, ASymbolFolder, nullptr) && resolved != file)
        return resolved;
    if (QFileInfo(file).isRelative() && !ASymbolFolder.isEmpty())
        return QDir(ASymbolFolder).filePath(file);
    return file;
}

// ---- Query --------------------------------------------------------------------------------

TSymbolMenuQuery BuildMenuQuery(const TMyDBObject& ADB, const TSymbolMenuFilter& AFilter)
{
    // The field names come from settings and are checked against the table first. Without the
    // listed field or a table name there is nothing to select, so this is an error and not an
    // empty menu.
    const String listed = TableFieldName(ADB, AFilter.Field);
    if (listed.isEmpty() || ADB.DBTableName.isEmpty())
        throw Exception(WizardFormat(64250, {AFilter.Field}));
    const String groupField = TableFieldName(ADB, ADB.DataFieldLinkTableCode);
    const String makerField = TableFieldName(ADB, ADB.DataFieldManufactor);
    // A filter takes part only if it has a value and the table has the field for it. A value
    // without a field is ignored.
    const bool byGroup = !AFilter.GroupNo.isEmpty() && !groupField.isEmpty();
    const bool byMaker = !AFilter.Manufacturer.isEmpty() && !makerField.isEmpty();
    TSymbolMenuQuery query;
    // With neither filter the query stays empty, and no database connection is needed.
    // LoadMenuList recognises this and shows the hint about the filter instead of reading the
    // whole table.
    if (!byGroup && !byMaker)
        return query;
    // The false keeps Qt from opening the connection by itself; a closed one is reported as an
    // error below.
    QSqlDatabase db = QSqlDatabase::database(kvndbdlg::GetADOConnection(), false);
    if (!db.isValid() || !db.isOpen())
        throw Exception(Text(4193));
    QSqlDriver* driver = db.driver();
    // Field and table names cannot be bound as values, so the driver quotes them by its own rules.
    // The filter values go in through placeholders.
    auto quoted = [driver](const String& AField) {
        return driver->escapeIdentifier(AField, QSqlDriver::FieldName);
    };
    QStringList columns = {quoted(listed)};
    const String article = TableFieldName(ADB, ADB.DataFieldArt);
    // NULL stands in for a missing field so that the column positions stay fixed: 0 is the listed
    // value, 1 the article, 2 the description.
    columns.append(article.isEmpty() ? QStringLiteral("NULL") : quoted(article));
    if (AFilter.GroupView) {
        const String description = TableFieldName(ADB, ADB.DataFieldDescription);
        const String type = TableFieldName(ADB, ADB.DataFieldType);
        columns.append(description.isEmpty() ? QStringLiteral("NULL") : quoted(description));
        // Type and manufacturer are added only as a pair. The group query therefore has three or
        // five columns, and ReadMenuRecords tells the two cases apart by the count.
        if (!type.isEmpty() && !makerField.isEmpty())
            columns << quoted(type) << quoted(makerField);
    }
    QStringList where;
    if (byGroup) {
        where.append(quoted(groupField) + QStringLiteral(" = ?"));
        // Values are bound by position, so they must be appended in the same order as the
        // conditions: group, manufacturer, then the pattern.
        query.Values.append(AFilter.GroupNo);
    }
    if (byMaker) {
        where.append(quoted(makerField) + QStringLiteral(" = ?"));
        query.Values.append(AFilter.Manufacturer);
    }
    // A "|" in the value stands for alternatives. The group view leaves such rows out unless
    // alternatives are switched on.
    if (AFilter.GroupView && !AFilter.AlternativeIsOn) {
        where.append(quoted(listed) + QStringLiteral(" NOT LIKE ?"));
        query.Values.append(QStringLiteral("%|%"));
    }
    // Ordering by the listed field puts equal values next to each other, which ReadMenuRecords
    // needs to drop repeats. The four texts are inserted in one arg call, so a "%1" inside a name
    // is not replaced in turn.
    query.Sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                    .arg(columns.join(QStringLiteral(", ")),
                         driver->escapeIdentifier(ADB.DBTableName, QSqlDriver::TableName),
                         where.join(QStringLiteral(" AND ")), quoted(listed));
    // A query with text has at least one condition, because the case without any returned earlier.
    return query;
}

// Runs the query and makes one record per distinct, non-blank value. Of several rows with the same
// value only the first one read supplies the article and description. Throws if the connection is
// closed or the database refuses the statement.
std::vector<TSymbolList> ReadMenuRecords(const TSymbolMenuQuery& AQuery, bool AGroupView,
                                         const std::function<void(int)>& AProgress)
{
    std::vector<TSymbolList> records;
    if (AQuery.IsEmpty())
        return records;
    QSqlDatabase db = QSqlDatabase::database(kvndbdlg::GetADOConnection(), false);
    if (!db.isValid() || !db.isOpen())
        throw Exception(Text(4193));
    QSqlQuery query(db);
    // The rows are read once from front to back, so Qt need not cache them. The setting has to
    // come before the statement is executed.
    query.setForwardOnly(true);
    if (!query.prepare(AQuery.Sql))
        throw Exception(query.lastError().text());
    for (const QVariant& value : AQuery.Values)
        query.addBindValue(value);
    if (!query.exec())
        throw Exception(query.lastError().text());
    // Turns a database NULL into an empty text, which also covers the NULL columns that replace
    // missing fields.
    auto text = [&query](int AColumn) {
        const QVariant v = query.value(AColumn);
        return v.isNull() ? String() : v.toString();
    };
    const int columns = query.record().count();
    String previous;
    int rows = 0;
    bool first = true;
    while (query.next()) {
        // Rows are counted before repeats and blanks are skipped, so progress follows the rows
        // read and not the records kept. It is reported on every tenth row.
        if (AProgress && ++rows % 10 == 0)
            AProgress(rows);
        const String value = text(0);
        // Comparing with the previous row alone is enough because the query sorts by this column.
        // The comparison is exact, so values differing in case become separate records.
        if (!first && value == previous)
            continue;
        first = false;
        previous = value;
        if (value.trimmed().isEmpty())
            continue;
        TSymbolList r;
        r.fArt = text(1);
        r.SymbolKVN = value;
        if (AGroupView) {
            // Only one closing semicolon is removed, and only in the group view. The repeat test
            // above uses the value as read.
            if (r.SymbolKVN.endsWith(u';'))
                r.SymbolKVN.chop(1);
            r.Description = text(2);
            QStringList parts = {r.fArt};
            // With five columns the header reads like "Relay (A1, T2, M3)": description, then
            // article, type and manufacturer. With three it holds the article alone.
            if (columns >= 5)
                parts << text(3) << text(4);
            r.GroupHeader =
                r.Description + QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + u')';
            r.HasAlternatives = value.contains(u'|');
        }
        records.push_back(std::move(r));
    }
    return records;
}

// Expands records into menu entries in two passes: first the items of the values are collected,
// then path, caption, state and alternative are worked out. In the group view each item is kept
// together with the index of its record; in the plain list a symbol appears once, however many
// articles use it.
std::vector<TMenuEntry> MenuEntries(const std::vector<TSymbolList>& ARecords, bool AGroupView,
                                    const String& ASymbolFolder)
{
    struct TRaw {
        String Item;
        int Group;
        String Value, Article;
        int Position;
    };
    std::vector<TRaw> raw;
    // Upper-case names already listed. It spans the records, so the first record naming a symbol
    // supplies its article and value.
    QHash<String, bool> seen;
    for (size_t i = 0; i < ARecords.size(); ++i) {
        const TSymbolList& r = ARecords[i];
        // Only the parsing uses the expanded file content. The entry keeps the field value as
        // stored.
        const String value = LoadIfAFile(r.SymbolKVN);
        TStringList symbols, names;
        try {
            ParseDBSectionString(value, &symbols, &names);
        } catch (const std::exception&) {
            // A value too long to expand offers nothing; the other articles still do.
            continue;
        }
        int position = 0;
        for (int k = 0; k < symbols.Count(); ++k) {
            String item = symbols.Strings(k);
            // A name starting with "#" replaces the symbol at the same index. The count is checked
            // because the list of names may be shorter than that of the symbols.
            if (k < names.Count() && names.Strings(k).startsWith(u'#'))
                item = names.Strings(k);
            if (item.trimmed().isEmpty())
                continue;
            if (AGroupView) {
                // The position counts the non-blank items of one record from 0 and later selects
                // the matching place in GetAlternatives' result.
                raw.push_back({item, int(i), r.SymbolKVN, r.fArt, position++});
            } else {
                const String plain = PlainSymbolName(item);
                const String key = plain.toUpper();
                if (plain.isEmpty() || seen.contains(key))
                    continue;
                seen.insert(key, true);
                // Group -1 marks an entry of the plain list, which belongs to no record. Code that
                // uses Group as an index tests for this first.
                raw.push_back({plain, -1, r.SymbolKVN, r.fArt, 0});
            }
        }
    }
    // The group view must stay in record order: UpdateMenuSelection finds a group by walking to
    // neighbouring rows with the same number.
    if (!AGroupView)
        std::stable_sort(raw.begin(), raw.end(), [](const TRaw& A, const TRaw& B) {
            return A.Item.compare(B.Item, Qt::CaseInsensitive) < 0;
        });
    std::vector<TMenuEntry> entries;
    entries.reserve(raw.size());
    std::vector<int> alternatives;
    int alternativesOf = -1;
    for (const TRaw& r : raw) {
        TMenuEntry e;
        // Also fills the state; the name returned no longer holds the mark and its number.
        const String name = SplitStateSuffix(r.Item, e.State);
        e.Path = MenuSymbolPath(name, ASymbolFolder);
        e.Caption = name.startsWith(u'#') ? name : QFileInfo(name).completeBaseName();
        e.EntireValue = r.Value;
        e.Article = r.Article;
        e.Group = r.Group;
        if (AGroupView) {
            // The alternatives are worked out once per group and reused for its following entries.
            // This saves reading a "FILE=" value again for each symbol, and it works because the
            // entries of a group are consecutive.
            if (alternativesOf != r.Group) {
                alternatives = GetAlternatives(LoadIfAFile(r.Value));
                alternativesOf = r.Group;
            }
            // The two lists come from different parsers and may differ in length, so a position
            // beyond the end leaves the alternative at its default.
            if (r.Position < int(alternatives.size()))
                e.Alternative = alternatives[size_t(r.Position)];
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

// Reads title, name and types of a symbol file for the list. A missing file, a "#" name or a
// failed load gives a header with Exists unset, which FullInfo answers with the path alone.
TMenuItemHeader ReadMenuItemHeader(const String& APath)
{
    TMenuItemHeader header;
    // Set before the checks, so a failed attempt counts as read too and Header does not try the
    // disk again at each repaint.
    header.Read = true;
    if (APath.startsWith(u'#') || !QFileInfo(APath).isFile())
        return header;
    // The switches have to be set before loading. They ask for title, header and name and put the
    // limits for data and comments at 0, as the list needs no drawing here.
    TProjectData data;
    data.SetLoadTitle(true);
    data.SetLoadHeader(true);
    data.SetLoadName(true);
    data.SetMaxData(0);
    data.SetMaxComment(0);
    data.SetCanBeZiped(false);
    if (!data.LoadFromFile(APath))
        return header;
    header.Exists = true;
    // A title starting with "#" is shown as empty.
    header.Title = data.Title().startsWith(u'#') ? String() : data.Title();
    header.Name = data.Name();
    // The second type is considered only when there is a first; two types are joined by a comma
    // without a space.
    if (data.SymbolType1() > 0) {
        header.Types = GetSymbolTypeName(TSymbolType(data.SymbolType1()));
        if (data.SymbolType2() > 0)
            header.Types += u',' + GetSymbolTypeName(TSymbolType(data.SymbolType2()));
    }
    return header;
}

// ---- Model --------------------------------------------------------------------------------

TSymbolMenuModel::TSymbolMenuModel(TMenuPreviewSource APreview, QObject* AParent)
    : QAbstractTableModel(AParent), FPreview(std::move(APreview))
{}

// Replaces the content as one model reset. Entries hold indexes into the records and the caches
// are keyed by row, so they must change together between begin and end; a leftover picture would
// otherwise show up on a different symbol.
void TSymbolMenuModel::SetEntries(std::vector<TMenuEntry> AEntries,
                                  std::vector<TSymbolList> ARecords, bool AGroupView)
{
    beginResetModel();
    FEntries = std::move(AEntries);
    FRecords = std::move(ARecords);
    FGroupView = AGroupView;
    // One unread header per entry. Header indexes this list without a range check and relies on
    // the equal length.
    FHeaders.assign(FEntries.size(), TMenuItemHeader());
    FPictures.clear();
    FFound.clear();
    endResetModel();
}

void TSymbolMenuModel::Clear()
{
    SetEntries({}, {}, FGroupView);
}

// Reads the header on first use and keeps it. The row must exist, and the reference returned holds
// only until the next SetEntries or Clear.
const TMenuItemHeader& TSymbolMenuModel::Header(int ARow) const
{
    TMenuItemHeader& h = FHeaders[size_t(ARow)];
    if (!h.Read)
        h = ReadMenuItemHeader(FEntries[size_t(ARow)].Path);
    return h;
}

String TSymbolMenuModel::FullInfo(int ARow) const
{
    const TMenuItemHeader& h = Header(ARow);
    const String& path = FEntries[size_t(ARow)].Path;
    if (!h.Exists)
        return path;
    QStringList lines = {Text(121) + QStringLiteral(": ") + path,
                         Text(115) + QStringLiteral(": ") + h.Title,
                         Text(116) + QStringLiteral(": ") + h.Name};
    if (!h.Types.isEmpty())
        lines.append(Text(117) + QStringLiteral(": ") + h.Types);
    return lines.join(u'\n');
}

// Draws the row's preview once and caches it, noting in FFound whether a symbol was really loaded.
// A "#" name or a missing source goes on with a null preview and still gets a picture and a cache
// entry, so the attempt is not repeated.
QImage TSymbolMenuModel::Picture(int ARow) const
{
    auto it = FPictures.find(ARow);
    if (it != FPictures.end())
        return it.value();
    const TMenuEntry& e = FEntries[size_t(ARow)];
    TDrawSymbol* preview = FPreview && !e.Path.startsWith(u'#') ? FPreview(e.Path) : nullptr;
    // The preview must be set to the entry's state before it is drawn. An unreadable state of -1
    // is shown as 0.
    if (preview && preview->LibType())
        preview->SetState(std::max(0, e.State));
    const QImage picture = DrawPreviewPicture(preview, PreviewSize);
    FFound.insert(ARow, preview && preview->LibType());
    return FPictures.insert(ARow, picture).value();
}

int TSymbolMenuModel::rowCount(const QModelIndex& AParent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return AParent.isValid() ? 0 : int(FEntries.size());
}

int TSymbolMenuModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : 5;
}

QVariant TSymbolMenuModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid() || AIndex.row() >= int(FEntries.size()))
        return {};
    const int row = AIndex.row();
    const TMenuEntry& e = FEntries[size_t(row)];
    // A row is marked only in the group view, with an alternative above 0 and a record whose value
    // contains "|". Testing Group before the record access matters because -1 is no index.
    const bool marked = FGroupView && e.Alternative > 0 && e.Group >= 0 &&
                        FRecords[size_t(e.Group)].HasAlternatives;
    switch (ARole) {
    case Qt::DisplayRole:
        switch (AIndex.column()) {
        case 0:
            // Alternative 2 of K1 is shown as "-2- K1". Only the display text gets the prefix;
            // Caption stays clean for TakeMenuChoice.
            return marked ? QStringLiteral("-%1- ").arg(e.Alternative) + e.Caption : e.Caption;
        case 1:
            return Header(row).Title;
        case 2:
            return Header(row).Name;
        case 3:
            return Header(row).Types;
        default:
            return e.Path;
        }
    case Qt::DecorationRole:
        if (AIndex.column() == 0)
            return QPixmap::fromImage(Picture(row));
        return {};
    case Qt::ForegroundRole:
        if (AIndex.column() == 0 && marked)
            return RoyalBlue;
        return {};
    case Qt::BackgroundRole:
        if (AIndex.column() == 0) {
            // Called for its effect on FFound, not for the image. Without it a row whose
            // background is asked for before its icon would turn red although the symbol exists.
            Picture(row);
            if (!FFound.value(row))
                return QColor(Qt::red);
        }
        // Neighbouring groups are told apart by their shade.
        if (FGroupView && e.Group % 2 == 1)
            return GroupShade;
        return {};
    case Qt::ToolTipRole:
        // In the group view the tooltip starts with the article's header line.
        if (FGroupView && e.Group >= 0)
            return FRecords[size_t(e.Group)].GroupHeader + u'\n' + FullInfo(row);
        // The detail view already has columns for title, name and types, so the path is enough
        // there.
        return FDetails ? e.Path : FullInfo(row);
    case GroupRole:
        return e.Group;
    case EntireValueRole:
        return e.EntireValue;
    case ArticleRole:
        return e.Article;
    default:
        return {};
    }
}

QVariant TSymbolMenuModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    // Text numbers of the column captions, in the column order used by data().
    static const int Captions[5] = {114, 115, 116, 117, 121};
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0 && ASection < 5)
        return Text(Captions[ASection]);
    return {};
}

// ---- Form ---------------------------------------------------------------------------------

TFormCompWizSymbMenu::TFormCompWizSymbMenu(QWidget* AOwner, const TMyDBObject& ADB,
                                           const TSymbolMenuSetup& ASetup,
                                           TMenuPreviewSource APreview)
    : QDialog(AOwner), FDB(ADB), FSetup(ASetup)
{
    setObjectName(QStringLiteral("FormCompWizSymbMenu"));
    setModal(true);
    setWindowTitle(WizardFormat(107, {Text(4341)}) + QStringLiteral("  ") + ASetup.Field);
    resize(760, 520);
    ValueVareGruppeNo = ASetup.GroupNo;
    ValueVareGruppeStr = ASetup.GroupStr;
    ValueManufactor = ASetup.Manufacturer;
    // The returned group starts as the one passed in, so a caller gets it back when no other is
    // chosen. TakeGroupChoice replaces it.
    ReturnVareGruppeNo = ASetup.GroupNo;
    ReturnVareGruppeStr = ASetup.GroupStr;

    auto* root = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    const String groupField = TableFieldName(FDB, FDB.DataFieldLinkTableCode);
    ButtonSelectVareGruppe =
        new QPushButton(groupField.isEmpty() ? FDB.DataFieldLinkTableCode : groupField, this);
    ButtonSelectVareGruppe->setObjectName(QStringLiteral("ButtonSelectVareGruppe"));
    ButtonSelectVareGruppe->setEnabled(!groupField.isEmpty());
    LabelSelectedVareGruppeVisible = new QLabel(this);
    LabelSelectedVareGruppeVisible->setObjectName(QStringLiteral("LabelSelectedVareGruppeVisible"));
    // Holds the group as "number=text" without added spaces. This hidden label is what the group
    // dialog receives and what its answer is compared with; the visible one is only a formatted
    // copy.
    LabelSelectedVareGruppeInvisible = new QLabel(this);
    LabelSelectedVareGruppeInvisible->setObjectName(
        QStringLiteral("LabelSelectedVaregruppeInvisible"));
    LabelSelectedVareGruppeInvisible->hide();
    LabelManufactor = new QLabel(this);
    LabelManufactor->setObjectName(QStringLiteral("LabelManufactor"));
    ComboBoxManufactor = new QComboBox(this);
    ComboBoxManufactor->setObjectName(QStringLiteral("ComboBoxManufactor"));
    LabelViewMode = new QLabel(Text(4345), this);
    LabelViewMode->setObjectName(QStringLiteral("LabelViewMode"));
    ComboBoxViewMode = new QComboBox(this);
    ComboBoxViewMode->setObjectName(QStringLiteral("ComboBoxViewMode"));
    ComboBoxViewMode->addItems({Text(4343), Text(4344)});
    CheckBoxViewMode = new QCheckBox(Text(4346), this);
    CheckBoxViewMode->setObjectName(QStringLiteral("CheckBoxViewMode"));
    filters->addWidget(ButtonSelectVareGruppe);
    filters->addWidget(LabelSelectedVareGruppeVisible, 1);
    filters->addWidget(LabelManufactor);
    filters->addWidget(ComboBoxManufactor);
    filters->addWidget(LabelViewMode);
    filters->addWidget(ComboBoxViewMode);
    filters->addSpacing(24);
    filters->addWidget(CheckBoxViewMode);
    root->addLayout(filters);

    LabelSQL = new QLabel(this);
    LabelSQL->setObjectName(QStringLiteral("LabelSQL"));
    LabelSQL->setWordWrap(true);
    LabelSQL->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The query is shown to whoever holds Ctrl while the menu opens.
    LabelSQL->setVisible(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    root->addWidget(LabelSQL);
    EditFilterTooUnspecific = new QLineEdit(Text(4355), this);
    EditFilterTooUnspecific->setObjectName(QStringLiteral("EditFilterTooUnspecific"));
    EditFilterTooUnspecific->setReadOnly(true);
    EditFilterTooUnspecific->hide();
    root->addWidget(EditFilterTooUnspecific);

    FModel = new TSymbolMenuModel(std::move(APreview), this);
    Views = new QStackedWidget(this);
    ListView = new QListView(Views);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setViewMode(QListView::IconMode);
    ListView->setIconSize(QSize(PreviewSize, PreviewSize));
    ListView->setResizeMode(QListView::Adjust);
    ListView->setMovement(QListView::Static);
    ListView->setUniformItemSizes(true);
    ListView->setWordWrap(true);
    ListView->setModel(FModel);
    ListViewDetails = new QTreeView(Views);
    ListViewDetails->setObjectName(QStringLiteral("ListViewDetails"));
    ListViewDetails->setRootIsDecorated(false);
    ListViewDetails->setUniformRowHeights(true);
    ListViewDetails->setModel(FModel);
    // Both views share one selection, so changing the view keeps the selected rows and one
    // connection serves both. It must follow the two setModel calls, since setModel gives a view a
    // new selection model.
    FSelection = ListView->selectionModel();
    ListViewDetails->setSelectionModel(FSelection);
    const int widths[5] = {150, 300, 63, 63, 500};
    for (int c = 0; c < 5; ++c)
        ListViewDetails->setColumnWidth(c, widths[c]);
    Views->addWidget(ListView);
    Views->addWidget(ListViewDetails);
    root->addWidget(Views, 1);
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(ListView),
                                 static_cast<QAbstractItemView*>(ListViewDetails)}) {
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->installEventFilter(this);
        connect(v, &QAbstractItemView::doubleClicked, this, [this] { TakeMenuChoice(); });
    }

    StatusBarUsedFilter = new QStatusBar(this);
    StatusBarUsedFilter->setObjectName(QStringLiteral("StatusBarUsedFilter"));
    StatusBarUsedFilter->setSizeGripEnabled(false);
    for (int i = 0; i < 3; ++i) {
        FPanels[i] = new QLabel(StatusBarUsedFilter);
        FPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusBarUsedFilter->addWidget(FPanels[i], i == 0 ? 0 : 1);
    }
    FPanels[0]->setMinimumWidth(110);
    FProgress = new QProgressBar(StatusBarUsedFilter);
    FProgress->setTextVisible(false);
    // Reading the rows takes the bar from 0 to 100; it jumps to 300 once the entries are built.
    FProgress->setRange(0, 300);
    FProgress->hide();
    StatusBarUsedFilter->addPermanentWidget(FProgress, 1);
    root->addWidget(StatusBarUsedFilter);

    auto* buttons = new QHBoxLayout;
    ButtonOK = new QPushButton(Text(119), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(Text(56), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addStretch(1);
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    root->addLayout(buttons);

    // Must be set before anything calls GroupViewOn, which depends on it as well as on the check
    // box.
    FGroupOffered = ASetup.AllowCombiSelecting;
    CheckBoxViewMode->setVisible(FGroupOffered);
    CheckBoxViewMode->setEnabled(!ValueVareGruppeNo.isEmpty());
    if (FGroupOffered)
        CheckBoxViewMode->setChecked(true);

    connect(ButtonOK, &QPushButton::clicked, this, &TFormCompWizSymbMenu::TakeMenuChoice);
    connect(ButtonCancel, &QPushButton::clicked, this, [this] {
        // Cancel empties both results, so a caller sees no choice.
        ReturningSymbol.clear();
        ReturnEntireEAN.clear();
        reject();
    });
    connect(ButtonSelectVareGruppe, &QPushButton::clicked, this, [this] {
        String chosen;
        try {
            chosen = kvndbdlg::SelectDBMenuLink(LabelSelectedVareGruppeInvisible->text(), true);
        } catch (const std::exception&) {
            ShowWizardMessage(WizardFormat(4199, {Text(4187)}), mtError, true);
            return;
        }
        // The same group as before needs no new query and leaves the list and its selection alone.
        if (chosen != LabelSelectedVareGruppeInvisible->text())
            TakeGroupChoice(chosen);
    });
    // The signal clicked comes only from the user. SetGroupView sets the check box itself and
    // would be called again if toggled were used. The combo boxes use activated for the same
    // reason.
    connect(CheckBoxViewMode, &QCheckBox::clicked, this,
            [this] { SetGroupView(CheckBoxViewMode->isChecked()); });
    connect(ComboBoxManufactor, &QComboBox::activated, this,
            &TFormCompWizSymbMenu::SetManufacturer);
    connect(ComboBoxViewMode, &QComboBox::activated, this, &TFormCompWizSymbMenu::SetViewMode);
    connect(FSelection, &QItemSelectionModel::selectionChanged, this, [this] {
        // UpdateMenuSelection extends the selection to the whole group, which raises this signal
        // again; the flag stops it from calling itself.
        if (!InSetSelection)
            UpdateMenuSelection();
    });

    try {
        // Comes before BuildQuery because it clears a manufacturer the table does not contain, and
        // the query must not filter by that.
        FillManufacturers();
        BuildQuery();
    } catch (const std::exception& e) {
        ShowWizardMessage(Text(4193) + QStringLiteral("\r\n") + QString::fromUtf8(e.what()),
                          mtError, true);
        // The constructor cannot end a dialog that is not yet running, so the flag leaves that to
        // showEvent.
        FCloseTheForm = true;
        return;
    }
    // The view is chosen before the list is loaded, as LoadMenuList takes the detail setting from
    // the combo box.
    SetViewMode(0);
    ArrangeStatusPanels();
    LoadMenuList();
    RememberFormPos(this, MenuFormPos());
}

TFormCompWizSymbMenu::~TFormCompWizSymbMenu() = default;

// The group view needs three things: it is offered, the box is enabled and the box is checked. A
// box still checked but disabled for lack of a group number counts as off, so its tick survives
// until a group is chosen again.
bool TFormCompWizSymbMenu::GroupViewOn() const
{
    return FGroupOffered && CheckBoxViewMode->isEnabled() && CheckBoxViewMode->isChecked();
}

void TFormCompWizSymbMenu::FillManufacturers()
{
    const String field = TableFieldName(FDB, FDB.DataFieldManufactor);
    ComboBoxManufactor->clear();
    if (field.isEmpty()) {
        LabelManufactor->hide();
        ComboBoxManufactor->hide();
        ValueManufactor.clear();
    } else {
        LabelManufactor->setText(field);
        // Index 0 is the entry without a manufacturer filter. SetManufacturer relies on it being
        // first.
        ComboBoxManufactor->addItem(WizardFormat(4342, {field}));
        ComboBoxManufactor->addItems(DistinctFieldValues(FDB, field));
        const int at =
            ValueManufactor.isEmpty() ? -1 : ComboBoxManufactor->findText(ValueManufactor);
        ComboBoxManufactor->setCurrentIndex(std::max(0, at));
        // A manufacturer not in the list gives -1, selects the first entry and drops the filter,
        // so the box and the query agree.
        if (at <= 0)
            ValueManufactor.clear();
    }
    LabelSelectedVareGruppeInvisible->setText(ValueVareGruppeNo + u'=' + ValueVareGruppeStr);
    ShowSelectedGroupText();
}

void TFormCompWizSymbMenu::ShowSelectedGroupText()
{
    const String text = LabelSelectedVareGruppeInvisible->text();
    const qsizetype eq = text.indexOf(u'=');
    // "12=Relays" is shown as "12 = Relays". Only the first "=" is spaced out; a text without one
    // stays as it is.
    LabelSelectedVareGruppeVisible->setText(
        eq < 0 ? text : text.left(eq) + QStringLiteral(" = ") + text.mid(eq + 1));
}

// Collects the current filter and builds the query without reading any rows. BuildMenuQuery may
// throw, in which case FQuery and the shown SQL keep their former values; the callers catch it.
void TFormCompWizSymbMenu::BuildQuery()
{
    TSymbolMenuFilter filter;
    filter.Field = FSetup.Field;
    filter.GroupNo = ValueVareGruppeNo;
    filter.Manufacturer = ValueManufactor;
    filter.GroupView = GroupViewOn();
    filter.AlternativeIsOn = FSetup.AlternativeIsOn;
    FQuery = BuildMenuQuery(FDB, filter);
    LabelSQL->setText(FQuery.Sql);
}

void TFormCompWizSymbMenu::ArrangeStatusPanels()
{
    // In the group view one panel takes the full width for the value: 584 is the sum of the 290
    // and 294 used for path and title.
    if (GroupViewOn()) {
        FPanels[2]->hide();
        FPanels[1]->setFixedWidth(584);
    } else {
        FPanels[2]->show();
        FPanels[1]->setFixedWidth(290);
        FPanels[2]->setFixedWidth(294);
    }
}

// Runs the query and fills the model, then selects the first row. FQuery must already have been
// built for the current view kind, because the number of columns read depends on it.
void TFormCompWizSymbMenu::LoadMenuList()
{
    const bool group = GroupViewOn();
    // A group is selected as several rows at once, which single selection would not allow.
    const auto mode =
        group ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    ListView->setSelectionMode(mode);
    ListViewDetails->setSelectionMode(mode);
    // Group numbers are indexes into the old records and mean nothing for the new list.
    LastGroup = -1;
    for (QLabel* p : FPanels)
        p->clear();
    if (FQuery.IsEmpty()) {
        FModel->Clear();
        FPanels[0]->setText(Text(171) + QStringLiteral(" = 0"));
        EditFilterTooUnspecific->show();
        ButtonOK->setEnabled(false);
        return;
    }
    EditFilterTooUnspecific->hide();
    Views->setEnabled(false);
    FModel->Clear();
    ButtonOK->setEnabled(false);
    // Qt stacks override cursors, so both ways out below have to restore it once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FProgress->setValue(0);
    FProgress->show();
    try {
        // Row 250 sets the bar to 25; from 1000 rows on it stays at 100.
        std::vector<TSymbolList> records = ReadMenuRecords(FQuery, group, [this](int ARows) {
            // Reading fills the first third of the bar.
            FProgress->setValue(std::min(100, ARows / 10));
        });
        if (records.empty()) {
            FPanels[0]->setText(Text(171) + QStringLiteral(" = 0"));
            FProgress->hide();
            QApplication::restoreOverrideCursor();
            return;
        }
        FProgress->setValue(100);
        // The entries are built while the records are still in place; only then are both moved
        // into the model.
        std::vector<TMenuEntry> entries = MenuEntries(records, group, FSetup.SymbolFolder);
        FProgress->setValue(300);
        FModel->SetEntries(std::move(entries), std::move(records), group);
        FModel->SetDetails(ComboBoxViewMode->currentIndex() == 1);
    } catch (const std::exception& e) {
        // The empty model keeps the row selection below from running, which would overwrite the
        // error text in the first panel.
        FModel->Clear();
        FPanels[0]->setText(Text(4193) + QString::fromUtf8(e.what()));
    }
    FProgress->hide();
    Views->setEnabled(true);
    if (FModel->rowCount() > 0)
        SelectRow(0);
    QApplication::restoreOverrideCursor();
}

// Prefers the current row if it is selected, so that in a selected group the row clicked counts
// and not the first one. Otherwise it takes a selected row, or -1 when there is none.
int TFormCompWizSymbMenu::SelectedRow() const
{
    const QModelIndex current = FSelection->currentIndex();
    if (current.isValid() && FSelection->isRowSelected(current.row(), {}))
        return current.row();
    const QModelIndexList rows = FSelection->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TFormCompWizSymbMenu::SelectRow(int ARow)
{
    if (ARow < 0 || ARow >= FModel->rowCount()) {
        FSelection->clearSelection();
        return;
    }
    FSelection->setCurrentIndex(FModel->index(ARow, 0),
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Called directly as well, because no signal comes when the row was selected already.
    UpdateMenuSelection();
}

// Brings the OK button and the panels in line with the selection. In the group view it also widens
// the selection from one row to all the rows of its group.
void TFormCompWizSymbMenu::UpdateMenuSelection()
{
    const int row = SelectedRow();
    ButtonOK->setEnabled(row >= 0);
    if (row < 0) {
        for (QLabel* p : FPanels)
            p->clear();
        return;
    }
    FPanels[0]->setText(Text(171) + QStringLiteral(" = ") + QString::number(FModel->rowCount()));
    const TMenuEntry& e = FModel->Entries()[size_t(row)];
    if (GroupViewOn() && e.Group >= 0) {
        // Walks outwards from the row. With the groups 0 0 1 1 1 and row 3 this finds first 2 and
        // last 4, so three rows should be selected.
        int first = row, last = row;
        const auto& entries = FModel->Entries();
        while (first > 0 && entries[size_t(first - 1)].Group == e.Group)
            --first;
        while (last + 1 < int(entries.size()) && entries[size_t(last + 1)].Group == e.Group)
            ++last;
        bool all = true;
        for (int r = first; r <= last && all; ++r)
            all = FSelection->isRowSelected(r, {});
        const int selected = int(FSelection->selectedRows().size());
        // Selects anew only if the group changed, one of its rows is missing or rows of another
        // group are included. A selection that is already right is left alone.
        if (LastGroup != e.Group || !all || selected != last - first + 1) {
            InSetSelection = true;
            FSelection->select(QItemSelection(FModel->index(first, 0),
                                              FModel->index(last, FModel->columnCount() - 1)),
                               QItemSelectionModel::ClearAndSelect);
            // Returns the current row to the one clicked without touching the selection, so
            // SelectedRow still gives the user's own row.
            FSelection->setCurrentIndex(FModel->index(row, 0), QItemSelectionModel::NoUpdate);
            InSetSelection = false;
        }
        LastGroup = e.Group;
        // The added 20 cancels the margin FitStatusText takes off, so the value may use the full
        // panel. The tooltip holds it uncut.
        FPanels[1]->setText(FitStatusText(FModel->Records()[size_t(e.Group)].SymbolKVN,
                                          FPanels[1]->fontMetrics(), FPanels[1]->width() + 20));
        FPanels[1]->setToolTip(FModel->Records()[size_t(e.Group)].SymbolKVN);
        return;
    }
    FPanels[1]->setText(
        FPanels[1]->fontMetrics().elidedText(e.Path, Qt::ElideMiddle, FPanels[1]->width() - 20));
    FPanels[1]->setToolTip(e.Path);
    FPanels[2]->setText(
        FitStatusText(FModel->Header(row).Title, FPanels[2]->fontMetrics(), FPanels[2]->width()));
}

QStringList TFormCompWizSymbMenu::StatusTexts() const
{
    return {FPanels[0]->text(), FPanels[1]->text(), FPanels[2]->text()};
}

// Ends the dialog with the choice: the article in the group view, the symbol's caption in the
// plain list. The other result is emptied, so the caller can tell which kind was picked. Without a
// selected row the dialog stays open.
void TFormCompWizSymbMenu::TakeMenuChoice()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const TMenuEntry& e = FModel->Entries()[size_t(row)];
    if (GroupViewOn()) {
        ReturnEntireEAN = e.Article;
        ReturningSymbol.clear();
    } else {
        ReturnEntireEAN.clear();
        ReturningSymbol = e.Caption;
    }
    accept();
}

// The common way to reload after a change of view kind, manufacturer or group. The check box comes
// first because the panels, the query and the loading all ask GroupViewOn. If the query cannot be
// built, a message is shown and nothing is loaded.
void TFormCompWizSymbMenu::SetGroupView(bool AOn)
{
    CheckBoxViewMode->setChecked(AOn);
    ArrangeStatusPanels();
    try {
        BuildQuery();
    } catch (const std::exception& e) {
        ShowWizardMessage(Text(4193) + QStringLiteral("\r\n") + QString::fromUtf8(e.what()),
                          mtError, true);
        return;
    }
    LoadMenuList();
}

void TFormCompWizSymbMenu::SetManufacturer(int AIndex)
{
    ValueManufactor = AIndex <= 0 ? String() : ComboBoxManufactor->itemText(AIndex);
    CheckBoxViewMode->setEnabled(!ValueVareGruppeNo.isEmpty());
    SetGroupView(CheckBoxViewMode->isChecked());
}

// Splits the choice at its first "=": "12=Relays" gives the number "12" and the text "Relays".
// Without "=" the whole choice is the number and the text is empty.
void TFormCompWizSymbMenu::TakeGroupChoice(const String& AChoice)
{
    const qsizetype eq = AChoice.indexOf(u'=');
    ValueVareGruppeNo = eq < 0 ? AChoice : AChoice.left(eq);
    ValueVareGruppeStr = eq < 0 ? String() : AChoice.mid(eq + 1);
    // "Blank" in any case means no group. The empty number switches off the group filter and,
    // through the disabled check box, the group view.
    if (ValueVareGruppeNo.compare(QStringLiteral("Blank"), Qt::CaseInsensitive) == 0)
        ValueVareGruppeNo.clear();
    LabelSelectedVareGruppeInvisible->setText(ValueVareGruppeNo + u'=' + ValueVareGruppeStr);
    ShowSelectedGroupText();
    ReturnVareGruppeNo = ValueVareGruppeNo;
    ReturnVareGruppeStr = ValueVareGruppeStr;
    // Has to come before SetGroupView, since GroupViewOn looks at whether the box is enabled.
    CheckBoxViewMode->setEnabled(!ValueVareGruppeNo.isEmpty());
    SetGroupView(CheckBoxViewMode->isChecked());
}

void TFormCompWizSymbMenu::SetViewMode(int AMode)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Read before the switch so that the same row can be scrolled into sight in the other view.
    const int before = SelectedRow();
    ComboBoxViewMode->setCurrentIndex(AMode == 1 ? 1 : 0);
    FModel->SetDetails(AMode == 1);
    Views->setCurrentIndex(AMode == 1 ? 1 : 0);
    // Makes the update below select the group again even if it is the one handled last.
    LastGroup = -1;
    if (before >= 0) {
        UpdateMenuSelection();
        QAbstractItemView* view = AMode == 1 ? static_cast<QAbstractItemView*>(ListViewDetails)
                                             : static_cast<QAbstractItemView*>(ListView);
        view->scrollTo(FModel->index(before, 0));
    }
    QApplication::restoreOverrideCursor();
}

void TFormCompWizSymbMenu::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // The queued call runs once control is back in the event loop, after the dialog has finished
    // showing. That way a failed setup closes the dialog in the ordinary manner.
    if (FCloseTheForm)
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void TFormCompWizSymbMenu::closeEvent(QCloseEvent* AEvent)
{
    // Releases the entries together with their cached pictures and headers.
    FModel->Clear();
    QDialog::closeEvent(AEvent);
}

// Watches the keys of the two views only; returning true keeps an event from the view and from the
// dialog behind it.
bool TFormCompWizSymbMenu::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == ListView || AObject == ListViewDetails) {
        if (AEvent->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The choice is made on release. The matching press is swallowed below, as it
                // would otherwise reach the dialog and trigger the default button too.
                TakeMenuChoice();
                return true;
            }
        } else if (AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            // Enter waits for its release; in the group view keys do not move the selection
            // (focus and Escape still work).
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return true;
            // Arrow keys or typed letters could move the selection away from the complete group,
            // so here it is changed with the mouse.
            if (GroupViewOn() && key != Qt::Key_Tab && key != Qt::Key_Backtab &&
                key != Qt::Key_Escape)
                return true;
        }
    }
    return QDialog::eventFilter(AObject, AEvent);
}
