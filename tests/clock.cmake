# Tests of the clock window and its logic.
chronelle_test(tst_clock_logic chronelle_core)
chronelle_test(tst_frm_clock chronelle_gui)
