#include "datadialogs/SymbolFileAid.h"
#include "foundation/DefsObject.h"
#include "foundation/IniHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class SymbolFileAidTest : public testing::Test {
protected:
    SymbolFileAidTest()
    {
        // A stand-in editor that writes its argument count and arguments, one per line.
        Editor = Dir.Path() + QStringLiteral("/editor.sh");
        Out = Dir.Path() + QStringLiteral("/args.txt");
        QFile E(Editor);
        EXPECT_TRUE(E.open(QIODevice::WriteOnly));
        E.write(
            QStringLiteral(
                "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"%1.part\"\nmv \"%1.part\" \"%1\"\n")
                .arg(Out)
                .toUtf8());
        E.close();
        E.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile Ini(Defs()->UserFileName());
        EXPECT_TRUE(Ini.open(QIODevice::Append));
        Ini.close();
        WriteIniString(Defs()->UserFileName(), QStringLiteral("DataDialog"),
                       QStringLiteral("TextEditor"), Editor);
        EXPECT_EQ(TextEditorProgram(), Editor);
    }

    // The editor's arguments once it has run (the test ends by the suite's timeout otherwise).
    QStringList Arguments() const
    {
        while (!QFile::exists(Out) && !HasFailure())
            QThread::msleep(5);
        QFile F(Out);
        EXPECT_TRUE(F.open(QIODevice::ReadOnly));
        QStringList Lines = QString::fromUtf8(F.readAll()).split(u'\n');
        Lines.removeLast();
        return Lines;
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    mrltest::TempDir Dir;
    String Editor, Out;
};

} // namespace

TEST_F(SymbolFileAidTest, AnExistingFileReachesTheEditorAsOneArgument)
{
    const String Sym = Dir.Path() + QStringLiteral("/my \"odd\" relay.SYM");
    QFile S(Sym);
    ASSERT_TRUE(S.open(QIODevice::WriteOnly));
    S.close();
    OpenSymbolFileAid(Sym, String());
    EXPECT_EQ(Arguments(), QStringList({"1", Sym}));
}

TEST_F(SymbolFileAidTest, AMissingFileIsTakenFromTheProject)
{
    const String Project = Dir.Path() + QStringLiteral("/Plant.PRO");
    QFile P(Project);
    ASSERT_TRUE(P.open(QIODevice::WriteOnly));
    P.write("head\r\n.KvnCADSymbol C:\\LIB\\K.SYM\r\nline 1\r\nline 2\r\n\r\nafter\r\n");
    P.close();
    OpenSymbolFileAid(QStringLiteral("C:\\LIB\\K.SYM"), Project);
    const QStringList A = Arguments();
    ASSERT_EQ(A.size(), 2);
    QFile T(A[1]);
    ASSERT_TRUE(T.open(QIODevice::ReadOnly));
    const QByteArray Text = T.readAll();
    EXPECT_TRUE(Text.startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte-order mark";
    EXPECT_TRUE(Text.contains("Linenumber = 2\r\n"));
    EXPECT_TRUE(Text.contains("line 2"));
    EXPECT_FALSE(Text.contains("after"));
}

TEST_F(SymbolFileAidTest, ErrorsAndAbsentSymbolsAreShownNamingTheFile)
{
    Answerer.ThenMessage(1, [](TDialogRequest& R) {
        EXPECT_TRUE(R.Text.contains(QStringLiteral("Gone.PRO"))) << R.Text.toStdString();
    });
    OpenSymbolFileAid(QStringLiteral("C:\\LIB\\K.SYM"), Dir.Path() + QStringLiteral("/Gone.PRO"));
    const String Binary = Dir.Path() + QStringLiteral("/Zipped.PRO");
    QFile B(Binary);
    ASSERT_TRUE(B.open(QIODevice::WriteOnly));
    static const char Zipped[] = "PK\x03\x04\0\0.KvnCADSymbol C:\\LIB\\K.SYM\r\n";
    B.write(Zipped, sizeof(Zipped) - 1);
    B.close();
    Answerer.ThenMessage(1, [](TDialogRequest& R) {
        EXPECT_TRUE(R.Text.contains(QStringLiteral("K.SYM"))) << "not found";
    });
    OpenSymbolFileAid(QStringLiteral("C:\\LIB\\K.SYM"), Binary);
    EXPECT_FALSE(QFile::exists(Out)) << "no editor started";
}
