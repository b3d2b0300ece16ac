/*
 * Lets the user pick a target file, a text format and an ordered set of fields, then writes the
 * dataset through the exporter the dialog owns. The widget handlers put format choices straight
 * into the exporter, while the field order lives in the export list until ApplyOrder copies it
 * over. The exporter also produces the preview, so a changed field order has to be applied before
 * RefreshPreview. LoadStoredSetup goes the other way, from a stored setup into the widgets. Next
 * leads from page 0 to page 1 and from there runs the export on page 2, synchronously, after which
 * the dialog closes.
 */
#include "tools/dbeditor/gui/ExpWizard.h"

#include "tools/dbeditor/core/EditorHelpers.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/EditorForms.h"

#include "database/library/core/DBDataset.h"
#include "main/files/KvnFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvndb {

namespace {

// Returns the widget with its own type, so that creating, naming and storing it fit in one
// expression.
template <typename T> T* Named(T* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    return Widget;
}

// Replaces only the last extension and keeps the folder: "/out/data.old.txt" with ".ZIP" becomes
// "/out/data.old.ZIP".
String WithExtension(const String& File, const char* Ext)
{
    const QFileInfo info(File);
    return info.dir().filePath(info.completeBaseName() + QString::fromLatin1(Ext));
}

} // namespace

// Builds the three pages first, then connects the handlers, then loads the setup. The handlers
// write into the exporter, so filling the code page list before they are connected leaves its
// settings alone, while loading afterwards passes through them. The dataset is only pointed to and
// must outlive the dialog.
TExpWizard::TExpWizard(TmrlDataset* ADataset, const String& AFileName, const String& ASetupFile,
                       QWidget* AParent)
    : QDialog(AParent), FDataset(ADataset), FSetupFile(ASetupFile)
{
    setObjectName(QStringLiteral("ExpWizard"));
    setWindowTitle(GetDBLangString(61));
    resize(540, 375);
    auto* layout = new QVBoxLayout(this);
    FPages = Named(new QStackedWidget(this), "Pages");
    layout->addWidget(FPages, 1);

    // Page 0: file and format.
    auto* setup = Named(new QWidget, "SetupPanel");
    auto* g = new QGridLayout(setup);
    g->addWidget(Named(new QLabel(GetDBLangString(99)), "FilenameLab"), 0, 0);
    FFileName = Named(new QLineEdit, "FIleNameEdit");
    g->addWidget(FFileName, 0, 1);
    FBrowse = Named(new QPushButton(GetDBLangString(100)), "BrowseBtn");
    g->addWidget(FBrowse, 0, 2);
    FZip = Named(new QCheckBox(GetDBLangString(453)), "ZipChkBox");
    g->addWidget(FZip, 1, 0);
    FZipName = Named(new QLineEdit, "ZipNameEdit");
    FZipName->hide();
    FZipName->setEnabled(false);
    g->addWidget(FZipName, 1, 1);
    FLoadSetup = Named(new QPushButton(GetDBLangString(442)), "LoadsetupBtn");
    FLoadSetup->setEnabled(false);
    g->addWidget(FLoadSetup, 1, 2);
    auto* delimiters = Named(new QGroupBox(GetDBLangString(308)), "DelimiterBox");
    auto* d = new QHBoxLayout(delimiters);
    FComma = Named(new QRadioButton(GetDBLangString(311)), "rbComma");
    FSemi = Named(new QRadioButton(GetDBLangString(312)), "rbSEMI");
    FTab = Named(new QRadioButton(GetDBLangString(313)), "rbTab");
    FOther = Named(new QRadioButton(GetDBLangString(314)), "rbOther");
    FDelimitEdit = Named(new QLineEdit, "DelimitEdit");
    FDelimitEdit->setMaxLength(3);
    FDelimitEdit->setFixedWidth(40);
    // Adding them to this layout gives the radio buttons the group box as common parent, which
    // makes them exclude one another.
    for (QWidget* w : std::initializer_list<QWidget*>{FComma, FSemi, FTab, FOther, FDelimitEdit})
        d->addWidget(w);
    g->addWidget(delimiters, 2, 0, 1, 2);
    auto* types = Named(new QGroupBox(GetDBLangString(306)), "Filetypebox");
    auto* t = new QVBoxLayout(types);
    FCodePages = Named(new QComboBox, "CodepageBox");
    // The code page number travels as item data; the handler and LoadStoredSetup go by that number
    // and not by the row or the shown name.
    for (const TCodePageEntry& e : FillCodePageList(true))
        FCodePages->addItem(e.Name, e.CodePage);
    t->addWidget(FCodePages);
    g->addWidget(types, 2, 2);
    FFieldNames = Named(new QCheckBox(GetDBLangString(440)), "ExportFieldNames");
    FUsePing = Named(new QCheckBox(GetDBLangString(316)), "AllWaysUsePing");
    g->addWidget(FFieldNames, 3, 0, 1, 2);
    g->addWidget(FUsePing, 3, 2);
    g->addWidget(Named(new QLabel(GetDBLangString(330)), "PreviewLab"), 4, 0);
    FPreview = Named(new QPlainTextEdit, "PreviewMemo");
    FPreview->setReadOnly(true);
    FPreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    g->addWidget(FPreview, 5, 0, 1, 3);
    FPages->addWidget(setup);

    // Page 1: the fields and their order.
    auto* fields = Named(new QWidget, "FieldSetupPanel");
    auto* f = new QGridLayout(fields);
    f->addWidget(Named(new QLabel(GetDBLangString(327)), "SelFieldInfoLab"), 0, 0, 1, 4);
    f->addWidget(Named(new QLabel(GetDBLangString(329)), "FreeFieldLab"), 1, 0);
    f->addWidget(Named(new QLabel(GetDBLangString(328)), "ExportFieldLab"), 1, 2);
    FFree = Named(new QListWidget, "FreeFieldList");
    FExported = Named(new QListWidget, "ExportFieldList");
    // Both lists have to exist before the first filter is installed, because eventFilter compares
    // the watched object with both viewports. The filter sits on the viewport since that is where
    // an item view receives its drag and drop events.
    for (QListWidget* l : {FFree, FExported}) {
        // Drags start from either list; the drops are ours so that only selected fields move.
        l->setDragEnabled(true);
        l->setDragDropMode(QAbstractItemView::DragDrop);
        l->viewport()->setAcceptDrops(true);
        l->viewport()->installEventFilter(this);
    }
    for (QListWidget* l : {FFree, FExported})
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    f->addWidget(FFree, 2, 0);
    auto* moves = new QVBoxLayout;
    const std::pair<const char*, std::function<void()>> buttons[] = {
        {">", [this] { MoveRight(false); }},
        {">>", [this] { MoveRight(true); }},
        {"<", [this] { MoveLeft(false); }},
        {"<<", [this] { MoveLeft(true); }}};
    for (const auto& [text, action] : buttons) {
        auto* b = new QToolButton;
        b->setText(QString::fromLatin1(text));
        // The connection keeps its own copy of the function, so the local array may go when the
        // constructor ends.
        connect(b, &QToolButton::clicked, this, action);
        moves->addWidget(b);
    }
    f->addLayout(moves, 2, 1);
    f->addWidget(FExported, 2, 2);
    auto* arrows = new QVBoxLayout;
    auto* up = Named(new QToolButton, "MoveFieldUpBtn");
    up->setArrowType(Qt::UpArrow);
    auto* down = Named(new QToolButton, "MoveFieldDownBtn");
    down->setArrowType(Qt::DownArrow);
    connect(up, &QToolButton::clicked, this, &TExpWizard::MoveUp);
    connect(down, &QToolButton::clicked, this, &TExpWizard::MoveDown);
    arrows->addWidget(up);
    arrows->addWidget(down);
    f->addLayout(arrows, 2, 3);
    f->addWidget(Named(new QLabel(GetDBLangString(330)), "Previewlab1"), 3, 0);
    FPreview1 = Named(new QPlainTextEdit, "PreviewMemo1");
    FPreview1->setReadOnly(true);
    FPreview1->setLineWrapMode(QPlainTextEdit::NoWrap);
    f->addWidget(FPreview1, 4, 0, 1, 4);
    FPages->addWidget(fields);

    // Page 2: the progress.
    auto* monitor = Named(new QWidget, "MonitorPanel");
    auto* m = new QVBoxLayout(monitor);
    FJobLabel = Named(new QLabel(GetDBLangString(101)), "JobLabel");
    FJobFilLabel = Named(new QLabel, "JobFilLabel");
    FProgress = Named(new QProgressBar, "ProgressBar");
    m->addWidget(FJobLabel);
    m->addWidget(FJobFilLabel);
    m->addWidget(FProgress);
    m->addStretch();
    FPages->addWidget(monitor);

    auto* row = new QHBoxLayout;
    row->addStretch();
    FBackBtn = Named(new QPushButton(GetDBLangString(60)), "BackBtn");
    FNext = Named(new QPushButton(GetDBLangString(35)), "NextBtn");
    FNext->setDefault(true);
    FCancel = Named(new QPushButton(GetDBLangString(27)), "CancelBtn");
    row->addWidget(FBackBtn);
    row->addWidget(FNext);
    row->addWidget(FCancel);
    layout->addLayout(row);
    FBackBtn->hide();

    connect(FNext, &QPushButton::clicked, this, &TExpWizard::Next);
    connect(FBackBtn, &QPushButton::clicked, this, &TExpWizard::Back);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Typing a file name does not load its setup by itself, as that would overwrite choices
    // already made; the user asks for it with this button, which then stays disabled until a name
    // is edited again.
    connect(FLoadSetup, &QPushButton::clicked, this, [this] {
        LoadStoredSetup();
        FLoadSetup->setEnabled(false);
        FNext->setDefault(true);
        FNext->setFocus();
    });
    for (QLineEdit* e : {FFileName, FZipName})
        connect(e, &QLineEdit::textEdited, this, [this] {
            FLoadSetup->setEnabled(true);
            FLoadSetup->setDefault(true);
            UpdateNext();
        });
    connect(FZip, &QCheckBox::toggled, this, [this](bool On) {
        // Switching the zip option on derives the archive name from the file name again, replacing
        // a name typed earlier. Switching it off only hides and disables the edit.
        if (On)
            FZipName->setText(WithExtension(FFileName->text(), ".ZIP"));
        FExport.InZipFIle = On;
        FZipName->setVisible(On);
        FZipName->setEnabled(On);
        UpdateNext();
    });
    connect(FBrowse, &QPushButton::clicked, this, [this] {
        const bool zip = FZip->isChecked();
        const String chosen =
            QFileDialog::getSaveFileName(this, String(), zip ? FZipName->text() : FFileName->text(),
                                         QtFileFilter(GetDBLangString(zip ? 62 : 63)));
        // A cancelled file dialog returns an empty name and leaves names and setup as they were. A
        // chosen name goes to the archive or the text file, depending on the zip box, and the
        // setup is loaded at once.
        if (chosen.isEmpty())
            return;
        (zip ? FZipName : FFileName)->setText(chosen);
        LoadStoredSetup();
        FNext->setDefault(true);
        FNext->setFocus();
    });
    const std::pair<QRadioButton*, QChar> fixed[] = {{FComma, u','}, {FSemi, u';'}, {FTab, u'\t'}};
    // clicked is used because it does not fire on setChecked: ShowDelimiter can select a button
    // from the exporter's delimiter without a handler writing it back.
    for (const auto& [button, ch] : fixed)
        connect(button, &QRadioButton::clicked, this, [this, c = ch] {
            FExport.Delimit = c;
            RefreshPreview();
        });
    connect(FOther, &QRadioButton::clicked, this, [this] {
        FExport.Delimit = TextToDelimiter(FDelimitEdit->text());
        FDelimitEdit->setEnabled(true);
        RefreshPreview();
    });
    // Typing a delimiter selects the "other" button by itself. That setChecked call raises no
    // clicked signal, so the delimiter has to be set here as well.
    connect(FDelimitEdit, &QLineEdit::textEdited, this, [this] {
        FOther->setChecked(true);
        FExport.Delimit = TextToDelimiter(FDelimitEdit->text());
        RefreshPreview();
    });
    connect(FFieldNames, &QCheckBox::toggled, this, [this](bool On) {
        FExport.FieldNamesInFirstRecord = On;
        RefreshPreview();
    });
    connect(FUsePing, &QCheckBox::toggled, this, [this](bool On) {
        FExport.AllWaysUsePing = On;
        RefreshPreview();
    });
    connect(FCodePages, &QComboBox::currentIndexChanged, this, [this](int) {
        FExport.CodePage = FCodePages->currentData().toInt();
        RefreshPreview();
    });

    // Shows the exporter's message, or the text for the code when there is none, with the file
    // name in brackets. An error can come before the exporter has a file, and then the name in the
    // edit is used. The code is handed back unchanged.
    FExport.errorproc = [this](int Code, const String& Msg, TErrorTypes) {
        MessageBoxOk(GetDBLangString(21),
                     QStringLiteral("%1 (%2)").arg(
                         Msg.isEmpty() ? IoErrorText(Code, String()) : Msg,
                         FExport.Expfile() ? FExport.Expfile()->FileName() : FFileName->text()),
                     1);
        return Code;
    };
    // The export blocks the event loop, so events are processed here to get the new labels
    // painted.
    FExport.setUpUserInfo = [this](TInfotypes Info, const String& File, const String& Zip) {
        if (Info == iMakeMemFile) {
            FJobLabel->setText(GetDBLangString(103));
            FJobFilLabel->setText(File);
        } else {
            FJobLabel->setText(DBLangFormat(104, {File}));
            FJobFilLabel->setText(Zip);
        }
        QApplication::processEvents();
    };
    ShowDelimiter();
    FUsePing->setChecked(FExport.AllWaysUsePing);
    // The name has to be in the edit before LoadStoredSetup, which looks up the setup by it.
    FFileName->setText(AFileName.isEmpty() ? QStringLiteral("EXPFILE.TXT") : AFileName);
    FZipName->setText(WithExtension(FFileName->text(), ".ZIP"));
    LoadStoredSetup();
}

int TExpWizard::Page() const
{
    return FPages->currentIndex();
}

// Shows the exporter's delimiter in the radio buttons without changing it. The edit is enabled and
// filled only for a character other than comma, semicolon or tab.
void TExpWizard::ShowDelimiter()
{
    FDelimitEdit->clear();
    FDelimitEdit->setEnabled(false);
    const QChar d = FExport.Delimit;
    if (d == u',')
        FComma->setChecked(true);
    else if (d == u';')
        FSemi->setChecked(true);
    else if (d == u'\t')
        FTab->setChecked(true);
    else {
        FOther->setChecked(true);
        FDelimitEdit->setEnabled(true);
        FDelimitEdit->setText(DelimiterToText(d));
    }
}

// Puts the given names into the export list in their order and the dataset's remaining fields into
// the free list in dataset order. With fields A, B, C and the names C, A, the lists become C, A
// and B. Without an active dataset the free list stays empty.
void TExpWizard::FillLists(const QStringList& Exported)
{
    FFree->clear();
    FExported->clear();
    FExported->addItems(Exported);
    if (!FDataset || !FDataset->Active())
        return;
    for (int i = 0; i < FDataset->FieldCount(); ++i)
        if (!Exported.contains(FDataset->Fields(i)->FieldName()))
            FFree->addItem(FDataset->Fields(i)->FieldName());
}

// Loads the setup stored for the current file name and brings lists, boxes and preview in line
// with it. Stored names the dataset lacks and repeated names are dropped: with fields A, B, C a
// stored A, X, A, B gives A, B to export and leaves C free.
void TExpWizard::LoadStoredSetup()
{
    FExport.IDBFileName = FSetupFile;
    bool stored = false;
    const QStringList listed = FExport.LoadSetup(FFileName->text(), stored);
    QStringList exported;
    if (FDataset && FDataset->Active()) {
        for (const String& name : listed)
            if (FDataset->FindField(name) && !exported.contains(name))
                exported << name;
        // No stored field that the dataset has: every visible field.
        if (exported.isEmpty())
            for (int i = 0; i < FDataset->FieldCount(); ++i)
                if (FDataset->Fields(i)->Visible())
                    exported << FDataset->Fields(i)->FieldName();
    }
    FillLists(exported);
    // A box that changes here runs its toggled handler, which writes the same value back to the
    // exporter and may redraw the preview. The field order is applied only further down, so the
    // preview that counts is the last one.
    FZip->setChecked(FExport.InZipFIle);
    FUsePing->setChecked(FExport.AllWaysUsePing);
    FFieldNames->setChecked(FExport.FieldNamesInFirstRecord);
    // A stored 0 is the ANSI code page, the list's first entry.
    const int at = FCodePages->findData(FExport.CodePage);
    FCodePages->setCurrentIndex(at < 0 && FExport.CodePage == 0 ? 0 : at);
    ShowDelimiter();
    ApplyOrder();
    RefreshPreview();
}

// Copies the export list into the exporter. Call it after a change to that list and before
// RefreshPreview, or the preview and the export still use the old fields.
void TExpWizard::ApplyOrder()
{
    QStringList names;
    for (int i = 0; i < FExported->count(); ++i)
        names << FExported->item(i)->text();
    FExport.ExportFields = names;
    // An empty choice writes nothing rather than every visible field.
    if (names.isEmpty())
        FExport.ExportFields = QStringList{QString()};
}

// Pages 0 and 1 show the same preview text, so both memos are filled together. Without an active
// dataset they keep what they had.
void TExpWizard::RefreshPreview()
{
    if (!FDataset || !FDataset->Active())
        return;
    const String text = FExport.GetPreviewRecord(*FDataset);
    FPreview->setPlainText(text);
    FPreview1->setPlainText(text);
}

// Page 0 needs a file name and, with the zip box checked, an archive name too; page 1 needs at
// least one field to export. On page 2 the button is left alone, since Next hides it there.
void TExpWizard::UpdateNext()
{
    if (Page() == 0)
        FNext->setEnabled(!FFileName->text().isEmpty() &&
                          (!FZip->isChecked() || !FZipName->text().isEmpty()));
    else if (Page() == 1)
        FNext->setEnabled(FExported->count() > 0);
}

namespace {

// Moves the selected items (or all) from one list to the end of the other.
void MoveItems(QListWidget* From, QListWidget* To, bool All)
{
    const int focused = From->currentRow();
    // Taking an item moves the next one to the same row, so the row advances only when an item
    // stays. takeItem hands over ownership, hence the delete; the other list gets a new item with
    // the same text.
    for (int i = 0; i < From->count();) {
        QListWidgetItem* item = From->item(i);
        if (All || item->isSelected()) {
            To->addItem(From->takeItem(i)->text());
            delete item;
        } else
            ++i;
    }
    if (From->count() > 0) {
        // Keeps a field selected near the old place, so the move button can be pressed repeatedly.
        // With focus on row 3 of five and rows 3 and 4 moved, three rows remain and row 2 is
        // selected; no current row (-1) gives row 0.
        From->setCurrentRow(std::min(std::max(focused, 0), From->count() - 1));
        From->currentItem()->setSelected(true);
    }
}

} // namespace

void TExpWizard::MoveRight(bool All)
{
    MoveItems(FFree, FExported, All);
    UpdateNext();
    ApplyOrder();
    RefreshPreview();
}

// Selected fields go to the end of the free list, not back to their place in the table; only
// moving the whole list restores the table's order.
void TExpWizard::MoveLeft(bool All)
{
    if (All) {
        // Every field back to the free list, in the table's own order.
        FillLists({});
    } else
        MoveItems(FExported, FFree, false);
    UpdateNext();
    ApplyOrder();
    RefreshPreview();
}

void TExpWizard::DropFields(QListWidget* From, QListWidget* To, int Index)
{
    // Reordering by drop is limited to the export list, where the order decides the output. From
    // is null when the drag did not start in a list widget.
    if (!From || !To || From->count() == 0 || (From == To && To != FExported))
        return;
    const bool onItem = Index >= 0 && Index < To->count();
    int at = onItem ? Index : To->count();
    if (From == To) {
        // Gathered at the item, counted among the fields that stay.
        const int target = onItem ? Index : To->count() - 1;
        // Selected fields above the target are about to be removed, so they must not count towards
        // the insert position. In A, B, C, D with A and C selected and dropped on D, only B
        // counts, at becomes 1, and the result is B, A, C, D. Dropped below the items, the last
        // one is the target.
        at = 0;
        for (int i = 0; i < target; ++i)
            at += To->item(i)->isSelected() ? 0 : 1;
    }
    QStringList moved;
    for (int i = 0; i < From->count();)
        if (From->item(i)->isSelected()) {
            moved << From->item(i)->text();
            delete From->takeItem(i);
        } else
            ++i;
    if (moved.isEmpty())
        return;
    To->insertItems(at, moved);
    To->clearSelection();
    // Selects the first field that was inserted, or the last one when the fields were appended to
    // the other list.
    const int selected = From == To || onItem ? at : To->count() - 1;
    To->setCurrentRow(selected);
    To->item(selected)->setSelected(true);
    UpdateNext();
    ApplyOrder();
    RefreshPreview();
}

// Takes over drag and drop for both lists. Returning true keeps an event from the list's own
// handling, which would otherwise insert the dragged items a second time.
bool TExpWizard::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    QListWidget* list = AWatched == FFree->viewport()       ? FFree
                        : AWatched == FExported->viewport() ? FExported
                                                            : nullptr;
    if (!list)
        return QDialog::eventFilter(AWatched, AEvent);
    switch (AEvent->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* e = static_cast<QDragMoveEvent*>(AEvent);
        auto* from = qobject_cast<QListWidget*>(e->source());
        // Accepts drags from the two lists of this dialog only, and a drag within one list only
        // for the export list, matching the test in DropFields.
        const bool ok = (from == FFree || from == FExported) && from->count() > 0 &&
                        (from != list || list == FExported);
        e->setDropAction(Qt::CopyAction);
        e->setAccepted(ok);
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(AEvent);
        auto* from = qobject_cast<QListWidget*>(e->source());
        DropFields(from, list, list->row(list->itemAt(e->position().toPoint())));
        // The move is done here; the source list must not remove anything itself.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return true;
    }
    default:
        return false;
    }
}

// Moves the selected fields up one row as a block, working from the top so each goes into the
// place just freed: A, B, C, D with C and D selected becomes A, C, D, B. If the top field is
// selected, the loop ends before anything has moved.
void TExpWizard::MoveUp()
{
    for (int i = 0; i < FExported->count(); ++i) {
        if (!FExported->item(i)->isSelected())
            continue;
        if (i == 0)
            return; // the top item cannot go higher
        QListWidgetItem* item = FExported->takeItem(i);
        FExported->insertItem(i - 1, item);
        // An item taken out of the list loses its selection; restoring it lets the next click move
        // the same fields.
        item->setSelected(true);
    }
    ApplyOrder();
    RefreshPreview();
}

// Works from the bottom, because a loop from the top would meet the moved field again in the next
// row and carry it to the end. A, B, C, D with A and B selected becomes C, A, B, D; with the last
// field selected nothing moves.
void TExpWizard::MoveDown()
{
    for (int i = FExported->count() - 1; i >= 0; --i) {
        if (!FExported->item(i)->isSelected())
            continue;
        if (i == FExported->count() - 1)
            return;
        QListWidgetItem* item = FExported->takeItem(i);
        FExported->insertItem(i + 1, item);
        item->setSelected(true);
    }
    ApplyOrder();
    RefreshPreview();
}

void TExpWizard::Back()
{
    if (Page() == 0)
        return;
    FPages->setCurrentIndex(Page() - 1);
    // Page() already gives the new page here, so the button disappears on reaching page 0.
    FBackBtn->setVisible(Page() == 1);
    FNext->show();
    UpdateNext();
}

// On page 0 this only turns the page; on page 1 it saves the setup and exports. On page 2 it does
// nothing, so a call that comes in while the export processes events cannot start a second one.
void TExpWizard::Next()
{
    if (Page() == 0) {
        FPages->setCurrentIndex(1);
        FBackBtn->show();
        ApplyOrder();
        RefreshPreview();
        UpdateNext();
        return;
    }
    if (Page() != 1 || !FDataset)
        return;
    ApplyOrder();
    FExport.IDBFileName = FSetupFile;
    const String file = FFileName->text();
    // Saved before the drive is checked, so the choices are kept even if the user cancels at that
    // question.
    FExport.SaveSetup(QFileInfo(file).fileName(), *FDataset);
    const String target = FZip->isChecked() ? FZipName->text() : file;
    // Asks again until the drive is ready. Any answer but OK, closing the box included, leaves the
    // wizard on page 1 with its choices intact.
    while (!DriveReady(target))
        if (MessageBoxOkCancel(GetDBLangString(24), DBLangFormat(98, {target}), 2) != 1)
            return;
    FPages->setCurrentIndex(2);
    FNext->hide();
    FBackBtn->hide();
    FJobFilLabel->setText(target);
    // The callbacks run inside the export call below, so the local object lives long enough.
    // Processing events at each position keeps the bar moving.
    TExportProgress progress{[this](int Max) { FProgress->setMaximum(Max); },
                             [this](int Pos) {
                                 FProgress->setValue(Pos);
                                 QApplication::processEvents();
                             }};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FResult = FZip->isChecked() ? FExport.ExportDatasetToZipFile(target, QFileInfo(file).fileName(),
                                                                 *FDataset, &progress)
                                : FExport.ExportDatasetToFile(file, *FDataset, &progress);
    QApplication::restoreOverrideCursor();
    // The dialog is accepted whatever the export returned. The caller has to read ExportResult(),
    // which is still -1 if no export was run.
    accept();
}

} // namespace kvndb
