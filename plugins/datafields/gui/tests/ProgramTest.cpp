// The values grid over the real program in process: symbols placed and given data fields through
// the automation interfaces, read into the grid, edited and applied; symbol files renamed
// beside the program and loaded by it.

#include "plugins/datafields/core/SymbolFiles.h"
#include "plugins/datafields/gui/AutomationProject.h"
#include "plugins/datafields/gui/PIDModuleForm.h"

#include "main/automation/AutomationServices.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "main/foundation/ProgramState.h"
#include "platform/rtl/IniFiles.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

using namespace datafields;
using namespace kvn;

namespace {

// Gives the tests the running program's automation interface and helpers to write symbol files and
// place symbols from them. Tests write the files first, since Place loads its type from the path
// it is given.
struct ProgramProject : oldapptest::OldAppFixture {
    KvnPtr<IKvnApplication> Application;
    int Placed = 0;
    void SetUp() override
    {
        OldAppFixture::SetUp();
        Application = AutomationApplication();
        ASSERT_TRUE(Application);
    }
    void TearDown() override
    {
        // The interface reference is released before the base fixture takes down the program it
        // points into.
        Application = {};
        OldAppFixture::TearDown();
    }
    // A by-name call of the program's preferences.
    QVariant ByName(const QString& name, const QVariant& params = {}) const
    {
        QVariant result;
        // The by-name call reports an unknown name through this flag, not through its result, so a
        // misspelt name fails here instead of passing as an empty value.
        bool handled = false;
        safe::IKvnBase(safe::IKvnApplication(Application).Get_Preferences().Query<IKvnBase>())
            .ExecuteByName(name, params, result, handled);
        EXPECT_TRUE(handled) << name.toStdString();
        return result;
    }
    safe::IKvnDocument Document() const
    {
        return safe::IKvnDocument(safe::IKvnApplication(Application).Get_ActiveDocument());
    }
    mrltest::TempDir Symbols;
    // A symbol file like the change-over contact under another name, with these data fields.
    QString SymbolFile(const QString& name, const QStringList& fields) const
    {
        // Starting from a shipped symbol gives a complete file that the program accepts; only the
        // name and the data fields are changed.
        QFile source(mrltest::SourceDir() + "/data/Symbols/IEC_CO.SYM");
        EXPECT_TRUE(source.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(source.readAll());
        text.replace("IEC_CO.SYM", name);
        QString lines;
        // Each field takes two lines, .DField with the quoted name and .FData with its still empty
        // text. They are gathered in the order of the list, which becomes the field order of the
        // placed symbol.
        for (const QString& field : fields)
            lines += ".DField '" + field + "' 0 -8000 0 25 0 0 3 0 0 0 0 0 0 0 0 0 0\r\n" +
                     ".FData \"\" ' ' 0 \"\" 10 \"\" 0\r\n";
        // The fields have to stand inside the type block, so they go in directly ahead of its
        // closing line.
        text.replace(".EndType", lines + ".EndType");
        const QString path = Symbols.File(name);
        QFile target(path);
        EXPECT_TRUE(target.open(QIODevice::WriteOnly));
        target.write(text.toUtf8());
        return path;
    }
    // A symbol on the active page with the name and the values of its data fields.
    void Place(const QString& file, const QString& name, const QStringList& values)
    {
        const safe::IKvnDrawing drawing(Document().Get_Drawing());
        const KvnPtr<IKvnLibType> type = safe::IKvnLibTypes(drawing.Get_LibTypes()).Load(file);
        // A fatal check in a helper returns from the helper alone, so the calling test goes on
        // after the failure is recorded.
        ASSERT_TRUE(type);
        const safe::IKvnSymbol symbol(
            safe::IKvnSymbols(safe::IKvnPage(Document().Get_ActivePage()).Get_Symbols()).Add(type));
        // The counter moves each symbol along: the first stands at x = 40000, the second at 80000,
        // so they do not share a position.
        const TKvnPoint3D at{40000 * ++Placed, 100000, 0};
        safe::IKvnStatusPoint(symbol.Ptr().Query<IKvnStatusPoint>()).Set_Position(at);
        symbol.Set_Name(name);
        const safe::IKvnDatafields list(symbol.Get_Datafields());
        // The values are matched to the fields by position, so their number has to agree before
        // the loop indexes both.
        ASSERT_EQ(list.Get_Count(), values.size());
        for (int j = 0; j < values.size(); ++j)
            safe::IKvnDatafield(list.Get_Item(j)).Set_Text(values[j]);
    }
};

TEST_F(ProgramProject, ReadEditApply)
{
    NewProject("fields.PRO");
    const QString both = SymbolFile("DF_BOTH.SYM", {"Pressure", "Flow"});
    const QString one = SymbolFile("DF_ONE.SYM", {"Pressure"});
    // -K2 is placed before -K1 on purpose: the grid is expected to list -K1 first, which shows
    // that its rows follow the names and not the order of placing.
    Place(one, "-K2", {"5"});
    Place(both, "-K1", {"7", "1"});
    TAutomationProject project(Application);
    TGridOptions options;
    options.ExportFunction = false;
    TValueGrid grid;
    BuildGrid(grid, ReadProjectRecords(project, options, TMyScope::ScopePage), options);
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Text(0, 1), "-K1");
    EXPECT_EQ(grid.Text(0, 2), "-K2");
    // Columns are looked up by header because fixed columns stand ahead of the data fields. A
    // result of 0 would be the name column, hence the check for more than 0.
    const int pressure = FindHeaderColumn(grid, "Pressure");
    const int flow = FindHeaderColumn(grid, "Flow");
    ASSERT_GT(pressure, 0);
    ASSERT_GT(flow, 0);
    EXPECT_EQ(grid.Text(pressure, 2), "5");
    // -K2 comes from the file without Flow, so its cell under that header is greyed, not just
    // empty.
    EXPECT_TRUE(grid.Cell(flow, 2).Greyed);

    std::vector<TMySymbols> records;
    ASSERT_EQ(GridToRecords(grid, options, records).Result, TTableRead::Ok);
    // The saved mark serves as a probe: a write to the document would clear it. Applying unedited
    // records must count 0 and leave it set.
    Document().Set_Saved(true);
    EXPECT_EQ(ApplyRecords(project, records, options, TMyScope::ScopePage, true), 0);
    EXPECT_TRUE(Document().Get_Saved());

    grid.Cell(pressure, 2).Text = "50";
    grid.Cell(flow, 1).Text = "10";
    ASSERT_EQ(GridToRecords(grid, options, records).Result, TTableRead::Ok);
    // One cell changed in each row, 5 to 50 and 1 to 10, gives a count of 2; values that stayed
    // the same are not counted.
    EXPECT_EQ(ApplyRecords(project, records, options, TMyScope::ScopePage, true), 2);
    EXPECT_FALSE(Document().Get_Saved());

    // Reads the document anew, since the grid already held the edited texts before they were
    // applied.
    BuildGrid(grid, ReadProjectRecords(project, options, TMyScope::ScopePage), options);
    EXPECT_EQ(grid.Text(pressure, 2), "50");
    EXPECT_EQ(grid.Text(flow, 1), "10");

    // The apply is one undo step.
    Document().Undo();
    // A single Undo has to bring both values back, 50 to 5 and 10 to 1.
    BuildGrid(grid, ReadProjectRecords(project, options, TMyScope::ScopePage), options);
    EXPECT_EQ(grid.Text(pressure, 2), "5");
    EXPECT_EQ(grid.Text(flow, 1), "1");
    // Symbol texts written inside the step go back with it too.
    const String type = project.Symbol(0, 0).TypeText;
    // Symbol (0, 0) is the first one placed, -K2, although the grid shows it in its second row.
    // Its type text and its field are written between the same begin and end, so one Undo must
    // revert both.
    project.BeginUndo();
    project.SetSymbolText(0, 0, TSymbolText::Type, "NEW-TYPE");
    project.SetFieldText(0, 0, 0, "70");
    project.EndUndo();
    EXPECT_EQ(project.Symbol(0, 0).TypeText, "NEW-TYPE");
    Document().Undo();
    EXPECT_EQ(project.Symbol(0, 0).TypeText, type);
    EXPECT_EQ(project.Symbol(0, 0).Fields[0].Text, "5");
}

TEST_F(ProgramProject, RenamedFieldsAreLoadedByTheProgram)
{
    NewProject("renamed.PRO");
    const QString file = SymbolFile("DF_REN.SYM", {"Pressure", "Flow"});
    // The rename happens on disk before the symbol is placed, so the program meets the new name
    // when it first loads the file.
    const TRenameReport report =
        RenameDataFields(CollectSymbolFiles(Symbols.Path()), {{"Pressure", "It's"}}, {});
    EXPECT_EQ(report.Changed, (std::vector<String>{file}));
    Place(file, "-K1", {"1", "2"});
    TAutomationProject project(Application);
    const TSymbolInfo symbol = project.Symbol(0, 0);
    ASSERT_EQ(symbol.Fields.size(), 2u);
    // The apostrophe is the hard case, because names stand between apostrophes in the file; it
    // must come back from the program as one character and leave the next field intact.
    EXPECT_EQ(symbol.Fields[0].Name, "It's");
    EXPECT_EQ(symbol.Fields[1].Name, "Flow");
}

TEST_F(ProgramProject, TheFormReadsAppliesExportsAndRenames)
{
    NewProject("form.PRO");
    const QString both = SymbolFile("DF_BOTH.SYM", {"Pressure", "Flow"});
    Place(both, "-K1", {"7", "1"});
    mrltest::TempDir home;
    // The program's list of defined data fields, as its options dialog would hold it.
    ASSERT_EQ(ByName("SetSymbolDataFields", oldapptest::Array({"Pressure", "Flow", "Unused"})),
              QVariant());
    QStringList told, failed;
    // The boxes capture these variables by reference, so changing them later alters the answer of
    // the next dialog.
    String fileAnswer;
    std::optional<bool> answer = true;
    TPIDModuleForm::SetBoxes(
        [&](const String& text) { told << text; }, [&](const String&) { return answer; },
        [&](bool) { return fileAnswer; }, [&](const String& text) { failed << text; });
    QStringList opened;
    TPIDModuleForm::SetFileOpener([&](const String& path) { opened << path; });
    {
        // The inner scope ends the form's life before the boxes are reset and the settings file is
        // read.
        TPIDModuleForm form(
            nullptr, Application, {home.Path(), home.Path(), Symbols.Path()}, [](int n) {
                // Stands in for the text table: each text is its number plus the placeholders the
                // form fills in, so a message shows which text was chosen and with what values.
                // Text 23 filled with 1 reads "T23 1".
                const QString args =
                    n == 37                                                              ? " %s %s"
                    : QList<int>{19, 21, 23, 24, 25, 40, 41, 42, 45, 58, 59}.contains(n) ? " %s"
                                                                                         : "";
                return QStringLiteral("T%1").arg(n) + args;
            });
        // Constructing the form is enough to create the settings file; no button has been pressed
        // yet.
        EXPECT_TRUE(QFile::exists(home.File("Velmora.ini")));
        form.ButtonSDFExecuteClick();
        ASSERT_EQ(form.Model().rowCount(), 1);
        const int flow = FindHeaderColumn(form.Model().Grid(), "Flow");
        ASSERT_GT(flow, 0);
        // The edit goes through the model as an editor's would and stays in the grid until it is
        // applied.
        ASSERT_TRUE(form.Model().setData(form.Model().index(0, flow), "11", Qt::EditRole));

        // A cancelled save dialog leaves no file and no message.
        form.ButtonExportToExcelClick();
        EXPECT_TRUE(told.isEmpty());
        fileAnswer = home.File("out.xlsx");
        form.ButtonExportToExcelClick();
        EXPECT_TRUE(QFile::exists(fileAnswer));
        EXPECT_EQ(told.size(), 1);

        Document().Set_Saved(true);
        form.ButtonApplyClick();
        ASSERT_EQ(told.size(), 2);
        // One value: the text of the singular.
        EXPECT_TRUE(told.back().contains("T23 1")) << told.back().toStdString();
        const auto symbol = [&] {
            return safe::IKvnSymbol(
                safe::IKvnSymbols(safe::IKvnPage(Document().Get_ActivePage()).Get_Symbols())
                    .Get_Item(0));
        };
        const auto flowValue = [&] {
            return safe::IKvnDatafield(safe::IKvnDatafields(symbol().Get_Datafields()).Get_Item(1))
                .Get_Text();
        };
        // Flow is the second field in the file, so it is item 1 of the symbol's list; the value is
        // read from the document, not from the grid.
        EXPECT_EQ(flowValue(), "11");
        // One Undo takes the apply back.
        Document().Undo();
        EXPECT_EQ(flowValue(), "1");

        // The three rows are the names defined in the program. Unused is listed although no symbol
        // file has it.
        ASSERT_EQ(form.RenameGrid()->rowCount(), 3);
        EXPECT_EQ(form.RenameGrid()->item(2, 0)->text(), "Unused");
        // Column 0 holds the present name, column 1 the new one and column 2 the pick-list cell.
        // Flow becomes Level, which touches a file, while Unused becomes Spare, which touches
        // none.
        form.RenameGrid()->item(1, 1)->setText("Level");
        form.RenameGrid()->item(2, 1)->setText("Spare");
        form.ButtonRenameDataFieldApplyClick();
        // Yes to the report: it lists the changed file and opens in the editor.
        ASSERT_EQ(opened, QStringList{home.File("ReportFromDLLModule.txt")});
        QFile report(opened[0]);
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        // Pins down the whole report: one changed file, numbered and with its path, then a blank
        // line and a count of 0 under the second heading.
        EXPECT_EQ(QString::fromUtf8(report.readAll()), "T24 1\n1   " + both + "\n\nT42 0\n");
        // A new name without a pick list gets an empty one in the settings folder.
        ASSERT_EQ(form.RenameGrid()->item(2, 2)->text(), "T56");
        form.OpenPickList(2);
        ASSERT_EQ(opened.size(), 2);
        EXPECT_TRUE(opened[1].startsWith(home.Path())) << opened[1].toStdString();
        QFile pick(opened[1]);
        ASSERT_TRUE(pick.open(QIODevice::ReadOnly));
        // The new pick list holds nothing but the two-byte mark FF FE, which tells a reader that
        // the text is UTF-16, low byte first.
        EXPECT_EQ(pick.readAll(), QByteArray("\xff\xfe"));
        QFile file(both);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains(".DField 'Level' 0 -8000"));
        // The running program holds the new names at once, the one no file had too.
        const QVariant names = ByName("GetSymbolDataFields");
        // The list may arrive as the program's own array value or as a plain list, so both forms
        // are unpacked before comparing.
        EXPECT_EQ(names.canConvert<KvnArrayValue>() ? names.value<KvnArrayValue>().Items
                                                    : names.toList(),
                  (QVariantList{"Pressure", "Level", "Spare"}));
        // The grid has been filled again after the rename: the new name now stands in the column
        // of present names.
        ASSERT_EQ(form.RenameGrid()->rowCount(), 3);
        EXPECT_EQ(form.RenameGrid()->item(1, 0)->text(), "Level");

        // A workbook that cannot be read is an error, not a piece of information.
        EXPECT_TRUE(failed.isEmpty()) << failed.join('\n').toStdString();
        // The count is kept so that the failure can be shown to go through the error box alone.
        const qsizetype toldBefore = told.size();
        home.Write("damaged.xlsx", "no workbook");
        fileAnswer = home.File("damaged.xlsx");
        // The source buttons are found by their text; T34 is the one that switches reading from
        // the project to a workbook.
        for (QRadioButton* source : form.findChildren<QRadioButton*>())
            if (source->text() == "T34")
                source->setChecked(true);
        form.ButtonSDFExecuteClick();
        ASSERT_EQ(failed.size(), 1);
        EXPECT_TRUE(failed[0].startsWith("T22\n" + fileAnswer)) << failed[0].toStdString();
        EXPECT_EQ(told.size(), toldBefore);
    }
    // The boxes are static and outlive the form. They hold references to locals of this test, so
    // they must be emptied before it returns; the fourth box is cleared through its default
    // argument.
    TPIDModuleForm::SetBoxes({}, {}, {});
    TPIDModuleForm::SetFileOpener({});
    TMemIniFile settings(home.File("Velmora.ini"));
    // With no shared file chosen, the setting names the program's own settings file.
    EXPECT_EQ(settings.ReadString("Settings", "GlobalPathInifile", ""), home.File("Velmora.ini"));
}

// A column without a saved width is as wide as what it shows: an article number reads whole.
TEST_F(ProgramProject, AColumnWithoutASavedWidthShowsItsTextsWhole)
{
    NewProject("widths.PRO");
    Place(SymbolFile("DF_W.SYM", {"Pressure"}), "-K1", {"7"});
    // An article number long enough to need more room than a short header would give it.
    const String article = QStringLiteral("CTR-K3-9A-24DC");
    safe::IKvnText(
        safe::IKvnSymbolTexts(
            safe::IKvnSymbol(
                safe::IKvnSymbols(safe::IKvnPage(Document().Get_ActivePage()).Get_Symbols())
                    .Get_Item(0))
                .Get_SymbolTexts())
            .Get_ArticleText())
        .Set_Text(article);
    mrltest::TempDir home;
    TPIDModuleForm form(nullptr, Application, {home.Path(), home.Path(), Symbols.Path()},
                        [](int n) { return QStringLiteral("T%1").arg(n); });
    form.ButtonSDFExecuteClick();
    ASSERT_EQ(form.Model().rowCount(), 1);
    const auto* view = form.findChild<QTableView*>("StringGridDFValues");
    ASSERT_TRUE(view);
    // The column is found by its content; -1 remains if the article never reached the grid, and
    // the check after the loop stops there.
    int column = -1;
    for (int c = 0; c < form.Model().columnCount(); ++c)
        if (form.Model().index(0, c).data().toString() == article)
            column = c;
    ASSERT_GE(column, 0);
    // The width is measured with the view's own font, so the test does not depend on a fixed
    // number of pixels.
    EXPECT_GE(view->columnWidth(column), view->fontMetrics().horizontalAdvance(article));
    EXPECT_GE(view->columnWidth(0), TValueGrid::DefaultColWidth) << "at least the default";
}

// A column the user drags is saved in its new place; read again, the grid's columns take the
// saved order, so the view shows the column there once and never moves it a second time.
TEST_F(ProgramProject, ADraggedColumnShowsInItsSavedPlaceWhenReadAgain)
{
    NewProject("drag.PRO");
    Place(SymbolFile("DF_DRAG.SYM", {"Pressure", "Flow"}), "-K1", {"7", "1"});
    mrltest::TempDir home;
    QStringList told;
    TPIDModuleForm::SetBoxes([&](const String& text) { told << text; },
                             [](const String&) { return std::optional<bool>(true); },
                             [](bool) { return String(); });
    {
        TPIDModuleForm form(nullptr, Application, {home.Path(), home.Path(), Symbols.Path()},
                            [](int n) { return QStringLiteral("T%1").arg(n); });
        form.ButtonSDFExecuteClick();
        QHeaderView* header = form.View()->horizontalHeader();
        // Lists the headers from left to right as the user sees them. A header view keeps the
        // visual order apart from the model's column order, so each visual place is translated
        // first.
        const auto shown = [&] {
            QStringList names;
            for (int visual = 0; visual < header->count(); ++visual)
                names << form.Model()
                             .headerData(header->logicalIndex(visual), Qt::Horizontal,
                                         Qt::DisplayRole)
                             .toString();
            return names;
        };
        QStringList order = shown();
        ASSERT_GE(order.size(), 5);
        // Moves the section as a drag would: the third column goes to the far right and the others
        // close up.
        header->moveSection(2, int(order.size()) - 1);
        // Applies the same move to the expected list, so the comparison needs no fixed column
        // names.
        order.move(2, order.size() - 1);
        ASSERT_EQ(shown(), order);
        form.ButtonSDFExecuteClick();
        // If the view kept its own shift on top of the grid's new column order, the move would
        // count twice and the two lists would differ.
        EXPECT_EQ(shown(), order);
    }
    TPIDModuleForm::SetBoxes({}, {}, {});
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
}

TEST_F(ProgramProject, TheOrderTabReordersTheSelectedFiles)
{
    NewProject("order.PRO");
    const QString a = SymbolFile("DF_A.SYM", {"Pressure", "Flow", "Level"});
    const QString b = SymbolFile("DF_B.SYM", {"Pressure", "Flow", "Level"});
    // A file with a single data field has no order to change, so only two of the three files are
    // listed.
    SymbolFile("DF_ONE.SYM", {"Pressure"});
    mrltest::TempDir home;
    QStringList told;
    TPIDModuleForm::SetBoxes([&](const String& text) { told << text; },
                             [](const String&) { return std::optional<bool>(false); }, {});
    {
        TPIDModuleForm form(nullptr, Application, {home.Path(), home.Path(), Symbols.Path()},
                            [](int n) { return QStringLiteral("T%1").arg(n); });
        form.FillSymbolFiles(Symbols.Path());
        ASSERT_EQ(form.SymbolFileList()->count(), 2);
        form.SymbolFileList()->selectAll();
        form.SelectSymbolFiles();
        // Both selected files have the same fields in the same order, the case in which a common
        // list can be shown and edited.
        EXPECT_EQ(form.SelectedLabel()->text(), "T78");
        ASSERT_EQ(form.FieldList()->count(), 3);
        form.FieldList()->setCurrentRow(0);
        // Pressure goes from row 0 to row 1, leaving Flow, Pressure, Level.
        form.MoveField(1);
        EXPECT_EQ(form.FieldList()->item(1)->text(), "Pressure");

        // Dragged with the mouse: onto another item, onto itself, below the last one.
        form.show();
        // The items need a laid-out, visible list before their rectangles can be used as mouse
        // positions, so the form is shown and the order tab brought to the front.
        form.Tabs()->setCurrentIndex(2);
        QListWidget* list = form.FieldList();
        // Sends press and release straight to the list's viewport, without a move in between: the
        // item under the press is dragged to wherever the button is let go.
        const auto drag = [&](int from, QPoint to) {
            QWidget* area = list->viewport();
            const QPoint press = list->visualItemRect(list->item(from)).center();
            QMouseEvent down(QEvent::MouseButtonPress, QPointF(press),
                             QPointF(area->mapToGlobal(press)), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier);
            QCoreApplication::sendEvent(area, &down);
            QMouseEvent up(QEvent::MouseButtonRelease, QPointF(to), QPointF(area->mapToGlobal(to)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &up);
        };
        const auto names = [&] {
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown << list->item(i)->text();
            return shown;
        };
        const auto at = [&](int row) { return list->visualItemRect(list->item(row)).center(); };
        // Level, in row 2, is dropped on row 0 and takes its place; the others move down.
        drag(2, at(0));
        EXPECT_EQ(names(), QStringList({"Level", "Flow", "Pressure"}));
        // Released over the item it was pressed on, the drag is a plain click and changes nothing.
        drag(1, at(1));
        EXPECT_EQ(names(), QStringList({"Level", "Flow", "Pressure"}));
        // Near the lower edge lies no item, which means below the last: Level goes from the top to
        // the end.
        drag(0, QPoint(4, list->viewport()->height() - 2));
        EXPECT_EQ(names(), QStringList({"Flow", "Pressure", "Level"}));
        form.ButtonDFSequenceApplyClick();
        ASSERT_EQ(told.size(), 1);
        // Both files are reported in one message, a line for each, after a single press of the
        // button.
        EXPECT_EQ(told[0], "T49 DF_A.SYM\nT49 DF_B.SYM");
    }
    TPIDModuleForm::SetBoxes({}, {}, {});
    // Reads the files from disk, since the list in the form shows the order whether or not it was
    // written.
    for (const QString& file : {a, b}) {
        const std::optional<TTextLines> text = ReadTextLines(file);
        ASSERT_TRUE(text);
        std::vector<String> names;
        for (const String& line : text->Lines)
            if (const auto name = DataFieldName(line))
                names.push_back(*name);
        EXPECT_EQ(names, (std::vector<String>{"Flow", "Pressure", "Level"}));
    }
    // The program loads the reordered fields.
    Place(a, "-K1", {"1", "2", "3"});
    TAutomationProject project(Application);
    const TSymbolInfo symbol = project.Symbol(0, 0);
    ASSERT_EQ(symbol.Fields.size(), 3u);
    // The symbol is placed only after the files were rewritten, so its first field shows the order
    // that was applied.
    EXPECT_EQ(symbol.Fields[0].Name, "Flow");
}

} // namespace

// The P&ID edition's settings tab: the shared layout file with its warning, the administrator
// password that unlocks column moving, and the symbol filter kept on closing; a double click on
// a row read from the project selects its symbol; the window reopens where it was left.
TEST_F(ProgramProject, TheSettingsTabOfTheEditionWithPipes)
{
    // The edition is a setting of the whole process, so the old value is kept for the end. The new
    // one is set before the form is built, because the fourth tab depends on it.
    const int oem = OemType();
    SetOemType(1);
    NewProject("pid.PRO");
    Place(SymbolFile("DF_P.SYM", {"Pressure"}), "-V1", {"4"});
    mrltest::TempDir home;
    const QString ini = home.File("Velmora.ini");
    QStringList told;
    QString picked;
    TPIDModuleForm::SetBoxes([&](const String& text) { told << text; },
                             [](const String&) { return std::optional<bool>(true); },
                             [&](bool) { return picked; });
    const auto texts = [](int n) { return QStringLiteral("T%1").arg(n); };
    {
        TPIDModuleForm form(nullptr, Application, {home.Path(), home.Path(), Symbols.Path()},
                            texts);
        ASSERT_TRUE(form.IsDRAVO());
        ASSERT_EQ(form.Tabs()->count(), 4);
        // The starting position is the reference for the later move, so no screen coordinates need
        // to be assumed.
        const QPoint designed = form.pos();
        // The shared file is the own one.
        EXPECT_EQ(form.SharedPathEdit()->text(), ini);
        EXPECT_TRUE(form.FileMissingLabel()->isHidden());
        picked = home.File("missing.ini");
        // The dialog's answer is taken over even though no such file exists; the form warns beside
        // the path and in the look-up label instead of refusing it.
        form.ButtonBrowseSharedIniClick();
        EXPECT_EQ(form.SharedPathEdit()->text(), picked);
        EXPECT_FALSE(form.FileMissingLabel()->isHidden());
        EXPECT_EQ(form.LookUpLabel()->text(), "T86");
        EXPECT_EQ(form.LookUpLabel()->toolTip(), picked);
        // Typing a valid path back must clear both warnings without a button press.
        form.SharedPathEdit()->setText(ini);
        EXPECT_TRUE(form.FileMissingLabel()->isHidden());
        EXPECT_TRUE(form.LookUpLabel()->text().isEmpty());
        // No password is configured: nothing unlocks the group.
        EXPECT_FALSE(form.PasswordEdit()->isEnabled());
        EXPECT_FALSE(form.AdminGroup()->isEnabled());
        EXPECT_FALSE(form.ColumnsMovable());
        form.OnlyPhysicalBox()->setChecked(true);
        // Moves the window away from where it would open by itself, so a restored position can be
        // told from a default one.
        form.move(designed + QPoint(40, 30));
    }
    // Opened only after the form is gone, when its settings have reached the file, and with the
    // encoding named because the file is UTF-16.
    TMemIniFile written(ini, TIniEncoding::Utf16LE);
    EXPECT_EQ(written.ReadString("Settings", "GlobalPathInifile", ""), ini);
    EXPECT_TRUE(written.ReadBool("Settings", "OnlyPhysical", false));
    const int left = written.ReadInteger("PIDModuleForm", "Left", -1);
    EXPECT_GE(left, 0);
    written.WriteString("Settings", "AdminPasswordSalt", "pepper");
    // Only a salt and a hash made from salt and password are stored. They are put in while no form
    // is open, so the next one finds a password configured when it starts.
    written.WriteString("Settings", "AdminPasswordHash", AdminPasswordHashOf("pepper", "s3cret"));
    written.UpdateFile();
    {
        TPIDModuleForm form(nullptr, Application, {home.Path(), home.Path(), Symbols.Path()},
                            texts);
        EXPECT_EQ(form.x(), left);
        EXPECT_TRUE(form.OnlyPhysicalBox()->isChecked());
        ASSERT_TRUE(form.PasswordEdit()->isEnabled());
        const QHeaderView* header = form.View()->horizontalHeader();
        // The three tries run on one form. The wrong word leaves the group locked, the right one
        // unlocks it, and the same word in capitals locks it again, so a failed check also takes
        // back an earlier success.
        for (const auto& [password, unlocked] : std::vector<std::pair<QString, bool>>{
                 {"wrong", false}, {"s3cret", true}, {"S3CRET", false}}) {
            form.PasswordEdit()->setText(password);
            form.ButtonPasswordCheckClick();
            EXPECT_EQ(form.AdminGroup()->isEnabled(), unlocked) << password.toStdString();
        }
        // The last try left the group locked, so it is unlocked again before the column settings
        // are used.
        form.PasswordEdit()->setText("s3cret");
        form.ButtonPasswordCheckClick();
        form.AllowColumnMoveBox()->setChecked(true);
        EXPECT_TRUE(form.ColumnsMovable());
        // Permission reaches the header at once: ticking the box makes its sections movable, and
        // clearing it below fixes them again.
        EXPECT_TRUE(header->sectionsMovable());
        EXPECT_FALSE(form.ColumnOrderButton()->isHidden());
        form.AllowColumnMoveBox()->setChecked(false);
        EXPECT_FALSE(header->sectionsMovable());

        // The filter was kept from the first form; it is switched off so that it has no say in how
        // many rows are read.
        form.OnlyPhysicalBox()->setChecked(false);
        form.ButtonSDFExecuteClick();
        ASSERT_EQ(form.Model().rowCount(), 1);
        // The locked first column stays in view over the grid: a view of column 0 alone.
        form.FirstColumnLockedBox()->setChecked(true);
        // The locked column is a second table view inside the first one, found by its object name.
        // It hides every column but the name, and releasing the lock removes it altogether.
        const auto* frozen = form.View()->findChild<QTableView*>("FrozenFirstColumn");
        ASSERT_NE(frozen, nullptr);
        EXPECT_FALSE(frozen->isColumnHidden(0));
        EXPECT_TRUE(frozen->isColumnHidden(1));
        form.FirstColumnLockedBox()->setChecked(false);
        EXPECT_EQ(form.View()->findChild<QTableView*>("FrozenFirstColumn"), nullptr);
        // The selection is emptied first, so the one symbol found afterwards can only come from
        // the call on the row.
        safe::IKvnSelectStatus(Document().Get_SelectStatus()).Clear();
        form.ShowSymbolOfRow(0);
        const safe::IKvnSelectionArea area(
            safe::IKvnSelectStatus(Document().Get_SelectStatus()).Get_CurArea());
        ASSERT_EQ(safe::IKvnSymbols(area.Get_Symbols()).Get_Count(), 1);
        EXPECT_EQ(safe::IKvnSymbol(safe::IKvnSymbols(area.Get_Symbols()).Get_Item(0)).Get_Name(),
                  "-V1");
    }
    TPIDModuleForm::SetBoxes({}, {}, {});
    // The old edition is put back, since tests that follow in the same process would otherwise run
    // under this one.
    SetOemType(oem);
    EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
}
