/*
 * Asks the user for a new value for one field of a record and shows the rest of the record beside
 * it. The constructor builds the controls and picks either a plain box or a list as the editor,
 * showEvent fills the record view, and eventFilter limits what can be typed. OK and Cancel leave
 * their result in ChangeValue and ReturnValue, which RunEditField reads after the dialog has
 * closed. Without a Text function the text numbers themselves are shown.
 */
#include "FormEditField.h"

#include "PanelWidgets.h"

#include "plugins/panel/core/PanelGeneration.h"
#include "plugins/panel/core/PanelText.h"

#include "platform/rtl/SysUtils.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace panel {

namespace {

// One line of the record view: the number of its label text and the role through which the options
// give the database column.
struct TRecordRow {
    int Label;
    TFieldRole Role;
};
// The record view's rows 1 to 28.
const std::array<TRecordRow, 28> RecordRows = {{{501, TFieldRole::Key},
                                                {502, TFieldRole::Type},
                                                {503, TFieldRole::Description},
                                                {504, TFieldRole::Manufactor},
                                                {505, TFieldRole::Kelsing},
                                                {506, TFieldRole::RefID},
                                                {507, TFieldRole::CompFunction},
                                                {508, TFieldRole::Amps},
                                                {509, TFieldRole::Phases},
                                                {510, TFieldRole::Modules},
                                                {511, TFieldRole::PanelRows},
                                                {512, TFieldRole::SymbolSize},
                                                {513, TFieldRole::Adjustment},
                                                {514, TFieldRole::MechType},
                                                {528, TFieldRole::Image},
                                                {515, TFieldRole::RefTemp},
                                                {516, TFieldRole::PowerModule},
                                                {517, TFieldRole::ModulMaxTemp},
                                                {518, TFieldRole::AmpsD30},
                                                {519, TFieldRole::PowerPanel},
                                                {520, TFieldRole::ModulMaxTempTerm},
                                                {521, TFieldRole::PowerModuleConst},
                                                {522, TFieldRole::CalcCode},
                                                {523, TFieldRole::CompType},
                                                {526, TFieldRole::IP},
                                                {527, TFieldRole::Weight},
                                                {524, TFieldRole::PowerModulePrPole},
                                                {525, TFieldRole::PowerModuleNPole}}};

} // namespace

// Builds the whole dialog before looking at the kind of field, so the early return below still
// leaves every control in place for showEvent and the destructor.
TFormEditField::TFormEditField(QWidget* owner, TEditFieldArgs args)
    : QDialog(owner), FArgs(std::move(args))
{
    setObjectName(QStringLiteral("FormEditField"));
    setWindowTitle(FArgs.Caption + QStringLiteral(" - ") + T(1000) + u'=' + FArgs.Field);
    resize(474, 308);
    auto* grid = new QGridLayout;
    const auto label = [this](const char* name, int text) {
        auto* l = new QLabel(T(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    grid->addWidget(label("LabelCurrentValue", 1004), 0, 0);
    FBefore = new QLineEdit(FArgs.BadValue, this);
    FBefore->setObjectName(QStringLiteral("EditBefore"));
    FBefore->setReadOnly(true);
    grid->addWidget(FBefore, 0, 1);
    grid->addWidget(label("LabelNewValue", 1005), 1, 0);
    FAfter = new QLineEdit(this);
    FAfter->setObjectName(QStringLiteral("EditAfter"));
    FAfterList = new QComboBox(this);
    FAfterList->setObjectName(QStringLiteral("ComboBoxAfter"));
    FAfterList->setEditable(true);
    // Both editors share one grid cell; further down exactly one of them is made visible.
    grid->addWidget(FAfter, 1, 1);
    grid->addWidget(FAfterList, 1, 1);
    grid->addWidget(label("LabelFieldHelp", 1007), 2, 0);
    FHelp = new QPlainTextEdit(FArgs.HelpText, this);
    FHelp->setObjectName(QStringLiteral("MemoHelpText"));
    FHelp->setReadOnly(true);
    FHelp->setMaximumHeight(FHelp->fontMetrics().lineSpacing() * 4);
    grid->addWidget(FHelp, 2, 1);
    grid->addWidget(label("LabelOverview", 1006), 3, 0);
    // One heading row and the 28 record rows; a new entry in RecordRows needs one more row here.
    FGrid = new QTableWidget(29, 2, this);
    FGrid->setObjectName(QStringLiteral("StringGridShow"));
    FGrid->horizontalHeader()->hide();
    FGrid->verticalHeader()->hide();
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    FGrid->setWordWrap(false);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 6);
    FGrid->setColumnWidth(0, 220);
    grid->addWidget(FGrid, 3, 1);
    grid->setRowStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(T(700), this);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    auto* cancel = new QPushButton(T(704), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click first makes the clicked cell current. On an empty spot the current cell is
        // kept, and the menu offers that one's text.
        if (QTableWidgetItem* item = FGrid->itemAt(at))
            FGrid->setCurrentItem(item);
        const QTableWidgetItem* current = FGrid->currentItem();
        const String text = current ? current->text() : String();
        QMenu menu(this);
        QAction* copy = menu.addAction(text.isEmpty() ? T(2301) : Format(T(2300), {text}));
        copy->setObjectName(QStringLiteral("PopupCopyItem"));
        // With nothing to copy the entry stays visible but disabled. Closing the menu without a
        // choice gives null, which never equals copy.
        copy->setEnabled(!text.isEmpty());
        if (menu.exec(FGrid->viewport()->mapToGlobal(at)) == copy)
            QApplication::clipboard()->setText(text);
    });
    // The filter sees the keys before the widgets do, so an unwanted character can be dropped
    // before it reaches the text.
    FGrid->installEventFilter(this);
    FAfter->installEventFilter(this);
    FAfterList->installEventFilter(this);

    // The list is used whenever values were supplied, whatever the kind of field.
    const bool list = !FArgs.ListValues.isEmpty();
    FAfterList->setVisible(list);
    FAfter->setVisible(!list);
    const TConfigOption* o = FArgs.Options;
    switch (FArgs.Kind) {
    case TFieldDataKind::Text:
        if (list) {
            const bool function = o && FArgs.Field == o->Field(TFieldRole::CompFunction);
            const QStringList items = FieldEditChoices(FArgs.ListValues, FArgs.Language, function);
            FAfterList->addItems(items);
            int longest = 0;
            for (const String& item : items)
                longest = std::max(longest, int(item.size()));
            // The longest choice is tested, not the current value: with a field size of 10 and a
            // longest choice of 14 characters the message names both numbers. Function lists are
            // exempt, and a size of 0 or less means no limit is known.
            if (!function && FArgs.FieldSize > 0 && FArgs.FieldSize < longest) {
                if (FArgs.Message)
                    FArgs.Message(Format(T(565), {FArgs.Field, IntToStr(FArgs.FieldSize)}) +
                                  QStringLiteral("\r\n") + Format(T(566), {IntToStr(longest)}));
                // Leaving here skips the line that clears DoCloseEarly, which is what showEvent
                // tests before closing the dialog again.
                return;
            }
        } else {
            KeysAllowed = TKeysAllowed::ka_All;
            if (FArgs.FieldSize > 0) {
                FAfter->setMaxLength(FArgs.FieldSize);
                // The old value is offered cut to the field size. A value of 12 characters in a
                // field of 8 starts with its first 8, which already differs from the old value, so
                // OK can take it as it stands.
                FAfter->setText(FArgs.BadValue.left(FArgs.FieldSize));
            } else {
                FAfter->setText(FArgs.BadValue);
            }
        }
        break;
    case TFieldDataKind::Integer:
        // Number fields start with an empty box; only the permitted keys are set.
        KeysAllowed = TKeysAllowed::ka_Number;
        break;
    case TFieldDataKind::Decimal:
        KeysAllowed = TKeysAllowed::ka_NumbersComma;
        break;
    }
    RestoreKindPosition<TFormEditField>(this, FArgs.PositionsFile);
    DoCloseEarly = false;
}

TFormEditField::~TFormEditField()
{
    // Saving in the destructor covers every way of closing the dialog, OK and Cancel alike.
    SaveKindPosition<TFormEditField>(this, FArgs.PositionsFile);
}

String TFormEditField::T(int id) const
{
    return FArgs.Text ? FArgs.Text(id) : IntToStr(id);
}

// Writes the headings and then one row per entry of RecordRows. clearContents deletes the old
// items first, so the view can be filled again at each show. RowBold stays -1 when the edited
// field is not among the rows.
void TFormEditField::FillRecordView()
{
    FGrid->clearContents();
    FGrid->setItem(0, 0, new QTableWidgetItem(T(1001)));
    FGrid->setItem(0, 1, new QTableWidgetItem(T(1002)));
    RowBold = -1;
    QMap<String, String> values;
    const TConfigOption* o = FArgs.Options;
    // Record fills the map and reports success. On failure the message names the key column and
    // the EAN, and the grid keeps its headings only.
    if (!o || !FArgs.Record || !FArgs.Record(values)) {
        if (FArgs.Message)
            FArgs.Message(T(1003) + QStringLiteral("\r\n") +
                          (o ? o->Field(TFieldRole::Key) : String()) + QStringLiteral(" = ") +
                          FArgs.EAN);
        return;
    }
    for (size_t i = 0; i < RecordRows.size(); ++i) {
        // Row 0 holds the headings, so entry 0 goes to row 1 and entry 27 to row 28.
        const int row = int(i) + 1;
        const String column = o->Field(RecordRows[i].Role);
        String value = values.value(column);
        if (RecordRows[i].Role == TFieldRole::CompFunction && !value.isEmpty()) {
            const String translated = LookupListValue(FArgs.CompFunctions, value);
            // The translation is added in parentheses only when the lookup gives something other
            // than the stored value, so an unchanged text is not shown twice.
            if (translated != value)
                value += QStringLiteral(" (") + translated + u')';
        }
        FGrid->setItem(
            row, 0,
            new QTableWidgetItem(T(RecordRows[i].Label) + QStringLiteral(" (") + column + u')'));
        FGrid->setItem(row, 1, new QTableWidgetItem(value));
        // The row whose column is the edited field is shown in red.
        const bool bold = column == FArgs.Field;
        if (bold)
            RowBold = row;
        // Both items must have been set by now, since item() returns null for an empty cell.
        for (int c = 0; c < 2; ++c)
            FGrid->item(row, c)->setForeground(bold ? Qt::red : Qt::black);
    }
}

void TFormEditField::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (DoCloseEarly) {
        // The zero timer lets the show event finish and closes the dialog from the event loop,
        // instead of hiding it in the middle of being shown.
        QTimer::singleShot(0, this, [this] { reject(); });
        return;
    }
    FillRecordView();
    if (FAfter->isVisible())
        FAfter->setFocus();
    else
        FAfterList->setFocus();
    // No cell is current at the start, so the copy key does nothing until the user picks one.
    FGrid->clearSelection();
    FGrid->setCurrentItem(nullptr);
}

// Handles key presses of the grid and the two editors. Returning true swallows the key; everything
// else goes on to the base class and then to the widget.
bool TFormEditField::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == FGrid) {
        // Copies the text of the current cell only, even when several cells are selected.
        if (key->matches(QKeySequence::Copy) && FGrid->currentItem()) {
            QApplication::clipboard()->setText(FGrid->currentItem()->text());
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    const String typed = key->text();
    // Backspace, the arrow keys and Enter give no single printable character, so they pass
    // unfiltered and editing keeps working.
    if (typed.size() != 1 || !typed[0].isPrint())
        return QDialog::eventFilter(watched, event);
    const QChar separator = SystemDecimalSeparator();
    if (watched == FAfterList) {
        // The list takes every key; only the separators are made the system's.
        if ((typed[0] == u',' || typed[0] == u'.') && FAfterList->lineEdit()) {
            // With a comma as the system's separator, a typed point becomes a comma at the cursor,
            // replacing any selection as normal typing would.
            FAfterList->lineEdit()->insert(String(separator));
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    // The filter's answer has three cases: null drops the key, a different character is inserted
    // in its place, and the same character is left for the box to handle itself. It also gets the
    // text so far, so its decision can depend on what is already there.
    const QChar c = FilterFieldKey(KeysAllowed, typed[0], FAfter->text(), separator);
    if (c.isNull())
        return true;
    if (c != typed[0]) {
        FAfter->insert(String(c));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Enter and Escape take the same path as the buttons. QDialog's own Escape would reject at once
// and leave ReturnValue and ChangeValue as they were.
void TFormEditField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ButtonOkClick();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        ButtonCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormEditField::ButtonOkClick()
{
    bool passes = true;
    // isVisible is false as long as the dialog itself is not shown, so an empty value list also
    // selects the plain box. Only typed text is checked with Accept; the list's text is taken as
    // it is.
    if (FAfter->isVisible() || FArgs.ListValues.isEmpty()) {
        ReturnValue = FAfter->text();
        passes = ValueAccepted(FArgs.Accept, ReturnValue);
    } else {
        ReturnValue = FAfterList->currentText();
    }
    // The new value must differ from the old one. An unchanged or refused value shows the help
    // text and keeps the dialog open; ReturnValue then already holds the refused text, so only
    // ChangeValue tells whether it counts.
    if (passes && ReturnValue != FArgs.BadValue) {
        ChangeValue = true;
        accept();
        return;
    }
    if (FArgs.Message)
        FArgs.Message(FArgs.HelpText);
}

void TFormEditField::ButtonCancelClick()
{
    // Clears both results, so that nothing from an earlier refused OK remains.
    ChangeValue = false;
    ReturnValue.clear();
    reject();
}

// Returns true only when a new value was accepted; otherwise newValue keeps what the caller had in
// it.
bool RunEditField(QWidget* owner, TEditFieldArgs args, String& newValue)
{
    TFormEditField dialog(owner, std::move(args));
    // A runner, when set, takes the place of the modal loop. The result is therefore read from
    // ChangeValue and not from exec, which makes both ways equal for the caller.
    if (auto& runner = DialogRunner<TFormEditField>())
        runner(dialog);
    else
        dialog.exec();
    if (!dialog.ChangeValue)
        return false;
    newValue = dialog.ReturnValue;
    return true;
}

} // namespace panel
