/*
 * Checks how registry root names, key paths and values are looked up when a root is kept as an INI
 * file named after it. The RegistryRoots tests call free functions on strings alone. The store
 * tests first write small INI files into a temporary folder, then build a TRegistryStore over a
 * user folder and an ordered list of system folders, and read through it. The last one builds the
 * store without arguments and steers it through environment variables.
 */
#include "platform/system/RegistryStore.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    // Googletest makes a new fixture object for each test, so one test's files are written through
    // a different TempDir than the next one's.
    mrltest::TempDir FDir;
};

} // namespace

TEST(RegistryRoots, NamesRoundTripWithoutCase)
{
    for (TRegistryRoot root :
         {TRegistryRoot::ClassesRoot, TRegistryRoot::CurrentUser, TRegistryRoot::LocalMachine,
          TRegistryRoot::Users, TRegistryRoot::CurrentConfig}) {
        const String name = RegistryRootName(root);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(RegistryRootFromName(name), root);
        EXPECT_EQ(RegistryRootFromName(name.toLower()), root);
    }
    // Only a complete root name counts: a short form, or a root name with a key path behind it,
    // gives no root.
    for (const char* other : {"", "HKEY_FOO", "HKLM", "HKEY_LOCAL_MACHINE\\X"}) {
        EXPECT_FALSE(RegistryRootFromName(QString::fromLatin1(other))) << other;
    }
}

TEST(RegistryRoots, KeyPathsLoseEmptyPartsAndForwardSlashes)
{
    EXPECT_EQ(NormalizeRegistryKeyPath("\\SOFTWARE\\Vendor\\\\Program\\"),
              "SOFTWARE\\Vendor\\Program");
    EXPECT_EQ(NormalizeRegistryKeyPath("SOFTWARE/Vendor"), "SOFTWARE\\Vendor");
    EXPECT_EQ(NormalizeRegistryKeyPath("\\"), "");
}

TEST_F(RegistryStoreTest, ValuesAreFoundWithoutCaseUnderTheirRoot)
{
    // The "@" line holds the key's default value, read below with an empty value name.
    FDir.Write("etc/HKEY_LOCAL_MACHINE.ini",
               "[SOFTWARE\\Vendor\\Program]\r\nInstallRoot=/opt/program/\r\n@=default\r\n");
    FDir.Write("user/HKEY_CURRENT_USER.ini", "[Software\\Vendor]\r\nName=mine\r\n");
    const TRegistryStore store(FDir.File("user"), {FDir.File("etc")});

    EXPECT_EQ(
        store.ReadString(TRegistryRoot::LocalMachine, "\\software\\VENDOR\\program", "INSTALLROOT"),
        "/opt/program/");
    EXPECT_EQ(store.ReadString(TRegistryRoot::LocalMachine, "SOFTWARE\\Vendor\\Program", ""),
              "default");
    EXPECT_TRUE(store.KeyExists(TRegistryRoot::LocalMachine, "SOFTWARE\\VENDOR\\PROGRAM"));
    EXPECT_EQ(store.ReadString(TRegistryRoot::CurrentUser, "SOFTWARE\\VENDOR", "name"), "mine");

    // Each root has its own file: a value of one root is not seen under another.
    EXPECT_FALSE(
        store.ReadValue(TRegistryRoot::CurrentUser, "SOFTWARE\\Vendor\\Program", "InstallRoot"));
    // The first of these asks a root with no file, the next a missing value in a key that exists,
    // the last a missing key.
    EXPECT_FALSE(store.ReadValue(TRegistryRoot::ClassesRoot, "Software\\Vendor", "Name"));
    EXPECT_FALSE(store.ReadValue(TRegistryRoot::LocalMachine, "SOFTWARE\\Vendor\\Program", "X"));
    EXPECT_FALSE(store.KeyExists(TRegistryRoot::LocalMachine, "SOFTWARE\\Other"));
}

TEST_F(RegistryStoreTest, TheMoreImportantSystemFolderWinsAndMissingFilesHoldNothing)
{
    FDir.Write("first/HKEY_LOCAL_MACHINE.ini", "[K]\nA=first\n");
    FDir.Write("second/HKEY_LOCAL_MACHINE.ini", "[K]\nA=second\nB=second\n");
    const TRegistryStore store(FDir.File("user"), {FDir.File("first"), FDir.File("second")});
    EXPECT_EQ(store.ReadString(TRegistryRoot::LocalMachine, "K", "A"), "first");
    // The fallback works value by value: "first" has the key K but no B, so B still comes from
    // "second".
    EXPECT_EQ(store.ReadString(TRegistryRoot::LocalMachine, "K", "B"), "second");
    EXPECT_EQ(store.WritableRootFile(TRegistryRoot::LocalMachine),
              FDir.File("first/HKEY_LOCAL_MACHINE.ini"));
    EXPECT_EQ(store.WritableRootFile(TRegistryRoot::CurrentUser),
              FDir.File("user/HKEY_CURRENT_USER.ini"));

    // The user folder was never created and there are no system folders: reads give an empty
    // string, and LocalMachine has no file to write to.
    const TRegistryStore empty(FDir.File("none"), {});
    EXPECT_EQ(empty.ReadString(TRegistryRoot::CurrentUser, "K", "A"), "");
    EXPECT_EQ(empty.ReadString(TRegistryRoot::LocalMachine, "K", "A"), "");
    EXPECT_EQ(empty.WritableRootFile(TRegistryRoot::LocalMachine), "");
}

TEST_F(RegistryStoreTest, TheDefaultStoreFollowsTheXdgFolders)
{
    const mrltest::ScopedEnv home("XDG_CONFIG_HOME", FDir.File("home"));
    // The variable is a colon-separated list, most important folder first. Both variables must be
    // set before the store is built.
    const mrltest::ScopedEnv dirs("XDG_CONFIG_DIRS", FDir.File("etc1") + ':' + FDir.File("etc2"));
    FDir.Write("home/mrlcad/registry/HKEY_CURRENT_USER.ini", "[K]\nA=user\n");
    FDir.Write("etc2/mrlcad/registry/HKEY_CLASSES_ROOT.ini", "[K]\nA=classes\n");
    const TRegistryStore store;
    EXPECT_EQ(store.ReadString(TRegistryRoot::CurrentUser, "K", "A"), "user");
    EXPECT_EQ(store.ReadString(TRegistryRoot::ClassesRoot, "K", "A"), "classes");
    // Reading found the file in etc2, yet the writable file is the one in etc1, which does not
    // exist here.
    EXPECT_EQ(store.WritableRootFile(TRegistryRoot::ClassesRoot),
              FDir.File("etc1/mrlcad/registry/HKEY_CLASSES_ROOT.ini"));
}
