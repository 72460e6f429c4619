"""Reading what `vorta_host configure` prints, for the command tests of tests/tools, and their
command lines."""
import argparse


def section(output, title):
    """The 'name = value' lines under a heading of the harness's output, as a dict."""
    lines = output.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(title))
    items = {}
    for line in lines[start + 1:]:
        if not line.startswith("  "):
            break
        name, _, value = line.strip().partition(" = ")
        items[name] = value
    return items


def command_line(*options):
    """The options that a test script is run with (each required, each taking a value), and the
    arguments left for unittest."""
    parser = argparse.ArgumentParser()
    for option in options:
        parser.add_argument(option, required=True)
    return parser.parse_known_args()
