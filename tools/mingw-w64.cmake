# The compilers of the 64-bit Windows cross build: Debian's mingw-w64 with the posix thread model. The plain
# x86_64-w64-mingw32-g++ is the win32 model, which has no std::thread or std::mutex, so the -posix drivers are named.
# The library cache (tools/windows) builds Qt, ldns, libcsv and GoogleTest with this file; the program's build uses
# tools/windows.cmake, which chains it behind the cross-built Qt's own toolchain file.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VINDRA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER /usr/bin/${VINDRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER /usr/bin/${VINDRA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER /usr/bin/${VINDRA_MINGW_TRIPLE}-windres)
set(CMAKE_AR /usr/bin/${VINDRA_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver of the cross build")
set(CMAKE_RANLIB /usr/bin/${VINDRA_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Archive indexer of the cross build")

# Headers and libraries come from the Windows side only; programs run at build time are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${VINDRA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in, so an executable needs no DLL beside it (libgcc_s_seh-1.dll and
# friends are not on a Windows machine).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
