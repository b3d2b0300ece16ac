#include "mainwindow/RegisterMainWindow.h"

#include "docwindow/DocWindow.h"
#include "files/cadfile/ProjectFileIo.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/SingleInstance.h"
#include "foundation/Units.h"
#include "foundation/gui/UiHelpers.h"
#include "mainwindow/AutomationStartup.h"
#include "mainwindow/FileCommandHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolWindows.h"
#include "model/DrawServices.h"
#include "platform/print/PrinterUtils.h"
#include "platform/rtl/Classes.h"
#include "project/ProjectCallbacks.h"
#include "project/document/DocPage.h"
#include "project/document/DocPages.h"
#include "project/document/Drawing.h"
#include "symbols/ExtObj.h"

namespace {

// A later start's files: queued on the main window, which comes to the front.
void ReceiveInstanceParams(std::unique_ptr<TStringList> AParams)
{
    TMainForm* Form = TheMainForm();
    if (!Form) {
        LogMessage(QStringLiteral("Parameters of another start dropped: no main window"));
        return;
    }
    if (Form->isMinimized())
        Form->showNormal();
    Form->raise();
    Form->activateWindow();
    if (AParams && AParams->Count() > 0)
        Form->QueueCmdLine(std::move(AParams));
}

// A project's pictures and embedded objects as the links routines read them.
class TDrawingExtObjs final : public IExtObjDocument {
public:
    explicit TDrawingExtObjs(const TDrawing& ADrawing) : FDrawing(ADrawing) {}
    TExtObjs* DocumentExtObjs() const override { return FDrawing.Pictures(); }
    int PageCount() const override { return FDrawing.Pages()->Count(); }
    TExtObjs* PageExtObjs(int APage) const override
    {
        return FDrawing.Pages()->Page(APage)->Pictures();
    }

private:
    const TDrawing& FDrawing;
};

} // namespace

void RegisterMainWindow()
{
    // The height tool bar comes with the speed bars: until then it is never shown.
    TMainFormLink Link;
    Link.HeightToolBarOn = [] { return false; };
    Link.HeightCoor = [] { return Integer(0); };
    Link.AwakeBool = [] { return false; };
    // The measuring unit of the settings; the other values the property links read keep their
    // defaults until the speed bars come.
    Link.MeasureUnitIndex = [] {
        TDefsObject* D = Defs();
        const String Suffix = D ? D->MeasureUnit() : String();
        for (int U = 1; U <= UnitCount; ++U)
            if (UnitSuffix(U) == Suffix)
                return U;
        return 2;
    };
    SetMainFormLink(std::move(Link));
    SetInstanceParamsHandler(&ReceiveInstanceParams);
    SetProjectFileBusyQuery(&ProjectFileBusy);
    TFileCommandServices Services = FileCommandServices();
    Services.UpdateAutomaticLinks = [](TDocWindow& AWindow) {
        const TDrawingExtObjs Document(*AWindow.Drawing());
        bool Updated = false;
        UpdateAutomaticLinks(&Document, Updated);
        return Updated;
    };
    Services.CurrentPrinterName = [] { return GetCurrentPrinterName(); };
    SetFileCommandServices(std::move(Services));
    SetBusyCursorProc([](bool ABusy) {
        if (ABusy)
            ShowHourglassCursor();
        else
            RestoreScreenCursor();
    });
}

THookList MainWindowHooks()
{
    return {
        {"file commands: the busy test of the project file reader", "mainwindow",
         [] { return IsProjectFileBusyQuerySet(); }},
        {"file commands: the automatic links of an opened project", "mainwindow",
         [] { return bool(FileCommandServices().UpdateAutomaticLinks); }},
        {"overview window: made for the main window", "overview", &HasViewWindowFactory},
        {"automation: the server's start and end steps", "automation", &HasAutomationStartup},
    };
}
