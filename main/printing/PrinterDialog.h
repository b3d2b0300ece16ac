#pragma once

// The print dialog: the pages of the project and the rules that choose them, the paper and
// placement settings kept per printer in the printer settings file, the printer with its bin,
// duplex mode and copies, the preview of the current entry, and the print run.

#include "platform/print/PrinterSection.h"
#include "printing/PageChoice.h"
#include "printing/PrintPlacement.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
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
              *MarkedAsLastUsedPageInuse = nullptr, *DatePlot = nullptr;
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
    QLabel* PaperSizeDisplay = nullptr;
    QComboBox *PrinterSelect = nullptr, *Printerbinselect = nullptr,
              *cbAlternativeKvnFont = nullptr, *SelectDuplex = nullptr;
    TPrintPreview* PagePreview = nullptr;

    TPageChoice& Choice() { return FChoice; }
    const TPrinterSection& PSetup() const { return FSection; }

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

    TDocWindow* FOwner;
    TDrawing& FDrawing;
    bool FDesignSymbol;
    TPrinterSection FSection;
    TPrintPlacement FPlacement;
    TPageChoice FChoice;
    bool FSaveNewPrinterSetting = true;
    bool FLoading = false;
};

// The entry of the document window's print commands and of the automation's print: mode 0 the
// current page and 1 all pages without the dialog, 255 the dialog on the page shown last, any
// other mode the dialog on that notebook page.
void ShowPrintDialog(TDocWindow* AOwner, bool ADesignSymbolMode, TDrawing& ADrawing, int AMode);
// A print job is open (between its first sheet and its end).
bool PrintJobOpen();
