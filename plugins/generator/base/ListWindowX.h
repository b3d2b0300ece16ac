#pragma once
// A simple window that shows lines of text, with an optional save button.

#include "platform/rtl/Types.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TListWindowX : public QDialog {
    Q_OBJECT
public:
    explicit TListWindowX(QWidget* parent = nullptr, bool withSave = false);

    void AddLine(const String& line);
    // Raises EInOutError naming the file when it cannot be read.
    void LoadFromFile(const String& fileName);
    String Lines() const;
    QPlainTextEdit* Memo() const { return FMemo; }
    QPushButton* SaveButton() const { return FSave; }

private:
    void Save();

    QPlainTextEdit* FMemo;
    QPushButton* FSave = nullptr;
};
