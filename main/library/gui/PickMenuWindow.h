#pragma once

// The symbol pick menu: a bar of panes (symbols, lines, texts, arcs) kept in numbered menu files,
// fixed panes in front of every menu, tabs or up-down buttons to switch menus, a context menu to
// edit the panes and menus, and popups of a pane's states and component data. A pick hands the
// pane to the main window, which places it in the active document window.

#include "foundation/SharedTypes.h"
#include "library/PickMenuFiles.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QDockWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class TDrawGrid;
class TDrawSymbol;
class TGdrLibType;
class TGdrSymbol;
class TGridSymbols;
class TKvnTabSet;

// What the pick menu asks of the main window (which registers it); absent entries do nothing.
struct TPickMenuHost {
    std::function<void(int X, int Y, bool ADataBaseLoaded, bool ADBMulti, Integer AState,
                       TGdrLibType* ALibType)>
        GetPickMenuSymbol;
    // Kind 0 mechanical, 1 electrical, 2 jumper; -1 values keep the tool's own.
    std::function<void(bool AElectrical, bool AJumperLink, Integer ADistance, Integer AWidth,
                       TColor AColor, Integer AStyle)>
        GetPickMenuLine;
    std::function<void(Integer AFont, Integer AHeight, TColor AColor, Integer AWidth)>
        GetPickMenuText;
    std::function<void(TColor AColor, Integer AWidth, Integer AFilled, Integer AEllipse,
                       Integer AEnd, Integer AStart, Integer ARadius)>
        GetPickMenuArc;
    std::function<void(Integer& AKind, Integer& AStyle, Integer& ADistance, Integer& AWidth,
                       TColor& AColor)>
        GetPickMenuLineData;
    std::function<void(Integer& AFont, Integer& AHeight, TColor& AColor, Integer& AWidth)>
        GetPickMenuTextData;
    std::function<void(TColor& AColor, Integer& AWidth, Integer& AFilled, Integer& AEllipse,
                       Integer& AEnd, Integer& AStart, Integer& ARadius)>
        GetPickMenuArcData;
    std::function<void(const String& ALibName)> GetPickMenuDBSymbol;
    std::function<void(TKvnCommand ACommand, bool AForce)> ChangeCommand;
    // The symbol chooser: false when nothing was chosen.
    std::function<bool(String& AFileName, bool& AFromDatabase)> ExecuteSymbolMenu;
    // The symbol being placed in the active document window.
    std::function<TGdrSymbol*()> GetCurSymbol;
    std::function<void()> FocusDocument;
    // The keyboard text entry of the text tool.
    std::function<void()> StartKeyboardText;
    // The main window's display unit (the measure-unit index of the settings).
    std::function<int()> MeasureUnit;
    // The main window's window state, and the active document window's menus and speed bars
    // brought up to date (false without one).
    std::function<Qt::WindowStates()> MainWindowState;
    std::function<bool()> UpdateDocumentMenus;
};
void SetPickMenuHost(TPickMenuHost AHost);
const TPickMenuHost& PickMenuHost();

class TCustomPickwindow : public QDockWidget {
    Q_OBJECT
public:
    explicit TCustomPickwindow(QWidget* AOwner);
    ~TCustomPickwindow() override;

    TGridSymbols& Symbols() { return *FSymbols; }
    TDrawGrid* SymbolGrid() const { return FGrid; }
    TKvnTabSet* MenuTabs() const { return FMenuTabs; }
    QMenu* PopupMenuPickmenu() const { return FPopup; }
    QMenu* StatePopupMenu() const { return FStatePopup; }
    QMenu* DataPopupMenu() const { return FDataPopup; }
    QTimer* Timer() const { return FTimer; }

    // The settings folder holding the menu files (the home folder unless set).
    String Folder() const;
    void SetFolder(const String& AFolder) { FFolder = AFolder; }
    String BaseName() const;
    String MenuFileName(int ANumber) const;

    int MenuIndex() const { return FMenuIndex; }
    void SetMenuIndex(int Value) { FMenuIndex = Value; }
    void LoadPickMenu(bool AFixed);
    void LoadMenuFile(int& AIndex, bool ACreateNew, bool AFixed);
    // False (reported, naming the file) when the file could not be written.
    bool SaveMenuFile(int AIndex, bool AFixed);
    std::vector<TPickMenuEntry> GetPickMenus(bool AWithTitles, int& ACurIndex) const;
    int GetPickMenuNumber(bool ANextMenu) const;
    void LoadMenuTabs();
    bool MenuTabsVisible() const { return FTabsVisible; }
    void SetMenuTabsVisible(bool Value);
    void ClearLibType(const String& ALibName);
    bool IsCommonMenu() const;

    void InsertNewSymbol(int AIndex, bool ADoSave);
    void RemoveASymbol(int AIndex, bool ADoSave);
    TDrawSymbol* PlaceSymbol(const String& ALibName, bool ADataBaseLoad);

    int SelectedSymbol() const { return FSelectedSymbol; }
    void SelectPane(int AIndex);
    TDrawSymbol* CurSymbol() const { return FCurSymbol; }
    // The pane of a cell; -1 outside.
    int PaneIndex(int ACol, int ARow) const;

    // Context-menu commands on the selected pane.
    void PopUpInsertClick();
    void PopUpRemoveClick();
    void PopUpDeleteSymbolClick();
    void PopUpPlaceSymbolClick();
    void PopUpPlaceLineClick();
    void PopUpPlaceTextClick();
    void PopUpPlaceArcClick();
    void PopUpEnterHeightClick();
    void PopUpDataClick();
    // The object information of the pane's item (a pane with a library name).
    void PopUpSymbolInfoClick();
    void PopUpDataBaseClick();
    void PopUpGotoClick();
    void PopUpInsertMenuClick();
    void PopUpRemoveMenuClick();
    void PopUpPropertiesClick();
    // Enables the context menu's items for a press on APane (-1: no pane item).
    void PrepareContextMenu(bool AOnCell);

    // A press on the grid at a viewport point; true when it may pick.
    bool MousePress(const QPoint& APoint, Qt::MouseButton AButton, bool ACtrl);
    // The pick of the selected pane (a click, Enter or a popup choice).
    void Pick();
    bool CanSelect() const { return FCanSelect; }
    // The hint of a pane: short text "|" long text.
    String PaneHint(int AIndex) const;
    // Fills and opens (AShow) the popups of the selected pane.
    bool FillStatePopup();
    bool FillDataPopup();
    void ShowStatePopup();
    void ShowDataPopup();
    // The popup choices as a menu item would make them.
    void ChooseState(Integer AState);
    void ChooseData(int ATag);
    // Keys of the grid; true when taken.
    bool GridKey(int AKey);
    // Hover over the pane (auto-pop timer).
    void HoverPane(int AIndex);

    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);
    int PickmenuSize() const { return FPickMenuSize; }
    void SetPickmenuSize(int Value);
    // The bar's length: trimmed to whole cells.
    void SetMenuWidth(int AWidth);
    int GetMaxVisibleCellCount(int ALength) const;
    bool HighLightSelected() const;
    void SetHighLightSelected(bool Value);
    void ESCPressed();
    void UpdateGradient();
    void SetBackColor(TColor AColor);
    void SetUndocking(bool Value) { FUndocking = Value; }
    void LoadResourceStrings();

    String Title() const;
    // The state popup's hint window (shown beside the highlighted state with its title; null
    // while the popup is closed).
    QLabel* StateHint() const { return FStateHint; }
    // What the open state popup checks while idle: with no row highlighted it closes when the
    // mouse is inside the grid but outside the selected pane. True when it closed.
    bool StatePopupIdle(const QPoint& AGlobalCursor);
    // Set when the main window's window state changed since the last resize; the next paint
    // refits the bar and the document window's menus.
    bool ForceUpdateMenus() const { return FForceUpdateMenus; }

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void BuildContextMenu();
    // Switches to the tool and asks whether its settings go into the selected pane.
    bool AskToolPane(TKvnCommand ACommand, Word ACaption, Word AQuestion);
    void StoreToolPane(const String& AFile, TKvnCommand ACommand, TColor AColor,
                       const String& AType, const String& AArticle, Integer AState,
                       const String& ADescription);
    bool FixedSelected() const;
    bool SaveCurrent();
    bool SaveForSelected();
    // Common menus are not edited: offers a copy as a new menu instead. True when editing may go
    // on.
    bool CheckEditable();
    void SetupAddHandler();
    // A symbol pane of a type with states, without article or type, offers the state popup;
    // applied again once a pane's type arrives late (read at its first paint).
    static void UpdateStateButton(TDrawSymbol& APane);
    void FitCells();
    void UpdateCaption();
    void ApplyTabsOrButtons();
    QImage StatePicture(Integer AState, int AWidth, int AHeight) const;
    void ShowStateHint(QAction* AItem);

    std::unique_ptr<TGridSymbols> FSymbols;
    TDrawGrid* FGrid;
    class QBoxLayout* FColumn;
    QWidget* FUpDownPanel;
    QToolButton* FUp;
    QToolButton* FDown;
    TKvnTabSet* FMenuTabs;
    QMenu* FPopup;
    QMenu* FStatePopup;
    QMenu* FDataPopup;
    QTimer* FTimer;
    std::vector<QAction*> FActions;
    String FFolder;
    int FMenuIndex = 1;
    int FSelectedSymbol = -1;
    TDrawSymbol* FCurSymbol = nullptr;
    bool FInLoadMenuFile = false;
    bool FTabsVisible = false;
    int FNewMenuTab = 0; // position + 1 of the tab of a new, unsaved menu
    bool FCtrlPressed = false;
    bool FCanSelect = false;
    bool FFromStatePopup = false;
    Integer FState = 0;
    bool FFromDataPopup = false;
    int FDataIndex = -1;
    int FPickMenuSize = 64;
    bool FVertical = false;
    bool FUndocking = false;
    int FMaxMenuWidth = 0;
    int FTimerTag = 0;
    std::vector<int> FTabNumbers; // the menu number of each tab
    QLabel* FStateHint = nullptr;
    QTimer* FPopupIdle = nullptr;
    Qt::WindowStates FLastWindowState = Qt::WindowNoState;
    bool FForceUpdateMenus = false;
};

class TPickWindow : public TCustomPickwindow {
    Q_OBJECT
public:
    explicit TPickWindow(QWidget* AOwner);
    ~TPickWindow() override;
};

// The one pick window of the process (nil when none).
TPickWindow* PickWindowInstance();
