/*
 * Runs the dialog in which the user ticks the function and location designations of a drawing and
 * applies that choice to the project. The constructor reads the stored options, builds the
 * controls and then fills them, and its later steps depend on what the earlier ones set.
 * FFunctions and FLocations hold the options in row order, while the current ticks live in the two
 * trees until FunctionOptions and LocationOptions merge them. Apply works on the host first, then
 * stores the options with the document and writes the dialog's settings. Import and export
 * exchange the same two lists with files. The message, question and file choice handlers are
 * shared by the whole process and replace the modal dialogs when set.
 */
#include "plugins/projectoptions/gui/FormHarbek.h"

#include "plugins/projectoptions/gui/HarbekHost.h"

#include "plugins/base/shell/FormPosition.h"

#include "platform/rtl/Exceptions.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace projectoptions {

using namespace kvn;

namespace {

// The handler is a local static returned by reference, so it exists from the first call on and
// SetMessageHandlers can assign through it. While it is empty, ShowError uses a message box.
TFormHarbek::TMessage& MessageHandler()
{
    static TFormHarbek::TMessage handler;
    return handler;
}
TFormHarbek::TQuestion& QuestionHandler()
{
    static TFormHarbek::TQuestion handler;
    return handler;
}
TFormHarbek::TFileChoice& FileChoice()
{
    static TFormHarbek::TFileChoice choice;
    return choice;
}

// One position for the whole process: the constructor passes it to ReadFormPosition and the
// destructor to WriteFormPosition, so successive forms work on the same object.
TFormPosition& FormHarbekPosition()
{
    static TFormPosition position;
    return position;
}

// The value Get_PageFunction must return for a page to be offered in ComboBoxPageDividers.
constexpr int DividerPageFunction = 13;

// Swatches of the pens 0-14 and "NP" for pen 15.
class TColorDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The row number is taken as the pen number. This holds because FillFontColors adds the pens
    // in the order 0 to 15; sorting or inserting items would show wrong colours.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        painter->fillRect(option.rect, option.state & QStyle::State_Selected
                                           ? option.palette.highlight()
                                           : option.palette.base());
        // PenSwatch has no colour for row 15, so the row gets text instead of a filled swatch.
        if (index.row() == 15) {
            painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter,
                              QStringLiteral("NP"));
            return;
        }
        const QRect swatch = option.rect.adjusted(4, 2, -4, -2);
        painter->fillRect(swatch, TFormHarbek::PenSwatch(index.row()));
        painter->setPen(Qt::black);
        // With a one pixel pen, drawRect covers one pixel more than the rectangle's width and
        // height, so the frame is shrunk by one to stay on the swatch's edge.
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    }
};

// The program's user settings file of the settings folder, found without regard to case.
String HostIniFile(const String& folder)
{
    // The first match in the folder wins, with the spelling it has on disk. With no match the
    // usual spelling is returned, so the path may name a file that does not exist.
    const QDir dir(folder);
    for (const String& name : dir.entryList(QDir::Files))
        if (name.compare(QStringLiteral("KvnCad.INI"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(QStringLiteral("KvnCad.INI"));
}

} // namespace

// The handlers apply to forms already open as well, since they are looked up at the moment of use.
// Passing empty ones brings the message boxes back.
void TFormHarbek::SetMessageHandlers(TMessage message, TQuestion question)
{
    MessageHandler() = std::move(message);
    QuestionHandler() = std::move(question);
}

void TFormHarbek::SetFileChoice(TFileChoice choice)
{
    FileChoice() = std::move(choice);
}

// A pen outside 0 to 14 gives an invalid QColor instead of reading past the table: PenSwatch(1) is
// 255, 0, 0, while PenSwatch(15) and PenSwatch(-1) are QColor().
QColor TFormHarbek::PenSwatch(int pen)
{
    static const QColor swatches[15] = {
        {0, 0, 0},     {255, 0, 0},   {0, 255, 0},     {255, 255, 0}, {0, 0, 255},
        {255, 0, 255}, {0, 255, 255}, {255, 255, 255}, {128, 0, 0},   {0, 128, 0},
        {255, 128, 0}, {0, 0, 128},   {255, 0, 128},   {0, 128, 255}, {223, 223, 223}};
    return pen >= 0 && pen < 15 ? swatches[pen] : QColor();
}

TFormHarbek::TFormHarbek(QWidget* parent, KvnPtr<IKvnApplication> application, TLanguageText text)
    : QDialog(parent), FApplication(std::move(application)), FText(std::move(text))
{
    setObjectName(QStringLiteral("FormHarbek"));
    const safe::IKvnApplication app(FApplication);
    FOld = FApplication.Query<IApp>();
    FDocument = app.Get_ActiveDocument();
    if (FDocument)
        safe::IApp(FOld).SetOleProject(safe::IKvnDocument(FDocument).Get_Handle());
    // Must run before SetCaptions and FillOptionLists: it sets FAppDataFound, which decides the
    // caption of the Apply button and where the first ticks come from.
    ReadProjectOptions();
    if (FDocument)
        FDrawing = safe::IKvnDocument(FDocument).Get_Drawing();
    const safe::IKvnApplicationPreferences preferences(app.Get_Preferences());
    FHomeDirectory = preferences.Get_LibraryFolder(-2);
    // File names are appended directly to the folder, hence the closing slash: "/lib" gives
    // "/lib/Harbek.ini". An empty folder stays empty and leaves a bare file name.
    if (!FHomeDirectory.isEmpty() && !FHomeDirectory.endsWith(u'/'))
        FHomeDirectory += u'/';
    FIniFileName = FHomeDirectory + QStringLiteral("Harbek.ini");

    // What the form does once made.
    BuildControls();
    // Comes after BuildControls, whose resize to the default size would otherwise overwrite a size
    // restored here.
    ReadFormPosition(this, FormHarbekPosition(), FIniFileName, TFormPositionBuild::CentredOverHost);
    // FillFontSizes and ReadSettings both format decimals with this separator, so it has to be
    // known before either runs.
    FLocalSeparator = QLocale().decimalPoint().at(0);
    SetCaptions();
    FSupportedFileTypes = MakeSupportedFileTypes(FText);
    auto* version = new QAction(FText(1) + QStringLiteral(" V1.0.21.0"), this);
    version->setObjectName(QStringLiteral("HarbekVersionAction"));
    addAction(version);
    FillPageDividers();
    FillPageHeaders();
    FillFontColors();
    FillFonts();
    FillFontSizes();
    FillOptionLists();
    const QStringList filters = QtDialogFilters(FSupportedFileTypes);
    OpenDialog->setNameFilters(filters);
    SaveDialog->setNameFilters(filters);
    // Runs after the Fill methods because it picks entries by index and text in boxes that must
    // already have their items, and after the filters are set because it selects one of them.
    ReadSettings();
    const String overviewPage = FDrawing ? FindOverviewSymbolPage(FDrawing) : String();
    LabelOverviewSymbolAllreadyInserted->setVisible(!overviewPage.isEmpty());
    // The click handler is connected to clicked, which setChecked does not emit, so it is called
    // by hand on the next line.
    CheckBoxInsertOverviewSymbol->setChecked(true);
    CheckBoxInsertOverviewSymbolClick();
    // An overview found on some page hides the controls that choose where a new one goes, while
    // fonts and texts stay available. This has to follow the click handler, which would show those
    // controls again.
    const bool insert = overviewPage.isEmpty();
    CheckBoxInsertOverviewSymbol->setVisible(insert);
    LabelSelectDividerPage->setVisible(insert);
    ComboBoxPageDividers->setVisible(insert);
    LabelPageHeader->setVisible(insert);
    ComboBoxPageheaders->setVisible(insert);
    if (!insert)
        LabelOverviewSymbolAllreadyInserted->setText(FText(25) + overviewPage);
}

// Closing without Apply still keeps the settings; after Apply, FSettingsWritten prevents a second
// write. The controls can still be read here, because Qt deletes child widgets in the base class
// destructor, after this body.
TFormHarbek::~TFormHarbek()
{
    if (!FSettingsWritten)
        WriteSettings();
    WriteFormPosition(this, FormHarbekPosition(), FIniFileName);
}

// Widgets are created with a Qt parent or get one when added to a layout or tab, so the form owns
// them and nothing is deleted by hand. The signals are connected last, when the controls their
// handlers touch exist.
void TFormHarbek::BuildControls()
{
    resize(755, 467);
    setMinimumSize(550, 380);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(PageControl);
    const auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };

    TabSheetReference = named(new QWidget, "TabSheetReference");
    auto* reference = new QVBoxLayout(TabSheetReference);
    auto* top = new QWidget(TabSheetReference);
    top->setFixedHeight(35);
    auto* topLayout = new QHBoxLayout(top);
    // Two lines of the wrapped hint fit the panel's height.
    topLayout->setContentsMargins(4, 0, 4, 0);
    PanelReferenceText = new QLabel(top);
    PanelReferenceText->setObjectName(QStringLiteral("PanelReferenceText"));
    PanelReferenceText->setWordWrap(true);
    topLayout->addWidget(PanelReferenceText, 1);
    AdvProgressReference = new QProgressBar(top);
    AdvProgressReference->setObjectName(QStringLiteral("AdvProgressReference"));
    // Hidden until ButtonApplyClick shows it for the length of its run.
    AdvProgressReference->setVisible(false);
    topLayout->addWidget(AdvProgressReference);
    SpeedButtonImport = new QToolButton(top);
    SpeedButtonImport->setObjectName(QStringLiteral("SpeedButtonImport"));
    SpeedButtonExport = new QToolButton(top);
    SpeedButtonExport->setObjectName(QStringLiteral("SpeedButtonExport"));
    topLayout->addWidget(SpeedButtonImport);
    topLayout->addWidget(SpeedButtonExport);
    reference->addWidget(top);
    AdvSplitterReference = new QSplitter(Qt::Vertical, TabSheetReference);
    AdvSplitterReference->setObjectName(QStringLiteral("AdvSplitterReference"));
    // The loop goes over the addresses of the two members, so that each new tree is stored in the
    // form and not in a loop copy. Switching off the edit triggers protects the texts; the check
    // boxes can still be ticked.
    for (QTreeWidget** view : {&AdvListViewReferenceFunction, &AdvListViewReferenceLocation}) {
        *view = new QTreeWidget(AdvSplitterReference);
        (*view)->setColumnCount(2);
        (*view)->setRootIsDecorated(false);
        (*view)->setMinimumHeight(75);
        (*view)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        AdvSplitterReference->addWidget(*view);
    }
    AdvListViewReferenceFunction->setObjectName(QStringLiteral("AdvListViewReferenceFunction"));
    AdvListViewReferenceLocation->setObjectName(QStringLiteral("AdvListViewReferenceLocation"));
    AdvSplitterReference->setSizes({156, 200});
    reference->addWidget(AdvSplitterReference, 1);
    PanelReferenceOptions = named(new QWidget(TabSheetReference), "PanelReferenceOptions");
    PanelReferenceOptions->setFixedHeight(31);
    auto* bottom = new QHBoxLayout(PanelReferenceOptions);
    bottom->setContentsMargins(4, 0, 4, 0);
    CheckBoxUpdateLists = new QCheckBox(PanelReferenceOptions);
    CheckBoxUpdateLists->setObjectName(QStringLiteral("CheckBoxUpdateLists"));
    LabelOverviewSymbolAllreadyInserted = new QLabel(PanelReferenceOptions);
    LabelOverviewSymbolAllreadyInserted->setObjectName(
        QStringLiteral("LabelOverviewSymbolAllreadyInserted"));
    LabelOverviewSymbolAllreadyInserted->setVisible(false);
    ButtonApply = new QPushButton(PanelReferenceOptions);
    ButtonApply->setObjectName(QStringLiteral("ButtonApply"));
    ButtonClose = new QPushButton(PanelReferenceOptions);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    // At least the form's width, wider where the caption needs it ("Apply and rename").
    for (QPushButton* b : {ButtonApply, ButtonClose}) {
        b->setFixedHeight(25);
        b->setMinimumWidth(80);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    bottom->addWidget(CheckBoxUpdateLists);
    bottom->addWidget(LabelOverviewSymbolAllreadyInserted, 1);
    bottom->addWidget(ButtonApply);
    bottom->addWidget(ButtonClose);
    reference->addWidget(PanelReferenceOptions);
    // SetCaptions addresses the tabs by index, so the order of the addTab calls matters: 0 is the
    // reference sheet, 1 the layers sheet and 2 the table options.
    PageControl->addTab(TabSheetReference, QString());

    // The layers sheet has a caption only, and its tab stays hidden.
    TabSheetLayers = named(new QWidget, "TabSheetLayers");
    PageControl->addTab(TabSheetLayers, QString());
    PageControl->setTabVisible(1, false);
    // Ctrl+Tab steps over disabled tabs only, not hidden ones.
    PageControl->setTabEnabled(1, false);

    TabSheetInsertTableOptions = named(new QWidget, "TabSheetInsertTableOptions");
    auto* insert = new QGridLayout(TabSheetInsertTableOptions);
    CheckBoxInsertOverviewSymbol = new QCheckBox(TabSheetInsertTableOptions);
    CheckBoxInsertOverviewSymbol->setObjectName(QStringLiteral("CheckBoxInsertOverviewSymbol"));
    insert->addWidget(CheckBoxInsertOverviewSymbol, 0, 0, 1, 2);
    // Label and box are references to the form's member pointers, so the call fills the members as
    // well as the grid row.
    const auto labelled = [&](QLabel*& label, const char* labelName, QComboBox*& box,
                              const char* boxName, int row) {
        label = new QLabel(TabSheetInsertTableOptions);
        label->setObjectName(QString::fromLatin1(labelName));
        box = new QComboBox(TabSheetInsertTableOptions);
        box->setObjectName(QString::fromLatin1(boxName));
        insert->addWidget(label, row, 0);
        insert->addWidget(box, row, 1);
    };
    labelled(LabelSelectDividerPage, "LabelSelectDividerPage", ComboBoxPageDividers,
             "ComboBoxPageDividers", 1);
    labelled(LabelPageHeader, "LabelPageHeader", ComboBoxPageheaders, "ComboBoxPageheaders", 2);
    GroupBoxFontOption = new QGroupBox(TabSheetInsertTableOptions);
    GroupBoxFontOption->setObjectName(QStringLiteral("GroupBoxFontOption"));
    auto* fonts = new QGridLayout(GroupBoxFontOption);
    // These three arrays run in parallel: entry i gives the label's name, the member to fill and
    // the box's name. The labels have no member of their own; SetCaptions finds them by these
    // object names, so a name must be changed in both places.
    const char* fontLabels[] = {"LabelFont", "LabelFontHeight", "LabelFontWidth", "LabelFontColor"};
    QComboBox** fontBoxes[] = {&ComboBoxFonts, &ComboBoxFontHeight, &ComboBoxFontWidth,
                               &ComboBoxFontColor};
    const char* fontNames[] = {"ComboBoxFonts", "ComboBoxFontHeight", "ComboBoxFontWidth",
                               "ComboBoxFontColor"};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(GroupBoxFontOption);
        label->setObjectName(QString::fromLatin1(fontLabels[i]));
        *fontBoxes[i] = new QComboBox(GroupBoxFontOption);
        (*fontBoxes[i])->setObjectName(QString::fromLatin1(fontNames[i]));
        fonts->addWidget(label, i, 0);
        fonts->addWidget(*fontBoxes[i], i, 1);
    }
    // Editable, so that sizes outside the presets can be typed; InsertOverview parses the text of
    // the box, not an index.
    ComboBoxFontHeight->setEditable(true);
    ComboBoxFontWidth->setEditable(true);
    // setItemDelegate does not take ownership, so the box is made the delegate's parent and
    // deletes it.
    ComboBoxFontColor->setItemDelegate(new TColorDelegate(ComboBoxFontColor));
    insert->addWidget(GroupBoxFontOption, 3, 0, 1, 2);
    GroupBoxTexts = new QGroupBox(TabSheetInsertTableOptions);
    GroupBoxTexts->setObjectName(QStringLiteral("GroupBoxTexts"));
    auto* texts = new QGridLayout(GroupBoxTexts);
    const char* textLabels[] = {"LabelPageTitle", "LabelActiveText", "LabelFunctionAspectText",
                                "LabelLocaAspectText"};
    QLineEdit** edits[] = {&EditPageTitle, &EditActiveText, &EditFunctionAspectText,
                           &EditLocaAspectText};
    const char* editNames[] = {"EditPageTitle", "EditActiveText", "EditFunctionAspectText",
                               "EditLocaAspectText"};
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(GroupBoxTexts);
        label->setObjectName(QString::fromLatin1(textLabels[i]));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *edits[i] = new QLineEdit(GroupBoxTexts);
        (*edits[i])->setObjectName(QString::fromLatin1(editNames[i]));
        texts->addWidget(label, i, 0);
        texts->addWidget(*edits[i], i, 1);
    }
    insert->addWidget(GroupBoxTexts, 4, 0, 1, 2);
    insert->setRowStretch(5, 1);
    PageControl->addTab(TabSheetInsertTableOptions, QString());

    // Both file dialogs live as long as the form, so the filters, suffix and directory set by the
    // constructor and ReadSettings are there whenever one is opened.
    OpenDialog = new QFileDialog(this);
    OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);

    connect(ButtonApply, &QPushButton::clicked, this, [this] { ButtonApplyClick(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(CheckBoxInsertOverviewSymbol, &QCheckBox::clicked, this,
            [this] { CheckBoxInsertOverviewSymbolClick(); });
    // Unlike clicked, this signal also fires when code changes the index, so FillFonts and
    // ReadSettings run ComboBoxFontsChange as a side effect.
    connect(ComboBoxFonts, &QComboBox::currentIndexChanged, this,
            [this] { ComboBoxFontsChange(); });
    connect(SpeedButtonImport, &QToolButton::clicked, this, [this] { SpeedButtonImportClick(); });
    connect(SpeedButtonExport, &QToolButton::clicked, this, [this] { SpeedButtonExportClick(); });
}

void TFormHarbek::SetCaptions()
{
    setWindowTitle(FText(1));
    PageControl->setTabText(0, FText(3));
    PageControl->setTabText(1, FText(4));
    PageControl->setTabText(2, FText(34));
    for (QTreeWidget* view : {AdvListViewReferenceFunction, AdvListViewReferenceLocation})
        view->setHeaderLabels(
            {view == AdvListViewReferenceFunction ? FText(5) : FText(6), FText(7)});
    PanelReferenceText->setText(FText(8));
    // The caption tells the user which path PersistProjectOptions will take: with stored options
    // the open document is marked as changed, without them a renamed copy is saved.
    ButtonApply->setText(FAppDataFound ? FText(15) : FText(10));
    ButtonClose->setText(FText(16));
    CheckBoxInsertOverviewSymbol->setText(FText(17));
    LabelSelectDividerPage->setText(FText(18));
    LabelPageHeader->setText(FText(19));
    CheckBoxUpdateLists->setText(FText(20));
    LabelOverviewSymbolAllreadyInserted->setText(FText(25));
    GroupBoxTexts->setTitle(FText(27));
    GroupBoxFontOption->setTitle(FText(28));
    // Pairs of label object name and text number. A name that findChild does not find is passed
    // over silently, leaving that label empty.
    const std::pair<const char*, int> labels[] = {
        {"LabelPageTitle", 26},     {"LabelActiveText", 21}, {"LabelFunctionAspectText", 5},
        {"LabelLocaAspectText", 6}, {"LabelFont", 29},       {"LabelFontHeight", 30},
        {"LabelFontWidth", 31},     {"LabelFontColor", 32}};
    for (const auto& [name, text] : labels)
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(FText(text));
    SpeedButtonExport->setToolTip(FText(41));
    SpeedButtonImport->setToolTip(FText(42));
    SpeedButtonExport->setText(FText(41));
    SpeedButtonImport->setText(FText(42));
    OpenDialog->setWindowTitle(FText(36));
    SaveDialog->setWindowTitle(FText(37));
}

// Without the IApp interface FStored is left empty and FAppDataFound is not touched.
void TFormHarbek::ReadProjectOptions()
{
    FStored = {};
    if (!FOld)
        return;
    TKvnOptionStore store(FOld);
    FStored = ReadStoredOptions(store);
    FAppDataFound = FStored.Found;
}

// The drawing decides which designations are listed, the stored options decide which are ticked.
// With nothing stored yet, a drawing using two functions and one location starts with all three
// ticked. Without a drawing both lists stay empty.
void TFormHarbek::FillOptionLists()
{
    FFunctions = {};
    FLocations = {};
    if (FDrawing)
        ReadUsedDesignations(FDrawing, FFunctions, FLocations);
    if (FAppDataFound) {
        FFunctions.CheckStored(FStored.Functions);
        FLocations.CheckStored(FStored.Locations);
    } else {
        FFunctions.SetAllChecked(true);
        FLocations.SetAllChecked(true);
    }
    ShowList(AdvListViewReferenceFunction, FFunctions);
    ShowList(AdvListViewReferenceLocation, FLocations);
}

// Row i shows Items[i]. TakeChecks relies on this, so the view must not be sorted or filtered
// without changing both methods.
void TFormHarbek::ShowList(QTreeWidget* view, const TOptionList& list)
{
    view->clear();
    for (const TOptionItem& option : list.Items) {
        auto* item = new QTreeWidgetItem(view, {option.Designation, option.Description});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, option.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

// Stops at the shorter of list and view: with three items and two rows, the third item keeps the
// tick it had.
void TFormHarbek::TakeChecks(const QTreeWidget* view, TOptionList& list)
{
    for (int i = 0; i < int(list.Items.size()) && i < view->topLevelItemCount(); ++i)
        list.Items[i].Checked = view->topLevelItem(i)->checkState(0) == Qt::Checked;
}

// Returns a copy with the current ticks. FFunctions itself stays as it was until Apply or an
// import replaces it, so an operation that fails leaves it unchanged.
TOptionList TFormHarbek::FunctionOptions() const
{
    TOptionList list = FFunctions;
    TakeChecks(AdvListViewReferenceFunction, list);
    return list;
}

TOptionList TFormHarbek::LocationOptions() const
{
    TOptionList list = FLocations;
    TakeChecks(AdvListViewReferenceLocation, list);
    return list;
}

// The item data holds the page's index among all pages, not its place in the box: if pages 1 and 4
// are divider pages, the two entries carry 1 and 4.
void TFormHarbek::FillPageDividers()
{
    ComboBoxPageDividers->clear();
    if (FDrawing) {
        const safe::IKvnPages pages(safe::IKvnDrawing(FDrawing).Get_Pages());
        const int count = pages.Get_Count();
        for (int i = 0; i < count; ++i) {
            const safe::IKvnPage page(pages.Get_Item(i));
            if (page.Get_PageFunction() == DividerPageFunction)
                ComboBoxPageDividers->addItem(
                    page.Get_Title() + QStringLiteral(" : ") + page.Get_PageNumber(), i);
        }
    }
    // The box always has an entry to select. Index -1 stands for no divider page, as 0 is a valid
    // page index.
    if (ComboBoxPageDividers->count() == 0)
        ComboBoxPageDividers->addItem(FText(24), -1);
    ComboBoxPageDividers->setCurrentIndex(0);
}

// Entry 0 is the placeholder for no header, and InsertOverview takes a header name from index 1 on
// only. Names returned by the host are added once, compared with regard to case, so "A4" and "a4"
// would both be listed. If a host call fails, the error is shown, the entries added so far remain
// and the form still opens.
void TFormHarbek::FillPageHeaders()
{
    ComboBoxPageheaders->clear();
    ComboBoxPageheaders->addItem(FText(24));
    try {
        if (FOld) {
            QVariant names;
            safe::IApp(FOld).GetPageHeaders(names);
            for (const QString& name : names.toStringList())
                if (ComboBoxPageheaders->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) <
                    0)
                    ComboBoxPageheaders->addItem(name);
        }
        // The current page's first header names its library type, even when listed already.
        if (FDocument) {
            // The steps from page to header to library type each pass a null pointer on, so a
            // document without an active page or header simply adds nothing.
            const KvnPtr<IKvnPage> active = safe::IKvnDocument(FDocument).Get_ActivePage();
            const KvnPtr<IKvnSymbol> header =
                active ? safe::IKvnPage(active).Get_PageHeader() : KvnPtr<IKvnSymbol>();
            const KvnPtr<IKvnLibType> type =
                header ? safe::IKvnSymbol(header).Get_LibType() : KvnPtr<IKvnLibType>();
            if (type)
                ComboBoxPageheaders->addItem(safe::IKvnLibType(type).Get_Name());
        }
    } catch (const std::exception&) {
        ShowError(FText(23));
    }
    ComboBoxPageheaders->setCurrentIndex(0);
}

// Row, item data and pen number are the same from 0 to 15. TColorDelegate, the saved FontColor and
// the FontPen of the overview all use the row as the pen.
void TFormHarbek::FillFontColors()
{
    ComboBoxFontColor->clear();
    // The closed box shows the chosen swatch as the item's icon; the list draws full swatches.
    for (int pen = 0; pen < 16; ++pen) {
        if (pen == 15) {
            ComboBoxFontColor->addItem(QStringLiteral("NP"), pen);
            continue;
        }
        QPixmap swatch(40, 12);
        swatch.fill(PenSwatch(pen));
        QPainter frame(&swatch);
        frame.setPen(Qt::black);
        frame.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
        // The painter must let go of the pixmap before the pixmap is copied into the icon.
        frame.end();
        ComboBoxFontColor->addItem(QIcon(swatch), QString(), pen);
    }
    ComboBoxFontColor->setIconSize(QSize(40, 12));
    ComboBoxFontColor->setCurrentIndex(0);
}

// A disabled font box doubles as the sign that no fonts are known: ReadSettings then leaves the
// font controls alone, and WriteSettings passes the state on to WriteLastUsedOptions.
void TFormHarbek::FillFonts()
{
    QStringList fonts;
    if (!ReadHostFonts(HostIniFile(FHomeDirectory), fonts)) {
        ComboBoxFonts->setEnabled(false);
        return;
    }
    ComboBoxFonts->clear();
    ComboBoxFonts->addItems(fonts);
    ComboBoxFonts->setEnabled(!fonts.isEmpty());
    if (!fonts.isEmpty())
        ComboBoxFonts->setCurrentIndex(0);
}

// The width box has one more entry than the height box, FText(33) at index 0, so a preset at index
// 2 of the heights is at index 3 of the widths.
void TFormHarbek::FillFontSizes()
{
    const QStringList presets = FontSizePresets(FLocalSeparator);
    ComboBoxFontHeight->clear();
    ComboBoxFontHeight->addItems(presets);
    ComboBoxFontWidth->clear();
    ComboBoxFontWidth->addItem(FText(33));
    ComboBoxFontWidth->addItems(presets);
}

// The first font takes no width of its own: the box goes back to entry 0 and is disabled. An index
// of -1, as after clearing the fonts, disables it too.
void TFormHarbek::ComboBoxFontsChange()
{
    if (ComboBoxFonts->currentIndex() == 0)
        ComboBoxFontWidth->setCurrentIndex(0);
    ComboBoxFontWidth->setEnabled(ComboBoxFonts->currentIndex() > 0);
}

void TFormHarbek::CheckBoxInsertOverviewSymbolClick()
{
    const bool on = CheckBoxInsertOverviewSymbol->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelSelectDividerPage, ComboBoxPageDividers,
                                                      LabelPageHeader, ComboBoxPageheaders,
                                                      GroupBoxFontOption, GroupBoxTexts})
        w->setVisible(on);
}

void TFormHarbek::ReadSettings()
{
    // The defaults are filled in before the call because ReadLastUsedOptions receives this
    // structure to change in place.
    TLastUsedOptions options;
    options.PageTitle = FText(22);
    options.FunctionText = FText(5);
    options.LocationText = FText(6);
    options.ActiveText = FText(21);
    options.PreferedDirectory = FHomeDirectory;
    options.FontHeight = NormaliseDecimal(QStringLiteral("1,8"), FLocalSeparator);
    options.FontWidth = NormaliseDecimal(QStringLiteral("1,2"), FLocalSeparator);
    const bool fonts = ComboBoxFonts->isEnabled();
    ReadLastUsedOptions(FIniFileName, options, fonts);
    CheckBoxUpdateLists->setChecked(options.UpdateLists);
    EditPageTitle->setText(options.PageTitle);
    EditFunctionAspectText->setText(options.FunctionText);
    EditLocaAspectText->setText(options.LocationText);
    EditActiveText->setText(options.ActiveText);
    FLastPreferedFormat = options.PreferedFormat;
    FLastPreferedDirectory = options.PreferedDirectory;
    const int filter = FilterIndexOfExtension(FSupportedFileTypes, FLastPreferedFormat);
    const QStringList filters = QtDialogFilters(FSupportedFileTypes);
    for (QFileDialog* dialog : {OpenDialog, SaveDialog}) {
        dialog->setDefaultSuffix(FLastPreferedFormat.toLower());
        dialog->setDirectory(FLastPreferedDirectory);
        // The filter index counts from 1: a value of 1 selects filters[0]. Zero or a value beyond
        // the list leaves the dialog's filter as it is.
        if (filter > 0 && filter <= filters.size())
            dialog->selectNameFilter(filters[filter - 1]);
    }
    if (!fonts)
        return;
    // The font list may have changed since the index was saved. With three fonts 0 to 2 are
    // accepted, while 3 or -1 leave the selection from FillFonts.
    if (options.FontUsed >= 0 && options.FontUsed < ComboBoxFonts->count())
        ComboBoxFonts->setCurrentIndex(options.FontUsed);
    // The font has to be chosen before the sizes, since choosing font 0 makes ComboBoxFontsChange
    // reset the width. On these editable boxes setCurrentText also accepts a size that is not
    // among the presets.
    ComboBoxFontHeight->setCurrentText(options.FontHeight);
    if (ComboBoxFonts->currentIndex() > 0)
        ComboBoxFontWidth->setCurrentText(options.FontWidth);
    else
        ComboBoxFontWidth->setCurrentIndex(0);
    ComboBoxFontWidth->setEnabled(ComboBoxFonts->currentIndex() > 0);
    if (options.FontColor >= 0 && options.FontColor < ComboBoxFontColor->count())
        ComboBoxFontColor->setCurrentIndex(options.FontColor);
}

void TFormHarbek::WriteSettings()
{
    TLastUsedOptions options;
    options.UpdateLists = CheckBoxUpdateLists->isChecked();
    options.PageTitle = EditPageTitle->text();
    options.FunctionText = EditFunctionAspectText->text();
    options.LocationText = EditLocaAspectText->text();
    options.ActiveText = EditActiveText->text();
    options.PreferedFormat = FLastPreferedFormat;
    options.PreferedDirectory = FLastPreferedDirectory;
    options.FontUsed = ComboBoxFonts->currentIndex();
    options.FontHeight = ComboBoxFontHeight->currentText();
    options.FontWidth = ComboBoxFontWidth->currentText();
    options.FontColor = ComboBoxFontColor->currentIndex();
    WriteLastUsedOptions(FIniFileName, options, ComboBoxFonts->isEnabled());
    // Tells the destructor that the settings are already on disk.
    FSettingsWritten = true;
}

void TFormHarbek::ShowError(const String& text)
{
    if (MessageHandler()) {
        MessageHandler()(text);
        return;
    }
    QMessageBox::critical(this, windowTitle(), text);
}

void TFormHarbek::ButtonApplyClick()
{
    // Every way out gives the buttons and the cursor back.
    PanelReferenceOptions->setEnabled(false);
    // The rest of the method runs without returning to the event loop, so the disabled buttons are
    // painted at once rather than after the work.
    PanelReferenceOptions->repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TRestore {
        TFormHarbek* Form;
        ~TRestore()
        {
            Form->AdvProgressReference->setVisible(false);
            QApplication::restoreOverrideCursor();
            Form->PanelReferenceOptions->setEnabled(true);
        }
    } restore{this};
    // The ticks are taken once, so the overview, the drawing and the stored options work from the
    // same two lists.
    const TOptionList functions = FunctionOptions();
    const TOptionList locations = LocationOptions();
    try {
        AdvProgressReference->setRange(0, 1000);
        AdvProgressReference->setValue(0);
        AdvProgressReference->setVisible(true);
        // The overview goes first: its pages and library types are no part of an undo step,
        // so the one Undo of Apply stays the visibility step.
        if (LabelOverviewSymbolAllreadyInserted->isVisible() ||
            !CheckBoxInsertOverviewSymbol->isVisibleTo(this) ||
            CheckBoxInsertOverviewSymbol->isChecked())
            InsertOverview(functions, locations);
        ApplyOptionsInHost(FDocument, functions, locations,
                           [this](std::int64_t done, std::int64_t total) {
                               // Progress in thousandths: 250 of 2000 gives 125. The product is
                               // formed in 64 bits before narrowing, and a total of zero counts as
                               // finished instead of dividing by it. Calls that give the value
                               // already shown are passed over.
                               const int value = total > 0 ? int(done * 1000 / total) : 1000;
                               if (value != AdvProgressReference->value())
                                   AdvProgressReference->setValue(value);
                           });
        if (CheckBoxUpdateLists->isChecked())
            safe::IApp(FOld).UpdateList(-1);
        safe::IKvnApplication(FApplication).Redraw();
        // The members are updated after the host calls have succeeded, and before
        // PersistProjectOptions, which writes the members and not the local lists.
        FFunctions = functions;
        FLocations = locations;
        PersistProjectOptions();
    } catch (const EOleException& e) {
        ShowError(e.Description());
        // The form stays open with the user's ticks still in the trees, so Apply can be tried
        // again.
        return;
    } catch (const Exception& e) {
        ShowError(e.Message());
        return;
    }
    WriteSettings();
    accept();
}

void TFormHarbek::InsertOverview(const TOptionList& functions, const TOptionList& locations)
{
    TOverviewSettings settings;
    settings.FontName = ComboBoxFonts->currentText();
    // With no colour selected the index is -1, which becomes pen 0.
    settings.FontPen = std::max(0, ComboBoxFontColor->currentIndex());
    settings.FontHeight = ParseFontSize(ComboBoxFontHeight->currentText());
    // A height that parses to zero or less is replaced, so the overview is not laid out with a
    // height of zero.
    if (settings.FontHeight <= 0)
        settings.FontHeight = 18;
    // Entry 0 is a caption and not a number, so it is turned into width 0 without being parsed.
    settings.FontWidth = ComboBoxFontWidth->currentIndex() == 0
                             ? 0
                             : ParseFontSize(ComboBoxFontWidth->currentText());
    settings.PageTitle = EditPageTitle->text();
    settings.ActiveText = EditActiveText->text();
    settings.FunctionText = EditFunctionAspectText->text();
    settings.LocationText = EditLocaAspectText->text();
    settings.DescriptionText = FText(7);
    TOverviewPages pages;
    if (ComboBoxPageDividers->isVisibleTo(this))
        pages.DividerPage = ComboBoxPageDividers->currentData().toInt();
    // Index 0 is the placeholder entry, whose text must not be passed on as a header name.
    if (ComboBoxPageheaders->currentIndex() >= 1)
        pages.HeaderFile = ComboBoxPageheaders->currentText();
    InsertOverviewInHost(FApplication, functions, locations, settings, pages,
                         std::int32_t(winId()));
}

// The options go into the document first, so that the copy made on the first run contains them. On
// later runs the document is just marked as unsaved, and saving it is left to the user.
void TFormHarbek::PersistProjectOptions()
{
    TKvnOptionStore store(FOld);
    WriteStoredOptions(store, FFunctions, FLocations);
    const safe::IKvnDocument document(FDocument);
    if (!FAppDataFound) {
        RenameProjectCopy();
        return;
    }
    document.Set_Saved(false);
}

void TFormHarbek::RenameProjectCopy()
{
    // The opened file stays as it was; the copy carries the options, written at once: renamed
    // only, the title named a file that did not exist.
    const safe::IKvnDocument document(FDocument);
    // The new name must be set before Save; in the other order the options would be written to the
    // opened file.
    document.SetFileName(NextFreeCopyName(document.Get_FileName()));
    document.Save();
}

// An empty string means that nothing was chosen, and both callers return on it. A handler, when
// set, gets the dialog itself and can read or change its setup.
String TFormHarbek::ChooseFile(bool save)
{
    QFileDialog& dialog = save ? *SaveDialog : *OpenDialog;
    if (FileChoice())
        return FileChoice()(save, dialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : String();
}

// For "/data/list.csv" this keeps "/data" and "CSV". WriteSettings saves both, and ReadSettings
// uses them the next time for the directory, the suffix and the filter.
void TFormHarbek::RememberFile(const String& fileName)
{
    const QFileInfo info(fileName);
    FLastPreferedDirectory = info.absolutePath();
    FLastPreferedFormat = info.suffix().toUpper();
}

void TFormHarbek::SpeedButtonImportClick()
{
    const String fileName = ChooseFile(false);
    if (fileName.isEmpty())
        return;
    // The import works on copies that carry the current ticks. They replace the members on Done
    // alone, so a missing or unreadable file leaves lists and trees as they were.
    TOptionList functions = FunctionOptions();
    TOptionList locations = LocationOptions();
    switch (ImportOptionFile(fileName, FileTypeOfName(FSupportedFileTypes, fileName), functions,
                             locations)) {
    case TOptionFileResult::Done:
        break;
    case TOptionFileResult::Missing:
        ShowError(FText(38) + u'\n' + fileName);
        return;
    case TOptionFileResult::Unreadable:
        ShowError(FText(39) + u'\n' + fileName);
        return;
    // Other results end the import without a message.
    default:
        return;
    }
    FFunctions = functions;
    FLocations = locations;
    ShowList(AdvListViewReferenceFunction, FFunctions);
    ShowList(AdvListViewReferenceLocation, FLocations);
    RememberFile(fileName);
}

void TFormHarbek::SpeedButtonExportClick()
{
    const String fileName = ChooseFile(true);
    if (fileName.isEmpty())
        return;
    // Handed to ExportOptionFile as the question about overwriting. Only Yes counts as consent;
    // No, Cancel and closing the box all give false.
    const TConfirmOverwrite confirm = [this](const String& name) {
        const String question = FText(45) + u'\n' + name;
        if (QuestionHandler())
            return QuestionHandler()(question);
        return QMessageBox::question(this, windowTitle(), question,
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) ==
               QMessageBox::Yes;
    };
    const TOptionFileResult result =
        ExportOptionFile(fileName, FileTypeOfName(FSupportedFileTypes, fileName), FunctionOptions(),
                         LocationOptions(), confirm);
    if (result == TOptionFileResult::Unwritable)
        ShowError(FText(43) + u'\n' + fileName);
    // Without a finished export the remembered directory and format stay as they were. Only
    // Unwritable has shown a message before this point.
    if (result != TOptionFileResult::Done)
        return;
    RememberFile(fileName);
}

} // namespace projectoptions
