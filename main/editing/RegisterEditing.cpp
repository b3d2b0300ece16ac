#include "editing/RegisterEditing.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/ProjectUndo.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"
#include "editing/ChangeTextCommand.h"
#include "editing/Commands.h"
#include "editing/LineTextLayout.h"
#include "editing/MainUndoList.h"
#include "editing/ObjGrpCommands.h"
#include "editing/WindowUndo.h"
#include "foundation/DefsObject.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "symbols/ObjectGroups.h"

namespace {

void RotateTextUndoably(TCommandManager& AManager, TGdrText& AText, Integer ADeltaDir)
{
    // Inside the caller's session when one is open, else a step of its own.
    if (AManager.SessionOpen()) {
        TRotateTextCommand::Execute(AManager, &AText, ADeltaDir);
        return;
    }
    RunInSession(AManager, 0, 0, AText.TheText(),
                 [&] { TRotateTextCommand::Execute(AManager, &AText, ADeltaDir); });
}

} // namespace

void RegisterEditing()
{
    TUndoServices Undo;
    Undo.CreateUndoList = [](TDocWindow& AWindow, int ADepth) {
        auto* List = new TMainUndoList(ADepth);
        // Only the active window's history speaks for the main window's commands.
        List->SetOnSetControls([&AWindow](bool AUndo, bool ARedo, const String& ATitle) {
            IDocWindowHost* Host = DocWindowHost();
            if (Host && (LastActivatedDocWindow() == &AWindow || !LastActivatedDocWindow()))
                Host->SetUndoControls(AUndo, ARedo, ATitle);
        });
        List->SetControls();
        return TServicePtr<TMainUndoList>(List, [](TMainUndoList* L) { delete L; });
    };
    Undo.Clear = [](TMainUndoList& AList) { AList.ClearList(); };
    Undo.SetControls = [](TMainUndoList& AList) { AList.SetControls(); };
    Undo.SetDepth = [](TMainUndoList& AList, int ADepth) { AList.SetMaxUndoItems(ADepth); };
    Undo.SetUndoMenu = [](TDocWindow& AWindow, QMenu* AMenu) {
        TDocWindow* Window = &AWindow;
        return AWindow.MainUndoList()->SetUndoMenu(
            AMenu, [Window](int ACount) { WindowUndo(*Window, ACount); });
    };
    Undo.CreateCommandManager = [](TDocWindow& AWindow) {
        return TServicePtr<TCommandManager>(new TCommandManager(&AWindow, AWindow.MainUndoList()),
                                            [](TCommandManager* M) { delete M; });
    };
    SetUndoServices(std::move(Undo));

    TTextCommandHooks Text;
    Text.ChangeText = &ChangeTextUndoably;
    Text.RotateText = &RotateTextUndoably;
    SetTextCommandHooks(std::move(Text));

    SetObjGrpRenameHook([](TCommandManager& AManager, TObjGrps& AList, TObjGrp& AGroup,
                           const String& ANewName, const String& ATitle) {
        RunInSession(AManager, 4709, 4722, ATitle, [&] {
            TChangeObjGrpNameCommand::Execute(AManager, &AList, &AGroup, ANewName);
        });
    });

    // Project-wide changes: change items (the copy taken before the change) and the group
    // list that holds those of one operation.
    TProjectUndoHooks Project;
    Project.CreateGroup = [] { return std::unique_ptr<TObject>(new TUndoList()); };
    Project.AddUndoItem = [](TObject* AUndoList, int AFunction, TDocPage* APage,
                             std::unique_ptr<TObject> ACopy, TObject* AObject) {
        auto* List = dynamic_cast<TUndoList*>(AUndoList);
        if (!List)
            throw EUndoError(QStringLiteral("A project-wide change has no undo list"));
        if (AFunction == puf_Group) {
            List->AddUndoItem(uf_List, nullptr, AObject, nullptr);
            return;
        }
        auto* Copy = dynamic_cast<TMainObject*>(ACopy.get());
        if (ACopy && !Copy)
            throw EUndoError(
                QStringLiteral("The copy of a project-wide change is no drawing object"));
        List->AddUndoItem(TUndoFunction(AFunction), APage, AObject, Copy);
        (void)ACopy.release();
    };
    SetProjectUndoHooks(std::move(Project));

    SetRestoreTextDataHook(&RestoreLineTextLayout);

    // The main window's undo and redo commands act on the active window.
    RegisterDocHandler(QStringLiteral("EditUndoClick"),
                       [](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
                           if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                               WindowUndo(*Window, 1);
                       });
    RegisterDocHandler(QStringLiteral("EditRedoClick"),
                       [](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
                           if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow))
                               WindowRedo(*Window);
                       });
}
