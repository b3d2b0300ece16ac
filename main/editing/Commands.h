#pragma once

// Undoable commands: a change expressed as an object that executes and reverses itself. The
// command manager of a document window runs them in sessions; each session becomes one step of
// the window's history.

#include "platform/rtl/Classes.h"

#include <memory>

class TUndoList;
class TMainUndoList;

class TCommand : public TObject {
public:
    virtual void Execute() {}
};

class TUndoableCommand : public TCommand {
public:
    void Execute() override {}
    virtual void Undo() {}
    virtual void Redo() {}
};

class TCommandSession {
public:
    TCommandSession(int ALsId1, int ALsId2, const String& ATitle);
    ~TCommandSession();
    TCommandSession(const TCommandSession&) = delete;
    TCommandSession& operator=(const TCommandSession&) = delete;
    TUndoList* UndoList() const { return FUndoList.get(); }
    std::unique_ptr<TUndoList> TakeUndoList();

    String Title;
    int LsId1;
    int LsId2;

private:
    std::unique_ptr<TUndoList> FUndoList;
};

class TCommandManager {
public:
    // AHistory: the owner's document history the sessions end in (nil: sessions end nowhere and
    // their commands are dropped).
    explicit TCommandManager(TObject* ADoc, TMainUndoList* AHistory = nullptr);
    ~TCommandManager();
    TCommandManager(const TCommandManager&) = delete;
    TCommandManager& operator=(const TCommandManager&) = delete;

    TObject* Owner() const { return FOwner; }
    TMainUndoList* History() const { return FHistory; }
    void SetHistory(TMainUndoList* Value) { FHistory = Value; }
    bool SessionOpen() const { return bool(FActiveSession); }

    // EInvalidOperation "a session is already open" when one is.
    void BeginSession(int ALsId1, int ALsId2, const String& ATitle);
    // Executes, then records the command in the session (it belongs to its undo item from then
    // on); a command that raises is freed and not recorded. "No command session started"
    // without a session.
    void ExecuteCommand(TUndoableCommand* ACommand);
    // The session becomes one titled step of the history (also when empty). "No command
    // session started" without a session.
    void EndSession();
    [[noreturn]] void Undo();
    [[noreturn]] void Redo();

private:
    TObject* FOwner;
    TMainUndoList* FHistory;
    std::unique_ptr<TCommandSession> FActiveSession;
};

// Runs ABody inside a session of AManager that ends also when ABody raises.
template <class F>
void RunInSession(TCommandManager& AManager, int ALsId1, int ALsId2, const String& ATitle,
                  F&& ABody)
{
    AManager.BeginSession(ALsId1, ALsId2, ATitle);
    try {
        ABody();
    } catch (...) {
        AManager.EndSession();
        throw;
    }
    AManager.EndSession();
}
