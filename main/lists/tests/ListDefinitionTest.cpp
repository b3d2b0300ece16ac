// List definition files: both directions through the INI layer, and the files' own lines.

#include "lists/ListDefinition.h"

#include "designations/ProjectCallbacks.h"
#include "document/ListMaster.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/CompTexts.h"
#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using mrltest::TempDir;

class ListDefinitionFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetErrorMessageProc([this](const String& AText) { Messages << AText; });
    }
    void TearDown() override { SetErrorMessageProc(nullptr); }

    // The lines of a section as the file holds them.
    QStringList SectionLines(const QString& AFile, const QString& ASection) const
    {
        QStringList lines;
        bool inside = false;
        for (const QByteArray& raw : Dir.Read(AFile).split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith(QLatin1Char('[')))
                inside = line == QLatin1Char('[') + ASection + QLatin1Char(']');
            else if (inside && !line.isEmpty())
                lines << line;
        }
        return lines;
    }

    modeltest::TEnglishTexts Texts;
    TempDir Dir;
    QStringList Messages;
};

TDataOptions Field(const char* AName, int16_t ADataNo, Byte AWidth = 16, Byte AOptions = 0)
{
    TDataOptions field(QString::fromUtf8(AName));
    field.SetDataNo(ADataNo);
    field.SetFieldWidth(AWidth);
    field.SetOptions(AOptions);
    return field;
}

TEST_F(ListDefinitionFiles, PartsDefinitionSurvivesSaveAndLoad)
{
    TListDefinition saved(pf_Part);
    saved.HeaderFields.push_back(Field("Project", 5));
    saved.Fields.push_back(Field("Ref:No", 61, 12, 16));
    saved.Fields.push_back(Field("Article|ext", 63, 20));
    auto aspects = std::make_unique<TDfCompNameOptions>(61);
    aspects->SetIncludedAspects(5);
    saved.Fields[0].SetOptionsEx(std::move(aspects));
    saved.FileFormat.Format = TListFileFormat::Xml;
    saved.FileFormat.SepChar = QLatin1Char(';');
    saved.FileFormat.Header = true;
    saved.FileFormat.FormatString = QStringLiteral("<%s>");
    auto* master = static_cast<TPartMaster*>(saved.Master());
    master->SetIncludeUnit(true);
    master->SetDataNo2(62);
    master->SetStartPage(QStringLiteral("3"));
    master->GroupLayers()->Clear();
    master->GroupLayers()->Add(QStringLiteral("1"));
    master->GroupLayers()->Add(QStringLiteral("7"));
    master->CreateCriterias();
    auto* criterion = new TCriteria();
    criterion->SetName(QStringLiteral("Type"));
    criterion->SetDataNo(62);
    criterion->SetStringOpp(QStringLiteral("<>"));
    criterion->SetCritText(QStringLiteral("A:\"B\""));
    criterion->SetCritOnAccessories(true);
    master->Criterias->Add(criterion);
    master->CreateRepeats();
    auto* repeat = new TRepeat();
    repeat->SetName(QStringLiteral("Article"));
    repeat->SetDataNo(63);
    repeat->SetRepeatText(QStringLiteral("-\"-"));
    master->Repeats->Add(repeat);

    const QString file = Dir.File(QStringLiteral("parts.pff"));
    ASSERT_TRUE(saved.Save(file, QStringLiteral("/x/list.xml")));
    EXPECT_TRUE(saved.Saved());
    EXPECT_EQ(saved.FileFormat.FileExt, ".xml");
    EXPECT_EQ(
        SectionLines(QStringLiteral("parts.pff"), QStringLiteral("FIELDS")),
        QStringList({QStringLiteral("Field1=\"Ref:No\":61:12:16:{\"IncludedAspects\":[0,2]}:"),
                     QStringLiteral("Field2=Article|ext:63:20:0")}));
    EXPECT_EQ(SectionLines(QStringLiteral("parts.pff"), QStringLiteral("CRITERIAS")),
              QStringList({QStringLiteral("Criteria1=Type:62:<>:0:\"A:\"\"B\"\"\":1:")}));

    TListDefinition loaded(pf_Part);
    ASSERT_EQ(loaded.Load(file, true), TListDefinitionLoad::Loaded);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(loaded.Fields.size(), 2u);
    EXPECT_EQ(loaded.Fields[0].Name(), "Ref:No");
    EXPECT_EQ(loaded.Fields[0].FieldWidth(), 12);
    EXPECT_EQ(loaded.Fields[0].Options(), 16);
    ASSERT_NE(loaded.Fields[0].OptionsEx(), nullptr);
    EXPECT_TRUE(loaded.Fields[0].OptionsEx()->ObjCompare(saved.Fields[0].OptionsEx()));
    EXPECT_EQ(loaded.Fields[1].Name(), "Article|ext");
    EXPECT_EQ(loaded.Fields[1].DisplayName(), "Article");
    ASSERT_EQ(loaded.HeaderFields.size(), 1u);
    EXPECT_EQ(loaded.FileFormat.Format, TListFileFormat::Xml);
    EXPECT_EQ(loaded.FileFormat.SepChar, QLatin1Char(';'));
    EXPECT_TRUE(loaded.FileFormat.Header);
    EXPECT_EQ(loaded.FileFormat.FormatString, "<%s>");
    const auto* back = static_cast<const TPartMaster*>(loaded.Master());
    EXPECT_TRUE(back->IncludeUnit());
    EXPECT_EQ(back->DataNo2(), 62);
    EXPECT_EQ(back->StartPage(), "3");
    EXPECT_EQ(back->GroupLayers()->CommaText(), "1,7");
    ASSERT_TRUE(back->HasCriterias());
    EXPECT_EQ(back->Criterias->Criteria(0)->CritText(), "A:\"B\"");
    EXPECT_EQ(back->Criterias->Criteria(0)->Opp(), op_NotEqual);
    EXPECT_TRUE(back->Criterias->Criteria(0)->CritOnAccessories());
    ASSERT_TRUE(back->HasRepeats());
    EXPECT_EQ(back->Repeats->Item(0)->RepeatText(), "-\"-");
    EXPECT_FALSE(back->Replaces);
}

TEST_F(ListDefinitionFiles, FieldSectionsStopAtTheFirstGap)
{
    Dir.Write(QStringLiteral("t.tff"), "[ID]\r\nProgram=X\r\nListType=TermList\r\n"
                                       "[FIELDS]\r\nField1=Terminal:105:8:0\r\n"
                                       "Field3=Never:106:8:0\r\nField0=Skipped:107:8:0\r\n");
    TListDefinition def(pf_Term);
    def.HeaderFields.push_back(Field("Old", 5));
    ASSERT_EQ(def.Load(Dir.File(QStringLiteral("t.tff")), true), TListDefinitionLoad::Loaded);
    EXPECT_TRUE(def.HeaderFields.empty());
    ASSERT_EQ(def.Fields.size(), 1u);
    EXPECT_EQ(def.Fields[0].Name(), "Terminal");
    // Defaults of a file without a format section.
    EXPECT_EQ(def.FileFormat.FileExt, ".TXT");
    EXPECT_TRUE(static_cast<const TConnMaster*>(def.Master())->SymbOrder());
}

TEST_F(ListDefinitionFiles, RecordsBeyondAByteAndSkippedNumbers)
{
    Dir.Write(QStringLiteral("w.tff"), "[ID]\r\nProgram=X\r\nListType=TermList\r\n"
                                       "[FIELDS]\r\nField1=Low:0:8:0\r\nField2=A:105:8:0\r\n"
                                       "Field3=B:106:256:0\r\nField4=C:107:8:0\r\n");
    TListDefinition def(pf_Term);
    EXPECT_EQ(def.Load(Dir.File(QStringLiteral("w.tff")), true),
              TListDefinitionLoad::BadFieldRecord);
    ASSERT_EQ(def.Fields.size(), 1u);
    EXPECT_EQ(def.Fields[0].Name(), "A");
    EXPECT_TRUE(def.FileName().isEmpty());
}

TEST_F(ListDefinitionFiles, NetDefinitionsCarryOnlyTheirOptions)
{
    TListDefinition def(pf_Net);
    def.Fields.push_back(Field("Net", 261));
    auto* master = static_cast<TConnMaster*>(def.Master());
    master->SetCompleteNet(true);
    ASSERT_TRUE(def.Save(Dir.File(QStringLiteral("n.cnf"))));
    EXPECT_TRUE(SectionLines(QStringLiteral("n.cnf"), QStringLiteral("CRITERIAS")).isEmpty());
    QStringList keys;
    for (const QString& line : SectionLines(QStringLiteral("n.cnf"), QStringLiteral("OPTIONS")))
        keys << line.section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(keys, QStringList({QStringLiteral("Sort1"), QStringLiteral("ExcludeCables"),
                                 QStringLiteral("CompleteNet")}));
    TListDefinition back(pf_Net);
    ASSERT_EQ(back.Load(Dir.File(QStringLiteral("n.cnf")), true), TListDefinitionLoad::Loaded);
    EXPECT_TRUE(static_cast<const TConnMaster*>(back.Master())->CompleteNet());
}

TEST_F(ListDefinitionFiles, EveryKindsCaptionBeginsWithACapitalAndHasNoHotKey)
{
    // The net list's text also stands inside a sentence, in lower case.
    EXPECT_EQ(ListDefinitionCaption(pf_Net), QStringLiteral("Net list"));
    for (const TPageFunction Kind : {pf_Part, pf_Comp, pf_Term, pf_Cable, pf_PLC, pf_Conns}) {
        const String Caption = ListDefinitionCaption(Kind);
        EXPECT_TRUE(!Caption.isEmpty() && Caption[0].isUpper() && !Caption.contains(u'&'))
            << Caption.toStdString();
    }
}

TEST_F(ListDefinitionFiles, OtherListTypesAndForeignFilesAreRefused)
{
    TListDefinition terminals(pf_Term);
    terminals.Fields.push_back(Field("Terminal", 105));
    const QString file = Dir.File(QStringLiteral("t.tff"));
    ASSERT_TRUE(terminals.Save(file));

    TListDefinition parts(pf_Part);
    parts.Fields.push_back(Field("Article", 63));
    EXPECT_EQ(parts.Load(file, true), TListDefinitionLoad::OtherListType);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(file)) << Messages[0].toStdString();
    EXPECT_EQ(parts.ListFunction(), pf_Part);
    ASSERT_EQ(parts.Fields.size(), 1u);
    EXPECT_EQ(parts.Fields[0].Name(), "Article");
    EXPECT_TRUE(parts.IsNew());

    // Without the check the definition becomes a terminal list.
    EXPECT_EQ(parts.Load(file, false), TListDefinitionLoad::Loaded);
    EXPECT_EQ(parts.ListFunction(), pf_Term);
    EXPECT_NE(dynamic_cast<TConnMaster*>(parts.Master()), nullptr);

    Messages.clear();
    Dir.Write(QStringLiteral("a.pff"), "[ID]\r\nListType=PartList\r\n");
    Dir.Write(QStringLiteral("b.pff"), "[ID]\r\nProgram=X\r\nListType=Other\r\n");
    EXPECT_EQ(parts.Load(Dir.File(QStringLiteral("a.pff")), true),
              TListDefinitionLoad::NotADefinition);
    EXPECT_EQ(parts.Load(Dir.File(QStringLiteral("b.pff")), false),
              TListDefinitionLoad::NotADefinition);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(ListDefinitionFiles, AFailedSaveNamesTheFile)
{
    TListDefinition def(pf_Cable);
    const QString file = Dir.File(QStringLiteral("missing/folder/c.cbf"));
    EXPECT_FALSE(def.Save(file));
    EXPECT_FALSE(def.Saved());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(file)) << Messages[0].toStdString();
}

TEST_F(ListDefinitionFiles, UnknownDatabaseCriteriaAreKeptAndReportedOnce)
{
    Dir.Write(QStringLiteral("c.cff"), "[ID]\r\nProgram=X\r\nListType=CompList\r\n"
                                       "[CRITERIAS]\r\nCriteria1=Colour:60:=:0:red:0:\r\n"
                                       "Criteria2=Price:60:>:0:5:0:\r\n"
                                       "Criteria3= :62:=:0:x:0:\r\n");
    TListDefinition def(pf_Comp);
    const auto known = [](const String& AName) { return AName == QLatin1String("Price"); };
    ASSERT_EQ(def.Load(Dir.File(QStringLiteral("c.cff")), true, known),
              TListDefinitionLoad::Loaded);
    ASSERT_EQ(def.Master()->Criterias->Count(), 2);
    EXPECT_TRUE(def.MissingCriteriaReport().contains(QStringLiteral("1: Colour = red")));
    EXPECT_FALSE(def.MissingCriteriaReport().contains(QStringLiteral("Price")));
    EXPECT_EQ(Messages.size(), 1);
}

TEST(ListDefinitionItems, SplitHonoursQuotesAndBraces)
{
    EXPECT_EQ(SplitDefinitionItems(QStringLiteral("\"a:b\":5:{\"x\":1}:7")),
              QStringList({QStringLiteral("a:b"), QStringLiteral("5"), QStringLiteral("{\"x\":1}"),
                           QStringLiteral("7")}));
    EXPECT_EQ(SplitDefinitionItems(QStringLiteral("a::")),
              QStringList({QStringLiteral("a"), QString(), QString()}));
    EXPECT_EQ(QuoteDefinitionItem(QStringLiteral("a\"b")), "a\"b");
    EXPECT_EQ(QuoteDefinitionItem(QStringLiteral("a:\"b")), "\"a:\"\"b\"");
}

} // namespace
