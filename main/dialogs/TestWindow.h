#pragma once

// A developer's window over the object model of the current page and project: raw listings of
// the page's objects, the project's library types and designations, memory and timing figures,
// a character table, a print of the list; and small tools: a tree of the project's components
// that follows the component registry, its consistency check and an accessory clean-up. Its
// texts are fixed English on purpose: it is not meant for users.

#include "platform/rtl/Classes.h"
#include "platform/rtl/Types.h"

#include <QDialog>
#include <QWidget>

class QListWidget;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDocPage;
class TDocWindow;
class TDrawing;
class TElComponentNameEntities;

enum TDataType {
    td_None,
    td_All,
    td_Symbols,
    td_Lines,
    td_Joins,
    td_Texts,
    td_DatFields,
    td_Arcs,
    td_LibTypes,
    td_Status,
    td_RefIDs,
    td_ExtObjects
};

class TTestWindow : public QDialog {
    Q_OBJECT
public:
    explicit TTestWindow(QWidget* AOwner = nullptr);
    void SetDrawingAndPage(TDrawing* ADrawing, TDocPage* APage, TDocWindow* ADoc);
    // Appends the listing of the kind (td_All: every object kind in turn).
    void ShowData(TDataType AKind);
    void Clear();
    void ShowCharacters();
    void Print();
    // A new project of font test pages; the window closes.
    void FontTestPages();
    // Asks first; the test runs on the window once this window is gone.
    void SearchThreadStress();
    void ShowComponentsObject();
    void CheckComponentsObject();
    void AccessoryCleanup();
    QStringList Lines() const;

    TDocPage* Pg = nullptr;
    TDocWindow* FDoc = nullptr;
    TDrawing* Drw = nullptr;
    TDataType DataType = td_None;

    QListWidget* ListBox = nullptr;
    QToolButton *AllBtn = nullptr, *LineBtn = nullptr, *JoinBtn = nullptr, *SymbolBtn = nullptr,
                *TextBtn = nullptr, *ArcBtn = nullptr, *ClearBtn = nullptr, *StatusBtn = nullptr,
                *LibBtn = nullptr, *ChrBtn = nullptr, *PrintBtn = nullptr, *RefIDsbtn = nullptr,
                *ExtBtn = nullptr, *ToolButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void Add(const String& ALine);
    // One object line: the head and its entries, two a line, continued indented.
    void AddEntries(const String& AHead, const QStringList& AEntries);
    void ListLines();
    void ListSymbols();
    void ListJoins();
    void ListTexts(bool ADataFields);
    void ListArcs();
    void ListLibTypes();
    void ListExtObjects();
    void ListStatus();
    void ListRefIDs();
};

// The project's components as a tree: name, then "Component, ID", then its symbols. One lister
// at a time; it follows the registry's changes and leaves with its document window.
class TFormComponentLister : public QWidget {
    Q_OBJECT
public:
    TFormComponentLister();
    ~TFormComponentLister() override;
    void SetOwnerDoc(TDocWindow* ADoc);
    // Rebuilds the tree, the expanded nodes expanded again.
    void Update(TElComponentNameEntities* AComponentNameList);
    // Follows the list's change multicast until the lister closes.
    void Follow(TElComponentNameEntities* AComponentNameList);
    void ComponentsChanged(TObject* Sender);
    void DocWinDeactivateOrClose(TObject* Sender);
    void ItemDoubleClicked(QTreeWidgetItem* AItem);

    QTreeWidget* Tree = nullptr;
    TDocWindow* FOwnerDoc = nullptr;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void Unsubscribe();
    TElComponentNameEntities* FFollowed = nullptr;
};

void ShowTestWindow(TDocWindow* ADoc, TDrawing* ADrawing, TDocPage* APage);
// Every code point the stroke font draws as a text "%4x: %s" on the window's last page and the
// pages added after it: columns of 20 mm steps from the top left, 30 mm apart, a new page (of
// the last page's function) when a column would pass the right margin. The count of texts.
int CreateFontTestPages(TDocWindow& AWindow);
// The text tool and drawing mode on, then random mouse, paint and redraw traffic at the page's
// objects until Esc is held (or the window goes, or AMaxRounds above 0 have run). The rounds run.
int SearchThreadStressTest(TDocWindow& AWindow, int AMaxRounds = 0);
// Creates the lister when none is open; it is shown for the window.
TFormComponentLister* ShowComponentLister(TDocWindow* ADoc);
// The lister open now, if any.
TFormComponentLister* CurrentComponentLister();
