// Project texts, their origins and the translation document.

#include "TranslationFixtures.h"

using namespace translationtest;

namespace {

class ProjectTextTest : public TTranslationTest {};

void SymbolOrigin(TTextOrigin& AOrigin, const String& ASymbol, int AIndex)
{
    AOrigin.SetPage(QStringLiteral("1"), 0, false);
    AOrigin.SetSymbol(ASymbol, AIndex);
    AOrigin.OriginTextType = TOriginTextType::ottNormal;
    AOrigin.KvnTextType = 6;
    AOrigin.KvnTextTypeContainer = TTextTypeContainer::tcSymbolTexts;
}

// A link over a plain value, as the project walk's links are over the program.
class TValueLink : public TKvnTextLink {
public:
    String Value() const override { return FValue; }
    void SetValue(const String& AValue) override
    {
        FValue = AValue;
        ++Writes;
    }
    String FValue;
    int Writes = 0;
};

} // namespace

TEST_F(ProjectTextTest, MatchingTextsNeedTheirOrigin)
{
    TProjectTexts Texts;
    TProjectText* First = Texts.Add();
    First->SetValue(QStringLiteral("Motor"), true);
    SymbolOrigin(First->Origin(), QStringLiteral("-M1"), 0);
    TProjectText* Second = Texts.Add();
    Second->SetValue(QStringLiteral("Motor"), true);
    SymbolOrigin(Second->Origin(), QStringLiteral("-M2"), 1);
    EXPECT_EQ(Texts.Count(), 2);

    TProjectText Probe;
    Probe.SetValue(QStringLiteral("MOTOR"), true);
    SymbolOrigin(Probe.Origin(), QStringLiteral("-m2"), 1);
    EXPECT_EQ(Texts.FindMatchingText(Probe), Second);
    Probe.Origin().CollectionIdent = QStringLiteral("other");
    EXPECT_EQ(Texts.FindMatchingText(Probe), nullptr);

    // A page-header symbol equals only a page-header symbol.
    TTextOrigin Header, Symbol;
    Header.SetPageheaderSymbol(QStringLiteral("HDR"));
    Symbol.SetSymbol(QStringLiteral("HDR"), 0);
    EXPECT_FALSE(Header.Equal(Symbol));
    TTextOrigin Header2 = Header;
    EXPECT_TRUE(Header.Equal(Header2));
}

TEST_F(ProjectTextTest, OriginTextsForTheUser)
{
    TTextOrigin Bare;
    Bare.OriginTextType = TOriginTextType::ottProjectTitle;
    EXPECT_EQ(Bare.ToStringLC(QStringLiteral(", ")), String());
    EXPECT_EQ(Bare.TextTypeStringLC(), GetKvnString(32) + u' ' + GetKvnString(176));
    EXPECT_EQ(Bare.TextTypeString2(), String());
    // Kinds named by menu texts show without their hot-key marks.
    for (TOriginTextType Kind :
         {TOriginTextType::ottPageNumberNotChapter, TOriginTextType::ottProjectDataDefs}) {
        TTextOrigin Named;
        Named.OriginTextType = Kind;
        EXPECT_FALSE(Named.TextTypeStringLC().contains(u'&'))
            << Named.TextTypeStringLC().toStdString();
    }
    ASSERT_TRUE(GetKvnString(169).contains(u'&'));
    TTextOrigin PageNumber;
    PageNumber.OriginTextType = TOriginTextType::ottPageNumberChapter;
    EXPECT_EQ(PageNumber.TextTypeStringLC(), String(GetKvnString(169)).remove(u'&'));

    TTextOrigin Field;
    SymbolOrigin(Field, QString(), 3);
    Field.OriginTextType = TOriginTextType::ottSymbolDatafieldValue;
    Field.KvnTextType = 2;
    EXPECT_EQ(Field.ToStringLC(QStringLiteral(", ")),
              GetKvnString(67) + QStringLiteral(" Blank ,  Page 1[0]"));
    EXPECT_EQ(Field.TextTypeStringLC(), QStringLiteral("Data field:Fieldvalue"));
    EXPECT_EQ(Field.TextTypeString2(), QStringLiteral("datafield"));

    TTextOrigin Lib;
    Lib.SetLibtype(QStringLiteral("IEC_K"));
    Lib.OriginTextType = TOriginTextType::ottSymbolTitle;
    EXPECT_EQ(Lib.TextTypeStringLC(), QStringLiteral("Symbol title in symboldef."));
    EXPECT_EQ(Lib.TextTypeString2(), QStringLiteral("lib.Title"));
    EXPECT_EQ(OriginTextTypeName(TOriginTextType::ottSignalRefPrefix), QStringLiteral("signalref"));
    EXPECT_THROW(OriginTextTypeName(TOriginTextType(20)), Exception);
    EXPECT_EQ(HostTextTypeByName(QStringLiteral("C.LABEL")), 9);
    EXPECT_EQ(HostTextTypeByName(QStringLiteral("nothing")), 0);
}

TEST_F(ProjectTextTest, ValuesGoThroughTheLink)
{
    auto Link = std::make_unique<TValueLink>();
    TValueLink* Raw = Link.get();
    Raw->FValue = QStringLiteral("Motor");
    TProjectText Text(nullptr, std::move(Link));
    Text.SetValue(QStringLiteral("Motor"), true);
    Text.SetValue(QStringLiteral("Motor"));
    EXPECT_EQ(Raw->Writes, 0);
    Text.SetValue(QStringLiteral("Pump"));
    EXPECT_EQ(Raw->FValue, QStringLiteral("Pump"));
    EXPECT_TRUE(Text.ModifiedSinceAddingToDictionary());
    Text.SetAddedToDictionary();
    EXPECT_FALSE(Text.ModifiedSinceAddingToDictionary());

    TProjectText Unlinked;
    EXPECT_THROW(Unlinked.ValueInProject(), Exception);
    Unlinked.SetValueInProject(QStringLiteral("x"));

    const struct {
        TOriginTextType Type;
        int TextType;
        bool May;
    } Cases[] = {{TOriginTextType::ottNormal, 1, true},
                 {TOriginTextType::ottNormal, 3, false},
                 {TOriginTextType::ottNormal, 9, true},
                 {TOriginTextType::ottNormal, 11, false},
                 {TOriginTextType::ottPageData, 0, true},
                 {TOriginTextType::ottPageNumberChapter, 0, false},
                 {TOriginTextType::ottProjectTitle, 0, true},
                 {TOriginTextType::ottSignalRefPrefix, 0, false}};
    for (const auto& C : Cases) {
        Unlinked.Origin().OriginTextType = C.Type;
        Unlinked.Origin().KvnTextType = C.TextType;
        EXPECT_EQ(Unlinked.CanUserModifyValue(), C.May) << int(C.Type) << "/" << C.TextType;
    }
    EXPECT_FALSE(Unlinked.CanExecuteTextLink(nullptr));
    Unlinked.Origin().SetPage(QStringLiteral("1"), 0, false);
    EXPECT_TRUE(Unlinked.CanExecuteTextLink(nullptr));
}

TEST_F(ProjectTextTest, MergeReportsEveryTextAndCopiesOutsideTestMode)
{
    TTranslation Project, File;
    for (TTranslation* T : {&Project, &File}) {
        TProjectText* Motor = AddProjectText(*T, QStringLiteral("Motor"));
        SymbolOrigin(Motor->Origin(), QStringLiteral("-M1"), 0);
    }
    AddProjectText(Project, QStringLiteral("Only here"))->Origin().OriginTextType =
        TOriginTextType::ottProjectTitle;
    AddProjectText(File, QStringLiteral("Only there"))->Origin().OriginTextType =
        TOriginTextType::ottProjectTitle;
    File.GetText(0)->Translations().SetItem(1031, QStringLiteral("Motor (de)"));

    std::vector<std::pair<TMergeMatchEventKind, String>> Events;
    const auto Record = [&](TMergeMatchEventKind AKind, TProjectText* AText) {
        Events.emplace_back(AKind, AText->Value());
    };
    Project.MergeTexts(File, Record, true);
    EXPECT_EQ(Events,
              (std::vector<std::pair<TMergeMatchEventKind, String>>{
                  {TMergeMatchEventKind::mmFound, QStringLiteral("Motor")},
                  {TMergeMatchEventKind::mmNotInInterchangeFile, QStringLiteral("Only here")},
                  {TMergeMatchEventKind::mmNotInProject, QStringLiteral("Only there")}}));
    EXPECT_EQ(Project.GetText(0)->Translations().Count(), 0);
    Project.MergeTexts(File, Record, false);
    EXPECT_EQ(Project.GetText(0)->Translations().GetItem(1031), QStringLiteral("Motor (de)"));

    EXPECT_FALSE(TProjectTexts::IsEqualTexts(Project.Texts(), File.Texts(), true));
    EXPECT_TRUE(TProjectTexts::IsEqualTexts(Project.Texts(), Project.Texts(), true));
    EXPECT_TRUE(Project.Texts().IsModifiedSinceLastAddToDictionary());
}

TEST_F(ProjectTextTest, DocumentCountsAndTranslationUpdates)
{
    TTranslation Translation;
    Translation.SetLanguage(1030);
    Translation.AddLanguages(1031);
    Translation.AddLanguages(1033);
    AddProjectText(Translation, QStringLiteral("a"))
        ->Translations()
        .SetItem(1031, QStringLiteral("A"));
    AddProjectText(Translation, QStringLiteral("b"))
        ->Translations()
        .SetItem(1031, QStringLiteral(" "));
    AddProjectText(Translation, QStringLiteral("A"));
    EXPECT_EQ(Translation.DoCount(TTextFilter::tfAll), 3);
    EXPECT_EQ(Translation.DoCount(TTextFilter::tfWithTranslations), 1);
    EXPECT_EQ(Translation.DoCount(TTextFilter::tfWithTranslations) +
                  Translation.DoCount(TTextFilter::tfWithMissingTranslations),
              Translation.DoCount(TTextFilter::tfAll));
    EXPECT_EQ(Translation.GetText(-1), nullptr);
    EXPECT_EQ(Translation.GetText(3), nullptr);
    auto Same = Translation.GetAllTexts(QStringLiteral("a"));
    EXPECT_EQ(Same->ToString(), QStringLiteral("(2)"));

    TText Destination, Source;
    Destination.Translations().SetItem(1031, QStringLiteral("old"));
    Source.Translations().SetItem(1031, QStringLiteral("new"));
    Source.Translations().SetItem(1033, QStringLiteral("english"));
    int Asked = 0;
    const auto Keep = [&](TText*, TText&, const String&, TLangID, TLangID,
                          const TMergeConflictCaptions& C) {
        ++Asked;
        EXPECT_EQ(C.NewTextLabel, QStringLiteral("New translation"));
        return TMergeConflictResult::mrKeep;
    };
    EXPECT_TRUE(Translation.UpdateTranslations(Destination, Source, 1030, Keep));
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(Destination.Translations().GetItem(1031), QStringLiteral("old"));
    EXPECT_EQ(Destination.Translations().GetItem(1033), QStringLiteral("english"));
    TText Empty;
    EXPECT_FALSE(Translation.UpdateTranslations(Destination, Empty, 1030, Keep));
}

TEST_F(ProjectTextTest, CaptionsComeFromToolTextsWhenAsked)
{
    TTranslation English;
    EXPECT_EQ(TranslationCaptions().ValidationCheck, QStringLiteral("Validation check"));
    SetTranslationUsesToolTexts(true);
    TTranslation Tool;
    SetTranslationUsesToolTexts(false);
    const TTranslationCaptions& C = TranslationCaptions();
    EXPECT_EQ(C.ExistingTranslation, GetToolString(45142));
    EXPECT_EQ(C.TextInDictionary, GetToolString(45186));
    EXPECT_EQ(C.DataNotSavedCorrectly, GetToolString(45072));
    EXPECT_EQ(C.TextCannotBeChanged, GetToolString(45194));
    EXPECT_EQ(C.ChangeToX, QStringLiteral("Change to %s"));
}
