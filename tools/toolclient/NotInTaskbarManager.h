#pragma once
// The windows of a tool program stay off the task bar (the window manager's skip-taskbar state):
// the program's own windows belong to the running main program's work. The first form made
// through the manager is the program's: closing it ends the program.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

// Asks the window manager to keep the window off the task bar (the state is set on the window
// before it is mapped and asked for again once it is shown). Off X11 only the property
// "mrlSkipTaskbar" says so.
void SetSkipTaskbar(QWidget* AWindow);
// Whether the window's state on the display holds skip-taskbar; empty off X11.
std::optional<bool> WindowSkipsTaskbar(QWidget* AWindow);

class TNotInTaskbarManager : public QObject {
public:
    template <class TForm, class... TArgs> TForm* CreateForm(TArgs&&... AArgs)
    {
        auto* Form = new TForm(std::forward<TArgs>(AArgs)...);
        Manage(Form);
        return Form;
    }
    // A window made elsewhere, kept the same way.
    void Manage(QWidget* AForm);
    QWidget* MainForm() const { return FMainForm; }
    // What closing the first form does; unset, the program ends.
    std::function<void()> OnMainFormClosed;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    QPointer<QWidget> FMainForm;
};

TNotInTaskbarManager& NotInTaskbarManager();
