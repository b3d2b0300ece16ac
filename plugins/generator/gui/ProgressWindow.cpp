/*
 * Shows one bar for a whole run and maps the fractions of successive sections into it. Progress
 * reports end in SetPosition, which moves the bar and lets waiting events run. A Cancel click
 * handled there only sets a flag, which the run sees through the abort argument or GetAborted.
 * SectionsBegin opens a section at the present position, SectionsNext moves on by one section, and
 * SectionsEnd fills the current one and leaves the rest of the bar to what follows.
 */
#include "ProgressWindow.h"

#include "plugins/base/ToolLanguage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int BarSteps = 1000;

} // namespace

TProgressWindow::TProgressWindow(const String& caption, const String& label, QWidget* owner)
    : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    Label = new QLabel(label, this);
    Bar = new QProgressBar(this);
    Bar->setRange(0, BarSteps);
    Bar->setMinimumWidth(320);
    BtnCancel = new QPushButton(GetToolString(2), this);
    layout->addWidget(Label);
    layout->addWidget(Bar);
    layout->addWidget(BtnCancel, 0, Qt::AlignCenter);
    connect(BtnCancel, &QPushButton::clicked, this, [this] { FAborted = true; });
}

double TProgressWindow::Position() const
{
    return FPosition;
}

void TProgressWindow::SetPosition(double whole)
{
    FPosition = std::clamp(whole, 0.0, 1.0);
    Bar->setValue(int(FPosition * BarSteps + 0.5));
    // The window comes up with the first position it is given, not when it is made.
    if (!isVisible())
        show();
    // The run goes on in the main thread: the window and its Cancel need the events.
    QCoreApplication::processEvents();
}

void TProgressWindow::Progress(double fraction, bool& abort, const String& caption)
{
    ChangeCaption(caption);
    Progress(fraction, abort);
}

void TProgressWindow::Progress(double fraction, bool& abort)
{
    Progress(fraction);
    // Overwritten both ways: a true passed in comes back false while nobody has cancelled.
    abort = FAborted;
}

void TProgressWindow::Progress(double fraction)
{
    SetPosition(FSectionStart + std::clamp(fraction, 0.0, 1.0) * FSectionSize);
}

void TProgressWindow::ChangeCaption(const String& caption)
{
    Label->setText(caption);
}

void TProgressWindow::SectionsBegin(double fraction)
{
    FSectionStart = FPosition;
    // A section can't run past the end of the bar: beginning 0.9 at position 0.25 gives a size of
    // 0.75.
    FNextSize = std::clamp(fraction, 0.0, 1.0 - FSectionStart);
    FSectionSize = FNextSize;
}

void TProgressWindow::SectionsNext()
{
    FSectionStart = std::min(1.0, FSectionStart + FSectionSize);
    // The size asked for is kept apart from the size in use. Sections of 0.4 start at 0, 0.4 and
    // 0.8, and the last shrinks to 0.2.
    FSectionSize = std::min(FNextSize, 1.0 - FSectionStart);
    SetPosition(FSectionStart);
}

void TProgressWindow::SectionsEnd()
{
    SetPosition(std::min(1.0, FSectionStart + FSectionSize));
    FSectionStart = FPosition;
    FSectionSize = 1.0 - FSectionStart;
}

std::shared_ptr<IProgressManager> CreateProgressWindow(const String& caption, const String& label,
                                                       QWidget* owner)
{
    // A child of the owner, so that its Cancel answers while the owner runs modally; owned by
    // the run all the same, and deleted by it unless the owner went first.
    auto* window = new TProgressWindow(caption, label, owner);
    const QPointer<TProgressWindow> alive(window);
    if (owner)
        window->move(owner->geometry().center() - window->rect().center());
    return std::shared_ptr<TProgressWindow>(window, [alive](TProgressWindow* w) {
        if (alive)
            delete w;
    });
}
