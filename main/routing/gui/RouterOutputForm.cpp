/*
 * Shows the router output dialog and keeps three things in step: the controls, the fields and
 * lists of FTables, and the highlighted lines on the page. An edit runs from the control through
 * ControlsToFields into FTables, whose handler rebuilds what depends on it, and ShowLists brings
 * the result back. While values are written into controls, FShowing stops their signals from
 * starting that round again. A click in a grid marks the cell and highlights the matching line,
 * cable or symbol through FPage and FHost. PrepareOutput has to succeed before the handlers that
 * test Initialized do anything.
 */
#include "routing/gui/RouterOutputForm.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

String Text(Word AId)
{
    return GetLanguageText(AId);
}

// Dynamic property that holds a grid's TRouterList number. It sits on the grid and on its
// viewport, so eventFilter can tell from either one which list is meant.
const char* const ListProperty = "mrlRouterList";

// The save buttons show this image of the large list.
constexpr int SaveImageIndex = 90;

} // namespace

// The page and the host are kept by reference and must outlive the dialog. Controls are built
// first because SetLanguageTexts writes straight into them.
TMechecanicalRouterOutputForm::TMechecanicalRouterOutputForm(IRouterOutputPage& APage,
                                                             IRouterOutputHost& AHost,
                                                             int AUnitIndex, bool ADataBaseIsOn,
                                                             QWidget* AParent)
    : QDialog(AParent), FPage(APage), FHost(AHost), FUnitIndex(AUnitIndex),
      FDataBaseIsOn(ADataBaseIsOn), FTables(APage, AUnitIndex, ADataBaseIsOn)
{
    setObjectName(QStringLiteral("MechecanicalRouterOutputForm"));
    setWindowTitle(QStringLiteral("Quillan output"));
    // The point (-1, -1) stands for no marked cell; columns count from 0 and rows as in the table,
    // where row 0 is the heading.
    FMarked.fill(QPoint(-1, -1));
    BuildControls();
    SetLanguageTexts();
    // The place is the form kind's for the whole run.
    static TFormPos Pos;
    RememberFormPos(this, Pos);
}

TMechecanicalRouterOutputForm::~TMechecanicalRouterOutputForm() = default;

// Controls ----------------------------------------------------------------------------------------

void TMechecanicalRouterOutputForm::BuildControls()
{
    // The lambdas below each create one kind of control, store it in the member passed by
    // reference and return it, so that calls can be nested inside Row and addWidget. Signals are
    // connected at the end, after all controls exist and have their starting texts; otherwise
    // those texts would already trigger the handlers.
    resize(900, 560);
    auto* Top = new QVBoxLayout(this);
    MRFtab = new QTabWidget(this);
    MRFtab->setObjectName(QStringLiteral("MRFtab"));
    Top->addWidget(MRFtab);

    // Unit indexes above 5 are treated as inch units, whose edits accept one decimal point or
    // comma.
    const bool Inch = FUnitIndex > 5;
    auto Edit = [this, Inch](QLineEdit*& AEdit, const char* AName, const char* AText) {
        AEdit = new QLineEdit(QString::fromLatin1(AText), this);
        AEdit->setObjectName(QString::fromLatin1(AName));
        // Digits only; the inch unit shows decimals.
        AEdit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(Inch ? QStringLiteral("[0-9]*[.,]?[0-9]*")
                                    : QStringLiteral("[0-9]*")),
            AEdit));
        AEdit->setMaximumWidth(80);
        return AEdit;
    };
    auto TextEdit = [this](QLineEdit*& AEdit, const char* AName) {
        AEdit = new QLineEdit(this);
        AEdit->setObjectName(QString::fromLatin1(AName));
        return AEdit;
    };
    auto Label = [this](QLabel*& ALabel, const char* AName) {
        ALabel = new QLabel(this);
        ALabel->setObjectName(QString::fromLatin1(AName));
        return ALabel;
    };
    auto Check = [this](QCheckBox*& ABox, const char* AName, const char* AText) {
        ABox = new QCheckBox(QString::fromLatin1(AText), this);
        ABox->setObjectName(QString::fromLatin1(AName));
        return ABox;
    };
    auto Button = [this](QPushButton*& AButton, const char* AName, const char* AText) {
        AButton = new QPushButton(QString::fromLatin1(AText), this);
        AButton->setObjectName(QString::fromLatin1(AName));
        return AButton;
    };
    // Creates the grid of one list. It is read-only and without Qt's own selection, because the
    // clicked cell is coloured by MarkThisCell instead.
    auto GridOf = [this](TRouterList AList, const char* AName) {
        auto* G = new QTableWidget(this);
        G->setObjectName(QString::fromLatin1(AName));
        G->setEditTriggers(QAbstractItemView::NoEditTriggers);
        G->setSelectionMode(QAbstractItemView::NoSelection);
        G->verticalHeader()->hide();
        G->verticalHeader()->setDefaultSectionSize(G->fontMetrics().height() + 6);
        G->setProperty(ListProperty, int(AList));
        // The grid itself is watched for resizing, its viewport for mouse presses, since in a
        // scroll area the presses arrive at the viewport.
        G->installEventFilter(this);
        G->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        G->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        G->viewport()->setProperty(ListProperty, int(AList));
        G->viewport()->installEventFilter(this);
        // Indexed by the list number; ShowLists walks all rl_Count entries, so every list needs a
        // grid created here.
        FGrids[size_t(AList)] = G;
        return G;
    };
    auto Tool = [this](QAction*& AAction, const char* AName, const char* AHint) {
        auto* Bar = new QToolBar(this);
        AAction = Bar->addAction(QString());
        AAction->setObjectName(QString::fromLatin1(AName));
        AAction->setToolTip(QString::fromLatin1(AHint));
        AAction->setProperty("ImageIndex", SaveImageIndex);
        // Theming is skipped when there is no Gui object, and the tool bar then keeps its plain
        // look.
        if (Gui()) {
            Gui()->ThemeToolBar(Bar);
            Gui()->UpdateToolBarTheme(Bar, true);
        }
        return Bar;
    };
    // Tabs are numbered in the order of these calls. SetLanguageTexts and the stored TabIndex use
    // the numbers, so moving a page means adjusting the table of tab numbers there.
    auto Page = [this](const char* AName, const char* ACaption) {
        auto* W = new QWidget(this);
        W->setObjectName(QString::fromLatin1(AName));
        MRFtab->addTab(W, QString::fromLatin1(ACaption));
        return W;
    };
    auto Sheets = [this](QTabWidget*& ATabs, const char* AName) {
        ATabs = new QTabWidget(this);
        ATabs->setObjectName(QString::fromLatin1(AName));
        ATabs->setTabPosition(QTabWidget::South);
        return ATabs;
    };
    // The trailing stretch keeps the controls together at the left when the dialog is wide. The
    // layout has no parent yet; addLayout gives it one.
    auto Row = [](std::initializer_list<QWidget*> AWidgets) {
        auto* L = new QHBoxLayout;
        for (QWidget* W : AWidgets)
            L->addWidget(W);
        L->addStretch();
        return L;
    };

    // General.
    {
        auto* W = Page("GeneralTab", "General");
        auto* L = new QVBoxLayout(W);
        L->addWidget(Check(ProductionMode, "ProductionMode", "In production mode"));
        CableUpdateGroup = new QGroupBox(QStringLiteral("Update cable length on diagram pages"), W);
        CableUpdateGroup->setObjectName(QStringLiteral("CableUpdateGroup"));
        auto* G = new QHBoxLayout(CableUpdateGroup);
        G->addWidget(Button(UpdateCableLengthInDiagrams, "UpdateCableLengthInDiagrams", "Update"));
        G->addWidget(Label(CableUpdateLabel, "CableUpdateLabel"), 1);
        L->addWidget(CableUpdateGroup);
        L->addStretch();
    }
    // Components.
    {
        auto* W = Page("ComponentTab", "Components");
        auto* L = new QVBoxLayout(W);
        L->addWidget(Label(NoOfComponentsLabel, "NoOfComponentsLabel"));
        DBHeightFieldBox = new QComboBox(W);
        DBHeightFieldBox->setObjectName(QStringLiteral("DBHeightFieldBox"));
        DBHeightFieldBox->setMinimumWidth(160);
        L->addLayout(Row({Label(DefaultHeightLabel, "DefaultHeightLabel"),
                          Edit(DefaultComponentHeight, "DefaultComponentHeight", "50"),
                          Check(UseDBheight, "UseDBheight", "Find component height in database"),
                          Label(DBFieldHeightLabel, "DBFieldHeightLabel"), DBHeightFieldBox}));
        L->addWidget(GridOf(rl_Components, "ComponentGrid"), 1);
        L->addWidget(Tool(SaveComponentDataToExcel, "SaveComponentDataToExcel",
                          "Save component data to Excel"));
    }
    // Trays.
    {
        auto* W = Page("TraysTab", "Trays");
        auto* L = new QVBoxLayout(W);
        L->addLayout(
            Row({Label(DefaultTrayLabel, "DefaultTrayLabel"), TextEdit(DefaultTray, "DefaultTray"),
                 Button(TrayDBLookup, "TrayDBLookup", "DB"),
                 Label(TrayDescriptionLabel, "TrayDescriptionLabel")}));
        L->addLayout(Row({Label(TrayCapasityLabel, "TrayCapasityLabel"),
                          Label(MaxTrayCapacityLabel, "MaxTrayCapacityLabel"),
                          Edit(MaxTrayCapasity, "MaxTrayCapasity", "50")}));
        MaxTrayCapacityLabel->setText(QStringLiteral("Max tray capacity in %"));
        L->addWidget(GridOf(rl_Trays, "TrayListGrid"), 1);
        L->addWidget(Tool(TraysToExcelFile, "TraysToExcelFile", "Save tray data to Excel"));
    }
    // Wires.
    {
        auto* W = Page("WireTab", "Wires");
        auto* L = new QVBoxLayout(W);
        L->addLayout(
            Row({Label(DefaultWireLabel, "DefaultWireLabel"), TextEdit(DefaultWire, "DefaultWire"),
                 Button(WireDBLookup, "WireDBLookup", "DB"),
                 Label(WireDescriptionLabel, "WireDescriptionLabel")}));
        L->addLayout(Row({Label(DfWireDiameterLabel, "DfWireDiameterLabel"),
                          Label(DefaultWireAddOnLengthLabel, "DefaultWireAddOnLengthLabel"),
                          Edit(DefaultWireAddOnLength, "DefaultWireAddOnLength", "10"),
                          Label(AltJumperLinkLabel, "AltJumperLinkLabel"),
                          Edit(AltJumperLink, "AltJumperLink", "5")}));
        Sheets(WireSection, "WireSection");
        // The order of these sheets matters: the save action takes index 0 as the wires and
        // anything else as the totals.
        WireSection->addTab(GridOf(rl_Wires, "WireListGrid"), QStringLiteral("Wires"));
        WireSection->addTab(GridOf(rl_WireTotals, "TotalWireListGrid"),
                            QStringLiteral("Total lengths"));
        L->addWidget(WireSection, 1);
        L->addWidget(Tool(SaveWireListToExcelsheet, "SaveWireListToExcelsheet",
                          "Save selected wire data to Excel"));
    }
    // Cables.
    {
        auto* W = Page("Cabletab", "Cables");
        auto* L = new QVBoxLayout(W);
        L->addLayout(Row({Label(DefaultCableLabel, "DefaultCableLabel"),
                          TextEdit(DefaultCable, "DefaultCable"),
                          Button(CableDBLookup, "CableDBLookup", "DB"),
                          Label(CableDescriptionLabel, "CableDescriptionLabel")}));
        L->addLayout(
            Row({Label(MaxCableWireDifferenceLabel, "MaxCableWireDifferenceLabel"),
                 Edit(MaxCableWireDifference, "MaxCableWireDifference", "10"),
                 Check(DisplayCableWarnings, "DisplayCableWarnings", "Display cable warnings"),
                 Label(DefaultCableAddOnLengthLabel, "DefaultCableAddOnLengthLabel"),
                 Edit(DefaultCableAddOnLength, "DefaultCableAddOnLength", "10")}));
        Sheets(CableWiresSection, "CableWiresSection");
        // Index 0 is the cores, 1 the cables and 2 the totals; the switch in the save action
        // depends on it.
        CableWiresSection->addTab(GridOf(rl_CableCores, "CableListGrid"),
                                  QStringLiteral("Cable wires"));
        CableWiresSection->addTab(GridOf(rl_Cables, "CableTableGrid"), QStringLiteral("Cables"));
        CableWiresSection->addTab(GridOf(rl_CableTotals, "TotalCableListGrid"),
                                  QStringLiteral("Total lengths"));
        L->addWidget(CableWiresSection, 1);
        L->addWidget(Tool(SaveCableListToExcelSheet, "SaveCableListToExcelSheet",
                          "Save selected cable data to Excel"));
    }
    // Jumpers.
    {
        auto* W = Page("JumperTab", "Jumpers");
        auto* L = new QVBoxLayout(W);
        L->addLayout(Row({Label(DefaultJumperLabel, "DefaultJumperLabel"),
                          TextEdit(DefaultJumper, "DefaultJumper"),
                          Button(JumperDBLookup, "JumperDBLookup", "DB"),
                          Label(JumperDescriptionLabel, "JumperDescriptionLabel")}));
        L->addLayout(Row(
            {Label(MaxJumperDistanceLabel, "MaxJumperDistanceLabel"),
             Edit(MaxJumperDistance, "MaxJumperDistance", "5"),
             Check(DisplayJumperWarnings, "DisplayJumperWarnings", "Display jumper warnings")}));
        Sheets(JumperPageControl, "JumperPageControl");
        // The jumper save action likewise takes index 0 as the single jumpers and any other as the
        // totals.
        JumperPageControl->addTab(GridOf(rl_Jumpers, "JumperListGrid"), QStringLiteral("Jumpers"));
        JumperPageControl->addTab(GridOf(rl_JumperTotals, "TotalJumperListGrid"),
                                  QStringLiteral("Jumpers total"));
        L->addWidget(JumperPageControl, 1);
        L->addWidget(Tool(JumpersToExcelFile, "JumpersToExcelFile",
                          "Save selected jumper link data to Excel"));
    }
    // Marking.
    auto Marking = [&](const char* APage, const char* ACaption, QGroupBox*& AGroup,
                       const char* AGroupName, const char* AGroupText, TRouterList AList,
                       const char* AGrid, QComboBox*& AFormat, const char* AFormatName,
                       QStringList AItems, QCheckBox*& AWith, const char* AWithName,
                       QAction*& ASave, const char* ASaveName, const char* AHint) {
        // Builds a marking page, shared by wires and cables: a group box with the grid, the format
        // choice, the reference designation box and the save button. The members are passed by
        // reference because they are filled in here.
        auto* W = Page(APage, ACaption);
        auto* L = new QVBoxLayout(W);
        AGroup = new QGroupBox(QString::fromLatin1(AGroupText), W);
        AGroup->setObjectName(QString::fromLatin1(AGroupName));
        auto* G = new QVBoxLayout(AGroup);
        G->addWidget(GridOf(AList, AGrid), 1);
        AFormat = new QComboBox(AGroup);
        AFormat->setObjectName(QString::fromLatin1(AFormatName));
        AFormat->addItems(AItems);
        G->addLayout(Row({AFormat, Check(AWith, AWithName, "With reference designations")}));
        G->addWidget(Tool(ASave, ASaveName, AHint));
        L->addWidget(AGroup, 1);
    };
    Marking("WireMarkingTab", "Wire marking", WireMarkingGroup, "WireMarkingGroup",
            "Wire marking in a separate sheet", rl_WireMarking, "WireMarkingFormatGrid",
            WireFormatSelection, "WireFormatSelection",
            {QStringLiteral("-K1:14 | -P1:X1"), QStringLiteral("-K1:14/-P1:X1 | -K1:14/-P1:X1")},
            WithWireReferenceDesignations, "WithWireReferenceDesignations", WireMarkingToExcelFile,
            "WireMarkingToExcelFile", "Save selected wire marking data to Excel");
    Marking(
        "CableMarkingTab", "Cable marking", CableMarkingGroup, "CableMarkingGroup",
        "Cable marking output in a separate sheet", rl_CableMarking, "CableMarkingFormatGrid",
        CableFormatSelection, "CableFormatSelection",
        {QStringLiteral("(-X1) -W1 | -W1 (-X1)"), QStringLiteral("(-X1/-M1) -W1 | -W1 (-X1/-M1)")},
        WithCableReferenceDesignations, "WithCableReferenceDesignations", CableMarkingToExcelFile,
        "CableMarkingToExcelFile", "Save selected cable marking data to Excel");

    // Handlers.
    auto OnEdit = [this](QLineEdit* AEdit, void (TRouterOutputTables::*AHandler)()) {
        // textChanged fires for typed text and for setText alike, which is why OnFieldEdited has
        // to check FShowing.
        connect(AEdit, &QLineEdit::textChanged, this,
                [this, AHandler] { OnFieldEdited(AHandler); });
    };
    OnEdit(MaxTrayCapasity, &TRouterOutputTables::MaxTrayCapasityChanged);
    OnEdit(DefaultWireAddOnLength, &TRouterOutputTables::DefaultWireAddOnLengthChanged);
    // Both cable numbers lead to the same handler, so changing either one has the same effect on
    // the lists.
    OnEdit(MaxCableWireDifference, &TRouterOutputTables::CableFieldChanged);
    OnEdit(DefaultCableAddOnLength, &TRouterOutputTables::CableFieldChanged);
    OnEdit(MaxJumperDistance, &TRouterOutputTables::MaxJumperDistanceChanged);
    OnEdit(AltJumperLink, &TRouterOutputTables::AltJumperLinkChanged);
    OnEdit(DefaultComponentHeight, &TRouterOutputTables::DefaultComponentHeightChanged);
    // The default articles are read when a list is built.
    for (QLineEdit* E : {DefaultTray, DefaultWire, DefaultCable, DefaultJumper})
        connect(E, &QLineEdit::textChanged, this, [this] { ControlsToFields(); });
    // clicked comes from the user and not from setChecked, so filling the check boxes from the
    // fields does not start a recalculation.
    connect(UseDBheight, &QCheckBox::clicked, this,
            [this] { OnFieldEdited(&TRouterOutputTables::DefaultComponentHeightChanged); });
    // activated is sent for a choice by the user, not for setCurrentIndex, so ShowLists can select
    // the field without coming back here.
    connect(DBHeightFieldBox, &QComboBox::activated, this, [this] {
        if (FShowing)
            return;
        FTables.DBHeightFieldChanged(DBHeightFieldBox->currentText());
        ShowLists();
    });
    connect(ProductionMode, &QCheckBox::clicked, this, [this] { ProductionModeClick(); });
    connect(DisplayCableWarnings, &QCheckBox::clicked, this, [this] {
        if (!FTables.Initialized())
            return;
        // The highlight is taken off before the warning setting changes, and the fields are read
        // before the handler uses them.
        ClearHighLightedWire();
        ControlsToFields();
        FTables.DisplayCableWarningsChanged();
    });
    connect(DisplayJumperWarnings, &QCheckBox::clicked, this, [this] {
        if (!FTables.Initialized())
            return;
        ClearHighLightedWire();
        ControlsToFields();
        FTables.DisplayJumperWarningsChanged();
    });
    // Rebuilds one marking list after a change to its format or designation box. The handlers
    // below capture Remark by value because it is a local that is gone once BuildControls returns.
    auto Remark = [this](void (TRouterOutputTables::*ABuild)()) {
        if (FShowing || !FTables.Initialized())
            return;
        ControlsToFields();
        (FTables.*ABuild)();
        ShowLists();
    };
    connect(WireFormatSelection, &QComboBox::activated, this,
            [Remark] { Remark(&TRouterOutputTables::BuildWireMarking); });
    connect(WithWireReferenceDesignations, &QCheckBox::clicked, this,
            [Remark] { Remark(&TRouterOutputTables::BuildWireMarking); });
    connect(CableFormatSelection, &QComboBox::activated, this,
            [Remark] { Remark(&TRouterOutputTables::BuildCableMarking); });
    connect(WithCableReferenceDesignations, &QCheckBox::clicked, this,
            [Remark] { Remark(&TRouterOutputTables::BuildCableMarking); });
    connect(TrayDBLookup, &QPushButton::clicked, this, [this] { TrayDBLookupClick(); });
    connect(WireDBLookup, &QPushButton::clicked, this, [this] { WireDBLookupClick(); });
    connect(CableDBLookup, &QPushButton::clicked, this, [this] { CableDBLookupClick(); });
    connect(JumperDBLookup, &QPushButton::clicked, this, [this] { JumperDBLookupClick(); });
    connect(UpdateCableLengthInDiagrams, &QPushButton::clicked, this,
            [this] { UpdateCableLengthInDiagramsClick(); });

    // The two numbers passed with a list are language text ids: the first names the file, the
    // second the sheet.
    connect(TraysToExcelFile, &QAction::triggered, this,
            [this] { SaveListGridToExcelFile(rl_Trays, 4648, 4649); });
    connect(SaveComponentDataToExcel, &QAction::triggered, this,
            [this] { SaveListGridToExcelFile(rl_Components, 4656, 4657); });
    connect(SaveWireListToExcelsheet, &QAction::triggered, this, [this] {
        // The visible sheet decides what is saved, so the same button writes either the wires or
        // their total lengths.
        if (WireSection->currentIndex() == 0)
            SaveListGridToExcelFile(rl_Wires, 4598, 4599);
        else
            SaveListGridToExcelFile(rl_WireTotals, 4600, 4601);
    });
    connect(SaveCableListToExcelSheet, &QAction::triggered, this, [this] {
        switch (CableWiresSection->currentIndex()) {
        case 0:
            SaveListGridToExcelFile(rl_CableCores, 4584, 4585);
            break;
        case 1:
            SaveListGridToExcelFile(rl_Cables, 4586, 4587);
            break;
        default:
            SaveListGridToExcelFile(rl_CableTotals, 4588, 4589);
        }
    });
    connect(JumpersToExcelFile, &QAction::triggered, this, [this] {
        if (JumperPageControl->currentIndex() == 0)
            SaveListGridToExcelFile(rl_Jumpers, 4594, 4595);
        else
            SaveListGridToExcelFile(rl_JumperTotals, 4596, 4597);
    });
    connect(WireMarkingToExcelFile, &QAction::triggered, this,
            [this] { SaveListGridToExcelFile(rl_WireMarking, 4590, 4591); });
    connect(CableMarkingToExcelFile, &QAction::triggered, this,
            [this] { SaveListGridToExcelFile(rl_CableMarking, 4592, 4593); });
}

// Replaces the built-in English captions with texts from the language table. It can run as soon as
// the controls exist and needs no prepared output.
void TMechecanicalRouterOutputForm::SetLanguageTexts()
{
    const String Unit = FTables.UnitName();
    // Fills the unit name into the text's placeholder. Unit is captured by reference, which holds
    // because the lambda is used within this method alone.
    auto WithUnit = [&Unit](Word AId) { return Format(Text(AId), {Unit}); };
    setWindowTitle(Text(4552));
    UseDBheight->setText(Text(4553));
    DBFieldHeightLabel->setText(Text(4554));
    DefaultHeightLabel->setText(WithUnit(4555));
    AltJumperLinkLabel->setText(WithUnit(4685));
    // The component tab keeps its own caption.
    const int Tabs[] = {0, 2, 3, 4, 5, 6, 7};
    // Seven consecutive texts go to eight tabs, skipping index 1: I = 0 puts text 4556 on tab 0,
    // and I = 1 puts text 4557 on tab 2.
    for (int I = 0; I < 7; ++I)
        MRFtab->setTabText(Tabs[I], Text(Word(4556 + I)));
    DefaultTrayLabel->setText(Text(4563));
    MaxTrayCapacityLabel->setText(Text(4564));
    DefaultWireLabel->setText(Text(4565));
    DefaultWireAddOnLengthLabel->setText(WithUnit(4566));
    WireSection->setTabText(0, Text(4567));
    WireSection->setTabText(1, Text(4568));
    DefaultCableLabel->setText(Text(4569));
    MaxCableWireDifferenceLabel->setText(WithUnit(4570));
    DisplayCableWarnings->setText(Text(4571));
    DefaultCableAddOnLengthLabel->setText(WithUnit(4572));
    for (int I = 0; I < 3; ++I)
        CableWiresSection->setTabText(I, Text(Word(4573 + I)));
    DefaultJumperLabel->setText(Text(4576));
    MaxJumperDistanceLabel->setText(WithUnit(4577));
    DisplayJumperWarnings->setText(Text(4578));
    JumperPageControl->setTabText(0, Text(4579));
    JumperPageControl->setTabText(1, Text(4580));
    WireMarkingGroup->setTitle(Text(4581));
    CableMarkingGroup->setTitle(Text(4582));
    WithWireReferenceDesignations->setText(Text(4583));
    WithCableReferenceDesignations->setText(Text(4583));
    ProductionMode->setText(Text(4621));
    UpdateCableLengthInDiagrams->setText(Text(4627));
    CableUpdateGroup->setTitle(Text(4628));
    // Starts the message with a count of 0; UpdateCableLengthInDiagramsClick replaces it with the
    // text from FTables.
    CableUpdateLabel->setText(Format(Text(4629), {0}));
    const std::pair<QAction*, Word> Hints[] = {
        {TraysToExcelFile, 4650},          {SaveWireListToExcelsheet, 4651},
        {SaveCableListToExcelSheet, 4652}, {JumpersToExcelFile, 4653},
        {WireMarkingToExcelFile, 4654},    {CableMarkingToExcelFile, 4655},
        {SaveComponentDataToExcel, 4660}};
    for (const auto& [Action, Id] : Hints)
        Action->setToolTip(Text(Id));
}

// Copies the fields of FTables into the controls, the opposite way to ControlsToFields. The texts,
// boxes and indexes have to be listed in both methods, or a new setting is either not shown or not
// kept.
void TMechecanicalRouterOutputForm::FieldsToControls()
{
    // Without this guard the first setText would run ControlsToFields and overwrite the fields not
    // shown yet: setting DefaultTray would copy the old text of DefaultWire over F.DefaultWire.
    FShowing = true;
    const TRouterOutputFields& F = FTables.Fields();
    // Pairs each edit with the address of its field, so the loop compares and writes without
    // copying the strings.
    const std::pair<QLineEdit*, const String*> Edits[] = {
        {DefaultTray, &F.DefaultTray},
        {DefaultWire, &F.DefaultWire},
        {DefaultCable, &F.DefaultCable},
        {DefaultJumper, &F.DefaultJumper},
        {MaxTrayCapasity, &F.MaxTrayCapasity},
        {DefaultWireAddOnLength, &F.DefaultWireAddOnLength},
        {DefaultCableAddOnLength, &F.DefaultCableAddOnLength},
        {MaxCableWireDifference, &F.MaxCableWireDifference},
        {MaxJumperDistance, &F.MaxJumperDistance},
        {DefaultComponentHeight, &F.DefaultComponentHeight},
        {AltJumperLink, &F.AltJumperLink}};
    for (const auto& [E, V] : Edits)
        if (E->text() != *V)
            E->setText(*V);
    const std::pair<QCheckBox*, bool> Boxes[] = {
        {UseDBheight, F.UseDBheight},
        {ProductionMode, F.ProductionMode},
        {WithWireReferenceDesignations, F.WithWireReferenceDesignations},
        {WithCableReferenceDesignations, F.WithCableReferenceDesignations},
        {DisplayCableWarnings, F.DisplayCableWarnings},
        {DisplayJumperWarnings, F.DisplayJumperWarnings}};
    for (const auto& [B, V] : Boxes)
        B->setChecked(V);
    WireFormatSelection->setCurrentIndex(F.WireFormatSelection);
    CableFormatSelection->setCurrentIndex(F.CableFormatSelection);
    // A stored index may not fit the tabs. With eight tabs, 12 becomes 7 and -1 becomes 0.
    MRFtab->setCurrentIndex(std::clamp(F.TabIndex, 0, MRFtab->count() - 1));
    WireSection->setCurrentIndex(std::clamp(F.WireSectionActivePage, 0, WireSection->count() - 1));
    CableWiresSection->setCurrentIndex(
        std::clamp(F.SectionCableActivePage, 0, CableWiresSection->count() - 1));
    JumperPageControl->setCurrentIndex(
        std::clamp(F.JumperPageControl, 0, JumperPageControl->count() - 1));
    FShowing = false;
}

// Collects the whole state of the controls at once, so a handler may rely on every field and not
// just on the one that was edited. The descriptions are not edits and are left as they are.
void TMechecanicalRouterOutputForm::ControlsToFields()
{
    // During FieldsToControls and ShowLists the controls are half filled and must not be read
    // back.
    if (FShowing)
        return;
    TRouterOutputFields& F = FTables.Fields();
    F.DefaultTray = DefaultTray->text();
    F.DefaultWire = DefaultWire->text();
    F.DefaultCable = DefaultCable->text();
    F.DefaultJumper = DefaultJumper->text();
    F.MaxTrayCapasity = MaxTrayCapasity->text();
    F.DefaultWireAddOnLength = DefaultWireAddOnLength->text();
    F.DefaultCableAddOnLength = DefaultCableAddOnLength->text();
    F.MaxCableWireDifference = MaxCableWireDifference->text();
    F.MaxJumperDistance = MaxJumperDistance->text();
    F.DefaultComponentHeight = DefaultComponentHeight->text();
    F.AltJumperLink = AltJumperLink->text();
    F.UseDBheight = UseDBheight->isChecked();
    F.ProductionMode = ProductionMode->isChecked();
    F.WithWireReferenceDesignations = WithWireReferenceDesignations->isChecked();
    F.WithCableReferenceDesignations = WithCableReferenceDesignations->isChecked();
    F.DisplayCableWarnings = DisplayCableWarnings->isChecked();
    F.DisplayJumperWarnings = DisplayJumperWarnings->isChecked();
    // A combo box without a selection reports -1, which is stored as the first format.
    F.WireFormatSelection = std::max(0, WireFormatSelection->currentIndex());
    F.CableFormatSelection = std::max(0, CableFormatSelection->currentIndex());
    F.TabIndex = MRFtab->currentIndex();
    F.WireSectionActivePage = WireSection->currentIndex();
    F.SectionCableActivePage = CableWiresSection->currentIndex();
    F.JumperPageControl = JumperPageControl->currentIndex();
}

// Lists -------------------------------------------------------------------------------------------

bool TMechecanicalRouterOutputForm::PrepareOutput(const String& ASettingsFolder)
{
    // On failure the controls stay untouched and the caller gets false, which ShowRouterOutputForm
    // uses to skip the dialog.
    if (!FTables.PrepareOutput(ASettingsFolder))
        return false;
    // The fields go into the controls first, because any later edit reads all controls back and
    // would otherwise replace the prepared values with the built-in defaults.
    FieldsToControls();
    ShowLists();
    return true;
}

void TMechecanicalRouterOutputForm::SaveSettings()
{
    // Switching tabs has no handler of its own, so the last open tabs reach the fields through
    // this call.
    ControlsToFields();
    FTables.SaveSettings();
}

// Brings grids, labels and enabled states up to date after any change in FTables. It may be called
// freely, since a grid is refilled just when its table has changed.
void TMechecanicalRouterOutputForm::ShowLists()
{
    // A table's generation tells whether it was rebuilt since it was last shown. A grid without
    // columns is filled in any case, which covers the first display even if the generation numbers
    // happen to match.
    for (int L = 0; L < rl_Count; ++L)
        if (FShownGeneration[size_t(L)] != FTables.Table(TRouterList(L)).Generation() ||
            FGrids[size_t(L)]->columnCount() == 0)
            FillGrid(TRouterList(L));
    // From here on, texts are written into edits, and their textChanged must not read the controls
    // back.
    FShowing = true;
    const TRouterOutputFields& F = FTables.Fields();
    NoOfComponentsLabel->setText(FTables.NoOfComponentsLabel);
    TrayCapasityLabel->setText(FTables.TrayCapasityLabel);
    DfWireDiameterLabel->setText(FTables.DfWireDiameterLabel);
    TrayDescriptionLabel->setText(F.TrayDescription);
    WireDescriptionLabel->setText(F.WireDescription);
    CableDescriptionLabel->setText(F.CableDescription);
    JumperDescriptionLabel->setText(F.JumperDescription);
    // These two edits are refreshed from the fields here as well, so a value set in FTables
    // becomes visible. Equal texts are skipped, because setText would move the cursor while the
    // user is typing.
    for (QLineEdit* E : {AltJumperLink, DefaultComponentHeight}) {
        const String& V = E == AltJumperLink ? F.AltJumperLink : F.DefaultComponentHeight;
        if (E->text() != V)
            E->setText(V);
    }
    QStringList Items;
    for (int I = 0; I < DBHeightFieldBox->count(); ++I)
        Items << DBHeightFieldBox->itemText(I);
    // The box is refilled when the names differ, not on each call, which leaves an unchanged list
    // alone.
    if (Items != F.DBHeightFieldNames) {
        DBHeightFieldBox->clear();
        DBHeightFieldBox->addItems(F.DBHeightFieldNames);
    }
    // An unknown field name gives -1, and the box then shows no selection.
    DBHeightFieldBox->setCurrentIndex(F.DBHeightFieldNames.indexOf(FTables.DBHeightField));
    // Everything that needs the component database follows the flag given at construction; it is
    // not asked for again while the dialog is open.
    for (QWidget* W : std::initializer_list<QWidget*>{TrayDBLookup, DBHeightFieldBox, UseDBheight,
                                                      WireDBLookup, CableDBLookup, JumperDBLookup})
        W->setEnabled(FDataBaseIsOn);
    WithWireReferenceDesignations->setEnabled(FTables.WireReferenceDesignationsEnabled);
    WithCableReferenceDesignations->setEnabled(FTables.CableReferenceDesignationsEnabled);
    // Until the spreadsheet writer is there no list can be saved.
    const bool Writer = HasGridWriter();
    // Row 0 is the heading, so a list has content from two rows on.
    auto Rows = [this](TRouterList AList) { return FTables.Table(AList).RowCount() > 1; };
    TraysToExcelFile->setEnabled(Writer);
    SaveComponentDataToExcel->setEnabled(Writer);
    // Wire marking follows the wire list and not its own table; cable marking below follows the
    // cable cores in the same way.
    WireMarkingToExcelFile->setEnabled(Writer && Rows(rl_Wires));
    SaveWireListToExcelsheet->setEnabled(Writer && Rows(rl_Wires));
    CableMarkingToExcelFile->setEnabled(Writer && Rows(rl_CableCores));
    SaveCableListToExcelSheet->setEnabled(Writer && Rows(rl_CableCores));
    JumpersToExcelFile->setEnabled(Writer && Rows(rl_Jumpers));
    // Does not depend on the writer, because the lengths go to the diagram pages and not into a
    // file.
    UpdateCableLengthInDiagrams->setEnabled(Rows(rl_Cables));
    FShowing = false;
}

// Rebuilds a grid from its table. Table row 0 becomes the header, so table row R is grid row R -
// 1: a table of 4 rows fills 3 grid rows. PaintCell and the mouse handling use the same offset.
void TMechecanicalRouterOutputForm::FillGrid(TRouterList AList)
{
    QTableWidget* G = FGrids[size_t(AList)];
    const TRouterTable& T = FTables.Table(AList);
    // Painting is held back until the columns have their widths, so the grid does not redraw for
    // each cell.
    G->setUpdatesEnabled(false);
    // Dropping all rows first deletes the old items, so no tooltip or colour of the previous
    // content is left over.
    G->setRowCount(0);
    G->setColumnCount(T.ColumnCount());
    G->setRowCount(T.RowCount() - 1);
    QStringList Headers;
    for (int C = 0; C < T.ColumnCount(); ++C)
        Headers << T.Text(C, 0);
    G->setHorizontalHeaderLabels(Headers);
    for (int R = 1; R < T.RowCount(); ++R)
        for (int C = 0; C < T.ColumnCount(); ++C) {
            const TRouterCell& Cell = T.Cell(C, R);
            auto* Item = new QTableWidgetItem(Cell.Text);
            // Enabled but neither selectable nor editable; the flags replace Qt's defaults, which
            // include both.
            Item->setFlags(Qt::ItemIsEnabled);
            if (!Cell.Comment.isEmpty())
                Item->setToolTip(Cell.Comment);
            // The grid takes ownership of the item. It has to be in place before PaintCell, which
            // looks it up in the grid.
            G->setItem(R - 1, C, Item);
            PaintCell(AList, C, R, false);
        }
    // The new items have lost the mark, so it is painted again if the cell still exists in the
    // table; after a list has shrunk, it may lie outside.
    const QPoint M = FMarked[size_t(AList)];
    if (M.x() >= 0 && M.x() < T.ColumnCount() && M.y() >= 1 && M.y() < T.RowCount())
        PaintCell(AList, M.x(), M.y(), true);
    // Recorded so that ShowLists leaves this grid alone until the table is rebuilt.
    FShownGeneration[size_t(AList)] = T.Generation();
    ResizeGrid(AList);
    G->setUpdatesEnabled(true);
}

// Colours a cell either as marked or in its list colour. ARow is the table row; for the heading or
// a cell outside the grid there is no item and nothing happens.
void TMechecanicalRouterOutputForm::PaintCell(TRouterList AList, int ACol, int ARow, bool AMarked)
{
    QTableWidgetItem* Item = FGrids[size_t(AList)]->item(ARow - 1, ACol);
    if (!Item)
        return;
    const QPalette& P = FGrids[size_t(AList)]->palette();
    Item->setBackground(AMarked ? P.color(QPalette::Highlight)
                                : ToQColor(FTables.Table(AList).Cell(ACol, ARow).Color));
    Item->setForeground(AMarked ? P.color(QPalette::HighlightedText) : QColor(Qt::black));
}

// Fits each column to its widest text, heading included, and shares spare width equally. Texts 40,
// 5 and 100 wide give columns of 56, 16 and 108, together 180. With a viewport of 400 and a scroll
// bar of 16, the spare width is 400 - (180 + 16 + 4) = 200, so each column gains 66.
void TMechecanicalRouterOutputForm::ResizeGrid(TRouterList AList)
{
    QTableWidget* G = FGrids[size_t(AList)];
    const int Columns = G->columnCount();
    // A grid can be resized before it is first filled, and the division by the number of columns
    // below needs at least one.
    if (Columns == 0)
        return;
    const QFontMetrics FM(G->font());
    const TRouterTable& T = FTables.Table(AList);
    std::vector<int> Widths(size_t(Columns), 0);
    int Sum = 0;
    for (int C = 0; C < Columns; ++C) {
        int W = 0;
        for (int R = 0; R < T.RowCount(); ++R)
            W = std::max(W, FM.horizontalAdvance(T.Text(C, R)));
        // At least 8 for the text plus 8 as margin; the first column gets 8 more.
        W = std::max(W, 8) + 8 + (C == 0 ? 8 : 0);
        Widths[size_t(C)] = W;
        Sum += W;
    }
    // Room for a vertical scroll bar is set aside whether or not one is showing, so its appearance
    // does not force a horizontal one.
    const int Spare =
        G->viewport()->width() - (Sum + G->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    const int Per = Spare / Columns;
    // When the texts need more than the viewport offers, the columns keep their text widths and
    // the grid scrolls sideways.
    for (int C = 0; C < Columns; ++C)
        G->setColumnWidth(C, Widths[size_t(C)] + (Per >= 1 ? Per : 0));
}

// Moves the mark of a list to another cell. Each list has its own mark, and a click on empty
// space, passed as -1, removes it.
void TMechecanicalRouterOutputForm::MarkThisCell(TRouterList AList, int ACol, int ARow)
{
    QPoint& Marked = FMarked[size_t(AList)];
    // The old mark takes its list colour again, so a warning stays visible.
    if (Marked != QPoint(-1, -1))
        PaintCell(AList, Marked.x(), Marked.y(), false);
    if (ACol >= 0 && ARow >= 0)
        PaintCell(AList, ACol, ARow, true);
    // Stored even when nothing was painted, so the next call does not try to restore the cell that
    // has just been reset.
    Marked = QPoint(ACol, ARow);
}

// Receives the events of the grids and their viewports, told apart by type: resizing is handled
// for the table widget and pressing for the viewport. Nothing is swallowed, as every event goes on
// to QDialog.
bool TMechecanicalRouterOutputForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    const QVariant List = AWatched->property(ListProperty);
    // A grid's columns fill its width whenever it is resized, shown on its tab included.
    if (AEvent->type() == QEvent::Resize && List.isValid() && AWatched->isWidgetType() &&
        qobject_cast<QTableWidget*>(AWatched))
        ResizeGrid(TRouterList(List.toInt()));
    // The table widget is left out because indexAt expects viewport coordinates, which a press
    // delivered to the viewport already has.
    if (AEvent->type() == QEvent::MouseButtonPress && !qobject_cast<QTableWidget*>(AWatched)) {
        if (List.isValid()) {
            const auto* Mouse = static_cast<QMouseEvent*>(AEvent);
            const QModelIndex I =
                FGrids[size_t(List.toInt())]->indexAt(Mouse->position().toPoint());
            // One is added to the grid row to get the table row; empty space is passed as -1 for
            // both.
            GridMouseDown(TRouterList(List.toInt()), I.isValid() ? I.column() : -1,
                          I.isValid() ? I.row() + 1 : -1,
                          Mouse->modifiers().testFlag(Qt::AltModifier));
        }
    }
    return QDialog::eventFilter(AWatched, AEvent);
}

// Highlighting ------------------------------------------------------------------------------------

void TMechecanicalRouterOutputForm::GridMouseDown(TRouterList AList, int ACol, int ARow,
                                                  bool AAltDown)
{
    // The mark is set for every list, before the page reacts. Lists without a case below, such as
    // totals and markings, do no more than that.
    MarkThisCell(AList, ACol, ARow);
    switch (AList) {
    case rl_Trays:
        TrayGridClick(ACol, ARow);
        break;
    case rl_Components: {
        ClearHighLightedWire();
        ShowPage();
        // A click below the rows still clears the highlight and shows the page, but leaves the
        // cross hair where it is.
        if (ARow >= 1 && ARow < FTables.Table(AList).RowCount()) {
            const TRouterObject& O = FTables.Table(AList).Cell(0, ARow).Object;
            if (O.Kind == TRouterObject::Symbol)
                FHost.MoveCrossHair(FPage.SymbolPosition(O.Index));
        }
        break;
    }
    case rl_Wires:
        // The three line lists share one routine and differ in the colour the chosen line gets in
        // production mode.
        DisplaySelectedWire(AList, ACol, ARow, FTables.RoutedWireColor, AAltDown);
        break;
    case rl_CableCores:
        DisplaySelectedWire(AList, ACol, ARow, FTables.RoutedCableCoreColor, AAltDown);
        break;
    case rl_Jumpers:
        DisplaySelectedWire(AList, ACol, ARow, FTables.RoutedJumperColor, AAltDown);
        break;
    case rl_Cables:
        DisplaySelectedCable(ARow);
        break;
    default:
        break;
    }
}

// Switches just when another page is showing, so a click does not reopen the page that is already
// in view.
void TMechecanicalRouterOutputForm::ShowPage()
{
    if (!FHost.ShowsOutputPage())
        FHost.ShowOutputPage();
}

void TMechecanicalRouterOutputForm::SetPen(int ALine, Integer AColor)
{
    FPage.SetLinePen(ALine, AColor);
}

// Gives the cores of the last chosen cable their resting colour again: dimmed in production mode,
// the core colour otherwise. Forgetting the list afterwards keeps a second call from writing pens.
void TMechecanicalRouterOutputForm::ClearHighLightedCable()
{
    const Integer Pen =
        FTables.Fields().ProductionMode ? FTables.DimColor : FTables.RoutedCableCoreColor;
    for (int L : FHighLightedCable)
        SetPen(L, Pen);
    FHighLightedCable.clear();
}

// Removes both kinds of highlight: the recoloured cable cores and the line highlighted by the
// host. FLastHighLight is -1 while the host highlights nothing for this dialog.
void TMechecanicalRouterOutputForm::ClearHighLightedWire()
{
    ClearHighLightedCable();
    if (FLastHighLight >= 0) {
        FHost.UnHighlight();
        FLastHighLight = -1;
    }
}

// Recolours the lines of one list, found through the object in column 0. Rows whose first cell
// refers to no line are skipped, as are lines that already have the colour, which spares pen
// writes.
void TMechecanicalRouterOutputForm::ChangeWiresColor(TRouterList AList, Integer AColor)
{
    const TRouterTable& T = FTables.Table(AList);
    for (int R = 1; R < T.RowCount(); ++R) {
        const TRouterObject& O = T.Cell(0, R).Object;
        if (O.Kind == TRouterObject::Line && FPage.LinePen(O.Index) != AColor)
            SetPen(O.Index, AColor);
    }
}

void TMechecanicalRouterOutputForm::SetAllLinesToDimColor()
{
    // Must come first: clearing a cable writes pens itself and could undo a colour set afterwards.
    ClearHighLightedWire();
    for (TRouterList L : {rl_Wires, rl_Jumpers, rl_CableCores})
        ChangeWiresColor(L, FTables.DimColor);
}

// Undoes the dimming of production mode by giving each list its own colour. The highlight is
// cleared before that for the same reason as in SetAllLinesToDimColor.
void TMechecanicalRouterOutputForm::SetAllLinesToNormalColor()
{
    ClearHighLightedWire();
    ChangeWiresColor(rl_Wires, FTables.RoutedWireColor);
    ChangeWiresColor(rl_Jumpers, FTables.RoutedJumperColor);
    ChangeWiresColor(rl_CableCores, FTables.RoutedCableCoreColor);
}

// Finds where the cross hair should go: the pin of a connection, the position of a symbol or the
// first point of a line. An object of another kind, or a line without points, gives a default
// point.
TKvnPoint3D TMechecanicalRouterOutputForm::ObjectPosition(const TRouterObject& O) const
{
    switch (O.Kind) {
    case TRouterObject::Connection:
        return FPage.PinPosition(O.Index, O.Pin);
    case TRouterObject::Symbol:
        return FPage.SymbolPosition(O.Index);
    case TRouterObject::Line: {
        const TRouteLine L = FPage.Line(O.Index);
        return L.Points.empty() ? TKvnPoint3D{} : L.Points.front();
    }
    default:
        return {};
    }
}

void TMechecanicalRouterOutputForm::DisplaySelectedWire(TRouterList AList, int ACol, int ARow,
                                                        Integer AColor, bool AAlt)
{
    // Outside production mode, the host's highlight is used and pens stay as they are. In
    // production mode, the chosen line stands out by being the one drawn in colour among dimmed
    // ones, and AAlt has no effect.
    if (!FTables.Fields().ProductionMode) {
        HighLightSelectedWire(AList, ACol, ARow, AAlt);
        return;
    }
    // Done before the row is checked, so a click beside the rows takes the previous wire's colour
    // away.
    SetAllLinesToDimColor();
    const TRouterTable& T = FTables.Table(AList);
    if (ARow < 1 || ARow >= T.RowCount())
        return;
    const TRouterObject& Line = T.Cell(0, ARow).Object;
    if (Line.Kind != TRouterObject::Line)
        return;
    SetPen(Line.Index, AColor);
    // A click outside the columns gives an empty object, and the cross hair then goes to the line
    // itself.
    const TRouterObject Clicked =
        ACol >= 0 && ACol < T.ColumnCount() ? T.Cell(ACol, ARow).Object : TRouterObject{};
    // A clicked connection takes the cross hair to its pin; other cells lead to the start of the
    // line.
    FHost.MoveCrossHair(ObjectPosition(Clicked.Kind == TRouterObject::Connection ? Clicked : Line));
}

void TMechecanicalRouterOutputForm::HighLightSelectedWire(TRouterList AList, int ACol, int ARow,
                                                          bool AAlt)
{
    // The old highlight goes first, on every path, including the jump to a diagram and clicks
    // beside the rows.
    ClearHighLightedWire();
    const TRouterTable& T = FTables.Table(AList);
    const bool InRow = ARow >= 1 && ARow < T.RowCount();
    const TRouterObject Clicked =
        InRow && ACol >= 0 && ACol < T.ColumnCount() ? T.Cell(ACol, ARow).Object : TRouterObject{};
    // Alt with a click on a connection or symbol leads to the diagram. It returns before ShowPage,
    // which would bring the output page back to the front.
    if (AAlt &&
        (Clicked.Kind == TRouterObject::Connection || Clicked.Kind == TRouterObject::Symbol)) {
        FHost.GotoDiagramSymbol(Clicked.Index);
        return;
    }
    ShowPage();
    if (!InRow)
        return;
    const TRouterObject& Line = T.Cell(0, ARow).Object;
    if (Line.Kind != TRouterObject::Line)
        return;
    // Remembered so that ClearHighLightedWire knows there is something to take off the next time.
    FLastHighLight = Line.Index;
    FHost.HighlightLine(Line.Index);
    // A cell without an object still highlights the row's line but does not move the cross hair.
    if (Clicked)
        FHost.MoveCrossHair(ObjectPosition(Clicked.Kind == TRouterObject::Connection ||
                                                   Clicked.Kind == TRouterObject::Symbol
                                               ? Clicked
                                               : Line));
}

void TMechecanicalRouterOutputForm::DisplaySelectedCable(int ARow)
{
    // Dimming also clears the cable shown before; outside production mode, HighLightSelectedCable
    // does that by itself.
    if (FTables.Fields().ProductionMode)
        SetAllLinesToDimColor();
    HighLightSelectedCable(ARow);
}

void TMechecanicalRouterOutputForm::HighLightSelectedCable(int ARow)
{
    // Colours all cores of the cable in the given row of the cable list. The cores are found by
    // name in the core list, because the cable row itself is not followed to any line.
    ShowPage();
    ClearHighLightedCable();
    const TRouterTable& Cables = FTables.Table(rl_Cables);
    if (ARow < 1 || ARow >= Cables.RowCount())
        return;
    // In production mode the cores return to their normal colour among dimmed lines; otherwise
    // they take the cable colour to stand out from their usual one.
    const Integer Pen =
        FTables.Fields().ProductionMode ? FTables.RoutedCableCoreColor : FTables.CableColor;
    const String Name = Cables.Text(0, ARow);
    // A blank name would leave little more than the colon to search for and could match the cores
    // of other cables.
    if (Name.trimmed().isEmpty())
        return;
    // The colon ends the cable name: the key -W1: is found in -W1:3 but not in -W12:3.
    const String Key = Name + QLatin1Char(':');
    const TRouterTable& Cores = FTables.Table(rl_CableCores);
    for (int R = 1; R < Cores.RowCount(); ++R) {
        const TRouterObject& O = Cores.Cell(0, R).Object;
        if (O.Kind != TRouterObject::Line || !Cores.Text(0, R).contains(Key))
            continue;
        // Kept so that ClearHighLightedCable can restore exactly these pens.
        FHighLightedCable.push_back(O.Index);
        SetPen(O.Index, Pen);
    }
}

// Highlights a tray or, for a click past the first column, the single segment the cell belongs to.
void TMechecanicalRouterOutputForm::TrayGridClick(int ACol, int ARow)
{
    if (FLastHighLight >= 0) {
        FHost.UnHighlight();
        FLastHighLight = -1;
    }
    const TRouterTable& T = FTables.Table(rl_Trays);
    if (ARow < 1 || ARow >= T.RowCount() || ACol < 0 || ACol >= T.ColumnCount())
        return;
    const TRouterObject& Cell = T.Cell(ACol, ARow).Object;
    const TRouterObject& Tray = T.Cell(0, ARow).Object;
    // An empty cell, or a row that refers to no line, ends here with the old highlight already
    // removed.
    if (!Cell || Tray.Kind != TRouterObject::Line)
        return;
    FLastHighLight = Tray.Index;
    const std::vector<TKvnPoint3D> Points = FPage.Line(Tray.Index).Points;
    // The cell's Pin serves as a point index into the tray's line: with Pin 2, segment 2 is
    // highlighted and the cross hair goes to Points[2]. An index outside the points falls back to
    // the whole tray.
    if (ACol >= 1 && Cell.Pin >= 0 && size_t(Cell.Pin) < Points.size()) {
        FHost.HighlightSegment(Tray.Index, Cell.Pin);
        FHost.MoveCrossHair(Points[size_t(Cell.Pin)]);
    } else {
        FHost.HighlightLine(Tray.Index);
        if (!Points.empty())
            FHost.MoveCrossHair(Points.front());
    }
}

// Handlers ----------------------------------------------------------------------------------------

void TMechecanicalRouterOutputForm::OnFieldEdited(void (TRouterOutputTables::*AHandler)())
{
    // Ignores changes made by the dialog itself and those that come before the tables are
    // prepared.
    if (FShowing || !FTables.Initialized())
        return;
    // The handler works on the fields, so they are read first; its results reach the grids through
    // ShowLists at the end.
    ControlsToFields();
    (FTables.*AHandler)();
    ShowLists();
}

void TMechecanicalRouterOutputForm::ProductionModeClick()
{
    if (FShowing || !FTables.Initialized())
        return;
    // Has to come before the colouring, since ClearHighLightedCable picks its pen by the
    // ProductionMode field and not by the check box.
    ControlsToFields();
    ShowPage();
    if (FTables.Fields().ProductionMode)
        SetAllLinesToDimColor();
    else
        SetAllLinesToNormalColor();
    // The lists are recalculated after the pens are set, and then shown.
    FTables.Recalculate();
    ShowLists();
}

// Lets the user pick a default article in the database dialog and returns the record's mechanical
// symbol text for the caller to read sizes from. Each database function may be missing and is
// tested before its call. The result is empty when the dialog is missing or cancelled.
String TMechecanicalRouterOutputForm::LookupDefaultArticle(QLineEdit* AEdit, String& ADescription)
{
    const TRouterDatabase& Db = RouterDatabase();
    const String Article = AEdit->text();
    if (Db.SetDataBaseData)
        Db.SetDataBaseData(Article, {}, {});
    // Makes the current article the selected record before the dialog opens; a blank text names no
    // record and is skipped.
    if (!Article.trimmed().isEmpty() && Db.SetDBArticleFound)
        Db.SetDBArticleFound(Article);
    // On cancel, the edit and the description keep what they had.
    if (!Db.GetdataBasedata || !Db.GetdataBasedata(1))
        return {};
    if (Db.GetArticleOrAltArticleVal)
        AEdit->setText(Db.GetArticleOrAltArticleVal());
    // ADescription refers to a field of FTables, so this stores the text directly; ShowLists puts
    // it on the label later.
    if (Db.GetDescriptionVal)
        ADescription = Db.GetDescriptionVal();
    ControlsToFields();
    return Db.GetMecSymbolField ? Db.GetMecSymbolField() : String();
}

// Takes over the chosen tray's size as the default. If no size can be read, width, height label
// and calculation are left to stand, and ShowLists runs regardless to show a new description.
void TMechecanicalRouterOutputForm::TrayDBLookupClick()
{
    const String Mec = LookupDefaultArticle(DefaultTray, FTables.Fields().TrayDescription);
    if (FTables.GetTrayCapasity(FTables.DfTrayWidth, FTables.DfTrayHeight, Mec)) {
        FTables.TrayCapasityLabel = Format(Text(4603), {FTables.DfTrayWidth, FTables.UnitName(),
                                                        FTables.DfTrayHeight, FTables.UnitName()});
        FTables.Recalculate();
    }
    ShowLists();
}

// Works like the tray lookup, with the diameter read into a local first, so a failed reading does
// not disturb the current default.
void TMechecanicalRouterOutputForm::WireDBLookupClick()
{
    const String Mec = LookupDefaultArticle(DefaultWire, FTables.Fields().WireDescription);
    double Diameter = 0;
    if (FTables.GetLineDiameter(Diameter, Mec)) {
        FTables.dfWireDiameter = Diameter;
        FTables.DfWireDiameterLabel = Format(Text(4604), {Diameter, FTables.UnitName()});
        FTables.Recalculate();
    }
    ShowLists();
}

// No size is taken from the record, so the returned text is ignored and the lists are recalculated
// in any case.
void TMechecanicalRouterOutputForm::CableDBLookupClick()
{
    LookupDefaultArticle(DefaultCable, FTables.Fields().CableDescription);
    FTables.Recalculate();
    ShowLists();
}

// The jumper article needs no recalculation here; showing the new description is enough.
void TMechecanicalRouterOutputForm::JumperDBLookupClick()
{
    LookupDefaultArticle(DefaultJumper, FTables.Fields().JumperDescription);
    ShowLists();
}

void TMechecanicalRouterOutputForm::UpdateCableLengthInDiagramsClick()
{
    // FTables writes the lengths and composes the message; the label is then set directly, without
    // a full ShowLists.
    FTables.UpdateCableLengthInDiagrams();
    CableUpdateLabel->setText(FTables.CableUpdateLabel);
}

// Writes one list through the spreadsheet hook, with file and sheet names taken from the language
// texts.
void TMechecanicalRouterOutputForm::SaveListGridToExcelFile(TRouterList AList, Word AFileText,
                                                            Word ASheetText)
{
    // The hook may be unset, and calling an empty std::function would throw
    // std::bad_function_call, which the handler below is not written for.
    if (!HasGridWriter())
        return;
    try {
        TDefsObject* Settings = Defs();
        // Without a settings object, the home folder takes the place of the configured list
        // folder.
        const String Folder = Settings ? Settings->GetDefLibraries(lt_List) : HomeFolder();
        const String File = FileInFolder(Folder, Text(AFileText) + QStringLiteral(".xlsx"));
        // The argument true asks the writer to open the file once it is written.
        GridWriter()(File, FTables.Table(AList).Rows(), true, Text(ASheetText));
    } catch (const Exception& E) {
        // The save ends with its message; the window stays open.
        ErrorMessageBox(E.Message());
    }
}

// Runs the dialog modally and returns once it is closed; false means that preparing failed and no
// dialog appeared. The page and the host have to stay valid for that whole time.
bool ShowRouterOutputForm(IRouterOutputPage& APage, IRouterOutputHost& AHost, int AUnitIndex)
{
    TMechecanicalRouterOutputForm Form(APage, AHost, AUnitIndex, IsDatabaseOn(), MainForm());
    if (!Form.PrepareOutput(HomeFolder()))
        return false;
    Form.exec();
    // The result of exec is not looked at, so settings are kept however the dialog was closed.
    Form.SaveSettings();
    return true;
}
