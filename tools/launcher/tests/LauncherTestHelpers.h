#pragma once

#include "tests/testmain/TestSupport.h"

#include <QString>
#include <QStringList>

namespace launchertest {

// The test program that writes its arguments into the file MRL_ARGS_FILE names.
QString ArgsHelper();
// Waits for that file (the program runs on its own) and answers its lines; fails the test when
// it never comes.
QStringList WaitForArgs(const QString& file);
// Copies the helper to a new name inside the folder, executable.
QString CopyHelper(const mrltest::TempDir& dir, const QString& name);

} // namespace launchertest
