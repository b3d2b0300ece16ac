#pragma once

// The settings dialog: its Database tab chooses the module database setup, its table and the
// column of every role, and stores them in the settings file. Stored values take effect at the
// next start, so every apply asks the caller to restart the module.

#include "plugins/panel/core/DatabaseSetup.h"
#include "plugins/panel/core/ModuleDatabase.h"

#include "platform/rtl/Types.h"

#include <QDialog>
#include <QPoint>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QPushButton;
class QTabWidget;
class TMemIniFile;

namespace panel {

class TFormTessaro;

struct TFormSettingArgs {
    // The setup the module runs with.
    int SetupNumber = 1;
    TDataModule1* DM = nullptr;
    TConfigOption* Options = nullptr;
    String LanguageStr;
    std::function<String(int)> Text;
    String SettingsFile;
    String SystemFolder;
    String DatabaseFolder;
    String PositionsFile;
    // Messages are plain boxes under this caption.
    String Caption;
    // The file the program resolves a symbol name to (the name itself when it has none).
    std::function<String(const String&)> ResolveSymbol;
    // The [ShowingTexts] lines: the choices of a missing component function.
    QStringList ShowingTexts;
};

class TFormSetting : public QDialog {
public:
    TFormSetting(const TFormSettingArgs& args, QWidget* owner);
    ~TFormSetting() override;

    bool RequireRestart = false;
    // For the database check tab.
    int AtLeastSymbolSize = 0;
    std::vector<QStringList> ArrayStrGrid;
    QPoint SelectedCell{-1, -1};
    QTabWidget* Pages() const { return FPages; }

    void ComboBoxDatabasesChange();
    void ComboBoxTableNamesChange();
    void RoleListChange();
    void ButtonSelectDifferentDBClick();
    void ButtonApplyClick();
    void ButtonDiscardClick();

protected:
    void done(int result) override;

private:
    String T(int id) const { return FArgs.Text ? FArgs.Text(id) : String(); }
    void Say(const String& text);
    void BuildControls();
    void FillTableList(int setup);
    void FillRoleLists(const String& table);
    void ClearRoleLists();
    bool ConnectSetup(int setup);
    std::vector<int> ItemIndexes() const;
    void Remember();
    void UpdateButtonsForSetup();
    // The stored form of a role list's choice ("SameAsAutomation" for the host's entry).
    static String StoredText(const QComboBox* list);

    TFormSettingArgs FArgs;
    String TheLangStr;
    int BornId = 1;
    int DBSetupValue = 0;
    int DBTableName = -1;
    std::vector<int> RememberRecord;
    bool ChangeHappened = false;
    int RemComboDB = -1, RemComboTable = -1;
    bool SkipOnChange = false;
    std::unique_ptr<TMemIniFile> aInifile;
    // The connection the module had, put back when the dialog browsed others.
    TDatabaseSetting FBornSetting;
    bool FSwitched = false;
    bool FClosed = false;

    QTabWidget* FPages = nullptr;
    QComboBox* FDatabases = nullptr;
    QComboBox* FTables = nullptr;
    std::vector<QComboBox*> FRoles;
    QPushButton* FApply = nullptr;
    QPushButton* FDiscard = nullptr;
};

// Settings... of the form: true when the module must restart.
bool RunFormSetting(TFormTessaro& form);
// How the dialog is run: exec by default; tests drive the real dialog.
void SetSettingRunner(std::function<void(TFormSetting&)> runner);

} // namespace panel
