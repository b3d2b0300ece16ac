/*
 * Builds the article pickers on the form's component and panel pages and keeps their lists,
 * pictures and chosen article numbers in step with the database. A choice in one list queries the
 * data module, refills the list below and runs that list's handler in turn, until the last one
 * stores the article in the form's GlobalAccess. The data module holds one current result, so rows
 * are copied out before a further statement is opened. Install hooks the pickers into the form;
 * InitPickers then has to fill the lists before there is anything to choose from.
 */
#include "ModulePickers.h"
#include "PanelView.h"

#include "PanelWidgets.h"

#include "FormRename.h"
#include "FormSetting.h"
#include "FormTessaro.h"
#include "RecordSelection.h"

#include "plugins/panel/core/PanelDialogRules.h"
#include "plugins/panel/core/PanelPlacement.h"
#include "plugins/panel/core/PanelText.h"

#include "platform/rtl/IniFiles.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace panel {

namespace {

const String CrLf = QStringLiteral("\r\n");

// One runner shared by the whole program, created at the first call and therefore ready however
// early it is set. While it is empty, RunSelectFromDB runs the dialog itself.
TSelectionRunner& SelectionRunner()
{
    static TSelectionRunner runner;
    return runner;
}

// The name is more than a label: PickerOf finds the picker a list belongs to by comparing object
// names, so two lists must not share one. Not being editable, a list can only show one of its
// entries or nothing.
QComboBox* List(QWidget* parent, const String& name)
{
    auto* c = NamedWidget<QComboBox>(parent, name);
    c->setEditable(false);
    c->setMaxVisibleItems(20);
    c->setMinimumWidth(160);
    return c;
}

// The faulty article's picture: a red cross.
QPixmap BadPicture()
{
    QImage img(36, 36, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(QPen(Qt::red, 4));
    p.drawLine(4, 4, 32, 32);
    p.drawLine(32, 4, 4, 32);
    return QPixmap::fromImage(img);
}

// Tells whether there is an article to look for: blank text and NotFoundText both count as none.
// The text itself is not changed, so callers trim it again before they search.
bool UsableEan(const String& ean)
{
    const String t = ean.trimmed();
    return !t.isEmpty() && t != NotFoundText;
}

// Rows of the current result by four-letter codes, copied before the next statement replaces
// them.
std::vector<QStringList> CopyRows(TDataModule1& dm, const QStringList& codes)
{
    // Values stand in the order of the codes asked for, so row.at(0) is the first code. The walk
    // starts at the first row wherever the cursor stood, and leaves it at the end; an empty result
    // gives an empty list.
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(dm.RecordCount()));
    for (dm.First(); !dm.Eof(); dm.Next()) {
        QStringList row;
        for (const String& c : codes)
            row << dm.GetModuleField(c);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Keeps the order of first appearance and compares case-sensitively, so "abb" and "ABB" would stay
// two entries.
void AddUnique(QStringList& list, const String& text)
{
    if (!list.contains(text))
        list << text;
}

// Replaces the entries and selects one. The index is set even for -1, because Qt selects the first
// entry by itself when an empty list gets its items. No handler runs from here, so callers
// continue the cascade themselves.
void Fill(QComboBox* combo, const QStringList& items, int chosen)
{
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(items.isEmpty() ? -1 : chosen);
}

} // namespace

// Takes the place of the dialog's own exec for each selection from then on; handing over an empty
// runner brings exec back.
void SetSelectionRunner(TSelectionRunner runner)
{
    SelectionRunner() = std::move(runner);
}

// Returns the form's pickers, creating them at the first call. The constructor makes the form the
// QObject parent, so the next call finds the same object among the children, and the form deletes
// it.
TModulePickers& TModulePickers::Of(TFormTessaro& form)
{
    // Without its own meta object the type alone would match any child.
    for (QObject* child : form.children())
        if (auto* pickers = dynamic_cast<TModulePickers*>(child))
            return *pickers;
    return *new TModulePickers(form);
}

// Sets the hooks through which the form reaches the pickers and the settings dialog. They are
// shared by the class, not kept per form, so each lambda works on the form it is handed and asks
// for its groups at the time of the call.
void TModulePickers::Install()
{
    TFormTessaroSeams& seams = TFormTessaro::Seams();
    seams.InitPickers = [](TFormTessaro& form) { Of(form).InitPickers(form.GroupsInUse()); };
    seams.RunSettings = [](TFormTessaro& form) { return RunFormSetting(form); };
}

// Creates the widgets but leaves the lists empty; the entries come with InitPickers. The report's
// menu action is looked up by name, and a form without it simply gets no connection.
TModulePickers::TModulePickers(TFormTessaro& form) : QObject(&form), FForm(form)
{
    setObjectName(QStringLiteral("ModulePickers"));
    BuildComponentsPage();
    BuildPanelPage();
    if (auto* report =
            form.findChild<QAction*>(QStringLiteral("MenuItemRepportMissingComponents"))) {
        report->setEnabled(true);
        connect(report, &QAction::triggered, this, [this] { ShowMissingComponentsReport(); });
    }
}

// Builds one block per picker in the grid: picker i takes rows 2i and 2i+1, with its picture
// spanning both. The third, i = 2, has its lists in row 4 and its description in row 5. The form
// must already have the page, with a box layout on it.
void TModulePickers::BuildComponentsPage()
{
    auto* page = FForm.findChild<QWidget*>(QStringLiteral("TabSheetComponents"));
    auto* group = NamedWidget<QWidget>(page, QStringLiteral("PanelPickers"));
    auto* grid = new QGridLayout(group);
    // Numbers, not positions: 9 is the extras picker and sits at index 3. Code that starts from a
    // number goes through PickerByNumber instead of indexing FPickers.
    const std::array<int, 4> numbers = {1, 2, 3, 9};
    for (size_t i = 0; i < numbers.size(); ++i) {
        TPicker& p = FPickers[i];
        // Set before anything else, since the object names and the choice of lists below depend on
        // IsExtra.
        p.Number = numbers[i];
        const String n =
            p.IsExtra() ? QStringLiteral("Extra") : QStringLiteral("R%1").arg(p.Number);
        auto* column = new QWidget(group);
        // Pictures are centred in a column 60 pixels wide; a module picture is 90 high.
        column->setFixedWidth(60);
        column->setMinimumHeight(92);
        p.Image = NamedWidget<QLabel>(column, QStringLiteral("Image") + n);
        p.ImageBad =
            NamedWidget<QLabel>(column, QStringLiteral("Image") + n + QStringLiteral("Bad"));
        p.ImageBad->setPixmap(BadPicture());
        p.ImageBad->adjustSize();
        // Centres the cross: 12 pixels left, 36 of picture and 12 right fill the column's 60.
        p.ImageBad->move(12, 12);
        p.ImageBad->hide();
        const int row = static_cast<int>(i) * 2;
        grid->addWidget(column, row, 0, 2, 1);
        auto* lists = new QHBoxLayout;
        p.CompF = List(group, QStringLiteral("ComboBox") + n + QStringLiteral("CompF"));
        p.Manufactore = List(group, QStringLiteral("ComboBox") + n + QStringLiteral("Manufactore"));
        lists->addWidget(p.CompF);
        lists->addWidget(p.Manufactore);
        // Extras are chosen by function, manufacturer and description alone. Code that walks a
        // picker's lists therefore has to check these two for null.
        if (!p.IsExtra()) {
            p.Phases = List(group, QStringLiteral("ComboBox") + n + QStringLiteral("Phases"));
            p.Amp = List(group, QStringLiteral("ComboBox") + n + QStringLiteral("Amp"));
            p.Phases->setMinimumWidth(60);
            p.Amp->setMinimumWidth(60);
            lists->addWidget(p.Phases);
            lists->addWidget(p.Amp);
        }
        grid->addLayout(lists, row, 1);
        auto* second = new QHBoxLayout;
        p.Description = List(group, QStringLiteral("ComboBox") + n + QStringLiteral("Description"));
        second->addWidget(p.Description, 1);
        auto* db =
            NamedWidget<QPushButton>(group, QStringLiteral("Button") + n + QStringLiteral("DB"));
        db->setText(QStringLiteral("DB"));
        second->addWidget(db);
        grid->addLayout(second, row + 1, 1);
        const int number = p.Number;
        connect(db, &QPushButton::clicked, this, [this, number] {
            if (number == 9)
                ButtonExtraDBClick();
            else
                ButtonRDBClick(number);
        });
        // The user's choice runs the level's handler.
        const std::array<std::pair<QComboBox*, void (TModulePickers::*)(QComboBox*)>, 5> levels = {
            {{p.CompF, &TModulePickers::ComboBoxR1CompFChange},
             {p.Manufactore, &TModulePickers::ComboBoxR1ManufactoreChange},
             {p.Phases, &TModulePickers::ComboBoxR1PhasesChange},
             {p.Amp, &TModulePickers::ComboBoxR1AmpChange},
             {p.Description, &TModulePickers::ComboBoxR1DescriptionChange}}};
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // filling the lists in code cannot set off the cascade a second time. The lambda takes
        // copies under new names because structured bindings cannot be captured directly before
        // C++20.
        for (const auto& [combo, handler] : levels)
            if (combo)
                connect(combo, &QComboBox::activated, this,
                        [this, c = combo, h = handler] { (this->*h)(c); });
    }
    auto* layout = qobject_cast<QBoxLayout*>(page->layout());
    layout->insertWidget(0, group);
}

// Puts the maker row, the panel tabs and the placement buttons at the top of the page, above
// whatever its layout already holds. The order of the tabs is the order of the project's Panels,
// and the other methods use one index for both.
void TModulePickers::BuildPanelPage()
{
    auto* page = FForm.findChild<QWidget*>(QStringLiteral("TabSheetPanel"));
    // The panel view below has the page's layout already; the pickers go above it.
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    // Remembered before a layout is made, because only a page that had none gets the stretch at
    // the end that pushes the pickers up.
    const bool withView = layout != nullptr;
    if (!layout)
        layout = new QVBoxLayout(page);
    // Counts the insert position, so the three parts land at 0, 1 and 2 and what was there before
    // moves down.
    int at = 0;
    auto* row = new QHBoxLayout;
    FPanelManufactor = List(page, QStringLiteral("ComboBoxPanelManufactor"));
    FPanelModules = List(page, QStringLiteral("ComboBoxPanelModules"));
    FPanelModules->setMinimumWidth(60);
    FPanelDescription = List(page, QStringLiteral("ComboBoxPanelDescription"));
    auto* add = NamedWidget<QPushButton>(page, QStringLiteral("ButtonPanelAdd"));
    add->setText(QStringLiteral("Add"));
    auto* db = NamedWidget<QPushButton>(page, QStringLiteral("ButtonPanelDB"));
    db->setText(QStringLiteral("DB"));
    row->addWidget(FPanelManufactor);
    row->addWidget(FPanelModules);
    row->addWidget(FPanelDescription, 1);
    row->addWidget(add);
    row->addWidget(db);
    layout->insertLayout(at++, row);
    FTabSetPanel = NamedWidget<QTabBar>(page, QStringLiteral("TabSetPanel"));
    FTabSetPanel->setShape(QTabBar::RoundedSouth);
    FTabSetPanel->setExpanding(false);
    OwnRightClicks(FTabSetPanel);
    layout->insertWidget(at++, FTabSetPanel);
    auto* corners = NamedWidget<QGroupBox>(page, QStringLiteral("GroupBoxAutoplacement"));
    auto* cornerRow = new QHBoxLayout(corners);
    // The position plus one is the direction handed to AutoPlaceModules: 1 up left, 2 up right, 3
    // down left, 4 down right. Names and marks must keep the same order.
    static const char* const cornerNames[] = {"SpeedButtonFromUpLeft", "SpeedButtonFromUpRight",
                                              "SpeedButtonFromDownLeft",
                                              "SpeedButtonFromDownRight"};
    // The last two are not in code point order, since down left is U+2199 and down right U+2198.
    // They lie outside Latin-1, hence fromUtf8 for the marks where the names use fromLatin1.
    static const char* const cornerMarks[] = {"\u2196", "\u2197", "\u2199", "\u2198"};
    for (int d = 1; d <= 4; ++d) {
        auto* b = NamedWidget<QToolButton>(corners, QString::fromLatin1(cornerNames[d - 1]));
        b->setText(QString::fromUtf8(cornerMarks[d - 1]));
        // There is no panel to place on yet; UpdateAutoPlacementButtons enables the buttons later.
        b->setEnabled(false);
        cornerRow->addWidget(b);
        FAutoPlaceButtons.push_back(b);
        connect(b, &QToolButton::clicked, this, [this, d] { AutoPlaceModules(d); });
    }
    cornerRow->addStretch(1);
    layout->insertWidget(at++, corners);
    if (!withView)
        layout->addStretch(1);
    // Unlike activated on the lists, this signal also comes when code changes the tab, including
    // when the first tab is added. Whatever the slot reads must be in place before a tab is added
    // or selected.
    connect(FTabSetPanel, &QTabBar::currentChanged, this, [this] {
        if (FForm.PanelView())
            FForm.PanelView()->TabSetPanelChange();
        UpdateAutoPlacementButtons(-1);
    });
    connect(FPanelManufactor, &QComboBox::activated, this,
            [this] { ComboBoxPanelManufactorChange(); });
    connect(FPanelModules, &QComboBox::activated, this, [this] { ComboBoxPanelModulesChange(); });
    connect(FPanelDescription, &QComboBox::activated, this,
            [this] { ComboBoxPanelDescriptionChange(); });
    connect(add, &QPushButton::clicked, this, [this] { ButtonPanelAddClick(); });
    // Brings double clicks and right clicks on the tabs to eventFilter, which opens the rename
    // dialog.
    FTabSetPanel->installEventFilter(this);
    connect(db, &QPushButton::clicked, this, [this] { ButtonPanelDBClick(); });
}

// Finds the picker that owns a list, by object name and not by address. A null sender or a foreign
// list gives null, and the handlers then do nothing; the lists an extras picker lacks are skipped.
TModulePickers::TPicker* TModulePickers::PickerOf(const QComboBox* sender)
{
    for (TPicker& p : FPickers)
        for (const QComboBox* c : {p.CompF, p.Manufactore, p.Phases, p.Amp, p.Description})
            if (c && sender && c->objectName() == sender->objectName())
                return &p;
    return nullptr;
}

// The pointer leads into FPickers and stays good as long as this object lives. An unknown number
// gives null.
TModulePickers::TPicker* TModulePickers::PickerByNumber(int number)
{
    for (TPicker& p : FPickers)
        if (p.Number == number)
            return &p;
    return nullptr;
}

// Reads the mark that SetFaulty left at the last choice and checks nothing anew. A number without
// a picker counts as not faulty.
bool TModulePickers::IsFaulty(int picker) const
{
    for (const TPicker& p : FPickers)
        if (p.Number == picker)
            return p.Faulty;
    return false;
}

// Made afresh for each statement, so a change of options or language takes effect with the next
// query. It is given the same "all" text that heads the manufacturer lists.
TPickerQueries TModulePickers::Queries() const
{
    return TPickerQueries(*FForm.DM(), *FForm.Options(), AllText());
}

String TModulePickers::AllText() const
{
    return FForm.GetLanguageText(62);
}

// Replaces the data module's current result, so values still needed from the old one must be read
// first. Callers give up on false and leave their lists as far as they had got.
bool TModulePickers::Open(const TStatement& statement)
{
    return FForm.DM()->OpenQuery(statement);
}

void TModulePickers::Say(const String& text)
{
    FForm.ShowMessageReady(text);
}

// Turns the text shown into the key the queries take. The list shows functions translated and
// without the extras' marker: with a marker "#" and "Clock" shown, "#Clock" is looked up together
// with the entry's index. With nothing chosen the index is -1.
String TModulePickers::ChosenFunction(const TPicker& p) const
{
    const String shown = p.CompF->currentText();
    // The extras' functions carry their marker in the database.
    return FForm.GetCompFunctionKey(p.IsExtra() ? FForm.Options()->DefineExtras + shown : shown,
                                    p.CompF->currentIndex());
}

// Case-sensitive search for the whole text. Empty and unknown texts both give 0, so the result
// does not tell whether the text was found.
int TModulePickers::IndexOfComboText(QComboBox* combo, const String& text)
{
    if (text.isEmpty())
        return 0;
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return i < 0 ? 0 : i;
}

// Empties a picker from one level down: 1 function, 2 manufacturer, 3 phases, 4 amps. Level 3
// clears phases, amps and description and keeps the two above. The description hangs on all the
// others and goes in each case; a level below 1 counts as 1.
void TModulePickers::ClearPickerCombos(int picker, int level)
{
    TPicker* p = PickerByNumber(picker);
    if (!p)
        return;
    const std::array<QComboBox*, 4> lists = {p->CompF, p->Manufactore, p->Phases, p->Amp};
    for (int l = std::max(1, level); l <= 4; ++l)
        if (QComboBox* c = lists[static_cast<size_t>(l - 1)])
            c->clear();
    p->Description->clear();
}

// ---- Start-up ----------------------------------------------------------------------------------

void TModulePickers::InitPickers(bool groupsInUse)
{
    // The order of the steps matters: the picture keys must be settled before the first article is
    // chosen, because taking an article looks up its picture with them. If the functions, the
    // panel makers or the extras cannot be read, the remaining steps are left out.
    TConfigOption& o = *FForm.Options();
    TDataModule1& dm = *FForm.DM();
    // 1.
    for (const TPicker& p : FPickers)
        ClearPickerCombos(p.Number, 1);
    // These lists run parallel to the function entries of the pickers, so they are emptied along
    // with them.
    FForm.HelpStrListComp().clear();
    FForm.HelpStrListXtra().clear();
    FSpecificFileNames.clear();
    // 2.
    if (!Open(Queries().Functions()))
        return;
    QStringList moduleTexts, extraTexts;
    for (const QStringList& row : CopyRows(dm, {QStringLiteral("FCOM")})) {
        String function = row.at(0);
        // The check for an empty marker is needed because startsWith is true for an empty text;
        // without it all functions would count as extras.
        const bool isExtra = !o.DefineExtras.isEmpty() && function.startsWith(o.DefineExtras);
        if (isExtra)
            function = function.mid(o.DefineExtras.size());
        if (groupsInUse) {
            FSpecificFileNames << function;
        } else {
            // Without groups a function has one key per number and half number: "RCD" gives RCD_1,
            // RCD_1.5 and so on to RCD_9.5, 18 keys in all.
            for (int n = 1; n <= 9; ++n)
                FSpecificFileNames << function + u'_' + QString::number(n)
                                   << function + u'_' + QString::number(n) + QStringLiteral(".5");
        }
        // The untranslated function and its shown text are added in the same pass, so entry i of
        // the list belongs to entry i of the help list. Sorting one alone would break that link.
        const String shown = FForm.TranslateDBText(function);
        if (isExtra) {
            FForm.HelpStrListXtra() << function;
            extraTexts << shown;
        } else {
            FForm.HelpStrListComp() << function;
            moduleTexts << shown;
        }
    }
    // Filled without a selection on purpose: the steps below read a current index under 0 as "no
    // article found yet" and then fall back to the first entries.
    for (TPicker& p : FPickers)
        Fill(p.CompF, p.IsExtra() ? extraTexts : moduleTexts, -1);
    // 3.
    if (!(groupsInUse && dm.LoadGroupImages(FSpecificFileNames))) {
        // Reached when no groups are in use or their pictures could not be loaded; without groups
        // the loading is not even tried. The key list is replaced by the resolved one, which
        // FindModulePicture uses from here on.
        TMemIniFile ini(FForm.SettingsFile());
        FSpecificFileNames = ResolvePictureKeys(
            ini, FSpecificFileNames, FForm.ProgramFolder(), o.PathToImages,
            [this](const String& m) { Say(m); },
            [this](int id) { return FForm.GetLanguageText(id); });
    }
    // 4.
    const std::array<const String*, 3> lastUsed = {&o.LastUsedR1, &o.LastUsedR2, &o.LastUsedR3};
    // The picker's number runs from 1, the array from 0, so picker 3 takes the article at index 2.
    for (int n = 1; n <= 3; ++n)
        SelectLastUsedModule(n, dm.BuildModuleQuery(String()),
                             *lastUsed[static_cast<size_t>(n - 1)]);
    // 5.
    if (!Open(Queries().PanelManufacturers()))
        return;
    QStringList makers;
    for (const QStringList& row : CopyRows(dm, {QStringLiteral("FMAN")}))
        makers << row.at(0);
    Fill(FPanelManufactor, makers, -1);
    // 6.
    const bool wanted = UsableEan(o.LastUsedExtra);
    // With an article to look for the statement is narrowed to it; otherwise all extras are opened
    // and the fallback below picks the first.
    const TStatement extras = dm.BuildModuleQuery(QStringLiteral("LIKE"));
    if (!Open(wanted ? Queries().WithEan(extras, o.LastUsedExtra.trimmed()) : extras))
        return;
    // Can be dereferenced unchecked, since the constructor has given one picker the number 9.
    TPicker& extra = *PickerByNumber(9);
    if (wanted && dm.Locate(o.Field(TFieldRole::EAN), o.LastUsedExtra.trimmed()))
        FillPickerFromRecord(9);
    // Still no function chosen means the last extra was missing or not found, so the first
    // function is taken, provided there is one.
    if (extra.CompF->currentIndex() < 0 && extra.CompF->count() > 0) {
        extra.CompF->setCurrentIndex(0);
        ComboBoxR1CompFChange(extra.CompF);
        if (extra.Manufactore->count() > 0) {
            extra.Manufactore->setCurrentIndex(0);
            ComboBoxR1ManufactoreChange(extra.Manufactore);
        }
    }
    // 7.
    SelectPanelByEAN(o.LastUsedPanel);
}

// Shows the article with this number in a picker, both at start-up and after a choice in the
// selection dialog. The statement is the module query to narrow down; it is not opened when there
// is no number to look for.
void TModulePickers::SelectLastUsedModule(int picker, const TStatement& statement,
                                          const String& ean)
{
    TPicker* p = PickerByNumber(picker);
    TDataModule1& dm = *FForm.DM();
    if (!p)
        return;
    // Only the row sought is fetched, the same row the whole statement would locate; without
    // an article to look for, the lists below choose their first entries from statements of
    // their own.
    const bool wanted = UsableEan(ean);
    if (wanted && !Open(Queries().WithEan(statement, ean.trimmed())))
        return;
    if (wanted && dm.Locate(FForm.Options()->Field(TFieldRole::EAN), ean.trimmed()))
        FillPickerFromRecord(picker);
    // A function is chosen, either from the record just found or from earlier. So an unknown
    // article leaves a picker that already shows something as it was.
    if (p->CompF->currentIndex() >= 0)
        return;
    const std::array<std::pair<QComboBox*, void (TModulePickers::*)(QComboBox*)>, 4> levels = {
        {{p->CompF, &TModulePickers::ComboBoxR1CompFChange},
         {p->Manufactore, &TModulePickers::ComboBoxR1ManufactoreChange},
         {p->Phases, &TModulePickers::ComboBoxR1PhasesChange},
         {p->Amp, &TModulePickers::ComboBoxR1AmpChange}}};
    // From the top down, because each handler fills the lists after its own. Whether a list has
    // entries is asked when its turn comes, not when the array is built.
    for (const auto& [combo, handler] : levels) {
        if (!combo || combo->count() == 0)
            continue;
        combo->setCurrentIndex(0);
        (this->*handler)(combo);
    }
}

// Expects the data module's cursor on the record to show, and does nothing at the end of the
// result. The lists are then led to that record as if the user had chosen level by level.
void TModulePickers::FillPickerFromRecord(int picker)
{
    TPicker* p = PickerByNumber(picker);
    TDataModule1& dm = *FForm.DM();
    if (!p || dm.Eof())
        return;
    // Every handler below runs new statements: the row is read first.
    String function = dm.GetModuleField(QStringLiteral("FCOM"));
    const String manufacturer = dm.GetModuleField(QStringLiteral("FMAN"));
    const String phases = dm.GetModuleField(QStringLiteral("FPHA"));
    const String amps = dm.GetModuleField(QStringLiteral("FAMP"));
    const String description = DescriptionText(dm.GetModuleField(QStringLiteral("FPTY")),
                                               dm.GetModuleField(QStringLiteral("FDES")));
    // The function list shows extras without their marker, so it has to go before the text can be
    // found there.
    if (p->IsExtra()) {
        const String& marker = FForm.Options()->DefineExtras;
        if (const int at = marker.isEmpty() ? -1 : function.indexOf(marker); at >= 0)
            function.remove(at, marker.size());
    }
    // Each text is selected only after the handler above it has refilled its list; an earlier
    // selection would be wiped out by that refill. The handlers are called by hand because
    // selecting in code does not trigger them.
    TFormTessaro::SelectComboItem(p->CompF, FForm.TranslateDBText(function));
    ComboBoxR1CompFChange(p->CompF);
    p->CompF->update();
    TFormTessaro::SelectComboItem(p->Manufactore, manufacturer);
    ComboBoxR1ManufactoreChange(p->Manufactore);
    if (!p->IsExtra()) {
        TFormTessaro::SelectComboItem(p->Phases, phases);
        ComboBoxR1PhasesChange(p->Phases);
        TFormTessaro::SelectComboItem(p->Amp, amps);
        ComboBoxR1AmpChange(p->Amp);
    }
    // The handlers above have already taken the first article of the list. This last step replaces
    // it with the record's own article.
    TFormTessaro::SelectComboItem(p->Description, description);
    ComboBoxR1DescriptionChange(p->Description);
}

// ---- Cascade of the module and extras pickers ---------------------------------------------------

void TModulePickers::ComboBoxR1CompFChange(QComboBox* sender)
{
    // Serves each picker despite the R1 in its name: the sender decides which one. The same holds
    // for the four handlers that follow.
    TPicker* p = PickerOf(sender);
    if (!p)
        return;
    p->Manufactore->clear();
    if (!Open(Queries().Manufacturers(ChosenFunction(*p))))
        return;
    TDataModule1& dm = *FForm.DM();
    // Nothing is offered under this function, so the levels below must not keep entries of the
    // previous one.
    if (dm.RecordCount() == 0) {
        ClearPickerCombos(p->Number, 2);
        return;
    }
    // The "all" text heads the list and is the one selected, so a new function starts with the
    // articles of all manufacturers.
    QStringList makers{AllText()};
    for (const QStringList& row : CopyRows(dm, {QStringLiteral("FMAN")}))
        AddUnique(makers, row.at(0));
    Fill(p->Manufactore, makers, 0);
    ComboBoxR1ManufactoreChange(p->Manufactore);
}

void TModulePickers::ComboBoxR1ManufactoreChange(QComboBox* sender)
{
    // The paths part here: an extra goes straight on to its descriptions, a module to its phases.
    TPicker* p = PickerOf(sender);
    if (!p)
        return;
    TDataModule1& dm = *FForm.DM();
    const String function = ChosenFunction(*p);
    const String manufacturer = p->Manufactore->currentText();
    if (p->IsExtra()) {
        p->Description->clear();
        // The null pointers stand for the phases and amps, for which an extras picker has no
        // lists.
        if (!Open(Queries().Descriptions(function, manufacturer, nullptr, nullptr)))
            return;
        if (dm.RecordCount() == 0)
            return;
        QStringList texts;
        for (const QStringList& row :
             CopyRows(dm, {QStringLiteral("FPTY"), QStringLiteral("FDES")}))
            AddUnique(texts, DescriptionText(row.at(0), row.at(1)));
        Fill(p->Description, texts, 0);
        ComboBoxR1DescriptionChange(p->Description);
        return;
    }
    p->Image->setEnabled(true);
    // Read before the list is cleared, so that the user's phases survive a change of manufacturer
    // where the new one offers them too. During start-up nothing is kept and the first entry is
    // taken.
    const String before = FForm.IsStartingUp() ? String() : p->Phases->currentText();
    p->Phases->clear();
    if (!Open(Queries().Phases(function, manufacturer)))
        return;
    if (dm.RecordCount() == 0) {
        ClearPickerCombos(p->Number, 3);
        return;
    }
    QStringList codes;
    for (const QStringList& row : CopyRows(dm, {QStringLiteral("FPHA")}))
        AddUnique(codes, row.at(0));
    SortStringListNatural(codes);
    // Looked up after sorting, because the index has to fit the sorted list. With "3P" shown
    // before and 1P, 2P, 3P offered now, entry 2 is selected; if 3P is gone, entry 0.
    const int keep = static_cast<int>(codes.indexOf(before));
    Fill(p->Phases, codes, before.isEmpty() || keep < 0 ? 0 : keep);
    ComboBoxR1PhasesChange(p->Phases);
}

void TModulePickers::ComboBoxR1PhasesChange(QComboBox* sender)
{
    TPicker* p = PickerOf(sender);
    if (!p || p->IsExtra())
        return;
    TDataModule1& dm = *FForm.DM();
    // Keeps the rated amps in the same way as the phases above: the old text must be read before
    // the clear.
    const String before = FForm.IsStartingUp() ? String() : p->Amp->currentText();
    p->Amp->clear();
    if (!Open(Queries().Amps(ChosenFunction(*p), p->Manufactore->currentText(),
                             p->Phases->currentText())))
        return;
    if (dm.RecordCount() == 0) {
        // Level 4 empties the amps and the description and leaves the phases the user has just
        // chosen.
        ClearPickerCombos(p->Number, 4);
        return;
    }
    QStringList amps;
    for (const QStringList& row : CopyRows(dm, {QStringLiteral("FAMP")}))
        AddUnique(amps, row.at(0));
    SortStringListNatural(amps);
    const int keep = static_cast<int>(amps.indexOf(before));
    Fill(p->Amp, amps, before.isEmpty() || keep < 0 ? 0 : keep);
    ComboBoxR1AmpChange(p->Amp);
}

void TModulePickers::ComboBoxR1AmpChange(QComboBox* sender)
{
    TPicker* p = PickerOf(sender);
    if (!p || p->IsExtra())
        return;
    TDataModule1& dm = *FForm.DM();
    p->Description->clear();
    const String phases = p->Phases->currentText();
    const String amps = p->Amp->currentText();
    // Phases and amps are handed over by address, so they are held in locals that outlive the call
    // instead of being passed as temporaries.
    if (!Open(Queries().Descriptions(ChosenFunction(*p), p->Manufactore->currentText(), &phases,
                                     &amps)))
        return;
    if (dm.RecordCount() == 0)
        return;
    QStringList texts;
    for (const QStringList& row : CopyRows(dm, {QStringLiteral("FPTY"), QStringLiteral("FDES")}))
        AddUnique(texts, DescriptionText(row.at(0), row.at(1)));
    Fill(p->Description, texts, 0);
    ComboBoxR1DescriptionChange(p->Description);
}

void TModulePickers::ComboBoxR1DescriptionChange(QComboBox* sender)
{
    TPicker* p = PickerOf(sender);
    if (!p)
        return;
    TDataModule1& dm = *FForm.DM();
    const String phases = p->IsExtra() ? String() : p->Phases->currentText();
    const String amps = p->IsExtra() ? String() : p->Amp->currentText();
    // Asks with the same choices that filled the description list, this time for whole articles.
    // Phases and amps are again null for an extra.
    if (!Open(Queries().Articles(ChosenFunction(*p), p->Manufactore->currentText(),
                                 p->IsExtra() ? nullptr : &phases, p->IsExtra() ? nullptr : &amps)))
        return;
    if (dm.RecordCount() == 0) {
        // No article fits the choices: the red cross takes the picture's place and IsFaulty
        // reports the picker.
        SetFaulty(*p, true);
        return;
    }
    // The first two must stay in front, as the search below reads them by position to build the
    // description. The others are found by their code in TakeArticle.
    const QStringList columns = {QStringLiteral("FPTY"), QStringLiteral("FDES"),
                                 QStringLiteral("FCOM"), QStringLiteral("FMOD"),
                                 QStringLiteral("FIMG"), QStringLiteral("FEAN"),
                                 QStringLiteral("FCTY")};
    const String chosen = p->Description->currentText();
    // Several articles can share a description, which the list shows once; the first of them is
    // taken.
    for (const QStringList& row : CopyRows(dm, columns))
        if (DescriptionText(row.at(0), row.at(1)) == chosen) {
            TakeArticle(*p, row, columns);
            return;
        }
}

// Last step of the cascade: shows the picture and stores the article for the rest of the form. Row
// and columns must match in order and length.
void TModulePickers::TakeArticle(TPicker& p, const QStringList& row, const QStringList& columns)
{
    // The code has to be among the columns; an unknown one would give position -1, which is no
    // valid place in the row.
    const auto value = [&](const char* code) {
        return row.at(static_cast<int>(columns.indexOf(QString::fromLatin1(code))));
    };
    const String file = FindModulePicture(value("FCOM"), value("FMOD"), value("FIMG"));
    const QImage picture(file);
    // Leaves before anything is stored, so the article number, picture and fault mark of the
    // previous choice stay in force after the message.
    if (picture.isNull()) {
        Say(FForm.GetLanguageText(903) + CrLf + file);
        return;
    }
    p.Image->setPixmap(QPixmap::fromImage(picture));
    p.Image->resize(picture.size());
    p.Image->move(PictureLeft(picture.width()), 0);
    TGlobalAccess& g = *FForm.GlobalAccess();
    // An extra stores its width in places as well and is not checked for phases and amps, which
    // its picker does not have.
    if (p.IsExtra()) {
        g.ExtraPictureFileName = file;
        g.ExtraEAN = value("FEAN");
        g.ListBoxExtraModuleWidth = ExtraWidthInPlaces(value("FMOD"));
        SetFaulty(p, false);
        return;
    }
    // The three arrays run in step and are indexed by number less one: picker 2 writes to R2EAN,
    // R2PictureFileName and R2CompType. Extras have returned above, so 9 does not get here.
    const std::array<String*, 3> eans = {&g.R1EAN, &g.R2EAN, &g.R3EAN};
    const std::array<String*, 3> files = {&g.R1PictureFileName, &g.R2PictureFileName,
                                          &g.R3PictureFileName};
    const std::array<String*, 3> types = {&g.R1CompType, &g.R2CompType, &g.R3CompType};
    const auto at = static_cast<size_t>(p.Number - 1);
    *files[at] = file;
    *eans[at] = value("FEAN");
    *types[at] = value("FCTY");
    const TConfigOption& o = *FForm.Options();
    // An empty text means that phases and amps are in order. The article has been stored by now
    // even if they are not.
    const String fault = PickerDataFault(p.Phases->currentText(), p.Amp->currentText(),
                                         o.Field(TFieldRole::Phases), o.Field(TFieldRole::Amps),
                                         [this](int id) { return FForm.GetLanguageText(id); });
    // Start-up chooses articles by itself, so the message is held back then; the picker is still
    // marked as faulty below.
    if (!fault.isEmpty() && !FForm.IsStartingUp())
        Say(fault);
    SetFaulty(p, !fault.isEmpty());
}

// The mark, the picture and the cross change together here, so that what IsFaulty answers matches
// what the user sees.
void TModulePickers::SetFaulty(TPicker& p, bool faulty)
{
    p.Faulty = faulty;
    p.Image->setEnabled(!faulty);
    p.Image->setVisible(!faulty);
    p.ImageBad->setVisible(faulty);
}

// Hands the form's options, the picture keys and the message functions to the search in the core.
// The panel:: in front is needed, because the plain name would find this method instead of the
// free function.
String TModulePickers::FindModulePicture(const String& function, const String& width,
                                         const String& image)
{
    TPictureFolders folders;
    folders.Options = FForm.Options();
    folders.SpecificFileNames = &FSpecificFileNames;
    return panel::FindModulePicture(
        folders, function, width, image, [this](const String& m) { Say(m); },
        [this](int id) { return FForm.GetLanguageText(id); });
}

// Supplies the core with random numbers. bounded leaves out its upper limit, so they run from 0 to
// 2147483643 and still fit a 32-bit int, whose highest value is 2147483647.
int TModulePickers::NewModulePlaceHandle()
{
    return panel::NewModulePlaceHandle(FForm.Project(), [] {
        return static_cast<int>(QRandomGenerator::global()->bounded(2147483644u));
    });
}

// ---- Panel selection ---------------------------------------------------------------------------

void TModulePickers::ComboBoxPanelManufactorChange()
{
    // Top of the panel cascade: the maker fills the module counts, these fill the descriptions,
    // and the description gives the article. There is no "all" entry here.
    TDataModule1& dm = *FForm.DM();
    FPanelModules->clear();
    if (!Open(Queries().PanelModules(FPanelManufactor->currentText())))
        return;
    QStringList counts;
    for (const QStringList& row :
         CopyRows(dm, {QStringLiteral("FMOD"), QStringLiteral("FPAN"), QStringLiteral("FSYS")}))
        if (IsOfferedPanelRow(row.at(0), row.at(1), row.at(2)))
            AddUnique(counts, row.at(0));
    SortStringListNatural(counts);
    Fill(FPanelModules, counts, 0);
    // The next handler, which would clear the descriptions, does not run without a count to ask
    // for, so they are cleared here.
    if (counts.isEmpty()) {
        FPanelDescription->clear();
        return;
    }
    ComboBoxPanelModulesChange();
}

void TModulePickers::ComboBoxPanelModulesChange()
{
    TDataModule1& dm = *FForm.DM();
    FPanelDescription->clear();
    if (!Open(Queries().PanelDescriptions(FPanelManufactor->currentText(),
                                          FPanelModules->currentText())))
        return;
    // Filtered by the same test as the module counts, so both lists rest on the same rows; of
    // equal descriptions one is shown.
    QStringList texts;
    for (const QStringList& row :
         CopyRows(dm, {QStringLiteral("FMOD"), QStringLiteral("FPAN"), QStringLiteral("FSYS"),
                       QStringLiteral("FPTY"), QStringLiteral("FDES")}))
        if (IsOfferedPanelRow(row.at(0), row.at(1), row.at(2)))
            AddUnique(texts, DescriptionText(row.at(3), row.at(4)));
    Fill(FPanelDescription, texts, 0);
    if (!texts.isEmpty())
        ComboBoxPanelDescriptionChange();
}

void TModulePickers::ComboBoxPanelDescriptionChange()
{
    TDataModule1& dm = *FForm.DM();
    if (!Open(
            Queries().PanelArticles(FPanelManufactor->currentText(), FPanelModules->currentText())))
        return;
    // The row offered under the chosen text, not the row at the entry's position: rows the list
    // skipped or merged would shift the position onto another panel.
    const String chosen = FPanelDescription->currentText();
    for (const QStringList& row :
         CopyRows(dm, {QStringLiteral("FMOD"), QStringLiteral("FPAN"), QStringLiteral("FSYS"),
                       QStringLiteral("FPTY"), QStringLiteral("FDES"), QStringLiteral("FEAN")}))
        if (IsOfferedPanelRow(row.at(0), row.at(1), row.at(2)) &&
            DescriptionText(row.at(3), row.at(4)) == chosen) {
            // ButtonPanelAddClick reads this number and not the lists, so it decides which panel
            // is added.
            FForm.GlobalAccess()->PanelEAN = row.at(5);
            return;
        }
}

// Leads the three panel lists to the article with this number, or to the first panel when the
// number is unusable or not found.
void TModulePickers::SelectPanelByEAN(const String& ean)
{
    TDataModule1& dm = *FForm.DM();
    if (!Open(Queries().PanelRowsForEan()))
        return;
    if (UsableEan(ean) && dm.Locate(FForm.Options()->Field(TFieldRole::EAN), ean.trimmed())) {
        // The row's values are all read before the first handler runs, since the handlers open
        // statements that replace this result.
        const String found = dm.GetModuleField(QStringLiteral("FEAN"));
        const String manufacturer = dm.GetModuleField(QStringLiteral("FMAN")).trimmed();
        const String modules = dm.GetModuleField(QStringLiteral("FMOD")).trimmed();
        const String description = DescriptionText(dm.GetModuleField(QStringLiteral("FPTY")),
                                                   dm.GetModuleField(QStringLiteral("FDES")));
        // The maker's translated name is tried first; if the list has no such entry, the name as
        // stored is used.
        String shown = FForm.TranslateDBText(manufacturer);
        if (FPanelManufactor->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            shown = manufacturer;
        TFormTessaro::SelectComboItem(FPanelManufactor, shown);
        ComboBoxPanelManufactorChange();
        TFormTessaro::SelectComboItem(FPanelModules, modules);
        ComboBoxPanelModulesChange();
        TFormTessaro::SelectComboItem(FPanelDescription, description);
        ComboBoxPanelDescriptionChange();
        // A row the lists do not offer (half places) is still the panel asked for.
        FForm.GlobalAccess()->PanelEAN = found;
        return;
    }
    // No panel was found, so the first entries are chosen from the top down. Without any maker
    // there is nothing to choose from and PanelEAN stays untouched.
    if (FPanelManufactor->count() == 0)
        return;
    FPanelManufactor->setCurrentIndex(0);
    ComboBoxPanelManufactorChange();
    // Counted only now, because the maker's handler has just refilled this list; the same goes for
    // the descriptions below.
    if (FPanelModules->count() > 0) {
        FPanelModules->setCurrentIndex(0);
        ComboBoxPanelModulesChange();
    }
    if (FPanelDescription->count() > 0) {
        FPanelDescription->setCurrentIndex(0);
        ComboBoxPanelDescriptionChange();
    }
}

void TModulePickers::ButtonPanelAddClick()
{
    // An empty list means that no panel is on offer, and PanelEAN could then hold the number of an
    // earlier choice.
    if (FPanelManufactor->count() == 0 || FPanelModules->count() == 0 ||
        FPanelDescription->count() == 0)
        return;
    TDataModule1& dm = *FForm.DM();
    const String ean = FForm.GlobalAccess()->PanelEAN;
    if (!Open(Queries().PanelByEan(ean)) || dm.RecordCount() == 0)
        return;
    dm.First();
    const auto f = [&](const char* code) { return dm.GetModuleField(QString::fromLatin1(code)); };
    const String modules = f("FMOD");
    const String rows = f("FPAN");
    // A count that is not whole is accepted for a single row only: 4.5 modules on 1 row passes,
    // 4.5 on 2 rows is refused with a message, 12 on 2 rows passes. The row count is compared as
    // text.
    if (!IsIntegerText(modules, false) && rows != QStringLiteral("1")) {
        // The text has two placeholders, the article first and the rows second. They are replaced
        // one at a time by position, as a plain replace would put the same value into both.
        String m320 = FForm.GetLanguageText(320);
        m320.replace(m320.indexOf(QStringLiteral("%s")), 2, ean);
        m320.replace(m320.indexOf(QStringLiteral("%s")), 2, rows);
        Say(FForm.GetLanguageText(318).replace(QStringLiteral("%s"), ean) + CrLf +
            FForm.GetLanguageText(319) + CrLf + m320);
        return;
    }
    TMyPanel::TArgs a;
    a.Ean = f("FEAN");
    a.PanelType = f("FPTY");
    a.PanelDescription = f("FPDE");
    // Numbered after the tabs present: with two tabs the new panel gets a 3 after the language
    // text.
    a.PanelTabName = FForm.GetLanguageText(11) + QString::number(FTabSetPanel->count() + 1);
    a.Manufactor = f("FMAN");
    a.NumberOfRows = rows;
    a.ModulesPossibleInPanel = modules;
    a.Type = f("FAUT");
    // The panel joins the project before its tab is added, because the tab change runs a slot that
    // looks up the panel under the tab's index. Both are appended, so their indexes stay equal.
    FForm.Project().Panels.push_back(std::make_unique<TMyPanel>(
        a, FForm.Options()->Field(TFieldRole::PanelRows),
        [this](int id) { return FForm.GetLanguageText(id); }, [this](const String& m) { Say(m); }));
    FTabSetPanel->setCurrentIndex(FTabSetPanel->addTab(a.PanelTabName));
    FForm.SetProjectModified(true);
    UpdateAutoPlacementButtons(-1);
}

// Switches the four placement buttons together. A negative index stands for the current tab.
void TModulePickers::UpdateAutoPlacementButtons(int panel)
{
    const auto& panels = FForm.Project().Panels;
    const int index = panel < 0 ? FTabSetPanel->currentIndex() : panel;
    // The range is tested first, so that Panels is not read beyond its end; with no tab the index
    // is -1 and the buttons go off. They are on while the panel has rows and some module is still
    // unplaced.
    const bool on = index >= 0 && index < static_cast<int>(panels.size()) &&
                    panels[index]->FNumberOfRows > 0 && !FForm.Project().AllPlaced();
    for (QToolButton* b : FAutoPlaceButtons)
        b->setEnabled(on);
}

void TModulePickers::AutoPlaceModules(int direction)
{
    const int index = FTabSetPanel->currentIndex();
    if (index < 0)
        return;
    // Disabled before the pending events are handled: the user sees it at once, and a second click
    // waiting in the queue cannot start another placement within this one.
    for (QToolButton* b : FAutoPlaceButtons)
        b->setEnabled(false);
    QCoreApplication::processEvents();
    // Placements are part of the project: closing must not lose them without the question.
    if (panel::AutoPlaceModules(FForm.Project(), index, direction) > 0)
        FForm.SetProjectModified(true);
    // Preview and panel view are redrawn even if nothing could be placed, and the buttons are then
    // set by what is left to place.
    FForm.UpdatePreviewImage(false);
    if (FForm.PanelView())
        FForm.PanelView()->TabSetPanelChange();
    UpdateAutoPlacementButtons(-1);
}

// Double click and right click on a tab both rename it. Returning true keeps such an event from
// the tab bar itself; all other events, and clicks beside the tabs, go on as usual.
bool TModulePickers::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FTabSetPanel) {
        // The event's type is settled before the cast, since only mouse events may be treated as
        // QMouseEvent.
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        const bool rightClick = event->type() == QEvent::MouseButtonPress &&
                                static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        if (doubleClick || rightClick) {
            // The position is relative to the tab bar, as tabAt needs it; where there is no tab
            // the result is -1.
            const int tab =
                FTabSetPanel->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (tab >= 0) {
                RenamePanelTab(tab);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// Asks for a new name and writes it to the panel and its tab. An index without a panel is ignored.
void TModulePickers::RenamePanelTab(int index)
{
    auto& panels = FForm.Project().Panels;
    if (index < 0 || index >= static_cast<int>(panels.size()))
        return;
    TMyPanel& panel = *panels[index];
    // Declared outside the block because the dialog is gone at its end, before a message can
    // appear.
    String name;
    {
        TFormRename dialog(
            &FForm, panel.FPanelNameInTab, FForm.GetLanguageText(61),
            [this](int id) { return FForm.GetLanguageText(id); }, FForm.PositionsFile());
        RunDialog(dialog);
        // Cancelling or leaving the name as it was must not mark the project as modified.
        if (dialog.CancelClicked || dialog.ReturnName == panel.FPanelNameInTab)
            return;
        name = dialog.ReturnName;
    }
    // A refused name changes nothing; the message shows the FieldSeparator in place of its %s.
    if (IsBadPanelName(name)) {
        FForm.ShowMessageReady(
            FForm.GetLanguageText(346).replace(QStringLiteral("%s"), FieldSeparator));
        return;
    }
    panel.FPanelNameInTab = name;
    FTabSetPanel->setTabText(index, name);
    FForm.SetProjectModified(true);
}

// ---- Record selection --------------------------------------------------------------------------

String TModulePickers::RunSelectFromDB(TComponentMode mode)
{
    // Lets the user choose an article of the given kind and returns its number; the button
    // handlers take an empty text as no choice.
    TDataModule1& dm = *FForm.DM();
    // The dialog works on the same data module and may leave another statement there, so the
    // present one is kept aside.
    const TStatement saved = dm.Statement();
    String key;
    {
        TFormSelectingFromDB dialog(
            &FForm, dm, *FForm.Options(), mode,
            [this](int id) { return FForm.GetLanguageText(id); }, FForm.PositionsFile());
        // A runner that has been set replaces exec and has to fill in ReturningEAN itself if
        // something is to be chosen.
        if (SelectionRunner())
            SelectionRunner()(dialog);
        else
            dialog.exec();
        // Copied while the dialog still exists; it is destroyed at the end of this block.
        key = dialog.ReturningEAN;
    }
    // Put back, not run again: callers open their own statement.
    dm.SetStatement(saved);
    return key;
}

// The chosen article takes the same way into the picker as the last used one at start-up. Without
// a choice the picker stays as it is.
void TModulePickers::ButtonRDBClick(int picker)
{
    const TStatement modules = FForm.DM()->BuildModuleQuery(String());
    const String key = RunSelectFromDB(TComponentMode::cm_Module);
    if (!key.isEmpty())
        SelectLastUsedModule(picker, modules, key);
}

// Goes directly to the record instead of through SelectLastUsedModule, so there is no fallback to
// first entries: with no choice or an article not found, the extras picker is left alone.
void TModulePickers::ButtonExtraDBClick()
{
    TDataModule1& dm = *FForm.DM();
    const TStatement extras = dm.BuildModuleQuery(QStringLiteral("LIKE"));
    const String key = RunSelectFromDB(TComponentMode::cm_Extra);
    if (key.isEmpty() || !Open(Queries().WithEan(extras, key)))
        return;
    if (dm.Locate(FForm.Options()->Field(TFieldRole::EAN), key))
        FillPickerFromRecord(9);
}

// SelectPanelByEAN opens its own statement, so none is prepared here. A cancelled dialog changes
// nothing.
void TModulePickers::ButtonPanelDBClick()
{
    const String key = RunSelectFromDB(TComponentMode::cm_Panel);
    if (!key.isEmpty())
        SelectPanelByEAN(key);
}

// The report runs as a modal dialog, so the call returns only when it is closed.
void TModulePickers::ShowMissingComponentsReport()
{
    TFormReportMissingComponents report(
        &FForm, [this](int id) { return FForm.GetLanguageText(id); }, FForm.PositionsFile());
    report.exec();
}

} // namespace panel
