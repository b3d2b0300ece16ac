// The cable page of the component wizard: the cable symbol, its diameter and pack unit, and its
// conductors kept in conductor files of the database library folder.

#include "wizard/FormWizardComp.h"

#include "database/library/client/KvnDBDlg.h"
#include "docwindow/DocWindow.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "library/gui/PreviewItems.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"
#include "wizard/WizardPageParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using wizardparts::Button;
using wizardparts::Label;
using wizardparts::Named;
using wizardparts::Text;

namespace {

// With the colour method every cell is chosen from the colour codes.
class TConductorColorDelegate : public QStyledItemDelegate {
public:
    // AColors is kept by reference, not copied, so the list has to outlive the delegate, and a
    // temporary must not be passed here. In return, an editor opened after the list changes offers
    // the new colours.
    TConductorColorDelegate(QObject* AParent, const QStringList& AColors,
                            std::function<bool()> AColorMethod)
        : QStyledItemDelegate(AParent), FColors(AColors), FColorMethod(std::move(AColorMethod))
    {}
    // The method is asked for each time an editor opens, so one delegate serves every method:
    // after a switch to another method the next edit gets the plain line editor again.
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                          const QModelIndex& AIndex) const override
    {
        if (!FColorMethod())
            return QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        auto* box = new QComboBox(AParent);
        box->setObjectName(QStringLiteral("ConductorColorBox"));
        box->addItems(FColors);
        box->setMaxVisibleItems(13);
        return box;
    }
    // The kind of editor decides here and in setModelData, not the current method, so a box that
    // is already open is still read and written as a box.
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(AEditor)) {
            // findText gives -1 for a text that is not among the colours. The box then stands on
            // the first colour, and committing the editor replaces the old cell text with it.
            box->setCurrentIndex(std::max(0, int(box->findText(AIndex.data().toString()))));
            return;
        }
        QStyledItemDelegate::setEditorData(AEditor, AIndex);
    }
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                      const QModelIndex& AIndex) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(AEditor)) {
            // Writing to the model raises the grid's itemChanged, and through that the new colour
            // reaches FComponent and the swatches are redrawn.
            AModel->setData(AIndex, box->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(AEditor, AModel, AIndex);
    }

private:
    const QStringList& FColors;
    std::function<bool()> FColorMethod;
};

// The colour a conductor code stands for (IEC 60757); green-yellow is drawn half and half.
QIcon ConductorSwatch(const String& ACode)
{
    static const QHash<QString, QColor> Colours = {{QStringLiteral("BK"), QColor(0, 0, 0)},
                                                   {QStringLiteral("BN"), QColor(139, 69, 19)},
                                                   {QStringLiteral("GY"), QColor(128, 128, 128)},
                                                   {QStringLiteral("BU"), QColor(0, 0, 255)},
                                                   {QStringLiteral("WH"), QColor(255, 255, 255)},
                                                   {QStringLiteral("RD"), QColor(255, 0, 0)},
                                                   {QStringLiteral("VT"), QColor(143, 0, 255)},
                                                   {QStringLiteral("PK"), QColor(255, 192, 203)},
                                                   {QStringLiteral("TQ"), QColor(64, 224, 208)},
                                                   {QStringLiteral("GN"), QColor(0, 128, 0)},
                                                   {QStringLiteral("YE"), QColor(255, 255, 0)},
                                                   {QStringLiteral("OG"), QColor(255, 165, 0)}};
    // Codes typed by hand match too: " bk" is looked up as "BK".
    const String code = ACode.trimmed().toUpper();
    QPixmap swatch(14, 14);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    // GNYE is no key of the table, so it has to be tested before the look-up; otherwise it would
    // end up among the unknown codes.
    if (code == QStringLiteral("GNYE")) {
        painter.fillRect(0, 0, 7, 14, Colours.value(QStringLiteral("GN")));
        painter.fillRect(7, 0, 7, 14, Colours.value(QStringLiteral("YE")));
    } else if (Colours.contains(code)) {
        painter.fillRect(0, 0, 14, 14, Colours.value(code));
    } else {
        // An unknown or empty code gives a null icon, which also takes away the swatch the cell
        // had before.
        return {};
    }
    painter.setPen(Qt::darkGray);
    // A one pixel pen draws the outline on pixels 0 to 13, so width 13 just fits the 14 pixel
    // swatch; 14 would lose the right and bottom edges. The outline keeps white visible on a white
    // cell.
    painter.drawRect(0, 0, 13, 13);
    return QIcon(swatch);
}

// With the colour method each cell shows its colour beside its code.
void ShowConductorSwatches(QTableWidget* AGrid, bool AColours)
{
    // Rows without an item are skipped. Setting an icon raises itemChanged just as a new text
    // does, so the caller has to hold FFilling while this runs.
    for (int i = 0; i < AGrid->rowCount(); ++i)
        if (QTableWidgetItem* item = AGrid->item(i, 0))
            item->setIcon(AColours ? ConductorSwatch(item->text()) : QIcon());
}

} // namespace

// Widgets are created first and connected afterwards, so the initial values set here trigger no
// handler. The labels double as switches: a field whose label is inactive is neither checked nor
// stored when the page is validated.
void TFormWizardComp::BuildCablePage(QWidget* APage)
{
    auto* grid = new QGridLayout(APage);
    FModeLabels.push_back(Label(APage, "LabelCableCompMode", {}));
    grid->addWidget(FModeLabels.back(), 0, 0, 1, 4);
    LabelCabelSymbol = Label(APage, "LabelCabelSymbol", Text(64550));
    grid->addWidget(LabelCabelSymbol, 1, 0, 1, 2);
    ListViewCable = Named(new QListWidget(APage), "ListViewCable");
    wizardparts::SetUpPreviewList(ListViewCable, false);
    ListViewCable->setMaximumWidth(wizardparts::PreviewSize * 3);
    grid->addWidget(ListViewCable, 2, 0, 4, 2);
    ButtonCableSelectSymbol = Button(APage, "ButtonCableSelectSymbol", 64566);
    ButtonCableDelete = Button(APage, "ButtonCableDelete", 4186);
    ButtonCableDelete->setEnabled(false);
    CheckBoxCableLockUpMode = Named(new QCheckBox(Text(4341), APage), "CheckBoxCableLockUpMode");
    CheckBoxCableLockUpMode->setChecked(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonCableSelectSymbol);
    buttons->addWidget(ButtonCableDelete);
    buttons->addWidget(CheckBoxCableLockUpMode);
    buttons->addStretch(1);
    grid->addLayout(buttons, 6, 0, 1, 2);
    LabelCableState = Label(APage, "LabelCableState", Text(4155));
    ComboBoxCableState = Named(new QComboBox(APage), "ComboBoxCableState");
    LabelCableState->hide();
    ComboBoxCableState->hide();
    grid->addWidget(LabelCableState, 7, 0);
    grid->addWidget(ComboBoxCableState, 7, 1);
    LabelCableDiameter = Label(APage, "LabelCableDiameter", Text(64551));
    EditCableDiameter = Named(new QLineEdit(APage), "EditCableDiameter");
    ComboBoxCableLengthMeasure = Named(new QComboBox(APage), "ComboBoxCableLengthMeasure");
    auto* diameter = new QHBoxLayout;
    diameter->addWidget(EditCableDiameter, 1);
    diameter->addWidget(ComboBoxCableLengthMeasure);
    grid->addWidget(LabelCableDiameter, 8, 0);
    grid->addLayout(diameter, 8, 1);
    LabelCableAmountPackage = Label(APage, "LabelCableAmountPackage", Text(64552));
    EditCableAmountPrPackage = Named(new QLineEdit(APage), "EditCableAmountPrPackage");
    grid->addWidget(LabelCableAmountPackage, 9, 0);
    grid->addWidget(EditCableAmountPrPackage, 9, 1);
    LabelCableNoOfConductors = Label(APage, "LabelCableNoOfConductors", Text(64553));
    EditCableNoOfConductors = Named(new QLineEdit(APage), "EditCableNoOfConductors");
    grid->addWidget(LabelCableNoOfConductors, 1, 2);
    grid->addWidget(EditCableNoOfConductors, 1, 3);
    auto* methods = Named(new QGroupBox(Text(64554), APage), "RadioGroupCableConductorsMethod");
    RadioGroupCableConductorsMethod = methods;
    CableMethodButtons = new QButtonGroup(this);
    auto* methodLayout = new QHBoxLayout(methods);
    // The button ids 0 to 2 are what checkedId() returns and what is compared with the cm_ values,
    // so the order of the radios must follow those values. The captions are texts 64555 to 64557.
    // No radio is checked here, which checkedId() reports as -1.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(Text(64555 + i), methods);
        radio->setObjectName(QStringLiteral("RadioCableMethod%1").arg(i));
        CableMethodButtons->addButton(radio, i);
        methodLayout->addWidget(radio);
    }
    grid->addWidget(methods, 2, 2, 1, 2);
    AdvStringGridCable = Named(new QTableWidget(APage), "AdvStringGridCable");
    AdvStringGridCable->setColumnCount(1);
    AdvStringGridCable->setHorizontalHeaderLabels({Text(64558)});
    AdvStringGridCable->horizontalHeader()->setStretchLastSection(true);
    // A table does not take ownership of its item delegate; the delegate is deleted because the
    // grid is its parent.
    AdvStringGridCable->setItemDelegate(
        new TConductorColorDelegate(AdvStringGridCable, FCableConductorColors, [this] {
            return CableMethodButtons->checkedId() == cm_Colors;
        }));
    grid->addWidget(AdvStringGridCable, 3, 2, 5, 2);
    grid->setRowStretch(5, 1);
    AddKindPageButtons(this, grid, "ButtonBackToChooseSelectArticleFromCable",
                       "ButtonForwardToFieldViewFromCable", 10);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(ButtonCableSelectSymbol, &QPushButton::clicked, this, [this] {
        ButtonCableSelectSymbol->setEnabled(false);
        // A lock-up box that is ticked but disabled counts as off.
        PickCableSymbol(CheckBoxCableLockUpMode->isEnabled() &&
                        CheckBoxCableLockUpMode->isChecked());
        ButtonCableSelectSymbol->setEnabled(true);
    });
    connect(ButtonCableDelete, &QPushButton::clicked, this, [this] {
        // DeleteCableSymbol does nothing without a current row, so the row is selected first. The
        // list holds one symbol at most, hence row 0.
        if (ListViewCable->count() > 0)
            ListViewCable->setCurrentRow(0);
        DeleteCableSymbol();
    });
    // A press on the list brings the symbol into use even when none is chosen yet. From then on
    // ValidateCablePage insists on a cable symbol and a conductor count.
    wizardparts::OnPress(ListViewCable->viewport(), [this] {
        if (!LabelActive(LabelCabelSymbol))
            SetLabelActive(LabelCabelSymbol, true);
        EnableConductorControls(true);
    });
    wizardparts::OnPress(EditCableDiameter, [this] { SetLabelActive(LabelCableDiameter, true); });
    wizardparts::OnPress(EditCableAmountPrPackage,
                         [this] { SetLabelActive(LabelCableAmountPackage, true); });
    connect(EditCableDiameter, &QLineEdit::textChanged, this,
            [this](const QString& AText) { FComponent.CableDiameter = AText; });
    connect(EditCableAmountPrPackage, &QLineEdit::textChanged, this,
            [this](const QString& AText) { FComponent.CableAmount = AText; });
    // activated comes from the user only, so setting the index in code neither changes the unit in
    // FComponent nor switches the diameter on.
    connect(ComboBoxCableLengthMeasure, &QComboBox::activated, this, [this](int AIndex) {
        FComponent.CableLengthIsInch = AIndex == 1;
        SetLabelActive(LabelCableDiameter, true);
    });
    connect(EditCableNoOfConductors, &QLineEdit::textChanged, this,
            &TFormWizardComp::ConductorCountChanged);
    connect(CableMethodButtons, &QButtonGroup::idClicked, this,
            &TFormWizardComp::ConductorMethodChosen);
    // itemChanged also fires for texts and icons set by code. FFilling keeps those from storing
    // the grid once per cell; the filling methods store it once at their end.
    connect(AdvStringGridCable, &QTableWidget::itemChanged, this, [this] {
        if (!FFilling)
            StoreConductorGridText();
    });
    EnableConductorControls(false);
}

// False means that nothing was chosen and the page is unchanged. True means only that a choice was
// made: the chosen file may still have been refused by TakeCableSymbol, or the article not found.
bool TFormWizardComp::PickCableSymbol(bool AUseMenu)
{
    String chosen;
    bool wholeRecord = false;
    if (!ChooseSymbol(FDB.DataFieldSymbol, AUseMenu, true, chosen, wholeRecord))
        return false;
    if (wholeRecord) {
        if (kvndbdlg::FindDBArticle(chosen) >= 1) {
            auto value = [](const String& AField) {
                // A field name that is not configured yields an empty text without asking the
                // database.
                return AField.isEmpty() ? String() : kvndbdlg::GetDBFieldValue(AField);
            };
            QStringList entries;
            SplitStringIntoArray(u';', value(FDB.DataFieldSymbol), entries, true);
            // A cable has one symbol, so of a field such as "A;B" only "A" is taken. A field
            // without entries passes an empty name, which empties the page's symbol.
            TakeCableSymbol(entries.isEmpty() ? String() : entries.front());
        }
        return true;
    }
    TakeCableSymbol(chosen);
    return true;
}

// The old symbol is removed before the new file is looked at, so a refused or empty name leaves
// the page without a cable. The result tells whether the new symbol was taken.
bool TFormWizardComp::TakeCableSymbol(const String& AFile)
{
    FFilling = true;
    ListViewCable->clear();
    FFilling = false;
    FComponent.SymbData.clear();
    LabelCableState->hide();
    ComboBoxCableState->hide();
    const TLibSymbolFacts facts =
        AFile.trimmed().isEmpty() ? TLibSymbolFacts() : FactsOf(AFile.trimmed());
    // Only a cable symbol stays, without a message.
    const bool taken = facts.Found && facts.Type1 == st_Cable;
    if (taken) {
        TArrayOfCompData r;
        r.SymLibFileName = AFile.trimmed();
        // completeBaseName drops the last extension only: "cable.3x1.sym" becomes "cable.3x1".
        r.KVNType = QFileInfo(r.SymLibFileName).completeBaseName();
        r.SymbolType = r.SymbolBirthType = facts.Type1;
        r.SymbolType2 = r.SymbolBirthType2 = facts.Type2;
        r.NumberOfConnectionPoints = facts.Connections;
        r.SymbolShownState = 0;
        FComponent.SymbData = {r};
        FComponent.FPinChaged = true;
        ListViewCable->addItem(PreviewItem(r.SymLibFileName, 0, r.KVNType));
        FillStateBox(ComboBoxCableState, PreviewOf(r.SymLibFileName), 0);
        // The state box is filled first because its count decides whether it is shown; a symbol
        // without states keeps both label and box hidden.
        LabelCableState->setVisible(ComboBoxCableState->count() > 0);
        ComboBoxCableState->setVisible(ComboBoxCableState->count() > 0);
        SetLabelActive(LabelCabelSymbol, true);
    }
    ButtonCableDelete->setEnabled(ListViewCable->count() > 0);
    EnableConductorControls(ListViewCable->count() > 0);
    return taken;
}

void TFormWizardComp::DeleteCableSymbol()
{
    if (ListViewCable->currentRow() < 0)
        return;
    FFilling = true;
    ListViewCable->clear();
    FFilling = false;
    FComponent.SymbData.clear();
    FComponent.FPinChaged = true;
    ButtonCableDelete->setEnabled(false);
    LabelCableState->hide();
    ComboBoxCableState->hide();
    EnableConductorControls(false);
}

// Switches the label and the count field directly, but the grid and the methods also need a
// readable count. With AOn true and an unreadable count, the user can therefore type a number and
// nothing else.
void TFormWizardComp::EnableConductorControls(bool AOn)
{
    SetLabelActive(LabelCableNoOfConductors, AOn);
    EditCableNoOfConductors->setEnabled(AOn);
    RadioGroupCableConductorsMethod->setEnabled(AOn);
    AdvStringGridCable->setEnabled(AOn);
    // A count that is no number keeps the grid off.
    if (AOn) {
        int n = 0;
        const bool count = ConductorCountOfText(EditCableNoOfConductors->text(), n);
        AdvStringGridCable->setEnabled(count);
        RadioGroupCableConductorsMethod->setEnabled(count);
    }
}

// Runs on each keystroke. An unreadable text is still stored as typed, but the rows stay as they
// are and are only disabled. A readable one sets the row count and refills every cell by the
// current method, so texts entered before are lost.
void TFormWizardComp::ConductorCountChanged(const String& AText)
{
    FComponent.CableNoOfConductors = AText;
    int n = 0;
    const bool count = ConductorCountOfText(AText, n);
    if (count) {
        FFilling = true;
        AdvStringGridCable->setRowCount(n);
        FFilling = false;
        const String shown = QString::number(n);
        if (shown != AText) {
            // The text is replaced by the number as it was read, for example "05" by "5" if it is
            // read as 5. Without the blocker setText would call this method again; because of it,
            // CableNoOfConductors has to be set by hand below.
            const QSignalBlocker block(EditCableNoOfConductors);
            EditCableNoOfConductors->setText(shown);
        }
        FComponent.CableNoOfConductors = shown;
        FillConductorGrid({});
    }
    AdvStringGridCable->setEnabled(count);
    RadioGroupCableConductorsMethod->setEnabled(count);
}

void TFormWizardComp::ConductorMethodChosen(int AMethod)
{
    FComponent.CableConductorMethod = AMethod;
    // After a click the radio is already checked; a call from RestoreConductorsFromPinText still
    // has to check it. It must happen before the fill, which reads checkedId(). setChecked raises
    // no idClicked, so this does not call itself.
    if (CableMethodButtons->checkedId() != AMethod)
        if (QAbstractButton* b = CableMethodButtons->button(AMethod))
            b->setChecked(true);
    FillConductorGrid({});
}

// Fills in two layers: first every row gets the default of the checked method, then the lines of
// the conductor file, if one is named and readable, go over it. The row count and the method must
// be set before the call.
void TFormWizardComp::FillConductorGrid(const String& AFileName)
{
    const int method = CableMethodButtons->checkedId();
    const int rows = AdvStringGridCable->rowCount();
    auto setCells = [this, rows](const std::function<String(int)>& AText, bool AEditable) {
        FFilling = true;
        for (int i = 0; i < rows; ++i) {
            auto* item = new QTableWidgetItem(AText(i));
            // The flags are changed before the item enters the grid. setItem then hands it over to
            // the table, which deletes the item it replaces.
            if (!AEditable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            AdvStringGridCable->setItem(i, 0, item);
        }
        FFilling = false;
        StoreConductorGridText();
    };
    if (method == cm_Colors) {
        // value(0) gives an empty text when there are no colours, where indexing would be out of
        // range.
        const String first = FCableConductorColors.value(0);
        setCells([first](int) { return first; }, true);
    } else if (method == cm_Numbers) {
        // Numbers follow from the row alone, "1", "2", "3" and so on, so they cannot be edited and
        // a file name is ignored.
        setCells([](int i) { return QString::number(i + 1); }, false);
        return;
    } else {
        setCells([](int) { return String(); }, true);
    }
    if (AFileName.trimmed().isEmpty())
        return;
    // Only a file of the database library folder, named without any folder.
    String path = ResolveFieldFile(AFileName);
    // Second try for a name that differs only in case from a known file: the spelling of the list
    // is resolved instead, which matters on file systems that tell case apart.
    if (path.isEmpty())
        for (const TConductorFile& f : FCableFiles)
            if (f.FileName.compare(AFileName.trimmed(), Qt::CaseInsensitive) == 0)
                path = ResolveFieldFile(f.FileName);
    QStringList lines;
    // If the file is not found or cannot be read, the defaults of the method stay in the cells.
    if (!path.isEmpty() && ReadConductorFile(path, lines))
        SetConductorGridFromText(lines.join(QStringLiteral("*%*")));
}

void TFormWizardComp::SetConductorGridFromText(const String& AText)
{
    const QStringList lines = AText.split(QStringLiteral("*%*"));
    FFilling = true;
    // The shorter side ends the loop. Five lines for three rows fill three cells, and two lines
    // for three rows leave the third cell as it was. The row count is never changed here.
    for (int i = 0; i < lines.size() && i < AdvStringGridCable->rowCount(); ++i) {
        if (QTableWidgetItem* item = AdvStringGridCable->item(i, 0))
            item->setText(lines[i]);
        else
            AdvStringGridCable->setItem(i, 0, new QTableWidgetItem(lines[i]));
    }
    FFilling = false;
    StoreConductorGridText();
}

// Gives one entry per row, empty where the cell has no item, so that the position in the list
// remains the row number.
QStringList TFormWizardComp::ConductorCells() const
{
    QStringList cells;
    for (int i = 0; i < AdvStringGridCable->rowCount(); ++i) {
        const QTableWidgetItem* item = AdvStringGridCable->item(i, 0);
        cells.append(item ? item->text() : String());
    }
    return cells;
}

void TFormWizardComp::StoreConductorGridText()
{
    if (!AdvStringGridCable)
        return;
    // Cells BK, BN and BU are stored as "BK*%*BN*%*BU", the form SetConductorGridFromText splits
    // again.
    FComponent.CableStringGrid = ConductorCells().join(QStringLiteral("*%*"));
    // The swatches raise itemChanged, whose handler calls this method, so without the flag it
    // would call itself endlessly. The former value is put back instead of false, so a fill that
    // is under way stays marked.
    const bool filling = FFilling;
    FFilling = true;
    ShowConductorSwatches(AdvStringGridCable, CableMethodButtons->checkedId() == cm_Colors);
    FFilling = filling;
}

// An inactive label or an empty field passes unchecked; without a label the field is checked in
// any case. On a refusal the message is shown first and then the focus goes to the field.
bool TFormWizardComp::CheckPageNumber(QLineEdit* AEdit, QLabel* ALabel, bool ANegativeRefused)
{
    if (ALabel && !LabelActive(ALabel))
        return true;
    const String text = LocalizeDecimalSeparator(AEdit->text().trimmed());
    // The field is rewritten only if trimming or the decimal separator changed it. This raises
    // textChanged, so FComponent receives the corrected text as well.
    if (text != AEdit->text())
        AEdit->setText(text);
    if (text.isEmpty())
        return true;
    double value = 0;
    String message;
    if (!WizardNumber(text, value))
        message = Text(4510) + QStringLiteral("\r\n") + text;
    else if (ANegativeRefused && value < 0)
        message = Text(4512) + QStringLiteral(":\r\n") + text;
    if (message.isEmpty())
        return true;
    ShowWizardMessage(message, mtError, true);
    AEdit->setFocus();
    return false;
}

// False is returned only after a message has been shown. The pin text is written last, when the
// symbol, the count and the conductor file are all settled, so a refused page keeps its old one.
bool TFormWizardComp::ValidateCablePage()
{
    StoreConductorGridText();
    if (!CheckPageNumber(EditCableDiameter, LabelCableDiameter, true) ||
        !CheckPageNumber(EditCableAmountPrPackage, LabelCableAmountPackage, true))
        return false;
    // With the symbol not in use, the conductors and pin data stay untouched, and only diameter
    // and pack unit are stored.
    if (!LabelActive(LabelCabelSymbol)) {
        StoreCableValues();
        return true;
    }
    if (ListViewCable->count() == 0 || FComponent.SymbData.empty()) {
        ShowWizardMessage(Text(4548), mtError, true);
        return false;
    }
    TArrayOfCompData& cable = FComponent.SymbData.front();
    cable.KVNType = QFileInfo(cable.SymLibFileName).completeBaseName();
    const String countText = EditCableNoOfConductors->text();
    // toInt gives 0 when the number is too large for an int, so "99999999999" is refused here
    // along with "0".
    if (!IsAllDigits(countText) || countText.isEmpty() || countText.toInt() <= 0) {
        ShowWizardMessage(Text(4511).trimmed() + u' ' + LabelCableNoOfConductors->text(), mtError,
                          true);
        return false;
    }
    const String folder = WizardState().DatabaseLibraryFolder;
    String name;
    switch (CableMethodButtons->checkedId()) {
    case cm_Colors:
    case cm_FreeTexts: {
        const QStringList cells = ConductorCells();
        // all_of is true for an empty list, so the size has to be tested separately.
        const bool filled = cells.size() >= 1 &&
                            std::all_of(cells.begin(), cells.end(),
                                        [](const String& c) { return !c.trimmed().isEmpty(); });
        if (!filled) {
            ShowWizardMessage(Text(4547), mtError, true);
            return false;
        }
        // A known file with matching cells is used again; a new one is saved only when there is
        // none.
        name = FindMatchingConductorFile(FCableFiles, cells);
        if (name.isEmpty()) {
            String error;
            name = SaveNewConductorFile(folder, TConductorMethod(CableMethodButtons->checkedId()),
                                        cells, FCableFiles, error);
            if (name.isEmpty()) {
                ShowWizardMessage(Text(4546) + QStringLiteral("\r\n") + error, mtError, true);
                return false;
            }
        }
        break;
    }
    case cm_Numbers: {
        String error;
        if (!EnsureNumbersConductorFile(folder, error)) {
            ShowWizardMessage(Text(4546) + QStringLiteral("\r\n") + error, mtError, true);
            return false;
        }
        // Numbered cables share one file whatever their count, since the count stands beside the
        // file name in the pin text.
        name = NumbersConductorFile;
        break;
    }
    // Reached for example with no radio checked (-1): the cable is accepted without conductors and
    // its pin data is emptied.
    default:
        cable.SetPinDataStr({});
        StoreCableValues();
        return true;
    }
    // A file "X" and the count 5 give "FILE=X,5".
    cable.SetPinDataStr(QStringLiteral("FILE=") + name + u',' + countText);
    FComponent.FPinChaged = true;
    StoreCableValues();
    return true;
}

// Runs after the number checks of ValidateCablePage. A value whose label is inactive keeps what
// FComponent already holds.
void TFormWizardComp::StoreCableValues()
{
    if (LabelActive(LabelCableDiameter)) {
        FComponent.CableDiameter = EditCableDiameter->text();
        if (FComponent.MekType.empty())
            FComponent.MekType.emplace_back();
        TArrayOfMecSymbols& r = FComponent.MekType.front();
        // Emptied first, so that a diameter RadiusMecType cannot use does not leave the type of an
        // earlier one behind.
        r.SetMecType({});
        String mecType, diameter;
        if (RadiusMecType(FComponent.CableDiameter, ComboBoxCableLengthMeasure->currentIndex() != 0,
                          mecType, diameter)) {
            r.SetMecType(mecType);
            FComponent.CableDiameter = diameter;
            r.FMecTypeState = 0;
        }
    }
    if (LabelActive(LabelCableAmountPackage)) {
        FComponent.CableAmount = EditCableAmountPrPackage->text();
        SetPackUnitValue(FComponent.CableAmount);
    }
}

// Rebuilds the conductor part from the component's original pin text. Everything is emptied first,
// so a pin text that is not recognised leaves no count, method or cell texts of the component
// before.
void TFormWizardComp::RestoreConductorsFromPinText()
{
    if (!FComponent.FCWCodeActive || FComponent.CWCode() != cwc_Cable)
        return;
    const TConductorReference ref = ConductorReferenceOfPinText(FComponent.FOrgPinStr);
    {
        const QSignalBlocker block(EditCableNoOfConductors);
        EditCableNoOfConductors->clear();
    }
    FComponent.CableNoOfConductors.clear();
    FComponent.CableConductorMethod = 0;
    FComponent.CableStringGrid.clear();
    if (!ref.Recognised)
        return;
    // The method comes first because the final fill depends on the checked radio. The fill it does
    // itself still uses the old row count and is overwritten by the last line.
    ConductorMethodChosen(ref.Method);
    {
        // Blocked because ConductorCountChanged would set the rows from the count itself, past the
        // limits below, and fill them without the file.
        const QSignalBlocker block(EditCableNoOfConductors);
        EditCableNoOfConductors->setText(QString::number(ref.Count));
    }
    // A count of 0 or less gives 2 rows, 5 gives 5 and 500 gives 200. Only the grid is limited;
    // the count field goes on showing 500.
    AdvStringGridCable->setRowCount(ref.Count <= 0 ? 2 : std::min(ref.Count, 200));
    FComponent.CableNoOfConductors = EditCableNoOfConductors->text();
    FillConductorGrid(ref.FileName);
}
