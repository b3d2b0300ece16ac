/*
 * Builds a modal dialog from the arguments, runs it and writes the answer into the same arguments.
 * OK goes through the caller's check, which gives a reason to refuse or an empty string. The
 * arguments change only when the dialog is accepted, so a cancel leaves them as they came.
 */
#include "handlers/ScaleDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool ShowScaleDialog(TScaleDialogArgs& AArgs, QWidget* AParent)
{
    QDialog Dialog(AParent ? AParent : QApplication::activeWindow());
    Dialog.setObjectName(QStringLiteral("ScaleDialog"));
    Dialog.setWindowTitle(AArgs.Caption);
    auto* Layout = new QVBoxLayout(&Dialog);
    auto* Prompt = new QLabel(AArgs.Prompt, &Dialog);
    auto* Edit = new QLineEdit(AArgs.Value, &Dialog);
    Edit->setObjectName(QStringLiteral("Value"));
    Edit->selectAll();
    auto* Error = new QLabel(&Dialog);
    Error->setObjectName(QStringLiteral("Error"));
    Error->setStyleSheet(QStringLiteral("color: #b00000"));
    Error->hide();
    Layout->addWidget(Prompt);
    Layout->addWidget(Edit);
    Layout->addWidget(Error);
    QCheckBox* Check = nullptr;
    if (AArgs.ShowCheck) {
        Check = new QCheckBox(AArgs.CheckText, &Dialog);
        Check->setChecked(AArgs.Checked);
        Layout->addWidget(Check);
    }
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    bool RefPressed = false;
    if (AArgs.ShowRefButton) {
        QPushButton* Ref = Buttons->addButton(AArgs.RefButtonText, QDialogButtonBox::ActionRole);
        // Closes the dialog as accepted but without the check, so the text handed back may be one
        // that OK would refuse. The caller must look at RefPressed before using the value.
        QObject::connect(Ref, &QPushButton::clicked, &Dialog, [&] {
            RefPressed = true;
            Dialog.accept();
        });
    }
    QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, [&] {
        // Without a check function any text is accepted.
        const String Why = AArgs.Check ? AArgs.Check(Edit->text()) : String();
        if (!Why.isEmpty()) {
            // A double ampersand in the reason stands for a line break: "Too small&&Enter more"
            // shows as two lines.
            Error->setText(String(Why).replace(QStringLiteral("&&"), QStringLiteral("\n")));
            Error->show();
            QApplication::beep();
            Edit->setFocus();
            Edit->selectAll();
            return;
        }
        Dialog.accept();
    });
    QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Layout->addWidget(Buttons);
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    AArgs.Value = Edit->text();
    AArgs.RefPressed = RefPressed;
    // When the box was not shown, Checked keeps the caller's value.
    if (Check)
        AArgs.Checked = Check->isChecked();
    return true;
}
