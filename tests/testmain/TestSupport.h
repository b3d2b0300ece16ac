#pragma once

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

private:
    QTemporaryDir FDir;
};

} // namespace mrltest
