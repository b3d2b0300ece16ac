#pragma once

// A light model of a folder tree: each folder is read once, in one pass, when it is first
// needed (the root at once, the others on expansion or when a path is looked up), and its
// entries are kept sorted. Folders are always shown, files only when they match the filter.
// Nothing is watched: Refresh reads the folders read so far again, keeping the rows that stay.

#include "platform/rtl/Types.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TFolderModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TFolderModel(QObject* AParent = nullptr);
    ~TFolderModel() override;

    // Patterns as "*.pro", matched without regard to case; none shows every file.
    void SetNameFilters(const QStringList& APatterns);
    // The folder and file pictures (folder first), asked for when a row first shows one: a
    // style's pictures come from the icon theme's folders, read only then.
    void SetIcons(std::function<std::pair<QIcon, QIcon>()> ASource);
    // The folder whose entries are the top rows, read at once; empty or "/" for the file-system
    // root. The model is empty until rooted.
    void SetRootPath(const String& AFolder);
    String RootPath() const { return FRootPath; }
    // Reads every folder read so far again: new entries come, gone ones go, others stay.
    void Refresh();

    String FilePath(const QModelIndex& AIndex) const;
    bool IsDir(const QModelIndex& AIndex) const;
    // The row of the path below the root, reading the folders on the way; invalid when the
    // path is the root itself, lies outside it or is not shown.
    QModelIndex IndexOf(const String& APath);

    QModelIndex index(int ARow, int AColumn, const QModelIndex& AParent = {}) const override;
    QModelIndex parent(const QModelIndex& AIndex) const override;
    int rowCount(const QModelIndex& AParent = {}) const override;
    int columnCount(const QModelIndex& AParent = {}) const override;
    bool hasChildren(const QModelIndex& AParent = {}) const override;
    bool canFetchMore(const QModelIndex& AParent) const override;
    void fetchMore(const QModelIndex& AParent) override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    // Renames the file or folder in its folder; false when the name is not a plain name or
    // the file system refuses (an existing name is never overwritten).
    bool setData(const QModelIndex& AIndex, const QVariant& AValue,
                 int ARole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

    struct TNode;

private:
    TNode* NodeOf(const QModelIndex& AIndex) const;
    QModelIndex IndexOfNode(const TNode* ANode) const;
    String PathOf(const TNode* ANode) const;
    // The folder's shown entries, sorted.
    std::vector<std::unique_ptr<TNode>> ReadFolder(TNode* AFolder) const;
    void Read(TNode* AFolder);
    void Reread(TNode* AFolder);
    bool Shown(const QString& AName) const;

    std::unique_ptr<TNode> FRoot;
    String FRootPath;
    std::vector<QRegularExpression> FFilters;
    mutable std::function<std::pair<QIcon, QIcon>()> FIconSource;
    mutable QIcon FFolderIcon, FFileIcon;
};
