/*
 * Drives the object and link dialogs without a user and checks both what they show and what
 * reaches the objects behind them. Recording links let a button click be followed to the call and
 * arguments it causes. A test either builds a form directly and clicks its buttons or opens it
 * through a callback; for a modal form it first queues a step that acts from inside the form's
 * event loop, because the opening call returns only when the form closes. The fixture saves the
 * process-wide callbacks and puts them back, since InstallOleDialogs replaces them.
 */
#include "symbols/oleui/OleDialogs.h"
#include "model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/tests/UikitCoreTestSupport.h"
#include "uikit/MarkedControls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

namespace {

// A link entry that records what the dialog asks of it.
class TRecordingLink : public TLinkedObject {
public:
    TRecordingLink(String AName, bool AAvailable, quint32 AOption)
        : Name(std::move(AName)), Available(AAvailable), Option(AOption)
    {}
    // Stores the option unchecked, so a test reads in Option exactly what the dialog passed.
    HRESULT SetLinkUpdateOptions(quint32 AOptions) override
    {
        Option = AOptions;
        return S_OK;
    }
    HRESULT GetLinkUpdateOptions(quint32& AOptions) override
    {
        AOptions = Option;
        return S_OK;
    }
    // Notes the validation flag before deciding, so a refused call is recorded as well. With
    // validation off it fails and leaves Name and ACharsEaten as they were, which lets a test tell
    // a refused change from an accepted one.
    HRESULT SetLinkSource(const String& ADisplayName, int ALenFileName, int& ACharsEaten,
                          bool AValidateSource) override
    {
        Validated.push_back(AValidateSource);
        if (!AValidateSource)
            return E_FAIL;
        Name = ADisplayName;
        ACharsEaten = ALenFileName;
        return S_OK;
    }
    // Reports the whole name as the file name, with no item part behind it: FileNameLength is 14
    // for /gone/logo.emf, the full length of DisplayName.
    HRESULT GetLinkSource(TLinkSource& ASource) override
    {
        ASource.DisplayName = Name;
        ASource.FileNameLength = int(Name.size());
        ASource.FullLinkType = QStringLiteral("PNG graphic");
        ASource.ShortLinkType = QStringLiteral("PNG");
        ASource.SourceAvailable = Available;
        return S_OK;
    }
    // Counts the call before returning OpenResult, so an attempt that a test makes fail still
    // shows up.
    HRESULT OpenLinkSource() override
    {
        ++Opened;
        return OpenResult;
    }
    // Keeps the flag pair of each call in order; the number of pairs tells how often the link was
    // updated.
    HRESULT UpdateLink(bool AErrorMessage, bool AErrorAction) override
    {
        Updates.push_back({AErrorMessage, AErrorAction});
        return S_OK;
    }
    HRESULT CancelLink() override { return E_NOTIMPL; }
    HRESULT GetLastUpdate(QDateTime&) override { return S_OK; }

    String Name;
    bool Available;
    quint32 Option;
    HRESULT OpenResult = S_OK;
    int Opened = 0;
    std::vector<bool> Validated;
    std::vector<std::pair<bool, bool>> Updates;
};

// Runs AStep on the modal form once it is open.
template <typename TForm> void WhenOpen(std::function<void(TForm&)> AStep)
{
    // The zero timer fires once an event loop runs, which is the loop of the modal form, so
    // WhenOpen has to be called before the statement that opens the form. The step is captured by
    // value because WhenOpen has returned by then.
    QTimer::singleShot(0, [AStep] {
        auto* form = qobject_cast<TForm*>(QApplication::activeModalWidget());
        // The assertion returns from the lambda only: with another form in front, or none, the
        // failure is recorded and AStep is not run on a null pointer.
        ASSERT_NE(form, nullptr) << "the expected form is not open";
        AStep(*form);
    });
}

// Row texts in display order, so one comparison covers contents, order and count.
QStringList ListTexts(const QListWidget& AList)
{
    QStringList texts;
    for (int i = 0; i < AList.count(); ++i)
        texts << AList.item(i)->text();
    return texts;
}

QStringList TabTexts(const QTabWidget& APages)
{
    QStringList texts;
    for (int i = 0; i < APages.count(); ++i)
        texts << APages.tabText(i);
    return texts;
}

// Holds three links that cover the states the link list shows: available and automatic,
// unavailable though set to automatic, and available and manual.
class OleDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before a test installs callbacks; TearDown hands the same set back, so a test that
        // replaced them does not affect the next one.
        FSaved = OleUserInterface();
        FLinks.Add(std::make_unique<TRecordingLink>(FDir.File("plan.png"), true, OLEUPDATE_ALWAYS));
        FLinks.Add(std::make_unique<TRecordingLink>(QStringLiteral("/gone/logo.emf"), false,
                                                    OLEUPDATE_ALWAYS));
        FLinks.Add(
            std::make_unique<TRecordingLink>(FDir.File("photo.jpg"), true, OLEUPDATE_ONCALL));
        // These two files exist on disk. photo.jpg counts as available all the same, since that
        // answer comes from the recording link and not from the file.
        FDir.Write(QStringLiteral("plan.png"), "x");
        FDir.Write(QStringLiteral("new.png"), "x");
    }
    void TearDown() override { SetOleUserInterface(FSaved); }

    // AIndex counts from 0 whereas the dialog's link numbers count from 1, so Link(0) is link
    // number 1. The cast holds as long as the list contains nothing but TRecordingLink.
    TRecordingLink& Link(int AIndex)
    {
        return static_cast<TRecordingLink&>(*FLinks.GetLinkedObject(AIndex));
    }

    modeltest::TEnglishTexts FTexts;
    mrltest::TempDir FDir;
    TListOfLinkedObjects FLinks;
    TOleUserInterface FSaved;
};

} // namespace

TEST(OleDialogPlace, CentredAcrossAndAThirdDown)
{
    struct TRow {
        QSize Screen, Dialog;
        QPoint Expected;
    };
    // Half of the free width and a third of the free height, cut towards zero: (1920 - 641) / 2 =
    // 639.5 gives 639 and (1080 - 481) / 3 gives 199. A dialog larger than the screen gets
    // negative offsets, (800 - 900) / 2 = -50 and (600 - 700) / 3 = -33; it is not clamped to the
    // edge.
    for (const TRow& row :
         {TRow{{1024, 768}, {400, 300}, {312, 156}}, TRow{{1920, 1080}, {641, 481}, {639, 199}},
          TRow{{800, 600}, {900, 700}, {-50, -33}}}) {
        SCOPED_TRACE(testing::Message() << row.Screen.width() << "x" << row.Screen.height());
        EXPECT_EQ(OleDialogPosition(row.Screen, row.Dialog), row.Expected);
    }
    // A shown form has to land there too, measured with its frame and offset by the screen's own
    // origin, which need not be 0,0 with several screens.
    TChangeSourceForm form(QStringLiteral("a.png"));
    form.show();
    const QRect screen = form.screen()->geometry();
    EXPECT_EQ(form.frameGeometry().topLeft(),
              screen.topLeft() + OleDialogPosition(screen.size(), form.frameGeometry().size()));
}

TEST_F(OleDialogsTest, EditLinksListsEveryLinkWithItsSourceTypeAndUpdate)
{
    // The form keeps a reference to info, so info is declared first and outlives it.
    TOleUILinksInfo info(FLinks);
    TEditLinksForm form(info, QStringLiteral("Links"));
    ASSERT_EQ(form.LinkList->topLevelItemCount(), 3);
    const QStringList names{"plan.png", "logo.emf", "photo.jpg"};
    // The second link has the automatic option but no available source, and in this column the
    // missing source wins over the option.
    const QStringList updates{"Automatic", "Unavailable", "Manual"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QTreeWidgetItem* item = form.LinkList->topLevelItem(i);
        EXPECT_EQ(item->text(0), names[i]);
        EXPECT_EQ(item->text(1), "PNG");
        EXPECT_EQ(item->text(2), updates[i]);
    }
    // The first row is selected from the start, so the labels and buttons describe link 1 before
    // any click.
    EXPECT_EQ(form.SelectedLinks(), QList<quint32>{1});
    EXPECT_EQ(form.SourceLabel->text(), FDir.File("plan.png"));
    EXPECT_EQ(form.TypeLabel->text(), "PNG graphic");
    EXPECT_TRUE(form.AutomaticButton->isChecked());
    EXPECT_FALSE(form.BreakLinkButton->isEnabled()) << "breaking links is not offered";
    EXPECT_EQ(form.windowTitle(), "Links");
}

TEST_F(OleDialogsTest, EditLinksActsOnTheSelectedLinksOnly)
{
    TOleUILinksInfo info(FLinks);
    TEditLinksForm form(info, QStringLiteral("Links"));
    // Adds the third row to the first one, which is already selected. Their options differ,
    // OLEUPDATE_ALWAYS and OLEUPDATE_ONCALL, so neither button can stand for both.
    form.LinkList->topLevelItem(2)->setSelected(true);
    EXPECT_EQ(form.SelectedLinks(), (QList<quint32>{1, 3}));
    EXPECT_FALSE(form.AutomaticButton->isChecked()) << "mixed options tick neither";
    EXPECT_FALSE(form.ManualButton->isChecked());
    EXPECT_FALSE(form.ChangeSourceButton->isEnabled()) << "one link at a time";

    // One click writes the option to both selected links and refreshes their rows; the options
    // then agree, so the button can be ticked.
    form.ManualButton->click();
    EXPECT_EQ(Link(0).Option, OLEUPDATE_ONCALL);
    EXPECT_EQ(Link(1).Option, OLEUPDATE_ALWAYS) << "not selected";
    EXPECT_EQ(Link(2).Option, OLEUPDATE_ONCALL);
    EXPECT_EQ(form.LinkList->topLevelItem(0)->text(2), "Manual");
    EXPECT_TRUE(form.ManualButton->isChecked());

    form.UpdateNowButton->click();
    // The pair means that the link may show its error message but takes no error action.
    EXPECT_EQ(Link(0).Updates, (std::vector<std::pair<bool, bool>>{{true, false}}));
    EXPECT_TRUE(Link(1).Updates.empty());
    EXPECT_EQ(Link(2).Updates.size(), 1u);
}

TEST_F(OleDialogsTest, ChangeSourceValidatesByTheFileAndShowsTheNewSource)
{
    TOleUILinksInfo info(FLinks);
    TEditLinksForm form(info, QStringLiteral("Links"));
    ASSERT_TRUE(form.ChangeSourceButton->isEnabled());
    const String newFile = FDir.File("new.png");
    WhenOpen<TChangeSourceForm>([newFile](TChangeSourceForm& AForm) {
        // Converting the separators again must change nothing, so the form already shows the
        // source in the platform's spelling.
        EXPECT_EQ(AForm.Source(), QDir::toNativeSeparators(AForm.Source()));
        AForm.SourceEdit->setText(newFile);
        AForm.OkButton->click();
    });
    form.ChangeSourceButton->click();
    // new.png was written by SetUp, so the dialog asks for validation and the link accepts the
    // name; the row and the label then follow the link.
    EXPECT_EQ(Link(0).Validated, std::vector<bool>{true});
    EXPECT_EQ(Link(0).Name, newFile);
    EXPECT_EQ(form.LinkList->topLevelItem(0)->text(0), "new.png");
    EXPECT_EQ(form.SourceLabel->text(), newFile);

    // A name of no existing file goes to the link unvalidated, which refuses it here.
    WhenOpen<TChangeSourceForm>([this](TChangeSourceForm& AForm) {
        AForm.SourceEdit->setText(FDir.File("missing.png"));
        AForm.OkButton->click();
    });
    form.ChangeSourceButton->click();
    // The refused change adds a record but leaves the link with the name from the first change.
    EXPECT_EQ(Link(0).Validated, (std::vector<bool>{true, false}));
    EXPECT_EQ(Link(0).Name, newFile);

    // Cancelled: the link is not asked.
    WhenOpen<TChangeSourceForm>([](TChangeSourceForm& AForm) { AForm.CancelButton->click(); });
    form.ChangeSourceButton->click();
    EXPECT_EQ(Link(0).Validated.size(), 2u);
}

TEST_F(OleDialogsTest, OpenSourceThatFailsIsReported)
{
    TOleUILinksInfo info(FLinks);
    TEditLinksForm form(info, QStringLiteral("Links"));
    form.OpenSourceButton->click();
    EXPECT_EQ(Link(0).Opened, 1);

    Link(0).OpenResult = E_FAIL;
    // Scripted before the click, because the message is asked for while the click is being
    // handled. Pending() at 0 proves that it was asked for; without that check a message that
    // never came would go unnoticed.
    TScriptedAnswerer answers;
    answers.ThenMessage(1, [this](TDialogRequest& ARequest) {
        EXPECT_TRUE(ARequest.Text.contains(FDir.File("plan.png"))) << ARequest.Text.toStdString();
    });
    form.OpenSourceButton->click();
    EXPECT_EQ(answers.Pending(), 0);
}

TEST_F(OleDialogsTest, InsertObjectTakesAnExistingFileEmbeddedOrLinked)
{
    InstallOleDialogs();
    const String missing = FDir.File("missing.png");
    const String existing = FDir.File("plan.png");
    TScriptedAnswerer answers;
    answers.ThenMessage(1, [missing](TDialogRequest& ARequest) {
        EXPECT_TRUE(ARequest.Text.contains(missing)) << ARequest.Text.toStdString();
    });
    WhenOpen<TInsertObjectForm>([=](TInsertObjectForm& AForm) {
        EXPECT_EQ(AForm.FileEdit->text(), "last.png") << "starts with the last file";
        EXPECT_FALSE(AForm.CreateNewButton->isEnabled()) << "no classes are offered";
        EXPECT_TRUE(AForm.CreateFromFileButton->isChecked());
        // An empty name disables the OK button, whereas a name that is not on disk is refused only
        // on the click.
        AForm.FileEdit->clear();
        EXPECT_FALSE(AForm.OkButton->isEnabled());
        AForm.FileEdit->setText(missing);
        AForm.OkButton->click();
        EXPECT_TRUE(AForm.isVisible()) << "a missing file keeps the dialog open";
        // The result text depends on the link box, so ticking the box must change it; the exact
        // wording is left open.
        const String embedded = AForm.ResultLabel->text();
        AForm.LinkCheck->setChecked(true);
        EXPECT_NE(AForm.ResultLabel->text(), embedded);
        AForm.FileEdit->setText(existing);
        AForm.OkButton->click();
    });
    TInsertObjectChoice choice;
    choice.FileName = QStringLiteral("last.png");
    // The step above runs inside this call, which returns once the second OK click has closed the
    // form.
    ASSERT_TRUE(OleUserInterface().InsertObject(choice));
    EXPECT_EQ(choice.FileName, existing);
    EXPECT_TRUE(choice.Link);
    EXPECT_EQ(answers.Pending(), 0);

    // A cancelled dialog returns false and leaves the caller's choice as it was passed in.
    WhenOpen<TInsertObjectForm>([](TInsertObjectForm& AForm) { AForm.CancelButton->click(); });
    TInsertObjectChoice cancelled;
    cancelled.FileName = existing;
    EXPECT_FALSE(OleUserInterface().InsertObject(cancelled));
    EXPECT_EQ(cancelled.FileName, existing);
    EXPECT_FALSE(cancelled.Link);
}

TEST_F(OleDialogsTest, PasteSpecialListsPasteAndLinkEntriesApart)
{
    const QStringList ours{"Embedded Object", "Link Source", "Enhanced metafile", "Bitmap"};
    const QStringList pictures{"Device Independent Bitmap", "Metafile"};
    struct TRow {
        QStringList Entries;
        String Choose;
        bool Link;
        int Selected;
        QStringList PasteList;
    };
    // Selected is an index into Entries and not a row of the visible list: Bitmap is row 2 of the
    // paste list but entry 3, because Link Source is kept out of that list. The picture entries
    // are not filtered, so Metafile is 1 in both.
    for (const TRow& row :
         {TRow{ours, "Bitmap", false, 3, {"Embedded Object", "Enhanced metafile", "Bitmap"}},
          TRow{ours, "Link Source", true, 1, {"Embedded Object", "Enhanced metafile", "Bitmap"}},
          TRow{ours,
               "Embedded Object",
               false,
               0,
               {"Embedded Object", "Enhanced metafile", "Bitmap"}},
          TRow{pictures, "Metafile", false, 1, pictures}}) {
        SCOPED_TRACE(row.Choose.toStdString());
        TPasteSpecialChoice choice;
        choice.Entries = row.Entries;
        TPasteSpecialForm form(choice);
        EXPECT_TRUE(form.PasteButton->isChecked());
        EXPECT_EQ(ListTexts(*form.AsList), row.PasteList);
        EXPECT_EQ(form.PasteLinkButton->isEnabled(), row.Entries.contains("Link Source"));
        if (row.Link) {
            // Switching to link refills the list, so the item to choose has to be looked up after
            // the switch.
            form.PasteLinkButton->click();
            EXPECT_EQ(ListTexts(*form.AsList), QStringList{"Link Source"});
        }
        const auto found = form.AsList->findItems(row.Choose, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        form.AsList->setCurrentItem(found.first());
        const TPasteSpecialChoice chosen = form.Choice();
        EXPECT_EQ(chosen.Selected, row.Selected);
        EXPECT_EQ(chosen.PasteLink, row.Link);
        EXPECT_TRUE(form.ResultLabel->text().contains(row.Choose == "Bitmap" ? "Bitmap" : ""));
    }
}

TEST_F(OleDialogsTest, PasteSpecialThroughTheCallback)
{
    InstallOleDialogs();
    WhenOpen<TPasteSpecialForm>([](TPasteSpecialForm& AForm) {
        // Row 1 of the paste list is Bitmap, as Link Source is left out, and Bitmap is entry 2 of
        // the choice.
        AForm.AsList->setCurrentRow(1);
        AForm.OkButton->click();
    });
    TPasteSpecialChoice choice;
    choice.Entries = QStringList{"Embedded Object", "Link Source", "Bitmap"};
    ASSERT_TRUE(OleUserInterface().PasteSpecial(choice));
    EXPECT_EQ(choice.Selected, 2);
    EXPECT_FALSE(choice.PasteLink);

    WhenOpen<TPasteSpecialForm>([](TPasteSpecialForm& AForm) { AForm.CancelButton->click(); });
    EXPECT_FALSE(OleUserInterface().PasteSpecial(choice));
}

TEST_F(OleDialogsTest, PropertiesShowTheLinkPageOnlyForALink)
{
    TObjectPropertiesInfo info;
    info.Caption = QStringLiteral("Drawing Properties");
    info.InfoLines = QStringList{"Class type: Drawing", "Linked/embedded: embedded"};
    {
        // Without Linked the third page is absent altogether, not just empty.
        TObjectPropertiesForm form(info);
        EXPECT_EQ(form.windowTitle(), "Drawing Properties");
        EXPECT_EQ(TabTexts(*form.Pages), (QStringList{"General", "View"}));
        const auto lines = form.Pages->widget(0)->findChild<QListWidget*>();
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(ListTexts(*lines), info.InfoLines);
    }
    info.Linked = true;
    info.LinkSource = QStringLiteral("/plans/motor.dwg");
    TObjectPropertiesForm form(info);
    EXPECT_EQ(TabTexts(*form.Pages), (QStringList{"General", "View", "Link"}));
    QStringList labels;
    for (const QLabel* label : form.Pages->widget(2)->findChildren<QLabel*>())
        labels << label->text();
    // The list compares whole texts, so one label must show exactly the source and nothing around
    // it.
    EXPECT_TRUE(labels.contains("/plans/motor.dwg")) << labels.join('|').toStdString();
}

TEST_F(OleDialogsTest, InstallFillsTheDialogCallbacksAndEditLinksShowsTheList)
{
    // Starts from an empty set, so the check after the install shows that InstallOleDialogs filled
    // the callbacks and not something that ran earlier.
    SetOleUserInterface({});
    EXPECT_FALSE(HasOleDialogCallbacks());
    int repaints = 0;
    InstallOleDialogs([&repaints] { ++repaints; });
    EXPECT_TRUE(HasOleDialogCallbacks());
    OleUserInterface().Repaint();
    EXPECT_EQ(repaints, 1);

    // -1 stands for a form that never opened, which a start value of 0 would not tell from an
    // empty list.
    int rows = -1;
    WhenOpen<TEditLinksForm>([&rows](TEditLinksForm& AForm) {
        EXPECT_EQ(AForm.windowTitle(), "Links") << "the caption when none is given";
        rows = AForm.LinkList->topLevelItemCount();
        AForm.CloseButton->click();
    });
    // The call blocks until the step has closed the form, so rows is set when it returns.
    FLinks.EditLinks(QString());
    EXPECT_EQ(rows, 3);
}

// Screenshots of the four dialogs on a real display: run under Xvfb with MRL_SCREENSHOT_DIR
// set (docs/screenshots); scripts/oleui_screenshots.sh does it.
TEST_F(OleDialogsTest, Screenshots)
{
    const String folder = qEnvironmentVariable("MRL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "MRL_SCREENSHOT_DIR not set";
    // Shows one form, waits until it is painted, saves the screen area under its frame and hides
    // it again so that it cannot cover the next one.
    const auto shoot = [&folder](QWidget& AForm, const char* AName) {
        AForm.show();
        AForm.raise();
        AForm.activateWindow();
        // Wait for the window system to show and paint it: no clock, the events themselves.
        for (int i = 0; i < 200 && !AForm.windowHandle()->isExposed(); ++i)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        // An exposed window need not have painted its contents yet, so a few more passes handle
        // the events still pending.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QRect frame = AForm.frameGeometry();
        // Window 0 stands for the whole screen, which is needed to catch the title bar and borders
        // drawn by the window manager. It also catches whatever lies on top, hence the raise
        // above.
        const QPixmap shot =
            AForm.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        EXPECT_TRUE(shot.save(QDir(folder).filePath(QLatin1String(AName) + ".png")));
        AForm.hide();
    };
    TInsertObjectChoice insert;
    insert.FileName = QStringLiteral("/home/engineer/plans/plan.png");
    TInsertObjectForm insertForm(insert);
    shoot(insertForm, "oleui_insert_object");

    TPasteSpecialChoice paste;
    paste.Entries = QStringList{"Embedded Object", "Link Source", "Enhanced metafile", "Bitmap"};
    TPasteSpecialForm pasteForm(paste);
    shoot(pasteForm, "oleui_paste_as");

    TObjectPropertiesInfo info;
    info.Caption = QStringLiteral("Drawing Properties");
    info.InfoLines = QStringList{
        "Ole server application: Drawing program", "Class type: Drawing", "Class name: Drawing.1",
        "Linked/embedded: linked to `/plans/motor.drw´", "Height/Width: 120,300"};
    info.Linked = true;
    info.LinkSource = QStringLiteral("/plans/motor.drw");
    TObjectPropertiesForm properties(info);
    shoot(properties, "oleui_properties");

    // A list of its own with fixed paths, as the fixture's links would show the path of the
    // temporary folder.
    TListOfLinkedObjects list;
    list.Add(std::make_unique<TRecordingLink>(QStringLiteral("/home/engineer/plans/plan.png"), true,
                                              OLEUPDATE_ALWAYS));
    list.Add(std::make_unique<TRecordingLink>(QStringLiteral("/home/engineer/logo.emf"), false,
                                              OLEUPDATE_ALWAYS));
    list.Add(std::make_unique<TRecordingLink>(QStringLiteral("/home/engineer/photo.jpg"), true,
                                              OLEUPDATE_ONCALL));
    TOleUILinksInfo links(list);
    TEditLinksForm linksForm(links, QStringLiteral("Links"));
    shoot(linksForm, "oleui_edit_links");
}
