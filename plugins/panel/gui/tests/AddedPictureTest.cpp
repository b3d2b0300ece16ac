/*
 * Runs the picture dialog on a temporary folder and checks its list, its first selection, its
 * refusal of a bad text and what OK returns. One dialog goes through refusal, renaming and
 * acceptance in turn, so the later steps build on the earlier ones. A second dialog made from the
 * same arguments covers the entry without a picture. Messages and the rename dialog are caught by
 * shared hooks, which are cleared again after use.
 */
#include "plugins/panel/gui/AddedPicture.h"

#include "plugins/panel/gui/FormRename.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/PanelWidgets.h"

#include "tests/testmain/TestSupport.h"

#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace panel;

namespace {

// Two ids get real wording because the test compares it; another id such as 7 comes back as "<7>".
String PictureText(int id)
{
    switch (id) {
    case 58:
        return " --- No picture --- ";
    case 346:
        return "Don't use notation %s in labeldescription";
    default:
        return QStringLiteral("<%1>").arg(id);
    }
}

} // namespace

TEST(AddedPicture, ListsGroupPicturesAndReturnsTheChoice)
{
    mrltest::TempDir dir;
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.File("breaker.jpg")));
    ASSERT_TRUE(image.save(dir.File("lamp.bmp")));
    // Not a picture: the count of 3 below leaves room for the two images and the no-picture entry
    // alone.
    dir.Write("readme.txt", "x");
    QStringList said;
    TPanelDialogs::SetMessage([&](const String&, const String& text) { said << text; });
    QStringList written;

    TFormAddedPicture::TArgs a;
    a.Description = "MCB###Maker";
    a.CurrentPicture = "lamp.bmp";
    a.CurrentLabel = "Hall";
    a.Language = "UK_";
    a.GroupFolder = dir.Path();
    // The breaker picture has a label here and is listed by it; the lamp has none and is listed by
    // its file name without the extension.
    a.LabelSetup = {"UK_breaker.jpg=Breaker"};
    a.WriteLabel = [&](const String& key, const String& value) { written << key + "=" + value; };
    a.Text = PictureText;
    TFormAddedPicture d(nullptr, a);
    EXPECT_EQ(d.windowTitle(), "MCB, Maker");
    auto* list = d.findChild<QListWidget*>("ListBoxPictures");
    ASSERT_EQ(list->count(), 3);
    QStringList labels;
    for (int i = 0; i < list->count(); ++i)
        labels << list->item(i)->text();
    // Sorted so that the comparison does not depend on the order of the list.
    labels.sort();
    EXPECT_EQ(labels, (QStringList{" --- No picture --- ", "Breaker", "lamp"}));
    EXPECT_EQ(list->currentItem()->text(), "lamp");
    EXPECT_FALSE(list->currentItem()->icon().isNull());

    auto* edit = d.findChild<QLineEdit*>("EditText");
    EXPECT_EQ(edit->text(), "Hall");
    // "###" separates the parts of a description, as the window title above shows, so a label
    // containing it is refused and the dialog stays unconfirmed.
    edit->setText("A###B");
    d.ButtonOkClick();
    EXPECT_FALSE(d.OKClicked);
    EXPECT_EQ(said, QStringList{"Don't use notation ### in labeldescription"});

    // The label of a picture renamed through the rename dialog is written back.
    DialogRunner<TFormRename>() = [](TFormRename& r) {
        r.findChild<QLineEdit*>("EditPanelName")->setText("Ceiling light");
        r.findChild<QPushButton*>("ButtonOk")->click();
    };
    d.RenameLabel(list->currentRow());
    DialogRunner<TFormRename>() = nullptr;
    // The key is the language prefix followed by the picture's file name.
    EXPECT_EQ(written, QStringList{"UK_lamp.bmp=Ceiling light"});
    EXPECT_EQ(list->currentItem()->text(), "Ceiling light");

    edit->setText("Corridor");
    d.ButtonOkClick();
    EXPECT_TRUE(d.OKClicked);
    EXPECT_EQ(d.ReturnPicture, "lamp.bmp");
    EXPECT_EQ(d.ReturnString, "Corridor");

    // The no-picture entry with its own text: nothing.
    TFormAddedPicture none(nullptr, a);
    none.findChild<QListWidget*>("ListBoxPictures")->setCurrentRow(0);
    none.findChild<QLineEdit*>("EditText")->setText(" --- No picture --- ");
    none.ButtonOkClick();
    EXPECT_TRUE(none.OKClicked);
    EXPECT_TRUE(none.ReturnPicture.isEmpty());
    EXPECT_TRUE(none.ReturnString.isEmpty());
    // The hook refers to the local list of messages and must be gone before that list is.
    TPanelDialogs::SetMessage(nullptr);
}
