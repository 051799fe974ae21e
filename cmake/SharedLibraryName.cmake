# chronelle_shared_library_name(<variable> <library>)
#
# Sets <variable> to the name the dynamic linker knows the shared library <library> by (its
# SONAME, such as libsodium.so.23), for a library the program opens itself rather than links:
# the build then opens the very library whose header it compiled against. The development link
# (libsodium.so) leads to the versioned file (libsodium.so.23.3.0), and ldconfig names a link
# after the SONAME beside it, leading to the same file: the shortest such name is the SONAME.
# Without that link the versioned file's own name is used, which opens the same file.
function(chronelle_shared_library_name variable library)
    if(NOT EXISTS "${library}" OR NOT library MATCHES "\\.so$")
        message(FATAL_ERROR "${library} is no shared library to take a name from")
    endif()
    get_filename_component(real "${library}" REALPATH)
    get_filename_component(name "${library}" NAME)
    set(found "")
    foreach(folder IN ITEMS "${library}" "${real}")
        get_filename_component(folder "${folder}" DIRECTORY)
        file(GLOB candidates LIST_DIRECTORIES false "${folder}/${name}.*")
        foreach(candidate IN LISTS candidates)
            get_filename_component(target "${candidate}" REALPATH)
            get_filename_component(candidateName "${candidate}" NAME)
            string(LENGTH "${candidateName}" length)
            string(LENGTH "${found}" foundLength)
            if(target STREQUAL real AND (found STREQUAL "" OR length LESS foundLength))
                set(found "${candidateName}")
            endif()
        endforeach()
    endforeach()
    if(found STREQUAL "")
        # Not a link to a versioned file (a library built by hand): its own name.
        set(found "${name}")
    endif()
    set(${variable} "${found}" PARENT_SCOPE)
endfunction()
