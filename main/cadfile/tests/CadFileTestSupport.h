#pragma once

// The program's own reader-writer on the shipped definition, with the program folder set to the
// built one and the file layer's messages collected.

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/IoUserInterface.h"
#include "files/ProjectData.h"
#include "foundation/ProgramState.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>

namespace cadtest {

class CadFileTest : public ::testing::Test {
protected:
    CadFileTest()
    {
        FOldFolder = ProgramFolder();
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        // The program's own (the test main registers it) comes back afterwards.
        FOldIo = IoUserInterface();
        TIoUserInterface callbacks;
        callbacks.MessageBox = [this](const QString& AText) { FMessages.append(AText); };
        callbacks.ShowWarnings = [this](const QString&, const TStrings* ALines) {
            FWarnings = ALines->Count() > 0 ? ALines->Strings(ALines->Count() - 1) : QString();
        };
        SetIoUserInterface(callbacks);
        // Single-byte files are read as the settings say, unless a test asks the questions.
        FOldQuestions = CodePageQuestions();
        SetCodePageQuestions({});
        FIo = std::make_unique<TIoCadFile>(QStringLiteral("DEF.SYM"), true, false, ProgramFolder(),
                                           QString());
    }
    ~CadFileTest() override
    {
        FIo.reset();
        SetIoUserInterface(FOldIo);
        SetCodePageQuestions(FOldQuestions);
        SetProgramFolder(FOldFolder);
    }

    std::unique_ptr<TIoCadFile> FIo;
    TIoUserInterface FOldIo;
    TCodePageQuestions FOldQuestions;
    QStringList FMessages;
    QString FWarnings;
    QString FOldFolder;
};

// Whole projects saved and loaded through the public operations, with settings and English
// texts of the test's own; the messages of both are expected to be none.
class ProjectFileTest : public CadFileTest {
protected:
    ProjectFileTest() : FOldPasswordQuery(FilePasswordQuery())
    {
        // Projects with an open password are opened with it.
        SetFilePasswordQuery([this](const String&, int, String& ATyped) {
            ATyped = FPassword;
            return true;
        });
    }
    ~ProjectFileTest() override
    {
        SetFilePasswordQuery(FOldPasswordQuery);
        SetSaveClock(nullptr);
    }

    // Saves the project as AName of the folder; the file's bytes.
    QByteArray SaveProject(TDrawing& ADrawing, const QString& AName)
    {
        EXPECT_TRUE(TrySave(ADrawing, AName));
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
        return FDir.Read(AName);
    }
    bool TrySave(TDrawing& ADrawing, const QString& AName)
    {
        String path = FDir.File(AName);
        TDocPage* page =
            ADrawing.PageIndex() >= 1 ? ADrawing.Pages()->Page(ADrawing.PageIndex() - 1) : nullptr;
        return FIo->SaveADataFile(path, &ADrawing, true, false, nullptr, page);
    }
    std::unique_ptr<TDrawing> LoadProject(const QString& AName, const String& APassword)
    {
        TStringList none;
        auto drawing = std::make_unique<TDrawing>(&none, &none, nullptr, nullptr, false, nullptr);
        FPassword = APassword;
        bool paint = false;
        TFigurObject* type = nullptr;
        TDocPage* page = nullptr;
        EXPECT_TRUE(FIo->LoadDataFile(FDir.File(AName), drawing.get(), false, 2500, paint, 0, true,
                                      false, nullptr, type, page));
        EXPECT_TRUE(paint);
        EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'\n').toStdString();
        EXPECT_TRUE(FWarnings.isEmpty()) << FWarnings.toStdString();
        return drawing;
    }

    // The shipped sample project, copied into the folder and loaded (with the stroke font its
    // texts are measured in).
    std::unique_ptr<TDrawing> LoadShippedSample()
    {
        modeltest::StrokeFont();
        QFile shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                      QStringLiteral("/data/Samples/MotorStarter.PRO"));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        FDir.Write(QStringLiteral("MotorStarter.PRO"), shipped.readAll());
        return LoadProject(QStringLiteral("MotorStarter.PRO"), String());
    }

    modeltest::TTestSettings FSettings;
    modeltest::TEnglishTexts FTexts;
    mrltest::TempDir FDir;
    String FPassword;
    TFilePasswordQuery FOldPasswordQuery;
};

} // namespace cadtest
