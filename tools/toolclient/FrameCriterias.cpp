/*
 * Edits up to five selection criteria as rows of field, operator, text and case flag. SetCriterias
 * fills the rows and GetCriterias reads them back; the controls themselves hold the state and are
 * found again by object name. Both a choice by the user and SetCriterias go through FieldChanged
 * to UpdateRows, which keeps a row without a field empty and disabled. A field list can leave
 * fields out, so fields are passed on by item data and not by position.
 */
#include "tools/toolclient/FrameCriterias.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>

using namespace plan;

namespace {

const QString FieldBox = QStringLiteral("CmbCriteriaField");
const QString OperatorBox = QStringLiteral("CmbCriteriaOperator");
const QString TextEdit = QStringLiteral("EditCriteriaText");
const QString CaseBox = QStringLiteral("ChkCriteriaCaseSensitive");
const QString OrAndLabel = QStringLiteral("LabelOrAnd");

// A field list that fills itself before it opens.
class TFieldCombo : public QComboBox {
public:
    std::function<void()> BeforePopup;
    using QComboBox::QComboBox;
    void showPopup() override
    {
        if (BeforePopup)
            BeforePopup();
        QComboBox::showPopup();
    }
};

void Paint(QWidget* AWidget, bool AActive)
{
    AWidget->setBackgroundRole(AActive ? QPalette::Base : QPalette::Button);
    QPalette P = AWidget->palette();
    // An inactive row has had its Base colour overwritten with the Button colour, so the active
    // one is fetched anew from the style and not from the widget.
    P.setColor(QPalette::Base, AActive ? AWidget->style()->standardPalette().color(QPalette::Base)
                                       : P.color(QPalette::Button));
    AWidget->setPalette(P);
}

} // namespace

TFrameCriterias::TFrameCriterias(QWidget* AOwner) : QFrame(AOwner)
{
    setObjectName(QStringLiteral("FrameCriterias"));
    setMinimumSize(290, 210);
    setFocusPolicy(Qt::StrongFocus);
    const std::array<String, CriteriaFieldCount> Texts = CriteriaFieldTexts();
    for (int K = 0; K < CriteriaFieldCount; ++K) {
        const String& Text = Texts[size_t(K)];
        const qsizetype Bar = Text.indexOf(u'|');
        // Without a bar the whole text is the name and the hint is empty. A hint is appended for
        // every field, so FHints stays indexed by field number.
        FNames[size_t(K)] = Bar < 0 ? Text : Text.left(Bar);
        FHints.append(Bar < 0 ? String() : Text.mid(Bar + 1));
    }
    FLangOR = GetToolString(1422);
    FLangAND = GetToolString(1237);

    auto* Outer = new QVBoxLayout(this);
    auto* Grid = new QGridLayout;
    Outer->addLayout(Grid);
    const auto Title = [&](const char* AName, const String& AText, int AColumn) {
        auto* L = new QLabel(AText, this);
        L->setObjectName(QString::fromLatin1(AName));
        Grid->addWidget(L, 0, AColumn);
    };
    Title("LabelField", GetToolString(1236), 0);
    Title("LabelOperator", GetToolString(1234), 1);
    Title("LabelText", GetToolString(1235), 2);
    Title("LabelCaseSensitive", QStringLiteral("A<>a"), 3);
    for (int Row = 0; Row < 5; ++Row) {
        const QString N = QString::number(Row + 1);
        // Titles take grid row 0 and criteria rows the odd ones; the even rows between hold the
        // and/or labels, so row 1 is at 3 with its label at 2.
        const int GridRow = 1 + Row * 2;
        if (Row > 0) {
            auto* L = new QLabel(this);
            L->setObjectName(OrAndLabel + QString::number(Row));
            L->setAlignment(Qt::AlignCenter);
            Grid->addWidget(L, GridRow - 1, 0, 1, 4);
        }
        auto* Field = new TFieldCombo(this);
        Field->setObjectName(FieldBox + N);
        Field->BeforePopup = [this, Field] {
            // The chosen field is remembered by its data, because refilling clears the list. With
            // nothing chosen, or a field no longer enabled, findData gives -1 and the row is left
            // without a field.
            const int Current = Field->currentIndex() >= 0 ? Field->currentData().toInt() : -1;
            FillFieldList(Field);
            Field->setCurrentIndex(Field->findData(Current));
        };
        // activated comes only from the user's choice, not from setCurrentIndex, so code that sets
        // a field must call FieldChanged itself.
        connect(Field, &QComboBox::activated, this, [this, Row] { FieldChanged(Row); });
        Grid->addWidget(Field, GridRow, 0);
        auto* Op = new QComboBox(this);
        Op->setObjectName(OperatorBox + N);
        // Not the order of TOperator, so operators are converted by their text and not by index.
        Op->addItems(
            {QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("<>")});
        Op->setCurrentIndex(-1);
        Grid->addWidget(Op, GridRow, 1);
        auto* Edit = new QLineEdit(this);
        Edit->setObjectName(TextEdit + N);
        Grid->addWidget(Edit, GridRow, 2);
        auto* Case = new QCheckBox(this);
        Case->setObjectName(CaseBox + N);
        Grid->addWidget(Case, GridRow, 3);
        FillFieldList(Field);
        // The first item added to an empty list becomes current; -1 takes that choice back.
        Field->setCurrentIndex(-1);
    }
    Grid->setColumnStretch(0, 2);
    Grid->setColumnStretch(2, 3);
    String OrText = GetToolString(1423);
    if (OrText == u"Only one Criteria needs to be fulfilled")
        OrText = QStringLiteral("Only one criterion needs to be fulfilled");
    FChkOr = new QCheckBox(OrText, this);
    FChkOr->setObjectName(QStringLiteral("ChkCriteriasOR"));
    // clicked is not sent by setChecked, so SetCriterias updates the rows itself.
    connect(FChkOr, &QCheckBox::clicked, this, [this] { UpdateRows(); });
    Outer->addStretch();
    Outer->addWidget(FChkOr);
    // Entering the frame (any of its controls) brings the rows up to date.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* AOld, QWidget* ANow) {
        // Moves between two controls of the frame are left out; only coming from outside counts.
        if (ANow && isAncestorOf(ANow) && !(AOld && isAncestorOf(AOld)))
            UpdateRows();
    });
    UpdateRows();
}

template <class T> T* TFrameCriterias::Control(const QString& AName) const
{
    T* Found = findChild<T*>(AName);
    if (!Found)
        throw Exception(QStringLiteral("Component ") + AName + QStringLiteral(" not found"));
    return Found;
}

TCriteriaBoxes TFrameCriterias::GetCriteriaBoxes(int AIndex) const
{
    const QString N = QString::number(AIndex + 1);
    TCriteriaBoxes B;
    B.CmbField = Control<QComboBox>(FieldBox + N);
    B.CmbOperator = Control<QComboBox>(OperatorBox + N);
    B.EditText = Control<QLineEdit>(TextEdit + N);
    B.ChkCaseSensitive = Control<QCheckBox>(CaseBox + N);
    // Controls are numbered from 1 but the labels by row index: row 1 has CmbCriteriaField2 and
    // LabelOrAnd1. Row 0 has no label.
    if (AIndex > 0)
        B.LabelOrAnd = Control<QLabel>(OrAndLabel + QString::number(AIndex));
    return B;
}

void TFrameCriterias::SetEnabledFields(const QSet<TCriteriaField>& AFields)
{
    FEnabledFields = AFields;
    // The blank entry stays in each list whatever else is enabled, so the user can empty a row
    // again.
    FEnabledFields.insert(cf_None);
    for (int Row = 0; Row < 5; ++Row) {
        QComboBox* List = GetCriteriaBoxes(Row).CmbField;
        const int Current = List->currentIndex() >= 0 ? List->currentData().toInt() : -1;
        FillFieldList(List);
        List->setCurrentIndex(List->findData(Current));
    }
    UpdateRows();
}

void TFrameCriterias::FillFieldList(QComboBox* AList)
{
    // Keeps the clearing and refilling from being reported as changes of choice.
    const QSignalBlocker Quiet(AList);
    AList->clear();
    // The item data is the field number. With just cf_None and cf_type enabled, cf_type is item 1
    // but has data 2.
    for (int K = 0; K < CriteriaFieldCount; ++K)
        if (FEnabledFields.contains(TCriteriaField(K)))
            AList->addItem(K == cf_None ? QStringLiteral("    ") : FNames[size_t(K)], K);
}

void TFrameCriterias::SetCriterias(const TCriteriasRec& ACriterias)
{
    for (int Row = 0; Row < 5; ++Row) {
        const TCriteriaBoxes B = GetCriteriaBoxes(Row);
        B.CmbField->setCurrentIndex(-1);
        B.CmbOperator->setCurrentIndex(-1);
        B.EditText->clear();
    }
    for (size_t K = 0; K < ACriterias.Criterias.size(); ++K) {
        if (K >= 5)
            return;
        const TCriteria& C = ACriterias.Criterias[K];
        const TCriteriaBoxes B = GetCriteriaBoxes(int(K));
        FillFieldList(B.CmbField);
        // Raised after the rows have been cleared and the criteria before this one filled in.
        if (!FEnabledFields.contains(C.Field))
            throw Exception(QStringLiteral("Criteria field is not enabled"));
        B.CmbField->setCurrentIndex(B.CmbField->findData(int(C.Field)));
        // opNone has an empty text that is not in the list, so the index becomes -1 and UpdateRows
        // then turns it into the first operator, =.
        B.CmbOperator->setCurrentIndex(B.CmbOperator->findText(OperatorText(C.Operator)));
        B.EditText->setText(C.Text);
        B.ChkCaseSensitive->setChecked(C.CaseSensitive);
        FieldChanged(int(K));
    }
    FChkOr->setChecked(ACriterias.CriteriasOR);
    UpdateRows();
}

TCriteriasRec TFrameCriterias::GetCriterias() const
{
    TCriteriasRec Rec;
    for (int Row = 0; Row < 5; ++Row) {
        const TCriteriaBoxes B = GetCriteriaBoxes(Row);
        TCriteria C;
        C.Field = B.CmbField->currentIndex() >= 0
                      ? TCriteriaField(B.CmbField->currentData().toInt())
                      : cf_None;
        // Empty rows are skipped, so gaps close: criteria read from rows 0 and 2 are put back by
        // SetCriterias in rows 0 and 1.
        if (C.Field == cf_None)
            continue;
        C.Operator = OperatorOfText(B.CmbOperator->currentText());
        C.Text = B.EditText->text();
        C.CaseSensitive = B.ChkCaseSensitive->isChecked();
        Rec.Criterias.push_back(C);
    }
    Rec.CriteriasOR = FChkOr->isChecked();
    return Rec;
}

void TFrameCriterias::FieldChanged(int ARow)
{
    const TCriteriaBoxes B = GetCriteriaBoxes(ARow);
    const int Field = B.CmbField->currentIndex() >= 0 ? B.CmbField->currentData().toInt() : -1;
    B.CmbField->setToolTip(Field >= 0 ? FHints.value(Field) : String());
    UpdateRows();
}

void TFrameCriterias::UpdateRows()
{
    for (int Row = 0; Row < 5; ++Row) {
        const TCriteriaBoxes B = GetCriteriaBoxes(Row);
        if (B.LabelOrAnd)
            B.LabelOrAnd->setText(FChkOr->isChecked() ? FLangOR : FLangAND);
        const bool Active =
            B.CmbField->currentIndex() >= 0 && B.CmbField->currentData().toInt() != cf_None;
        Paint(B.CmbField, Active);
        Paint(B.CmbOperator, Active);
        Paint(B.EditText, Active);
        // A row whose field is taken away loses its operator, text and flag here, and they do not
        // return with a new field.
        if (!Active) {
            B.CmbOperator->setCurrentIndex(-1);
            B.EditText->clear();
            B.ChkCaseSensitive->setChecked(false);
        } else if (B.CmbOperator->currentIndex() < 0) {
            B.CmbOperator->setCurrentIndex(0);
        }
        B.CmbOperator->setEnabled(Active);
        B.EditText->setEnabled(Active);
        B.ChkCaseSensitive->setEnabled(Active);
    }
}

void TFrameCriterias::focusInEvent(QFocusEvent* AEvent)
{
    QFrame::focusInEvent(AEvent);
    UpdateRows();
}
