# The tests of the Level 2 routines.
