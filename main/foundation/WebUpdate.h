#pragma once

// The web-update check. The check itself is done by an outside updater behind a backend; the
// program configures the component, starts a check and hears the result through
// OnCheckCompleted. Without a backend a check reports no result (CheckResult 0).

#include "platform/rtl/Classes.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>
#include <memory>

class QObject;

enum TWupCheck {
    wup_update,
    wup_info
};
using TWupChecks = TSet<TWupCheck, 2>;
// (Sender, the checks that completed)
using TWupCheckResultEvent = TMethodPointer<TObject*, TWupChecks>;

struct TWebUpdateRequest {
    String OutputPath;
    String LangCode;
    String Version;
    String ProgId;
    int MaxInfoMessages = 0;
    TWupChecks Checks;
    bool Force = false;
};

struct TWebUpdateResult {
    // Above 0: the check ran; 0 or below: it failed or could not run.
    int CheckResult = 0;
    bool NewPatchReady = false;
    String PatchVersion;
    String PatchURL;
    bool NewReleaseReady = false;
    String ReleaseVersion;
    String ReleaseURL;
    int InfoCount = 0;
};

class TWebUpdateBackend {
public:
    using TDone = std::function<void(const TWebUpdateResult&)>;
    virtual ~TWebUpdateBackend() = default;
    // Starts a check and calls done exactly once, later, from the event loop. Destroying the
    // backend abandons a running check without calling done.
    virtual void Start(const TWebUpdateRequest& request, TDone done) = 0;
    // Opens the updater's own proxy settings; false when it cannot.
    virtual bool ProxyConfig() = 0;
};

// Runs an updater program (no shell) with the request as arguments:
//   <arguments> check --output <folder> --language <code> --version <version> --product <id>
//               --max-info <n> [--update] [--info] [--force]
// and reads its standard output, one "Key=Value" line each: CheckResult (integer),
// NewPatchReady and NewReleaseReady (0 or 1), PatchVersion, ReleaseVersion, PatchURL, ReleaseURL,
// InfoCount (integer). Other keys are ignored. A run that fails, ends with a non-zero exit code,
// takes longer than the time limit or writes a damaged value gives CheckResult 0 and a log line
// naming the fault. The proxy settings run "<arguments> proxy-config" detached.
class TWebUpdateCommand : public TWebUpdateBackend {
public:
    TWebUpdateCommand(const String& program, const QStringList& arguments = {},
                      int timeLimitMs = 120000);
    ~TWebUpdateCommand() override;
    void Start(const TWebUpdateRequest& request, TDone done) override;
    bool ProxyConfig() override;

    // The result of the updater's output; false with the fault named when a value is damaged.
    static bool ParseOutput(const QByteArray& output, TWebUpdateResult& result, String& fault);

private:
    String FProgram;
    QStringList FArguments;
    int FTimeLimitMs;
    std::unique_ptr<QObject> FRun;
};

// The updater "mrlwup" of the program folder when it is there, else none.
std::unique_ptr<TWebUpdateBackend> DefaultWebUpdateBackend();

class TmrlWebUpdate : public TObject {
public:
    // With the default backend.
    TmrlWebUpdate();
    explicit TmrlWebUpdate(std::unique_ptr<TWebUpdateBackend> backend);
    ~TmrlWebUpdate() override;

    void SetBackend(std::unique_ptr<TWebUpdateBackend> backend);
    bool HasBackend() const { return bool(FBackend); }

    const String& OutputPath() const { return FRequest.OutputPath; }
    void SetOutputPath(const String& value) { FRequest.OutputPath = value; }
    const String& LangCode() const { return FRequest.LangCode; }
    void SetLangCode(const String& value) { FRequest.LangCode = value; }
    const String& Version() const { return FRequest.Version; }
    void SetVersion(const String& value) { FRequest.Version = value; }
    const String& ProgId() const { return FRequest.ProgId; }
    void SetProgId(const String& value) { FRequest.ProgId = value; }
    int MaxInfoMessages() const { return FRequest.MaxInfoMessages; }
    void SetMaxInfoMessages(int value) { FRequest.MaxInfoMessages = value; }
    // The caller's state of the check (the main window: 0 not run, 1 running, negative done).
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    const TWupCheckResultEvent& OnCheckCompleted() const { return FOnCheckCompleted; }
    void SetOnCheckCompleted(const TWupCheckResultEvent& value) { FOnCheckCompleted = value; }

    int CheckResult() const { return FResult.CheckResult; }
    bool NewPatchReady() const { return FResult.NewPatchReady; }
    bool NewReleaseReady() const { return FResult.NewReleaseReady; }
    const String& PatchVersion() const { return FResult.PatchVersion; }
    const String& ReleaseVersion() const { return FResult.ReleaseVersion; }
    int InfoCount() const { return FResult.InfoCount; }
    bool Running() const { return FRunning; }

    // Prepares a new check: the results of the last one are dropped. True when a check can run
    // now (a backend is set and none runs).
    bool Check(bool force);
    // Starts the checks; OnCheckCompleted reports them later from the event loop, also when no
    // backend is set (then with CheckResult 0). False, and nothing reported, while a check runs.
    bool WebCheck(TWupChecks checks, bool force);
    // The download pages the last check named, opened in the browser; false when there is none
    // or it is not an http or https address.
    bool OpenPatchURL();
    bool OpenReleaseURL();
    bool ProxyConfig();

private:
    void Completed(TWupChecks checks, const TWebUpdateResult& result);

    std::unique_ptr<TWebUpdateBackend> FBackend;
    TWebUpdateRequest FRequest;
    TWebUpdateResult FResult;
    int FTag = 0;
    bool FRunning = false;
    TWupCheckResultEvent FOnCheckCompleted;
    // Deliveries are bound to it, so none reaches a destroyed component.
    std::unique_ptr<QObject> FContext;
};
