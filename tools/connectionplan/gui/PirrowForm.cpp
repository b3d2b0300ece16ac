/*
 * Builds and runs the connection plan's settings dialog, with the shared configuration of TUIC as
 * the hub for all data. Opening copies the caller's configuration into the shared one and from
 * there into the controls; OK goes the opposite way and also stores the result in the ini file or
 * on the plan's page. The constructor has to create every tab before captions or values are set,
 * since both write straight to the controls. Whether a plan exists already is decided by the
 * update data, which ShowConfigForm sets before the dialog is shown.
 */
#include "PirrowForm.h"

#include "tools/connectionplan/core/ConnPlanDiagram.h"
#include "tools/connectionplan/core/PirrowConfig.h"
#include "tools/plans/app/PlanStart.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/FrameCriterias.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolclient/ManipulationForm.h"
#include "tools/toolkit/FormExecution.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace connplan {

using plan::AddSettingsButtons;
using plan::Named;
using plan::TSettingsButtons;

namespace {

enum class TOrientation {
    Columns,
    OneColumn,
    Rows
};

// A picture of the orientation: blocks in columns, in one column, or in rows.
QIcon OrientationIcon(TOrientation AOrientation)
{
    // Three passes, 9 pixels apart, draw the blocks. The last one starts at 4 + 9 * 2 = 22 and is
    // 6 wide or high, so it ends at 28 and stays inside the 32 pixels.
    QPixmap Pixmap(32, 32);
    Pixmap.fill(Qt::white);
    QPainter P(&Pixmap);
    P.setPen(QPen(Qt::black, 1));
    for (int K = 0; K < 3; ++K) {
        switch (AOrientation) {
        case TOrientation::Columns:
            P.drawRect(4, 4 + 9 * K, 8, 6);
            P.drawRect(20, 4 + 9 * K, 8, 6);
            break;
        case TOrientation::OneColumn:
            P.drawRect(12, 4 + 9 * K, 8, 6);
            break;
        case TOrientation::Rows:
            P.drawRect(4 + 9 * K, 8, 6, 16);
            break;
        }
    }
    return QIcon(Pixmap);
}

// The tab gets an empty title here; LoadCaptions looks the page up later and sets the text.
QWidget* Page(QTabWidget* ATabs, const char* AName)
{
    auto* W = new QWidget(ATabs);
    W->setObjectName(QString::fromLatin1(AName));
    ATabs->addTab(W, String());
    return W;
}

// A caption of the main program's: the short part before a "|".
String MainText(Word AId)
{
    // "Save|Save the file" gives "Save"; a text without a bar comes back whole.
    return GetKvnString(AId).section(u'|', 0, 0);
}

String Components()
{
    return GetToolString(52003);
}

// Both kinds of separator count, so a path is recognised whichever way it was written.
bool HasFolder(const String& AName)
{
    return AName.contains(u'/') || AName.contains(u'\\');
}

String FileNamePart(const String& AName)
{
    // Cuts after the last separator of either kind. With none, both searches give -1, the cut
    // starts at 0 and the whole name is returned.
    return AName.mid(std::max(AName.lastIndexOf(u'/'), AName.lastIndexOf(u'\\')) + 1);
}

} // namespace

// Scales the box's text to thousandths of a millimetre: 2.5 gives 2500, and an empty box counts as
// 10 mm and gives 10000. The fallback covers only text that is no finite number; a number that is
// too large throws instead.
int32_t ConnLineLengthValue(const String& AText)
{
    double Mm = 0;
    // An infinite or NaN result takes the fallback as well, since it could not be converted to an
    // integer below.
    if (!TryStrToFloat(AText.trimmed(), Mm, FormatSettings()) || !std::isfinite(Mm))
        Mm = 10;
    const double Value = std::trunc(Mm * 1000.0);
    // Compared while still a double, because converting a double outside the range of int32_t is
    // undefined behaviour. The largest length that passes is 2147483.647 mm.
    if (Value < std::numeric_limits<int32_t>::min() || Value > std::numeric_limits<int32_t>::max())
        throw ERangeError(Format(QStringLiteral("'%s' is out of range"), {AText}));
    return static_cast<int32_t>(Value);
}

// Creates all controls, connects the buttons, attaches to the program and then shows the shared
// configuration. AHost is kept by reference and is used again in the destructor, so it must
// outlive the window.
TFormMain::TFormMain(plan::TPlanWindowHost& AHost, TComponentNames AComponents, QWidget* AParent)
    : QDialog(AParent), FHost(AHost), FComponentSource(std::move(AComponents))
{
    setObjectName(QStringLiteral("FormMain"));
    setMinimumSize(510, 400);
    auto* Outer = new QVBoxLayout(this);
    auto* Row = new QHBoxLayout;
    Outer->addLayout(Row, 1);
    PageControl = Named(new QTabWidget(this), "PageControl");
    PageControl->setUsesScrollButtons(false);
    Row->addWidget(PageControl, 1);

    const TSettingsButtons Buttons = AddSettingsButtons(this, Row, "BtnSaveAsDefault");
    BtnOk = Buttons.Ok;
    BtnCancel = Buttons.Cancel;
    BtnLoadDefaults = Buttons.LoadDefaults;
    BtnSaveAsDefault = Buttons.SaveDefaults;
    BtnLoadSystemDefaults = Buttons.LoadSystemDefaults;
    StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    Outer->addWidget(StatusBar1);

    // The order of these calls is the order of the tabs from left to right. The control pointers
    // have no value until their builder has run, so nothing may use them earlier.
    BuildConnectionsTab();
    BuildCriteriaTab();
    BuildPagesTab();
    BuildSymbolsTab();
    BuildWiresTab();

    connect(BtnOk, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnSaveAsDefault, &QToolButton::clicked, this, [this] { SaveAsDefaultClick(); });
    connect(BtnLoadDefaults, &QToolButton::clicked, this, [this] { LoadDefaultsClick(); });
    connect(BtnLoadSystemDefaults, &QToolButton::clicked, this,
            [this] { LoadSystemDefaultsClick(); });

    // The window talks to the program over a connection of its own, checked for the version.
    FHost.Reconnect(QStringLiteral("11.00"));
    FHost.SendOnTerminate(this);
    LoadCaptions();
    PageControl->setCurrentIndex(0);
    PageControlPageHeaders->setCurrentIndex(0);
    // A configuration that is already initialized is shown as it is; reading the file again would
    // throw away changes made to it in this process.
    if (!TUIC::GetConfig().Initialized)
        TUIC::LoadConfig();
    TWindowUIC::UpdateUIFromConfig(*this);
}

TFormMain::~TFormMain()
{
    // The window leaves the program usable; the update window locks it again for its run.
    try {
        // Exceptions must not leave a destructor, as that would end the process, so a failure is
        // logged and the window still closes.
        FHost.UnlockProgram();
    } catch (const std::exception& E) {
        LogMessage(QStringLiteral("The program's user interface was not handed back: ") +
                   QString::fromUtf8(E.what()));
    }
}

void TFormMain::BuildConnectionsTab()
{
    TabConnections = Page(PageControl, "TabConnections");
    auto* L = new QVBoxLayout(TabConnections);
    GrpOrientation = Named(new QGroupBox(TabConnections), "GrpOrientation");
    auto* O = new QHBoxLayout(GrpOrientation);
    BtnColumns = Named(new QToolButton(GrpOrientation), "BtnColumns");
    BtnOneColumn = Named(new QToolButton(GrpOrientation), "BtnOneColumn");
    BtnRows = Named(new QToolButton(GrpOrientation), "BtnRows");
    // A button group is exclusive by default, so checking one orientation releases the others.
    auto* Group = new QButtonGroup(this);
    for (auto [B, Kind] : {std::pair{BtnColumns, TOrientation::Columns},
                           std::pair{BtnOneColumn, TOrientation::OneColumn},
                           std::pair{BtnRows, TOrientation::Rows}}) {
        B->setCheckable(true);
        B->setIconSize(QSize(32, 32));
        B->setIcon(OrientationIcon(Kind));
        Group->addButton(B);
        O->addWidget(B);
    }
    O->addStretch();
    // Gives the exclusive group a checked button from the start, before any configuration is
    // shown.
    BtnColumns->setChecked(true);
    L->addWidget(GrpOrientation);
    ChkIncludeNotConnectedComponents =
        Named(new QCheckBox(TabConnections), "ChkIncludeNotConnectedComponents");
    ChkTerminalsOnly = Named(new QCheckBox(TabConnections), "ChkTerminalsOnly");
    L->addWidget(ChkIncludeNotConnectedComponents);
    auto* Indent = new QHBoxLayout;
    // The indent shows that the terminals box depends on the box above it; UpdateEnable hides it
    // when that one is not checked.
    Indent->addSpacing(20);
    Indent->addWidget(ChkTerminalsOnly);
    L->addLayout(Indent);
    L->addStretch();
    // The clicked signal comes from the user or from click(), not from setChecked(). Code that
    // sets these boxes itself has to call UpdateEnable afterwards; the same holds for the
    // connections on the other tabs.
    connect(ChkIncludeNotConnectedComponents, &QCheckBox::clicked, this,
            [this] { UpdateEnable(); });
}

void TFormMain::BuildCriteriaTab()
{
    TabCriteria = Page(PageControl, "TabCriteria");
    auto* L = new QVBoxLayout(TabCriteria);
    FrameCriterias = Named(new TFrameCriterias(TabCriteria), "FrameCriterias");
    FrameCriterias->SetEnabledFields(
        {plan::cf_name, plan::cf_type, plan::cf_article, plan::cf_function, plan::cf_refdes});
    L->addWidget(FrameCriterias);
    GroupIgnoreList = Named(new QGroupBox(TabCriteria), "GroupIgnoreList");
    auto* G = new QHBoxLayout(GroupIgnoreList);
    ListViewIgnored = Named(new QListWidget(GroupIgnoreList), "ListViewIgnored");
    BtnSelectDeselectIgnored = Named(new QPushButton(GroupIgnoreList), "BtnSelectDeselectIgnored");
    G->addWidget(ListViewIgnored, 1);
    G->addWidget(BtnSelectDeselectIgnored, 0, Qt::AlignTop);
    L->addWidget(GroupIgnoreList, 1);
    connect(BtnSelectDeselectIgnored, &QPushButton::clicked, this,
            [this] { SelectDeselectIgnoredClick(); });
}

void TFormMain::BuildPagesTab()
{
    TabPages = Page(PageControl, "TabPages");
    auto* L = new QVBoxLayout(TabPages);
    PageControlPageHeaders = Named(new QTabWidget(TabPages), "PageControlPageHeaders");
    L->addWidget(PageControlPageHeaders);
    ChkWithPageHeader = Named(new QCheckBox(TabPages), "ChkWithPageHeader");
    // Fills in the two boxes and the two browse buttons through its arguments, so naming and
    // connecting them has to come after this call. ChkWithPageHeader is handed in and must
    // therefore exist before it.
    plan::AddPageHeaderSheets(PageControlPageHeaders, CmbPageheader1, BtnBrowsePageHeader1,
                              CmbPageheader2, BtnBrowsePageHeader2, ChkWithPageHeader);
    BtnBrowsePageHeader1->setObjectName(QStringLiteral("BtnBrowsePageHeader1"));
    BtnBrowsePageHeader2->setObjectName(QStringLiteral("BtnBrowsePageHeader2"));
    connect(ChkWithPageHeader, &QCheckBox::clicked, this, [this] { UpdateEnable(); });
    // The lambda reads the member when the button is clicked, so the box that the helper created
    // is the one that receives the chosen header.
    connect(BtnBrowsePageHeader1, &QToolButton::clicked, this,
            [this] { plan::BrowsePageHeader(FHost, this, CmbPageheader1); });
    connect(BtnBrowsePageHeader2, &QToolButton::clicked, this,
            [this] { plan::BrowsePageHeader(FHost, this, CmbPageheader2); });
    ChkSetPageRefDes = Named(new QCheckBox(TabPages), "ChkSetPageRefDes");
    L->addWidget(ChkSetPageRefDes);
    L->addStretch();
}

void TFormMain::BuildSymbolsTab()
{
    TabSymbols = Page(PageControl, "TabSymbols");
    auto* L = new QVBoxLayout(TabSymbols);
    GrpTerminalSymbol = Named(new QGroupBox(TabSymbols), "GrpTerminalSymbol");
    auto* T = new QVBoxLayout(GrpTerminalSymbol);
    CmbTermSymbol = Named(new plan::TPlanMemCombobox(GrpTerminalSymbol), "CmbTermSymbol");
    CmbTermSymbol->setEditable(true);
    T->addWidget(CmbTermSymbol);
    L->addWidget(GrpTerminalSymbol);

    GrpBlackboxSymbol = Named(new QGroupBox(TabSymbols), "GrpBlackboxSymbol");
    auto* B = new QGridLayout(GrpBlackboxSymbol);
    ChkSymbolFromDatabase = Named(new QCheckBox(GrpBlackboxSymbol), "ChkSymbolFromDatabase");
    LabelDBSymbolField = Named(new QLabel(GrpBlackboxSymbol), "LabelDBSymbolField");
    EditDBSymbolField = Named(new QLineEdit(GrpBlackboxSymbol), "EditDBSymbolField");
    ChkConnectionsFromDatabase =
        Named(new QCheckBox(GrpBlackboxSymbol), "ChkConnectionsFromDatabase");
    ChkDBPinPosition = Named(new QCheckBox(GrpBlackboxSymbol), "ChkDBPinPosition");
    B->addWidget(ChkSymbolFromDatabase, 0, 0, 1, 2);
    B->addWidget(LabelDBSymbolField, 1, 0);
    B->addWidget(EditDBSymbolField, 1, 1);
    B->addWidget(ChkConnectionsFromDatabase, 2, 0, 1, 2);
    B->addWidget(ChkDBPinPosition, 3, 0, 1, 2);
    L->addWidget(GrpBlackboxSymbol);
    L->addStretch();
    // Both boxes lead to UpdateEnable, which works out the state of all dependent controls afresh,
    // so it does not matter which box was clicked.
    for (QCheckBox* C : {ChkSymbolFromDatabase, ChkConnectionsFromDatabase})
        connect(C, &QCheckBox::clicked, this, [this] { UpdateEnable(); });
    connect(EditDBSymbolField, &QLineEdit::editingFinished, this, [this] { UpdateEnable(); });
}

void TFormMain::BuildWiresTab()
{
    TabWires = Page(PageControl, "TabWires");
    auto* L = new QVBoxLayout(TabWires);
    GrpTextOnWires = Named(new QGroupBox(TabWires), "GrpTextOnWires");
    auto* G = new QGridLayout(GrpTextOnWires);
    ChkShowWireNo = Named(new QCheckBox(GrpTextOnWires), "ChkShowWireNo");
    ChkShowPageRef = Named(new QCheckBox(GrpTextOnWires), "ChkShowPageRef");
    ChkShowOwnPinName = Named(new QCheckBox(GrpTextOnWires), "ChkShowOwnPinName");
    LabelOwnPinName = Named(new QLabel(GrpTextOnWires), "LabelOwnPinName");
    EditOwnPinName = Named(new QLineEdit(GrpTextOnWires), "EditOwnPinName");
    ChkLADName = Named(new QCheckBox(GrpTextOnWires), "ChkLADName");
    ChkLADType = Named(new QCheckBox(GrpTextOnWires), "ChkLADType");
    ChkLADArticle = Named(new QCheckBox(GrpTextOnWires), "ChkLADArticle");
    ChkLADFunction = Named(new QCheckBox(GrpTextOnWires), "ChkLADFunction");
    LabelConnLineLength = Named(new QLabel(GrpTextOnWires), "LabelConnLineLength");
    EditConnLineLength = Named(new QLineEdit(GrpTextOnWires), "EditConnLineLength");
    // Counts the grid rows: wire number 0, page reference 1, the own pin name with its label and
    // box 2, the four LAD boxes 3 to 6, line length 7. Only the last control of a row moves the
    // counter on, so a new row has to keep that pattern.
    int R = 0;
    G->addWidget(ChkShowWireNo, R++, 0, 1, 3);
    G->addWidget(ChkShowPageRef, R++, 0, 1, 3);
    G->addWidget(ChkShowOwnPinName, R, 0);
    G->addWidget(LabelOwnPinName, R, 1);
    G->addWidget(EditOwnPinName, R++, 2);
    for (QCheckBox* C : {ChkLADName, ChkLADType, ChkLADArticle, ChkLADFunction})
        G->addWidget(C, R++, 0, 1, 3);
    G->addWidget(LabelConnLineLength, R, 0);
    G->addWidget(EditConnLineLength, R, 1, 1, 2);
    L->addWidget(GrpTextOnWires);
    L->addStretch();
    for (QCheckBox* C : {ChkShowOwnPinName, ChkLADName, ChkLADType, ChkLADArticle, ChkLADFunction})
        connect(C, &QCheckBox::clicked, this, [this] { UpdateEnable(); });
}

// Sets the texts in one place, once the controls exist. They come from two string tables, the main
// program's through GetKvnString and the tools' own through GetToolString, and an id is valid only
// in its own table.
void TFormMain::LoadCaptions()
{
    // Finds the tab by its page and not by a fixed number, so reordering the tabs leaves the
    // captions on the right pages.
    const auto Tab = [this](QWidget* APage, const String& AText) {
        PageControl->setTabText(PageControl->indexOf(APage), AText);
    };
    // Stands only until ShowConfigForm sets the caption given by its caller.
    setWindowTitle(GetToolString(53500));
    BtnOk->setText(GetToolString(1));
    BtnCancel->setText(GetToolString(2));
    BtnLoadDefaults->setToolTip(MainText(1027));
    BtnSaveAsDefault->setToolTip(MainText(586));
    BtnLoadSystemDefaults->setToolTip(GetToolString(15100));

    Tab(TabConnections, GetKvnString(1232));
    GrpOrientation->setTitle(GetToolString(52012));
    ChkIncludeNotConnectedComponents->setText(GetToolString(61949));
    ChkTerminalsOnly->setText(GetToolString(61950));

    Tab(TabCriteria, GetKvnString(1233));
    // The string has a placeholder for the kind of object, which is filled with the word for
    // components; SelectIgnoredComponents uses the same string for one of its lists.
    GroupIgnoreList->setTitle(Format(GetToolString(52001), {Components()}));
    BtnSelectDeselectIgnored->setText(GetToolString(15025));

    Tab(TabPages, GetToolString(4044));
    PageControlPageHeaders->setTabText(0, GetKvnString(2631));
    PageControlPageHeaders->setTabText(1, GetKvnString(2632));
    ChkWithPageHeader->setText(GetKvnString(604));
    ChkSetPageRefDes->setText(GetToolString(52026));

    Tab(TabSymbols, GetToolString(4020));
    GrpTerminalSymbol->setTitle(GetToolString(15034));
    GrpBlackboxSymbol->setTitle(GetToolString(53507));
    ChkSymbolFromDatabase->setText(GetToolString(53504));
    LabelDBSymbolField->setText(GetToolString(53505));
    ChkConnectionsFromDatabase->setText(GetToolString(53316));
    ChkDBPinPosition->setText(GetToolString(53506));

    Tab(TabWires, GetToolString(51027));
    GrpTextOnWires->setTitle(GetToolString(51052));
    ChkShowWireNo->setText(GetToolString(51055));
    ChkShowPageRef->setText(GetToolString(52004));
    ChkShowOwnPinName->setText(GetToolString(53513));
    LabelOwnPinName->setText(GetToolString(53514));
    ChkLADName->setText(MainText(2441));
    ChkLADType->setText(MainText(2442));
    ChkLADArticle->setText(MainText(2443));
    ChkLADFunction->setText(MainText(2444));
    LabelConnLineLength->setText(GetToolString(53515));
}

// Derives the visible and enabled state of dependent controls from four check boxes. It changes no
// check mark or text, so it can be called at any time and repeatedly, and a control that is hidden
// keeps its value until it is shown again.
void TFormMain::UpdateEnable()
{
    const bool FromDatabase = ChkSymbolFromDatabase->isChecked();
    // Works the opposite way to the three controls below: the pin position box is available only
    // while the symbol does not come from the database.
    ChkDBPinPosition->setEnabled(!FromDatabase);
    EditDBSymbolField->setVisible(FromDatabase);
    ChkConnectionsFromDatabase->setVisible(FromDatabase);
    LabelDBSymbolField->setVisible(FromDatabase);
    LabelOwnPinName->setVisible(ChkShowOwnPinName->isChecked());
    EditOwnPinName->setVisible(ChkShowOwnPinName->isChecked());
    CmbPageheader2->setEnabled(ChkWithPageHeader->isChecked());
    BtnBrowsePageHeader2->setEnabled(ChkWithPageHeader->isChecked());
    ChkTerminalsOnly->setVisible(ChkIncludeNotConnectedComponents->isChecked());
}

// Refills the box from the program's list and then selects AHeader, adding it if needed, so a
// header the program does not list is still shown and kept.
void TFormMain::SetPageHeader(QComboBox* ABox, const String& AHeader)
{
    plan::FillPageHeaderList(FHost, ABox);
    ABox->setCurrentIndex(-1);
    int Found = -1;
    // Stops at the first match, so when two folders hold a header of the same name, a bare name
    // selects the one listed first.
    for (int K = 0; K < ABox->count() && Found < 0; ++K) {
        const String Entry = ABox->itemText(K);
        // For the header "frame.dat" the entry "C:\Heads\Frame.dat" is cut to "Frame.dat" and
        // matches. For "D:\frame.dat" the entry is compared whole and does not.
        const String Compared = HasFolder(AHeader) ? Entry : FileNamePart(Entry);
        if (Compared.compare(AHeader, Qt::CaseInsensitive) == 0)
            Found = K;
    }
    // An empty header takes this path too when no entry compares equal to it, and adds an empty
    // entry.
    if (Found < 0) {
        ABox->addItem(AHeader);
        Found = ABox->count() - 1;
    }
    ABox->setCurrentIndex(Found);
}

// Turns the window into a viewer for the rest of its life; no code here switches it back. The
// remaining button gets another caption but still runs OkClick.
void TFormMain::SetReadonly()
{
    FReadOnly = true;
    BtnCancel->hide();
    BtnOk->setText(GetToolString(6));
    BtnLoadDefaults->hide();
    BtnLoadSystemDefaults->hide();
    // Disables the pages and not the tab control itself, so the user can still move from tab to
    // tab and read the values.
    for (int K = 0; K < PageControl->count(); ++K)
        PageControl->widget(K)->setEnabled(false);
}

// Runs the dialog modally on the caller's configuration and returns the dialog's result. AConfig
// is written only when the result is Accepted; after Cancel it is as the caller passed it.
int TFormMain::ShowConfigForm(const String& ACaption, bool AReadOnly,
                              const plan::TUpdateData& AUpdateData, plan::TCommonConfig* AConfig)
{
    if (!AConfig)
        throw Exception(QStringLiteral("Config=NIL not allowed"));
    setWindowTitle(ACaption);
    if (AReadOnly)
        SetReadonly();
    // Has to be set before exec(), because showEvent and OkClick ask ExistingPlan(). A first page
    // of -1 means a new plan, and any other value is the page OkClick stores to.
    FUpdateData = AUpdateData;
    // The plan's own settings travel with it both ways: the generation reads them from the
    // plan's configuration, not from the window's.
    auto* Own = dynamic_cast<TConfigPirrow*>(AConfig);
    // A configuration of this plan's own type goes through AssignTo, which copies from the object
    // it is called on to its argument. Any other type goes through Assign, which copies the other
    // way round. Both branches fill the shared configuration here, and the pair after exec()
    // copies back.
    if (Own)
        Own->AssignTo(TUIC::GetConfig());
    else
        TUIC::GetConfig().Assign(*AConfig);
    TWindowUIC::UpdateUIFromConfig(*this);
    const int Result = exec();
    if (Result == Accepted) {
        // OkClick has already read the window into the shared configuration by now, so copying
        // from it is enough.
        if (Own)
            TUIC::GetConfig().AssignTo(*Own);
        else
            AConfig->Assign(TUIC::GetConfig());
    }
    return Result;
}

void TFormMain::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // The plan's own page headers are in its configuration already (the update window read them
    // from its first page).
    if (ExistingPlan()) {
        BtnLoadDefaults->show();
        BtnSaveAsDefault->show();
    }
}

void TFormMain::keyPressEvent(QKeyEvent* AEvent)
{
    // Read-only, the one button is also the window's cancel button: Esc stores as it does.
    if (FReadOnly && AEvent->key() == Qt::Key_Escape) {
        // Goes through the button, so the dialog ends as Accepted and ShowConfigForm copies the
        // configuration back. QDialog's own handling of Esc would reject.
        BtnOk->click();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}

// Reads the window first, because both ways of storing take their values from the shared
// configuration and not from the controls.
void TFormMain::OkClick()
{
    TWindowUIC::ReadConfig(*this);
    TWindowUIC::SaveNonConfig(*this);
    if (!ExistingPlan()) {
        TUIC::SaveConfig(false);
    } else if (TKvn* Kvn = FHost.Facade()) {
        PirrowPageStore().SaveToPage(*Kvn, FUpdateData.FFirstPageExistingPlan);
    }
    // Comes last, so that an exception while reading or storing skips it and the dialog does not
    // report Accepted.
    done(Accepted);
}

void TFormMain::SaveAsDefaultClick()
{
    // What the window shows is what is stored, a box changed a moment ago included.
    TWindowUIC::ReadConfig(*this);
    // Goes to Pirrow.ini even for an existing plan; unlike OkClick it does not touch the plan's
    // page, and the window stays open.
    TUIC::SaveConfig(false);
}

// Replaces the shared configuration and everything shown with the contents of Pirrow.ini, after a
// confirmation. Nothing is stored until OK or the save button is used.
void TFormMain::LoadDefaultsClick()
{
    if (ToolMessageBox(GetToolString(52024) + QStringLiteral("\r\n") + GetToolString(15101),
                       String(), TToolDialogType::Confirmation, 0,
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    TUIC::LoadConfig();
    TWindowUIC::UpdateUIFromConfig(*this);
}

void TFormMain::LoadSystemDefaultsClick()
{
    if (ToolMessageBox(GetToolString(15100) + QStringLiteral("\r\n") + GetToolString(15101),
                       String(), TToolDialogType::Confirmation, 0,
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The reset has to come before the save, so that Pirrow.ini receives the system defaults. They
    // are stored at once, and cancelling the window later does not bring back the defaults that
    // were in the file.
    TUIC::ResetConfig(true);
    TUIC::SaveConfig(false);
    TWindowUIC::UpdateUIFromConfig(*this);
}

void TFormMain::SelectDeselectIgnoredClick()
{
    // A null pointer means not asked yet, while an empty list is a valid answer and is kept. A
    // project without components is therefore not queried again on each click.
    if (!FAllComponents) {
        std::unique_ptr<TFormExecUnabortable> Wait =
            ShowWaitWindow(this, QGuiApplication::applicationDisplayName(), GetToolString(53503));
        // Collected in a local list and handed over only when complete, so a failure halfway
        // leaves the member null and no partial list is ever offered.
        auto All = std::make_unique<TStringList>();
        try {
            // Without a source the list stays empty, and the selection window opens with only the
            // names already ignored.
            if (FComponentSource)
                for (const String& Name : FComponentSource())
                    All->Add(Name);
        } catch (const Exception& E) {
            // Asked again on the next click; the list stays as it was.
            Wait.reset();
            // The wait window has been closed by now, so it does not stay up while the message
            // waits for an answer.
            ToolMessageBox(E.Message(), String(), TToolDialogType::Error, 0, QMessageBox::Ok);
            return;
        }
        // The wait window ends with this block, before the selection window below opens.
        FAllComponents = std::move(All);
    }
    SelectIgnoredComponents(*FAllComponents, ListViewIgnored);
}

// Splits the names between the two sides. With -K1, -K2 and -K3 in AAll and -K2 and -K9 in the
// list, the ignored side gets -K2 and then -K9 with the mark, and the offered side gets -K1 and
// -K3.
void SelectIgnoredComponents(const TStringList& AAll, QListWidget* AIgnored)
{
    // The mark the two-list window shows for an ignored name the project no longer has.
    static TObject NoLongerInProject;
    const std::unique_ptr<TStringList> Captions = ListViewCaptions(AIgnored);
    auto Ignored = std::make_unique<TStringList>();
    auto Offered = std::make_unique<TStringList>();
    for (int K = 0; K < AAll.Count(); ++K)
        (Captions->IndexOf(AAll[K]) >= 0 ? Ignored : Offered)->Add(AAll[K]);
    // Keeps ignored names that AAll lacks; without this pass they would vanish from the list on
    // OK. Only the address of the attached object matters, and being static it outlives the lists
    // that point to it.
    for (int K = 0; K < Captions->Count(); ++K)
        if (AAll.IndexOf((*Captions)[K]) < 0)
            Ignored->AddObject((*Captions)[K], &NoLongerInProject);
    const String Kind = Components();
    // Works on the two lists directly, so Ignored holds the user's choice afterwards. On Cancel
    // the lists are dropped and the widget keeps its old entries.
    if (ManipulateLists(Ignored, Offered, Format(GetToolString(52000), {Kind}),
                        Format(GetToolString(52001), {Kind}),
                        Format(GetToolString(52002), {Kind})) == QDialog::Accepted)
        FillListView(AIgnored, Ignored.get());
}

// Reacts to the message that the main program is ending. The type is tested before the cast, since
// only an event of that type may be read as a TClientMessageEvent.
bool TFormMain::event(QEvent* AEvent)
{
    if (AEvent->type() == TClientMessageEvent::EventType() &&
        static_cast<TClientMessageEvent*>(AEvent)->Message() == plan::MsgProgramTerminates) {
        // Ends the dialog first, so that a running exec() returns as rejected and ShowConfigForm
        // copies nothing back; quit() then ends the application's own event loop.
        reject();
        QCoreApplication::quit();
        return true;
    }
    return QDialog::event(AEvent);
}

} // namespace connplan
