/*
 * Lets a test start a small helper program, under its own path or a copied name, and read back the
 * arguments it received through a file both sides know.
 */
#include "LauncherTestHelpers.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

namespace launchertest {

QString ArgsHelper()
{
    return QStringLiteral(MRL_HELPER_DIR "/mrl_launcher_args_helper");
}

QStringList WaitForArgs(const QString& file)
{
    // Bounds only a hang: the started program writes the file when it runs.
    const QDeadlineTimer limit(mrltest::WaitLimitMs);
    // The helper commits its file in one step, so once the file exists it holds every line.
    while (!QFile::exists(file) && !limit.hasExpired())
        QThread::msleep(10);
    QFile args(file);
    if (!args.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the started program wrote no arguments into " << file.toStdString();
        return {};
    }
    QStringList lines = QString::fromUtf8(args.readAll()).split(u'\n');
    lines.removeLast(); // after the last line feed
    return lines;
}

QString CopyHelper(const mrltest::TempDir& dir, const QString& name)
{
    const QString target = dir.File(name);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite, so a second copy under the same name in one folder fails the
    // test.
    EXPECT_TRUE(QFile::copy(ArgsHelper(), target)) << target.toStdString();
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return target;
}

} // namespace launchertest
