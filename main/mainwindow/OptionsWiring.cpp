/*
 * Joins the options dialog to the main window. RegisterOptionsWiring installs the host the dialog
 * asks, the runner that shows the dialog, and the set-up hook used by both the file commands and
 * the page dialog. Host members that need the main form look it up again on each call, so a
 * missing form leads to a neutral answer or no action. The runner shows the dialog, applies the
 * chosen page headers and then copies the result flags into the caller's structure.
 */
#include "mainwindow/OptionsWiring.h"

#include "commandcontrol/MainActions.h"
#include "connectivity/gui/DesignCheckWindow.h"
#include "dialogs/PageDialog.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "library/gui/AvailListWindow.h"
#include "mainwindow/FileCommandHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/OptionsCommands.h"
#include "mainwindow/Plugins.h"
#include "mainwindow/dialogs/ShortCutDialogs.h"
#include "objectlists/gui/LoadListWindows.h"
#include "objectlists/gui/ObjectListWin.h"
#include "options/OptionsDialog.h"
#include "options/OptionsHost.h"
#include "options/PageDataPage.h"

namespace {

class TMainOptionsHost : public IOptionsHost {
public:
    QWidget* MainWidget() override { return TheMainForm(); }
    TTools* Tools() override { return TheMainForm() ? &TheMainForm()->Tools() : nullptr; }
    void InitToolsMenu(bool AFirst) override
    {
        if (TMainForm* Form = TheMainForm())
            Form->InitToolsMenu(AFirst);
    }
    TStringList* PluginFiles() override
    {
        TMainForm* Form = TheMainForm();
        return Form && Form->Plugins() ? Form->Plugins()->MIFList() : nullptr;
    }
    void InitDBDll() override
    {
        if (TMainForm* Form = TheMainForm())
            Form->InitDBDll();
    }
    void OpenDatabase() override
    {
        if (TMainForm* Form = TheMainForm())
            Form->OpenDatabase();
    }
    // Every open project takes up the changed database settings.
    void DBSettingsChanged() override
    {
        // A window may have no drawing yet, so each one is tested before its drawing is told.
        if (TMainForm* Form = TheMainForm())
            for (TDocWindow* W : Form->AllDocWindows())
                if (W->Drawing())
                    W->Drawing()->DBSettingsChanged();
    }
    TmrlWebUpdate* WebUpdate() override
    {
        return TheMainForm() ? TheMainForm()->WebUpdate() : nullptr;
    }
    void ChangeLanguage() override
    {
        // The form switches the language first and the dialog reloads its texts second. The reload
        // also runs when there is no main form.
        if (TMainForm* Form = TheMainForm())
            Form->ChangeLanguage();
        // The dialog's own captions follow the new texts.
        OptionsDialog()->LoadResourceStrings(true);
    }
    void SetToolWindowsAlphaBlend(bool AOn, int AValue) override
    {
        SetObjectListWindowsAlphaBlend(AOn, AValue);
        SetLoadListWindowsAlphaBlend(AOn, AValue);
        SetAvailListWindowsAlphaBlend(AOn, AValue);
        SetDesignCheckWindowAlphaBlend(AOn, AValue);
    }
    // Without a main form no drawing can be open, so the answer is true.
    bool DrawingsEmpty() override { return !TheMainForm() || TheMainForm()->DrawingsEmpty(); }
    void SetProjectDirectory(const String& AFolder) override
    {
        if (TMainForm* Form = TheMainForm())
            Form->PrjDirectory = AFolder;
    }
    void SetPDFDirectory(const String& AFolder) override
    {
        if (TMainForm* Form = TheMainForm())
            Form->PDFDirectory = AFolder;
    }
    bool HasShortCutDialog() override { return TheMainForm() != nullptr; }
    bool ExecuteShortCutDialog() override
    {
        TMainForm* Form = TheMainForm();
        if (!Form)
            return false;
        // The leading :: is needed: inside this class the plain name finds the member without
        // parameters, and the call would not compile. The name list is only lent here; the form's
        // tools keep owning it.
        return ::ExecuteShortCutDialog(FindMainMenu(Form, QStringLiteral("ToolMenu")),
                                       Form->Tools().ProgNames.get());
    }
};

// Has static lifetime because SetOptionsHost receives its address. It holds no state of its own.
TMainOptionsHost GHost;

// Adapts the hook signature, which takes the window by reference, to the form's method, which
// takes a pointer. Without a main form the request is dropped.
void RunOptionsSetup(TDocWindow& AWindow, int APage, const QList<int>& APages)
{
    if (TMainForm* Form = TheMainForm())
        Form->OptionsSetup(&AWindow, APage, APages);
}

} // namespace

void RegisterOptionsWiring()
{
    SetOptionsHost(&GHost);
    SetOptionsDialogRunner([](TDocWindow* AWindow, int APage, const QList<int>& APages,
                              TOptionsDialogResult& AResult) {
        TOptionsResult R = ShowOptionsDialog(AWindow, APage, APages);
        // The headers chosen on the page data page are replaced once the dialog is closed.
        ApplyPageHeaderChecks(AWindow, R);
        AResult.AliasChanged = R.AliasChanged;
        AResult.ReferenceChanged = R.ReferenceChanged;
        AResult.GlobalRedraw = R.GlobalRedraw;
        AResult.LocalRedraw = R.LocalRedraw;
        AResult.LocalFullRedraw = R.LocalFullRedraw;
        AResult.RefFormatChanged = R.RefFormatChanged;
        AResult.CursorUpdate = R.CursorUpdate;
        // BackColorSet tells the caller whether BackColor was filled in. With
        // kk_UseBlackBackGround on the colour is 0x000000, otherwise 0xFFFFFF.
        if (R.BackgroundChanged && Defs()) {
            AResult.BackColorSet = true;
            AResult.BackColor = Defs()->GetBool(kk_UseBlackBackGround) ? 0x000000 : 0xFFFFFF;
        }
    });
    // The current set of services is fetched, one member replaced and the whole set stored again,
    // so hooks that others have registered stay in place. The page dialog services below are
    // handled the same way.
    TFileCommandServices Files = FileCommandServices();
    Files.OptionsSetup = &RunOptionsSetup;
    SetFileCommandServices(std::move(Files));
    TPageDialogServices Pages = PageDialogServices();
    Pages.OptionsSetup = &RunOptionsSetup;
    SetPageDialogServices(std::move(Pages));
}
