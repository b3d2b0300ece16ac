#pragma once

// The database page: the component database on or off, its source and field mapping, the
// update from the database, which database fields project files store and exclude, and the
// lock of the project's component database.

#include "options/OptionsDialog.h"
#include "options/RadioGroup.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// A database field offered in the exclusion list.
struct TDBFieldChoice {
    String Name;
    // 1 excluded, 2 not a field of the table, 4 mapped in the set-up, 8 used by the project.
    int Flags = 0;
};
// The field names of the exclusion list: with the database on the table's fields, the excluded
// names, the mapped ones and those the project uses; off, the excluded names only. Blank names
// are skipped; a name is listed once (any case).
QList<TDBFieldChoice> DBExclusionChoices(bool ADatabaseOn, const QStringList& ATableFields,
                                         const QStringList& AExcluded, const QStringList& AMapped,
                                         const QStringList& AProjectUsed);

// The check list of the fields to exclude: true on OK with AChecked the excluded names in list
// order. The object lists register it; absent, the exclusion button is disabled.
using TDBFieldSaveDialog =
    std::function<bool(const QList<TDBFieldChoice>& AChoices, QStringList& AChecked)>;
void SetDBFieldSaveDialog(TDBFieldSaveDialog ADialog);
bool HasDBFieldSaveDialog();

class TDatabasePage : public TOptionsPage {
public:
    QWidget* Create(TOptionsDialog& ADialog) override;
    void LoadResourceStrings(TOptionsDialog& ADialog) override;
    void Init(TOptionsDialog& ADialog) override;
    void Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog) override;

    QGroupBox* BdOnLabel = nullptr;
    QRadioButton* DataBaseOn = nullptr;
    QRadioButton* DataBaseOff = nullptr;
    QLabel* DbFileTitleLabel = nullptr;
    QLabel* DbFileLabel = nullptr;
    QPushButton* DbFileButton = nullptr;
    QPushButton* DBSetupButton = nullptr;
    QGroupBox* UpdateFromDbGrp = nullptr;
    QCheckBox* UpdateFromDBChk = nullptr;
    QPushButton* UpDateFromDBBtn = nullptr;
    TRadioGroup* DBInProFileGrp = nullptr;
    QPushButton* ExclDBBtn = nullptr;
    QGroupBox* ProjectDBGrp = nullptr;
    QCheckBox* ChkLockProjectDatabase = nullptr;

    void DataBaseOnClick();
    void DbFileButtonClick();
    void DBSetupButtonClick();
    void UpDateFromDBBtnClick();
    void ExclDBBtnClick();

private:
    void UpdateEnabling();
    TOptionsDialog* FDialog = nullptr;
};
