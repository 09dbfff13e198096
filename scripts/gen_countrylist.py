#!/usr/bin/env python3
"""Writes the country rows of schema/shop/100_shipping_map.sql (between its "BEGIN countries" and
"END countries" lines) from Debian's iso-codes package (ISO 3166-1 with its Simplified Chinese
names). Run once when the package's list changes; the build and the tests read only the SQL."""
import gettext
import json
import sys

SOURCE = "/usr/share/iso-codes/json/iso_3166-1.json"


def quoted(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "''") + "'"


def main(out_path):
    with open(SOURCE, encoding="utf-8") as f:
        countries = json.load(f)["3166-1"]
    zh = gettext.translation("iso_3166-1", localedir="/usr/share/locale", languages=["zh_CN"])
    rows = []
    for pos, c in enumerate(sorted(countries, key=lambda c: c["alpha_2"])):
        eng = c["name"]
        full_eng = c.get("official_name", eng)
        name = zh.gettext(eng)
        full_name = zh.gettext(full_eng) if full_eng != eng else name
        rows.append("(%s,%s,%s,%s,%s,%s,%s,%s,%d)" % (
            quoted(c["alpha_2"]), quoted(c["alpha_3"]), quoted(name), quoted(name), quoted(eng),
            quoted(full_name), quoted(full_eng), quoted(c["numeric"]), pos + 1))
    statement = ("INSERT INTO g_cfg_countrylist(Code1,Code2,ShowName,Name,EngName,FullName,FullEngName,"
                 "DigitCode,OrderPos) VALUES\n" + ",\n".join(rows) +
                 "\nON DUPLICATE KEY UPDATE Code2=VALUES(Code2),Name=VALUES(Name),EngName=VALUES(EngName),\n"
                 "  FullName=VALUES(FullName),FullEngName=VALUES(FullEngName),DigitCode=VALUES(DigitCode);\n")
    with open(out_path, encoding="utf-8") as f:
        text = f.read()
    begin = text.index("\n", text.index("-- BEGIN countries")) + 1
    end = text.index("-- END countries")
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text[:begin] + statement + text[end:])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "schema/shop/100_shipping_map.sql")
