#include "plugins/translation/core/TranslationRuns.h"

#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/DicTextPack.h"

#include <QHash>
#include <QSet>

namespace translation {

namespace {

// Lookups of one run by value: equal values are answered alike, so each is asked once.
class TLookupCache {
public:
    explicit TLookupCache(TTextDictionary& ADictionary) : FDictionary(ADictionary) {}
    TDicText* Lookup(const String& AValue, TLangID ALanguage, TStripValueRec& AStrip)
    {
        const auto Found = FCache.constFind(AValue);
        if (Found != FCache.constEnd()) {
            AStrip = Found->second;
            return Found->first;
        }
        TDicText* Text = FDictionary.Lookup(AValue, ALanguage, AStrip, TLookupKind::lkNotUnique);
        FCache.insert(AValue, {Text, AStrip});
        return Text;
    }
    // A dictionary text changed by the run may answer otherwise now.
    void Forget() { FCache.clear(); }

private:
    TTextDictionary& FDictionary;
    QHash<String, std::pair<TDicText*, TStripValueRec>> FCache;
};

} // namespace

void MergeTextsFromDictionary(TTranslation& ATranslation, TTextDictionary& ADictionary,
                              TTranslateCounts& ACounts, IProgressManager* AProgress,
                              const TOnTextChange& AOnTextChange,
                              const TOnSelectSuggestion& AOnSelectSuggestion,
                              const TOnMergeConflict& AOnMergeConflict)
{
    ACounts = {};
    const TLangID Source = ATranslation.Language();
    const TLangIDList& Targets = ATranslation.ToLanguages();
    const TTranslationCaptions& C = TranslationCaptions();
    const TMergeConflictCaptions Captions{C.TranslationConflictFor, C.TranslateUsingDictionary,
                                          C.ExistingTranslation, C.TranslationInDictionary,
                                          C.ChangeToX};
    TLookupCache Cache(ADictionary);
    QSet<String> Ignored; // values folded to lower case
    bool NoMoreSuggestions = false;
    bool Stop = false;
    const int Total = ATranslation.TextCount();

    for (int I = 0; I < Total && !Stop; ++I) {
        TText* X = ATranslation.GetText(I);
        TStripValueRec Strip;
        TDicText* E = nullptr;
        if (!Ignored.contains(X->Value().toLower())) {
            E = Cache.Lookup(X->Value(), Source, Strip);
            if (!E && !NoMoreSuggestions && AOnSelectSuggestion) {
                TDicTextList Suggestions;
                TStripValueObjList Strips;
                if (ADictionary.FindTextSuggestions(X->Value(), Source, Suggestions, Strips,
                                                    false) &&
                    !Suggestions.empty()) {
                    TSuggestionAction Action = TSuggestionAction::saNone;
                    Strip = {};
                    E = AOnSelectSuggestion(X, Source, ADictionary.Filename(), Suggestions, Strips,
                                            AOnTextChange, Action, Strip);
                    switch (Action) {
                    case TSuggestionAction::saAddToDictionary: {
                        int Involved = 0;
                        TDicText* Added = nullptr;
                        ADictionary.AddTextToDictionary(X, Source, true, {}, {}, {}, Involved,
                                                        Added);
                        Cache.Forget();
                        break;
                    }
                    case TSuggestionAction::saChange:
                        if (!E)
                            break;
                        if (auto* P = dynamic_cast<TProjectText*>(X); !P || P->CanUserModifyValue())
                            X->SetValue(Strip.RemovenLeading + E->Value() + Strip.RemovenTrailing);
                        else
                            ToolMessageBox(C.TextCannotBeChanged, String(),
                                           TToolDialogType::Information, 0, QMessageBox::Ok);
                        break;
                    case TSuggestionAction::saIgnoreAlways:
                        NoMoreSuggestions = true;
                        break;
                    case TSuggestionAction::saIgnoreAll:
                        Ignored.insert(X->Value().toLower());
                        break;
                    case TSuggestionAction::saCancel:
                        Stop = true;
                        break;
                    default:
                        break;
                    }
                }
            }
        }
        if (Stop)
            break;
        if (E) {
            for (int T = 0; T < Targets.Count(); ++T) {
                const TLangID Target = Targets[T];
                String P = TDicTextPack::SetVariables(E->Value(), E->Translations().GetItem(Target),
                                                      X->Value());
                if (P.isEmpty() && Target == ADictionary.SourceLanguage())
                    P = E->Value();
                if (P.trimmed().isEmpty())
                    continue;
                const String N = Strip.RemovenLeading + P + Strip.RemovenTrailing;
                const String Existing = X->Translations().GetItem(Target);
                if (N.trimmed() == Existing.trimmed())
                    continue;
                TMergeConflictResult Answer = TMergeConflictResult::mrReplace;
                if (!Existing.isEmpty() && AOnMergeConflict)
                    Answer = AOnMergeConflict(X, *X, N + u'|' + P, Source, Target, Captions);
                if (Answer == TMergeConflictResult::mrKeep)
                    continue;
                if (Answer == TMergeConflictResult::mrKeepAndChange) {
                    E->Translations().SetItem(Target, Existing);
                    Cache.Forget();
                    continue;
                }
                if (Answer == TMergeConflictResult::mrCancelled) {
                    Stop = true;
                    break;
                }
                X->Translations().SetItem(Target, N);
                if (auto* Project = dynamic_cast<TProjectText*>(X))
                    Project->SetAddedToDictionary();
                ++ACounts.TranslatedCount;
            }
        } else {
            ++ACounts.NotFoundCount;
        }
        ++ACounts.ProcessedCount;
        if (AProgress) {
            AProgress->Progress(double(ACounts.ProcessedCount) / Total);
            if (AProgress->GetAborted())
                Stop = true;
        }
    }
}

} // namespace translation
