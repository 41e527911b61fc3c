#!/usr/bin/env python3
"""Prints one clang-tidy log's findings (with their notes and source lines)
and exits 1 when any is left, 0 when none.

Dropped: what clang-tidy 16's cppcoreguidelines-avoid-reference-coroutine-
parameters reports inside a coroutine but not of one: the parameters of a
lambda written in a coroutine's body (unless the lambda is itself a
coroutine, returning a Task), and the implicit copy and move constructors of
such a lambda (reported at its '[') or of a struct or class declared there
(reported at its name).
"""
import re
import sys

HEAD = re.compile(r"^(?P<file>[^:\s][^:]*):(?P<line>\d+):(?P<col>\d+): (?P<kind>error|warning): .*\[(?P<checks>[^\]]+)\]$")
NOISE = re.compile(r"^(\d+ warnings?( and \d+ errors?)? generated\.|Suppressed \d+ warnings.*|Use -header-filter.*|\d+ warnings? treated as errors|Error while processing .*)$")


def not_of_a_coroutine(path, line, col):
    """True when the reported parameter is a lambda's and the lambda is no
    coroutine, or the report points at a lambda's '[' or a local type's name."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
    except OSError:
        return False
    if line > len(lines):
        return False
    if lines[line - 1][col - 1:col] == "[":
        return True
    if re.search(r"\b(struct|class)\s+$", lines[line - 1][:col - 1]):
        return True
    text = "\n".join(lines)
    at = sum(len(l) + 1 for l in lines[:line - 1]) + col - 1
    # Back to the '(' that opens this parameter list.
    depth, i = 0, at - 1
    while i >= 0:
        c = text[i]
        if c in ")]}>":
            depth += 1
        elif c in "(<[{":
            if depth == 0:
                if c == "(":
                    break
                if c in "<":
                    i -= 1
                    continue
                return False
            depth -= 1
        i -= 1
    if i < 0:
        return False
    before = text[:i].rstrip()
    if not before.endswith("]"):
        return False  # a named function: a coroutine's own parameter
    # A lambda: a coroutine only when it declares a Task (awaitable) result.
    depth, j = 0, i
    while j < len(text):
        if text[j] == "(":
            depth += 1
        elif text[j] == ")":
            depth -= 1
            if depth == 0:
                break
        j += 1
    tail = text[j + 1:text.find("{", j + 1)]
    return not re.search(r"->\s*(Task|asio::awaitable|boost::asio::awaitable)\s*<", tail)


blocks, current = [], None
with open(sys.argv[1], encoding="utf-8", errors="replace") as log:
    for raw in log:
        line = raw.rstrip("\n")
        if NOISE.match(line):
            continue
        m = HEAD.match(line)
        if m:
            current = [m, [line]]
            blocks.append(current)
        elif current:
            current[1].append(line)
        elif line.strip():
            blocks.append([None, [line]])

# Boost 1.81's Beast declares async_teardown for an SSL stream twice (a friend
# and a free function); g++ takes either, clang calls it ambiguous and stops
# instantiating there. Not a fault of ours, so not a finding.
BEAST_TEARDOWN = re.compile(r"/boost/beast/.*: error: call to 'async_teardown' is ambiguous \[clang-diagnostic-error\]$")

seen, left = set(), 0
for m, lines in blocks:
    if m and BEAST_TEARDOWN.search(lines[0]):
        continue
    if m and "cppcoreguidelines-avoid-reference-coroutine-parameters" in m["checks"] and not_of_a_coroutine(
            m["file"], int(m["line"]), int(m["col"])):
        continue
    key = "\n".join(lines)
    if key in seen:
        continue
    seen.add(key)
    left += 1
    print(key)
sys.exit(1 if left else 0)
