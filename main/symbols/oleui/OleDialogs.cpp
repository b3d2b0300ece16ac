/*
 * Builds the modal OLE dialogs (insert object, paste special, object properties, links and change
 * source) on a common base that places them on the screen, and plugs them into the OLE user
 * interface table. InstallOleDialogs stores the Show functions in that table; a Show function
 * builds a form on the active window, runs it and, for the insert and paste choices, copies the
 * result back after OK. The forms keep their state in the widgets and recompute labels and enabled
 * buttons from them after a change. The links form differs: it applies changes at once through
 * FLinks and then reads the affected rows back, so it has no Cancel.
 */
#include "symbols/oleui/OleDialogs.h"

#include "uicore/Dialogs.h"
#include "uikit/MarkedControls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Shared by the two Browse buttons. Qt splits the text at ";;" into separate filters, and both
// users wrap it in QLatin1String, so it must stay within Latin-1.
const char* const PictureFilter =
    "Pictures (*.bmp *.dib *.jpg *.jpeg *.png *.gif *.tif *.tiff *.webp *.emf *.wmf);;"
    "All files (*)";

// OK (the default) and Cancel, which end the dialog.
QDialogButtonBox* OkCancelButtons(QDialog* ADialog, QPushButton*& AOk, QPushButton*& ACancel)
{
    // The box belongs to ADialog but sits in no layout yet; the caller adds it to its own. AOk and
    // ACancel are filled here, so code that enables or disables OK must run after this call.
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, ADialog);
    AOk = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ACancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    AOk->setDefault(true);
    // QDialog::accept is virtual, so a form that overrides it, as TInsertObjectForm does, gets its
    // own check called when OK is pressed.
    QObject::connect(buttons, &QDialogButtonBox::accepted, ADialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, ADialog, &QDialog::reject);
    return buttons;
}

// The "Result" box that says what the choice will do.
QGroupBox* ResultBox(QWidget* AParent, QLabel*& ALabel)
{
    auto* box = new QGroupBox(QStringLiteral("Result"), AParent);
    ALabel = new QLabel(box);
    ALabel->setWordWrap(true);
    // Reserves three text lines, so that switching between shorter and longer explanations does
    // not make the box collapse.
    ALabel->setMinimumHeight(ALabel->fontMetrics().height() * 3);
    ALabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    (new QVBoxLayout(box))->addWidget(ALabel);
    return box;
}

// The name part of a link's source: the file without its folders, else the whole name.
String LinkName(const TLinkSource& ASource)
{
    // FileNameLength is the part of DisplayName that names the file; what follows it is dropped
    // first. "D:/art/logo.png!Item" with a length of 15 gives "D:/art/logo.png" and then
    // "logo.png". With a length of 0 the whole name is taken as the file.
    const String file = ASource.FileNameLength > 0
                            ? ASource.DisplayName.left(ASource.FileNameLength)
                            : ASource.DisplayName;
    const String name = QFileInfo(file).fileName();
    // A name that ends in a folder separator has no file part; the full name is shown then instead
    // of an empty cell.
    return name.isEmpty() ? ASource.DisplayName : name;
}

// Availability wins over the option: a link whose source is not available shows "Unavailable" even
// when it is automatic. Any option other than OLEUPDATE_ALWAYS reads as "Manual".
String UpdateText(bool AAvailable, quint32 AOption)
{
    if (!AAvailable)
        return QStringLiteral("Unavailable");
    return AOption == OLEUPDATE_ALWAYS ? QStringLiteral("Automatic") : QStringLiteral("Manual");
}

QWidget* ActiveOwner()
{
    // An open modal dialog comes first, so that a new dialog stacks above it rather than behind.
    // The result is null when the application has no active window, and the dialog then opens
    // without a parent.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

} // namespace

// Centres the dialog across and leaves one third of the free height above it. A 400 x 300 dialog
// on a 1920 x 1080 screen lands at (760, 260). The result is relative to the screen's own corner
// and turns negative when the dialog is larger than the screen.
QPoint OleDialogPosition(const QSize& AScreen, const QSize& ADialog)
{
    return {(AScreen.width() - ADialog.width()) / 2, (AScreen.height() - ADialog.height()) / 3};
}

// ---------------------------------------------------------------------------------------------

TOleDialog::TOleDialog(QWidget* AParent) : QDialog(AParent)
{
    // Takes the "?" context help button off the title bar for all forms derived from this class.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

// Placement waits for the first show because the size of the dialog is settled by then, which it
// is not in the constructor. The base handler runs first, so the move made here has the last word
// over any position Qt picks.
void TOleDialog::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // Placing happens once. A dialog that is hidden and shown again stays where the user dragged
    // it.
    if (FPlaced)
        return;
    FPlaced = true;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->geometry();
    // The screen's top left corner is added because window positions span the whole desktop: on a
    // second screen that starts at x = 1920, an offset of 760 becomes 2680.
    move(area.topLeft() + OleDialogPosition(area.size(), frameGeometry().size()));
}

// ---------------------------------------------------------------------------------------------

TInsertObjectForm::TInsertObjectForm(const TInsertObjectChoice& AChoice, QWidget* AParent)
    : TOleDialog(AParent)
{
    setWindowTitle(QStringLiteral("Insert Object"));
    auto* top = new QHBoxLayout;
    auto* kinds = new QVBoxLayout;
    // No program here creates objects of a class: only the file choice can be taken.
    CreateNewButton = new QRadioButton(QStringLiteral("Create &New"), this);
    CreateNewButton->setEnabled(false);
    CreateFromFileButton = new QRadioButton(QStringLiteral("Create from &File"), this);
    CreateFromFileButton->setChecked(true);
    kinds->addWidget(CreateNewButton);
    kinds->addWidget(CreateFromFileButton);
    kinds->addStretch();
    top->addLayout(kinds);

    auto* file = new QGridLayout;
    auto* fileLabel = new QLabel(QStringLiteral("Fi&le:"), this);
    FileEdit = new QLineEdit(AChoice.FileName, this);
    FileEdit->setMinimumWidth(280);
    fileLabel->setBuddy(FileEdit);
    BrowseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    LinkCheck = new QCheckBox(QStringLiteral("&Link"), this);
    LinkCheck->setChecked(AChoice.Link);
    file->addWidget(fileLabel, 0, 0, 1, 2);
    file->addWidget(FileEdit, 1, 0, 1, 2);
    file->addWidget(BrowseButton, 2, 0);
    file->addWidget(LinkCheck, 2, 1);
    top->addLayout(file, 1);

    // The result label and the OK button must both exist before UpdateState runs, since it writes
    // to them without a check.
    auto* result = ResultBox(this, ResultLabel);

    auto* buttons = OkCancelButtons(this, OkButton, CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(result);
    layout->addWidget(buttons);

    // Typing, ticking and browsing all lead to UpdateState. Browsing gets there through setText,
    // which emits textChanged.
    connect(FileEdit, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    connect(LinkCheck, &QCheckBox::toggled, this, [this] { UpdateState(); });
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        const String name = QFileDialog::getOpenFileName(
            this, QStringLiteral("Browse"), FileEdit->text(), QLatin1String(PictureFilter));
        // A cancelled file dialog returns an empty name, and the text typed so far is kept.
        if (!name.isEmpty())
            FileEdit->setText(name);
    });
    // The initial text and tick were set before the signals were connected, so the first state has
    // to be computed by hand.
    UpdateState();
}

// The name is trimmed here, and accept checks this same trimmed name, so the caller receives
// exactly the string that was tested.
TInsertObjectChoice TInsertObjectForm::Choice() const
{
    TInsertObjectChoice choice;
    choice.FileName = FileEdit->text().trimmed();
    choice.Link = LinkCheck->isChecked();
    return choice;
}

void TInsertObjectForm::UpdateState()
{
    // Trimming matches Choice: a name made of blanks alone counts as empty and leaves OK disabled.
    // Whether the file exists is not tested while typing but in accept.
    OkButton->setEnabled(!FileEdit->text().trimmed().isEmpty());
    ResultLabel->setText(
        LinkCheck->isChecked()
            ? QStringLiteral("Inserts a picture of the file into your document. The picture is "
                             "linked to the file, so that changes to the file are reflected in "
                             "your document.")
            : QStringLiteral("Inserts the picture in the file into your document, where it is "
                             "kept. Later changes to the file do not reach the document."));
}

// Closes the dialog only for a name that is an existing file; a folder is refused as well. After a
// refusal the dialog stays open with the name selected, ready to be typed over.
void TInsertObjectForm::accept()
{
    const String name = Choice().FileName;
    if (!QFileInfo(name).isFile()) {
        ErrorMessageBox(QStringLiteral("The file \"%1\" does not exist.").arg(name));
        FileEdit->setFocus();
        FileEdit->selectAll();
        return;
    }
    QDialog::accept();
}

// ---------------------------------------------------------------------------------------------

TPasteSpecialForm::TPasteSpecialForm(const TPasteSpecialChoice& AChoice, QWidget* AParent)
    : TOleDialog(AParent), FEntries(AChoice.Entries)
{
    setWindowTitle(QStringLiteral("Paste Special"));
    auto* source = new QLabel(QStringLiteral("Source: the clipboard"), this);

    auto* kinds = new QVBoxLayout;
    PasteButton = new QRadioButton(QStringLiteral("&Paste"), this);
    PasteLinkButton = new QRadioButton(QStringLiteral("Paste &Link"), this);
    // Paste Link depends on a single entry: without LinkSourceEntry among the offered entries the
    // button is disabled, and a PasteLink choice remembered from an earlier call falls back to
    // Paste.
    const bool canLink = FEntries.contains(QLatin1String(LinkSourceEntry));
    PasteLinkButton->setEnabled(canLink);
    (AChoice.PasteLink && canLink ? PasteLinkButton : PasteButton)->setChecked(true);
    kinds->addWidget(PasteButton);
    kinds->addWidget(PasteLinkButton);
    kinds->addStretch();

    auto* asLayout = new QVBoxLayout;
    auto* asLabel = new QLabel(QStringLiteral("&As:"), this);
    AsList = new TMrlListBox(this);
    AsList->setMinimumSize(240, 120);
    asLabel->setBuddy(AsList);
    asLayout->addWidget(asLabel);
    asLayout->addWidget(AsList);

    auto* middle = new QHBoxLayout;
    middle->addLayout(kinds);
    middle->addLayout(asLayout, 1);

    auto* result = ResultBox(this, ResultLabel);

    auto* buttons = OkCancelButtons(this, OkButton, CancelButton);
    // A double click ends the dialog without passing through the OK button. The clicked item is
    // the current one, so Choice finds a selection just as it does after OK.
    connect(AsList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(source);
    layout->addLayout(middle);
    layout->addWidget(result);
    layout->addWidget(buttons);

    // One connection covers both directions: the two radio buttons exclude each other, so
    // PasteButton toggles whichever of them is clicked.
    connect(PasteButton, &QRadioButton::toggled, this, [this] { FillList(); });
    connect(AsList, &QListWidget::currentRowChanged, this, [this] { UpdateResult(); });
    // The radio button was checked before the signals were connected, so the first filling is done
    // explicitly. It must also come before the old entry is looked up in the list below.
    FillList();
    // Keep the entry chosen last time when the list still offers it.
    if (AChoice.Selected >= 0 && AChoice.Selected < FEntries.size()) {
        // Selected indexes FEntries, not the rows of the list, because the list shows only the
        // entries of the current mode. The text is therefore searched for. If the mode hides that
        // entry, the first row chosen by FillList stays.
        const auto found = AsList->findItems(FEntries[AChoice.Selected], Qt::MatchExactly);
        if (!found.isEmpty())
            AsList->setCurrentItem(found.first());
    }
}

// Rebuilds the list for the chosen mode and selects its first row. A selection made in the other
// mode is not carried over.
void TPasteSpecialForm::FillList()
{
    // Paste offers what can be pasted, Paste Link only the link of an object of ours.
    const bool link = PasteLinkButton->isChecked();
    AsList->clear();
    // An entry is listed when "is it the link entry" equals "is Paste Link chosen". With a bitmap,
    // the link entry and a metafile on offer, Paste lists the bitmap and the metafile, and Paste
    // Link lists the link entry alone.
    for (const String& entry : FEntries)
        if ((entry == QLatin1String(LinkSourceEntry)) == link)
            AsList->addItem(entry);
    AsList->setCurrentRow(AsList->count() > 0 ? 0 : -1);
    // Called directly because setting row -1 on an emptied list changes nothing and so emits no
    // signal; OK and the result text would otherwise keep their former state.
    UpdateResult();
}

// OK follows the current item, so an empty list cannot be confirmed with the button. Entries other
// than the link and the embedded object are described as pictures, with the entry text in
// brackets.
void TPasteSpecialForm::UpdateResult()
{
    const QListWidgetItem* item = AsList->currentItem();
    OkButton->setEnabled(item != nullptr);
    if (!item) {
        ResultLabel->clear();
        return;
    }
    const String entry = item->text();
    if (entry == QLatin1String(LinkSourceEntry))
        ResultLabel->setText(QStringLiteral("Inserts the object of the clipboard into your "
                                            "document with its link to the source file."));
    else if (entry == QLatin1String(EmbeddedObjectEntry))
        ResultLabel->setText(QStringLiteral("Inserts the object of the clipboard into your "
                                            "document as an embedded object."));
    else
        ResultLabel->setText(
            QStringLiteral("Inserts the contents of the clipboard into your document as a "
                           "picture (%1).")
                .arg(entry));
}

TPasteSpecialChoice TPasteSpecialForm::Choice() const
{
    TPasteSpecialChoice choice;
    choice.Entries = FEntries;
    const QListWidgetItem* item = AsList->currentItem();
    // Translates the selected text back to its index in FEntries. If the link entry is at index 0
    // and a bitmap at index 1, Paste shows the bitmap in row 0, yet Selected is 1. Equal texts
    // resolve to the first of them, and no selection gives -1.
    choice.Selected = item ? int(FEntries.indexOf(item->text())) : -1;
    choice.PasteLink = PasteLinkButton->isChecked();
    return choice;
}

// ---------------------------------------------------------------------------------------------

TObjectPropertiesForm::TObjectPropertiesForm(const TObjectPropertiesInfo& AInfo, QWidget* AParent)
    : TOleDialog(AParent)
{
    setWindowTitle(AInfo.Caption);
    Pages = new QTabWidget(this);

    auto* general = new QWidget(Pages);
    auto* generalLayout = new QVBoxLayout(general);
    auto* lines = new QListWidget(general);
    lines->addItems(AInfo.InfoLines);
    // The list serves as a plain display: its lines can be neither selected nor reached with the
    // Tab key.
    lines->setSelectionMode(QAbstractItemView::NoSelection);
    lines->setFocusPolicy(Qt::NoFocus);
    lines->setMinimumSize(380, 140);
    generalLayout->addWidget(lines);
    Pages->addTab(general, QStringLiteral("General"));

    // Objects are drawn from their cached presentation: neither the icon nor a scale can be
    // chosen, so the view page shows how the object is displayed.
    auto* view = new QWidget(Pages);
    auto* viewLayout = new QVBoxLayout(view);
    auto* asObject = new QRadioButton(QStringLiteral("Display as editable &object"), view);
    // A checked radio button cannot be cleared by clicking it, and its only sibling is disabled,
    // so this choice stays as it is.
    asObject->setChecked(true);
    auto* asIcon = new QRadioButton(QStringLiteral("Display as &icon"), view);
    asIcon->setEnabled(false);
    auto* scaleRow = new QHBoxLayout;
    auto* scaleLabel = new QLabel(QStringLiteral("&Scale:"), view);
    auto* scale = new QSpinBox(view);
    scale->setRange(1, 1000);
    scale->setValue(100);
    scale->setSuffix(QStringLiteral(" %"));
    scale->setEnabled(false);
    scaleLabel->setBuddy(scale);
    scaleLabel->setEnabled(false);
    scaleRow->addWidget(scaleLabel);
    scaleRow->addWidget(scale);
    scaleRow->addStretch();
    viewLayout->addWidget(asObject);
    viewLayout->addWidget(asIcon);
    viewLayout->addLayout(scaleRow);
    viewLayout->addStretch();
    Pages->addTab(view, QStringLiteral("View"));

    // The Link page exists only for linked objects. Embedded ones get just the General and View
    // pages, so code that addresses pages by index must not count on a third one.
    if (AInfo.Linked) {
        auto* link = new QWidget(Pages);
        auto* linkLayout = new QGridLayout(link);
        auto* sourceLabel = new QLabel(QStringLiteral("Link source:"), link);
        auto* source = new QLabel(AInfo.LinkSource, link);
        source->setTextInteractionFlags(Qt::TextSelectableByMouse);
        source->setWordWrap(true);
        auto* updateLabel = new QLabel(QStringLiteral("Update:"), link);
        auto* update = new QLabel(QStringLiteral("Automatic"), link);
        // Breaking a link is not offered: the object would lose its source for good.
        auto* breakLink = new QPushButton(QStringLiteral("&Break Link"), link);
        breakLink->setEnabled(false);
        linkLayout->addWidget(sourceLabel, 0, 0, Qt::AlignTop);
        linkLayout->addWidget(source, 0, 1);
        linkLayout->addWidget(updateLabel, 1, 0);
        linkLayout->addWidget(update, 1, 1);
        linkLayout->addWidget(breakLink, 2, 1, Qt::AlignLeft);
        // The empty fourth row takes the spare height and keeps the others together at the top of
        // the page.
        linkLayout->setRowStretch(3, 1);
        linkLayout->setColumnStretch(1, 1);
        Pages->addTab(link, QStringLiteral("Link"));
    }

    auto* buttons = OkCancelButtons(this, OkButton, CancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Pages);
    layout->addWidget(buttons);
}

// ---------------------------------------------------------------------------------------------

TChangeSourceForm::TChangeSourceForm(const String& ASource, QWidget* AParent) : TOleDialog(AParent)
{
    setWindowTitle(QStringLiteral("Change Source"));
    auto* label = new QLabel(QStringLiteral("&Source:"), this);
    SourceEdit = new QLineEdit(ASource, this);
    SourceEdit->setMinimumWidth(320);
    label->setBuddy(SourceEdit);
    BrowseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    auto* row = new QHBoxLayout;
    row->addWidget(SourceEdit, 1);
    row->addWidget(BrowseButton);

    auto* buttons = OkCancelButtons(this, OkButton, CancelButton);
    // Uses Source, which trims, so a text of blanks disables OK. Unlike the insert dialog, a file
    // that does not exist is accepted here; TEditLinksForm::ChangeSource tests for it and passes
    // the answer on.
    connect(SourceEdit, &QLineEdit::textChanged, this,
            [this] { OkButton->setEnabled(!Source().isEmpty()); });
    connect(BrowseButton, &QPushButton::clicked, this, [this] {
        const String name = QFileDialog::getOpenFileName(
            this, QStringLiteral("Browse"), SourceEdit->text(), QLatin1String(PictureFilter));
        if (!name.isEmpty())
            SourceEdit->setText(name);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // The starting text was set before textChanged was connected, so the first state of OK is set
    // here.
    OkButton->setEnabled(!Source().isEmpty());
}

String TChangeSourceForm::Source() const
{
    return SourceEdit->text().trimmed();
}

// ---------------------------------------------------------------------------------------------

TEditLinksForm::TEditLinksForm(TOleUILinksInfo& ALinks, const String& ACaption, QWidget* AParent)
    : TOleDialog(AParent), FLinks(ALinks)
{
    setWindowTitle(ACaption);
    auto* listLabel = new QLabel(QStringLiteral("&Links:"), this);
    LinkList = new QTreeWidget(this);
    LinkList->setColumnCount(3);
    LinkList->setHeaderLabels(
        {QStringLiteral("Links"), QStringLiteral("Type"), QStringLiteral("Update")});
    LinkList->setRootIsDecorated(false);
    // Several links may be selected at once. Update Now and the two option buttons act on all
    // selected rows, while Open Source and Change Source need exactly one.
    LinkList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LinkList->setMinimumSize(420, 160);
    LinkList->header()->setStretchLastSection(false);
    LinkList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    listLabel->setBuddy(LinkList);

    auto* details = new QGridLayout;
    details->addWidget(new QLabel(QStringLiteral("Source:"), this), 0, 0);
    SourceLabel = new QLabel(this);
    SourceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    details->addWidget(SourceLabel, 0, 1, 1, 3);
    details->addWidget(new QLabel(QStringLiteral("Type:"), this), 1, 0);
    TypeLabel = new QLabel(this);
    details->addWidget(TypeLabel, 1, 1, 1, 3);
    details->addWidget(new QLabel(QStringLiteral("Update:"), this), 2, 0);
    AutomaticButton = new QRadioButton(QStringLiteral("&Automatic"), this);
    ManualButton = new QRadioButton(QStringLiteral("&Manual"), this);
    // An explicit group is needed because ShowCurrent reaches it through group() to lift the
    // exclusion for a moment. Radio buttons that merely share a parent return null there.
    auto* updateGroup = new QButtonGroup(this);
    updateGroup->addButton(AutomaticButton);
    updateGroup->addButton(ManualButton);
    details->addWidget(AutomaticButton, 2, 1);
    details->addWidget(ManualButton, 2, 2);
    details->setColumnStretch(3, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(listLabel);
    left->addWidget(LinkList, 1);
    left->addLayout(details);

    auto* right = new QVBoxLayout;
    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    UpdateNowButton = new QPushButton(QStringLiteral("&Update Now"), this);
    OpenSourceButton = new QPushButton(QStringLiteral("&Open Source"), this);
    ChangeSourceButton = new QPushButton(QStringLiteral("&Change Source..."), this);
    BreakLinkButton = new QPushButton(QStringLiteral("&Break Link"), this);
    // Breaking links is not offered here.
    BreakLinkButton->setEnabled(false);
    for (QPushButton* button :
         {CloseButton, UpdateNowButton, OpenSourceButton, ChangeSourceButton, BreakLinkButton})
        right->addWidget(button);
    right->addStretch();
    CloseButton->setDefault(true);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    // Close accepts the dialog, but the result carries no meaning: the changes have been applied
    // by then.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(UpdateNowButton, &QPushButton::clicked, this, [this] { UpdateNow(); });
    connect(OpenSourceButton, &QPushButton::clicked, this, [this] { OpenSource(); });
    connect(ChangeSourceButton, &QPushButton::clicked, this, [this] { ChangeSource(); });
    // These use clicked and not toggled on purpose. ShowCurrent sets the ticks from code, which
    // emits toggled but not clicked; with toggled, merely selecting a row would write options back
    // to the links.
    connect(AutomaticButton, &QRadioButton::clicked, this,
            [this] { SetUpdateOption(OLEUPDATE_ALWAYS); });
    connect(ManualButton, &QRadioButton::clicked, this,
            [this] { SetUpdateOption(OLEUPDATE_ONCALL); });
    connect(LinkList, &QTreeWidget::itemSelectionChanged, this, [this] { ShowCurrent(); });

    FillList();
}

void TEditLinksForm::FillList()
{
    LinkList->clear();
    // Zero both starts the walk and ends it, so zero is never a link of its own. The handles
    // returned in between are kept in the rows and identify the links in later calls.
    for (quint32 link = FLinks.GetNextLink(0); link != 0; link = FLinks.GetNextLink(link)) {
        auto* item = new QTreeWidgetItem(LinkList);
        // The handle must be stored before RefreshRow, which reads it back from the row to query
        // the link.
        item->setData(0, Qt::UserRole, link);
        RefreshRow(LinkList->indexOfTopLevelItem(item));
    }
    if (QTreeWidgetItem* first = LinkList->topLevelItem(0))
        first->setSelected(true);
    // Gives the keyboard a starting row. NoUpdate leaves the selection made above untouched, and
    // an empty list simply passes null.
    LinkList->setCurrentItem(LinkList->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    // With no links no selection signal arrives, and this call is what disables the buttons and
    // clears the labels.
    ShowCurrent();
}

// Reads one link again and rewrites its whole row, so the row shows what the link holds now and
// not what was asked for. A row number out of range is ignored.
void TEditLinksForm::RefreshRow(int ARow)
{
    QTreeWidgetItem* item = LinkList->topLevelItem(ARow);
    if (!item)
        return;
    const quint32 link = item->data(0, Qt::UserRole).toUInt();
    TLinkSource source;
    quint32 option = OLEUPDATE_ALWAYS;
    // The two queries fail independently. Without a source the row shows "?" and "Unavailable";
    // without an option the link is treated as automatic.
    const bool known = !Failed(FLinks.GetLinkSource(link, source));
    if (Failed(FLinks.GetLinkUpdateOptions(link, option)))
        option = OLEUPDATE_ALWAYS;
    item->setText(0, known ? LinkName(source) : QStringLiteral("?"));
    item->setText(1, source.ShortLinkType);
    item->setText(2, UpdateText(known && source.SourceAvailable, option));
    // The full texts and the raw option are kept as hidden data in the row. ShowCurrent reads them
    // from there without querying the links again, so a changed link needs RefreshRow first and
    // ShowCurrent after it.
    item->setData(1, Qt::UserRole, source.DisplayName);
    item->setData(2, Qt::UserRole, source.FullLinkType);
    item->setData(0, Qt::UserRole + 1, option);
    item->setToolTip(0, source.DisplayName);
}

// Collects the handles from top to bottom, not in the order in which the rows were clicked.
QList<quint32> TEditLinksForm::SelectedLinks() const
{
    QList<quint32> links;
    for (int i = 0; i < LinkList->topLevelItemCount(); ++i)
        if (LinkList->topLevelItem(i)->isSelected())
            links << LinkList->topLevelItem(i)->data(0, Qt::UserRole).toUInt();
    return links;
}

// Brings the buttons, labels and ticks in line with the selection. With several rows selected, the
// labels describe the topmost one.
void TEditLinksForm::ShowCurrent()
{
    const QList<quint32> links = SelectedLinks();
    const bool any = !links.isEmpty();
    UpdateNowButton->setEnabled(any);
    OpenSourceButton->setEnabled(links.size() == 1);
    ChangeSourceButton->setEnabled(links.size() == 1);
    AutomaticButton->setEnabled(any);
    ManualButton->setEnabled(any);
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < LinkList->topLevelItemCount() && !first; ++i)
        if (LinkList->topLevelItem(i)->isSelected())
            first = LinkList->topLevelItem(i);
    SourceLabel->setText(first ? first->data(1, Qt::UserRole).toString() : String());
    TypeLabel->setText(first ? first->data(2, Qt::UserRole).toString() : String());
    // Mixed options among the selected links tick neither button.
    bool allAutomatic = any, allManual = any;
    for (int i = 0; i < LinkList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LinkList->topLevelItem(i);
        if (!item->isSelected())
            continue;
        // Both flags start true when something is selected, and each row clears one of them. Two
        // automatic links leave allAutomatic set; one automatic and one manual link clear both.
        const bool automatic = item->data(0, Qt::UserRole + 1).toUInt() == OLEUPDATE_ALWAYS;
        allAutomatic = allAutomatic && automatic;
        allManual = allManual && !automatic;
    }
    // An exclusive group refuses to clear its checked button, so neither could be left unticked
    // for a mixed or empty selection. The exclusion is lifted for the two assignments and restored
    // for the user's clicks.
    AutomaticButton->group()->setExclusive(false);
    AutomaticButton->setChecked(allAutomatic);
    ManualButton->setChecked(allManual);
    AutomaticButton->group()->setExclusive(true);
}

void TEditLinksForm::SetUpdateOption(quint32 AOption)
{
    // Goes through the rows and not through SelectedLinks because RefreshRow needs the row number
    // as well as the handle. Reading the row back means that an option the link did not take is
    // not shown as set.
    for (int i = 0; i < LinkList->topLevelItemCount(); ++i) {
        if (!LinkList->topLevelItem(i)->isSelected())
            continue;
        FLinks.SetLinkUpdateOptions(LinkList->topLevelItem(i)->data(0, Qt::UserRole).toUInt(),
                                    AOption);
        RefreshRow(i);
    }
    ShowCurrent();
}

void TEditLinksForm::UpdateNow()
{
    // Each link reports its own failure (the error flag is set), so the rest still update.
    for (int i = 0; i < LinkList->topLevelItemCount(); ++i) {
        if (!LinkList->topLevelItem(i)->isSelected())
            continue;
        FLinks.UpdateLink(LinkList->topLevelItem(i)->data(0, Qt::UserRole).toUInt(), true, false);
        RefreshRow(i);
    }
    ShowCurrent();
}

void TEditLinksForm::OpenSource()
{
    const QList<quint32> links = SelectedLinks();
    // The button is enabled only for a single selected row, and the check repeats that rule for
    // the handler itself. It also guarantees that SourceLabel, used in the message below, names
    // this very link.
    if (links.size() != 1)
        return;
    if (Failed(FLinks.OpenLinkSource(links.first())))
        ErrorMessageBox(
            QStringLiteral("The source \"%1\" could not be opened.").arg(SourceLabel->text()));
}

void TEditLinksForm::ChangeSource()
{
    const QList<quint32> links = SelectedLinks();
    if (links.size() != 1)
        return;
    // The edit starts from the full source name, which SourceLabel holds, and not from the
    // shortened name in the list.
    TChangeSourceForm form(SourceLabel->text(), this);
    if (form.exec() != QDialog::Accepted)
        return;
    const String source = form.Source();
    // A source counts as validated when it names an existing file.
    const bool valid = QFileInfo(source).isFile();
    int eaten = 0;
    // A refusal is the entry's to report (an OLE link says why); the row shows what holds.
    FLinks.SetLinkSource(links.first(), source, int(source.size()), eaten, valid);
    // The selection still marks the changed link, since the modal form kept the list out of reach.
    // Its row is read again first, and ShowCurrent then copies the new source into the label.
    for (int i = 0; i < LinkList->topLevelItemCount(); ++i)
        if (LinkList->topLevelItem(i)->isSelected())
            RefreshRow(i);
    ShowCurrent();
}

// ---------------------------------------------------------------------------------------------

bool ShowInsertObjectDialog(TInsertObjectChoice& AChoice)
{
    // AChoice supplies the starting values and is overwritten only after OK, so a cancelled dialog
    // leaves the caller's choice as it was.
    TInsertObjectForm form(AChoice, ActiveOwner());
    if (form.exec() != QDialog::Accepted)
        return false;
    AChoice = form.Choice();
    return true;
}

bool ShowPasteSpecialDialog(TPasteSpecialChoice& AChoice)
{
    TPasteSpecialForm form(AChoice, ActiveOwner());
    if (form.exec() != QDialog::Accepted)
        return false;
    const TPasteSpecialChoice chosen = form.Choice();
    // OK without a selected entry counts as a cancel, so a caller that gets true can use Selected
    // as an index into its Entries.
    if (chosen.Selected < 0)
        return false;
    // Only the two answers are copied back; the caller's Entries stay untouched, and Selected
    // refers to them.
    AChoice.Selected = chosen.Selected;
    AChoice.PasteLink = chosen.PasteLink;
    return true;
}

// Nothing is written back, as the pages offer nothing to change; the result only tells OK from
// Cancel.
bool ShowObjectPropertiesDialog(const TObjectPropertiesInfo& AInfo)
{
    TObjectPropertiesForm form(AInfo, ActiveOwner());
    return form.exec() == QDialog::Accepted;
}

void ShowEditLinksDialog(TOleUILinksInfo& ALinks, const String& ACaption)
{
    TEditLinksForm form(ALinks, ACaption, ActiveOwner());
    form.exec();
}

void InstallOleDialogs(std::function<void()> ARepaint)
{
    // Starts from the installed table and replaces the entries set below, so whatever else it
    // holds survives the call.
    TOleUserInterface ui = OleUserInterface();
    ui.InsertObject = &ShowInsertObjectDialog;
    ui.PasteSpecial = &ShowPasteSpecialDialog;
    ui.ObjectProperties = &ShowObjectPropertiesDialog;
    ui.EditLinks = &ShowEditLinksDialog;
    // An empty function tests as false. The fallback asks every visible top-level window to
    // repaint; update only schedules the painting, so repeated calls before the event loop runs
    // are merged.
    if (ARepaint)
        ui.Repaint = std::move(ARepaint);
    else
        ui.Repaint = [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    window->update();
        };
    SetOleUserInterface(ui);
}
