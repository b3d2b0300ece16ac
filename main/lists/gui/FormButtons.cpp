/*
 * Builds a right-aligned pair of buttons, appends the row to the form's layout and ties them to
 * accept and reject; they come back through the references without captions.
 */
#include "lists/gui/FormButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

void AddOkCancelRow(QDialog* AForm, QBoxLayout* AMain, QPushButton*& AOk, QPushButton*& ACancel)
{
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    AOk = new QPushButton(AForm);
    ACancel = new QPushButton(AForm);
    AOk->setDefault(true);
    Buttons->addWidget(AOk);
    Buttons->addWidget(ACancel);
    AMain->addLayout(Buttons);
    QObject::connect(AOk, &QPushButton::clicked, AForm, &QDialog::accept);
    QObject::connect(ACancel, &QPushButton::clicked, AForm, &QDialog::reject);
}
