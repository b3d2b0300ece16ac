#pragma once
// What the translation tests share: the program folder's language texts, batch mode (questions
// answered Abort, messages logged), and project texts with their origins.

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/ProjectText.h"
#include "plugins/translation/core/TranslateConfig.h"
#include "plugins/translation/core/Translation.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace translationtest {

using namespace translation;

// Texts from the program folder; batch mode with the log in a private state folder.
class TTranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        SetToolArguments({QStringLiteral("/BATCH")});
        StartLog();
    }
    void TearDown() override { SetToolArguments({}); }

    // What the batch log holds so far.
    QString Log() const
    {
        QFile File(LogFileName());
        return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
    }

    mrltest::TempDir Dir;
    mrltest::ScopedEnv State{"XDG_STATE_HOME", Dir.File(QStringLiteral("state"))};
};

// The same with the test's folder as the home folder, the program folder as the system folder and
// an empty configuration loaded.
class TConfiguredTranslationTest : public TTranslationTest {
protected:
    void SetUp() override
    {
        TTranslationTest::SetUp();
        KvnDefs().SetHomeDirectory(Dir.Path() + u'/');
        KvnDefs().SetSystemDirectory(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        Dir.Write(QStringLiteral("Translate.ini"), "");
        LoadTranslateConfig();
    }
};

inline TProjectText* AddProjectText(TTranslation& ATranslation, const String& AValue)
{
    TProjectText* Text = ATranslation.AllTexts().Add();
    Text->SetValue(AValue, true);
    ATranslation.Texts().Add(Text);
    return Text;
}

} // namespace translationtest
