# The Level 1 rows of the routine table (see routines.cmake).
