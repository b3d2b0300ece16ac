// The values grid's model and pick-list editor, and the column-order dialog.

#include "plugins/datafields/gui/FormColumnOrder.h"
#include "plugins/datafields/gui/ValueGridModel.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QBrush>
#include <QComboBox>
#include <QFont>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QWidget>

using namespace datafields;

namespace {

// Builds the 3 x 3 sample: a header row, then K1 and K2. K1 lacks Level, so that cell is greyed
// and read-only, and only K1 carries a handle, which lets one grid show both the present and the
// absent case.
TValueGrid Grid()
{
    TValueGrid grid;
    grid.SetSize(3, 3);
    const char* texts[3][3] = {{"Name", "Flow", "Level"}, {"K1", "1", ""}, {"K2", "", "x"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            grid.Cell(c, r).Text = texts[r][c];
    // Cell takes the column first: this is Level in the row of K1.
    grid.Cell(2, 1).ReadOnly = grid.Cell(2, 1).Greyed = true;
    grid.SetRowHandle(1, 7);
    grid.SetHeaderItalic(0, true);
    return grid;
}

TEST(ValueGridModel, CellsHeadersAndEdits)
{
    TValueGridModel model;
    model.SetGrid(Grid(), {});
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Flow");
    EXPECT_TRUE(model.headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(model.index(0, 0).data(TValueGridModel::HandleRole).toUInt(), 7u);
    // K2 was given no handle, so the role answers with an invalid value and not with 0.
    EXPECT_FALSE(model.index(1, 0).data(TValueGridModel::HandleRole).isValid());

    // Model index (row 0, column 2) is grid cell (column 2, row 1), the greyed one.
    const QModelIndex greyed = model.index(0, 2);
    EXPECT_EQ(greyed.data(Qt::BackgroundRole).value<QBrush>().style(), Qt::BDiagPattern);
    EXPECT_FALSE(model.flags(greyed) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(greyed, "y", Qt::EditRole));
    // A refused write must leave the modified mark alone, otherwise the grid would count as edited
    // without a change.
    EXPECT_FALSE(model.Modified());

    std::vector<std::pair<int, int>> edited;
    QObject::connect(&model, &TValueGridModel::CellEdited, [&](int c, int r, const QString&) {
        edited.push_back({c, r});
    });
    EXPECT_TRUE(model.setData(model.index(1, 1), "5", Qt::EditRole));
    EXPECT_EQ(model.Grid().Text(1, 2), "5");
    EXPECT_TRUE(model.Modified());
    // The signal counts rows as the grid does: model row 1 is reported as row 2, with the column
    // first.
    EXPECT_EQ(edited, (std::vector<std::pair<int, int>>{{1, 2}}));

    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // The lock needs no new grid: flags looks at it on each call, so the same name cell turns from
    // editable to fixed at once.
    model.SetNameLocked(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

TEST(ValueGridModel, PickListsGiveAnEditableDropDown)
{
    TValueGridModel model;
    model.SetGrid(Grid(), {});
    // Only Flow has a list; no value, as opposed to an empty list, is what sends the other columns
    // to the ordinary editor.
    TPickListDelegate delegate([](const QString& header) -> std::optional<QStringList> {
        if (header == "Flow")
            return QStringList{"low", "high"};
        return std::nullopt;
    });
    QWidget parent;
    std::unique_ptr<QWidget> editor(
        delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 1)));
    auto* combo = qobject_cast<QComboBox*>(editor.get());
    ASSERT_TRUE(combo);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->count(), 2);
    // The typed text is in neither choice, and it still has to reach the grid through
    // setModelData.
    combo->setCurrentText("medium");
    delegate.setModelData(combo, &model, model.index(0, 1));
    EXPECT_EQ(model.Grid().Text(1, 1), "medium");
    std::unique_ptr<QWidget> plain(
        delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(1, 2)));
    EXPECT_FALSE(qobject_cast<QComboBox*>(plain.get()));
}

// Runs the column-order dialog over an ini file of its own. Open writes the starting order and
// builds the dialog, Stored reads back what the file holds, and Asked and Answer count and steer
// the save question.
struct ColumnOrder : ::testing::Test {
    mrltest::TempDir Dir;
    String Ini = Dir.File("Velmora.ini");
    int Asked = 0;
    std::optional<bool> Answer = false;
    std::unique_ptr<TFormColumnOrder> Form;
    void Open(const QStringList& names)
    {
        {
            TMemIniFile ini(Ini);
            // The order lives in the sequence of the section's keys, their values being empty.
            // Keys left from an earlier Open would keep their old places, so the section is erased
            // first.
            ini.EraseSection("ColOrder");
            for (const QString& n : names)
                ini.WriteString("ColOrder", n, "");
            // The file is written here, before the dialog is built on the same path.
            ini.UpdateFile();
        }
        Form = std::make_unique<TFormColumnOrder>(
            nullptr, Ini, [](int n) { return QString::number(n); },
            [this](const String&) {
                // Answer is read at the time of the question, so a test can change it between two
                // attempts to close the same dialog.
                ++Asked;
                return Answer;
            },
            nullptr);
    }
    QStringList Stored()
    {
        TMemIniFile ini(Ini);
        TStringList keys;
        ini.ReadSection("ColOrder", &keys);
        QStringList out;
        for (int i = 0; i < keys.Count(); ++i)
            out << keys[i];
        return out;
    }
};

// OK counts as a change even when nothing was moved, and it saves without asking.
TEST_F(ColumnOrder, OkSavesAndReportsAChangeEvenUnchanged)
{
    Open({"Name", "A", "B"});
    Form->show();
    Form->ButtonOKClick();
    EXPECT_TRUE(Form->ChangeHappened);
    EXPECT_EQ(Asked, 0);
    EXPECT_EQ(Stored(), (QStringList{"Name", "A", "B"}));
}

TEST_F(ColumnOrder, OtherWaysOutAskOnlyAfterAChange)
{
    Open({"Name", "A", "B"});
    Form->show();
    Form->close();
    EXPECT_EQ(Asked, 0);
    EXPECT_FALSE(Form->ChangeHappened);

    // B moves above A. The first close gets no answer and leaves the dialog open, the second gets
    // No and closes it, so two questions are counted and the stored order stays as it was.
    Open({"Name", "A", "B"});
    Form->show();
    Form->List()->setCurrentRow(2);
    Form->MoveSelected(-1);
    Answer = std::nullopt; // the question closed: the dialog stays
    Form->close();
    EXPECT_TRUE(Form->isVisible());
    Answer = false;
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Asked, 2);
    EXPECT_FALSE(Form->ChangeHappened);
    EXPECT_EQ(Stored(), (QStringList{"Name", "A", "B"}));

    // Yes on closing saves as OK does: A moves below B and the file then holds Name, B, A.
    Open({"Name", "A", "B"});
    Form->show();
    Form->List()->setCurrentRow(1);
    Form->MoveSelected(1);
    Answer = true;
    Form->close();
    EXPECT_TRUE(Form->ChangeHappened);
    EXPECT_EQ(Stored(), (QStringList{"Name", "B", "A"}));
}

// The first entry is pinned: it cannot move, nothing can take its place, and so the second entry
// can only go down.
TEST_F(ColumnOrder, FirstItemNeitherMovesNorIsPassed)
{
    Open({"Name"});
    Form->List()->setCurrentRow(0);
    EXPECT_FALSE(Form->UpButton()->isEnabled() || Form->DownButton()->isEnabled());

    Open({"Name", "A", "B"});
    Form->List()->setCurrentRow(0);
    EXPECT_FALSE(Form->UpButton()->isEnabled() || Form->DownButton()->isEnabled());
    Form->List()->setCurrentRow(1);
    EXPECT_FALSE(Form->UpButton()->isEnabled());
    EXPECT_TRUE(Form->DownButton()->isEnabled());
    Form->List()->setCurrentRow(2);
    EXPECT_TRUE(Form->UpButton()->isEnabled());
    EXPECT_FALSE(Form->DownButton()->isEnabled());

    // The same rule holds for dragging: the first item cannot be dropped elsewhere, and no item
    // can be dropped on it. Dropping row 2 on row 1 is allowed and puts B before A.
    EXPECT_FALSE(Form->List()->DropAt(0, 2));
    EXPECT_FALSE(Form->List()->DropAt(2, 0));
    EXPECT_TRUE(Form->List()->DropAt(2, 1));
    EXPECT_EQ(Form->Order(), (QStringList{"Name", "B", "A"}));
}

} // namespace
