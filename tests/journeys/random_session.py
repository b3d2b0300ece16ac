#!/usr/bin/python3
"""Journey: a seeded random session. A person who does everything at random works in the main
window of the sample with real X input: the tools' keys, clicks, double clicks and drags on the
drawing and on its objects, the context menu with an item or Esc, Esc, Return, Del, the arrow
keys, Undo and Redo, copy, cut and paste, select all, the page tabs and page keys, wheel zoom,
menus opened by mouse with a harmless item. A dialog that comes gets Esc or Return at random (a
file or printer dialog always Esc). Nothing exits, opens files, prints or starts another program.

Every 200 actions and at the end: Ctrl+S saves the project (a changed project's file is written
anew, or the program says why it was not saved), the program runs, the bus answers and the log
holds no sanitizer report. Then a new process opens the saved file and saves it under another
name: the two files hold the same records, dates aside.

The undo session: the edits, then Ctrl+Z until nothing is left to undo, Ctrl+S, a new process
on the saved file: every page holds what the sample held.

Arguments after the harness's three: SEED ACTIONS, then "undo" for the undo session and FIRST
to start at that action of the seed's sequence. Every action is logged to session.log in the
test's folder with its number; action N of seed S draws its choices from its own generator
("S:N"), so "SEED LAST FIRST" replays a stretch of a session on a fresh sample."""

import os
import random
import re
import subprocess
import sys
import time

import dbus

import journey

CHECK_EVERY = 200
SANITIZER = re.compile(r"ERROR: \w+Sanitizer|runtime error: |SUMMARY: \w+Sanitizer")
# How long the bus may take to answer at a check; the Release soak asks 10 s of it.
BUS_LIMIT_S = float(os.environ.get("MRL_RANDOM_BUS_LIMIT", journey.HANG_LIMIT_S))
# A stored date and time, 'DD-MM-YYYY hh:mm:ss' with or without its quotes.
STAMP = re.compile(r"'?\d\d-\d\d-\d{4} \d\d:\d\d:\d\d'?")

# Items a menu opened by mouse may pick: each does its work in the drawing or asks in a dialog
# (no file, printer or outside program).
SAFE_ITEMS = {
    "EditMenu": ["ActEditUndo", "ActEditRedo", "ActEditCut", "ActEditCopy", "ActEditPaste",
                 "ActEditDelete", "ActEditMove", "ActEditRotate", "ActEditVMirror",
                 "ActEditHMirror", "ActEditInsertPoint", "ActEditData", "ActEditFind"],
    "ViewMenu": ["ActViewZoomIn", "ActViewZoomOut", "ActViewZoomAll", "ActViewZoomPrev",
                 "ActViewRedraw", "ActViewNextPage", "ActViewPrevPage", "ActViewHistoryBack",
                 "ActViewHistoryForward"],
    "FunctionsMenu": ["ActFunctionsLines", "ActFunctionsSymbols", "ActFunctionsTexts",
                      "ActFunctionsArcs", "ActFunctionsAreas", "ActFunctionsStraightLines",
                      "ActFunctionsSlopingLines", "ActFunctionsRectLines",
                      "ActFunctionsNormalSnap", "ActFunctionsCountUp", "ActFunctionsCountDown"],
}
# The context menu's items that may be picked, likewise.
POPUP_ITEMS = ["PopupInfo", "PopupPageData", "PopupPageInfo", "PopupCut", "PopupCopy",
               "PopupCopyIdentical", "PopupPaste", "PopupDelete", "PopupMoveRef", "PopupMove",
               "PopupRotate", "PopupHMirror", "PopupData", "PopupTextData", "PopupPinSwop",
               "PopupSpace", "PopupAlign", "PopupInsertPoint", "PopupFoldCorner", "PopupSymbols",
               "PopupLines", "PopupTexts", "PopupArcs", "PopupAreas", "PopupNegateText",
               "PopupUnderlineText"]
# The keys a person presses on the drawing, with how often.
KEYS = [(6, "Escape"), (3, "Return"), (3, "Delete"), (1, "Left"), (1, "Right"), (1, "Up"),
        (1, "Down"), (2, "space"), (5, "ctrl+z"), (2, "ctrl+y"), (1, "ctrl+shift+z"),
        (2, "ctrl+c"), (1, "ctrl+x"), (3, "ctrl+v"), (1, "ctrl+a"), (4, "l"), (4, "s"), (2, "t"),
        (2, "r"), (1, "m"), (2, "Next"), (2, "Prior"), (1, "ctrl+Home"), (1, "KP_Add"),
        (1, "KP_Subtract"), (2, "alt+Return")]
TAB_WIDTH = 18  # about the width of a page tab with a short number
NOT_SAVED = 65454  # the program's text for a save command that cannot run now


class Session:
    def __init__(self, j, seed, log):
        self.j, self.seed, self.log = j, seed, log
        self.action = 0
        self.main = j.main_window
        # The program's own windows at start (the main window, the overview): what a new window
        # is told apart from.
        self.known = set(j.windows("."))
        self.menus = set(j.windows(""))
        self.longest_answer = 0.0
        self.not_saved = None

    def note(self, text):
        self.log.write("%d:%d %s\n" % (self.seed, self.action, text))
        self.log.flush()

    # ---- what the program shows

    def view(self):
        """The drawing's view on the screen, inside the window's document area: left, top,
        right, bottom."""
        x0, y0 = self.j.drawing_spot(0.0, 0.0)
        x1, y1 = self.j.drawing_spot(1.0, 1.0)
        ax, ay, aw, ah = self.j.control_rect("MDIClient")
        return (max(min(x0, x1), ax), max(min(y0, y1), ay), min(max(x0, x1), ax + aw),
                min(max(y0, y1), ay + ah))

    def spot(self, r):
        left, top, right, bottom = self.view()
        covered = []
        for window in self.known - {self.main}:
            try:
                covered.append(self.j.geometry(window))
            except subprocess.CalledProcessError:
                pass  # a window of the program's own closed meanwhile
        for _ in range(20):
            x, y = r.randint(left + 10, right - 10), r.randint(top + 10, bottom - 10)
            if not any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in covered):
                break
        return x, y

    def object_spot(self, r):
        """Where a symbol or a line of the page shows; a free spot when the page has none."""
        j = self.j
        kind = r.choice(["Get_Symbols", "Get_Lines"])
        collection = j.obj(j.call(j.page(), "IKvnPage" if kind == "Get_Symbols" else
                                  "IKvnFigure", kind))
        count = j.call(collection, "Collection", "Count")
        if not count:
            return self.spot(r)
        item = j.obj(j.call(collection, "Collection", "Range", r.randrange(count), 1)[0])
        if kind == "Get_Symbols":
            return self.inside(j.symbol_centre(item), r)
        points = j.items(j.obj(j.call(item, "IKvnLine", "Get_Points")))
        if not points:
            return self.spot(r)
        k = r.randrange(len(points))
        a = [int(v) for v in j.call(points[k], "IKvnStatusPoint", "GetXYZ")]
        b = [int(v) for v in j.call(points[min(k + 1, len(points) - 1)], "IKvnStatusPoint",
                                    "GetXYZ")]
        return self.inside(j.screen_point((a[0] + b[0]) // 2, (a[1] + b[1]) // 2), r)

    def inside(self, at, r):
        """at when the view shows it, else a free spot of the view."""
        left, top, right, bottom = self.view()
        return at if left < at[0] < right and top < at[1] < bottom else self.spot(r)

    def alive(self):
        code = self.j.process.poll()
        if code is not None:
            raise journey.JourneyFailure("the program ended with %d at action %d" %
                                         (code, self.action))

    def modal(self):
        """Whether a modal dialog of the program is open."""
        self.alive()
        try:
            self.j.system_variable("WidgetText -")
        except dbus.DBusException as error:
            message = error.get_dbus_message() or ""
            if "needs an open dialog" in message:
                return False
            if "has no control" in message:
                return True
            self.alive()
            raise
        return True

    def open_menus(self):
        """The windows without a title that came since the start: menus (a window with a title is
        a dialog or a window of the program's own, which settle answers)."""
        return set(self.j.windows("")) - self.menus - set(self.j.windows("."))

    def menu_open(self):
        """Whether a menu of the program is open: a window without a title came (a hint's
        window is one too) and the program shows one of its menus."""
        return bool(self.open_menus()) and any(
            self.j.shown(m) for m in ["StdPopupMenu"] + sorted(SAFE_ITEMS))

    def close_menus(self):
        """Esc until the menus an action left open are gone."""
        for _ in range(6):
            if not self.menu_open():
                return
            self.note("a menu is open: Escape")
            self.j.key("Escape")
            self.j.system_variable("InputHeld")
        raise journey.JourneyFailure("a menu stays open after six Esc")

    # ---- dialogs

    def settle(self, r):
        """Every dialog the input brought answered, and the program done with the input."""
        j = self.j
        answered = {}
        while True:
            self.alive()
            if not self.modal():
                active = j.active()
                stray = set(j.windows(".")) - self.known
                if active in stray and active not in answered:
                    # A window of the program's own that is no dialog (a result window): it
                    # closes on Esc; one that stays is one of the program's windows from now on.
                    answered[active] = 1
                    self.note("window %r: Escape" % self.title(active))
                    j.key("Escape")
                    continue
                self.known |= stray
                if active != self.main:
                    # The keys go back to the drawing, as a person clicks into the main window.
                    j.xdotool("windowactivate", self.main)
                    journey.wait_for(lambda: j.active() == self.main, "the main window active")
                journey.wait_for(lambda: not j.system_variable("InputHeld"),
                                 "the program done with the input")
                if not self.modal() and not self.menu_open():
                    return
                # The input's handler may open a menu once a dialog is answered (a right click
                # that ended a line): a person closes it.
                self.close_menus()
                continue
            dialog = journey.wait_for(
                lambda: self.modal() and (j.active() not in (None, self.main)) and j.active(),
                "the dialog to take the keys")
            # A person reads the dialog before answering.
            time.sleep(0.2)
            if j.active() != dialog:
                continue
            title = self.title(dialog)
            tries = answered.get(dialog, 0)
            answered[dialog] = tries + 1
            if tries >= 8:
                raise journey.JourneyFailure("the dialog %r closes on neither Esc nor Return" %
                                             title)
            key = "Escape" if self.file_dialog(title) or tries >= 2 else r.choice(
                ["Escape", "Return"])
            self.note("dialog %r: %s" % (title, key))
            j.key(key)
            # The program has the key once it answers; a dialog that is still there gets another.
            j.system_variable("InputHeld")

    def title(self, window):
        try:
            return self.j.xdotool("getwindowname", window).strip()
        except Exception:  # noqa: BLE001 - a window gone meanwhile has no title
            return "?"

    def file_dialog(self, title):
        if re.search(r"print|open|save|select|file|folder|export|import", title, re.I):
            return True
        try:
            self.j.dialog_text("fileNameEdit")
            return True
        except dbus.DBusException:
            return False

    # ---- the actions

    def click(self, r):
        x, y = self.spot(r)
        self.note("click %d %d" % (x, y))
        self.j.click(x, y)

    def click_object(self, r):
        x, y = self.object_spot(r)
        self.note("click object %d %d" % (x, y))
        self.j.click(x, y)

    def double_click(self, r):
        x, y = self.object_spot(r) if r.random() < 0.7 else self.spot(r)
        self.note("double click %d %d" % (x, y))
        self.j.double_click(x, y)

    def drag(self, r):
        x, y = self.object_spot(r) if r.random() < 0.6 else self.spot(r)
        tx, ty = self.spot(r)
        self.note("drag %d %d to %d %d" % (x, y, tx, ty))
        self.j.glide(x, y)
        self.j.press()
        time.sleep(journey.GAP_S)
        self.j.glide(tx, ty, steps=10)
        time.sleep(journey.GAP_S)
        self.j.release()

    def key(self, r):
        (key,) = r.choices([k for _, k in KEYS], [w for w, _ in KEYS])
        self.note("key " + key)
        self.j.key(key)

    def wheel(self, r):
        x, y = self.spot(r)
        button = r.choice([4, 5])
        times = r.randint(1, 3)
        self.note("wheel %s x%d at %d %d" % ("up" if button == 4 else "down", times, x, y))
        self.j.glide(x, y)
        for _ in range(times):
            self.j.click(button=button)

    def page_tab(self, r):
        j = self.j
        if not j.shown("PageTabs"):
            key = r.choice(["Next", "Prior"])
            self.note("page key " + key)
            j.key(key)
            return
        x, y, w, h = j.control_rect("PageTabs")
        # The tabs begin after the history buttons' margin; a click past the last one is lost.
        tabs = j.call(j.obj(j.call(j.drawing(), "IKvnDrawing", "Get_Pages")), "Collection",
                      "Count")
        at = x + 50 + r.randrange(max(1, min(w - 50, TAB_WIDTH * (tabs + 1)))), y + h // 2
        self.note("page tab %d %d" % at)
        j.click(*at)

    def context_menu(self, r):
        j = self.j
        x, y = self.object_spot(r) if r.random() < 0.6 else self.spot(r)
        self.note("context menu at %d %d" % (x, y))
        j.click(x, y, button=3)
        j.system_variable("InputHeld")
        if not self.open_menus() or self.modal():
            return
        if r.random() < 0.25:
            self.note("context menu: Escape")
        else:
            self.pick("StdPopupMenu", r.sample(POPUP_ITEMS, len(POPUP_ITEMS)))
        self.close_menus()

    def pick(self, menu, items):
        """The first of items that the open menu shows clicked by mouse."""
        j = self.j
        for item in items:
            try:
                x, y, w, h = j.control_rect("%s %s" % (menu, item))
            except dbus.DBusException:
                continue
            self.note("menu %s item %s" % (menu, item))
            shown = self.open_menus()
            j.click(x + w // 2, y + h // 2)
            # A disabled item leaves the menu open.
            j.system_variable("InputHeld")
            if set(j.windows("")) & shown:
                self.close_menus()
            return
        self.note("menu %s: nothing to pick" % menu)

    def menu_by_mouse(self, r):
        j = self.j
        menu = r.choice(sorted(SAFE_ITEMS))
        x, y, w, h = j.control_rect("MainMenu " + menu)
        self.note("menu %s opened by mouse" % menu)
        j.click(x + w // 2, y + h // 2)
        journey.wait_for(self.open_menus, "the %s to open" % menu)
        self.pick(menu, r.sample(SAFE_ITEMS[menu], len(SAFE_ITEMS[menu])))
        self.close_menus()

    ACTIONS = [(16, click), (14, click_object), (5, double_click), (8, drag), (30, key),
               (3, wheel), (4, page_tab), (6, context_menu), (4, menu_by_mouse)]

    def run(self, first, last, on_check):
        j = self.j
        j.glide(*j.drawing_spot(0.5, 0.5))
        weights = [w for w, _ in self.ACTIONS]
        for n in range(first, last + 1):
            self.action = n
            r = random.Random("%d:%d" % (self.seed, n))
            (act,) = r.choices([a for _, a in self.ACTIONS], weights)
            act(self, r)
            self.settle(r)
            if n % CHECK_EVERY == 0:
                on_check()

    # ---- checks

    def quiet(self, r=None):
        """The drawing with nothing under way: Esc twice, the dialogs answered."""
        r = r or random.Random("%d:quiet" % self.seed)
        self.close_menus()
        self.settle(r)
        self.j.glide(*self.j.drawing_spot(0.5, 0.5))
        for _ in range(2):
            self.j.key("Escape")
            self.settle(r)

    def check(self, save=True):
        """Ctrl+S saves (save), the program runs, the bus answers, the log holds no sanitizer
        report. With save: what the program said when it did not save, else None."""
        j = self.j
        self.quiet()
        started = time.monotonic()
        self.j.call(self.j.app, "IKvnApplication", "Get_ActiveDocument")
        answer = time.monotonic() - started
        self.longest_answer = max(self.longest_answer, answer)
        j.check(answer <= BUS_LIMIT_S, "the bus answered after %.1f s at action %d" %
                (answer, self.action))
        self.sanitizer_free()
        self.alive()
        if not save:
            self.note("check: %d undo steps" % j.undo_steps()[0])
            return
        before = file_state(j.project)
        changed = not bool(j.call(j.document(), "IKvnDocument", "Get_Saved"))
        self.note("check: Ctrl+S (%s, %d undo steps)" % ("changed" if changed else "unchanged",
                                                          j.undo_steps()[0]))
        log_from = os.path.getsize(j.path("program.log"))
        j.key("ctrl+s")
        self.settle(random.Random("%d:save" % self.seed))

        def outcome():
            why = self.said_not_saved(log_from)
            if why:
                return why
            if not j.call(j.document(), "IKvnDocument", "Get_Saved"):
                return None
            return "saved" if not changed or file_state(j.project) != before else None
        result = journey.wait_for(outcome, "Ctrl+S at action %d to save the %s project or say "
                                  "why not" % (self.action, "changed" if changed else "unchanged"))
        if result != "saved":
            self.note("check: the program said: " + result)
            print("action %d: Ctrl+S did not save, the program said: %s" % (self.action, result))
        self.sanitizer_free()
        self.alive()
        return None if result == "saved" else result

    def said_not_saved(self, offset):
        """The program's word since offset of its log that the save command cannot run now."""
        if self.not_saved is None:
            self.not_saved = re.compile(re.escape(self.j.program_text(NOT_SAVED)).replace(
                "%s", ".*"))
        with open(self.j.path("program.log"), "rb") as f:
            f.seek(offset)
            found = self.not_saved.search(f.read().decode(errors="replace"))
        return found.group(0) if found else None

    def sanitizer_free(self):
        with open(self.j.path("program.log"), "rb") as f:
            text = f.read().decode(errors="replace")
        found = SANITIZER.search(text)
        if found:
            raise journey.JourneyFailure("a sanitizer report by action %d: %s" %
                                         (self.action, text[found.start():found.start() + 400]))


def file_state(path):
    """What tells a write of the file: its time and its bytes."""
    with open(path, "rb") as f:
        return os.stat(path).st_mtime_ns, f.read()


def records(path):
    """The records of a project file, dates and the file's own name aside."""
    with open(path, encoding="utf-8-sig", errors="replace") as f:
        lines = f.read().splitlines()
    name = re.escape(os.path.splitext(os.path.basename(path))[0])
    return [STAMP.sub("<date>", re.sub(name, "<name>", line)) for line in lines]


def first_difference(a, b):
    for k, (x, y) in enumerate(zip(a, b)):
        if x != y:
            return "line %d: %r / %r" % (k + 1, x, y)
    return "lengths %d / %d" % (len(a), len(b))


def page_contents(j):
    """Every page as the object model tells it: its number, symbols with their boxes, lines,
    texts."""
    pages = []
    for page in j.pages():
        symbols = sorted((str(j.call(s, "IKvnSymbol", "Get_Name")), j.symbol_rect(s))
                         for s in j.symbols(page))
        texts = j.items(j.obj(j.call(page, "IKvnFigure", "Get_Texts")))
        pages.append((str(j.call(page, "IKvnPage", "Get_PageNumber")), symbols,
                      sorted(j.lines(page)),
                      sorted(str(j.call(t, "IKvnText", "Get_Text")) for t in texts)))
        j.release_objects()
    return pages


def page_difference(before, after):
    """What differs first between two readings of the pages."""
    for old, new in zip(before, after):
        for what, a, b in zip(("number", "symbols", "lines", "texts"), old, new):
            if a != b:
                a, b = (x if isinstance(x, str) else set(map(repr, x)) for x in (a, b))
                if isinstance(a, set):
                    a, b = sorted(a - b), sorted(b - a)
                return "page %s, %s: the sample's %s, now %s" % (old[0], what, a, b)
    return "%d pages, now %d" % (len(before), len(after))


def reopen(j):
    """The program ended and a new process started on the saved project."""
    code = j.stop_program()
    j.check(code == 0, "the program ended with %d" % code)
    j.start_program([j.project])


def main():
    seed, last = int(sys.argv[4]), int(sys.argv[5])
    extra = sys.argv[6:]
    undo = "undo" in extra
    numbers = [int(a) for a in extra if a.isdigit()]
    first = numbers[0] if numbers else 1

    def steps(j):
        with open(j.path("session.log"), "w") as log:
            session = Session(j, seed, log)
            print("seed %d, actions %d to %d%s; the log: %s" %
                  (seed, first, last, ", then undo" if undo else "", j.path("session.log")))
            before = page_contents(j) if undo else None
            started = time.monotonic()
            try:
                # A save clears the undo steps: the undo session saves only at its end.
                session.run(first, last, lambda: session.check(save=not undo))
                if undo:
                    undo_everything(j, session)
            except Exception:
                print("replay: random_session.py PROGRAM SAMPLE FOLDER %d %d%s %d" %
                      (seed, session.action, " undo" if undo else "", session.action))
                print("---- the last actions")
                log.flush()
                with open(j.path("session.log")) as f:
                    for line in f.read().splitlines()[-25:]:
                        print(line)
                raise
            minutes = (time.monotonic() - started) / 60
            why = session.check()
            # What follows reads the saved file back.
            j.check(why is None, "the last Ctrl+S did not save: %s" % why)
            print("%d actions in %.1f min: %.0f actions per minute; the bus answered a check "
                  "within %.1f s" % (last - first + 1, minutes, (last - first + 1) / minutes,
                                     session.longest_answer))
            reopen(j)
            if undo:
                after = page_contents(j)
                j.check(after == before, "the saved pages after undoing everything differ from "
                        "the sample's: " + page_difference(before, after))
                return
            again = j.path("work", "again.PRO")
            j.call(j.document(), "IKvnDocument", "SaveAs", again)
            first_file, second_file = records(j.project), records(again)
            j.check(first_file == second_file,
                    "saved again by a new process, the project differs: " +
                    first_difference(first_file, second_file))

    journey.run(steps, settings="[SystemData]\nUndoLevel=60\n" if undo else "")


def undo_everything(j, session):
    """Ctrl+Z until nothing is left to undo, each taking back one step."""
    session.quiet()
    while True:
        left = j.undo_steps()[0]
        if left == 0:
            return
        session.note("undo, %d left" % left)
        j.key("ctrl+z")
        session.settle(random.Random("%d:undo:%d" % (session.seed, left)))
        j.expect(lambda: j.undo_steps()[0] < left, True,
                 "Ctrl+Z to take back a step (%d left)" % left)


main()
