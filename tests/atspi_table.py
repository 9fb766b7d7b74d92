"""Opens the 一覧表 of a three-row list with its key, edits an amount, deletes
a row and undoes it, all through xdotool, and reads both windows over AT-SPI
after each step: the table's cells, the main window's total. Runs inside a
virtual display and a session bus of its own (see atspi_window.sh)."""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi_window import controls, find_application, xdotool

TABLE_TITLE = "一覧表"


def names(app):
    return {name for _, name, _, _ in controls(app)}


def wait_for(app, step, wanted, unwanted=()):
    """Reads the tree until every wanted name is there and no unwanted one."""
    deadline = time.monotonic() + 15
    while True:
        present = names(app)
        missing = [w for w in wanted if w not in present]
        stale = [u for u in unwanted if u in present]
        if not missing and not stale:
            return
        if time.monotonic() > deadline:
            print(step, "missing:", missing, "still there:", stale)
            for name in sorted(present):
                print("  ", name)
            sys.exit(1)
        time.sleep(0.2)


def main(program):
    subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                    "org.a11y.Bus.GetAddress"], check=True, stdout=subprocess.DEVNULL, timeout=30)
    folder = tempfile.mkdtemp()
    sheet = os.path.join(folder, "pay.csv")
    with open(sheet, "w", encoding="utf-8") as f:
        f.write("山口 花子,273595\r\n佐藤,8768\r\n鈴木,12345\r\n")
    window = subprocess.Popen([program, sheet])
    try:
        app = find_application()
        xdotool("search", "--sync", "--name", "^Mabrin Keisan$", "windowfocus", "--sync")
        xdotool("key", "F4")
        xdotool("search", "--sync", "--onlyvisible", "--name", f"^{TABLE_TITLE}$", "windowfocus", "--sync")
        wait_for(app, "opened", ["1 山口 花子 273,595円", "2 佐藤 8,768円", "10000円 27枚", "合計 294,708円",
                                 "合計 3件"])

        # The third row's amount: down twice, right twice, typed over.
        xdotool("key", "Down", "Down", "Right", "Right")
        xdotool("type", "--delay", "20", "50000")
        xdotool("key", "Return")
        wait_for(app, "edited", ["3 鈴木 50,000円", "合計 332,363円", "鈴木 50,000円"], ["3 鈴木 12,345円"])

        xdotool("key", "Up", "Delete")
        wait_for(app, "deleted", ["合計 323,595円", "合計 2件"], ["2 佐藤 8,768円"])
        xdotool("key", "ctrl+z")
        wait_for(app, "undone", ["2 佐藤 8,768円", "合計 332,363円", "合計 3件"])
    finally:
        window.terminate()
        window.wait(timeout=30)
    print("the table is read, edited and undone from the keyboard, and the main window follows")


if __name__ == "__main__":
    main(sys.argv[1])
