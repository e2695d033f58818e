# The tests of the error handlers and of the names that are no routine.
