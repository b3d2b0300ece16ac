// The map's file commands on real files, the command line and the answer to the import dialog.

#include "tools/mapeditor/core/MapDocument.h"
#include "tools/mapeditor/core/MapFileAnswer.h"
#include "tools/mapeditor/core/NordeckCommandLine.h"

#include "tests/testmain/TestSupport.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using mapeditor::TMapDocument;
using mapeditor::TMapFormData;

TEST(NordeckCommandLine, SwitchesAndTheMap)
{
    // Each case holds the arguments and the expected result. A value may follow its switch
    // directly, as in "-DRAWING/tmp/d/X.dxf", or after one colon. Flags must match as a whole, so
    // "-EXPORTX" does not turn Export on. "-WINDOWHANDLEabc" is no number and gives 0, just as
    // "-WINDOWHANDLE0" does. In the last case "/N:/home/h" is a known switch and "-Silent" is
    // skipped for its "-", which makes "x.map" the first plain argument; "y.map" comes too late to
    // count.
    struct TCase {
        QStringList Args;
        const char* Map;
        const char* Drawing;
        qint64 Handle;
        bool Export;
    } const Cases[] = {
        {{QStringLiteral("/tmp/m/acad.map"), QStringLiteral("-SILENT"),
          QStringLiteral("-DRAWING/tmp/d/X.dxf"), QStringLiteral("-WINDOWHANDLE4242")},
         "/tmp/m/acad.map",
         "/tmp/d/X.dxf",
         4242,
         false},
        {{QStringLiteral("/MAP:/tmp/A.map")}, "/tmp/A.map", "", 0, false},
        {{QStringLiteral("-mapC:\\a.MAP"), QStringLiteral("/export")}, "C:\\a.MAP", "", 0, true},
        {{QStringLiteral("/MAP:/tmp/A.map"), QStringLiteral("b.map")}, "b.map", "", 0, false},
        {{QStringLiteral("-EXPORT"), QStringLiteral("-WINDOWHANDLE0")}, "", "", 0, true},
        {{QStringLiteral("-EXPORTX"), QStringLiteral("-WINDOWHANDLEabc")}, "", "", 0, false},
        // An unknown "/" name is an absolute path.
        {{QStringLiteral("/EXPORTX")}, "/EXPORTX", "", 0, false},
        {{QStringLiteral("/N:/home/h"), QStringLiteral("-Silent"), QStringLiteral("x.map"),
          QStringLiteral("y.map")},
         "x.map",
         "",
         0,
         false},
    };
    for (const TCase& C : Cases) {
        const mapeditor::TNordeckCommandLine L = mapeditor::ParseNordeckCommandLine(C.Args);
        const String Trace = C.Args.join(u' ');
        EXPECT_EQ(L.MapFile, QString::fromUtf8(C.Map)) << Trace.toStdString();
        EXPECT_EQ(L.Drawing, QString::fromUtf8(C.Drawing)) << Trace.toStdString();
        EXPECT_EQ(L.WindowHandle, C.Handle) << Trace.toStdString();
        EXPECT_EQ(L.Export, C.Export) << Trace.toStdString();
    }
    // Either prefix and any case will do for the help flags.
    EXPECT_TRUE(mapeditor::ParseNordeckCommandLine({QStringLiteral("/?")}).Help);
    EXPECT_TRUE(mapeditor::ParseNordeckCommandLine({QStringLiteral("-help")}).Help);
}

TEST(MapFileAnswer, TheListenerGetsTheSavedFileAsUtf16WithItsZero)
{
    mrltest::TempDir Runtime;
    // Points the runtime directory at a temporary one, so that the test does not meet sockets of
    // the user's session.
    mrltest::ScopedEnv Env("XDG_RUNTIME_DIR", Runtime.Path());
    // The XDG base directory specification wants this directory open to its owner alone.
    QFile::setPermissions(Runtime.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Asked before the server below exists: sending to a missing listener has to return false and
    // not throw.
    EXPECT_FALSE(mapeditor::SendMapFileAnswer(4242, QStringLiteral("/tmp/x.map")))
        << "nobody listens";
    // Handle 0 stands for nobody to answer, so it fails whoever listens.
    EXPECT_FALSE(mapeditor::SendMapFileAnswer(0, QStringLiteral("/tmp/x.map")));

    QLocalServer Server;
    // Sender and listener share nothing but the handle; the socket's name is derived from it.
    ASSERT_TRUE(Server.listen(mapeditor::MapFileAnswerSocket(4242)))
        << Server.errorString().toStdString();
    const String File = QStringLiteral("/tmp/maps/acad.map");
    EXPECT_TRUE(mapeditor::SendMapFileAnswer(4242, File));
    ASSERT_TRUE(mrltest::WaitUntil([&] { return Server.hasPendingConnections(); }));
    QLocalSocket* Peer = Server.nextPendingConnection();
    QByteArray Got;
    // The answer may arrive in pieces, so they are collected until enough has come or the sender
    // has hung up.
    ASSERT_TRUE(mrltest::WaitUntil([&] {
        Got += Peer->readAll();
        return Peer->state() != QLocalSocket::ConnectedState || Got.size() >= 52;
    }));
    // Takes what came in between the last read and the end of the wait.
    Got += Peer->readAll();
    const String Text = QStringLiteral("MAPFILE=") + File;
    // "MAPFILE=" has 8 characters and the path 18; with the closing zero that makes 27 UTF-16
    // units, 54 bytes.
    ASSERT_EQ(Got.size(), 2 * (Text.size() + 1));
    // The length is given without the zero, which the next check looks at as two bytes.
    EXPECT_EQ(String::fromUtf16(reinterpret_cast<const char16_t*>(Got.constData()), Text.size()),
              Text);
    EXPECT_EQ(Got.right(2), QByteArray(2, '\0'));
}

// A document working on Form, with a temporary directory and a record of its callbacks. Form has
// to stay declared before Doc, because members are built in that order and Doc's constructor is
// given Form.
class MapDocument : public ::testing::Test {
protected:
    MapDocument() : Doc(Form)
    {
        Doc.OnSaved = [this](const String& F) { Saved << F; };
        // Counts the question, then answers with SaveAsName as it is at that moment, so a test can
        // set the name later.
        Doc.ChooseSaveAsName = [this] { return ++AskedSaveAs, SaveAsName; };
    }
    TMapFormData Form;
    TMapDocument Doc;
    mrltest::TempDir Dir;
    QStringList Saved;
    // Left empty it plays the user who cancels the dialog.
    String SaveAsName;
    int AskedSaveAs = 0;
};

TEST_F(MapDocument, OpenAndSaveWithoutChangesKeepsForeignLines)
{
    // Holds a section the editor does not know as well as unknown keys inside sections it does
    // know; both have to survive a save.
    const QByteArray Before = "; a note\n[Foreign]\nA=1\n[System]\nUnknownKey=x\nImportScale=2\n"
                              "[Color]\nImport0=1,2\nSpecial=keep\n";
    Dir.Write(QStringLiteral("acad.map"), Before);
    Doc.OpenFile(Dir.File(QStringLiteral("acad.map")));
    // Opened again by its own name, as the start does.
    Doc.OpenFile(Doc.MapFilename());
    // The second OpenFile was given the document's own name, which has to come through unchanged.
    EXPECT_EQ(Doc.MapFilename(), Dir.File(QStringLiteral("acad.map")));
    EXPECT_FALSE(Doc.Modified());
    EXPECT_TRUE(Doc.Save());
    const QByteArray After = Dir.Read(QStringLiteral("acad.map"));
    for (const char* Line :
         {"[Foreign]\nA=1\n", "UnknownKey=x\n", "Special=keep\n", "Import0=1,2\n"})
        EXPECT_TRUE(After.contains(Line)) << Line;
    // One save reports one file, and a map that has a writable file is saved without asking for a
    // name.
    EXPECT_EQ(Saved, QStringList{Dir.File(QStringLiteral("acad.map"))});
    EXPECT_EQ(AskedSaveAs, 0);
}

TEST_F(MapDocument, MapsWithoutFileOrReadOnlyGoThroughSaveAs)
{
    Doc.SetModified();
    // There is no file yet, so Save asks; the empty answer makes it return false and the changes
    // stay pending.
    EXPECT_FALSE(Doc.Save()) << "cancelled";
    EXPECT_EQ(AskedSaveAs, 1);
    EXPECT_TRUE(Doc.Modified());

    Dir.Write(QStringLiteral("ro.map"), "[System]\nReadOnly=1\n[Foreign]\nA=1\n");
    Doc.OpenFile(Dir.File(QStringLiteral("ro.map")));
    EXPECT_TRUE(Doc.ReadOnly());
    EXPECT_TRUE(TMapDocument::IsReadOnlyMap(Dir.File(QStringLiteral("ro.map"))));
    // The refusal is a text naming the read-only file; an empty text, as for the free name below,
    // means the name may be used.
    EXPECT_TRUE(TMapDocument::SaveAsRefusal(Dir.File(QStringLiteral("ro.map")))
                    .contains(Dir.File(QStringLiteral("ro.map"))));
    EXPECT_TRUE(TMapDocument::SaveAsRefusal(Dir.File(QStringLiteral("free.map"))).isEmpty());
    SaveAsName = Dir.File(QStringLiteral("new.map"));
    // A read-only map is never written back: Save asks for a name, the second question of this
    // test, and the document then belongs to the new, writable file.
    EXPECT_TRUE(Doc.Save());
    EXPECT_EQ(AskedSaveAs, 2);
    EXPECT_FALSE(Doc.ReadOnly());
    EXPECT_EQ(Doc.MapFilename(), SaveAsName);
    // Foreign lines stay with the file they stand in and are not carried over to another name.
    EXPECT_FALSE(Dir.Read(QStringLiteral("new.map")).contains("Foreign")) << "a fresh file";
    // The read-only source must be unchanged to the byte.
    EXPECT_EQ(Dir.Read(QStringLiteral("ro.map")),
              QByteArray("[System]\nReadOnly=1\n[Foreign]\nA=1\n"));
}

TEST_F(MapDocument, AnOutsideMapOpensReadOnlyAndModified)
{
    // These two sections together are what makes the file an outside program's map.
    Dir.Write(QStringLiteral("akia.ini"),
              "[SymbolTypes]\nRelaySymbols=R\n[TextTypes]\nNameCodes=N\n");
    Doc.OpenFile(Dir.File(QStringLiteral("akia.ini")));
    EXPECT_TRUE(Doc.ReadOnly());
    EXPECT_TRUE(Doc.Modified());
    // The name gets the extension MAP, so the document no longer points at the outside file it was
    // read from.
    EXPECT_EQ(Doc.MapFilename(), Dir.File(QStringLiteral("akia.MAP")));

    // One of the two sections is missing, so this file is refused and the map read before stays,
    // with its name and its modified state.
    Dir.Write(QStringLiteral("other.ini"), "[SymbolTypes]\nRelaySymbols=R\n");
    EXPECT_THROW(Doc.OpenFile(Dir.File(QStringLiteral("other.ini"))), std::exception);
    const int Relay = Form.Blocks.ReceiverByKey(QStringLiteral("RELAY"));
    EXPECT_EQ(Form.Blocks.Items(Relay), QStringList{QStringLiteral("R")}) << "the map is kept";
    EXPECT_EQ(Doc.MapFilename(), Dir.File(QStringLiteral("akia.MAP")));
    EXPECT_TRUE(Doc.Modified());
}

// Empty files, texts and INI files without a section of a map are refused naming the file; the
// map that was open stays with its name. They opened without a word and emptied every mapping.
// A map cut short opens with what it holds, as a map without some keys does.
TEST_F(MapDocument, AFileThatIsNoMapKeepsTheOpenMap)
{
    // The sound map opened first; every refused file below is measured against its RELAY items,
    // its name and its unmodified state.
    const QByteArray Sound = "[Version]\nVersion=1\n[System]\nImportScale=1\n"
                             "[SymbolTypes]\nRELAY=K1;K2;\nOPEN=S1;\n[Color]\nImport0=1,2\n";
    Dir.Write(QStringLiteral("sound.map"), Sound);
    Doc.OpenFile(Dir.File(QStringLiteral("sound.map")));
    const int Relay = Form.Blocks.ReceiverByKey(QStringLiteral("RELAY"));
    const QStringList Relays{QStringLiteral("K1"), QStringLiteral("K2")};
    ASSERT_EQ(Form.Blocks.Items(Relay), Relays);
    // Says is the part of the message that tells the reasons apart: a file without bytes, or one
    // without any section of a map.
    const struct {
        const char* Name;
        QByteArray Bytes;
        const char* Says;
    } Cases[] = {
        {"empty.map", QByteArray(), "it is empty"},
        {"text.map", "Parts list\r\nK1;Contactor\r\n", "none of the sections"},
        {"drawing.map", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n", "none of the sections"},
        {"foreign.map", "[Foreign]\nA=1\n", "none of the sections"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const String File = Dir.File(QString::fromLatin1(Case.Name));
        Dir.Write(QString::fromLatin1(Case.Name), Case.Bytes);
        try {
            Doc.OpenFile(File);
            // Only records the failure, so the checks after the catch still run for this file.
            ADD_FAILURE() << "opened";
        } catch (const std::exception& E) {
            const String Said = String::fromUtf8(E.what());
            EXPECT_TRUE(Said.contains(u'"' + File + u'"') &&
                        Said.contains(QLatin1String(Case.Says)))
                << E.what();
        }
        EXPECT_EQ(Doc.MapFilename(), Dir.File(QStringLiteral("sound.map")));
        EXPECT_EQ(Form.Blocks.Items(Relay), Relays);
        EXPECT_FALSE(Doc.Modified());
    }
    // Cuts right before "OPEN=", which drops the [Color] section too. RELAY keeps K1 and K2, while
    // the S1 that OPEN held from the sound map has to be gone.
    Dir.Write(QStringLiteral("cut.map"), Sound.left(Sound.indexOf("OPEN=")));
    Doc.OpenFile(Dir.File(QStringLiteral("cut.map")));
    EXPECT_EQ(Form.Blocks.Items(Relay), Relays);
    EXPECT_TRUE(Form.Blocks.Items(Form.Blocks.ReceiverByKey(QStringLiteral("OPEN"))).isEmpty());
}

// A write that fails (a file-size limit standing in for a full disk, in a child process) keeps
// the old file whole and the map modified.
TEST_F(MapDocument, AFailedSaveKeepsTheOldFileAndTheChanges)
{
    QByteArray Before = "[System]\nImportScale=1\n[Foreign]\nA=1\n";
    Dir.Write(QStringLiteral("acad.map"), Before);
    Doc.OpenFile(Dir.File(QStringLiteral("acad.map")));
    // An item of 3000 characters takes the new file well past the limit of 1024 bytes set below.
    Form.Blocks.SetItems(0, {QString(3000, u'x')});
    Doc.SetModified();
    // The limit cannot be raised again without privileges, so it is set in a child; the parent
    // keeps its own limits and looks at the same directory afterwards.
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        // By default this signal ends the process; ignored, it lets the write fail with an error
        // that Save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit Limit{1024, 1024};
        setrlimit(RLIMIT_FSIZE, &Limit);
        // Stays 1 when Save returns without throwing.
        int Code = 1;
        try {
            Doc.Save();
        } catch (const std::exception&) {
            Code = Doc.Modified() && Saved.isEmpty() ? 0 : 2;
        }
        // Leaves without exit handlers and without flushing buffers copied from the parent, and
        // keeps the child from running on into the remaining tests.
        _exit(Code);
    }
    int Status = 0;
    ASSERT_EQ(waitpid(Child, &Status, 0), Child);
    // The exit status has a meaning only when the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 0) << "1: the save reported success, 2: state lost";
    EXPECT_EQ(Dir.Read(QStringLiteral("acad.map")), Before);
    EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("acad.map")})
        << "no temporary file left";
}

TEST_F(MapDocument, NewTakesTheTemplateButHasNoFile)
{
    // The template is found by its name, newfile.map, in the directory handed to NewFile.
    Dir.Write(QStringLiteral("newfile.map"), "[SymbolTypes]\nOPEN=T1;\n");
    Doc.NewFile(Dir.Path());
    // The content comes from the template but its name does not, so a save cannot overwrite the
    // template.
    EXPECT_EQ(Doc.MapFilename(), TMapDocument::NoName);
    EXPECT_FALSE(Doc.HasFile());
    EXPECT_EQ(Form.Blocks.Items(Form.Blocks.ReceiverByKey(QStringLiteral("OPEN"))),
              QStringList{QStringLiteral("T1")});
}

} // namespace
