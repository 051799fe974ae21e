# The message window (and later the task editor): sources added to the GUI library.
target_sources(chronelle_gui PRIVATE
    common/forms.cpp common/forms.h
    reminder/frm_msg.cpp reminder/frm_msg.h
    resources/forms/frm_msg.ui
)
