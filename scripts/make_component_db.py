#!/usr/bin/env python3
"""Writes the sample component database the program ships: data/Database/Components.sqlite
with a component table "Parts" of invented components, the menu table "Menu", links in field
values, a single-line symbol per family for the single-line diagram tool, and the per-table
settings files Components_Parts.IDB and Components_Menu.IDB (UTF-16
INI files). Run by hand; the results are committed.

    scripts/make_component_db.py [output folder]
"""
import os
import random
import sqlite3
import sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "Database")
os.makedirs(out, exist_ok=True)
db_file = os.path.join(out, "Components.sqlite")
if os.path.exists(db_file):
    os.remove(db_file)

rng = random.Random(20261218)
makers = ["Arkwell", "Brannholt", "Corvane", "Delmarin", "Estrel"]
menu = [
    ("01", "01", "Contactors and relays"), ("0101", "0101", "Power contactors"), ("0102", "0102", "Auxiliary relays"),
    ("02", "02", "Circuit breakers"), ("0201", "0201", "Motor protection"), ("0202", "0202", "Miniature breakers"),
    ("03", "03", "Terminals"), ("04", "04", "Sensors"), ("0401", "0401", "Inductive"), ("0402", "0402", "Optical"),
    ("05", "05", "PLC modules"), ("06", "06", "Cables"),
]
families = [
    ("K", "Contactor", "0101", "KM3", "1,2,3,4,5,6,A1,A2", "Power contactor {a} A, coil {v} V"),
    ("KA", "Relay", "0102", "KA", "A1,A2,11,12,14", "Auxiliary relay {v} V, one change-over contact"),
    ("Q", "Motor breaker", "0201", "QM3", "1,2,3,4,5,6", "Motor protection breaker {a} A"),
    ("F", "Breaker", "0202", "F1P", "1,2", "Miniature circuit breaker C{a}"),
    ("X", "Terminal", "03", "XT", "1,2", "Feed-through terminal {s} mm²"),
    ("B", "Sensor", "0401", "BI", "BN,BU,BK", "Inductive sensor M{m}, range {r} mm"),
    ("BO", "Sensor", "0402", "BO", "BN,BU,BK,WH", "Optical sensor, range {r} m"),
    ("A", "PLC module", "05", "PLC16", "{{1,2}}#8", "Digital module, {n} channels 24 V"),
    # A cable's symbol is the library's cable, whose cores its pin list names: placing the
    # article attaches it, and the database update matches a placed cable by it.
    ("W", "Cable", "06", "IEC_W", "1,2,3,PE", "Control cable {n}x{s} mm²"),
]
# The single-line symbol of each family (the library's SLD_*.SYM); sensors and PLC modules have
# none, so a diagram through them shows the placeholder.
single_line = {"K": "SLD_CONTACTOR.SYM", "KA": "SLD_CONTACTOR.SYM", "Q": "SLD_QF.SYM", "F": "SLD_QF.SYM",
               "X": "SLD_TERMINAL.SYM", "W": "SLD_CABLE.SYM"}

con = sqlite3.connect(db_file)
con.execute("PRAGMA user_version = 1")
con.execute("""CREATE TABLE Parts (ARTNO TEXT(30) CONSTRAINT pk_ARTNO PRIMARY KEY, ALTART TEXT(30), TYP TEXT(60),
    FUNC TEXT(60), DESCR TEXT, MAKER TEXT(40), SYMBOL TEXT(60), PINS TEXT(200), PRICE REAL,
    APPROVED BOOLEAN, STATUS TEXT(20), MENULINK TEXT(10), DATASHEET TEXT(200), PREVIEW TEXT(200),
    SLDSYMBOL TEXT(60))""")
con.execute("CREATE INDEX ix_TYP ON Parts (TYP)")
con.execute("CREATE TABLE Menu (MENUINDEX TEXT(20), MENULINK TEXT(10), MENUTEXT TEXT(80))")
# Renumbering updates one point at a time by its index; without this each step scans the table.
con.execute("CREATE INDEX ix_MENUINDEX ON Menu (MENUINDEX)")
con.executemany("INSERT INTO Menu VALUES (?, ?, ?)", menu)

rows = []
number = 0
while len(rows) < 320:
    prefix, func, link, symbol, pins, text = families[number % len(families)]
    number += 1
    maker = makers[rng.randrange(len(makers))]
    article = f"{maker[:3].upper()}-{prefix}{1000 + number}"
    values = dict(a=rng.choice([9, 12, 18, 25, 32, 40]), v=rng.choice([24, 110, 230]), s=rng.choice([1.5, 2.5, 4]),
                  m=rng.choice([8, 12, 18]), r=rng.choice([2, 4, 8]), n=rng.choice([3, 5, 7, 16]))
    type_name = f"{func} {prefix}{number % 97:02d}"
    status = rng.choice(["approved", "approved", "draft", "obsolete"])
    rows.append((article, f"ALT-{number:04d}" if number % 11 == 0 else None, type_name, func, text.format(**values),
                 maker, symbol, pins, round(rng.uniform(2, 400), 2), 1 if status == "approved" else 0, status, link,
                 f"https://datasheets.example.com/{article.lower()}.pdf" if number % 3 == 0 else None,
                 f"%DOCS%\\previews\\{symbol}.png" if number % 5 == 0 else None, single_line.get(prefix)))
# The PLC -A1 of the sample project (tools/samplegen) carries this article: its sections are
# the sample library's PLC points with their I/O status, two inputs and two outputs more than
# the project places, so the program offers the rest.
sample = {
    "ARK-A1053": (";".join(["IEC_PLC_I"] * 3 + ["IEC_PLC_Q"] * 3),
                  ";".join([f"I0.{i}[I0.{i}/I:IP]" for i in range(3)] +
                           [f"Q0.{i}[Q0.{i}/I:OP]" for i in range(3)])),
}
rows = [row[:6] + sample[row[0]] + row[8:] if row[0] in sample else row for row in rows]
assert sum(row[0] in sample for row in rows) == len(sample)
# The articles the sample project's components carry (tools/samplegen), so that a diagram of the
# sample draws them with their single-line symbols. Kept apart from the invented families: no
# menu point, no symbol or pin list (the drawn contact figures stay as the sample draws them).
# The power supply and the lamps have no single-line symbol in the library; the PLC and the
# cable are rows of the families above.
sample_articles = [
    ("MPB-QM3-10A", "QM3-10", "Motor breaker", "Motor protection breaker 6.3-10 A", "SLD_QF.SYM"),
    ("CTR-K3-9A-24DC", "K3-9", "Contactor", "Power contactor 9 A, coil 24 V DC", "SLD_CONTACTOR.SYM"),
    ("OLR-F3-7-10A", "F3-10", "Overload relay", "Thermal overload relay 7-10 A", "SLD_OVERLOAD.SYM"),
    ("MCB-QF1-C2", "QF1-C2", "Breaker", "Miniature circuit breaker C2, 1 pole", "SLD_QF.SYM"),
    ("PSU-G1-24V-5A", "G1-24-5", "Power supply", "Power supply 230 V AC / 24 V DC, 5 A", None),
    ("MOT-M3-4KW", "M3-4", "Motor", "Three-phase motor 4 kW, 8.1 A", "SLD_MOTOR.SYM"),
    ("EST-S0-1NC", "S0-1NC", "Emergency stop", "Emergency stop, latching, 1 NC", "SLD_SWITCH.SYM"),
    ("PBT-S1-1NC-RD", "S1-RD", "Push button", "Push button red, 1 NC", "SLD_SWITCH.SYM"),
    ("PBT-S2-1NO-GN", "S2-GN", "Push button", "Push button green, 1 NO", "SLD_SWITCH.SYM"),
    ("LMP-P-24V-GN", "P-GN", "Indicator lamp", "Indicator lamp green, 24 V", None),
    ("LMP-P-24V-RD", "P-RD", "Indicator lamp", "Indicator lamp red, 24 V", None),
    ("LMP-P-24V-YE", "P-YE", "Indicator lamp", "Indicator lamp yellow, 24 V", None),
    ("TRM-XT-2.5", "XT-2.5", "Terminal", "Feed-through terminal 2.5 mm²", "SLD_TERMINAL.SYM"),
    ("TRM-XT-PE-2.5", "XT-PE-2.5", "Terminal", "PE terminal 2.5 mm²", "SLD_TERMINAL.SYM"),
]
assert not {row[0] for row in rows} & {a[0] for a in sample_articles}
rows += [(article, None, type_name, func, descr, "Northfield", None, None, 0.0, 1, "approved", None,
          None, None, sld) for article, type_name, func, descr, sld in sample_articles]
con.executemany("INSERT INTO Parts VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
con.commit()
con.execute("VACUUM")
con.close()


def write_ini(name, text):
    with open(os.path.join(out, name), "wb") as f:
        f.write(b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le"))


parts_map = """ArticleField=ARTNO
AltArticleField=ALTART
TypeField=TYP
FunctionField=FUNC
DescriptionField=DESCR
SymbolField=SYMBOL
SLDSymbolField=SLDSYMBOL
PinNameField=PINS
FabrikatField=MAKER
ApprovedField=STATUS
ApprovedValues=approved
ApprovedReadOnly=0
ObsoleteField=STATUS
ObsoleteValues=obsolete
Price1Field=PRICE
DefaultLinkField=DATASHEET
PreviewField=PREVIEW
DisplayField0=ARTNO:16$$LArticle
DisplayField1=TYP:20$$LType
DisplayField2=DESCR:40$$LDescription
DisplayField3=PRICE:8$$RPrice
LinkEnv0=DOCS=%SYSDIR%Database
"""
menu_link = """[MenuLink]
File=Components.sqlite
Link=MENULINK
DBAlias=
DBTable=Menu
"""
# [App_] for any program; the main program reads its own section, so a database chosen in its
# options finds the fields mapped.
write_ini("Components_Parts.IDB", "[App_]\n" + parts_map + "[App_MrlCAD]\n" + parts_map + menu_link)
write_ini("Components_Menu.IDB", """[MenuSetup]
Index=MENUINDEX
Link=MENULINK
Text=MENUTEXT
""")
print(f"{db_file}: {len(rows)} components, {len(menu)} menu points")
