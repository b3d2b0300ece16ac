#include "database/library/gui/OpenDBDialog.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLogin.h"
#include "database/library/core/PathRoutines.h"
#include "database/library/gui/DBMenuBrowser.h"
#include "database/library/gui/DBMessageDialog.h"
#include "database/library/gui/DlgPlacement.h"
#include "foundation/Paths.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

TDlgPlacement WizardPlacement;

String SystemFileChooser(const String& Title, const String& Filter, const String& Folder,
                         String& ChosenFilter)
{
    QFileDialog Dialog(nullptr, Title, Folder, Filter);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    if (!ChosenFilter.isEmpty())
        Dialog.selectNameFilter(ChosenFilter);
    const bool Ok = Dialog.exec() == QDialog::Accepted;
    ChosenFilter = Dialog.selectedNameFilter();
    return Ok && !Dialog.selectedFiles().isEmpty() ? Dialog.selectedFiles().first() : String();
}

} // namespace

QStringList DialogFilterEntries(const String& AFilter)
{
    const QStringList Parts = AFilter.split(u'|');
    QStringList Entries;
    for (qsizetype i = 0; i + 1 < Parts.size(); i += 2) {
        const String Patterns = Parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        // A description that already names its patterns keeps them once.
        Entries << (Parts[i].contains(u'(') ? Parts[i].left(Parts[i].indexOf(u'(')).trimmed()
                                            : Parts[i]) +
                       QStringLiteral(" (") + Patterns + u')';
    }
    return Entries;
}

TOpenDBDialog::TOpenDBDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("OpenDBDialog"));
    setFixedSize(365, 241);
    setWindowTitle(GetDBLanguageText(180));
    FileChooser = SystemFileChooser;
    auto* Layout = new QVBoxLayout(this);
    PageControl = new QStackedWidget(this);
    auto* DatabasePage = new QWidget(PageControl);
    auto* DatabaseLayout = new QVBoxLayout(DatabasePage);
    DatabaseLabel = new QLabel(GetDBLanguageText(183), DatabasePage);
    rbFIle = new QRadioButton(GetDBLanguageText(184), DatabasePage);
    rbFIle->setObjectName(QStringLiteral("rbFIle"));
    rbFIle->setChecked(true);
    DatabaseLayout->addWidget(DatabaseLabel);
    DatabaseLayout->addWidget(rbFIle);
    DatabaseLayout->addStretch();
    auto* TablePage = new QWidget(PageControl);
    auto* TableLayout = new QVBoxLayout(TablePage);
    TableLabel = new QLabel(GetDBLanguageText(189), TablePage);
    Tablelist = new QListWidget(TablePage);
    Tablelist->setObjectName(QStringLiteral("Tablelist"));
    TableLayout->addWidget(TableLabel);
    TableLayout->addWidget(Tablelist);
    PageControl->addWidget(DatabasePage);
    PageControl->addWidget(TablePage);
    Layout->addWidget(PageControl);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    PrevBtn = new QPushButton(GetDBLanguageText(182), this);
    PrevBtn->setObjectName(QStringLiteral("PrevBtn"));
    NextBtn = new QPushButton(GetDBLanguageText(181), this);
    NextBtn->setObjectName(QStringLiteral("NextBtn"));
    CancelBtn = new QPushButton(GetDBLanguageText(4), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QPushButton* B : {PrevBtn, NextBtn, CancelBtn}) {
        B->setAutoDefault(false);
        Buttons->addWidget(B);
    }
    Layout->addLayout(Buttons);
    connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
    connect(PrevBtn, &QPushButton::clicked, this, [this] { PrevBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(Tablelist, &QListWidget::itemSelectionChanged, this, [this] { TablelistClick(); });
    // The list taking the focus makes its first table current, drawn as chosen but not
    // selected: what shows as chosen is chosen, so Next takes it.
    connect(Tablelist, &QListWidget::currentItemChanged, this, [](QListWidgetItem* ACurrent) {
        if (ACurrent && !ACurrent->isSelected())
            ACurrent->setSelected(true);
    });
    connect(Tablelist, &QListWidget::itemDoubleClicked, this, [this] { NextBtnClick(); });
    LoadDlgFormBounds(this, WizardPlacement, DBFormIniFileName());
}

TOpenDBDialog::~TOpenDBDialog()
{
    SetConnection(nullptr, false);
    SaveDlgFormBounds(this, WizardPlacement, DBFormIniFileName());
}

void TOpenDBDialog::SetConnection(TmrlDBConnection* AConnection, bool AShared)
{
    if (fDBConnection && !fSharedDBConnection && fDBConnection != AConnection)
        delete fDBConnection;
    fDBConnection = AConnection;
    fSharedDBConnection = AShared;
}

TmrlDBConnection* TOpenDBDialog::DBConnection()
{
    fSharedDBConnection = true;
    return fDBConnection;
}

void TOpenDBDialog::SetDBConnection(TmrlDBConnection* AConnection)
{
    SetConnection(AConnection, AConnection != nullptr);
}

bool TOpenDBDialog::IsFileTableKind() const
{
    const TmrlDBConnectionType Kind = fDBConnection->ConnectionType();
    return Kind == ctBDEFile || Kind == ctdBase || Kind == ctParadox;
}

bool TOpenDBDialog::Execute(TopenDBDialogtype ADialogType, bool AAcceptBlankTableName)
{
    fDialogType = ADialogType;
    AcceptBlankTableName = AAcceptBlankTableName;
    state = stOpenDatabase;
    StartState = stOpenDatabase;
    if (ADialogType == dlgOpenTable) {
        StartState = stOPenTable;
        state = stOPenTable;
    } else if (ADialogType == dlgOpenFile) {
        StartState = stOpenFile;
        if (OPenFileDialog()) {
            if (IsFileTableKind())
                return true;
            state = stOPenTable;
        }
    }
    ShowStep(state);
    return exec() == QDialog::Accepted;
}

void TOpenDBDialog::ShowStep(topenState AState)
{
    state = AState;
    PrevBtn->setVisible(AState != StartState);
    switch (AState) {
    case stOpenDatabase:
        PageControl->setCurrentIndex(0);
        NextBtn->setEnabled(true);
        break;
    case stOpenFile:
        PageControl->setCurrentIndex(1);
        NextBtn->setEnabled(true);
        break;
    case stOPenTable:
        FillTableList();
        PageControl->setCurrentIndex(1);
        NextBtn->setEnabled(!Tablelist->selectedItems().isEmpty() || AcceptBlankTableName);
        break;
    }
}

void TOpenDBDialog::FillTableList()
{
    const QSignalBlocker Quiet(Tablelist);
    Tablelist->clear();
    if (!fDBConnection)
        return;
    TStringList Names;
    fDBConnection->GetTableNames(&Names);
    for (int i = 0; i < Names.Count(); ++i)
        Tablelist->addItem(Names.Strings(i));
    if (TableName.isEmpty()) {
        TTableInfo Latest{String(), QDateTime::fromMSecsSinceEpoch(0)};
        for (int i = 0; i < Names.Count(); ++i) {
            const String Table = Names.Strings(i);
            const String File = fDBConnection->GetIDBFileName(SysDir, HomeDir, Table);
            if (Table.isEmpty() || File.isEmpty() || !DBFileExists(File))
                continue;
            TMemIniFile Ini(ResolveFileName(File));
            if (!Ini.SectionExists(AppInifileSection))
                continue;
            const QDateTime Time = QFileInfo(ResolveFileName(File)).lastModified();
            if (Latest.TableName.isEmpty() || Time > Latest.LastAccessTime)
                Latest = {Table, Time};
        }
        TableName = Latest.TableName;
    }
    for (int i = 0; i < Tablelist->count(); ++i)
        if (Tablelist->item(i)->text().compare(TableName, Qt::CaseInsensitive) == 0) {
            Tablelist->setCurrentRow(i);
            break;
        }
    NextBtn->setDefault(!Tablelist->selectedItems().isEmpty());
}

bool TOpenDBDialog::OPenFileDialog()
{
    const QStringList Filters = DialogFilterEntries(filter);
    String Chosen = Filters.value(filterIndex - 1);
    const String File =
        FileChooser(GetDBLanguageText(180), Filters.join(QStringLiteral(";;")), InitialDIR, Chosen);
    // The entry the user switched to stays, also after cancel.
    if (const qsizetype At = Filters.indexOf(Chosen); At >= 0)
        filterIndex = int(At) + 1;
    if (File.isEmpty())
        return false;
    if (fDBConnection) {
        const String Connect = fDBConnection->ConnectString();
        const bool Same = IsFileTableKind()
                              ? ExtractFileNamePart(4, File).compare(
                                    ExtractFileNamePart(4, Connect), Qt::CaseInsensitive) == 0 &&
                                    ExtractFileNamePart(1, File).compare(
                                        ExtractFileNamePart(1, Connect), Qt::CaseInsensitive) == 0
                              : File.compare(Connect, Qt::CaseInsensitive) == 0;
        if (Same)
            return true;
    }
    {
        THourglass Wait;
        SetConnection(nullptr, false);
        auto Connection = std::make_unique<TmrlDBConnection>(File, ctUnknown);
        try {
            if (!LoginDBConnection(Connection.get()))
                return false;
        } catch (const Exception& E) {
            DBMessageOk(GetDBLanguageText(127), E.Message(), 1);
            return false;
        }
        SetConnection(Connection.release(), false);
    }
    TableName = IsFileTableKind() ? ExtractFileNamePart(2, File) : String();
    return true;
}

void TOpenDBDialog::NextBtnClick()
{
    if (state == stOpenDatabase) {
        if (rbFIle->isChecked() && OPenFileDialog()) {
            if (IsFileTableKind())
                accept();
            else
                ShowStep(stOPenTable);
        }
        return;
    }
    if (state == stOPenTable) {
        const QList<QListWidgetItem*> Selected = Tablelist->selectedItems();
        if (!Selected.isEmpty())
            TableName = Selected.first()->text();
        else if (AcceptBlankTableName)
            TableName.clear();
        else
            return;
        accept();
    }
}

void TOpenDBDialog::PrevBtnClick()
{
    switch (state) {
    case stOpenDatabase:
        if (rbFIle->isChecked())
            OPenFileDialog();
        break;
    case stOpenFile:
        PageControl->setCurrentIndex(1);
        PrevBtn->setVisible(true);
        NextBtn->setVisible(true);
        break;
    case stOPenTable:
        ShowStep(stOpenDatabase);
        break;
    }
}

void TOpenDBDialog::TablelistClick()
{
    const QList<QListWidgetItem*> Selected = Tablelist->selectedItems();
    if (Selected.isEmpty()) {
        NextBtn->setEnabled(false);
        return;
    }
    TableName = Selected.first()->text();
    NextBtn->setEnabled(true);
    NextBtn->setDefault(true);
}
