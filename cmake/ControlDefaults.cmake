# Compiler settings shared by every target of ours, and helpers to declare tests.

# Warnings stop the project's own builds (scripts/test, scripts/demo and CI turn
# CTL_WARNINGS_AS_ERRORS on); anyone else's build, with another compiler or another version of
# it, is told of them and goes on.
set(CTL_WARNINGS -Wall -Wextra -Wpedantic)
if(CTL_WARNINGS_AS_ERRORS)
  list(APPEND CTL_WARNINGS -Werror -Wno-error=deprecated-declarations)
endif()
list(APPEND CTL_WARNINGS -Wno-missing-field-initializers)

set(CTL_SANITIZER_FLAGS)
if(CTL_SANITIZE)
  set(CTL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
endif()

# ctl_defaults(target): warnings as errors and the sanitizers for one of our targets.
function(ctl_defaults target)
  target_compile_options(${target} PRIVATE ${CTL_WARNINGS} ${CTL_SANITIZER_FLAGS})
  target_link_options(${target} PRIVATE ${CTL_SANITIZER_FLAGS})
endfunction()

# The main of every test program (a QApplication, then GoogleTest, then a look at the unattended
# answers that fitted nothing).
if(CTL_BUILD_TESTS)
  add_library(ctl_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/../tests/support/test_main.cpp)
  target_link_libraries(ctl_test_main PUBLIC controlrt Qt6::Widgets GTest::gtest)
  target_include_directories(ctl_test_main PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../tests/support)
  target_compile_options(ctl_test_main PRIVATE ${CTL_SANITIZER_FLAGS})
endif()

# ctl_add_test(NAME name AREA label SOURCES ... LIBS ...): a GoogleTest executable run by CTest
# under the offscreen platform, labelled by its area.
function(ctl_add_test)
  cmake_parse_arguments(T "" "NAME;AREA;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT CTL_BUILD_TESTS)
    return()
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  ctl_defaults(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ctl_test_main GTest::gtest Qt6::Test)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_AREA}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CONTROLRT_UNATTENDED=1")
endfunction()

# ctl_add_script_test(NAME name AREA label SCRIPT file.js [ARGS ...]): an end-to-end test run
# through controlhost with a private home, registering the given libraries first.
function(ctl_add_script_test)
  cmake_parse_arguments(T "" "NAME;AREA;SCRIPT" "LIBRARIES;ARGS" ${ARGN})
  if(NOT CTL_BUILD_TESTS)
    return()
  endif()
  set(libs)
  foreach(l ${T_LIBRARIES})
    list(APPEND libs $<TARGET_FILE:${l}>)
  endforeach()
  add_test(NAME ${T_NAME}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/run-script-test.sh $<TARGET_FILE:controlhost>
            ${CMAKE_CURRENT_SOURCE_DIR}/${T_SCRIPT} "${libs}" ${T_ARGS})
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_AREA}" TIMEOUT 900
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
