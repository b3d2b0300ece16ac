/*
 * Loads the compound file module at run time, sends a nested tree through its Write and Read
 * entries, and compares its error report with the exception that WriteCompound throws for the same
 * tree.
 */
#include "files/CompoundRoutines.h"

#include "platform/rtl/LazyModule.h"

#include <gtest/gtest.h>

// The program reaches libgsf through the module file beside it: a tree written there reads back
// the same, and a refused name comes back with its storage result and the linked code's text.
TEST(CompoundModule, TheModuleFileWritesAndReadsATreeAndReportsAsTheLinkedCode)
{
    TLazyModule Module(CompoundModuleFile, CompoundEntry, CompoundVersion,
                       qEnvironmentVariable("MRL_PROGRAM_DIR"));
    const TCompoundRoutines& Compound = Module.Routines<TCompoundRoutines>();
    TCompoundElement Root;
    Root.Storage = true;
    TCompoundElement Stream;
    // The name starts with the control character 1, so the round trip also covers a character that
    // cannot be printed.
    Stream.Name = QStringLiteral("\x01Ole10Native");
    Stream.Data = QByteArray("payload", 7);
    TCompoundElement Inner;
    Inner.Name = QStringLiteral("Objekt");
    Inner.Storage = true;
    // Sixteen bytes that are not zero: an ID lost on the way would come back as zeros and be
    // noticed.
    Inner.ClassID = QByteArray(16, '\x07');
    Inner.Put(Stream);
    Root.Put(Inner);
    QByteArray Bytes;
    TCompoundError Error;
    Compound.Write(Root, Bytes, Error);
    ASSERT_FALSE(Error.Failed) << Error.Message.toStdString();
    EXPECT_TRUE(IsCompoundBytes(Bytes));
    TCompoundElement Read;
    // The limit of 1 MiB for a stream is far above the 7 bytes stored here.
    Compound.Read(Bytes, QStringLiteral("the object"), 1 << 20, Read, Error);
    ASSERT_FALSE(Error.Failed) << Error.Message.toStdString();
    const TCompoundElement* Back = Read.Find(QStringLiteral("Objekt"));
    ASSERT_TRUE(Back);
    EXPECT_EQ(Back->ClassID, Inner.ClassID);
    ASSERT_TRUE(Back->Find(Stream.Name));
    EXPECT_EQ(Back->Find(Stream.Name)->Data, Stream.Data);

    TCompoundElement Bad = Root;
    // Root was copied, so only the copy gets the refused name with its slash.
    Bad.Elements[0].Name = QStringLiteral("a/b");
    Compound.Write(Bad, Bytes, Error);
    EXPECT_TRUE(Error.Failed);
    EXPECT_EQ(Error.Code, STG_E_INVALIDNAME);
    try {
        WriteCompound(Bad);
        FAIL() << "no error";
    } catch (const EOleSysError& Linked) {
        EXPECT_EQ(Error.Message, Linked.Message());
        EXPECT_EQ(Linked.ErrorCode(), STG_E_INVALIDNAME);
    }
}
