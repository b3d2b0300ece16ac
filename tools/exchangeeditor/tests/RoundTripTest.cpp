// A file written by the exchange-file writer from texts of every origin kind is opened in the
// window, edited, saved and read back equal but for the edits; xmllint reads what was saved.

#include "EditorFixture.h"

#include <QProcess>

using namespace exchangeeditortest;

namespace {

// The parts of each kind of origin an exchange file holds (the page's name, function, article
// and type and the project's description have no place in it).
struct TOriginParts {
    TOriginTextType Kind;
    bool Page = false;
    bool Symbol = false;
    bool Connection = false;
    bool Libtype = false;
    int KvnTextType = 0;
    TTextTypeContainer Container = TTextTypeContainer::tcUnknown;
    bool Indexed = false;
    const char* Ident = nullptr;
};

using K = TOriginTextType;
using C = TTextTypeContainer;
const TOriginParts Kinds[] = {
    {K::ottNormal, true, false, false, false, 1, C::tcTexts, true},
    {K::ottNormal, true, true, false, false, 3, C::tcSymbolTexts, true},
    {K::ottNormal, true, true, true, false, 7, C::tcSymbolTexts, true},
    {K::ottNormal, false, false, false, true, 1, C::tcTexts, true, "x&y"},
    {K::ottProjectData, false, false, false, false, 0, C::tcUnknown, true},
    {K::ottProjectDataDefs, false, false, false, false, 0, C::tcUnknown, true},
    {K::ottPageData, true, false, false, false, 0, C::tcUnknown, true},
    {K::ottPageDataDefs, false, false, false, false, 0, C::tcUnknown, true},
    {K::ottSymbolTitle, false, false, false, true},
    {K::ottPageNumberNotChapter, true},
    {K::ottPageNumberChapter, true},
    {K::ottPageTitle, true},
    {K::ottProjectTitle},
    {K::ottSymbolDatafieldValue, true, true, false, false, 2, C::tcDatafields, true,
     "DatafieldValue"},
    {K::ottSymbolDatafieldName, false, false, false, true, 2, C::tcDatafields, true,
     "DatafieldName"},
    {K::ottRefDesDescription, false, false, false, false, 0, C::tcUnknown, false, "=A1+B2"},
    {K::ottSignalRefPrefix, true, true, false, false, 0, C::tcUnknown, false, "Pretext"},
};

} // namespace

TEST_F(EditorTest, AFileOfEveryOriginKindIsEditedSavedAndReadBackEqual)
{
    TTranslation Written;
    Written.SetLanguage(1033);
    Written.AddLanguages(1031);
    Written.AddLanguages(1030);
    int Index = 0;
    for (const TOriginParts& Parts : Kinds) {
        TProjectText* Text = AddProjectText(Written, QStringLiteral("Text %1").arg(Index));
        TTextOrigin& O = Text->Origin();
        O.OriginTextType = Parts.Kind;
        O.KvnTextType = Parts.KvnTextType;
        O.KvnTextTypeContainer = Parts.Container;
        if (Parts.Indexed)
            O.CollectionIndex = Index;
        if (Parts.Ident)
            O.CollectionIdent = QLatin1String(Parts.Ident);
        // A chapter is a divider page of its own.
        if (Parts.Kind == K::ottPageNumberChapter)
            O.SetPage(QStringLiteral("A"), 5, true);
        else if (Parts.Page)
            O.SetPage(QStringLiteral("%1").arg(Index % 3 + 1), Index % 3, false);
        if (Parts.Symbol)
            O.SetSymbol(QStringLiteral("-K%1").arg(Index), Index);
        if (Parts.Connection)
            O.SetConnection(QStringLiteral("A1"), 0);
        if (Parts.Libtype)
            O.SetLibtype(QStringLiteral("IEC_K"));
        Text->Translations().SetItem(1031, QStringLiteral("Text de %1").arg(Index));
        ++Index;
    }
    const String File = Dir.File(QStringLiteral("kinds.kvn-txf"));
    Written.SaveToFile(File, nullptr);

    TFormExchangeFile& W = MakeForm();
    W.Open(File);
    ASSERT_NE(W.ActiveDocument(), nullptr);
    EditCell(RowOf(QStringLiteral("Text 3")), 1030, QStringLiteral("Tekst 3"));
    EditCell(RowOf(QStringLiteral("Text 8")), 1031, QStringLiteral("Neu 8"));
    W.SaveWithBackup();
    EXPECT_TRUE(Asked.empty());
    QProcess Lint;
    Lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), File});
    ASSERT_TRUE(Lint.waitForFinished(-1));
    EXPECT_EQ(Lint.exitCode(), 0) << Lint.readAllStandardError().toStdString();

    TTranslation Back;
    Back.LoadFromFile(File, nullptr);
    EXPECT_EQ(Back.Language(), 1033);
    EXPECT_EQ(Back.ToLanguages().ToArray(), Written.ToLanguages().ToArray());
    ASSERT_EQ(Back.TextCount(), Written.TextCount());
    for (int I = 0; I < Back.TextCount(); ++I) {
        const auto* Read = static_cast<TProjectText*>(Back.GetText(I));
        const auto* Original = static_cast<TProjectText*>(Written.GetText(I));
        EXPECT_EQ(Read->Value(), Original->Value());
        EXPECT_TRUE(Read->Origin().Equal(Original->Origin())) << I;
        EXPECT_EQ(Read->Translations().GetItem(1031),
                  I == 8 ? QStringLiteral("Neu 8") : Original->Translations().GetItem(1031))
            << I;
        EXPECT_EQ(Read->Translations().GetItem(1030), I == 3 ? QStringLiteral("Tekst 3") : String())
            << I;
    }
}
