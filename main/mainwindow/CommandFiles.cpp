// Command files: line by line scripts that open, save, export, print and close projects without
// the user.

#include "cadfile/CadFileServices.h"
#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/FileNames.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler ViewZoomClickHandler("ViewZoomClick");
const TDispatchedDocHandler ListsUpdatePartListClickHandler("ListsUpdatePartListClick");
const TDispatchedDocHandler ListsUpdatePLCListClickHandler("ListsUpdatePLCListClick");

} // namespace

namespace {

// The next word of a line: a leading double quote runs to the next one, else the word runs to the
// next blank. False when nothing is left. Words keep their case (file names are case-sensitive
// here); keywords are compared upper-cased.
bool TakeWord(String& ARest, String& AWord)
{
    ARest = ARest.trimmed();
    AWord.clear();
    if (ARest.isEmpty())
        return false;
    qsizetype End;
    if (ARest.startsWith(u'"')) {
        End = ARest.indexOf(u'"', 1);
        AWord = End < 0 ? ARest.mid(1) : ARest.mid(1, End - 1);
        ARest = End < 0 ? String() : ARest.mid(End + 1);
    } else {
        End = ARest.indexOf(u' ');
        AWord = End < 0 ? ARest : ARest.left(End);
        ARest = End < 0 ? String() : ARest.mid(End + 1);
    }
    return true;
}

String ChangeFileExt(const String& AName, const String& AExt)
{
    return GetFileNamePart(3, AName) + AExt;
}

// A whole number, or none.
std::optional<int> Number(const String& AWord)
{
    bool Ok = false;
    const int Value = AWord.toInt(&Ok);
    return Ok ? std::optional<int>(Value) : std::nullopt;
}

bool IsExtension(const String& AName, const char* AExt)
{
    return GetFileNamePart(1, AName).compare(QLatin1String(AExt), Qt::CaseInsensitive) == 0;
}

} // namespace

void TMainForm::ExecuteCommandFile(const String& AFileName)
{
    const String File = ResolveFileName(AFileName);
    if (!QFileInfo(File).isFile())
        return;
    FEscCommand = false;
    TStringList Lines;
    try {
        Lines.LoadFromFile(File);
    } catch (const Exception& E) {
        LogMessage(QStringLiteral("Command file %1: %2").arg(File, E.Message()));
        return;
    }
    const String Folder = IncludeTrailingBackslashIfNotBlank(GetFileNamePart(4, File));
    bool Repeat = false;
    QPointer<TMainForm> Self(this);
    do {
        for (int I = 0; I < Lines.Count(); ++I) {
            const String Line = Lines.Strings(I);
            try {
                if (!RunCommandFileLine(Line, Folder, Repeat))
                    return;
            } catch (const std::exception& E) {
                // The run ends; the log says where.
                LogMessage(QStringLiteral("Command file %1, line %2 (%3): %4")
                               .arg(File)
                               .arg(I + 1)
                               .arg(Line.trimmed(), QString::fromUtf8(E.what())));
                return;
            }
            QCoreApplication::processEvents();
            if (!Self)
                return;
            if (FEscCommand) {
                Repeat = false;
                break;
            }
        }
    } while (Repeat && Self);
}

bool TMainForm::RunCommandFileLine(const String& ALine, const String& AFolder, bool& ARepeat)
{
    String Rest = ALine;
    const qsizetype CurDir = Rest.indexOf(QLatin1String("%CURDIR%"), 0, Qt::CaseInsensitive);
    if (CurDir >= 0)
        Rest.replace(CurDir, 8, AFolder);
    String Keyword;
    if (!TakeWord(Rest, Keyword) || Keyword.startsWith(u'|'))
        return true;
    Keyword = Keyword.toUpper();
    TDocWindow* Doc = ActiveTDocWindow();
    String Arg1, Arg2, Arg3;
    if (Keyword == u"FILEOPEN") {
        // Words are upper-cased; the file is found without regard to case.
        const String Name = TakeWord(Rest, Arg1) ? ResolveFileName(Arg1) : String();
        if (!Name.isEmpty() && QFileInfo(Name).isFile())
            CommandFileProject(QFileInfo(Name).absoluteFilePath());
        else
            FileOpenClick(this);
    } else if (Keyword == u"FILESAVE") {
        if (Doc)
            FileSaveClick(this);
    } else if (Keyword == u"FILESAVEAS") {
        if (!TakeWord(Rest, Arg1))
            return true;
        const String Target = Arg1.toUpper();
        if (Target != u".DXF" && Target != u".DWG" && Target != u".PDF") {
            if (Doc)
                SaveAsSilently(*Doc, ResolveFileName(Arg1));
            return true;
        }
        const String Ext = Target.toLower();
        if (!TakeWord(Rest, Arg2)) {
            if (Doc)
                SaveAsSilently(*Doc, ChangeFileExt(Doc->Drawing()->FileName, Ext));
            return true;
        }
        TakeWord(Rest, Arg3);
        const String OutFolder = Arg3.isEmpty() ? String() : ResolveFileName(Arg3);
        const bool List = Arg2.startsWith(u'@');
        const String PatternFolder = List ? String() : ResolveFileName(GetFileNamePart(4, Arg2));
        for (const String& Project : CommandListFiles(Arg2)) {
            bool Opened = false;
            TDocWindow* Win = CommandFileProject(Project, &Opened);
            if (!Win)
                continue;
            const String Folder = !OutFolder.isEmpty() ? OutFolder
                                  : List               ? String()
                                                       : PatternFolder;
            const String Out =
                Folder.isEmpty()
                    ? ChangeFileExt(Project, Ext)
                    : ChangeFileExt(ExpandRelativePath(IncludeTrailingBackslashIfNotBlank(Folder),
                                                       GetFileNamePart(2, Project)),
                                    Ext);
            SaveAsSilently(*Win, Out);
            if (Opened && ActiveTDocWindow() == Win)
                FileCloseClick(this);
        }
    } else if (Keyword == u"FILECLOSE") {
        if (Doc) {
            if (TakeWord(Rest, Arg1) && Arg1.toUpper() == u"NO")
                Doc->Drawing()->SetSaved(true);
            FileCloseClick(this);
        }
    } else if (Keyword == u"FILEPRINT") {
        if (!TakeWord(Rest, Arg1)) {
            if (Doc)
                Doc->OpenPrinterDialog(255);
            return true;
        }
        for (const String& Project : CommandListFiles(Arg1)) {
            bool Opened = false;
            TDocWindow* Win = CommandFileProject(Project, &Opened);
            if (!Win || ActiveTDocWindow() != Win)
                continue;
            Win->OpenPrinterDialog(1);
            if (Opened)
                FileCloseClick(this);
        }
    } else if (Keyword == u"FILEEXIT") {
        if (TakeWord(Rest, Arg1) && Arg1.toUpper() == u"NO")
            for (TDocWindow* W : AllDocWindows())
                W->Drawing()->SetSaved(true);
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return false;
    } else if (Keyword == u"VIEWSELECTPAGE") {
        if (!Doc)
            return true;
        TakeWord(Rest, Arg1);
        const TPageServices& Pages = PageServices();
        TDocPages* List = Doc->Drawing()->Pages();
        if (Arg1.toUpper() == u"ADD") {
            // Past the last page: at the end, in the format of the last one.
            if (Pages.InsertNewPage)
                Pages.InsertNewPage(*Doc, 0x7FFF, List->Count() - 1, pf_Normal, String(), false);
        } else if (Arg1.toUpper() == u"DELETE") {
            TakeWord(Rest, Arg2);
            const std::optional<int> N = Number(Arg2);
            if (N && *N >= 1 && *N <= List->Count() && Pages.RemovePages)
                Pages.RemovePages(*Doc, {List->Page(*N - 1)}, true, false, false);
        } else if (const std::optional<int> N = Number(Arg1)) {
            Doc->ChangePage(*N, false, true);
        } else {
            Doc->ViewSelectPageClick(this);
        }
    } else if (Keyword == u"VIEWZOOM") {
        if (!Doc)
            return true;
        std::optional<int> V[4];
        for (auto& Value : V) {
            String Item;
            TakeWord(Rest, Item);
            Value = Number(Item);
        }
        if (V[0] && V[1] && V[2] && V[3])
            Doc->DoViewZoom(TLongPoint{*V[0], *V[1]}, TLongPoint{*V[2], *V[3]});
        else
            CallDocHandler(Doc, ViewZoomClickHandler, this);
    } else if (Keyword == u"LISTSUPDATEPARTLIST") {
        if (Doc)
            CallDocHandler(Doc, ListsUpdatePartListClickHandler, this);
    } else if (Keyword == u"LISTSUPDATEPLCLIST") {
        if (Doc)
            CallDocHandler(Doc, ListsUpdatePLCListClickHandler, this);
    } else if (Keyword == u"OPTIONS") {
        if (!Doc)
            return true;
        const bool PageData = TakeWord(Rest, Arg1) && Arg1.toUpper() == u"PAGEDATA";
        bool Replaced = false;
        const TPageServices& Headers = PageServices();
        if (PageData && TakeWord(Rest, Arg2) && Arg2.toUpper() == u"HEADER" &&
            TakeWord(Rest, Arg3) && Headers.CheckReplaceHeaders) {
            // The first header of every page of that kind, in the check mode.
            Replaced = Headers.CheckReplaceHeaders(*Doc, 1, ResolveFileName(Arg3), 0, true, 1);
            if (Replaced)
                Doc->RepaintFormAndCursor();
        }
        if (!Replaced) {
            QList<int> Pages;
            for (int P = 0; P <= 13; ++P)
                Pages << P;
            OptionsSetup(Doc, PageData ? 1 : 255, Pages);
        }
    } else if (Keyword == u"SHOWMESSAGE") {
        const String Text = Rest.trimmed();
        if (Text.isEmpty())
            return true;
        if (Text.startsWith(u'"') || Text.startsWith(u'\'')) {
            MessageDlgOk(ProgramTitle(), Text, 2);
            return true;
        }
        String Probe = Text, First;
        TakeWord(Probe, First);
        if (const std::optional<int> Seconds = Number(First); Seconds && !Probe.trimmed().isEmpty())
            MessageDlgTimedOk(*Seconds, ProgramTitle(), TrimAndDequote(Probe), 2);
        else
            // Neither a number with a text nor a quoted text: the text as it stands.
            MessageDlgOk(ProgramTitle(), Text, 2);
    } else if (Keyword == u"WAIT") {
        TakeWord(Rest, Arg1);
        if (const std::optional<int> N = Number(Arg1)) {
            SetTimerCount(*N);
            QPointer<TMainForm> Self(this);
            while (Self && TimerCount() > 0 && !FEscCommand)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!Self)
                return false;
        }
    } else if (Keyword == u"REPEAT") {
        ARepeat = true;
    } else if (Keyword == u"CURSORMOVE") {
        TakeWord(Rest, Arg1);
        TakeWord(Rest, Arg2);
        const std::optional<int> X = Number(Arg1), Y = Number(Arg2);
        if (Doc && X && Y)
            Doc->MoveCursorTo(T3DLongPoint{*X, *Y, 0});
    } else if (Keyword == u"CURSORCLICK") {
        if (Doc)
            Doc->FormKeyPress(13, Qt::NoModifier);
    }
    return true;
}

void TMainForm::SaveAsSilently(TDocWindow& AWindow, const String& AFileName)
{
    // The window's save-as decides the saved state: an export or a failed save leaves it.
    AWindow.FileSaveAs(ls_Project, AFileName, true);
}

TDocWindow* TMainForm::CommandFileProject(const String& AFileName, bool* AOpened)
{
    if (AOpened)
        *AOpened = false;
    // Nobody answers in a command file: a project open already is used where it is, as the
    // question to open it a second time would wait for a person.
    if (TDocWindow* Shown = ShowFileWindow(AFileName))
        return Shown;
    // Nor a drawing import's dialog or warnings.
    SetUnattendedImports(true);
    const auto Attended = qScopeGuard([] { SetUnattendedImports(false); });
    TDocWindow* Win = OpenFile(AFileName, ls_Project, false, true, true);
    if (AOpened)
        *AOpened = Win != nullptr;
    return Win;
}

std::vector<String> TMainForm::CommandListFiles(const String& ASource) const
{
    std::vector<String> Result;
    if (ASource.startsWith(u'@')) {
        TStringList List;
        try {
            List.LoadFromFile(ResolveFileName(ASource.mid(1)));
        } catch (const Exception&) {
            return Result;
        }
        for (int I = 0; I < List.Count(); ++I) {
            const String Line = List.Strings(I).trimmed();
            if (Line.isEmpty() || Line.startsWith(u'!') || !IsExtension(Line, ".PRO"))
                continue;
            const QFileInfo Name(ResolveFileName(Line));
            if (Name.isFile())
                Result.push_back(Name.absoluteFilePath());
        }
        return Result;
    }
    if (!IsExtension(ASource, ".PRO"))
        return Result;
    const String Folder = ResolveFileName(GetFileNamePart(4, ASource));
    QDir Dir(Folder);
    Dir.setNameFilters({GetFileNamePart(2, ASource)});
    Dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    // Words come upper-cased: the pattern matches without regard to case.
    Dir.setSorting(QDir::Name);
    for (const QFileInfo& Info : Dir.entryInfoList())
        Result.push_back(Info.absoluteFilePath());
    return Result;
}
