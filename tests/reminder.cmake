# Tests of the message window and the task editor.
