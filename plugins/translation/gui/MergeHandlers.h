#pragma once
// The two questions the dictionary and translation work asks the user while texts are merged:
// which translation wins in a conflict, and which suggestion to take for a text the dictionary
// does not hold (or whether to add or change it). Main thread only: both show windows.

#include "plugins/translation/core/TextDictionary.h"

class QWidget;

namespace translation {

// Calls the text-change callback with its text; false without one.
class TChangeTextMan {
public:
    TChangeTextMan(TText* AText, TOnTextChange AOnTextChange);
    bool ChangeTextValueHandler(String& AValue);

private:
    TOnTextChange FOnTextChange;
    TText* FText;
};

class TMergeHandlers {
public:
    // The conflict dialog over ASender; keep answers mrKeep, replace or no answer mrReplace,
    // cancel mrCancelled. AGotoText is the caller's to select.
    static TMergeConflictResult MergeConflictHandler(QWidget* ASender, TText* AGotoText,
                                                     TText& AExistingText,
                                                     const String& ANewTextValue,
                                                     TLangID AExistingTextLang, TLangID ALang,
                                                     const TMergeConflictCaptions& ACaptions);
    // The suggestion dialog of the kind; the chosen dictionary text, or none with AAction
    // telling what else the user chose.
    static TDicText* SuggestionsHandler(QWidget* ASender, TSuggestionHandlerKind AKind,
                                        const String& ADictionary, TText* AText,
                                        TLangID ASourceLanguage, const TDicTextList& ASuggestions,
                                        const TStripValueObjList& AStripValueObjList,
                                        const TOnTextChange& AOnTextChange,
                                        TSuggestionAction& AAction);

    // Whether the conflict dialogs take their button captions from the tool texts; on from the
    // start, handed to each dialog.
    static void SetUseToolTexts(bool AValue);
    static bool UseToolTexts();

    // The handlers as the dictionary's callbacks.
    static TOnMergeConflict MergeConflictCallback(QWidget* ASender);
    static TOnSelectSuggestion SuggestionCallback(QWidget* ASender, TSuggestionHandlerKind AKind);
    static TOnSelectSuggestion2 SuggestionCallback2(QWidget* ASender, TSuggestionHandlerKind AKind);
};

} // namespace translation
