# The resources of a Windows executable for one version: its icon, its manifest (vindra.manifest) and its version
# resource, from vindra.rc.in. FILE_NAME is the file's own name, vindra.exe unless given (vindra.com).
#
#   vindra_resources(TARGET VERSION [FILE_NAME])

# A version of up to four numbers as Windows' four: 1.2 -> 1.2.0.0.
function(vindra_version4 version out)
  string(REPLACE "." ";" parts "${version}")
  list(LENGTH parts count)
  while(count LESS 4)
    list(APPEND parts 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN parts "." joined)
  set(${out} ${joined} PARENT_SCOPE)
endfunction()

function(vindra_resources target version)
  set(VINDRA_RC_FILE_NAME vindra.exe)
  if(ARGC GREATER 2)
    set(VINDRA_RC_FILE_NAME ${ARGV2})
  endif()
  vindra_version4(${version} version4)
  string(REPLACE "." "," VINDRA_RC_VERSION_COMMAS ${version4})
  set(VINDRA_RC_VERSION ${version})
  set(VINDRA_RC_PUBLISHER ${CPACK_PACKAGE_VENDOR})
  set(VINDRA_RC_ICON ${CMAKE_SOURCE_DIR}/window/pictures/vindra.ico)
  set(VINDRA_RC_MANIFEST ${CMAKE_SOURCE_DIR}/app/vindra.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/resources-${version}/${VINDRA_RC_FILE_NAME}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/app/vindra.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres reads both files; a change to either remakes the resources.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${VINDRA_RC_ICON};${VINDRA_RC_MANIFEST}")
endfunction()
