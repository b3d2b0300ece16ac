#include "datadialogs/RegisterDataDialogs.h"

#include "cadfile/CadFileServices.h"
#include "commandcontrol/DocumentWindow.h"
#include "datadialogs/CableWireDialog.h"
#include "datadialogs/CodePageDialogs.h"
#include "datadialogs/DBUpdateDialog.h"
#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/InfoDialog.h"
#include "datadialogs/MeasureDialog.h"
#include "datadialogs/PasswordDialog.h"
#include "datadialogs/PickDialogs.h"
#include "datadialogs/PipeClassCommands.h"
#include "datadialogs/PlacePotentialDialog.h"
#include "datadialogs/PotentialSetupDialog.h"
#include "datadialogs/ShowDataDialog.h"
#include "datadialogs/TextDialog.h"
#include "document/DocDataFields.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "links/SymbTextLink.h"
#include "links/TextLink.h"

#include <algorithm>

namespace {

// The save password: asked until it matches or the user cancels, then known while the project
// is open.
void RegisterPasswordChecks(TDocFileDialogs& ADialogs)
{
    TCadFileServices Cad = CadFileServices();
    Cad.CheckProjectPassword = [](TDrawing* ADrawing, int ATextId) {
        if (!ADrawing)
            return false;
        if (ADrawing->PassWordKnown || ADrawing->SavePassWord().isEmpty())
            return true;
        if (!CheckProjectPassword(GetLanguageText(Word(ATextId)), ADrawing->SavePassWord(), 219))
            return false;
        ADrawing->PassWordKnown = true;
        return true;
    };
    SetCadFileServices(Cad);
    ADialogs.CheckPassword = [](TDocWindow&, const String& APassword) {
        return CheckProjectPassword(GetLanguageText(1617), APassword, 219);
    };
}

// The window's potentials command asks through the place-potential dialog.
void RegisterPlacePotential()
{
    TSymbolCommandDialogs Commands = SymbolCommandDialogs();
    Commands.ShowPlacePotentialDialog = [](TDocWindow& AWindow, TPlacePotentialRequest& ARequest) {
        TDefsObject* D = Defs();
        if (!D || !ARequest.SignalData)
            return false;
        TWindowSignalData& Window = *ARequest.SignalData;
        TSignalRefData Signal{Window.WithRef, Window.RefText, Window.RefID, Window.DispAllRef,
                              Window.RefOnSignals};
        TPotUpperLower Group = ARequest.UpperLower == 1   ? po_Lower
                               : ARequest.UpperLower == 2 ? po_Both
                                                          : po_Upper;
        TPotentialPositions Upper, Lower;
        std::copy(ARequest.UpperRows.begin(), ARequest.UpperRows.end(), Upper.begin());
        std::copy(ARequest.LowerRows.begin(), ARequest.LowerRows.end(), Lower.begin());
        if (!ShowPlacePotentialDialog(AWindow.Drawing(), Group, Upper, Lower, ARequest.UpperName,
                                      ARequest.LowerName, ARequest.UpperIndex, ARequest.LowerIndex,
                                      ARequest.UpperCount, ARequest.LowerCount,
                                      D->UpperPotentials(), D->LowerPotentials(), Signal,
                                      ARequest.SetupChanged, ARequest.InchMode))
            return false;
        std::copy(Upper.begin(), Upper.end(), ARequest.UpperRows.begin());
        std::copy(Lower.begin(), Lower.end(), ARequest.LowerRows.begin());
        ARequest.UpperLower = Byte(Group == po_Lower ? 1 : Group == po_Both ? 2 : 0);
        Window.WithRef = Signal.WithRef;
        Window.RefText = Signal.RefText;
        Window.RefID = Signal.RefID;
        Window.DispAllRef = Signal.DispAllRef;
        return true;
    };
    SetSymbolCommandDialogs(std::move(Commands));
    SetPotentialSetupDialog(&ShowPotentialSetupDialog);
}

// The pop-up's page and project information, unless the document window's commands bring their
// own. The selected object's information needs the selection, which they see.
void RegisterInfoCommands()
{
    const auto Register = [](const char* AName, TObject* (*AObject)(TDocWindow&)) {
        const String Name = QString::fromLatin1(AName);
        if (HasDocHandler(Name))
            return;
        RegisterDocHandler(Name,
                           [AObject](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
                               auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                               if (!Window || !Window->Drawing())
                                   return;
                               if (TObject* Object = AObject(*Window))
                                   ShowInfoDialog(Window->Drawing(), Object,
                                                  Window->InDesignSymbol(), Window->GetOrigo());
                           });
    };
    Register("PopupPageInfoClick", [](TDocWindow& W) -> TObject* { return W.CurPage(); });
    Register("PopupProjectInfoClick", [](TDocWindow& W) -> TObject* { return W.Drawing(); });
    // The window's commands ask for the selected object's information and the text dialog.
    TObjectInfoServices Info = ObjectInfoServices();
    Info.ShowInfoDialog = [](TDocWindow& AWindow, TObject* AObject) {
        if (TDrawing* D = AWindow.Drawing())
            ShowInfoDialog(D, AObject ? AObject : D, AWindow.InDesignSymbol(), AWindow.GetOrigo());
    };
    Info.ShowTextDialog = [](TDocWindow& AWindow) {
        TDrawing* D = AWindow.Drawing();
        IDocWindowHost* Host = DocWindowHost();
        const bool Black = Host && Host->BackgroundColor() == clBlack;
        TTextLink* Link = AWindow.TextLink();
        if (!Link)
            return false;
        Link->TransferData(true, false, 1.0);
        if (!ShowTextDialog(D ? D->DefTexts() : nullptr, Link,
                            Defs() ? Defs()->TextFonts() : nullptr, Black,
                            Host ? Host->MeasureUnitIndex() : 2, true))
            return false;
        Link->TransferData(false, false, 1.0);
        return true;
    };
    SetObjectInfoServices(std::move(Info));
}

} // namespace

void RegisterDataDialogs()
{
    TDocFileDialogs Dialogs = DocFileDialogs();
    Dialogs.UnitData = [](TDocWindow& AWindow) {
        TSymbTextLink* Link = AWindow.SymbTextLink();
        TDocPage* Page = AWindow.CurPage();
        if (!Link || !Page)
            return true;
        Link->SetCompareData(false);
        Link->GetPage(Page);
        bool FromDatabase = false;
        if (!ShowDataDialog(AWindow.InDesignSymbol(), false, false, true, false, dm_Change, ns10, 1,
                            AWindow.Drawing(), Page, Link, nullptr, nullptr, nullptr, nullptr,
                            ot_Page, FromDatabase))
            return false;
        Link->SetPage(Page);
        return true;
    };
    RegisterPasswordChecks(Dialogs);
    SetDocFileDialogs(std::move(Dialogs));
    RegisterCodePageQuestions();
    RegisterPlacePotential();
    RegisterInfoCommands();
    RegisterPipeClassCommands();
    SetMissingFieldsDialog(&RunMissingFieldsDialog);
    // The name list pick of the name box; the other extensions stay as registered.
    TDataDialogExtensions Data = DataDialogExtensions();
    Data.PickLineFromFile = [](TDataDialog&, const String& AFile, String& AName) {
        String Picked;
        if (!ShowSelectLineFromFile(AFile, GetLanguageText(2136), AName, Picked,
                                    GetLanguageText(254), GetLanguageText(152)))
            return false;
        AName = Picked;
        return true;
    };
    SetDataDialogExtensions(std::move(Data));
    // Show-available on a cable: its wires, and a chosen core is gone to.
    TSymbolSourceServices Sources = SymbolSourceServices();
    Sources.ShowCableWires = [](TDocWindow& AWindow, const String& ACable, TStringList* AWires,
                                TConnection*& ACore, int& APageIndex) {
        return AWindow.Drawing() &&
               ShowUsedAndAvailable(ACable, *AWindow.Drawing(), AWires, ACore, APageIndex);
    };
    SetSymbolSourceServices(std::move(Sources));
}

THookList DataDialogsHooks()
{
    return {
        {"the component name dialog of the data dialog", "dialogs (later)",
         [] { return bool(DataDialogExtensions().ShowNameDialog); }},
        {"the text-link window of the data dialog", "dialogs (later)",
         [] { return bool(DataDialogExtensions().ForgetTextLink); }},
        {"the component database look-up of the data dialog", "library_gui",
         [] { return bool(DataDlgDatabase().GetdataBasedata); }},
        {"the states of the measure dialog's figure symbols", "symbol_library",
         &HasFigureStatesSource},
    };
}
