#pragma once
// The long runs over a translation document that need a dictionary.

#include "plugins/translation/core/TextDictionary.h"
#include "plugins/translation/core/Translation.h"

namespace translation {

struct TTranslateCounts {
    int TranslatedCount = 0;
    int ProcessedCount = 0;
    int NotFoundCount = 0;
};

// Fills the translations of the document's offered texts from the dictionary, asking for
// suggestions and conflicts through the handlers; ends early on a cancel or an abort. Host and
// dictionary errors pass on; ACounts holds what was reached.
void MergeTextsFromDictionary(TTranslation& ATranslation, TTextDictionary& ADictionary,
                              TTranslateCounts& ACounts, IProgressManager* AProgress,
                              const TOnTextChange& AOnTextChange,
                              const TOnSelectSuggestion& AOnSelectSuggestion,
                              const TOnMergeConflict& AOnMergeConflict);

} // namespace translation
