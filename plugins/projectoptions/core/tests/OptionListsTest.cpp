// The options a project stores, the check rules of the two lists, the size texts and the
// plug-in's remembered settings.

#include "plugins/projectoptions/core/OptionLists.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

using namespace projectoptions;

namespace {

// Keeps the values in memory by section and key. A key that was not written reads as the NotFound
// text and not as an empty string, so a stored empty list can be told from no value at all.
class TMapStore : public IOptionStore {
public:
    std::map<std::pair<String, String>, String> Values;
    String ReadString(const String& section, const String& key) override
    {
        const auto it = Values.find({section, key});
        return it == Values.end() ? QString::fromLatin1(NotFound) : it->second;
    }
    void WriteString(const String& section, const String& key, const String& value) override
    {
        Values[{section, key}] = value;
    }
};

// Options start unchecked, so a test that checks some of them knows the state of the rest.
TOptionList List(std::initializer_list<const char*> designations)
{
    TOptionList list;
    for (const char* d : designations)
        list.Add(QString::fromUtf8(d), QStringLiteral("about ") + QString::fromUtf8(d));
    return list;
}

} // namespace

TEST(ProjectOptionsStore, StoredValuesSplitAtEverySeparator)
{
    // An empty entry before or between separators is kept, while a blank remainder after the last
    // one is dropped: "=A1****** " falls into "=A1", an empty entry and a single space, and the
    // first two stay. A remainder with text keeps its blanks, as " =A1" does.
    const struct {
        const char* Stored;
        QStringList Entries;
    } cases[] = {
        {"=A1***=A2", {"=A1", "=A2"}},
        {"=A1***=A2***", {"=A1", "=A2"}},
        {"***=A1", {"", "=A1"}},
        {"=A1****** ", {"=A1", ""}},
        {" =A1", {" =A1"}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitStoredOptions(QString::fromUtf8(c.Stored)), c.Entries) << c.Stored;
}

TEST(ProjectOptionsStore, AProjectWithoutDataChecksAllAndStoredDataChecksExactlyItsOwn)
{
    TMapStore store;
    TStoredOptions none = ReadStoredOptions(store);
    EXPECT_FALSE(none.Found);

    // This one key makes the data count as found, even with no list stored.
    store.WriteString(QStringLiteral("Harbek"), QStringLiteral("HasBeenSet"), QStringLiteral("1"));
    EXPECT_TRUE(ReadStoredOptions(store).Found);

    TOptionList functions = List({"=A1", "=A2", "=a3"});
    TOptionList locations = List({"+L1", "+L2"});
    functions.Items[0].Checked = true;
    functions.Items[2].Checked = true;
    locations.Items[1].Checked = true;
    WriteStoredOptions(store, functions, locations);
    // Joined in list order, with no separator at the end.
    EXPECT_EQ(store.ReadString(QStringLiteral("Harbek"), QStringLiteral("VisibleFunctionAspects")),
              QStringLiteral("=A1***=a3"));
    EXPECT_EQ(store.ReadString(QStringLiteral("Harbek"), QStringLiteral("VisibleLocationAspects")),
              QStringLiteral("+L2"));

    // Read back into lists of the project: exact, case-sensitive, stored names no longer listed
    // ignored.
    store.WriteString(QStringLiteral("Harbek"), QStringLiteral("VisibleFunctionAspects"),
                      QStringLiteral("=A1***=A3***=GONE"));
    const TStoredOptions stored = ReadStoredOptions(store);
    ASSERT_TRUE(stored.Found);
    TOptionList again = List({"=A1", "=A2", "=a3"});
    // Everything is checked first to show that CheckStored also clears: =A3 differs from =a3 in
    // case and =GONE is not listed, so =A1 alone remains.
    again.SetAllChecked(true);
    again.CheckStored(stored.Functions);
    EXPECT_EQ(again.Checked(), QStringList{QStringLiteral("=A1")});
}

TEST(ProjectOptionsStore, ImportedValuesCheckByTheEndOfTheDesignationInAnyCase)
{
    TOptionList list = List({"=PLANT=A1", "=A1", "=B1", "=A10"});
    list.CheckImported(QStringLiteral("=a1"));
    EXPECT_EQ(list.Checked(), (QStringList{QStringLiteral("=PLANT=A1"), QStringLiteral("=A1")}));
    list.CheckImported(QStringLiteral("x")); // nothing unchecked
    EXPECT_EQ(list.Checked().size(), 2);
    // An empty value is the end of every designation, so all four become checked. Calls add up;
    // none of them clears a check.
    list.CheckImported(QString());
    EXPECT_EQ(list.Checked().size(), 4);
}

TEST(ProjectOptionsStore, SizeTextsFollowTheLocalSeparator)
{
    EXPECT_EQ(NormaliseDecimal(QStringLiteral("1.8"), u','), QStringLiteral("1,8"));
    EXPECT_EQ(NormaliseDecimal(QStringLiteral("1,8"), u'.'), QStringLiteral("1.8"));
    EXPECT_EQ(FontSizePresets(u',').first(), QStringLiteral("1,8"));
    EXPECT_EQ(FontSizePresets(u'.').last(), QStringLiteral("10.0"));
    // The digits count as tenths with either separator, so 1,8 gives 18 and 10.0 gives 100. A
    // number without a separator is taken as it stands, and text that is no number gives 0.
    const struct {
        const char* Text;
        int Size;
    } sizes[] = {{"1,8", 18}, {"1.8", 18}, {"2.5", 25}, {"10.0", 100},
                 {"3", 3},    {"auto", 0}, {"", 0}};
    for (const auto& s : sizes)
        EXPECT_EQ(ParseFontSize(QString::fromUtf8(s.Text)), s.Size) << s.Text;
}

TEST(ProjectOptionsSettings, RememberedSettingsRoundTripAndFontsStopAtTheFirstGap)
{
    mrltest::TempDir dir;
    const String ini = dir.File(QStringLiteral("Harbek.ini"));
    TLastUsedOptions defaults;
    defaults.PageTitle = QStringLiteral("Options");
    defaults.PreferedDirectory = dir.Path();
    // Passed in filled with the defaults, because values the read does not find stay as they are.
    TLastUsedOptions read = defaults;
    ReadLastUsedOptions(ini, read, true); // no file: the defaults
    EXPECT_TRUE(read.UpdateLists);
    EXPECT_EQ(read.PageTitle, QStringLiteral("Options"));
    EXPECT_EQ(read.PreferedFormat, QStringLiteral("XML"));

    // UpdateLists, the format and the font number differ from the defaults, so reading them back
    // cannot pass by leaving the defaults in place.
    TLastUsedOptions chosen = defaults;
    chosen.UpdateLists = false;
    chosen.PreferedFormat = QStringLiteral("TXT");
    chosen.FontUsed = 2;
    chosen.FontHeight = QStringLiteral("2,5");
    chosen.FontColor = 15;
    WriteLastUsedOptions(ini, chosen, true);
    TLastUsedOptions back = defaults;
    ReadLastUsedOptions(ini, back, true);
    EXPECT_FALSE(back.UpdateLists);
    EXPECT_EQ(back.PreferedFormat, QStringLiteral("TXT"));
    EXPECT_EQ(back.FontUsed, 2);
    EXPECT_EQ(back.FontHeight, QStringLiteral("2,5"));
    EXPECT_EQ(back.FontColor, 15);
    // Without the host's fonts the font keys are neither read nor written.
    TLastUsedOptions noFonts = defaults;
    ReadLastUsedOptions(ini, noFonts, false);
    // The file holds 2 from the write before, so 0 shows that the key was passed over.
    EXPECT_EQ(noFonts.FontUsed, 0);
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("UpdateLists=0"));

    QStringList fonts;
    EXPECT_FALSE(ReadHostFonts(dir.File(QStringLiteral("KVNCAD.INI")), fonts));
    QFile host(dir.File(QStringLiteral("KVNCAD.INI")));
    ASSERT_TRUE(host.open(QIODevice::WriteOnly));
    // The numbers are read upwards from 0 and FontNo2 is absent, so the list ends after two fonts
    // and FontNo3 is left out.
    host.write("[TextFonts]\r\nFontNo0=Stroke\r\nFontNo1=Sans\r\nFontNo3=Late\r\n");
    // Closed before the read, since bytes still in this object's buffer would be missing from the
    // file.
    host.close();
    EXPECT_TRUE(ReadHostFonts(host.fileName(), fonts));
    EXPECT_EQ(fonts, (QStringList{QStringLiteral("Stroke"), QStringLiteral("Sans")}));
}
