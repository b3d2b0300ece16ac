#include "files/ZipRoutines.h"

#include "platform/rtl/LazyModule.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

String Latin1Name(const char* ARaw)
{
    return QString::fromLatin1(ARaw);
}

} // namespace

// The program reads archives through the module file beside it: the entry comes back whole with
// its name and the archive's comment, within the limit the program gives, and a failure with
// the code and text the file layer raises.
TEST(ZipModule, TheModuleFileUnpacksTheFirstEntryWithinTheGivenLimit)
{
    TLazyModule Module(ZipModuleFile, ZipEntry, ZipVersion,
                       qEnvironmentVariable("MRL_PROGRAM_DIR"));
    const TZipRoutines& Zip = Module.Routines<TZipRoutines>();
    mrltest::TempDir Dir;
    const QByteArray Data = QByteArray("page record\r\n").repeated(5000);
    Dir.Write(QStringLiteral("p.zip"),
              ZipOneEntry(Data.constData(), Data.size(), QStringLiteral("P.PRO"), "comment", {}));
    const QString File = Dir.File(QStringLiteral("p.zip"));
    const struct {
        Int64 Limit;
        bool Fails;
    } Cases[] = {{Data.size(), false}, {Data.size() - 1, true}};
    for (const auto& C : Cases) {
        TMemoryStream Out;
        String Entry;
        QByteArray Comment;
        TZipError Error;
        Zip.Unzip(QFile::encodeName(File), File, Out, Entry, Comment, {}, C.Limit, &Latin1Name,
                  Error);
        EXPECT_EQ(Error.Failed, C.Fails) << Error.Message.toStdString();
        if (C.Fails) {
            EXPECT_EQ(Error.Code, kfUnzipError);
            EXPECT_TRUE(Error.Message.contains(File)) << Error.Message.toStdString();
            continue;
        }
        EXPECT_EQ(Entry, QStringLiteral("P.PRO"));
        EXPECT_EQ(Comment, QByteArray("comment"));
        EXPECT_EQ(QByteArray(static_cast<const char*>(Out.Memory()), qsizetype(Out.Size())), Data);
    }
    TMemoryStream Out;
    String Entry;
    QByteArray Comment;
    TZipError Error;
    const QString Missing = Dir.File(QStringLiteral("none.zip"));
    Zip.Unzip(QFile::encodeName(Missing), Missing, Out, Entry, Comment, {}, 1 << 20, &Latin1Name,
              Error);
    EXPECT_EQ(Error.Code, kfZipOpenError);
    EXPECT_EQ(Error.Message, QStringLiteral("Can't open %1").arg(Missing));
}
