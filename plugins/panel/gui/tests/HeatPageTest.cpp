// The power-dissipation page on the form over a kit whose SQLite module database carries heat
// values: its labels, warning and grids, the developer's controls, the grid's dump, and its
// print read back from PDF (a file, and two jobs through a private cups-pdf queue).

#include "plugins/panel/gui/HeatPage.h"
#include "plugins/panel/core/tests/PanelTestSupport.h"
#include "plugins/panel/gui/FormTessaro.h"
#include "plugins/panel/gui/HeatPrint.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/tests/FolderHost.h"

#include "platform/print/PrinterUtils.h"
#include "platform/print/tests/CupsTestSupport.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/shell/PluginLanguage.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace panel;
using paneltest::Column;
using paneltest::TModuleRow;

namespace {

// Returns the standard output only. A tool that cannot be started or does not finish in time fails
// the test here, but the caller still gets a string; ASSERT macros cannot be used in a function
// that returns a value.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(mrltest::WaitLimitMs)) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the number behind "Pages:" in the tool's report; mid(6) skips those six characters.
// Without such a line the result is -1, which no expected page count equals.
int PdfPages(const QString& file)
{
    const QString info = RunTool("pdfinfo", {file});
    for (const QString& line : info.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The form over a kit with breakers and a panel that carry heat values; modules are placed
// into the project directly, as a read project file places them.
struct THeatPageFixture {
    THeatPageFixture()
        : Kit(Dir.Path(), paneltest::MappedWeight(),
              {TModuleRow("P1", "Maker", "PANEL", "0", "Enclosure", "BOX1"),
               TModuleRow("M1", "Maker", "MCB", "16", "Breaker 16", "B16"),
               TModuleRow("M2", "Maker", "MCB", "10", "Breaker 10", "B10")})
    {
        // The heat values go into the module database before the form is created, so it starts on
        // a complete kit. Tests that call Set later do so before the page calculates.
        Set("P1", TFieldRole::SymbolSize, "800X600X250");
        Set("P1", TFieldRole::PowerPanel, "60");
        for (const char* m : {"M1", "M2"}) {
            Set(m, TFieldRole::RefTemp, "30");
            Set(m, TFieldRole::PowerModule, "2");
            Set(m, TFieldRole::PowerModuleConst, "10");
        }
        // Only M1 gets a maximum temperature, so a warning about too much heat can name only its
        // type, B16.
        Set("M1", TFieldRole::ModulMaxTemp, "45");
        Dir.Write("program/TsrTecData.txt", "UK_Norm: EN 61439-1\r\n");
        Host.System = Kit.System;
        Host.Work = Kit.Work;
        // The dialog hooks are static and shared by the whole program. They capture this fixture,
        // so only one fixture may be alive at a time and the destructor has to clear them.
        TPanelDialogs::SetMessage([this](const String&, const String& text) { Said << text; });
        // Works as a queue: a test appends the names it wants the file dialog to return. An empty
        // queue gives an empty name, the same as a cancelled dialog.
        TPanelDialogs::SetFileName([this](bool, const String&, const String&, const String&) {
            return FileNames.isEmpty() ? String() : FileNames.takeFirst();
        });
        TFormTessaroArgs args;
        args.Host = &Host;
        args.Text = paneltest::KitText;
        args.LanguageStr = "UK_";
        Form = std::make_unique<TFormTessaro>(args);
        Form->show();
        Page = Form->HeatPage();
    }
    ~THeatPageFixture()
    {
        // The form goes first, while the host and the dialog hooks it may use still exist. Only
        // then are the hooks removed, as they point into this object.
        Form.reset();
        TPanelDialogs::SetMessage(nullptr);
        TPanelDialogs::SetFileName(nullptr);
    }
    void Set(const QString& ean, TFieldRole role, const QString& value)
    {
        paneltest::SetModuleField(Kit.Database, ean, role, value);
    }
    // Adds one panel and alternates the modules: even indexes are M1 with 16 A, odd ones M2 with
    // 10 A. The last figure of the phase string runs 1, 2, 3 and starts again, so three modules
    // put 16, 10 and 16 A on three different phases. Unplaced modules stay previews, which the
    // page refuses to calculate.
    void Populate(int modules, bool placed = true)
    {
        TPanelProject& p = Form->Project();
        auto panel = std::make_unique<TMyPanel>();
        panel->FEan = "P1";
        panel->FModulesPossibleInPanel = 24;
        p.Panels.push_back(std::move(panel));
        for (int i = 0; i < modules; ++i) {
            TItemData::TArgs a;
            a.Handle = i + 1;
            a.Article = i % 2 ? "M2" : "M1";
            a.Amps = i % 2 ? "10" : "16";
            a.PhaseStr = QString("1*1**%1").arg(i % 3 + 1);
            a.PlaceStatus = placed ? TPlaceStatus::ps_Panel : TPlaceStatus::ps_Preview;
            p.Tree.AddChild(0, std::make_unique<TItemData>(a));
        }
    }
    // Changing the tab is what starts the calculation in these tests, so project and database must
    // be filled before.
    void ShowPage()
    {
        auto* tabs = Child<QTabWidget>("PageControl");
        tabs->setCurrentWidget(Child<QWidget>("TabSheetPowerDissipation"));
    }
    // Both options are needed for the developer's view. ApplyOptions then brings the changed
    // options onto controls that already exist.
    void Developer()
    {
        Form->Options()->SpecialUserRights = true;
        Form->Options()->SystemDataWithPrintOptions = true;
        Page->ApplyOptions();
    }
    // Finds a control by object name and type; if either does not match, findChild returns null.
    template <class W> W* Child(const char* name)
    {
        return Form->findChild<W*>(QString::fromLatin1(name));
    }
    QString Label(const char* name) { return Child<QLabel>(name)->text(); }
    QString Cell(int row, int col)
    {
        const QTableWidgetItem* item = Child<QTableWidget>("StringGridHeat")->item(row, col);
        // A cell that never got an item reads as empty text.
        return item ? item->text() : QString();
    }

    // The order of the members counts: the folder must exist before the kit is written into it,
    // and the form comes after the host it uses. Members are destroyed in the opposite order.
    mrltest::TempDir Dir;
    paneltest::TKit Kit;
    paneltest::TFolderHost Host;
    QStringList Said;
    QStringList FileNames;
    std::unique_ptr<TFormTessaro> Form;
    // Owned by the form and valid only as long as the form lives.
    THeatPage* Page = nullptr;
};

} // namespace

TEST(HeatPage, ShowsResultsWarningAndGrid)
{
    THeatPageFixture f;
    ASSERT_TRUE(f.Form->Options());
    f.Populate(3);
    // Off its tab the page calculates only when forced, as the generated pages ask.
    f.Page->CalculateHeat(false);
    EXPECT_FALSE(f.Page->HeatResultsShown());
    f.Page->CalculateHeat(true);
    EXPECT_TRUE(f.Page->HeatResultsShown());
    // The header, the feeder and three modules make five rows.
    EXPECT_EQ(f.Child<QTableWidget>("StringGridHeat")->rowCount(), 5);
    f.ShowPage();
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();
    EXPECT_TRUE(f.Form->isEnabled());
    EXPECT_TRUE(f.Page->HeatResultsShown());
    EXPECT_TRUE(f.Child<QLabel>("LabelCantShowHeatCalculation")->isHidden());
    EXPECT_EQ(f.Child<QComboBox>("ComboBoxAmbientTemp")->currentText(), "20 \u00B0C");
    EXPECT_EQ(f.Child<QComboBox>("ComboBoxInternalWiresLoss")->currentText(), "30%");
    const THeatResult& r = f.Page->LastResult();
    EXPECT_EQ(f.Label("LabelPanelsCalculatedBy"),
              paneltest::KitText(413) + FloatToTrimmedStr(r.Temperature, 2) + " \u00B0C");
    // The wires' share of 30% is added to the calculated loss, hence the factor 1.3: a loss of 100
    // W would be shown as 130 W.
    EXPECT_EQ(f.Label("LabelTotalDissipation"),
              paneltest::KitText(418) + FloatToTrimmedStr(r.PowerLoss * 1.3, 2) + " W");
    EXPECT_EQ(f.Label("LabelWarning"), paneltest::KitText(70));
    QTableWidget* grid = f.Child<QTableWidget>("StringGridHeat");
    EXPECT_EQ(grid->columnCount(), 9);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(f.Cell(1, 1), paneltest::KitText(409));
    EXPECT_EQ(f.Cell(2, 1), "B16");
    // Ends the test if rows are missing, since item() would return null below and be dereferenced.
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->item(2, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(grid->columnWidth(2), 105);

    // Warmer air than the breaker's 45 degrees: the warning names its type.
    f.Child<QComboBox>("ComboBoxAmbientTemp")->setCurrentIndex(8);
    EXPECT_TRUE(f.Form->ProjectModified());
    EXPECT_EQ(f.Form->Project().Options.AmbientTemp, 8);
    EXPECT_TRUE(f.Label("LabelCalculatedInternalTemp")
                    .startsWith(paneltest::KitText(68) + paneltest::KitText(414) + "(40 + "));
    EXPECT_EQ(f.Label("LabelWarning"), paneltest::KitText(69) + paneltest::KitText(502) +
                                           " = 'B16' has a max. temperature of 45.0 \u00B0C");

    // Advanced information adds the derated and line currents and mirrors the export option.
    f.Child<QCheckBox>("CheckBoxAdvGrid")->click();
    EXPECT_TRUE(f.Child<QCheckBox>("CheckBoxUseAdvHeatOption")->isChecked());
    EXPECT_EQ(grid->columnCount(), 15);
    EXPECT_EQ(f.Cell(0, 6), paneltest::KitText(47) + "1");

    // The status bar shows the feeder's line currents.
    f.Page->CalculateAmps("");
    // The first module puts its 16 A on phase 1 and the second its 10 A on phase 2.
    EXPECT_EQ(f.Child<QLabel>("StatusBarHintPanel1")->text(), paneltest::KitText(47) + "1: 16 A");
    EXPECT_EQ(f.Child<QLabel>("StatusBarHintPanel2")->text(), paneltest::KitText(47) + "2: 10 A");
}

TEST(HeatPage, TheSampleProjectOnTheShippedKit)
{
    mrltest::TempDir work;
    paneltest::TFolderHost host;
    // The folder ends with a slash because file names are simply appended to it.
    host.System = qEnvironmentVariable("MRL_PROGRAM_DIR") + "/";
    host.Work = work.Path() + "/";
    QStringList said;
    TPanelDialogs::SetMessage([&](const String&, const String& text) { said << text; });
    TFormTessaroArgs args;
    args.Host = &host;
    args.Text = paneltest::KitText;
    args.LanguageStr = "UK_";
    TFormTessaro form(args);
    form.show();
    // The dialogs are already redirected here, so a complaint while loading lands in the list and
    // does not wait for a user.
    form.LoadPanelFile(host.System + "Samples/Distribution.TSRP");
    ASSERT_TRUE(said.isEmpty()) << said.join('|').toStdString();
    auto* tabs = form.findChild<QTabWidget*>("PageControl");
    tabs->setCurrentWidget(form.findChild<QWidget*>("TabSheetPowerDissipation"));
    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
    // The project's choices come into the boxes.
    EXPECT_EQ(form.findChild<QComboBox*>("ComboBoxAmbientTemp")->currentText(), "0 \u00B0C");
    EXPECT_TRUE(form.HeatPage()->HeatResultsShown());
    // Filling the boxes from the project must not count as a change, although a choice made by
    // hand does.
    EXPECT_FALSE(form.ProjectModified());
    auto* grid = form.findChild<QTableWidget*>("StringGridHeat");
    EXPECT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->item(2, 1)->text(), "RCD40");
    EXPECT_EQ(form.findChild<QLabel*>("LabelWarning")->text(), paneltest::KitText(70));
    // The hook refers to the local list, so it must be gone before the list is.
    TPanelDialogs::SetMessage(nullptr);
}

TEST(HeatPage, EarlyEndsLeaveTheLabelsBareAndTheFormFree)
{
    {
        THeatPageFixture f;
        // Modules that are only previews stop the calculation. The page explains this in its
        // label, and printing is refused with a message of its own.
        f.Populate(2, false);
        f.ShowPage();
        EXPECT_EQ(f.Label("LabelCantShowHeatCalculation"), paneltest::KitText(421));
        EXPECT_FALSE(f.Child<QLabel>("LabelCantShowHeatCalculation")->isHidden());
        EXPECT_FALSE(f.Child<QTableWidget>("StringGridHeat")->isEnabled());
        EXPECT_FALSE(f.Page->HeatResultsShown());
        EXPECT_TRUE(f.Form->isEnabled());
        f.Page->ButtonPrintClick();
        EXPECT_EQ(f.Said, QStringList{paneltest::KitText(420)});
    }
    {
        THeatPageFixture f;
        // A zero in the panel's dimensions is reported once. The form must be enabled again and
        // the wait cursor taken back, even though the calculation ends early.
        f.Set("P1", TFieldRole::SymbolSize, "800X0X250");
        f.Populate(2);
        f.ShowPage();
        ASSERT_EQ(f.Said.size(), 1);
        EXPECT_TRUE(f.Said[0].startsWith(paneltest::KitText(329))) << f.Said[0].toStdString();
        EXPECT_FALSE(f.Page->HeatResultsShown());
        EXPECT_TRUE(f.Form->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    {
        // A module without a reference temperature: the next calculation says why it stops.
        THeatPageFixture f;
        f.Set("M2", TFieldRole::RefTemp, "");
        f.Populate(2);
        f.ShowPage();
        EXPECT_FALSE(f.Page->CanCalculateHeat());
        // Another choice in the box starts a new calculation. The first one only noted that it
        // could not go on; this one shows the reason.
        f.Child<QComboBox>("ComboBoxInternalWiresLoss")->setCurrentIndex(3);
        EXPECT_EQ(f.Label("LabelCantShowHeatCalculation"), paneltest::KitText(426));
        EXPECT_EQ(f.Label("LabelCantShowHeatCalculationNext"),
                  "Run 'Check database' to correct this error..");
        EXPECT_FALSE(f.Page->HeatResultsShown());
    }
}

TEST(HeatPage, DeveloperControls)
{
    THeatPageFixture f;
    f.Populate(3);
    QTableWidget* grid = f.Child<QTableWidget>("StringGridHeat");
    // Sends a mouse move to the grid's viewport, which is where a table receives its mouse events.
    // The two extra pixels put the pointer inside the cell and off its border.
    const auto move = [&](int row, int col) {
        const QPoint at(grid->columnViewportPosition(col) + 2, grid->rowViewportPosition(row) + 2);
        QMouseEvent e(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &e);
    };
    f.ShowPage();
    EXPECT_FALSE(f.Child<QPushButton>("ButtonSwapGrids")->isVisibleTo(f.Form.get()));
    EXPECT_FALSE(f.Child<QCheckBox>("CheckBoxDBView")->isVisibleTo(f.Form.get()));
    // Without the developer's rights the same move must leave the tool tip empty.
    move(2, 1);
    EXPECT_TRUE(grid->toolTip().isEmpty());

    f.Developer();
    EXPECT_TRUE(f.Child<QPushButton>("ButtonSaveGrid")->isVisibleTo(f.Form.get()));
    f.Child<QCheckBox>("CheckBoxDBView")->click();
    EXPECT_EQ(grid->columnCount(), 21);
    EXPECT_EQ(grid->property("Tag").toInt(), 9);
    // The reference and maximum temperature of M1, 30 and 45, as the fixture wrote them to the
    // database.
    EXPECT_EQ(f.Cell(2, 11), "30/45");
    move(2, 1);
    EXPECT_EQ(grid->toolTip(), "B16");
    // Row 3 is the second module, an M2, and column 2 gives its description.
    move(3, 2);
    EXPECT_EQ(grid->toolTip(), "Breaker 10");

    // The phase-current grid takes the other's place.
    QTableWidget* phases = f.Child<QTableWidget>("StringGridCalCHeatTemp");
    EXPECT_EQ(phases->columnCount(), 5);
    // Compared with the engine's own figure, so the test needs no fixed current and still notices
    // a cell filled from the wrong value.
    EXPECT_EQ(phases->item(7, 1)->text(), FloatToStr(f.Page->Engine().HeatAr[0].TempL1IeTot));
    f.Child<QPushButton>("ButtonSwapGrids")->click();
    EXPECT_TRUE(grid->isHidden());
    EXPECT_FALSE(phases->isHidden());
    f.Child<QPushButton>("ButtonSwapGrids")->click();
    EXPECT_FALSE(grid->isHidden());

    // The dump: one line per column.
    const QString file = f.Dir.File("grid.txt");
    f.FileNames << file;
    f.Child<QPushButton>("ButtonSaveGrid")->click();
    QFile dump(file);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(dump.readAll()).split("\r\n");
    // The 21 columns give 21 lines; the line end behind the last one leaves an empty string when
    // the text is split, so 22.
    EXPECT_EQ(lines.size(), 22);
    // Column 1 from top to bottom: its header, the feeder, then the types of the three modules in
    // turn.
    EXPECT_EQ(lines[1], paneltest::KitText(502) + ";" + paneltest::KitText(409) + ";B16;B10;B16;");
    // A cancelled dialog writes nothing.
    f.Child<QPushButton>("ButtonSaveGrid")->click();

    // A double click with Ctrl on the total shows how many runs the last calculation took.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                    Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(f.Child<QLabel>("LabelTotalDissipation"), &dbl);
    EXPECT_EQ(f.Said.last(), "Runs i = " + QString::number(f.Page->LastResult().Runs));
}

TEST(HeatPagePrint, RowsTitlesAndFootersOnPdf)
{
    // 118 modules: with the header and the feeder 120 rows, 45 a page.
    THeatPageFixture f;
    f.Populate(118);
    f.Developer();
    f.ShowPage();
    ASSERT_EQ(f.Child<QTableWidget>("StringGridHeat")->rowCount(), 120);
    // One printer object is shared by the program, so the test has to put back at its end what it
    // changes here.
    QPrinter& printer = CurrentPrinter();
    const QString pdf = f.Dir.File("heat.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // A fixed page size without margins keeps the rows per page the same on every machine,
    // whatever printer is installed.
    printer.setPageSize(QPageSize(QSizeF(193, 280), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    f.Page->ButtonPrintClick();
    EXPECT_EQ(f.Said.last(), paneltest::KitText(406));
    EXPECT_EQ(PdfPages(pdf), 3);
    const QString text = RunTool("pdftotext", {"-layout", pdf, "-"});
    const QStringList pages = text.split('\f');
    // pdftotext ends each page with a form feed, so the split may leave an empty part behind the
    // third page.
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(pages[p].contains(paneltest::KitText(402))) << p;
        EXPECT_TRUE(pages[p].contains(paneltest::KitText(413)))
            << p << pages[p].left(900).toStdString();
        EXPECT_TRUE(pages[p].contains(QString("Side: %1 of 3").arg(p + 1))) << p;
        EXPECT_TRUE(pages[p].contains("SimpleView")) << p;
    }
    EXPECT_TRUE(pages[0].contains(paneltest::KitText(409)));
    // The second page starts with row 45: module 44.
    EXPECT_TRUE(pages[1].contains(QRegularExpression("\\n\\s*44\\s+B10")))
        << pages[1].toStdString();

    // A printer that cannot start the job: told with its name, nothing claimed printed.
    printer.setOutputFileName(f.Dir.File("missing/folder/heat.pdf"));
    f.Said.clear();
    f.Page->ButtonPrintClick();
    // Exactly one message: the text that reports a finished print must not follow the failure.
    ASSERT_EQ(f.Said.size(), 1);
    EXPECT_TRUE(f.Said[0].startsWith("The printer ")) << f.Said[0].toStdString();
    // Back to no file and the native format, or later prints in the same process would still go to
    // the file.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
}

TEST(HeatPagePrint, DatabaseViewPrintsTwoJobsOnTheQueue)
{
    printtest::TPrivateCups cups;
    // Without a usable print queue the test is skipped, not failed.
    if (!cups.SkipReason().isEmpty())
        GTEST_SKIP() << cups.SkipReason().toStdString();
    THeatPageFixture f;
    f.Populate(118);
    f.Developer();
    f.ShowPage();
    f.Child<QCheckBox>("CheckBoxDBView")->click();
    ASSERT_TRUE(cups.MakeCurrent());
    f.Page->ButtonPrintClick();
    EXPECT_EQ(f.Said.last(), paneltest::KitText(406));
    // Both jobs reach the queue's folder.
    ASSERT_FALSE(cups.WaitForPdf().isEmpty()) << cups.FailReason.toStdString();
    // Sorting by time puts the newest first; reversed, the files come in the order they were
    // written.
    const QStringList pdfs =
        QDir(cups.Out()).entryList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed);
    ASSERT_EQ(pdfs.size(), 2);
    QString all;
    for (const QString& name : pdfs) {
        const QString file = QDir(cups.Out()).filePath(name);
        const int pages = PdfPages(file);
        EXPECT_GE(pages, 1);
        all += RunTool("pdftotext", {"-layout", file, "-"});
    }
    // Every printed page carries one "Side: " in its footer, so this counts the pages of both jobs
    // together.
    const int count = all.count("Side: ");
    ASSERT_GE(count, 2);
    // The numbering runs on through both jobs and the total covers both. With three pages in each,
    // the second job would start at "Side: 4 of 6".
    for (int s = 1; s <= count; ++s)
        EXPECT_TRUE(all.contains(QString("Side: %1 of %2").arg(s).arg(count))) << s;
    EXPECT_EQ(count % 2, 0);
    EXPECT_TRUE(all.contains("DBView=ON"));
    // The second job's header holds the database columns in lower case.
    EXPECT_TRUE(all.contains(Column(TFieldRole::Amps).toLower()));
}

TEST(HeatPagePrint, LayoutFigures)
{
    EXPECT_EQ(HeatPrintRowsPerPage(1930), 45);
    // 120 rows at 45 a page are 2.67 pages, rounded up to 3. Exactly 90 rows give 2 without an
    // empty page behind them, and zero rows per page gives 0 instead of a division by zero.
    EXPECT_EQ(HeatPrintPageCount(120, 45), 3);
    EXPECT_EQ(HeatPrintPageCount(90, 45), 2);
    EXPECT_EQ(HeatPrintPageCount(10, 0), 0);
    THeatPrintJob job;
    job.Foot = "file";
    job.DBView = true;
    job.AdvGrid = true;
    const String foot = HeatPrintFooter(job, 4, 6, paneltest::KitText);
    EXPECT_TRUE(foot.startsWith("file        AdvView        DBView=ON        "));
    EXPECT_TRUE(foot.endsWith("                Side: 4 of 6"));
    job.PhaseGridVisible = true;
    // While the phase grid is shown, the marks for the advanced and database views are left out
    // although both flags are still set, and the date follows directly behind the file name.
    EXPECT_TRUE(HeatPrintFooter(job, 1, 1, paneltest::KitText)
                    .startsWith("file        " +
                                QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)));
}

namespace {

// A generated document's pages as ChooseHeatPage walks them.
struct TPages final : IHeatPageDocument {
    struct TPage {
        String Title;
        int Right;
    };
    std::vector<TPage> Pages;
    int PageCount() override { return static_cast<int>(Pages.size()); }
    String PageTitle(int i) override { return Pages[i].Title; }
    void SetPageTitle(int i, const String& t) override { Pages[i].Title = t; }
    int PageRight(int i) override { return Pages[i].Right; }
    // Pages behind the deleted one move up by one, so an index taken before the deletion is out of
    // date.
    void DeletePage(int i) override { Pages.erase(Pages.begin() + i); }
};

} // namespace

TEST(HeatPage, ChooseHeatPageKeepsOne)
{
    THeatPageFixture f;
    struct {
        bool Adv;
        int Expected;
        int KeptRight;
    } cases[] = {{false, 1, 420000}, {true, 2, 594000}};
    for (const auto& c : cases) {
        f.Child<QCheckBox>("CheckBoxUseAdvHeatOption")->setChecked(c.Adv);
        TPages doc;
        // The plain view keeps the narrower page at index 1. The advanced one needs the wider
        // page: it stood at index 3, and deleting page 1 moves it to 2, the expected result.
        doc.Pages = {{"Cover", 100}, {"HEAT", 420000}, {"Layout", 1}, {"HEAT", 594000}};
        const int kept = f.Page->ChooseHeatPage(doc);
        ASSERT_EQ(doc.Pages.size(), 3u);
        EXPECT_EQ(kept, c.Expected) << c.Adv;
        EXPECT_EQ(doc.Pages[kept].Title, paneltest::KitText(402));
        EXPECT_EQ(doc.Pages[kept].Right, c.KeptRight);
    }
    TPages none;
    none.Pages = {{"Cover", 1}};
    // Without a page titled HEAT there is nothing to choose, and -1 says so.
    EXPECT_EQ(f.Page->ChooseHeatPage(none), -1);
}
