#include "datadialogs/PipeClass.h"

#include "datadialogs/DataDialogLayout.h"
#include "datadialogs/PipeClassAbi.h"
#include "foundation/IniHelpers.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/system/SharedLibrary.h"

#include <QDir>
#include <QFileInfo>

namespace {

String Quoted(const String& AValue)
{
    if (!AValue.contains(u';'))
        return AValue;
    String V = AValue;
    V.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + V + u'"';
}

String Unquoted(const String& AValue)
{
    if (AValue.size() >= 2 && AValue.startsWith(u'"') && AValue.endsWith(u'"')) {
        String V = AValue.mid(1, AValue.size() - 2);
        V.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return V;
    }
    return AValue;
}

// The parts at every ";" that is not inside double quotes.
QStringList SplitSpec(const String& AText)
{
    QStringList Parts;
    String Part;
    bool InQuotes = false;
    for (QChar C : AText) {
        if (C == u'"')
            InQuotes = !InQuotes;
        if (C == u';' && !InQuotes) {
            Parts << Part;
            Part.clear();
        } else {
            Part += C;
        }
    }
    Parts << Part;
    return Parts;
}

const char16_t* U(const String& AText)
{
    return reinterpret_cast<const char16_t*>(AText.utf16());
}

String TakeText(TMrlPipeFreeText* AFree, char16_t* AText)
{
    if (!AText)
        return String();
    const String S = QString::fromUtf16(AText);
    if (AFree)
        AFree(AText);
    return S;
}

QStringList Lines(const String& AText)
{
    QStringList R = AText.split(u'\n', Qt::SkipEmptyParts);
    for (String& L : R)
        if (L.endsWith(u'\r'))
            L.chop(1);
    return R;
}

// The provider behind the C interface of a library loaded by absolute path.
class TLibraryProvider : public IPipeClassProvider {
public:
    explicit TLibraryProvider(const String& AFile)
    {
        if (!FLibrary.Load(AFile))
            throw Exception(FLibrary.ErrorText().isEmpty() ? AFile : FLibrary.ErrorText());
        FClasses = reinterpret_cast<TMrlPipeGetClasses*>(FLibrary.Procedure("MrlPipeGetClasses"));
        FArticles =
            reinterpret_cast<TMrlPipeGetArticles*>(FLibrary.Procedure("MrlPipeGetArticles"));
        FArticles2 =
            reinterpret_cast<TMrlPipeGetArticles2*>(FLibrary.Procedure("MrlPipeGetArticles2"));
        FFree = reinterpret_cast<TMrlPipeFreeText*>(FLibrary.Procedure("MrlPipeFreeText"));
        FAllowed = reinterpret_cast<TMrlPipeIsCombinationAllowed*>(
            FLibrary.Procedure("MrlPipeIsCombinationAllowed"));
        if (!FClasses || !FArticles || !FArticles2 || !FFree || !FAllowed)
            throw Exception(AFile + QStringLiteral(": not a pipe-class provider"));
    }

    std::vector<TPipeClass> GetPipeClasses() override
    {
        std::vector<TPipeClass> R;
        for (const String& L : Lines(TakeText(FFree, FClasses()))) {
            const QStringList F = L.split(u'\t');
            if (F.first() == QStringLiteral("C") && F.size() > 1) {
                R.push_back(TPipeClass{F[1], {}, {}, {}});
            } else if (R.empty()) {
                continue;
            } else if (F.first() == QStringLiteral("D") && F.size() > 1) {
                R.back().DNs << F[1];
            } else if (F.first() == QStringLiteral("M") && F.size() > 2) {
                R.back().CustomColumns.push_back({F[1], F[2] == QStringLiteral("1"), F.mid(3)});
            } else if (F.first() == QStringLiteral("K") && F.size() > 1) {
                R.back().AllowedCombinations.push_back({F[1], F.mid(2)});
            }
        }
        return R;
    }

    QStringList GetArticles(const String& AClass, const String& ADN) override
    {
        return Lines(TakeText(FFree, FArticles(U(AClass), U(ADN))));
    }

    QStringList GetArticles2(const String& AClass, const String& ADN,
                             const TPipeValues& AValues) override
    {
        const String Joined = JoinedValues(AValues);
        return Lines(TakeText(FFree, FArticles2(U(AClass), U(ADN), U(Joined))));
    }

    bool IsCombinationAllowed(const String& AClass, const String& ADN,
                              const TPipeValues& AValues) override
    {
        const String Joined = JoinedValues(AValues);
        const int R = FAllowed(U(AClass), U(ADN), U(Joined));
        if (R != 0 && R != 1)
            throw Exception(QStringLiteral("IsCombinationAllowed failed for ") + AClass);
        return R == 1;
    }

private:
    static String JoinedValues(const TPipeValues& AValues)
    {
        QStringList V;
        for (const std::optional<String>& Value : AValues)
            V << (Value ? *Value : String(QChar(1)));
        return V.join(u'\t');
    }
    TSharedLibrary FLibrary;
    TMrlPipeGetClasses* FClasses = nullptr;
    TMrlPipeGetArticles* FArticles = nullptr;
    TMrlPipeGetArticles2* FArticles2 = nullptr;
    TMrlPipeFreeText* FFree = nullptr;
    TMrlPipeIsCombinationAllowed* FAllowed = nullptr;
};

String Joined(const QStringList& AArticles)
{
    TStringList L;
    for (const String& A : AArticles)
        L.Add(A);
    L.SetDelimiter(u',');
    L.SetQuoteChar(u'"');
    return L.DelimitedText();
}

} // namespace

String FormatPipeSpec(const TPipeSpec& ASpec)
{
    QStringList Props;
    for (const auto& [Name, Value] : ASpec.Properties)
        Props << Name + u'=' + Quoted(Value);
    return ASpec.ClassName + QStringLiteral("; ") + Props.join(QStringLiteral("; "));
}

TPipeSpec ParsePipeSpec(const String& AText)
{
    TPipeSpec R;
    const QStringList Parts = SplitSpec(AText);
    R.ClassName = Parts.value(0);
    for (int I = 1; I < Parts.size(); ++I) {
        const qsizetype Eq = Parts[I].indexOf(u'=');
        if (Eq < 0)
            continue;
        R.Properties.emplace_back(Parts[I].left(Eq).trimmed(),
                                  Unquoted(Parts[I].mid(Eq + 1).trimmed()));
    }
    return R;
}

TPipeValues PipeSpecValues(const std::vector<TPipeClass>& AClasses, const TPipeSpec& ASpec)
{
    TPipeValues R;
    for (const TPipeClass& C : AClasses) {
        if (C.Name != ASpec.ClassName)
            continue;
        for (const TPipeSpecCustomColumn& Column : C.CustomColumns) {
            std::optional<String> Value;
            for (const auto& [Name, V] : ASpec.Properties)
                if (Name.compare(Column.ColumnName, Qt::CaseInsensitive) == 0)
                    Value = V;
            R.push_back(Value);
        }
        break;
    }
    return R;
}

namespace {
bool GPipeClassSupportInstalled = false;
} // namespace

bool PipeClassSupportInstalled()
{
    return GPipeClassSupportInstalled;
}

void SetPipeClassSupportInstalled(bool AInstalled)
{
    GPipeClassSupportInstalled = AInstalled;
}

String PipeClassProviderFile()
{
    const String Set = ReadIniString(datadlg::UserIniFile(), QStringLiteral("PipeClasses"),
                                     QStringLiteral("Provider"), String());
    if (!Set.trimmed().isEmpty())
        return Set.trimmed();
    return QDir(ProgramFolder()).filePath(QStringLiteral("PipeClassProvider.so"));
}

TPipeClassSupport::TPipeClassSupport(const String& AFile)
    : FProvider(std::make_unique<TLibraryProvider>(AFile))
{}

TPipeClassSupport::~TPipeClassSupport() = default;

bool TPipeClassSupport::IsInstalled(const String& AFile)
{
    // Asked at every start, where the provider is usually absent: a named path that does not
    // exist needs no load attempt (nor the exception that would report it). A bare name is
    // left to the loader's search.
    if (AFile.contains(u'/') && !QFileInfo::exists(AFile))
        return false;
    try {
        TPipeClassSupport Probe(AFile);
        return true;
    } catch (...) {
        return false;
    }
}

String TPipeClassSupport::GetArticlesStr(const String& AClass, const String& ADN)
{
    return Joined(FProvider->GetArticles(AClass, ADN));
}

String TPipeClassSupport::GetArticlesStr2(const String& ASpec, const String& ADN)
{
    const TPipeSpec Spec = ParsePipeSpec(ASpec);
    const TPipeValues Values = PipeSpecValues(FProvider->GetPipeClasses(), Spec);
    return Joined(FProvider->GetArticles2(Spec.ClassName, ADN, Values));
}

String GetPipeClassArticles(const String& ASpec, const String& ADN, const String& AFile)
{
    if (ASpec.isEmpty() || ADN.isEmpty())
        return String();
    TPipeClassSupport Support(AFile);
    return Support.GetArticlesStr2(ASpec, ADN);
}
