# The Level 3 rows of the routine table (see routines.cmake).
