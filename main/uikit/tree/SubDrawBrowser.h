#pragma once

// The sub-drawing browser: a folder tree of sub-drawing and project files with a floating
// preview, from which files are placed into the active document, opened, created, deleted,
// renamed, and whose tag values are carried into the copies placed in the active project.

#include "uikit/tree/ProjectTreeSource.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QDrag;
class QMenu;
class TProjectData;
class TShellTree;

class TSubDrawBrowser : public QWidget {
    Q_OBJECT
public:
    TSubDrawBrowser(IProjectTreeSource& ASource, IProjectTreeHost& AHost, QWidget* AParent);
    ~TSubDrawBrowser() override;

    // Roots and selects as the settings say and enables the tree.
    void Prepare();
    void SubDrawWindowUpdate();
    void CloseSubDrawWindow();
    // Whether the active project has a copy of the file placed; remembers the file when so.
    bool SubdrawingFoundInActualProject(const String& AFile);
    // Carries the file's tag values into the copies placed in the active project; false when
    // the file is not used there or could not be read.
    bool UpdateDrawingModelData(const String& AFile, std::vector<String>& AResults);

    // The parent folder that Up roots at; empty when Up does nothing (never the file-system
    // root or a drive root).
    static String UpFolder(const String& ARoot);

    // Commands of the pop-up menu.
    void PreparePopupMenu();
    void Place();
    void Insert();
    void Edit();
    void New();
    void SaveAs();
    void Delete();
    void Rename();
    void FromHere();
    void Up();
    void ShowAll();
    void DaDSetup();
    void UpdateInProject();
    // The hint of a node: the short hint (the node's text when it does not fit, the file's
    // title, comments and project texts), "|" and the full path; empty for no node.
    String NodeHint(const QModelIndex& ANode);
    // The hint last set by the mouse (its short part is the tree's tool tip).
    const String& Hint() const { return FHint; }
    // The preview routine for the requested node.
    void ShowViewWindow(bool AForced);
    bool IsProjectSelected();

    TShellTree* ShellTree = nullptr;
    QMenu* SubPopupMenu = nullptr;
    QAction* SubPopupPlace = nullptr;
    QAction* SubPopupInsert = nullptr;
    QAction* SubPopupEdit = nullptr;
    QAction* SubPopupNew = nullptr;
    QAction* SubPopupFromHere = nullptr;
    QAction* SubPopupUp = nullptr;
    QAction* SubPopupShowAll = nullptr;
    QAction* SubPopupDaDSetup = nullptr;
    QAction* SubPopupSaveAs = nullptr;
    QAction* SubPopupDelete = nullptr;
    QAction* SubPopupRename = nullptr;
    QAction* SubPopupUpdateInProject = nullptr;
    QTimer TimerDrawWindow;

    String FSelectedFolder;
    bool FIsShowAll = false;
    bool FAllowRename = false;
    bool FLoadingInProgress = false;
    bool MouseDown = false;
    bool FDragging = false;
    QRect DragRect;
    String SubDrawingInProject;
    // The shell tree's mark for the drop: 1 a project file, 0 a drawing area.
    int DropTag = 0;
    void LoadResourceStrings();

    // Runs the drag of a file (its URL and whether it is a project); unset: QDrag::exec.
    std::function<void(QDrag* ADrag)> OnStartDrag;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    bool SelectedIsFile() const;
    String SelectedFile() const;
    String SelectedFolderOrFileFolder() const;
    void HidePreview();
    void Reroot(const String& AFolder);
    void SelectKept();
    void StartDrag();
    void UpdateHint(QPoint AAt);
    void SetHint(const String& AHint);

    IProjectTreeSource& FSource;
    IProjectTreeHost& FHost;
    std::unique_ptr<ISubDrawPreview> FDrawWin;
    // Made on first need.
    std::unique_ptr<TProjectData> FProData;
    QPersistentModelIndex FLastHintNode;
    String FHint;
    QPersistentModelIndex FRequestShowViewWindowNode;
    QPersistentModelIndex FCurNode;
};
