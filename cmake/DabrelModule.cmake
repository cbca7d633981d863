# dabrel_module(<name> DEPS <libs...>)
# src/<name>/*.cpp      -> dabrel_<name>      (wx base, xml, net only)
# src/<name>/gui/*.cpp  -> dabrel_<name>_gui  (wx GUI libraries)
# tests/<name>/*.cpp    -> test_<name>        (no display; DISPLAY is cleared)
# tests/<name>/gui/*.cpp-> test_<name>_gui    (each test on its own Xvfb, label gui)
function(dabrel_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  set(src_dir ${CMAKE_SOURCE_DIR}/src/${name})
  file(GLOB core_src CONFIGURE_DEPENDS ${src_dir}/*.cpp)
  file(GLOB gui_src CONFIGURE_DEPENDS ${src_dir}/gui/*.cpp)

  set(gui_deps)
  foreach(d ${M_DEPS})
    if(TARGET ${d}_gui)
      list(APPEND gui_deps ${d}_gui)
    endif()
  endforeach()

  if(core_src)
    add_library(dabrel_${name} STATIC ${core_src})
    target_include_directories(dabrel_${name} PUBLIC ${src_dir})
    target_link_libraries(dabrel_${name} PUBLIC ${M_DEPS} wxbase_dep Threads::Threads)
  else()
    add_library(dabrel_${name} INTERFACE)
    target_include_directories(dabrel_${name} INTERFACE ${src_dir})
    target_link_libraries(dabrel_${name} INTERFACE ${M_DEPS} wxbase_dep)
  endif()

  if(gui_src)
    add_library(dabrel_${name}_gui STATIC ${gui_src})
    target_include_directories(dabrel_${name}_gui PUBLIC ${src_dir}/gui)
    # The GUI set includes the base libraries; its include dirs come first.
    target_link_libraries(dabrel_${name}_gui PUBLIC wxgui_dep dabrel_${name} ${gui_deps})
  endif()

  if(NOT DABREL_TESTS)
    return()
  endif()
  set(test_dir ${CMAKE_SOURCE_DIR}/tests/${name})
  file(GLOB test_src CONFIGURE_DEPENDS ${test_dir}/*.cpp)
  file(GLOB gui_test_src CONFIGURE_DEPENDS ${test_dir}/gui/*.cpp)
  if(test_src)
    add_executable(test_${name} ${test_src})
    target_include_directories(test_${name} PRIVATE ${test_dir})
    target_link_libraries(test_${name} PRIVATE dabrel_${name} dabrel_testsupport GTest::gtest GTest::gmock)
    target_compile_definitions(test_${name} PRIVATE DABREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               DABREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    gtest_discover_tests(test_${name}
      PROPERTIES ENVIRONMENT "DISPLAY=" TIMEOUT 120 LABELS "core;${name}"
      DISCOVERY_TIMEOUT 60)
  endif()
  # A folder without window code of its own still gets window tests on its
  # dependencies' window libraries.
  if(TARGET dabrel_${name}_gui)
    set(gui_test_libs dabrel_${name}_gui)
  else()
    set(gui_test_libs dabrel_${name} ${gui_deps})
  endif()
  if(gui_test_src AND (TARGET dabrel_${name}_gui OR gui_deps))
    add_executable(test_${name}_gui ${gui_test_src})
    target_include_directories(test_${name}_gui PRIVATE ${test_dir} ${test_dir}/gui)
    target_link_libraries(test_${name}_gui PRIVATE ${gui_test_libs} dabrel_testsupport_gui GTest::gtest GTest::gmock)
    target_compile_definitions(test_${name}_gui PRIVATE DABREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                               DABREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
    set_target_properties(test_${name}_gui PROPERTIES
      CROSSCOMPILING_EMULATOR "${CMAKE_SOURCE_DIR}/scripts/run-headless.sh")
    gtest_discover_tests(test_${name}_gui
      PROPERTIES TIMEOUT 120 LABELS "gui;${name}"
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
