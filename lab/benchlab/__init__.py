"""bench-lab's Python side, which reads what the measuring side wrote.

- reader: a results file read and checked by the rule bench-lab applies too,
  its analysis, its names and repetitions
- plot, roofline_chart, label_layout: the run chart and the roofline
  (bench-lab-plot, lab/plot_lab.py)
- compare: two results files side by side (bench-lab-compare, lab/compare_lab.py)
- command_line, output_file: the scripts' command lines, and their output
  files written whole and safely beside other users
- contention, fraction_spread: tools for studying the host's noise, run as
  `python3 -m benchlab.NAME` with the lab folder on the path
"""
