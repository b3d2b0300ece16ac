/*
 * Edits status type names straight in a list widget, which holds the working copy until a save.
 * The constructor fills the widget from the drawing; the new, edit and delete handlers change its
 * items and clear FSaved; SaveNewStatusTypes passes the whole list to Defs() and sets FSaved
 * again. ShowStatusTypeDialog runs the form in a loop and reads FSaved to decide whether it must
 * ask before leaving.
 */
#include "connectivity/gui/StatusTypeDialog.h"

#include "connectivity/PlcAddressing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "platform/rtl/Classes.h"
#include "uicore/Dialogs.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One position shared by all dialogs of this class: the destructor stores into it and the next
// constructor loads from it, so the window reopens where it was left.
TFormPos& FormPos()
{
    static TFormPos pos;
    return pos;
}

} // namespace

TStatusTypeDialog::TStatusTypeDialog(TDrawing& ADrawing, QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("StatusTypeDialog"));
    SetCaptionText(3033);
    auto* layout = new QHBoxLayout(this);
    IOStatusTypeList = new QListWidget;
    // Sorting is on before the list is filled, so a new or renamed item moves to its sorted row.
    // Row numbers therefore don't stay put, and the handlers work on item pointers.
    IOStatusTypeList->setSortingEnabled(true);
    layout->addWidget(IOStatusTypeList);
    auto* buttons = new QVBoxLayout;
    NewStatusType = new QPushButton(GetLanguageText(1967));
    EditStatusType = new QPushButton(GetLanguageText(1402));
    // 2678 is the recovery question's "do not open" button.
    DeleteStatusType = new QPushButton(GetLanguageText(1968));
    SaveStatusTypes = new QPushButton(GetLanguageText(1246));
    CloseStatusTypeDialog = new QPushButton(GetLanguageText(75));
    for (QPushButton* button :
         {NewStatusType, EditStatusType, DeleteStatusType, SaveStatusTypes, CloseStatusTypeDialog})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    TStringList names;
    CollectIOStatusTypes(ADrawing, names, false);
    for (int i = 0; i < names.Count(); ++i)
        IOStatusTypeList->addItem(names.Strings(i));

    // The Close button ends the dialog as accepted; the close box rejects it.
    connect(CloseStatusTypeDialog, &QPushButton::clicked, this, &QDialog::accept);
    connect(NewStatusType, &QPushButton::clicked, this, [this] { NewStatusTypeClick(); });
    connect(EditStatusType, &QPushButton::clicked, this, [this] { EditStatusTypeClick(); });
    connect(DeleteStatusType, &QPushButton::clicked, this, [this] { DeleteStatusTypeClick(); });
    connect(SaveStatusTypes, &QPushButton::clicked, this, [this] { SaveNewStatusTypes(); });
    connect(IOStatusTypeList, &QListWidget::itemSelectionChanged, this,
            [this] { UpdateButtons(); });
    LoadFormPos(this, FormPos());
    // The signal connected above reports only later selection changes, so the first button state
    // is set here.
    UpdateButtons();
}

TStatusTypeDialog::~TStatusTypeDialog()
{
    SaveFormPos(this, FormPos());
}

void TStatusTypeDialog::UpdateButtons()
{
    // An item can be current without being selected, so both are asked.
    const bool selected =
        IOStatusTypeList->currentItem() && IOStatusTypeList->currentItem()->isSelected();
    EditStatusType->setEnabled(selected);
    DeleteStatusType->setEnabled(selected);
    SaveStatusTypes->setEnabled(true);
}

void TStatusTypeDialog::NewStatusTypeClick()
{
    String text;
    if (!InputText(GetLanguageTextNoHotkey(1967), GetLanguageText(3037), false, text, false))
        return;
    // A name already in the list is dropped without a message, and FSaved keeps its value.
    if (!IOStatusTypeList->findItems(text, Qt::MatchExactly).isEmpty())
        return;
    IOStatusTypeList->addItem(text);
    FSaved = false;
}

void TStatusTypeDialog::EditStatusTypeClick()
{
    QListWidgetItem* item = IOStatusTypeList->currentItem();
    if (!item)
        return;
    String text = item->text();
    if (!InputText(GetLanguageTextNoHotkey(1402), GetLanguageText(3037), false, text, false))
        return;
    item->setText(text);
    FSaved = false;
}

void TStatusTypeDialog::DeleteStatusTypeClick()
{
    QListWidgetItem* item = IOStatusTypeList->currentItem();
    if (!item)
        return;
    // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is needed.
    delete item;
    FSaved = false;
    if (!IOStatusTypeList->currentItem() && IOStatusTypeList->count() > 0)
        IOStatusTypeList->setCurrentRow(IOStatusTypeList->count() - 1);
    UpdateButtons();
}

QStringList TStatusTypeDialog::Names() const
{
    QStringList names;
    for (int i = 0; i < IOStatusTypeList->count(); ++i)
        names << IOStatusTypeList->item(i)->text();
    return names;
}

void TStatusTypeDialog::SaveNewStatusTypes()
{
    TStringList list;
    for (const String& name : Names())
        list.Add(name);
    if (Defs())
        Defs()->SaveIOStatusTypes(&list);
    FSaved = true;
}

void ShowStatusTypeDialog(TDrawing& ADrawing)
{
    // The form lives outside the loop, so going round again shows the same list with its unsaved
    // edits.
    TStatusTypeDialog form(ADrawing);
    for (;;) {
        form.UpdateButtons();
        const bool closeButton = RunForm(&form, QStringLiteral("TStatusTypeDialog"));
        bool canClose = form.Saved();
        if (!canClose) {
            const Word answer =
                AskYesNoCancel(ProgramTitle(), GetLanguageText(3036), mtConfirmation, 1);
            if (answer == 1) {
                form.SaveNewStatusTypes();
                canClose = true;
            } else if (answer == 2)
                canClose = true;
        }
        // The Close button is weighed only after the question, so unsaved names are asked about on
        // that way out too. After any answer but 1 or 2, closeButton alone decides whether the
        // loop ends.
        if (canClose || closeButton)
            break;
    }
}
