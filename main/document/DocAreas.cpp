// Areas inserted into a page (sub-drawings, pastes, automation) and the sub-drawing templates a
// page remembers per tag group: "[DataTemplates]", "[ModelTag]" and "[TagValues%d]".

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "foundation/DataTags.h"
#include "foundation/LogMessages.h"
#include "model/ApplicationData.h"
#include "model/Arcs.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QFileInfo>

#include <functional>
#include <limits>
#include <memory>

namespace {

// Moves the contents of an area onto a page and keeps the page's sections about the sub-drawings
// placed there. InsertArea empties the area's lists into the page one after another and ends with
// RecordTemplate, which stores file, article, link and tag data under keys ending in the section
// number. Other methods read these keys back to count articles, find free or recorded numbers and
// erase sets that are no longer used. RemoveRedundantLines works on the area alone and drops
// stretches that would lie on lines the page already has.
const String DataTemplatesSection = QStringLiteral("[DataTemplates]");

} // namespace

// Counts the recorded articles equal to ASubArticle over the pages, ignoring case. An article
// recorded under two section numbers counts twice, so "DBart1=X7" and "DBart4=x7" give 2 for "X7".
int TDocPages::CountSubDrawings(const String& ASubArticle) const
{
    int N = 0;
    TStringList Lines;
    for (int I = 0; I < Count(); ++I) {
        const TApplicationData* Data = Page(I)->ApplicationData();
        Lines.Clear();
        if (!Data || !Data->SectionLines(DataTemplatesSection, &Lines))
            continue;
        for (int L = 0; L < Lines.Count(); ++L) {
            const String& Line = Lines.Strings(L);
            const int Eq = Line.indexOf(u'=');
            if (Eq >= 0 && Line.left(Eq).trimmed().startsWith(QStringLiteral("DBart")) &&
                Line.mid(Eq + 1).compare(ASubArticle, Qt::CaseInsensitive) == 0)
                ++N;
        }
    }
    return N;
}

namespace {

const String ModelTagSection = QStringLiteral("[ModelTag]");

String Numbered(const char* AKey, Integer ANo)
{
    return QString::fromLatin1(AKey) + QString::number(ANo);
}

// Moves every entry of AFrom into the page in list order. Each object leaves the area before it
// enters the page and goes back when that fails, so every object stays in exactly one list; the
// emptied places are packed away in any case.
template <class TList> void MoveEntries(TList* AFrom, const std::function<void(TObject*)>& AInsert)
{
    struct TPack {
        TList* L;
        ~TPack() { L->Pack(); }
    } Pack{AFrom};
    // Indexes stay valid during the loop because a moved entry leaves a nil place and the list is
    // packed only at the end.
    for (int I = 0; I < AFrom->Count(); ++I) {
        TObject* O = AFrom->Items(I);
        if (!O)
            continue;
        AFrom->SetItems(I, nullptr);
        try {
            AInsert(O);
        } catch (...) {
            AFrom->SetItems(I, O);
            throw;
        }
    }
}

// A model list never frees what leaves it.
void MoveModelList(TKvnObjectList* AFrom, const std::function<void(TObject*)>& AInsert)
{
    if (AFrom)
        MoveEntries(AFrom, AInsert);
}

// An owning list of the library lets go of its entries while they move.
void MoveOwningList(rtl::TObjectList* AFrom, const std::function<void(TObject*)>& AInsert)
{
    if (!AFrom)
        return;
    struct TRestore {
        rtl::TObjectList* L;
        bool Owns;
        ~TRestore() { L->SetOwnsObjects(Owns); }
    } Restore{AFrom, AFrom->OwnsObjects()};
    // Setting a place to nil in an owning list could free the object being moved. Restore is
    // destroyed after MoveEntries has packed the list, so the packing also runs without ownership.
    AFrom->SetOwnsObjects(false);
    MoveEntries(AFrom, AInsert);
}

} // namespace

// Hands the area's objects over to the page and leaves the area's lists empty; the area itself is
// not freed here. The section record is written last, once the objects are on the page.
void TDocPage::InsertArea(TSelectArea* AArea, TDrawControl* MyDrawCtrl)
{
    if (!AArea)
        return;
    MoveModelList(AArea->Symbols(), [&](TObject* O) {
        auto* S = static_cast<TGdrSymbol*>(O);
        InsertSymbol(S);
        if (!MyDrawCtrl)
            return;
        T3DLongPoint P = S->Position();
        TSnap Snap;
        TSymbolHitData* Hit = nullptr;
        S->XPlace(MyDrawCtrl, false, Symbols(), Lines(), Joins(), nullptr, nullptr, P, d_XY,
                  S->Lay(), Snap, false, false, Hit, false);
        // XPlace may hand back a hit object through this pointer, which is then freed here;
        // deleting nil does nothing.
        delete Hit;
    });
    MoveModelList(AArea->Lines(), [&](TObject* O) { InsertLine(static_cast<TGdrLine*>(O)); });
    MoveModelList(AArea->Texts(), [&](TObject* O) {
        auto* T = static_cast<TGdrText*>(O);
        // A page holds free texts among its texts: a symbol's or pin's text that came along
        // becomes one (it stays where the steps that record the area point at it).
        if (T->TextType() != tt_FreeText && T->TextType() != tt_DataField) {
            LogMessage(QStringLiteral("A text of type %1 (\"%2\") was placed as a free text")
                           .arg(int(T->TextType()))
                           .arg(T->TheText()));
            T->SetTextType(tt_FreeText);
        }
        InsertText(T);
    });
    if (AArea->DataFields() && AArea->DataFields()->Count() > 0 && !DataFields())
        SetDataFields(new TDataFields);
    MoveModelList(AArea->DataFields(), [&](TObject* O) { InsertText(static_cast<TGdrText*>(O)); });
    MoveModelList(AArea->Arcs(), [&](TObject* O) { InsertArc(static_cast<TArc*>(O)); });
    MoveOwningList(AArea->Pictures(), [&](TObject* O) { InsertPicture(static_cast<TExtObj*>(O)); });
    MoveOwningList(AArea->Joins(), [&](TObject* O) { InsertJoin(static_cast<TJoin*>(O)); });
    MoveModelList(AArea->Connections(),
                  [&](TObject* O) { InsertConnection(static_cast<TConnection*>(O)); });
    RecordTemplate(*AArea);
}

// Writes what the page remembers of a sub-drawing under the area's section number. Number 3 and
// the file "lib/pump.v2.sub" give "Sec3=pump.v2", as only the last suffix is cut. Without a
// positive number or with a blank file name nothing is recorded.
void TDocPage::RecordTemplate(const TSelectArea& AArea)
{
    const Integer N = AArea.SubSecNo();
    if (N <= 0 || AArea.SubDrawing().trimmed().isEmpty())
        return;
    TApplicationData& Data = *ApplicationData();
    Data.WriteString(DataTemplatesSection, Numbered("Sec", N),
                     QFileInfo(AArea.SubDrawing()).completeBaseName());
    if (!AArea.SubDrawingArticle().trimmed().isEmpty()) {
        Data.WriteString(DataTemplatesSection, Numbered("DBart", N), AArea.SubDrawingArticle());
        Data.WriteInteger(DataTemplatesSection, Numbered("SecLink", N), AArea.SecLinkNo());
    }
    const TApplicationData* Own = AArea.ApplicationData();
    if (!Own)
        return;
    int TagNo = 0;
    const String Tag = Own->ReadString(ModelTagSection, QStringLiteral("Tag"), String());
    if (Own->SectionExists(ModelTagSection) && GetDataTagNo(Tag, TagNo))
        Data.WriteString(ModelTagSection, Numbered("Tag", N), Tag);
    const std::unique_ptr<TStringList> Values(AArea.GetDataTagValues(0));
    if (Values) {
        Data.WriteString(ModelTagSection, Numbered("Val", N), AArea.SubModelTagVal());
        SetDataTagValues(N, Values.get());
    }
}

// Returns the smallest positive number that no symbol, text or line uses and no template entry
// holds. With 1 and 2 in use and 4 recorded the answer is 3.
Integer TDocPage::NextFreeDataTagGrp() const
{
    TDataTagGroups Used;
    if (Symbols())
        Symbols()->GetUsedDataTagGrp(Used);
    if (Texts())
        Texts()->GetUsedDataTagGrp(Used);
    if (Lines())
        Lines()->GetUsedDataTagGrp(Used);
    // Recorded numbers count as taken even when no object carries them, or a new area would
    // overwrite their entries.
    TDataTagGroups Recorded;
    for (const Integer N : RecordedSections())
        Recorded.insert(N);
    Integer N = 1;
    while (N < std::numeric_limits<Integer>::max() && (Used.count(N) > 0 || Recorded.count(N) > 0))
        ++N;
    return N;
}

// Erases the entries RecordTemplate can write for one number, in the template, tag and value
// sections. The page must have application data.
void TDocPage::RemoveSubDrawingSection(Integer SecNo)
{
    TApplicationData& Data = *ApplicationData();
    for (const char* Key : {"Sec", "DBart", "SecLink"})
        Data.EraseKey(DataTemplatesSection, Numbered(Key, SecNo));
    for (const char* Key : {"Tag", "Val"})
        Data.EraseKey(ModelTagSection, Numbered(Key, SecNo));
    Data.EraseSection(QStringLiteral("[TagValues%1]").arg(SecNo));
}

// Reads the numbers from the "Sec" keys in the order of the lines, so "Sec12=pump" yields 12. A
// page without data or without the section gives an empty list.
std::vector<Integer> TDocPage::RecordedSections() const
{
    std::vector<Integer> R;
    TStringList Keys;
    if (!ApplicationData() || !ApplicationData()->SectionLines(DataTemplatesSection, &Keys))
        return R;
    for (int I = 0; I < Keys.Count(); ++I) {
        String Line = Keys.Strings(I).trimmed();
        if (!Line.startsWith(QStringLiteral("Sec")))
            continue;
        if (const int Eq = Line.indexOf(u'='); Eq >= 0)
            Line.truncate(Eq);
        if (Line.size() <= 3)
            continue;
        // "SecLink" and "DBart" keys are no numbers here.
        bool Ok = false;
        const Integer N = Line.mid(3).toInt(&Ok);
        if (Ok)
            R.push_back(N);
    }
    return R;
}

// RecordedSections returns a list of its own, so erasing keys does not disturb the loop.
void TDocPage::RemoveUnUsedSubDrawingSections()
{
    for (const Integer N : RecordedSections())
        if (!SubDrawingSectionFound(N))
            RemoveSubDrawingSection(N);
}

// Finds a section number by its link number: with "SecLink4=17" the link 17 gives 4. The first
// matching line wins, and -1 means there is none.
Integer TDocPage::GetSecNo(Integer ALinkNo) const
{
    TStringList Keys;
    if (!ApplicationData() || !ApplicationData()->SectionLines(DataTemplatesSection, &Keys))
        return -1;
    for (int I = 0; I < Keys.Count(); ++I) {
        const String Line = Keys.Strings(I).trimmed();
        const int Eq = Line.indexOf(u'=');
        if (!Line.startsWith(QStringLiteral("SecLink")) || Eq < 0)
            continue;
        bool Ok = false;
        // toInt gives 0 for text that is no number, so Ok is tested as well, or link 0 would match
        // such a line.
        if (Line.mid(Eq + 1).trimmed().toInt(&Ok) != ALinkNo || !Ok)
            continue;
        const Integer N = Line.mid(7, Eq - 7).trimmed().toInt(&Ok);
        if (Ok)
            return N;
    }
    return -1;
}

void TDocPage::ClearDataTemplateSection()
{
    if (ApplicationData())
        ApplicationData()->EraseSection(DataTemplatesSection);
}

// Drops area stretches that would lie on a line of the page and tells whether any went. A stretch
// counts when both its points lie on the same segment of one page line on its layer, unless that
// line is of type ot_RefFrame. The rest of a longer line stays in the area.
bool TDocPage::RemoveRedundantLines(TSelectArea* AArea)
{
    TLines* Own = Lines();
    TLines* Area = AArea ? AArea->Lines() : nullptr;
    if (!Own || Own->Count() == 0 || !Area || Area->Count() == 0)
        return false;
    TJoins* Joins = AArea->Joins();
    const auto LeaveJoin = [&](TJoinPoint* P) {
        if (!P || !P->JointTo())
            return;
        if (Joins)
            Joins->RemoveFromJoin(P, true);
        else {
            P->JointTo()->Remove(P);
            P->SetJointTo(nullptr);
        }
    };
    // Every point leaves its group before the stretch is freed, so no group keeps a freed point.
    const auto DisposeStretch = [&](TGdrLine* L) {
        for (int I = 0; I < L->Count(); ++I)
            LeaveJoin(L->Point(I));
        Area->Dispose(L);
    };
    bool Removed = false;
    // Counts down so that a line leaving the list does not shift those still to be visited.
    for (int I = Area->Count() - 1; I >= 0; --I) {
        TGdrLine* L = Area->Line(I);
        if (!L)
            continue;
        for (int K = 0; K + 1 < L->Count(); ++K) {
            TJoinPoint* P = L->Point(K);
            TJoinPoint* Q = L->Point(K + 1);
            const TGdrLine* On = Own->LineAtPos(P->Position(), L->Lay());
            if (!On || On->LineObjectType() == ot_RefFrame ||
                Own->LineAtPos(Q->Position(), L->Lay()) != On)
                continue;
            // Being on the same line is not enough: on a line through (0,0), (100,0) and (100,80)
            // both (50,0) and (100,40) lie on it, yet the straight stretch between them does not.
            const int Seg = On->PosInLineSegment(P->Position());
            if (Seg < 0 || Seg != On->PosInLineSegment(Q->Position()))
                continue;
            Removed = true;
            if (L->Count() == 2) {
                DisposeStretch(L);
                break;
            }
            // Cuts the stretch out of a longer line. For points A B C D and the stretch B to C,
            // the split at B leaves A B in L, and the split at C leaves B C in Part and C D in
            // Rest.
            TGdrLine* Part = L;
            if (K > 0)
                Part = Area->SplitLine(L, P, nullptr);
            if (Part && Part->Count() > 2) {
                // The rest of the line keeps the group the cut point was in.
                TJoinPoint* Cut = Part->Point(1);
                TJoin* Group = Cut->JointTo();
                TGdrLine* Rest = Area->SplitLine(Part, Cut, nullptr);
                if (Group && Rest) {
                    // Cut gives up its group before the stretch is disposed of, so LeaveJoin finds
                    // no group there and the rest of the line stays connected.
                    Group->Remove(Cut);
                    Cut->SetJointTo(nullptr);
                    Group->ConnectPoint(Rest->FirstPoint());
                }
            }
            if (Part)
                DisposeStretch(Part);
            // L may be freed or shortened by now, so the search in it must stop.
            break;
        }
    }
    return Removed;
}
