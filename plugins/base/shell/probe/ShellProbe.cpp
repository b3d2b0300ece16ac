// Probe plug-ins on the shell for the program's tests: SHELL_PROBE_MODELESS builds a modeless
// one with a single-instance window (texts of the single-line diagram library), otherwise a
// modal one with a lock (texts of the panel library, whose library has two routines). Their
// windows show what the program sent them as properties, and refuse to close while told so.
// Parameters: "FailCheck" fails the host check, "Throw" raises a message of 300 characters,
// "SendOnSelection" asks the program for message 1025 at each selection. The window's title
// shows the count of messages and the text of its field.

#include "plugins/base/shell/PluginWindowLink.h"
#include "plugins/base/shell/ShellPlugin.h"

#include "libraries/automation/abi/AllSafe.h"
#include "platform/rtl/Exceptions.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace {

// What both windows do: count the program's messages, refuse to close when told.
template <class Base> class TProbeWindow : public Base {
public:
    TProbeWindow(QWidget* parent, const char* name) : Base(parent)
    {
        this->setObjectName(QString::fromLatin1(name));
        auto* layout = new QVBoxLayout(this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("ProbeEdit"));
        layout->addWidget(edit);
        this->resize(320, 120);
        this->setProperty("messages", 0);
        QObject::connect(edit, &QLineEdit::textChanged, this, [this] { ShowState(); });
        ShowState();
    }
    void ShowState()
    {
        const auto* edit = this->template findChild<QLineEdit*>(QStringLiteral("ProbeEdit"));
        this->setWindowTitle(QStringLiteral("Shell probe %1 [%2]")
                                 .arg(this->property("messages").toInt())
                                 .arg(edit ? edit->text() : QString()));
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        Base::showEvent(event);
        TPluginWindowLink* link = TPluginWindowLink::Of(this);
        if (!link || this->property("token").isValid())
            return;
        this->setProperty("token", link->Token());
        QObject::connect(link, &TPluginWindowLink::HostMessage, this,
                         [this](std::uint32_t msg, qint64 wParam, qint64 lParam) {
                             ++FMessages;
                             FLast = {msg, wParam, lParam};
                             // A burst of messages shows once, after it.
                             if (std::exchange(FShowPending, true))
                                 return;
                             QMetaObject::invokeMethod(
                                 this, [this] { ShowMessages(); }, Qt::QueuedConnection);
                         });
    }
    void ShowMessages()
    {
        FShowPending = false;
        this->setProperty("messages", FMessages);
        this->setProperty("lastMessage", std::get<0>(FLast));
        this->setProperty("lastWParam", std::get<1>(FLast));
        this->setProperty("lastLParam", std::get<2>(FLast));
        ShowState();
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (this->property("refuseClose").toBool())
            event->ignore();
        else
            Base::closeEvent(event);
    }

private:
    int FMessages = 0;
    std::tuple<std::uint32_t, qint64, qint64> FLast{};
    bool FShowPending = false;
};

TShellDescriptor ProbeDescriptor()
{
    TShellDescriptor d;
    d.Name = QStringLiteral("Shell probe");
#ifdef SHELL_PROBE_MODELESS
    d.WindowClass = QStringLiteral("TProbeForm");
    d.Showing = TShellDescriptor::TShowing::Modeless;
    d.LanguagePrefix = QStringLiteral("Kelsing");
    d.LanguageIni = TShellDescriptor::TLanguageIni::ProgramFolder;
    d.DefaultLanguage = QStringLiteral("dk");
    d.NoDocumentText = 78;
    d.NoDocumentAnswer = true;
#else
    d.Showing = TShellDescriptor::TShowing::Modal;
    d.LockName = QStringLiteral("ShellProbe");
    d.LanguagePrefix = QStringLiteral("Tessaro");
    d.DefaultLanguage = QStringLiteral("uk");
    d.NoDocumentText = 2;
    d.NoDocumentInformation = false;
    d.NoDocumentAnswer = false;
#endif
    return d;
}

class TProbePlugin final : public TShellPlugin {
public:
    TProbePlugin() : TShellPlugin(ProbeDescriptor()) {}

    bool Execute() override
    {
        const bool finished = TShellPlugin::Execute();
        TPluginWindowLink* link = TPluginWindowLink::Of(Window());
        if (link && Get_ParamString().contains(QStringLiteral("SendOnSelection")))
            kvn::safe::IApp(KvnApplication().Query<kvn::IApp>())
                .SendOnSelection(std::int32_t(link->Token()), 1025);
        return finished;
    }

protected:
    bool CheckHost(String& message) override
    {
        const String params = Get_ParamString();
        if (params.contains(QStringLiteral("Throw")))
            throw Exception(QStringLiteral("Probe failure ").leftJustified(300, u'x'));
        if (params.contains(QStringLiteral("FailCheck"))) {
            message = QStringLiteral("Probe check failed");
            return false;
        }
        return true;
    }
    QWidget* CreateForm(QWidget* parent) override
    {
#ifdef SHELL_PROBE_MODELESS
        return new TProbeWindow<QWidget>(parent, "ProbeForm");
#else
        return new TProbeWindow<QDialog>(parent, "ProbeDialog");
#endif
    }
};

} // namespace

MRL_DEFINE_PLUGIN_ENTRY(TProbePlugin)
