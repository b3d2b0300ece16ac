#pragma once
// The cable plan's settings window: the current cable configuration on five tabs, copied back on
// OK; read-only for a plan that is only updated.

#include "PlanWindows.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class TComboboxValid;
class TEditValid;
class TFrameCriterias;
class TSymbolTextFrame;

namespace plan {

class TFormMainCable : public QDialog, public IFormConfigPlan {
    Q_OBJECT
public:
    // The controls show the current cable configuration (loaded from the settings file when it
    // is not yet).
    explicit TFormMainCable(TPlanWindowHost& AHost, QWidget* AParent = nullptr);
    ~TFormMainCable() override;

    // "Config=NIL not allowed" without a configuration, EInvalidCast for one of another kind.
    int ShowConfigForm(const String& ACaption, bool AReadOnly, const TUpdateData& AUpdateData,
                       TCommonConfig* AConfig) override;

    void UpdateEnable();
    void SetPageHeader(int AIndex, const String& AHeader);
    void SetLanguageTexts();
    void SetReadonly();
    bool ReadOnly() const { return FReadOnly; }
    // Every validated field, then the line-width boxes; the first wrong field takes the focus.
    bool ValidateFields();

    void OkClick();
    void SaveDefaultsClick();
    void LoadDefaultsClick();
    void LoadSystemDefaultsClick();
    void SelectIgnoredClick();
    void SymbolSubstClick();
    // The home folder's "CblPlan.INI".
    static String GetInifilename();

    QTabWidget* PageControl;
    QPushButton* BtnOk;
    // The hidden test menu (only with "/TEST").
    QMenu* PopupMenuTest;
    QPushButton* BtnCancel;
    QToolButton* BtnLoadDefaults;
    QToolButton* BtnSaveDefaults;
    QToolButton* BtnLoadSystemDefaults;

    QWidget* TabConn;
    TRadioGroup* RadioGroupOrientation;
    TRadioGroup* RadioGroupPlace;
    QGroupBox* GroupDocOf;
    QCheckBox* ChkFromSide;
    QCheckBox* ChkToSide;
    QComboBox* CmbSortOrder;
    QCheckBox* ChkSortWithinSymbol;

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
    QCheckBox* ChkNewPage;
    QCheckBox* ChkSetPageRefDes;

    QWidget* TabSymbols;
    QGroupBox* GroupBoxSymbolTexts;
    QGroupBox* GroupBoxCalcSpaceForSymTexts;
    QCheckBox* ChkAsInProject;
    TSymbolTextFrame* SymbolTextFrame;
    QCheckBox* ChkBoxRotation;
    QCheckBox* ChkScaling;
    QCheckBox* ChkAllowTextManipulation;
    QCheckBox* ChkNoReferences;
    QGroupBox* GroupBoxTermSymbol;
    QCheckBox* ChkUseAltTermSymbol;
    TPlanMemCombobox* CmbTermSymbol;
    QPushButton* BtnSymbolSubst;
    QCheckBox* ChkShowWireNo;

    QWidget* TabRefine;
    TEditValid* EditMinSymbolSpace;
    TEditValid* EditHorMargin;
    TEditValid* EditTopMargin;
    TEditValid* EditBottomMargin;
    TEditValid* EditSpaceSymToCableLine;
    TEditValid* EditSpaceBtwCables;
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
    void BuildRefineTab();
    void SideClicked(QCheckBox* AClicked);

    TPlanWindowHost& FHost;
    bool FUpdateMode = false;
    TUpdateData FUpdateData;
    bool FReadOnly = false;
    bool FConfirmed = false;
    std::unique_ptr<TStringList> AllKvnCablesSorted;
};

// The window transfers of the cable configuration.
struct TCableWindowUIC {
    // Window → current configuration, which is then initialised.
    static void ReadConfig(TFormMainCable& AForm);
    static void UpdateUIFromConfig(TFormMainCable& AForm);
    // The terminal-symbol list from the settings file's "TermSymbolList".
    static void UpdateUINonConfig(TFormMainCable& AForm);
    static void SaveNonConfig();
    // The sort list's entries for the stored orders 2, 0 and 5.
    static int SortEntryOfOrder(int AOrder);
    static int SortOrderOfEntry(int AEntry);
};

} // namespace plan
