#include "datadialogs/RegisterDataDialogs.h"

#include "datadialogs/CodePageDialogs.h"
#include "datadialogs/DataDlgSupport.h"
#include "datadialogs/MeasureDialog.h"
#include "datadialogs/PasswordDialog.h"
#include "datadialogs/ShowDataDialog.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "files/cadfile/CadFileServices.h"
#include "foundation/Language.h"
#include "links/SymbTextLink.h"
#include "project/document/DocPage.h"
#include "project/document/Drawing.h"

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
}

THookList DataDialogsHooks()
{
    return {
        {"the component name dialog of the data dialog", "dialogs",
         [] { return bool(DataDialogExtensions().ShowNameDialog); }},
        {"the text-link window of the data dialog", "dialogs",
         [] { return bool(DataDialogExtensions().ForgetTextLink); }},
        {"the component database look-up of the data dialog", "library_gui",
         [] { return bool(DataDlgDatabase().GetdataBasedata); }},
        {"the states of the measure dialog's figure symbols", "library_gui",
         &HasFigureStatesSource},
    };
}
