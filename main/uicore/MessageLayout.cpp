/*
 * Prepares message texts and captions and computes the geometry of message boxes, pop-ups and
 * lists from widths the caller has measured; nothing is drawn here. Accelerators are handed out
 * from a table with one slot per digit or letter, and a taken slot is closed to the captions that
 * follow. The layout functions stack lines from the top and let the parts below move down with the
 * line count. No function keeps state between calls, so each result depends on its arguments
 * alone.
 */
#include "uicore/MessageLayout.h"

#include "foundation/TextUtils.h"

#include <algorithm>
#include <cmath>

// Line breaks are first turned into "&&", so both separators split alike: "&<A&&B\r\nC" gives
// three lines with LeftAlign set. A lone "\n" does not split.
TMessageLines SplitMessageLines(const String& AText)
{
    TMessageLines Result;
    String Text = AText;
    if (Text.startsWith(QStringLiteral("&<"))) {
        Result.LeftAlign = true;
        Text.remove(0, 2);
    }
    Text.replace(QStringLiteral("\r\n"), QStringLiteral("&&"));
    Result.Lines = Text.split(QStringLiteral("&&"));
    return Result;
}

namespace {

// The index in this string is the slot number, and the suffix search for wide captions runs from
// its end, so the order decides which characters are used up first.
const String ValidAccelerators = QStringLiteral("1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ");

int AcceleratorSlot(QChar AChar)
{
    return int(ValidAccelerators.indexOf(AChar.toUpper()));
}

// Drops the accelerator markers; "&&" stays a literal "&".
String StripAccelerator(const String& ACaption)
{
    String Result;
    for (int i = 0; i < ACaption.size(); ++i) {
        if (ACaption[i] == u'&') {
            if (i + 1 < ACaption.size() && ACaption[i + 1] == u'&') {
                Result += QStringLiteral("&&");
                ++i;
            }
            continue;
        }
        Result += ACaption[i];
    }
    return Result;
}

bool HasWideCharacters(const String& ACaption)
{
    return std::any_of(ACaption.begin(), ACaption.end(),
                       [](QChar c) { return c.unicode() > 0x7F; });
}

// "(&X)" before a final "...", else at the end.
String WithSuffixAccelerator(const String& ACaption, QChar AChar)
{
    const String Suffix = QStringLiteral("(&") + AChar.toUpper() + u')';
    if (ACaption.endsWith(QStringLiteral("...")))
        return ACaption.left(ACaption.size() - 3) + Suffix + QStringLiteral("...");
    return ACaption + Suffix;
}

using TAvailable = std::vector<bool>;

// Serves one caption from the available characters; false when none of its characters is free.
bool ServeCaption(String& ACaption, TAvailable& AAvailable, bool AFarEastChinese)
{
    // The first free character from the left wins: with S taken, "Save" becomes "S&ave". The
    // caption is changed just before returning, so the loop never runs over altered text.
    for (int i = 0; i < ACaption.size(); ++i) {
        const QChar c = ACaption[i];
        if (c.isHighSurrogate()) {
            ++i; // a surrogate pair is one character and never an accelerator
            continue;
        }
        const int Slot = AcceleratorSlot(c);
        if (Slot < 0 || !AAvailable[size_t(Slot)])
            continue;
        AAvailable[size_t(Slot)] = false;
        if (AFarEastChinese && HasWideCharacters(ACaption))
            ACaption = WithSuffixAccelerator(ACaption, c);
        else
            ACaption.insert(i, u'&');
        return true;
    }
    return false;
}

} // namespace

QChar AcceleratorOf(const String& ACaption)
{
    for (int i = 0; i + 1 < ACaption.size(); ++i) {
        if (ACaption[i] != u'&')
            continue;
        if (ACaption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return ACaption[i + 1];
    }
    return QChar();
}

// Existing accelerators are kept in list order. A later caption repeating one loses its marker and
// joins those without any, so for "&Save" and "&Sort" the second is served anew, from 'o' if that
// is free.
QStringList AssignAccelerators(const QStringList& ACaptions, bool AFarEastChinese)
{
    QStringList Captions = ACaptions;
    TAvailable Available(size_t(ValidAccelerators.size()), true);
    std::vector<int> Order; // the candidates in visiting order
    for (int i = 0; i < Captions.size(); ++i) {
        if (Captions[i].isEmpty())
            continue;
        const QChar Accel = AcceleratorOf(Captions[i]);
        if (Accel.isNull()) {
            Order.push_back(i);
            continue;
        }
        const int Slot = AcceleratorSlot(Accel);
        if (Slot < 0)
            continue; // not a valid accelerator: left as it is
        if (Available[size_t(Slot)]) {
            Available[size_t(Slot)] = false;
        } else {
            Captions[i] = StripAccelerator(Captions[i]);
            Order.push_back(i);
        }
    }

    QStringList Best = Captions;
    int BestServed = -1;
    // Every round starts from the same captions and free slots, but captions that got nothing go
    // first next time. For "AB" and "A", round one gives "&AB" and leaves "A" out; round two gives
    // "&A" and "A&B". The first round with the highest count is kept.
    for (size_t Round = 0; Round < Order.size(); ++Round) {
        TAvailable RoundAvailable = Available;
        QStringList Outcome = Captions;
        std::vector<int> Served, Pending;
        for (int i : Order) {
            if (ServeCaption(Outcome[i], RoundAvailable, AFarEastChinese))
                Served.push_back(i);
            else
                Pending.push_back(i);
        }
        if (int(Served.size()) > BestServed) {
            BestServed = int(Served.size());
            Best = Outcome;
        }
        if (Pending.empty() || Served.empty())
            break; // done, or every further round would serve nothing again
        Order = Pending;
        Order.insert(Order.end(), Served.begin(), Served.end());
    }

    if (AFarEastChinese) {
        // Captions still without accelerator: wide ones take the last free character as suffix.
        TAvailable Left(size_t(ValidAccelerators.size()), true);
        // The rounds worked on copies of the table, so the used slots are collected again from the
        // chosen captions.
        for (const String& Caption : Best) {
            const int Slot = AcceleratorSlot(AcceleratorOf(Caption));
            if (Slot >= 0)
                Left[size_t(Slot)] = false;
        }
        for (String& Caption : Best) {
            if (Caption.isEmpty() || !AcceleratorOf(Caption).isNull() ||
                !HasWideCharacters(Caption))
                continue;
            for (int Slot = int(Left.size()) - 1; Slot >= 0; --Slot) {
                if (Left[size_t(Slot)]) {
                    Left[size_t(Slot)] = false;
                    Caption = WithSuffixAccelerator(Caption, ValidAccelerators[Slot]);
                    break;
                }
            }
        }
    }
    return Best;
}

TMessageBoxLayout LayoutMessageBox(const TMessageBoxInput& AInput)
{
    TMessageBoxLayout L;
    L.IconSpace = AInput.IconWidth > 0 ? AInput.IconWidth + 10 : 0;
    if (AInput.IconWidth > 0)
        L.Icon = {10, 10, AInput.IconWidth, AInput.IconHeight};
    const int Longest = AInput.LineWidths.empty()
                            ? 0
                            : *std::max_element(AInput.LineWidths.begin(), AInput.LineWidths.end());
    const int n = std::clamp(AInput.ButtonCount, 0, 4);
    const int ButtonWidth = std::max(MessageButtonWidth, AInput.ButtonTextWidth + 24);
    // Without buttons the third term is 0. IconSpace is counted here and again in ClientWidth, and
    // lines and buttons are centred in the latter: a widest line of 200 with a 32-wide icon gives
    // W 262, ClientWidth 304 and CentreX 152.
    L.W = std::max({Longest + 20 + L.IconSpace, AInput.CaptionWidth + 20,
                    n * ButtonWidth + (n - 1) * 20 + 20});
    L.ClientWidth = L.W + L.IconSpace;
    L.LineHeight = int(std::lround(16 * AInput.ScaleFactor));
    const int Count = int(AInput.LineWidths.size());
    // The design height already includes one line, so only further ones add to it: three lines at
    // scale 1.25 are 20 high each and add 40.
    L.ExtraHeight = Count > 0 ? (Count - 1) * L.LineHeight : 0;
    const int CentreX = (L.W - L.IconSpace) / 2 + L.IconSpace;
    for (int i = 0; i < Count; ++i) {
        const int Width = AInput.LineWidths[size_t(i)];
        const int Left = AInput.LeftAlign ? L.IconSpace + 18 : CentreX - Width / 2;
        L.Lines.push_back({Left, (i + 1) * L.LineHeight, Width, L.LineHeight});
    }
    L.ClientHeight = MessageBoxDesignHeight + L.ExtraHeight;
    if (AInput.ShowCheckBox)
        L.CheckBox = {16, MessageCheckBoxTop + L.ExtraHeight,
                      AInput.CheckBoxTextWidth + MessageCheckBoxHeight, MessageCheckBoxHeight};
    else
        L.ClientHeight -= 30;
    int Left = (L.W - n * ButtonWidth - (n - 1) * 20 + L.IconSpace) / 2;
    for (int k = 0; k < n; ++k, Left += ButtonWidth + 20)
        L.Buttons.push_back(
            {Left, MessageButtonTop + L.ExtraHeight, ButtonWidth, MessageButtonHeight});
    // Buttons count from 1. Without a valid default, the first button gets the focus, or 0 stands
    // for no button when a check box is shown or there are no buttons.
    if (AInput.DefaultButton >= 1 && AInput.DefaultButton <= n)
        L.Focus = AInput.DefaultButton;
    else
        L.Focus = AInput.ShowCheckBox || n == 0 ? 0 : 1;
    return L;
}

TPopupLayout LayoutPopupMessage(const std::vector<int>& ALineWidths, bool ALeftAlign, int AX,
                                int AY, double AScaleFactor)
{
    TPopupLayout L;
    const int Longest =
        ALineWidths.empty() ? 0 : *std::max_element(ALineWidths.begin(), ALineWidths.end());
    L.Width = Longest + 20;
    const int Count = int(ALineWidths.size());
    const int u = int(std::lround(16 * AScaleFactor));
    const int Centre = L.Width / 2;
    for (int i = 0; i < Count; ++i) {
        const int Width = ALineWidths[size_t(i)];
        L.Lines.push_back({ALeftAlign ? Centre : Centre - Width / 2, (i + 1) * u - 14, Width, u});
    }
    L.Height = (Count > 0 ? (Count - 1) * 16 : 0) + 20;
    L.Left = AX;
    // AY is the bottom edge, so the pop-up extends upwards; three lines make it 52 high.
    L.Top = AY - L.Height;
    return L;
}

// Seven entries give 120 and sixteen give 264; shorter and longer lists have fixed heights.
int SmallDialogListHeight(int ACount)
{
    if (ACount < 7)
        return 100;
    if (ACount <= 16)
        return ACount * 16 + 8;
    return 260;
}

// A count or item height of zero or less lifts its limit. The screen limit never drops below one
// row, even if the list starts under the bottom edge: bottom 600, top 495 and item height 20 allow
// (600 - 500) / 20 = 5 rows.
int CompletionRows(int ACount, int ADropDownCount, int AListTop, int AScreenBottom, int AItemHeight)
{
    int Rows = ACount;
    if (ADropDownCount > 0)
        Rows = std::min(Rows, ADropDownCount);
    if (AItemHeight > 0)
        Rows = std::min(Rows, std::max(1, (AScreenBottom - (AListTop + 5)) / AItemHeight));
    return Rows;
}
