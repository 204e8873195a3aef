# The download manager: its state and index files, file transfers, the note and the warning, the
# download settings, the name key and the on-disk marks.
target_sources(vrln_catalogue PRIVATE
  ajustes.cpp descargas.cpp descargas_indice.cpp descargas_transferencia.cpp estadobajada.cpp misdescargas.cpp
  limpiarnombrecarpeta.cpp normalizartitulo.cpp)
# Disk scans and index writes run on the thread pool.
target_link_libraries(vrln_catalogue PUBLIC Qt6::Concurrent)
