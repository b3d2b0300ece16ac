#pragma once

// The data dialog: one tabbed form for the selected symbols, pins, lines, reference frames and
// pages. It edits property links, never drawing objects: ShowDataDialog fills it from the links,
// runs it modally and writes the settled values back; the caller applies them as one undo step.

#include "designations/ReferenceIDs.h"
#include "foundation/SharedTypes.h"
#include "links/SymbTextLink.h"
#include "model/ModelTypes.h"
#include "uikit/DialogBase.h"

#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class TStrings;
class TConnectionLink;
class TDocPage;
class TDrawing;
class TLineLink;
class TMrlEdit;
class TMrlPanel;
class TSizeGripPanel;
class TSymbolLink;

// The signal-placing defaults of a document window that the dialog reads for signals.
struct TSignalPlaceData {
    bool WithRef = false;
    bool ShowAllRef = false;
    bool InColumn = false;
    String RefText;
    bool Copied = false;
};

class TDataDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TDataDialog(QWidget* AOwner = nullptr);
    ~TDataDialog() override;

    // ---- state
    TObjectType ObjectType = ot_Symbol;
    TDataDlgMode DataMode = dm_Change;
    bool SettingData = true;
    bool Started = false;
    bool AnyChanges = false;
    bool ConnsChanged = false;
    bool SymbolFieldsChanged = false;
    bool FLineDataFieldsChanged = false;
    bool SymbolType2Changed = false;
    std::vector<bool> FLineDataFieldsEnabled;
    bool FromDatabase = false;
    TGetNameMode GlobalNameMode = gs_Same;
    TSymbParmTypeSet ChangeAllType;
    bool DoChangeAll = false;
    TNoSys NoSys = ns10;
    Integer CountInc = 1;
    TDrawing* Drawing = nullptr;
    TDocPage* CurPage = nullptr;
    TSymbolLink* SymbolLink = nullptr;
    TSymbTextLink* SymbTextLink = nullptr;
    TConnectionLink* ConnectionLink = nullptr;
    TLineLink* LineLink = nullptr;
    const TSignalPlaceData* SignalData = nullptr;
    TRefIDRec IDRef;
    String InitName, SubName;
    bool SubNameValid = false;
    String PinRowSu, PinRowMu;
    int PinRowSl = 1;
    int TerminalIndex = -1;
    int LineTextVisCount = 0;
    QWidget* OldActivePage = nullptr;
    bool FIsDesignMode = false;
    bool FormActivateRunned = false;
    bool ActivateRemember = false;
    bool DataListWasActive = false;
    QWidget* wcPrevious = nullptr;

    // ---- upper panel
    QFrame* Panel1 = nullptr;
    QLabel *NameLabel = nullptr, *TypeLabel = nullptr, *ArticleLabel = nullptr,
           *FunctionLabel = nullptr;
    QPushButton* NameBtn = nullptr;
    TMrlEdit *NameBox = nullptr, *TypeBox = nullptr, *ArticleBox = nullptr, *FunctionBox = nullptr;
    QLineEdit* PinRowBox = nullptr;
    QComboBox* StdNameBox = nullptr;
    QLabel* VisibleLbl = nullptr;
    QCheckBox *NameVisibleCheck = nullptr, *TypeVisibleCheck = nullptr,
              *ArticleVisibleCheck = nullptr, *FunctionVisibleCheck = nullptr;
    QCheckBox *TypeForceVisCheck = nullptr, *ArticleForceVisCheck = nullptr,
              *FunctionForceVisCheck = nullptr;
    QFrame *NameBtnsPanel = nullptr, *TypeBtnsPanel = nullptr, *ArticleBtnsPanel = nullptr,
           *FuncBtnsPanel = nullptr;
    QToolButton *NameBtnCountUp = nullptr, *NameBtnCountDown = nullptr, *NameBtnNextFree = nullptr,
                *NameBtnUsed = nullptr, *NameBtnUsedRelated = nullptr;
    QToolButton *TypeBtnUsed = nullptr, *TypeBtnUsedRelated = nullptr, *ArticleBtnUsed = nullptr,
                *ArticleBtnUsedRelated = nullptr;
    QToolButton *FuncBtnCountUp = nullptr, *FuncBtnCountDown = nullptr, *FuncBtnUsed = nullptr;
    QLabel* GlobalGetNameModeLbl = nullptr;
    QLabel *ChangeAllLbl = nullptr, *ChangeAllLblStd = nullptr;
    QLabel *TypeLinkImg = nullptr, *ArticleLinkImg = nullptr, *FuncLinkImg = nullptr;
    QLabel *LabelDescription = nullptr, *LabelDescriptionValue = nullptr;
    QLabel *LabelOriginalCompName = nullptr, *LabelOriginalCompNameStatic = nullptr;
    QToolButton* SpeedButtonOpenFileAndPickALine = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction *EditCopyToolBtn = nullptr, *EditPasteToolBtn = nullptr, *EditCutToolBtn = nullptr;

    // ---- page control and its sheets
    QTabWidget* OptionsPgCtrl = nullptr;
    QWidget *General = nullptr, *RefID = nullptr, *PLCData = nullptr,
            *TabSymbolDataFields = nullptr, *TabLineDataFields = nullptr, *SignalRef = nullptr,
            *Conn = nullptr, *Conns = nullptr, *TabSheetAccessory = nullptr;

    // General
    QLabel *QuantityLabel = nullptr, *WireCountLabel = nullptr, *LibTypeLabel = nullptr,
           *SymbolType = nullptr, *ScaleLabel = nullptr, *Scale = nullptr, *AngleLabel = nullptr,
           *Angle = nullptr, *SymbolKind1Lbl = nullptr, *SymbolKind2Lbl = nullptr;
    QLineEdit *QuantityBox = nullptr, *WireCountBox = nullptr;
    QComboBox *SymbolKind1Box = nullptr, *SymbolKind2Box = nullptr;
    QCheckBox *Electric_ExcludeIndexCheck = nullptr, *Mechanic_ExcludeCountCheck = nullptr,
              *MechLoadCheck = nullptr, *VisibleCheck = nullptr, *ProtectedCheck = nullptr,
              *ManualChk = nullptr, *ReplaceLineTexts = nullptr, *PLCendComponentChk = nullptr;
    QGroupBox* LineTextDisplayStyle = nullptr;
    QRadioButton *LineTextAligned = nullptr, *LineTextAbove = nullptr;

    // RefID
    QGroupBox* RefIDGrp = nullptr;
    QLabel *FuncLbl = nullptr, *LocLbl = nullptr, *ProdLbl = nullptr;
    QLabel *FuncIDLbl = nullptr, *LocIDLbl = nullptr, *ProdIDLbl = nullptr;
    QToolButton *LastFuncsBtn = nullptr, *LastLocsBtn = nullptr, *LastProdsBtn = nullptr;
    QPushButton* RefIDBtn = nullptr;
    QCheckBox *DispAllRefChk = nullptr, *BreakRefText = nullptr, *PrjBreakRefText = nullptr;
    QCheckBox *FuncDiscrVisibleChk = nullptr, *LocDiscrVisibleChk = nullptr,
              *ProdDiscrVisibleChk = nullptr;
    QMenu* LastRefsPopup = nullptr;

    // PLC
    QLabel *PLCInputLbl = nullptr, *PLCOutputLbl = nullptr, *PLCNoSysLbl = nullptr,
           *TextCountIncLbl = nullptr;
    QLineEdit *PLCInputBox = nullptr, *PLCOutputBox = nullptr;
    QGroupBox* PLCOIModeGrp = nullptr;
    QRadioButton *PLCLeftHiBtn = nullptr, *PLCLeftLoBtn = nullptr, *PLCRightLoBtn = nullptr,
                 *PLCRightHiBtn = nullptr, *PLCSameOrderBtn = nullptr;
    QComboBox* PLCNoSysBox = nullptr;
    QToolButton *TextCountIncUp = nullptr, *TextCountIncDown = nullptr;
    QCheckBox* PLCApplyChk = nullptr;

    // Data fields
    QTableWidget *SymbolFieldsGrid = nullptr, *StringGridLineDataFields = nullptr;
    QComboBox *SymbolFieldBox = nullptr, *ProjectFieldBox = nullptr;

    // Button column
    TMrlPanel* MrlPanel = nullptr;
    QPushButton *OkBtn = nullptr, *ChangeAllBtn = nullptr, *CancelBtn = nullptr, *Unitbtn = nullptr,
                *DBbtn = nullptr, *PLCIOAddrBtn = nullptr;
    QLabel *DBNameLbl = nullptr, *StateLbl = nullptr;
    QComboBox* StateBox = nullptr;
    TSizeGripPanel* SizeGripPanel = nullptr;

    // Conn: the I/O status and the dot and reference options of pins
    QGroupBox* IoStatusGrp = nullptr;
    QLabel *MainLbl = nullptr, *ExtLbl = nullptr, *StatusTypeLabel = nullptr;
    QComboBox *MainBox = nullptr, *ExtBox = nullptr, *IOStatusType = nullptr;
    QCheckBox *NoDotCountCheck = nullptr, *AlwaysDotsCheck = nullptr, *NoDoubleCheckCheck = nullptr,
              *ConnWithRefcheck = nullptr, *InactiveRefChk = nullptr, *IOAddressProtected = nullptr;
    // SignalRef
    QGroupBox* RefGrp = nullptr;
    QLabel *ReferenceLbl = nullptr, *ColumnLinesLbl = nullptr;
    QLineEdit *ReferenceBox = nullptr, *ColumnLinesBox = nullptr;
    QCheckBox *WithRefcheck = nullptr, *InColumnChk = nullptr, *SameSubNameChk = nullptr;
    QRadioButton *FromToRadioBtn = nullptr, *AllRadioBtn = nullptr;
    // Conns: the pin grid and its caret memory across deactivation
    QTableWidget* ConnsGrid = nullptr;
    struct TRemCaretInfo {
        bool fRestored = true, fInRestore = false;
        int fSelLength = 0, fSelStart = 0, FCol = -1, FRow = -1;
    } RemCaretInfo;
    QPoint LastMarkedCell{-1, -1};

    // ---- connection and signal-reference sheets
    // Row 1 on take the pins: four strings each, or names only (column 0 alone).
    void SetConnsGrid(const TStrings* AList, bool OnlyPinNames);
    // Row i + 1, column 2 takes string i, for the rows that exist.
    void SetConnsGridLabels(const QStringList& AList);
    // Row 1 on back into the list, four strings per row, until the list's end.
    void GetConnsGrid(TStrings* AList) const;
    static int SetDefaultColWidth(const QTableWidget* AGrid);
    void UpdateConnControls();
    void WithRefcheckClick();
    void AllRadioBtnClick();
    void InColumnChkClick();
    void ReferenceBoxChange();
    // The in-place editor's cell and selection, kept when the user leaves the window.
    void RememberConnsCaret();
    void RestoreConnsCaret();
    // A grid edit: line breaks become "^"; true when the cell changed.
    bool ConnsGridSetEditText(int ARow, int ACol, const String& AText);
    // A key in the grid after the user came back continues at the remembered caret.
    bool ConnsGridKeyPress(QKeyEvent* AEvent);
    bool IsSignalOrBusBar() const { return ObjectType == ot_Signal || ObjectType == ot_BusBar; }

    // ---- component database: look-up, links, description, preview, accessories
    QToolButton *LinkMenuBtn = nullptr, *DravoPipeClassBtn = nullptr;
    QMenu* LinkMenu = nullptr;
    QLabel* PreviewImage = nullptr;
    String PreviewFile;
    QStringList IgnoreUrlFields;
    String DefaultUrlLinkField;
    // The article's look-ups run once typing settles, for the newest text only.
    QTimer* ArticleSettleTimer = nullptr;
    QPushButton* ButtonEditAccessory = nullptr;
    QTableWidget* AdvStringGridAccessory = nullptr;
    QLabel* ShapeGrayedOut = nullptr;

    void DBbtnClick();
    // Signals: the net options of the name; other kinds: article data from a unit.
    void UnitbtnClick();
    void BuildLinkMenu();
    void UpdatePreviewImage();
    String GetArticleDescription(const String& AArticle);
    void ShowDescription();
    void OpenLinkMenuItem(const QAction* AItem);
    void LinkMenuBtnClick();
    void DravoPipeClassBtnClick();
    void FillAccessoryGrid();
    String GetAccessoryCountText() const;
    void UpdateAccessoryEnable();
    void SetAccessoryGridEnabled(bool AAllowed);
    void ButtonEditAccessoryClick();

    // ---- operations of the set-up and the transfer
    void SetLanguageTexts();
    void UpdateCaption();
    String BuildCaption() const;
    void ShowChangeAllLbl(bool AShow);
    void SetChangeAllCaption(const String& AText);
    // The project's upper-case flag of a box (0 name, 1 type, 2 article, 3 function).
    bool GetUpperCaseText(int AKind) const;
    QLabel* GetIDLbl(TAspectKind AAspect) const;
    QLabel* GetAspectLbl(TAspectKind AAspect) const;
    QCheckBox* GetDiscrVisibleChk(TAspectKind AAspect) const;
    void SetPageCtrlHeight(int AHeight);
    TSymbolType GetSymbolTypeFromBox(const QComboBox* ABox) const;
    int IndexOfSymbolType(const QComboBox* ABox, TSymbolType AType) const;
    void ShowGlobalNameMode();
    void EnableNameBtns(bool ACountUp, bool ACountDown, bool AUsedRelated, bool AUsed,
                        bool ANextFree);
    void ShowNameBtns(bool ACountUp, bool ACountDown, bool AUsedRelated, bool AUsed,
                      bool ANextFree);
    void SetPLCAddrBox(QLineEdit* ABox, TNameStringList* AList, TPLCAddrMode AMode);
    void SetDataFieldsGrid(QTableWidget* AGrid, TStringList* AList);
    void GetDataFieldsGrid(QTableWidget* AGrid, TStringList* AList) const;
    void SetLineDataFieldsGrid(QTableWidget* AGrid, TDataFields* ADataFields,
                               const TSymbTextLink& ALink);
    void GetLineDataFieldsGrid(QTableWidget* AGrid, TDataFields* ADataFields,
                               TSymbTextLink& ALink) const;

    // ---- tabs: a hidden sheet is neither shown nor selectable; with the active sheet's tab
    // hidden the page shows alone, without tabs.
    void SetTabShown(QWidget* ASheet, bool AShown);
    bool TabShown(QWidget* ASheet) const;
    void SetActivePage(QWidget* ASheet);
    QWidget* ActivePage() const { return FActivePage; }
    void ApplyTabs();
    void FitHeight(QWidget* ABottomControl, int AMargin);
    void HidePageControl();
    void FitHeights();
    void FitGridColumns();

    // ---- mixed values and the change-all bookkeeping
    // Turns a grey label black and counts as a change; a black label stays as it is.
    void ActivateLabel(QLabel* ALabel);
    void RecordChangeAll(TSymbParmType AMember, Word ATextNo);
    void ChangingLineData(TSymbParmType AType);
    void SetChangeAll(bool ANameChanged, const TAspectKindSet& AAspects);
    void ClearChangeAll();

    // ---- handlers (public so that the keyboard and tests reach them)
    void NameBoxChangeEvent();
    void TypeBoxChange();
    void ArticleBoxChange();
    void FunctionBoxChange();
    void NameStep(TGetNameMode AMode, bool ACtrl);
    void NameBtnUsedClick();
    void NameBtnUsedRelatedClick();
    void GetNewName(TGetNameMode AMode);
    void StepPinRow(int AMode);
    void PinRowBoxChange();
    void TypeBtnUsedClick(bool ARelated);
    void ArticleBtnUsedClick(bool ARelated);
    void UsedTypeOrArticle(bool AIsType, bool ARelated);
    // The value list of the field's file over the cell; false when there is none (a file that
    // cannot be read is reported and the cell stays editable).
    bool ShowValueListCombo(QTableWidget* AGrid, QComboBox* ABox, const String& AName,
                            const String& AExtension, int ACol, int ARow);
    void FuncBtnCountClick(TGetNameMode AMode);
    void QuantityBoxChange();
    void WireCountBoxChange();
    void SymbolCheckClick(QCheckBox* ACheck);
    void SymbolKind1BoxChange();
    void BoxChange();
    void PLCBoxChange();
    void TextCountIncStep(bool AUp);
    int TextCountInc() const;
    void EditCopyClick();
    void EditCutClick();
    void EditPasteClick();
    void ChangeAllBtnClick();
    void LastRefsPopupChoose(TAspectKind AAspect, int ATag);
    void ShowLastRefsPopup(TAspectKind AAspect);
    void ApplyRefID(const TRefIDRec& ARef, TAspectKindSet& AChanged);
    void SymbolFieldsGridDataList(int ACol, int ARow);
    void SymbolFieldBoxExit();
    void LineDataFieldsSelectCell(int ACol, int ARow);
    void ApplyFieldBoxValue();
    void NameBoxMouseDown();
    // The keyboard of the form; true when a command ran.
    bool FormShortCut(int AKey, Qt::KeyboardModifiers AModifiers, const String& AText);

    // The fill-time copies of the links' flags (the transfer starts by clearing the links).
    struct TFillFlags {
        bool NameValid = false, ArticleValid = false, NameVisibleValid = false,
             ArticleVisibleValid = false, ArticleForceVisValid = false,
             TypeTextVisibleValid = false, TypeTextForceVisValid = false,
             FunctionTextVisibleValid = false, FunctionForceVisValid = false;
        bool WithRefValid = false, SymbolType1Valid = false, SymbolType2Valid = false,
             VisibleValid = false, ConnSymbolValid = false;
        std::array<bool, AspectCount> RefValid{};
    } FillFlags;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    void CreateControls();
    void CreateGeneralSheet();
    void CreateRefIDSheet();
    void CreatePLCSheet();
    void CreateDataFieldSheets();
    void CreateConnSheets();
    void CreateDatabaseControls();
    void ConnectDatabaseHandlers();
    void ConnectConnHandlers();
    void CreateButtonColumn();
    QToolButton* SpeedButton(QWidget* AParent, int AImage, int AX);
    void ConnectHandlers();
    void FormActivate();
    void RestoreFormSize();
    void SaveFormSize();
    void SetBoxText(TMrlEdit* ABox, const String& AText);
    bool CleanBox(TMrlEdit* ABox);

    QWidget* FActivePage = nullptr;
    std::vector<bool> FTabShown;
    QPointer<QLabel> FPressedLabel;
    bool FShowing = false;
    bool FSizeRestored = false;
};

// The remembered tab of the object kinds that keep one (symbols, signals, cables, connections,
// lines) for the program run; -1 when none. Bus bars use the symbols' slot.
int RememberedTab(TObjectType AKind);
void SetRememberedTab(TObjectType AKind, int AIndex);
