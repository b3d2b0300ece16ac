#include "ListWindowX.h"

#include "RichTextFile.h"

#include "platform/print/PrinterUtils.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

void AppendMemoLine(QTextEdit* memo, const String& line, const QTextCharFormat& format)
{
    QTextCursor cursor(memo->document());
    cursor.movePosition(QTextCursor::End);
    if (!memo->document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(line, format);
}

TListWindowX::TListWindowX(QWidget* parent, bool withSave, bool withPrint, bool withAbort)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ListWindowX"));
    auto* layout = new QVBoxLayout(this);
    FMemo = new QTextEdit(this);
    FMemo->setObjectName(QStringLiteral("Memo"));
    FMemo->setReadOnly(true);
    FMemo->setAcceptRichText(false);
    FMemo->setLineWrapMode(QTextEdit::NoWrap);
    layout->addWidget(FMemo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    if (withSave) {
        FSave = buttons->addButton(QDialogButtonBox::Save);
        connect(FSave, &QPushButton::clicked, this, &TListWindowX::Save);
    }
    if (withPrint) {
        FPrint = buttons->addButton(QStringLiteral("&Print"), QDialogButtonBox::ActionRole);
        FPrint->setObjectName(QStringLiteral("PrintButton"));
        connect(FPrint, &QPushButton::clicked, this, &TListWindowX::AskAndPrint);
    }
    if (withAbort) {
        FAbort = buttons->addButton(QStringLiteral("&Abort"), QDialogButtonBox::DestructiveRole);
        FAbort->setObjectName(QStringLiteral("AbortButton"));
        connect(FAbort, &QPushButton::clicked, this, [this] { done(AbortResult); });
    }
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 480);
}

void TListWindowX::AddLine(const String& line)
{
    AppendMemoLine(FMemo, line, QTextCharFormat());
}

void TListWindowX::LoadFromFile(const String& fileName)
{
    TStringList lines;
    lines.LoadFromFile(fileName);
    QStringList text;
    for (int i = 0; i < lines.Count(); ++i)
        text.append(lines[i]);
    // One line per line: an added line follows the last without a blank one between.
    FMemo->setPlainText(text.join(u'\n'));
}

String TListWindowX::Lines() const
{
    return FMemo->toPlainText();
}

void TListWindowX::Save()
{
    const String Filter = LanguageWords().TextFiles.isEmpty() ? QStringLiteral("Text files (*.TXT)")
                                                              : LanguageWords().TextFiles;
    QFileDialog Dialog(this, QString(), FSaveFileName, Filter);
    Dialog.setObjectName(QStringLiteral("SaveDialog"));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setDefaultSuffix(QStringLiteral("TXT"));
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return;
    try {
        SaveToFile(Dialog.selectedFiles().front());
    } catch (const Exception& e) {
        QMessageBox::warning(this, windowTitle(), e.Message());
    }
}

void TListWindowX::SaveToFile(const String& AFileName)
{
    const bool Rich = AFileName.toUpper().endsWith(QStringLiteral(".RTF"));
    const QByteArray Bytes = Rich ? DocumentToRtf(*FMemo->document()) : (Lines() + u'\n').toUtf8();
    QFile File(AFileName);
    if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) || File.write(Bytes) != Bytes.size())
        throw EInOutError(QStringLiteral("Cannot write %1: %2").arg(AFileName, File.errorString()));
}

void TListWindowX::SetCaptionAndSize(const String& ACaption, int AClientWidth, int AClientHeight)
{
    setWindowTitle(ACaption);
    resize(AClientWidth, AClientHeight);
}

namespace {

TListWindowLang& Words()
{
    static TListWindowLang W;
    return W;
}

} // namespace

void TListWindowX::SetLanguageWords(const TListWindowLang& AWords)
{
    Words() = AWords;
}

const TListWindowLang& TListWindowX::LanguageWords()
{
    return Words();
}

void TListWindowX::AskAndPrint()
{
    QPrintDialog Dialog(&CurrentPrinter(), this);
    Dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (Dialog.exec() == QDialog::Accepted)
        Print();
}

void TListWindowX::Print()
{
    PrintOn(CurrentPrinter());
}

void TListWindowX::PrintOn(QPrinter& APrinter)
{
    APrinter.setDocName(windowTitle());
    FMemo->print(&APrinter);
}
