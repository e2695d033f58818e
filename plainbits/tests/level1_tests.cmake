# The tests of the Level 1 routines.
