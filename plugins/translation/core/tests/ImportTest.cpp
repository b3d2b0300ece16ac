// Importing texts from exchange files, spreadsheets and old dictionary files; tables written as
// workbooks.

#include "TranslationFixtures.h"

#include "platform/spreadsheet/tests/SpreadsheetTestSupport.h"
#include "plugins/translation/core/TranslationServices.h"
#include "plugins/translation/core/TranslationsFiler.h"

#include <QFileInfo>

using namespace translationtest;

namespace {

class ImportTest : public TTranslationTest {
protected:
    void TearDown() override
    {
        SetOldDictionaryImporter({});
        TTranslationTest::TearDown();
    }
    // A workbook written by openpyxl (.xlsx) or xlwt (.xls) with one sheet of rows.
    String Workbook(const QString& AName, const QString& ASheet, const QStringList& ARows)
    {
        const String File = Dir.File(AName);
        const bool Binary = AName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
        mrltest::RunPython(Binary ? QStringLiteral(R"(
import sys, xlwt
book = xlwt.Workbook(encoding='utf-8')
sheet = book.add_sheet(sys.argv[2])
for r, row in enumerate(sys.argv[3:]):
    for c, value in enumerate(row.split('|')):
        if value:
            sheet.write(r, c, value)
book.save(sys.argv[1])
)")
                                  : QStringLiteral(R"(
import sys, openpyxl
book = openpyxl.Workbook()
book.active.title = 'Other'
sheet = book.create_sheet(sys.argv[2])
for r, row in enumerate(sys.argv[3:]):
    for c, value in enumerate(row.split('|')):
        if value:
            sheet.cell(row=r + 1, column=c + 1, value=value)
book.save(sys.argv[1])
)"),
                           QStringList{File, ASheet} + ARows);
        return File;
    }
    bool Import(const String& AFile)
    {
        Data = {};
        bool Cancelled = false;
        TTranslationsFiler().LoadFromFile(nullptr, Texts, AFile, nullptr, Cancelled, Data);
        return Cancelled;
    }
    TTexts Texts;
    TImportedTextsData Data;
};

const QStringList DictionaryRows{QStringLiteral("FromText_1030|ToText_1031||ToText_1033"),
                                 QStringLiteral("Motor|Motor|ignored|Engine"),
                                 QStringLiteral("Pumpe||x|Pump"), QStringLiteral("|||")};

} // namespace

TEST_F(ImportTest, SpreadsheetsOfBothForms)
{
    for (const QString& Name : {QStringLiteral("texts.XLSX"), QStringLiteral("texts.xls")}) {
        SCOPED_TRACE(Name.toStdString());
        Texts.Clear();
        EXPECT_FALSE(Import(Workbook(Name, QStringLiteral("Dictionary"), DictionaryRows)));
        EXPECT_EQ(Data.Language, 1030);
        EXPECT_EQ(Data.DestLanguages, (TLangIDArray{1031, 1033}));
        EXPECT_EQ(Data.TranslationDocKind, TTranslationsDocKind::tkDictionary);
        // Every row gives a text, a blank one too; the column without a language is left out.
        ASSERT_GE(Texts.Count(), 2);
        EXPECT_EQ(Texts.GetItem(0)->Value(), QStringLiteral("Motor"));
        EXPECT_EQ(Texts.GetItem(0)->Translations().ToString(), QStringLiteral("Motor,Engine"));
        EXPECT_EQ(Texts.GetItem(1)->Translations().GetItem(1031), String());
        EXPECT_EQ(Texts.GetItem(1)->Translations().GetItem(1033), QStringLiteral("Pump"));
        EXPECT_TRUE(Texts.GetItem(0)->Modified());
    }
}

TEST_F(ImportTest, UnusableSpreadsheetsAreRefusedByName)
{
    const String Wrong = Workbook(QStringLiteral("wrong.xlsx"), QStringLiteral("Dictionary"),
                                  {QStringLiteral("Source|Target"), QStringLiteral("a|b")});
    EXPECT_TRUE(Import(Wrong));
    EXPECT_EQ(Texts.Count(), 0);
    EXPECT_TRUE(Log().contains(QStringLiteral("Wrong format in file: ") + Wrong));

    // Without a "Dictionary" sheet the first is read: openpyxl's empty one.
    const String Empty =
        Workbook(QStringLiteral("empty.xlsx"), QStringLiteral("Elsewhere"), {QStringLiteral("x")});
    EXPECT_TRUE(Import(Empty));
    EXPECT_TRUE(Log().contains(QStringLiteral("File: ") + Empty + QStringLiteral("is empty")));

    const String NoNumber =
        Workbook(QStringLiteral("nonumber.xlsx"), QStringLiteral("Dictionary"),
                 {QStringLiteral("FromText_1030|ToText_German"), QStringLiteral("a|b")});
    try {
        Import(NoNumber);
        FAIL() << "no error";
    } catch (const EConvertError& E) {
        EXPECT_TRUE(E.Message().contains(NoNumber)) << E.Message().toStdString();
        EXPECT_TRUE(E.Message().contains(QStringLiteral("cell B1"))) << E.Message().toStdString();
    }
    EXPECT_EQ(Texts.Count(), 0);
}

TEST_F(ImportTest, ExchangeFilesWhateverTheirName)
{
    TTranslation Translation;
    Translation.SetLanguage(1031);
    Translation.AddLanguages(1033);
    TProjectText* Text = AddProjectText(Translation, QStringLiteral("Motor"));
    Text->Origin().OriginTextType = TOriginTextType::ottProjectTitle;
    Text->Translations().SetItem(1033, QStringLiteral("Engine"));
    for (const QString& Name : {QStringLiteral("texts.kvn-txf"), QStringLiteral("texts")}) {
        Translation.SaveToFile(Dir.File(Name), nullptr);
        Texts.Clear();
        EXPECT_FALSE(Import(Dir.File(Name)));
        ASSERT_EQ(Texts.Count(), 1) << Name.toStdString();
        EXPECT_EQ(Texts.GetItem(0)->Translations().GetItem(1033), QStringLiteral("Engine"));
        EXPECT_EQ(Data.Language, 1031);
        EXPECT_EQ(Data.TranslationDocKind, TTranslationsDocKind::tkProject);
    }
    // The import does not apply the version rule.
    QByteArray Newer = Dir.Read(QStringLiteral("texts"));
    Newer.replace("Version=\"1.0.0.2\"", "Version=\"2.0.0.0\"");
    Dir.Write(QStringLiteral("newer.kvn-txf"), Newer);
    Texts.Clear();
    EXPECT_FALSE(Import(Dir.File(QStringLiteral("newer.kvn-txf"))));
    EXPECT_EQ(Texts.Count(), 1);
}

TEST_F(ImportTest, OldDictionaryFilesGoToTheirImporter)
{
    Dir.Write(QStringLiteral("texts.dic"), "old");
    EXPECT_THROW(Import(Dir.File(QStringLiteral("texts.dic"))), Exception);

    String Asked;
    SetOldDictionaryImporter(
        [&](QWidget*, const String& AFile, bool& ACancelled, IProgressManager*) {
            Asked = AFile;
            ACancelled = false;
            auto Result = std::make_unique<TTexts>();
            Result->Add()->SetValue(QStringLiteral("Motor"), true);
            return Result;
        });
    EXPECT_FALSE(Import(Dir.File(QStringLiteral("texts.dic"))));
    EXPECT_EQ(Asked, Dir.File(QStringLiteral("texts.dic")));
    ASSERT_EQ(Texts.Count(), 1);
    EXPECT_EQ(Texts.GetItem(0)->Value(), QStringLiteral("Motor"));
    EXPECT_EQ(Data.Language, 0);
    EXPECT_TRUE(Data.DestLanguages.empty());
    EXPECT_EQ(Data.TranslationDocKind, TTranslationsDocKind::tkUnknown);
}

TEST_F(ImportTest, TablesWrittenAsWorkbooks)
{
    const TGrid Table{{QStringLiteral("FromText_1030"), QStringLiteral("ToText_1031")},
                      {QStringLiteral("007"), QStringLiteral("Motor")}};
    const String Written = WriteTableToExcel(Dir.File(QStringLiteral("out.xls")), Table, false,
                                             QStringLiteral("Dictionary"));
    EXPECT_EQ(Written, Dir.File(QStringLiteral("out.xlsx")));
    EXPECT_TRUE(Log().contains(Written));
    const mrltest::TOpenpyxlBook Book = mrltest::ReadWithOpenpyxl(Written);
    ASSERT_EQ(Book.Sheets.size(), 1u);
    EXPECT_EQ(Book.Sheets[0].Name, QStringLiteral("Dictionary"));
    EXPECT_EQ(
        mrltest::OpenpyxlValues(Book.Sheets[0]),
        (std::vector<std::vector<QString>>{{"FromText_1030", "ToText_1031"}, {"007", "Motor"}}));
    EXPECT_EQ(Book.Sheets[0].Rows[1][0].Type, QStringLiteral("s"));

    // Read back as the import reads it.
    bool Cancelled = false;
    TTranslationsFiler().LoadFromFile(nullptr, Texts, Written, nullptr, Cancelled, Data);
    ASSERT_EQ(Texts.Count(), 1);
    EXPECT_EQ(Texts.GetItem(0)->Translations().GetItem(1031), QStringLiteral("Motor"));

    const String Temporary = WriteTableToExcel(String(), Table, false, String());
    EXPECT_TRUE(QFileInfo(Temporary).isFile());
    EXPECT_TRUE(Temporary.endsWith(QLatin1String(".xlsx")));
    QFile::remove(Temporary);
}
