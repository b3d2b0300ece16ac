#pragma once

// A folder tree of the file system that shows folders and the files matching a filter, rooted
// at a chosen folder or at the file-system root. Folders are read when they are expanded, never
// scanned ahead. Labels can be edited only while the owner allows it.

#include "platform/rtl/Types.h"

#include <QTreeView>

#include <functional>

class TFolderModel;

class TShellTree : public QTreeView {
    Q_OBJECT
public:
    explicit TShellTree(QWidget* AParent = nullptr);
    ~TShellTree() override;
    // Patterns as "*.pro;*.std", matched without regard to case.
    void SetFilter(const String& AFilter);
    // The folder the tree is rooted at; empty for the file-system root.
    String RootedAtFileSystemFolder() const { return FRoot; }
    // False when the folder does not exist: the tree then shows the file-system root.
    bool SetRootedAtFileSystemFolder(const String& AFolder);
    void RootAtDesktop();
    // Reads the shown folders again.
    void FullRefresh();
    // The path of the selected item; empty when none.
    String SelectedFolder() const;
    // Selects the item with the path (expanding its parents, its name scrolled into sight once
    // the view is laid out); false when it is not in the tree.
    bool SetSelectedFolder(const String& APath);
    // Scrolls the tree sideways so that the node's name shows, and its picture where both fit.
    void ShowName(const QModelIndex& AIndex);
    String FullPath(const QModelIndex& AIndex) const;
    bool IsFolder(const QModelIndex& AIndex) const;
    QModelIndex NodeAt(QPoint AAt) const { return indexAt(AAt); }
    // The rectangle the node's text takes (after its picture); empty for no node.
    QRect TextRect(const QModelIndex& AIndex) const;
    // Asked before a label is edited and before the new name is taken.
    std::function<bool(const QModelIndex& AIndex)> OnCanEdit;
    std::function<bool(const QModelIndex& AIndex, const String& ANewName)> OnRename;
    // The file system refused an accepted name (it exists, or no right to rename).
    std::function<void(const String& APath, const String& ANewName)> OnRenameFailed;
    // Starts editing the selected item's label.
    void InvokeRename();
    // A label is being edited.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    TFolderModel* Model() const { return FModel; }

protected:
    bool edit(const QModelIndex& AIndex, EditTrigger ATrigger, QEvent* AEvent) override;

private:
    void Reroot(const String& AFolder);
    TFolderModel* FModel;
    String FRoot;
};
