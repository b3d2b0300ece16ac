#pragma once

// What a run shows while it works: its warnings and statistics in list windows, its progress in
// the wait window, and the numbers it asks for in an input box.

#include "platform/rtl/Types.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TListWindowX;
class TFormExecUnabortable;

namespace dxfimport {

constexpr int ProgressMaximum = 100000;

// The bar's new value for a position, or nothing when the bar stays; a full bar stays short of
// its end until the run ends.
std::optional<int> ProgressBarValue(int APosition);
// Whether AText holds AWord with no letter or digit right before or after it.
bool ContainsWholeWord(const String& AText, const String& AWord);
// "," or "." as the decimal sign; 0 for a text that is no number.
double PromptNumber(const String& AText);

class TImportFeedback {
public:
    explicit TImportFeedback(QWidget* AOwner);
    ~TImportFeedback();
    TImportFeedback(const TImportFeedback&) = delete;
    TImportFeedback& operator=(const TImportFeedback&) = delete;

    bool Interactive = false;

    void AddWarning(const String& AText);
    void AddStatInfo(const String& AName, int ACount);
    // The abort answer is always false: aborting is the error box's.
    void Progress(int APosition, bool& AAbort);
    double Prompt(const String& ACaption, const String& AMessage, double ADefault) const;
    // After the run: the progress hidden; when interactive the host redraws (ARedraw) and the
    // warnings are shown modally.
    void Finish(const std::function<void()>& ARedraw);

    TListWindowX* WarningWindow() const { return FWarnings.get(); }
    TFormExecUnabortable* ProgressForm() const { return FProgress.get(); }
    // The statistics stay for the process.
    static TListWindowX* StatWindow();
    static void FreeStatWindow();

private:
    void PlaceWarningsBelowProgress(int AGap);

    QWidget* FOwner;
    std::unique_ptr<TListWindowX> FWarnings;
    std::unique_ptr<TFormExecUnabortable> FProgress;
    bool FNoProgress = false;
};

} // namespace dxfimport
