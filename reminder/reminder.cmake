# The message window (and later the task editor): sources added to the GUI library.
