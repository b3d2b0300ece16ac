#pragma once

// The find (and replace) state of a dialog over a dataset: kept by its owner between searches so
// that find-next works after the find dialog closed. The owner learns of each step through the
// events: it moves the find dialog off the found record, may start again at the other end when
// nothing more is found, and confirms each replacement.

#include "platform/rtl/Types.h"

#include <functional>

class TmrlDataset;
class TmrlField;

enum TDBSearchDirection {
    // A fresh search starts at the first record and goes forward.
    sdirAll,
    sdirForward,
    sdirBack
};

class TDBSearchReplaceRec {
public:
    using TNotifyEvent = std::function<void(TDBSearchReplaceRec* Sender)>;
    // Setting Continue goes on from the other end.
    using TNotFoundNotifyEvent = std::function<void(TDBSearchReplaceRec* Sender, bool& Continue)>;
    using TBeforeReplaceEvent =
        std::function<void(TDBSearchReplaceRec* Sender, const String& OldText,
                           const String& NewText, bool& CanReplace)>;

    TmrlDataset* Datasource = nullptr;
    String FindText;
    String ReplaceText;
    bool ReplaceMode = false;
    bool WholeField = false;
    bool CaseCheck = false;
    TDBSearchDirection SearchDir = sdirAll;
    // The next search compares the record it starts on before moving.
    bool First = true;
    bool Found = false;
    TNotifyEvent OnFindNext;
    TNotifyEvent OnFound;
    TNotFoundNotifyEvent OnNotFound;
    TNotifyEvent OnChangeField;
    TBeforeReplaceEvent BeforeReplace;
    bool ReplaceAllContinue = false;

    int FieldIndex() const { return fFieldIndex; }
    void SetFieldIndex(int Value);
    bool ReplaceFindNext() const { return fReplaceFindNext; }
    // The search field's text in the current record; a failure's message instead.
    String FieldText() const;
    // Null when FieldIndex names no field of the dataset.
    TmrlField* GetSearchField() const;

    // From the current record; the found record becomes current, else the search's start record
    // stays current. An error of the dataset still restores its controls, then propagates.
    bool FindNext();
    // Replaces in the found record (finding one first) and searches on.
    void Replace();
    void ReplaceAll();
    // The field's text with every occurrence replaced, left to right; the whole replacement
    // with WholeField.
    String NewText() const;
    // Whether the text matches under the case and whole-field settings.
    bool Matches(const String& Text) const;

private:
    int fFieldIndex = -1;
    bool fReplaceFindNext = false;
};
