/*
 * Brings a PLC I/O list into the project in four steps that the caller runs in order.
 * ReadPlcDefinition turns a list definition into columns and roles, ReadPlcList cuts the list file
 * into rows by those columns, BuildPlcChanges compares the rows with the PLC pins of the drawing,
 * and ApplyPlcChanges writes the differences. The steps share nothing but the structures handed
 * from one to the next. The change list holds bare pointers to pages and texts, so these must
 * still exist when the last step runs.
 */
#include "lists/PlcImport.h"

#include "connectivity/ConnRows.h"
#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "editing/UndoItem.h"
#include "editing/UndoList.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "lists/ConnHandlers.h"
#include "lists/ConnectionSort.h"
#include "lists/ExcelIO.h"
#include "lists/ListDefinition.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextEncoding.h"
#include "symbols/Connection.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFile>

#include <memory>
#include <unordered_map>

namespace {

String Msg(Word AText, const String& AFile)
{
    return GetLanguageText(AText) + QStringLiteral("&&") + AFile;
}

// Rows may be shorter than the definition, since the text formats drop trailing empty cells, and a
// role without a column has index -1. Both give an empty text, so callers can ask for any role
// without a check.
String Cell(const TRow& ARow, int AColumn)
{
    return AColumn >= 0 && size_t(AColumn) < ARow.size() ? ARow[size_t(AColumn)].trimmed()
                                                         : String();
}

String CaretsAsBlanks(String S)
{
    return S.replace(u'^', u' ');
}

String LineBreaksAsCarets(String S)
{
    S.replace(QStringLiteral("\n\r"), QStringLiteral("^"));
    S.replace(QStringLiteral("\r\n"), QStringLiteral("^"));
    S.replace(u'\r', u'^');
    S.replace(u'\n', u'^');
    return S;
}

TPlcText PinText(const TPageNetPoint* APoint, TMainTextType AType)
{
    if (!APoint || !APoint->Connection() || !APoint->Connection()->PinTexts())
        return {};
    return {APoint->Page(), APoint->Connection()->PinTexts()->GetPinText(AType)};
}

TPlcText SymbolText(const TPageNetPoint* APoint, TMainTextType AType)
{
    if (!APoint || !APoint->Symbol() || !APoint->Symbol()->SymbolTexts())
        return {};
    return {APoint->Page(), APoint->Symbol()->SymbolTexts()->GetSymbText(AType)};
}

} // namespace

// Any other code gives PlcRoleCount, one past the last role. It is no index into
// TPlcDefinition::Index, so the result has to be tested first.
TPlcRole PlcRoleOfCode(int ACode)
{
    switch (ACode) {
    case 200:
        return pr_Name;
    case 204:
        return pr_RefID;
    case 205:
        return pr_Pin;
    case 206:
        return pr_Address;
    case 207:
        return pr_Label;
    case 208:
        return pr_Descr;
    case 217:
        return pr_ToLabel;
    case 218:
        return pr_ToDescr;
    case 213:
        return pr_ToFunc;
    default:
        return PlcRoleCount;
    }
}

// AError stays empty when the load fails for another reason than the file kind; then only the
// result tells. True promises a format from 0 to 3 and an address column, which the later steps
// build on.
bool ReadPlcDefinition(const String& AFileName, TPlcDefinition& ADefinition, String& AError)
{
    AError.clear();
    ADefinition = TPlcDefinition();
    // The array starts as zeros, and 0 is a valid column. Without this fill a role absent from the
    // definition would read the first column.
    ADefinition.Index.fill(-1);
    TListDefinition Def(pf_PLC);
    Def.Choices.WorkbookKindShown = false;
    switch (Def.Load(AFileName, false)) {
    case TListDefinitionLoad::Loaded:
        break;
    case TListDefinitionLoad::NotADefinition:
        AError = Msg(1437, AFileName);
        return false;
    default:
        return false;
    }
    if (Def.ListFunction() != pf_PLC) {
        AError = Msg(1438, AFileName);
        return false;
    }
    const int Format = int(Def.FileFormat.Format);
    if (Format < 0 || Format > 3) {
        AError = Msg(1439, AFileName);
        return false;
    }
    if (Format == 1 && Def.FileFormat.ColOptimize) {
        AError = Msg(1440, AFileName);
        return false;
    }
    ADefinition.Format = Format;
    ADefinition.SepChar = Format == 2 ? QChar(u';') : Def.FileFormat.SepChar;
    ADefinition.WithHeader = Def.FileFormat.Header;
    ADefinition.FileExt = Def.FileFormat.FileExt;
    // Fields without a role are kept too, because they take up a place in the list line and the
    // positions of later columns depend on it. If two fields have the same role, the later one
    // wins.
    for (const TDataOptions& F : Def.Fields) {
        const int Column = int(ADefinition.Columns.size());
        ADefinition.Columns.push_back({F.DisplayName(), F.DataNo(), F.FieldWidth(), F.Options()});
        if (const TPlcRole Role = PlcRoleOfCode(F.DataNo()); Role != PlcRoleCount)
            ADefinition.Index[size_t(Role)] = Column;
    }
    if (ADefinition.Column(pr_Address) < 0) {
        AError = Msg(1441, AFileName);
        return false;
    }
    return true;
}

bool ReadPlcList(const String& AFileName, const TPlcDefinition& ADefinition, TGrid& ARows,
                 String& AError)
{
    ARows.clear();
    AError.clear();
    const int Columns = int(ADefinition.Columns.size());
    if (ADefinition.Format == 2) {
        TGrid Sheet;
        try {
            ReadExcelFile(AFileName, Sheet);
        } catch (const Exception& E) {
            AError = E.Message();
            return false;
        }
        for (size_t r = ADefinition.WithHeader ? 1 : 0; r < Sheet.size(); ++r) {
            TRow Row;
            bool Blank = true;
            for (const String& C : Sheet[r]) {
                Row.push_back(LineBreaksAsCarets(C));
                Blank = Blank && C.trimmed().isEmpty();
            }
            if (!Blank)
                ARows.push_back(std::move(Row));
        }
        return true;
    }
    if (ADefinition.Format == 3)
        return true;
    QFile File(AFileName);
    if (!File.open(QIODevice::ReadOnly)) {
        AError = Msg(1444, AFileName);
        return false;
    }
    const QByteArray Data = File.readAll();
    if (File.error() != QFile::NoError) {
        AError = Msg(1443, AFileName);
        return false;
    }
    const String Text = AnsiToString(Data);
    const QStringList Lines = Text.split(QStringLiteral("\n"));
    bool HeaderSkipped = !ADefinition.WithHeader;
    int LineNo = 0;
    for (String Line : Lines) {
        // Counted before blank lines and the header are passed over, so the number in message 1442
        // is the line's place in the file.
        ++LineNo;
        if (Line.endsWith(u'\r'))
            Line.chop(1);
        if (Line.trimmed().isEmpty())
            continue;
        Line.replace(u'\r', u'^');
        if (!HeaderSkipped) {
            HeaderSkipped = true;
            continue;
        }
        TRow Row;
        if (ADefinition.Format == 0) {
            // With two or more columns, one line without the separator is enough to refuse the
            // whole list; the rows read so far are dropped.
            if (Columns >= 2 && !Line.contains(ADefinition.SepChar)) {
                AError = Format(GetLanguageText(1442), {LineNo});
                ARows.clear();
                return false;
            }
            String Rest = Line;
            while (int(Row.size()) < Columns) {
                // The last column takes the rest of the line, separators included: with three
                // columns and ";" the line "A;B;C;D" gives "A", "B" and "C;D".
                const qsizetype At =
                    int(Row.size()) + 1 < Columns ? Rest.indexOf(ADefinition.SepChar) : -1;
                Row.push_back(TrimAndDequote(At < 0 ? Rest : Rest.left(At)));
                if (At < 0)
                    break;
                Rest = Rest.mid(At + 1);
            }
            while (!Row.empty() && Row.back().isEmpty())
                Row.pop_back();
        } else {
            String Rest = Line;
            for (const TPlcColumn& C : ADefinition.Columns) {
                if (Rest.trimmed().isEmpty())
                    break;
                // A column without caption takes no characters but still adds an empty cell, so
                // the cells after it stay at the positions held in Index. With captions and widths
                // 4 and 6 the line "I0.1Start" gives "I0.1" and "Start".
                const int Width = C.Caption.isEmpty() ? 0 : C.Width;
                Row.push_back(Rest.left(Width).trimmed());
                Rest = Rest.mid(Width);
            }
        }
        ARows.push_back(std::move(Row));
    }
    if (ARows.empty()) {
        AError = Msg(1445, AFileName);
        return false;
    }
    return true;
}

// Looks each list row up among the PLC pins, by pin name in pin mode and by address otherwise, and
// compares its values with the texts found. Rows that agree in all values are left out of
// AChanges; differing and unmatched ones are kept.
TPlcBuild BuildPlcChanges(TDrawing& ADrawing, const TPlcDefinition& ADefinition, const TGrid& ARows,
                          const TPlcImportOptions& AOptions, TPlcChanges& AChanges)
{
    AChanges = TPlcChanges();
    const int NameCol = ADefinition.Column(pr_Name);
    const int PinCol = ADefinition.Column(pr_Pin);
    const int AddrCol = ADefinition.Column(pr_Address);
    if ((PinCol < 0 && AddrCol < 0) || ARows.empty())
        return TPlcBuild::NoChanges;
    const int NameFlags = NameCol >= 0 ? ADefinition.Columns[size_t(NameCol)].Flags : 0;
    AChanges.NameHoldsPin = NameCol >= 0 && (NameFlags & plf_NameHoldsPin);
    AChanges.PinMode = PinCol >= 0 || AChanges.NameHoldsPin;
    const TPlcRole ValueRoles[PlcValueCount] = {pr_Address, pr_Label,   pr_Descr,
                                                pr_ToLabel, pr_ToDescr, pr_ToFunc};
    // Without pin mode the address is the search key. It then equals the pin's address for each
    // match, so there is nothing to compare.
    for (int v = 0; v < PlcValueCount; ++v)
        AChanges.Present[size_t(v)] =
            ADefinition.Column(ValueRoles[v]) >= 0 && (v != pv_Address || AChanges.PinMode);

    TConnectionSort Sort;
    Sort.SetSymbolTypes(TSymbolTypeSet{st_Plc, st_PlcRef});
    for (int p = 0; p < ADrawing.Pages()->Count(); ++p)
        if (TDocPage* Page = ADrawing.Pages()->Page(p); Page->NormalSchematic())
            Sort.GetComponents(Page, Page->Symbols(), nullptr);
    if (Sort.Count() == 0)
        return TPlcBuild::NoPlc;
    // Without a name column, equal pin names on different PLCs cannot be told apart, so the caller
    // may narrow the PLCs down. An empty choice removes none.
    if (NameCol < 0 && AOptions.ChoosePlcs) {
        TStringList Names;
        Sort.GetPLCNames(&Names);
        Names.Sort();
        if (Names.Count() > 1) {
            TStringList Chosen;
            Chosen.Assign(&Names);
            if (!AOptions.ChoosePlcs(Chosen))
                return TPlcBuild::Cancelled;
            if (Chosen.Count() > 0)
                Sort.KeepOnly(&Chosen);
        }
    }
    {
        TListNetRun Run(&ADrawing);
        TNets& Nets = Run.Nets();
        Nets.IncludeWireNumbers = false;
        for (int i = 0; i < Sort.Count(); ++i)
            if (auto* Row = dynamic_cast<TPLCData*>(Sort.Row(i)))
                FindPLCDataConnections(&ADrawing, Nets, *Row);
    }
    Sort.SetAllNotListed();
    // The rows by pin name (pin mode) or address, in list order: a list row finds its first
    // match without a pass over every PLC row.
    std::unordered_map<String, std::vector<TPLCData*>> ByKey;
    // Rows without a PLC point are left out of the map, which is why the lookup below can use
    // PLCPoint(pd_PLC) without a test.
    for (int i = 0; i < Sort.Count(); ++i) {
        auto* Data = dynamic_cast<TPLCData*>(Sort.Row(i));
        if (TPageNetPoint* P = Data ? Data->PLCPoint(pd_PLC) : nullptr)
            ByKey[AChanges.PinMode ? P->PinName() : P->PinFunction()].push_back(Data);
    }

    const auto NewValue = [&](const TRow& ARow, TPlcRole ARole) {
        String V = Cell(ARow, ADefinition.Column(ARole));
        if (!AOptions.KeepLineBreaks)
            V = CaretsAsBlanks(V);
        if (AOptions.Uppercase && ARole == pr_Descr)
            V = V.toUpper();
        return V;
    };
    for (const TRow& Row : ARows) {
        String Name = Cell(Row, NameCol);
        String Pin = Cell(Row, PinCol);
        // A name such as "A1:3" carries the pin, which then replaces the text of the pin column.
        // Without a colon, or with one in first place, the pin column counts.
        if (AChanges.NameHoldsPin && Name.indexOf(u':') > 0) {
            String Rest;
            SplitAtColon(Name, Rest);
            Pin = Rest;
        }
        // The name is compared with the symbol's full name, so the pr_RefID text goes in front
        // unless one of the plf_NoRefPrefix bits is set.
        if (NameCol >= 0 && !(NameFlags & plf_NoRefPrefix))
            Name = Cell(Row, ADefinition.Column(pr_RefID)) + Name;
        String Address = Cell(Row, AddrCol);
        if (AddrCol >= 0 ? Address.isEmpty() : Pin.isEmpty())
            continue;
        TPLCData* Match = nullptr;
        // The first PLC row with the key, and with the name if the list has one, is taken. It
        // stays in the map, so two list rows with the same key and name compare against the same
        // pin.
        if (const auto Hit = ByKey.find(AChanges.PinMode ? Pin : Address); Hit != ByKey.end())
            for (TPLCData* Data : Hit->second)
                if (NameCol < 0 || Data->PLCPoint(pd_PLC)->StringSymbolFullNameSubName() == Name) {
                    Match = Data;
                    break;
                }
        TPlcChangeRow Change;
        Change.Name = AChanges.NameHoldsPin ? JoinWithColon(Name, Pin) : Name;
        Change.Pin = Pin;
        bool Listed = false;
        if (!Match) {
            Address = QStringLiteral("##") + Address;
            Change.Missing = true;
            ++AChanges.MissingIO;
            Listed = true;
        } else {
            Match->SetNoList(false);
        }
        TPageNetPoint* PLC = Match ? Match->PLC() : nullptr;
        TPageNetPoint* Ref = Match ? Match->PLCRef() : nullptr;
        TPageNetPoint* To = Match ? Match->PLCPoint(pd_ToComp) : nullptr;
        bool WiredMissing = false;
        for (int v = 0; v < PlcValueCount; ++v) {
            if (!AChanges.Present[size_t(v)])
                continue;
            TPlcValue& Value = Change.Values[size_t(v)];
            Value.New = NewValue(Row, ValueRoles[v]);
            const bool Wired = v >= pv_ToLabel;
            // Unmatched rows miss every value. A matched pin with nothing wired to it misses only
            // the wired ones, and its row counts once in MissingConnections however many of them
            // the list has.
            if (!Match || (Wired && !To)) {
                Value.Old = QStringLiteral("#####");
                Value.Missing = true;
                WiredMissing = WiredMissing || (Match && Wired);
                Listed = true;
                continue;
            }
            static const TMainTextType PinTypes[] = {tt_PinFunction, tt_PinLabel,
                                                     tt_PinDescription};
            // PinTypes runs in step with pv_Address, pv_Label and pv_Descr. For wired values the
            // index is shifted: pv_ToLabel gives 3 - 3 + 1 = 1, the label, and pv_ToDescr gives 2,
            // the description.
            if (Wired) {
                Value.First = v == pv_ToFunc ? SymbolText(To, tt_SymbolFunction)
                                             : PinText(To, PinTypes[v - pv_ToLabel + 1]);
                Value.Old = v == pv_ToFunc
                                ? To->Symbol()->SymbolTexts()->GetSymbStringText(tt_SymbolFunction)
                            : v == pv_ToLabel ? To->PinLabel()
                                              : To->PinDescript();
            } else {
                Value.First = PinText(PLC, PinTypes[v]);
                Value.Second = PinText(Ref, PinTypes[v]);
                // The old value is the PLC pin's, or the reference pin's when there is no PLC pin,
                // but a change goes to both texts.
                TNetPoint* Own = PLC ? PLC : Ref;
                Value.Old = v == pv_Address ? Own->PinFunction()
                            : v == pv_Label ? Own->PinLabel()
                                            : Own->PinDescript();
            }
            const String Old = AOptions.KeepLineBreaks ? Value.Old : CaretsAsBlanks(Value.Old);
            if (Value.New == Old)
                continue;
            // Carets counted as blanks in the comparison, so the new text is broken into lines
            // again here, with the old text's length as the limit. An empty old text gives no
            // length to go by, and the value stays unwrapped.
            if (!AOptions.KeepLineBreaks && !Value.Old.isEmpty()) {
                String Wrapped;
                WrapText(Value.New, u'^', int(Value.Old.size()), false, Wrapped);
                Value.New = Wrapped;
            }
            Value.Changed = true;
            AChanges.AnyChange[size_t(v)] = true;
            Listed = true;
        }
        if (WiredMissing)
            ++AChanges.MissingConnections;
        if (!Listed)
            continue;
        if (!Change.Values[pv_Address].Changed)
            Change.Address = Address;
        AChanges.Rows.push_back(std::move(Change));
    }
    Sort.RemoveNotListed();
    return AChanges.Any() ? TPlcBuild::Changes : TPlcBuild::NoChanges;
}

// The local undo list is made at the first text that is really written. Without one, AUndo stays
// untouched and no empty undo step appears.
bool ApplyPlcChanges(TDrawing& ADrawing, const TPlcChanges& AChanges, TUndoList& AUndo)
{
    std::unique_ptr<TUndoList> Local;
    for (const TPlcChangeRow& Row : AChanges.Rows)
        for (const TPlcValue& Value : Row.Values) {
            if (!Value.Changed)
                continue;
            for (const TPlcText& T : {Value.First, Value.Second}) {
                if (!T.Text || !T.Page)
                    continue;
                if (!Local)
                    Local = std::make_unique<TUndoList>();
                T.Page->Changed();
                // The copy is taken before SetTheText, since the undo item must hold the old text.
                // Linked texts get the same list and so belong to the same step.
                Local->AddUndoItem(uf_TxtChange, T.Page, T.Text, T.Text->Copy());
                const String Text = ReplaceLineBreaks(Value.New, QStringLiteral(" "));
                T.Text->SetTheText(Text);
                ADrawing.UpdateLinkedTexts(T.Text, Local.get(), Text);
            }
        }
    if (!Local)
        return false;
    AUndo.AddUndoItem(uf_List, nullptr, Local.release(), nullptr);
    return true;
}
