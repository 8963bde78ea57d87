"""python3 -m mpsinp FILE, from the installed package: prints the summary
that mpsread FILE prints, with mpsread's exit codes."""
import sys

from mpsinp import _main

sys.exit(_main(sys.argv[1:]))
