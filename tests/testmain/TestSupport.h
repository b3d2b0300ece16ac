#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace mrltest {

// Folder of the repository (fixtures live under it).
QString SourceDir();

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

} // namespace mrltest
