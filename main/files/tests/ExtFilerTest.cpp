/*
 * Checks how embedded objects are stored as text blocks inside a project file, either as hex lines
 * with a checksum or as compressed Base64 lines with an MD5 digest. Some tests convert single
 * objects to lines and back; others use the fixture to save a file, edit its lines and load it
 * again. Saving follows the process-wide format switch, while reading tells the forms apart by the
 * first line. A block belongs to an object by its order in the file, so saving and loading need
 * lists of the same shape.
 */
#include "files/ExtFiler.h"
#include "files/tests/TestExtObj.h"

#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>

#include <vector>

namespace {

using mrltest::Sample;
using mrltest::TTestObj;

// The format switch is process-wide: every test leaves it as it found it.
class ExtObjBlocks : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that ends early does not leave its format to
    // the next one.
    ~ExtObjBlocks() override { SetExtObjAsciiFormat(FOld); }

    // Writes the objects' blocks into a new file, between two other lines.
    QString Save(std::vector<IExtObjContent*> AObjs)
    {
        const QString name = FDir.File("blocks.pro");
        TKvnFile file;
        EXPECT_EQ(file.CreateFile(name), kfOK);
        EXPECT_EQ(file.WriteLn(QStringLiteral("before")), kfOK);
        // Numbers the objects by their position in the list, which the tests then find in the
        // block headers.
        SaveExtObjsToAsciiFile(file, AObjs);
        EXPECT_EQ(file.WriteLn(QStringLiteral("after")), kfOK);
        EXPECT_EQ(file.CloseFile(), kfOK);
        return name;
    }

    QStringList Lines()
    {
        // Skips the three bytes that precede the text, so that element 0 is the line "before" and
        // element 1 the first block header.
        return QString::fromUtf8(FDir.Read("blocks.pro").mid(3)).split(QStringLiteral("\r\n"));
    }

    // No line end is added after the last element. Lines taken from a saved file end with an empty
    // element, which keeps the final line end.
    void SetLines(const QStringList& ALines)
    {
        FDir.Write("blocks.pro", ALines.join(QStringLiteral("\r\n")).toUtf8());
    }

    bool Load(std::vector<IExtObjContent*> AObjs, Int64* AProgress = nullptr)
    {
        TKvnFile file;
        EXPECT_EQ(file.OpenFile(FDir.File("blocks.pro")), kfOK);
        // Starts as true so that a load without errors has to clear it.
        bool error = true;
        const Int64 progress = LoadExtObjsFromAsciiFile(file, AObjs, error);
        if (AProgress)
            *AProgress = progress;
        return error;
    }

    // Read while the fixture is being built, before a test body can change the switch.
    bool FOld = IsCompressObjects();
    mrltest::TempDir FDir;
};

} // namespace

TEST_F(ExtObjBlocks, HexForm)
{
    SetExtObjAsciiFormat(false);
    TTestObj obj(Sample(200));
    const QStringList lines = ExtObjToAsciiLines(obj);
    // 200 bytes make one checksum line, three lines of 64 bytes and one of 8, hence 128, 128, 128
    // and 16 digits.
    ASSERT_EQ(lines.size(), 5);
    quint32 sum = 0;
    // The sum is halved before each byte is added, so the order of the bytes counts: 1, 2, 3 gives
    // 1, 2, 4. Bytes of FF give 255, 382, 446 and settle at 509. The cast matters where char is
    // signed, as bytes from 80 up would otherwise be subtracted.
    for (char c : obj.FContent)
        sum = (sum >> 1) + static_cast<unsigned char>(c);
    EXPECT_EQ(lines[0], QString::number(sum));
    EXPECT_EQ(lines[1].size(), 128);
    EXPECT_EQ(lines[2].size(), 128);
    EXPECT_EQ(lines[3].size(), 128);
    EXPECT_EQ(lines[4].size(), 16);
    EXPECT_EQ(lines[1], QString::fromLatin1(obj.FContent.left(64).toHex().toUpper()));
    // Read back in either case; an odd character at a line's end is ignored.
    QStringList lower = lines;
    lower[1] = lower[1].toLower() + QStringLiteral("F");
    EXPECT_EQ(AsciiLinesToBytes(lower), obj.FContent);
    // The checksum never exceeds 510; empty content is one line "0" and reads back empty.
    EXPECT_LE(BytesToHexLines(QByteArray(1000, '\xFF'))[0].toInt(), 510);
    EXPECT_EQ(BytesToHexLines(QByteArray()), QStringList({"0"}));
    // Empty content is a result that holds no bytes, distinct from the missing result that damage
    // gives.
    EXPECT_EQ(AsciiLinesToBytes({"0"}), QByteArray());
    // Damage of any kind gives nothing.
    for (const QStringList& damaged : {lines.mid(0, 4), QStringList{"x"} + lines.mid(1),
                                       QStringList{lines[0], QStringLiteral("0G")}, QStringList{}})
        EXPECT_FALSE(AsciiLinesToBytes(damaged)) << damaged.join(u'|').toStdString();
}

TEST_F(ExtObjBlocks, CompressedForm)
{
    SetExtObjAsciiFormat(true);
    TTestObj obj(Sample(5000));
    const QStringList lines = ExtObjToAsciiLines(obj);
    ASSERT_GE(lines.size(), 3);
    const QStringList base64 = lines.mid(1);
    for (qsizetype i = 0; i + 1 < base64.size(); ++i)
        EXPECT_EQ(base64[i].size(), 76) << "line " << i;
    // The digest covers the Base64 text with CRLF between the lines and none after the last, so
    // the line breaks are part of what it protects.
    const QByteArray text = base64.join(QStringLiteral("\r\n")).toLatin1();
    EXPECT_EQ(lines[0],
              QString::fromLatin1(
                  QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex().toUpper()));
    EXPECT_EQ(AsciiLinesToBytes(lines), obj.FContent);

    // The digest compares with case; re-wrapped Base64 text fails it.
    QStringList lower = lines;
    lower[0] = lower[0].toLower();
    EXPECT_FALSE(AsciiLinesToBytes(lower));
    const QString joined = base64.join(QString());
    // The digest line stays and the characters are the same; only the breaks move from 76 to 64,
    // which is enough to fail the check.
    QStringList rewrapped{lines[0]};
    for (qsizetype at = 0; at < joined.size(); at += 64)
        rewrapped << joined.mid(at, 64);
    EXPECT_FALSE(AsciiLinesToBytes(rewrapped));
    // A 32-character first line is always a digest.
    EXPECT_FALSE(AsciiLinesToBytes({QString(32, u'1'), QStringLiteral("00")}));
}

TEST_F(ExtObjBlocks, CompressedBombIsRefused)
{
    // Valid digest and Base64 over a stream that inflates past the limit.
    const Int64 old = MaxUnpackedSize();
    // Packed from 1048576 equal bytes before the limit drops to 65536.
    const QStringList lines = BytesToBase64Lines(QByteArray(1 << 20, 'a'));
    SetMaxUnpackedSize(1 << 16);
    EXPECT_FALSE(AsciiLinesToBytes(lines));
    SetMaxUnpackedSize(old);
    // The same lines are accepted once the old limit is back, so the refusal came from the size
    // and not from the data.
    EXPECT_EQ(AsciiLinesToBytes(lines), QByteArray(1 << 20, 'a'));
}

TEST_F(ExtObjBlocks, RoundTripThroughTheFile)
{
    for (const bool compress : {true, false}) {
        SCOPED_TRACE(compress ? "compressed" : "hex");
        SetExtObjAsciiFormat(compress);
        TTestObj picture(Sample(300));
        TTestObj ole(Sample(70), true);
        TTestObj linked(Sample(10));
        linked.FEmbedded = false; // a linked picture has no block
        // The null and the linked picture get no block but still use up a position, so the OLE
        // object is number 3. In the storage file such entries take no number.
        const QString name = Save({&picture, nullptr, &linked, &ole});
        EXPECT_EQ(picture.ObjectID(), 0);
        EXPECT_EQ(ole.ObjectID(), 3);
        const QStringList lines = Lines();
        EXPECT_EQ(lines[1], QStringLiteral(".ExtObjData IMG0"));
        EXPECT_TRUE(lines.contains(QStringLiteral(".ExtObjData OLE3")));
        EXPECT_EQ(lines.count(QStringLiteral(".end")), 2);

        TTestObj picture2, ole2(QByteArray(), true), linked2;
        linked2.FEmbedded = false;
        Int64 progress = 0;
        // Gaps stand at the same positions as in the saved list. Without the unembedded object at
        // index 2, the blocks would be given to the wrong objects.
        EXPECT_FALSE(Load({&picture2, nullptr, &linked2, &ole2}, &progress)) << compress;
        EXPECT_EQ(picture2.FContent, picture.FContent);
        EXPECT_EQ(ole2.FContent, ole.FContent);
        EXPECT_TRUE(picture2.ValidPicture());
        EXPECT_EQ(picture2.ObjectID(), 0);
        EXPECT_EQ(linked2.ObjectID(), 2);
        // Every line read up to the second ".end" counts with its line end.
        Int64 expected = 0;
        // With the two characters of the line end, "before" counts 8 and ".end" counts 6. The line
        // "after" is not reached and adds nothing.
        for (qsizetype i = 0; i <= lines.lastIndexOf(QStringLiteral(".end")); ++i)
            expected += lines[i].size() + 2;
        EXPECT_EQ(progress, expected);
    }
}

TEST_F(ExtObjBlocks, DamagedBlocksLeaveTheOthers)
{
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "hex");
        SetExtObjAsciiFormat(compress);
        TTestObj a(Sample(100)), b(Sample(400)), c(Sample(100));
        Save({&a, &b, &c});
        QStringList lines = Lines();
        // Headers and end lines are read in any case; the name is not compared.
        lines[1] = QStringLiteral(" .EXTOBJDATA whatever");
        // Changes the end line of the first block only. The exact search for ".end" further down
        // starts at the second header and is not affected.
        lines[lines.indexOf(QStringLiteral(".end"))] = QStringLiteral(".End");
        const qsizetype second = lines.indexOf(QStringLiteral(".ExtObjData IMG1"));
        if (compress) {
            // The Base64 text re-wrapped at 64 characters.
            const qsizetype end = lines.indexOf(QStringLiteral(".end"), second);
            // Two lines are skipped: the block header and the digest, which stays in place so that
            // it no longer fits the new line breaks.
            const QString text = lines.mid(second + 2, end - second - 2).join(QString());
            QStringList rewrapped;
            for (qsizetype at = 0; at < text.size(); at += 64)
                rewrapped << text.mid(at, 64);
            lines = lines.mid(0, second + 2) + rewrapped + lines.mid(end);
        } else {
            lines[second + 2][0] = u'G'; // a damaged hex pair
        }
        SetLines(lines);
        TTestObj a2, b2, c2;
        // Set to true so that the load must clear it for the damaged block.
        b2.FValid = true;
        EXPECT_TRUE(Load({&a2, &b2, &c2})) << compress;
        EXPECT_EQ(a2.FContent, a.FContent) << compress;
        EXPECT_FALSE(b2.ValidPicture()) << compress;
        EXPECT_EQ(c2.FContent, c.FContent) << compress;
        EXPECT_TRUE(c2.ValidPicture()) << compress;
    }

    // A single zero byte has checksum 0, not the 1 given here. The number 1 is set first because
    // the message names the object by its storage name.
    TTestObj b2;
    b2.SetObjectID(1);
    try {
        ExtObjFromAsciiLines({QStringLiteral("1"), QStringLiteral("00")}, b2);
        FAIL();
    } catch (const EExtObjAsciiFiler& e) {
        EXPECT_EQ(e.ErrorCode(), 2);
        EXPECT_EQ(e.Message(), QStringLiteral("ExtObj checksum error IMG1"));
    }
}

TEST_F(ExtObjBlocks, MissingEndsAreErrors)
{
    SetExtObjAsciiFormat(true);
    TTestObj a(Sample(100));
    Save({&a});
    const QStringList lines = Lines();
    // Everything before this line is a complete payload, so the first two cases fail for the
    // missing end line alone.
    const qsizetype end = lines.indexOf(QStringLiteral(".end"));
    struct TCase {
        const char* What;
        QStringList Lines;
    };
    const TCase cases[] = {
        {"file ends inside the block", lines.mid(0, end)},
        {"another full-stop line", lines.mid(0, end) + QStringList{".ExtObjData IMG1"}},
        {"empty payload", {"before", ".ExtObjData IMG0", ".end"}},
        {"no block left", {"before"}},
        {"file ends before the block", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        SetLines(c.Lines);
        TTestObj a2;
        // The object starts as valid, so it must be marked invalid even when the file holds no
        // block for it at all.
        a2.FValid = true;
        EXPECT_TRUE(Load({&a2})) << c.What;
        EXPECT_FALSE(a2.ValidPicture()) << c.What;
    }
}

TEST_F(ExtObjBlocks, ConversionFailureRaises)
{
    TTestObj broken(Sample(10));
    // The object's own save error is not passed on as it is: the caller gets one general message
    // instead.
    broken.FFailSave = true;
    TKvnFile file;
    ASSERT_EQ(file.CreateFile(FDir.File("x.pro")), kfOK);
    try {
        SaveExtObjsToAsciiFile(file, std::vector<IExtObjContent*>{&broken});
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Error converting ExtObj to ASCII"));
    }
    // A write failure of the container raises its error.
    TKvnFile closed;
    TTestObj fine(Sample(10));
    EXPECT_THROW(SaveExtObjsToAsciiFile(closed, std::vector<IExtObjContent*>{&fine}),
                 EKvnFileError);
}

TEST_F(ExtObjBlocks, StorageNames)
{
    TTestObj picture, ole(QByteArray(), true);
    // Without a number there is no name. Once numbered, the OLE flag picks the prefix, and 0 is a
    // valid number.
    EXPECT_EQ(picture.GetNameForStorage(), QString());
    picture.SetObjectID(12);
    ole.SetObjectID(0);
    EXPECT_EQ(picture.GetNameForStorage(), QStringLiteral("IMG12"));
    EXPECT_EQ(ole.GetNameForStorage(), QStringLiteral("OLE0"));
}

TEST_F(ExtObjBlocks, SettingsChooseTheForm)
{
    const String oldProgram = ProgramFolder();
    const String oldHome = HomeFolder();
    mrltest::TempDir home;
    // One temporary directory serves as both program and home folder, so the settings are read
    // from this file wherever they are looked up.
    home.Write("KvnCad.INI", "[SystemData]\r\nCompressObjects=No\r\n");
    SetProgramFolder(home.Path() + u'/');
    SetHomeFolder(home.Path() + u'/');
    // The opposite of what the file says, so that the check below passes only if the setting was
    // really applied.
    SetExtObjAsciiFormat(true);
    bool startFailed = false;
    CreateGlobalSettings(startFailed);
    EXPECT_FALSE(startFailed);
    EXPECT_FALSE(IsCompressObjects());
    // The settings are saved and freed while both folders still name the temporary directory; only
    // then do the old paths return.
    SaveAndFreeGlobalSettings();
    SetProgramFolder(oldProgram);
    SetHomeFolder(oldHome);
}
