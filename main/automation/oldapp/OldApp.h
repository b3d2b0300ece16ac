/*
 * Declares TApp, which implements the flat IApp interface, and the functions that make and drop
 * its bus instance. Calls arrive through the S_ methods, which name projects, pages and drawing
 * objects by plain numbers and hand results back as return values or reference parameters.
 * Lifetime takes a second path: TApp's IUnknown methods go to the controller if there is one,
 * otherwise to FInner, which keeps the object's own count and deletes the TApp at zero. A
 * controller must therefore hold the object through InnerUnknown; a reference taken on the IApp
 * pointer would count on the controller itself.
 */
#pragma once
// The old flat application interface IApp: one project at a time (the current project), pages by
// index, drawing objects by handle. In process it is aggregated by the Application object (one
// lifetime with it); the bus serves one stand-alone object at "/App". Every member works on the
// module state of OldAppState.h, which all IApp objects of the process share.

#include "automation/AutoObject.h"
#include "libraries/automation/abi/KvnOleSvServer.h"

namespace kvn {

// A forward declaration is enough, as the header handles just a pointer; OldApp.cpp needs the full
// type to call DefaultInterface.
class TApplication;

// The overrides tie the S_ methods to the interface: a changed name, parameter type or order of
// types fails to compile. Odd spellings such as S_PinSwop and S_GetInsertionProints therefore have
// to stay as long as the interface has them. Parameter names are free, so a swap of two parameters
// of the same type is not caught.
class TApp final : public TKvnWrapper<srv::IApp> {
public:
    // AController: the aggregating Application, nullptr for a stand-alone object.
    explicit TApp(TApplication* AController);
    // Runs when TInner::Release brings the count to zero. Deleting the object directly would leave
    // holders of the inner IUnknown with a dangling pointer.
    ~TApp() override;

    // The object's own IUnknown (the one its controller holds); a new object has no reference.
    IUnknownK* InnerUnknown() { return &FInner; }

    String ClassName() const override { return QStringLiteral("TApp"); }
    // The handle is fixed at 0 and the deleted mark at false, with SetDeleted ignored: this object
    // cannot be marked deleted, its life ends through the reference count.
    std::uint32_t Handle() const override { return 0; }
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}
    // Failures carry the program title as their source.
    QString ErrorSource() const override;

    // When aggregated, a reference obtained here counts on the controller, so a client that holds
    // nothing but IApp keeps the Application object alive too.
    HResult KVN_CALL QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override;
    std::uint32_t KVN_CALL AddRef() noexcept override;
    std::uint32_t KVN_CALL Release() noexcept override;

    // The title comes first and the file name second; both are strings, so a swapped call
    // compiles.
    int32_t S_CreateProject(const QString& AProjectTitle, const QString& AFileName) override;
    int32_t S_OpenProject(const QString& AFilename) override;
    void S_CloseProject(int32_t ProjectNo, bool SavedCheck) override;
    void S_SaveWorkFile(int32_t AProjectNo, const QString& AFilename) override;
    // Reading fills two variants, Defs and Data. S_SetProjectData takes Data alone and so cannot
    // carry changed Defs back.
    void S_GetProjectData(QVariant& Defs, QVariant& Data) override;
    void S_SetProjectData(const QVariant& Data) override;
    int32_t S_OpenSymbol(const QString& AFilename) override;
    void S_UpdateList(int32_t AListType) override;
    // The list calls come in families of create, free, count and get. No list handle is passed and
    // TApp has no field for a list: it lives in the shared module state between the calls, so
    // clients using the same family work on the same list.
    void S_CreateNetList(int32_t AListType, int32_t ALayer) override;
    void S_FreeNetList() override;
    int32_t S_GetNetListCount() override;
    void S_GetNetList(int32_t NetIndex, QVariant& AList) override;
    void S_CreateDynCableList(int32_t ALayer) override;
    void S_FreeDynCableList() override;
    int32_t S_GetDynCableListCount() override;
    void S_GetDynCableList(int32_t ListIndex, QVariant& AList) override;
    void S_NewPage(int32_t APageNo) override;
    void S_SetPageFunction(int32_t APageNo, int32_t AFunction) override;
    // The four corners are outputs in the order X1, Y1, X2, Y2, the same as in S_GetSymbolBox;
    // S_GetSelectionArea orders its limits differently.
    void S_GetPageBox(int32_t APageNo, int32_t& X1, int32_t& Y1, int32_t& X2, int32_t& Y2) override;
    int32_t S_GetPageCount() override;
    // The layer comes last here, behind the coordinates, while S_PlaceLine and S_PlacePolyLine
    // take it right after the page.
    int32_t S_PlaceSymbol(const QString& ALoopSymbol, int32_t APageNo, int32_t AX, int32_t AY,
                          int32_t AZ, int32_t ALayer) override;
    int32_t S_GetSymbolCount(int32_t APageNo) override;
    // Turns an index on a page into the handle the symbol calls expect. To walk a page, take
    // S_GetSymbolCount, fetch a handle per index and pass it on together with the same page
    // number. Index and handle are both int32_t, so mixing them up is not caught.
    int32_t S_GetSymbolHandle(int32_t APageNo, int32_t SymbolIndex) override;
    void S_RemoveSymbol(int32_t APageNo, int32_t ASymbolHandle) override;
    // The four texts stand in the same order as in S_GetSymbolText, so values read there can be
    // changed one at a time and passed back position by position.
    void S_SetSymbolText(int32_t APageNo, int32_t ASymbolHandle, const QString& AName,
                         const QString& ATypeText, const QString& AArticle,
                         const QString& AFunctionText) override;
    void S_SetSymbolType(int32_t APageNo, int32_t SymbolHandle, int32_t AType) override;
    // The type comes back through AType and the bool is a separate result. Reading the return
    // value as the type would compile, since bool converts to an integer.
    bool S_GetSymbolType(int32_t APageNo, int32_t SymbolHandle, int32_t& AType) override;
    void S_GetSymbolText(int32_t APageNo, int32_t ASymbolHandle, QString& AName, QString& ATypeText,
                         QString& AArticle, QString& AFunctionText) override;
    // ABoxType is an input even though the four numbers behind it are outputs.
    void S_GetSymbolBox(int32_t APageNo, int32_t ASymbolHandle, int32_t ABoxType, int32_t& X1,
                        int32_t& Y1, int32_t& X2, int32_t& Y2) override;
    // Two page numbers are passed: APageNo goes with the handle, NewPage with the coordinates. AX,
    // AY, AZ and ALayer follow the order of S_GetSymbolPos, so a position read there can be reused
    // here.
    void S_MoveSymbol(int32_t APageNo, int32_t ASymbolHandle, int32_t NewPage, int32_t AX,
                      int32_t AY, int32_t AZ, int32_t ALayer) override;
    void S_GetSymbolPos(int32_t APageNo, int32_t ASymbolHandle, int32_t& AX, int32_t& AY,
                        int32_t& AZ, int32_t& ALayer) override;
    // A connection has no handle of its own in this interface: page, symbol handle and connection
    // index together address it, here and in the other connection calls.
    void S_GetSymbolConnectionPosRel(int32_t APageNo, int32_t ASymbolHandle, int32_t AConnIndex,
                                     int32_t& AX, int32_t& AY, int32_t& AZ) override;
    void S_GetSymbolConnectionIOstatus(int32_t APageNo, int32_t ASymbolHandle, int32_t AConnIndex,
                                       int32_t& AStatus) override;
    // Page and layer come first, then start and end. S_PlaceLine(1, 2, 0, 0, 0, 100, 0, 0) means
    // page 1, layer 2, from (0, 0, 0) to (100, 0, 0). With eight int32_t in a row the compiler
    // cannot notice a wrong order.
    int32_t S_PlaceLine(int32_t APageNo, int32_t Lay, int32_t StartX, int32_t StartY,
                        int32_t StartZ, int32_t EndX, int32_t EndY, int32_t EndZ) override;
    int32_t S_PlacePolyLine(int32_t APageNo, int32_t ALayer, const QVariant& AList) override;
    int32_t S_GetLineCount(int32_t APageNo) override;
    int32_t S_GetLineHandle(int32_t APageNo, int32_t LineIndex) override;
    // Takes neither a page nor a line handle, so it cannot be aimed at one existing line.
    void S_SetLineOptions(int32_t Color, int32_t Style, int32_t Width) override;
    void S_UpdateDrawing() override;
    void S_Reserved(int32_t first, int32_t second, QVariant& Value) override;
    int32_t S_PlaceDynamicCable(int32_t APageNo, int32_t ALayer, int32_t Direction,
                                const QVariant& AList) override;
    int32_t S_GetSymbolConnectionCount(int32_t APageNo, int32_t ASymbolHandle) override;
    void S_CreateJoins(int32_t APageNo) override;
    int32_t S_GetSymbolDataFieldCount(int32_t APageNo, int32_t ASymbolHandle) override;
    void S_GetSymbolDataField(int32_t APageNo, int32_t ASymbolHandle, int32_t FieldIndex,
                              QString& AName, QString& AText) override;
    // The setter takes a text but no name: S_GetSymbolDataField reports the name of a field, and
    // this call cannot change it.
    void S_SetSymbolDataField(int32_t APageNo, int32_t ASymbolHandle, int32_t FieldIndex,
                              const QString& AText) override;
    // Four strings in a row, in the same order as in S_GetSymbolConnectionText; keep the two in
    // step when either is edited.
    void S_SetSymbolConnectionText(int32_t APageNo, int32_t ASymbolHandle, int32_t ConnectionIndex,
                                   const QString& Name, const QString& FunctionText,
                                   const QString& LabelText, const QString& Description) override;
    void S_GetSymbolConnectionText(int32_t APageNo, int32_t ASymbolHandle, int32_t ConnectionIndex,
                                   QString& Name, QString& FunctionText, QString& LabelText,
                                   QString& Description) override;
    bool S_PlaceHeader(int32_t APageNo, const QString& HeaderFilename) override;
    int32_t S_PlaceDynamicSymbol(const QString& ASymbolFilename, int32_t APageNo, int32_t AX,
                                 int32_t AY, int32_t AZ, int32_t ALayer,
                                 const QVariant& AList) override;
    void S_GetSymbolFileName(int32_t APageNo, int32_t SymbolHandle, QString& AFilename) override;
    void S_GetSymbolTitle(int32_t APageNo, int32_t SymbolHandle, QString& ATitle) override;
    // The last eight numbers, from AWidth to AAngle, have the same order in the calls that set the
    // look of a text, including S_SetTextData and the two for connection texts. ABold and AVisible
    // are int32_t here, not bool, so the signature does not limit them to two values.
    void S_SetSymbolNameData(int32_t APageNo, int32_t SymbolHandle, int32_t AWidth, int32_t AHeight,
                             int32_t AOrigin, int32_t AOutLine, int32_t AColor, int32_t ABold,
                             int32_t AVisible, int32_t AAngle) override;
    // Look and position are set by separate calls. The name, type, article and function texts of a
    // symbol have such a pair each.
    void S_SetSymbolNamePos(int32_t APageNo, int32_t SymbolHandle, int32_t X, int32_t Y,
                            int32_t Z) override;
    void S_SetSymbolTypeTextData(int32_t APageNo, int32_t SymbolHandle, int32_t AWidth,
                                 int32_t AHeight, int32_t AOrigin, int32_t AOutLine, int32_t AColor,
                                 int32_t ABold, int32_t AVisible, int32_t AAngle) override;
    void S_SetSymbolTypeTextPos(int32_t APageNo, int32_t SymbolHandle, int32_t X, int32_t Y,
                                int32_t Z) override;
    void S_SetSymbolArticleData(int32_t APageNo, int32_t SymbolHandle, int32_t AWidth,
                                int32_t AHeight, int32_t AOrigin, int32_t AOutLine, int32_t AColor,
                                int32_t ABold, int32_t AVisible, int32_t AAngle) override;
    void S_SetSymbolArticlePos(int32_t APageNo, int32_t SymbolHandle, int32_t X, int32_t Y,
                               int32_t Z) override;
    void S_SetSymbolFunctionData(int32_t APageNo, int32_t SymbolHandle, int32_t AWidth,
                                 int32_t AHeight, int32_t AOrigin, int32_t AOutLine, int32_t AColor,
                                 int32_t ABold, int32_t AVisible, int32_t AAngle) override;
    void S_SetSymbolFunctionPos(int32_t APageNo, int32_t SymbolHandle, int32_t X, int32_t Y,
                                int32_t Z) override;
    void S_GetPageHeaders(QVariant& Headers) override;
    void S_GetSymbolFileNames(QVariant& FileNames) override;
    // Needs no page and no placed text, so a client can measure a text before it calls
    // S_PlaceText.
    void S_GetTextWidth(int32_t ACharWidth, const QString& AText, int32_t& ATextWidth) override;
    // WinHandle and CmdID are plain numbers: the client names a window and a command instead of
    // passing a callback interface.
    int32_t S_AddSpeedButton(const QString& ABarName, const QString& AHint,
                             const QString& Caption_BMP, int32_t WinHandle, int32_t CmdID) override;
    int32_t S_AddMenuItem(const QString& AMenuName, const QString& ACaption, int32_t WinHandle,
                          int32_t CmdID) override;
    bool S_RemoveCmdItem(int32_t AItem) override;
    // Visibility and enabling are passed together, AVisible first. Both are bool, so a swapped
    // call compiles.
    bool S_EnableCmdItem(int32_t AItem, bool AVisible, bool AEnabled) override;
    void S_CreateTermList() override;
    void S_FreeTermList() override;
    int32_t S_GetTermListCount() override;
    void S_GetTermList(int32_t ListIndex, QVariant& AList) override;
    void S_BringToFront() override;
    int32_t S_GetProgramState() override;
    // The name comes back through AMenuName, apart from the returned number. S_AddMenuItem and
    // S_InsertMenuItem address a menu by such a string, not by a number.
    int32_t S_AddMenu(const QString& AOwnerMenu, const QString& ACaption,
                      QString& AMenuName) override;
    void S_SetPageReference(int32_t APageNo, int32_t AFlags) override;
    void S_SetSymbolConnTextsVisible(int32_t APageNo, int32_t ASymbolHandle, int32_t ATexts,
                                     int32_t AVisible) override;
    // The text stands first and the page second, then the coordinates and last the layer, as in
    // S_PlaceSymbol.
    int32_t S_PlaceText(const QString& AText, int32_t Page, int32_t X, int32_t Y, int32_t Z,
                        int32_t ALayer) override;
    void S_SetLayVisible(int32_t ALayer, int32_t AVisible) override;
    void S_SymbolMenu(const QString& ALibrary) override;
    // Takes no argument, and this class declares no call that takes the request back.
    void S_DontShutDownOnRelease() override;
    void S_GetProgramVersion(QString& Value) override;
    QString S_GetProgramEnv(const QString& EnvField) override;
    void S_UpdateMenus() override;
    void S_RotateSymbol(int32_t APageNo, int32_t SymbolHandle, int32_t Angle) override;
    void S_SetProjectTextsVisible(int32_t ATexts, int32_t AVisible) override;
    void S_TransferLibType(int32_t SrcProjectNo, int32_t DstProjectNo,
                           const QString& AFilename) override;
    int32_t S_GetActiveProjectHandle() override;
    // The calls below that activate, show, enable or attach a message to a function take a number,
    // not a name. A client looks the number up here first and passes it as AID.
    int32_t S_GetFunctionID(const QString& FunctionName) override;
    void S_FunctionActivate(int32_t AID, bool Activate) override;
    void S_FunctionVisible(int32_t AID, bool Visible) override;
    void S_FunctionEnable(int32_t AID, bool Enable) override;
    void S_SetFunctionMsg(int32_t AID, int32_t WinHandle, int32_t Msg) override;
    void S_GetProjectName(QString& AFileName) override;
    int32_t S_GetActiveProject() override;
    void S_MoveLay(int32_t APageNo, int32_t ALayer, int32_t NewLayer) override;
    void S_RemoveLay(int32_t APageNo, int32_t ALayer) override;
    void S_SendOnTerminate(int32_t WinHandle, int32_t Msg) override;
    void S_CancelSaveCheck(bool Cancel) override;
    // One call both locks and unlocks, depending on Lock.
    void S_LockUserInterface(int32_t Happ, bool Lock) override;
    void S_SetTextData(int32_t APageNo, int32_t TextHandle, int32_t AWidth, int32_t AHeight,
                       int32_t AOrigin, int32_t AOutLine, int32_t AColor, int32_t ABold,
                       int32_t AVisible, int32_t AAngle) override;
    void S_SetListOptions(int32_t AListType, int32_t APageNo, int32_t PrimSort, int32_t SecSort,
                          int32_t Options) override;
    void S_GetApplicationData(QVariant& Data) override;
    void S_SetApplicationData(const QVariant& Data) override;
    void S_GetProjectTitle(QString& ATitle) override;
    int32_t S_GetMainWindowHandle() override;
    // Searches by name, with a page type in place of a page number, and returns its finds in one
    // variant.
    void S_NameGetSymbolHandles(int32_t APageType, int32_t AObjectType, const QString& AName,
                                QVariant& Handles) override;
    void S_SetSymbolConnPinNameData(int32_t APageNo, int32_t ASymbolHandle,
                                    int32_t AConnectionIndex, int32_t AWidth, int32_t AHeight,
                                    int32_t AOrigin, int32_t AOutLine, int32_t AColor,
                                    int32_t ABold, int32_t AVisible, int32_t AAngle) override;
    void S_JoinParkedLines(int32_t PageNo) override;
    // The scale is a double because a factor such as 0.5 cannot be held in the int32_t used for
    // coordinates.
    void S_SetSymbolScale(int32_t PageNo, int32_t SymbolHandle, double AScale) override;
    void S_RemovePage(int32_t APageNo) override;
    void S_GetAreas(int32_t APageNo, int32_t ALayer, int32_t APenIndex, int32_t AMode,
                    QVariant& AList) override;
    // Unlike S_PlaceSymbol and S_PlaceText this takes no layer; the last two numbers are the size.
    int32_t S_PlacePicture(const QString& AFilename, int32_t Page, int32_t X, int32_t Y, int32_t Z,
                           int32_t Width, int32_t Height) override;
    void S_RemovePicture(int32_t PageNo, int32_t PictureHandle) override;
    int32_t S_GetPictureCount(int32_t PageNo) override;
    // Pictures are counted and indexed apart from symbols, lines and texts, so the index must come
    // from the range S_GetPictureCount gives for the same page.
    int32_t S_GetPictureHandle(int32_t PageNo, int32_t PictureIndex) override;
    void S_GetHeaderFileName(int32_t PageNo, QString& AFilename) override;
    void S_GetPageParms(int32_t PageNo, int32_t& ASize, int32_t& AType, int32_t& AFunction,
                        double& AScale) override;
    // Hands the fields over together in variants, which spares a bus client one call and reply per
    // field compared with S_GetSymbolDataField.
    bool S_GetSymbolDataFields(int32_t APageNo, int32_t ASymbolHandle, QVariant& Fields,
                               QVariant& Data) override;
    bool S_SetSymbolDataFields(int32_t APageNo, int32_t ASymbolHandle,
                               const QVariant& Data) override;
    // StartPage and EndPage are strings, unlike the int32_t page index used by the page calls, so
    // an index must not be converted to text and passed here.
    bool S_CreateCableList(int32_t SortIndex, int32_t Lay, const QString& StartPage,
                           const QString& EndPage, int32_t Options) override;
    void S_FreeCableList() override;
    int32_t S_GetCableListCount() override;
    void S_GetCableList(int32_t ListIndex, QVariant& AList) override;
    void S_GetTermListData(int32_t ListIndex, int32_t DataType, int32_t& Symbol,
                           int32_t& Connection) override;
    void S_GetCableListData(int32_t ListIndex, int32_t DataType, int32_t& Symbol,
                            int32_t& Connection) override;
    void S_ActivateExtPopup(int32_t WinHandle, int32_t Msg) override;
    void S_ShowPopupMenu(bool ExtMenu) override;
    void S_GetSelectionStatus(int32_t& AStatus) override;
    void S_GetSelection(int32_t AType, QVariant& AList) override;
    void S_SetPageTitle(int32_t PageNo, const QString& ATitle) override;
    void S_ShowPickMenu(bool ShowIt) override;
    void S_GetPopupMenuPos(bool InPixels, int32_t& X, int32_t& Y) override;
    void S_SetPageExclIndexList(int32_t PageNo, bool Excl) override;
    void S_SetElectricalLines(bool Electr) override;
    int32_t S_GetCurrentPageIndex() override;
    void S_SetPageType(int32_t APageNo, int32_t AType) override;
    void S_ClearSelection() override;
    void S_CreateNet(int32_t PageNo, int32_t ASymbolHandle, int32_t ConnectionIndex) override;
    // Both horizontal limits come before the vertical ones, unlike the X1, Y1, X2, Y2 of
    // S_GetPageBox. The four are int32_t references, so passing them in the other order compiles
    // and mixes up the limits.
    void S_GetSelectionArea(int32_t& Left, int32_t& Right, int32_t& Bottom, int32_t& Top,
                            bool& AreaSelect) override;
    // The Comp and Part lists have create, free and count calls but, unlike the net and cable
    // lists, no get call that returns an entry in a variant.
    void S_CreateCompList() override;
    void S_FreeCompList() override;
    int32_t S_GetCompListCount() override;
    void S_CreatePartList() override;
    void S_FreePartList() override;
    int32_t S_GetPartListCount() override;
    QString S_GetDataField(const QString& AName, int32_t ADataNo, int32_t ADataStatus,
                           int32_t AIndex) override;
    void S_ConnectSymbol(int32_t PageNo, int32_t ASymbolHandle) override;
    int32_t S_PlaceCableWire(int32_t PageNo, int32_t CableHandle, bool DownRight, int32_t AX,
                             int32_t AY, int32_t AZ) override;
    void S_RemoveLine(int32_t APageNo, int32_t ALineHandle) override;
    int32_t S_GetLinePointCount(int32_t APageNo, int32_t ALineHandle) override;
    // PointIndex counts within one line, so its range comes from S_GetLinePointCount for the same
    // page and line handle.
    int32_t S_GetLinePointJoinIndex(int32_t APageNo, int32_t ALineHandle,
                                    int32_t PointIndex) override;
    int32_t S_GetSymbolConnectionJoinIndex(int32_t APageNo, int32_t ASymbolHandle,
                                           int32_t AConnectionIndex) override;
    void S_ChangeLay(int32_t Layer) override;
    // Returns nothing, so the call itself cannot report which button was pressed. S_CloseMsg takes
    // no argument and so cannot name one message among several.
    void S_ShowMsg(const QString& AMsg, const QString& BtnText, int32_t AType, int32_t WinHandle,
                   int32_t WinMsg) override;
    void S_CloseMsg() override;
    // The parameters are those of S_AddMenuItem with the position AIndex put before WinHandle.
    int32_t S_InsertMenuItem(const QString& AMenuName, const QString& ACaption, int32_t AIndex,
                             int32_t WinHandle, int32_t CmdID) override;
    bool S_GetSymbolConnectionJoined(int32_t APageNo, int32_t ASymbolHandle,
                                     int32_t AConnectionIndex) override;
    // The first three numbers after AStatus are the starting connection, the last three the one
    // found. A page comes back as well, because a handle is used together with its page number.
    void S_FindFirstNetInputOutput(int32_t AStatus, int32_t PageNo, int32_t SymbolHandle,
                                   int32_t ConnectionIndex, int32_t& PgNo, int32_t& SymHandle,
                                   int32_t& ConIndex) override;
    void S_FindFirstNetSymbolType(int32_t AType, int32_t PageNo, int32_t SymbolHandle,
                                  int32_t ConnectionIndex, int32_t& PgNo, int32_t& SymHandle,
                                  int32_t& ConIndex) override;
    bool S_DataBaseMenu(const QString& Articles, QString& AArticle, QString& AType,
                        QString& AFunction) override;
    void S_SendOnSelection(int32_t WinHandle, int32_t Msg) override;
    bool S_HighLightNet(int32_t PageNo, int32_t SymbolHandle, int32_t ConnectionIndex,
                        int32_t AColor) override;
    bool S_HighLightSymbol(int32_t PageNo, int32_t SymbolHandle, int32_t AColor) override;
    bool S_FileNotSaved(int32_t PageNo) override;
    // A double, so that fractional quantities such as 2.5 can be given.
    bool S_SetSymbolQuantity(int32_t PageNo, int32_t SymbolHandle, double Quantity) override;
    // ATextIndex chooses one text of the connection; the eight numbers behind it are ordered as in
    // S_SetSymbolNameData.
    bool S_SetSymbolConnTextData(int32_t APageNo, int32_t ASymbolHandle, int32_t AConnectionIndex,
                                 int32_t ATextIndex, int32_t AWidth, int32_t AHeight,
                                 int32_t AOrigin, int32_t AOutLine, int32_t AColor, int32_t ABold,
                                 int32_t AVisible, int32_t AAngle) override;
    bool S_GetNetListExt(int32_t NetIndex, int32_t Flags, QVariant& AList) override;
    // Source stands before destination, first for the projects, then for the pages; the handle
    // belongs to the source, the rest to the destination. S_CopySymbol(1, 2, 3, 4, 57, 100, 200,
    // 0, 1) takes symbol 57 on page 3 of project 1 to page 4 of project 2, at (100, 200, 0) on
    // layer 1.
    int32_t S_CopySymbol(int32_t SrcProjectNo, int32_t DstProjectNo, int32_t SrcPageNo,
                         int32_t DstPageNo, int32_t SrcSymbolHandle, int32_t AX, int32_t AY,
                         int32_t AZ, int32_t ALayer) override;
    bool S_PinSwop(int32_t PageNo, int32_t SymbolHandle, int32_t Connection1Index,
                   int32_t Connection2Index) override;
    bool S_CopyPage(int32_t SrcProjectNo, int32_t DstProjectNo, int32_t SrcPageNo,
                    int32_t DstPageNo) override;
    // Has the same parameters as S_CopyPage, so exchanging the two names by mistake still
    // compiles.
    bool S_CopyEmptyPage(int32_t SrcProjectNo, int32_t DstProjectNo, int32_t SrcPageNo,
                         int32_t DstPageNo) override;
    bool S_SetOleProject(int32_t ProjectNo) override;
    bool S_InsertProject(int32_t PageNo, const QString& AFilename, const QString& APageNumber,
                         int32_t Options) override;
    // PageNo is the index that finds the page, ANumber the text it bears: the page at index 3 may
    // be numbered "12A". The two must not be used for one another.
    bool S_SetPageNumber(int32_t PageNo, const QString& ANumber) override;
    bool S_GetPageNumber(int32_t PageNo, QString& ANumber) override;
    bool S_SetPageTagData(int32_t PageNo, int32_t AGroupNo, const QVariant& AList) override;
    bool S_GetPageTagData(int32_t PageNo, int32_t AGroupNo, QVariant& AList) override;
    bool S_GetPageTagNames(int32_t PageNo, int32_t AGroupNo, QVariant& AList) override;
    bool S_CreatePageTags(int32_t PageNo) override;
    int32_t S_GetInsertionProints(int32_t PageNo, int32_t MinDist, int32_t& X1, int32_t& Y1,
                                  int32_t& Z1, int32_t& X2, int32_t& Y2, int32_t& Z2) override;
    // S_PlaceSubDrawing takes no file name, so the drawing has to be loaded here first and kept in
    // the shared state until S_ReleaseSubDrawing.
    bool S_LoadSubDrawing(const QString& AFilename) override;
    bool S_ReleaseSubDrawing() override;
    bool S_PlaceSubDrawing(int32_t PageNo, int32_t X, int32_t Y, int32_t Z, int32_t Layer,
                           int32_t TagGroup, int32_t Options) override;
    // Works like S_GetProjectData for one page: two variants come back, and S_SetPageData accepts
    // just the second.
    bool S_GetPageData(int32_t PageNo, QVariant& Defs, QVariant& Data) override;
    bool S_SetPageData(int32_t PageNo, const QVariant& Data) override;
    bool S_MirrorSymbol(int32_t APageNo, int32_t SymbolHandle, bool Vertical,
                        bool FromCurDir) override;
    int32_t S_OpenProjectTemplate(const QString& AFilename) override;
    int32_t S_GetTextCount(int32_t APageNo) override;
    // Free texts have indexes and handles of their own; a handle from here belongs in S_GetText,
    // S_SetText and S_SetTextData, not in the symbol calls.
    int32_t S_GetTextHandle(int32_t APageNo, int32_t TextIndex) override;
    bool S_GetText(int32_t APageNo, int32_t ATextHandle, QString& AStr) override;
    bool S_SetText(int32_t APageNo, int32_t ATextHandle, const QString& AStr) override;
    bool S_CreateConnList(int32_t ListType, int32_t Layer) override;
    bool S_FreeConnList() override;
    int32_t S_GetConnListCount() override;
    bool S_GetConnList(int32_t ConnIndex, int32_t Flags, QVariant& AList) override;
    void S_SendOnProject(int32_t WinHandle, int32_t Msg) override;
    int32_t S_SetCursor(int32_t ACursor) override;
    // The section calls move a whole section in one variant, the string calls a single value named
    // by section and ident.
    bool S_ApplicationDataReadSection(int32_t PageNo, const QString& ASection,
                                      QVariant& Data) override;
    bool S_ApplicationDataReadString(int32_t PageNo, const QString& ASection, const QString& AIdent,
                                     const QString& ADefault, QString& AValue) override;
    bool S_ApplicationDataWriteSection(int32_t PageNo, const QString& ASection,
                                       const QVariant& Data) override;
    bool S_ApplicationDataWriteString(int32_t PageNo, const QString& ASection,
                                      const QString& AIdent, const QString& AValue) override;
    bool S_GetReferenceID(int32_t APageNo, int32_t ASymbolHandle, QString& AFunction,
                          QString& ALocation, QString& AName, QString& ASubName) override;
    // The four parts follow the order of S_GetReferenceID, so a client can read them, change one
    // and write the set back.
    bool S_SetReferenceID(int32_t APageNo, int32_t ASymbolHandle, const QString& AFunction,
                          const QString& ALocation, const QString& AName,
                          const QString& ASubName) override;
    bool S_CreateReferenceID(int32_t AType, const QString& AID, const QString& ADiscr) override;
    bool S_UpdateProjectFromDB(int32_t APage, int32_t SymbolHandle) override;
    bool S_GetSymbolCompGroup(int32_t PageNo, int32_t SymbolHandle, int32_t& AGroupNo,
                              int32_t& APosNo) override;
    // Takes a name and neither page nor symbol, so a field is not created for one chosen symbol.
    bool S_CreateSymbolDataField(const QString& AName) override;
    bool S_GetPageUsedDataFields(int32_t AType, int32_t PageNo, QVariant& Fields) override;
    int32_t S_PlaceCableScreen(int32_t PageNo, int32_t CableHandle) override;
    bool S_GetPageTemplateNames(int32_t PageNo, QVariant& AList) override;
    bool S_GetSymbolStates(int32_t PageNo, int32_t SymbolHandle, QVariant& States) override;
    bool S_SetSymbolState(int32_t PageNo, int32_t SymbolHandle, int32_t AState) override;
    bool S_GetSymbolState(int32_t PageNo, int32_t SymbolHandle, int32_t& AState) override;
    bool S_PrintProject(int32_t Reserved) override;
    bool S_LoadMechPageCompList(int32_t PageNo) override;
    void S_SendOnDesignSymbol(int32_t WinHandle, int32_t Msg) override;
    bool S_SortCreatedList(int32_t AListType, int32_t APrimSort, int32_t ASecSort) override;
    // The handle needs ObjectType beside it because a bare number does not tell which kind of
    // object it belongs to.
    bool S_SetObjectVisible(int32_t PageNo, int32_t ObjectType, int32_t ObjectHandle,
                            bool Visible) override;
    bool S_SetProjectTitle(const QString& ATitle) override;
    bool S_SetSymbolConnectionpolygon(int32_t APageNo, int32_t ASymbolHandle, int32_t AConnIndex,
                                      int32_t AShape, int32_t ABorderColor, int32_t AFillColor,
                                      const QVariant& ACoors, int32_t AOptions) override;
    bool S_EXCreateCompList(const QString& ParamStr) override;
    bool S_EXCreatePartList(const QString& ParamStr) override;
    // The counterpart of S_ApplicationDataReadString for one symbol, with the handle added behind
    // the page. For symbols there are string calls but no section calls.
    bool S_SymbolApplicationDataReadString(int32_t APageNo, int32_t ASymbolHandle,
                                           const QString& ASection, const QString& AIdent,
                                           const QString& ADefault, QString& AValue) override;
    bool S_SymbolApplicationDataWriteString(int32_t APageNo, int32_t ASymbolHandle,
                                            const QString& ASection, const QString& AIdent,
                                            const QString& AValue) override;
    // Three input strings stand side by side: the field to search, the value to look for and the
    // field whose content is wanted. A swap compiles, so check the order at the call.
    bool S_GetDatabaseValue(const QString& ASearchField, const QString& ASearchValue,
                            const QString& AReturnField, QString& AValue) override;

private:
    // The IUnknown that owns the object's life. Being a member, it goes away together with the
    // TApp that its Release deletes, so nothing may touch it after the count has reached zero.
    struct TInner final : IUnknownK {
        // Set in the TApp constructor; QueryInterface and Release depend on it, so it must be in
        // place before the inner object is handed out.
        TApp* Outer = nullptr;
        // Starts at 0: the first holder brings it to 1, and its Release back to 0 deletes the
        // object. The count is a plain integer, so calls from several threads must not overlap.
        std::uint32_t Count = 0;
        HResult KVN_CALL QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override;
        std::uint32_t KVN_CALL AddRef() noexcept override { return ++Count; }
        std::uint32_t KVN_CALL Release() noexcept override;
    };

    // A counted reference would form a cycle in which controller and TApp keep each other alive.
    // Null marks a stand-alone object and sends the IUnknown calls to FInner.
    IUnknownK* FController = nullptr; // not held: the controller holds this object
    TInner FInner;
};

// The stand-alone IApp the bus serves at "/App" (made on first use, released by
// ReleaseBusOldApp).
KvnPtr<IUnknownK> BusOldApp();
// The main window shows the clients' messages (ShowMsg) one by one.
void RegisterOldAppClientMessages();
// Drops the reference kept for the bus; the object itself lives on while others still hold it.
void ReleaseBusOldApp();

} // namespace kvn
