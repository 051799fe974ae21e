# Tests of the clock window and its logic.
