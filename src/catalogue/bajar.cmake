# Getting tracks onto disk: one track into the folder scheme, batches, the listening cache, M3U
# playlists and promotion, files prepared and dragged out, and MP3 extraction.
target_sources(vrln_catalogue PRIVATE
  descargas_arrastre.cpp descargas_bajar.cpp descargas_cache.cpp descargas_m3u.cpp descargas_mp3.cpp)
