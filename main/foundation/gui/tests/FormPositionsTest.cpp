/*
 * Checks that forms return to their stored places, sizes, column widths and docking panels through
 * KvnForms.ini, using real widgets and a temporary settings folder. The fixture points the
 * program's home folder and main form at its own objects; a test then writes ini text, calls a
 * load or save function and compares the widget, the record and the file. A filled TFormPos takes
 * over from the file, so tests that want the file read start with a fresh record. The last test
 * counts renames into the folder to see how often the file is written.
 */
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/MonitorFit.h"

#include "foundation/ProgramState.h"

#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

using mrltest::TempDir;

namespace {

// A settings folder of its own and a main window at a known place.
class FormPositionsTest : public ::testing::Test {
protected:
    // The old home folder is saved in the initialiser list, before the body replaces it, so that
    // the destructor can put it back. The object names matter: they become section names in the
    // ini file, such as [MainForm] and [TestDialog].
    FormPositionsTest() : FOldHome(HomeFolder())
    {
        SetHomeFolder(FDir.Path() + u'/');
        FMain.setObjectName(QStringLiteral("MainForm"));
        FMain.setGeometry(100, 80, 600, 400);
        SetMainForm(&FMain);
        FDialog.setObjectName(QStringLiteral("TestDialog"));
        FDialog.resize(200, 100);
    }
    // The main form is cleared while FMain still exists, because members are destroyed after this
    // body; the program would otherwise keep a pointer to a destroyed widget.
    ~FormPositionsTest() override
    {
        SetMainForm(nullptr);
        SetHomeFolder(FOldHome);
    }

    QString Ini() const { return FDir.File(QStringLiteral("KvnForms.ini")); }
    // Opens the file anew on each call, so a value written a moment ago is seen. The default of -1
    // lets a test tell a missing key from a stored 0.
    Integer Read(const QString& section, const QString& key, Integer def = -1)
    {
        return TIniFile(Ini()).ReadInteger(section, key, def);
    }
    void WriteIni(const QByteArray& text) { FDir.Write(QStringLiteral("KvnForms.ini"), text); }
    // Top left corner that centres a 200 by 100 dialog on the main window: x = 300, y = 230. It
    // holds for that size only; a test with another size must work out its own point.
    QPoint Centre() const { return QPoint(100 + 300 - 100, 80 + 200 - 50); }

    TempDir FDir;
    QString FOldHome;
    QWidget FMain;
    QDialog FDialog;
};

} // namespace

TEST_F(FormPositionsTest, FirstOpenCentredThenStoredAndTheRecordUsedForTheRun)
{
    TFormPos pos;
    LoadFormPos(&FDialog, pos);
    EXPECT_EQ(FDialog.pos(), Centre());
    EXPECT_EQ(pos.Left, Centre().x());
    EXPECT_EQ(pos.Top, Centre().y());

    FDialog.move(150, 120);
    SaveFormPos(&FDialog, pos);
    EXPECT_EQ(Read(QStringLiteral("TestDialog"), QStringLiteral("Left")), 150);
    EXPECT_EQ(Read(QStringLiteral("TestDialog"), QStringLiteral("Top")), 120);
    EXPECT_EQ(pos.Left, 150);

    // The record, not the file, places the form for the rest of the run.
    WriteIni("[TestDialog]\nLeft=300\nTop=300\n");
    // A second dialog with the same object name shares the section, so only the record can explain
    // 150, 120 while the file now says 300, 300.
    QDialog again;
    again.setObjectName(QStringLiteral("TestDialog"));
    again.resize(200, 100);
    LoadFormPos(&again, pos);
    EXPECT_EQ(again.pos(), QPoint(150, 120));
    // A fresh record reads the file; a caller's section name replaces the form's name.
    TFormPos fresh;
    LoadFormPos(&again, fresh);
    EXPECT_EQ(again.pos(), QPoint(300, 300));
    SaveFormPos(&again, fresh, QStringLiteral("Other"));
    EXPECT_EQ(Read(QStringLiteral("Other"), QStringLiteral("Left")), 300);
}

TEST_F(FormPositionsTest, DialogShownCentredAndStoredWhenClosed)
{
    static TFormPos pos; // the form kind's record for the run
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("ShownDialog"));
    dialog->resize(200, 100);
    // Closing schedules the dialog's deletion, so after close() the test leaves the pointer alone
    // and checks the file and the record, which has to outlive the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    RememberFormPos(dialog, pos);
    dialog->show();
    // Centred with its frame.
    const QRect frame = dialog->frameGeometry();
    // The main window's centre is 100 + 300 = 400, 80 + 200 = 280. A frame of 220 by 130 would
    // start at 290, 215; without a frame the point equals Centre().
    EXPECT_EQ(frame.topLeft(), QPoint(400 - frame.width() / 2, 280 - frame.height() / 2));
    dialog->move(120, 90);
    dialog->close();
    EXPECT_EQ(Read(QStringLiteral("ShownDialog"), QStringLiteral("Left")), 120);
    EXPECT_EQ(Read(QStringLiteral("ShownDialog"), QStringLiteral("Top")), 90);
    EXPECT_EQ(pos.Left, 120);
}

TEST_F(FormPositionsTest, DamagedEntriesCountAsMissing)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case {
        const char* ini;
        QPoint expected;
    };
    // Text that is no number, an empty value and 99999999999, which exceeds 32 bits, count as
    // absent, and so does -2147483648; with both coordinates absent the form is centred. One
    // usable value is not kept by itself: Left=40 alone gives 10, 10 from the screen's corner, not
    // 40. An unclosed section header hides the key below it.
    const Case cases[] = {
        {"[TestDialog]\nLeft=abc\nTop=\n", Centre()},
        {"[TestDialog]\nLeft=99999999999\nTop=-2147483648\n", Centre()},
        // Only one value: the other is taken as far off, and the form comes back to 10, 10.
        {"[TestDialog]\nLeft=$7FFFFFFF\nTop=12\n", QPoint(screen.left() + 10, screen.top() + 10)},
        {"[TestDialog]\nLeft=40\n", QPoint(screen.left() + 10, screen.top() + 10)},
        {"[TestDialog]\nLeft=-5000\nTop=-5000\n", QPoint(screen.left() + 10, screen.top() + 10)},
        {"[TestDialog\nLeft=1\n", Centre()},
    };
    for (const Case& c : cases) {
        WriteIni(c.ini);
        // A new record in each round makes the load read the file; one kept from the round before
        // would place the form by itself.
        TFormPos pos;
        LoadFormPos(&FDialog, pos);
        EXPECT_EQ(FDialog.pos(), c.expected) << c.ini;
    }

    // Damaged values fall back one by one: State 7 becomes 0, and width -4 and the unreadable
    // height leave the present 210 by 110, while Left and Top are used. Right is then 20 + 210 =
    // 230.
    WriteIni("[TestDialog]\nState=7\nLeft=20\nTop=30\nWidth=-4\nHeight=nonsense\n");
    FDialog.resize(210, 110);
    TFormBounds bounds;
    LoadFormBounds(&FDialog, bounds);
    EXPECT_EQ(FDialog.geometry(), QRect(20, 30, 210, 110));
    EXPECT_EQ(bounds.State, 0);
    EXPECT_EQ(bounds.Right, 230);
}

TEST_F(FormPositionsTest, BoundsAreSavedOnlyWhenChanged)
{
    WriteIni("[TestDialog]\nState=0\nLeft=20\nTop=30\nWidth=250\nHeight=120\n");
    TFormBounds bounds;
    LoadFormBounds(&FDialog, bounds);
    EXPECT_EQ(FDialog.geometry(), QRect(20, 30, 250, 120));
    EXPECT_EQ(bounds.Left, 20);
    EXPECT_EQ(bounds.Bottom, 150);

    // With the file gone, an unneeded write would show up as a new file. The record still holds
    // what was loaded, and the form has not moved since.
    QFile::remove(Ini());
    SaveFormBounds(&FDialog, bounds);
    EXPECT_FALSE(QFile::exists(Ini())); // nothing changed, nothing written

    // One changed value stores the others too: State and Left are back in the removed file
    // although only the width differs. The record follows, with Right = 20 + 260 = 280.
    FDialog.resize(260, 120);
    SaveFormBounds(&FDialog, bounds);
    EXPECT_EQ(Read(QStringLiteral("TestDialog"), QStringLiteral("Width")), 260);
    EXPECT_EQ(Read(QStringLiteral("TestDialog"), QStringLiteral("State")), 0);
    EXPECT_EQ(Read(QStringLiteral("TestDialog"), QStringLiteral("Left")), 20);
    EXPECT_EQ(bounds.Right, 280);
}

TEST_F(FormPositionsTest, MainWindowMaximisedOnTheFirstStart)
{
    // The temporary folder has no forms file yet, so the window is maximised; the load also leaves
    // State=1 in the file without a separate save.
    LoadMainFormPlacement(&FMain);
    EXPECT_TRUE(FMain.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(Read(QStringLiteral("MainForm"), QStringLiteral("State")), 1);

    QWidget other;
    other.setObjectName(QStringLiteral("Other"));
    other.setGeometry(30, 40, 300, 200);
    SaveMainFormPlacement(&other);
    EXPECT_EQ(Read(QStringLiteral("Other"), QStringLiteral("State")), 0);
    EXPECT_EQ(Read(QStringLiteral("Other"), QStringLiteral("Width")), 300);
    // The geometry is changed first, so that the match after the load can come only from the
    // stored values. The stored State of 0 keeps this window from being maximised as on a first
    // start.
    other.setGeometry(0, 0, 10, 10);
    LoadMainFormPlacement(&other);
    EXPECT_EQ(other.geometry(), QRect(30, 40, 300, 200));
    EXPECT_FALSE(other.windowState() & Qt::WindowMaximized);
}

TEST_F(FormPositionsTest, FormSizeWithSuffix)
{
    // The section is the form's object name with the suffix appended. The variables go in holding
    // the fallbacks: 333 replaces 1, but the negative height is refused and leaves 2.
    WriteIni("[TestDialogGrid]\nWidth=333\nHeight=-2\n");
    Integer width = 1, height = 2;
    ReadFormSize(&FDialog, QStringLiteral("Grid"), width, height);
    EXPECT_EQ(width, 333);
    EXPECT_EQ(height, 2);
    WriteFormSize(&FDialog, QStringLiteral("Grid"), 400, 500);
    EXPECT_EQ(Read(QStringLiteral("TestDialogGrid"), QStringLiteral("Height")), 500);
}

TEST_F(FormPositionsTest, ColumnWidthsRoundTrip)
{
    QTreeWidget list(&FDialog);
    list.setObjectName(QStringLiteral("ResultList"));
    list.setColumnCount(3);
    // A stretched last section would take its width from the header's free space instead of the
    // width set for it.
    list.header()->setStretchLastSection(false);
    WriteIni("[TestDialog]\nResultListColumnItemWidth1=0\n");
    LoadListViewColumnWidths(&FDialog, &list);
    // Column 0 has no key at all and gets the same fallback as the damaged entry.
    EXPECT_EQ(list.columnWidth(0), 50);
    EXPECT_EQ(list.columnWidth(1), 50); // a width of 0 is damaged
    list.setColumnWidth(0, 80);
    list.setColumnWidth(2, 120);
    // Counted by display position: the third column is shown first.
    list.header()->moveSection(2, 0);
    // After the move the display order is columns 2, 0, 1, so key 0 gets the 120 of column 2 and
    // key 1 the 80 of column 0.
    SaveListViewColumnWidths(&FDialog, &list);
    EXPECT_EQ(Read(QStringLiteral("TestDialog"), QStringLiteral("ResultListColumnItemWidth0")),
              120);
    EXPECT_EQ(Read(QStringLiteral("TestDialog"), QStringLiteral("ResultListColumnItemWidth1")), 80);

    QTableWidget grid(2, 2, &FDialog);
    grid.setObjectName(QStringLiteral("Grid"));
    grid.setColumnWidth(1, 77);
    SaveGridColumnWidths(&FDialog, &grid, QStringLiteral("Cols"));
    // The same object name and the same last argument lead to the widths saved from the first
    // grid. The third column has no counterpart there and gets the passed default of 64.
    QTableWidget other(2, 3, &FDialog);
    other.setObjectName(QStringLiteral("Grid"));
    LoadGridColumnWidths(&FDialog, &other, 64, QStringLiteral("Cols"));
    EXPECT_EQ(other.columnWidth(1), 77);
    EXPECT_EQ(other.columnWidth(2), 64);
}

TEST_F(FormPositionsTest, LastRectsAndDockingPlaces)
{
    WriteIni("[Avail]\nDockedIn=lefttoolpanel\nDefaultDockedIn=Nowhere\nToolPanelLocked=1\n");
    QWidget control;
    control.setObjectName(QStringLiteral("Avail"));
    // Panel names are matched without regard to case, so lefttoolpanel is found. Nowhere names no
    // panel and yields the default passed in, as the missing section does for the lock.
    EXPECT_EQ(TLastRects::LoadDockedIn(&control, RightToolPanel), LeftToolPanel);
    EXPECT_EQ(TLastRects::LoadDefaultDockedIn(&control, RightToolPanel), RightToolPanel);
    EXPECT_TRUE(TLastRects::LoadToolPanelLocked(&control, false));
    EXPECT_FALSE(TLastRects::LoadToolPanelLocked(&control, false, QStringLiteral("Missing")));
    TLastRects::SaveDockedIn(&control, Floating, QStringLiteral("Saved"));
    EXPECT_EQ(TIniFile(Ini()).ReadString(QStringLiteral("Saved"), QStringLiteral("DockedIn"), {}),
              QStringLiteral("Floating"));

    // An empty remembered rectangle writes the form's own bounds.
    FDialog.setGeometry(60, 70, 220, 130);
    TLastRects::SaveFormRect(&FDialog, tkPosAndSize, QStringLiteral("Rect"));
    FDialog.setGeometry(0, 0, 50, 50);
    TLastRects::LoadFormRect(&FDialog, tkPosAndSize, QStringLiteral("Rect"));
    EXPECT_EQ(FDialog.geometry(), QRect(60, 70, 220, 130));
    TLastRects::SaveFormRect(&FDialog, tkPos, QStringLiteral("PosOnly"), Rect(5, 6, 100, 100), 2);
    EXPECT_EQ(Read(QStringLiteral("PosOnly"), QStringLiteral("Left")), 5);
    // Reading -1 here means that the key is absent: with tkPos the state passed as 2 is not
    // stored.
    EXPECT_EQ(Read(QStringLiteral("PosOnly"), QStringLiteral("State")), -1);
    // Nothing is stored under Unset, so the form is centred with its present size of 220 by 130:
    // 400 - 110 = 290 and 280 - 65 = 215.
    TLastRects::LoadFormRect(&FDialog, tkPos, QStringLiteral("Unset"));
    EXPECT_EQ(FDialog.pos(), QPoint(100 + 300 - 110, 80 + 200 - 65));
}

TEST_F(FormPositionsTest, NoSettingsFolderNothingWritten)
{
    // Centring needs no file and still works without a home folder. Ini() keeps pointing into the
    // temporary folder, where the save must leave nothing.
    SetHomeFolder(QString());
    TFormPos pos;
    LoadFormPos(&FDialog, pos);
    EXPECT_EQ(FDialog.pos(), Centre());
    SaveFormPos(&FDialog, pos);
    EXPECT_TRUE(FormsIniFileName().isEmpty());
    EXPECT_FALSE(QFile::exists(Ini()));
}

TEST_F(FormPositionsTest, DialogReopensWhereItWas)
{
    // Each opening is a new dialog, as the program makes them; the frame comes back to the same
    // place however high the window manager's title bar is. A window shown without a frame yet
    // (here one that never gets one) is shown once and placed as well.
    for (const Qt::WindowFlags flags :
         {Qt::WindowFlags(Qt::Dialog), Qt::WindowFlags(Qt::Dialog | Qt::FramelessWindowHint)}) {
        // One record serves the four openings of a window kind and hands the place from one dialog
        // to the next, so a shift by the frame's height would show from the second opening on.
        TFormPos pos;
        QPoint first;
        for (int opening = 0; opening < 4; ++opening) {
            QDialog dialog(nullptr, flags);
            dialog.setObjectName(QStringLiteral("ReopenedDialog"));
            dialog.resize(200, 100);
            RememberFormPos(&dialog, pos);
            dialog.show();
            // The window system reports exposure through events, so they are run until it arrives;
            // the frame's place is read only after that.
            while (!dialog.windowHandle()->isExposed())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (opening == 0)
                first = dialog.frameGeometry().topLeft();
            EXPECT_EQ(dialog.frameGeometry().topLeft(), first)
                << "opening " << opening << ", flags " << flags;
            dialog.hide();
        }
        // The record keeps the corner of the frame, not of the area inside it.
        EXPECT_EQ(QPoint(pos.Left, pos.Top), first);
    }
}

namespace {

// The times the forms file was written: each write lands by a rename.
class TWrites {
public:
    explicit TWrites(const QString& AFolder) : FFd(inotify_init1(IN_NONBLOCK))
    {
        // Only names moved into the folder are reported, so creating or filling a file there does
        // not count. The watch starts here and misses earlier writes.
        inotify_add_watch(FFd, QFile::encodeName(AFolder).constData(), IN_MOVED_TO);
    }
    ~TWrites() { ::close(FFd); }
    // Since the last call.
    int Count()
    {
        int Found = 0;
        // The bytes are viewed as inotify_event records below, so the buffer needs that type's
        // alignment.
        alignas(inotify_event) char Buffer[4096];
        // Reads until the queue is empty; the descriptor is non-blocking, so read() then returns
        // -1 instead of waiting. Events taken here are gone, which is why the next call starts
        // from 0.
        for (;;) {
            const ssize_t N = ::read(FFd, Buffer, sizeof Buffer);
            if (N <= 0)
                return Found;
            for (ssize_t At = 0; At < N;) {
                const auto* E = reinterpret_cast<const inotify_event*>(Buffer + At);
                if (E->len && QByteArray(E->name) == "KvnForms.ini")
                    ++Found;
                // Records differ in length: the padded name of E->len bytes follows the fixed
                // part, so a step by sizeof alone would land inside a name.
                At += ssize_t(sizeof(inotify_event) + E->len);
            }
        }
    }

private:
    int FFd;
};

} // namespace

TEST_F(FormPositionsTest, TheFileIsWrittenOncePerCallAndOncePerBatch)
{
    // Written before the watch exists and so not counted. The entry serves the later check that
    // the saves keep sections they do not own.
    WriteIni("[Other]\nLeft=5\n");
    TWrites Writes(FDir.Path());
    TFormBounds bounds;
    FDialog.setGeometry(120, 140, 300, 200);
    SaveFormBounds(&FDialog, bounds);
    // An empty record makes the load read the file, so the count of 1 covers a save of several
    // values and a load that writes nothing.
    TFormBounds none;
    LoadFormBounds(&FDialog, none);
    EXPECT_EQ(Writes.Count(), 1);

    QList<QDialog*> Forms;
    {
        // Holds writes back while it lives: 20 forms with two saves each make 40 calls, the count
        // inside the block stays 0, and the end of the block writes once.
        const TIniWriteBatch Batch;
        for (int i = 0; i < 20; ++i) {
            Forms << new QDialog;
            Forms.back()->setObjectName(QStringLiteral("Form%1").arg(i));
            Forms.back()->setGeometry(100 + i, 200 + i, 300 + i, 150 + i);
            TFormBounds b;
            SaveFormBounds(Forms.back(), b);
            TFormPos p;
            SaveFormPos(Forms.back(), p, QStringLiteral("Pos%1").arg(i));
        }
        // Reads within the batch see what it keeps.
        TFormBounds b;
        QDialog Seventh;
        Seventh.setObjectName(QStringLiteral("Form7"));
        LoadFormBounds(&Seventh, b);
        EXPECT_EQ(b.Right - b.Left, Forms[7]->frameGeometry().width());
        EXPECT_EQ(Writes.Count(), 0);
    }
    EXPECT_EQ(Writes.Count(), 1);
    EXPECT_EQ(Read(QStringLiteral("Other"), QStringLiteral("Left")), 5);
    EXPECT_EQ(Read(QStringLiteral("TestDialog"), QStringLiteral("Left")),
              FDialog.frameGeometry().left());
    for (int i = 0; i < 20; ++i) {
        // The stored values are those of the frame; the numbers given to setGeometry() describe
        // the area inside it and differ once there is a frame.
        const QRect F = Forms[i]->frameGeometry();
        const QString S = QStringLiteral("Form%1").arg(i), P = QStringLiteral("Pos%1").arg(i);
        EXPECT_EQ(Read(S, QStringLiteral("Left")), F.left());
        EXPECT_EQ(Read(S, QStringLiteral("Top")), F.top());
        EXPECT_EQ(Read(S, QStringLiteral("Width")), F.width());
        EXPECT_EQ(Read(S, QStringLiteral("Height")), F.height());
        EXPECT_EQ(Read(S, QStringLiteral("State")), 0);
        EXPECT_EQ(Read(P, QStringLiteral("Left")), F.left());
        EXPECT_EQ(Read(P, QStringLiteral("Top")), F.top());
    }
    // The dialogs have no parent to delete them, and they are kept until here because the checks
    // compare against their frames.
    qDeleteAll(Forms);
}
