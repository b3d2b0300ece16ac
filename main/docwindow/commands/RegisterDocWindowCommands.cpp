#include "docwindow/commands/RegisterDocWindowCommands.h"

#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/EditCommands.h"
#include "docwindow/commands/GotoCommands.h"
#include "docwindow/commands/InsertPages.h"
#include "docwindow/commands/ListCommands.h"
#include "docwindow/commands/ObjGrpCommands.h"
#include "docwindow/commands/PageCommands.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "docwindow/commands/RenamingChecks.h"
#include "docwindow/commands/ReplaceSymbols.h"
#include "docwindow/commands/SymbolCommands.h"
#include "mainwindow/control/DocumentWindow.h"
#include "printing/PrintingServices.h"
#include "project/document/Drawing.h"
#include "selection/SelectEditHelpers.h"
#include "symbols/ContactRef.h"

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
    RegisterEditCommands();
    RegisterListCommands();
    Register("FunctionsCheckNamePreCharClick", &FunctionsCheckNamePreCharClick);
    Register("FunctionsForceCurrentPathNamesClick", &FunctionsForceCurrentPathNamesClick);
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
    // Pasting between windows of different contact-reference modes asks for it by name.
    Register("RecreateRelayReference",
             [](TDocWindow& AWindow, QObject*) { RecreateRelayReference(AWindow); });
    Register("FunctionsSymbolMenuClick", &FunctionsSymbolMenuClick);
    Register("FunctionsSymbolGeneratorClick", &FunctionsSymbolGeneratorClick);
    Register("ViewPickMenuClick", &ViewPickMenuClick);
    Register("ViewAvailWindowClick", &ViewAvailWindowClick);
    Register("FunctionsPlaceMultiAvailsymbols", &FunctionsPlaceMultiAvailsymbols);
    Register("FunctionsShowAvailClick", &FunctionsShowAvailClick);
    Register("FunctionsShowAvailAgainClick", &FunctionsShowAvailAgainClick);
    Register("FunctionsPotentialClick", &FunctionsPotentialClick);
    Register("FunctionsSelectCompClick", &FunctionsSelectCompClick);
    Register("FunctionsSelectNameClick", &FunctionsSelectNameClick);
    Register("FunctionsPlaceMecAccessoryClick", &FunctionsPlaceMecAccessoryClick);
    Register("FunctionsPlaceElAccessoryClick", &FunctionsPlaceElAccessoryClick);
    Register("FunctionsConvertToBranchClick", &FunctionsConvertToBranchClick);
    Register("FunctionsDotToBranchClick", &FunctionsDotToBranchClick);
    Register("FunctionsBranchToDotClick", &FunctionsBranchToDotClick);
    Register("ActFunctionsMountingCorrectExecute", &ActFunctionsMountingCorrectExecute);
    Register("SpeedBoxChange", &SpeedBoxChange);
    Register("FunctionsMecLoadClick", &FunctionsMecLoadClick);
    Register("FunctionsPowerLoadClick", &FunctionsPowerLoadClick);
    Register("FunctionsPlaceAvailClick", &FunctionsPlaceAvailClick);
    Register("ViewGotoMechSymbolClick", &ViewGotoMechSymbolClick);
    Register("ViewGotoSchemaSymbolClick", &ViewGotoSchemaSymbolClick);
    Register("ViewGotoNextSymbolClick", &ViewGotoNextSymbolClick);
    Register("ViewGotoPrevSymbolClick", &ViewGotoPrevSymbolClick);
    Register("ViewGotoSelectSymbolClick", &ViewGotoSelectSymbolClick);
    Register("InsertPageClick", &InsertPageClick);
    Register("InsertProjectClick", &InsertProjectClick);
    Register("FunctionsSetPagesTimeClick", &FunctionsSetPagesTimeClick);
    Register("FunctionsSetPageNormalClick", &FunctionsSetPageNormalClick);
    Register("PagesMenuCopyClick", &PagesMenuCopyClick);
    Register("PagesMenuCutClick", &PagesMenuCutClick);
    Register("PagesMenuDeleteClick", &PagesMenuDeleteClick);
    Register("PagesMenuPasteClick", &PagesMenuPasteClick);
    RegisterPageCommands();
    {
        TPlacementServices Place = PlacementServices();
        Place.InsertFile = [](TDocWindow& AWindow, const String& AFileName, bool AKeepPageNumbers,
                              bool ARenameAutomatically) {
            TInsertFileRequest R;
            R.FileType = ls_Standard;
            R.Position = AWindow.Drawing() ? AWindow.Drawing()->PageIndex() + 1 : 1;
            R.DragDrawn = true;
            R.KeepPageNumbers = AKeepPageNumbers;
            R.AutomaticRenaming = ARenameAutomatically;
            R.RenameNew = true;
            R.FileName = AFileName;
            InsertFile(AWindow, R);
        };
        SetPlacementServices(std::move(Place));
    }
    RegisterDocHandler(QStringLiteral("RotateSymbolLibtype"),
                       [](IDocumentWindow& AWindow, QObject*, const QVariantList& AArgs) {
                           auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                           if (Window && !AArgs.isEmpty())
                               RotateSymbolLibtype(*Window, AArgs.front().toString());
                       });
    // Text and data changes of the selection update references with the contact lists.
    // The window's own reference hits use the same routine.
    auto ContactRefRoutine = [](TDocWindow* AWindow) -> TUpdateContactRefProc {
        TDrawing* D = AWindow ? AWindow->Drawing() : nullptr;
        if (!D || !D->ContactRef() || !D->ContactRef()->ContactRefOn())
            return nullptr;
        return [AWindow](const TRefGroupList& AList) { InsertContactRefs(*AWindow, AList); };
    };
    SetWindowContactRefRoutine(ContactRefRoutine);
    SetDocContactRefRoutine(ContactRefRoutine);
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
