/*
 * Makes the document window's functions reachable by name and installs its callbacks in the
 * service sets other code asks through. The two helpers wrap a plain function so that it runs only
 * when the calling window is a TDocWindow. RegisterDocWindowCommands uses them for a long list of
 * commands, then fetches the placement, page, search and printing services, replaces a few members
 * of each and hands the set back, so members installed earlier survive. The page callbacks turn
 * the services' vectors and pages into calls of the rename checks, and the contact routine leads
 * reference updates to InsertContactRefs.
 */
#include "docwindow/commands/RegisterDocWindowCommands.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CoordinateCommand.h"
#include "docwindow/commands/DataTagCommands.h"
#include "docwindow/commands/DesignCommands.h"
#include "docwindow/commands/EditCommands.h"
#include "docwindow/commands/GotoCommands.h"
#include "docwindow/commands/InsertPages.h"
#include "docwindow/commands/ListCommands.h"
#include "docwindow/commands/ObjGrpCommands.h"
#include "docwindow/commands/OleCommands.h"
#include "docwindow/commands/PageCommands.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "docwindow/commands/RenamingChecks.h"
#include "docwindow/commands/ReplaceSymbols.h"
#include "docwindow/commands/SymbolCommands.h"
#include "foundation/TextUtils.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "printing/PrintingServices.h"
#include "selection/SelectEditHelpers.h"
#include "symbols/ContactRef.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace {

// The window's rename check as pages coming in ask it: their area and what the dialog offers.
TRenameCheck PagesCheck(const TPagesRenameCheck& ACheck, const std::vector<TGdrSymbol*>& ASymbols)
{
    // Members not set here keep their defaults, so no tag values are passed on and WithPages is
    // false. The page callback below switches WithPages on after this returns.
    TRenameCheck Check;
    Check.Selected = ACheck.Area;
    Check.ShowChk = ACheck.ShowCheck;
    // One wire number among the incoming symbols is enough; the flag is never reset by later
    // symbols.
    for (const TGdrSymbol* S : ASymbols)
        Check.AnyWireNumbers = Check.AnyWireNumbers || S->SymbolType1() == st_WireNumber;
    // Numbered part lines are looked for in the area only. Without an area, or with one that has
    // no line list, AnyLineNumbers stays false whatever the pages themselves hold. A null entry in
    // the list is passed over.
    for (int I = 0; ACheck.Area && ACheck.Area->Lines() && I < ACheck.Area->Lines()->Count(); ++I)
        if (const TGdrLine* L = ACheck.Area->Lines()->Line(I); L && L->PartLine())
            Check.AnyLineNumbers = true;
    return Check;
}

} // namespace

// ACommand is a plain function pointer, so a lambda can be passed only if it captures nothing. The
// pointer is copied into the handler and AName is converted to a String at once, so neither has to
// be kept alive by the caller.
void RegisterWindowCommandWithArgs(const char* AName,
                                   void (*ACommand)(TDocWindow&, QObject*, const QVariantList&))
{
    RegisterDocHandler(
        String::fromLatin1(AName),
        [ACommand](IDocumentWindow& AWindow, QObject* ASender, const QVariantList& AArgs) {
            // Another kind of IDocumentWindow fails the cast and the command does nothing, without
            // a message. Commands can therefore take a TDocWindow reference and need no null test
            // for it.
            if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                ACommand(*Window, ASender, AArgs);
        });
}

void RegisterWindowCommand(const char* AName, void (*ACommand)(TDocWindow&, QObject*))
{
    // The caller's arguments are dropped here. A command that needs them has to go through the
    // variant with arguments or through RegisterDocHandler directly, as RotateSymbolLibtype does.
    RegisterDocHandler(String::fromLatin1(AName),
                       [ACommand](IDocumentWindow& AWindow, QObject* ASender, const QVariantList&) {
                           if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                               ACommand(*Window, ASender);
                       });
}

// The function works on program-wide registrations, not on one window: every callback gets its
// window as a parameter when it runs. The service parts rely on fetch, change and set in that
// order, since building a fresh set would drop the members filled in by others.
void RegisterDocWindowCommands()
{
    RegisterEditCommands();
    RegisterDataTagCommands();
    RegisterDesignCommands();
    RegisterOleCommands();
    RegisterListCommands();
    // The handler names are strings that callers must match exactly. They repeat the function
    // names, but nothing ties the two together, so renaming a function here does not rename its
    // handler, and a changed string is not noticed by the compiler.
    RegisterWindowCommand("FunctionsCheckNamePreCharClick", &FunctionsCheckNamePreCharClick);
    RegisterWindowCommand("FunctionsForceCurrentPathNamesClick",
                          &FunctionsForceCurrentPathNamesClick);
    RegisterWindowCommand("FunctionsRemoveFromObjGrpsClick", &FunctionsRemoveFromObjGrpsClick);
    RegisterWindowCommand("FunctionsAddToObjGrpsClick", &FunctionsAddToObjGrpsClick);
    RegisterWindowCommand("FunctionsSelectSymbolsInObjGrpClick",
                          &FunctionsSelectSymbolsInObjGrpClick);
    RegisterWindowCommand("FunctionsSelectLinesInObjGrpClick", &FunctionsSelectLinesInObjGrpClick);
    RegisterWindowCommand("FunctionsSelectArcsInObjGrpClick", &FunctionsSelectArcsInObjGrpClick);
    RegisterWindowCommand("FunctionsSelectTextsInObjGrpClick", &FunctionsSelectTextsInObjGrpClick);
    RegisterWindowCommand("FunctionsSelectObjGrpClick", &FunctionsSelectObjGrpClick);
    RegisterWindowCommand("FunctionsAddEditObjGrpsClick", &FunctionsAddEditObjGrpsClick);
    RegisterWindowCommand("FunctionsCompGroupClick", &FunctionsCompGroupClick);
    RegisterWindowCommand("FunctionsCoordinatsClick", &FunctionsCoordinatsClick);
    RegisterWindowCommand("FunctionsISOorigoClick", &FunctionsISOorigoClick);
    RegisterWindowCommand("FunctionsReplaceSymbolClick", &FunctionsReplaceSymbolClick);
    RegisterWindowCommand("FunctionsUpdateRefClick", &FunctionsUpdateRefClick);
    RegisterWindowCommand("FunctionsUnrefCablesInvClick", &FunctionsUnrefCablesInvClick);
    RegisterWindowCommand("FunctionsUnrefSignalsInvClick", &FunctionsUnrefSignalsInvClick);
    RegisterWindowCommand("FunctionsReCreateReferenceClick", &FunctionsReCreateReferenceClick);
    // Pasting between windows of different contact-reference modes asks for it by name.
    RegisterWindowCommand("RecreateRelayReference",
                          [](TDocWindow& AWindow, QObject*) { RecreateRelayReference(AWindow); });
    RegisterWindowCommand("FunctionsSymbolMenuClick", &FunctionsSymbolMenuClick);
    RegisterWindowCommand("FunctionsSymbolGeneratorClick", &FunctionsSymbolGeneratorClick);
    RegisterWindowCommand("ViewPickMenuClick", &ViewPickMenuClick);
    RegisterWindowCommand("ViewAvailWindowClick", &ViewAvailWindowClick);
    RegisterWindowCommand("FunctionsPlaceMultiAvailsymbols", &FunctionsPlaceMultiAvailsymbols);
    RegisterWindowCommand("FunctionsShowAvailClick", &FunctionsShowAvailClick);
    RegisterWindowCommand("FunctionsShowAvailAgainClick", &FunctionsShowAvailAgainClick);
    RegisterWindowCommand("FunctionsPotentialClick", &FunctionsPotentialClick);
    RegisterWindowCommand("FunctionsSelectCompClick", &FunctionsSelectCompClick);
    RegisterWindowCommand("FunctionsSelectNameClick", &FunctionsSelectNameClick);
    RegisterWindowCommand("FunctionsPlaceMecAccessoryClick", &FunctionsPlaceMecAccessoryClick);
    RegisterWindowCommand("FunctionsPlaceElAccessoryClick", &FunctionsPlaceElAccessoryClick);
    RegisterWindowCommand("FunctionsConvertToBranchClick", &FunctionsConvertToBranchClick);
    RegisterWindowCommand("FunctionsDotToBranchClick", &FunctionsDotToBranchClick);
    RegisterWindowCommand("FunctionsBranchToDotClick", &FunctionsBranchToDotClick);
    RegisterWindowCommand("ActFunctionsMountingCorrectExecute",
                          &ActFunctionsMountingCorrectExecute);
    RegisterWindowCommand("SpeedBoxChange", &SpeedBoxChange);
    RegisterWindowCommand("FunctionsMecLoadClick", &FunctionsMecLoadClick);
    RegisterWindowCommand("FunctionsPowerLoadClick", &FunctionsPowerLoadClick);
    RegisterWindowCommand("FunctionsPlaceAvailClick", &FunctionsPlaceAvailClick);
    RegisterWindowCommand("ViewGotoMechSymbolClick", &ViewGotoMechSymbolClick);
    RegisterWindowCommand("ViewGotoSchemaSymbolClick", &ViewGotoSchemaSymbolClick);
    RegisterWindowCommand("ViewGotoNextSymbolClick", &ViewGotoNextSymbolClick);
    RegisterWindowCommand("ViewGotoPrevSymbolClick", &ViewGotoPrevSymbolClick);
    RegisterWindowCommand("ViewGotoSelectSymbolClick", &ViewGotoSelectSymbolClick);
    RegisterWindowCommand("InsertPageClick", &InsertPageClick);
    RegisterWindowCommand("InsertProjectClick", &InsertProjectClick);
    RegisterWindowCommand("FunctionsSetPagesTimeClick", &FunctionsSetPagesTimeClick);
    RegisterWindowCommand("FunctionsSetPageNormalClick", &FunctionsSetPageNormalClick);
    RegisterWindowCommand("PagesMenuCopyClick", &PagesMenuCopyClick);
    RegisterWindowCommand("PagesMenuCutClick", &PagesMenuCutClick);
    RegisterWindowCommand("PagesMenuDeleteClick", &PagesMenuDeleteClick);
    RegisterWindowCommand("PagesMenuPasteClick", &PagesMenuPasteClick);
    RegisterPageCommands();
    {
        // Place is a changed copy of the installed set; it takes effect only with
        // SetPlacementServices at the end of the block.
        TPlacementServices Place = PlacementServices();
        Place.InsertFile = [](TDocWindow& AWindow, const String& AFileName, bool AKeepPageNumbers,
                              bool ARenameAutomatically) {
            TInsertFileRequest R;
            R.FileType = ls_Standard;
            // The new pages go in one place after the current page index: index 3 gives position
            // 4. A window without a drawing asks for position 1.
            R.Position = AWindow.Drawing() ? AWindow.Drawing()->PageIndex() + 1 : 1;
            // Only the file name, the keeping of page numbers and the automatic renaming come from
            // the caller. The remaining members are fixed for this route, so InsertFile always
            // sees a standard file that was dragged in and whose contents count as new.
            R.DragDrawn = true;
            R.KeepPageNumbers = AKeepPageNumbers;
            R.AutomaticRenaming = ARenameAutomatically;
            R.RenameNew = true;
            R.FileName = AFileName;
            InsertFile(AWindow, R);
        };
        SetPlacementServices(std::move(Place));
    }
    {
        // The page operations and insertions ask through the window's rename checks.
        TPageOperationServices Ops = PageOperationServices();
        // The result follows CheckSymbolsRename: false means the user cancelled and the page
        // operation has to drop what it brought in.
        Ops.CheckSymbolsRename = [](TDocWindow& AWindow, const std::vector<TGdrSymbol*>& ASymbols,
                                    TPagesRenameCheck& ACheck) {
            // The check works on a TSymbols list, so the vector is copied into one made for its
            // size. The list lives only for this call, and nothing may keep a pointer to it.
            TBorrowedList<TSymbols> List(new TSymbols(int(ASymbols.size())));
            for (TGdrSymbol* S : ASymbols)
                List->Add(S);
            // RenumberWires is handed over by reference and is an output: it is written when the
            // user chose renaming and keeps its earlier value otherwise. The false before it tells
            // the dialog that names do not follow the current path.
            return CheckSymbolsRename(AWindow, List.get(), PagesCheck(ACheck, ASymbols), false,
                                      ACheck.RenumberWires);
        };
        // Returns the codes of the window's own check: 0 renamed, 1 nothing to check, 2 names
        // kept, 3 cancelled. PathNames and RenumberWires in ACheck are filled on the way.
        Ops.CopyCheckCurrentPathRename = [](TDocWindow& AWindow, TObject* APages, TDocPage* AAtPage,
                                            TPagesRenameCheck& ACheck) {
            TDrawing* D = AWindow.Drawing();
            if (!D)
                return 1;
            // This vector serves only to find out whether wire numbers are present. The check
            // gathers the symbols again from APages by itself. An object that is neither a page
            // nor a page list leaves it empty.
            std::vector<TGdrSymbol*> Symbols;
            if (auto* Page = dynamic_cast<TDocPage*>(APages))
                AppendSymbolsOf(*Page, Symbols);
            else if (auto* Pages = dynamic_cast<TDocPages*>(APages))
                for (int I = 0; I < Pages->Count(); ++I)
                    AppendSymbolsOf(*Pages->Page(I), Symbols);
            TRenameCheck Check = PagesCheck(ACheck, Symbols);
            Check.WithPages = true;
            // The base names are read in the format the pages were named in.
            struct TKeepFormat {
                // Kept is copied before the format is switched, and the destructor puts it back
                // after the check has returned, also when the check is cancelled or raises.
                // Without it the drawing would go on naming in the format of the inserted pages.
                TDrawing& D;
                const String Kept;
                ~TKeepFormat() { D.SetNameFormat(Kept); }
            } Keep{*D, D->NameFormat()};
            // A blank source format means that the drawing's own format applies, so nothing is
            // switched and the destructor merely sets the same value again.
            if (!IsBlank(ACheck.SourceNameFormat))
                D->SetNameFormat(ACheck.SourceNameFormat);
            // Pages not yet in the project: all of them, from their first.
            return CopyCheckCurrentPathRename(AWindow, APages, AAtPage, ACheck.PathNames,
                                              ACheck.RenumberWires, Check, false,
                                              RenameMemory(AWindow).NoSys, 0);
        };
        SetPageOperationServices(std::move(Ops));
    }
    RegisterDocHandler(QStringLiteral("RotateSymbolLibtype"),
                       [](IDocumentWindow& AWindow, QObject*, const QVariantList& AArgs) {
                           // Registered directly because the command takes a file name as its
                           // first argument. Without an argument, or for another kind of window,
                           // it does nothing.
                           auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                           if (Window && !AArgs.isEmpty())
                               RotateSymbolLibtype(*Window, AArgs.front().toString());
                       });
    // Text and data changes of the selection update references with the contact lists.
    // The window's own reference hits use the same routine.
    auto ContactRefRoutine = [](TDocWindow* AWindow) -> TUpdateContactRefProc {
        // An empty routine stands for contact references being off. The setting is read when the
        // routine is asked for, not when it runs, so the routine should be fetched anew for each
        // update rather than stored.
        TDrawing* D = AWindow ? AWindow->Drawing() : nullptr;
        if (!D || !D->ContactRef() || !D->ContactRef()->ContactRefOn())
            return nullptr;
        // The window is captured as a bare pointer, so the routine must not outlive it.
        return [AWindow](const TRefGroupList& AList) { InsertContactRefs(*AWindow, AList); };
    };
    // Both places get the same lambda, which captures nothing itself. A change to the condition
    // above thus holds for the window's reference hits and for selection edits alike.
    SetWindowContactRefRoutine(ContactRefRoutine);
    SetDocContactRefRoutine(ContactRefRoutine);
    // What a search result draws; the main window adds its automatic command change.
    TSearchGraphicsServices Search = SearchGraphicsServices();
    Search.Build = &BuildSearchGraphics;
    SetSearchGraphicsServices(std::move(Search));
    // The PDF annotations carry the window's hints.
    TPrintingServices Printing = PrintingServices();
    // These callbacks may be asked without a window and then give an empty text instead of a hint.
    Printing.SymbolHint = [](TDocWindow* AWindow, TGdrSymbol* ASymbol) {
        return AWindow ? AWindow->GetSymbolHint(ASymbol, nullptr, true) : String();
    };
    Printing.LineHint = [](TDocWindow* AWindow, TGdrLine* ALine) {
        return AWindow ? AWindow->GetLineHint(ALine) : String();
    };
    SetPrintingServices(std::move(Printing));
}
