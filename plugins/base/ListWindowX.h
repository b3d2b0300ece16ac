#pragma once
// A simple window that shows lines of text, with optional save and print buttons.

#include "platform/rtl/Types.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TListWindowX : public QDialog {
    Q_OBJECT
public:
    explicit TListWindowX(QWidget* parent = nullptr, bool withSave = false, bool withPrint = false);

    void AddLine(const String& line);
    // Raises EInOutError naming the file when it cannot be read.
    void LoadFromFile(const String& fileName);
    String Lines() const;
    QPlainTextEdit* Memo() const { return FMemo; }
    QPushButton* SaveButton() const { return FSave; }
    QPushButton* PrintButton() const { return FPrint; }
    // Prints the lines on the program's current printer, the caption as the document's name.
    void Print();

private:
    void Save();

    QPlainTextEdit* FMemo;
    QPushButton* FSave = nullptr;
    QPushButton* FPrint = nullptr;
};
