#include "database/library/gui/DBRecordEdit.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLinks.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBGui.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

const QColor ButtonFace(240, 240, 240);

int ScrollBarWidth(const QWidget* AWidget)
{
    return AWidget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, AWidget);
}

// Characters a field shows; text columns without a declared size get a common width.
int DisplayWidth(const TmrlField* AField)
{
    switch (AField->DataType()) {
    case ftString:
    case ftWideString:
        return AField->Size() > 0 ? AField->Size() : 40;
    case ftMemo:
    case ftWideMemo:
        return 40;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return 18;
    default:
        return 10;
    }
}

} // namespace

TmrlDBEdit::TmrlDBEdit(TDBRecordEdit* APanel, int AFieldIndex, QWidget* AParent)
    : QLineEdit(AParent), FPanel(APanel), FFieldIndex(AFieldIndex)
{
    setMouseTracking(true);
    if (const TmrlField* field = Field()) {
        FFieldName = field->FieldName();
        FType = field->DataType();
    }
}

TmrlField* TmrlDBEdit::Field() const
{
    return FPanel->FieldAt(FFieldIndex);
}

void TmrlDBEdit::ShowValue()
{
    TmrlField* field = Field();
    String text;
    try {
        text = field ? field->AsString() : String();
        FLink = field && IsTextType(field->DataType()) && IsLinkField(field);
    } catch (const Exception&) {
        // A dataset without current record shows nothing.
        FLink = false;
    }
    if (text != this->text())
        setText(text);
    setCursorPosition(0);
    QFont f = font();
    f.setUnderline(FLink);
    f.setStrikeOut(FPanel->IsShowingDeleteRecord());
    setFont(f);
    QPalette p = palette();
    if (!FPanel->RecordSelected())
        p.setColor(QPalette::Text,
                   FLink ? QColor(Qt::blue) : FPanel->palette().color(QPalette::WindowText));
    setPalette(p);
}

void TmrlDBEdit::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    if (TmrlField* field = Field(); field && IsTextType(field->DataType())) {
        OpenFieldLink(field, intptr_t(window()));
        return;
    }
    QLineEdit::mouseDoubleClickEvent(AEvent);
}

void TmrlDBEdit::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (TmrlField* field = Field(); field && IsTextType(field->DataType()))
        setCursor(hasFocus() || !FLink ? Qt::IBeamCursor : Qt::PointingHandCursor);
    QLineEdit::mouseMoveEvent(AEvent);
}

void TmrlDBEdit::PlaceButton()
{
    if (Button)
        Button->setGeometry(x() + width() - 2, y(), Button->width(), height());
}

void TmrlDBEdit::resizeEvent(QResizeEvent* AEvent)
{
    QLineEdit::resizeEvent(AEvent);
    PlaceButton();
}

void TmrlDBEdit::moveEvent(QMoveEvent* AEvent)
{
    QLineEdit::moveEvent(AEvent);
    PlaceButton();
}

TDBRecordEdit::TDBRecordEdit(QWidget* AParent) : QScrollArea(AParent), FContent(new QWidget)
{
    setObjectName(QStringLiteral("DBRecordEdit1"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    FContent->setObjectName(QStringLiteral("RecordPanel"));
    setWidget(FContent);
    FEditHeight = QLineEdit().sizeHint().height();
}

TDBRecordEdit::~TDBRecordEdit()
{
    // The rows go with the content widget; nothing may call back into the half-gone panel.
    disconnect(FFocusWatch);
    for (QObject* child : FContent->children())
        child->removeEventFilter(this);
}

void TDBRecordEdit::SetDataSource(TmrlDataset* AValue)
{
    FDatasource = AValue;
    Build();
}

bool TDBRecordEdit::IsFieldReadOnly(const String& AFieldName) const
{
    return ReadOnlyFields.contains(AFieldName, Qt::CaseInsensitive);
}

void TDBRecordEdit::Build()
{
    DBLeftOffset = 100;
    // One measured edit gives the row height of this build.
    FEditHeight = TmrlDBEdit(this, -1, nullptr).sizeHint().height();
    if (FValueList) {
        FValueList->hide();
        FShowing = false;
    }
    for (QWidget* w : FContent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w != FValueList)
            delete w;
    FEdits.clear();
    FBoxes.clear();
    FBoxFields.clear();
    FControls.clear();
    FLabels.clear();
    FSelectedEdit = nullptr;
    if (!FDatasource || !FDatasource->Active()) {
        FContent->resize(viewport()->width(), 0);
        return;
    }
    const bool editable = FDatasource->CanModify() && !FReadOnly;
    const int buttonWidth = ScrollBarWidth(this) + 2;
    int k = 0;
    for (int i = 0; i < FDatasource->FieldCount(); ++i) {
        TmrlField* field = FDatasource->Fields(i);
        if (!field->Visible())
            continue;
        const int top = DBTopOffset + k * (FEditHeight + DBOffset);
        QWidget* control;
        if (field->DataType() == ftBoolean) {
            auto* box = new QCheckBox(FContent);
            box->setObjectName(QStringLiteral("FieldCheckBox%1").arg(k));
            const int mark = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box);
            box->setGeometry(0, top, mark + 2, FEditHeight);
            const bool ro = !editable || IsFieldReadOnly(field->FieldName());
            box->setEnabled(!ro);
            box->setProperty("ReadOnly", ro);
            connect(box, &QCheckBox::clicked, this, [this, box, i] { CheckBoxClicked(box, i); });
            box->installEventFilter(this);
            FBoxes << box;
            FBoxFields << i;
            control = box;
        } else {
            auto* edit = new TmrlDBEdit(this, i, FContent);
            edit->setObjectName(QStringLiteral("FieldEdit%1").arg(k));
            edit->setGeometry(0, top, 100, FEditHeight);
            const bool ro =
                !editable || field->DataType() == ftAutoInc || IsFieldReadOnly(field->FieldName());
            edit->setReadOnly(ro);
            if (IsTextType(field->DataType()) && field->Size() > 0)
                edit->setMaxLength(field->Size());
            if (QValidator* v = ValidatorFor(field, edit))
                edit->setValidator(v);
            if (!ro) {
                auto* button = new QToolButton(FContent);
                button->setFocusPolicy(Qt::NoFocus);
                button->setAutoRaise(FFlat);
                button->resize(buttonWidth, FEditHeight);
                if (SelectValueFields.contains(field->FieldName(), Qt::CaseInsensitive)) {
                    button->setText(QStringLiteral("..."));
                    connect(button, &QToolButton::clicked, this, [this, edit] {
                        SelectEdit(edit);
                        if (onSelectValueDialog)
                            onSelectValueDialog(edit);
                    });
                } else {
                    const QImage arrow = dblib::DBGui()->DropDownImage(QSize(9, 9));
                    if (arrow.isNull())
                        button->setText(QStringLiteral("..."));
                    else
                        button->setIcon(QIcon(QPixmap::fromImage(arrow)));
                    connect(button, &QToolButton::clicked, this,
                            [this, edit] { DropDownClick(edit); });
                }
                edit->Button = button;
            }
            edit->setContextMenuPolicy(Qt::PreventContextMenu);
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this,
                    [this, edit](const QString& AText) { EditTextEdited(edit, AText); });
            if (!FSelectedEdit)
                FSelectedEdit = edit;
            FEdits << edit;
            control = edit;
        }
        FControls << control;
        auto* label = new QLabel(field->FieldName(), FContent);
        label->setObjectName(QStringLiteral("Lab") + control->objectName());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(control);
        label->installEventFilter(this);
        label->setProperty("Control", QVariant::fromValue<QObject*>(control));
        DBLeftOffset = std::max(DBLeftOffset, label->sizeHint().width());
        FLabels << label;
        ++k;
    }
    for (QLabel* label : FLabels) {
        auto* control = qobject_cast<QWidget*>(label->property("Control").value<QObject*>());
        label->setGeometry(4, control->y() + 2, DBLeftOffset, FEditHeight - 4);
    }
    for (QCheckBox* box : FBoxes)
        box->move(DBLeftOffset + 6, box->y());
    for (TmrlDBEdit* edit : FEdits) {
        edit->move(DBLeftOffset + 8, edit->y());
        FitEditWidth(edit);
    }
    FContent->resize(viewport()->width(), DBTopOffset + k * (FEditHeight + DBOffset));
    Restyle();
    DataChanged();
    for (QWidget* w : FContent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->show();
    if (FValueList)
        FValueList->hide();
}

int TDBRecordEdit::WidthLimit(const TmrlDBEdit* AEdit) const
{
    return viewport()->width() - 2 * ScrollBarWidth(this) - 8 - AEdit->x();
}

void TDBRecordEdit::FitEditWidth(TmrlDBEdit* AEdit)
{
    const TmrlField* field = AEdit->Field();
    if (!field)
        return;
    const QFontMetrics fm(AEdit->font());
    const int display = DisplayWidth(field);
    const int charWidth =
        display <= 4 ? fm.maxWidth() : (fm.maxWidth() + fm.averageCharWidth()) / 2;
    int width = charWidth * display + 4;
    width = std::min(width, WidthLimit(AEdit));
    AEdit->resize(std::max(width, minDBEditWidth), AEdit->height());
}

bool TDBRecordEdit::SetFieldWidths(QTableView* ADbGrid)
{
    if (!ADbGrid)
        return false;
    auto* model = qobject_cast<TDBGridModel*>(ADbGrid->model());
    for (TmrlDBEdit* edit : FEdits) {
        const int column = model ? model->ColumnOfField(edit->FieldName()) : edit->FieldIndex();
        if (column < 0)
            continue;
        const int width = std::min(ADbGrid->columnWidth(column), WidthLimit(edit));
        edit->resize(std::max(width, minDBEditWidth), edit->height());
    }
    return false;
}

void TDBRecordEdit::resizeEvent(QResizeEvent* AEvent)
{
    QScrollArea::resizeEvent(AEvent);
    FContent->resize(viewport()->width(), FContent->height());
    for (TmrlDBEdit* edit : FEdits)
        FitEditWidth(edit);
}

void TDBRecordEdit::DisableDatasource()
{
    FEnabled = false;
}

void TDBRecordEdit::EnableDatasource()
{
    FEnabled = true;
    DataChanged();
}

void TDBRecordEdit::DataChanged()
{
    if (!FEnabled || !FDatasource)
        return;
    for (TmrlDBEdit* edit : FEdits)
        edit->ShowValue();
    for (int i = 0; i < FBoxes.size(); ++i) {
        bool checked = false;
        try {
            const TmrlField* field = FieldAt(FBoxFields[i]);
            checked = field && !field->IsNull() && field->AsBoolean();
        } catch (const Exception&) {
            // No current record: unchecked.
        }
        const QSignalBlocker block(FBoxes[i]);
        FBoxes[i]->setChecked(checked);
    }
}

bool TDBRecordEdit::StartEdit()
{
    if (!FDatasource || !FDatasource->Active())
        return false;
    if (FDatasource->State() == dsEdit || FDatasource->State() == dsInsert)
        return true;
    try {
        FDatasource->Edit();
        return true;
    } catch (const EAbort&) {
        // A refused edit (a read-only record) is silent.
    } catch (const Exception& e) {
        ShowDBMessage(e.Message());
    }
    return false;
}

void TDBRecordEdit::EditTextEdited(TmrlDBEdit* AEdit, const QString& AText)
{
    if (AEdit->isReadOnly())
        return;
    if (!StartEdit()) {
        AEdit->ShowValue();
        return;
    }
    try {
        if (AText.isEmpty()) {
            // An empty text is no value, not an empty string.
            if (TmrlField* field = AEdit->Field())
                field->SetValue(QVariant());
            if (FValueList)
                FValueList->setCurrentRow(-1);
        } else {
            if (TmrlField* field = AEdit->Field())
                field->SetAsString(AText);
            SelectMatching(AText);
        }
    } catch (const Exception& e) {
        ShowDBMessage(e.Message());
    }
    if (OnDBEditChange)
        OnDBEditChange(AEdit);
}

TmrlField* TDBRecordEdit::FieldAt(int AIndex) const
{
    if (!FDatasource || !FDatasource->Active() || AIndex < 0 || AIndex >= FDatasource->FieldCount())
        return nullptr;
    return FDatasource->Fields(AIndex);
}

void TDBRecordEdit::CheckBoxClicked(QCheckBox* ABox, int AFieldIndex)
{
    const bool wanted = ABox->isChecked();
    if (!ABox->property("ReadOnly").toBool() && StartEdit()) {
        try {
            if (TmrlField* field = FieldAt(AFieldIndex))
                field->SetValue(wanted);
        } catch (const Exception& e) {
            ShowDBMessage(e.Message());
        }
    }
    DataChanged();
    if (OnDBEditChange)
        OnDBEditChange(ABox);
}

void TDBRecordEdit::SelectMatching(const QString& AText)
{
    if (!FValueList)
        return;
    for (int i = 0; i < FValueList->count(); ++i)
        if (FValueList->item(i)->text().startsWith(AText, Qt::CaseInsensitive)) {
            FValueList->setCurrentRow(i);
            FValueList->scrollToItem(FValueList->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
}

void TDBRecordEdit::EditEntered(TmrlDBEdit* AEdit)
{
    SetRecordSelected(false);
    if (AEdit != FSelectedEdit) {
        FSelectedEdit = AEdit;
        HideValueListBox(false);
    }
}

void TDBRecordEdit::FocusNext(TmrlDBEdit* AEdit, bool AForward)
{
    const int from = int(FControls.indexOf(AEdit));
    for (int i = from + (AForward ? 1 : -1); i >= 0 && i < FControls.size();
         i += AForward ? 1 : -1) {
        QWidget* w = FControls[i];
        auto* edit = qobject_cast<TmrlDBEdit*>(w);
        // Read-only edits are not tab stops.
        if ((edit && edit->isReadOnly()) || !w->isEnabled())
            continue;
        w->setFocus(Qt::TabFocusReason);
        ensureWidgetVisible(w);
        return;
    }
}

bool TDBRecordEdit::EditKeyDown(TmrlDBEdit* AEdit, QKeyEvent* AEvent)
{
    const int key = AEvent->key();
    if (AEvent->modifiers() & Qt::ControlModifier) {
        if (key == Qt::Key_Space) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (!ValueListShowing())
                        ShowValueListBox();
                },
                Qt::QueuedConnection);
            return true;
        }
        if (!FDatasource || !FDatasource->Active())
            return false;
        try {
            switch (key) {
            case Qt::Key_PageUp:
                FDatasource->Prior();
                break;
            case Qt::Key_PageDown:
                FDatasource->Next();
                break;
            case Qt::Key_End:
                FDatasource->Last();
                break;
            case Qt::Key_Home:
                FDatasource->First();
                break;
            case Qt::Key_Insert:
                if (!FDatasource->CanModify())
                    return false;
                FDatasource->Append();
                break;
            case Qt::Key_Delete:
                if (!FDatasource->CanModify())
                    return false;
                FDatasource->Delete();
                break;
            default:
                return false;
            }
        } catch (const EAbort&) {
        } catch (const Exception& e) {
            ShowDBMessage(e.Message());
        }
        DataChanged();
        return true;
    }
    switch (key) {
    case Qt::Key_Down:
        if (ValueListShowing()) {
            FValueList->setFocus();
            FValueList->setCurrentRow(
                std::min(FValueList->currentRow() + 1, FValueList->count() - 1));
            return true;
        }
        [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ValueListShowing() && FValueList->currentRow() >= 0)
            PickValue();
        FocusNext(AEdit, true);
        return true;
    case Qt::Key_Escape:
        if (ValueListShowing()) {
            HideValueListBox(true);
            return true;
        }
        return false;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        QScrollBar* bar = verticalScrollBar();
        bar->setValue(bar->value() + (key == Qt::Key_PageDown ? height() : -height()));
        return true;
    }
    case Qt::Key_Up:
        FocusNext(AEdit, false);
        return true;
    default:
        return false;
    }
}

bool TDBRecordEdit::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FValueList) {
        if (AEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(AEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                PickValue();
                return true;
            }
            if (key == Qt::Key_Escape) {
                HideValueListBox(true);
                if (FSelectedEdit)
                    FSelectedEdit->setFocus();
                return true;
            }
        } else if (AEvent->type() == QEvent::FocusOut) {
            const QWidget* to = QApplication::focusWidget();
            if (to != FSelectedEdit && ValueListShowing())
                HideValueListBox(true);
        }
        return false;
    }
    if (auto* label = qobject_cast<QLabel*>(AWatched)) {
        if (AEvent->type() == QEvent::MouseButtonPress)
            if (auto* w = qobject_cast<QWidget*>(label->property("Control").value<QObject*>()))
                w->setFocus(Qt::MouseFocusReason);
        return false;
    }
    auto* edit = qobject_cast<TmrlDBEdit*>(AWatched);
    if (!edit) {
        if (AEvent->type() == QEvent::FocusIn)
            SetRecordSelected(false);
        return false;
    }
    switch (AEvent->type()) {
    case QEvent::FocusIn:
        EditEntered(edit);
        break;
    case QEvent::KeyPress:
        return EditKeyDown(edit, static_cast<QKeyEvent*>(AEvent));
    case QEvent::MouseButtonPress: {
        if (ValueListShowing())
            HideValueListBox(true);
        SetRecordSelected(false);
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        if (mouse->button() == Qt::RightButton && PopUpMenu) {
            edit->setFocus(Qt::MouseFocusReason);
            PopUpMenu->setProperty("PopupComponent", QVariant::fromValue<QObject*>(edit));
            PopUpMenu->popup(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

bool TDBRecordEdit::ValueListShowing() const
{
    return FValueList && FShowing;
}

void TDBRecordEdit::ShowValueListBox()
{
    TmrlDBEdit* edit = FSelectedEdit;
    if (!edit || edit->isReadOnly())
        return;
    if (!FValueList) {
        FValueList = new QListWidget(FContent);
        FValueList->setObjectName(QStringLiteral("ValuelistBox"));
        FValueList->setFrameShape(QFrame::Box);
        FValueList->setUniformItemSizes(true);
        FValueList->installEventFilter(this);
        connect(FValueList, &QListWidget::itemDoubleClicked, this, [this] { PickValue(); });
        // Leaving the panel hides the list; the owner is not asked.
        FFocusWatch =
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) {
                if (ValueListShowing() && ANow && !isAncestorOf(ANow))
                    HideValueListBox(false);
            });
    }
    FValueList->clear();
    if (onShowValueListBox)
        onShowValueListBox(this, FValueList);
    const int item = FValueList->fontMetrics().height() + 2;
    for (int i = 0; i < FValueList->count(); ++i)
        FValueList->item(i)->setSizeHint(QSize(0, item));
    const int rows = std::clamp(int(FValueList->count()), 1, 10);
    FValueList->setGeometry(edit->x(), edit->y() + edit->height(),
                            edit->width() + ScrollBarWidth(this), item * rows + 4);
    FValueList->setCurrentRow(-1);
    SelectMatching(edit->text());
    if (FContent->height() < FValueList->geometry().bottom() + 1)
        FContent->resize(FContent->width(), FValueList->geometry().bottom() + 1);
    FShowing = true;
    FValueList->show();
    FValueList->raise();
    ensureWidgetVisible(FValueList, 0, 0);
}

void TDBRecordEdit::HideValueListBox(bool AEvent)
{
    if (!ValueListShowing())
        return;
    if (AEvent && onHideValueListBox)
        onHideValueListBox(this, FValueList);
    FShowing = false;
    FValueList->hide();
}

void TDBRecordEdit::PickValue()
{
    if (!FValueList || !FSelectedEdit)
        return;
    const QListWidgetItem* item = FValueList->currentItem();
    HideValueListBox(true);
    if (item && StartEdit()) {
        try {
            if (TmrlField* field = FSelectedEdit->Field())
                field->SetAsString(item->text());
        } catch (const Exception& e) {
            ShowDBMessage(e.Message());
        }
        FSelectedEdit->ShowValue();
        if (OnDBEditChange)
            OnDBEditChange(FSelectedEdit);
    }
    FSelectedEdit->setFocus();
}

void TDBRecordEdit::DropDownClick(TmrlDBEdit* AEdit)
{
    if (AEdit == FSelectedEdit) {
        if (ValueListShowing())
            HideValueListBox(true);
        else
            ShowValueListBox();
        return;
    }
    SelectEdit(AEdit);
    ShowValueListBox();
}

void TDBRecordEdit::SelectEdit(TmrlDBEdit* AEdit)
{
    if (AEdit == FSelectedEdit)
        return;
    AEdit->setFocus();
    QApplication::processEvents();
    FSelectedEdit = AEdit;
}

int TDBRecordEdit::MinClientWidth() const
{
    return ScrollBarWidth(this) + DBLeftOffset + minDBEditWidth + 4;
}

TmrlDBEdit* TDBRecordEdit::GetEditForField(const String& AFieldName) const
{
    for (TmrlDBEdit* edit : FEdits)
        if (edit->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
            return edit;
    return nullptr;
}

QCheckBox* TDBRecordEdit::GetCheckBoxForField(const String& AFieldName) const
{
    for (int i = 0; i < FBoxes.size(); ++i)
        if (const TmrlField* field = FieldAt(FBoxFields[i]);
            field && field->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0)
            return FBoxes[i];
    return nullptr;
}

void TDBRecordEdit::SetReadOnly(bool AValue)
{
    FReadOnly = AValue;
    for (TmrlDBEdit* edit : FEdits)
        edit->setReadOnly(IsFieldReadOnly(edit->FieldName()) || AValue ||
                          edit->DataType() == ftAutoInc);
    for (int i = 0; i < FBoxes.size(); ++i) {
        const TmrlField* field = FieldAt(FBoxFields[i]);
        const bool ro = (field && IsFieldReadOnly(field->FieldName())) || AValue;
        FBoxes[i]->setProperty("ReadOnly", ro);
        FBoxes[i]->setEnabled(!ro);
    }
    Restyle();
}

void TDBRecordEdit::Restyle()
{
    for (TmrlDBEdit* edit : FEdits) {
        QPalette p = edit->palette();
        if (FRecordSelected) {
            p.setColor(QPalette::Base, palette().color(QPalette::Highlight));
            p.setColor(QPalette::Text, palette().color(QPalette::HighlightedText));
        } else {
            p.setColor(QPalette::Base, edit->isReadOnly() ? ButtonFace : QColor(Qt::white));
            p.setColor(QPalette::Text,
                       edit->IsLink() ? QColor(Qt::blue) : palette().color(QPalette::WindowText));
        }
        edit->setPalette(p);
        QFont f = edit->font();
        f.setStrikeOut(FIsShowingDeleteRecord);
        edit->setFont(f);
    }
    for (QCheckBox* box : FBoxes)
        box->setEnabled(!box->property("ReadOnly").toBool());
    for (QToolButton* button : FContent->findChildren<QToolButton*>())
        button->setAutoRaise(FFlat);
}

void TDBRecordEdit::SetRecordSelected(bool AValue)
{
    if (FRecordSelected == AValue)
        return;
    FRecordSelected = AValue;
    Restyle();
}

void TDBRecordEdit::SetIsShowingDeleteRecord(bool AValue)
{
    FIsShowingDeleteRecord = AValue;
    Restyle();
}

void TDBRecordEdit::SetFlat(bool AValue)
{
    FFlat = AValue;
    Restyle();
}
