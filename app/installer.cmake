# What the Windows build hands to users and administrators, each made for one version from its two programs (the
# window program vindra.exe and the console program vindra.com beside it):
#   vindra-setup.exe     the installer, made by makensis (NSIS) from vindra.nsi, per machine or per user
#   vindra.msi           the MSI for deployment, made by wixl (msitools) from vindra.wxs, per machine
#   vindra-portable.zip  the program's folder, Vindra\, to unpack and run anywhere
# `cmake --build build-windows --target installer` makes them, and every full build does.
#
# With the tests, the same program is linked a second time as the next version (next/), and its installer made
# likewise: the tests install the next version over this one, as an administrator's upgrade does.

# The card makers' registry travels with the program: Debian's ieee-data files, copied beside the executable in
# bin/ieee-data (where the tests under wine find them too) and into every package.
set(VINDRA_IEEE_SOURCE /usr/share/ieee-data)
set(VINDRA_IEEE_FILES oui.csv mam.csv oui36.csv iab.csv)
set(ieee_sources)
set(ieee_outputs)
foreach(file ${VINDRA_IEEE_FILES})
  if(NOT EXISTS ${VINDRA_IEEE_SOURCE}/${file})
    message(FATAL_ERROR "${VINDRA_IEEE_SOURCE}/${file} is missing: the Windows program carries the card makers' "
                        "registry of Debian's ieee-data (tools/packages/run.txt)")
  endif()
  list(APPEND ieee_sources ${VINDRA_IEEE_SOURCE}/${file})
  list(APPEND ieee_outputs ${CMAKE_BINARY_DIR}/bin/ieee-data/${file})
endforeach()
add_custom_command(
  OUTPUT ${ieee_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/bin/ieee-data
  COMMAND ${CMAKE_COMMAND} -E copy ${ieee_sources} ${CMAKE_BINARY_DIR}/bin/ieee-data
  DEPENDS ${ieee_sources}
  COMMENT "Copying the card makers' registry (ieee-data)"
  VERBATIM)
add_custom_target(ieee_data ALL DEPENDS ${ieee_outputs})
add_dependencies(program ieee_data)

find_program(MAKENSIS_PROGRAM makensis)
if(NOT MAKENSIS_PROGRAM)
  message(STATUS "makensis not found: no Windows installer (Debian package nsis)")
  return()
endif()

set(VINDRA_ICON ${CMAKE_SOURCE_DIR}/window/pictures/vindra.ico)
# The MSI's UpgradeCode: Vindra's for good, whatever the version; never change it.
set(VINDRA_UPGRADE_CODE F3A05F04-7947-4C4F-8C98-CC932B6E38DF)
find_program(WIXL_PROGRAM wixl)
if(NOT WIXL_PROGRAM)
  message(STATUS "wixl not found: no MSI (Debian package wixl)")
endif()
get_property(VINDRA_HELP_PAGE_NAMES GLOBAL PROPERTY VINDRA_HELP_PAGES)
# winget's repository files a package under its publisher's initial.
string(SUBSTRING ${CPACK_PACKAGE_VENDOR} 0 1 VINDRA_VENDOR_INITIAL)
string(TOLOWER ${VINDRA_VENDOR_INITIAL} VINDRA_VENDOR_INITIAL)

# The packages of VERSION made from the executables of PROGRAM (the window program) and CONSOLE (the console
# program) into FOLDER; TARGET names the target that makes them. With a CERTIFICATE (a .pfx) and its PASSWORD_FILE
# ("-" for none), both executables, the uninstaller, the installer and the MSI are signed (tools/windows-sign); with
# an empty one nothing is.
function(vindra_windows_packages target program console version folder certificate password_file)
  vindra_version4(${version} version4)
  set(setup ${folder}/vindra-setup.exe)
  set(stage ${folder}/setup)
  set(stripped ${stage}/vindra.exe)
  set(stripped_console ${stage}/vindra.com)
  set(msi ${folder}/vindra.msi)
  set(sign_define)
  set(sign_depends)
  set(sign_stripped)
  set(sign_stripped_console)
  set(sign_msi)
  if(certificate)
    set(sign_tool ${CMAKE_SOURCE_DIR}/tools/windows-sign ${certificate} ${password_file})
    set(sign_define "-DSIGN=\"${CMAKE_SOURCE_DIR}/tools/windows-sign\" \"${certificate}\" \"${password_file}\"")
    set(sign_depends ${certificate} ${CMAKE_SOURCE_DIR}/tools/windows-sign)
    set(sign_stripped COMMAND ${sign_tool} ${stripped})
    set(sign_stripped_console COMMAND ${sign_tool} ${stripped_console})
    set(sign_msi COMMAND ${sign_tool} ${msi})
  endif()
  set(files_list ${folder}/installer-files.nsh)

  # The executable goes in without its debugging sections and symbols, half its size, as into the Debian package.
  add_custom_command(
    OUTPUT ${stripped}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_STRIP} -o ${stripped} $<TARGET_FILE:${program}>
    ${sign_stripped}
    DEPENDS ${program} ${sign_depends}
    COMMENT "Stripping vindra.exe ${version} for the packages"
    VERBATIM)
  add_custom_command(
    OUTPUT ${stripped_console}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_STRIP} -o ${stripped_console} $<TARGET_FILE:${console}>
    ${sign_stripped_console}
    DEPENDS ${console} ${sign_depends}
    COMMENT "Stripping vindra.com ${version} for the packages"
    VERBATIM)

  # One list of what goes into the installation folder, so the uninstaller removes exactly what the installer put
  # there: the two programs, the CHM where the build makes one (window/help), every help page, the registry files.
  # The installer's two macros, the portable layout and the MSI's components are all written from it.
  set(top_files ${stripped} ${stripped_console})
  if(TARGET help_file)
    list(APPEND top_files ${CMAKE_BINARY_DIR}/bin/vindra.chm)
  endif()
  set(ayuda_names ${VINDRA_HELP_PAGE_NAMES})
  set(ayuda_dir ${CMAKE_BINARY_DIR}/bin/ayuda)
  set(ieee-data_names ${VINDRA_IEEE_FILES})
  set(ieee-data_dir ${CMAKE_BINARY_DIR}/bin/ieee-data)
  set(layout ${folder}/Vindra)
  set(install_lines "!macro VindraInstallFiles\n  SetOutPath \"$INSTDIR\"\n")
  # Files go with /REBOOTOK: one that Vindra or its help holds open is removed when Windows restarts. The folders go
  # after them, the same way when some file waits for the restart (pending removals run in order), so the restart
  # leaves nothing; a folder that keeps files of the user's stays.
  set(remove_lines "!macro VindraRemoveFiles\n")
  set(folder_lines "!macro VindraRemoveFolders\n")
  set(payload)
  set(layout_files)
  set(copy_commands)
  set(msi_files "<Include>\n")
  set(msi_refs "<Include>\n")
  # Windows Installer identifiers: letters, digits, "_" and "."; each file its own component, the file its key.
  foreach(file ${top_files})
    get_filename_component(name ${file} NAME)
    string(APPEND install_lines "  File \"${file}\"\n")
    string(APPEND remove_lines "  Delete /REBOOTOK \"$INSTDIR\\${name}\"\n")
    list(APPEND payload ${file})
    list(APPEND layout_files ${layout}/${name})
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy ${file} ${layout}/${name})
    string(APPEND msi_files "  <Component Id=\"c_${name}\" Guid=\"*\" Win64=\"yes\">\n"
                            "    <File Id=\"f_${name}\" Source=\"Vindra/${name}\" KeyPath=\"yes\"/>\n")
    if(name STREQUAL "vindra.exe")
      string(APPEND msi_files "    <Shortcut Id=\"menu\" Directory=\"ProgramMenuFolder\" Name=\"Vindra\" "
                              "Target=\"[#f_vindra.exe]\" WorkingDirectory=\"INSTALLDIR\" Icon=\"vindra.ico\" "
                              "IconIndex=\"0\"/>\n")
    endif()
    string(APPEND msi_files "  </Component>\n")
    string(APPEND msi_refs "  <ComponentRef Id=\"c_${name}\"/>\n")
  endforeach()
  # The portable copy's marker (platform/windows/PortableCopy.h): only the zip's folder has it, so only that copy
  # keeps its data beside itself; the installer's lists and the MSI's components above never name it.
  set(marker ${CMAKE_SOURCE_DIR}/app/portable.txt)
  list(APPEND layout_files ${layout}/portable.txt)
  list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy ${marker} ${layout}/portable.txt)
  foreach(sub ayuda ieee-data)
    string(MAKE_C_IDENTIFIER ${sub} sub_id)
    string(APPEND install_lines "  SetOutPath \"$INSTDIR\\${sub}\"\n")
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E make_directory ${layout}/${sub})
    string(APPEND msi_files "  <Directory Id=\"d_${sub_id}\" Name=\"${sub}\">\n")
    foreach(name ${${sub}_names})
      set(file ${${sub}_dir}/${name})
      string(APPEND install_lines "  File \"${file}\"\n")
      string(APPEND remove_lines "  Delete /REBOOTOK \"$INSTDIR\\${sub}\\${name}\"\n")
      list(APPEND payload ${file})
      list(APPEND layout_files ${layout}/${sub}/${name})
      list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy ${file} ${layout}/${sub}/${name})
      string(APPEND msi_files "    <Component Id=\"c_${sub_id}_${name}\" Guid=\"*\" Win64=\"yes\">\n"
                              "      <File Id=\"f_${sub_id}_${name}\" Source=\"Vindra/${sub}/${name}\" "
                              "KeyPath=\"yes\"/>\n    </Component>\n")
      string(APPEND msi_refs "  <ComponentRef Id=\"c_${sub_id}_${name}\"/>\n")
    endforeach()
    string(APPEND folder_lines "  !insertmacro VindraRemoveFolder \"$INSTDIR\\${sub}\"\n")
    string(APPEND msi_files "  </Directory>\n")
  endforeach()
  string(APPEND install_lines "!macroend\n")
  string(APPEND remove_lines "!macroend\n")
  string(APPEND folder_lines "!macroend\n")
  string(APPEND msi_files "</Include>\n")
  string(APPEND msi_refs "</Include>\n")
  file(GENERATE OUTPUT ${files_list}
       CONTENT "; Written by app/installer.cmake: what the installer puts into its folder.\n${install_lines}\
${remove_lines}${folder_lines}")

  add_custom_command(
    OUTPUT ${setup}
    COMMAND ${MAKENSIS_PROGRAM} -V2 -WX -INPUTCHARSET UTF8
            -DVERSION=${version}
            -DVERSION4=${version4}
            -DPUBLISHER=${CPACK_PACKAGE_VENDOR}
            -DICON=${VINDRA_ICON}
            -DFILES=${files_list}
            -DOUTFILE=${setup}
            ${sign_define}
            ${CMAKE_SOURCE_DIR}/app/vindra.nsi
    DEPENDS ${CMAKE_SOURCE_DIR}/app/vindra.nsi ${files_list} ${VINDRA_ICON} ${payload} ${sign_depends}
    COMMENT "Making the installer vindra-setup.exe ${version}"
    VERBATIM)
  set(outputs ${setup})

  # The portable layout, Vindra/ as the program's folder: what the zip holds and what wixl reads.
  add_custom_command(
    OUTPUT ${layout_files}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${layout}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${layout}
    ${copy_commands}
    DEPENDS ${payload} ${marker}
    COMMENT "Laying out the portable folder of Vindra ${version}"
    VERBATIM)

  # The zip: the program's folder as it is, to unpack anywhere; beside its report the program writes only its memory,
  # into datos\ in that folder.
  set(zip ${folder}/vindra-portable.zip)
  add_custom_command(
    OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Vindra
    WORKING_DIRECTORY ${folder}
    DEPENDS ${layout_files}
    COMMENT "Zipping the portable Vindra ${version}"
    VERBATIM)
  list(APPEND outputs ${zip})

  if(WIXL_PROGRAM)
    file(CONFIGURE OUTPUT ${folder}/msi-files.wxi CONTENT "${msi_files}" @ONLY)
    file(CONFIGURE OUTPUT ${folder}/msi-refs.wxi CONTENT "${msi_refs}" @ONLY)
    # Each version its own product, the same every time that version is built.
    string(UUID product_code NAMESPACE ${VINDRA_UPGRADE_CODE} NAME "Vindra ${version}" TYPE SHA1 UPPER)
    add_custom_command(
      OUTPUT ${msi}
      COMMAND ${CMAKE_COMMAND} -E copy ${VINDRA_ICON} ${folder}/vindra.ico
      COMMAND ${WIXL_PROGRAM} -a x64 -I ${folder} -o ${msi}
              -D Version=${version} -D ProductCode={${product_code}} -D UpgradeCode={${VINDRA_UPGRADE_CODE}}
              -D Publisher=${CPACK_PACKAGE_VENDOR}
              ${CMAKE_SOURCE_DIR}/app/vindra.wxs
      ${sign_msi}
      WORKING_DIRECTORY ${folder}
      DEPENDS ${CMAKE_SOURCE_DIR}/app/vindra.wxs ${folder}/msi-files.wxi ${folder}/msi-refs.wxi ${layout_files}
              ${VINDRA_ICON} ${sign_depends}
      COMMENT "Making the MSI vindra.msi ${version}"
      VERBATIM)
    list(APPEND outputs ${msi})

    # The winget manifest, with the hashes of the installer and the MSI as they came out (signed where they are).
    set(winget ${folder}/winget/manifests/${VINDRA_VENDOR_INITIAL}/${CPACK_PACKAGE_VENDOR}/Vindra/${version})
    set(winget_files)
    foreach(kind "" .installer .locale.es-ES)
      list(APPEND winget_files ${winget}/${CPACK_PACKAGE_VENDOR}.Vindra${kind}.yaml)
    endforeach()
    add_custom_command(
      OUTPUT ${winget_files}
      COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/winget-manifest.py ${folder}/winget ${version}
              ${CPACK_PACKAGE_VENDOR} ${setup} ${msi} {${product_code}} {${VINDRA_UPGRADE_CODE}}
      DEPENDS ${CMAKE_SOURCE_DIR}/tools/winget-manifest.py ${setup} ${msi}
      COMMENT "Writing the winget manifest of Vindra ${version}"
      VERBATIM)
    list(APPEND outputs ${winget_files})
  endif()

  add_custom_target(${target} ALL DEPENDS ${outputs})
  add_dependencies(${target} ${program} ${console} help_files ieee_data)
endfunction()

# Unsigned unless a certificate is named (tools/windows --sign CERT.pfx).
set(VINDRA_SIGN_CERTIFICATE "" CACHE FILEPATH "A .pfx certificate to sign the Windows packages with")
set(VINDRA_SIGN_PASSWORD_FILE "-" CACHE FILEPATH "The file with the certificate's password (- for none)")
vindra_windows_packages(installer vindra vindra_console ${PROJECT_VERSION} ${CMAKE_BINARY_DIR}
                        "${VINDRA_SIGN_CERTIFICATE}" "${VINDRA_SIGN_PASSWORD_FILE}")

if(BUILD_TESTING)
  # The next version: the same program, linked again with the next minor version in its resources.
  math(EXPR next_minor "${PROJECT_VERSION_MINOR} + 1")
  set(VINDRA_NEXT_VERSION ${PROJECT_VERSION_MAJOR}.${next_minor})
  add_executable(vindra_next main.cpp)
  target_link_libraries(vindra_next PRIVATE app app_command_line window platform_system Qt6::Widgets)
  set_target_properties(vindra_next PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME vindra
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/next/bin)
  vindra_resources(vindra_next ${VINDRA_NEXT_VERSION})
  add_executable(vindra_console_next ConsoleMain.cpp)
  target_link_libraries(vindra_console_next PRIVATE app_command_line platform_system_console)
  set_target_properties(vindra_console_next PROPERTIES OUTPUT_NAME vindra SUFFIX .com
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/next/bin)
  vindra_resources(vindra_console_next ${VINDRA_NEXT_VERSION} vindra.com)
  # Signed with a throwaway self-signed certificate made here, so the tests see every signed file and install
  # signed packages over unsigned ones.
  set(throwaway ${CMAKE_BINARY_DIR}/next/certificate)
  add_custom_command(
    OUTPUT ${throwaway}/prueba.pfx ${throwaway}/prueba.pem ${throwaway}/password
    COMMAND ${CMAKE_COMMAND} -E make_directory ${throwaway}
    COMMAND openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -sha256 -days 3650 -nodes
            -subj "/CN=Vindra prueba/O=${CPACK_PACKAGE_VENDOR}" -addext extendedKeyUsage=codeSigning
            -keyout ${throwaway}/prueba.key -out ${throwaway}/prueba.pem
    COMMAND ${CMAKE_COMMAND} -E echo_append prueba > ${throwaway}/password
    COMMAND openssl pkcs12 -export -inkey ${throwaway}/prueba.key -in ${throwaway}/prueba.pem
            -out ${throwaway}/prueba.pfx -passout file:${throwaway}/password
    COMMENT "Making a throwaway code-signing certificate for the tests"
    VERBATIM)
  vindra_windows_packages(next_packages vindra_next vindra_console_next ${VINDRA_NEXT_VERSION}
                          ${CMAKE_BINARY_DIR}/next
                          ${throwaway}/prueba.pfx ${throwaway}/password)
endif()
