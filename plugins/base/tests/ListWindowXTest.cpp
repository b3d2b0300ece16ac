// The text window of the tools: lines added and loaded, the save, print and abort buttons only
// when asked for, printing on a private CUPS queue read back by pdftotext;
// saved as plugin_base_list_window.png when MRL_SCREENSHOT_DIR is set.

#include "plugins/base/ListWindowX.h"

#include "main/printing/tests/CupsTestSupport.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QPixmap>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ListWindowX, ShowsLinesAndOffersSavingWhenAsked)
{
    // Without any flags there is no save button, and the text is for reading only.
    TListWindowX plain;
    EXPECT_EQ(plain.SaveButton(), nullptr);
    EXPECT_TRUE(plain.Memo()->isReadOnly());

    mrltest::TempDir dir;
    dir.Write(QStringLiteral("log.txt"), "Generation of page 1\nPage 2: template missing\n");
    // The flags after the parent ask for the save, print and abort buttons, in this order.
    TListWindowX window(nullptr, true);
    window.setWindowTitle(QStringLiteral("Generation log"));
    window.LoadFromFile(dir.File(QStringLiteral("log.txt")));
    // The tags must show up as typed: a line is added as plain text, not as HTML. The line break
    // at the end of the loaded file does not leave an empty line before it.
    window.AddLine(QStringLiteral("Done: <b>2</b> pages"));
    ASSERT_NE(window.SaveButton(), nullptr);
    // Carriage returns are taken out, so the comparison holds for either kind of line end.
    EXPECT_EQ(
        window.Lines().remove(u'\r'),
        QStringLiteral("Generation of page 1\nPage 2: template missing\nDone: <b>2</b> pages"));
    EXPECT_THROW(window.LoadFromFile(dir.File(QStringLiteral("missing.txt"))), Exception);

    const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        window.resize(480, 260);
        window.show();
        EXPECT_TRUE(window.grab().save(shots + QStringLiteral("/plugin_base_list_window.png")));
    }
}

TEST(ListWindowX, SavesRichTextForRtfNamesAndPlainLinesOtherwise)
{
    mrltest::TempDir dir;
    TListWindowX window(nullptr, true);
    // Braces and the backslash are control characters in RTF and must be escaped there; the
    // accented letter needs an encoding in both formats.
    window.AddLine(QStringLiteral("Plain {line} \\ \u00e9"));
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontWeight(QFont::Bold);
    AppendMemoLine(window.Memo(), QStringLiteral("Missing template"), red);
    // The ending decides the format and its letter case does not matter: Rtf gives rich text, txt
    // plain lines.
    window.SaveToFile(dir.File(QStringLiteral("log.Rtf")));
    window.SaveToFile(dir.File(QStringLiteral("log.txt")));
    // Plain text is written as UTF-8 with a line break after the last line too, and the colour and
    // weight are lost.
    EXPECT_EQ(QString::fromUtf8(dir.Read(QStringLiteral("log.txt"))),
              QStringLiteral("Plain {line} \\ \u00e9\nMissing template\n"));

    // An outside reader finds the red bold run and the plain text.
    QProcess reader;
    reader.start(QStringLiteral("unrtf"),
                 {QStringLiteral("--html"), dir.File(QStringLiteral("log.Rtf"))});
    ASSERT_TRUE(reader.waitForStarted()) << "unrtf is not installed";
    ASSERT_TRUE(reader.waitForFinished(mrltest::WaitLimitMs));
    // Turned to small letters, so the searches below do not depend on how the converter writes
    // tags and colours.
    const QString html = QString::fromUtf8(reader.readAllStandardOutput()).toLower();
    EXPECT_TRUE(html.contains(QStringLiteral("plain {line} \\"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("#ff0000"))) << html.toStdString();
    const qsizetype run = html.indexOf(QStringLiteral("missing template"));
    // The position is used as a start below, and Qt takes -1 there as the last character, so a
    // miss has to end the test here.
    ASSERT_GE(run, 0) << html.toStdString();
    EXPECT_LT(html.lastIndexOf(QStringLiteral("#ff0000"), run), run);
    // Searches backwards from the text, so the bold tag has to open before it.
    EXPECT_GE(html.lastIndexOf(QStringLiteral("<b>"), run), 0);
    // A missing folder is not created but raises.
    EXPECT_THROW(window.SaveToFile(dir.File(QStringLiteral("no/such/folder/x.txt"))), Exception);
}

TEST(ListWindowX, TheAbortButtonClosesTheWindowAnsweringAbort)
{
    // Asking for saving and printing does not bring the abort button along.
    EXPECT_EQ(TListWindowX(nullptr, true, true).AbortButton(), nullptr);
    TListWindowX window(nullptr, false, false, true);
    ASSERT_NE(window.AbortButton(), nullptr);
    // exec blocks in its own event loop, so the click is queued first and arrives once that loop
    // runs.
    QTimer::singleShot(0, window.AbortButton(), &QPushButton::click);
    EXPECT_EQ(window.exec(), TListWindowX::AbortResult);
    EXPECT_EQ(TListWindowX::AbortResult, 3);
}

TEST(ListWindowX, ThePrintButtonPrintsTheLinesOnTheCurrentPrinter)
{
    EXPECT_EQ(TListWindowX(nullptr, true).PrintButton(), nullptr);
    printtest::TPrivateCups cups;
    // Where the private queue cannot be set up, the test is skipped and does not fail.
    if (!cups.SkipReason().isEmpty())
        GTEST_SKIP() << cups.SkipReason().toStdString();
    // The window prints on the current printer, so the private queue has to be made current before
    // the button is pressed.
    ASSERT_TRUE(cups.MakeCurrent()) << PrinterNames().join(u',').toStdString();
    TListWindowX window(nullptr, false, true);
    window.setWindowTitle(QStringLiteral("Generation log"));
    window.AddLine(QStringLiteral("Generation of page 1"));
    window.AddLine(QStringLiteral("Page 2: template missing"));
    ASSERT_NE(window.PrintButton(), nullptr);
    // The printer dialog comes first; the user confirms it.
    bool Asked = false;
    // The click further down returns only after the dialog is closed, so its confirmation must be
    // queued beforehand. That also keeps Asked alive while the function uses it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        Asked = dialog != nullptr;
        if (dialog)
            dialog->accept();
    });
    window.PrintButton()->click();
    EXPECT_TRUE(Asked);
    // The print job is handled by CUPS outside this process, so the result is not there yet when
    // the click returns.
    const QString pdf = cups.WaitForPdf();
    ASSERT_FALSE(pdf.isEmpty()) << cups.FailReason.toStdString();
    const QString text = printtest::PdfLayoutText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Generation of page 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2: template missing"))) << text.toStdString();
}

} // namespace
