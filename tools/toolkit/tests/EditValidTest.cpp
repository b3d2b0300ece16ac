#include "tools/toolkit/EditValid.h"

#include "tests/testmain/TestSupport.h"

#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The text of the box a step shows (closed at once), empty when it shows none. With
// MRL_SCREENSHOT_DIR set the box is saved there as AScreenshot.png.
template <class F> QString ShownBy(F&& AStep, const char* AScreenshot = nullptr)
{
    auto shown = std::make_shared<QString>();
    QTimer::singleShot(0, [shown, AScreenshot] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *shown = box->text();
            const QString folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
            if (AScreenshot && !folder.isEmpty())
                box->grab().save(QDir(folder).filePath(QString::fromLatin1(AScreenshot) +
                                                       QStringLiteral(".png")));
            box->done(QMessageBox::Ok);
        }
    });
    AStep();
    // Without a box the check above runs here.
    QCoreApplication::processEvents();
    return *shown;
}

// The thread's decimal separator for a test, put back afterwards.
struct TDecimalSeparator {
    explicit TDecimalSeparator(QChar ASeparator) : FOld(FormatSettings().DecimalSeparator)
    {
        FormatSettings().DecimalSeparator = ASeparator;
    }
    ~TDecimalSeparator() { FormatSettings().DecimalSeparator = FOld; }
    QChar FOld;
};

struct TRule {
    bool Integer = false;
    bool Number = false;
    double Min = 0, Max = 0, Step = 0;
    const char* Contain = "";
};

TValidation Make(const TRule& ARule)
{
    TValidation v;
    v.SetIsNumber(ARule.Number);
    if (ARule.Integer)
        v.SetIsInteger(true);
    v.SetMinValue(ARule.Min);
    v.SetMaxValue(ARule.Max);
    v.SetMultibleOf(ARule.Step);
    v.SetMustContain(QString::fromUtf8(ARule.Contain));
    return v;
}

} // namespace

TEST(Validation, EachRuleRefusesWithItsMessageInTheUsersNotation)
{
    TValidation::SetErrorStrings({});
    struct TCase {
        TRule Rule;
        QChar Separator;
        const char* Text;
        const char* Message; // empty: accepted
    } const cases[] = {
        {{.Integer = true}, u'.', "2.5", "An integer is expected in this field"},
        {{.Integer = true}, u'.', "12", ""},
        {{.Number = true}, u'.', "abc", "A number is expected in this field"},
        {{.Number = true, .Min = 0.01, .Max = 20},
         u'.',
         "25",
         "The number must be between 0.01 and 20"},
        {{.Number = true, .Min = 0.01, .Max = 20},
         u',',
         "25",
         "The number must be between 0,01 and 20"},
        {{.Number = true, .Min = 0.01, .Max = 20}, u'.', "0,5", ""},
        {{.Number = true, .Min = 0.01, .Max = 20}, u'.', "0.5", ""},
        {{.Number = true, .Min = 0.01, .Max = 20}, u',', "0,5", ""},
        {{.Number = true, .Min = 0.01, .Max = 20}, u',', "0.5", ""},
        {{.Number = true, .Min = 0.01, .Max = 20},
         u'.',
         "0.001",
         "The number must be between 0.01 and 20"},
        {{.Number = true, .Step = 2.5}, u'.', "5", ""},
        {{.Number = true, .Step = 2.5}, u'.', "6", "The number must be a multible of 2.5"},
        {{.Number = true, .Step = 2.5}, u'.', "-7,5", ""},
        // Equal ends: no range.
        {{.Number = true, .Min = 3, .Max = 3}, u'.', "1000", ""},
        {{.Contain = "="}, u'.', "K1", "The field must contain ="},
        {{.Contain = "="}, u'.', "=A1", ""},
        // A number's text is not searched.
        {{.Number = true, .Contain = "="}, u'.', "4", ""},
        {{}, u'.', "anything at all", ""},
    };
    for (const TCase& c : cases) {
        const TDecimalSeparator separator(c.Separator);
        const TValidation v = Make(c.Rule);
        bool valid = false;
        const QString message = ShownBy([&] { valid = v.Validate(QString::fromUtf8(c.Text)); });
        EXPECT_EQ(message, QString::fromUtf8(c.Message))
            << c.Text << " with " << c.Separator.toLatin1();
        EXPECT_EQ(valid, *c.Message == 0) << c.Text;
    }
}

TEST(Validation, AnIntegerIsANumberAndNewFieldsResetTheProgramsTexts)
{
    TValidation v;
    v.SetIsInteger(true);
    EXPECT_TRUE(v.IsNumber());
    v.SetIsNumber(false);
    EXPECT_TRUE(v.IsInteger()) << "clearing IsNumber leaves IsInteger";

    TValidErrorStrings texts;
    texts.NotAnInteger = QStringLiteral("Whole numbers only");
    TValidation::SetErrorStrings(texts);
    v.SetIsNumber(true);
    EXPECT_EQ(ShownBy([&] { v.Validate(QStringLiteral("x")); }),
              QStringLiteral("Whole numbers only"));
    const TEditValid edit;
    EXPECT_EQ(TValidation::GetErrorStrings().NotAnInteger,
              QStringLiteral("An integer is expected in this field"));
    EXPECT_TRUE(edit.AutoValidate());
    EXPECT_FALSE(edit.isReadOnly());
}

TEST(EditValid, AWrongTextKeepsTheFocusAndTheExitIsNotPassedOn)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new TEditValid(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(edit);
    layout->addWidget(other);
    edit->Validation().SetIsInteger(true);
    int exits = 0;
    QObject::connect(edit, &TEditValid::Exited, [&] { ++exits; });
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(edit->hasFocus());

    edit->setText(QStringLiteral("2.5"));
    const QString message =
        ShownBy([&] { other->setFocus(Qt::TabFocusReason); }, "edit_valid_message");
    EXPECT_EQ(message, QStringLiteral("An integer is expected in this field"));
    EXPECT_TRUE(mrltest::WaitUntil([&] { return window.focusWidget() == edit; }));
    // The window active again (as the desktop makes it once the box is gone): the field has it.
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(exits, 0);

    edit->setText(QStringLiteral("2"));
    EXPECT_TRUE(ShownBy([&] { other->setFocus(Qt::TabFocusReason); }).isEmpty());
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);

    // Without automatic checks a wrong text leaves like any other.
    edit->SetAutoValidate(false);
    edit->setFocus(Qt::TabFocusReason);
    edit->setText(QStringLiteral("x"));
    EXPECT_TRUE(ShownBy([&] { other->setFocus(Qt::TabFocusReason); }).isEmpty());
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 2);
}

TEST(EditValid, TheWindowCheckFocusesTheFirstWrongFieldDepthFirst)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new TEditValid(&window);
    auto* group = new QWidget(&window);
    auto* nested = new TEditValid(group);
    auto* last = new TEditValid(&window);
    auto* combo = new TComboboxValid(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{first, group, last, combo})
        layout->addWidget(w);
    for (TEditValid* e : {first, nested, last})
        e->Validation().SetIsNumber(true);
    first->setText(QStringLiteral("1"));
    nested->setText(QStringLiteral("one"));
    last->setText(QStringLiteral("two"));
    window.show();
    QApplication::setActiveWindow(&window);

    bool valid = true;
    EXPECT_EQ(ShownBy([&] { valid = ValidateEditFields(&window); }),
              QStringLiteral("A number is expected in this field"));
    EXPECT_FALSE(valid);
    EXPECT_EQ(window.focusWidget(), nested) << "the nested field comes before the later one";

    nested->setText(QStringLiteral("1"));
    last->setText(QStringLiteral("2"));
    EXPECT_TRUE(ShownBy([&] { valid = ValidateEditFields(&window); }).isEmpty());
    EXPECT_TRUE(valid);

    combo->Validation().SetMustContain(QStringLiteral("+"));
    combo->setCurrentText(QStringLiteral("A1"));
    EXPECT_EQ(ShownBy([&] { valid = ValidateComboboxes(&window); }),
              QStringLiteral("The field must contain +"));
    EXPECT_FALSE(valid);
    EXPECT_EQ(window.focusWidget(), nested) << "the combo box check moves no focus";
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->maxVisibleItems(), 8);
}
