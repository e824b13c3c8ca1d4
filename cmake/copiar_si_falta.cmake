# cmake -DDESDE=<carpeta> -DHACIA=<carpeta> -P copiar_si_falta.cmake
# Copies the files of DESDE into HACIA, leaving alone every file that is already there (a user's
# own layouts and forms.ini are never overwritten by a build).
file(GLOB _archivos RELATIVE ${DESDE} ${DESDE}/*)
file(MAKE_DIRECTORY ${HACIA})
foreach(a IN LISTS _archivos)
  if(NOT EXISTS ${HACIA}/${a})
    file(COPY ${DESDE}/${a} DESTINATION ${HACIA})
  endif()
endforeach()
