#!/usr/bin/env python3
"""Lists the judge's functions longer than 40 lines, and fails when there is one.

A function's length is counted from the first line of its signature to its closing brace. The
scan matches braces after dropping comments, string and character literals and preprocessor
lines; a brace outside any function opens one when the text before it ends in a parameter list
(with its qualifiers, a trailing return type or a constructor's initializers). So a member
function defined in its type counts, and so does a lambda outside a function (a table's);
a lambda inside a function is part of it.

Usage: functii_lungi.py [FILE...]   (no FILE: judecator/*.cpp of the source tree)
"""
import glob
import os
import re
import sys

LIMIT = 40

# The text before a type's body.
TYPE = r"\s*(template\s*<.*>\s*)?(struct|class|union)\b"

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def code_only(text):
    """The text with comments, literals and preprocessor lines blanked, line breaks kept."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            # A preprocessor line, with its continuations.
            while i < n and text[i] != "\n":
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        line_start = c == "\n"
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                out.append(" ")
                i += 1
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        raw = re.match(r'(?:u8|u|U|L)?R"([^()\\ ]{0,16})\(', text[i:i + 24])
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            close = text.find(")" + raw.group(1) + '"', i + raw.end())
            end = n if close < 0 else close + len(raw.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
            continue
        if c in "\"'":
            # A digit separator (1'000) is no character literal: the word before it is a number.
            j = i
            while j > 0 and (text[j - 1].isalnum() or text[j - 1] in "_'"):
                j -= 1
            if c == "'" and text[j:i][:1].isdigit():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(re.sub(r"[^\n]", " ", text[i:j + 1]))
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)


def function_name(header):
    """The name before the header's parameter list: the first parenthesis at depth 0."""
    depth = 0
    for k, c in enumerate(header):
        if c in "<[":
            depth += 1
        elif c in ">]":
            depth -= 1
        elif c == "(" and depth <= 0:
            names = re.findall(r"[A-Za-z_~][A-Za-z_0-9:~]*\s*$", header[:k])
            return names[0].strip() if names else "lambda"
    return "?"


def is_function(header):
    text = " ".join(header.split())
    if not text or re.match(r"(namespace|struct|class|union|enum|extern)\b", text):
        return False
    if re.match(TYPE, text):
        return False
    # The parameter list, then qualifiers, a trailing return type or a constructor's initializers.
    after = r"(const|noexcept|override|final|mutable|->[^;{}]*|:[^;{}]*\))?"
    return bool(re.search(r"\)\s*" + after + r"\s*$", text))


def long_functions(path):
    """(line, name, lines) of each function of PATH longer than LIMIT."""
    with open(path, encoding="utf-8", errors="replace") as f:
        code = code_only(f.read())
    found = []
    stack = []  # for each open brace: its kind and, for a function, its name and first line
    header_start = 0
    line = 1
    for i, c in enumerate(code):
        if c == "\n":
            line += 1
        elif c in ";{}":
            in_function = any(kind == "function" for kind, _, _ in stack)
            if c == "{":
                header = code[header_start:i]
                kind = "block"
                if not in_function:
                    # The signature's first line, past the blanks and any access label before it.
                    signature = re.sub(r"^\s*(?:(?:public|protected|private)\s*:\s*)*", "", header)
                    first = line - signature.count("\n")
                    if is_function(header):
                        stack.append(("function", function_name(header), first))
                        header_start = i + 1
                        continue
                    if re.match(r"\s*(namespace|extern)\b", header) or not header.strip():
                        kind = "scope"
                    elif re.match(TYPE, " ".join(header.split())):
                        kind = "scope"
                stack.append((kind, None, line))
            elif c == "}" and stack:
                kind, name, first = stack.pop()
                if kind == "function" and line - first + 1 > LIMIT:
                    found.append((first, name, line - first + 1))
            header_start = i + 1
    return found


def main(argv):
    files = list(argv)
    if not files:
        files = sorted(glob.glob(os.path.join(SOURCE_DIR, "judecator", "*.cpp")))
    failed = False
    for path in files:
        relative = os.path.relpath(os.path.abspath(path), SOURCE_DIR)
        for first, name, lines in long_functions(path):
            print(f"{relative}:{first}: {name}: {lines} lines, more than {LIMIT}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
