#pragma once

// The library's own message dialog (a centred row of up to four buttons under centred lines),
// its fixed button sets and the one-line input box. Button texts come from the library's texts.

#include "platform/rtl/Types.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace dblib {

// Dialog types: 0 warning, 1 error, 2 information, 3 confirmation, 4 none.
class TMessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMessageDialog(QWidget* AParent = nullptr);

    QCheckBox* CheckBox1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QLabel* Image = nullptr;
    int LineCount = 0;
    int LongestLine = 0;
    bool ButtonClicked = false;

    // Splits the text at every "&&"; each piece becomes a line.
    void GetLines(const String& AText);
    void NewLine(const String& ALine);
    // Centres every line label on x.
    void SetLinesLeftPos(int X);
    // Lays the dialog out for the type, the check box and the buttons (texts of buttons 1..c).
    void Build(const String& ACaption, const String& AText, int ADlgType, bool ACheckBoxState,
               const String& ACheckBoxText, bool AShowCheckBox, const QStringList& AButtons);
    QPushButton* Button(int AIndex) const { return FButtons[size_t(AIndex)]; }
    int TextWidth(const String& AText) const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void ButtonClick();
    std::array<QPushButton*, 4> FButtons;
};

} // namespace dblib

// 1..4 for the button clicked (button k answers k), 0 when the dialog was closed otherwise. The
// check box's final state comes back through ACheckBoxState when it is shown.
int DBMessageDialogEx(const String& ACaption, const String& AText, int ADlgType,
                      bool& ACheckBoxState, const String& ACheckBoxText, bool AShowCheckBox,
                      const String& AButton4, const String& AButton3, const String& AButton2,
                      const String& AButton1, int AButtonCount);
// OK alone; Yes/No (1, 2); Yes/No/Cancel (1, 2, 3). 0 when closed without a button.
int DBMessageOk(const String& ACaption, const String& AText, int ADlgType);
int DBMessageYesNo(const String& ACaption, const String& AText, int ADlgType);
int DBMessageYesNoCancel(const String& ACaption, const String& AText, int ADlgType);
// True with the new value when the user confirmed; the value stays otherwise.
bool DBInputText(const String& ACaption, const String& APrompt, String& AValue);
