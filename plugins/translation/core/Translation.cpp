/*
 * Keeps the texts of one translation and decides which are offered, how they are counted and
 * merged, and whether a saved file matches them. Texts are collected into the full, owning list
 * first; the filter then adds pointers to the accepted ones to the shown list, so an index in one
 * list does not fit the other. The captions are a single process-wide set that each TTranslation
 * constructor refills, so the tool-text flag has to be set before the object is constructed.
 * Saving goes through the filer and, for texts not marked as dictionary texts, is followed by a
 * read-back and comparison.
 */
#include "plugins/translation/core/Translation.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/TranslationsFiler.h"

#include <QMutex>

#include <algorithm>
#include <atomic>

namespace translation {

namespace {

// Read again for each caption during a fill, so a change shows up at the next fill and not in
// captions already made.
std::atomic<bool> UsesToolTexts{false};
QMutex CaptionsLock;

TTranslationCaptions& Captions()
{
    static TTranslationCaptions Shared;
    return Shared;
}

String Caption(Word AId, const char* AEnglish)
{
    return UsesToolTexts ? GetToolString(AId) : QString::fromUtf8(AEnglish);
}

void FillCaptions()
{
    // Positional initialisation: the twelve entries must stay in the member order of
    // TTranslationCaptions, since a swap compiles silently and only shows as a wrong label.
    TTranslationCaptions C{Caption(45142, "Existing translation"),
                           Caption(45186, "Text in dictionary"),
                           Caption(45189, "Translation in dictionary"),
                           Caption(45191, "New translation"),
                           Caption(45051, "Translate using dictionary"),
                           Caption(45187, "Translation conflict for"),
                           Caption(45190, "Change to %s"),
                           Caption(45070, "Text"),
                           Caption(45071, "Validation check error"),
                           Caption(45072, "Data was not saved correctly"),
                           Caption(45073, "Validation check"),
                           Caption(45194, "This text cannot be changed")};
    // Taken only after all captions are built, so the tool text lookups run outside the lock and
    // it covers just the move.
    QMutexLocker Lock(&CaptionsLock);
    Captions() = std::move(C);
}

} // namespace

void SetTranslationUsesToolTexts(bool AValue)
{
    UsesToolTexts = AValue;
}

bool TranslationUsesToolTexts()
{
    return UsesToolTexts;
}

// The reference stays bound to the shared set, so a caller that keeps it sees the texts of a later
// fill.
const TTranslationCaptions& TranslationCaptions()
{
    return Captions();
}

TTextKindFilterObj::TTextKindFilterObj()
    : FExcludedUniqueTextTypes{{3, TOriginTextType::ottNormal, true},
                               {7, TOriginTextType::ottNormal, true}},
      FExcludedKvnSymbolTypes{30}, FExcludedKvnLibtypeSymbolTypes{30}
{}

void TTextKindFilterObj::AddExludedTextType(const TUniqueTextType& AType)
{
    if (std::find(FExcludedUniqueTextTypes.begin(), FExcludedUniqueTextTypes.end(), AType) ==
        FExcludedUniqueTextTypes.end())
        FExcludedUniqueTextTypes.push_back(AType);
}

// One hit is enough to leave a text out: the link's own mark, then the symbol type, then the list
// of text types.
bool TTextKindFilterObj::MustInclude(const TProjectText& AText) const
{
    if (const TKvnTextLink* Link = AText.KvnTextLink(); Link && Link->NotTranslated())
        return false;
    const TTextOrigin& O = AText.Origin();
    const auto Has = [](const std::vector<int>& AList, int AValue) {
        return std::find(AList.begin(), AList.end(), AValue) != AList.end();
    };
    // -1 skips both symbol lists. They are separate, so a type can be excluded for texts with a
    // symbol and still be kept for those with a library type.
    if (O.SymbolType != -1) {
        if (O.Symbol() && Has(FExcludedKvnSymbolTypes, O.SymbolType))
            return false;
        if (O.LibType() && Has(FExcludedKvnLibtypeSymbolTypes, O.SymbolType))
            return false;
    }
    for (const TUniqueTextType& E : FExcludedUniqueTextTypes) {
        // An entry of another origin type matches by that origin alone. An ottNormal entry needs
        // origin, text type and library flag to agree: with the default entry for type 3, a normal
        // text of type 3 is dropped if it has a library type and kept if it has none.
        if (E.OriginTextType != TOriginTextType::ottNormal) {
            if (O.OriginTextType == E.OriginTextType)
                return false;
        } else if (O.OriginTextType == TOriginTextType::ottNormal && O.KvnTextType == E.TextType &&
                   bool(O.LibType()) == E.IsLibType) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

TTranslation::TTranslation()
{
    FillCaptions();
}

TTranslation::~TTranslation() = default;

void TTranslation::Clear()
{
    // The shown list goes first because it only points at texts that FAllTexts owns. The connected
    // project and the languages are kept.
    FTexts.Clear();
    FAllTexts.Clear();
}

TText* TTranslation::GetText(int AIndex) const
{
    return AIndex < 0 || AIndex >= FTexts.Count() ? nullptr : FTexts.GetItem(AIndex);
}

String TTranslation::ProjectFilename() const
{
    if (FKvnProject)
        return kvn::safe::IKvnDocument(FKvnProject).Get_FileName();
    return FOriginalProjectFilename;
}

void TTranslation::SetProjectFilename(const String& AFileName)
{
    if (Connected())
        throw Exception(QStringLiteral("Not allowed"));
    FOriginalProjectFilename = AFileName;
}

int TTranslation::DoCount(TTextFilter AFilter) const
{
    if (AFilter == TTextFilter::tfAll)
        return TextCount();
    int WithTranslations = 0;
    for (int I = 0; I < FTexts.Count(); ++I)
        if (FTexts.GetItem(I)->Translations().HasTranslations())
            ++WithTranslations;
    // Any filter other than tfAll and tfWithTranslations gets the complement: of 10 texts with 4
    // translated, it returns 6.
    return AFilter == TTextFilter::tfWithTranslations ? WithTranslations
                                                      : TextCount() - WithTranslations;
}

TIntfPtr<ITextCollection> TTranslation::GetAllTexts(const String& AValue)
{
    return FTexts.FindTexts(AValue, FLanguage, moWholeWord);
}

void TTranslation::InitFromProjectSync(kvn::IKvnDocument* AProject, IProgressManager* AProgress)
{
    // Connected before anything is collected, so Connected() is true even when the collection
    // below throws.
    FKvnProject = kvn::KvnPtr<kvn::IKvnDocument>(AProject);
    FTexts.Clear();
    FAllTexts.Clear();
    // What was collected before a failure is still offered.
    struct TFilterCollected {
        TTranslation& T;
        // Runs on normal return and also while an exception from AddTextsFromProject unwinds,
        // which is why Filter must be declared before that call. The exception still reaches the
        // caller.
        ~TFilterCollected()
        {
            for (int I = 0; I < T.FAllTexts.Count(); ++I) {
                TProjectText* Text = T.FAllTexts.GetProjectText(I);
                // A destructor is noexcept by default, so an exception leaving it would end the
                // process. A text that throws here is passed over and the loop goes on.
                try {
                    if (T.FTextKindFilter.MustInclude(*Text))
                        T.FTexts.Add(Text);
                } catch (...) {
                }
            }
        }
    } Filter{*this};
    FAllTexts.AddTextsFromProject(AProject, AProgress);
}

void TTranslation::LoadFromFile(const String& AFileName, IProgressManager* AProgress)
{
    TTranslationsFiler().LoadFromFile(*this, AFileName, AProgress);
}

void TTranslation::SaveToFile(const String& AFileName, IProgressManager* AProgress)
{
    TTranslationsFiler().SaveToFile(*this, AFileName, AProgress);
    if (FIsDictionaryTexts)
        return;
    // The write stands outside this try, so its failure reaches the caller; an Exception from the
    // read-back becomes a warning box instead.
    try {
        ValidateSavedFile(AFileName, AProgress);
    } catch (const Exception&) {
        const TTranslationCaptions& C = TranslationCaptions();
        ToolMessageBox(C.DataNotSavedCorrectly + u'\n', C.ValidationCheck, TToolDialogType::Warning,
                       0, QMessageBox::Ok);
    }
}

void TTranslation::ValidateSavedFile(const String& AFileName, IProgressManager* AProgress) const
{
    TReadBackTexts Read;
    TTranslationsFiler().ReadBack(AFileName, Read, AProgress);
    const TTranslationCaptions& C = TranslationCaptions();
    for (int I = 0; I < TextCount(); ++I) {
        if (AProgress)
            AProgress->Progress(double(I) / TextCount());
        // Checked per text: with 5 texts written and 3 read back, texts 0 to 2 are compared and
        // the throw comes at I = 3.
        if (Read.Count() < I + 1)
            throw EInOutError(C.ValidationCheckError);
        const TText* Written = GetText(I);
        const auto* WrittenProject = dynamic_cast<const TProjectText*>(Written);
        const TTextOrigin* BackOrigin = Read.Origin(I);
        // Two missing origins count as equal and one missing origin as a difference; Equal decides
        // only when both are there.
        const bool OriginsEqual = WrittenProject && BackOrigin
                                      ? WrittenProject->Origin().Equal(*BackOrigin)
                                      : WrittenProject == nullptr && BackOrigin == nullptr;
        // The index in the message is zero-based: "Validation check error, Text 3" means the
        // fourth text.
        if (Written->Value() != Read.Value(I) || !OriginsEqual)
            throw EInOutError(C.ValidationCheckError + QStringLiteral(", ") + C.TextWord + u' ' +
                              String::number(I));
    }
}

void TTranslation::MergeTexts(TTranslation& AOther,
                              const TProjectTexts::TOnCheckMergeMatch& AHandler, bool ATestOnly)
{
    FTexts.Merge(AOther.Texts(), AHandler, ATestOnly);
}

bool TTranslation::UpdateTranslations(TText& ADestination, const TText& ASource,
                                      TLangID ADestinationLanguage,
                                      const TOnMergeConflict& AHandler)
{
    const TTranslationCaptions& C = TranslationCaptions();
    const TMergeConflictCaptions Conflict{
        C.TranslationConflictFor, C.TranslateUsingDictionary, C.ExistingTranslation,
        dynamic_cast<const TDicText*>(&ASource) ? C.TranslationInDictionary : C.NewTranslation,
        C.ChangeToX};
    bool Changed = false;
    for (int I = 0; I < FToLanguages.Count(); ++I) {
        const TLangID Language = FToLanguages[I];
        const String From = ASource.Translations().GetItem(Language);
        const String To = ADestination.Translations().GetItem(Language);
        // An empty source never erases an existing translation.
        if (From == To || From.isEmpty())
            continue;
        // AHandler is asked only when a different translation would be overwritten, and must be
        // set then, because calling an empty std::function throws. Any answer but mrReplace leaves
        // this language alone, and the loop goes on to the next.
        if (!To.isEmpty() && AHandler(nullptr, ADestination, From, ADestinationLanguage, Language,
                                      Conflict) != TMergeConflictResult::mrReplace)
            continue;
        ADestination.Translations().SetItem(Language, From);
        Changed = true;
    }
    return Changed;
}

} // namespace translation
