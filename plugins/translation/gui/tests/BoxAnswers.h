#pragma once
// Answers the message boxes that show while it lives, in order: each given button, then the
// first one; the texts are recorded.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <vector>

namespace translationtest {

class TBoxAnswers {
public:
    explicit TBoxAnswers(std::vector<QMessageBox::StandardButton> AAnswers = {})
        : FAnswers(std::move(AAnswers))
    {
        Poll();
    }
    TBoxAnswers(const TBoxAnswers&) = delete;
    TBoxAnswers& operator=(const TBoxAnswers&) = delete;
    QStringList Messages;

private:
    void Poll()
    {
        QTimer::singleShot(5, &FGuard, [this] { Step(); });
    }
    void Step()
    {
        Poll();
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box || !Box->isVisible())
            return;
        Messages << Box->text();
        QAbstractButton* Button =
            FNext < FAnswers.size() ? Box->button(FAnswers[FNext++]) : nullptr;
        (Button ? Button : Box->buttons().value(0))->click();
    }

    std::vector<QMessageBox::StandardButton> FAnswers;
    std::size_t FNext = 0;
    QObject FGuard;
};

} // namespace translationtest
