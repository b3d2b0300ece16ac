// Resource XML lists read into the list object, and through the definition reader into rows.

#include "plugins/generator/core/SigmaTypes.h"
#include "plugins/generator/core/TagListReader.h"
#include "plugins/generator/core/TagListRows.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/SysUtils.h"
#include "tests/testmain/TestSupport.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

// The parts are shared by most tests. Other is an element the records have no check for, and its
// presence must not stop the load.
const char* const BuildInfo = "<BuildInfo><DateTime>d</DateTime><buildnumber>42</buildnumber>"
                              "<Other>x</Other></BuildInfo>";
// Plain children become data entries, even empty ones, while ReportVariables is read into a list
// of its own. Its second V has no Name on purpose.
const char* const ProjectInfo = "<ProjectInfo><TITLE>Plant</TITLE><Empty/>"
                                "<ReportVariables><V Name='a'>1</V><V>2</V></ReportVariables>"
                                "</ProjectInfo>";

// The loaded list is a single object reached through GetSigma, and the message and prefix
// procedures are shared in the same way. TearDown therefore resets all three, or one test's list
// and lambdas would reach the next.
class SigmaTypesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    }
    void TearDown() override
    {
        FreeSigma();
        SetTagListMessageProc({});
        SetDesignationPrefixProc({});
    }
    // Loads the root's content; the error text is kept in Error.
    bool Load(const QString& content)
    {
        QDomDocument document;
        // Malformed XML here would be a mistake in the test's own text, so it is reported apart
        // from a refusal by the loader.
        EXPECT_TRUE(document.setContent(
            QStringLiteral("<SigmaResourceFile>%1</SigmaResourceFile>").arg(content)));
        // "list.xml" is only a name for messages; no such file is read here.
        return LoadSigmaDocument(QStringLiteral("list.xml"), document, Error);
    }
    static QString Resource(const QString& structure, const QString& item)
    {
        // The order matters: build info, project info and resource data are recognised by their
        // place. An empty argument leaves that part out.
        return QString::fromLatin1(BuildInfo) + QString::fromLatin1(ProjectInfo) +
               QStringLiteral("<ResourceData>%1%2</ResourceData>").arg(structure, item);
    }

    String Error;
};

struct TLayoutCase {
    const char* Name;
    QString Content;
    // False does not imply an error text: several layouts are refused with Error left empty.
    bool Loads;
    // Empty: an empty error text.
    QString Error;
};

TEST_F(SigmaTypesTest, LayoutByPosition)
{
    // The text has three places to fill: a line break, the element found and the element expected.
    const String wrongSyntax = GetToolString(61965);
    // The root may stop after nothing or after the build info, but once project info is there the
    // resource data must follow. Case is ignored for BuildInfo, yet an item's "name" is not
    // accepted for "Name".
    const TLayoutCase cases[] = {
        {"empty root", QString(), true, QString()},
        {"build info only, lower case", QStringLiteral("<buildinfo/>"), true, QString()},
        {"no resource data", QString::fromLatin1(BuildInfo) + QString::fromLatin1(ProjectInfo),
         false, QString()},
        {"project info first", QString::fromLatin1(ProjectInfo), false,
         Format(wrongSyntax, {QStringLiteral("\r\n"), QStringLiteral("ProjectInfo\r\n"),
                              QStringLiteral("BuildInfo")})},
        {"empty resource data",
         QString::fromLatin1(BuildInfo) + QString::fromLatin1(ProjectInfo) +
             QStringLiteral("<ResourceData/>"),
         false, GetToolString(61964) + QStringLiteral(" Structure")},
        {"structure alone", Resource(QStringLiteral("<Structure/>"), QString()), false, QString()},
        {"item name in lower case",
         Resource(QStringLiteral("<Structure/>"),
                  QStringLiteral("<Item structure='1'><name>n</name><Number>1</Number></Item>")),
         false, QString()},
        {"item without number",
         Resource(QStringLiteral("<Structure/>"),
                  QStringLiteral("<Item structure='1'><Name>n</Name></Item>")),
         false, QString()},
    };
    // The cases share one fixture, so the order tests more than each case alone: "no resource
    // data" follows a load that succeeded and must remove its list, and "structure alone" follows
    // a case with an error text and must clear it.
    for (const TLayoutCase& c : cases) {
        EXPECT_EQ(Load(c.Content), c.Loads) << c.Name;
        EXPECT_EQ(Error, c.Error) << c.Name;
        // A failed load leaves no list behind.
        EXPECT_EQ(GetSigma() != nullptr, c.Loads) << c.Name;
    }
}

TEST_F(SigmaTypesTest, RecordsAreFilled)
{
    // The three S elements differ in what surrounds their text: nothing, filters, and another
    // element. The last F has neither Value nor Op and must not become a filter.
    const QString structure =
        QStringLiteral("<Structure>"
                       "<S HeadingLevel='1' TreeCompIndex='2'>only text</S>"
                       "<S TreeCompIndex='3'>t<F Value='v1' Op='='/>u<F Value='v2'/><F/></S>"
                       "<S>abc<b>inner</b>def</S>"
                       "</Structure>");
    // The first component has four custom fields, the second two, and the third has no category at
    // all. The middle H lacks the structure attribute.
    const QString item = QStringLiteral(
        "<Item structure='I'><Name>Machine</Name><Number>100</Number>"
        "<H structure='H'><Name>Hall</Name><Number>2</Number>"
        "<C structure='C'><Name>Pump</Name><Number>P1</Number>"
        "<Cat structure='Category'><Name>Motor type</Name><Nr>4711</Nr>"
        "<CustomFieldValues><a>Pump.pro</a><b>~</b><c>x</c><d>y</d></CustomFieldValues>"
        "</Cat></C>"
        "<C structure='C'><Name>Fan</Name><Cat structure='Category'><Name>kvn_modul</Name>"
        "<CustomFieldValues><a>Fan.std</a><b/></CustomFieldValues></Cat></C>"
        "<C structure='C'><Name>Third</Name></C>"
        "</H>"
        "<H><Name>skipped</Name></H>"
        "<H structure='H'><Name>Yard</Name><Number>3</Number></H>"
        "</Item>");
    ASSERT_TRUE(Load(Resource(structure, item))) << Error.toStdString();
    const TSigma& s = *GetSigma();
    EXPECT_EQ(s.BuildInfo.BuildNumber, QStringLiteral("42"));
    // Data and DataValues run in parallel, so Empty needs its empty value to keep the positions
    // equal.
    EXPECT_EQ(s.ProjectInfo.Data, (QStringList{"TITLE", "Empty"}));
    EXPECT_EQ(s.ProjectInfo.DataValues, (QStringList{"Plant", ""}));
    ASSERT_EQ(s.ReportVariables.size(), 2u);
    EXPECT_EQ(s.ReportVariables[0].Name, QStringLiteral("a"));
    EXPECT_EQ(s.ReportVariables[0].Value, QStringLiteral("1"));
    // Without a Name the variable keeps its place in the list, but its text "2" is not taken over.
    EXPECT_TRUE(s.ReportVariables[1].Value.isEmpty());

    ASSERT_EQ(s.Structure.size(), 3u);
    EXPECT_EQ(s.Structure[0].Value, QStringLiteral("only text"));
    EXPECT_TRUE(s.Structure[0].FilterValues.empty());
    ASSERT_EQ(s.Structure[1].FilterValues.size(), 2u);
    EXPECT_EQ(s.Structure[1].FilterValues[0].Op, QStringLiteral("="));
    EXPECT_EQ(s.Structure[1].FilterValues[1].Filter, QStringLiteral("v2"));
    // Only the text before the first child element counts; "inner" and "def" are dropped.
    EXPECT_EQ(s.Structure[2].Value, QStringLiteral("abc"));

    const TItemStructure& i = s.ItemStructure;
    EXPECT_EQ(i.Number, QStringLiteral("100"));
    ASSERT_EQ(i.Head2.size(), 3u);
    EXPECT_TRUE(i.Head2[1].Name.isEmpty()); // without "structure": left empty, place kept
    EXPECT_EQ(i.Head2[2].Name, QStringLiteral("Yard"));
    const THeading2& h = i.Head2[0];
    // The component without a category is counted too, so the indexes follow the order in the
    // file.
    ASSERT_EQ(h.CustomFieldComp.size(), 3u);
    const TCategories& pump = h.CustomFieldComp[0].Categories;
    EXPECT_EQ(pump.MatName, QStringLiteral("Motor type"));
    EXPECT_EQ(pump.MatNumber, QStringLiteral("4711"));
    EXPECT_EQ(pump.TheValues, (QStringList{"Pump.pro", "~", "x", "y"}));
    // The list holds number and value in turn and starts at the third custom field: x gets 1 and y
    // gets 2. The file name and the "~" ahead of them are not part of it.
    EXPECT_EQ(pump.CutOutValues, (QStringList{"1", "x", "2", "y"}));
    const TCategories& fan = h.CustomFieldComp[1].Categories;
    // This category's name is looked up in Name, whereas the motor's was found in MatName.
    EXPECT_EQ(fan.Name, QStringLiteral("kvn_modul"));
    // Two custom fields leave nothing from the third on, so there are no pairs.
    EXPECT_TRUE(fan.CutOutValues.isEmpty());
}

// An element holding elements where a text belongs fails the load naming file and element,
// and no partly filled list stays current.
TEST_F(SigmaTypesTest, ElementWhereTextBelongs)
{
    // A good load comes first, so that the null pointer below also shows that the failed load
    // dropped the list before it.
    ASSERT_TRUE(Load(QStringLiteral("<BuildInfo/>")));
    // Written in lower case, reportvariables is not taken for the variable list. It is read as an
    // ordinary data entry, which must hold text, and its V element makes it fail.
    const QString content = QString::fromLatin1(BuildInfo) +
                            QStringLiteral("<ProjectInfo><reportvariables><V Name='a'>1</V>"
                                           "</reportvariables></ProjectInfo>");
    EXPECT_FALSE(Load(content));
    EXPECT_EQ(GetSigma(), nullptr);
    EXPECT_TRUE(Error.contains(QStringLiteral("list.xml"))) << Error.toStdString();
    EXPECT_TRUE(Error.contains(QStringLiteral("reportvariables"))) << Error.toStdString();
}

TEST_F(SigmaTypesTest, ListBecomesRows)
{
    // Indentation between elements is no node.
    mrltest::TempDir dir;
    // The whole way from a file is used here, unlike the other tests, which hand a parsed document
    // to the loader.
    dir.Write(
        QStringLiteral("list.xml"),
        QByteArray(BuildInfo).prepend("<SigmaResourceFile>") + ProjectInfo +
            "\n<ResourceData>\n  <Structure/>\n  <Item structure='I'>\n    <Name>Machine</Name>"
            "<Number>100</Number><H structure='H'><Name>Hall</Name><Number>2</Number>"
            "<C structure='C'><Name>Pump</Name><Number>P1</Number>"
            "<Cat structure='Category'><Name>Type</Name><Nr>4711</Nr>"
            "<CustomFieldValues><a>C:\\T\\Pump.pro</a><b>~</b><c>x</c></CustomFieldValues>"
            "</Cat></C></H></Item></ResourceData></SigmaResourceFile>");
    // The lambda supplies the marks for function and location; the "-" before the component's
    // number does not come from it.
    SetDesignationPrefixProc([](TDesignationPrefix kind) {
        return kind == TDesignationPrefix::Function ? QStringLiteral("=") : QStringLiteral("+");
    });
    TTagListRows rows;
    rows.LoadFromFile(dir.File(QStringLiteral("list.xml")));
    EXPECT_TRUE(rows.GeneratorConfig().UpdateLists);
    ASSERT_EQ(rows.Header()->ReferenceIDCount(), 2);
    // The machine's number 100 becomes the function and the hall's number 2 the location, each
    // with its mark in front.
    EXPECT_EQ(rows.Header()->GetReferenceID(0).ReferenceID, QStringLiteral("=100"));
    EXPECT_EQ(rows.Header()->GetReferenceID(1).ReferenceID, QStringLiteral("+2"));
    EXPECT_EQ(rows.Header()->GetProjectTitle(), QStringLiteral("Plant"));
    ASSERT_EQ(rows.Count(), 1);
    const TTagListRowsItem& row = *rows.Item(0);
    // The custom field holds a full path with backslashes, of which only the file name is kept.
    EXPECT_EQ(row.Filename(), QStringLiteral("Pump.pro"));
    EXPECT_TRUE(row.SubTemplate());
    // "1" = x, then empty "2" .. "99", then the designation and component data.
    ASSERT_EQ(row.TagCount(), 99 + 4);
    // Indexes count from 0 and names from 1, so name "99" is at index 98 and the four added values
    // take indexes 99 to 102.
    EXPECT_EQ(row.TagName(0) + row.TagValue(0), QStringLiteral("1x"));
    EXPECT_EQ(row.TagName(98), QStringLiteral("99"));
    // The two reference designations and the component's number are joined: "=100", "+2" and
    // "-P1".
    EXPECT_EQ(row.TagValue(99), QStringLiteral("=100+2-P1"));
    EXPECT_EQ(row.TagValue(101), QStringLiteral("4711"));
    EXPECT_EQ(row.TagValue(102), QStringLiteral("Pump"));
    // Loading rows frees the list object when it is done; the rows read above do not need it.
    EXPECT_EQ(GetSigma(), nullptr);

    // A wrong root is shown through the registered message.
    dir.Write(QStringLiteral("other.xml"), "<Other/>");
    QStringList shown;
    SetTagListMessageProc([&](const String& m) { shown.append(m); });
    // Loading returns normally after a wrong root. The message procedure is the one place where
    // the failure shows, so it has to be set before the call.
    rows.LoadFromFile(dir.File(QStringLiteral("other.xml")));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], GetToolString(33) + QStringLiteral(":\r\n") + GetToolString(61963) +
                            QStringLiteral("\r\nOther\r\n") +
                            dir.File(QStringLiteral("other.xml")));
    // A document of the right root that the reader refuses names its file too.
    dir.Write(QStringLiteral("wrong.xml"), "<SigmaResourceFile><Wrong/></SigmaResourceFile>");
    rows.LoadFromFile(dir.File(QStringLiteral("wrong.xml")));
    // The messages add up over both loads, so the new one is at index 1.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("\r\n") + dir.File(QStringLiteral("wrong.xml"))))
        << shown[1].toStdString();
}

} // namespace
