"""Reading what `vorta_host configure` prints, for the command tests of tests/tools."""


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
