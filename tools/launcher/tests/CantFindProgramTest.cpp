#include "tools/launcher/CantFindProgram.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

const QStringList Texts{
    "not shown", "Cannot find CALC",      "Manually",   "Automatically", "Find CALC",
    "*.EXE",     "Double-click for CALC", "Search for", "Searching...",  "Limit reached"};

// Runs AOnShow each time AWatched is shown.
class TShowWatch : public QObject {
public:
    TShowWatch(QObject* AWatched, std::function<void()> AOnShow) : FOnShow(std::move(AOnShow))
    {
        AWatched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::Show)
            FOnShow();
        return false;
    }

private:
    std::function<void()> FOnShow;
};

// Lets events run until the condition holds; the bound only stops a hang.
template <typename TCondition> bool WaitFor(TCondition condition)
{
    const QDeadlineTimer limit(mrltest::WaitLimitMs);
    while (!condition() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    rows.sort();
    return rows;
}

void DoubleClick(QWidget* viewport, QPoint at)
{
    QMouseEvent event(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

TEST(FormCantfindProgram, ShowsItsTextsInTheSmallView)
{
    TFormCantfindProgram form(nullptr, Texts);
    EXPECT_EQ(form.windowTitle(), "Find CALC");
    EXPECT_EQ(form.LabelCantFindProgram->text(), "Cannot find CALC");
    EXPECT_EQ(form.ButtonBrowseForFile->text(), "Manually");
    EXPECT_EQ(form.ButtonAutoSearch->text(), "Automatically");
    EXPECT_EQ(form.LabelDobbleClickToSetPath->text(), "Double-click for CALC (*.EXE)");
    EXPECT_EQ(form.LabelSearchFor->text(), "Search for *.EXE");
    EXPECT_TRUE(form.ButtonBrowseForFile->isDefault());
    EXPECT_TRUE(form.SearchResultList->isHidden());
    EXPECT_TRUE(form.ProgressBar1->isHidden());
    EXPECT_EQ(form.height(), form.SearchResultList->y() + form.LabelDobbleClickToSetPath->height());
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.TheNewPath().isEmpty());
}

TEST(FormCantfindProgram, EnterRunsManuallyAndTheChosenFileIsTheResult)
{
    mrltest::TempDir dir;
    dir.Write("calc.exe", "x");
    TFormCantfindProgram form(nullptr, Texts);
    form.OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    // Chosen before the dialog opens: once it is up with the focus in its name field, selectFile
    // leaves the field alone, and accepting an empty field only opens the folder.
    form.OpenDialog->selectFile(dir.File("calc.exe"));
    form.show();
    // The file dialog runs modally: it is answered from inside its loop when it is shown. Should
    // the answer not close it, it is cancelled, so the test fails instead of waiting for ever.
    bool chosen = false;
    TShowWatch shown(form.OpenDialog, [&] {
        QTimer::singleShot(0, form.OpenDialog, [&] {
            // A warning the dialog raises while accepting is closed again inside its own loop.
            QTimer::singleShot(0, [] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->reject();
            });
            QMetaObject::invokeMethod(form.OpenDialog, "accept");
            chosen = !form.OpenDialog->isVisible();
            if (!chosen)
                form.OpenDialog->reject();
        });
    });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_TRUE(chosen) << "the dialog did not take the chosen file";
    EXPECT_EQ(form.TheNewPath(), dir.File("calc.exe"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
}

TEST(FormCantfindProgram, AutomaticallyListsEveryMatchAndADoubleClickChoosesOne)
{
    mrltest::TempDir dir;
    dir.Write("a.exe", "x");
    dir.Write("sub/B.EXE", "x");
    dir.Write("sub/c.txt", "x");
    TFormCantfindProgram form(nullptr, Texts);
    form.SetSearchRoots({dir.Path()});
    form.show();
    form.ButtonAutoSearch->click();
    EXPECT_TRUE(form.Searching());
    EXPECT_FALSE(form.ButtonBrowseForFile->isEnabled());
    EXPECT_FALSE(form.ButtonAutoSearch->isEnabled());
    EXPECT_EQ(form.LabelCantFindProgram->text(), "Searching...");
    EXPECT_EQ(form.LabelSearchFor->text(), "*.EXE");
    EXPECT_TRUE(form.ProgressBar1->isVisible());
    EXPECT_EQ(form.ProgressBar1->maximum(), form.ProgressBar1->width());
    EXPECT_TRUE(form.SearchResultList->isVisible());
    EXPECT_EQ(form.width(), form.SearchResultList->geometry().right() + 1 + 6 + 40 / 5 * 3);

    ASSERT_TRUE(WaitFor([&] { return !form.Searching(); }));
    EXPECT_TRUE(form.ButtonBrowseForFile->isEnabled());
    EXPECT_TRUE(form.ButtonAutoSearch->isEnabled());
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Rows(form.SearchResultList), (QStringList{dir.File("a.exe"), dir.File("sub/B.EXE")}));

    // A double-click with no row selected does nothing.
    QWidget* viewport = form.SearchResultList->viewport();
    DoubleClick(viewport, QPoint(5, viewport->height() - 5));
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.TheNewPath().isEmpty());

    QListWidgetItem* row = form.SearchResultList->item(0);
    row->setSelected(true);
    DoubleClick(viewport, form.SearchResultList->visualItemRect(row).center());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.TheNewPath(), row->text());
}

TEST(FormCantfindProgram, ClosingDuringASearchStopsItAndChoosesNothing)
{
    mrltest::TempDir dir;
    for (int i = 0; i < 200; ++i)
        dir.Write(QStringLiteral("d%1/e%2/x.exe").arg(i % 20).arg(i), "x");
    TFormCantfindProgram form(nullptr, Texts);
    form.SetSearchRoots({dir.Path()});
    form.show();
    form.ButtonAutoSearch->click();
    form.close();
    EXPECT_FALSE(form.Searching());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.TheNewPath().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form.Timer1->isActive());
    // What the stopped search had still reported is dropped.
    const int rows = form.SearchResultList->count();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.SearchResultList->count(), rows);
}

TEST(FormCantfindProgram, ASearchAtItsEntryLimitEndsWithANotice)
{
    mrltest::TempDir dir;
    for (int i = 0; i < 10; ++i)
        dir.Write(QStringLiteral("f%1.exe").arg(i), "x");
    TFormCantfindProgram form(nullptr, Texts);
    form.SetSearchRoots({dir.Path()});
    form.SetSearchLimits({32, 3});
    form.ButtonAutoSearch->click();
    ASSERT_TRUE(WaitFor([&] { return !form.Searching(); }));
    ASSERT_EQ(form.SearchResultList->count(), 4);
    QListWidgetItem* notice = form.SearchResultList->item(3);
    EXPECT_EQ(notice->text(), "Limit reached (3)");
    EXPECT_FALSE(notice->flags() & Qt::ItemIsSelectable);
}

TEST(FormCantfindProgram, TheProgressBarWrapsWhenFull)
{
    TFormCantfindProgram form(nullptr, Texts);
    form.ProgressBar1->setRange(0, 3);
    form.ProgressBar1->setValue(2);
    form.Timer1Timer();
    EXPECT_EQ(form.ProgressBar1->value(), 3);
    form.Timer1Timer();
    EXPECT_EQ(form.ProgressBar1->value(), 0);
}
