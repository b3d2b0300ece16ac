/*
 * Gives the database tests their common ground: stub answers, captured messages, an opened
 * database and a check of written text files. StubSet works on the copy of the library that the
 * binding has already loaded, so a load must come first. OpenSampleDatabase copies the sample
 * files and hands its INI text to OpenDatabase, which writes it, loads the library and switches
 * the database on; CloseDatabase undoes this.
 */
#include "library/tests/LibraryTestSupport.h"

#include "database/library/client/KvnDBDlg.h"
#include "foundation/LogMessages.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <utility>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace librarytest {

void StubSet(const char* AFolder, const QString& AName, const QString& AValue)
{
    const QByteArray path = QFile::encodeName(QDir(AFolder).filePath("Hollin.so"));
    // RTLD_NOLOAD returns a handle only if the library is already loaded, so the value reaches the
    // very instance the binding calls and a forgotten load fails the test.
    void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr) << path.constData();
    auto* set = reinterpret_cast<void (*)(const char16_t*, const char16_t*)>(
        dlsym(handle, "HollinStubSet"));
    ASSERT_NE(set, nullptr);
    set(reinterpret_cast<const char16_t*>(AName.utf16()),
        reinterpret_cast<const char16_t*>(AValue.utf16()));
    // The dlopen above raised the reference count; without this call the library would stay in
    // memory after FreeDatabaseLibrary.
    dlclose(handle);
}

TShownMessages::TShownMessages() : FPreviousHandler(PlainMessageHandler())
{
    SetPlainMessageHandler([this](const String& AText) { Plain.append(AText); });
    SetDialogAnswerer([this](TDialogRequest& ARequest) {
        // The request is recorded and answered at once, so no test stops at an open dialog.
        Boxes.append(ARequest.Text);
        ARequest.Result = 1;
    });
}

TShownMessages::~TShownMessages()
{
    // The plain handler found at construction is put back, while the dialog answerer is simply
    // cleared. Both lambdas capture this object and must not outlive it.
    SetPlainMessageHandler(std::move(FPreviousHandler));
    SetDialogAnswerer({});
}

bool OpenSampleDatabase(const QString& AFolder, const QByteArray& AMoreSetup)
{
    const QDir folder(AFolder);
    // QFile::copy does not overwrite, so a folder that already holds one of these files makes the
    // call fail.
    for (const char* name : {"Components.sqlite", "Components_Parts.IDB", "Components_Menu.IDB"})
        if (!QFile::copy(mrltest::SourceDir() + "/data/Database/" + name, folder.filePath(name)))
            return false;
    return OpenDatabase(AFolder, "[Database]\nDatabaseOn=Yes\nDatabaseFile=Components.sqlite\n"
                                 "DBTable=Parts\nArticleField=ARTNO\nAltArticleField=ALTART\n"
                                 "TypeField=TYP\nFunctionField=FUNC\nSymbolField=SYMBOL\n"
                                 "PinNameField=PINS\n" +
                                     AMoreSetup);
}

bool OpenDatabase(const QString& AFolder, const QByteArray& AIni)
{
    const QDir folder(AFolder);
    QFile ini(folder.filePath("KvnCad.INI"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write(AIni);
    // Closed before the library reads the file, so that the buffered text is on disk.
    ini.close();
    if (!kvndbdlg::LoadDatabaseLibrary(HOLLIN_LIBRARY_DIR))
        return false;
    kvndbdlg::szSetDBSysHomeDir(AFolder, AFolder);
    kvndbdlg::SetDBProgramType(1);
    kvndbdlg::szSetHollinrary(AFolder);
    kvndbdlg::szSetAppIniFileSection("E");
    // The database is switched on only if the setup was read.
    return kvndbdlg::szLoadDbSetupFromIniFIle(folder.filePath("KvnCad.INI")) &&
           kvndbdlg::SetDatabaseOn(true);
}

void CloseDatabase()
{
    kvndbdlg::CloseDBDll();
    kvndbdlg::FreeDatabaseLibrary();
}

QStringList ReadUtf16LinesByPython(const QString& AFileName, QString& AError)
{
    QProcess python;
    // A failed assert ends Python with a non-zero exit code and its text on stderr. The split
    // leaves an empty piece after the last CRLF, which [:-1] drops: "a\r\nb\r\n" gives a and b.
    // JSON escapes non-ASCII characters, so the output encoding does not matter.
    python.start("python3", {"-c",
                             "import sys,json\n"
                             "raw=open(sys.argv[1],'rb').read()\n"
                             "assert raw[:2]==b'\\xff\\xfe', raw[:2]\n"
                             "text=raw.decode('utf-16')\n"
                             "assert text.endswith('\\r\\n'), repr(text[-4:])\n"
                             "print(json.dumps(text.split('\\r\\n')[:-1]))",
                             AFileName});
    if (!python.waitForFinished(mrltest::WaitLimitMs) || python.exitCode() != 0) {
        // AError is set only here, so an empty list without an error means the file held no lines.
        AError = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    QStringList lines;
    const QJsonArray array = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    for (const QJsonValue& value : array)
        lines << value.toString();
    return lines;
}

} // namespace librarytest
