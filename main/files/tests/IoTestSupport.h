#pragma once

// A program folder of definition and map files for the line-format engine's tests, and the user
// interface callbacks answered by the test.

#include "files/IoDataTypes.h"
#include "files/IoUserInterface.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace iotest {

// A small project-like format: a project record around pages around single-line records.
inline const char* const ProjectDefinition = R"(.TITLE "Test projects"
[SingleCommands]
DefFileVersion=7
| a remark line
[LoadFormat]
| kind            start     end          codesep fieldsep fieldsend cmdsep cmdend
.SchematicCommand .Project  .EndProject  ""      " "      NewLine   " "    NewLine
.Version          ""        1  1  Y  V17.0
.TheText          ""        2  1  Y  ""
.PageCommand      .Page     .EndPage     ""      " "      NewLine   " "    NewLine
.PageIndex        ""        1  1  N  0
.LineCommand      .Line     ""           ""      " "      ""        " "    NewLine
.X1Position       ""        1  1  N  0
.Y1Position       ""        2  1  N  0
.Z1Position       ""        3  1  N  0
.Layer            ""        4  1  N  0
.Color            ""        5  1  N  0
.LineStyle        ""        6  1  N  0
.TheText          ""        7  1  N  ""
.PenWidth         ""        8  1  N  250  Y
[SaveFormat]
.SchematicCommand
.Page
.PageCommand
.Line
[MainStates]
.SchematicCommand
.PageCommand
)";

class EngineTest : public ::testing::Test {
protected:
    EngineTest()
    {
        // The shipped English texts, loaded from the built program folder before it is replaced.
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        ReloadLanguage(FSettings.Path());
        SetProgramFolder(FDir.Path() + u'/');
        TIoUserInterface callbacks;
        callbacks.MessageBox = [this](const QString& AText) { FMessages.append(AText); };
        callbacks.InputText = [this](const QString& ACaption, const QString& APrompt,
                                     QString& AValue) {
            FQuestions.append(ACaption + u'|' + APrompt + u'|' + AValue);
            if (FAnswers.isEmpty())
                return false;
            AValue = FAnswers.takeFirst();
            return true;
        };
        callbacks.SelectDefinitionFile = [this](TDefinitionChoice& AChoice) {
            FChoices.append(AChoice);
            if (FChosen < 0)
                return false;
            AChoice.ItemIndex = FChosen;
            return true;
        };
        SetIoUserInterface(callbacks);
    }
    ~EngineTest() override
    {
        SetIoUserInterface(FOldIo);
        SetProgramFolder(FOldFolder);
        UnloadLanguageLibraries();
        IoLoadSymbolMode = false;
        IoReadingLibType = false;
        IoForcedMapValue = false;
    }

    // A text file of the program folder, lines ended by CR LF.
    void Write(const QString& AName, const QString& AText)
    {
        QString text = AText;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\n', QStringLiteral("\r\n"));
        FDir.Write(AName, text.toUtf8());
    }

    std::unique_ptr<TIoDataTypes> Engine(const QString& AFileName = QStringLiteral("x.tst"),
                                         const QString& ADefinition = QString())
    {
        return std::make_unique<TIoDataTypes>(AFileName, ADefinition, FDir.Path());
    }

    // The project format as "tst.DEF" and an engine for "x.tst".
    std::unique_ptr<TIoDataTypes> ProjectEngine()
    {
        Write(QStringLiteral("tst.DEF"), QString::fromUtf8(ProjectDefinition));
        return Engine();
    }

    QString FOldFolder = ProgramFolder();
    TIoUserInterface FOldIo = IoUserInterface();
    mrltest::TempDir FSettings;
    mrltest::TempDir FDir;
    QStringList FMessages;
    QStringList FQuestions;
    QStringList FAnswers;
    QList<TDefinitionChoice> FChoices;
    int FChosen = -1;
};

} // namespace iotest
