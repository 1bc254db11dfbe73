#!/usr/bin/env python3
"""Mutation testing of the game model.

Applies, one at a time, each single-line fault listed in tools/mutants.txt to
the model's source, rebuilds the unit tests in build-mutate/ (optimised, no
sanitizers) and runs them without the long soak (the read-only cases as an
unprivileged user, as the suite does). A mutant the tests catch
(a failing test, a crash, a hang, or a build error) is killed; one they pass
survives. The source is restored after each mutant, also when the run is
interrupted; a run killed outright restores it at the next start.

    tools/mutate.py                 # every mutant
    tools/mutate.py -k ball flow    # only mutants whose file or text holds a word
    tools/mutate.py --list          # the list, numbered
    tools/mutate.py --generated     # the generated set instead (see below)
    tools/mutate.py --generated -j 2   # two at a time, in two copies of the source

mutants.txt: one mutant a line, four fields split by tabs: the file, its exact
original text (found once in that file), the replacement, and what the fault
is. A description that starts with "equivalent:" names a fault no test can
see; it is not run and does not count. Lines starting with # are comments.

The generated set is made from the rule code as it is when the tool runs, in
five kinds (--kind picks some), each mutant one fault alone:

  relational  every relational operator swapped with its neighbour (< and <=,
              > and >=, == and !=);
  literal     every integer literal that is a whole operand of a comparison
              moved by one either way;
  drop        every operand of every chain of && or || dropped, with the
              operator beside it (a && b && c gives b && c, a && c and a && b);
  negate      every condition of an if, a while, a for and a ?: negated,
              c becoming !(c);
  remove      every statement that is a call and nothing more (f(...);,
              a.f(...);, p->f(...);, a::f<T>(...);, a.f().g(...);) replaced by
              {}, so that a branch or a loop it was the body of keeps one.

Comments, strings, characters and preprocessor lines are left out, and an
operator counts only with a space on either side, as clang-format writes
binary operators, which leaves out template brackets, <<, >>, ->, <=>,
operator== declarations and the && of T&&. The last three kinds read whole
expressions and statements across the lines clang-format wraps them on (a
chain ends at the bracket that holds it, a ;, a ,, a ? or :, an assignment, or
the head of an if, while or for), and such a mutant changes each of those
lines. Left out: a condition that declares a variable (if (auto v = f())),
which cannot be negated as it stands; the condition-less for (x : range); the
members a constructor's initialiser list makes; and a call that is part of a
larger statement (x = f();, return f();). --list prints a mutant at the line
of what it changes (the operand dropped, the if, the condition of ?:, the
statement's first line) with its lines as mutated.

A mutant whose objects come out byte for byte as the unmutated ones is
equivalent by construction and is not run. tools/equivalent_mutants.txt names
the others no test can see, one a line, four fields split by tabs: the file,
the line's exact text (without its indent), the mutation as --list prints it,
and why; the tool reports entries that no longer match any mutant.
"""

import argparse
import fcntl
import hashlib
import os
import queue
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
BUILD = ROOT / "build-mutate"
LIST = ROOT / "tools" / "mutants.txt"
EQUIVALENTS = ROOT / "tools" / "equivalent_mutants.txt"
TEST_FILTER = "-Seeds/SoakTest.*"

# The model's rule code the generated mutants cover.
GENERATED_SOURCES = ("src/core/*.cpp", "src/core/*.h", "src/levels/*.cpp", "src/levels/*.h",
                     "src/powerups/*.cpp", "src/powerups/*.h", "src/recording/*.cpp",
                     "src/recording/*.h", "src/files/run_files.cpp", "src/files/run_files.h",
                     "src/settings/config.cpp", "src/platform/numeric.cpp",
                     "src/platform/scheduler.cpp")
# The kinds of generated mutant, as --kind names them.
KINDS = ("relational", "literal", "drop", "negate", "remove")
SWAPS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}


class Mutant:
    """A hand-written mutant: an exact text, found once in its file, and its replacement."""

    def __init__(self, number, file, original, replacement, what):
        self.number, self.file, self.original = number, file, original
        self.replacement, self.what = replacement, what

    @property
    def equivalent(self):
        return self.what.startswith("equivalent:")

    def label(self):
        return f"{self.file}: {self.what}"

    def matches(self, word):
        return word in self.file or word in self.original or word in self.what

    def apply(self, text):
        count = text.count(self.original)
        if count != 1:
            return None, f"not applied: the original text occurs {count} times"
        return text.replace(self.original, self.replacement), None


class GeneratedMutant:
    """A generated mutant: a span of the file's text replaced. It is told by its anchor line,
    the line of what it changes, and its mutation; it may change the lines around that one
    too (a condition or a statement clang-format wrapped)."""

    def __init__(self, file, kind, text, line_starts, start, end, replacement, anchor, what):
        self.number, self.file, self.kind, self.what = 0, file, kind, what
        self.start = start  # the offset of the change, to order the mutants of a file
        first = line_of(line_starts, start)
        last = line_of(line_starts, max(start, end - 1))
        self.first = first + 1
        self.old_lines = text_lines(text, line_starts, first, last)
        begin = line_starts[first]
        finish = begin + len("\n".join(self.old_lines))
        self.new_lines = (text[begin:start] + replacement + text[end:finish]).split("\n")
        self.line_number = line_of(line_starts, anchor) + 1
        self.line = text_lines(text, line_starts, self.line_number - 1, self.line_number - 1)[0]
        # Which of the line's equal changes this is, when the line has more than one.
        self.ordinal = 0
        # Which of the file's lines of the same text this is, when it has more than one.
        self.alike = 0
        self.equivalent = False
        self.reason = ""

    @property
    def mutation(self):
        text = self.what
        if self.ordinal:
            text += f" ({self.ordinal})"
        if self.alike:
            text += f", alike line {self.alike}"
        return text

    @property
    def mutated_text(self):
        return " ".join(line.strip() for line in self.new_lines if line.strip())

    def label(self):
        return f"{self.file}:{self.line_number}: {self.mutated_text}   [{self.mutation}]"

    def matches(self, word):
        return word in self.file or word in self.line or word in self.mutation

    def apply(self, text):
        lines = text.split("\n")
        i, n = self.first - 1, len(self.old_lines)
        if lines[i:i + n] != self.old_lines:
            return None, "not applied: the lines have changed since the list was made"
        lines[i:i + n] = self.new_lines
        return "\n".join(lines), None


def line_of(line_starts, offset):
    """The index of the line that holds offset."""
    lo, hi = 0, len(line_starts) - 1
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if line_starts[mid] <= offset:
            lo = mid
        else:
            hi = mid - 1
    return lo


def text_lines(text, line_starts, first, last):
    end = line_starts[last + 1] - 1 if last + 1 < len(line_starts) else len(text)
    return text[line_starts[first]:end].split("\n")


# ---------------------------------------------------------------------------------------------
# The generated set


def blank_non_code(text, literals=" "):
    """The text with comments, string and char literals and preprocessor lines turned into
    spaces (newlines kept), so that offsets into it are offsets into the source. The
    literals are filled with `literals` instead, or kept as they are if it is None."""
    out = list(text)
    n = len(text)

    def blank(a, b, fill=" "):
        for k in range(a, b):
            if out[k] != "\n" and fill is not None:
                out[k] = fill

    i, line_start = 0, True
    while i < n:
        c = text[i]
        if c == "\n":
            line_start = True
            i += 1
            continue
        if line_start and c == "#":  # #include <...>, #pragma: no code to mutate
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
            continue
        if not c.isspace():
            line_start = False
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.compile(r'R"([^(\s]*)\(').match(text, i)
            close = ")" + m.group(1) + '"'
            end = text.find(close, m.end())
            end = n if end < 0 else end + len(close)
            blank(i, end, literals)
            i = end
        elif c == '"' or (c == "'" and not digit_separator(text, i)):
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            blank(i, k + 1, literals)
            i = k + 1
        else:
            i += 1
    return "".join(out)


def digit_separator(text, i):
    """Whether the quote at i separates the digits of a number (1'000)."""
    k = i
    while k > 0 and (text[k - 1].isalnum() or text[k - 1] in "'."):
        k -= 1
    return k < i and text[k].isdigit()


OPERATOR = re.compile(r"(?<=\s)(<=|>=|==|!=|<|>)(?=\s)")
INTEGER = r"(?:0[xX][0-9a-fA-F']+|0[bB][01']+|[0-9][0-9']*)[uUlL]*"
# An integer literal as a whole operand: after the operator, up to what ends the operand ...
RIGHT_LITERAL = re.compile(r"\s*(-?\s*" + INTEGER + r")(?![\w.'])(?=\s*(?:\)|;|,|\]|\}|\?|:|&&|\|\||$))")
# ... and before it, back to what begins one (read on the reversed text).
LEFT_BOUNDARY = re.compile(r"\s*(?:\(|,|\[|\{|;|\?|:|&&|\|\||=(?![=<>!])|nruter\b|$)")
LEFT_LITERAL = re.compile(r"\s*((?:[uUlL]*)(?:[0-9a-fA-F']+x0|[01']+b0|[0-9']+)(?:\s*-)?)(?![\w.'])")


def literal_value(token):
    t = token.replace("'", "").replace(" ", "").rstrip("uUlL")
    negative = t.startswith("-")
    t = t.lstrip("-")
    value = int(t, 0) if t[:2].lower() in ("0x", "0b") else int(t, 10)
    return -value if negative else value


def literal_text(token, value):
    """value written in the style of token: same base and suffix."""
    body = token.replace(" ", "")
    suffix = re.search(r"[uUlL]*$", body).group(0)
    digits = body.lstrip("-").rstrip("uUlL")
    sign = "-" if value < 0 else ""
    if digits[:2] in ("0x", "0X"):
        text = f"{sign}0x{abs(value):X}" if digits[2:].isupper() else f"{sign}0x{abs(value):x}"
    elif digits[:2] in ("0b", "0B"):
        text = f"{sign}0b{abs(value):b}"
    else:
        text = f"{sign}{abs(value)}"
    return text + suffix


LOGICAL = re.compile(r"(?<=\s)(&&|\|\|)(?=\s)")
CONTROL = re.compile(r"\b(if|while|for)\s*(?:constexpr\s*)?\(")
WORD = re.compile(r"[A-Za-z_]\w*")
# Words that begin a statement or an expression but are no function's name.
NOT_CALLS = {"alignof", "break", "case", "co_await", "co_return", "co_yield", "const_cast",
             "continue", "decltype", "default", "delete", "do", "dynamic_cast", "else", "for",
             "goto", "if", "new", "noexcept", "reinterpret_cast", "return", "sizeof",
             "static_assert", "static_cast", "switch", "throw", "typeid", "using", "while"}


class Structure:
    """The brackets of blanked code: which closes which, which opens a block of statements
    (a function's or a lambda's body, a branch, a loop, a block inside one of those) rather
    than a class, a namespace or a braced initialiser, and the innermost bracket open at each
    offset."""

    def __init__(self, code):
        self.code = code
        self.match = {}
        self.block = set()  # offsets of the { that open blocks of statements
        self.inner = [-1] * (len(code) + 1)
        stack = []
        for i, c in enumerate(code):
            self.inner[i] = stack[-1] if stack else -1
            if c in "([{":
                if c == "{" and self.opens_block(i, stack[-1] if stack else -1):
                    self.block.add(i)
                stack.append(i)
            elif c in ")]}" and stack:
                o = stack.pop()
                self.match[o], self.match[i] = i, o
        self.inner[len(code)] = -1

    def previous(self, i):
        """The offset of the last non-blank character before i, or -1."""
        i -= 1
        while i >= 0 and self.code[i].isspace():
            i -= 1
        return i

    def next(self, i):
        """The offset of the first non-blank character at or after i."""
        while i < len(self.code) and self.code[i].isspace():
            i += 1
        return i

    def word_before(self, i):
        """The word that ends at offset i (inclusive), or ""."""
        j = i
        while j >= 0 and (self.code[j].isalnum() or self.code[j] == "_"):
            j -= 1
        return self.code[j + 1:i + 1]

    def opens_block(self, i, outer):
        j = self.previous(i)
        if j < 0:
            return False
        c = self.code[j]
        if c in ")]":  # a function, a lambda, a branch or a loop
            return True
        if c in ";{}:":  # a block inside a block (or a case's)
            return outer in self.block
        return self.word_before(j) in ("else", "do", "try", "const", "noexcept", "override",
                                       "mutable")

    def is_assignment(self, i):
        """Whether the = at offset i is an assignment (=, +=, <<=, ...), not a comparison."""
        code = self.code
        if code[i + 1:i + 2] == "=" or code[i - 1:i] == "=":
            return False
        if code[i - 1:i] == "!":
            return False
        if code[i - 1:i] in "<>":  # <= and >= compare; <<= and >>= assign
            return code[i - 2:i - 1] == code[i - 1]
        return True

    def is_colon(self, i):
        return self.code[i - 1:i] != ":" and self.code[i + 1:i + 2] != ":"

    def expression_start(self, p):
        """Where the expression that holds offset p begins: after an open bracket, a ;, a ,, a
        ? or :, an assignment, a return or else, or the head of an if, while or for."""
        code, i, head_end = self.code, p - 1, None
        while i >= 0:
            c = code[i]
            if c in ")]}":
                o = self.match.get(i, -1)
                if o < 0 or (c == "}" and o in self.block):
                    return i + 1
                if c == ")":
                    head_end = i + 1
                i = o - 1
            elif c in "([{;,?" or (c == ":" and self.is_colon(i)) or (
                    c == "=" and self.is_assignment(i)):
                return i + 1
            elif c.isalnum() or c == "_":
                word = self.word_before(i)
                if word in ("return", "co_return", "throw", "else", "do", "case"):
                    return i + 1
                if word in ("if", "while", "for", "switch") and head_end is not None:
                    return head_end
                i -= len(word)
            else:
                i -= 1
        return 0

    def expression_end(self, p):
        """Where the expression that holds offset p ends."""
        code, i = self.code, p
        while i < len(code):
            c = code[i]
            if c in "([{":
                if i not in self.match:
                    return i
                i = self.match[i] + 1
            elif c in ")]};,?" or (c == ":" and self.is_colon(i)) or (
                    c == "=" and self.is_assignment(i)):
                return i
            else:
                i += 1
        return len(code)

    def top_level(self, start, end):
        """The offsets in [start, end) outside any bracket opened there."""
        i = start
        while i < end:
            if self.code[i] in "([{" and i in self.match:
                i = self.match[i] + 1
            else:
                yield i
                i += 1

    def trim(self, start, end):
        while start < end and self.code[start].isspace():
            start += 1
        while end > start and self.code[end - 1].isspace():
            end -= 1
        return start, end

    def in_block(self, i):
        return self.inner[i] in self.block

    def statement_start(self, s):
        """Whether a statement of a block of statements begins at offset s."""
        if not self.in_block(s):
            return False
        j = self.previous(s)
        if j < 0:
            return False
        c = self.code[j]
        if c in ";{}":
            return True
        if c == ")":  # the head of a branch or a loop
            return self.word_before(self.previous(self.match.get(j, 0))) in ("if", "while", "for")
        if c == ":" and self.is_colon(j):  # a case's label
            line = self.code[self.code.rfind("\n", 0, j) + 1:j].strip()
            return line.startswith("case ") or line == "default"
        return self.word_before(j) in ("else", "do")

    def call_statement(self, s):
        """If a statement that is a call and nothing more (f(...);, a.f(...);, p->f(...);,
        a::f<T>(...);, a.f().g(...);) begins at offset s: its end (after the ;) and the
        offset of its last call's (."""
        code = self.code
        m = WORD.match(code, s)
        if not m or m.group(0) in NOT_CALLS:
            return None
        i, call = m.end(), None
        while True:
            k = self.next(i)
            if code.startswith("::", k) or code.startswith("->", k) or code.startswith(".", k):
                k = self.next(k + (1 if code[k] == "." else 2))
                m = WORD.match(code, k)
                if not m:
                    return None
                i, call = m.end(), None
            elif code.startswith("<", k) and call is None:  # template arguments
                depth, k = 0, k
                while k < len(code):
                    if code[k] == "<":
                        depth += 1
                    elif code[k] == ">":
                        depth -= 1
                        if depth == 0:
                            break
                    elif code[k] in "([" and k in self.match:
                        k = self.match[k]
                    elif code[k] in ";{})]":
                        return None
                    k += 1
                else:
                    return None
                i = k + 1
                if code[self.next(i)] != "(" and not code.startswith("::", self.next(i)):
                    return None
            elif code.startswith("(", k) and k in self.match:
                i, call = self.match[k] + 1, k
            elif code.startswith("[", k) and k in self.match:
                i, call = self.match[k] + 1, None
            else:
                break
        k = self.next(i)
        if call is None or not code.startswith(";", k):
            return None
        return k + 1, call


def collapse(text):
    return " ".join(text.split())


def operand_drops(structure, source):
    """Each operand of each chain of && or ||, dropped alone: (start, end, replacement,
    anchor, what). source is the text without its comments."""
    code, chains, found = structure.code, set(), []
    for m in LOGICAL.finditer(code):
        op = m.group(1)
        low = structure.expression_start(m.start())
        high = structure.expression_end(m.end())
        if op == "&&":  # && binds tighter: its chain ends at the ||s beside it
            for i in structure.top_level(low, high):
                if code.startswith("||", i) and LOGICAL.match(code, i):
                    if i < m.start():
                        low = i + 2
                    else:
                        high = i
                        break
        if (low, high) in chains:
            continue
        chains.add((low, high))
        cuts = [i for i in structure.top_level(low, high)
                if code.startswith(op, i) and LOGICAL.match(code, i)]
        bounds = [low] + [x for i in cuts for x in (i, i + 2)] + [high]
        operands = [structure.trim(bounds[k], bounds[k + 1]) for k in range(0, len(bounds), 2)]
        for k, (start, end) in enumerate(operands):
            if k + 1 < len(operands):
                cut = (start, operands[k + 1][0])
            else:
                cut = (operands[k - 1][1], end)
            found.append((cut[0], cut[1], "", start, f"drop {collapse(source[start:end])}"))
    return found


def negations(structure, source):
    """Each condition negated: of if, while and for, and of ?:. A condition that declares or
    assigns a variable (if (auto v = f())) is left alone: it cannot be negated as it stands."""
    code, found = structure.code, []
    for m in CONTROL.finditer(code):
        open_ = m.end() - 1
        close = structure.match.get(open_)
        if close is None:
            continue
        semis = [i for i in structure.top_level(open_ + 1, close) if code[i] == ";"]
        if m.group(1) == "for":
            if len(semis) != 2:  # a range for has no condition
                continue
            start, end = structure.trim(semis[0] + 1, semis[1])
        else:
            start, end = structure.trim(semis[-1] + 1 if semis else open_ + 1, close)
        if start == end or any(code[i] == "=" and structure.is_assignment(i)
                               for i in structure.top_level(start, end)):
            continue
        found.append((start, end, f"!({source[start:end]})", m.start(), f"negate {m.group(1)}"))
    for q in (i for i, c in enumerate(code) if c == "?"):
        start, end = structure.trim(structure.expression_start(q), q)
        if start < end:
            found.append((start, end, f"!({source[start:end]})", start, "negate ?:"))
    return found


def call_removals(structure, source):
    """Each statement that is a call and nothing more, removed: {} in its place, so that a
    branch or a loop it was the body of keeps one."""
    code, found = structure.code, []
    for m in WORD.finditer(code):
        s = m.start()
        if s > 0 and (code[s - 1].isalnum() or code[s - 1] == "_"):
            continue
        if not structure.statement_start(s):
            continue
        call = structure.call_statement(s)
        if call:
            end, open_ = call
            found.append((s, end, "{}", s, f"remove {collapse(source[s:open_])}(...)"))
    return found


def generate_for(file, text):
    code = blank_non_code(text)
    line_starts = [0] + [m.end() for m in re.finditer("\n", text)]
    lines = text.split("\n")
    found = []  # (offset, end, replacement, anchor, what, kind)

    def single(offset, old, new, kind):
        found.append((offset, offset + len(old), new, offset, f"{old} -> {new}", kind))

    for m in OPERATOR.finditer(code):
        single(m.start(), m.group(1), SWAPS[m.group(1)], "relational")
        right = RIGHT_LITERAL.match(code, m.end())
        if right and "\n" not in code[m.end():right.end(1)]:
            token = right.group(1)
            for d in (-1, 1):
                single(right.start(1), token, literal_text(token, literal_value(token) + d),
                       "literal")
        before = code[max(0, m.start() - 200):m.start()][::-1]
        left = LEFT_LITERAL.match(before)
        if left and "\n" not in left.group(0) and LEFT_BOUNDARY.match(before, left.end()):
            token = left.group(1)[::-1]
            for d in (-1, 1):
                single(m.start() - left.end(1), token,
                       literal_text(token, literal_value(token) + d), "literal")
    # The new kinds read the code with each literal a block of @, which no rule reads as a
    # bracket or an operator, and take their replacement texts from the code with its
    # literals.
    structure = Structure(blank_non_code(text, literals="@"))
    source = blank_non_code(text, literals=None)
    for kind, make in (("drop", operand_drops), ("negate", negations),
                       ("remove", call_removals)):
        found += [item + (kind,) for item in make(structure, source)]

    mutants, seen, results = [], {}, set()
    for start, end, new, anchor, what, kind in sorted(found, key=lambda f: (f[3], f[0], f[4])):
        m = GeneratedMutant(file, kind, text, line_starts, start, end, new, anchor, what)
        result = text[:start] + new + text[end:]
        if result in results:  # the same fault reached another way
            continue
        results.add(result)
        key = (m.line_number, m.what)
        seen[key] = seen.get(key, 0) + 1
        m.ordinal = seen[key]
        mutants.append(m)
    # Number a change only when its line has the same change more than once, and a
    # line only when the file has others of the same text.
    alike = {}
    for number, line in enumerate(lines):
        alike.setdefault(line.strip(), []).append(number + 1)
    for m in mutants:
        if seen[(m.line_number, m.what)] == 1:
            m.ordinal = 0
        same = alike[m.line.strip()]
        if len(same) > 1:
            m.alike = same.index(m.line_number) + 1
    return mutants


def generated_files(root):
    files = set()
    for pattern in GENERATED_SOURCES:
        files.update(p.relative_to(root).as_posix() for p in root.glob(pattern))
    return sorted(files)


def generate(root=ROOT):
    # A run going on holds one file mutated: the list is made from its original.
    originals = {}
    backup = BUILD / "mutant-backup"
    if backup.exists() and backup.with_suffix(".path").exists():
        originals[backup.with_suffix(".path").read_text(encoding="utf-8")] = backup.read_bytes()
    mutants = []
    for file in generated_files(root):
        text = originals.get(file) or (root / file).read_bytes()
        mutants += generate_for(file, text.decode("utf-8"))
    for number, m in enumerate(mutants, 1):
        m.number = number
    return mutants


def read_fields(path):
    """The lines of a list file as (line number, its four tab-separated fields),
    blank lines and # comments left out."""
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 4:
            sys.exit(f"{path.name}:{number}: needs 4 tab-separated fields, has {len(fields)}")
        yield number, fields


def read_equivalents():
    """The named equivalent mutants: (file, line text, mutation) -> reason."""
    entries = {}
    if not EQUIVALENTS.exists():
        return entries
    for number, (file, text, mutation, reason) in read_fields(EQUIVALENTS):
        entries[(file, text.strip(), mutation.strip())] = (number, reason)
    return entries


def mark_equivalents(mutants):
    """Marks the mutants equivalent_mutants.txt names; returns the entries naming none."""
    entries = read_equivalents()
    used = set()
    for m in mutants:
        key = (m.file, m.line.strip(), m.mutation)
        if key in entries:
            m.equivalent, m.reason = True, entries[key][1]
            used.add(key)
    return [(entries[k][0], k) for k in entries if k not in used]


# ---------------------------------------------------------------------------------------------
# Hand-written list


def unescape(text):
    return text.replace("\\t", "\t").replace("\\n", "\n")


def read_list():
    mutants = []
    for _, (file, original, replacement, what) in read_fields(LIST):
        mutants.append(Mutant(len(mutants) + 1, file, unescape(original), unescape(replacement), what))
    return mutants


# ---------------------------------------------------------------------------------------------
# Building and running


class Interrupted(Exception):
    pass


class Worker:
    """A source tree and its build folder, where one mutant at a time is built and run.
    The first is the working tree itself; the others are copies of it under build-mutate/."""

    def __init__(self, index):
        self.index = index
        self.source = ROOT if index == 0 else BUILD / f"copy-{index}"
        self.build = BUILD if index == 0 else self.source / "build-mutate"
        self.backup = self.build / "mutant-backup"  # the original of the file being mutated
        self.objects = {}  # object path -> (mtime, size, digest)
        self.baseline = {}  # object path -> digest, unmutated
        self.processes = set()
        self.lock = threading.Lock()

    def restore_leftover(self):
        """Puts back a file a killed run left mutated."""
        if not self.backup.exists():
            return
        target = self.source / self.backup.with_suffix(".path").read_text(encoding="utf-8")
        target.write_bytes(self.backup.read_bytes())
        self.backup.unlink()
        print(f"restored {target.relative_to(ROOT)} from an interrupted run")

    def sync(self):
        """Makes a copy's source the same as the working tree's (tracked and new files)."""
        if self.index == 0:
            return
        listed = subprocess.run(["git", "ls-files", "-z", "-c", "-o", "--exclude-standard"],
                                cwd=ROOT, check=True, capture_output=True).stdout
        for name in filter(None, listed.decode("utf-8").split("\0")):
            src, dst = ROOT / name, self.source / name
            if not src.is_file():
                continue
            data = src.read_bytes()
            if dst.is_file() and dst.read_bytes() == data:
                continue
            dst.parent.mkdir(parents=True, exist_ok=True)
            dst.write_bytes(data)
            shutil.copymode(src, dst)

    def run(self, cmd, timeout=None, quiet=True):
        out = subprocess.DEVNULL if quiet else None
        # A group of its own, so that a hang or an interrupt ends all of it.
        process = subprocess.Popen(cmd, cwd=self.source, stdout=out, stderr=out,
                                   start_new_session=True)
        with self.lock:
            self.processes.add(process)
        try:
            return process.wait(timeout=timeout)
        except BaseException:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            raise
        finally:
            with self.lock:
                self.processes.discard(process)

    def kill_all(self):
        with self.lock:
            for process in self.processes:
                try:
                    os.killpg(process.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass

    def configure_and_build(self):
        if not (self.build / "build.ninja").exists():
            launcher = ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"] if shutil.which("ccache") else []
            # Each mutant relinks the unit tests; lld does that in a fraction of ld's time.
            if shutil.which("ld.lld"):
                launcher.append("-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld")
            # Without sanitizers, but with the standard library's own bounds checks: a
            # mutant that reads one past a vector's or a string's end aborts, as under ASan.
            code = self.run(["cmake", "-S", ".", "-B", str(self.build), "-G", "Ninja",
                             "-DCMAKE_BUILD_TYPE=None",
                             "-DCMAKE_CXX_FLAGS=-O1 -D_GLIBCXX_ASSERTIONS",
                             "-DVORLEN_TESTS=ON", "-DVORLEN_SANITIZE=OFF"] + launcher,
                            quiet=False)
            if code:
                sys.exit("cmake failed")
        return self.run(["cmake", "--build", str(self.build), "-j2", "--target", "unit_tests"])

    def object_files(self):
        for folder in ("CMakeFiles", "tests/CMakeFiles"):
            yield from (self.build / folder).rglob("*.o")

    def digests(self):
        """Every object's (modification time, digest), the digest read again only where the
        file has changed."""
        result = {}
        for path in self.object_files():
            stat = path.stat()
            known = self.objects.get(path)
            if not known or known[:2] != (stat.st_mtime_ns, stat.st_size):
                digest = hashlib.sha256(path.read_bytes()).hexdigest()
                known = self.objects[path] = (stat.st_mtime_ns, stat.st_size, digest)
            result[path] = (known[0], known[2])
        return result

    def code(self):
        return {path: digest for path, (_, digest) in self.digests().items()}

    def prepare(self):
        """Builds the unmutated source and records its objects."""
        self.build.mkdir(parents=True, exist_ok=True)
        self.restore_leftover()
        self.sync()
        if self.configure_and_build() != 0:
            sys.exit("the unmutated source does not build")
        self.baseline = self.code()

    def run_tests(self, timeout, fail_fast=True):
        unit_tests = str(self.build / "tests" / "unit_tests")
        cmd = [unit_tests, f"--gtest_filter={TEST_FILTER}"]
        if fail_fast:
            cmd.append("--gtest_fail_fast")
        try:
            result = self.run(cmd, timeout=timeout)
            # Root writes wherever it likes, so there the read-only cases skip;
            # the script the suite runs them with runs them as an unprivileged user.
            if result == 0 and os.geteuid() == 0:
                result = self.run(["bash", str(self.source / "tests/unit/read_only.sh"), unit_tests],
                                  timeout=timeout)
            return result
        except subprocess.TimeoutExpired:
            return "hang"

    def try_mutant(self, m, timeout):
        path = self.source / m.file
        source = path.read_bytes()
        mutated, error = m.apply(source.decode("utf-8"))
        if error:
            return error
        self.backup.with_suffix(".path").write_text(m.file, encoding="utf-8")
        self.backup.write_bytes(source)
        try:
            path.write_bytes(mutated.encode("utf-8"))
            before = self.digests()
            if self.configure_and_build() != 0:
                return "killed (build)"
            after = self.digests()
            if after == before:
                return "not applied: nothing was rebuilt"
            if self.code() == self.baseline:
                return "equivalent (same object code)"
            result = self.run_tests(timeout)
            if result == "hang":
                return "killed (hang)"
            return "survived" if result == 0 else "killed"
        finally:
            path.write_bytes(source)
            self.backup.unlink()


def run_all(mutants, jobs):
    """Tries the mutants, jobs at a time, in the working tree or (given jobs) in
    that many copies of it; yields (mutant, result) as each ends."""
    workers = [Worker(i) for i in range(1, jobs + 1)] if jobs else [Worker(0)]
    print(f"building the unit tests in build-mutate/ ({len(workers)} source tree(s)) ...",
          flush=True)
    for w in workers:
        w.prepare()
    start = time.monotonic()
    if workers[0].run_tests(600, fail_fast=False) != 0:
        sys.exit("the unit tests fail without any mutant")
    timeout = max(30.0, 10 * (time.monotonic() - start))

    todo, done = queue.Queue(), queue.Queue()
    for m in mutants:
        todo.put(m)
    stop = threading.Event()

    def work(worker):
        while not stop.is_set():
            try:
                m = todo.get_nowait()
            except queue.Empty:
                break
            try:
                done.put((m, worker.try_mutant(m, timeout)))
            except Exception as error:  # reported, and the run goes on without this worker
                done.put((m, f"not applied: {error}"))
                break
        done.put(None)

    threads = [threading.Thread(target=work, args=(w,), daemon=True) for w in workers[1:]]
    for t in threads:
        t.start()
    # The first worker runs here, in the main thread, so that an interrupt
    # restores its source through try_mutant's finally clause.
    try:
        helpers, main_has_work = len(threads), True
        while main_has_work or helpers:
            if main_has_work:
                try:
                    m = todo.get_nowait()
                except queue.Empty:
                    main_has_work = False
                else:
                    yield m, workers[0].try_mutant(m, timeout)
            while True:  # what the helpers have done; once this thread is idle, wait for it
                try:
                    item = done.get(block=not main_has_work and helpers > 0)
                except queue.Empty:
                    break
                if item is None:
                    helpers -= 1
                else:
                    yield item
                if not main_has_work:
                    break
    finally:
        stop.set()
        for w in workers[1:]:
            w.kill_all()
        for t in threads:
            t.join(timeout=60)
        for w in workers[1:]:
            w.restore_leftover()
    # The last mutant's file is back as it was: rebuild so build-mutate matches the source.
    workers[0].configure_and_build()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("-k", nargs="*", default=[], help="only mutants matching any of these words")
    parser.add_argument("--list", action="store_true", help="print the mutants and stop")
    parser.add_argument("--generated", action="store_true",
                        help="the generated set of the rule code instead of tools/mutants.txt")
    parser.add_argument("--kind", nargs="*", choices=KINDS, default=[],
                        help="only generated mutants of these kinds")
    parser.add_argument("--from", dest="start", type=int, default=1, metavar="N",
                        help="begin at mutant N (to go on with a run that was cut short)")
    parser.add_argument("-j", type=int, default=0, metavar="N",
                        help="N mutants at a time, each in a copy of the source under "
                        "build-mutate/, the working tree left alone (without -j: one at a "
                        "time, in the working tree)")
    args = parser.parse_args()

    BUILD.mkdir(exist_ok=True)
    stale = []
    if args.generated:
        mutants = generate()
        stale = mark_equivalents(mutants)
    else:
        mutants = read_list()
    if args.k:
        mutants = [m for m in mutants if any(m.matches(w) for w in args.k)]
    if args.kind:
        mutants = [m for m in mutants if getattr(m, "kind", None) in args.kind]
    if args.list:
        for m in mutants:
            tag = "  (equivalent)" if m.equivalent else ""
            print(f"{m.number:3}  {m.label()}{tag}")
        if args.generated:
            counts = {}
            for m in mutants:
                counts[m.file] = counts.get(m.file, 0) + 1
            print()
            for file, count in counts.items():
                print(f"{count:5}  {file}")
            for kind in KINDS:
                count = sum(1 for m in mutants if m.kind == kind)
                if count:
                    print(f"{count:5}  {kind}")
            print(f"{len(mutants):5}  in all")
        for number, key in stale:
            print(f"{EQUIVALENTS.name}:{number}: matches no mutant: {key[0]}: {key[1]}  [{key[2]}]")
        return 1 if stale else 0

    # One run at a time: the source it mutates and its build folders are its own.
    lock = open(BUILD / "lock", "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        sys.exit("another mutation run is going on in this tree")
    # An interrupt ends the run through the finally clauses, which restore the source.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(130))
    Worker(0).restore_leftover()
    if args.generated:  # the list again, now from the source as restored
        mutants = generate()
        stale = mark_equivalents(mutants)
        mutants = [m for m in mutants if any(m.matches(w) for w in args.k) or not args.k]
        mutants = [m for m in mutants if m.kind in args.kind or not args.kind]
    if args.start > 1:
        mutants = [m for m in mutants if m.number >= args.start]

    survivors, killed, tried, equivalent, same_code, broken = [], 0, 0, [], [], []
    build_failed = []
    to_run = []
    for m in mutants:
        (equivalent if m.equivalent else to_run).append(m)
    # A header rebuilds much of the tree: those go last, after the quick ones.
    to_run.sort(key=lambda m: (m.file.endswith(".h"), m.number))
    begun = time.monotonic()
    for m, result in run_all(to_run, max(0, args.j)):
        print(f"{m.number:3} {result:16} {m.label()}", flush=True)
        if result.startswith("not applied"):
            broken.append(m)
            continue
        if result.startswith("equivalent"):
            same_code.append(m)
            continue
        tried += 1
        if result == "survived":
            survivors.append(m)
        else:
            killed += 1
            if result == "killed (build)":
                build_failed.append(m)
    minutes = (time.monotonic() - begun) / 60

    print()
    for heading, listed in (("survivors:", survivors),
                            (f"{len(same_code)} equivalent by identical object code:", same_code),
                            (f"{len(equivalent)} named equivalent, not run:", equivalent),
                            (f"{len(build_failed)} killed by a failed build:", build_failed),
                            ("not applied (fix the list):", broken)):
        if listed:
            print(heading)
            for m in sorted(listed, key=lambda m: m.number):
                print(f"  {m.number:3} {m.label()}")
    for number, key in stale:
        print(f"{EQUIVALENTS.name}:{number}: matches no mutant: {key[0]}: {key[1]}  [{key[2]}]")
    if args.generated:
        print()
        print(f"{'kind':12}{'made':>6}{'killed':>8}{'build':>7}{'same code':>11}{'named':>7}"
              f"{'survived':>10}")
        for kind in KINDS:
            def count(listed):
                return sum(1 for m in listed if m.kind == kind)
            made = count(mutants)
            if made:
                build = count(build_failed)
                alive = count(survivors)
                ran = count(m for m in to_run if m not in broken)
                print(f"{kind:12}{made:6}{ran - count(same_code) - alive:8}{build:7}"
                      f"{count(same_code):11}{count(equivalent):7}{alive:10}")
    if tried:
        line = f"killed {killed} of {tried} ({100.0 * killed / tried:.1f} %)"
        if args.generated:
            line += (f", {len(build_failed)} of them by a failed build; "
                     f"{len(same_code)} equivalent by identical object code, "
                     f"{len(equivalent)} named equivalent")
        print(line)
    print(f"{len(to_run)} mutants tried in {minutes:.0f} min")
    return 1 if broken or stale else 0


if __name__ == "__main__":
    sys.exit(main())
