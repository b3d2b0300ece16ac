/*
 * Copies the heat table and its captions from the form's widgets and installs the generation step
 * that has them drawn. The step does nothing unless the project is fully placed and its tree holds
 * more than one item. It has the heat calculated first when no results are shown, because the
 * table is read from the widgets and not from the calculation.
 */
#include "DissipationPage.h"

#include "FormTessaro.h"
#include "HeatPage.h"
#include "HeatPageDocument.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

namespace panel {

namespace {

// Looks for a label first, then for a group box. A name that fits neither gives an empty text, so
// the line is still built.
String Caption(TFormTessaro& form, const char* name)
{
    if (const auto* label = form.findChild<QLabel*>(QString::fromLatin1(name)))
        return label->text();
    if (const auto* group = form.findChild<QGroupBox*>(QString::fromLatin1(name)))
        return group->title();
    return {};
}

String Choice(TFormTessaro& form, const char* name)
{
    const auto* box = form.findChild<QComboBox*>(QString::fromLatin1(name));
    return box ? box->currentText() : String();
}

} // namespace

TDissipationTable DissipationTableOf(TFormTessaro& form)
{
    TDissipationTable table;
    if (const auto* grid = form.findChild<QTableWidget*>(QStringLiteral("StringGridHeat"))) {
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList row;
            // A cell without an item becomes an empty string, which keeps each row as long as the
            // grid has columns.
            for (int c = 0; c < grid->columnCount(); ++c)
                row << (grid->item(r, c) ? grid->item(r, c)->text() : String());
            table.Rows.push_back(row);
        }
    }
    const String dash = QStringLiteral("     -     ");
    table.Lines = QStringList{Caption(form, "LabelRatedCurrentForPanels") + QStringLiteral(": ") +
                                  Choice(form, "ComboBoxRatedCurrentForPanels") + dash +
                                  Caption(form, "LabelPanelsCalculatedBy"),
                              Caption(form, "LabelCalculatedInternalTemp") + dash +
                                  Caption(form, "LabelAmbientTemperature") + QStringLiteral(": ") +
                                  Choice(form, "ComboBoxAmbientTemp"),
                              Caption(form, "LabelRatedOperationalCurrent") + dash +
                                  Caption(form, "LabelSimultaneityFactor"),
                              Caption(form, "GroupBoxPowerDissipation") + u':',
                              Caption(form, "LabelTotalPLossForComponents") + dash +
                                  Choice(form, "ComboBoxInternalWiresLoss") + u' ' +
                                  Caption(form, "LabelDissipationForWires"),
                              Caption(form, "LabelTotalDissipation")};
    return table;
}

void InstallDissipationPageStep(TGenerationEnv& env, TFormTessaro& form)
{
    // The form is captured by reference and has to outlive the environment that keeps this
    // function.
    env.CreatePowerDissipationPage = [&form](TPanelGeneration& g) {
        THeatPage* heat = form.HeatPage();
        const TPanelProject& project = form.Project();
        if (!heat || !project.AllPlaced() || project.Tree.Count() <= 1)
            return;
        if (!heat->HeatResultsShown())
            heat->CalculateHeat(true);
        TDissipationTable table = DissipationTableOf(form);
        TKvnHeatPageDocument document(kvn::safe::IKvnApplication(g.Env().App).Get_ActiveDocument());
        // The page depends on the document active during generation, so it is filled in here and
        // not by DissipationTableOf.
        table.PageIndex = heat->ChooseHeatPage(document);
        CreatePowerDissipationPage(g, table);
    };
}

} // namespace panel
