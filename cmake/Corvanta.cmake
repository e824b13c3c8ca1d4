# Shared build rules: every target links the same Qt set and reuses one precompiled header,
# so the whole tree pays for the Qt headers once.

add_library(corvanta_deps INTERFACE)
target_link_libraries(corvanta_deps INTERFACE
  Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network Qt6::Xml
  Qt6::SerialPort Qt6::Charts
  OpenSSL::Crypto OpenSSL::SSL PkgConfig::LIBZIP PkgConfig::XLSXWRITER)
# libcurl is not linked: the program loads it when a routine first needs it
# (platform/curlbajodemanda.h); only the e-invoicing library, itself loaded on demand, links it.
target_include_directories(corvanta_deps INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(corvanta_deps INTERFACE -Wall -Wextra -Wno-unused-parameter)

add_library(corvanta_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/pch.cpp)
target_link_libraries(corvanta_pch PUBLIC corvanta_deps)
if(CORVANTA_PCH)
  target_precompile_headers(corvanta_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch.h)
endif()

function(corvanta_use_pch target)
  if(CORVANTA_PCH)
    target_precompile_headers(${target} REUSE_FROM corvanta_pch)
  endif()
endfunction()

# corvanta_subsystem(NAME DEPS...): a static library of every source below the folder
# (new files are picked up at the next build without editing this list).
function(corvanta_subsystem name)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  list(FILTER _src EXCLUDE REGEX "/CMakeFiles/")
  set(_has_cpp FALSE)
  foreach(f IN LISTS _src)
    if(f MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(NOT _has_cpp)
    list(APPEND _src ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${_src})
  target_link_libraries(${name} PUBLIC corvanta_deps ${ARGN})
  corvanta_use_pch(${name})
endfunction()

# corvanta_optimizar(NAME): the layers every grid, amount and save passes through are compiled
# optimized in every build, also the debug one the program and the tests are built as: a grid of
# 100,000 rows, an exact sum or a save costs what it will cost the user, and what the benchmarks
# measure is what runs. Release builds already optimize everything.
function(corvanta_optimizar name)
  if(NOT CMAKE_BUILD_TYPE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_compile_options(${name} PRIVATE -O2)
  endif()
endfunction()
