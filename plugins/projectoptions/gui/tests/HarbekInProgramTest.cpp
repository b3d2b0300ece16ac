// The project options window and plug-in over the real main window's automation, in process:
// the lists the project gives, Apply on the drawing as one undo step, the stored options and
// the renamed copy; and Harbek.so started by the real loader.

#include "plugins/projectoptions/gui/FormHarbek.h"
#include "plugins/projectoptions/gui/HarbekHost.h"

#include "automation/Application.h"
#include "automation/PluginModule.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "symbols/Symbol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

using namespace projectoptions;
using namespace kvn;

namespace {

QString SymbolFile(const char* name)
{
    return mrltest::SourceDir() + QStringLiteral("/data/Symbols/") + QString::fromLatin1(name);
}

String Text(int id)
{
    return QStringLiteral("T%1").arg(id);
}

struct HarbekInProgram : oldapptest::OldAppFixture {
    // The plug-in's single-instance lock lives in a private runtime folder.
    std::unique_ptr<mrltest::TempDir> Runtime = std::make_unique<mrltest::TempDir>();
    mrltest::ScopedEnv RuntimeEnv{"XDG_RUNTIME_DIR", Runtime->Path()};
    KvnPtr<IKvnApplication> Application;
    QStringList Errors;

    void SetUp() override
    {
        QFile::setPermissions(Runtime->Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        OldAppFixture::SetUp();
        Application = AutomationApplication();
        TFormHarbek::SetMessageHandlers([this](const String& text) { Errors << text; },
                                        [](const String&) { return true; });
    }
    void TearDown() override
    {
        TFormHarbek::SetMessageHandlers({}, {});
        TFormHarbek::SetFileChoice({});
        Application = {};
        OldAppFixture::TearDown();
    }
    safe::IKvnDocument Document() const
    {
        return safe::IKvnApplication(Application).Get_ActiveDocument();
    }
    safe::IKvnDrawing Drawing() const { return Document().Get_Drawing(); }
    // A symbol on the page (index) with the designations of its name text.
    KvnPtr<IKvnSymbol> Symbol(int x, const char* function, const char* location, int page = 0)
    {
        const std::int32_t handle = App.PlaceSymbol(SymbolFile("IEC_NO.SYM"), page, x, 50000, 0, 0);
        EXPECT_NE(handle, 0);
        const KvnPtr<IKvnSymbol> symbol = Drawing().GetSymbolFromHandle(page, handle);
        const safe::IKvnNameText3 name(
            safe::IKvnSymbolTexts(safe::IKvnSymbol(symbol).Get_SymbolTexts())
                .Get_NameText()
                .Query<IKvnNameText3>());
        name.SetReferenceDesignation(0, QString::fromLatin1(function));
        name.SetReferenceDesignation(1, QString::fromLatin1(location));
        return symbol;
    }
    static bool Visible(const KvnPtr<IKvnSymbol>& symbol)
    {
        return safe::IKvnSymbol(symbol).Get_Visible();
    }
    static void Check(QTreeWidget* view, const QString& designation, bool checked)
    {
        const QList<QTreeWidgetItem*> items = view->findItems(designation, Qt::MatchExactly, 0);
        ASSERT_FALSE(items.isEmpty()) << designation.toStdString();
        items.first()->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    static QStringList Listed(const QTreeWidget* view)
    {
        QStringList result;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            result << view->topLevelItem(i)->text(0) +
                          (view->topLevelItem(i)->checkState(0) == Qt::Checked ? u'+' : u'-');
        return result;
    }
    String Stored(const char* key) const
    {
        TKvnOptionStore store(Application.Query<IApp>());
        return store.ReadString(QString::fromLatin1(StoredSection), QString::fromLatin1(key));
    }
};

TEST_F(HarbekInProgram, ApplyHidesByTheOptionsStoresThemRenamesTheCopyAndUndoesInOneStep)
{
    NewProject("Options.PRO");
    const KvnPtr<IKvnSymbol> motor = Symbol(20000, "=F1", "+L1");
    const KvnPtr<IKvnSymbol> pump = Symbol(60000, "=F2", "+L1");
    const KvnPtr<IKvnSymbol> valve = Symbol(100000, "=F1", "+L2");
    ASSERT_TRUE(InitializeUsedMarks(Drawing().Ptr()));
    const String opened = Document().Get_FileName();

    {
        TFormHarbek form(nullptr, Application, Text);
        EXPECT_FALSE(form.AppDataFound());
        // Without option data every listed option is checked.
        EXPECT_EQ(Listed(form.AdvListViewReferenceFunction),
                  (QStringList{QStringLiteral("=F1+"), QStringLiteral("=F2+")}));
        EXPECT_EQ(Listed(form.AdvListViewReferenceLocation),
                  (QStringList{QStringLiteral("+L1+"), QStringLiteral("+L2+")}));
        EXPECT_EQ(form.ButtonApply->text(), QStringLiteral("T10"));
        EXPECT_FALSE(form.LabelOverviewSymbolAllreadyInserted->isVisible());
        Check(form.AdvListViewReferenceFunction, QStringLiteral("=F1"), false);
        Check(form.AdvListViewReferenceLocation, QStringLiteral("+L2"), false);
        form.CheckBoxUpdateLists->setChecked(false);
        form.ButtonApplyClick();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
        EXPECT_TRUE(form.PanelReferenceOptions->isEnabled());
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(Visible(motor));
    EXPECT_TRUE(Visible(pump));
    EXPECT_FALSE(Visible(valve));
    EXPECT_EQ(Stored(FunctionKey), QStringLiteral("=F2"));
    EXPECT_EQ(Stored(LocationKey), QStringLiteral("+L1"));
    EXPECT_EQ(Stored(HasBeenSetKey), QStringLiteral("1"));
    // The copy carries the options and is written at once; the opened file is left as it was.
    const QFileInfo info(opened);
    EXPECT_EQ(Document().Get_FileName(),
              info.path() + QStringLiteral("/Options_1.") + info.suffix());
    EXPECT_TRUE(QFileInfo::exists(Document().Get_FileName()));
    EXPECT_TRUE(Document().Get_Saved());

    // The second run starts from the stored options and keeps the name.
    TFormHarbek again(nullptr, Application, Text);
    EXPECT_TRUE(again.AppDataFound());
    EXPECT_EQ(again.ButtonApply->text(), QStringLiteral("T15"));
    EXPECT_EQ(Listed(again.AdvListViewReferenceFunction),
              (QStringList{QStringLiteral("=F1-"), QStringLiteral("=F2+")}));
    EXPECT_EQ(Listed(again.AdvListViewReferenceLocation),
              (QStringList{QStringLiteral("+L1+"), QStringLiteral("+L2-")}));
    const String renamed = Document().Get_FileName();
    Check(again.AdvListViewReferenceFunction, QStringLiteral("=F1"), true);
    Check(again.AdvListViewReferenceLocation, QStringLiteral("+L2"), true);
    again.ButtonApplyClick();
    EXPECT_EQ(Document().Get_FileName(), renamed);
    EXPECT_TRUE(Visible(motor));
    EXPECT_TRUE(Visible(valve));

    // One undo takes the whole Apply back (the written copy began a new history, as a save
    // does).
    Document().Undo();
    EXPECT_FALSE(Visible(motor));
    EXPECT_TRUE(Visible(pump));
    EXPECT_FALSE(Visible(valve));
}

TEST_F(HarbekInProgram, StoredDesignationsCheckExactlyAndUnusedOnesAreNotListed)
{
    NewProject("Stored.PRO");
    Symbol(20000, "=F1", "+L1");
    Symbol(60000, "=F2", "+L1");
    TKvnOptionStore store(Application.Query<IApp>());
    store.WriteString(QString::fromLatin1(StoredSection), QString::fromLatin1(FunctionKey),
                      QStringLiteral("=f1***=F2***=F9"));
    ASSERT_TRUE(InitializeUsedMarks(Drawing().Ptr()));
    TFormHarbek form(nullptr, Application, Text);
    EXPECT_TRUE(form.AppDataFound());
    // "=f1" differs in case and checks nothing; "=F9" is not in use and not listed.
    EXPECT_EQ(Listed(form.AdvListViewReferenceFunction),
              (QStringList{QStringLiteral("=F1-"), QStringLiteral("=F2+")}));
    EXPECT_EQ(Listed(form.AdvListViewReferenceLocation), QStringList{QStringLiteral("+L1-")});
}

TEST_F(HarbekInProgram, TheLoadedPluginChecksTheProjectAppliesFromItsWindowAndTheCopyKeepsIt)
{
    const String plugin = qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Harbek.so");
    ASSERT_TRUE(QFileInfo::exists(plugin)) << plugin.toStdString();
    // The program's first start put the shipped module into its plug-in list.
    TStringList installed;
    Defs()->ReadPluginsSection(&installed);
    EXPECT_TRUE(installed.Text().contains(QStringLiteral("Harbek")))
        << installed.Text().toStdString();
    QStringList boxes;
    bool sawForm = false;
    QMessageBox::StandardButton answer = QMessageBox::No;
    oldapptest::TModalWatcher watcher([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const QString text = box->text();
            boxes << QString(text.constData(), text.size());
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->accept();
        } else if (modal->objectName() == QStringLiteral("FormHarbek")) {
            // The library's own copy of the window class: driven through its widgets.
            sawForm = true;
            auto* list =
                modal->findChild<QTreeWidget*>(QStringLiteral("AdvListViewReferenceFunction"));
            Check(list, QStringLiteral("=F1"), false);
            modal->findChild<QPushButton*>(QStringLiteral("ButtonApply"))->click();
        }
    });
    // No project: text 2 in a plain box, and the module is done.
    EXPECT_EQ(ExecutePluginModule(plugin, QString(), Application), nullptr);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("open a project")))
        << boxes.first().toStdString();
    EXPECT_FALSE(sawForm);

    // An unsaved project without option data is to be saved first (text 35): the question
    // offers it. No leaves the project unsaved and opens nothing.
    boxes.clear();
    NewProject("Plugin.PRO");
    const KvnPtr<IKvnSymbol> motor = Symbol(20000, "=F1", "+L1");
    const KvnPtr<IKvnSymbol> pump = Symbol(60000, "=F2", "+L1");
    Document().Set_Saved(false);
    EXPECT_EQ(ExecutePluginModule(plugin, QString(), Application), nullptr);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("save the project")))
        << boxes.first().toStdString();
    EXPECT_FALSE(sawForm);
    EXPECT_FALSE(Document().Get_Saved());

    // Yes saves it and the window opens; Apply hides the unchecked function's symbol.
    boxes.clear();
    answer = QMessageBox::Yes;
    const String unsaved = Document().Get_FileName();
    EXPECT_EQ(ExecutePluginModule(plugin, QString(), Application), nullptr);
    EXPECT_TRUE(sawForm);
    EXPECT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(unsaved)) << unsaved.toStdString();
    EXPECT_FALSE(Visible(motor));
    EXPECT_TRUE(Visible(pump));
    EXPECT_EQ(Stored(FunctionKey), QStringLiteral("=F2"));
    EXPECT_TRUE(Document().Get_FileName().endsWith(QStringLiteral("Plugin_1.PRO")));

    // Written under the new name and opened again: the same visibility and the same checks.
    const String copy = Document().Get_FileName();
    ASSERT_TRUE(QFileInfo::exists(copy));
    App.CloseProject(App.GetActiveProject(), false);
    ASSERT_NE(App.OpenProject(copy), 0);
    ASSERT_TRUE(InitializeUsedMarks(Drawing().Ptr()));
    QStringList visible;
    const safe::IKvnSymbols symbols(
        safe::IKvnPage(safe::IKvnPages(Drawing().Get_Pages()).Get_Item(0)).Get_Symbols());
    for (int i = 0; i < symbols.Get_Count(); ++i) {
        const safe::IKvnSymbol s(symbols.Get_Item(i));
        const KvnPtr<IKvnNameText> name = safe::IKvnSymbolTexts(s.Get_SymbolTexts()).Get_NameText();
        visible << safe::IKvnNameText(name).Get_FunctionID() + (s.Get_Visible() ? u'+' : u'-');
    }
    EXPECT_EQ(visible, (QStringList{QStringLiteral("=F1-"), QStringLiteral("=F2+")}));
    TFormHarbek reopened(nullptr, Application, Text);
    EXPECT_TRUE(reopened.AppDataFound());
    EXPECT_EQ(Listed(reopened.AdvListViewReferenceFunction),
              (QStringList{QStringLiteral("=F1-"), QStringLiteral("=F2+")}));
}

} // namespace

namespace {

TEST_F(HarbekInProgram, FontsSettingsAndOptionFilesGoThroughTheWindow)
{
    // The program's user settings file names the fonts; they stop at the first gap.
    {
        TMemIniFile ini(Folder.Home() + QStringLiteral("KvnCad.INI"));
        const String section = QStringLiteral("TextFonts");
        ini.WriteString(section, QStringLiteral("FontNo0"), QStringLiteral("Plain"));
        ini.WriteString(section, QStringLiteral("FontNo1"), QStringLiteral("Narrow"));
        ini.WriteString(section, QStringLiteral("FontNo3"), QStringLiteral("Wide"));
        ini.UpdateFile();
    }
    NewProject("Files.PRO");
    Symbol(20000, "=F1", "+L1");
    Symbol(60000, "=F2", "+L1");
    ASSERT_TRUE(InitializeUsedMarks(Drawing().Ptr()));
    const String exported = Dir.File(QStringLiteral("choice.xml"));
    String chosen;
    TFormHarbek::SetFileChoice([&](bool, QFileDialog&) { return chosen; });
    {
        TFormHarbek form(nullptr, Application, Text);
        EXPECT_EQ(form.ComboBoxFonts->count(), 2);
        EXPECT_TRUE(form.ComboBoxFonts->isEnabled());
        EXPECT_EQ(form.ComboBoxFontWidth->itemText(0), QStringLiteral("T33"));
        EXPECT_FALSE(form.ComboBoxFontWidth->isEnabled());
        ASSERT_EQ(form.ComboBoxFontColor->count(), 16);
        EXPECT_EQ(form.ComboBoxFontColor->itemText(15), QStringLiteral("NP"));
        EXPECT_EQ(TFormHarbek::PenSwatch(10), QColor(255, 128, 0));
        EXPECT_FALSE(form.PageControl->isTabVisible(1));
        EXPECT_EQ(form.EditPageTitle->text(), QStringLiteral("T22"));

        // Exported with =F1 unchecked, then imported over all checked: the file's choice.
        Check(form.AdvListViewReferenceFunction, QStringLiteral("=F1"), false);
        chosen = exported;
        form.SpeedButtonExportClick();
        ASSERT_TRUE(QFileInfo::exists(exported));
        Check(form.AdvListViewReferenceFunction, QStringLiteral("=F1"), true);
        form.SpeedButtonImportClick();
        EXPECT_EQ(Listed(form.AdvListViewReferenceFunction),
                  (QStringList{QStringLiteral("=F1-"), QStringLiteral("=F2+")}));
        // A missing file names itself and changes no check.
        chosen = Dir.File(QStringLiteral("missing.xml"));
        form.SpeedButtonImportClick();
        EXPECT_EQ(Errors, QStringList{QStringLiteral("T38\n") + chosen});
        EXPECT_EQ(Listed(form.AdvListViewReferenceFunction),
                  (QStringList{QStringLiteral("=F1-"), QStringLiteral("=F2+")}));

        form.EditPageTitle->setText(QStringLiteral("Options of the plant"));
        form.ComboBoxFonts->setCurrentIndex(1);
        EXPECT_TRUE(form.ComboBoxFontWidth->isEnabled());
        form.ComboBoxFontColor->setCurrentIndex(3);
    }
    // Closed, the window left its settings for the next one.
    TFormHarbek again(nullptr, Application, Text);
    EXPECT_EQ(again.EditPageTitle->text(), QStringLiteral("Options of the plant"));
    EXPECT_EQ(again.ComboBoxFonts->currentIndex(), 1);
    EXPECT_EQ(again.ComboBoxFontColor->currentIndex(), 3);
    EXPECT_EQ(again.SaveDialog->directory().absolutePath(), QFileInfo(exported).absolutePath());
}

} // namespace

namespace {

TEST_F(HarbekInProgram, TheOverviewGoesOnANewPageAndIsRenewedThereByTheNextApply)
{
    const std::int32_t project = NewProject("Overview.PRO");
    Symbol(20000, "=F1", "+L1");
    Symbol(60000, "=F2", "+L1");
    ASSERT_TRUE(InitializeUsedMarks(Drawing().Ptr()));
    // A sheet with margins: its frame lies inside the page box.
    safe::IKvnPageSetup(
        safe::IKvnPage(safe::IKvnPages(Drawing().Get_Pages()).Get_Item(0)).Get_PageSetup())
        .Set_SizeName(QStringLiteral("A3|420000,297000,-20000,-20000,-20000,-20000"));
    const auto overviews = [this](int page) {
        QStringList names;
        const safe::IKvnSymbols symbols(
            safe::IKvnPage(safe::IKvnPages(Drawing().Get_Pages()).Get_Item(page)).Get_Symbols());
        for (int i = 0; i < symbols.Get_Count(); ++i)
            names << safe::IKvnLibType(safe::IKvnSymbol(symbols.Get_Item(i)).Get_LibType())
                         .Get_Name();
        return names;
    };
    {
        TFormHarbek form(nullptr, Application, Text);
        EXPECT_TRUE(form.CheckBoxInsertOverviewSymbol->isChecked());
        // Headers as long as the shipped ones.
        form.EditActiveText->setText(QStringLiteral("Active"));
        form.EditFunctionAspectText->setText(QStringLiteral("Function"));
        form.ButtonApplyClick();
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    }
    const safe::IKvnPages pages(Drawing().Get_Pages());
    ASSERT_EQ(pages.Get_Count(), 2);
    EXPECT_EQ(overviews(1), QStringList{QStringLiteral("HarbekOvierviewSymbol")});
    EXPECT_EQ(safe::IKvnPage(pages.Get_Item(1)).Get_PageType(), 4);
    // Both tables on the page: the title names both sections.
    EXPECT_EQ(DrawingOf(project)->Pages()->Page(1)->FullTitle(),
              QStringLiteral("T22 Function + T6"));
    EXPECT_EQ(FindOverviewSymbolPage(Drawing().Ptr()),
              safe::IKvnPage(pages.Get_Item(1)).Get_PageNumber());

    // The table's columns are as wide as their texts: no two texts of a row, its header
    // included, overprint; every text and the table's box lie inside the page's frame.
    {
        const KvnPtr<IKvnPage> page = pages.Get_Item(1);
        const safe::IKvnSymbols symbols(safe::IKvnPage(page).Get_Symbols());
        ASSERT_EQ(symbols.Get_Count(), 1);
        const safe::IKvnSymbol symbol(symbols.Get_Item(0));
        const safe::IKvnTexts texts(
            safe::IKvnFigure(KvnPtr<IKvnLibType>(symbol.Get_LibType()).Query<IKvnFigure>())
                .Get_Texts());
        std::vector<std::pair<String, TKvnRect>> boxes;
        for (int i = 0; i < texts.Get_Count(); ++i) {
            const safe::IKvnText text(texts.Get_Item(i));
            TKvnRect r{};
            text.GetTextRect(1, r);
            boxes.emplace_back(text.Get_Text(), r);
        }
        ASSERT_GE(boxes.size(), 6u);

        QVariant answer;
        bool handled = false;
        safe::IKvnBase(page.Query<IKvnBase>())
            .ExecuteByName(QStringLiteral("GetFrameRect"), QVariant(), answer, handled);
        const QVariantList frame = answer.toList();
        ASSERT_TRUE(handled && frame.size() == 4);
        const TKvnPoint3D at = symbol.Get_Position();
        // The symbol's box (what picks and selects it) too.
        TKvnRect whole{};
        symbol.GetRect(0, whole);
        std::vector<std::pair<String, TKvnRect>> inside = boxes;
        inside.emplace_back(
            QStringLiteral("the table's box"),
            TKvnRect{whole.Left - at.X, whole.Top - at.Y, whole.Right - at.X, whole.Bottom - at.Y});
        for (const auto& [name, r] : inside) {
            EXPECT_GE(std::min(r.Left, r.Right) + at.X, frame[0].toInt()) << name.toStdString();
            EXPECT_GE(std::min(r.Top, r.Bottom) + at.Y, frame[1].toInt()) << name.toStdString();
            EXPECT_LE(std::max(r.Left, r.Right) + at.X, frame[2].toInt()) << name.toStdString();
            EXPECT_LE(std::max(r.Top, r.Bottom) + at.Y, frame[3].toInt()) << name.toStdString();
        }
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const TKvnRect &a = boxes[i].second, &b = boxes[j].second;
                const bool sameRow = std::min(a.Top, a.Bottom) < std::max(b.Top, b.Bottom) &&
                                     std::min(b.Top, b.Bottom) < std::max(a.Top, a.Bottom);
                const bool across = std::min(a.Left, a.Right) < std::max(b.Left, b.Right) &&
                                    std::min(b.Left, b.Right) < std::max(a.Left, a.Right);
                EXPECT_FALSE(sameRow && across)
                    << boxes[i].first.toStdString() << " over " << boxes[j].first.toStdString();
            }
    }

    // The next window names the page and hides the insert controls; its Apply draws the table
    // again on the same page.
    TFormHarbek again(nullptr, Application, Text);
    EXPECT_TRUE(again.LabelOverviewSymbolAllreadyInserted->isVisibleTo(&again));
    EXPECT_FALSE(again.CheckBoxInsertOverviewSymbol->isVisibleTo(&again));
    EXPECT_EQ(again.LabelOverviewSymbolAllreadyInserted->text(),
              QStringLiteral("T25") + safe::IKvnPage(pages.Get_Item(1)).Get_PageNumber());
    again.ButtonApplyClick();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
    EXPECT_EQ(pages.Get_Count(), 2);
    EXPECT_EQ(overviews(1), QStringList{QStringLiteral("HarbekOvierviewSymbol")});
}

TEST_F(HarbekInProgram, PageHeadersListTheProgramsAndProjectsNamesOnceThenTheCurrentPagesHeader)
{
    const std::int32_t project = NewProject("Headers.PRO");
    {
        // The project takes the header's data fields first, so that placing it asks nothing.
        std::unique_ptr<TGdrSymbol> loaded(
            Window(project)->LoadSymbol(SymbolFile("TITLE_A3.SYM"), false));
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(DrawingOf(project)->CheckProjectAndPageDataFields(true, loaded.get(), false));
    }
    ASSERT_EQ(App.PlaceHeader(0, SymbolFile("TITLE_A3.SYM")), 1);
    const KvnPtr<IKvnSymbol> header = safe::IKvnPage(Document().Get_ActivePage()).Get_PageHeader();
    ASSERT_TRUE(header);
    const String placed = safe::IKvnLibType(safe::IKvnSymbol(header).Get_LibType()).Get_Name();

    // The placed header's name is in the program's list too: it comes again at the end.
    TStringList kept1, kept2;
    kept1.Assign(Defs()->PageHeaders1());
    kept2.Assign(Defs()->PageHeaders2());
    const auto restore = qScopeGuard([&] {
        Defs()->PageHeaders1()->Assign(&kept1);
        Defs()->PageHeaders2()->Assign(&kept2);
    });
    Defs()->PageHeaders1()->Clear();
    Defs()->PageHeaders1()->Add(QStringLiteral("A_HEAD"));
    Defs()->PageHeaders1()->Add(placed);
    Defs()->PageHeaders2()->Clear();
    TDrawing* drawing = DrawingOf(project);
    drawing->PageHeaders1()->Clear();
    drawing->PageHeaders2()->Clear();
    drawing->PageHeaders2()->Add(QStringLiteral("A_HEAD"));
    drawing->PageHeaders2()->Add(QStringLiteral("a_head_2"));

    TFormHarbek form(nullptr, Application, Text);
    QStringList listed;
    for (int i = 0; i < form.ComboBoxPageheaders->count(); ++i)
        listed << form.ComboBoxPageheaders->itemText(i);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("T24"), QStringLiteral("A_HEAD"), placed,
                                   QStringLiteral("a_head_2"), placed}));
    EXPECT_EQ(form.ComboBoxPageheaders->currentIndex(), 0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(HarbekInProgram, ApplyFailingHalfWayNamesThePageAndSymbolAndOneUndoTakesBackWhatWasDone)
{
    NewProject("Fails.PRO", 2);
    const KvnPtr<IKvnSymbol> first = Symbol(20000, "=F1", "+L1", 0);
    const KvnPtr<IKvnSymbol> second = Symbol(20000, "=F1", "+L1", 1);
    const std::int32_t gone = safe::IKvnSymbol(second).Get_Handle();
    ASSERT_TRUE(InitializeUsedMarks(Drawing().Ptr()));
    const String opened = Document().Get_FileName();

    TFormHarbek form(nullptr, Application, Text);
    form.CheckBoxInsertOverviewSymbol->setChecked(false);
    form.CheckBoxUpdateLists->setChecked(false);
    Check(form.AdvListViewReferenceFunction, QStringLiteral("=F1"), false);
    // Once the first page is done, the second page's symbol goes from the drawing: the program
    // refuses the next call on it.
    bool cursorWhileRunning = false;
    QObject::connect(form.AdvProgressReference, &QProgressBar::valueChanged, &form, [&](int value) {
        if (value == 0 || cursorWhileRunning)
            return;
        cursorWhileRunning = QApplication::overrideCursor() != nullptr;
        // The object model's delete keeps the undo history that the old interface's drops.
        safe::IKvnSymbol(second).Delete();
    });
    form.ButtonApplyClick();

    EXPECT_TRUE(cursorWhileRunning);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.first().startsWith(QStringLiteral("Page 2, symbol %1: ").arg(gone)))
        << Errors.first().toStdString();
    // The window stays open with its buttons and the cursor given back.
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.PanelReferenceOptions->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form.AdvProgressReference->isVisibleTo(&form));
    // Nothing is stored or renamed as if Apply had succeeded.
    EXPECT_EQ(Stored(HasBeenSetKey), QString::fromLatin1(NotFound));
    EXPECT_EQ(Document().Get_FileName(), opened);

    EXPECT_FALSE(Visible(first));
    Document().Undo();
    EXPECT_TRUE(Visible(first));
}

} // namespace
