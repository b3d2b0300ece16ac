/*
 * Implements the host interface on plain public fields instead of real menus and dialogs: a test
 * sets some fields before it acts on the window and reads others afterwards. Queries answer from
 * those fields or with a fixed value, and notifications either store their arguments, count the
 * call or do nothing. The derived host adds a page clipboard that owns its copies and lends them
 * out as raw pointers. The two scope guards at the end deal with process-wide state, the file
 * services and Qt's message handler, and do their restoring in the destructor, so a test holds
 * them as local objects.
 */
#pragma once
// A main window for document window tests: it records what the window asks of it and answers
// the file commands' questions as a test sets them.

#include "document/DocPage.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowHost.h"
#include "libraries/commands/cmddecl/CmdDecl.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

#include <map>
#include <memory>
#include <vector>

namespace doctest {

// A main window that records what the document window asks of it.
class TSpyHost : public IDocWindowHost {
public:
    bool DoStandardOnClick(int, QObject*) override { return true; }
    bool ViewerMode() const override { return Viewer; }
    bool HasAction(int) const override { return true; }
    bool ActionChecked(int ACmdId) const override
    {
        // Looks up with find because operator[] would insert and cannot be used in a const method;
        // an id that was never set counts as unchecked.
        auto It = Checked.find(ACmdId);
        return It != Checked.end() && It->second;
    }
    void SetActionChecked(int ACmdId, bool AChecked) override { Checked[ACmdId] = AChecked; }
    bool ActionEnabled(int) const override { return true; }
    int SymbolSelectTypeIndex() const override { return SymbolFilter; }
    void SetActionEnabled(int, bool) override {}
    void EditMenuHook(TDocWindow&, Cardinal AStatus) override { LastEditStatus = AStatus; }
    void MenusHook(TDocWindow&) override {}
    void ViewMenuHook(TDocWindow&) override {}
    void SpeedBarsHook(TDocWindow&) override {}
    void SymbolSpeedBarHook(TDocWindow&) override {}
    void ArcSpeedBarHook(TDocWindow&) override {}
    void TextSpeedBarHook(TDocWindow&) override {}
    void DesignSpeedBarHook(TDocWindow&) override {}
    void LineSpeedBarHook(TDocWindow&, TLineMode, bool, bool) override {}
    void ScrollKeysHook(TDocWindow&, bool) override { ++ScrollKeyCalls; }
    void LastTextBoxHook(TDocWindow&, const String&, int) override {}
    void RememberCursorHook(TDocWindow&) override {}
    void ForgetCursorHook(TDocWindow&) override {}
    void ReactivateSpeedButtons() override {}
    void EnableRouterCommands(TKvnCommand, TLineMode) override {}
    void GetLineSpeedBar(Integer& AWidth, Integer& AColor, Integer& AStyle) const override
    {
        AWidth = PenWidth;
        AColor = PenColor;
        AStyle = PenStyle;
    }
    void SetLineSpeedBar(Integer AWidth, Integer AColor, Integer AStyle) override
    {
        PenWidth = AWidth;
        PenColor = AColor;
        PenStyle = AStyle;
        ++LineSpeedBarSets;
    }
    void ResetAngleBox(TKvnCommand) override {}
    void SetStatusLayer(int ALayer, const String&) override { StatusLayer = ALayer; }
    void SetStatusPage(const String&) override {}
    void ReleaseHintWindow() override {}
    void SetUndoControls(bool AUndo, bool ARedo, const String& ATitle) override
    {
        UndoEnabled = AUndo;
        RedoEnabled = ARedo;
        UndoTitle = ATitle;
    }
    bool UndoEnabled = false;
    bool RedoEnabled = false;
    String UndoTitle;
    // Increments before returning, so the first window asking gets 1 and WindowCounter equals the
    // last number given.
    int NextWindowNumber() override { return ++WindowCounter; }
    TColor BackgroundColor() const override { return 0xFFFFFF; }
    void SetDragMouseDown(bool) override {}
    int SrcDragIndex() const override { return -1; }
    void SetSrcDragIndex(int) override {}
    bool GetOriginBoxes(String& AX, String& AY, String& AZ) const override
    {
        // QStringList::value returns an empty string beyond the end, so reading before any
        // SetOriginBoxes gives three empty texts and still reports success.
        AX = Boxes.value(0);
        AY = Boxes.value(1);
        AZ = Boxes.value(2);
        return true;
    }
    void SetOriginBoxes(const String& AX, const String& AY, const String& AZ) override
    {
        Boxes = {AX, AY, AZ};
    }
    int MeasureUnitIndex() const override { return Unit; }
    QStringList Boxes;
    int Unit = 2;

    bool Viewer = false;
    // The normal snap is chosen, as the main window starts.
    std::map<int, bool> Checked{{ci_FunctionsNormalSnap, true}};
    int SymbolFilter = 0;
    Cardinal LastEditStatus = 0;
    int ScrollKeyCalls = 0;
    int WindowCounter = 0;
    // Starts at -1 so that a test can tell "never set" from a report of layer 0.
    int StatusLayer = -1;
    bool LineWithoutWireNumber() const override { return WithoutWireNo; }
    Integer PenWidth = 250, PenColor = 1, PenStyle = 0;
    bool WithoutWireNo = false;
    int LineSpeedBarSets = 0;

    // file commands
    bool FileLockOn() const override { return FileLock; }
    bool InIdle() const override { return Idle; }
    bool AskSaveOnClose() const override { return SaveCheck; }
    bool InErrorState() const override { return ErrorState; }
    int InactiveCycles() const override { return Inactive; }
    bool CheckSaveLocked(const String& AFileName) override
    {
        // The name is recorded before the answer is formed, so refused names appear in LockChecks
        // too.
        LockChecks << AFileName;
        return !RefusedNames.contains(AFileName);
    }
    void SetSaveDir(TLoadSaveFile, const String& ADir, const String& AName) override
    {
        // Joins both parts into one entry: "/jobs" and "a.pro" are stored as "/jobs|a.pro".
        SaveDirs << ADir + u'|' + AName;
    }
    bool RunSaveDialog(String& AFileName) override
    {
        // Counts cancelled dialogs as well. Each run uses up one entry of DialogAnswers from the
        // front; with none left the dialog counts as cancelled and AFileName keeps its value.
        ++SaveDialogs;
        if (DialogAnswers.isEmpty())
            return false;
        AFileName = DialogAnswers.takeFirst();
        return true;
    }
    void InsertRecentFile(const String& AFileName) override { Recent << AFileName; }
    void ShowSaveStatus(const String& AText, bool AAutomatic) override
    {
        SaveStatus << AText;
        (void)AAutomatic;
    }
    bool FileLock = false, Idle = false, SaveCheck = true, ErrorState = false;
    int Inactive = 0;
    // RefusedNames and DialogAnswers are inputs filled by the test; the other lists are records
    // that grow in call order.
    QStringList LockChecks, RefusedNames, SaveDirs, DialogAnswers, Recent, SaveStatus;
    int SaveDialogs = 0;
};

// A main window that keeps copies of the pages to paste.
class TPasteHost : public TSpyHost {
public:
    void SetPastePages(TDocWindow& ASource, const std::vector<const TDocPage*>& APages,
                       bool AContactRefOn, bool ACut) override
    {
        // Frees the copies of the previous call before the new ones are made, so APages must not
        // point at pages this host holds.
        Pages.clear();
        for (const TDocPage* P : APages)
            Pages.emplace_back(P->Copy());
        // Source is only borrowed, while the pages are owned copies that no longer depend on the
        // originals in the list.
        Source = &ASource;
        Cut = ACut;
    }
    // The view carries raw pointers into Pages, which stay valid until the next SetPastePages or
    // the end of the host.
    TPastePagesView PastePages() const override
    {
        TPastePagesView V;
        for (const auto& P : Pages)
            V.Pages.push_back(P.get());
        V.Source = Source;
        V.Cut = Cut;
        return V;
    }
    std::vector<std::unique_ptr<TDocPage>> Pages;
    TDocWindow* Source = nullptr;
    bool Cut = false;
};

// The lines one logging category writes while this is held; SwitchOn turns its info lines on
// (they are off by default), and the end puts the handler and the rules back.
// Puts the project file services back as they were.
struct TFileServicesBack {
    // Taken when the guard is constructed, so declare the guard before installing a test's own
    // services.
    TProjectFileServices Old = ProjectFileServices();
    ~TFileServicesBack() { SetProjectFileServices(Old); }
};

// Hold one at a time: there is a single slot for the current collector, and the destructor empties
// it.
class TCategoryLines {
public:
    explicit TCategoryLines(const char* ACategory) : FCategory(ACategory)
    {
        // Fills the slot before the handler is installed, so that the first message already finds
        // its collector.
        Current() = this;
        FPrevious = qInstallMessageHandler(&Collect);
    }
    ~TCategoryLines()
    {
        qInstallMessageHandler(FPrevious);
        QLoggingCategory::setFilterRules(QString());
        Current() = nullptr;
    }
    // A copy would restore the handler and empty the slot a second time when it is destroyed.
    TCategoryLines(const TCategoryLines&) = delete;
    TCategoryLines& operator=(const TCategoryLines&) = delete;
    void SwitchOn(bool AOn)
    {
        // setFilterRules replaces the rules set by an earlier call. For a category "a.b" the rule
        // becomes "a.b.info=true".
        QLoggingCategory::setFilterRules(
            AOn ? QStringLiteral("%1.info=true").arg(QLatin1String(FCategory)) : QString());
    }
    QStringList Lines;

private:
    static TCategoryLines*& Current()
    {
        static TCategoryLines* Held = nullptr;
        return Held;
    }
    // Static because Qt takes a plain function pointer, hence the slot to reach the object.
    // Messages of other categories are dropped while this is held, not passed on to FPrevious.
    static void Collect(QtMsgType, const QMessageLogContext& AContext, const QString& AText)
    {
        if (TCategoryLines* Held = Current();
            Held && qstrcmp(AContext.category, Held->FCategory) == 0)
            Held->Lines.append(AText);
    }
    // Keeps the pointer, not the text, so the name must outlive this object, as a string literal
    // does.
    const char* FCategory;
    QtMessageHandler FPrevious = nullptr;
};

} // namespace doctest
