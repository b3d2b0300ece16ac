// Symbol masks: aliases and folder macros, relative entries, folders and bare names.

#include "tools/symboldoc/core/SymbolMasks.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace symboldoc;

namespace {

struct SymbolMasks : ::testing::Test {
    mrltest::TempDir Home, Library;
    TKvnDefs Defs;
    void SetUp() override
    {
        SetToolRunsInLibrary(false);
        // Own has a macro in its value, so expanding the alias has to expand the result again. The
        // file is written before the home directory is set.
        Home.Write(QStringLiteral("KVNCAD.INI"),
                   ("[LibraryAlias]\nStd=" + Library.Path() + "/Std\nOwn=%HOMEDIR%Own\n").toUtf8());
        Defs.SetHomeDirectory(Home.Path() + u'/');
        Defs.SetSystemDirectory(QStringLiteral("/opt/prog/"));
        // The folders have to exist: a bare name counts as a folder only when it is found on disk,
        // as the Missing case below shows.
        for (const char* Folder : {"Std", "Relays", "Motors"})
            QDir(Library.Path()).mkpath(QString::fromLatin1(Folder));
    }
    QString Lib(const char* ARest) const { return Library.Path() + u'/' + QLatin1String(ARest); }
};

} // namespace

TEST_F(SymbolMasks, AliasesAndFolderMacrosExpandWithTheirCaseKept)
{
    EXPECT_EQ(ExpandPathMacros(QStringLiteral("%std%"), Defs), Lib("Std/"));
    // The alias value ends without a separator, so Sub is joined straight to Own, and the
    // separator is added at the end.
    EXPECT_EQ(ExpandPathMacros(QStringLiteral("%OWN%Sub"), Defs), Home.Path() + "/OwnSub/");
    EXPECT_EQ(ExpandPathMacros(QStringLiteral("%SYSDIR%Symbols"), Defs),
              QStringLiteral("/opt/prog/Symbols/"));
    // No token: the entry as written, doubled separators reduced but for a leading pair.
    EXPECT_EQ(ExpandPathMacros(QStringLiteral("/a//B/c.SYM"), Defs), QStringLiteral("/a/B/c.SYM"));
    EXPECT_EQ(ExpandPathMacros(QStringLiteral("\\\\server\\\\Share"), Defs),
              QStringLiteral("\\\\server\\Share"));
    EXPECT_EQ(ExpandPathMacros(QStringLiteral("100%"), Defs), QStringLiteral("100%"));
}

TEST_F(SymbolMasks, EntriesNameFoldersRelativeToTheEntryBefore)
{
    const QString SymbolDir = QStringLiteral("/prog/Symbols/");
    // An entry without a folder takes the one that holds the entry before: Motors after Lib/Relays
    // becomes Lib/Motors, and Coil becomes Lib/Coil, not Relays/Coil. The first entry K*.SYM has
    // none before it and takes SymbolDir, while a lone * stays without a folder.
    const struct {
        QString Mask, Normal;
    } Cases[] = {
        {Lib("Relays") + QStringLiteral("|Motors"),
         Lib("Relays/*.SYM") + u'|' + Lib("Motors/*.SYM")},
        {QStringLiteral("[%STD%]"), Lib("Std/*.SYM")},
        {QStringLiteral("*"), QStringLiteral("*.SYM")},
        {QStringLiteral("K*.SYM"), QStringLiteral("/prog/Symbols/K*.SYM")},
        {Lib("Relays/") + QStringLiteral(" | Coil"), Lib("Relays/*.SYM") + u'|' + Lib("Coil.SYM")},
        {Lib("Missing"), Lib("Missing.SYM")},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(NormaliseSymbolMask(C.Mask, SymbolDir, Defs), C.Normal) << C.Mask.toStdString();
}
