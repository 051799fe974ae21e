# The clock window and its window-free logic.
target_sources(chronelle_core PRIVATE
    clock/clock_face.cpp clock/clock_face.h
    clock/clock_layout.cpp clock/clock_layout.h
    clock/clock_runs.cpp clock/clock_runs.h
    clock/digit_layouts.cpp clock/digit_layouts.h
)
target_sources(chronelle_gui PRIVATE
    clock/frm_clock.cpp clock/frm_clock.h
    common/forms_clock.cpp
)
