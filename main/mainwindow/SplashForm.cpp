#include "mainwindow/SplashForm.h"

#include "foundation/FileNames.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Exceptions.h"
#include "uikit/MrlPanel.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

String& PictureName()
{
    static String Value;
    return Value;
}

} // namespace

const String& SplashPictureName()
{
    return PictureName();
}

void SetSplashPictureName(const String& AName)
{
    PictureName() = AName;
}

void ReadSplashPictureName()
{
    // The program folder's file names the picture until the user's own is written.
    String Line;
    if (ReadFirstLineOfFile(HomeFolder() + QStringLiteral("SPLASH.LGN"), Line) ||
        ReadFirstLineOfFile(ProgramFolder() + QStringLiteral("SPLASH.LGN"), Line))
        PictureName() = Line.trimmed();
}

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    MrlPanel1 = new TMrlPanel(this);
    MrlPanel1->setObjectName(QStringLiteral("MrlPanel1"));
    Image = new QLabel(MrlPanel1);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAlignment(Qt::AlignCenter);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(MrlPanel1);
    auto* PanelLayout = new QVBoxLayout(MrlPanel1);
    PanelLayout->setContentsMargins(0, 0, 0, 0);
    PanelLayout->addWidget(Image);
    resize(400, 250);
    FormCreate();
}

void TSplashForm::FormCreate()
{
    setWindowTitle(QApplication::applicationName());
    if (SplashPictureName().isEmpty())
        return;
    // The name comes from a file the user can edit: only a picture inside the program folder.
    try {
        const String FileName = FileInFolder(ProgramFolder(), SplashPictureName());
        QImageReader Reader(FileName);
        // The splash file's suffix names no format: a bitmap or PNG is told by its first bytes,
        // so the start does not load every picture plugin to ask it.
        // A file that is not there shows no picture either, without a reader probing every
        // plugin for it.
        QFile File(FileName);
        if (!File.open(QIODevice::ReadOnly))
            return;
        const QByteArray Head = File.read(4);
        if (Head.startsWith("BM"))
            Reader.setFormat("bmp");
        else if (Head == "\x89PNG")
            Reader.setFormat("png");
        Reader.setAllocationLimit(64);
        const QImage Picture = Reader.read();
        if (Picture.isNull())
            return;
        Image->setPixmap(QPixmap::fromImage(Picture));
        setFixedSize(Picture.width() + 1, Picture.height() + 1);
        FHasPicture = true;
    } catch (const Exception& E) {
        LogMessage(E.Message());
    }
}
