// The jumper, wire and wire-tray pages of the component wizard, entering the page of a
// component's kind, the reset between two components and the load of several records.

#include "wizard/FormWizardComp.h"

#include "database/library/client/KvnDBDlg.h"
#include "docwindow/DocWindow.h"
#include "foundation/ProgramState.h"
#include "foundation/Units.h"
#include "library/gui/PreviewItems.h"
#include "uicore/Dialogs.h"
#include "wizard/WizardPageParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QValidator>

using wizardparts::Button;
using wizardparts::Label;
using wizardparts::Named;
using wizardparts::Text;

namespace {

// Stands at index 1 of the unit boxes, after "mm"; the handlers recognise inches by that index.
const QString InchSign = QStringLiteral("\"");
constexpr int FixedPreviewSize = 160;

// Digits and one decimal separator of the program's; anything else typed is dropped.
class TDistanceValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Filters keystrokes and does not prove that the text is a number: an empty text or a lone
    // separator passes, and ValidateJumperPage does the real check. With a comma as separator
    // "2,5" is accepted, while "2,5," and "-2" are refused.
    State validate(QString& AInput, int&) const override
    {
        const QChar separator = ProgramDecimalSeparator();
        int separators = 0;
        for (const QChar c : std::as_const(AInput)) {
            if (c == separator)
                ++separators;
            else if (c < u'0' || c > u'9')
                return Invalid;
        }
        return separators <= 1 ? Acceptable : Invalid;
    }
};

// The default stands for the wire tray; the callers pass no kind but jumper, wire and tray.
const char* PreviewFile(TCWCodes AKind)
{
    switch (AKind) {
    case cwc_JumperLinks:
        return "CW_JUMPER";
    case cwc_Wire:
        return "CW_Wire";
    default:
        return "CW_WireTray";
    }
}

} // namespace

// The pages share the same two slots, which find out from FStateProcess which page is being left.
// The buttons go into columns 0 and 3 of ARow.
void AddKindPageButtons(TFormWizardComp* AForm, QGridLayout* AGrid, const char* APrevious,
                        const char* ANext, int ARow)
{
    QWidget* page = AGrid->parentWidget();
    auto* prev = Button(page, APrevious, 4160);
    auto* next = Button(page, ANext, 4161);
    AGrid->addWidget(prev, ARow, 0);
    AGrid->addWidget(next, ARow, 3);
    QObject::connect(prev, &QPushButton::clicked, AForm, &TFormWizardComp::KindPagePrevious);
    QObject::connect(next, &QPushButton::clicked, AForm, &TFormWizardComp::KindPageNext);
}

namespace {

// A page of one preview and a few labelled edits; returns the grid for the page's own rows.
QGridLayout* KindPageGrid(QWidget* APage, QListWidget*& AList, const char* AListName,
                          const char* AModeName, std::vector<QLabel*>& AModeLabels)
{
    auto* grid = new QGridLayout(APage);
    AModeLabels.push_back(Label(APage, AModeName, {}));
    grid->addWidget(AModeLabels.back(), 0, 0, 1, 4);
    AList = Named(new QListWidget(APage), AListName);
    wizardparts::SetUpPreviewList(AList, false);
    // The one fixed picture is shown large.
    AList->setIconSize(QSize(FixedPreviewSize, FixedPreviewSize));
    AList->setFixedWidth(FixedPreviewSize + 24);
    // The picture takes rows 2 to 6 of column 0. Row 1 stays free for the name controls that
    // PlaceRefIdControls moves in, and the stretch of row 7 pushes the buttons in row 8 to the
    // bottom.
    grid->addWidget(AList, 2, 0, 5, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);
    return grid;
}

} // namespace

// Fills boxes that belong to several pages, so those pages have to be built before it runs.
void TFormWizardComp::InitWizardLists()
{
    FCableConductorColors =
        LoadConductorColors(QDir(ProgramFolder()).filePath(QStringLiteral("ConductorColor.ini")));
    ComboBoxCWCodes->clear();
    // The order of the five texts has to match the values of TCWCodes, because the index in the
    // box is cast straight to the kind and back.
    for (int i = 4491; i <= 4495; ++i)
        ComboBoxCWCodes->addItem(Text(i));
    ComboBoxCWCodes->setCurrentIndex(int(FComponent.CWCode()));
    // The activated signal comes from the user's choice and not from setCurrentIndex, so showing a
    // component's kind does not make a grey label active. The clamp keeps the cast within the five
    // entries.
    connect(ComboBoxCWCodes, &QComboBox::activated, this, [this](int AIndex) {
        SetLabelActive(LabelCWCodes, true);
        FComponent.SetCWCode(TCWCodes(std::clamp(AIndex, 0, 4)));
    });
    // All four unit boxes start with the program's unit; a loaded component sets its own later
    // through ShowKindPageValues.
    const int unit = WizardState().LengthsInInch ? 1 : 0;
    for (QComboBox* box : {ComboBoxCableLengthMeasure, ComboBoxJumperLengthMeasure,
                           ComboBoxWireLengthMeasure, ComboBoxWireTrayLengthMeasure}) {
        box->clear();
        box->addItems({QStringLiteral("mm"), InchSign});
        box->setCurrentIndex(unit);
    }
}

void TFormWizardComp::BuildJumperPage(QWidget* APage)
{
    QGridLayout* grid =
        KindPageGrid(APage, ListViewJumper, "ListViewJumper", "LabelJumperCompMode", FModeLabels);
    LabelNumberOfLinks = Label(APage, "LabelNumberOfLinks", Text(4497));
    ComboBoxJumperNoOfLinks = Named(new QComboBox(APage), "ComboBoxJumperNoOfLinks");
    for (int i = 1; i <= 10; ++i)
        ComboBoxJumperNoOfLinks->addItem(QString::number(i));
    LabelDistanceBetConns = Label(APage, "LabelDistanceBetConns", Text(64560));
    EditDistanceBetConns = Named(new QLineEdit(APage), "EditDistanceBetConns");
    // The edit is the validator's parent and deletes it.
    EditDistanceBetConns->setValidator(new TDistanceValidator(EditDistanceBetConns));
    ComboBoxJumperLengthMeasure = Named(new QComboBox(APage), "ComboBoxJumperLengthMeasure");
    grid->addWidget(LabelNumberOfLinks, 2, 1);
    grid->addWidget(ComboBoxJumperNoOfLinks, 2, 2);
    grid->addWidget(LabelDistanceBetConns, 3, 1);
    grid->addWidget(EditDistanceBetConns, 3, 2);
    grid->addWidget(ComboBoxJumperLengthMeasure, 3, 3);
    AddKindPageButtons(this, grid, "ButtonBackToChooseSelectArticleFromJumper",
                       "ButtonForwardToFieldViewFromJumper", 8);
    // Connected after the box is filled, so that adding the entries does not count as a choice.
    // This signal also comes from setCurrentIndex, which is why ShowKindPageValues blocks it.
    connect(ComboBoxJumperNoOfLinks, &QComboBox::currentIndexChanged, this,
            &TFormWizardComp::JumperLinksChosen);
    // Choosing a unit changes what the distance means, so the distance counts as entered and its
    // label becomes active.
    connect(ComboBoxJumperLengthMeasure, &QComboBox::activated, this, [this](int AIndex) {
        FComponent.JumperLengthIsInch = AIndex == 1;
        SetLabelActive(LabelDistanceBetConns, true);
    });
    // The component follows each change of the text. As setText raises this signal too, code that
    // merely shows a value has to block it.
    connect(EditDistanceBetConns, &QLineEdit::textChanged, this,
            [this](const QString& AText) { FComponent.JumpDistanBetConns = AText; });
    wizardparts::OnPress(EditDistanceBetConns,
                         [this] { SetLabelActive(LabelDistanceBetConns, true); });
}

// The unit goes to the component as soon as it is chosen, but the two texts are taken over by
// StoreWireValues when the page is left.
void TFormWizardComp::BuildWirePage(QWidget* APage)
{
    QGridLayout* grid =
        KindPageGrid(APage, ListViewWire, "ListViewWire", "LabelWireCompMode", FModeLabels);
    LabelWireDiameter = Label(APage, "LabelWireDiameter", Text(64562));
    EditWireDiameter = Named(new QLineEdit(APage), "EditWireDiameter");
    ComboBoxWireLengthMeasure = Named(new QComboBox(APage), "ComboBoxWireLengthMeasure");
    LabelWireAmountPackage = Label(APage, "LabelWireAmountPackage", Text(64552));
    EditWireAmountPackage = Named(new QLineEdit(APage), "EditWireAmountPackage");
    grid->addWidget(LabelWireDiameter, 2, 1);
    grid->addWidget(EditWireDiameter, 2, 2);
    grid->addWidget(ComboBoxWireLengthMeasure, 2, 3);
    grid->addWidget(LabelWireAmountPackage, 3, 1);
    grid->addWidget(EditWireAmountPackage, 3, 2);
    AddKindPageButtons(this, grid, "ButtonBackToChooseSelectArticleFromWire",
                       "ButtonForwardToFieldViewFromWire", 8);
    connect(ComboBoxWireLengthMeasure, &QComboBox::activated, this, [this](int AIndex) {
        FComponent.WireLengthIsInch = AIndex == 1;
        SetLabelActive(LabelWireDiameter, true);
    });
    wizardparts::OnPress(EditWireDiameter, [this] { SetLabelActive(LabelWireDiameter, true); });
    wizardparts::OnPress(EditWireAmountPackage,
                         [this] { SetLabelActive(LabelWireAmountPackage, true); });
}

void TFormWizardComp::BuildWireTrayPage(QWidget* APage)
{
    QGridLayout* grid = KindPageGrid(APage, ListViewWireTray, "ListViewWireTray",
                                     "LabelWireTrayCompMode", FModeLabels);
    grid->addWidget(Label(APage, "LabelWireTray", Text(4495)), 1, 0);
    LabelWireTrayHeight = Label(APage, "LabelWireTrayHeight", Text(64564));
    EditWireTrayHeight = Named(new QLineEdit(APage), "EditWireTrayHeight");
    LabelWireTrayWidth = Label(APage, "LabelWireTrayWidth", Text(64565));
    EditWireTrayWidth = Named(new QLineEdit(APage), "EditWireTrayWidth");
    ComboBoxWireTrayLengthMeasure = Named(new QComboBox(APage), "ComboBoxWireTrayLengthMeasure");
    LabelWireTrayAmountPackage = Label(APage, "LabelWireTrayAmountPackage", Text(64552));
    EditWireTrayAmountPackage = Named(new QLineEdit(APage), "EditWireTrayAmountPackage");
    grid->addWidget(LabelWireTrayHeight, 2, 1);
    grid->addWidget(EditWireTrayHeight, 2, 2);
    grid->addWidget(ComboBoxWireTrayLengthMeasure, 2, 3);
    grid->addWidget(LabelWireTrayWidth, 3, 1);
    grid->addWidget(EditWireTrayWidth, 3, 2);
    grid->addWidget(LabelWireTrayAmountPackage, 4, 1);
    grid->addWidget(EditWireTrayAmountPackage, 4, 2);
    AddKindPageButtons(this, grid, "ButtonBackToChooseSelectArticleFromWireTray",
                       "ButtonForwardToFieldViewFromWireTray", 8);
    // Height and width together form one type, so their labels are switched together; activating
    // one alone would promise half a value.
    auto sizes = [this] {
        SetLabelActive(LabelWireTrayHeight, true);
        SetLabelActive(LabelWireTrayWidth, true);
    };
    connect(ComboBoxWireTrayLengthMeasure, &QComboBox::activated, this, [this, sizes](int AIndex) {
        FComponent.WireTrayLengthIsInch = AIndex == 1;
        sizes();
    });
    wizardparts::OnPress(EditWireTrayHeight, sizes);
    wizardparts::OnPress(EditWireTrayWidth, sizes);
    wizardparts::OnPress(EditWireTrayAmountPackage,
                         [this] { SetLabelActive(LabelWireTrayAmountPackage, true); });
}

// Replaces the list's content with a single picture in the given state. FFilling marks the change
// as the program's own and is false afterwards whatever it was before, so a caller in the middle
// of its own filling has to set it again.
void TFormWizardComp::FillPreviewList(QListWidget* AList, const String& AFile, int AState)
{
    FFilling = true;
    AList->clear();
    // The fixed previews show no caption.
    AList->addItem(PreviewItem(AFile, AState, {}, FixedPreviewSize));
    FFilling = false;
}

// The box holds "1" to "10", so index 2 stores "3". The picture has states 1 to 5: three links
// show state 3, eight links show state 5. An empty list means that the page has not been entered
// yet, and EnterComponentKindPage will draw the picture.
void TFormWizardComp::JumperLinksChosen(int AIndex)
{
    FComponent.JumpNoOfLinks = ComboBoxJumperNoOfLinks->itemText(AIndex);
    if (ListViewJumper->count() > 0)
        FillPreviewList(ListViewJumper,
                        QDir(ProgramFolder()).filePath(PreviewFile(cwc_JumperLinks)),
                        std::min(5, std::max(1, FComponent.JumpNoOfLinks.toInt())));
}

// Chooses the page from the component's kind, brings the symbol records into the form that kind
// needs, fills the preview and shows the page. With kinds switched off, each component counts as
// normal and goes to SPMaualBuild.
void TFormWizardComp::EnterComponentKindPage()
{
    const TCWCodes kind = FComponent.FCWCodeActive ? FComponent.CWCode() : cwc_Normal;
    const TWizardMode mode = WizardState().CurrentWizardMode;
    int page = SPMaualBuild;
    switch (kind) {
    case cwc_Normal:
        if (FComponent.FCWCodeActive) {
            FFilling = true;
            ListViewCable->clear();
            FFilling = false;
        }
        // A single record without a symbol file is what the jumper and wire branch below leaves
        // behind. A normal component must not carry it along when the kind is changed back.
        if (FComponent.SymbData.size() == 1 &&
            FComponent.SymbData.front().SymLibFileName.isEmpty()) {
            FComponent.SymbData.clear();
            ShowComponentSymbols();
        }
        break;
    case cwc_JumperLinks:
    case cwc_Wire:
        page = kind == cwc_JumperLinks ? SPJumperLinks : SPWire;
        // The front record has to exist before its file name can be cleared; it carries the pins.
        if (FComponent.SymbData.empty())
            FComponent.SymbData.emplace_back();
        // The component keeps no symbol file, only the pins of its record.
        FComponent.SymbData.front().SymLibFileName.clear();
        // The jumper's picture depends on its number of links, limited to 1 to 5 as in
        // JumperLinksChosen; the wire has one picture, state 0.
        FillPreviewList(kind == cwc_JumperLinks ? ListViewJumper : ListViewWire,
                        QDir(ProgramFolder()).filePath(PreviewFile(kind)),
                        kind == cwc_JumperLinks
                            ? std::min(5, std::max(1, FComponent.JumpNoOfLinks.toInt()))
                            : 0);
        break;
    case cwc_WireTray: {
        // A tray has exactly this one record; symbols chosen earlier are replaced each time the
        // page is entered.
        TArrayOfCompData r;
        r.SymLibFileName = QStringLiteral("SUPPORT");
        FComponent.SymbData = {r};
        FillPreviewList(ListViewWireTray, QDir(ProgramFolder()).filePath(PreviewFile(kind)), 0);
        page = SPWireTray;
        break;
    }
    case cwc_Cable:
        page = SPCable;
        FFilling = true;
        ListViewSymbols->clear();
        FFilling = false;
        // The proposed name is for new components only and does not replace a name already given.
        if (mode == wm_New && FComponent.FCompName.isEmpty()) {
            FComponent.FCompName = QStringLiteral("W");
            EditComponentName->setText(FComponent.FCompName);
        }
        // Deleting needs a first record with a type. For an external list the button is left as it
        // is.
        if (mode != wm_ExternalList)
            ButtonCableDelete->setEnabled(!FComponent.SymbData.empty() &&
                                          !FComponent.SymbData.front().KVNType.isEmpty());
        CheckBoxCableLockUpMode->setEnabled(!FComponent.FTableCode.isEmpty());
        break;
    }
    // The values of the kind's page are taken over until the user says otherwise.
    const std::vector<QLabel*> active =
        kind == cwc_JumperLinks ? std::vector<QLabel*>{LabelNumberOfLinks, LabelDistanceBetConns}
        : kind == cwc_Wire      ? std::vector<QLabel*>{LabelWireDiameter, LabelWireAmountPackage}
        : kind == cwc_WireTray  ? std::vector<QLabel*>{LabelWireTrayHeight, LabelWireTrayWidth,
                                                       LabelWireTrayAmountPackage}
        : kind == cwc_Cable
            ? std::vector<QLabel*>{LabelCabelSymbol, LabelCableDiameter, LabelCableAmountPackage}
            : std::vector<QLabel*>{};
    // The normal kind has an empty list here, so its labels keep the state that loading gave them.
    for (QLabel* l : active)
        SetLabelActive(l, true);
    // The conductors belong to a chosen cable, so without a cable in the preview their controls
    // are disabled.
    if (kind == cwc_Cable)
        EnableConductorControls(ListViewCable->count() > 0);
    SetStates(page, page, page);
    ShowState();
}

// There is one set of name controls for all these pages, and it moves to the page about to be
// shown. Adding a widget to another page's grid also gives it a new parent. A page without a grid
// layout leaves the controls where they are.
void TFormWizardComp::PlaceRefIdControls(int APage)
{
    auto* grid = qobject_cast<QGridLayout*>(PageControl->widget(APage)->layout());
    if (!grid)
        return;
    // Row and first column of the three on each page.
    if (APage == SPCable) {
        grid->addWidget(LabelNameOfComponent, 8, 2);
        grid->addWidget(EditComponentName, 8, 3);
        grid->addWidget(ComboBoxRefHelper, 9, 3);
    } else {
        // The manual page starts at column 0; on the jumper, wire and tray pages that column
        // belongs to the preview, so the controls start at column 1.
        const int column = APage == SPMaualBuild ? 0 : 1;
        grid->addWidget(LabelNameOfComponent, 1, column);
        grid->addWidget(EditComponentName, 1, column + 1);
        grid->addWidget(ComboBoxRefHelper, 1, column + 2, 1, APage == SPMaualBuild ? 2 : 1);
    }
    // Qt hides a widget that changes its parent, so the three have to be shown again after the
    // move.
    for (QWidget* w :
         {static_cast<QWidget*>(LabelNameOfComponent), static_cast<QWidget*>(EditComponentName),
          static_cast<QWidget*>(ComboBoxRefHelper)})
        w->show();
}

// Checks first and stores last, so a refused page leaves the component's links, distance and unit
// untouched by this method. A component of another kind passes at once.
bool TFormWizardComp::ValidateJumperPage()
{
    if (!FComponent.FCWCodeActive || FComponent.CWCode() != cwc_JumperLinks)
        return true;
    // The entries start at 1, so index 0 means one link.
    const int links = ComboBoxJumperNoOfLinks->currentIndex() + 1;
    const bool inch = ComboBoxJumperLengthMeasure->currentText().toLower() != QStringLiteral("mm");
    const String text = LocalizeDecimalSeparator(EditDistanceBetConns->text().trimmed());
    double value = 0;
    // The message repeats the text that could not be read, and the focus goes back to the edit for
    // correction.
    if (!WizardNumber(text, value)) {
        ShowWizardMessage(Text(4510) + QStringLiteral("\r\n") + text, mtError, true);
        EditDistanceBetConns->setFocus();
        SetLabelActive(LabelDistanceBetConns, true);
        return false;
    }
    // Connections closer than 1 mm cannot be bridged.
    if (value * (inch ? 25.4 : 1.0) < 1 - 1e-9) {
        // The limit is tested in millimetres: 0.03 inch is 0.762 mm and is refused, 0.04 inch is
        // 1.016 mm and passes. The margin of 1e-9 lets a distance of exactly 1 mm through in spite
        // of rounding.
        ShowWizardMessage(Text(4511).trimmed() + QStringLiteral(" \"") + Text(4498) + u'"', mtError,
                          true);
        return false;
    }
    FComponent.JumpNoOfLinks = QString::number(links);
    FComponent.JumpDistanBetConns = EditDistanceBetConns->text();
    FComponent.JumperLengthIsInch = inch;
    return true;
}

// The edits are checked in order and the first bad one ends the check, so the user meets one
// message at a time. The component is written only when both are good.
bool TFormWizardComp::ValidateWirePage()
{
    if (!CheckPageNumber(EditWireDiameter, nullptr, true) ||
        !CheckPageNumber(EditWireAmountPackage, nullptr, true))
        return false;
    StoreWireValues();
    return true;
}

// Stores only after all three numbers have passed, so StoreWireTrayValues gets sizes already
// checked here, unlike when the page is left backwards.
bool TFormWizardComp::ValidateWireTrayPage()
{
    if (!CheckPageNumber(EditWireTrayHeight, nullptr, true) ||
        !CheckPageNumber(EditWireTrayWidth, nullptr, true) ||
        !CheckPageNumber(EditWireTrayAmountPackage, nullptr, true))
        return false;
    StoreWireTrayValues();
    return true;
}

// Also runs from KindPagePrevious without a check, so the diameter may be empty or no number. In
// that case the text is kept as typed and the mechanical type stays empty.
void TFormWizardComp::StoreWireValues()
{
    FComponent.WireDiameter = EditWireDiameter->text();
    FComponent.WireAmount = EditWireAmountPackage->text();
    if (FComponent.MekType.empty())
        FComponent.MekType.emplace_back();
    TArrayOfMecSymbols& r = FComponent.MekType.front();
    // Cleared first, so that the type of an earlier diameter does not survive when the new one
    // gives none.
    r.SetMecType({});
    String mecType, diameter;
    if (RadiusMecType(FComponent.WireDiameter, ComboBoxWireLengthMeasure->currentIndex() != 0,
                      mecType, diameter)) {
        r.SetMecType(mecType);
        // The text that came back with the type replaces the typed one, so both describe the same
        // diameter.
        FComponent.WireDiameter = diameter;
        r.FMecTypeState = 0;
    }
    SetPackUnitValue(FComponent.WireAmount);
}

// Turns width and height into one mechanical type. If either is empty the type is cleared, which
// still counts as stored; false is returned only when both are given but make no type.
bool TFormWizardComp::StoreWireTrayValues()
{
    FComponent.WireTrayHeight = EditWireTrayHeight->text();
    FComponent.WireTrayWidth = EditWireTrayWidth->text();
    FComponent.WireTrayAmount = EditWireTrayAmountPackage->text();
    if (FComponent.MekType.empty())
        FComponent.MekType.emplace_back();
    TArrayOfMecSymbols& r = FComponent.MekType.front();
    bool stored = true;
    if (FComponent.WireTrayHeight.isEmpty() || FComponent.WireTrayWidth.isEmpty()) {
        r.SetMecType({});
    } else {
        String mecType;
        if (WireTrayMecType(FComponent.WireTrayWidth, FComponent.WireTrayHeight,
                            ComboBoxWireTrayLengthMeasure->currentText(), mecType)) {
            r.SetMecType(mecType);
            r.FMecTypeState = 0;
        } else {
            // A size that is no number keeps the type the tray had; the sizes are not written.
            SetLabelActive(LabelWireTrayHeight, false);
            SetLabelActive(LabelWireTrayWidth, false);
            stored = false;
        }
    }
    SetPackUnitValue(FComponent.WireTrayAmount);
    return stored;
}

// The package amount of a wire or tray is also a mapped field, so it is copied to the matching
// entry, found without regard to case. Clearing DifferentData makes the entry count as one value
// for all records, even when AValue is empty. Without a mapped field name nothing happens.
void TFormWizardComp::SetPackUnitValue(const String& AValue)
{
    if (FDB.DataFieldPackUnit.isEmpty())
        return;
    for (TArrayOfAllOtherMappedFields& e : FComponent.AllOtherMappedFieldsProcessedLast)
        if (e.FMappedDBFieldName.compare(FDB.DataFieldPackUnit, Qt::CaseInsensitive) == 0) {
            e.fTheValue = AValue;
            e.DifferentData = false;
        }
    ShowFieldViewValues();
}

// Checks the page on show according to FStateProcess; a page without a check of its own passes. A
// refused page stays on show, and the component's name is not yet taken over.
bool TFormWizardComp::KindPageNext()
{
    bool valid = true;
    switch (FStateProcess) {
    case SPCable:
        valid = ValidateCablePage();
        break;
    case SPJumperLinks:
        valid = ValidateJumperPage();
        break;
    case SPWire:
        valid = ValidateWirePage();
        break;
    case SPWireTray:
        valid = ValidateWireTrayPage();
        break;
    default:
        break;
    }
    if (!valid)
        return false;
    FComponent.FCompName = EditComponentName->text();
    SetStates(SPFieldView, SPFieldView, SPFieldView);
    ShowState();
    return true;
}

// Going back keeps what was typed without checking it, so an unfinished entry does not hold the
// user on the page.
void TFormWizardComp::KindPagePrevious()
{
    // Kept before SetStates moves on, because the choice of values to store below depends on the
    // page being left.
    const int from = FStateProcess;
    const int page = PreviousPage(from, Flow());
    SetStates(page, page, page);
    ShowState();
    FComponent.FCompName = EditComponentName->text();
    StoreConductorGridText();
    if (from == SPWire)
        StoreWireValues();
    else if (from == SPWireTray)
        StoreWireTrayValues();
    const TWizardMode mode = WizardState().CurrentWizardMode;
    // With several records or an external list the user did not come from a single article, so the
    // article page's buttons are left alone.
    if (mode != wm_EditMultiple && mode != wm_ExternalList) {
        ButtonGoToBuild->setEnabled(true);
        EnableArticleNext();
    }
}

// Copies the component's values into the controls of all kind pages. The signals are blocked, as
// the handlers would otherwise write back to the component or make grey labels active. The old
// FFilling is put back at the end, so this can run inside another filling.
void TFormWizardComp::ShowKindPageValues()
{
    const bool filling = FFilling;
    FFilling = true;
    auto setText = [](QLineEdit* AEdit, const String& AText) {
        const QSignalBlocker block(AEdit);
        AEdit->setText(AText);
    };
    auto setUnit = [](QComboBox* ABox, bool AInch) {
        const QSignalBlocker block(ABox);
        ABox->setCurrentIndex(AInch ? 1 : 0);
    };
    {
        const QSignalBlocker block(ComboBoxJumperNoOfLinks);
        bool ok = false;
        const int links = FComponent.JumpNoOfLinks.toInt(&ok);
        // "3" selects index 2, "12" is limited to the tenth entry, and a text that is no number
        // selects the first.
        ComboBoxJumperNoOfLinks->setCurrentIndex(ok ? std::clamp(links, 1, 10) - 1 : 0);
    }
    // An empty distance leaves the edit as it is; ResetComponent puts the starting value there
    // itself.
    if (!FComponent.JumpDistanBetConns.isEmpty())
        setText(EditDistanceBetConns, FComponent.JumpDistanBetConns);
    setUnit(ComboBoxJumperLengthMeasure, FComponent.JumperLengthIsInch);
    setText(EditWireDiameter, FComponent.WireDiameter);
    setText(EditWireAmountPackage, FComponent.WireAmount);
    setUnit(ComboBoxWireLengthMeasure, FComponent.WireLengthIsInch);
    setText(EditWireTrayHeight, FComponent.WireTrayHeight);
    setText(EditWireTrayWidth, FComponent.WireTrayWidth);
    setText(EditWireTrayAmountPackage, FComponent.WireTrayAmount);
    setUnit(ComboBoxWireTrayLengthMeasure, FComponent.WireTrayLengthIsInch);
    setText(EditCableDiameter, FComponent.CableDiameter);
    setText(EditCableAmountPrPackage, FComponent.CableAmount);
    setUnit(ComboBoxCableLengthMeasure, FComponent.CableLengthIsInch);
    FFilling = filling;
    // The cable's preview shows the first symbol record only, and stays empty if there is none or
    // it has no file.
    if (FComponent.FCWCodeActive && FComponent.CWCode() == cwc_Cable) {
        const TArrayOfCompData* cable =
            FComponent.SymbData.empty() ? nullptr : &FComponent.SymbData.front();
        FFilling = true;
        ListViewCable->clear();
        if (cable && !cable->SymLibFileName.isEmpty())
            ListViewCable->addItem(PreviewItem(
                cable->SymLibFileName, 0, QFileInfo(cable->SymLibFileName).completeBaseName()));
        FFilling = filling;
        ButtonCableDelete->setEnabled(ListViewCable->count() > 0);
    }
    // The conductors as kept: the method, the count and the cells.
    if (QAbstractButton* b =
            CableMethodButtons->button(std::clamp(FComponent.CableConductorMethod, 0, 2)))
        b->setChecked(true);
    setText(EditCableNoOfConductors, FComponent.CableNoOfConductors);
    int n = 0;
    // A count that cannot be read leaves the grid with its present rows and texts.
    if (ConductorCountOfText(FComponent.CableNoOfConductors, n)) {
        FFilling = true;
        AdvStringGridCable->setRowCount(n);
        FFilling = filling;
        // Copied before the grid is refilled, so the kept texts are still at hand even if
        // refilling changes the component. The defaults go in first and the kept texts then
        // replace them.
        const String cells = FComponent.CableStringGrid;
        FillConductorGrid({});
        if (!cells.isEmpty())
            SetConductorGridFromText(cells);
    }
    EnableConductorControls(ListViewCable->count() > 0);
}

// Brings component and pages back to the starting state between two components. AResetKind tells
// whether the chosen kind goes back to normal as well; without it the kind box stays as it is.
void TFormWizardComp::ResetComponent(bool AResetKind)
{
    // Read before Reset, so that the cable defaults below go by the kind the component had until
    // now.
    const TCWCodes kind = FComponent.FCWCodeActive ? FComponent.CWCode() : cwc_Normal;
    FLastUsedTableCode.clear();
    FLastUsedTableCodeText.clear();
    FComponent.Reset(AResetKind);
    if (ComboBoxRefHelper->count() > 0)
        ComboBoxRefHelper->setCurrentIndex(0);
    ClearMecSymbols();
    ButtonMecDelete->setEnabled(false);
    ComboBoxMecState->setEnabled(false);
    FFilling = true;
    ListViewSymbols->clear();
    FFilling = false;
    if (kind == cwc_Cable) {
        FFilling = true;
        ListViewCable->clear();
        FFilling = false;
        // These defaults, three conductors told apart by colour, have to be set before
        // ShowKindPageValues, which puts them on the page.
        FComponent.CableConductorMethod = cm_Colors;
        FComponent.CableNoOfConductors = QStringLiteral("3");
        FComponent.CableStringGrid.clear();
    }
    ShowKindPageValues();
    {
        // ShowKindPageValues skips an empty distance, so the edit gets its start value here: 5 for
        // millimetres, nothing for inches. With the signals blocked the value stands in the edit
        // alone until ValidateJumperPage stores it.
        const QSignalBlocker block(EditDistanceBetConns);
        EditDistanceBetConns->setText(WizardState().LengthsInInch ? String() : QStringLiteral("5"));
    }
    if (AResetKind)
        ComboBoxCWCodes->setCurrentIndex(0);
    EditComponentName->clear();
}

// Reads from the record the database stands on, so LoadSeveralRecords looks up an article just
// before calling it. A value the records do not share is emptied and its label turned grey, which
// keeps it from being taken as common to all.
void TFormWizardComp::ApplySharedValues(const TSharedRecordValues& AShared)
{
    auto value = [](const String& AField) {
        return AField.isEmpty() ? String() : kvndbdlg::GetDBFieldValue(AField);
    };
    FComponent.FCompName = AShared.RefId ? value(FDB.DataFieldfSymbolRef) : String();
    EditComponentName->setText(FComponent.FCompName);
    SetLabelActive(LabelNameOfComponent, AShared.RefId);
    if (FComponent.FCWCodeActive) {
        // Records of different kinds are shown as normal, with the label grey until the user
        // chooses.
        FComponent.SetCWCode(AShared.Kind ? CWCodeFromText(value(FDB.DataFieldCWCode))
                                          : cwc_Normal);
        ComboBoxCWCodes->setCurrentIndex(int(FComponent.CWCode()));
        SetLabelActive(LabelCWCodes, AShared.Kind);
    }
    const TCWCodes kind = FComponent.FCWCodeActive ? FComponent.CWCode() : cwc_Normal;
    const String pins =
        AShared.Pins ? kvndbdlg::ExpandDBFileReferences(value(FDB.DataFieldPinName)) : String();
    // A jumper is asked for before the symbols, because its record holds pins but no symbol file.
    // The number of links is worked out from the pin text.
    if (AShared.Kind && kind == cwc_JumperLinks) {
        TArrayOfCompData r;
        r.SetPinDataStr(pins);
        FComponent.SymbData = {r};
        FComponent.JumpNoOfLinks = QString::number(JumperLinksFromPinText(pins));
        SetLabelActive(LabelNumberOfLinks, AShared.Pins);
    } else if (AShared.Symbols) {
        FComponent.SymbData =
            SymbolRecordsFromField(value(FDB.DataFieldSymbol), pins, kind == cwc_Cable,
                                   [this](const String& AFile) { return FactsOf(AFile); });
        if (kind == cwc_Cable) {
            // The conductors are restored from the pin text as it stands in the record, so it is
            // put in place before the call.
            FComponent.FOrgPinStr = value(FDB.DataFieldPinName);
            RestoreConductorsFromPinText();
        }
    } else {
        FComponent.SymbData.clear();
    }
    SetLabelActive(LabelChoosenSymbols, AShared.Symbols);
    SetLabelActive(LabelCabelSymbol, AShared.Symbols);
    ShowComponentSymbols();
    ApplyCommonMecValue(AShared.Mecs, value(FDB.DataFieldMecSymbol));
}

// Compares the key fields and the mapped fields of the given articles and takes over what they
// have in common. Articles that are not found are skipped and do not count as a difference. If the
// list is empty or no article is found, the component is left unchanged.
TFormWizardComp::TSharedRecordValues
TFormWizardComp::LoadSeveralRecords(const QStringList& AArticles)
{
    TSharedRecordValues shared;
    if (AArticles.isEmpty())
        return shared;
    auto value = [](const String& AField) {
        return AField.isEmpty() ? String() : kvndbdlg::GetDBFieldValue(AField);
    };
    // The order is fixed: same[0] to same[4] are read by position further down.
    const QStringList keyFields = {FDB.DataFieldfSymbolRef, FDB.DataFieldCWCode,
                                   FDB.DataFieldSymbol, FDB.DataFieldPinName,
                                   FDB.DataFieldMecSymbol};
    auto& view = FComponent.AllOtherMappedFieldsProcessedLast;
    QStringList first, firstView;
    std::vector<bool> same(size_t(keyFields.size()), true), sameView(view.size(), true);
    bool any = false;
    for (const String& article : AArticles) {
        if (kvndbdlg::FindDBArticle(article) < 1)
            continue;
        QStringList keys, viewValues;
        for (const String& field : keyFields)
            keys.append(value(field));
        for (const TArrayOfAllOtherMappedFields& e : view)
            viewValues.append(value(e.FMappedDBFieldName));
        // The first record found is the measure for the rest. With the symbols A, A and B the
        // third record ends the agreement; a single record found agrees with itself in every
        // field.
        if (!any) {
            first = keys;
            firstView = viewValues;
            any = true;
            continue;
        }
        for (qsizetype i = 0; i < keys.size(); ++i)
            if (keys[i] != first[i])
                same[size_t(i)] = false;
        for (qsizetype i = 0; i < viewValues.size(); ++i)
            if (viewValues[i] != firstView[i])
                sameView[size_t(i)] = false;
    }
    // The loop has left the database on another record. The first article is looked up again
    // because ApplySharedValues reads its values from the current record; if it is not found,
    // nothing is applied.
    if (!any || kvndbdlg::FindDBArticle(AArticles.front()) < 1)
        return shared;
    shared.RefId = same[0];
    shared.Kind = FComponent.FCWCodeActive && same[1];
    shared.Symbols = same[2];
    shared.Pins = same[3];
    shared.Mecs = same[4];
    for (size_t i = 0; i < view.size(); ++i) {
        // Only a common value that is not empty counts as filled. "5" and "5" give "5"; "5" and
        // "6", or two empty texts, give an empty value marked DifferentData.
        const bool filled = sameView[i] && !firstView[qsizetype(i)].isEmpty();
        view[i].fTheValue = filled ? firstView[qsizetype(i)] : String();
        view[i].DifferentData = !filled;
    }
    ShowFieldViewValues();
    ApplySharedValues(shared);
    return shared;
}

// Fills the component from the ticked rows of a workbook. A missing column and a column with
// differing cells are treated differently: the name and the symbols stay active when their column
// is missing, but turn grey when the rows disagree.
void TFormWizardComp::LoadFromExternalRows(const TExternalRows& ARows)
{
    // A field can be used only if it is mapped and the workbook has its column.
    auto has = [&](const String& AField) { return !AField.isEmpty() && ARows.HasColumn(AField); };
    auto shared = [&](const String& AField, String& AValue) {
        // The same variable serves one field after another, so it is emptied first; otherwise the
        // value of the field before could pass for this one.
        AValue.clear();
        return ARows.Shared(AField, AValue);
    };
    String value;
    // The kind: shared by the rows, else normal and to be chosen.
    TCWCodes kind = cwc_Normal;
    if (FComponent.FCWCodeActive && has(FDB.DataFieldCWCode)) {
        const bool same = shared(FDB.DataFieldCWCode, value);
        kind = CWCodeFromText(value);
        SetLabelActive(LabelCWCodes, same);
    }
    FComponent.SetCWCode(kind);
    ComboBoxCWCodes->setCurrentIndex(int(kind));
    ComboBoxCWCodes->setEnabled(FComponent.FCWCodeActive);
    if (has(FDB.DataFieldLinkTableCode)) {
        shared(FDB.DataFieldLinkTableCode, value);
        FComponent.FTableCode = value;
    }
    if (has(FDB.DataFieldArt))
        FComponent.FArticleArray = ARows.Cells(FDB.DataFieldArt);
    // Without the column there is nothing to disagree about, so the name is empty but active and
    // will be written, into a new column if need be.
    if (has(FDB.DataFieldfSymbolRef)) {
        const bool same = shared(FDB.DataFieldfSymbolRef, value);
        FComponent.FCompName = value;
        SetLabelActive(LabelNameOfComponent, same);
    } else {
        FComponent.FCompName.clear();
        SetLabelActive(LabelNameOfComponent, true);
    }
    EditComponentName->setText(FComponent.FCompName);
    // Emptied before the choice below, so rows with different symbols leave none behind from the
    // component before.
    FComponent.SymbData.clear();
    const bool kinds = FComponent.FCWCodeActive;
    if (kinds && kind == cwc_JumperLinks) {
        const bool same = has(FDB.DataFieldPinName) && shared(FDB.DataFieldPinName, value);
        SetLabelActive(LabelNumberOfLinks, same);
        // The rows' pins are the links ("#2": three), as when one record is read.
        if (same)
            FComponent.JumpNoOfLinks = QString::number(JumperLinksFromPinText(value));
    } else if (has(FDB.DataFieldSymbol)) {
        String symbols, pins;
        const bool same = shared(FDB.DataFieldSymbol, symbols);
        if (same && has(FDB.DataFieldPinName) && shared(FDB.DataFieldPinName, pins)) {
            // Empty pins at the end are cut off, those between others stay: "1;2;;" becomes "1;2",
            // while "1;;3" is unchanged.
            QStringList items = pins.split(u';');
            while (!items.isEmpty() && items.last().isEmpty())
                items.removeLast();
            pins = items.join(u';');
        }
        if (same)
            FComponent.SymbData =
                SymbolRecordsFromField(symbols, pins, kinds && kind == cwc_Cable,
                                       [this](const String& AFile) { return FactsOf(AFile); });
        SetLabelActive(LabelChoosenSymbols, same);
        if (kinds && kind == cwc_Cable) {
            SetLabelActive(LabelCabelSymbol, same);
            EnableConductorControls(same);
        }
    } else {
        SetLabelActive(LabelChoosenSymbols, true);
    }
    ShowComponentSymbols();
    ClearMecSymbols();
    if (has(FDB.DataFieldMecSymbol)) {
        const bool same = shared(FDB.DataFieldMecSymbol, value);
        ApplyCommonMecValue(same, value);
    } else {
        SetLabelActive(LabelCabelSymbol, true);
        EnableConductorControls(true);
    }
    // A mapped field without a column keeps its entry as it was. An empty or differing value is
    // marked DifferentData, so WriteComponentToExternalList leaves those cells alone.
    for (TArrayOfAllOtherMappedFields& e : FComponent.AllOtherMappedFieldsProcessedLast) {
        if (!has(e.FMappedDBFieldName))
            continue;
        shared(e.FMappedDBFieldName, value);
        e.fTheValue = value;
        e.DifferentData = value.isEmpty();
    }
    ShowFieldViewValues();
    // Comes last because it shows what the steps above have put into the component, the cable's
    // symbol record included.
    ShowKindPageValues();
}

// One active label out of the three is enough, since each kind has its symbol or pin value under a
// label of its own.
bool TFormWizardComp::SymbolValuesActive() const
{
    // A jumper's links are its pins.
    return LabelActive(LabelChoosenSymbols) || LabelActive(LabelCabelSymbol) ||
           LabelActive(LabelNumberOfLinks);
}

// Each kind has its mechanical value under another label, and any active one will do. The tray's
// width is not asked for, because it is switched together with the height.
bool TFormWizardComp::MecValuesActive() const
{
    return LabelActive(LabelChoosenMecs) || LabelActive(LabelWireDiameter) ||
           LabelActive(LabelWireTrayHeight) || LabelActive(LabelDistanceBetConns) ||
           LabelActive(LabelCableDiameter);
}
