#include "HeatTable.h"

#include "platform/rtl/SysUtils.h"

namespace panel {

namespace {

String Num(double v)
{
    return FloatToTrimmedStr(v, 2);
}

} // namespace

void TTextTable::Resize(int cols, int rows)
{
    ColCount = cols;
    RowCount = rows;
    Cells.resize(rows);
    for (QStringList& r : Cells) {
        while (r.size() < cols)
            r << String();
        while (r.size() > cols)
            r.removeLast();
    }
    Widths.resize(cols, DefaultColumnWidth);
}

String TTextTable::Cell(int col, int row) const
{
    if (row < 0 || row >= RowCount || col < 0 || col >= ColCount)
        return String();
    return Cells[row][col];
}

void TTextTable::SetCell(int col, int row, const String& text)
{
    if (row >= 0 && row < RowCount && col >= 0 && col < ColCount)
        Cells[row][col] = text;
}

int HeatColumnCount(bool adv, double sideBySide)
{
    if (!adv)
        return 9;
    return sideBySide != 1 ? 16 : 15;
}

TTextTable BuildHeatTable(THeatEngine& engine, const TPanelProject& project, bool adv)
{
    const TConfigOption& o = engine.Options();
    const bool sbs = o.HeatSideBySideFactor != 1;
    const int cc = HeatColumnCount(adv, o.HeatSideBySideFactor);
    const int s = sbs || !adv ? 1 : 0;
    const THeat& heat = engine.HeatAr;
    const int records = static_cast<int>(heat.size());
    const int extras = static_cast<int>(project.Extras.size());
    TTextTable t;
    t.Resize(cc, std::max(records, 1) + 1 + extras);
    const int fixed[] = {33, 75, 105, 40, 40, 40, adv ? 40 : 45, 40, adv ? 40 : 50};
    for (int c = 0; c < cc && c < 9; ++c)
        t.Widths[c] = fixed[c];
    const String l = engine.Text(47);
    for (int i = 1; i < records; ++i) {
        const TTHeat& h = heat[i];
        const int row = i + 1;
        t.SetCell(0, row, QString::number(i));
        t.SetCell(1, row, h.ModulType);
        t.SetCell(2, row, h.ModulArt);
        t.SetCell(3, row,
                  h.OrgAmps != h.RefAmps ? Num(h.OrgAmps) + u'/' + Num(h.RefAmps) : Num(h.RefAmps));
        String pn;
        if (h.PowerModulPrPole != 0 && h.PowerModulNPol != 0)
            pn = Num(h.PowerModulPrPole) + u'/' + Num(h.PowerModulNPol);
        else if (h.PowerModulPrPole != 0)
            pn = Num(h.PowerModulPrPole);
        else
            pn = Num(h.PowerModul);
        t.SetCell(4, row, pn);
        if (adv) {
            t.SetCell(5, row, Num(h.CalcTempAmps));
            if (sbs)
                t.SetCell(6, row, Num(h.TempIe));
            t.SetCell(s + 6, row, Num(h.TempL1IeTot));
            t.SetCell(s + 7, row, Num(h.TempL2IeTot));
            t.SetCell(s + 8, row, Num(h.TempL3IeTot));
            t.SetCell(s + 9, row, Num(h.TempNIeTot));
            t.SetCell(cc - 5, row, Num(h.TempIm));
            t.SetCell(cc - 4, row, Num(h.CalPv));
            for (int c = 3; c <= s + 11; ++c)
                t.Widths[c] = 36;
            t.Widths[s + 12] = 45;
            t.Widths[s + 13] = 40;
        } else {
            t.SetCell(cc - 4, row, Num(h.TempIm));
        }
        t.SetCell(cc - 3, row, Num(h.CalPvxSFi2));
        t.SetCell(cc - 2, row, Num(h.PowerModulConst));
        t.SetCell(cc - 1, row, Num(h.CalIexSF));
    }
    const String sf = engine.Text(412);
    QStringList head = {engine.Text(10), engine.Text(502), engine.Text(7), QStringLiteral("In"),
                        QStringLiteral("Pn")};
    if (adv) {
        head << QStringLiteral("Int");
        if (sbs)
            head << QStringLiteral("Ie");
        head << l + u'1' << l + u'2' << l + u'3' << l + u'0' << QStringLiteral("Imax")
             << QStringLiteral("Pv");
    } else {
        head << QStringLiteral("Imax");
    }
    head << QStringLiteral("Pv x ") + sf + u'2' << QStringLiteral("Pconst")
         << QStringLiteral("Imax x ") + sf;
    for (int c = 0; c < cc; ++c)
        t.SetCell(c, 0, head.value(c));
    // The feeder's row shows only its totals.
    const TTHeat feeder = records > 0 ? heat[0] : TTHeat();
    t.SetCell(0, 1, QStringLiteral("0"));
    t.SetCell(1, 1, engine.Text(409));
    t.SetCell(3, 1, Num(feeder.TempIm));
    if (adv) {
        t.SetCell(s + 6, 1, Num(feeder.TempL1IeTot));
        t.SetCell(s + 7, 1, Num(feeder.TempL2IeTot));
        t.SetCell(s + 8, 1, Num(feeder.TempL3IeTot));
        t.SetCell(s + 9, 1, Num(feeder.TempNIeTot));
    }
    t.SetCell(cc - 1, 1, Num(engine.SF * feeder.TempIm));
    const String none = QStringLiteral("-1");
    for (int e = 0; e < extras; ++e) {
        const String& art = project.Extras[e].Extra.ExtraArticle;
        const int row = std::max(records, 1) + 1 + e;
        t.SetCell(0, row, QString::number(e + 1) + engine.Text(423));
        t.SetCell(1, row, engine.DatabaseText(art, TFieldRole::Type, none));
        t.SetCell(2, row, engine.DatabaseText(art, TFieldRole::Description, none));
        t.SetCell(4, row, engine.DatabaseText(art, TFieldRole::PowerModule, none));
        t.SetCell(cc - 2, row, engine.DatabaseText(art, TFieldRole::PowerModuleConst, none));
        t.SetCell(cc - 3, row, String());
    }
    return t;
}

void AppendDatabaseView(TTextTable& t, THeatEngine& engine, const TPanelProject& project)
{
    const TConfigOption& o = engine.Options();
    const int first = t.ColCount;
    t.Tag = first;
    t.Resize(first + 12, t.RowCount);
    for (int c = first; c < first + 12; ++c)
        t.Widths[c] = 65;
    const auto f = [&](TFieldRole r) { return o.Field(r); };
    const QStringList head = {f(TFieldRole::Amps),
                              QStringLiteral("Actual Phases"),
                              f(TFieldRole::RefTemp) + u'/' + f(TFieldRole::ModulMaxTemp),
                              f(TFieldRole::PowerModule) + u'/' + f(TFieldRole::PowerModuleConst),
                              f(TFieldRole::AmpsD30),
                              f(TFieldRole::ModulMaxTempTerm),
                              f(TFieldRole::CalcCode),
                              f(TFieldRole::CompType),
                              f(TFieldRole::IP),
                              f(TFieldRole::Weight),
                              f(TFieldRole::PowerModulePrPole),
                              f(TFieldRole::PowerModuleNPole)};
    for (int k = 0; k < 12; ++k)
        t.SetCell(first + k, 0, head[k]);
    const auto pair = [](const String& a, const String& b) {
        return a.isEmpty() && b.isEmpty() ? String() : a + u'/' + b;
    };
    const int records = static_cast<int>(engine.HeatAr.size());
    for (int j = 0; j < records; ++j) {
        const TTHeat& h = engine.HeatAr[j];
        const QStringList v = {h.InfoAmps,
                               PhaseSetupSecondPart(h.InfoActualPhases, false),
                               pair(h.InfoRefTemp, h.InfoModulMaxTemp),
                               pair(h.InfoPowerModul, h.InfoPowerModulConst),
                               h.InfoAmps30D,
                               h.InfoModulMaxTempTerm,
                               h.InfoCalcCode,
                               h.InfoCompType,
                               h.InfoIP,
                               h.InfoWeight,
                               FloatToStr(h.PowerModulPrPole),
                               h.InfoPowerModuleNPole};
        for (int k = 0; k < 12; ++k)
            t.SetCell(first + k, j + 1, v[k]);
    }
    const int firstExtraRow = std::max(records, 1) + 1;
    for (int e = 0; e < static_cast<int>(project.Extras.size()); ++e) {
        const String& art = project.Extras[e].Extra.ExtraArticle;
        t.SetCell(first, firstExtraRow + e,
                  engine.DatabaseText(art, TFieldRole::Amps, QStringLiteral("-1")));
        t.SetCell(first + 1, firstExtraRow + e, String());
    }
}

TTextTable PhaseCurrentTable(const THeat& heat)
{
    TTextTable t;
    const int records = static_cast<int>(heat.size());
    t.Resize(records + 1, 12);
    for (int k = 1; k <= records; ++k)
        t.SetCell(k, 0, QString::number(k - 1));
    const char* names[] = {"L1",    "L2",    "L3",    "L12",    "L23", "L13",
                           "L1Tot", "L2Tot", "L3Tot", "NIeTot", "Imax"};
    for (int r = 0; r < 11; ++r)
        t.SetCell(0, r + 1, QString::fromLatin1(names[r]));
    for (int i = 0; i < records; ++i) {
        const TTHeat& h = heat[i];
        const double trimmed[] = {h.L1Ie, h.L2Ie, h.L3Ie, h.L1L2Ie, h.L2L3Ie, h.L3L1Ie};
        for (int r = 0; r < 6; ++r)
            t.SetCell(i + 1, r + 1, Num(trimmed[r]));
        const double plain[] = {h.TempL1IeTot, h.TempL2IeTot, h.TempL3IeTot, h.TempNIeTot,
                                h.TempIm};
        for (int r = 0; r < 5; ++r)
            t.SetCell(i + 1, r + 7, FloatToStr(plain[r]));
    }
    return t;
}

QStringList TableColumnLines(const TTextTable& table)
{
    QStringList lines;
    for (int c = 0; c < table.ColCount; ++c) {
        String line;
        for (int r = 0; r < table.RowCount; ++r)
            line += table.Cell(c, r) + u';';
        lines << line;
    }
    return lines;
}

int ChooseHeatPage(IHeatPageDocument& document, const String& title, bool keepWider)
{
    int a = -1, b = -1;
    for (int i = 0; i < document.PageCount() && b < 0; ++i) {
        if (document.PageTitle(i) != QStringLiteral("HEAT"))
            continue;
        document.SetPageTitle(i, title);
        (a < 0 ? a : b) = i;
    }
    if (b < 0)
        return a;
    const bool aWider = document.PageRight(a) >= document.PageRight(b);
    const int kept = aWider == keepWider ? a : b;
    const int deleted = kept == a ? b : a;
    document.DeletePage(deleted);
    return deleted < kept ? kept - 1 : kept;
}

} // namespace panel
