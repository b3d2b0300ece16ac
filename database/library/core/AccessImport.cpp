#include "database/library/core/AccessImport.h"

#include "database/library/core/EngineRoutines.h"
#include "database/library/core/ImportCache.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The column types and limits; the reading is the engines module's.
#include <mdbtools.h>

namespace {

constexpr int HeaderStart = 0x18;
constexpr int PasswordAt = 0x42;
constexpr int CreatedAt = 0x72;
// Long texts take up to three bytes a character in UTF-8; 64 K characters fit.
constexpr size_t BindSize = AccessBindSize;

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

// What the reader sends: a column of an imported table.
struct TColumnInfo {
    String Name;
    int Type = 0;
    int Size = 0;
    bool AutoNumber = false;
};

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
    // Loaded before the fork: the child only calls into it.
    const TEngineRoutines* Engines = nullptr;
    try {
        Engines = &EngineRoutines();
    } catch (const EDatabaseError& E) {
        Target.Fail(E.Message());
    }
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
        Engines->AccessReadInChild(fds[1], path.constData());
        _exit(2);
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
        Target.Damaged(error);
    if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        Target.Damaged(QStringLiteral("the file is damaged (its reader stopped)"));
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
    // A damaged header holds any bits: a day no 32-bit number holds masks with 0.
    const double whole = std::trunc(created);
    const auto day =
        std::isfinite(whole) && whole >= double(INT32_MIN) && whole <= double(INT32_MAX)
            ? uint32_t(int32_t(whole))
            : 0u;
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
    const QFileInfo info(FileName);
    if (!info.isFile())
        throw EDatabaseError(QStringLiteral("The %1 \"%2\" does not exist").arg(What, FileName));
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Cannot import the %1 \"%2\": %3")
                                 .arg(What, FileName, file.errorString()));
    // Everything below reads page 0, and the reader's format is told by it.
    const QByteArray page0 = file.read(4096);
    file.close();
    if (!LooksLikeAccess(page0)) {
        const String reason = page0.isEmpty() ? QStringLiteral("it is empty")
                                              : QStringLiteral("it holds no Access database");
        throw EDBNotADatabase(
            FileName, reason,
            QStringLiteral("The file \"%1\" is not an Access database: %2").arg(FileName, reason));
    }
    const String stored = StoredPassword(page0);
    if (!stored.isEmpty() && stored != Password)
        throw EDBPasswordRequired(
            Password.isEmpty()
                ? QStringLiteral("The Access database \"%1\" is protected by a password")
                      .arg(FileName)
                : QStringLiteral("The password for the Access database \"%1\" is wrong")
                      .arg(FileName));
    return ImportedCopy(FileName, What, [&](TImportTarget& Target) {
        ImportThroughChild(FileName, FormatVersion(page0) == 0, Target);
    });
}
