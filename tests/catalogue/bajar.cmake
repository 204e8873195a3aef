# Getting tracks onto disk: the listening cache, one track and batches, M3U playlists and
# promotion, dragging and preparing, MP3 extraction.
vrln_test(tst_cacheescuchar SOURCES tst_cacheescuchar.cpp LINKS vrln_catalogue)
vrln_test(tst_bajar SOURCES tst_bajar.cpp LINKS vrln_catalogue)
vrln_test(tst_arrastre SOURCES tst_arrastre.cpp LINKS vrln_catalogue)
vrln_test(tst_mp3 SOURCES tst_mp3.cpp LINKS vrln_catalogue)
