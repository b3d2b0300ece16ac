/*
 * Checks the text lines the information window builds for symbols, lines, texts, pick items,
 * projects and pages. Most tests set the object directly on the form, call Fill and compare Lines
 * without showing a window; pick items go through FillPickItem instead. Expected labels come from
 * the same language texts the dialog uses, so the tests depend on text numbers more than on
 * wording. The last test sends mouse events to check the extra lines that a Ctrl click adds.
 */
#include "datadialogs/InfoDialog.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/Language.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Settings and Texts are members, so they exist before a test body creates its first form or asks
// for a label.
class InfoDialogTest : public testing::Test {
protected:
    // The lines the window shows for the object.
    QStringList LinesOf(TObject* AObject, TDrawing* ADrawing = nullptr)
    {
        TInfoDialog Form;
        Form.FDrawing = ADrawing;
        Form.FObject = AObject;
        Form.Fill();
        return Form.Lines();
    }
    // Builds the smallest usable symbol: a type with one connection at the origin. The rectangle
    // is calculated after the connection is in place.
    std::unique_ptr<TGdrSymbol> Symbol(TSymbolType AType, bool AWithTexts)
    {
        auto* L = new TGdrLibType(QStringLiteral("IEC_X.SYM"));
        L->InsertConnection(new TConnection({0, 0, 0}, 0));
        L->SetSymbolType1(AType);
        L->CalculateSymbolRect();
        // The symbol releases its type.
        auto S = std::make_unique<TGdrSymbol>(L, true, true);
        if (!AWithTexts) {
            S->SetSymbolTexts(nullptr);
        }
        return S;
    }
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and the form has reacted when Click returns.
    static void Click(QWidget& AForm, Qt::KeyboardModifiers AModifiers)
    {
        QMouseEvent Press(QEvent::MouseButtonPress, QPointF(5, 5), AForm.mapToGlobal(QPointF(5, 5)),
                          Qt::LeftButton, Qt::LeftButton, AModifiers);
        QApplication::sendEvent(&AForm, &Press);
        // The application keeps the modifiers of the last event: released without them, so
        // that later tests see no Ctrl held.
        QMouseEvent Release(QEvent::MouseButtonRelease, QPointF(5, 5),
                            AForm.mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(&AForm, &Release);
    }
    // Some language texts end in a colon and some do not. It is cut here so that a test can add
    // the exact ending it expects.
    static String Label(Word AText)
    {
        String Text = GetLanguageTextNoHotkey(AText);
        if (Text.endsWith(u':'))
            Text.chop(1);
        return Text;
    }
    // For lines whose remainder depends on the environment or on data the test does not fix.
    static bool HasLineStarting(const QStringList& ALines, const String& AStart)
    {
        return std::any_of(ALines.begin(), ALines.end(),
                           [&AStart](const String& L) { return L.startsWith(AStart); });
    }
    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
};

TEST_F(InfoDialogTest, SymbolLinesFollowTheKind)
{
    // Without symbol texts the quantity comes first.
    auto Bare = Symbol(st_Normal, false);
    // Makes sure the texts are really gone; otherwise the check of the first line would test the
    // wrong case.
    ASSERT_EQ(Bare->SymbolTexts(), nullptr);
    QStringList Lines = LinesOf(Bare.get());
    ASSERT_FALSE(Lines.isEmpty());
    EXPECT_TRUE(Lines[0].startsWith(Label(211) + QStringLiteral(": "))) << Lines[0].toStdString();

    auto Terminal = Symbol(st_Terminal, true);
    Terminal->SetMainGroupIndex(3);
    Terminal->SetSubGroupIndex(2);
    Lines = LinesOf(Terminal.get());
    // Both group numbers of a terminal share one line, here main group 3 and sub group 2.
    EXPECT_TRUE(Lines.contains(Label(724) + ": 3, " + Label(1832) + ": 2"));
    EXPECT_EQ(Lines[0].section(u':', 0, 0), Label(63));

    auto Cable = Symbol(st_Cable, true);
    Cable->SetSubGroupIndex(4);
    Lines = LinesOf(Cable.get());
    // A cable shows its sub group on a line of its own, without a colon. The main group was not
    // set and appears as 0.
    EXPECT_TRUE(Lines.contains(Label(824) + " 4"));
    EXPECT_TRUE(Lines.contains(Label(724) + ": 0"));
}

TEST_F(InfoDialogTest, ALongLineListsFivePointsThenDots)
{
    // Seven points lie 10000 apart along the x axis, so each segment points in direction 0. All
    // points and segments are selected because the segment details are expected for selected
    // segments.
    TGdrLine Line(7, ls_Solid, 250, 0, 0);
    for (int I = 0; I < 7; ++I)
        Line.AddLinePoint({I * 10000, 0, 0});
    Line.SelectAllPoints();
    for (int I = 0; I < Line.Count(); ++I)
        Line.Point(I)->SetSegSel(true);
    const QStringList Lines = LinesOf(&Line);
    // The count line anchors the rest: points 1 to 5 follow at offsets 1 to 5, and the dots stand
    // at offset 6 in place of points 6 and 7.
    const qsizetype Points = Lines.indexOf(Label(151) + QStringLiteral(": 7"));
    ASSERT_GE(Points, 0) << Lines.join(u'|').toStdString();
    for (int N = 1; N <= 5; ++N)
        EXPECT_TRUE(Lines[Points + N].startsWith(QString::number(N) + QStringLiteral(": ")))
            << Lines[Points + N].toStdString();
    EXPECT_EQ(Lines[Points + 6], QStringLiteral("....."));
    // The second point follows a selected segment: its length and direction.
    EXPECT_TRUE(Lines[Points + 2].endsWith(QStringLiteral(",0.0\u00B0)")) ||
                Lines[Points + 2].endsWith(QStringLiteral(",0,0\u00B0)")))
        << Lines[Points + 2].toStdString();
}

TEST_F(InfoDialogTest, TextFieldWidthZeroShowsTheLargest)
{
    // A field width of 0 is shown as 255, while 12 is shown as it is.
    TGdrText Text(QStringLiteral("abc"), 0, 25, 0, to_LB, 0, {0, 0, 0});
    Text.SetFieldWidth(0);
    EXPECT_TRUE(LinesOf(&Text).contains(Label(1899) + QStringLiteral(": 255")));
    Text.SetFieldWidth(12);
    EXPECT_TRUE(LinesOf(&Text).contains(Label(1899) + QStringLiteral(": 12")));
}

TEST_F(InfoDialogTest, PickTextItemHeightsAndLibraryPaths)
{
    // The decimal sign depends on the locale of the machine, so it is taken from there.
    const String Sep = QLocale().decimalPoint();
    // The type text is read as tenths: "25" becomes 2.5. A text that is no number gives 0.0
    // instead of an error.
    for (auto [Type, Shown] :
         {std::pair{"25", "2" + Sep + "5"}, std::pair{"abc", "0" + Sep + "0"}}) {
        TInfoPickItem Item;
        Item.Command = 2;
        Item.TypeText = QString::fromLatin1(Type);
        TInfoDialog Form;
        Form.FillPickItem(Item);
        EXPECT_TRUE(Form.Lines().contains(Label(154) + ": " + Shown))
            << Type << ": " << Form.Lines().join(u'|').toStdString();
    }
    // A library path too wide for one line is split after the last backslash that fits.
    TInfoPickItem Item;
    Item.LibFile = QStringLiteral("C:\\Libraries\\Electrical\\Contacts\\Auxiliary contacts\\Of "
                                  "the library\\Older\\NO.SYM");
    TInfoDialog Form;
    Form.FillPickItem(Item);
    const QStringList Lines = Form.Lines();
    // Finds the first part of the path by its ending in a backslash; the pattern needs the
    // backslash escaped for C++ and again for the expression.
    const qsizetype At = Lines.indexOf(QRegularExpression(QStringLiteral("^Symbol: C:.*\\\\$")));
    ASSERT_GE(At, 0) << Lines.join(u'|').toStdString();
    const QFontMetrics Metrics(Form.font());
    EXPECT_LE(Metrics.horizontalAdvance(Lines[At]), 360);
    EXPECT_TRUE(Lines[At + 1].startsWith(QStringLiteral("        ")));
    // The second line is indented by eight blanks. Without them the two parts must join to the
    // full path, so nothing is lost or doubled at the break. The path has to be of a length that
    // needs exactly two lines.
    EXPECT_EQ(Lines[At] + Lines[At + 1].mid(8), "Symbol: " + Item.LibFile);
}

TEST_F(InfoDialogTest, ProjectAndPageLines)
{
    std::unique_ptr<TDrawing> Drawing = doctest::NewDrawing();
    doctest::AddNamedPage(*Drawing, {"K1"});
    // A file time of 0 stands for no time, which is shown as dashes.
    Drawing->SetFileTime(0);
    const QStringList Project = LinesOf(Drawing.get());
    EXPECT_TRUE(Project.contains(Label(179) + QStringLiteral(": - - - - -")));
    // A label of the form "label|hint" shows its label alone.
    EXPECT_TRUE(HasLineStarting(Project, GetLanguageText(2007).section(u'|', 0, 0) + ": "));
    // The page's title line is a language text, not a fixed one.
    const QStringList Page = LinesOf(Drawing->Pages()->Page(0), Drawing.get());
    ASSERT_FALSE(Page.isEmpty());
    EXPECT_TRUE(Page[0].startsWith(GetLanguageText(63100)));
    // Every string starts with an empty one, so the check before would prove nothing if the
    // language text were missing.
    EXPECT_FALSE(GetLanguageText(63100).isEmpty());
    EXPECT_TRUE(HasLineStarting(Page, GetLanguageText(2008).section(u'|', 0, 0) + ": "));
    EXPECT_TRUE(HasLineStarting(Page, "Page number: ")) << Page.join(u'|').toStdString();
}

TEST_F(InfoDialogTest, CtrlClickAddsTheExtraLinesOnce)
{
    // Declared before the form, so the symbol outlives the form that points to it.
    auto S = Symbol(st_Normal, true);
    TInfoDialog Form;
    Form.FObject = S.get();
    Form.Fill();
    const qsizetype Plain = Form.Lines().size();
    Click(Form, Qt::NoModifier);
    EXPECT_EQ(Form.Lines().size(), Plain);
    Click(Form, Qt::ControlModifier);
    const QStringList Extra = Form.Lines();
    // A symbol without an assigned ID shows the smallest 64-bit number, marked as nil.
    EXPECT_TRUE(Extra.contains(
        QStringLiteral("Component ID: %1 (nil)").arg(std::numeric_limits<qint64>::min())))
        << Extra.join(u'|').toStdString();
    EXPECT_TRUE(Extra.contains(QStringLiteral("  NotWritten:False Protect:False ")));
    EXPECT_TRUE(Extra.contains(QStringLiteral("WarningsAndErrors: (none)")));
    // A second Ctrl click must leave the lines as they are, not append the extra ones again.
    Click(Form, Qt::ControlModifier);
    EXPECT_EQ(Form.Lines(), Extra);
    // The window grows with its lines at 16 pixels each. With 20 lines that is 320 + 16 + 44 = 380
    // pixels plus the button height.
    EXPECT_EQ(Form.height(), int(Extra.size()) * 16 + 16 + Form.CancelBtn->height() + 44);
}

} // namespace
