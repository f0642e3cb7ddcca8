# All compile policy lives in one interface target that every qdg target links.
add_library(qdg_policy INTERFACE)
target_compile_features(qdg_policy INTERFACE cxx_std_20)
target_compile_options(qdg_policy INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast)

if(QDG_WERROR)
    target_compile_options(qdg_policy INTERFACE -Werror)
endif()

if(QDG_SANITIZE)
    # Undefined behaviour aborts, so that a test run fails on it.
    target_compile_options(qdg_policy INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                                -fno-omit-frame-pointer)
    target_link_options(qdg_policy INTERFACE -fsanitize=address,undefined)
endif()
