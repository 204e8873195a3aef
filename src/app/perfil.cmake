# The member's DJ profile and photo, the shared loader of remote pictures, and the toolbar and
# sidebar pieces that show them.
target_sources(vrln_app PRIVATE
  accesoadmin.cpp ajustes.cpp avatar.cpp campobuscar.cpp cargadorimagenes.cpp etiquetabeta.cpp marcaapp.cpp
  perfil.cpp pieusuario.cpp)
# Pictures are decoded on the thread pool.
target_link_libraries(vrln_app PUBLIC Qt6::Concurrent)
