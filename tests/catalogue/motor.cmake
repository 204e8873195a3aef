# The download engine: runner, folder and set-up, our own engine script, music-site song search and
# artist genres.
vrln_test(tst_zenobra SOURCES tst_zenobra.cpp LINKS vrln_catalogue)
vrln_test(tst_motor SOURCES tst_motor.cpp LINKS vrln_catalogue)
target_compile_definitions(tst_motor PRIVATE VRLN_YTP="${PROJECT_SOURCE_DIR}/resources/motor/ytp")
vrln_test(tst_ytp SOURCES tst_ytp.cpp LINKS vrln_catalogue TIMEOUT 300)
vrln_test(tst_cancionesmusica SOURCES tst_cancionesmusica.cpp LINKS vrln_catalogue)
target_compile_definitions(tst_cancionesmusica PRIVATE VRLN_DATOS="${CMAKE_CURRENT_SOURCE_DIR}/datos")
vrln_test(tst_generosartista SOURCES tst_generosartista.cpp LINKS vrln_catalogue)
vrln_test(tst_motor_sinred SOURCES tst_motor_sinred.cpp LINKS vrln_catalogue)
