#pragma once

// The wire numbering dialog: it edits a project's wire-number settings (method, function,
// direction, number format, symbol, the signals left out) and answers which run the user asked
// for. The numbering itself is the caller's.

#include "foundation/SharedTypes.h"
#include "platform/rtl/Types.h"
#include "uikit/DialogBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TDocWindow;
class TDrawing;
class TOptionRadioGroup;
class TWireNoData;

// The modal results: all pages, current page, chosen pages, close (store only), cancel.
constexpr int wnr_All = 14;
constexpr int wnr_Page = 13;
constexpr int wnr_Pages = 6;
constexpr int wnr_Close = 7;
constexpr int wnr_Cancel = 2;

// The symbol library browser for the wire-number symbol: AFileName the start point in, the
// chosen file out with its symbol type. False when nothing was chosen. Registered by the
// library browser; without it the browse button is disabled.
using TWireNoSymbolBrowser =
    std::function<bool(TDocWindow& AWindow, String& AFileName, TSymbolType& AType)>;
void SetWireNoSymbolBrowser(TWireNoSymbolBrowser ABrowser);
bool HasWireNoSymbolBrowser();

class TWireNoDialog : public TMrlDialog {
    Q_OBJECT
public:
    explicit TWireNoDialog(QWidget* AParent = nullptr);
    ~TWireNoDialog() override;

    void SetCaptions();
    // AProject gives the designation rule and the signals; APageIsSchematic enables PageBtn.
    void Load(TDrawing* AProject, const TWireNoData& AData, bool APageIsSchematic);
    void Store(TWireNoData& AData) const;
    void ControlRule();
    void Example();
    // The result the dialog closed with.
    int Result() const { return FResult; }
    String GetWNInfo() const;

    // ---- handlers
    void SinglePotGrpClick();
    void DigitsSpin(bool AUp);
    void StartValSpin(bool AUp);
    void SparesNoBoxEdited(const String& AText);
    void SepBoxEdited(const String& AText);
    void PageControlChange(int AIndex);
    void MoveSelected(QListWidget* ASource, QListWidget* ADest);
    void MoveAll(QListWidget* ASource, QListWidget* ADest);
    void SetButtons();
    void Close(int AResult);
    TDocWindow* FDocWindow = nullptr;

    // ---- controls
    QTabWidget* PageControl;
    TOptionRadioGroup* SinglePotGrp;
    QCheckBox* ThrueTermsChk;
    QCheckBox* CableWiresChk;
    TOptionRadioGroup* FunctionGrp;
    QRadioButton* LeftLoChk;
    QRadioButton* LeftHiChk;
    QRadioButton* RightHiChk;
    QRadioButton* RightLoChk;
    QRadioButton* VerticalChk;
    QRadioButton* HorizontalChk;
    QCheckBox* LockedChk;
    QLabel* LabelInfo;
    QLabel* Line1;
    QLabel* Line2;
    QLabel* PrefixLbl;
    QLineEdit* PrefixBox;
    QLabel* StartValLbl;
    QLineEdit* StartValBox;
    QToolButton* StartValUp;
    QToolButton* StartValDown;
    QCheckBox* FixDigitsChk;
    QLineEdit* DigitsBox;
    QToolButton* DigitsUp;
    QToolButton* DigitsDown;
    QCheckBox* PageChk;
    QCheckBox* SepChk;
    QLineEdit* SepBox;
    QCheckBox* RestartChk;
    QLabel* SpareNoLbl;
    QLineEdit* SparesNoBox;
    QCheckBox* ChkRestartRefID;
    QComboBox* CmbRestartRefID;
    QLabel* LblNumbering;
    QComboBox* CmbNumbering;
    QLabel* ExampleLbl;
    QLabel* Page1Lbl;
    QLabel* Page1ResultLbl;
    QLabel* Page2Lbl;
    QLabel* Page2ResultLbl;
    QLabel* SymbolLbl;
    QLineEdit* SymbolBox;
    QPushButton* BrowseBtn;
    TOptionRadioGroup* VertLinePosGrp;
    QLabel* SrcLabel;
    QLabel* DstLabel;
    QListWidget* SrcList;
    QListWidget* DstList;
    QPushButton* IncludeBtn;
    QPushButton* IncAllBtn;
    QPushButton* ExcludeBtn;
    QPushButton* ExAllBtn;
    QPushButton* AllBtn;
    QPushButton* PageBtn;
    QPushButton* PagesBtn;
    QPushButton* CloseBtn;
    QPushButton* CancelBtn;

private:
    void BrowseBtnClick();
    bool MountingModeConfirmed();
    bool Consecutive() const;
    TDrawing* FProject = nullptr;
    bool FPageIsSchematic = false;
    String FFormatStr;
    bool FSignalsLoaded = false;
    bool FSignalsChanged = false;
    int FResult = wnr_Cancel;
    // The direction loaded, kept when no corner is checked.
    int FLoadedDir = 0;
};

// Runs the dialog for the window's project settings: the result above. On 6, 7, 13 and 14 the
// settings are stored, the method is written to the project and the window's file is changed.
int ShowWireNoDialog(TDocWindow& AWindow, TWireNoData& AData);
// The numbering method kept in the project ([WireNoDataNumberingMethod] NumberingMethod).
int ReadNumberingMethod(const TDrawing& AProject);
void WriteNumberingMethod(TDrawing& AProject, int AMethod);
// The duplicate wire numbers of the project, once each (letter case aside), in a list window;
// the messages shown (none: no window).
QStringList ShowWirenumbersDesignCheckErrors(TDrawing& AProject);
// The dialog as the window's wire-number command asks for it.
void RegisterWireNoDialog();
