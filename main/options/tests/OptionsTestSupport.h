#pragma once

// The options dialog under test: settings and texts of their own, the answerer that drives the
// dialog, a main window host with Tools entries and unit boxes, and a document window.

#include "docwindow/DocWindow.h"
#include "docwindow/commands/PageCommands.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/WebUpdate.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "options/OptionsDialog.h"
#include "options/OptionsHost.h"
#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"

#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace opttest {

class TTestOptionsHost : public IOptionsHost {
public:
    TTestOptionsHost()
    {
        Entries.MenuNames = std::make_unique<TStringList>();
        Entries.ProgNames = std::make_unique<TStringList>();
    }
    QWidget* MainWidget() override { return nullptr; }
    QComboBox* LineWidthBox() override { return &LineWidth; }
    TTools* Tools() override { return &Entries; }
    void InitToolsMenu(bool) override { ++MenuBuilds; }
    TmrlWebUpdate* WebUpdate() override { return Web; }
    bool HasShortCutDialog() override { return ShortCuts; }
    bool ExecuteShortCutDialog() override
    {
        ++ShortCutRuns;
        return false;
    }
    TTools Entries;
    QComboBox LineWidth;
    TmrlWebUpdate* Web = nullptr;
    bool ShortCuts = true;
    int MenuBuilds = 0;
    int ShortCutRuns = 0;
};

class OptionsTest : public ::testing::Test {
protected:
    OptionsTest() { SetOptionsHost(&Host); }
    ~OptionsTest() override
    {
        FreeOptionsDialog();
        Window.reset();
        SetDocWindowHost(nullptr);
        SetOptionsHost(nullptr);
        SetLastOptionsPage(0);
    }
    // The next opening is answered with AResult after AFill drove the dialog.
    template <class F> void AnswerDialog(int AResult, F AFill)
    {
        Answerer.Then(TDialogKind::Form, AResult, [AFill](TDialogRequest& R) {
            auto* D = qobject_cast<TOptionsDialog*>(R.Form);
            ASSERT_NE(D, nullptr);
            AFill(*D);
        });
    }
    TDocWindow& OpenWindow()
    {
        SetDocWindowHost(&WindowHost);
        Window = std::make_unique<TDocWindow>();
        return *Window;
    }
    // The shipped sample project copied into AFolder and opened in a new window, with the page
    // services and the stroke font that loading it needs; false when it did not open.
    bool OpenSampleProject(const mrltest::TempDir& AFolder)
    {
        RegisterPageCommands();
        modeltest::StrokeFont();
        const String File = AFolder.File("MotorStarter.PRO");
        return QFile::copy(mrltest::SourceDir() + "/data/Samples/MotorStarter.PRO", File) &&
               OpenWindow().OpenFile(File, ls_Project);
    }
    // The settings file as stored; empty before the first write.
    QByteArray SettingsBytes() const
    {
        QFile File(Settings.Folder.File(QStringLiteral("KvnCad.INI")));
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }
    // The settings made again from the files, as after a restart.
    void Restart()
    {
        SaveAndFreeGlobalSettings();
        bool Failed = false;
        CreateGlobalSettings(Failed);
        ASSERT_FALSE(Failed);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TTestOptionsHost Host;
    doctest::TSpyHost WindowHost;
    std::unique_ptr<TDocWindow> Window;
    TScriptedAnswerer Answerer;
};

template <class T> T* PageOf(TOptionsDialog& ADialog, int AIndex)
{
    auto* P = dynamic_cast<T*>(ADialog.Page(AIndex));
    EXPECT_NE(P, nullptr) << "page " << AIndex;
    return P;
}

} // namespace opttest
