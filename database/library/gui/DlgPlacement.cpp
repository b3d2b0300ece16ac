#include "database/library/gui/DlgPlacement.h"

#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/PathRoutines.h"
#include "foundation/Paths.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace {

QRect Desktop()
{
    QRect Result;
    for (const QScreen* Screen : QGuiApplication::screens())
        Result = Result.united(Screen->geometry());
    return Result;
}

int StateOf(const QWidget* AForm)
{
    if (AForm->windowState() & Qt::WindowMinimized)
        return 1;
    return AForm->windowState() & Qt::WindowMaximized ? 2 : 0;
}

Qt::WindowStates WindowStateOf(int AState)
{
    return AState == 1   ? Qt::WindowMinimized
           : AState == 2 ? Qt::WindowMaximized
                         : Qt::WindowNoState;
}

void Load(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName, bool ABounds)
{
    if (ARecord.Left == 0) {
        ARecord = {AForm->x(), AForm->y(), AForm->width(), AForm->height(), StateOf(AForm)};
        if (!AIniFileName.isEmpty() && DBFileExists(AIniFileName)) {
            try {
                TMemIniFile Ini(ResolveFileName(AIniFileName));
                const String Section = AForm->objectName();
                ARecord.Left = Ini.ReadInteger(Section, QStringLiteral("Left"), ARecord.Left);
                ARecord.Top = Ini.ReadInteger(Section, QStringLiteral("Top"), ARecord.Top);
                if (ABounds) {
                    ARecord.State = Ini.ReadInteger(Section, QStringLiteral("State"), 0);
                    ARecord.Width =
                        Ini.ReadInteger(Section, QStringLiteral("Width"), ARecord.Width);
                    ARecord.Height =
                        Ini.ReadInteger(Section, QStringLiteral("Height"), ARecord.Height);
                }
            } catch (const Exception&) {
                // An unreadable file leaves the form where it stands.
            }
        }
    }
    if (ABounds && ARecord.Width > 0 && ARecord.Height > 0 &&
        (ARecord.Width != AForm->width() || ARecord.Height != AForm->height()))
        AForm->resize(ARecord.Width, ARecord.Height);
    if (AForm->x() == ARecord.Left && AForm->y() == ARecord.Top)
        return;
    const QRect Desk = Desktop();
    int Left = ARecord.Left;
    int Top = ARecord.Top;
    if (!Desk.isEmpty()) {
        const int Right = Desk.x() + Desk.width();
        const int Bottom = Desk.y() + Desk.height();
        if (Right < Left + 10 || Left + AForm->width() - 10 < Desk.x())
            Left = AForm->x();
        if (Bottom < Top + 10 || Top + 10 < Desk.y())
            Top = AForm->y();
    }
    AForm->move(Left, Top);
    if (ABounds)
        AForm->setWindowState(WindowStateOf(ARecord.State));
}

void Save(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName, bool ABounds)
{
    TDlgPlacement Now = ARecord;
    if (!AForm->isWindow()) {
        const QPoint Corner = AForm->mapToGlobal(QPoint(0, 0));
        Now.Left = Corner.x();
        Now.Top = Corner.y();
    } else {
        Now.Left = AForm->x();
        Now.Top = AForm->y();
    }
    if (ABounds) {
        Now.State = StateOf(AForm);
        QRect Normal = AForm->geometry();
        if (Now.State != 0 && AForm->isWindow() && AForm->normalGeometry().isValid()) {
            // The restored rectangle, its corner moved from the client area to the frame.
            Normal = AForm->normalGeometry();
            const QPoint Frame = AForm->geometry().topLeft() - AForm->pos();
            Now.Left = Normal.x() - Frame.x();
            Now.Top = Normal.y() - Frame.y();
        }
        Now.Width = Normal.width();
        Now.Height = Normal.height();
    }
    const bool Same = Now.Left == ARecord.Left && Now.Top == ARecord.Top &&
                      (!ABounds || (Now.Width == ARecord.Width && Now.Height == ARecord.Height &&
                                    Now.State == ARecord.State));
    if (Same)
        return;
    ARecord = Now;
    if (AIniFileName.isEmpty())
        return;
    try {
        dblib::EnsureUnicodeIniFile(AIniFileName);
        TMemIniFile Ini(ResolveFileName(AIniFileName), TIniEncoding::Utf16LE);
        const String Section = AForm->objectName();
        if (ABounds)
            Ini.WriteInteger(Section, QStringLiteral("State"), Now.State);
        Ini.WriteInteger(Section, QStringLiteral("Left"), Now.Left);
        Ini.WriteInteger(Section, QStringLiteral("Top"), Now.Top);
        if (ABounds) {
            Ini.WriteInteger(Section, QStringLiteral("Width"), Now.Width);
            Ini.WriteInteger(Section, QStringLiteral("Height"), Now.Height);
        }
        Ini.UpdateFile();
    } catch (...) {
        // Writing the positions fails quietly.
    }
}

} // namespace

bool IsDialogFrame(const QWidget* AForm)
{
    return AForm->minimumSize() == AForm->maximumSize();
}

void LoadDlgFormPos(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName)
{
    Load(AForm, ARecord, AIniFileName, false);
}

void LoadDlgFormBounds(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName)
{
    Load(AForm, ARecord, AIniFileName, !IsDialogFrame(AForm));
}

void SaveDlgFormPos(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName)
{
    Save(AForm, ARecord, AIniFileName, false);
}

void SaveDlgFormBounds(QWidget* AForm, TDlgPlacement& ARecord, const String& AIniFileName)
{
    Save(AForm, ARecord, AIniFileName, !IsDialogFrame(AForm));
}
