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

void TApp::S_UpdateList(int32_t)
{
    NotAvailable("UpdateList");
}

void TApp::S_CreateNetList(int32_t, int32_t)
{
    NotAvailable("CreateNetList");
}

void TApp::S_FreeNetList()
{
    NotAvailable("FreeNetList");
}

int32_t TApp::S_GetNetListCount()
{
    NotAvailable("GetNetListCount");
}

void TApp::S_GetNetList(int32_t, QVariant&)
{
    NotAvailable("GetNetList");
}

void TApp::S_CreateDynCableList(int32_t)
{
    NotAvailable("CreateDynCableList");
}

void TApp::S_FreeDynCableList()
{
    NotAvailable("FreeDynCableList");
}

int32_t TApp::S_GetDynCableListCount()
{
    NotAvailable("GetDynCableListCount");
}

void TApp::S_GetDynCableList(int32_t, QVariant&)
{
    NotAvailable("GetDynCableList");
}

void TApp::S_Reserved(int32_t, int32_t, QVariant&)
{
    NotAvailable("Reserved");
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

void TApp::S_CreateTermList()
{
    NotAvailable("CreateTermList");
}

void TApp::S_FreeTermList()
{
    NotAvailable("FreeTermList");
}

int32_t TApp::S_GetTermListCount()
{
    NotAvailable("GetTermListCount");
}

void TApp::S_GetTermList(int32_t, QVariant&)
{
    NotAvailable("GetTermList");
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

void TApp::S_SetListOptions(int32_t, int32_t, int32_t, int32_t, int32_t)
{
    NotAvailable("SetListOptions");
}

int32_t TApp::S_GetMainWindowHandle()
{
    NotAvailable("GetMainWindowHandle");
}

bool TApp::S_CreateCableList(int32_t, int32_t, const QString&, const QString&, int32_t)
{
    NotAvailable("CreateCableList");
}

void TApp::S_FreeCableList()
{
    NotAvailable("FreeCableList");
}

int32_t TApp::S_GetCableListCount()
{
    NotAvailable("GetCableListCount");
}

void TApp::S_GetCableList(int32_t, QVariant&)
{
    NotAvailable("GetCableList");
}

void TApp::S_GetTermListData(int32_t, int32_t, int32_t&, int32_t&)
{
    NotAvailable("GetTermListData");
}

void TApp::S_GetCableListData(int32_t, int32_t, int32_t&, int32_t&)
{
    NotAvailable("GetCableListData");
}

void TApp::S_ActivateExtPopup(int32_t, int32_t)
{
    NotAvailable("ActivateExtPopup");
}

void TApp::S_ShowPopupMenu(bool)
{
    NotAvailable("ShowPopupMenu");
}

void TApp::S_ShowPickMenu(bool)
{
    NotAvailable("ShowPickMenu");
}

void TApp::S_GetPopupMenuPos(bool, int32_t&, int32_t&)
{
    NotAvailable("GetPopupMenuPos");
}

void TApp::S_CreateNet(int32_t, int32_t, int32_t)
{
    NotAvailable("CreateNet");
}

void TApp::S_CreateCompList()
{
    NotAvailable("CreateCompList");
}

void TApp::S_FreeCompList()
{
    NotAvailable("FreeCompList");
}

int32_t TApp::S_GetCompListCount()
{
    NotAvailable("GetCompListCount");
}

void TApp::S_CreatePartList()
{
    NotAvailable("CreatePartList");
}

void TApp::S_FreePartList()
{
    NotAvailable("FreePartList");
}

int32_t TApp::S_GetPartListCount()
{
    NotAvailable("GetPartListCount");
}

QString TApp::S_GetDataField(const QString&, int32_t, int32_t, int32_t)
{
    NotAvailable("GetDataField");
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

void TApp::S_FindFirstNetInputOutput(int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&,
                                     int32_t&)
{
    NotAvailable("FindFirstNetInputOutput");
}

void TApp::S_FindFirstNetSymbolType(int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&,
                                    int32_t&)
{
    NotAvailable("FindFirstNetSymbolType");
}

bool TApp::S_DataBaseMenu(const QString&, QString&, QString&, QString&)
{
    NotAvailable("DataBaseMenu");
}

void TApp::S_SendOnSelection(int32_t, int32_t)
{
    NotAvailable("SendOnSelection");
}

bool TApp::S_HighLightNet(int32_t, int32_t, int32_t, int32_t)
{
    NotAvailable("HighLightNet");
}

bool TApp::S_GetNetListExt(int32_t, int32_t, QVariant&)
{
    NotAvailable("GetNetListExt");
}

bool TApp::S_CreateConnList(int32_t, int32_t)
{
    NotAvailable("CreateConnList");
}

bool TApp::S_FreeConnList()
{
    NotAvailable("FreeConnList");
}

int32_t TApp::S_GetConnListCount()
{
    NotAvailable("GetConnListCount");
}

bool TApp::S_GetConnList(int32_t, int32_t, QVariant&)
{
    NotAvailable("GetConnList");
}

void TApp::S_SendOnProject(int32_t, int32_t)
{
    NotAvailable("SendOnProject");
}

int32_t TApp::S_SetCursor(int32_t)
{
    NotAvailable("SetCursor");
}

bool TApp::S_LoadMechPageCompList(int32_t)
{
    NotAvailable("LoadMechPageCompList");
}

void TApp::S_SendOnDesignSymbol(int32_t, int32_t)
{
    NotAvailable("SendOnDesignSymbol");
}

bool TApp::S_SortCreatedList(int32_t, int32_t, int32_t)
{
    NotAvailable("SortCreatedList");
}

bool TApp::S_EXCreateCompList(const QString&)
{
    NotAvailable("EXCreateCompList");
}

bool TApp::S_EXCreatePartList(const QString&)
{
    NotAvailable("EXCreatePartList");
}

bool TApp::S_GetDatabaseValue(const QString&, const QString&, const QString&, QString&)
{
    NotAvailable("GetDatabaseValue");
}

} // namespace kvn
