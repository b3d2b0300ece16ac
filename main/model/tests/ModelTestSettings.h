#pragma once

// The settings and language texts of a test, apart from the drawing helpers of ModelTestSupport.h
// for tests that draw nothing.

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "tests/testmain/TestSupport.h"

#include <QString>

namespace modeltest {

// The global settings object for the time of a test, over a settings file of its own in a
// temporary folder (never the user's); UserIni is the file's text. The program folder points
// to the temporary folder too, so no administrator file applies.
struct TTestSettings {
    explicit TTestSettings(const QString& UserIni = QString());
    ~TTestSettings();
    TDefsObject& operator*() const { return *Defs(); }
    TDefsObject* operator->() const { return Defs(); }
    // The files of the folder with their inode and content: a file written anew (through a
    // temporary and a rename) gives another fingerprint even with the same content.
    QString FilesFingerprint() const;
    mrltest::TempDir Folder;
    QString OldHome, OldProgram;
};

// The English texts the program ships, for the time of a test.
struct TEnglishTexts {
    TEnglishTexts();
    ~TEnglishTexts();
    mrltest::TempDir Settings; // no Language.ini: English
    QString OldProgram;
};

} // namespace modeltest
