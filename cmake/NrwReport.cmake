# nrw_add_report(<subsystem>/<deliverable>)
# Builds one plug-in from its folder: every .cpp there plus the frame, linked to
# the runtime, with only ClassDll and Imprimir visible. The report definition
# (<deliverable>.json) is copied beside the library.
function(nrw_add_plugin name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} SHARED ${_sources} ${NRW_SOURCE_ROOT}/frame/nrwBaseDllReg.cpp)
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${NRW_PLUGIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name} PRIVATE ${dir} ${NRW_SOURCE_ROOT}/frame)
  target_link_libraries(${name} PRIVATE nrw-runtime)
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${NRW_SOURCE_ROOT}/cmake/plugin.map -Wl,--no-undefined)
  if(EXISTS ${dir}/${name}.json)
    configure_file(${dir}/${name}.json ${NRW_PLUGIN_DIR}/${name}.json COPYONLY)
  endif()
endfunction()

function(nrw_add_report path)
  get_filename_component(_name ${path} NAME)
  nrw_add_plugin(${_name} ${NRW_SOURCE_ROOT}/reports/${path})
  set_property(GLOBAL APPEND PROPERTY NRW_REPORTS ${_name})
endfunction()

# nrw_add_report_twin(<subsystem>/<folder> <deliverable> <DEFINITION>)
# A second plug-in built from another report's folder: the same sources,
# compiled with the preprocessor symbol <DEFINITION> defined, which picks the
# class the library registers. Its definition is <deliverable>.json in that
# folder, beside the first one's.
function(nrw_add_report_twin path name definition)
  nrw_add_plugin(${name} ${NRW_SOURCE_ROOT}/reports/${path})
  target_compile_definitions(${name} PRIVATE ${definition})
  set_property(GLOBAL APPEND PROPERTY NRW_REPORTS ${name})
endfunction()

# nrw_add_test_dir(<folder under tests/>): one GoogleTest binary per concern.
function(nrw_add_test_dir dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  string(REPLACE "/" "_" _target test_${dir})
  add_executable(${_target} ${_sources})
  target_link_libraries(${_target} PRIVATE nrw-runtime nrw-host nrw-testsupport GTest::gtest GTest::gtest_main ${CMAKE_DL_LIBS})
  target_compile_definitions(${_target} PRIVATE
    NRW_TEST_PLUGIN_DIR="${CMAKE_BINARY_DIR}/test-plugins"
    NRW_SOURCE_DIR="${NRW_SOURCE_ROOT}"
    NRW_BINARY_DIR="${CMAKE_BINARY_DIR}")
  nrw_executable(${_target})
  gtest_discover_tests(${_target} DISCOVERY_TIMEOUT 60)
endfunction()
