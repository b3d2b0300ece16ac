/*
 * Builds the database page, fills it from the global settings and the open project, and writes the
 * choices back. The on/off buttons, the source button and the set-up button take effect at once
 * and tell the host, while the update check box, the project file choice and the lock wait for Ok.
 * Create has to run before the other page methods, since they use its widgets. The state shared
 * beyond the page is the process-wide database flag and the registered exclusion dialog.
 */
#include "options/DatabasePage.h"

#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DBUpdateDialog.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "options/OptionsHost.h"
#include "platform/rtl/Classes.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace kvndbdlg;

namespace {

// Empty until SetDBFieldSaveDialog is called; Init and ExclDBBtnClick both test for that.
TDBFieldSaveDialog GFieldSaveDialog;
// The bit of kk_DBCheckOptions that the check box stands for. The other bits of that setting must
// survive when this one changes.
constexpr Integer UpdateFromDBBit = 0x8000;

void SetDatabaseOnFlag(bool AOn)
{
    SettingsProcessState().DatabaseOnFlag = AOn;
}

// The hourglass while the library switches; restored also when it fails.
struct TWaitCursor {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; tying them to a
    // scope covers early returns as well.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The list starts in table order, followed by excluded and then project names the table lacks. For
// example, table Art and Price, excluded price and Old, mapped ART and used Extra give Art 4,
// Price 1, Old 3 and Extra 10. The first spelling met is the one shown.
QList<TDBFieldChoice> DBExclusionChoices(bool ADatabaseOn, const QStringList& ATableFields,
                                         const QStringList& AExcluded, const QStringList& AMapped,
                                         const QStringList& AProjectUsed)
{
    QList<TDBFieldChoice> List;
    // The pointer leads into List and is good only until the next append, so Mark uses it at once.
    auto Find = [&List](const String& AName) -> TDBFieldChoice* {
        for (TDBFieldChoice& C : List)
            if (C.Name.compare(AName, Qt::CaseInsensitive) == 0)
                return &C;
        return nullptr;
    };
    // AFlag is added to a name already listed; AAbsentFlags is the full value for a new one. A
    // name that is absent and not to be added is passed over.
    auto Mark = [&](const String& AName, int AFlag, bool AAddAbsent, int AAbsentFlags) {
        const String Name = AName.trimmed();
        if (Name.isEmpty())
            return;
        if (TDBFieldChoice* C = Find(Name))
            C->Flags |= AFlag;
        else if (AAddAbsent)
            List.append({Name, AAbsentFlags});
    };
    // Flag 0 adds the field without marking it, and a repeated field changes nothing.
    if (ADatabaseOn)
        for (const String& F : ATableFields)
            Mark(F, 0, true, 0);
    // With the database off there is no table to compare with, so the "not a field" bit is left
    // out.
    for (const String& E : AExcluded)
        Mark(E, 1, true, ADatabaseOn ? 1 | 2 : 1);
    if (!ADatabaseOn)
        return List;
    // Mapped names only mark what is listed already, whereas names used by the project are added
    // below even when the table lacks them. This order lets a name collect several bits: one
    // excluded, absent and used ends at 1 + 2 + 8 = 11.
    for (const String& M : AMapped)
        Mark(M, 4, false, 0);
    for (const String& U : AProjectUsed)
        Mark(U, 8, true, 2 | 8);
    return List;
}

void SetDBFieldSaveDialog(TDBFieldSaveDialog ADialog)
{
    // A later call replaces the earlier dialog, and an empty function takes it away again.
    GFieldSaveDialog = std::move(ADialog);
}

bool HasDBFieldSaveDialog()
{
    return bool(GFieldSaveDialog);
}

QWidget* TDatabasePage::Create(TOptionsDialog& ADialog)
{
    FDialog = &ADialog;
    // The sheet has no parent yet and goes to the caller. The widgets below become its children
    // and are deleted with it, so the member pointers are good only as long as the sheet lives.
    auto* Sheet = new QWidget;
    Sheet->setObjectName(QStringLiteral("TabSheet7"));
    auto* Layout = new QVBoxLayout(Sheet);
    BdOnLabel = new QGroupBox(Sheet);
    auto* OnOff = new QHBoxLayout(BdOnLabel);
    DataBaseOn = new QRadioButton(BdOnLabel);
    DataBaseOff = new QRadioButton(BdOnLabel);
    DataBaseOn->setObjectName(QStringLiteral("DataBaseOn"));
    DataBaseOff->setObjectName(QStringLiteral("DataBaseOff"));
    OnOff->addWidget(DataBaseOn);
    OnOff->addWidget(DataBaseOff);
    OnOff->addStretch(1);
    Layout->addWidget(BdOnLabel);
    auto* Source = new QGridLayout;
    DbFileTitleLabel = new QLabel(Sheet);
    DbFileLabel = new QLabel(Sheet);
    DbFileLabel->setObjectName(QStringLiteral("DbFileLabel"));
    DbFileButton = new QPushButton(Sheet);
    DbFileButton->setObjectName(QStringLiteral("DbFileButton"));
    DBSetupButton = new QPushButton(Sheet);
    Source->addWidget(DbFileTitleLabel, 0, 0);
    Source->addWidget(DbFileLabel, 0, 1);
    Source->addWidget(DbFileButton, 1, 0);
    Source->addWidget(DBSetupButton, 1, 1);
    Layout->addLayout(Source);
    UpdateFromDbGrp = new QGroupBox(Sheet);
    auto* Update = new QHBoxLayout(UpdateFromDbGrp);
    UpdateFromDBChk = new QCheckBox(UpdateFromDbGrp);
    UpdateFromDBChk->setObjectName(QStringLiteral("UpdateFromDBChk"));
    UpDateFromDBBtn = new QPushButton(UpdateFromDbGrp);
    Update->addWidget(UpdateFromDBChk);
    Update->addWidget(UpDateFromDBBtn);
    Layout->addWidget(UpdateFromDbGrp);
    DBInProFileGrp = new TRadioGroup("DBInProFileGrp", 4, Sheet);
    Layout->addWidget(DBInProFileGrp);
    ExclDBBtn = new QPushButton(Sheet);
    ExclDBBtn->setObjectName(QStringLiteral("ExclDBBtn"));
    Layout->addWidget(ExclDBBtn, 0, Qt::AlignLeft);
    ProjectDBGrp = new QGroupBox(Sheet);
    auto* Lock = new QVBoxLayout(ProjectDBGrp);
    ChkLockProjectDatabase = new QCheckBox(ProjectDBGrp);
    ChkLockProjectDatabase->setObjectName(QStringLiteral("ChkLockProjectDatabase"));
    Lock->addWidget(ChkLockProjectDatabase);
    Layout->addWidget(ProjectDBGrp);
    Layout->addStretch(1);

    // The clicked signal comes from the user and not from setChecked, so Init and the handlers can
    // set the buttons without starting a switch. The sheet is the context object, which ends the
    // connections when it is destroyed; until then the captured page must exist.
    for (QRadioButton* B : {DataBaseOn, DataBaseOff})
        QObject::connect(B, &QRadioButton::clicked, Sheet, [this] { DataBaseOnClick(); });
    QObject::connect(DbFileButton, &QPushButton::clicked, Sheet, [this] { DbFileButtonClick(); });
    QObject::connect(DBSetupButton, &QPushButton::clicked, Sheet, [this] { DBSetupButtonClick(); });
    QObject::connect(UpdateFromDBChk, &QCheckBox::clicked, Sheet, [this] { UpdateEnabling(); });
    QObject::connect(UpDateFromDBBtn, &QPushButton::clicked, Sheet,
                     [this] { UpDateFromDBBtnClick(); });
    QObject::connect(ExclDBBtn, &QPushButton::clicked, Sheet, [this] { ExclDBBtnClick(); });
    return Sheet;
}

void TDatabasePage::LoadResourceStrings(TOptionsDialog& ADialog)
{
    BdOnLabel->setTitle(GetLanguageTextNoHotkey(252));
    DataBaseOn->setText(GetLanguageText(588));
    DataBaseOff->setText(GetLanguageText(589));
    DbFileTitleLabel->setText(GetLanguageText(587));
    DbFileButton->setText(GetLanguageText(590));
    DBSetupButton->setText(GetLanguageText(1042));
    UpdateFromDbGrp->setTitle(GetLanguageText(2273));
    UpdateFromDBChk->setText(GetLanguageText(2274));
    UpDateFromDBBtn->setText(GetLanguageText(558));
    DBInProFileGrp->setTitle(GetLanguageText(2626));
    // The item order matters: Init and Ok use the item index directly as the value of
    // kk_DBFieldsInPro.
    const Word Items[4] = {6, 2627, 2628, 2629};
    for (int I = 0; I < 4; ++I)
        DBInProFileGrp->SetItemText(I, GetLanguageText(Items[I]));
    ExclDBBtn->setText(GetLanguageText(2630));
    ProjectDBGrp->setTitle(GetLanguageText(2650));
    ChkLockProjectDatabase->setText(GetLanguageText(2733));
    ChkLockProjectDatabase->setToolTip(GetLanguageText(2734));
}

void TDatabasePage::UpdateEnabling()
{
    // Asks for the database state and not for the radio button, so the handlers settle the flag
    // before they call this.
    const bool On = IsDatabaseOn();
    UpdateFromDBChk->setEnabled(On);
    UpDateFromDBBtn->setEnabled(On && UpdateFromDBChk->isChecked());
}

void TDatabasePage::Init(TOptionsDialog& ADialog)
{
    TDefsObject& S = *Defs();
    (IsDatabaseOn() ? DataBaseOn : DataBaseOff)->setChecked(true);
    UpdateFromDBChk->setChecked((S.GetInt(kk_DBCheckOptions) & UpdateFromDBBit) != 0);
    UpdateEnabling();
    DbFileLabel->setText(IsDatabaseLibraryLoaded() ? GetDBAliasAndTableName() : String());
    // A stored value outside the four items is shown as the nearest one, for example 7 as 3, and
    // Ok then stores the shown value.
    DBInProFileGrp->SetItemIndex(
        int(qBound<Int64>(Int64(0), S.GetInt(kk_DBFieldsInPro), Int64(3))));
    DBInProFileGrp->setEnabled(!S.Locked(kk_DBFieldsInPro));
    TDrawing* Project = ADialog.Drawing();
    // The lock belongs to a project, so without one the group is hidden and Ok skips it.
    ProjectDBGrp->setVisible(Project != nullptr);
    if (Project)
        ChkLockProjectDatabase->setChecked(Project->LockProjectDb());
    DBSetupButton->setEnabled(!ADialog.DesignSymbol() && CheckSettingsWritable(false));
    ExclDBBtn->setEnabled(HasDBFieldSaveDialog());
}

void TDatabasePage::DataBaseOnClick()
{
    TWaitCursor Wait;
    // The old state is taken before the flag is overwritten. Comparing the two tells a real switch
    // from a click on the button already chosen, which switches nothing but still informs the
    // host.
    const bool Old = IsDatabaseOn();
    const bool New = DataBaseOn->isChecked();
    SetDatabaseOnFlag(New);
    IOptionsHost* Host = OptionsHost();
    if (Old && !New) {
        // SetDatabaseOn returns the state to record, and that result replaces the requested one
        // set above.
        SetDatabaseOnFlag(SetDatabaseOn(false));
    } else if (!Old && New) {
        // A loaded library is only switched on; otherwise opening is left to the host. The label
        // is read afresh after either way.
        if (IsDatabaseLibraryLoaded()) {
            SetDatabaseOnFlag(SetDatabaseOn(true));
            if (IsDatabaseOn() && Defs()->GetBool(kk_FlatButtons))
                SetDBDlgFlatStyle(true);
        } else if (Host) {
            Host->OpenDatabase();
        }
        DbFileLabel->setText(IsDatabaseLibraryLoaded() ? GetDBAliasAndTableName() : String());
        // Nothing chosen yet: On means choosing one.
        if (!IsDatabaseOn() && IsDatabaseLibraryLoaded() && GetDBAliasAndTableName().isEmpty()) {
            // That handler sets the flag, informs the host and updates the enabling itself, hence
            // the return: going on would inform the host a second time.
            DbFileButtonClick();
            return;
        }
    }
    UpdateEnabling();
    if (Host)
        Host->DBSettingsChanged();
}

void TDatabasePage::DbFileButtonClick()
{
    const bool Was = DataBaseOn->isChecked();
    DataBaseOn->setChecked(false);
    IOptionsHost* Host = OptionsHost();
    // Loading is tried first and tested again below, so the wizard does not run without the
    // library.
    if (!IsDatabaseLibraryLoaded() && Host)
        Host->InitDBDll();
    if (IsDatabaseLibraryLoaded() && RunOpenDatabaseWizard(true, true)) {
        DataBaseOn->setChecked(true);
        DbFileLabel->setText(GetDBAliasAndTableName());
    } else {
        DataBaseOn->setChecked(Was);
    }
    if (!DataBaseOn->isChecked())
        DataBaseOff->setChecked(true);
    // The flag follows the button however the wizard ended, and is set before the host and
    // UpdateEnabling look at the state.
    SetDatabaseOnFlag(DataBaseOn->isChecked());
    if (Host)
        Host->DBSettingsChanged();
    UpdateEnabling();
}

void TDatabasePage::DBSetupButtonClick()
{
    IOptionsHost* Host = OptionsHost();
    if (!IsDatabaseLibraryLoaded() && Host)
        Host->InitDBDll();
    // A cancelled dialog returns here, before anything is written to the INI file or the host is
    // informed.
    if (!IsDatabaseLibraryLoaded() || !RunDBSetupDialog())
        return;
    szSaveDBSetupToIniFile(FileInFolder(HomeFolder(), QStringLiteral("KvnCad.INI")));
    const int Type = ProgramType();
    // The range test guards the array access; for a program type outside it the section is not
    // saved.
    if (Type >= 0 && Type < ProgramTypeCount)
        szSaveAppInifileSection(QString::fromLatin1(ProgramTypeNames[Type]));
    if (Host)
        Host->DBSettingsChanged();
}

void TDatabasePage::UpDateFromDBBtnClick()
{
    TDefsObject& S = *Defs();
    // A Word holds the low 16 bits, which include the check box bit 0x8000. The dialog works on
    // this copy, and it is stored at once when the dialog returns true, without waiting for Ok.
    Word Options = Word(S.GetInt(kk_DBCheckOptions));
    if (ShowDBUpdateDialog(false, ISDBFieldAssigned(dfType), ISDBFieldAssigned(dfFunction), Options,
                           false, ISDBFieldAssigned(dfPinName), ISDBFieldAssigned(dfSymbol)))
        S.SetInt(kk_DBCheckOptions, Options);
}

void TDatabasePage::ExclDBBtnClick()
{
    if (!GFieldSaveDialog)
        return;
    TDefsObject& S = *Defs();
    const bool On = IsDatabaseOn() && IsDatabaseLibraryLoaded();
    QStringList Table, Mapped, Used;
    if (On) {
        GetDataBaseFieldNames(Table);
        // Two stretches of field kinds inside the range, dfSearch to dfMark and dfFabrikat to
        // dfObsolete, do not count as mapped. Blank names do no harm here, as DBExclusionChoices
        // skips them.
        for (int Kind = dfArt; Kind <= dfAddOn; ++Kind)
            if ((Kind < dfSearch || Kind > dfMark) && (Kind < dfFabrikat || Kind > dfObsolete))
                Mapped << GetDBAssignedFieldName(Kind);
        // Without a document window there is no project to use any fields, so the list stays
        // empty.
        if (FDialog->DocWindow())
            for (int Kind : {dfArt, dfAltArt, dfAdditionals})
                Used << GetDBAssignedFieldName(Kind);
    }
    QStringList Excluded;
    for (int I = 0; I < S.DBFieldsExclPro()->Count(); ++I)
        Excluded << S.DBFieldsExclPro()->Strings(I);
    QStringList Checked;
    if (!GFieldSaveDialog(DBExclusionChoices(On, Table, Excluded, Mapped, Used), Checked))
        return;
    // The checked names replace the whole stored list, so an old exclusion that was unchecked
    // disappears. Cancelling has returned before this point, and the result is saved straight
    // away.
    S.DBFieldsExclPro()->Clear();
    for (const String& Name : Checked)
        S.DBFieldsExclPro()->Add(Name);
    S.SaveDBFieldsExclPro();
}

void TDatabasePage::Ok(TOptionsOkStep AStep, TOptionsDialog& ADialog)
{
    // Ok is called with a step, and this page does its work in one of them only.
    if (AStep != os_DataBase)
        return;
    TDefsObject& S = *Defs();
    // Read again instead of kept from Init, because the update dialog may have stored other bits
    // meanwhile. Clearing the box turns 0x8003 into 0x0003 and leaves the rest alone.
    Integer Options = Integer(S.GetInt(kk_DBCheckOptions));
    Options = UpdateFromDBChk->isChecked() ? Options | UpdateFromDBBit : Options & ~UpdateFromDBBit;
    if (S.GetInt(kk_DBCheckOptions) != Options)
        S.SetInt(kk_DBCheckOptions, Options);
    if (S.GetInt(kk_DBFieldsInPro) != DBInProFileGrp->ItemIndex())
        S.SetInt(kk_DBFieldsInPro, DBInProFileGrp->ItemIndex());
    TDrawing* Project = ADialog.Drawing();
    // The document is marked as changed only when the lock really differs. This relies on a dialog
    // with a drawing also having a document window.
    if (Project && ChkLockProjectDatabase->isChecked() != Project->LockProjectDb()) {
        ADialog.DocWindow()->FileHasChanged();
        Project->SetLockProjectDb(ChkLockProjectDatabase->isChecked());
    }
}
