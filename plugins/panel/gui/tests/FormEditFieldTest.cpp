// The field value editor driven as a person drives it: keys typed into its edit, OK refused and
// accepted, the record view.

#include "plugins/panel/gui/FormEditField.h"
#include "plugins/panel/gui/tests/FolderHost.h"

#include "plugins/panel/core/PanelText.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace panel;

namespace {

// Options is handed to the dialog by address and the callbacks capture this, so a dialog has to be
// destroyed before the fixture. A dialog local to the test body satisfies that.
struct FormEditField : ::testing::Test {
    TConfigOption Options;
    QStringList Said;
    QMap<String, String> Values{{"EAN", "4711"}, {"AMPS", "16"}, {"FUNC", "MCB"}};
    bool Found = true;

    // BadValue repeats the AMPS entry of Values, so the value under edit and the record view
    // agree.
    TEditFieldArgs Args(TFieldDataKind kind, TAcceptValue accept)
    {
        Options.Field(TFieldRole::Key) = "EAN";
        Options.Field(TFieldRole::Amps) = "AMPS";
        Options.Field(TFieldRole::CompFunction) = "FUNC";
        TEditFieldArgs a;
        a.Caption = "Check";
        a.Field = "AMPS";
        a.Kind = kind;
        a.BadValue = "16";
        a.EAN = "4711";
        a.HelpText = "Give a current above zero";
        a.Accept = accept;
        a.Options = &Options;
        a.CompFunctions = {"MCB=Circuit breaker"};
        // Values and Found are read when the dialog asks, so a test may change them at any time
        // before that.
        a.Record = [this](QMap<String, String>& v) {
            v = Values;
            return Found;
        };
        a.Text = paneltest::KitText;
        a.Message = [this](const String& m) { Said << m; };
        return a;
    }
    // Each character goes as a key press with key code 0, so the edit sees the text alone.
    // sendEvent delivers at once and the result can be checked on the next line.
    static void Type(QWidget* w, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
        }
    }
};

TEST_F(FormEditField, DecimalKeysOkRefusedThenAccepted)
{
    TFormEditField f(nullptr, Args(TFieldDataKind::Decimal, TAcceptValue::av_FloatOrIntAboveZero));
    f.show();
    auto* edit = f.findChild<QLineEdit*>("EditAfter");
    ASSERT_TRUE(edit && edit->isVisible());
    const QString sep = SystemDecimalSeparator();
    edit->clear();
    Type(edit, "0.a.5");
    // The first point becomes the system's separator, while the letter and the second point are
    // dropped, so "0.a.5" leaves 0, separator, 5.
    EXPECT_EQ(edit->text(), "0" + sep + "5");
    // Unchanged and refused values repeat the help and keep the dialog open.
    edit->setText("16");
    f.ButtonOkClick();
    edit->setText("-1");
    f.ButtonOkClick();
    // "16" equals BadValue and "-1" is not above zero; each gives the help text once.
    EXPECT_EQ(Said, (QStringList{"Give a current above zero", "Give a current above zero"}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.ChangeValue);
    edit->setText("0" + sep + "5");
    f.ButtonOkClick();
    EXPECT_TRUE(f.ChangeValue);
    EXPECT_EQ(f.ReturnValue, "0" + sep + "5");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormEditField, TheRecordViewMarksTheEditedField)
{
    TFormEditField f(nullptr, Args(TFieldDataKind::Integer, TAcceptValue::av_IntegerNotNeg));
    f.show();
    const QTableWidget* grid = f.Grid();
    ASSERT_EQ(grid->rowCount(), 29);
    EXPECT_EQ(grid->item(0, 0)->text(), paneltest::KitText(1001));
    // The row of the edited field carries the column name in brackets after its label.
    EXPECT_EQ(grid->item(8, 0)->text(), paneltest::KitText(508) + " (AMPS)");
    EXPECT_EQ(grid->item(8, 1)->text(), "16");
    EXPECT_EQ(f.RowBold, 8);
    EXPECT_EQ(grid->item(8, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(grid->item(1, 1)->foreground().color(), QColor(Qt::black));
    // The record holds the key "MCB"; the words in brackets come from the "MCB=Circuit breaker"
    // entry of CompFunctions.
    EXPECT_EQ(grid->item(7, 1)->text(), "MCB (Circuit breaker)");
    // Integer keys only.
    auto* edit = f.findChild<QLineEdit*>("EditAfter");
    edit->clear();
    Type(edit, "1-2.x3");
    // Minus, point and letter are all dropped, which leaves the three digits.
    EXPECT_EQ(edit->text(), "123");
    EXPECT_TRUE(Said.isEmpty());
}

TEST_F(FormEditField, AMissingRecordOrATooSmallFieldIsTold)
{
    Found = false;
    {
        TFormEditField f(nullptr, Args(TFieldDataKind::Text, TAcceptValue::av_String));
        f.show();
        ASSERT_EQ(Said.size(), 1);
        EXPECT_EQ(Said[0], paneltest::KitText(1003) + "\r\nEAN = 4711");
        EXPECT_TRUE(f.isVisible());
    }
    Said.clear();
    TEditFieldArgs a = Args(TFieldDataKind::Text, TAcceptValue::av_String);
    a.Field = "TYPE";
    // "B16" fits into three characters and "C16A" does not.
    a.FieldSize = 3;
    a.ListValues = {"B16", "C16A"};
    TFormEditField f(nullptr, a);
    EXPECT_TRUE(f.DoCloseEarly);
    ASSERT_EQ(Said.size(), 1);
    EXPECT_TRUE(Said[0].contains("TYPE")) << Said[0].toStdString();
    // This dialog was not shown, so isVisible would be false for its children; isVisibleTo asks
    // whether the box would appear along with its parent.
    EXPECT_TRUE(f.findChild<QComboBox*>("ComboBoxAfter")->isVisibleTo(&f));
}

} // namespace
