/*
 * Lets the user pick and order the fields of a list file, set its format, and write it or hand it
 * to an external program. Definition holds the choices; Store and Candidates give the vectors
 * behind the two list boxes, whose rows serve as indexes into them. Changes to the field set go to
 * the store first, then FillDestination rebuilds the box and refreshes the buttons and field
 * controls. FSettingData is on while code fills controls, so that their signals are not taken for
 * the user's edits. OkClick writes the list before accepting, and done decides whether the dialog
 * may close.
 */
#include "lists/gui/ListFileDialog.h"

#include "connectivity/NetFileIO.h"
#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"
#include "lists/gui/DataFieldOptions.h"
#include "lists/gui/ListSetupDialog.h"
#include "lists/gui/PartListSetupDialog.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/DataField.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One set of hooks for all dialogs of the process, built on first use. Each hook is tested before
// it is called, so the dialog also works when none was set.
TListFileToolsMenu& ToolsMenu()
{
    static TListFileToolsMenu Menu;
    return Menu;
}

String Text(Word ANumber)
{
    return GetLanguageText(ANumber);
}

String Extension(TPageFunction AListFunction)
{
    // A function without a definition kind falls back to pff. The extension comes without its dot.
    const TListDefinitionKind* kind = ListDefinitionKind(AListFunction);
    return kind ? QLatin1String(kind->Extension) : QStringLiteral("pff");
}

// Where the choices of a definition without a file are kept between openings; nowhere
// without a settings folder.
String KeptChoicesFile(TPageFunction AListFunction)
{
    // The name differs only in its extension, so kinds with the same extension would share a file;
    // TakeKeptChoices loads it with the list-type check on.
    const String home = HomeFolder();
    return home.isEmpty() ? String()
                          : home + QStringLiteral("LastListFile.") + Extension(AListFunction);
}

// Opens a written list for the user: the desktop, then the associated command.
void OpenWrittenFile(const String& AFileName)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(AFileName)))
        return;
    // Reached when the desktop refuses the file. An empty command or a start result of 0 falls
    // through to the error message.
    const String command = OpenCommandForFile(AFileName);
    if (!command.isEmpty() && StartProgram(command, true) != 0)
        return;
    ErrorMessage(Text(1929));
}

} // namespace

void SetListFileToolsMenu(TListFileToolsMenu AMenu)
{
    ToolsMenu() = std::move(AMenu);
}

TFileListDialog::TFileListDialog(TDocWindow& AWindow, TPageFunction AListFunction, QWidget* AParent)
    : TMrlDialog(AParent), Definition(AListFunction), FWindow(AWindow)
{
    // More than a label: the option groups look for this name on their window and become 119
    // pixels high instead of 97. It has to be set before FillDestination first sets up the option
    // panel.
    setObjectName(QStringLiteral("FileListDialog"));
    setWindowTitle(ListDefinitionCaption(AListFunction));
    // Stays on until the constructor ends, so filling the controls neither writes to the fields
    // nor marks the definition changed.
    FSettingData = true;
    Definition.Choices.WorkbookKindShown = true;
    Programs = ReadExternalPrograms();
    Definition.Choices.ExternalProgramsShown = Programs.Offered;
    Definition.Choices.FlipAxesShown = Programs.Offered;
    // The fifth format is the external program; it is counted only when programs are offered, in
    // step with the fifth radio button below.
    Definition.Choices.FormatCount = Programs.Offered ? 5 : 4;

    auto* root = new QVBoxLayout(this);
    auto* fileGrp = new QGroupBox(Text(1241).remove(QLatin1Char('&')), this);
    auto* fileRow = new QHBoxLayout(fileGrp);
    fileRow->addWidget(new QLabel(Text(178), fileGrp));
    ListFileBox = new QLineEdit(fileGrp);
    ListFileBox->setObjectName(QStringLiteral("ListFileBox"));
    fileRow->addWidget(ListFileBox, 1);
    BrowseBtn = new QPushButton(Text(1073), fileGrp);
    fileRow->addWidget(BrowseBtn);
    root->addWidget(fileGrp);

    auto* defGrp = new QGroupBox(Text(2275), this);
    auto* defRow = new QHBoxLayout(defGrp);
    defRow->addWidget(new QLabel(Text(1240), defGrp));
    FormatFileLbl = new QLabel(defGrp);
    FormatFileLbl->setObjectName(QStringLiteral("FormatFileLbl"));
    defRow->addWidget(FormatFileLbl, 1);
    NewBtn = new QPushButton(Text(2246), defGrp);
    OpenBtn = new QPushButton(Text(1245), defGrp);
    SaveBtn = new QPushButton(Text(1246), defGrp);
    SaveAsBtn = new QPushButton(Text(1247), defGrp);
    for (QPushButton* button : {NewBtn, OpenBtn, SaveBtn, SaveAsBtn})
        defRow->addWidget(button);
    root->addWidget(defGrp);

    TabControl = new QTabBar(this);
    TabControl->addTab(Text(2241));
    TabControl->addTab(Text(2242));
    root->addWidget(TabControl);
    auto* lists = new QGridLayout();
    auto* srcLabel = new QLabel(Text(1242), this);
    auto* dstLabel = new QLabel(Text(1243), this);
    lists->addWidget(srcLabel, 0, 0);
    lists->addWidget(dstLabel, 0, 2);
    SrcList = new QListWidget(this);
    SrcList->setObjectName(QStringLiteral("SrcList"));
    DstList = new QListWidget(this);
    DstList->setObjectName(QStringLiteral("DstList"));
    for (QListWidget* list : {SrcList, DstList})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    srcLabel->setBuddy(SrcList);
    dstLabel->setBuddy(DstList);
    lists->addWidget(SrcList, 1, 0);
    lists->addWidget(DstList, 1, 2);
    auto* moves = new QVBoxLayout();
    IncludeBtn = new QPushButton(QStringLiteral(">"), this);
    IncAllBtn = new QPushButton(QStringLiteral(">>"), this);
    ExcludeBtn = new QPushButton(QStringLiteral("<"), this);
    ExAllBtn = new QPushButton(QStringLiteral("<<"), this);
    moves->addStretch();
    IncludeBtn->setObjectName(QStringLiteral("IncludeBtn"));
    IncAllBtn->setObjectName(QStringLiteral("IncAllBtn"));
    ExcludeBtn->setObjectName(QStringLiteral("ExcludeBtn"));
    ExAllBtn->setObjectName(QStringLiteral("ExAllBtn"));
    for (QPushButton* button : {IncludeBtn, IncAllBtn, ExcludeBtn, ExAllBtn})
        moves->addWidget(button);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    root->addLayout(lists, 1);

    auto* options = new QHBoxLayout();
    auto* formatBox = new QGroupBox(Text(1248), this);
    auto* formatCol = new QVBoxLayout(formatBox);
    FormatGrp = new QButtonGroup(this);
    const String formatNames[5] = {Text(1249), Text(1250), QStringLiteral("Microsoft Excel(R)"),
                                   QStringLiteral("XML"), Text(2684)};
    // The button id is the format's number: a click casts it back to TListFileFormat and
    // SelectFormat uses the format as an index here, so the order of the names must follow the
    // enumeration.
    for (int i = 0; i < 5; ++i) {
        FormatItems[i] = new QRadioButton(formatNames[i], formatBox);
        FormatItems[i]->setObjectName(QStringLiteral("FormatGrp%1").arg(i));
        FormatGrp->addButton(FormatItems[i], i);
        formatCol->addWidget(FormatItems[i]);
    }
    // The fifth button is created in any case and only hidden, so FormatItems has no null entry.
    FormatItems[4]->setVisible(Programs.Offered);
    ComboBoxWhichExcelFormat = new QComboBox(formatBox);
    ComboBoxWhichExcelFormat->addItems(
        {QStringLiteral("Excel 97-2003"), QStringLiteral("Excel 2007")});
    // The old binary form cannot be written here.
    ComboBoxWhichExcelFormat->setCurrentIndex(1);
    formatCol->addWidget(ComboBoxWhichExcelFormat);
    options->addWidget(formatBox);

    auto* fieldBox = new QGridLayout();
    WidthLbl = new QLabel(Text(1251), this);
    WidthSpin = new QSpinBox(this);
    // A field width is stored in one byte, hence the upper limit of 255.
    WidthSpin->setRange(1, 255);
    fieldBox->addWidget(WidthLbl, 0, 0);
    fieldBox->addWidget(WidthSpin, 0, 1);
    SeparatorLbl = new QLabel(Text(1252), this);
    SeparatorBox = new QLineEdit(this);
    SeparatorBox->setMaxLength(1);
    SeparatorBox->setMaximumWidth(40);
    SeparatorBox->setText(String(Definition.FileFormat.SepChar));
    WidthLbl->setBuddy(WidthSpin);
    SeparatorLbl->setBuddy(SeparatorBox);
    fieldBox->addWidget(SeparatorLbl, 1, 0);
    fieldBox->addWidget(SeparatorBox, 1, 1);
    ColOptChk = new QCheckBox(Text(1371), this);
    HeaderChk = new QCheckBox(Text(1370), this);
    KeepLineBreakChk = new QCheckBox(Text(1724), this);
    DoExcelLineBreakChk = new QCheckBox(Text(2642), this);
    StartAppChk = new QCheckBox(Text(1930), this);
    // The row counter runs on through both groups of controls: the five boxes take rows 2 to 6,
    // the program label 7, the program list 8 and the flip box 9.
    int row = 2;
    for (QCheckBox* box :
         {ColOptChk, HeaderChk, KeepLineBreakChk, DoExcelLineBreakChk, StartAppChk})
        fieldBox->addWidget(box, row++, 0, 1, 2);
    LabelExtProg = new QLabel(Text(2685), this);
    ListBoxExtProg = new QListWidget(this);
    for (const TExternalProgramEntry& entry : Programs.Entries)
        ListBoxExtProg->addItem(entry.Name);
    ListBoxExtProg->setCurrentRow(Programs.Selected);
    LabelExtProg->setBuddy(ListBoxExtProg);
    CheckBoxFlipAxes = new QCheckBox(Text(4099), this);
    fieldBox->addWidget(LabelExtProg, row++, 0, 1, 2);
    fieldBox->addWidget(ListBoxExtProg, row++, 0, 1, 2);
    fieldBox->addWidget(CheckBoxFlipAxes, row++, 0, 1, 2);
    options->addLayout(fieldBox, 1);
    OptionPanel = new TDataFieldOptionPanel(this);
    options->addWidget(OptionPanel);
    root->addLayout(options);

    auto* buttons = new QHBoxLayout();
    SetupBtn = new QPushButton(Text(1244), this);
    OKBtn = new QPushButton(Text(119), this);
    OKBtn->setDefault(true);
    CloseBtn = new QPushButton(Text(75), this);
    AsPageBtn = new QPushButton(Text(2209), this);
    ToToolsBtn = new QPushButton(Text(2641), this);
    ToToolsBtn->setEnabled(false);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    buttons->addWidget(SetupBtn);
    buttons->addWidget(AsPageBtn);
    buttons->addWidget(ToToolsBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CloseBtn);
    root->addLayout(buttons);

    // Both candidate lists must be there before FillCandidates. A row of SrcList is later used as
    // an index into the one of the current tab.
    SrcData = ListFileCandidates(AListFunction, AWindow.Drawing());
    SrcHeader = ListFileHeaderCandidates(AWindow.Drawing());

    connect(IncludeBtn, &QPushButton::clicked, this, [this] { IncludeClick(false); });
    connect(IncAllBtn, &QPushButton::clicked, this, [this] { IncludeClick(true); });
    connect(ExcludeBtn, &QPushButton::clicked, this, [this] { ExcludeClick(false); });
    connect(ExAllBtn, &QPushButton::clicked, this, [this] { ExcludeClick(true); });
    connect(TabControl, &QTabBar::currentChanged, this, [this](int ATab) { ShowTab(ATab); });
    // idClicked answers only to the user, so SelectFormat can check a button itself without being
    // called again.
    connect(FormatGrp, &QButtonGroup::idClicked, this,
            [this](int AId) { SelectFormat(TListFileFormat(AId)); });
    // The two Excel kinds have different extensions, so a change of kind runs the format selection
    // again to adjust the file name. With another format chosen the kind has no effect yet.
    connect(ComboBoxWhichExcelFormat, &QComboBox::currentIndexChanged, this, [this](int) {
        if (Definition.FileFormat.Format == TListFileFormat::Spreadsheet)
            SelectFormat(TListFileFormat::Spreadsheet);
    });
    // Both signals are needed, because in a list with multiple selection the current row and the
    // selection can change independently.
    connect(DstList, &QListWidget::itemSelectionChanged, this, [this] { UpdateFieldControls(); });
    connect(DstList, &QListWidget::currentRowChanged, this, [this] { UpdateFieldControls(); });
    // valueChanged also fires when code sets the spin box, hence the guard. The width goes to the
    // current row only, and the box is refilled because the item text shows the width.
    connect(WidthSpin, &QSpinBox::valueChanged, this, [this](int AValue) {
        if (FSettingData || DstList->currentRow() < 0)
            return;
        Store(FTab)[size_t(DstList->currentRow())].SetFieldWidth(Byte(AValue));
        FillDestination();
        MarkChanged();
    });
    connect(KeepLineBreakChk, &QCheckBox::toggled, this, [this](bool AOn) {
        if (FSettingData)
            return;
        // Unlike the width, this goes to every selected field. Only bit 16 changes: options 5
        // become 21 when switched on and 5 again when switched off.
        for (QListWidgetItem* item : DstList->selectedItems()) {
            TDataOptions& field = Store(FTab)[size_t(DstList->row(item))];
            field.SetOptions(Byte(AOn ? field.Options() | 16 : field.Options() & ~16));
        }
        MarkChanged();
    });
    connect(ColOptChk, &QCheckBox::toggled, this, [this](bool) {
        WidthSpin->setEnabled(!ColOptChk->isChecked());
        if (!FSettingData)
            MarkChanged();
    });
    for (QCheckBox* box : {HeaderChk, DoExcelLineBreakChk, StartAppChk, CheckBoxFlipAxes})
        connect(box, &QCheckBox::toggled, this, [this](bool) { MarkChanged(); });
    connect(SeparatorBox, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
    connect(ListBoxExtProg, &QListWidget::currentRowChanged, this, [this](int) {
        UpdateButtons();
        MarkChanged();
    });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { BrowseClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] {
        if (ConfirmSaved())
            NewDefinition();
    });
    connect(OpenBtn, &QPushButton::clicked, this, [this] { OpenClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(SaveAsBtn, &QPushButton::clicked, this, [this] { SaveAsClick(); });
    connect(SetupBtn, &QPushButton::clicked, this, [this] { SetupClick(); });
    connect(AsPageBtn, &QPushButton::clicked, this, [this] { TakeFieldsFromPage(); });
    connect(ToToolsBtn, &QPushButton::clicked, this, [this] { AddToToolsMenu(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(OptionPanel, &TDataFieldOptionPanel::OptionsTouched, this,
            [this] { WriteOptionsBack(); });
    // OptionsTouched leaves the fifth box out, so its clicks are connected separately.
    connect(OptionPanel->Option5Chk, &QCheckBox::clicked, this, [this] { WriteOptionsBack(); });
    FormatFileLbl->installEventFilter(this);
    // A list widget gets its mouse events through its viewport, so a filter on the list itself
    // would miss the presses and releases.
    for (QListWidget* list : {SrcList, DstList})
        list->viewport()->installEventFilter(this);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { reject(); });

    FillCandidates();
    FillDestination();
    // Sets which controls are visible for the first format. FSettingData is still on, so the list
    // file name and its extension are left alone.
    SelectFormat(TListFileFormat::Separated);
    UpdateDefinitionLabel();
    Definition.SetSaved(true);
    FSettingData = false;
    // MarkChanged needs this flag on and FSettingData off; from here on a control's signal counts
    // as an edit.
    FShowing = true;
}

TFileListDialog::~TFileListDialog() = default;

String TFileListDialog::FormatFileName() const
{
    // Without a file the answer is a pattern such as *.pff. ShowFileListDialog hands it to its
    // caller and knows it again by the leading asterisk.
    return Definition.FileName().isEmpty()
               ? QStringLiteral("*.") + Extension(Definition.ListFunction())
               : Definition.FileName();
}

// Tab 0 holds the list's fields; any other value means the header fields. The result refers to the
// definition's own vector, so changes through it take effect at once.
TDataOptionsList& TFileListDialog::Store(int ATab)
{
    return ATab == 0 ? Definition.Fields : Definition.HeaderFields;
}

TDataOptionsList& TFileListDialog::Candidates(int ATab)
{
    return ATab == 0 ? SrcData : SrcHeader;
}

void TFileListDialog::FillCandidates()
{
    SrcList->clear();
    for (const TDataOptions& field : Candidates(FTab))
        SrcList->addItem(field.DisplayName());
    SrcList->setCurrentRow(SrcList->count() > 0 ? 0 : -1);
}

void TFileListDialog::FillDestination()
{
    // The rebuild keeps the current row as far as it can: row 4 of a list that now has three
    // entries becomes row 2, and -1 stays -1. A multiple selection is lost.
    const int current = DstList->currentRow();
    const bool columns = Definition.FileFormat.Format == TListFileFormat::Fixed;
    const bool wasSetting = FSettingData;
    FSettingData = true;
    DstList->clear();
    for (const TDataOptions& field : Store(FTab))
        DstList->addItem(
            columns ? QStringLiteral("%1  (%2)").arg(field.DisplayName()).arg(field.FieldWidth())
                    : field.DisplayName());
    DstList->setCurrentRow(std::min(current, DstList->count() - 1));
    // The earlier value is put back instead of false, because this also runs inside the
    // constructor and OpenDefinition, which still need the guard.
    FSettingData = wasSetting;
    UpdateButtons();
    UpdateFieldControls();
}

void TFileListDialog::UpdateButtons()
{
    const int chosen = int(Store(FTab).size());
    const int offered = int(Candidates(FTab).size());
    IncludeBtn->setEnabled(CanIncludeField(chosen, offered));
    IncAllBtn->setEnabled(CanIncludeAllFields(chosen, offered));
    ExcludeBtn->setEnabled(chosen > 0);
    ExAllBtn->setEnabled(chosen > 0);
    // OK is blocked in one case only: the external program format with no program chosen.
    OKBtn->setEnabled(Definition.FileFormat.Format != TListFileFormat::ExternalProgram ||
                      ListBoxExtProg->currentRow() >= 0);
}

void TFileListDialog::UpdateFieldControls()
{
    const int row = DstList->currentRow();
    const bool wasSetting = FSettingData;
    FSettingData = true;
    // The row is checked against the store, not the box, because the two differ in length between
    // a change of the store and the refill.
    const bool any = row >= 0 && row < int(Store(FTab).size());
    KeepLineBreakChk->setChecked(any && Store(FTab)[size_t(row)].KeepLineBreaks());
    WidthSpin->setEnabled(any && !ColOptChk->isChecked());
    if (any)
        WidthSpin->setValue(std::max(1, int(Store(FTab)[size_t(row)].FieldWidth())));
    WidthSpin->setSpecialValueText(any ? String() : QStringLiteral("--"));
    if (any) {
        const TDataOptions& field = Store(FTab)[size_t(row)];
        OptionPanel->Setup(field.DataNo(), field.Options(), field.OptionsEx());
    } else {
        OptionPanel->Setup(0, 0, nullptr);
    }
    FSettingData = wasSetting;
}

void TFileListDialog::WriteOptionsBack()
{
    const int row = DstList->currentRow();
    if (FSettingData || row < 0 || row >= int(Store(FTab).size()))
        return;
    TDataOptions& field = Store(FTab)[size_t(row)];
    TDataNoOptions read = OptionPanel->Read();
    // Bit 16 belongs to KeepLineBreakChk and not to the panel: a panel value of 21 with the box
    // off is stored as 5, and 5 with the box on as 21.
    field.SetOptions(Byte((read.Options & ~16) | (KeepLineBreakChk->isChecked() ? 16 : 0)));
    field.SetOptionsEx(std::move(read.OptionsEx));
    MarkChanged();
}

void TFileListDialog::MarkChanged()
{
    if (FShowing && !FSettingData)
        Definition.SetSaved(false);
}

// Copies candidates into the current tab's store and leaves the source as it is, so a field can be
// included more than once. Selected entries are added in source order, not in the order of
// clicking.
void TFileListDialog::IncludeClick(bool AAll)
{
    TDataOptionsList& store = Store(FTab);
    const TDataOptionsList& offered = Candidates(FTab);
    int moved = 0;
    for (int i = 0; i < SrcList->count(); ++i)
        if (AAll || SrcList->item(i)->isSelected()) {
            // Asked again before each field, because the store grows with every turn; the first
            // refusal ends the loop. Including all skips this test and relies on UpdateButtons
            // having enabled the button.
            if (!AAll && !CanIncludeField(int(store.size()), int(offered.size())))
                break;
            store.push_back(offered[size_t(i)]);
            ++moved;
        }
    if (moved > 0 || AAll)
        MarkChanged();
    FillDestination();
    DstList->setCurrentRow(DstList->count() - 1);
}

void TFileListDialog::ExcludeClick(bool AAll)
{
    TDataOptionsList& store = Store(FTab);
    int first = -1;
    bool moved = false;
    // Runs from the end so that erasing a field does not shift the rows still to be visited; the
    // box keeps its old rows until the refill. Removing rows 1 and 3 of five erases 3, then 1, and
    // leaves first at 1, which becomes the current row of the remaining three.
    for (int i = DstList->count() - 1; i >= 0; --i)
        if (AAll || DstList->item(i)->isSelected()) {
            store.erase(store.begin() + i);
            first = i;
            moved = true;
        }
    if (moved || AAll)
        MarkChanged();
    FillDestination();
    DstList->setCurrentRow(std::min(std::max(first, 0), DstList->count() - 1));
}

void TFileListDialog::ShowTab(int ATab)
{
    if (ATab == FTab || ATab < 0 || ATab > 1)
        return;
    // Looking at the other tab is no edit, so the saved state is put back after the refill.
    const bool saved = Definition.Saved();
    // Set before the tab bar is moved: its signal calls this method again, and that inner call
    // must find the tab already current and return.
    FTab = ATab;
    if (TabControl->currentIndex() != ATab)
        TabControl->setCurrentIndex(ATab);
    FillCandidates();
    FillDestination();
    Definition.SetSaved(saved);
}

void TFileListDialog::SelectFormat(TListFileFormat AFormat)
{
    TListFileFormatOptions& f = Definition.FileFormat;
    // The format has to be stored before the refill below, because FillDestination adds the widths
    // to the item texts only for the fixed format.
    f.Format = AFormat;
    const int id = int(AFormat);
    if (id >= 0 && id < 5 && !FormatItems[id]->isChecked())
        FormatItems[id]->setChecked(true);
    const bool external = AFormat == TListFileFormat::ExternalProgram;
    const bool columns = AFormat == TListFileFormat::Fixed;
    const bool sheet = AFormat == TListFileFormat::Spreadsheet;
    HeaderChk->setVisible(AFormat != TListFileFormat::Xml && !external);
    WidthLbl->setVisible(columns);
    WidthSpin->setVisible(columns);
    ColOptChk->setVisible(columns);
    ComboBoxWhichExcelFormat->setVisible(sheet);
    LabelExtProg->setVisible(external);
    ListBoxExtProg->setVisible(external);
    // The flip box also needs a caption in the current language; with a blank text it stays
    // hidden.
    CheckBoxFlipAxes->setVisible(external && !Text(4099).trimmed().isEmpty());
    KeepLineBreakChk->setVisible(!external);
    StartAppChk->setVisible(!external);
    DoExcelLineBreakChk->setVisible(sheet);
    SeparatorLbl->setVisible(AFormat == TListFileFormat::Separated);
    SeparatorBox->setVisible(AFormat == TListFileFormat::Separated);
    ListFileBox->setEnabled(!external);
    BrowseBtn->setEnabled(!external);
    // Chooses the first program when none is chosen, which lets the refill below enable OK.
    if (external && ListBoxExtProg->currentRow() < 0 && ListBoxExtProg->count() > 0)
        ListBoxExtProg->setCurrentRow(0);
    // During loading the extension stays as the definition gave it. Otherwise both the stored
    // extension and the name in the box follow the format, unless the format has no extension.
    if (!FSettingData) {
        const String ext =
            ListFileExtension(AFormat, ComboBoxWhichExcelFormat->currentIndex() == 1);
        if (!ext.isEmpty()) {
            f.FileExt = ext;
            ListFileBox->setText(WithListFileExtension(ListFileBox->text(), ext));
        }
    }
    FillDestination();
    MarkChanged();
}

// Brings into the definition what the controls alone know, so it must run before each save and
// before the list is written. The format is not read here, because SelectFormat keeps it up to
// date.
void TFileListDialog::FillChoicesFromControls()
{
    TListFileFormatOptions& f = Definition.FileFormat;
    const String sep = SeparatorBox->text();
    // An empty separator box is stored as a space.
    f.SepChar = sep.isEmpty() ? QLatin1Char(' ') : sep[0];
    f.Header = HeaderChk->isChecked();
    f.ColOptimize = ColOptChk->isChecked();
    f.DoExcelLineBreak = DoExcelLineBreakChk->isChecked();
    f.StartExcel = StartAppChk->isChecked();
    f.ExcelFileFormat = ComboBoxWhichExcelFormat->currentIndex();
    f.ExternProgItemIndex = ListBoxExtProg->currentRow();
    f.ExternProgFlipAxes = CheckBoxFlipAxes->isChecked();
    Definition.FlipAxes = CheckBoxFlipAxes->isChecked();
}

bool TFileListDialog::OpenDefinition(const String& AFileName, bool ACheckListType)
{
    FSettingData = true;
    // The controls are filled from the definition whatever the result, so the two agree even after
    // a failed load; the result only decides the answer.
    const TListDefinitionLoad loaded = Definition.Load(AFileName, ACheckListType);
    const TListFileFormatOptions& f = Definition.FileFormat;
    SeparatorBox->setText(String(f.SepChar));
    HeaderChk->setChecked(f.Header);
    ColOptChk->setChecked(f.ColOptimize);
    DoExcelLineBreakChk->setChecked(f.DoExcelLineBreak);
    StartAppChk->setChecked(f.StartExcel);
    // Any stored kind other than 0 selects the second entry, Excel 2007.
    ComboBoxWhichExcelFormat->setCurrentIndex(f.ExcelFileFormat == 0 ? 0 : 1);
    // A stored program index beyond the present list is ignored and the current choice stays.
    if (f.ExternProgItemIndex >= 0 && f.ExternProgItemIndex < ListBoxExtProg->count())
        ListBoxExtProg->setCurrentRow(f.ExternProgItemIndex);
    CheckBoxFlipAxes->setChecked(Definition.FlipAxes);
    SelectFormat(f.Format);
    FillCandidates();
    FillDestination();
    UpdateDefinitionLabel();
    // Switched off outright, not restored, so this method must not be called from within another
    // guarded stretch.
    FSettingData = false;
    return loaded == TListDefinitionLoad::Loaded;
}

bool TFileListDialog::SaveDefinition(const String& AFileName)
{
    // Without this, choices made in the controls since the last load would be missing from the
    // file.
    FillChoicesFromControls();
    const bool saved = Definition.Save(AFileName, ListFileBox->text());
    UpdateDefinitionLabel();
    return saved;
}

// Answers true when the caller may go on and replace or leave the definition, false when the user
// wants to stay.
bool TFileListDialog::ConfirmSaved()
{
    if (Definition.Saved())
        return true;
    // A definition without a file is named by what it is, not by the pattern of its files.
    const String named = Definition.IsNew() ? Text(2275) : FormatFileName();
    const Word answer = AskYesNoCancel(ProgramTitle(), Format(Text(9), {named}), mtConfirmation, 1);
    if (answer == 1) {
        SaveClick();
        // Saving may end in a file dialog that the user cancels, so the definition's own state
        // gives the answer.
        return Definition.Saved();
    }
    if (answer == 2) {
        // Changes given up count as saved, so a later step such as closing does not ask about them
        // again.
        Definition.SetSaved(true);
        return true;
    }
    return false;
}

void TFileListDialog::KeepChoices()
{
    const String kept = KeptChoicesFile(Definition.ListFunction());
    if (kept.isEmpty())
        return;
    FillChoicesFromControls();
    Definition.Save(kept, ListFileBox->text());
    // The kept file must not pass for a definition of the user's, so the definition goes back to
    // having no file.
    Definition.MakeNew();
}

bool TFileListDialog::TakeKeptChoices()
{
    const String kept = KeptChoicesFile(Definition.ListFunction());
    const String listFile = ListFileBox->text();
    if (kept.isEmpty() || !QFileInfo::exists(kept) || !OpenDefinition(kept, true))
        return false;
    // Still no definition of the user's: the list file name stays the caller's.
    Definition.MakeNew();
    ListFileBox->setText(listFile);
    UpdateDefinitionLabel();
    return true;
}

void TFileListDialog::NewDefinition()
{
    Definition.Fields.clear();
    Definition.HeaderFields.clear();
    // A fresh master of the list's kind.
    Definition.SetMaster(nullptr);
    Definition.SetListFunction(Definition.ListFunction());
    Definition.MakeNew();
    // ShowTab returns at once when tab 0 is already current, so the emptied list needs a refill of
    // its own.
    ShowTab(0);
    FillDestination();
    Definition.SetSaved(true);
    UpdateDefinitionLabel();
}

void TFileListDialog::TakeFieldsFromPage()
{
    TDrawing* drawing = FWindow.Drawing();
    TDocPage* current = FWindow.CurPage();
    // Each step allows for a missing drawing or page. Without a master page the method returns
    // before it has cleared anything.
    const int index = drawing && current ? drawing->Pages()->IndexOf(current) : -1;
    TDocPage* masterPage = index >= 0 ? drawing->GetMasterPage(index) : nullptr;
    if (!masterPage)
        return;
    Definition.Fields.clear();
    Definition.HeaderFields.clear();
    ShowTab(0);
    for (TDataField* field : masterPage->GetDataFieldLine()) {
        TDataOptions chosen(field->TheText(), int16_t(field->DataNo()));
        // The width is the length of the field's text plus 2, or 16 for a blank text: 10
        // characters give 12. A sum over 255 does not fit the byte and is stored as 0, so 254
        // characters give 0.
        const int width = field->DataStr().trimmed().isEmpty() ? 16 : field->DataStr().size() + 2;
        chosen.SetFieldWidth(Byte(width > 255 ? 0 : width));
        chosen.SetOptions(field->Options());
        // The field on the page keeps its own options object; the definition owns a copy.
        if (TDfOptions* options = field->OptionsEx())
            chosen.SetOptionsEx(std::unique_ptr<TDfOptions>(options->Copy()));
        Definition.Fields.push_back(std::move(chosen));
    }
    FSettingData = true;
    HeaderChk->setChecked(true);
    ColOptChk->setChecked(true);
    FSettingData = false;
    if (masterPage->MasterData() && Definition.Master())
        Definition.SetMaster(std::unique_ptr<TListMaster>(masterPage->MasterData()->Copy()));
    // Also refills the destination box, which has not shown the new fields yet. The guard is off
    // by now, so it sets an extension too, and the lines below then fix that to .TXT.
    SelectFormat(TListFileFormat::Fixed);
    Definition.FileFormat.FileExt = QStringLiteral(".TXT");
    ListFileBox->setText(WithListFileExtension(ListFileBox->text(), QStringLiteral(".TXT")));
    // The result counts as a new definition with nothing to save, so taking fields from a page
    // leads to no question later.
    Definition.MakeNew();
    Definition.SetSaved(true);
    UpdateDefinitionLabel();
}

// Source to destination copies a field, destination to source removes it, and a move within the
// destination reorders; other pairs do nothing.
void TFileListDialog::DropField(QListWidget* AFrom, int ASource, QListWidget* ATo, int ATarget)
{
    TDataOptionsList& store = Store(FTab);
    const TDataOptionsList& offered = Candidates(FTab);
    const int count = int(store.size());
    // A target of -1, or one past the end, means append.
    const int at = ATarget < 0 || ATarget > count ? count : ATarget;
    if (AFrom == SrcList && ATo == DstList) {
        if (ASource < 0 || ASource >= int(offered.size()))
            return;
        store.insert(store.begin() + at, offered[size_t(ASource)]);
        DstList->setCurrentRow(at);
    } else if (AFrom == DstList && ATo == SrcList) {
        if (ASource < 0 || ASource >= count)
            return;
        store.erase(store.begin() + ASource);
    } else if (AFrom == DstList && ATo == DstList) {
        if (ASource < 0 || ASource >= count || ASource == at)
            return;
        TDataOptions moved = std::move(store[size_t(ASource)]);
        store.erase(store.begin() + ASource);
        // After the erase, later fields stand one place lower. In A B C D E, moving row 1 to row 3
        // gives A C D B E, so B lands after the item it was dropped on; moving row 3 to row 1
        // gives A D B C E, before it.
        const int to = std::min(at, int(store.size()));
        store.insert(store.begin() + to, std::move(moved));
        DstList->setCurrentRow(to);
    } else {
        return;
    }
    MarkChanged();
    FillDestination();
}

void TFileListDialog::ShowDefinitionFile()
{
    const String file = Definition.FileName();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // Asks for the program for plain text instead of the one tied to the definition's own
    // extension. Without such a command nothing happens.
    const String command = OpenCommandForFileAs(file, QStringLiteral("text/plain"));
    if (!command.isEmpty())
        StartProgram(command, true);
}

bool TFileListDialog::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FormatFileLbl && AEvent->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(AEvent);
        // Both keys must be held, but others may be down as well, because the mask looks at these
        // two only.
        if ((press->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) ==
            (Qt::ControlModifier | Qt::ShiftModifier))
            ShowDefinitionFile();
        return false;
    }
    for (QListWidget* list : {SrcList, DstList}) {
        if (AWatched != list->viewport())
            continue;
        switch (AEvent->type()) {
        case QEvent::MouseButtonPress:
            if (const auto* mouse = static_cast<QMouseEvent*>(AEvent);
                mouse->button() == Qt::LeftButton) {
                const QModelIndex at = list->indexAt(mouse->position().toPoint());
                // A press on an empty part of the list also clears the start, so no drag can begin
                // there.
                FDragFrom = at.isValid() ? list : nullptr;
                FDragRow = at.isValid() ? at.row() : -1;
                FPressAt = mouse->position().toPoint();
            }
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(AEvent);
            QListWidget* from = FDragFrom;
            // Cleared before any test, so one press leads to at most one drop, even when this
            // release is not a valid one.
            FDragFrom = nullptr;
            if (!from || mouse->button() != Qt::LeftButton)
                break;
            // A drop: where the button comes up, in either box.
            const QPoint global = list->viewport()->mapToGlobal(mouse->position().toPoint());
            for (QListWidget* target : {SrcList, DstList}) {
                const QPoint local = target->viewport()->mapFromGlobal(global);
                // Three cases are passed over: a point outside this list, a drop of the source
                // onto itself, and a move within the destination shorter than the drag distance,
                // which is a plain click.
                if (!target->viewport()->rect().contains(local) ||
                    (target == from && from == SrcList) ||
                    (target == from &&
                     (local - FPressAt).manhattanLength() < QApplication::startDragDistance()))
                    continue;
                const QModelIndex at = target->indexAt(local);
                // Within the destination only onto another item.
                if (target == from && !at.isValid())
                    continue;
                // An empty part of the other list gives -1, which DropField takes as the end when
                // adding.
                DropField(from, FDragRow, target, at.isValid() ? at.row() : -1);
                // A completed drop is not passed on to the list; all other releases reach it as
                // usual.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return TMrlDialog::eventFilter(AWatched, AEvent);
}

bool TFileListDialog::AddToToolsMenu()
{
    TTools* tools = ToolsMenu().Tools ? ToolsMenu().Tools() : nullptr;
    if (!tools || !tools->MenuNames || !tools->ProgNames || Definition.FileName().isEmpty())
        return false;
    const String path = Definition.FileName();
    // The menu may hold the path as it is or in the form SetSysDir gives, so both are looked for
    // below; new entries use the latter.
    const String program = Defs() ? Defs()->SetSysDir(path) : path;
    for (int i = 0; i < tools->ProgNames->Count(); ++i) {
        const String existing = tools->ProgNames->Strings(i);
        // Compares beginnings only, because an entry goes on after the path with its arguments.
        if (existing.startsWith(path, Qt::CaseInsensitive) ||
            existing.startsWith(program, Qt::CaseInsensitive)) {
            ErrorMessage(Text(2643));
            return false;
        }
    }
    TTextInputDialogArgs args;
    args.Caption = ToToolsBtn->text().remove(QLatin1Char('&'));
    args.Prompt = Text(83);
    // Suggests the window title with the present number of entries, for example Title(4) in a menu
    // of four.
    args.Value = QStringLiteral("%1(%2)").arg(windowTitle()).arg(tools->MenuNames->Count());
    for (;;) {
        if (!ShowTextInputDialog(args))
            return false;
        const String name = args.Value.trimmed();
        bool taken = name.isEmpty();
        for (int i = 0; !taken && i < tools->MenuNames->Count(); ++i)
            taken = tools->MenuNames->Strings(i).startsWith(name, Qt::CaseInsensitive);
        if (!taken)
            break;
        ErrorMessage(Text(2644));
    }
    const String entry = program + QStringLiteral(" #P#");
    // A menu of one blank entry holds nothing yet.
    if (tools->MenuNames->Count() == 1 && tools->ProgNames->Count() == 1 &&
        tools->MenuNames->Strings(0).trimmed().isEmpty() &&
        tools->ProgNames->Strings(0).trimmed().isEmpty()) {
        tools->MenuNames->SetStrings(0, args.Value.trimmed());
        tools->ProgNames->SetStrings(0, entry);
    } else {
        // MenuNames and ProgNames belong together by index, so each change must touch both.
        tools->MenuNames->Add(args.Value.trimmed());
        tools->ProgNames->Add(entry);
    }
    if (ToolsMenu().Rebuild)
        ToolsMenu().Rebuild();
    if (Defs())
        Defs()->WriteToolsSection(*tools);
    return true;
}

void TFileListDialog::UpdateDefinitionLabel()
{
    // The tools menu stores a path, so the button needs a definition with a file as well as the
    // hook that supplies the menu.
    ToToolsBtn->setEnabled(!Definition.IsNew() && ToolsMenu().Tools != nullptr);
    // The pattern of a definition not yet saved is no file to show.
    const String shown =
        Definition.FileName().isEmpty() ? GetLanguageText(122) : Definition.FileName();
    // The middle is cut so that the start of the path and the file name stay readable. The floor
    // of 40 pixels keeps some text even while the label is still very narrow.
    FormatFileLbl->setText(FormatFileLbl->fontMetrics().elidedText(
        shown, Qt::ElideMiddle, std::max(40, FormatFileLbl->width() - 2)));
}

void TFileListDialog::BrowseClick()
{
    const TListFileFormat format = Definition.FileFormat.Format;
    String filter;
    if (format == TListFileFormat::Separated)
        filter = Text(1946);
    else if (format == TListFileFormat::Fixed)
        filter = Text(1945);
    else if (format == TListFileFormat::Spreadsheet)
        filter = Text(ComboBoxWhichExcelFormat->currentIndex() == 1 ? 2773 : 1947);
    else if (format == TListFileFormat::Xml)
        filter = Text(2737);
    // The format's own filter comes first and is therefore the preselected one; a format without
    // one shows just the general entry.
    filter = (filter.isEmpty() ? String() : filter + QStringLiteral(";;")) +
             Text(1936).section(QLatin1Char('|'), 0, 0);
    const String chosen = QFileDialog::getSaveFileName(
        this, Text(1241), QFileInfo(ListFileBox->text()).absolutePath(), filter);
    if (!chosen.isEmpty())
        ListFileBox->setText(chosen);
}

void TFileListDialog::OpenClick()
{
    if (!ConfirmSaved())
        return;
    const String folder = Defs() ? Defs()->GetStr(kk_ListDefFilePath) : String();
    const String chosen =
        QFileDialog::getOpenFileName(this, Text(1245), folder,
                                     ListDefinitionFilter(Definition.ListFunction())
                                         .replace(QLatin1Char('|'), QStringLiteral(";;")));
    if (chosen.isEmpty())
        return;
    if (OpenDefinition(chosen, true)) {
        ListFileBox->setText(
            WithListFileExtension(ListFileBox->text(), Definition.FileFormat.FileExt));
        if (Defs())
            Defs()->SetStr(kk_ListDefFilePath, QFileInfo(chosen).absolutePath());
        // Done last, because filling in the file name and controls must not leave a freshly opened
        // definition marked as changed.
        Definition.SetSaved(true);
    }
}

void TFileListDialog::SaveClick()
{
    if (!Definition.IsNew()) {
        SaveDefinition(Definition.FileName());
        return;
    }
    SaveAsClick();
}

void TFileListDialog::SaveAsClick()
{
    const String folder = Defs() ? Defs()->GetStr(kk_ListDefFilePath) : String();
    const String chosen =
        QFileDialog::getSaveFileName(this, Text(1247), folder,
                                     ListDefinitionFilter(Definition.ListFunction())
                                         .replace(QLatin1Char('|'), QStringLiteral(";;")));
    if (chosen.isEmpty())
        return;
    // The folder is remembered only after a successful save.
    if (SaveDefinition(chosen) && Defs())
        Defs()->SetStr(kk_ListDefFilePath, QFileInfo(chosen).absolutePath());
}

void TFileListDialog::SetupClick()
{
    TListMaster* master = Definition.Master();
    if (!master)
        return;
    if (Definition.ListFunction() == pf_Net) {
        auto* conn = dynamic_cast<TConnMaster*>(master);
        if (!conn)
            return;
        // A number outside 0 to 3 is offered as 0. Confirming without an edit then still counts as
        // a change, because 0 differs from the stored number.
        int sort = conn->DataNo() >= 0 && conn->DataNo() <= 3 ? conn->DataNo() : 0;
        bool exclude = conn->ExcludeCables();
        bool complete = conn->CompleteNet();
        if (!RunNetFileOptionsDialog(sort, exclude, complete))
            return;
        if (sort != conn->DataNo() || exclude != conn->ExcludeCables() ||
            complete != conn->CompleteNet()) {
            conn->SetDataNo(int16_t(sort));
            conn->SetExcludeCables(exclude);
            conn->SetCompleteNet(complete);
            MarkChanged();
        }
        return;
    }
    bool changed = false;
    int page = -1;
    // Starts as 2, the value that counts as cancelled below; a change is recorded only when the
    // dialog ended otherwise and reported one.
    int result = 2;
    const Byte kind = Byte(Definition.ListFunction());
    if (Definition.ListFunction() == pf_Part || Definition.ListFunction() == pf_Comp)
        result = ShowListSetupDialog(FWindow.Drawing(), kind, false,
                                     FWindow.Drawing() && FWindow.Drawing()->ExtArticlesDefined(),
                                     master, page, changed);
    else
        result = ShowListESetupDialog(FWindow.Drawing(), false, kind, master, changed, page);
    if (result != 2 && changed)
        MarkChanged();
}

bool TFileListDialog::WriteList()
{
    FillChoicesFromControls();
    if (Definition.FileFormat.Format != TListFileFormat::ExternalProgram)
        return WriteListFile(FWindow, Definition, ListFileBox->text());
    // The program box was filled from Programs.Entries in the same order, so its row is the index
    // of the entry.
    const int index = ListBoxExtProg->currentRow();
    if (index < 0 || index >= int(Programs.Entries.size()))
        return false;
    TListFileTable table;
    if (!LoadListTable(FWindow, Definition, table))
        return false;
    const String folder = Defs() ? Defs()->GetLibraries(lt_List) : String();
    // Only prepares HandOver; the program itself is started from done, once nothing else can keep
    // the dialog open but the program's own result.
    return PrepareExternalHandOver(table, Definition.FileFormat, Programs.Entries[size_t(index)],
                                   CheckBoxFlipAxes->isChecked(), folder, HandOver);
}

void TFileListDialog::OkClick()
{
    // Tells done that this close comes from OK with a list written. It is taken back when writing
    // fails, because the dialog then stays open and may be closed another way.
    OKPressed = true;
    if (!WriteList()) {
        OKPressed = false;
        return;
    }
    const TListFileFormat format = Definition.FileFormat.Format;
    // Spreadsheet and external program are not opened here. The start choice is also in the
    // definition passed to WriteListFile.
    if (StartAppChk->isChecked() && format != TListFileFormat::Spreadsheet &&
        format != TListFileFormat::ExternalProgram)
        OpenWrittenFile(ListFileBox->text());
    accept();
}

// Accepting and rejecting both end here. Each return before the call of the base method leaves the
// dialog open.
void TFileListDialog::done(int AResult)
{
    // A definition without a file of its own asks nothing (the question named the pattern
    // "*.pff", no file): its choices are kept for the next opening instead.
    if (!Definition.IsNew() && !ConfirmSaved())
        return;
    if (AResult == QDialog::Accepted && OKPressed &&
        Definition.FileFormat.Format == TListFileFormat::ExternalProgram) {
        const int index = ListBoxExtProg->currentRow();
        if (index < 0 || index >= int(Programs.Entries.size())) {
            ErrorMessage(Text(4212).remove(QLatin1Char('&')) + QLatin1Char(' ') +
                         Text(2684).toLower());
            return;
        }
        // Runs after the save question, so a user who cancels there has not started the program.
        // An abandoned hand-over returns to the dialog.
        if (RunExternalProgram(Programs.Entries[size_t(index)], index, Definition.ListFunction(),
                               HandOver) == THandOverResult::Abandoned)
            return;
    }
    // Reached only when the dialog really closes, and after a cancel as well, so the choices
    // survive that too.
    if (Definition.IsNew())
        KeepChoices();
    TMrlDialog::done(AResult);
}

bool ShowFileListDialog(TDocWindow& AWindow, TPageFunction AListFunction, String& AFileName,
                        String& ADefinition)
{
    TFileListDialog dialog(AWindow, AListFunction);
    dialog.ListFileBox->setText(AddFileTypeToFileName(AFileName, AListFunction));
    // A blank definition or a pattern such as *.pff means there is no file to load, and the
    // choices kept from the last opening are tried instead.
    if (!ADefinition.trimmed().isEmpty() && !ADefinition.startsWith(QLatin1Char('*')))
        dialog.OpenDefinition(ADefinition, false);
    else {
        dialog.TakeKeptChoices();
        // Runs with the guard off, so the caller's file name gets the extension of the format in
        // force. The change this marks is cleared by SetSaved below.
        dialog.SelectFormat(dialog.Definition.FileFormat.Format);
    }
    dialog.Definition.SetSaved(true);
    // Taking fields from the page is offered only when the current page is a list of the same
    // kind.
    dialog.AsPageBtn->setVisible(AWindow.CurPage() &&
                                 AWindow.CurPage()->PageFunction() == AListFunction);
    const bool written = RunForm(&dialog, QStringLiteral("TFileListDialog"));
    // An external program produces no list file under this name, so the caller's name stays. The
    // definition is handed back in every case, even after a cancel.
    if (written && dialog.Definition.FileFormat.Format != TListFileFormat::ExternalProgram)
        AFileName = dialog.ListFileBox->text();
    ADefinition = dialog.FormatFileName();
    return written;
}
