#pragma once

// The options of the symbol being designed: its titles (one per language, and one per state),
// its symbol and status types, how it is picked and scaled, where it may be used and its
// reference settings. OK writes only what differs and tells whether anything did.

#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TDefTexts;
class TDocPage;

class TSymbolOptionsDlg : public TMrlDialog {
    Q_OBJECT
public:
    explicit TSymbolOptionsDlg(QWidget* AOwner = nullptr);

    // Fills the controls from the page's figure; AState < 0 hides the state title.
    void Fill(TDocPage* APage, int AState);
    // Writes what differs back to the page; true when anything of the symbol changed.
    bool Apply(const TDefTexts* ADefTexts);

    // The hidden titles page (Ctrl+Shift+click on a title label) and its pop-up items.
    void OpenTitles();
    void AddTitleClick();
    void DeleteTitleClick();
    void CloseTitlesClick();
    // 0 untouched, 1 open, 2 closed after editing.
    int TitlesMode() const { return FTitlesMode; }

    TDocPage* ACurPage = nullptr;
    int TerminalIndex = -1;

    QTabWidget* PageControl = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr, *TitlesPage = nullptr;
    QLabel *TitelLbl = nullptr, *StateTitleLbl = nullptr, *Type1Lbl = nullptr, *Type2Lbl = nullptr;
    QLineEdit *TitleBox = nullptr, *StateTitleBox = nullptr;
    QComboBox *SymbolKind1Box = nullptr, *SymbolKind2Box = nullptr;
    QGroupBox* PointGrp = nullptr;
    QRadioButton *HoleSymbolRadioBtn = nullptr, *ReferenceRadioBtn = nullptr;
    QCheckBox *AutoScaleChk = nullptr, *KeepScaleChk = nullptr, *MultiSymbolChk = nullptr,
              *ElectricCheck = nullptr, *MechanicCheck = nullptr;
    QGroupBox* RefGrp = nullptr;
    QCheckBox *WithRefcheck = nullptr, *InColumnChk = nullptr;
    QRadioButton *FromToRadioBtn = nullptr, *AllRadioBtn = nullptr;
    QLabel *ReferenceLbl = nullptr, *ColumnLinesLbl = nullptr;
    QLineEdit *ReferenceBox = nullptr, *ColumnLinesBox = nullptr;
    QTableWidget* TitlesGrid = nullptr;
    QMenu* TitlesPopupMenu = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    // The type chosen in the type box (the symbol's first type when none is).
    int ChosenType() const;
    void UpdateReferenceControls();
    void SelectType(QComboBox* ABox, int AType);
    // The grid's rows into the symbol's title list (rows with a non-integer code skipped).
    void TitlesFromGrid();

    int FState = -1;
    int FTitlesMode = 0;
};

// Runs the dialog over the symbol page APage; true when anything of the symbol was changed.
bool ShowSymbolOptionsDialog(const TDefTexts* ADefTexts, TDocPage* APage, int AState);

// Gives a symbol page the name, type, article and function texts it lacks, copies of the
// default texts placed from the page's origin, and sets each of them to its slot's text type.
void FillInSymbolTexts(TDocPage& APage, const TDefTexts* ADefTexts);
