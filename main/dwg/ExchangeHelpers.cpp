#include "dwg/ExchangeHelpers.h"

#include "cadfile/IoCadFile.h"
#include "cadfile/RegisterCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "dxf/DwgDrawing.h"
#include "files/IoDataMaps.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/IniFiles.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFileInfo>

void TWideStringList::InsertWideString(const String& AWideString, const String& AStr)
{
    FItems.push_back({AWideString, AStr});
}

int TWideStringList::FindWideString(const String& AWideString) const
{
    for (std::size_t I = 0; I < FItems.size(); ++I)
        if (FItems[I].APtr == AWideString)
            return int(I);
    return -1;
}

String TWideStringList::GetName(const String& AWideString) const
{
    const int I = FindWideString(AWideString);
    return I < 0 ? String() : FItems[std::size_t(I)].AName;
}

String TWideStringList::GetWideString(const String& AStr) const
{
    for (const TWSObjectList& E : FItems)
        if (E.AName == AStr)
            return E.APtr;
    return {};
}

bool TWideStringList::NameFound(const String& AStr) const
{
    for (const TWSObjectList& E : FItems)
        if (E.AName == AStr)
            return true;
    return false;
}

namespace {

String MapSection(bool Saving)
{
    return Saving ? QStringLiteral("SaveData") : QStringLiteral("LoadData");
}

} // namespace

String ReadMapFileName(const String& IniName, bool Saving)
{
    const String Folder = HomeFolder();
    TIniFile Ini(JoinPath(Folder, IniName));
    String Name = Ini.ReadString(MapSection(Saving), QStringLiteral("MapFileName"),
                                 QStringLiteral("Acad.Map"));
    // A stored but blank name means the default, as a missing one does.
    if (Name.trimmed().isEmpty())
        Name = QStringLiteral("Acad.Map");
    if (GetFileNamePart(4, Name).isEmpty())
        Name = JoinPath(Folder, Name);
    return Name;
}

void WriteMapFileName(const String& IniName, bool Saving, const String& Name)
{
    TIniFile Ini(JoinPath(HomeFolder(), IniName));
    Ini.WriteString(MapSection(Saving), QStringLiteral("MapFileName"), Name);
    Ini.UpdateFile();
}

bool HasDataMapSections(const String& FileName)
{
    TMemIniFile Ini(FileName);
    for (const char* Section : {"Color", "Layer", "LineStyle", "TheText"}) {
        TStringList Keys;
        Ini.ReadSection(QString::fromLatin1(Section), &Keys);
        if (Keys.Count() > 0)
            return true;
    }
    return false;
}

void LoadExchangeDataMaps(const String& FileName, TIoDataMaps& Maps)
{
    TStringList FieldNames;
    FillIoFieldNames(&FieldNames);
    TIoDataMaps::LoadIoDataMapFile(FileName, &Maps, &FieldNames);
}

TExchangeScale& ExchangeScale()
{
    static TExchangeScale Scale;
    return Scale;
}

TExportState& ExportState()
{
    static TExportState State;
    return State;
}

String ExportLayerHandle(Integer Layer, bool Force)
{
    const TExportState& S = ExportState();
    if (!Force && !S.CurrentLayerHandle.trimmed().isEmpty())
        return S.CurrentLayerHandle;
    if (!S.Source || !S.Target || !S.Source->LayNames())
        return {};
    const TStringList* Names = S.Source->LayNames();
    if (Layer < 0 || Layer >= Names->Count())
        return {};
    return S.Target->LayerList()->FindByName(Names->Strings(Layer));
}

namespace {

void RegisterName(const TStringList* Known, TStringList* Own, const String& Name)
{
    if ((Known && Known->IndexOf(Name.toUpper()) >= 0) || !Own || Own->IndexOf(Name) >= 0)
        return;
    Own->Add(Name);
}

} // namespace

void RegisterHeadersAndSignals(TDrawing& Drawing)
{
    TDefsObject* D = Defs();
    const TDocPages* Pages = Drawing.Pages();
    for (int P = 0; Pages && P < Pages->Count(); ++P) {
        const TDocPage* Page = Pages->Page(P);
        for (int H : {1, 2}) {
            const TGdrSymbol* Header = Page->GetPageHeaders(H);
            if (!Header || !Header->LibType())
                continue;
            RegisterName(D ? (H == 1 ? D->PageHeaders1() : D->PageHeaders2()) : nullptr,
                         H == 1 ? Drawing.PageHeaders1() : Drawing.PageHeaders2(),
                         Header->LibType()->LibName());
        }
        for (int I = 0; I < Page->SymbolCount(); ++I) {
            const TGdrSymbol* Symbol = Page->Symbols()->Symbol(I);
            if (Symbol && Symbol->SymbolType1() == st_Signal && Symbol->LibType())
                RegisterName(D ? D->SigTypes() : nullptr, Drawing.SignalSymbols(),
                             Symbol->LibType()->LibName());
        }
    }
}

void SetExchangeScale()
{
    TExchangeScale& S = ExchangeScale();
    S.LengthDivisor = 1000;
    S.AngleDivisor = 10;
    S.TextHeightDivisor = 10;
}

TPoint3DDouble ToDrawingPoint3D(Integer X, Integer Y, Integer Z)
{
    const TExchangeScale& S = ExchangeScale();
    const double L = S.LengthDivisor;
    const double Sign = S.SpreadPages ? 1 : -1;
    return {(double(X) + Sign * S.Offset.X) / L, (double(Y) + Sign * S.Offset.Y) / L,
            (double(Z) + Sign * S.Offset.Z) / L};
}

TPointDouble ToDrawingPoint2D(Integer X, Integer Y)
{
    const TPoint3DDouble P = ToDrawingPoint3D(X, Y, 0);
    return {P.X, P.Y};
}

String ExportColorCode(const TIoDataMaps* Maps, Integer Index)
{
    String Result = QStringLiteral("7");
    if (TIoDataMap* Map = Maps ? Maps->FindMapType(df_Color) : nullptr) {
        const String Mapped = Map->MapData(QString::number(Index), QString::number(Index), false);
        if (!Mapped.trimmed().isEmpty())
            Result = Mapped;
    }
    return Result;
}

String EncodeExportText(const TIoDataMaps* Maps, const String& Text)
{
    String Result = Text;
    if (TIoDataMap* Map = Maps ? Maps->FindMapType(df_TheText) : nullptr)
        Result = Map->MapCharCode(Result, false);
    EscapeNonAsciiChars(Result);
    return Result;
}

void EscapeNonAsciiChars(String& S)
{
    String R;
    R.reserve(S.size());
    for (QChar C : S) {
        const ushort U = C.unicode();
        if (U >= 128 && C.category() != QChar::Other_Control)
            R += QStringLiteral("\\U+") + QString::number(U, 16).toUpper().rightJustified(4, '0');
        else
            R += C;
    }
    S = R;
}

String CaretsToParagraphs(const String& S)
{
    if (S.trimmed().isEmpty())
        return S;
    String R = S;
    return R.replace(QLatin1Char('^'), QStringLiteral("\\P"));
}

String EncodeMTextContents(const String& S)
{
    String R = S;
    R.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    R.replace(QLatin1Char('{'), QStringLiteral("\\{"));
    R.replace(QLatin1Char('}'), QStringLiteral("\\}"));
    return CaretsToParagraphs(R);
}

String LibTypeBlockName(const TDrawing& Drawing, const TGdrLibType& Type, Integer State,
                        String Suffix)
{
    const TLibTypes* Types = Drawing.LibTypes();
    const int Count = Types ? Types->Count() : 0;
    int Index = Count - 1;
    for (int I = 0; I < Count; ++I)
        if (Types->LibType(I) &&
            Types->LibType(I)->LibName().compare(Type.LibName(), Qt::CaseInsensitive) == 0) {
            Index = I;
            break;
        }
    if (State != 0)
        Suffix += QStringLiteral("_State") + QString::number(State);
    return QStringLiteral("Kvn%1-%2").arg(Index).arg(Integer(Type.SymbolType1())) + Suffix;
}

String StretchedBlockSuffix(Integer PageIndex, Integer Index)
{
    return QStringLiteral("$%1$%2").arg(PageIndex).arg(Index);
}

String VirtualBlockSuffix(Integer PageIndex, Integer Index)
{
    return QStringLiteral("$%1$%2vr").arg(PageIndex).arg(Index);
}

bool IsCableOrJoinedSignal(const TGdrSymbol& Symbol)
{
    const TSymbolType T = Symbol.SymbolType1();
    return T == st_Cable || (T == st_Signal && Symbol.HasJoinSignalRef());
}

String AkiaPagePrefix(const TGdrLibType& Type)
{
    const String Name = Type.LibName().trimmed();
    int Digits = 0;
    while (Digits < Name.size() && Name[Digits].isDigit() && Name[Digits].unicode() < 128)
        ++Digits;
    const long long N = Digits ? Name.left(Digits).toLongLong() : 0;
    return QString::number(N) + QStringLiteral("#");
}

bool IsSafeSymbolFileName(const String& Name)
{
    const String U = Name.trimmed().toUpper();
    if (U.isEmpty() || U.contains('/') || U.contains('\\') || U.contains(QLatin1String("..")) ||
        U.contains(':'))
        return false;
    return U != QLatin1String("AUX") && !U.contains(QLatin1String("COM")) &&
           !U.contains(QLatin1String("LPT"));
}

TGdrLibType* LoadLibTypeFromLibrary(TDrawing& Drawing, const TWideStringList* BlockNames,
                                    const String& Handle, const String& Name, const String& Folder)
{
    if (Folder.trimmed().isEmpty())
        return nullptr;
    String SymbolName = Name;
    if (SymbolName.trimmed().isEmpty())
        SymbolName = BlockNames ? BlockNames->GetName(Handle) : String();
    // The name comes from a foreign drawing: it may only name a file inside the folder.
    if (!IsSafeSymbolFileName(SymbolName))
        return nullptr;
    const String File = Folder + SymbolName + QStringLiteral(".sym");
    const QFileInfo Info(File);
    if (!Info.isFile() ||
        !Info.canonicalFilePath().startsWith(QFileInfo(Folder).canonicalFilePath()))
        return nullptr;
    // During the import the program's reader is reading the drawing: a second one reads this.
    TIoCadFile* Io = IdleCadFile();
    if (!Io)
        return nullptr;
    bool Paint = false;
    TFigurObject* NewType = nullptr;
    TDocPage* Page = nullptr;
    Io->LoadDataFile(File, &Drawing, false, 0, Paint, 1, false, true, nullptr, NewType, Page);
    auto* Type = dynamic_cast<TGdrLibType*>(NewType);
    if (Type)
        Type->SetLibTypeName(SymbolName);
    return Type;
}
