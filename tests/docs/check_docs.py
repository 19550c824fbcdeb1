"""Checks that every C++ or Python block in the docs stands in an example, and that every relative link leads somewhere."""
import pathlib
import re
import sys


def squeezed(text):
    return " ".join(text.split())


root = pathlib.Path(sys.argv[1])
examples = [squeezed(file.read_text()) for file in (root / "examples").iterdir() if file.is_file()]
faults = []
for page in [root / "README.md", *sorted((root / "docs").glob("*.md"))]:
    text = page.read_text()
    for block in re.findall(r"```(?:cpp|python)\n(.*?)```", text, re.S):
        if not any(squeezed(block) in example for example in examples):
            faults.append(f"{page.name}: no example holds the block that starts with {block.splitlines()[0]!r}")
    for link in re.findall(r"\w`?\]\((?!\w+:)([^)#]+)", text):
        if not (page.parent / link).exists():
            faults.append(f"{page.name}: {link} does not exist")
sys.exit("\n".join(faults) or 0)
