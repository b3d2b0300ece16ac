#include "cadfile/SelectAreaFiles.h"

#include "cadfile/IoCadFile.h"
#include "cadfile/ProjectFileIo.h"
#include "cadfile/RegisterCadFile.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/IoUserInterface.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/ApplicationData.h"
#include "model/Arcs.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFileInfo>

namespace {

bool ContactRefsOn(const TDrawing* ADrawing)
{
    return ADrawing && ADrawing->ContactRef() && ADrawing->ContactRef()->ContactRefOn();
}

// The reader's silent mode, put back at the end.
class TSilentScope {
public:
    explicit TSilentScope(bool ASilent) : FIo(ProgramCadFile())
    {
        if (FIo) {
            FSilent = FIo->SilentMode;
            FIo->SilentMode = ASilent;
        }
    }
    ~TSilentScope()
    {
        if (FIo)
            FIo->SilentMode = FSilent;
    }
    TSilentScope(const TSilentScope&) = delete;
    TSilentScope& operator=(const TSilentScope&) = delete;

private:
    TIoCadFile* FIo;
    bool FSilent = false;
};

// The objects of a copy of APage go into AArea; the copy's lists are dropped, not its objects.
void MoveCopyInto(const TDocPage& APage, TSelectArea& AArea)
{
    std::unique_ptr<TDocPage> Copy(APage.Copy());
    // The symbols' page becomes the area, as in a copy of an area.
    for (int I = 0; Copy->Symbols() && I < Copy->Symbols()->Count(); ++I) {
        TGdrSymbol* S = Copy->Symbols()->Symbol(I);
        S->SetPage(&AArea);
        AArea.InsertSymbol(S);
    }
    for (int I = 0; Copy->Lines() && I < Copy->Lines()->Count(); ++I)
        AArea.InsertLine(Copy->Lines()->Line(I));
    for (int I = 0; Copy->Texts() && I < Copy->Texts()->Count(); ++I)
        AArea.InsertText(static_cast<TGdrText*>(Copy->Texts()->GetItem(I)));
    if (Copy->DataFields() && Copy->DataFields()->Count() > 0 && !AArea.DataFields())
        AArea.SetDataFields(new TDataFields);
    for (int I = 0; Copy->DataFields() && I < Copy->DataFields()->Count(); ++I)
        AArea.InsertText(Copy->DataFields()->GetItem(I));
    for (int I = 0; Copy->Arcs() && I < Copy->Arcs()->Count(); ++I)
        AArea.InsertArc(Copy->Arcs()->Arc(I));
    for (int I = 0; Copy->Pictures() && I < Copy->Pictures()->Count(); ++I)
        AArea.InsertPicture(Copy->Pictures()->Items(I));
    for (int I = 0; Copy->Joins() && I < Copy->Joins()->Count(); ++I)
        AArea.InsertJoin(Copy->Joins()->Items(I));
    Copy->TDrawingObjects::Clear(false);
}

} // namespace

TRefPreTexts::TRefPreTexts()
{
    if (TDefsObject* D = Defs())
        FTexts = {D->SignalRefPreText(), D->SymbolRefPreText(), D->CrossRefPreText()};
}

TRefPreTexts::~TRefPreTexts()
{
    Restore();
}

void TRefPreTexts::Restore() const
{
    if (TDefsObject* D = Defs()) {
        D->SetSignalRefPreText(FTexts[0]);
        D->SetSymbolRefPreText(FTexts[1]);
        D->SetCrossRefPreText(FTexts[2]);
    }
}

std::unique_ptr<TDrawing> NewTemporaryProject(const TDocPage* AModel)
{
    TDefsObject* D = Defs();
    auto Project = std::make_unique<TDrawing>(
        D ? D->ProjectAskData() : nullptr, D ? D->LocalAskData() : nullptr,
        D ? D->SymbolAskData() : nullptr, D ? D->LineAskData() : nullptr, true, nullptr);
    TDocPage* First = nullptr;
    Project->NewPage(AModel ? AModel->SizeName()
                     : D    ? D->PageSizeName()
                            : String(),
                     AModel ? AModel->PageType()
                     : D    ? D->PageType()
                            : pt_Schematic,
                     AModel ? AModel->Scale()
                     : D    ? D->PageScale()
                            : 1.0,
                     D ? D->TextCorner() : 0, D ? D->Grid() : 5000, D ? D->ISOAngle() : 0, 1,
                     D ? D->PageReference() : nullptr, false, First);
    return Project;
}

std::unique_ptr<TSelectArea> PageAsSelectArea(TDrawing& ALoaded, TDrawing* ATarget)
{
    auto Area = std::make_unique<TSelectArea>();
    if (ALoaded.Pages()->Count() == 0)
        return Area;
    Area->SetSubHasTextLinks(ALoaded.MaxTextLinkId > 0);
    Area->SetTitle(ALoaded.Title());
    MoveCopyInto(*ALoaded.Pages()->Page(0), *Area);
    TDrawing* Target = ATarget;
    if (Area->Symbols()) {
        if (ContactRefsOn(&ALoaded)) {
            if (!Target || ContactRefsOn(Target))
                Area->Symbols()->ClearContactRefs();
            else
                Area->ReCreateRelayReference();
        } else if (ContactRefsOn(Target)) {
            Area->ReCreateRelayReference();
        }
    }
    if (Target && ProgramType() == 2)
        Area->SetSubNameFormat(ALoaded.NameFormat());
    if (Target) {
        if (Area->Symbols()) {
            Area->Symbols()->CheckAndInsertReferenceIDs(Target->ReferenceIDs());
            Area->Symbols()->CheckAndInsertLibTypes(Target->LibTypes(), nullptr);
        }
        if (Area->Lines())
            Area->Lines()->CheckAndInsertReferenceIDs(Target->ReferenceIDs());
    } else {
        Area->GetReferenceIDs(true);
    }
    return Area;
}

TLoadedArea LoadFileAsSelectArea(const String& AFileName, const TLoadAreaOptions& AOptions)
{
    TLoadedArea Result;
    const QFileInfo Info(AFileName);
    if (AOptions.SizeLimit > 0 && (!Info.isFile() || Info.size() > AOptions.SizeLimit))
        return Result;
    std::unique_ptr<TDrawing> Loaded = NewTemporaryProject();
    const TRefPreTexts PreTexts;
    const TSilentScope Silent(AOptions.Silent);
    TDocPage* Cur = Loaded->Pages()->Page(0);
    bool Ok = false;
    try {
        Ok = AOptions.Silent ? LoadProjectFileQuietly(AFileName, *Loaded, Cur)
                             : LoadProjectFile(AFileName, *Loaded, Cur);
    } catch (const std::exception& E) {
        LogMessage(
            QStringLiteral("%1 could not be read: %2").arg(AFileName, String::fromUtf8(E.what())));
    }
    if (!Ok || Loaded->Pages()->Count() == 0)
        return Result;
    TDocPage* Page = Loaded->Pages()->Page(0);
    const bool Several = Loaded->Pages()->Count() > 1;
    if (AOptions.WholeDrawing && (Several || Page->GetPageHeaders(1) || Page->GetPageHeaders(2))) {
        Result.Drawing = std::move(Loaded);
        return Result;
    }
    if (Several) {
        if (!AOptions.Silent)
            if (const auto& Box = IoUserInterface().MessageBox)
                Box(GetLanguageText(1927));
        return Result;
    }
    if (AOptions.RemoveBranches && Loaded->MountingMode())
        Loaded->RemoveBranches(nullptr, nullptr);
    std::unique_ptr<TSelectArea> Area = PageAsSelectArea(*Loaded, AOptions.Target);
    if (AOptions.BasePage)
        Area->SetSubDrawingPage(Page->Copy());
    const String TagSection = QStringLiteral("TagValues");
    const TApplicationData* Data = Page->ApplicationData();
    if (AOptions.TagValues && Data && Data->SectionExists(TagSection)) {
        TStringList Values;
        Data->ReadSection(TagSection, &Values);
        if (Values.Count() > 0) {
            auto* Own = new TApplicationData;
            TStringList Lines;
            Data->ReadSection(TagSection, &Lines);
            Own->WriteSection(TagSection, &Lines);
            const String Tag =
                Data->ReadString(QStringLiteral("ModelTag"), QStringLiteral("Tag"), String());
            if (!IsBlank(Tag))
                Own->WriteString(QStringLiteral("ModelTag"), QStringLiteral("Tag"), Tag);
            Area->SetApplicationData(Own);
        }
    }
    Result.Area = std::move(Area);
    Result.Drawing = std::move(Loaded);
    return Result;
}

bool SaveSelectAreaAsFile(const TSelectArea& AArea, const TDocPage& APage, const String& AFileName)
{
    std::unique_ptr<TDrawing> Project = NewTemporaryProject(&APage);
    Project->FileName = AFileName;
    TDocPage* Page = Project->Pages()->Page(0);
    std::unique_ptr<TSelectArea> Copy(AArea.Copy());
    // The designations go into the project's stores first: the copy's own set goes with it.
    Copy->CheckAndInsertReferenceIDs(Project->ReferenceIDs());
    if (Copy->Symbols())
        Copy->Symbols()->CheckAndInsertLibTypes(Project->LibTypes(), nullptr);
    Page->InsertArea(Copy.get(), nullptr);
    Copy->Clear(false);
    Page->ReCreateRelayReference();
    Project->UpdateReference(nullptr, true, Project.get(), 0, Page);
    Page->ClearObjGrps();
    String Name = AFileName;
    return SaveProjectFile(Name, *Project, Page, true);
}
