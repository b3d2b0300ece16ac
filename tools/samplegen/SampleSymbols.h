#pragma once

// The symbol library the project ships (data/Symbols): contacts, coils, push buttons, breakers,
// fuses, motor, overload relay, terminals, lamp, potential, PLC points, a few cabinet layout
// footprints and the title block, drawn after IEC 60617 in this system's units (1/1000 mm,
// texts in 0.1 mm) on a 2.5 mm grid. Every type carries what placing needs: its symbol type, a
// name text with the designation's prefix, pins with their names, and a title.

#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

class TDefTexts;
class TGdrLibType;

namespace samplegen {

// The library's types in file order, each named by its file name (no folder).
std::vector<std::unique_ptr<TGdrLibType>> MakeSampleSymbols(const TDefTexts& ADefaults);
// The end symbol of a potential's rail, "SGSIGNAL.SYM": a file of the program folder (the symbol
// folder of a first start), where the potentials command's default finds it.
std::unique_ptr<TGdrLibType> MakeRailEndSymbol(const TDefTexts& ADefaults);
// The mounting mode's wire branch, "BranchFig.sym" (`st_Branch`, three pins): a file of the
// program folder, where the branch commands load it.
std::unique_ptr<TGdrLibType> MakeBranchSymbol(const TDefTexts& ADefaults);
// A cable ("IEC_W.SYM", `st_Cable`), a file of the library that the sample project does not use.
std::unique_ptr<TGdrLibType> MakeCableSymbol(const TDefTexts& ADefaults);
// The component wizard's pictures of a jumper (a state per number of links), a wire and a wire
// tray: "CW_JUMPER.SYM", "CW_Wire.SYM", "CW_WireTray.SYM", files of the program folder.
std::vector<std::unique_ptr<TGdrLibType>> MakeWizardPreviewSymbols(const TDefTexts& ADefaults);
// The single-line diagram's symbols of the library ("SLD_QF.SYM", "SLD_FUSE.SYM", ...), drawn
// vertically with a pin above and below (a motor has one).
std::vector<std::unique_ptr<TGdrLibType>> MakeSingleLineLibrarySymbols(const TDefTexts& ADefaults);
// The program folder's "SLDDummy.SYM" (placeholder, two pins) and "SLDShowPhase.SYM" (the phase
// marker, not electrical).
std::vector<std::unique_ptr<TGdrLibType>> MakeSingleLineProgramSymbols(const TDefTexts& ADefaults);

// The symbol documentation's page headers of the library, files the sample project does not
// use: "A3GLIMMAR.SYM", the frame's title strip of a documentation page, and "A4GLIMMARL.SYM",
// the heading of its symbol list page. Neither has a data field, so placing one asks nothing.
std::vector<std::unique_ptr<TGdrLibType>>
MakeDocumentationHeaderSymbols(const TDefTexts& ADefaults);
// The panel designer's kit (Tessaro/Symbols): its default module symbols "KvnTsr_<width>.SYM"
// from half a module to six, the residual-current devices and the two enclosures the kit's
// database names, the supply symbol and the CE label with its fields.
std::vector<std::unique_ptr<TGdrLibType>> MakePanelKitSymbols(const TDefTexts& ADefaults);

// Pole spacing of the multi-pole symbols and the distance of a vertical symbol's pins from its
// origin (both on the grid), so pages can draw wires to them.
constexpr Integer PoleSpacing = 10000;
constexpr Integer PinReach = 5000;

} // namespace samplegen
