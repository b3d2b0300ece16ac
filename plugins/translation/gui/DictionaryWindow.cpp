/*
 * Edits one dictionary file in a tool window by turning the grid's tool bar actions into changes
 * of the dictionary. The grid's view points into the texts of FDictionary, so the grid must be
 * initialised again after the texts change and must be gone before the dictionary is. Most
 * handlers first let the grid store the cell being edited, then change the dictionary and call
 * ReInitGrid; a change of languages reopens the file instead. Unsaved batch updates are asked
 * about on refresh and on close. Two small dialogs collect a language or the files to merge, and
 * the window registers itself as the dictionary opener.
 */
#include "plugins/translation/gui/DictionaryWindow.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/translation/core/Dictionaries.h"
#include "plugins/translation/core/TranslationsFiler.h"
#include "plugins/translation/gui/DictionariesWindow.h"
#include "plugins/translation/gui/MergeHandlers.h"
#include "plugins/translation/gui/ProgressHelper.h"
#include "plugins/translation/gui/RichTextTools.h"
#include "plugins/translation/gui/TranslationFrame.h"
#include "plugins/translation/gui/TranslationGrid.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <QUuid>
#include <QVBoxLayout>

namespace translation {

namespace {

String WithoutAmpersands(String AText)
{
    // Every mark goes, since the result is used as a window or message title, where no hot key is
    // shown.
    return AText.remove(QLatin1Char('&'));
}

// The hourglass for a scope.
class TWaitCursor {
public:
    // Override cursors are stacked, so scopes may nest. The destructor also restores the pointer
    // when an exception leaves the scope.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and unbalance the stack.
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

TLangIDArray ToArray(const TLangIDList& ALanguages)
{
    // Keeps the order of the list; the code page check takes this array type.
    TLangIDArray Result;
    for (int I = 0; I < ALanguages.Count(); ++I)
        Result.push_back(ALanguages[I]);
    return Result;
}

} // namespace

// Opens the file within the constructor, so a file that cannot be opened makes the construction
// throw and no window results.
TFormDictionary::TFormDictionary(QWidget* AOwner, const String& AFilename)
    : QWidget(AOwner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormDictionary"));
    // The window deletes itself once closed. Whoever keeps a pointer to it must drop it when
    // OnCloseNotify is called.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(426, 310);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    TranslationGridFrame = new TCustomTranslationGrid(this);
    Layout->addWidget(TranslationGridFrame, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    Layout->addWidget(StatusBar1);
    FProgressBar = new QProgressBar(StatusBar1);
    FProgressBar->setRange(0, 100);
    FProgressBar->setTextVisible(false);
    FProgressBar->hide();
    StatusBar1->addWidget(FProgressBar);
    // The label is a child of the bar and lies over it with a transparent background, so the
    // caption and the progress are visible together.
    FProgressBarLabel = new QLabel(FProgressBar);
    FProgressBarLabel->move(2, 2);
    FProgressBarLabel->setStyleSheet(QStringLiteral("color: grey; background: transparent"));
    // The helper does not know the label; it passes each caption to this function.
    FProgressHelper = new TProgressHelper(
        this, [this](const String& ACaption) { FProgressBarLabel->setText(ACaption); }, true);
    FProgressHelper->SetProgressBar(FProgressBar);

    // The bar is made visible before its width is measured. With a bar of 500 the window becomes
    // 516 wide; with one of 380 it would need 396 and keeps its 426.
    TranslationGridFrame->ToolBarDictionary->show();
    // Wide enough for the tool bar, so no button goes to its overflow menu.
    resize(std::max(width(), TCustomTranslationGrid::ToolBarFullWidth(
                                 TranslationGridFrame->ToolBarDictionary) +
                                 16),
           height());
    TranslationGridFrame->SetSourceDubletsAllowed(false);
    // This grid allows no repeated source texts, so the choice to show equal texts once is hidden
    // everywhere: action, label and check box.
    TranslationGridFrame->Action(QStringLiteral("ActionShowEqualTextsOnceOnly"))->setVisible(false);
    TranslationGridFrame->LabelChkShowEqualTextOnceOnly->hide();
    TranslationGridFrame->ChkShowEqualTextOnceOnly->hide();
    TranslationGridFrame->SetOnGetDefaultColumns([] { return TColumnOptions(0); });
    TTranslateConfig& Config = GetTranslateConfig();
    // The grid holds the folder while the window lives, and the destructor writes it back to the
    // configuration.
    TranslationGridFrame->SetImportExportPath(Config.App().Folders().LastImportExportFilePath);

    FDictionary = std::make_unique<TTextDictionaryDB>();
    FDictionary->OpenFile(AFilename, nullptr);
    setWindowTitle(TlGetLanguageText(45111) + QStringLiteral(" [") + AFilename +
                   QStringLiteral("]"));
    ReInitGrid();
    BindActions();
    // The calls made inside ReInitGrid ran before BindActions had set the hooks, so the states
    // this window decides are set only now.
    TranslationGridFrame->UpdateActions();
}

TFormDictionary::~TFormDictionary()
{
    // The folder has to be read before the grid is deleted. The grid is deleted by hand because
    // members are destroyed before the base class deletes child widgets, so the dictionary would
    // otherwise go first.
    GetTranslateConfig().App().Folders().LastImportExportFilePath =
        TranslationGridFrame->ImportExportPath();
    // The grid's view refers to the dictionary's texts.
    delete TranslationGridFrame;
    // Code that tests this pointer, such as UpdateOwnActions, then sees that the grid is gone.
    TranslationGridFrame = nullptr;
}

String TFormDictionary::ActionCaption(const char* AName) const
{
    QAction* Action = TranslationGridFrame->Action(QLatin1String(AName));
    // An unknown action name gives an empty caption.
    return Action ? WithoutAmpersands(Action->text()) : String();
}

int TFormDictionary::Message(const String& AText, const String& ACaption, int AIcon, int AButtons)
{
    // The text is kept before the box opens, so it can be read while the box is waiting and
    // afterwards. The result is the value of the button pressed.
    FLastMessage = AText;
    QMessageBox Box(QMessageBox::Icon(AIcon), ACaption, AText,
                    QMessageBox::StandardButtons(AButtons), this);
    return Box.exec();
}

void TFormDictionary::ReInitGrid()
{
    // Hands the grid the languages and a pointer to the texts, not a copy. It has to be called
    // whenever rows were added or removed or the dictionary was replaced.
    TranslationGridFrame->Init(FDictionary->SourceLanguage(), FDictionary->TranslationsLanguages(),
                               &FDictionary->Texts());
    StatusBar1->showMessage(QString::number(FDictionary->Texts().Count()));
    TranslationGridFrame->UpdateActions();
}

void TFormDictionary::BindActions()
{
    TCustomTranslationGrid* Grid = TranslationGridFrame;
    // Connects one named action to one method. This window is the context of the connection, so
    // the connection ends with the window.
    const auto Bind = [this, Grid](const char* AName, std::function<void()> AWork) {
        connect(Grid->Action(QLatin1String(AName)), &QAction::triggered, this,
                [Work = std::move(AWork)] { Work(); });
    };
    QAction* Edit = Grid->Action(QStringLiteral("ActionEdit"));
    // An empty dictionary gets its first row before the editor opens.
    connect(
        Edit, &QAction::triggered, this,
        [this] {
            // Runs in addition to what the grid itself does on this action. The direct connection
            // makes AddRecord finish before the trigger goes on.
            TTranslationView* View = TranslationGridFrame->ActiveView();
            if (!View || View->TextCount() == 0)
                AddRecord();
        },
        Qt::DirectConnection);
    Bind("ActionAddRecord", [this] { AddRecord(); });
    Bind("ActionSave", [this] {
        // Saving comes first: if it throws, the grid still counts as modified and the question at
        // closing is still asked.
        FDictionary->SaveChanges();
        TranslationGridFrame->SetModified(false);
    });
    Bind("ActionRemoveRecord", [this] { RemoveRecord(); });
    Bind("ActionRefresh", [this] { Refresh(); });
    Bind("ActionExport", [this] { Export(); });
    Bind("ActionImport", [this] { Import(); });
    Bind("ActionAddLanguage", [this] { AddLanguage(); });
    Bind("ActionRemoveLanguage", [this] { RemoveLanguage(); });
    Bind("ActionMergeDictionaries", [this] { MergeDictionaries(); });
    // Its change of a column's language is not settled: it stays hidden.
    Grid->Action(QStringLiteral("ActionChangeColumnLanguage"))->setVisible(false);
    // The grid calls these hooks when it updates its own actions, which keeps the states below in
    // step with cursor and selection.
    Grid->OnUpdateActions = [this] { UpdateOwnActions(); };
    Grid->OnUpdateMouseActions = [this] { UpdateOwnActions(); };
}

void TFormDictionary::UpdateOwnActions()
{
    TCustomTranslationGrid* Grid = TranslationGridFrame;
    // The hook can be called while either object does not exist.
    if (!Grid || !FDictionary)
        return;
    const auto Set = [Grid](const char* AName, bool AVisible, bool AEnabled) {
        QAction* Action = Grid->Action(QLatin1String(AName));
        Action->setVisible(AVisible);
        Action->setEnabled(AEnabled);
    };
    TTranslationView* View = Grid->ActiveView();
    const bool HasTexts = View && View->TextCount() > 0;
    const QModelIndex Current = Grid->StringGrid->currentIndex();
    // A set of rows counts several selected cells of one row once: cells (2,0) and (2,1) give one
    // row, cells (2,0) and (3,0) give two.
    QSet<int> Rows;
    for (const QModelIndex& Cell : Grid->StringGrid->selectionModel()->selectedIndexes())
        Rows.insert(Cell.row());
    // A current cell without any selection counts as one row as well.
    const bool OneRow = Current.isValid() && Rows.size() <= 1;
    // An empty dictionary has no current row, yet adding must be possible there.
    Set("ActionAddRecord", true, OneRow || !HasTexts);
    // The button is shown only for a dictionary that collects its changes; otherwise there is
    // nothing to save by hand.
    Set("ActionSave", FDictionary->BatchUpdates(), true);
    Set("ActionRemoveRecord", true, HasTexts && OneRow);
    Set("ActionRefresh", true, true);
    Set("ActionExport", true, HasTexts);
    Set("ActionImport", true, true);
    Set("ActionAddLanguage", true, true);
    // On a target language's column; the last target language stays.
    TLangID Lang = 0;
    const bool OnTarget = Current.isValid() && Grid->ColumnToLanguage(Current.column(), Lang);
    // With a single target language the action is visible on its column but greyed; with two or
    // more it can be used.
    Set("ActionRemoveLanguage", OnTarget, FDictionary->TranslationsLanguages().Count() > 1);
}

// Works in two steps: a text with a unique placeholder is added first, then it is renamed to the
// first free default name. That way the dictionary cannot find an existing text and return it in
// place of a new one.
void TFormDictionary::AddRecord()
{
    TCustomTranslationGrid* Grid = TranslationGridFrame;
    // When the grid refuses the cell being edited, nothing is added and the user stays in that
    // cell.
    if (!Grid->SaveModifiedCell())
        return;
    Grid->SetEditMode(false);
    TDicText* Added = nullptr;
    {
        TWaitCursor Wait;
        // A unique id and a random number below 10000, written as five hexadecimal digits: 255
        // becomes "000ff".
        const String Placeholder =
            QStringLiteral("Temp ") + QUuid::createUuid().toString() + QStringLiteral(" ") +
            QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000), 5, 16,
                                     QLatin1Char('0'));
        TText Probe;
        Probe.SetValue(Placeholder);
        int Involved = 0;
        // The callbacks are empty, so no question can be answered here. Any result other than a
        // freshly added text is an error.
        if (FDictionary->AddTextToDictionary(&Probe, FDictionary->SourceLanguage(), false, {}, {},
                                             {}, Involved,
                                             Added) != TAddTextToDictionaryResult::arAdded ||
            !Added)
            throw Exception(QStringLiteral("Unable to add record"));
        // The dictionary has changed from here on, even if no name can be found below.
        Grid->SetModified(true);
        try {
            // The first of "new text", "new text 1", ... that no row holds yet.
            const String Base = TlGetLanguageText(45101);
            // Names are compared in lower case, so a row "New Text" also blocks "new text".
            QSet<String> Held;
            if (TTranslationView* View = Grid->ActiveView())
                for (int I = 0; I < View->TextCount(); ++I)
                    Held.insert(View->GetText(I)->Value().toLower());
            bool Named = false;
            for (int N = 0; N < 10000 && !Named; ++N) {
                // Number 0 is the plain name. If the name and the name with " 1" are held, the
                // third round takes the one with " 2".
                const String Value = N == 0 ? Base : Base + QStringLiteral(" ") + String::number(N);
                if (Held.contains(Value.toLower()))
                    continue;
                // The text itself can refuse a value. The exception only moves the loop to the
                // next number.
                try {
                    Added->SetValue(Value);
                    Named = true;
                } catch (const Exception&) {
                }
            }
            // The row exists whether or not a name was found, so the grid is initialised in both
            // cases. Without a name the row keeps its placeholder and editing does not start.
            ReInitGrid();
            if (!Named)
                return;
        } catch (...) {
            ReInitGrid();
            throw;
        }
    }
    // The new row is looked up by its text, since its position in the grid is not known here.
    // Editing starts in the source language's column.
    Grid->SelectText(Added, Grid->Model().SrcLanguageCol());
    Grid->StringGrid->setFocus();
    Grid->SetEditMode(true);
    StatusBar1->showMessage(QString::number(FDictionary->Texts().Count()));
}

void TFormDictionary::RemoveRecord()
{
    TCustomTranslationGrid* Grid = TranslationGridFrame;
    if (!Grid->SaveModifiedCell())
        return;
    // Gives null when no text is selected or when it is not a dictionary text; then there is
    // nothing to remove.
    auto* Text = dynamic_cast<TDicText*>(Grid->SelectedText());
    if (!Text)
        return;
    Grid->SetEditMode(false);
    // The row number is taken before the removal, so the cursor can return to the same place.
    const int Row = Grid->StringGrid->currentIndex().row();
    Grid->SelectText(Text);
    bool Translated = false;
    // One translation that is not empty is enough to make the record worth a question.
    for (const String& Item : Text->Translations().Items())
        Translated = Translated || !Item.isEmpty();
    // A record without translations whose source is empty or still exactly the default name goes
    // without a question. A record named with a number, such as the default name plus " 1", is
    // asked about.
    const bool Untouched =
        !Translated && (Text->Value().isEmpty() || Text->Value() == TlGetLanguageText(45101));
    if (Untouched ||
        Message(TlGetLanguageText(45112), ActionCaption("ActionRemoveRecord"),
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        FDictionary->Remove(Text);
        // The grid must let go of the removed text before it draws again; Text is not used after
        // the removal.
        ReInitGrid();
        const int Rows = Grid->StringGrid->model()->rowCount();
        // With five rows, removing row 1 puts the cursor on the new row 1. Removing row 4 leaves
        // four rows, so no cell is set.
        if (Row >= 0 && Row < Rows)
            Grid->StringGrid->setCurrentIndex(
                Grid->StringGrid->model()->index(Row, Grid->Model().SrcLanguageCol()));
        Grid->SetModified(true);
    }
    StatusBar1->showMessage(QString::number(FDictionary->Texts().Count()));
}

void TFormDictionary::InvalidCodepageFunc(TLangID ALang, int ACodepage, bool& ACancel)
{
    const String Text =
        Format(TlGetLanguageText(45066), {LangIDToName(ALang, 3), String::number(ACodepage)}) +
        QStringLiteral("\n\n") + TlGetLanguageText(45067) + QStringLiteral("\n") +
        TlGetLanguageText(45068);
    // The method is static and has no window of its own, so the message belongs to the active one.
    const auto Answer = QMessageBox::warning(QApplication::activeWindow(), TlGetLanguageText(31),
                                             Text, QMessageBox::Cancel | QMessageBox::Ignore);
    // Anything but Ignore cancels, including closing the message with Escape.
    ACancel = Answer != QMessageBox::Ignore;
}

// Loads the file again after its languages have changed. The new dictionary is opened completely
// before the old one is given up.
void TFormDictionary::Reopen()
{
    const String FileName = FDictionary->Filename();
    try {
        auto Reopened = std::make_unique<TTextDictionaryDB>();
        Reopened->OpenFile(FileName, nullptr);
        // The chosen columns are read before Init and set again afterwards, so the user's view
        // survives the reopening.
        const TColumnOptions Columns = TranslationGridFrame->Columns();
        // The grid has to point at the new texts before the assignment below destroys the old
        // dictionary and the texts the grid has used so far.
        TranslationGridFrame->Init(Reopened->SourceLanguage(), Reopened->TranslationsLanguages(),
                                   &Reopened->Texts());
        FDictionary = std::move(Reopened);
        TranslationGridFrame->SetColumns(Columns);
        // Brings the row count and the action states up to date for the dictionary now held.
        ReInitGrid();
    } catch (...) {
        // Without a readable file the window has no purpose: it closes, and the error goes on to
        // whoever started the change.
        close();
        throw;
    }
}

void TFormDictionary::AddLanguage()
{
    // The order is: store the cell, ask for the language, refuse a duplicate, check the code page,
    // change the file, reopen it. Up to the change, each step can end the method with the
    // dictionary as it was.
    if (!TranslationGridFrame->SaveModifiedCell())
        return;
    TLangID Lang = 0;
    if (OnAskLanguage) {
        Lang = OnAskLanguage();
    } else {
        const TNormalizeTopMost Normal;
        TFormAddNewLanguage Dialog(this);
        if (Dialog.exec() == QDialog::Accepted)
            Lang = Dialog.Language();
    }
    // 0 stands for no language, from a cancelled dialog and from the scripted question alike.
    if (Lang == 0)
        return;
    if (FDictionary->TranslationsLanguages().IndexOf(Lang) >= 0) {
        Message(TlGetLanguageText(45099), ActionCaption("ActionAddLanguage"), QMessageBox::Critical,
                QMessageBox::Ok);
        return;
    }
    // False means that the user did not want to ignore a code page problem. The function has no
    // captures and calls the static method, so no context pointer is needed.
    if (!CheckLanguageCodepages(
            {Lang},
            [](void*, TLangID ALang, int ACodePage, bool& ACancel) {
                InvalidCodepageFunc(ALang, ACodePage, ACancel);
            },
            nullptr))
        return;
    try {
        // Adding a language needs a lock on the table. That one failure gets a readable message;
        // other errors pass through unchanged.
        FDictionary->AddLanguage(Lang);
    } catch (const EDictionaryFileErrorCannotLockTable&) {
        throw EDictionaryFileError(TlGetLanguageText(45100));
    }
    Reopen();
}

void TFormDictionary::RemoveLanguage()
{
    TCustomTranslationGrid* Grid = TranslationGridFrame;
    if (!Grid->SaveModifiedCell())
        return;
    TLangID Lang = 0;
    // False when the current column is not that of a target language, so the source language
    // cannot be removed here.
    if (!Grid->ColumnToLanguage(Grid->StringGrid->currentIndex().column(), Lang))
        return;
    // The action is greyed in this case; the test also covers a direct call.
    if (FDictionary->TranslationsLanguages().Count() == 1)
        throw Exception(QStringLiteral("Cannot remove all languages"));
    const String Caption = ActionCaption("ActionRemoveLanguage");
    // A language that still has translations is refused outright. The question below is asked only
    // for an empty one.
    if (Grid->TranslationsFoundFor(Lang)) {
        Message(TlGetLanguageText(45097), Caption, QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    if (Message(Format(TlGetLanguageText(45098), {LangIDToName(Lang, 2)}), Caption,
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    FDictionary->RemoveLanguage(Lang);
    Reopen();
}

bool TFormDictionary::AskSave(const String& ACaption)
{
    // True means that the caller may go on. No question is needed if changes are not collected or
    // the grid is unmodified.
    if (!FDictionary->BatchUpdates() || !TranslationGridFrame->Modified())
        return true;
    try {
        const int Answer = Message(Format(TlGetLanguageText(45055), {FDictionary->Filename()}),
                                   ACaption, QMessageBox::Question,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel stops the caller. No lets it go on without saving, and the grid then still counts
        // as modified.
        if (Answer == QMessageBox::Cancel)
            return false;
        if (Answer == QMessageBox::Yes) {
            FDictionary->SaveChanges();
            TranslationGridFrame->SetModified(false);
        }
    } catch (const std::exception&) {
    }
    return true;
}

void TFormDictionary::Refresh()
{
    // Ctrl opens the file itself with the desktop's program.
    if (QApplication::keyboardModifiers() & Qt::ControlModifier) {
        // This branch ends without reading the dictionary again; a failed start becomes an
        // exception that names the file.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FDictionary->Filename())))
            throw EInOutError(QStringLiteral("Cannot open \"%1\"").arg(FDictionary->Filename()));
        return;
    }
    if (!AskSave(ActionCaption("ActionRefresh")))
        return;
    TWaitCursor Wait;
    // Reading again can replace the texts the grid points at, so ReInitGrid has to follow at once.
    FDictionary->Refresh();
    ReInitGrid();
}

String TFormDictionary::FileFilter() const
{
    // Qt separates the filters with ";;". Import and export share this list, and its first entry
    // is the preselected one.
    return TlGetLanguageText(45143) + QStringLiteral(" (*.KVN-TXF);;") + TlGetLanguageText(61009) +
           QStringLiteral(" (*);;") + TlGetLanguageText(45237) + QStringLiteral(" (*.XLS);;") +
           TlGetLanguageText(45238) + QStringLiteral(" (*.XLSX)");
}

void TFormDictionary::Export()
{
    const String Caption = ActionCaption("ActionExport");
    // The window stays on top of others and would cover the file dialog, so it is hidden. For the
    // same reason the dialog belongs to the parent and not to this window.
    hide();
    try {
        String FileName;
        if (OnAskExportFile) {
            FileName = OnAskExportFile();
        } else {
            QFileDialog Dialog(parentWidget(), Caption, TranslationGridFrame->ImportExportPath(),
                               FileFilter());
            Dialog.setAcceptMode(QFileDialog::AcceptSave);
            Dialog.setDefaultSuffix(QStringLiteral("KVN-TXF"));
            // Qt's own overwrite question is switched off because the one below replaces it. That
            // one also covers a name from OnAskExportFile.
            Dialog.setOption(QFileDialog::DontConfirmOverwrite);
            if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
                FileName = Dialog.selectedFiles().first();
        }
        // An existing file is asked about and a new one is written at once. An empty name means
        // cancelled.
        if (!FileName.isEmpty() &&
            (!QFileInfo::exists(FileName) ||
             Message(Format(TlGetLanguageText(61007), {FileName}), Caption, QMessageBox::Warning,
                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)) {
            TWaitCursor Wait;
            const std::shared_ptr<IProgressManager> Progress =
                FProgressHelper->GetProgressManager(Caption, String());
            // "words.kvn-txf" gives "KVN-TXF". A name without a dot gives -1 + 1 = 0, so the whole
            // name counts as the type and ends in the exception below.
            const String Extension = FileName.mid(FileName.lastIndexOf(u'.') + 1).toUpper();
            if (Extension == QLatin1String("KVN-TXF")) {
                FDictionary->SaveToFile(FileName, Progress.get());
                // The folder is remembered for the text format alone, whose file is then opened in
                // its editor; the Excel branch does neither.
                TranslationGridFrame->SetImportExportPath(QFileInfo(FileName).absolutePath());
                TFrameTranslation::StartEditor(FileName);
            } else if (Extension == QLatin1String("XLS") || Extension == QLatin1String("XLSX")) {
                FDictionary->SavetoFileExcel(FileName);
            } else {
                throw EInOutError(
                    QStringLiteral("Cannot export to a file of type \"%1\"").arg(Extension));
            }
        }
    } catch (const std::exception& E) {
        // Errors end in a message here, so the show() below is reached and the window comes back.
        Message(QString::fromUtf8(E.what()), Caption, QMessageBox::Critical, QMessageBox::Ok);
    }
    show();
}

void TFormDictionary::Import()
{
    const String Caption = ActionCaption("ActionImport");
    String FileName;
    if (OnAskImportFile) {
        FileName = OnAskImportFile();
    } else {
        // Hidden just for the time of the dialog; a scripted name needs no hiding.
        hide();
        QFileDialog Dialog(parentWidget(), Caption, TranslationGridFrame->ImportExportPath(),
                           FileFilter());
        Dialog.setFileMode(QFileDialog::ExistingFile);
        Dialog.setDefaultSuffix(QStringLiteral("KVN-TXF"));
        if (Dialog.exec() == QDialog::Accepted && !Dialog.selectedFiles().isEmpty())
            FileName = Dialog.selectedFiles().first();
        show();
    }
    if (FileName.isEmpty())
        return;
    TTexts Texts(true);
    TImportedTextsData Data;
    bool Cancelled = false;
    {
        // The block releases the progress display before any of the messages below can appear.
        const std::shared_ptr<IProgressManager> Progress =
            FProgressHelper->GetProgressManager(Caption, String());
        TTranslationsFiler().LoadFromFile(this, Texts, FileName, Progress.get(), Cancelled, Data);
    }
    if (Cancelled)
        return;
    // The texts can be added only if their language is exactly this dictionary's source language;
    // otherwise both languages are named and nothing changes.
    if (Data.Language != FDictionary->SourceLanguage()) {
        Message(Format(TlGetLanguageText(45102), {LangIDToName(Data.Language, 3),
                                                  LangIDToName(FDictionary->SourceLanguage(), 3)}),
                Caption, QMessageBox::Critical, QMessageBox::Ok);
        return;
    }
    // The kind of the file decides how texts not found are treated: those of a dictionary are
    // added silently, others go through the suggestion handler.
    const TAddTextsToDictionaryStatus Status = AddTexts(
        Texts, Data.Language, Data.TranslationDocKind == TTranslationsDocKind::tkDictionary);
    if (TTranslationView* View = TranslationGridFrame->ActiveView())
        View->Update();
    ReInitGrid();
    String Report;
    // With 10 texts read and 7 processed the report starts with 7 of 10; when all were processed
    // that part is left out.
    if (Texts.Count() != Status.CountProcessed)
        Report = TlGetLanguageText(45103) +
                 Format(TlGetLanguageText(45104), {Status.CountProcessed, Texts.Count()}) +
                 QStringLiteral("\n\n");
    Report += Format(TlGetLanguageText(45105) + QStringLiteral("\n") + TlGetLanguageText(45106),
                     {Status.CountAdded, Status.CountUpdatedTranslations});
    Message(Report, Caption, QMessageBox::Information, QMessageBox::Ok);
}

// The shared way in for Import and MergeDictionaries. It chooses who answers for texts that are
// not found and returns the counts for their reports.
TAddTextsToDictionaryStatus TFormDictionary::AddTexts(TTexts& ATexts, TLangID ALanguage,
                                                      bool AFromDictionary)
{
    TOnSelectSuggestion Suggestion;
    if (AFromDictionary) {
        // A dictionary's texts: every one not found is added without a question.
        Suggestion = [](TText*, TLangID, const String&, const TDicTextList&,
                        const TStripValueObjList&, const TOnTextChange&, TSuggestionAction& AAction,
                        const TStripValueRec&) -> TDicText* {
            AAction = TSuggestionAction::saAddToDictionary;
            // No existing text is offered; the action set above says what to do.
            return nullptr;
        };
    } else {
        Suggestion = TMergeHandlers::SuggestionCallback(
            this, TSuggestionHandlerKind::skAddMultibleToDictionary);
    }
    TTextDictionaryDB& Dictionary = *FDictionary;
    // The lookup searches the target dictionary itself. The captured reference is valid because
    // the call finishes before this method returns.
    return Dictionary.AddTextsToDictionary(
        ATexts, ALanguage, nullptr,
        [&Dictionary](const String& AValue) { return Dictionary.GetAllTexts(AValue); }, Suggestion,
        TMergeHandlers::MergeConflictCallback(this));
}

void TFormDictionary::MergeDictionaries()
{
    // The dialog receives this dictionary to leave it out of the list and to judge which others
    // fit.
    TFormMergeDictionaries Dialog(this, *FDictionary);
    if (Dialog.exec() != QDialog::Accepted)
        return;
    TAddTextsToDictionaryStatus Total;
    {
        TWaitCursor Wait;
        for (const String& FileName : Dialog.FilenamesToMerge()) {
            // Lives for one round, so each source file is released before the next is opened.
            TTextDictionaryDB Other;
            Other.OpenFile(FileName, nullptr);
            // A dictionary of this source adds its texts; one translating into this source
            // gives its translations in this language as texts.
            const TAddTextsToDictionaryStatus Status =
                Other.SourceLanguage() == FDictionary->SourceLanguage()
                    ? AddTexts(Other.Texts(), Other.SourceLanguage(), true)
                    : FDictionary->ImportTextsFromDictionary(
                          Other,
                          TMergeHandlers::SuggestionCallback2(
                              this, TSuggestionHandlerKind::skAddMultibleToDictionary),
                          TMergeHandlers::MergeConflictCallback(this));
            // The counts of the files are summed for one report at the end: 3 and 4 added texts
            // are reported as 7.
            Total.CountAdded += Status.CountAdded;
            Total.CountUpdatedTranslations += Status.CountUpdatedTranslations;
        }
    }
    // One new initialisation after the last file is enough, since the grid is not used in between.
    ReInitGrid();
    Message(Format(TlGetLanguageText(45105) + QStringLiteral("\n") + TlGetLanguageText(45106),
                   {Total.CountAdded, Total.CountUpdatedTranslations}),
            ActionCaption("ActionMergeDictionaries"), QMessageBox::Information, QMessageBox::Ok);
}

bool TFormDictionary::SelectValue(const String& AValue)
{
    return TranslationGridFrame->GotoTextValue(AValue);
}

void TFormDictionary::closeEvent(QCloseEvent* AEvent)
{
    // The grid is asked first, so an edited cell is settled before the save question looks at the
    // modified state. Either one can keep the window open.
    if (!TranslationGridFrame->FormCloseQueryHandler() || !AskSave(TlGetLanguageText(6))) {
        AEvent->ignore();
        return;
    }
    AEvent->accept();
    // Called while the window and its dictionary still exist; deletion follows after the event.
    if (OnCloseNotify)
        OnCloseNotify(this);
}

void TFormDictionary::changeEvent(QEvent* AEvent)
{
    // When the user moves to another window, the cell being edited is stored, so its text is not
    // left in the editor.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && TranslationGridFrame)
        TranslationGridFrame->SaveModifiedCell();
    QWidget::changeEvent(AEvent);
}

void TFormDictionary::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    TranslationGridFrame->UpdateActions();
    // The bar's buttons have their sizes once shown: wide enough for all of them, so none goes
    // to the overflow menu.
    QToolBar* Bar = TranslationGridFrame->ToolBarDictionary;
    // What the bar needs plus what the window has around it: a window of 426 with a bar of 410
    // that needs 500 gives 500 + 16 = 516.
    const int Needed =
        std::max(TCustomTranslationGrid::ToolBarFullWidth(Bar), Bar->sizeHint().width()) + width() -
        Bar->width();
    // The window only grows, and only when the program shows it. A show event from the window
    // system, such as restoring from the task bar, keeps the user's size.
    if (!AEvent->spontaneous() && Needed > width())
        resize(Needed, height());
}

// Returns a visible window that deletes itself when closed, or null if the user cancels at a code
// page warning. A missing file or a failed opening throws.
TFormDictionary* ShowDictionaryWindow(QWidget* AOwner, const String& AFilename,
                                      TOnDictionaryWindowClosed AOnCloseNotify)
{
    if (!QFileInfo::exists(AFilename))
        throw EInOutError(QStringLiteral("File not found"));
    auto* Window = new TFormDictionary(AOwner, AFilename);
    Window->OnCloseNotify = std::move(AOnCloseNotify);
    const auto Check = [](void*, TLangID ALang, int ACodePage, bool& ACancel) {
        TFormDictionary::InvalidCodepageFunc(ALang, ACodePage, ACancel);
    };
    // The source language is checked first, and the targets only if it was accepted.
    if (!CheckLanguageCodepages({Window->Dictionary().SourceLanguage()}, Check, nullptr) ||
        !CheckLanguageCodepages(ToArray(Window->Dictionary().TranslationsLanguages()), Check,
                                nullptr)) {
        // The window was never shown, so it is deleted directly, without closeEvent and its
        // questions. The caller hears nothing of a window it did not receive.
        Window->OnCloseNotify = nullptr;
        delete Window;
        return nullptr;
    }
    Window->show();
    Window->activateWindow();
    return Window;
}

void RegisterDictionaryWindow()
{
    // The dictionary returned belongs to the window and goes when the window closes or reopens its
    // file, so it should be read at once, as the list window does.
    SetDictionaryWindowOpener([](QWidget* AOwner, const String& AFilename) -> TTextDictionary* {
        TFormDictionary* Window = ShowDictionaryWindow(AOwner, AFilename, {});
        return Window ? &Window->Dictionary() : nullptr;
    });
}

TFormAddNewLanguage::TFormAddNewLanguage(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowStaysOnTopHint),
      FLangObjects(std::make_unique<TLanguageObjects>())
{
    setObjectName(QStringLiteral("FormAddNewLanguage"));
    setWindowTitle(TlGetLanguageText(45145));
    resize(460, 103);
    LabelToLanguage = new QLabel(TlGetLanguageText(45146));
    LabelToLanguage->setObjectName(QStringLiteral("LabelToLanguage"));
    CmbLanguageTo = new QComboBox;
    CmbLanguageTo->setObjectName(QStringLiteral("CmbLanguageTo"));
    const std::unique_ptr<TLangStringList> Sorted = FLangObjects->GetSortedList();
    // The language id is stored with each name, so the choice does not depend on the sorted
    // position.
    for (int I = 0; I < Sorted->Count(); ++I)
        CmbLanguageTo->addItem(Sorted->Name(I), int(Sorted->GetObject(I)->LangID()));
    // A combo box selects its first entry when filled. Clearing that makes the user choose
    // deliberately.
    CmbLanguageTo->setCurrentIndex(-1);
    BtnOk = new QPushButton(TlGetLanguageText(1));
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(TlGetLanguageText(2));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto* Layout = new QVBoxLayout(this);
    auto* Row = new QHBoxLayout;
    Row->addWidget(LabelToLanguage);
    Row->addWidget(CmbLanguageTo, 1);
    Layout->addLayout(Row);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(BtnOk);
    Buttons->addWidget(BtnCancel);
    Layout->addLayout(Buttons);
    // Connected to the override, so OK passes the check for a chosen language before the dialog
    // closes.
    connect(BtnOk, &QPushButton::clicked, this, &TFormAddNewLanguage::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormAddNewLanguage::~TFormAddNewLanguage() = default;

TLangID TFormAddNewLanguage::Language() const
{
    // 0 when nothing is chosen; accept() relies on this value.
    return CmbLanguageTo->currentIndex() < 0 ? TLangID(0)
                                             : TLangID(CmbLanguageTo->currentData().toInt());
}

void TFormAddNewLanguage::SetLanguage(TLangID AValue)
{
    // A language that is not in the list gives index -1, which clears the choice.
    CmbLanguageTo->setCurrentIndex(CmbLanguageTo->findData(int(AValue)));
}

void TFormAddNewLanguage::accept()
{
    // Without a language the message appears and the dialog stays open.
    if (Language() == 0) {
        QMessageBox::critical(this, TlGetLanguageText(45145), TlGetLanguageText(5029));
        return;
    }
    QDialog::accept();
}

// Lists the active dictionaries other than the target and lets the user tick those whose texts fit
// it.
TFormMergeDictionaries::TFormMergeDictionaries(QWidget* AOwner,
                                               const TTextDictionary& ADestDictionary)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("FormMergeDictionaries"));
    setWindowTitle(TlGetLanguageText(45120));
    CheckListBox = new QListWidget;
    CheckListBox->setObjectName(QStringLiteral("CheckListBox"));
    const TLangID Source = ADestDictionary.SourceLanguage();
    const TActiveDictionaries& List = ActiveDictionaries();
    for (int I = 0; I < List.Count(); ++I) {
        const TActiveDictionary* Entry = List.GetItem(I);
        // The dictionary itself has nothing to give.
        if (QFileInfo(Entry->Filename) == QFileInfo(ADestDictionary.Filename()))
            continue;
        auto* Item = new QListWidgetItem(Entry->Name + QStringLiteral("\t\t") + Entry->Filename,
                                         CheckListBox);
        // A dictionary fits if it translates from the target's source language or into it. For a
        // German source, German to English and English to German can be ticked, while French to
        // English is greyed.
        const bool Usable = Entry->SourceLang == Source ||
                            std::find(Entry->DestLanguages.begin(), Entry->DestLanguages.end(),
                                      Source) != Entry->DestLanguages.end();
        Item->setFlags(Usable ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags);
        // An item shows a check box only once it has a check state.
        Item->setCheckState(Qt::Unchecked);
        // Added in the same round as the item, after the skip above, so the list row and the index
        // here stay equal. FilenamesToMerge depends on that.
        FFilenames << Entry->Filename;
    }
    BtnImport = new QPushButton(TlGetLanguageText(40));
    BtnImport->setObjectName(QStringLiteral("BtnImport"));
    BtnImport->setEnabled(false);
    BtnCancel = new QPushButton(TlGetLanguageText(6));
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto* Layout = new QVBoxLayout(this);
    Layout->addWidget(CheckListBox, 1);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(BtnImport);
    Buttons->addWidget(BtnCancel);
    Layout->addLayout(Buttons);
    // Connected after the list is filled, so the filling does not trigger it. Each tick enables or
    // disables the button anew.
    connect(CheckListBox, &QListWidget::itemChanged, this,
            [this] { BtnImport->setEnabled(!FilenamesToMerge().isEmpty()); });
    connect(BtnImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TFormMergeDictionaries::FilenamesToMerge() const
{
    // The names come in list order, which is also the order in which the files are merged.
    QStringList Result;
    for (int I = 0; I < CheckListBox->count(); ++I)
        if (CheckListBox->item(I)->checkState() == Qt::Checked)
            Result << FFilenames.value(I);
    return Result;
}

} // namespace translation
