// The exchange file: layout, reading rules and errors, origins written and read back, saving
// through a temporary file.

#include "TranslationFixtures.h"

#include "plugins/base/ProgressManager.h"
#include "plugins/translation/core/TranslationsFiler.h"

#include <QBuffer>
#include <QFileInfo>
#include <QProcess>

#include <functional>

using namespace translationtest;

namespace {

// Every position a run reports.
class TRecordingProgress : public IProgressManager {
public:
    // Reporting no abort lets a save given this recorder run to its end, so the count of positions
    // covers the whole save.
    bool GetAborted() const override { return false; }
    void SetAborted(bool) override {}
    void Progress(double AFraction, bool&, const String&) override
    {
        // The three Progress overloads each add one entry, so the size of Positions is the number
        // of calls whichever overload the caller picks.
        Positions.push_back(AFraction);
    }
    void Progress(double AFraction, bool&) override { Positions.push_back(AFraction); }
    void Progress(double AFraction) override { Positions.push_back(AFraction); }
    void ChangeCaption(const String&) override {}
    void SectionsNext() override {}
    void SectionsBegin(double) override {}
    void SectionsEnd() override {}
    std::vector<double> Positions;
};

// Gives the bytes SaveToStream produces for a translation, without a file, a temporary name or the
// check that follows a save to disk. Layout tests compare or search these bytes directly.
QByteArray Written(TTranslation& ATranslation)
{
    QBuffer Buffer;
    Buffer.open(QIODevice::WriteOnly);
    TTranslationsFiler().SaveToStream(ATranslation, Buffer, nullptr);
    return Buffer.data();
}

// Parses AXml into ATranslation through LoadFromStream. Exceptions pass through to the caller,
// which ReadError relies on.
void Read(TTranslation& ATranslation, const QByteArray& AXml)
{
    QBuffer Buffer;
    // The data must be set before the buffer is opened: QBuffer ignores setData while it is open,
    // and the reader would then see an empty stream.
    Buffer.setData(AXml);
    Buffer.open(QIODevice::ReadOnly);
    TTranslationsFiler().LoadFromStream(ATranslation, Buffer, nullptr);
}

// Turns the outcome of a read into a string, so that tables can compare success and failure alike.
// A read that raises nothing gives "(no error)", which the version table uses as its expected
// value.
String ReadError(const QByteArray& AXml)
{
    TTranslation Translation;
    try {
        Read(Translation, AXml);
    } catch (const Exception& E) {
        return E.Message();
    }
    return QStringLiteral("(no error)");
}

// Builds a small exchange file around ABody, with source language 1030 and the given kind. A null
// AFormat leaves the Format element out altogether, which differs from an empty version. ABody
// goes in unescaped, so a caller can pass markup, or break it on purpose.
QByteArray Document(const char* AFormat, const char* AKind, const char* ABody)
{
    QByteArray Xml = "<?xml version=\"1.0\"?><Translations><DocInfo>";
    if (AFormat)
        Xml += QByteArray("<Format Version=\"") + AFormat + "\"/>";
    Xml += QByteArray("<Language LangID=\"1030\"/><Source Filename=\"p.PRO\" Kind=\"") + AKind +
           "\"/></DocInfo>";
    return Xml + ABody + "</Translations>";
}

// xmllint reads the file without complaint.
void ExpectWellFormed(const QString& AFile)
{
    QProcess Lint;
    Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), AFile});
    // Waits without a time limit; a false result means xmllint could not be run. ASSERT_TRUE then
    // leaves this helper but not the test that called it, which goes on after recording the
    // failure.
    ASSERT_TRUE(Lint.waitForFinished(-1));
    EXPECT_EQ(Lint.exitCode(), 0) << Lint.readAllStandardError().toStdString();
}

// One kind of place a text can come from. Name serves both as the text's value and as the label of
// a failed check; Make fills in the origin of a text that already exists.
struct TOriginCase {
    const char* Name;
    std::function<void(TTextOrigin&)> Make;
};

// The order matters: the test that reads every origin back picks cases by position, such as 6 for
// Chapter and 12 for ConnectionText. A case put in the middle shifts those numbers, while one
// added at the end leaves them alone.
const TOriginCase OriginCases[] = {
    {"SymbolTitle",
     [](TTextOrigin& O) {
         O.SetLibtype(QStringLiteral("IEC_K"));
         O.OriginTextType = TOriginTextType::ottSymbolTitle;
     }},
    {"LibtypeText",
     [](TTextOrigin& O) {
         O.SetLibtype(QStringLiteral("IEC_K"));
         O.OriginTextType = TOriginTextType::ottNormal;
         O.KvnTextType = 1;
         O.KvnTextTypeContainer = TTextTypeContainer::tcTexts;
         O.CollectionIndex = 3;
         // The ampersand has to be escaped in the file and restored on reading, or the origin
         // would not compare equal.
         O.CollectionIdent = QStringLiteral("x&y");
     }},
    {"LibtypeFieldName",
     [](TTextOrigin& O) {
         // The same library type as in the two cases before, but in lower case, so names that
         // differ only in case meet in one file.
         O.SetLibtype(QStringLiteral("iec_k"));
         O.OriginTextType = TOriginTextType::ottSymbolDatafieldName;
         O.KvnTextType = 2;
         O.KvnTextTypeContainer = TTextTypeContainer::tcDatafields;
         O.CollectionIndex = 0;
         O.CollectionIdent = QStringLiteral("DatafieldName");
     }},
    {"PageText",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         O.OriginTextType = TOriginTextType::ottNormal;
         O.KvnTextType = 1;
         O.KvnTextTypeContainer = TTextTypeContainer::tcTexts;
         O.CollectionIndex = 2;
     }},
    {"PageData",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         O.OriginTextType = TOriginTextType::ottPageData;
         O.CollectionIndex = 4;
     }},
    {"PageNumber",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("2"), 1, false);
         O.OriginTextType = TOriginTextType::ottPageNumberNotChapter;
     }},
    {"Chapter",
     [](TTextOrigin& O) {
         // The last argument marks the page as a divider, which the test later asks for through
         // IsDivider after the file has been read.
         O.SetPage(QStringLiteral("A"), 2, true);
         O.OriginTextType = TOriginTextType::ottPageNumberChapter;
     }},
    {"PageTitle",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         O.OriginTextType = TOriginTextType::ottPageTitle;
     }},
    {"SymbolName",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         // A symbol lies on a page, so page, symbol and, where there is one, connection are set
         // from the outside in.
         O.SetSymbol(QStringLiteral("-K1"), 5);
         O.OriginTextType = TOriginTextType::ottNormal;
         O.KvnTextType = 3;
         O.KvnTextTypeContainer = TTextTypeContainer::tcSymbolTexts;
         O.CollectionIndex = 0;
     }},
    {"SymbolFieldValue",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         O.SetSymbol(QStringLiteral("-K1"), 5);
         O.OriginTextType = TOriginTextType::ottSymbolDatafieldValue;
         O.KvnTextType = 2;
         O.KvnTextTypeContainer = TTextTypeContainer::tcDatafields;
         O.CollectionIndex = 1;
         O.CollectionIdent = QStringLiteral("DatafieldValue");
     }},
    {"SymbolFieldPretext",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         O.SetSymbol(QStringLiteral("-K1"), 5);
         O.OriginTextType = TOriginTextType::ottNormal;
         O.KvnTextType = 2;
         O.KvnTextTypeContainer = TTextTypeContainer::tcDatafields;
         O.CollectionIndex = 1;
     }},
    {"SignalRefPrefix",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         O.SetSymbol(QStringLiteral("-K1"), 5);
         O.OriginTextType = TOriginTextType::ottSignalRefPrefix;
         O.CollectionIdent = QStringLiteral("Pretext");
     }},
    {"ConnectionText",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         O.SetSymbol(QStringLiteral("-K1"), 5);
         O.SetConnection(QStringLiteral("A1"), 0);
         O.OriginTextType = TOriginTextType::ottNormal;
         O.KvnTextType = 7;
         O.KvnTextTypeContainer = TTextTypeContainer::tcSymbolTexts;
         O.CollectionIndex = 0;
     }},
    {"PageheaderText",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         // Takes the place of SetSymbol here. The reader must restore the special symbol class as
         // well as the name, and the test checks this with a dynamic_cast.
         O.SetPageheaderSymbol(QStringLiteral("HEADER"));
         O.OriginTextType = TOriginTextType::ottNormal;
         O.KvnTextType = 1;
         O.KvnTextTypeContainer = TTextTypeContainer::tcSymbolTexts;
         O.CollectionIndex = 2;
     }},
    {"ProjectData",
     [](TTextOrigin& O) {
         O.OriginTextType = TOriginTextType::ottProjectData;
         O.CollectionIndex = 2;
     }},
    {"ProjectDataDefs",
     [](TTextOrigin& O) {
         O.OriginTextType = TOriginTextType::ottProjectDataDefs;
         O.CollectionIndex = 0;
     }},
    {"PageDataDefs",
     [](TTextOrigin& O) {
         O.OriginTextType = TOriginTextType::ottPageDataDefs;
         O.CollectionIndex = 1;
     }},
    {"ProjectTitle", [](TTextOrigin& O) { O.OriginTextType = TOriginTextType::ottProjectTitle; }},
    {"RefDesDescription",
     [](TTextOrigin& O) {
         O.OriginTextType = TOriginTextType::ottRefDesDescription;
         O.CollectionIdent = QStringLiteral("=A1+B2");
     }},
    // An index of -1 is written as it is and reads back as -1.
    {"SymbolWithoutIndex",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         O.SetSymbol(QStringLiteral("-K2"), -1);
         O.OriginTextType = TOriginTextType::ottNormal;
         O.KvnTextType = 4;
         O.KvnTextTypeContainer = TTextTypeContainer::tcSymbolTexts;
         O.CollectionIndex = 1;
     }},
    {"ConnectionWithoutIndex",
     [](TTextOrigin& O) {
         O.SetPage(QStringLiteral("1"), 0, false);
         O.SetSymbol(QStringLiteral("-K2"), -1);
         O.SetConnection(QStringLiteral("13"), -1);
         O.OriginTextType = TOriginTextType::ottNormal;
         O.KvnTextType = 8;
         O.KvnTextTypeContainer = TTextTypeContainer::tcConnectionTexts;
         O.CollectionIndex = 0;
     }},
};

class ExchangeFileTest : public TTranslationTest {};

} // namespace

// Puts one text per origin case into a single file, saves it, and compares what comes back with
// the original, text by text. All cases share the file, so an origin written into another one's
// element would also show up.
TEST_F(ExchangeFileTest, EveryOriginReadsBackEqual)
{
    TTranslation Translation;
    Translation.SetLanguage(1030);
    Translation.AddLanguages(1031);
    for (const TOriginCase& Case : OriginCases) {
        TProjectText* Text = AddProjectText(Translation, QString::fromLatin1(Case.Name));
        Case.Make(Text->Origin());
    }
    const String File = Dir.File(QStringLiteral("all.kvn-txf"));
    Translation.SaveToFile(File, nullptr);
    // No origin asked Abort or Ignore, the check after saving found nothing.
    EXPECT_FALSE(Log().contains(QStringLiteral("Error saving Origin"))) << Log().toStdString();
    EXPECT_FALSE(Log().contains(QStringLiteral("Data was not saved correctly")));
    ExpectWellFormed(File);

    TTranslation Back;
    Back.LoadFromFile(File, nullptr);
    // Stops the test on a wrong count, because the loop uses the same index for the loaded texts,
    // the original texts and the case table.
    ASSERT_EQ(Back.TextCount(), Translation.TextCount());
    for (int I = 0; I < Back.TextCount(); ++I) {
        // The reader chose the class of this text, so it is checked. The original was made by
        // AddProjectText and can be cast without a test.
        const auto* Read = dynamic_cast<TProjectText*>(Back.GetText(I));
        ASSERT_NE(Read, nullptr);
        const auto* Original = static_cast<TProjectText*>(Translation.GetText(I));
        EXPECT_TRUE(Read->Origin().Equal(Original->Origin())) << OriginCases[I].Name;
        EXPECT_EQ(Read->Value(), Original->Value());
        // Loading fills in values through the same objects an editor would change, yet a text with
        // neither translation nor description must not come back as modified.
        EXPECT_FALSE(Read->Modified());
    }
    const auto Origin = [&](int I) -> const TTextOrigin& {
        return static_cast<TProjectText*>(Back.GetText(I))->Origin();
    };
    // Position 6 is the Chapter case. Its divider flag is checked apart from the origin type,
    // since the two are separate pieces of the origin.
    EXPECT_EQ(Origin(6).OriginTextType, TOriginTextType::ottPageNumberChapter);
    EXPECT_TRUE(Origin(6).Page()->IsDivider());
    // The ConnectionText case was saved with tcSymbolTexts but comes back with tcUnknown, while
    // Equal above still holds for it. The container of a connection's text is therefore not
    // something to rely on after loading.
    EXPECT_EQ(Origin(12).KvnTextTypeContainer, TTextTypeContainer::tcUnknown);
    EXPECT_EQ(Origin(19).Symbol()->SymbolIndex(), -1);
    EXPECT_NE(dynamic_cast<const TProjectOriginPageheaderSymbol*>(Origin(13).Symbol()), nullptr);
}

// Pins the exact text of the file, first for a translation without texts and then for two texts
// that reach the awkward spots: blank values, line ends, markup characters, an unnamed language
// and an empty translation.
TEST_F(ExchangeFileTest, LayoutOfTextsAndHeader)
{
    TTranslation Empty;
    Empty.SetLanguage(1030);
    Empty.SetProjectFilename(QStringLiteral("/p/Motor & pump.PRO"));
    const QByteArray EmptyXml = Written(Empty);
    // The whole document is compared, so this also shows that Texts and ProjectStructure are left
    // out when there are no texts. The language name is asked from LangIDToName instead of being
    // spelled out, and std::string makes a mismatch readable in the test output.
    EXPECT_EQ(
        EmptyXml.toStdString(),
        (QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Translations><DocInfo>"
                    "<Format Version=\"1.0.0.2\"/><Language LangID=\"1030\" LanguageString=\"") +
         LangIDToName(1030, 2).toUtf8() +
         "\"/><ToLanguages/><Source Filename=\"/p/Motor &amp; pump.PRO\" Kind=\"Project\"/>"
         "</DocInfo></Translations>\n")
            .toStdString());
    TTranslation EmptyBack;
    Read(EmptyBack, EmptyXml);
    EXPECT_EQ(EmptyBack.TextCount(), 0);
    EXPECT_EQ(EmptyBack.ProjectFilename(), QStringLiteral("/p/Motor & pump.PRO"));

    TTranslation Translation;
    Translation.SetLanguage(1030);
    Translation.AddLanguages(1031);
    // No name is known for 4711. The header then carries the placeholder <unknown>, whose angle
    // brackets must be escaped inside the attribute, and the number itself survives reading.
    Translation.AddLanguages(4711);
    TProjectText* Blank = AddProjectText(Translation, QString());
    Blank->Origin().OriginTextType = TOriginTextType::ottProjectTitle;
    TProjectText* Only = AddProjectText(Translation, QStringLiteral("a\r\nb <c>"));
    Only->Origin().OriginTextType = TOriginTextType::ottProjectData;
    // An empty translation is still an entry: it is written as an empty Value element and counts
    // as one translation after reading.
    Only->Translations().SetItem(1031, QString(), true);
    Only->SetDescription(QStringLiteral("note"));
    const QByteArray Xml = Written(Translation);
    EXPECT_TRUE(Xml.contains("<ToLanguages><Language LangID=\"1031\" LanguageString=\""));
    EXPECT_TRUE(Xml.contains(
        "<Language LangID=\"4711\" LanguageString=\"&lt;unknown&gt;\"/></ToLanguages>"));
    // The carriage return is written as &#13; because an XML parser turns a plain CR LF into LF.
    // Written raw, "a\r\nb" would come back as "a\nb".
    EXPECT_TRUE(Xml.contains(
        "<Texts><Text ID=\"0\"><Value/></Text><Text ID=\"1\"><Value>a&#13;\nb &lt;c&gt;</Value>"
        "<Description>note</Description><Translations><Translation LangID=\"1031\"><Value/>"
        "</Translation></Translations></Text></Texts>"))
        << Xml.toStdString();
    // CollectionIndex was not set on the second text, so its leaf carries -1. The leaves refer to
    // the texts by ID and do not repeat their values.
    EXPECT_TRUE(
        Xml.contains("<ProjectStructure><Drawing><Title><Text ID=\"0\"/></Title><ProjectData>"
                     "<Text Index=\"-1\" ID=\"1\"/></ProjectData></Drawing></ProjectStructure>"))
        << Xml.toStdString();

    // A control character XML cannot carry is left out rather than spoil the file.
    Blank->SetValue(QStringLiteral("bell\x07"), true);
    TTranslation WithBell;
    Read(WithBell, Written(Translation));
    EXPECT_EQ(WithBell.GetText(0)->Value(), QStringLiteral("bell"));

    // Xml was taken before the bell was added to the first text, so this reads the earlier state,
    // with a blank text 0.
    TTranslation Back;
    Read(Back, Xml);
    ASSERT_EQ(Back.TextCount(), 2);
    EXPECT_EQ(Back.GetText(1)->Value(), QStringLiteral("a\r\nb <c>"));
    EXPECT_EQ(Back.GetText(1)->Translations().Count(), 1);
    // Nothing in the XML above marks a text as modified. Text 1 has a description and a
    // translation and comes back modified; text 0 has neither and does not.
    EXPECT_TRUE(Back.GetText(1)->Modified());
    EXPECT_FALSE(Back.GetText(0)->Modified());
    EXPECT_EQ(Back.ToLanguages().ToArray(), (TLangIDArray{1031, 4711}));
    // Loaded texts must point to the list inside this translation, not to some list used while
    // reading.
    EXPECT_EQ(Back.GetText(0)->Owner(), &Back.Texts());
}

// Origins that name the same page or symbol must end up under one element, while each page data
// text gets a PageData element of its own.
TEST_F(ExchangeFileTest, PagesAndSymbolsAreSharedPageDataIsNot)
{
    TTranslation Translation;
    // Data and symbol texts take turns, giving IDs 0 and 2 to the data and 1 and 3 to the symbols.
    // Sharing therefore has to work even when the texts of one symbol do not follow each other.
    for (int I = 0; I < 2; ++I) {
        TProjectText* Data = AddProjectText(Translation, QStringLiteral("data"));
        Data->Origin().SetPage(QStringLiteral("1"), 0, false);
        Data->Origin().OriginTextType = TOriginTextType::ottPageData;
        Data->Origin().CollectionIndex = I;
        TProjectText* Symbol = AddProjectText(Translation, QStringLiteral("sym"));
        Symbol->Origin().SetPage(QStringLiteral("1"), 0, false);
        // The second round spells the symbol in lower case. It still joins the first one's
        // element, which keeps the spelling -K1 that came first.
        Symbol->Origin().SetSymbol(I ? QStringLiteral("-k1") : QStringLiteral("-K1"), 3);
        Symbol->Origin().OriginTextType = TOriginTextType::ottNormal;
        Symbol->Origin().KvnTextType = 5;
        Symbol->Origin().KvnTextTypeContainer = TTextTypeContainer::tcSymbolTexts;
        Symbol->Origin().CollectionIndex = I;
    }
    const QByteArray Xml = Written(Translation);
    // The blank after the tag name matters: without it the count would also take in Pages and
    // PageData, and for symbols likewise Symbols and SymbolTexts.
    EXPECT_EQ(Xml.count("<Page "), 1);
    EXPECT_EQ(Xml.count("<PageData>"), 2);
    EXPECT_EQ(Xml.count("<Symbol "), 1);
    EXPECT_TRUE(Xml.contains(
        "<Symbols><Symbol Name=\"-K1\" Index=\"3\"><SymbolTexts><Text ID=\"1\" Index=\"0\" "
        "TextType=\"s.article\"/><Text ID=\"3\" Index=\"1\" TextType=\"s.article\"/>"))
        << Xml.toStdString();
}

TEST_F(ExchangeFileTest, ReadingRulesAndErrors)
{
    // A text with no leaf in a project structure. A project file needs a leaf for every text, so
    // this fails there, while the same body is complete as a dictionary.
    const char* Leafless = "<Texts><Text ID=\"7\"><Value>x</Value></Text></Texts>";
    EXPECT_EQ(ReadError(Document("1.0.0.2", "Project", Leafless)),
              QStringLiteral("Cannot find text with id=7"));
    // An ID that is not a number is read as -1, and the text then fails for want of a leaf with
    // that ID, not with a number error.
    EXPECT_EQ(ReadError(Document("1.0.0.2", "Project", "<Texts><Text ID=\"x\"/></Texts>")),
              QStringLiteral("Cannot find text with id=-1"));
    EXPECT_EQ(ReadError(Document("1.0.0.2", "Other", Leafless)), QStringLiteral("wrong kind"));

    TTranslation Dictionary;
    // The kind is written in lower case here and is still accepted. It decides the class of the
    // texts: dictionary texts have no origin, so the missing leaf does no harm.
    Read(Dictionary, Document("1.0.0.2", "dictionary", Leafless));
    EXPECT_TRUE(Dictionary.IsTextsLoadedFromDictionaryTXF());
    ASSERT_EQ(Dictionary.TextCount(), 1);
    EXPECT_NE(dynamic_cast<TDicText*>(Dictionary.GetText(0)), nullptr);
    EXPECT_EQ(Dictionary.Language(), 1030);

    // The message is taken from the filer itself, so the table checks which error is raised and
    // not its wording.
    const String Newer = TTranslationsFiler().SIncompatibleFileVersion;
    const String Beta =
        QStringLiteral("This file was made by an early beta version. The file cannot be loaded");
    const struct {
        const char* Version;
        String Error;
    } Versions[] = {{"1.0.0.9", QStringLiteral("(no error)")},
                    {"1.0", QStringLiteral("(no error)")},
                    {"2.0.0.0", Newer},
                    {"1.1.0.0", Newer},
                    {"0.9.0.0", Beta},
                    {nullptr, Beta}};
    // The body is empty and the kind is valid, so the version alone decides the outcome.
    for (const auto& V : Versions)
        EXPECT_EQ(ReadError(Document(V.Version, "Dictionary", "")), V.Error)
            << (V.Version ? V.Version : "none");

    EXPECT_EQ(
        ReadError(
            "<?xml version=\"1.0\"?><Translations><DocInfo><Format Version=\"1.0.0.2\"/></DocInfo>"
            "</Translations>"),
        QStringLiteral("'Source' tag missing"));

    // Two texts with one ID take the first leaf of that ID.
    TTranslation Twins;
    // The Title leaf comes first, so both texts get the project title as origin, and the
    // ProjectData leaf with the same ID goes unused.
    Read(Twins, Document("1.0.0.2", "Project",
                         "<Texts><Text ID=\"5\"><Value>a</Value></Text><Text "
                         "ID=\"5\"><Value>b</Value></Text></Texts>"
                         "<ProjectStructure><Drawing><Title><Text ID=\"5\"/></Title>"
                         "<ProjectData><Text Index=\"1\" "
                         "ID=\"5\"/></ProjectData></Drawing></ProjectStructure>"));
    ASSERT_EQ(Twins.TextCount(), 2);
    for (int I = 0; I < 2; ++I)
        EXPECT_EQ(static_cast<TProjectText*>(Twins.GetText(I))->Origin().OriginTextType,
                  TOriginTextType::ottProjectTitle);
}

TEST_F(ExchangeFileTest, DamagedFileNamesFileLineAndColumn)
{
    const String File = Dir.File(QStringLiteral("bad.kvn-txf"));
    Dir.Write(QStringLiteral("bad.kvn-txf"),
              "<?xml version=\"1.0\"?>\n<Translations>\n  <DocInfo></Doc>\n");
    TTranslation Translation;
    try {
        Translation.LoadFromFile(File, nullptr);
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_TRUE(
            E.Message().startsWith(QStringLiteral("Error in file format (XML error) in \"") + File +
                                   QStringLiteral("\", line 3, column ")))
            << E.Message().toStdString();
    }
    // Nested without end: refused, not followed down.
    Dir.Write(QStringLiteral("deep.kvn-txf"),
              QByteArray("<Translations>") + QByteArray("<a>").repeated(100000));
    // The 100000 open tags are far beyond the limit of 256 levels. Following them by recursion
    // could use up the stack, so the reader has to give up early with an ordinary exception.
    try {
        Translation.LoadFromFile(Dir.File(QStringLiteral("deep.kvn-txf")), nullptr);
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_TRUE(E.Message().contains(QStringLiteral("nested more than 256 levels")))
            << E.Message().toStdString();
    }
    // The editor's route passes the parser's own words.
    TTranslationsFiler Editor;
    Editor.SetRenameParseErrors(false);
    EXPECT_THROW(Editor.LoadFromFile(Translation, File, nullptr), Exception);
}

TEST_F(ExchangeFileTest, Utf16FileReadsTheSameTexts)
{
    // The declaration has to name UTF-16 too, since a declared encoding that disagrees with the
    // bytes is an error in XML.
    const QString Xml =
        QString::fromUtf8(Document("1.0.0.2", "Dictionary",
                                   "<Texts><Text ID=\"0\"><Value>Motorværn</Value><Translations>"
                                   "<Translation LangID=\"1031\"><Value>Motorschutz</Value>"
                                   "</Translation></Translations></Text></Texts>"))
            .replace(QStringLiteral("version=\"1.0\""),
                     QStringLiteral("version=\"1.0\" encoding=\"UTF-16\""));
    // FF FE is the byte order mark for low byte first. utf16() hands out units in the machine's
    // own order, so mark and data agree on a little-endian machine. Each unit takes two bytes,
    // hence the doubled size.
    QByteArray Utf16("\xFF\xFE");
    Utf16.append(reinterpret_cast<const char*>(Xml.utf16()), Xml.size() * 2);
    TTranslation Translation;
    Read(Translation, Utf16);
    ASSERT_EQ(Translation.TextCount(), 1);
    EXPECT_EQ(Translation.GetText(0)->Value(), QStringLiteral("Motorværn"));
    EXPECT_EQ(Translation.GetText(0)->Translations().GetItem(1031), QStringLiteral("Motorschutz"));
}

// Follows one target file through two failed saves and two good ones. After each failure the
// target must still read "old", and a neighbour that happens to bear the usual temporary name must
// be left alone.
TEST_F(ExchangeFileTest, SavingGoesThroughATemporaryFileBesideTheTarget)
{
    const String File = Dir.File(QStringLiteral("x.kvn-txf"));
    Dir.Write(QStringLiteral("x.kvn-txf"), "old");
    // Takes the first choice of temporary name, the target with one tilde. The filer has to move
    // on to two tildes instead of overwriting a file it did not make.
    Dir.Write(QStringLiteral("x.kvn-txf~"), "someone else's");
    EXPECT_EQ(TTranslationsFiler::TemporaryFileName(File), File + QStringLiteral("~~"));

    // A text whose origin has no place in the file ends the save: the old file stays.
    TTranslation Broken;
    AddProjectText(Broken, QStringLiteral("x"))->Origin().OriginTextType =
        TOriginTextType::ottNormal;
    try {
        Broken.SaveToFile(File, nullptr);
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Error saving origin, TextID=0"));
    }
    EXPECT_EQ(Dir.Read(QStringLiteral("x.kvn-txf")), QByteArray("old"));
    // The failed save must also clear away the temporary file it had begun.
    EXPECT_FALSE(QFileInfo::exists(File + QStringLiteral("~~")));

    // An origin that would not read back equal asks Abort or Ignore; batch mode answers Abort.
    TTranslation Unequal;
    TProjectText* Text = AddProjectText(Unequal, QStringLiteral("x"));
    Text->Origin().OriginTextType = TOriginTextType::ottProjectData;
    // Project data is stored by index, so this ident has nowhere to go in the file and would be
    // lost. That loss is what makes the origin unequal.
    Text->Origin().CollectionIdent = QStringLiteral("not carried");
    EXPECT_THROW(Unequal.SaveToFile(File, nullptr), Exception);
    EXPECT_TRUE(Log().contains(QStringLiteral("Error saving Origin, TextID 0")));
    EXPECT_EQ(Dir.Read(QStringLiteral("x.kvn-txf")), QByteArray("old"));

    TTranslation Good;
    AddProjectText(Good, QStringLiteral("fine"))->Origin().OriginTextType =
        TOriginTextType::ottProjectTitle;
    TRecordingProgress Progress;
    Good.SaveToFile(File, &Progress);
    // The neighbour still holds its own content after a save that went through, and the file with
    // two tildes has become the target or is gone.
    EXPECT_EQ(Dir.Read(QStringLiteral("x.kvn-txf~")), QByteArray("someone else's"));
    EXPECT_FALSE(QFileInfo::exists(File + QStringLiteral("~~")));
    ExpectWellFormed(File);
    // Written (one position), read back once for the check (one), compared (one).
    EXPECT_EQ(Progress.Positions.size(), 3u);

    TTranslation Back;
    Back.LoadFromFile(File, nullptr);
    ASSERT_EQ(Back.TextCount(), 1);
    EXPECT_EQ(Back.GetText(0)->Value(), QStringLiteral("fine"));

    // Dictionary texts are not read back.
    Back.SetIsTextsLoadedFromDictionaryTXF(true);
    TRecordingProgress DictionaryProgress;
    Back.SaveToFile(File, &DictionaryProgress);
    EXPECT_EQ(DictionaryProgress.Positions.size(), 1u);
    EXPECT_TRUE(Dir.Read(QStringLiteral("x.kvn-txf")).contains("<Source Kind=\"Dictionary\""));
}

TEST_F(ExchangeFileTest, XmlNames)
{
    // A character that cannot stand in the name becomes an underscore and four hex digits: the
    // blank, 0x20, gives _0020 and the hyphen, 0x2D, gives _002D.
    EXPECT_EQ(TTranslationsXML::GetXMLName(QStringLiteral("A b-1")),
              QStringLiteral("A_0020b_002D1"));
    // Exactly four digits belong to each escape. The b after _0020 is itself a hex digit, so a
    // reader that took as many as it could would swallow it.
    EXPECT_EQ(TTranslationsXML::GetNameFromXMLName(QStringLiteral("A_0020b_002D1")),
              QStringLiteral("A b-1"));
    // An escape whose four characters are not hex digits becomes a single question mark, and
    // reading goes on behind it with the y.
    EXPECT_EQ(TTranslationsXML::GetNameFromXMLName(QStringLiteral("x_zz00y")),
              QStringLiteral("x?y"));
}

TEST_F(ExchangeFileTest, AFileThatReadsBackOtherwiseIsReportedNotRaised)
{
    // The bell cannot be written: the text reads back without it, and the check says so.
    TTranslation Translation;
    AddProjectText(Translation, QStringLiteral("bell\x07"))->Origin().OriginTextType =
        TOriginTextType::ottProjectTitle;
    const String File = Dir.File(QStringLiteral("bell.kvn-txf"));
    // A value that differs is found after the file has been written, so the save logs it, raises
    // nothing and leaves the file in place. An unequal origin, by contrast, ends the save in batch
    // mode.
    Translation.SaveToFile(File, nullptr);
    EXPECT_TRUE(Log().contains(QStringLiteral("Data was not saved correctly")))
        << Log().toStdString();
    EXPECT_TRUE(QFileInfo::exists(File));
}

namespace {

// Puts an origin into one line for comparison. The raw numbers are added to the readable path so
// that two origins with the same path but another type, container or index still differ. An origin
// without a page counts as not being a divider.
String Described(const TTextOrigin& AOrigin)
{
    return AOrigin.ToStringLC(QStringLiteral("/")) +
           QStringLiteral(" %1 %2 %3 %4 %5 %6")
               .arg(int(AOrigin.OriginTextType))
               .arg(AOrigin.KvnTextType)
               .arg(int(AOrigin.KvnTextTypeContainer))
               .arg(AOrigin.CollectionIndex)
               .arg(AOrigin.CollectionIdent)
               .arg(AOrigin.Page() && AOrigin.Page()->IsDivider());
}

// What a file reads back as: the error of loading it, or every text's value and origin.
String LoadedAsTree(const String& AFile)
{
    TTranslation Back;
    try {
        Back.LoadFromFile(AFile, nullptr);
    } catch (const Exception& E) {
        return QStringLiteral("error: ") + E.Message();
    }
    String Result;
    for (int I = 0; I < Back.TextCount(); ++I) {
        const auto* Project = dynamic_cast<const TProjectText*>(Back.GetText(I));
        Result += Back.GetText(I)->Value() + u'|' +
                  (Project ? Described(Project->Origin()) : QStringLiteral("-")) + u'\n';
    }
    return Result;
}

// The counterpart of LoadedAsTree for ReadBack, the route that fills a TReadBackTexts instead of a
// translation. Errors become strings in the same form, so a failure must match in its message as
// well. A null origin stands for a text without one.
String ReadBackAsStream(const String& AFile)
{
    TReadBackTexts Back;
    try {
        TTranslationsFiler().ReadBack(AFile, Back, nullptr);
    } catch (const Exception& E) {
        return QStringLiteral("error: ") + E.Message();
    }
    String Result;
    for (int I = 0; I < Back.Count(); ++I)
        Result += Back.Value(I) + u'|' +
                  (Back.Origin(I) ? Described(*Back.Origin(I)) : QStringLiteral("-")) + u'\n';
    return Result;
}

} // namespace

TEST_F(ExchangeFileTest, WrittenFileIsTheElementTreeWrittenWhole)
{
    // The structure's leaves are serialised as they are made; the file is what writing the whole
    // tree gives, byte for byte.
    TTranslation Translation;
    Translation.SetLanguage(1030);
    Translation.AddLanguages(1031);
    // The second round repeats every origin, so its leaves land in pages and symbols that the
    // first round has already made, and not just in fresh elements.
    for (int Round = 0; Round < 2; ++Round)
        for (const TOriginCase& Case : OriginCases) {
            // The value holds the characters that need escaping, together with a CR LF, so the
            // comparison also covers how both ways of writing escape them.
            TProjectText* Text = AddProjectText(Translation, QString::fromLatin1(Case.Name) +
                                                                 QStringLiteral(" <&\"\r\n>"));
            Case.Make(Text->Origin());
            Text->Translations().SetItem(1031, QStringLiteral("ü %1").arg(Round), true);
        }
    const QByteArray Xml = Written(Translation);
    QBuffer Buffer;
    Buffer.setData(Xml);
    Buffer.open(QIODevice::ReadOnly);
    TXmlParseError Error;
    // ParseXml gives a null tree on an error, and the assertion stops the test before the tree is
    // used.
    const std::unique_ptr<TXmlElement> Tree = ParseXml(Buffer, Error);
    ASSERT_TRUE(Tree) << Error.Message.toStdString();
    QBuffer Whole;
    Whole.open(QIODevice::WriteOnly);
    WriteXml(*Tree, Whole);
    // If the two ways of writing differed in escaping, order of attributes or empty elements, the
    // strings would part here.
    EXPECT_EQ(Whole.data().toStdString(), Xml.toStdString());
    EXPECT_EQ(Xml.count("<Text ID=\"0\""), 2); // the text and its leaf
}

// Runs each document through both readers and demands the same result, errors included. A change
// to the rules of one reader has to be made in the other too, or a case here fails.
TEST_F(ExchangeFileTest, ReadBackAsAStreamGivesWhatLoadingGives)
{
    // The texts carry several traps. The first Value has a child element, whose content is left
    // out, so the value is "ac"; a second Value, an unknown element and a second Texts block
    // follow. Text 1 has no Value and reads as empty.
    const auto Body = [](const char* AStructure) {
        return QByteArray("<Texts><Text ID=\"0\"><Value>a<b>x</b>c</Value><Value>no</Value>"
                          "<Translations><Translation LangID=\"1031\"><Value>t</Value>"
                          "</Translation></Translations></Text><Other/><Text ID=\"1\"/></Texts>"
                          "<Texts><Text ID=\"0\"><Value>ignored</Value></Text></Texts>") +
               AStructure;
    };
    // Both texts have two leaves, and text 1 has its second one in another ProjectStructure. The
    // readers must agree on which leaf counts, and on a leaf without a TextType.
    const char* Good = "<ProjectStructure><Drawing><Title><Text ID=\"0\"/></Title><Pages><Page "
                       "Index=\"2\" Name=\"7\"><Texts><Text ID=\"1\" Index=\"4\" "
                       "TextType=\"s.article\"/><Text ID=\"0\" Index=\"5\"/></Texts></Page></Pages>"
                       "</Drawing></ProjectStructure><ProjectStructure><Drawing><Title><Text "
                       "ID=\"1\"/></Title></Drawing></ProjectStructure>";
    // The body is empty because the replacement acts on every closing Translations tag, and the
    // body used by the other cases has one inside a text. 300 levels are enough to pass the limit
    // of 256.
    QByteArray Deep = Document("1.0.0.2", "Project", "");
    Deep.replace("</Translations>", QByteArray("<a>").repeated(300) + "</Translations>");
    // The cases fall into three groups: valid files, files that raise an error partway, and files
    // where finding the structure is tricky, as when its name stands in a comment, inside the
    // texts or ahead of them. The page name in byte E9 is valid only under the declared
    // ISO-8859-1.
    const struct {
        const char* Name;
        QByteArray Xml;
        // How the result starts.
        const char* Starts;
    } Cases[] = {
        {"good", Document("1.0.0.2", "Project", Body(Good)), "ac|"},
        {"dictionary", Document("1.0.0.2", "Dictionary", Body("")), "ac|-\n|-"},
        {"unknown kind", Document("1.0.0.2", "Other", Body(Good)), "error: wrong kind"},
        {"unknown kind, no texts", Document("1.0.0.2", "Other", ""), ""},
        {"no leaf", Document("1.0.0.2", "Project", Body("<ProjectStructure/>")),
         "error: Cannot find text with id=0"},
        {"leaf index not a number",
         Document("1.0.0.2", "Project",
                  Body("<ProjectStructure><Drawing><ProjectData><Text Index=\"x\" ID=\"0\"/>"
                       "</ProjectData><Title><Text ID=\"1\"/></Title></Drawing>"
                       "</ProjectStructure>")),
         "error: 'x'"},
        {"translation language not a number",
         Document("1.0.0.2", "Project",
                  QByteArray(Body(Good)).replace("LangID=\"1031\"", "LangID=\"de\"")),
         "error: 'de'"},
        {"newer version", Document("2.0.0.0", "Project", Body(Good)),
         "error: This file is made in a newer"},
        {"no source",
         "<?xml version=\"1.0\"?><Translations><DocInfo><Format Version=\"1.0.0.2\"/></DocInfo>"
         "</Translations>",
         "error: 'Source' tag missing"},
        {"source language not a number",
         QByteArray(Document("1.0.0.2", "Project", Body(Good))).replace("1030", "da"),
         "error: 'da'"},
        {"cut short", Document("1.0.0.2", "Project", Body(Good)).left(200),
         "error: Error in file format"},
        {"nested too deep", Deep, "error: Error in file format"},
        {"no root", "<?xml version=\"1.0\"?>", "error: Error in file format"},
        // The structure is read beside the texts: what comes before it must not change that.
        {"the structure named in a comment first",
         Document("1.0.0.2", "Project", "<!--<ProjectStructure>-->" + Body(Good)), "ac|"},
        {"a structure inside the texts",
         Document("1.0.0.2", "Project",
                  QByteArray(Body(Good))
                      .replace("<Other/>", "<ProjectStructure><Drawing><Title>"
                                           "<Text ID=\"1\"/></Title></Drawing>"
                                           "</ProjectStructure>")),
         "ac|"},
        {"the structure ahead of the texts",
         Document("1.0.0.2", "Project", QByteArray(Good) + Body("")), "ac|"},
        {"a root attribute holding >",
         QByteArray(Document("1.0.0.2", "Project", Body(Good)))
             .replace("<Translations>", "<Translations a=\"x>y\" b='>'>"),
         "ac|"},
        {"a page name in a declared encoding",
         QByteArray(Document("1.0.0.2", "Project", Body(Good)))
             .replace("<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")
             .replace("Name=\"7\"", "Name=\"\xe9\""),
         "ac|"},
    };
    // Agreement alone would also pass if both readers failed in the same wrong way, so the start
    // of the tree's result is checked as well. An empty Starts checks nothing beyond the
    // agreement.
    for (const auto& Case : Cases) {
        const String File = Dir.File(QStringLiteral("case.kvn-txf"));
        Dir.Write(QStringLiteral("case.kvn-txf"), Case.Xml);
        const String Expected = LoadedAsTree(File);
        EXPECT_EQ(ReadBackAsStream(File), Expected) << Case.Name;
        const String Starts = QString::fromLatin1(Case.Starts);
        EXPECT_EQ(Expected.left(Starts.size()), Starts) << Case.Name;
    }
    // A file that does not exist must give the same result by both routes, down to the message.
    EXPECT_EQ(ReadBackAsStream(Dir.File(QStringLiteral("missing.kvn-txf"))),
              LoadedAsTree(Dir.File(QStringLiteral("missing.kvn-txf"))));
}
