// The exchange-file editor wendral.

#include "tools/exchangeeditor/FormExchangeFile.h"

#include "foundation/HelpSwitch.h"
#include "foundation/RegisterFoundation.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QMessageBox>

namespace {

const TProgramUsage Usage{
    "wendral [switches] [exchange file]",
    "Opens a translation exchange file for editing.",
    {{"/N:<folder>", "the settings folder to use instead of the user's own"},
     {"/IGNORELANGUAGEERRORS", "shows a missing text as its number instead of stopping"}}};

} // namespace

int main(int argc, char** argv)
{
    if (AnswerHelpSwitch(argc, argv, Usage))
        return 0;
    QApplication App(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wendral"));
    QApplication::setApplicationDisplayName(QStringLiteral("Translation Exchange File Editor"));
    RegisterFoundation();
    SetToolArguments(QApplication::arguments().mid(1));
    try {
        auto* Window = new exchangeeditor::TFormExchangeFile(GetHomeDir());
        Window->setAttribute(Qt::WA_DeleteOnClose);
        Window->show();
    } catch (const std::exception& E) {
        QMessageBox::critical(nullptr, String(), String::fromUtf8(E.what()));
        return 1;
    }
    return QApplication::exec();
}
