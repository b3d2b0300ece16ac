// IApp: the program's state, version and folders, the client's tool buttons, menus and menu
// items, the command table, client notifications and the message box shown for a client.

#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppLists.h"
#include "automation/oldapp/OldAppState.h"

#include "automation/AutomationServices.h"
#include "automation/BusServer.h"
#include "automation/PluginModule.h"
#include "automation/Receivers.h"
#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/Cursors.h"
#include "commandcontrol/MainActions.h"
#include "database/library/client/KvnDBDlg.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/HandleTable.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/SpeedBars.h"
#include "model/DrawControl.h"
#include "platform/automation/OleErrors.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

#include <deque>
#include <map>

namespace kvn {

using namespace oldapp;

namespace {

// ---------------------------------------------------------------- posting to clients

// Only to a token a client registered as its receiver; anything else posts nothing.
void PostToClient(TWindowHandle AToken, std::uint32_t AMsg, std::int64_t AWParam,
                  std::int64_t ALParam)
{
    if (AToken == 0)
        return;
    if (!ReceiverTransport().Post(AToken, AMsg, intptr_t(AWParam), intptr_t(ALParam)))
        LogMessage(QStringLiteral("IApp: %1 is no client receiver; message %2 not posted")
                       .arg(AToken)
                       .arg(AMsg));
}

// ---------------------------------------------------------------- command items

enum class TItemKind {
    MenuItem,
    ToolButton,
    Menu
};

struct TCmdItem {
    QPointer<QObject> Item;
    TItemKind Kind = TItemKind::MenuItem;
    TWindowHandle Tag = 0;
    std::int32_t CmdID = 0;
};

std::map<std::uint32_t, TCmdItem>& CmdItems()
{
    static std::map<std::uint32_t, TCmdItem> Items;
    return Items;
}

std::int32_t RegisterCmdItem(QObject* AItem, TItemKind AKind, TWindowHandle ATag,
                             std::int32_t ACmdID)
{
    const std::uint32_t Handle = Handles().HandOut(AItem, THandleKind::Window);
    CmdItems()[Handle] = {AItem, AKind, ATag, ACmdID};
    QObject::connect(AItem, &QObject::destroyed, [Handle, AItem] {
        Handles().Drop(AItem);
        CmdItems().erase(Handle);
    });
    return std::int32_t(Handle);
}

// A click on a client's item posts its command number with the item's handle.
void ConnectClick(QObject* AItem, std::uint32_t AHandle)
{
    auto Click = [AHandle] {
        const auto It = CmdItems().find(AHandle);
        if (It != CmdItems().end())
            PostToClient(It->second.Tag, std::uint32_t(It->second.CmdID), 0, AHandle);
    };
    if (auto* Action = qobject_cast<QAction*>(AItem))
        QObject::connect(Action, &QAction::triggered, Action, Click);
    else if (auto* Button = qobject_cast<QToolButton*>(AItem))
        QObject::connect(Button, &QToolButton::clicked, Button, Click);
}

// The first menu or pop-up menu of the main window with that name (case aside).
QMenu* FindMenu(TMainForm* AForm, const QString& AName)
{
    const QString Upper = AName.toUpper();
    for (QMenu* Menu : AForm->findChildren<QMenu*>())
        if (!Menu->objectName().isEmpty() && Menu->objectName().toUpper() == Upper)
            return Menu;
    return nullptr;
}

QString NameFromCaption(QString ACaption, bool AAmpersands)
{
    ACaption.replace(u' ', u'_');
    if (AAmpersands)
        ACaption.replace(u'&', u'_');
    return ACaption;
}

std::int32_t InsertClientMenuItem(const QString& AMenuName, const QString& ACaption,
                                  std::int32_t AIndex, TWindowHandle AWinHandle,
                                  std::int32_t ACmdID)
{
    TMainForm* Form = TheMainForm();
    if (!Form || ACaption.trimmed().isEmpty())
        return 0;
    QMenu* Menu = FindMenu(Form, AMenuName);
    if (!Menu)
        return 0;
    auto* Item = new QAction(ACaption, Menu);
    Item->setVisible(true);
    if (ACmdID <= 0)
        Item->setObjectName(NameFromCaption(ACaption, false));
    const QList<QAction*> Existing = Menu->actions();
    if (AIndex >= 0 && AIndex < Existing.size())
        Menu->insertAction(Existing[AIndex], Item);
    else
        Menu->addAction(Item);
    const std::int32_t Handle =
        RegisterCmdItem(Item, TItemKind::MenuItem, ACmdID > 0 ? AWinHandle : 0, ACmdID);
    if (ACmdID > 0)
        ConnectClick(Item, std::uint32_t(Handle));
    return Handle;
}

// The bar a client names: the main tool bar answers "TOOLBAR1", every bar its own name.
QToolBar* FindBar(TMainForm* AForm, const QString& AUpperName)
{
    TSpeedBars* Bars = AForm->Bars();
    if (Bars && AUpperName == QStringLiteral("TOOLBAR1"))
        return Bars->MainToolBar();
    for (QToolBar* Bar : AForm->findChildren<QToolBar*>())
        if (Bar->objectName().toUpper() == AUpperName)
            return Bar;
    return nullptr;
}

// ---------------------------------------------------------------- client messages

struct TClientMessage {
    QString Text;
    QString Button;
    Byte Type = mtWarning;
    TWindowHandle Window = 0;
    std::uint32_t Msg = 0;
};

// Each posted show takes the next message: a second ShowMsg before the first box was shown
// must not replace the first one.
std::deque<TClientMessage>& PendingMessages()
{
    static std::deque<TClientMessage> Queue;
    return Queue;
}

void ShowPendingClientMessage()
{
    // A show posted while a client's box is open would open its box inside that one's loop, on
    // top of it: the open one shows the rest, in order, when it closes.
    static bool Showing = false;
    if (Showing)
        return;
    Showing = true;
    while (!PendingMessages().empty()) {
        const TClientMessage M = PendingMessages().front();
        PendingMessages().pop_front();
        Word Result = 0;
        try {
            Result = MessageDlgButton(ProgramTitle(), M.Text, M.Button, M.Type);
        } catch (...) {
            Showing = false;
            throw;
        }
        if (Result != mrClosedFromOutside)
            PostToClient(M.Window, M.Msg, 0, 0);
    }
    Showing = false;
}

int& CurrentCursor()
{
    static int Cursor = 0;
    return Cursor;
}

TWindowHandle& LockingClient()
{
    static TWindowHandle Client = 0;
    return Client;
}

// The bus client that locked the user interface; "" when none or in process.
QString& LockingBusClient()
{
    static QString Client;
    return Client;
}

void SetUserInterfaceLock(std::int32_t Happ, bool Lock)
{
    LockingClient() = Lock ? TWindowHandle(Happ) : 0;
    LockingBusClient() = Lock ? CurrentBusCaller() : QString();
    // The main window's own locked state: its idle flag, the windows' cursors as the mouse-cursor
    // setting says and their search threads.
    TMainForm* Form = TheMainForm();
    if (!Form) {
        LogMessage(QStringLiteral("IApp.LockUserInterface: no main window"));
        return;
    }
    if (Lock)
        Form->ApplicationIdle();
    else
        Form->ApplicationIdleOff();
}

// The database field a return-field code stands for; the name itself when it is a field of
// the table; empty otherwise.
String DatabaseField(const QString& AName)
{
    static const std::pair<const char*, int> Codes[] = {
        {"#ARTICLE#", 0}, {"#TYPE#", 2},    {"#FUNCTION#", 3},   {"#KVNTYPE#", 4},
        {"#PINDATA#", 6}, {"#MECTYPE#", 7}, {"#SLDSYMBOL#", 24}, {"#DESCRIPTION#", 22}};
    for (const auto& [Code, Kind] : Codes)
        if (AName.compare(QLatin1String(Code), Qt::CaseInsensitive) == 0)
            return kvndbdlg::GetDBAssignedFieldName(Kind);
    return kvndbdlg::IsDataBaseField(AName) ? AName : String();
}

} // namespace

void RegisterOldAppClientMessages()
{
    TAutomationMessageHooks Hooks;
    Hooks.ShowPendingClientMessage = ShowPendingClientMessage;
    SetAutomationMessageHooks(std::move(Hooks));
    AddOldAppStateFreer("client messages", [] { PendingMessages().clear(); });
}

// ---------------------------------------------------------------- program state

void TApp::S_Reserved(std::int32_t, std::int32_t, QVariant& Value)
{
    Value = QVariant();
}

void TApp::S_BringToFront()
{
    TMainForm* Form = TheMainForm();
    if (!Form)
        return;
    if (Form->isMinimized()) {
        Form->showNormal();
    } else {
        Form->raise();
        Form->activateWindow();
    }
}

std::int32_t TApp::S_GetProgramState()
{
    TMainForm* Form = TheMainForm();
    if (!Form || !Form->MdiArea() || Form->MdiArea()->subWindowList().isEmpty())
        return 0;
    TDocWindow* W = CurrentProject();
    if (!W)
        return -1;
    return W->InDesignSymbol() ? 2 : 1;
}

void TApp::S_GetProgramVersion(QString& Value)
{
    Value = AutomationLevelText();
}

QString TApp::S_GetProgramEnv(const QString& EnvField)
{
    const QString Field = EnvField.toUpper();
    TMainForm* Form = TheMainForm();
    TDefsObject* Settings = Defs();
    if (Field == u"SYMBOLDIR")
        return Settings ? Settings->GetLibraries(lt_Symbol) : QString();
    if (Field == u"CURSYMBOLDIR")
        return Form ? Form->SymbDirectory : QString();
    if (Field == u"PROJECTDIR")
        return Settings ? Settings->GetLibraries(lt_Project) : QString();
    if (Field == u"CURPROJECTDIR")
        return Form ? Form->PrjDirectory : QString();
    if (Field == u"SYSDIR")
        return ProgramFolder();
    if (Field == u"HOMEDIR")
        return HomeFolder();
    // Switches of the current project, answered with an empty value.
    TDocWindow* W = CurrentProject();
    if (Field == u"BLOCK_SAVE" || Field == u"BLOCK_PRINT") {
        if (W && Field == u"BLOCK_SAVE")
            W->SetFileSaveBlocked(true);
        else if (W)
            W->SetFilePrintBlocked(true);
        return QString();
    }
    const QStringList Parts = EnvField.split(u'#');
    if (W && Parts.size() > 1 && Parts[0].compare(u"FORCE_PRINT_TEXT", Qt::CaseInsensitive) == 0)
        W->SetForcePrintText(Parts[1]);
    return QString();
}

void TApp::S_DontShutDownOnRelease()
{
    if (KvnPtr<IKvnApplication> A = AutomationApplication())
        A->DontShutDownOnLastRelease();
}

std::int32_t TApp::S_GetMainWindowHandle()
{
    return std::int32_t(MainWindowToken());
}

void TApp::S_CancelSaveCheck(bool Cancel)
{
    if (TMainForm* Form = TheMainForm())
        Form->SetAskSaveOnClose(!Cancel);
}

void TApp::S_UpdateMenus()
{
    if (TDocWindow* W = CurrentProject())
        W->UpdateMenusAndSpeedBars();
}

void TApp::S_ShowPickMenu(bool ShowIt)
{
    if (TDocWindow* W = CurrentProject())
        W->ShowPickMenu(ShowIt);
}

void TApp::S_GetPopupMenuPos(bool InPixels, std::int32_t& X, std::int32_t& Y)
{
    TDocWindow* W = CurrentProject();
    if (!W)
        return;
    const QPoint Screen = W->PopupMenuPos();
    if (InPixels) {
        X = Screen.x();
        Y = Screen.y();
        return;
    }
    const QPoint Client = W->mapFromGlobal(Screen);
    const TLongPoint P = W->DrawControl()->Get2DPoint(Client.x(), Client.y(), false);
    X = P.X;
    Y = P.Y;
}

std::int32_t TApp::S_SetCursor(std::int32_t ACursor)
{
    const int Old = CurrentCursor();
    if (ACursor != Old) {
        if (Old != 0)
            QGuiApplication::restoreOverrideCursor();
        if (ACursor != 0)
            QGuiApplication::setOverrideCursor(ScreenCursor(ACursor));
        CurrentCursor() = ACursor;
    }
    return Old;
}

void TApp::S_LockUserInterface(std::int32_t Happ, bool Lock)
{
    SetUserInterfaceLock(Happ, Lock);
}

namespace oldapp {

void ReleaseLockOfClient(const QString& AClient)
{
    if (!LockingBusClient().isEmpty() && LockingBusClient() == AClient)
        SetUserInterfaceLock(0, false);
}

bool UserInterfaceLocked()
{
    return LockingClient() != 0 || !LockingBusClient().isEmpty();
}

std::int64_t UserInterfaceLockToken()
{
    return std::int64_t(LockingClient());
}

} // namespace oldapp

void TApp::S_SymbolMenu(const QString& ALibrary)
{
    TMainForm* Form = TheMainForm();
    if (!Form || !CurrentProject())
        return;
    Form->SymbDirectory = ALibrary;
    if (QAction* Menu = FindMainAction(Form, QStringLiteral("ActFunctionsSymbolMenu")))
        Menu->trigger();
    else
        LogMissing("SymbolMenu", "ActFunctionsSymbolMenu");
}

void TApp::S_ShowPopupMenu(bool ExtMenu)
{
    TMainForm* Form = TheMainForm();
    if (!Form)
        return;
    // The outside program filled its menu after the request of a right click: shown, not asked
    // for again.
    if (ExtMenu)
        Form->ShowExtPopupMenu();
    else
        Form->ShowStdPopupMenu();
}

// ---------------------------------------------------------------- tool buttons and menus

std::int32_t TApp::S_AddSpeedButton(const QString& ABarName, const QString& AHint,
                                    const QString& Caption_BMP, std::int32_t WinHandle,
                                    std::int32_t CmdID)
{
    QString Name = ABarName.toUpper();
    const bool Separator = Name.startsWith(u'>');
    if (Separator)
        Name.remove(0, 1);
    Name.replace(QStringLiteral("SPEEDBAR"), QStringLiteral("TOOLBAR"), Qt::CaseInsensitive);
    Name = Name.toUpper();
    TMainForm* Form = TheMainForm();
    QToolBar* Bar = Form ? FindBar(Form, Name) : nullptr;
    if (!Bar || !Form->Bars())
        throw EOleException(E_FAIL, QStringLiteral("Toolbar %1 not found").arg(Name));
    auto* Button = new QToolButton(Bar);
    Button->setObjectName(QStringLiteral("OleToolBtn") + QFileInfo(Caption_BMP).completeBaseName());
    Form->Bars()->InsertToolbarButtonDynamic(Bar, Button);
    auto* BarAction = Button->property("BarAction").value<QAction*>();
    if (Separator && BarAction)
        Bar->insertSeparator(BarAction);
    if (BarAction)
        BarAction->setVisible(true);
    Button->setVisible(true);
    Button->setToolTip(AHint);
    Form->Bars()->SetToolBtnCaption(Button, Caption_BMP, false);
    const std::int32_t Handle =
        RegisterCmdItem(Button, TItemKind::ToolButton, TWindowHandle(WinHandle), CmdID);
    ConnectClick(Button, std::uint32_t(Handle));
    return Handle;
}

std::int32_t TApp::S_AddMenuItem(const QString& AMenuName, const QString& ACaption,
                                 std::int32_t WinHandle, std::int32_t CmdID)
{
    return InsertClientMenuItem(AMenuName, ACaption, -1, TWindowHandle(WinHandle), CmdID);
}

std::int32_t TApp::S_InsertMenuItem(const QString& AMenuName, const QString& ACaption,
                                    std::int32_t AIndex, std::int32_t WinHandle, std::int32_t CmdID)
{
    return InsertClientMenuItem(AMenuName, ACaption, AIndex, TWindowHandle(WinHandle), CmdID);
}

std::int32_t TApp::S_AddMenu(const QString& AOwnerMenu, const QString& ACaption, QString& AMenuName)
{
    TMainForm* Form = TheMainForm();
    if (!Form || ACaption.trimmed().isEmpty())
        return 0;
    if (!AOwnerMenu.trimmed().isEmpty()) {
        const std::int32_t Handle = InsertClientMenuItem(AOwnerMenu, ACaption, -1, 0, 0);
        if (Handle != 0)
            AMenuName = NameFromCaption(ACaption, false);
        return Handle;
    }
    auto* Menu = new QMenu(ACaption, Form);
    Menu->setObjectName(NameFromCaption(ACaption, true));
    Form->menuBar()->addMenu(Menu);
    Menu->menuAction()->setVisible(true);
    AMenuName = Menu->objectName();
    return RegisterCmdItem(Menu, TItemKind::Menu, 0, 0);
}

bool TApp::S_RemoveCmdItem(std::int32_t AItem)
{
    const auto It = CmdItems().find(std::uint32_t(AItem));
    if (It == CmdItems().end() || !It->second.Item)
        return false;
    QPointer<QObject> Item = It->second.Item;
    CmdItems().erase(It);
    // A bar's widget action owns its button: freeing the action frees both.
    if (auto* Button = qobject_cast<QToolButton*>(Item.data()))
        delete Button->property("BarAction").value<QAction*>();
    delete Item.data();
    return true;
}

bool TApp::S_EnableCmdItem(std::int32_t AItem, bool AVisible, bool AEnabled)
{
    const auto It = CmdItems().find(std::uint32_t(AItem));
    if (It == CmdItems().end() || !It->second.Item || It->second.Kind == TItemKind::Menu)
        return false;
    QAction* Action = qobject_cast<QAction*>(It->second.Item.data());
    if (!Action)
        Action = It->second.Item->property("BarAction").value<QAction*>();
    if (Action) {
        Action->setVisible(AVisible);
        Action->setEnabled(AEnabled);
    } else if (auto* W = qobject_cast<QWidget*>(It->second.Item.data())) {
        W->setVisible(AVisible);
        W->setEnabled(AEnabled);
    }
    return true;
}

// ---------------------------------------------------------------- the command table

std::int32_t TApp::S_GetFunctionID(const QString& FunctionName)
{
    return CmdCtrl() ? std::int32_t(Word(CmdCtrl()->GetCmdID(QStringLiteral("Act") + FunctionName)))
                     : 0;
}

void TApp::S_FunctionActivate(std::int32_t AID, bool Activate)
{
    if (CmdCtrl())
        CmdCtrl()->CmdActivate(AID, Activate);
}

void TApp::S_FunctionVisible(std::int32_t AID, bool Visible)
{
    if (CmdCtrl())
        CmdCtrl()->CmdVisible(AID, Visible);
}

void TApp::S_FunctionEnable(std::int32_t AID, bool Enable)
{
    if (CmdCtrl())
        CmdCtrl()->CmdEnable(AID, Enable);
}

void TApp::S_SetFunctionMsg(std::int32_t AID, std::int32_t WinHandle, std::int32_t Msg)
{
    if (CmdCtrl())
        CmdCtrl()->SetCmdMsg(AID, TWindowHandle(WinHandle), Msg);
}

void TApp::S_SendOnTerminate(std::int32_t WinHandle, std::int32_t Msg)
{
    if (CmdCtrl())
        CmdCtrl()->SetTerminateCmd(TWindowHandle(WinHandle), Msg);
}

void TApp::S_ActivateExtPopup(std::int32_t WinHandle, std::int32_t Msg)
{
    if (CmdCtrl())
        CmdCtrl()->SetExtPopupCmd(TWindowHandle(WinHandle), Msg);
}

void TApp::S_SendOnSelection(std::int32_t WinHandle, std::int32_t Msg)
{
    if (CmdCtrl())
        CmdCtrl()->SetExtSelectCmd(TWindowHandle(WinHandle), Msg);
}

void TApp::S_SendOnProject(std::int32_t WinHandle, std::int32_t Msg)
{
    if (CmdCtrl())
        CmdCtrl()->SetExtProjectCmd(TWindowHandle(WinHandle), Msg);
}

void TApp::S_SendOnDesignSymbol(std::int32_t WinHandle, std::int32_t Msg)
{
    if (CmdCtrl())
        CmdCtrl()->SetExtDesignSymbCmd(TWindowHandle(WinHandle), Msg);
}

// ---------------------------------------------------------------- client message box

void TApp::S_ShowMsg(const QString& AMsg, const QString& BtnText, std::int32_t AType,
                     std::int32_t WinHandle, std::int32_t WinMsg)
{
    TMainForm* Form = TheMainForm();
    if (!Form)
        return;
    PendingMessages().push_back(
        {AMsg, BtnText, Byte(AType), TWindowHandle(WinHandle), std::uint32_t(WinMsg)});
    PostWindowMessage(Form, MsgShowClientMessage);
}

void TApp::S_CloseMsg()
{
    if (OpenMessageDialogCount() > 0)
        CloseOpenMessageDialog();
}

// ---------------------------------------------------------------- component database

bool TApp::S_DataBaseMenu(const QString& Articles, QString& AArticle, QString& AType,
                          QString& AFunction)
{
    try {
        bool Found = false;
        if (Articles.startsWith(QStringLiteral("#FIND#"), Qt::CaseInsensitive)) {
            Found = kvndbdlg::FindDBArticle(Articles.mid(6, 255)) > 0;
            if (Found)
                kvndbdlg::GetFieldValues();
        } else {
            const auto& Lookup = AutomationServices().LookupDialog;
            if (!Lookup) {
                LogMissing("DataBaseMenu", "LookupDialog");
                return false;
            }
            if (!Articles.trimmed().isEmpty()) {
                kvndbdlg::SelectDBArticles(Articles);
                kvndbdlg::HideDBSearchEditControls();
            }
            Found = Lookup(String()).has_value();
        }
        if (!Found)
            return false;
        AArticle = kvndbdlg::GetArticleOrAltArticleVal().trimmed();
        AType = kvndbdlg::GetTypeVal();
        AFunction = kvndbdlg::GetFunctionVal();
        return true;
    } catch (const std::exception& E) {
        LogMemberFailure("DataBaseMenu", E);
        return false;
    }
}

bool TApp::S_GetDatabaseValue(const QString& ASearchField, const QString& ASearchValue,
                              const QString& AReturnField, QString& AValue)
{
    if (ASearchValue.trimmed().isEmpty())
        return false;
    try {
        // Field names come from the client: only the table's own fields are searched or read.
        const String Return = DatabaseField(AReturnField);
        if (Return.isEmpty())
            return false;
        bool Found = false;
        if (ASearchField.compare(QStringLiteral("#ARTICLE#"), Qt::CaseInsensitive) == 0) {
            Found = kvndbdlg::FindDBArticle(ASearchValue) > 0;
        } else {
            const String Field = DatabaseField(ASearchField);
            Found = !Field.isEmpty() && kvndbdlg::FindDBSymbolsEx(Field, ASearchValue);
        }
        if (!Found)
            return false;
        AValue = kvndbdlg::GetDBFieldValue(Return);
        return true;
    } catch (const std::exception& E) {
        LogMemberFailure("GetDatabaseValue", E);
        return false;
    }
}

} // namespace kvn
