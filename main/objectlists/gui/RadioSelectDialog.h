#pragma once

// One of several choices by radio buttons under a message of one or more lines, with an optional
// check box.

#include "uikit/DialogBase.h"

#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QPushButton;
class TMrlPanel;

class TRadioselectDialog : public TMrlDialog {
    Q_OBJECT
public:
    TRadioselectDialog(const String& ACaption, const String& AMessage, const String& AGroupCaption,
                       const QStringList& AChoices, const String& ACheckCaption, bool AChecked,
                       QWidget* AParent = nullptr);
    int Choice() const;
    bool Checked() const;
    // One label height: 16 pixels at the screen's scale.
    int LineHeight() const;
    // Where the radio group stands when there is no message.
    static constexpr int GroupTop = 8;

    TMrlPanel* MrlPanel = nullptr;
    QGroupBox* RadioGroup = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    int LineCount = 0;
    int LongestLine = 0;
    int TextTop = 0;

private:
    QButtonGroup* FButtons = nullptr;
};

// The index of the chosen button (0 preselected), -1 when cancelled; on OK AChecked is the check
// box's state (also while the box is hidden).
int ExecuteRadioSelectDialog(const String& ACaption, const String& AMessage,
                             const String& AGroupCaption, const QStringList& AChoices,
                             const String& ACheckCaption, bool& AChecked);
