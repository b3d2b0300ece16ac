/*
 * Checks the settings object that reads its keys from a user file, overlaid by an administrator
 * file, and writes changed values back at once or through a save call. The tests write one or both
 * files, build the object, read or set values, then compare the file's lines or bytes. A second
 * object built on the same files shows what was really stored, since each object caches what it
 * has read. Program folder, home folder, code page, pen colours, message callback and mount probe
 * are process-wide, so the fixture or the test itself puts them back.
 */
#include "foundation/DefsObject.h"

#include "foundation/CodePage.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LocalDisk.h"
#include "foundation/PenColors.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"
#include "foundation/tests/NetworkMountTestSupport.h"
#include "platform/rtl/TextEncoding.h"

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Gives each test its own folder holding both settings files. The program and home folders point
// there too, so paths built from them stay inside it.
class DefsObjectTest : public ::testing::Test {
protected:
    mrltest::TempDir FDir;

    QString UserFile() const { return FDir.File(QStringLiteral("KvnCad.INI")); }
    QString AdminFile() const { return FDir.File(QStringLiteral("KvnSys.ini")); }
    QString ProgramFolder() const { return FDir.Path() + u'/'; }

    void WriteUser(const QString& AText) { WriteBytes(UserFile(), AText.toUtf8()); }
    void WriteAdmin(const QString& AText) { WriteBytes(AdminFile(), AText.toUtf8()); }
    // Files of the temporary folder, by their full names.
    QString Relative(const QString& AName) const
    {
        return QDir(FDir.Path()).relativeFilePath(AName);
    }
    // Works on raw bytes so that a test can set up a file in an exact encoding, or with damaged
    // content, and later compare it byte for byte.
    void WriteBytes(const QString& AName, const QByteArray& ABytes)
    {
        FDir.Write(Relative(AName), ABytes);
    }
    QByteArray ReadBytes(const QString& AName)
    {
        // A file that does not exist reads as empty, so a before-and-after comparison also works
        // when no file was ever created.
        return QFileInfo::exists(AName) ? FDir.Read(Relative(AName)) : QByteArray();
    }
    QStringList FileLines(const QString& AName)
    {
        TTextEncoding encoding;
        // A file that ends with a line break yields one more, empty entry at the end of the list.
        return DecodeText(ReadBytes(AName), encoding).split(QStringLiteral("\r\n"));
    }
    // Each call builds an object with an empty cache on the same two files, so it stands for a
    // restart or for a second running process.
    std::unique_ptr<TDefsObject> Make()
    {
        return std::make_unique<TDefsObject>(UserFile(), AdminFile());
    }

    // These members are initialized before SetUp runs, so they still catch the folders in force
    // before the test. The leading :: is needed because the fixture has a method of the same name.
    String FOldProgramFolder = ::ProgramFolder();
    String FOldHomeFolder = HomeFolder();

    void SetUp() override
    {
        SetProgramFolder(ProgramFolder());
        SetHomeFolder(ProgramFolder());
    }

    void TearDown() override
    {
        SetProgramFolder(FOldProgramFolder);
        SetHomeFolder(FOldHomeFolder);
        // Tests change process flags such as the viewer mode, which would otherwise carry over
        // into the next test.
        SettingsProcessState() = TSettingsProcessState();
    }
};

// Reads a key through the access kind of its row.
QString ValueText(TDefsObject& ADefs, TKvnKey AKey)
{
    // Each key has to be read by the getter that fits its access kind. Kinds without a case of
    // their own are read as integers.
    switch (KvnInitData(AKey).Access) {
    case ka_Float:
        return QString::number(ADefs.GetFloat(AKey));
    case ka_Str:
    case ka_Char:
        return ADefs.GetStr(AKey);
    default:
        return QString::number(ADefs.GetInt(AKey));
    }
}

} // namespace

TEST_F(DefsObjectTest, EveryKeyReadsItsDefaultOnAnEmptyFileAndWritesNothing)
{
    auto defs = Make();
    // The row's default text, stored in a file, must read back as the same value: the table's
    // defaults are texts the file parser understands.
    QString stored = QStringLiteral("; stored defaults\r\n");
    QStringList expected;
    for (int k = 0; k < kk_Count; ++k) {
        const TKvnInitData& row = KvnInitData(TKvnKey(k));
        expected += ValueText(*defs, TKvnKey(k));
        // Keys with a default worked out at run time have no fixed text to store. They stay out of
        // the file, so both objects work out the value themselves.
        if (!(row.Flags & kf_DynDefault))
            stored += QStringLiteral("[%1]\r\n%2=%3\r\n")
                          .arg(QString::fromLatin1(row.Section), QString::fromLatin1(row.Key),
                               QString::fromLatin1(row.Default));
    }
    // Reading a default must not create the user file.
    EXPECT_FALSE(QFileInfo::exists(UserFile()));

    WriteUser(stored);
    auto reread = Make();
    // Both objects go through the same conversion, so a default text that the parser reads
    // differently from the built-in default shows up here with its key name.
    for (int k = 0; k < kk_Count; ++k)
        EXPECT_EQ(ValueText(*reread, TKvnKey(k)), expected[k]) << KvnInitData(TKvnKey(k)).Key;
}

TEST_F(DefsObjectTest, DefaultsOfTheText)
{
    auto d = Make();
    EXPECT_EQ(d->UndoLevel(), 50); // default 10, then held within 50..60
    EXPECT_EQ(d->AlphablendVal(), 230);
    EXPECT_EQ(d->RouterStatus(), 191);
    EXPECT_EQ(d->RouterAngleDir(), ad_UpLeft);
    EXPECT_EQ(d->RouterStraightDir(), sd_Vertical);
    EXPECT_EQ(d->DBCheckOptions(), 32818);
    EXPECT_EQ(d->DadRenameStatus(), 403);
    EXPECT_EQ(d->MagniticeArea(), -100);
    EXPECT_EQ(d->CrossColor(), 0xFFFFFFu);
    EXPECT_EQ(d->GridColor(), 0x8080C4u);
    EXPECT_EQ(d->HotTrackColor(), 9561042u);
    EXPECT_EQ(d->GradientBarColor(), 13354944u);
    EXPECT_EQ(d->HiLightColor(), 0x0000FFu);
    EXPECT_EQ(d->RefFrameStyle(), ls_DashDot);
    EXPECT_TRUE(d->AutoUpdatelinks());
    EXPECT_FALSE(d->UseBlackBackGround()); // stored inverted as White=Yes
    EXPECT_EQ(d->ExclConPreText(), QChar(u'>'));
    EXPECT_EQ(d->GetAspectPreText(asLocation), QChar(u'+'));
    EXPECT_EQ(d->NetDefinitionFileExt(), QStringLiteral(".Net"));
    EXPECT_EQ(d->PdfPaperSizeName(), QStringLiteral("Automatic"));
    // The expected value depends on the code page of the machine running the test, so it is worked
    // out here instead of being fixed.
    EXPECT_EQ(d->pdfTTFontEmbeding(), ProgramCodePage() == 936 ? 1 : 2);
    EXPECT_EQ(d->LineTextPosFactor(), 0.5);
    EXPECT_EQ(d->LanguageCode(), 1033);
    EXPECT_EQ(d->CurrentPathSymbols(),
              (TSymbolTypeSet{st_Normal, st_Relay, st_MasterRef, st_Cable}));
    EXPECT_TRUE(d->AutoComTexts().Empty());
    EXPECT_EQ(d->TreeViewWinSize(), (TPoint{0, 0}));
    EXPECT_EQ(d->SubDrawWinWidth(), 180);
    EXPECT_TRUE(d->AutoGroupAlfaNumsort());
    // An aspect outside the known kinds raises an exception instead of returning some character.
    EXPECT_THROW(d->GetAspectPreText(TAspectKind(3)), EAspects);
}

TEST_F(DefsObjectTest, StoredValuesAreClampedOrReplacedByTheDefault)
{
    struct TCase {
        const char* Line;
        TKvnKey Key;
        Int64 Expected;
    };
    // Numbers outside a range are mostly moved to the nearest limit: UndoLevel 70 becomes 60 and
    // AlphablendVal 20 becomes 50. Text that is not wholly a number, such as "12abc", or too large
    // for the key gives the default. The default passes the limits too: "ten" gives 10, which is
    // raised to 50. Both "$" and "0x" introduce hexadecimal.
    const TCase cases[] = {
        {"[SystemData]\r\nUndoLevel=10", kk_UndoLevel, 50},
        {"[SystemData]\r\nUndoLevel=55", kk_UndoLevel, 55},
        {"[SystemData]\r\nUndoLevel=70", kk_UndoLevel, 60},
        {"[SystemData]\r\nUndoLevel=ten", kk_UndoLevel, 50},
        {"[DisplaySetup]\r\nAlphablendVal=20", kk_AlphablendVal, 50},
        {"[DisplaySetup]\r\nAlphablendVal=300", kk_AlphablendVal, 255},
        {"[SystemData]\r\nPickMenuAlign=9", kk_PickMenuAlign, pa_Horizontal},
        {"[SystemData]\r\nUpdateListsWhenSaving=-1", kk_ListActionWhenSaving, 0},
        {"[SystemData]\r\nMessageDisplayTime=$1F", kk_MessageDisplayTime, 31},
        {"[SystemData]\r\nMessageDisplayTime=0x10", kk_MessageDisplayTime, 16},
        {"[SystemData]\r\nMessageDisplayTime=12abc", kk_MessageDisplayTime, 300},
        {"[SystemData]\r\nMessageDisplayTime=99999999999", kk_MessageDisplayTime, 300},
        {"[SystemData]\r\nAutoSaveOn=no", kk_AutoSave, 0},
        {"[SystemData]\r\nAutoSaveOn=Maybe", kk_AutoSave, 1},
        {"[ColorSetup]\r\nCrossColor=-5", kk_CrossColor, 0xFFFFFF},
        {"[DisplaySetup]\r\nDefaultLineColor=4", kk_DefaultLineColor, 0xFF0000}, // pen number
        {"[PDFExport]\r\nTTFontEmbeding=7", kk_pdfTTFontEmbeding, 2},
        {"[CheckOptions]\r\nCheckOption1=$7FFFFFFFFFFFFFFF", kk_CheckOption1, 0x7FFFFFFFFFFFFFFFLL},
    };
    for (const TCase& c : cases) {
        WriteUser(QString::fromLatin1(c.Line));
        auto d = Make();
        // Two keys are compared through their own getters, since the expected value is the one
        // those answer: pen number 4 is expected as the colour 0xFF0000.
        const Int64 value = c.Key == kk_pdfTTFontEmbeding  ? d->pdfTTFontEmbeding()
                            : c.Key == kk_DefaultLineColor ? d->DefaultLineColor()
                                                           : d->GetInt(c.Key);
        EXPECT_EQ(value, c.Expected) << c.Line;
    }
}

TEST_F(DefsObjectTest, DamagedLinesGiveDefaultsAndSurviveWrites)
{
    // Mixes a line without an equals sign, bytes that are no valid text, an unclosed section
    // header and a value that is no number with good lines. The good keys must still be found, and
    // the damaged lines must come through a later write unchanged.
    const QByteArray damaged = "[SystemData]\r\n"
                               "this line has no equals sign\r\n"
                               "UndoLevel=57\r\n"
                               "\x01\x02 binary junk \xff\r\n"
                               "[broken section\r\n"
                               "AutoSaveInterval=oops\r\n"
                               "[DisplaySetup]\r\n"
                               "Hints=No\r\n";
    WriteBytes(UserFile(), damaged);
    auto d = Make();
    EXPECT_EQ(d->UndoLevel(), 57);
    EXPECT_EQ(d->AutoSaveInterval(), 30);
    EXPECT_FALSE(d->HintsIsOn());
    ASSERT_TRUE(d->SetHintsIsOn(true));
    // Only the changed line differs.
    QByteArray expected = damaged;
    // The expected file is the damaged one with a single value replaced, so any tidying of the
    // other lines would fail the comparison.
    expected.replace("Hints=No", "Hints=Yes");
    EXPECT_EQ(ReadBytes(UserFile()), expected);
}

TEST_F(DefsObjectTest, Utf16AndAnsiFilesRoundTripWithOnlyTheChangedLineDiffering)
{
    // The Polish letters exist in code page 1250 but not in plain ASCII, so a wrong decoding
    // changes the user name. In "FuncPreText==" the second equals sign is the value.
    const QString text = QStringLiteral("[SystemData]\r\nUserName=Łukasz Żółw\r\nAutoSaveOn=Yes\r\n"
                                        "[PreTexts]\r\nFuncPreText==\r\n");
    struct TCase {
        TTextEncoding Encoding;
        int CodePage;
    };
    for (const TCase& c : {TCase{TTextEncoding::Utf16LE, 0}, TCase{TTextEncoding::Ansi, 1250}}) {
        SCOPED_TRACE(c.Encoding == TTextEncoding::Ansi ? "ANSI" : "UTF-16LE");
        // Must be set before the object reads the file, because bytes without an encoding mark are
        // interpreted through the program code page.
        SetProgramCodePage(c.CodePage);
        const QByteArray original = c.Encoding == TTextEncoding::Ansi
                                        ? StringToCodePage(text, 1250)
                                        : EncodeText(text, c.Encoding);
        WriteBytes(UserFile(), original);
        auto d = Make();
        EXPECT_EQ(d->UserName(), QStringLiteral("Łukasz Żółw"));
        ASSERT_TRUE(d->SetAutoSave(false));
        QString changed = text;
        changed.replace(QStringLiteral("AutoSaveOn=Yes"), QStringLiteral("AutoSaveOn=No"));
        const QByteArray expected = c.Encoding == TTextEncoding::Ansi
                                        ? StringToCodePage(changed, 1250)
                                        : EncodeText(changed, c.Encoding);
        EXPECT_EQ(ReadBytes(UserFile()), expected);
    }
    // The fixture does not restore the code page, so the test has to.
    SetProgramCodePage(0);
}

TEST_F(DefsObjectTest, SettersWriteThroughOnlyWhenTheValueChanges)
{
    WriteUser(QStringLiteral("[DisplaySetup]\r\nHints=Yes\r\n"));
    auto d = Make();
    EXPECT_TRUE(d->SetHintsIsOn(true));
    // The file has no UndoLevel, yet nothing is written: the setter compares with what a read
    // answers, and the default of 10 is already raised to 50.
    EXPECT_TRUE(d->SetUndoLevel(50)); // what the clamped read answers already
    EXPECT_EQ(ReadBytes(UserFile()), QByteArray("[DisplaySetup]\r\nHints=Yes\r\n"));

    EXPECT_TRUE(d->SetCrossColor(0x00FF00));
    EXPECT_TRUE(d->SetExclConPreText(u' '));
    EXPECT_TRUE(d->SetAutoGroupLayeringUsingDB(false));
    EXPECT_TRUE(d->SetPageScale(0.5));
    // Stored under the key White with the opposite sense, so switching black on writes "White=No".
    EXPECT_TRUE(d->SetUseBlackBackGround(true));
    const QStringList lines = FileLines(UserFile());
    EXPECT_TRUE(lines.contains(QStringLiteral("CrossColor=$00FF00")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ExclConPreText=\" \""))); // a blank survives
    // This switch is stored as a number, unlike others such as White, which are stored as Yes or
    // No. Writers must keep to the form of the key.
    EXPECT_TRUE(lines.contains(QStringLiteral("AutoGroupLayeringUsingDB=0")));
    EXPECT_TRUE(lines.contains(QStringLiteral("PageScale=0.5")));
    EXPECT_TRUE(lines.contains(QStringLiteral("White=No")));

    const QString longText(10000, u'x'); // no fixed buffer cuts values
    EXPECT_TRUE(d->SetCheckOption1Ex(longText));

    // A new object has nothing cached, so these values come from the file and show that the
    // written texts read back.
    auto fresh = Make();
    EXPECT_EQ(fresh->CheckOption1Ex(), longText);
    EXPECT_EQ(fresh->ExclConPreText(), QChar(u' '));
    EXPECT_EQ(fresh->PageScale(), 0.5);
    EXPECT_TRUE(fresh->UseBlackBackGround());
}

TEST_F(DefsObjectTest, SetsAndUnits)
{
    WriteUser(QStringLiteral("[DisplaySetup]\r\nAutoComTexts=$FFFFFFFFFFFF\r\n"
                             "[DefaultHeights]\r\nHeight0=10mm\r\nHeight1=floor\r\n"));
    auto d = Make();
    // The stored mask has 48 bits set, more than there are text types, so the count equals the
    // number of types.
    EXPECT_EQ(d->AutoComTexts().Count(), MainTextTypeCount); // bits of no text type are dropped
    // A set is stored as one number in which each member sets the bit of its own ordinal.
    EXPECT_TRUE(d->SetCurrentPathSymbols({st_Terminal, st_Reduction}));
    EXPECT_TRUE(FileLines(UserFile())
                    .contains(QStringLiteral("CurrentPathSymbols=%1")
                                  .arg((1LL << st_Terminal) | (1LL << st_Reduction))));
    EXPECT_EQ(Make()->CurrentPathSymbols(), (TSymbolTypeSet{st_Terminal, st_Reduction}));

    EXPECT_TRUE(d->SaveMeasureUnitIndex(3));
    // An index beyond the known units is refused and the one saved before stays in force, as the
    // next line shows.
    EXPECT_FALSE(d->SaveMeasureUnitIndex(7));
    EXPECT_EQ(Make()->MeasureUnit(), QStringLiteral("cm"));
    // Converts the heights to the chosen unit. An entry that is no measurement, such as "floor",
    // passes through as it is.
    d->DoSetHeightByMeassure(3);
    EXPECT_TRUE(d->Heights()->Strings(0).endsWith(QStringLiteral("cm")));
    EXPECT_EQ(d->Heights()->Strings(1), QStringLiteral("floor"));
    QString shown;
    d->SetThisSingleValue(QStringLiteral("floor"), 2, shown);
    EXPECT_EQ(shown, QStringLiteral("floor"));
}

TEST_F(DefsObjectTest, CachedValuesAndTheKeysReadAgain)
{
    WriteUser(QStringLiteral("[SystemData]\r\nAutoSaveInterval=10\r\n"
                             "[ShowTermRowWindow]\r\nNumberOfLayersPrComponent=1\r\n"));
    // The reads that follow fill this object's cache before the second object changes the file.
    // Without them the later checks could not tell a cached value from a fresh one.
    auto d = Make();
    EXPECT_EQ(d->AutoSaveInterval(), 10);
    EXPECT_EQ(d->CheckOption1(), 0);
    EXPECT_EQ(d->AutoGroupNumberOfLayersPrComponent(), 1);
    // Another process changes the file.
    auto other = Make();
    other->SetAutoSaveInterval(20);
    other->SetCheckOption1(5);
    other->SetCheckOptionsOnline(7);
    other->SetAutoGroupNumberOfLayersPrComponent(2);
    EXPECT_EQ(d->AutoSaveInterval(), 10);                  // cached
    EXPECT_EQ(d->CheckOption1(), 5);                       // read again while 0
    EXPECT_EQ(d->CheckOptionsOnline(), 7);                 // same
    EXPECT_EQ(d->AutoGroupNumberOfLayersPrComponent(), 2); // every read goes to the file
    d->SetCheckOption1(0);
    other->SetCheckOption1(9);
    // Setting the value to 0 does not pin it in the cache: 0 still means "look in the file", so
    // the other object's 9 is seen.
    EXPECT_EQ(d->CheckOption1(), 9); // a stored 0 is read again too
    // Writers working from stale caches never lose each other's keys.
    d->SetAutoLoadProject(false);
    const QStringList lines = FileLines(UserFile());
    EXPECT_TRUE(lines.contains(QStringLiteral("AutoSaveInterval=20")));
    EXPECT_TRUE(lines.contains(QStringLiteral("AutoLoadProject=No")));
}

TEST_F(DefsObjectTest, AdministratorValuesOverrideAndLock)
{
    WriteUser(QStringLiteral("[SystemData]\r\nAutoSaveOn=Yes\r\nAutoSaveInterval=10\r\n"
                             "UserName=me\r\n[DisplaySetup]\r\nHints=No\r\nFlatButtons=No\r\n"));
    // The order of the keys matters. UserName comes first in its section without the marker, so
    // the lock on AutoSaveOn covers that key alone. FlatButtons comes first with the marker, so
    // all of DisplaySetup is locked.
    WriteAdmin(QStringLiteral("[SystemData]\r\nUserName=admin\r\nAutoSaveOn=!§No\r\n"
                              "[DisplaySetup]\r\nFlatButtons=!§Yes\r\nHints=Yes\r\n"));
    const QByteArray before = ReadBytes(UserFile());
    auto d = Make();
    EXPECT_TRUE(d->AdminFileInUse());

    // "!§" locks the key: its value wins and writes are refused.
    EXPECT_FALSE(d->AutoSave());
    EXPECT_TRUE(d->Locked(kk_AutoSave));
    EXPECT_FALSE(d->SetAutoSave(true));
    EXPECT_FALSE(d->AutoSave());

    // Without the marker the administrator's value wins but stays writable.
    EXPECT_EQ(d->UserName(), QStringLiteral("admin"));
    EXPECT_FALSE(d->Locked(kk_UserName));
    EXPECT_EQ(d->AutoSaveInterval(), 10);
    EXPECT_FALSE(d->Locked(kk_AutoSaveInterval));
    // Up to here the administrator's values were overlaid on reading, without being copied into
    // the user file.
    EXPECT_EQ(ReadBytes(UserFile()), before);

    // "!§" on the first key of a section locks the whole section.
    EXPECT_TRUE(d->IsSectionLocked(QStringLiteral("displaysetup")));
    EXPECT_TRUE(d->HintsIsOn());
    EXPECT_TRUE(d->Locked(kk_HintsIsOn));
    EXPECT_TRUE(d->Locked(kk_PickMenuTabs)); // not in the administrator file at all
    EXPECT_FALSE(d->SetPickMenuTabs(false));
    // The lock also covers keys the program does not know, since it belongs to the section.
    EXPECT_FALSE(d->WriteValue(QStringLiteral("DisplaySetup"), QStringLiteral("Any"), "1"));
    EXPECT_EQ(ReadBytes(UserFile()), before);

    EXPECT_TRUE(d->SetAutoSaveInterval(15));
    EXPECT_TRUE(FileLines(UserFile()).contains(QStringLiteral("AutoSaveInterval=15")));
}

TEST_F(DefsObjectTest, AdministratorPotentialsAreCopiedIntoTheUserFile)
{
    // Unlike other sections, the potentials of the administrator file are written into the user
    // file. The keys here are chosen so that some exist in both files and some in one alone.
    WriteUser(QStringLiteral("[Potentials]\r\nYUpperA3=150000\r\nSGUpperLeftA3=MYSIG\r\n"
                             "[UpperPotentials]\r\nName0=L1\r\nName1=L2\r\nName2=L3\r\n"
                             "[LowerPotentials]\r\nName0=N\r\nName1=PE\r\n"));
    WriteAdmin(QStringLiteral("[Potentials]\r\nYUpperA3=200000\r\nXUpperLeftA4=1000\r\n"
                              "[UpperPotentials]\r\nName0=U1\r\nName1=U2\r\n"
                              "[LowerPotentials]\r\nName0=!§0V\r\n"));
    auto d = Make();
    EXPECT_EQ(d->GetYUpper(QStringLiteral("A3")), 200000);
    EXPECT_EQ(d->GetXUpperLeft(QStringLiteral("A4")), 1000);
    // Neither file has a value for A2, so the built-in default answers.
    EXPECT_EQ(d->GetYUpper(QStringLiteral("A2")), 180000);
    EXPECT_EQ(d->GetSGUpperLeft(QStringLiteral("A3")), QStringLiteral("MYSIG"));
    EXPECT_EQ(d->GetSGUpperRight(QStringLiteral("A3")), QStringLiteral("SGSIGNAL"));
    QStringList lines = FileLines(UserFile());
    EXPECT_TRUE(lines.contains(QStringLiteral("YUpperA3=200000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("XUpperLeftA4=1000")));

    // Not fixed: the administrator's names lead, the user's further names follow.
    EXPECT_EQ(d->UpperPotentials()->Text(), QStringLiteral("U1\r\nU2\r\nL3\r\n"));
    // The administrator's two names replace the user's first two by position, and L3 remains as
    // the third. Without the marker the list stays editable.
    EXPECT_FALSE(d->UpperPotentialsFixed());
    // Fixed: the administrator's list alone, marked on its first item, and not writable.
    EXPECT_EQ(d->LowerPotentials()->Text(), QStringLiteral("0V\r\n"));
    EXPECT_TRUE(d->LowerPotentialsFixed());
    // The object slot of the first item carries the number 1 as a mark. It is no real object and
    // must not be dereferenced.
    EXPECT_EQ(d->LowerPotentials()->Objects(0), reinterpret_cast<TObject*>(1));
    TStringList other;
    other.Add(QStringLiteral("X"));
    // A fixed list refuses the change and reports it through the return value.
    EXPECT_FALSE(d->SetLowerPotentials(&other));
    lines = FileLines(UserFile());
    EXPECT_TRUE(lines.contains(QStringLiteral("Name2=L3")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Name0=0V")));
    // Copying a fixed list removes the user's surplus names from the file instead of merging them.
    EXPECT_FALSE(lines.contains(QStringLiteral("Name1=PE")));
}

TEST_F(DefsObjectTest, SysDirMacroRoundTrip)
{
    auto d = Make();
    const QString sys = ProgramFolder();
    struct TCase {
        QString Stored;
        QString Expanded;
    };
    // The macro is recognized in upper or lower case, but only at the start of the text. In the
    // middle of a path it stays as ordinary characters.
    const TCase cases[] = {
        {QStringLiteral("%SYSDIR%Symbols/"), sys + QStringLiteral("Symbols/")},
        {QStringLiteral("%sysdir%"), sys},
        {QStringLiteral("/elsewhere/%SYSDIR%x"), QStringLiteral("/elsewhere/%SYSDIR%x")},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(d->GetSysDir(c.Stored), c.Expanded) << c.Stored.toStdString();
        // Going through the macro form and back has to give the same path, including paths the
        // macro does not apply to.
        EXPECT_EQ(d->GetSysDir(d->SetSysDir(c.Expanded)), c.Expanded) << c.Stored.toStdString();
    }
    // Stored names keep their backslashes.
    const QString stored = QStringLiteral("%SYSDIR%Symbols\\DEF.SYM");
    EXPECT_EQ(d->SetSysDir(d->GetSysDir(stored)), stored);
    EXPECT_EQ(d->SetSysDir(sys + QStringLiteral("lib/a.sym")), QStringLiteral("%SYSDIR%lib/a.sym"));
    // Another folder whose name only begins like the program folder stays as it is.
    const QString sibling = sys.chopped(1) + QStringLiteral("2/a.sym");
    EXPECT_EQ(d->SetSysDir(sibling), sibling);
}

TEST_F(DefsObjectTest, MeasureDataDefaultsAreWrittenWhenStartFigIsMissing)
{
    // StartFig is what decides whether the section counts as present. Here it is missing, so the
    // stored TextHeight of 40 is overwritten by the default of 25.
    WriteUser(QStringLiteral("[MeasureData]\r\nTextHeight=40\r\n"));
    auto d = Make();
    const TMeasureData& m = d->MeasureData();
    // The file holds the bare name "MEASFIG.SYM", and the symbol library folder is put in front on
    // reading.
    EXPECT_EQ(m.StartFig, d->GetLibraries(lt_Symbol) + QStringLiteral("MEASFIG.SYM"));
    EXPECT_EQ(m.StartState, 4);
    EXPECT_EQ(m.DecimalNo, QChar(u'1'));
    EXPECT_EQ(m.TextHeight, 25); // every default is written first, this one included
    EXPECT_TRUE(m.StartLine && m.EndLine);
    const QStringList lines = FileLines(UserFile());
    for (const char* line : {"StartFig=MEASFIG.SYM", "EndState=1", "LineColor=$000000",
                             "TextHeight=25", "TextStatus=0"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;

    // With StartFig present nothing is written; a write stores changed keys only.
    TMeasureData changed = m;
    changed.TextColor = 0x0000FF;
    changed.DecimalNo = u'3';
    changed.LineWidth = 500; // kept for this run only
    d->SetMeasureData(changed);
    const QStringList after = FileLines(UserFile());
    EXPECT_TRUE(after.contains(QStringLiteral("TextColor=$0000FF")));
    EXPECT_TRUE(after.contains(QStringLiteral("DecimalNo=3")));
    // The width of 500 lives in memory alone: the file keeps the default 180, and a new object
    // reads that again.
    EXPECT_TRUE(after.contains(QStringLiteral("LineWidth=180")));
    EXPECT_EQ(d->MeasureData().LineWidth, 500);
    auto fresh = Make();
    EXPECT_EQ(fresh->MeasureData().DecimalNo, QChar(u'3'));
    EXPECT_EQ(fresh->MeasureData().LineWidth, 180);
}

TEST_F(DefsObjectTest, ColumnLists)
{
    struct TCase {
        TColListKind Kind;
        const char* Stored; // nullptr: no key
        TColList Expected;
    };
    // Each list begins with its fixed columns whatever is stored: an empty page list still gives 0
    // to 4, and "7,x,8" for signals gives 0 and 1 before the 7. Further columns keep their stored
    // order, as the 9 before the 5 shows, and a repeated column is taken once.
    const TCase cases[] = {
        {cl_Symbol, nullptr, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {cl_Page, "", {0, 1, 2, 3, 4}},
        {cl_PLC, "0,1,2,9,5", {0, 1, 2, 9, 5}},
        {cl_Signal, "7,x,8", {0, 1, 7}}, // reading stops at the first entry that is no integer
        {cl_RefFrame, "0,3,0,2", {0, 3, 2}},
    };
    for (const TCase& c : cases) {
        // Indexed by the list kind, so the names have to stand in the order of the enumeration.
        const char* keys[] = {"SymbolColLst", "SignalColLst",   "TextColLst",
                              "WireNoColLst", "CableColLst",    "PLCColLst",
                              "PageColLst",   "RefFrameColLst", "LineColLst"};
        WriteUser(c.Stored
                      ? QStringLiteral("[LastUsed]\r\n%1=%2\r\n")
                            .arg(QString::fromLatin1(keys[c.Kind]), QString::fromLatin1(c.Stored))
                      : QString());
        auto d = Make();
        d->ReadColList(c.Kind);
        EXPECT_EQ(d->ColList(c.Kind), c.Expected) << keys[c.Kind];
    }
    // At most 41 keys; the fixed keys alone are stored as an empty value.
    QStringList many;
    // Gives 98 columns, well beyond the limit of 41 that the read has to apply.
    for (int i = 2; i < 100; ++i)
        many += QString::number(i);
    WriteUser(QStringLiteral("[LastUsed]\r\nTextColLst=") + many.join(u',') + "\r\n");
    auto d = Make();
    d->ReadTextColList();
    EXPECT_EQ(d->TextColList().size(), 41u);
    d->SaveTextColList();
    // Even a list cut down to one fixed column is saved as an empty value, and the next read
    // brings back the full fixed set of 0 to 3.
    d->LineColList() = {0};
    d->SaveLineColList();
    auto fresh = Make();
    fresh->ReadTextColList();
    fresh->ReadLineColList();
    EXPECT_EQ(fresh->TextColList(), d->TextColList());
    EXPECT_TRUE(FileLines(UserFile()).contains(QStringLiteral("LineColLst=")));
    EXPECT_EQ(fresh->LineColList(), (TColList{0, 1, 2, 3}));
}

TEST_F(DefsObjectTest, SaveSignalAlongLineDropsTheOldestOf25)
{
    auto d = Make();
    // Fills the section to its limit of 25 entries. The key is the file name without folder and
    // extension, here from a path with backslashes.
    for (int i = 0; i < 25; ++i)
        d->SaveSignalAlongLine(QStringLiteral("C:\\sym\\SIG%1.SYM").arg(i), true, i % 2);
    bool along = false, on = false;
    d->IsSignalAlongLine(QStringLiteral("SIG0"), along, on);
    EXPECT_TRUE(along);

    d->SaveSignalAlongLine(QStringLiteral("/lib/NEW.sym?x=1"), false, true);
    QStringList keys;
    for (const QString& line : FileLines(UserFile()))
        if (line.startsWith(u"SIG") || line.startsWith(u"NEW"))
            keys += line;
    EXPECT_EQ(keys.size(), 25);
    // The two flags are stored as bits: the first adds 2 and the second adds 1. SIG1 was saved
    // with both, hence 3, and NEW with the second alone, hence 1. SIG0, the oldest entry, made
    // room for NEW.
    EXPECT_EQ(keys.first(), QStringLiteral("SIG1=3"));
    EXPECT_EQ(keys.last(), QStringLiteral("NEW=1"));
    d->IsSignalAlongLine(QStringLiteral("SIG0.SYM"), along, on);
    EXPECT_FALSE(along || on);

    // Both flags off removes the key; an unchanged value writes nothing.
    d->SaveSignalAlongLine(QStringLiteral("NEW"), false, false);
    const QByteArray before = ReadBytes(UserFile());
    // SIG2 was stored with these same flags, since 2 % 2 is 0, so this call has nothing to change.
    d->SaveSignalAlongLine(QStringLiteral("SIG2"), true, false);
    EXPECT_EQ(ReadBytes(UserFile()), before);
    EXPECT_FALSE(FileLines(UserFile()).contains(QStringLiteral("NEW=1")));
}

TEST_F(DefsObjectTest, WindowSizesUseTheCrossedKeysAndViewerModeWritesNothing)
{
    auto d = Make();
    // The width goes under the key named Height and the height under the one named Width. Reading
    // crosses them in the same way, so changing one side alone would swap the sizes in existing
    // files.
    d->SetTreeViewWinSize({300, 500});
    d->SetViewWinSize({120, 80});
    QStringList lines = FileLines(UserFile());
    EXPECT_TRUE(lines.contains(QStringLiteral("TreeViewHeight=300"))); // the width
    EXPECT_TRUE(lines.contains(QStringLiteral("TreeViewWidth=500")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ViewHeight=120")));
    EXPECT_EQ(Make()->TreeViewWinSize(), (TPoint{300, 500}));

    // From here on values still change in memory, but nothing reaches the file.
    SettingsProcessState().Viewer = true;
    const QByteArray before = ReadBytes(UserFile());
    d->SetTreeViewWinPosition({7, 8});
    d->SetTreeViewWindowOn(false);
    d->SaveTextDataSection(tt_FreeText);
    d->SetRouterStatus(3);
    d->SaveRouterStatus();
    EXPECT_EQ(ReadBytes(UserFile()), before);
    EXPECT_EQ(d->TreeViewWinPosition(), (TPoint{7, 8})); // kept in memory
    EXPECT_FALSE(d->AutoActivateShowAvail());
    TTools tools;
    d->ReadToolsSection(tools);
    // In viewer mode the record comes back without menu names, so code that uses it has to expect
    // a null pointer.
    EXPECT_EQ(tools.MenuNames, nullptr);
}

TEST_F(DefsObjectTest, RouterStatusIsSavedOnlyWhenItDiffersFromTheFile)
{
    auto d = Make();
    // 191 is the default, so the value does not differ from what a read of the missing file gives
    // and the save creates no file.
    d->SetRouterStatus(191);
    d->SaveRouterStatus();
    EXPECT_FALSE(QFileInfo::exists(UserFile()));
    d->SetRouterStatus(3);
    // The setter changes the value in memory; the file follows with the save call.
    EXPECT_EQ(d->RouterStatus(), 3);
    d->SaveRouterStatus();
    EXPECT_TRUE(FileLines(UserFile()).contains(QStringLiteral("RouterStatus=3")));
    EXPECT_TRUE(ReadBytes(UserFile()).startsWith("\xFF\xFE")); // a new file is UTF-16LE
}

TEST_F(DefsObjectTest, GradientBarsAreOffFromWindows62On)
{
    WriteUser(QStringLiteral("[DisplaySetup]\r\nGradientBars=Yes\r\n"));
    auto d = Make();
    // The rest has no meaning on an older system, so the test stops here if this does not hold.
    ASSERT_TRUE(IsWindows8OrLater());
    // The getter applies the system rule on top of the stored value, while the general read below
    // still answers Yes.
    EXPECT_FALSE(d->GradientBars());
    EXPECT_TRUE(d->GetBool(kk_GradientBars)); // the stored value is kept
}

TEST_F(DefsObjectTest, LibraryFoldersAndBackUps)
{
    WriteUser(QStringLiteral("[Libraries]\r\nSymbolPath=%SYSDIR%sym\r\nProjectPath=/data/prj/\r\n"
                             "[FileBackUps]\r\nSymbolBackUp=No\r\n"));
    // The first key unlocked, or the whole section would be locked.
    WriteAdmin(QStringLiteral("[Libraries]\r\nPDFPath=/pdf\r\nDataBasePath=!§/shared/db\r\n"));
    auto d = Make();
    // The macro is expanded and the missing final separator added. A folder without a key, such as
    // the list folder, falls back to the program folder.
    EXPECT_EQ(d->GetLibraries(lt_Symbol), ProgramFolder() + QStringLiteral("sym/"));
    EXPECT_EQ(d->GetLibraries(lt_Project), QStringLiteral("/data/prj/"));
    EXPECT_EQ(d->GetLibraries(lt_List), ProgramFolder());
    EXPECT_EQ(d->GetLibraries(lt_Database), QStringLiteral("/shared/db/"));
    EXPECT_TRUE(d->GetLibrariesLock(lt_Database));
    EXPECT_EQ(d->GetLibraries(lt_PDF), QStringLiteral("/pdf/"));
    EXPECT_FALSE(d->GetLibrariesLock(lt_PDF));
    EXPECT_FALSE(d->GetLibrariesSwitched(lt_Symbol));
    EXPECT_TRUE(d->GetFileBackUps(lt_Project)); // a missing key reads as Yes
    EXPECT_FALSE(d->GetFileBackUps(lt_Symbol));

    // The folder in use and the stored default are set separately, and the section write below
    // puts the result into the file.
    d->SetLibraries(lt_Project, QStringLiteral("/data/other"));
    d->SetDefLibraries(lt_Project, QStringLiteral("/data/other"));
    d->SetDefLibraries(lt_Database, QStringLiteral("/mine")); // locked
    d->WriteLibraryListSection();
    d->SetFileBackUps(lt_Symbol, true);
    d->WriteFileBackupSection();
    const QStringList lines = FileLines(UserFile());
    EXPECT_TRUE(lines.contains(QStringLiteral("ProjectPath=/data/other/")));
    // An unchanged folder is written in its macro form again, so the file stays valid if the
    // program folder moves.
    EXPECT_TRUE(lines.contains(QStringLiteral("SymbolPath=%SYSDIR%sym/")));
    EXPECT_TRUE(lines.contains(QStringLiteral("ScriptsBackUp=Yes")));
    EXPECT_TRUE(lines.contains(QStringLiteral("SymbolBackUp=Yes")));
    // Neither the administrator's locked folder nor the attempt to replace it may show up in the
    // user file.
    EXPECT_FALSE(lines.filter(QStringLiteral("DataBasePath")).size());
    EXPECT_EQ(d->GetLibraries(lt_Project), QStringLiteral("/data/other/"));
}

TEST_F(DefsObjectTest, NumberedListsAndAliases)
{
    WriteUser(QStringLiteral("[SignalTypes]\r\nSigType1=B.SYM\r\nSigType0=A.SYM\r\nOther=x\r\n"
                             "[TextFonts]\r\nFontNo0=KVN\r\nFontNo2=Arial\r\nFontNo99999=big\r\n"
                             "[LibraryAlias]\r\nStd=%SYSDIR%std\r\nMine=/home/me/lib\r\n"));
    WriteAdmin(QStringLiteral("[LibraryAlias]\r\nMine=/company/lib\r\nCorp=/corp\r\n"));
    auto d = Make();
    // The number in the key decides the position, not the order of the lines. A key of another
    // form is left out.
    EXPECT_EQ(d->SigTypes()->Text(), QStringLiteral("A.SYM\r\nB.SYM\r\n"));
    // Numbers 0 and 2 give three entries with an empty one between them, so the font numbers stay
    // valid as indexes. The entry numbered 99999 is ignored instead of stretching the list. Asking
    // for an index past the end gives an empty name.
    EXPECT_EQ(d->TextFonts()->Count(), 3);
    EXPECT_EQ(d->TextFontName(2), QStringLiteral("Arial"));
    EXPECT_EQ(d->TextFontName(1), QString());
    EXPECT_EQ(d->TextFontName(3), QString());
    EXPECT_EQ(d->TextFontIndex(QStringLiteral("arial")), 2);

    d->SetAliasFormProc([](const QString& s) { return QStringLiteral("LIB:") + s; });
    d->SigTypes()->Add(QStringLiteral("C.SYM"));
    // The section is written anew from the list, with each name passed through the callback, so
    // keys that are not part of the list disappear.
    d->WriteSignalTypeSection();
    QStringList lines = FileLines(UserFile());
    EXPECT_TRUE(lines.contains(QStringLiteral("SigType2=LIB:C.SYM")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Other=x")));

    TStringList aliases;
    d->ReadAliasSection(&aliases);
    // The administrator's value wins for an alias both files have but keeps the user's position,
    // and aliases new to the user follow at the end.
    EXPECT_EQ(aliases.Text(),
              QStringLiteral("Std=%SYSDIR%std\r\nMine=/company/lib\r\nCorp=/corp\r\n"));
    aliases.Clear();
    aliases.Add(QStringLiteral("Std=") + ProgramFolder() + QStringLiteral("std"));
    EXPECT_TRUE(d->WriteAliasSection(&aliases));
    EXPECT_TRUE(FileLines(UserFile()).contains(QStringLiteral("Std=%SYSDIR%std")));
}

TEST_F(DefsObjectTest, LayerNamesWriteOnlyWhatDiffersFromTheDefaultName)
{
    WriteUser(QStringLiteral("[LaySetup]\r\nDefault=Ebene\r\nLayer3=Cables\r\n"));
    auto d = Make();
    TStringList* names = d->LayNames();
    ASSERT_EQ(names->Count(), 256);
    EXPECT_EQ(names->Strings(1), QStringLiteral("Ebene 1"));
    EXPECT_EQ(names->Strings(3), QStringLiteral("Cables"));
    TStringList changed;
    changed.Assign(names);
    // Differs from the default name "Ebene 3" in letter case alone. That counts as the default, so
    // the Layer3 key is removed instead of rewritten.
    changed.SetStrings(3, QStringLiteral("ebene 3"));
    changed.SetStrings(7, QStringLiteral("Text"));
    d->SetLayNames(&changed);
    // Compares the whole file, so a line written for any other unchanged layer would fail. The
    // last, empty entry comes from the final line break.
    EXPECT_EQ(FileLines(UserFile()),
              (QStringList{QStringLiteral("[LaySetup]"), QStringLiteral("Default=Ebene"),
                           QStringLiteral("Layer7=Text"), QString()}));
}

TEST_F(DefsObjectTest, CustomColorsFallBackToTheBuiltInColours)
{
    auto d = Make();
    ASSERT_EQ(d->CustomColors().size(), 16u);
    EXPECT_EQ(d->CustomColors()[1], 0x0000FFu);
    // An unused slot is stored as a special number outside the colour range, which lets it be told
    // apart from black.
    d->CustomColors()[0] = NoColorSlot;
    d->CustomColors()[2] = 0xABCDEF;
    d->SaveCustomColors();
    const QStringList lines = FileLines(UserFile());
    EXPECT_TRUE(lines.contains(QStringLiteral("Color0=$1FFFFFFF")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Color2=$ABCDEF")));
    EXPECT_EQ(Make()->CustomColors()[2], 0xABCDEFu);
    EXPECT_TRUE(Make()->OtherColors().empty());
    // The colour dialog's own mark of an unused slot reads as the unused slot.
    WriteUser(QStringLiteral("[CustomColors]\r\nColor0=$FFFFFFFF\r\nColor1=$123456\r\n"));
    EXPECT_EQ(Make()->CustomColors()[0], NoColorSlot);
    EXPECT_EQ(Make()->CustomColors()[1], 0x123456u);
}

TEST_F(DefsObjectTest, GlobalLifeCycleRunsHooksAndReportsFailures)
{
    WriteUser(QStringLiteral("[ColorSetup]\r\nHelpColor=$00FF00\r\n[Database]\r\nDatabaseOn=Yes\r\n"
                             "[DisplaySetup]\r\nPaperFrame=No\r\nPickMenuSize=48\r\n"));
    std::vector<int> messages;
    SetSettingsMessageProc(
        [&](int ANo, const QString&, const QString&) { messages.push_back(ANo); });
    std::vector<QString> calls;
    // Static because the deleter below captures nothing and can reach no local variable. It is set
    // to 0 again so that a repeated run starts afresh.
    static int freed = 0;
    freed = 0;
    RegisterSettingsHook(QStringLiteral("test"),
                         {[&](TDefsObject& ADefs) {
                              calls.push_back(QStringLiteral("created"));
                              // Hands over an object together with the function that frees it. The
                              // settings object calls that function once when it is destroyed,
                              // which the count checks later.
                              ADefs.SetAliases(
                                  {reinterpret_cast<TAlias*>(new int(1)), [](TAlias* p) {
                                       delete reinterpret_cast<int*>(p);
                                       ++freed;
                                   }});
                          },
                          [&](TDefsObject&) { calls.push_back(QStringLiteral("saving")); }});
    bool startFailed = false;
    CreateGlobalSettings(startFailed);
    ASSERT_NE(Defs(), nullptr);
    EXPECT_FALSE(startFailed);
    EXPECT_FALSE(SettingsLoadFailed());
    EXPECT_TRUE(messages.empty());
    // Creating the global object also copies some settings into the process state, where code can
    // read them without the object.
    EXPECT_TRUE(SettingsProcessState().DatabaseOnFlag);
    EXPECT_FALSE(SettingsProcessState().FrameIsOn);
    EXPECT_EQ(SettingsProcessState().PickMenuSize, 48);
    EXPECT_FALSE(IsDatabaseOn()); // no main window yet
    // The saving hook runs while the object still exists, then the object is freed and the global
    // pointer becomes null.
    SaveAndFreeGlobalSettings();
    EXPECT_EQ(Defs(), nullptr);
    EXPECT_EQ(calls, (std::vector<QString>{QStringLiteral("created"), QStringLiteral("saving")}));
    EXPECT_EQ(freed, 1);

    // A failing hook: text 86, no object, start failed.
    RegisterSettingsHook(QStringLiteral("test"),
                         {[](TDefsObject&) { throw Exception(QStringLiteral("broken")); }, {}});
    CreateGlobalSettings(startFailed);
    EXPECT_TRUE(startFailed);
    EXPECT_TRUE(SettingsLoadFailed());
    EXPECT_EQ(Defs(), nullptr);
    // Has to go before the next creation, or its exception would make that one fail as well.
    RemoveSettingsHook(QStringLiteral("test"));

    // A settings file that cannot be written: text 87, the object exists.
    startFailed = false;
    // Points to a folder that does not exist, so the settings file cannot be created there.
    SetHomeFolder(FDir.File(QStringLiteral("missing/folder/")));
    CreateGlobalSettings(startFailed);
    // An unwritable file is reported but is no failed start: the program goes on with an object in
    // memory.
    EXPECT_FALSE(startFailed);
    EXPECT_TRUE(SettingsLoadFailed());
    EXPECT_NE(Defs(), nullptr);
    EXPECT_EQ(messages, (std::vector<int>{86, 87}));
    SaveAndFreeGlobalSettings();
    // The callback refers to the local list of messages, so it has to be removed before that list
    // goes out of scope.
    SetSettingsMessageProc(nullptr);
    // Loading the settings changed the shared pen colours, as HelpColor was in the file.
    SetPenColors(DefaultPenColors());
}

// With a local disk, library folders on a network file system are used from their counterpart
// below the disk when it is there; the stored folders stay, and a mount point keeps its case.
TEST_F(DefsObjectTest, NetworkLibrariesSwitchToTheLocalDisk)
{
    const QString Net = FDir.File(QStringLiteral("net/")),
                  Local = FDir.File(QStringLiteral("Local Disk"));
    QDir().mkpath(Net + QStringLiteral("libs/sym"));
    QDir().mkpath(Net + QStringLiteral("libs/pro"));
    // Only the symbol folder gets a counterpart on the local disk. The project folder exists on
    // the network side alone and therefore must not be switched.
    QDir().mkpath(Local + QStringLiteral("/libs/sym"));
    // Replaces the system's mount lookup so that the temporary folder appears as a network file
    // system.
    SetMountProbe(foundationtest::NetworkMountProbe(Net));
    const QString Ini =
        QStringLiteral("[Libraries]\nSymbolPath=%1libs/sym/\nProjectPath=%1libs/pro/\n"
                       "UnitPath=%2\n[LocalSwitch]\nUseLocalDisk=%3\nLocalDisk=%4\n");
    const struct {
        const char* Use;
        bool Switched;
    } Rows[] = {{"Yes", true}, {"No", false}};
    for (const auto& Row : Rows) {
        WriteUser(Ini.arg(Net, FDir.Path() + u'/', QLatin1String(Row.Use), Local));
        auto D = Make();
        EXPECT_EQ(D->GetStr(kk_LocalDisk), Local) << "no upper case for a mount point";
        EXPECT_EQ(D->GetLibrariesSwitched(lt_Symbol), Row.Switched);
        EXPECT_EQ(D->GetLibraries(lt_Symbol), Row.Switched ? Local + QStringLiteral("/libs/sym/")
                                                           : Net + QStringLiteral("libs/sym/"));
        // No counterpart of the project folder, and the unit folder is not on the network.
        EXPECT_FALSE(D->GetLibrariesSwitched(lt_Project));
        EXPECT_FALSE(D->GetLibrariesSwitched(lt_Units));
        EXPECT_EQ(D->LocalSwitchList()->Count(), Row.Switched ? 1 : 0);
        // Changes the stored folder while the switch may be active. In the switched row the write
        // leaves the original network path in the file; in the other row the new folder replaces
        // it.
        D->SetDefLibraries(lt_Symbol, Net + QStringLiteral("other/"));
        D->WriteLibraryListSection();
        D.reset();
        const QString Text = QString::fromUtf8(ReadBytes(UserFile()));
        EXPECT_EQ(Text.contains(QStringLiteral("SymbolPath=%1libs/sym/").arg(Net)), Row.Switched)
            << "a switched folder is not written back";
    }
    // The probe is process-wide and describes this test's folder, so it is taken out again.
    SetMountProbe({});
    EXPECT_EQ(LocalDiskCounterpart(QStringLiteral("/"), QStringLiteral("/x")), QString());
}
