/*
 * Tests TKvnComboBox, which combines an edit that understands line markers with a list whose
 * entries are drawn with the same marks. One test drives the index, the text and the layout
 * through both inner widgets. The others call DrawItem on an image, and replace the drawing of
 * characters by a callback to see which cells and marks an entry gives.
 */
#include "uikit/KvnComboBox.h"
#include "model/tests/ModelTestSupport.h"
#include "uikit/tests/UikitGolden.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

// What the list draws of an entry: the characters and their marks ('+' over, '-' under, '*').
QString DrawnEntry(TKvnComboBox& ACombo, const QString& AEntry)
{
    QString Drawn;
    ACombo.OnDrawChar = [&](QWidget*, QChar AChar, const QRect&, TCharMode AMode) {
        const bool Over = AMode.Contains(cmUp);
        const bool Under = AMode.Contains(cmUnder);
        // Two characters are recorded per drawn one, the character and its mark, so "X+Y " means X
        // with a line over it and Y plain.
        Drawn += AChar;
        Drawn += Over && Under ? u'*' : Over ? u'+' : Under ? u'-' : u' ';
    };
    QImage Image(100, 20, QImage::Format_RGB32);
    QPainter Painter(&Image);
    ACombo.DrawItem(Painter, QRect(0, 0, 100, 20), AEntry);
    // The callback refers to the local Drawn and must not stay in the combo box after the return.
    ACombo.OnDrawChar = nullptr;
    return Drawn;
}

} // namespace

TEST(KvnComboBox, IndexTextAndHeight)
{
    TKvnComboBox Combo;
    EXPECT_EQ(Combo.size(), QSize(148, 24));
    EXPECT_EQ(Combo.AnEdit->Behaviour(), bhHiLow);
    Combo.SetItems({QString::fromUtf8("«Reset«"), "Set"});
    int Changes = 0;
    Combo.AnEdit->OnChangeEvent = [&](TKvnEdit*) { ++Changes; };
    Combo.SetItemIndex(-1);
    // The list has the entries 0 and 1, so 2 is the first index past its end.
    Combo.SetItemIndex(2);
    EXPECT_EQ(Combo.ItemIndex(), -1) << "an index outside the list changes nothing";
    EXPECT_EQ(Changes, 0);
    Combo.SetItemIndex(0);
    // The edit's model keeps the text without markers, while Text() gives them back as they were
    // in the entry.
    EXPECT_EQ(Combo.AnEdit->Model().Plain(), QStringLiteral("Reset"));
    EXPECT_EQ(Combo.Text(), QString::fromUtf8("«Reset«"));
    Combo.AnComboBox->setCurrentIndex(1);
    EXPECT_EQ(Combo.Text(), QStringLiteral("Set")) << "choosing in the list";
    // Choosing in the list has counted as a change, so the counter starts again.
    Changes = 0;
    Combo.SetText(QStringLiteral("Set"));
    EXPECT_EQ(Changes, 0) << "the same text again";
    Combo.resize(148, 10);
    EXPECT_EQ(Combo.height(), 24);
    Combo.resize(200, 30);
    Combo.show();
    // The edit leaves 17 pixels on the right, where the list's drop-down button stays visible
    // beside it.
    EXPECT_EQ(Combo.AnEdit->geometry(), QRect(0, 0, 200 - 17, 30));
    EXPECT_EQ(Combo.AnComboBox->geometry(), QRect(1, 1, 199, 30));
    bool Dropped = false;
    Combo.OnDropDown = [&] { Dropped = true; };
    Combo.AnComboBox->showPopup();
    EXPECT_TRUE(Dropped);
    Combo.AnComboBox->hidePopup();
}

TEST(KvnComboBox, EntriesDrawTheirMarksWithTheListMarkers)
{
    TKvnComboBox Combo;
    // The markers are not drawn themselves. The first one switches the upper line on before X and
    // the second switches it off before Y.
    EXPECT_EQ(DrawnEntry(Combo, QString::fromUtf8("«X«Y")), QStringLiteral("X+Y "));
    EXPECT_EQ(DrawnEntry(Combo, QString::fromUtf8("A»«B")), QStringLiteral("A B*"));
    Combo.SetHiLine(QChar());
    EXPECT_EQ(DrawnEntry(Combo, QString::fromUtf8("«X«")), QString::fromUtf8("« X « "))
        << "without a marker it is an ordinary character";
    int Asked = 0;
    Combo.OnCharWidth = [&](QWidget*, QChar, int& AWidth) {
        ++Asked;
        AWidth = 1;
    };
    QRect Last;
    Combo.OnDrawChar = [&](QWidget*, QChar, const QRect& ACell, TCharMode) { Last = ACell; };
    QImage Image(100, 20, QImage::Format_RGB32);
    QPainter Painter(&Image);
    Combo.DrawItem(Painter, QRect(0, 2, 100, 16), QStringLiteral("ab"));
    // The callback asks for a width of 1, but cells are at least 4 wide. The first starts at 0 + 4
    // and the second at 8, which is the last cell seen.
    EXPECT_EQ(Asked, 2);
    EXPECT_EQ(Last, QRect(8, 2, 4, 16)) << "from left + 4, no cell narrower than 4";
}

TEST(KvnComboBox, GoldenList)
{
    TKvnComboBox Combo;
    Combo.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const QStringList Entries = {QString::fromUtf8("«RESET«"), QString::fromUtf8("K»1» ON"),
                                 QString::fromUtf8("«A»B«» both"), QStringLiteral("Plain")};
    QImage Image(120, 18 * int(Entries.size()), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Painter(&Image);
    Painter.setFont(Combo.font());
    for (int i = 0; i < Entries.size(); ++i) {
        const QRect Row(0, 18 * i, 120, 18);
        // Row 1 imitates a selected entry. The caller sets pen and background, and the lines over
        // and under the text have to show on it too.
        Painter.setPen(i == 1 ? Qt::white : Qt::black);
        if (i == 1)
            Painter.fillRect(Row, QColor(48, 140, 198));
        Combo.DrawItem(Painter, Row, Entries[i]);
    }
    Painter.end();
    modeltest::ExpectGolden(Image, "kvncombobox_list", Golden);
}
