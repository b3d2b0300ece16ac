// The names of the preview picture cache: the folder digest, the picture names and back, and the
// cache root of the settings.

#include "library/PreviewCacheNames.h"

#include "foundation/FileNames.h"
#include "model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

TEST(PreviewCacheNames, PicturesAreNamedByTimeAndSizeInTheFolderDigest)
{
    const String md5 = QString::fromLatin1(
        QCryptographicHash::hash("D:\\LIB\\", QCryptographicHash::Md5).toHex().toUpper());
    EXPECT_EQ(CacheFolderName("D:\\Lib\\"), md5);
    EXPECT_EQ(EncodeDecodeName("C:\\Cache\\", "D:\\Lib\\Relay.SYM", 1234567890, 2345, false),
              "C:\\Cache\\" + md5 + "\\Relay-1234567890+2345.BMP");

    struct TCase {
        const char* Symbol;
        const char* Picture;
        const char* Back;
    };
    for (const TCase& c : {TCase{"Relay.SYM", "Relay-1234567890+2345.BMP", "Relay.SYM"},
                           TCase{"relay.sym", "relay.sym=-1234567890+2345.BMP", "relay.sym"},
                           TCase{"a-b+c.SYM", "a-b+c-1234567890+2345.BMP", "a-b+c.SYM"},
                           // Other extensions keep theirs, so the scan confirms their pictures.
                           TCase{"Relay.KSY", "Relay.KSY=-1234567890+2345.BMP", "Relay.KSY"},
                           TCase{"odd=.SYM", "odd=.SYM=-1234567890+2345.BMP", "odd=.SYM"}}) {
        EXPECT_EQ(CachedPictureName(c.Symbol, 1234567890, 2345), c.Picture);
        TDecodedPicture back;
        ASSERT_TRUE(DecodeCachedName(c.Picture, back)) << c.Picture;
        EXPECT_EQ(back.FileName, c.Back);
        EXPECT_EQ(back.DosTime, 1234567890);
        EXPECT_EQ(back.Size, 2345);
    }
    // The old form of other spellings is still read, as ".SYM".
    TDecodedPicture old;
    ASSERT_TRUE(DecodeCachedName("relay-1234567890+2345.BMP", old));
    EXPECT_EQ(old.FileName, "relay.SYM");
    for (const char* unusable :
         {"Relay1234567890+2345.BMP", "Relay-1234567890-2345.BMP", "Relay-0+2345.BMP",
          "Relay-x+2345.BMP", "Relay-1+2.PNG", "-1+2.BMP", "noext=-1+2.BMP"}) {
        TDecodedPicture back;
        EXPECT_FALSE(DecodeCachedName(unusable, back)) << unusable;
    }
}

TEST(PreviewCacheNames, TheDefaultRootIsTheUsersCacheAndIsWrittenBack)
{
    modeltest::TTestSettings settings;
    mrltest::TempDir cache;
    mrltest::ScopedEnv env("XDG_CACHE_HOME", cache.Path());
    const String root = ResolveCacheFolder();
    EXPECT_EQ(root, cache.Path() + "/mrlcad/CachedSymbols/");
    EXPECT_TRUE(QDir(root).exists());
    EXPECT_EQ(settings->ReadValue("SystemData", "CacheDirectory", ""), root);

    // A configured root is kept; one that cannot be made gives no cache.
    settings->WriteValue("SystemData", "CacheDirectory", cache.File("mine"));
    EXPECT_EQ(ResolveCacheFolder(), cache.File("mine") + "/");
    cache.Write("file", "x");
    settings->WriteValue("SystemData", "CacheDirectory", cache.File("file/sub"));
    EXPECT_EQ(ResolveCacheFolder(), "");

    // Pictures are counted per sub-folder.
    const String picture = EncodeDecodeName(root, "/lib/Relay.SYM", 5, 6);
    QFile(picture).open(QIODevice::WriteOnly);
    EXPECT_EQ(CountCachedPreviews(GetFileNamePart(4, picture)), 1);
}

} // namespace
