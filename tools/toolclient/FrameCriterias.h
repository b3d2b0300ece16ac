#pragma once
// The frame on which the plan programs' settings edit up to five selection criteria: per row a
// field, a comparison, a text and a case flag, and one box choosing "or" over "and".

#include "tools/toolclient/Criteria.h"

#include <QFrame>
#include <QSet>
#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

struct TCriteriaBoxes {
    QComboBox* CmbField = nullptr;
    QComboBox* CmbOperator = nullptr;
    QLineEdit* EditText = nullptr;
    QCheckBox* ChkCaseSensitive = nullptr;
    // Between this row and the one above; null for the first row.
    QLabel* LabelOrAnd = nullptr;
};

class TFrameCriterias : public QFrame {
    Q_OBJECT
public:
    using TCriteriaField = plan::TCriteriaField;
    using TCriteriasRec = plan::TCriteriasRec;

    explicit TFrameCriterias(QWidget* AOwner = nullptr);

    // The fields the lists offer; cf_None always.
    void SetEnabledFields(const QSet<TCriteriaField>& AFields);
    // "Criteria field is not enabled" for a criterion whose field is not offered (the rows
    // before it stay filled).
    void SetCriterias(const TCriteriasRec& ACriterias);
    TCriteriasRec GetCriterias() const;
    int GetCriteriaBoxesCount() const { return 5; }
    // "Component <name> not found" when a control is missing.
    TCriteriaBoxes GetCriteriaBoxes(int AIndex) const;

    const String& FieldName(TCriteriaField AField) const { return FNames[size_t(AField)]; }

protected:
    void focusInEvent(QFocusEvent* AEvent) override;

private:
    void FillFieldList(QComboBox* AList);
    void FieldChanged(int ARow);
    void UpdateRows();
    template <class T> T* Control(const QString& AName) const;

    QSet<TCriteriaField> FEnabledFields{plan::cf_None};
    std::array<String, plan::CriteriaFieldCount> FNames;
    QStringList FHints;
    String FLangOR, FLangAND;
    QCheckBox* FChkOr = nullptr;
};
