#pragma once

// The run the plug-in registers: the import dialog when the user may be asked, then the driver
// over the chosen views with the warning, statistics and progress windows.

#include "plugins/dxfimport/core/ImportDriver.h"

#include <functional>
#include <memory>

namespace dxfimport {

class TFormImportDlg;

class TDwgImportRunX : public TImportRun {
public:
    bool Prepare(const String& AFileName, bool AInteractive, String& AMapFile,
                 TViews& AViews) override;
    bool Run(const TImportRequest& ARequest, TLoadedDrawingInfo& AInfo) override;

    // Shows the dialog modally and answers OK; tests answer it themselves.
    static std::function<bool(TFormImportDlg&)>& DialogShower();
    TDwgImportDrawing* Driver() const { return FDriver.get(); }
    // How often the dialog was shown, for the tests of silent imports.
    static int DialogsShown();

private:
    bool ShowImportDialog(const String& AFileName, String& AMapFile, TViews& AViews);

    std::unique_ptr<TDwgImportDrawing> FDriver;
};

// Registers the run with the plug-in object.
void RegisterInteractiveRun();

} // namespace dxfimport
