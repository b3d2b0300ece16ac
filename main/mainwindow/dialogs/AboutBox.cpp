#include "mainwindow/dialogs/AboutBox.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/SplashForm.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTabWidget>
#include <QVBoxLayout>

// The versions the build was made with (headers only: the libraries are linked elsewhere).
#include <qpdf/DLL.h>
#include <sqlite3.h>
#include <sys/utsname.h>
#include <unicode/uversion.h>

namespace {

// A setting's text up to its first "|".
String UpToBar(const String& AText)
{
    const qsizetype Bar = AText.indexOf(u'|');
    return Bar < 0 ? AText : AText.left(Bar);
}

String OsText()
{
    String Name = QSysInfo::prettyProductName();
    QFile Release(QStringLiteral("/etc/os-release"));
    if (Release.open(QIODevice::ReadOnly))
        for (const QByteArray& Line : Release.readAll().split('\n'))
            if (Line.startsWith("PRETTY_NAME="))
                Name = QString::fromUtf8(Line.mid(12)).remove(u'"');
    return Name;
}

QPlainTextEdit* Memo(const String& AText)
{
    auto* Edit = new QPlainTextEdit(AText);
    Edit->setReadOnly(true);
    Edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return Edit;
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
    const QFileInfo File(ProgramFileName());
    Lines << (File.exists()
                  ? QStringLiteral("File date: ") +
                        File.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                  : QStringLiteral("File date: (error)"));
    Lines << QStringLiteral("OS: ") + OsText();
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
    Lines << QStringLiteral("Qt version: ") + QString::fromLatin1(qVersion())
          << QStringLiteral("ICU version: ") + QStringLiteral(U_ICU_VERSION)
          << QStringLiteral("qpdf version: ") + QStringLiteral(QPDF_VERSION)
          << QStringLiteral("SQLite version: ") + QStringLiteral(SQLITE_VERSION)
          << QStringLiteral("WupID: ") + (Defs() ? Defs()->GetStr(kk_WebUpdateProgId) : String());
    return Lines.join(u'\n');
}

String AcknowledgementText()
{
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

TAboutBox::TAboutBox(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(Format(GetLanguageText(429), {ProgramTitle()}));
    auto* Layout = new QVBoxLayout(this);
    // The splash picture; a missing one leaves the box without it.
    const String Picture = ProgramFolder() + SplashPictureName();
    QImageReader::setAllocationLimit(64);
    QImageReader Reader(Picture);
    const QImage Image = SplashPictureName().isEmpty() ? QImage() : Reader.read();
    if (!Image.isNull()) {
        auto* Label = new QLabel;
        Label->setObjectName(QStringLiteral("Image"));
        Label->setPixmap(QPixmap::fromImage(Image));
        Layout->addWidget(Label);
    }
    FPages = new QTabWidget;
    Layout->addWidget(FPages);

    auto* Version = new QWidget;
    Version->setObjectName(QStringLiteral("TabSheetVersion"));
    auto* Form = new QFormLayout(Version);
    const auto Row = [Form](int AText, const String& AValue) {
        auto* Value = new QLabel(QStringLiteral(": ") + AValue);
        Value->setTextFormat(Qt::PlainText);
        Form->addRow(GetLanguageText(AText), Value);
    };
    TDefsObject* Settings = Defs();
    Row(430, Settings ? UpToBar(Settings->UserName()) : String());
    Row(1101, Settings ? UpToBar(Settings->CompanyName()) : String());
    Row(1221, ProgramVersionText());
    Row(1223, TVersionInfo(ProgramFileName()).LegalCopyright());
    Form->addRow(QStringLiteral("OS"), new QLabel(QStringLiteral(": ") + OsText()));
    FPages->addTab(Version, GetLanguageText(4470));

    // The system log of the installation, newest first.
    // Read as lines: an entry without "=" shows as it stands.
    TStringList File;
    try {
        File.LoadFromFile(ProgramFolder() + QStringLiteral("KvnCad.INI"));
    } catch (const Exception&) {
        // No log: the page stays empty.
    }
    bool InLog = false;
    for (int I = 0; I < File.Count(); ++I) {
        const String Line = File.Strings(I).trimmed();
        if (Line.startsWith(u'[')) {
            InLog = Line.compare(QLatin1String("[SystemLog]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!InLog || Line.isEmpty() || Line.startsWith(u';'))
            continue;
        const qsizetype Eq = Line.indexOf(u'=');
        FLogList << (Eq < 0 ? Line : Line.mid(Eq + 1)).left(255);
    }
    QStringList Newest = FLogList;
    std::reverse(Newest.begin(), Newest.end());
    auto* Log = Memo(Newest.join(u'\n'));
    Log->setObjectName(QStringLiteral("MemoLog"));
    FPages->addTab(Log, GetLanguageText(4466));
    auto* System = Memo(SystemInformationText());
    System->setObjectName(QStringLiteral("MemoSystem"));
    FPages->addTab(System, GetLanguageText(62000));
    auto* Thanks = Memo(AcknowledgementText());
    Thanks->setObjectName(QStringLiteral("MemoAcknowledgements"));
    FPages->addTab(Thanks, GetLanguageText(4468));

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    Buttons->button(QDialogButtonBox::Ok)->setText(GetLanguageText(62001));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    Layout->addWidget(Buttons);
    FPages->setCurrentIndex(0);
    resize(640, 480);
}

void TAboutBox::ShowExceptionLog()
{
    TStringList Entries;
    try {
        TIniFile Ini(HomeFolder() + QStringLiteral("Except.log"));
        Ini.ReadSectionValues(QStringLiteral("Exception"), &Entries);
    } catch (const Exception&) {
        return;
    }
    if (Entries.Count() == 0)
        return;
    QStringList Lines = FLogList;
    for (int I = 0; I < Entries.Count(); ++I)
        Lines << Entries.Strings(I);
    auto* Window = new QDialog(this);
    Window->setAttribute(Qt::WA_DeleteOnClose);
    Window->setWindowTitle(ProgramTitle());
    auto* Layout = new QVBoxLayout(Window);
    Layout->addWidget(Memo(Lines.join(u'\n')));
    Window->resize(600, 400);
    Window->show();
}
