#include "platform/ui/ShellTree.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// "*.pro" becomes "*.[pP][rR][oO]": the model's filters follow the file system's case rule.
QString CaseFreePattern(const QString& APattern)
{
    QString Result;
    for (QChar C : APattern) {
        if (C.isLetter())
            Result += QLatin1Char('[') + C.toLower() + C.toUpper() + QLatin1Char(']');
        else
            Result += C;
    }
    return Result;
}

// Renames through the tree's owner, which may refuse the name.
class TRenameDelegate : public QStyledItemDelegate {
public:
    explicit TRenameDelegate(TShellTree* ATree) : QStyledItemDelegate(ATree), FTree(ATree) {}
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                      const QModelIndex& AIndex) const override
    {
        const QString Name = AEditor->property("text").toString();
        if (!FTree->OnRename || FTree->OnRename(AIndex, Name))
            QStyledItemDelegate::setModelData(AEditor, AModel, AIndex);
    }

private:
    TShellTree* FTree;
};

// Folder and file pictures of the style: the desktop's per-file icons cost more than the
// listing itself in large folders.
class TPlainIcons : public QAbstractFileIconProvider {
public:
    explicit TPlainIcons(QStyle* AStyle)
        : FFolder(AStyle->standardIcon(QStyle::SP_DirIcon)),
          FFile(AStyle->standardIcon(QStyle::SP_FileIcon))
    {}
    QIcon icon(IconType AType) const override { return AType == Folder ? FFolder : FFile; }
    QIcon icon(const QFileInfo& AInfo) const override { return AInfo.isDir() ? FFolder : FFile; }

private:
    QIcon FFolder, FFile;
};

} // namespace

TShellTree::TShellTree(QWidget* AParent) : QTreeView(AParent), FModel(new QFileSystemModel(this))
{
    FIcons = std::make_unique<TPlainIcons>(style());
    FModel->setIconProvider(FIcons.get());
    FModel->setReadOnly(false);
    FModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    FModel->setNameFilterDisables(false);
    FModel->setRootPath(QString());
    setModel(FModel);
    setItemDelegate(new TRenameDelegate(this));
    for (int Column = 1; Column < FModel->columnCount(); ++Column)
        hideColumn(Column);
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setMouseTracking(true);
}

TShellTree::~TShellTree()
{
    // The model's reader thread uses the icons: the model goes first.
    setModel(nullptr);
    delete FModel;
}

void TShellTree::SetFilter(const String& AFilter)
{
    QStringList Patterns;
    for (const QString& Pattern : AFilter.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        Patterns << CaseFreePattern(Pattern.trimmed());
    FModel->setNameFilters(Patterns);
}

bool TShellTree::SetRootedAtFileSystemFolder(const String& AFolder)
{
    if (AFolder.isEmpty() || !QFileInfo(AFolder).isDir()) {
        RootAtDesktop();
        return AFolder.isEmpty();
    }
    FRoot = AFolder;
    FModel->setRootPath(AFolder);
    setRootIndex(FModel->index(AFolder));
    return true;
}

void TShellTree::RootAtDesktop()
{
    FRoot.clear();
    FModel->setRootPath(QDir::rootPath());
    setRootIndex(FModel->index(QDir::rootPath()));
}

void TShellTree::FullRefresh()
{
    // The model watches the folders it has read; a new root path makes it read them again.
    const String Selected = SelectedFolder();
    const String Root = FRoot.isEmpty() ? QDir::rootPath() : FRoot;
    FModel->setRootPath(QString());
    FModel->setRootPath(Root);
    setRootIndex(FModel->index(Root));
    if (!Selected.isEmpty())
        SetSelectedFolder(Selected);
}

String TShellTree::SelectedFolder() const
{
    return FullPath(currentIndex());
}

bool TShellTree::SetSelectedFolder(const String& APath)
{
    QString Path = APath;
    while (Path.size() > 1 && Path.endsWith(QLatin1Char('/')))
        Path.chop(1);
    const QModelIndex Index = FModel->index(Path);
    if (!Index.isValid()) {
        setCurrentIndex(QModelIndex());
        return false;
    }
    for (QModelIndex P = Index.parent(); P.isValid(); P = P.parent())
        expand(P);
    setCurrentIndex(Index);
    scrollTo(Index);
    return true;
}

String TShellTree::FullPath(const QModelIndex& AIndex) const
{
    return AIndex.isValid() ? FModel->filePath(AIndex) : String();
}

bool TShellTree::IsFolder(const QModelIndex& AIndex) const
{
    return AIndex.isValid() && FModel->isDir(AIndex);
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
