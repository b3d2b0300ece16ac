// The export page's label file and calculation-program export on the form over a kit, the
// launcher a recording script of a private program folder; the settings dialog's database
// check over the same kit.

#include "plugins/panel/gui/OtherExports.h"
#include "plugins/panel/gui/CheckDatabaseTab.h"
#include "plugins/panel/gui/FormEditField.h"
#include "plugins/panel/gui/MarkingSetup.h"
#include "plugins/panel/gui/PanelWidgets.h"

#include "plugins/panel/core/tests/PanelTestSupport.h"
#include "plugins/panel/gui/FormTessaro.h"
#include "plugins/panel/gui/PanelDialogs.h"
#include "plugins/panel/gui/tests/FolderHost.h"

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/TextEncoding.h"
#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>

#include <gtest/gtest.h>

using namespace panel;
using paneltest::TModuleRow;

namespace {

// Returns the decoded text, line ends included. A file that won't open is reported with EXPECT,
// since gtest's ASSERT macros need a function returning void, and the text then comes back empty.
QString ReadText(const QString& file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    TTextEncoding encoding = TTextEncoding::Utf8;
    return DecodeText(f.readAll(), encoding);
}

// Builds a form over a temporary folder and catches its message and file name dialogs, so that no
// test waits for a user. Dir is declared ahead of Kit because members are built in declaration
// order and Kit's constructor needs the folder's path.
struct TExportsFixture {
    explicit TExportsFixture(const QMap<QString, QStringList>& extra = {})
        : Kit(Dir.Path(), paneltest::MappedWeight(extra),
              {TModuleRow("P1", "Maker", "PANEL", "0", "Enclosure", "BOX1"),
               TModuleRow("M1", "Maker", "MCB", "16", "Breaker 16", "B16"),
               TModuleRow("M2", "Maker", "hpfi", "40", "RCD 40", "F40")})
    {
        Dir.Write("program/TsrTecData.txt", "UK_Norm: EN 61439-1\r\n");
        Host.System = Kit.System;
        Host.Work = Kit.Work;
        // The dialog hooks are static and hold this, so they are set before the form is built,
        // which also catches what its constructor says, and are cleared in the destructor. Said
        // keeps the message text and drops the first argument.
        TPanelDialogs::SetMessage([this](const String&, const String& text) { Said << text; });
        TPanelDialogs::SetFileName([this](bool, const String&, const String&, const String&) {
            ++Dialogs;
            // Names are handed out in the order a test queued them. An empty queue answers with an
            // empty name, which stands for a cancelled dialog.
            return FileNames.isEmpty() ? String() : FileNames.takeFirst();
        });
        TFormTessaroArgs args;
        args.Host = &Host;
        args.Text = paneltest::KitText;
        args.LanguageStr = "UK_";
        Form = std::make_unique<TFormTessaro>(args);
        Form->show();
        Exports = TOtherExports::Of(*Form);
    }
    ~TExportsFixture()
    {
        // The form goes first, while the hooks, Host and Kit it was given still exist. Exports is
        // a plain pointer obtained from the form and is not deleted here.
        Form.reset();
        TPanelDialogs::SetMessage(nullptr);
        TPanelDialogs::SetFileName(nullptr);
    }
    // Puts a module directly under node 0 of the project tree, bypassing the form's own controls.
    // With placed false it gets the preview status, which the label export treats as nothing to
    // write.
    void Add(const char* article, const char* name, const char* function, bool placed)
    {
        TItemData::TArgs a;
        // The count is taken before the node is added, so each further module gets a higher
        // handle.
        a.Handle = Form->Project().Tree.Count();
        a.Article = QString::fromLatin1(article);
        a.Amps = "16";
        a.ModuleWidth = 2;
        a.PlaceStatus = placed ? TPlaceStatus::ps_Panel : TPlaceStatus::ps_Preview;
        const int node = Form->Project().Tree.AddChild(0, std::make_unique<TItemData>(a));
        Form->Project().Tree.Item(node).FSymbolName = QString::fromLatin1(name);
        Form->Project().Tree.Item(node).FCompFunktionText = QString::fromLatin1(function);
    }
    template <class W> W* Child(const char* name)
    {
        // Gives null when the form has no child of that name and type; most callers use the result
        // unchecked, so a renamed control crashes the test instead of failing it.
        return Form->findChild<W*>(QString::fromLatin1(name));
    }
    mrltest::TempDir Dir;
    paneltest::TKit Kit;
    paneltest::TFolderHost Host;
    std::unique_ptr<TFormTessaro> Form;
    TOtherExports* Exports = nullptr;
    QStringList Said, FileNames;
    int Dialogs = 0;
};

TEST(OtherExports, LabelFileFromTheForm)
{
    TExportsFixture f;
    ASSERT_TRUE(f.Exports);
    // The only module is in preview, so the click must end with text 350 before any file name is
    // asked for.
    f.Add("M1", "Q1", "Light", false);
    f.Child<QPushButton>("ButtonToFile")->click();
    EXPECT_EQ(f.Said, QStringList{paneltest::KitText(350)});
    EXPECT_EQ(f.Dialogs, 0);

    f.Said.clear();
    // Q1 stays in the tree as a preview module, so the files below must hold -F1 alone.
    f.Add("M2", "-F1", "Sockets", true);
    // Entry 1 gives the semicolon between the row's values. The heading line is expected with a
    // comma here and with the typed separator further down alike.
    f.Child<QComboBox>("ComboBoxSeparators")->setCurrentIndex(1);
    f.Child<QComboBox>("ComboBoxLabelsPrint")->setCurrentIndex(2);
    f.Child<QCheckBox>("CheckBoxIncludeHeadersFile")->setChecked(true);
    // A cancelled dialog writes nothing; a name without extension gets the dialog's.
    f.Child<QPushButton>("ButtonToFile")->click();
    f.FileNames << f.Dir.File("labels");
    f.Child<QPushButton>("ButtonToFile")->click();
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();
    EXPECT_EQ(ReadText(f.Dir.File("labels.TXT")),
              "\"Component name\",\"Function\"\r\n\"-F1\";\"Sockets\"\r\n");
    // A typed separator of several characters goes in as typed.
    f.Child<QComboBox>("ComboBoxSeparators")->setEditText(" | ");
    f.FileNames << f.Dir.File("typed.TXT");
    f.Child<QPushButton>("ButtonToFile")->click();
    EXPECT_EQ(ReadText(f.Dir.File("typed.TXT")),
              "\"Component name\",\"Function\"\r\n\"-F1\" | \"Sockets\"\r\n");
}

TEST(OtherExports, CalculationProgramStartedThroughTheLauncher)
{
    TExportsFixture f;
    ASSERT_TRUE(f.Exports);
    f.Add("M1", "-Q1", "Light", true);
    f.Add("M2", "-F1", "Sockets", true);
    // Add changes the tree without telling the form, so the export buttons have to be brought up
    // to date by hand.
    f.Exports->UpdateOtherExportButtons();
    EXPECT_TRUE(f.Child<QPushButton>("ButtonExportToEuroLink")->isEnabled());

    const QString record = f.Dir.File("args.txt");
    // The script takes the launcher's place in the kit's system folder and writes the arguments it
    // receives to the record file. Its returned path is needed later to remove it.
    const QString launcher = paneltest::WriteRecordingLauncher(f.Kit.System + "dresmo", record);
    f.Child<QCheckBox>("CheckBoxStartEuroLink")->setChecked(true);
    f.Child<QPushButton>("ButtonExportToEuroLink")->click();
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();
    EXPECT_EQ(f.Dialogs, 0);
    // Work is joined to the file name without a slash, so it has to end in one itself. The
    // extension comes from text 1311.
    const QString target = f.Kit.Work + "TempFileForEuroLink." + paneltest::KitText(1311);
    EXPECT_EQ(
        paneltest::RecordedArguments(record),
        (QStringList{"/N" + f.Kit.Work, "/IDEuroLink", "/FILEEuroLink.exe", "/PARM" + target}));
    EXPECT_EQ(ReadText(f.Kit.Work + "TsrEuroLi.txt"), "GRUPPE=2\r\nAUTO=5\r\nHPFI=6\r\nSIKH=2\r\n");
    const QStringList lines = ReadText(target).split("\r\n");
    EXPECT_TRUE(lines.contains("Name: -Q1 Light"));
    // The filter keeps file order, so this checks the number and order of the records too. 5 and 6
    // are the numbers the settings file above holds under AUTO and HPFI.
    EXPECT_EQ(lines.filter("Type: "), (QStringList{"Type: 1", "Type: 5", "Type: 6"}));

    // Without the launcher the start is told with the program and its arguments.
    QFile::remove(launcher);
    f.Child<QPushButton>("ButtonExportToEuroLink")->click();
    // ASSERT stops the test here when there is no message, as Said[0] would then be out of range.
    ASSERT_EQ(f.Said.size(), 1);
    EXPECT_TRUE(f.Said[0].contains(launcher)) << f.Said[0].toStdString();
    EXPECT_TRUE(f.Said[0].contains("/IDEuroLink")) << f.Said[0].toStdString();
}

TEST(OtherExports, TheStartBoxFollowsTheLaunchersSettings)
{
    TExportsFixture f;
    EXPECT_FALSE(f.Child<QCheckBox>("CheckBoxStartEuroLink")->isChecked());
    TFormTessaroArgs args;
    args.Host = &f.Host;
    args.Text = paneltest::KitText;
    args.LanguageStr = "UK_";
    // Writes the settings before building a new form, so they are in place when its constructor
    // runs. The fixture's own form was built earlier and can't show the change.
    const auto startBox = [&](const QByteArray& settings) {
        f.Dir.Write("work/DRESMO.INI", settings);
        TFormTessaro form(args);
        return form.findChild<QCheckBox*>("CheckBoxStartEuroLink")->isChecked();
    };
    // Neither another program's key nor the commented-out EUROLINK line may tick the box.
    EXPECT_FALSE(startBox("[Programs]\r\nOTHER=1\r\n; EUROLINK=1\r\n"));
    // A path is enough as the value; it needn't be 1.
    EXPECT_TRUE(startBox("[Programs]\r\nOTHER=1\r\nEUROLINK=C:\\EuroLink\r\n"));
}

// Settings with the numbered keys 1 and 2, which loading the form renames to Label and CE while
// keeping their values. Extra has a name of its own and stays as it is.
const QMap<QString, QStringList> OldMarkingKeys{
    {"CPMarking", {"1=MyLabels", "2=MyCE", "Extra=Setting 3"}}};

TEST(OtherExports, MarkingKindsLoadedAndHandedToTheLauncher)
{
    TExportsFixture f(OldMarkingKeys);
    ASSERT_TRUE(f.Exports);
    auto* kinds = f.Child<QComboBox>("ComboBoxCPExports");
    auto* launch = f.Child<QPushButton>("ButtonLaunchCP");
    ASSERT_TRUE(kinds && launch);
    EXPECT_EQ(kinds->count(), 3);
    EXPECT_EQ(kinds->itemText(0), paneltest::KitText(1326));
    EXPECT_EQ(kinds->itemText(1), paneltest::KitText(1327));
    EXPECT_EQ(kinds->itemText(2), "Extra");
    EXPECT_EQ(kinds->currentIndex(), 0);
    EXPECT_FALSE(launch->isHidden());
    EXPECT_EQ(f.Child<QLabel>("LabelClipProjectImportSelect")->text(), paneltest::KitText(1315));
    {
        TMemIniFile ini(f.Form->SettingsFile());
        // The default "gone" can come back only if key 1 no longer exists, which proves the old
        // key was removed and not just copied to Label.
        EXPECT_EQ(ini.ReadString("CPMarking", "1", "gone"), "gone");
        EXPECT_EQ(ini.ReadString("CPMarking", "Label", ""), "MyLabels");
        EXPECT_EQ(ini.ReadString("CPMarking", "CE", ""), "MyCE");
        EXPECT_EQ(ini.ReadString("CPMarking", "Extra", ""), "Setting 3");
    }

    // Nothing placed: the label file is refused and nothing starts.
    const QString record = f.Dir.File("args.txt");
    // The launcher is in place before the refused clicks, so a refusal can't be mistaken for a
    // launcher that wasn't found.
    paneltest::WriteRecordingLauncher(f.Kit.System + "dresmo", record);
    kinds->setCurrentIndex(2);
    launch->click();
    EXPECT_EQ(f.Said, QStringList{paneltest::KitText(350)});
    EXPECT_FALSE(QFile::exists(f.Form->MarkingExportL()));
    // The CE plate wants panels.
    f.Said.clear();
    // Entry 1 is the CE kind and has its own check: it answers with text 360 where the label kind
    // above gave 350.
    kinds->setCurrentIndex(1);
    launch->click();
    EXPECT_EQ(f.Said, QStringList{paneltest::KitText(360)});

    f.Said.clear();
    // One placed module is enough for the label file, so the same click that was refused now
    // writes the file and starts the launcher.
    f.Add("M1", "Q1", "Light", true);
    kinds->setCurrentIndex(2);
    launch->click();
    EXPECT_TRUE(f.Said.isEmpty()) << f.Said.join('|').toStdString();
    const QString file = f.Form->MarkingExportL();
    const QStringList arguments = paneltest::RecordedArguments(record);
    ASSERT_FALSE(arguments.isEmpty());
    EXPECT_EQ(arguments.first(), "/IDClipProjectMarking");
    // Everything after /PARM travels as one argument, spaces included, with the file and the
    // setting each between doubled single quotes. Extra=Setting 3 thus ends as /setting ''Setting
    // 3'' /show.
    EXPECT_EQ(arguments.last(), "/PARM/import ''" + file + "'' /setting ''Setting 3'' /show");
    EXPECT_TRUE(ReadText(file).startsWith("WIDTH;TEXT 1")) << ReadText(file).toStdString();
    // Pictures are saved only when the environment variable names a folder; otherwise this block
    // is skipped.
    if (const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        auto* page = f.Child<QWidget>("TabSheetCPMarking");
        // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
        // grandparent. The cast gives null if the layout differs.
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
            tabs->setCurrentWidget(page);
        // The group's page is not the form's current one: shown on its own for the picture.
        auto* group = f.Child<QWidget>("GroupBoxOtherExports");
        QWidget* parent = group->parentWidget();
        // Without a parent the group becomes a window of its own and can be shown. It must get its
        // parent back afterwards, or the form would no longer delete it.
        group->setParent(nullptr);
        group->show();
        group->grab().save(shots + "/panel_marking_page.png");
        group->setParent(parent);
    }
}

TEST(OtherExports, MarkingControlsHiddenWithoutSettings)
{
    TExportsFixture f;
    ASSERT_TRUE(f.Exports);
    {
        TMemIniFile ini(f.Form->SettingsFile());
        ini.EraseSection("CPMarking");
        // TMemIniFile holds changes in memory, so without this call the reload below would still
        // find the section on disk.
        ini.UpdateFile();
    }
    // The form loaded its kinds when it was built, so the emptied settings count only after this
    // reload.
    f.Exports->LoadMarkingSettings();
    EXPECT_TRUE(f.Exports->CPMarkings().empty());
    EXPECT_EQ(f.Child<QLabel>("LabelClipProjectImportSelect")->text(), paneltest::KitText(1316));
    EXPECT_TRUE(f.Child<QPushButton>("ButtonLaunchCP")->isHidden());
    EXPECT_TRUE(f.Child<QComboBox>("ComboBoxCPExports")->isHidden());
}

TEST(OtherExports, MarkingSetupEditsOnePairAndRefusesBlanks)
{
    TExportsFixture f(OldMarkingKeys);
    QStringList told;
    QStringList seen;
    QString typed = "   ";
    // Takes the place of the user in the pair dialog: notes the shown name, types the current
    // value of typed and presses OK. It captures typed by reference, so a test step changes the
    // input just by assigning it before the next click.
    const auto editor = [&](TFormEditAddCPItem& dialog) {
        seen << dialog.findChild<QLineEdit*>("EditTessaroShowName")->text();
        EXPECT_TRUE(dialog.findChild<QLineEdit*>("EditTessaroShowName")->isReadOnly());
        dialog.findChild<QLineEdit*>("EditClipProjectImportName")->setText(typed);
        if (const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !shots.isEmpty()) {
            dialog.show();
            dialog.grab().save(shots + "/panel_marking_pair_" + QString::number(seen.size()) +
                               ".png");
        }
        dialog.ButtonOkClick();
    };
    // Works on the settings file the form has already loaded, and so on the renamed keys. Row 0 is
    // therefore Extra, though the form's combo box lists it third.
    TFormClipPSetup setup(
        nullptr, f.Form->SettingsFile(), paneltest::KitText, [&](const String& m) { told << m; },
        QString(), editor);
    auto* list = setup.findChild<QListWidget*>("ListBoxImports");
    auto* edit = setup.findChild<QPushButton*>("ButtonEdit");
    // The rewritten old keys went to the section's end.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "Extra  :  Setting 3");
    EXPECT_EQ(list->item(1)->text(), paneltest::KitText(1326) + "  :  MyLabels");
    EXPECT_FALSE(edit->isEnabled());
    list->setCurrentRow(0);
    EXPECT_TRUE(edit->isEnabled());
    if (const QString shots = qEnvironmentVariable("MRL_SCREENSHOT_DIR"); !shots.isEmpty()) {
        setup.show();
        setup.grab().save(shots + "/panel_marking_setup.png");
    }

    // Three blanks count as no name: text 1325 is told and the row keeps its old value.
    edit->click();
    EXPECT_EQ(told, QStringList{paneltest::KitText(1325)});
    EXPECT_EQ(seen, QStringList{"Extra"});
    EXPECT_EQ(list->item(0)->text(), "Extra  :  Setting 3");

    // Blanks around the name are cut off, so "  Setting 9 " is stored as "Setting 9".
    typed = "  Setting 9 ";
    edit->click();
    EXPECT_EQ(list->item(0)->text(), "Extra  :  Setting 9");
    {
        // A new reader sees what is on disk: the edit was saved at once, and the two other pairs
        // came through unchanged.
        TMemIniFile ini(f.Form->SettingsFile());
        EXPECT_EQ(ini.ReadString("CPMarking", "Extra", ""), "Setting 9");
        EXPECT_EQ(ini.ReadString("CPMarking", "Label", ""), "MyLabels");
        EXPECT_EQ(ini.ReadString("CPMarking", "CE", ""), "MyCE");
    }
    f.Exports->LoadMarkingSettings();
    EXPECT_EQ(f.Exports->FindMarkingCall("Extra"), MarkingCallStr("Setting 9"));

    told.clear();
    // A settings file that doesn't exist is told already by the constructor, with the path on a
    // second line, and leaves the list empty.
    TFormClipPSetup missing(
        nullptr, f.Dir.File("none.ini"), paneltest::KitText, [&](const String& m) { told << m; },
        QString(), editor);
    EXPECT_EQ(told, QStringList{paneltest::KitText(906) + "\n" + f.Dir.File("none.ini")});
    EXPECT_EQ(missing.findChild<QListWidget*>("ListBoxImports")->count(), 0);
}

// Points the tab at the form's database and options, so the fixture must outlive the tab.
// ResolveSymbol hands each name back as it came.
TCheckDatabaseArgs CheckArgs(TExportsFixture& f)
{
    TCheckDatabaseArgs a;
    a.DM = f.Form->DM();
    a.Options = f.Form->Options();
    a.Text = paneltest::KitText;
    a.ResolveSymbol = [](const String& name) { return name; };
    return a;
}

TEST(CheckDatabaseTab, ReportOverTheKit)
{
    TExportsFixture f;
    ASSERT_TRUE(f.Form->DM());
    TCheckDatabaseTab tab(CheckArgs(f), nullptr);
    auto* levels = tab.findChild<QListWidget*>("CheckListBoxImportance");
    auto* run = tab.findChild<QPushButton*>("ButtonRunCheck");
    auto* grid = tab.findChild<QTableWidget*>("StringGridCheckDB");
    ASSERT_TRUE(levels && run && grid);
    EXPECT_TRUE(run->isEnabled());
    // Entry 0 is the only level ticked at the start, so clearing it leaves none and the run button
    // must go grey until another is ticked.
    levels->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(run->isEnabled());
    levels->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(run->isEnabled());

    // Ctrl with an empty separator shows the edit and runs nothing.
    tab.ButtonRunCheckClick(true);
    // The tab itself is never shown, so isVisible would be false for every child; isVisibleTo
    // tells whether the panel would appear along with the tab.
    EXPECT_TRUE(tab.findChild<QWidget*>("PanelBadSep")->isVisibleTo(&tab));
    EXPECT_TRUE(tab.Findings().empty());
    EXPECT_EQ(grid->rowCount(), 0);

    // Functional: no symbol resolves, so every module's symbol is missing.
    tab.ButtonRunCheckClick(false);
    EXPECT_FALSE(tab.findChild<QWidget*>("PanelBadSep")->isVisibleTo(&tab));
    ASSERT_FALSE(tab.Findings().empty());
    EXPECT_EQ(grid->rowCount(), int(tab.Findings().size()));
    // Levels are printed counting from 1, so entry 1 of the list appears as (2).
    EXPECT_EQ(grid->item(0, 0)->text(), "(2)");
    EXPECT_EQ(grid->horizontalHeaderItem(5)->text(),
              paneltest::KitText(540) + " " + f.Form->Options()->Field(TFieldRole::Key));
    EXPECT_EQ(tab.findChild<QLabel*>("StatusBarCheckDB1")->text(),
              paneltest::KitText(534) + QString::number(tab.Findings().size()));
    // Column 5 holds the module's key, as its heading says, and the copy puts it on the clipboard.
    tab.CopyCell(0, 5);
    EXPECT_EQ(QApplication::clipboard()->text(), tab.Findings()[0].MyEAN);
    EXPECT_EQ(tab.CopyText(0, 7), "");
}

// A double click edits the finding's value in the field value editor and writes it to the
// module table through a connection that may write.
TEST(CheckDatabaseTab, ADoubleClickWritesTheEditedValue)
{
    TExportsFixture f;
    ASSERT_TRUE(f.Form->DM());
    TCheckDatabaseArgs args = CheckArgs(f);
    int written = 0;
    args.ValueWritten = [&written] { ++written; };
    QStringList said;
    args.Say = [&said](const String& text) { said << text; };
    TCheckDatabaseTab tab(args, nullptr);
    tab.findChild<QListWidget*>("CheckListBoxImportance")->item(1)->setCheckState(Qt::Checked);
    tab.ButtonRunCheckClick(false);
    ASSERT_FALSE(tab.Findings().empty());
    // A copy, because the edit replaces the value in the tab's list while the old description, key
    // and field are still needed for the checks below.
    const TMyStrGridItem finding = tab.Findings()[0];
    String help;
    // Stands in for running the editor: reads the help text, types a value and confirms. The hook
    // outlives this test and captures a local by reference, so it is cleared right after the edit.
    DialogRunner<TFormEditField>() = [&help](TFormEditField& editor) {
        editor.show();
        help = editor.findChild<QPlainTextEdit*>("MemoHelpText")->toPlainText();
        // The single quotes check that the value reaches the table and comes back without being
        // cut or altered.
        editor.findChild<QLineEdit*>("EditAfter")->setText("Corrected 'one'");
        editor.ButtonOkClick();
    };
    tab.EditFinding(0);
    DialogRunner<TFormEditField>() = nullptr;
    EXPECT_TRUE(said.isEmpty()) << said.join('|').toStdString();
    EXPECT_EQ(help, finding.MyDecription);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(tab.Findings()[0].MyValue, "Corrected 'one'");
    EXPECT_EQ(tab.findChild<QTableWidget*>("StringGridCheckDB")->item(0, 4)->text(),
              "Corrected 'one'");
    // Reads the record again by its key through the form's own connection, so the new value must
    // be in the table and not just in the tab's list and grid.
    QMap<String, String> record;
    ASSERT_TRUE(
        ReadRecordByKey(*f.Form->DM()->Connection(), *f.Form->Options(), finding.MyEAN, record));
    EXPECT_EQ(record.value(finding.MyField), "Corrected 'one'");
}

} // namespace
