#pragma once

// The list file output dialog: the user picks the columns and header fields of one list, sets
// widths, the file format and the list options, keeps them as a list definition file, and on OK
// the list of the window's project is written (or handed to an outside program). The model is a
// TListDefinition; the dialog only shows and edits it.

#include "lists/ListFileFields.h"
#include "uikit/DialogBase.h"

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;
class TDataFieldOptionPanel;
class TDocWindow;
struct TTools;

// The main window's Tools menu for "To Tools menu": its entries, and the rebuild of the menu
// after an entry was added. Registered by the main window; without it the button is disabled.
struct TListFileToolsMenu {
    std::function<TTools*()> Tools;
    std::function<void()> Rebuild;
};
void SetListFileToolsMenu(TListFileToolsMenu AMenu);

class TFileListDialog : public TMrlDialog {
    Q_OBJECT
public:
    TFileListDialog(TDocWindow& AWindow, TPageFunction AListFunction, QWidget* AParent = nullptr);
    ~TFileListDialog() override;

    TListDefinition Definition;
    TDataOptionsList SrcData;
    TDataOptionsList SrcHeader;
    TExternalPrograms Programs;
    THandOverFiles HandOver;
    bool OKPressed = false;

    // The definition file, or "*.<ext>" while none is loaded.
    String FormatFileName() const;
    // Reads a definition (with the list-type check when asked) and shows it.
    bool OpenDefinition(const String& AFileName, bool ACheckListType);
    bool SaveDefinition(const String& AFileName);
    // The unsaved-definition question: false for Cancel.
    bool ConfirmSaved();
    // The choices of a definition without a file of its own, kept for the next opening of the
    // dialog for this kind of list (a definition file in the settings folder); TakeKeptChoices
    // shows them again as such a definition, false when none were kept.
    void KeepChoices();
    bool TakeKeptChoices();
    // Shows the format as chosen: controls, extension of the list file name.
    void SelectFormat(TListFileFormat AFormat);
    void ShowTab(int ATab);
    void NewDefinition();
    // The fields of the list page the user is on (its master page's data-field line).
    void TakeFieldsFromPage();
    // The definition as an entry of the Tools menu; false when nothing was added.
    bool AddToToolsMenu();
    // A drop of row ASource of box AFrom onto box ATo before row ATarget (-1: after the last).
    void DropField(QListWidget* AFrom, int ASource, QListWidget* ATo, int ATarget);
    // The OK step; true when the list was written (or prepared for the program).
    bool WriteList();

    // ---- controls
    QLineEdit* ListFileBox;
    QPushButton* BrowseBtn;
    QLabel* FormatFileLbl;
    QTabBar* TabControl;
    QListWidget* SrcList;
    QListWidget* DstList;
    QPushButton* IncludeBtn;
    QPushButton* IncAllBtn;
    QPushButton* ExcludeBtn;
    QPushButton* ExAllBtn;
    QButtonGroup* FormatGrp;
    QRadioButton* FormatItems[5];
    QLabel* WidthLbl;
    QSpinBox* WidthSpin;
    QLabel* SeparatorLbl;
    QLineEdit* SeparatorBox;
    QCheckBox* ColOptChk;
    QCheckBox* HeaderChk;
    QCheckBox* KeepLineBreakChk;
    QCheckBox* DoExcelLineBreakChk;
    QCheckBox* StartAppChk;
    QComboBox* ComboBoxWhichExcelFormat;
    QLabel* LabelExtProg;
    QListWidget* ListBoxExtProg;
    QCheckBox* CheckBoxFlipAxes;
    QPushButton* OKBtn;
    QPushButton* CloseBtn;
    QPushButton* SetupBtn;
    QPushButton* NewBtn;
    QPushButton* OpenBtn;
    QPushButton* SaveBtn;
    QPushButton* SaveAsBtn;
    QPushButton* AsPageBtn;
    QPushButton* ToToolsBtn;
    TDataFieldOptionPanel* OptionPanel;

protected:
    void done(int AResult) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    TDataOptionsList& Store(int ATab);
    TDataOptionsList& Candidates(int ATab);
    void FillCandidates();
    void FillDestination();
    void UpdateButtons();
    void UpdateFieldControls();
    void FillChoicesFromControls();
    void MarkChanged();
    void IncludeClick(bool AAll);
    void ExcludeClick(bool AAll);
    void BrowseClick();
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    void SetupClick();
    void OkClick();
    void UpdateDefinitionLabel();
    void WriteOptionsBack();
    void ShowDefinitionFile();

    TDocWindow& FWindow;
    int FTab = 0;
    bool FSettingData = false;
    bool FShowing = false;
    // The drag in progress: its box and row.
    QListWidget* FDragFrom = nullptr;
    int FDragRow = -1;
    QPoint FPressAt;
};

// Shows the dialog for a list of the window; true when the list was written. AFileName is the
// proposed list file name in and the written one out; ADefinition the definition file (or its
// pattern) in and out.
bool ShowFileListDialog(TDocWindow& AWindow, TPageFunction AListFunction, String& AFileName,
                        String& ADefinition);
