/*
 * Lets the user pick a picture from a group folder and give it a label text. The constructor turns
 * the folder's files into FEntries and adds one list row per entry in the same order, so a row
 * number indexes both. Row 0 stands for no picture, which is why renaming and the preselection
 * start at row 1. ButtonOkClick puts the choice into the Return members and sets OKClicked;
 * RenameLabel changes an entry's label at once, whether or not the dialog is later confirmed.
 */
#include "AddedPicture.h"

#include "FormRename.h"
#include "PanelDialogs.h"
#include "PanelWidgets.h"

#include "plugins/panel/core/PanelText.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace panel {

// The Return members are declared before FArgs and so are initialised first, while args still
// holds its strings; declaring FArgs ahead of them would read moved-from values. They start as the
// current picture and label, so a cancelled dialog leaves them unchanged.
TFormAddedPicture::TFormAddedPicture(QWidget* owner, TArgs args)
    : QDialog(owner), ReturnString(args.CurrentLabel), ReturnPicture(args.CurrentPicture),
      FArgs(std::move(args))
{
    setObjectName(QStringLiteral("FormAddedPicture"));
    setWindowTitle(String(FArgs.Description).replace(FieldSeparator, QStringLiteral(", ")));
    setMinimumSize(315, 367);
    resize(299, 329);
    auto* layout = new QVBoxLayout(this);
    FList = NamedWidget<QListWidget>(this, QStringLiteral("ListBoxPictures"));
    FList->setIconSize(QSize(40, 40));
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FList, 1);
    FEdit = NamedWidget<QLineEdit>(this, QStringLiteral("EditText"));
    layout->addWidget(FEdit);
    auto* row = new QHBoxLayout;
    auto* ok = NamedWidget<QPushButton>(this, QStringLiteral("ButtonOk"));
    ok->setText(FArgs.Text(700));
    ok->setDefault(true);
    row->addStretch(1);
    row->addWidget(ok);
    layout->addLayout(row);

    const QDir folder(FArgs.GroupFolder);
    QStringList files;
    for (const String& name :
         folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted))
        files << folder.filePath(name);
    FEntries = AddedPictureEntries(files, FArgs.LabelSetup, FArgs.Language, FArgs.Text(58));
    int selected = 0;
    for (int i = 0; i < static_cast<int>(FEntries.size()); ++i) {
        auto* item = new QListWidgetItem(FEntries[i].Label, FList);
        item->setSizeHint(QSize(0, 44));
        QImage picture;
        // A file that does not load as an image keeps its row and label and just has no icon.
        if (!FEntries[i].File.isEmpty() && picture.load(FEntries[i].File)) {
            QImage icon(40, 40, QImage::Format_RGB32);
            ResizeBitmapBilinear(picture, icon);
            item->setIcon(QPixmap::fromImage(icon));
        }
        // Compares names without folder, the form in which ButtonOkClick returns them. If the
        // current picture is empty or no longer in the folder, row 0 stays selected.
        if (i > 0 && QFileInfo(FEntries[i].File).fileName() == FArgs.CurrentPicture)
            selected = i;
    }
    FList->setCurrentRow(selected);
    FEdit->setText(FArgs.CurrentLabel);

    connect(ok, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    // Only activating a row copies its label into the edit field. Merely selecting another row
    // changes the picture but keeps the typed text.
    connect(FList, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        FEdit->setText(item->text());
        FEdit->setFocus();
        FEdit->end(false);
    });
    connect(FList, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const int r = FList->row(FList->itemAt(at));
        // row() gives -1 for a click on the empty area, and row 0 has no file whose label could be
        // renamed.
        if (r <= 0)
            return;
        FList->setCurrentRow(r);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("PopupMenuAddedPicture"));
        QAction* rename = menu.addAction(FArgs.Text(1400));
        rename->setObjectName(QStringLiteral("PopupMenuItemRenamelabel"));
        if (menu.exec(FList->viewport()->mapToGlobal(at)) == rename)
            RenameLabel(r);
    });
    RestoreKindPosition<TFormAddedPicture>(this, FArgs.PositionsFile);
}

TFormAddedPicture::~TFormAddedPicture()
{
    SaveKindPosition<TFormAddedPicture>(this, FArgs.PositionsFile);
}

void TFormAddedPicture::RenameLabel(int row)
{
    if (row <= 0 || row >= static_cast<int>(FEntries.size()))
        return;
    // The name is taken out of the block so that the rename dialog is gone before the label is
    // stored and shown.
    String name;
    {
        TFormRename dialog(this, FEntries[row].Label, FArgs.Text(1400), FArgs.Text, String());
        RunDialog(dialog);
        if (dialog.CancelClicked || dialog.ReturnName == FEntries[row].Label)
            return;
        name = dialog.ReturnName;
    }
    // The key is the language prefix joined to the file name: "UK_" and "pump.png" give
    // "UK_pump.png". Without a callback the new label lasts only as long as this dialog.
    if (FArgs.WriteLabel)
        FArgs.WriteLabel(FArgs.Language + QFileInfo(FEntries[row].File).fileName(), name);
    FEntries[row].Label = name;
    FList->item(row)->setText(name);
}

void TFormAddedPicture::ButtonOkClick()
{
    const int row = FList->currentRow();
    if (row < 0)
        return;
    // Returning before OKClicked is set keeps the dialog open with the typed text, so the user can
    // correct it.
    if (FEdit->text().contains(FieldSeparator)) {
        TPanelDialogs::Message(windowTitle(),
                               FArgs.Text(346).replace(QStringLiteral("%s"), FieldSeparator), this,
                               geometry());
        return;
    }
    OKClicked = true;
    ReturnPicture = row == 0 ? String() : QFileInfo(FEntries[row].File).fileName();
    // Text 58 is the label handed to AddedPictureEntries for the list; left in the edit field it
    // counts as no label and is returned as an empty string.
    ReturnString = FEdit->text() == FArgs.Text(58) ? String() : FEdit->text();
    accept();
}

} // namespace panel
