#include "database/library/core/DBSearch.h"

#include "database/library/core/DBDataset.h"

namespace {

Qt::CaseSensitivity Sensitivity(bool CaseCheck)
{
    return CaseCheck ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

} // namespace

void TDBSearchReplaceRec::SetFieldIndex(int Value)
{
    fFieldIndex = Value;
    if (OnChangeField)
        OnChangeField(this);
}

TmrlField* TDBSearchReplaceRec::GetSearchField() const
{
    if (!Datasource || fFieldIndex < 0 || fFieldIndex >= Datasource->FieldCount())
        return nullptr;
    return Datasource->Fields(fFieldIndex);
}

String TDBSearchReplaceRec::FieldText() const
{
    try {
        TmrlField* field = GetSearchField();
        if (!field)
            throw EDatabaseError(QStringLiteral("No search field: index %1").arg(fFieldIndex));
        return field->AsString();
    } catch (const Exception& e) {
        return e.Message();
    }
}

bool TDBSearchReplaceRec::Matches(const String& Text) const
{
    // Case folding keeps positions, so matching and replacing agree on where a text occurs.
    if (WholeField)
        return Text.compare(FindText, Sensitivity(CaseCheck)) == 0;
    return Text.contains(FindText, Sensitivity(CaseCheck));
}

bool TDBSearchReplaceRec::FindNext()
{
    Found = false;
    if (FindText.isEmpty() || !Datasource)
        return false;
    if (OnFindNext)
        OnFindNext(this);
    TmrlDataset* ds = Datasource;
    const TBookmark start = ds->GetBookmark();
    ds->DisableControls();
    const bool back = SearchDir == sdirBack;
    auto finish = [&] {
        ds->FreeBookmark(start);
        ds->EnableControls();
        fReplaceFindNext = false;
    };
    try {
        if (First && SearchDir == sdirAll)
            ds->First();
        TmrlField* field = GetSearchField();
        if (!field)
            throw EDatabaseError(QStringLiteral("No search field: index %1").arg(fFieldIndex));
        for (;;) {
            bool atEnd = back ? ds->Bof() : ds->Eof();
            if (!atEnd) {
                if (First)
                    First = false;
                else if (back) {
                    ds->Prior();
                    atEnd = ds->Bof();
                } else {
                    ds->Next();
                    atEnd = ds->Eof();
                }
            }
            if (!atEnd && ds->RecNo() > 0) {
                if (Matches(field->AsString())) {
                    Found = true;
                    break;
                }
                continue;
            }
            bool again = false;
            if (OnNotFound)
                OnNotFound(this, again);
            if (again) {
                if (back)
                    ds->Last();
                else
                    ds->First();
            }
            First = again;
            if (!again)
                break;
        }
        if (!Found && start >= 0)
            ds->GotoBookmark(start);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (Found && OnFound)
        OnFound(this);
    return Found;
}

String TDBSearchReplaceRec::NewText() const
{
    if (WholeField)
        return ReplaceText;
    const String text = FieldText();
    if (FindText.isEmpty())
        return text;
    String result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(FindText, from, Sensitivity(CaseCheck));
        if (at < 0)
            break;
        result += text.mid(from, at - from) + ReplaceText;
        from = at + FindText.size();
    }
    return result + text.mid(from);
}

void TDBSearchReplaceRec::Replace()
{
    if (!Found && !FindNext())
        return;
    bool canReplace = true;
    if (BeforeReplace)
        BeforeReplace(this, FieldText(), NewText(), canReplace);
    if (canReplace) {
        const String text = NewText();
        Datasource->Edit();
        if (TmrlField* field = GetSearchField())
            field->SetAsString(text);
    }
    fReplaceFindNext = true;
    FindNext();
}

void TDBSearchReplaceRec::ReplaceAll()
{
    ReplaceAllContinue = true;
    do
        Replace();
    while (Found && ReplaceAllContinue);
}
