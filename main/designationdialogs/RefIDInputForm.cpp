#include "designationdialogs/RefIDInputForm.h"

#include "foundation/Language.h"
#include "uikit/DialogBase.h"
#include "uikit/EditMenus.h"

#include <QApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Kept in memory for the program run only.
int GFormWidth = 0;

QLineEdit* LabeledEdit(QWidget* AParent, QVBoxLayout* ALayout, QLabel*& ALabel, bool ABold)
{
    ALabel = new QLabel(AParent);
    if (ABold) {
        QFont F = ALabel->font();
        F.setBold(true);
        ALabel->setFont(F);
    }
    auto* Edit = new QLineEdit(AParent);
    ALabel->setBuddy(Edit);
    ALayout->addWidget(ALabel);
    ALayout->addWidget(Edit);
    return Edit;
}

} // namespace

TFormInputRefID::TFormInputRefID(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("FormInputRefID"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumWidth(560);
    setFixedHeight(180);
    resize(560, 180);
    auto* Main = new QVBoxLayout(this);
    auto* Edits = new QHBoxLayout;
    auto* Left = new QVBoxLayout;
    auto* Right = new QVBoxLayout;
    LabeledEditDesignation = LabeledEdit(this, Left, LabelDesignation, true);
    LabeledEditDesignation->setObjectName(QStringLiteral("LabeledEditDesignation"));
    LabeledEditDescription = LabeledEdit(this, Right, LabelDescription, false);
    LabeledEditDescription->setObjectName(QStringLiteral("LabeledEditDescription"));
    Edits->addLayout(Left, 2);
    Edits->addLayout(Right, 3);
    Main->addLayout(Edits);
    Main->addStretch();
    auto* Bottom = new QHBoxLayout;
    Bottom->addStretch();
    BtnOk = new QPushButton(this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    Bottom->addWidget(BtnOk);
    Bottom->addWidget(BtnCancel);
    Main->addLayout(Bottom);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormInputRefID::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // After the window took its focus (which selects a line edit's text): the text stays
    // unselected and the caret goes after its last character.
    QTimer::singleShot(0, this, [this] {
        if (!LabeledEditDesignation->isEnabled())
            return;
        LabeledEditDesignation->setFocus();
        LabeledEditDesignation->deselect();
        LabeledEditDesignation->end(false);
    });
}

bool InputReferenceDesignation(const String& ACaption, String& ADesignation, String& ADescription)
{
    TFormInputRefID Form(QApplication::activeWindow());
    if (GFormWidth != 0)
        Form.resize(GFormWidth, Form.height());
    Form.setWindowTitle(ACaption);
    Form.LabeledEditDesignation->setText(ADesignation);
    Form.LabeledEditDescription->setText(ADescription);
    Form.LabelDesignation->setText(GetLanguageText(4530));
    Form.LabelDescription->setText(GetLanguageText(240));
    Form.BtnOk->setText(GetLanguageText(119));
    Form.BtnCancel->setText(GetLanguageText(56));
    for (QLineEdit* Edit : {Form.LabeledEditDesignation, Form.LabeledEditDescription})
        AttachEditBoxPopupMenu(Edit, AllPopupOptions());
    const bool Ok = RunForm(&Form, QStringLiteral("TFormInputRefID"));
    if (Ok) {
        ADesignation = Form.LabeledEditDesignation->text();
        ADescription = Form.LabeledEditDescription->text();
    }
    GFormWidth = Form.width();
    return Ok;
}

int InputRefIDFormWidth()
{
    return GFormWidth;
}
