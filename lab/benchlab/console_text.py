"""Text from outside (a results file, a file's name) as a console may show it:
each C0 and C1 control character and DEL written as its JSON escape (\\n,
\\u001b, \\u009b), and each byte of a name that is not UTF-8 as \\xNN, so
that nothing from outside moves the cursor, sets a title or starts a line of
its own. The same rule as bench-lab's (model/console_text.h)."""
import re

ESCAPED = re.compile("[\x00-\x1f\x7f-\x9f\udc80-\udcff]")


def _escape(character):
    code = ord(character)
    if character == "\n":
        return "\\n"
    if code >= 0xdc80:  # a byte of a name that is not UTF-8, as Python decodes one
        return "\\x%02x" % (code - 0xdc00)
    return "\\u%04x" % code


def console_text(text):
    return ESCAPED.sub(lambda match: _escape(match.group()), str(text))
