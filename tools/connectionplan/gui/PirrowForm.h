#pragma once
// The connection plan's settings window: the current connection plan configuration on five tabs,
// stored on OK in Pirrow.ini for a new plan or on the plan's first page for an existing one.

#include "tools/plans/gui/PlanWindows.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class TFrameCriterias;

namespace connplan {

// The names the ignore list offers; asked once per window, on first need.
using TComponentNames = std::function<QStringList()>;

class TFormMain : public QDialog, public plan::IFormConfigPlan {
    Q_OBJECT
public:
    // The controls show the current configuration (loaded from Pirrow.ini when it is not yet).
    TFormMain(plan::TPlanWindowHost& AHost, TComponentNames AComponents,
              QWidget* AParent = nullptr);
    ~TFormMain() override;

    // "Config=NIL not allowed" without a configuration.
    int ShowConfigForm(const String& ACaption, bool AReadOnly, const plan::TUpdateData& AUpdateData,
                       plan::TCommonConfig* AConfig) override;

    void UpdateEnable();
    // Selects AHeader among the program's headers: a path as it stands, a bare name by the
    // entries' file names, both without regard to case; one not found is added.
    void SetPageHeader(QComboBox* ABox, const String& AHeader);
    void SetReadonly();
    bool ReadOnly() const { return FReadOnly; }

    // The window into the configuration, the terminal symbols kept, then stored: Pirrow.ini for
    // a new plan, the plan's first page for an existing one.
    void OkClick();
    // The window as it stands into the configuration, then into Pirrow.ini.
    void SaveAsDefaultClick();
    void LoadDefaultsClick();
    void LoadSystemDefaultsClick();
    void SelectDeselectIgnoredClick();

    QTabWidget* PageControl;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;
    QToolButton* BtnLoadDefaults;
    QToolButton* BtnSaveAsDefault;
    QToolButton* BtnLoadSystemDefaults;
    QStatusBar* StatusBar1;

    QWidget* TabConnections;
    QGroupBox* GrpOrientation;
    QToolButton* BtnColumns;
    QToolButton* BtnOneColumn;
    QToolButton* BtnRows;
    QCheckBox* ChkIncludeNotConnectedComponents;
    QCheckBox* ChkTerminalsOnly;

    QWidget* TabCriteria;
    TFrameCriterias* FrameCriterias;
    QGroupBox* GroupIgnoreList;
    QListWidget* ListViewIgnored;
    QPushButton* BtnSelectDeselectIgnored;

    QWidget* TabPages;
    QTabWidget* PageControlPageHeaders;
    QComboBox* CmbPageheader1;
    QComboBox* CmbPageheader2;
    QToolButton* BtnBrowsePageHeader1;
    QToolButton* BtnBrowsePageHeader2;
    QCheckBox* ChkWithPageHeader;
    QCheckBox* ChkSetPageRefDes;

    QWidget* TabSymbols;
    QGroupBox* GrpTerminalSymbol;
    plan::TPlanMemCombobox* CmbTermSymbol;
    QGroupBox* GrpBlackboxSymbol;
    QCheckBox* ChkSymbolFromDatabase;
    QLabel* LabelDBSymbolField;
    QLineEdit* EditDBSymbolField;
    QCheckBox* ChkConnectionsFromDatabase;
    QCheckBox* ChkDBPinPosition;

    QWidget* TabWires;
    QGroupBox* GrpTextOnWires;
    QCheckBox* ChkShowWireNo;
    QCheckBox* ChkShowPageRef;
    QCheckBox* ChkShowOwnPinName;
    QLabel* LabelOwnPinName;
    QLineEdit* EditOwnPinName;
    QCheckBox* ChkLADName;
    QCheckBox* ChkLADType;
    QCheckBox* ChkLADArticle;
    QCheckBox* ChkLADFunction;
    QLabel* LabelConnLineLength;
    QLineEdit* EditConnLineLength;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

private:
    void BuildConnectionsTab();
    void BuildCriteriaTab();
    void BuildPagesTab();
    void BuildSymbolsTab();
    void BuildWiresTab();
    void LoadCaptions();
    bool ExistingPlan() const { return FUpdateData.FFirstPageExistingPlan != -1; }

    plan::TPlanWindowHost& FHost;
    TComponentNames FComponentSource;
    plan::TUpdateData FUpdateData;
    bool FReadOnly = false;
    std::unique_ptr<TStringList> FAllComponents;
};

// The ignore list through the two-list window: the ignored names and the others of AAll in AAll's
// order, ignored names AAll lacks appended with a mark; on OK the list shows the ignored side.
void SelectIgnoredComponents(const TStringList& AAll, QListWidget* AIgnored);

// The line length box in millimetres, the locale's decimal form: ×1000 truncated, 10 mm when it
// is no number; ERangeError beyond 32 bits.
int32_t ConnLineLengthValue(const String& AText);

// The window transfers of the connection plan configuration.
struct TWindowUIC {
    // Window → current configuration, which is then initialized.
    static void ReadConfig(TFormMain& AForm);
    // Current configuration → window, the terminal symbols' list first.
    static void UpdateUIFromConfig(TFormMain& AForm);
    // The terminal symbols' list from "TermSymbolList" (default "03-02-03,P_Term").
    static void UpdateUINonConfig(TFormMain& AForm);
    // The terminal symbols' list into "TermSymbolList".
    static void SaveNonConfig(TFormMain& AForm);
};

} // namespace connplan
