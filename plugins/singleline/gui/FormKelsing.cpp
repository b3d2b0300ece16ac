/*
 * Runs the tool window where a start symbol, its connection point and an end symbol are picked in
 * the host program and a diagram is made from them. The constructor builds the controls, fills
 * them from stored settings and looks up a start symbol; showing the window subscribes it to
 * selection messages. Each message may change FPick, the shared record of the pick, which ShowPick
 * copies into the edits. The create button turns FPick and the controls into one request and runs
 * it under a TBusy lock. Closing hands back the draw command and writes the settings.
 */
#include "plugins/singleline/gui/FormKelsing.h"

#include "plugins/base/KvnOle.h"
#include "plugins/base/shell/FormPosition.h"
#include "plugins/base/shell/HostVersion.h"
#include "plugins/base/shell/PluginWindowLink.h"
#include "plugins/singleline/gui/SLDWalkProject.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Classes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace sld {

using namespace kvn;

namespace {

// One set of message and question boxes for all windows, built on the first call. An empty Message
// or Confirm in it means that the Qt message box is used instead.
TKelsingBoxes& Boxes()
{
    static TKelsingBoxes boxes;
    return boxes;
}

// Digits and backspace only; the other keys still reach the program through the shell.
class TDigitsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true swallows the key. Keys without text, such as the arrows, and control
    // characters pass before SpinKeyAccepted is asked: Backspace carries the text U+0008, which is
    // not printable. A printable character that SpinKeyAccepted refuses stops here.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const String text = key->text();
            if (!text.isEmpty() && text[0].isPrint() && !SpinKeyAccepted(text[0]))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The filter goes on the spin box and on the line edit inside it, so the key check holds whichever
// of the two receives the event. The range also limits setValue: with 5 to 100, a stored 2 is
// shown as 5, and 5 is what CurrentSettings reads back.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, QObject* filter)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QString::fromLatin1(name));
    spin->setRange(low, high);
    spin->installEventFilter(filter);
    for (QObject* child : spin->children())
        if (auto* edit = qobject_cast<QLineEdit*>(child))
            edit->installEventFilter(filter);
    return spin;
}

// The parent owns the new widget and deletes it, so the plain pointers kept in the form need no
// delete. The object name lets a widget be found with findChild.
template <class W> W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A symbol's reading for picking and the start search; nothing when the program has none.
std::optional<TWalkSymbol> ReadSymbol(const KvnPtr<IKvnSymbol>& symbol)
{
    if (!symbol)
        return std::nullopt;
    return TKvnWalkProject::Read(symbol);
}

// A null page gives an empty list, so callers can pass on whatever the program answered. The
// symbols keep the program's order, from index 0 to Count - 1.
std::vector<TWalkSymbol> SymbolsOf(const KvnPtr<IKvnPage>& page)
{
    std::vector<TWalkSymbol> list;
    if (!page)
        return list;
    const safe::IKvnSymbols symbols(safe::IKvnPage(page).Get_Symbols());
    for (int k = 0; k < symbols.Get_Count(); ++k)
        list.push_back(TKvnWalkProject::Read(symbols.Get_Item(k)));
    return list;
}

} // namespace

// Returns true when both fields are mapped and leaves message untouched; otherwise message gets
// the text that names what is lacking. The answer rests on two field names, asked for by the roles
// 24 and 0.
bool CheckDatabaseFieldMapping(IKvnApplication* application, const TSLDTextOf& text,
                               String& message)
{
    // Walks from the application to its preferences, to their second interface and to the database
    // setup. Any link that is null ends the walk with an empty name, which counts below as not
    // mapped.
    auto field = [&](uint8_t role) -> String {
        const KvnPtr<IKvnApplicationPreferences> preferences =
            safe::IKvnApplication(KvnPtr<IKvnApplication>(application)).Get_Preferences();
        const KvnPtr<IKvnApplicationPreferences2> second =
            preferences ? preferences.Query<IKvnApplicationPreferences2>()
                        : KvnPtr<IKvnApplicationPreferences2>();
        if (!second)
            return String();
        const KvnPtr<IKvnDatabaseSetup> setup =
            safe::IKvnApplicationPreferences2(second).Get_DatabaseSetup();
        return setup ? safe::IKvnDatabaseSetup(setup).Get_FieldName(role) : String();
    };
    String singleLine, article;
    // One try covers both calls: when the first throws, the second is not made and both names stay
    // empty, so both fields are reported as lacking.
    try {
        singleLine = field(24);
        article = field(0);
    } catch (const std::exception&) {
        // A program without database access maps nothing.
    }
    // Names are trimmed before the test, so a field name of blanks counts as not mapped.
    const String missing =
        MissingDatabaseFields(!singleLine.trimmed().isEmpty(), !article.trimmed().isEmpty(), text);
    if (missing.isEmpty())
        return true;
    message = MissingDatabaseFieldsMessage(missing, text);
    return false;
}

// The boxes are not a member of the form, so a new set also takes effect in windows that are
// already open.
void TFormKelsing::SetBoxes(TKelsingBoxes boxes)
{
    Boxes() = std::move(boxes);
}

// The order of the steps matters. SetFormTexts walks the caption table that BuildControls fills,
// and ShowSettings can select a page header or text orientation only after the boxes have their
// items. A null application is accepted: the steps that need the program check FApplication or
// FOld and are passed over.
TFormKelsing::TFormKelsing(QWidget* parent, IKvnApplication* application, TKelsingFolders folders,
                           TSLDTextOf texts)
    : QWidget(parent, Qt::Tool), FApplication(application), FFolders(std::move(folders)),
      FTexts(std::move(texts))
{
    setObjectName(QStringLiteral("FormKelsing"));
    // Closing hides the window and does not delete it, so MemoConnections and MemoData can still
    // be read after close().
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (FApplication)
        FOld = FApplication.Query<IApp>();
    // Done before FillPageHeaders, which wraps the same FOld in a TKvnOle to ask for the page
    // headers.
    if (FOld)
        safe::IApp(FOld).SetOleProject(safe::IApp(FOld).GetActiveProject());
    BuildControls();
    SetFormTexts();
    FillPageHeaders(FCmbPageheader1);
    FillPageHeaders(FCmbPageheader2);

    // The last used start is kept in the program's application data, not in the settings file.
    // Without FOld the record stays as constructed, and ReadStartSymbol decides by Stored()
    // whether to search for it.
    TStoredStart stored;
    if (FOld) {
        const safe::IApp old(FOld);
        const String section = QStringLiteral("Kelsing");
        old.ApplicationDataReadString(-1, section, QStringLiteral("LastUsedStartSymbol"), String(),
                                      stored.Symbol);
        old.ApplicationDataReadString(-1, section, QStringLiteral("LastUsedSymbolPinName"),
                                      String(), stored.PinName);
        old.ApplicationDataReadString(-1, section, QStringLiteral("LastUsedSymbolPinIndex"),
                                      String(), stored.PinIndex);
    }
    String error;
    // The settings come from three places: the program's application data through the callback,
    // the user's Kelsing.ini and the one in the program folder. A failure comes back as text in
    // error, and the window still opens with the settings returned.
    const TKelsingSettings settings = ReadKelsingSettings(
        stored,
        [this](const String& key, const String& def) {
            // Starting from the default makes the callback answer def when there is no FOld to
            // ask.
            String value = def;
            if (FOld)
                safe::IApp(FOld).ApplicationDataReadString(-1, QStringLiteral("Kelsing"), key, def,
                                                           value);
            return value;
        },
        SettingsFile(), FFolders.Program + QStringLiteral("/Kelsing.ini"), FTexts, error);
    ShowSettings(settings);
    if (!error.isEmpty())
        Message(error);
    // Runs after the settings are shown, because it ends in ShowPick, whose text changes already
    // update the create button from the state of FCheckBoxNoEnd.
    ReadStartSymbol(stored);
    setWindowTitle(Text(57));
    FTabs->setCurrentIndex(0);
    // Both updates are called outright, since Qt signals a toggle or text change only when the
    // value really changes. Settings equal to the controls' initial state would otherwise leave
    // the visibility and the button as they were built.
    UpdateFunctionOptions();
    UpdateCreateButton();
}

TFormKelsing::~TFormKelsing() = default;

// Without a text function each caption is an empty string, and the window still works.
String TFormKelsing::Text(Word id) const
{
    return FTexts ? FTexts(id) : String();
}

void TFormKelsing::Message(const String& text)
{
    if (Boxes().Message)
        Boxes().Message(text);
    else
        QMessageBox::information(this, Text(57), text);
}

// The constructor reads this path and closeEvent writes it, so both must get it from here for the
// settings to survive from one window to the next.
String TFormKelsing::SettingsFile() const
{
    return FFolders.Settings + QStringLiteral("/Kelsing.ini");
}

// Creates the widgets tab by tab, then the caption table, and connects the signals last, when the
// controls that the handlers touch exist. Everything else in the constructor that uses a control
// depends on this having run.
void TFormKelsing::BuildControls()
{
    auto* filter = new TDigitsOnly(this);
    auto* layout = new QVBoxLayout(this);
    FTabs = Named<QTabWidget>(this, "PageControl1");
    layout->addWidget(FTabs);

    // Symbol selection.
    auto* selection = Named<QWidget>(FTabs, "TabSheetSymbolSelection");
    auto* sl = new QVBoxLayout(selection);
    auto* both = Named<QGroupBox>(selection, "GroupBoxSelectStartAndEndSymbol");
    auto* bl = new QVBoxLayout(both);
    auto* start = Named<QGroupBox>(both, "GroupBoxStart");
    auto* stl = new QGridLayout(start);
    FRadioButtonStart = Named<QRadioButton>(start, "RadioButtonStart");
    FRadioButtonStart->setAutoExclusive(false);
    auto* labelSymbol1 = Named<QLabel>(start, "LabelSymbol1");
    FEditStartSymbol = Named<QLineEdit>(start, "EditStartSymbol");
    // The edits only display FPick. A request takes its symbols from FPick and not from this text,
    // so typing here would show something other than what is run.
    FEditStartSymbol->setReadOnly(true);
    auto* labelPoint = Named<QLabel>(start, "LabelconPoint");
    FEditConnectionPoint = Named<QLineEdit>(start, "EditConnectionPoint");
    FEditConnectionPoint->setReadOnly(true);
    stl->addWidget(FRadioButtonStart, 0, 0, 1, 2);
    stl->addWidget(labelSymbol1, 1, 0);
    stl->addWidget(FEditStartSymbol, 1, 1);
    stl->addWidget(labelPoint, 2, 0);
    stl->addWidget(FEditConnectionPoint, 2, 1);
    auto* end = Named<QGroupBox>(both, "GroupBoxEnd");
    auto* enl = new QGridLayout(end);
    FRadioButtonEnd = Named<QRadioButton>(end, "RadioButtonEnd");
    FRadioButtonEnd->setAutoExclusive(false);
    auto* labelSymbol2 = Named<QLabel>(end, "LabelSymbol2");
    FEditSymbolEnd = Named<QLineEdit>(end, "EditSymbolEnd");
    FEditSymbolEnd->setReadOnly(true);
    FCheckBoxNoEnd = Named<QCheckBox>(end, "CheckBoxNoEnd");
    enl->addWidget(FRadioButtonEnd, 0, 0, 1, 2);
    enl->addWidget(labelSymbol2, 1, 0);
    enl->addWidget(FEditSymbolEnd, 1, 1);
    enl->addWidget(FCheckBoxNoEnd, 2, 0, 1, 2);
    bl->addWidget(start);
    bl->addWidget(end);
    sl->addWidget(both);
    FTabs->addTab(selection, String());

    // Pages.
    auto* pagesTab = Named<QWidget>(FTabs, "TabPages");
    auto* pl = new QVBoxLayout(pagesTab);
    auto* headers = Named<QGroupBox>(pagesTab, "GroupBox2");
    auto* hl = new QVBoxLayout(headers);
    auto* headerTabs = Named<QTabWidget>(headers, "PageControlHeaders");
    auto* first = Named<QWidget>(headerTabs, "TabSheetHeader1");
    auto* fl = new QHBoxLayout(first);
    FCmbPageheader1 = Named<QComboBox>(first, "CmbPageheader1");
    auto* browse1 = Named<QPushButton>(first, "BtnBrowsePageHeader1");
    browse1->setText(QStringLiteral("..."));
    fl->addWidget(FCmbPageheader1, 1);
    fl->addWidget(browse1);
    auto* second = Named<QWidget>(headerTabs, "TabSheetHeader2");
    auto* secl = new QGridLayout(second);
    FChkWithPageHeader = Named<QCheckBox>(second, "ChkWithPageHeader");
    FCmbPageheader2 = Named<QComboBox>(second, "CmbPageheader2");
    auto* browse2 = Named<QPushButton>(second, "BtnBrowsePageHeader2");
    browse2->setText(QStringLiteral("..."));
    secl->addWidget(FChkWithPageHeader, 0, 0, 1, 2);
    secl->addWidget(FCmbPageheader2, 1, 0);
    secl->addWidget(browse2, 1, 1);
    headerTabs->addTab(first, String());
    headerTabs->addTab(second, String());
    hl->addWidget(headerTabs);
    FChkSetPageRefDes = Named<QCheckBox>(pagesTab, "ChkSetPageRefDes");
    auto* createAs = Named<QLabel>(pagesTab, "LabelCreateAs");
    // These three have the same parent, so Qt's automatic exclusion keeps at most one of them
    // checked. The three function buttons on the adjustments tab are linked in the same way
    // through refine.
    FAsNewProject = Named<QRadioButton>(pagesTab, "RadioButtonAsNewProject");
    FAsFirstPages = Named<QRadioButton>(pagesTab, "RadioButtonAsFirstPages");
    FAsLastPages = Named<QRadioButton>(pagesTab, "RadioButtonAsLastPages");
    pl->addWidget(headers);
    pl->addWidget(FChkSetPageRefDes);
    pl->addWidget(createAs);
    pl->addWidget(FAsNewProject);
    pl->addWidget(FAsFirstPages);
    pl->addWidget(FAsLastPages);
    pl->addStretch();
    FTabs->addTab(pagesTab, String());

    // Adjustments.
    auto* adjust = Named<QWidget>(FTabs, "TabAdjustments");
    auto* al = new QVBoxLayout(adjust);
    auto* refine = Named<QGroupBox>(adjust, "GroupBoxRefineTab");
    auto* rl = new QGridLayout(refine);
    auto* margins = Named<QLabel>(refine, "LabelMargins");
    FHorMargin = Spin(refine, "SpinEditHorMargin", 0, 500, filter);
    FTopMargin = Spin(refine, "SpinEditTopMargin", 0, 500, filter);
    FBottomMargin = Spin(refine, "SpinEditBottomMargin", 0, 500, filter);
    FRightMargin = Spin(refine, "SpinEditRightMargin", 0, 500, filter);
    rl->addWidget(margins, 0, 0);
    // Column 0 holds the margins label, and the four pairs of label and spin box take columns 1 to
    // 8. That makes nine columns, hence the span of 9 for the full-width rows below.
    int col = 1;
    for (const auto& [label, spin] :
         {std::pair{"l", FHorMargin}, std::pair{"m", FTopMargin}, std::pair{"n", FBottomMargin},
          std::pair{"r", FRightMargin}}) {
        rl->addWidget(new QLabel(QString::fromLatin1(label), refine), 0, col++);
        rl->addWidget(spin, 0, col++);
    }
    FNameVisible = Named<QCheckBox>(refine, "CheckBoxSymbolNameVisible");
    FTypeVisible = Named<QCheckBox>(refine, "CheckBoxSymbolTypeVisible");
    FFuncVisible = Named<QCheckBox>(refine, "CheckBoxSymbolFuncVisible");
    FFunctionAll = Named<QRadioButton>(refine, "RadioButtonFunctionAll");
    FFunctionLast = Named<QRadioButton>(refine, "RadioButtonFunctionLast");
    FFunctionCollectAndLast = Named<QRadioButton>(refine, "RadioButtonFunctionCollectAndLast");
    auto* space = Named<QLabel>(refine, "LabelMinSpaceSyms");
    FSpaceWidth = Spin(refine, "SpinEditSymbolSpaceWidth", 5, 100, filter);
    FWithCables = Named<QCheckBox>(refine, "CheckBoxWithCables");
    FWithTerminals = Named<QCheckBox>(refine, "CheckBoxWithTerminals");
    FShowPhase = Named<QCheckBox>(refine, "CheckBoxShowPhase");
    FLabelTextOrientation = Named<QLabel>(refine, "LabelTextOrientation");
    FTextOrientation = Named<QComboBox>(refine, "ComboBoxTextOrientation");
    FWordWrap = Named<QCheckBox>(refine, "CheckBoxWordWrap");
    FLabelLength = Named<QLabel>(refine, "LabelLength");
    FWrapLength = Spin(refine, "SpinEditWrapLength", 1, 500, filter);
    // Row 0 is the margins line. The six widgets take rows 1 to 6, the spacing line row 7, the
    // next three rows 8 to 10, the orientation row 11 and word wrap row 12. In a row shared by
    // several widgets only the last one advances the counter.
    int row = 1;
    for (QWidget* w :
         {static_cast<QWidget*>(FNameVisible), static_cast<QWidget*>(FTypeVisible),
          static_cast<QWidget*>(FFuncVisible), static_cast<QWidget*>(FFunctionAll),
          static_cast<QWidget*>(FFunctionLast), static_cast<QWidget*>(FFunctionCollectAndLast)})
        rl->addWidget(w, row++, 0, 1, 9);
    rl->addWidget(space, row, 0, 1, 4);
    rl->addWidget(FSpaceWidth, row++, 4, 1, 2);
    for (QWidget* w : {static_cast<QWidget*>(FWithCables), static_cast<QWidget*>(FWithTerminals),
                       static_cast<QWidget*>(FShowPhase)})
        rl->addWidget(w, row++, 0, 1, 9);
    rl->addWidget(FLabelTextOrientation, row, 0, 1, 2);
    rl->addWidget(FTextOrientation, row++, 2, 1, 4);
    rl->addWidget(FWordWrap, row, 0, 1, 2);
    rl->addWidget(FLabelLength, row, 2, 1, 2);
    rl->addWidget(FWrapLength, row++, 4, 1, 2);
    al->addWidget(refine);
    al->addStretch();
    FTabs->addTab(adjust, String());

    FButtonMakeDiagram = Named<QPushButton>(this, "ButtonMakeDiagram");
    layout->addWidget(FButtonMakeDiagram);

    // Pairs each widget with the number of its text. A new caption needs only an entry here, as
    // SetFormTexts chooses the setter from the widget's type. Widgets with the same wording share
    // a number, such as 22 for both symbol labels.
    FCaptions = {{labelSymbol1, 22},
                 {labelSymbol2, 22},
                 {both, 21},
                 {start, 82},
                 {end, 84},
                 {FRadioButtonStart, 83},
                 {FRadioButtonEnd, 83},
                 {labelPoint, 25},
                 {FCheckBoxNoEnd, 26},
                 {headers, 28},
                 {FChkWithPageHeader, 31},
                 {FChkSetPageRefDes, 32},
                 {createAs, 33},
                 {FAsNewProject, 34},
                 {FAsFirstPages, 35},
                 {FAsLastPages, 36},
                 {refine, 38},
                 {margins, 39},
                 {FNameVisible, 40},
                 {FTypeVisible, 41},
                 {FFuncVisible, 42},
                 {FFunctionAll, 43},
                 {FFunctionLast, 44},
                 {FFunctionCollectAndLast, 45},
                 {space, 46},
                 {FWithCables, 47},
                 {FWithTerminals, 48},
                 {FShowPhase, 76},
                 {FLabelTextOrientation, 49},
                 {FWordWrap, 50},
                 {FLabelLength, 51},
                 {FButtonMakeDiagram, 54}};
    // These five are plain pages of a tab widget. They have no caption of their own, so their text
    // ends up on the tab.
    FCaptions.push_back({selection, 20});
    FCaptions.push_back({pagesTab, 27});
    FCaptions.push_back({adjust, 37});
    FCaptions.push_back({first, 29});
    FCaptions.push_back({second, 30});

    // The start and end buttons lie in different group boxes, where Qt does not link them, so
    // these two handlers keep exactly one checked. With automatic exclusion off, a click on the
    // checked button clears it: clicking a checked start button checks the end button and sets
    // PickStart to false.
    connect(FRadioButtonStart, &QRadioButton::clicked, this, [this] {
        FRadioButtonEnd->setChecked(!FRadioButtonStart->isChecked());
        FPick.PickStart = FRadioButtonStart->isChecked();
    });
    connect(FRadioButtonEnd, &QRadioButton::clicked, this, [this] {
        FRadioButtonStart->setChecked(!FRadioButtonEnd->isChecked());
        FPick.PickStart = FRadioButtonStart->isChecked();
    });
    connect(FCheckBoxNoEnd, &QCheckBox::toggled, this, [this] { UpdateCreateButton(); });
    connect(FEditStartSymbol, &QLineEdit::textChanged, this, [this] { UpdateCreateButton(); });
    connect(FEditSymbolEnd, &QLineEdit::textChanged, this, [this] { UpdateCreateButton(); });
    // Once a connection point is chosen, the next pick is meant for the end symbol. setChecked
    // does not emit clicked, so the two handlers above stay silent and PickStart has to be set
    // here. ShowPick undoes this switch when it writes the edit itself.
    connect(FEditConnectionPoint, &QLineEdit::textChanged, this, [this] {
        FRadioButtonEnd->setChecked(true);
        FRadioButtonStart->setChecked(false);
        FPick.PickStart = false;
    });
    // toggled is also emitted when code changes a button, so loading settings updates the
    // visibility just as a click does.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(FFuncVisible), static_cast<QAbstractButton*>(FWordWrap),
          static_cast<QAbstractButton*>(FFunctionAll), static_cast<QAbstractButton*>(FFunctionLast),
          static_cast<QAbstractButton*>(FFunctionCollectAndLast)})
        connect(b, &QAbstractButton::toggled, this, [this] { UpdateFunctionOptions(); });
    connect(browse1, &QPushButton::clicked, this, [this] { BrowsePageHeader(FCmbPageheader1); });
    connect(browse2, &QPushButton::clicked, this, [this] { BrowsePageHeader(FCmbPageheader2); });
    connect(FButtonMakeDiagram, &QPushButton::clicked, this, [this] { ButtonMakeDiagramClick(); });
}

// Needs the entries of FCaptions and can be called again, since it replaces texts and refills the
// orientation box.
void TFormKelsing::SetFormTexts()
{
    // The type tests go from button to label to group box; push buttons, radio buttons and check
    // boxes all count as QAbstractButton. What is left is taken as a tab page. Qt puts such a page
    // into a stacked widget inside the tab widget, so the tab widget is the parent's parent.
    for (const auto& [widget, id] : FCaptions) {
        const String text = Text(id);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(text);
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget->parentWidget()->parentWidget()))
            tabs->setTabText(tabs->indexOf(widget), text);
    }
    FTextOrientation->clear();
    // The position is what the settings store as TextOrientation: 0 is Text(52) and 1 is Text(53).
    // Changing the order of the items would change the meaning of stored settings.
    FTextOrientation->addItems({Text(52), Text(53)});
    FTextOrientation->setCurrentIndex(0);
}

// Copies the settings into the controls; CurrentSettings is the way back. A setting added to one
// must be added to the other, or it is lost when the window closes.
void TFormKelsing::ShowSettings(const TKelsingSettings& s)
{
    FCheckBoxNoEnd->setChecked(s.NoEndSymbol);
    FChkWithPageHeader->setChecked(s.WithPageHeader);
    FChkSetPageRefDes->setChecked(s.SetReferenceDesignationOnPage);
    FWordWrap->setChecked(s.WordWrap);
    FWithCables->setChecked(s.WithCables);
    FWithTerminals->setChecked(s.WithTerminals);
    FNameVisible->setChecked(s.SymbolNameVisible);
    FTypeVisible->setChecked(s.SymbolTypeVisible);
    FFuncVisible->setChecked(s.SymbolFuncVisible);
    FShowPhase->setChecked(s.SymbolPhaseVisible);
    // Checking one of these unchecks its siblings, so if more than one of the three flags is set,
    // the last one wins. The same goes for the three page placement buttons below.
    FFunctionAll->setChecked(s.SymbolFuncOnAllSymbols);
    FFunctionLast->setChecked(s.SymbolFuncOnlyLastSymbols);
    FFunctionCollectAndLast->setChecked(s.SymbolFuncCollectAndSetLast);
    FAsNewProject->setChecked(s.CreateAsNewPageInNewProject);
    FAsFirstPages->setChecked(s.CreateAsFirstPage);
    FAsLastPages->setChecked(s.CreateAsLastPage);
    // The spin boxes limit what they are given: a margin of 600 is shown as 500.
    FHorMargin->setValue(s.L);
    FTopMargin->setValue(s.T);
    FBottomMargin->setValue(s.N);
    FRightMargin->setValue(s.R);
    FTextOrientation->setCurrentIndex(s.TextOrientation);
    FWrapLength->setValue(s.WordWrapLength);
    FSpaceWidth->setValue(s.MinimumSpaceBetweenSymbols);
    // The header is stored as a position in the list, and the list may have become shorter. With 3
    // items the positions 0 to 2 are valid, so a stored 3 gives -1, which selects nothing.
    FCmbPageheader1->setCurrentIndex(s.PrimaryHeader < FCmbPageheader1->count() ? s.PrimaryHeader
                                                                                : -1);
    FCmbPageheader2->setCurrentIndex(
        s.SecondaryHeader < FCmbPageheader2->count() ? s.SecondaryHeader : -1);
}

// Reads the controls as they stand, including those hidden by UpdateFunctionOptions, so a hidden
// option keeps its value through a save. The walk, the diagram run and closeEvent all get their
// settings here.
TKelsingSettings TFormKelsing::CurrentSettings() const
{
    TKelsingSettings s;
    s.NoEndSymbol = FCheckBoxNoEnd->isChecked();
    s.WithPageHeader = FChkWithPageHeader->isChecked();
    s.SetReferenceDesignationOnPage = FChkSetPageRefDes->isChecked();
    s.WordWrap = FWordWrap->isChecked();
    s.WithCables = FWithCables->isChecked();
    s.WithTerminals = FWithTerminals->isChecked();
    s.SymbolNameVisible = FNameVisible->isChecked();
    s.SymbolTypeVisible = FTypeVisible->isChecked();
    s.SymbolFuncVisible = FFuncVisible->isChecked();
    s.SymbolPhaseVisible = FShowPhase->isChecked();
    s.SymbolFuncOnAllSymbols = FFunctionAll->isChecked();
    s.SymbolFuncOnlyLastSymbols = FFunctionLast->isChecked();
    s.SymbolFuncCollectAndSetLast = FFunctionCollectAndLast->isChecked();
    s.CreateAsNewPageInNewProject = FAsNewProject->isChecked();
    s.CreateAsFirstPage = FAsFirstPages->isChecked();
    s.CreateAsLastPage = FAsLastPages->isChecked();
    s.L = FHorMargin->value();
    s.T = FTopMargin->value();
    s.N = FBottomMargin->value();
    s.R = FRightMargin->value();
    s.TextOrientation = FTextOrientation->currentIndex();
    s.WordWrapLength = FWrapLength->value();
    s.MinimumSpaceBetweenSymbols = FSpaceWidth->value();
    // A box with nothing selected has the index -1, which is stored as 0, so the stored position
    // is never negative.
    s.PrimaryHeader = std::max(0, FCmbPageheader1->currentIndex());
    s.SecondaryHeader = std::max(0, FCmbPageheader2->currentIndex());
    return s;
}

// Without an active document it returns before ShowPick and leaves the pick untouched. With one, a
// stored start is searched for on all pages of the drawing, and the default is looked for on the
// active page only when nothing is stored.
void TFormKelsing::ReadStartSymbol(const TStoredStart& stored)
{
    const KvnPtr<IKvnDocument> document =
        FApplication ? safe::IKvnApplication(FApplication).Get_ActiveDocument()
                     : KvnPtr<IKvnDocument>();
    if (!document)
        return;
    if (stored.Stored()) {
        // One inner list per page, in the drawing's order. A page without symbols still adds an
        // empty list, so positions here match the page indexes.
        std::vector<std::vector<TWalkSymbol>> pages;
        const safe::IKvnPages list(
            safe::IKvnDrawing(safe::IKvnDocument(document).Get_Drawing()).Get_Pages());
        for (int i = 0; i < list.Get_Count(); ++i)
            pages.push_back(SymbolsOf(list.Get_Item(i)));
        const quint32 handle =
            FindLastStartSymbol(pages, stored.Symbol, stored.PinIndex, stored.PinName);
        // Handle 0 means that the stored symbol was not found. The pick is filled only on success,
        // so the name, pin and handle in it belong together.
        if (handle != 0) {
            FPick.StartSymbol = stored.Symbol;
            FPick.ConnectionPoint = stored.PinName;
            FPick.StartHandle = handle;
            // The index is stored as text; toInt gives 0 for text that is not a number.
            FPick.ConnectionIndex = stored.PinIndex.toInt();
        }
    } else if (const auto found =
                   DefaultStartSymbol(SymbolsOf(safe::IKvnDocument(document).Get_ActivePage()))) {
        // The default start uses the symbol's first pin, so the index 0 and the name of Pins[0]
        // must stay in step.
        FPick.StartSymbol = found->FullName;
        FPick.StartHandle = found->Handle;
        FPick.ConnectionIndex = 0;
        FPick.ConnectionPoint = found->Pins[0].Name;
    }
    // The first click after opening picks the start symbol, whichever branch was taken above.
    FPick.PickStart = true;
    ShowPick();
}

// Copies FPick into the edits and the radio buttons. It must follow each change of FPick made in
// code, since the create button is enabled from the edits' text.
void TFormKelsing::ShowPick()
{
    // Saved before the edits are written: a new connection point text runs the handler that sets
    // PickStart to false. An unchanged text emits no signal.
    const bool pickStart = FPick.PickStart;
    FEditStartSymbol->setText(FPick.StartSymbol);
    FEditConnectionPoint->setText(FPick.ConnectionPoint);
    FEditSymbolEnd->setText(FPick.EndSymbol);
    // The edits' handlers ran; the pick decides which group is chosen.
    FPick.PickStart = pickStart;
    FRadioButtonStart->setChecked(pickStart);
    FRadioButtonEnd->setChecked(!pickStart);
}

// Rebuilds the list of one header box and tries to keep its selection. The items are added only
// after all the program calls succeeded, so after an exception the box is left empty and Text(19)
// is shown.
void TFormKelsing::FillPageHeaders(QComboBox* box)
{
    const String current = box->currentText();
    box->clear();
    try {
        QStringList names;
        // The names come from the program through TKvnOle, which may hand back no list at all,
        // hence the test of headers in the loop condition.
        if (FOld) {
            TKvnOle ole(FOld.Get());
            std::unique_ptr<TStringList> headers;
            ole.GetPageHeaders(headers);
            for (int i = 0; headers && i < headers->Count(); ++i)
                names << headers->Strings(i);
        }
        // Follows the active page to its header symbol and on to the library type's name. Any null
        // link leaves onPage empty, and PageHeaderItems then gets just the names.
        String onPage;
        if (const KvnPtr<IKvnDocument> document =
                FApplication ? safe::IKvnApplication(FApplication).Get_ActiveDocument()
                             : KvnPtr<IKvnDocument>())
            if (const KvnPtr<IKvnPage> page = safe::IKvnDocument(document).Get_ActivePage())
                if (const KvnPtr<IKvnSymbol> header = safe::IKvnPage(page).Get_PageHeader())
                    if (const KvnPtr<IKvnLibType> type = safe::IKvnSymbol(header).Get_LibType())
                        onPage = safe::IKvnLibType(type).Get_Name();
        box->addItems(PageHeaderItems(onPage, names));
    } catch (const std::exception&) {
        Message(Text(19));
    }
    // The text and not the position is restored, as the new list may be ordered differently. A
    // text no longer in the list gives -1, which selects nothing.
    box->setCurrentIndex(box->findText(current));
}

// Lets the user choose a header symbol in the program's own dialog and adds the chosen file to
// this box only. The box is unchanged when the dialog is cancelled or the program offers no menu.
void TFormKelsing::BrowsePageHeader(QComboBox* box)
{
    if (!FApplication)
        return;
    // The dialog opens in the folder of the current entry. QFileInfo gives "." for a bare file
    // name, so "Head.sym" and an empty box both fall back to the library folder from the
    // preferences, while "C:/Lib/Head.sym" opens C:/Lib.
    String folder = QFileInfo(box->currentText()).path();
    if (box->currentText().isEmpty() || folder == QStringLiteral("."))
        if (const KvnPtr<IKvnApplicationPreferences> p =
                safe::IKvnApplication(FApplication).Get_Preferences())
            folder = safe::IKvnApplicationPreferences(p).Get_LibraryFolder(1);
    const KvnPtr<IKvnSymbolMenu> menu = safe::IKvnApplication(FApplication).Get_SymbolLibraryMenu();
    if (!menu)
        return;
    TPluginWindowLink* link = TPluginWindowLink::Of(this);
    // Token 0 stands for a window without a link to the program.
    const int32_t token = link ? int32_t(link->Token()) : 0;
    String chosen;
    {
        // The program's dialog takes input; the window gets its lock back however it ends.
        if (FOld)
            safe::IApp(FOld).LockUserInterface(token, false);
        hide();
        // The destructor runs when the block is left, also by an exception from the dialog. It
        // shows the window first, so a failed relock cannot keep it hidden, and it catches
        // exceptions because one leaving a destructor ends the process. It calls the program
        // directly and leaves the count in FHostLocks alone.
        struct TRelock {
            TFormKelsing* Form;
            int32_t Token;
            ~TRelock()
            {
                // Showing the window runs showEvent again, which centres it and sets the draw
                // command once more.
                Form->show();
                try {
                    if (Form->FOld)
                        safe::IApp(Form->FOld).LockUserInterface(Token, true);
                } catch (const std::exception&) {
                    // The window is shown again either way.
                }
                Form->raise();
            }
        } relock{this, token};
        const safe::IKvnSymbolMenu dialog(menu);
        dialog.Set_InitialDir(folder);
        // Only the answer 1 takes the file name; otherwise chosen stays empty and the method
        // returns below.
        if (dialog.Execute() == 1)
            chosen = dialog.Get_Filename();
    }
    if (chosen.isEmpty())
        return;
    box->addItem(chosen);
    // findText returns the first match, so a file that was already in the list selects its earlier
    // entry.
    box->setCurrentIndex(box->findText(chosen));
}

// Takes the state from the controls each time, so any handler can call it in any order.
void TFormKelsing::UpdateCreateButton()
{
    FButtonMakeDiagram->setEnabled(CreateButtonEnabled(
        FCheckBoxNoEnd->isChecked(), FEditStartSymbol->text(), FEditSymbolEnd->text()));
}

// Each level depends on the one above. With the function text on and FFunctionLast chosen, the
// three radio buttons show but orientation and word wrap stay hidden; with FFunctionCollectAndLast
// they appear, and the length only when word wrap is checked too.
void TFormKelsing::UpdateFunctionOptions()
{
    const bool func = FFuncVisible->isChecked();
    const bool collect = func && FFunctionCollectAndLast->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(FFunctionAll), static_cast<QWidget*>(FFunctionLast),
                       static_cast<QWidget*>(FFunctionCollectAndLast)})
        w->setVisible(func);
    for (QWidget* w : {static_cast<QWidget*>(FLabelTextOrientation),
                       static_cast<QWidget*>(FTextOrientation), static_cast<QWidget*>(FWordWrap)})
        w->setVisible(collect);
    FLabelLength->setVisible(collect && FWordWrap->isChecked());
    FWrapLength->setVisible(collect && FWordWrap->isChecked());
}

// Called on each show but effective once: a second connection would handle each message twice.
// Without a link or FOld it returns before the flag is set, so the next show tries again.
void TFormKelsing::RegisterForSelection()
{
    TPluginWindowLink* link = TPluginWindowLink::Of(this);
    if (FRegistered || !link || !FOld)
        return;
    FRegistered = true;
    // Connected before the program is asked to send, so that the first message already finds its
    // handler. The number compared here must be the one passed to SendOnSelection.
    connect(link, &TPluginWindowLink::HostMessage, this, [this](std::uint32_t msg, qint64, qint64) {
        if (msg == 1025)
            SelectionChangedMessage();
    });
    safe::IApp(FOld).SendOnSelection(int32_t(link->Token()), 1025);
}

namespace {

// A document's method by name; false when the program answers none.
bool ByName(const KvnPtr<IKvnDocument>& document, const char* name, const QVariant& params,
            QVariant& result)
{
    bool handled = false;
    safe::IKvnBase(document.Query<IKvnBase>())
        .ExecuteByName(QString::fromLatin1(name), params, result, handled);
    return handled;
}

// The window's object command, forced.
void ChangeDrawCommand(const KvnPtr<IKvnDocument>& document, int command)
{
    // The answer is dropped, as is the return value of ByName: a program that does not know the
    // method keeps its command.
    QVariant result;
    ByName(document, "ChangeDrawCommand", QVariant(QVariantList{QVariant(command), QVariant(true)}),
           result);
}

} // namespace

void TFormKelsing::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred over the main window and a sixteenth of its height down.
    const TRect host = HostWindowRect();
    // A host rectangle without width leaves the window where it is. For a host at left 100, 1600
    // wide and 960 high, a window 400 wide goes to x = 100 + 800 - 200 = 700 and 60 below the
    // host's top.
    if (host.Width() > 0)
        move(host.Left + host.Width() / 2 - width() / 2, host.Top + host.Height() / 16);
    RegisterForSelection();
    if (FApplication && HostVersionAtLeast(FApplication.Get(), QStringLiteral("12.0.1.3")))
        if (const KvnPtr<IKvnDocument> d =
                safe::IKvnApplication(FApplication).Get_ActiveDocument()) {
            // Shown again (after the header dialog) it keeps the command it found first.
            QVariant found;
            // FCommandDocument doubles as the mark that a command is saved. Reading again on a
            // later show would save the tool's own command 0 and lose the user's. If the program
            // gives no answer, it stays empty and nothing is handed back.
            if (!FCommandDocument && ByName(d, "GetDrawCommand", QVariant(), found)) {
                FCommandDocument = d;
                FCommandFound = found.toInt();
            }
            // Set on each show, also when the earlier command could not be read.
            ChangeDrawCommand(d, 0);
        }
}

// Picking needs the symbol command; the window goes back to the one it had, so that a click after
// the tool draws or selects as it did before.
void TFormKelsing::HandBackDrawCommand()
{
    // The saved document is cleared before the program is called, so a second call does nothing
    // even if this one fails, and a later show can save a command afresh.
    const KvnPtr<IKvnDocument> document = std::exchange(FCommandDocument, {});
    if (!document || FCommandFound < 0)
        return;
    try {
        ChangeDrawCommand(document, FCommandFound);
    } catch (const std::exception&) {
        // The document went with the tool's run (a diagram left as a new project) or before.
    }
}

// The message's own values are ignored: the selection is asked from the program at the time of
// handling, and the active page's symbols are read anew, so the pick is judged against the page as
// it is now.
void TFormKelsing::SelectionChangedMessage()
{
    if (!FApplication)
        return;
    const KvnPtr<IKvnDocument> document = safe::IKvnApplication(FApplication).Get_ActiveDocument();
    if (!document)
        return;
    const safe::IKvnDocument d(document);
    const KvnPtr<IKvnSelectStatus> status = d.Get_SelectStatus();
    if (!status)
        return;
    const safe::IKvnSelectStatus select(status);
    // Stays 0 when no connection point is selected.
    quint32 pin = 0;
    if (const KvnPtr<IKvnConnection> c = select.Get_CurConnection())
        pin = safe::IKvnStatusPoint(KvnPtr<IKvnStatusPoint>(c)).Get_Handle();
    // SelectionChanged applies the rules of picking to FPick, and the edits are rewritten only
    // when it answers true.
    if (SelectionChanged(FPick, SymbolsOf(d.Get_ActivePage()), pin,
                         ReadSymbol(select.Get_CurSymbol())))
        ShowPick();
}

// Walks the project from the picked start without making a diagram and leaves the walk's two
// outputs in MemoConnections and MemoData. The result is the walk's own, or wrAborted when the
// project could not be bound.
int TFormKelsing::RunProjectWalk()
{
    TKvnWalkProject project(FApplication.Get());
    TCreateRequest none;
    struct TQuiet : ISLDWalkUi {
        TFormKelsing* Form;
        void ShowMessage(const String& text) override { Form->Message(text); }
        bool AskYesNo(const String& text) override
        {
            return Boxes().Confirm
                       ? Boxes().Confirm(text)
                       : QMessageBox::question(Form, Form->Text(57), text) == QMessageBox::Yes;
        }
    } ui;
    ui.Form = this;
    // Declared before the walk and so destroyed after it: the lock lasts as long as the walk
    // object, also when an exception ends it.
    const TBusy busy(this);
    TSLDWalk walk(project, ui, FTexts);
    // The start handle is given twice, as text and as a number, and both must name the same
    // symbol.
    walk.EditHandle = QString::number(FPick.StartHandle);
    walk.CurrentSymbolSelectedHandle = FPick.StartHandle;
    walk.CurrentConnectionIndex = FPick.ConnectionIndex;
    walk.EndSymbolSelectedHandle = FPick.EndHandle;
    walk.EndSymbolSelectedName = FPick.EndSymbol;
    // Of all the settings only the end symbol, cable and terminal choices reach the walk; the
    // others concern the drawing.
    const TKelsingSettings s = CurrentSettings();
    walk.NoEndSymbol = s.NoEndSymbol;
    walk.WithCables = s.WithCables;
    walk.WithTerminals = s.WithTerminals;
    const int result = project.Bound() ? walk.RunProjectWalk() : int(wrAborted);
    MemoConnections = walk.MemoOutConn;
    MemoData = walk.MemoOutData;
    return result;
}

// Packs the pick, the controls and the form's switches into one request and runs it. The local
// class carries the run's messages, questions, lock requests and progress back to this form. If
// the run does not succeed, the window stays open with its pick for another try.
void TFormKelsing::ButtonMakeDiagramClick()
{
    class TFormUi : public ISLDCreateUi {
    public:
        explicit TFormUi(TFormKelsing* form) : FForm(form) {}
        void ShowMessage(const String& text) override { FForm->Message(text); }
        bool AskYesNo(const String& text) override { return Confirm(text); }
        bool Confirm(const String& text) override
        {
            return Boxes().Confirm
                       ? Boxes().Confirm(text)
                       : QMessageBox::question(FForm, FForm->Text(57), text) == QMessageBox::Yes;
        }
        void Report(const String& text) override { FForm->Message(text); }
        // Goes through the counted LockHost, so a lock asked for by the run nests inside the one
        // TBusy holds.
        void LockHost(bool lock) override { FForm->LockHost(lock); }
        void Step(int done, int queued) override { FForm->ShowStep(done, queued); }

    private:
        TFormKelsing* FForm;
    } ui(this);

    TCreateRequest request;
    request.Settings = CurrentSettings();
    request.StartSymbol = FPick.StartSymbol;
    request.ConnectionPoint = FPick.ConnectionPoint;
    request.ConnectionIndex = FPick.ConnectionIndex;
    request.StartHandle = FPick.StartHandle;
    request.EndSymbol = FPick.EndSymbol;
    request.EndHandle = FPick.EndHandle;
    // The headers are passed as text, not as list positions, so the run does not depend on how the
    // boxes are filled.
    request.PrimaryHeaderText = FCmbPageheader1->currentText();
    request.SecondaryHeaderText = FCmbPageheader2->currentText();
    // These five switches have no control in the window; they are taken from the form as they were
    // set on it.
    request.ShowWarnings = ShowWarnings;
    request.SplitByCabinets = SplitByCabinets;
    request.SplitByPage = SplitByPage;
    request.MoveInSymbols = MoveInSymbols;
    request.VisualShowCabinets = VisualShowCabinets;

    const TBusy busy(this);
    TSLDCreateRun run(FApplication.Get(), FTexts, ui);
    const bool done = run.Run(request);
    // Copied whether or not the run succeeded, so the lists can be looked at after a failure too.
    MemoConnections = run.OutConnections;
    MemoData = run.OutData;
    // The close waits for the event loop, by which time this method has returned and TBusy has
    // removed its note and lock. closeEvent may then show a message without the note blocking it.
    // The timer is tied to the form and does nothing if the form is gone.
    if (done)
        QTimer::singleShot(0, this, [this] { close(); });
}

// While a walk or a run works, an application-modal note blocks input to the program and the
// window (a document switch or an edit would move the work to another project), and the
// program's user interface is locked for the window; both go however the work ends.
TFormKelsing::TBusy::TBusy(TFormKelsing* form) : FForm(form)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FForm->LockHost(true);
    // Minimum and maximum are both 0, which Qt shows as a moving bar without a percentage, since
    // the amount of work is not known in advance. With a minimum duration of 0 the note is not
    // delayed, and without a cancel button the user has none to press.
    FForm->FNote = new QProgressDialog(FForm->Text(57), String(), 0, 0, FForm);
    FForm->FNote->setObjectName(QStringLiteral("BusyNote"));
    FForm->FNote->setWindowModality(Qt::ApplicationModal);
    FForm->FNote->setMinimumDuration(0);
    FForm->FNote->setCancelButton(nullptr);
    FForm->FNote->show();
}

TFormKelsing::TBusy::~TBusy()
{
    // Undoes the constructor: the note goes first, ending its hold on input, then the lock, then
    // the cursor. A failing unlock is caught, so the cursor is restored in any case and no
    // exception leaves the destructor.
    delete FForm->FNote.data();
    try {
        FForm->LockHost(false);
    } catch (const std::exception&) {
        // The program went; nothing is locked any more.
    }
    QApplication::restoreOverrideCursor();
}

// Step 3 with 10 queued shows the window title and below it "3 / 10". The note is tested because a
// step may be reported when none is up.
void TFormKelsing::ShowStep(int done, int queued)
{
    if (FNote)
        FNote->setLabelText(Text(57) + QStringLiteral("\n%1 / %2").arg(done).arg(queued));
    // The program stays responsive between the steps; the note keeps its input away.
    QCoreApplication::processEvents();
}

// Counts the locks so that only the outermost pair reaches the program. For lock, lock, unlock,
// unlock the count goes 1, 2, 1, 0, and the program is called at the first and the last. An unlock
// without a lock is ignored, so the count never drops below 0.
void TFormKelsing::LockHost(bool lock)
{
    TPluginWindowLink* link = TPluginWindowLink::Of(this);
    if (!FOld || !link)
        return;
    // Nested locks (a page header put on while the run holds the lock) keep the outer one.
    if (lock && FHostLocks++ == 0)
        safe::IApp(FOld).LockUserInterface(int32_t(link->Token()), true);
    else if (!lock && FHostLocks > 0 && --FHostLocks == 0)
        safe::IApp(FOld).LockUserInterface(int32_t(link->Token()), false);
}

// The draw command goes back before anything is shown. A failed write is reported, but the window
// closes all the same.
void TFormKelsing::closeEvent(QCloseEvent* event)
{
    HandBackDrawCommand();
    String error;
    if (!WriteKelsingSettings(CurrentSettings(), SettingsFile(), FTexts, error))
        Message(error);
    QWidget::closeEvent(event);
}

} // namespace sld
