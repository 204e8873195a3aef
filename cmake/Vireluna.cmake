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
