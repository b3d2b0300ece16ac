#pragma once
// The small routines the translation dialogs and the grid share: the floating modal loop,
// drawing a rich edit's content into a rectangle, marking where a text differs from another and
// shading variable placeholders, and code-page conversions.

#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>

class QDialog;
class QPainter;
class QRect;
class QTextDocument;
class QTextEdit;

namespace translation {

// Stay-on-top, shown without application modality, events handled until the dialog finishes;
// the application quitting answers Cancel (QDialog::Rejected). The dialog is closed after.
int ShowFloatingModal(QDialog* AForm);
// The document laid out at the rectangle's width and drawn into it, clipped.
void DrawRichText(const QTextDocument& ADocument, QPainter& APainter, const QRect& ARect);
// From the first character where the edit's text differs from AText (or the first past AText's
// end) to the end: that character underlined, all of them red. Nothing when the edit's text is
// equal to AText or its beginning.
void MarkTextDifference(QTextEdit* AEdit, const String& AText);
// The same on a document.
void MarkTextDifference(QTextDocument* ADocument, const String& AText);
// Every number variable ("<%%1:number>") silver when AHighlighted, else grey, at 9 point.
void MarkVariables(QTextEdit* AEdit, bool AHighlighted);
void MarkVariables(QTextDocument* ADocument, bool AHighlighted);
// Back to the plain look: window text colour, no underline, the document's font size.
void ClearMarks(QTextDocument* ADocument);

// The leading and trailing blanks of AText, written at AX, AY, made visible: a silver "-" for
// each, the leading run from AX, the trailing run ending where the text ends, at AY + half the
// font height, clipped to ACell; nothing for a text without outer blanks.
void DrawBlankMarks(QPainter& APainter, const QRect& ACell, int AX, int AY, const String& AText);

// For its lifetime the application's visible stay-on-top windows (but AExcept) are normal
// windows, so that a modal dialog is not hidden behind them.
class TNormalizeTopMost {
public:
    explicit TNormalizeTopMost(const QWidget* AExcept = nullptr);
    ~TNormalizeTopMost();
    TNormalizeTopMost(const TNormalizeTopMost&) = delete;
    TNormalizeTopMost& operator=(const TNormalizeTopMost&) = delete;

private:
    QList<QPointer<QWidget>> FWindows;
};

QByteArray WideToCodePage(const String& AText, int ACodePage);
String CodePageToWide(const QByteArray& AText, int ACodePage);

} // namespace translation
