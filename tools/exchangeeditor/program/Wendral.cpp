// The exchange-file editor wendral.

#include "tools/exchangeeditor/FormExchangeFile.h"

#include "foundation/RegisterFoundation.h"
#include "plugins/base/ToolUtil.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv)
{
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
