#pragma once

// The set-up of the automatic grouping of terminal rows: five user settings, read when the
// dialog opens and written whenever it closes.

#include "uikit/DialogBase.h"
#include "wizard/TerminalRowModel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormTerminalRowAutoGroupSetup : public TMrlDialog {
    Q_OBJECT
public:
    explicit TFormTerminalRowAutoGroupSetup(QWidget* AOwner);
    void LoadSettings();
    void SaveSettings();

    QGroupBox* GroupBoxAutoGroupRules;
    QCheckBox* ChkAlfaNumSort;
    QCheckBox* ChkDifferendTermNosEqualsDifferendComponents;
    QCheckBox* ChkSameTermNoEqualsSameComponent;
    QCheckBox* ChkLayeringUsingDB;
    QCheckBox* ChkLayered;
    QLineEdit* EditNumberOfLayersPrComponent;
    QLabel* LabelLayer;
    QPushButton* BtnClose;
};

// Opens the dialog modally over AOwner; the settings are written however it is closed.
void ShowAutoGroupSetup(QWidget* AOwner);
// The stored settings as the model takes them.
TAutoGroupSettings StoredAutoGroupSettings();
