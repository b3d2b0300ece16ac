#pragma once

// The context menus of text boxes: the one shared menu of the marked edit boxes (clipboard, over-
// and under-line marks, special characters, text link) and the menus built per plain edit box.

#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <QKeySequence>
#include <QMenu>

#include <functional>

class QAction;

// The shared menu; the edit box that shows it points its items at itself.
class TKvnPopUp : public QMenu {
    Q_OBJECT
public:
    explicit TKvnPopUp(QWidget* AParent = nullptr);

    void SetUndoText(const String& AText);
    void SetCutText(const String& AText);
    void SetCopyText(const String& AText);
    void SetPasteText(const String& AText);
    void SetDeleteText(const String& AText);
    void SetUnderLineText(const String& AText);
    void SetUpLineText(const String& AText);
    void SetInsertCharText(const String& AText);
    void SetSelectAllText(const String& AText);
    void SetLinkTextText(const String& AText);
    // The built-in character picker's caption and button texts (program-wide, like the menu).
    void SetInsertDlgText(const String& AText);
    void SetOkText(const String& AText);
    void SetCancelText(const String& AText);
    String GetInsertDlgText() const { return FInsertDlgText; }
    String GetOkText() const { return FOkText; }
    String GetCancelText() const { return FCancelText; }
    void SetInsertDlgShortcut(const QKeySequence& AShortcut);
    QKeySequence InsertDlgShortcut() const;
    // The default captions and the separators again.
    void SetAllText();

    // What the edit box that shows the menu does for each item, and its state now.
    struct TBinding {
        std::function<void()> Undo, Cut, Copy, Paste, Delete, SelectAll, UpLine, UnderLine,
            InsertChar, LinkText;
        bool CanUndo = false;
        bool Selected = false;
        bool HasText = false;
        bool UpLineShown = false;
        bool UnderLineShown = false;
    };
    // Points the items at AOwner's handlers and sets their state; Text Link shows only with a
    // handler.
    void Bind(QObject* AOwner, const TBinding& ABinding);

    QAction* fMenuItemUndo;
    QAction* fMenuItem1;
    QAction* fMenuItemCut;
    QAction* fMenuItemCopy;
    QAction* fMenuItemPaste;
    QAction* fMenuItemDelete;
    QAction* fMenuItem2;
    QAction* fMenuItemUpLine;
    QAction* fMenuItemUnderLine;
    QAction* fMenuItem3;
    QAction* fMenuItemInsertChar;
    QAction* fMenuItem4;
    QAction* fMenuItemSelectAll;
    QAction* fMenuItem5;
    QAction* FMenuItemLinkText;
    bool fEnabledInsertChar = true;
    bool fVisibleInsertChar = true;

private:
    String FInsertDlgText = QStringLiteral("Insert Char");
    String FOkText = QStringLiteral("&Ok");
    String FCancelText = QStringLiteral("&Cancel");
};

enum TGenPopupOption {
    goUndo,
    goCut,
    goCopy,
    goDelete,
    goPaste,
    goSelectAll,
    goInsertSymbol
};
using TGenPopupOptions = TSet<TGenPopupOption, 7>;
// All seven, as the dialogs pass them.
TGenPopupOptions AllPopupOptions();

struct TEditBoxPopupLangStrings {
    String Cut = QStringLiteral("Cut");
    String Copy = QStringLiteral("Copy");
    String Paste = QStringLiteral("Paste");
    String Delete = QStringLiteral("Delete");
    String InsertSymbol = QStringLiteral("Insert symbol");
    String Undo = QStringLiteral("Undo");
    String SelectAll = QStringLiteral("Select all");
};

struct TEditBoxPopupShortcuts {
    QKeySequence InsertSymbol;
};

class TEditBoxPopupMenu;

// Fills a plain edit box's menu and keeps its items' state in step with the box.
class TEditBoxPopupHelper : public QObject {
    Q_OBJECT
public:
    TEditBoxPopupHelper(QWidget* AEditBox, TEditBoxPopupMenu* AMenu, TGenPopupOptions AOptions);
    // The captions and the shortcut of menus built afterwards.
    static void SetLanguageStrings(const TEditBoxPopupLangStrings& AStrings);
    static void SetLanguageStrings(const String& AUndo, const String& ACut, const String& ACopy,
                                   const String& ADelete, const String& APaste,
                                   const String& ASelectAll, const String& AInsertSymbol);
    static void SetShortcuts(const TEditBoxPopupShortcuts& AShortcuts);
    // Sets every item's enabled state from the box.
    void UpdateItems();

private:
    void AddItem(const String& AName, const String& ACaption, std::function<void()> AExecute,
                 std::function<bool()> AEnabled);
    void InsertSymbol();
    QWidget* FEditBox;
    TEditBoxPopupMenu* FPopupMenu;
    std::vector<std::pair<QAction*, std::function<bool()>>> FUpdates;
};

class TEditBoxPopupMenu : public QMenu {
    Q_OBJECT
public:
    // A menu owned by the edit box (a QLineEdit or QPlainTextEdit).
    TEditBoxPopupMenu(QWidget* AEditBox, TGenPopupOptions AOptions);
    QWidget* GetOwner() const { return FOwner; }
    TEditBoxPopupHelper* FPopupHelper;

private:
    QWidget* FOwner;
};

// Gives a box without a menu of its own a menu built from the options; a box that has one keeps
// it. Returns the box's menu.
QMenu* AttachEditBoxPopupMenu(QWidget* AEditBox, TGenPopupOptions AOptions);
// The menu attached to a box, or none.
QMenu* EditBoxPopupMenu(QWidget* AEditBox);
