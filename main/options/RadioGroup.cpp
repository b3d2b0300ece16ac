#include "options/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const char* AName, int ACount, QWidget* AParent)
    : QGroupBox(AParent), FGroup(new QButtonGroup(this))
{
    setObjectName(QString::fromLatin1(AName));
    auto* Layout = new QVBoxLayout(this);
    for (int I = 0; I < ACount; ++I) {
        auto* R = new QRadioButton(this);
        FGroup->addButton(R, I);
        Layout->addWidget(R);
    }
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
