# The tests of the Level 3 routines.
