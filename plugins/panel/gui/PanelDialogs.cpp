/*
 * Shows the panel designer's questions, messages and file choosers as modal boxes and hands the
 * answer back to the caller. Ask, Message and FileName first look at their hook, a function kept
 * for the life of the program; when it is set it answers and no window is made. Otherwise the box
 * is built on the spot and run until it closes. Questions and messages are centred by
 * CentredBoxPosition, while the file choosers are left where Qt puts them.
 */
#include "PanelDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace panel {

namespace {

// The static is made at first use, so a hook can be set whatever the start-up order. An empty
// function means the real dialog, and setting a hook again replaces the last one.
TPanelDialogs::TAsk& AskHook()
{
    static TPanelDialogs::TAsk hook;
    return hook;
}
TPanelDialogs::TMessage& MessageHook()
{
    static TPanelDialogs::TMessage hook;
    return hook;
}
TPanelDialogs::TFileName& FileNameHook()
{
    static TPanelDialogs::TFileName hook;
    return hook;
}

// Escape must not answer a question the user has to decide.
class TQuestionBox final : public QDialog {
public:
    using QDialog::QDialog;

protected:
    // QDialog turns Escape into reject(), which would end exec() with 0. Other keys still reach
    // QDialog, so Enter presses the default button.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }
};

// The size is settled first because the position is worked out from it. An empty rectangle leaves
// the placing to Qt.
void Place(QWidget* box, const QRect& centre)
{
    box->adjustSize();
    if (!centre.isEmpty())
        box->move(CentredBoxPosition(centre, box->frameGeometry().size()));
}

} // namespace

void TPanelDialogs::SetAsk(TAsk ask)
{
    AskHook() = std::move(ask);
}
void TPanelDialogs::SetMessage(TMessage message)
{
    MessageHook() = std::move(message);
}
void TPanelDialogs::SetFileName(TFileName fileName)
{
    FileNameHook() = std::move(fileName);
}

// Left 100, width 801 and a box 300 wide give 100 + 400 - 150 = 350; halves are cut, not rounded.
QPoint CentredBoxPosition(const QRect& r, const QSize& box)
{
    // Right and bottom as the outside edges, as the form's rectangle is kept.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    return {r.left() + (right - r.left()) / 2 - box.width() / 2,
            r.top() + (bottom - r.top()) / 2 - box.height() / 2};
}

int TPanelDialogs::Ask(TQuestion kind, const String& caption, const String& text,
                       const std::function<String(int)>& texts, QWidget* owner, const QRect& centre,
                       int defaultButton)
{
    if (AskHook())
        return AskHook()(kind, caption, text);
    TQuestionBox box(owner);
    box.setObjectName(QStringLiteral("PanelQuestion"));
    box.setWindowTitle(caption);
    box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint) &
                       ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint));
    auto* layout = new QVBoxLayout(&box);
    auto* label =
        new QLabel(String(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), &box);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(&box);
    layout->addWidget(buttons);
    std::vector<std::pair<int, int>> ids; // answer, text
    switch (kind) {
    case TQuestion::YesNo:
        ids = {{1, 701}, {2, 702}};
        // A Yes/No question defaults to No whatever the caller passed.
        defaultButton = 2;
        break;
    case TQuestion::YesNoCancel:
        ids = {{1, 701}, {2, 702}, {3, 704}};
        break;
    case TQuestion::ContinueCancel:
        ids = {{1, 703}, {2, 704}};
        break;
    }
    for (const auto& [answer, id] : ids) {
        // An ActionRole button does not close the dialog by itself; its click handler does, and
        // the answer becomes the result of exec().
        auto* button = buttons->addButton(texts ? texts(id) : String::number(id),
                                          QDialogButtonBox::ActionRole);
        button->setObjectName(QStringLiteral("Answer%1").arg(answer));
        if (answer == defaultButton)
            button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, &box, [&box, a = answer] { box.done(a); });
    }
    Place(&box, centre);
    return box.exec();
}

void TPanelDialogs::Message(const String& caption, const String& text, QWidget* owner,
                            const QRect& centre)
{
    if (MessageHook()) {
        MessageHook()(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("PanelMessage"));
    Place(&box, centre);
    box.exec();
}

String TPanelDialogs::FileName(bool save, const String& filter, const String& folder,
                               const String& proposed, QWidget* owner)
{
    if (FileNameHook())
        return FileNameHook()(save, filter, folder, proposed);
    // "Name (*.X)|*.X|Other (*.Y)|*.Y" as the dialogs want it: the names, one per entry.
    QStringList names;
    const QStringList parts = filter.split(u'|');
    // The even parts are the names: of four parts 0 and 2 stay, giving "Name (*.X);;Other (*.Y)".
    // Qt reads the patterns from the brackets.
    for (int i = 0; i < parts.size(); i += 2)
        names << parts[i];
    const String qtFilter = names.join(QStringLiteral(";;"));
    // Folder and name are joined as they are, so the folder brings its own closing separator.
    const String start = proposed.isEmpty() ? folder : folder + proposed;
    String name = save ? QFileDialog::getSaveFileName(owner, {}, start, qtFilter)
                       : QFileDialog::getOpenFileName(owner, {}, start, qtFilter);
    return name;
}

} // namespace panel
