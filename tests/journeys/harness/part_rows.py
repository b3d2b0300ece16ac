"""What a parts list of the sample should hold, read from the object model: the designations of
the symbols of each article, and whether a row's designation is one of them."""

import re


def components(j):
    """The designations of the project's symbols by their article, as the object model gives
    them ("+FIELD-M1", "-X1.PE"); symbols without an article are no parts."""
    by_article = {}
    for page in j.pages():
        for s in j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols"))):
            texts = j.obj(j.call(s, "IKvnSymbol", "Get_SymbolTexts"))
            article = str(j.call(j.obj(j.call(texts, "IKvnSymbolTexts", "Get_ArticleText")),
                                 "IKvnText", "Get_Text"))
            if article:
                by_article.setdefault(article, set()).add(str(j.call(s, "IKvnSymbol",
                                                                     "Get_Name")))
    return by_article


def designates(name, names):
    """Whether a list row's designation is that of one of names: the list leaves out the aspects
    that stand before the name ("+FIELD-M1") and, for a strip, the terminal ("-X1.1")."""
    plain = {re.sub(r"^[=+][^-]*", "", n) for n in names}
    return name in plain | {n.split(".")[0] for n in plain}
