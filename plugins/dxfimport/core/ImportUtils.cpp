/*
 * Answers small questions about a source drawing for the rest of the import. Names are compared
 * with ASCII-only case folding, application names are matched against the display names of the ids
 * from 0 to AppIdHigh, and the extents of model space are turned into a view. The extents query is
 * not a pure read: it also switches the document's active space.
 */
#include "ImportUtils.h"

bool SameTextAscii(const String& A, const String& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I) {
        char16_t X = A[I].unicode(), Y = B[I].unicode();
        // 'a' (97) less 32 is 'A' (65); letters outside a-z keep their case and must match
        // exactly.
        if (X >= u'a' && X <= u'z')
            X = char16_t(X - 32);
        if (Y >= u'a' && Y <= u'z')
            Y = char16_t(Y - 32);
        if (X != Y)
            return false;
    }
    return true;
}

TAppId DetectAppId(TDxfSourceDocument& ADocument)
{
    TAppId Result = ap_Acad;
    for (const String& Name : ADocument.RegisteredApplications())
        for (int Id = 0; Id <= AppIdHigh; ++Id)
            if (SameTextAscii(Name, AppIdDisplayName(Id)))
                Result = TAppId(Id);
    // Also reached when no registered name was known, because Result starts as ap_Acad.
    if (Result == ap_Acad && HasAkiaMarker(ADocument))
        Result = ap_Akia;
    return Result;
}

bool HasAkiaMarker(TDxfSourceDocument& ADocument)
{
    // Styles that cannot be read count as no marker, so detection goes on with ap_Acad.
    try {
        for (const TDxfTextStyleInfo& S : ADocument.TextStyles())
            if (SameTextAscii(S.Name, QStringLiteral("AKIA")))
                return true;
    } catch (const std::exception&) {
    }
    return false;
}

TAppId AppNameToAppId(const String& AName)
{
    if (SameTextAscii(AName, QStringLiteral("AutoCAD")))
        return ap_Acad;
    for (int Id = 0; Id <= AppIdHigh; ++Id)
        if (SameTextAscii(AName, AppIdDisplayName(Id)))
            return TAppId(Id);
    return ap_None;
}

String GetEntityTypeName(const String& AClassName)
{
    // "AcDbLine" gives "Line"; a name without the prefix comes back whole.
    return AClassName.startsWith(QLatin1String("AcDb")) ? AClassName.mid(4) : AClassName;
}

int ParseIndexLayerName(const String& AName)
{
    if (!AName.startsWith(QLatin1String("#Index")))
        return -1;
    bool Ok = false;
    // "#Index12" gives 12; "#Index" and "#Indexab" do not parse and give 1.
    const int N = AName.mid(6).toInt(&Ok);
    return Ok ? N : 1;
}

int ParseUnitsName(const String& AName)
{
    if (SameTextAscii(AName, QStringLiteral("mm")))
        return 1;
    if (SameTextAscii(AName, QStringLiteral("inch")))
        return 2;
    return 0;
}

bool GetModelSpaceExtentsView(TDxfSourceDocument& ADocument, TView& AView)
{
    AView.Kind = vkDrawingExtents;
    AView.Scale = 0;
    AView.PaperUnits = 1;
    const int Model = ADocument.Database().ModelSpaceIndex();
    for (const TDxfLayoutInfo& L : ADocument.Layouts())
        if (L.BlockIndex == Model)
            AView.PaperUnits = L.Plot.plotpaperunits;
    // Set before both extents calls and not restored on return.
    ADocument.SetActiveSpace(1);
    TOdPoint3D Min, Max, MMin, MMax;
    bool Valid = GetDrawingExtents(ADocument, Min, Max, false);
    // Saved extents are what the writer last measured, and some leave them stale (a drawing
    // turned after they were saved): they count while the clip window they give, 5 % wider on
    // each side, holds what model space holds.
    if (GetDrawingExtents(ADocument, MMin, MMax, true)) {
        // Saved X from 0 to 100 allows 5 on each side: a measured maximum of 104 keeps the saved
        // extents, 106 replaces both corners with the measured ones.
        const double MX = 0.05 * (Max.X - Min.X), MY = 0.05 * (Max.Y - Min.Y);
        if (!Valid || MMin.X < Min.X - MX || MMin.Y < Min.Y - MY || MMax.X > Max.X + MX ||
            MMax.Y > Max.Y + MY) {
            Min = MMin;
            Max = MMax;
            Valid = true;
        }
    }
    // The larger Y goes second and the smaller last. The rectangle is written even when the result
    // is false, so test the result before using it.
    AView.Rect = {Min.X, Max.Y, Max.X, Min.Y};
    return Valid;
}

void InitView(TView& AView)
{
    AView.Rect = TOdRectDouble::Empty();
    AView.Kind = vkOther;
    AView.Scale = 1.0;
    AView.PaperUnits = 1;
}

TImportState MakeImportState(const TDbEntity* AEntity, const String& AFunction, const String& AText)
{
    return {AEntity, AFunction, AText};
}

TOdPoint3D SelectTextAnchorPoint(const TOdPoint3D& AFirst, const TOdPoint3D& ASecond,
                                 int AAlignment)
{
    return AAlignment == 0 || AAlignment == 5 ? AFirst : ASecond;
}
