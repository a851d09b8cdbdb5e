# The Windows installer, build-windows/vindra-setup.exe, made by makensis (NSIS, tools/packages/windows.txt) from
# vindra.nsi: `cmake --build build-windows --target installer`, and part of every full build.
find_program(MAKENSIS_PROGRAM makensis)
if(NOT MAKENSIS_PROGRAM)
  message(STATUS "makensis not found: no Windows installer (Debian package nsis)")
  return()
endif()

set(VINDRA_SETUP ${CMAKE_BINARY_DIR}/vindra-setup.exe)
set(VINDRA_SETUP_FILES ${CMAKE_CURRENT_BINARY_DIR}/installer-files.nsh)
set(VINDRA_ICON ${CMAKE_SOURCE_DIR}/window/pictures/vindra.ico)

# One list of what goes into the installation folder, so the uninstaller removes exactly what the installer put
# there: the executable, the CHM where the build makes one (window/help), every help page.
get_property(help_pages GLOBAL PROPERTY VINDRA_HELP_PAGES)
set(help_dir ${CMAKE_BINARY_DIR}/bin/ayuda)
# The executable goes in without its debugging sections and symbols, half its size, as into the Debian package.
set(stripped_program ${CMAKE_CURRENT_BINARY_DIR}/setup/vindra.exe)
add_custom_command(
  OUTPUT ${stripped_program}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/setup
  COMMAND ${CMAKE_STRIP} -o ${stripped_program} $<TARGET_FILE:vindra>
  DEPENDS vindra
  COMMENT "Stripping vindra.exe for the installer"
  VERBATIM)
set(program_files ${stripped_program})
set(program_names vindra.exe)
if(TARGET help_file)
  list(APPEND program_files ${CMAKE_BINARY_DIR}/bin/vindra.chm)
  list(APPEND program_names vindra.chm)
endif()
set(payload ${program_files})
set(install_lines "!macro VindraInstallFiles\n  SetOutPath \"$INSTDIR\"\n")
set(remove_lines "!macro VindraRemoveFiles\n")
foreach(file ${program_files})
  string(APPEND install_lines "  File \"${file}\"\n")
endforeach()
foreach(name ${program_names})
  string(APPEND remove_lines "  Delete \"$INSTDIR\\${name}\"\n")
endforeach()
string(APPEND install_lines "  SetOutPath \"$INSTDIR\\ayuda\"\n")
foreach(page ${help_pages})
  string(APPEND install_lines "  File \"${help_dir}/${page}\"\n")
  string(APPEND remove_lines "  Delete \"$INSTDIR\\ayuda\\${page}\"\n")
  list(APPEND payload ${help_dir}/${page})
endforeach()
string(APPEND install_lines "!macroend\n")
string(APPEND remove_lines "  RMDir \"$INSTDIR\\ayuda\"\n!macroend\n")
file(GENERATE OUTPUT ${VINDRA_SETUP_FILES}
     CONTENT "; Written by app/installer.cmake: what the installer puts into its folder.\n${install_lines}\
${remove_lines}")

add_custom_command(
  OUTPUT ${VINDRA_SETUP}
  COMMAND ${MAKENSIS_PROGRAM} -V2 -WX -INPUTCHARSET UTF8
          -DVERSION=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}
          -DVERSION4=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0
          -DPUBLISHER=${CPACK_PACKAGE_VENDOR}
          -DICON=${VINDRA_ICON}
          -DFILES=${VINDRA_SETUP_FILES}
          -DOUTFILE=${VINDRA_SETUP}
          ${CMAKE_CURRENT_SOURCE_DIR}/vindra.nsi
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/vindra.nsi ${VINDRA_SETUP_FILES} ${VINDRA_ICON} ${payload}
  COMMENT "Making the installer vindra-setup.exe"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${VINDRA_SETUP})
add_dependencies(installer vindra help_files)
