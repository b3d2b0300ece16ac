/*
 * Gathers the content of the main program's About box as plain data and text, without building a
 * widget. MainAboutBoxContent fills one TAboutBoxContent from the settings, the language texts and
 * the program folder, and takes two of its pages from SystemInformationText and
 * AcknowledgementText. Those two need no box and return text with line breaks. Nothing is cached
 * here, so each call reads the sources again. The settings object may be absent, and the values
 * taken from it are then empty while the rest is still filled.
 */
#include "mainwindow/dialogs/AboutBox.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/SplashForm.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSysInfo>

// The versions the build was made with (headers only: the libraries are linked elsewhere).
#include <qpdf/DLL.h>
#include <sqlite3.h>
#include <sys/utsname.h>
#include <unicode/uversion.h>

namespace {

// A setting's text up to its first "|".
String UpToBar(const String& AText)
{
    // For "ab|cd" the bar is at 2 and "ab" is returned; a text that starts with the bar gives an
    // empty one, and a text without a bar comes back whole.
    const qsizetype Bar = AText.indexOf(u'|');
    return Bar < 0 ? AText : AText.left(Bar);
}

} // namespace

String SystemInformationText()
{
    QStringList Lines;
    const TVersionInfo Info(ProgramFileName());
    Lines << QStringLiteral("File version: ") + ProgramVersionText()
          << QStringLiteral("File description: ") + Info.Value(QStringLiteral("FileDescription"))
          << QStringLiteral("File copyrights: ") + Info.LegalCopyright()
          << QStringLiteral("File comments: ") + Info.Value(QStringLiteral("Comments"))
          << QStringLiteral("File filename: ") + ProgramFileName();
    // The date is the program file's last modification; the line stays in the text with "(error)"
    // when the file cannot be found.
    const QFileInfo File(ProgramFileName());
    Lines << (File.exists()
                  ? QStringLiteral("File date: ") +
                        File.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                  : QStringLiteral("File date: (error)"));
    Lines << QStringLiteral("OS: ") + OperatingSystemText();
    // The kernel line is left out when uname fails. The bit count at its end is the word size this
    // program was built for, so a 32-bit build reports "32 bit" even beside a 64-bit machine name.
    struct utsname Uts {};
    if (::uname(&Uts) == 0)
        Lines << QStringLiteral("       %1 %2 %3, %4")
                     .arg(QString::fromUtf8(Uts.sysname), QString::fromUtf8(Uts.release),
                          QString::fromUtf8(Uts.machine),
                          QSysInfo::WordSize == 64 ? QStringLiteral("64 bit")
                                                   : QStringLiteral("32 bit"));
    Lines << QStringLiteral("       Display: ") + QGuiApplication::platformName();
    Lines << QStringLiteral("System Dir: ") + ProgramFolder()
          << QStringLiteral("Home Dir: ") + HomeFolder()
          << QStringLiteral("Administrator control: No");
    const TFreezeSettings Freeze = SetupFreezeDetection(HomeFolder());
    if (Freeze.On)
        Lines << QStringLiteral("Freeze detection: Yes (%1 sec.)").arg(Freeze.FreezeTimeOut);
    // qVersion() gives the Qt library loaded at run time, whereas the ICU, qpdf and SQLite macros
    // are fixed by the headers at compile time.
    Lines << QStringLiteral("Qt version: ") + QString::fromLatin1(qVersion())
          << QStringLiteral("ICU version: ") + QStringLiteral(U_ICU_VERSION)
          << QStringLiteral("qpdf version: ") + QStringLiteral(QPDF_VERSION)
          << QStringLiteral("SQLite version: ") + QStringLiteral(SQLITE_VERSION)
          << QStringLiteral("WupID: ") + (Defs() ? Defs()->GetStr(kk_WebUpdateProgId) : String());
    return Lines.join(u'\n');
}

String AcknowledgementText()
{
    // The four values go in by number in a single arg call: %1 Qt, %2 ICU, %3 qpdf, %4 SQLite. A
    // further versioned component needs the next number and its value at the same place in the
    // argument list.
    return QStringLiteral(
               "This program is built on these outside components; we thank their authors.\n\n"
               "Qt %1 - The Qt Company and contributors; GNU LGPL 3\n"
               "ICU %2 - Unicode, Inc.; Unicode licence\n"
               "qpdf %3 - Jay Berkenbilt and contributors; Apache License 2.0\n"
               "CUPS - Apple Inc. and OpenPrinting; Apache License 2.0\n"
               "SQLite %4 - public domain\n"
               "libzip - Dieter Baron and Thomas Klausner; BSD 3-clause\n"
               "libgsf - the GNOME project; GNU LGPL 2.1\n"
               "FreeXL - Alessandro Furieri; MPL 1.1 / GPL 2 / LGPL 2.1\n"
               "libxlsxwriter - John McNamara; BSD 2-clause\n"
               "mdbtools - Brian Bruns and contributors; GNU LGPL 2\n"
               "zlib - Jean-loup Gailly and Mark Adler; zlib licence\n"
               "GoogleTest - Google; BSD 3-clause (tests only)")
        .arg(QString::fromLatin1(qVersion()), QStringLiteral(U_ICU_VERSION),
             QStringLiteral(QPDF_VERSION), QStringLiteral(SQLITE_VERSION));
}

TAboutBoxContent MainAboutBoxContent()
{
    TAboutBoxContent Content;
    Content.Caption = Format(GetLanguageText(429), {ProgramTitle()});
    // The splash picture; a missing one leaves the box without it.
    if (!SplashPictureName().isEmpty())
        Content.Picture = ReadAboutPicture(ProgramFolder() + SplashPictureName());
    // Without settings the user and company rows remain, with empty values, so the box has the
    // same five rows either way.
    TDefsObject* Settings = Defs();
    Content.VersionRows = {
        {GetLanguageText(430), Settings ? UpToBar(Settings->UserName()) : String()},
        {GetLanguageText(1101), Settings ? UpToBar(Settings->CompanyName()) : String()},
        {GetLanguageText(1221), ProgramVersionText()},
        {GetLanguageText(1223), TVersionInfo(ProgramFileName()).LegalCopyright()},
        {QStringLiteral("OS"), OperatingSystemText()}};
    // The file name is appended directly, so the folder text must bring its own trailing
    // separator.
    Content.LogList = ReadSystemLog(ProgramFolder() + QStringLiteral("KvnCad.INI"));
    Content.SystemText = SystemInformationText();
    Content.Acknowledgements = AcknowledgementText();
    Content.VersionPage = GetLanguageText(4470);
    Content.LogPage = GetLanguageText(4466);
    Content.SystemPage = GetLanguageText(62000);
    Content.ThanksPage = GetLanguageText(4468);
    Content.OkText = GetLanguageText(62001);
    return Content;
}
