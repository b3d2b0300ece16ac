/*
 * Lets the user browse database setups, tables and role columns, and writes the choice to the
 * settings file. A new database reconnects the module's data module through ConnectSetup and
 * refills the tables, a new table refills the role lists, and Apply writes the whole choice at
 * once. RememberRecord, DBSetupValue and DBTableName hold the state the buttons are compared with,
 * while RemComboDB and RemComboTable hold the last index handled. The controls must be built
 * before they are filled, and done() puts the first connection back when no restart is required.
 */
#include "FormSetting.h"

#include "CheckDatabaseTab.h"

#include "PanelWidgets.h"

#include "FormTessaro.h"
#include "PanelDialogs.h"

#include "plugins/panel/core/PanelText.h"

#include "database/library/core/DBConnection.h"
#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace panel {

namespace {

const String CrLf = QStringLiteral("\r\n");

} // namespace

TFormSetting::TFormSetting(const TFormSettingArgs& args, QWidget* owner)
    : QDialog(owner), FArgs(args), TheLangStr(args.LanguageStr), BornId(args.SetupNumber),
      DBSetupValue(args.SetupNumber)
{
    setObjectName(QStringLiteral("FormSetting"));
    setWindowTitle(T(110));
    if (FArgs.Options)
        FBornSetting = FArgs.Options->DBSetting;
    BuildControls();
    // 1.
    FPages->setCurrentIndex(0);
    RequireRestart = false;
    // 3.
    if (!QFileInfo(FArgs.SettingsFile).isFile()) {
        // Without the settings file the dialog still opens, but with empty lists and a null
        // aInifile, which ConnectSetup, FillTableList and FillRoleLists test before they read from
        // it.
        Say(T(907) + CrLf + FArgs.SettingsFile);
        return;
    }
    aInifile = std::make_unique<TMemIniFile>(FArgs.SettingsFile);
    // 5.
    SkipOnChange = true;
    // Setup numbers start at 1 and list indexes at 0, so setup 3 selects index 2. A number beyond
    // the end of the list selects nothing, and then no tables are read either.
    FDatabases->addItems(ListDatabaseSetups(*aInifile, FArgs.SystemFolder));
    // 6.
    FDatabases->setCurrentIndex(BornId - 1 < FDatabases->count() ? BornId - 1 : -1);
    SkipOnChange = false;
    // 7: the module is connected to this setup already.
    if (FDatabases->currentIndex() >= 0)
        FillTableList(FDatabases->currentIndex() + 1);
    // 8.
    ChangeHappened = false;
    FApply->setEnabled(false);
    FDiscard->setEnabled(false);
    // What has just been read becomes the reference. UpdateButtonsForSetup enables Apply only when
    // the database or table index differs from these two values.
    DBSetupValue = FDatabases->currentIndex();
    DBTableName = FTables->currentIndex();
    Remember();
    RemComboDB = FDatabases->currentIndex();
    RemComboTable = FTables->currentIndex();
    // 9.
    if (!FArgs.PositionsFile.isEmpty())
        ReadFormPosition(this, KindPosition<TFormSetting>(), FArgs.PositionsFile,
                         TFormPositionBuild::Fixed);
}

TFormSetting::~TFormSetting() = default;

void TFormSetting::BuildControls()
{
    auto* root = new QVBoxLayout(this);
    FPages = NamedWidget<QTabWidget>(this, "PageControl");
    root->addWidget(FPages);
    auto* tab = NamedWidget<QWidget>(FPages, "TabSheetSettings");
    FPages->addTab(tab, T(529));
    TCheckDatabaseArgs check;
    check.DM = FArgs.DM;
    check.Options = FArgs.Options;
    check.Text = FArgs.Text;
    check.ResolveSymbol = FArgs.ResolveSymbol;
    check.Say = [this](const String& text) { Say(text); };
    check.LanguageStr = FArgs.LanguageStr;
    check.ShowingTexts = FArgs.ShowingTexts;
    check.Caption = FArgs.Caption;
    check.PositionsFile = FArgs.PositionsFile;
    // The check tab raises the same flag as Apply does, so one value written there is enough for
    // done() to show the restart message and for RunFormSetting to return true.
    check.ValueWritten = [this] { RequireRestart = true; };
    FPages->addTab(new TCheckDatabaseTab(std::move(check), FPages), T(561));
    auto* tabLayout = new QVBoxLayout(tab);
    auto* group = NamedWidget<QGroupBox>(tab, "GroupBoxSettings");
    group->setTitle(T(530));
    tabLayout->addWidget(group);
    auto* grid = new QGridLayout(group);
    auto* selected = NamedWidget<QLabel>(group, "LabelSelectedDatabase");
    selected->setText(T(531));
    FDatabases = NamedWidget<QComboBox>(group, "ComboBoxDatabases");
    auto* browse = NamedWidget<QPushButton>(group, "ButtonSelectDifferentDB");
    browse->setText(QStringLiteral("..."));
    grid->addWidget(selected, 0, 0);
    grid->addWidget(FDatabases, 0, 1, 1, 2);
    grid->addWidget(browse, 0, 3);
    auto* tableLabel = NamedWidget<QLabel>(group, "LabelTabelName");
    tableLabel->setText(T(532));
    FTables = NamedWidget<QComboBox>(group, "ComboBoxTableNames");
    grid->addWidget(tableLabel, 1, 0);
    grid->addWidget(FTables, 1, 1, 1, 3);
    const std::vector<TSetupRole>& roles = SetupRoles();
    // The roles fill two columns, the left one taking the extra role of an odd count. With 7 roles
    // half is 4, so role 5 goes to row 2 + 5 % 4 = 3 and to the right-hand pair, grid columns 2
    // and 3.
    const int half = static_cast<int>(roles.size() + 1) / 2;
    for (size_t i = 0; i < roles.size(); ++i) {
        const TSetupRole& role = roles[i];
        auto* label = NamedWidget<QLabel>(group, role.Label);
        label->setText(T(role.LabelText));
        String hint = T(role.HintText);
        hint.replace(QStringLiteral("%s"), QStringLiteral("\u00B0C"));
        label->setToolTip(hint);
        auto* list = NamedWidget<QComboBox>(group, role.List);
        list->setEditable(false);
        const int row = 2 + static_cast<int>(i) % half;
        const int column = static_cast<int>(i) < half ? 0 : 2;
        grid->addWidget(label, row, column);
        grid->addWidget(list, row, column + 1);
        FRoles.push_back(list);
        // The activated signal is sent for a user's choice, not for changes made in code, so
        // filling the lists does not run the handlers. Code that needs a handler has to call it,
        // as ButtonSelectDifferentDBClick does.
        connect(list, &QComboBox::activated, this, [this] { RoleListChange(); });
    }
    auto* buttons = new QHBoxLayout;
    FDiscard = NamedWidget<QPushButton>(tab, "ButtonDiscard");
    FDiscard->setText(T(716));
    FApply = NamedWidget<QPushButton>(tab, "ButtonApply");
    FApply->setText(T(717));
    FDiscard->setAutoDefault(false);
    FApply->setAutoDefault(false);
    if (FArgs.Options && FArgs.Options->SystemDataTrimButtons) {
        for (QPushButton* b : {FDiscard, FApply})
            b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 14);
        buttons->setSpacing(6);
    }
    buttons->addStretch(1);
    buttons->addWidget(FDiscard);
    buttons->addWidget(FApply);
    tabLayout->addLayout(buttons);
    connect(FDatabases, &QComboBox::activated, this, [this] { ComboBoxDatabasesChange(); });
    connect(FTables, &QComboBox::activated, this, [this] { ComboBoxTableNamesChange(); });
    connect(browse, &QPushButton::clicked, this, [this] { ButtonSelectDifferentDBClick(); });
    connect(FApply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });
    connect(FDiscard, &QPushButton::clicked, this, [this] { ButtonDiscardClick(); });
}

void TFormSetting::Say(const String& text)
{
    TPanelDialogs::Message(FArgs.Caption, text, this, QRect());
}

void TFormSetting::FillTableList(int setup)
{
    FTables->clear();
    QStringList names;
    if (TmrlDBConnection* c = FArgs.DM ? FArgs.DM->Connection() : nullptr) {
        TStringList list;
        // A failing query is treated like a database without tables: the names read so far are
        // dropped and the dialog stays usable.
        try {
            c->GetTableNames(&list);
        } catch (const std::exception&) {
            list.Clear();
        }
        for (int i = 0; i < list.Count(); ++i)
            names << list.Strings(i);
    }
    FTables->addItems(WithoutSystemTables(names));
    const String stored = aInifile ? ReadSetupTable(*aInifile, setup, TheLangStr) : String();
    // A combo box selects its first entry by itself when items are added to an empty one, so the
    // index is set even when the stored table is not found. The result is then -1 and the role
    // lists stay empty instead of showing the columns of an arbitrary table.
    FTables->setCurrentIndex(FTables->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ClearRoleLists();
    if (FTables->currentIndex() >= 0)
        FillRoleLists(FTables->currentText());
}

void TFormSetting::ClearRoleLists()
{
    for (QComboBox* list : FRoles)
        list->clear();
}

void TFormSetting::FillRoleLists(const String& table)
{
    QStringList columns;
    const String error =
        FArgs.DM ? FArgs.DM->GetDBColumnNames(table, columns) : QStringLiteral("No connection");
    if (!error.isEmpty()) {
        // Columns of the table shown before must not stay selectable under the new one. With no
        // choice left in the role lists, Apply refuses to write. The error text passes through
        // MaskConnectionString before it is shown.
        ClearRoleLists();
        Say(T(304) + CrLf + CrLf + MaskConnectionString(error));
        return;
    }
    const int setup = FDatabases->currentIndex() + 1;
    const std::vector<TSetupRole>& roles = SetupRoles();
    for (size_t i = 0; i < roles.size(); ++i) {
        QComboBox* list = FRoles[i];
        list->clear();
        // The host's own column shows as text 43 and is stored under its fixed name.
        if (roles[i].HostMapped)
            list->addItem(T(43), SameAsAutomationEntry);
        list->addItems(columns);
        const String stored =
            aInifile ? ReadRoleAssignment(*aInifile, setup, BornId, TheLangStr, roles[i])
                     : NotFoundText;
        // The host's entry takes index 0 of a host-mapped role and pushes the columns down by one:
        // a stored column found at 4 is selected at 5 there, and at 4 in the other lists. A stored
        // name that is no longer a column gives -1, which the user has to resolve before Apply
        // accepts the lists.
        int at = -1;
        if (roles[i].HostMapped && stored == SameAsAutomationEntry)
            at = 0;
        else if (const int found = static_cast<int>(columns.indexOf(stored)); found >= 0)
            at = found + (roles[i].HostMapped ? 1 : 0);
        list->setCurrentIndex(at);
    }
}

bool TFormSetting::ConnectSetup(int setup)
{
    if (!FArgs.DM || !FArgs.Options || !aInifile)
        return false;
    const TDatabaseSetting s =
        SetupConnection(*aInifile, setup, FDatabases->itemText(setup - 1), FArgs.SystemFolder);
    TDatabaseSetting& current = FArgs.Options->DBSetting;
    // Only these three fields change, the rest of the live setting stays. FSwitched is set before
    // the connection is tried, so done() also restores the old connection after a failed attempt.
    current.Provider = s.Provider;
    current.DataSource = s.DataSource;
    current.Params = s.Params;
    FSwitched = true;
    // The connection builder shows its own message (the string masked).
    return FArgs.DM->ConnectModuleDatabase();
}

std::vector<int> TFormSetting::ItemIndexes() const
{
    // The order is a rule: database, table, then the roles. RoleListChange skips the first two
    // entries to compare the roles alone.
    std::vector<int> indexes = {FDatabases->currentIndex(), FTables->currentIndex()};
    for (const QComboBox* list : FRoles)
        indexes.push_back(list->currentIndex());
    return indexes;
}

void TFormSetting::Remember()
{
    RememberRecord = ItemIndexes();
}

void TFormSetting::UpdateButtonsForSetup()
{
    FApply->setEnabled(FDatabases->currentIndex() != DBSetupValue ||
                       FTables->currentIndex() != DBTableName);
    FDiscard->setEnabled(false);
}

void TFormSetting::ComboBoxDatabasesChange()
{
    const int index = FDatabases->currentIndex();
    if (index == RemComboDB || SkipOnChange)
        return;
    if (index >= 0) {
        // The old tables go before the connection is tried, so a failed connection leaves both the
        // table list and the role lists empty.
        FTables->clear();
        if (ConnectSetup(index + 1))
            FillTableList(index + 1);
        else
            ClearRoleLists();
    }
    UpdateButtonsForSetup();
    RemComboDB = index;
    RemComboTable = FTables->currentIndex();
    Remember();
}

void TFormSetting::ComboBoxTableNamesChange()
{
    const int index = FTables->currentIndex();
    if (index == RemComboTable)
        return;
    UpdateButtonsForSetup();
    if (index >= 0)
        FillRoleLists(FTables->currentText());
    else
        ClearRoleLists();
    RemComboTable = index;
}

void TFormSetting::RoleListChange()
{
    const std::vector<int> now = ItemIndexes();
    // A choice changed and then changed back counts as no change, because the indexes are compared
    // with the remembered ones instead of noting that something was clicked.
    ChangeHappened =
        !std::equal(now.begin() + 2, now.end(), RememberRecord.begin() + 2, RememberRecord.end());
    FApply->setEnabled(ChangeHappened);
    FDiscard->setEnabled(ChangeHappened);
}

void TFormSetting::ButtonSelectDifferentDBClick()
{
    const String filter = T(44) + u'|' + T(2500);
    const String file =
        TPanelDialogs::FileName(false, filter, FArgs.DatabaseFolder, String(), this);
    if (file.isEmpty() || file.compare(FDatabases->currentText(), Qt::CaseInsensitive) == 0)
        return;
    FDatabases->addItem(file);
    FDatabases->setCurrentIndex(FDatabases->count() - 1);
    // Makes the handler below run in full: it returns early when the index equals RemComboDB, and
    // the selection made in code above sends no signal of its own.
    RemComboDB = -1;
    FTables->clear();
    ComboBoxDatabasesChange();
}

String TFormSetting::StoredText(const QComboBox* list)
{
    // Only the host's entry carries item data, the fixed name that goes into the file. Its visible
    // text depends on the language and must not be stored.
    const QVariant data = list->currentData();
    return data.isValid() ? data.toString() : list->currentText();
}

void TFormSetting::ButtonApplyClick()
{
    // Each role needs a column. One list without a choice stops the apply before the flag is
    // raised or anything is written.
    for (const QComboBox* list : FRoles)
        if (list->currentIndex() < 0) {
            Say(T(208));
            return;
        }
    RequireRestart = true;
    QStringList columns;
    // FRoles was filled in the order of SetupRoles(), so the columns handed to WriteDatabaseSetup
    // are in that order too.
    for (const QComboBox* list : FRoles)
        columns << StoredText(list);
    try {
        WriteDatabaseSetup(*aInifile, FDatabases->currentIndex() + 1, FDatabases->currentText(),
                           FTables->currentText(), TheLangStr, columns);
    } catch (const std::exception&) {
        Say(T(908) + CrLf + FArgs.SettingsFile);
    }
    ChangeHappened = false;
    DBSetupValue = FDatabases->currentIndex();
    DBTableName = FTables->currentIndex();
    FApply->setEnabled(false);
    FDiscard->setEnabled(false);
    Remember();
}

void TFormSetting::ButtonDiscardClick()
{
    // Forces the table handler past its early return, so that it reads the stored role columns
    // again and drops the unsaved choices. The chosen table itself is kept, which is why Apply may
    // stay enabled.
    RemComboTable = -1;
    ComboBoxTableNamesChange();
    ChangeHappened = false;
    FDiscard->setEnabled(false);
    FApply->setEnabled(FDatabases->currentIndex() != DBSetupValue ||
                       FTables->currentIndex() != DBTableName);
    Remember();
}

void TFormSetting::done(int result)
{
    // The message, the reconnection and the storing of the position happen once, even if done() is
    // called again. After an apply the old connection is not put back, since the module is to be
    // restarted.
    if (!FClosed) {
        FClosed = true;
        if (RequireRestart) {
            Say(T(209));
        } else if (FSwitched && FArgs.DM && FArgs.Options) {
            // Back to the setup the module runs with.
            FArgs.Options->DBSetting = FBornSetting;
            FArgs.DM->ConnectModuleDatabase();
        }
        aInifile.reset();
        if (!FArgs.PositionsFile.isEmpty())
            WriteFormPosition(this, KindPosition<TFormSetting>(), FArgs.PositionsFile);
    }
    QDialog::done(result);
}

namespace {

std::function<void(TFormSetting&)>& SettingRunner()
{
    static std::function<void(TFormSetting&)> runner;
    return runner;
}

} // namespace

bool RunFormSetting(TFormTessaro& form)
{
    TFormSettingArgs args;
    args.SetupNumber = form.Options() ? form.Options()->SystemUseDBSetupNumber : 1;
    args.DM = form.DM();
    args.Options = form.Options();
    args.LanguageStr = form.LanguageStr();
    args.Text = [&form](int id) { return form.GetLanguageText(id); };
    args.SettingsFile = form.SettingsFile();
    args.SystemFolder = form.ProgramFolder();
    args.DatabaseFolder = form.Host() ? form.Host()->DatabaseFolder() : String();
    args.PositionsFile = form.PositionsFile();
    args.Caption = form.Options() ? form.Options()->SystemDataProgramTitle : String();
    args.ShowingTexts = form.TranslationStringList();
    if (const auto app =
            form.Host() ? form.Host()->Application() : kvn::KvnPtr<kvn::IKvnApplication>())
        args.ResolveSymbol = [app](const String& name) {
            // The application pointer is captured by value and so is held as long as the function
            // lives. Without a host application ResolveSymbol stays empty.
            const auto prefs = kvn::safe::IKvnApplication(app).Get_Preferences();
            return kvn::safe::IKvnSymbolFolderAliases(
                       kvn::safe::IKvnApplicationPreferences(prefs).Get_SymbolFolderAliases())
                .GetFullFileName(name, {});
        };
    TFormSetting dialog(args, &form);
    if (SettingRunner())
        SettingRunner()(dialog);
    else
        dialog.exec();
    return dialog.RequireRestart;
}

void SetSettingRunner(std::function<void(TFormSetting&)> runner)
{
    SettingRunner() = std::move(runner);
}

} // namespace panel
