# Helpers that keep each module's CMakeLists.txt to a few lines.

# Adds every direct subfolder of DIR that holds a CMakeLists.txt, in name order.
function(mf_add_subdirectories dir)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir} ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# Warnings for every target of ours.
function(mf_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(MF_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# mf_library(NAME [DIRS dir...] [DEPS target...] [PRIVATE_DEPS target...])
# A static library of every .cpp in DIRS (default: the current folder); an interface library
# when the folder holds headers only.
# Includes are rooted at the repository: #include "engine/core/GameObject.h".
function(mf_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A module of headers only (templates): nothing to compile, but the same name and DEPS.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    mf_warnings(${name})
  endif()
  # engine_physics belongs to the layer library `engine`, framework_di to `framework`...
  string(REGEX MATCH "^[a-z]+" layer ${name})
  set_property(GLOBAL APPEND PROPERTY MF_LAYER_${layer} ${name})
endfunction()

# The layer libraries (engine, framework, game): every module of the layer.
function(mf_layer_libraries)
  foreach(layer engine framework game)
    get_property(modules GLOBAL PROPERTY MF_LAYER_${layer})
    add_library(${layer} INTERFACE)
    target_link_libraries(${layer} INTERFACE ${modules})
  endforeach()
endfunction()

# mf_test(NAME [DEPS target...]): one GoogleTest executable of every .cpp in the folder.
function(mf_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE mf_test_support ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  mf_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "MF_TEST=1")
endfunction()
