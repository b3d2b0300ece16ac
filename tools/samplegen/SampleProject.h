#pragma once

// The sample project the program opens when started without a file: a direct-on-line starter of
// a conveyor motor on five A3 pages (title page, main circuit, 24 V control circuit with the
// contactor's contact figure, terminal diagram, cabinet layout), drawn from the sample symbol
// library through the model.

#include "platform/rtl/SysUtils.h"

#include <memory>
#include <vector>

class TDrawing;
class TGdrLibType;

namespace samplegen {

// The moment every time stamp of the sample holds (creation, page changes, the save).
TDateTime SampleMoment();

// An empty project on the settings in force; its default texts are the ones the symbols take.
std::unique_ptr<TDrawing> NewSampleDrawing();

// Draws the project's pages into ADrawing; the library types it places are copies of ASymbols
// (found by file name), which stay the caller's.
void DrawSampleProject(TDrawing& ADrawing,
                       const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols);

// The program's parts list template: one list page (A3, the title block as header) with the
// designation, quantity, article and description of one part a row.
void DrawPartsListTemplate(TDrawing& ADrawing,
                           const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols);
// A diagram page of the program's own templates: the page and project a new project of a first
// start gets, with the title block and the questions the block asks, unanswered. ATitle: the
// template's title, empty for the standard new project (whose title the user gives), which
// carries no template data.
void DrawDiagramPageTemplate(TDrawing& ADrawing,
                             const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols,
                             const QString& ATitle);
// The panel designer's template: a cover with the CE label, two ground-plane pages (A3 and A2),
// a component-function list page and a "HEAT" page, each with the title block.
void DrawPanelTemplate(TDrawing& ADrawing,
                       const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols,
                       const std::vector<std::unique_ptr<TGdrLibType>>& AKit);
// The project generator's template: one A3 page of a motor feeder whose names and motor data are
// variables of its variable list.
void DrawGeneratorTemplate(TDrawing& ADrawing,
                           const std::vector<std::unique_ptr<TGdrLibType>>& ASymbols);
// The rows of its page.
int PartsListTemplateRows();

} // namespace samplegen
