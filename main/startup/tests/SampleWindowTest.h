#pragma once

// The program's main window, shown and active, with the shipped sample project open in its
// document window: the commands run as the user reaches them (actions, their keys, menus).

#include "main/commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "mainwindow/MainForm.h"
#include "model/DrawControl.h"
#include "model/SymbolTexts.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>

#include <memory>

struct SampleWindowTest : ::testing::Test {
    controltest::TProgramFolder Folder;
    mrltest::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    TDocWindow* Doc = nullptr;
    QStringList Questions;

    void SetUp() override
    {
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Questions << ARequest.Text;
            ARequest.Result = 1;
        });
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                      QStringLiteral("/data/Samples/MotorStarter.PRO"));
        ASSERT_TRUE(Shipped.open(QIODevice::ReadOnly));
        Dir.Write(QStringLiteral("MotorStarter.PRO"), Shipped.readAll());
        Form->resize(2600, 1000);
        Form->show();
        Doc = Form->OpenFile(Dir.File(QStringLiteral("MotorStarter.PRO")), ls_Project, false, true,
                             true);
        ASSERT_NE(Doc, nullptr);
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        Form.reset();
        FreeCmdCtrl();
        SetDialogAnswerer({});
    }

    // Shows page ANumber (from 1) as the page strip does.
    void ShowPage(int ANumber)
    {
        Doc->ChangePage(ANumber, false, true);
        QCoreApplication::processEvents();
    }
    // Page ANumber shown and the symbol tool chosen by its key, as editing there starts; the
    // page's symbol named AName, null when there is none.
    TGdrSymbol* SymbolToolOn(int ANumber, const QString& AName)
    {
        ShowPage(ANumber);
        Key(Qt::Key_S);
        EXPECT_EQ(Doc->CurCommand(), c_Symbol);
        return Symbol(AName);
    }
    QAction* Action(const char* AName) const { return Form->Action(AName); }
    TDocPage* Page() const { return Doc->CurPage(); }
    // The symbol of that full name on the current page; null when there is none.
    TGdrSymbol* Symbol(const QString& AName, bool ACoil = false) const
    {
        TSymbols* List = Page() ? Page()->Symbols() : nullptr;
        for (int I = 0; List && I < List->Count(); ++I) {
            TGdrSymbol* S = List->Symbol(I);
            INameTextForms* N = S->SymbolTexts() ? S->SymbolTexts()->NameForms() : nullptr;
            if (N && N->GetStringFullName() == AName && (!ACoil || !S->AnyConnectedLines()))
                return S;
        }
        return nullptr;
    }
    // The window pixel of a drawing point.
    QPoint Pixel(const T3DLongPoint& APoint) const
    {
        const TPoint P = Doc->DrawControl()->ScrXY(APoint);
        return {P.X, P.Y};
    }
    // A click as the user gives it, on the drawing at APoint.
    void ClickAt(const T3DLongPoint& APoint, Qt::KeyboardModifiers AMods = {})
    {
        QTest::mouseClick(Doc, Qt::LeftButton, AMods, Pixel(APoint));
        QCoreApplication::processEvents();
    }
    // A key as the user presses it, in the focused widget of the main window.
    void Key(Qt::Key AKey, Qt::KeyboardModifiers AMods = {})
    {
        QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Doc;
        QTest::keyClick(Target, AKey, AMods);
        QCoreApplication::processEvents();
    }
    int UndoSteps() const { return Doc->MainUndoList() ? Doc->MainUndoList()->Count() : 0; }
};
