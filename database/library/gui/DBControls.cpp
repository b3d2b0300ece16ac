/*
 * Answers the library dialogs' questions about Ctrl and screen scale and links their F1 key to the
 * host's help. One handler serves the whole program; a form's shortcut reads the form's context at
 * the key press, so a later change of the property counts.
 */
#include "database/library/gui/DBControls.h"

#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"

#include <QShortcut>
#include <QWidget>

namespace {

// Built on first use, so it exists whenever a handler is set.
TDBHelpHandler& HelpHandler()
{
    static TDBHelpHandler Handler;
    return Handler;
}

} // namespace

bool IsCtrlKeyDown()
{
    return IsCtrlDown();
}

double GetScreenScale()
{
    return ScreenScaleFactor();
}

void SetDBHelpHandler(TDBHelpHandler AHandler)
{
    HelpHandler() = std::move(AHandler);
}

void SetDBHelpContext(QWidget* AForm, int AHelpContext)
{
    AForm->setProperty("HelpContext", AHelpContext);
    // A shortcut, so F1 reaches the form whatever control holds the focus and eats its keys.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), AForm);
    help->setObjectName(QStringLiteral("HelpShortcut"));
    QObject::connect(help, &QShortcut::activated, AForm,
                     [AForm] { ShowDBHelp(AForm->property("HelpContext").toInt()); });
}

bool ShowDBHelp(int AHelpContext)
{
    if (!HelpHandler())
        return false;
    HelpHandler()(AHelpContext);
    return true;
}
