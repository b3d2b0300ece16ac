/*
 * Writes picture and OLE objects as named streams of a compound file through TExtFiler, then reads
 * them back and compares bytes, numbers and error codes. A filer keeps its file locked while open,
 * so a test closes the writer before opening that file again, except where the lock itself is
 * under test. Damage is made by building a TCompoundElement tree or patching saved bytes, which go
 * to disk before a filer opens them. The unpacking limit, object factory and user interface are
 * process-wide, so the tests that change them put the old values back.
 */
#include "files/ExtFilerStorage.h"
#include "files/CompoundFile.h"
#include "files/IoUserInterface.h"
#include "files/KvnFiles.h"
#include "files/LockedFile.h"
#include "files/tests/TestExtObj.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <limits>
#include <vector>

namespace {

using mrltest::Sample;
using mrltest::TTestObj;

// Objects of every size class the compound file stores differently: empty, small (mini stream),
// large (regular sectors), and an OLE object.
std::vector<TTestObj> SampleObjects()
{
    // The order sets the numbers: saved to a new file, these become IMG0, IMG1, IMG2 and OLE3,
    // names the tests below rely on. Streams under 4096 bytes go to the mini stream, so 100 bytes
    // land there while 70000 and 5000 fill regular sectors.
    std::vector<TTestObj> objs;
    objs.emplace_back(Sample(100));
    objs.emplace_back(Sample(70000));
    objs.emplace_back(QByteArray());
    objs.emplace_back(Sample(5000), true);
    return objs;
}

// The result points into AObjs, so the vector must outlive the list and must not grow while the
// list is in use.
std::vector<IExtObjContent*> Pointers(std::vector<TTestObj>& AObjs)
{
    std::vector<IExtObjContent*> result;
    for (TTestObj& obj : AObjs)
        result.push_back(&obj);
    return result;
}

// Fresh objects of the same kinds as AObjs, without content.
std::vector<TTestObj> EmptyLike(const std::vector<TTestObj>& AObjs)
{
    // The placeholder content exposes a skipped load: IMG2 is saved empty, so an object that
    // started out empty would compare equal even if nothing had been read.
    std::vector<TTestObj> result;
    for (const TTestObj& obj : AObjs)
        result.emplace_back(QByteArray("stale"), obj.FOle);
    return result;
}

// Builds the content of a KvnInfo stream: the number as 32 bits little-endian, then twelve zero
// bytes. For example, -5 gives FB FF FF FF and the zeros.
QByteArray InfoBytes(qint32 ANextObjNo)
{
    QByteArray bytes(16, '\0');
    qToLittleEndian<qint32>(ANextObjNo, bytes.data());
    return bytes;
}

TCompoundElement Stream(const String& AName, const QByteArray& AData)
{
    TCompoundElement element;
    element.Name = AName;
    element.Data = AData;
    return element;
}

// The byte offset of the directory entry of that name in compound file bytes.
qsizetype DirectoryEntry(const QByteArray& AFile, const String& AName)
{
    // A directory entry begins with its name in UTF-16, so the offset of the name is the offset of
    // the entry. Searching with the two-byte terminator keeps IMG1 from matching a longer name
    // such as IMG12.
    const QByteArray utf16(reinterpret_cast<const char*>(AName.utf16()), AName.size() * 2);
    const qsizetype at = AFile.indexOf(utf16 + QByteArray(2, '\0'));
    EXPECT_GE(at, 0) << AName.toStdString();
    return at;
}

class ExtFilerStorage : public ::testing::Test {
protected:
    // Google Test builds a new fixture for every test, so a name like a.kvs can be reused without
    // one test seeing another's file.
    mrltest::TempDir FDir;
};

TEST_F(ExtFilerStorage, ObjectsRoundTripByteForByte)
{
    const QString name = FDir.File("objects.kvs");
    std::vector<TTestObj> objs = SampleObjects();
    TTestObj notEmbedded(Sample(10));
    notEmbedded.FEmbedded = false;
    {
        // The inner scope destroys this filer and so releases the file before the second one opens
        // it.
        TExtFiler filer(name);
        std::vector<IExtObjContent*> list = Pointers(objs);
        // The null entry and the object that is not embedded are passed over without using up a
        // number: six entries go in, four are stored, and NextObjNo ends at 4.
        list.insert(list.begin() + 1, nullptr);
        list.push_back(&notEmbedded);
        EXPECT_TRUE(filer.SaveObjectsToFile(list));
        EXPECT_EQ(filer.LastIOError(), 0);
        EXPECT_EQ(filer.NextObjNo(), 4);
        EXPECT_EQ(notEmbedded.ObjectID(), -1);
    }
    TExtFiler filer(name);
    EXPECT_EQ(filer.NextObjNo(), 4);
    EXPECT_EQ(*filer.GetObjectsNames(), QStringList({"IMG0", "IMG1", "IMG2", "OLE3"}));
    // This list holds just the four stored objects, so position i and stored number i coincide.
    std::vector<TTestObj> read = EmptyLike(objs);
    EXPECT_TRUE(filer.LoadObjectsFromFile(Pointers(read)));
    for (size_t i = 0; i < objs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].FContent, objs[i].FContent);
        EXPECT_EQ(read[i].ObjectID(), int(i));
    }
    TStatStg stat;
    filer.GetObjStat("IMG1", stat);
    EXPECT_EQ(stat.Name, "IMG1");
    EXPECT_EQ(stat.Size, 70000);
    EXPECT_TRUE(filer.ExistsObj("OLE3"));
    EXPECT_FALSE(filer.ExistsObj("ole3"));
}

TEST_F(ExtFilerStorage, RewritingANameKeepsNextObjNo)
{
    TExtFiler filer(FDir.File("a.kvs"));
    TTestObj obj(Sample(10));
    obj.SetObjectID(7);
    filer.WriteObj(obj, true);
    // The counter goes up by one for the new object; it does not jump to 8 because the object
    // carries number 7.
    EXPECT_EQ(filer.NextObjNo(), 1);
    obj.FContent = Sample(20);
    filer.WriteObj(obj, false);
    EXPECT_EQ(filer.NextObjNo(), 1);
    TTestObj back;
    back.SetObjectID(7);
    filer.ReadObj(back);
    EXPECT_EQ(back.FContent, Sample(20));
    // An object numbered -1 has no storage name to write under, so the write must throw.
    obj.SetObjectID(-1);
    EXPECT_THROW(filer.WriteObj(obj, true), Exception);
}

TEST_F(ExtFilerStorage, WithoutStorage)
{
    TExtFiler filer;
    EXPECT_FALSE(filer.HasStorage());
    // No storage gives no list at all, which differs from the empty list of a storage without
    // objects. Queries and removal stay quiet here, while reading and writing throw.
    EXPECT_FALSE(filer.GetObjectsNames());
    EXPECT_FALSE(filer.ExistsObj("IMG0"));
    filer.RemoveObj("IMG0");
    TTestObj obj(Sample(5));
    obj.SetObjectID(0);
    try {
        filer.WriteObj(obj, true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot write object: No storage was created/opened");
    }
    EXPECT_THROW(filer.ReadObj(obj), Exception);
}

TEST_F(ExtFilerStorage, FailedWriteLeavesFileAsItWas)
{
    const QString name = FDir.File("a.kvs");
    std::vector<TTestObj> objs = SampleObjects();
    TExtFiler filer(name);
    ASSERT_TRUE(filer.SaveObjectsToFile(Pointers(objs)));
    // The bytes are read while the filer is still open, so the comparison below also needs a
    // finished save to be on disk already.
    const QByteArray before = FDir.Read("a.kvs");
    TTestObj failing(Sample(10));
    failing.FFailSave = true;
    failing.SetObjectID(9);
    try {
        filer.WriteObj(failing, true);
        FAIL();
    } catch (const EExtFiler& e) {
        EXPECT_EQ(e.IOResult(), 255);
        EXPECT_TRUE(e.Message().contains("IMG9")) << e.what();
    }
    EXPECT_FALSE(filer.ExistsObj("IMG9"));
    EXPECT_EQ(filer.NextObjNo(), 4);
    EXPECT_EQ(FDir.Read("a.kvs"), before);
    // In a list the first failure ends it with false; what came before is kept.
    TTestObj good(Sample(30));
    // The good object takes number 4, the failing one ends the run, and the third entry is never
    // reached. That leaves NextObjNo at 5 and IMG4 as the one new name.
    std::vector<IExtObjContent*> list{&good, &failing, &objs[0]};
    EXPECT_FALSE(filer.SaveObjectsToFile(list));
    EXPECT_EQ(filer.LastIOError(), 255);
    EXPECT_EQ(filer.NextObjNo(), 5);
    filer.CloseFile();
    TExtFiler reopened(name);
    // Names come back in name order, not in the order of writing: IMG4 was stored after OLE3.
    EXPECT_EQ(*reopened.GetObjectsNames(), QStringList({"IMG0", "IMG1", "IMG2", "IMG4", "OLE3"}));
}

TEST_F(ExtFilerStorage, RemoveThenSaveAsKeepsTheRest)
{
    const QString name = FDir.File("a.kvs");
    std::vector<TTestObj> objs = SampleObjects();
    TExtFiler filer(name);
    ASSERT_TRUE(filer.SaveObjectsToFile(Pointers(objs)));
    const QByteArray before = FDir.Read("a.kvs");
    // From here on the filer works on b.kvs, so the removal and the defragmenting below must leave
    // a.kvs byte for byte as it was.
    filer.SaveFileAs(FDir.File("b.kvs"));
    filer.RemoveObj("IMG1");
    filer.Defragment();
    EXPECT_EQ(filer.Filename(), FDir.File("b.kvs"));
    filer.CloseFile();
    EXPECT_EQ(FDir.Read("a.kvs"), before);

    TExtFiler copy(FDir.File("b.kvs"));
    EXPECT_EQ(*copy.GetObjectsNames(), QStringList({"IMG0", "IMG2", "OLE3"}));
    // Removing IMG1 does not lower the counter, so its number is not handed out again.
    EXPECT_EQ(copy.NextObjNo(), 4);
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        // The OLE flag has to be set before the read because it selects the name prefix: number 3
        // without it would ask for IMG3 instead of OLE3.
        TTestObj back(QByteArray(), objs[i].FOle);
        back.SetObjectID(i);
        copy.ReadObj(back);
        EXPECT_EQ(back.FContent, objs[i].FContent);
    }
}

TEST_F(ExtFilerStorage, StorageErrorsMapToIOResults)
{
    FDir.Write("plain", "text");
    const QString locked = FDir.File("locked.kvs");
    // Stays open through the whole loop, so that both opening and recreating the file meet its
    // lock.
    TExtFiler holder(locked);
    struct TCase {
        const char* Label;
        QString File;
        bool Open;
        int IOResult;
    } cases[] = {
        {"missing file", FDir.File("missing.kvs"), true, 2},
        {"file as folder", FDir.File("plain/x.kvs"), false, 3},
        {"locked", locked, true, 32},
        {"locked, new", locked, false, 32},
        {"no compound file", FDir.File("plain"), true, 255},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TExtFiler filer;
        try {
            if (c.Open)
                filer.OpenFile(c.File);
            else
                filer.NewFile(c.File);
            ADD_FAILURE() << "no error";
        } catch (const EExtFiler& e) {
            EXPECT_EQ(e.IOResult(), c.IOResult);
            EXPECT_TRUE(e.Message().contains(c.File)) << e.what();
        }
        // A failed open or create must leave the filer without storage, not half attached to the
        // file.
        EXPECT_FALSE(filer.HasStorage());
    }
    EXPECT_TRUE(holder.HasStorage());
    EXPECT_EQ(StorageIOResult(STG_E_MEDIUMFULL), 101);
    EXPECT_EQ(StorageIOResult(STG_E_DISKISWRITEPROTECTED), 5);
    EXPECT_EQ(StorageIOResult(STG_E_INVALIDNAME), 3);
    EXPECT_EQ(StorageIOResult(STG_E_TOOMANYOPENFILES), 4);
    // S_FALSE is a success code in COM although it is not zero, so the check must test for failure
    // and not for inequality with S_OK.
    EXPECT_NO_THROW(OleStorageCheck(S_FALSE));
    EXPECT_THROW(OleStorageCheck(STG_E_ACCESSDENIED), EExtFiler);
}

TEST_F(ExtFilerStorage, ElementNames)
{
    // The last name has 32 characters. A directory entry has room for 32 UTF-16 units including
    // the terminator, so 31 is the longest valid length.
    for (const char* bad : {"", "a/b", "a\\b", "a:b", "a!b", "0123456789012345678901234567890X"})
        EXPECT_FALSE(IsValidElementName(bad)) << bad;
    EXPECT_TRUE(IsValidElementName("0123456789012345678901234567890"));
    TCompoundElement root;
    // Put takes the name unchecked; the error is raised when the tree is written.
    root.Put(Stream("bad!", "x"));
    try {
        WriteCompound(root);
        FAIL();
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode(), STG_E_INVALIDNAME);
    }
}

TEST_F(ExtFilerStorage, DamagedInfoOrStreams)
{
    const QString name = FDir.File("a.kvs");
    struct TCase {
        const char* Label;
        QByteArray Info;
        const char* Message;
    } cases[] = {
        {"negative NextObjNo", InfoBytes(-5), "-5"},
        {"short info", QByteArray(3, '\0'), "damaged"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TCompoundElement root;
        root.Put(Stream("KvnInfo", c.Info));
        FDir.Write("a.kvs", WriteCompound(root));
        try {
            // The constructor opens the file and so reads KvnInfo at once; a bad number or a
            // stream too short to hold one stops it there.
            TExtFiler filer(name);
            ADD_FAILURE() << "no error";
        } catch (const EExtFiler& e) {
            EXPECT_TRUE(e.Message().contains(name)) << e.what();
            EXPECT_TRUE(e.Message().contains(c.Message)) << e.what();
        }
    }

    // The next number cannot pass the 32-bit limit.
    TCompoundElement root;
    // With the counter already at 2147483647 a further object would overflow it, so the write must
    // fail and leave no IMG1 stream behind. Opening such a file still works.
    root.Put(Stream("KvnInfo", InfoBytes(std::numeric_limits<qint32>::max())));
    FDir.Write("a.kvs", WriteCompound(root));
    {
        TExtFiler filer(name);
        TTestObj obj(Sample(3));
        obj.SetObjectID(1);
        EXPECT_THROW(filer.WriteObj(obj, true), EExtFiler);
        EXPECT_FALSE(filer.ExistsObj("IMG1"));
    }

    // A stream over the unpacking limit is refused by name.
    root.Put(Stream("IMG0", Sample(5000)));
    FDir.Write("a.kvs", WriteCompound(root));
    const Int64 oldLimit = MaxUnpackedSize();
    // IMG0 holds 5000 bytes, more than the 4096 allowed here, so the constructor itself fails.
    SetMaxUnpackedSize(4096);
    try {
        TExtFiler filer(name);
        ADD_FAILURE() << "no error";
    } catch (const EExtFiler& e) {
        EXPECT_TRUE(e.Message().contains("IMG0")) << e.what();
    }
    SetMaxUnpackedSize(oldLimit);
}

TEST_F(ExtFilerStorage, DamagedStreamLeavesTheOthersLoaded)
{
    const QString name = FDir.File("a.kvs");
    std::vector<TTestObj> objs = SampleObjects();
    {
        TExtFiler filer(name);
        ASSERT_TRUE(filer.SaveObjectsToFile(Pointers(objs)));
    }
    // IMG1's first sector points far beyond the end of the file.
    QByteArray bytes = FDir.Read("a.kvs");
    // IMG1 is chosen because its 70000 bytes lie in regular sectors, where the entry's start field
    // is a sector number of the file itself.
    const qsizetype entry = DirectoryEntry(bytes, "IMG1");
    // Byte 116 of a directory entry starts the 32-bit number of the stream's first sector. With
    // 512-byte sectors the new value would lie about 8 GiB into the file.
    qToLittleEndian<quint32>(0x00FFFFF0, bytes.data() + entry + 116);
    FDir.Write("a.kvs", bytes);

    // Opening still succeeds; the broken chain shows up when the objects are loaded.
    TExtFiler filer(name);
    std::vector<TTestObj> read = EmptyLike(objs);
    // Set beforehand so that the failed load has to clear the flag itself.
    for (TTestObj& obj : read)
        obj.FValid = true;
    EXPECT_FALSE(filer.LoadObjectsFromFile(Pointers(read)));
    // OLE3 loads well after IMG1 has failed, and the error code must survive that.
    EXPECT_EQ(filer.LastIOError(), 255);
    EXPECT_FALSE(read[1].ValidPicture());
    EXPECT_EQ(read[1].ObjectID(), -1);
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(read[i].ValidPicture());
        EXPECT_EQ(read[i].FContent, objs[i].FContent);
        EXPECT_EQ(read[i].ObjectID(), i);
    }
}

TEST_F(ExtFilerStorage, MissingStreamMarksObjectInvalid)
{
    TExtFiler filer(FDir.File("a.kvs"));
    std::vector<TTestObj> objs = SampleObjects();
    objs.resize(2);
    ASSERT_TRUE(filer.SaveObjectsToFile(Pointers(objs)));
    filer.RemoveObj("IMG0");
    filer.CloseFile();
    filer.OpenFile(FDir.File("a.kvs"));
    std::vector<TTestObj> read = EmptyLike(objs);
    EXPECT_FALSE(filer.LoadObjectsFromFile(Pointers(read)));
    // A missing stream reports 2, unlike the 255 of a damaged one.
    EXPECT_EQ(filer.LastIOError(), 2);
    EXPECT_FALSE(read[0].ValidPicture());
    EXPECT_EQ(read[0].ObjectID(), -1);
    EXPECT_EQ(read[1].FContent, objs[1].FContent);
}

TEST_F(ExtFilerStorage, TemporaryFileGoesWithClose)
{
    TExtFiler filer;
    // An empty name asks for a temporary file, and Filename stays empty for it.
    filer.NewFile({});
    EXPECT_TRUE(filer.HasStorage());
    EXPECT_TRUE(filer.Filename().isEmpty());
    TTestObj obj(Sample(10));
    obj.SetObjectID(0);
    filer.WriteObj(obj, true);
    filer.Defragment();
    // Taken while the temporary file still exists. Comparing counts allows for other files of this
    // pattern in the same folder.
    const QStringList before = QDir::temp().entryList({"mrl-storage-*"});
    filer.CloseFile();
    EXPECT_EQ(QDir::temp().entryList({"mrl-storage-*"}).size(), before.size() - 1);
}

TEST_F(ExtFilerStorage, ReadObj2ThroughTheFactory)
{
    const TExtObjFactory oldFactory = ExtObjFactory();
    std::vector<std::pair<TExtObjType, QString>> made;
    // The lambda refers to the local list, as the message box below does to its own, so both must
    // be taken out again before the test returns.
    SetExtObjFactory([&](TExtObjType AType, const String& AIdent) {
        made.emplace_back(AType, AIdent);
        auto obj = std::make_unique<TTestObj>(QByteArray(), AType == TExtObjType::otOleObject);
        // Only IMG1 is made invalid. ReadObj2 must then still return the object and report the
        // trouble in a message box instead of throwing.
        obj->FValid = AIdent != "IMG1";
        return obj;
    });
    const TIoUserInterface oldUi = IoUserInterface();
    QStringList messages;
    TIoUserInterface ui = oldUi;
    ui.MessageBox = [&](const String& AText) { messages << AText; };
    SetIoUserInterface(ui);

    const QString name = FDir.File("a.kvs");
    TExtFiler filer(name);
    std::vector<TTestObj> objs = SampleObjects();
    ASSERT_TRUE(filer.SaveObjectsToFile(Pointers(objs)));
    const auto ole = filer.ReadObj2("OLE3", TExtObjType::otOleObject);
    EXPECT_EQ(static_cast<TTestObj&>(*ole).FContent, objs[3].FContent);
    const auto invalid = filer.ReadObj2("IMG1", TExtObjType::otPicture);
    EXPECT_FALSE(invalid->ValidPicture());
    EXPECT_EQ(
        messages,
        QStringList(QStringLiteral("Error reading ole-object/picture \"IMG1\" from file \"%1\"")
                        .arg(name)));
    EXPECT_THROW(filer.ReadObj2("IMG7", TExtObjType::otPicture), EExtFiler);
    // Two objects made for three calls shows that the missing IMG7 was refused before the factory
    // was asked.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0], std::make_pair(TExtObjType::otOleObject, QString("OLE3")));

    SetIoUserInterface(oldUi);
    SetExtObjFactory(oldFactory);
}

TEST_F(ExtFilerStorage, IsFileLocked)
{
    const QString name = FDir.File("p.kvs");
    EXPECT_FALSE(IsFileLocked(name));
    {
        TExtFiler filer(name);
        EXPECT_TRUE(IsFileLocked(name));
    }
    EXPECT_FALSE(IsFileLocked(name));
    // A marker file of this form beside p.kvs counts as a lock, even though no filer holds the
    // file any more.
    FDir.Write(".~lock.p.kvs#", "user");
    EXPECT_TRUE(IsFileLocked(name));
}

TEST(CompoundFile, TreeRoundTrip)
{
    TCompoundElement root;
    root.ClassID = QByteArray::fromHex("0003000A000000000000C00000000046");
    TCompoundElement inner;
    inner.Name = "Sub";
    inner.Storage = true;
    inner.ClassID = QByteArray::fromHex("000C1084000000000000000000000000");
    // The literal is split because a hex escape takes in every hex digit that follows: written
    // together, the C of CompObj would become part of the escape.
    inner.Put(Stream("\x01"
                     "CompObj",
                     Sample(90)));
    // Together with the 90 bytes above, this puts both a mini stream entry and a regular one
    // inside the nested storage.
    inner.Put(Stream("Big", Sample(9000)));
    root.Put(std::move(inner));
    root.Put(Stream("Empty", {}));
    const TCompoundElement back = ReadCompound(WriteCompound(root), "test", 1 << 20);
    EXPECT_EQ(back.ClassID, root.ClassID);
    const TCompoundElement* sub = back.Find("Sub");
    ASSERT_TRUE(sub && sub->Storage);
    EXPECT_EQ(sub->ClassID, root.Find("Sub")->ClassID);
    ASSERT_TRUE(sub->Find("\x01"
                          "CompObj"));
    EXPECT_EQ(sub->Find("\x01"
                        "CompObj")
                  ->Data,
              Sample(90));
    EXPECT_EQ(sub->Find("Big")->Data, Sample(9000));
    // An empty stream must survive as an entry of its own and not be dropped for lack of data.
    ASSERT_TRUE(back.Find("Empty"));
    EXPECT_TRUE(back.Find("Empty")->Data.isEmpty());
    EXPECT_THROW(ReadCompound("garbage", "test", 1 << 20), EOleSysError);
    // The cut keeps the 512-byte header and 88 bytes after it, so the header is intact but what it
    // refers to is gone.
    EXPECT_THROW(ReadCompound(WriteCompound(root).left(600), "test", 1 << 20), EOleSysError);
}

} // namespace
