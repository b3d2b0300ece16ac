#include "foundation/gui/AboutBox.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPlainTextEdit* Memo(const String& AText)
{
    auto* Edit = new QPlainTextEdit(AText);
    Edit->setReadOnly(true);
    Edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return Edit;
}

} // namespace

String OperatingSystemText()
{
    String Name = QSysInfo::prettyProductName();
    QFile Release(QStringLiteral("/etc/os-release"));
    if (Release.open(QIODevice::ReadOnly))
        for (const QByteArray& Line : Release.readAll().split('\n'))
            if (Line.startsWith("PRETTY_NAME="))
                Name = QString::fromUtf8(Line.mid(12)).remove(u'"');
    return Name;
}

QStringList ReadSystemLog(const String& AFile)
{
    QStringList Log;
    TStringList File;
    try {
        File.LoadFromFile(AFile);
    } catch (const Exception&) {
        return Log;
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
        Log << (Eq < 0 ? Line : Line.mid(Eq + 1)).left(255);
    }
    return Log;
}

QImage ReadAboutPicture(const String& AFile)
{
    if (AFile.isEmpty())
        return {};
    QImageReader::setAllocationLimit(64);
    QImageReader Reader(AFile);
    return Reader.read();
}

TAboutBox::TAboutBox(const TAboutBoxContent& AContent, QWidget* AParent)
    : QDialog(AParent), FLogList(AContent.LogList)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(AContent.Caption);
    auto* Layout = new QVBoxLayout(this);
    if (!AContent.Picture.isNull()) {
        auto* Label = new QLabel;
        Label->setObjectName(QStringLiteral("Image"));
        Label->setPixmap(QPixmap::fromImage(AContent.Picture));
        Layout->addWidget(Label);
    }
    FPages = new QTabWidget;
    Layout->addWidget(FPages);

    auto* Version = new QWidget;
    Version->setObjectName(QStringLiteral("TabSheetVersion"));
    auto* Form = new QFormLayout(Version);
    for (const auto& [Label, Value] : AContent.VersionRows) {
        auto* Text = new QLabel(QStringLiteral(": ") + Value);
        Text->setTextFormat(Qt::PlainText);
        Form->addRow(Label, Text);
    }
    FPages->addTab(Version, AContent.VersionPage);

    QStringList Newest = FLogList;
    std::reverse(Newest.begin(), Newest.end());
    auto* Log = Memo(Newest.join(u'\n'));
    Log->setObjectName(QStringLiteral("MemoLog"));
    FPages->addTab(Log, AContent.LogPage);
    auto* System = Memo(AContent.SystemText);
    System->setObjectName(QStringLiteral("MemoSystem"));
    FPages->addTab(System, AContent.SystemPage);
    auto* Thanks = Memo(AContent.Acknowledgements);
    Thanks->setObjectName(QStringLiteral("MemoAcknowledgements"));
    FPages->addTab(Thanks, AContent.ThanksPage);

    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    Buttons->button(QDialogButtonBox::Ok)->setText(AContent.OkText);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    Layout->addWidget(Buttons);
    FPages->setCurrentIndex(0);
    resize(640, 480);
}

void TAboutBox::ShowExceptionLog(const String& AFile)
{
    TStringList Entries;
    try {
        TIniFile Ini(AFile);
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
    Window->setWindowTitle(windowTitle());
    auto* Layout = new QVBoxLayout(Window);
    Layout->addWidget(Memo(Lines.join(u'\n')));
    Window->resize(600, 400);
    Window->show();
}
