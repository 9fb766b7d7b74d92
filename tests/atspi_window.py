"""Types the worked example into the window and reads its accessible tree
over AT-SPI: every figure must be found under a name that says what it is,
and follow a denomination toggled with its key. Runs inside a virtual display
and a session bus of its own (see atspi_window.sh)."""
import subprocess
import sys
import time

import pyatspi

WINDOW_TITLE = "Mabrin Keisan"
DENOMINATIONS = ["10000", "5000", "2000", "1000", "500", "100", "50", "10", "5", "1"]
EXAMPLE_COUNTS = ["1", "1", "0", "5", "1", "5", "1", "5", "2", "3"]


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=30)


def controls(app):
    """(role, name, checked, text) of every accessible under the application."""
    found = []

    def walk(node):
        node.clearCache()
        text = None
        if node.getRoleName() == "text":
            t = node.queryText()
            text = t.getText(0, t.characterCount)
        checked = node.getState().contains(pyatspi.STATE_CHECKED)
        found.append((node.getRoleName(), node.name, checked, text))
        for child in node:
            if child is not None:
                walk(child)

    walk(app)
    return found


def expected_after_example(one_yen_used):
    counts = list(EXAMPLE_COUNTS)
    if not one_yen_used:
        counts[-1] = "0"
    wanted = [("label", f"{d}円 {c}枚") for d, c in zip(DENOMINATIONS, counts)]
    wanted += [
        ("label", "合計 21,113円"),
        ("label", "余 0円" if one_yen_used else "余 3円"),
        ("frame", WINDOW_TITLE),
        ("list", "金額の一覧 2件"),
        ("text", "入力"),
        ("push button", "ファイルから読み込む"),
        ("push button", "一覧をファイルに保存する"),
        ("push button", "クリップボードから取り込む"),
        ("push button", "枚数をクリップボードにコピーする"),
        ("push button", "一覧をすべて消す"),
    ]
    wanted += [("check box", f"{d}円を使う") for d in DENOMINATIONS]
    return wanted


def wait_for(app, wanted, checked_boxes):
    """Reads the tree until it shows everything wanted; the last reading."""
    deadline = time.monotonic() + 15
    while True:
        found = controls(app)
        present = {(role, name) for role, name, _, _ in found}
        missing = [w for w in wanted if w not in present]
        checked = {name for role, name, on, _ in found if role == "check box" and on}
        if not missing and checked == checked_boxes:
            return found
        if time.monotonic() > deadline:
            print("missing:", missing)
            print("checked:", sorted(checked), "wanted:", sorted(checked_boxes))
            for line in found:
                print("  ", line)
            sys.exit(1)
        time.sleep(0.2)


def find_application():
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and any(w is not None and w.name == WINDOW_TITLE for w in app):
                return app
        time.sleep(0.2)
    print("the window never showed on the accessibility bus")
    sys.exit(1)


def main(program):
    # The accessibility bus runs before the program starts, so that the
    # program finds it and registers at once.
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"], check=True, stdout=subprocess.DEVNULL, timeout=30)
    window = subprocess.Popen([program])
    try:
        app = find_application()
        xdotool("search", "--sync", "--name", f"^{WINDOW_TITLE}$", "windowfocus", "--sync")
        for amount in ["12345", "8768"]:
            xdotool("type", "--delay", "20", amount)
            xdotool("key", "Return")

        all_but_2000 = {f"{d}円を使う" for d in DENOMINATIONS if d != "2000"}
        found = wait_for(app, expected_after_example(True), all_but_2000)
        field = [text for role, name, _, text in found if role == "text" and name == "入力"]
        if field != ["0"]:
            print("entry field shows", field)
            sys.exit(1)

        xdotool("key", "alt+0")
        wait_for(app, expected_after_example(False), all_but_2000 - {"1円を使う"})
        xdotool("type", "--delay", "20", "77")
        found = controls(app)
        field = [text for role, name, _, text in found if role == "text" and name == "入力"]
        if field != ["77"]:
            print("typing after Alt+0 reached the field as", field)
            sys.exit(1)
    finally:
        window.terminate()
        window.wait(timeout=30)
    print("the window reads out every figure with its meaning")


if __name__ == "__main__":
    main(sys.argv[1])
