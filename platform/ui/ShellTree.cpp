#include "platform/ui/ShellTree.h"

#include "platform/ui/FolderModel.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

// Renames through the tree's owner, which may refuse the name.
class TRenameDelegate : public QStyledItemDelegate {
public:
    explicit TRenameDelegate(TShellTree* ATree) : QStyledItemDelegate(ATree), FTree(ATree) {}
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                      const QModelIndex& AIndex) const override
    {
        const QString Name = AEditor->property("text").toString();
        if (FTree->OnRename && !FTree->OnRename(AIndex, Name))
            return;
        const String Path = FTree->FullPath(AIndex);
        if (!AModel->setData(AIndex, Name, Qt::EditRole) && FTree->OnRenameFailed)
            FTree->OnRenameFailed(Path, Name);
    }

private:
    TShellTree* FTree;
};

} // namespace

TShellTree::TShellTree(QWidget* AParent) : QTreeView(AParent), FModel(new TFolderModel(this))
{
    // The style's folder and file pictures: the desktop's per-file icons cost more than the
    // listing itself in large folders. Looked up when first shown: the theme's folders are
    // searched for them, which a start whose browser stays hidden need not wait for.
    FModel->SetIcons([this] {
        return std::pair(style()->standardIcon(QStyle::SP_DirIcon),
                         style()->standardIcon(QStyle::SP_FileIcon));
    });
    setModel(FModel);
    setItemDelegate(new TRenameDelegate(this));
    setHeaderHidden(true);
    // Names are shown whole, the tree scrolling sideways: a column as wide as the view cut the
    // names of deep folders to nothing.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setMouseTracking(true);
    // A folder is read when it is opened, also while the view has not laid itself out yet.
    connect(this, &QTreeView::expanded, FModel, [this](const QModelIndex& AIndex) {
        if (FModel->canFetchMore(AIndex))
            FModel->fetchMore(AIndex);
    });
}

TShellTree::~TShellTree() = default;

QRect TShellTree::TextRect(const QModelIndex& AIndex) const
{
    const QRect Cell = visualRect(AIndex);
    if (!Cell.isValid())
        return Cell;
    // The cell spans the whole column: the text itself may reach beyond the client area.
    const int Margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int Icon = iconSize().isValid()
                         ? iconSize().width()
                         : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    const int Left = Cell.left() + Margin + Icon + 2 * Margin;
    const int Width = fontMetrics().horizontalAdvance(AIndex.data().toString()) + 2 * Margin;
    return QRect(Left, Cell.top(), Width, Cell.height());
}

void TShellTree::SetFilter(const String& AFilter)
{
    QStringList Patterns;
    for (const QString& Pattern : AFilter.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        Patterns << Pattern.trimmed();
    FModel->SetNameFilters(Patterns);
}

bool TShellTree::SetRootedAtFileSystemFolder(const String& AFolder)
{
    if (AFolder.isEmpty() || !QFileInfo(AFolder).isDir()) {
        RootAtDesktop();
        return AFolder.isEmpty();
    }
    FRoot = AFolder;
    Reroot(AFolder);
    return true;
}

void TShellTree::RootAtDesktop()
{
    FRoot.clear();
    Reroot(QDir::rootPath());
}

void TShellTree::Reroot(const String& AFolder)
{
    // The selection stays when the new root holds it.
    const String Selected = SelectedFolder();
    FModel->SetRootPath(AFolder);
    if (!Selected.isEmpty())
        SetSelectedFolder(Selected);
}

void TShellTree::FullRefresh()
{
    const String Selected = SelectedFolder();
    FModel->Refresh();
    // A selection whose file went is cleared, not moved to a neighbour.
    if (!Selected.isEmpty() && SelectedFolder() != Selected)
        SetSelectedFolder(Selected);
}

String TShellTree::SelectedFolder() const
{
    return FullPath(currentIndex());
}

bool TShellTree::SetSelectedFolder(const String& APath)
{
    const QModelIndex Index = FModel->IndexOf(APath);
    if (!Index.isValid()) {
        setCurrentIndex(QModelIndex());
        return false;
    }
    for (QModelIndex P = Index.parent(); P.isValid(); P = P.parent())
        expand(P);
    setCurrentIndex(Index);
    scrollTo(Index);
    // The view lays the opened folders out later: the name is brought into sight then.
    QTimer::singleShot(0, this, [this, Shown = QPersistentModelIndex(Index)] {
        if (Shown.isValid() && Shown == currentIndex())
            ShowName(Shown);
    });
    return true;
}

void TShellTree::ShowName(const QModelIndex& AIndex)
{
    // Once more now that a scroll bar may have come below the rows.
    scrollTo(AIndex);
    const QRect Cell = visualRect(AIndex);
    const QRect Text = TextRect(AIndex);
    if (!Cell.isValid() || !Text.isValid())
        return;
    // The name's end in sight, never its start out of it; the picture too where both fit.
    const int Width = viewport()->width();
    int Shift = 0;
    if (Text.right() >= Width)
        Shift = std::min(Text.right() + 1 - Width, Text.left());
    else if (Cell.left() < 0)
        Shift = std::max(Cell.left(), Text.right() + 1 - Width);
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + Shift);
}

String TShellTree::FullPath(const QModelIndex& AIndex) const
{
    return FModel->FilePath(AIndex);
}

bool TShellTree::IsFolder(const QModelIndex& AIndex) const
{
    return FModel->IsDir(AIndex);
}

void TShellTree::InvokeRename()
{
    if (currentIndex().isValid())
        edit(currentIndex(), QAbstractItemView::EditKeyPressed, nullptr);
}

bool TShellTree::edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent)
{
    if (ATrigger != QAbstractItemView::NoEditTriggers && OnCanEdit && !OnCanEdit(AIndex))
        return false;
    return QTreeView::edit(AIndex, ATrigger, AEvent);
}
