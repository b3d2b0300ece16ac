#pragma once

// The small form in which the designation manager asks for one designation's text and
// description. It holds no project data: the caller passes both texts in and takes them back.

#include "platform/rtl/Types.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFormInputRefID : public QDialog {
    Q_OBJECT
public:
    explicit TFormInputRefID(QWidget* AParent = nullptr);

    QLabel* LabelDesignation;
    QLineEdit* LabeledEditDesignation;
    QLabel* LabelDescription;
    QLineEdit* LabeledEditDescription;
    QPushButton* BtnOk;
    QPushButton* BtnCancel;

protected:
    void showEvent(QShowEvent* AEvent) override;
};

// True on OK, when ADesignation and ADescription hold the texts as typed (the caller trims and
// checks them); Cancel leaves both unchanged. The form's width is kept for the next opening.
bool InputReferenceDesignation(const String& ACaption, String& ADesignation, String& ADescription);
// The width kept since the last closing (0: none yet).
int InputRefIDFormWidth();
