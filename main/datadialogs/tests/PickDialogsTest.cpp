/*
 * Feeds small semicolon-separated files and item lists to the two picker functions and checks both
 * the form's contents and the text that comes back. The fixture writes the files to a temporary
 * folder, and handlers queued in the scripted answerer inspect the open form and act on it by key,
 * typed text or button. Where there is nothing to pick, no answer is queued and the function has
 * to return false by itself.
 */
#include "datadialogs/PickDialogs.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class PickDialogsTest : public testing::Test {
protected:
    // The file name is the same on each call, so a later text replaces the earlier one. The QFile
    // closes in its destructor on return, which puts the text on disk before the caller uses the
    // path.
    String File(const QByteArray& AText)
    {
        const String Name = Dir.Path() + QStringLiteral("/NameList.SDD");
        QFile F(Name);
        EXPECT_TRUE(F.open(QIODevice::WriteOnly));
        F.write(AText);
        return Name;
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    mrltest::TempDir Dir;
};

} // namespace

TEST_F(PickDialogsTest, TheLinesBecomeRowsAndEnterPicksThePreselectedOne)
{
    const String Name =
        File("\xEF\xBB\xBF-K1;Motor;\"a;b\"\r\n;skipped\r\n  ;skipped too\r\n-K2\r\n");
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TSelectLineFromFile*>(R.Form);
        ASSERT_TRUE(F);
        // The first line has three semicolons, one of them inside quotes, which gives four columns
        // for its three fields.
        QTreeWidget* L = F->AdvListView1;
        // Columns count the ";" of the longest line, a quoted one too.
        EXPECT_EQ(L->columnCount(), 4);
        // Column 0 takes the title passed for it; the others join the given prefix with their
        // index, so index 2 reads Col2.
        EXPECT_EQ(L->headerItem()->text(0), QStringLiteral("First"));
        EXPECT_EQ(L->headerItem()->text(2), QStringLiteral("Col2"));
        ASSERT_EQ(L->topLevelItemCount(), 2) << "lines with a blank first field are left out";
        EXPECT_EQ(L->topLevelItem(0)->text(2), QStringLiteral("a;b"));
        EXPECT_TRUE(L->topLevelItem(1)->text(1).isEmpty());
        EXPECT_EQ(L->currentItem(), L->topLevelItem(1)) << "preselected without regard to case";
        // The key goes to the form, not to the list, so the form itself has to take Enter as
        // picking the current row. sendEvent delivers before it returns, so the event can live on
        // the stack.
        QKeyEvent Enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(F, &Enter);
    });
    String Picked;
    EXPECT_TRUE(ShowSelectLineFromFile(Name, QStringLiteral("Names"), QStringLiteral("-k2"), Picked,
                                       QStringLiteral("Col"), QStringLiteral("First")));
    // The result has the spelling of the file, not the "-k2" that was passed in.
    EXPECT_EQ(Picked, QStringLiteral("-K2"));
}

TEST_F(PickDialogsTest, NothingToPickShowsNothing)
{
    // The old value shows that a pick that fails clears the result.
    String Picked = QStringLiteral("old");
    EXPECT_FALSE(ShowSelectLineFromFile(Dir.Path() + QStringLiteral("/None.SDD"), String(),
                                        String(), Picked, String(), String()));
    EXPECT_TRUE(Picked.isEmpty());
    EXPECT_FALSE(
        ShowSelectLineFromFile(File(";x\r\n\r\n"), String(), String(), Picked, String(), String()));
}

TEST_F(PickDialogsTest, TheValuePickerOffersItsItems)
{
    Answerer.Then(TDialogKind::Form, 0, [](TDialogRequest& R) {
        auto* F = qobject_cast<TFormDataFieldDialog*>(R.Form);
        ASSERT_TRUE(F);
        EXPECT_EQ(F->AdvComboBox->count(), 0);
        EXPECT_EQ(F->AdvComboBox->currentIndex(), -1);
        F->AdvComboBox->setEditText(QStringLiteral("typed"));
    });
    String Value;
    EXPECT_FALSE(ShowDataFieldDialog(QStringLiteral("Field"), QStringLiteral("Name"), false, Value,
                                     nullptr));
    EXPECT_EQ(Value, QStringLiteral("typed")) << "the text comes back on Cancel too";

    TStringList Items;
    Items.Add(QStringLiteral("Colour"));
    Items.Add(QStringLiteral("Size"));
    Answerer.Then(TDialogKind::Form, 1, [](TDialogRequest& R) {
        auto* F = qobject_cast<TFormDataFieldDialog*>(R.Form);
        ASSERT_TRUE(F);
        // Value still holds "typed" from the first call, which is not among the items, so the
        // first item is shown instead.
        EXPECT_FALSE(F->AdvComboBox->isEditable());
        EXPECT_EQ(F->AdvComboBox->currentText(), QStringLiteral("Colour"));
        F->ButtonOK->click();
    });
    EXPECT_TRUE(
        ShowDataFieldDialog(QStringLiteral("Field"), QStringLiteral("Name"), true, Value, &Items));
    EXPECT_EQ(Value, QStringLiteral("Colour"));
}
