#!/usr/bin/env python3
"""Tests of the checks in tools/model_file/make_model_file.py: the paper-form rules, the agreement
with each language's driver data and the up-to-date check of the model files."""
import contextlib
import io
import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")
sys.path.insert(0, os.path.join(ROOT, "tools", "model_file"))

import make_model_file as mmf  # noqa: E402


def with_forms(**changes):
    """The English language description with some paper forms replaced (None removes one)."""
    lang = dict(mmf.LANGUAGES["en"])
    forms = dict(lang["forms"])
    for key, value in changes.items():
        if value is None:
            del forms[key]
        else:
            forms[key] = value
    lang["forms"] = forms
    return lang


def run_main(argv):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        status = mmf.main(argv)
    return status, out.getvalue()


class PaperFormRulesTest(unittest.TestCase):
    def test_every_language_keeps_the_rules(self):
        for code, lang in mmf.LANGUAGES.items():
            with self.subTest(code=code):
                self.assertEqual(mmf.form_problems(code, lang), [])

    def test_broken_forms_are_reported(self):
        cases = [
            ("no leading underscore", {"manual": "Manual_Feed"}, "must start with"),
            ("space", {"manual": "_Manual Feed"}, "must start with"),
            ("accented letter", {"save": "_Rouleau_\u00c9conomique"}, "must start with"),
            ("hyphen", {"save": "_Save-Roll"}, "must start with"),
            ("underscore alone", {"save": "_"}, "must start with"),
            ("two forms alike", {"manual": "_Save_Roll_Paper"}, "must differ"),
            ("a form missing", {"manual": None}, "must be exactly"),
            ("portrait begins landscape", {"roll_portrait": "_Roll", "roll_landscape": "_Roll_Wide"},
             "in the roll list, 'A4_Roll' is the beginning of 'A4_Roll_Wide'"),
            ("landscape begins portrait",
             {"borderless_portrait": "_Borderless_Tall", "borderless_landscape": "_Borderless"},
             "in the borderless list, 'A1_Borderless' is the beginning of 'A1_Borderless_Tall'"),
        ]
        for name, changes, expected in cases:
            with self.subTest(name):
                problems = mmf.form_problems("xx", with_forms(**changes))
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_forms_of_different_lists_may_share_a_beginning(self):
        # The driver matches a name only against the list of its own paper form.
        lang = with_forms(save="_Roll", manual="_Roll_Paper")
        self.assertEqual(mmf.form_problems("xx", lang), [])

    def test_every_list_ends_with_user_defined(self):
        lists = mmf.form_lists(mmf.LANGUAGES["en"])
        self.assertEqual(sorted(lists), ["borderless", "manual", "roll", "save"])
        for form, names in lists.items():
            with self.subTest(form=form):
                self.assertIn(mmf.USER_DEFINED, names)
                self.assertFalse(any(n.startswith("User-") for n in names))
        self.assertIn("ARCH_E1_Roll_Paper_Portrait", lists["roll"])
        self.assertIn("A2_Roll_Borderless_Landscape", lists["borderless"])


class LanguageSourceTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        with open(os.path.join(RESOURCES, "en", "language.cpp"), encoding="utf-8") as f:
            self.english = f.read()

    def problems(self, text):
        with open(os.path.join(self.folder, "language.cpp"), "w", encoding="utf-8") as f:
            f.write(text)
        return mmf.source_problems("en", mmf.LANGUAGES["en"], self.folder)

    def test_matching_source_has_no_problem(self):
        self.assertEqual(self.problems(self.english), [])

    def test_disagreements_are_reported(self):
        cases = [
            ("media form", ('u"_Manual_Feed"', 'u"_Manual_Feeder"'), "media_forms"),
            ("help file", ('_en.chm"', '_fr.chm"'), "help file"),
            ("language code", ('u"en",', 'u"fr",'), "language code"),
            ("no initializer", ("kLanguage{", "kLanguage;{"), "cannot read kLanguage"),
            ("unfinished list", ('u"_Manual_Feed"}', 'u"_Manual_Feed";'), "cannot read kLanguage"),
            ("a paper form by position", (".save_roll = ", ""), "cannot read kLanguage"),
            ("a paper form named twice", (".roll_portrait = ", ".roll_landscape = "),
             "cannot read kLanguage"),
            ("paper forms by position", (".media_forms = {", ".media_forms = {u\"\", "),
             "cannot read kLanguage"),
        ]
        for name, (old, new), expected in cases:
            with self.subTest(name):
                self.assertIn(old, self.english)
                problems = self.problems(self.english.replace(old, new, 1))
                self.assertTrue(any(expected in p for p in problems), problems)

    def test_missing_source_is_reported(self):
        problems = mmf.source_problems("en", mmf.LANGUAGES["en"], self.folder)
        self.assertTrue(any("is missing" in p for p in problems), problems)

    def test_initializer_joins_literals_and_skips_comments(self):
        text = '{u"a" u"b", // note\n {u"\\"q\\"", u"x\\\\y"}, }'
        value, end = mmf.parse_initializer(text)
        self.assertEqual(value, ["ab", ['"q"', "x\\y"]])
        self.assertEqual(end, len(text))

    def test_initializer_reads_fields_by_name(self):
        text = '{.a = u"x", // note\n .b = {.c = u"y" u"z"}, .d = {u"p", u"q"}}'
        value, end = mmf.parse_initializer(text)
        self.assertEqual(value, {"a": "x", "b": {"c": "yz"}, "d": ["p", "q"]})
        self.assertEqual(end, len(text))
        for mixed in ('{.a = u"x", u"y"}', '{.a = u"x", .a = u"y"}'):
            with self.subTest(mixed):
                with self.assertRaises(ValueError):
                    mmf.parse_initializer(mixed)


class ModelFilesTest(unittest.TestCase):
    """main() on a copy of the resources folder."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        for code in mmf.LANGUAGES:
            os.makedirs(os.path.join(self.folder, code))
            for name in ("language.cpp", "VORTA_PLW8800.DRC"):
                shutil.copy(os.path.join(RESOURCES, code, name), os.path.join(self.folder, code))

    def path(self, code, name="VORTA_PLW8800.DRC"):
        return os.path.join(self.folder, code, name)

    def test_stale_model_file_is_found_and_rewritten(self):
        self.assertEqual(run_main(["--check", self.folder]), (0, ""))
        with open(self.path("sc"), "a", encoding="utf-8") as f:
            f.write("# edited by hand\n")
        os.remove(self.path("ge"))
        status, out = run_main(["--check", self.folder])
        self.assertEqual(status, 1)
        self.assertIn(self.path("sc"), out)
        self.assertIn(self.path("ge"), out)
        self.assertFalse(os.path.exists(self.path("ge")))

        self.assertEqual(run_main([self.folder])[0], 0)
        self.assertEqual(run_main(["--check", self.folder]), (0, ""))

    def test_inconsistent_language_writes_nothing(self):
        source = self.path("fr", "language.cpp")
        with open(source, encoding="utf-8") as f:
            text = f.read()
        with open(source, "w", encoding="utf-8") as f:
            f.write(text.replace('u"_Alimentation_Manuelle"', 'u"_Alimentation"'))
        os.remove(self.path("it"))
        for argv in (["--check", self.folder], [self.folder]):
            with self.subTest(argv=argv):
                status, out = run_main(argv)
                self.assertEqual(status, 1)
                self.assertIn("media_forms", out)
        self.assertFalse(os.path.exists(self.path("it")))

    def test_language_folder_without_description_is_reported(self):
        os.makedirs(os.path.join(self.folder, "xx"))
        shutil.copy(self.path("en", "language.cpp"), os.path.join(self.folder, "xx"))
        status, out = run_main(["--check", self.folder])
        self.assertEqual(status, 1)
        self.assertIn("xx: a language folder without a model file description", out)


if __name__ == "__main__":
    unittest.main()
