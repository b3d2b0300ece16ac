/*
 * Shows a tree of project and drawing files with hints, a floating preview, a popup menu and
 * dragging. A change of the current node is merely noted in FRequestShowViewWindowNode; a timer
 * that runs while the mouse is over the tree passes it to ShowViewWindow, which loads the preview
 * and updates FSelectedFolder and FCurNode. Commands hand file paths to FHost, while project data
 * is read and written through FSource. FLoadingInProgress keeps loading, placing and dropping from
 * running into each other, and MouseDown and FDragging carry the drag from one mouse event to the
 * next. Prepare has to run before the tree can be used.
 */
#include "uikit/tree/SubDrawBrowser.h"

#include "files/ProjectData.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ShellTree.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// An empty folder would turn into "/", so callers rule that out first.
String WithDelimiter(const String& AFolder)
{
    return AFolder.endsWith(QLatin1Char('/')) ? AFolder : AFolder + QLatin1Char('/');
}

bool FolderExists(const String& AFolder)
{
    return !AFolder.trimmed().isEmpty() && QFileInfo(AFolder).isDir();
}

// The copy number of a [DataTemplates] key "Sec<n>"; -1 for any other key.
int CopyNumber(const String& AKey)
{
    // At least one character must follow "Sec": "Sec12" gives 12, while "Sec" and "Section" give
    // -1.
    if (AKey.size() < 4 || !AKey.startsWith(QStringLiteral("Sec")))
        return -1;
    bool Ok = false;
    const int N = AKey.mid(3).toInt(&Ok);
    return Ok ? N : -1;
}

} // namespace

TSubDrawBrowser::TSubDrawBrowser(IProjectTreeSource& ASource, IProjectTreeHost& AHost,
                                 QWidget* AParent)
    : QWidget(AParent), FSource(ASource), FHost(AHost)
{
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    ShellTree = new TShellTree(this);
    ShellTree->SetFilter(QStringLiteral("*.pro;*.std"));
    ShellTree->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    // Stays disabled until Prepare finds the settings.
    ShellTree->setEnabled(false);
    ShellTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Both objects are watched: mouse events arrive at the viewport, keys and focus changes at the
    // tree itself.
    ShellTree->viewport()->installEventFilter(this);
    ShellTree->installEventFilter(this);
    Layout->addWidget(ShellTree);
    // FAllowRename is set during Rename() alone, so no other way of starting an edit gets through,
    // and folders cannot be renamed at all.
    ShellTree->OnCanEdit = [this](const QModelIndex& Index) {
        return FAllowRename && !ShellTree->IsFolder(Index);
    };
    // Returning false refuses the name. The test for ".." looks at the whole name, so "a..b.pro"
    // is refused as well.
    ShellTree->OnRename = [](const QModelIndex&, const String& Name) {
        // A new name stays in its folder.
        if (Name.contains(QLatin1Char('/')) || Name.contains(QLatin1Char('\\')) ||
            Name.contains(QStringLiteral(".."))) {
            ErrorMessageBox(QStringLiteral("\"%1\" is no file name").arg(Name));
            return false;
        }
        return true;
    };
    ShellTree->OnRenameFailed = [](const String& Path, const String& Name) {
        ErrorMessageBox(QStringLiteral("\"%1\" could not be renamed to \"%2\"").arg(Path, Name));
    };
    // Nothing is loaded here. When the user moves quickly through the tree, each node replaces the
    // one noted before, and the timer loads just the last.
    connect(ShellTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current) { FRequestShowViewWindowNode = Current; });
    connect(ShellTree, &QWidget::customContextMenuRequested, this, [this](QPoint At) {
        const QModelIndex Index = ShellTree->NodeAt(At);
        // The node under the mouse becomes current first, because PreparePopupMenu and the
        // commands work on the current node.
        if (Index.isValid())
            ShellTree->setCurrentIndex(Index);
        PreparePopupMenu();
        SubPopupMenu->popup(ShellTree->viewport()->mapToGlobal(At));
    });

    SubPopupMenu = new QMenu(this);
    // Creates the action without a caption and stores it in the member passed by reference.
    // LoadResourceStrings sets the captions, so it has to come after the last Add.
    auto Add = [this](QAction*& AAction, void (TSubDrawBrowser::*ASlot)()) {
        AAction = SubPopupMenu->addAction(QString());
        connect(AAction, &QAction::triggered, this, ASlot);
    };
    Add(SubPopupPlace, &TSubDrawBrowser::Place);
    Add(SubPopupInsert, &TSubDrawBrowser::Insert);
    Add(SubPopupEdit, &TSubDrawBrowser::Edit);
    Add(SubPopupNew, &TSubDrawBrowser::New);
    Add(SubPopupSaveAs, &TSubDrawBrowser::SaveAs);
    Add(SubPopupDelete, &TSubDrawBrowser::Delete);
    Add(SubPopupRename, &TSubDrawBrowser::Rename);
    SubPopupMenu->addSeparator();
    Add(SubPopupFromHere, &TSubDrawBrowser::FromHere);
    Add(SubPopupUp, &TSubDrawBrowser::Up);
    Add(SubPopupShowAll, &TSubDrawBrowser::ShowAll);
    Add(SubPopupDaDSetup, &TSubDrawBrowser::DaDSetup);
    Add(SubPopupUpdateInProject, &TSubDrawBrowser::UpdateInProject);
    SubPopupMenu->setDefaultAction(SubPopupPlace);
    LoadResourceStrings();

    // The timer is not started here but when the mouse enters the tree, so a preview can follow a
    // selection by up to half a second.
    TimerDrawWindow.setInterval(500);
    connect(&TimerDrawWindow, &QTimer::timeout, this, [this] {
        if (FRequestShowViewWindowNode.isValid())
            ShowViewWindow(false);
    });
}

// Keeps the last folder for the next Prepare. FHost is asked here, so it must outlive the browser.
TSubDrawBrowser::~TSubDrawBrowser()
{
    if (Defs() && Defs()->SubDrawingWindowOn() && FHost.MainWindow())
        Defs()->SetSubDrawingPath(FSelectedFolder);
}

void TSubDrawBrowser::LoadResourceStrings()
{
    const std::pair<QAction*, Word> Captions[] = {
        {SubPopupPlace, 2305},   {SubPopupInsert, 2776},   {SubPopupEdit, 1676},
        {SubPopupNew, 2306},     {SubPopupFromHere, 2307}, {SubPopupUp, 2308},
        {SubPopupShowAll, 2309}, {SubPopupDaDSetup, 2340}, {SubPopupSaveAs, 220},
        {SubPopupDelete, 817},   {SubPopupRename, 2546},   {SubPopupUpdateInProject, 4471}};
    for (const auto& [Action, Text] : Captions)
        Action->setText(GetLanguageText(Text));
}

void TSubDrawBrowser::Reroot(const String& AFolder)
{
    if (!ShellTree->SetRootedAtFileSystemFolder(AFolder))
        ShellTree->SetRootedAtFileSystemFolder(String());
}

void TSubDrawBrowser::SelectKept()
{
    // The kept path is ignored when it no longer exists. Expanding waits for a successful
    // selection, since it acts on the current node.
    if (FolderExists(FSelectedFolder) || QFileInfo(FSelectedFolder).exists()) {
        if (ShellTree->SetSelectedFolder(FSelectedFolder))
            ShellTree->expand(ShellTree->currentIndex());
    }
}

void TSubDrawBrowser::Prepare()
{
    if (!Defs())
        return;
    ShellTree->setEnabled(true);
    const String Root = Defs()->SubRootFolder();
    const String Path = Defs()->SubDrawingPath();
    // "*" is the stored sign for an unrestricted tree; ShowAll writes it.
    FIsShowAll = Root == QStringLiteral("*");
    if (FIsShowAll) {
        FSelectedFolder = Path;
    } else {
        // The kept path counts only below the root, regardless of case: with root "/lib",
        // "/Lib/pumps" is kept, while "/lib" itself and "/other" become empty.
        FSelectedFolder =
            Path.startsWith(Root, Qt::CaseInsensitive) && !SameText(Path, Root) ? Path : String();
        if (FolderExists(Root)) {
            Reroot(WithDelimiter(Root));
            ShellTree->FullRefresh();
        }
    }
    SelectKept();
}

void TSubDrawBrowser::SubDrawWindowUpdate()
{
    // Without settings the refresh still runs; only a window switched off in them skips it.
    if (Defs() && !Defs()->SubDrawingWindowOn())
        return;
    ShellTree->FullRefresh();
    SelectKept();
}

// Builds "tooltip|path", which SetHint splits again. A folder whose name is fully visible gives
// "|path", so it has no tooltip but still a status text.
String TSubDrawBrowser::NodeHint(const QModelIndex& ANode)
{
    if (!ANode.isValid())
        return {};
    QStringList Lines;
    const auto Add = [&Lines](const String& ALine) {
        if (!ALine.trimmed().isEmpty())
            Lines << ALine;
    };
    // The name is worth a line only when the right edge of the viewport cuts it off.
    if (ShellTree->TextRect(ANode).right() >= ShellTree->viewport()->width())
        Add(ANode.data().toString());
    const String Path = ShellTree->FullPath(ANode);
    if (!ShellTree->IsFolder(ANode)) {
        // The reader is created for the first file hint and then reused, hence the Clear before
        // each load.
        if (!FProData) {
            FProData = std::make_unique<TProjectData>();
            FProData->SetLoadHeader(true);
        }
        FProData->Clear();
        if (FProData->LoadFromFile(Path)) {
            Add(FProData->Title());
            const TStringList& Comments = FProData->Comments();
            if (Comments.Count() > 0) {
                Add(GetLanguageText(1592));
                for (int I = 0; I < Comments.Count(); ++I)
                    Add(Comments[I]);
            }
            const TStringList& Names = FProData->DataNames();
            const TStringList& Values = FProData->DataValues();
            // The lists may differ in length, so the shorter one ends the loop; names with a blank
            // value are left out.
            for (int I = 0; I < Names.Count() && I < Values.Count(); ++I)
                if (!Values[I].trimmed().isEmpty())
                    Add(Names[I] + QLatin1Char(':') + Values[I]);
        }
    }
    return Lines.join(QStringLiteral("\r\n")) + QLatin1Char('|') + Path;
}

void TSubDrawBrowser::SetHint(const String& AHint)
{
    FHint = AHint;
    // Splits at the first bar. Text without one goes to both places, which is how an empty hint
    // clears both.
    const qsizetype Bar = AHint.indexOf(QLatin1Char('|'));
    ShellTree->viewport()->setToolTip(Bar < 0 ? AHint : AHint.left(Bar));
    ShellTree->setStatusTip(Bar < 0 ? AHint : AHint.mid(Bar + 1));
}

void TSubDrawBrowser::UpdateHint(QPoint AAt)
{
    // Dragging a file: no hint over the drag.
    if (MouseDown) {
        FLastHintNode = QPersistentModelIndex();
        SetHint({});
        return;
    }
    const QModelIndex Node = ShellTree->NodeAt(AAt);
    if (!Node.isValid()) {
        // Forgetting the node makes the hint appear again when the mouse returns to it.
        FLastHintNode = QPersistentModelIndex();
        SetHint({});
        return;
    }
    // Mouse moves within one node end here; otherwise each would read the file again.
    if (Node == FLastHintNode)
        return;
    FLastHintNode = Node;
    QToolTip::hideText();
    SetHint(NodeHint(Node));
}

void TSubDrawBrowser::HidePreview()
{
    if (FDrawWin && FDrawWin->IsShowing())
        FDrawWin->HidePreview();
}

void TSubDrawBrowser::CloseSubDrawWindow()
{
    HidePreview();
}

bool TSubDrawBrowser::SelectedIsFile() const
{
    const QModelIndex Index = ShellTree->currentIndex();
    return Index.isValid() && !ShellTree->IsFolder(Index);
}

String TSubDrawBrowser::SelectedFile() const
{
    return SelectedIsFile() ? ShellTree->SelectedFolder() : String();
}

// "/lib/a.pro" gives "/lib", while a selected folder is returned as it is.
String TSubDrawBrowser::SelectedFolderOrFileFolder() const
{
    const String Path = ShellTree->SelectedFolder();
    return SelectedIsFile() ? QFileInfo(Path).absolutePath() : Path;
}

// Loads the noted node into the preview and then clears the note. AForced loads even during a drag
// and shows the preview even when the tree has no focus.
void TSubDrawBrowser::ShowViewWindow(bool AForced)
{
    const QModelIndex Node = FRequestShowViewWindowNode;
    // When another load is under way the note is kept, so a later timer tick can take it up.
    if (!Node.isValid() || FLoadingInProgress)
        return;
    FLoadingInProgress = true;
    if (!FDragging || AForced) {
        const bool Folder = ShellTree->IsFolder(Node);
        if (Folder || FSource.FileReaderBusy()) {
            HidePreview();
        } else {
            if (!FDrawWin)
                FDrawWin = FHost.CreatePreview();
            const String File = ShellTree->FullPath(Node);
            // With Ctrl held the file is loaded but not shown.
            if (FDrawWin && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)) {
                if (Node != FCurNode)
                    FDrawWin->ShowSubDrawing(File, false, QPoint());
            } else if (FDrawWin) {
                // Beside the tree, on the side away from the screen's nearer edge.
                const QPoint At =
                    ShellTree->viewport()->mapToGlobal(ShellTree->TextRect(Node).topLeft());
                const QPoint TreeAt = ShellTree->mapToGlobal(QPoint(0, 0));
                const int ScreenWidth = ShellTree->screen()->geometry().width();
                // With a screen 1920 wide, a node at x 1500, the tree at 1480 and a preview of
                // 400, the preview starts at 1080. For a node at 20 in a tree at 0 that is 300
                // wide, it starts at 300.
                const int Left = At.x() > ScreenWidth / 2 ? TreeAt.x() - FDrawWin->PreviewWidth()
                                                          : TreeAt.x() + ShellTree->width();
                // A node whose preview is already showing is not loaded again.
                if (!FDrawWin->IsShowing() || Node != FCurNode)
                    FDrawWin->ShowSubDrawing(File, ShellTree->hasFocus() || AForced,
                                             QPoint(Left, At.y()));
            }
        }
        // For a file its folder is kept, so this is the value that SelectKept restores and the
        // destructor stores.
        FSelectedFolder = Folder ? ShellTree->FullPath(Node)
                                 : QFileInfo(ShellTree->FullPath(Node)).absolutePath();
        FCurNode = Node;
    }
    FLoadingInProgress = false;
    FRequestShowViewWindowNode = QModelIndex();
}

// Whether a file is a whole project is known only after reading it, so the preview has to load it.
// The node is noted here anew because an earlier ShowViewWindow has cleared the note.
bool TSubDrawBrowser::IsProjectSelected()
{
    const bool WasShowing = FDrawWin && FDrawWin->IsShowing();
    FRequestShowViewWindowNode = ShellTree->currentIndex();
    ShowViewWindow(true);
    // Without a preview the file counts as a project.
    const bool Result = !FDrawWin || FDrawWin->IsProject();
    // A preview that came up just for this question goes away again; one the user was already
    // looking at stays.
    if (!WasShowing)
        HidePreview();
    return Result;
}

// "/lib/sub/" gives "/lib". "/lib" gives an empty string because nothing precedes its slash, and
// so does "C:/lib", whose parent is a bare drive.
String TSubDrawBrowser::UpFolder(const String& ARoot)
{
    String Root = ARoot;
    while (Root.size() > 1 && (Root.endsWith(QLatin1Char('/')) || Root.endsWith(QLatin1Char('\\'))))
        Root.chop(1);
    const int P = std::max(Root.lastIndexOf(QLatin1Char('/')), Root.lastIndexOf(QLatin1Char('\\')));
    if (P <= 0)
        return String();
    const String Parent = Root.left(P);
    // Never the root of a drive.
    if (Parent.size() == 2 && Parent[1] == QLatin1Char(':'))
        return String();
    return Parent;
}

void TSubDrawBrowser::Up()
{
    const String Parent = UpFolder(ShellTree->RootedAtFileSystemFolder());
    if (Parent.isEmpty() || !Defs())
        return;
    Defs()->SetSubRootFolder(FolderExists(Parent) ? Parent : String());
    // The empty root is passed on as it is, because WithDelimiter would make "/" of it.
    Reroot(Defs()->SubRootFolder().isEmpty() ? String() : WithDelimiter(Defs()->SubRootFolder()));
    ShellTree->FullRefresh();
    if (!FSelectedFolder.trimmed().isEmpty() && QFileInfo(FSelectedFolder).exists()) {
        // When the new tree cannot select the kept path, no node is left current, so the commands
        // do not act on a different one.
        if (!ShellTree->SetSelectedFolder(FSelectedFolder))
            ShellTree->setCurrentIndex(QModelIndex());
    }
}

void TSubDrawBrowser::FromHere()
{
    const QModelIndex Index = ShellTree->currentIndex();
    if (!ShellTree->IsFolder(Index) || !Defs())
        return;
    const String Folder = ShellTree->FullPath(Index);
    String Root = ShellTree->RootedAtFileSystemFolder();
    // The root may carry the slash added by WithDelimiter, and "/lib/" has to compare equal to the
    // node's "/lib".
    while (Root.size() > 1 && Root.endsWith(QLatin1Char('/')))
        Root.chop(1);
    if (SameText(Root, Folder))
        return;
    Defs()->SetSubRootFolder(Folder);
    Defs()->SetSubDrawingPath(Folder);
    Reroot(Folder);
    FIsShowAll = false;
}

void TSubDrawBrowser::ShowAll()
{
    ShellTree->RootAtDesktop();
    ShellTree->FullRefresh();
    SelectKept();
    // The stored "*" makes the next Prepare come up unrestricted again.
    if (Defs())
        Defs()->SetSubRootFolder(QStringLiteral("*"));
    FIsShowAll = true;
}

void TSubDrawBrowser::PreparePopupMenu()
{
    const QModelIndex Index = ShellTree->currentIndex();
    const bool Selected = Index.isValid();
    // Without a selected node only the commands for showing all and for the drag options remain
    // visible.
    for (QAction* A :
         {SubPopupPlace, SubPopupEdit, SubPopupDelete, SubPopupRename, SubPopupFromHere,
          SubPopupInsert, SubPopupSaveAs, SubPopupNew, SubPopupUp, SubPopupUpdateInProject})
        A->setVisible(Selected);
    SubPopupShowAll->setVisible(true);
    SubPopupDaDSetup->setVisible(true);
    if (!Selected)
        return;
    const bool File = !ShellTree->IsFolder(Index);
    SubPopupPlace->setEnabled(File);
    SubPopupEdit->setEnabled(File);
    SubPopupDelete->setEnabled(File);
    SubPopupRename->setEnabled(File && !ShellTree->Editing());
    SubPopupNew->setEnabled(!ShellTree->FullPath(Index).isEmpty());
    SubPopupFromHere->setEnabled(!File);
    SubPopupUp->setEnabled(!FIsShowAll);
    SubPopupShowAll->setEnabled(!FIsShowAll);
    SubPopupInsert->setVisible(File);
    if (!FHost.ActiveProject())
        SubPopupSaveAs->setVisible(false);
    else if (FHost.HoldsSelectionArea())
        SubPopupSaveAs->setVisible(true);
    else {
        const TTreeHandles Pages = FSource.Pages(FHost.ActiveProject());
        // Without a selection area, saving needs a document of exactly one page with at least one
        // symbol. The size is tested first because front() needs a page.
        SubPopupSaveAs->setVisible(Pages.size() == 1 &&
                                   !FSource.PageSymbols(Pages.front()).empty());
    }
}

void TSubDrawBrowser::Place()
{
    // A double click follows a press that has set MouseDown; left set, the next mouse move would
    // start a drag.
    MouseDown = false;
    FDragging = false;
    if (!SelectedIsFile() || !FHost.ActiveProject() || FLoadingInProgress)
        return;
    // Held during the host call, so that a timer tick inside it cannot load a preview.
    FLoadingInProgress = true;
    HidePreview();
    FHost.BeginPlaceSubDrawing(SelectedFile());
    FLoadingInProgress = false;
}

void TSubDrawBrowser::Insert()
{
    if (!SelectedIsFile() || !FHost.ActiveProject())
        return;
    // DropTag is 1 for a whole project and 0 for a drawing. Finding out may load the file and
    // change the preview.
    DropTag = IsProjectSelected() ? 1 : 0;
    FHost.DropPlace(SelectedFile(), DropTag == 1);
}

void TSubDrawBrowser::Edit()
{
    if (SelectedIsFile()) {
        HidePreview();
        FHost.OpenSubDrawing(SelectedFile());
    }
}

void TSubDrawBrowser::New()
{
    HidePreview();
    FHost.NewSubDrawing(SelectedFolderOrFileFolder());
}

void TSubDrawBrowser::SaveAs()
{
    if (!FHost.ActiveProject() || !ShellTree->currentIndex().isValid())
        return;
    HidePreview();
    if (FHost.SaveSubDrawingAs(SelectedFolderOrFileFolder()))
        ShellTree->FullRefresh();
}

void TSubDrawBrowser::Delete()
{
    // The path is read once, before the question, so the question and the removal concern the same
    // file.
    const String File = SelectedFile();
    if (File.isEmpty())
        return;
    HidePreview();
    if (AskYesNo(ProgramTitle(), Format(GetLanguageText(2470), {GetFileNamePart(2, File)}),
                 mtConfirmation, true) != 1)
        return;
    if (!QFile::remove(File))
        ErrorMessageBox(QStringLiteral("\"%1\" could not be deleted").arg(File));
    ShellTree->FullRefresh();
}

void TSubDrawBrowser::Rename()
{
    FAllowRename = true;
    ShellTree->InvokeRename();
    FAllowRename = false;
}

void TSubDrawBrowser::DaDSetup()
{
    FHost.ShowRenameSymbolsDialog();
    // Drops use the stored options from now on, whatever closed the dialog.
    if (Defs())
        Defs()->SetDadRenameStatus(Defs()->DadRenameStatus() | 0x80);
}

// Looks through the "DataTemplates" lines of all pages for one whose value is the file's name, as
// in "Sec3=Pump". A hit is remembered in SubDrawingInProject for UpdateInProject; with no hit, no
// file or no active project it stays empty.
bool TSubDrawBrowser::SubdrawingFoundInActualProject(const String& AName)
{
    // The name may be SubDrawingInProject itself, which is cleared first.
    const String AFile = AName;
    SubDrawingInProject.clear();
    const TTreeHandle Project = FHost.ActiveProject();
    if (!QFileInfo(AFile).isFile() || !Project)
        return false;
    const String Name = GetFileNamePart(0, AFile);
    for (TTreeHandle Page : FSource.Pages(Project))
        for (const String& Line : FSource.SectionLines(Page, QStringLiteral("DataTemplates")))
            if (Line.section(QLatin1Char('='), 1) == Name) {
                SubDrawingInProject = AFile;
                return true;
            }
    return false;
}

// True means that the file is used in the project and could be read, not that something changed:
// the replaced copies are those added to AResults.
bool TSubDrawBrowser::UpdateDrawingModelData(const String& AFile, std::vector<String>& AResults)
{
    if (!SubdrawingFoundInActualProject(AFile) || FSource.FileReaderBusy())
        return false;
    const std::optional<TSubDrawingContent> Content = FSource.ReadSubDrawing(AFile);
    if (!Content)
        return false;
    // A file with several pages or without tag values has nothing to pass on to its copies.
    if (Content->PageCount != 1 || Content->TagValues.empty())
        return true;
    const TTreeHandle Project = FHost.ActiveProject();
    const String Name = GetFileNamePart(0, AFile);
    for (TTreeHandle Page : FSource.Pages(Project)) {
        for (const String& Line : FSource.SectionLines(Page, QStringLiteral("DataTemplates"))) {
            if (Line.section(QLatin1Char('='), 1) != Name)
                continue;
            // The key leads to the copy's own section: "Sec3=Pump" belongs to "TagValues3".
            const String Section =
                QStringLiteral("TagValues%1").arg(CopyNumber(Line.section(QLatin1Char('='), 0, 0)));
            // Only a copy with as many tag values as the file gets them.
            if (FSource.SectionLines(Page, Section).size() != Content->TagValues.size())
                continue;
            FSource.ReplaceSection(Page, Section, Content->TagValues);
            const TTreePageInfo Info = FSource.PageInfo(Page);
            AResults.push_back(Format(GetLanguageText(4474), {Info.Number, Info.FullTitle}));
            FSource.MarkUnsaved(Project);
        }
    }
    return true;
}

void TSubDrawBrowser::UpdateInProject()
{
    // A copy is needed because the search clears SubDrawingInProject, while the heading below
    // still names the file.
    const String File = SubDrawingInProject;
    std::vector<String> Results;
    UpdateDrawingModelData(File, Results);
    std::vector<String> Lines;
    Lines.push_back(Results.empty() ? GetLanguageText(4473)
                                    : Format(GetLanguageText(4472),
                                             {QStringLiteral("(") + GetFileNamePart(0, File) +
                                              QStringLiteral(")")}));
    Lines.insert(Lines.end(), Results.begin(), Results.end());
    FHost.ShowListWindow(GetLanguageText(4471), Lines);
}

// DropTag has to be set before, since it travels with the file's address for the receiver of the
// drop. The QDrag takes over the mime data.
void TSubDrawBrowser::StartDrag()
{
    auto* Mime = new QMimeData;
    Mime->setUrls({QUrl::fromLocalFile(SelectedFile())});
    Mime->setData(QStringLiteral("application/x-mrlcad-is-project"), DropTag ? "1" : "0");
    auto* Drag = new QDrag(ShellTree);
    Drag->setMimeData(Mime);
    // A handler takes the place of exec and is handed the finished drag. exec itself returns only
    // when the drag is over, so the flags below are reset after it.
    if (OnStartDrag)
        OnStartDrag(Drag);
    else
        Drag->exec(Qt::CopyAction);
    MouseDown = false;
    FDragging = false;
}

// Returning true keeps an event from the tree; false, or leaving the switch by break, normally
// lets the tree handle it as well.
bool TSubDrawBrowser::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == ShellTree->viewport()) {
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress: {
            auto* E = static_cast<QMouseEvent*>(AEvent);
            const QPoint At = E->position().toPoint();
            const QModelIndex Index = ShellTree->NodeAt(At);
            if (Index.isValid())
                ShellTree->setCurrentIndex(Index);
            // Enabled again on release, if the file under the mouse is used in the active project.
            SubPopupUpdateInProject->setEnabled(false);
            FDragging = false;
            MouseDown =
                E->button() == Qt::LeftButton && Index.isValid() && !ShellTree->IsFolder(Index);
            // The mouse has to leave this square before a drag starts: a press at (100, 50) covers
            // x 92 to 107 and y 42 to 57.
            if (MouseDown)
                DragRect = QRect(At.x() - 8, At.y() - 8, 16, 16);
            // Ctrl and a click drop the file at once, without dragging. This needs a preview
            // object from an earlier load to tell a project from a drawing.
            if (MouseDown && (E->modifiers() & Qt::ControlModifier) && FDrawWin &&
                FHost.ActiveProject()) {
                DropTag = IsProjectSelected() ? 1 : 0;
                if (!FLoadingInProgress) {
                    FLoadingInProgress = true;
                    FHost.DropPlace(SelectedFile(), DropTag == 1);
                    FLoadingInProgress = false;
                }
            }
            return false;
        }
        case QEvent::MouseMove: {
            auto* E = static_cast<QMouseEvent*>(AEvent);
            UpdateHint(E->position().toPoint());
            if (!MouseDown)
                break;
            // The release may have happened where this filter did not see it, so the button state
            // in the move decides.
            if (!(E->buttons() & Qt::LeftButton)) {
                MouseDown = false;
                break;
            }
            // Inside the square, or while the document already carries a sub-drawing, the move is
            // swallowed and no drag begins.
            if (DragRect.contains(E->position().toPoint()) || FHost.CarriesSubDrawing())
                return true;
            FDragging = true;
            HidePreview();
            if (!FLoadingInProgress) {
                // FDragging is already set, so this depends on the forced load in
                // IsProjectSelected. StartDrag then sends the tag along.
                DropTag = IsProjectSelected() ? 1 : 0;
                StartDrag();
            }
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* E = static_cast<QMouseEvent*>(AEvent);
            MouseDown = false;
            FDragging = false;
            const String Path = ShellTree->FullPath(ShellTree->NodeAt(E->position().toPoint()));
            SubPopupUpdateInProject->setEnabled(!Path.isEmpty() &&
                                                SubdrawingFoundInActualProject(Path));
            break;
        }
        case QEvent::MouseButtonDblClick:
            Place();
            return true;
        case QEvent::Enter:
            TimerDrawWindow.start();
            break;
        case QEvent::Leave:
            TimerDrawWindow.stop();
            HidePreview();
            break;
        default:
            break;
        }
    } else if (AObject == ShellTree) {
        if (AEvent->type() == QEvent::KeyPress) {
            const int Key = static_cast<QKeyEvent*>(AEvent)->key();
            // While a name is being edited, Enter is left to the editor and must not place the
            // file.
            if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && !ShellTree->Editing()) {
                Place();
                return true;
            }
            if (Key == Qt::Key_F5) {
                HidePreview();
                SubDrawWindowUpdate();
                return true;
            }
        } else if (AEvent->type() == QEvent::FocusOut) {
            HidePreview();
        }
    }
    return QWidget::eventFilter(AObject, AEvent);
}
