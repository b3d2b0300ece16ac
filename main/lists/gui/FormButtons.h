#pragma once

// The closing row of the lists' simple forms: OK (default) and Cancel at the right, accepting
// and rejecting the form.

class QBoxLayout;
class QDialog;
class QPushButton;

void AddOkCancelRow(QDialog* AForm, QBoxLayout* AMain, QPushButton*& AOk, QPushButton*& ACancel);
