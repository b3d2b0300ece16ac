#pragma once
// A private CUPS scheduler for one test: configuration, spool, cache, logs and its socket in a
// temporary folder, CUPS_SERVER pointing at it, and a cups-pdf queue whose configuration file
// (named after the queue, where cups-pdf looks for it) writes into the temporary folder.

#include "platform/print/PrinterUtils.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <memory>

namespace printtest {

class TPrivateCups {
public:
    TPrivateCups()
        : FQueue(QStringLiteral("mrltest%1_%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(++Count())),
          FPdfConf(QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(FQueue))
    {
        const QString D = FDir.Path();
        for (const char* Sub : {"spool", "cache", "state", "tmp", "log", "out", "pdfspool"})
            QDir(D).mkpath(QString::fromLatin1(Sub));
        // The filters run as another user: they pass through the folder and write its tmp.
        QFile::setPermissions(D, QFileDevice::Permissions(0x7755));
        for (const char* Shared : {"out", "pdfspool", "tmp"})
            QFile::setPermissions(D + u'/' + QString::fromLatin1(Shared),
                                  QFileDevice::Permissions(0x7777));
        FDir.Write(QStringLiteral("cupsd.conf"),
                   QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nBrowsing Off\n"
                                  "WebInterface No\nDefaultAuthType None\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                  "  </Limit>\n</Policy>\n")
                       .arg(D)
                       .toUtf8());
        FDir.Write(QStringLiteral("cups-files.conf"),
                   QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                  "StateDir %1/state\nTempDir %1/tmp\nServerBin /usr/lib/cups\n"
                                  "DataDir /usr/share/cups\nAccessLog %1/log/access_log\n"
                                  "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                  "FileDevice Yes\n")
                       .arg(D)
                       .toUtf8());
        FEnv =
            std::make_unique<mrltest::ScopedEnv>("CUPS_SERVER", D + QStringLiteral("/cups.sock"));
        // The print library keeps the server it asked first; an earlier test's query (with
        // the default server) would outlive this setting.
        ResetPrintServer();
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd")) ||
            !QFileInfo(QStringLiteral("/etc/cups")).isWritable()) {
            FSkip = QStringLiteral("cupsd or a writable /etc/cups is missing (the cups-pdf "
                                   "configuration lives there): not run as root?");
            return;
        }
        FCupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), D + QStringLiteral("/cupsd.conf"),
                      QStringLiteral("-s"), D + QStringLiteral("/cups-files.conf")});
        if (!FCupsd.waitForStarted(mrltest::WaitLimitMs)) {
            FSkip = QStringLiteral("cupsd does not start: ") + FCupsd.errorString();
            return;
        }
        // Up when it answers.
        while (Run(QStringLiteral("lpstat"), {QStringLiteral("-r")}) != 0 ||
               !FLastOutput.contains("scheduler is running")) {
            if (FCupsd.state() == QProcess::NotRunning) {
                FSkip = QStringLiteral("cupsd ended: ") + QString::fromLocal8Bit(FCupsd.readAll());
                return;
            }
            QThread::msleep(50);
        }
        QFile Conf(FPdfConf);
        if (!Conf.open(QIODevice::WriteOnly)) {
            FSkip = QStringLiteral("cannot write ") + FPdfConf;
            return;
        }
        Conf.write(QStringLiteral("Out %1\nAnonDirName %1\nSpool %2/pdfspool\nLog %2/log\n"
                                  "Label 0\nGrp root\n")
                       .arg(Out(), D)
                       .toUtf8());
        Conf.close();
        EXPECT_EQ(
            Run(QStringLiteral("lpadmin"),
                {QStringLiteral("-p"), FQueue, QStringLiteral("-E"), QStringLiteral("-v"),
                 QStringLiteral("cups-pdf:/") + FQueue, QStringLiteral("-P"),
                 QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
                 // the renderer that keeps the texts readable in the printed PDF
                 QStringLiteral("pdftops-renderer-default=pdftocairo"),
                 // a failing job ends instead of stopping the queue with it pending
                 QStringLiteral("-o"), QStringLiteral("printer-error-policy=abort-job")}),
            0);
    }
    ~TPrivateCups()
    {
        FEnv.reset();
        ResetPrintServer();
        QFile::remove(FPdfConf);
        if (FCupsd.state() != QProcess::NotRunning) {
            FCupsd.terminate();
            FCupsd.waitForFinished(mrltest::WaitLimitMs);
        }
    }
    // A second queue from APpd, writing into nothing; its name.
    QString AddQueue(const QString& AName, const QString& APpd)
    {
        EXPECT_EQ(Run(QStringLiteral("lpadmin"),
                      {QStringLiteral("-p"), AName, QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("file:///dev/null"), QStringLiteral("-P"), APpd}),
                  0)
            << FLastOutput.toStdString();
        return AName;
    }
    const QString& SkipReason() const { return FSkip; }
    const QString& Queue() const { return FQueue; }
    // Makes AQueue (the cups-pdf queue when empty) the current printer; false when it is not.
    bool MakeCurrent(const QString& AQueue = QString()) const
    {
        const QString Name = AQueue.isEmpty() ? FQueue : AQueue;
        SelectPrinterByIndex(int(PrinterNames().indexOf(Name)));
        return GetCurrentPrinterName() == Name;
    }
    QString Out() const { return FDir.File(QStringLiteral("out")); }
    // The first PDF cups-pdf wrote, once the queue is idle again; empty when none came (a job
    // the filters failed stays pending: that ends the wait too, with the log's reason kept).
    QString WaitForPdf()
    {
        for (;;) {
            const QStringList Pdfs = QDir(Out()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
            const bool Idle = Run(QStringLiteral("lpstat"),
                                  {QStringLiteral("-W"), QStringLiteral("not-completed"),
                                   QStringLiteral("-o"), FQueue}) == 0 &&
                              FLastOutput.trimmed().isEmpty();
            // The backend has written its file before the queue is idle again.
            if (Idle)
                return Pdfs.isEmpty() ? QString() : QDir(Out()).filePath(Pdfs.first());
            Run(QStringLiteral("lpstat"), {QStringLiteral("-p"), FQueue});
            if (FLastOutput.contains("failed")) {
                QFile Log(FDir.File(QStringLiteral("log/error_log")));
                if (Log.open(QIODevice::ReadOnly))
                    for (const QByteArray& Line : Log.readAll().split('\n'))
                        if (Line.contains("Unable") || Line.contains("rror"))
                            FailReason += QString::fromLocal8Bit(Line) + u'\n';
                return {};
            }
            QThread::msleep(50);
        }
    }
    // What the scheduler logged about a failed job.
    QString FailReason;

    int Run(const QString& AProgram, const QStringList& AArgs)
    {
        QProcess P;
        P.start(AProgram, AArgs);
        if (!P.waitForFinished(mrltest::WaitLimitMs))
            return -1;
        FLastOutput = P.readAllStandardOutput() + P.readAllStandardError();
        return P.exitCode();
    }

private:
    // Each scheduler gets a queue name of its own: Qt remembers the devices it has seen.
    static int& Count()
    {
        static int N = 0;
        return N;
    }
    mrltest::TempDir FDir;
    QString FQueue, FPdfConf, FSkip;
    QByteArray FLastOutput;
    std::unique_ptr<mrltest::ScopedEnv> FEnv;
    QProcess FCupsd;
};

// The text of a printed PDF as pdftotext lays it out, white space simplified.
inline QString PdfLayoutText(const QString& APdf)
{
    QProcess ToText;
    ToText.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), APdf, QStringLiteral("-")});
    EXPECT_TRUE(ToText.waitForFinished(mrltest::WaitLimitMs));
    return QString::fromUtf8(ToText.readAllStandardOutput()).simplified();
}

} // namespace printtest
