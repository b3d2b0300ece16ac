/*
 * Brings up a real main window for a test, takes the automation interface from it and lets the
 * test compare what a caller sees with the objects behind it. SetUp installs the dialog answerer
 * first, then creates the command control and the form, and acquires App last; TearDown goes back
 * in the opposite order. NewProject returns the handle that Window and DrawingOf turn back into
 * objects, while Texts and Array convert between Qt lists and the interface's arrays.
 */
#pragma once
// The real main window with IApp from the process's Application object, called through the
// binary interface as a plug-in calls it.

#include "automation/oldapp/OldAppState.h"
#include "automation/oldapp/tests/OldAppClient.h"
#include "automation/tests/MainWindowTestSupport.h"
#include "commandcontrol/tests/ControlTestSupport.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "mainwindow/MainForm.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include <functional>
#include <memory>

namespace oldapptest {

struct OldAppFixture : ::testing::Test {
    controltest::TProgramFolder Folder;
    mrltest::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    kvn::safe::IApp App;
    QStringList Messages;

    void SetUp() override
    {
        // A dialog request is answered at once with result 1 and its text kept in Messages, so a
        // test does not wait for a user and can check what was asked.
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Messages << ARequest.Text;
            ARequest.Result = 1;
        });
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        Form->resize(1400, 900);
        Form->show();
        App = AcquireApp();
        ASSERT_TRUE(App);
    }
    void TearDown() override
    {
        // The interface is released while the form still exists, because it was acquired from the
        // running form.
        ReleaseApp(App);
        automationtest::CloseMainWindow(Form);
    }
    QString Path(const char* AName) const { return Dir.File(QString::fromUtf8(AName)); }
    TDocWindow* Window(std::int32_t AHandle) const { return kvn::oldapp::WindowOfHandle(AHandle); }
    // The handle must name an open window, since the result of Window is used without a null
    // check.
    TDrawing* DrawingOf(std::int32_t AHandle) const { return Window(AHandle)->Drawing(); }
    // A new project with APages pages, the current project.
    std::int32_t NewProject(const char* AName, int APages = 1)
    {
        const std::int32_t H = App.CreateProject(QStringLiteral("Title"), Path(AName));
        EXPECT_NE(H, 0);
        TDocWindow* W = Window(H);
        W->CurPage()->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
        // Starts at the pages the project already has: with one page and APages 2 it makes a
        // single call, NewPage(1).
        for (int P = App.GetPageCount(); P < APages; ++P)
            App.NewPage(P);
        // Sized and painted once, as a window the user sees.
        const QSize Old = W->size();
        W->resize(1000, 700);
        QResizeEvent E(QSize(1000, 700), Old);
        QCoreApplication::sendEvent(W, &E);
        W->RepaintFormAndCursor();
        QCoreApplication::sendPostedEvents(W, DocWindowEventType(wm_RepaintAfterResize));
        return H;
    }
};

using mrltest::ShippedSymbolFile;

inline QStringList Texts(const QVariant& AArray)
{
    QStringList Result;
    for (const QVariant& V : kvn::oldapp::ArrayElements(AArray))
        Result << V.toString();
    return Result;
}

inline QVariant Array(const QVariantList& AItems, int ALowerBound = 0)
{
    kvn::KvnArrayValue A;
    A.LowerBound = ALowerBound;
    A.Items = AItems;
    return QVariant::fromValue(A);
}

// Runs AAct on each modal window that comes up while it lives (the nested loops of message
// boxes and dialogs run its timer).
class TModalWatcher {
public:
    explicit TModalWatcher(std::function<void(QWidget*)> AAct) : FAct(std::move(AAct))
    {
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            QWidget* Modal = QApplication::activeModalWidget();
            if (!Modal || Modal == FLast)
                return;
            // Remembered before FAct runs, because FAct may start a nested loop in which the timer
            // fires again for the same widget. The QPointer turns null when the widget dies, so a
            // later dialog at the same address is still noticed.
            FLast = Modal;
            FAct(Modal);
        });
        FTimer.start(5);
    }

private:
    std::function<void(QWidget*)> FAct;
    QPointer<QWidget> FLast;
    QTimer FTimer;
};

} // namespace oldapptest
