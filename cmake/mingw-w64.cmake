# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX threads flavour).
# Used by scripts/windows.sh for the toolkit, the libraries and the program itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZARN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZARN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARN_MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages come from MinGW's own tree and from the
# folder of the Windows builds of the toolkit and libraries (ZARN_WINDOWS_PREFIX,
# as a CMake variable or from the environment), never from this machine's /usr;
# programs (moc, uic, rcc, ...) come from this machine.
if(NOT ZARN_WINDOWS_PREFIX AND DEFINED ENV{ZARN_WINDOWS_PREFIX})
  set(ZARN_WINDOWS_PREFIX $ENV{ZARN_WINDOWS_PREFIX})
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZARN_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${ZARN_MINGW_TRIPLE} ${ZARN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
