#!/usr/bin/env python3
"""Builds korvane-jet4.mdb, the Jet 4 practice database of the tests, from fruit.mdb.

fruit.mdb is the sample database of npm's "mdb" package 0.1.0 (MIT licence, see
NOTICE.md). Its header page, system tables and page maps stay as they are; the tables
"Fruit Salad" and "Veggie Salad" are renamed "GLB PATIENT" and "SA GROSSESSE" (names of the
same length, wherever they occur) and their definition pages and data pages are written
anew with the columns and rows below, in the Jet 4 page formats. Run once:

    npm pack mdb@0.1.0 && tar xzf mdb-0.1.0.tgz
    python3 make_korvane_jet4.py package/test/fruit.mdb korvane-jet4.mdb

then check with mdb-schema and mdb-export (Debian's mdbtools).
"""

import hashlib
import struct
import sys
from datetime import date

SOURCE_SHA256 = "e62eac8a7d29062328484aa0477ab897f3e9fb3abbd4de26d2e7748a8e0bce79"
PAGE = 4096
TAG = 1625  # the structure tag of Jet 4 definition blocks

LONG, DATETIME, TEXT, MEMO = 0x04, 0x08, 0x0A, 0x0C

PATIENT_COLUMNS = [
    ("CODE PATIENT", LONG, 4),
    ("NOM", TEXT, 100),
    ("PRENOM", TEXT, 100),
    ("DATE NAISSANCE", DATETIME, 8),
    ("NUMERO SECURITE SOCIAL", TEXT, 60),
    ("MEMO", MEMO, 0),
    ("ADRESSE", TEXT, 510),
    ("CODE POSTAL", TEXT, 20),
    ("VILLE", TEXT, 100),
    ("TEL DOMICILE", TEXT, 40),
    ("TEL AUTRE", TEXT, 40),
]

PATIENT_ROWS = [
    [3, "AVANT", "Anne", date(1970, 6, 30), "2700675000003", None, "1 rue Haute", "13001",
     "MARSEILLE", None, None],
    [5, "DUPONT", "Jeanne", date(1985, 3, 12), "2850375123456", "Allergie : pénicilline",
     "12 rue des Lilas\r\n2e étage", "75011", "PARIS", "01 02 03 04 05", "06 07 08 09 10"],
    [7, "MARTIN", "Paul", date(1990, 1, 2), "_ __ __ __", None, "3 place Nette", "69001",
     "LYON", None, None],
    [8, "O'BRIEN", "Jo \"Jo\"; --", None, None, None, None, None, None, None, None],
    # Not all Latin-1: stored as plain UCS-2 rather than compressed.
    [12, "LŒUVRE", "Zoé", date(1940, 2, 29), "2400275000012", None,
     "Chemin de l’Œuf", "04000", "DIGNE-LES-BAINS", None, None],
]

PREGNANCY_COLUMNS = [
    ("CODE PATIENT", LONG, 4),
    ("DATE DERNIERES REGLES", DATETIME, 8),
    ("DATE CONCEPTION", DATETIME, 8),
]

PREGNANCY_ROWS = [
    [5, date(2025, 12, 1), date(2025, 12, 15)],
]

TABLES = [
    # (old name, new name, definition page, data page, columns, rows)
    ("Fruit Salad", "GLB PATIENT", 31, 46, PATIENT_COLUMNS, PATIENT_ROWS),
    ("Veggie Salad", "SA GROSSESSE", 47, 52, PREGNANCY_COLUMNS, PREGNANCY_ROWS),
]


def text_bytes(value):
    # Access stores a text compressed (0xFF 0xFE, then one byte a character) when every
    # character fits in one byte, as UCS-2 otherwise.
    if all(ord(c) < 256 and c != "\0" for c in value):
        return b"\xff\xfe" + value.encode("latin-1")
    return value.encode("utf-16-le")


def value_bytes(kind, value):
    if kind == LONG:
        return struct.pack("<i", value)
    if kind == DATETIME:
        return struct.pack("<d", float((value - date(1899, 12, 30)).days))
    if kind == TEXT:
        return text_bytes(value)
    if kind == MEMO:  # inline: the length with the 0x80 flag, no page pointer
        data = text_bytes(value)
        return struct.pack("<III", 0x80000000 | len(data), 0, 0) + data
    raise ValueError(kind)


def layout(columns):
    """Fixed offset or variable index of every column."""
    fixed, var, places = 0, 0, []
    for _, kind, size in columns:
        if kind in (LONG, DATETIME):
            places.append(("fixed", fixed))
            fixed += size
        else:
            places.append(("var", var))
            var += 1
    return places, fixed, var


def definition(columns, row_count, usage_pointer, free_pointer):
    places, _, var_count = layout(columns)
    body = struct.pack("<IIiiB3xI8xBHHHII", 0, TAG, row_count, 0, 1, 0, 0x4E, len(columns),
                       var_count, len(columns), 0, 0)
    body += struct.pack("<II", usage_pointer, free_pointer)
    for number, ((_, kind, size), (where, place)) in enumerate(zip(columns, places)):
        fixed = where == "fixed"
        body += struct.pack("<BIHHHHHBBIHH", kind, TAG, number, 0 if fixed else place,
                            number + 1, 0x409 if kind in (TEXT, MEMO) else 0, 0,
                            0x03 if fixed else 0x02, 0x01 if kind in (TEXT, MEMO) else 0, 0,
                            place if fixed else 0xFFFF if kind == TEXT else 0, size)
    for name, _, _ in columns:
        encoded = name.encode("utf-16-le")
        body += struct.pack("<H", len(encoded)) + encoded
    body += b"\xff\xff"
    page = bytearray(PAGE)
    page[0:8] = struct.pack("<BBHI", 0x02, 0x01, PAGE - 8 - len(body), 0)
    page[8:8 + len(body)] = body
    struct.pack_into("<I", page, 8, len(body))
    return bytes(page)


def row(columns, values):
    places, fixed_size, var_count = layout(columns)
    fixed = bytearray(fixed_size)
    var_values = [b""] * var_count
    null_mask = bytearray((len(columns) + 7) // 8)
    for number, ((_, kind, _), (where, place), value) in enumerate(zip(columns, places, values)):
        if value is None:
            continue
        null_mask[number // 8] |= 1 << (number % 8)
        data = value_bytes(kind, value)
        if where == "fixed":
            fixed[place:place + len(data)] = data
        else:
            var_values[place] = data
    out = bytearray(struct.pack("<H", len(columns))) + fixed
    offsets = []
    for data in var_values:
        offsets.append(len(out))
        out += data
    if var_count:
        out += struct.pack("<H", len(out))  # end of the variable data
        for offset in reversed(offsets):
            out += struct.pack("<H", offset)
        out += struct.pack("<H", var_count)
    return bytes(out + null_mask)


def data_page(definition_page, columns, rows):
    packed = [row(columns, values) for values in rows]
    page = bytearray(PAGE)
    end = PAGE
    offsets = []
    for data in packed:
        end -= len(data)
        page[end:end + len(data)] = data
        offsets.append(end)
    header = struct.pack("<BBHIIH", 0x01, 0x01, 0, definition_page, 0, len(rows))
    header += b"".join(struct.pack("<H", o) for o in offsets)
    page[0:len(header)] = header
    struct.pack_into("<H", page, 2, end - len(header))
    return bytes(page)


def main(source, target):
    data = bytearray(open(source, "rb").read())
    if hashlib.sha256(data).hexdigest() != SOURCE_SHA256:
        sys.exit("not the fruit.mdb of mdb 0.1.0")
    for old, new, tdef, dpage, columns, rows in TABLES:
        assert len(old) == len(new)
        for a, b in ((old.encode("utf-16-le"), new.encode("utf-16-le")),
                     (old.encode("latin-1"), new.encode("latin-1"))):
            data = bytearray(data.replace(a, b))
        start = tdef * PAGE
        usage, free = struct.unpack_from("<II", data, start + 55)
        data[start:start + PAGE] = definition(columns, len(rows), usage, free)
        data[dpage * PAGE:(dpage + 1) * PAGE] = data_page(tdef, columns, rows)
    open(target, "wb").write(data)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
