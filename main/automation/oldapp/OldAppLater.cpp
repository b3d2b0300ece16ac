// IApp: the member families of a later issue (lines, texts and pictures, nets and lists, menus
// and client messages, layers and selection). Until they are built each one fails naming itself.

#include "automation/oldapp/OldApp.h"

#include "platform/automation/OleErrors.h"

namespace kvn {

namespace {

[[noreturn]] void NotAvailable(const char* AMember)
{
    throw EOleException(
        E_NOTIMPL,
        QStringLiteral("IApp.%1 is not available in this program").arg(QLatin1String(AMember)));
}

} // namespace

int32_t TApp::S_PlaceLine(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    NotAvailable("PlaceLine");
}

int32_t TApp::S_PlacePolyLine(int32_t, int32_t, const QVariant&)
{
    NotAvailable("PlacePolyLine");
}

int32_t TApp::S_GetLineCount(int32_t)
{
    NotAvailable("GetLineCount");
}

int32_t TApp::S_GetLineHandle(int32_t, int32_t)
{
    NotAvailable("GetLineHandle");
}

void TApp::S_SetLineOptions(int32_t, int32_t, int32_t)
{
    NotAvailable("SetLineOptions");
}

void TApp::S_UpdateDrawing()
{
    NotAvailable("UpdateDrawing");
}

void TApp::S_GetTextWidth(int32_t, const QString&, int32_t&)
{
    NotAvailable("GetTextWidth");
}

int32_t TApp::S_PlaceText(const QString&, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    NotAvailable("PlaceText");
}

void TApp::S_SetLayVisible(int32_t, int32_t)
{
    NotAvailable("SetLayVisible");
}

void TApp::S_SetTextData(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t)
{
    NotAvailable("SetTextData");
}

void TApp::S_GetAreas(int32_t, int32_t, int32_t, int32_t, QVariant&)
{
    NotAvailable("GetAreas");
}

int32_t TApp::S_PlacePicture(const QString&, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    NotAvailable("PlacePicture");
}

void TApp::S_RemovePicture(int32_t, int32_t)
{
    NotAvailable("RemovePicture");
}

int32_t TApp::S_GetPictureCount(int32_t)
{
    NotAvailable("GetPictureCount");
}

int32_t TApp::S_GetPictureHandle(int32_t, int32_t)
{
    NotAvailable("GetPictureHandle");
}

void TApp::S_GetSelectionStatus(int32_t&)
{
    NotAvailable("GetSelectionStatus");
}

void TApp::S_GetSelection(int32_t, QVariant&)
{
    NotAvailable("GetSelection");
}

void TApp::S_SetElectricalLines(bool)
{
    NotAvailable("SetElectricalLines");
}

void TApp::S_ClearSelection()
{
    NotAvailable("ClearSelection");
}

void TApp::S_GetSelectionArea(int32_t&, int32_t&, int32_t&, int32_t&, bool&)
{
    NotAvailable("GetSelectionArea");
}

void TApp::S_RemoveLine(int32_t, int32_t)
{
    NotAvailable("RemoveLine");
}

int32_t TApp::S_GetLinePointCount(int32_t, int32_t)
{
    NotAvailable("GetLinePointCount");
}

int32_t TApp::S_GetLinePointJoinIndex(int32_t, int32_t, int32_t)
{
    NotAvailable("GetLinePointJoinIndex");
}

void TApp::S_ChangeLay(int32_t)
{
    NotAvailable("ChangeLay");
}

int32_t TApp::S_GetTextCount(int32_t)
{
    NotAvailable("GetTextCount");
}

int32_t TApp::S_GetTextHandle(int32_t, int32_t)
{
    NotAvailable("GetTextHandle");
}

bool TApp::S_GetText(int32_t, int32_t, QString&)
{
    NotAvailable("GetText");
}

bool TApp::S_SetText(int32_t, int32_t, const QString&)
{
    NotAvailable("SetText");
}

} // namespace kvn
