# Tests of the message window and the task editor.
chronelle_test(tst_frm_msg chronelle_gui)
