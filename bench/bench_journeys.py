#!/usr/bin/python3
"""bench_journeys: how long the program takes from a click on the page to the paint that shows
what the click made, in the Release program driven as the journeys drive it (tests/journeys:
Xvfb, openbox, the private bus of private_session.sh, real X input through xdotool).

  a wire's second click: the line tool's first click in free space (the Signal dialog answered
    Park), the second click 80 px to the right adds the wire's segment, Esc ends the wire (Park
    again);
  a lamp placed by a click: the IEC_LAMP of the shipped library taken from the library browser,
    it hangs at the cursor and each click places one (with the lines the router gives it).
Both on the free space of the sample's fourth page, in a grid of spots.

The times come from the program's own timing log (the logging category "mrl.docwindow.timing",
main/docwindow/InputTiming.h): for each press and release, the X event's server time, the time
the event reached the document window and the end of the paint that shows its result. The X
server's clock is this machine's CLOCK_MONOTONIC in ms, the clock the log takes its own times
from, so both are measured: from the X event (server time, ms resolution) and from the delivery
to the window. The outcome of every click is read back over the bus (one more symbol, one more
undo step) before its lines are taken.

Run by the wrapper of the bench build (build-bench/bin/bench_journeys, which ./bench.sh runs with
the others) or by hand:
  tests/private_session.sh /usr/bin/python3 bench/bench_journeys.py build-bench/bin/mrlcad \\
      data/Samples/MotorStarter.PRO /tmp/bench_journeys [--repetitions=30] [--benchmark_filter=RE]
--benchmark_filter chooses the measures by name (Journeys/PlaceSymbol, Journeys/WireSecondClick);
other --benchmark_ options of ./bench.sh are passed over."""

import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "journeys", "harness"))
import journey  # noqa: E402

TARGET_MS = 16.0
TIMING = re.compile(r"mrl\.docwindow\.timing: (press|release|double) button=(\S+) server=(\d+) "
                    r"delivered=([0-9.]+) painted=(\S+)")
# Where the clicks go on the fourth page of the sample (the terminal diagram), as fractions of the
# view's zoom box: its free space right of the terminals, the wires left of the lamps, rows and
# columns far enough apart for the snap and for a lamp with its name.
PAGE = "4"
WIRE_SPOTS = [(x, 0.37 + 0.0275 * k) for x in (0.393, 0.483) for k in range(15)]
LAMP_SPOTS = [(x, 0.37 + 0.052 * k) for x in (0.593, 0.645, 0.696, 0.748) for k in range(8)]


class TimingLog:
    """The timing lines the program wrote to its log since the last mark."""

    def __init__(self, path):
        self.path, self.offset = path, 0

    def mark(self):
        self.offset = os.path.getsize(self.path)

    def events(self):
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            text = f.read().decode(errors="replace")
        found = []
        for m in TIMING.finditer(text):
            painted = None if m.group(5) == "none" else float(m.group(5))
            found.append({"kind": m.group(1), "button": m.group(2), "server": int(m.group(3)),
                          "delivered": float(m.group(4)), "painted": painted})
        return found

    def click(self, what):
        """The press and the release of the left button since the mark, once both are written."""
        def both():
            left = [e for e in self.events() if e["button"] == "left"]
            kinds = [e["kind"] for e in left]
            if "press" in kinds and "release" in kinds[kinds.index("press"):]:
                press = left[kinds.index("press")]
                release = next(e for e in left[kinds.index("press"):] if e["kind"] == "release")
                return press, release
            return None
        return journey.wait_for(both, "the timing lines of " + what)


def wait_dialog_parked(j):
    """The Signal dialog at a free wire end answered Park, OK; back when the drawing has the
    input again."""
    j.wait_window("^Signal$")
    j.key("alt+p", "Return")
    j.wait_window_gone("^Signal$")
    journey.wait_for(lambda: j.active_window() == j.main_window, "the drawing active again")


def spots(cells, count, what):
    if count > len(cells):
        raise journey.JourneyFailure("no more than %d %s fit on the page" % (len(cells), what))
    return cells[:count]


def place_symbols(j, log, count):
    j.go_to_page(PAGE)
    j.take_from_browser("IEC_LAMP")
    clicks = []
    for k, (fx, fy) in enumerate(spots(LAMP_SPOTS, count, "lamps")):
        before = len(j.symbol_names())
        x, y = j.drawing_spot(fx, fy)
        j.glide(x, y)
        time.sleep(journey.GAP_S)
        log.mark()
        j.click()
        j.expect(lambda: len(j.symbol_names()), before + 1, "lamp %d placed" % (k + 1))
        clicks.append(log.click("lamp %d" % (k + 1)))
    j.key("Escape")
    return clicks


def draw_wires(j, log, count):
    # The sample opens with the line tool current: its key turns drawing on.
    j.go_to_page(PAGE)
    j.glide(*j.drawing_spot(0.65, 0.62))
    j.key("Escape")
    j.key("l")
    clicks = []
    for k, (fx, fy) in enumerate(spots(WIRE_SPOTS, count, "wires")):
        undo = j.undo_steps()[0]
        x, y = j.drawing_spot(fx, fy)
        j.click(x, y)
        wait_dialog_parked(j)
        j.glide(x + 80, y)
        time.sleep(journey.GAP_S)
        log.mark()
        j.click()
        j.expect(lambda: j.undo_steps()[0], undo + 1, "wire %d: its second point" % (k + 1))
        clicks.append(log.click("wire %d's second click" % (k + 1)))
        j.key("Escape")
        wait_dialog_parked(j)
    return clicks


def figures(values):
    return statistics.median(values), min(values), max(values)


def report(name, clicks, same_clock):
    rows = []
    for kind, index in (("press", 0), ("release", 1)):
        events = [c[index] for c in clicks]
        painted = [e for e in events if e["painted"] is not None]
        unpainted = len(events) - len(painted)
        from_delivery = [e["painted"] - e["delivered"] for e in painted]
        from_x = [e["painted"] - e["server"] for e in painted] if same_clock else []
        lag = [e["delivered"] - e["server"] for e in events] if same_clock else []
        rows.append((kind, from_x, from_delivery, lag, unpainted))
    print("%s (%d clicks)" % (name, len(clicks)))
    print("  %-34s %9s %9s %9s %9s" % ("", "median", "best", "worst", "target"))
    for kind, from_x, from_delivery, lag, unpainted in rows:
        for label, values, target in (("from the X event", from_x, TARGET_MS),
                                      ("from its delivery", from_delivery, TARGET_MS),
                                      ("X event to delivery", lag, None)):
            if not values:
                continue
            med, best, worst = figures(values)
            mark = ""
            if target is not None:
                mark = "%6.0f ms %s" % (target, "met" if med <= target else "MISSED")
            print("  %-34s %6.2f ms %6.2f ms %6.2f ms %s" %
                  ("%s, %s" % (kind, label), med, best, worst, mark))
        if unpainted:
            print("  %s: %d without a paint before the next event" % (kind, unpainted))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    options = dict(a[2:].partition("=")[::2] for a in sys.argv[1:] if a.startswith("--"))
    program, sample, folder = (os.path.abspath(a) for a in args[:3])
    count = int(options.get("repetitions", "30"))
    chosen = re.compile(options.get("benchmark_filter", "") or ".")
    # The wires first, while the line tool is the one the sample opens with.
    measures = [(name, run) for name, run in (("Journeys/WireSecondClick", draw_wires),
                                              ("Journeys/PlaceSymbol", place_symbols))
                if chosen.search(name)]
    if not measures:
        return 0
    j = journey.Journey(program, sample, folder, settings=journey.LIBRARY_SETTINGS,
                        log_rules="mrl.docwindow.timing.info=true")
    failed = True
    results = []
    try:
        j.start()
        log = TimingLog(j.path("program.log"))
        for name, run in measures:
            results.append((name, run(j, log, count)))
        failed = False
    except Exception:  # noqa: BLE001 - a failed run is reported with its screen and log
        import traceback
        traceback.print_exc()
    finally:
        code = j.finish(failed)
    if failed:
        print("bench_journeys failed: the screen is %s, the program's log %s" %
              (j.path("failure.png"), j.path("program.log")))
        return 1
    events = [e for _, clicks in results for c in clicks for e in c]
    # The X server stamps its events with CLOCK_MONOTONIC in ms; elsewhere only the delivery
    # counts.
    same_clock = all(-1.0 <= e["delivered"] - e["server"] < 10000 for e in events)
    print("bench_journeys: %s, load average %s" %
          (program, " ".join("%.2f" % v for v in os.getloadavg())))
    print("times to the end of the paint that shows the click's result (the press places; the "
          "release repaints the page)")
    if not same_clock:
        print("the X server's clock is not this machine's monotonic clock: from the delivery "
              "to the window only")
    for name, clicks in results:
        report(name, clicks, same_clock)
    if code != 0:
        print("the program ended with %d (its log: %s)" % (code, j.path("program.log")))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
