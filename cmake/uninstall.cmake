# Removes what `cmake --install` of this build put in place, as listed in its install_manifest.txt
# (DESTDIR applies as it did for the install). Removing a module that a running server has loaded
# is safe: the server keeps its mapping of the removed file until it ends. Directories are left:
# the UDF and plugin folders belong to the server.
#   cmake -DMANIFEST=.../install_manifest.txt -P uninstall.cmake
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "nothing to uninstall: ${MANIFEST} does not exist (run cmake --install first)")
endif()
file(STRINGS "${MANIFEST}" files)
set(removed 0)
foreach(f ${files})
  set(path "$ENV{DESTDIR}${f}")
  if(IS_SYMLINK "${path}" OR EXISTS "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
    if(IS_SYMLINK "${path}" OR EXISTS "${path}")
      message(FATAL_ERROR "could not remove ${path}")
    endif()
    math(EXPR removed "${removed} + 1")
  else()
    message(STATUS "Not there: ${path}")
  endif()
endforeach()
message(STATUS "Removed ${removed} files")
