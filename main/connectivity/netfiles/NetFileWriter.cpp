/*
 * Builds component and net list files as text whose formats, separators and section texts come
 * from a net definition. CollectNetFileContent flattens a built net list into plain rows, and
 * TNetFileWriter goes over them once, components before nets. The text gathers in memory, one
 * entry per target file, with FOut marking the current one, so the order of steps in Write decides
 * which file a section lands in. Output files are opened only in Save, once all text is complete.
 */
#include "connectivity/netfiles/NetDefinition.h"
#include "connectivity/netfiles/NetFiles.h"

#include "connectivity/NetPoint.h"
#include "connectivity/NetgenList.h"
#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "files/DefinitionText.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextEncoding.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <memory>

namespace {

constexpr Word txNetFileNotWritten = 63300;

// "text:type" lines of the PCB type files, the last listed file first.
std::vector<String> ReadPcbTypeLines(const String& AFiles)
{
    std::vector<String> lines;
    const QStringList names = AFiles.split(u';', Qt::SkipEmptyParts);
    // Backwards, because PcbType takes the first line that matches: with "a.txt;b.txt" the lines
    // of b.txt win over those of a.txt. Within one file the order stays top to bottom.
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        if (IsBlank(*name))
            continue;
        QFile file(FolderFile(HomeFolder(), name->trimmed()));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const String text = AnsiToString(file.readAll());
        // Lines without a colon are dropped here, so PcbType can cut at the colon without testing
        // for it.
        for (const String& line :
             text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
            if (line.contains(u':'))
                lines.push_back(line);
    }
    return lines;
}

// Numbers with a fraction get three decimals, others none.
String FormatNetNumber(double AValue)
{
    // Rounding comes before the test for a fraction, so 2.9996 becomes 3 and is written "3", not
    // "3.000"; 12.5 is written "12.500".
    const double rounded = std::round(AValue * 1000.0) / 1000.0;
    if (rounded == std::round(rounded))
        return QString::number(qint64(std::llround(rounded)));
    return QString::number(rounded, 'f', 3);
}

// The part of a "no,yes" code: before the first comma, or after it with AYes.
String CodePart(const String& ACode, bool AYes)
{
    const auto comma = ACode.indexOf(u',');
    // A code without a comma stands for "no" alone. "free,fixed" gives "free" or "fixed"; ",M"
    // gives nothing or "M".
    if (comma < 0)
        return AYes ? String() : ACode;
    return AYes ? ACode.mid(comma + 1) : ACode.left(comma);
}

// Write only appends and never clears the texts, so a writer serves for one Write followed by one
// Save.
class TNetFileWriter {
public:
    TNetFileWriter(const TNetDefinition& ADef, const String& AFileName, const QStringList& AOptions)
        : D(ADef), FFileName(AFileName), FOptions(AOptions),
          FPcbTypeLines(ReadPcbTypeLines(ADef.PcbTypeFiles))
    {
        // Makes the main file the first entry, so FOut is set before any Emit and the main file is
        // saved even if it stays empty.
        SwitchTo(AFileName);
    }

    void Write(const TNetFileContent& AContent)
    {
        Section(D.HeaderText);
        if (!D.CompFileExt.isEmpty())
            SwitchTo(NetFileWithExtension(FFileName, D.CompFileExt));
        Section(D.ComponentText);
        for (const TNetFileComp& comp : AContent.Comps)
            WriteComp(comp);
        Section(D.CompSectionText());
        // A net extension counts only together with a component extension. With the component
        // extension alone, the nets follow the components in the same file.
        if (!D.CompFileExt.isEmpty() && !D.NetFileExt.isEmpty())
            SwitchTo(NetFileWithExtension(FFileName, D.NetFileExt));
        Section(D.NetNameText);
        int number = 0;
        for (const TNetFileNet& net : AContent.Nets) {
            // Counted before the filter, so a net left out still uses up its number: nets of 1, 9
            // and 2 points are written as 2 and 3 when SinglePins is off.
            ++number;
            if (D.SinglePins || net.Points.size() > 1)
                WriteNet(net, number);
        }
        Section(D.NetSectionText());
        Section(D.FooterText);
    }

    // Every file whole, or none of them changed.
    bool Save(String& AError) const
    {
        // QSaveFile writes to a temporary file and drops it when destroyed without a commit.
        // Commits therefore start only after every file has been opened and filled: a failure in
        // this first loop returns with all targets untouched.
        std::vector<std::unique_ptr<QSaveFile>> files;
        for (const auto& [name, text] : FFiles) {
            auto file = std::make_unique<QSaveFile>(name);
            const QByteArray bytes = StringToAnsi(text);
            if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size()) {
                AError = Format(GetLanguageText(txNetFileNotWritten), {name, file->errorString()});
                return false;
            }
            files.push_back(std::move(file));
        }
        for (const auto& file : files)
            if (!file->commit()) {
                AError = Format(GetLanguageText(txNetFileNotWritten),
                                {file->fileName(), file->errorString()});
                return false;
            }
        return true;
    }

private:
    void SwitchTo(const String& AName)
    {
        // A name already in use continues its text, so two extensions that lead to the same file
        // do not overwrite each other.
        for (std::size_t i = 0; i < FFiles.size(); ++i)
            if (FFiles[i].first == AName) {
                FOut = &FFiles[i].second;
                return;
            }
        FFiles.emplace_back(AName, String());
        // Adding an entry can move the texts in memory, so FOut must be set again after it.
        FOut = &FFiles.back().second;
    }
    void Emit(const String& AText) { FOut->append(AText); }
    String Expand(const String& AText) const { return ExpandNetText(AText, FFileName); }
    // Texts are written only when they are not blank.
    void Section(const String& AText)
    {
        if (!IsBlank(AText))
            Emit(Expand(AText));
    }

    String ReplaceChars(const String& AValue) const
    {
        String value = AValue;
        // Characters are taken in pairs, old then new; an odd last one is ignored. Pairs apply in
        // turn to the result so far: "abbc" turns an "a" into "c".
        for (int i = 0; i + 1 < D.ReplaceChars.size(); i += 2)
            value.replace(D.ReplaceChars.at(i), D.ReplaceChars.at(i + 1));
        return value;
    }
    String Quote(const String& AValue, const String& ASeparators) const
    {
        // Replaced first, so that the search for separators below sees the text as it will be
        // written.
        const String value = ReplaceChars(AValue);
        if (!D.WrapAllText && D.NoTextWrap)
            return value;
        String candidates = ASeparators + D.WrapChars + u' ';
        if (D.WrapAllText)
            candidates.truncate(1);
        for (const QChar c : candidates)
            if (value.contains(c))
                return QuoteFieldValue(c, true, value);
        return value;
    }

    String PcbType(const TNetFileComp& AComp) const
    {
        // A type the component brings itself wins over the type files, and the dummy comes last.
        String type = AComp.PcbType;
        if (IsBlank(type) && !IsBlank(AComp.Type))
            for (const String& line : FPcbTypeLines)
                if (line.contains(AComp.Type, Qt::CaseInsensitive)) {
                    // For the type "Relay" the line "small relay: SR;2" matches and gives "SR2".
                    type = line.mid(line.indexOf(u':') + 1);
                    type.remove(u' ');
                    type.remove(u';');
                    break;
                }
        if (IsBlank(type))
            type = D.PcbDummyType;
        // The case rule applies to whatever was chosen above, the dummy type included.
        const QChar mode = D.PcbTypeUpLowNone.isEmpty() ? QChar() : D.PcbTypeUpLowNone.at(0);
        if (mode == u'L' || mode == u'l')
            return type.toLower();
        if (mode == u'U' || mode == u'u')
            return type.toUpper();
        return type;
    }

    // The line of AFormat from the slot values, written with its separator.
    void WriteLine(const TNetFormat& AFormat,
                   const std::array<String, NetPlaceholderCount>& AValues, const String& ASeparator,
                   const String* ASeparators)
    {
        // Pieces holds the literal text around the slots: Pieces[0] stands before the first value
        // and Pieces[i + 1] after value i, so there must be one more piece than slots.
        String line = AFormat.Pieces[0];
        const std::vector<TNetPlaceholder> order = AFormat.Order();
        for (std::size_t i = 0; i < order.size(); ++i) {
            const String& value = AValues[std::size_t(order[i])];
            // Without ASeparators the values come from WriteComp, which has quoted them already.
            line += ASeparators ? Quote(value, *ASeparators) : ReplaceChars(value);
            line += AFormat.Pieces[i + 1];
        }
        // Runs after the values are filled in, so a code can also match inside a value. Only the
        // first occurrence of each code goes: "<X>#" turns "<X>NET 2" into "NET 2".
        for (const String& code : D.RemoveCodes.split(u'#', Qt::SkipEmptyParts)) {
            const auto at = line.indexOf(code);
            if (at >= 0)
                line.remove(at, code.size());
        }
        // Goes out through Emit and not Section, since a separator of a single blank must still be
        // written.
        const String text = Expand(line) + Expand(ASeparator);
        Emit(text);
        FTracked += text;
    }

    void WriteComp(const TNetFileComp& AComp)
    {
        std::array<String, NetPlaceholderCount> v;
        v[nf_Name] = AComp.Name;
        v[nf_PcbType] = PcbType(AComp);
        v[nf_Type] = AComp.Type;
        v[nf_Article] = AComp.Article;
        // Without a placement the position slots stay empty and take the dummies below, while the
        // protect and mirror slots remain empty. The three scales are divisors and must not be
        // zero.
        if (AComp.PosValid) {
            v[nf_XPos] = FormatNetNumber(AComp.X / D.XScale);
            v[nf_YPos] = FormatNetNumber(AComp.Y / D.YScale);
            v[nf_Dir] = FormatNetNumber(AComp.Direction / D.DirScale);
            v[nf_Prot] = CodePart(D.ProtectCode, AComp.Protect);
            v[nf_Mir] = CodePart(D.MirrorCode, AComp.Mirrored);
        }
        if (v[nf_XPos].isEmpty())
            v[nf_XPos] = D.PosDummy;
        if (v[nf_YPos].isEmpty())
            v[nf_YPos] = D.PosDummy;
        if (v[nf_Dir].isEmpty())
            v[nf_Dir] = D.DirDummy;
        // Relies on the enum order of the placeholders: the slots from nf_Name to nf_Dir are
        // quoted here, and an empty one becomes '' so that it still holds its place in the line.
        for (int p = nf_Name; p <= nf_Dir; ++p) {
            String& value = v[std::size_t(p)];
            value = Quote(value, D.CompSeperators);
            if (value.isEmpty())
                value = QStringLiteral("''");
        }
        WriteLine(D.Comp, v, D.ComponentSeperator, nullptr);
    }

    String NetOption(const String& ANetName) const
    {
        // The first line with the name wins, whatever its case: "l2=wide" gives "wide" for net L2.
        // The name ends at the first equals sign; later ones belong to the value.
        for (const String& line : FOptions) {
            const auto eq = line.indexOf(u'=');
            if (eq > 0 && line.left(eq).compare(ANetName, Qt::CaseInsensitive) == 0)
                return line.mid(eq + 1);
        }
        return {};
    }

    void WriteNet(const TNetFileNet& ANet, int ANumber)
    {
        std::array<String, NetPlaceholderCount> v;
        v[nf_NetName] = GuillemetsToSlashMarks(ANet.Name, D.NetTextMode);
        // Looked up by the name as the net list has it, not by the converted one above.
        v[nf_NetOption] = NetOption(ANet.Name);
        v[nf_NetNo] = QString::number(ANumber);
        // Component lines are tracked too, so the count has to start afresh for each net.
        FTracked.clear();
        WriteLine(D.Net, v, D.NetNameSeperator, &D.NetNameSeperators);
        int onLine = 0;
        for (std::size_t i = 0; i < ANet.Points.size(); ++i) {
            const TNetFilePoint& point = ANet.Points[i];
            // Tested before a point is added, so a line may run past the limit by that point. With
            // a limit of 12, "/RESET:U1-1 " has exactly 12 characters and takes U2-2 as well; the
            // break comes before U3-3. onLine keeps counting across this break.
            if (D.MaxLineLength > 0 && FTracked.size() > D.MaxLineLength) {
                Emit(Expand(D.ContinuedOnNextLine) + QStringLiteral("\r\n"));
                FTracked.clear();
            }
            std::array<String, NetPlaceholderCount> p;
            p[nf_Name] = point.CompName;
            p[nf_PinName] = point.PinName;
            p[nf_IOStatus] = point.IOStatus;
            // Split at the first dot; a status without one goes whole into the extended slot.
            const auto dot = point.IOStatus.indexOf(u'.');
            p[nf_IOMainStatus] = dot < 0 ? String() : point.IOStatus.left(dot);
            p[nf_IOExtStatus] = dot < 0 ? point.IOStatus : point.IOStatus.mid(dot + 1);
            WriteLine(D.Point, p, D.NetPointSeperator, &D.NetPointSeperators);
            if (D.NetPointsPrLine > 0 && ++onLine == D.NetPointsPrLine) {
                // With NetSeperatorOnSameLine no break follows a net's last point, so the net
                // separator ends that line even when the line is full.
                if (!(i + 1 == ANet.Points.size() && D.NetSeperatorOnSameLine))
                    Emit(QStringLiteral("\r\n"));
                onLine = 0;
                FTracked.clear();
            }
        }
        Section(D.NetSeperator);
    }

    // Only a reference: the definition must outlive the writer.
    const TNetDefinition& D;
    String FFileName;
    QStringList FOptions;
    std::vector<String> FPcbTypeLines;
    std::vector<std::pair<String, String>> FFiles;
    String* FOut = nullptr;
    // What WriteLine has written since the last clear, separators included; WriteNet measures line
    // length by it.
    String FTracked;
};

// Null when the component has no mechanical object or one of another class.
TGdrSymbol* LayoutSymbol(const TCompData* AComp)
{
    return dynamic_cast<TGdrSymbol*>(AComp->MecObject());
}

} // namespace

TNetFileContent CollectNetFileContent(const Netgen::TNetList& ANetList)
{
    TNetFileContent content;
    TDrawing* drawing = ANetList.Drawing();
    const TRefIDSyntax syntax = drawing && drawing->ReferenceIDs()
                                    ? drawing->ReferenceIDs()->Syntax()
                                    : DefaultRefIDSyntax();
    IComponentDatabase* db = drawing ? drawing->ComponentDatabase() : nullptr;
    // A database that is switched off counts as none, which leaves one pointer to test in the
    // loop.
    if (db && !db->DatabaseOn())
        db = nullptr;
    if (const TNetComps* comps = ANetList.BuiltComps())
        for (int i = 0; i < comps->Count(); ++i) {
            const TCompData* comp = comps->Items(i);
            if (!comp)
                continue;
            TNetFileComp row;
            row.Name = comp->GetStringCmpFullName(syntax);
            row.Type = comp->CmpType();
            row.Article = comp->CmpArticle();
            // The reads below name no article, so FindArticle has to come first for each
            // component.
            if (db && !IsBlank(row.Article) && db->FindArticle(row.Article) > 0) {
                const String type = db->GetTypeVal();
                if (!IsBlank(type))
                    row.Type = type;
                const String field = db->AssignedFieldName(dbf_MecSymbol);
                if (!field.isEmpty())
                    row.PcbType = db->GetFieldValue(field);
            }
            const TGdrSymbol* layout = LayoutSymbol(comp);
            // The library name is only a fallback for a database without a type; folder and last
            // extension are cut off, so "lib/dip8.sym" gives "dip8".
            if (IsBlank(row.PcbType) && layout && layout->LibType())
                row.PcbType = QFileInfo(layout->LibType()->LibName()).completeBaseName();
            if (layout) {
                // Pages carry no origin of their own: positions count from the page's zero.
                row.HasMecData = true;
                row.PosValid = true;
                row.X = layout->Position().X;
                row.Y = layout->Position().Y;
                row.Direction = layout->Direction();
                row.Protect = layout->Protect();
                row.Mirrored = layout->VMirrored();
            }
            content.Comps.push_back(row);
        }
    const TNets& nets = ANetList.Nets();
    // Nets of every size are kept here; Write decides about those with a single point.
    for (int n = 0; n < nets.Count(); ++n) {
        const TNet* net = nets.Net(n);
        TNetFileNet row;
        row.Name = net->NetName;
        for (const auto& point : net->Points()) {
            const TConnection* conn = point->Connection();
            row.Points.push_back({point->StringSymbolFullName(), point->PinName(),
                                  conn ? conn->IOStatusString() : String()});
        }
        content.Nets.push_back(std::move(row));
    }
    return content;
}

bool WriteNetListFile(const TNetFileContent& AContent, const String& AFileName,
                      const String& ADefName, const QStringList& ANetOptions, String& AError)
{
    // Declared before the writer, which refers to it until Save has returned.
    const TNetDefinition def = ReadNetDefinition(ADefName);
    TNetFileWriter writer(def, AFileName, ANetOptions);
    writer.Write(AContent);
    return writer.Save(AError);
}

bool WriteNetListFile(const Netgen::TNetList& ANetList, const String& AFileName,
                      const String& ADefName, const QStringList& ANetOptions, String& AError)
{
    return WriteNetListFile(CollectNetFileContent(ANetList), AFileName, ADefName, ANetOptions,
                            AError);
}
