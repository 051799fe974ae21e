# The clock window and its window-free logic.
