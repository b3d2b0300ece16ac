/*
 * Runs the dialog in which the user creates a project from a list file, updates the open one from
 * it, or dumps the open one into such a file. The constructor builds the controls, loads the saved
 * settings into them and turns off what needs an open project. OK reads the controls into the
 * settings, rests the window's controls and hands the chosen action to a TMoskel, with progress
 * windows made by a factory. Whichever way the dialog ends, done stores settings, file history and
 * dialog state. FilterIndex and DumpDestination carry the last choices from one file dialog to the
 * next.
 */
#include "FormTemplateProjects.h"

#include "FormConfig.h"

#include "ProgressWindow.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/generator/core/CarrowModule.h"
#include "plugins/generator/core/GeneratorConfig.h"
#include "plugins/generator/core/GeneratorSettings.h"
#include "plugins/generator/core/ListFileIO.h"
#include "plugins/generator/core/Moskel.h"
#include "plugins/generator/core/MoskelMessages.h"
#include "tools/toolclient/Kvn.h"

#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

namespace {

// Stays entry 0 of the project list; the code compares positions and counts against that.
const String AllProjects = QStringLiteral("(All projects)");

// The "description|patterns" filter as the file dialog's list of "description (patterns)".
QStringList NameFilters(const String& filter)
{
    // Descriptions and patterns alternate, so "A (*.X)|*.X|B (*.Y)|*.Y" gives "A (*.X)" and "B
    // (*.Y)". The pattern parts can go because Qt reads the patterns from the brackets in the
    // description. A last part without a partner is ignored.
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        result << parts[i];
    return result;
}

} // namespace

namespace {} // namespace

void TProjectIDBox::showPopup()
{
    // The callback comes first so that it can fill the list before the popup is measured and
    // opened.
    if (OnDropDown)
        OnDropDown();
    QComboBox::showPopup();
}

void TProjectIDBox::keyPressEvent(QKeyEvent* event)
{
    // Typing over "(All projects)" starts an identifier of its own.
    if (currentIndex() == 0 && count() > 0 && currentText() == itemText(0)) {
        // The new empty entry becomes the current one, so the key passed on below goes into an
        // empty field instead of into the text of entry 0. Afterwards the current index is no
        // longer 0 and further keys skip this step.
        addItem(String());
        setCurrentIndex(count() - 1);
    }
    QComboBox::keyPressEvent(event);
}

TFormTemplateProjects::TFormTemplateProjects(TKvn* kvn, QWidget* owner) : QDialog(owner), FKvn(kvn)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
    setMinimumSize(530, 240);
    FApplicationTitle = GetToolString(54006);

    auto* layout = new QGridLayout(this);
    auto* group = new QGroupBox(this);
    auto* actions = new QVBoxLayout(group);
    RadioBtnNewProject = new QRadioButton(group);
    RadioBtnUpdate = new QRadioButton(group);
    RadioBtnDumpInputlist = new QRadioButton(group);
    RadioBtnNewProject->setChecked(true);
    actions->addWidget(RadioBtnNewProject);
    actions->addWidget(RadioBtnUpdate);
    actions->addWidget(RadioBtnDumpInputlist);
    layout->addWidget(group, 0, 0, 1, 4);

    LabelInputlist = new QLabel(this);
    layout->addWidget(LabelInputlist, 1, 0, 1, 4);
    CmbInputlist = new TMemCombobox(this);
    CmbInputlist->setObjectName(QStringLiteral("CmbInputlist"));
    CmbInputlist->setEditable(true);
    // Pressing Enter in the field must not add an entry; AddToCmbInputlist alone extends the
    // history, with its check for duplicates and its limit.
    CmbInputlist->setInsertPolicy(QComboBox::NoInsert);
    CmbInputlist->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(CmbInputlist, 2, 0, 1, 2);
    BtnBrowse = new QPushButton(QStringLiteral("..."), this);
    QFont bold = BtnBrowse->font();
    bold.setBold(true);
    BtnBrowse->setFont(bold);
    BtnBrowse->setFixedWidth(32);
    layout->addWidget(BtnBrowse, 2, 2);
    BtnEdit =
        new QPushButton(style()->standardIcon(QStyle::SP_FileDialogContentsView), QString(), this);
    BtnEdit->setFixedWidth(32);
    layout->addWidget(BtnEdit, 2, 3);
    LabelProjectID = new QLabel(QStringLiteral("Project ID"), this);
    layout->addWidget(LabelProjectID, 3, 0);
    CmbProjectID = new TProjectIDBox(this);
    // The identifiers are read from the file only when the list is opened, not each time the file
    // name changes.
    CmbProjectID->OnDropDown = [this] { FillProjectIDs(); };
    CmbProjectID->setEditable(true);
    CmbProjectID->addItem(AllProjects);
    layout->addWidget(CmbProjectID, 3, 1);

    LabelLogging = new QLabel(QStringLiteral("LOGGING"), this);
    LabelFormat = new QLabel(QStringLiteral("Cmdlist format"), this);
    for (QLabel* label : {LabelLogging, LabelFormat}) {
        label->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
        label->hide();
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LabelLogging);
    buttons->addWidget(LabelFormat);
    buttons->addStretch();
    BtnConfig = new QPushButton(this);
    BtnOk = new QPushButton(this);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(this);
    buttons->addWidget(BtnConfig);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons, 5, 0, 1, 4);
    layout->setRowStretch(4, 1);

    OpenDlgInputlist = new QFileDialog(this);
    OpenDlgInputlist->setOption(QFileDialog::DontUseNativeDialog);
    OpenDlgInputlist->setFileMode(QFileDialog::ExistingFile);
    OpenDlgInputlist->setDefaultSuffix(QStringLiteral("XLS"));
    SaveDlgInputlist = new QFileDialog(this);
    SaveDlgInputlist->setOption(QFileDialog::DontUseNativeDialog);
    SaveDlgInputlist->setAcceptMode(QFileDialog::AcceptSave);
    SaveDlgInputlist->setDefaultSuffix(QStringLiteral("XLS"));
    // The overwrite question is the window's own (No asks again).
    SaveDlgInputlist->setOption(QFileDialog::DontConfirmOverwrite);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
    connect(BtnConfig, &QPushButton::clicked, this, [this] { BtnConfigClick(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] {
        CmbInputlist->setFocus();
        // Row -1 opens the file without a certain row. The warning names the file when the call
        // reports failure.
        if (!ExcelIO::OpenListFileAtRow(CmbInputlist->currentText(), -1))
            ToolMessageBox(GetToolString(60017) + u' ' + CmbInputlist->currentText(),
                           FApplicationTitle, TToolDialogType::Warning, 0, QMessageBox::Ok);
    });
    // A right click opens the file as text.
    BtnEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(BtnEdit, &QWidget::customContextMenuRequested, this, [this] {
        TStringList lines;
        try {
            lines.LoadFromFile(CmbInputlist->currentText());
        } catch (const Exception& e) {
            ShowRunError(e.Message());
            return;
        }
        ShowInNotepad(&lines);
    });
    // Switching from one button to another raises toggled for both, so UpdateControls runs twice.
    // That does no harm, as it only derives visibility from the current state.
    for (QRadioButton* button : {RadioBtnNewProject, RadioBtnUpdate, RadioBtnDumpInputlist})
        connect(button, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(CmbInputlist, &QComboBox::editTextChanged, this, [this](const String& text) {
        UpdateControls();
        CmbInputlist->setToolTip(String(text).replace(u';', u'\n'));
        // The identifiers belong to the file named before, so they are thrown away with every
        // change of the text. The single entry left tells FillProjectIDs to read again.
        CmbProjectID->clear();
        CmbProjectID->addItem(AllProjects);
    });

    // Without the application the window is not shown: the plug-in hands the failure to the
    // host, which keeps running.
    if (!FKvn)
        FCreateFailed = QStringLiteral("No connection to the application");

    FFormConfig = new TFormConfig(this);
    // The settings are loaded first and then put into the controls, so all controls have to exist
    // by now.
    TUIC::LoadConfig();
    TUIC::UpdateUIFromConfig(this);
    setWindowTitle(FApplicationTitle);
    const String filter = BuildInputlistFilter();
    // Both dialogs start with the same list, and FilterIndex is a position in it: 0 for
    // spreadsheets, 1 for CSV, 2 for XML.
    OpenDlgInputlist->setNameFilters(NameFilters(filter));
    SaveDlgInputlist->setNameFilters(NameFilters(filter));
    // Nothing saved: the spreadsheets.
    if (FilterIndex < 0)
        FilterIndex = 0;
    // Updating and dumping work on the open project, so without one only the new project remains.
    // This stands after UpdateUIFromConfig, so that a disabled action cannot stay selected
    // whatever the settings chose.
    if (!FKvn || FKvn->GetActiveProjectHandle() == 0) {
        RadioBtnUpdate->setEnabled(false);
        RadioBtnDumpInputlist->setEnabled(false);
        RadioBtnNewProject->setChecked(true);
    }
    LoadCaptions();
    UpdateControls();
}

TFormTemplateProjects::~TFormTemplateProjects() = default;

// Kept apart from the constructor because a Ctrl click on the window reloads the language and sets
// the texts again.
void TFormTemplateProjects::LoadCaptions()
{
    setWindowTitle(FApplicationTitle);
    LabelInputlist->setText(GetToolString(54014));
    RadioBtnNewProject->setText(GetToolString(54015));
    RadioBtnUpdate->setText(GetToolString(54016));
    RadioBtnDumpInputlist->setText(GetToolString(54008));
    BtnOk->setText(GetToolString(1));
    BtnCancel->setText(GetToolString(2));
    BtnConfig->setText(GetToolString(17));
    BtnEdit->setToolTip(GetToolString(54059));
}

// Each entry has the form "description (patterns)|patterns", which NameFilters takes apart again.
// The XML entry must begin with text 61961, since the dump finds it by that beginning, and it must
// stay last, so that removing it leaves the positions of the other entries, and with them
// FilterIndex, unchanged.
String TFormTemplateProjects::BuildInputlistFilter() const
{
    auto entry = [](const String& description, const QStringList& patterns) {
        return description + QStringLiteral(" (") + patterns.join(QStringLiteral("; ")) +
               QStringLiteral(")|") + patterns.join(u';');
    };
    // The workbook reader takes .xlsx and .xls; .xlw is refused with a message when chosen.
    return entry(QStringLiteral("Spreadsheets"),
                 {QStringLiteral("*.XLS"), QStringLiteral("*.XLSX"), QStringLiteral("*.XLW")}) +
           u'|' + entry(GetToolString(61008), {QStringLiteral("*.CSV")}) + u'|' +
           entry(GetToolString(61961), {QStringLiteral("*.XML")});
}

// Works out the visibility of the input controls from the action and the file name, and can be
// called at any time. A dump needs no input file and hides them all. The project list appears for
// a name such as "plant.mdb", in upper or lower case, while the edit button needs a file that
// exists.
void TFormTemplateProjects::UpdateControls()
{
    const bool dump = RadioBtnDumpInputlist->isChecked();
    const String text = CmbInputlist->currentText();
    CmbInputlist->setVisible(!dump);
    LabelInputlist->setVisible(!dump);
    BtnBrowse->setVisible(!dump);
    BtnEdit->setVisible(!dump && !text.isEmpty() && QFileInfo(text).isFile());
    const bool database =
        QFileInfo(text).suffix().compare(QStringLiteral("MDB"), Qt::CaseInsensitive) == 0;
    LabelProjectID->setVisible(database && !dump);
    CmbProjectID->setVisible(database && !dump);
}

// Puts a new name at the top and drops the oldest ones from the end. MatchFixedString ignores
// case, so "LIST.XLS" and "list.xls" count as one entry; a name already known keeps its place and
// its spelling.
void TFormTemplateProjects::AddToCmbInputlist(const String& item)
{
    if (item.isEmpty())
        return;
    if (CmbInputlist->findText(item, Qt::MatchFixedString) < 0)
        CmbInputlist->insertItem(0, item);
    while (CmbInputlist->count() > TMemCombobox::HistoryLimit)
        CmbInputlist->removeItem(CmbInputlist->count() - 1);
}

QStringList TFormTemplateProjects::History() const
{
    QStringList result;
    for (int i = 0; i < CmbInputlist->count(); ++i)
        result << CmbInputlist->itemText(i);
    return result;
}

void TFormTemplateProjects::SetHistory(const QStringList& history)
{
    CmbInputlist->clear();
    CmbInputlist->addItems(history);
}

void TFormTemplateProjects::SetLoggingOn(bool on)
{
    FLoggingOn = on;
    LabelLogging->setVisible(on);
}

String TFormTemplateProjects::UserStartFolder(const String& file)
{
    // A blank name is passed on as an empty folder, so no folder is derived from it. A relative
    // name is first made absolute against the current directory.
    return UserFilesStartFolder(file.trimmed().isEmpty() ? String()
                                                         : QFileInfo(file).absolutePath());
}

// Repeats the dialog until the user picks a new file, agrees to overwrite an existing one, or
// gives up. DumpDestination changes only on success, so a cancelled dialog keeps the earlier
// target.
bool TFormTemplateProjects::ExecuteInputlistSaveDlg()
{
    // Where the last file went; after that the dialog stays where the user took it.
    if (!FSaveDialogPlaced)
        SaveDlgInputlist->setDirectory(UserStartFolder(DumpDestination));
    FSaveDialogPlaced = true;
    const QStringList filters = SaveDlgInputlist->nameFilters();
    for (;;) {
        const int accepted = SaveDlgInputlist->exec();
        // The open dialog takes the save dialog's filter.
        if (filters.contains(SaveDlgInputlist->selectedNameFilter()))
            FilterIndex = int(filters.indexOf(SaveDlgInputlist->selectedNameFilter()));
        if (accepted != QDialog::Accepted || SaveDlgInputlist->selectedFiles().isEmpty())
            return false;
        const String file = SaveDlgInputlist->selectedFiles().constFirst();
        if (!QFileInfo::exists(file)) {
            DumpDestination = file;
            return true;
        }
        const auto answer = ToolMessageBox(
            Format(GetToolString(61007), {file}), FApplicationTitle, TToolDialogType::Confirmation,
            0, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Yes takes the file, No goes round the loop and opens the dialog again, and Cancel leaves
        // without a file.
        if (answer == QMessageBox::Yes) {
            DumpDestination = file;
            return true;
        }
        if (answer != QMessageBox::No)
            return false;
    }
}

// Messages carry "&&" where a line ends: "Not found&&Check the name" is shown on two lines.
String TFormTemplateProjects::RunErrorText(const String& message)
{
    return String(message).replace(QStringLiteral("&&"), QStringLiteral("\n"));
}

void TFormTemplateProjects::ShowRunError(const String& message)
{
    ToolMessageBox(RunErrorText(message), FApplicationTitle, TToolDialogType::Error, 0,
                   QMessageBox::Ok);
}

namespace {

// The window's own controls rest while its action runs. The window itself stays enabled: the
// file dialogs, messages and progress window of the run are its children, and a disabled
// parent greys them out so that nothing answers.
class TControlsAtRest {
public:
    // Only children that are enabled now are switched off and noted, so a control that was
    // disabled before stays so afterwards. Dialogs owned by the window are direct children too,
    // and isWindow keeps them usable. Disabling the group box is enough for its radio buttons,
    // which keep their own state.
    explicit TControlsAtRest(QWidget* window)
    {
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && child->isEnabled()) {
                FResting.emplace_back(child);
                child->setEnabled(false);
            }
    }
    // Runs when the action throws as well. The guarded pointers become null if a control was
    // deleted during the run, and such entries are skipped.
    ~TControlsAtRest()
    {
        for (const QPointer<QWidget>& child : FResting)
            if (child)
                child->setEnabled(true);
    }
    TControlsAtRest(const TControlsAtRest&) = delete;
    TControlsAtRest& operator=(const TControlsAtRest&) = delete;

private:
    std::vector<QPointer<QWidget>> FResting;
};

} // namespace

// The controls are read into the settings first, so the action works with what the window shows.
void TFormTemplateProjects::BtnOkClick()
{
    TUIC::ReadConfig(this);
    // The comparison with both keys means that Ctrl or Shift alone changes nothing. The red format
    // label stays visible while the action runs.
    if ((QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) ==
        (Qt::ControlModifier | Qt::ShiftModifier)) {
        CurrentConfig().ProjectDefFormat = pdfDatabase;
        LabelFormat->show();
    }
    // The text is kept outside the inner block so that the message appears after the controls are
    // enabled again. Shown inside the catch, it would stand over a window still at rest.
    String failure;
    {
        const TControlsAtRest resting(this);
        try {
            RunSelectedAction();
        } catch (const Exception& e) {
            failure = e.Message();
        }
    }
    LabelFormat->hide();
    if (!failure.isEmpty())
        ShowRunError(failure);
}

// Carries out the checked action and accepts the dialog only when it succeeded; otherwise the
// window stays for another try. Exceptions go up to BtnOkClick, except in the new project branch,
// which has a hidden window to bring back.
void TFormTemplateProjects::RunSelectedAction()
{
    const String file = CmbInputlist->currentText();
    // A dump writes a file and needs no input name, so the check is for the other two actions.
    if (!RadioBtnDumpInputlist->isChecked() && file.isEmpty()) {
        ToolMessageBox(GetToolString(54000), FApplicationTitle, TToolDialogType::Warning, 0,
                       QMessageBox::Ok);
        if (CmbInputlist->isVisible())
            CmbInputlist->setFocus();
        return;
    }
    // Thrown rather than shown here, so that BtnOkClick reports it like any other failure.
    if (!FKvn)
        throw Exception(FCreateFailed);
    if (RadioBtnUpdate->isChecked()) {
        // Lets Qt paint the disabled controls before the long call blocks the event loop.
        QCoreApplication::processEvents();
        AddToCmbInputlist(file);
        TMoskel generator(*FKvn);
        if (generator.UpdateTemplateProject(file, GetProgressMan()))
            accept();
    } else if (RadioBtnNewProject->isChecked()) {
        QCoreApplication::processEvents();
        AddToCmbInputlist(file);
        hide();
        bool done = false;
        // The exception is caught here because the window is hidden at this point. If it went
        // further, the show below would be skipped and the dialog would remain invisible.
        try {
            TMoskel generator(*FKvn);
            done = generator.CreateTemplateProject(file, GetProgressMan());
        } catch (const Exception& e) {
            ToolMessageBox(e.Message(), FApplicationTitle, TToolDialogType::Error, 0,
                           QMessageBox::Ok);
        }
        if (done)
            accept();
        else
            show();
    } else {
        QCoreApplication::processEvents();
        // No XML entry in the save dialog.
        QStringList filters = OpenDlgInputlist->nameFilters();
        const String xml = GetToolString(61961);
        // The list is taken afresh from the open dialog for each dump, so the open dialog keeps
        // its XML entry and repeated dumps start from the full set.
        filters.erase(std::remove_if(filters.begin(), filters.end(),
                                     [&](const String& f) { return f.startsWith(xml); }),
                      filters.end());
        SaveDlgInputlist->setNameFilters(filters);
        // Giving up in the save dialog returns quietly and leaves the window open.
        if (!ExecuteInputlistSaveDlg())
            return;
        QCoreApplication::processEvents();
        TMoskel generator(*FKvn);
        int variables = 0;
        int pages = 0;
        {
            // The progress window goes with the work, before the message that ends it.
            const std::shared_ptr<IProgressManager> progress =
                GetProgressMan()(GetToolString(54098) + QStringLiteral("..."), FApplicationTitle);
            generator.DumpTemplateProject(DumpDestination, variables, pages, true, progress.get());
        }
        ToolMessageBox(GetToolString(54053) + QStringLiteral("\n\n") +
                           Format(GetToolString(54054), {variables}) + u'\n' +
                           Format(GetToolString(54055), {pages}),
                       GetToolString(54017), TToolDialogType::Information, 0, QMessageBox::Ok);
        // The written file joins the history, so it can be picked as input next time.
        AddToCmbInputlist(DumpDestination);
        accept();
    }
}

// Dumps to a given file without asking for a name and without reporting the counts. Exceptions,
// including the one for a missing connection, reach the caller, and the dialog is not closed.
void TFormTemplateProjects::Dump(const String& fileName)
{
    if (!FKvn)
        throw Exception(FCreateFailed);
    TMoskel generator(*FKvn);
    int variables = 0;
    int pages = 0;
    const std::shared_ptr<IProgressManager> progress =
        GetProgressMan()(GetToolString(54098) + QStringLiteral("..."), FApplicationTitle);
    generator.DumpTemplateProject(fileName, variables, pages, false, progress.get());
}

TGetProgressMan TFormTemplateProjects::GetProgressMan()
{
    // The factory holds a pointer to this window, which also becomes the parent of each progress
    // window, so it must not be used after the window is gone.
    return [this](const String& caption, const String& label) {
        return CreateProgressWindow(caption, label, this);
    };
}

void TFormTemplateProjects::FillProjectIDs()
{
    // More than one entry means the list was already read for this file. If nothing was found,
    // only "(All projects)" is left and the next opening tries again.
    if (CmbProjectID->count() > 1)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList ids;
    // Catching here also makes sure that the wait cursor is taken back below.
    try {
        ids = GetTemplateProjectIDs(CmbInputlist->currentText(), QStringLiteral("Korvane"));
    } catch (const Exception&) {
        // An unreadable database leaves "(All projects)" alone.
    }
    CmbProjectID->clear();
    CmbProjectID->addItems(ids);
    CmbProjectID->insertItem(0, AllProjects);
    QApplication::restoreOverrideCursor();
    if (CmbProjectID->currentIndex() < 0)
        CmbProjectID->setCurrentIndex(0);
}

void TFormTemplateProjects::BtnBrowseClick()
{
    OpenDlgInputlist->setDirectory(UserStartFolder(CmbInputlist->currentText()));
    const QStringList filters = OpenDlgInputlist->nameFilters();
    // The stored position may be -1 or lie outside the list, for example when it came from saved
    // state, and then the dialog keeps its own choice.
    if (FilterIndex >= 0 && FilterIndex < filters.size())
        OpenDlgInputlist->selectNameFilter(filters[FilterIndex]);
    if (OpenDlgInputlist->exec() != QDialog::Accepted ||
        OpenDlgInputlist->selectedFiles().isEmpty())
        return;
    FilterIndex = int(filters.indexOf(OpenDlgInputlist->selectedNameFilter()));
    const String file = OpenDlgInputlist->selectedFiles().constFirst();
    AddToCmbInputlist(file);
    // The search ignores case like the one in AddToCmbInputlist. If the history already held the
    // name in another spelling, that entry is found and selected.
    CmbInputlist->setCurrentIndex(CmbInputlist->findText(file, Qt::MatchFixedString));
    // Choosing the name already shown changes no text and raises no signal, so the buttons are
    // brought up to date here, for instance when the file has come into existence since.
    UpdateControls();
}

void TFormTemplateProjects::BtnConfigClick()
{
    // The settings window opens on the page that fits the chosen action. Afterwards the settings
    // are read from this window's controls again, however the other one was closed.
    FFormConfig->SetMode(RadioBtnDumpInputlist->isChecked() ? cmShowDumpPage : cmShowGeneratePage);
    FFormConfig->exec();
    TUIC::ReadConfig(this);
    UpdateControls();
}

void TFormTemplateProjects::ShowPageAppData()
{
    if (!FKvn)
        return;
    std::unique_ptr<TStringList> pageData;
    // Both tests are needed: the call must report success and must have delivered a list. The list
    // is owned here and ends with the method.
    if (FKvn->ApplicationDataReadSection(FKvn->GetCurrentPageIndex(), String(), pageData) &&
        pageData)
        ShowInNotepad(pageData.get());
    else
        ToolMessageBox(QStringLiteral("No applicationdata on this page"), FApplicationTitle,
                       TToolDialogType::Information, 0, QMessageBox::Ok);
}

void TFormTemplateProjects::mousePressEvent(QMouseEvent* event)
{
    // The modifiers are compared for equality, so a further key such as Shift prevents both
    // special clicks. Clicks that a control handles itself do not arrive here.
    if (event->button() == Qt::RightButton &&
        event->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
        // The test menu.
        QMenu menu(this);
        menu.addAction(QStringLiteral("Show PageAppData"), this, [this] { ShowPageAppData(); });
        menu.exec(event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        SetLoggingOn(!FLoggingOn);
        try {
            // The language is read again before LoadCaptions, which then shows the new texts. If
            // reading fails, logging has still been switched.
            ToolStrings().ReloadLanguage(KvnDefs().HomeDirectory());
        } catch (const Exception&) {
            // no home folder yet: the texts stay
        }
        LoadCaptions();
    }
    QDialog::mousePressEvent(event);
}

// QDialog sends accept, reject and the closing of the window through this method, so Cancel stores
// everything as well.
void TFormTemplateProjects::done(int result)
{
    // Closing keeps the settings and the history.
    TUIC::ReadConfig(this);
    TUIC::SaveConfig();
    TNonConfig state;
    state.History = History();
    state.InputlistFile = CmbInputlist->currentText();
    state.DumpDestination = DumpDestination;
    state.FilterIndex = FilterIndex;
    TUIC::SaveNonConfig(state);
    // Shown before the base call, which ends the dialog and returns control to the caller.
    ShowRowLogModal();
    QDialog::done(result);
}
