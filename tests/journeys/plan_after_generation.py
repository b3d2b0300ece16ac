#!/usr/bin/python3
"""Journey: the project generator updates the terminal and cable plans of the project it made.
A cable -W1 of the library's cable symbol IEC_W.SYM is drawn into the sample (over the bus):
four cores from a strip -X2 to contacts below it, the last core its screen; ostrell builds a
terminal plan and "ostrell /CABLE" a cable plan on it. Then a terminal -X1.7 is added to strip
-X1 with a cable -W2 on its wire, and the project is saved as a template whose plans do not show
them yet. With the generator's settings asking for the plans' update, Tools > Project generator,
the definition file typed and Ok, then Generate in the preview make a new project of the
template; after the generation the generator runs ostrell on it silently ("/UPDATE:-1", then
"/CABLE /UPDATE:-1"): the new project's terminal plan shows -X1.7 with every terminal it showed
before, its cable plan -W2 beside -W1 in the same pages, without a crash report of ostrell.
Saved by Ctrl+S and opened by a new start of the program, the project holds both plans, and a
new cable plan built on it from a diagram page draws what the update drew. A remarks list a
plan run shows at its end is closed as a person closes it."""

import os
import time

import dbus
import journey

NEW = "^Create new graphical terminal plan$"
CABLE_NEW = "^Create new graphical cable plan$"
GENERATOR = "^Project generator$"
PREVIEW = "^Generate new project$"


def ostrell(j):
    return j.program_file("ostrell")


def symbol_file(j, name):
    return j.program_file("Symbols", name)


def write_utf16(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("utf-16"))


def plan_terminals(j):
    """The terminals shown on the terminal plan pages of the active project, page by page."""
    shown = []
    for page in j.pages():
        if int(j.call(page, "IKvnPage", "Get_PageFunction")) != 11:
            continue
        shown.append(sorted(n for n in j.symbol_names(page) if n.startswith("-X")))
    return shown


def functions(j):
    return j.page_functions()


def cable_plan(j):
    """The cable plan pages of the active project: per page the names of its cable symbols and
    of every symbol, each with its place, and its lines."""
    drawn = []
    for page in j.pages():
        if int(j.call(page, "IKvnPage", "Get_PageFunction")) != 12:
            continue
        symbols = j.items(j.obj(j.call(page, "IKvnPage", "Get_Symbols")))
        cables = sorted(str(j.call(s, "IKvnSymbol", "Get_Name")) for s in symbols
                        if int(j.call(s, "IKvnSymbol", "Get_SymbolType1")) == CABLE_TYPE)
        placed = sorted((str(j.call(s, "IKvnSymbol", "Get_Name")),)
                        + tuple(int(v) for v in j.call(s, "IKvnStatusPoint", "GetXYZ"))[:2]
                        for s in symbols)
        drawn.append({"cables": cables, "symbols": placed, "lines": sorted(j.lines(page))})
    return drawn


def cables_shown(plan):
    return sorted({c for page in plan for c in page["cables"]})


def build_plan(j, argv, title):
    """A new plan by the plan program's window: Create (the default button), its question whether
    the plan goes into the project answered Yes; the program's end code."""
    p = j.spawn(argv)
    j.answer(title)
    j.key("Return")
    return j.plan_run_ended(p, "the plan built and %s ended" % " ".join(argv[1:] or ["ostrell"]),
                            meanwhile=lambda: close_remarks(j))


def close_remarks(j):
    """Closes a remarks list a plan run shows at its end (a page-width warning, say), as a
    person does; whether one was open."""
    for remarks in j.windows("^Remarks/warnings"):
        j.xdotool("windowactivate", str(remarks))
        time.sleep(0.3)
        j.key("Escape")
        return True
    return False


def place_cable(j, page, name, at, wires):
    """The library's cable at the point at, its wires where it crosses the given x positions, on
    the same level."""
    app = j.obj("/App")
    cable = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_W.SYM"), page, at[0], at[1],
                   0, 0)
    j.check(int(cable) != 0, "the cable %s placed" % name)
    j.call(app, "IApp", "SetSymbolText", page, cable, name, "", "", "")
    for k, x in enumerate(wires):
        wire = j.call(app, "IApp", "PlaceCableWire", page, cable, True, x, at[1], 0)
        j.check(int(wire) == k, "%s's wire %d placed at %d: %d" % (name, k, x, wire))
    return cable


def silent_updates_running(j):
    """Whether an ostrell of this journey's build runs a silent update (the generator's
    after-run) now."""
    program = os.path.realpath(ostrell(j))
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            exe = os.path.realpath("/proc/%s/exe" % pid)
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if exe == program and any(a.startswith(b"/UPDATE") for a in args):
            return True
    return False


# The symbol type of cables.
CABLE_TYPE = 17
# The cable -W1's cores, and the level where they cross the wires.
WIRES_X = (330000, 340000, 350000, 360000)
CORES_Y = 135000


def documents(j):
    return j.items(j.obj(j.call(j.app, "IKvnApplication", "Get_Documents")))


def steps(j):
    os.makedirs(j.path("config", "mrlcad"), exist_ok=True)
    j.write_settings("Ostrell.ini", "[Ostrell]\r\nTermSymbol=%s\r\n" % symbol_file(j, "IEC_X.SYM"))
    j.write_settings("CblPlan.ini",
                     "[CablePlan]\r\nTermSymbol=%s\r\n" % symbol_file(j, "IEC_X.SYM"))
    write_utf16(j.path("settings", "Datatemplates.ini"), "[System]\r\nUpdateGraphicalPlans=1\r\n")

    # A cable -W1 of the library's cable symbol on the fourth page: four cores from a strip -X2
    # to the contacts -K21 .. -K24 below it, the last core its screen.
    app = j.obj("/App")
    j.call(app, "IApp", "SetElectricalLines", True)
    for k, x in enumerate(WIRES_X):
        terminal = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_X.SYM"), 3, x, 150000,
                          0, 0)
        j.call(app, "IApp", "SetSymbolText", 3, terminal, "-X2", "", "", "")
        contact = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_NO.SYM"), 3, x, 120000,
                         0, 0)
        j.call(app, "IApp", "SetSymbolText", 3, contact, "-K2%d" % (k + 1), "", "", "")
        j.call(app, "IApp", "PlaceLine", 3, 0, x, 147500, 0, x, CORES_Y, 0)
        j.call(app, "IApp", "PlaceLine", 3, 0, x, CORES_Y, 0, x, 125000, 0)
    w1 = place_cable(j, 3, "-W1", (WIRES_X[0] - 10000, CORES_Y), WIRES_X)
    # The library's cable has no screen connection: its last core is made the screen.
    cores = j.obj(j.call(j.obj(j.call(j.drawing(), "IKvnDrawing", "GetSymbolFromHandle", 3, w1)),
                         "IKvnSymbol", "Get_Connections"))
    j.call(j.obj(j.call(cores, "IKvnConnections", "Get_Item", len(WIRES_X) - 1)),
           "IKvnConnection", "Set_CableScreen", True)
    j.call(app, "IApp", "CreateJoins", 3)

    # The template: the sample with its terminal and cable plans.
    code = build_plan(j, [ostrell(j)], NEW)
    j.check(code == 0, "ostrell ended with %d after Create" % code)
    code = build_plan(j, [ostrell(j), "/CABLE"], CABLE_NEW)
    j.check(code == 0, "ostrell /CABLE ended with %d after Create" % code)
    cables_before = cable_plan(j)
    j.check(cables_shown(cables_before) == ["-W1"], "the sample's cable plan: %r" % cables_before)
    before = plan_terminals(j)
    terminals = sorted({t for page in before for t in page})
    j.check(terminals and "-X1.7" not in terminals, "the sample's plan: %r" % before)

    # A terminal more that the terminal plan lacks, and a cable on its wire that the cable plan
    # lacks.
    terminal = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_X.SYM"), 3, 300000, 150000,
                      0, 0)
    contact = j.call(app, "IApp", "PlaceSymbol", symbol_file(j, "IEC_NO.SYM"), 3, 300000, 190000,
                     0, 0)
    j.call(app, "IApp", "SetReferenceID", 3, terminal, "", "", "-X1", "7")
    for pin in (0, 1):
        j.call(app, "IApp", "SetSymbolConnectionText", 3, terminal, pin, "7", "", "", "")
    j.call(app, "IApp", "SetReferenceID", 3, contact, "", "", "-K77", "")
    j.call(app, "IApp", "PlaceLine", 3, 0, 300000, 152500, 0, 300000, 170000, 0)
    j.call(app, "IApp", "PlaceLine", 3, 0, 300000, 170000, 0, 300000, 185000, 0)
    place_cable(j, 3, "-W2", (290000, 170000), (300000,))
    j.call(app, "IApp", "CreateJoins", 3)
    template = j.path("work", "Template.PRO")
    j.call(app, "IApp", "SaveWorkFile", j.call(app, "IApp", "GetActiveProjectHandle"), template)
    j.check(os.path.exists(template), "the template saved")
    j.check(plan_terminals(j) == before, "the template's plan lacks -X1.7")
    j.check(cable_plan(j) == cables_before, "the template's cable plan lacks -W2")
    definition = j.path("work", "plant.csv")
    with open(definition, "w") as f:
        f.write("TEMPLATE;PAGE\r\n%s;1\r\n" % template)

    # The generation: the definition file typed into the generator window, Ok, Generate.
    count = len(documents(j))
    j.glide(*j.drawing_spot(0.5, 0.5))
    j.click()
    j.menu_item("alt+t", "Tools", "Project generator")
    j.answer(GENERATOR)
    j.key("Tab")
    j.type(definition)
    j.key("Return")
    j.answer(PREVIEW)
    j.key("Return")
    # The generator closes once the project is made and the plan program has run on it.
    j.wait_window_gone(PREVIEW)
    j.wait_window_gone(GENERATOR)
    j.check(len(documents(j)) == count + 1, "the generated project open: %d documents, were %d"
            % (len(documents(j)), count))
    # The generator's window hides while it works, and its after-runs end after the project is
    # open: the plans are read once the updates have shown -X1.7 and -W2 and ostrell has ended.
    def updated():
        if close_remarks(j) or silent_updates_running(j):
            return False
        try:
            return (any("-X1.7" in page for page in plan_terminals(j))
                    and "-W2" in cables_shown(cable_plan(j)))
        except dbus.DBusException:
            # A page the next update replaces while it is read: not settled yet.
            return False
    journey.wait_for(updated, "the generator's silent plan updates showing -X1.7 and -W2 and "
                     "ended")
    made = plan_terminals(j)
    shown = sorted({t for page in made for t in page})
    j.check(len(made) == len(before), "the plan's pages in the generated project: %r" % made)
    j.check(shown == sorted(terminals + ["-X1.7"]),
            "the generated project's plan updated with -X1.7: %r" % made)
    cables_made = cable_plan(j)
    j.check(cables_shown(cables_made) == ["-W1", "-W2"] and len(cables_made) == len(cables_before),
            "the generated project's cable plan updated with -W2 in its pages: %r" % cables_made)
    j.check(functions(j).count(12) == len(cables_before), "no cable plan page more: %r"
            % functions(j))
    report = j.path("state", "mrlcad", "ostrell.elf")
    j.check(not os.path.exists(report) or os.path.getsize(report) == 0,
            "no crash report of ostrell")

    # Saved and opened again: the updated plan is in the file.
    saved = j.path("work", "Generated.PRO")
    j.key("ctrl+s")
    j.answer("^Save As$")
    j.type_file_name(saved)
    j.key("Return")
    j.wait_window_gone("^Save As$")
    journey.wait_for(lambda: os.path.exists(saved), "the generated project written")
    j.expect(lambda: bool(j.call(j.document(), "IKvnDocument", "Get_Saved")), True,
             "the generated project saved")
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.project = saved
    j.start_program([saved])
    j.check(plan_terminals(j) == made, "the saved project's plan: %r" % plan_terminals(j))
    j.check(cable_plan(j) == cables_made, "the saved project's cable plan: %r" % cable_plan(j))

    # A new cable plan of that project, built from a diagram page, draws what the update drew.
    # The project opens on its last page, the cable plan's.
    j.go_to_page(str(j.call(j.pages()[3], "IKvnPage", "Get_PageNumber")), key="Prior")
    code = build_plan(j, [ostrell(j), "/CABLE"], CABLE_NEW)
    j.check(code == 0, "ostrell /CABLE ended with %d after Create" % code)
    both = cable_plan(j)
    j.check(both[:len(cables_made)] == cables_made and both[len(cables_made):] == cables_made,
            "a new cable plan draws the updated one: %r, updated %r" % (both[len(cables_made):],
                                                                     cables_made))


journey.run(steps, first_start=True)
