# The toolchain of the program's Windows build (tools/windows does all of this):
#
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=tools/windows.cmake \
#         -DVINDRA_WINDOWS_PREFIX=$(tools/windows --print-prefix) \
#         -DVINDRA_SQLITE_PREFIX=$(tools/windows --print-sqlite-prefix)
#
# VINDRA_WINDOWS_PREFIX (or the variable of that name in the environment) is the library cache tools/windows builds:
# static Qt, ldns, libcsv and GoogleTest for Windows. Qt is found through the cross-built Qt's own toolchain file,
# which knows the host tools and the folders to search, and which chains tools/mingw-w64.cmake for the compilers.
# Tests added with add_test or gtest_discover_tests run under wine through tools/wine-run.
if(NOT VINDRA_WINDOWS_PREFIX AND DEFINED ENV{VINDRA_WINDOWS_PREFIX})
  set(VINDRA_WINDOWS_PREFIX "$ENV{VINDRA_WINDOWS_PREFIX}")
endif()
if(NOT VINDRA_WINDOWS_PREFIX OR NOT EXISTS "${VINDRA_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake")
  message(FATAL_ERROR "No Windows library cache at '${VINDRA_WINDOWS_PREFIX}': build it with tools/windows "
                      "--cache-only and name it with -DVINDRA_WINDOWS_PREFIX=$(tools/windows --print-prefix)")
endif()
if(NOT VINDRA_SQLITE_PREFIX AND DEFINED ENV{VINDRA_SQLITE_PREFIX})
  set(VINDRA_SQLITE_PREFIX "$ENV{VINDRA_SQLITE_PREFIX}")
endif()
# try_compile projects read this file again, without the command line's variables unless they are named here.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VINDRA_WINDOWS_PREFIX VINDRA_SQLITE_PREFIX)

set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake")
include("${VINDRA_WINDOWS_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake")

# SQLite has a cache folder of its own (tools/windows): one more root for find_path and find_library.
if(VINDRA_SQLITE_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH "${VINDRA_SQLITE_PREFIX}")
endif()

# ldns, libcsv and GoogleTest live in the same folder as Qt, which Qt's file has made the root of every search;
# pkg-config looks there only, never at the host's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} "${VINDRA_WINDOWS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run")

# Resources are compiled by the host's rcc, Debian's, which compresses with zstd; the cross-built Qt has no zstd to
# read them back with.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)
