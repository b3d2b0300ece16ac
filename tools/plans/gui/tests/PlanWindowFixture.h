#pragma once
// What the settings window tests share: the program's side of a window, the answer to a message
// box and a decimal separator set for one test.

#include "tools/plans/gui/PlanWindows.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <memory>
#include <vector>

namespace planwindowtest {

// The program's side of the window: its drawing headers, terminal rows and project title.
class TFixtureHost : public plan::TPlanWindowHost {
public:
    QStringList Headers{QStringLiteral("/lib/headers/A3.SYM"),
                        QStringLiteral("/lib/headers/A4.SYM"),
                        QStringLiteral("/lib/other/A4L.SYM")};
    bool HeadersFail = false;

    std::unique_ptr<TStringList> PageHeaders() override
    {
        if (HeadersFail)
            throw Exception(QStringLiteral("no headers"));
        auto List = std::make_unique<TStringList>();
        for (const QString& H : Headers)
            List->Add(H);
        return List;
    }
    String SelectPageheader(QWidget*, const String&) override { return String(); }
    String PageHeaderFolder() override { return QStringLiteral("/lib/headers/"); }
    std::unique_ptr<TStringList> TerminalNames() override
    {
        return std::make_unique<TStringList>();
    }
    std::unique_ptr<TStringList> CableNames() override { return std::make_unique<TStringList>(); }
    String ProjectTitle() override { return QStringLiteral("Motor starter"); }
    // The windows registered for the program's end.
    std::vector<QWidget*> Registered;
    void SendOnTerminate(QWidget* AWindow) override { Registered.push_back(AWindow); }
    TKvn* Facade() override { return nullptr; }
    // The versions asked for by new connections, and the unlocks, in order.
    std::vector<String> Reconnects;
    int Unlocks = 0;
    void Reconnect(const String& AMinVersion) override { Reconnects.push_back(AMinVersion); }
    void UnlockProgram() override { ++Unlocks; }
};

// The text of the message box a step shows (closed with OK at once); empty when it shows none.
template <class F> QString BoxShownBy(F&& AStep)
{
    auto shown = std::make_shared<QString>();
    QTimer::singleShot(0, [shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *shown = box->text();
            box->done(QMessageBox::Ok);
        }
    });
    AStep();
    QCoreApplication::processEvents();
    return *shown;
}

struct TDecimalSeparator {
    explicit TDecimalSeparator(QChar ASeparator) : FOld(FormatSettings().DecimalSeparator)
    {
        FormatSettings().DecimalSeparator = ASeparator;
    }
    ~TDecimalSeparator() { FormatSettings().DecimalSeparator = FOld; }
    QChar FOld;
};

} // namespace planwindowtest
