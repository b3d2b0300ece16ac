#pragma once
// Answers the translation wizard's windows as they show, through Qt only: message boxes are
// recorded and answered (Ignore where offered, else the first button), and each step acts on the
// wizard once its condition holds; after the last the wizard is closed.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace translationtest {

class TWizardScript {
public:
    struct TStep {
        std::function<bool(QWidget&)> Ready;
        std::function<void(QWidget&)> Act;
    };
    // Without steps only the message boxes are answered.
    explicit TWizardScript(std::vector<TStep> ASteps = {}, bool ACloseAtEnd = true)
        : FSteps(std::move(ASteps)), FCloseAtEnd(ACloseAtEnd)
    {
        Poll();
    }
    ~TWizardScript() { FStopped = true; }
    TWizardScript(const TWizardScript&) = delete;
    TWizardScript& operator=(const TWizardScript&) = delete;
    QStringList Messages;
    // The button for a message box's text; none answers as above.
    std::function<QMessageBox::StandardButton(const QString& AText)> Answer;

private:
    void Poll()
    {
        // Re-armed first: a step's click runs nested loops that this poll must keep serving.
        QTimer::singleShot(5, FGuard, [this] {
            if (!FStopped)
                Step();
        });
    }
    void Step()
    {
        if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Poll();
            Messages << Box->text();
            if (QAbstractButton* Chosen = Answer ? Box->button(Answer(Box->text())) : nullptr) {
                Chosen->click();
                return;
            }
            QAbstractButton* Ignore = Box->button(QMessageBox::Ignore);
            (Ignore ? Ignore : Box->buttons().value(0))->click();
            return;
        }
        QWidget* Form = nullptr;
        for (QWidget* Window : QApplication::topLevelWidgets())
            if (Window->objectName() == QLatin1String("FormMainForm") && Window->isVisible())
                Form = Window;
        if (!Form || FNext == FSteps.size()) {
            if (Form && FCloseAtEnd)
                Form->close();
            else
                Poll();
            return;
        }
        Poll();
        TStep& Current = FSteps[FNext];
        if (Current.Ready && !Current.Ready(*Form))
            return;
        ++FNext;
        Current.Act(*Form);
    }

    std::vector<TStep> FSteps;
    bool FCloseAtEnd;
    std::size_t FNext = 0;
    bool FStopped = false;
    QObject FGuardObject;
    QObject* FGuard = &FGuardObject;
};

} // namespace translationtest
