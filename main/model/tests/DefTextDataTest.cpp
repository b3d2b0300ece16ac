#include "ModelTestSupport.h"

#include "foundation/LogMessages.h"
#include "model/DefTextData.h"
#include "model/DefTexts.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;

namespace {

std::unique_ptr<TGdrText> SampleText()
{
    auto T = std::make_unique<TGdrText>(QStringLiteral("kept"), 0, 25, 0, to_LB, 0, T3DLongPoint{});
    T->SetTextType(tt_SymbolName);
    return T;
}

// Collects the log lines written while it lives.
struct TLogCapture {
    TLogCapture()
    {
        SetLogSink([this](const String& ALine) { Lines.append(ALine); });
    }
    ~TLogCapture() { SetLogSink({}); }
    QStringList Lines;
};

} // namespace

TEST(DefTextData, RoundTripKeepsEveryField)
{
    struct Case {
        T3DLongPoint Pos;
        Byte Lay;
        TColor Pen;
        Integer Height, Width, Direction;
        TTextOrigin Origin;
        Cardinal Status;
        TTextOutLine Outline;
        Integer FontNo;
        TTextDataExtras Extras;
    };
    const Case Cases[] = {
        {{0, 0, 0}, 0, 0, 25, 0, 0, to_LB, 0, tb_None, 0, {}},
        {{-2147483647 - 1, 2147483647, -5},
         255,
         0xFFFFFFFF,
         65535,
         65535,
         3599,
         to_RT,
         tx_Bold | tx_Italic | tx_InVisible | tx_Underline,
         tb_RoundRect,
         65535,
         {u'/', false, true, QStringLiteral("%1, \"%2\" , x")}},
        {{2500, -4000, 0},
         3,
         0x0000FF,
         35,
         20,
         900,
         to_CC,
         tx_IsLineText,
         tb_Rect,
         2,
         {u' ', true, false, QStringLiteral(" leading and trailing ")}},
    };
    for (const Case& C : Cases) {
        auto T = SampleText();
        T->SetPosition(C.Pos);
        T->SetLay(C.Lay);
        T->SetPenIndex(C.Pen);
        T->SetHeight(C.Height);
        T->SetWidth(C.Width);
        T->SetDirection(C.Direction);
        T->SetOrigin(C.Origin);
        T->SetStatus(C.Status);
        T->SetTextOutLine(C.Outline);
        T->SetFontNo(C.FontNo);
        const String Data = BuildTextDataString(*T, C.Extras);
        SCOPED_TRACE(qPrintable(Data));

        auto R = SampleText();
        R->SetTheText(QStringLiteral("mine"));
        TTextDataExtras E{u'x', false, false, QStringLiteral("old")};
        ASSERT_TRUE(ApplyTextDataString(*R, Data, E)) << qPrintable(Data);
        EXPECT_EQ(E, C.Extras) << qPrintable(Data);
        EXPECT_EQ(R->Position(), C.Pos);
        EXPECT_EQ(R->Lay(), C.Lay);
        EXPECT_EQ(R->PenIndex(), C.Pen);
        EXPECT_EQ(R->Height(), C.Height);
        EXPECT_EQ(R->StoredWidth(), C.Width);
        EXPECT_EQ(R->Direction(), C.Direction);
        EXPECT_EQ(R->Origin(), C.Origin);
        EXPECT_EQ(R->Status(), C.Status);
        EXPECT_EQ(R->TextOutLine(), C.Outline);
        EXPECT_EQ(R->FontNo(), C.FontNo);
        // The string and the type are not part of the data.
        EXPECT_EQ(R->TheText(), "mine");
        EXPECT_EQ(R->TextType(), tt_SymbolName);
        EXPECT_EQ(BuildTextDataString(*R, E), Data);
    }
}

TEST(DefTextData, StringFormAndTolerance)
{
    auto T = SampleText();
    T->SetPosition({1000, -2000, 0});
    T->SetPenIndex(255);
    EXPECT_EQ(BuildTextDataString(*T), ",1,,1000,-2000,0,0,255,25,0,0,0,0,0,0");
    EXPECT_EQ(BuildTextDataString(*T, {u'=', true, true, QStringLiteral("a,b")}),
              "=,3,\"a,b\",1000,-2000,0,0,255,25,0,0,0,0,0,0");

    // Blanks around numbers and fields a later version adds are accepted; a direction is
    // normalised.
    auto R = SampleText();
    ASSERT_TRUE(ApplyTextDataString(*R, " , 1 ,, 7 , 8 , 9 ,1,2,30,0,4,-900,1,2,3,extra,more"));
    EXPECT_EQ(R->Position(), (T3DLongPoint{7, 8, 9}));
    EXPECT_EQ(R->Direction(), 2700);
    EXPECT_EQ(R->FontNo(), 3);

    // A blank string applies nothing.
    const String Before = BuildTextDataString(*R);
    TTextDataExtras E{u'+', false, true, QStringLiteral("f")};
    EXPECT_FALSE(ApplyTextDataString(*R, QStringLiteral("  "), E));
    EXPECT_EQ(BuildTextDataString(*R), Before);
    EXPECT_EQ(E, (TTextDataExtras{u'+', false, true, QStringLiteral("f")}));
}

TEST(DefTextData, DamagedStringsChangeNothingAndNameTheField)
{
    const struct {
        const char* Data;
        const char* Named;
    } Cases[] = {
        {",1,,0,0,0,0,0,25,0,0,0,0,0", "14 of its 15 fields"},
        {"garbage", "1 of its 15 fields"},
        {"ab,1,,0,0,0,0,0,25,0,0,0,0,0,0", "pre-text \"ab\""},
        {",4,,0,0,0,0,0,25,0,0,0,0,0,0", "visibility \"4\""},
        {",1,,x,0,0,0,0,25,0,0,0,0,0,0", "X \"x\""},
        {",1,,0,0,2147483648,0,0,25,0,0,0,0,0,0", "Z \"2147483648\""},
        {",1,,0,0,0,256,0,25,0,0,0,0,0,0", "layer \"256\""},
        {",1,,0,0,0,0,-1,25,0,0,0,0,0,0", "pen \"-1\""},
        {",1,,0,0,0,0,0,0,0,0,0,0,0,0", "height \"0\""},
        {",1,,0,0,0,0,0,25,65536,0,0,0,0,0", "width \"65536\""},
        {",1,,0,0,0,0,0,25,0,9,0,0,0,0", "origin \"9\""},
        {",1,,0,0,0,0,0,25,0,0,1.5,0,0,0", "direction \"1.5\""},
        {",1,,0,0,0,0,0,25,0,0,0,16777216,0,0", "status \"16777216\""},
        {",1,,0,0,0,0,0,25,0,0,0,0,4,0", "outline \"4\""},
        {",1,,0,0,0,0,0,25,0,0,0,0,0,", "font number \"\""},
    };
    for (const auto& C : Cases) {
        auto T = SampleText();
        T->SetPosition({1, 2, 3});
        const String Before = BuildTextDataString(*T);
        TTextDataExtras E{u'+', false, true, QStringLiteral("f")};
        try {
            ApplyTextDataString(*T, QString::fromUtf8(C.Data), E);
            ADD_FAILURE() << "accepted: " << C.Data;
        } catch (const EConvertError& Error) {
            EXPECT_TRUE(Error.Message().contains(QString::fromUtf8(C.Named)))
                << qPrintable(Error.Message());
        }
        EXPECT_EQ(BuildTextDataString(*T), Before) << C.Data;
        EXPECT_EQ(E, (TTextDataExtras{u'+', false, true, QStringLiteral("f")})) << C.Data;
    }
}

TEST(DefTextData, SettingsTextsOnAnEmptyFileAreTheDefaults)
{
    TTestSettings Settings;
    TDefTexts* Texts = Settings->Texts();
    ASSERT_NE(Texts, nullptr);
    const TDefTexts Plain;
    // A new article is hidden unless the user's standard shows it.
    Plain.GetText(tt_SymbolArticle)->SetInvisible(true);
    for (int I = 0; I < MainTextTypeCount; ++I) {
        EXPECT_TRUE(Texts->GetText(I)->ObjCompare(Plain.GetText(I))) << I;
        EXPECT_TRUE(Settings->VisibleTexts()[I]) << I;
        EXPECT_FALSE(Settings->UpperCaseTexts()[I]) << I;
        EXPECT_EQ(Settings->GetTextFormats(TMainTextType(I)), "") << I;
    }
}

TEST(DefTextData, SettingsTextsRoundTripThroughTheFile)
{
    String Saved;
    String PreTexts;
    {
        TTestSettings Settings;
        TGdrText* T = Settings->Texts()->GetText(tt_SignalRef);
        T->SetPosition({500, -750, 0});
        T->SetHeight(35);
        T->SetBold(true);
        Settings->VisibleTexts()[tt_SignalRef] = false;
        Settings->UpperCaseTexts()[tt_SignalRef] = true;
        Settings->SetTextFormats(tt_SignalRef, QStringLiteral("%P, %C"));
        Settings->SetSignalRefPreText(u'#');
        Settings->SaveTextDataSection(tt_SignalRef);
        Saved = BuildTextDataString(*T, {u'#', false, true, QStringLiteral("%P, %C")});

        TDefsObject Reread(Settings->UserFileName(), String());
        EXPECT_EQ(Reread.DefTextData(tt_SignalRef), Saved); // key DefText10
        EXPECT_EQ(Reread.SignalRefPreText(), u'#');
        EXPECT_EQ(Reread.DefTextData(tt_SingleRef), "");

        // Viewer mode writes nothing.
        SettingsProcessState().Viewer = true;
        Settings->SaveTextDataSection(tt_FreeText);
        SettingsProcessState().Viewer = false;
        EXPECT_EQ(TDefsObject(Settings->UserFileName(), String()).DefTextData(tt_FreeText), "");

        // Without texts the raw string the settings hold is written.
        Settings->SetTexts({nullptr, nullptr});
        Settings->SetDefTextData(tt_SignalRef, Saved);
        Settings->SaveTextDataSection(tt_SignalRef);
        EXPECT_EQ(TDefsObject(Settings->UserFileName(), String()).DefTextData(tt_SignalRef), Saved);
    }
    TTestSettings Settings(QStringLiteral("[DefaultTextData]\nDefText10=%1\n[PreTexts]\n"
                                          "SignalRefPreText=#\n")
                               .arg(Saved));
    const TGdrText* T = Settings->Texts()->GetText(tt_SignalRef);
    EXPECT_EQ(T->Position(), (T3DLongPoint{500, -750, 0}));
    EXPECT_EQ(T->Height(), 35);
    EXPECT_TRUE(T->Bold());
    EXPECT_EQ(T->TextType(), tt_SignalRef);
    EXPECT_FALSE(Settings->VisibleTexts()[tt_SignalRef]);
    EXPECT_TRUE(Settings->UpperCaseTexts()[tt_SignalRef]);
    EXPECT_EQ(Settings->GetTextFormats(tt_SignalRef), "%P, %C");
    EXPECT_TRUE(Settings->VisibleTexts()[tt_SingleRef]);
}

TEST(DefTextData, DamagedSettingsStringGivesTheDefaultAndALogLine)
{
    TLogCapture Log;
    TTestSettings Settings(QStringLiteral("[DefaultTextData]\nDefText2=,1,,1,2\n"
                                          "DefText3=,0,,7,8,9,0,0,30,0,0,0,0,0,0\n"));
    ASSERT_NE(Settings->Texts(), nullptr);
    const TDefTexts Plain;
    EXPECT_TRUE(Settings->Texts()->GetText(tt_SymbolName)->ObjCompare(Plain.GetText(3)));
    EXPECT_TRUE(Settings->VisibleTexts()[tt_SymbolName]);
    // The next type is read all the same.
    EXPECT_EQ(Settings->Texts()->GetText(tt_SymbolType)->Position(), (T3DLongPoint{7, 8, 9}));
    EXPECT_FALSE(Settings->VisibleTexts()[tt_SymbolType]);
    ASSERT_EQ(Log.Lines.size(), 1);
    EXPECT_TRUE(Log.Lines[0].contains(QStringLiteral("KvnCad.INI [DefaultTextData] DefText2:")))
        << qPrintable(Log.Lines[0]);
}

TEST(DefTextData, BasicTextsOfLastUsed)
{
    using TRead = bool (*)(TDefsObject&, TGdrText*);
    using TSave = bool (*)(TDefsObject&, const TGdrText*);
    const struct {
        TRead Read;
        TSave Save;
        TKvnKey Key;
        const char* Name;
    } Cases[] = {
        {ReadCloudText, SaveCloudText, kk_CloudText, "CloudText"},
        {ReadMeasureText, SaveMeasureText, kk_MeasureText, "MeasureText"},
        {ReadRefFrameText, SaveRefFrameText, kk_RefFrameText, "RefFrameText"},
        {ReadRefFuncDescText, SaveRefFuncDescText, kk_RefFuncDescText, "RefFuncDescText"},
        {ReadRefLocDescText, SaveRefLocDescText, kk_RefLocDescText, "RefLocDescText"},
        {ReadRefProdDescText, SaveRefProdDescText, kk_RefProdDescText, "RefProdDescText"},
    };
    TTestSettings Settings;
    TLogCapture Log;
    int N = 0;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        ++N;
        auto T = SampleText();
        EXPECT_FALSE(C.Read(*Settings, T.get())) << C.Name; // nothing stored yet
        EXPECT_FALSE(C.Read(*Settings, nullptr)) << C.Name;
        EXPECT_FALSE(C.Save(*Settings, nullptr)) << C.Name;

        T->SetPosition({N * 1000, 0, 0});
        T->SetPenIndex(TColor(N));
        ASSERT_TRUE(C.Save(*Settings, T.get())) << C.Name;
        EXPECT_EQ(TDefsObject(Settings->UserFileName(), String()).GetStr(C.Key),
                  BuildTextDataString(*T))
            << C.Name;
        EXPECT_EQ(QString::fromLatin1(KvnInitData(C.Key).Section), "LastUsed");
        EXPECT_EQ(QString::fromLatin1(KvnInitData(C.Key).Key), QString::fromLatin1(C.Name));

        auto R = SampleText();
        ASSERT_TRUE(C.Read(*Settings, R.get())) << C.Name;
        EXPECT_EQ(R->Position(), (T3DLongPoint{N * 1000, 0, 0}));
        EXPECT_EQ(R->PenIndex(), TColor(N));

        // A damaged value leaves the text as it was and names the key.
        ASSERT_TRUE(Settings->SetStr(C.Key, QStringLiteral("1,2,3")));
        auto D = SampleText();
        const String Before = BuildTextDataString(*D);
        EXPECT_FALSE(C.Read(*Settings, D.get())) << C.Name;
        EXPECT_EQ(BuildTextDataString(*D), Before);
        ASSERT_EQ(Log.Lines.size(), N);
        EXPECT_TRUE(Log.Lines.last().contains(QStringLiteral("[LastUsed] %1:").arg(C.Name)))
            << qPrintable(Log.Lines.last());
    }
}
