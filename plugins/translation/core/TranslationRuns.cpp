/*
 * Carries out the long operations on a translation: loading it from an open project, translating
 * it from a dictionary, adding its texts to a dictionary and producing a translated copy of the
 * project. Each is wrapped in a run object whose Execute calls the function doing the work. The
 * starter functions near the end construct a run, queue it and hand it to the caller, so the work
 * begins only once the event loop gets to it. Run catches what Execute throws, records it as
 * return value -1 with a message, and emits Finished in either case. Callers therefore have to
 * look at the outcome after Finished instead of expecting an exception from the starter.
 */
#include "plugins/translation/core/TranslationRuns.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"
#include "plugins/base/ProgressManager.h"
#include "plugins/base/ToolUtil.h"
#include "plugins/translation/core/DicTextPack.h"
#include "plugins/translation/core/TextLinks.h"
#include "plugins/translation/core/TranslationServices.h"

#include <QFileInfo>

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
        // The key is the value alone, without the language, so one cache may serve only one source
        // language; the run below asks with Source throughout.
        const auto Found = FCache.constFind(AValue);
        if (Found != FCache.constEnd()) {
            // Found-> reaches the stored pair, not key and value: first is the dictionary text,
            // second its strip record. The record has to come back too, since the caller puts the
            // removed parts around the translation again.
            AStrip = Found->second;
            return Found->first;
        }
        TDicText* Text = FDictionary.Lookup(AValue, ALanguage, AStrip, TLookupKind::lkNotUnique);
        // A nullptr answer is stored as well, so a value the dictionary does not know is looked up
        // only once.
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

// Takes each shown text through three steps: look up its value, offer suggestions if nothing was
// found, then write the entry's translation for each target language. AOnSelectSuggestion and
// AOnMergeConflict may be empty: without the first no suggestions are sought, without the second
// an existing translation is replaced. AOnTextChange is only handed on to the suggestion callback.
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
        // An ignored value skips the lookup as well as the question. E stays null, so the text is
        // counted as not found. The folding makes "Pump" cover a later "PUMP".
        if (!Ignored.contains(X->Value().toLower())) {
            E = Cache.Lookup(X->Value(), Source, Strip);
            if (!E && !NoMoreSuggestions && AOnSelectSuggestion) {
                TDicTextList Suggestions;
                TStripValueObjList Strips;
                if (ADictionary.FindTextSuggestions(X->Value(), Source, Suggestions, Strips,
                                                    false) &&
                    !Suggestions.empty()) {
                    TSuggestionAction Action = TSuggestionAction::saNone;
                    // Drops whatever the failed lookup left, so only parts reported by the
                    // callback are put around the translation below.
                    Strip = {};
                    E = AOnSelectSuggestion(X, Source, ADictionary.Filename(), Suggestions, Strips,
                                            AOnTextChange, Action, Strip);
                    switch (Action) {
                    case TSuggestionAction::saAddToDictionary: {
                        int Involved = 0;
                        TDicText* Added = nullptr;
                        ADictionary.AddTextToDictionary(X, Source, true, {}, {}, {}, Involved,
                                                        Added);
                        // The cache already holds nullptr for this value; emptying it lets a later
                        // equal text find the new entry. Added does not replace E, so the current
                        // text gets only what the callback returned.
                        Cache.Forget();
                        break;
                    }
                    case TSuggestionAction::saChange:
                        if (!E)
                            break;
                        // Texts that are not project texts can always be changed; a project text
                        // is asked first. With "- " and ":" as removed parts and "Valve" as the
                        // entry, the new value is "- Valve:". E stays set in both branches, so the
                        // entry's translations are still applied below.
                        if (auto* P = dynamic_cast<TProjectText*>(X); !P || P->CanUserModifyValue())
                            X->SetValue(Strip.RemovenLeading + E->Value() + Strip.RemovenTrailing);
                        else
                            ToolMessageBox(C.TextCannotBeChanged, String(),
                                           TToolDialogType::Information, 0, QMessageBox::Ok);
                        break;
                    case TSuggestionAction::saIgnoreAlways:
                        // Ends the questions for the rest of the run, while lookups go on.
                        NoMoreSuggestions = true;
                        break;
                    case TSuggestionAction::saIgnoreAll:
                        Ignored.insert(X->Value().toLower());
                        break;
                    case TSuggestionAction::saCancel:
                        // The break below leaves only the switch, so the flag carries the cancel
                        // out to the check after it.
                        Stop = true;
                        break;
                    default:
                        break;
                    }
                }
            }
        }
        // Leaves before the counters, so a text cancelled at the suggestion is not counted as
        // processed.
        if (Stop)
            break;
        // An entry that holds no translation into any target language gives the text nothing:
        // it counts as not found. A dictionary made of a project's texts holds every text, most
        // of them untranslated, and the run told "0 texts were not found" with 82 still to do.
        bool Offered = false;
        if (E) {
            for (int T = 0; T < Targets.Count(); ++T) {
                const TLangID Target = Targets[T];
                String P = TDicTextPack::SetVariables(E->Value(), E->Translations().GetItem(Target),
                                                      X->Value());
                // The entry's own value serves as its translation when the target is the language
                // the dictionary is written in.
                if (P.isEmpty() && Target == ADictionary.SourceLanguage())
                    P = E->Value();
                if (P.trimmed().isEmpty())
                    continue;
                // Set before the comparison with the existing translation, so a text that already
                // has the right one counts as found although nothing is written.
                Offered = true;
                // Puts back what the lookup removed: "1. " and ":" around "Pumpe" give "1.
                // Pumpe:".
                const String N = Strip.RemovenLeading + P + Strip.RemovenTrailing;
                const String Existing = X->Translations().GetItem(Target);
                // Blanks at either end make no difference here, so a translation that differs only
                // in them raises no conflict and is not rewritten.
                if (N.trimmed() == Existing.trimmed())
                    continue;
                TMergeConflictResult Answer = TMergeConflictResult::mrReplace;
                // The handler gets two forms in one string, the full one and the bare one, as in
                // "1. Pumpe:|Pumpe". UpdateTranslations passes the same handler type a plain
                // value, so a handler serving both has to cope with either.
                if (!Existing.isEmpty() && AOnMergeConflict)
                    Answer = AOnMergeConflict(X, *X, N + u'|' + P, Source, Target, Captions);
                if (Answer == TMergeConflictResult::mrKeep)
                    continue;
                if (Answer == TMergeConflictResult::mrKeepAndChange) {
                    // Works the other way round: the dictionary entry takes the text's existing
                    // translation, the text stays as it is and TranslatedCount does not move.
                    E->Translations().SetItem(Target, Existing);
                    Cache.Forget();
                    continue;
                }
                if (Answer == TMergeConflictResult::mrCancelled) {
                    // The break ends only the language loop. Translations already written to this
                    // text stay, and it is still counted as processed before the run stops.
                    Stop = true;
                    break;
                }
                X->Translations().SetItem(Target, N);
                if (auto* Project = dynamic_cast<TProjectText*>(X))
                    Project->SetAddedToDictionary();
                // Counts written translations, not texts: one text with three target languages can
                // add 3, so this may exceed ProcessedCount.
                ++ACounts.TranslatedCount;
            }
        }
        // At most once per text, however many languages came up empty. With no target languages at
        // all, every text processed is counted here.
        if (!Offered)
            ++ACounts.NotFoundCount;
        ++ACounts.ProcessedCount;
        if (AProgress) {
            AProgress->Progress(double(ACounts.ProcessedCount) / Total);
            // Looked at only after a text is done, so an abort never leaves a text with some of
            // its languages untried.
            if (AProgress->GetAborted())
                Stop = true;
        }
    }
}

namespace {

namespace S = kvn::safe;

// "<path>/<base><suffix>.<extension>"
String NameWithSuffix(const String& AFileName, const String& ASuffix)
{
    const QFileInfo Info(AFileName);
    // suffix() is the part after the last dot, so "plan.v2.kvn" with "_" becomes "plan.v2_.kvn":
    // four characters are cut, the dot included. A name without an extension just gets the suffix
    // appended.
    const String Extension = Info.suffix();
    String Base = AFileName;
    if (!Extension.isEmpty())
        Base.chop(Extension.size() + 1);
    return Base + ASuffix + (Extension.isEmpty() ? String() : u'.' + Extension);
}

// Gives the data fields of each symbol the names used by its library type. Fields are paired by
// index alone, so this relies on both lists having the same order.
void AlignDataFieldNames(const S::IKvnDrawing& ADrawing)
{
    const S::IKvnPages Pages(ADrawing.Get_Pages());
    for (int P = 0, PN = Pages.Get_Count(); P < PN; ++P) {
        const S::IKvnSymbols Symbols(S::IKvnPage(Pages.Get_Item(P)).Get_Symbols());
        for (int I = 0, SN = Symbols.Get_Count(); I < SN; ++I) {
            const S::IKvnSymbol Symbol(Symbols.Get_Item(I));
            const S::IKvnDatafields Fields(Symbol.Get_Datafields());
            const kvn::KvnPtr<kvn::IKvnLibType> LibType = Symbol.Get_LibType();
            if (!Fields || !LibType)
                continue;
            const S::IKvnDatafields LibFields(
                S::IKvnFigure(LibType.Query<kvn::IKvnFigure>()).Get_Datafields());
            for (int J = 0, N = Fields.Get_Count(); J < N; ++J) {
                const S::IKvnDatafield Field(Fields.Get_Item(J));
                const String Name = S::IKvnDatafield(LibFields.Get_Item(J)).Get_FieldName();
                // Compared first, so a field that already has the right name is not written to.
                if (Field.Get_FieldName() != Name)
                    Field.Set_FieldName(Name);
            }
        }
    }
}

} // namespace

// Opens the project's file again as a separate document, renames it, collects its texts and writes
// the translations into them by index. Only the first target language is used. The copy is handed
// back open and unsaved; individual texts that could not be written are listed in WriteErrors,
// while a mismatch between project and copy throws.
TTranslatedProject CreateTranslatedProjectSync(TTranslation& ATranslation,
                                               IProgressManager* AProgress, bool AKeepSource)
{
    const TLangID Target = ATranslation.ToLanguages().Count() ? ATranslation.ToLanguages()[0] : 0;
    if (!ATranslation.Connected())
        throw Exception(QStringLiteral("No project"));
    const S::IKvnDocument Source(ATranslation.KvnProject());
    const String FileName = Source.Get_FileName();
    if (!QFileInfo::exists(FileName))
        throw Exception(QStringLiteral("File not found ") + FileName);

    // The shared application is preferred; the one the source project belongs to is the fallback.
    kvn::KvnPtr<kvn::IKvnApplication> Application = SharedKvnApplication();
    if (!Application)
        Application = Source.Get_Application();
    TTranslatedProject Result;
    Result.Copy = S::IKvnDocuments(S::IKvnApplication(Application).Get_Documents()).Open(FileName);
    if (!Result.Copy)
        throw Exception(QStringLiteral("Unable to make project copy"));
    const S::IKvnDocument Copy(Result.Copy);
    Copy.SetFileName(NameWithSuffix(FileName, QStringLiteral("_")));
    // Makes sure that a separate, new document is in hand before any text is written; if the name
    // still equals the source's, the writes below could land in the source project.
    if (Copy.Get_FileName().compare(FileName, Qt::CaseInsensitive) == 0 || !Copy.Get_IsNewFile())
        throw Exception(QStringLiteral("(2)Unable to make project copy"));
    Source.Activate();
    // Built from the original name again, not from the interim one, so "plan_.kvn" does not lead
    // to a doubled underscore.
    Copy.SetFileName(NameWithSuffix(FileName, u'_' + LangIDToName(Target, 0)));

    TProjectTexts Copied;
    Copied.AddTextsFromProject(Result.Copy.Get(), AProgress);
    // The full list is compared, not the shown one, because the copy's texts are collected without
    // the filter. Texts are paired by index, which is why the counts have to agree first.
    const TProjectTexts& All = ATranslation.AllTexts();
    if (All.Count() != Copied.Count())
        throw Exception(QStringLiteral("Unexpected error: Text count not equal"));
    for (int I = 0; I < All.Count(); ++I) {
        const TProjectText* From = All.GetProjectText(I);
        TProjectText* To = Copied.GetProjectText(I);
        // Stopping silently here would leave a half-translated copy that looks done.
        if (!From->Origin().Equal(To->Origin()))
            throw Exception(QStringLiteral("The translated copy differs from the project at text "
                                           "%1 (\"%2\"): the copy (open, unsaved) is incomplete")
                                .arg(I)
                                .arg(From->Value()));
        try {
            // A text that is not offered for translation keeps its source value in the copy.
            if (ATranslation.Texts().IndexOf(From) >= 0) {
                const String Translated = From->Translations().GetItem(Target);
                // An untranslated text is marked with the language number as four hex digits
                // unless the source is to be kept: for Target 1034, "Pump" becomes "(040A)Pump".
                // toUpper applies to the marker only, not to the text.
                if (!Translated.isEmpty())
                    To->SetValueInProject(Translated);
                else if (!AKeepSource)
                    To->SetValueInProject(
                        QStringLiteral("(%1)").arg(Target, 4, 16, QChar(u'0')).toUpper() +
                        From->Value());
            }
            // Stands outside the test for shown texts on purpose: the filter drops texts marked as
            // not translated, so inside it the mark would not reach the copy for them.
            auto* Regular = dynamic_cast<TKvnRegularTextLink*>(To->KvnTextLink());
            if (Regular && From->KvnTextLink() && From->KvnTextLink()->NotTranslated())
                Regular->SetNotTranslated(true);
        } catch (const std::exception& E) {
            // A failed write costs only this text: its index and message are kept and the loop
            // goes on, so the caller has to check WriteErrors even when a result comes back.
            Result.WriteErrors.push_back({I, QString::fromUtf8(E.what())});
        }
    }
    const S::IKvnDrawing Drawing(Copy.Get_Drawing());
    AlignDataFieldNames(Drawing);
    Copied.Clear();

    // An application without this interface skips the step. The language goes in as a decimal
    // number, so 1034 is written as "1034", unlike the hex marker in the texts.
    const auto OldApp = Application.Query<kvn::IApp>();
    if (OldApp) {
        const S::IApp App(OldApp);
        App.SetOleProject(Copy.Get_Handle());
        App.ApplicationDataWriteString(-1, QStringLiteral("Locale"), QStringLiteral("Language"),
                                       String::number(Target));
    }
    // The texts are all written by now, so a failing redraw or activation is ignored instead of
    // costing the caller the result.
    try {
        S::IKvnApplication(Application).Redraw();
        Copy.Activate();
    } catch (const std::exception&) {
    }
    Copy.Set_Saved(false);
    return Result;
}

// ---------------------------------------------------------------------------------------------

TTranslationRun::~TTranslationRun() = default;

// A second call does nothing, so the work cannot be queued twice.
void TTranslationRun::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    // Queued, so Run starts from the event loop of the thread this object lives in, after the
    // caller has had time to connect to Finished. Without a running event loop it does not start,
    // and Qt drops the pending call if the object is destroyed first.
    QMetaObject::invokeMethod(this, &TTranslationRun::Run, Qt::QueuedConnection);
}

void TTranslationRun::Run()
{
    FException = nullptr;
    FLastExceptionMsg.clear();
    try {
        Execute();
    } catch (...) {
        HandleException();
    }
    // Set before the signal, and after a failure too, so a slot connected to Finished already
    // finds the final state.
    FFinished = true;
    emit Finished();
}

// May be called only from inside a catch block: both current_exception and the bare throw need an
// exception being handled, and the throw would terminate the process without one.
void TTranslationRun::HandleException()
{
    FReturnValue = -1;
    FException = std::current_exception();
    try {
        // Rethrown only to sort it by type: a std::exception supplies its own text, anything else
        // gets a fixed message. FException keeps the original.
        throw;
    } catch (const std::exception& E) {
        FLastExceptionMsg = QString::fromUtf8(E.what());
    } catch (...) {
        FLastExceptionMsg = QStringLiteral("Unknown error");
    }
}

TInitFromProject::TInitFromProject(TTranslation& AOwner, kvn::KvnPtr<kvn::IKvnDocument> AProject,
                                   IProgressManager* AProgress)
    : FOwner(AOwner), FKvnProject(std::move(AProject)), FProgress(AProgress)
{}

void TInitFromProject::Execute()
{
    FOwner.InitFromProjectSync(FKvnProject.Get(), FProgress);
}

// Tells something only after Finished, since the -1 is set while the run executes. The new
// exception carries the recorded message but not the original type.
void TInitFromProject::RaiseIfFailed() const
{
    if (ReturnValue() != 0)
        throw Exception(QStringLiteral("Unexpected error loading project texts: ") +
                        LastExceptionMsg());
}

TTranslateUsingDictionary::TTranslateUsingDictionary(TTranslation& AOwner,
                                                     TTextDictionary& ADictionary,
                                                     IProgressManager* AProgress,
                                                     TOnTextChange AOnTextChange,
                                                     TOnSelectSuggestion AOnSelectSuggestion,
                                                     TOnMergeConflict AOnMergeConflict)
    : FOwner(AOwner), FDictionary(ADictionary), FProgress(AProgress),
      FOnTextChange(std::move(AOnTextChange)), FOnSelectSuggestion(std::move(AOnSelectSuggestion)),
      FOnMergeConflict(std::move(AOnMergeConflict))
{}

void TTranslateUsingDictionary::Execute()
{
    // FCounts is filled in place, text by text, so after an exception it still shows how far the
    // run got.
    MergeTextsFromDictionary(FOwner, FDictionary, FCounts, FProgress, FOnTextChange,
                             FOnSelectSuggestion, FOnMergeConflict);
}

TAddTextsToDictionary::TAddTextsToDictionary(TTextDictionary& ADictionary, TTextCollection& ATexts,
                                             TLangID ATextsLanguage, IProgressManager* AProgress,
                                             TOnGetAllTexts AOnGetAllTexts,
                                             TOnSelectSuggestion AOnSelectSuggestion,
                                             TOnMergeConflict AOnMergeConflict)
    : FOwner(ADictionary), FTexts(ATexts), FTextsLanguage(ATextsLanguage), FProgress(AProgress),
      FOnGetAllTexts(std::move(AOnGetAllTexts)),
      FOnSelectSuggestion(std::move(AOnSelectSuggestion)),
      FOnMergeConflict(std::move(AOnMergeConflict))
{}

void TAddTextsToDictionary::Execute()
{
    // Assigned only when the call returns; after an exception the status keeps its earlier value,
    // so the return value has to be checked first.
    FResultingStatus = FOwner.AddTextsToDictionary(
        FTexts, FTextsLanguage, FProgress, FOnGetAllTexts, FOnSelectSuggestion, FOnMergeConflict);
}

TCreateTranslatedProject::TCreateTranslatedProject(TTranslation& AOwner,
                                                   IProgressManager* AProgress, bool AKeepSource)
    : FOwner(AOwner), FProgress(AProgress), FKeepSource(AKeepSource)
{}

void TCreateTranslatedProject::Execute()
{
    // An exception leaves FResult unassigned, so a copy that was already opened cannot be reached
    // through it.
    FResult = CreateTranslatedProjectSync(FOwner, FProgress, FKeepSource);
}

namespace {

// The queued call is bound to the object, not to the pointer, so passing ownership on does no
// harm. The caller must keep the returned pointer, because dropping it destroys the run before it
// has executed.
template <class TRun> std::unique_ptr<TRun> Started(std::unique_ptr<TRun> ARun)
{
    ARun->Start();
    return ARun;
}

} // namespace

std::unique_ptr<TInitFromProject> InitFromProject(TTranslation& ATranslation,
                                                  kvn::IKvnDocument* AProject,
                                                  IProgressManager* AProgress)
{
    // The run executes after this function has returned, so it gets its own KvnPtr to the project
    // instead of the raw pointer.
    return Started(std::make_unique<TInitFromProject>(
        ATranslation, kvn::KvnPtr<kvn::IKvnDocument>(AProject), AProgress));
}

std::unique_ptr<TTranslateUsingDictionary>
TranslateUsingDictionary(TTranslation& ATranslation, TTextDictionary& ADictionary,
                         IProgressManager* AProgress, const TOnTextChange& AOnTextChange,
                         const TOnSelectSuggestion& AOnSelectSuggestion,
                         const TOnMergeConflict& AOnMergeConflict)
{
    return Started(std::make_unique<TTranslateUsingDictionary>(ATranslation, ADictionary, AProgress,
                                                               AOnTextChange, AOnSelectSuggestion,
                                                               AOnMergeConflict));
}

std::unique_ptr<TAddTextsToDictionary>
AddTextsToDictionary(TTranslation& ATranslation, TTextDictionary& ADictionary,
                     IProgressManager* AProgress, const TOnSelectSuggestion& AOnSelectSuggestion,
                     const TOnMergeConflict& AOnMergeConflict, TTextFilter)
{
    // The callback runs later and holds a plain pointer, so the translation must stay alive until
    // the run is finished. Through it the dictionary can ask for all shown texts with a given
    // value.
    TTranslation* Owner = &ATranslation;
    return Started(std::make_unique<TAddTextsToDictionary>(
        ADictionary, ATranslation.Texts(), ATranslation.Language(), AProgress,
        [Owner](const String& AValue) { return Owner->GetAllTexts(AValue); }, AOnSelectSuggestion,
        AOnMergeConflict));
}

std::unique_ptr<TCreateTranslatedProject>
CreateTranslatedProject(TTranslation& ATranslation, IProgressManager* AProgress, bool AKeepSource)
{
    return Started(
        std::make_unique<TCreateTranslatedProject>(ATranslation, AProgress, AKeepSource));
}

// Gives an empty pointer both when there is no shared application and when opening fails with a
// std::exception, so callers must test the result and cannot tell the two apart.
kvn::KvnPtr<kvn::IKvnDocument> OpenProject(const String& AFileName)
{
    kvn::KvnPtr<kvn::IKvnApplication> Application = SharedKvnApplication();
    if (!Application)
        return {};
    try {
        return S::IKvnDocuments(S::IKvnApplication(Application).Get_Documents()).Open(AFileName);
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace translation
