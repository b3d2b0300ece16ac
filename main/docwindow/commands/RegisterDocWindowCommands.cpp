#include "docwindow/commands/RegisterDocWindowCommands.h"

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/ObjGrpCommands.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "docwindow/commands/ReplaceSymbols.h"
#include "mainwindow/control/DocumentWindow.h"
#include "printing/PrintingServices.h"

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
    Register("FunctionsSelectSymbolsInObjGrpClick", &FunctionsSelectSymbolsInObjGrpClick);
    Register("FunctionsSelectLinesInObjGrpClick", &FunctionsSelectLinesInObjGrpClick);
    Register("FunctionsSelectArcsInObjGrpClick", &FunctionsSelectArcsInObjGrpClick);
    Register("FunctionsSelectTextsInObjGrpClick", &FunctionsSelectTextsInObjGrpClick);
    Register("FunctionsSelectObjGrpClick", &FunctionsSelectObjGrpClick);
    Register("FunctionsAddEditObjGrpsClick", &FunctionsAddEditObjGrpsClick);
    Register("FunctionsCompGroupClick", &FunctionsCompGroupClick);
    Register("FunctionsReplaceSymbolClick", &FunctionsReplaceSymbolClick);
    Register("FunctionsUpdateRefClick", &FunctionsUpdateRefClick);
    Register("FunctionsUnrefCablesInvClick", &FunctionsUnrefCablesInvClick);
    Register("FunctionsUnrefSignalsInvClick", &FunctionsUnrefSignalsInvClick);
    Register("FunctionsReCreateReferenceClick", &FunctionsReCreateReferenceClick);
    // What a search result draws; the main window adds its automatic command change.
    TSearchGraphicsServices Search = SearchGraphicsServices();
    Search.Build = &BuildSearchGraphics;
    SetSearchGraphicsServices(std::move(Search));
    // The PDF annotations carry the window's hints.
    TPrintingServices Printing = PrintingServices();
    Printing.SymbolHint = [](TDocWindow* AWindow, TGdrSymbol* ASymbol) {
        return AWindow ? AWindow->GetSymbolHint(ASymbol, nullptr, true) : String();
    };
    Printing.LineHint = [](TDocWindow* AWindow, TGdrLine* ALine) {
        return AWindow ? AWindow->GetLineHint(ALine) : String();
    };
    SetPrintingServices(std::move(Printing));
}
