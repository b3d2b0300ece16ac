#include "plugins/translation/gui/FormRectSaver.h"

#include "foundation/FileNames.h"
#include "foundation/gui/MonitorFit.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"

#include <QWidget>

namespace translation {

namespace {

String& Module()
{
    static String Value = QStringLiteral("Verlanto");
    return Value;
}

String Section(const QWidget* AForm)
{
    return Module() + QLatin1Char('.') + AForm->objectName();
}

QRect Desktop()
{
    QRect Result;
    for (const TRect& Monitor : MonitorRects())
        Result |= QRect(Monitor.Left, Monitor.Top, Monitor.Width(), Monitor.Height());
    return Result;
}

int StateOf(const QWidget* AForm)
{
    if (AForm->isMaximized())
        return 2;
    return AForm->isMinimized() ? 1 : 0;
}

void SetState(QWidget* AForm, int AState)
{
    if (AState == 2)
        AForm->setWindowState(Qt::WindowMaximized);
    else if (AState == 1)
        AForm->setWindowState(Qt::WindowMinimized);
    else
        AForm->setWindowState(Qt::WindowNoState);
}

// A failed write is told to the user and ends the save; losing a position stops nothing.
template <class F> void Write(F AWrite)
{
    try {
        TMemIniFile Ini(FormRectFileName());
        AWrite(Ini);
        Ini.UpdateFile();
    } catch (const Exception& E) {
        ToolErrorBox(E.Message());
    } catch (const std::exception& E) {
        ToolErrorBox(String::fromLocal8Bit(E.what()));
    }
}

void Place(QWidget* AForm, int ALeft, int ATop)
{
    const TPoint Kept =
        TFormRectSaver::KeepOnDesktop({ALeft, ATop}, AForm->frameGeometry(), Desktop());
    AForm->move(Kept.X, Kept.Y);
}

} // namespace

void SetFormRectModule(const String& AModule)
{
    Module() = AModule;
}

String FormRectModule()
{
    return Module();
}

String FormRectFileName()
{
    return JoinPath(KvnDefs().HomeDirectory(), QStringLiteral("KvnFormsTools.ini"));
}

TPoint TFormRectSaver::KeepOnDesktop(const TPoint& APlace, const QRect& ACurrent,
                                     const QRect& ADesktop)
{
    TPoint Result = APlace;
    // QRect's right and bottom are the last pixel inside.
    const int Right = ADesktop.left() + ADesktop.width(),
              Bottom = ADesktop.top() + ADesktop.height();
    if (Right < Result.X + 10)
        Result.X = ACurrent.left();
    if (Bottom < Result.Y + 10)
        Result.Y = ACurrent.top();
    if (Result.X + ACurrent.width() - 10 < ADesktop.left())
        Result.X = ACurrent.left();
    if (Result.Y + 10 < ADesktop.top())
        Result.Y = ACurrent.top();
    return Result;
}

void TFormRectSaver::LoadFormRect(QWidget* AForm, const TRect& ADefault, int ADefaultState)
{
    TMemIniFile Ini(FormRectFileName());
    const String Name = Section(AForm);
    const int State = Ini.ReadInteger(Name, QStringLiteral("State"), ADefaultState);
    const int Left = Ini.ReadInteger(Name, QStringLiteral("Left"), ADefault.Left);
    const int Top = Ini.ReadInteger(Name, QStringLiteral("Top"), ADefault.Top);
    const int Width = Ini.ReadInteger(Name, QStringLiteral("Width"), ADefault.Right);
    const int Height = Ini.ReadInteger(Name, QStringLiteral("Height"), ADefault.Bottom);
    const TPoint Kept = KeepOnDesktop({Left, Top}, AForm->frameGeometry(), Desktop());
    AForm->resize(Width, Height);
    AForm->move(Kept.X, Kept.Y);
    SetState(AForm, State);
}

void TFormRectSaver::LoadFormRect(QWidget* AForm, const TRect& ADefault)
{
    LoadFormRect(AForm, ADefault, StateOf(AForm));
}

void TFormRectSaver::LoadFormRect(QWidget* AForm)
{
    const QPoint Pos = AForm->pos();
    LoadFormRect(AForm, TRect{Pos.x(), Pos.y(), AForm->width(), AForm->height()});
}

void TFormRectSaver::SaveFormRect(QWidget* AForm)
{
    Write([&](TCustomIniFile& AIni) {
        const String Name = Section(AForm);
        // A minimised or maximised window keeps the bounds it has when normal.
        const QRect Normal = AForm->isMaximized() || AForm->isMinimized()
                                 ? AForm->normalGeometry()
                                 : QRect(AForm->pos(), AForm->size());
        AIni.WriteInteger(Name, QStringLiteral("State"), StateOf(AForm));
        AIni.WriteInteger(Name, QStringLiteral("Left"), Normal.left());
        AIni.WriteInteger(Name, QStringLiteral("Top"), Normal.top());
        AIni.WriteInteger(Name, QStringLiteral("Width"), Normal.width());
        AIni.WriteInteger(Name, QStringLiteral("Height"), Normal.height());
    });
}

void TFormRectSaver::LoadFormPos(QWidget* AForm, const TPoint& ADefault)
{
    TMemIniFile Ini(FormRectFileName());
    const String Name = Section(AForm);
    const int Left = Ini.ReadInteger(Name, QStringLiteral("Left"), ADefault.X);
    const int Top = Ini.ReadInteger(Name, QStringLiteral("Top"), ADefault.Y);
    if (Left == AForm->x() && Top == AForm->y())
        return;
    Place(AForm, Left, Top);
}

void TFormRectSaver::LoadFormPos(QWidget* AForm)
{
    LoadFormPos(AForm, TPoint{AForm->x(), AForm->y()});
}

void TFormRectSaver::SaveFormPos(QWidget* AForm)
{
    Write([&](TCustomIniFile& AIni) {
        AIni.WriteInteger(Section(AForm), QStringLiteral("Left"), AForm->x());
        AIni.WriteInteger(Section(AForm), QStringLiteral("Top"), AForm->y());
    });
}

void TFormRectSaver::SaveMainFormPos(QWidget* AForm)
{
    Write([&](TCustomIniFile& AIni) {
        const String Name = Section(AForm);
        if (AForm->isMaximized()) {
            AIni.WriteInteger(Name, QStringLiteral("State"), 1);
            return;
        }
        AIni.WriteInteger(Name, QStringLiteral("State"), 0);
        AIni.WriteInteger(Name, QStringLiteral("Left"), AForm->x());
        AIni.WriteInteger(Name, QStringLiteral("Top"), AForm->y());
        AIni.WriteInteger(Name, QStringLiteral("Width"), AForm->width());
        AIni.WriteInteger(Name, QStringLiteral("Height"), AForm->height());
    });
}

void TFormRectSaver::LoadMainFormPos(QWidget* AForm)
{
    const String Name = Section(AForm);
    int State = 0, Left = 0, Top = 0, Width = 0, Height = 0;
    {
        TMemIniFile Ini(FormRectFileName());
        State = Ini.ReadInteger(Name, QStringLiteral("State"), -1);
        Left = Ini.ReadInteger(Name, QStringLiteral("Left"), AForm->x());
        Top = Ini.ReadInteger(Name, QStringLiteral("Top"), AForm->y());
        Width = Ini.ReadInteger(Name, QStringLiteral("Width"), AForm->width());
        Height = Ini.ReadInteger(Name, QStringLiteral("Height"), AForm->height());
    }
    if (State == -1) {
        Write([&](TCustomIniFile& AIni) { AIni.WriteInteger(Name, QStringLiteral("State"), 1); });
        return;
    }
    if (State != 0)
        return;
    AForm->setWindowState(Qt::WindowNoState);
    if (Width != AForm->width() || Height != AForm->height())
        AForm->resize(Width, Height);
    if (Left != AForm->x() || Top != AForm->y())
        Place(AForm, Left, Top);
}

} // namespace translation
