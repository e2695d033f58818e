# The Level 2 rows of the routine table (see routines.cmake).
