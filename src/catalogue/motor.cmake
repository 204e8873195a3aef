# The download engine: its folder and set-up (Motor), the runner (Zenobra), the music-site song
# search and the artist genres.
target_sources(vrln_catalogue PRIVATE
  cancionesmusica.cpp generosartista.cpp motor.cpp zenobra.cpp)

# The engine archive "motor.tgz", unpacked by Motor::instalarSiFalta() into
# ~/Library/Application Support/Zenobra. It carries our own engine script "ytp" and links to
# Debian's tools where the program looks for them: the Python 3 interpreter as
# python-x86_64/bin/python3.12 (python/bin/python3.12 on ARM), the yt-dlp script as "yt-dlp" and
# ffmpeg as "ffmpeg" (moved into bin/ by the installation). It is built into the program as a Qt
# resource, so it can never go missing or be out of step with the program that unpacks it.
set(VRLN_MOTOR_PYTHON "/usr/bin/python3" CACHE FILEPATH "Python 3 that the engine archive links to")
set(VRLN_MOTOR_YTDLP "/usr/bin/yt-dlp" CACHE FILEPATH "yt-dlp script that the engine archive links to")
set(VRLN_MOTOR_FFMPEG "/usr/bin/ffmpeg" CACHE FILEPATH "ffmpeg that the engine archive links to")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(vrln_motor_python_dir python)
else()
  set(vrln_motor_python_dir python-x86_64)
endif()

set(vrln_motor_ytp ${PROJECT_SOURCE_DIR}/resources/motor/ytp)
set(vrln_motor_dir ${CMAKE_CURRENT_BINARY_DIR}/motor)
set(vrln_motor_tgz ${CMAKE_CURRENT_BINARY_DIR}/motor.tgz)
add_custom_command(OUTPUT ${vrln_motor_tgz}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${vrln_motor_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${vrln_motor_dir}/${vrln_motor_python_dir}/bin
  COMMAND ${CMAKE_COMMAND} -E copy ${vrln_motor_ytp} ${vrln_motor_dir}/ytp
  COMMAND chmod 0755 ${vrln_motor_dir}/ytp
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${VRLN_MOTOR_PYTHON}
          ${vrln_motor_dir}/${vrln_motor_python_dir}/bin/python3.12
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${VRLN_MOTOR_YTDLP} ${vrln_motor_dir}/yt-dlp
  COMMAND ${CMAKE_COMMAND} -E create_symlink ${VRLN_MOTOR_FFMPEG} ${vrln_motor_dir}/ffmpeg
  # Members at the top level by their own names: the refresh unpacks the single member "ytp".
  COMMAND tar --owner=0 --group=0 --numeric-owner --sort=name -czf ${vrln_motor_tgz} -C ${vrln_motor_dir}
          ytp yt-dlp ffmpeg ${vrln_motor_python_dir}
  DEPENDS ${vrln_motor_ytp}
  COMMENT "Packing the download engine archive"
  VERBATIM)
set_source_files_properties(${vrln_motor_tgz} PROPERTIES GENERATED TRUE)
qt_add_resources(vrln_catalogue "motor"
  PREFIX "/motor"
  BASE ${CMAKE_CURRENT_BINARY_DIR}
  FILES ${vrln_motor_tgz})
