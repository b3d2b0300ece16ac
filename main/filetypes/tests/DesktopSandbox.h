/*
 * Points five XDG variables of the process at a temporary folder for the lifetime of one object,
 * and runs outside programs that inherit them. Tests write and read files by names relative to
 * that folder, with shortcuts for its data and config parts. The environment belongs to the whole
 * process, so an object must outlive the calls and child processes meant to see it.
 */
#pragma once

// A private desktop for a test: XDG data and config homes and system folders of its own, so
// installs, queries and caches never touch the user's desktop or another test's.

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

class TDesktopSandbox {
public:
    // The desktop name is fixed too, so tools that choose by it do not depend on where the tests
    // run.
    TDesktopSandbox()
        : FData("XDG_DATA_HOME", FDir.File(QStringLiteral("data"))),
          FConfig("XDG_CONFIG_HOME", FDir.File(QStringLiteral("config"))),
          FDataDirs("XDG_DATA_DIRS", FDir.File(QStringLiteral("sysdata"))),
          FConfigDirs("XDG_CONFIG_DIRS", FDir.File(QStringLiteral("sysconfig"))),
          FDesktop("XDG_CURRENT_DESKTOP", QStringLiteral("GNOME"))
    {
        for (const char* Folder :
             {"data/applications", "data/mime/packages", "config", "sysdata", "sysconfig"})
            QDir().mkpath(FDir.File(QLatin1String(Folder)));
    }
    QString Path() const { return FDir.Path(); }
    QString Data(const QString& AName) const { return FDir.File(QStringLiteral("data/") + AName); }
    QString Config(const QString& AName) const
    {
        return FDir.File(QStringLiteral("config/") + AName);
    }
    QString File(const QString& AName) const { return FDir.File(AName); }
    void Write(const QString& AName, const QByteArray& ABytes) const { FDir.Write(AName, ABytes); }
    QByteArray Read(const QString& AName) const { return FDir.Read(AName); }

    struct TRun {
        // -1 also stands for a program that did not start, overran the wait limit or crashed.
        int Code = -1;
        QString Output;
    };
    // An outside program in this desktop; the merged output trimmed.
    static TRun Run(const QString& AProgram, const QStringList& AArgs)
    {
        QProcess Process;
        Process.setProcessChannelMode(QProcess::MergedChannels);
        Process.start(AProgram, AArgs);
        TRun Result;
        if (!Process.waitForStarted(mrltest::WaitLimitMs) ||
            !Process.waitForFinished(mrltest::WaitLimitMs))
            return Result;
        Result.Code = Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
        Result.Output = QString::fromUtf8(Process.readAll()).trimmed();
        return Result;
    }

private:
    // Declared before the variables: their values are built from it, and they are restored before
    // it is destroyed.
    mrltest::TempDir FDir;
    mrltest::ScopedEnv FData, FConfig, FDataDirs, FConfigDirs, FDesktop;
};
