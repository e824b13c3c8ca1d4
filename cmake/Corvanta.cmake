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

# Precompiled headers. Qt and the standard library are most of what each file compiles; compiled
# once, they take a third off a build from an empty cache. The compiled header lives outside the
# checkout, in a folder named by what it depends on (compiler, flags, headers, Qt), and is never
# compiled twice: every checkout then includes the very same file, and ccache keeps sharing the
# objects between checkouts (a header compiled in each build folder would differ in every one).
if(CORVANTA_PCH)
  set(_pch_dir "$ENV{CORVANTA_PCH_DIR}")
  if(NOT _pch_dir)
    set(_pch_dir "$ENV{HOME}/.cache/corvanta-pch")
  endif()
  set(CORVANTA_PCH_DIR "${_pch_dir}" CACHE PATH "Folder of the compiled headers, shared by every checkout")
  string(TOUPPER "${CMAKE_BUILD_TYPE}" _pch_config)
  separate_arguments(_pch_flags UNIX_COMMAND
    "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_pch_config}}")
  # The key also covers these rules: a changed command must not find a header compiled by the old one.
  file(SHA256 ${CMAKE_CURRENT_LIST_FILE} _pch_reglas)
  file(READ ${PROJECT_SOURCE_DIR}/cmake/pch.h _pch_programa)
  file(READ ${PROJECT_SOURCE_DIR}/cmake/pch-pruebas.h _pch_pruebas)
endif()

# _corvanta_pch(VARIANT REFERENCE EXTRA...): the compiled header VARIANT with the definitions,
# options and include folders of target REFERENCE and the extra flags its users add (-O2). REFERENCE defines
# nothing of its own: a definition the header was compiled with and a user lacks makes it unusable.
function(_corvanta_pch variante referencia)
  get_target_property(_libs ${referencia} LINK_LIBRARIES)
  get_target_property(_ref_opts ${referencia} COMPILE_OPTIONS)
  string(SHA256 _clave "${CMAKE_CXX_COMPILER};${CMAKE_CXX_COMPILER_VERSION};${_pch_flags};${ARGN};\
${Qt6_VERSION};${GTest_VERSION};${variante};${referencia};${_libs};${_ref_opts};${_pch_reglas};${_pch_programa};\
${_pch_pruebas}")
  string(SUBSTRING "${_clave}" 0 20 _clave)
  set(_dir "${CORVANTA_PCH_DIR}/${_clave}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/pch.h ${_dir}/pch.h COPYONLY)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/pch-pruebas.h ${_dir}/pch-pruebas.h COPYONLY)
  if(variante STREQUAL "pruebas")
    set(_cabecera ${_dir}/pch-pruebas.h)
  else()
    set(_cabecera ${_dir}/pch.h)
  endif()
  # Qt Test's definitions name the user's folders, which differ between checkouts and targets.
  set(_defs "$<FILTER:$<TARGET_PROPERTY:${referencia},COMPILE_DEFINITIONS>,EXCLUDE,^QT_TESTCASE_>")
  # Only the libraries' folders: not the checkout's (the header is the same for every checkout),
  # nor the system's own, which as -isystem would break the standard library's #include_next.
  set(_incs "$<FILTER:$<FILTER:$<TARGET_PROPERTY:${referencia},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include/?$>,EXCLUDE,^(${PROJECT_SOURCE_DIR}|${PROJECT_BINARY_DIR})>")
  set(_opts "$<TARGET_PROPERTY:${referencia},COMPILE_OPTIONS>")
  add_custom_command(OUTPUT ${_cabecera}.gch
    COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/pch-compilar.sh ${_cabecera}.gch
      ${CMAKE_CXX_COMPILER} "$<$<BOOL:${_defs}>:-D$<JOIN:${_defs},;-D>>"
      "$<$<BOOL:${_incs}>:-isystem;$<JOIN:${_incs},;-isystem;>>"
      ${_pch_flags} -fPIC ${_opts} -std=c++${CMAKE_CXX_STANDARD} ${ARGN} -x c++-header ${_cabecera}
    DEPENDS ${_dir}/pch.h ${_dir}/pch-pruebas.h
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(corvanta_pch_${variante} DEPENDS ${_cabecera}.gch)
  set_property(GLOBAL PROPERTY CORVANTA_PCH_${variante} ${_cabecera})
endfunction()

# Qt Test defines its users' build and source folders, and its header tests the first: a header
# compiled with them would serve one target of one checkout. The compiled header leaves both out
# and its users leave out the one it tests. Nothing here looks for test data that way.
set(CORVANTA_PCH_OPCIONES_PRUEBAS -UQT_TESTCASE_BUILDDIR)

if(CORVANTA_PCH)
  _corvanta_pch(programa corvanta_pch)
  if(NOT CMAKE_BUILD_TYPE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    _corvanta_pch(programa_o2 corvanta_pch -O2)
  endif()
endif()

# corvanta_use_pch(TARGET [pruebas]): TARGET's files start with the compiled header (the tests'
# variant with "pruebas"). A header compiled with other flags is reported by -Winvalid-pch, which
# the warning-free build would show.
function(corvanta_use_pch target)
  if(NOT CORVANTA_PCH)
    return()
  endif()
  set(_variante programa)
  if(ARGV1 STREQUAL "pruebas")
    set(_variante pruebas)
  endif()
  set_target_properties(${target} PROPERTIES CORVANTA_PCH_VARIANTE ${_variante})
  if(_variante STREQUAL "pruebas")
    target_compile_options(${target} PRIVATE ${CORVANTA_PCH_OPCIONES_PRUEBAS})
  endif()
  target_compile_options(${target} PRIVATE
    "$<$<BOOL:$<TARGET_PROPERTY:CORVANTA_PCH_CABECERA>>:-Winvalid-pch;-include;$<TARGET_PROPERTY:CORVANTA_PCH_CABECERA>>")
  _corvanta_pch_aplicar(${target})
endfunction()

function(_corvanta_pch_aplicar target)
  get_target_property(_variante ${target} CORVANTA_PCH_VARIANTE)
  get_target_property(_optimizado ${target} CORVANTA_OPTIMIZADO)
  if(_optimizado)
    set(_variante "${_variante}_o2")
  endif()
  get_property(_cabecera GLOBAL PROPERTY CORVANTA_PCH_${_variante})
  if(NOT _cabecera)
    message(FATAL_ERROR "Sin cabecera precompilada ${_variante}")
  endif()
  add_dependencies(${target} corvanta_pch_${_variante})
  set_target_properties(${target} PROPERTIES CORVANTA_PCH_CABECERA ${_cabecera})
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
    # The compiled header must be compiled the same way as the files that include it.
    set_target_properties(${name} PROPERTIES CORVANTA_OPTIMIZADO TRUE)
    get_target_property(_variante ${name} CORVANTA_PCH_VARIANTE)
    if(CORVANTA_PCH AND _variante)
      _corvanta_pch_aplicar(${name})
    endif()
  endif()
endfunction()
