#pragma once

// The header of a project or symbol file, read without loading the file: title, comments,
// project texts, application data, the symbol's name and pins, file version, program type and
// password. Reading stops as soon as the load flags have what they ask for, so a preview list of
// large projects reads only their first lines (for a zipped project only the archive comment).

#include "model/ApplicationData.h"
#include "platform/rtl/Classes.h"

#include <QList>

#include <functional>
#include <optional>

class TStream;

enum TProFileType {
    ft_Unknown = 0,
    ft_Projekt = 1,
    ft_Symbol = 2
};

// The start codes the header reader knows (with case, at the start of a line).
constexpr char16_t ProjectHeaderCode[] = u".KvnCADProject";
constexpr char16_t SymbolHeaderCode[] = u".KvnCADSymbol";
// The page record: the header lies before it, so reading never goes past the first page.
constexpr char16_t PageRecordCode[] = u".Page";

// The status bit of a password-protected project.
constexpr int ProjectPasswordMask = 16;

class TProjectData {
public:
    TProjectData() = default;
    TProjectData(const TProjectData&) = delete;
    TProjectData& operator=(const TProjectData&) = delete;

    // Type unknown, lists and name emptied; the load flags stay.
    void Clear();
    // False for an empty name or a file that cannot be opened.
    bool LoadFromFile(const String& AFileName);
    // True for a project or symbol file read as far as the flags ask; the position is restored.
    bool LoadFromStream(TStream* AStream);

    TProFileType Type() const { return FType; }
    bool ZipFile() const { return FZipFile; }
    // The title in LanguageCode, else the last English (1033) one; the only one when one.
    String Title() const;
    const TStringList& Titles() const { return FTitles; }
    int TitleLanguage(int AIndex) const { return FTitleLanguages.value(AIndex); }
    const String& Name() const { return FName; }
    const TStringList& Header() const { return FHeader; }
    const TStringList& Comments() const { return FComments; }
    const TApplicationData& AppData() const { return FAppData; }
    const TStringList& DataNames() const { return FDataNames; }
    const TStringList& DataValues() const { return FDataValues; }
    int ConnCount() const { return FConnCount; }

    // Header token 2 of a project; empty for symbols or without the header kept.
    String FileVersion() const;
    // Header token 7 of a project as a number; -1 for symbols, missing or no number.
    int ProgramType() const;
    // The numbers before and after the first comma of header token 8 of a symbol; -1 when missing.
    int SymbolType1() const;
    int SymbolType2() const;

    void SetCanBeZiped(bool A) { FCanBeZiped = A; }
    void SetCountConns(bool A) { FCountConns = A; }
    void SetLanguageCode(int A) { FLanguageCode = A; }
    void SetLoadAppdata(bool A) { FLoadAppdata = A; }
    void SetLoadHeader(bool A) { FLoadHeader = A; }
    void SetLoadName(bool A) { FLoadName = A; }
    void SetLoadTitle(bool A) { FLoadTitle = A; }
    // Comment lines: 0 none, any other value all.
    void SetMaxComment(int A) { FMaxComment = A; }
    // Project texts: 0 none, a positive number stops after that many, negative all.
    void SetMaxData(int A) { FMaxData = A; }

private:
    enum class TStep {
        Next,
        Stop
    };
    TStep TakeLine(const String& ALine);
    bool WantsMoreAfterTitle() const;
    bool ReadLines(const std::function<bool(String&)>& ANextLine);

    TProFileType FType = ft_Unknown;
    TStringList FTitles;
    QList<int> FTitleLanguages;
    bool FCanBeZiped = true;
    bool FZipFile = false;
    String FName;
    TStringList FHeader;
    TStringList FComments;
    TApplicationData FAppData;
    TStringList FDataNames;
    TStringList FDataValues;
    bool FLoadTitle = true;
    bool FLoadHeader = false;
    int FLanguageCode = 0;
    int FMaxData = -1;
    int FMaxComment = -1;
    bool FLoadAppdata = false;
    bool FLoadName = false;
    bool FCountConns = false;
    int FConnCount = 0;
    bool FTitlesDone = false;
};

// The tokens of a header line: blank-separated, a token in AQuote quotes may hold blanks (two
// quotes inside stand for one), "" is an empty token, and the escapes of control characters are
// undone.
QStringList SplitHeaderTokens(const String& ALine, QChar AQuote = QLatin1Char('\''));

// The title of a file in a language, read with the default flags.
String GetProjectFileTitle(const String& AFileName, int ALanguageCode);

// The kind of file whose header the first line of AFileName begins with, judged from its first
// bytes alone (after a byte order mark, without regard to case): ft_Projekt, ft_Symbol, or
// ft_Unknown for a file that is neither (a load would read all of it first). Nothing for a zip
// archive, an empty file or one that cannot be read: they are judged where they are read.
std::optional<TProFileType> FirstLineKind(const String& AFileName);

// Asks for the open password of a file; false when the user cancelled, else ATyped holds what
// was typed. The file code compares it.
using TFilePasswordQuery =
    std::function<bool(const String& APrompt, int ACaptionId, String& ATyped)>;
void SetFilePasswordQuery(TFilePasswordQuery AQuery);
bool HasFilePasswordQuery();
// The query in force (empty when none), for a caller that sets it aside for a while.
TFilePasswordQuery FilePasswordQuery();

// Before a project is loaded: false only when it is password-protected and the right password
// is not given (nobody to ask counts as not given). An unreadable header or one of fewer than 8
// tokens gives true, an empty version, type 0 and ADefVersion unchanged.
bool CheckProjectFileHeader(const String& AFileName, String& AVersion, int& AProgramType,
                            int& ADefVersion);
// Clears the password bit of files of version 4.02 and older without a password.
void ClearOldPasswordFlag(int& AStatus, const String& APassword, const String& AVersion);
// The scrambled password of a header undone (its characters xor its length) and back.
String ScrambleHeaderPassword(const String& APassword);
// Whether a file of another program type or a newer definition is loaded; questions go through
// the file layer's user interface (nobody to ask: not loaded).
bool ConfirmFileProgramType(bool AAsSymbol, const String& AVersion, int AFileProgramType,
                            int AFileFormat, int AProgramDefVersion, int AFileDefVersion);
