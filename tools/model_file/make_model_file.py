#!/usr/bin/env python3
"""Writes the VORTA PLW8800 model file of each language: resources/<lang>/VORTA_PLW8800.DRC.

The model file is plain text in the host's property-model format (platform/host/include/pm.h and
pmutil.h describe it). What differs between languages is its texts: the descriptor and info of the
model, the display names of the paper sources and the media size names, which the driver matches
by prefix against its own localised media lists. A media size name is the paper size followed by
the language's name of the paper form; "UserDefined", the "User-" sizes and the source names
"P0" to "P9" are the same in every language.

Usage: make_model_file.py [--check] <resources folder>
With --check nothing is written; the exit status says whether every file is up to date.
"""
import os
import sys

# Paper sizes: name prefix, width and length in millimetres (portrait).
SIZES = {
    "A4": (210, 297), "A3": (297, 420), "A2": (420, 594), "A1": (594, 841), "A0": (841, 1189),
    "ANSI_B": (279.4, 431.8), "ANSI_C": (431.8, 558.8), "ANSI_D": (558.8, 863.6),
    "ANSI_E": (863.6, 1117.6), "ARCH_A": (228.6, 304.8), "ARCH_B": (304.8, 457.2),
    "ARCH_C": (457.2, 609.6), "ARCH_D": (609.6, 914.4), "ARCH_E1": (762, 1066.8),
    "ARCH_E": (914.4, 1219.2),
}

# The sizes the plotter offers per paper form, in the order of the driver's media lists.
ROLL = ["A4", "A3", "A2", "A1", "A0", "ANSI_B", "ANSI_C", "ANSI_D", "ANSI_E", "ARCH_A", "ARCH_B",
        "ARCH_C", "ARCH_D", "ARCH_E1", "ARCH_E"]
ROLL_LANDSCAPE = ["A4", "A3", "A2", "A1", "ANSI_B", "ANSI_C", "ANSI_D", "ANSI_E", "ARCH_A", "ARCH_B",
                  "ARCH_C", "ARCH_D"]
SAVE = ROLL
MANUAL = ROLL
BORDERLESS = [("A2", "landscape"), ("A1", "portrait"), ("A1", "landscape"), ("A0", "portrait"),
              ("ANSI_B", "landscape"), ("ANSI_C", "portrait"), ("ARCH_C", "landscape"),
              ("ARCH_D", "portrait"), ("ARCH_D", "landscape"), ("ARCH_E", "portrait")]

# Paper sources of the ten-source plotter, by paper form.
SOURCES = {"roll": ["P0", "P1", "P2"], "save": ["P3", "P4", "P5"],
           "borderless": ["P6", "P7", "P8"], "manual": ["P9"]}

# Printable area of each paper form, as margins in millimetres (left, right, top, bottom); the
# borderless forms print 3 mm beyond every edge, manual feed keeps a longer bottom margin.
MARGINS = {"roll": (3, 3, 3, 3), "save": (3, 3, 0, 0), "borderless": (-3, -3, -3, -3),
           "manual": (3, 3, 3, 13.93)}

LANGUAGES = {
    "en": {
        "descriptor": "{VORTA Large Format Inkjet}{VORTA PLW8800}",
        "info": "{VORTA raster plotters}{VORTA PLW8800 44-inch large-format inkjet plotter}",
        "forms": {
            "roll_portrait": "_Roll_Paper_Portrait", "roll_landscape": "_Roll_Paper_Landscape",
            "save": "_Save_Roll_Paper", "borderless_portrait": "_Roll_Borderless_Portrait",
            "borderless_landscape": "_Roll_Borderless_Landscape", "manual": "_Manual_Feed",
        },
        "sources": {
            "P0": "Roll paper 1", "P1": "Roll paper 2", "P2": "Roll paper 3",
            "P3": "Roll paper, save 1", "P4": "Roll paper, save 2", "P5": "Roll paper, save 3",
            "P6": "Borderless roll paper 1", "P7": "Borderless roll paper 2",
            "P8": "Borderless roll paper 3", "P9": "Manual feed",
        },
        "entries": ["Colour", "Colour, 256 colours", "Greys", "Monochrome"],
    },
    "fr": {
        "descriptor": "{VORTA Jet d'encre grand format}{VORTA PLW8800}",
        "info": "{Traceurs raster VORTA}{VORTA PLW8800, traceur jet d'encre grand format 44 pouces}",
        "forms": {
            "roll_portrait": "_Papier_Rouleau_Portrait", "roll_landscape": "_Papier_Rouleau_Paysage",
            "save": "_Rouleau_Economique", "borderless_portrait": "_Rouleau_Sans_Marges_Portrait",
            "borderless_landscape": "_Rouleau_Sans_Marges_Paysage", "manual": "_Alimentation_Manuelle",
        },
        "sources": {
            "P0": "Papier rouleau 1", "P1": "Papier rouleau 2", "P2": "Papier rouleau 3",
            "P3": "Rouleau économique 1", "P4": "Rouleau économique 2", "P5": "Rouleau économique 3",
            "P6": "Rouleau sans marges 1", "P7": "Rouleau sans marges 2",
            "P8": "Rouleau sans marges 3", "P9": "Alimentation manuelle",
        },
        "entries": ["Couleur", "Couleur, 256 couleurs", "Niveaux de gris", "Monochrome"],
    },
}


def number(value):
    text = ("%.2f" % value).rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def media_sizes(lang):
    forms = lang["forms"]
    sizes = []

    def add(prefix, form_key, form, landscape):
        width, length = SIZES[prefix]
        if landscape:
            width, length = length, width
        left, right, top, bottom = MARGINS[form]
        sizes.append((prefix + forms[form_key], width, length,
                      (left, width - right, top, length - bottom), SOURCES[form]))

    for prefix in ROLL:
        add(prefix, "roll_portrait", "roll", False)
        if prefix in ROLL_LANDSCAPE:
            add(prefix, "roll_landscape", "roll", True)
    for prefix in SAVE:
        add(prefix, "save", "save", False)
    for prefix, orientation in BORDERLESS:
        add(prefix, "borderless_" + orientation, "borderless", orientation == "landscape")
    for prefix in MANUAL:
        add(prefix, "manual", "manual", False)
    # A size of the user's own, as the host names such sizes.
    sizes.append(("User-600x900mm", 600, 900, (3, 597, 3, 897), SOURCES["roll"]))
    return sizes


def model_file(code, lang):
    out = []
    w = out.append
    w("# VORTA PLW8800 model file (%s). Generated by tools/model_file/make_model_file.py." % code)
    w("")
    w("[\\DPIA_directory\\VORTA PLW8800]")
    w("descriptor = " + lang["descriptor"])
    w("info = " + lang["info"])
    w("")
    w("[\\Capabilities\\Media\\Descriptions\\mm]")
    w("unit = 1")
    w("default = yes")
    for name, display in lang["sources"].items():
        w("")
        w("[\\Capabilities\\Media\\Sources\\%s]" % name)
        w("display = " + display)
    for name, width, length, area, sources in media_sizes(lang):
        w("")
        w("[\\Capabilities\\Media\\Sizes\\%s]" % name)
        w("description = mm")
        w("width = " + number(width))
        w("length = " + number(length))
        w("printable = " + ", ".join(number(v) for v in area))
        w("sources = " + ", ".join(sources))
    # Resolution, colour and memory: colour system 0 indexed, 1 RGB, 2 bitonal; a colour count of 4
    # or 256 makes a colour plot; a negative greys value prints in greys.
    entries = [(1, 256, 0), (0, 256, 0), (1, 256, -1), (2, 2, 0)]
    for index, (name, (system, count, greys)) in enumerate(zip(lang["entries"], entries)):
        w("")
        w("[\\Capabilities\\ResColorMem\\%d %s]" % (index, name))
        w("color_system = %d" % system)
        w("color_count = %d" % count)
        w("greys = %d" % greys)
        w("resolutions = 360x360, 720x720")
    capabilities = [
        ("Device_ID", "0, 1, 2, 3, 4"), ("PaperKindMode_mk_color", "0-11"),
        ("PaperKindMode_mk_mono", "0-7"), ("PaperKindMode_pk_color", "0"),
        ("PaperKindMode_pk_mono", "0"), ("ColorCorrectMode", "0, 1"), ("CartrigeOpt", "0, 1"),
        ("Color4Mode", "0, 1")]
    for suffix in ("360", "720"):
        capabilities += [
            ("GammaMode_" + suffix, "0, 1"), ("BothSideProcess_" + suffix, "0, 1"),
            ("RollTensionMode_" + suffix, "0-3"), ("FeedOffset_" + suffix, "-70-70"),
            ("InkDensity_" + suffix, "-50-50"), ("PageDryingTime_" + suffix, "0-60"),
            ("PaperThick_" + suffix, "1-15"), ("VacuumIndex_" + suffix, "0-4"),
            ("PlatenGapMode_" + suffix, "0-4")]
    for key, values in capabilities:
        w("")
        w("[\\Capabilities\\Custom\\%s]" % key)
        w("values = " + values)
    w("")
    w("[\\Configuration\\Media]")
    w("size = A4" + lang["forms"]["roll_portrait"])
    w("source = P1")
    w("copies = 1")
    w("flag = no")
    w("")
    w("[\\Configuration\\ResColorMem]")
    w("entry = 0")
    w("resolution = 0")
    w("")
    w("[\\Configuration\\IO]")
    w("keep_plot_to_file_name = yes")
    w("")
    w("[\\Configuration\\Custom]")
    items = [
        ("RASTER_RGB_Back_Color", "long:16777215"), ("RASTER_ChangeColor", "bool:false"),
        ("RASTER_Draw2Black", "bool:false"), ("RASTER_ConvertColor1", "bool:false"),
        ("RASTER_ConvertColor2", "bool:false"), ("RASTER_ConvertColor3", "bool:false"),
        ("RASTER_RGB_Compare1_IndexColor", "long:255"), ("RASTER_RGB_Compare2_IndexColor", "long:65280"),
        ("RASTER_RGB_Compare3_IndexColor", "long:16711680"), ("RASTER_RGB_Swap1_IndexColor", "long:16777215"),
        ("RASTER_RGB_Swap2_IndexColor", "long:16777215"), ("RASTER_RGB_Swap3_IndexColor", "long:16777215"),
        ("Device_ID", "long:4"), ("PaperKindMode_mk_color", "long:0"), ("PaperKindMode_mk_mono", "long:0"),
        ("PaperKindMode_pk_color", "long:0"), ("PaperKindMode_pk_mono", "long:0"),
        ("ColorCorrectMode", "long:0"), ("CartrigeOpt", "long:0"), ("Color4Mode", "long:0")]
    for suffix in ("360", "720"):
        items += [
            ("GammaMode_" + suffix, "long:1"), ("BothSideProcess_" + suffix, "long:1"),
            ("RollTensionMode_" + suffix, "long:0"), ("FeedOffset_" + suffix, "long:0"),
            ("InkDensity_" + suffix, "long:0"), ("PageDryingTime_" + suffix, "long:0"),
            ("PaperThick_" + suffix, "long:1"), ("VacuumIndex_" + suffix, "long:0"),
            ("PlatenGapMode_" + suffix, "long:0")]
    for key, value in items:
        w("%s = %s" % (key, value))
    return "\n".join(out) + "\n"


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    if len(args) != 1:
        print(__doc__)
        return 2
    stale = []
    for code, lang in LANGUAGES.items():
        path = os.path.join(args[0], code, "VORTA_PLW8800.DRC")
        text = model_file(code, lang)
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if current != text:
            stale.append(path)
            if not check:
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text)
    if check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
