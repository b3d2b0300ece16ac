/*
 * Runs the database commands of a document window, largely by handing the window to callables held
 * in DatabaseCommandServices. A click usually has to pass Allowed with its command id first, and
 * where the callable it needs is unset it ends without a message. The article and type commands go
 * through the window's symbol command instead, by way of DatabaseSymbolCommand.
 */
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QGuiApplication>

namespace {

constexpr Word txWriteCmdIds = 1754;
constexpr Word txApproveArticles = 1961;

void WriteCmdIdsFile()
{
    // Without a command control the question is not even asked; an answer other than 1 leaves the
    // file unwritten.
    if (!CmdCtrl() ||
        AskYesNo(ProgramTitle(), GetLanguageText(txWriteCmdIds), mtConfirmation, true) != 1)
        return;
    try {
        CmdCtrl()->WriteCmdIdsFile(HomeFolder());
    } catch (const Exception& E) {
        ErrorMessageBox(E.Message());
    }
}

} // namespace

void TDocWindow::FunctionsDbUpdateClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsDBUpdate, Sender) && HasDatabaseCommandServices())
        DatabaseCommandServices().UpdateFromDatabase(*this, false);
}

void TDocWindow::FunctionsExchangeArtFieldsClick(QObject* Sender)
{
    const TDatabaseCommandServices& services = DatabaseCommandServices();
    // The drawing is marked as changed only when the exchange returns true, so a refused or
    // fruitless one does not cause a save question.
    if (Allowed(ci_FunctionsExchangeArtFields, Sender) && services.ExchangeArtFields &&
        services.ExchangeArtFields(*this))
        FileHasChanged();
}

void TDocWindow::FunctionsWriteCmdIdsFileClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsWriteCmdIdsFile, Sender))
        WriteCmdIdsFile();
}

void TDocWindow::FunctionsDBMenuClick(QObject* Sender)
{
    if (!Allowed(ci_FunctionsDBMenu, Sender))
        return;
    if (FCurCommand != c_Symbol)
        ChangeCommand(c_Symbol, false);
    // With the database off, the host's hook runs before the menu opens; the flag is not read
    // again, so the menu opens whatever the hook did.
    if (!SettingsProcessState().DatabaseOnFlag)
        if (IDocWindowHost* Host = DocWindowHost())
            Host->DatabaseSettingsHook();
    if (const auto& Open = SymbolSourceServices().OpenSymbolMenu)
        Open(*this, true);
    FDrawingNeedToBeRePainted = true;
}

void TDocWindow::FunctionsDBArticleClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsDBArticle, Sender))
        DatabaseSymbolCommand(cf_Article);
}

void TDocWindow::FunctionsDbTypeClick(QObject* Sender)
{
    if (Allowed(ci_FunctionsDBType, Sender))
        DatabaseSymbolCommand(cf_Type);
}

void TDocWindow::DatabaseSymbolCommand(TCommFunc AFunc)
{
    // HandleCommand is given a function but no command, so the symbol command has to be current
    // before the call.
    if (FCurCommand != c_Symbol)
        ChangeCommand(c_Symbol, false);
    HandleCommand(AFunc, mbLeft);
}

void TDocWindow::FunctionsDbInsertClick(QObject*)
{
    const auto& Insert = DatabaseCommandServices().InsertIntoDatabase;
    // The password check stands last, so it is not reached without a drawing or an insert service.
    if (FDrawing && Insert && CheckSavePassword(false, false))
        Insert(*this);
}

void TDocWindow::FunctionsInternalDBClick(QObject* Sender)
{
    const auto& Show = DatabaseCommandServices().ShowInternalDBDialog;
    if (!Allowed(ci_FunctionsInternalDB, Sender) || !Show || !FDrawing ||
        !FDrawing->HasDatabaseData())
        return;
    Show(*this);
    UpdateMenusAndSpeedBars();
}

void TDocWindow::FunctionsApproveArtClick(QObject* Sender)
{
    const auto& Approve = DatabaseCommandServices().ApproveArticles;
    if (!Allowed(ci_FunctionsApproveArt, Sender) || !Approve ||
        AskYesNo(ProgramTitle(), GetLanguageText(txApproveArticles), mtConfirmation, true) != 1)
        return;
    Approve(*this);
}

void TDocWindow::FunctionsGetAutoComTextsClick(QObject* Sender)
{
    // Reads the keys as they are held now, not as of the last event. Ctrl+Shift turns the click
    // into writing the command id file, before Allowed is asked.
    const Qt::KeyboardModifiers Keys = QGuiApplication::queryKeyboardModifiers();
    if (Keys.testFlag(Qt::ControlModifier) && Keys.testFlag(Qt::ShiftModifier)) {
        WriteCmdIdsFile();
        return;
    }
    if (Allowed(ci_FunctionsGetAutoComTexts, Sender) && FDrawing)
        FDrawing->GetAutoComTexts(false);
}

void TDocWindow::InsertionBtnClick(QObject*)
{
    TDocPage* Page = FCurPage;
    if (!Page || !Page->InsertValid())
        return;
    const bool DownUp = Defs() && Defs()->InsertDownUp();
    // The condition groups as (horizontal or down-up) ? left : right, so the right symbol is taken
    // only for a non-horizontal insert with down-up off.
    const TGdrSymbol* At =
        Page->HorizontalInsert() || DownUp ? Page->LeftInsert() : Page->RightInsert();
    if (At)
        CallCommandHandler(hk_Area, *this, At->Position(), cf_Point, mbLeft);
}

void TDocWindow::DBUpdateSubDrawing(TSymbols* ASymbols, bool ANoVarsOnly, TUndoList* AUndo)
{
    const auto& Update = DatabaseCommandServices().UpdateSubDrawing;
    // Bit 0x8000 of the options switches this update on: 0x8001 lets it run, 0x7FFF does not.
    if (ASymbols && Update && Defs() && (Defs()->DaDDBOptions() & 0x8000))
        Update(*this, ASymbols, ANoVarsOnly, AUndo);
}
