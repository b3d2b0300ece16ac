// Letter codes, the substitution section, the common configuration and the debug switches.

#include "tools/plans/core/PlanSubst.h"

#include "tools/plans/core/PlanConfig.h"
#include "tools/plans/core/PlanDebug.h"

#include "platform/rtl/Classes.h"
#include "plugins/base/ToolUtil.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace plan;

// Read from the end, the code is the run of letters before the closing digits: -K12 gives -K, but
// -K3A ends in a letter and gives -A. A run that is empty, as in -12 or after the dot of -K.,
// leaves the bare sign. The sign is added where the name has none, except for an empty name, which
// stays empty. Letters outside ASCII count as letters.
TEST(PlanSubstPrefix, LetterCodesOfDesignations)
{
    const std::pair<const char16_t*, const char16_t*> Cases[] = {
        {u"-K12", u"-K"}, {u"=A1+B2-KA3", u"-KA"}, {u"X", u"-X"},  {u"-K3A", u"-A"}, {u"-12", u"-"},
        {u"-Ä1", u"-Ä"},  {u"X1K12", u"-K"},       {u"-K.", u"-"}, {u"", u""},
    };
    for (const auto& [Name, Prefix] : Cases)
        EXPECT_EQ(GetNameTextPrefix(QString::fromUtf16(Name)), QString::fromUtf16(Prefix))
            << QString::fromUtf16(Name).toStdString();
}

// The key of a line is the substitute's file, and the rest describes what it replaces. Keywords
// may be in any case, take = or :, and have their value with or without quotes. HasPrefix compares
// whole letter codes and not beginnings: K7 is brought to -K and matches, while -KA1 has the code
// -KA and does not.
TEST(PlanSubstSection, ItemsInAnyCaseAndSwitchedOffEntries)
{
    TStringList Lines;
    Lines.Add(QStringLiteral("C:\\sub\\K.SYM=Prefix:\"K\",Filename:\"relay\",DISABLED=NO"));
    Lines.Add(QStringLiteral("OFF.SYM=prefix:\"Q\",disabled:yes"));
    Lines.Add(QStringLiteral("Y.SYM=PREFIX:*Y"));
    const TSymbolSubstList List = TSymbolSubstList::FromSection(Lines);
    ASSERT_EQ(List.Items.size(), 3u);
    const TSymbolSubst& K = List.Items[0];
    EXPECT_EQ(K.NewSymbolFilename, QStringLiteral("C:\\sub\\K.SYM"));
    EXPECT_EQ(K.Prefix, QStringList{"-K"});
    EXPECT_EQ(K.Filename, QStringList{"RELAY"});
    EXPECT_FALSE(K.Disabled);
    for (const char* Name : {"-K1", "-K12", "K7"})
        EXPECT_TRUE(K.HasPrefix(QString::fromLatin1(Name))) << Name;
    EXPECT_FALSE(K.HasPrefix(QStringLiteral("-KA1")));
    EXPECT_TRUE(K.HasFilename(QStringLiteral("Relay")));
    EXPECT_TRUE(List.Items[1].Disabled);
    EXPECT_EQ(List.Items[2].Prefix, QStringList{"*Y"}) << "a \"*\" code gets no \"-\"";
}

TEST(PlanCommonConfig, AssignKeepsTheTargetsTerminalFileAndVersion)
{
    // Supplies the two overrides a configuration needs before it can be created here.
    struct TConfig : TCommonConfig {
        using TCommonConfig::TCommonConfig;
        std::unique_ptr<TCommonConfig> Copy() const override
        {
            auto C = std::make_unique<TConfig>(Inifilename);
            C->Assign(*this);
            return C;
        }
        TDiagramClass GetDiagramClass() const override { return TDiagramClass::Ostrell; }
    };
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("Ostrell.ini"));
    // Creating the configuration also creates its file, holding nothing but the byte order mark,
    // which the read below checks.
    TConfig A(File), B(File);
    QFile Created(File);
    ASSERT_TRUE(Created.open(QIODevice::ReadOnly));
    EXPECT_EQ(Created.readAll(), QByteArray("\xFF\xFE")) << "an empty UTF-16 file";
    EXPECT_TRUE(A.StandardSorted);
    A.Snap = 2500;
    A.TerminalSymbolfile = QStringLiteral("A.SYM");
    A.ModuleVersion = QStringLiteral("1");
    A.TermCriterias = {{{cf_name, opEqual, QStringLiteral("X*"), false}}, true};
    A.IncludedKvnItems()->Add(QStringLiteral("-K1"));
    B.TerminalSymbolfile = QStringLiteral("B.SYM");
    B.ModuleVersion = QStringLiteral("2");
    // The two fields set differently on B above must survive this call, while the rest is taken
    // from A. The item list is copied into B's own object, so a later change to one configuration
    // does not reach the other.
    A.AssignTo(B);
    EXPECT_EQ(B.Snap, 2500);
    EXPECT_EQ(B.TermCriterias.Criterias, A.TermCriterias.Criterias);
    EXPECT_TRUE(B.TermCriterias.CriteriasOR);
    ASSERT_EQ(B.IncludedKvnItems()->Count(), 1);
    EXPECT_NE(B.IncludedKvnItems(), A.IncludedKvnItems());
    EXPECT_EQ(B.TerminalSymbolfile, QStringLiteral("B.SYM"));
    EXPECT_EQ(B.ModuleVersion, QStringLiteral("2"));
}

// A switch may start with / or - and be in any case, but must match as a whole: -test:1 sets
// nothing. One switch can set several flags, as /TEST does.
TEST(PlanDebugSwitches, CommandLineSwitchesSetTheirFlags)
{
    struct TCase {
        QStringList Arguments;
        TDebugSwitches Expected;
    };
    const TCase Cases[] = {
        {{}, {}},
        {{"/TEST"}, {true, false, false, true, false, true}},
        {{"-test:1"}, {}},
        {{"/onegroup", "/SHOWLIST", "-ShowProcedures"}, {false, true, true, false, true, false}},
    };
    // Arguments and flags are global to the process. The arguments are put back at the end and
    // read again, as the flags do not follow them by themselves.
    const QStringList Before = ToolArguments();
    for (const TCase& C : Cases) {
        SetToolArguments(C.Arguments);
        ReadDebugSwitches();
        EXPECT_EQ(DebugSwitches(), C.Expected) << C.Arguments.join(u' ').toStdString();
        EXPECT_EQ(PlanSymbolTestMode(), C.Expected.TestDetails);
    }
    SetToolArguments(Before);
    ReadDebugSwitches();
}

// GetDebugForm hands out one window for as long as it lives. Deleting it has to be noticed, or the
// next call would return a dangling pointer; the last line deletes the window that the check
// before it made.
TEST(PlanDebugForm, OneWindowWithTheDataTreeUnderItsRoot)
{
    TDebugForm* Form = GetDebugForm();
    EXPECT_EQ(GetDebugForm(), Form);
    EXPECT_EQ(Form->objectName(), QStringLiteral("DebugForm"));
    TKvnTerminalPlanData Data;
    Form->ShowTree(CreateTree(Data));
    QTreeWidgetItem* Root = Form->TreeView()->topLevelItem(0);
    EXPECT_EQ(Root->text(0), QStringLiteral("Test"));
    ASSERT_EQ(Root->childCount(), 1);
    EXPECT_EQ(Root->child(0)->text(0), QStringLiteral("TKvnTerminalPlanData"));
    EXPECT_EQ(Root->child(0)->childCount(), 3);
    delete Form;
    EXPECT_NE(GetDebugForm(), nullptr) << "made anew after it went";
    delete GetDebugForm();
}

} // namespace
