#pragma once
// The terminal plan's settings window: the current terminal configuration on six tabs, copied
// back on OK; read-only for a plan that is only updated.

#include "PlanWindows.h"

#include <QDialog>

#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class TEditValid;
class TComboboxValid;
class TFrameCriterias;
class TSymbolTextFrame;

namespace plan {

class TFormMain : public QDialog, public IFormConfigPlan {
    Q_OBJECT
public:
    // The controls show the current terminal configuration (loaded from the settings file when
    // it is not yet).
    explicit TFormMain(TPlanWindowHost& AHost, QWidget* AParent = nullptr);
    ~TFormMain() override;

    // "Config=NIL not allowed" without a configuration, EInvalidCast for one of another kind.
    int ShowConfigForm(const String& ACaption, bool AReadOnly, const TUpdateData& AUpdateData,
                       TCommonConfig* AConfig) override;

    void UpdateEnable();
    void NotationChanged();
    void SetPageHeader(int AIndex, const String& AHeader);
    void UpdateHints();
    bool Validate();
    void LoadCaptions();
    void SetReadonly();
    bool ReadOnly() const { return FReadOnly; }
    bool CableNotation() const;
    void SetCableNotation(bool ACable);

    // Ok: read the fields, keep them for a new plan; the result is Cancel when read-only.
    void OkClick();
    void SaveDefaultsClick();
    void LoadDefaultsClick();
    void SelectIgnoredClick();
    void SubstClick();

    QTabWidget* PageControl;
    QPushButton* BtnOk;
    // The hidden test menu (only with "/TEST").
    QMenu* PopupMenuTest;
    QPushButton* BtnCancel;
    QToolButton* BtnLoadDefaults;
    QToolButton* BtnSaveDefaults;
    QToolButton* BtnLoadSystemDefaults;
    QStatusBar* StatusBar;

    QWidget* TabConn;
    QGroupBox* GroupNotation;
    QToolButton* BtnNotationOstrell;
    QToolButton* BtnNotationCableplan;
    QGroupBox* GroupBoxDocOf;
    QCheckBox* ChkExternal;
    QCheckBox* ChkInternal;
    TRadioGroup* RadioGroupOrientation;
    TRadioGroup* RadioGroupPlace;
    QCheckBox* ChkOnlyOncePerSignal;
    QCheckBox* ChkOnlyOncePerSignalShowSignalOnly;

    QWidget* TabCriterias;
    TFrameCriterias* FrameCriterias;
    QGroupBox* GroupIgnored;
    QListWidget* ListViewIgnored;
    QPushButton* BtnSelectIgnored;

    QWidget* TabPages;
    QTabWidget* PageControlPageHeaders;
    QComboBox* CmbPageheader1;
    QComboBox* CmbPageheader2;
    QToolButton* BtnBrowseHeader1;
    QToolButton* BtnBrowseHeader2;
    QCheckBox* ChkWithPageHeader;
    QGroupBox* GroupBoxCaption;
    TPlanMemCombobox* MemComboBoxExtHeadline;
    TPlanMemCombobox* MemComboBoxIntHeadline;
    TRadioGroup* RadioPlacementMethod;
    QCheckBox* CheckboxNewPage;
    QCheckBox* ChkSetPageRefDes;

    QWidget* TabSymbols;
    QGroupBox* GroupBoxSymbolTexts;
    QGroupBox* GroupBoxCalcSpaceForSymTexts;
    QCheckBox* ChkAsInProject;
    TSymbolTextFrame* SymbolTextFrame;
    QCheckBox* ChkBoxRotation;
    QCheckBox* ChkSymbolScaling;
    QCheckBox* ChkAllowTextManipulation;
    QCheckBox* ChkNoReferences;
    QGroupBox* GroupBoxTermSymbol;
    TPlanMemCombobox* MemComboBoxTermSymbol;
    QPushButton* BtnSubst;

    QWidget* TabWires;
    QGroupBox* GroupBoxWireInfo;
    QGroupBox* GroupBoxWireInfoExt;
    QGroupBox* GroupBoxWireInfoInt;
    QRadioButton* RadioWireInfoExtNone;
    QRadioButton* RadioWireInfoExtCable;
    QRadioButton* RadioWireInfoExtWireNo;
    QRadioButton* RadioWireInfoIntNone;
    QRadioButton* RadioWireInfoIntCable;
    QRadioButton* RadioWireInfoIntWireNo;

    QWidget* TabRefine;
    QGroupBox* GroupBoxRefineTab;
    TEditValid* EditHorMargin;
    TEditValid* EditTopMargin;
    TEditValid* EditBottomMargin;
    TEditValid* EditMinTermSpace;
    TEditValid* EditMinSymbolSpace;
    TEditValid* EditSpaceBtwTermRows;
    TEditValid* EditSpaceBtwCablesTP;
    TEditValid* EditHeadlineHeight;
    QCheckBox* ChkBoxDottedLines;

    QWidget* TabRefineCbl;
    QGroupBox* GroupboxRefineCbl;
    TEditValid* EditMarginL;
    TEditValid* EditMarginM;
    TEditValid* EditMarginN;
    TEditValid* EditMinSymbolSpaceCbl;
    TEditValid* EditSpaceBtwCablesCbl;
    TEditValid* EditSpaceSymToCableLine;
    QGroupBox* GroupLinesForCable;
    TComboboxValid* CmbLineWidthHorCableLines;
    TComboboxValid* CmbLineWidthVerCableLines;
    QCheckBox* ChkHorCablelineDotted;

protected:
    void mousePressEvent(QMouseEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    void BuildConnTab();
    void BuildCriteriasTab();
    void BuildPagesTab();
    void BuildSymbolsTab();
    void BuildWiresTab();
    void BuildRefineTabs();
    void ShowRefineTab(bool ACable);
    void SideClicked(QCheckBox* AClicked);

    TPlanWindowHost& FHost;
    TUpdateData FUpdateData;
    bool FReadOnly = false;
    std::unique_ptr<TStringList> FListOfAllTermRows;
    // The tab widget hides a page by removing it: where each goes back.
    int FRefineIndex = 0;
};

// The window transfers of the terminal configuration.
struct TTermWindowUIC {
    // Window → current configuration, which is then initialised.
    static void ReadConfig(TFormMain& AForm);
    // Current configuration → window, the choice lists first.
    static void UpdateUIFromConfig(TFormMain& AForm);
    // The choice lists of the terminal symbol and the headlines from the settings file.
    static void UpdateUINonConfig(TFormMain& AForm);
    static void SaveNonConfig();
};

} // namespace plan
