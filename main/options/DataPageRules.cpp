/*
 * These are plain functions over strings, lists and numbers that keep no state between calls,
 * apart from the constant list of page functions. Grid edits and imports change the caller's lists
 * in place and report whether anything happened. A paper-size name is cut at its first "|", and
 * the functions that test or set the "v" marker work on the part before it.
 */
#include "options/DataPageRules.h"

#include "platform/rtl/SysUtils.h"

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what lets other files link to it.
const String LogoSectionName = QStringLiteral("[PictureSectionForLogos]");

bool ApplyFieldText(QStringList& AColumn, int ARow, const String& AText)
{
    if (ARow < 0 || ARow >= AColumn.size() || AColumn[ARow] == AText)
        return false;
    const QStringList Parts = AText.split(QStringLiteral("++"));
    // With five rows, "A++B++" on row 1 writes A to row 1 and B to row 2, and row 3 keeps its
    // text. The I > 0 test below lets an empty text still clear its own cell.
    for (qsizetype I = 0; I < Parts.size() && ARow + I < AColumn.size(); ++I) {
        // The rest after the last "++" only when it holds something.
        if (I == Parts.size() - 1 && I > 0 && Parts[I].trimmed().isEmpty())
            break;
        AColumn[ARow + I] = Parts[I];
    }
    return true;
}

String LogoFileNamesText(const String& ALogo1, const String& ALogo2)
{
    return ALogo1 + QLatin1Char('*') + ALogo2;
}

void SplitLogoFileNames(const String& AText, String& ALogo1, String& ALogo2)
{
    const qsizetype Star = AText.indexOf(QLatin1Char('*'));
    ALogo1 = Star < 0 ? AText : AText.left(Star);
    ALogo2 = Star < 0 ? String() : AText.mid(Star + 1);
    ALogo1 = ALogo1.trimmed();
    ALogo2 = ALogo2.trimmed();
}

bool MergeDataRows(QStringList& ANames, QStringList& AValues, const QList<QStringList>& ARows,
                   String* ALogos)
{
    // Both lists are indexed together below, so missing values are filled with empty strings
    // first.
    while (AValues.size() < ANames.size())
        AValues.append(String());
    bool Changed = false;
    bool InLogos = false;
    for (const QStringList& Row : ARows) {
        if (Row.isEmpty() || Row[0].isEmpty())
            continue;
        // Once the section is reached, InLogos keeps every later row out of the grid. ALogos is
        // written only here, so it keeps the caller's value when no such row comes.
        if (InLogos || Row[0].trimmed() == LogoSectionName) {
            if (!InLogos && ALogos)
                *ALogos = Row.size() > 1 ? Row[1] : String();
            InLogos = true;
            continue;
        }
        const String Name = Row[0].trimmed();
        const String Value = Row.size() > 1 ? Row[1].trimmed() : String();
        bool Found = false;
        // There is no break on a match: a name that stands twice in the grid gets the value in
        // both places. Rows appended earlier in this call are searched too.
        for (qsizetype I = 0; I < ANames.size(); ++I) {
            if (ANames[I].compare(Name, Qt::CaseInsensitive) != 0)
                continue;
            Found = true;
            if (AValues[I].compare(Value, Qt::CaseInsensitive) != 0) {
                AValues[I] = Value;
                Changed = true;
            }
        }
        if (!Found) {
            ANames.append(Row[0]);
            AValues.append(Row.size() > 1 ? Row[1] : String());
            Changed = true;
        }
    }
    return Changed;
}

QList<QStringList> PreviewDataRows(const QList<QStringList>& ARows)
{
    QList<QStringList> Result;
    for (const QStringList& Row : ARows) {
        // The same tests as in MergeDataRows, so the preview ends where merging would.
        if (Row.isEmpty() || Row[0].isEmpty())
            continue;
        if (Row[0].trimmed() == LogoSectionName)
            break;
        Result.append(Row);
    }
    return Result;
}

const QList<TPageFunction>& PageFunctionChoices()
{
    static const QList<TPageFunction> Choices = {
        pf_Normal, pf_Ignore, pf_Unit,    pf_Index,     pf_Part,    pf_Comp,     pf_Term,
        pf_Cable,  pf_PLC,    pf_Ostrell, pf_CablePlan, pf_Divider, pf_ConnPlan, pf_SymbolDoc};
    return Choices;
}

int PageFunctionBoxIndex(int AFunction)
{
    // Two values drop out of the numbering: 6 gives 5 and 15 gives 13, the last position, while 16
    // gives 14 and therefore -1.
    const int Index = AFunction - (AFunction > 4 ? 1 : 0) - (AFunction > 9 ? 1 : 0);
    return Index >= 0 && Index < PageFunctionChoices().size() ? Index : -1;
}

TPageFunction PageFunctionAtBoxIndex(int AIndex)
{
    const QList<TPageFunction>& Choices = PageFunctionChoices();
    return AIndex >= 0 && AIndex < Choices.size() ? Choices[AIndex] : pf_Normal;
}

int ShownIsoAngle(TDocPageType APageType, int AStoredAngle)
{
    // Whole degrees only: 1200 is 120 and stays on an isometric page, 450 is 45, no multiple of
    // 30, and shows as 30. A semi-isometric page keeps 45 but shows 80 as 30.
    const int Degrees = AStoredAngle / 10;
    if (APageType == pt_ISOmetric)
        return Degrees % 30 == 0 && Degrees >= 30 && Degrees <= 300 ? Degrees : 30;
    if (APageType == pt_SemiISO)
        return Degrees >= 0 && Degrees <= 75 ? Degrees : 30;
    return Degrees;
}

int BranchSizeIndex(Integer ABend)
{
    // Each limit belongs to its own item: 2000 gives 0, 2001 gives 1, and above 7500 it is 5.
    static constexpr Integer Limits[] = {2000, 2500, 4000, 5000, 7500};
    for (int I = 0; I < 5; ++I)
        if (ABend <= Limits[I])
            return I;
    return 5;
}

String SizeNamePart(const String& AName)
{
    const qsizetype Bar = AName.indexOf(QLatin1Char('|'));
    return Bar < 0 ? AName : AName.left(Bar);
}

String NormNamePart(const String& AName)
{
    const qsizetype Bar = AName.indexOf(QLatin1Char('|'));
    return Bar < 0 ? String() : AName.mid(Bar + 1);
}

bool IsUserSizeName(const String& AName)
{
    return AName.contains(QLatin1Char(','));
}

bool SizeNameIsVertical(const String& AName)
{
    return !IsUserSizeName(AName) && SizeNamePart(AName).endsWith(QLatin1Char('v'));
}

String SetSizeNameVertical(const String& AName, bool AVertical)
{
    if (IsUserSizeName(AName))
        return AName;
    String Size = SizeNamePart(AName);
    const bool Has = Size.endsWith(QLatin1Char('v'));
    if (AVertical && !Has)
        Size += QLatin1Char('v');
    else if (!AVertical && Has)
        Size.chop(1);
    // The bar is looked for in the whole name, so one with an empty norm is kept: "A4|" becomes
    // "A4v|".
    return AName.contains(QLatin1Char('|')) ? Size + QLatin1Char('|') + NormNamePart(AName) : Size;
}

String UserSizeName(Integer AWidth, Integer AHeight, Integer ALeft, Integer ABottom, Integer ARight,
                    Integer ATop)
{
    return QStringLiteral("U1|%1,%2,%3,%4,%5,%6")
        .arg(AWidth)
        .arg(AHeight)
        .arg(ALeft)
        .arg(ABottom)
        .arg(ARight)
        .arg(ATop);
}

bool AcceptablePageLength(Integer AValue)
{
    return AValue > 9999 && AValue <= 10000000;
}

void AddRecentPageLength(QStringList& AList, const String& AText)
{
    if (AList.contains(AText))
        return;
    if (AList.size() > 16)
        AList.removeLast();
    AList.append(AText);
}
