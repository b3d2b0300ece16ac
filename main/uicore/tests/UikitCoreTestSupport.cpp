/*
 * Plays the user for dialogs in tests, from a queue of prepared answers. The constructor installs
 * Answer as the process's dialog handler, Then appends steps, and each dialog takes the front one.
 * The destructor uninstalls the handler and fails the test if steps are left over.
 */
#include "UikitCoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

const char* KindName(TDialogKind AKind)
{
    switch (AKind) {
    case TDialogKind::Message:
        return "message box";
    case TDialogKind::Popup:
        return "pop-up message";
    case TDialogKind::SelectFromList:
        return "list choice";
    case TDialogKind::EditListOrder:
        return "line order";
    case TDialogKind::TextInput:
        return "text input";
    case TDialogKind::InsertChar:
        return "character picker";
    case TDialogKind::ListWindow:
        return "list window";
    case TDialogKind::Form:
        return "form";
    }
    return "?";
}

} // namespace

TScriptedAnswerer::TScriptedAnswerer()
{
    // The handler holds this, so the object must stay in place and be uninstalled before it goes.
    SetDialogAnswerer([this](TDialogRequest& ARequest) { Answer(ARequest); });
}

TScriptedAnswerer::~TScriptedAnswerer()
{
    SetDialogAnswerer({});
    EXPECT_TRUE(FSteps.empty()) << FSteps.size() << " scripted answers were not asked for";
}

TScriptedAnswerer& TScriptedAnswerer::Then(TDialogKind AKind, int AResult,
                                           std::function<void(TDialogRequest&)> AFill)
{
    FSteps.push_back({AKind, AResult, std::move(AFill)});
    return *this;
}

TScriptedAnswerer& TScriptedAnswerer::ThenMessage(int AResult,
                                                  std::function<void(TDialogRequest&)> AFill)
{
    return Then(TDialogKind::Message, AResult, std::move(AFill));
}

void TScriptedAnswerer::Answer(TDialogRequest& ARequest)
{
    FAsked.push_back(ARequest);
    // A queued message step takes precedence over the blanket answer. A step of another kind stays
    // queued for its own dialog.
    if (FOtherMessages >= 0 && ARequest.Kind == TDialogKind::Message &&
        (FSteps.empty() || FSteps.front().Kind != TDialogKind::Message)) {
        ARequest.Result = FOtherMessages;
        return;
    }
    if (FSteps.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(ARequest.Kind) << " \""
                      << ARequest.Caption.toStdString() << "\": " << ARequest.Text.toStdString();
        // The failure does not stop the test, so the caller still needs a result to go on with.
        ARequest.Result = 0;
        return;
    }
    // The step leaves the queue before Fill runs: Fill may open a further dialog, which comes back
    // into Answer and must find the next step.
    TStep Step = std::move(FSteps.front());
    FSteps.pop_front();
    // Comparing names makes a mismatch readable; the step is used up all the same.
    EXPECT_EQ(KindName(ARequest.Kind), std::string(KindName(Step.Kind)))
        << "dialog \"" << ARequest.Caption.toStdString() << "\"";
    // Set before Fill, so that Fill can still change it.
    ARequest.Result = Step.Result;
    if (Step.Fill)
        Step.Fill(ARequest);
}
