#pragma once

// The one settings object of the program over the user settings file KvnCad.INI, with the
// administrator file KvnSys.ini overriding and locking its values.
//
// Every property of the key table (DefsKeyTable.h) reads its key on first use and answers from
// a cache afterwards; a setter writes through at once, key by key, and only when the value
// changes. The values of the administrator file win over the user's; a value there that begins
// with "!§" locks its key (the rest is the value), and "!§" on the first key of an
// administrator section locks that whole section. A locked key refuses writes.
//
// The settings object holds values only. Objects of higher subsystems that the settings own
// (default texts, contact-reference data, page reference, wire-number data, aliases) are
// created and handed over by those subsystems through the hooks of GlobalSettings.h.

#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"

#include <QChar>
#include <QHash>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TIniFile;
class TDefTexts;
class TContactRefData;
class TPageReference;
class TWireNoData;
class TAlias;

// Raised for a value outside the three aspects.
MRL_DECLARE_EXCEPTION(EAspects, Exception)

// How a key of the table is read and written.
enum TKvnKeyFlag : unsigned {
    kf_Clamp = 0x001,         // out-of-range values are clamped, not replaced by the default
    kf_Inverted = 0x002,      // the file holds the negation (UseBlackBackGround under White)
    kf_DynDefault = 0x004,    // the default depends on the program (see DynamicDefault)
    kf_AtCreate = 0x008,      // read when the object is created
    kf_RetryZero = 0x010,     // read again while the cached value is 0
    kf_Always = 0x020,        // every read goes to the file
    kf_Bool10 = 0x040,        // written 1/0 instead of Yes/No
    kf_ViewerNoWrite = 0x080, // not written while the program runs as a viewer
    kf_NoWrite = 0x100,       // never written
    kf_Upper = 0x200          // stored in upper case
};

enum TKvnAccess {
    ka_Bool,
    ka_Int,
    ka_Int64,
    ka_Float,
    ka_Str,
    ka_Char,
    ka_Color,
    ka_Set
};

enum TKvnKey {
#define K(Name, ...) kk_##Name,
#define C(Name, ...) kk_##Name,
#include "foundation/DefsKeyTable.h"
#undef K
#undef C
    kk_Count
};

// One row of the key table.
struct TKvnInitData {
    TKvnKey Id;
    const char* Section;
    const char* Key;
    TKvnAccess Access;
    const char* Default;
    Int64 Min;
    Int64 Max;
    unsigned Flags;
};

const TKvnInitData& KvnInitData(TKvnKey AKey);

// The dimension settings of the last placed dimension.
struct TMeasureData {
    String StartFig;
    String EndFig;
    Integer StartState = 4;
    Integer EndState = 1;
    bool TextOver = true;
    bool WithUnit = false;
    Integer UnitNo = 2;
    QChar DecimalNo = u'1'; // stored as a number, kept as its digit character
    Integer LineWidth = 180;
    TColor LineColor = 0;
    TColor TextColor = 0;
    Integer TextFont = 0;
    Integer TextHeight = 25;
    Integer TextWidth = 0;
    Integer TextStatus = 0;
    bool StartLine = true;
    bool EndLine = true;

    bool operator==(const TMeasureData&) const = default;
};

// Line drawing settings of the P&ID edition.
struct TDravoLines {
    Integer IsolationWidth = 0;
};

// The Tools menu: menu names and the programs they start, in file order; both null in viewer
// mode.
struct TTools {
    std::unique_ptr<TStringList> MenuNames;
    std::unique_ptr<TStringList> ProgNames;
};

using TTextFlags = std::array<bool, MainTextTypeCount>;
using TSymbolTypeSet = TSet<TSymbolType, SymbolTypeCount>;
using TMainTextTypeSet = TSet<TMainTextType, MainTextTypeCount>;
// Elements of the show-net options: 0 through terminals, 1 through bus bars.
using TShowNetOptions = TSet<int, 8>;
using TColorList = std::vector<TColor>;
using TColList = std::vector<Integer>;

// Unused slot of the custom colour list.
constexpr TColor NoColorSlot = 0x1FFFFFFF;

// Kinds of column lists of the object lists.
enum TColListKind {
    cl_Symbol,
    cl_Signal,
    cl_Text,
    cl_WireNo,
    cl_Cable,
    cl_PLC,
    cl_Page,
    cl_RefFrame,
    cl_Line
};
constexpr int ColListKindCount = cl_Line + 1;

// Name() reads a key of the table, SetName(value) writes it.
#define MRL_DEFS_ACCESSORS(Name, Access, Type, ...)                                                \
    Type Name()                                                                                    \
    {                                                                                              \
        return static_cast<Type>(Get##Access(kk_##Name));                                          \
    }                                                                                              \
    bool Set##Name(Type AValue)                                                                    \
    {                                                                                              \
        return Set##Access(kk_##Name, AValue);                                                     \
    }

// The properties generated from the key table are declared at the end of the class.
class TDefsObject {
public:
    // AUserFile: KvnCad.INI; a missing file is created on the first write (UTF-16LE).
    // AAdminFile: KvnSys.ini, read once here; empty or missing means no administrator file.
    TDefsObject(const String& AUserFile, const String& AAdminFile);
    ~TDefsObject();
    TDefsObject(const TDefsObject&) = delete;
    TDefsObject& operator=(const TDefsObject&) = delete;

    const String& UserFileName() const { return FUserFileName; }
    bool AdminFileInUse() const { return FAdminInUse; }

    // Access by key. The getters answer the cached value after the first read.
    // Reads may come from several drawing threads at once: a slot is filled once under a
    // lock and published by its Loaded flag.
    bool GetBool(TKvnKey AKey)
    {
        const TSlot& s = FSlots[AKey];
        return IsLoaded(s) ? s.Int != 0 : LoadInt(AKey) != 0;
    }
    Int64 GetInt(TKvnKey AKey)
    {
        const TSlot& s = FSlots[AKey];
        return IsLoaded(s) ? s.Int : LoadInt(AKey);
    }
    Int64 GetInt64(TKvnKey AKey) { return GetInt(AKey); }
    TColor GetColor(TKvnKey AKey) { return static_cast<TColor>(GetInt(AKey)); }
    Int64 GetSet(TKvnKey AKey) { return GetInt(AKey); }
    double GetFloat(TKvnKey AKey)
    {
        const TSlot& s = FSlots[AKey];
        return IsLoaded(s) ? s.Float : LoadFloat(AKey);
    }
    String GetStr(TKvnKey AKey)
    {
        const TSlot& s = FSlots[AKey];
        return IsLoaded(s) ? s.Str : LoadStr(AKey);
    }
    QChar GetChar(TKvnKey AKey);

    bool SetBool(TKvnKey AKey, bool AValue) { return SetInt(AKey, AValue ? 1 : 0); }
    bool SetInt(TKvnKey AKey, Int64 AValue);
    bool SetInt64(TKvnKey AKey, Int64 AValue) { return SetInt(AKey, AValue); }
    bool SetColor(TKvnKey AKey, TColor AValue) { return SetInt(AKey, AValue); }
    bool SetSet(TKvnKey AKey, Int64 AValue) { return SetInt(AKey, AValue); }
    bool SetFloat(TKvnKey AKey, double AValue);
    bool SetStr(TKvnKey AKey, const String& AValue);
    bool SetChar(TKvnKey AKey, QChar AValue) { return SetStr(AKey, String(AValue)); }

    // A value for this run only: read back until released, never written to the file.
    void HoldValue(TKvnKey AKey, Int64 AValue)
    {
        FSlots[AKey].Int = AValue;
        SetLoaded(FSlots[AKey], true);
    }
    // The next read takes the stored value again.
    void ReleaseValue(TKvnKey AKey) { SetLoaded(FSlots[AKey], false); }

    // Administrator locks.
    bool Locked(TKvnKey AKey) const { return FSlots[AKey].Locked; }
    bool IsLocked(const String& ASection, const String& AKey) const;
    bool IsSectionLocked(const String& ASection) const;

    // Any key of the user file, the administrator file overriding; for sections outside the
    // table. WriteValue answers false for a locked key.
    String ReadValue(const String& ASection, const String& AKey, const String& ADefault);
    bool WriteValue(const String& ASection, const String& AKey, const String& AValue);
    void DeleteValue(const String& ASection, const String& AKey);
    // A whole section of the user file outside the table: its "key=value" lines, and erased
    // (unless the administrator locks it).
    void ReadUserSection(const String& ASection, TStrings* ALines);
    void EraseUserSection(const String& ASection);

    // --- Properties with their own rules ------------------------------------------------------

    // Sets are stored as an integer bit mask, bit n standing for ordinal n.
    TSymbolTypeSet CurrentPathSymbols()
    {
        return TSymbolTypeSet::FromMask(Mask(GetSet(kk_CurrentPathSymbols)));
    }
    bool SetCurrentPathSymbols(const TSymbolTypeSet& AValue)
    {
        return SetSet(kk_CurrentPathSymbols, Int64(AValue.Mask()));
    }
    TMainTextTypeSet AutoComTexts()
    {
        return TMainTextTypeSet::FromMask(Mask(GetSet(kk_AutoComTexts)));
    }
    bool SetAutoComTexts(const TMainTextTypeSet& AValue)
    {
        return SetSet(kk_AutoComTexts, Int64(AValue.Mask()));
    }
    // Elements 0 (through terminals) and 1 (through bus bars).
    TShowNetOptions ShowNetOptions()
    {
        return TShowNetOptions::FromMask(Mask(GetSet(kk_ShowNetOptions)));
    }
    bool SetShowNetOptions(const TShowNetOptions& AValue)
    {
        return SetSet(kk_ShowNetOptions, Int64(AValue.Mask()));
    }

    String FixedRefSymbols() { return GetStr(kk_FixedRefSymbols); }
    bool SaveFixedRefSymbols(const String& AText) { return SetStr(kk_FixedRefSymbols, AText); }

    // Blank names are replaced by the account's full name (user) or left empty (company).
    String UserName();
    bool SetUserName(const String& AValue) { return SetStr(kk_UserName, AValue); }
    String CompanyName() { return GetStr(kk_CompanyName); }
    bool SetCompanyName(const String& AValue) { return SetStr(kk_CompanyName, AValue); }

    // The unit suffix of [SystemData] MeasureUnit; SaveMeasureUnitIndex stores the suffix of
    // unit 1..6 (false for another index).
    String MeasureUnit() { return GetStr(kk_MeasureUnit); }
    bool SaveMeasureUnitIndex(int AUnit);
    // A length text shown in display unit AUnit (three decimals, no suffix); AResult is AText
    // itself when it is no length.
    void SetThisSingleValue(const String& AText, int AUnit, String& AResult);

    // Off whenever the system reports Windows 6.2 or later (IsWindows8OrLater), as this one
    // does.
    bool GradientBars();
    bool SetGradientBars(bool AValue) { return SetBool(kk_GradientBars, AValue); }
    // Off in viewer mode.
    bool AutoActivateShowAvail();
    bool SetAutoActivateShowAvail(bool AValue) { return SetBool(kk_AutoActivateShowAvail, AValue); }

    // The main window's frame and pick-menu fields live in the process state; these write them
    // together with their keys when they change.
    bool PickMenuOn() { return GetBool(kk_PickMenuOn); }
    void SaveFrameIsOn(bool AValue);
    void SavePrinterFrameIsOn(bool AValue);
    void SavePickMenuIsOn(bool AValue);
    // Black or white drawing background (main window and UseBlackBackGround).
    void SaveBackColor(bool ABlack);

    // A stored colour 1..15 is a pen colour number.
    TColor DefaultLineColor();
    bool SetDefaultLineColor(TColor AValue) { return SetColor(kk_DefaultLineColor, AValue); }

    // The screen colours also set their pen colour slots.
    TColor HelpColor() { return GetColor(kk_HelpColor); }
    bool SetHelpColor(TColor AValue) { return SetScreenColor(kk_HelpColor, Co_HelpColor, AValue); }
    TColor WindowColor() { return GetColor(kk_WindowColor); }
    bool SetWindowColor(TColor AValue)
    {
        return SetScreenColor(kk_WindowColor, Co_WinColor, AValue);
    }
    TColor HiLightColor() { return GetColor(kk_HiLightColor); }
    bool SetHiLightColor(TColor AValue)
    {
        return SetScreenColor(kk_HiLightColor, co_HighLight, AValue);
    }

    // Reference pre-texts: the characters in memory (set by projects) and their keys.
    QChar SignalRefPreText();
    QChar SymbolRefPreText();
    QChar CrossRefPreText();
    void SetSignalRefPreText(QChar AValue);
    void SetSymbolRefPreText(QChar AValue);
    void SetCrossRefPreText(QChar AValue);
    QChar ReadSignalPreChar() { return GetChar(kk_SignalRefPreText); }
    QChar ReadSymbolPreChar() { return GetChar(kk_SymbolRefPreText); }
    QChar ReadCrossPreChar() { return GetChar(kk_CrossRefPreText); }

    // Changed in memory by the main window; SaveRouterStatus writes it when it differs from
    // the stored value (never in viewer mode).
    Byte RouterStatus() { return static_cast<Byte>(GetInt(kk_RouterStatus)); }
    void SetRouterStatus(Byte AValue);
    void SaveRouterStatus();

    // Window placement; the size keys are crossed (width under ...Height), as stored files
    // expect.
    TPoint ViewWinPosition();
    void SetViewWinPosition(TPoint AValue);
    TPoint ViewWinSize();
    void SetViewWinSize(TPoint AValue);
    TPoint TreeViewWinPosition();
    void SetTreeViewWinPosition(TPoint AValue);
    TPoint TreeViewWinSize();
    void SetTreeViewWinSize(TPoint AValue);

    // Read only when SymFilter is not empty.
    String SymExt();
    bool SetSymExt(const String& AValue) { return SetStr(kk_SymExt, AValue); }

    bool GetDBFieldsInPro() { return DBFieldsInPro() != 0; }
    TStringList* DBFieldsExclPro();
    void SaveDBFieldsExclPro();

    // 2, or 1 when the ANSI code page is 936; stored values outside 0..2 read as 2.
    Integer pdfTTFontEmbeding();
    bool SetpdfTTFontEmbeding(Integer AValue) { return SetInt(kk_pdfTTFontEmbeding, AValue); }

    // [LineData] PosFactor / 1000.
    double LineTextPosFactor() { return GetInt(kk_LineTextPosFactor) / 1000.0; }
    bool SetLineTextPosFactor(double AValue);

    TDravoLines DravoLines();
    void SetDravoLines(const TDravoLines& AValue);

    Integer GetDBCheckOptions() { return DBCheckOptions(); }

    // --- Library folders, backups, local switch, aliases -------------------------------------

    // The folder of a kind with a trailing separator (macros expanded); the program folder when
    // none is configured.
    String GetLibraries(TLibraryTypes AKind);
    void SetLibraries(TLibraryTypes AKind, const String& AFolder);
    String GetDefLibraries(TLibraryTypes AKind);
    void SetDefLibraries(TLibraryTypes AKind, const String& AFolder);
    bool GetLibrariesLock(TLibraryTypes AKind);
    bool GetLibrariesSwitched(TLibraryTypes AKind);
    // [Libraries] <Kind>Path of every kind from the default folders; the program folder as
    // "%SYSDIR%"; kinds switched to the local disk are skipped.
    void WriteLibraryListSection();
    static String LibraryKeyWord(TLibraryTypes AKind);

    bool GetFileBackUps(TLibraryTypes AKind);
    bool SetFileBackUps(TLibraryTypes AKind, bool AOn);
    bool GetFileBackUpsLock(TLibraryTypes AKind);
    void WriteFileBackupSection();

    // The library folders used from the local disk instead of their network folders
    // ([LocalSwitch] UseLocalDisk and LocalDisk), found when the folders are first read.
    TStringList* LocalSwitchList();
    // The folder on the local disk used instead of a network folder (then listed in
    // LocalSwitchList); empty when the folder stays.
    String LocalSwitchFolder(const String& AFolder);

    // [LibraryAlias] as name=folder lines, the administrator's values overriding per key.
    void ReadAliasSection(TStrings* AList);
    // Erases [LibraryAlias] and writes the lines (folders in "%SYSDIR%" form); false and
    // nothing written when the administrator locks the section.
    bool WriteAliasSection(const TStrings* AList);
    bool AliasesLocked() const { return IsSectionLocked(QStringLiteral("LibraryAlias")); }

    // Path macros: only a leading macro or program folder is replaced (Paths.h).
    String GetSysDir(const String& APath) const;
    String SetSysDir(const String& APath) const;

    // The pre-text character of an aspect; EAspects for any other value.
    QChar GetAspectPreText(TAspectKind AAspect);

    // --- Lists and sections --------------------------------------------------------------------

    // [TextFonts] FontNo<n>: entry n names text font n (0 is the program's stroke font).
    TStringList* TextFonts();
    String TextFontName(int AFontNo);
    int TextFontIndex(const String& AFont);

    TColorList& CustomColors();
    TColorList& OtherColors();
    void SaveCustomColors();
    void SaveOtherColors();

    TStringList* Heights();
    void WriteHeightSection();
    // The heights shown in display unit AUnit (with its suffix); items that are no length stay.
    void DoSetHeightByMeassure(int AUnit);

    TStringList* PageWidths();
    TStringList* PageHeights();
    void WritePageWidthsSection();
    void WritePageHeightsSection();

    TStringList* PageHeaders1();
    TStringList* PageHeaders2();
    TStringList* SigTypes();
    TStringList* JoinTypes();
    TStringList* SigNames();
    TStringList* SymbolAskData();
    TStringList* LineAskData();
    TStringList* ProjectAskData();
    TStringList* LocalAskData();
    void WritePageHeader1Section();
    void WritePageHeader2Section();
    void WriteSignalTypeSection();
    void WriteJoinSignalTypeSection();
    void WriteSignalNameSection();
    void WriteSymbolDataFieldsSection();
    void WriteLineDataFieldsSection();
    void WriteProjectDataFieldsSection();
    void WriteLocalDataFieldsSection();
    // Memory only.
    const String& SelectedPageHeader1() const { return FSelectedPageHeader1; }
    const String& SelectedPageHeader2() const { return FSelectedPageHeader2; }
    void SetSelectedPageHeader1(const String& AValue) { FSelectedPageHeader1 = AValue; }
    void SetSelectedPageHeader2(const String& AValue) { FSelectedPageHeader2 = AValue; }

    // Potential names; a list fixed by the administrator carries object value 1 on its first
    // item. Setting a list erases its section and writes it anew.
    TStringList* UpperPotentials();
    TStringList* LowerPotentials();
    // False when the administrator fixes the list.
    bool SetUpperPotentials(const TStrings* AList);
    bool SetLowerPotentials(const TStrings* AList);
    bool UpperPotentialsFixed();
    bool LowerPotentialsFixed();

    // [Potentials], key = base word + page size name.
    Integer GetYUpper(const String& ASize) { return PotentialInt(ASize, u"YUpper", 180000); }
    Integer GetYUpperDist(const String& ASize) { return PotentialInt(ASize, u"YUpperDist", 5000); }
    Integer GetYLower(const String& ASize) { return PotentialInt(ASize, u"YLower", 75000); }
    Integer GetYLowerDist(const String& ASize) { return PotentialInt(ASize, u"YLowerDist", 5000); }
    Integer GetXUpperLeft(const String& ASize) { return PotentialInt(ASize, u"XUpperLeft", 30000); }
    Integer GetXUpperRight(const String& ASize)
    {
        return PotentialInt(ASize, u"XUpperRight", 270000);
    }
    Integer GetXLowerLeft(const String& ASize) { return PotentialInt(ASize, u"XLowerLeft", 30000); }
    Integer GetXLowerRight(const String& ASize)
    {
        return PotentialInt(ASize, u"XLowerRight", 270000);
    }
    Integer GetSGUpperLeftDir(const String& ASize)
    {
        return PotentialInt(ASize, u"SGUpperLeftDir", 1);
    }
    Integer GetSGUpperRightDir(const String& ASize)
    {
        return PotentialInt(ASize, u"SGUpperRightDir", 1);
    }
    Integer GetSGLowerLeftDir(const String& ASize)
    {
        return PotentialInt(ASize, u"SGLowerLeftDir", 1);
    }
    Integer GetSGLowerRightDir(const String& ASize)
    {
        return PotentialInt(ASize, u"SGLowerRightDir", 1);
    }
    Integer GetPotStatus(const String& ASize) { return PotentialInt(ASize, u"PotStatus", 0); }
    String GetSGUpperLeft(const String& ASize) { return PotentialStr(ASize, u"SGUpperLeft"); }
    String GetSGUpperRight(const String& ASize) { return PotentialStr(ASize, u"SGUpperRight"); }
    String GetSGLowerLeft(const String& ASize) { return PotentialStr(ASize, u"SGLowerLeft"); }
    String GetSGLowerRight(const String& ASize) { return PotentialStr(ASize, u"SGLowerRight"); }
    void SaveYUpper(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"YUpper", AValue);
    }
    void SaveYUpperDist(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"YUpperDist", AValue);
    }
    void SaveYLower(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"YLower", AValue);
    }
    void SaveYLowerDist(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"YLowerDist", AValue);
    }
    void SaveXUpperLeft(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"XUpperLeft", AValue);
    }
    void SaveXUpperRight(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"XUpperRight", AValue);
    }
    void SaveXLowerLeft(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"XLowerLeft", AValue);
    }
    void SaveXLowerRight(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"XLowerRight", AValue);
    }
    void SaveSGUpperLeftDir(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"SGUpperLeftDir", AValue);
    }
    void SaveSGUpperRightDir(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"SGUpperRightDir", AValue);
    }
    void SaveSGLowerLeftDir(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"SGLowerLeftDir", AValue);
    }
    void SaveSGLowerRightDir(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"SGLowerRightDir", AValue);
    }
    void SavePotStatus(const String& ASize, Integer AValue)
    {
        SavePotential(ASize, u"PotStatus", AValue);
    }
    void SaveSGUpperLeft(const String& ASize, const String& AValue)
    {
        SavePotential(ASize, u"SGUpperLeft", AValue);
    }
    void SaveSGUpperRight(const String& ASize, const String& AValue)
    {
        SavePotential(ASize, u"SGUpperRight", AValue);
    }
    void SaveSGLowerLeft(const String& ASize, const String& AValue)
    {
        SavePotential(ASize, u"SGLowerLeft", AValue);
    }
    void SaveSGLowerRight(const String& ASize, const String& AValue)
    {
        SavePotential(ASize, u"SGLowerRight", AValue);
    }

    // [SignalsAlongLine]: at most 25 keys; the oldest goes when a new one would exceed that.
    void SaveSignalAlongLine(const String& ASymbolFile, bool AAlongLine, bool AOnLine);
    void IsSignalAlongLine(const String& ASymbolFile, bool& AAlongLine, bool& AOnLine);

    // [LaySetup]: names of the layers 0..255 and the default layer name.
    TStringList* LayNames();
    void SetLayNames(const TStrings* ANames);
    String DefaultLayerName();

    // [DefaultTextData] DefText<type-1>: the default-text data strings. The default texts
    // object (Texts) is built from them by its own subsystem, which also registers the builder
    // that SaveTextDataSection uses.
    String DefTextData(TMainTextType AType);
    void SetDefTextData(TMainTextType AType, const String& AData);
    void SetTextDataBuilder(std::function<String(TMainTextType)> ABuilder)
    {
        FTextDataBuilder = std::move(ABuilder);
    }
    // Writes the type's data string (and for the reference types its pre-text character);
    // nothing in viewer mode.
    void SaveTextDataSection(TMainTextType AType);
    // Memory only; the texts' subsystem fills them from the data strings (visible: all types
    // until then).
    String GetTextFormats(TMainTextType AType) const;
    void SetTextFormats(TMainTextType AType, const String& AValue);
    TTextFlags& VisibleTexts() { return FVisibleTexts; }
    TTextFlags& UpperCaseTexts() { return FUpperCaseTexts; }

    // [Tools]: both lists null in viewer mode.
    void ReadToolsSection(TTools& ATools);
    void WriteTool(int AIndex, const TTools& ATools);
    void WriteToolsSection(const TTools& ATools);
    // [Plugins] as name=value lines.
    void ReadPluginsSection(TStrings* AList);
    void WritePlugin(int AIndex, const TStrings* AList);
    void WritePluginsSection(const TStrings* AList);

    // [ObjectLister] View0..View100.
    QStringList ObjectListerViewSettings();
    void SetObjectListerViewSettings(const QStringList& AValue);

    // [IOStatusTypes] StatusType<n>.
    void ReadIOStatusTypes(TStrings* AList);
    void SaveIOStatusTypes(const TStrings* AList);

    // Column lists of the object lists ([LastUsed] <Kind>ColLst).
    TColList& ColList(TColListKind AKind) { return FColLists[AKind]; }
    void ReadColList(TColListKind AKind);
    void SaveColList(TColListKind AKind);
    void ReadSymbolColList() { ReadColList(cl_Symbol); }
    void ReadSignalColList() { ReadColList(cl_Signal); }
    void ReadTextColList() { ReadColList(cl_Text); }
    void ReadWireNoColList() { ReadColList(cl_WireNo); }
    void ReadCableColList() { ReadColList(cl_Cable); }
    void ReadPLCColList() { ReadColList(cl_PLC); }
    void ReadPageColList() { ReadColList(cl_Page); }
    void ReadRefFrameColList() { ReadColList(cl_RefFrame); }
    void ReadLineColList() { ReadColList(cl_Line); }
    void SaveSymbolColList() { SaveColList(cl_Symbol); }
    void SaveSignalColList() { SaveColList(cl_Signal); }
    void SaveTextColList() { SaveColList(cl_Text); }
    void SaveWireNoColList() { SaveColList(cl_WireNo); }
    void SaveCableColList() { SaveColList(cl_Cable); }
    void SavePLCColList() { SaveColList(cl_PLC); }
    void SavePageColList() { SaveColList(cl_Page); }
    void SaveRefFrameColList() { SaveColList(cl_RefFrame); }
    void SaveLineColList() { SaveColList(cl_Line); }
    TColList& SymbolColList() { return FColLists[cl_Symbol]; }
    TColList& SignalColList() { return FColLists[cl_Signal]; }
    TColList& TextColList() { return FColLists[cl_Text]; }
    TColList& WireNoColList() { return FColLists[cl_WireNo]; }
    TColList& CableColList() { return FColLists[cl_Cable]; }
    TColList& PLCColList() { return FColLists[cl_PLC]; }
    TColList& PageColList() { return FColLists[cl_Page]; }
    TColList& RefFrameColList() { return FColLists[cl_RefFrame]; }
    TColList& LineColList() { return FColLists[cl_Line]; }

    // [UserViews] Left/Right/Bottom/Top + size name, cached per size; Left -1 when none.
    void GetUserViewSizes(const String& ASize, TLongRect& ARect);
    void SetUserViewSizes(const String& ASize, const TLongRect& ARect);

    // [MeasureData], read on first use; all defaults are written when StartFig is missing.
    // Writing stores the changed keys; figures, line width and colour stay for this run only.
    const TMeasureData& MeasureData();
    void SetMeasureData(const TMeasureData& AValue);

    // Names of the net definition files (NetDefinitionFileExt) of the program folder, sorted.
    TStringList* NetFileFormats() { return &FNetFileFormats; }
    void ReadAllIoFileFormats();

    // [LastUsedPrinter] PrinterName of PrtSetup.INI in the settings folder; empty on any error.
    String GetLastUsedPrinterName();

    // --- Objects owned for higher subsystems ---------------------------------------------------

    template <class T> using TOwned = std::unique_ptr<T, void (*)(T*)>;

    TDefTexts* Texts() const { return FTexts.get(); }
    void SetTexts(TOwned<TDefTexts> AValue) { FTexts = std::move(AValue); }
    TContactRefData* ContactRef() const { return FContactRef.get(); }
    void SetContactRef(TOwned<TContactRefData> AValue) { FContactRef = std::move(AValue); }
    TPageReference* PageReference() const { return FPageReference.get(); }
    void SetPageReference(TOwned<TPageReference> AValue) { FPageReference = std::move(AValue); }
    TWireNoData* WireNoData() const { return FWireNoData.get(); }
    void SetWireNoData(TOwned<TWireNoData> AValue) { FWireNoData = std::move(AValue); }
    TAlias* Aliases() const { return FAliases.get(); }
    void SetAliases(TOwned<TAlias> AValue) { FAliases = std::move(AValue); }
    // The page reference's own keys are written by its subsystem through this callback.
    void SetPageReferenceWriter(std::function<void(TDefsObject&)> AWriter)
    {
        FPageReferenceWriter = std::move(AWriter);
    }
    void SavePageReferenceSection();

    // Library-alias form of a file name, registered by the alias subsystem; the four file-name
    // lists (page headers, signal and join types) are written in that form.
    void SetAliasFormProc(std::function<String(const String&)> AProc)
    {
        FAliasForm = std::move(AProc);
    }

    // Memory-only switch of the symbol cache.
    bool DiasableSaveForCacheForSymbols() const { return FDiasableSaveForCacheForSymbols; }
    void SetDiasableSaveForCacheForSymbols(bool AValue)
    {
        FDiasableSaveForCacheForSymbols = AValue;
    }

private:
    // Sections that hold one list, one key per item numbered from 0.
    enum TNumberedListId {
        nl_PageHeaders1,
        nl_PageHeaders2,
        nl_SigTypes,
        nl_JoinTypes,
        nl_SigNames,
        nl_SymbolAskData,
        nl_LineAskData,
        nl_ProjectAskData,
        nl_LocalAskData,
        nl_Heights,
        nl_PageWidths,
        nl_PageHeights,
        nl_UpperPotentials,
        nl_LowerPotentials,
        nl_Count
    };
    struct TSlot {
        Int64 Int = 0;
        double Float = 0;
        String Str;
        bool Loaded = false;
        bool Locked = false;
        bool HasAdmin = false;
        String Admin; // administrator value, marker removed
    };
    struct TAdminSection {
        bool Locked = false;
        QHash<String, std::pair<String, bool>> Keys; // folded key -> (value, locked)
        QStringList Order;                           // keys in file order
        QStringList Values;                          // decoded values in file order
    };

    static bool IsLoaded(const TSlot& ASlot)
    {
        return std::atomic_ref<bool>(const_cast<bool&>(ASlot.Loaded))
            .load(std::memory_order_acquire);
    }
    static void SetLoaded(TSlot& ASlot, bool AValue)
    {
        std::atomic_ref<bool>(ASlot.Loaded).store(AValue, std::memory_order_release);
    }
    static bool KeepsCache(TKvnKey AKey, const TSlot& ASlot);
    Int64 LoadInt(TKvnKey AKey);
    double LoadFloat(TKvnKey AKey);
    String LoadStr(TKvnKey AKey);
    // The text a key holds: the administrator's, else the user's; missing gives false.
    bool RawValue(TKvnKey AKey, String& AText);
    void ParseInto(TKvnKey AKey, const String& AText, bool AFound, TSlot& ASlot);
    String DefaultText(TKvnKey AKey);
    String DynamicDefault(TKvnKey AKey);
    String FormatValue(TKvnKey AKey, const TSlot& ASlot) const;
    bool MayWrite(TKvnKey AKey) const;
    bool Store(TKvnKey AKey, TSlot& AValue);
    void LoadAdmin(const String& AAdminFile);
    const TAdminSection* AdminSection(const String& ASection) const;
    bool AdminValue(const String& ASection, const String& AKey, String& AValue,
                    bool& ALocked) const;
    void UserWrite(const String& ASection, const String& AKey, const String& AValue);

    static std::uint64_t Mask(Int64 AValue) { return static_cast<std::uint64_t>(AValue); }
    bool SetScreenColor(TKvnKey AKey, TPenColorHardcodedColors ASlot, TColor AValue);
    void SaveMainWindowFlag(bool& AField, TKvnKey AKey, bool AValue);
    TPoint ReadPoint(TKvnKey AX, TKvnKey AY);
    void WritePoint(TKvnKey AX, TKvnKey AY, TPoint AValue);

    Integer PotentialInt(const String& ASize, const char16_t* ABase, Integer ADefault);
    String PotentialStr(const String& ASize, const char16_t* ABase);
    void SavePotential(const String& ASize, const char16_t* ABase, Integer AValue);
    void SavePotential(const String& ASize, const char16_t* ABase, const String& AValue);
    String PotentialValue(const String& AKey, const String& ADefault);

    TStringList* NumberedList(TNumberedListId AId);
    void WriteNumberedList(TNumberedListId AId);
    void WriteListSection(TNumberedListId AId, const TStrings* AList, bool AAliasForm);
    void ReadPotentialNames(TNumberedListId AId);
    bool SetPotentialNames(TNumberedListId AId, const TStrings* AList);
    void ReadColorList(const String& ASection, TColorList& AList, bool ABuiltIns);
    void WriteColorList(const String& ASection, const TColorList& AList);

    String FUserFileName;
    std::unique_ptr<TIniFile> FUser;
    bool FAdminInUse = false;
    QHash<String, TAdminSection> FAdmin; // folded section name -> section
    std::vector<TSlot> FSlots;
    std::recursive_mutex FLoadLock; // a default may read other keys

    struct TLibrary {
        String Folder;
        String DefFolder;
        bool Lock = false;
        bool Switched = false;
    };
    TLibrary& Library(TLibraryTypes AKind);
    void SwitchLibrariesToLocalDisk();
    bool FLibrariesRead = false;
    std::array<TLibrary, LibraryTypeCount> FLibraries;
    TStringList FLocalSwitchList;
    bool FBackUpsRead = false;
    std::array<bool, LibraryTypeCount> FBackUps{};

    struct TNumberedList {
        std::unique_ptr<TStringList> List;
        bool Fixed = false;
    };
    std::array<TNumberedList, nl_Count> FLists;

    bool FRefPreTextsRead = false;
    QChar FSignalRefPreText, FSymbolRefPreText, FCrossRefPreText;

    std::unique_ptr<TStringList> FTextFonts;
    std::unique_ptr<TStringList> FDBFieldsExclPro;
    std::unique_ptr<TStringList> FLayNames;
    bool FCustomColorsRead = false, FOtherColorsRead = false;
    TColorList FCustomColors, FOtherColors;
    std::array<TColList, ColListKindCount> FColLists;
    QHash<String, TLongRect> FUserViews;
    bool FMeasureDataRead = false;
    TMeasureData FMeasureData;
    TStringList FNetFileFormats;

    std::array<String, MainTextTypeCount> FTextFormats;
    std::array<String, MainTextTypeCount> FDefTexts;
    std::array<bool, MainTextTypeCount> FDefTextsRead{};
    TTextFlags FVisibleTexts{};
    TTextFlags FUpperCaseTexts{};
    std::function<String(TMainTextType)> FTextDataBuilder;
    std::function<void(TDefsObject&)> FPageReferenceWriter;
    std::function<String(const String&)> FAliasForm;

    String FSelectedPageHeader1, FSelectedPageHeader2;
    bool FDiasableSaveForCacheForSymbols = false;

    TOwned<TDefTexts> FTexts{nullptr, nullptr};
    TOwned<TContactRefData> FContactRef{nullptr, nullptr};
    TOwned<TPageReference> FPageReference{nullptr, nullptr};
    TOwned<TWireNoData> FWireNoData{nullptr, nullptr};
    TOwned<TAlias> FAliases{nullptr, nullptr};

public:
    // Properties of the key table: Name() reads, SetName(value) writes; a setter answers false
    // when the key is locked or must not be written.
#define K MRL_DEFS_ACCESSORS
#define C(...)
#include "foundation/DefsKeyTable.h"
#undef K
#undef C
};

// A setting of the global settings object, or, while there is none (tool programs, code run
// before start-up), the key table's default: the value of an empty settings file. An empty
// one-character value reads as a blank ("none").
QChar SettingChar(TKvnKey AKey);
bool SettingBool(TKvnKey AKey);
