#pragma once
// A simple window that shows lines of text (rich text, so a log keeps its colours), with optional
// save, print and abort buttons.

#include "platform/rtl/Types.h"

#include <QDialog>

class QTextCharFormat;
class QPrinter;
class QTextEdit;
class QPushButton;

// The save dialog's file-type text and the button captions of the list windows.
struct TListWindowLang {
    String TextFiles;
    String Save;
    String Close;
    String Print;
};

// Appends one line to a text box in the format (never read as markup); the first line fills an
// empty document, as appending to a text box does.
void AppendMemoLine(QTextEdit* memo, const String& line, const QTextCharFormat& format);

class TListWindowX : public QDialog {
    Q_OBJECT
public:
    // What exec() answers when the window is closed with its abort button.
    static constexpr int AbortResult = 3;

    explicit TListWindowX(QWidget* parent = nullptr, bool withSave = false, bool withPrint = false,
                          bool withAbort = false);

    // Appends one plain line (never read as markup).
    void AddLine(const String& line);
    // Raises EInOutError naming the file when it cannot be read.
    void LoadFromFile(const String& fileName);
    String Lines() const;
    QTextEdit* Memo() const { return FMemo; }
    QPushButton* SaveButton() const { return FSave; }
    QPushButton* PrintButton() const { return FPrint; }
    QPushButton* AbortButton() const { return FAbort; }
    // The file name the save dialog proposes.
    const String& SaveFileName() const { return FSaveFileName; }
    void SetSaveFileName(const String& fileName) { FSaveFileName = fileName; }
    // Prints the lines on the program's current printer, the caption as the document's name.
    void Print();
    void PrintOn(QPrinter& APrinter);
    // Rich text for a name ending in ".RTF" (any case), else the plain lines in UTF-8; raises
    // EInOutError naming the file when it cannot be written.
    void SaveToFile(const String& AFileName);
    void SetCaptionAndSize(const String& ACaption, int AClientWidth, int AClientHeight);
    // One copy for the process, replacing an earlier one.
    static void SetLanguageWords(const TListWindowLang& AWords);
    static const TListWindowLang& LanguageWords();

private:
    // The save dialog, then SaveToFile.
    void Save();
    // The printer dialog, then Print.
    void AskAndPrint();

    QTextEdit* FMemo;
    QPushButton* FSave = nullptr;
    QPushButton* FPrint = nullptr;
    QPushButton* FAbort = nullptr;
    String FSaveFileName;
};
