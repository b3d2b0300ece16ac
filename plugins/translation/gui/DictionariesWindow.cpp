/*
 * Shows the list of active dictionaries in a table and lets the user change a private copy of it,
 * which replaces the list in use when the dialog closes. Buttons and the context menu trigger
 * actions; their handlers work on the selected row of the copy and reset the model when the table
 * has to be redrawn. A reset clears the selection, so handlers that need the row afterwards select
 * it again. Opening a dictionary goes through a process-wide callback, and the open action stays
 * disabled until one is registered. The file and language questions can be replaced by callbacks
 * for a scripted run.
 */
#include "plugins/translation/gui/DictionariesWindow.h"

#include "main/foundation/Language.h"
#include "main/foundation/gui/Gui.h"
#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/DicFileImport.h"
#include "plugins/translation/core/DictionaryDB.h"
#include "plugins/translation/core/TranslateConfig.h"
#include "plugins/translation/gui/DicImportDialogs.h"
#include "plugins/translation/gui/NewDictionaryDlg.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace translation {

namespace {

constexpr int EnabledImageIndex = 17;
// The payload is the source row as decimal text, so row 3 travels as "3". A drop that lacks this
// format is refused.
const String RowMime = QStringLiteral("application/x-mrl-dictionary-row");

// A static inside the function is built at first use, so registration works however early it
// happens. Until then the value is an empty function, which tests as false.
TDictionaryWindowOpener& Opener()
{
    static TDictionaryWindowOpener Value;
    return Value;
}

String WithoutFirstAmpersand(String AText)
{
    // Just the first mark goes: "&Add..." becomes "Add...", and a later "&" in the text would
    // stay.
    const qsizetype At = AText.indexOf(u'&');
    if (At >= 0)
        AText.remove(At, 1);
    return AText;
}

// Caption before "|", hint after it.
void SetCaptionAndHint(QAction* AAction, const String& AText)
{
    // "A|B" gives the caption "A" and the hint "B". Without a "|" the hint is empty, and QAction
    // then reports a tool tip made from its caption, which the status tip receives too.
    AAction->setText(AText.section(u'|', 0, 0));
    AAction->setToolTip(AText.section(u'|', 1));
    AAction->setStatusTip(AAction->toolTip());
}

} // namespace

void SetDictionaryWindowOpener(TDictionaryWindowOpener AOpener)
{
    // A later call replaces the opener, and an empty function switches opening off. A window
    // already open shows the change at its next UpdateActions.
    Opener() = std::move(AOpener);
}

// The model keeps references and owns neither object, so both must exist as long as the model is
// asked for data.
TDictionariesModel::TDictionariesModel(TActiveDictionaries& AList, TGui& AGui, QObject* AParent)
    : QAbstractTableModel(AParent), FList(AList), FGui(AGui)
{}

int TDictionariesModel::rowCount(const QModelIndex& AParent) const
{
    // The table is flat: Qt also asks for the children of a cell, and a valid parent must answer
    // 0.
    return AParent.isValid() ? 0 : FList.Count();
}

int TDictionariesModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() ? 0 : 2;
}

QVariant TDictionariesModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid() || AIndex.row() >= FList.Count())
        return {};
    const TActiveDictionary& Entry = *FList.GetItem(AIndex.row());
    switch (ARole) {
    case Qt::DisplayRole:
        return AIndex.column() == 0 ? Entry.Name : Entry.Filename;
    case Qt::DecorationRole:
        if (AIndex.column() == 0 && Entry.Enabled)
            return QPixmap::fromImage(FGui.SmallImagelist()->Image(EnabledImageIndex));
        return {};
    case Qt::ForegroundRole:
        // A disabled entry stays in the list and can be selected; its text is merely drawn in the
        // paler placeholder colour, and it has no icon.
        return QApplication::palette().color(Entry.Enabled ? QPalette::WindowText
                                                           : QPalette::PlaceholderText);
    case Qt::ToolTipRole: {
        // The first column's tip lists the languages as "source - target, target".
        if (AIndex.column() != 0)
            return String();
        QStringList Targets;
        for (TLangID Lang : Entry.DestLanguages)
            Targets.append(LanguageName(Lang, 3));
        return LanguageName(Entry.SourceLang, 3) + QStringLiteral(" - ") +
               Targets.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

QVariant TDictionariesModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal || ARole != Qt::DisplayRole)
        return {};
    return GetToolString(ASection == 0 ? 45093 : 45094);
}

Qt::ItemFlags TDictionariesModel::flags(const QModelIndex& AIndex) const
{
    // The area below the rows has an invalid index and takes drops as well; without that an entry
    // could not be dropped there to go to the end.
    const Qt::ItemFlags Base = Qt::ItemIsDropEnabled;
    return AIndex.isValid()
               ? Base | Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
               : Base;
}

QStringList TDictionariesModel::mimeTypes() const
{
    return {RowMime};
}

QMimeData* TDictionariesModel::mimeData(const QModelIndexList& AIndexes) const
{
    if (AIndexes.isEmpty())
        return nullptr;
    auto* Data = new QMimeData;
    // A selected row delivers one index per column, all with the same row, so the first is enough.
    Data->setData(RowMime, QByteArray::number(AIndexes.first().row()));
    return Data;
}

bool TDictionariesModel::dropMimeData(const QMimeData* AData, Qt::DropAction, int ARow, int,
                                      const QModelIndex& AParent)
{
    if (!AData || !AData->hasFormat(RowMime))
        return false;
    bool Ok = false;
    const int From = AData->data(RowMime).toInt(&Ok);
    // The text must be a number and name an existing row before the list is touched.
    if (!Ok || From < 0 || From >= FList.Count())
        return false;
    // A drop onto a row arrives as a valid parent, a drop between rows as ARow, and one below the
    // rows as -1. With five entries, dropping onto row 2 gives 2, and dropping below gives 4.
    const int Target = AParent.isValid() ? AParent.row() : ARow;
    MoveEntry(From, Target < 0 ? FList.Count() - 1 : Target);
    // The move is done here: the view must not remove the source row afterwards.
    return false;
}

void TDictionariesModel::MoveEntry(int AFrom, int ATo)
{
    // Dropping behind the last row can give a row equal to the count: with four entries, 4 becomes
    // 3.
    ATo = std::min(ATo, FList.Count() - 1);
    if (AFrom == ATo)
        return;
    // A full reset is used instead of a row move, so the selection is lost after a drag.
    beginResetModel();
    FList.Move(AFrom, ATo);
    endResetModel();
}

void TDictionariesModel::Reload()
{
    // The empty reset makes the view read everything again after the list was changed directly.
    // Callers that want a row selected must call SelectRow afterwards.
    beginResetModel();
    endResetModel();
}

// The copy and the image source are created before the body runs, because the model built there
// refers to both. Changes stay in the copy until done() hands it over.
TFormDictionaries::TFormDictionaries(QWidget* AOwner)
    : QDialog(AOwner), FActiveDictionaries(ActiveDictionaries().Copy()),
      FGui(std::make_unique<TGui>(JoinPath(KvnDefs().SystemDirectory(), QStringLiteral("Images"))))
{
    setObjectName(QStringLiteral("FormDictionaries"));
    setWindowTitle(GetToolString(45122));
    SDicFileNotSupported = GetToolString(45090);
    SConfirmConvertDic = GetToolString(45091);
    SDictionaryFileXDoesAlreadyExist =
        QStringLiteral("Dictionary file %s does already exist. Please enter another name");
    SFileXDoesNotExist = GetToolString(60021);
    // The configuration must be loaded before the stored folder is read from it. Open and save
    // dialogs both start from that one folder and drift apart only during a run.
    LoadTranslateConfig();
    FSaveFolder = GetTranslateConfig().App().Folders().LastDictionaryPath;
    FOpenFolder = FSaveFolder;

    FModel = new TDictionariesModel(*FActiveDictionaries, *FGui, this);
    Listview = new QTableView(this);
    Listview->setModel(FModel);
    Listview->setSelectionBehavior(QAbstractItemView::SelectRows);
    Listview->setSelectionMode(QAbstractItemView::SingleSelection);
    Listview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Listview->setShowGrid(true);
    Listview->setDragEnabled(true);
    Listview->setAcceptDrops(true);
    Listview->setDropIndicatorShown(true);
    Listview->setDragDropMode(QAbstractItemView::DragDrop);
    Listview->setDefaultDropAction(Qt::MoveAction);
    Listview->verticalHeader()->hide();
    // The header has columns only after setModel, so the width is set afterwards.
    Listview->setColumnWidth(0, 140);
    Listview->horizontalHeader()->setStretchLastSection(true);
    Listview->setContextMenuPolicy(Qt::CustomContextMenu);

    ActionOpenDictionary = new QAction(GetToolString(203), this);
    ActionAddReference = new QAction(GetToolString(25) + QStringLiteral("..."), this);
    ActionRemoveReference = new QAction(GetToolString(51078), this);
    ActionCreateNewDictionary = new QAction(GetToolString(15) + QStringLiteral("..."), this);
    ActionOneWay = new QAction(this);
    ActionBothWays = new QAction(this);
    SetCaptionAndHint(ActionOneWay, GetToolString(45181));
    SetCaptionAndHint(ActionBothWays, GetToolString(45182));
    ActionOneWay->setCheckable(true);
    ActionBothWays->setCheckable(true);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addSection(GetToolString(45183) + u':');
    PopupMenu1->addAction(ActionOneWay);
    PopupMenu1->addAction(ActionBothWays);

    // Makes a button that follows an action: a click triggers the action, and each change of the
    // action copies its enabled state. The caption is copied once, so a later text change would
    // not reach the button.
    const auto Button = [this](QAction* AAction) {
        auto* Result = new QPushButton(AAction->text(), this);
        connect(Result, &QPushButton::clicked, AAction, &QAction::trigger);
        connect(AAction, &QAction::changed, Result,
                [Result, AAction] { Result->setEnabled(AAction->isEnabled()); });
        return Result;
    };
    BtnClose = new QPushButton(GetToolString(6), this);
    BtnOpen = Button(ActionOpenDictionary);
    BtnAddReference = Button(ActionAddReference);
    BtnRemove = Button(ActionRemoveReference);
    BtnCreate = Button(ActionCreateNewDictionary);
    auto* Buttons = new QVBoxLayout;
    for (QPushButton* B : {BtnOpen, BtnAddReference, BtnRemove, BtnCreate})
        Buttons->addWidget(B);
    Buttons->addStretch();
    Buttons->addWidget(BtnClose);
    auto* Layout = new QHBoxLayout(this);
    Layout->addWidget(Listview, 1);
    Layout->addLayout(Buttons);

    connect(BtnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(ActionOpenDictionary, &QAction::triggered, this, [this] { OpenDictionary(); });
    connect(ActionAddReference, &QAction::triggered, this, [this] { AddReference(); });
    connect(ActionRemoveReference, &QAction::triggered, this, [this] { RemoveReference(); });
    connect(ActionCreateNewDictionary, &QAction::triggered, this,
            [this] { CreateNewDictionary(); });
    connect(ActionOneWay, &QAction::triggered, this, [this] { SetBothWays(false); });
    connect(ActionBothWays, &QAction::triggered, this, [this] { SetBothWays(true); });
    connect(Listview, &QTableView::doubleClicked, this, [this] { OpenDictionary(); });
    connect(Listview, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        const QModelIndex Index = Listview->indexAt(APos);
        if (!Index.isValid())
            return;
        // The handlers of the menu act on the selected row, so the row under the mouse is selected
        // before the menu opens.
        SelectRow(Index.row());
        const bool BothWays = FActiveDictionaries->GetItem(Index.row())->BothWays;
        // Both marks are set afresh from the entry each time, so what a click toggled earlier does
        // not matter.
        ActionOneWay->setChecked(!BothWays);
        ActionBothWays->setChecked(BothWays);
        PopupMenu1->popup(Listview->viewport()->mapToGlobal(APos));
    });
    // The selection model exists only after setModel, so this connection cannot be made earlier.
    connect(Listview->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateActions(); });
    // A model reset empties the selection without a selectionChanged signal; without this
    // connection the buttons would stay enabled with no row selected.
    connect(FModel, &QAbstractItemModel::modelReset, this, [this] { UpdateActions(); });
    UpdateActions();
    resize(620, 320);
}

// Defined here, where TGui is a complete type, because the header only declares it and the
// unique_ptr has to delete it.
TFormDictionaries::~TFormDictionaries() = default;

int TFormDictionaries::SelectedRow() const
{
    const QModelIndexList Rows = Listview->selectionModel()->selectedRows();
    return Rows.isEmpty() ? -1 : Rows.first().row();
}

void TFormDictionaries::SelectRow(int ARow)
{
    Listview->selectRow(ARow);
    Listview->scrollTo(FModel->index(ARow, 0));
}

void TFormDictionaries::UpdateActions()
{
    const bool Selected = SelectedRow() >= 0;
    ActionOpenDictionary->setEnabled(Selected && bool(Opener()));
    ActionRemoveReference->setEnabled(Selected);
    ActionOneWay->setEnabled(Selected);
    ActionBothWays->setEnabled(Selected);
}

void TFormDictionaries::SetBothWays(bool AValue)
{
    const int Row = SelectedRow();
    if (Row < 0)
        return;
    // Goes straight into the copy. No reload follows because the table does not show the
    // direction.
    FActiveDictionaries->GetItem(Row)->BothWays = AValue;
}

void TFormDictionaries::OpenDictionary()
{
    const int Row = SelectedRow();
    // A double click and CreateNewDictionary get here without the action, so its conditions are
    // tested again.
    if (Row < 0 || !Opener())
        return;
    TActiveDictionary& Entry = *FActiveDictionaries->GetItem(Row);
    if (!QFileInfo::exists(Entry.Filename)) {
        // replace() changes the string it works on, so a temporary copy keeps the "%s" for the
        // next message.
        ToolMessageDlg(String(SFileXDoesNotExist).replace(QStringLiteral("%s"), Entry.Filename),
                       QApplication::applicationDisplayName(), TToolDialogType::Error, 0,
                       QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TTextDictionary* Dictionary = nullptr;
    try {
        Dictionary = Opener()(this, Entry.Filename);
    } catch (...) {
        // Override cursors form a stack, so the hourglass is taken off before the exception
        // travels on.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // No dictionary means that none was opened, and the entry stays as it was. Otherwise it takes
    // over the data of the opened one, and the row is selected again after the reset.
    if (Dictionary) {
        Entry.InitFromDictionary(*Dictionary);
        FModel->Reload();
        SelectRow(Row);
    }
}

QStringList TFormDictionaries::AskFilesToAdd()
{
    if (OnAskFilesToAdd)
        return OnAskFilesToAdd();
    QFileDialog Dialog(this, WithoutFirstAmpersand(ActionAddReference->text()),
                       DialogFolder(false));
    Dialog.setFileMode(QFileDialog::ExistingFiles);
    Dialog.setDefaultSuffix(QStringLiteral("MDB"));
    Dialog.setNameFilters({DictionaryFileFilter(),
                           GetToolString(45096) + QStringLiteral(" (*.DIC *.dic *.DIC.BAK)")});
    if (Dialog.exec() != QDialog::Accepted)
        return {};
    // The folder is remembered only when the dialog was accepted.
    FOpenFolder = Dialog.directory().absolutePath();
    return Dialog.selectedFiles();
}

String TFormDictionaries::AskNewFile(const String& AProposed)
{
    if (OnAskNewFile)
        return OnAskNewFile(AProposed);
    // A window title shows no hot-key mark and no "..." of the button that opened it.
    String Caption = StripHotkey(ActionCreateNewDictionary->text());
    if (Caption.endsWith(QStringLiteral("...")))
        Caption.chop(3);
    // The dialog writes its folder into FSaveFolder, so the next new file starts there.
    return AskNewDictionaryFile(this, Caption, QDir(DialogFolder(true)).filePath(AProposed),
                                DictionaryFileFilter(), SDictionaryFileXDoesAlreadyExist,
                                windowTitle(), &FSaveFolder);
}

String TFormDictionaries::DialogFolder(bool ASave) const
{
    return DictionaryDialogFolder(ASave ? FSaveFolder : FOpenFolder);
}

bool TFormDictionaries::AskNewLanguages(TLangID& AFrom, TLangIDArray& ATo)
{
    // Both parameters carry the proposal in and the choice out. The default dialog leaves them
    // untouched when it is cancelled.
    if (OnAskNewLanguages)
        return OnAskNewLanguages(AFrom, ATo);
    TCreateDictionaryDlg Dialog(this);
    Dialog.SetFromLanguage(AFrom);
    Dialog.SetToLanguages(ATo);
    if (!Dialog.Execute())
        return false;
    AFrom = Dialog.FromLanguage();
    ATo = Dialog.ToLanguages();
    return true;
}

void TFormDictionaries::AddReference()
{
    QApplication::processEvents();
    const QStringList Files = AskFilesToAdd();
    const String Caption = WithoutFirstAmpersand(ActionAddReference->text());
    for (const String& File : Files) {
        // The suffix is the part after the last dot, so "old.DIC.BAK" gives "BAK" and is
        // recognised as an old file too.
        const String Suffix = QFileInfo(File).suffix();
        if (Suffix.compare(QStringLiteral("DIC"), Qt::CaseInsensitive) == 0 ||
            Suffix.compare(QStringLiteral("BAK"), Qt::CaseInsensitive) == 0) {
            // Any answer but Yes ends the whole loop, not just this file; entries added before it
            // stay.
            if (ToolMessageDlg(SDicFileNotSupported + u'\n' + SConfirmConvertDic, Caption,
                               TToolDialogType::Confirmation, 0, QMessageBox::Yes,
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                break;
            QStringList Created;
            bool Cancelled = false;
            // One old file can yield several new dictionaries, and each of them becomes an entry.
            ConvertDicFile(this, File, Created, Cancelled);
            if (Cancelled)
                break;
            for (const String& New : Created)
                FActiveDictionaries->AddFromFile(New);
        } else {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                FActiveDictionaries->AddFromFile(File);
            } catch (const Exception& E) {
                // The hourglass goes before the message appears. A file that fails is reported and
                // the loop continues with the next.
                QApplication::restoreOverrideCursor();
                ToolMessageDlg(E.Message(), Caption, TToolDialogType::Error, 0, QMessageBox::Ok,
                               QMessageBox::Ok);
                continue;
            }
            QApplication::restoreOverrideCursor();
        }
    }
    FModel->Reload();
    // The save dialog follows the folder of the add dialog; CreateNewDictionary does the reverse.
    // This also runs when no file was chosen.
    FSaveFolder = FOpenFolder;
    GetTranslateConfig().App().Folders().LastDictionaryPath = FSaveFolder;
    SaveTranslateConfig();
}

void TFormDictionaries::RemoveReference()
{
    const int Row = SelectedRow();
    if (Row < 0)
        return;
    FActiveDictionaries->Delete(Row);
    FModel->Reload();
}

TLangIDArray DefaultTargetLanguages(TLangID ASource, TLangID AUserLanguage, TLangID ASystemLanguage)
{
    // The proposal is the user's language unless that is the source, then the system's, and if
    // that is the source as well, English or German. Source, user and system all 0x0407 give
    // 0x0409; all 0x0409 give 0x0407.
    if (ASource != AUserLanguage)
        return {AUserLanguage};
    if (AUserLanguage != ASystemLanguage)
        return {ASystemLanguage};
    static const TLangID English[] = {0x0409, 0x0809, 0x0C09, 0x1009, 0x1409};
    const bool IsEnglish =
        std::find(std::begin(English), std::end(English), ASource) != std::end(English);
    return {IsEnglish ? TLangID(0x0407) : TLangID(0x0409)};
}

void TFormDictionaries::CreateNewDictionary()
{
    QApplication::processEvents();
    // One language serves as source, user and system here, so the proposal comes from the last
    // case of DefaultTargetLanguages.
    const TLangID User = SystemDefaultLanguage();
    TLangID From = User;
    TLangIDArray To = DefaultTargetLanguages(User, User, User);
    if (AskNewLanguages(From, To)) {
        const String Name = LangsToName(From, To);
        const String File =
            AskNewFile(QStringLiteral("KvnDictionary ") + Name + QStringLiteral(".MDB"));
        if (!File.isEmpty()) {
            // The file is created before the entry is added, so a failure leaves the list
            // unchanged.
            TDictionaryFiler::CreateNew(File, From, To);
            TActiveDictionary* Entry = FActiveDictionaries->Add();
            Entry->Name = Name;
            Entry->Filename = File;
            Entry->SourceLang = From;
            Entry->DestLanguages = To;
            // Add puts the entry at the end and this brings it to the front. Row 0 must then be
            // selected, because OpenDictionary works on the selected row.
            FActiveDictionaries->Move(FActiveDictionaries->Count() - 1, 0);
            FModel->Reload();
            SelectRow(0);
            OpenDictionary();
        }
    }
    FOpenFolder = FSaveFolder;
}

void TFormDictionaries::done(int AResult)
{
    // The Close button and Escape both end here, so either way of closing keeps the changes. The
    // list is handed over before the base class ends the modal loop.
    GetTranslateConfig().App().Folders().LastDictionaryPath = FSaveFolder;
    SetActiveDictionaries(*FActiveDictionaries);
    SaveTranslateConfig();
    QDialog::done(AResult);
}

void ShowActiveDictionariesWindow(QWidget* AMainWindow)
{
    // exec() returns after done() has run, so the new list is then in force.
    TFormDictionaries Window(AMainWindow);
    Window.exec();
}

} // namespace translation
