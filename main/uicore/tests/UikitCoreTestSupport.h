#pragma once

// Answers the kit's dialogs from a script, in order; a dialog the script does not expect, or of
// another kind, fails the test. Installed as the answerer for its lifetime.

#include "uicore/Dialogs.h"

#include <deque>
#include <functional>
#include <vector>

class TScriptedAnswerer {
public:
    TScriptedAnswerer();
    ~TScriptedAnswerer();
    TScriptedAnswerer(const TScriptedAnswerer&) = delete;
    TScriptedAnswerer& operator=(const TScriptedAnswerer&) = delete;

    // The next dialog must be of this kind; it gets the result, and AFill may set its outputs
    // (the check box, the index, the value ...) or do what a user would while it is open.
    TScriptedAnswerer& Then(TDialogKind AKind, int AResult,
                            std::function<void(TDialogRequest&)> AFill = {});
    // Shorthand for a message box answered with a button number (0: closed without one).
    TScriptedAnswerer& ThenMessage(int AResult, std::function<void(TDialogRequest&)> AFill = {});

    // From now on a message box the script does not expect gets AResult instead of failing the
    // test (-1 ends that); for runs that touch many controls, some of which ask.
    void AnswerOtherMessages(int AResult) { FOtherMessages = AResult; }

    // Every request asked so far, as it arrived (before the answer).
    const std::vector<TDialogRequest>& Asked() const { return FAsked; }
    int Pending() const { return int(FSteps.size()); }

private:
    struct TStep {
        TDialogKind Kind;
        int Result;
        std::function<void(TDialogRequest&)> Fill;
    };
    void Answer(TDialogRequest& ARequest);

    std::deque<TStep> FSteps;
    std::vector<TDialogRequest> FAsked;
    int FOtherMessages = -1;
};

inline String U(const char* AText)
{
    return QString::fromUtf8(AText);
}
