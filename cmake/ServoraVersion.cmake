# The version the programs print and the package carries: from `git describe` when the
# source is a git checkout with a release tag (v8.1.0 -> 8.1.0, v8.1.0-3-gabc1234 ->
# 8.1.0+3.gabc1234), else the project version with the commit (8.0.0+git.abc1234), else
# the project version alone (a source tarball). Debian versions must begin with a digit.
set(SERVORA_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(
      COMMAND ${GIT_EXECUTABLE} describe --tags --match "v[0-9]*" --abbrev=7
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE servora_described OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE servora_describe_failed ERROR_QUIET)
  if(NOT servora_describe_failed AND servora_described MATCHES "^v([0-9][0-9.]*)(-([0-9]+)-(g[0-9a-f]+))?$")
    set(SERVORA_VERSION ${CMAKE_MATCH_1})
    if(CMAKE_MATCH_3)
      string(APPEND SERVORA_VERSION "+${CMAKE_MATCH_3}.${CMAKE_MATCH_4}")
    endif()
  else()
    execute_process(
        COMMAND ${GIT_EXECUTABLE} rev-parse --short=7 HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE servora_commit OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE servora_commit_failed ERROR_QUIET)
    if(NOT servora_commit_failed AND servora_commit MATCHES "^[0-9a-f]+$")
      set(SERVORA_VERSION "${PROJECT_VERSION}+git.${servora_commit}")
    endif()
  endif()
endif()
message(STATUS "Servora version ${SERVORA_VERSION}")

# The generated header "servora_version.h" (kServoraVersion); only the few files that print
# the version include it, so a new commit recompiles little.
configure_file(${CMAKE_CURRENT_LIST_DIR}/servora_version.h.in
               ${PROJECT_BINARY_DIR}/generated/servora_version.h @ONLY)
add_library(servora_version INTERFACE)
target_include_directories(servora_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
