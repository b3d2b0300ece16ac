#include "tools/launcher/LauncherDialogs.h"

#include "tools/launcher/CantFindProgram.h"

#include <QMessageBox>

#include <cstdio>

bool LauncherHasDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void TLauncherDialogs::ShowMessage(const String& text)
{
    // Messages separate lines the Windows way; a label wants plain line feeds.
    String shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Dresmo"), shown, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

String TLauncherDialogs::FindProgram(const QStringList& texts)
{
    const std::unique_ptr<TFormCantfindProgram> form =
        TFormCantfindProgram::Extracreate(nullptr, texts);
    form->exec();
    return form->TheNewPath();
}

void TLauncherConsole::ShowMessage(const String& text)
{
    String shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    std::fprintf(stderr, "%s\n", qUtf8Printable(shown));
    std::fflush(stderr);
}

String TLauncherConsole::FindProgram(const QStringList& texts)
{
    return {};
}
