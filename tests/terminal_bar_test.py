#!/usr/bin/env python3
"""trasolin-convert's bar on pseudo-terminals of given widths: every line it
draws takes a column short of the width, so the screen never scrolls, its name
at most 40 columns and the bar the rest, and at the end the screen holds the
results alone.

    terminal_bar_test.py TRASOLIN_CONVERT
"""
import fcntl
import os
import re
import struct
import subprocess
import sys
import tempfile
import termios

converter = sys.argv[1]
failures = []


def check(description, condition, detail=""):
    if not condition:
        failures.append(f"{description}: {detail}")


def run_on_terminal(arguments, columns, rows=10, folder=None):
    """The converter's bytes on a terminal `columns` wide, standard output and
    error alike (0: a terminal that does not tell its width)."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))
    attributes = termios.tcgetattr(slave)
    attributes[1] &= ~termios.ONLCR  # the program's own line ends
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    process = subprocess.Popen([converter, *arguments], cwd=folder, stdin=slave,
                               stdout=slave, stderr=slave, start_new_session=True)
    os.close(slave)
    output = b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # EIO: the program has ended and closed its side
            break
        if not chunk:
            break
        output += chunk
    os.close(master)
    return process.wait(), output


def screen_of(text, columns):
    """What a terminal `columns` wide shows after `text`, row by row, and how
    often it moved to a new row of itself because a line filled its width."""
    rows, row, column, wraps = [[]], 0, 0, 0
    for character in text:
        if character == "\r":
            column = 0
        elif character == "\n":
            row, column = row + 1, 0
        else:
            if column == columns:  # a console wraps here at once, xterm at the next character
                row, column, wraps = row + 1, 0, wraps + 1
            while len(rows) <= row:
                rows.append([])
            line = rows[row]
            line.extend(" " * (column + 1 - len(line)))
            line[column] = character
            column += 1
    return ["".join(r).rstrip() for r in rows if "".join(r).strip()], wraps


def without_counter(line):
    """The bar's line less which log of how many it shows ("1/2 ")."""
    return re.sub(r"^\d+/\d+ ", "", line)


def bar_lines(text):
    """Each line the bar draws: what follows a carriage return, up to the next
    control character, less the spaces that clear what came before."""
    return [piece.rstrip(" ") for piece in re.split(r"[\r\n]", text) if piece.strip()]


with tempfile.TemporaryDirectory() as work:
    def make_log(path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="") as log:
            log.write("Date;Time;Latitude;Longitude;Alt_AGL\r\n")
            for i in range(1, 20001):
                log.write(f"2024-06-15;{i // 3600:02d}:{i // 60 % 60:02d}:{i % 60:02d};52.{i:06d};21.{i:06d};120\r\n")

    make_log(os.path.join(work, "big.csv"))
    # a path far wider than any of the terminals, in letters of two bytes
    folder = os.path.join(work, "loty_żółwia_nad_łąką_" * 4, "źdźbło_gęśli_jaźni")
    long_path = os.path.join(folder, "lot_gęś.csv")
    make_log(long_path)

    cases = [  # terminal width, the log, how the bar shows the log's path, options
        (50, "big.csv", "whole", []),
        (0, "big.csv", "whole", []),  # a width not told: 80
        (250, "big.csv", "whole", []),  # the bar as wide as the terminal
        (50, long_path, "cut", []),
        (23, long_path, "cut", []),  # "..." with one character, and 10 cells
        (120, long_path, "cut", []),
        (22, long_path, "none", []),  # too narrow for more than the percentage
        (19, "big.csv", "none", []),
        # a run in phases: measured, written, then packed, the bar forward only
        (80, "big.csv", "whole", ["--timed", "--format", "kmz"]),
    ]
    for columns, log, shows, options in cases:
        name = f"{columns} columns, {'the long path' if log == long_path else log} {' '.join(options)}"
        status, output = run_on_terminal([*options, log, "missing.csv"], columns, folder=work)
        try:
            text = output.decode("utf-8")
        except UnicodeDecodeError as error:
            check(f"{name}: whole UTF-8 characters", False, error)
            continue
        width = columns or 80
        results = [f"{log}: OK!  20001 wpisów", "missing.csv: File not found"]
        check(f"{name}: status", status == 1, status)

        # the results may wrap where they are wider than the terminal; the bar never
        screen = screen_of(text, width)
        alone = screen_of("".join(result + "\n" for result in results), width)
        check(f"{name}: the screen holds the results alone, no row more", screen == alone,
              f"{screen} where the results alone give {alone}")

        lines = [line for line in bar_lines(text) if line not in results]
        widest = max((len(line) for line in lines), default=0)
        check(f"{name}: a column short of the width", widest <= width - 1, f"{widest} columns")
        if shows != "none":
            short = [line for line in lines if len(line) != width - 1]
            check(f"{name}: the bar takes the rest of the line", not short, short[:1])
            names = [len(without_counter(line).split(" [")[0]) for line in lines]
            check(f"{name}: the name in 40 columns at most", max(names) <= 40, max(names))
            cells = [len(line.split(" [")[-1].split("] ")[0]) for line in lines]
            check(f"{name}: 10 cells at the least", min(cells) >= 10, min(cells))
        percents = [int(m.group(1)) for line in lines for m in [re.search(r"(\d+)%$", line)] if m]
        check(f"{name}: every line ends in its percentage", len(percents) == len(lines), lines[:3])
        check(f"{name}: the percentage rises step by step to 100",
              len(percents) >= 4 and percents == sorted(set(percents)) and percents[-1] == 100,
              percents)
        if shows != "none" and (columns == 0 or columns >= 50):
            check(f"{name}: which log of how many", all(line.startswith("1/2 ") for line in lines), lines[:1])
        def path_as_it_should(line):
            line = without_counter(line)
            shown = line.split(" [")[0]
            if shows == "none":
                return re.fullmatch(r" *\d+%", line) is not None
            if shows == "whole":
                return shown == log
            # cut from the left, the rest of the line as wide as it may be
            return shown.startswith("...") and log.endswith(shown[3:])
        wrong = [line for line in lines if not path_as_it_should(line)]
        check(f"{name}: the path {shows}", not wrong, wrong[:1])
        if columns == 50:  # there the file name shows whole
            check(f"{name}: the file name shows", all(
                without_counter(line).split(" [")[0].endswith(os.path.basename(log)) for line in lines),
                lines[:1])

    # logs side by side: the bar of the earliest still converting, counted
    # forward only, never mixed with the results
    for log in ("many/1.csv", "many/2.csv", "many/3.csv"):
        make_log(os.path.join(work, log))
    status, output = run_on_terminal(["--jobs", "2", "many"], 80, folder=work)
    text = output.decode("utf-8", "replace")
    results = [f"many/{n}.csv: OK!  20001 wpisów" for n in (1, 2, 3)]
    check("side by side: status", status == 0, status)
    check("side by side: the screen holds the results alone", screen_of(text, 80) == (results, 0),
          screen_of(text, 80))
    lines = [line for line in bar_lines(text) if line not in results]
    counters = [int(m.group(1)) for line in lines for m in [re.match(r"(\d)/3 many/\1\.csv \[", line)] if m]
    check("side by side: each bar line names its log and which of 3", len(counters) == len(lines), lines[:3])
    check("side by side: the counter goes forward", counters == sorted(counters) and counters[0] == 1,
          counters)

    # no terminal, no bar
    result = subprocess.run([converter, "big.csv"], cwd=work, capture_output=True)
    check("no terminal: no bar", result.stderr == b"", result.stderr[:80])

for failure in failures:
    print("FAIL:", failure)
print("passed" if not failures else f"{len(failures)} failed")
sys.exit(1 if failures else 0)
