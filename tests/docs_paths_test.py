#!/usr/bin/python3
"""Every project path that a command in the README or docs/ names exists.

The docs name the project's files by their path from the project's root,
where their commands run: a path whose first part is one of the root's own
folders (lab/, tools/, docs/, ...) in an inline code span, and any relative
path in a fenced shell block, must be there. Paths under build/ are made by the build, and a
path with a placeholder (<machine>, $d, *) is not a file's name; neither is
checked.

    docs_paths_test.py SOURCE_DIR"""
import glob
import os
import re
import shlex
import sys
import unittest

SOURCE = os.path.realpath(sys.argv.pop(1)) if len(sys.argv) > 1 else os.getcwd()
FENCE = re.compile(r"^```(\w*)\s*$")
SHELL = {"sh", "bash", "shell", "console"}
INLINE = re.compile(r"`([^`\n]+)`")
PLACEHOLDER = re.compile(r"[<>$*?{}\[\]]|\.\.\.")


def documents():
    return [os.path.join(SOURCE, "README.md")] + sorted(glob.glob(os.path.join(SOURCE, "docs", "**", "*.md"),
                                                                  recursive=True))


def commands(text):
    """(line number, text, fenced) of each line of a fenced shell block, and of each inline code span."""
    fenced, language = False, ""
    for number, line in enumerate(text.splitlines(), 1):
        opening = FENCE.match(line)
        if opening:
            fenced, language = (not fenced), opening.group(1)
            continue
        if fenced:
            if language in SHELL:
                yield number, line.split(" #")[0], True
        else:
            for span in INLINE.findall(line):
                yield number, span, False


def words(command):
    try:
        parts = shlex.split(command, comments=True)
    except ValueError:
        parts = command.split()
    for part in parts:
        for piece in re.split(r"[=,:;()|]", part):  # FLAG=path, NAME=a.json,b.json
            yield piece.rstrip(".").lstrip("./") if piece.startswith("./") else piece.rstrip(".")


def project_paths(command, fenced, folders):
    """The relative paths a command names: in a shell block, or an inline span that starts with a project
    file, each word with a "/" (not under build/, not a URL); in other inline spans those that start with
    one of the root's folders (others name benchmarks, kernel/A, or units, GiByte/s); none with a
    placeholder."""
    given = list(words(command))
    # an inline span that starts with a project file is a command: each of its paths is checked
    fenced = fenced or bool(given) and given[0].split("/", 1)[0] in folders
    for word in given:
        if "/" not in word or PLACEHOLDER.search(word) or word.startswith(("/", "~", "build/", "-")) or "//" in word:
            continue
        if fenced or word.split("/", 1)[0] in folders:
            yield word


class DocsPaths(unittest.TestCase):
    def test_every_path_a_command_names_is_there(self):
        folders = {entry for entry in os.listdir(SOURCE) if os.path.isdir(os.path.join(SOURCE, entry))
                   and not entry.startswith(".") and entry != "build"}
        missing, checked = [], 0
        for document in documents():
            with open(document, encoding="utf-8") as text:
                for number, command, fenced in commands(text.read()):
                    for path in project_paths(command, fenced, folders):
                        checked += 1
                        if not os.path.exists(os.path.join(SOURCE, path)):
                            missing.append("%s:%d: %s (in %s)" % (os.path.relpath(document, SOURCE), number, path,
                                                                  command.strip()))
        self.assertGreater(checked, 0, "no path found in the docs' commands: the reader is broken")
        self.assertEqual(missing, [], "\n" + "\n".join(missing))


if __name__ == "__main__":
    unittest.main(verbosity=1)
