# One configuration target carried by every Servora target: language level, warnings and
# the strict Qt defines.
add_library(servora_config INTERFACE)
target_compile_features(servora_config INTERFACE cxx_std_20)
target_compile_definitions(servora_config INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CONTEXTLESS_CONNECT
    QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER QT_DISABLE_DEPRECATED_UP_TO=0x060400)
target_compile_options(servora_config INTERFACE
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
    $<$<CONFIG:Debug>:-Werror>)
# Release builds carry the hardening a Debian package is expected to have: checked libc
# calls, a guarded stack and every symbol bound at start behind a read-only table.
target_compile_definitions(servora_config INTERFACE $<$<CONFIG:Release>:_FORTIFY_SOURCE=2>)
target_compile_options(servora_config INTERFACE $<$<CONFIG:Release>:-fstack-protector-strong>)
target_link_options(servora_config INTERFACE $<$<CONFIG:Release>:LINKER:-z,relro,-z,now>)
if(SERVORA_SANITIZE)
  target_compile_options(servora_config INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(servora_config INTERFACE -fsanitize=address,undefined)
endif()

# servora_library(NAME SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A library whose public headers are included as "folder/header.h" from src/.
function(servora_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC servora_config ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()

# servora_test(NAME [GUI] SOURCES ... LIBS ...)
# One GoogleTest executable, registered with CTest; runs offscreen with its own working
# directory so that log files written by the code stay inside the build tree.
function(servora_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE servora_config servora_testsupport GTest::gtest ${ARG_LIBS})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE servora_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE servora_test_main_core)
  endif()
  set(workdir ${CMAKE_CURRENT_BINARY_DIR}/${name}.work)
  file(MAKE_DIRECTORY ${workdir})
  gtest_discover_tests(${name}
      WORKING_DIRECTORY ${workdir}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SERVORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
      DISCOVERY_TIMEOUT 60
      DISCOVERY_MODE PRE_TEST)
endfunction()

# servora_subsystem(NAME [LIBS ...] [UI_LIBS ...])
# The folder's own sources make the library servora_NAME (no widgets); sources under ui/
# make servora_NAME_ui, which links the first and Qt Widgets. Files are picked up as they
# are added.
function(servora_subsystem name)
  cmake_parse_arguments(ARG "" "" "LIBS;UI_LIBS" ${ARGN})
  file(GLOB logic_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(logic_sources)
    servora_library(servora_${name} SOURCES ${logic_sources} PUBLIC_LIBS ${ARG_LIBS})
  endif()
  file(GLOB ui_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc)
  if(ui_sources)
    set(logic_lib)
    if(logic_sources)
      set(logic_lib servora_${name})
    endif()
    servora_library(servora_${name}_ui SOURCES ${ui_sources}
                    PUBLIC_LIBS ${logic_lib} ${ARG_UI_LIBS} Qt6::Widgets)
  endif()
endfunction()

# servora_subsystem_tests(NAME [LIBS ...] [UI_LIBS ...])
# tests/NAME/*_test.cpp make NAME_tests (logic, QCoreApplication); tests/NAME/ui/*_test.cpp
# make NAME_ui_tests (windows and painting, offscreen QApplication).
function(servora_subsystem_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS;UI_LIBS" ${ARGN})
  file(GLOB logic_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_fixture.h)
  if(logic_tests)
    servora_test(${name}_tests SOURCES ${logic_tests} LIBS ${ARG_LIBS})
  endif()
  file(GLOB ui_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/ui/*_fixture.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*_fixture.h)
  if(ui_tests)
    servora_test(${name}_ui_tests GUI SOURCES ${ui_tests} LIBS ${ARG_UI_LIBS})
  endif()
endfunction()
