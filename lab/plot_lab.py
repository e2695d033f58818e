#!/usr/bin/python3
"""bench-lab-plot: the run chart and the roofline of a
bench-lab results file, drawn by the lab's package beside this script
(benchlab/plot.py). Installed, the command is a link to this file, which
Python follows to find the package."""
import os
import sys

sys.dont_write_bytecode = True  # nothing written where the scripts are installed, whoever runs them
from benchlab import output_file, plot  # noqa: E402

sys.exit(output_file.run_script(os.path.basename(sys.argv[0]), plot.main, sys.argv))  # named as run
