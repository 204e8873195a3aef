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
endif()
if(VRLN_FUZZ)
  # A clang build for the fuzz programs: every library instrumented, so libFuzzer sees its coverage.
  # UndefinedBehaviorSanitizer only in the fuzz entries: clang 14 fails on some coroutines with all
  # three ("Cannot represent a difference across sections").
  target_compile_options(vrln_config INTERFACE -fsanitize=fuzzer-no-link,address -fno-omit-frame-pointer)
  target_link_options(vrln_config INTERFACE -fsanitize=fuzzer-no-link,address)
endif()

# Precompiled Qt Core headers. Each target compiles its own copy, because a precompiled header is
# only valid for the exact set of Qt modules (and so of definitions) its target uses.
set(VRLN_PCH <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QJsonArray> <QJsonDocument> <QJsonObject>
  <QList> <QObject> <QPointer> <QString> <QStringList> <QTimer> <QUrl> <QVariant> <QCoroTask>
  <chrono> <functional> <memory> <optional>)

# vrln_library(name SOURCES ... LINKS ...): one static library for one subsystem folder.
function(vrln_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC vrln_config Qt6::Core QCoro6::Core ${A_LINKS})
  target_precompile_headers(${name} PRIVATE ${VRLN_PCH})
endfunction()

# A library of models, records and services: it must build without Qt Widgets.
function(vrln_modelos name)
  vrln_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY VRLN_MODELOS ${name})
endfunction()

# A library of screens and widgets.
function(vrln_vistas name)
  vrln_library(${name} ${ARGN})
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

# Fails the configuration when a model library links Qt Widgets, directly or through another.
function(vrln_comprobar_capas)
  get_property(modelos GLOBAL PROPERTY VRLN_MODELOS)
  foreach(m ${modelos})
    vrln_enlaces(${m} todos)
    foreach(prohibido Qt6::Widgets Qt6::MultimediaWidgets Qt6::WebEngineWidgets)
      if(prohibido IN_LIST todos)
        message(FATAL_ERROR "${m} is a library of models and must not link ${prohibido}")
      endif()
    endforeach()
  endforeach()
endfunction()

# vrln_test(name SOURCES ... LINKS ...): one Qt Test executable registered with CTest.
function(vrln_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE vrln_config vrln_test_support ${A_LINKS})
  # Where tests save the screens they draw (support/captura.h).
  target_compile_definitions(${name} PRIVATE VRLN_CAPTURAS="${CMAKE_BINARY_DIR}/capturas")
  # No precompiled header for tests: one per target costs ~170 MB of disk each, and tests are many.
  add_test(NAME ${name} COMMAND ${name})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${A_TIMEOUT})
endfunction()
