# One helper per kind of target: warnings, QT_NO_KEYWORDS and the layer wall in one place.

set(KORVO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
    -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)

function(korvo_target_defaults target)
  target_compile_options(${target} PRIVATE ${KORVO_WARNINGS})
  target_compile_definitions(${target} PUBLIC QT_NO_KEYWORDS
    KORVO_VERSION="${PROJECT_VERSION}")
endfunction()

# korvo_add_module(db SOURCES ... DEPENDS platform)
# A core module: a static library korvo_<name> that links Qt6::Core and nothing with widgets.
function(korvo_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  set(target korvo_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  korvo_target_defaults(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Core ${ARG_LIBS})
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC korvo_${dep})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KORVO_CORE_MODULES ${target})
endfunction()

# korvo_add_ui_module(app SOURCES ... DEPENDS app db)
# Windows of one module; part of korvo_ui, which may link Qt6::Widgets.
function(korvo_add_ui_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  set(target korvo_${name}_ui)
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  korvo_target_defaults(${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC Qt6::Widgets ${ARG_LIBS})
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(${target} PUBLIC korvo_${dep})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KORVO_UI_MODULES ${target})
endfunction()

# korvo_add_test(db SOURCES ... LIBS korvo_db)
# One GoogleTest executable per module, registered with CTest, with a per-test timeout.
function(korvo_add_test name)
  cmake_parse_arguments(ARG "WIDGETS" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(target test_${name})
  add_executable(${target} ${ARG_SOURCES})
  korvo_target_defaults(${target})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} korvo_testsupport GTest::gtest GTest::gmock)
  if(ARG_WIDGETS)
    # Window tests need a QApplication before the first widget.
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/WidgetMain.cpp)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
  else()
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/CoreMain.cpp)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TEST_PREFIX "${name}.")
endfunction()
