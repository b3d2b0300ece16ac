/*
 * Connects printing to the file and window layers. RegisterPrinting copies each of the two service
 * tables, replaces its own callbacks and stores the table back, so callbacks filled by other
 * registrations survive; the PDF set-up dialog is set directly.
 */
#include "printing/RegisterPrinting.h"

#include "cadfile/CadFileServices.h"
#include "document/DocPageTitle.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "printing/PDFExport.h"
#include "printing/PDFExportSetupDialog.h"
#include "printing/PrinterDialog.h"
#include "printing/PrintingServices.h"

#include <QApplication>

namespace {

// The document window that shows ADrawing, if any.
TDocWindow* WindowOf(const TDrawing* ADrawing)
{
    if (!ADrawing)
        return nullptr;
    // allWidgets() has no set order, so when several windows show the drawing, any of them may be
    // returned.
    for (QWidget* W : QApplication::allWidgets())
        if (auto* Doc = dynamic_cast<TDocWindow*>(W); Doc && Doc->Drawing() == ADrawing)
            return Doc;
    return nullptr;
}

} // namespace

void RegisterPrinting()
{
    TCadFileServices Services = CadFileServices();
    Services.ExportPdf = [](const String& AFileName, TDrawing* ADrawing, bool ASilent) {
        return ExportPdf(AFileName, WindowOf(ADrawing), ASilent);
    };
    SetCadFileServices(Services);

    TDocFileDialogs Dialogs = DocFileDialogs();
    Dialogs.PrintDialog = [](TDocWindow& AWindow, int AFunction, bool ADesignSymbol) {
        if (AWindow.Drawing())
            ShowPrintDialog(&AWindow, ADesignSymbol, *AWindow.Drawing(), AFunction);
    };
    // Reading clears the flag: after one true answer the next call gives false until the flag is
    // set again.
    Dialogs.TakePrintTimeStamped = [] {
        const bool Stamped = PrintedTimeChanged();
        SetPrintedTimeChanged(false);
        return Stamped;
    };
    SetDocFileDialogs(std::move(Dialogs));

    SetPdfSetupDialog(
        [](TPDFExport& AExport, String& AFileName, TDocWindow& AWindow, TLayControl& ALayControl) {
            TPDFExportSetupDialog Dialog(&AWindow, &AWindow);
            // The layer choice is copied back only after Execute succeeds; otherwise ALayControl
            // keeps the caller's values.
            if (!Dialog.Execute(AExport, AFileName))
                return false;
            AFileName = Dialog.FileName();
            ALayControl = Dialog.LayControl;
            return true;
        });
}
