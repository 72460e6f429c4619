#!/usr/bin/env python3
"""The harness and the decoder as a user meets them: their command lines (help, usage errors and the
values they refuse), pictures whose header claims more than the file holds, and plots that lose
output (a cancel, a full disk, a failing renderer), which must never pass for a whole plot. Nothing
of the user's is removed by a tool that did not write it, and nothing waits without end: the harness
names an output it cannot open before it draws and removes only a file it made; only regular files
are read (a named pipe or a device is refused at once), a script only up to its bound; the decoder
writes no image over its own stream, and its cost follows the stream's sound part (its lists are
capped, its images kept within the job's page). And the script's `type` as a paste against `keys`
key by key on the paper configuration dialog.

Run by CTest with the harness of one build key, the decoder and the sample picture. Every command
runs with a timeout: one that would wait without end fails its test instead of holding the run."""
import argparse
import errno
import os
import re
import resource
import selectors
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from harness_output import section

ARGS = None


def run(command, env=None, limit_file_size=None, timeout=600, cwd=None, raw=False):
    """Runs a command; with limit_file_size, no file it writes may pass that many bytes (writes
    beyond fail as on a full disk, SIGXFSZ ignored). Raw, its output is bytes as written (no
    newline translation)."""
    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_size, limit_file_size))
    full_env = dict(os.environ)
    full_env.pop("VORTA_RBM_CONFIG", None)
    if env:
        full_env.update(env)
    return subprocess.run(command, capture_output=True, text=not raw, env=full_env,
                          timeout=timeout, preexec_fn=limit if limit_file_size else None, cwd=cwd)


def png_size(path):
    """Width and height from a PNG's IHDR (big-endian at bytes 16 and 20), and whether the file
    ends with the IEND chunk."""
    with open(path, "rb") as f:
        head = f.read(24)
        f.seek(-12, os.SEEK_END)
        tail = f.read(12)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path
    return struct.unpack(">II", head[16:24]), tail[4:8] == b"IEND"


def png_chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data))


class CommandLineTest(unittest.TestCase):
    def test_help_prints_usage_and_exits_0(self):
        for command in ([ARGS.host, "--help"], [ARGS.host, "plot", "--help"],
                        [ARGS.host, "describe", "--help"], [ARGS.host, "configure", "--help"],
                        [ARGS.decoder, "--help"]):
            with self.subTest(command=command[1:]):
                result = run(command)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("Usage:", result.stdout)
        self.assertIn("--copies", run([ARGS.host, "plot", "--help"]).stdout)
        self.assertIn("--then-plot", run([ARGS.host, "configure", "--help"]).stdout)

    def test_usage_errors_exit_2_and_name_the_option(self):
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "x.prn")
            plot = [ARGS.host, "plot", "--out", out]
            cases = [
                ([ARGS.host], "subcommand"),
                ([ARGS.host, "print"], "print"),
                ([ARGS.host, "plot"], "--out"),
                (plot + ["--dpi", "0"], "--dpi"),
                (plot + ["--dpi", "-360"], "--dpi"),
                (plot + ["--dpi", "high"], "--dpi"),
                (plot + ["--dpi", "360.5"], "--dpi"),
                (plot + ["--copies", "0"], "--copies"),
                (plot + ["--copies", "-2"], "--copies"),
                (plot + ["--copies", "two"], "--copies"),
                (plot + ["--copies", "1000"], "--copies"),
                (plot + ["--copies"], "--copies"),
                # Numbers are decimal digits only: no other base, no sign, no space, no suffix.
                (plot + ["--copies", "0x10"], "--copies"),
                (plot + ["--copies", "+3"], "--copies"),
                (plot + ["--copies", " 3"], "--copies"),
                (plot + ["--copies", "3x"], "--copies"),
                (plot + ["--copies", "00"], "--copies"),
                (plot + ["--dpi", "0x168"], "--dpi"),
                (plot + ["--cancel-after", "1e3"], "--cancel-after"),
                (plot + ["--color", "purple"], "--color"),
                (plot + ["--source", "P10"], "--source"),
                (plot + ["--cancel-after", "-1"], "--cancel-after"),
                (plot + ["--picture", os.path.join(folder, "none.png")], "--picture"),
                (plot + ["--temp-folder", os.path.join(folder, "none")], "--temp-folder"),
                (plot + ["--bogus"], "--bogus"),
                (plot + ["--script", ARGS.picture], "--script"),
                ([ARGS.host, "describe", "--out", out], "--out"),
                ([ARGS.host, "configure"], "--script"),
                ([ARGS.host, "configure", "--script", ARGS.picture, "--copies", "2"], "--then-plot"),
                ([ARGS.decoder], "STREAM"),
                ([ARGS.decoder, folder], "directory"),
                ([ARGS.decoder, os.path.join(folder, "none.prn")], "none.prn"),
                ([ARGS.decoder, "--bogus", ARGS.picture], "--bogus"),
            ]
            for command, named in cases:
                with self.subTest(command=command[1:]):
                    result = run(command)
                    self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                    self.assertIn(named, result.stderr)
                    self.assertFalse(os.path.exists(out))

    def test_numbers_are_read_in_decimal(self):
        # 010 copies are ten and 0360 dpi are 360, not octal; the plot is cancelled at the first
        # query, so nothing is sent.
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "x.prn")
            result = run([ARGS.host, "plot", "--out", out, "--copies", "010", "--dpi", "0360",
                          "--cancel-after", "0"], timeout=120)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertIn(" at 360 dpi, ", result.stderr)
            self.assertIn(", 10 copies\n", result.stderr)
            self.assertIn("while copy 1 of 10 was drawn", result.stderr)

    def test_a_value_the_plotter_does_not_offer_ends_with_2_and_lists_the_offered(self):
        # What the model offers, as `describe` lists it: each media size with the paper sources
        # that take it, the default media size, and the resolutions of the colour entries (360
        # and 720 dpi in each).
        described = run([ARGS.host, "describe"])
        self.assertEqual(described.returncode, 0, described.stderr)
        lines = described.stdout.splitlines()
        first = lines.index(next(line for line in lines if line.startswith("Media sizes (")))
        sizes = {}
        for line in lines[first + 1:]:
            if not line.startswith("  "):
                break
            sizes[line.split()[0]] = line.split("  sources ")[1].split()
        default = re.search(r"  media size (\S+), source", described.stdout).group(1)
        self.assertIn("360x360 720x720", described.stdout)
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "x.prn")
            script = os.path.join(folder, "cancel.txt")
            with open(script, "w") as f:
                f.write("click 2\n")
            plot = [ARGS.host, "plot", "--out", out]
            configure = [ARGS.host, "configure", "--script", script, "--temp-folder", folder,
                         "--then-plot", out]
            cases = [
                (plot + ["--dpi", "361"], "resolution of 361 dpi", ["360, 720"]),
                (plot + ["--color", "mono", "--dpi", "1440"],
                 "resolution of 1440 dpi for the colour choice mono", ["360, 720"]),
                (configure + ["--dpi", "180"], "resolution of 180 dpi", ["360, 720"]),
                (plot + ["--media", "Letter"], "media size Letter", [", ".join(sizes)]),
                (plot + ["--source", "P9"], "paper source P9 for the media size " + default,
                 [", ".join(sizes[default])]),
            ]
            for command, asked, offered in cases:
                with self.subTest(command=command[1:]):
                    result = run(command, timeout=120)
                    self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                    self.assertIn("the plotter offers no %s (it offers %s)" % (asked, offered[0]),
                                  result.stderr)
                    self.assertFalse(os.path.exists(out))

    def test_a_name_that_is_not_valid_utf8_is_refused_with_its_bytes(self):
        # A byte that is no part of valid UTF-8 (0xff), and an overlong "/" (0xc0 0xaf): the
        # platform's wide text would turn either into U+FFFD and name another file or folder. The
        # message shows each such byte as \xNN. Existing files and folders of those names are
        # refused all the same; nothing is made.
        with tempfile.TemporaryDirectory() as text_folder:
            folder = os.fsencode(text_folder)
            bad = os.path.join(folder, b"v\xff")
            os.mkdir(bad)
            with open(bad + b".png", "wb") as f, open(ARGS.picture, "rb") as picture:
                f.write(picture.read())
            with open(bad + b".txt", "w") as f:
                f.write("click 2\n")
            good_script = os.path.join(folder, b"cancel.txt")
            with open(good_script, "w") as f:
                f.write("click 2\n")
            out = os.path.join(folder, b"x.prn")
            plot = [ARGS.host, "plot", "--out", out]
            configure = [ARGS.host, "configure", "--script", good_script, "--temp-folder", folder]
            cases = [
                ([ARGS.host, "plot", "--out", bad + b".prn"], "--out", rb"v\xff.prn"),
                ([ARGS.host, "plot", "--out", os.path.join(folder, b"\xc0\xaf.prn")], "--out",
                 rb"\xc0\xaf.prn"),
                (configure + ["--then-plot", bad + b".prn"], "--then-plot", rb"v\xff.prn"),
                (plot + ["--picture", bad + b".png"], "--picture", rb"v\xff.png"),
                ([ARGS.host, "configure", "--script", bad + b".txt"], "--script", rb"v\xff.txt"),
                (plot + ["--temp-folder", bad], "--temp-folder", rb"v\xff"),
                (plot + ["--module", bad + b".hdi"], "--module", rb"v\xff.hdi"),
                (plot + ["--module", b"VORTA\xff"], "--module", rb"VORTA\xff"),
                (plot + ["--document", b"plan\xff.dwg"], "--document", rb"plan\xff.dwg"),
                (plot + ["--language", b"f\xff"], "--language", rb"f\xff"),
                (plot + ["--media", b"A4\xff"], "--media", rb"A4\xff"),
            ]
            before = sorted(os.listdir(folder))
            for command, option, shown in cases:
                with self.subTest(option=option, shown=shown):
                    result = subprocess.run(command, capture_output=True, timeout=120)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertIn(option.encode() + b": \"", result.stderr)
                    self.assertIn(shown + b"\" is not valid UTF-8", result.stderr)
                    self.assertEqual(sorted(os.listdir(folder)), before)
            # A relative temporary folder below a current folder of such a name.
            os.mkdir(os.path.join(bad, b"settings"))
            result = subprocess.run([ARGS.host, "configure", "--script", good_script,
                                     "--temp-folder", "settings"], capture_output=True, cwd=bad,
                                    timeout=120)
            self.assertEqual(result.returncode, 2, result.stderr)
            self.assertIn(b"--temp-folder: the folder \"", result.stderr)
            self.assertIn(rb'v\xff/settings" (from the current folder) is not valid UTF-8',
                          result.stderr)
            self.assertEqual(os.listdir(os.path.join(bad, b"settings")), [])

    def test_a_module_that_does_not_load_is_named_with_the_reason(self):
        # The loader reports a missing module and one it cannot load alike (error 126); the
        # harness says which (the system's text for a missing file, as os.strerror gives it).
        with tempfile.TemporaryDirectory() as folder:
            text = os.path.join(folder, "text.hdi")
            with open(text, "w") as f:
                f.write("not a module\n")
            out = os.path.join(folder, "x.prn")
            cases = [
                (text, "the file is no module this system can load (error 126)"),
                (folder, "it is a folder (error 126)"),
                (os.path.join(folder, "none.hdi"), os.strerror(errno.ENOENT) + " (error 126)"),
            ]
            for module, reason in cases:
                with self.subTest(module=module):
                    result = run([ARGS.host, "plot", "--module", module, "--out", out],
                                 timeout=60)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn("the driver module %s did not load: %s" % (module, reason),
                                  result.stderr)
                    self.assertFalse(os.path.exists(out))


class PictureHeaderTest(unittest.TestCase):
    def test_headers_claiming_more_than_the_file_holds_are_refused(self):
        # 65535 x 65535 pixels: 12.9 GB of PPM samples, 17 GB of RGBA; the files hold 19 and 74
        # bytes (a PNG: signature 8, IHDR 25, IDAT 12 + 17, IEND 12).
        ppm = b"P6\n65535 65535\n255\n"
        png = (b"\x89PNG\r\n\x1a\n" +
               png_chunk(b"IHDR", struct.pack(">IIBBBBB", 65535, 65535, 8, 6, 0, 0, 0)) +
               png_chunk(b"IDAT", (zlib.compress(b"\0" * 64) + bytes(17))[:17]) + png_chunk(b"IEND", b""))
        self.assertEqual((len(ppm), len(png)), (19, 74))
        with tempfile.TemporaryDirectory() as folder:
            for name, data in (("big.ppm", ppm), ("big.png", png)):
                with self.subTest(picture=name):
                    path = os.path.join(folder, name)
                    with open(path, "wb") as f:
                        f.write(data)
                    out = os.path.join(folder, "x.prn")
                    result = run([ARGS.host, "plot", "--out", out, "--picture", path, "--quiet"])
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn("claims 65535 x 65535 pixels", result.stderr)
                    self.assertIn(str(len(data)), result.stderr)
                    self.assertFalse(os.path.exists(out))
        # Nothing near the claimed size was asked for (ru_maxrss is in kilobytes).
        self.assertLess(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, 2 * 1024 * 1024)


class PlotTest(unittest.TestCase):
    def setUp(self):
        self.folder_object = tempfile.TemporaryDirectory()
        self.folder = self.folder_object.name
        self.out = os.path.join(self.folder, "plot.prn")

    def tearDown(self):
        self.folder_object.cleanup()

    def decode(self, *extra):
        return run([ARGS.decoder, *extra, "-o", os.path.join(self.folder, "plot"), self.out])

    def test_a_whole_plot_of_two_copies_is_decoded_whole(self):
        result = run([ARGS.host, "plot", "--out", self.out, "--picture", ARGS.picture,
                      "--copies", "2"], raw=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        stderr = result.stderr.decode()
        # The progress, to a pipe: the drawing phase, then each copy as it is sent, a line for
        # each tenth of a copy (at most 11 a copy) and no carriage return.
        self.assertNotIn("\r", stderr)
        lines = stderr.split("\n")
        self.assertIn("vorta_host: drawing the picture", lines)
        sending = [line for line in lines if "sending copy" in line]
        self.assertEqual(sending[0], "vorta_host: sending copy 1 of 2:   0%")
        self.assertIn("vorta_host: sending copy 1 of 2: 100%", sending)
        self.assertIn("vorta_host: sending copy 2 of 2:   0%", sending)
        self.assertEqual(sending[-1], "vorta_host: sending copy 2 of 2: 100%")
        self.assertLessEqual(len(sending), 2 * 11)
        self.assertIn("printer data written to " + self.out, stderr)
        decoded = self.decode()
        self.assertEqual(decoded.returncode, 0, decoded.stderr)
        self.assertIn("2 copies, copies byte-identical: yes", decoded.stdout)
        image = [line for line in decoded.stdout.splitlines() if line.startswith("image: ")][0]
        width, height = (int(v) for v in image[len("image: "):].split(" x "))
        for copy in (1, 2):
            size, ended = png_size(os.path.join(self.folder, "plot-copy%d.png" % copy))
            self.assertEqual(size, (width, height))
            self.assertTrue(ended)

    def assert_loss_reported(self, result):
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertNotIn("vorta_host: printer data written", result.stderr)
        self.assertTrue("INCOMPLETE" in result.stderr or "no printer data written" in result.stderr
                        or "removed the incomplete" in result.stderr, result.stderr)

    def test_a_cancel_is_reported_even_when_quiet(self):
        # The picture draws with few cancel queries; the band loop asks once a row, the replay once
        # a segment: a cancel while drawing, while sending copy 1 and while replaying copy 2.
        for after in (0, 1000, 5000):
            with self.subTest(cancel_after=after):
                for name in os.listdir(self.folder):
                    os.remove(os.path.join(self.folder, name))
                result = run([ARGS.host, "plot", "--out", self.out, "--picture", ARGS.picture,
                              "--copies", "2", "--cancel-after", str(after), "--quiet"])
                self.assert_loss_reported(result)
                self.assertIn("the plot was cancelled while copy", result.stderr)
                if "copy 2 of 2" in result.stderr:
                    # A cancelled replay keeps the bands sent before the cancel: the decoder
                    # fails on the copy's end counts.
                    decoded = self.decode("--no-png")
                    self.assertEqual(decoded.returncode, 1, decoded.stdout)
                    self.assertIn("copy 2: the page end counts", decoded.stderr)

    def test_a_full_disk_is_reported_even_when_quiet(self):
        # No file may pass 2 MiB: the printer data come out short.
        result = run([ARGS.host, "plot", "--out", self.out, "--quiet"],
                     limit_file_size=2 * 1024 * 1024)
        self.assert_loss_reported(result)
        self.assertIn("short write", result.stderr)
        if os.path.exists(self.out):
            decoded = self.decode("--no-png")
            self.assertEqual(decoded.returncode, 1, decoded.stdout)

    def test_copies_lost_to_a_failing_spool_are_reported(self):
        # One copy of the test chart fits under the limit, the copy spool beside it does not.
        whole = run([ARGS.host, "plot", "--out", self.out, "--quiet"])
        self.assertEqual(whole.returncode, 0, whole.stderr)
        one_copy = os.path.getsize(self.out)
        os.remove(self.out)
        result = run([ARGS.host, "plot", "--out", self.out, "--copies", "2", "--quiet"],
                     limit_file_size=one_copy + one_copy // 10)
        self.assert_loss_reported(result)
        self.assertIn("copies were lost", result.stderr)

    def test_a_renderer_failure_leaves_no_file_that_looks_like_a_plot(self):
        result = run([ARGS.host, "plot", "--out", self.out, "--picture", ARGS.picture],
                     env={"VORTA_RBM_CONFIG": "fail=BandOut@5:-3"})
        self.assert_loss_reported(result)
        # The host error as a user reads it: its number, meaning and place.
        self.assertRegex(result.stderr, r"host error \d+")
        self.assertIn("  meaning:  ", result.stderr)
        self.assertIn("  where:    ", result.stderr)
        self.assertFalse(os.path.exists(self.out))


def wait_for_output(process, text, timeout):
    """Reads the stderr of a running process until `text` appears in it and returns what was read;
    fails when the process ends first or `text` does not come within `timeout` seconds."""
    fd = process.stderr.fileno()
    read = b""
    deadline = time.monotonic() + timeout
    with selectors.DefaultSelector() as selector:
        selector.register(fd, selectors.EVENT_READ)
        while text.encode() not in read:
            left = deadline - time.monotonic()
            if left <= 0 or not selector.select(left):
                raise AssertionError("no %r within %d s: %r" % (text, timeout, read))
            chunk = os.read(fd, 65536)
            if not chunk:
                raise AssertionError("the run ended before %r: %r" % (text, read))
            read += chunk
    return read


class InterruptTest(unittest.TestCase):
    """Ctrl-C (SIGINT) or SIGTERM during a plot: the first cancels it as --cancel-after does, a
    second ends the run at once; either way the user is told what is left, and nothing passes for a
    whole plot. The signals are sent once the progress shows the phase they are meant for."""

    def setUp(self):
        self.folder_object = tempfile.TemporaryDirectory()
        self.folder = self.folder_object.name
        self.out = os.path.join(self.folder, "plot.prn")
        self.process = None

    def tearDown(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=60)
        self.folder_object.cleanup()

    def start(self, *extra):
        env = dict(os.environ)
        env.pop("VORTA_RBM_CONFIG", None)
        self.process = subprocess.Popen([ARGS.host, "plot", "--out", self.out, "--dpi", "720",
                                         *extra], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, env=env)
        return self.process

    def test_a_signal_cancels_the_plot(self):
        # While the test chart is drawn nothing is sent yet: the made file is removed. While copy
        # 1 of 50 is sent the job ends as a cancelled job: the file keeps the bands sent before
        # and is named INCOMPLETE.
        cases = [
            ("SIGINT while drawing", signal.SIGINT, [], "drawing the test chart", "drawn", False),
            ("SIGTERM while sending", signal.SIGTERM, ["--picture", ARGS.picture, "--copies", "50"],
             "sending copy 1 of 50", "sent", True),
        ]
        for name, sent, extra, shown, phase, kept in cases:
            with self.subTest(case=name):
                process = self.start(*extra)
                head = wait_for_output(process, shown, timeout=600)
                process.send_signal(sent)
                stderr = (head + process.communicate(timeout=600)[1]).decode()
                self.assertEqual(process.returncode, 1, stderr)
                self.assertIn("vorta_host: %s: cancelling the plot" % sent.name, stderr)
                self.assertRegex(stderr, r"the plot was cancelled while copy \d+ of \d+ was %s "
                                 r"\(%s\)" % (phase, sent.name))
                self.assertNotIn("vorta_host: printer data written to", stderr)
                self.assertEqual(os.path.exists(self.out), kept, stderr)
                if kept:
                    self.assertIn("the printer data in %s are INCOMPLETE" % self.out, stderr)
                else:
                    self.assertIn("no printer data written to " + self.out, stderr)

    def test_a_second_signal_stops_at_once_and_says_what_it_left(self):
        # The run is stopped while copy 1 of 50 is sent, given SIGINT and SIGTERM, and let go: the
        # handler of the one takes the cancel, the other finds it taken and ends the run before
        # the driver could answer it. The file this run made is removed; a file of the user's is
        # kept and named INCOMPLETE. The copy spool is named; the run ends by the signal.
        cases = [
            ("no file before", None, False, "removed the incomplete printer data file " + self.out),
            ("the user's file", b"old\n", True,
             "the printer data file %s is INCOMPLETE (kept: it was there before this run)"
             % self.out),
        ]
        for name, before, kept, says in cases:
            with self.subTest(case=name):
                if before is not None:
                    with open(self.out, "wb") as f:
                        f.write(before)
                process = self.start("--picture", ARGS.picture, "--copies", "50")
                head = wait_for_output(process, "sending copy 1 of 50", timeout=600)
                process.send_signal(signal.SIGSTOP)
                _, status = os.waitpid(process.pid, os.WUNTRACED)
                self.assertTrue(os.WIFSTOPPED(status))
                for sent in (signal.SIGINT, signal.SIGTERM, signal.SIGCONT):
                    process.send_signal(sent)
                stderr = (head + process.communicate(timeout=600)[1]).decode()
                self.assertIn(process.returncode, (-signal.SIGINT, -signal.SIGTERM), stderr)
                self.assertRegex(stderr, r"a second signal \(SIG(INT|TERM)\): stopped at once")
                self.assertIn(says, stderr)
                self.assertIn("the copy spool vorta.cpy beside it may hold part of the plot",
                              stderr)
                self.assertNotIn("vorta_host: printer data written to", stderr)
                self.assertEqual(os.path.exists(self.out), kept, stderr)


class OutputFileTest(unittest.TestCase):
    """The printer-data file named by --out: opened before anything is drawn, and removed after a
    failed plot only when this run made it."""

    def setUp(self):
        self.folder_object = tempfile.TemporaryDirectory()
        self.folder = self.folder_object.name

    def tearDown(self):
        self.folder_object.cleanup()

    def test_an_output_that_cannot_be_opened_is_named_before_the_drawing(self):
        # Each case makes what --out names, and the system's reason for refusing it (os.strerror
        # gives the text the harness's C library gives). A named pipe without a reader refuses a
        # writer that will not wait (ENXIO). A read-only file refuses only a user other than root,
        # who may write to any file.
        def folder(path):
            os.mkdir(path)

        def pipe(path):
            os.mkfifo(path)

        def read_only(path):
            with open(path, "w") as f:
                f.write("the user's file\n")
            os.chmod(path, 0o444)

        cases = [("folder", folder, errno.EISDIR),
                 ("pipe", pipe, errno.ENXIO),
                 (os.path.join("no-such-folder", "x.prn"), None, errno.ENOENT)]
        if os.geteuid() != 0:
            cases.append(("read-only.prn", read_only, errno.EACCES))
        for name, make, code in cases:
            with self.subTest(output=name):
                out = os.path.join(self.folder, name)
                if make:
                    make(out)
                before = sorted(os.listdir(self.folder))
                result = run([ARGS.host, "plot", "--out", out, "--dpi", "360"], timeout=60)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("vorta_host: the printer data file %s cannot be opened for writing: %s"
                              % (out, os.strerror(code)), result.stderr)
                # Named before anything was drawn (the harness says "plotting ..." and "drawing
                # ..." when it starts to).
                self.assertNotIn("plotting", result.stderr)
                self.assertNotIn("drawing", result.stderr)
                self.assertNotIn("host error", result.stderr)
                # What was there is still there, as it was.
                self.assertEqual(sorted(os.listdir(self.folder)), before)
                if make is folder:
                    self.assertEqual(os.listdir(out), [])

    def test_a_failed_plot_removes_only_a_file_that_it_made(self):
        # A renderer failure after some bands (the file holds part of a job), and a cancel while
        # drawing (nothing is sent), each over no file and over a file of the user's.
        failure = ({"VORTA_RBM_CONFIG": "fail=BandOut@5:-3"}, [])
        cancel = ({}, ["--cancel-after", "0"])
        cases = [
            ("failure, no file before", failure, None, False, "removed the incomplete printer"),
            ("failure over the user's file", failure, b"old\n", True,
             "is INCOMPLETE (kept: it was there before this run)"),
            ("cancel, no file before", cancel, None, False, "no printer data written to"),
            ("cancel over the user's file", cancel, b"old\n", True,
             "(it was left as it was)"),
        ]
        for name, (env, extra), before, kept, says in cases:
            with self.subTest(case=name):
                out = os.path.join(self.folder, name.replace(" ", "-").replace("'", "") + ".prn")
                if before is not None:
                    with open(out, "wb") as f:
                        f.write(before)
                result = run([ARGS.host, "plot", "--out", out, "--dpi", "360", "--quiet"] + extra,
                             env=env)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(says, result.stderr)
                self.assertEqual(os.path.exists(out), kept, result.stderr)
                if extra:
                    # Nothing was sent: the user's file holds what it held.
                    if kept:
                        with open(out, "rb") as f:
                            self.assertEqual(f.read(), before)


class InputFileTest(unittest.TestCase):
    """Pictures, scripts and streams are read only from regular files, scripts only up to their
    bound."""

    def test_a_named_pipe_or_a_device_is_refused_at_once(self):
        with tempfile.TemporaryDirectory() as folder:
            pipe = os.path.join(folder, "pipe")
            os.mkfifo(pipe)
            out = os.path.join(folder, "x.prn")
            # (command, status, what the file is said to be); /dev/zero never ends, a named pipe
            # without a writer holds its reader.
            cases = []
            for path, kind in ((pipe, "a named pipe"), ("/dev/zero", "a device")):
                cases += [
                    ([ARGS.host, "plot", "--out", out, "--picture", path], 1, kind),
                    ([ARGS.host, "configure", "--script", path], 1, kind),
                    ([ARGS.decoder, path], 2, kind),
                ]
            for command, status, kind in cases:
                with self.subTest(command=command[1:]):
                    result = run(command, timeout=60)
                    self.assertEqual(result.returncode, status, result.stderr)
                    self.assertIn(command[-1], result.stderr)
                    self.assertIn("cannot be opened: not a regular file but " + kind, result.stderr)
                    self.assertFalse(os.path.exists(out))

    def test_a_script_is_read_up_to_its_bound(self):
        # 1 MiB: a script of that size is played (comment lines, then Cancel), one byte more is
        # refused before anything is read.
        bound = 1 << 20
        with tempfile.TemporaryDirectory() as folder:
            for size, status in ((bound, 0), (bound + 1, 1)):
                with self.subTest(size=size):
                    script = os.path.join(folder, "script-%d.txt" % size)
                    tail = b"click 2\n"
                    with open(script, "wb") as f:
                        f.write(b"#" * (size - len(tail) - 1) + b"\n" + tail)
                    self.assertEqual(os.path.getsize(script), size)
                    result = run([ARGS.host, "configure", "--script", script, "--temp-folder",
                                  folder, "--quiet"], timeout=120)
                    self.assertEqual(result.returncode, status, result.stderr)
                    if status:
                        self.assertIn("%s: the script holds %d bytes, more than the %d bytes "
                                      "allowed" % (script, size, bound), result.stderr)
                    else:
                        self.assertIn("Dialog ended with OK: no", result.stdout)


class ConfigureTypeTest(unittest.TestCase):
    def test_type_pastes_the_text_where_keys_type_it_key_by_key(self):
        # The paper configuration dialog's feed adjustment edit (1035, dialog 133 behind button
        # 1032) empties a text whose first character is no sign or digit, and keeps the last
        # accepted value; a text of digits becomes the value. Pasted whole, "x5" is emptied and
        # the value stays; typed key by key, the "x" is emptied and the "5" then typed alone is 5.
        # OK in both dialogs writes the value as FeedOffset_360 (360 dpi).
        with tempfile.TemporaryDirectory() as folder:
            before = {}
            stored = {}
            for verb in ("type", "keys"):
                work = os.path.join(folder, verb)
                os.mkdir(work)
                script = os.path.join(work, "script.txt")
                with open(script, "w") as f:
                    f.write("click 1032\n%s 1035 x5\nclick 1\nclick 1\n" % verb)
                result = run([ARGS.host, "configure", "--script", script, "--dpi", "360",
                              "--temp-folder", work, "--quiet"], timeout=120)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertIn("Dialog ended with OK: yes", result.stdout)
                items = {when: section(result.stdout, "Custom data items %s the dialog" % when)
                         for when in ("before", "after")}
                before[verb] = items["before"]["FeedOffset_360"]
                stored[verb] = items["after"]["FeedOffset_360"]
            # Both runs start from the model's value, which is not 5; the paste leaves it.
            self.assertEqual(before["type"], before["keys"])
            self.assertNotEqual(before["type"], "5")
            self.assertEqual(stored["type"], before["type"])
            self.assertEqual(stored["keys"], "5")


class TempFolderTest(unittest.TestCase):
    def test_a_relative_temporary_folder_is_taken_from_the_current_folder(self):
        # The driver keeps its working file in the temporary folder the host reports; a relative
        # --temp-folder names the folder below the one the harness starts in. Opening the custom
        # properties dialog writes the default text there (then Cancel).
        for relative in ("settings", os.path.join(".", "settings", "..", "settings")):
            with self.subTest(temp_folder=relative), tempfile.TemporaryDirectory() as folder:
                os.mkdir(os.path.join(folder, "settings"))
                script = os.path.join(folder, "cancel.txt")
                with open(script, "w") as f:
                    f.write("click 2\n")
                result = run([ARGS.host, "configure", "--script", script, "--temp-folder",
                              relative, "--quiet"], cwd=folder, timeout=120)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(os.listdir(os.path.join(folder, "settings")),
                                 ["vortaPLW8800.rz_"])


def stream_chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data


def small_stream(width, tops, page=None):
    """A stream (platform/bandrenderer/STREAM.md) of one copy whose raw bands of two rows of
    `width` grey pixels start at `tops`; `page` (paper and printable width and length in dots) is
    stated in the job start. The end counts count the bands sent."""
    job = bytearray(0x64)
    job[0] = 1  # format version
    if page:
        struct.pack_into("<iiii", job, 0x1C, *page)
    pixels = bytes([200]) * (width * 3 * 2)
    out = stream_chunk(b"VJOB", bytes(job) + bytes(10)) + stream_chunk(b"VPAG", bytes(8))
    for top in tops:
        out += stream_chunk(b"VBND", struct.pack("<iiiB3xI", top, 2, width, 0, zlib.crc32(pixels)) +
                            pixels)
    count = struct.pack("<II", len(tops), 2 * len(tops))
    return out + stream_chunk(b"VEOP", count) + stream_chunk(b"VEOJ", bytes(4) + count + bytes(2))


def big_stream(path, width, height):
    """A whole stream (platform/bandrenderer/STREAM.md) of one copy of width x height pixels in
    bands of two rows, run-length encoded: each row steps through colours every 129 pixels.
    Returns the raw RGB bytes of one row."""
    def chunk(tag, data):
        return tag + struct.pack("<I", len(data)) + data
    packets, raw = bytearray(), bytearray()
    x = step = 0
    while x < width:
        count = min(129, width - x)
        pixel = bytes(((step * 7) % 256, (step * 13) % 256, (step * 29) % 256))
        packets += bytes([count + 126 if count >= 2 else 0]) + pixel
        raw += pixel * count
        x += count
        step += 1
    crc = zlib.crc32(bytes(raw) * 2)
    job = bytearray(0x64)
    job[0] = 1  # format version
    with open(path, "wb") as f:
        f.write(chunk(b"VJOB", bytes(job) + bytes(10)) + chunk(b"VPAG", bytes(8)))
        for top in range(0, height, 2):
            f.write(chunk(b"VBND", struct.pack("<iiiB3xI", top, 2, width, 1, crc) + bytes(packets) * 2))
        f.write(chunk(b"VEOP", struct.pack("<II", height // 2, height)) +
                chunk(b"VEOJ", struct.pack("<IIIH", 0, height // 2, height, 0)))
    return bytes(raw)


def png_rows(path, width, wanted):
    """The rows `wanted` of an 8-bit RGB PNG, read by streaming its image data (filters None and
    Sub only, which is all the decoder writes)."""
    stride = 1 + width * 3
    found = {}
    inflate = zlib.decompressobj()
    pending = bytearray()
    row = 0
    with open(path, "rb") as f:
        f.read(8)
        while True:
            length, tag = struct.unpack(">I4s", f.read(8))
            data = f.read(length)
            f.read(4)
            if tag == b"IEND":
                break
            if tag != b"IDAT":
                continue
            pending += inflate.decompress(data)
            while len(pending) >= stride:
                if row in wanted:
                    line = bytearray(pending[1:stride])
                    if pending[0] == 1:
                        for i in range(3, len(line)):
                            line[i] = (line[i] + line[i - 3]) & 0xFF
                    else:
                        assert pending[0] == 0, pending[0]
                    found[row] = bytes(line)
                del pending[:stride]
                row += 1
    return found, row


class HugePageTest(unittest.TestCase):
    def test_a_page_larger_than_the_machine_ends_with_a_host_error(self):
        # The harness's deliverable in a folder of its own, whose model file makes its first media
        # size 100 m wide and long (in 1-mm units; the printable area too): at any resolution its
        # band image (terabytes) is far beyond the memory of any machine that runs this.
        described = run([ARGS.host, "describe"])
        self.assertEqual(described.returncode, 0, described.stderr)
        fields = dict(line.split(":", 1) for line in described.stdout.splitlines()
                      if line.startswith(("Driver module:", "Model file:")))
        module = fields["Driver module"].strip().replace("\\", "/")
        model = fields["Model file"].strip().replace("\\", "/")
        modules = os.path.dirname(module)
        with tempfile.TemporaryDirectory() as folder:
            copy = os.path.join(folder, "modules")
            shutil.copytree(modules, copy)
            model_copy = os.path.join(copy, os.path.relpath(model, modules))
            with open(model_copy, encoding="utf-8") as f:
                text = f.read()
            section = re.search(r"\[\\Capabilities\\Media\\Sizes\\([^\]]+)\]\n"
                                r"((?:[^\[\n][^\n]*\n)+)", text)
            self.assertIsNotNone(section)
            body = re.sub(r"length = .*", "length = 100000", section.group(2))
            body = re.sub(r"width = .*", "width = 100000", body)
            body = re.sub(r"printable = .*", "printable = 3, 99997, 3, 99997", body)
            self.assertNotEqual(body, section.group(2))
            with open(model_copy, "w", encoding="utf-8") as f:
                f.write(text[:section.start(2)] + body + text[section.end(2):])
            out = os.path.join(folder, "huge.prn")
            measure = ("import resource, subprocess, sys\n"
                       "r = subprocess.run(sys.argv[1:], capture_output=True, text=True, timeout=600)\n"
                       "print(r.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
                       "sys.stderr.write(r.stdout + r.stderr)\n")
            result = run([sys.executable, "-c", measure, ARGS.host, "plot", "--module",
                          os.path.join(copy, os.path.basename(module)), "--media",
                          section.group(1), "--out", out, "--quiet"])
            status, peak_kib = (int(v) for v in result.stdout.split())
            self.assertEqual(status, 1, result.stderr)
            self.assertRegex(result.stderr, r"host error \d+")
            self.assertFalse(os.path.exists(out))
            self.assertLess(peak_kib, 1024 * 1024)


class DecoderTest(unittest.TestCase):
    def test_an_image_beyond_2_28_pixels_is_written_band_by_band(self):
        # 16385 x 16384 pixels is just above 2^28; its RGB rows are 805 MB.
        width, height = 16385, 16384
        self.assertGreater(width * height, 1 << 28)
        with tempfile.TemporaryDirectory() as folder:
            stream = os.path.join(folder, "big.rbm")
            raw = big_stream(stream, width, height)
            # The decoder's peak memory, measured by a process of its own that runs only it.
            measure = ("import resource, subprocess, sys\n"
                       "r = subprocess.run(sys.argv[1:], capture_output=True, text=True)\n"
                       "print(r.returncode, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
                       "sys.stderr.write(r.stdout + r.stderr)\n")
            result = run([sys.executable, "-c", measure, ARGS.decoder, "-o",
                          os.path.join(folder, "big"), stream])
            status, peak_kib = (int(v) for v in result.stdout.split())
            self.assertEqual(status, 0, result.stderr)
            image = os.path.join(folder, "big-copy1.png")
            self.assertEqual(png_size(image), ((width, height), True))
            rows, count = png_rows(image, width, {0, height - 1})
            self.assertEqual(count, height)
            self.assertEqual(rows[0], raw)
            self.assertEqual(rows[height - 1], raw)
            # About one band, far from the image's 805 MB (sanitizer runtimes included).
            self.assertLess(peak_kib, 256 * 1024)

    def test_no_image_is_written_over_its_own_stream(self):
        # The stream under a name the decoder would give an image (PREFIX-copy1.png), reached by
        # that name, a hard link and a symbolic link: refused before anything is written.
        data = small_stream(4, [0, 2], page=(4, 4, 4, 4))
        with tempfile.TemporaryDirectory() as folder:
            stream = os.path.join(folder, "plot-copy1.png")
            with open(stream, "wb") as f:
                f.write(data)
            cases = [("the stream's own name", "plot", None),
                     ("a hard link", "hard", os.link),
                     ("a symbolic link", "soft", os.symlink)]
            for name, prefix, link in cases:
                with self.subTest(case=name):
                    prefix = os.path.join(folder, prefix)
                    if link:
                        link(stream, prefix + "-copy1.png")
                    result = run([ARGS.decoder, "-o", prefix, stream], timeout=60)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertIn("would be written over the stream", result.stderr)
                    with open(stream, "rb") as f:
                        self.assertEqual(f.read(), data)
            # Another prefix decodes it whole.
            result = run([ARGS.decoder, "-o", os.path.join(folder, "other"), stream], timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(png_size(os.path.join(folder, "other-copy1.png")), ((4, 4), True))

    def test_a_band_far_below_the_page_costs_no_more_than_the_page(self):
        # A page of 16 x 8 dots in four bands of two rows, the last sent at row 2^24: the faults
        # come first, and the image ends with the bands inside the page (the misplaced band would
        # make it 2^24 + 2 rows).
        with tempfile.TemporaryDirectory() as folder:
            stream = os.path.join(folder, "far.prn")
            with open(stream, "wb") as f:
                f.write(small_stream(16, [0, 2, 4, 1 << 24], page=(16, 8, 16, 8)))
            result = run([ARGS.decoder, stream], timeout=120)
            self.assertEqual(result.returncode, 1, result.stderr)
            first = result.stderr.splitlines()[0]
            self.assertIn("band at top 16777216 (2 rows of 16 pixels) lies beyond the page the "
                          "job states", first)
            self.assertIn("image: 16 x 6", result.stdout)
            self.assertEqual(png_size(os.path.join(folder, "far-copy1.png")), ((16, 6), True))

    def test_faults_beyond_the_listed_most_are_counted(self):
        # 100 kB of zero bytes: 12500 chunks that are no chunks, an error each. The first is
        # named, 20 follow, the rest are counted; the summary lists 1000 errors and counts 11500.
        with tempfile.TemporaryDirectory() as folder:
            stream = os.path.join(folder, "zeros.prn")
            with open(stream, "wb") as f:
                f.write(bytes(100000))
            result = run([ARGS.decoder, stream], timeout=120)
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertIn("offset 0: chunk \"????\" before any job start", result.stderr)
            self.assertIn("  and 12479 more", result.stderr)
            self.assertEqual(result.stdout.count("\nerror: offset "), 1000)
            self.assertIn("error: 11500 more, not listed", result.stdout)

    def test_an_empty_stream_fails(self):
        with tempfile.TemporaryDirectory() as folder:
            stream = os.path.join(folder, "empty.prn")
            open(stream, "wb").close()
            result = run([ARGS.decoder, stream])
            self.assertEqual(result.returncode, 1, result.stderr)
            self.assertIn("the stream is empty", result.stderr)

    def test_an_image_stopped_or_failing_half_way_leaves_the_earlier_one(self):
        # The earlier image of the name (a text, mode 0640) stays whole, and no other file is left:
        # a SIGINT once the new image's file is there (a 16385 x 16384 image takes seconds to
        # write), and a file size limit of 16 KiB that a 4097 x 512 image passes half-way.
        def earlier(folder, name):
            image = os.path.join(folder, name + "-copy1.png")
            with open(image, "wb") as f:
                f.write(b"earlier image")
            os.chmod(image, 0o640)
            return image, set(os.listdir(folder)) | {name + ".rbm"}

        def assert_kept(folder, image, names):
            self.assertEqual(set(os.listdir(folder)), names)
            with open(image, "rb") as f:
                self.assertEqual(f.read(), b"earlier image")
            self.assertEqual(os.stat(image).st_mode & 0o7777, 0o640)

        with self.subTest(stop="SIGINT"), tempfile.TemporaryDirectory() as folder:
            image, names = earlier(folder, "big")
            stream = os.path.join(folder, "big.rbm")
            big_stream(stream, 16385, 16384)
            decoder = subprocess.Popen([ARGS.decoder, stream], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE)
            try:
                for _ in range(60000):  # polls for at most ten minutes
                    if set(os.listdir(folder)) != names:
                        break
                    try:
                        decoder.wait(timeout=0.01)
                        break
                    except subprocess.TimeoutExpired:
                        pass
                self.assertIsNone(decoder.poll(), "the decoder ended before it was stopped")
                self.assertNotEqual(set(os.listdir(folder)), names)
                os.kill(decoder.pid, signal.SIGINT)
                _, stderr = decoder.communicate(timeout=120)
            finally:
                if decoder.poll() is None:
                    decoder.kill()
                    decoder.wait()
            self.assertEqual(decoder.returncode, -signal.SIGINT, stderr)
            assert_kept(folder, image, names)

        with self.subTest(stop="file size limit"), tempfile.TemporaryDirectory() as folder:
            image, names = earlier(folder, "wide")
            stream = os.path.join(folder, "wide.rbm")
            big_stream(stream, 4097, 512)
            result = run([ARGS.decoder, stream], limit_file_size=16384, timeout=120)
            self.assertEqual(result.returncode, 2, result.stderr)
            self.assertIn("rbm_decode: the image %s cannot be written: %s" %
                          (image, os.strerror(errno.EFBIG)), result.stderr)
            assert_kept(folder, image, names)

    def test_an_image_name_that_is_not_a_regular_file_is_refused_and_left_alone(self):
        # PREFIX-copy1.png is made each way below; the decoder refuses it with status 2 before
        # the summary, names it with the reason and leaves the folder as it was (a named pipe
        # without a reader must not hold it). A symbolic link is replaced itself, and the user's
        # file it names stays as it was.
        def pipe(path):
            os.mkfifo(path)

        def device(path):
            os.mknod(path, stat.S_IFCHR | 0o600, os.makedev(1, 3))

        def read_only(path):
            with open(path, "wb") as f:
                f.write(b"kept")
            os.chmod(path, 0o444)

        cases = [("named pipe", pipe, "not a regular file but a named pipe"),
                 ("empty folder", os.mkdir, os.strerror(errno.EISDIR)),
                 ("device node", device, "not a regular file but a device"),
                 ("read-only file", read_only, os.strerror(errno.EACCES))]
        data = small_stream(4, [0, 2], page=(4, 4, 4, 4))
        for name, make, reason in cases:
            with self.subTest(case=name), tempfile.TemporaryDirectory() as folder:
                stream = os.path.join(folder, "plot.rbm")
                with open(stream, "wb") as f:
                    f.write(data)
                if name == "read-only file" and os.geteuid() == 0:
                    self.skipTest("root may write any file")
                image = os.path.join(folder, "plot-copy1.png")
                try:
                    make(image)
                except PermissionError as e:
                    self.skipTest("%s cannot be made here: %s" % (name, e))
                before = os.lstat(image)
                result = run([ARGS.decoder, stream], timeout=60)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertIn("rbm_decode: the image %s cannot be written: %s" % (image, reason),
                              result.stderr)
                after = os.lstat(image)
                self.assertEqual((after.st_mode, after.st_ino), (before.st_mode, before.st_ino))
                self.assertEqual(sorted(os.listdir(folder)), ["plot-copy1.png", "plot.rbm"])

        with self.subTest(case="symbolic link"), tempfile.TemporaryDirectory() as folder:
            stream = os.path.join(folder, "plot.rbm")
            with open(stream, "wb") as f:
                f.write(data)
            user_file = os.path.join(folder, "notes.txt")
            with open(user_file, "wb") as f:
                f.write(b"the user's notes")
            image = os.path.join(folder, "plot-copy1.png")
            os.symlink(user_file, image)
            result = run([ARGS.decoder, stream], timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertFalse(os.path.islink(image))
            self.assertEqual(png_size(image), ((4, 4), True))
            with open(user_file, "rb") as f:
                self.assertEqual(f.read(), b"the user's notes")
            self.assertEqual(sorted(os.listdir(folder)), ["notes.txt", "plot-copy1.png", "plot.rbm"])

    def test_names_are_used_byte_for_byte(self):
        # Paths are bytes to the decoder: a prefix or a stream name that is not UTF-8 gives
        # images of exactly those bytes and "-copy1.png".
        data = small_stream(4, [0, 2], page=(4, 4, 4, 4))
        with tempfile.TemporaryDirectory() as text_folder:
            folder = os.fsencode(text_folder)
            cases = [("prefix", b"s.rbm", [b"-o", os.path.join(folder, b"\xff\xfeplot")],
                      b"\xff\xfeplot-copy1.png"),
                     ("stream name", b"\xe9t\xe9.rbm", [], b"\xe9t\xe9-copy1.png")]
            for name, stream_name, extra, image in cases:
                with self.subTest(case=name):
                    stream = os.path.join(folder, stream_name)
                    with open(stream, "wb") as f:
                        f.write(data)
                    result = subprocess.run([os.fsencode(ARGS.decoder)] + extra + [stream],
                                            capture_output=True, timeout=60)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertIn(image, os.listdir(folder))
                    self.assertIn(os.path.join(folder, image), result.stdout)
                    self.assertEqual(png_size(os.path.join(folder, image)), ((4, 4), True))


class ReaderMessageTest(unittest.TestCase):
    """What the tools' readers say of a file they cannot take: the fault, with the path once."""

    def test_each_fault_is_named(self):
        # (file name, bytes, what the harness says); a PNG cut inside its image data, a PPM whose
        # width has 14 digits, a PPM of 16-bit samples.
        whole = (b"\x89PNG\r\n\x1a\n" +
                 png_chunk(b"IHDR", struct.pack(">IIBBBBB", 10, 10, 8, 2, 0, 0, 0)) +
                 png_chunk(b"IDAT", zlib.compress(bytes(31 * 10))) + png_chunk(b"IEND", b""))
        cases = [("cut.png", whole[:-20], "the PNG file ends early"),
                 ("wide.ppm", b"P6\n99999999999999 4\n255\n",
                  "the PPM picture claims 99999999999999 x 4 pixels: each side must be 1 to 65535"),
                 ("deep.ppm", b"P6\n4 4\n65535\n" + bytes(96),
                  "the PPM picture's samples reach 65535: only 8-bit samples (up to 255) are read")]
        with tempfile.TemporaryDirectory() as folder:
            out = os.path.join(folder, "x.prn")
            for name, data, says in cases:
                with self.subTest(picture=name):
                    picture = os.path.join(folder, name)
                    with open(picture, "wb") as f:
                        f.write(data)
                    result = run([ARGS.host, "plot", "--out", out, "--picture", picture,
                                  "--quiet"], timeout=120)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn("%s: %s" % (picture, says), result.stderr)
                    self.assertFalse(os.path.exists(out))
            # A file under /proc gives its size as 0 and holds text: named once, with that fault.
            script = "/proc/self/status"
            if os.path.exists(script):
                with self.subTest(script=script):
                    result = run([ARGS.host, "configure", "--script", script, "--temp-folder",
                                  folder, "--quiet"], timeout=120)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn("the script cannot be read: it holds more than the 0 bytes the "
                                  "system gives as its size", result.stderr)
                    self.assertEqual(result.stderr.count(script), 1, result.stderr)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", required=True)
    parser.add_argument("--decoder", required=True)
    parser.add_argument("--picture", required=True)
    ARGS, rest = parser.parse_known_args()
    # Some commands run in a folder of their own.
    ARGS.host, ARGS.decoder, ARGS.picture = (os.path.abspath(path) for path in
                                             (ARGS.host, ARGS.decoder, ARGS.picture))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
