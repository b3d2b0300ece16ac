/*
 * Builds and runs a modal form that either copies data between PLC reference points and PLC I/O
 * points or gives the reference points new addresses, with one stacked page for each task. A
 * user's choice of method, filter or class leads to UpdateSelectedPlcData, which refills the
 * lists, collects the matching points into FCollection and shows the counts. Execute then works on
 * exactly that collection, so it has to be current before the button is used. The settings live in
 * the drawing's application data: they are read once in the constructor and written back only
 * after Execute. Signals are suppressed until the constructor has loaded the settings, and Execute
 * can be pressed once for each dialog.
 */
#include "connectivity/gui/PlcAddressDialog.h"

#include "connectivity/NetText.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "model/ApplicationData.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/IOStatus.h"
#include "uicore/Dialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The section names include their square brackets. The first two hold the choices of one page
// each, the third the increments keyed by the name shown in the grid.
const String SecTransfer = QStringLiteral("[TransferPLCioAddresses]");
const String SecReference = QStringLiteral("[TransferPLCreferenceAddresses]");
const String SecIncrements = QStringLiteral("[PLCIOStatusTypeList]");
// The order must follow TPlcNumberSystem, because the index in the combo box is cast straight to
// that type and is also what the settings store.
const char* const NumberSystems[] = {"bin", "Oct", "dec", "hex", "Oct+1"};
// Indexed by TTransferDirection, so the order here and in that enumeration belong together.
const char* const DirectionTexts[] = {"->", "|", "<-"};

String Text(Word AId)
{
    return GetLanguageTextNoHotkey(AId);
}

// One position shared by all instances of the dialog. The destructor stores into it and the next
// constructor loads from it, so the place on the screen carries over while the program runs.
TFormPos& FormPos()
{
    static TFormPos pos;
    return pos;
}

// The id given here is what checkedId() returns later, and callers cast it to an enumeration or
// compare it with 0 and 1. The button is created without a parent and gets one from the layout's
// widget, which then owns it; the group only refers to it.
QRadioButton* Radio(QButtonGroup* AGroup, QLayout* ALayout, const String& AText, int AId)
{
    auto* radio = new QRadioButton(AText);
    AGroup->addButton(radio, AId);
    ALayout->addWidget(radio);
    return radio;
}

// The increment cells take digits only.
class TDigitsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The validator matches the whole text and lets an empty cell pass. It restrains typing only:
    // values that come from the settings do not go through an editor and are judged by
    // CheckIncrementCell.
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                          const QModelIndex& AIndex) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return editor;
    }
};

// The result may be null. The methods that read or save settings test it and then leave the
// current values as they are.
TApplicationData* AppData(TDrawing& ADrawing)
{
    return ADrawing.ApplicationData();
}

} // namespace

// The order matters: the widgets must exist before SetMethod checks a button, and the settings
// must be loaded before FStarted opens the way for the first collection.
TPlcAddressDialog::TPlcAddressDialog(TDrawing& ADrawing, bool ATransfer, TObject* AUndoList,
                                     QWidget* AParent)
    : TMrlDialog(AParent), FDrawing(ADrawing), FUndoList(AUndoList), FTransfer(ATransfer)
{
    setObjectName(QStringLiteral("PlcAddressDialog"));
    BuildForm();
    // A first choice from the global settings. The Read...Settings call below replaces it when the
    // drawing has application data.
    SetMethod(Defs() ? TPlcMethod(Defs()->GetInt(kk_PLCAddressingMethod) != 0) : pmStatusType);
    // The page numbers follow the order of the addWidget calls in BuildForm: 0 is the transfer
    // page, 1 the re-addressing page.
    Pages->setCurrentIndex(ATransfer ? 0 : 1);
    PlcInputLabel->setVisible(ATransfer);
    PlcOutputLabel->setVisible(ATransfer);
    SetCaptionText(ATransfer ? 3038 : 4029);
    if (ATransfer)
        ReadTransferSettings();
    else
        ReadReferenceSettings();
    // Until now UpdateSelectedPlcData returned at once, so the SetMethod calls above did not
    // collect points with half-loaded settings.
    FStarted = true;
    FForceUpdate = !ATransfer;
    UpdateSelectedPlcData();
    FForceUpdate = false;
    LoadFormPos(this, FormPos());
}

TPlcAddressDialog::~TPlcAddressDialog()
{
    SaveFormPos(this, FormPos());
}

// Creates all widgets first and connects them at the end, so the defaults set along the way
// trigger no handler.
void TPlcAddressDialog::BuildForm()
{
    auto* top = new QVBoxLayout(this);
    auto* method = new QGroupBox(Text(3048));
    auto* methodLayout = new QHBoxLayout(method);
    AddressingMethode = new QButtonGroup(this);
    Radio(AddressingMethode, methodLayout, Text(3037), pmStatusType);
    Radio(AddressingMethode, methodLayout, Text(3047), pmPrefix);
    top->addWidget(method);

    auto* filters = new QGridLayout;
    MethodeLabel = new QLabel;
    AddressMethodeBox = new QComboBox;
    LocationLabel = new QLabel;
    LocationBox = new QComboBox;
    FunctionLabel = new QLabel;
    FunctionBox = new QComboBox;
    lbProductAspect = new QLabel;
    cbProductaspect = new QComboBox;
    int row = 0;
    for (auto [label, box] : {std::pair{MethodeLabel, AddressMethodeBox},
                              {FunctionLabel, FunctionBox},
                              {LocationLabel, LocationBox},
                              {lbProductAspect, cbProductaspect}}) {
        filters->addWidget(label, row, 0);
        filters->addWidget(box, row++, 1);
    }
    top->addLayout(filters);

    GroupBox1 = new QGroupBox(Text(3049));
    auto* counts = new QGridLayout(GroupBox1);
    PlcRefInputLabel = new QLabel;
    PlcInputLabel = new QLabel;
    PlcRefOutputLabel = new QLabel;
    PlcOutputLabel = new QLabel;
    counts->addWidget(PlcRefInputLabel, 0, 0);
    counts->addWidget(PlcInputLabel, 0, 1);
    counts->addWidget(PlcRefOutputLabel, 1, 0);
    counts->addWidget(PlcOutputLabel, 1, 1);
    top->addWidget(GroupBox1);

    auto* seek = new QGroupBox(Text(4025));
    auto* seekLayout = new QHBoxLayout(seek);
    CollRowSeeking = new QButtonGroup(this);
    Radio(CollRowSeeking, seekLayout, Text(4026), 0)->setChecked(true);
    Radio(CollRowSeeking, seekLayout, Text(4027), 1);
    top->addWidget(seek);

    Pages = new QStackedWidget;
    auto* transfer = new QWidget;
    transfer->setObjectName(QStringLiteral("AdrTransfer"));
    auto* grid = new QGridLayout(transfer);
    grid->addWidget(new QLabel(Text(3040)), 0, 0);
    grid->addWidget(new QLabel(Text(3041)), 0, 2);
    // These four rows have a fixed arrow; only the rows made by the lambda below let the user pick
    // a direction.
    const Word fixed[] = {63, 65, 64, 3042};
    row = 1;
    for (const Word id : fixed) {
        grid->addWidget(new QLabel(Text(id)), row, 0);
        grid->addWidget(new QLabel(QStringLiteral("->")), row, 1);
        grid->addWidget(new QLabel(Text(id)), row++, 2);
    }
    // Captures row by reference and carries on below the fixed rows: those take rows 1 to 4, so
    // the three direction buttons land in rows 5, 6 and 7.
    const auto direction = [&](Word AId) {
        auto* button = new QPushButton;
        button->setFixedWidth(40);
        grid->addWidget(new QLabel(Text(AId)), row, 0);
        grid->addWidget(button, row, 1);
        grid->addWidget(new QLabel(Text(AId)), row++, 2);
        return button;
    };
    FunctionDirection = direction(66);
    ConLabelDirection = direction(239);
    ConDescriptionDirection = direction(240);
    Pages->addWidget(transfer);

    auto* readdress = new QWidget;
    readdress->setObjectName(QStringLiteral("IOtoPLCrefs"));
    auto* form = new QGridLayout(readdress);
    PLCNoSysBox = new QComboBox;
    for (const char* system : NumberSystems)
        PLCNoSysBox->addItem(QString::fromLatin1(system));
    PLCNoSysBox->setCurrentIndex(psDec);
    PLCStartAddress = new QLineEdit(QStringLiteral("0.00"));
    PLCReferenceSelect = new QComboBox;
    auto* inOut = new QGroupBox(Text(3088));
    auto* inOutLayout = new QHBoxLayout(inOut);
    InOutSelect = new QButtonGroup(this);
    Radio(InOutSelect, inOutLayout, Text(1497), pcInputs)->setChecked(true);
    Radio(InOutSelect, inOutLayout, Text(1498), pcOutputs);
    IOStatusGrid = new QTableWidget(0, 2);
    IOStatusGrid->verticalHeader()->hide();
    IOStatusGrid->horizontalHeader()->setStretchLastSection(true);
    // The table does not take ownership of a delegate, so the grid is passed as its parent to have
    // it deleted along with the grid.
    IOStatusGrid->setItemDelegateForColumn(1, new TDigitsDelegate(IOStatusGrid));
    form->addWidget(new QLabel(Text(1502)), 0, 0);
    form->addWidget(PLCNoSysBox, 0, 1);
    form->addWidget(new QLabel(Text(4100)), 1, 0);
    form->addWidget(PLCStartAddress, 1, 1);
    form->addWidget(new QLabel(Text(3087)), 2, 0);
    form->addWidget(PLCReferenceSelect, 2, 1);
    form->addWidget(inOut, 3, 0, 1, 2);
    form->addWidget(IOStatusGrid, 4, 0, 1, 2);
    Pages->addWidget(readdress);
    Pages->setFixedHeight(216);
    top->addWidget(Pages);

    auto* buttons = new QHBoxLayout;
    ExecuteButton = new QPushButton(GetLanguageText(1450));
    OkButton = new QPushButton(GetLanguageText(119));
    CancelButton = new QPushButton(GetLanguageText(56));
    buttons->addStretch();
    buttons->addWidget(ExecuteButton);
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    top->addLayout(buttons);
    ClearPLCreferenceSelect();

    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ExecuteButton, &QPushButton::clicked, this, [this] { ExecuteButtonClick(); });
    // idClicked comes from a user's click only. SetMethod checks the button with setChecked, which
    // does not emit it, so the handler does not call itself.
    connect(AddressingMethode, &QButtonGroup::idClicked, this,
            [this](int AId) { SetMethod(TPlcMethod(AId)); });
    connect(AddressMethodeBox, &QComboBox::activated, this, [this](int AIndex) {
        const QVariant status = AddressMethodeBox->itemData(AIndex);
        // The entry for no choice and the entry for blank names are added without item data. The
        // variant is then invalid and the selection is not tied to inputs or outputs.
        FMixedIo = !status.isValid();
        if (status.isValid()) {
            const int cls =
                IOStatusInFilter(iof_PLCInput, Byte(status.toInt())) ? pcInputs : pcOutputs;
            if (cls != Class()) {
                InOutSelect->button(cls)->click();
                return;
            }
        }
        UpdateSelectedPlcData();
    });
    for (QComboBox* box : {FunctionBox, LocationBox, cbProductaspect})
        connect(box, &QComboBox::activated, this, [this] {
            // A reference chosen earlier may not exist under the new filter, and the names may
            // switch between full and short form, so the choice is dropped before collecting
            // again.
            ClearPLCreferenceSelect();
            FForceUpdate = true;
            UpdateSelectedPlcData();
            FForceUpdate = false;
        });
    connect(CollRowSeeking, &QButtonGroup::idClicked, this, [this] { UpdateSelectedPlcData(); });
    connect(PLCReferenceSelect, &QComboBox::activated, this, [this] { UpdateSelectedPlcData(); });
    // textEdited reports typing only, not setText. Code that sets the field itself must therefore
    // also update FInputAddress or FOutputAddress, which keep a separate start address for each
    // class.
    connect(PLCStartAddress, &QLineEdit::textEdited, this, [this](const QString& AText) {
        (Class() == pcInputs ? FInputAddress : FOutputAddress) = AText;
    });
    connect(InOutSelect, &QButtonGroup::idClicked, this, [this] {
        // Shows the address remembered for the newly chosen class before the points of that class
        // are collected.
        PLCStartAddress->setText(Class() == pcInputs ? FInputAddress : FOutputAddress);
        FForceUpdate = true;
        UpdateSelectedPlcData();
        FForceUpdate = false;
    });
    connect(FunctionDirection, &QPushButton::clicked, this,
            [this] { ChangeDirection(FunctionDirection, FDirections.Function); });
    connect(ConLabelDirection, &QPushButton::clicked, this,
            [this] { ChangeDirection(ConLabelDirection, FDirections.Label); });
    connect(ConDescriptionDirection, &QPushButton::clicked, this,
            [this] { ChangeDirection(ConDescriptionDirection, FDirections.Description); });
    // Only the increment column is checked. Code that fills the grid blocks the grid's signals, so
    // this handler answers edits by the user.
    connect(IOStatusGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* AItem) {
        if (AItem->column() == 1)
            CheckIncrementCell(AItem->row(), true);
    });
    connect(IOStatusGrid, &QTableWidget::cellClicked, this, [this] { BlankIncrementsToOne(); });
    ShowDirection(FunctionDirection, FDirections.Function);
    ShowDirection(ConLabelDirection, FDirections.Label);
    ShowDirection(ConDescriptionDirection, FDirections.Description);
}

// checkedId() is -1 while no button is checked, as before the first SetMethod call; the lower
// bound turns that into id 0.
TPlcMethod TPlcAddressDialog::Method() const
{
    return TPlcMethod(std::max(0, AddressingMethode->checkedId()));
}

TPlcClass TPlcAddressDialog::Class() const
{
    return TPlcClass(std::max(0, InOutSelect->checkedId()));
}

// Clearing the box leaves its index at -1, which makes UpdateSelectedPlcData list the entries of
// the new method. FEmptyIOName has to be set before that, since the refill inserts it and the
// filter compares against it.
void TPlcAddressDialog::SetMethod(TPlcMethod AMethod)
{
    AddressingMethode->button(AMethod)->setChecked(true);
    FEmptyIOName = GetLanguageText(AMethod == pmStatusType ? 4038 : 4039);
    MethodeLabel->setText(Text(AMethod == pmStatusType ? 3037 : 3047));
    AddressMethodeBox->clear();
    UpdateSelectedPlcData();
}

// Steps from reference to I/O, to I/O to reference, to no transfer, and back to the start.
// ADirection refers to a member of FDirections, so the change is what Execute will use.
void TPlcAddressDialog::ChangeDirection(QPushButton* AButton, TTransferDirection& ADirection)
{
    ADirection = ADirection == RefToIoTransfer   ? IoToRefTransfer
                 : ADirection == IoToRefTransfer ? NoTransfer
                                                 : RefToIoTransfer;
    ShowDirection(AButton, ADirection);
}

// The direction is used as an array index without a check, so a value from the settings must be
// limited to 0 to 2 before it gets here.
void TPlcAddressDialog::ShowDirection(QPushButton* AButton, TTransferDirection ADirection)
{
    AButton->setText(QString::fromLatin1(DirectionTexts[ADirection]));
}

// Leaves one entry at index 0 that stands for no particular reference. Other code treats only an
// index above 0 as a choice.
void TPlcAddressDialog::ClearPLCreferenceSelect()
{
    PLCReferenceSelect->clear();
    PLCReferenceSelect->addItem(GetLanguageText(1395));
    PLCReferenceSelect->setCurrentIndex(0);
}

void TPlcAddressDialog::FindIOsyntaxes()
{
    AddressMethodeBox->clear();
    AddressMethodeBox->addItem(GetLanguageText(1395));
    bool blank = false;
    // The leading colons call the free function; without them the member of the same name would be
    // found. It reports through blank whether an entry for empty names is needed.
    for (const TPlcMethodEntry& entry : ::FindIOsyntaxes(FDrawing, Method(), blank))
        AddressMethodeBox->addItem(entry.Text, int(entry.Status));
    // Inserted after the loop at index 1, so it stands directly below the entry for no choice.
    if (blank)
        AddressMethodeBox->insertItem(1, FEmptyIOName);
    AddressMethodeBox->setCurrentIndex(0);
    // The count leaves out the entry for no choice: three entries plus the blank one make five
    // items, and the label shows (4).
    MethodeLabel->setText(Text(Method() == pmStatusType ? 3037 : 3047) +
                          QStringLiteral(" (%1)").arg(AddressMethodeBox->count() - 1));
}

// Returns the chosen text and leaves the list alone, or, when nothing is chosen, refills the list
// and its counter and returns an empty string. The texts depend on the drawing and the aspect
// only, not on what the other filter boxes hold.
String TPlcAddressDialog::AspectFilter(QComboBox* ABox, QLabel* ALabel, Word ALabelText,
                                       int AAspect)
{
    // Index 0 is the entry for no choice and -1 an empty box. Refilling with a real choice in
    // place would lose it.
    if (ABox->currentIndex() > 0)
        return ABox->currentText();
    ABox->clear();
    ABox->addItem(GetLanguageText(1395));
    for (const String& text : PlcAspectTexts(FDrawing, AAspect))
        ABox->addItem(text);
    ABox->setCurrentIndex(0);
    ALabel->setText(Text(ALabelText) + QStringLiteral(" (%1)").arg(ABox->count() - 1));
    return {};
}

// The central refresh: it builds a filter from the widgets, replaces FCollection and updates what
// depends on it. Lists without a choice are refilled on the way, while a list with a choice keeps
// its contents.
void TPlcAddressDialog::UpdateSelectedPlcData()
{
    if (!FStarted)
        return;
    String entry;
    if (AddressMethodeBox->currentIndex() > 0)
        entry = AddressMethodeBox->currentText();
    else
        FindIOsyntaxes();
    TPlcFilter filter;
    filter.Location = AspectFilter(LocationBox, LocationLabel, 1363, asLocation);
    filter.Function = AspectFilter(FunctionBox, FunctionLabel, 1362, asFunction);
    filter.Product = AspectFilter(cbProductaspect, lbProductAspect, 4502, asProduct);
    filter.Method = Method();
    // The caption of the blank entry is display text in the user's language, so it is turned into
    // an empty string before it reaches the filter.
    filter.Entry = entry == FEmptyIOName ? String() : entry;
    filter.MixedIo = FMixedIo;
    filter.RowSearch = CollRowSeeking->checkedId() == 1;
    filter.Transfer = FTransfer;
    if (FTransfer) {
        // A transfer pairs reference points with I/O points, so both kinds are collected, for
        // inputs and outputs alike.
        FCollection = CollectPlcPoints(FDrawing, filter, true, true, {true, true});
    } else {
        // RebuildReferenceSelect uses the same condition to choose the names it lists. The two
        // must stay equal, or filter.Reference would hold a name of the other form.
        filter.ByFullName = FunctionBox->currentIndex() <= 0 && LocationBox->currentIndex() <= 0;
        if (PLCReferenceSelect->currentIndex() > 0)
            filter.Reference = PLCReferenceSelect->currentText();
        // Re-addressing collects only the class selected by the radio buttons, so the collection
        // has to be renewed when that class changes.
        FCollection = CollectPlcPoints(FDrawing, filter, true, false,
                                       {Class() == pcInputs, Class() == pcOutputs});
        FForceUpdate = false;
        // With a reference chosen, the list must stay: rebuilding it resets the index to 0 and
        // would discard the choice.
        if (PLCReferenceSelect->currentIndex() <= 0)
            RebuildReferenceSelect();
    }
    ShowCounts();
    if (!FTransfer)
        RebuildGrid();
}

// Lists each name once, sorted, from the symbols just collected for the current class. Symbols
// without texts are skipped. Full names are used as long as neither function nor location narrows
// the search; the product aspect has no influence on this.
void TPlcAddressDialog::RebuildReferenceSelect()
{
    const bool byFull = FunctionBox->currentIndex() <= 0 && LocationBox->currentIndex() <= 0;
    QStringList names;
    for (const TPlcRefSymbol& symbol : FCollection.Refs[Class()])
        if (symbol.Symbol->SymbolTexts()) {
            const String name = byFull ? symbol.Symbol->SymbolTexts()->StringFullName()
                                       : symbol.Symbol->SymbolTexts()->StringName();
            if (!names.contains(name))
                names << name;
        }
    names.sort();
    ClearPLCreferenceSelect();
    PLCReferenceSelect->addItems(names);
}

// Protected points are shown in parentheses after the total, and the group title explains the
// parentheses only when there are some.
void TPlcAddressDialog::ShowCounts()
{
    const std::array<int, 2>& refProt = FCollection.RefsProtected;
    const std::array<int, 2>& ioProt = FCollection.IosProtected;
    const bool anyProtected = refProt[0] || refProt[1] || ioProt[0] || ioProt[1];
    GroupBox1->setTitle(Text(3049) +
                        (anyProtected ? QStringLiteral(" (") + Text(3053) + u')' : String()));
    const auto show = [](QLabel* ALabel, Word AText, int ACount, int AProtected, bool ARed) {
        String text = NetText(AText, {ACount});
        if (AProtected > 0)
            text += QStringLiteral(" (%1)").arg(AProtected);
        ALabel->setText(text);
        ALabel->setStyleSheet(ARed ? QStringLiteral("color: red") : QString());
    };
    const int refIn = FCollection.RefCount(pcInputs);
    const int refOut = FCollection.RefCount(pcOutputs);
    const int ioIn = int(FCollection.Ios[pcInputs].size());
    const int ioOut = int(FCollection.Ios[pcOutputs].size());
    // A reference count turns red when there are fewer reference points than I/O points of that
    // class: 5 against 8 is red, 8 against 8 or 9 against 8 is not.
    show(PlcRefInputLabel, 3043, refIn, refProt[pcInputs], refIn < ioIn);
    show(PlcInputLabel, 3044, ioIn, ioProt[pcInputs], false);
    show(PlcRefOutputLabel, 3045, refOut, refProt[pcOutputs], refOut < ioOut);
    show(PlcOutputLabel, 3046, ioOut, ioProt[pcOutputs], false);
}

// Refreshes the state of the re-addressing page. The Execute button stays disabled once
// FUpdatePlcs is set, so a later change of a filter does not enable it again.
void TPlcAddressDialog::RebuildGrid()
{
    ExecuteButton->setEnabled(!FUpdatePlcs);
    const QVariant status = AddressMethodeBox->currentData();
    // An entry with a status already determines the class, so the radio buttons are enabled only
    // for entries without one.
    FMixedIo = !status.isValid();
    InOutSelect->button(pcInputs)->setEnabled(FMixedIo);
    InOutSelect->button(pcOutputs)->setEnabled(FMixedIo);
    // Takes the part before the first bar; a text without a bar is used whole.
    const String heading = Text(815).section(u'|', 0, 0);
    IOStatusGrid->setHorizontalHeaderLabels(
        {Text(Method() == pmStatusType ? 3037 : 3047), heading});
    // Setting items would emit itemChanged and start CheckIncrementCell on a row that is not
    // complete. The blocker lasts until the stored increments have been read as well.
    const QSignalBlocker blocker(IOStatusGrid);
    IOStatusGrid->setRowCount(1);
    const String text = AddressMethodeBox->currentIndex() > 0 ? AddressMethodeBox->currentText()
                                                              : GetLanguageText(1395);
    auto* name = new QTableWidgetItem(text);
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);
    IOStatusGrid->setItem(0, 0, name);
    IOStatusGrid->setItem(0, 1, new QTableWidgetItem(QStringLiteral("1")));
    ReadIOstatusTypeSettings();
}

// Replaces the initial 1 by the stored increment for the name in column 0. Without application
// data or a matching line the 1 remains.
void TPlcAddressDialog::ReadIOstatusTypeSettings()
{
    TApplicationData* app = AppData(FDrawing);
    if (!app)
        return;
    TStringList lines;
    app->ReadSection(SecIncrements, &lines);
    for (int row = 0; row < IOStatusGrid->rowCount(); ++row) {
        const String text = IOStatusGrid->item(row, 0)->text();
        for (int i = 0; i < lines.Count(); ++i)
            if (lines.Strings(i).startsWith(text))
                IOStatusGrid->item(row, 1)->setText(lines.ValueFromIndex(i));
        // Stored increments are checked as typed ones.
        CheckIncrementCell(row, true);
    }
}

// Accepts a blank cell or a text that ParseIncrement can read. Anything else is reset to 1,
// coloured and made the current cell. The colour stays until a later check accepts the cell or the
// row is rebuilt.
void TPlcAddressDialog::CheckIncrementCell(int ARow, bool AReport)
{
    QTableWidgetItem* cell = IOStatusGrid->item(ARow, 1);
    if (!cell)
        return;
    Integer value = 0;
    const String text = cell->text();
    // Changing the text or background below emits itemChanged, which would lead straight back into
    // this method. When the caller already blocks the grid, the end of this blocker restores that
    // state rather than unblocking.
    const QSignalBlocker blocker(IOStatusGrid);
    if (text.trimmed().isEmpty() || ParseIncrement(text, value)) {
        cell->setBackground(QBrush());
        return;
    }
    if (AReport)
        ErrorMessageBox(NetText(2577, {text}));
    cell->setText(QStringLiteral("1"));
    cell->setBackground(QColor(0xFF, 0xC0, 0xC0));
    IOStatusGrid->setCurrentCell(ARow, 1);
}

// A blank is allowed while editing, so it is filled in later: on a click in the grid and before
// addresses are assigned.
void TPlcAddressDialog::BlankIncrementsToOne()
{
    const QSignalBlocker blocker(IOStatusGrid);
    for (int row = 0; row < IOStatusGrid->rowCount(); ++row)
        if (QTableWidgetItem* cell = IOStatusGrid->item(row, 1);
            cell && cell->text().trimmed().isEmpty())
            cell->setText(QStringLiteral("1"));
}

// Row 0 gives the general increment, and a later row named like the point's own status type or
// address prefix overrides it. With 1 in row 0 and 2 in a row for the point's prefix, the result
// is 2. An empty grid or a missing cell gives 1.
Integer TPlcAddressDialog::IncrementOf(const TPlcPoint& APoint) const
{
    const auto cellValue = [this](int ARow) {
        Integer value = 1;
        const QTableWidgetItem* cell = IOStatusGrid->item(ARow, 1);
        if (cell)
            ParseIncrement(cell->text(), value);
        return value;
    };
    if (IOStatusGrid->rowCount() == 0)
        return 1;
    Integer increment = cellValue(0);
    // The key has to be of the same kind as the names in column 0, which depend on the method. A
    // connection without pin texts is looked up with the prefix of an empty string.
    const String own =
        Method() == pmStatusType
            ? APoint.Conn->IOStatusType()
            : GetAddressPrefix(APoint.Conn->PinTexts() ? APoint.Conn->PinTexts()->PinFunction()
                                                       : String());
    for (int row = 1; row < IOStatusGrid->rowCount(); ++row)
        if (IOStatusGrid->item(row, 0)->text() == own)
            increment = cellValue(row);
    return increment;
}

// Assigns addresses to the collected points of the current class, starting from the edit field,
// with IncrementOf called back for the step of a point.
void TPlcAddressDialog::IOtoPLCreferenceSymbols()
{
    // Must come first, because IncrementOf reads the cells during the run and the same cells are
    // saved afterwards.
    BlankIncrementsToOne();
    String next;
    const TPlcClass cls = Class();
    const int count = ReaddressReferencePoints(
        FDrawing, FCollection, cls, PLCStartAddress->text(),
        TPlcNumberSystem(PLCNoSysBox->currentIndex()),
        [this](const TPlcPoint& APoint) { return IncrementOf(APoint); }, FUndoList, next);
    (cls == pcInputs ? FInputAddress : FOutputAddress) = next;
    PLCStartAddress->setText(next);
    if (count > 0) {
        FUpdatePlcs = true;
        MessageDlgOk(Text(3032),
                     Text(cls == pcInputs ? 1497 : 1498) + u' ' + NetText(3054, {count}),
                     mtInformation);
    }
}

// Runs the task of the visible page and then saves its settings, so the values stored are those
// that were used, including a start address moved on by the run.
void TPlcAddressDialog::ExecuteButtonClick()
{
    if (FTransfer) {
        const std::array<int, 2> pairs =
            TransferPlcData(FDrawing, FCollection, FDirections, FUndoList);
        // Needs the pair counts that the transfer returns, so it can only follow it. Index 0
        // counts inputs and index 1 outputs, as the message below shows.
        SyncronizePlcData(FDrawing, FCollection, pairs, FUndoList);
        if (pairs[0] || pairs[1])
            MessageDlgOk(Text(3032),
                         Text(1497) + u' ' + NetText(3054, {pairs[0]}) + QStringLiteral("&&") +
                             Text(1498) + u' ' + NetText(3054, {pairs[1]}),
                         mtInformation);
        SaveTransferSettings();
    } else {
        IOtoPLCreferenceSymbols();
        SaveReferenceSettings();
    }
    FUpdatePlcs = true;
    OkButton->setText(GetLanguageText(75));
    // The work has been done on the drawing itself by now and not on a copy, so the dialog offers
    // only its renamed OK button.
    CancelButton->setEnabled(false);
    ExecuteButton->setEnabled(false);
}

void TPlcAddressDialog::ReadTransferSettings()
{
    TApplicationData* app = AppData(FDrawing);
    if (!app)
        return;
    // Any value other than 0 becomes 1, here and for the seek method, so button() is always asked
    // for an id that exists. A stored 5 selects the second button.
    SetMethod(TPlcMethod(app->ReadInteger(SecTransfer, QStringLiteral("AdrMethode"), 0) != 0));
    CollRowSeeking->button(app->ReadInteger(SecTransfer, QStringLiteral("SeekMethode"), 0) != 0)
        ->setChecked(true);
    // A stored value outside 0 to 2 is replaced by the default, since it is later used as an index
    // for the arrow text: a FuncDirection of 7 becomes 1.
    const auto direction = [&](const char* AKey, int ADefault) {
        const int value = app->ReadInteger(SecTransfer, QString::fromLatin1(AKey), ADefault);
        return TTransferDirection(value >= 0 && value <= 2 ? value : ADefault);
    };
    FDirections.Function = direction("FuncDirection", 1);
    FDirections.Label = direction("ConLabDirection", 2);
    FDirections.Description = direction("ConDescDirection", 2);
    ShowDirection(FunctionDirection, FDirections.Function);
    ShowDirection(ConLabelDirection, FDirections.Label);
    ShowDirection(ConDescriptionDirection, FDirections.Description);
}

// Writes the directions as the plain numbers that ReadTransferSettings accepts.
void TPlcAddressDialog::SaveTransferSettings()
{
    TApplicationData* app = AppData(FDrawing);
    if (!app)
        return;
    app->WriteInteger(SecTransfer, QStringLiteral("AdrMethode"), Method());
    app->WriteInteger(SecTransfer, QStringLiteral("SeekMethode"), CollRowSeeking->checkedId());
    app->WriteInteger(SecTransfer, QStringLiteral("FuncDirection"), FDirections.Function);
    app->WriteInteger(SecTransfer, QStringLiteral("ConLabDirection"), FDirections.Label);
    app->WriteInteger(SecTransfer, QStringLiteral("ConDescDirection"), FDirections.Description);
}

void TPlcAddressDialog::ReadReferenceSettings()
{
    TApplicationData* app = AppData(FDrawing);
    if (!app)
        return;
    SetMethod(TPlcMethod(app->ReadInteger(SecReference, QStringLiteral("AdrMethode"), 0) != 0));
    CollRowSeeking->button(app->ReadInteger(SecReference, QStringLiteral("SeekMethode"), 0) != 0)
        ->setChecked(true);
    FInputAddress =
        app->ReadString(SecReference, QStringLiteral("StartAddressInput"), QStringLiteral("0.00"));
    FOutputAddress =
        app->ReadString(SecReference, QStringLiteral("StartAddressOutput"), QStringLiteral("0.00"));
    const int system = app->ReadInteger(SecReference, QStringLiteral("NumberSystem"), psOct);
    // An index outside the list falls back to psOct, for example a stored 9. The same default
    // applies when the key is missing, whereas without application data the psDec set in BuildForm
    // remains.
    PLCNoSysBox->setCurrentIndex(system >= 0 && system <= psOct1 ? system : psOct);
    InOutSelect->button(app->ReadInteger(SecReference, QStringLiteral("AddressInOutBoth"), 0) != 0)
        ->setChecked(true);
    // setChecked does not emit idClicked, so the handler that swaps the address does not run. The
    // field is filled here, after both addresses and the class are known.
    PLCStartAddress->setText(Class() == pcInputs ? FInputAddress : FOutputAddress);
}

// Saves the start addresses of both classes, although a run changes only the one for the current
// class.
void TPlcAddressDialog::SaveReferenceSettings()
{
    TApplicationData* app = AppData(FDrawing);
    if (!app)
        return;
    app->WriteInteger(SecReference, QStringLiteral("AdrMethode"), Method());
    app->WriteInteger(SecReference, QStringLiteral("SeekMethode"), CollRowSeeking->checkedId());
    app->WriteString(SecReference, QStringLiteral("StartAddressInput"), FInputAddress);
    app->WriteString(SecReference, QStringLiteral("StartAddressOutput"), FOutputAddress);
    app->WriteInteger(SecReference, QStringLiteral("NumberSystem"), PLCNoSysBox->currentIndex());
    app->WriteInteger(SecReference, QStringLiteral("AddressInOutBoth"), Class());
    // The key is the text in column 0, the same text ReadIOstatusTypeSettings looks for. Blank
    // increments were set to 1 before the run, so none is stored empty.
    for (int row = 0; row < IOStatusGrid->rowCount(); ++row)
        app->WriteString(SecIncrements, IOStatusGrid->item(row, 0)->text(),
                         IOStatusGrid->item(row, 1)->text());
}

// The outcome is read from the form and not from the way it was closed, so it must be asked before
// the local object is destroyed. The addressing method goes to the global settings even after
// Cancel, as the first choice for drawings without application data.
bool ShowPlcAddressDialog(TDrawing& ADrawing, bool ATransfer, TObject* AUndoList)
{
    TPlcAddressDialog form(ADrawing, ATransfer, AUndoList);
    RunForm(&form, QStringLiteral("TPlcAddressDialog"));
    if (Defs())
        Defs()->SetInt(kk_PLCAddressingMethod, form.AddressingMethode->checkedId());
    return form.UpdatePlcs();
}
