# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model) and runs the
# built programs through Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZELVO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZELVO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZELVO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ZELVO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZELVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs carry the C and C++ runtimes and winpthreads, so they start without MinGW DLLs.
# GCC 12's static libstdc++ for MinGW defines std::type_info::operator== out of line although
# C++23 makes it inline in <typeinfo>, so a static link sees it twice; both are the same code.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--allow-multiple-definition")

find_program(ZELVO_WINE_PROGRAM wine)
if(ZELVO_WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${ZELVO_WINE_PROGRAM})
endif()
