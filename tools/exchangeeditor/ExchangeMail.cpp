#include "tools/exchangeeditor/ExchangeMail.h"

#include "tools/exchangeeditor/EditorTexts.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace exchangeeditor {

namespace {

const char* const EnglishSubject = "Texts for translation";

String ExitMeaning(int ACode)
{
    switch (ACode) {
    case 1:
        return QStringLiteral("it was called wrongly");
    case 2:
        return QStringLiteral("the attachment was not found");
    case 3:
        return QStringLiteral("no mail program is set up on this desktop");
    case 4:
        return QStringLiteral("the mail program failed");
    default:
        return QStringLiteral("it ended with code %1").arg(ACode);
    }
}

} // namespace

String ComposeEmailBody(const TEmailContentsRec& AContents, const String& ALink)
{
    return FormatOne(AContents.SProjFilenameX, AContents.ProjectFilename) + QStringLiteral("\n\n") +
           FormatOne(AContents.SDocFilenameX + u'\n', AContents.TXFFilename) + ALink;
}

TMailMessage ComposeExchangeFileMail(const String& AProjectFilename, const String& ATxfFilename,
                                     bool ALocalized, const String& ALanguageCode,
                                     const String& ALink)
{
    TEmailContentsRec Contents{
        AProjectFilename, ATxfFilename, QStringLiteral("Texts in project %s for translation."),
        QStringLiteral("The attached file %s can be opened and edited using WENDRAL, which can "
                       "be downloaded here:")};
    const String English = ComposeEmailBody(Contents, ALink);
    if (!ALocalized || ALanguageCode.toUpper() == QStringLiteral("UK"))
        return {QString::fromLatin1(EnglishSubject), English};
    Contents.SProjFilenameX = GetToolString(45058);
    Contents.SDocFilenameX = GetToolString(45059);
    return {GetToolString(45065) + QStringLiteral(" (") + QString::fromLatin1(EnglishSubject) +
                u')',
            ComposeEmailBody(Contents, ALink) + QStringLiteral("\n\n - - - \n\n") + English};
}

void SendMailWithAttachment(const String& ASubject, const String& ABody, const String& AFileName)
{
    const String File = QFileInfo(AFileName).absoluteFilePath();
    if (!QFileInfo(File).isFile())
        throw EInOutError(QStringLiteral("File not found ") + AFileName);
    const String Program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (Program.isEmpty())
        throw Exception(QStringLiteral("The message cannot be handed to a mail program: "
                                       "xdg-email was not found (it comes with xdg-utils)."));
    QProcess Process;
    Process.setProgram(Program);
    Process.setArguments({QStringLiteral("--subject"), ASubject, QStringLiteral("--body"), ABody,
                          QStringLiteral("--attach"), File});
    Process.setProcessChannelMode(QProcess::SeparateChannels);
    Process.setStandardInputFile(QProcess::nullDevice());
    QEventLoop Loop;
    QObject::connect(&Process, &QProcess::finished, &Loop, &QEventLoop::quit);
    QObject::connect(&Process, &QProcess::errorOccurred, &Loop, &QEventLoop::quit);
    Process.start();
    if (!Process.waitForStarted(-1))
        throw Exception(QStringLiteral("xdg-email could not be started: ") + Process.errorString());
    if (Process.state() != QProcess::NotRunning)
        Loop.exec();
    if (Process.state() != QProcess::NotRunning)
        Process.waitForFinished(-1);
    if (Process.exitStatus() != QProcess::NormalExit)
        throw Exception(QStringLiteral("xdg-email ended abnormally: ") + Process.errorString());
    if (Process.exitCode() != 0) {
        const String Said = QString::fromLocal8Bit(Process.readAllStandardError()).trimmed();
        throw Exception(
            QStringLiteral("The message could not be handed to the mail program: "
                           "xdg-email reports that %1.%2")
                .arg(ExitMeaning(Process.exitCode()), Said.isEmpty() ? String() : u'\n' + Said));
    }
}

} // namespace exchangeeditor
