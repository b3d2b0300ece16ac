/*
 * Lets the user choose pages, placement and printer, shows the result in a preview and starts the
 * job. Three stores are kept in step: FChoice holds the selected pages, FSection the stored
 * settings of the current printer, and FPlacement what preview and print run use.
 * DoPrinterSettings loads FSection, PlacementToControls shows it, and ControlsToPlacement reads
 * the controls back and rebuilds FPlacement, after which PagePreviewRefresh redraws. FLoading is
 * set while code fills the controls, so that their signals are not taken for input of the user.
 * ShowPrintDialog is the entry; it either shows the dialog or prints through it unseen.
 */
#include "printing/PrinterDialog.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/PageNames.h"
#include "foundation/Units.h"
#include "links/LinkSettings.h"
#include "model/ApplicationData.h"
#include "platform/print/PrinterUtils.h"
#include "platform/rtl/Classes.h"
#include "printing/PageListDelegate.h"
#include "printing/PrintPreview.h"
#include "printing/PrinterSheets.h"
#include "printing/PrintingServices.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The notebook tab last shown, kept for the life of the program so that ShowOn(-1) opens the next
// dialog on the same tab.
int& LastNotebookPage()
{
    static int Page = 0;
    return Page;
}

// Shared by all dialogs: PrintChosen sets it around the job, and ShowPrintDialog refuses to open
// another dialog while it is set.
bool& JobOpen()
{
    static bool Open = false;
    return Open;
}

String T(int ANumber)
{
    return GetLanguageText(Word(ANumber));
}

// The marks add up: a page changed after the drawing's revision and having status pc_Save gives
// "R+". A drawing without a revision time never gives the R.
String Marker(const TDocPage& P, const TDrawing& D)
{
    String M;
    if (D.RevisionTime() != 0 && P.PageTime() > D.RevisionTime())
        M += u'R';
    switch (P.ChangeStatus()) {
    case pc_Save:
        M += u'+';
        break;
    case pc_Seccion:
        M += u'!';
        break;
    case pc_SeccionAndSave:
        M += QStringLiteral("+!");
        break;
    default:
        break;
    }
    return M;
}

// Lengths in the edits are whole tenths of a millimetre.
int Tenths(Integer AValue)
{
    // The division drops what is below a tenth: a stored 12345 shows as 123 and comes back from
    // ControlsToPlacement as 12300. A paper width of 210 mm is stored as 210000 and shown as 2100.
    return AValue / 100;
}

} // namespace

bool PrintJobOpen()
{
    return JobOpen();
}

// The settings lie beside the user file, and without a TDefsObject the folder passed on is empty.
// Reading and saving both ask here, so they meet in the same file.
String TPrinterDialog::SettingsFile()
{
    TDefsObject* D = Defs();
    return PrinterSetupFileName(D ? QFileInfo(D->UserFileName()).absolutePath() : String());
}

// The order matters: Build creates the widgets that all later steps touch, FChoice must be filled
// before InitPageList reads it, and the selection by rule comes last, when list, states and
// printer are ready. SetPrinterList also brings the first complete FSection and FPlacement.
TPrinterDialog::TPrinterDialog(TDocWindow* AOwner, TDrawing& ADrawing, bool ADesignSymbol)
    : QDialog(AOwner), FOwner(AOwner), FDrawing(ADrawing), FDesignSymbol(ADesignSymbol)
{
    setObjectName(QStringLiteral("TPrinterDialog"));
    Build();
    LoadResources();
    setWindowTitle(T(522) + QStringLiteral(": ") + ADrawing.Title());
    FChoice = TPageChoice::FromDrawing(ADrawing, false);
    MarkedAsLastUsedPageInuse->setEnabled(FChoice.Mark >= 0);
    MarkedAsLastUsedPageInuse->setChecked(FChoice.Mark >= 0);
    // setChecked does not emit clicked, so the handler that copies the box into FChoice has not
    // run and the value is set here. The length of the selection is taken from ListCount() after
    // that.
    FChoice.MarkInUse = FChoice.Mark >= 0;
    FChoice.Selected.assign(std::size_t(FChoice.ListCount()), false);
    InitPageList();
    const bool Several = ADrawing.Pages()->Count() > 1;
    for (QRadioButton* B : {SelectAllPages, SelectOddPages, SelectEvenPages})
        B->setEnabled(Several);
    SelectStates();
    SetRevDateActivity();
    SetPlotFromDate();
    SelectChangedPages->setEnabled(std::any_of(FChoice.Pages.begin(), FChoice.Pages.end(),
                                               [](const TPageChoiceInfo& P) { return P.Changed; }));
    SelectAllListPages->setEnabled(std::any_of(FChoice.Pages.begin(), FChoice.Pages.end(),
                                               [](const TPageChoiceInfo& P) { return P.List; }));
    ShowLayers->setEnabled(bool(PrintingServices().ShowLayers));
    AskWhenChangingPrinter->setChecked(ReadAskWhenChangingPrinter(SettingsFile()));
    SetPaperSizeEnabling(false);
    SetPrinterList();
    // Checking the button by code leaves its clicked handler silent, so the rule is applied by a
    // call of its own.
    SelectActualPage->setChecked(true);
    ApplyRule(TPageRule::CurrentPage);
}

// The box is saved however the dialog ends, also after a cancel and after printing without showing
// the dialog.
TPrinterDialog::~TPrinterDialog()
{
    SaveAskWhenChangingPrinter(SettingsFile(), AskWhenChangingPrinter->isChecked());
}

// Creates the widgets of the three tabs and connects them, but leaves most captions to
// LoadResources. The order of the addTab calls is fixed: LoadResources names the tabs by index,
// ShowOn opens them by index, and index 1 is the one on which paper set-up may stay on.
void TPrinterDialog::Build()
{
    auto* Main = new QVBoxLayout(this);
    PrinterDialogSetup = new QTabWidget(this);
    PrinterDialogSetup->setObjectName(QStringLiteral("PrinterDialogSetup"));
    // The preview beside every notebook page: paper set-up is edited on the settings page.
    auto* Top = new QHBoxLayout;
    Top->addWidget(PrinterDialogSetup, 5);
    Main->addLayout(Top);

    // Page 0: pages.
    auto* Pages = new QWidget;
    auto* PagesLayout = new QHBoxLayout(Pages);
    PageListLabel = new QGroupBox;
    auto* ListLayout = new QVBoxLayout(PageListLabel);
    PageList = new QListWidget;
    PageList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PageList->setObjectName(QStringLiteral("PageList"));
    PageList->setItemDelegate(new TPageListDelegate(PageList));
    PageList->setMinimumWidth(260);
    ListLayout->addWidget(PageList);
    PagesLayout->addWidget(PageListLabel, 3);
    auto* Rules = new QVBoxLayout;
    // Named after their members, so a script reaches the rule a user clicks.
    auto Radio = [&](QRadioButton*& AButton, TPageRule ARule, const char* AName) {
        AButton = new QRadioButton;
        AButton->setObjectName(QLatin1String(AName));
        Rules->addWidget(AButton);
        // clicked comes from the user and not from setChecked, so the code can check a rule's
        // button without selecting pages anew.
        connect(AButton, &QRadioButton::clicked, this, [this, ARule] { ApplyRule(ARule); });
    };
    Radio(SelectActualPage, TPageRule::CurrentPage, "SelectActualPage");
    Radio(SelectAllPages, TPageRule::All, "SelectAllPages");
    Radio(SelectEvenPages, TPageRule::Even, "SelectEvenPages");
    Radio(SelectOddPages, TPageRule::Odd, "SelectOddPages");
    Radio(SelectActualChapter, TPageRule::CurrentChapter, "SelectActualChapter");
    Radio(SelectDividers, TPageRule::ChapterPages, "SelectDividers");
    Radio(SelectChangedPages, TPageRule::Changed, "SelectChangedPages");
    Radio(StateSelect, TPageRule::WithState, "StateSelect");
    Radio(NoStateSelect, TPageRule::WithoutState, "NoStateSelect");
    Radio(SelectAllListPages, TPageRule::AllButLists, "SelectAllListPages");
    ExcludeDividers = new QCheckBox;
    ChapterNotDuplex = new QCheckBox;
    MarkedAsLastUsedPageInuse = new QCheckBox;
    DatePlot = new QCheckBox;
    RevDate = new QCheckBox;
    DatePicker = new QDateEdit;
    DatePicker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    DatePicker->setVisible(false);
    PrintWindow = new QCheckBox;
    PrintWindow->setEnabled(false);
    connect(PrintWindow, &QCheckBox::clicked, this, [this](bool AOn) { PrintWindowClick(AOn); });
    for (QWidget* W : std::initializer_list<QWidget*>{ExcludeDividers, ChapterNotDuplex,
                                                      MarkedAsLastUsedPageInuse, DatePlot, RevDate,
                                                      DatePicker, PrintWindow})
        Rules->addWidget(W);
    StatePopupMenu = new QMenu(this);
    // The filter lets eventFilter see the mouse release on this button and open the menu of states
    // there.
    StateSelect->installEventFilter(this);
    ShowLayers = new QPushButton;
    PrintLayersDimmed = new QCheckBox;
    UpdateLists = new QPushButton;
    Rules->addWidget(ShowLayers);
    Rules->addWidget(PrintLayersDimmed);
    Rules->addWidget(UpdateLists);
    Rules->addStretch();
    PagesLayout->addLayout(Rules, 2);
    PagePreview = new TPrintPreview;
    PagePreview->setMinimumSize(320, 320);
    auto* PreviewColumn = new QVBoxLayout;
    PreviewColumn->addWidget(PagePreview, 1);
    auto* PreviewLabels = new QHBoxLayout;
    PageNoLabel = new QLabel;
    PageDateLabel = new QLabel;
    PreviewLabels->addWidget(PageNoLabel);
    PreviewLabels->addStretch();
    PreviewLabels->addWidget(PageDateLabel);
    PreviewColumn->addLayout(PreviewLabels);
    Top->addLayout(PreviewColumn, 3);
    PrinterDialogSetup->addTab(Pages, QString());

    // Page 1: settings.
    auto* Settings = new QWidget;
    auto* Form = new QFormLayout(Settings);
    Portrait = new QRadioButton;
    Landscape = new QRadioButton;
    AutoOrientation = new QRadioButton;
    auto* Orientation = new QHBoxLayout;
    for (QRadioButton* B : {Portrait, Landscape, AutoOrientation}) {
        Orientation->addWidget(B);
        connect(B, &QRadioButton::clicked, this, [this] {
            ControlsToPlacement();
            PagePreviewRefresh();
        });
    }
    // Radio buttons exclude each other among those with the same parent widget. Each set therefore
    // gets a box of its own; placed straight into the form, a click on an orientation would
    // uncheck the scaling.
    auto* OrientationBox = new QWidget;
    OrientationBox->setLayout(Orientation);
    Form->addRow(T(534), OrientationBox);
    ScaleToPaperSize = new QRadioButton;
    Autoscaling = new QRadioButton;
    ScaleEdit = new QDoubleSpinBox;
    ScaleEdit->setDecimals(3);
    ScaleEdit->setRange(0, 1000);
    ScaleEdit->setSingleStep(0.05);
    auto* Scaling = new QHBoxLayout;
    Scaling->addWidget(Autoscaling);
    Scaling->addWidget(ScaleToPaperSize);
    Scaling->addWidget(ScaleEdit);
    auto* ScalingBox = new QWidget;
    ScalingBox->setLayout(Scaling);
    Form->addRow(T(540), ScalingBox);
    for (QRadioButton* B : {ScaleToPaperSize, Autoscaling})
        connect(B, &QRadioButton::clicked, this, [this] {
            ControlsToPlacement();
            PagePreviewRefresh();
        });
    // valueChanged, unlike clicked, also comes when code calls setValue. That is why
    // ControlsToPlacement returns at once while FLoading is set.
    connect(ScaleEdit, &QDoubleSpinBox::valueChanged, this, [this] {
        ControlsToPlacement();
        PagePreviewRefresh();
    });
    // Makes one length edit in tenths of a millimetre with its row in the form. The upper end of
    // 100000 tenths is the same 10000000 that ControlsToPlacement accepts as the largest paper
    // side.
    auto Margin = [&](QSpinBox*& AEdit, int ANumber) {
        AEdit = new QSpinBox;
        AEdit->setRange(0, 100000);
        AEdit->setSuffix(QStringLiteral(" x 0.1 mm"));
        Form->addRow(T(ANumber), AEdit);
        connect(AEdit, &QSpinBox::valueChanged, this, [this] {
            ControlsToPlacement();
            PagePreviewRefresh();
        });
    };
    Margin(TopMarginEdit, 549);
    Margin(BottomMarginEdit, 550);
    Margin(LeftMarginEdit, 551);
    Margin(RightMarginEdit, 552);
    Margin(PaperWidthEdit, 548);
    Margin(PaperHeightEdit, 547);
    PaperSizeDisplay = new QLabel;
    Form->addRow(T(546), PaperSizeDisplay);
    PaperSetup = new QCheckBox;
    SetToPrinter = new QPushButton;
    Form->addRow(PaperSetup, SetToPrinter);
    connect(PaperSetup, &QCheckBox::clicked, this, [this](bool AOn) { PaperSetupClick(AOn); });
    connect(SetToPrinter, &QPushButton::clicked, this, [this] { SetToPrinterData(); });
    CenterDrawing = new QCheckBox;
    MarginMirrorOddPages = new QCheckBox;
    MarginMirrorEvenPages = new QCheckBox;
    for (QCheckBox* B : {CenterDrawing, MarginMirrorOddPages, MarginMirrorEvenPages}) {
        Form->addRow(QString(), B);
        connect(B, &QCheckBox::clicked, this, [this] {
            ControlsToPlacement();
            PagePreviewRefresh();
        });
    }
    connect(CenterDrawing, &QCheckBox::clicked, this, [this](bool AOn) { SetOffsets(AOn); });
    // The drawing moved by hand while it is not centred.
    auto* Moves = new QHBoxLayout;
    // The numbers are the actions that SpinButtonClick switches on, 1 up, 2 right, 3 down and 4
    // left, so both places have to change together.
    const std::pair<QToolButton**, std::pair<Qt::ArrowType, int>> Arrows[] = {
        {&MoveLeft, {Qt::LeftArrow, 4}},
        {&MoveRight, {Qt::RightArrow, 2}},
        {&MoveUp, {Qt::UpArrow, 1}},
        {&MoveDown, {Qt::DownArrow, 3}}};
    for (const auto& [Button, Kind] : Arrows) {
        *Button = new QToolButton;
        (*Button)->setArrowType(Kind.first);
        Moves->addWidget(*Button);
        connect(*Button, &QToolButton::clicked, this,
                [this, Action = Kind.second] { SpinButtonClick(Action); });
    }
    ShowOffset = new QLabel;
    Moves->addWidget(ShowOffset);
    Moves->addStretch();
    auto* MovesBox = new QWidget;
    MovesBox->setLayout(Moves);
    Form->addRow(T(532), MovesBox);
    BWorColorBW = new QRadioButton;
    BWorColorColour = new QRadioButton;
    auto* Colours = new QHBoxLayout;
    Colours->addWidget(BWorColorBW);
    Colours->addWidget(BWorColorColour);
    auto* ColoursBox = new QWidget;
    ColoursBox->setLayout(Colours);
    Form->addRow(QString(), ColoursBox);
    TestPrint = new QPushButton;
    Form->addRow(QString(), TestPrint);
    connect(TestPrint, &QPushButton::clicked, this, [this] { TestPrintClick(); });
    PrinterDialogSetup->addTab(Settings, QString());

    // Page 2: printer.
    auto* PrinterPage = new QWidget;
    auto* PForm = new QFormLayout(PrinterPage);
    PrinterSelect = new QComboBox;
    PrinterProperties = new QPushButton;
    AskWhenChangingPrinter = new QCheckBox;
    Printerbinselect = new QComboBox;
    SelectDuplex = new QComboBox;
    PrinterSelect->setObjectName(QStringLiteral("PrinterSelect"));
    Printerbinselect->setObjectName(QStringLiteral("Printerbinselect"));
    SelectDuplex->setObjectName(QStringLiteral("SelectDuplex"));
    Copies = new QSpinBox;
    Copies->setRange(1, 999);
    Collate = new QCheckBox;
    // Hidden is a state and not just looks: CheckCollateOn shows the box when collating makes
    // sense, and PrintChosen ignores the box while it is hidden.
    Collate->setVisible(false);
    ReversedPrintOut = new QCheckBox;
    PrintWithPreview = new QCheckBox;
    chkAlternativeKvnFont = new QCheckBox;
    cbAlternativeKvnFont = new QComboBox;
    PForm->addRow(T(524), PrinterSelect);
    PForm->addRow(QString(), PrinterProperties);
    PForm->addRow(QString(), AskWhenChangingPrinter);
    PForm->addRow(T(529), Printerbinselect);
    PForm->addRow(T(2129), SelectDuplex);
    PForm->addRow(T(78), Copies);
    PForm->addRow(QString(), Collate);
    PForm->addRow(QString(), ReversedPrintOut);
    PForm->addRow(QString(), PrintWithPreview);
    connect(PrintWithPreview, &QCheckBox::clicked, this, [this] { ControlsToPlacement(); });
    PForm->addRow(chkAlternativeKvnFont, cbAlternativeKvnFont);
    PrinterDialogSetup->addTab(PrinterPage, QString());
    connect(Copies, &QSpinBox::valueChanged, this,
            [this](int ACopies) { CheckCollateOn(ACopies); });
    connect(Collate, &QCheckBox::clicked, this, [this] { SetCollateCaption(); });
    // activated comes for a choice of the user, so filling the box in SetPrinterList does not
    // switch printers. The printer is selected first because DoPrinterSettings loads whatever
    // printer is current. The answer to the question decides whether SavePrinterSection stores
    // anything later.
    connect(PrinterSelect, &QComboBox::activated, this, [this] {
        SelectPrinterByIndex(int(PrinterNames().indexOf(PrinterSelect->currentText())));
        DoPrinterSettings();
        if (AskWhenChangingPrinter->isChecked())
            FSaveNewPrinterSetting = AskYesNo(T(522), T(2895), mtConfirmation, false) == 1;
    });
    connect(PrinterProperties, &QPushButton::clicked, this, [this] {
        QPrintDialog D(&CurrentPrinter(), this);
        if (D.exec() == QDialog::Accepted) {
            FSection.DuplexSelected = PrinterCanDuplex() ? GetPrinterDuplex() : 0;
            FSection.PaperSize = GetPrinterPaperSize();
            DoPrinterSettings();
        }
    });
    connect(Printerbinselect, &QComboBox::activated, this, [this](int AIndex) {
        SelectPrinterBinByIndex(AIndex);
        FSection.SelectedBin = AIndex;
    });
    connect(SelectDuplex, &QComboBox::activated, this, [this](int AIndex) {
        if (PrinterCanDuplex())
            SetPrinterDuplex(AIndex);
        FSection.DuplexSelected = AIndex;
        ChapterNotDuplex->setEnabled(AIndex > 0 && !ReversedPrintOut->isChecked());
    });

    // Carries a selection made by hand into FChoice, row by row. While FLoading is set the
    // selection came from FChoice itself and must not be read back half done.
    connect(PageList, &QListWidget::itemSelectionChanged, this, [this] {
        if (FLoading)
            return;
        for (int i = 0; i < PageList->count() && std::size_t(i) < FChoice.Selected.size(); ++i)
            FChoice.Selected[std::size_t(i)] = PageList->item(i)->isSelected();
        DisplayNoOfSeletedPages();
        PagePreviewRefresh();
    });
    connect(PageList, &QListWidget::currentRowChanged, this, [this] { PagePreviewRefresh(); });
    connect(ExcludeDividers, &QCheckBox::clicked, this, [this](bool AOn) {
        FChoice.ExcludeDividers = AOn;
        ChapterNotDuplex->setEnabled(!AOn);
        if (AOn)
            ChapterNotDuplex->setChecked(false);
        DisplayNoOfSeletedPages();
    });
    // Changing MarkInUse can change how many pages are listed, so the selection gets its new
    // length first, then the list is rebuilt, and then the checked rule selects in it.
    connect(MarkedAsLastUsedPageInuse, &QCheckBox::clicked, this, [this](bool AOn) {
        FChoice.MarkInUse = AOn;
        FChoice.Selected.assign(std::size_t(FChoice.ListCount()), false);
        InitPageList();
        SelectPages();
    });
    connect(DatePlot, &QCheckBox::clicked, this, [this] { UpdateDatePlotSelection(); });
    connect(DatePicker, &QDateEdit::editingFinished, this, [this] { UpdateDatePlotSelection(); });
    // Each step feeds the next: the picker gets the revision or file date, that date goes into
    // FChoice, and the checked rule is applied with it.
    connect(RevDate, &QCheckBox::clicked, this, [this] {
        SetPlotFromDate();
        SelectPlotFromDate();
        SelectPages();
    });
    // The service works on the layer settings of the window itself, to which the preview holds a
    // pointer, so a refresh is enough to show the change. ShowPrintDialog puts the window's
    // settings back afterwards.
    connect(ShowLayers, &QPushButton::clicked, this, [this] {
        if (FOwner && FOwner->DrawControl() && PrintingServices().ShowLayers &&
            PrintingServices().ShowLayers(FOwner->DrawControl()->LayControl, FDrawing,
                                          FDesignSymbol))
            PagePreviewRefresh();
    });
    connect(UpdateLists, &QPushButton::clicked, this, [this] { UpdateListsClick(); });

    auto* Buttons = new QHBoxLayout;
    StartPrinting = new QPushButton;
    StartPrinting->setDefault(true);
    ClosePrinterDialog = new QPushButton;
    Buttons->addStretch();
    Buttons->addWidget(StartPrinting);
    Buttons->addWidget(ClosePrinterDialog);
    Main->addLayout(Buttons);
    connect(StartPrinting, &QPushButton::clicked, this, [this] { StartPrintingClick(); });
    connect(ClosePrinterDialog, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the tabs were added, because adding the first tab makes it current and would
    // overwrite the remembered tab with 0 before ShowOn reads it.
    connect(PrinterDialogSetup, &QTabWidget::currentChanged, this, [this](int APage) {
        LastNotebookPage() = APage;
        // Paper set-up mode lasts while its notebook page is shown.
        if (APage != 1 && PaperSetup->isChecked()) {
            // setChecked emits no clicked, so the switch back is called directly; otherwise the
            // temporary placement would stay and StartPrinting would remain disabled.
            PaperSetup->setChecked(false);
            PaperSetupClick(false);
        }
    });
    // The preview keeps these pointers, so FPlacement has to stay the same object.
    // ControlsToPlacement assigns into it and passes the colour setting along with a new call.
    PagePreview->SetSource(
        &FDrawing, &FPlacement,
        FOwner && FOwner->DrawControl() ? &FOwner->DrawControl()->LayControl : nullptr, false);
}

void TPrinterDialog::LoadResources()
{
    PrinterDialogSetup->setTabText(0, T(634));
    PrinterDialogSetup->setTabText(1, T(523));
    PrinterDialogSetup->setTabText(2, T(524));
    // One table serves push buttons, check boxes and radio buttons through their common base
    // QAbstractButton. The pointers are read when the table is built, so Build must have run.
    const std::pair<QAbstractButton*, int> Captions[] = {
        {SelectActualPage, 527},
        {SelectAllPages, 528},
        {SelectEvenPages, 542},
        {SelectOddPages, 543},
        {SelectActualChapter, 1989},
        {SelectDividers, 1990},
        {SelectChangedPages, 4372},
        {StateSelect, 2145},
        {NoStateSelect, 4636},
        {SelectAllListPages, 4635},
        {ExcludeDividers, 1991},
        {ChapterNotDuplex, 1992},
        {MarkedAsLastUsedPageInuse, 4410},
        {DatePlot, 868},
        {RevDate, 2128},
        {ShowLayers, 525},
        {PrintLayersDimmed, 2489},
        {UpdateLists, 412},
        {Portrait, 536},
        {Landscape, 537},
        {AutoOrientation, 535},
        {ScaleToPaperSize, 539},
        {Autoscaling, 535},
        {CenterDrawing, 533},
        {MarginMirrorOddPages, 543},
        {MarginMirrorEvenPages, 542},
        {BWorColorBW, 544},
        {BWorColorColour, 545},
        {TestPrint, 1110},
        {PaperSetup, 1340},
        {SetToPrinter, 553},
        {PrintWindow, 1993},
        {PrinterProperties, 1776},
        {AskWhenChangingPrinter, 2901},
        {Collate, 1401},
        {ReversedPrintOut, 82},
        {PrintWithPreview, 531},
        {StartPrinting, 81},
        {ClosePrinterDialog, 75},
    };
    for (const auto& [Control, Number] : Captions)
        Control->setText(T(Number));
    chkAlternativeKvnFont->setText(Format(T(2396), {String()}));
    SelectDuplex->addItems({T(2130), T(2131), T(2132)});
    // Font 0 is left out, so a row of the box is the font number less one. DoPrinterSettings
    // depends on this shift when it selects the stored font.
    if (TDefsObject* D = Defs())
        if (TStringList* Fonts = D->TextFonts())
            for (int i = 1; i < Fonts->Count(); ++i)
                cbAlternativeKvnFont->addItem(Fonts->Strings(i));
}

// Row, page index of the drawing and index into FChoice are the same number here, and the other
// methods rely on it. FLoading keeps the selection changes caused by clear() from being written
// into FChoice. The rows start unselected; the caller applies a rule or the stored selection
// afterwards.
void TPrinterDialog::InitPageList()
{
    FLoading = true;
    PageList->clear();
    for (int i = 0; i < FChoice.ListCount(); ++i) {
        const TDocPage* P = FDrawing.Pages()->Page(i);
        // The page number is padded on the left to four characters, so page 12 begins with two
        // spaces and the titles of short numbers line up.
        String Text = QStringLiteral("%1: %2").arg(P->PageNumber(), 4).arg(P->Title());
        const QStringList& States = FChoice.Pages[std::size_t(i)].States;
        if (!States.isEmpty())
            Text += QStringLiteral(" (") + States.join(u'+') + u')';
        // Change marker, then the folder of a chapter page or the page's kind, then the text.
        const bool Chapter = P->PageFunction() == pf_Divider;
        auto* Item = new QListWidgetItem(Text);
        Item->setData(TPageListDelegate::MarkerRole, Marker(*P, FDrawing));
        if (Chapter)
            Item->setIcon(QIcon::fromTheme(QStringLiteral("folder")));
        else
            Item->setData(TPageListDelegate::KindRole,
                          PageTypeFunctionCode(P->MasterPage(), P->PageType(), P->PageFunction()));
        // The kind's code in words for one who does not know the codes.
        Item->setToolTip(PageTypeCaption(P->PageFunction()));
        PageList->addItem(Item);
    }
    FLoading = false;
}

// The wanted printer is the one named in the drawing's application data, or else the one in the
// settings file. If neither is installed, the current printer stays.
void TPrinterDialog::SetPrinterList()
{
    const QStringList Names = PrinterNames();
    PrinterSelect->clear();
    PrinterSelect->addItems(Names);
    String Wanted;
    if (FDrawing.ApplicationData())
        Wanted = FDrawing.ApplicationData()->ReadString(
            QStringLiteral("[Printer]"), QStringLiteral("LastUsedPrinter"), String());
    if (!Names.contains(Wanted))
        Wanted = ReadPrinterSection(SettingsFile(), String()).LastUsedPrinter;
    // Selecting is skipped when the wanted printer is current already. The box is then set from
    // the printer that is really current, not from the wish.
    if (Names.contains(Wanted) && GetCurrentPrinterName() != Wanted)
        SelectPrinterByIndex(int(Names.indexOf(Wanted)));
    PrinterSelect->setCurrentIndex(int(Names.indexOf(GetCurrentPrinterName())));
    DoPrinterSettings();
}

// Loads everything that hangs on the current printer: font, paper, bins, duplex and placement.
// FSection is replaced as a whole, so values of the previous printer that were not stored are gone
// after this call.
void TPrinterDialog::DoPrinterSettings()
{
    const String Name = GetCurrentPrinterName();
    setWindowTitle(T(522) + QStringLiteral(" [") + T(530) + Name + u']');
    FSection = ReadPrinterSection(SettingsFile(), Name);
    // The sign carries the check box and the amount the font: -3 selects row 2 and leaves the box
    // unchecked, 3 selects the same row and checks it. With 0, or a number past the list, the row
    // stays as it was.
    const int AbsFont = std::abs(FSection.AltKvnFontNo);
    if (AbsFont >= 1 && AbsFont <= cbAlternativeKvnFont->count())
        cbAlternativeKvnFont->setCurrentIndex(AbsFont - 1);
    chkAlternativeKvnFont->setChecked(FSection.AltKvnFontNo > 0);
    // The paper size must be set before the geometry is read, since the physical size in pixels
    // follows from it.
    SetPrinterPaperSize(FSection.PaperSize);
    // The printer's physical paper replaces the stored one.
    const TPrinterPixelGeometry G = ReadPrinterPixelGeometry(CurrentPrinter());
    FPlacement.Printer = PrinterAreaOf(G, poPortrait);
    // Without a resolution the division below has no meaning, and the paper size from the settings
    // is kept.
    if (G.PpiX > 0 && G.PpiY > 0) {
        // To a tenth of a millimetre: a device pixel is not an exact part of the paper.
        const Integer W = Integer(std::nearbyint(G.PhysWidth * 254.0 / G.PpiX)) * 100;
        const Integer H = Integer(std::nearbyint(G.PhysHeight * 254.0 / G.PpiY)) * 100;
        // The shorter side is always stored as the width, so FSection describes the paper upright
        // even when the printer is set to landscape. The orientation is kept apart in
        // PaperIsPortrait and AutoOrientation.
        FSection.PaperWidth = std::min(W, H);
        FSection.PaperHeight = std::max(W, H);
    }
    Printerbinselect->clear();
    const TPrinterBins Bins = PrinterBinsOf(Name);
    for (qsizetype I = 0; I < Bins.Names.size(); ++I)
        // The source that names none is the printer's own choice, which a queue without
        // sources of its own has alone.
        Printerbinselect->addItem(Bins.Keywords.value(I).isEmpty() ? T(535) : Bins.Names[I]);
    if (Printerbinselect->count() > 0) {
        // A negative bin becomes the first one. A number past the list is left in FSection but not
        // selected, so with 2 bins a stored 4 changes nothing at the printer.
        if (FSection.SelectedBin < 0)
            FSection.SelectedBin = 0;
        if (FSection.SelectedBin < Printerbinselect->count()) {
            Printerbinselect->setCurrentIndex(FSection.SelectedBin);
            SelectPrinterBinByIndex(FSection.SelectedBin);
        }
    }
    SelectDuplex->setEnabled(PrinterCanDuplex());
    SelectDuplex->setCurrentIndex(std::clamp(FSection.DuplexSelected, 0, 2));
    if (PrinterCanDuplex())
        SetPrinterDuplex(FSection.DuplexSelected);
    ChapterNotDuplex->setEnabled(FSection.DuplexSelected > 0 && !ReversedPrintOut->isChecked());
    // Comes last because it shows the finished FSection and, through ControlsToPlacement, rebuilds
    // FPlacement from it.
    PlacementToControls();
    PagePreviewRefresh();
}

// Shows FSection in the controls. With FLoading set, no signal can read the controls back while
// some still hold old values; one call of ControlsToPlacement at the end then does it for all of
// them.
void TPrinterDialog::PlacementToControls()
{
    FLoading = true;
    const TPrinterSection& S = FSection;
    AutoOrientation->setChecked(S.AutoOrientation);
    // The three orientation buttons exclude each other, so checking Portrait or Landscape in
    // automatic mode would switch that mode off again.
    if (!S.AutoOrientation)
        (S.PaperIsPortrait ? Portrait : Landscape)->setChecked(true);
    Autoscaling->setChecked(S.AutoScale);
    ScaleToPaperSize->setChecked(!S.AutoScale);
    // The edit keeps three decimals and ControlsToPlacement reads the scale from it, so a stored
    // 0.70711 is 0.707 from here on.
    ScaleEdit->setValue(S.PaperScale);
    CenterDrawing->setChecked(S.CenterDrawing);
    MarginMirrorOddPages->setChecked(S.MirrorOddPage);
    MarginMirrorEvenPages->setChecked(S.MirrorEvenPage);
    (S.ColoredDrawing ? BWorColorColour : BWorColorBW)->setChecked(true);
    ReversedPrintOut->setChecked(S.ReversedPrintOut);
    PrintWithPreview->setChecked(S.PrintWithPreview);
    TopMarginEdit->setValue(Tenths(S.PaperTopMargin));
    BottomMarginEdit->setValue(Tenths(S.PaperBottomMargin));
    LeftMarginEdit->setValue(Tenths(S.PaperLeftMargin));
    RightMarginEdit->setValue(Tenths(S.PaperRightMargin));
    PaperWidthEdit->setValue(Tenths(S.PaperWidth));
    PaperHeightEdit->setValue(Tenths(S.PaperHeight));
    ShowPrinterPaperSize();
    FLoading = false;
    ControlsToPlacement();
}

// The way from the controls to FSection and on to FPlacement. It is called after every kind of
// placement change, so it also puts right values out of range, enables the dependent controls and
// hands the preview its source.
void TPrinterDialog::ControlsToPlacement()
{
    if (FLoading)
        return;
    TPrinterSection& S = FSection;
    S.AutoOrientation = AutoOrientation->isChecked();
    // In automatic mode neither Portrait nor Landscape is checked, and PaperIsPortrait becomes
    // true.
    S.PaperIsPortrait = !Landscape->isChecked();
    S.AutoScale = Autoscaling->isChecked();
    // A scale at or below 0 becomes 1, one above 100 becomes 100.
    S.PaperScale = ScaleEdit->value() <= 0 ? 1.0 : std::min(ScaleEdit->value(), 100.0);
    // An entry of 0 becomes 1 and one of 250 becomes 100. The blocker keeps the corrected value
    // from calling this method again through valueChanged.
    if (S.PaperScale != ScaleEdit->value()) {
        const QSignalBlocker Quiet(ScaleEdit);
        ScaleEdit->setValue(S.PaperScale);
    }
    S.CenterDrawing = CenterDrawing->isChecked();
    S.MirrorOddPage = MarginMirrorOddPages->isChecked();
    S.MirrorEvenPage = MarginMirrorEvenPages->isChecked();
    S.ColoredDrawing = BWorColorColour->isChecked();
    S.ReversedPrintOut = ReversedPrintOut->isChecked();
    S.PrintWithPreview = PrintWithPreview->isChecked();
    // A margin larger than the paper keeps its previous value.
    auto Take = [](QSpinBox* AEdit, Integer& AValue, Integer ALimit) {
        const Integer V = AEdit->value() * 100;
        if (V <= ALimit)
            AValue = V;
        else
            AEdit->setValue(Tenths(AValue));
    };
    // Width and height go first, because the margins are checked against the new paper. On a
    // height of 297000 a top margin of 3000 tenths gives 300000, which is too large, and the edit
    // returns to the value before.
    Take(PaperWidthEdit, S.PaperWidth, 10000000);
    Take(PaperHeightEdit, S.PaperHeight, 10000000);
    Take(TopMarginEdit, S.PaperTopMargin, S.PaperHeight);
    Take(BottomMarginEdit, S.PaperBottomMargin, S.PaperHeight);
    Take(LeftMarginEdit, S.PaperLeftMargin, S.PaperWidth);
    Take(RightMarginEdit, S.PaperRightMargin, S.PaperWidth);
    ScaleEdit->setEnabled(!S.AutoScale);
    ShowPrinterPaperSize();
    SetOffsets(S.CenterDrawing);
    TPrintPlacement& P = FPlacement;
    // PlacementOf builds a fresh placement from the stored settings. These four values do not come
    // from FSection and would be lost, so they are carried over; a further field that is set
    // directly in FPlacement needs the same care.
    const TPrinterArea Printer = P.Printer;
    const bool Zoom = P.ZoomPrint, Setup = P.PaperSetup, Sent = P.CoorErrorMessageSend;
    P = PlacementOf(S);
    P.Printer = Printer;
    P.ZoomPrint = Zoom;
    P.PaperSetup = Setup;
    P.CoorErrorMessageSend = Sent;
    PagePreview->SetSource(&FDrawing, &FPlacement,
                           FOwner && FOwner->DrawControl() ? &FOwner->DrawControl()->LayControl
                                                           : nullptr,
                           S.ColoredDrawing);
}

// Selects pages by a rule and copies the result into the list. The page index of the drawing
// counts from 1 and that of the list from 0, so current page 5 is row 4, and a drawing without a
// current page falls back to row 0.
void TPrinterDialog::ApplyRule(TPageRule ARule)
{
    FChoice.Apply(ARule, std::max(0, FDrawing.PageIndex() - 1), FSelectedState);
    FLoading = true;
    for (int i = 0; i < PageList->count() && std::size_t(i) < FChoice.Selected.size(); ++i)
        PageList->item(i)->setSelected(FChoice.Selected[std::size_t(i)]);
    // NoUpdate moves the current row, which the preview follows, without touching the selection
    // just made.
    if (ARule == TPageRule::CurrentPage && FDrawing.PageIndex() >= 1)
        PageList->setCurrentRow(FDrawing.PageIndex() - 1, QItemSelectionModel::NoUpdate);
    FLoading = false;
    DisplayNoOfSeletedPages();
    PagePreviewRefresh();
}

// Applies the checked rule again after something changed which pages it may choose, such as the
// date or the use of the mark. With no rule checked, just the display is brought up to date.
void TPrinterDialog::SelectPages()
{
    const std::pair<QRadioButton*, TPageRule> Rules[] = {
        {SelectActualPage, TPageRule::CurrentPage},
        {SelectActualChapter, TPageRule::CurrentChapter},
        {SelectDividers, TPageRule::ChapterPages},
        {SelectAllPages, TPageRule::All},
        {SelectEvenPages, TPageRule::Even},
        {SelectOddPages, TPageRule::Odd},
        {SelectChangedPages, TPageRule::Changed},
        {StateSelect, TPageRule::WithState},
        {NoStateSelect, TPageRule::WithoutState},
        {SelectAllListPages, TPageRule::AllButLists}};
    for (const auto& [Button, Rule] : Rules)
        if (Button->isChecked()) {
            ApplyRule(Rule);
            return;
        }
    DisplayNoOfSeletedPages();
}

// Called after every change of the selection; it updates the count and all controls that depend on
// it.
void TPrinterDialog::DisplayNoOfSeletedPages()
{
    const int Count = FChoice.CountToPrint();
    // The selection handler of the list calls this method. Without FLoading, setting the rows here
    // would start it again from inside the loop.
    FLoading = true;
    for (int i = 0; i < PageList->count() && std::size_t(i) < FChoice.Selected.size(); ++i)
        PageList->item(i)->setSelected(FChoice.Selected[std::size_t(i)]);
    FLoading = false;
    PageListLabel->setTitle(Format(T(526), {QString::number(Count)}));
    // The window to print is the last zoom of a single page, so the choice makes sense with
    // exactly one page selected.
    PrintWindow->setEnabled(SelectedCount() == 1);
    CheckCollateOn(Copies->value());
    SetUpdateListButton();
}

// The button needs a selected page that is a list, a window and an installed service.
// StartPrintingClick uses its enabled state to decide whether to remind the user.
void TPrinterDialog::SetUpdateListButton()
{
    bool List = false;
    for (int i = 0; i < FChoice.ListCount() && !List; ++i)
        List = FChoice.Selected[std::size_t(i)] && FChoice.Pages[std::size_t(i)].List;
    UpdateLists->setEnabled(List && FOwner && PrintingServices().UpdateAllLists);
}

// Returns true when the number of pages changed and the page list was therefore rebuilt.
// StartPrintingClick then does not go on printing, as the selection is no longer the one the user
// made.
bool TPrinterDialog::UpdateListsClick()
{
    if (!FOwner || !PrintingServices().UpdateAllLists)
        return false;
    const int Before = FDrawing.Pages()->Count();
    PrintingServices().UpdateAllLists(*FOwner);
    FListsAreUpdated = true;
    if (FDrawing.Pages()->Count() == Before)
        return false;
    // Pages came or went: the list anew, on the current page.
    FChoice = TPageChoice::FromDrawing(FDrawing, MarkedAsLastUsedPageInuse->isChecked());
    FChoice.ExcludeDividers = ExcludeDividers->isChecked();
    InitPageList();
    SelectActualPage->setChecked(true);
    ApplyRule(TPageRule::CurrentPage);
    return true;
}

// Counts the selected rows, including empty pages, which StartPrintingClick leaves out of the job.
int TPrinterDialog::SelectedCount() const
{
    return int(std::count(FChoice.Selected.begin(), FChoice.Selected.end(), true));
}

// Shows the current row or, when there is none, the first selected one. With no row at all the
// preview gets -1 and both labels stay empty.
void TPrinterDialog::PagePreviewRefresh()
{
    int Row = PageList->currentRow();
    if (Row < 0)
        for (int i = 0; i < PageList->count(); ++i)
            if (PageList->item(i)->isSelected()) {
                Row = i;
                break;
            }
    PagePreview->SetPage(Row);
    PageNoLabel->clear();
    PageDateLabel->clear();
    // The list can be longer than the drawing's page list after pages went away, so the row is
    // checked before the page is read.
    if (Row < 0 || Row >= FDrawing.Pages()->Count())
        return;
    const TDocPage& P = *FDrawing.Pages()->Page(Row);
    PageNoLabel->setText(Format(T(67) + QStringLiteral(" %s"), {P.PageNumber()}));
    PageDateLabel->setText(
        FormatDateTime(QStringLiteral("dd-mm-yyyy"), DosDateTimeToDateTime(P.PageTime())));
}

// Prints the given pages with the present placement and layers and returns what PrintPages
// reports. Both the dialog and PrintWithoutDialog end here, so the job options are put together in
// one place.
bool TPrinterDialog::PrintChosen(const std::vector<int>& APages)
{
    // The job works on a copy of the window's layer settings. Without a window there is nothing to
    // copy, and every layer gets the same mode.
    TLayControl Layers;
    if (FOwner && FOwner->DrawControl())
        Layers = FOwner->DrawControl()->LayControl;
    else
        Layers.LaysModes.fill(3);
    TPrintJobOptions O;
    O.Copies = Copies->value();
    // isHidden tells whether the box itself was hidden. isVisible would also be false whenever
    // another tab is in front or the dialog is not shown.
    O.Collate = !Collate->isHidden() && Collate->isChecked();
    O.AskMultiSheet = [this](int, int ASheets) { return AskMultiSheet(ASheets); };
    // Moving the current row makes PagePreviewRefresh set the page; DrawNow then fills the buffer
    // and repaint puts it on the screen without waiting.
    if (PrintWithPreview->isChecked())
        O.OnSheet = [this](int APageIndex) {
            // The page being printed, drawn at once: the run does not return to the event loop.
            PageList->setCurrentRow(APageIndex, QItemSelectionModel::NoUpdate);
            PagePreview->DrawNow();
            PagePreview->repaint();
        };
    // Paper set-up is a mode of the preview, so it is switched off in a copy and FPlacement keeps
    // its state.
    TPrintPlacement P = FPlacement;
    P.PaperSetup = false;
    JobOpen() = true;
    const bool Done = PrintPages(FDrawing, APages, P, Layers, O);
    JobOpen() = false;
    return Done;
}

// Turns the button pressed into the answer the run expects. Button 3 stops the whole run and not
// just this page; closing the box gives pr_AskUser, with which the run prints the page.
TMultiSheetAnswer TPrinterDialog::AskMultiSheet(int ASheetCount)
{
    bool Checked = false;
    const Word Button = MessageDialogEx(T(522), Format(T(630), {ASheetCount, ScaleEdit->text()}),
                                        mtWarning, 3, 1, T(635), T(632), T(56), String(),
                                        SelectedCount() > 1, false, String(), Checked);
    switch (Button) {
    case 1:
        return pr_Continue;
    case 2:
        return pr_ContinueScaled;
    case 3:
        return pr_Stop;
    default:
        return pr_AskUser;
    }
}

bool TPrinterDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // The state menu pops up where the button was released, when there is a choice.
    if (AObject == StateSelect && AEvent->type() == QEvent::MouseButtonRelease &&
        StatePopupMenu->actions().size() >= 2 && StateSelect->isEnabled()) {
        auto* M = static_cast<QMouseEvent*>(AEvent);
        StatePopupMenu->popup(StateSelect->mapToGlobal(M->position().toPoint()));
    }
    // The event is passed on in either case, so the button still gets its release and its clicked
    // signal applies the rule with the state chosen so far.
    return QDialog::eventFilter(AObject, AEvent);
}

// Fills the menu with the states found in the drawing and takes the first as the choice, without
// checking the button. With one state there is no need for the menu, and eventFilter does not open
// it.
void TPrinterDialog::SelectStates()
{
    const QStringList States = FChoice.StateTitles();
    StatePopupMenu->clear();
    StateSelect->setEnabled(!States.isEmpty());
    NoStateSelect->setEnabled(!States.isEmpty());
    if (States.isEmpty())
        return;
    for (int i = 0; i < States.size(); ++i) {
        QAction* A = StatePopupMenu->addAction(States[i]);
        A->setData(i);
        connect(A, &QAction::triggered, this, [this, A] {
            String Title = A->text();
            // A leading '&' in the text of a menu entry marks a shortcut key and is not part of
            // the state: "&Draft" has to be looked up as "Draft".
            if (Title.startsWith(u'&'))
                Title.remove(0, 1);
            ChooseState(Title);
            StateSelect->setChecked(true);
            ApplyRule(TPageRule::WithState);
        });
    }
    ChooseState(States.first());
}

// Just records the state and names it on the button; selecting the pages is left to ApplyRule.
void TPrinterDialog::ChooseState(const String& ATitle)
{
    FSelectedState = ATitle;
    StateSelect->setText(T(2145) + u' ' + ATitle);
}

void TPrinterDialog::SetCollateCaption()
{
    Collate->setText(T(1401) + (Collate->isChecked() ? QStringLiteral(" 1,2,3 1,2,3")
                                                     : QStringLiteral(" 1,1 2,2 3,3")));
}

// Collating matters for several copies of several pages. When that case begins, the box appears
// checked; while it lasts, the user's own choice is kept. With 3 copies of one page it is
// unchecked and hidden.
void TPrinterDialog::CheckCollateOn(int ACopies)
{
    if (!PrinterCanCollate())
        return;
    if (ACopies > 1 && SelectedCount() > 1) {
        if (Collate->isHidden()) {
            Collate->setChecked(true);
            SetCollateCaption();
            Collate->setVisible(true);
        }
    } else {
        Collate->setChecked(false);
        Collate->setVisible(false);
    }
}

// Remembers the controls that PaperSetupClick overwrites. The values follow the field order of
// TOutputSetup, so a new field has to be added at the same position in both.
void TPrinterDialog::SavePrinterOutputSetup()
{
    FOutputSetup = {AutoOrientation->isChecked(), Portrait->isChecked(),
                    Landscape->isChecked(),       CenterDrawing->isChecked(),
                    Autoscaling->isChecked(),     ScaleToPaperSize->isChecked()};
}

void TPrinterDialog::ReturnPrinterOutputSetup()
{
    const TOutputSetup& O = FOutputSetup;
    // All the buttons are set before the one ControlsToPlacement below, so FPlacement goes from
    // the set-up state to the restored one in a single step.
    FLoading = true;
    // Radio buttons of one group: checking the one that was checked unchecks the others.
    (O.AutoOrientation ? AutoOrientation : O.Landscape ? Landscape : Portrait)->setChecked(true);
    CenterDrawing->setChecked(O.CenterDrawing);
    (O.ScaleToPaperSize && !O.AutoScaling ? ScaleToPaperSize : Autoscaling)->setChecked(true);
    FLoading = false;
    ControlsToPlacement();
    PagePreviewRefresh();
}

// Keeps what PrintWindowClick is about to change, taking the modes from the controls and the
// scale, offsets and margins from FSection. The order has to match the fields of FZoom.
void TPrinterDialog::SaveZoomOutputSetup()
{
    const TPrinterSection& S = FSection;
    FZoom = {CenterDrawing->isChecked(),
             Autoscaling->isChecked(),
             ScaleToPaperSize->isChecked(),
             S.PaperScale,
             S.PaperOffsetX,
             S.PaperOffsetY,
             S.PaperLeftMargin,
             S.PaperTopMargin,
             S.PaperRightMargin,
             S.PaperBottomMargin};
}

// Puts the values back into FSection and not into the controls, because the offsets have no edit
// of their own. PlacementToControls then brings the controls and FPlacement in line.
void TPrinterDialog::ReturnZoomOutputSetup()
{
    TPrinterSection& S = FSection;
    S.PaperOffsetX = FZoom.OffsetX;
    S.PaperOffsetY = FZoom.OffsetY;
    S.PaperLeftMargin = FZoom.Left;
    S.PaperTopMargin = FZoom.Top;
    S.PaperRightMargin = FZoom.Right;
    S.PaperBottomMargin = FZoom.Bottom;
    S.PaperScale = FZoom.PaperScale;
    S.CenterDrawing = FZoom.CenterDrawing;
    S.AutoScale = FZoom.AutoScaling && !FZoom.ScaleToPaperSize;
    PlacementToControls();
    PagePreviewRefresh();
}

// Switches between the normal placement and one that shows the last zoom of the selected page.
// Scale and offsets are worked out on switching on and the former ones come back on switching off.
void TPrinterDialog::PrintWindowClick(bool AOn)
{
    if (AOn) {
        // Must come before the controls are changed, or the values to return to would already be
        // the new ones.
        SaveZoomOutputSetup();
        FLoading = true;
        CenterDrawing->setChecked(false);
        Autoscaling->setChecked(false);
        ScaleToPaperSize->setChecked(true);
        FLoading = false;
        // FPlacement has to be uncentred and at a fixed scale before PlacedPageRect measures the
        // page with it below.
        ControlsToPlacement();
        const int Row = PageList->selectedItems().isEmpty()
                            ? -1
                            : PageList->row(PageList->selectedItems().first());
        if (Row >= 0 && Row < FDrawing.Pages()->Count()) {
            const TDocPage& Page = *FDrawing.Pages()->Page(Row);
            TLongRect Z = Page.LastZoom;
            // Brings the zoom rectangle to the scale of the page: at a page scale of 0.5 an edge
            // at 2000 becomes 1000.
            auto Scaled = [&Page](Integer V) { return Integer(std::nearbyint(V * Page.Scale())); };
            Z = TLongRect{Scaled(Z.Left), Scaled(Z.Top), Scaled(Z.Right), Scaled(Z.Bottom)};
            const TLongRect R = PlacedPageRect(Page, FPlacement);
            // ZoomPlacement works on local copies, so when it finds no placement FSection keeps
            // its scale and offsets.
            double Scale = FSection.PaperScale;
            Integer X = FSection.PaperOffsetX, Y = FSection.PaperOffsetY;
            if (ZoomPlacement(Z, R, Page.DisplayHeight(), FSection.PaperWidth, Scale, X, Y)) {
                FSection.PaperOffsetX = X;
                FSection.PaperOffsetY = Y;
                // The scale is written to the edit alone; the ControlsToPlacement below reads it
                // into FSection, limits it and rebuilds FPlacement together with the new offsets.
                FLoading = true;
                ScaleEdit->setValue(Scale);
                FLoading = false;
            }
        }
        ControlsToPlacement();
    } else {
        ReturnZoomOutputSetup();
    }
    FPlacement.ZoomPrint = AOn;
    CenterDrawing->setEnabled(!AOn);
    PagePreviewRefresh();
}

// Paper set-up shows the paper upright with the drawing centred and scaled to fit, and opens the
// paper edits. Printing is barred while it lasts, since this placement is not the one the user
// chose; leaving the mode restores that one.
void TPrinterDialog::PaperSetupClick(bool AOn)
{
    if (AOn) {
        SavePrinterOutputSetup();
        FLoading = true;
        Portrait->setChecked(true);
        CenterDrawing->setChecked(true);
        Autoscaling->setChecked(true);
        FLoading = false;
        ControlsToPlacement();
        StartPrinting->setEnabled(false);
    } else {
        ReturnPrinterOutputSetup();
        StartPrinting->setEnabled(true);
    }
    // Set after the calls above, because ControlsToPlacement carries the old flag over when it
    // rebuilds FPlacement.
    FPlacement.PaperSetup = AOn;
    SetPaperSizeEnabling(AOn);
    PagePreviewRefresh();
}

void TPrinterDialog::SetPaperSizeEnabling(bool AEnable)
{
    for (QWidget* W : std::initializer_list<QWidget*>{
             PaperWidthEdit, PaperHeightEdit, TopMarginEdit, BottomMarginEdit, LeftMarginEdit,
             RightMarginEdit, SetToPrinter})
        W->setEnabled(AEnable);
}

void TPrinterDialog::SetPaperHeightAndWidthToPrinter()
{
    PaperOfPrinter(FPlacement.Printer, FSection.PaperWidth, FSection.PaperHeight);
    // Without FLoading, setting the width would make ControlsToPlacement read the height edit,
    // which still shows the old paper, and overwrite the new FSection.PaperHeight.
    FLoading = true;
    PaperWidthEdit->setValue(Tenths(FSection.PaperWidth));
    PaperHeightEdit->setValue(Tenths(FSection.PaperHeight));
    FLoading = false;
    ShowPrinterPaperSize();
}

// Takes paper size and margins from the printer as it is set now. The geometry is read again
// because it may have changed since the printer was loaded, and the margins become those the
// printer reports.
void TPrinterDialog::SetToPrinterData()
{
    FPlacement.Printer = PrinterAreaOf(ReadPrinterPixelGeometry(CurrentPrinter()), poPortrait);
    SetPaperHeightAndWidthToPrinter();
    const TPrinterArea& A = FPlacement.Printer;
    FSection.PaperTopMargin = A.TopMargin;
    FSection.PaperBottomMargin = A.BottomMargin;
    FSection.PaperLeftMargin = A.LeftMargin;
    FSection.PaperRightMargin = A.RightMargin;
    PlacementToControls();
    PagePreviewRefresh();
}

// The box for the revision date appears when the drawing has one, and it can be used while
// selection by date is on.
void TPrinterDialog::SetRevDateActivity()
{
    RevDate->setVisible(FDrawing.RevisionTime() != 0);
    RevDate->setEnabled(DatePlot->isChecked());
}

// Sets the picker to the revision date if the drawing has one and the box is checked, else to the
// date of the file. FChoice is not touched; SelectPlotFromDate takes the date over.
void TPrinterDialog::SetPlotFromDate()
{
    const Integer Time = FDrawing.RevisionTime() != 0 && RevDate->isChecked()
                             ? FDrawing.RevisionTime()
                             : FDrawing.FileTime();
    // An undecodable time is now.
    Word Y = 0, M = 0, D = 0;
    DecodeDate(DosDateTimeToDateTime(Time), Y, M, D);
    DatePicker->setDate(QDate(Y, M, D));
}

void TPrinterDialog::SelectPlotFromDate()
{
    const QDate Day = DatePicker->date();
    // Today is accepted. A later day brings a warning and the picker returns to its default date,
    // and the date in FChoice stays as it was.
    if (!Day.isValid() || Day > QDate::currentDate()) {
        if (Day.isValid())
            MessageDlgOk(T(522), T(80), mtWarning);
        SetPlotFromDate();
        return;
    }
    FChoice.SelectedDateTime = EncodeDate(Word(Day.year()), Word(Day.month()), Word(Day.day()));
}

void TPrinterDialog::UpdateDatePlotSelection()
{
    DatePicker->setVisible(DatePlot->isChecked());
    SetRevDateActivity();
    if (DatePlot->isChecked())
        SelectPlotFromDate();
    else
        FChoice.SelectedDateTime = 0;
    SelectPages();
}

// A centred drawing has no offset of its own to move, so the arrows are disabled and the offset is
// hidden.
void TPrinterDialog::SetOffsets(bool ACentred)
{
    for (QToolButton* B : {MoveLeft, MoveRight, MoveUp, MoveDown})
        B->setEnabled(!ACentred);
    ShowOffset->setVisible(!ACentred);
    UpdateOffsetLabel();
}

void TPrinterDialog::UpdateOffsetLabel()
{
    const int Unit = links::MeasureUnitIndex();
    auto Text = [Unit](Integer V) { return FormatLengthInUnit(V, u'2', Unit) + UnitSuffix(Unit); };
    ShowOffset->setText(Text(FSection.PaperOffsetX) + u',' + Text(FSection.PaperOffsetY));
}

// One click moves the drawing by 1 mm, or by 6 mm with Shift held. Up adds to Y and down takes
// away from it, so two clicks up and one down leave 1000.
void TPrinterDialog::SpinButtonClick(int AAction)
{
    const Integer Step =
        QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier) ? 6000 : 1000;
    TPrinterSection& S = FSection;
    switch (AAction) {
    case 1:
        S.PaperOffsetY += Step;
        break;
    case 2:
        S.PaperOffsetX += Step;
        break;
    case 3:
        S.PaperOffsetY -= Step;
        break;
    case 4:
        S.PaperOffsetX -= Step;
        break;
    default:
        return;
    }
    // The offsets have no edit that ControlsToPlacement would read, so they are written straight
    // into FPlacement for the preview and the job.
    FPlacement.Paper.PaperOffsetX = S.PaperOffsetX;
    FPlacement.Paper.PaperOffsetY = S.PaperOffsetY;
    UpdateOffsetLabel();
    PagePreviewRefresh();
}

void TPrinterDialog::ShowPrinterPaperSize()
{
    PaperSizeDisplay->setText(
        PaperSizeText(FSection.PaperWidth, FSection.PaperHeight, links::IsInInchMode()));
}

// Asks what has to be asked, collects the pages and prints them. Every return before the job
// leaves the dialog open for a correction; once printing was tried, the dialog closes.
void TPrinterDialog::StartPrintingClick()
{
    // The reminder comes when a list page is selected, the lists were not updated in this dialog
    // and the drawing wants it. Yes updates, no prints the lists as they are, and anything else
    // goes back to the dialog.
    if (UpdateLists->isEnabled() && !FListsAreUpdated && FDrawing.GetUpdateListsReminder()) {
        switch (AskYesNoCancel(T(522), T(4634), mtConfirmation, 1)) {
        case 1:
            if (UpdateListsClick())
                return;
            break;
        case 2:
            break;
        default:
            return;
        }
    }
    // The printer area is read again so that the margins are compared with the printer as it is
    // set now.
    FPlacement.Printer = PrinterAreaOf(ReadPrinterPixelGeometry(CurrentPrinter()), poPortrait);
    const String Small = PaperMarginWarning(FSection, FPlacement.Printer);
    if (!Small.isEmpty()) {
        bool Checked = false;
        if (MessageDialogEx(T(522), T(631) + Small, mtWarning, 2, 1, T(635), T(56), String(),
                            String(), true, false, String(), Checked) != 1)
            return;
    }
    // Empty pages are dropped here even when selected. If rows 0, 1 and 4 are selected and page 1
    // is empty, the job gets 0 and 4.
    std::vector<int> Pages;
    for (std::size_t i = 0; i < FChoice.Selected.size(); ++i)
        if (FChoice.Selected[i] && !FChoice.Pages[i].Empty)
            Pages.push_back(int(i));
    if (Pages.empty()) {
        MessageDlgOk(T(522), T(77), mtWarning);
        return;
    }
    // Both buttons are off during the job, so a message box shown in the middle of it cannot lead
    // to a second start.
    StartPrinting->setEnabled(false);
    TestPrint->setEnabled(false);
    try {
        PrintChosen(Pages);
    } catch (const Exception& E) {
        MessageDlgOk(T(522), E.Message() + QStringLiteral(" (") + GetCurrentPrinterName() + u')',
                     mtWarning);
    }
    StartPrinting->setEnabled(true);
    TestPrint->setEnabled(true);
    accept();
}

void TPrinterDialog::TestPrintClick()
{
    StartPrinting->setEnabled(false);
    TestPrint->setEnabled(false);
    PrintTestPage();
    StartPrinting->setEnabled(true);
    TestPrint->setEnabled(true);
}

// Stores the settings if the user agreed to it. The leading :: is needed, since without it the
// name would find this method and not the function that writes the file.
void TPrinterDialog::SavePrinterSection()
{
    if (FSaveNewPrinterSetting)
        ::SavePrinterSection(SettingsFile(), GetCurrentPrinterName(), FSection);
}

// Shows the dialog on the given tab, or on the remembered one for a negative number. The settings
// are saved after a cancel too, provided FSaveNewPrinterSetting is set.
int TPrinterDialog::ShowOn(int APage)
{
    PrinterDialogSetup->setCurrentIndex(APage < 0 ? LastNotebookPage() : APage);
    const int Result = exec();
    SavePrinterSection();
    // currentChanged stays silent when the wanted tab is already in front, so the remembered tab
    // is also set here.
    LastNotebookPage() = PrinterDialogSetup->currentIndex();
    return Result;
}

// Prints all listed pages that are not empty, or the current page alone, with the settings the
// constructor loaded. Returns false when there is no page to print.
bool TPrinterDialog::PrintWithoutDialog(bool AAll)
{
    std::vector<int> Pages;
    if (AAll) {
        for (int i = 0; i < FChoice.ListCount(); ++i)
            if (!FChoice.Pages[std::size_t(i)].Empty)
                Pages.push_back(i);
    } else if (FDrawing.PageIndex() >= 1) {
        Pages.push_back(FDrawing.PageIndex() - 1);
    }
    return !Pages.empty() && PrintChosen(Pages);
}

// AMode 0 prints the current page and 1 all pages without showing the dialog; 255 opens it on the
// tab used last, and another number is the tab itself, so 2 opens the printer tab.
void ShowPrintDialog(TDocWindow* AOwner, bool ADesignSymbolMode, TDrawing& ADrawing, int AMode)
{
    if (PrintJobOpen()) {
        MessageDlgOk(GetLanguageText(522), GetLanguageText(1023), mtWarning);
        return;
    }
    // The dialog can change the layers of the window itself, so they are copied before it and put
    // back after it is gone. Layer choices made for a print thus do not stay in the window.
    TLayControl Saved;
    if (AOwner && AOwner->DrawControl())
        Saved = AOwner->DrawControl()->LayControl;
    {
        TPrinterDialog Dialog(AOwner, ADrawing, ADesignSymbolMode);
        if (AMode == 0 || AMode == 1)
            Dialog.PrintWithoutDialog(AMode == 1);
        else
            Dialog.ShowOn(AMode == 255 ? -1 : AMode);
    }
    if (AOwner && AOwner->DrawControl())
        AOwner->DrawControl()->LayControl = Saved;
    ADrawing.PrintScale = 1.0;
}
