# Hardening of every program and test program of the tree: Debian's hardening=+all set (stack
# protector, format checks, read-only relocations bound at start; PIE is the compiler's default)
# and the two flags that later Debian releases add to it: stack clash protection, so that every
# frame larger than a page touches its pages one by one and an overflow always meets the guard
# below the stack, and control-flow protection. The fortified library calls need an optimising
# build and do not go with the sanitizers.
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection
    -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro -Wl,-z,now)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
   AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    set(ZELVO_FORTIFIED ON)
    add_compile_definitions(_FORTIFY_SOURCE=2)
else()
    set(ZELVO_FORTIFIED OFF)
endif()
