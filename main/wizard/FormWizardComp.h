#pragma once

// The component wizard: one modal form that leads through the pages of a component article
// (start, article, symbols, field view, finish) and writes the article into the component
// database. Pages whose code is not there yet are passed over by the page flow.

#include "platform/rtl/Types.h"
#include "wizard/CompSymbolSyntax.h"
#include "wizard/WizardComponent.h"
#include "wizard/WizardDatabase.h"
#include "wizard/WizardExternalList.h"
#include "wizard/WizardKindValues.h"
#include "wizard/WizardMultiEdit.h"
#include "wizard/WizardPages.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QListWidgetItem;
class QRadioButton;
class QButtonGroup;
class QSqlQueryModel;
class QTableView;
class QTreeWidget;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QWidget;
class TDocWindow;
class TDrawSymbol;
class TDrawing;

class TFormWizardComp : public QDialog {
    Q_OBJECT
public:
    // AWindow: the document window the wizard runs from (the symbol generator needs it).
    TFormWizardComp(QWidget* AOwner, TDrawing* ADrawing, TDocWindow* AWindow = nullptr);
    ~TFormWizardComp() override;

    TMyComponent& MyComponent() { return FComponent; }
    TMyDBObject& MyDBObject() { return FDB; }
    int StateProcess() const { return FStateProcess; }
    TPageFlow Flow() const;
    // Set when the database is off or read-only: the form closes at once.
    bool CloseDueToOnDatabase() const { return FCloseDueToOnDatabase; }

    void SetStates(int AHelp, int ALabel, int AProcess);
    void ShowState();
    void StartBuilding(TWizardMode AMode);
    void ContinueClick();
    void EditClick(bool ACtrl);

    // Article page.
    void EnableArticleNext();
    bool ArticleNext();
    void ArticlePrevious();
    void ShowTableCodeText(const String& AText);

    // Symbol page.
    void ShowComponentSymbols();
    void ShowSelectedSymbol();
    void SelectSymbol(int AIndex);
    // Takes a chosen symbol file into the list: appended with AIndex -1, else replacing.
    bool TakeSymbolFile(const String& AFile, int AIndex);
    // AUseMenu: the lock-up box is ticked; the database symbol menu then offers the symbols
    // of other articles, else the symbol library browser runs.
    bool PickSymbolForList(int AIndex, bool AUseMenu);
    // The symbol menu over AField: the chosen symbol name, or with AWholeRecord an article.
    void RunWizardSymbolMenu(const String& AField, bool AAllowCombi, String& AText,
                             bool& AWholeRecord);
    // The symbol generator of the document window: the generated symbol joins the list.
    void RunSymbolGenerator();
    // The generator's symbol file; empty when it made none (or there is no document window).
    String GenerateSymbol();
    // The preview symbol of a name, cached for the form's life.
    TDrawSymbol* PreviewOf(const String& AName);
    // The table code the symbol menu was last left on in this run.
    const String& LastUsedTableCode() const { return FLastUsedTableCode; }
    void DeleteSymbolEntry(int AIndex);
    void DuplicateEntry(int AIndex);
    void MoveEntry(int AFrom, int ATo);
    void StorePinGrid();
    // The text editor's accept: the pin text (a pin text in list notation) or the symbol entry
    // (a symbol that cannot be shown) of the selected record.
    void AcceptCorrection(const String& AText);
    void SymbolTypeChosen(int AIndex);
    void RefHelperChosen(int AIndex);
    void SymbolNext();
    void SymbolPrevious();

    // Field view and finish.
    void BuildFieldView();
    void ShowFieldViewValues();
    bool StoreFieldView();
    bool FieldViewNext();
    void FieldViewPrevious();
    void Finish();
    // The last update's outcome.
    const TUpdateResult& LastUpdate() const { return FLastUpdate; }

    // Mechanical page.
    void ShowMecSymbols();
    void ShowSelectedMec();
    void ClearMecSymbols();
    void EnableMecPage(bool AActive);
    void EnableMecPageByKind();
    // The mechanical text fits its field (else warning 4191); an untouched list in multiple edit
    // passes.
    bool CheckMecFieldLength();
    bool PickMecSymbol(int AIndex, bool AUseMenu);
    // A chosen mechanical symbol into the list: appended with AIndex -1, else replacing.
    bool TakeMecFile(const String& AFile, int AIndex);
    void DeleteMecEntry(int AIndex);
    void DuplicateMecEntry(int AIndex);
    void MoveMecEntry(int AFrom, int ATo);
    void MecStateChosen(int AIndex);
    bool MecNext();
    bool MecPrevious();
    // The checked external rows' mechanical text, when they share one.
    void ApplyCommonMecValue(bool AShared, const String& AText);

    // Kind pages: cable, jumper, wire and wire tray.
    // The page of the component's kind, prepared and shown.
    void EnterComponentKindPage();
    bool PickCableSymbol(bool AUseMenu);
    // A chosen cable symbol: kept only when its type is a cable.
    bool TakeCableSymbol(const String& AFile);
    void DeleteCableSymbol();
    void EnableConductorControls(bool AOn);
    void ConductorCountChanged(const String& AText);
    void ConductorMethodChosen(int AMethod);
    // The cells from a conductor file of the database library folder, or by the method.
    void FillConductorGrid(const String& AFileName);
    void SetConductorGridFromText(const String& AText);
    void StoreConductorGridText();
    QStringList ConductorCells() const;
    bool ValidateCablePage();
    void StoreCableValues();
    void RestoreConductorsFromPinText();
    const std::vector<TConductorFile>& CableFiles() const { return FCableFiles; }
    const QStringList& CableConductorColors() const { return FCableConductorColors; }
    bool ValidateJumperPage();
    bool ValidateWirePage();
    bool ValidateWireTrayPage();
    void StoreWireValues();
    // False when width or height is no number: the previous mechanical type stays and the sizes
    // are marked as not to be written.
    bool StoreWireTrayValues();
    void JumperLinksChosen(int AIndex);
    // Next and Previous of the four kind pages.
    bool KindPageNext();
    void KindPagePrevious();
    // The component's kind values into the kind pages.
    void ShowKindPageValues();
    // Empties the component and the pages between two components (the kind too with AResetKind).
    void ResetComponent(bool AResetKind);
    // Several records edited together: the flags say which key values all records share.
    struct TSharedRecordValues {
        bool RefId = false, Kind = false, Symbols = false, Pins = false, Mecs = false;
    };
    void ApplySharedValues(const TSharedRecordValues& AShared);
    // Checks and fills from the records of AArticles: the first is made current.
    TSharedRecordValues LoadSeveralRecords(const QStringList& AArticles);
    // The ticked rows of the external list as the loader reads them, by field name.
    struct TExternalRows {
        // Whether the list has a column for the field.
        std::function<bool(const String& AField)> HasColumn;
        // The value every ticked row holds in the field's column; false (and empty) when not.
        std::function<bool(const String& AField, String& AValue)> Shared;
        // The cells of the field's column in the ticked rows, in list order.
        std::function<QStringList(const String& AField)> Cells;
    };
    void LoadFromExternalRows(const TExternalRows& ARows);
    // What multiple edit and the external list write: the values the user made active.
    bool SymbolValuesActive() const;
    bool MecValuesActive() const;
    // Multiple-edit page.
    void EnterMultipleEdit();
    // The page shown with its fields and lines, and the filter run silently.
    void ShowMultipleEditPage();
    bool RunFilterQuery(bool ASilent);
    bool CollectFilteredArticles(bool ASilent, bool& AUnchanged, bool& ACancelled);
    void ReadArticlesForMultipleEdit();
    bool MultiEditNext(bool ACtrl);
    void MultiEditPrevious();
    void AddFilterLine();
    void DeleteFilterLine();
    void FilterLineSelected();
    void FilterEdited();
    QStringList FilterLines() const;
    QSqlQueryModel* MultiEditRecords() const { return FMultiEditModel; }

    // External list page.
    bool LoadExternalList(const String& AFileName);
    TExternalList& ExternalList() { return FExternalList; }
    // The list's rows into the view, and the view's ticks into the list.
    void ShowExternalList();
    void StoreExternalChecks();
    bool ExternalNext();
    void ExternalPrevious();
    bool WriteComponentToExternalList();
    // Asks for a name (the loaded one proposed); false when cancelled or failed.
    bool SaveExternalList();

    // Other-symbol, single-line and panel pages.
    void BuildOtherSymbolsPage();
    void BuildMappedSymbolPages();
    void FillOtherSymbolsPage(const QStringList* AEqualFields, int AIndex, const String& AValue);
    void FillMappedSymbolPages(const QStringList* AEqualFields, int AIndex, const String& AValue);
    void ActivateAllSymbolFields();
    void UpdateSymbolPageControls();
    bool ValidateOtherSymbolLengths();
    bool ValidateMappedSymbolLengths();
    void ResetOtherSymbolPages();
    // The group of a run-time control: "MyListView" + "3", "SLD" or "TSR".
    template <class T> T* GroupControl(const char* APrefix, const String& ASuffix) const
    {
        return findChild<T*>(QString::fromLatin1(APrefix) + ASuffix);
    }
    void OtherSymbolsNext();
    void OtherSymbolsPrevious();
    void SLDNext();
    void SLDPrevious();
    void TSRNext();
    void TSRPrevious();
    // Takes a symbol file into the group's list (its record too).
    void TakeGroupSymbol(const String& ASuffix, const String& AFile);
    void DeleteGroupSymbol(const String& ASuffix);
    void GroupStateChosen(const String& ASuffix, int AState);
    void GroupListClicked(const String& ASuffix);
    // States and page shown at once.
    void GoToPage(int APage);
    void SelectGroupSymbol(const String& ASuffix);

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    // A click on a step label shows or hides the help panel.
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void BuildStartPage(QWidget* APage);
    void BuildArticlePage(QWidget* APage);
    void BuildSymbolPage(QWidget* APage);
    void BuildFieldViewPage(QWidget* APage);
    void BuildFinishPage(QWidget* APage);
    void BuildMecPage(QWidget* APage);
    void BuildCablePage(QWidget* APage);
    void BuildJumperPage(QWidget* APage);
    void BuildWirePage(QWidget* APage);
    void BuildWireTrayPage(QWidget* APage);
    // The kind box's items, the colour list and the length-unit lists.
    void InitWizardLists();
    // A symbol list item drawn from its preview (red: not found).
    QListWidgetItem* PreviewItem(const String& AFile, int AState, const String& ACaption,
                                 int ASize = 0);
    void FillPreviewList(QListWidget* AList, const String& AFile, int AState);
    // The symbol library browser or the database symbol menu over AField.
    bool ChooseSymbol(const String& AField, bool AUseMenu, bool AAllowCombi, String& AChosen,
                      bool& AWholeRecord);
    static bool LabelActive(const QLabel* ALabel);
    void FillStateBox(QComboBox* ABox, TDrawSymbol* APreview, int AState);
    void SetPackUnitValue(const String& AValue);
    bool CheckPageNumber(QLineEdit* AEdit, QLabel* ALabel, bool ANegativeRefused);
    // The reference-id label, edit and letter box onto the page of the component's kind.
    void PlaceRefIdControls(int APage);
    void TakeRecordKind();
    QWidget* AddPage(const char* AName);
    void ArrangeControls();
    void ShowStepLabel();
    void ShowStateHelp();
    void ShowModeCaptions();
    void ShowArticleControls();
    void ShowContinue(bool AVisible);
    void ShowComponent();
    void StoreArticlePage();
    void SetLabelActive(QLabel* ALabel, bool AActive);
    void ShowPinRows(const TArrayOfCompData& ARecord);
    void HidePinArea();
    void SetFinishedWith(const String& AArticle, const String& AType, TCWCodes ACode,
                         const String& ATableCodeText, const String& ATableCode);
    // A bare symbol name as a file of the symbol library (aliases, then the library folder).
    String SymbolFilePath(const String& AFile) const;
    TLibSymbolFacts FactsOf(const String& AFile);
    String WorkFile() const;
    bool IsEditorsBusy() const;

    TDrawing* FDrawing;
    QPointer<TDocWindow> FDocWindow;
    String FLastUsedTableCode, FLastUsedTableCodeText;
    bool FTableCodeUsed = false;
    TMyComponent FComponent;
    TMyDBObject FDB;
    int FStateHelp = 0, FStateLabel = 0, FStateProcess = 0;
    int CE = -1;
    bool FCloseDueToOnDatabase = false;
    bool FWorkLoaded = false;
    bool FFilling = false;
    TMyComponent::TFormFlags FFlags;
    String FFinishedWithEAN, FFinishedWithType, FFinishedWithTableCode, FFinishedWithTableCodeText;
    TCWCodes FFinishedCWCode = cwc_Normal;
    TUpdateResult FLastUpdate;
    // Library types by file, for the life of the form.
    QHash<String, std::shared_ptr<TDrawSymbol>> FPreviews;

    QStackedWidget* PageControl = nullptr;
    std::vector<QLabel*> FStepLabels;
    QWidget* PanelSteps = nullptr;
    QWidget* PanelHelp = nullptr;
    QPlainTextEdit* MemoHelp = nullptr;
    std::vector<QLabel*> FModeLabels;
    // Start page.
    QPushButton *ButtonNew = nullptr, *ButtonCopyOf = nullptr, *ButtonEdit = nullptr,
                *ButtonContinue = nullptr, *ButtonClose = nullptr;
    QLabel *LabelContinue = nullptr, *LabelCopyOfFinished = nullptr, *LabelEditFinished = nullptr;
    // Article page.
    QLineEdit *EditCompArt = nullptr, *EditCompType = nullptr, *EditCompArt2 = nullptr,
              *EditCompType2 = nullptr, *EditTableCode = nullptr;
    QLabel *LabelCompArt = nullptr, *LabelCompType = nullptr, *LabelCompArt2 = nullptr,
           *LabelCompType2 = nullptr, *LabelTableCodeText = nullptr, *LabelCWCodes = nullptr;
    QPushButton *ButtonDBSelectEAN = nullptr, *ButtonDBSelectType = nullptr,
                *ButtonDBSelectEAN2 = nullptr, *ButtonDBSelectType2 = nullptr,
                *ButtonBrowseTableCode = nullptr, *ButtonGoToBuild = nullptr;
    QComboBox* ComboBoxCWCodes = nullptr;
    // Symbol page.
    QLabel *LabelNameOfComponent = nullptr, *LabelChoosenSymbols = nullptr,
           *LabelSymbolsCurrentlySelected = nullptr, *LabelTooComplexPinStr = nullptr,
           *LabelTheComplexPinStr = nullptr, *LabelTooComplexKVNType = nullptr,
           *LabelTheComplexKVNType = nullptr, *LabelSymboltype2 = nullptr;
    QLineEdit *EditComponentName = nullptr, *EditSymbolSubName = nullptr;
    QComboBox *ComboBoxRefHelper = nullptr, *ComboBoxSymbolType1 = nullptr,
              *ComboBoxSymbolType2 = nullptr, *ComboBoxSymbolState = nullptr;
    QListWidget* ListViewSymbols = nullptr;
    QPushButton *ButtonChooseSymbolFromSymbolMenu = nullptr, *ButtonKVNTypeReplace = nullptr,
                *ButtonDeleteKVNSymbol = nullptr, *ButtonCopySymbol = nullptr,
                *ButtonOpenSymbolGenerator = nullptr;
    QCheckBox* CheckBoxKVNTYPELockUpMode = nullptr;
    QTableWidget* StringGridPins = nullptr;
    QPushButton *ButtonCorrect = nullptr, *ButtonCorrectOk = nullptr, *ButtonCorrectNot = nullptr;
    QPlainTextEdit* MemoCorrect = nullptr;
    int FCorrectTag = 0;
    // Field view.
    QScrollArea* ScrollBoxFieldView = nullptr;
    QWidget* FieldViewBox = nullptr;
    std::vector<QLabel*> FFieldLabels;
    std::vector<QWidget*> FFieldEditors;
    QPushButton *ButtonEntireRecord = nullptr, *ButtonGoToFinish = nullptr;
    // Finish page.
    QLabel* LabelFinish = nullptr;
    QPushButton* ButtonFinish = nullptr;
    // Mechanical page.
    QLabel *LabelChoosenMecs = nullptr, *LabelMecStateLabel = nullptr;
    QListWidget* ListViewMecs = nullptr;
    QPushButton *ButtonMecAdd = nullptr, *ButtonMecReplace = nullptr, *ButtonMecDelete = nullptr,
                *ButtonMecCopy = nullptr, *ButtonOpenSymbolGeneratorMEC = nullptr;
    QCheckBox* CheckBoxMecTypeLockUpMode = nullptr;
    QComboBox* ComboBoxMecState = nullptr;
    // Cable page.
    QStringList FCableConductorColors;
    std::vector<TConductorFile> FCableFiles;
    QListWidget* ListViewCable = nullptr;
    QPushButton *ButtonCableSelectSymbol = nullptr, *ButtonCableDelete = nullptr;
    QCheckBox* CheckBoxCableLockUpMode = nullptr;
    QLabel *LabelCableState = nullptr, *LabelCableDiameter = nullptr,
           *LabelCableAmountPackage = nullptr, *LabelCableNoOfConductors = nullptr,
           *LabelCabelSymbol = nullptr;
    QComboBox *ComboBoxCableState = nullptr, *ComboBoxCableLengthMeasure = nullptr;
    QLineEdit *EditCableDiameter = nullptr, *EditCableAmountPrPackage = nullptr,
              *EditCableNoOfConductors = nullptr;
    QWidget* RadioGroupCableConductorsMethod = nullptr;
    QButtonGroup* CableMethodButtons = nullptr;
    QTableWidget* AdvStringGridCable = nullptr;
    // Jumper, wire and wire-tray pages.
    QListWidget *ListViewJumper = nullptr, *ListViewWire = nullptr, *ListViewWireTray = nullptr;
    QLabel *LabelNumberOfLinks = nullptr, *LabelDistanceBetConns = nullptr,
           *LabelWireDiameter = nullptr, *LabelWireAmountPackage = nullptr,
           *LabelWireTrayHeight = nullptr, *LabelWireTrayWidth = nullptr,
           *LabelWireTrayAmountPackage = nullptr;
    QComboBox *ComboBoxJumperNoOfLinks = nullptr, *ComboBoxJumperLengthMeasure = nullptr,
              *ComboBoxWireLengthMeasure = nullptr, *ComboBoxWireTrayLengthMeasure = nullptr;
    QLineEdit *EditDistanceBetConns = nullptr, *EditWireDiameter = nullptr,
              *EditWireAmountPackage = nullptr, *EditWireTrayHeight = nullptr,
              *EditWireTrayWidth = nullptr, *EditWireTrayAmountPackage = nullptr;

    // Multiple-edit page.
    void BuildMultiEditPage(QWidget* APage);
    QComboBox *ComboBoxDBFieldForMultipleEdit = nullptr, *ComboBoxSQLConditionExpression = nullptr;
    QLineEdit* EditSQLCondition = nullptr;
    QListWidget* ListBoxFilters = nullptr;
    QPushButton *ButtonAddFilter = nullptr, *ButtonDeleteFilter = nullptr, *ButtonRunSQL = nullptr;
    QCheckBox* CheckBoxSQL = nullptr;
    QPlainTextEdit* MemoSQL = nullptr;
    QLabel *LabelSelectedRecords = nullptr, *LabelSQl = nullptr;
    QTableView* DBGridArticleToBeMultiEdited = nullptr;
    QSqlQueryModel* FMultiEditModel = nullptr;
    bool FFilterBusy = false;
    int FFilterCount = 0;
    void SetFilterLines(const QStringList& ALines);
    TFilterQuery CurrentFilterQuery();

    // External list page.
    void BuildExternalListPage(QWidget* APage);
    TExternalList FExternalList;
    std::vector<int> FLastExcelIndexesSelected;
    QTreeWidget* ExcelListView = nullptr;
    QPlainTextEdit* MemoExcelInfo = nullptr;
    QPushButton *ButtonLoadExcel = nullptr, *ButtonGoToBuildFromExcel = nullptr;

    // Other-symbol, single-line and panel pages.
    void BuildSymbolGroup(QWidget* AParent, const String& ASuffix, const String& ACaption, int ATop,
                          bool AOther, bool AGenerator, int& ABottom);
    void ShowGroupSymbol(const String& ASuffix, const String& ASymbol, int AState);
    void SetGroupValue(const String& ASuffix, const String& AText);
    void SetGroupActive(const String& ASuffix, bool AActive);
    // The group's control, when the group exists.
    void EnableGroupControl(const char* APrefix, const String& ASuffix, bool AOn);
    void ShowGroupControl(const char* APrefix, const String& ASuffix, bool AOn);
    void RunGroupGenerator(const String& ASuffix);
    bool ConfirmMultipleUpdate();
    static bool IsLabelActive(const QLabel* ALabel);
    TUpdateResult UpdateSeveralFromForm();
    void FillGroupStateCombo(const String& ASuffix, int AState);
    QWidget* ScrollBoxOtherSymbols = nullptr;
    bool FSymbolPagesBuilt = false;
};

// The document window's component-wizard command: the form run modally on the window's drawing.
// The first, fourth and sixth arguments are not used. False: no control closes it with OK.
bool RunComponentWizard(const String& AText, TDrawing* ADrawing, const String& ARefIDBasicFormat,
                        Byte AByte, bool ASignals, String& AResult, TDocWindow* AWindow = nullptr);

// Asks for a file to open or save (AFile in: the name proposed, out: the one chosen); tests put
// their own in place of the platform's dialog (empty restores it).
using TWizardFileChooser = std::function<bool(bool ASave, const String& AFilter, String& AFile)>;
void SetWizardFileChooser(TWizardFileChooser AChooser);
bool ChooseWizardFile(QWidget* AParent, bool ASave, const String& AFilter, String& AFile);

// Set while the wizard is closed for a symbol design that its symbol generator handed over to
// the document window; the window's end of that design runs the wizard again.
bool& LookedForCompWizard();
// The document window ended its symbol design: a wizard closed for it reopens on its page.
void ReopenComponentWizardAfterDesign(TDocWindow* AWindow);
