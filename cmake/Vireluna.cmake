# One compile configuration shared by every target of the project.
add_library(vrln_config INTERFACE)
target_compile_features(vrln_config INTERFACE cxx_std_20)
target_compile_definitions(vrln_config INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER
  QT_NO_KEYWORDS
)
target_compile_options(vrln_config INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(VRLN_SANITIZE)
  target_compile_options(vrln_config INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                               -fno-sanitize-recover=undefined)
  target_link_options(vrln_config INTERFACE -fsanitize=address,undefined)
  # GCC takes the sanitizers' added branches for paths where a value may be unset (std::optional and
  # std::variant of Qt strings in the tests); the ordinary builds keep the warning.
  target_compile_options(vrln_config INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized>)
endif()
if(VRLN_FUZZ)
  # A clang build for the fuzz programs: every library instrumented, so libFuzzer sees its coverage.
  # UndefinedBehaviorSanitizer only in the fuzz entries: clang 14 fails on some coroutines with all
  # three ("Cannot represent a difference across sections").
  target_compile_options(vrln_config INTERFACE -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  target_link_options(vrln_config INTERFACE -fsanitize=fuzzer-no-link,address)
endif()

# Debug information: line tables and function names only. Backtraces keep their functions, files and
# lines; variables and types are left out, which nearly halves the compile time of a file and keeps
# objects and programs small.
foreach(tipo RELWITHDEBINFO DEBUG)
  string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_CXX_FLAGS_${tipo} "${CMAKE_CXX_FLAGS_${tipo}}")
endforeach()
# clang's line tables name a function without its class and namespaces ("paintEvent"); these keep
# the whole name, as GCC's do.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(vrln_config INTERFACE $<$<CONFIG:RelWithDebInfo,Debug>:-fdebug-info-for-profiling>)
endif()

# lld links the many test programs several times faster than the default linker.
find_program(VRLN_LLD ld.lld)
if(VRLN_LLD)
  target_link_options(vrln_config INTERFACE -fuse-ld=lld)
endif()

# The subsystem libraries are shared where there are tests: every test program then links a few
# libraries instead of copying them, which is most of the build's links and disk. The program alone
# (scripts/run), the benchmarks and the fuzz build keep static libraries, which start sooner.
if(VRLN_TESTS AND NOT VRLN_BENCH AND NOT VRLN_FUZZ)
  set(VRLN_COMPARTIDAS_DEFECTO ON)
else()
  set(VRLN_COMPARTIDAS_DEFECTO OFF)
endif()
option(VRLN_COMPARTIDAS "Build the subsystem libraries as shared libraries" ${VRLN_COMPARTIDAS_DEFECTO})

# Precompiled headers, three for the whole build: Qt Core for the model libraries, Qt Widgets on top of
# it for the screens, and Qt Test on top of that for the tests. Every target of a kind reuses its
# kind's header, which is valid because they share one compile configuration (vrln_config) and the
# header depends on nothing a target defines itself.
set(VRLN_PCH_NUCLEO <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray> <QJsonDocument>
  <QJsonObject> <QList> <QObject> <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUrl> <QVariant>
  <QCoroTask> <chrono> <functional> <memory> <optional>)
set(VRLN_PCH_VISTAS ${VRLN_PCH_NUCLEO} <QApplication> <QColor> <QEvent> <QHBoxLayout> <QLabel> <QMenu>
  <QMouseEvent> <QPainter> <QPainterPath> <QPushButton> <QToolButton> <QVBoxLayout> <QWidget>)
# The tests' bound against a hang (tests/support/plazos.h) comes after <QTest>: it gives every QTRY_*
# without a bound of its own the long one instead of Qt's five seconds.
set(VRLN_PCH_PRUEBAS ${VRLN_PCH_VISTAS} <QSignalSpy> <QTest> ${PROJECT_SOURCE_DIR}/tests/support/plazos.h)
# Qt Test defines each test's own folders for QFINDTESTDATA, which would make the shared header invalid
# for every test; the tests name their data by their own paths and never use it.
set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
set(VRLN_PCH_FUENTE ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
add_library(vrln_pch_nucleo OBJECT ${VRLN_PCH_FUENTE})
target_link_libraries(vrln_pch_nucleo PRIVATE vrln_config Qt6::Core QCoro6::Core)
target_precompile_headers(vrln_pch_nucleo PRIVATE ${VRLN_PCH_NUCLEO})
add_library(vrln_pch_vistas OBJECT ${VRLN_PCH_FUENTE})
target_link_libraries(vrln_pch_vistas PRIVATE vrln_config Qt6::Widgets QCoro6::Core)
target_precompile_headers(vrln_pch_vistas PRIVATE ${VRLN_PCH_VISTAS})
# The tests' own code, their fakes and their header compile without optimisation under clang: most of
# a test file's compile is the optimiser's, what it would speed up is the tests' waiting and checking,
# and clang's warnings do not depend on it. The libraries under test keep theirs.
add_library(vrln_config_pruebas INTERFACE)
target_link_libraries(vrln_config_pruebas INTERFACE vrln_config)
target_compile_options(vrln_config_pruebas INTERFACE $<$<CXX_COMPILER_ID:Clang>:-O0>)
add_library(vrln_pch_pruebas OBJECT ${VRLN_PCH_FUENTE})
target_link_libraries(vrln_pch_pruebas PRIVATE vrln_config_pruebas Qt6::Widgets Qt6::Network Qt6::Test QCoro6::Core)
target_precompile_headers(vrln_pch_pruebas PRIVATE ${VRLN_PCH_PRUEBAS})

# vrln_usar_pch(target kind): the target compiles with its kind's precompiled header.
function(vrln_usar_pch objetivo tipo)
  target_precompile_headers(${objetivo} REUSE_FROM vrln_pch_${tipo})
endfunction()

# vrln_library(name SOURCES ... LINKS ...): one library for one subsystem folder (static or shared, see above).
function(vrln_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  if(VRLN_COMPARTIDAS)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vrln_config Qt6::Core QCoro6::Core ${A_LINKS})
  # A few files compiled as one: the Qt and coroutine headers, most of a file's cost, are read once.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
  # GCC takes the sources a batch includes for headers, and a coroutine of one that awaits a type of
  # its anonymous namespace for a header's type with no linkage. The libraries' real headers still
  # get the warning in the tests, which compile one by one.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # Once the folder has added all its sources (a deferred call's arguments are read when it runs).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vrln_moc [[${name}]])")
endfunction()

# vrln_moc(target): moc runs on each of the target's files as a build step of its own, which ninja
# schedules beside the compiles. AUTOMOC runs all of a library's files in one step, up to a minute
# for the larger screen libraries, with as many threads as processors on top of ninja's own jobs.
# Like AUTOMOC, it takes each source's header of the same name, and a source that includes its own
# "name.moc"; the headers' results are compiled together in one file.
function(vrln_moc objetivo)
  get_target_property(fuentes ${objetivo} SOURCES)
  get_target_property(origen ${objetivo} SOURCE_DIR)
  get_target_property(destino ${objetivo} BINARY_DIR)
  set(dir ${destino}/${objetivo}_moc)
  set(parametros ${dir}/parametros)
  set(definiciones "$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${objetivo},COMPILE_DEFINITIONS>>")
  # Not the results' own folder: once a source's "name.moc" exists there, moc would list it among the
  # source's dependencies, and ninja would refuse the rebuild as a cycle.
  set(inclusiones "$<FILTER:$<REMOVE_DUPLICATES:$<TARGET_PROPERTY:${objetivo},INCLUDE_DIRECTORIES>>,EXCLUDE,_moc$>")
  file(GENERATE OUTPUT ${parametros}
    CONTENT "$<$<BOOL:${definiciones}>:-D$<JOIN:${definiciones},\n-D>\n>-I$<JOIN:${inclusiones},\n-I>\n")
  set(clases "(^|\n)[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_NAMESPACE_EXPORT)[^A-Za-z0-9_]")
  set(salidas "")
  set(contenido "")
  foreach(f ${fuentes})
    if(NOT IS_ABSOLUTE ${f})
      set(f ${origen}/${f})
    endif()
    get_filename_component(ext ${f} LAST_EXT)
    string(REGEX REPLACE "\\.[^./]*$" "" base ${f})
    get_filename_component(nombre ${base} NAME)
    set(trabajos "")
    if(ext STREQUAL ".h")
      list(APPEND trabajos "${f}|moc_${nombre}.cpp")
    elseif(ext STREQUAL ".cpp" AND NOT f MATCHES "^${destino}/")
      if(EXISTS ${base}.h)
        list(APPEND trabajos "${base}.h|moc_${nombre}.cpp")
      endif()
      file(STRINGS ${f} propio REGEX "^#include \"${nombre}\\.moc\"")
      if(propio)
        list(APPEND trabajos "${f}|${nombre}.moc")
      endif()
    endif()
    foreach(t ${trabajos})
      string(REPLACE "|" ";" t "${t}")
      list(GET t 0 entrada)
      list(GET t 1 salida)
      set(salida ${dir}/${salida})
      if(salida IN_LIST salidas)
        continue()
      endif()
      file(READ ${entrada} texto)
      if(NOT texto MATCHES "${clases}")
        continue()
      endif()
      file(RELATIVE_PATH relativa ${PROJECT_SOURCE_DIR} ${entrada})
      add_custom_command(OUTPUT ${salida}
        COMMAND Qt6::moc @${parametros} --output-dep-file --dep-file-path ${salida}.d -o ${salida} ${entrada}
        DEPENDS ${entrada} ${parametros} Qt6::moc
        DEPFILE ${salida}.d
        COMMENT "Moc ${relativa}"
        VERBATIM)
      list(APPEND salidas ${salida})
      if(salida MATCHES "\\.cpp$")
        string(APPEND contenido "#include \"${salida}\"\n")
      endif()
    endforeach()
  endforeach()
  set_target_properties(${objetivo} PROPERTIES AUTOMOC OFF)
  if(NOT salidas)
    return()
  endif()
  # The results stand among the sources, so that they are made before anything compiles.
  target_sources(${objetivo} PRIVATE ${salidas})
  set_source_files_properties(${salidas} PROPERTIES HEADER_FILE_ONLY ON GENERATED ON)
  target_include_directories(${objetivo} PRIVATE ${dir})
  if(contenido)
    file(GENERATE OUTPUT ${dir}/mocs.cpp CONTENT "${contenido}")
    target_sources(${objetivo} PRIVATE ${dir}/mocs.cpp)
    set_source_files_properties(${dir}/mocs.cpp PROPERTIES GENERATED ON SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# A library of models, records and services: it must build without Qt Widgets.
function(vrln_modelos name)
  vrln_library(${name} ${ARGN})
  vrln_usar_pch(${name} nucleo)
  set_property(GLOBAL APPEND PROPERTY VRLN_MODELOS ${name})
endfunction()

# A library of screens and widgets.
function(vrln_vistas name)
  vrln_library(${name} ${ARGN})
  vrln_usar_pch(${name} vistas)
endfunction()

# Every target `objetivo` links, directly or through others, into the variable `salida`.
function(vrln_enlaces objetivo salida)
  set(vistos "")
  set(pendientes ${objetivo})
  while(pendientes)
    list(POP_FRONT pendientes actual)
    if(actual IN_LIST vistos OR NOT TARGET ${actual})
      continue()
    endif()
    list(APPEND vistos ${actual})
    get_target_property(tipo ${actual} TYPE)
    set(enlaces "")
    if(NOT tipo STREQUAL "INTERFACE_LIBRARY")
      get_target_property(propios ${actual} LINK_LIBRARIES)
      if(propios)
        list(APPEND enlaces ${propios})
      endif()
    endif()
    get_target_property(publicos ${actual} INTERFACE_LINK_LIBRARIES)
    if(publicos)
      list(APPEND enlaces ${publicos})
    endif()
    foreach(e ${enlaces})
      # $<LINK_ONLY:x> and the like: the target inside.
      string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" e "${e}")
      list(APPEND pendientes ${e})
    endforeach()
  endwhile()
  set(${salida} ${vistos} PARENT_SCOPE)
endfunction()

# The sources and headers of the model library `objetivo` that include a header of a screens'
# folder ("x/vistas/y.h", "vistas/y.h"), as "file: include" lines into the variable `salida`. Its
# listed sources, each one's header, and every source and header of its folder, which also finds the
# headers no source lists; generated files (moc) are not looked at.
function(vrln_inclusiones_de_vistas objetivo salida)
  get_target_property(fuentes ${objetivo} SOURCES)
  get_target_property(origen ${objetivo} SOURCE_DIR)
  file(GLOB propias LIST_DIRECTORIES false ${origen}/*.h ${origen}/*.cpp)
  set(archivos ${propias})
  foreach(f ${fuentes})
    if(NOT IS_ABSOLUTE ${f})
      set(f ${origen}/${f})
    endif()
    list(APPEND archivos ${f})
    if(f MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" cabecera ${f})
      list(APPEND archivos ${cabecera})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES archivos)
  set(halladas "")
  foreach(f ${archivos})
    string(FIND "${f}" "${PROJECT_SOURCE_DIR}/src/" donde)
    if(NOT donde EQUAL 0 OR NOT EXISTS ${f} OR NOT f MATCHES "\\.(h|cpp)$")
      continue()
    endif()
    file(STRINGS ${f} lineas REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*/)?vistas/")
    file(RELATIVE_PATH relativa ${PROJECT_SOURCE_DIR} ${f})
    foreach(l ${lineas})
      string(STRIP "${l}" l)
      list(APPEND halladas "${relativa}: ${l}")
    endforeach()
  endforeach()
  set(${salida} ${halladas} PARENT_SCOPE)
endfunction()

# Fails the configuration when a model library links Qt Widgets, directly or through another, or
# includes a header of a screens' folder (which would tie the models to the screens built after them).
function(vrln_comprobar_capas)
  get_property(modelos GLOBAL PROPERTY VRLN_MODELOS)
  set(cruces "")
  foreach(m ${modelos})
    vrln_enlaces(${m} todos)
    foreach(prohibido Qt6::Widgets Qt6::MultimediaWidgets Qt6::WebEngineWidgets)
      if(prohibido IN_LIST todos)
        message(FATAL_ERROR "${m} is a library of models and must not link ${prohibido}")
      endif()
    endforeach()
    vrln_inclusiones_de_vistas(${m} halladas)
    foreach(h ${halladas})
      list(APPEND cruces "${h} (${m})")
    endforeach()
  endforeach()
  # Every crossing at once, so that one configure lists all there is to move.
  if(cruces)
    list(JOIN cruces "\n  " texto)
    message(FATAL_ERROR "A library of models must not include a header of a screens' (vistas) folder:\n  ${texto}")
  endif()
endfunction()

# The tests of a folder are built as one program (VRLN_GRUPOS, on by default): Qt Test, the fakes and
# the coroutine templates they share are compiled once per few tests instead of once per test, and
# there is one link per folder instead of one per test. Each test stays a CTest test of its own name
# that runs alone in its own process ("pruebas_<folder> tst_name"); its own target still exists, out
# of the default build, for building and debugging one test alone. A test that starts its own
# program again as a child says APARTE and is built alone, and so is one with more than one source,
# one that teaches Qt Test to print a type (its toString must stay in the type's own namespace) and
# a second test of the same source.
option(VRLN_GRUPOS "Build each folder's tests as one program" ON)

# vrln_test(name SOURCES ... LINKS ... [TIMEOUT s] [APARTE] [PARTES f|f:fila ...]): one Qt Test program
# registered with CTest. PARTES splits a long test into tests of its own, "name:part", one for each
# function or function:row given, each in its own process; the parts must name all the test's work.
function(vrln_test name)
  cmake_parse_arguments(A "APARTE" "TIMEOUT" "SOURCES;LINKS;PARTES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vrln_config vrln_test_support ${A_LINKS})
  # Where tests save the screens they draw (support/captura.h).
  target_compile_definitions(${name} PRIVATE VRLN_CAPTURAS="${CMAKE_BINARY_DIR}/capturas")
  vrln_usar_pch(${name} pruebas)
  # A test's classes are moc'ed into its own source, so this file is empty: loading the header would
  # be all its cost.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # CTest's limit is only against a hang: every test waits for the work it checks, and the longest
  # takes well under a minute on an idle machine, several times less than this even when loaded. A
  # test that needs more does less work instead (shorter media, fewer repetitions).
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()

  set(fuentes ${A_SOURCES})
  list(FILTER fuentes INCLUDE REGEX "\\.cpp$")
  list(LENGTH fuentes cuantas)
  set(aparte ${A_APARTE})
  if(NOT VRLN_GRUPOS OR NOT cuantas EQUAL 1)
    set(aparte ON)
  else()
    get_filename_component(fuente ${fuentes} ABSOLUTE)
    file(READ ${fuente} texto)
    # A source built twice, with other definitions, is in the folder's program once.
    get_property(agrupadas DIRECTORY PROPERTY VRLN_FUENTES_AGRUPADAS)
    if(texto MATCHES "char\\* toString\\(" OR fuente IN_LIST agrupadas)
      set(aparte ON)
    endif()
  endif()

  if(aparte)
    set(programa ${name})
    set(argumentos "")
  else()
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON VRLN_FUENTE_PRUEBA ${fuente})
    set(otras ${A_SOURCES})
    list(FILTER otras EXCLUDE REGEX "\\.cpp$")
    set(absolutas "")
    foreach(o ${otras})
      get_filename_component(o ${o} ABSOLUTE)
      list(APPEND absolutas ${o})
    endforeach()
    set_target_properties(${name} PROPERTIES VRLN_OTRAS_FUENTES "${absolutas}")
    get_property(agrupadas DIRECTORY PROPERTY VRLN_PRUEBAS_AGRUPADAS)
    if(NOT agrupadas)
      cmake_language(DEFER CALL vrln_cerrar_grupo)
    endif()
    set_property(DIRECTORY APPEND PROPERTY VRLN_PRUEBAS_AGRUPADAS ${name})
    set_property(DIRECTORY APPEND PROPERTY VRLN_FUENTES_AGRUPADAS ${fuente})
    vrln_nombre_grupo(grupo)
    set(programa ${grupo})
    set(argumentos ${name})
  endif()
  set(pruebas "")
  if(A_PARTES)
    foreach(parte ${A_PARTES})
      add_test(NAME ${name}:${parte} COMMAND ${programa} ${argumentos} ${parte})
      list(APPEND pruebas ${name}:${parte})
    endforeach()
    string(REPLACE ";" "|" partes "${A_PARTES}")
    add_test(NAME ${name}:partes COMMAND ${CMAKE_COMMAND} -DPROGRAMA=$<TARGET_FILE:${programa}>
      "-DARGUMENTOS=${argumentos}" "-DPARTES=${partes}" -P ${PROJECT_SOURCE_DIR}/cmake/partes_prueba.cmake)
    list(APPEND pruebas ${name}:partes)
  else()
    add_test(NAME ${name} COMMAND ${programa} ${argumentos})
    set(pruebas ${name})
  endif()
  foreach(prueba ${pruebas})
    set_tests_properties(${prueba} PROPERTIES TIMEOUT ${A_TIMEOUT})
    # Background work keeps its idle mark but not the scheduler's idle class, which gets no processor
    # while the machine is busy (base/prioridadociosa.h).
    set_property(TEST ${prueba} APPEND PROPERTY ENVIRONMENT "VRLN_PRIORIDAD_OCIOSA=marcada")
  endforeach()
endfunction()

# The program of the current folder's tests: "pruebas_" and the folder's path under tests/.
function(vrln_nombre_grupo salida)
  file(RELATIVE_PATH carpeta ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" carpeta "${carpeta}")
  set(${salida} pruebas_${carpeta} PARENT_SCOPE)
endfunction()

# Tests per compiled file of a folder's program: under 15 s of compiling each, with eight at once.
set(VRLN_PRUEBAS_POR_LOTE 3)

# At the end of a folder: its program, from what each of its tests' own targets was given.
function(vrln_cerrar_grupo)
  get_property(pruebas DIRECTORY PROPERTY VRLN_PRUEBAS_AGRUPADAS)
  vrln_nombre_grupo(grupo)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${grupo}_lotes)
  add_executable(${grupo})
  target_link_libraries(${grupo} PRIVATE vrln_config vrln_test_support vrln_test_grupo)
  target_include_directories(${grupo} PRIVATE ${dir})
  vrln_usar_pch(${grupo} pruebas)

  set(lote 0)
  set(en_lote 0)
  set(contenido "")
  foreach(p ${pruebas})
    get_target_property(fuente ${p} VRLN_FUENTE_PRUEBA)
    get_target_property(otras ${p} VRLN_OTRAS_FUENTES)
    # The source's own folder, for the headers it names by a path of its own.
    get_filename_component(carpeta_fuente ${fuente} DIRECTORY)
    target_include_directories(${grupo} PRIVATE ${carpeta_fuente})
    if(otras)
      target_sources(${grupo} PRIVATE ${otras})
    endif()
    foreach(propiedad LINK_LIBRARIES INCLUDE_DIRECTORIES MANUALLY_ADDED_DEPENDENCIES)
      get_target_property(valor ${p} ${propiedad})
      if(NOT valor)
        continue()
      elseif(propiedad STREQUAL "LINK_LIBRARIES")
        target_link_libraries(${grupo} PRIVATE ${valor})
      elseif(propiedad STREQUAL "INCLUDE_DIRECTORIES")
        target_include_directories(${grupo} PRIVATE ${valor})
      else()
        add_dependencies(${grupo} ${valor})
      endif()
    endforeach()

    # The source is moc'ed with its test's own definitions, beside the files that include it.
    get_filename_component(base ${fuente} NAME_WE)
    qt6_generate_moc(${fuente} ${dir}/${base}.moc TARGET ${p})
    # Which turns the source's moc off for every target: the test's own program still needs it.
    set_source_files_properties(${fuente} PROPERTIES SKIP_AUTOMOC OFF)
    target_sources(${grupo} PRIVATE ${dir}/${base}.moc)
    set_source_files_properties(${dir}/${base}.moc PROPERTIES HEADER_FILE_ONLY ON SKIP_AUTOGEN ON)

    if(en_lote EQUAL VRLN_PRUEBAS_POR_LOTE)
      file(GENERATE OUTPUT ${dir}/lote_${lote}.cpp CONTENT "${contenido}")
      target_sources(${grupo} PRIVATE ${dir}/lote_${lote}.cpp)
      math(EXPR lote "${lote} + 1")
      set(en_lote 0)
      set(contenido "")
    endif()
    math(EXPR en_lote "${en_lote} + 1")

    # The test's headers first, at file scope, so that its source, included inside a namespace of
    # its own, finds them included already; its definitions only around it.
    string(APPEND contenido "// ${p}\n")
    get_target_property(definiciones ${p} COMPILE_DEFINITIONS)
    set(nombres "")
    foreach(d ${definiciones})
      string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" nombre "${d}")
      list(APPEND nombres ${nombre})
      string(REGEX REPLACE "^([A-Za-z_][A-Za-z0-9_]*)=" "\\1 " d "${d}")
      string(APPEND contenido "#define ${d}\n")
    endforeach()
    string(APPEND contenido "#include \"support/grupo.h\"\n")
    file(STRINGS ${fuente} cabeceras REGEX "^#include ")
    foreach(c ${cabeceras})
      if(NOT c MATCHES "\\.moc\"")
        string(APPEND contenido "${c}\n")
      endif()
    endforeach()
    # Qt 6 knows every type without Q_DECLARE_METATYPE, which cannot stand inside a namespace.
    string(APPEND contenido "#pragma push_macro(\"Q_DECLARE_METATYPE\")\n#undef Q_DECLARE_METATYPE\n"
      "#define Q_DECLARE_METATYPE(...)\n#define main vrln_principal\n"
      "namespace vrln_${p} {\nnamespace {\n#include \"${fuente}\"\n}\n}\n#undef main\n"
      "#pragma pop_macro(\"Q_DECLARE_METATYPE\")\n")
    foreach(n ${nombres})
      string(APPEND contenido "#undef ${n}\n")
    endforeach()
    string(APPEND contenido "static const bool vrln_registrada_${p} = "
      "prueba::registrarPrueba(\"${p}\", &vrln_${p}::vrln_principal);\n\n")
  endforeach()
  file(GENERATE OUTPUT ${dir}/lote_${lote}.cpp CONTENT "${contenido}")
  target_sources(${grupo} PRIVATE ${dir}/lote_${lote}.cpp)
endfunction()
