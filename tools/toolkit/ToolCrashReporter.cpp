/*
 * Collects what a crash report of the tool needs and hands it to the shared crash reporter.
 * Installing prepares the report path and the head lines in advance; reporting a caught error
 * builds the full text, with the files named by registered handlers, at that moment. Both use the
 * same report file.
 */
#include "tools/toolkit/ToolCrashReporter.h"

#include "foundation/gui/CrashReporter.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <vector>

namespace {

std::vector<TCrashAttachmentHandler>& Handlers()
{
    // Created on first use, so handlers can be registered even while other static objects are
    // being set up.
    static std::vector<TCrashAttachmentHandler> List;
    return List;
}

QStringList HeadLines()
{
    QStringList Lines;
    Lines << QStringLiteral("Program=") + QCoreApplication::applicationFilePath();
    // A version that cannot be read must not cost the rest of the report.
    try {
        Lines << QStringLiteral("FileVersion=") + GetFileVersionText();
    } catch (const std::exception&) {
        Lines << QStringLiteral("FileVersion=(cannot resolve)");
    }
    Lines << QStringLiteral("Arguments=") + ToolArguments().join(u' ');
    return Lines;
}

} // namespace

void AddCrashAttachmentHandler(TCrashAttachmentHandler AHandler)
{
    Handlers().push_back(std::move(AHandler));
}

void ClearCrashAttachmentHandlersForTests()
{
    Handlers().clear();
}

String ToolCrashReportFile()
{
    // The report lies beside the log, in a folder created if needed, and only the last suffix of
    // the program name is dropped: plan.v2.exe gives plan.v2.elf.
    const QFileInfo Log(LogFileName());
    QDir().mkpath(Log.absolutePath());
    return Log.absolutePath() + u'/' +
           QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
           QStringLiteral(".elf");
}

String ToolCrashReportText(const String& AMessage)
{
    QStringList Lines;
    Lines << QStringLiteral("Message=") + AMessage;
    Lines << HeadLines();
    QStringList Files;
    for (const TCrashAttachmentHandler& Handler : Handlers()) {
        // Each handler is guarded singly: one that throws leaves an error line, and the names it
        // had already added still count.
        try {
            Handler(Files);
        } catch (const std::exception& E) {
            Lines << QStringLiteral("Attachment error=") + QString::fromUtf8(E.what());
        }
    }
    for (const QString& Name : Files) {
        Lines << QStringLiteral("Attachment=") + Name;
        QFile File(Name);
        if (!File.open(QIODevice::ReadOnly)) {
            Lines << QStringLiteral("(cannot be read)");
            continue;
        }
        const QByteArray Data = File.readAll();
        // Settings files are UTF-16 with a byte-order mark, else UTF-8.
        QStringDecoder Decode(
            QStringConverter::encodingForData(Data).value_or(QStringConverter::Utf8),
            QStringConverter::Flag::Default);
        Lines << QString(Decode(Data));
    }
    return Lines.join(u'\n');
}

void InstallToolCrashReporter()
{
    InstallFatalSignalHandlers(ToolCrashReportFile());
    // Built now rather than in the signal handler, where allocating strings is not permitted.
    SetCrashStateBlock(HeadLines().join(u'\n').toUtf8());
}

bool ReportToolCrash(const String& AMessage)
{
    // Checked first, so a crash already reported is neither logged nor presented again here.
    if (CrashReported())
        return false;
    if (LogStarted())
        WriteLog(AMessage);
    // An unattended run must not wait for a click: the report is written, and the log says why.
    return PresentCrashReport(AMessage, ToolCrashReportText(AMessage), ToolCrashReportFile(),
                              !PlanGlobals().BatchMode());
}
