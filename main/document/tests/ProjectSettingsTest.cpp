/*
 * Checks the settings a project keeps in its application data, its zip comment, passwords, page
 * snaps and the fitting of page values to field names. Settings are written as sections and keys
 * and then read through the project's own methods, which add fallbacks, conversions and limits.
 * The zip comment is checked twice, by splitting its first line with HeaderTokens and by loading
 * it through TProjectData. The definition version hook and the log sink are global, so whatever a
 * test installs there has to be taken out again.
 */
#include "DocumentTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "files/ProjectData.h"
#include "foundation/LogMessages.h"
#include "model/ApplicationData.h"
#include "model/DefTextData.h"
#include "model/GdrText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// The definition version the file layer would register, for the time of a test.
struct TDefinitionVersion {
    TDefinitionVersion()
    {
        SetDefinitionVersionHook([] { return QStringLiteral("31"); });
    }
    // This runs also when a failed ASSERT leaves the test early, so the hook never outlasts its
    // test.
    ~TDefinitionVersion() { SetDefinitionVersionHook(nullptr); }
};

// The header line's tokens as the header reader takes them: blank-separated, "'" quoting.
QStringList HeaderTokens(const QString& AComment)
{
    TStringList T;
    T.SetDelimiter(u' ');
    T.SetQuoteChar(u'\'');
    // The text is split as soon as it is assigned, so the delimiter and the quote character must
    // be set before.
    T.SetDelimitedText(AComment.section(QStringLiteral("\r\n"), 0, 0));
    QStringList R;
    for (int I = 0; I < T.Count(); ++I)
        R << T.Strings(I);
    return R;
}

} // namespace

TEST(ProjectSettings, BasicSectionFallsBackToTheUser)
{
    modeltest::TTestSettings Settings;
    Settings->SetInt(kk_JumperLinkColor, 0x00FF00);
    auto D = NewDrawing();
    EXPECT_EQ(D->GetJumperLinkColorVal(), 0x00FF00);
    // A stored -1 counts as not set, so the user's colour still applies.
    D->ApplicationData()->WriteInteger("[BasicSection]", "JumperLinkColor", -1);
    EXPECT_EQ(D->GetJumperLinkColorVal(), 0x00FF00);
    D->ApplicationData()->WriteInteger("[BasicSection]", "JumperLinkColor", 0x123456);
    EXPECT_EQ(D->GetJumperLinkColorVal(), 0x123456);
    // Only the low part of the stored number is the style: 0x1203 gives 3.
    D->ApplicationData()->WriteInteger("[BasicSection]", "RefFrameStyle", 0x1203);
    EXPECT_EQ(D->GetRefFrameStyleVal(), 3);
    D->ApplicationData()->WriteInteger("[SpecialSection]", "UpdateListsWhenSaving", 2);
    EXPECT_EQ(D->GetUpdateListsWhenSaving(), 2);
}

TEST(ProjectSettings, OldPaletteColoursAreConverted)
{
    auto D = NewDrawing();
    TApplicationData& A = *D->ApplicationData();
    // The 4 is taken as an old palette index and becomes 16711680, which is 0xFF0000. The 16 is
    // left as it is, and a missing key is not created.
    A.WriteInteger("[BasicSection]", "DefaultLineColor", 4);
    A.WriteInteger("[BasicSection]", "CloudColor", 16);
    D->ConvertLineColor("DefaultLineColor");
    D->ConvertLineColor("CloudColor");
    D->ConvertLineColor("Missing");
    EXPECT_EQ(A.ReadInteger("[BasicSection]", "DefaultLineColor", 0), 16711680);
    EXPECT_EQ(A.ReadInteger("[BasicSection]", "CloudColor", 0), 16);
    EXPECT_FALSE(A.KeyExists("[BasicSection]", "Missing"));

    TGdrText T("", 0, 30, 0, to_LB, 1, {0, 0, 0});
    A.WriteString("[BasicSection]", "CloudText", BuildTextDataString(T));
    D->ConvertTextColor("CloudText");
    // Back starts with another pen than T, so the colour checked below must have come from the
    // stored string.
    TGdrText Back("", 0, 25, 0, to_LB, 0, {0, 0, 0});
    ASSERT_TRUE(ApplyTextDataString(Back, A.ReadString("[BasicSection]", "CloudText", "")));
    EXPECT_EQ(Back.PenIndex(), TColor(0x0000FF));
}

TEST(ProjectSettings, ADamagedTextSettingIsLoggedAndKept)
{
    auto D = NewDrawing();
    QStringList Logged;
    SetLogSink([&](const String& S) { Logged << S; });
    D->ApplicationData()->WriteString("[BasicSection]", "RefFrameText", "x,y,damaged");
    EXPECT_NO_THROW(D->ConvertTextColor("RefFrameText"));
    // The sink holds a reference to Logged and must go before Logged does. It is removed ahead of
    // the ASSERT below, which could leave the test early.
    SetLogSink(nullptr);
    EXPECT_EQ(D->ApplicationData()->ReadString("[BasicSection]", "RefFrameText", ""),
              "x,y,damaged");
    ASSERT_EQ(Logged.size(), 1);
    EXPECT_TRUE(Logged[0].contains("RefFrameText"));
}

TEST(ProjectSettings, ExtraArticlesAndNetOptions)
{
    auto D = NewDrawing();
    TApplicationData& A = *D->ApplicationData();
    // Arts starts with a list to show that the call sets the pointer to null when the project has
    // no articles.
    TStringList *Arts = new TStringList(), *Facts = nullptr, *Vals = nullptr;
    D->GetExtArticlesLists(Arts, Facts, Vals);
    EXPECT_EQ(Arts, nullptr);
    // Reading stops at the blank Art2, so Art3 is not reached and two articles remain. The three
    // lists run in parallel: a missing fact or value still takes its place as an empty entry.
    for (const auto& [K, V] :
         {std::pair{"Art0", "A"}, {"Fact0", "2"}, {"Art1", "B"}, {"Art2", " "}, {"Art3", "D"}})
        A.WriteString("[ExtArticles]", K, V);
    D->GetExtArticlesLists(Arts, Facts, Vals);
    ASSERT_NE(Arts, nullptr);
    EXPECT_EQ(Arts->Count(), 2);
    EXPECT_EQ(Facts->Strings(0), "2");
    EXPECT_EQ(Vals->Strings(1), "");
    // The caller owns the three lists.
    delete Arts;
    delete Facts;
    delete Vals;

    A.WriteString("[Net options]", "L1", "opt1");
    A.WriteString("[Net options]", "L2", "opt2");
    // L2 already has options, so the rename is refused and both entries stay; a rename to the free
    // name L4 below moves the entry.
    D->UpdateNetOptions(na_Rename, "L1", "L2");
    EXPECT_EQ(A.ReadString("[Net options]", "L1", ""), "opt1");
    EXPECT_EQ(A.ReadString("[Net options]", "L2", ""), "opt2");
    D->UpdateNetOptions(na_Copy, "L1", "L3");
    D->UpdateNetOptions(na_Rename, "L2", "L4");
    EXPECT_EQ(A.ReadString("[Net options]", "L3", ""), "opt1");
    EXPECT_FALSE(A.KeyExists("[Net options]", "L2"));
    EXPECT_EQ(A.ReadString("[Net options]", "L4", ""), "opt2");
}

TEST(ProjectSettings, TenLastUsedDesignationsAreKept)
{
    auto D = NewDrawing();
    TReferenceIDs& R = *D->ReferenceIDs();
    // The newest comes first and ten are kept: entry 0 is =G11, entry 9 is =G2, and =G0 and =G1
    // drop out.
    for (int I = 0; I < 12; ++I) {
        TRefIDRec Rec;
        Rec.FAspectArray[asFunction] = R.AddID(asFunction, QStringLiteral("=G%1").arg(I), "");
        R.UpdateLastUsed(Rec);
    }
    D->LastRefIdsToAppData();
    TStringList Keys;
    D->ApplicationData()->ReadSection("[Last FuncIDs]", &Keys);
    ASSERT_EQ(Keys.Count(), 10);
    // The first equals sign separates key and value, the second belongs to the designation.
    EXPECT_EQ(Keys.Strings(0), "0==G11");
    EXPECT_EQ(Keys.Strings(9), "9==G2");
    EXPECT_FALSE(D->ApplicationData()->SectionExists("[Last LocIDs]"));

    auto E = NewDrawing();
    for (int I = 0; I < 12; ++I)
        E->ReferenceIDs()->AddID(asFunction, QStringLiteral("=G%1").arg(I), "");
    // Names are looked up in the project's own store, so the designations are added before the
    // list is read.
    E->ApplicationData()->Assign(D->ApplicationData());
    E->ApplicationData()->WriteString("[Last FuncIDs]", "10", "=G0");
    E->ApplicationData()->WriteString("[Last FuncIDs]", "11", "=G1");
    // Key 3 held =G8. With it gone, keys 0 to 9 give nine known designations, key 10 supplies the
    // tenth with =G0, and key 11 is no longer taken.
    E->ApplicationData()->WriteString("[Last FuncIDs]", "3", "=Gone");
    E->LastRefIdsFromAppData();
    const TReferenceIDList* Last = E->ReferenceIDs()->LastIDList(asFunction);
    ASSERT_NE(Last, nullptr);
    // "=Gone" is no designation of the project; reading stops at ten.
    ASSERT_EQ(Last->Count(), 10);
    EXPECT_EQ(Last->StringIDs(0), "=G11");
    EXPECT_EQ(Last->StringIDs(9), "=G0");
}

TEST(ProjectSettings, ZipCommentNeedsTheDefinitionVersion)
{
    // The program's start-up registers the version; without it the summary cannot be made.
    SetDefinitionVersionHook(nullptr);
    auto D = NewDrawing();
    // The project file layer registers it at start-up; as TDefinitionVersion does, the test
    // leaves it empty.
    SetDefinitionVersionHook(nullptr);
    EXPECT_THROW(D->ZipComment(), EInvalidOperation);
}

TEST(ProjectSettings, ZipCommentReadsBack)
{
    TDefinitionVersion Version;
    // Blanks, quotes and an empty password are what could split or merge the quoted tokens of the
    // header line.
    for (const QString& Pass : {QString("open sesame"), QString("it's"), QString(40, u'x'),
                                QString(), QString("'"), QString(" a b ")}) {
        SCOPED_TRACE(qPrintable(Pass));
        auto D = NewDrawing({"Customer", "Plant"});
        D->SetOpenPassWord(Pass);
        D->SetWithOpenPassWord(!Pass.isEmpty());
        D->SetTitle("Main plant");
        D->Comments()->Add("first");
        D->ProjectUserData()->SetStrings(1, "North hall");
        const QString C = D->ZipComment();
        const QStringList T = HeaderTokens(C);
        // A wrongly quoted password would change this count and shift the tokens behind it, so the
        // indexes below hold only if it is right.
        ASSERT_EQ(T.size(), 18);
        EXPECT_EQ(T[0], ".KvnCADProject");
        EXPECT_EQ(T[2], "V17.0");
        EXPECT_EQ(T[4].toUInt(), D->Status());
        EXPECT_EQ(T[5], "0");
        EXPECT_EQ(T[6].size(), 19);
        // Scrambling a second time undoes the first, as the length stays the same. In "it's", of
        // length 4, the quote 39 becomes 35 and then 39 again.
        EXPECT_EQ(ScramblePassWord(T[15]), Pass);
        EXPECT_EQ(T[17], "31");
        const QStringList Lines = C.split("\r\n");
        EXPECT_EQ(Lines[1], ".Title 'Main plant'");
        EXPECT_EQ(Lines[2], ".Comment first");
        // A field without a value still gets its line, so the reader sees every name.
        EXPECT_EQ(Lines[3], ".ProText Customer ''");
        EXPECT_EQ(Lines[4], ".ProText Plant 'North hall'");
        EXPECT_FALSE(C.contains(".AppData"));
    }
}

// The summary is what the header reader sees of a zipped project: everything must read back,
// also a password whose scramble (each character XOR the length) gives CR or LF.
TEST(ProjectSettings, ZipCommentReadsBackThroughTheHeaderReader)
{
    TDefinitionVersion Version;
    // The blank at index 1 is character 32. With length 45 the XOR gives 13, a carriage return,
    // and with length 42 it gives 10, a line feed; either one would break the header line if
    // written as it is.
    const QString Blanks45 = QString("a b").leftJustified(45, u'.');
    const QString Blanks42 = QString("a b").leftJustified(42, u'.');
    ASSERT_EQ(ScramblePassWord(Blanks45).at(1), QChar(u'\r'));
    ASSERT_EQ(ScramblePassWord(Blanks42).at(1), QChar(u'\n'));
    for (const QString& Pass : {Blanks45, Blanks42, QString("it's"), QString()}) {
        SCOPED_TRACE(qPrintable(Pass));
        auto D = NewDrawing({"Customer", "Plant"});
        D->SetOpenPassWord(Pass);
        D->SetWithOpenPassWord(!Pass.isEmpty());
        // The title holds the characters &#10 as plain text, and they must come back as typed, not
        // as a line feed.
        D->SetTitle("R&#10D 'hall'");
        D->Comments()->Add("first & last");
        D->ProjectUserData()->SetStrings(1, "North hall");
        TStringStream Stream(D->ZipComment());
        TProjectData Data;
        Data.SetLoadHeader(true);
        Data.SetMaxComment(-1);
        Data.SetMaxData(-1);
        ASSERT_TRUE(Data.LoadFromStream(&Stream));
        EXPECT_EQ(Data.Type(), ft_Projekt);
        EXPECT_EQ(Data.Title(), "R&#10D 'hall'");
        ASSERT_EQ(Data.Comments().Count(), 1);
        EXPECT_EQ(Data.Comments().Strings(0), "first & last");
        ASSERT_EQ(Data.DataNames().Count(), 2);
        EXPECT_EQ(Data.DataNames().Strings(1), "Plant");
        EXPECT_EQ(Data.DataValues().Strings(0), "");
        EXPECT_EQ(Data.DataValues().Strings(1), "North hall");
        ASSERT_GE(Data.Header().Count(), 16);
        EXPECT_EQ(ScrambleHeaderPassword(Data.Header().Strings(15)), Pass);
        EXPECT_EQ(Data.FileVersion(), "V17.0");
    }
}

TEST(ProjectSettings, ZipCommentTemplateDataAndLength)
{
    TDefinitionVersion Version;
    auto D = NewDrawing();
    D->ApplicationData()->WriteString("[TemplateData]", "Header", "HEAD1");
    D->ApplicationData()->WriteString("[TemplateData]", "Size", "A3|ISOA");
    EXPECT_TRUE(D->ZipComment().endsWith(
        ".AppData [TemplateData]\r\n.AppData Header=HEAD1\r\n.AppData Size=A3|ISOA"));
    // The comments alone come to 80000 characters, so the text is cut to 65000. A zip archive
    // stores its comment length in 16 bits, which allows 65535 bytes at most.
    for (int I = 0; I < 2000; ++I)
        D->Comments()->Add(QString(40, u'c'));
    EXPECT_EQ(D->ZipComment().size(), 65000);
}

TEST(ProjectSettings, PasswordsSwapWithTheirFlags)
{
    auto D = NewDrawing();
    D->SetOpenPassWord("o");
    D->SetWithOpenPassWord(true);
    // No flag is set for the save password, so after the swap the open flag must be off and the
    // save flag on.
    D->SetSavePassWord("s");
    D->SwopPassWords();
    EXPECT_EQ(D->OpenPassWord(), "s");
    EXPECT_EQ(D->SavePassWord(), "o");
    EXPECT_FALSE(D->WithOpenPassWord());
    EXPECT_TRUE(D->WithSavePassWord());
    EXPECT_EQ(ScramblePassWord(ScramblePassWord("any text")), "any text");
}

TEST(ProjectSettings, PageSnapsByPageType)
{
    auto D = NewDrawing();
    // There are two pairs, one for layout pages and one for diagrams. The isometric type reads the
    // pair written for schematic pages.
    D->SetPageSnap(pt_GroundPlane, 50, 10);
    D->SetPageSnap(pt_Schematic, 250, 25);
    Integer Normal = 0, Fine = 0;
    D->GetPageSnap(pt_ISOmetric, Normal, Fine);
    EXPECT_EQ(std::pair(Normal, Fine), std::pair(250, 25)) << "diagram pair";
    D->GetPageSnap(pt_GroundPlane, Normal, Fine);
    EXPECT_EQ(std::pair(Normal, Fine), std::pair(50, 10)) << "the schematic write left it";
    EXPECT_EQ(D->GRPNormalSnap(), 50);
    EXPECT_EQ(D->DIAFineSnap(), 25);
}

TEST(ProjectSettings, PageValuesFollowTheirNames)
{
    struct TCase {
        const char* Name;
        QStringList Here, From, Values, Expected;
        bool WithAskData;
    };
    // In the first row A belongs to X, which this project lacks, and is dropped; B moves to Y's
    // place 0, and Z gets an empty value. In the fourth row C stands at index 2 and must move to 0
    // before the list is cut to one entry. In the fifth row the blank value of X does not move,
    // and B and C have no name to move by.
    const TCase Cases[] = {
        {"unknown name dropped, known one moved",
         {"Y", "Z"},
         {"X", "Y"},
         {"A", "B"},
         {"B", ""},
         true},
        {"more values than names are cut", {"X"}, {"X", "Y"}, {"A", "B"}, {"A"}, false},
        {"fewer values are filled", {"X", "Y", "Z"}, {}, {"A"}, {"A", "", ""}, false},
        {"a value behind the end keeps its name's place",
         {"Z"},
         {"X", "Y", "Z"},
         {"A", "B", "C"},
         {"C"},
         true},
        {"blank values and values without a name stay",
         {"Y", "X", "W"},
         {"X"},
         {" ", "B", "C"},
         {" ", "B", "C"},
         true},
        {"values in their places stay", {"X", "Y"}, {"X", "Y"}, {"A", "B"}, {"A", "B"}, true},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto D = NewDrawing({}, C.Here);
        TDocPage* P = NewPage("1");
        D->AddPage(P);
        auto Values = std::make_unique<TLocalUserData>();
        for (const QString& V : C.Values)
            Values->Add(V);
        // The replaced values come back to the caller, and Old frees them at the end of the round.
        auto Old = P->SetLocalUserData(std::move(Values));
        TStringList From;
        for (const QString& N : C.From)
            From.Add(N);
        // Without the other project's names values cannot be moved, and only their number is
        // fitted to the names here.
        D->AdjustUserDataCount(P, C.WithAskData ? &From : nullptr);
        QStringList Got;
        for (int I = 0; I < P->LocalUserData()->Count(); ++I)
            Got << P->LocalUserData()->Strings(I);
        EXPECT_EQ(Got, C.Expected);
    }
}
