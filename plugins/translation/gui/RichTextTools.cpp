/*
 * Drawing, marking and window helpers for the translation dialogs. The marking routines read a
 * document's plain text, work out character ranges and hand them to Format, which merges a format
 * into what is there, so a later mark keeps the properties it does not set itself. ClearMarks
 * replaces the formats instead and therefore has to come before new marks. The QTextEdit overloads
 * forward to the edit's document. ShowFloatingModal and TNormalizeTopMost both change the
 * stay-on-top flag and hold windows by QPointer, as a window can be destroyed while events run.
 */
#include "plugins/translation/gui/RichTextTools.h"

#include "foundation/CodePage.h"
#include "plugins/translation/core/DicTextPack.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace translation {

namespace {

void Format(QTextDocument* ADocument, int AFrom, int ATo, const QTextCharFormat& AFormat)
{
    // Positions in the plain text are also cursor positions, since a paragraph break counts as one
    // character in both; ATo is exclusive.
    QTextCursor Cursor(ADocument);
    Cursor.setPosition(AFrom);
    Cursor.setPosition(ATo, QTextCursor::KeepAnchor);
    Cursor.mergeCharFormat(AFormat);
}

} // namespace

int ShowFloatingModal(QDialog* AForm)
{
    AForm->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    AForm->setWindowModality(Qt::NonModal);
    // Events handled in the loop may destroy the dialog; the pointer is then null and the answer
    // is Rejected without touching it.
    QPointer<QDialog> Form(AForm);
    QEventLoop Loop;
    bool Quitting = false;
    const auto Finished = QObject::connect(AForm, &QDialog::finished, &Loop, &QEventLoop::quit);
    const auto Quit = QObject::connect(qApp, &QCoreApplication::aboutToQuit, &Loop, [&] {
        Quitting = true;
        Loop.quit();
    });
    // Clears the result of an earlier showing, so that it cannot be read as this one's answer.
    AForm->setResult(0);
    AForm->show();
    Loop.exec();
    QObject::disconnect(Quit);
    if (!Form)
        return QDialog::Rejected;
    QObject::disconnect(Finished);
    const int Result = Quitting ? int(QDialog::Rejected) : Form->result();
    Form->hide();
    return Result;
}

void DrawRichText(const QTextDocument& ADocument, QPainter& APainter, const QRect& ARect)
{
    // Setting the text width lays the document out anew, so a copy is used and the caller's
    // document stays as it is.
    std::unique_ptr<QTextDocument> Copy(ADocument.clone());
    Copy->setTextWidth(ARect.width());
    APainter.save();
    APainter.setClipRect(ARect, Qt::IntersectClip);
    APainter.translate(ARect.topLeft());
    QAbstractTextDocumentLayout::PaintContext Context;
    // The clip is in the document's coordinates, which start at 0, 0 after the translation.
    Context.clip = QRectF(0, 0, ARect.width(), ARect.height());
    Copy->documentLayout()->draw(&APainter, Context);
    APainter.restore();
}

void MarkTextDifference(QTextDocument* ADocument, const String& AText)
{
    const String Own = ADocument->toPlainText();
    qsizetype First = 0;
    while (First < Own.size() && First < AText.size() && Own[First] == AText[First])
        ++First;
    // "house" against "horse" gives First = 2: "use" turns red and the "u" is underlined. "ho"
    // against "house" ends here, unmarked.
    if (First >= Own.size())
        return;
    QTextCharFormat Red;
    Red.setForeground(QColor(Qt::red));
    Format(ADocument, int(First), int(Own.size()), Red);
    QTextCharFormat Underline;
    Underline.setFontUnderline(true);
    Format(ADocument, int(First), int(First + 1), Underline);
}

void MarkTextDifference(QTextEdit* AEdit, const String& AText)
{
    MarkTextDifference(AEdit->document(), AText);
}

void MarkVariables(QTextDocument* ADocument, bool AHighlighted)
{
    const String Text = ADocument->toPlainText();
    const String Kind = VariableKindName(TVariableFormatType::vfNumber);
    QTextCharFormat Shade;
    Shade.setForeground(QColor(AHighlighted ? Qt::lightGray : Qt::gray));
    Shade.setFontPointSize(9);
    for (qsizetype Start = Text.indexOf(QLatin1String("<%%")); Start >= 0;
         Start = Text.indexOf(QLatin1String("<%%"), Start + 1)) {
        qsizetype Behind = Start;
        if (TDicTextPack::CheckVariableAt(Text, Kind, Behind)) {
            Format(ADocument, int(Start), int(Behind), Shade);
            // The loop adds 1, so the search goes on right behind the placeholder: in
            // "a<%%1:number>b" Start is 1, Behind 13, and the next search begins at 13.
            Start = Behind - 1;
        }
    }
}

void MarkVariables(QTextEdit* AEdit, bool AHighlighted)
{
    MarkVariables(AEdit->document(), AHighlighted);
}

void ClearMarks(QTextDocument* ADocument)
{
    QTextCursor Cursor(ADocument);
    Cursor.select(QTextCursor::Document);
    Cursor.setCharFormat(QTextCharFormat());
}

void DrawBlankMarks(QPainter& APainter, const QRect& ACell, int AX, int AY, const String& AText)
{
    qsizetype Leading = 0, Trailing = 0;
    while (Leading < AText.size() && AText[Leading] == u' ')
        ++Leading;
    // A text of blanks only is one leading run.
    while (Leading < AText.size() && Trailing < AText.size() &&
           AText[AText.size() - 1 - Trailing] == u' ')
        ++Trailing;
    if (Leading == 0 && Trailing == 0)
        return;
    // The dashes' line starts half the font's size below the text's top.
    const QFontMetrics Metrics(APainter.font());
    // drawText takes the baseline, hence the ascent: with AY = 0, a pixel size of 14 and an ascent
    // of 13, Y is 20.
    const int Y = AY + QFontInfo(APainter.font()).pixelSize() / 2 + Metrics.ascent();
    APainter.save();
    APainter.setClipRect(ACell, Qt::IntersectClip);
    APainter.setPen(QColor(Qt::lightGray));
    if (Leading > 0)
        APainter.drawText(QPoint(AX, Y), String(Leading, u'-'));
    if (Trailing > 0) {
        const String Dashes(Trailing, u'-');
        // The trailing dashes are aligned to the text's right end, because a dash and a blank can
        // differ in width.
        const int End = AX + Metrics.horizontalAdvance(AText);
        APainter.drawText(QPoint(End - Metrics.horizontalAdvance(Dashes), Y), Dashes);
    }
    APainter.restore();
}

QByteArray WideToCodePage(const String& AText, int ACodePage)
{
    return AText.isEmpty() ? QByteArray() : StringToCodePage(AText, ACodePage);
}

String CodePageToWide(const QByteArray& AText, int ACodePage)
{
    return AText.isEmpty() ? String() : CodePageToString(AText, ACodePage);
}

TNormalizeTopMost::TNormalizeTopMost(const QWidget* AExcept)
{
    for (QWidget* Window : QApplication::topLevelWidgets())
        if (Window != AExcept && Window->isVisible() &&
            Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            Window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            // Changing a window's flags hides it.
            Window->show();
            FWindows << Window;
        }
}

TNormalizeTopMost::~TNormalizeTopMost()
{
    for (const QPointer<QWidget>& Window : FWindows)
        if (Window) {
            // Changing the flag hides the window here too, so it is shown again.
            Window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            Window->show();
        }
}

} // namespace translation
