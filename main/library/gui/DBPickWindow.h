#pragma once

// The database pick windows: a row (or column) of symbol cells for one component, split into
// PLC tabs and filtered by address ranges; a pick hands the cell to the active document window
// as the symbol to place. TDBPickWindow is the modal window of an article or component,
// TDBMultiPickWindow offers the pin sections of a multi-symbol, TDBFloatingDBPickWindow is the
// one window the automatic pick list fills and that docks into the available-symbols window.

#include "foundation/gui/FormPositions.h"
#include "library/gui/GridSymbols.h"
#include "platform/rtl/Classes.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QMenu;
class TDrawGrid;
class TDocWindow;
class TDrawing;
class TGdrLibType;
class TGdrSymbol;
class TKvnTabSet;
class TSymbols;

enum TDBPickMenuFilterIOs {
    ioInput,
    ioOutput,
    ioPLCRef,
    ioOther,
    ioAll
};
struct TAddressesRange {
    String RangeFrom, RangeTo;
};
struct TDBPickMenuFilter {
    TDBPickMenuFilterIOs PLCIos = ioAll;
    TAddressesRange PLCInputsAddresses, PLCOutputsAddresses;
};
// Inside the range: an empty end takes the other; both empty take every address.
bool AddressInRange(const String& AAddress, const TAddressesRange& ARange);

enum TPickMenuMode {
    pm_PickMenu,
    pm_DB_Multi
};
using TOnPickMenuPick = std::function<void(QObject* ASender, int AIndex)>;

// What a pick asks of the main window besides the document window. Absent: the Ctrl pick of a
// pick menu and the sub-drawing of an article do nothing.
struct TPickWindowHostServices {
    // The cell's library name as a database symbol (Ctrl held in a pick menu).
    std::function<void(const String& ALibName)> GetPickMenuDBSymbol;
    // The article's sub-drawing file is placed; false when it has none.
    std::function<bool(const String& AArticle)> InsertArticleSubDrawing;
    // The symbol-name label shows the name with its sub name.
    std::function<void(const String& AText)> ShowSymbolName;
};
// The symbols picked together ("Select all") become the current area of the document window.
using TPlaceMultiAvailProc =
    std::function<void(TDocWindow& AWindow, std::unique_ptr<TSymbols> ASymbols)>;
void SetPlaceMultiAvailSymbolsProc(TPlaceMultiAvailProc AProc);
bool HasPlaceMultiAvailSymbolsProc();
void SetPickWindowHostServices(TPickWindowHostServices AServices);
const TPickWindowHostServices& PickWindowHostServices();

class TCustomDBPickwindow : public QDialog {
public:
    explicit TCustomDBPickwindow(QWidget* AOwner = nullptr);
    ~TCustomDBPickwindow() override;

    virtual void StorePlacement() {}
    virtual void LoadPlacement() {}
    virtual void SavePlacement() {}

    TGridSymbols& Symbols() { return *FSymbols; }
    TDrawGrid* SymbolGrid() const { return FGrid; }
    TKvnTabSet* MenuTabs() const { return FMenuTabs; }
    QAction* ActionFilterActive() const { return FActionFilterActive; }
    QAction* ActionCellHidden() const { return FActionCellHidden; }
    QAction* ActionShowHidden() const { return FActionShowHidden; }
    QToolBar* ToolBarBottom() const { return FToolBarBottom; }
    QWidget* PanelBottom() const { return FPanelBottom; }
    QComboBox* CmbPLCInAddressFrom() const { return FInFrom; }
    QComboBox* CmbPLCInAddressTo() const { return FInTo; }
    QComboBox* CmbPLCOutAddressFrom() const { return FOutFrom; }
    QComboBox* CmbPLCOutAddressTo() const { return FOutTo; }

    void Clear();
    void UpdateCaption();
    void InsertLibNames(const TStringList& AList, Integer GroupIndex, Integer SubGroupIndex,
                        TObjectRefID* ARefID, const String& AName, const String& AArticle,
                        const String& AType, const String& AFunction, bool IsMecTerminal,
                        const TStrings* Articles);
    void UpdateTabs();
    void UpdateContentsUsingFilterAndTabs(const TDBPickMenuFilter& AFilter);
    void SetMenuSize();
    void SetWindowSize();
    void OptimizeMenuWidth(bool AEnlargenOnly);
    void SetMenuPos(int X, int Y);
    int GetMaxVisibleCellCount(const QRect& ARect) const;
    bool GetSymbol();
    int GetSymbolIndex(int ACol, int ARow);
    String OverruleFunctionText(const String& Str1, const String& Str2, Integer GrpIndex);
    int PickmenuSize() const { return FPickMenuSize; }
    void SetPickmenuSize(int Value);
    bool Undocking() const { return FUndocking; }
    void SetUndocking(bool Value) { FUndocking = Value; }
    void SetHighLightSelected(bool Value);
    void SetTabsVisible(bool Value);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);
    // The cells as XML for the automation interface.
    String ToString() const;
    void SetDatabaseMode(bool ADataBaseLoaded);
    void ReadFilterFromControls();
    void LoadFilterRanges();
    void SaveFilterRanges();
    // Runs the click on the grid as a mouse release would.
    void Click();
    // The cell's hint (tool tip "|" status text).
    String CellHint(int AIndex);

    const TDBPickMenuFilter& Filter() const { return FFilter; }
    int SelectedSymbol() const { return FSelectedSymbol; }
    void SetSelectedSymbol(int Value) { FSelectedSymbol = Value; }
    TDrawSymbol* CurSymbol() const { return FCurSymbol; }
    TPickMenuMode MenuMode() const { return FMenuMode; }
    bool DataBaseLoaded() const { return FDataBaseLoaded; }
    const String& DisplayedComponentName() const { return FDisplayedComponentName; }
    void SetDisplayedComponentName(const String& Value) { FDisplayedComponentName = Value; }
    TStringList& DisplayedArticles() { return FDisplayedArticles; }
    int PLCTabIndex(TDBPickMenuFilterIOs AKind) const { return FPLCTabsIndexes[AKind]; }
    TDBPickMenuFilterIOs LastUsedTabPLCIOs() const { return FLastUsedTabPLCIOs; }
    void SetCaptionPretext(const String& Value) { FCaptionPretext = Value; }
    const String& CaptionPretext() const { return FCaptionPretext; }
    void SetCtrlPressed(bool Value) { FCtrlPressed = Value; }
    void SetCanSelect(bool Value) { FCanSelect = Value; }
    void SetSelectAllSelected(bool Value) { FSelectAllSelected = Value; }
    TLastRectKind StoreRectKind() const { return FStoreRectKind; }

    TOnPickMenuPick OnPick;
    std::function<void()> OnPickmenuClose;
    std::function<void()> OnPickmenuDestroy;
    std::function<void()> OnPickmenuResize;

protected:
    // A tab was chosen (also when set by the code).
    void TabClick();
    void FilterRangeChanged();
    void FillComboList(QComboBox* ACombo, bool AInputs);
    int RangeKindOfSelectedTab() const;
    void UpdateFilterToolBar();
    void UpdateShowHidden();
    bool IsFloatingPickWindow() const;
    // Picks the selected cell; true when a symbol became the one to place.
    bool PickCell(bool AMulti);
    bool IsInFilter(TDrawSymbol& ASymbol);
    TDBPickMenuFilterIOs KindOfTab(int ATab) const;

    void resizeEvent(QResizeEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

    TDBPickMenuFilter FFilter;
    bool FFixedCellSize = false;
    String FCaptionPretext;
    std::array<int, 5> FPLCTabsIndexes{-1, -1, -1, -1, -1};
    TDBPickMenuFilterIOs FLastUsedTabPLCIOs = ioInput;
    bool FActiveTabBold = false;
    std::unique_ptr<TGridSymbols> FSymbols;
    int FSelectedSymbol = -1;
    TDrawSymbol* FCurSymbol = nullptr;
    TPickMenuMode FMenuMode = pm_PickMenu;
    bool FDataBaseLoaded = false;
    bool FCtrlPressed = false, FCanSelect = false, FSelectAllSelected = false;
    bool FFromStatePopup = false, FFromDataPopup = false;
    Integer FState = 0, FDataIndex = 0;
    TLastRectKind FStoreRectKind = tkNone;
    bool FCloseOnDeactivate = false;
    int FPickMenuSize = 64;
    TStringList FDisplayedArticles;
    String FDisplayedComponentName;
    bool FUndocking = false;
    bool FVertical = false;
    bool FInCellSizing = false;

    TDrawGrid* FGrid;
    QWidget* FPanelBottom;
    TKvnTabSet* FMenuTabs;
    QToolBar* FToolBarBottom;
    QToolButton* FDropDown;
    QMenu* FDropDownMenu;
    QLabel* FDropDownHeader;
    QStackedWidget* FPageControlFilter;
    QComboBox *FInFrom, *FInTo, *FOutFrom, *FOutTo;
    QAction* FActionCellHidden;
    QAction* FActionFilterActive;
    QAction* FActionShowHidden;
    QMenu* FPickPopupMenu;
    QAction* FSelectAll;
};

class TDBPickWindow : public TCustomDBPickwindow {
public:
    explicit TDBPickWindow(QWidget* AOwner = nullptr);

    virtual void MakeVisible() {}
    // One group of cells; the cells of several calls accumulate.
    void InsertDBPickMenu(const TStringList& LibNames, const TStrings* ANames,
                          const String& PinNames, Integer GroupIndex, Integer SubGroupIndex,
                          TObjectRefID* ARefID, const String& AName, const String& AArticle,
                          const String& AType, const String& AFunction, const TSymbols* PLCRefs,
                          bool IsMecTerminals, const TStrings* Articles);
    void DoOpenDBPickMenu(int X, int Y, int AIndex);
    // The picked cell's index, -1 when cancelled.
    int DoExecuteDBPickMenuModal(int X, int Y, int AIndex);

protected:
    void AfterInsert();
    void PrepareOpen(int X, int Y, int AIndex);
};

class TDBMultiPickWindow : public TDBPickWindow {
public:
    explicit TDBMultiPickWindow(QWidget* AOwner = nullptr);
    void Execute(TSymbolType ASymbolType2, Integer GroupIndex, int Y, bool DataBase, int X,
                 TGdrLibType* ALibType, bool& Result, TSymbolType ASymbolType1,
                 const String& AArticle);
};

class TDBFloatingDBPickWindow : public TDBPickWindow {
public:
    explicit TDBFloatingDBPickWindow(QWidget* AOwner = nullptr);
    ~TDBFloatingDBPickWindow() override;

    void FilterOff();
    static bool LoadDockedInAvListWin();
    static void SaveDockedInAvListWin(bool ADocked);
    void ParentResized() { StorePlacement(); }
    void MakeVisible() override;
    void StorePlacement() override;
    void LoadPlacement() override;
    void SavePlacement() override;
    // After the window was docked or undocked: whether it now sits in an available-symbols
    // window is stored.
    void DockingEnded();
    // The widget whose placement is kept (the window, or what hosts it).
    QWidget* OuterHost() const;
};

// The window of the last modal open; a replaced one is freed.
TDBPickWindow* CurrentDBPickWindow();
TDBFloatingDBPickWindow* FloatingDBPickWindow();
TDBFloatingDBPickWindow* GetFloatingDBPickWindow();
bool IsDBPickWindowVisible();
void CreateDBPickWindow(bool ADataBaseLoaded);
void ShowDBPickMenu(int X, int Y, const String& DBSymbolString, const String& PinNames,
                    Integer GroupIndex, Integer SubGroupIndex, TObjectRefID* ARefID,
                    const String& AName, const String& AArticle, const String& AType,
                    const String& AFunction, bool DataBaseLoaded, TOnPickMenuPick OnPick);
bool PickMultiSymbolSection(int X, int Y, TGdrLibType* ALibType, TSymbolType ASymbolType1,
                            TSymbolType ASymbolType2, Integer GroupIndex, bool DataBase,
                            const String& AArticle);
// Frees the pick windows (program end, tests).
void FreeDBPickWindows();
