# Per-target settings: every warning on, as errors when asked (./test asks),
# sanitizers when asked.
function(zarvo_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
    if(ZARVO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(ZARVO_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined
                                                 -fno-sanitize-recover=undefined
                                                 -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()
