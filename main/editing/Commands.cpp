/*
 * Runs commands inside a session and hands each finished session to the history as one item.
 * BeginSession creates an empty undo list, ExecuteCommand appends to it, and EndSession moves it
 * out under the session's title. One session at most is open per manager, and sessions don't nest.
 */
#include "editing/Commands.h"

#include "editing/MainUndoList.h"
#include "platform/rtl/Exceptions.h"

TCommandSession::TCommandSession(int ALsId1, int ALsId2, const String& ATitle)
    : Title(ATitle), LsId1(ALsId1), LsId2(ALsId2), FUndoList(std::make_unique<TUndoList>(0))
{}

TCommandSession::~TCommandSession() = default;

std::unique_ptr<TUndoList> TCommandSession::TakeUndoList()
{
    // Leaves the session without a list: UndoList() returns null afterwards, so no command can be
    // recorded any more.
    return std::move(FUndoList);
}

TCommandManager::TCommandManager(TObject* ADoc, TMainUndoList* AHistory)
    : FOwner(ADoc), FHistory(AHistory)
{}

TCommandManager::~TCommandManager() = default;

void TCommandManager::BeginSession(int ALsId1, int ALsId2, const String& ATitle)
{
    // A second session would orphan the first one's commands, which could never be undone.
    if (FActiveSession)
        throw EInvalidOperation(QStringLiteral("a session is already open"));
    FActiveSession = std::make_unique<TCommandSession>(ALsId1, ALsId2, ATitle);
}

void TCommandManager::ExecuteCommand(TUndoableCommand* ACommand)
{
    // Owned before the session check, so the command is freed also when no session is open.
    std::unique_ptr<TUndoableCommand> Command(ACommand);
    if (!FActiveSession)
        throw EInvalidOperation(QStringLiteral("No command session started"));
    // Recorded only once it ran: a failed command must not be undone.
    Command->Execute();
    FActiveSession->UndoList()->AddUndoItem(uf_Command, nullptr, Command.release(), nullptr);
}

void TCommandManager::EndSession()
{
    if (!FActiveSession)
        throw EInvalidOperation(QStringLiteral("No command session started"));
    // Moving the session out closes it first: SessionOpen() is already false while the history
    // takes the list.
    std::unique_ptr<TCommandSession> Session = std::move(FActiveSession);
    std::unique_ptr<TUndoList> List = Session->TakeUndoList();
    if (!FHistory)
        return;
    FHistory->SetNextTitle(Session->LsId1, Session->LsId2, T3DLongPoint{}, Session->Title);
    FHistory->AddUndoItem(uf_List, nullptr, List.release(), nullptr);
}

void TCommandManager::Undo()
{
    // Always throws, since the manager keeps no finished session it could step back through.
    throw EInvalidOperation(
        QStringLiteral("The old undo queue is used, so TCommandManager.Undo should not be used"));
}

void TCommandManager::Redo()
{
    throw EInvalidOperation(
        QStringLiteral("The old undo queue is used, so TCommandManager.Redo should not be used"));
}
