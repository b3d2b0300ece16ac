/*
 * One macro list numbers the commands, and that number links everything else: it indexes the
 * status words, the shortcut codes and the names, and it is the value written to the command-id
 * file. A status table and a shortcut table are plain arrays of 16-bit words of the same length,
 * which lets the exported library functions copy them to and from raw buffers. Shortcuts are
 * stored on disk under text keys, not numbers. Word 0 of a status table is no command but a set of
 * program-wide flags, so loops over commands start at 1.
 */
#pragma once
// The command table of the main program: command ids, their names and file keys, the status
// word bits and the standard program type's table; the shortcut file and the command-id file.
// Shared by the command-declaration library ORMID.so and the program's command control.

#include "platform/rtl/Types.h"

#include <array>
#include <cstdint>

// Every command id in order; the number is the index into every per-command table.
#define MRL_CMD_IDS(X)                                                                             \
    X(ci_Status)                                                                                   \
    X(ci_File)                                                                                     \
    X(ci_FileNew)                                                                                  \
    X(ci_FileOPen)                                                                                 \
    X(ci_FileClose)                                                                                \
    X(ci_FileSave)                                                                                 \
    X(ci_FileSaveAS)                                                                               \
    X(ci_FileSaveAll)                                                                              \
    X(ci_FileOpenUnit)                                                                             \
    X(ci_FileSaveUnitAs)                                                                           \
    X(ci_FileExportAsDWG)                                                                          \
    X(ci_FileExportAsDXF)                                                                          \
    X(ci_FileExportAsPDF)                                                                          \
    X(ci_FilePrintPage)                                                                            \
    X(ci_FilePrint)                                                                                \
    X(ci_FilePrintSetup)                                                                           \
    X(ci_FileSendTo)                                                                               \
    X(ci_FileModules)                                                                              \
    X(ci_FileExit)                                                                                 \
    X(ci_Edit)                                                                                     \
    X(ci_EditUndo)                                                                                 \
    X(ci_EditRedo)                                                                                 \
    X(ci_EditDraw)                                                                                 \
    X(ci_EditDelete)                                                                               \
    X(ci_EditCopy)                                                                                 \
    X(ci_EditCopyIdentical)                                                                        \
    X(ci_EditCopyToClipBoard)                                                                      \
    X(ci_EditPaste)                                                                                \
    X(ci_EditPasteSpecial)                                                                         \
    X(ci_EditCut)                                                                                  \
    X(ci_EditInsertChar)                                                                           \
    X(ci_EditMove)                                                                                 \
    X(ci_EditRotate)                                                                               \
    X(ci_EditVMirror)                                                                              \
    X(ci_EditHMirror)                                                                              \
    X(ci_EditPinSwop)                                                                              \
    X(ci_EditSwop)                                                                                 \
    X(ci_EditAlign)                                                                                \
    X(ci_EditSpace)                                                                                \
    X(ci_EditJoinSignal)                                                                           \
    X(ci_EditCableCore)                                                                            \
    X(ci_EditCableScreen)                                                                          \
    X(ci_EditInsertPoint)                                                                          \
    X(ci_EditFoldCorner)                                                                           \
    X(ci_EditArcToLine)                                                                            \
    X(ci_EditTrimLine)                                                                             \
    X(ci_EditWithArrow)                                                                            \
    X(ci_EditWithoutArrow)                                                                         \
    X(ci_EditWithIsolation)                                                                        \
    X(ci_EditWithoutIsolation)                                                                     \
    X(ci_EditSwitchFlowDirection)                                                                  \
    X(ci_EditWithWireNo)                                                                           \
    X(ci_EditWithOutWireNo)                                                                        \
    X(ci_EditScale)                                                                                \
    X(ci_EditLinkText)                                                                             \
    X(ci_EditVisible)                                                                              \
    X(ci_EditInvisible)                                                                            \
    X(ci_EditSelectAllPage)                                                                        \
    X(ci_EditSelectAllLay)                                                                         \
    X(ci_EditSelectAllHeight)                                                                      \
    X(ci_EditFind)                                                                                 \
    X(ci_EditFindAGain)                                                                            \
    X(ci_EditReplace)                                                                              \
    X(ci_EditGetData)                                                                              \
    X(ci_EditSetData)                                                                              \
    X(ci_EditData)                                                                                 \
    X(ci_EditIOData)                                                                               \
    X(ci_EditDataTags)                                                                             \
    X(ci_EditKeyBoard)                                                                             \
    X(ci_EditNext)                                                                                 \
    X(ci_EditPrev)                                                                                 \
    X(ci_View)                                                                                     \
    X(ci_ViewZoom)                                                                                 \
    X(ci_ViewZoomIn)                                                                               \
    X(ci_ViewZoomOut)                                                                              \
    X(ci_ViewZoomPrev)                                                                             \
    X(ci_ViewZoomAll)                                                                              \
    X(ci_ViewUserView)                                                                             \
    X(ci_ViewHome)                                                                                 \
    X(ci_ViewRedraw)                                                                               \
    X(ci_ViewFullView)                                                                             \
    X(ci_ViewNextPage)                                                                             \
    X(ci_ViewPrevPage)                                                                             \
    X(ci_ViewSelectPage)                                                                           \
    X(ci_ViewGotoPage)                                                                             \
    X(ci_ViewPrevSelectedPage)                                                                     \
    X(ci_ViewHistoryBack)                                                                          \
    X(ci_ViewHistoryForward)                                                                       \
    X(ci_ViewHistorySelect)                                                                        \
    X(ci_ViewGotoMechSymbol)                                                                       \
    X(ci_ViewGotoSchemaSymbol)                                                                     \
    X(ci_ViewGotoNextSymbol)                                                                       \
    X(ci_ViewGotoPrevSymbol)                                                                       \
    X(ci_ViewGotoSelectSymbol)                                                                     \
    X(ci_ViewScrollRight)                                                                          \
    X(ci_ViewScrollLeft)                                                                           \
    X(ci_ViewScrollUp)                                                                             \
    X(ci_ViewScrollDown)                                                                           \
    X(ci_ViewLay)                                                                                  \
    X(ci_ViewActivPickMenu)                                                                        \
    X(ci_ViewViewWindow)                                                                           \
    X(ci_ViewTreeWindow)                                                                           \
    X(ci_ViewPickMenu)                                                                             \
    X(ci_ViewPrevSelectedZoom)                                                                     \
    X(ci_ViewAvailWindow)                                                                          \
    X(ci_ViewShowTermRow)                                                                          \
    X(ci_ViewShowTexts)                                                                            \
    X(ci_ViewShowObjects)                                                                          \
    X(ci_ViewShowMarkers)                                                                          \
    X(ci_ViewPanning)                                                                              \
    X(ci_Insert)                                                                                   \
    X(ci_InsertPotential)                                                                          \
    X(ci_InsertPage)                                                                               \
    X(ci_InsertSubDrawing)                                                                         \
    X(ci_InsertProject)                                                                            \
    X(ci_InsertRefFrame)                                                                           \
    X(ci_InsertDataField)                                                                          \
    X(ci_InsertCloud)                                                                              \
    X(ci_InsertPicture)                                                                            \
    X(ci_InsertObject)                                                                             \
    X(ci_Functions)                                                                                \
    X(ci_FunctionsNormalSnap)                                                                      \
    X(ci_FunctionsSnapInObjects)                                                                   \
    X(ci_FunctionsMagnetic)                                                                        \
    X(ci_FunctionsCoordinats)                                                                      \
    X(ci_FunctionsDBMenu)                                                                          \
    X(ci_FunctionsDravoPipeClassDBMenu)                                                            \
    X(ci_FunctionsDBArticle)                                                                       \
    X(ci_FunctionsDBType)                                                                          \
    X(ci_FunctionsDBUpdate)                                                                        \
    X(ci_FunctionsDBInsert)                                                                        \
    X(ci_FunctionsInternalDB)                                                                      \
    X(ci_FunctionComponentWizard)                                                                  \
    X(ci_FunctionsLines)                                                                           \
    X(ci_FunctionsSymbols)                                                                         \
    X(ci_FunctionsTexts)                                                                           \
    X(ci_FunctionsArcs)                                                                            \
    X(ci_FunctionsAreas)                                                                           \
    X(ci_FunctionsReference)                                                                       \
    X(ci_FunctionsConnections)                                                                     \
    X(ci_FunctionsAutoChangeCmd)                                                                   \
    X(ci_FunctionsStraightLines)                                                                   \
    X(ci_FunctionsSlopingLines)                                                                    \
    X(ci_FunctionsCurvedLines)                                                                     \
    X(ci_FunctionsRectLines)                                                                       \
    X(ci_FunctionsArcLines)                                                                        \
    X(ci_FunctionsAngledLines)                                                                     \
    X(ci_FunctionsExtendLine)                                                                      \
    X(ci_FunctionsFillArea)                                                                        \
    X(ci_FunctionsElectricLines)                                                                   \
    X(ci_FunctionsMountingCorrect)                                                                 \
    X(ci_FunctionsJumperLink)                                                                      \
    X(ci_FunctionsWithArrow)                                                                       \
    X(ci_FunctionsWithIsolation)                                                                   \
    X(ci_FunctionsFillArc)                                                                         \
    X(ci_FunctionsTextdata)                                                                        \
    X(ci_FunctionsAutoName)                                                                        \
    X(ci_FunctionsCountUp)                                                                         \
    X(ci_FunctionsCountDown)                                                                       \
    X(ci_FunctionsSymbolOpt)                                                                       \
    X(ci_FunctionsSymbolMenu)                                                                      \
    X(ci_FunctionsSymbolGenerator)                                                                 \
    X(ci_FunctionsObjectViewer)                                                                    \
    X(ci_FunctionsEditFromProject)                                                                 \
    X(ci_FunctionsReplaceSymbol)                                                                   \
    X(ci_FunctionsCompGroup)                                                                       \
    X(ci_FunctionsAddToObjGrp)                                                                     \
    X(ci_FunctionsRemoveFromObjGrp)                                                                \
    X(ci_FunctionsSymbolsInObjGrp)                                                                 \
    X(ci_FunctionsLinesInObjGrp)                                                                   \
    X(ci_FunctionsArcsInObjGrp)                                                                    \
    X(ci_FunctionsTextsInObjGrp)                                                                   \
    X(ci_FunctionsPicturesInObjGrp)                                                                \
    X(ci_FunctionsSelectObjGrp)                                                                    \
    X(ci_FunctionsEditObjGrp)                                                                      \
    X(ci_FunctionsShowObjGrps)                                                                     \
    X(ci_FunctionsShowAvail)                                                                       \
    X(ci_FunctionsShowAvailAgain)                                                                  \
    X(ci_FunctionsSelectComp)                                                                      \
    X(ci_FunctionsSelectName)                                                                      \
    X(ci_FunctionsPlaceMecAccessory)                                                               \
    X(ci_FunctionsPlaceElAccessory)                                                                \
    X(ci_FunctionsShowArticles)                                                                    \
    X(ci_FunctionsShowElectrical)                                                                  \
    X(ci_FunctionsShowJumperLinks)                                                                 \
    X(ci_FunctionsShowSignal)                                                                      \
    X(ci_FunctionsShowNet)                                                                         \
    X(ci_FunctionsHiLightNet)                                                                      \
    X(ci_FunctionsWireNumbers)                                                                     \
    X(ci_FunctionsQuillan)                                                                         \
    X(ci_FunctionsMecLoad)                                                                         \
    X(ci_FunctionsPowerLoad)                                                                       \
    X(ci_FunctionsPlaceAvail)                                                                      \
    X(ci_FunctionsDravoPlaceFromPipeClass)                                                         \
    X(ci_FunctionsDesignCheck)                                                                     \
    X(ci_FunctionsUpdateRef)                                                                       \
    X(ci_FunctionsMeasurement)                                                                     \
    X(ci_FunctionsSetPagesTime)                                                                    \
    X(ci_FunctionsExchangeArtFields)                                                               \
    X(ci_FunctionsReCreateReference)                                                               \
    X(ci_FunctionsCheckNamePreChar)                                                                \
    X(ci_FunctionsForceCurrentPathNames)                                                           \
    X(ci_FunctionsSetPageNormal)                                                                   \
    X(ci_FunctionsGetAutoComTexts)                                                                 \
    X(ci_FunctionsApproveArt)                                                                      \
    X(ci_FunctionsWriteCmdIdsFile)                                                                 \
    X(ci_FunctionsConvertToBranch)                                                                 \
    X(ci_FunctionsDotToBranch)                                                                     \
    X(ci_FunctionsBranchToDot)                                                                     \
    X(ci_FunctionsPLCrefToPLC)                                                                     \
    X(ci_FunctionsPLCToPLCref)                                                                     \
    X(ci_FunctionsUnrefCablesInv)                                                                  \
    X(ci_FunctionsUnrefSignalsInv)                                                                 \
    X(ci_FunctionsIsometric)                                                                       \
    X(ci_FunctionsISOorigo)                                                                        \
    X(ci_FunctionsCentrate)                                                                        \
    X(ci_FunctionsOrigoDir)                                                                        \
    X(ci_FunctionsOrigoPos)                                                                        \
    X(ci_Lists)                                                                                    \
    X(ci_ListsUpdateIndex)                                                                         \
    X(ci_ListsUpdateUnit)                                                                          \
    X(ci_ListsUpdatePartList)                                                                      \
    X(ci_ListsUpdateCompList)                                                                      \
    X(ci_ListsUpdateTermList)                                                                      \
    X(ci_ListsUpdateCableList)                                                                     \
    X(ci_ListsUpdatePLCList)                                                                       \
    X(ci_ListsUpdateAll)                                                                           \
    X(ci_ListsPartToFile)                                                                          \
    X(ci_ListsCompListToFile)                                                                      \
    X(ci_ListsTermListToFile)                                                                      \
    X(ci_ListsCableListToFile)                                                                     \
    X(ci_ListsConnListToFile)                                                                      \
    X(ci_ListsConnectionsToFile)                                                                   \
    X(ci_ListsWireNumbersToFile)                                                                   \
    X(ci_ListsPLCListToFile)                                                                       \
    X(ci_ListsPLCListImport)                                                                       \
    X(ci_ListsSetup)                                                                               \
    X(ci_ListsUpdateList)                                                                          \
    X(ci_ListsWriteNetList)                                                                        \
    X(ci_ListsReadNetList)                                                                         \
    X(ci_ListsNetListOpt)                                                                          \
    X(ci_ListsResetNetList)                                                                        \
    X(ci_ListsCreateNetList)                                                                       \
    X(ci_ListsNetListCheck)                                                                        \
    X(ci_ListsPCBLoad)                                                                             \
    X(ci_ListsLDCompListFile)                                                                      \
    X(ci_ListsLDGrdPlCompList)                                                                     \
    X(ci_ListsLDDiaPlCompList)                                                                     \
    X(ci_ListsLoadPartList)                                                                        \
    X(ci_Options)                                                                                  \
    X(ci_OptionsOptions)                                                                           \
    X(ci_OptionsProjectData)                                                                       \
    X(ci_OptionsPageData)                                                                          \
    X(ci_OptionsDisplay)                                                                           \
    X(ci_OptionsLibrary)                                                                           \
    X(ci_OptionsPage)                                                                              \
    X(ci_OptionsTools)                                                                             \
    X(ci_OptionsDataBase)                                                                          \
    X(ci_OptionsSystem)                                                                            \
    X(ci_OptionsTexts)                                                                             \
    X(ci_OptionsPageRemarks)                                                                       \
    X(ci_OptionsBasicSettings)                                                                     \
    X(ci_OptionsSpecialSettings)                                                                   \
    X(ci_OptionsShortCuts)                                                                         \
    X(ci_OptionsProjectReferences)                                                                 \
    X(ci_Router)                                                                                   \
    X(ci_RouterActive)                                                                             \
    X(ci_RouterOnlyNotConnected)                                                                   \
    X(ci_RouterOnlyIfAll)                                                                          \
    X(ci_RouterClosestOnly)                                                                        \
    X(ci_RouterHorizontal)                                                                         \
    X(ci_RouterLeft)                                                                               \
    X(ci_RouterRight)                                                                              \
    X(ci_RouterVertical)                                                                           \
    X(ci_RouterUp)                                                                                 \
    X(ci_RouterDown)                                                                               \
    X(ci_RouterAngled)                                                                             \
    X(ci_RouterStraightHorizontal)                                                                 \
    X(ci_RouterStraightVertical)                                                                   \
    X(ci_RouterUpLeft)                                                                             \
    X(ci_RouterDownLeft)                                                                           \
    X(ci_RouterDownRight)                                                                          \
    X(ci_RouterUpRight)                                                                            \
    X(ci_RouterInversOrder)                                                                        \
    X(ci_RouterSkipLine)                                                                           \
    X(ci_RouterRoute)                                                                              \
    X(ci_PLC)                                                                                      \
    X(ci_PLCTransferPLCAdresses)                                                                   \
    X(ci_PLCReaddressReferenceSymbols)                                                             \
    X(ci_PLCDefinePLCIOStatustypes)                                                                \
    X(ci_PLCListPLCIOSymbols)                                                                      \
    X(ci_PLCListPLCReferenceSymbols)                                                               \
    X(ci_Tools)

// The numbers leave the program: GetCmds copies status words out by position, and WriteCmdIdsFile
// writes the id itself. Inserting, removing or moving an entry therefore changes what a given
// number means to whoever reads them. Shortcut files are keyed by text, but order matters there
// too, since a file in the writer's layout is read in a single pass with rising ids; if two
// commands changed places, a file written before would lose the one that now comes too early. The
// enum is unscoped, so an id converts to an array index without a cast.
enum TCmdIDs : uint16_t {
// Turns each list entry into an enumerator followed by a comma, so X(ci_File) becomes "ci_File,".
// The comma left after the last entry is allowed in an enum. CmdDecl.cpp passes the same list a
// macro that makes a string of each name instead, which is how names and numbers stay in step
// without a second list. The macro is undefined right after its use, so it does not reach the
// files that include this header.
#define MRL_CMD_ENUM(name) name,
    // No entry has a value of its own, so ci_Status is 0 and each following one is one higher:
    // ci_File is 1, ci_FileNew 2, ci_Edit 19 and ci_Tools 292. Two neighbouring pairs need care
    // because their file keys are exchanged against their names: ci_FunctionsWithArrow (152) with
    // ci_FunctionsWithIsolation (153), and ci_ListsResetNetList (241) with ci_ListsCreateNetList
    // (242). In a command-id file, the line "ListsCreateNetList=241,0" thus belongs to
    // ci_ListsResetNetList.
    MRL_CMD_IDS(MRL_CMD_ENUM)
#undef MRL_CMD_ENUM
};

// The count is taken from the last entry, 292 + 1 = 293, so ci_Tools has to stay last. It is both
// the length of the per-command arrays and the exclusive upper bound of the loops. With entry 0
// set apart for ci_Status, 292 ids are left for commands and headings. The exported functions get
// bare pointers without a length and copy exactly this many 16-bit words, so a caller's buffer
// must hold at least 293 words, or 586 bytes.
constexpr int CmdIdCount = int(ci_Tools) + 1;
// Stops the build when the list grows or shrinks, because the length is part of the agreement with
// callers of the exported functions, whose buffers are sized on their side. One entry added before
// ci_Tools makes the count 294 and fails here. An entry added after ci_Tools leaves the count at
// 293 and passes, but then the name array in CmdDecl.cpp has one initialiser too many and does not
// compile. Two entries that change places are noticed by neither check.
static_assert(CmdIdCount == 293);

using TCmdStatus = std::array<uint16_t, CmdIdCount>;
// The class library's shortcut code: virtual key in the low byte, 0x2000 Shift, 0x4000 Ctrl,
// 0x8000 Alt; 0 is none.
using TShortCut = uint16_t;
using TCmdShortCuts = std::array<TShortCut, CmdIdCount>;

// Bits of a command's status word (ids 1 to 292).
constexpr uint16_t cs_Available = 0x0001;
// In both status tables this bit is set on exactly the commands that also carry cs_BtnUsed, so the
// two appear together as 0x0006. The value is the same as ps_MDIAppl, which is no conflict as long
// as word 0 is kept apart: the standard table has 0x0002 there, and a loop that tested command
// bits from index 0 would take ci_Status for a command with this bit.
constexpr uint16_t cs_BtnAvailable = 0x0002;
// The command words of the tables differ by this bit and cs_BtnAvailable: ci_FileNew has 0x0040 +
// 0x0010 + 0x0004 + 0x0002 + 0x0001 = 0x0057, while ci_FileClose has only 0x0051. The net-list
// commands of program types 2 and 3 get 0x0051 as well, so they come without the button bits. In
// word 0 the same value is ps_Viewer.
constexpr uint16_t cs_BtnUsed = 0x0004;
// A bit separate from cs_Visible and not part of cs_Active, so a test against cs_Active does not
// see it. The tables built in CmdDecl.cpp leave it clear: their command words are 0, 0x0051,
// 0x0057 or, for headings, 0x8051. In word 0 the same value is ps_KeepSplash.
constexpr uint16_t cs_PrgVisible = 0x0008;
// One of the two halves of cs_Active, which is 0x0010 + 0x0040 = 0x0050. To ask whether a command
// is active, compare the masked word with the whole mask, as in (word & cs_Active) == cs_Active. A
// plain test for non-zero also passes when just one of the two is set: 0x0011 & 0x0050 gives
// 0x0010, which is not zero although cs_Enabled is missing.
constexpr uint16_t cs_Visible = 0x0010;
// Lies between the two bits of cs_Active without belonging to it: 0x0020 & 0x0050 is 0. Setting or
// clearing it therefore leaves the outcome of a cs_Active test as it was. Like cs_PrgVisible it is
// clear in the words the tables start with, so 0x0051 with this bit added becomes 0x0071.
constexpr uint16_t cs_PrgEnabled = 0x0020;
// Clearing this bit is not the same as taking a command out of a program type. The tables mark a
// command that is not part of the type with a word of 0, and WriteCmdIdsFile leaves out only such
// words and headings. A command that merely loses this bit goes from 0x0051 to 0x0011, which is
// not 0, so it still gets its line in the command-id file.
constexpr uint16_t cs_Enabled = 0x0040;
// Independent of the bits around it: added to an ordinary command it turns 0x0051 into 0x00D1, and
// cs_Active still tests the same. As with any other bit, setting it on a word that was 0 makes the
// word non-zero, and WriteCmdIdsFile would then list a command the program type does not have.
constexpr uint16_t cs_MsgControl = 0x0080;
// The code of a shortcut is not kept in the status word but in the separate TCmdShortCuts array
// under the same id. The shortcut file does not look at this bit in either direction:
// WriteShortCutFile goes by the code alone and writes every one that is not 0, and
// ReadShortCutFile receives no status table. A change of this bit therefore neither adds a line to
// that file nor removes one.
constexpr uint16_t cs_UseShortCut = 0x0100;
// Marks the entries that head a group, ten in the standard table: ci_File, ci_Edit, ci_View,
// ci_Insert, ci_Functions, ci_Lists, ci_Options, ci_Router, ci_PLC and ci_Tools. Their word is
// 0x8000 + 0x0051 = 0x8051. This is the top bit of the 16, so the words must be handled as
// unsigned; read as a signed 16-bit number, 0x8051 would be -32687. WriteCmdIdsFile skips entries
// with this bit, but WriteShortCutFile does not, so a heading with a shortcut code gets its line
// there.
constexpr uint16_t cs_Heading = 0x8000;
// Active is Visible and Enabled together.
constexpr uint16_t cs_Active = cs_Visible | cs_Enabled;

// Program-wide flags in the status word of ci_Status.
constexpr uint16_t ps_MDIAppl = 0x0002;
// Meaningful in word 0 only; in the word of a command the same value is cs_BtnUsed.
// MakeStandardStatus assigns ps_MDIAppl alone to word 0, and the table for types 2 and 3 is copied
// from that one, so both start with 0x0002 and without this flag. Combined with ps_MDIAppl it
// gives 0x0006, which in a command's word would be the two button bits.
constexpr uint16_t ps_Viewer = 0x0004;
// Shares its value with cs_PrgVisible, so here too the index decides which meaning applies. All
// three program flags together make 0x0002 + 0x0004 + 0x0008 = 0x000E. None of them affects the
// files: the writers begin at id 1, and ci_Status has an empty key. GetCmds does pass them on, as
// the first word of the caller's buffer.
constexpr uint16_t ps_KeepSplash = 0x0008;

// The version both files carry in their second line.
inline constexpr char16_t CmdFileVersion[] = u"42";

// "ci_FileNew" for ci_FileNew; empty out of range.
String CmdIdName(int id);
// The id of an id name ("ci_FileNew", exact case), -1 when none.
int CmdIdByName(const String& name);
// The key a command is written under in files: the id name without "ci_", with the historic
// spellings files rely on; empty for ci_Status and out of range.
const String& CmdKey(int id);

// The standard program type's status table (word 0 included).
const TCmdStatus& StandardCmdStatus();
// The Lists menu's net-list commands: write, read, options, reset, create, check, PCB load.
inline constexpr TCmdIDs NetListCommands[] = {
    ci_ListsWriteNetList,  ci_ListsReadNetList,  ci_ListsNetListOpt, ci_ListsResetNetList,
    ci_ListsCreateNetList, ci_ListsNetListCheck, ci_ListsPCBLoad};
// The status table of a program type's command library: the standard table for 0; for the
// net program types 2 and 3 the same with the net-list commands available; nullptr for the
// types that have no library of their own.
const TCmdStatus* ProgramTypeCmdStatus(int programType);

// Writes the shortcut file: "[ShortCuts]", the version line, then key=code for every id whose
// shortcut is not 0; UTF-16LE with its mark, CR LF, through a temporary file. False when it
// could not be written.
bool WriteShortCutFile(const TCmdShortCuts& shortCuts, const String& fileName);

// Reads the shortcut file into shortCuts (entry 0 untouched, keys missing from the file keep
// their value) and answers the loaded flag. A file in the writer's layout is read in id order;
// any other layout is read key by key and rewritten in the writer's layout. A missing or
// unreadable file, and one in which no line names a command, is not loaded: shortCuts and the
// file stay as they were.
bool ReadShortCutFile(TCmdShortCuts& shortCuts, const String& fileName);

// Writes the command-id file of a status table: "[CmdIDs]", the version line, then key=id,0 for
// every command whose word is not 0 and no heading. False when it could not be written.
bool WriteCmdIdsFile(const TCmdStatus& status, const String& fileName);
