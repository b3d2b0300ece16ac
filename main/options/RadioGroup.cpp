#include "options/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const char* AName, int ACount, QWidget* AParent)
    : QGroupBox(AParent), FGroup(new QButtonGroup(this))
{
    setObjectName(QString::fromLatin1(AName));
    new QVBoxLayout(this);
    SetItems(QStringList(ACount, String()));
    connect(FGroup, &QButtonGroup::idClicked, this, [this] { emit Clicked(); });
}

int TRadioGroup::ItemIndex() const
{
    return FGroup->checkedId();
}

void TRadioGroup::SetItemIndex(int AIndex)
{
    if (QAbstractButton* B = FGroup->button(AIndex))
        B->setChecked(true);
}

void TRadioGroup::SetItemText(int AIndex, const String& AText)
{
    if (QAbstractButton* B = FGroup->button(AIndex))
        B->setText(AText);
}

QRadioButton* TRadioGroup::Item(int AIndex) const
{
    return qobject_cast<QRadioButton*>(FGroup->button(AIndex));
}

void TRadioGroup::SetItems(const QStringList& AItems)
{
    for (QAbstractButton* B : FGroup->buttons()) {
        FGroup->removeButton(B);
        delete B;
    }
    for (int I = 0; I < AItems.size(); ++I) {
        auto* R = new QRadioButton(AItems[I], this);
        FGroup->addButton(R, I);
        layout()->addWidget(R);
    }
}

int TRadioGroup::Count() const
{
    return int(FGroup->buttons().size());
}
