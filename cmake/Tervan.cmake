# tervan_gui_free_library(NAME sources... DEPS targets...)
# A library target that must not reach Qt: the check fails the configure step
# when one of its dependencies is a Qt target.
function(tervan_gui_free_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(dep ${ARG_DEPS})
    if(dep MATCHES "^Qt6?::")
      message(FATAL_ERROR "${name} is GUI-free and must not link ${dep}")
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tervan_test(NAME [QT] SOURCES sources... DEPS targets...)
# QT: a GUI test program, whose main makes the one QApplication of the run.
function(tervan_test name)
  cmake_parse_arguments(ARG "QT" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_QT)
    set(test_main tervan_test_main_qt)
  else()
    set(test_main GTest::gtest_main)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} tervan_test_support ${test_main}
                        GTest::gmock)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${TERVAN_PROGRAM_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TERVAN_PROGRAM_DIR=${TERVAN_PROGRAM_DIR};TERVAN_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
  add_dependencies(${name} program_dir)
endfunction()
