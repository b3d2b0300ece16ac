#pragma once

// The main window's bracket around modal dialogs: while one is open the floating tool windows
// lose their stay-on-top style, so they never cover it, and take it back when the last closes.

#include <QObject>
#include <QSet>

class QWidget;

void DoModalBegin();
void DoModalEnd();

// Watches the application for modal windows being shown and hidden; the first to show runs
// DoModalBegin, the last to go DoModalEnd (nested dialogs give one bracket).
class TModalBracket : public QObject {
public:
    explicit TModalBracket(QObject* AParent = nullptr);
    ~TModalBracket() override;
    int OpenCount() const { return int(FOpen.size()); }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void Closed(QObject* AWindow);
    QSet<QObject*> FOpen;
};
