#include "database/library/core/AccessImport.h"

#include "database/library/core/ImportCache.h"

#include <QFile>

#include <clocale>
#include <cstring>
#include <locale.h>
#include <memory>

#include <mdbtools.h>

namespace {

constexpr int HeaderStart = 0x18;
constexpr int PasswordAt = 0x42;
constexpr int CreatedAt = 0x72;
// Long texts take up to three bytes a character in UTF-8; 64 K characters fit.
constexpr size_t BindSize = 256 * 1024;

const String What = QStringLiteral("Access database");

int FormatVersion(const QByteArray& Page0)
{
    return uchar(Page0[0x14]);
}

QByteArray ReadPage0(const String& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.read(4096);
}

bool LooksLikeAccess(const QByteArray& Page0)
{
    return Page0.size() >= 0x98 && Page0.startsWith(QByteArray("\x00\x01\x00\x00", 4)) &&
           (Page0.mid(4, 15) == "Standard Jet DB" || Page0.mid(4, 15) == "Standard ACE DB");
}

// The stored database password (empty for none).
String StoredPassword(QByteArray Page0)
{
    ScrambleJetHeader(Page0);
    if (FormatVersion(Page0) == 0) {
        // The old format keeps 20 single-byte characters without the date mask.
        const QByteArray raw = Page0.mid(PasswordAt, 20);
        return QString::fromLatin1(raw.left(raw.indexOf('\0') < 0 ? 20 : raw.indexOf('\0')));
    }
    MaskJetPassword(Page0);
    String password;
    for (int i = 0; i < 40; i += 2) {
        const char16_t c =
            char16_t(uchar(Page0[PasswordAt + i]) | (uchar(Page0[PasswordAt + i + 1]) << 8));
        if (c == 0)
            break;
        password += QChar(c);
    }
    return password;
}

// libmdb formats numbers and dates through the C library, which follows the process locale.
class TCLocale {
public:
    TCLocale() : fC(newlocale(LC_ALL_MASK, "C", locale_t(nullptr)))
    {
        if (fC)
            fOld = uselocale(fC);
    }
    ~TCLocale()
    {
        if (fC) {
            uselocale(fOld);
            freelocale(fC);
        }
    }
    TCLocale(const TCLocale&) = delete;
    TCLocale& operator=(const TCLocale&) = delete;

private:
    locale_t fC;
    locale_t fOld = locale_t(nullptr);
};

struct TMdbCloser {
    void operator()(MdbHandle* H) const { mdb_close(H); }
};
struct TTableFreer {
    void operator()(MdbTableDef* T) const { mdb_free_tabledef(T); }
};

// The declared type in the copy; empty for columns that are not imported.
String DeclaredType(const MdbColumn* Col, bool OldFormat)
{
    switch (Col->col_type) {
    case MDB_BOOL:
        return QStringLiteral("BOOLEAN");
    case MDB_BYTE:
    case MDB_INT:
        return QStringLiteral("INTEGER");
    case MDB_LONGINT:
        return Col->is_long_auto ? QStringLiteral("COUNTER") : QStringLiteral("INTEGER");
    case MDB_MONEY:
        return QStringLiteral("CURRENCY");
    case MDB_FLOAT:
    case MDB_DOUBLE:
        return QStringLiteral("DOUBLE");
    case MDB_DATETIME:
        return QStringLiteral("DATETIME");
    case MDB_NUMERIC:
        return QStringLiteral("NUMERIC");
    case MDB_TEXT:
        return QStringLiteral("TEXT(%1) COLLATE JETTEXT")
            .arg(OldFormat ? Col->col_size : Col->col_size / 2);
    case MDB_MEMO:
        return QStringLiteral("TEXT COLLATE JETTEXT");
    case MDB_REPID:
        return QStringLiteral("TEXT(38)");
    default:
        // Binary and OLE objects are not component data.
        return String();
    }
}

QVariant ColumnValue(const MdbColumn* Col, const char* Text, int Length)
{
    if (Col->col_type == MDB_BOOL)
        return QVariant(Text[0] == '1');
    if (Length <= 0)
        return QVariant();
    const QByteArray raw(Text, Length);
    switch (Col->col_type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return QVariant(raw.toLongLong());
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_NUMERIC:
        return QVariant(raw.toDouble());
    default:
        return QVariant(QString::fromUtf8(raw));
    }
}

void ImportTable(MdbCatalogEntry* Entry, bool OldFormat, TImportTarget& Target)
{
    const String tableName = QString::fromUtf8(Entry->object_name);
    std::unique_ptr<MdbTableDef, TTableFreer> table(mdb_read_table(Entry));
    if (!table || !mdb_read_columns(table.get()))
        Target.Fail(QStringLiteral("the table \"%1\" cannot be read").arg(tableName));
    struct TBound {
        const MdbColumn* Col;
        std::vector<char> Buffer;
        int Length = 0;
    };
    std::vector<TBound> bound;
    QStringList columns, marks;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
        const String type = DeclaredType(col, OldFormat);
        if (type.isEmpty())
            continue;
        bound.push_back({col, std::vector<char>(BindSize, '\0'), 0});
        columns << QuotedImportName(QString::fromUtf8(col->name)) + u' ' + type;
        marks << QStringLiteral("?");
    }
    for (size_t b = 0; b < bound.size(); ++b) {
        unsigned i = 0;
        while (g_ptr_array_index(table->columns, i) != bound[b].Col)
            ++i;
        mdb_bind_column(table.get(), int(i + 1), bound[b].Buffer.data(), &bound[b].Length);
    }
    const String quoted = QuotedImportName(tableName);
    Target.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted, columns.join(u',')));
    if (bound.empty())
        return;
    Target.Prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(quoted, marks.join(u',')));
    mdb_rewind_table(table.get());
    qint64 row = 0;
    while (mdb_fetch_row(table.get())) {
        ++row;
        for (TBound& b : bound) {
            // A value filling the whole buffer was cut: refuse rather than import it shortened.
            if (b.Length >= int(BindSize) - 1)
                Target.Fail(QStringLiteral("the value of \"%1\" in row %2 of \"%3\" is too long")
                                .arg(QString::fromUtf8(b.Col->name))
                                .arg(row)
                                .arg(tableName));
            Target.AddBindValue(ColumnValue(b.Col, b.Buffer.data(), b.Length));
            b.Length = 0;
        }
        Target.Run();
    }
}

} // namespace

void ScrambleJetHeader(QByteArray& Page0)
{
    if (Page0.size() < HeaderStart + 128)
        return;
    const int length = FormatVersion(Page0) == 0 ? 126 : 128;
    // RC4 with the fixed key 0x6b39dac7 (little endian).
    const uchar key[4] = {0xc7, 0xda, 0x39, 0x6b};
    uchar s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = uchar(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        Page0[HeaderStart + n] = char(uchar(Page0[HeaderStart + n]) ^ s[(s[i] + s[j]) & 0xff]);
    }
}

void MaskJetPassword(QByteArray& Page0)
{
    if (Page0.size() < CreatedAt + 8)
        return;
    double created = 0;
    std::memcpy(&created, Page0.constData() + CreatedAt, 8);
    const auto day = uint32_t(int32_t(created));
    const uchar mask[4] = {uchar(day), uchar(day >> 8), uchar(day >> 16), uchar(day >> 24)};
    for (int i = 0; i < 40; ++i)
        Page0[PasswordAt + i] = char(uchar(Page0[PasswordAt + i]) ^ mask[i % 4]);
}

bool IsAccessDatabaseFile(const String& FileName)
{
    return LooksLikeAccess(ReadPage0(FileName));
}

String ImportedAccessDatabase(const String& FileName, const String& Password)
{
    const QByteArray page0 = ReadPage0(FileName);
    if (!page0.isEmpty() && !LooksLikeAccess(page0))
        throw EDatabaseError(
            QStringLiteral("The file \"%1\" is not an Access database").arg(FileName));
    if (!page0.isEmpty()) {
        const String stored = StoredPassword(page0);
        if (!stored.isEmpty() && stored != Password)
            throw EDBPasswordRequired(
                Password.isEmpty()
                    ? QStringLiteral("The Access database \"%1\" is protected by a password")
                          .arg(FileName)
                    : QStringLiteral("The password for the Access database \"%1\" is wrong")
                          .arg(FileName));
    }
    return ImportedCopy(FileName, What, [&](TImportTarget& Target) {
        const TCLocale c;
        std::unique_ptr<MdbHandle, TMdbCloser> mdb(
            mdb_open(QFile::encodeName(FileName).constData(), MDB_NOFLAGS));
        if (!mdb)
            Target.Fail(QStringLiteral("the file cannot be read"));
        mdb_set_bind_size(mdb.get(), BindSize);
        mdb_set_date_fmt(mdb.get(), "%Y-%m-%d %H:%M:%S");
        mdb_set_boolean_fmt_numbers(mdb.get());
        GPtrArray* catalog = mdb_read_catalog(mdb.get(), MDB_TABLE);
        if (!catalog)
            Target.Fail(FormatVersion(page0) >= 2
                            ? QStringLiteral("its list of tables cannot be read (the file is "
                                             "damaged or encrypted)")
                            : QStringLiteral("its list of tables cannot be read (the file is "
                                             "damaged)"));
        const bool oldFormat = FormatVersion(page0) == 0;
        for (unsigned i = 0; i < catalog->len; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
            if (mdb_is_user_table(entry))
                ImportTable(entry, oldFormat, Target);
        }
    });
}
