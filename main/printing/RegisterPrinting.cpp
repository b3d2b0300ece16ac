#include "printing/RegisterPrinting.h"

#include "docwindow/DocWindow.h"
#include "files/cadfile/CadFileServices.h"
#include "printing/PDFExport.h"
#include "printing/PrintingServices.h"

#include <QApplication>

namespace {

// The document window that shows ADrawing, if any.
TDocWindow* WindowOf(const TDrawing* ADrawing)
{
    if (!ADrawing)
        return nullptr;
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
}
