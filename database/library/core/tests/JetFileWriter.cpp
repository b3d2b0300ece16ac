/*
 * Writes a small Access database file from tables held in memory, page by page. Page numbers are
 * given out first, because the rows of the system table name the definition pages of the others;
 * then rows, usage maps and pages are built in memory and written in one go. Pages 0 to 3 are
 * fixed: header, usage maps, the system table's definition and its rows. From page 4 on each table
 * has its definition page followed by its data pages. The size checks throw before the target file
 * is opened.
 */
#include "database/library/core/tests/JetFileWriter.h"

#include "database/library/core/AccessImport.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>

#include <cstring>

namespace {

constexpr int PageSize = 4096;
constexpr int RowCountOffset = 0x0c;
// Five leading bytes and 59 bytes of page bits, enough for 472 pages.
constexpr int MapSize = 64;
constexpr int MapPage = 1;

// Low byte first, and bits above 16 are dropped. The buffer must already reach At + 1.
void Put16(QByteArray& B, int At, uint32_t V)
{
    B[At] = char(V & 0xff);
    B[At + 1] = char((V >> 8) & 0xff);
}

void Put32(QByteArray& B, int At, uint32_t V)
{
    Put16(B, At, V & 0xffff);
    Put16(B, At + 2, V >> 16);
}

void Append16(QByteArray& B, uint32_t V)
{
    B.append(char(V & 0xff)).append(char((V >> 8) & 0xff));
}

// Two bytes for each UTF-16 unit and no terminator, so "ab" takes 4 bytes.
QByteArray Ucs2(const String& Text)
{
    QByteArray out;
    for (const QChar c : Text)
        Append16(out, c.unicode());
    return out;
}

// A Boolean counts as fixed although it takes no bytes of its own in the row.
bool IsFixed(TJetColumnKind Kind)
{
    return Kind != TJetColumnKind::Text && Kind != TJetColumnKind::Memo;
}

// Answers 0 for Boolean, Text and Memo, so DefinitionPage can add it up over all columns.
int FixedSize(TJetColumnKind Kind)
{
    switch (Kind) {
    case TJetColumnKind::Long:
        return 4;
    case TJetColumnKind::Double:
    case TJetColumnKind::DateTime:
        return 8;
    default:
        return 0;
    }
}

uint8_t TypeCode(TJetColumnKind Kind)
{
    switch (Kind) {
    case TJetColumnKind::Text:
        return 0x0a;
    case TJetColumnKind::Memo:
        return 0x0c;
    case TJetColumnKind::Long:
        return 0x04;
    case TJetColumnKind::Double:
        return 0x07;
    case TJetColumnKind::Boolean:
        return 0x01;
    case TJetColumnKind::DateTime:
        return 0x08;
    }
    return 0;
}

// A table as laid out in the file; the system table carries one extra long-binary column.
struct TLayout {
    String Name;
    bool System = false;
    std::vector<TJetColumn> Columns;
    // Parallel to Columns. Kept apart because the system table's last column is a Memo by kind but
    // is written with another code.
    std::vector<uint8_t> Codes;
    std::vector<std::vector<QVariant>> Rows;
    int DefinitionPage = 0;
    std::vector<QByteArray> RowBytes;
    // Ascending and without gaps, since they are numbered one after another.
    std::vector<int> DataPages;
};

// Lays a row out as column count, fixed values, variable values, offset table and mask. For a Long
// 5 and a Text "ab": 2 bytes of count, 4 for the number, the text at offset 6 to 10, then the
// words 10, 6 and 1, and the mask 0x03, 17 bytes in all.
QByteArray PackRow(const TLayout& T, const std::vector<QVariant>& Values)
{
    const int n = int(T.Columns.size());
    if (int(Values.size()) != n)
        throw Exception(QStringLiteral("A row of \"%1\" has %2 values for %3 columns")
                            .arg(T.Name)
                            .arg(Values.size())
                            .arg(n));
    QByteArray row;
    Append16(row, n);
    // One bit per column, rounded up to bytes: 9 columns take 2. A clear bit means no value.
    QByteArray mask((n + 7) / 8, '\0');
    const auto present = [&mask](int Column) {
        mask[Column / 8] = char(mask[Column / 8] | (1 << (Column % 8)));
    };
    std::vector<int> varOffsets;
    for (int c = 0; c < n; ++c) {
        if (!IsFixed(T.Columns[c].Kind))
            continue;
        const QVariant& v = Values[c];
        const int at = row.size();
        // The room is taken even without a value, because the definition page gives a column one
        // offset for all rows.
        row.append(FixedSize(T.Columns[c].Kind), '\0');
        if (!v.isValid())
            continue;
        switch (T.Columns[c].Kind) {
        case TJetColumnKind::Long:
            Put32(row, at, uint32_t(v.toInt()));
            present(c);
            break;
        case TJetColumnKind::Double:
        case TJetColumnKind::DateTime: {
            const double d = v.toDouble();
            char raw[8];
            std::memcpy(raw, &d, 8);
            for (int i = 0; i < 8; ++i)
                row[at + i] = raw[i];
            present(c);
            break;
        }
        // False and a missing value look the same in the row.
        case TJetColumnKind::Boolean:
            // The value is the mask bit itself.
            if (v.toBool())
                present(c);
            break;
        default:
            break;
        }
    }
    for (int c = 0; c < n; ++c) {
        if (IsFixed(T.Columns[c].Kind))
            continue;
        // Noted before the check for a value, so a column without one still has its entry, with
        // length zero.
        varOffsets.push_back(row.size());
        const QVariant& v = Values[c];
        if (!v.isValid())
            continue;
        present(c);
        if (T.Codes[c] == 0x0b)
            row.append(v.toByteArray());
        else if (T.Columns[c].Kind == TJetColumnKind::Memo) {
            const QByteArray text = Ucs2(v.toString());
            // The text follows its 12-byte head inside the row. The head starts with the length in
            // bytes and the top bit set, 0x80000004 for "ab".
            QByteArray head(12, '\0');
            Put32(head, 0, uint32_t(text.size()) | 0x80000000u);
            row.append(head).append(text);
        } else
            row.append(Ucs2(v.toString()));
    }
    if (!varOffsets.empty()) {
        // The end of the last value comes first, then the starts from last column to first, then
        // their count. A row without variable columns has none of this.
        Append16(row, row.size());
        for (auto it = varOffsets.rbegin(); it != varOffsets.rend(); ++it)
            Append16(row, *it);
        Append16(row, varOffsets.size());
    }
    return row.append(mask);
}

// Fills the fixed fields, then a 25-byte entry per column from offset 63, then the names in the
// same order. MapRow is the row of the table's usage map on the map page.
QByteArray DefinitionPage(const TLayout& T, int MapRow)
{
    QByteArray p(PageSize, '\0');
    p[0] = 0x02;
    p[1] = 0x01;
    Put32(p, 16, uint32_t(T.Rows.size()));
    p[40] = char(T.System ? 0x53 : 0x4e);
    int vars = 0;
    for (const TJetColumn& c : T.Columns)
        vars += IsFixed(c.Kind) ? 0 : 1;
    Put16(p, 41, T.Columns.size());
    Put16(p, 43, vars);
    Put16(p, 45, T.Columns.size());
    // Page and row share one number: map row 2 on page 1 gives 0x0102.
    Put32(p, 55, uint32_t(MapPage << 8 | MapRow));
    Put32(p, 59, uint32_t(MapPage << 8 | MapRow));
    int at = 63;
    int fixedOffset = 0, varNumber = 0;
    for (size_t i = 0; i < T.Columns.size(); ++i) {
        const TJetColumn& c = T.Columns[i];
        const bool fixed = IsFixed(c.Kind);
        p[at] = char(T.Codes[i]);
        Put16(p, at + 5, i);
        // Counts variable columns alone, in the order in which PackRow notes their offsets.
        Put16(p, at + 7, fixed ? 0 : varNumber++);
        Put16(p, at + 9, i);
        if (c.Kind == TJetColumnKind::Text || c.Kind == TJetColumnKind::Memo)
            Put16(p, at + 11, 0x409);
        p[at + 15] = char(fixed ? 0x03 : 0x02);
        // Counted from behind the row's column count, so a Long followed by a Double gets 0 and 4.
        // The order must match PackRow.
        Put16(p, at + 21, fixed ? fixedOffset : 0);
        // Text sizes are given in characters and stored in bytes, 20 as 40.
        const int size = c.Kind == TJetColumnKind::Text ? c.Size * 2 : FixedSize(c.Kind);
        Put16(p, at + 23, size);
        fixedOffset += FixedSize(c.Kind);
        at += 25;
    }
    for (const TJetColumn& c : T.Columns) {
        const QByteArray name = Ucs2(c.Name);
        Put16(p, at, name.size());
        for (int i = 0; i < name.size(); ++i)
            p[at + 2 + i] = name[i];
        at += 2 + name.size();
    }
    Put16(p, at, 0xffff);
    at += 2;
    if (at > PageSize)
        throw Exception(QStringLiteral("The columns of \"%1\" do not fit a page").arg(T.Name));
    Put32(p, 8, uint32_t(at - 8));
    Put16(p, 2, PageSize - at);
    return p;
}

// Rows from the end of the page towards its header, their offsets after the header.
QByteArray DataPage(uint32_t Owner, const std::vector<QByteArray>& Rows)
{
    QByteArray p(PageSize, '\0');
    p[0] = 0x01;
    p[1] = 0x01;
    Put32(p, 4, Owner);
    Put16(p, RowCountOffset, Rows.size());
    int end = PageSize;
    for (size_t i = 0; i < Rows.size(); ++i) {
        // The first 17-byte row starts at 4079, the second at 4062. The caller sees to it that the
        // rows fit.
        end -= Rows[i].size();
        for (int b = 0; b < Rows[i].size(); ++b)
            p[end + b] = Rows[i][b];
        Put16(p, RowCountOffset + 2 + 2 * int(i), end);
    }
    // The free gap between the offsets and the last row: for those two rows 4062 - 18 = 4044.
    Put16(p, 2, end - (RowCountOffset + 2 + 2 * int(Rows.size())));
    return p;
}

QByteArray HeaderPage(const TJetFileOptions& O)
{
    QByteArray p(PageSize, '\0');
    p[1] = 0x01;
    const QByteArray magic = O.Version >= 2 ? "Standard ACE DB" : "Standard Jet DB";
    for (int i = 0; i < magic.size(); ++i)
        p[4 + i] = magic[i];
    Put32(p, 0x14, uint32_t(O.Version));
    Put16(p, 0x3c, 0x4e4);
    Put16(p, 0x6e, 0x409);
    double created = O.Created;
    char raw[8];
    std::memcpy(raw, &created, 8);
    for (int i = 0; i < 8; ++i)
        p[0x72 + i] = raw[i];
    // At most 20 characters, 40 bytes, which end before the field at 0x6e.
    const QByteArray password = Ucs2(O.Password.left(20));
    for (int i = 0; i < password.size(); ++i)
        p[0x42 + i] = password[i];
    // Both change the page in place, so every field has to be filled in before them.
    MaskJetPassword(p);
    ScrambleJetHeader(p);
    return p;
}

} // namespace

// The index of a layout is also the row of its map, with the system table at 0; the steps below
// depend on that order.
void WriteJetFile(const String& FileName, const std::vector<TJetTable>& Tables,
                  const TJetFileOptions& Options)
{
    std::vector<TLayout> layouts;
    TLayout objects;
    objects.Name = QStringLiteral("MSysObjects");
    objects.System = true;
    objects.Columns = {{QStringLiteral("Id"), TJetColumnKind::Long, 0},
                       {QStringLiteral("ParentId"), TJetColumnKind::Long, 0},
                       {QStringLiteral("Name"), TJetColumnKind::Text, 128},
                       {QStringLiteral("Type"), TJetColumnKind::Long, 0},
                       {QStringLiteral("Flags"), TJetColumnKind::Long, 0},
                       {QStringLiteral("LvProp"), TJetColumnKind::Memo, 0}};
    for (const TJetColumn& c : objects.Columns)
        objects.Codes.push_back(TypeCode(c.Kind));
    // Makes PackRow store this column's bytes as they are, without a text head.
    objects.Codes.back() = 0x0b;
    objects.DefinitionPage = 2;
    // The layout is copied here, so later changes go to layouts[0] and not to objects.
    layouts.push_back(objects);
    for (const TJetTable& t : Tables) {
        TLayout l;
        l.Name = t.Name;
        l.Columns = t.Columns;
        for (const TJetColumn& c : t.Columns)
            l.Codes.push_back(TypeCode(c.Kind));
        l.Rows = t.Rows;
        layouts.push_back(l);
    }

    // The system table's rows name the other tables' definition pages, so pages are counted
    // first: its data fits one page here.
    int next = 4;
    for (size_t i = 1; i < layouts.size(); ++i) {
        TLayout& l = layouts[i];
        l.DefinitionPage = next++;
        for (const auto& values : l.Rows)
            l.RowBytes.push_back(PackRow(l, values));
        int room = 0;
        for (const QByteArray& row : l.RowBytes) {
            // Two bytes more for the row's entry in the page's offset list. A page has 4082 bytes
            // for both, so 214 rows of 17 bytes fit.
            const int need = row.size() + 2;
            if (need > PageSize - RowCountOffset - 2)
                throw Exception(QStringLiteral("A row of \"%1\" does not fit a page").arg(l.Name));
            // The first row opens the first data page, so a table without rows gets none.
            if (l.DataPages.empty() || need > room) {
                l.DataPages.push_back(next++);
                room = PageSize - RowCountOffset - 2;
            }
            room -= need;
        }
        layouts[0].Rows.push_back({QVariant(l.DefinitionPage), QVariant(0), QVariant(l.Name),
                                   QVariant(1), QVariant(0), QVariant()});
    }
    // Waits until the loop above has added a row for every table.
    for (const auto& values : layouts[0].Rows)
        layouts[0].RowBytes.push_back(PackRow(layouts[0], values));
    layouts[0].DataPages.push_back(3);

    std::vector<QByteArray> pages(static_cast<size_t>(next));
    pages[0] = HeaderPage(Options);
    std::vector<QByteArray> maps;
    for (size_t i = 0; i < layouts.size(); ++i) {
        const TLayout& l = layouts[i];
        QByteArray map(MapSize, '\0');
        // An empty table points at its own definition page with no bit set. With data pages 5 to 7
        // the start is 5 and the first map byte is 0x07.
        const int start = l.DataPages.empty() ? l.DefinitionPage : l.DataPages.front();
        Put32(map, 1, uint32_t(start));
        for (int page : l.DataPages) {
            const int bit = page - start;
            if (bit >= (MapSize - 5) * 8)
                throw Exception(QStringLiteral("\"%1\" has too many pages").arg(l.Name));
            map[5 + bit / 8] = char(map[5 + bit / 8] | (1 << (bit % 8)));
        }
        maps.push_back(map);
        pages[size_t(l.DefinitionPage)] = DefinitionPage(l, int(i));
        size_t row = 0;
        for (int page : l.DataPages) {
            std::vector<QByteArray> rows;
            int room = PageSize - RowCountOffset - 2;
            // Must fill pages by the same rule as the numbering above, or rows and numbered pages
            // would no longer agree.
            while (row < l.RowBytes.size() && l.RowBytes[row].size() + 2 <= room) {
                room -= l.RowBytes[row].size() + 2;
                rows.push_back(l.RowBytes[row++]);
            }
            pages[size_t(page)] = DataPage(uint32_t(l.DefinitionPage), rows);
        }
    }
    // Built last because the loop collects the maps; each map is stored as a row of this page.
    pages[MapPage] = DataPage(0, maps);

    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Cannot write \"%1\"").arg(FileName));
    for (const QByteArray& p : pages)
        file.write(p);
    // Writes are buffered, so a failure such as a full disk may show up only here.
    if (!file.flush())
        throw Exception(QStringLiteral("Cannot write \"%1\"").arg(FileName));
}
