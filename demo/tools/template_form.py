"""Writing a print template: the comment and header lines, the lines of the
drawing by weight (thin, medium, thick, dotted), the fixed texts and the
fields, each part closed by its mark, in Shift-JIS with CR LF."""

# The longest line a template reader takes.
MAX_LINE_BYTES = 126


def write(path, comment, header, thin, medium, thick, dotted, texts, fields):
    lines = [comment, header]
    lines += ["%d %d %d %d" % l for l in thin] + ["!"]
    lines += ["%d %d %d %d" % l for l in medium] + ["#"]
    lines += ["%d %d %d %d" % l for l in thick] + ["$"]
    lines += ["%d %d %d %d" % l for l in dotted] + ["%"]
    lines += ["%d %d %d %d %s" % t for t in texts] + ["&"]
    lines += fields
    for line in lines:
        assert len(line.encode("cp932")) <= MAX_LINE_BYTES, line
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("cp932"))
