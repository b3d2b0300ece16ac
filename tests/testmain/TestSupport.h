#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

namespace mrltest {

// Folder of the repository (fixtures live under it).
QString SourceDir();

// A symbol file shipped with the program (data/Symbols/AName).
QString ShippedSymbolFile(const char* AName);

// The bound of a wait for another process, a socket, a timer or a file: load may stretch such a
// wait by far, so only a fault comes near it, and a fault still ends the test instead of hanging.
constexpr int WaitLimitMs = 5 * 60 * 1000;

// Handles events until ADone holds; false only when it still does not after WaitLimitMs.
bool WaitUntil(const std::function<bool()>& ADone);

// A single-instance program started twice as processes, off screen, on a runtime folder of its
// own: the first keeps running once it listens there, the second hands its arguments over and
// ends with 0. Failures are the calling test's.
void ExpectSecondStartEnds(const QString& AProgram, const QStringList& AFirst,
                           const QStringList& ASecond);

// The private PostgreSQL server of the test run, whose state folder AState the server script
// fills: one of its files ("socket", "port"; empty when the server is not running), and
// statements run by psql as the test role (the error output when psql failed, else empty).
QString PgStateFile(const QString& AState, const char* AName);
QString PgSql(const QString& AState, const QString& ASql);
// A data-link file's text that reaches that server as the test role.
QByteArray PgDataLink(const QString& AState);

// A fresh temporary folder per test, removed afterwards.
class TempDir {
public:
    TempDir();
    QString Path() const { return FDir.path(); }
    // Full name of a file inside the folder.
    QString File(const QString& name) const { return FDir.filePath(name); }
    // Writes the bytes as the whole file (folders created); a failure fails the test.
    void Write(const QString& name, const QByteArray& bytes) const;
    // The bytes of a file inside the folder; a failure fails the test.
    QByteArray Read(const QString& name) const;

private:
    QTemporaryDir FDir;
};

// Sets an environment variable (or removes it for a null value) and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    QByteArray FName;
    QByteArray FOld;
    bool FHadOld;
};

} // namespace mrltest

// Readable texts in failure messages. Every test file that compares texts includes this header, so
// all of a test program's files print them the same way.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(u'|').toStdString() << ']';
}
