# Writes the header that names this build: the release version and the commit the sources were
# built from, with "-modified" when tracked files differ from that commit. Run on every build
# (cmake -P), it rewrites the header only when the text changes, so an unchanged checkout
# recompiles nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=.../build_id.h -DRELEASE=1.0.0 [-DCOMMIT=text] -P build_id.cmake
# COMMIT, when given, is taken as it stands (a build from an exported tree that knows its commit).
foreach(v SOURCE_DIR OUTPUT RELEASE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "build_id.cmake needs -D${v}=...")
  endif()
endforeach()

if(NOT COMMIT)
  set(COMMIT unknown)
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
                    OUTPUT_VARIABLE head RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(rc EQUAL 0 AND head)
      set(COMMIT ${head})
      # Only tracked files count: a build folder or a scratch file inside the checkout is no change.
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT rc EQUAL 0 OR changes)
        string(APPEND COMMIT -modified)
      endif()
    endif()
  endif()
endif()
# The text goes into a C++ string literal and into a CSTRING(64) result: a commit is 7 to 40
# hexadecimal digits (or "unknown"), a release numbers and dots.
string(REGEX REPLACE "-modified$" "" hash "${COMMIT}")
string(LENGTH "${hash}" hash_length)
if(NOT (COMMIT STREQUAL "unknown" OR (hash MATCHES "^[0-9a-f]+$" AND hash_length GREATER 6 AND hash_length LESS 41)))
  message(FATAL_ERROR "build_id.cmake: '${COMMIT}' is no commit (7 to 40 hexadecimal digits, -modified after them or not)")
endif()
if(NOT RELEASE MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "build_id.cmake: '${RELEASE}' is no release version (such as 1.0.0)")
endif()
set(text "tarvo ${RELEASE} ${COMMIT}")
string(LENGTH "${text}" length)
if(length GREATER 64)
  message(FATAL_ERROR "build_id.cmake: '${text}' is longer than 64 characters")
endif()

set(content "// Made by cmake/build_id.cmake on every build; do not edit.\n#pragma once\n\nnamespace tarvo {\ninline constexpr char kBuildId[] = \"${text}\";\n}  // namespace tarvo\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUTPUT} "${content}")
endif()
