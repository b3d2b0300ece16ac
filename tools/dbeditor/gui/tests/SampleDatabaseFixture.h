#pragma once

// A private copy of the sample database with its set-up files, the editor's texts, and every
// message box answered (its text kept) with the button in Answer.

#include "tools/dbeditor/core/EditorTexts.h"
#include "uicore/Dialogs.h"

#include "database/library/core/DBConnection.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace kvndb::testing {

class TSampleDatabaseFixture : public ::testing::Test {
protected:
    TSampleDatabaseFixture()
    {
        EditorTexts().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        const QString data = qEnvironmentVariable("MRL_SOURCE_DIR") + "/data/Database/";
        for (const char* name :
             {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"}) {
            QFile::copy(data + name, Dir.filePath(name));
            QFile::setPermissions(Dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
        Conn = std::make_unique<TmrlDBConnection>(Dir.filePath("Components.sqlite"), ctSQLite);
        Conn->Open();
        SetDialogAnswerer([this](TDialogRequest& R) {
            Messages << R.Text;
            R.Result = Answer;
        });
    }
    ~TSampleDatabaseFixture() override { SetDialogAnswerer({}); }

    QTemporaryDir Dir;
    std::unique_ptr<TmrlDBConnection> Conn;
    QStringList Messages;
    int Answer = 1;
};

} // namespace kvndb::testing
