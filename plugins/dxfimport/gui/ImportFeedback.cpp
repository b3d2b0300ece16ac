#include "ImportFeedback.h"

#include "ToolTexts.h"
#include "plugins/base/ListWindowX.h"
#include "plugins/base/ToolLanguage.h"
#include "tools/toolkit/FormExecution.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextEdit>

#include <vector>

namespace dxfimport {

namespace {

constexpr int ScrollEvery = 20;
constexpr int WarningGap = 36;
constexpr int WarningGapAfterProgress = 8;

struct TStatistics {
    std::unique_ptr<TListWindowX> Window;
    std::vector<std::pair<String, qint64>> Counts;
};

TStatistics& Statistics()
{
    static TStatistics S;
    return S;
}

QPushButton* CloseButton(TListWindowX* AWindow)
{
    auto* Box = AWindow->findChild<QDialogButtonBox*>();
    return Box ? Box->button(QDialogButtonBox::Close) : nullptr;
}

void SetCloseEnabled(TListWindowX* AWindow, bool AEnabled)
{
    if (QPushButton* B = CloseButton(AWindow))
        B->setEnabled(AEnabled);
}

// Grey, read-only, word-wrapped, above the host, a tool window that can be resized.
std::unique_ptr<TListWindowX> MakeListWindow(QWidget* AOwner, const String& ATitle, int AWidth,
                                             int AHeight)
{
    auto W = std::make_unique<TListWindowX>(AOwner);
    W->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                      Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    W->SetCaptionAndSize(ATitle, AWidth, AHeight);
    QTextEdit* Memo = W->Memo();
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QTextEdit::WidgetWidth);
    QPalette P = Memo->palette();
    P.setColor(QPalette::Base, QColor(Qt::lightGray));
    Memo->setPalette(P);
    return W;
}

void ScrollToEnd(TListWindowX* AWindow)
{
    QScrollBar* Bar = AWindow->Memo()->verticalScrollBar();
    Bar->setValue(Bar->maximum());
}

int LineCount(TListWindowX* AWindow)
{
    return AWindow->Memo()->document()->blockCount();
}

} // namespace

std::optional<int> ProgressBarValue(int APosition)
{
    if (APosition % 100 != 0 && APosition <= ProgressMaximum - 1)
        return std::nullopt;
    const int V = std::clamp(APosition, 0, ProgressMaximum);
    return V >= ProgressMaximum ? ProgressMaximum / 1000 * 999 : V;
}

bool ContainsWholeWord(const String& AText, const String& AWord)
{
    if (AWord.isEmpty())
        return false;
    const auto IsWordChar = [](QChar C) { return C.isLetterOrNumber() || C == u'_'; };
    for (qsizetype At = AText.indexOf(AWord); At >= 0; At = AText.indexOf(AWord, At + 1)) {
        const qsizetype End = At + AWord.size();
        const bool Before = At > 0 && IsWordChar(AText[At - 1]) && IsWordChar(AWord.front());
        const bool After = End < AText.size() && IsWordChar(AText[End]) && IsWordChar(AWord.back());
        if (!Before && !After)
            return true;
    }
    return false;
}

double PromptNumber(const String& AText)
{
    bool Ok = false;
    const double V = String(AText.trimmed()).replace(u',', u'.').toDouble(&Ok);
    return Ok ? V : 0;
}

TImportFeedback::TImportFeedback(QWidget* AOwner) : FOwner(AOwner) {}

TImportFeedback::~TImportFeedback() = default;

void TImportFeedback::PlaceWarningsBelowProgress(int AGap)
{
    if (!FWarnings || !FProgress)
        return;
    const QRect P = FProgress->frameGeometry();
    FWarnings->move(P.left(), P.bottom() + 1 + AGap);
}

void TImportFeedback::AddWarning(const String& AText)
{
    if (!FWarnings) {
        FWarnings = MakeListWindow(FOwner, ToolText(40000, "Warnings while importing"), 400, 150);
        SetCloseEnabled(FWarnings.get(), false);
        PlaceWarningsBelowProgress(WarningGap);
        FWarnings->show();
    }
    if (ContainsWholeWord(FWarnings->Memo()->toPlainText(), AText))
        return;
    FWarnings->AddLine(AText);
    FWarnings->AddLine(String());
    if (LineCount(FWarnings.get()) % ScrollEvery == 0) {
        ScrollToEnd(FWarnings.get());
        if (FProgress && FProgress->isVisible())
            FProgress->setFocus();
        QCoreApplication::processEvents();
    }
}

void TImportFeedback::AddStatInfo(const String& AName, int ACount)
{
    TStatistics& S = Statistics();
    if (!S.Window) {
        S.Window = MakeListWindow(nullptr, QStringLiteral("StatInfo"), 500, 200);
        S.Window->move(4, 4);
        S.Window->Memo()->setEnabled(false);
        S.Window->show();
    }
    auto It = std::find_if(S.Counts.begin(), S.Counts.end(),
                           [&AName](const auto& AEntry) { return AEntry.first == AName; });
    if (It == S.Counts.end()) {
        S.Counts.emplace_back(AName, ACount);
        S.Window->AddLine(AName + u'=' + String::number(ACount));
    } else {
        It->second += ACount;
        String Text;
        for (const auto& [Name, Count] : S.Counts)
            Text += Name + u'=' + String::number(Count) + u'\n';
        Text.chop(1);
        S.Window->Memo()->setPlainText(Text);
    }
    ScrollToEnd(S.Window.get());
    if (S.Counts.size() == 1 || LineCount(S.Window.get()) % ScrollEvery == 0)
        QCoreApplication::processEvents();
}

TListWindowX* TImportFeedback::StatWindow()
{
    return Statistics().Window.get();
}

void TImportFeedback::FreeStatWindow()
{
    Statistics().Window.reset();
    Statistics().Counts.clear();
}

void TImportFeedback::Progress(int APosition, bool& AAbort)
{
    AAbort = false;
    if (!FProgress && !FNoProgress) {
        try {
            FProgress =
                std::make_unique<TFormExecUnabortable>(FOwner, ToolText(43100, "DWG/DXF import"));
        } catch (const std::exception&) {
            // The window's own texts are missing: the import goes on without it.
            FNoProgress = true;
            return;
        }
        FProgress->setWindowFlag(Qt::WindowStaysOnTopHint);
        FProgress->SetProgressBarEnabled(true);
        FProgress->ProgressBar->setRange(0, ProgressMaximum);
        FProgress->show();
        PlaceWarningsBelowProgress(WarningGapAfterProgress);
    }
    if (!FProgress)
        return;
    if (const std::optional<int> V = ProgressBarValue(APosition))
        FProgress->ProgressBar->setValue(*V);
    QCoreApplication::processEvents();
}

double TImportFeedback::Prompt(const String& ACaption, const String& AMessage,
                               double ADefault) const
{
    if (!Interactive)
        return ADefault;
    const String Proposed = String::number(ADefault);
    // The progress and warning windows stay on top: they would cover the question.
    std::vector<QWidget*> Aside;
    for (QWidget* W :
         {static_cast<QWidget*>(FProgress.get()), static_cast<QWidget*>(FWarnings.get())})
        if (W && W->isVisible()) {
            W->hide();
            Aside.push_back(W);
        }
    const auto Back = qScopeGuard([&Aside] {
        for (QWidget* W : Aside)
            W->show();
    });
    double Value = 0;
    do {
        bool Ok = false;
        String Answer =
            QInputDialog::getText(FOwner, ACaption, AMessage, QLineEdit::Normal, Proposed, &Ok);
        if (!Ok)
            Answer = Proposed;
        Value = PromptNumber(Answer);
    } while (Value == 0);
    return Value;
}

void TImportFeedback::Finish(const std::function<void()>& ARedraw)
{
    if (!FWarnings)
        return;
    QCoreApplication::processEvents();
    if (FProgress)
        FProgress->hide();
    QCoreApplication::processEvents();
    if (Interactive) {
        if (ARedraw)
            ARedraw();
        FWarnings->hide();
        SetCloseEnabled(FWarnings.get(), true);
        FWarnings->unsetCursor();
        FWarnings->exec();
    }
    SetCloseEnabled(FWarnings.get(), true);
}

} // namespace dxfimport
