/*
 * Links the translation core's callbacks to two kinds of modal question: which translation wins
 * when two conflict, and which dictionary suggestion to use for a text. The callback factories at
 * the end bind a parent widget, and for suggestions a dialog kind, into lambdas that forward to
 * the static handlers. Each handler builds a dialog, fills it from the texts passed in, runs it
 * and turns the dialog's result into the core's own terms. The handlers share one process-wide
 * flag, which decides whether the conflict dialog uses tool texts.
 */
#include "plugins/translation/gui/MergeHandlers.h"

#include "plugins/base/ToolUtil.h"
#include "plugins/translation/gui/SimilarTextsDlg.h"
#include "plugins/translation/gui/TranslationConflictDlg.h"

#include <QApplication>
#include <QWidget>

#include <atomic>

namespace translation {

namespace {

// Atomic, so it can be set and read from different threads without a lock; true until
// SetUseToolTexts changes it.
std::atomic<bool> ToolTexts{true};

} // namespace

void TMergeHandlers::SetUseToolTexts(bool AValue)
{
    ToolTexts = AValue;
}

bool TMergeHandlers::UseToolTexts()
{
    return ToolTexts;
}

TChangeTextMan::TChangeTextMan(TText* AText, TOnTextChange AOnTextChange)
    : FOnTextChange(std::move(AOnTextChange)), FText(AText)
{}

// An empty callback gives false and leaves AValue as it was. SuggestionCallback2 relies on this,
// as it has no text-change callback to pass on.
bool TChangeTextMan::ChangeTextValueHandler(String& AValue)
{
    return FOnTextChange ? FOnTextChange(FText, AValue) : false;
}

TMergeConflictResult TMergeHandlers::MergeConflictHandler(QWidget* ASender, TText*,
                                                          TText& AExistingText,
                                                          const String& ANewTextValue, TLangID,
                                                          TLangID ALang,
                                                          const TMergeConflictCaptions& ACaptions)
{
    // Handed over before the dialog is constructed and on every call, so a change of the flag
    // takes effect from the next conflict on.
    SetConflictDlgUsesToolTexts(UseToolTexts());
    TTranslationConflictDlg Dlg(ASender);
    Dlg.SetCaption(ACaptions.Title);
    Dlg.SetTheTextLabel(ACaptions.TranslationConflictFor);
    Dlg.SetExistingTextLabel(ACaptions.ExistingTextLabel);
    Dlg.SetNewTextLabel(ACaptions.NewTextLabel);
    Dlg.SetNewValueWide(GetBarPart(ANewTextValue, false));
    Dlg.SetTextValueWide(AExistingText.Value());
    Dlg.SetExistingValueWide(AExistingText.Translations().GetItem(ALang));
    Dlg.ExecuteFloating();
    // Keep and keep-all both become mrKeep, so the caller cannot tell them apart from the return
    // value. Any result not listed here counts as replace.
    switch (Dlg.DlgResult()) {
    case TTranslationConflictDlgResult::tcKeep:
    case TTranslationConflictDlgResult::tcKeepAll:
        return TMergeConflictResult::mrKeep;
    case TTranslationConflictDlgResult::tcCancel:
        return TMergeConflictResult::mrCancelled;
    default:
        return TMergeConflictResult::mrReplace;
    }
}

// The outcome comes back in two parts: AAction says what the user chose, and the returned entry is
// non-null only when a suggestion was taken unedited. AText must not be null, since its value is
// read without a check.
TDicText* TMergeHandlers::SuggestionsHandler(QWidget* ASender, TSuggestionHandlerKind AKind,
                                             const String& ADictionary, TText* AText, TLangID,
                                             const TDicTextList& ASuggestions,
                                             const TStripValueObjList& AStripValueObjList,
                                             const TOnTextChange& AOnTextChange,
                                             TSuggestionAction& AAction)
{
    TChangeTextMan ChangeTextMan(AText, AOnTextChange);
    std::unique_ptr<TSimilarTextsDlg> Dlg;
    TSimilarTextsDlgOptions Options = soHideIgnore;
    switch (AKind) {
    case TSuggestionHandlerKind::skTranslate:
        Dlg = std::make_unique<TTranslateTextDlg>(ASender, true);
        Dlg->SetDefaultDlgResult(TSuggestionAction::saIgnoreOnce);
        // Replaces the initial soHideIgnore rather than adding to it, so the flag is repeated
        // here; the dictionary kinds keep the initial value.
        Options = soHideChangeAll | soHideIgnore | soEnableSkipAlways;
        break;
    case TSuggestionHandlerKind::skAddMultibleToDictionary:
    case TSuggestionHandlerKind::skAddOneToDictionary:
        Dlg = std::make_unique<TAddTextToDictionaryDlg>(
            ASender, AKind == TSuggestionHandlerKind::skAddMultibleToDictionary);
        Dlg->SetDefaultDlgResult(TSuggestionAction::saAddToDictionary);
        break;
    }
    // Null for a text that is not a project text. Such a text gets neither the soDisableChange
    // check nor the type info below.
    auto* ProjectText = dynamic_cast<TProjectText*>(AText);
    if (ProjectText && !ProjectText->CanUserModifyValue())
        Options |= soDisableChange;
    Dlg->SetOptions(Options);
    Dlg->SetDictionary(ADictionary);

    TStripped Stripped;
    const String Value = AText->Value();
    const String StrippedValue =
        TDicTextPack::IgnoreLeadingTrailingNumbers()
            ? TDicTextPack::GetNumAndSpecCharsStrippedValue(TStripEnd::seBoth, Value, Stripped)
            : TDicTextPack::GetNormalStrippedValue(TStripEnd::seBoth, Value, Stripped);
    // The stripped form follows a bar only when stripping changed something: if "12 Name" strips
    // to "Name", the dialog gets "12 Name|Name", while an unchanged "Name" is passed alone.
    Dlg->SetTextWide(StrippedValue != Value ? Value + QLatin1Char('|') + StrippedValue : Value);
    if (ProjectText)
        Dlg->SetTextInfoWide(ProjectText->Origin().TextTypeStringLC().toLower());
    if (ASender && ASender->isEnabled()) {
        ASender->raise();
        ASender->activateWindow();
    }

    TSuggestionEntries Entries;
    for (std::size_t I = 0; I < ASuggestions.size(); ++I) {
        TDicText* Suggestion = ASuggestions[I];
        String Line = Suggestion->Value();
        // The strip list runs parallel to the suggestions by index but may be shorter; suggestions
        // past its end show their plain value. With "&" removed in front and "..." behind, "Open"
        // becomes "Open|&Open...", the second part being the suggestion with the removed
        // characters put back.
        if (I < AStripValueObjList.size()) {
            const TStripValueObj& Strip = *AStripValueObjList[I];
            if (!Strip.RemovenLeading.isEmpty() || !Strip.RemovenTrailing.isEmpty())
                Line += QLatin1Char('|') + Strip.RemovenLeading + Suggestion->Value() +
                        Strip.RemovenTrailing;
        }
        Entries.emplace_back(Line, Suggestion);
    }
    Dlg->SetSuggestions(Entries);

    TDicText* Result = nullptr;
    // A dialog that was not accepted always reports saCancel, whatever default result was set
    // above.
    if (!Dlg->ExecuteFloating()) {
        AAction = TSuggestionAction::saCancel;
    } else {
        AAction = Dlg->DlgResult();
        if (AAction == TSuggestionAction::saChange || AAction == TSuggestionAction::saChangeAll ||
            AAction == TSuggestionAction::saDoCorrectDictionary) {
            // An edited text goes out through the change callback and the function returns null;
            // an unedited one is returned as the selected dictionary entry. Asking to add the
            // edited text to the dictionary turns the action into saAddToDictionary.
            if (Dlg->TextWasEdited()) {
                String Changed = Dlg->ChangedText();
                ChangeTextMan.ChangeTextValueHandler(Changed);
                if (Dlg->DoAddChangedTextToDictionary())
                    AAction = TSuggestionAction::saAddToDictionary;
            } else {
                Result = Dlg->SelectedDicText();
            }
        }
    }
    // Destroyed before the pending events are processed, so the closed dialog is gone from the
    // screen while the caller works on. The selection has to be read before this point.
    Dlg.reset();
    QCoreApplication::processEvents();
    return Result;
}

TOnMergeConflict TMergeHandlers::MergeConflictCallback(QWidget* ASender)
{
    // ASender is captured as a plain pointer, so the widget must outlive every use of the returned
    // callback.
    return [ASender](TText* AText, TText& AExisting, const String& ANewValue,
                     TLangID AExistingLanguage, TLangID ALanguage,
                     const TMergeConflictCaptions& ACaptions) {
        return MergeConflictHandler(ASender, AText, AExisting, ANewValue, AExistingLanguage,
                                    ALanguage, ACaptions);
    };
}

TOnSelectSuggestion TMergeHandlers::SuggestionCallback(QWidget* ASender,
                                                       TSuggestionHandlerKind AKind)
{
    return [ASender, AKind](TText* AText, TLangID ALanguage, const String& ADictionary,
                            const TDicTextList& ASuggestions, const TStripValueObjList& AStrips,
                            const TOnTextChange& AOnTextChange, TSuggestionAction& AAction,
                            const TStripValueRec&) {
        return SuggestionsHandler(ASender, AKind, ADictionary, AText, ALanguage, ASuggestions,
                                  AStrips, AOnTextChange, AAction);
    };
}

TOnSelectSuggestion2 TMergeHandlers::SuggestionCallback2(QWidget* ASender,
                                                         TSuggestionHandlerKind AKind)
{
    return [ASender, AKind](TText* AText, TLangID ALanguage, const String& ADictionary,
                            const TDicTextList& ASuggestions, const TStripValueObjList& AStrips,
                            TSuggestionAction& AAction, const TStripValueRec&) {
        return SuggestionsHandler(ASender, AKind, ADictionary, AText, ALanguage, ASuggestions,
                                  AStrips, TOnTextChange(), AAction);
    };
}

} // namespace translation
