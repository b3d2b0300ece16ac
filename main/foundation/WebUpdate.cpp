#include "foundation/WebUpdate.h"

#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"

#include "platform/rtl/SysUtils.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QTimer>

namespace {

// More than any real result; a runaway updater cannot fill the memory.
constexpr qint64 MaxOutput = 1 << 20;

bool ReadFlag(const String& value, bool& flag)
{
    if (value != u"0" && value != u"1")
        return false;
    flag = value == u"1";
    return true;
}

bool ReadCount(const String& value, int& number)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok)
        return false;
    number = n;
    return true;
}

TWebUpdateResult Failed(const String& why)
{
    LogMessage(QStringLiteral("Web update check failed: ") + why);
    return TWebUpdateResult();
}

} // namespace

TWebUpdateCommand::TWebUpdateCommand(const String& program, const QStringList& arguments,
                                     int timeLimitMs)
    : FProgram(program), FArguments(arguments), FTimeLimitMs(timeLimitMs)
{}

TWebUpdateCommand::~TWebUpdateCommand() = default;

bool TWebUpdateCommand::ParseOutput(const QByteArray& output, TWebUpdateResult& result,
                                    String& fault)
{
    TWebUpdateResult parsed;
    const QStringList lines = String::fromUtf8(output).split(u'\n');
    for (String line : lines) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (line.isEmpty() || eq <= 0)
            continue;
        const String key = line.left(eq).trimmed();
        const String value = line.mid(eq + 1).trimmed();
        bool ok = true;
        if (key == u"CheckResult")
            ok = ReadCount(value, parsed.CheckResult);
        else if (key == u"NewPatchReady")
            ok = ReadFlag(value, parsed.NewPatchReady);
        else if (key == u"NewReleaseReady")
            ok = ReadFlag(value, parsed.NewReleaseReady);
        else if (key == u"InfoCount")
            ok = ReadCount(value, parsed.InfoCount) && parsed.InfoCount >= 0;
        else if (key == u"PatchVersion")
            parsed.PatchVersion = value;
        else if (key == u"ReleaseVersion")
            parsed.ReleaseVersion = value;
        else if (key == u"PatchURL")
            parsed.PatchURL = value;
        else if (key == u"ReleaseURL")
            parsed.ReleaseURL = value;
        if (!ok) {
            fault = QStringLiteral("the value \"%1\" of %2 is not valid").arg(value, key);
            return false;
        }
    }
    result = parsed;
    return true;
}

void TWebUpdateCommand::Start(const TWebUpdateRequest& request, TDone done)
{
    QStringList arguments = FArguments;
    arguments << QStringLiteral("check") << QStringLiteral("--output") << request.OutputPath
              << QStringLiteral("--language") << request.LangCode << QStringLiteral("--version")
              << request.Version << QStringLiteral("--product") << request.ProgId
              << QStringLiteral("--max-info") << String::number(request.MaxInfoMessages);
    if (request.Checks.Contains(wup_update))
        arguments << QStringLiteral("--update");
    if (request.Checks.Contains(wup_info))
        arguments << QStringLiteral("--info");
    if (request.Force)
        arguments << QStringLiteral("--force");

    // One run at a time; a new start abandons the old one.
    FRun = std::make_unique<QObject>();
    auto* process = new QProcess(FRun.get());
    auto* timer = new QTimer(FRun.get());
    auto finish = [this, done](const TWebUpdateResult& result) {
        // Called from one of the run's own signals: the run goes once they have returned.
        FRun.release()->deleteLater();
        done(result);
    };
    auto output = std::make_shared<QByteArray>();
    QObject::connect(process, &QProcess::readyReadStandardOutput, FRun.get(),
                     [process, output, this, finish] {
                         *output += process->readAllStandardOutput();
                         if (output->size() > MaxOutput) {
                             process->disconnect();
                             process->kill();
                             finish(Failed(QStringLiteral("too much output from ") + FProgram));
                         }
                     });
    QObject::connect(
        process, &QProcess::finished, FRun.get(),
        [process, output, this, finish](int exitCode, QProcess::ExitStatus status) {
            *output += process->readAllStandardOutput();
            if (status != QProcess::NormalExit || exitCode != 0) {
                finish(Failed(QStringLiteral("%1 ended with code %2").arg(FProgram).arg(exitCode)));
                return;
            }
            TWebUpdateResult result;
            String fault;
            if (!ParseOutput(*output, result, fault)) {
                finish(Failed(FProgram + QStringLiteral(": ") + fault));
                return;
            }
            finish(result);
        });
    QObject::connect(process, &QProcess::errorOccurred, FRun.get(),
                     [process, this, finish](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         process->disconnect();
                         // Never inside Start: the caller hears of it from the event loop.
                         QTimer::singleShot(0, FRun.get(), [this, finish] {
                             finish(Failed(QStringLiteral("cannot start ") + FProgram));
                         });
                     });
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, FRun.get(), [process, this, finish] {
        process->disconnect();
        process->kill();
        finish(Failed(FProgram + QStringLiteral(" did not finish in time")));
    });
    timer->start(FTimeLimitMs);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(FProgram, arguments, QIODevice::ReadOnly);
}

bool TWebUpdateCommand::ProxyConfig()
{
    QProcess process;
    process.setProgram(FProgram);
    process.setArguments(FArguments + QStringList{QStringLiteral("proxy-config")});
    return process.startDetached();
}

std::unique_ptr<TWebUpdateBackend> DefaultWebUpdateBackend()
{
    String found;
    if (ProgramFolder().isEmpty() ||
        !FindFileNoCase(ProgramFolder() + QStringLiteral("mrlwup"), found))
        return nullptr;
    const QFileInfo info(found);
    if (!info.isFile() || !info.isExecutable())
        return nullptr;
    return std::make_unique<TWebUpdateCommand>(info.absoluteFilePath());
}

TmrlWebUpdate::TmrlWebUpdate() : TmrlWebUpdate(DefaultWebUpdateBackend()) {}

TmrlWebUpdate::TmrlWebUpdate(std::unique_ptr<TWebUpdateBackend> backend)
    : FBackend(std::move(backend)), FContext(std::make_unique<QObject>())
{}

TmrlWebUpdate::~TmrlWebUpdate() = default;

void TmrlWebUpdate::SetBackend(std::unique_ptr<TWebUpdateBackend> backend)
{
    // A running check belongs to the old backend and is abandoned with it.
    FBackend = std::move(backend);
    FContext = std::make_unique<QObject>();
    FRunning = false;
}

bool TmrlWebUpdate::Check(bool force)
{
    if (FRunning)
        return false;
    FResult = TWebUpdateResult();
    return bool(FBackend);
}

bool TmrlWebUpdate::WebCheck(TWupChecks checks, bool force)
{
    if (FRunning)
        return false;
    FRunning = true;
    if (!FBackend) {
        QTimer::singleShot(0, FContext.get(),
                           [this, checks] { Completed(checks, TWebUpdateResult()); });
        return true;
    }
    TWebUpdateRequest request = FRequest;
    request.Checks = checks;
    request.Force = force;
    QObject* context = FContext.get();
    FBackend->Start(request, [this, checks, context](const TWebUpdateResult& result) {
        // Delivered through the context, so a component destroyed meanwhile hears nothing.
        QTimer::singleShot(0, context, [this, checks, result] { Completed(checks, result); });
    });
    return true;
}

void TmrlWebUpdate::Completed(TWupChecks checks, const TWebUpdateResult& result)
{
    FRunning = false;
    FResult = result;
    FOnCheckCompleted(this, checks);
}

bool TmrlWebUpdate::OpenPatchURL()
{
    return OpenWebPage(FResult.PatchURL);
}

bool TmrlWebUpdate::OpenReleaseURL()
{
    return OpenWebPage(FResult.ReleaseURL);
}

bool TmrlWebUpdate::ProxyConfig()
{
    return FBackend && FBackend->ProxyConfig();
}
