#!/usr/bin/env python3
"""What every writer of the tools does with a target that is not the plain file it would write: a
named pipe, an empty folder, a device node, a symbolic link, a read-only file of another user, and a
name that is not UTF-8. The writers: the harness's printer-data file (`plot --out`), the decoder's
images, the custom properties dialog's Export, and the working file that OK rewrites. Each row
checks that nothing waits (every command runs under a timeout), the status, a message that names the
target (the dialogs' messages name no path: their texts are taken from the language data of the
deliverable's language), and that the target is left as it was, or, where the writer replaces what
stands there by a rename (a link), that the link was replaced without being written through and the
file it points to left as it was.

Beside the table, the Export end to end through the harness's dialog script (`open` reopens the
dialog after an OK, as Export needs): a copy made over a private earlier export, and a full disk
that keeps the earlier export. The read-only earlier export and the link at the target are rows of
the table.

Run by CTest with the harness of one build key, its deliverable and language, the decoder and the
language data (resources/)."""
import os
import re
import stat
import subprocess
import sys
import tempfile
import unittest

from harness_output import command_line
from vorta_host_command_test import small_stream

ARGS = None
WORKING_FILE = "vortaPLW8800.rz_"
# A user other than the caller (the conventional unprivileged "nobody").
OTHER_USER = 65534
# A name that is not UTF-8: a lone continuation byte and a byte that never occurs in UTF-8.
NOT_UTF8 = os.fsdecode(b"name-\x80\xff")
TIMEOUT = 60


class Result:
    def __init__(self, completed):
        self.status = completed.returncode
        self.out = completed.stdout.decode("utf-8", "surrogateescape")
        self.err = completed.stderr.decode("utf-8", "surrogateescape")

    def __str__(self):
        return "status %d\n%s%s" % (self.status, self.out, self.err)


def run(command, timeout=TIMEOUT):
    """Runs a command under a timeout (a hang fails the case); its output as text, with any byte
    that is not UTF-8 kept as itself (surrogateescape), as os functions take names."""
    env = dict(os.environ)
    env.pop("VORTA_RBM_CONFIG", None)
    return Result(subprocess.run(command, capture_output=True, env=env, timeout=timeout,
                                 stdin=subprocess.DEVNULL))


def escaped_pattern(name):
    """A pattern of a name as the tools show one that is not UTF-8: each byte outside printable
    ASCII as \\xNN (hex digits of either case)."""
    pattern = ""
    for byte in os.fsencode(name):
        if 0x20 <= byte < 0x7F:
            pattern += re.escape(chr(byte))
        else:
            pattern += "\\\\x(?i:%02x)" % byte
    return pattern


def language_texts():
    """The dialogs' texts of the deliverable's language (resources/<language>/dialogs.cpp), each as
    written between the quotes of its literals: the form in which the harness prints a message
    box's text (line breaks as \\n, quotes and backslashes escaped)."""
    path = os.path.join(ARGS.resources, ARGS.language, "dialogs.cpp")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    texts = {}
    for member in re.finditer(r'\.(\w+)\s*=\s*((?:u"(?:[^"\\]|\\.)*"\s*)+),', source):
        texts[member.group(1)] = "".join(re.findall(r'u"((?:[^"\\]|\\.)*)"', member.group(2)))
    return texts


def message_box_texts(output):
    """The texts of the message boxes that `vorta_host configure` lists, in order."""
    lines = output.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("Message boxes shown"))
    texts = []
    for line in lines[start + 1:]:
        if not line.startswith("  "):
            break
        found = re.search(r', text "(.*)"$', line)
        texts.append(found.group(1) if found else None)
    return texts


def snapshot(path):
    """What must stay as it was at a path: the kind and permission bits, the owner, the device of a
    node, a file's bytes, a folder's entries, a link's target (the link itself, not followed)."""
    st = os.lstat(path)
    shot = (st.st_mode, st.st_uid, st.st_gid, st.st_rdev)
    if stat.S_ISREG(st.st_mode):
        with open(path, "rb") as f:
            shot += (f.read(),)
    elif stat.S_ISDIR(st.st_mode):
        shot += (sorted(os.listdir(path)),)
    elif stat.S_ISLNK(st.st_mode):
        shot += (os.readlink(path),)
    return shot


def read(path):
    with open(path, "rb") as f:
        return f.read()


# ---- The hostile targets: each makes its thing at a path --------------------------------------

def make_pipe(path):
    os.mkfifo(path)


def make_folder(path):
    os.mkdir(path)


def make_device(path):
    # The null device's numbers: opening it does nothing harmful, whoever writes to it.
    try:
        os.mknod(path, stat.S_IFCHR | 0o666, os.makedev(1, 3))
    except PermissionError as error:
        raise unittest.SkipTest("no device node can be made here (%s)" % error)


def make_read_only(path, content=b"the other user's file\n"):
    with open(path, "wb") as f:
        f.write(content)
    os.chmod(path, 0o444)
    if os.geteuid() == 0:
        os.chown(path, OTHER_USER, OTHER_USER)


def pointed_of(path):
    """Where the link of the symlink case points: a file beside the writer's folder."""
    return os.path.join(os.path.dirname(os.path.dirname(path)), "pointed-file")


def make_link(path, content=b"the file the link points to\n"):
    with open(pointed_of(path), "wb") as f:
        f.write(content)
    os.symlink(pointed_of(path), path)


class HostileTargetsTest(unittest.TestCase):
    """One row a target and writer: the row makes its thing at work/NAME in a fresh folder, runs the
    writer and checks it. A writer that a case does not concern has a comment in its table."""

    @classmethod
    def setUpClass(cls):
        cls.texts = language_texts()
        # A valid definitions text: the one the dialog writes into an empty temporary folder.
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "cancel.txt")
            with open(script, "w") as f:
                f.write("click 2\n")
            made = run(configure_command(script, folder))
            if made.status != 0:
                raise AssertionError(str(made))
            cls.definitions = read(os.path.join(folder, WORKING_FILE))

    def row(self, writer, case, name, make, expect, replaced=False):
        """With `replaced` (implied by a link), the thing at the target is replaced by the new file
        without being opened; else it must be left as it was."""
        with self.subTest(case=case), tempfile.TemporaryDirectory() as root:
            work = os.path.join(root, "work")
            os.mkdir(work)
            target = os.path.join(work, name)
            if make:
                make(target)
            link = os.path.islink(target)
            replaced = replaced or link
            watched = pointed_of(target) if link else target
            before = snapshot(watched) if os.path.lexists(watched) else None
            listing = sorted(os.listdir(work))
            result = writer(root, target)
            added = expect(result, target) or []
            # Nothing else is left beside it: no temporary file, no other name.
            self.assertEqual(sorted(os.listdir(work)), sorted(listing + added))
            if replaced:
                # The entry itself was replaced by the new file; a link's file is as it was.
                self.assertTrue(stat.S_ISREG(os.lstat(target).st_mode))
            if before is not None and (link or not replaced):
                self.assertEqual(snapshot(watched), before)

    # ---- What a row expects ----

    def ends_with(self, status, *checks):
        def expect(result, target):
            self.assertEqual(result.status, status, str(result))
            added = []
            for check in checks:
                added += check(result, target) or []
            return added
        return expect

    def names_it(self, result, target):
        self.assertIn(target, result.err, str(result))

    def names_its_bytes(self, result, target):
        self.assertRegex(result.err, escaped_pattern(os.path.basename(target)), str(result))

    def box_texts(self, result):
        return message_box_texts(result.out)

    def says(self, *members):
        """The message boxes shown are exactly these texts of the language."""
        return lambda result, target: self.assertEqual(
            self.box_texts(result), [self.texts[m] for m in members], str(result))

    def says_last(self, member):
        return lambda result, target: self.assertEqual(
            self.box_texts(result)[-1:], [self.texts[member]], str(result))

    def never_says(self, member):
        return lambda result, target: self.assertNotIn(
            self.texts[member], self.box_texts(result), str(result))

    # ---- The writers: each writes its file at `target` and returns the result ----

    def plot(self, root, target):
        return run([ARGS.host, "plot", "--out", target, "--module", ARGS.module, "--language",
                    ARGS.language, "--dpi", "360", "--quiet"])

    def decode(self, root, target):
        # The image of copy 1 is PREFIX-copy1.png.
        stream = os.path.join(root, "stream.rbm")
        with open(stream, "wb") as f:
            f.write(small_stream(4, [0, 2], page=(4, 4, 4, 4)))
        return run([ARGS.decoder, "-o", target[:-len("-copy1.png")], stream])

    def export(self, root, target):
        # OK saves the working file; the dialog opens again and exports to the target's folder
        # (the file name is always the working file's).
        temp = os.path.join(root, "temp")
        os.mkdir(temp)
        script = os.path.join(root, "export.txt")
        with open(script, "wb") as f:
            f.write(b"click 1\nopen\nanswer file " + os.fsencode(target) +
                    b"\nclick 1034\nclick 2\n")
        return run(configure_command(script, temp))

    def confirm(self, root, target):
        # The target's folder is the temporary folder: OK rewrites the working file there.
        script = os.path.join(root, "ok.txt")
        with open(script, "w") as f:
            f.write("click 1\n")
        return run(configure_command(script, os.path.dirname(target)))

    # ---- The table ----

    def test_printer_data_file(self):
        refused = self.ends_with(1, self.names_it)
        self.row(self.plot, "a named pipe", "plot.prn", make_pipe, refused)
        self.row(self.plot, "an empty folder", "plot.prn", make_folder, refused)
        # A device node: left out; printer data may go to a device, as to a printer's port.
        # A symbolic link: left out; the user names the file to write, and a link there names it.
        if os.geteuid() != 0:
            self.row(self.plot, "a read-only file", "plot.prn", make_read_only, refused)
        # (Run as root, a read-only file of another user is left out: the system lets root write
        # any file, and the harness is a program of this system, not of the platform stand-in.)
        self.row(self.plot, "a name that is not UTF-8", NOT_UTF8 + ".prn", None,
                 self.ends_with(2, self.names_its_bytes))

    def test_decoded_images(self):
        refused = self.ends_with(2, self.names_it)
        name = "image-copy1.png"
        self.row(self.decode, "a named pipe", name, make_pipe, refused)
        self.row(self.decode, "an empty folder", name, make_folder, refused)
        self.row(self.decode, "a device node", name, make_device, refused)

        def written(result, target):
            self.assertIn(target, result.out, str(result))
            self.assertEqual(read(target)[:8], b"\x89PNG\r\n\x1a\n")

        self.row(self.decode, "a symbolic link", name, make_link, self.ends_with(0, written))
        if os.geteuid() != 0:
            self.row(self.decode, "a read-only file", name, make_read_only, refused)
        # (Run as root, a read-only file of another user is left out: the system lets root write
        # any file, and the decoder is a program of this system, not of the platform stand-in.)

        def written_byte_for_byte(result, target):
            written(result, target)
            return [os.path.basename(target)]

        self.row(self.decode, "a name that is not UTF-8", NOT_UTF8 + "-copy1.png", None,
                 self.ends_with(0, written_byte_for_byte))

    def test_export(self):
        refused = self.ends_with(0, self.says_last("export_copy_failed"))
        for case, make in (("a named pipe", make_pipe), ("an empty folder", make_folder),
                           ("a device node", make_device),
                           ("a read-only file of another user", make_read_only)):
            self.row(self.export, case, WORKING_FILE, make, refused)

        def copied(result, target):
            temp = os.path.join(os.path.dirname(os.path.dirname(target)), "temp")
            self.assertEqual(read(target), read(os.path.join(temp, WORKING_FILE)))

        # A link at the destination is replaced by the rename that puts the whole export in place,
        # never written through: the file it points to is left as it was.
        self.row(self.export, "a symbolic link", WORKING_FILE, make_link,
                 self.ends_with(0, self.never_says("export_copy_failed"), copied))
        # A folder whose name is not UTF-8 cannot be written in a script (UTF-8 text): the script
        # is refused with the path's bytes named, before any dialog opens.
        self.row(lambda root, folder: self.export(root, os.path.join(folder, WORKING_FILE)),
                 "a name that is not UTF-8", NOT_UTF8, make_folder,
                 self.ends_with(1, self.names_its_bytes))

    def test_working_file_at_ok(self):
        unreadable = self.ends_with(0, self.says("definitions_unreadable"))
        for case, make in (("a named pipe", make_pipe), ("an empty folder", make_folder),
                           ("a device node", make_device)):
            self.row(self.confirm, case, WORKING_FILE, make, unreadable)
        self.row(self.confirm, "a read-only file of another user", WORKING_FILE,
                 lambda path: make_read_only(path, self.definitions),
                 self.ends_with(0, self.says("definitions_not_saved")))
        self.row(self.confirm, "a symbolic link", WORKING_FILE,
                 lambda path: make_link(path, self.definitions), self.ends_with(0, self.says()))
        # The temporary folder (a path option of the harness) named by bytes that are not UTF-8.
        self.row(lambda root, folder: self.confirm(root, os.path.join(folder, WORKING_FILE)),
                 "a name that is not UTF-8", NOT_UTF8, make_folder,
                 self.ends_with(2, self.names_its_bytes))


def configure_command(script, temp):
    return [ARGS.host, "configure", "--script", script, "--module", ARGS.module, "--language",
            ARGS.language, "--temp-folder", temp, "--quiet"]


class ExportEndToEndTest(unittest.TestCase):
    """The Export through the harness, as a user meets it (a read-only earlier export and a link
    at the target are rows of the table above)."""

    def export_script(self, folder, destination):
        script = os.path.join(folder, "export.txt")
        with open(script, "w") as f:
            f.write("click 1\nopen\nanswer file %s\nclick 1034\nclick 2\n" % destination)
        return script

    def test_a_copy_replaces_a_private_earlier_export_and_keeps_its_permissions(self):
        with tempfile.TemporaryDirectory() as folder:
            temp, out = os.path.join(folder, "temp"), os.path.join(folder, "out")
            os.mkdir(temp)
            os.mkdir(out)
            earlier = os.path.join(out, WORKING_FILE)
            with open(earlier, "wb") as f:
                f.write(b"the earlier export")
            os.chmod(earlier, 0o600)
            result = run(configure_command(self.export_script(folder, earlier), temp))
            self.assertEqual(result.status, 0, str(result))
            self.assertIn("Dialog opened 2 times, ended with OK: yes, no", result.out)
            self.assertNotIn(language_texts()["export_copy_failed"], message_box_texts(result.out))
            self.assertEqual(read(earlier), read(os.path.join(temp, WORKING_FILE)))
            self.assertEqual(stat.S_IMODE(os.stat(earlier).st_mode), 0o600)
            self.assertEqual(os.listdir(out), [WORKING_FILE])

    def test_a_full_disk_keeps_the_earlier_export(self):
        # A disk that is full: a small file system of its own (tmpfs, in a mount namespace of this
        # command alone, gone with it) holding the earlier export, filled up to its last byte.
        probe = subprocess.run(["unshare", "-m", "true"], capture_output=True, timeout=TIMEOUT)
        if probe.returncode != 0:
            self.skipTest("no mount namespace can be made here: %s" % probe.stderr.decode())
        with tempfile.TemporaryDirectory() as folder:
            temp, disk = os.path.join(folder, "temp"), os.path.join(folder, "disk")
            os.mkdir(temp)
            os.mkdir(disk)
            script = self.export_script(folder, os.path.join(disk, WORKING_FILE))
            kept, listing = os.path.join(folder, "kept"), os.path.join(folder, "listing")
            shell = ('mount -t tmpfs -o size=64k tmpfs "$1" || exit 99\n'
                     'printf "the earlier export" > "$1/%s"\n'
                     'cat /dev/zero > "$1/filler" 2>/dev/null\n'
                     'shift\n'
                     '"$@" > "$OUTPUT"; status=$?\n'
                     'cat "$DISK/%s" > "$KEPT"; ls -A "$DISK" > "$LISTING"\n'
                     'exit $status\n') % (WORKING_FILE, WORKING_FILE)
            output = os.path.join(folder, "output")
            env = dict(os.environ, OUTPUT=output, DISK=disk, KEPT=kept, LISTING=listing)
            env.pop("VORTA_RBM_CONFIG", None)
            done = subprocess.run(["unshare", "-m", "--propagation", "private", "sh", "-c", shell,
                                   "sh", disk] + configure_command(script, temp),
                                  capture_output=True, env=env, timeout=TIMEOUT)
            if done.returncode == 99:
                self.skipTest("no file system can be mounted here: %s" % done.stderr.decode())
            with open(output, encoding="utf-8") as f:
                printed = f.read()
            self.assertEqual(done.returncode, 0, printed + done.stderr.decode())
            self.assertEqual(message_box_texts(printed)[-1:],
                             [language_texts()["export_copy_failed"]], printed)
            self.assertEqual(read(kept), b"the earlier export")
            with open(listing) as f:
                self.assertEqual(sorted(f.read().split()), sorted(["filler", WORKING_FILE]))


def main():
    global ARGS
    ARGS, rest = command_line("--host", "--decoder", "--module", "--language", "--resources")
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
