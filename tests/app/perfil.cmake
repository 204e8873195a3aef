# The member's profile and photo, the avatar and its picture loader, and the toolbar and sidebar pieces.
vrln_test(tst_perfil SOURCES tst_perfil.cpp LINKS vrln_app)
foreach(prueba tst_avatar tst_barra tst_pieusuario)
  vrln_test(${prueba} SOURCES ${prueba}.cpp LINKS vrln_app)
endforeach()
