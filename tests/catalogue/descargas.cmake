# The download manager: index files, lookups and rescans, transfers, note and warning, settings,
# names and limits, on-disk marks.
vrln_test(tst_descargas SOURCES tst_descargas.cpp LINKS vrln_catalogue)
vrln_test(tst_bajarurl SOURCES tst_bajarurl.cpp LINKS vrln_catalogue)
vrln_test(tst_ajustes SOURCES tst_ajustes.cpp LINKS vrln_catalogue)
vrln_test(tst_estadobajada SOURCES tst_estadobajada.cpp LINKS vrln_catalogue)
vrln_test(tst_nombres SOURCES tst_nombres.cpp LINKS vrln_catalogue)

# A program killed while it writes the index: the writer runs as a child process of the test.
add_executable(vrln_escritor_indice escritor_indice.cpp)
target_link_libraries(vrln_escritor_indice PRIVATE vrln_config vrln_catalogue)
target_include_directories(vrln_escritor_indice PRIVATE ${PROJECT_SOURCE_DIR}/tests)
vrln_test(tst_indice_corte SOURCES tst_indice_corte.cpp LINKS vrln_app TIMEOUT 300)
target_compile_definitions(tst_indice_corte PRIVATE VRLN_ESCRITOR="$<TARGET_FILE:vrln_escritor_indice>")
add_dependencies(tst_indice_corte vrln_escritor_indice)

# The pool catalogue: folders, tracks, engine and music-site merge, addresses, crates.
vrln_test(tst_catalogo SOURCES tst_catalogo.cpp LINKS vrln_catalogue)
vrln_test(tst_misdescargas SOURCES tst_misdescargas.cpp LINKS vrln_catalogue)
