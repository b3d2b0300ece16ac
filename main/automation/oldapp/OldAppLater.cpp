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

void TApp::S_Reserved(int32_t, int32_t, QVariant&)
{
    NotAvailable("Reserved");
}

void TApp::S_GetTextWidth(int32_t, const QString&, int32_t&)
{
    NotAvailable("GetTextWidth");
}

int32_t TApp::S_AddSpeedButton(const QString&, const QString&, const QString&, int32_t, int32_t)
{
    NotAvailable("AddSpeedButton");
}

int32_t TApp::S_AddMenuItem(const QString&, const QString&, int32_t, int32_t)
{
    NotAvailable("AddMenuItem");
}

bool TApp::S_RemoveCmdItem(int32_t)
{
    NotAvailable("RemoveCmdItem");
}

bool TApp::S_EnableCmdItem(int32_t, bool, bool)
{
    NotAvailable("EnableCmdItem");
}

void TApp::S_BringToFront()
{
    NotAvailable("BringToFront");
}

int32_t TApp::S_GetProgramState()
{
    NotAvailable("GetProgramState");
}

int32_t TApp::S_AddMenu(const QString&, const QString&, QString&)
{
    NotAvailable("AddMenu");
}

int32_t TApp::S_PlaceText(const QString&, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    NotAvailable("PlaceText");
}

void TApp::S_SetLayVisible(int32_t, int32_t)
{
    NotAvailable("SetLayVisible");
}

void TApp::S_SymbolMenu(const QString&)
{
    NotAvailable("SymbolMenu");
}

void TApp::S_DontShutDownOnRelease()
{
    NotAvailable("DontShutDownOnRelease");
}

void TApp::S_GetProgramVersion(QString&)
{
    NotAvailable("GetProgramVersion");
}

QString TApp::S_GetProgramEnv(const QString&)
{
    NotAvailable("GetProgramEnv");
}

void TApp::S_UpdateMenus()
{
    NotAvailable("UpdateMenus");
}

int32_t TApp::S_GetFunctionID(const QString&)
{
    NotAvailable("GetFunctionID");
}

void TApp::S_FunctionActivate(int32_t, bool)
{
    NotAvailable("FunctionActivate");
}

void TApp::S_FunctionVisible(int32_t, bool)
{
    NotAvailable("FunctionVisible");
}

void TApp::S_FunctionEnable(int32_t, bool)
{
    NotAvailable("FunctionEnable");
}

void TApp::S_SetFunctionMsg(int32_t, int32_t, int32_t)
{
    NotAvailable("SetFunctionMsg");
}

void TApp::S_SendOnTerminate(int32_t, int32_t)
{
    NotAvailable("SendOnTerminate");
}

void TApp::S_CancelSaveCheck(bool)
{
    NotAvailable("CancelSaveCheck");
}

void TApp::S_LockUserInterface(int32_t, bool)
{
    NotAvailable("LockUserInterface");
}

void TApp::S_SetTextData(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                         int32_t, int32_t)
{
    NotAvailable("SetTextData");
}

int32_t TApp::S_GetMainWindowHandle()
{
    NotAvailable("GetMainWindowHandle");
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

void TApp::S_ActivateExtPopup(int32_t, int32_t)
{
    NotAvailable("ActivateExtPopup");
}

void TApp::S_ShowPopupMenu(bool)
{
    NotAvailable("ShowPopupMenu");
}

void TApp::S_GetSelectionStatus(int32_t&)
{
    NotAvailable("GetSelectionStatus");
}

void TApp::S_GetSelection(int32_t, QVariant&)
{
    NotAvailable("GetSelection");
}

void TApp::S_ShowPickMenu(bool)
{
    NotAvailable("ShowPickMenu");
}

void TApp::S_GetPopupMenuPos(bool, int32_t&, int32_t&)
{
    NotAvailable("GetPopupMenuPos");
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

void TApp::S_ShowMsg(const QString&, const QString&, int32_t, int32_t, int32_t)
{
    NotAvailable("ShowMsg");
}

void TApp::S_CloseMsg()
{
    NotAvailable("CloseMsg");
}

int32_t TApp::S_InsertMenuItem(const QString&, const QString&, int32_t, int32_t, int32_t)
{
    NotAvailable("InsertMenuItem");
}

bool TApp::S_DataBaseMenu(const QString&, QString&, QString&, QString&)
{
    NotAvailable("DataBaseMenu");
}

void TApp::S_SendOnSelection(int32_t, int32_t)
{
    NotAvailable("SendOnSelection");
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

void TApp::S_SendOnProject(int32_t, int32_t)
{
    NotAvailable("SendOnProject");
}

int32_t TApp::S_SetCursor(int32_t)
{
    NotAvailable("SetCursor");
}

void TApp::S_SendOnDesignSymbol(int32_t, int32_t)
{
    NotAvailable("SendOnDesignSymbol");
}

bool TApp::S_GetDatabaseValue(const QString&, const QString&, const QString&, QString&)
{
    NotAvailable("GetDatabaseValue");
}

} // namespace kvn
