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

// A write into the translated copy that failed, by position in the document's texts.
struct TCopyWriteError {
    int Position = -1;
    String Message;
};

struct TTranslatedProject {
    kvn::KvnPtr<kvn::IKvnDocument> Copy;
    // Writes that failed; the copy keeps the source value there.
    std::vector<TCopyWriteError> WriteErrors;
};

// Opens a second copy of the connected project named for the first target language, writes
// the translations of the offered texts into it, aligns the symbols' data-field names with
// their library types and marks its language; the copy stays open and unsaved. An error names
// its cause; a copy opened before it stays open.
TTranslatedProject CreateTranslatedProjectSync(TTranslation& ATranslation,
                                               IProgressManager* AProgress);

} // namespace translation
