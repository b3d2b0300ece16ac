/*
 * Collects the data for the order and calculation exports and passes it to the writers from
 * OrderExports.h. A registered handler casts its window to TDocWindow, takes the list folder and
 * runs one of two modal dialogs. The order dialog writes its file inside its own OK handler and
 * stays open on failure, while the calculation dialog just gathers input and
 * ShowCalculationExportDialog writes after it has closed. Both start from the window's drawing,
 * which may be null; empty texts then stand in for its name and title.
 */
#include "lists/gui/OrderExportDialogs.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Cancel is connected here, but OK goes back through AOk unconnected, because one dialog writes
// before it closes and the other simply accepts. The row has no parent until the caller adds it to
// its root layout.
QHBoxLayout* OkCancel(QDialog* ADialog, QPushButton*& AOk)
{
    auto* row = new QHBoxLayout();
    AOk = new QPushButton(GetLanguageText(119), ADialog);
    AOk->setDefault(true);
    auto* cancel = new QPushButton(GetLanguageText(56), ADialog);
    QObject::connect(cancel, &QPushButton::clicked, ADialog, &QDialog::reject);
    row->addStretch();
    row->addWidget(AOk);
    row->addWidget(cancel);
    return row;
}

// Asked for at each menu call, not at registration, so a folder changed in between is picked up.
// Without Defs the path is empty.
String ExportFolder()
{
    return Defs() ? Defs()->GetLibraries(lt_List) : String();
}

} // namespace

TeLPcDialog::TeLPcDialog(TDocWindow& AWindow, TOrderKind AKind, const String& AExportFolder,
                         QWidget* AParent)
    : TMrlDialog(AParent), FWindow(AWindow), FKind(AKind)
{
    setObjectName(QStringLiteral("eLPcDialog"));
    const bool lp = AKind == TOrderKind::LP;
    SetCaptionText(lp ? 64003 : 64004);
    const TDrawing* drawing = AWindow.Drawing();
    // The path is settled once, here; editing the reference or the number later does not change
    // it.
    FileName = OrderFileName(AKind, AExportFolder, drawing ? drawing->FileName : String());
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    RefTextBox = new QLineEdit(OrderReference(drawing ? drawing->Title() : String()), this);
    // QLineEdit cuts text it already holds to the new maximum, so a longer reference is shortened
    // to 24 characters.
    RefTextBox->setMaxLength(24);
    form->addRow(GetLanguageText(lp ? 64005 : 64006), RefTextBox);
    NumberBox = new QSpinBox(this);
    NumberBox->setRange(1, 999);
    NumberBox->setValue(1);
    form->addRow(GetLanguageText(64007), NumberBox);
    AccountLbl = new QLabel(GetLanguageText(64009), this);
    AccountBox = new QLineEdit(this);
    AccountBox->setMaxLength(7);
    form->addRow(AccountLbl, AccountBox);
    // LP orders have no account. The box still exists for them, hidden and empty, so Choices can
    // read it for either kind.
    AccountLbl->setVisible(!lp);
    AccountBox->setVisible(!lp);
    SimpleChk = new QCheckBox(GetLanguageText(64010), this);
    SimpleChk->setVisible(ProgramType() == 2 || ProgramType() == 3);
    form->addRow(SimpleChk);
    ExportFileLbl = new QLabel(FileName, this);
    form->addRow(GetLanguageText(64008), ExportFileLbl);
    root->addLayout(form);
    QPushButton* ok = nullptr;
    root->addLayout(OkCancel(this, ok));
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
}

TOrderChoices TeLPcDialog::Choices() const
{
    return {FKind, RefTextBox->text(), NumberBox->value(), AccountBox->text()};
}

void TeLPcDialog::OkClick()
{
    // A hidden box counts as ticked: for program type 1 simple is true although nobody ticked it,
    // while for types 2 and 3 the user's tick decides.
    const bool simple = SimpleChk->isHidden() || SimpleChk->isChecked();
    if (WriteOrderFile(FileName, Choices(), OrderLines(FWindow, simple)))
        accept();
}

TGdrKalkDialog::TGdrKalkDialog(TDocWindow& AWindow, const String& AExportFolder, QWidget* AParent)
    : TMrlDialog(AParent), FListDir(AExportFolder)
{
    setObjectName(QStringLiteral("GdrKalkDialog"));
    SetCaptionText(64011);
    const TDrawing* drawing = AWindow.Drawing();
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    CaseIDBox = new QLineEdit(CalculationCaseNumber(drawing ? drawing->FileName : String()), this);
    CaseIDBox->setMaxLength(4);
    form->addRow(GetLanguageText(64012), CaseIDBox);
    CaseTextBox = new QLineEdit(CalculationCaseText(drawing ? drawing->Title() : String()), this);
    CaseTextBox->setMaxLength(35);
    form->addRow(GetLanguageText(64013), CaseTextBox);
    root->addLayout(form);
    root->addWidget(new QLabel(GetLanguageText(64014), this));
    // Filled before the grid, which takes its row count from it. The grid is for display: the
    // whole vector goes to the writer, whichever rows are selected.
    PartsLists = FindCalculationLists(AWindow);
    ListGrid = new QTableWidget(int(PartsLists.size()), 3, this);
    ListGrid->setHorizontalHeaderLabels(
        {GetLanguageText(64015), GetLanguageText(64016), GetLanguageText(64013)});
    ListGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row height follows the screen scale: a factor of 1.5 gives 16 * 1.5 = 24.
    ListGrid->verticalHeader()->setDefaultSectionSize(int(std::lround(16 * ScreenScaleFactor())));
    ListGrid->verticalHeader()->hide();
    ListGrid->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < int(PartsLists.size()); ++r) {
        const TCalculationList& list = PartsLists[size_t(r)];
        ListGrid->setItem(r, 0, new QTableWidgetItem(list.Id));
        ListGrid->setItem(r, 1, new QTableWidgetItem(list.Database));
        ListGrid->setItem(r, 2, new QTableWidgetItem(list.Text));
    }
    root->addWidget(ListGrid, 1);
    auto* fileRow = new QHBoxLayout();
    fileRow->addWidget(new QLabel(GetLanguageText(64008), this));
    // FileName reads CaseIDBox, so that box has to exist before this label is made.
    ExportFileLbl = new QLabel(FileName(), this);
    fileRow->addWidget(ExportFileLbl, 1);
    root->addLayout(fileRow);
    connect(CaseIDBox, &QLineEdit::textChanged, this,
            [this] { ExportFileLbl->setText(FileName()); });
    QPushButton* ok = nullptr;
    root->addLayout(OkCancel(this, ok));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Built from the current box text on each call, so the label and the written file agree: case 1234
// gives 1234.STL in the list folder.
String TGdrKalkDialog::FileName() const
{
    return JoinPath(FListDir, CaseIDBox->text() + QStringLiteral(".STL"));
}

// The result is true only after a successful write, because OkClick accepts the dialog under no
// other condition.
bool ShowOrderExportDialog(TOrderKind AKind, const String& AExportFolder, TDocWindow& AWindow)
{
    TeLPcDialog dialog(AWindow, AKind, AExportFolder);
    return RunForm(&dialog, QStringLiteral("TeLPcDialog"));
}

bool ShowCalculationExportDialog(const String& AExportFolder, TDocWindow& AWindow)
{
    // A local object, so its boxes and lists can still be read after RunForm has closed it.
    TGdrKalkDialog dialog(AWindow, AExportFolder);
    if (!RunForm(&dialog, QStringLiteral("TGdrKalkDialog")))
        return false;
    // The dialog has closed; a failure is reported and the answer stays true.
    WriteCalculationFile(AWindow, dialog.FileName(), dialog.CaseIDBox->text(),
                         dialog.CaseTextBox->text(), dialog.PartsLists);
    return true;
}

void RegisterOrderExportDialogs()
{
    // Makes the handler for one order kind. AKind is captured by value because the handler
    // outlives this function.
    const auto order = [](TOrderKind AKind) {
        return [AKind](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
            if (auto* window = dynamic_cast<TDocWindow*>(&AWindow))
                ShowOrderExportDialog(AKind, ExportFolder(), *window);
        };
    };
    RegisterDocHandler(QStringLiteral("LpOrderExport"), order(TOrderKind::LP));
    RegisterDocHandler(QStringLiteral("SolarOrderExport"), order(TOrderKind::Solar));
    RegisterDocHandler(QStringLiteral("CalculationExport"),
                       [](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
                           if (auto* window = dynamic_cast<TDocWindow*>(&AWindow))
                               ShowCalculationExportDialog(ExportFolder(), *window);
                       });
}
