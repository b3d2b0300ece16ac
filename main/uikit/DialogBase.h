#pragma once

// What every form of the program's dialogs shares: the caption from a language text, the grey
// state of a label that marks a value differing between the edited objects, the grey third state
// of a check box, and the modal run through the dialog hook, so that tests drive the prepared
// form and a run without forms answers Cancel.

#include "platform/rtl/Types.h"

#include <QDialog>

class QCheckBox;
class QWidget;

// The colour a grey label is drawn in ($808080).
constexpr unsigned GreyBoxColor = 0x808080;

// Black when AEnable, else grey. The state is kept on the label itself; the colour only draws it.
void EnableBox(QWidget* ALabel, bool AEnable);
// False only for a label put into the grey state.
bool IsBoxEnabled(const QWidget* ALabel);

// "check := AValue / grey by AValid": the value when AValid, else the grey third state.
void SetCheckOrGrey(QCheckBox* ACheck, bool AValid, bool AValue);
bool IsCheckGrey(const QCheckBox* ACheck);

// Runs the prepared form through the dialog hook (a Form request naming AClassName): the test's
// answerer, else the program's presenter (exec), else the log, which answers Cancel. True when
// the form was accepted.
bool RunForm(QDialog* AForm, const String& AClassName);

// The base of the program's dialogs: caption by language number.
class TMrlDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMrlDialog(QWidget* AParent = nullptr);
    void SetCaptionText(Word ATextNo);
};
