#include "docwindow/commands/RegisterDocWindowCommands.h"

#include "docwindow/DocWindow.h"
#include "docwindow/commands/ObjGrpCommands.h"
#include "mainwindow/control/DocumentWindow.h"

namespace {

using TWindowCommand = void (*)(TDocWindow&, QObject*);

void Register(const char* AName, TWindowCommand ACommand)
{
    RegisterDocHandler(String::fromLatin1(AName),
                       [ACommand](IDocumentWindow& AWindow, QObject* ASender, const QVariantList&) {
                           if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                               ACommand(*Window, ASender);
                       });
}

} // namespace

void RegisterDocWindowCommands()
{
    Register("FunctionsRemoveFromObjGrpsClick", &FunctionsRemoveFromObjGrpsClick);
    Register("FunctionsAddToObjGrpsClick", &FunctionsAddToObjGrpsClick);
}
