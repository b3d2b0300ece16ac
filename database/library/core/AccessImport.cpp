#include "database/library/core/AccessImport.h"

#include "database/library/core/ImportCache.h"

#include <QFile>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// What the reader sends: a column of an imported table.
struct TColumnInfo {
    String Name;
    int Type = 0;
    int Size = 0;
    bool AutoNumber = false;
};

// Binary and OLE objects are not component data and stay out of the copy.
bool Imported(int Type)
{
    switch (Type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_DATETIME:
    case MDB_NUMERIC:
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
        return true;
    default:
        return false;
    }
}

String DeclaredType(const TColumnInfo& Col, bool OldFormat)
{
    switch (Col.Type) {
    case MDB_BOOL:
        return QStringLiteral("BOOLEAN");
    case MDB_LONGINT:
        return Col.AutoNumber ? QStringLiteral("COUNTER") : QStringLiteral("INTEGER");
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
        return QStringLiteral("TEXT(%1) COLLATE JETTEXT").arg(OldFormat ? Col.Size : Col.Size / 2);
    case MDB_MEMO:
        return QStringLiteral("TEXT COLLATE JETTEXT");
    case MDB_REPID:
        return QStringLiteral("TEXT(38)");
    default:
        return QStringLiteral("INTEGER");
    }
}

QVariant ColumnValue(int Type, const QByteArray& Raw, bool Null)
{
    if (Type == MDB_BOOL)
        return QVariant(Raw.startsWith('1'));
    if (Null || Raw.isEmpty())
        return QVariant();
    switch (Type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return QVariant(Raw.toLongLong());
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_NUMERIC:
        return QVariant(Raw.toDouble());
    default:
        return QVariant(QString::fromUtf8(Raw));
    }
}

// libmdb trusts the file: a damaged one can make it read through a wild pointer. The file is
// therefore read in a child process, which sends tables and rows through a pipe; a crash there
// only ends the import. The stream: 'T' name count {name type size auto}, 'R' {length bytes}
// (length -1 for null), 'X' message, 'E' at the end.
class TPipeWriter {
public:
    explicit TPipeWriter(int Fd) : fFd(Fd) {}
    void Tag(char C) { Bytes(&C, 1); }
    void Int(int32_t V) { Bytes(&V, sizeof V); }
    void Text(const char* S) { Data(S, int32_t(std::strlen(S))); }
    void Data(const char* S, int32_t Length)
    {
        Int(Length);
        if (Length > 0)
            Bytes(S, size_t(Length));
    }
    void Flush()
    {
        size_t done = 0;
        while (done < fBuffer.size()) {
            const ssize_t n = ::write(fFd, fBuffer.data() + done, fBuffer.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                _exit(2);
            done += size_t(n);
        }
        fBuffer.clear();
    }

private:
    void Bytes(const void* P, size_t N)
    {
        fBuffer.append(static_cast<const char*>(P), N);
        if (fBuffer.size() >= 64 * 1024)
            Flush();
    }
    int fFd;
    std::string fBuffer;
};

[[noreturn]] void Finish(TPipeWriter& W, const char* Error)
{
    if (Error) {
        W.Tag('X');
        W.Text(Error);
    } else
        W.Tag('E');
    W.Flush();
    _exit(0);
}

// The child's whole work; it never returns.
[[noreturn]] void ReadInChild(int Fd, const char* Path)
{
    TPipeWriter w(Fd);
    const TCLocale c;
    MdbHandle* mdb = mdb_open(Path, MDB_NOFLAGS);
    if (!mdb)
        Finish(w, "the file cannot be read");
    mdb_set_bind_size(mdb, BindSize);
    mdb_set_date_fmt(mdb, "%Y-%m-%d %H:%M:%S");
    mdb_set_boolean_fmt_numbers(mdb);
    GPtrArray* catalog = mdb_read_catalog(mdb, MDB_TABLE);
    if (!catalog)
        Finish(w, "its list of tables cannot be read (the file is damaged or encrypted)");
    for (unsigned i = 0; i < catalog->len; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(catalog, i));
        if (!mdb_is_user_table(entry))
            continue;
        MdbTableDef* table = mdb_read_table(entry);
        if (!table || !mdb_read_columns(table)) {
            const std::string message =
                std::string("the table \"") + entry->object_name + "\" cannot be read";
            Finish(w, message.c_str());
        }
        struct TBound {
            MdbColumn* Col;
            std::vector<char> Buffer;
            int Length = 0;
        };
        std::vector<TBound> bound;
        // libmdb keeps the addresses of the buffers and lengths.
        bound.reserve(table->num_cols);
        for (unsigned k = 0; k < table->num_cols; ++k) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, k));
            if (!Imported(col->col_type))
                continue;
            bound.push_back({col, std::vector<char>(BindSize, '\0'), 0});
            mdb_bind_column(table, int(k + 1), bound.back().Buffer.data(), &bound.back().Length);
        }
        w.Tag('T');
        w.Text(entry->object_name);
        w.Int(int32_t(bound.size()));
        for (const TBound& b : bound) {
            w.Text(b.Col->name);
            w.Int(b.Col->col_type);
            w.Int(b.Col->col_size);
            w.Int(b.Col->is_long_auto ? 1 : 0);
        }
        mdb_rewind_table(table);
        long row = 0;
        while (!bound.empty() && mdb_fetch_row(table)) {
            ++row;
            w.Tag('R');
            for (TBound& b : bound) {
                // A value filling the whole buffer was cut: refuse rather than import it short.
                if (b.Length >= int(BindSize) - 1) {
                    const std::string message = std::string("the value of \"") + b.Col->name +
                                                "\" in row " + std::to_string(row) + " of \"" +
                                                entry->object_name + "\" is too long";
                    Finish(w, message.c_str());
                }
                w.Data(b.Buffer.data(), b.Length);
                b.Length = 0;
            }
        }
        mdb_free_tabledef(table);
    }
    Finish(w, nullptr);
}

class TPipeReader {
public:
    explicit TPipeReader(int Fd) : fFd(Fd) {}
    bool Read(void* Out, size_t N)
    {
        auto* out = static_cast<char*>(Out);
        while (N > 0) {
            if (fPos == fEnd) {
                const ssize_t n = ::read(fFd, fBuffer, sizeof fBuffer);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                fPos = 0;
                fEnd = size_t(n);
            }
            const size_t take = std::min(N, fEnd - fPos);
            std::memcpy(out, fBuffer + fPos, take);
            out += take;
            fPos += take;
            N -= take;
        }
        return true;
    }
    bool Int(int32_t& V) { return Read(&V, sizeof V); }
    // Length -1 reads as null.
    bool Data(QByteArray& Out, bool& Null)
    {
        int32_t length = 0;
        if (!Int(length) || length < -1 || length > int32_t(BindSize))
            return false;
        Null = length < 0;
        Out.resize(std::max(length, 0));
        return length <= 0 || Read(Out.data(), size_t(length));
    }

private:
    int fFd;
    char fBuffer[64 * 1024];
    size_t fPos = 0;
    size_t fEnd = 0;
};

// Builds the copy's tables from the stream; the message of an 'X', empty after 'E'. False when
// the stream broke off.
bool CopyStream(TPipeReader& R, bool OldFormat, TImportTarget& Target, String& Error)
{
    std::vector<TColumnInfo> columns;
    for (;;) {
        char tag = 0;
        if (!R.Read(&tag, 1))
            return false;
        QByteArray raw;
        bool null = false;
        switch (tag) {
        case 'E':
            return true;
        case 'X':
            if (!R.Data(raw, null))
                return false;
            Error = QString::fromUtf8(raw);
            return true;
        case 'T': {
            int32_t count = 0;
            if (!R.Data(raw, null) || !R.Int(count) || count < 0 || count > MDB_MAX_COLS)
                return false;
            const String table = QuotedImportName(QString::fromUtf8(raw));
            columns.assign(size_t(count), TColumnInfo());
            QStringList defs, marks;
            for (TColumnInfo& col : columns) {
                int32_t autoNumber = 0;
                if (!R.Data(raw, null) || !R.Int(col.Type) || !R.Int(col.Size) ||
                    !R.Int(autoNumber))
                    return false;
                col.Name = QString::fromUtf8(raw);
                col.AutoNumber = autoNumber != 0;
                defs << QuotedImportName(col.Name) + u' ' + DeclaredType(col, OldFormat);
                marks << QStringLiteral("?");
            }
            Target.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(u',')));
            if (!columns.empty())
                Target.Prepare(
                    QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(u',')));
            break;
        }
        case 'R':
            for (const TColumnInfo& col : columns) {
                if (!R.Data(raw, null))
                    return false;
                Target.AddBindValue(ColumnValue(col.Type, raw, null));
            }
            Target.Run();
            break;
        default:
            return false;
        }
    }
}

void ImportThroughChild(const String& FileName, bool OldFormat, TImportTarget& Target)
{
    const QByteArray path = QFile::encodeName(FileName);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        Target.Fail(QStringLiteral("no pipe for the reader"));
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        Target.Fail(QStringLiteral("the reader cannot be started"));
    }
    if (child == 0) {
        ::close(fds[0]);
        ReadInChild(fds[1], path.constData());
    }
    ::close(fds[1]);
    String error;
    bool complete = false;
    try {
        TPipeReader reader(fds[0]);
        complete = CopyStream(reader, OldFormat, Target, error);
    } catch (...) {
        ::close(fds[0]);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        throw;
    }
    ::close(fds[0]);
    if (!complete)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!error.isEmpty())
        Target.Fail(error);
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Target.Fail(QStringLiteral("the file is damaged (its reader stopped)"));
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
        ImportThroughChild(FileName, FormatVersion(page0) == 0, Target);
    });
}
