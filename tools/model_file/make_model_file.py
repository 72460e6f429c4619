#!/usr/bin/env python3
"""Writes the VORTA PLW8800 model file of each language: resources/<lang>/VORTA_PLW8800.DRC.

The model file is plain text in the host's property-model format (platform/host/include/pm.h and
pmutil.h describe it). What differs between languages is its texts: the descriptor and info of the
model, the display names of the paper sources and the media size names, which the driver matches
by prefix against its own localised media lists. A media size name is the paper size followed by
the language's name of the paper form; "UserDefined", the "User-" sizes and the source names
"P0" to "P9" are the same in every language.

The paper forms of a language must suit the driver's matching: each starts with "_" and holds
only ASCII letters, digits and "_", the six differ, and no media size name is the beginning of
another one of the same paper form list. They must also equal Language_Data::media_forms of the
language's resources/<lang>/language.cpp. A language that breaks a rule stops the script before it
writes anything.

Usage: make_model_file.py [--check] <resources folder>
With --check nothing is written; the exit status says whether every language keeps the rules and
every file is up to date.
"""
import os
import re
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

ENGLISH_FORMS = {
    "roll_portrait": "_Roll_Paper_Portrait", "roll_landscape": "_Roll_Paper_Landscape",
    "save": "_Save_Roll_Paper", "borderless_portrait": "_Roll_Borderless_Portrait",
    "borderless_landscape": "_Roll_Borderless_Landscape", "manual": "_Manual_Feed",
}

LANGUAGES = {
    "en": {
        "descriptor": "{VORTA Large Format Inkjet}{VORTA PLW8800}",
        "info": "{VORTA raster plotters}{VORTA PLW8800 44-inch large-format inkjet plotter}",
        "forms": ENGLISH_FORMS,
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
    "it": {
        "descriptor": "{VORTA Getto d'inchiostro grande formato}{VORTA PLW8800}",
        "info": "{Plotter raster VORTA}"
                "{VORTA PLW8800, plotter a getto d'inchiostro grande formato da 44 pollici}",
        "forms": {
            "roll_portrait": "_Carta_Rotolo_Verticale", "roll_landscape": "_Carta_Rotolo_Orizzontale",
            "save": "_Carta_Rotolo_Risparmio", "borderless_portrait": "_Rotolo_Senza_Margini_Verticale",
            "borderless_landscape": "_Rotolo_Senza_Margini_Orizzontale", "manual": "_Alimentazione_Manuale",
        },
        "sources": {
            "P0": "Carta in rotolo 1", "P1": "Carta in rotolo 2", "P2": "Carta in rotolo 3",
            "P3": "Carta in rotolo, risparmio 1", "P4": "Carta in rotolo, risparmio 2",
            "P5": "Carta in rotolo, risparmio 3", "P6": "Rotolo senza margini 1",
            "P7": "Rotolo senza margini 2", "P8": "Rotolo senza margini 3", "P9": "Alimentazione manuale",
        },
        "entries": ["Colore", "Colore, 256 colori", "Scala di grigi", "Monocromatico"],
    },
    "sp": {
        "descriptor": "{VORTA Inyección de tinta de gran formato}{VORTA PLW8800}",
        "info": "{Trazadores ráster VORTA}"
                "{VORTA PLW8800, trazador de inyección de tinta de gran formato de 44 pulgadas}",
        "forms": {
            "roll_portrait": "_Papel_Rollo_Vertical", "roll_landscape": "_Papel_Rollo_Horizontal",
            "save": "_Papel_Rollo_Ahorro", "borderless_portrait": "_Rollo_Sin_Margenes_Vertical",
            "borderless_landscape": "_Rollo_Sin_Margenes_Horizontal", "manual": "_Alimentacion_Manual",
        },
        "sources": {
            "P0": "Papel en rollo 1", "P1": "Papel en rollo 2", "P2": "Papel en rollo 3",
            "P3": "Papel en rollo, ahorro 1", "P4": "Papel en rollo, ahorro 2",
            "P5": "Papel en rollo, ahorro 3", "P6": "Rollo sin márgenes 1",
            "P7": "Rollo sin márgenes 2", "P8": "Rollo sin márgenes 3", "P9": "Alimentación manual",
        },
        "entries": ["Color", "Color, 256 colores", "Escala de grises", "Monocromo"],
    },
    "ge": {
        "descriptor": "{VORTA Großformat-Tintenstrahl}{VORTA PLW8800}",
        "info": "{VORTA Rasterplotter}{VORTA PLW8800, 44-Zoll-Großformat-Tintenstrahlplotter}",
        "forms": {
            "roll_portrait": "_Rollenpapier_Hochformat", "roll_landscape": "_Rollenpapier_Querformat",
            "save": "_Rollenpapier_Sparmodus", "borderless_portrait": "_Rolle_Randlos_Hochformat",
            "borderless_landscape": "_Rolle_Randlos_Querformat", "manual": "_Manueller_Einzug",
        },
        "sources": {
            "P0": "Rollenpapier 1", "P1": "Rollenpapier 2", "P2": "Rollenpapier 3",
            "P3": "Rollenpapier, Sparmodus 1", "P4": "Rollenpapier, Sparmodus 2",
            "P5": "Rollenpapier, Sparmodus 3", "P6": "Randloses Rollenpapier 1",
            "P7": "Randloses Rollenpapier 2", "P8": "Randloses Rollenpapier 3", "P9": "Manueller Einzug",
        },
        "entries": ["Farbe", "Farbe, 256 Farben", "Graustufen", "Monochrom"],
    },
    # Media size names are ASCII identifiers: the Chinese and Korean builds keep the English paper
    # forms, which read alongside the English paper sizes, and translate everything else.
    "sc": {
        "descriptor": "{VORTA 大幅面喷墨}{VORTA PLW8800}",
        "info": "{VORTA 光栅绘图仪}{VORTA PLW8800 44 英寸大幅面喷墨绘图仪}",
        "forms": ENGLISH_FORMS,
        "sources": {
            "P0": "卷筒纸 1", "P1": "卷筒纸 2", "P2": "卷筒纸 3",
            "P3": "卷筒纸 (节纸) 1", "P4": "卷筒纸 (节纸) 2", "P5": "卷筒纸 (节纸) 3",
            "P6": "无边距卷筒纸 1", "P7": "无边距卷筒纸 2", "P8": "无边距卷筒纸 3", "P9": "手动进纸",
        },
        "entries": ["彩色", "彩色，256 色", "灰度", "单色"],
    },
    "tc": {
        "descriptor": "{VORTA 大尺寸噴墨}{VORTA PLW8800}",
        "info": "{VORTA 點陣繪圖機}{VORTA PLW8800 44 吋大尺寸噴墨繪圖機}",
        "forms": ENGLISH_FORMS,
        "sources": {
            "P0": "捲筒紙 1", "P1": "捲筒紙 2", "P2": "捲筒紙 3",
            "P3": "捲筒紙 (省紙) 1", "P4": "捲筒紙 (省紙) 2", "P5": "捲筒紙 (省紙) 3",
            "P6": "無邊界捲筒紙 1", "P7": "無邊界捲筒紙 2", "P8": "無邊界捲筒紙 3", "P9": "手動進紙",
        },
        "entries": ["彩色", "彩色，256 色", "灰階", "單色"],
    },
    "ko": {
        "descriptor": "{VORTA 대형 잉크젯}{VORTA PLW8800}",
        "info": "{VORTA 래스터 플로터}{VORTA PLW8800 44인치 대형 잉크젯 플로터}",
        "forms": ENGLISH_FORMS,
        "sources": {
            "P0": "롤지 1", "P1": "롤지 2", "P2": "롤지 3",
            "P3": "롤지 (절약) 1", "P4": "롤지 (절약) 2", "P5": "롤지 (절약) 3",
            "P6": "무여백 롤지 1", "P7": "무여백 롤지 2", "P8": "무여백 롤지 3", "P9": "수동 급지",
        },
        "entries": ["컬러", "컬러, 256색", "회색조", "흑백"],
    },
}


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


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


# The paper forms in the order of Language_Data::media_forms in raster/common/language.h.
FORM_KEYS = ["roll_portrait", "roll_landscape", "save", "borderless_portrait",
             "borderless_landscape", "manual"]
# The last row of every media list of the driver, the same in every language.
USER_DEFINED = "UserDefined"
SUFFIX_PATTERN = re.compile(r"_[A-Za-z0-9_]+")


def form_lists(lang):
    """The media size names of each paper form list, as the driver matches them: the model file's
    sizes of that form and the list's last row, "UserDefined" (the "User-" sizes count as it)."""
    form_of = {tuple(sources): form for form, sources in SOURCES.items()}
    lists = {form: [USER_DEFINED] for form in SOURCES}
    for name, _, _, _, sources in media_sizes(lang):
        if not name.startswith("User-"):
            lists[form_of[tuple(sources)]].append(name)
    return lists


def form_problems(code, lang):
    """Problems with a language's paper form suffixes. The driver matches a media size name by its
    beginning against the names of the list of its paper form, so a name that begins another name
    of the same list would take that name's row."""
    forms = lang["forms"]
    if sorted(forms) != sorted(FORM_KEYS):
        return ["%s: the paper forms must be exactly %s" % (code, ", ".join(FORM_KEYS))]
    problems = []
    for key in FORM_KEYS:
        if not SUFFIX_PATTERN.fullmatch(forms[key]):
            problems.append("%s: paper form %s %r must start with \"_\" and hold only ASCII letters, "
                            "digits and \"_\"" % (code, key, forms[key]))
    if len(set(forms.values())) != len(FORM_KEYS):
        problems.append("%s: the six paper forms must differ" % code)
    if problems:
        return problems
    for form, names in form_lists(lang).items():
        for first in names:
            for second in names:
                if first != second and second.startswith(first):
                    problems.append("%s: in the %s list, %r is the beginning of %r"
                                    % (code, form, first, second))
    return problems


DESIGNATOR = re.compile(r"\.([A-Za-z_][A-Za-z0-9_]*)\s*=")
# The fields of Language_Data::Media_Forms, in declaration order (raster/language.h).
MEDIA_FORM_FIELDS = ["roll_portrait", "roll_landscape", "save_roll", "borderless_portrait",
                     "borderless_landscape", "manual_feed"]


def parse_initializer(text, pos=0):
    """Reads one C++ initializer at `pos`: a u"" string literal (adjacent ones joined) or a braced
    list of initializers, either all by position or all by field name (".name = value"). Returns
    the value (a str, a list, or a dict of the fields in their order) and the position after it."""
    escapes = {"\\": "\\", '"': '"', "'": "'", "?": "?", "n": "\n", "t": "\t"}

    def skip(pos):
        while True:
            while pos < len(text) and text[pos].isspace():
                pos += 1
            if text.startswith("//", pos):
                pos = text.find("\n", pos)
                pos = len(text) if pos < 0 else pos
            else:
                return pos

    pos = skip(pos)
    if text.startswith("{", pos):
        items = []
        names = []
        pos = skip(pos + 1)
        while not text.startswith("}", pos):
            designator = DESIGNATOR.match(text, pos)
            if designator:
                names.append(designator.group(1))
                pos = skip(designator.end())
            item, pos = parse_initializer(text, pos)
            items.append(item)
            pos = skip(pos)
            if text.startswith(",", pos):
                pos = skip(pos + 1)
            elif not text.startswith("}", pos):
                raise ValueError("expected ',' or '}' at offset %d" % pos)
        if not names:
            return items, pos + 1
        if len(names) != len(items) or len(set(names)) != len(names):
            raise ValueError("a list mixes fields by name and by position, or names one twice, "
                             "before offset %d" % pos)
        return dict(zip(names, items)), pos + 1
    if not text.startswith('u"', pos):
        raise ValueError("expected a u\"\" literal or '{' at offset %d" % pos)
    value = ""
    while text.startswith('u"', pos):
        pos += 2
        while text[pos] != '"':
            if text[pos] == "\\":
                if text[pos + 1] not in escapes:
                    raise ValueError("unsupported escape at offset %d" % pos)
                value += escapes[text[pos + 1]]
                pos += 2
            else:
                value += text[pos]
                pos += 1
        pos = skip(pos + 1)
    return value, pos


def source_problems(code, lang, folder):
    """Problems between a language's model file description and its driver data
    (resources/<code>/language.cpp): language code, help file and paper forms must agree."""
    path = os.path.join(folder, "language.cpp")
    if not os.path.exists(path):
        return ["%s: %s is missing" % (code, path)]
    text = read_text(path)
    # The data are initialised by field name: kLanguage{.code = ..., .help_file = ...,
    # .media_forms = {.roll_portrait = ..., ...}, ...}.
    start = re.search(r"\bkLanguage\s*(?==?\s*\{)=?\s*", text)
    try:
        if not start:
            raise ValueError("no kLanguage initializer")
        data, _ = parse_initializer(text, start.end())
        if not isinstance(data, dict) or not all(
                isinstance(data.get(field), str) for field in ("code", "help_file")):
            raise ValueError("kLanguage does not name its code and help file")
        forms = data.get("media_forms")
        if not isinstance(forms, dict) or list(forms) != MEDIA_FORM_FIELDS:
            raise ValueError("kLanguage has no paper forms named %s" % ", ".join(MEDIA_FORM_FIELDS))
    except (ValueError, IndexError) as error:
        return ["%s: cannot read kLanguage: %s" % (path, error)]
    problems = []
    if data["code"] != code:
        problems.append("%s: language code %r, expected %r" % (path, data["code"], code))
    help_file = "drv_vorta_PLW8800_%s.chm" % code
    if data["help_file"] != help_file:
        problems.append("%s: help file %r, expected %r" % (path, data["help_file"], help_file))
    found = list(forms.values())
    expected = [lang["forms"][key] for key in FORM_KEYS]
    if found != expected:
        problems.append("%s: media_forms %s differ from the model file's paper forms %s"
                        % (path, found, expected))
    return problems


def language_problems(resources, languages):
    """Every problem of the languages and of the language folders under `resources`."""
    problems = []
    for code, lang in languages.items():
        problems += form_problems(code, lang)
        problems += source_problems(code, lang, os.path.join(resources, code))
    for entry in sorted(os.listdir(resources)):
        if entry not in languages and os.path.exists(os.path.join(resources, entry, "language.cpp")):
            problems.append("%s: a language folder without a model file description here" % entry)
    return problems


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
    # An inconsistent language writes nothing: its model file would not match its driver build.
    problems = language_problems(args[0], LANGUAGES)
    if problems:
        for problem in problems:
            print(problem)
        return 1
    stale = []
    for code, lang in LANGUAGES.items():
        path = os.path.join(args[0], code, "VORTA_PLW8800.DRC")
        text = model_file(code, lang)
        current = read_text(path) if os.path.exists(path) else None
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
