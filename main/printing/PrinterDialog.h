#pragma once

// The print dialog: the pages of the project and the rules that choose them, the paper and
// placement settings kept per printer in the printer settings file, the printer with its bin,
// duplex mode and copies, the preview of the current entry, and the print run.

#include "platform/print/PrinterSection.h"
#include "printing/PageChoice.h"
#include "printing/PrintPlacement.h"
#include "printing/PrintRun.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TDocWindow;
class TDrawing;
class TPrintPreview;

class TPrinterDialog : public QDialog {
public:
    TPrinterDialog(TDocWindow* AOwner, TDrawing& ADrawing, bool ADesignSymbol);
    ~TPrinterDialog() override;

    // The printer settings file of the settings folder.
    static String SettingsFile();

    // Shows the dialog on notebook page APage (-1: the one shown last).
    int ShowOn(int APage);
    // Prints without the dialog: all pages or the current one.
    bool PrintWithoutDialog(bool AAll);
    // Controls the tests and the screenshots reach.
    QTabWidget* PrinterDialogSetup = nullptr;
    QListWidget* PageList = nullptr;
    QGroupBox* PageListLabel = nullptr;
    QRadioButton *SelectAllPages = nullptr, *SelectActualPage = nullptr, *SelectEvenPages = nullptr,
                 *SelectOddPages = nullptr, *SelectActualChapter = nullptr,
                 *SelectDividers = nullptr, *SelectChangedPages = nullptr, *StateSelect = nullptr,
                 *NoStateSelect = nullptr, *SelectAllListPages = nullptr;
    QCheckBox *ExcludeDividers = nullptr, *ChapterNotDuplex = nullptr,
              *MarkedAsLastUsedPageInuse = nullptr, *DatePlot = nullptr, *RevDate = nullptr;
    QDateEdit* DatePicker = nullptr;
    QPushButton *ShowLayers = nullptr, *UpdateLists = nullptr, *TestPrint = nullptr,
                *StartPrinting = nullptr, *ClosePrinterDialog = nullptr,
                *PrinterProperties = nullptr;
    QCheckBox *PrintLayersDimmed = nullptr, *CenterDrawing = nullptr,
              *MarginMirrorOddPages = nullptr, *MarginMirrorEvenPages = nullptr,
              *ReversedPrintOut = nullptr, *Collate = nullptr, *AskWhenChangingPrinter = nullptr,
              *chkAlternativeKvnFont = nullptr;
    QRadioButton *Portrait = nullptr, *Landscape = nullptr, *AutoOrientation = nullptr,
                 *ScaleToPaperSize = nullptr, *Autoscaling = nullptr, *BWorColorBW = nullptr,
                 *BWorColorColour = nullptr;
    QDoubleSpinBox* ScaleEdit = nullptr;
    QSpinBox *TopMarginEdit = nullptr, *BottomMarginEdit = nullptr, *LeftMarginEdit = nullptr,
             *RightMarginEdit = nullptr, *Copies = nullptr;
    QSpinBox *PaperWidthEdit = nullptr, *PaperHeightEdit = nullptr;
    QCheckBox *PaperSetup = nullptr, *PrintWindow = nullptr;
    QPushButton* SetToPrinter = nullptr;
    QToolButton *MoveLeft = nullptr, *MoveRight = nullptr, *MoveUp = nullptr, *MoveDown = nullptr;
    QLabel *ShowOffset = nullptr, *PageNoLabel = nullptr, *PageDateLabel = nullptr;
    QCheckBox* PrintWithPreview = nullptr;
    QMenu* StatePopupMenu = nullptr;
    QLabel* PaperSizeDisplay = nullptr;
    QComboBox *PrinterSelect = nullptr, *Printerbinselect = nullptr,
              *cbAlternativeKvnFont = nullptr, *SelectDuplex = nullptr;
    TPrintPreview* PagePreview = nullptr;

    TPageChoice& Choice() { return FChoice; }
    const TPrinterSection& PSetup() const { return FSection; }
    const TPrintPlacement& Placement() const { return FPlacement; }
    const String& SelectedState() const { return FSelectedState; }
    // The question whether a page of ASheetCount sheets is printed; the fitted answer switches
    // the placement to a fitted, centred page.
    TMultiSheetAnswer AskMultiSheet(int ASheetCount);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void Build();
    void LoadResources();
    void InitPageList();
    void SetPrinterList();
    void DoPrinterSettings();
    void SelectPages();
    void ApplyRule(TPageRule ARule);
    void DisplayNoOfSeletedPages();
    void ControlsToPlacement();
    void PlacementToControls();
    void PagePreviewRefresh();
    void StartPrintingClick();
    void TestPrintClick();
    void SavePrinterSection();
    bool PrintChosen(const std::vector<int>& APages);
    void SelectStates();
    void ChooseState(const String& ATitle);
    void SetCollateCaption();
    void CheckCollateOn(int ACopies);
    void SavePrinterOutputSetup();
    void ReturnPrinterOutputSetup();
    void SaveZoomOutputSetup();
    void ReturnZoomOutputSetup();
    void PaperSetupClick(bool AOn);
    void SetPaperSizeEnabling(bool AEnable);
    void SetToPrinterData();
    void SetPaperHeightAndWidthToPrinter();
    void ShowPrinterPaperSize();
    void PrintWindowClick(bool AOn);
    void SetOffsets(bool ACentred);
    void SetRevDateActivity();
    // Enabled when a selected page is a list page and the lists can be updated.
    void SetUpdateListButton();
    // True when the update changed the page count (the list is built anew).
    bool UpdateListsClick();
    // The date picker := the revision time (when chosen and there is one) or the file time.
    void SetPlotFromDate();
    // The date filter := the picker's day; a day in the future is refused (text 80).
    void SelectPlotFromDate();
    void UpdateDatePlotSelection();
    void UpdateOffsetLabel();
    // 1 up, 2 right, 3 down, 4 left: 1 mm, 6 mm with Shift.
    void SpinButtonClick(int AAction);
    int SelectedCount() const;

    TDocWindow* FOwner;
    TDrawing& FDrawing;
    bool FDesignSymbol;
    TPrinterSection FSection;
    TPrintPlacement FPlacement;
    TPageChoice FChoice;
    bool FSaveNewPrinterSetting = true;
    bool FLoading = false;
    String FSelectedState;
    bool FListsAreUpdated = false;
    // Control states kept by paper set-up mode and a print run.
    struct TOutputSetup {
        bool AutoOrientation = false, Portrait = false, Landscape = false;
        bool CenterDrawing = false, AutoScaling = false, ScaleToPaperSize = false;
    } FOutputSetup;
    // The placement kept while zoom print is on.
    struct TZoomSetup {
        bool CenterDrawing = false, AutoScaling = false, ScaleToPaperSize = false;
        double PaperScale = 1;
        Integer OffsetX = 0, OffsetY = 0;
        Integer Left = 0, Top = 0, Right = 0, Bottom = 0;
    } FZoom;
};

// The entry of the document window's print commands and of the automation's print: mode 0 the
// current page and 1 all pages without the dialog, 255 the dialog on the page shown last, any
// other mode the dialog on that notebook page.
void ShowPrintDialog(TDocWindow* AOwner, bool ADesignSymbolMode, TDrawing& ADrawing, int AMode);
// A print job is open (between its first sheet and its end).
bool PrintJobOpen();
