/*
 * Opens the text behind a symbol in the user's editor. OpenSymbolFileAid looks for the symbol's
 * own file first and, when there is none, has WriteSymbolFromProject copy the symbol's block from
 * the project into a temporary file. The helpers report failure through their error text and show
 * nothing themselves; OpenSymbolFileAid puts up the messages.
 */
#include "datadialogs/SymbolFileAid.h"

#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/DialogParts.h"
#include "foundation/FileNames.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using datadlg::Txt;

namespace {

// One private folder for the run, removed when the program ends.
QTemporaryDir& AidFolder()
{
    // Created on the first call, so a run that extracts no symbol leaves no folder behind.
    static QTemporaryDir Folder(QDir::tempPath() + QStringLiteral("/mrlcad-symbols-XXXXXX"));
    return Folder;
}

// A project stored zipped or binary is not searched: its first bytes hold NUL characters.
bool LooksLikeText(const QByteArray& AHead)
{
    return !AHead.contains('\0');
}

} // namespace

String TextEditorProgram()
{
    const String Program = ReadIniString(datadlg::UserIniFile(), QStringLiteral("DataDialog"),
                                         QStringLiteral("TextEditor"), String());
    // The whole setting is taken as the program's name, spaces included, so it can't carry
    // arguments. A blank one counts as unset.
    return Program.trimmed().isEmpty() ? QStringLiteral("xdg-open") : Program.trimmed();
}

bool StartTextEditor(const String& AFile, String& AError)
{
    const String Program = TextEditorProgram();
    // Returns once the process has started, without waiting for the editor to close.
    if (QProcess::startDetached(Program, {AFile}))
        return true;
    AError = Format(Txt(63212), {Program, AFile});
    return false;
}

String WriteSymbolFromProject(const String& AProjectFile, const String& ASymbolName, String& AError)
{
    QFile In(AProjectFile);
    if (!In.open(QIODevice::ReadOnly)) {
        AError = Format(Txt(63213), {AProjectFile});
        return String();
    }
    const QByteArray Data = In.readAll();
    // Only the first 4096 bytes are tested. No error is set, so the caller reports the symbol as
    // not found.
    if (!LooksLikeText(Data.left(4096)))
        return String();
    const QStringList Lines = QString::fromUtf8(Data).split(u'\n');
    const String Start = QStringLiteral(".KvnCADSymbol ") + ASymbolName;
    int First = -1;
    for (int I = 0; I < Lines.size() && First < 0; ++I)
        if (Lines[I].startsWith(Start, Qt::CaseInsensitive))
            First = I;
    if (First < 0)
        return String();
    QStringList Out{QStringLiteral("Symbol found in project: ") + AProjectFile,
                    QStringLiteral("Symbol = \"") + ASymbolName + u'"',
                    QStringLiteral("Linenumber = ") + QString::number(First + 1), String()};
    for (int I = First; I < Lines.size(); ++I) {
        String Line = Lines[I];
        // Splitting at the line feed leaves the carriage return, which would be doubled when the
        // lines are joined with both.
        if (Line.endsWith(u'\r'))
            Line.chop(1);
        // A line of spaces also ends the block; the last block may simply run to the end of the
        // file.
        if (Line.trimmed().isEmpty())
            break;
        Out << Line;
    }
    if (!AidFolder().isValid()) {
        AError = Format(Txt(63214), {QDir::tempPath()});
        return String();
    }
    // The milliseconds give a repeated call its own file instead of overwriting one still open in
    // the editor.
    const String Stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    String Base = GetFileNamePart(0, ASymbolName);
    // Keeps the name valid as a file name: "relay 2%a" becomes "relay_2_a".
    Base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    const String Name = AidFolder().filePath(QStringLiteral("KVNTemp") + Base + u'-' + Stamp +
                                             QStringLiteral(".txt"));
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly) ||
        File.write("\xEF\xBB\xBF" + Out.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") < 0) {
        AError = Format(Txt(63214), {Name});
        return String();
    }
    // The local file object is flushed and closed on return, before the caller starts the editor.
    return Name;
}

void OpenSymbolFileAid(const String& AHint, const String& AProjectFile)
{
    String Name = AHint;
    if (Name.contains(u'?')) {
        if (AskYesNo(String(),
                     QStringLiteral("This symbol can't be shown, as it has been altered. Do you "
                                    "want to open the original symbol?"),
                     mtInformation, true) != 1)
            return;
        // What follows the first question mark is dropped: "a/b.sym?1" becomes "a/b.sym".
        Name = Name.left(Name.indexOf(u'?'));
    }
    String Error;
    String Found;
    const String Native = StoredToNativePath(Name);
    if (!Name.isEmpty() && FindFileNoCase(Native, Found) && QFileInfo(Found).isFile()) {
        if (!StartTextEditor(Found, Error))
            MessageDlgOk(String(), Error, mtError);
        return;
    }
    // The search uses the stored spelling of the name, not the native path tried on disk.
    const String Temp =
        AProjectFile.isEmpty() ? String() : WriteSymbolFromProject(AProjectFile, Name, Error);
    // Must precede the test for an empty path, since a failure and an absent symbol both return an
    // empty one.
    if (!Error.isEmpty()) {
        MessageDlgOk(String(), Error, mtError);
        return;
    }
    if (Temp.isEmpty()) {
        MessageDlgOk(String(), Format(Txt(63215), {Name}), mtInformation);
        return;
    }
    if (!StartTextEditor(Temp, Error))
        MessageDlgOk(String(), Error, mtError);
}
