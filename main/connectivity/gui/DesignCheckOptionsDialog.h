#pragma once

// The design-check options dialog: which kinds run on demand, which are checked online, whether
// online checking is on, and the symbol classes of the symbol-text kinds.

#include "connectivity/DesignCheckTypes.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TDefsObject;
class TDrawing;

// How the dialog lists a kind: its class (true: design error), whether it can be checked
// online, its group, its caption and for which OEM types it is listed.
struct TDesignCheckKindInfo {
    TDesignCheckKind Kind;
    bool Error;
    bool Online;
    int Group;
    Word Caption;
    enum TShown {
        All,
        Standard,
        Oem1
    } Shown;
};
// The listed kinds in list order.
const std::vector<TDesignCheckKindInfo>& DesignCheckKindInfos();
bool CanCheckOnline(TDesignCheckKind AKind);
// The listed kinds of design errors: what the dialog's switch of all design errors checks.
TDesignCheckKinds ListedErrorKinds();
// The options of the check on demand from the settings; while nothing was ever saved, the
// listed design errors run (no kinds at all would find nothing).
TDesignCheckOptions SettingsCheckOptions(TDefsObject& ADefs);

class TFormDesignCheckOptions : public QDialog {
    Q_OBJECT
public:
    explicit TFormDesignCheckOptions(QWidget* AParent = nullptr);
    ~TFormDesignCheckOptions() override;

    TDesignCheckOptions DesignCheckOptions() const { return FOptions; }
    void SetDesignCheckOptions(const TDesignCheckOptions& AValue);
    // Only the kinds of ATarget are written: the listed kinds marked online.
    void GetDesignCheckOnlineOptions(TDesignCheckOptions& ATarget) const;
    void SetDesignCheckOnlineOptions(const TDesignCheckOptions& AValue);
    // False and no effect for a kind that is not listed or cannot be checked online.
    bool ChecksOnline(TDesignCheckKind AKind) const;
    void SetChecksOnline(TDesignCheckKind AKind, bool AValue);
    void OpenGroupsWithChecks();

    // The controls by their given names.
    QTreeWidget* ListViewChecks = nullptr;
    QCheckBox* ChkErrors = nullptr;
    QCheckBox* ChkWarnings = nullptr;
    QWidget* PanelBottom = nullptr;
    QStackedWidget* PageControlItemSettings = nullptr;
    QWidget* TabMaxWires = nullptr;
    QWidget* TabMaxLasker = nullptr;
    QWidget* TabExclSymbolTypes = nullptr;
    QLineEdit* LabEditMaxWires = nullptr;
    QLineEdit* LabEditMaxJumpers = nullptr;
    QCheckBox* ChkWirenumbers = nullptr;
    QCheckBox* ChkCables = nullptr;
    QCheckBox* ChkTerminals = nullptr;
    QCheckBox* ChkOtherSymbols = nullptr;
    QCheckBox* ChkOnlineChecking = nullptr;

    // The kind of each list item by item order.
    const std::vector<TDesignCheckKind>& DesignChecks() const { return FDesignChecks; }
    QTreeWidgetItem* ItemOf(TDesignCheckKind AKind) const;
    // What a click does on a symbol-type box and on a master switch.
    void SymbolTypeClick(QCheckBox* ABox);
    void MasterSwitchClick(bool AErrors);

private:
    void FillList();
    void UpdateSettingsPanel();
    void UpdateMasterSwitches();
    void ItemChanged(QTreeWidgetItem* AItem, int AColumn);
    void UpdateOnlineColumn();
    TDesignCheckKind SelectedKind(bool& AFound) const;

    std::vector<TDesignCheckKind> FDesignChecks;
    std::vector<QTreeWidgetItem*> FItems;
    TDesignCheckOptions FOptions;
    bool FUpdating = false;
};

// Shows the dialog modally. Only on OK are AOptions, AOnlineOptions (a copy of AOptions with the
// online kinds) and AOnlineOn written; true then.
bool ShowDesignCheckOptionsDialog(TDrawing* ADrawing, TDesignCheckOptions& AOptions,
                                  TDesignCheckOptions& AOnlineOptions, bool& AOnlineOn);
