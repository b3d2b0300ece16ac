/*
 * Builds the list window of the tools from a set of flags and, if wanted, runs it as a modal
 * dialog. CreateListWindow does the set-up for the other two functions: it asks for the optional
 * buttons, sets the captions and centres the window, but leaves filling and showing it to the
 * caller.
 */
#include "tools/toolclient/ListWindows.h"

#include "plugins/base/ToolLanguage.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

std::unique_ptr<TListWindowX> CreateListWindow(const String& ACaption, int AClientWidth,
                                               int AClientHeight, int AFlags)
{
    auto Window = std::make_unique<TListWindowX>(nullptr, (AFlags & lwSave) != 0,
                                                 (AFlags & lwPrint) != 0, (AFlags & lwAbort) != 0);
    Window->SetCaptionAndSize(ACaption, AClientWidth, AClientHeight);
    Window->Memo()->clear();
    // A button that was not asked for may be missing, so each is tested before its caption is set.
    if (QPushButton* Save = Window->SaveButton())
        Save->setText(GetToolString(4) + QStringLiteral("..."));
    if (QPushButton* Print = Window->PrintButton())
        Print->setText(GetToolString(5) + QStringLiteral("..."));
    if (QPushButton* Abort = Window->AbortButton())
        Abort->setText(GetToolString(3));
    if (auto* Buttons = Window->findChild<QDialogButtonBox*>())
        if (QPushButton* Close = Buttons->button(QDialogButtonBox::Close)) {
            Close->setText(GetToolString(6));
            Close->setObjectName(QStringLiteral("ButtonClose"));
            Close->setDefault(true);
        }
    if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
        QRect Frame(QPoint(), Window->size());
        // Centres within the area left free by task bars: with 1920 x 1040 available, a 640 x 480
        // window goes to (640, 280).
        Frame.moveCenter(Screen->availableGeometry().center());
        Window->move(Frame.topLeft());
    }
    return Window;
}

std::unique_ptr<TListWindowX> CreatePlainListWindow(const String& ACaption, int AClientWidth,
                                                    int AClientHeight)
{
    return CreateListWindow(ACaption, AClientWidth, AClientHeight, 0);
}

int ShowListWindowModal(const String& ACaption, const QStringList& ALines, int AFlags)
{
    // Used when there is no primary screen; a screen of 1920 x 1080 gives 960 x 540.
    QSize Half(640, 480);
    if (const QScreen* Screen = QGuiApplication::primaryScreen())
        Half = Screen->size() / 2;
    const std::unique_ptr<TListWindowX> Window =
        CreateListWindow(ACaption, Half.width(), Half.height(), AFlags);
    // Long lines scroll sideways instead of breaking.
    Window->Memo()->setLineWrapMode(QTextEdit::NoWrap);
    for (const QString& Line : ALines)
        Window->AddLine(Line);
    return Window->exec();
}
