#pragma once
// The frame of the plan settings windows that shows which texts of terminals, cables and other
// symbols a plan shows: three sections that open and close by their headers.

#include <QFrame>
#include <QPixmap>

class QCheckBox;
class QLabel;
class QScrollArea;

// Which texts of one kind of symbol are shown.
struct TTextVisible {
    bool NameText = false;
    bool FunctionText = false;
    bool TypeText = false;
    bool ArticleText = false;
    bool ConnText = false;
    bool OnceOnly = false;

    friend bool operator==(const TTextVisible&, const TTextVisible&) = default;
};

class TSymbolTextFrame : public QFrame {
    Q_OBJECT
public:
    explicit TSymbolTextFrame(QWidget* parent = nullptr);

    // The cables have no name, connection or once-only text: reading gives false, writing
    // ignores them; the other symbols have no once-only text.
    TTextVisible TextsVisibleTerminals() const;
    void SetTextsVisibleTerminals(const TTextVisible& value);
    TTextVisible TextsVisibleCables() const;
    void SetTextsVisibleCables(const TTextVisible& value);
    TTextVisible TextsVisibleOthers() const;
    void SetTextsVisibleOthers(const TTextVisible& value);

    // Every control inside, however deep, enabled or disabled with the frame; the arrows are
    // hidden while it is disabled.
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value);

    // The captions from the tool texts (section names and, after ten blanks, the text kinds).
    void SetCaptionsFromToolTexts();

    // Opens every closed section.
    void FullExpand();
    // Entering a section header: all sections open and its first check box takes the focus.
    void PanelTermsEnter();
    void PanelCableEnter();
    void PanelOthersEnter();

    QScrollArea* ScrollBox;
    QFrame* PanelTerms;
    QLabel* LabelTxtTerms;
    QLabel* ImageTerms;
    QFrame* PanelTxtTerms;
    QCheckBox* ChkTermsName;
    QCheckBox* ChkTermsFunction;
    QCheckBox* ChkTermsType;
    QCheckBox* ChkTermsArticle;
    QCheckBox* ChkOnceOnly;
    QCheckBox* ChkTermsConnName;
    QFrame* PanelCable;
    QLabel* LabelTxtCable;
    QLabel* ImageCables;
    QFrame* PanelTxtCables;
    QCheckBox* ChkCablesFunction;
    QCheckBox* ChkCablesType;
    QCheckBox* ChkCablesArticle;
    QFrame* PanelOthers;
    QLabel* LabelTxtOthers;
    QLabel* ImageOthers;
    QFrame* PanelTxtOthers;
    QCheckBox* ChkOthersName;
    QCheckBox* ChkOthersFunction;
    QCheckBox* ChkOthersType;
    QCheckBox* ChkOthersArticle;
    QCheckBox* ChkOthersConnName;

    // The arrow pictures: 0 closed, 1 open.
    const QPixmap& ImageList(int index) const { return FArrows[index == 1]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TSection {
        QFrame* Header;
        QLabel* Label;
        QLabel* Image;
        QFrame* Content;
    };
    // Flips the content panel and redraws the arrow.
    void Toggle(const TSection& section);
    void ShowArrow(const TSection& section);
    TSection Sections(int index) const;

    QPixmap FArrows[2];
};
