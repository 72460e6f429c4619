#!/usr/bin/env python3
"""`vorta_host configure` with the sample dialog script, then the plot of the configured definition
in the same run, decoded with rbm_decode.

The expected values come from the dialogs' rules, not from a run: at 360 dpi (which keeps the plot
small) in colour (the first resolution/colour/memory entry, 256 colours) the dialog writes the
"_360" items and the paper type of the colour list. The sample chooses "Coated Inkjet Paper" (index
4 of the English colour list), clears "Bidirectional Printing", sets the drying time slider to 25,
types -10 into the colour density edit and puts the suction slider on step 2. The job records carry
the paper type as its media code (318 for paper type 4 in the matte-black colour print-mode table),
the drying time as it is, the ink density as the factor trunc((-10 / 100 + 1) x 1024) = 921, the
suction step 2 as 66 (steps 0 to 4 give 100, 84, 66, 50, 34), and print flags without the
bidirectional bit of value 4 (the table's flags for paper type 4 at 360 dpi are 1)."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

from harness_output import command_line, section

ARGS = None


class ConfigureSampleScriptTest(unittest.TestCase):
    def test_settings_travel_from_the_dialog_into_the_job(self):
        with tempfile.TemporaryDirectory() as work:
            plot = os.path.join(work, "configured.rbm")
            run = subprocess.run(
                [ARGS.host, "configure", "--script", ARGS.script, "--module", ARGS.module,
                 "--language", "en", "--color", "rgb", "--dpi", "360", "--temp-folder", work,
                 "--then-plot", plot, "--quiet"],
                capture_output=True, text=True, timeout=300)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            self.assertIn("Dialog ended with OK: yes", run.stdout)

            before = section(run.stdout, "Custom data items before the dialog")
            after = section(run.stdout, "Custom data items after the dialog")
            self.assertEqual(after["PageDryingTime_360"], "25")
            self.assertEqual(after["InkDensity_360"], "-10")
            self.assertEqual(after["VacuumIndex_360"], "2")
            self.assertEqual(after["BothSideProcess_360"], "0")
            self.assertEqual(after["PaperKindMode_mk_color"], "4")
            # Booleans print as true or false, and the dialog keeps every item it was given.
            self.assertIn(after["RASTER_ChangeColor"], ("true", "false"))
            self.assertEqual(sorted(before), sorted(after))
            self.assertEqual(list(after), sorted(after))
            if before["PageDryingTime_360"] != "25":
                self.assertIn("\n  PageDryingTime_360: %s -> 25\n" % before["PageDryingTime_360"],
                              run.stdout)

            decoded = subprocess.run([ARGS.decoder, "--no-png", plot], capture_output=True,
                                     text=True, timeout=300)
            self.assertEqual(decoded.returncode, 0, decoded.stdout + decoded.stderr)
            self.assertIn("drying time 25,", decoded.stdout)
            self.assertIn("ink density 921,", decoded.stdout)
            self.assertIn("suction 66,", decoded.stdout)
            self.assertIn("media code 318,", decoded.stdout)
            flags = re.search(r"print flags 0x([0-9A-F]+)", decoded.stdout)
            self.assertIsNotNone(flags, decoded.stdout)
            self.assertEqual(int(flags.group(1), 16) & 4, 0, decoded.stdout)


class ConfigureColourSubstitutionTest(unittest.TestCase):
    """The colour sample turns colour conversion and row 1 on, keeps red (0x0000FF) as the screen
    colour and takes colour 150 of the picker's table (0xFF7F00) as the printed one. In an indexed
    plot the device then prints the chart's red in that colour: the printed image differs from the
    same plot after a dialog that was cancelled, which in turn is the plot of the model's own
    configuration."""

    def plot(self, work, name, script=None):
        out = os.path.join(work, name + ".rbm")
        if script is None:
            command = [ARGS.host, "plot", "--out", out]
        else:
            command = [ARGS.host, "configure", "--script", script, "--then-plot", out]
        command += ["--module", ARGS.module, "--language", "en", "--color", "indexed", "--dpi",
                    "360", "--temp-folder", work, "--quiet"]
        run = subprocess.run(command, capture_output=True, text=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        decoded = subprocess.run([ARGS.decoder, "--no-png", out], capture_output=True, text=True,
                                 timeout=300)
        self.assertEqual(decoded.returncode, 0, decoded.stdout + decoded.stderr)
        checksum = re.search(r"checksum (0x[0-9A-F]+)", decoded.stdout)
        self.assertIsNotNone(checksum, decoded.stdout)
        return run.stdout, checksum.group(1)

    def test_substituted_colour_reaches_the_printed_image(self):
        with tempfile.TemporaryDirectory() as work:
            cancel = os.path.join(work, "cancel.txt")
            with open(cancel, "w") as script:
                script.write("check 1001 1\nclick 2\n")
            _, model = self.plot(work, "model")
            cancelled_output, cancelled = self.plot(work, "cancelled", cancel)
            self.assertIn("Dialog ended with OK: no", cancelled_output)
            self.assertEqual(cancelled, model)

            output, substituted = self.plot(work, "substituted", ARGS.colors_script)
            self.assertIn("Dialog ended with OK: yes", output)
            after = section(output, "Custom data items after the dialog")
            self.assertEqual(after["RASTER_ChangeColor"], "true")
            self.assertEqual(after["RASTER_ConvertColor1"], "true")
            self.assertEqual(after["RASTER_RGB_Compare1_IndexColor"], str(0x0000FF))
            self.assertEqual(after["RASTER_RGB_Swap1_IndexColor"], str(0xFF7F00))
            self.assertNotEqual(substituted, model)


class ConfigureExportSampleTest(unittest.TestCase):
    """The export sample confirms the dialog, opens it again (`open`) and exports: its export
    folder, /tmp/vorta/export, is put in a folder of the test's own."""

    def test_the_sample_exports_the_working_file(self):
        with open(ARGS.export_script, encoding="utf-8") as f:
            sample = f.read()
        self.assertIn("/tmp/vorta/export/", sample)
        with tempfile.TemporaryDirectory() as work:
            temp, out = os.path.join(work, "temp"), os.path.join(work, "export")
            os.mkdir(temp)
            os.mkdir(out)
            script = os.path.join(work, "export.txt")
            with open(script, "w", encoding="utf-8") as f:
                f.write(sample.replace("/tmp/vorta/export/", out + "/"))
            run = subprocess.run(
                [ARGS.host, "configure", "--script", script, "--module", ARGS.module,
                 "--language", "en", "--temp-folder", temp, "--quiet"],
                capture_output=True, text=True, timeout=300)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            self.assertIn("Dialog opened 2 times, ended with OK: yes, no", run.stdout)
            self.assertIn("  save, owner", run.stdout)
            with open(os.path.join(temp, "vortaPLW8800.rz_"), "rb") as f:
                working = f.read()
            with open(os.path.join(out, "vortaPLW8800.rz_"), "rb") as f:
                self.assertEqual(f.read(), working)
            self.assertEqual(os.listdir(out), ["vortaPLW8800.rz_"])


def main():
    global ARGS
    ARGS, rest = command_line("--host", "--decoder", "--module", "--script", "--colors-script",
                              "--export-script")
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
